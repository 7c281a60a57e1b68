// The dialogs of the checklists tab: naming a group, picking a colour filter, adding
// rows to a group, the rows-missing question, the CSV import with its name, house
// templates and custom modules; and the PDF export. Each dialog closes before its
// action changes the production.

#include "screens/checklisten/checklisten_screen.h"

#include "l10n/app_localizations.h"
#include "models/custom_module.h"
#include "models/production.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "providers/checkliste/app_state_checklist_ops.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "providers/module/app_state_module_ops.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/checklisten/checklisten_teile.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "utils/checkliste/checklist_pdf.h"
#include "utils/checkliste/csv_liste.h"
#include "utils/austausch/lese_fehler.h"
#include "utils/dateien/eingabe_lesen.h"
#include "utils/dateien/speichern.h"
#include "utils/gewerk/tabelle_import.h"
#include "utils/ton_video/utf8_datei.h"
#include "views/dialoge/app_dialog.h"
#include "views/licht/filter_picker_dialog.h"
#include "views/dialoge/hinweise.h"
#include "views/dialoge/lese_fortschritt.h"
#include "views/module/modul_vokabular.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLabel>
#include <QLineEdit>
#include <QPromise>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace kulisso {

using namespace checklisten;
namespace ops = AppStateChecklistOps;

// ---- Dialogs -------------------------------------------------------------------------------

void ChecklistenScreen::hinweis(const QString& text, const QString& schluessel) {
    // Without a HinweisHost for this widget the text is dropped, so no caller may depend on the
    // user having seen it. The key travels with the text to the host.
    if (HinweisHost* h = HinweisHost::von(this)) {
        Hinweis n;
        n.text = text;
        n.schluessel = schluessel;
        h->zeigen(n);
    }
}

