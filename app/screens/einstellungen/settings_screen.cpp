/*
 * Builds the settings tab from one table of categories, which supplies the tiles on the left and
 * the keys that choose the page on the right. Tile taps and state notifications lead to aufbauen,
 * which rebuilds the page only when category or language no longer match the page shown and then
 * refreshes the parts the page registered through SeitenBau. The shared-production and session
 * views outlive the pages, so they are moved back to the screen before a page is deleted. The
 * shared-production section and the modal rename dialog are built here as well.
 */
#include "screens/einstellungen/settings_screen.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "screens/einstellungen/einstellungen_teile.h"
#include "screens/einstellungen/kategorie_kachel.h"
#include "views/dialoge/app_dialog.h"
#include "views/stil/icons.h"
#include "views/knoepfe/knoepfe.h"
#include "views/geteilt/shared_production_card.h"
#include "screens/produktionen/prod_dialog.h"
#include "views/stil/theme.h"
#include "views/programm/tour_anker.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// Keys are read as Latin-1 and must stay plain ASCII; labels are read as UTF-8 and may hold
// umlauts.
struct KategorieInfo {
    const char* key;
    const char* de;
    const char* en;
    Icon icon;
};

// The row order is the order of the tiles and of kategorien(). A new category needs a row here and
// a branch in seiteBauen; without the branch its tile opens an empty page.
const QList<KategorieInfo>& kategorieTabelle() {
    static const QList<KategorieInfo> t{
        {"allgemein", "Allgemein", "General", ic::tune},
        {"haus", "Eigenes Haus", "My venue", ic::theater_comedy},
        {"shows", "Produktionen & Daten", "Productions & Data", ic::folder},
        {"showcontrol", "Showcontrol", "Show Control", ic::cable},
        {"session", "Session", "Session", ic::groups},
        {"shortcuts", "Tastenkürzel", "Shortcuts", ic::keyboard},
        {"hilfe", "Hilfe & Info", "Help & Info", ic::help},
        {"recht", "Rechtliches", "Legal", ic::gavel},
    };
    return t;
}

}  // namespace

// ---- SeitenBau --------------------------------------------------------------------------

QString SeitenBau::w(const char* de, const char* en) const {
    return AppLocalizations::of(kontext).waehle(QString::fromUtf8(de), QString::fromUtf8(en));
}

bool SeitenBau::englisch() const { return AppLocalizations::of(kontext).istEnglisch(); }

// Creates a part and records it in the screen's list, which is how aufbauen reaches it for later
// refreshes. No parent is passed, so the caller has to place the returned part in the page's
// layout, which then gives it an owner.
EinstellungsTeil* SeitenBau::teil(std::function<QString()> struktur, EinstellungsTeil::Bauen bauen) const {
    auto* t = new EinstellungsTeil(std::move(struktur), std::move(bauen));
    teile.append(t);
    return t;
}

void SeitenBau::abschnitt(const QString& titel, Icon icon, QWidget* inhalt) const {
    spalte->addWidget(einstellungsAbschnitt(titel, icon, inhalt));
}

// ---- SettingsScreen ---------------------------------------------------------------------

const QStringList& SettingsScreen::kategorien() {
    // Derived from the table once, at the first call, so keys and tiles cannot get out of step.
    static const QStringList k = [] {
        QStringList l;
        for (const KategorieInfo& i : kategorieTabelle()) l << QString::fromLatin1(i.key);
        return l;
    }();
    return k;
}

SettingsScreen::SettingsScreen(AppState& state, QWidget* parent) : StandAnsicht(parent), state_(state) {
    setObjectName(QStringLiteral("settings-screen"));
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(0);

    auto* links = new QScrollArea(this);
    links->setObjectName(QStringLiteral("einstellungen-kategorien"));
    // 210 less the two side margins of 10 leaves 190, the width a tile asks for in its sizeHint.
    links->setFixedWidth(210);
    links->setWidgetResizable(true);
    links->setFrameShape(QFrame::NoFrame);
    auto* spalte = new QWidget;
    spalte->setObjectName(QStringLiteral("einstellungen-kategorien-spalte"));
    auto* sl = new QVBoxLayout(spalte);
    sl->setContentsMargins(10, 14, 10, 14);
    sl->setSpacing(4);
    for (const KategorieInfo& i : kategorieTabelle()) {
        // The tap handler takes its own copy of the key, because it runs long after this loop has
        // ended.
        const QString key = QString::fromLatin1(i.key);
        auto* k = new KategorieKachel(key, i.icon, QString::fromUtf8(i.de), QString::fromUtf8(i.en),
                                      [this, key] { kategorieWaehlen(key); }, spalte);
        // The anchor name is the prefix plus the key, for example "cat_allgemein", so renaming a
        // key also renames its tour anchor.
        tourAnchor(QStringLiteral("cat_") + key)->anheften(k);
        kacheln_.append(k);
        sl->addWidget(k);
    }
    sl->addStretch(1);
    links->setWidget(spalte);
    zeile->addWidget(links);

    auto* trenner = new QFrame(this);
    trenner->setObjectName(QStringLiteral("einstellungen-trenner"));
    trenner->setFrameShape(QFrame::VLine);
    trenner->setFixedWidth(1);
    zeile->addWidget(trenner);

    rechts_ = new QScrollArea(this);
    rechts_->setObjectName(QStringLiteral("einstellungen-rechts"));
    rechts_->setWidgetResizable(true);
    rechts_->setFrameShape(QFrame::NoFrame);
    zeile->addWidget(rechts_, 1);

    // Settings, the house, productions and the session's status: an edit of cues, marks,
    // titles or notes (a session peer typing) changes nothing shown here, and the
    // diagnostic section reads the log file at every refresh.
    folgen(&state_, &AppState::changed,
           Aenderung::Einstellungen | Aenderung::Produktion | Aenderung::Zustand | Aenderung::Auswahl);
}

