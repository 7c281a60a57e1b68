// The dashboard's cards. Each card works out what it shows as plain texts and numbers,
// compares that with what it showed last and builds its content again only when it
// differs.

#include "screens/uebersicht/overview_screen.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/uebersicht/uebersicht_teile.h"
#include "utils/cues/filters.h"
#include "utils/termine/termine.h"
#include "utils/uebersicht/uebersicht.h"
#include "views/anordnung/fliess_layout.h"
#include "views/programm/global_search.h"
#include "views/stil/icon_kachel.h"
#include "views/stil/punkte.h"
#include "views/stil/theme.h"
#include "views/cues/whats_missing.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace kulisso {

namespace {

struct StatusStil {
    const char* key;
    const char* label;
    uint32_t fuellung, text;
    Icon icon;
};
const StatusStil kStatus[] = {
    {"idee", "Idee", 0xFFFAC775, 0xFF633806, ic::lightbulb_outline},
    {"draft", "Draft", 0xFFB5D4F4, 0xFF0C447C, ic::edit},
    {"fix", "Fix", 0xFFC0DD97, 0xFF27500A, ic::check},
    {"final", "Final", 0xFF9FE1CB, 0xFF085041, ic::check_circle},
};

QColor argb(uint32_t c) { return QColor::fromRgba(QRgb(c)); }

Icon gewerkIcon(const QString& g) {
    if (g == u"licht") return ic::lightbulb_outline;
    if (g == u"audio") return ic::audiotrack;
    if (g == u"video") return ic::videocam;
    if (g == u"technik") return ic::build;
    if (g == u"requisiten") return ic::inventory_2;
    return ic::more_horiz;
}

QWidget* neueSpalte(int abstand, QVBoxLayout** layout = nullptr) {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(abstand);
    if (layout) *layout = l;
    return w;
}

QLabel* iconLabel(Icon icon, const QColor& farbe, int px) {
    auto* l = new QLabel(iconText(icon));
    l->setFont(iconSchrift(px));
    farbeSetzen(l, farbe);
    l->setFixedWidth(px + 4);
    return l;
}

// A line tinted in a colour (a little more under the pointer), optionally tappable,
// optionally with a chevron at its right end that turns to the accent under the pointer.
class UeTintZeile : public Hoverable {
public:
    UeTintZeile(QColor farbe, qreal ruhe, qreal hover, bool chevron, QWidget* parent = nullptr)
        : Hoverable(parent), farbe_(farbe), ruhe_(ruhe), hover_(hover), chevron_(chevron) {
        setTreffer(Treffer::Flaeche);
        setDruckSkala(1.0);
    }

protected:
    void malen(QPainter& p) override {
        const qreal a = istHovered() ? hover_ : ruhe_;
        if (a > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(mitDeckkraft(farbe_, a));
            p.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        if (chevron_) {
            const Theme& t = AppTheme::aktuell();
            zeichneIcon(p, QRectF(width() - 22, (height() - 18) / 2.0, 18, 18), ic::chevron_right,
                        istHovered() ? t.akzent : t.textLeise, 18);
        }
    }

private:
    QColor farbe_;
    qreal ruhe_, hover_;
    bool chevron_;
};

// A one-line link in the accent colour with a chevron pointing right.
QWidget* _dashLink(const QString& text, std::function<void()> onTap) {
    auto* z = new UeTintZeile(farben::akzent, 0, 0.06, false);
    auto* l = new QHBoxLayout(z);
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(2);
    l->addWidget(ueLabel(text, 12, farben::akzent, true));
    l->addWidget(iconLabel(ic::chevron_right, farben::akzent, 16));
    l->addStretch(1);
    z->setTap(std::move(onTap));
    return z;
}

QLabel* _dashHint(const QString& text) {
    QLabel* l = ueLabel(text, 12, AppTheme::aktuell().textLeise);
    l->setWordWrap(true);
    return l;
}

// One tile of the cue-status card.
class UeStatusKachel : public QWidget {
public:
    UeStatusKachel(const StatusStil& s, int anzahl, int prozent) : stil_(s), anzahl_(anzahl), prozent_(prozent) {
        setFixedHeight(84);
        setObjectName(QStringLiteral("status-") + QLatin1String(s.key));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(text());
    }
    QSize sizeHint() const override { return {90, 84}; }
    QSize minimumSizeHint() const override { return {60, 84}; }
    QString text() const { return QStringLiteral("%1% %2 %3").arg(prozent_).arg(anzahl_).arg(QLatin1String(stil_.label)); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor f = argb(stil_.fuellung), t = argb(stil_.text);
        const Theme& th = AppTheme::aktuell();
        p.setPen(QPen(mitDeckkraft(f, 0.8), 1));
        p.setBrush(mitDeckkraft(f, th.dunkel ? 0.18 : 0.35));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        const QColor schriftFarbe = th.dunkel ? f : t;
        zeichneIcon(p, QRectF(10, 8, 18, 18), stil_.icon, schriftFarbe, 16);
        p.setPen(schriftFarbe);
        p.setFont(schrift(11, QFont::DemiBold));
        p.drawText(QRectF(0, 8, width() - 10, 18), Qt::AlignRight | Qt::AlignVCenter, QString::number(prozent_) + u'%');
        p.setFont(schrift(22, QFont::Bold));
        p.drawText(QRectF(10, 28, width() - 20, 30), Qt::AlignLeft | Qt::AlignVCenter, QString::number(anzahl_));
        p.setFont(schrift(11));
        p.drawText(QRectF(10, 58, width() - 20, 18), Qt::AlignLeft | Qt::AlignVCenter, QLatin1String(stil_.label));
    }

private:
    StatusStil stil_;
    int anzahl_, prozent_;
};

// A chip of the tag card: dot, display text, count badge and the PDF mark.
class UeTagChip : public Hoverable {
public:
    UeTagChip(const QColor& farbe, const QString& text, int anzahl, std::function<void()> ausgeben)
        : farbe_(farbe), text_(text), anzahl_(anzahl), export_(std::move(ausgeben)) {
        setTreffer(Treffer::Flaeche);
        pdf_ = new UeTintZeile(farbe, 0, 0.25, false, this);
        pdf_->setObjectName(QStringLiteral("tag-pdf"));
        auto* l = new QHBoxLayout(pdf_);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(iconLabel(ic::picture_as_pdf, farbe, 13), 0, Qt::AlignCenter);
        pdf_->setTap(export_);
        setLangerDruck(export_);
        const QSize h = sizeHint();
        setFixedSize(h);
        pdf_->setGeometry(h.width() - 24, 3, 20, h.height() - 6);
    }
    QWidget* pdf() const { return pdf_; }
    QString text() const { return text_; }
    QSize sizeHint() const override {
        const QFontMetrics fm(schrift(12, QFont::DemiBold));
        const QFontMetrics fz(schrift(10, QFont::Bold));
        return {22 + fm.horizontalAdvance(text_) + 8 + fz.horizontalAdvance(QString::number(anzahl_)) + 12 + 28, 26};
    }

protected:
    void malen(QPainter& p) override {
        p.setPen(QPen(mitDeckkraft(farbe_, 0.5), 1));
        p.setBrush(mitDeckkraft(farbe_, istHovered() ? 0.24 : 0.12));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 13, 13);
        p.setPen(Qt::NoPen);
        p.setBrush(farbe_);
        p.drawEllipse(QPointF(12, height() / 2.0), 4, 4);
        const QFont f = schrift(12, QFont::DemiBold);
        p.setFont(f);
        p.setPen(AppTheme::aktuell().text);
        const int tw = QFontMetrics(f).horizontalAdvance(text_);
        p.drawText(QRectF(22, 0, tw + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text_);
        const QFont fz = schrift(10, QFont::Bold);
        const QString n = QString::number(anzahl_);
        const QRectF badge(22 + tw + 8, 5, QFontMetrics(fz).horizontalAdvance(n) + 10, height() - 10);
        p.setBrush(mitDeckkraft(farbe_, 0.35));
        p.drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
        p.setFont(fz);
        p.setPen(AppTheme::aktuell().text);
        p.drawText(badge, Qt::AlignCenter, n);
    }
    void contextMenuEvent(QContextMenuEvent* e) override {
        e->accept();
        if (export_) export_();
    }

private:
    QColor farbe_;
    QString text_;
    int anzahl_;
    std::function<void()> export_;
    UeTintZeile* pdf_ = nullptr;
};

// A badge or target chip of the show-control card.
QWidget* scMarke(const QString& text, bool an, const QColor& farbe, std::optional<Icon> vorn, const QString& zusatz) {
    const Theme& t = AppTheme::aktuell();
    auto* w = new UeTintZeile(an ? farbe : t.textLeise, an ? 0.14 : 0.08, an ? 0.14 : 0.08, false);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(8, 4, 10, 4);
    l->setSpacing(5);
    const QColor schriftFarbe = an ? farbe : t.textLeise;
    if (vorn) l->addWidget(iconLabel(*vorn, schriftFarbe, 14));
    l->addWidget(ueLabel(text, 12, schriftFarbe, an));
    if (!zusatz.isEmpty()) l->addWidget(ueLabel(zusatz, 11, an ? t.text : t.textLeise));
    return w;
}

}  // namespace

void OverviewScreen::_buildDashboard(const QList<UeCue>& liste, const Production& p) {
    const AppLocalizations& l = AppLocalizations::of(this);
    const bool en = l.istEnglisch();
    const Theme& t = AppTheme::aktuell();
    const auto w = [&](const char* de, const char* englisch) { return en ? QString::fromUtf8(englisch) : QString::fromUtf8(de); };

    const QList<Section> sektionen = state_.activeSections();
    QStringList sektionIds;
    for (const Section& s : sektionen) sektionIds << s.id;
    const DashboardZahlen z = dashboardZahlen(liste, sektionIds);
    // The cards that count the active department's cues say which department: beside
    // the counts over all departments they would otherwise contradict them.
    const QString gewerk = gewerkLabel(l, state_.activeGewerk);
    const auto imGewerk = [&](const QString& text) { return text + QStringLiteral(" (") + gewerk + u')'; };

    // ---- Schedule
    {
        UeKarte* k = karten_.value(QStringLiteral("termine"));
        k->setTitel(w("Termine", "Schedule"));
        const QDate heute = termineJetzt().date();
        const TerminVorschau v = terminVorschau(p, heute);
        QString sig = heute.toString(Qt::ISODate);
        if (v.premiere) sig += premiereText(heute.daysTo(*v.premiereTag), en);
        for (const ScheduleEntry* e : v.naechste) sig += u'\x1f' + e->type + u'\x1e' + e->title + u'\x1e' + e->date;
        if (neuNoetig(QStringLiteral("termine"), sig)) {
            QVBoxLayout* sp;
            QWidget* inhalt = neueSpalte(6, &sp);
            if (v.premiere) {
                const QColor rot = argb(terminFarbe(QStringLiteral("premiere")));
                auto* box = new UeTintZeile(rot, 0.12, 0.12, false);
                box->setObjectName(QStringLiteral("premiere-box"));
                auto* bl = new QHBoxLayout(box);
                bl->setContentsMargins(10, 8, 10, 8);
                bl->addWidget(iconLabel(ic::celebration, rot, 18));
                QLabel* text = ueLabel(premiereText(heute.daysTo(*v.premiereTag), en), 13, rot, true);
                text->setObjectName(QStringLiteral("premiere-text"));
                bl->addWidget(text, 1);
                sp->addWidget(box);
                sp->addSpacing(4);
            }
            for (const ScheduleEntry* e : v.naechste) {
                auto* zeile = new QWidget;
                zeile->setObjectName(QStringLiteral("termin-zeile"));
                auto* zl = new QHBoxLayout(zeile);
                zl->setContentsMargins(0, 2, 0, 2);
                zl->setSpacing(8);
                auto* punkt = new CueDot(argb(terminFarbe(e->type)));
                punkt->setFixedSize(8, 8);
                zl->addWidget(punkt);
                zl->addWidget(einzeilig(e->title.isEmpty() ? terminLabel(e->type) : e->title), 1);
                zl->addWidget(ueLabel(terminTag(*terminDatum(e->date), heute), 12, t.textLeise));
                sp->addWidget(zeile);
            }
            if (v.naechste.isEmpty())
                sp->addWidget(_dashHint(w("Keine anstehenden Termine. Lege sie auf der Termine-Seite an.",
                                          "No upcoming dates. Add them on the Schedule page.")));
            sp->addSpacing(4);
            QWidget* alle = _dashLink(w("Alle Termine", "All dates"),
                                      [this] { AppStateTextbookOps::zumReiter(state_, QStringLiteral("termine")); });
            alle->setObjectName(QStringLiteral("alle-termine"));
            sp->addWidget(alle);
            k->setInhalt(inhalt);
        }
    }

    // ---- Open issues
    medienPruefen(p);
    offeneKarteAufbauen();

    // ---- Progress by department
    {
        UeKarte* k = karten_.value(QStringLiteral("fortschritt"));
        k->setTitel(w("Fortschritt je Gewerk", "Progress by department"));
        const QList<GewerkFortschritt> f = gewerkFortschritt(p);
        QString sig;
        for (const GewerkFortschritt& g : f) sig += QStringLiteral("%1:%2/%3;").arg(g.gewerk).arg(g.fertig).arg(g.alle);
        if (neuNoetig(QStringLiteral("fortschritt"), sig)) {
            QVBoxLayout* sp;
            QWidget* inhalt = neueSpalte(8, &sp);
            // The names' column as wide as the longest name (a long custom one is cut with
            // an ellipsis), so every bar starts alike.
            const QFontMetrics namenMass(schrift(12));
            constexpr int kNamenHoechstens = 140;
            QList<QWidget*> namen;
            for (const GewerkFortschritt& g : f) {
                const QColor farbe = argb(uint32_t(gewerkFarbe(g.gewerk)));
                auto* zeile = new QWidget;
                zeile->setObjectName(QStringLiteral("fortschritt-") + g.gewerk);
                auto* zl = new QHBoxLayout(zeile);
                zl->setContentsMargins(0, 0, 0, 0);
                zl->setSpacing(8);
                auto* name = new QWidget;
                namen.append(name);
                auto* nl = new QHBoxLayout(name);
                nl->setContentsMargins(0, 0, 0, 0);
                nl->setSpacing(4);
                nl->addWidget(iconLabel(gewerkIcon(g.gewerk), farbe, 14));
                nl->addWidget(ueLabel(namenMass.elidedText(gewerkLabel(l, g.gewerk), Qt::ElideRight, kNamenHoechstens - 30),
                                      12, t.textLeise),
                              1);
                zl->addWidget(name);
                auto* balken = new UeBalken(8);
                balken->setAnteil(qreal(g.fertig) / g.alle, farbe);
                zl->addWidget(balken, 1);
                QLabel* zahl = ueLabel(QStringLiteral("%1/%2").arg(g.fertig).arg(g.alle), 12, t.text, true);
                zahl->setObjectName(QStringLiteral("fortschritt-zahl"));
                zahl->setFixedWidth(52);
                zahl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                zl->addWidget(zahl);
                sp->addWidget(zeile);
            }
            int namenBreite = 78;
            for (QWidget* n : namen) namenBreite = std::max(namenBreite, n->sizeHint().width());
            for (QWidget* n : namen) n->setFixedWidth(std::min(namenBreite, kNamenHoechstens));
            k->setInhalt(inhalt);
        }
    }

    // ---- Cue status
    {
        UeKarte* k = karten_.value(QStringLiteral("status"));
        k->setTitel(imGewerk(w("Cue-Status", "Cue status")));
        QString sig = QString::number(z.gesamt);
        for (const StatusStil& s : kStatus) sig += u',' + QString::number(z.status4(QLatin1String(s.key)));
        if (neuNoetig(QStringLiteral("status"), sig)) {
            QVBoxLayout* sp;
            QWidget* inhalt = neueSpalte(14, &sp);
            auto* balken = new UeBalken(28);
            balken->setObjectName(QStringLiteral("status-balken"));
            QList<UeBalken::Segment> seg;
            for (const StatusStil& s : kStatus) {
                const int n = z.status4(QLatin1String(s.key));
                if (n > 0)
                    seg.append({n, argb(s.fuellung), argb(s.text), QLatin1String(s.label) + QStringLiteral(": ") + QString::number(n)});
            }
            balken->setSegmente(seg, z.gesamt == 0 ? std::optional<QColor>(mitDeckkraft(t.textLeise, 0.3)) : std::nullopt);
            sp->addWidget(balken);
            auto* kacheln = new QWidget;
            auto* kl = new QHBoxLayout(kacheln);
            kl->setContentsMargins(0, 0, 0, 0);
            kl->setSpacing(8);
            for (const StatusStil& s : kStatus) {
                const int n = z.status4(QLatin1String(s.key));
                kl->addWidget(new UeStatusKachel(s, n, anteilProzent(n, z.gesamt)));
            }
            sp->addWidget(kacheln);
            k->setInhalt(inhalt);
        }
    }

    // ---- Show control
    {
        UeKarte* k = karten_.value(QStringLiteral("showcontrol"));
        k->setTitel(w("Showcontrol / Pult-Bereitschaft", "Showcontrol / console readiness"));
        const QStringList gewerke{QStringLiteral("licht"), QStringLiteral("audio"), QStringLiteral("video"), QStringLiteral("technik")};
        QString sig = QStringLiteral("%1%2").arg(state_.scEnabled).arg(state_.scReceive);
        for (const QString& g : gewerke) {
            // A department without a target shows the default one, which is then the state's.
            if (!state_.scTargets.contains(g)) state_.scTargets.insert(g, AppState::_defaultScTarget(g));
            const ScTarget z2 = state_.scTargets.value(g);
            sig += QStringLiteral(";%1%2").arg(z2.enabled).arg(z2.protocol);
        }
        if (neuNoetig(QStringLiteral("showcontrol"), sig)) {
            QVBoxLayout* sp;
            QWidget* inhalt = neueSpalte(12, &sp);
            auto* badges = new QWidget;
            auto* bl = new FliessLayout(badges, 8, 8);
            QWidget* go = scMarke(QStringLiteral("GO an Pulte senden"), state_.scEnabled, QColor(0x4C, 0xAF, 0x50),
                                  state_.scEnabled ? ic::check_circle : ic::check_box_outline_blank, {});
            go->setObjectName(QStringLiteral("sc-badge-go"));
            go->setProperty("an", state_.scEnabled);
            bl->addWidget(go);
            QWidget* empfang = scMarke(w("Pult-Status empfangen", "Receive console status"), state_.scReceive,
                                       QColor(0x37, 0x8A, 0xDD), state_.scReceive ? ic::check_circle : ic::check_box_outline_blank, {});
            empfang->setObjectName(QStringLiteral("sc-badge-empfang"));
            empfang->setProperty("an", state_.scReceive);
            bl->addWidget(empfang);
            sp->addWidget(badges);
            auto* ziele = new QWidget;
            auto* zl = new FliessLayout(ziele, 8, 8);
            for (const QString& g : gewerke) {
                const ScTarget ziel = state_.scTargets.value(g);
                const QColor farbe = argb(uint32_t(gewerkFarbe(g)));
                auto* chip = new UeTintZeile(ziel.enabled ? farbe : t.textLeise, ziel.enabled ? 0.14 : 0.06,
                                             ziel.enabled ? 0.14 : 0.06, false);
                chip->setObjectName(QStringLiteral("sc-ziel-") + g);
                chip->setProperty("an", ziel.enabled);
                auto* cl = new QHBoxLayout(chip);
                cl->setContentsMargins(8, 4, 10, 4);
                cl->setSpacing(5);
                cl->addWidget(iconLabel(gewerkIcon(g), ziel.enabled ? farbe : t.textLeise, 14));
                cl->addWidget(ueLabel(gewerkLabel(l, g), 12, ziel.enabled ? farbe : t.textLeise, true));
                if (ziel.enabled) {
                    QLabel* pr = ueLabel(protokollLabel(ziel.protocol), 11, t.text);
                    pr->setObjectName(QStringLiteral("sc-protokoll"));
                    cl->addWidget(pr);
                    cl->addWidget(iconLabel(ic::check_circle, QColor(0x4C, 0xAF, 0x50), 14));
                } else {
                    QLabel* aus = ueLabel(QStringLiteral("aus"), 11, t.textLeise);
                    aus->setObjectName(QStringLiteral("sc-protokoll"));
                    cl->addWidget(aus);
                    cl->addWidget(ueLabel(QStringLiteral("−"), 12, t.textLeise, true));
                }
                zl->addWidget(chip);
            }
            sp->addWidget(ziele);
            k->setInhalt(inhalt);
        }
    }

    // ---- Quick stats
    {
        UeKarte* k = karten_.value(QStringLiteral("schnell"));
        k->setTitel(w("Schnellübersicht", "Quick stats"));
        const QList<SchnellZeile> zeilen = schnellZeilen(p, z.gesamt, z.fades);
        QString sig = gewerk;
        for (const SchnellZeile& s : zeilen) sig += s.schluessel + u':' + QString::number(s.wert) + u';';
        if (neuNoetig(QStringLiteral("schnell"), sig)) {
            static const uint32_t kFarben[] = {0xFF185FA5, 0xFFEF9F27, 0xFF4CAF50, 0xFF7C4DFF, 0xFF26A69A, 0xFFE24B4A, 0xFF8D6E63};
            static const Icon kIcons[] = {ic::theater_comedy, ic::format_list_numbered, ic::anchor, ic::timer,
                                          ic::menu_book, ic::schedule, ic::warning, ic::layers,
                                          ic::checklist, ic::groups, ic::hearing, ic::contact_page, ic::edit_note};
            const QStringList alleKeys{"szenen", "cues", "verankert", "fades", "regiebuch", "zeitmarker", "vorfaelle",
                                       "grundbuehnen", "checklisten", "rollen", "mikrofone", "kontakte", "notizen"};
            QVBoxLayout* sp;
            QWidget* inhalt = neueSpalte(6, &sp);
            for (const SchnellZeile& s : zeilen) {
                const int i = int(alleKeys.indexOf(s.schluessel));
                auto* zeile = new QWidget;
                zeile->setObjectName(QStringLiteral("schnell-") + s.schluessel);
                auto* zl = new QHBoxLayout(zeile);
                zl->setContentsMargins(0, 0, 0, 0);
                zl->setSpacing(8);
                auto* kachel = new IconKachel(kIcons[i], 22, 6, 13);
                kachel->setFarbe(argb(kFarben[i % 7]), 0.16);
                kachel->setFixedSize(22, 22);
                zl->addWidget(kachel);
                const QString label = en ? s.en : s.de;
                const bool nurGewerk = s.schluessel == u"cues" || s.schluessel == u"fades";
                zl->addWidget(ueLabel(nurGewerk ? imGewerk(label) : label, 12, t.text), 1);
                QLabel* wert = ueLabel(QString::number(s.wert), 13, t.text, true);
                wert->setObjectName(QStringLiteral("wert"));
                zl->addWidget(wert);
                sp->addWidget(zeile);
            }
            k->setInhalt(inhalt);
        }
    }

    // ---- Scenes
    {
        UeKarte* k = karten_.value(QStringLiteral("szenen"));
        k->setTitel(imGewerk(w("Szenen", "Scenes")));
        struct Zeile {
            QString id, titel;
            int n = 0;
            int je[4] = {0, 0, 0, 0};
        };
        QList<Zeile> zeilen;
        QHash<const Scene*, qsizetype> index;
        for (const Scene& s : p.scenes) {
            index.insert(&s, zeilen.size());
            zeilen.append({s.id, s.title});
        }
        for (const UeCue& u : liste) {
            Zeile& zz = zeilen[index.value(u.scene)];
            ++zz.n;
            for (int i = 0; i < 4; ++i)
                if (u.cue->status == QLatin1String(kStatus[i].key)) ++zz.je[i];
        }
        QString sig;
        for (const Zeile& s : zeilen)
            sig += QStringLiteral("%1\x1e%2\x1e%3,%4,%5,%6,%7\x1f").arg(s.id, s.titel).arg(s.n).arg(s.je[0]).arg(s.je[1]).arg(s.je[2]).arg(s.je[3]);
        if (neuNoetig(QStringLiteral("szenen"), sig)) {
            QVBoxLayout* sp;
            QWidget* inhalt = neueSpalte(0, &sp);
            for (int r = 0; r < zeilen.size(); ++r) {
                const Zeile& s = zeilen[r];
                if (r > 0) {
                    auto* linie = new QWidget;
                    linie->setFixedHeight(1);
                    linie->setAutoFillBackground(true);
                    QPalette pal = linie->palette();
                    pal.setColor(QPalette::Window, t.linie);
                    linie->setPalette(pal);
                    sp->addWidget(linie);
                }
                auto* zeile = new UeTintZeile(t.akzent, 0, 0.06, true);
                zeile->setObjectName(QStringLiteral("szene-") + s.id);
                auto* zl = new QHBoxLayout(zeile);
                zl->setContentsMargins(6, 6, 28, 6);
                zl->setSpacing(10);
                auto* nr = new UePille;
                nr->setObjectName(QStringLiteral("szene-nummer"));
                nr->setRadius(6);
                nr->setzen(szenenNummer(s.titel), mitDeckkraft(t.akzent, 0.14), t.akzent, true, 11);
                nr->setFixedSize(24, 24);
                zl->addWidget(nr);
                QVBoxLayout* tl;
                QWidget* texte = neueSpalte(0, &tl);
                tl->addWidget(einzeilig(s.titel));
                QLabel* anzahl = ueLabel(anzahlText(s.n, w("1 Cue", "1 cue"), w(" Cues", " cues")), 11, t.textLeise);
                anzahl->setObjectName(QStringLiteral("szene-anzahl"));
                tl->addWidget(anzahl);
                zl->addWidget(texte, 1);
                auto* mini = new UeBalken(6);
                mini->setFixedWidth(100);
                QList<UeBalken::Segment> seg;
                for (int i = 0; i < 4; ++i)
                    if (s.je[i] > 0) seg.append({s.je[i], argb(kStatus[i].fuellung), QColor(), {}});
                mini->setSegmente(seg, s.n == 0 ? std::optional<QColor>(mitDeckkraft(t.textLeise, 0.3)) : std::nullopt);
                zl->addWidget(mini);
                const int pct = anteilProzent(s.je[2] + s.je[3], s.n);
                const std::optional<uint32_t> farbe = fertigFarbe(pct);
                QLabel* anteil = ueLabel(QString::number(pct) + u'%', 12, farbe ? argb(*farbe) : t.textLeise, true);
                anteil->setObjectName(QStringLiteral("szene-anteil"));
                anteil->setFixedWidth(40);
                anteil->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                zl->addWidget(anteil);
                const QString id = s.id;
                zeile->setTap([this, id] {
                    state_.selectScene(id);
                    AppStateTextbookOps::zumReiter(state_, QStringLiteral("planer"));
                });
                sp->addWidget(zeile);
            }
            k->setInhalt(inhalt);
        }
    }

    // ---- Colour filters (only with one counted)
    {
        UeKarte* k = karten_.value(QStringLiteral("filter"));
        k->setTitel(w("Farbfilter", "Colour filters"));
        k->setVisible(!z.filter.isEmpty());
        QString sig = QString::number(z.gesamt);
        for (int i = 0; i < z.filter.size() && i < 8; ++i) sig += u';' + z.filter[i].first + u':' + QString::number(z.filter[i].second);
        sig += u'+' + QString::number(std::max<qsizetype>(0, z.filter.size() - 8));
        if (!z.filter.isEmpty() && neuNoetig(QStringLiteral("filter"), sig)) {
            QVBoxLayout* sp;
            QWidget* inhalt = neueSpalte(6, &sp);
            for (int i = 0; i < z.filter.size() && i < 8; ++i) {
                const auto& [key, anzahl] = z.filter[i];
                const qsizetype strich = key.indexOf(u'|');
                const QString brand = key.left(strich), code = key.mid(strich + 1);
                const GelFilter* g = FilterCatalog::find(brand, code);
                const QColor farbe = g ? argb(g->colour) : QColor(0x88, 0x87, 0x80);
                auto* zeile = new QWidget;
                zeile->setObjectName(QStringLiteral("filter-zeile"));
                auto* zl = new QHBoxLayout(zeile);
                zl->setContentsMargins(0, 0, 0, 0);
                zl->setSpacing(8);
                auto* punkt = new CueDot(farbe);
                punkt->setFixedSize(14, 14);
                zl->addWidget(punkt);
                zl->addWidget(ueLabel(brand + u' ' + code, 12, farbe, true));
                if (g) zl->addWidget(einzeilig(g->name, 11, t.textLeise), 1);
                else zl->addStretch(1);
                auto* balken = new UeBalken(6);
                balken->setFixedWidth(40);
                balken->setAnteil(z.gesamt > 0 ? qreal(anzahl) / z.gesamt : 0.0, farbe);
                zl->addWidget(balken);
                zl->addWidget(ueLabel(QString::number(anzahl), 12, t.text, true));
                sp->addWidget(zeile);
            }
            if (z.filter.size() > 8)
                sp->addWidget(ueLabel(QStringLiteral("+") + QString::number(z.filter.size() - 8) + w(" weitere", " more"), 11,
                                      t.textLeise));
            k->setInhalt(inhalt);
        }
    }

    // ---- Tags (only with one counted)
    {
        UeKarte* k = karten_.value(QStringLiteral("tags"));
        k->setTitel(QStringLiteral("Tags"));
        k->setVisible(!z.tags.isEmpty());
        // The chip's colour: the last definition of that label among the active sections.
        QHash<QString, int64_t> farbeVon;
        for (const Section& s : sektionen)
            for (const TagDef& d : state_.visibleTags(s.id)) farbeVon.insert(d.label, d.color);
        const qsizetype zeigen = _showAllTags ? z.tags.size() : std::min<qsizetype>(15, z.tags.size());
        QString sig = QStringLiteral("%1").arg(_showAllTags);
        for (qsizetype i = 0; i < zeigen; ++i)
            sig += u';' + z.tags[i].first + u':' + QString::number(z.tags[i].second) + u':' +
                   QString::number(farbeVon.value(z.tags[i].first, kAkzentFarbe));
        sig += u'+' + QString::number(z.tags.size());
        if (!z.tags.isEmpty() && neuNoetig(QStringLiteral("tags"), sig)) {
            auto* inhalt = new QWidget;
            auto* fl = new FliessLayout(inhalt, 4, 4);
            for (qsizetype i = 0; i < zeigen; ++i) {
                const QString tag = z.tags[i].first;
                const int anzahl = z.tags[i].second;
                const QString anzeige = tagAnzeige(tag);
                const QColor farbe = argb(uint32_t(farbeVon.value(tag, kAkzentFarbe)));
                auto* chip = new UeTagChip(farbe, anzeige, anzahl, [this, tag] { _exportTagPdf(tag); });
                chip->setObjectName(QStringLiteral("tag-") + tag);
                const QString tip = AppLocalizations::of(this)
                                        .anzahl(anzahl, QStringLiteral("Den einen Cue mit „%2“ zeigen"),
                                                QStringLiteral("Alle %1 Cues mit „%2“ zeigen"), QStringLiteral("Show the one cue with “%2”"),
                                                QStringLiteral("Show all %1 cues with “%2”"))
                                        .arg(anzeige);
                chip->setToolTip(tip + u'\n' +
                                 w("Das PDF-Zeichen am Tag gibt alle diese Cues als PDF aus, über alle Gewerke",
                                   "The PDF mark on the tag exports all these cues as a PDF, across all departments"));
                chip->pdf()->setToolTip(w("Cues mit „", "Save cues with “") + anzeige + w("“ als PDF sichern", "” as PDF"));
                chip->setTap([this, tag] { showGlobalSearch(this, state_, tag); });
                fl->addWidget(chip);
            }
            if (z.tags.size() > 15) {
                auto* mehr = new UeTintZeile(t.textLeise, 0.1, 0.2, false);
                mehr->setObjectName(QStringLiteral("tags-mehr"));
                auto* ml = new QHBoxLayout(mehr);
                ml->setContentsMargins(8, 3, 8, 3);
                ml->addWidget(ueLabel(_showAllTags ? w("weniger", "less") : QStringLiteral("+") + QString::number(z.tags.size() - 15),
                                      11, t.textLeise, true));
                mehr->setToolTip(w("Alle Tags zeigen", "Show all tags"));
                mehr->setTap([this] {
                    _showAllTags = !_showAllTags;
                    neuAufbauen();
                });
                fl->addWidget(mehr);
            }
            k->setInhalt(inhalt);
        }
    }

    _sicherheitCard(p);
}

void OverviewScreen::medienPruefen(const Production& p) {
    // Every build asks again, each path once: a file may have come or gone meanwhile.
    const int generation = ++medienGeneration_;
    medienPfade_ = medienPfade(p);
    if (medienPfade_.isEmpty()) {
        medienFehlt_.clear();
        return;
    }
    auto* waechter = new QFutureWatcher<QHash<QString, bool>>(this);
    connect(waechter, &QFutureWatcher<QHash<QString, bool>>::finished, this, [this, waechter, generation] {
        waechter->deleteLater();
        if (generation != medienGeneration_ || waechter->future().isCanceled()) return;
        medienFehlt_ = waechter->result();
        offeneKarteAufbauen();
    });
    medienWaechter_ = waechter;
    const QStringList pfade = medienPfade_;
    waechter->setFuture(QtConcurrent::run([pfade] {
        QHash<QString, bool> aus;
        for (const QString& pfad : pfade) aus.insert(pfad, medienFehlt(pfad));
        return aus;
    }));
}

int OverviewScreen::fehlendeMedien() const {
    int n = 0;
    for (const QString& pfad : medienPfade_) n += medienFehlt_.value(pfad, false) ? 1 : 0;
    return n;
}

bool OverviewScreen::medienPruefungLaeuft() const { return medienWaechter_ && medienWaechter_->isRunning(); }

void OverviewScreen::offeneKarteAufbauen() {
    const Production* p = state_.currentProduction();
    UeKarte* k = karten_.value(QStringLiteral("offen"));
    if (!p || !k) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    const bool en = l.istEnglisch();
    const Theme& t = AppTheme::aktuell();
    const auto w = [&](const char* de, const char* englisch) { return en ? QString::fromUtf8(englisch) : QString::fromUtf8(de); };
    k->setTitel(w("Offene Punkte", "Open issues"));
    const int medien = fehlendeMedien(), notizen = offeneNotizen(*p), cues = nichtFinal(*p);
    const Zaehlung kategorien = notizenJeKategorie(*p);
    QString sig = QStringLiteral("%1,%2,%3").arg(medien).arg(notizen).arg(cues);
    for (const auto& [kat, n] : kategorien) sig += u';' + kat + u':' + QString::number(n);
    if (!neuNoetig(QStringLiteral("offen"), sig)) return;

    QVBoxLayout* sp;
    QWidget* inhalt = neueSpalte(6, &sp);
    struct Art {
        const char* key;
        const char* de;
        const char* en;
        uint32_t farbe;
        Icon icon;
        int anzahl;
        std::function<void()> tap;
    };
    const Art arten[] = {
        {"medien", "Fehlende Mediendateien", "Missing media files", 0xFFE53935, ic::error_outline, medien,
         [this] { AppStateTextbookOps::zumReiter(state_, QStringLiteral("zeitplaner")); }},
        {"notizen", "Offene Probennotizen", "Open rehearsal notes", 0xFFFFB300, ic::edit_note, notizen,
         [this] { AppStateTextbookOps::zumReiter(state_, QStringLiteral("probe")); }},
        {"cues", "Cues noch nicht final (alle Gewerke)", "Cues not yet final (all departments)", 0xFF185FA5, ic::fact_check, cues,
         [this] { showWhatsMissing(this, state_); }},
    };
    bool eine = false;
    for (const Art& a : arten) {
        if (a.anzahl <= 0) continue;
        eine = true;
        const QColor farbe = argb(a.farbe);
        auto* zeile = new UeTintZeile(farbe, 0.1, 0.18, false);
        zeile->setObjectName(QStringLiteral("offen-") + QLatin1String(a.key));
        auto* zl = new QHBoxLayout(zeile);
        zl->setContentsMargins(8, 6, 8, 6);
        zl->setSpacing(8);
        zl->addWidget(iconLabel(a.icon, farbe, 16));
        zl->addWidget(einzeilig(en ? QString::fromUtf8(a.en) : QString::fromUtf8(a.de)), 1);
        auto* zahl = new UePille;
        zahl->setObjectName(QStringLiteral("anzahl"));
        zahl->setzen(QString::number(a.anzahl), farbe, Qt::white, true, 11);
        zl->addWidget(zahl);
        zeile->setTap(a.tap);
        sp->addWidget(zeile);
    }
    if (!eine) {
        auto* zeile = new QWidget;
        zeile->setObjectName(QStringLiteral("offen-gut"));
        auto* zl = new QHBoxLayout(zeile);
        zl->setContentsMargins(4, 4, 4, 4);
        zl->addWidget(iconLabel(ic::check_circle, QColor(0x4C, 0xAF, 0x50), 16));
        zl->addWidget(ueLabel(w("Alles im grünen Bereich", "All good"), 13, t.text), 1);
        sp->addWidget(zeile);
    }
    if (!kategorien.isEmpty()) {
        sp->addSpacing(4);
        sp->addWidget(ueLabel(w("OFFENE NOTIZEN JE ZUSTÄNDIGKEIT", "OPEN NOTES BY ASSIGNEE"), 10, t.textLeise, true));
        sp->addSpacing(1);
        auto* chips = new QWidget;
        auto* fl = new FliessLayout(chips, 6, 6);
        for (const auto& [kat, n] : kategorien) {
            const Kategorie k2 = notizKategorie(kat);
            const QColor farbe = argb(k2.farbe);
            auto* chip = new UeTintZeile(farbe, 0.16, 0.16, false);
            chip->setObjectName(QStringLiteral("notizen-") + kat);
            auto* cl = new QHBoxLayout(chip);
            cl->setContentsMargins(9, 3, 9, 3);
            QLabel* text = ueLabel((en ? k2.en : k2.de) + QStringLiteral("  ") + QString::number(n), 11, farbe, true);
            text->setObjectName(QStringLiteral("text"));
            cl->addWidget(text);
            fl->addWidget(chip);
        }
        sp->addWidget(chips);
    }
    k->setInhalt(inhalt);
}

}  // namespace kulisso
