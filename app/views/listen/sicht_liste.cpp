#include "views/listen/sicht_liste.h"


#include <QApplication>
#include <QChildEvent>
#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSet>
#include <QStyleOption>
#include <QTimer>

#include <algorithm>
#include <array>
#include <iterator>

namespace kulisso {

namespace {
// Rows kept for reuse, per kind.
constexpr int kVorrat = 96;

// Puts a row that waits for reuse outside the viewport, still shown: showing a widget
// again costs a round trip to the window system for the pointer's place (the entering
// and leaving it may cause), and a switch that swaps the rows in view (another
// department) would pay it for every row. Disabled meanwhile when Tab could reach a
// part of it, so that Tab and assistive tools pass over it. A row with no such part is
// left enabled: disabling sends every part of it a change and a repaint, on the way
// out and again on the way in, which cost a switch that swaps the rows in view more
// than moving them.
bool nimmtTab(const QWidget* w) {
    // A painted button in a waiting row passes Tab on by itself (see `Hoverable`).
    // It is told by its class name: the painted buttons build on this list, not the other
    // way round.
    if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->inherits("kulisso::Hoverable")) return true;
    for (const QObject* kind : w->children())
        if (kind->isWidgetType() && !static_cast<const QWidget*>(kind)->isWindow() &&
            nimmtTab(static_cast<const QWidget*>(kind)))
            return true;
    return false;
}
void parken(QWidget* zeile) {
    zeile->move(-zeile->width() - 1000, -zeile->height() - 1000);
    if (nimmtTab(zeile)) zeile->setEnabled(false);
}
// Rows made beyond the viewport's edges, so a small scroll step shows built rows.
constexpr int kUeberstand = 120;
// The height assumed before the list has been laid out on screen.
constexpr int kAnnahmeHoehe = 800;

// Height of the bands a vertical scroll bar is painted in: as tall as a fill can be that
// the raster engine still does on the calling thread (it splits fills of 96 lines or
// more into 64-line slices for its threads), so a bar takes as few bands as it can.
constexpr int kLeistenBand = 95;
// Width of the bands a horizontal one is painted in. Its fills go to the threads by
// their width: a whole bar 1,000 pixels wide woke them some thirty times per paint,
// and a band 48 pixels wide still did, 32 never.
constexpr int kLeistenBandQuer = 32;

// The application's style, painting scroll bars in bands. Qt's raster engine hands a
// fill it finds large (a vertical bar taller than about a hundred lines, a horizontal
// one wider than a few dozen pixels) to its thread pool, waking a thread per slice to
// fill a strip 14 pixels across; a scroll bar's groove, edges and handle are such
// fills, so a list that shows its bar again (a department with more rows) or a page
// with a sideways-scrolling row spent more time waking threads than painting. Each
// band is the same drawing of the same options into a picture of the band's size (a
// painter's clip would not do: its outlines come out darker where they cross a band's
// edge), put in place on this thread alone. The groove covers the whole bar, so the
// band holds opaque pixels only and comes out as the drawing straight onto the window
// would.
//
// Each band's picture is kept with what it was drawn from: a band that the handle does not
// reach (most of a long bar) looks the same wherever the handle stands, so a bar whose
// handle moves or grows (a list that got longer or shorter) draws again only the bands
// the handle and the edges of its pages cross. Kept only under Fusion, the application's
// style, which draws a bar from its option alone and animates none of it.
class BandLeistenStil : public QProxyStyle {
public:
    explicit BandLeistenStil(const QString& name)
        : QProxyStyle(name), behalten_(name.compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0) {}
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w) const override {
        const QRect r = opt ? opt->rect : QRect();
        const auto* regler = qstyleoption_cast<const QStyleOptionSlider*>(opt);
        const bool quer = regler && regler->orientation == Qt::Horizontal;
        const int band = quer ? kLeistenBandQuer : kLeistenBand;
        if (cc != CC_ScrollBar || (quer ? r.width() : r.height()) <= band ||
            p->transform().type() > QTransform::TxTranslate)
            return QProxyStyle::drawComplexControl(cc, opt, p, w);
        // Bands outside what is being painted are left out.
        const QRect sichtbar = p->hasClipping() ? p->clipBoundingRect().toAlignedRect() & r : r;
        const qreal dpr = p->device() ? p->device()->devicePixelRatioF() : 1.0;
        const QSize bandGroesse = quer ? QSize(band, r.height()) : QSize(r.width(), band);
        QImage bild(bandGroesse * dpr, QImage::Format_ARGB32_Premultiplied);
        bild.setDevicePixelRatio(dpr);
        const int ende = quer ? r.right() : r.bottom();
        // Where the bar's parts lie, once for all its bands.
        std::array<QRect, std::size(kLeistenTeile)> teile;
        if (behalten_)
            for (std::size_t i = 0; i < teile.size(); ++i)
                teile[i] = subControlRect(CC_ScrollBar, regler, kLeistenTeile[i], w).adjusted(-3, -3, 3, 3);
        for (int a = quer ? r.left() : r.top(); a <= ende; a += band) {
            const int laenge = std::min(band, ende + 1 - a);
            const QRect streifen = quer ? QRect(a, r.top(), laenge, r.height()) : QRect(r.left(), a, r.width(), laenge);
            if (!streifen.intersects(sichtbar)) continue;
            const QByteArray schluessel = behalten_ ? bandSchluessel(*regler, p, teile, streifen, dpr) : QByteArray();
            if (const auto it = behalten_ ? baender_.constFind(schluessel) : baender_.constEnd(); it != baender_.constEnd()) {
                p->drawImage(streifen.topLeft(), it.value(), QRectF(QPointF(0, 0), QSizeF(streifen.size()) * dpr));
                continue;
            }
            if (behalten_) {
                // A new picture per band kept (the one before is held by the memo).
                bild = QImage(bandGroesse * dpr, QImage::Format_ARGB32_Premultiplied);
                bild.setDevicePixelRatio(dpr);
            }
            bild.fill(Qt::transparent);
            {
                QPainter bp(&bild);
                bp.setRenderHints(p->renderHints());
                bp.translate(-streifen.topLeft());
                QProxyStyle::drawComplexControl(cc, opt, &bp, w);
            }
            p->drawImage(streifen.topLeft(), bild, QRectF(QPointF(0, 0), QSizeF(streifen.size()) * dpr));
            if (behalten_) {
                // Bars come and go in many sizes: the memo starts afresh when it holds many.
                if (baender_.size() >= 256) baender_.clear();
                // Kept without its alpha channel when every pixel is opaque (the groove
                // covers the band): put in place again it is then copied rather than
                // blended, with the same pixels.
                baender_.insert(schluessel, deckend(bild) ? bild.convertToFormat(QImage::Format_RGB32) : bild);
            }
        }
    }

private:
    static bool deckend(const QImage& bild) {
        for (int y = 0; y < bild.height(); ++y) {
            const auto* zeile = reinterpret_cast<const QRgb*>(bild.constScanLine(y));
            for (int x = 0; x < bild.width(); ++x)
                if (qAlpha(zeile[x]) != 255) return false;
        }
        return true;
    }
    // All a band's pixels follow from: the bar's size and state, the band's place in it,
    // and where each part of the bar (handle, pages, buttons, a few pixels around each)
    // crosses the band.
    static constexpr SubControl kLeistenTeile[] = {SC_ScrollBarSlider,  SC_ScrollBarAddPage, SC_ScrollBarSubPage,
                                                   SC_ScrollBarAddLine, SC_ScrollBarSubLine, SC_ScrollBarFirst,
                                                   SC_ScrollBarLast,    SC_ScrollBarGroove};
    QByteArray bandSchluessel(const QStyleOptionSlider& o, const QPainter* p,
                              const std::array<QRect, std::size(kLeistenTeile)>& teile, const QRect& streifen,
                              qreal dpr) const {
        // Gathered as numbers and made a key at once: appended one by one, each number
        // cost a call of its own.
        std::array<qint64, 14 + 4 * std::size(kLeistenTeile)> zahlen;
        std::size_t n = 0;
        const auto zahl = [&](qint64 x) { zahlen[n++] = x; };
        const QRect& r = o.rect;
        zahl(o.orientation);
        zahl(r.width());
        zahl(r.height());
        zahl(streifen.x() - r.x());
        zahl(streifen.y() - r.y());
        zahl(streifen.width());
        zahl(streifen.height());
        zahl(qRound64(dpr * 1000));
        zahl(qint64(o.state));
        zahl(qint64(o.subControls));
        zahl(qint64(o.activeSubControls));
        zahl(o.direction);
        zahl(qint64(o.palette.cacheKey()));
        zahl(qint64(p->renderHints()));
        for (const QRect& teil : teile) {
            const QRect ort = teil & streifen;
            zahl(ort.isEmpty() ? -1 : ort.x() - streifen.x());
            zahl(ort.isEmpty() ? -1 : ort.y() - streifen.y());
            zahl(ort.isEmpty() ? -1 : ort.width());
            zahl(ort.isEmpty() ? -1 : ort.height());
        }
        return QByteArray(reinterpret_cast<const char*>(zahlen.data()), qsizetype(n * sizeof(qint64)));
    }

