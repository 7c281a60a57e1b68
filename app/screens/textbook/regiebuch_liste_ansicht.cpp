#include "screens/textbook/regiebuch_liste_ansicht.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/sidebar/loeschen_rueckweg.h"
#include "screens/sidebar/ziehdaten.h"
#include "screens/textbook/marken_stil.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/icons.h"
#include "views/knoepfe/knoepfe.h"
#include "views/felder/stand_feld.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <bit>

namespace kulisso {

namespace {

// A picture kept in the toolkit's cache under `schluessel`: made once (transparent, at
// `groesse` points and the screen's pixel ratio, painted by `malen`) and then taken from
// the cache while the key stays the same.
QPixmap rlGemerkt(const QString& schluessel, QSize groesse, qreal dpr, const std::function<void(QPixmap&)>& malen) {
    QPixmap bild;
    if (QPixmapCache::find(schluessel, &bild)) return bild;
    bild = QPixmap(groesse * dpr);
    bild.setDevicePixelRatio(dpr);
    bild.fill(Qt::transparent);
    malen(bild);
    QPixmapCache::insert(schluessel, bild);
    return bild;
}

// The key of a kept picture: a name, then numbers (each as the four characters of its
// bits) and texts (each after its length), so that a paint formats no numbers.
class RlSchluessel {
public:
    explicit RlSchluessel(QLatin1String name) : s_(name) { s_.reserve(name.size() + 48); }
    RlSchluessel& zahl(quint64 v) {
        for (int i = 0; i < 4; ++i) s_ += QChar(char16_t(v >> (16 * i)));
        return *this;
    }
    RlSchluessel& zahl(double v) { return zahl(std::bit_cast<quint64>(v)); }
    RlSchluessel& text(const QString& t) {
        zahl(quint64(t.size()));
        s_ += t;
        return *this;
    }
    QString fertig() const { return s_; }

private:
    QString s_;
};

// A font's key, made again only when the font differs from the last one asked for (the
// rows of a list share one).
const QString& rlSchriftSchluessel(const QFont& f) {
    static QFont letzte;
    static QString schluessel;
    if (schluessel.isEmpty() || !(f == letzte)) {
        letzte = f;
        schluessel = f.key();
    }
    return schluessel;
}

// The application's style sheet as a number, hashed again only when it changed.
quint64 rlStilSchluessel() {
    static QString letzter;
    static quint64 wert = 0;
    const QString stil = qApp->styleSheet();
    if (stil.constData() != letzter.constData() || stil.size() != letzter.size() || (wert == 0 && !stil.isEmpty())) {
        letzter = stil;
        wert = qHash(stil) | 1;
    }
    return wert;
}

// A row: a drop line above the frame, inside it the handle, the cues (plates that
// flow onto further lines, the titles below), the note field and two buttons.
constexpr int kLinie = 4;
constexpr int kRand = 8;
constexpr int kGriff = 20;
constexpr int kKnopf = 24;
constexpr int kSchildHoehe = 24;
constexpr int kLuecke = 6;
constexpr int kUnten = 4;
// From this content width on the note field stands beside the cues.
constexpr int kBreitAb = 520;
const QColor kAblageBlau(0x1E, 0x88, 0xE5);

// Lines the titles take: estimated from their length, so that a build measures no
// text (the row then cuts the titles to that many lines).
int titelZeilenFuer(const QString& titel, int breite, const QFontMetrics& fm) {
    if (titel.isEmpty()) return 0;
    return titel.size() * fm.averageCharWidth() > breite * 9 / 10 ? 2 : 1;
}

struct ZeilenMass {
    int hoehe = 0;
    bool breit = true;
    QRect griff, cues, titel, notiz, verbinden, loeschen;
    QList<QRect> schilder;  // relative to `cues`
};

ZeilenMass zeilenMass(const QList<int>& schildBreiten, const QString& titel, int notizZeilen, int B, const QFontMetrics& fm) {
    ZeilenMass m;
    const int innen = B - 2 * kRand;
    m.breit = innen >= kBreitAb;
    const int knoepfe = 2 * kKnopf + kLuecke;
    const int x0 = kRand + kGriff + kLuecke;
    int cuesW = 0, notizW = 0;
    if (m.breit) {
        const int frei = innen - kGriff - knoepfe - 3 * kLuecke;
        cuesW = frei / 2;
        notizW = frei - cuesW;
    } else {
        cuesW = innen - kGriff - knoepfe - 2 * kLuecke;
    }
    cuesW = std::max(cuesW, 40);
    int x = 0, y = 0;
    for (int w : schildBreiten) {
        if (x > 0 && x + w > cuesW) {
            x = 0;
            y += kSchildHoehe + 4;
        }
        m.schilder.append(QRect(x, y, std::min(w, cuesW), kSchildHoehe));
        x += w + 4;
    }
    int cuesH = y + kSchildHoehe;
    const int titelZeilen = titelZeilenFuer(titel, cuesW, fm);
    if (titelZeilen > 0) {
        m.titel = QRect(0, cuesH + 2, cuesW, titelZeilen * fm.lineSpacing());
        cuesH += 2 + m.titel.height();
    }
    const int notizH = std::clamp(notizZeilen, 1, 3) * fm.lineSpacing() + 12;
    const int oben = kLinie + kRand;
    int innenH = 0;
    m.cues = QRect(x0, oben, cuesW, cuesH);
    if (m.breit) {
        innenH = std::max({cuesH, notizH, kKnopf});
        m.notiz = QRect(x0 + cuesW + kLuecke, oben, notizW, notizH);
    } else {
        const int erste = std::max(cuesH, kKnopf);
        m.notiz = QRect(kRand, oben + erste + kLuecke, innen, notizH);
        innenH = erste + kLuecke + notizH;
    }
    m.loeschen = QRect(B - kRand - kKnopf, oben, kKnopf, kKnopf);
    m.verbinden = QRect(m.loeschen.left() - kLuecke - kKnopf, oben, kKnopf, kKnopf);
    m.griff = QRect(kRand, oben, kGriff, std::max(kKnopf, cuesH));
    m.hoehe = oben + innenH + kRand + kUnten;
    return m;
}

QFont fett(QFont f) {
    f.setBold(true);
    return f;
}

QString titelDerZeile(const ListenZeile& z) {
    QStringList teile;
    for (const Cue& c : z.cues)
        if (const QString t = c.title.trimmed(); !t.isEmpty()) teile.append(t);
    return teile.join(QStringLiteral(" · "));
}

// Lines the note field shows: those of the text, one to three.
int notizZeilenVon(const ListenZeile& z) {
    const QString n = z.markers.isEmpty() || z.markers.first().notiz.isEmpty() ? z.notiz() : z.markers.first().notiz;
    return std::clamp(int(n.count(QLatin1Char('\n'))) + 1, 1, 3);
}

QList<int> schildBreiten(const ListenZeile& z, const QFont& font) {
    QList<int> aus;
    if (z.cues.size() == 1) return {0};  // one plate always fits its line
    const QFont f = fett(font);
    for (const Cue& c : z.cues) aus.append(ListenCueSchild::breiteFuer(c.displayNum(), true, f));
    return aus;
}

// The handle's picture (drawn once per size and colour and kept: a glyph is shaped at
// every draw).
QPixmap rlGriffBild(QSize groesse, const QColor& farbe, qreal dpr) {
    const QString schluessel = RlSchluessel(QLatin1String("tb-liste-griff:"))
                                    .zahl(quint64(groesse.width()))
                                    .zahl(quint64(groesse.height()))
                                    .zahl(quint64(farbe.rgba()))
                                    .zahl(dpr)
                                    .fertig();
    return rlGemerkt(schluessel, groesse, dpr, [&](QPixmap& leer) {
        QPainter b(&leer);
        zeichneIcon(b, QRectF(QPointF(0, 0), QSizeF(groesse)), ic::drag_indicator, farbe, 18);
    });
}

// The link button: a link icon that turns blue while the pointer is over it.
class VerbindenKnopf : public QToolButton {
public:
    explicit VerbindenKnopf(QWidget* parent) : QToolButton(parent) {
        setObjectName(QStringLiteral("tb-liste-verbinden"));
        setAutoRaise(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        farbe(false);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        // At rest (no pointer over it, not held) the style draws the icon alone, centred:
        // drawn so here without the style's options (every row in view shows one).
        if (underMouse() || isDown() || !isEnabled() || hasFocus()) return QToolButton::paintEvent(e);
        QPainter p(this);
        style()->drawItemPixmap(&p, rect(), Qt::AlignCenter, icon().pixmap(iconSize().boundedTo(size()), devicePixelRatioF()));
    }
    void enterEvent(QEnterEvent* e) override {
        farbe(true);
        QToolButton::enterEvent(e);
    }
    void leaveEvent(QEvent* e) override {
        farbe(false);
        QToolButton::leaveEvent(e);
    }

private:
    void farbe(bool blau) { setIcon(alsQIcon(ic::add_link, blau ? kAblageBlau : QColor(0x90, 0x90, 0x90), 18)); }
};

}  // namespace

// ---- Cue plate --------------------------------------------------------------------------

ListenCueSchild::ListenCueSchild(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("tb-liste-schild"));
    setMouseTracking(true);
}

int ListenCueSchild::breiteFuer(const QString& nummer, bool block, const QFont& f) {
    return QFontMetrics(f).horizontalAdvance(nummer) + 16 + (block ? 18 : 0);
}

void ListenCueSchild::zeigen(const Cue& cue, bool block) {
    cueId_ = cue.id;
    nummer_ = cue.displayNum();
    gewerk_ = cue.gewerk;
    block_ = block;
    if (!block) ueberLoesen_ = false;
    update();
}

QRect ListenCueSchild::loesenRechteck() const { return block_ ? QRect(width() - 20, 0, 18, height()) : QRect(); }

QPixmap ListenCueSchild::bild(QSize groesse, qreal dpr, const QFont& font, const QString& gewerk, const QString& nummer, bool block,
                              bool ueberLoesen) {
    // Drawn once per number, colour, size and state and kept: an antialiased rounded
    // plate and its shaped number cost more than the rest of a row.
    const QString schluessel = RlSchluessel(QLatin1String("tb-liste-schild:"))
                                   .zahl(quint64(groesse.width()))
                                   .zahl(quint64(groesse.height()))
                                   .zahl(dpr)
                                   .zahl(quint64(block) | quint64(ueberLoesen) << 1)
                                   .text(gewerk)
                                   .text(rlSchriftSchluessel(font))
                                   .text(nummer)
                                   .fertig();
    return rlGemerkt(schluessel, groesse, dpr, [&](QPixmap& leer) {
        QPainter p(&leer);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor farbe = tbGewerkFarbe(gewerk);
        QColor tint = farbe;
        tint.setAlphaF(0.15);
        p.setPen(QPen(farbe, 1));
        p.setBrush(tint);
        p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(groesse)).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        p.setFont(fett(font));
        p.setPen(farbe.darker(block ? 115 : 110));
        const int platz = groesse.width() - 16 - (block ? 18 : 0);
        p.drawText(QRect(8, 0, platz, groesse.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(p.font()).elidedText(nummer, Qt::ElideRight, platz));
        if (block) {
            QColor ton = farbe;
            if (!ueberLoesen) ton.setAlphaF(0.45);
            zeichneIcon(p, QRect(groesse.width() - 20, 0, 18, groesse.height()), ic::link_off, ton, 14);
        }
    });
}

void ListenCueSchild::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(QPoint(0, 0), bild(size(), devicePixelRatioF(), font(), gewerk_, nummer_, block_, ueberLoesen_));
}