SettingsScreen::~SettingsScreen() = default;

// Returns null for a key without a tile.
KategorieKachel* SettingsScreen::kachel(const QString& key) const {
    for (KategorieKachel* k : kacheln_)
        if (k->key() == key) return k;
    return nullptr;
}

void SettingsScreen::kategorieWaehlen(const QString& key) {
    // A tap on the selected tile ends here, so the page keeps its focus and typed text. The key
    // itself is not checked: one from outside kategorien() would select no tile and show an empty
    // page.
    if (key == kategorie_) return;
    kategorie_ = key;
    sofortAufbauen();
}

// Shared by setGeteilt and setSitzung. The view must not be null; it waits hidden as a child of
// the screen until seiteBauen puts it on a page.
void SettingsScreen::behalten(QPointer<QWidget>& platz, QWidget* inhalt) {
    if (platz) platz->deleteLater();
    platz = inhalt;
    inhalt->setParent(this);
    inhalt->hide();
    // Category and language are unchanged here, so without clearing the key aufbauen would see a
    // match and keep the page without the new view.
    gebaut_.clear();
    neuAufbauen();
}

void SettingsScreen::setGeteilt(QWidget* inhalt) { behalten(geteilt_, inhalt); }

void SettingsScreen::setSitzung(QWidget* inhalt) { behalten(sitzung_, inhalt); }

// A widget deletes its children, so a kept view still sitting in the old page would go with it.
// Making the screen its parent again prevents that; a view already deleted elsewhere reads as null
// and is skipped.
void SettingsScreen::behalteneLoesen() {
    for (QWidget* w : {geteilt_.data(), sitzung_.data()}) {
        if (!w) continue;
        w->hide();
        w->setParent(this);
    }
}

void SettingsScreen::aufbauen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    for (KategorieKachel* k : kacheln_) {
        k->setGewaehlt(k->key() == kategorie_);
        k->setLabel(l.waehle(k->labelDe(), k->labelEn()));
    }
    // The key joins both things that force a rebuild, for example "shows|" plus the locale name.
    // Any other notification yields the same key and only runs the refresh below.
    const QString schluessel = kategorie_ + QLatin1Char('|') + l.localeName();
    if (schluessel != gebaut_) {
        seiteBauen();
        gebaut_ = schluessel;
    }
    // Runs after a rebuild too, so new and existing parts take the same path. The pointers turn
    // null when a part is deleted, hence the test.
    for (const QPointer<EinstellungsTeil>& t : std::as_const(teile_))
        if (t) t->auffrischen();
}

void SettingsScreen::seiteBauen() {
    // Has to come first, while the kept views can still be taken out of the old page.
    behalteneLoesen();
    // The old page lives on until the event loop deletes it; clearing the list keeps later
    // refreshes away from its parts.
    teile_.clear();
    // QScrollArea::setWidget deletes the widget it holds at once. Taking the page out first hands
    // its ownership to this method, which can then defer the deletion.
    if (seite_) {
        // A control of the old page may be running its handler.
        rechts_->takeWidget();
        seite_->hide();
        seite_->deleteLater();
    }
    seite_ = new QWidget;
    seite_->setObjectName(QStringLiteral("einstellungen-seite-") + kategorie_);
    auto* spalte = new QVBoxLayout(seite_);
    spalte->setContentsMargins(28, 24, 28, 24);
    spalte->setSpacing(0);
    // The builder exists only during this call, so a handler that a page installs must not keep a
    // reference to it.
    const SeitenBau b{state_, this, spalte, teile_};

    if (kategorie_ == QLatin1String("allgemein")) {
        allgemeinSeite(b);
    } else if (kategorie_ == QLatin1String("haus")) {
        hausSeite(b);
    } else if (kategorie_ == QLatin1String("shows")) {
        showsSeite(b, geteilt_);
    } else if (kategorie_ == QLatin1String("showcontrol")) {
        showcontrolSeite(b);
    } else if (kategorie_ == QLatin1String("session")) {
        // Until setSitzung has supplied a panel the page stays empty; that call then forces a
        // rebuild.
        if (sitzung_) {
            // The view was hidden explicitly while it was parked, and such a widget does not
            // reappear just because its new parent is shown.
            sitzung_->show();
            b.abschnitt(b.w("Session / Zusammenarbeit", "Session / Collaboration"), ic::groups, sitzung_);
        }
    } else if (kategorie_ == QLatin1String("shortcuts")) {
        tastenSeite(b);
    } else if (kategorie_ == QLatin1String("hilfe")) {
        hilfeSeite(b);
    } else if (kategorie_ == QLatin1String("recht")) {
        rechtSeite(b);
    }
    // Takes up the spare height so that short pages keep their sections at the top.
    spalte->addStretch(1);
    rechts_->setWidget(seite_);
}

