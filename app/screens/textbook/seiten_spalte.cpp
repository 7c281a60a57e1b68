// The column of prompt-book pages: its rows laid out, the groups of marks of a page, the
// page pictures with their decoder and the neighbours read ahead, and the painting of a
// row (the cue column, the page with its layers, the margin). The margin notes, the
// pointer and the hover have files of their own beside it.

#include "screens/textbook/seiten_spalte.h"

#include "screens/textbook/seiten_spalte_intern.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/textbook/marken_stil.h"
#include "screens/textbook/textbook_basis.h"
#include "screens/textbook/textbook_dialogs.h"
#include "services/seitenbilder/seiten_dekodierer.h"
#include "utils/regiebuch/maler.h"
#include "utils/regiebuch/schilder.h"
#include "utils/regiebuch/seitenbild.h"
#include "utils/regiebuch/stift.h"
#include "utils/host/abschluss.h"
#include "utils/vorstellung/stapel_ohne_ueberlappen.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

constexpr double kObenRand = 22;

}  // namespace

double spMassstab(const AppState& s) { return std::clamp(s.tbMarkerScale, 0.6, 1.3); }

SeitenSpalte::SeitenSpalte(TextbookSteuerung& screen, QWidget* parent)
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
    // A note typed in the last 600 ms before the quit: stored before the state's last
    // write of this stage (registered before it, so run after this), as the rehearsal
    // note's draft is; the column itself goes only after the box has closed.
    beimAbschluss(AbschlussStufe::speichern, this, [this] {
        if (notizEditor_ && notizUhr_->isActive()) notizMerken();
    });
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
    QList<StapelItem> stapel;
    QList<double> hoehen;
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
        stapel << StapelItem{yc, U};
        aus.append(gr);
    }
    // In the column the blocks of marks that lie close together are pushed apart, as on
    // the performance page and in the PDF: one label never covers another. A block moved
    // off its mark's height has its line bent to the block's centre.
    if (screen_.aussen() && aus.size() > 1) {
        const QList<double> oben = stapelOhneUeberlappen(stapel, H, 6 * s);
        for (qsizetype i = 0; i < aus.size(); ++i) {
            Gruppe& gr = aus[i];
            const double yc = oben[i] + stapel[i].hoehe / 2;
            if (std::abs(yc - stapel[i].mitte) < 0.5) continue;
            gr.schild.moveTop(r.top() + oben[i]);
            gr.versetzt = true;
            gr.linieY = r.top() + yc;
        }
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

void SeitenSpalte::aufgeschlagen() {
    // The page turned to is asked for at once, as its paint would ask: the view slides
    // to it over a while, and the paint asks only once the page comes into view; nor
    // does a reader turning quickly wait for the neighbours asked ahead after the event.
    const int jetzt = screen_.aktuelleSeite();
    const QList<QByteArray>& bilder = screen_.bilder();
    if (isVisible() && jetzt >= 0 && jetzt < oben_.size() && jetzt < bilder.size() && !bilder[jetzt].isEmpty())
        dekodierer_->machen(jetzt, bildGroesse(jetzt), spBildMachen(bilder[jetzt], seitenBreite_, devicePixelRatioF()));
    nachbarnVorladen();
}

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

}  // namespace kulisso