void ListenCueSchild::mouseMoveEvent(QMouseEvent* e) {
    const bool drauf = loesenRechteck().contains(e->position().toPoint());
    if (drauf != ueberLoesen_) {
        ueberLoesen_ = drauf;
        setCursor(drauf ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void ListenCueSchild::leaveEvent(QEvent* e) {
    ueberLoesen_ = false;
    update();
    QWidget::leaveEvent(e);
}

void ListenCueSchild::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && loesenRechteck().contains(e->position().toPoint())) {
        const QString id = cueId_;  // the rebuild may rebind this plate
        AppStateTextbookOps::listenCueLoesen(state_, id);
    }
}

bool ListenCueSchild::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* h = static_cast<QHelpEvent*>(e);
        if (loesenRechteck().contains(h->pos()))
            QToolTip::showText(h->globalPos(), tbText(this, QStringLiteral("Aus dem Block lösen"), QStringLiteral("Remove from the block")), this,
                               loesenRechteck());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

// ---- One row --------------------------------------------------------------------------------

// The note of a row until it is clicked or gets the focus: the picture of the list's
// hidden stamp editor holding the row's note at the row's size (so it looks as the
// editor does, with the style sheet's frame, padding and placeholder), kept until what
// it shows changes. Making an editor for every row in view costs more than the rest of
// the rows; the first click or Tab into the note makes this row's editor in its place.
class ListenNotizFlaeche : public QWidget {
public:
    ListenNotizFlaeche(ListenZeilenAnsicht& zeile, QWidget* parent) : QWidget(parent), zeile_(zeile) {
        setObjectName(QStringLiteral("tb-liste-notiz-bild"));
        setCursor(Qt::IBeamCursor);
        // The editor's own policy (a plain text editor takes Tab and clicks); the stamp is
        // made only when a picture is missing.
        setFocusPolicy(Qt::StrongFocus);
    }
    void zeigen(const QString& text, const QString& platzhalter) {
        if (text == text_ && platzhalter == platzhalter_) return;
        text_ = text;
        platzhalter_ = platzhalter;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const qreal dpr = devicePixelRatioF();
        // Notes alike (most are empty, showing the placeholder) share one picture; a new
        // style sheet (another theme) draws the editor anew.
        const QString schluessel = RlSchluessel(QLatin1String("tb-liste-notiz:"))
                                                      .zahl(rlStilSchluessel())
                                                      .zahl(quint64(width()))
                                                      .zahl(quint64(height()))
                                                      .zahl(dpr)
                                                      .zahl(quint64(palette().cacheKey()))
                                                      .zahl(quint64(isEnabled()))
                                                      .text(rlSchriftSchluessel(font()))
                                                      .text(platzhalter_)
                                                      .text(text_).fertig();
        const QPixmap bild = rlGemerkt(schluessel, size(), dpr, [&](QPixmap& leer) {
            StandTextFeld* s = zeile_.liste_.notizStempel();
            s->setEnabled(isEnabled());
            if (s->size() != size()) s->resize(size());
            if (s->placeholderText() != platzhalter_) s->setPlaceholderText(platzhalter_);
            if (s->toPlainText() != text_) s->setPlainText(text_);
            s->render(&leer, QPoint(), QRegion(), QWidget::DrawChildren);
        });
        QPainter p(this);
        p.drawPixmap(QPoint(0, 0), bild);
    }
    void focusInEvent(QFocusEvent* e) override {
        QWidget::focusInEvent(e);
        zeile_.notizMachen(e->reason());
    }
    // A press that gave the focus made the editor: the press and what follows it while
    // the button is held go on to the editor, so the cursor lands where clicked and a
    // drag selects.
    void mousePressEvent(QMouseEvent* e) override { weiter(e); }
    void mouseMoveEvent(QMouseEvent* e) override { weiter(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { weiter(e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { weiter(e); }

private:
    void weiter(QMouseEvent* e) {
        StandTextFeld* feld = zeile_.notiz_;
        if (!feld) {
            if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick) return;
            feld = zeile_.notizMachen(Qt::MouseFocusReason);
            feld->setFocus(Qt::MouseFocusReason);
        }
        QWidget* ziel = feld->viewport();
        const QPointF lokal = ziel->mapFrom(&zeile_, mapTo(&zeile_, e->position()));
        QMouseEvent kopie(e->type(), lokal, ziel->mapTo(ziel->window(), lokal), e->globalPosition(), e->button(), e->buttons(),
                          e->modifiers(), e->pointingDevice());
        QCoreApplication::sendEvent(ziel, &kopie);
        e->setAccepted(kopie.isAccepted());
    }
    ListenZeilenAnsicht& zeile_;
    QString text_, platzhalter_;
};

ListenZeilenAnsicht::ListenZeilenAnsicht(RegiebuchListeAnsicht& liste, QWidget* parent)
    : QWidget(parent), liste_(liste), flaeche_(new ListenNotizFlaeche(*this, this)) {
    setObjectName(QStringLiteral("tb-liste-zeile"));
    setAcceptDrops(true);
    // The handle's cursor follows the pointer.
    setMouseTracking(true);
    titelBild_.setTextFormat(Qt::PlainText);
    verbinden_ = new VerbindenKnopf(this);
    connect(verbinden_, &QToolButton::clicked, this, [this] {
        if (!markeId_.isEmpty()) AppStateTextbookOps::listenZeileVerbinden(liste_.state(), markeId_);
    });
    loeschen_ = new DeleteButton([this] { liste_.zeileEntfernen(markeId_); },
                                 tbText(this, QStringLiteral("Aus der Liste nehmen"), QStringLiteral("Remove from the list")), 16, this);
    loeschen_->setObjectName(QStringLiteral("tb-liste-loeschen"));
}

StandTextFeld* ListenZeilenAnsicht::notiz() const { return const_cast<ListenZeilenAnsicht*>(this)->notizMachen(); }

QWidget* ListenZeilenAnsicht::notizFlaeche() const { return flaeche_; }

StandTextFeld* ListenZeilenAnsicht::notizMachen(Qt::FocusReason grund) {
    if (notiz_) return notiz_;
    notiz_ = new StandTextFeld(this);
    notiz_->setObjectName(QStringLiteral("tb-liste-notiz"));
    notiz_->setTabChangesFocus(true);
    // In the picture's place in the focus chain.
    QWidget::setTabOrder(flaeche_, notiz_);
    notiz_->setPlaceholderText(tbText(this, QStringLiteral("Notiz, Stichwort"), QStringLiteral("Note, standby line")));
    notiz_->setStand(notizText_);
    notiz_->setGeometry(notizRechteck_);
    connect(notiz_, &QPlainTextEdit::textChanged, this, [this] {
        // Every change is stored on the row's first mark.
        zuletztGetippt_ = notiz_->toPlainText();
        // The field showing the stored note again (focus gone) stores nothing.
        if (!markeId_.isEmpty() && zuletztGetippt_ != notiz_->stand()) liste_.notizSetzen(index_, zuletztGetippt_);
    });
    notiz_->show();
    // Hidden only once the editor stands in its place: a focused picture hidden first
    // would pass the focus on to the next field.
    if (flaeche_->hasFocus()) notiz_->setFocus(grund);
    // The press that made the editor lands on the picture: as its focus proxy the
    // editor counts as the field pressed into (the window's focus keeper lets go of a
    // field pressed beside). It keeps its focus policy: a press on a widget without
    // one counts as a press beside the fields.
    flaeche_->setFocusProxy(notiz_);
    flaeche_->hide();
    return notiz_;
}

QColor ListenZeilenAnsicht::rahmenFarbe() const {
    if (!block_) return palette().color(QPalette::Mid);
    QColor c = tbGewerkFarbe(gewerk_);
    c.setAlphaF(0.6);
    return c;
}

void ListenZeilenAnsicht::zeigen(int index) {
    const QList<ListenZeile>& zeilen = liste_.zeilen();
    if (index < 0 || index >= zeilen.size()) return;
    const ListenZeile& z = zeilen[index];
    const QString neu = z.markers.first().id;
    if (neu != markeId_) {
        // Taken over by another row: what was typed belongs to the old one.
        zuletztGetippt_.clear();
        markeId_ = neu;
    }
    index_ = index;
    block_ = z.cues.size() >= 2;
    gewerk_ = z.cue().gewerk;
    // A row of one cue paints its plate (it has nothing to press); the plates of a
    // block are widgets, each with its unlink icon.
    const qsizetype schildWidgets = block_ ? z.cues.size() : 0;
    einzelNummer_ = block_ ? QString() : z.cue().displayNum();
    while (schilder_.size() < schildWidgets) {
        auto* s = new ListenCueSchild(liste_.state(), this);
        s->show();
        schilder_.append(s);
    }
    // Later: a plate may be the one whose click brought this rebuild.
    while (schilder_.size() > schildWidgets) {
        ListenCueSchild* weg = schilder_.takeLast();
        weg->hide();
        weg->deleteLater();
    }
    for (qsizetype i = 0; i < schildWidgets; ++i) schilder_[i]->zeigen(z.cues[i], block_);
    titelVoll_ = titelDerZeile(z);
    // The titles are painted: assistive tools read them as the row's name.
    if (accessibleName() != titelVoll_) setAccessibleName(titelVoll_);
    // From the second row on; the first keeps the place empty.
    verbinden_->setVisible(index > 0);
    verbinden_->setToolTip(tbText(this, QStringLiteral("Mit der Zeile darüber zu einem Block verbinden"),
                                  QStringLiteral("Link with the row above into one block")));
    loeschen_->setToolTip(tbText(this, QStringLiteral("Aus der Liste nehmen"), QStringLiteral("Remove from the list")));
    const QString platzhalter = tbText(this, QStringLiteral("Notiz, Stichwort"), QStringLiteral("Note, standby line"));
    const QString notiz = z.markers.first().notiz.isEmpty() ? z.notiz() : z.markers.first().notiz;
    notizText_ = notiz;
    if (!notiz_) {
        flaeche_->zeigen(notiz, platzhalter);
    } else {
        notiz_->setPlaceholderText(platzhalter);
        // The row's note shows unless it is what the field holds or what was last typed
        // there (its own echo).
        const QSignalBlocker sperre(notiz_);
        notiz_->setStand(notiz);
        if (notiz != notiz_->toPlainText() && notiz != zuletztGetippt_) notiz_->setPlainText(notiz);
    }
    legen();
    update();
}

void ListenZeilenAnsicht::legen() {
    const QList<ListenZeile>& zeilen = liste_.zeilen();
    if (index_ < 0 || index_ >= zeilen.size()) return;
    const ListenZeile& z = zeilen[index_];
    QList<int> breiten;
    for (qsizetype i = 0; i < z.cues.size(); ++i) breiten.append(ListenCueSchild::breiteFuer(z.cues[i].displayNum(), block_, fett(font())));
    const QFontMetrics fm = fontMetrics();
    const ZeilenMass m = zeilenMass(breiten, titelVoll_, notizZeilenVon(z), width(), fm);
    gelegteBreite_ = width();
    breit_ = m.breit;
    griff_ = m.griff;
    for (qsizetype i = 0; i < schilder_.size() && i < m.schilder.size(); ++i) schilder_[i]->setGeometry(m.schilder[i].translated(m.cues.topLeft()));
    einzelSchild_ = !block_ && !m.schilder.isEmpty() ? m.schilder.first().translated(m.cues.topLeft()) : QRect();
    // At most two lines (as many as the row's height holds), cut with an ellipsis.
    const QRect titel = m.titel.translated(m.cues.topLeft());
    const int titelZeilen = titelZeilenFuer(titelVoll_, m.cues.width(), fm);
    const QString gezeigt = titelVoll_.isEmpty() ? QString()
                            : titelZeilen > 1 ? fm.elidedText(titelVoll_, Qt::ElideRight, std::max(0, 2 * titel.width() - 3 * fm.averageCharWidth()))
                                              : fm.elidedText(titelVoll_, Qt::ElideRight, titel.width());
    const qreal umbruch = titelZeilen > 1 ? titel.width() : -1;
    if (gezeigt != titelBild_.text() || umbruch != titelBild_.textWidth()) {
        titelBild_.setText(gezeigt);
        titelBild_.setTextWidth(umbruch);
    }
    titelRechteck_ = titel;
    notizRechteck_ = m.notiz;
    flaeche_->setGeometry(m.notiz);
    if (notiz_) notiz_->setGeometry(m.notiz);
    verbinden_->setGeometry(m.verbinden);
    loeschen_->setGeometry(m.loeschen);
}

void ListenZeilenAnsicht::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The parts depend on the width alone: a new row placed before it is shown was
    // laid out by its binding already.
    if (width() != gelegteBreite_) legen();
}

bool ListenZeilenAnsicht::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* h = static_cast<QHelpEvent*>(e);
        if (griff_.contains(h->pos()))
            QToolTip::showText(h->globalPos(), tbText(this, QStringLiteral("Ziehen: früher oder später"), QStringLiteral("Drag to move earlier or later")),
                               this, griff_);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

void ListenZeilenAnsicht::mousePressEvent(QMouseEvent* e) {
    // Pressing the handle starts moving the row at once.
    if (e->button() != Qt::LeftButton || index_ < 0 || !griff_.contains(e->position().toPoint())) return QWidget::mousePressEvent(e);
    e->accept();
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kListenZeileTyp), QByteArray::number(index_));
    drag->setMimeData(mime);
    drag->setPixmap(grab().scaledToWidth(std::min(width(), 320), Qt::SmoothTransformation));
    drag->exec(Qt::MoveAction);
}

void ListenZeilenAnsicht::mouseMoveEvent(QMouseEvent* e) {
    const bool drauf = griff_.contains(e->position().toPoint());
    if (drauf != ueberGriff_) {
        ueberGriff_ = drauf;
        if (drauf) setCursor(Qt::OpenHandCursor);
        else unsetCursor();
    }
    QWidget::mouseMoveEvent(e);
}

void ListenZeilenAnsicht::leaveEvent(QEvent* e) {
    if (std::exchange(ueberGriff_, false)) unsetCursor();
    QWidget::leaveEvent(e);
}

void ListenZeilenAnsicht::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (ablage_) p.fillRect(QRect(0, 0, width(), 3), kAblageBlau);
    // The frame drawn once per size and colours and kept: stroking a rounded outline
    // antialiased costs more than the rest of a row, and every row in view shows one.
    const double w = block_ ? 1.5 : 1.0;
    const QColor rahmen = rahmenFarbe(), grund = palette().color(QPalette::Base);
    const qreal dpr = devicePixelRatioF();
    const QSize groesse(width(), std::max(0, height() - kLinie - kUnten));
    const QString schluessel = RlSchluessel(QLatin1String("tb-liste-rahmen:"))
                                    .zahl(quint64(groesse.width()))
                                    .zahl(quint64(groesse.height()))
                                    .zahl(w)
                                    .zahl(quint64(rahmen.rgba()))
                                    .zahl(quint64(grund.rgba()))
                                    .zahl(dpr)
                                    .fertig();
    const QPixmap bild = rlGemerkt(schluessel, groesse, dpr, [&](QPixmap& leer) {
        QPainter b(&leer);
        b.setRenderHint(QPainter::Antialiasing);
        b.setPen(QPen(rahmen, w));
        b.setBrush(grund);
        b.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(groesse)).adjusted(w / 2, w / 2, -w / 2, -w / 2), 8, 8);
    });
    p.drawPixmap(QPoint(0, kLinie), bild);
    const QSize griff(griff_.width(), std::min(griff_.height(), kKnopf));
    p.drawPixmap(griff_.topLeft(), rlGriffBild(griff, palette().color(QPalette::PlaceholderText), dpr));
    if (!einzelNummer_.isEmpty() && !einzelSchild_.isEmpty())
        p.drawPixmap(einzelSchild_.topLeft(), ListenCueSchild::bild(einzelSchild_.size(), dpr, font(), gewerk_, einzelNummer_, false, false));
    if (!titelBild_.text().isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        // Two lines at most: a cut text that wraps onto a third is cut at the second.
        if (titelBild_.textWidth() > 0) p.setClipRect(titelRechteck_);
        p.drawStaticText(titelRechteck_.topLeft(), titelBild_);
    }
}

