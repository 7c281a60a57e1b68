#include "screens/textbook/seiten_spalte.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/app_state_textbook_ops.h"
#include "screens/sidebar/loeschen_rueckweg.h"
#include "screens/sidebar/ziehdaten.h"
#include "screens/textbook/marken_stil.h"
#include "screens/textbook/textbook_dialogs.h"
#include "screens/textbook/textbook_screen.h"
#include "services/seitenbilder/seiten_dekodierer.h"
#include "utils/dateien/laenge.h"
#include "utils/regiebuch/maler.h"
#include "utils/regiebuch/markierungen.h"
#include "utils/regiebuch/schilder.h"
#include "utils/regiebuch/seitenbild.h"
#include "utils/regiebuch/stift.h"
#include "views/hinweise.h"
#include "views/icons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHelpEvent>
#include <QToolTip>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QPointer>
#include <QPainter>
#include <QPainterPath>
#include <QTabletEvent>
#include <QTimer>
#include <QTouchEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

constexpr double kObenRand = 22;
constexpr double kUnterKarte = 26;

double spMassstab(const AppState& s) { return std::clamp(s.tbMarkerScale, 0.6, 1.3); }

QPointF spKlemmen(QPointF p) { return {std::clamp(p.x(), 0.0, 1.0), std::clamp(p.y(), 0.0, 1.0)}; }

}  // namespace

SeitenSpalte::SeitenSpalte(TextbookScreen& screen, QWidget* parent)
    : QWidget(parent), screen_(screen), state_(screen.state()) {
    setObjectName(QStringLiteral("tb-seiten"));
    setAcceptDrops(true);
    setMouseTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    SeitenDekodierer::Einstellungen dekodieren;
    dekodieren.behalten = 10;  // the pages in view and the neighbours, also zoomed out
    dekodieren.hoechstensBytes = 128LL * 1024 * 1024;
    dekodierer_ = new SeitenDekodierer(dekodieren, this);
    connect(dekodierer_, &SeitenDekodierer::fertig, this, [this](int seite) {
        if (seite >= 0 && seite < oben_.size() && istNah(seite)) update(seitenRechteck(seite).toAlignedRect());
    });
    // The painted pages show marks, cues and settings; a selection or a tab leaves them.
    connect(&state_, &AppState::changed, this, [this](const Aenderung& a) {
        if (a.betrifftAusser(Aenderung::Auswahl | Aenderung::Reiter | Aenderung::Zustand | Aenderung::Titel |
                             Aenderung::Notizen))
            gemaltCache_.clear();
    });
    notizUhr_ = new QTimer(this);
    notizUhr_->setSingleShot(true);
    notizUhr_->setInterval(kNotizPauseMs);
    notizUhr_->setTimerType(Qt::PreciseTimer);
    connect(notizUhr_, &QTimer::timeout, this, [this] { notizMerken(); });
    langDruck_ = new QTimer(this);
    langDruck_->setSingleShot(true);
    langDruck_->setInterval(kLangDruckMs);
    connect(langDruck_, &QTimer::timeout, this, [this] {
        if (zug_ != Zug::Marke || zugGruppe_.size() != 1 || (zugJetzt_ - zugStart_).manhattanLength() > 0.005) return;
        const TextbookMarker m = zugGruppe_.first();
        zugAbbrechen();
        TextbookSections::confirmDeleteMarker(screen_, m);
    });
    hoverUhr_ = new QTimer(this);
    hoverUhr_->setSingleShot(true);
    hoverUhr_->setInterval(kHoverNachlaufMs);
    hoverUhr_->setTimerType(Qt::PreciseTimer);
    connect(hoverUhr_, &QTimer::timeout, this, [this] {
        if (isVisible()) hoverSetzen(std::nullopt);
    });
    // Only the preview repaints while the pen moves, and only its page.
    connect(&screen_.entwurf(), &StiftEntwurf::geaendert, this, [this] {
        const auto s = screen_.entwurf().seite;
        if (s && *s >= 0 && *s < oben_.size()) update(seitenRechteck(int(*s)).toAlignedRect().adjusted(-4, -4, 4, 4));
    });
}

void SeitenSpalte::auslegen(double zeilenBreite) {
    breite_ = zeilenBreite;
    const double N = screen_.notizBreite();
    const double C = screen_.aussen() ? screen_.cueSpalteBreite() : 0;
    seitenBreite_ = std::max(50.0, zeilenBreite - (N + 6) - (screen_.aussen() ? 6 + C : 0));
    seitenX_ = screen_.aussen() ? C + 6 : 0;
    const QList<double>& masse = screen_.verhaeltnisse();
    const int n = screen_.seitenZahl();
    oben_.resize(n);
    hoehe_.resize(n);
    double y = kObenRand;
    for (int i = 0; i < n; ++i) {
        const double r = i < masse.size() && masse[i] > 0 ? masse[i] : 0.707;
        oben_[i] = y;
        hoehe_[i] = seitenBreite_ / r;
        y += hoehe_[i] + kUnterKarte;
    }
    setFixedSize(int(std::ceil(zeilenBreite)), int(std::ceil(y + kObenRand)));
    if (notizEditor_)
        if (const Production* p = state_.currentProduction())
            for (const TextbookNote& n : p->textbookNotes)
                if (n.id == editorNotiz_) notizEditor_->setGeometry(notizFeld(n).toAlignedRect());
    gemaltCache_.clear();
    update();
    nachbarnVorladen();
}

QRectF SeitenSpalte::seitenRechteck(int i) const {
    if (i < 0 || i >= oben_.size()) return {};
    return {seitenX_, oben_[i], seitenBreite_, hoehe_[i]};
}

std::optional<int> SeitenSpalte::zeileBei(double y) const {
    if (oben_.isEmpty()) return std::nullopt;
    auto it = std::upper_bound(oben_.begin(), oben_.end(), y);
    return int(std::max<qsizetype>(0, (it - oben_.begin()) - 1));
}

QPointF SeitenSpalte::punktAuf(int seite, QPointF b) const {
    const QRectF r = seitenRechteck(seite);
    return {r.left() + b.x() * r.width(), r.top() + b.y() * r.height()};
}

QPointF SeitenSpalte::bruchAuf(int seite, QPointF p) const {
    const QRectF r = seitenRechteck(seite);
    if (r.isEmpty()) return {};
    return {(p.x() - r.left()) / r.width(), (p.y() - r.top()) / r.height()};
}

bool SeitenSpalte::istNah(int i) const { return std::abs(i - screen_.aktuelleSeite()) <= screen_._seitenFenster(); }

void SeitenSpalte::vergessen() {
    gemaltCache_.clear();
    update();
}

QList<SeitenSpalte::Gruppe> SeitenSpalte::gruppenDerSeite(int seite) const {
    QList<Gruppe> aus;
    for (const Gemalt& g : gemalt(seite)) aus.append(g.g);
    return aus;
}

const QList<SeitenSpalte::Gemalt>& SeitenSpalte::gemalt(int seite) const {
    if (auto it = gemaltCache_.constFind(seite); it != gemaltCache_.constEnd()) return *it;
    QList<Gemalt> aus;
    QHash<QString, const Cue*> cues;
    if (const Production* p = state_.currentProduction())
        for (const Scene& sc : p->scenes)
            for (const Cue& c : sc.cues)
                if (!cues.contains(c.id)) cues.insert(c.id, &c);
    const double s = spMassstab(state_);
    auto* selbst = const_cast<SeitenSpalte*>(this);
    QFont font = this->font();
    font.setPixelSize(int(13 * s));
    const QFontMetrics fm(font);
    // The height drawText centres a line by.
    const double zeilenHoehe = std::ceil(QFontMetricsF(font).ascent() + QFontMetricsF(font).descent());
    for (const Gruppe& g : gruppenBerechnen(seite, cues)) {
        Gemalt gm;
        gm.g = g;
        for (const TextbookMarker& m : g.marken) {
            const QColor c = tbMarkerStyle(state_, m, selbst, &cues).punktOderFarbe();
            if (!gm.farben.contains(c)) gm.farben.append(c);
        }
        const QList<Schild> schilder = AppStateTextbookOps::schilder(const_cast<AppState&>(state_), g.marken);
        double f = schilder.size() >= 2 ? 5 * s : 0;
        double feldHoehe = 34 * s;
        gm.gerahmt = schilder.size() >= 2;
        gm.block = g.schild;
        if (!screen_.aussen()) {
            // On the page: a single mark's label lies over its point (dot and stem below
            // it); a group of two or more marks is a frame whose corner is the head's point.
            const QRectF r = seitenRechteck(seite);
            const double W = r.width(), H = r.height();
            const double ax = g.punkt.x() - r.left(), ay = g.punkt.y() - r.top();
            feldHoehe = 28 * s;
            if (g.marken.size() == 1 && !schilder.isEmpty()) {
                const QString text = schilder.first().text.value_or(tbMarkerStyle(state_, g.marken.first(), selbst, &cues).label);
                const double w = std::min(150 * s, fm.horizontalAdvance(text) + 26 * s);
                gm.block = QRectF(r.left() + std::clamp(ax - 40, 0.0, std::max(W - 100, 0.0)), r.top() + std::clamp(ay - 16, 0.0, std::max(H - 36, 0.0)), w,
                                  feldHoehe);
                f = 0;
                gm.gerahmt = false;
            } else {
                f = 5 * s;
                gm.gerahmt = true;
                const double U = schilder.size() * feldHoehe + std::max<qsizetype>(0, schilder.size() - 1) * 4 * s + 2 * f;
                gm.block = QRectF(r.left() + std::clamp(ax, 0.0, std::max(W - 60, 0.0)), r.top() + std::clamp(ay, 0.0, std::max(H - 30, 0.0)), 150 * s, U);
            }
        }
        double y = gm.block.top() + f;
        for (const Schild& sch : schilder) {
            const MarkenStil st = tbMarkerStyle(state_, sch.marken.first(), selbst, &cues);
            Gemalt::Feld feld;
            feld.rect = QRectF(gm.block.left() + f, y, gm.block.width() - 2 * f, feldHoehe);
            feld.farbe = st.farbe;
            // A linked label shows the link and the numbers of the cues that go with it
            // without a mark of their own here; an anchored cue the anchor.
            QString text = sch.text.value_or(st.label);
            const TextbookMarker& erste = sch.marken.first();
            if (erste.type != QLatin1String("scene")) {
                bool verknuepft = false;
                QStringList auchVon;
                for (const TextbookMarker& k : sch.marken) {
                    const Cue* c = cues.value(k.cueId, nullptr);
                    verknuepft = verknuepft || !k.linkCueId.isEmpty() || (c && !c->linkedCueIds.isEmpty());
                    if (&k != &erste && !k.cueId.isEmpty()) auchVon << k.cueId;
                }
                if (verknuepft) {
                    text += QStringLiteral("  ⛓");
                    if (erste.type == QLatin1String("cue"))
                        if (const auto nummern = tbLinkedNumsLabel(cues, erste.cueId, g.marken, auchVon)) text += QLatin1Char(' ') + *nummern;
                }
                if (erste.type == QLatin1String("cue") && const_cast<AppState&>(state_).schildMitAnker(erste.cueId)) text += QStringLiteral("  ⚓");
            }
            feld.text = fm.elidedText(text, Qt::ElideRight, int(feld.rect.width() - 14));
            feld.gesetzt.setText(feld.text);
            feld.gesetzt.setTextFormat(Qt::PlainText);
            feld.gesetzt.prepare(QTransform(), font);
            feld.textOben = feld.rect.top() + (feld.rect.height() - zeilenHoehe) / 2;
            feld.marken = sch.marken;
            feld.textFarbe = st.farbe.lightnessF() > 0.6 ? Qt::black : Qt::white;
            gm.felder.append(feld);
            y += feldHoehe + 4 * s;
        }
        if (screen_.aussen()) {
            LeaderPainter linie;
            linie.start = QPointF(seitenRechteck(seite).left(), g.linieY);
            linie.ende = g.punkt;
            linie.farbe = gm.farben.first();
            if (gm.farben.size() >= 2) linie.farben = gm.farben;
            linie.breite = g.marken.size() >= 2 ? 1.6 : 1.2;
            linie.geknickt = g.versetzt;
            gm.linie = linie.punkte();
            gm.linienStift = linie.stift();
        }
        aus.append(gm);
    }
    return *gemaltCache_.insert(seite, aus);
}