    const bool behalten_;
    mutable QHash<QByteArray, QImage> baender_;
};

// The name of the application's style. Under an application style sheet the style is
// a wrapper without a name that holds the style it wraps as its child.
QString anwendungsStilName() {
    QStyle* stil = QApplication::style();
    while (stil && stil->name().isEmpty())
        stil = stil->findChild<QStyle*>(QString(), Qt::FindDirectChildrenOnly);
    return stil ? stil->name() : QString();
}

// The banded style for the application's style; null when that has no name to make
// it from (the bar then keeps the application's style).
QStyle* bandLeistenStil() {
    // Kept for the program's life, one per style name: a widget must never outlive
    // its style.
    static QHash<QString, QStyle*> stile;
    const QString name = anwendungsStilName();
    if (name.isEmpty()) return nullptr;
    QStyle*& stil = stile[name];
    if (!stil) stil = new BandLeistenStil(name);
    return stil;
}
}  // namespace

bool SichtListe::wartet(const QWidget* w) {
    // The list of a row is the parent of the row's parent, its view.
    for (; w && !w->isWindow(); w = w->parentWidget()) {
        const QWidget* sicht = w->parentWidget();
        const auto* liste = sicht ? qobject_cast<const SichtListe*>(sicht->parentWidget()) : nullptr;
        if (liste && liste->viewport() == sicht && liste->geparkt_.contains(w)) return true;
    }
    return false;
}

