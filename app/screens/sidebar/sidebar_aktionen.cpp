// What the sidebar's rows, menus and buttons do: clicks on scenes and cues, the
// deletions with their questions and undo notices, the status menu, the export menu,
// and show files handed over by the desktop.

#include "l10n/app_localizations.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "providers/pakete/app_state_papierkorb.h"
#include "screens/produktionen/prod_dialog.h"
#include "screens/sidebar/loeschen_rueckweg.h"
#include "screens/sidebar/sidebar.h"
#include "utils/austausch/lese_fehler.h"
#include "screens/sidebar/szenen_ops.h"
#include "screens/sidebar/sidebar_zeilen.h"
#include "views/programm/tab_tabelle.h"
#include "utils/absturz/crash_log.h"
#include "utils/austausch/cues_tabelle.h"
#include "utils/berichte/cue_sheet_pdf.h"
#include "utils/berichte/full_report_pdf.h"
#include "utils/grundbuehne/grundbuehne_bilder.h"
#include "utils/dateien/dateiname.h"
#include "utils/dateien/speichern.h"
#include "utils/host/zustellen.h"
#include "views/dialoge/app_dialog.h"
#include "views/dialoge/hinweise.h"
#include "views/listen/sicht_liste.h"
#include "views/stil/theme.h"

#include <QFile>
#include <QPointer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QWidgetAction>