QList<SeitenSpalte::Gruppe> SeitenSpalte::gruppenBerechnen(int seite, const QHash<QString, const Cue*>& cues) const {
    QList<Gruppe> aus;
    const Production* p = state_.currentProduction();
    if (!p) return aus;
    QList<TextbookMarker> marken;
    const bool filter = !screen_.verborgeneTypen().isEmpty() || !screen_.verborgeneGewerke().isEmpty();
    // The marks being dragged show where they are dragged to, also on another page.
    QHash<QString, const TextbookMarker*> gezogen;
    if (zug_ == Zug::Marke)
        for (const TextbookMarker& z : zugGruppe_) gezogen.insert(z.id, &z);
    for (const TextbookMarker& gespeichert : p->textbookMarkers) {
        const TextbookMarker& m = gezogen.isEmpty() ? gespeichert : *gezogen.value(gespeichert.id, &gespeichert);
        if (m.page != seite) continue;
        if (filter && markeVerborgen(state_, m, screen_.verborgeneTypen(), screen_.verborgeneGewerke())) continue;
        marken.append(m);
    }
    Q_UNUSED(cues);
    if (marken.isEmpty()) return aus;
    const QRectF r = seitenRechteck(seite);
    const double W = r.width(), H = r.height();
    const double s = spMassstab(state_);
    const double C = screen_.cueSpalteBreite();
    for (const QList<TextbookMarker>& g : AppStateTextbookOps::groupLinkedMarkers(const_cast<AppState&>(state_), marken)) {
        if (g.isEmpty()) continue;
        Gruppe gr;
        gr.marken = g;
        const TextbookMarker& L = g.first();
        const double ax = std::clamp(L.x * W, 0.0, W), ay = std::clamp(L.y * H, 0.0, H);
        gr.punkt = QPointF(r.left() + ax, r.top() + ay);
        const int n = int(AppStateTextbookOps::schilder(const_cast<AppState&>(state_), g).size());
        const double f = n >= 2 ? 5 * s : 0;
        const double U = n * 34 * s + std::max(0, n - 1) * 4 * s + 2 * f;
        gr.versetzt = L.schildDy != 0;
        const double yc = std::clamp(std::clamp(L.y + L.schildDy, 0.0, 1.0) * H - U / 2, 0.0, std::max(H - U, 0.0)) + U / 2;
        gr.linieY = r.top() + (gr.versetzt ? yc : ay);
        const double gx = std::clamp(ax - 16, std::min(2.0, std::max(W - 32, 0.0)), std::max(W - 32, 0.0));
        gr.griff = QRectF(r.left() + gx, r.top() + ay - 16, 32, 32);
        if (screen_.aussen()) gr.schild = QRectF(r.left() - 6 - C, r.top() + yc - U / 2, C, U);
        aus.append(gr);
    }
    return aus;
}

std::optional<QRectF> SeitenSpalte::griffVon(const QString& markeId) const {
    for (int i = 0; i < oben_.size(); ++i) {
        if (!istNah(i)) continue;
        for (const Gruppe& g : gruppenDerSeite(i))
            if (g.marken.first().id == markeId) return g.griff;
    }
    return std::nullopt;
}

std::optional<QRectF> SeitenSpalte::schildVon(const QString& markeId) const {
    for (int i = 0; i < oben_.size(); ++i) {
        if (!istNah(i)) continue;
        for (const Gruppe& g : gruppenDerSeite(i))
            if (g.marken.first().id == markeId && !g.schild.isEmpty()) return g.schild;
    }
    return std::nullopt;
}

QSize SeitenSpalte::bildGroesse(int seite) const {
    if (seite < 0 || seite >= hoehe_.size()) return {};
    const int w = seitenBildBreite(seitenBreite_, devicePixelRatioF());
    return QSize(w, std::max(1, int(std::lround(w * hoehe_[seite] / seitenBreite_))));
}

int SeitenSpalte::bilderImSpeicher() const { return dekodierer_->anzahl(); }

bool SeitenSpalte::bildBereit(int seite) const { return dekodierer_->hat(seite, bildGroesse(seite)); }

namespace {
// The picture of a page as the column shows it; runs on a decoding thread.
SeitenDekodierer::Machen spBildMachen(const QByteArray& png, double breite, double dpr) {
    return [png, breite, dpr] { return seitenBild(png, breite, dpr); };
}
}  // namespace

const QImage* SeitenSpalte::bildFuer(int i) {
    const QList<QByteArray>& bilder = screen_.bilder();
    if (i >= bilder.size() || bilder[i].isEmpty()) return nullptr;
    const QSize groesse = bildGroesse(i);
    if (const QImage* bild = dekodierer_->bild(i, groesse)) return bild;
    // Never decoded here: until the picture at this width is ready, the page shows the
    // one at another width scaled, or its placeholder.
    dekodierer_->machen(i, groesse, spBildMachen(bilder[i], seitenBreite_, devicePixelRatioF()));
    return dekodierer_->irgendeins(i);
}

void SeitenSpalte::nachbarnVorladen() {
    if (vorladenGeplant_) return;
    vorladenGeplant_ = true;
    // After the current event: a flip's own paint asks for the pages it shows first.
    QTimer::singleShot(0, this, [this] {
        vorladenGeplant_ = false;
        const int jetzt = screen_.aktuelleSeite();
        dekodierer_->aufgeschlagen(jetzt, screen_._seitenFenster());
        const QList<QByteArray>& bilder = screen_.bilder();
        if (!isVisible() || oben_.isEmpty()) return;
        const double dpr = devicePixelRatioF();
        // The page itself is in view: its paint asks for it.
        for (int s : {jetzt + 1, jetzt + 2, jetzt - 1})
            if (s >= 0 && s < oben_.size() && s < bilder.size() && !bilder[s].isEmpty())
                dekodierer_->machen(s, bildGroesse(s), spBildMachen(bilder[s], seitenBreite_, dpr), true);
    });
}

void SeitenSpalte::aufgeschlagen() { nachbarnVorladen(); }

void SeitenSpalte::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    nachbarnVorladen();
}

void SeitenSpalte::bildErsetzt(int seite) {
    dekodierer_->vergessen(seite);
    if (seite >= 0 && seite < oben_.size()) update(seitenRechteck(seite).toAlignedRect());
    if (std::abs(seite - screen_.aktuelleSeite()) <= 2) nachbarnVorladen();
}

void SeitenSpalte::bilderNeu() {
    dekodierer_->leeren();
    update();
    nachbarnVorladen();
}

void SeitenSpalte::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF sicht = e->rect();
    if (oben_.isEmpty()) return;
    const int von = zeileBei(sicht.top()).value_or(0);
    for (int i = von; i < oben_.size() && oben_[i] <= sicht.bottom(); ++i) {
        ++gemalt_;
        seiteMalen(p, i, istNah(i));
    }
    hoverMalen(p);
}

void SeitenSpalte::seiteMalen(QPainter& p, int i, bool nah) {
    const QRectF r = seitenRechteck(i);
    p.fillRect(r.adjusted(-1, -1, 1, 1), QColor(0, 0, 0, 40));
    p.fillRect(r, Qt::white);
    if (!nah) return;
    const Production* prod = state_.currentProduction();
    if (const QImage* bild = bildFuer(i)) {
        // The picture made for this width lands pixel for pixel; one of another width
        // (until that one is ready) is filtered, never sampled, so no stroke drops out.
        const double dpr = devicePixelRatioF();
        const bool genau = std::abs(bild->width() - r.width() * dpr) < 1 && std::abs(bild->height() - r.height() * dpr) < 1;
        if (genau) {
            const QPointF ecke(std::round(r.left() * dpr) / dpr, std::round(r.top() * dpr) / dpr);
            p.drawImage(QRectF(ecke, QSizeF(bild->size()) / dpr), *bild);
        } else {
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p.drawImage(r, *bild);
            p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        }
    } else {
        p.setPen(QColor(0x88, 0x88, 0x88));
        p.drawText(r, Qt::AlignCenter,
                   tbText(this, QStringLiteral("Seite "), QStringLiteral("Page ")) + QString::number(i + 1) + QStringLiteral(" / ") +
                       QString::number(screen_.seitenZahl()));
        p.fillRect(QRectF(r.left() + r.width() * 0.3, r.center().y() + 16, r.width() * 0.4, 2), QColor(0x88, 0x88, 0x88, 90));
    }
    p.save();
    p.translate(r.topLeft());
    const QSizeF gr = r.size();
    if (prod) {
        for (const TextbookHighlight& gespeichert : prod->textbookHighlights) {
            const TextbookHighlight& h = zugHighlight_ && zugHighlight_->id == gespeichert.id ? *zugHighlight_ : gespeichert;
            if (h.page == i)
                p.fillRect(QRectF(h.x * gr.width(), h.y * gr.height(), h.w * gr.width(), h.h * gr.height()),
                           QColor::fromRgba(uint32_t(h.color)));
            if (h.page == i && h.id == hoverHighlight_) {
                p.setPen(QPen(QColor(0xC6, 0x28, 0x28, 153), 1));
                p.setBrush(Qt::NoBrush);
                p.drawRect(QRectF(h.x * gr.width(), h.y * gr.height(), h.w * gr.width(), h.h * gr.height()));
            }
        }
        for (const TextbookStrike& gespeichert : prod->textbookStrikes) {
            const TextbookStrike& s = zugStrich_ && zugStrich_->id == gespeichert.id ? *zugStrich_ : gespeichert;
            if (s.page != i) continue;
            const QColor farbe = QColor::fromRgba(uint32_t(s.color));
            StrikeLinePainter{s.x1, s.y1, s.x2, s.y2, s.width, gr.width(), gr.height(), farbe}.male(p, gr);
            // The two end handles, always shown while no pen draws.
            if (screen_.werkzeug() != QLatin1String("stift")) {
                QColor griff = farbe;
                griff.setAlphaF(0.9);
                p.setPen(QPen(Qt::white, 2));
                p.setBrush(griff);
                p.drawEllipse(QPointF(s.x1 * gr.width(), s.y1 * gr.height()), 9, 9);
                p.drawEllipse(QPointF(s.x2 * gr.width(), s.y2 * gr.height()), 9, 9);
            }
        }
        StiftMaler stift;
        for (const TextbookZeichnung& z : prod->textbookZeichnungen)
            if (z.page == i) stift.striche.append(z);
        if (!stift.striche.isEmpty()) stift.male(p, gr);
    }
    if (zug_ == Zug::Strich && zugSeite_ == i)
        StrikeLinePainter{zugStart_.x(), zugStart_.y(), zugJetzt_.x(), zugJetzt_.y(), 4, gr.width(), gr.height(),
                          QColor::fromRgba(kStrichVorschauFarbe)}
            .male(p, gr);
    if (zug_ == Zug::Marker && zugSeite_ == i && !pinsel_.isEmpty())
        BrushStrokePainter{pinsel_, QColor::fromRgba(uint32_t(screen_.hlFarbe())), screen_.hlGroesse(), gr.width(), gr.height()}.male(p, gr);
    if (screen_.entwurf().seite == i) StiftVorschauMaler{&screen_.entwurf(), i, screen_.stiftFarbe(), screen_.stiftStaerke()}.male(p, gr);
    p.restore();
    if (ablageSeite_ == i) {
        p.fillRect(r, QColor(0x18, 0x5F, 0xA5, 30));
        p.setPen(QColor(0x18, 0x5F, 0xA5));
        p.drawText(r, Qt::AlignCenter, tbText(this, QStringLiteral("Cue hier ablegen"), QStringLiteral("Drop cue here")));
    }
    // Page number in the corner.
    p.setPen(QColor(0x99, 0x99, 0x99));
    p.drawText(r.adjusted(0, 0, -8, -6), Qt::AlignRight | Qt::AlignBottom, QString::number(i + 1));

    // Marks: leader lines and dots on the page, labels in the cue column.
    const QString gezogen = zugMarke_;
    QFont font = p.font();
    font.setPixelSize(int(13 * spMassstab(state_)));
    p.setFont(font);
    for (const Gemalt& gm : gemalt(i)) {
        const Gruppe& g = gm.g;
        if (!gm.linie.isEmpty()) {
            p.setPen(gm.linienStift);
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(gm.linie);
        }
        const bool heiss = gezogen == g.marken.first().id || (zug_ == Zug::Keiner && hoverGriff_ == g.marken.first().id);
        const double d = heiss ? 16 : 10;
        p.setPen(QPen(Qt::white, heiss ? 2.5 : 1.5));
        p.setBrush(gm.farben.first());
        p.drawEllipse(g.griff.center(), d / 2, d / 2);
        if (!screen_.aussen() && g.marken.size() == 1) {
            p.setPen(Qt::NoPen);
            p.drawRoundedRect(QRectF(g.punkt.x() - 1.5, g.punkt.y() + 5, 3, 16), 1.5, 1.5);
        }
        if (gm.gerahmt) {
            p.setPen(QPen(QColor(0x88, 0x88, 0x88), 1));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(gm.block, 6, 6);
        }
        for (const Gemalt::Feld& feld : gm.felder) {
            p.setPen(Qt::NoPen);
            p.setBrush(feld.farbe);
            p.drawRoundedRect(feld.rect, 5, 5);
            p.setPen(feld.textFarbe);
            p.drawStaticText(QPointF(feld.rect.left() + 8, feld.textOben), feld.gesetzt);
        }
    }

    // The margin column: its head, each note at its height, arrows into the page.
    if (prod) randMalen(p, i, r);
}