SichtListe::SichtListe(Erzeugen erzeugen, Auffrischen auffrischen, QWidget* parent)
    : QAbstractScrollArea(parent), erzeugen_(std::move(erzeugen)), auffrischen_(std::move(auffrischen)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(24);
    leisteStilen();
    oben_ = {0};
}

SichtListe::~SichtListe() = default;

void SichtListe::setRaender(int links, int oben, int rechts, int unten) {
    links_ = links;
    obenRand_ = oben;
    rechts_ = rechts;
    untenRand_ = unten;
    setEintraege(std::move(eintraege_));
}

void SichtListe::setEintraege(QVector<Eintrag> eintraege) {
    eintraege_ = std::move(eintraege);
    obenAb(0);
}

void SichtListe::ersetzen(int von, int anzahl, QVector<Eintrag> neu) {
    von = std::clamp(von, 0, int(eintraege_.size()));
    anzahl = std::clamp(anzahl, 0, int(eintraege_.size()) - von);
    const qsizetype n = neu.size();
    // The built rows of the entries before and behind the replaced ones keep their keys:
    // one that the change moves out of view waits for its key, rather than passing to a
    // key that comes into view. A scene opened and closed again moves the same rows of
    // the scenes behind it out of view and back: they come back as they left, and the
    // rows of the closed scene, whose keys went, wait for its opening (see `auslegen`).
    // Told by the place a row stands at: a row stands at its entry's top, as laid out
    // at the present scroll position.
    const int wert = verticalScrollBar()->value();
    const int altVon = oben_[von];
    const int altBis = oben_[von + anzahl];
    bleibend_.clear();
    for (auto it = zeilen_.cbegin(); it != zeilen_.cend(); ++it)
        if (QWidget* w = it.value().data(); w && (w->y() + wert < altVon || w->y() + wert >= altBis))
            bleibend_.append(w);
    // As many more (or fewer) entries as come: the entries on the shorter side of the
    // replaced ones move, the others stay where they are in memory. A list has room to
    // grow and to shrink at its beginning, so the entries before move only by their own
    // number, and a change near the top of a long list (the first scene opened or
    // closed) moves few entries rather than the whole list behind it.
    const qsizetype mehr = n - anzahl;
    const qsizetype gesamt = eintraege_.size();
    const bool vorneKuerzer = von < gesamt - von - anzahl;
    if (mehr < 0 && vorneKuerzer) {
        std::move_backward(eintraege_.begin(), eintraege_.begin() + von, eintraege_.begin() + von - mehr);
        eintraege_.remove(0, -mehr);
    } else if (mehr < 0) {
        eintraege_.remove(von + n, -mehr);
    } else if (mehr > 0 && vorneKuerzer) {
        eintraege_.insert(0, mehr, Eintrag{});
        std::move(eintraege_.begin() + mehr, eintraege_.begin() + mehr + von, eintraege_.begin());
    } else if (mehr > 0) {
        eintraege_.insert(von + anzahl, mehr, Eintrag{});
    }
    std::move(neu.begin(), neu.end(), eintraege_.begin() + von);
    // The tops behind the replaced entries move by the difference in height, all alike:
    // shifted as numbers, without reading the entries behind again.
    if (von + anzahl >= gesamt) {
        obenAb(von);
    } else {
        int hoehe = 0;
        for (qsizetype i = von; i < von + n; ++i) hoehe += eintraege_.at(i).hoehe + eintraege_.at(i).luecke;
        const int versatz = hoehe - (altBis - altVon);
        if (mehr < 0) oben_.remove(von + n, -mehr);
        else if (mehr > 0) oben_.insert(von + anzahl, mehr, 0);
        int* o = oben_.data();
        const qsizetype ende = oben_.size();
        for (qsizetype i = von + n; i < ende; ++i) o[i] += versatz;
        const Eintrag* e = std::as_const(eintraege_).constData();
        for (qsizetype i = von, y = altVon; i < von + n; ++i) {
            o[i] = int(y);
            y += e[i].hoehe + e[i].luecke;
        }
        leisteAnpassen();
        auslegen(true);
    }
    bleibend_.clear();
}

