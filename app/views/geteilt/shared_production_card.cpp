/*
 * Builds one column of widgets once and afterwards only switches visibility, texts and enabled
 * states to match the AppState. Exactly one of three parts shows: the notice that no production is
 * open, the part for a production without a link, or the part for a linked one. Button actions go
 * through _run, which marks the card as busy, starts an asynchronous AppState action and passes
 * its outcome to melden, whose result line sits at the bottom. Role and checkbox changes go
 * straight to the state. While aufbauen fills the widgets, fuelltGerade_ keeps their signals from
 * writing back into the state.
 */
#include "views/geteilt/shared_production_card.h"

#include "l10n/app_localizations.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "services/geteilt/shared_abgleich.h"
#include "utils/dateien/dateiname.h"
#include "utils/dateien/speichern.h"
#include "utils/zusammenarbeit/production_merge.h"
#include "views/stil/icons.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// The parent owns the label. Plain text format matters because paths, error messages and conflict
// texts end up in these labels: a "<" or "&" in them is shown as it is and not read as markup.
QLabel* karteText(QWidget* parent, const QString& name, bool umbrechen = true) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setWordWrap(umbrechen);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// One base colour gives text, fill and border. The two translucent colours are written with their
// alpha part (HexArgb), since the default form of name() drops it and would make the box solid.
QString karteKasten(const QColor& farbe) {
    return QStringLiteral("color: %1; background: %2; border: 1px solid %3; border-radius: 8px; padding: 8px;")
        .arg(farbe.name(), mitDeckkraft(farbe, 0.12).name(QColor::HexArgb), mitDeckkraft(farbe, 0.45).name(QColor::HexArgb));
}

// Red marks errors and blocking states, green a success or a file that is up to date, amber things
// that wait or are restricted. The result line, the sync icon and the boxes share these three.
const QColor kKarteRot{0xE5, 0x39, 0x35};
const QColor kKarteGruen{0x43, 0xA0, 0x47};
const QColor kKarteAmber{0xF0, 0xA0, 0x20};

}  // namespace

// Trimming comes before the test for empty, so a name of blanks counts as no name: "  Hamlet "
// gives "Hamlet.kulisso", "   " with the fallback "Production" gives "Production.kulisso". The
// fallback passes through the same cleaning as a real name.
QString serverDateiName(const QString& name, const QString& fallback) {
    const QString n = name.trimmed();
    return erlaubterDateiname(n.isEmpty() ? fallback : n) + QStringLiteral(".kulisso");
}

// The codes a link stores as its role. Their order is the order in both role boxes, and aufbauen
// turns a role into a box index with indexOf on this list, so the boxes must be filled from it in
// full and in sequence.
const QStringList& SharedProductionCard::rollen() {
    static const QStringList r = {QStringLiteral("master"), QStringLiteral("regie"),      QStringLiteral("inspizienz"),
                                  QStringLiteral("licht"),  QStringLiteral("audio"),      QStringLiteral("video"),
                                  QStringLiteral("technik"), QStringLiteral("requisiten"), QStringLiteral("sonstige"),
                                  QStringLiteral("readonly")};
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    return r;
}

// Departments are tested first and get their localised name with a suffix, which sets them apart
// from the roles named below. A code that matches nothing comes back unchanged, so an unknown role
// still shows something readable.
QString SharedProductionCard::_roleLabel(const AppLocalizations& l, const QString& rolle) {
    if (gewerkCodes().contains(rolle))
        return gewerkLabel(l, rolle) + l.waehle(QStringLiteral(" (Abteilung)"), QStringLiteral(" (department)"));
    if (rolle == u"master") return QStringLiteral("Master (alles)");
    if (rolle == u"regie") return QStringLiteral("Regie");
    if (rolle == u"inspizienz") return QStringLiteral("Inspizienz");
    if (rolle == u"readonly") return QStringLiteral("Nur lesen");
    return rolle;
}