namespace kulisso {

namespace {

// Gives null for an id that no scene carries; the callers here test the result before they use it.
Scene* szeneVon(AppState& s, const QString& id) { return szenenOps::szene(s, id); }

// To the cue planner with this scene and cue (and the cue's department).
void zumPlanerCue(AppState& s, const QString& sceneId, const QString& cueId) {
    // Stays without a value for an empty cue id or one that is not found, so the lines below ask
    // for `ort` before reading through it.
    const auto ort = cueId.isEmpty() ? std::nullopt : szenenOps::findCue(s, cueId);
    QString szene = sceneId;
    // The given scene wins if it exists; otherwise the scene that holds the cue steps in. With an
    // empty scene id and a cue found in scene "s2", `szene` becomes "s2". If neither is found, the
    // id goes on as it was given.
    if ((sceneId.isEmpty() || !szeneVon(s, sceneId)) && ort) szene = ort->scene->id;
    // Copied out before the state is changed: nothing below reads through `ort` any more, whose
    // pointers lead into the model.
    const QString gewerk = ort ? ort->cue->gewerk : QString();
    szenenOps::selectScene(s, szene);
    if (!cueId.isEmpty()) {
        // Written after `selectScene`, because selecting a scene can make a cue of that scene
        // current. In the opposite order the wanted cue could be replaced again.
        s.currentCueId = cueId;
        // The planner brings this cue's card into view on its next build.
        s.planerFokusCueId = cueId;
        // A cue without a department leaves the active one alone, and so does a cue of the
        // department already shown.
        if (!gewerk.isEmpty() && gewerk != s.activeGewerk) {
            s.activeGewerk = gewerk;
            // The active department changes in memory in either case; it is handed to `_put` only
            // once `boxReady` is set.
            if (s.boxReady) s._put(QStringLiteral("activeGewerk"), QuelmValue(gewerk));
        }
    }
    // Requested last, so that the notice below finds scene, cue, department and tab already in
    // agreement.
    s.requestedTab = tabs::planer;
    s.notifyListeners();
}

void hinweisZeigen(QWidget* kontext, const QString& text, int dauerMs = HinweisHost::kStandardDauerMs,
                   std::optional<QColor> farbe = std::nullopt) {
    // The host is looked up from the widget at each call. Without one the notice is dropped
    // silently, so a caller must not rely on the text having been seen.
    HinweisHost* host = HinweisHost::von(kontext);
    if (!host) return;
    Hinweis h;
    h.text = text;
    h.dauerMs = dauerMs;
    h.farbe = farbe;
    host->zeigen(h);
}

// An entry of the export menu: icon, text and a grey second line; a click triggers
// its action.
class MenueEintrag : public QWidget {
public:
    // The widget keeps the action it belongs to, because a widget inside a `QWidgetAction` has to
    // close the menu and trigger the action itself.
    MenueEintrag(QWidgetAction* aktion, Icon icon, const QColor& iconFarbe, const QString& text, const QString& zweite)
        : aktion_(aktion) {
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(12, 6, 16, 6);
        l->setSpacing(10);
        auto* i = new QLabel(iconText(icon), this);
        i->setFont(iconSchrift(18));
        i->setStyleSheet(QStringLiteral("color: %1;").arg(iconFarbe.name()));
        l->addWidget(i);
        auto* t = new QLabel(this);
        t->setObjectName(QStringLiteral("eintrag-text"));
        t->setTextFormat(Qt::RichText);
        // The label reads its text as HTML, so both texts are escaped before the markup is put
        // around them; a bare "<" would otherwise begin a tag.
        QString html = text.toHtmlEscaped();
        if (!zweite.isEmpty())
            html += QStringLiteral("<br><span style=\"color:%1; font-size:11px;\">%2</span>")
                        .arg(AppTheme::aktuell().textLeise.name(), zweite.toHtmlEscaped());
        t->setText(html);
        l->addWidget(t, 1);
        setAttribute(Qt::WA_Hover);
        // A rich-text label takes the mouse for its links and would swallow the click;
        // the whole entry is one target.
        i->setAttribute(Qt::WA_TransparentForMouseEvents);
        t->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // Acts on release and only inside the entry, so a press can still be called off by sliding
    // away. The menu closes before the action runs, so that a dialog opened by the action does not
    // have to compete with an open popup. A menu with `WA_DeleteOnClose` is deleted through the
    // event loop, not within `close()`, so `aktion_` still exists when it is triggered.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (!isEnabled() || !rect().contains(e->position().toPoint())) return;
        // The parent is the menu because `_buildExportMenu` creates the action with the menu as
        // its parent; an action with another parent would trigger without closing anything.
        if (auto* menu = qobject_cast<QMenu*>(aktion_->parent())) menu->close();
        aktion_->trigger();
    }

private:
    // Not owned. The action takes ownership of this widget through `setDefaultWidget`, so it
    // outlives the widget.
    QWidgetAction* aktion_;
};

}  // namespace

// ---- Clicks

void Sidebar::szeneKlick(const QString& sceneId) {
    // The cue the click makes current counts as followed already: no scrolling.
    std::optional<QString> neu = state_.currentCueId;
    // Works out in advance which cue the selection will make current: the last one `gewerkCues`
    // gives for the scene. With cues 1, 2 and 3 that is 3. An unknown scene, or one without such
    // cues, leaves the present cue as the expected one.
    if (Scene* sz = szeneVon(state_, sceneId)) {
        const QList<Cue*> cues = szenenOps::gewerkCues(state_, *sz);
        if (!cues.isEmpty()) neu = cues.last()->id;
    }
    // Both this and the open scene must be set before `selectScene`, since its notice may build
    // the list at once and that build reads them.
    _lastFollowedCueId = neu;
    _expandedScenes.insert(sceneId);
    // The number of builds so far tells whether the operation caused one. If it goes from 12 to
    // 13, the build at the end is left out; if it is still 12, the sidebar builds itself so that
    // the opened scene shows.
    const int vorher = aufbauten();
    szenenOps::selectScene(state_, sceneId);
    // The operation's notification built already with the scene open; once is enough.
    if (aufbauten() == vorher) neuAufbauen();
}

void Sidebar::chevronKlick(const QString& sceneId) {
    // `remove` tells whether the scene was open. Closing touches only the sidebar's own view
    // state, for which no change signal comes, so the build has to be asked for here.
    if (_expandedScenes.remove(sceneId)) {
        neuAufbauen();
        return;
    }
    _expandedScenes.insert(sceneId);
    const int vorher = aufbauten();
    // Opening also opens a cue, unlike closing. `_lastFollowedCueId` is left alone here, so the
    // cue is not marked as followed the way `szeneKlick` does it.
    szenenOps::openSceneFirstCue(state_, sceneId);
    if (aufbauten() == vorher) neuAufbauen();
}

// With `strg` the click only changes the selection and leaves the state untouched. Without it the
// selection is given up, and the current tab decides what happens to the cue.
void Sidebar::cueKlick(const QString& sceneId, const QString& cueId, bool strg) {
    if (strg) {
        // The open cue is highlighted in the list like a selected one; a selection
        // begun beside it takes it in, so the count and a bulk deletion cover every
        // row the user sees highlighted.
        if (_selectedCues.isEmpty() && state_.currentCueId && *state_.currentCueId != cueId &&
            cueZeile(*state_.currentCueId))
            _selectedCues.append(*state_.currentCueId);
        // Toggles the cue; a new one goes to the end, which keeps the order of selection. With A
        // open and in view and nothing selected, a click on B gives A, B, and a second click on B
        // gives A. A click on A itself is not doubled, because the condition above leaves out the
        // clicked cue.
        if (!_selectedCues.removeOne(cueId)) _selectedCues.append(cueId);
        neuAufbauen();
        return;
    }
    // Happens before the state operations, so that a build caused by their notices already shows
    // no selection.
    _selectedCues.clear();
    const int tab = state_.currentTab;
    // During the performance a click jumps to the cue and never closes it, even when it is the
    // current one.
    if (tab == tabs::vorstellung) {
        szenenOps::selectScene(state_, sceneId);
        state_.jumpToVorstellungCue(cueId);
    } else if (tab != tabs::textbuch && tab != tabs::planer) {
        // Tabs other than performance, prompt book and planner lead to the planner, which then
        // shows the cue.
        zumPlanerCue(state_, sceneId, cueId);
    } else if (state_.currentCueId == cueId) {
        // A second click on the open cue closes it.
        szenenOps::selectScene(state_, sceneId);
        // Closing comes after the scene is selected, since the selection may itself make a cue
        // current and would undo the closing.
        szenenOps::closeCue(state_);
    } else {
        szenenOps::selectScene(state_, sceneId);
        // Set before `openCue`, so that a build caused by its notice already finds the card to
        // bring into view.
        if (tab == tabs::planer) state_.planerFokusCueId = cueId;
        szenenOps::openCue(state_, cueId);
    }
    // Built in every case, because the emptied selection is view state and an operation above need
    // not have notified.
    neuAufbauen();
}

void Sidebar::alleCueKlick(const QString& sceneId, const QString& cueId) {
    szenenOps::selectScene(state_, sceneId);
    if (state_.currentCueId == cueId) {
        szenenOps::closeCue(state_);
    } else {
        szenenOps::openCue(state_, cueId);
    }
}

void Sidebar::cueZiehenBeginnt() {
    if (state_.currentTab == tabs::zeitplaner || state_.currentTab == tabs::vorstellung) return;
    // The prompt book without a mark to show, so that the cue can be dropped on a page.
    state_.requestedTab = tabs::textbuch;
    // A requested tab is a plain field; listeners learn of it only through this notice.
    state_.notifyListeners();
}

// ---- Deletions

void Sidebar::_confirmDeleteScene(const QString& sceneId, const QString& title) {
    const AppLocalizations& l = AppLocalizations::of(this);
    // The answer may come after the sidebar is gone, in which case the pointer reads null and
    // nothing is deleted. Id and title are captured as copies, since the references passed in need
    // not last that long.
    QPointer<Sidebar> selbst(this);
    showConfirmDeleteDialog(
        this, ic::theater_comedy,
        l.waehle(QStringLiteral("„") + title + QStringLiteral("“ und alle zugehörigen Cues werden gelöscht."),
                 QStringLiteral("“") + title + QStringLiteral("” and all associated cues will be deleted.")) +
            rueckgaengigSatz(l),
        [selbst, sceneId, title] {
            if (!selbst) return;
            // The deletion runs inside `loeschenMitRueckweg`, which returns what the undo notice
            // needs. Without such a target no notice is shown. The inner lambda captures by
            // reference, so it must run before this call returns.
            const auto ziel = loeschenMitRueckweg(selbst->state_, [&] { szenenOps::deleteScene(selbst->state_, sceneId); });
            if (ziel)
                showUndoSnack(selbst,
                              AppLocalizations::of(selbst).waehle(QStringLiteral("Szene „") + title + QStringLiteral("“"),
                                                                  QStringLiteral("Scene “") + title + QStringLiteral("”")),
                              *ziel);
        },
        l.waehle(QStringLiteral("Szene löschen"), QStringLiteral("Delete scene")));
}

// The display number serves only the texts. The deletion goes by the ids, so a renumbering while
// the question is open cannot make it hit another cue.
void Sidebar::_confirmDeleteCue(const QString& sceneId, const QString& cueId, const QString& displayNum) {
    const AppLocalizations& l = AppLocalizations::of(this);
    QPointer<Sidebar> selbst(this);
    showConfirmDeleteDialog(
        this, ic::play_arrow,
        displayNum + l.waehle(QStringLiteral(" wird gelöscht."), QStringLiteral(" will be deleted.")) + rueckgaengigSatz(l),
        [selbst, sceneId, cueId, displayNum] {
            if (!selbst) return;
            const auto ziel = loeschenMitRueckweg(selbst->state_, [&] { szenenOps::deleteCue(selbst->state_, sceneId, cueId); });
            if (ziel) showUndoSnack(selbst, QStringLiteral("Cue ") + displayNum, *ziel);
        },
        l.waehle(QStringLiteral("Cue löschen"), QStringLiteral("Delete cue")));
}

void Sidebar::_confirmBulkDelete() {
    // Taken when the question is asked; an empty selection asks nothing.
    const int n = int(_selectedCues.size());
    if (n == 0) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    const QString titel = l.anzahl(n, QStringLiteral("%1 Cue löschen"), QStringLiteral("%1 Cues löschen"),
                                   QStringLiteral("Delete %1 cue"), QStringLiteral("Delete %1 cues"));
    const QString text = l.anzahl(n, QStringLiteral("%1 ausgewählter Cue wird gelöscht."),
                                  QStringLiteral("%1 ausgewählte Cues werden gelöscht."),
                                  QStringLiteral("%1 selected cue will be deleted."),
                                  QStringLiteral("%1 selected cues will be deleted.")) +
                         rueckgaengigSatz(l);
    QPointer<Sidebar> selbst(this);
    showConfirmDeleteDialog(
        this, ic::cleaning_services, text,
        [selbst, n] {
            if (!selbst) return;
            AppState& s = selbst->state_;
            // Without a current production the selection stays as it is and nothing is deleted.
            if (!s.currentProduction()) return;
            // Pairs first: every deletion changes the lists it would walk.
            QList<std::pair<QString, QString>> paare;
            // Finds the scene of each selected id, going by scene first and by order of selection
            // within it. If c5 of scene s2 was selected before c1 of scene s1, the pairs are (s1,
            // c1), (s2, c5). An id that no scene holds any more gives no pair.
            for (const Scene& sz : s.currentProduction()->scenes)
                for (const QString& id : selbst->_selectedCues)
                    for (const Cue& c : sz.cues)
                        if (c.id == id) {
                            paare.append({sz.id, id});
                            break;
                        }
            // All deletions share one call, so that a single undo target stands for the whole
            // group instead of one per cue.
            const auto ziel = loeschenMitRueckweg(s, [&] {
                for (const auto& [szene, cue] : paare) szenenOps::deleteCue(s, szene, cue);
            });
            // The ids of deleted cues would otherwise stay in the selection and be counted in the
            // multi-select bar. Clearing it raises no signal, hence the build that follows.
            selbst->_selectedCues.clear();
            selbst->neuAufbauen();
            if (ziel)
                showUndoSnack(selbst,
                              AppLocalizations::of(selbst).anzahl(n, QStringLiteral("Cue"), QStringLiteral("%1 Cues"),
                                                                  QStringLiteral("Cue"), QStringLiteral("%1 cues")),
                              *ziel);
        },
        titel);
}

// ---- Status of a whole scene

void Sidebar::_sammelStatusMenue(const QString& sceneId, int anzahl, const QPoint& position) {
    const AppLocalizations& l = AppLocalizations::of(this);
    const QString label = gewerkLabel(l, state_.activeGewerk);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("status-menue"));
    // `popup` below returns at once, so the menu has to live on the heap and clear itself away
    // when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* kopf = menu->addAction(l.anzahl(anzahl, QStringLiteral("Den einen %2-Cue dieser Szene auf:"),
                                             QStringLiteral("Alle %1 %2-Cues dieser Szene auf:"),
                                             QStringLiteral("The one %2 cue in this scene to:"),
                                             QStringLiteral("All %1 %2 cues in this scene to:"))
                                        .arg(label));
    // Serves as a caption: disabled, it cannot be chosen, and it carries no status as data.
    kopf->setEnabled(false);
    menu->addSeparator();
    for (const QString& status : cueStatusWerte()) {
        auto* eintrag = new QWidgetAction(menu);
        // Created without a parent, because `setDefaultWidget` hands the row over to the action.
        auto* zeile = new QWidget;
        auto* zl = new QHBoxLayout(zeile);
        zl->setContentsMargins(12, 4, 12, 4);
        auto* chip = new StatusChip(zeile);
        chip->setStatus(status);
        zl->addWidget(chip);
        zl->addStretch(1);
        eintrag->setDefaultWidget(zeile);
        eintrag->setData(status);
        eintrag->setObjectName(QStringLiteral("status-") + status);
        menu->addAction(eintrag);
        // Mouse events on the row pass through `Sidebar::eventFilter` first. The two properties
        // below tell it which status and scene the row stands for, since the widget itself knows
        // neither its action nor the menu's scene.
        zeile->installEventFilter(this);
        zeile->setProperty("status", status);
        zeile->setProperty("szene", sceneId);
    }
    // Covers a choice that arrives as a triggered action. The scene id is copied into the lambda,
    // as the menu stays open after this method has returned.
    connect(menu, &QMenu::triggered, this, [this, sceneId](QAction* a) {
        if (a->data().isValid()) statusFuerSzene(sceneId, a->data().toString());
    });
    menu->popup(position);
}