void SichtListe::obenAb(qsizetype von) {
    // Through plain pointers: indexing a list for writing checks its sharing each time.
    const qsizetype n = eintraege_.size();
    oben_.resize(n + 1);
    const Eintrag* e = std::as_const(eintraege_).constData();
    int* o = oben_.data();
    int y = von == 0 ? obenRand_ : o[von];
    for (qsizetype i = von; i < n; ++i) {
        o[i] = y;
        y += e[i].hoehe + e[i].luecke;
    }
    o[n] = y + untenRand_;
    leisteAnpassen();
    auslegen(true);
}

QWidget* SichtListe::zeile(int art, const QString& schluessel) const {
    const auto it = zeilen_.constFind({art, schluessel});
    return it == zeilen_.constEnd() ? nullptr : it.value().data();
}

QStringList SichtListe::gebauteSchluessel(int art) const {
    QList<std::pair<int, QString>> liste;
    for (auto it = zeilen_.begin(); it != zeilen_.end(); ++it)
        if (it.value() && it.key().first == art) liste.append({it.value()->y(), it.key().second});
    std::sort(liste.begin(), liste.end());
    QStringList out;
    for (const auto& [y, k] : liste) out.append(k);
    return out;
}

int SichtListe::indexVon(int art, const QString& schluessel) const {
    for (qsizetype i = 0; i < eintraege_.size(); ++i)
        if (eintraege_[i].art == art && this->schluessel(eintraege_[i]) == schluessel) return int(i);
    return -1;
}