// The table holds opaque colours in the order alpha, red, green, blue. A role without an entry,
// such as "readonly", gets the grey default.
QColor SharedProductionCard::_roleColor(const QString& rolle) {
    static const QHash<QString, QRgb> farben = {
        {QStringLiteral("licht"), 0xFFFFC107},      {QStringLiteral("audio"), 0xFF4CAF50},
        {QStringLiteral("video"), 0xFF2196F3},      {QStringLiteral("technik"), 0xFF7C4DFF},
        {QStringLiteral("requisiten"), 0xFFFF7043}, {QStringLiteral("sonstige"), 0xFF90A4AE},
        {QStringLiteral("master"), 0xFFF0A020},     {QStringLiteral("regie"), 0xFFEC4899},
        {QStringLiteral("inspizienz"), 0xFF3B82F6}};
    // The role is reduced to its base department only when that base is a known department. Other
    // roles, such as "master" or "regie", are looked up under their own name.
    const QString basis = gewerkCodes().contains(baseGewerk(rolle)) ? baseGewerk(rolle) : rolle;
    return QColor::fromRgba(farben.value(basis, 0xFF9AA0AA));
}

// Formats the value in the time zone it carries, on a 24 hour clock. An invalid time gives an
// empty string.
QString SharedProductionCard::_time(const QDateTime& zeit) { return zeit.toString(QStringLiteral("HH:mm:ss")); }