void Sidebar::statusFuerSzene(const QString& sceneId, const QString& status) {
    // The number of cues whose status changed, which can be smaller than the number the menu
    // named. With 0 the notice says that nothing changed; with 3 it reads "3 cues set to" and the
    // status, which `arg` puts in for %2.
    const int c = szenenOps::setStatusForScene(state_, sceneId, status);
    const AppLocalizations& l = AppLocalizations::of(this);
    hinweisZeigen(this, c >= 1 ? l.anzahl(c, QStringLiteral("%1 Cue auf „%2“ gesetzt"), QStringLiteral("%1 Cues auf „%2“ gesetzt"),
                                          QStringLiteral("%1 cue set to “%2”"), QStringLiteral("%1 cues set to “%2”"))
                                     .arg(status)
                               : l.waehle(QStringLiteral("Nichts geändert"), QStringLiteral("Nothing changed")),
                  2500);
}

// ---- Export menu

QMenu* Sidebar::_buildExportMenu() {
    // Only builds the menu; it neither shows it nor arranges its deletion. Until someone does, the
    // menu belongs to the sidebar as its parent.
    const AppLocalizations& l = AppLocalizations::of(this);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("export-menue"));
    menu->setToolTipsVisible(true);
    // `wert` is the key of an entry: it goes into the action's data and object name and decides in
    // the handler below which export runs. A new entry needs a branch there too, or its click does
    // nothing.
    struct Def {
        QString wert;
        Icon icon;
        QColor farbe;
        QString text;
        QString zweite;
    };
    const QList<Def> defs{
        {QStringLiteral("pdf"), ic::picture_as_pdf, farben::export_,
         l.waehle(QStringLiteral("Cue-Sheet als PDF"), QStringLiteral("Cue sheet as PDF")),
         l.waehle(QStringLiteral("alle Gewerke"), QStringLiteral("all departments"))},
        {QStringLiteral("full"), ic::menu_book, AppTheme::aktuell().text,
         l.waehle(QStringLiteral("Produktionsmappe (PDF)"), QStringLiteral("Production folder (PDF)")),
         l.waehle(QStringLiteral("Termine, Besetzung, Grundbühnen, Bühnenbild"),
                  QStringLiteral("Schedule, cast, stage layouts, scenery"))},
        {QStringLiteral("kulisso"), ic::share, AppTheme::aktuell().text,
         l.waehle(QStringLiteral("Show teilen / sichern (.kulisso)"), QStringLiteral("Share / back up show (.kulisso)")),
         QString()},
        {QStringLiteral("tabelle"), ic::table_view, QColor(0x4C, 0xAF, 0x50),
         l.waehle(QStringLiteral("Als Tabelle (Excel)"), QStringLiteral("As a table (Excel)")),
         l.waehle(QStringLiteral("alle Cues, lässt sich wieder einlesen"), QStringLiteral("all cues, can be imported again"))},
    };
    for (const Def& d : defs) {
        auto* a = new QWidgetAction(menu);
        a->setData(d.wert);
        a->setText(d.text);
        a->setObjectName(QStringLiteral("export-") + (d.wert == u"tabelle" ? QStringLiteral("tabelle") : d.wert));
        auto* w = new MenueEintrag(a, d.icon, d.farbe, d.text, d.zweite);
        a->setDefaultWidget(w);
        menu->addAction(a);
        // The key is copied into the lambda because `defs` ends with this method, while the menu
        // may be used much later.
        connect(a, &QAction::triggered, this, [this, wert = d.wert] {
            // Asked for at the click, not when the menu was built, so the export takes the
            // production that is current by then.
            const Production* p = state_.currentProduction();
            if (!p) return;
            if (wert == u"pdf") _exportCueSheet();
            if (wert == u"full") _exportFullReport();
            if (wert == u"tabelle") _exportTabelle();
            if (wert == u"kulisso") _ProdDialog::_exportKulisso(this, state_, p->id, p->name);
        });
    }
    return menu;
}

