/*
 * Drives the main window of the running program through its tabs, their inner views and a set of
 * dialogs, and calls a given callback at each stop with a readable path and the windows to look
 * at. The fixture starts the program and brings it to a fixed size, production and language;
 * rundgang() then goes tab by tab, handing the departments and their nested view switches to
 * helpers, and opens the dialogs last, over the overview. All steps work on the same shell and
 * state, so a step that changes a view mostly puts it back before the next one starts. Conditions
 * are polled with warteBis(), and rundgangRuhe() lets events settle before a stop is reported.
 */
#include "rundgang.h"

#include "gemeinsam/warten.h"
#include "screens/einstellungen/einstellungen_teile.h"
#include "screens/einstellungen/settings_screen.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "screens/gewerk/gewerk_screen.h"
#include "screens/gewerk/gewerk_segment.h"
#include "screens/berichte/show_report_screen.h"
#include "screens/grundbuehnen/gb_editor.h"
#include "screens/grundbuehnen/grundbuehnen_screen.h"
#include "screens/produktionen/import_aus_show.h"
#include "screens/tafel/gewerk_tafel.h"
#include "screens/textbook/textbook_dialogs.h"
#include "screens/textbook/textbook_screen.h"
#include "screens/produktionen/prod_dialog.h"
#include "screens/termine/schedule_screen.h"
#include "screens/uebersicht/overview_screen.h"
#include "screens/uebertitel/uebertitel_screen.h"
#include "screens/vorstellung/vorstellung_screen.h"
#include "screens/zeitplaner/zeitplaner_screen.h"
#include "views/rollen/cast_manager.h"
#include "views/cues/cue_import_dialog.h"
#include "views/programm/global_search.h"
#include "views/produktionen/papierkorb_dialog.h"
#include "views/produktionen/sicherung_dialog.h"
#include "views/programm/tab_tabelle.h"
#include "providers/tafel/app_state_tafel_ops.h"

#include <QApplication>
#include <QDataStream>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace kulisso::test {

// Settles the event queue without waiting for time to pass. processEvents() does not deliver
// deferred deletes by itself, so they are sent explicitly; otherwise widgets already replaced
// would still be found as children. Several passes are needed because handling one event can post
// the next, such as a layout request after a show. Anything that hangs on a running timer needs
// warteBis() with a condition instead.
void rundgangRuhe() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
    }
}

void RundgangTest::SetUp() {
    ShellTest::SetUp();
    starten();
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use the shell
    // without checking it.
    ASSERT_NE(shell(), nullptr);
}

// To be called before the walk. The asserts leave only this function, not the test, so the caller
// has to check HasFatalFailure() afterwards.
void RundgangTest::vorbereiten(const QString& sprache, bool leer) {
    fenster_->resize(kKleinsteBreite, kKleinsteHoehe);
    if (leer) state()->newProduction(QStringLiteral("Leer"));
    else state()->loadExampleProduction();
    state()->setAppLocale(sprache);
    rundgangRuhe();
    // A window whose layout asks for a larger minimum does not shrink to the wanted size. Without
    // this check the walk would measure texts at a roomier size than the smallest one it is meant
    // for.
    ASSERT_TRUE(warteBis([&] { return fenster_->size() == QSize(kKleinsteBreite, kKleinsteHoehe); }))
        << "the window keeps " << fenster_->width() << " × " << fenster_->height();
}

namespace {

// A window opened since `vorher`, not a tooltip or a popup menu.
QWidget* neuesFenster(const QSet<QWidget*>& vorher) {
    // Returns the first match, or null while there is none yet, so it can be polled until a dialog
    // appears.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || vorher.contains(w)) continue;
        const Qt::WindowType art = w->windowType();
        if (art == Qt::ToolTip || art == Qt::Popup || art == Qt::SplashScreen) continue;
        return w;
    }
    return nullptr;
}

// Hidden windows are left out on purpose: a dialog that exists already and is only shown again
// still counts as new. The pointers serve for comparison only, as a window in the set may be gone
// by then.
QSet<QWidget*> sichtbareFenster() {
    QSet<QWidget*> s;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) s.insert(w);
    return s;
}