// Creates the widgets without most of their texts; aufbauen fills those in, so a rebuild is enough
// to bring another language. At the end the card subscribes to its two sources. The first mask is
// the complement of the listed kinds of change, so a kind added later is included unless it is
// added to that list as well.
SharedProductionCard::SharedProductionCard(AppState& state, QWidget* parent) : StandAnsicht(parent), state_(state) {
    setObjectName(QStringLiteral("geteilt-karte"));
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(10);

    intro_ = karteText(this, QStringLiteral("geteilt-intro"));
    spalte->addWidget(intro_);
    keineProd_ = karteText(this, QStringLiteral("geteilt-keine"));
    spalte->addWidget(keineProd_);

    // Without a link: the role picker and "Put into folder".
    ohneLink_ = new QWidget(this);
    auto* ohne = new QVBoxLayout(ohneLink_);
    ohne->setContentsMargins(0, 0, 0, 0);
    auto* rolleReihe = new QHBoxLayout;
    rolleTitel_ = karteText(ohneLink_, QStringLiteral("geteilt-rolle-titel"), false);
    neueRolleWahl_ = new QComboBox(ohneLink_);
    neueRolleWahl_->setObjectName(QStringLiteral("geteilt-neue-rolle"));
    connect(neueRolleWahl_, &QComboBox::activated, this, [this](int i) {
        // The choice is kept in the state and not in the card, so it outlasts this widget and
        // neueRolle finds it again.
        if (!fuelltGerade_ && i >= 0) state_.sharedRolleGewaehlt = neueRolleWahl_->itemData(i).toString();
    });
    rolleReihe->addWidget(rolleTitel_);
    rolleReihe->addWidget(neueRolleWahl_, 1);
    ohne->addLayout(rolleReihe);
    ablegen_ = new PillButton(ic::folder_open, QString(), [this] { ablegen(); }, true, ohneLink_);
    ablegen_->setObjectName(QStringLiteral("geteilt-ablegen"));
    ohne->addWidget(ablegen_, 0, Qt::AlignLeft);
    spalte->addWidget(ohneLink_);

    // With a link.
    mitLink_ = new QWidget(this);
    auto* mit = new QVBoxLayout(mitLink_);
    mit->setContentsMargins(0, 0, 0, 0);
    mit->setSpacing(8);
    auto* dateiReihe = new QHBoxLayout;
    auto* dateiSpalte = new QVBoxLayout;
    dateiName_ = karteText(mitLink_, QStringLiteral("geteilt-datei"), false);
    dateiPfad_ = karteText(mitLink_, QStringLiteral("geteilt-pfad"), false);
    QFont klein = dateiPfad_->font();
    klein.setPixelSize(11);
    dateiPfad_->setFont(klein);
    dateiSpalte->addWidget(dateiName_);
    dateiSpalte->addWidget(dateiPfad_);
    dateiReihe->addLayout(dateiSpalte, 1);
    rolleChip_ = new QComboBox(mitLink_);
    rolleChip_->setObjectName(QStringLiteral("geteilt-rolle"));
    connect(rolleChip_, &QComboBox::activated, this, [this](int i) {
        // Without a selected item there is no role to set, and while aufbauen fills the box
        // nothing may be written back.
        if (fuelltGerade_ || i < 0) return;
        const Production* p = state_.currentProduction();
        if (!p) return;
        // Copied out of the box before the state changes, because a rebuild clears the box and its
        // items.
        const QString rolle = rolleChip_->itemData(i).toString();
        state_.setSharedRole(p->id, rolle);
        // The new role also becomes the suggestion for the next production that gets linked.
        state_.sharedRolleGewaehlt = rolle;
        const AppLocalizations& l = AppLocalizations::of(this);
        melden(l.waehle(QStringLiteral("Rolle gewechselt: "), QStringLiteral("Role changed: ")) + _roleLabel(l, rolle), true);
    });
    dateiReihe->addWidget(rolleChip_);
    mit->addLayout(dateiReihe);
    fehlt_ = karteText(mitLink_, QStringLiteral("geteilt-fehlt"));
    fehlt_->setStyleSheet(karteKasten(kKarteRot));
    mit->addWidget(fehlt_);
    auto* syncReihe = new QHBoxLayout;
    syncIcon_ = new QLabel(mitLink_);
    syncIcon_->setObjectName(QStringLiteral("geteilt-sync-icon"));
    syncIcon_->setFont(iconSchrift(20));
    auto* syncSpalte = new QVBoxLayout;
    syncTitel_ = karteText(mitLink_, QStringLiteral("geteilt-sync-titel"), false);
    syncZeile_ = karteText(mitLink_, QStringLiteral("geteilt-sync-zeile"), false);
    syncSpalte->addWidget(syncTitel_);
    syncSpalte->addWidget(syncZeile_);
    autoSync_ = new QCheckBox(mitLink_);
    autoSync_->setObjectName(QStringLiteral("geteilt-auto"));
    connect(autoSync_, &QCheckBox::toggled, this, [this](bool an) {
        // Unlike the boxes' activated signal, toggled also fires when code calls setChecked.
        // Without this test a rebuild that shows a changed setting would set it a second time.
        if (!fuelltGerade_) state_.setSharedAutoSync(an);
    });
    syncReihe->addWidget(syncIcon_);
    syncReihe->addLayout(syncSpalte, 1);
    syncReihe->addWidget(autoSync_);
    mit->addLayout(syncReihe);
    nurLesenReihe_ = new QWidget(mitLink_);
    auto* nlr = new QHBoxLayout(nurLesenReihe_);
    nlr->setContentsMargins(0, 0, 0, 0);
    nurLesenIcon_ = new QLabel(iconText(ic::visibility), nurLesenReihe_);
    nurLesenIcon_->setFont(iconSchrift(16));
    nurLesen_ = karteText(nurLesenReihe_, QStringLiteral("geteilt-nur-lesen"));
    for (QLabel* x : {nurLesenIcon_, nurLesen_}) x->setStyleSheet(QStringLiteral("color: %1;").arg(kKarteAmber.name()));
    nlr->addWidget(nurLesenIcon_);
    nlr->addWidget(nurLesen_, 1);
    mit->addWidget(nurLesenReihe_);
    konflikt_ = karteText(mitLink_, QStringLiteral("geteilt-konflikt"));
    konflikt_->setStyleSheet(karteKasten(kKarteRot));
    mit->addWidget(konflikt_);
    abgleichKonflikt_ = karteText(mitLink_, QStringLiteral("geteilt-abgleich-konflikt"));
    abgleichKonflikt_->setStyleSheet(karteKasten(kKarteAmber));
    mit->addWidget(abgleichKonflikt_);
    auto* knoepfe1 = new QHBoxLayout;
    speichern_ = new PillButton(ic::save, QString(), [this] {
        // The success text is picked at the click, so it follows the language in use at that
        // moment.
        const AppLocalizations& l = AppLocalizations::of(this);
        _run(&AppState::saveCurrentToShared, l.waehle(QStringLiteral("Gespeichert & zusammengeführt."), QStringLiteral("Saved & merged.")));
    }, true, mitLink_);
    speichern_->setObjectName(QStringLiteral("geteilt-speichern"));
    laden_ = new PillButton(ic::cloud_download, QString(), [this] {
        const AppLocalizations& l = AppLocalizations::of(this);
        _run(&AppState::pullCurrentFromShared, l.waehle(QStringLiteral("Team-Stand geladen."), QStringLiteral("Team state loaded.")));
    }, true, mitLink_);
    laden_->setObjectName(QStringLiteral("geteilt-laden"));
    knoepfe1->addWidget(speichern_);
    knoepfe1->addWidget(laden_);
    knoepfe1->addStretch(1);
    mit->addLayout(knoepfe1);
    auto* knoepfe2 = new QHBoxLayout;
    loesen_ = new PillButton(ic::link_off, QString(), [this] {
        const Production* p = state_.currentProduction();
        if (!p) return;
        // Unlinking reports no result of its own. The old message is dropped first, so it doesn't
        // stay below the part for unlinked productions.
        meldung_.reset();
        state_.unlinkShared(p->id);
    }, true, mitLink_);
    loesen_->setObjectName(QStringLiteral("geteilt-loesen"));
    neuAufsetzen_ = new PillButton(ic::refresh, QString(), [this] {
        const Production* p = state_.currentProduction();
        if (!p) return;
        // The baseline has to be reset before the pull starts, so that the pull already works
        // without the old one.
        state_.resetSharedBaseline(p->id);
        const AppLocalizations& l = AppLocalizations::of(this);
        _run(&AppState::pullCurrentFromShared,
             l.waehle(QStringLiteral("Abgleich neu aufgesetzt, Stand aus der Datei übernommen."),
                      QStringLiteral("Sync reset, state taken from the file.")));
    }, true, mitLink_);
    neuAufsetzen_->setObjectName(QStringLiteral("geteilt-neu"));
    knoepfe2->addWidget(loesen_);
    knoepfe2->addWidget(neuAufsetzen_);
    knoepfe2->addStretch(1);
    mit->addLayout(knoepfe2);
    spalte->addWidget(mitLink_);

    fussReihe_ = new QWidget(this);
    auto* fr = new QHBoxLayout(fussReihe_);
    fr->setContentsMargins(0, 0, 0, 0);
    auto* kreis = new QProgressBar(fussReihe_);
    // Minimum and maximum both 0 turn the bar into a busy indicator without a percentage, since
    // the actions report no progress.
    kreis->setRange(0, 0);
    kreis->setTextVisible(false);
    kreis->setFixedSize(18, 6);
    laeuft_ = kreis;
    fussIcon_ = new QLabel(fussReihe_);
    fussIcon_->setFont(iconSchrift(16));
    fuss_ = karteText(fussReihe_, QStringLiteral("geteilt-meldung"));
    fr->addWidget(laeuft_);
    fr->addWidget(fussIcon_);
    fr->addWidget(fuss_, 1);
    spalte->addWidget(fussReihe_);
    // Takes up the spare height, so the parts stay together at the top when some of them are
    // hidden.
    spalte->addStretch(1);
    // The production's link and sharing state; not its cues, marks, titles or notes.
    folgen(&state_, &AppState::changed,
           ~quint32(Aenderung::Reiter | Aenderung::Cues | Aenderung::CueListe | Aenderung::Marken |
                    Aenderung::Verknuepfungen | Aenderung::Titel | Aenderung::Notizen));
    // What the sync owes the file and what it found comes with the edit that caused it,
    // whatever kind of edit that was.
    folgen(&state_._abgleich(), &SharedAbgleich::geaendert);
}