// ---- Shared production -------------------------------------------------------------------

namespace {

// Holds the shared-production card and the button below it. The button is created without a label;
// texte() sets it at the end of construction and again at each language change. The state must
// outlive this widget, since the button's handler keeps a pointer to it.
class GeteiltInhalt : public QWidget {
public:
    explicit GeteiltInhalt(AppState& state) {
        auto* spalte = new QVBoxLayout(this);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(10);
        spalte->addWidget(new SharedProductionCard(state));
        AppState* s = &state;
        oeffnen_ = new PillButton(ic::dns, {}, [this, s] { _ProdDialog::_openFromServer(this, *s); });
        oeffnen_->setObjectName(QStringLiteral("geteilt-oeffnen"));
        auto* reihe = new QHBoxLayout;
        reihe->addWidget(oeffnen_);
        reihe->addStretch(1);
        spalte->addLayout(reihe);
        texte();
    }

protected:
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        if (e->type() == QEvent::LanguageChange) texte();
    }

private:
    void texte() {
        oeffnen_->setLabel(AppLocalizations::of(this).waehle(QStringLiteral("Aus Server-/NAS-Ordner öffnen"),
                                                            QStringLiteral("Open from a server/NAS folder")));
    }
    PillButton* oeffnen_;
};

}  // namespace

// Returned without a parent, so the caller takes ownership, for example by handing it to
// setGeteilt.
QWidget* geteiltAbschnitt(AppState& state) { return new GeteiltInhalt(state); }

// ---- Rename dialog ----------------------------------------------------------------------

void renameProductionDialog(QWidget* kontext, AppState& state, const QString& id, const QString& aktuellerName) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    auto* inhalt = new QWidget;
    auto* s = new QVBoxLayout(inhalt);
    s->setContentsMargins(0, 0, 0, 0);
    auto* feld = new QLineEdit(aktuellerName, inhalt);
    feld->setObjectName(QStringLiteral("umbenennen-feld"));
    feld->setPlaceholderText(l.waehle(QStringLiteral("Neuer Name…"), QStringLiteral("New name…")));
    s->addWidget(feld);
    auto* abbrechen = new QPushButton(l.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    abbrechen->setObjectName(QStringLiteral("umbenennen-abbrechen"));
    auto* umbenennen = new QPushButton(l.waehle(QStringLiteral("Umbenennen"), QStringLiteral("Rename")));
    umbenennen->setObjectName(QStringLiteral("umbenennen-ok"));
    // The dialog deletes itself when it closes.
    auto* dialog = new AppDialog(kontext, l.waehle(QStringLiteral("Produktion umbenennen"), QStringLiteral("Rename the production")),
                                 {}, ic::edit, std::nullopt, inhalt, {abbrechen, umbenennen});
    QObject::connect(abbrechen, &QPushButton::clicked, dialog, &QDialog::reject);
    AppState* st = &state;
    // Common to the button and the Return key. The name is read before accept(), because closing
    // the dialog also disposes of the field. "  Hamlet " is passed on as "Hamlet", while "   "
    // trims to nothing and just closes the dialog.
    const auto fertig = [dialog, feld, st, id] {
        const QString name = feld->text().trimmed();
        dialog->accept();
        if (!name.isEmpty()) st->renameProduction(id, name);
    };
    // With the dialog as context, both connections end when it is deleted.
    QObject::connect(umbenennen, &QPushButton::clicked, dialog, fertig);
    QObject::connect(feld, &QLineEdit::returnPressed, dialog, fertig);
    feld->setFocus();
    // Blocks until the dialog closes, so a rename has been carried out by the time this function
    // returns. The dialog pointer must not be used afterwards.
    dialog->exec();
}

}  // namespace kulisso
