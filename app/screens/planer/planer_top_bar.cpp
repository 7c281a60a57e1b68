/*
 * Builds the bar above a scene's cue list, with editable title and note, cue count, start-number
 * badge and buttons for bulk creation, numbering, PDF export and search. The bar remembers one
 * scene id, set when a scene is shown, and its edits and bulk dialog act on that id. PDF export
 * and search run through a shared set of optional hooks; an unset hook leaves its button disabled.
 * The export works on a copy of the production and continues in callbacks, which first check that
 * the bar still exists. The bulk dialog uses one function for both its preview and its final
 * check, so both judge the input alike.
 */
#include "screens/planer/planer_top_bar.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "providers/geteilt/eingabe_lauf.h"
#include "providers/cues/app_state_nummern.h"
#include "providers/produktion_suche.h"
#include "utils/berichte/cue_sheet_pdf.h"
#include "utils/cues/cue_nummern.h"
#include "utils/austausch/lese_fehler.h"
#include "utils/dateien/speichern.h"
#include "utils/host/zustellen.h"
#include "views/dialoge/app_dialog.h"
#include "views/cues/cue_nummern_fenster.h"
#include "views/dialoge/hinweise.h"
#include "views/felder/eingabe_wache.h"
#include "views/stil/icons.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace kulisso {

namespace {

// A code outside `gewerkCodes()` takes the accent colour, so the dialog and the badge have a
// colour to draw with whatever department is active.
QColor leisteGewerkFarbe(const QString& g) {
    return gewerkCodes().contains(g) ? QColor::fromRgba(QRgb(gewerkFarbe(g))) : farben::akzent;
}
// Falls back to "Q" for a code outside `gewerkCodes()`, in step with the colour fallback above.
QString leisteBuchstabe(const QString& g) { return gewerkCodes().contains(g) ? gewerkBuchstabe(g) : QStringLiteral("Q"); }

// The German department names serve both languages in these composed texts.
QString deutscherGewerkName(const QString& g) {
    // Built once, on the first call, and then shared by all later ones.
    static const QHash<QString, QString> namen{
        {QStringLiteral("licht"), QStringLiteral("Licht")},       {QStringLiteral("audio"), QStringLiteral("Audio")},
        {QStringLiteral("video"), QStringLiteral("Video")},       {QStringLiteral("technik"), QStringLiteral("Technik")},
        {QStringLiteral("requisiten"), QStringLiteral("Requisiten")}, {QStringLiteral("sonstige"), QStringLiteral("Sonstige")}};
    // A code that is not in the table yields an empty string, so the composed texts then simply
    // lack the name.
    return namen.value(g);
}

// The icon is coloured with the theme in force when the button is made. The tooltip is left to
// `SceneTopBar::zeigen`, because its text depends on the language.
QToolButton* leistenKnopf(Icon icon, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setIcon(alsQIcon(icon, AppTheme::aktuell().textLeise, 20));
    b->setFixedSize(32, 32);
    b->setAutoRaise(true);
    return b;
}

// Success and failure carry different keys, so the two kinds of notice can be told apart by name
// as well as by the error flag.
void leisteHinweis(QWidget* kontext, const QString& text, bool fehler) {
    hinweisSofort(kontext, text, fehler ? QStringLiteral("cue-sheet-fehler") : QStringLiteral("cue-sheet-exportiert"), fehler);
}

}  // namespace

// One instance for the whole program, made on the first call and handed out by mutable reference
// so that hooks can be set from outside. The bar asks for a hook when it needs it instead of
// keeping a copy, but the enabled state of its buttons follows only at the next `zeigen`.
PlanerNahtstellen& planerNahtstellen() {
    static PlanerNahtstellen n;
    return n;
}

// Works out which numbers a bulk creation would give, without changing the production. An empty
// `nummern` is the sign for "cannot create": it comes back for a missing production, a count below
// 1 or a start text that is no number. The dialog hides its preview and disables its create button
// on that sign.
BulkVorschau bulkVorschau(const Production* production, const QString& gewerk, const QString& sceneId, int count,
                          const QString& eingabe, const QString& vorschlag) {
    BulkVorschau v;
    QString e = eingabe.trimmed();
    e.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!production || count < 1) return v;
    // An untouched suggestion leaves `v.start` at its initial value, so the numbering is not
    // pinned to a typed start. Only a differing text is parsed: with the suggestion "7", the input
    // " 7 " still counts as untouched after trimming, while "8" sets the start to 8.
    if (e != vorschlag) {
        bool ok = false;
        const double d = e.toDouble(&ok);
        if (!ok) return v;
        v.start = d;
    }
    v.nummern = bulkCueNummern(*production, gewerk, sceneId, count, v.start);
    return v;
}