bool SichtListe::inSichtBringen(int art, const QString& schluessel) {
    const int i = indexVon(art, schluessel);
    if (i < 0) return false;
    QScrollBar* leiste = verticalScrollBar();
    const int sicht = viewport()->height();
    const int top = oben_[i];
    const int unten = top + eintraege_[i].hoehe;
    int wert = leiste->value();
    if (unten > wert + sicht) wert = unten - sicht;
    if (top < wert) wert = top;
    leiste->setValue(std::clamp(wert, leiste->minimum(), leiste->maximum()));
    auslegen(false);
    return true;
}

int SichtListe::sichtHoehe() const {
    // A list that has not been shown yet has no height of its own; it builds a
    // screenful, so its rows are there when it comes up. A list held lower (a strip
    // inside a page) never shows more than its own height.
    if (isVisible()) return viewport()->height();
    const int rahmen = height() - viewport()->height();
    return std::max(viewport()->height(), std::min(kAnnahmeHoehe, maximumHeight() - rahmen));
}

void SichtListe::leisteAnpassen() {
    QScrollBar* leiste = verticalScrollBar();
    const int sicht = viewport()->height();
    leiste->setPageStep(std::max(1, sicht));
    leiste->setRange(0, std::max(0, gesamtHoehe() - sicht));
    // A bar that must show or hide now would do so only on the event loop's next turn,
    // when the area lays itself out: the rows would be placed at the old width now and
    // at the new one then. The area laid out at once, they are placed once.
    const bool braucht = leiste->maximum() > leiste->minimum();
    if (!imLeistenWechsel_ && isVisible() && verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
        braucht != leiste->isVisible()) {
        imLeistenWechsel_ = true;
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);  // the same policy: lays the area out now
        imLeistenWechsel_ = false;
    }
}

bool SichtListe::festhalten(QWidget* zeile) const {
    if (zeile->underMouse()) return true;
    QWidget* fokus = QApplication::focusWidget();
    return fokus && (fokus == zeile || zeile->isAncestorOf(fokus));
}