void ListenZeilenAnsicht::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasFormat(QString::fromLatin1(kListenZeileTyp))) {
        e->acceptProposedAction();
    } else if (RegiebuchListeAnsicht::nimmtAn(e->mimeData())) {
        ablage_ = true;
        update();
        e->acceptProposedAction();
    }
}

void ListenZeilenAnsicht::dragMoveEvent(QDragMoveEvent* e) { e->acceptProposedAction(); }

void ListenZeilenAnsicht::dragLeaveEvent(QDragLeaveEvent*) {
    ablage_ = false;
    update();
}

void ListenZeilenAnsicht::dropEvent(QDropEvent* e) {
    ablage_ = false;
    update();
    const int hier = index_;
    if (e->mimeData()->hasFormat(QString::fromLatin1(kListenZeileTyp))) {
        const int von = e->mimeData()->data(QString::fromLatin1(kListenZeileTyp)).toInt();
        // Dropped on the lower half: after this row.
        const int vor = e->position().y() > height() / 2 ? hier + 1 : hier;
        e->acceptProposedAction();
        liste_.zeileVerschieben(von, vor > von ? vor - 1 : vor);
        return;
    }
    if (!RegiebuchListeAnsicht::nimmtAn(e->mimeData())) return;
    e->acceptProposedAction();
    liste_._nimmCue(ziehDatenLesen(e->mimeData()), hier);
}