// Opens a dialog with `oeffnen` (which may run the dialog's own loop until it closes),
// stops at it once it stands and closes it again.
void imDialog(const QString& name, const RundgangHalt& halt, const std::function<void()>& oeffnen) {
    struct Lage {
        bool fertig = false;
    };
    // Shared with the timer's lambda, which also copies the name, the callback and the window set:
    // if the wait below gives up, this function returns while the lambda may still run and write
    // to it.
    auto lage = std::make_shared<Lage>();
    const QSet<QWidget*> vorher = sichtbareFenster();
    // Queued before the dialog is opened, because a dialog with its own loop does not return from
    // `oeffnen` until it is closed. In that case the timer fires inside the dialog's loop; for one
    // that returns at once, it fires during the wait at the end of this function.
    QTimer::singleShot(0, [lage, vorher, name, halt] {
        QWidget* d = nullptr;
        warteBis([&] { return (d = neuesFenster(vorher)) != nullptr; });
        if (!d) {
            ADD_FAILURE() << "no dialog opened: " << name.toStdString();
            // Marked as finished here too, so that the wait outside does not run out and report a
            // second failure for the same dialog.
            lage->fertig = true;
            return;
        }
        rundgangRuhe();
        halt(name, {d});
        // Closing may delete the dialog (WA_DeleteOnClose), so it is watched through a guarded
        // pointer; gone and hidden both count as closed. Rejected ends a QDialog without
        // confirming what it shows.
        QPointer<QWidget> offen = d;
        if (auto* dialog = qobject_cast<QDialog*>(d)) dialog->done(QDialog::Rejected);
        else d->close();
        warteBis([&] { return !offen || !offen->isVisible(); });
        lage->fertig = true;
    });
    oeffnen();
    EXPECT_TRUE(warteBis([&] { return lage->fertig; })) << name.toStdString();
    rundgangRuhe();
}

// The screen of a tab, or one inside it.
template <class T>
T* seiteAls(MainShell& shell, int i) {
    QWidget* seite = shell.seite(i);
    // The page itself is tried first because findChild() looks only at descendants. The result is
    // null if neither fits, which callers have to check.
    if (auto* t = qobject_cast<T*>(seite)) return t;
    return seite ? seite->findChild<T*>() : nullptr;
}

void zuReiter(MainShell& shell, int i) {
    shell._switchTab(i);
    // The tab number alone is not enough: blende() must be back at 0 as well before the page is
    // looked at. A timeout is reported but does not end the walk.
    EXPECT_TRUE(warteBis([&] { return shell.sichtbarerTab() == i && shell.seitenBereich()->blende() == 0; }))
        << "tab " << i;
    rundgangRuhe();
}

// Every view button of every view switch under `wurzel` in turn, and the view switches
// a view brings along; back to the first view of each switch at the end.
void ansichtenGehen(QWidget* wurzel, const QString& weg, const RundgangHalt& halt, QWidget& fenster,
                    QSet<QObject*>& besucht) {
    for (const QPointer<AnsichtKnoepfe> knoepfe : wurzel->findChildren<AnsichtKnoepfe*>()) {
        if (!knoepfe || !knoepfe->isVisible() || besucht.contains(knoepfe)) continue;
        // Entered before the clicks, since the recursion below searches the whole of `wurzel`
        // again and would otherwise come back to this same switch without end. The set is shared
        // through all levels: a switch brought along by the second view is walked under that
        // view's path, and not again if a later view shows it too.
        besucht.insert(knoepfe);
        // Collected as guarded pointers before the first click, because a click can rebuild the
        // view and take the buttons with it; the loop stops once a button or its switch is gone.
        QList<QPointer<GewerkSegment>> segmente;
        for (GewerkSegment* s : knoepfe->findChildren<GewerkSegment*>()) segmente.append(s);
        for (const QPointer<GewerkSegment>& s : segmente) {
            if (!s || !knoepfe) break;
            QTest::mouseClick(s, Qt::LeftButton, {}, s->rect().center());
            rundgangRuhe();
            const QString hier = weg + QStringLiteral(" › ") + s->label();
            halt(hier, {&fenster});
            ansichtenGehen(wurzel, hier, halt, fenster, besucht);
        }
        if (!segmente.isEmpty() && segmente.first()) {
            QTest::mouseClick(segmente.first(), Qt::LeftButton, {}, segmente.first()->rect().center());
            rundgangRuhe();
        }
    }
}