// Takes the action as a pointer to an AppState method that gets a callback. The callback receives
// an error text, or no value on success. The buttons whose work ends in such a callback come
// through here, which keeps the busy state and the result line in step.
void SharedProductionCard::_run(void (AppState::*aktion)(std::function<void(std::optional<QString>)>),
                                const QString& erfolg) {
    // Set before the rebuild, which reads it to disable the buttons and to show the busy row in
    // place of the last message.
    arbeitet_ = true;
    meldung_.reset();
    neuAufbauen();
    // The action may finish after the card is deleted, so the callback holds a guarded pointer.
    // The success text is captured by value for the same reason: the reference passed in may
    // belong to a temporary that is long gone by then.
    QPointer<SharedProductionCard> selbst(this);
    (state_.*aktion)([selbst, erfolg](std::optional<QString> fehler) {
        // A card that went away lets the action finish without showing its result.
        if (!selbst) return;
        // Cleared before melden, because melden rebuilds the card and the rebuild would otherwise
        // still show it as busy.
        selbst->arbeitet_ = false;
        selbst->melden(fehler ? *fehler : erfolg, !fehler.has_value());
    });
}

// Also used as the preselection in the box, so what the box suggests is what ablegen links with.
QString SharedProductionCard::neueRolle() const { return state_.sharedRolleGewaehlt.value_or(state_.activeGewerk); }