// ---- Drop area ----------------------------------------------------------------------------------

ListenAblage::ListenAblage(RegiebuchListeAnsicht& liste, QWidget* parent) : QWidget(parent), liste_(liste) {
    setObjectName(QStringLiteral("tb-liste-ablage"));
    setAcceptDrops(true);
}

void ListenAblage::zeigen(bool leer) {
    leer_ = leer;
    update();
}

void ListenAblage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor farbe = aktiv_ ? kAblageBlau : palette().color(QPalette::PlaceholderText);
    QPen stift(farbe, 1.2, Qt::DashLine);
    p.setPen(stift);
    p.setBrush(aktiv_ ? QColor(0x1E, 0x88, 0xE5, 20) : QColor(Qt::transparent));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 4, -1, -4), 8, 8);
    p.setPen(farbe);
    p.drawText(rect(), Qt::AlignCenter, tbText(this, QStringLiteral("Cue aus der Seitenleiste hierher ziehen"), QStringLiteral("Drag a cue from the sidebar here")));
}

void ListenAblage::dragEnterEvent(QDragEnterEvent* e) {
    if (!RegiebuchListeAnsicht::nimmtAn(e->mimeData())) return;
    aktiv_ = true;
    update();
    e->acceptProposedAction();
}

void ListenAblage::dragLeaveEvent(QDragLeaveEvent*) {
    aktiv_ = false;
    update();
}