void SichtListe::auslegen(bool alleAuffrischen) {
    if (imAuslegen_) return;
    imAuslegen_ = true;
    const int wert = verticalScrollBar()->value();
    // Until the first frame is on screen only the rows in view are made; the rows
    // beyond the edges follow right after it (see `viewportEvent`).
    const int ueber = erstesBildGemalt_ ? kUeberstand : 0;
    const int von = wert - ueber;
    const int bis = wert + sichtHoehe() + ueber;
    const int breite = std::max(0, viewport()->width() - links_ - rechts_);
    const auto ortVon = [&](const Eintrag& e, qsizetype index) {
        return QRect(links_ + e.einzug, oben_[index] - wert, std::max(0, breite - e.einzug), e.hoehe);
    };

    // The first entry whose bottom lies below the top of the range.
    const auto anfang = std::upper_bound(oben_.begin(), oben_.end() - 1, von);
    qsizetype i = std::max<qsizetype>(0, (anfang - oben_.begin()) - 1);
    qsizetype ende = i;
    QSet<Schluessel> inSicht;
    QStringList schluesselInSicht;
    for (; ende < eintraege_.size() && oben_[ende] < bis; ++ende) {
        schluesselInSicht.append(schluessel(eintraege_[ende]));
        inSicht.insert({eintraege_[ende].art, schluesselInSicht.last()});
    }
    const qsizetype erster = i;
    // First the rows that leave, so the new keys can take them. A row that leaves
    // while a new key of its kind comes into view passes to that key as it is, shown:
    // moved and refreshed, it costs far less than being hidden and shown again.
    QHash<int, QList<Wartend>> abgaenge;
    // Rows that a replacement moved out of view, their keys still in the list: they
    // wait for their keys (see `ersetzen`).
    QList<std::pair<int, Wartend>> bleibende;
    for (auto it = zeilen_.begin(); it != zeilen_.end();) {
        QWidget* w = it.value().data();
        if (!w) {
            it = zeilen_.erase(it);
            continue;
        }
        if (inSicht.contains(it.key())) {
            ++it;
            continue;
        }
        // Out of view: kept only while it holds the focus or the pointer and its key
        // is still in the list; it then stays at its place outside the viewport.
        const int index = festhalten(w) ? indexVon(it.key().first, it.key().second) : -1;
        if (index >= 0) {
            w->move(links_ + eintraege_[index].einzug, oben_[index] - wert);
            if (alleAuffrischen) auffrischen_(w, eintraege_[index]);
            ++it;
            continue;
        }
        if (bleibend_.contains(w)) bleibende.append({it.key().first, {w, it.key().second}});
        else abgaenge[it.key().first].append({w, it.key().second});
        it = zeilen_.erase(it);
    }
    // When most of what the view shows comes, goes or moves (another department, a
    // scroll), the view is marked for painting as a whole before its rows change: the
    // window then paints one area, rather than gathering the place of every row and
    // of every part of a row that changes (a region of hundreds of pieces, which costs
    // more to gather than the painting itself).
    {
        const QRect sicht = viewport()->rect();
        int inDerSicht = 0;
        int wechsel = 0;
        const auto gehtAusDerSicht = [&](const Wartend& w) {
            return !w.zeile->isHidden() && w.zeile->geometry().intersects(sicht);
        };
        for (auto it = abgaenge.cbegin(); it != abgaenge.cend(); ++it)
            for (const Wartend& w : it.value()) wechsel += gehtAusDerSicht(w);
        for (const auto& [art, w] : bleibende) wechsel += gehtAusDerSicht(w);
        for (qsizetype k = erster; k < ende; ++k) {
            const Eintrag& e = eintraege_[k];
            const QRect ort = ortVon(e, k);
            const QWidget* w = zeilen_.value({e.art, schluesselInSicht[k - erster]}).data();
            const bool sichtbar = ort.intersects(sicht);
            inDerSicht += sichtbar;
            if (!w || w->isHidden()) wechsel += sichtbar;
            else if (w->geometry() != ort) wechsel += sichtbar || w->geometry().intersects(sicht);
        }
        if (wechsel >= 3 && 2 * wechsel >= inDerSicht) viewport()->update();
    }
    // The pointer's place in the viewport: a row passed on to it gets the entering the
    // pointer would have given it, had it been shown there.
    const QPoint zeiger = viewport()->underMouse() ? viewport()->mapFromGlobal(QCursor::pos()) : QPoint(-1, -1);
    for (; i < ende; ++i) {
        const Eintrag& e = eintraege_[i];
        const Schluessel schluessel{e.art, schluesselInSicht[i - erster]};
        QPointer<QWidget>& platz = zeilen_[schluessel];
        const bool neu = platz.isNull();
        bool weitergegeben = false;
        if (neu) {
            QList<Wartend>& vorrat = frei_[e.art];
            // Its own row, if it waits: it shows what it showed when it left.
            QWidget* w = wartendNach_.take(schluessel).data();
            if (w) vorrat.removeIf([w](const Wartend& x) { return x.zeile == w; });
            if (QList<Wartend>& gehend = abgaenge[e.art]; !w && !gehend.isEmpty()) w = gehend.takeLast().zeile;
            // Else the one that has waited longest, unless it is the own row of a key
            // in view.
            for (qsizetype k = 0; !w && k < vorrat.size();) {
                if (!vorrat[k].zeile) {
                    vorrat.removeAt(k);
                } else if (inSicht.contains({e.art, vorrat[k].schluessel})) {
                    ++k;
                } else {
                    w = vorrat[k].zeile.data();
                    wartendNach_.remove({e.art, vorrat[k].schluessel});
                    vorrat.removeAt(k);
                }
            }
            weitergegeben = w && !w->isHidden();
            // A parked row; the refresh below may disable it again.
            if (w && !w->isEnabled()) w->setEnabled(true);
            if (w) geparkt_.remove(w);
            if (!w) {
                w = erzeugen_(e);
                w->setParent(viewport());
            }
            platz = w;
        }
        QWidget* w = platz.data();
        const QRect ort = ortVon(e, i);
        if (weitergegeben && ort.contains(zeiger)) w->hide();
        w->setGeometry(ort);
        if (neu || alleAuffrischen) auffrischen_(w, e);
        if (w->isHidden()) w->show();
    }
    // Rows that left and found no new key wait outside the viewport, or go.
    const auto warten = [this](int art, const Wartend& w) {
        QList<Wartend>& vorrat = frei_[art];
        if (vorrat.size() < kVorrat) {
            parken(w.zeile);
            geparkt_.insert(w.zeile);
            vorrat.append(w);
            wartendNach_.insert({art, w.schluessel}, w.zeile);
        } else {
            w.zeile->hide();
            w.zeile->deleteLater();
        }
    };
    for (auto it = abgaenge.cbegin(); it != abgaenge.cend(); ++it)
        for (const Wartend& w : it.value()) warten(it.key(), w);
    for (const auto& [art, w] : bleibende) warten(art, w);
    imAuslegen_ = false;
}