// ---- Margin notes ------------------------------------------------------------------

namespace {

constexpr double kKopfHoehe = 36;  // the column's head; a note never goes above it (44)
constexpr double kNotizOben = 44;
constexpr double kNotizUnten = 70;  // lowest top of a note: the column's height less this
constexpr double kPfeilKnopf = 28;

}  // namespace

QColor SeitenSpalte::notizFarbe(qsizetype stelle) {
    static const QRgb palette[] = {0xFFFFD54F, 0xFF81D4FA, 0xFFA5D6A7, 0xFFFFAB91, 0xFFCE93D8, 0xFF80CBC4, 0xFFF48FB1, 0xFFE6EE9C};
    return QColor::fromRgba(palette[std::max<qsizetype>(0, stelle) % 8]);
}

QColor SeitenSpalte::notizFarbeVon(const QString& notizId) const {
    const Production* p = state_.currentProduction();
    if (!p) return notizFarbe(0);
    int64_t seite = -1;
    for (const TextbookNote& n : p->textbookNotes)
        if (n.id == notizId) seite = n.page;
    qsizetype stelle = 0;
    for (const TextbookNote& n : p->textbookNotes) {
        if (n.page != seite) continue;
        if (n.id == notizId) break;
        ++stelle;
    }
    return notizFarbe(stelle);
}

QRectF SeitenSpalte::randSpalte(int seite) const {
    const QRectF r = seitenRechteck(seite);
    if (r.isEmpty()) return {};
    return {r.right() + 6, r.top(), screen_.notizBreite(), r.height()};
}

QRectF SeitenSpalte::notizKarte(const TextbookNote& n) const {
    const QRectF spalte = randSpalte(int(n.page));
    if (spalte.isEmpty()) return {};
    const double H = spalte.height();
    // Below the head; a note pushed past the foot (many notes added) stays at the foot.
    const double oben = std::clamp(n.y * H, kNotizOben, std::max(H - kNotizUnten, kNotizOben));
    QFont f = font();
    f.setPixelSize(int(state_.tbNoteFontSize));
    const double h = std::max(48.0, QFontMetricsF(f).lineSpacing() * 3 + 12);
    return {spalte.left() + 4, spalte.top() + oben, spalte.width() - 8, h};
}

QRectF SeitenSpalte::notizFeld(const TextbookNote& n) const {
    const QRectF k = notizKarte(n);
    if (k.isEmpty()) return {};
    // The body right of the buttons; the dot on its left, the delete cross at its right.
    return QRectF(k.left() + kPfeilKnopf + 4 + 18, k.top() + 4, k.width() - kPfeilKnopf - 4 - 18 - 22, k.height() - 8);
}

std::optional<QRectF> SeitenSpalte::kopfKnopf(int seite, const QString& art) const {
    const QRectF spalte = randSpalte(seite);
    if (spalte.isEmpty() || !istNah(seite)) return std::nullopt;
    QFont f = font();
    f.setBold(true);
    const double neuBreite = QFontMetricsF(f).horizontalAdvance(tbText(this, QStringLiteral("+ Notiz"), QStringLiteral("+ Note"))) + 16;
    const QRectF neu(spalte.right() - 4 - neuBreite, spalte.top() + 6, neuBreite, 24);
    const QRectF gross(neu.left() - 4 - 22, neu.top(), 22, 24);
    const QRectF klein(gross.left() - 2 - 22, neu.top(), 22, 24);
    if (art == QLatin1String("neu")) return neu;
    if (art == QLatin1String("groesser")) return gross;
    if (art == QLatin1String("kleiner")) return klein;
    return std::nullopt;
}

std::optional<QRectF> SeitenSpalte::notizKnopf(const QString& notizId, const QString& art) const {
    const Production* p = state_.currentProduction();
    if (!p) return std::nullopt;
    for (const TextbookNote& n : p->textbookNotes) {
        if (n.id != notizId || n.page < 0 || n.page >= oben_.size()) continue;
        const TextbookNote& m = zugNotiz_ && zugNotiz_->id == n.id ? *zugNotiz_ : n;
        const QRectF k = notizKarte(m);
        if (art == QLatin1String("pfeil")) return QRectF(k.left(), k.top(), kPfeilKnopf, kPfeilKnopf);
        if (art == QLatin1String("griff")) return QRectF(k.left(), k.top() + kPfeilKnopf + 2, kPfeilKnopf, 18);
        if (art == QLatin1String("koerper")) return QRectF(k.left() + kPfeilKnopf + 4, k.top(), k.width() - kPfeilKnopf - 4, k.height());
        if (art == QLatin1String("loeschen")) return QRectF(k.right() - 21, k.top() + 3, 18, 18);
        return std::nullopt;
    }
    return std::nullopt;
}