void ListenAblage::dropEvent(QDropEvent* e) {
    aktiv_ = false;
    update();
    if (!RegiebuchListeAnsicht::nimmtAn(e->mimeData())) return;
    e->acceptProposedAction();
    liste_._nimmCue(ziehDatenLesen(e->mimeData()), std::nullopt);
}

// ---- The list --------------------------------------------------------------------------------------

RegiebuchListeAnsicht::RegiebuchListeAnsicht(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("tb-liste"));
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    innen_ = new QWidget(this);
    aussen->addWidget(innen_);
    auto* l = new QVBoxLayout(innen_);
    l->setContentsMargins(12, 10, 12, 0);
    l->setSpacing(6);
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setPixmap(alsQIcon(ic::format_list_numbered, QColor(0x18, 0x5F, 0xA5), 20).pixmap(20, 20));
    kopf->addWidget(icon);
    titel_ = new QLabel(this);
    titel_->setObjectName(QStringLiteral("tb-liste-kopf"));
    titel_->setMinimumWidth(40);
    titel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont tf = titel_->font();
    tf.setBold(true);
    tf.setPixelSize(16);
    titel_->setFont(tf);
    kopf->addWidget(titel_, 1);
    alle_ = new PillButton(ic::playlist_add, QString(), [this] {
        const int n = AppStateTextbookOps::alleCuesInDieListe(state_);
        const QString text = n == 0   ? tbText(this, QStringLiteral("Kein Cue dazugekommen"), QStringLiteral("No cues added"))
                                      : AppLocalizations::of(this).anzahl(n, QStringLiteral("%1 Cue übernommen"),
                                                                          QStringLiteral("%1 Cues übernommen"),
                                                                          QStringLiteral("%1 cue added"), QStringLiteral("%1 cues added"));
        if (HinweisHost* host = HinweisHost::von(this)) host->zeigen(Hinweis{text, 3000, QStringLiteral("tb-liste-uebernommen")});
    }, true, this);
    alle_->setObjectName(QStringLiteral("tb-liste-alle"));
    kopf->addWidget(alle_);
    l->addLayout(kopf);
    hinweis_ = new QLabel(this);
    hinweis_->setObjectName(QStringLiteral("tb-liste-leer"));
    hinweis_->setWordWrap(true);
    // Shown by the build for an empty list only: a list that opens with rows never
    // lays out its long text.
    hinweis_->hide();
    l->addWidget(hinweis_);

    const auto erzeugen = [this](const SichtListe::Eintrag& e) -> QWidget* {
        if (e.art == kZeile) return new ListenZeilenAnsicht(*this, nullptr);
        if (e.art == kAblage) return new ListenAblage(*this, nullptr);
        auto* k = new QLabel;
        k->setObjectName(QStringLiteral("tb-liste-szene"));
        QFont f = k->font();
        f.setPixelSize(std::max(9, QFontInfo(f).pixelSize() - 2));
        f.setBold(true);
        k->setFont(f);
        k->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        return k;
    };
    const auto auffrischen = [this](QWidget* w, const SichtListe::Eintrag& e) {
        if (e.art == kZeile) return static_cast<ListenZeilenAnsicht*>(w)->zeigen(e.zahl);
        if (e.art == kAblage) return static_cast<ListenAblage*>(w)->zeigen(zeilen_.isEmpty());
        if (e.zahl >= 0 && e.zahl < zeilen_.size()) static_cast<QLabel*>(w)->setText(zeilen_[e.zahl].szene.title);
    };
    sicht_ = new SichtListe(erzeugen, auffrischen, this);
    sicht_->setObjectName(QStringLiteral("tb-liste-zeilen"));
    sicht_->setFrameShape(QFrame::NoFrame);
    sicht_->setRaender(0, 0, 0, 12);
    l->addWidget(sicht_, 1);
    // The rows' heights follow the width.
    sicht_->viewport()->installEventFilter(this);
    texteSetzen();
}