// Stores the message and rebuilds. One single-shot timer, created with the first message, serves
// all later ones. Each success starts it afresh: with 5000 ms, a success at 0 s followed by
// another at 3 s leaves the second one standing until 8 s.
void SharedProductionCard::melden(const QString& text, bool ok) {
    meldung_ = text;
    meldungOk_ = ok;
    if (!erfolgUhr_) {
        erfolgUhr_ = new QTimer(this);
        erfolgUhr_->setSingleShot(true);
        erfolgUhr_->setInterval(kErfolgMs);
        connect(erfolgUhr_, &QTimer::timeout, this, [this] {
            // The timer may still run from an earlier success when a new action starts. That
            // action has already cleared the message, so there is nothing to remove while it
            // works.
            if (!meldungOk_ || arbeitet_) return;
            meldung_.reset();
            neuAufbauen();
        });
    }
    // A failure must stop a timer left over from a success before it, since it is meant to stay.
    if (ok) erfolgUhr_->start();
    else erfolgUhr_->stop();
    neuAufbauen();
}

// Asks for a place, links the production to it and then saves into it. The link is made only after
// a path has been chosen.
void SharedProductionCard::ablegen() {
    const Production* p = state_.currentProduction();
    if (!p) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    const QString rolle = neueRolle();
    // The id is copied because the production may be gone or moved by the time the dialog closes.
    // The pointer isn't used again after that.
    const QString id = p->id;
    const std::optional<QString> pfad =
        speicherOrtWaehlen(this, l.waehle(QStringLiteral("Produktion im Server-Ordner ablegen"), QStringLiteral("Put production into the server folder")),
                           QStringLiteral(".kulisso"), serverDateiName(p->name, l.waehle(QStringLiteral("Produktion"), QStringLiteral("Production"))),
                           QStringLiteral("Kulisso"), {QStringLiteral("kulisso")});
    // No path means no place was chosen, and up to here nothing has been changed.
    if (!pfad) return;
    // Looks the production up again by its id, so no link is made for one that disappeared while
    // the dialog was open.
    if (!state_.productionById(id)) return;
    // The save below is given no path, so the link with its path and role has to exist first.
    state_.linkShared(id, *pfad, rolle);
    _run(&AppState::saveCurrentToShared, l.waehle(QStringLiteral("Abgelegt und verknüpft."), QStringLiteral("Placed and linked.")));
}