// Asks for a name and groups the current selection under it. The dialog is opened without
// blocking, so this method returns while it is still on screen, and the work happens in the
// confirm handler, which reads the selection as it stands then and not as it was on opening.
void ChecklistenScreen::gruppenNameDialog(const QString& listeId) {
    const AppLocalizations& t = AppLocalizations::of(this);
    auto* inhalt = new QWidget;
    auto* sp = new QVBoxLayout(inhalt);
    sp->setContentsMargins(0, 0, 0, 0);
    // The field starts with a usable name that is selected in full at the end of this method:
    // pressing Enter at once takes it, typing replaces it.
    auto* feld = new QLineEdit(QStringLiteral("Gruppe"), inhalt);
    feld->setObjectName(QStringLiteral("gruppen-name-feld"));
    feld->setPlaceholderText(t.waehle(QStringLiteral("z. B. Frontlicht, Seitenlicht…"), QStringLiteral("e.g. front light, side light…")));
    sp->addWidget(feld);
    auto* abbrechen = new QPushButton(t.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    auto* erstellen = new QPushButton(t.waehle(QStringLiteral("Erstellen"), QStringLiteral("Create")));
    erstellen->setObjectName(QStringLiteral("gruppen-name-erstellen"));
    erstellen->setDefault(true);
    auto* d = new AppDialog(this, t.waehle(QStringLiteral("Gruppenname"), QStringLiteral("Group name")), {}, ic::folder, akzent(), inhalt,
                            {abbrechen, erstellen}, 360);
    d->setObjectName(QStringLiteral("gruppen-name-dialog"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    // The handler runs later from the event loop. The QPointer turns null if the screen has been
    // destroyed by then, and that is checked before its state is touched.
    QPointer<ChecklistenScreen> ich(this);
    const auto bestaetigen = [ich, d, feld, listeId] {
        // Read before accept(), because closing starts the deletion of the dialog and the field
        // inside it.
        const QString name = feld->text();
        d->accept();
        if (!ich) return;
        // Looked up afresh by id. The list may have been deleted or replaced while the dialog was
        // open, and a pointer taken on opening would then dangle. If it is gone, nothing is
        // grouped and the selection mode stays as it is.
        const Checklist* l = ops::_checkliste(ich->state_, listeId);
        if (!l) return;
        // In an equipment check the selection holds row keys, which planCheckEintraege turns into
        // the item ids that grouping works on. In other lists the selected keys are passed on as
        // item ids unchanged.
        const QStringList ids = istGeraeteCheck(l->type) ? ops::planCheckEintraege(ich->state_, listeId, ich->selectedKeys_) : ich->selectedKeys_;
        ops::groupChecklistItems(ich->state_, listeId, ids, name);
        // Leaves selection mode only after grouping, since the ids above were taken from the
        // selection.
        ich->auswahlModus(false);
    };
    connect(abbrechen, &QPushButton::clicked, d, &QDialog::reject);
    connect(erstellen, &QPushButton::clicked, d, bestaetigen);
    connect(feld, &QLineEdit::returnPressed, d, bestaetigen);
    d->open();
    // Done after open(), so that the focus lands in the dialog already shown; selectAll then lets
    // the first keystroke overwrite the suggestion.
    feld->setFocus(Qt::OtherFocusReason);
    feld->selectAll();
}

// Gives one filter colour to the rows named in schluessel. The picker hands its choice to a
// callback, which closes the picker and then writes brand and code to those rows in a single call.
void ChecklistenScreen::filterWaehlen(const QString& listeId, const QStringList& schluessel) {
    QPointer<ChecklistenScreen> ich(this);
    // The callback has to be passed to the constructor, before a pointer to the dialog exists. It
    // therefore captures this shared cell, which is filled right after construction. The QPointer
    // inside becomes null once the dialog is deleted, so a late call skips accept().
    auto halter = std::make_shared<QPointer<FilterPickerDialog>>();
    auto* d = new FilterPickerDialog(this, [ich, halter, listeId, schluessel](const QString& brand, const QString& code) {
        if (*halter) (*halter)->accept();
        // Just the two filter fields are named here; the other fields of the change keep their
        // default values.
        if (ich) ops::planCheckSetzen(ich->state_, listeId, schluessel, {.filterBrand = brand, .filterCode = code});
    });
    *halter = d;
    d->setObjectName(QStringLiteral("check-filter-dialog"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->open();
}

// Offers the rows of an equipment check that are not yet in a hand-made group and moves the ticked
// ones into groupId. The candidates are fixed when the dialog opens, while the ticked row keys are
// turned into item ids on confirming.
void ChecklistenScreen::zurGruppeDialog(const QString& listeId, const QString& groupId) {
    const AppLocalizations& t = AppLocalizations::of(this);
    const Production* p = state_.currentProduction();
    const Checklist* l = ops::_checkliste(state_, listeId);
    if (!p || !l) return;
    // Maps a row key to its checklist item. A row without an item yields null from value() below,
    // so the result has to be tested before use.
    const QHash<QString, const ChecklistItem*> eintraege = checkEintraege(*l);
    // Collects the ids of groups that have a header item. A header's groupId has ten characters in
    // front of the id its members carry, and mid(10) cuts them off: ten characters followed by
    // "g1" leave "g1". The dereference relies on istGruppenKopf accepting just items that have a
    // groupId.
    QSet<QString> hand;
    for (const ChecklistItem& i : l->items)
        if (istGruppenKopf(i)) hand.insert(i.groupId->mid(10));
    QList<CheckZeile> kandidaten;
    for (const CheckZeile& z : checkZeilen(*p, l->type, t)) {
        const ChecklistItem* e = eintraege.value(z.schluessel);
        // A row qualifies in three cases: it has no item yet, its item has no group, or its group
        // has no header in this list. With headers for "g1" alone, an item in "g1" is left out and
        // one in "x" is offered. Rows already in the target group drop out the same way if that
        // group has a header.
        if (!e || !e->groupId || !hand.contains(*e->groupId)) kandidaten << z;
    }
    if (kandidaten.isEmpty()) {
        hinweis(t.waehle(QStringLiteral("Keine ungruppierten Einträge vorhanden"), QStringLiteral("No ungrouped entries")),
                QStringLiteral("keine-ungruppierten"));
        return;
    }
    auto* inhalt = new QWidget;
    auto* sp = new QVBoxLayout(inhalt);
    sp->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(inhalt);
    scroll->setObjectName(QStringLiteral("zur-gruppe-liste"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // 42 pixels per row, the minimum height of a checkbox below, kept between 80 and 300. One row
    // gives 80 instead of 42, five give 210, and eight would need 336 but get 300 and scroll.
    scroll->setFixedSize(350, std::clamp(42 * int(kandidaten.size()), 80, 300));
    auto* innen = new QWidget;
    auto* il = new QVBoxLayout(innen);
    il->setContentsMargins(0, 0, 0, 0);
    il->setSpacing(0);
    // Shared by the checkbox handlers and the confirm handler, which run after this method has
    // returned. The keys stand in the order they were ticked, not in row order.
    auto gewaehlt = std::make_shared<QStringList>();
    auto* ok = new QPushButton(t.waehle(QStringLiteral("Auswählen"), QStringLiteral("Select")));
    ok->setObjectName(QStringLiteral("zur-gruppe-ok"));
    // Stays disabled while nothing is ticked, so the confirm handler is not clicked with an empty
    // list.
    ok->setEnabled(false);
    for (const CheckZeile& z : std::as_const(kandidaten)) {
        // value(0) gives an empty cell when the row has none. The first cell is put in front of
        // the name unless it is empty or repeats it: cell "12" and name "Spot" show "12  Spot",
        // while "Spot" and "Spot" show "Spot" once.
        const QString erste = z.zellen.value(0).text;
        const QString text = !erste.isEmpty() && erste != z.name ? erste + QStringLiteral("  ") + z.name : z.name;
        auto* box = new QCheckBox(text, innen);
        box->setObjectName(QStringLiteral("zur-gruppe-") + z.schluessel);
        box->setMinimumHeight(42);
        // The handler gets its own copy of the key, since kandidaten is local and gone by the time
        // a box is ticked.
        const QString k = z.schluessel;
        // The handler holds a pointer to the localisation object, which must therefore outlive the
        // dialog. With ok as context, the connection ends when the button is destroyed.
        connect(box, &QCheckBox::toggled, ok, [gewaehlt, k, ok, t = &t](bool an) {
            if (an) gewaehlt->append(k);
            else gewaehlt->removeOne(k);
            const int n = int(gewaehlt->size());
            ok->setEnabled(n > 0);
            ok->setText(n == 0 ? t->waehle(QStringLiteral("Auswählen"), QStringLiteral("Select"))
                               : t->waehle(QString::number(n) + QStringLiteral(" hinzufügen"), QStringLiteral("Add ") + QString::number(n)));
        });
        il->addWidget(box);
    }
    il->addStretch(1);
    scroll->setWidget(innen);
    sp->addWidget(scroll);
    auto* abbrechen = new QPushButton(t.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    auto* d = new AppDialog(this, t.waehle(QStringLiteral("Zur Gruppe hinzufügen"), QStringLiteral("Add to group")), {}, ic::add, akzent(), inhalt,
                            {abbrechen, ok}, 390);
    d->setObjectName(QStringLiteral("zur-gruppe-dialog"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ChecklistenScreen> ich(this);
    connect(abbrechen, &QPushButton::clicked, d, &QDialog::reject);
    // The candidates are rows from checkZeilen, so the ticked keys go through planCheckEintraege
    // without the type test that gruppenNameDialog needs. Ids and keys are captured, no pointer to
    // the production or the list.
    connect(ok, &QPushButton::clicked, d, [ich, d, gewaehlt, listeId, groupId] {
        d->accept();
        if (!ich) return;
        ops::moveItemsToGroup(ich->state_, listeId, groupId, ops::planCheckEintraege(ich->state_, listeId, *gewaehlt));
    });
    d->open();
    ok->setFocus(Qt::OtherFocusReason);
}

// Does nothing without a current production or when the list is gone. The PDF is generated in
// full, on the calling thread, before gewerkPdfAblegen is entered, because it is passed as an
// argument.
void ChecklistenScreen::pdfExport(const QString& listeId) {
    const Production* p = state_.currentProduction();
    const Checklist* l = ops::_checkliste(state_, listeId);
    if (!p || !l) return;
    const AppLocalizations& t = AppLocalizations::of(this);
    gewerkPdfAblegen(this, ChecklistPdf::generate(*l, *p, p->name), checklistPdfDateiname(l->name),
                     t.waehle(QStringLiteral("Checkliste als PDF speichern"), QStringLiteral("Save checklist as PDF")));
}

// Opens the equipment check for one kind. The rows come from the production's plan, so an empty
// plan leads to keineZeilenDialog and no checklist is requested.
void ChecklistenScreen::geraeteCheck(const QString& kind) {
    const Production* p = state_.currentProduction();
    if (!p) return;
    const AppLocalizations& t = AppLocalizations::of(this);
    if (checkZeilen(*p, kind, t).isEmpty()) {
        keineZeilenDialog(kind);
        return;
    }
    const Checklist neu = ops::_planCheck(state_, kind, checkName(t, kind));
    // The selection is set before the rebuild, so that the rebuilt view already uses the new id.
    selectedId_ = neu.id;
    neuAufbauen();
}

// Explains where the missing rows come from and offers the way there. It changes no checklist; the
// second button just switches to the department tab.
void ChecklistenScreen::keineZeilenDialog(const QString& kind) {
    const AppLocalizations& t = AppLocalizations::of(this);
    const QString plan = planName(t, kind);
    auto* text = new QLabel(t.waehle(QStringLiteral("Dieser Check entsteht aus dem Plan im Gewerk (") + plan +
                                         QStringLiteral("). Leg ihn dort an, dann erscheint er hier."),
                                     QStringLiteral("This check is built from the plan on the department page (") + plan +
                                         QStringLiteral("). Create it there and it appears here.")));
    text->setWordWrap(true);
    auto* abbrechen = new QPushButton(t.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    auto* hin = new QPushButton(t.waehle(QStringLiteral("Im Gewerk bearbeiten"), QStringLiteral("Edit in department")));
    hin->setObjectName(QStringLiteral("keine-zeilen-gewerk"));
    auto* d = new AppDialog(this, plan + t.waehle(QStringLiteral(": noch leer"), QStringLiteral(": still empty")), {}, checkSymbol(kind),
                            akzent(), text, {abbrechen, hin});
    d->setObjectName(QStringLiteral("keine-zeilen-dialog"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ChecklistenScreen> ich(this);
    connect(abbrechen, &QPushButton::clicked, d, &QDialog::reject);
    connect(hin, &QPushButton::clicked, d, [ich, d] {
        d->accept();
        if (ich) ich->zumGewerk();
    });
    d->open();
    hin->setFocus(Qt::OtherFocusReason);
}

void ChecklistenScreen::zumGewerk() { AppStateTextbookOps::zumReiter(state_, QStringLiteral("gewerk")); }

// Runs in stages: choose a file, read and split it on a worker, then, back on the thread of this
// screen, ask for the name in csvNameDialog. The checklist is created only when that last dialog
// is confirmed. Cancelling the file choice ends it here.
void ChecklistenScreen::csvImport() {
    const AppLocalizations& t = AppLocalizations::of(this);
    const std::optional<QString> pfad = dateiZumOeffnenWaehlen(this, t.waehle(QStringLiteral("CSV-Liste"), QStringLiteral("CSV list")),
                                                              {QStringLiteral("csv"), QStringLiteral("txt"), QStringLiteral("tsv")});
    if (!pfad) return;
    const QString datei = *pfad;
    // Read and split on a worker, within the table bounds.
    auto* beobachter = new QFutureWatcher<TabellenLesung>(this);
    QPointer<ChecklistenScreen> ich(this);
    // Connected before setFuture() below, as QFutureWatcher requires: a small file could otherwise
    // be finished before anyone listens, and its result would be missed.
    connect(beobachter, &QFutureWatcherBase::finished, this, [ich, beobachter, datei] {
        // Scheduled ahead of the early return so the watcher is released on both paths. The
        // deletion waits for the event loop, so result() can still be read below.
        beobachter->deleteLater();
        // A result that arrives after the user has left this screen is discarded without a
        // message, so that no name dialog opens over another page.
        if (!ich || !ich->isVisible()) return;
        const TabellenLesung lesung = beobachter->result();
        const AppLocalizations& t = AppLocalizations::of(ich);
        // No rows means the reading failed. The reason is put in brackets if there is one: "a.csv
        // (reason)", otherwise just "a.csv".
        if (!lesung.zeilen) {
            const QString grund = t.waehle(lesung.fehlerDe, lesung.fehlerEn);
            ich->hinweis(t.waehle(QStringLiteral("Die Datei ließ sich nicht lesen: "), QStringLiteral("The file could not be read: ")) +
                             QFileInfo(datei).fileName() + (grund.isEmpty() ? QString() : QStringLiteral(" (") + grund + u')'),
                         QStringLiteral("csv-unlesbar"));
            return;
        }
        ich->csvNameDialog(*lesung.zeilen, checklistenDateiName(datei));
    });
    // This function runs off the GUI thread. It works on its own copy of the path and must not
    // touch the screen, its widgets or the state. If the file cannot be read, zeilen stays unset,
    // which the finished handler takes as failure.
    beobachter->setFuture(tabelleImHintergrund([datei](const TabellenFortschritt& fortschritt) {
        TabellenLesung r;
        if (const std::optional<QString> text = checklistenDateiLesen(datei)) r.zeilen = tabelleZerlegen(*text, {}, fortschritt);
        return r;
    }));
    leseFortschrittZeigen(this, datei, beobachter);
}

// Last stage of the import: asks for the name, creates the checklist from the rows and selects it.
void ChecklistenScreen::csvNameDialog(const QList<QStringList>& zeilen, const QString& vorschlag) {
    const AppLocalizations& t = AppLocalizations::of(this);
    auto* inhalt = new QWidget;
    auto* sp = new QVBoxLayout(inhalt);
    sp->setContentsMargins(0, 0, 0, 0);
    sp->addWidget(new QLabel(t.waehle(QStringLiteral("Name der Checkliste"), QStringLiteral("Checklist name")), inhalt));
    auto* feld = new QLineEdit(vorschlag, inhalt);
    feld->setObjectName(QStringLiteral("csv-name-feld"));
    sp->addWidget(feld);
    auto* abbrechen = new QPushButton(t.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    auto* erstellen = new QPushButton(t.waehle(QStringLiteral("Erstellen"), QStringLiteral("Create")));
    erstellen->setObjectName(QStringLiteral("csv-erstellen"));
    erstellen->setDefault(true);
    auto* d = new AppDialog(this, t.waehle(QStringLiteral("CSV-Checkliste erstellen"), QStringLiteral("Create CSV checklist")), {}, ic::file_upload,
                            QColor::fromRgba(0xFF26A69A), inhalt, {abbrechen, erstellen}, 380);
    d->setObjectName(QStringLiteral("csv-dialog"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ChecklistenScreen> ich(this);
    // The rows are captured by value because the caller's result is a local that is gone before
    // the user confirms. QList shares its data, so the copy is cheap.
    const auto bestaetigen = [ich, d, feld, zeilen, vorschlag] {
        const QString getrimmt = feld->text().trimmed();
        d->accept();
        if (!ich) return;
        // A field left empty or holding just spaces falls back to the suggested name, so "  " with
        // the suggestion "Licht" creates "Licht".
        const Checklist l = AppStateFixtureOps::createChecklistFromCsv(ich->state_, zeilen, getrimmt.isEmpty() ? vorschlag : getrimmt);
        // Selected only if the state really holds the new list; otherwise the current selection
        // stays.
        if (ops::_checkliste(ich->state_, l.id)) ich->listeWaehlen(l.id);
    };
    connect(abbrechen, &QPushButton::clicked, d, &QDialog::reject);
    connect(erstellen, &QPushButton::clicked, d, bestaetigen);
    connect(feld, &QLineEdit::returnPressed, d, bestaetigen);
    d->open();
    feld->setFocus(Qt::OtherFocusReason);
}

// Lists the house templates of four departments as buttons. A click on one closes the dialog,
// creates a checklist from that template and selects it, which is why there is a close button but
// no confirm button.
void ChecklistenScreen::hausVorlage() {
    const AppLocalizations& t = AppLocalizations::of(this);
    // Kind and name together identify a template, since the same name may occur under two
    // departments. The pairs keep the order of the kinds below, which is the order of the buttons.
    QList<std::pair<QString, QString>> paare;
    for (const QString& kind : {QStringLiteral("technik"), QStringLiteral("audio"), QStringLiteral("licht"), QStringLiteral("video")})
        for (const QString& name : state_.templateNames(kind)) paare.append({kind, name});
    auto* inhalt = new QWidget;
    auto* sp = new QVBoxLayout(inhalt);
    sp->setContentsMargins(0, 0, 0, 0);
    auto* schliessen = new QPushButton(t.waehle(QStringLiteral("Schließen"), QStringLiteral("Close")));
    auto* d = new AppDialog(this, t.waehle(QStringLiteral("Aus Haus-Vorlage"), QStringLiteral("From house template")), {}, ic::inventory_2,
                            QColor::fromRgba(0xFF7E57C2), inhalt, {schliessen});
    d->setObjectName(QStringLiteral("haus-vorlage-dialog"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    connect(schliessen, &QPushButton::clicked, d, &QDialog::reject);
    if (paare.isEmpty()) {
        auto* l = new QLabel(t.waehle(QStringLiteral("Noch keine Haus-Vorlagen.\nAuf der Seite Gewerk unten über „Haus-Vorlagen“ die aktuelle Liste speichern."),
                                      QStringLiteral("No house templates yet.\nOn the department page, use “House templates” at the bottom to save the current list.")),
                             inhalt);
        l->setWordWrap(true);
        sp->addWidget(l);
    } else {
        sp->addWidget(new QLabel(t.waehle(QStringLiteral("Wähle eine Vorlage, sie wird als abhakbare Checkliste angelegt:"),
                                          QStringLiteral("Pick a template, it will be created as a checkable checklist:")),
                                 inhalt));
        auto* scroll = new QScrollArea(inhalt);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setMaximumHeight(320);
        auto* innen = new QWidget;
        auto* il = new QVBoxLayout(innen);
        il->setContentsMargins(0, 0, 0, 0);
        QPointer<ChecklistenScreen> ich(this);
        for (const auto& [kind, name] : std::as_const(paare)) {
            // The last icon serves "technik", which has no test of its own, and would serve any
            // kind added to the list above without one.
            const Icon icon = kind == u"licht" ? ic::lightbulb_outline : kind == u"audio" ? ic::audiotrack : kind == u"video" ? ic::videocam : ic::build;
            auto* b = new QPushButton(alsQIcon(icon, gewerkFarbeOderAkzent(kind), 16),
                                      name + QStringLiteral("   ") + QString::number(state_.templateItemCount(kind, name)) + QStringLiteral(" · ") +
                                          gewerkLabel(t, kind),
                                      innen);
            // Includes the kind, so that templates of the same name in two departments still get
            // different object names.
            b->setObjectName(QStringLiteral("haus-vorlage-") + kind + u'-' + name);
            b->setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding:6px;border:none}QPushButton:hover{background:rgba(126,87,194,40)}"));
            // Kind and name are copied into the handler, as paare is local and gone before the
            // click.
            connect(b, &QPushButton::clicked, d, [ich, d, kind, name] {
                d->accept();
                if (!ich) return;
                const Checklist l = ich->state_.createChecklistFromTemplate(kind, name);
                // As in the CSV import, a list that did not reach the state is not selected.
                if (ops::_checkliste(ich->state_, l.id)) ich->listeWaehlen(l.id);
            });
            il->addWidget(b);
        }
        scroll->setWidget(innen);
        sp->addWidget(scroll);
    }
    d->open();
}

// Offers the custom modules that are not shown in the checklists yet. A click sets the module's
// flag and selects it; no checklist is created, the module itself becomes the entry shown.
void ChecklistenScreen::modulLaden() {
    const AppLocalizations& t = AppLocalizations::of(this);
    const QList<const CustomModule*> kandidaten = AppStateModuleOps::modulesNotInChecklists(state_);
    if (kandidaten.isEmpty()) {
        hinweis(t.waehle(QStringLiteral("Noch keine eigenen Module. Auf der Seite Gewerk unter „Eigene Module“ anlegen."),
                         QStringLiteral("No custom modules yet. Create them on the department page under “Custom modules”.")),
                QStringLiteral("keine-module"));
        return;
    }
    auto* inhalt = new QWidget;
    auto* sp = new QVBoxLayout(inhalt);
    sp->setContentsMargins(0, 0, 0, 0);
    sp->addWidget(new QLabel(t.waehle(QStringLiteral("Aus dem Gewerk-Baukasten in die Checklisten laden:"),
                                      QStringLiteral("Load from the department kit into the checklists:")),
                             inhalt));
    auto* abbrechen = new QPushButton(t.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    auto* d = new AppDialog(this, t.waehle(QStringLiteral("Eigenes Modul laden"), QStringLiteral("Load a custom module")), {}, ic::dashboard_customize,
                            QColor::fromRgba(0xFF42A5F5), inhalt, {abbrechen});
    d->setObjectName(QStringLiteral("modul-laden-dialog"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    connect(abbrechen, &QPushButton::clicked, d, &QDialog::reject);
    QPointer<ChecklistenScreen> ich(this);
    // The pointers refer to modules owned elsewhere and are used just while the buttons are built,
    // before control returns to the event loop.
    for (const CustomModule* m : kandidaten) {
        auto* b = new QPushButton(alsQIcon(_iconFor(m->type), gewerkFarbeOderAkzent(m->gewerk), 16),
                                  (m->title.isEmpty() ? QStringLiteral("(Modul)") : m->title) + QStringLiteral("   ") + gewerkLabel(t, m->gewerk), inhalt);
        b->setObjectName(QStringLiteral("modul-laden-") + m->id);
        b->setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding:6px;border:none}QPushButton:hover{background:rgba(66,165,245,40)}"));
        // The handler keeps the id and not the pointer, since the module may be changed or removed
        // while the dialog is open.
        const QString id = m->id;
        connect(b, &QPushButton::clicked, d, [ich, d, id] {
            d->accept();
            if (!ich) return;
            // The flag comes first, so that the module already belongs to the checklists when it
            // is selected. The selection key is the id behind a prefix: id "m1" is selected as
            // "module:m1".
            AppStateModuleOps::setModuleInChecklists(ich->state_, id, true);
            ich->anderesWaehlen(QStringLiteral("module:") + id);
        });
        sp->addWidget(b);
    }
    d->open();
}

}  // namespace kulisso