// Opens the dialog without blocking and returns it at once; the cues are added later, from the
// click handler of the create button. Department, colour, letter and suggestion are read once here
// and stay fixed while it is open, whereas the production is fetched anew for each preview. The
// dialog deletes itself on closing, so a caller must not hold on to the plain pointer.
QDialog* showBulkCueDialog(QWidget* kontext, AppState& state, const QString& sceneId) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    const QString gewerk = state.activeGewerk;
    const QColor farbe = leisteGewerkFarbe(gewerk);
    const QString buchstabe = leisteBuchstabe(gewerk);
    const Production* p = state.currentProduction();
    const QString vorschlag = p ? AppStateNummern::naechsteNummerFuer(state, gewerk, sceneId) : QStringLiteral("1");
    // `szeneMitId` takes a non-const production, hence the cast; the scene found is only read
    // here. An unknown id leaves the title empty.
    const Scene* szene = p ? szeneMitId(const_cast<Production*>(p), sceneId) : nullptr;
    const QString szenenTitel = szene ? szene->title : QString();

    auto* inhalt = new QWidget;
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    // Both values go into a single `arg` call, so a scene title that itself contains "%2" is not
    // filled in a second time. The numbered places also let the English sentence name the
    // department first.
    auto* satz = new QLabel(l.waehle(QStringLiteral("In „%1“ werden %2-Cues angelegt."),
                                     QStringLiteral("%2 cues are created in “%1”."))
                                .arg(szenenTitel, deutscherGewerkName(gewerk)),
                            inhalt);
    satz->setWordWrap(true);
    satz->setStyleSheet(QStringLiteral("color:grey"));
    spalte->addWidget(satz);

    auto* reihe = new QHBoxLayout;
    auto* links = new QVBoxLayout;
    links->addWidget(new QLabel(l.waehle(QStringLiteral("Start-Nummer"), QStringLiteral("Start number")), inhalt));
    auto* box = new QFrame(inhalt);
    box->setFixedWidth(110);
    box->setStyleSheet(QStringLiteral("QFrame{background:%1;border:1px solid %2;border-radius:8px}")
                           .arg(mitDeckkraft(farbe, 0.1).name(QColor::HexArgb), mitDeckkraft(farbe, 0.4).name(QColor::HexArgb)));
    auto* bz = new QHBoxLayout(box);
    bz->setContentsMargins(6, 2, 6, 2);
    auto* bl = new QLabel(buchstabe, box);
    QFont schwer = bl->font();
    schwer.setPointSize(20);
    schwer.setWeight(QFont::Black);
    bl->setFont(schwer);
    bl->setStyleSheet(QStringLiteral("color:%1;border:none;background:transparent").arg(farbe.name()));
    auto* start = new QLineEdit(vorschlag, box);
    start->setObjectName(QStringLiteral("bulk-start"));
    start->setFont(schwer);
    start->setFrame(false);
    start->setStyleSheet(QStringLiteral("border:none;background:transparent"));
    bz->addWidget(bl);
    bz->addWidget(start, 1);
    links->addWidget(box);
    reihe->addLayout(links);
    reihe->addStretch();
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(new QLabel(l.waehle(QStringLiteral("Anzahl"), QStringLiteral("Count")), inhalt));
    auto* zaehler = new QHBoxLayout;
    auto* minus = new QToolButton(inhalt);
    minus->setObjectName(QStringLiteral("bulk-minus"));
    minus->setText(QStringLiteral("−"));
    auto* anzahlLabel = new QLabel(inhalt);
    anzahlLabel->setObjectName(QStringLiteral("bulk-anzahl"));
    QFont gross = anzahlLabel->font();
    gross.setPointSize(22);
    gross.setWeight(QFont::Black);
    anzahlLabel->setFont(gross);
    anzahlLabel->setStyleSheet(QStringLiteral("color:%1").arg(farbe.name()));
    anzahlLabel->setAlignment(Qt::AlignCenter);
    anzahlLabel->setMinimumWidth(48);
    auto* plus = new QToolButton(inhalt);
    plus->setObjectName(QStringLiteral("bulk-plus"));
    plus->setText(QStringLiteral("+"));
    for (QToolButton* b : {minus, plus}) {
        b->setFixedSize(32, 32);
        b->setStyleSheet(QStringLiteral("QToolButton{background:#eee;border-radius:6px;font-size:20px}"
                                        "QToolButton:hover{color:%1}")
                             .arg(farben::akzent.name()));
    }
    zaehler->addWidget(minus);
    zaehler->addWidget(anzahlLabel);
    zaehler->addWidget(plus);
    rechts->addLayout(zaehler);
    reihe->addLayout(rechts);
    spalte->addLayout(reihe);
    auto* chips = new QHBoxLayout;
    chips->addStretch();
    QList<QPushButton*> schnell;
    // The label doubles as the value: `neu` and the click handler read the number back from the
    // button text, so it must stay a plain integer.
    for (int v : {5, 10, 14, 20}) {
        auto* c = new QPushButton(QString::number(v), inhalt);
        c->setObjectName(QStringLiteral("bulk-schnell-%1").arg(v));
        chips->addWidget(c);
        schnell.append(c);
    }
    chips->addStretch();
    spalte->addLayout(chips);
    auto* vorschau = new QLabel(inhalt);
    vorschau->setObjectName(QStringLiteral("bulk-vorschau"));
    vorschau->setStyleSheet(QStringLiteral("background:%1;color:%2;border-radius:6px;padding:6px")
                                .arg(mitDeckkraft(farbe, 0.12).name(QColor::HexArgb), farbe.darker(130).name()));
    spalte->addWidget(vorschau);

    auto* abbrechen = new QPushButton(l.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    abbrechen->setObjectName(QStringLiteral("bulk-abbrechen"));
    auto* anlegen = new QPushButton;
    anlegen->setObjectName(QStringLiteral("bulk-anlegen"));
    anlegen->setIcon(alsQIcon(ic::add, Qt::white, 18));
    anlegen->setDefault(true);
    anlegen->setStyleSheet(gefuelltStil(farbe, QStringLiteral("border-radius:6px;padding:6px 12px;")));
    auto* d = new AppDialog(kontext, l.waehle(QStringLiteral("Mehrere Cues erstellen"), QStringLiteral("Create multiple cues")),
                            {}, ic::playlist_add, farbe, inhalt, {abbrechen, anlegen}, 340);
    d->setObjectName(QStringLiteral("bulk-dialog"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    // The handlers outlive this function and each holds its own copy of the captures. The shared
    // pointer gives them one common count, which starts at 5 and so marks the first quick button
    // when the dialog opens.
    auto anzahl = std::make_shared<int>(5);
    AppState* st = &state;
    // Brings everything that depends on count or start text up to date in one go: the number, the
    // marked quick button, the preview and the create button. Each handler that changes one of
    // these inputs must end with this call, or the preview and the button would describe an older
    // choice.
    auto neu = [=, &l] {
        anzahlLabel->setText(QString::number(*anzahl));
        for (QPushButton* c : schnell) {
            const bool an = c->text().toInt() == *anzahl;
            c->setStyleSheet(QStringLiteral("QPushButton{border-radius:8px;padding:3px 10px;background:%1;color:%2}")
                                 .arg(an ? mitDeckkraft(farbe, 0.18).name(QColor::HexArgb) : QStringLiteral("#eee"),
                                      an ? farbe.name() : QStringLiteral("#666")));
        }
        // With the letter "Q" and numbers running from 10 to 14, the preview reads "Q10 … Q14".
        // Only the first and last number are shown, so `first()` and `last()` must stay behind the
        // test for an empty list.
        const BulkVorschau v = bulkVorschau(st->currentProduction(), gewerk, sceneId, *anzahl, start->text(), vorschlag);
        vorschau->setVisible(!v.nummern.isEmpty());
        if (!v.nummern.isEmpty())
            vorschau->setText(l.waehle(QStringLiteral("Legt an: "), QStringLiteral("Creates: ")) + buchstabe +
                              v.nummern.first() + QStringLiteral(" … ") + buchstabe + v.nummern.last());
        anlegen->setEnabled(!v.nummern.isEmpty());
        anlegen->setText(l.anzahl(*anzahl, QStringLiteral("%1 Cue anlegen"), QStringLiteral("%1 Cues anlegen"),
                                  QStringLiteral("Create %1 cue"), QStringLiteral("Create %1 cues")));
    };
    // The count stays within 1 to 200: minus at 1 leaves 1 and plus at 200 leaves 200. The quick
    // buttons set it directly, as their values all lie in that range.
    QObject::connect(minus, &QToolButton::clicked, d, [=] { *anzahl = std::clamp(*anzahl - 1, 1, 200); neu(); });
    QObject::connect(plus, &QToolButton::clicked, d, [=] { *anzahl = std::clamp(*anzahl + 1, 1, 200); neu(); });
    for (QPushButton* c : schnell)
        QObject::connect(c, &QPushButton::clicked, d, [=] { *anzahl = c->text().toInt(); neu(); });
    QObject::connect(start, &QLineEdit::textChanged, d, [=] { neu(); });
    QObject::connect(abbrechen, &QPushButton::clicked, d, &QDialog::reject);
    QObject::connect(anlegen, &QPushButton::clicked, d, [=] {
        // Computed again instead of taken from the last preview, because the production can change
        // while the dialog is open. If no numbers come out now, the dialog stays open and nothing
        // is added.
        const BulkVorschau v = bulkVorschau(st->currentProduction(), gewerk, sceneId, *anzahl, start->text(), vorschlag);
        if (v.nummern.isEmpty()) return;
        d->accept();
        // Passes on `v.start` rather than the text, so an untouched suggestion reaches the state
        // as the unset start that the preview was computed with.
        st->addCuesBulk(*anzahl, sceneId, v.start);
    });
    // The labels and the create button have no text until this first run, so it has to come before
    // the dialog is opened.
    neu();
    d->open();
    // The create button gets the focus instead of the start field, so the suggested numbers can be
    // accepted from the keyboard straight away.
    anlegen->setFocus();
    return d;
}

// ---- SzeneAbMarke

SzeneAbMarke::SzeneAbMarke(AppState& state, QWidget* parent) : QPushButton(parent), state_(state) {
    setCursor(Qt::PointingHandCursor);
    // A click on the badge does not take the focus from a field the user is typing in.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QPushButton::clicked, this, [this] { showCueNummern(this, state_); });
    // Hidden until `zeigen` finds a start number worth showing, since a fresh badge has neither
    // text nor scene.
    hide();
}

// Shows the number from which the scene's cues count, or hides the badge. It appears only if the
// active department is numbered per scene, at least one scene of the production has a start
// number, and the range of this scene begins above zero. The scene with the start number need not
// be this one. Each failed test hides the badge, because it may still be visible from the scene or
// department shown before.
void SzeneAbMarke::zeigen(const QString& sceneId) {
    const Production* p = state_.currentProduction();
    const auto verbergen = [this] { hide(); };
    if (!p) return verbergen();
    const QString g = state_.activeGewerk;
    if (!AppStateNummern::cueNummerung(state_, g).jeSzene) return verbergen();
    if (std::none_of(p->scenes.begin(), p->scenes.end(), [](const Scene& s) { return s.startNummer.has_value(); }))
        return verbergen();
    const double start = szenenBereich(*p, sceneId).first;
    if (start <= 0) return verbergen();
    const AppLocalizations& l = AppLocalizations::of(this);
    // The object name carries the scene id and therefore changes with each scene; a lookup by name
    // has to use the id of the scene shown.
    setObjectName(QStringLiteral("szene-ab-") + sceneId);
    setText(l.waehle(QStringLiteral("ab "), QStringLiteral("from ")) + nummerText(start));
    setToolTip(l.waehle(QStringLiteral("Cue-Nummern: Schrittweite und Bereich je Szene"),
                        QStringLiteral("Cue numbers: step and range per scene")));
    const QColor f = leisteGewerkFarbe(g);
    setStyleSheet(QStringLiteral("QPushButton{color:grey;font-size:11px;font-weight:bold;border:1px solid %1;"
                                 "border-radius:8px;padding:1px 6px}QPushButton:hover{border-color:%2;background:%3}")
                      .arg(mitDeckkraft(f, 0.35).name(QColor::HexArgb), mitDeckkraft(f, 0.6).name(QColor::HexArgb),
                           mitDeckkraft(f, 0.14).name(QColor::HexArgb)));
    show();
}

// ---- SceneTopBar

SceneTopBar::SceneTopBar(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    // Creates and connects the widgets but fills in no scene: texts, counts and tooltips come with
    // `zeigen`, which must run before the bar is of use.
    setObjectName(QStringLiteral("szenen-leiste"));
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(14, 8, 14, 8);
    spalte->setSpacing(6);
    auto* erste = new QHBoxLayout;
    titel_ = new QLineEdit(this);
    titel_->setObjectName(QStringLiteral("szenen-titel"));
    titel_->setFrame(false);
    QFont tf = titel_->font();
    tf.setPointSize(18);
    tf.setBold(true);
    titel_->setFont(tf);
    // Stored on every keystroke; the state saves and notifies at once, and what a merge
    // changed under the typing meets each key.
    eingabeVerfolgen(titel_);
    // `textEdited` fires for user input only, not for `setText`. Filling the field in `zeigen`
    // therefore does not write the text straight back into the state.
    connect(titel_, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Lives until the end of the handler and so spans the `updateScene` call; it has to be
        // declared before that call.
        const EingabeUebernahme bearbeitung;
        // The id is read at the moment of the keystroke, so the edit goes to the scene now shown.
        // The note is passed as `nullopt`, as this field only supplies the title.
        state_.updateScene(sceneId_, t, std::nullopt);
    });
    erste->addWidget(titel_, 1);
    anzahl_ = new QLabel(this);
    anzahl_->setObjectName(QStringLiteral("szenen-anzahl"));
    {
        // A plain label does not paint its `Window` colour by itself; without this the tinted
        // background set in the palette below would not appear.
        anzahl_->setAutoFillBackground(true);
        anzahl_->setContentsMargins(8, 2, 8, 2);
        QPalette pal = anzahl_->palette();
        pal.setColor(QPalette::Window, zwischen(AppTheme::aktuell().karte, farben::akzent, 0.12));
        pal.setColor(QPalette::WindowText, farben::akzent);
        anzahl_->setPalette(pal);
    }
    erste->addWidget(anzahl_);
    ab_ = new SzeneAbMarke(state_, this);
    erste->addWidget(ab_);
    bulk_ = leistenKnopf(ic::playlist_add, this);
    bulk_->setObjectName(QStringLiteral("bulk-knopf"));
    connect(bulk_, &QToolButton::clicked, this, [this] { _showBulkCueDialog(); });
    erste->addWidget(bulk_);
    nummern_ = leistenKnopf(ic::format_list_numbered, this);
    nummern_->setObjectName(QStringLiteral("nummern-knopf"));
    connect(nummern_, &QToolButton::clicked, this, [this] { showCueNummern(this, state_); });
    erste->addWidget(nummern_);
    pdf_ = new IoButton(ic::picture_as_pdf, {}, {}, true, [this] { _exportCueSheetPdf(); }, this);
    pdf_->setObjectName(QStringLiteral("cue-sheet-pdf"));
    erste->addWidget(pdf_);
    suche_ = leistenKnopf(ic::search, this);
    suche_->setObjectName(QStringLiteral("planer-suche"));
    connect(suche_, &QToolButton::clicked, this, [this] { _showGlobalSearch(); });
    erste->addWidget(suche_);
    spalte->addLayout(erste);
    notiz_ = new QLineEdit(this);
    notiz_->setObjectName(QStringLiteral("szenen-notiz"));
    // A row of a set height takes the narrow inner spacing, or its letters are cut.
    notiz_->setFixedHeight(std::max(32, kompaktesFeld(notiz_)));
    notiz_->addAction(alsQIcon(ic::edit_note, AppTheme::aktuell().textLeise, 18), QLineEdit::LeadingPosition);

    eingabeVerfolgen(notiz_);
    connect(notiz_, &QLineEdit::textEdited, this, [this](const QString& t) {
        const EingabeUebernahme bearbeitung;
        // The mirror of the title handler: here the title is the `nullopt` and only the note is
        // passed.
        state_.updateScene(sceneId_, std::nullopt, t);
    });
    spalte->addWidget(notiz_);
}

// Brings the bar to the given scene, with `n` as the cue count to display, and is also the place
// where language, department and hooks take effect. It can be called repeatedly for the same
// scene.
void SceneTopBar::zeigen(const QString& sceneId, int n) {
    const AppLocalizations& l = AppLocalizations::of(this);
    Production* p = state_.currentProduction();
    Scene* s = p ? szeneMitId(p, sceneId) : nullptr;
    // An unknown scene or a missing production leaves the bar exactly as it was, including the
    // remembered id.
    if (!s) return;
    // The fields take the scene's texts only when another scene comes: what the user is
    // typing is never overwritten by the notification of its own keystroke.
    if (sceneId != sceneId_) {
        sceneId_ = sceneId;
        titel_->setText(s->title);
        notiz_->setText(s->notes);
    }
    titel_->setPlaceholderText(l.waehle(QStringLiteral("Szenenname…"), QStringLiteral("Scene name…")));
    notiz_->setPlaceholderText(l.waehle(QStringLiteral("Szenennotiz…"), QStringLiteral("Scene note…")));
    const QString g = state_.activeGewerk;
    // `anzahl` picks the form and fills in the count, and the following `arg` fills the place that
    // remains. In German, 3 cues of "licht" give "3 Licht-Cues", and 1 gives "1 Licht-Cue".
    anzahl_->setText(l.anzahl(n, QStringLiteral("%1 %2-Cue"), QStringLiteral("%1 %2-Cues"), QStringLiteral("%1 %2 cue"),
                              QStringLiteral("%1 %2 cues"))
                         .arg(deutscherGewerkName(g)));
    ab_->zeigen(sceneId);
    const QString label = gewerkLabel(l, g);
    bulk_->setToolTip(l.waehle(QStringLiteral("Mehrere Cues erstellen"), QStringLiteral("Create multiple cues")));
    nummern_->setToolTip(l.waehle(QStringLiteral("Cue-Nummern: Schrittweite und Bereich je Szene"),
                                  QStringLiteral("Cue numbers: step and range per scene")));
    // Checked at each call, so a hook set after the bar was built enables the button at the next
    // refresh. The tooltip changes along with it and explains a disabled button.
    const bool pdfDa = bool(planerNahtstellen().cueSheetPdf);
    pdf_->setEnabled(pdfDa);
    pdf_->setToolTip(pdfDa ? l.waehle(QStringLiteral("Cue-Sheet als PDF, nur %1. Über alle Gewerke: Seitenleiste unten → "
                                                     "Exportieren."),
                                      QStringLiteral("Cue sheet as a PDF, %1 only. Across all departments: sidebar bottom → "
                                                     "Export."))
                                 .arg(label)
                           : l.waehle(QStringLiteral("Kommt mit einer späteren Fassung von Kulisso."),
                                      QStringLiteral("Comes with a later version of Kulisso.")));
    suche_->setToolTip(l.waehle(QStringLiteral("Suche"), QStringLiteral("Search")));
    suche_->setEnabled(bool(planerNahtstellen().globaleSuche));
}

void SceneTopBar::_showBulkCueDialog() {
    // The id is empty until `zeigen` has found a scene; until then there is nothing to add cues
    // to.
    if (!sceneId_.isEmpty()) showBulkCueDialog(this, state_, sceneId_);
}

// Starts the export in up to two stages: first the stage plan images, if there is a hook for them,
// then the sheet itself. It returns before the sheet is saved, and later results and errors arrive
// through `zustellen`.
void SceneTopBar::_exportCueSheetPdf() {
    const Production* p = state_.currentProduction();
    const PlanerNahtstellen& n = planerNahtstellen();
    if (!p || !n.cueSheetPdf) return;
    // The sheet is made from the production and department of this moment; edits and
    // merges while it is built do not reach it.
    auto kopie = std::make_shared<const Production>(*p);
    const QString gewerk = state_.activeGewerk;
    // Without the image hook the sheet is made right away with an empty image map; missing plans
    // do not stop the export.
    if (!n.grundbuehnenBilder) {
        _cueSheetMitBildern(kopie, gewerk, {});
        return;
    }
    // The plans are rendered off this thread; the sheet is made once they are there.
    // Taken by `zustellen`: a bar rebuilt while they render never hears of them.
    QPointer<SceneTopBar> selbst(this);
    // The success callback holds `kopie`, which keeps the copied production alive until the images
    // arrive. The department travels along as well, so switching departments in the meantime does
    // not change the sheet.
    zustellen(
        n.grundbuehnenBilder(*kopie), this,
        [selbst, kopie, gewerk](const QMap<QString, QByteArray>& bilder) {
            if (selbst) selbst->_cueSheetMitBildern(kopie, gewerk, bilder);
        },
        [selbst](const std::exception& fehler) {
            if (selbst) selbst->_cueSheetFehler(fehlerText(fehler, texte().istEnglisch()));
        });
}

// The common end of every failed export stage: it puts the translated lead text in front of the
// reason and shows it as an error notice.
void SceneTopBar::_cueSheetFehler(const QString& text) {
    const AppLocalizations& l = AppLocalizations::of(this);
    leisteHinweis(this, l.waehle(QStringLiteral("PDF-Export fehlgeschlagen: "), QStringLiteral("PDF export failed: ")) + text,
                  true);
}

void SceneTopBar::_cueSheetMitBildern(std::shared_ptr<const Production> kopie, const QString& gewerk,
                                      const QMap<QString, QByteArray>& bilder) {
    const PlanerNahtstellen& n = planerNahtstellen();
    // Asked again, because the images may have taken a while and the hook is looked up afresh
    // here.
    if (!n.cueSheetPdf) return;
    QFuture<QByteArray> bytes;
    // Catches only what is thrown while the job is being started. Errors from the running job come
    // through the future and end in the second callback below.
    try {
        bytes = n.cueSheetPdf(*kopie, bilder, gewerk);
    } catch (const std::exception& e) {
        _cueSheetFehler(QString::fromUtf8(e.what()));
        return;
    }
    QPointer<SceneTopBar> selbst(this);
    // Taken from the copy before the job runs, so the name belongs to the exported state and the
    // callback needs no production.
    const QString name = CueSheetPdf::dateiname(*kopie);
    zustellen(bytes, this,
               [selbst, name](const QByteArray& pdf) {
                   // If the bar is gone by now, the finished sheet is dropped and no save is
                   // attempted.
                   if (!selbst) return;
                   const AppLocalizations& l = AppLocalizations::of(selbst);
                   try {
                       const auto pfad = dateiSpeichern(selbst, name, pdf,
                                                        l.waehle(QStringLiteral("Cue-Sheet PDF speichern"),
                                                                 QStringLiteral("Save cue sheet PDF")),
                                                        QStringLiteral(".pdf"), QStringLiteral("PDF"), {QStringLiteral("pdf")});
                       // No path means that nothing was saved, and it ends without a notice. The
                       // bar is tested a second time because it may have been destroyed during the
                       // save call, and the notice needs it as its context.
                       if (!pfad || !selbst) return;
                       // Finds the last separator of either kind, so the notice names only the
                       // file. In "C:\x\a.pdf" the slash search gives -1 and the backslash search
                       // 4, so `mid(5)` leaves "a.pdf". With no separator both give -1 and
                       // `mid(0)` keeps the whole text.
                       const qsizetype schnitt =
                           std::max(pfad->lastIndexOf(QLatin1Char('/')), pfad->lastIndexOf(QLatin1Char('\\')));
                       leisteHinweis(selbst,
                                     l.waehle(QStringLiteral("Cue-Sheet exportiert: "), QStringLiteral("Cue sheet exported: ")) +
                                         pfad->mid(schnitt + 1),
                                     false);
                   } catch (const std::exception& e) {
                       // An exception while saving is reported like a failed export, again only if
                       // the bar still exists.
                       if (selbst) selbst->_cueSheetFehler(QString::fromUtf8(e.what()));
                   }
               },
               [selbst](const std::exception& fehler) {
                   if (selbst) selbst->_cueSheetFehler(fehlerText(fehler, texte().istEnglisch()));
               });
}

void SceneTopBar::_showGlobalSearch() {
    // The hook is tested here as well, since the button's enabled state dates from the last
    // `zeigen`.
    if (planerNahtstellen().globaleSuche) planerNahtstellen().globaleSuche(this, state_, QString());
}

void SceneTopBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const Theme& t = AppTheme::aktuell();
    // The theme is read on every paint, so background and line follow a theme change with the next
    // repaint.
    p.fillRect(rect(), AppTheme::dunkel ? QColor(0x24, 0x24, 0x24) : QColor(Qt::white));
    p.setPen(t.linie);
    // The last pixel row inside the widget is `height() - 1`; a line at `height()` would fall
    // outside and be clipped.
    p.drawLine(0, height() - 1, width(), height() - 1);
}

}  // namespace kulisso