// Brings all widgets in line with the state. It keeps nothing from the previous run except what
// the members hold, so it can run after any change. The linked and unlinked parts are filled only
// when they show; a hidden part may hold old texts.
void SharedProductionCard::aufbauen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    const Theme& t = AppTheme::aktuell();
    // Must stay set until the last widget is filled and is cleared at the very end. An early
    // return in between would leave the boxes and the checkbox without effect.
    fuelltGerade_ = true;
    intro_->setText(l.waehle(
        QStringLiteral("Lege die Produktion als Datei in einen Server- oder NAS-Ordner, dann arbeiten alle an derselben "
                       "Show. Wo du seit dem letzten Abgleich etwas geändert hast, setzt sich deine Fassung durch, sonst "
                       "gilt die aus der Datei."),
        QStringLiteral("Put the production as a file into a server or NAS folder, then everyone works on the same show. "
                       "Where you changed something since the last sync, your version wins, otherwise the one in the "
                       "file applies.")));
    const Production* p = state_.currentProduction();
    // A link is asked for only when a production is open, so p and link together decide which of
    // the three parts is visible.
    const std::optional<SharedLink> link = p ? state_.sharedLinkFor(p->id) : std::nullopt;
    keineProd_->setVisible(!p);
    keineProd_->setText(l.waehle(QStringLiteral("Keine Produktion geöffnet."), QStringLiteral("No production is open.")));
    ohneLink_->setVisible(p && !link);
    mitLink_->setVisible(p && link);

    if (p && !link) {
        rolleTitel_->setText(l.waehle(QStringLiteral("Meine Rolle:"), QStringLiteral("My role:")));
        const QString gewaehlt = neueRolle();
        // Filled anew each time because the labels depend on the language. The code goes along as
        // item data, and that is what the handlers read, not the label.
        neueRolleWahl_->clear();
        for (const QString& r : rollen()) neueRolleWahl_->addItem(_roleLabel(l, r), r);
        // A role that isn't in the list gives -1, which leaves the box without a selection.
        neueRolleWahl_->setCurrentIndex(int(rollen().indexOf(gewaehlt)));
        ablegen_->setLabel(l.waehle(QStringLiteral("Im Ordner ablegen"), QStringLiteral("Put into folder")));
        ablegen_->setAktiviert(!arbeitet_);
    }
    if (p && link) {
        // Everything after the last slash: "/server/shows/hamlet.kulisso" gives "hamlet.kulisso".
        // Without a slash lastIndexOf returns -1, the cut starts at 0 and the whole text is kept.
        const QString name = link->path.mid(link->path.lastIndexOf(QLatin1Char('/')) + 1);
        // 220 pixels are set aside for the role box and the margins, and at least 120 are left for
        // the text: a card 600 wide gives 380, one 300 wide gives 120 and not 80. The path below
        // follows the same rule and stays readable in full in its tooltip.
        dateiName_->setText(dateiName_->fontMetrics().elidedText(name, Qt::ElideRight, qMax(120, width() - 220)));
        dateiPfad_->setText(dateiPfad_->fontMetrics().elidedText(link->path, Qt::ElideRight, qMax(120, width() - 220)));
        dateiPfad_->setToolTip(link->path);
        rolleChip_->clear();
        for (const QString& r : rollen()) rolleChip_->addItem(_roleLabel(l, r), r);
        // A role outside the list is displayed as master. This affects only the box and its
        // colour; the write checks further down ask about link->role itself.
        const QString gezeigt = rollen().contains(link->role) ? link->role : QStringLiteral("master");
        rolleChip_->setCurrentIndex(int(rollen().indexOf(gezeigt)));
        rolleChip_->setToolTip(l.waehle(QStringLiteral("Rolle wechseln"), QStringLiteral("Switch role")));
        const QColor rf = _roleColor(gezeigt);
        rolleChip_->setStyleSheet(QStringLiteral("QComboBox { color: %1; border: 1px solid %1; border-radius: 6px; padding: 2px 6px; }")
                                      .arg(rf.name()));
        // The role can't change under a running action.
        rolleChip_->setEnabled(!arbeitet_);
        // The box explains the missing file at length. That is why the status line below leaves
        // out the error text while the file is missing.
        fehlt_->setVisible(state_.sharedFileMissing());
        fehlt_->setText(l.waehle(QStringLiteral("Geteilte Datei nicht gefunden"), QStringLiteral("Shared file not found")) +
                        QStringLiteral("\n") +
                        l.waehle(QStringLiteral("Das Netzlaufwerk ist getrennt oder die Datei wurde gelöscht. Bis der Ordner "
                                                "wieder erreichbar ist, sperrt Kulisso das Bearbeiten, die Vorstellung bleibt "
                                                "bedienbar. Danach holt Kulisso von selbst nach. Wurde die Datei mit Absicht "
                                                "entfernt, löse unten die Verknüpfung."),
                                 QStringLiteral("The network drive is disconnected or the file was deleted. Until the folder "
                                                "is reachable again, Kulisso locks editing, the show view stays usable. "
                                                "Afterwards Kulisso catches up by itself. If the file was removed on purpose, "
                                                "unlink it below.")));
        const bool an = state_.sharedAutoSync;
        // The sync object remembers which file its open changes belong to. They count here only
        // when that is the file of this link and the role may write; a read-only role owes the
        // file nothing.
        const SharedAbgleich& abgleich = state_._abgleich();
        // Green only while the file holds everything of this computer's.
        const bool offen = abgleich.ausstehend() && roleCanWrite(link->role) && abgleich.pfad() == link->path;
        const std::optional<QString> fehler = state_.sharedSyncError();
        syncIcon_->setText(iconText(an ? ic::sync : ic::sync_disabled));
        // The first match wins: an error is red even with changes waiting, waiting changes are
        // amber even with auto sync off, and green needs auto sync on with nothing left open.
        const QColor iconFarbe = fehler ? kKarteRot : offen ? kKarteAmber : an ? kKarteGruen : t.textLeise;
        syncIcon_->setStyleSheet(QStringLiteral("color: %1;").arg(iconFarbe.name()));
        syncTitel_->setText(l.waehle(QStringLiteral("Automatisch synchronisieren"), QStringLiteral("Sync automatically")));
        const std::optional<QDateTime> zuletzt = state_.sharedLastSync();
        // The time of the last sync appears only when nothing is waiting, since it would otherwise
        // suggest that the file is up to date. With auto sync on and changes waiting, the general
        // text stands here and the next line gives the details.
        QString zeile = !an ? l.waehle(QStringLiteral("aus, nur über die Knöpfe unten"), QStringLiteral("off, only via the buttons below"))
                        : zuletzt && !offen
                            ? l.waehle(QStringLiteral("Zuletzt synchronisiert: "), QStringLiteral("Last synced: ")) + _time(*zuletzt)
                            : l.waehle(QStringLiteral("aktiv, speichert und lädt von selbst"), QStringLiteral("on, saves and loads by itself"));
        if (offen) {
            // Stays empty when no starting time is known.
            const QString seit = abgleich.ausstehendSeit() ? _time(*abgleich.ausstehendSeit()) : QString();
            // Can be below 1 although something is waiting; the text then speaks of the changes
            // without a number.
            const int n = abgleich.ausstehendeAenderungen();
            // "3 Änderungen" / "3 changes", or "deine Änderungen" when a pull found them.
            const QString was = n >= 1 ? l.anzahl(n, QStringLiteral("%1 Änderung"), QStringLiteral("%1 Änderungen"),
                                                  QStringLiteral("%1 change"), QStringLiteral("%1 changes"))
                                       : l.waehle(QStringLiteral("deine Änderungen"), QStringLiteral("your changes"));
            // The count and the time are filled in by one arg call, so neither can be taken for a
            // placeholder of the other. The error is appended afterwards and a "%" in it stays
            // untouched.
            zeile += QStringLiteral("\n") +
                     (fehler && !state_.sharedFileMissing()
                          ? l.waehle(QStringLiteral("Nicht gespeichert: %1 seit %2 nur auf diesem Rechner. "),
                                     QStringLiteral("Not saved: %1 since %2 on this computer only. "))
                                    .arg(was, seit) + *fehler
                          : l.waehle(QStringLiteral("Noch nicht in der Datei: %1 seit %2."),
                                     QStringLiteral("Not in the file yet: %1 since %2.")).arg(was, seit));
        } else if (fehler && !state_.sharedFileMissing()) {
            // Nothing is waiting, but the last sync reported an error: its text alone is added
            // below the first line.
            zeile += QStringLiteral("\n") + *fehler;
        }
        syncZeile_->setText(zeile);
        // Wrapping is on only for the longer texts, those with waiting changes or an error.
        syncZeile_->setWordWrap(offen || fehler);
        syncZeile_->setStyleSheet(fehler ? QStringLiteral("color: %1;").arg(kKarteRot.name()) : QString());
        // Emits toggled when the value differs from the one shown; fuelltGerade_ catches that.
        autoSync_->setChecked(an);
        // Decides on both the read-only notice and the save button. Loading stays possible without
        // the right to write.
        const bool darf = roleCanWrite(link->role);
        nurLesenReihe_->setVisible(!darf);
        nurLesen_->setText(l.waehle(QStringLiteral("Rolle „Nur lesen“, du siehst alles, speicherst aber nichts."),
                                    QStringLiteral("Role “read only”, you see everything but save nothing.")));
        konflikt_->setVisible(state_.sharedRoleConflict.has_value());
        konflikt_->setText(state_.sharedRoleConflict ? rollenKonfliktText(l, *state_.sharedRoleConflict) : QString());
        // The text below is set even when the list is empty, which does no harm because the label
        // is hidden then.
        abgleichKonflikt_->setVisible(!abgleich.konflikte().isEmpty());
        abgleichKonflikt_->setText(
            abgleich.konflikte().join(QLatin1Char('\n')) +
            l.waehle(QStringLiteral("\nDie überschriebene Fassung steht als Notiz bei den Probennotizen."),
                     QStringLiteral("\nThe overwritten version is kept as a note among the rehearsal notes.")));
        speichern_->setLabel(l.waehle(QStringLiteral("Jetzt speichern"), QStringLiteral("Save now")));
        speichern_->setAktiviert(!arbeitet_ && darf);
        laden_->setLabel(l.waehle(QStringLiteral("Jetzt laden"), QStringLiteral("Load now")));
        laden_->setAktiviert(!arbeitet_);
        loesen_->setLabel(l.waehle(QStringLiteral("Verknüpfung lösen"), QStringLiteral("Unlink")));
        loesen_->setAktiviert(!arbeitet_);
        neuAufsetzen_->setLabel(l.waehle(QStringLiteral("Abgleich neu aufsetzen"), QStringLiteral("Reset sync")));
        neuAufsetzen_->setAktiviert(!arbeitet_);
    }

    // The foot row has three states: busy, a message, or hidden. Busy is tested first, so the
    // moving bar and an old result can't appear together.
    laeuft_->setVisible(arbeitet_);
    fussIcon_->setVisible(!arbeitet_);
    if (arbeitet_) {
        fussReihe_->setVisible(true);
        fuss_->setVisible(true);
        fuss_->setText(l.waehle(QStringLiteral("Arbeite…"), QStringLiteral("Working…")));
        fuss_->setStyleSheet(QStringLiteral("color: %1;").arg(t.textLeise.name()));
    } else if (meldung_) {
        fussReihe_->setVisible(true);
        fuss_->setVisible(true);
        fuss_->setText(*meldung_);
        const QString farbe = QStringLiteral("color: %1;").arg((meldungOk_ ? kKarteGruen : kKarteRot).name());
        fuss_->setStyleSheet(farbe);
        fussIcon_->setText(iconText(meldungOk_ ? ic::check_circle : ic::error_outline));
        fussIcon_->setStyleSheet(farbe);
    } else {
        fussReihe_->setVisible(false);
        fuss_->setVisible(false);
    }
    fuelltGerade_ = false;
}

}  // namespace kulisso