void RegiebuchListeAnsicht::texteSetzen() {
    titel_->setText(tbText(this, QStringLiteral("Regiebuch als Liste"), QStringLiteral("Prompt book as a list")));
    alle_->setLabel(tbText(this, QStringLiteral("Alle Cues übernehmen"), QStringLiteral("Add all cues")));
    hinweis_->setText(tbText(this,
                             QStringLiteral("Ohne PDF: Cues aus der Seitenleiste hierher ziehen, in der Reihenfolge, in der sie gefahren werden. "
                                            "Ein PDF lädst du oben über „PDF laden“."),
                             QStringLiteral("Without a PDF: drag cues from the sidebar into this list, in the order they are called. "
                                            "To use a PDF, click “Load PDF” above.")));
}

void RegiebuchListeAnsicht::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::LanguageChange) texteSetzen();
    // The measures were taken with the font before.
    if (e->type() == QEvent::FontChange) {
        masse_.clear();
        einfacheMasse_.clear();
    }
}

StandTextFeld* RegiebuchListeAnsicht::notizStempel() {
    if (!stempel_) {
        // Set up as every row's editor is, so its picture is the editor's.
        stempel_ = new StandTextFeld(this);
        stempel_->setObjectName(QStringLiteral("tb-liste-notiz-stempel"));
        stempel_->setTabChangesFocus(true);
        stempel_->hide();
    }
    return stempel_;
}

