// The general category: appearance, language, the defaults of new cues and the show
// automation.

#include "l10n/app_localizations.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "screens/einstellungen/einstellungen_teile.h"
#include "views/stil/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// A card row: leading icon, title with caption, and a control at the right.
QWidget* titelBlock(const QString& titel, const QString& unter, QWidget* parent) {
    // Both labels are children of the returned widget, so a caller places title and caption as one
    // stretchable item. The caption's colour is read from the current theme here, when the block
    // is built.
    auto* w = new QWidget(parent);
    auto* s = new QVBoxLayout(w);
    s->setContentsMargins(0, 0, 0, 0);
    s->setSpacing(2);
    s->addWidget(textLabel(titel, 14, QFont::DemiBold, {}, w));
    s->addWidget(textLabel(unter, 12, QFont::Normal, AppTheme::aktuell().textLeise, w));
    return w;
}

// Any key not listed ends at the light bulb, so "licht", an empty key and an unknown key all give
// the same icon. A department added to the selection further down needs a line here to get a
// symbol of its own.
Icon gewerkIcon(const QString& g) {
    if (g == QLatin1String("audio")) return ic::music_note;
    if (g == QLatin1String("video")) return ic::videocam;
    if (g == QLatin1String("technik")) return ic::build;
    if (g == QLatin1String("requisiten")) return ic::chair;
    if (g == QLatin1String("sonstige")) return ic::more_horiz;
    return ic::lightbulb_outline;
}

// The fade card's content: the three fields stand in the title row while the card's
// inner width is at least 380 points, else in a second row.
class FadeZeilen : public QWidget {
public:
    // The limit is compared with this widget's own width, not the window's: at 380 the fields
    // stand beside the title, at 379 below it.
    static constexpr int kSchwelle = 380;
    // Adding both widgets to the grid makes them children of this one, so it owns them from then
    // on. They are kept as pointers because the fields are moved between cells later.
    FadeZeilen(QWidget* kopf, QWidget* felder, QWidget* parent = nullptr)
        : QWidget(parent), kopf_(kopf), felder_(felder) {
        raster_ = new QGridLayout(this);
        raster_->setContentsMargins(0, 0, 0, 0);
        raster_->setHorizontalSpacing(12);
        raster_->setVerticalSpacing(8);
        raster_->addWidget(kopf_, 0, 0);
        // The title's column takes all spare width, which pushes the fields to the right edge in
        // the one-row form.
        raster_->setColumnStretch(0, 1);
        // Gives the fields a cell before any resize event has arrived; the first real width then
        // confirms or changes the choice.
        legen(true);
    }
    bool einzeilig() const { return einzeilig_; }

protected:
    // Only the width decides. Switching rows changes the height the grid needs, and that by itself
    // cannot flip the choice back.
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        legen(e->size().width() >= kSchwelle);
    }

private:
    void legen(bool eineZeile) {
        // Most resizes do not cross the limit and end here. The index test covers fields that are
        // not in the grid yet: indexOf() is then -1, so the first call places them whatever the
        // flag says.
        if (eineZeile == einzeilig_ && raster_->indexOf(felder_) >= 0) return;
        // Removing takes the fields out of their cell but neither deletes nor hides them. The same
        // widgets get the new cell, so text being typed survives the change.
        raster_->removeWidget(felder_);
        if (eineZeile)
            raster_->addWidget(felder_, 0, 1, Qt::AlignRight | Qt::AlignVCenter);
        else
            raster_->addWidget(felder_, 1, 0, 1, 2, Qt::AlignLeft);
        // Must follow each move, as the test at the top compares the next request with this flag.
        einzeilig_ = eineZeile;
    }
    QWidget* kopf_;
    QWidget* felder_;
    QGridLayout* raster_;
    bool einzeilig_ = false;
};

}  // namespace