void SeitenSpalte::randMalen(QPainter& p, int i, const QRectF& r) {
    const Production* prod = state_.currentProduction();
    const QRectF spalte = randSpalte(i);
    if (!prod || spalte.isEmpty()) return;
    p.save();
    const QColor text = palette().color(QPalette::Text);
    const QColor grau = palette().color(QPalette::PlaceholderText);
    // Head: note symbol, title, the two "A"s and "+ Notiz".
    const QRectF neu = *kopfKnopf(i, QStringLiteral("neu"));
    const QRectF gross = *kopfKnopf(i, QStringLiteral("groesser"));
    const QRectF klein = *kopfKnopf(i, QStringLiteral("kleiner"));
    zeichneIcon(p, QRectF(spalte.left() + 4, spalte.top() + 6, 20, 24), ic::note, grau, 16);
    QFont kf = font();
    kf.setBold(true);
    kf.setPixelSize(12);
    p.setFont(kf);
    p.setPen(text);
    const QRectF titel(spalte.left() + 26, spalte.top() + 6, std::max(0.0, klein.left() - 4 - spalte.left() - 26), 24);
    p.drawText(titel, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetricsF(kf).elidedText(tbText(this, QStringLiteral("Notizen"), QStringLiteral("Notes")), Qt::ElideRight, titel.width()));
    for (const auto& [rect, px] : {std::pair{klein, 9}, std::pair{gross, 13}}) {
        QFont af = font();
        af.setPixelSize(px);
        af.setBold(true);
        p.setFont(af);
        p.setPen(QPen(grau, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        p.setPen(text);
        p.drawText(rect, Qt::AlignCenter, QStringLiteral("A"));
    }
    p.setFont(kf);
    p.setPen(QPen(QColor(0x18, 0x5F, 0xA5), 1));
    p.setBrush(QColor(0x18, 0x5F, 0xA5, 30));
    p.drawRoundedRect(neu.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.setPen(QColor(0x18, 0x5F, 0xA5));
    p.drawText(neu, Qt::AlignCenter, tbText(this, QStringLiteral("+ Notiz"), QStringLiteral("+ Note")));
    p.setPen(QPen(grau, 0.5));
    p.drawLine(QPointF(spalte.left() + 4, spalte.top() + kKopfHoehe), QPointF(spalte.right() - 4, spalte.top() + kKopfHoehe));

    // The notes in order, each in its colour; later ones lie over earlier ones.
    QFont nf = font();
    nf.setPixelSize(int(state_.tbNoteFontSize));
    qsizetype stelle = 0;
    for (const TextbookNote& gespeichert : prod->textbookNotes) {
        if (gespeichert.page != i) continue;
        const QColor C = notizFarbe(stelle++);
        const TextbookNote& n = zugNotiz_ && zugNotiz_->id == gespeichert.id ? *zugNotiz_ : gespeichert;
        if (n.hasArrow) {
            const double ay = r.top() + n.arrowY * r.height();
            const QPointF spitze(r.left() + n.arrowX * r.width(), ay);
            p.setPen(QPen(C.darker(130), 1.6));
            p.drawLine(spitze, QPointF(r.right(), ay));
            p.setBrush(C.darker(130));
            p.drawPolygon(QPolygonF{spitze, spitze + QPointF(8, -4), spitze + QPointF(8, 4)});
        }
        const QRectF pfeil = *notizKnopf(n.id, QStringLiteral("pfeil"));
        const QRectF griff = *notizKnopf(n.id, QStringLiteral("griff"));
        const QRectF koerper = *notizKnopf(n.id, QStringLiteral("koerper"));
        const QRectF loeschen = *notizKnopf(n.id, QStringLiteral("loeschen"));
        // Arrow button: an arrow to the page, in the note's colour while it has one.
        p.setPen(QPen(n.hasArrow ? C.darker(130) : grau, 1));
        p.setBrush(n.hasArrow ? QColor(C.red(), C.green(), C.blue(), 70) : QColor(Qt::transparent));
        p.drawRoundedRect(pfeil.adjusted(2, 2, -2, -2), 5, 5);
        const QPointF m = pfeil.center();
        p.setPen(QPen(n.hasArrow ? C.darker(150) : grau, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(m + QPointF(-7, 0), m + QPointF(7, 0));
        p.drawLine(m + QPointF(-7, 0), m + QPointF(-2, -5));
        p.drawLine(m + QPointF(-7, 0), m + QPointF(-2, 5));
        zeichneIcon(p, griff, ic::drag_indicator, grau, 16);
        // Body tinted with the colour, the dot on the first line, the text, the cross.
        p.setPen(QPen(C.darker(115), 1));
        p.setBrush(QColor(C.red(), C.green(), C.blue(), 90));
        p.drawRoundedRect(koerper, 6, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(C.darker(120));
        p.drawEllipse(QRectF(koerper.left() + 6, koerper.top() + 4 + 0.4 * state_.tbNoteFontSize, 8, 8));
        p.setPen(QPen(text, 1.4));
        const QPointF x = loeschen.center();
        p.drawLine(x + QPointF(-4, -4), x + QPointF(4, 4));
        p.drawLine(x + QPointF(4, -4), x + QPointF(-4, 4));
        if (notizEditor_ && editorNotiz_ == n.id) continue;
        p.setFont(nf);
        p.setPen(n.text.isEmpty() ? grau : text);
        p.drawText(notizFeld(n), Qt::TextWordWrap,
                   n.text.isEmpty() ? tbText(this, QStringLiteral("Notiz schreiben…"), QStringLiteral("Write note…")) : n.text);
    }
    p.restore();
}

bool SeitenSpalte::randGedrueckt(int i, QPointF pos) {
    const Production* p = state_.currentProduction();
    const QRectF spalte = randSpalte(i);
    if (!p || !istNah(i) || spalte.isEmpty() || !spalte.adjusted(0, 0, 0, kUnterKarte).contains(pos)) return false;
    const auto in = [&pos](const std::optional<QRectF>& r) { return r && r->contains(pos); };
    if (in(kopfKnopf(i, QStringLiteral("kleiner")))) {
        state_.setTbNoteFontSize(state_.tbNoteFontSize - 1);
        return true;
    }
    if (in(kopfKnopf(i, QStringLiteral("groesser")))) {
        state_.setTbNoteFontSize(state_.tbNoteFontSize + 1);
        return true;
    }
    if (in(kopfKnopf(i, QStringLiteral("neu")))) {
        int anzahl = 0;
        for (const TextbookNote& n : p->textbookNotes)
            if (n.page == i) ++anzahl;
        TextbookNote n;
        n.page = i;
        n.y = 0.3 + 0.1 * anzahl;
        AppStateTextbookOps::addTextbookNote(state_, n);
        // Empty, so it opens for typing at once.
        notizBearbeiten(n.id);
        return true;
    }
    // The notes from the top of the pile (the last drawn) down.
    for (qsizetype k = p->textbookNotes.size() - 1; k >= 0; --k) {
        const TextbookNote n = p->textbookNotes[k];
        if (n.page != i) continue;
        if (in(notizKnopf(n.id, QStringLiteral("pfeil")))) {
            TextbookNote neu = n;
            neu.hasArrow = !n.hasArrow;
            if (neu.hasArrow) {
                neu.arrowX = 0.85;
                neu.arrowY = n.y;
            }
            AppStateTextbookOps::addTextbookNote(state_, neu);
            return true;
        }
        if (in(notizKnopf(n.id, QStringLiteral("loeschen")))) {
            if (editorNotiz_ == n.id) notizFertig();
            const QString id = n.id;
            AppState& s = state_;
            const auto ziel = loeschenMitRueckweg(s, [&s, id] { AppStateTextbookOps::removeTextbookNote(s, id); });
            if (ziel) showUndoSnack(this, tbText(this, QStringLiteral("Notiz"), QStringLiteral("Note")), *ziel);
            return true;
        }
        if (in(notizKnopf(n.id, QStringLiteral("griff")))) {
            zug_ = Zug::Notiz;
            zugNotiz_ = zugNotizStart_ = n;
            return true;
        }
        if (in(notizKnopf(n.id, QStringLiteral("koerper")))) {
            notizBearbeiten(n.id);
            return true;
        }
    }
    return false;
}

std::optional<QString> SeitenSpalte::notizBei(QPointF pos) const {
    const Production* p = state_.currentProduction();
    if (!p) return std::nullopt;
    // The note on top of the pile (the last drawn) first.
    for (qsizetype k = p->textbookNotes.size() - 1; k >= 0; --k) {
        const TextbookNote& n = p->textbookNotes[k];
        if (n.page < 0 || n.page >= oben_.size() || !istNah(int(n.page))) continue;
        if (const auto r = notizKnopf(n.id, QStringLiteral("koerper")); r && r->contains(pos)) return n.id;
    }
    return std::nullopt;
}

void SeitenSpalte::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPointF pos = e->position();
    const auto zeile = zeileBei(pos.y());
    const QRectF r = zeile ? seitenRechteck(*zeile) : QRectF();
    if (!zeile || pos.x() < r.right() + 6) return QWidget::mouseDoubleClickEvent(e);
    if (const auto id = notizBei(pos)) return notizBearbeiten(*id);
    // A double click in the empty margin starts a note at that height.
    TextbookNote n;
    n.page = *zeile;
    n.y = std::clamp((pos.y() - r.top()) / r.height(), 0.0, 1.0);
    n.arrowY = n.y;
    AppStateTextbookOps::addTextbookNote(state_, n);
    notizBearbeiten(n.id);
}

void SeitenSpalte::notizBearbeiten(const QString& notizId) {
    const Production* p = state_.currentProduction();
    if (!p) return;
    const TextbookNote* note = nullptr;
    for (const TextbookNote& n : p->textbookNotes)
        if (n.id == notizId) note = &n;
    if (!note) return;
    if (notizEditor_ && editorNotiz_ == notizId) return notizEditor_->setFocus();
    notizFertig();
    editorNotiz_ = notizId;
    editorProduktion_ = p->id;
    auto* e = new QPlainTextEdit(this);
    e->setObjectName(QStringLiteral("tb-notiz-feld"));
    e->setFrameShape(QFrame::NoFrame);
    e->setPlaceholderText(tbText(this, QStringLiteral("Notiz schreiben…"), QStringLiteral("Write note…")));
    QFont f = font();
    f.setPixelSize(int(state_.tbNoteFontSize));
    e->setFont(f);
    e->setPlainText(note->text);
    e->setGeometry(notizFeld(*note).toAlignedRect());
    e->installEventFilter(this);
    // Stored 600 ms after the last key, and at once when editing ends.
    connect(e, &QPlainTextEdit::textChanged, this, [this] { notizUhr_->start(); });
    notizEditor_ = e;
    e->show();
    e->setFocus();
    e->moveCursor(QTextCursor::End);
    update();
}

void SeitenSpalte::notizMerken() {
    notizUhr_->stop();
    if (notizEditor_) notizSchreiben(editorProduktion_, editorNotiz_, notizEditor_->toPlainText());
}

void SeitenSpalte::notizFertig() {
    if (!notizEditor_) return;
    notizMerken();
    QPlainTextEdit* e = notizEditor_;
    notizEditor_ = nullptr;
    editorNotiz_.clear();
    e->removeEventFilter(this);
    e->hide();
    e->deleteLater();
    update();
}

bool SeitenSpalte::eventFilter(QObject* o, QEvent* e) {
    if (o == notizEditor_ && (e->type() == QEvent::FocusOut || (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape))) {
        // Leaving the field ends editing (after the event is handled).
        // Only the editor that lost the focus ends: a new one may stand in its place.
        QTimer::singleShot(0, this, [this, weg = QPointer<QObject>(o)] {
            if (weg && weg == notizEditor_) notizFertig();
        });
    }
    return QWidget::eventFilter(o, e);
}

SeitenSpalte::~SeitenSpalte() {
    // A pending save is not lost when the page column goes.
    if (notizEditor_ && notizUhr_->isActive()) notizMerken();
}

void SeitenSpalte::notizSchreiben(const QString& produktionId, const QString& notizId, const QString& text) {
    const Production* p = state_.currentProduction();
    if (!p || p->id != produktionId) return;
    for (const TextbookNote& n : p->textbookNotes)
        if (n.id == notizId) {
            if (n.text == text.trimmed()) return;
            TextbookNote neu = n;
            neu.text = text.trimmed();
            AppStateTextbookOps::addTextbookNote(state_, neu);
            return;
        }
}

// ---- Pointer ---------------------------------------------------------------------

void SeitenSpalte::druecken(QPointF pos, Qt::KeyboardModifiers mod, bool radiererSpitze) {
    const auto zeile = zeileBei(pos.y());
    if (!zeile) return;
    const int i = *zeile;
    zugSeite_ = i;
    zugStartPos_ = pos;
    zugStart_ = zugJetzt_ = spKlemmen(bruchAuf(i, pos));
    // The margin column's head and notes answer whatever tool is chosen.
    if (randGedrueckt(i, pos)) {
        update();
        return;
    }
    const QString w = screen_.werkzeug();
    if (radiererSpitze || (w == QLatin1String("stift") && screen_.radierer())) {
        zug_ = Zug::Radieren;
        radierenBis(i, zugStart_);
        return;
    }
    if (w == QLatin1String("stift")) {
        zug_ = Zug::Stift;
        screen_.entwurf().beginne(i, 0, zugStart_);
        return;
    }
    // A delete button of a strike or highlight under the mouse.
    if (const Production* p = state_.currentProduction()) {
        for (const QString& id : {hoverStrich_, hoverHighlight_}) {
            const auto knopf = id.isEmpty() ? std::nullopt : loeschKnopfVon(id);
            if (!knopf || !knopf->contains(pos)) continue;
            const bool strich = id == hoverStrich_;
            hoverStrich_.clear();
            hoverHighlight_.clear();
            if (strich) AppStateTextbookOps::removeTextbookStrike(state_, id);
            else AppStateTextbookOps::removeTextbookHighlight(state_, id);
            update();
            return;
        }
        // A strike's end handle or its line takes the drag: no new strike starts there.
        const QRectF r = seitenRechteck(i);
        // (The entrance and exit tools cover the page: their taps place.)
        const bool rollenWerkzeug = w == QLatin1String("auftritt") || w == QLatin1String("abgang");
        if (w != QLatin1String("stift") && !rollenWerkzeug && pointOnExistingStrike(p->textbookStrikes, i, r.size(), zugStart_)) {
            const QPointF px(zugStart_.x() * r.width(), zugStart_.y() * r.height());
            for (const TextbookStrike& st : p->textbookStrikes) {
                if (st.page != i) continue;
                const QPointF a(st.x1 * r.width(), st.y1 * r.height()), b(st.x2 * r.width(), st.y2 * r.height());
                if (QLineF(px, a).length() < 20) zug_ = Zug::StrichAnfang;
                else if (QLineF(px, b).length() < 20) zug_ = Zug::StrichEnde;
                else if (distToSegment(px, a, b) < 14) zug_ = Zug::StrichSchieben;
                else continue;
                zugStrich_ = st;
                return;
            }
        }
        if (w == QLatin1String("strike")) {
            zug_ = Zug::Strich;
            return;
        }
        // A press inside a highlight moves it (highlighter or no tool).
        if (w == QLatin1String("none") || screen_.textmarker()) {
            bool aufMarke = false;
            for (const Gruppe& g : gruppenDerSeite(i)) aufMarke = aufMarke || g.griff.contains(pos);
            if (!aufMarke && !feldBei(pos))
                for (const TextbookHighlight& h : p->textbookHighlights)
                    if (h.page == i && zugStart_.x() >= h.x && zugStart_.x() <= h.x + h.w && zugStart_.y() >= h.y && zugStart_.y() <= h.y + h.h) {
                        zug_ = Zug::MarkerSchieben;
                        zugHighlight_ = h;
                        return;
                    }
        }
    }
    if (w == QLatin1String("strike")) {
        zug_ = Zug::Strich;
        return;
    }
    if (screen_.textmarker()) {
        zug_ = Zug::Marker;
        pinsel_ = {zugStart_};
        return;
    }
    // The entrance and exit tools take every tap on the page themselves.
    if (w == QLatin1String("auftritt") || w == QLatin1String("abgang")) {
        if (seitenRechteck(i).contains(pos)) zug_ = Zug::Tippen;
        return;
    }
    if (hoverKnopfGedrueckt(pos)) return;
    // A margin note: its arrow tip or its card is dragged.
    if (const Production* p = state_.currentProduction(); p && istNah(i)) {
        for (const TextbookNote& n : p->textbookNotes) {
            if (n.page != i) continue;
            if (const auto spitze = pfeilSpitze(n.id); spitze && QLineF(*spitze, pos).length() <= 10) {
                zug_ = Zug::Pfeil;
                zugNotiz_ = zugNotizStart_ = n;
                return;
            }
        }
    }
    if (istNah(i))
        for (const Gruppe& g : gruppenDerSeite(i))
            if (g.griff.contains(pos) || g.schild.contains(pos) || (feldBei(pos) && feldBei(pos)->gemalt->g.marken.first().id == g.marken.first().id)) {
                zug_ = Zug::Marke;
                zugMarke_ = g.marken.first().id;
                zugGruppe_ = g.marken;
                // Shift: on the point handle only the point moves, on the label block
                // only the label (its offset from the point).
                nurPunkt_ = mod.testFlag(Qt::ShiftModifier) && g.griff.contains(pos);
                nurSchild_ = mod.testFlag(Qt::ShiftModifier) && !nurPunkt_;
                // On the handle the point follows the pointer; on a label the label does
                // (only its height counts).
                zugMitX_ = g.griff.contains(pos);
                // A long press on a single mark of the free layout asks to delete it.
                if (!screen_.aussen() && g.marken.size() == 1) langDruck_->start();
                zugVersatz_ = zugMitX_ ? 0.0 : g.marken.first().schildDy;
                laufVersatz_ = g.marken.first().schildDy;
                schildStart_ = std::clamp(g.marken.first().y + g.marken.first().schildDy, 0.0, 1.0);
                return;
            }
    // Only a tap on the page itself places something; the columns beside it do not.
    if (seitenRechteck(i).contains(pos)) zug_ = Zug::Tippen;
}

void SeitenSpalte::ziehen(QPointF pos) {
    if (zug_ == Zug::Keiner) return;
    const QPointF alt = zugJetzt_;
    zugJetzt_ = spKlemmen(bruchAuf(zugSeite_, pos));
    switch (zug_) {
    case Zug::Stift: screen_.entwurf().weiter(0, zugJetzt_); break;
    case Zug::Marker:
        pinsel_.append(zugJetzt_);
        update(seitenRechteck(zugSeite_).toAlignedRect().adjusted(-4, -4, 4, 4));
        break;
    case Zug::StrichAnfang:
    case Zug::StrichEnde:
        if (zugStrich_) {
            (zug_ == Zug::StrichAnfang ? zugStrich_->x1 : zugStrich_->x2) = zugJetzt_.x();
            (zug_ == Zug::StrichAnfang ? zugStrich_->y1 : zugStrich_->y2) = zugJetzt_.y();
            update();
        }
        break;
    case Zug::StrichSchieben:
        if (zugStrich_) {
            const QPointF d = zugJetzt_ - alt;
            zugStrich_->x1 = std::clamp(zugStrich_->x1 + d.x(), 0.0, 1.0);
            zugStrich_->x2 = std::clamp(zugStrich_->x2 + d.x(), 0.0, 1.0);
            zugStrich_->y1 = std::clamp(zugStrich_->y1 + d.y(), 0.0, 1.0);
            zugStrich_->y2 = std::clamp(zugStrich_->y2 + d.y(), 0.0, 1.0);
            update();
        }
        break;
    case Zug::MarkerSchieben:
        if (zugHighlight_) {
            const QPointF d = zugJetzt_ - alt;
            zugHighlight_->x = std::clamp(zugHighlight_->x + d.x(), 0.0, std::max(0.0, 1 - zugHighlight_->w));
            zugHighlight_->y = std::clamp(zugHighlight_->y + d.y(), 0.0, std::max(0.0, 1 - zugHighlight_->h));
            update();
        }
        break;
    case Zug::Notiz:
        if (zugNotiz_) {
            // By the pointer's move in points: the grip lies beside the page, where
            // the page fraction is clamped.
            const QRectF r = seitenRechteck(int(zugNotiz_->page));
            if (r.height() > 0) {
                zugNotiz_->y = std::clamp(zugNotizStart_->y + (pos.y() - zugStartPos_.y()) / r.height(), 0.0, 1.0);
                zugNotiz_->arrowY = zugNotiz_->y;
            }
            update();
        }
        break;
    case Zug::Pfeil:
        if (zugNotiz_) {
            zugNotiz_->hasArrow = true;
            zugNotiz_->arrowX = zugJetzt_.x();
            zugNotiz_->arrowY = zugJetzt_.y();
            zugNotiz_->y = zugNotiz_->arrowY;  // the note follows its arrow
            update();
        }
        break;
    case Zug::Radieren: radierenBis(zugSeite_, zugJetzt_); break;
    case Zug::Marke: {
        const QPointF d = zugJetzt_ - alt;
        if (nurSchild_) {
            _schildVersetzen(pos, d.y());
            gemaltCache_.clear();
            update();
            break;
        }
        if (nurPunkt_) {
            _punktVersetzen(pos);
        } else {
            _dragMarkerToGlobal(pos, zugMitX_, zugVersatz_);
        }
        gemaltCache_.clear();
        update();
        break;
    }
    default: update(seitenRechteck(zugSeite_).toAlignedRect().adjusted(-4, -4, 4, 4));
    }
}

void SeitenSpalte::loslassen(QPointF pos) {
    langDruck_->stop();
    ziehen(pos);
    const Zug zug = zug_;
    zug_ = Zug::Keiner;
    const int i = zugSeite_;
    const bool bewegt = (pos - zugStartPos_).manhattanLength() > 4;
    switch (zug) {
    case Zug::Stift: {
        const QList<QPointF> punkte = screen_.entwurf().ende();
        const QRectF r = seitenRechteck(i);
        if (punkte.isEmpty()) break;
        TextbookZeichnung z;
        z.page = i;
        z.farbe = screen_.stiftFarbe();
        z.staerke = screen_.stiftStaerke();
        z.punkte = alsPunkte(strichVereinfachen(punkte, r.width() > 0 ? r.height() / r.width() : 1));
        AppStateTextbookOps::addTextbookZeichnung(state_, z);
        break;
    }
    case Zug::Strich:
        if (bewegt) {
            TextbookStrike s;
            s.page = i;
            s.x1 = zugStart_.x();
            s.y1 = zugStart_.y();
            s.x2 = zugJetzt_.x();
            s.y2 = zugJetzt_.y();
            AppStateTextbookOps::addTextbookStrike(state_, s);
        }
        break;
    case Zug::Marker: {
        const QList<QPointF> punkte = pinsel_;
        pinsel_.clear();
        if (bewegt && punkte.size() >= 2) {
            for (const TextbookHighlight& h : pinselRechtecke(punkte, screen_.hlGroesse(), i, screen_.hlFarbe()))
                AppStateTextbookOps::addTextbookHighlight(state_, h);
        } else if (!bewegt && (screen_.werkzeug() == QLatin1String("auftritt") || screen_.werkzeug() == QLatin1String("abgang"))) {
            // With an entrance or exit tool a click still places; only a drag highlights.
            tippen(i, zugStart_, pos);
        }
        break;
    }
    case Zug::StrichAnfang:
    case Zug::StrichEnde:
    case Zug::StrichSchieben:
    case Zug::MarkerSchieben: {
        const std::optional<TextbookStrike> strich = zugStrich_;
        const std::optional<TextbookHighlight> highlight = zugHighlight_;
        zugStrich_.reset();
        zugHighlight_.reset();
        // Written into the stored object of that id, if it still exists.
        if (bewegt)
            if (Production* p = state_.currentProduction()) {
                bool geaendert = false;
                if (strich)
                    for (TextbookStrike& st : p->textbookStrikes)
                        if (st.id == strich->id) {
                            st = *strich;
                            geaendert = true;
                        }
                if (highlight)
                    for (TextbookHighlight& h : p->textbookHighlights)
                        if (h.id == highlight->id) {
                            h = *highlight;
                            geaendert = true;
                        }
                if (geaendert) state_.persistAndNotify();
            }
        update();
        break;
    }
    case Zug::Marke: {
        const QList<TextbookMarker> gruppe = zugGruppe_;
        const QString id = zugMarke_;
        zugMarke_.clear();
        zugGruppe_.clear();
        gemaltCache_.remove(i);
        if (bewegt) {
            for (const TextbookMarker& m : gruppe) AppStateTextbookOps::addTextbookMarker(state_, m);
        } else if (const Production* p = state_.currentProduction()) {
            for (const TextbookMarker& m : p->textbookMarkers)
                if (m.id == id) {
                    tippen(i, zugStart_, pos);
                    break;
                }
        }
        update();
        break;
    }
    case Zug::Notiz:
    case Zug::Pfeil: {
        const std::optional<TextbookNote> neu = zugNotiz_;
        zugNotiz_.reset();
        zugNotizStart_.reset();
        // Only into the note of that id, and only while it still exists.
        if (bewegt && neu)
            if (const Production* p = state_.currentProduction())
                for (const TextbookNote& n : p->textbookNotes)
                    if (n.id == neu->id) {
                        TextbookNote geschrieben = n;
                        geschrieben.y = neu->y;
                        geschrieben.hasArrow = neu->hasArrow;
                        geschrieben.arrowX = neu->arrowX;
                        geschrieben.arrowY = neu->arrowY;
                        if (!(geschrieben == n)) AppStateTextbookOps::addTextbookNote(state_, geschrieben);
                        break;
                    }
        update();
        break;
    }
    case Zug::Tippen:
        if (!bewegt) tippen(i, zugStart_, pos);
        break;
    default: break;
    }
    update(seitenRechteck(i).toAlignedRect().adjusted(-4, -4, 4, 4));
}

void SeitenSpalte::zugAbbrechen() {
    langDruck_->stop();
    // Nothing was written while dragging: forgetting the drag puts everything back.
    if (zug_ == Zug::Stift) screen_.entwurf().ende();
    zug_ = Zug::Keiner;
    zugMarke_.clear();
    zugGruppe_.clear();
    // A note dragged without a release stands where it stood.
    zugNotiz_.reset();
    zugNotizStart_.reset();
    zugStrich_.reset();
    zugHighlight_.reset();
    pinsel_.clear();
    gemaltCache_.clear();
    update();
}

void SeitenSpalte::radierenBis(int seite, QPointF bruch) {
    const Production* p = state_.currentProduction();
    if (!p) return;
    const QRectF r = seitenRechteck(seite);
    const double aspect = r.width() > 0 ? r.height() / r.width() : 1;
    QStringList weg;
    const QPointF von = zug_ == Zug::Radieren && zugJetzt_ != bruch ? zugJetzt_ : zugStart_;
    for (const TextbookZeichnung& z : p->textbookZeichnungen)
        if (z.page == seite && strichGetroffen(z, von, bruch, aspect, 0.01)) weg << z.id;
    if (!weg.isEmpty()) AppStateTextbookOps::removeTextbookZeichnungen(state_, weg);
}

void SeitenSpalte::tippen(int seite, QPointF bruch, QPointF pos) {
    const Production* p = state_.currentProduction();
    if (!p) return;
    const QString w = screen_.werkzeug();
    if (w == QLatin1String("auftritt")) return TextbookSections::placeRoleMarker(screen_, seite, bruch);
    if (w == QLatin1String("abgang")) return TextbookSections::abgangWaehlen(screen_, seite, bruch);
    if (!istNah(seite)) return;
    if (const auto f = feldBei(pos)) return TextbookSections::badgeTippen(screen_, f->feld->marken);
    for (const Gemalt& gm : gemalt(seite))
        if (gm.g.griff.contains(pos) || gm.g.schild.contains(pos)) {
            if (!gm.felder.isEmpty()) TextbookSections::badgeTippen(screen_, gm.felder.first().marken);
            else TextbookSections::onMarkerTap(screen_, gm.g.marken.first());
            return;
        }
    if (w == QLatin1String("none") && !screen_.textmarker()) platzierDialog(seite, bruch);
}

void SeitenSpalte::platzierDialog(int seite, QPointF bruch) {
    if (!state_.currentProduction()) return;
    auto* d = new MarkerPlacementDialog(state_, seite, bruch.x(), bruch.y(),
                                        [this](const TextbookMarker& m) { AppStateTextbookOps::addTextbookMarker(state_, m); }, &screen_);
    d->open();
}

// ---- Label hover ---------------------------------------------------------------------

std::optional<SeitenSpalte::FeldOrt> SeitenSpalte::feldBei(QPointF pos) const {
    const auto zeile = zeileBei(pos.y());
    if (!zeile) return std::nullopt;
    for (int i : {*zeile, *zeile - 1, *zeile + 1}) {
        if (i < 0 || i >= oben_.size() || !istNah(i)) continue;
        const QList<Gemalt>& liste = gemalt(i);
        // Later groups lie on top.
        for (qsizetype k = liste.size() - 1; k >= 0; --k)
            for (const Gemalt::Feld& f : liste[k].felder)
                if (f.rect.contains(pos)) return FeldOrt{&liste[k], &f, i};
    }
    return std::nullopt;
}

std::optional<SeitenSpalte::FeldOrt> SeitenSpalte::feldMitId(const QString& markeId) const {
    for (int i = 0; i < oben_.size(); ++i) {
        if (!istNah(i)) continue;
        const QList<Gemalt>& liste = gemalt(i);
        for (const Gemalt& gm : liste)
            for (const Gemalt::Feld& f : gm.felder)
                if (!f.marken.isEmpty() && f.marken.first().id == markeId) return FeldOrt{&gm, &f, i};
    }
    return std::nullopt;
}

std::optional<QRectF> SeitenSpalte::feldVon(const QString& markeId) const {
    if (const auto f = feldMitId(markeId)) return f->feld->rect;
    return std::nullopt;
}

void SeitenSpalte::hoverSetzen(const std::optional<QString>& id) {
    hoverUhr_->stop();
    if (hover_ == id) return;
    const std::optional<QString> alt = hover_;
    hover_ = id;
    if (alt) emit schildHover(*alt, false);
    if (id) emit schildHover(*id, true);
    update();
}

void SeitenSpalte::hoverPruefen(QPointF pos) {
    if (zug_ != Zug::Keiner) return;
    strichHoverPruefen(pos);
    // The point handle under the pointer draws its dot larger.
    QString griff;
    if (const auto zeile = zeileBei(pos.y()); zeile && istNah(*zeile))
        for (const Gruppe& g : gruppenDerSeite(*zeile))
            if (g.griff.contains(pos)) griff = g.marken.first().id;
    if (griff != hoverGriff_) {
        hoverGriff_ = griff;
        setCursor(griff.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
        update();
    }
    std::optional<QString> hier;
    if (const auto f = feldBei(pos); f && !f->feld->marken.isEmpty()) hier = f->feld->marken.first().id;
    // The buttons and the panel of the hovered label belong to it.
    if (!hier && hover_) {
        bool drauf = hoverPanel().contains(pos);
        for (const QRectF& r : hoverKnoepfe()) drauf = drauf || r.contains(pos);
        if (drauf) hier = hover_;
    }
    if (hier) {
        hoverSetzen(hier);
    } else if (hover_ && !hoverUhr_->isActive()) {
        hoverUhr_->start();
    }
}

void SeitenSpalte::leaveEvent(QEvent* e) {
    if (hover_ && !hoverUhr_->isActive()) hoverUhr_->start();
    QWidget::leaveEvent(e);
}

namespace {

QString spZahl(const std::optional<double>& v) {
    return v ? QString::number(*v, 'f', 1) + QStringLiteral("s") : QStringLiteral("-");
}

}  // namespace

QHash<QString, QRectF> SeitenSpalte::hoverKnoepfe() const {
    QHash<QString, QRectF> aus;
    if (!hover_) return aus;
    const auto f = feldMitId(*hover_);
    if (!f) return aus;
    const double s = spMassstab(state_);
    const QRectF r = f->feld->rect;
    const TextbookMarker& m = f->feld->marken.first();
    const bool links = screen_.aussen();
    // Delete: a circle 18·s, 6·s above the label and 6·s beside its outer edge.
    const double d = 18 * s;
    aus.insert(QStringLiteral("loeschen"), links ? QRectF(r.right() + 6 * s - d, r.top() - 6 * s, d, d)
                                                 : QRectF(r.left() - 6 * s, r.top() - 6 * s, d, d));
    QStringList knoepfe;
    if (m.type != QLatin1String("scene")) knoepfe << QStringLiteral("link");
    const Production* p = state_.currentProduction();
    if (m.type == QLatin1String("cue") && p) {
        bool alle = true;
        for (const TextbookMarker& k : f->feld->marken) {
            bool da = false;
            for (const TextbookMarker& x : p->textbookMarkers)
                if (x.type == QLatin1String("warning") && x.cueId == k.cueId) da = true;
            alle = alle && da;
        }
        if (!alle) knoepfe << QStringLiteral("achtung");
    }
    if (m.type == QLatin1String("auftritt") && p) {
        bool da = false;
        for (const TextbookMarker& x : p->textbookMarkers)
            if (x.type == QLatin1String("standby") && x.roleId == m.roleId && x.page == m.page) da = true;
        if (!da) knoepfe << QStringLiteral("standby");
    }
    // The row beside the label: to its left in the cue column (reversed), to its right
    // on the page; never outside the widget.
    double x = links ? r.left() : r.right();
    for (const QString& k : knoepfe) {
        const double b = k == QLatin1String("link") ? 23 * s : 70 * s;
        QRectF kr(links ? x - 6 * s - b : x + 6 * s, r.center().y() - 12 * s, b, 24 * s);
        if (kr.left() < 0) kr.moveLeft(r.left() + 4 * s + (kr.left() - r.left() + r.width()));
        x = links ? kr.left() : kr.right();
        aus.insert(k, kr);
    }
    return aus;
}

QStringList SeitenSpalte::hoverPanelZeilen() const {
    QStringList aus;
    if (!hover_) return aus;
    const auto f = feldMitId(*hover_);
    const Production* p = state_.currentProduction();
    if (!f || !p) return aus;
    const QList<TextbookMarker>& K = f->feld->marken;
    const TextbookMarker& m = K.first();
    struct Info {
        const Cue* cue;
        QString szene;
    };
    const auto info = [p](const QString& cueId) -> std::optional<Info> {
        for (const Scene& sc : p->scenes)
            for (const Cue& c : sc.cues)
                if (c.id == cueId) return Info{&c, sc.title};
        return std::nullopt;
    };
    const auto zeile = [this](const Cue& c) -> QString {
        const QString g = c.gewerk;
        if (g == QLatin1String("audio") || g == QLatin1String("video")) {
            int64_t ms = c.lengthMs;
            if (ms < 1)
                if (const TimelineEntry* e = const_cast<AppState&>(state_).anchoredEntryForCue(c.id)) ms = e->durationMs;
            QString t = tbText(this, QStringLiteral("Länge: "), QStringLiteral("Length: ")) +
                        (ms >= 1 ? formatLength(ms) : QStringLiteral("–"));
            if (const_cast<AppState&>(state_).anchoredEntryForCue(c.id))
                t += QStringLiteral("  ⚓ ") + tbText(this, QStringLiteral("verankert"), QStringLiteral("anchored"));
            return t;
        }
        if (g == QLatin1String("technik")) {
            QStringList t;
            if (!c.props.value(QStringLiteral("dauer")).isEmpty()) t << QStringLiteral("Dauer: ") + c.props.value(QStringLiteral("dauer")) + QStringLiteral("s");
            if (!c.props.value(QStringLiteral("speed")).isEmpty()) t << QStringLiteral("Geschw.: ") + c.props.value(QStringLiteral("speed")) + QStringLiteral("%");
            if (!c.props.value(QStringLiteral("ziel")).isEmpty()) t << QStringLiteral("Ziel: ") + c.props.value(QStringLiteral("ziel"));
            return t.isEmpty() ? tbText(this, QStringLiteral("Bewegung: keine Angabe"), QStringLiteral("Movement: not set")) : t.join(QStringLiteral("  "));
        }
        if (g == QLatin1String("requisiten")) {
            QStringList t;
            if (!c.props.value(QStringLiteral("bereitstellung")).isEmpty()) t << QStringLiteral("Bereit: ") + c.props.value(QStringLiteral("bereitstellung"));
            if (!c.props.value(QStringLiteral("abgang")).isEmpty()) t << QStringLiteral("Abgang: ") + c.props.value(QStringLiteral("abgang"));
            return t.isEmpty() ? tbText(this, QStringLiteral("Requisite: keine Angabe"), QStringLiteral("Props: not set")) : t.join(QStringLiteral("  "));
        }
        if (g == QLatin1String("sonstige")) return QString();
        return QStringLiteral("In: ") + spZahl(c.fadeIn) + QStringLiteral("  Out: ") + spZahl(c.fadeOut) + QStringLiteral("  Delay: ") + spZahl(c.fadeDelay);
    };
    const bool cue = m.type == QLatin1String("cue");
    if (cue && K.size() > 1) {
        QStringList szenen;
        QList<Info> infos;
        for (const TextbookMarker& k : K)
            if (const auto in = info(k.cueId)) {
                infos.append(*in);
                if (!in->szene.isEmpty() && !szenen.contains(in->szene)) szenen << in->szene;
            }
        if (infos.size() > 1) {
            if (!szenen.isEmpty()) aus << tbText(this, QStringLiteral("Szene: "), QStringLiteral("Scene: ")) + szenen.join(QStringLiteral(", "));
            for (const Info& in : infos) {
                aus << (in.cue->displayNum() + QStringLiteral("  ") + in.cue->title).trimmed();
                if (const QString z = zeile(*in.cue); !z.isEmpty()) aus << z;
            }
            return aus;
        }
    }
    const auto in = cue ? info(m.cueId) : std::nullopt;
    if (!in) {
        if (m.type == QLatin1String("scene"))
            for (const Scene& sc : p->scenes)
                if (sc.id == m.sceneId) aus << sc.title;
        return aus;
    }
    if (!in->cue->title.isEmpty()) aus << in->cue->title;
    aus << tbText(this, QStringLiteral("Szene: "), QStringLiteral("Scene: ")) + in->szene;
    if (const QString z = zeile(*in->cue); !z.isEmpty()) aus << z;
    if (!in->cue->notes.isEmpty()) aus << in->cue->notes.section(QLatin1Char('\n'), 0, 1);
    return aus;
}

QRectF SeitenSpalte::hoverPanel() const {
    if (!hover_) return {};
    const auto f = feldMitId(*hover_);
    const QStringList zeilen = hoverPanelZeilen();
    if (!f || zeilen.isEmpty()) return {};
    const double s = spMassstab(state_);
    const QRectF r = f->feld->rect;
    const double h = 12 + zeilen.size() * 16;
    const double oben = r.top() + 34 * s;
    return screen_.aussen() ? QRectF(std::max(0.0, r.right() - 168), oben, 168, h) : QRectF(r.left(), oben, 168, h);
}

void SeitenSpalte::hoverMalen(QPainter& p) {
    for (const QString& id : {hoverStrich_, hoverHighlight_}) {
        if (id.isEmpty()) continue;
        const auto r = loeschKnopfVon(id);
        if (!r) continue;
        p.save();
        p.setPen(QPen(Qt::white, id == hoverStrich_ ? 2 : 1));
        p.setBrush(QColor(0xC6, 0x28, 0x28));
        p.drawEllipse(*r);
        const double k = r->width() * 0.2;
        p.drawLine(r->center() + QPointF(-k, -k), r->center() + QPointF(k, k));
        p.drawLine(r->center() + QPointF(k, -k), r->center() + QPointF(-k, k));
        p.restore();
    }
    if (!hover_) return;
    const auto f = feldMitId(*hover_);
    if (!f) return;
    const double s = spMassstab(state_);
    const QColor farbe = f->feld->farbe;
    const QHash<QString, QRectF> knoepfe = hoverKnoepfe();
    p.save();
    QFont font = p.font();
    font.setPixelSize(std::max(8, int(10 * s)));
    font.setBold(true);
    p.setFont(font);
    for (auto it = knoepfe.begin(); it != knoepfe.end(); ++it) {
        const QRectF r = it.value();
        if (it.key() == QLatin1String("loeschen")) {
            p.setPen(QPen(QColor(255, 255, 255, 153), 1));
            p.setBrush(QColor(0, 0, 0, 178));
            p.drawEllipse(r);
            p.setPen(QPen(Qt::white, 1.5));
            p.drawLine(r.center() + QPointF(-3 * s, -3 * s), r.center() + QPointF(3 * s, 3 * s));
            p.drawLine(r.center() + QPointF(3 * s, -3 * s), r.center() + QPointF(-3 * s, 3 * s));
            continue;
        }
        const bool verknuepft = it.key() == QLatin1String("link") && f->gemalt->g.marken.size() > 1;
        const QColor fuellung = it.key() == QLatin1String("standby") ? QColor(0xFF, 0xC1, 0x07)
                                : verknuepft                         ? QColor(0x54, 0x6E, 0x7A)
                                                                     : farbe;
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(fuellung);
        p.drawRoundedRect(r, 8 * s, 8 * s);
        p.setPen(Qt::white);
        const QString text = it.key() == QLatin1String("link")      ? (verknuepft ? QStringLiteral("⛓̸") : QStringLiteral("⛓"))
                             : it.key() == QLatin1String("achtung") ? tbText(this, QStringLiteral("Achtung"), QStringLiteral("Heads-up"))
                                                                    : QStringLiteral("Stand-by");
        p.drawText(r, Qt::AlignCenter, text);
    }
    const QRectF panel = hoverPanel();
    if (!panel.isEmpty()) {
        p.setPen(QPen(QColor(0, 0, 0, 40), 1));
        p.setBrush(palette().color(QPalette::Base));
        p.drawRoundedRect(panel, 7, 7);
        QFont pf = p.font();
        pf.setPixelSize(10);
        p.setPen(palette().color(QPalette::Text));
        const QStringList zeilen = hoverPanelZeilen();
        for (qsizetype k = 0; k < zeilen.size(); ++k) {
            pf.setBold(k == 0);
            p.setFont(pf);
            const QRectF z(panel.left() + 8, panel.top() + 6 + k * 16, panel.width() - 16, 16);
            p.drawText(z, Qt::AlignVCenter | Qt::AlignLeft, QFontMetrics(pf).elidedText(zeilen[k], Qt::ElideRight, int(z.width())));
        }
    }
    p.restore();
}

bool SeitenSpalte::hoverKnopfGedrueckt(QPointF pos) {
    if (!hover_) return false;
    const auto f = feldMitId(*hover_);
    if (!f) return false;
    const QList<TextbookMarker> K = f->feld->marken;
    const QString label = f->feld->text;
    const QHash<QString, QRectF> knoepfe = hoverKnoepfe();
    for (auto it = knoepfe.begin(); it != knoepfe.end(); ++it) {
        if (!it.value().contains(pos)) continue;
        const QString art = it.key();
        hoverSetzen(std::nullopt);
        // The actions may open dialogs: they run after the press is done.
        QTimer::singleShot(0, &screen_, [this, art, K, label] {
            if (art == QLatin1String("loeschen")) TextbookSections::badgeLoeschen(screen_, K, label);
            else if (art == QLatin1String("link")) TextbookSections::badgeVerknuepfen(screen_, K);
            else TextbookSections::addHeadsUpForGroup(screen_, K.first());
        });
        return true;
    }
    return false;
}

// ---- Margin note handles ----------------------------------------------------------------

std::optional<QRectF> SeitenSpalte::notizGriff(const QString& notizId) const {
    const Production* p = state_.currentProduction();
    if (!p) return std::nullopt;
    Q_UNUSED(p);
    return notizKnopf(notizId, QStringLiteral("griff"));
}

std::optional<QPointF> SeitenSpalte::pfeilSpitze(const QString& notizId) const {
    const Production* p = state_.currentProduction();
    if (!p) return std::nullopt;
    for (const TextbookNote& n : p->textbookNotes)
        if (n.id == notizId && n.hasArrow && n.page >= 0 && n.page < oben_.size()) return punktAuf(int(n.page), QPointF(n.arrowX, n.arrowY));
    return std::nullopt;
}

QString SeitenSpalte::tooltipBei(QPointF pos) const {
    const auto in = [&pos](const std::optional<QRectF>& r) { return r && r->contains(pos); };
    // The buttons of the hovered label lie over everything else.
    if (hover_) {
        const QHash<QString, QRectF> knoepfe = hoverKnoepfe();
        for (auto it = knoepfe.begin(); it != knoepfe.end(); ++it) {
            if (!it.value().contains(pos)) continue;
            if (it.key() == QLatin1String("link")) {
                const auto f = feldMitId(*hover_);
                const bool verknuepft = f && f->gemalt->g.marken.size() > 1;
                return verknuepft ? tbText(this, QStringLiteral("Verknüpfung lösen"), QStringLiteral("Unlink"))
                                  : tbText(this, QStringLiteral("Mit Cue verknüpfen: danach ein anderes Schild anklicken"),
                                           QStringLiteral("Link with cue: then click another label"));
            }
            if (it.key() == QLatin1String("achtung")) return tbText(this, QStringLiteral("Achtung-Hinweis hinzufügen"), QStringLiteral("Add heads-up"));
            if (it.key() == QLatin1String("standby")) return tbText(this, QStringLiteral("Stand-by hinzufügen"), QStringLiteral("Add standby"));
        }
    }
    if (!hoverStrich_.isEmpty() && in(loeschKnopfVon(hoverStrich_))) return tbText(this, QStringLiteral("Strich löschen"), QStringLiteral("Delete strike"));
    const auto zeile = zeileBei(pos.y());
    const Production* p = state_.currentProduction();
    if (!zeile || !p || !istNah(*zeile)) return {};
    if (in(kopfKnopf(*zeile, QStringLiteral("kleiner")))) return tbText(this, QStringLiteral("Schrift der Notizen kleiner"), QStringLiteral("Smaller note text"));
    if (in(kopfKnopf(*zeile, QStringLiteral("groesser")))) return tbText(this, QStringLiteral("Schrift der Notizen größer"), QStringLiteral("Larger note text"));
    if (in(kopfKnopf(*zeile, QStringLiteral("neu")))) return tbText(this, QStringLiteral("Neue Notiz erstellen"), QStringLiteral("Create new note"));
    for (qsizetype k = p->textbookNotes.size() - 1; k >= 0; --k) {
        const TextbookNote& n = p->textbookNotes[k];
        if (n.page != *zeile) continue;
        if (in(notizKnopf(n.id, QStringLiteral("pfeil"))))
            return n.hasArrow ? tbText(this, QStringLiteral("Pfeil entfernen"), QStringLiteral("Remove arrow"))
                              : tbText(this, QStringLiteral("Pfeil zur PDF ziehen"), QStringLiteral("Drag arrow to the PDF"));
        if (in(notizKnopf(n.id, QStringLiteral("loeschen")))) return tbText(this, QStringLiteral("Notiz löschen"), QStringLiteral("Delete note"));
        if (in(notizKnopf(n.id, QStringLiteral("koerper")))) return {};
    }
    return {};
}

void SeitenSpalte::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    druecken(e->position(), e->modifiers(), false);
}
void SeitenSpalte::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() & Qt::LeftButton) ziehen(e->position());
    else hoverPruefen(e->position());
}
void SeitenSpalte::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && zug_ != Zug::Keiner) loslassen(e->position());
}

void SeitenSpalte::tabletEvent(QTabletEvent* e) {
    const bool spitze = e->pointerType() == QPointingDevice::PointerType::Eraser;
    switch (e->type()) {
    case QEvent::TabletPress: druecken(e->position(), e->modifiers(), spitze); break;
    case QEvent::TabletMove: ziehen(e->position()); break;
    case QEvent::TabletRelease:
        if (zug_ != Zug::Keiner) loslassen(e->position());
        break;
    default: break;
    }
    e->accept();
}

bool SeitenSpalte::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* t = static_cast<QTouchEvent*>(e);
        if (t->points().isEmpty()) return true;
        const QPointF pos = t->points().first().position();
        if (e->type() == QEvent::TouchBegin) druecken(pos, t->modifiers(), false);
        else if (e->type() == QEvent::TouchUpdate) ziehen(pos);
        else if (zug_ != Zug::Keiner) loslassen(pos);
        e->accept();
        return true;
    }
    case QEvent::ToolTip: {
        auto* h = static_cast<QHelpEvent*>(e);
        const QString text = tooltipBei(h->pos());
        if (text.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(h->globalPos(), text, this);
        return true;
    }
    case QEvent::TouchCancel:
    case QEvent::UngrabMouse:
        zugAbbrechen();
        return true;
    default: return QWidget::event(e);
    }
}