// A cost card on the whiteboard shown: the budget bar beside the board, and the card's
// body, which the board keeps in a window of its own and paints from there. The card
// is laid on at the first walk and stays, so a later walk finds the body made before.
void kostenkarteZeigen(GewerkScreen* gs, AppState& state, const QString& weg, QWidget& fenster, const RundgangHalt& halt) {
    // The assert returns from this function only; the walk then goes on with the next step.
    auto* tafel = gs->findChild<GewerkTafel*>();
    ASSERT_NE(tafel, nullptr) << "no whiteboard";
    // The card's text doubles as its mark: a later walk recognises the card by it and does not add
    // another one.
    const QString kennung = QStringLiteral("Rundgang-Kostenrechnung");
    std::optional<TafelElement> neu;
    for (const TafelElement* e : AppStateTafelOps::tafelFuer(state, QStringLiteral("licht")))
        if (e->art == u"kosten" && e->text == kennung) neu = *e;
    if (!neu) {
        TafelElement karte(QStringLiteral("licht"), QStringLiteral("kosten"));
        karte.x = 0, karte.y = 0, karte.b = 640, karte.h = 245;
        karte.mitSteuer = true;
        karte.text = kennung;
        karte.posten << KostenPosten{};
        neu = AppStateTafelOps::tafelHinzufuegen(state, karte);
    }
    tafel->setKamera({-40, -40}, 1);
    rundgangRuhe();
    const QString name = QStringLiteral("tafel-koerper-") + neu->id;
    QWidget* koerper = nullptr;
    EXPECT_TRUE(warteBis([&] {
        // The body comes into being when the board paints, so each poll forces a repaint instead
        // of waiting for one. It is then found among the top-level windows by its object name,
        // made of a fixed prefix and the card's id.
        tafel->flaeche()->repaint();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible()) koerper = w;
        return koerper != nullptr;
    })) << "the cost card's body";
    rundgangRuhe();
    // The body is a window of its own and no child of the main window, so a search through the
    // main window's children would miss it. If it never appeared, the stop is still made with the
    // main window alone.
    QList<QWidget*> fenster2{&fenster};
    if (koerper) fenster2 << koerper;
    halt(weg, fenster2);
}

// The window at another size, once its layouts have followed.
void fensterGroesse(QWidget& fenster, QSize groesse) {
    fenster.resize(groesse);
    EXPECT_TRUE(warteBis([&] { return fenster.size() == groesse; })) << "the window keeps " << fenster.width() << " × " << fenster.height();
    rundgangRuhe();
}