// Each section has a key function and a builder. The builder creates the widgets and wires them to
// setters of the state, then registers a refresh that writes the state back into them. The
// builders copy `b`, since they may run after this call has returned, but hold the state by
// reference, so it must outlive the page.
void allgemeinSeite(const SeitenBau& b) {
    AppState& state = b.state;

    // Appearance.
    b.abschnitt(b.w("Darstellung", "Appearance"), ic::palette, b.teil([] { return QString(); }, [b, &state](EinstellungsTeil& t, QVBoxLayout* s) {
        auto* karte = new EinstellungsKarte;
        // The row has no parent while it is filled. Its widgets become children of the card when
        // addLayout() hangs the row into the card's column.
        auto* z = new QHBoxLayout;
        auto* icon = iconLabel(ic::dark_mode, einstellungsAkzent(), 22);
        z->addWidget(icon);
        auto* titel = new QWidget;
        auto* ts = new QVBoxLayout(titel);
        ts->setContentsMargins(0, 0, 0, 0);
        ts->setSpacing(2);
        // Left empty here; the refresh below fills in the text, as it depends on the mode.
        auto* modus = textLabel({}, 14, QFont::DemiBold);
        modus->setObjectName(QStringLiteral("darstellung-modus"));
        ts->addWidget(modus);
        ts->addWidget(textLabel(b.w("Farbschema", "App colour scheme"), 12, QFont::Normal, AppTheme::aktuell().textLeise));
        z->addWidget(titel, 1);
        auto* schalter = new Schalter;
        schalter->setObjectName(QStringLiteral("darstellung-schalter"));
        // The handler ignores the switch's value and flips the theme, so every toggled signal
        // counts as one flip, even one caused by code. The refresh therefore sets the switch
        // through zeigen() and not with a plain setChecked().
        QObject::connect(schalter, &QAbstractButton::toggled, schalter, [&state](bool) { state.toggleTheme(); });
        z->addWidget(schalter);
        karte->spalte()->addLayout(z);
        s->addWidget(karte);
        // The closure keeps bare pointers to the widgets of this build, so it may only run while
        // they exist. The same holds for the other refreshes on this page.
        t.beimAuffrischen([b, &state, icon, modus, schalter] {
            icon->setText(iconText(state.darkMode ? ic::dark_mode : ic::light_mode));
            modus->setText(state.darkMode ? b.w("Dunkel", "Dark") : b.w("Hell", "Light"));
            schalter->zeigen(state.darkMode);
        });
    }));

    // Language.
    b.abschnitt(QStringLiteral("Sprache / Language"), ic::translate, b.teil([] { return QString(); }, [b, &state](EinstellungsTeil& t, QVBoxLayout* s) {
        auto* karte = new EinstellungsKarte;
        karte->spalte()->addWidget(textLabel(b.w("Sprache der App", "App language"), 13, QFont::DemiBold));
        auto* z = new QHBoxLayout;
        z->setSpacing(8);
        // Pairs each button with its code so that the refresh can compare it with the setting.
        QList<QPair<QPushButton*, QString>> knoepfe;
        for (const auto& [code, label] : QList<QPair<QString, QString>>{
                 {QString(), QStringLiteral("System")}, {QStringLiteral("de"), QStringLiteral("Deutsch")},
                 {QStringLiteral("en"), QStringLiteral("English")}}) {
            auto* k = new QPushButton(label);
            // The system choice has an empty code, which would leave the object name as a bare
            // prefix; it is named "sprache-system" instead.
            k->setObjectName(QStringLiteral("sprache-") + (code.isEmpty() ? QStringLiteral("system") : code));
            k->setCheckable(true);
            k->setCursor(Qt::PointingHandCursor);
            k->setMinimumHeight(34);
            // `code = code` gives each button's handler its own copy, as the loop variable is gone
            // by the time of the click. The system button passes an empty string.
            QObject::connect(k, &QPushButton::clicked, k, [&state, code = code] { state.setAppLocale(code); });
            z->addWidget(k, 1);
            knoepfe.append({k, code});
        }
        karte->spalte()->addLayout(z);
        // The note speaks of the English texts; in German it would tell of itself.
        if (b.englisch())
            karte->spalte()->addWidget(textLabel(b.w("Übersetzung wird laufend erweitert, aktuell teils noch deutsch.",
                                                     "Translation is ongoing, some parts are still German."),
                                                 12, QFont::Normal, AppTheme::aktuell().textLeise));
        s->addWidget(karte);
        t.beimAuffrischen([&state, knoepfe] {
            // An empty setting stays empty and so matches the system button; only a set locale
            // goes through sprachcode() to be compared with "de" and "en".
            const QString aktuell = state.appLocale.isEmpty() ? QString() : sprachcode(state.appLocale);
            const QColor a = einstellungsAkzent();
            // The buttons share no exclusive group, so a click toggles just the one clicked. This
            // loop sets every button from the state, which leaves at most one checked; a language
            // without a button leaves none.
            for (const auto& [k, code] : knoepfe) {
                const bool an = code == aktuell;
                // Keeps setChecked() from emitting toggled while the state is being shown; the
                // block ends with each pass of the loop.
                const QSignalBlocker sb(k);
                k->setChecked(an);
                // %1 is the accent for border and text, %2 the same colour at 14 percent opacity.
                // HexArgb is needed there because the plain colour name drops the alpha.
                k->setStyleSheet(an ? QStringLiteral("QPushButton{border:1.5px solid %1;background:%2;color:%1;font-weight:bold;border-radius:8px;}")
                                          .arg(a.name(), mitDeckkraft(a, 0.14).name(QColor::HexArgb))
                                    : QStringLiteral("QPushButton{border-radius:8px;}"));
            }
        });
    }));

    // Defaults.
    b.abschnitt(b.w("Standardwerte", "Defaults"), ic::tune, b.teil([] { return QString(); }, [b, &state](EinstellungsTeil& t, QVBoxLayout* s) {
        // Used only while building, for the department names; no refresh captures it.
        const AppLocalizations& l = AppLocalizations::of(b.kontext);
        // Department.
        {
            auto* karte = new EinstellungsKarte;
            auto* z = new QHBoxLayout;
            auto* icon = iconLabel(ic::lightbulb_outline, einstellungsAkzent(), 22);
            z->addWidget(icon);
            z->addWidget(titelBlock(b.w("Standard-Gewerk", "Default department"),
                                    b.w("Aktives Gewerk (bleibt über Neustarts erhalten)", "Active department (persists across restarts)"),
                                    karte),
                         1);
            EinstellungsAuswahl::Eintraege e;
            // The key is what the state stores and gewerkIcon() compares; the label is for display
            // only.
            for (const char* g : {"licht", "audio", "video", "technik", "requisiten", "sonstige"})
                e.append({QString::fromLatin1(g), gewerkLabel(l, QString::fromLatin1(g))});
            auto* auswahl = new EinstellungsAuswahl(e, [&state](const QString& g) { state.setActiveGewerk(g); });
            auswahl->setObjectName(QStringLiteral("standard-gewerk"));
            z->addWidget(auswahl);
            karte->spalte()->addLayout(z);
            s->addWidget(karte);
            t.beimAuffrischen([&state, icon, auswahl] {
                // Replaces the light bulb set at build time, so the icon follows the department
                // chosen.
                icon->setText(iconText(gewerkIcon(state.activeGewerk)));
                auswahl->zeigen(state.activeGewerk);
            });
        }
        // Cue status.
        {
            auto* karte = new EinstellungsKarte;
            auto* z = new QHBoxLayout;
            z->addWidget(iconLabel(ic::flag, einstellungsAkzent(), 22));
            z->addWidget(titelBlock(b.w("Standard-Cue-Status", "Default cue status"),
                                    b.w("Status, mit dem neue Cues starten", "Status new cues start with"), karte),
                         1);
            // The first part of each pair is the value handed to the setter and matched by the
            // refresh, the second is the text shown. Changing a text does not touch stored values.
            auto* auswahl = new EinstellungsAuswahl({{QStringLiteral("idee"), QStringLiteral("Idee")},
                                                     {QStringLiteral("draft"), QStringLiteral("Entwurf")},
                                                     {QStringLiteral("fix"), QStringLiteral("Fix")},
                                                     {QStringLiteral("final"), QStringLiteral("Final")}},
                                                    [&state](const QString& v) { state.setDefaultCueStatus(v); });
            auswahl->setObjectName(QStringLiteral("standard-status"));
            z->addWidget(auswahl);
            karte->spalte()->addLayout(z);
            s->addWidget(karte);
            t.beimAuffrischen([&state, auswahl] { auswahl->zeigen(state.defaultCueStatus); });
        }
        // Fade times.
        {
            auto* karte = new EinstellungsKarte;
            // Title and fields are built as two separate widgets so that FadeZeilen can move the
            // fields as one block.
            auto* kopf = new QWidget;
            auto* kz = new QHBoxLayout(kopf);
            kz->setContentsMargins(0, 0, 0, 0);
            kz->addWidget(iconLabel(ic::gradient, einstellungsAkzent(), 22));
            kz->addWidget(titelBlock(b.w("Standard-Fadezeiten", "Default fade times"),
                                     b.w("Für neue Licht-/Audio-/Video-Cues", "For new light/audio/video cues"), kopf),
                          1);
            auto* felder = new QWidget;
            felder->setObjectName(QStringLiteral("fade-felder"));
            auto* fz = new QHBoxLayout(felder);
            fz->setContentsMargins(0, 0, 0, 0);
            fz->setSpacing(8);
            // Adds name, field and unit to the row and returns the field for the refresh. It
            // captures locals by reference, so it must not be kept beyond this builder.
            const auto feld = [&](const QString& name, std::function<void(double)> setzen) {
                fz->addWidget(textLabel(name, 12));
                auto* f = new ZahlFeld(std::move(setzen));
                // The object name comes from the visible label: "In" gives "fade-in", "Delay"
                // gives "fade-delay". Renaming a label renames the object too.
                f->setObjectName(QStringLiteral("fade-") + name.toLower());
                // A hint for on-screen keyboards only; it does not check what is typed.
                f->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
                fz->addWidget(f);
                fz->addWidget(textLabel(QStringLiteral("s"), 12));
                return f;
            };
            // Each field sends its own time and passes nullopt for the other two, so it needs no
            // knowledge of their values.
            auto* in = feld(QStringLiteral("In"), [&state](double v) { state.setDefaultFades(v, std::nullopt, std::nullopt); });
            auto* out = feld(QStringLiteral("Out"), [&state](double v) { state.setDefaultFades(std::nullopt, v, std::nullopt); });
            auto* delay = feld(QStringLiteral("Delay"), [&state](double v) { state.setDefaultFades(std::nullopt, std::nullopt, v); });
            auto* zeilen = new FadeZeilen(kopf, felder);
            zeilen->setObjectName(QStringLiteral("fade-zeilen"));
            karte->spalte()->addWidget(zeilen);
            s->addWidget(karte);
            t.beimAuffrischen([&state, in, out, delay] {
                in->zeigen(state.defaultFadeIn);
                out->zeigen(state.defaultFadeOut);
                delay->zeigen(state.defaultFadeDelay);
            });
        }
    }));

    // Show automation; the lead-time row exists only while the heads-up is on.
    b.abschnitt(b.w("Vorstellung-Automatik", "Show Automation"), ic::notifications_active,
                b.teil([&state] { return state.autoWarning ? QStringLiteral("an") : QStringLiteral("aus"); },
                       [b, &state](EinstellungsTeil& t, QVBoxLayout* s) {
                           const QColor orange(0xEF, 0x6C, 0x00);
                           auto* karte = new EinstellungsKarte;
                           auto* z = new QHBoxLayout;
                           // Icon and switch are aligned to the top so that they stay level with
                           // the title when the long caption makes the row tall.
                           z->addWidget(iconLabel(ic::notifications_active, orange, 22), 0, Qt::AlignTop);
                           z->addWidget(titelBlock(b.w("Auto-Achtung erzeugen", "Create auto heads-up"),
                                                   b.w("Beim Anlegen eines Cue-Markers automatisch einen „Achtung“ mit anlegen, in Audio Mark mit Sekunden-Vorlauf, im Regiebuch knapp über dem Cue (frei verschiebbar).",
                                                       "Automatically add a “heads-up” when placing a cue marker, in Audio Mark with a few seconds' lead, in the Prompt Book just above the cue (freely movable)."),
                                                   karte),
                                        1);
                           auto* schalter = new Schalter(orange);
                           schalter->setObjectName(QStringLiteral("auto-achtung"));
                           // Passes only the flag; the lead time goes as nullopt.
                           QObject::connect(schalter, &QAbstractButton::toggled, schalter,
                                            [&state](bool an) { state.setAutoWarning(an, std::nullopt); });
                           z->addWidget(schalter, 0, Qt::AlignTop);
                           karte->spalte()->addLayout(z);
                           // Stays null when the heads-up is off, and the refresh tests for that.
                           WertFeld* vorlauf = nullptr;
                           // Read once per build. The section's key, "an" or "aus", comes from the
                           // same flag, so key and presence of this row agree.
                           if (state.autoWarning) {
                               auto* r = new QHBoxLayout;
                               r->addWidget(textLabel(b.w("Vorlauf (Audio Mark)", "Lead time (Audio Mark)"), 13), 1);
                               vorlauf = new WertFeld([&state](const QString& text) {
                                   // Text that is no whole number, such as an empty field, "2.5"
                                   // or a number too large for 64 bits, leaves ok false and the
                                   // setting as it was.
                                   bool ok = false;
                                   const qint64 v = text.trimmed().toLongLong(&ok);
                                   if (!ok) return;
                                   // Out-of-range numbers are pulled to the nearest limit: "0" and
                                   // "-3" become 1, "500" becomes 120, while " 15 " stays 15. The
                                   // flag is passed as nullopt, as only the lead time was edited.
                                   state.setAutoWarning(std::nullopt, std::clamp<qint64>(v, 1, 120));
                               });
                               vorlauf->setObjectName(QStringLiteral("auto-achtung-vorlauf"));
                               vorlauf->setFixedWidth(70);
                               vorlauf->setInputMethodHints(Qt::ImhDigitsOnly);
                               r->addWidget(vorlauf);
                               r->addWidget(textLabel(QStringLiteral("s"), 12));
                               karte->spalte()->addLayout(r);
                           }
                           s->addWidget(karte);
                           t.beimAuffrischen([&state, schalter, vorlauf] {
                               schalter->zeigen(state.autoWarning);
                               // Without this test the refresh would use a null pointer whenever
                               // the section was built with the heads-up off.
                               if (vorlauf) {
                                   vorlauf->zeigen(QString::number(state.autoWarningLeadSec));
                               }
                           });
                       }));
}

}  // namespace kulisso