void SeitenSpalte::dragEnterEvent(QDragEnterEvent* e) {
    if (!ziehDatenLesen(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void SeitenSpalte::dragMoveEvent(QDragMoveEvent* e) {
    const auto z = zeileBei(e->position().y());
    if (ablageSeite_ != z) {
        ablageSeite_ = z;
        update();
    }
    e->acceptProposedAction();
}

void SeitenSpalte::dragLeaveEvent(QDragLeaveEvent*) {
    ablageSeite_.reset();
    update();
}

void SeitenSpalte::dropEvent(QDropEvent* e) {
    ablageSeite_.reset();
    update();
    const QMap<QString, QString> d = ziehDatenLesen(e->mimeData());
    const auto z = zeileBei(e->position().y());
    Production* p = state_.currentProduction();
    if (d.isEmpty() || !z || !p) return;
    const QPointF b = spKlemmen(bruchAuf(*z, e->position()));
    const QString typ = d.value(QStringLiteral("type"));
    e->acceptProposedAction();
    const int seite = *z;
    // Moving an existing mark asks first; the mark found now is the one moved.
    const auto fragen = [this, seite, b](const TextbookMarker& gefunden, const QString& titel, const QString& wer) {
        auto* d = new QDialog(&screen_);
        d->setObjectName(QStringLiteral("tb-verschieben"));
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->setModal(true);
        d->setWindowTitle(titel);
        auto* l = new QVBoxLayout(d);
        auto* kopf = new QLabel(titel, d);
        kopf->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 600;"));
        l->addWidget(kopf);
        auto* text = new QLabel(tbText(this, wer + QStringLiteral(" hat bereits einen Marker auf Seite ") + QString::number(gefunden.page + 1) +
                                                 QStringLiteral(".\nAn die neue Stelle (Seite ") + QString::number(seite + 1) + QStringLiteral(") verschieben?"),
                                        wer + QStringLiteral(" already has a marker on page ") + QString::number(gefunden.page + 1) +
                                            QStringLiteral(".\nMove it to the new place (page ") + QString::number(seite + 1) + QStringLiteral(")?")),
                                d);
        text->setObjectName(QStringLiteral("tb-verschieben-text"));
        l->addWidget(text);
        auto* knoepfe = new QDialogButtonBox(d);
        knoepfe->addButton(tbText(this, QStringLiteral("Abbrechen"), QStringLiteral("Cancel")), QDialogButtonBox::RejectRole)
            ->setObjectName(QStringLiteral("tb-verschieben-abbrechen"));
        knoepfe->addButton(tbText(this, QStringLiteral("Verschieben"), QStringLiteral("Move")), QDialogButtonBox::AcceptRole)
            ->setObjectName(QStringLiteral("tb-verschieben-ja"));
        l->addWidget(knoepfe);
        connect(knoepfe, &QDialogButtonBox::rejected, d, &QDialog::reject);
        QPointer<SeitenSpalte> self(this);
        connect(knoepfe, &QDialogButtonBox::accepted, d, [d, self, gefunden, seite, b] {
            d->accept();
            if (!self) return;
            TextbookMarker neu = gefunden;
            neu.page = seite;
            neu.x = b.x();
            neu.y = b.y();
            AppStateTextbookOps::addTextbookMarker(self->state_, neu);
        });
        d->open();
    };
    if (typ == QLatin1String("scene")) {
        const QString sceneId = d.value(QStringLiteral("sceneId"));
        for (const TextbookMarker& m : p->textbookMarkers)
            if (m.type == QLatin1String("scene") && m.sceneId == sceneId) {
                const QString t = d.value(QStringLiteral("title"));
                return fragen(m, tbText(this, QStringLiteral("Szenen-Marker verschieben?"), QStringLiteral("Move scene marker?")),
                              tbText(this, QStringLiteral("„") + t + QStringLiteral("“"), QStringLiteral("“") + t + QStringLiteral("”")));
            }
        TextbookMarker m;
        m.type = QStringLiteral("scene");
        m.page = seite;
        m.x = b.x();
        m.y = b.y();
        m.sceneId = sceneId;
        m.label = d.value(QStringLiteral("title"));
        AppStateTextbookOps::addTextbookMarker(state_, m);
        return;
    }
    const QString cueId = d.value(QStringLiteral("cueId"));
    QString nummer = d.value(QStringLiteral("cueNum"));
    if (const auto ort = state_.findCue(cueId); ort && ort->cue) nummer = ort->cue->displayNum();
    for (const TextbookMarker& m : p->textbookMarkers) {
        if (m.cueId != cueId || cueId.isEmpty()) continue;
        if (m.page < 0) {
            // A mark kept in the list only goes onto the page without a question.
            TextbookMarker neu = m;
            neu.page = seite;
            neu.x = b.x();
            neu.y = b.y();
            AppStateTextbookOps::addTextbookMarker(state_, neu);
            return;
        }
        return fragen(m, tbText(this, QStringLiteral("Marker verschieben?"), QStringLiteral("Move marker?")), nummer);
    }
    if (state_.isCueInAudioMark(cueId) && !state_.isCueAnchored(cueId)) {
        if (HinweisHost* host = HinweisHost::von(this))
            host->zeigen(Hinweis{nummer + tbText(this, QStringLiteral(" liegt schon im Audio Mark, nur verankerte Cues dürfen zusätzlich ins Regiebuch."),
                                                 QStringLiteral(" is already in Audio Mark, only anchored cues may also go into the prompt book.")),
                                 3000, QStringLiteral("tb-cue-im-audio-mark")});
        return;
    }
    TextbookMarker m;
    m.type = QStringLiteral("cue");
    m.page = seite;
    m.x = b.x();
    m.y = b.y();
    m.sceneId = d.value(QStringLiteral("sceneId"));
    m.cueId = cueId;
    m.label = nummer;
    AppStateTextbookOps::addTextbookMarker(state_, m);
}

}  // namespace kulisso

namespace kulisso {

QRectF SeitenSpalte::strichLoeschKnopf(const TextbookStrike& s) const {
    const QRectF r = seitenRechteck(int(s.page));
    const double mx = (s.x1 + s.x2) / 2 * r.width(), my = (s.y1 + s.y2) / 2 * r.height();
    return {r.left() + std::clamp(mx - 11, 0.0, r.width()), r.top() + std::clamp(my - 11, 0.0, r.height()), 22, 22};
}

QRectF SeitenSpalte::highlightLoeschKnopf(const TextbookHighlight& h) const {
    const QRectF r = seitenRechteck(int(h.page));
    return {r.left() + (h.x + h.w) * r.width() - 16, r.top() + h.y * r.height(), 16, 16};
}

std::optional<QRectF> SeitenSpalte::loeschKnopfVon(const QString& id) const {
    const Production* p = state_.currentProduction();
    if (!p || id.isEmpty()) return std::nullopt;
    for (const TextbookStrike& s : p->textbookStrikes)
        if (s.id == id && s.page >= 0 && s.page < oben_.size()) return strichLoeschKnopf(s);
    for (const TextbookHighlight& h : p->textbookHighlights)
        if (h.id == id && h.page >= 0 && h.page < oben_.size()) return highlightLoeschKnopf(h);
    return std::nullopt;
}

bool SeitenSpalte::strichHoverPruefen(QPointF pos) {
    const Production* p = state_.currentProduction();
    QString strich, highlight;
    const auto zeile = zeileBei(pos.y());
    // Nothing of them reacts while the pen draws.
    if (p && zeile && istNah(*zeile) && screen_.werkzeug() != QLatin1String("stift")) {
        const QRectF r = seitenRechteck(*zeile);
        const QPointF b = bruchAuf(*zeile, pos);
        // The delete button of the one shown keeps it shown.
        if (const auto k = loeschKnopfVon(hoverStrich_); k && k->contains(pos)) strich = hoverStrich_;
        if (const auto k = loeschKnopfVon(hoverHighlight_); k && k->contains(pos)) highlight = hoverHighlight_;
        for (const TextbookStrike& s : p->textbookStrikes) {
            if (!strich.isEmpty() || s.page != *zeile) continue;
            if (distToSegment(QPointF(b.x() * r.width(), b.y() * r.height()), QPointF(s.x1 * r.width(), s.y1 * r.height()),
                              QPointF(s.x2 * r.width(), s.y2 * r.height())) < 11)
                strich = s.id;
        }
        for (const TextbookHighlight& h : p->textbookHighlights)
            if (highlight.isEmpty() && h.page == *zeile && b.x() >= h.x && b.x() <= h.x + h.w && b.y() >= h.y && b.y() <= h.y + h.h) highlight = h.id;
    }
    if (strich == hoverStrich_ && highlight == hoverHighlight_) return false;
    hoverStrich_ = strich;
    hoverHighlight_ = highlight;
    update();
    return true;
}

}  // namespace kulisso

namespace kulisso {

void SeitenSpalte::_dragMarkerToGlobal(QPointF pos, bool mitX, double versatz) {
    for (int i = 0; i < oben_.size(); ++i) {
        const QRectF r = seitenRechteck(i);
        if (r.width() <= 0 || r.height() <= 0) continue;
        const bool drin = mitX ? (pos.x() >= r.left() && pos.x() < r.right() && pos.y() >= r.top() && pos.y() < r.bottom())
                               : (pos.y() >= r.top() && pos.y() <= r.bottom());
        if (!drin) continue;
        const double x = std::clamp((pos.x() - r.left()) / r.width(), 0.0, 1.0);
        const double y = std::clamp((pos.y() - r.top()) / r.height() - versatz, 0.0, 1.0);
        // The whole group goes to the page under the pointer.
        for (TextbookMarker& m : zugGruppe_) {
            m.page = i;
            m.y = y;
            if (mitX) m.x = x;
        }
        break;
    }
    _randScrollen(pos);
}

void SeitenSpalte::_punktVersetzen(QPointF pos) {
    if (zugGruppe_.isEmpty()) return;
    const int seite = int(zugGruppe_.first().page);
    const QRectF r = seitenRechteck(seite);
    if (r.width() <= 0 || r.height() <= 0) return;
    const double x = std::clamp((pos.x() - r.left()) / r.width(), 0.0, 1.0);
    const double y = std::clamp((pos.y() - r.top()) / r.height(), 0.0, 1.0);
    // The label keeps the height it had; close to the point it snaps onto it.
    double d = schildStart_ - y;
    if (std::abs(d * r.height()) < 8) d = 0;
    for (TextbookMarker& m : zugGruppe_) {
        m.x = x;
        m.y = y;
        m.schildDy = d;
    }
    _randScrollen(pos);
}

void SeitenSpalte::_schildVersetzen(QPointF pos, double dy) {
    if (zugGruppe_.isEmpty()) return;
    const TextbookMarker& F = zugGruppe_.first();
    const QRectF r = seitenRechteck(int(F.page));
    if (r.height() <= 0) return;
    // The running offset keeps counting, so a label snapped onto its point can be pulled away again.
    laufVersatz_ = std::clamp(F.y + laufVersatz_ + dy, 0.0, 1.0) - F.y;
    const double d = std::abs(laufVersatz_ * r.height()) < 8 ? 0.0 : laufVersatz_;
    for (TextbookMarker& m : zugGruppe_) m.schildDy = d;
    _randScrollen(pos);
}

void SeitenSpalte::_randScrollen(QPointF pos) {
    QScrollArea* sa = screen_.ansicht();
    if (!sa) return;
    QScrollBar* bar = sa->verticalScrollBar();
    const double py = mapTo(sa->viewport(), pos).y();
    const double V = sa->viewport()->height();
    int neu = bar->value();
    if (py < 80 && bar->value() > bar->minimum()) neu -= 16;
    else if (py > V - 80 && bar->value() < bar->maximum()) neu += 16;
    else return;
    bar->setValue(std::clamp(neu, bar->minimum(), bar->maximum()));
}

}  // namespace kulisso