ListenZeilenAnsicht* RegiebuchListeAnsicht::zeile(const QString& markeId) const {
    return static_cast<ListenZeilenAnsicht*>(sicht_->zeile(kZeile, markeId));
}

ListenAblage* RegiebuchListeAnsicht::ablage() const { return static_cast<ListenAblage*>(sicht_->zeile(kAblage, QStringLiteral("ablage"))); }

int RegiebuchListeAnsicht::zeilenHoehe(const ListenZeile& z, int breite) {
    if (z.cues.size() == 1) {
        // One plate always fits its line: the height depends on the title's length, the
        // note's lines and the width alone, so rows alike share one measure.
        // The trimmed title's length, counted without making it (every row is measured).
        const QString& roh = z.cues.first().title;
        qsizetype anfang = 0, ende = roh.size();
        while (anfang < ende && roh.at(anfang).isSpace()) ++anfang;
        while (ende > anfang && roh.at(ende - 1).isSpace()) --ende;
        const int titel = int(std::min<qsizetype>(ende - anfang, 0xFFFFF));
        const int notiz = notizZeilenVon(z);
        const quint64 schluessel = (quint64(titel) << 36) | (quint64(notiz) << 32) | quint32(breite);
        if (const auto it = einfacheMasse_.constFind(schluessel); it != einfacheMasse_.cend()) return *it;
        const int h = zeilenMass({0}, titelDerZeile(z), notiz, breite, fontMetrics()).hoehe;
        if (einfacheMasse_.size() > 4096) einfacheMasse_.clear();
        einfacheMasse_.insert(schluessel, h);
        return h;
    }
    // Worked out again only when what it depends on changed: a keystroke in one note
    // measures no text of the other rows.
    QString grundlage = titelDerZeile(z);
    grundlage += QChar(0x1f) + QString::number(breite) + QChar(0x1f) + QString::number(notizZeilenVon(z));
    if (z.cues.size() > 1)
        for (const Cue& c : z.cues) grundlage += QChar(0x1f) + c.displayNum();
    Mass& m = masse_[z.markers.first().id];
    if (m.hoehe > 0 && m.grundlage == grundlage) return m.hoehe;
    m.grundlage = std::move(grundlage);
    m.hoehe = zeilenMass(schildBreiten(z, font()), titelDerZeile(z), notizZeilenVon(z), breite, fontMetrics()).hoehe;
    return m.hoehe;
}

void RegiebuchListeAnsicht::notizSetzen(int index, const QString& text) {
    if (index < 0 || index >= zeilen_.size()) return;
    QStringList marken;
    for (const TextbookMarker& m : zeilen_[index].markers) marken << m.id;
    eigeneNotiz_ = EigeneNotiz{index, text};
    AppStateTextbookOps::listenNotizSetzen(state_, marken, text);
    eigeneNotiz_.reset();
}

bool RegiebuchListeAnsicht::nurNotizUebernehmen() {
    // Once per note stored: a second notice meanwhile (someone answering the first)
    // may have changed more.
    if (!eigeneNotiz_) return false;
    const EigeneNotiz n = *std::exchange(eigeneNotiz_, std::nullopt);
    ListenZeile& z = zeilen_[n.index];
    for (qsizetype i = 0; i < z.markers.size(); ++i) z.markers[i].notiz = i == 0 ? n.text : QString();
    const QString& id = z.markers.first().id;
    const int stelle = sicht_->indexVon(kZeile, id);
    if (stelle < 0) return false;
    // Only a note's line count moves the rows below.
    const int hoehe = zeilenHoehe(z, std::max(200, sicht_->viewport()->width()));
    if (hoehe != sicht_->oben(stelle + 1) - sicht_->oben(stelle)) {
        SichtListe::Eintrag e;
        e.art = kZeile;
        e.schluessel = id;
        e.hoehe = hoehe;
        e.zahl = n.index;
        sicht_->ersetzen(stelle, 1, {e});
    } else if (auto* zeile = static_cast<ListenZeilenAnsicht*>(sicht_->zeile(kZeile, id))) {
        zeile->zeigen(n.index);
    }
    return true;
}