// Goes through the departments twice: first at the opening size with the standard views only, then
// at the size the window had on entry, with the other modes as well.
void gewerkeGehen(MainShell& shell, AppState& state, QWidget& fenster, const RundgangHalt& halt) {
    auto* gs = seiteAls<GewerkScreen>(shell, tabs::gewerk);
    ASSERT_NE(gs, nullptr);
    // The fixed departments come first, then those of the production's own sections; several
    // sections can name the same department, which is walked once.
    QStringList keys{QStringLiteral("licht"),   QStringLiteral("audio"),      QStringLiteral("technik"),
                     QStringLiteral("video"),   QStringLiteral("requisiten"), QStringLiteral("sonstige")};
    if (const Production* p = state.currentProduction())
        for (const Section& s : p->customSections)
            if (!keys.contains(s.gewerk)) keys.append(s.gewerk);
    // The views of each department at the size the window opens at as well: wide enough,
    // the lists show more columns, each with a smaller share of the row.
    const QSize klein = fenster.size();
    fensterGroesse(fenster, QSize(kStartBreite, kStartHoehe));
    for (const QString& key : keys) {
        state.setActiveGewerk(key);
        rundgangRuhe();
        const QString weg = QStringLiteral("Gewerk ") + key + QStringLiteral(" (%1 × %2)").arg(kStartBreite).arg(kStartHoehe);
        halt(weg, {&fenster});
        // A fresh set for each department and size, so that a switch still standing from the
        // department before is walked again.
        QSet<QObject*> besucht;
        if (QWidget* seite = gs->seite()) ansichtenGehen(seite, weg, halt, fenster, besucht);
    }
    fensterGroesse(fenster, klein);
    for (const QString& key : keys) {
        state.setActiveGewerk(key);
        rundgangRuhe();
        const QString weg = QStringLiteral("Gewerk ") + key;
        halt(weg, {&fenster});
        QSet<QObject*> besucht;
        if (QWidget* seite = gs->seite()) ansichtenGehen(seite, weg, halt, fenster, besucht);
        for (const QString& modus : {QStringLiteral("module"), QStringLiteral("tafel")}) {
            gs->setModus(modus);
            rundgangRuhe();
            halt(weg + QStringLiteral(" › ") + modus, {&fenster});
        }
        // Relies on "tafel" being the last mode in the loop above, so the board is showing, and on
        // the card being laid on the board of "licht".
        if (key == u"licht") kostenkarteZeigen(gs, state, weg + QStringLiteral(" › tafel › Kostenrechnung"), fenster, halt);
        // Back to the standard mode, since the next department's first stop and its view switches
        // are taken in it.
        gs->setModus(QStringLiteral("standard"));
        rundgangRuhe();
    }
    state.setActiveGewerk(QStringLiteral("licht"));
    rundgangRuhe();
}

// A short silent sound file, for the media timeline.
QString stilleWav(const QString& pfad) {
    // Writes a plain PCM file: one channel, 16 bits, 8000 samples a second. A quarter of a second
    // is 2000 samples, so the data part has 4000 bytes, the RIFF size is 36 + 4000 = 4036 and the
    // byte rate 8000 × 2 = 16000. Returns an empty string if the file cannot be opened.
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly)) return {};
    const quint32 rate = 8000, proben = rate / 4;
    QDataStream d(&f);
    // QDataStream writes big-endian by default, while WAV expects little-endian numbers. The chunk
    // names go through writeRawData(), which adds no length in front.
    d.setByteOrder(QDataStream::LittleEndian);
    d.writeRawData("RIFF", 4);
    d << quint32(36 + proben * 2);
    d.writeRawData("WAVEfmt ", 8);
    d << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2) << quint16(16);
    d.writeRawData("data", 4);
    d << quint32(proben * 2);
    for (quint32 i = 0; i < proben; ++i) d << qint16(0);
    return pfad;
}

}  // namespace