void Sidebar::exportMenueZeigen() {
    QMenu* menu = _buildExportMenu();
    // Set here and not in `_buildExportMenu`, so that a caller that only wants to look at the menu
    // decides about its lifetime itself.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Opens at the lower left corner of the button: for a button 32 pixels high, at the point (0,
    // 32) inside it, turned into screen coordinates.
    menu->popup(exportKnopf_->mapToGlobal(QPoint(0, exportKnopf_->height())));
}

void Sidebar::_exportTabelle() {
    const Production* p = state_.currentProduction();
    if (!p) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    // The save dialog can keep events running, so the sidebar may be gone when it returns; members
    // and `this` are used only after a look at this pointer.
    QPointer<Sidebar> selbst(this);
    try {
        // Made on the calling thread before the dialog asks for a name. `p` is not read after the
        // dialog, by which time the state may have changed.
        const QByteArray daten = cuesAlsXlsx(*p);
        const QString vorschlag = erlaubterDateiname(p->name) + QStringLiteral(" Cues.xlsx");
        const std::optional<QString> pfad =
            dateiSpeichern(this, vorschlag, daten, l.waehle(QStringLiteral("Als Tabelle (Excel)"), QStringLiteral("As a table (Excel)")),
                           QStringLiteral(".xlsx"), l.waehle(QStringLiteral("Excel-Tabelle"), QStringLiteral("Excel workbook")),
                           {QStringLiteral("xlsx")});
        // Without a path there is nothing to report, so the method ends without a notice.
        if (!selbst || !pfad) return;
        HinweisHost* host = HinweisHost::von(this);
        if (!host) return;
        Hinweis h;
        h.text = l.waehle(QStringLiteral("Tabelle gespeichert: "), QStringLiteral("Table saved: ")) + *pfad;
        h.icon = ic::check;
        h.farbe = hinweisGruen();
        host->zeigen(h);
    } catch (const std::exception& e) {
        // Logged whether or not the sidebar still exists; only the red notice needs it.
        CrashLog::record(e, std::nullopt, QStringLiteral("export"));
        if (selbst)
            hinweisZeigen(this, l.waehle(QStringLiteral("Export fehlgeschlagen: "), QStringLiteral("Export failed: ")) +
                                    fehlerText(e, l.istEnglisch()),
                          HinweisHost::kStandardDauerMs, hinweisRot());
    }
}