void bandLeisteStilen(QScrollBar* leiste) {
    QStyle* stil = bandLeistenStil();
    if (stil && leiste->property("kulisso-bandstil").value<QObject*>() != stil) {
        leiste->setStyle(stil);
        leiste->setProperty("kulisso-bandstil", QVariant::fromValue<QObject*>(stil));
    }
}

void SichtListe::leisteStilen() { bandLeisteStilen(verticalScrollBar()); }

void SichtListe::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    // The application's style changed: the bar follows it.
    if (e->type() == QEvent::StyleChange) leisteStilen();
    // The language changed: rows carry the words of the language they were made in (a
    // tooltip, a hint, a button's label, set once when the row is made), so every row is
    // made again.
    if (e->type() == QEvent::LanguageChange) {
        const auto weg = [](QWidget* w) {
            if (!w) return;
            w->hide();
            w->deleteLater();
        };
        for (const QPointer<QWidget>& z : std::as_const(zeilen_)) weg(z);
        for (const QList<Wartend>& art : std::as_const(frei_))
            for (const Wartend& w : art) weg(w.zeile);
        zeilen_.clear();
        frei_.clear();
        wartendNach_.clear();
        geparkt_.clear();
        auslegen(true);
    }
}

void SichtListe::scrollContentsBy(int, int) { auslegen(false); }

bool SichtListe::viewportEvent(QEvent* e) {
    // A waiting row that goes (deleted, or given to another parent) waits no more.
    if (e->type() == QEvent::ChildRemoved) geparkt_.remove(static_cast<QChildEvent*>(e)->child());
    const bool erstes = e->type() == QEvent::Paint && !erstesBildGemalt_;
    const bool r = QAbstractScrollArea::viewportEvent(e);
    if (erstes) {
        erstesBildGemalt_ = true;
        // Once the frame is out, the rows just beyond the edges are made, so a small
        // scroll step finds them built.
        QTimer::singleShot(0, this, [this] { auslegen(false); });
    }
    return r;
}

void SichtListe::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // The bar came or went within `leisteAnpassen`: its caller places the rows.
    if (imLeistenWechsel_) return;
    leisteAnpassen();
    auslegen(false);
}

void SichtListe::showEvent(QShowEvent* e) {
    QAbstractScrollArea::showEvent(e);
    leisteAnpassen();
    auslegen(false);
}

}  // namespace kulisso