// Expects a window already prepared and settled. Stops that need content, such as a base stage or
// a current production, are left out silently when there is none, so the number of stops depends
// on the production.
void rundgang(MainShell& shell, AppState& state, QWidget& fenster, const RundgangHalt& halt) {
    for (int i = 0; i < tabs::anzahl; ++i) {
        zuReiter(shell, i);
        const QString weg = QStringLiteral("Reiter ") + tabId(i);
        halt(weg, {&fenster});
        switch (i) {
        case tabs::gewerk:
            gewerkeGehen(shell, state, fenster, halt);
            break;
        case tabs::grundbuehnen: {
            auto* gb = seiteAls<GrundbuehnenScreen>(shell, i);
            const Production* p = state.currentProduction();
            if (!gb || !p || p->grundbuehnen.isEmpty()) break;
            gb->oeffnen(p->grundbuehnen.first().id);
            EXPECT_TRUE(warteBis([&] { return gb->editor() && gb->editor()->isVisible(); }));
            rundgangRuhe();
            halt(weg + QStringLiteral(" › Editor"), {&fenster});
            imDialog(weg + QStringLiteral(" › Editor › Zuschauerraum"), halt, [&] { gb->editor()->_showAudiencePlacement(); });
            // An element chosen shows its properties beside the plan.
            if (!p->grundbuehnen.first().elems.isEmpty()) {
                // The selection is written straight into the editor's state, so the editor has to
                // be refreshed by hand before the properties are looked at.
                gb->editor()->zustand()._selectedId = p->grundbuehnen.first().elems.first().id;
                gb->editor()->auffrischen();
                rundgangRuhe();
                halt(weg + QStringLiteral(" › Editor › Eigenschaften"), {&fenster});
            }
            gb->schliessen();
            rundgangRuhe();
            break;
        }
        case tabs::uebersicht: {
            // The sidebar's list of all cues beside the overview.
            if (auto* leiste = shell.findChild<Sidebar*>()) {
                leiste->setViewTab(1);
                rundgangRuhe();
                halt(weg + QStringLiteral(" › Alle Cues"), {&fenster});
                leiste->setViewTab(0);
                rundgangRuhe();
            }
            auto* ue = seiteAls<OverviewScreen>(shell, i);
            if (!ue) break;
            ue->_viewToggle(1);
            rundgangRuhe();
            halt(weg + QStringLiteral(" › Zeitachse"), {&fenster});
            ue->_viewToggle(0);
            rundgangRuhe();
            break;
        }
        case tabs::textbuch: {
            // The dialog a tap on a page opens, to place a cue mark.
            auto* tb = seiteAls<TextbookScreen>(shell, i);
            if (!tb || !state.currentProduction()) break;
            // open() returns at once, so the stop happens while imDialog() waits. The dialog
            // deletes itself on closing, and its callback does nothing, so no marker is stored.
            imDialog(weg + QStringLiteral(" › Marker setzen"), halt, [&] {
                auto* d = new MarkerPlacementDialog(state, 0, 0.5, 0.5, [](const TextbookMarker&) {}, tb);
                d->setAttribute(Qt::WA_DeleteOnClose);
                d->open();
            });
            break;
        }
        case tabs::termine: {
            auto* ts = seiteAls<ScheduleScreen>(shell, i);
            if (!ts) break;
            ts->setKalender(true);
            rundgangRuhe();
            halt(weg + QStringLiteral(" › Kalender"), {&fenster});
            ts->setKalender(false);
            rundgangRuhe();
            break;
        }
        case tabs::uebertitel: {
            auto* us = seiteAls<UebertitelScreen>(shell, i);
            if (!us) break;
            for (const _Ansicht a : {_Ansicht::einlesen, _Ansicht::ausgabe, _Ansicht::fahren, _Ansicht::bearbeiten}) {
                us->ansichtSetzen(a);
                rundgangRuhe();
                halt(weg + QStringLiteral(" › ") + _ansichtLabel(a, us), {&fenster});
            }
            break;
        }
        case tabs::vorstellung: {
            auto* vs = seiteAls<VorstellungScreen>(shell, i);
            // "auto" comes last and makes no stop of its own; it only takes the screen out of the
            // two views chosen before.
            if (vs)
                for (const QString& ansicht : {QStringLiteral("textbuch"), QStringLiteral("zeit"), QStringLiteral("auto")}) {
                    vs->setAnsicht(ansicht);
                    rundgangRuhe();
                    if (ansicht != u"auto") halt(weg + QStringLiteral(" › ") + ansicht, {&fenster});
                }
            QWidget* knopf = vs ? vs->findChild<QWidget*>(QStringLiteral("vs-bericht")) : nullptr;
            // A missing or disabled button ends this tab without a report stop. Past this line
            // `vs` is not null, because the button was found through it.
            if (!knopf || !knopf->isEnabled()) break;
            QTest::mouseClick(knopf, Qt::LeftButton, {}, knopf->rect().center());
            EXPECT_TRUE(warteBis([&] { return vs->berichtSeite() && vs->berichtSeite()->isVisible(); }));
            rundgangRuhe();
            halt(weg + QStringLiteral(" › Abendbericht"), {&fenster});
            if (vs->berichtSeite()) vs->berichtSeite()->schliessen();
            // The report page has to be gone before the walk leaves the tab; running out of time
            // here is not reported as a failure.
            warteBis([&] { return !vs->berichtSeite(); });
            rundgangRuhe();
            break;
        }
        case tabs::zeitplaner: {
            // Each medium added to the timeline asks whether to anchor it to a cue.
            auto* zs = seiteAls<ZeitplanerScreen>(shell, i);
            // The folder is deleted when this block ends. imDialog() waits for the dialog to close
            // before it returns, so the sound file exists as long as the question is open.
            QTemporaryDir ordner;
            const QString wav = stilleWav(ordner.filePath(QStringLiteral("stille.wav")));
            if (!zs || wav.isEmpty() || !state.currentProduction()) break;
            imDialog(weg + QStringLiteral(" › Anker-Frage"), halt, [&] { zs->_addDroppedFiles({wav}); });
            break;
        }
        case tabs::einstellungen: {
            auto* es = seiteAls<SettingsScreen>(shell, i);
            if (!es) break;
            for (const QString& k : SettingsScreen::kategorien()) {
                es->kategorieWaehlen(k);
                rundgangRuhe();
                halt(weg + QStringLiteral(" › ") + k, {&fenster});
            }
            // Leaves the settings on their first category, whichever was visited last.
            es->kategorieWaehlen(SettingsScreen::kategorien().first());
            rundgangRuhe();
            break;
        }
        default:
            break;
        }
    }

    // The dialogs, over the overview.
    zuReiter(shell, tabs::uebersicht);
    QWidget* kontext = &shell;
    // These lambdas may capture local variables by reference because imDialog() calls them before
    // it returns; only the stop itself runs from the timer, on copies.
    imDialog(QStringLiteral("Dialog Besetzung"), halt, [&] { showCastManagerDialog(kontext, state, {}); });
    imDialog(QStringLiteral("Dialog Showcontrol-Hinweis"), halt, [&] { scHinweisFragen(kontext); });
    imDialog(QStringLiteral("Dialog Produktionen"), halt, [&] { _ProdDialog::zeigen(kontext, state); });
    imDialog(QStringLiteral("Dialog Papierkorb"), halt, [&] { zeigePapierkorb(kontext, state); });
    imDialog(QStringLiteral("Dialog Sicherung der Show"), halt, [&] { zeigeSicherungDerShow(kontext, state); });
    imDialog(QStringLiteral("Dialog Suche"), halt, [&] { showGlobalSearch(kontext, state); });
    imDialog(QStringLiteral("Dialog Import aus Show"), halt, [&] { _ImportFromShowDialog::zeigen(kontext, state); });
    if (const Production* p = state.currentProduction()) {
        // Id and name are copied so that the dialog does not depend on the pointer into the state
        // staying valid while it is open.
        const QString id = p->id, name = p->name;
        imDialog(QStringLiteral("Dialog Umbenennen"), halt, [&] { renameProductionDialog(kontext, state, id, name); });
    }
    if (state.currentProduction()) {
        QFile datei(QStringLiteral(KULISSO_FIXTURES "/cue_import/eos_show.asc"));
        // A fixture that cannot be read gives empty bytes, which the next line reports; the dialog
        // is tried all the same.
        const QByteArray bytes = datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
        EXPECT_FALSE(bytes.isEmpty());
        imDialog(QStringLiteral("Dialog Cue-Import"), halt, [&] {
            // The callback takes over no cues and answers 0, so the production stays as it was
            // even if it were called.
            cueDateiZeigen(kontext, state, QStringLiteral("eos_show.asc"), bytes,
                           [](const QList<ImportedCue>&, const QString&, const QString&, const std::optional<QString>&) {
                               return 0;
                           });
        });
    }
}

}  // namespace kulisso::test