namespace {

// The production's name kept to ASCII letters, digits, "_", "-" and blanks, the blanks
// then "_": the name part of the two PDF exports.
QString pdfNamensteil(const QString& name) {
    // Characters outside the set are dropped, not rewritten: "Die Räuber 2" becomes "Die_Ruber_2".
    // Each blank gives its own "_", so two in a row stay two. A name with no permitted character
    // gives an empty part, and the cue sheet is then proposed as "CueSheet_.pdf".
    QString aus;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool ascii = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        if (ascii || u == u'_' || u == u'-') aus += c;
        else if (c.isSpace()) aus += QLatin1Char('_');
    }
    return aus;
}

}  // namespace

void Sidebar::_exportCueSheet() {
    const Production* p = state_.currentProduction();
    if (!p) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    // The sheet is made from the production as it is now; later edits do not reach it.
    auto kopie = std::make_shared<const Production>(*p);
    // The sheet is built on a pool thread once the pictures are there. The lambda shares ownership
    // of the copy, which keeps it alive until then, and takes the date at the click, so a job
    // running past midnight keeps its day. If making the pictures throws, this step is skipped and
    // the error travels with the future to the failure handler in `_pdfSpeichern`.
    QFuture<QByteArray> bytes = grundbuehnenBilder(*kopie).then(
        QtFuture::Launch::Async, [kopie, heute = QDate::currentDate()](const QMap<QString, QByteArray>& bilder) {
            return CueSheetPdf::bauen(*kopie, bilder, {}, heute);
        });
    _pdfSpeichern(bytes, QStringLiteral("CueSheet_") + pdfNamensteil(p->name) + QStringLiteral(".pdf"),
                  l.waehle(QStringLiteral("Cue-Sheet PDF speichern"), QStringLiteral("Save cue sheet PDF")), QString(),
                  l.waehle(QStringLiteral("Cue-Sheet exportiert: "), QStringLiteral("Cue sheet exported: ")));
}