void RegiebuchListeAnsicht::aufbauen() {
    if (nurNotizUebernehmen()) return;
    const Production* p = state_.currentProduction();
    zeilen_ = p ? regiebuchListe(*p) : QList<ListenZeile>{};
    // Without a production the list shows nothing.
    innen_->setVisible(p != nullptr);
    hinweis_->setVisible(zeilen_.isEmpty());
    int breite = std::max(200, sicht_->viewport()->width());
    // A bar about to show for these rows narrows them: once the rows measured so far
    // are taller than the view, the bar will show (a narrower row is no shorter), and
    // the rows are measured at the narrower width from the first on. They are then not
    // measured and placed a second time when it shows (a wrong guess is put right by
    // the resize that follows).
    QScrollBar* leiste = sicht_->verticalScrollBar();
    const bool leisteKommtVielleicht =
        sicht_->isVisible() && sicht_->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && !leiste->isVisible();
    const int schmaler = leisteKommtVielleicht ? std::max(200, sicht_->viewport()->width() - leiste->sizeHint().width()) : breite;
    const qint64 sicht = sicht_->viewport()->height();
    const int szeneHoehe = fontMetrics().height() + 12;
    QVector<SichtListe::Eintrag> eintraege;
    eintraege.reserve(zeilen_.size() * 2 + 1);
    qint64 gesamt = 0;
    for (int i = 0; i < zeilen_.size(); ++i) {
        const ListenZeile& z = zeilen_[i];
        const QString& id = z.markers.first().id;
        if (i == 0 || zeilen_[i - 1].szene.id != z.szene.id) {
            SichtListe::Eintrag k;
            k.art = kSzene;
            k.schluessel = id;
            k.hoehe = szeneHoehe;
            k.zahl = i;
            eintraege.append(k);
            gesamt += k.hoehe;
        }
        SichtListe::Eintrag e;
        e.art = kZeile;
        e.schluessel = id;
        e.hoehe = zeilenHoehe(z, breite);
        e.zahl = i;
        eintraege.append(e);
        gesamt += e.hoehe;
        if (breite != schmaler && gesamt > sicht) {
            breite = schmaler;
            for (SichtListe::Eintrag& vorher : eintraege)
                if (vorher.art == kZeile) vorher.hoehe = zeilenHoehe(zeilen_[vorher.zahl], breite);
        }
    }
    gebauteBreite_ = breite;
    SichtListe::Eintrag ablage;
    ablage.art = kAblage;
    ablage.schluessel = QStringLiteral("ablage");
    ablage.hoehe = fontMetrics().height() + 2 * (zeilen_.isEmpty() ? 40 : 14) + 8;
    eintraege.append(ablage);
    if (masse_.size() > 2 * zeilen_.size() + 64) masse_.clear();
    sicht_->setEintraege(std::move(eintraege));
}

bool RegiebuchListeAnsicht::eventFilter(QObject* o, QEvent* e) {
    if (o == sicht_->viewport() && e->type() == QEvent::Resize) {
        auto* r = static_cast<QResizeEvent*>(e);
        // Once for the resizes that came meanwhile (the scroll bar showing is one), and
        // not at all when the rows were measured at the width there is now.
        if (r->size().width() != r->oldSize().width() && !breiteOffen_) {
            breiteOffen_ = true;
            QMetaObject::invokeMethod(this, [this] {
                if (!std::exchange(breiteOffen_, false)) return;
                if (std::max(200, sicht_->viewport()->width()) != gebauteBreite_) aufbauen();
            }, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(o, e);
}

bool RegiebuchListeAnsicht::nimmtAn(const QMimeData* mime) {
    if (!mime) return false;
    const QMap<QString, QString> d = ziehDatenLesen(mime);
    if (d.isEmpty()) return false;
    return !d.contains(QStringLiteral("type")) || d.value(QStringLiteral("type")) == QLatin1String("cue");
}

bool RegiebuchListeAnsicht::_nimmCue(const QMap<QString, QString>& daten, std::optional<qsizetype> an) {
    if (daten.contains(QStringLiteral("type")) && daten.value(QStringLiteral("type")) != QLatin1String("cue")) return false;
    const QString cueId = daten.value(QStringLiteral("cueId"));
    if (cueId.isEmpty()) return false;
    if (AppStateTextbookOps::cueInDieListe(state_, cueId, an)) return true;
    if (HinweisHost* host = HinweisHost::von(this))
        host->zeigen(Hinweis{daten.value(QStringLiteral("cueNum")) +
                                 tbText(this, QStringLiteral(" liegt schon im Audio Mark, nur verankerte Cues dürfen zusätzlich ins Regiebuch."),
                                        QStringLiteral(" is already in Audio Mark, only anchored cues may also go into the prompt book.")),
                             3000, QStringLiteral("tb-cue-im-audio-mark")});
    return true;
}

void RegiebuchListeAnsicht::zeileVerschieben(int von, int nach) {
    if (von == nach) return;
    AppStateTextbookOps::listenZeileVerschieben(state_, von, nach);
}

void RegiebuchListeAnsicht::zeileEntfernen(const QString& markeId) {
    QString label;
    for (const ListenZeile& z : zeilen_)
        if (z.markers.first().id == markeId) {
            QStringList nummern;
            for (const Cue& c : z.cues) nummern << c.displayNum();
            label = QStringLiteral("Cue ") + nummern.join(QStringLiteral(" + "));
        }
    if (label.isEmpty()) return;
    AppState& s = state_;
    const auto ziel = loeschenMitRueckweg(s, [&s, markeId] { AppStateTextbookOps::listenZeileEntfernen(s, markeId); });
    if (ziel) showUndoSnack(this, label, *ziel);
}

}  // namespace kulisso