void Sidebar::_exportFullReport() {
    const Production* p = state_.currentProduction();
    if (!p) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    // The proposed name follows the language: for "Hamlet" it is "Regiebuch_Hamlet.pdf" or
    // "Prompt-book_Hamlet.pdf".
    _pdfSpeichern(FullReportPdf::generate(*p),
                  l.waehle(QStringLiteral("Regiebuch_"), QStringLiteral("Prompt-book_")) + pdfNamensteil(p->name) + QStringLiteral(".pdf"),
                  l.waehle(QStringLiteral("Regiebuch komplett speichern"), QStringLiteral("Save full prompt book")),
                  QStringLiteral(".pdf"), l.waehle(QStringLiteral("Regiebuch exportiert: "), QStringLiteral("Prompt book exported: ")));
}

// Shared end of both PDF exports. It returns before the document is ready; the file dialog appears
// only when the bytes arrive, so everything needed then is copied into the callbacks.
void Sidebar::_pdfSpeichern(QFuture<QByteArray> bytes, const QString& vorschlag, const QString& titel,
                            const QString& endung, const QString& erfolg) {
    QPointer<Sidebar> selbst(this);
    // Used by both callbacks for the red notice. It looks up the language when the failure
    // happens, not when the export began.
    const auto fehler = [selbst](const QString& text) {
        if (!selbst) return;
        const AppLocalizations& l = AppLocalizations::of(selbst);
        hinweisZeigen(selbst, l.waehle(QStringLiteral("Export fehlgeschlagen: "), QStringLiteral("Export failed: ")) + text,
                      HinweisHost::kStandardDauerMs, hinweisRot());
    };
    // Taken by `zustellen`: a sidebar rebuilt while the document is made never hears of it.
    zustellen(bytes, this,
               [selbst, vorschlag, titel, endung, erfolg, fehler](const QByteArray& pdf) {
                   // Checked before the dialog opens and again after it, because the sidebar can
                   // disappear during either wait.
                   if (!selbst) return;
                   // Saving can throw as well, and this runs as a callback with no caller left to
                   // report to, so the error is turned into a notice here.
                   try {
                       const std::optional<QString> pfad =
                           dateiSpeichern(selbst, vorschlag, pdf, titel, endung, QStringLiteral("PDF"), {QStringLiteral("pdf")});
                       if (!selbst || !pfad) return;
                       Hinweis h;
                       h.text = erfolg + *pfad;
                       h.icon = ic::check;
                       h.farbe = hinweisGruen();
                       if (HinweisHost* host = HinweisHost::von(selbst)) host->zeigen(h);
                   } catch (const std::exception& e) {
                       CrashLog::record(e, std::nullopt, QStringLiteral("export"));
                       fehler(fehlerText(e, texte().istEnglisch()));
                   }
               },
               [fehler] {
                   try {
                       // Rethrows the exception being handled at that moment, to sort it by type.
                       // This callback may therefore only be called from within a `catch`; with no
                       // exception in flight, `throw;` ends the program.
                       throw;
                   } catch (const std::exception& e) {
                       fehler(fehlerText(e, texte().istEnglisch()));
                   } catch (...) {
                       // Reached by anything not derived from `std::exception`, which has no
                       // `what()` to read.
                       fehler(CrashLog::fehlerText(std::current_exception()));
                   }
               });
}

// ---- Show files from the desktop

void showDateiOeffnen(QWidget* kontext, AppState& state, const QString& pfad) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    // Comes first, so that during the performance neither the switch nor the import can replace
    // the running show.
    if (state.currentTab == tabs::vorstellung) {
        hinweisZeigen(kontext, l.waehle(QStringLiteral("Während der Vorstellung öffnet Kulisso keine andere Show. Bitte danach noch einmal."),
                                        QStringLiteral("Kulisso does not open another show during a performance. Please try again afterwards.")));
        return;
    }
    // The ending is compared in lower case, so "Hamlet.KULISSO" counts too. Files with another
    // ending skip the search for a known production and go straight to the import.
    if (pfad.toLower().endsWith(QStringLiteral(".kulisso")))
        if (const std::optional<QString> id = AppStatePapierkorb::produktionMitDatei(state, pfad)) {
            // The production is already there, so switching to it is enough, and no import of the
            // same file follows.
            state.switchProduction(*id);
            return;
        }
    _ProdDialog::_dateiImportieren(kontext, state, pfad);
}

}  // namespace kulisso
