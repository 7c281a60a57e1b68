// The Audio Mark's markers on a real state in an offscreen window: the list with its
// blocks, headers and filters, typing a row's time and lead, the row's actions, the
// heads-up, new-cue, entrance and link dialogs, and cues dropped from the sidebar.

#include "zeitplaner_hilfe.h"

#include "providers/cues/app_state_nummern.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/sidebar/ziehdaten.h"
#include "screens/zeitplaner/zeitplaner_marker.h"
#include "screens/zeitplaner/zeitplaner_streifen.h"
#include "views/cues/link_picker.h"
#include "views/listen/sicht_liste.h"
#include "views/programm/tour_anker.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace kulisso::test {
namespace {

TimeMarker marke(const char* id, int64_t ms, const char* type, std::optional<QString> cue = std::nullopt,
                 std::optional<QString> szene = std::nullopt) {
    TimeMarker m;
    m.id = QString::fromLatin1(id);
    m.timestampMs = ms;
    m.type = QString::fromLatin1(type);
    m.cueId = std::move(cue);
    m.sceneId = std::move(szene);
    return m;
}

class Marker : public ZeitplanerTest {
protected:
    void SetUp() override {
        ZeitplanerTest::SetUp();
        if (HasFatalFailure()) return;
        state->autoWarning = false;
        Production& p = *state->currentProduction();
        p.scenes.clear();
        const auto szene = [](const char* id, const char* titel) {
            Scene s;
            s.id = QString::fromLatin1(id);
            s.title = QString::fromLatin1(titel);
            return s;
        };
        const auto cue = [](const char* id, const char* gewerk, const char* num, const char* titel) {
            Cue c;
            c.id = QString::fromLatin1(id);
            c.gewerk = QString::fromLatin1(gewerk);
            c.num = QString::fromLatin1(num);
            c.title = QString::fromLatin1(titel);
            return c;
        };
        Scene s1 = szene("s1", "Erste Szene"), s2 = szene("s2", "Zweite Szene");
        s1.cues = {cue("L1", "licht", "1", "Sonnenaufgang"), cue("A1", "audio", "1", "Regen")};
        s2.cues = {cue("L2", "licht", "2", "Blackout")};
        p.scenes = {s1, s2};
        Role r;
        r.id = "r1";
        r.name = "Hamlet";
        p.roles = {r};
        TimelineEntry a = eintrag("pause", QString(), 100000), b = eintrag("pause", QString(), 100000);
        a.id = "A";
        a.label = "Ouvertüre";
        b.id = "B";
        b.label = "Finale";
        p.timePlan = {a, b};
        p.timeMarkers.clear();
        state->persistAndNotify();
        screen->sofortAufbauen();
    }

    // GO of L1 at 60 s with a heads-up of its own and one found only through its link;
    // an entrance at 70 s with its stand-by; a note and a sound cue at 130 s.
    void standardMarker() {
        TimeMarker wl = marke("wl", 45000, "warning", QStringLiteral("ohne"));
        wl.linkCueId = "L1";
        TimeMarker e = marke("e", 70000, "auftritt", std::nullopt, QStringLiteral("s1"));
        e.roleId = "r1";
        TimeMarker sb = marke("sb", 65000, "standby");
        sb.parentMarkerId = "e";
        sb.roleId = "r1";
        TimeMarker n = marke("n", 130000, "cue");
        n.note = "Übergang prüfen";
        setzeMarker({marke("gL1", 60000, "cue", QStringLiteral("L1"), QStringLiteral("s1")),
                     marke("w", 50000, "warning", QStringLiteral("L1"), QStringLiteral("s1")), wl, e, sb, n,
                     marke("gA1", 130000, "cue", QStringLiteral("A1"), QStringLiteral("s2"))});
    }
    void setzeMarker(QList<TimeMarker> l) {
        state->currentProduction()->timeMarkers = std::move(l);
        state->persistAndNotify();
        screen->sofortAufbauen();
    }
    ZeitplanerMarkerListe* liste() const { return screen->markerListe(); }
    const TimeMarker* m(const QString& id) const {
        for (const TimeMarker& x : state->currentProduction()->timeMarkers)
            if (x.id == id) return &x;
        return nullptr;
    }
    int64_t zeit(const QString& id) const { return m(id) ? m(id)->timestampMs : -1; }
    // A row as it stands now (what a rebuild took down is gone).
    AmZeile* zeile(const QString& id) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return liste()->zeile(id);
    }
    // A named part as it stands now (what a rebuild took down is gone first).
    template <typename T = QWidget>
    T* in(QWidget* w, const QString& name) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w ? w->findChild<T*>(name) : nullptr;
    }
    void klick(QWidget* w) {
        ASSERT_TRUE(w);
        QCoreApplication::processEvents();
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QCoreApplication::processEvents();
    }
    // Types into a field as a user does: select all, type, Enter.
    static void tippe(QLineEdit* f, const QString& text, bool enter = true) {
        ASSERT_TRUE(f);
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
        if (enter) QTest::keyClick(f, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    void ablegen(const QMap<QString, QString>& daten) {
        QWidget* ziel = screen->markerFlaeche();
        std::unique_ptr<QMimeData> mime(alsMimeDaten(daten));
        const QPoint p = ziel->rect().center();
        QDragEnterEvent rein(p, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ziel, &rein);
        ASSERT_TRUE(rein.isAccepted());
        QDropEvent ab(QPointF(p), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ziel, &ab);
        screen->sofortAufbauen();
    }
    Scene& szene(int i) { return state->currentProduction()->scenes[i]; }
    // The notices shown so far are put away: the next one is the latest.
    void ruhe() {
        auto* host = HinweisHost::von(screen);
        while (host && host->karte()) host->verbergen();
    }
};

TEST_F(Marker, ListeBloeckeKoepfeUndFilter) {
    // Nothing yet: the count, the empty state, no filter bar; the tour finds the buttons.
    EXPECT_EQ(liste()->anzahlText()->text(), "0");
    EXPECT_EQ(liste()->leerText()->text(), "Keine Cue-Marker");
    EXPECT_TRUE(liste()->filterLeiste()->isHidden());
    EXPECT_EQ(tourAnchor("addMarker")->element(), liste()->schnellLeiste());
    EXPECT_FALSE(tourAnchor("addMarker")->globalerRahmen().isEmpty());

    standardMarker();
    EXPECT_EQ(liste()->anzahlText()->text(), "7");
    // Each segment with markers gets one header; lead-ins stand in their GO's block, the
    // one found through its link included; a loose note comes before the GO of its time.
    EXPECT_EQ(liste()->schluessel(), QStringList({"am-abschnitt-A", "wl", "w", "gL1", "sb", "e", "am-abschnitt-B", "n", "gA1"}));
    EXPECT_EQ(liste()->daten("w")->goMs, 60000);
    EXPECT_EQ(liste()->daten("gL1")->block, "am-block-gL1");
    EXPECT_FALSE(liste()->daten("n")->imBlock);

    // The current marker: the last at or before the clock, none at 0.
    liste()->zeitSetzen(0);
    EXPECT_FALSE(liste()->aktuellerMarker());
    liste()->zeitSetzen(62000);
    EXPECT_EQ(liste()->aktuellerMarker(), "gL1");

    // Two departments and two scenes: chips and the scene choice. Under a department
    // filter entrances, stand-bys and notes go, and the heads-up without a cue.
    ASSERT_FALSE(liste()->filterLeiste()->isHidden());
    klick(in(liste(), "amChip_licht"));
    EXPECT_EQ(liste()->gewerkFilter(), "licht");
    EXPECT_EQ(liste()->schluessel(), QStringList({"am-abschnitt-A", "w", "gL1"}));
    klick(in(liste(), "amChip_alle"));
    QComboBox* wahl = liste()->szenenWahl();
    ASSERT_FALSE(wahl->isHidden());
    EXPECT_EQ(wahl->itemText(1), "Erste Szene (3)");
    wahl->setCurrentIndex(2);
    emit wahl->activated(2);
    EXPECT_EQ(liste()->schluessel(), QStringList({"am-abschnitt-B", "gA1"}));

    // A filter that lets nothing through says so; a change of production resets the scene.
    liste()->setGewerkFilter("video");
    EXPECT_EQ(liste()->leerText()->text(), "Keine Marker in diesem Gewerk");
    liste()->zuruecksetzen();
    EXPECT_EQ(liste()->szenenFilter(), "alle");
    EXPECT_EQ(liste()->gewerkFilter(), "video");
}

TEST_F(Marker, ZeitUndVorlaufTippen) {
    standardMarker();
    // Moving the GO by typing moves both its heads-ups, the one found through its link too.
    klick(in(zeile("gL1"), "amZeit"));
    ASSERT_EQ(liste()->zeitEditZeile(), "gL1");
    EXPECT_EQ(liste()->zeitFeld()->text(), "00:01:00");
    EXPECT_EQ(liste()->zeitFeld()->parentWidget(), zeile("gL1"));
    // What is typed stays while the state notifies about something else.
    tippe(liste()->zeitFeld(), "1:10", false);
    state->addTimeMarker(marke("x", 150000, "cue"));
    screen->sofortAufbauen();
    EXPECT_EQ(liste()->zeitFeld()->text(), "1:10");
    EXPECT_EQ(liste()->zeitFeld()->parentWidget(), zeile("gL1"));
    QTest::keyClick(liste()->zeitFeld(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(liste()->zeitEditZeile());
    EXPECT_EQ(zeit("gL1"), 70000);
    EXPECT_EQ(zeit("w"), 60000);
    EXPECT_EQ(zeit("wl"), 55000);

    // Refused text closes the editor and changes nothing; minus 5 becomes 0, far beyond
    // the end 2^31 ms.
    const std::pair<const char*, int64_t> faelle[] = {{"abc", 130000}, {"-5", 0}, {"9999:00:00", int64_t(1) << 31}};
    for (const auto& [text, ms] : faelle) {
        const QString id = m("n")->id;
        klick(in(zeile(id), "amZeit"));
        tippe(liste()->zeitFeld(), QString::fromLatin1(text));
        screen->sofortAufbauen();
        EXPECT_EQ(zeit(id), ms) << text;
    }

    // The lead of a heads-up row: shown in seconds, typed with a comma, only the row moves.
    QLabel* lead = in<QLabel>(zeile("w"), "amVorlauf");
    ASSERT_TRUE(lead);
    EXPECT_EQ(lead->text(), "10 s vorher");
    klick(lead);

    EXPECT_EQ(liste()->vorlaufFeld()->text(), "10");
    tippe(liste()->vorlaufFeld(), "2,5");
    screen->sofortAufbauen();
    EXPECT_EQ(zeit("w"), 67500);
    EXPECT_EQ(zeit("wl"), 55000);
    EXPECT_EQ(zeit("gL1"), 70000);
    // A negative lead is refused; a click outside commits as Enter does.
    klick(in(zeile("w"), "amVorlauf"));
    tippe(liste()->vorlaufFeld(), "-1");
    EXPECT_EQ(zeit("w"), 67500);
    klick(in(zeile("wl"), "amVorlauf"));
    tippe(liste()->vorlaufFeld(), "4", false);
    klick(in(zeile("gL1"), "amZeit"));
    screen->sofortAufbauen();
    EXPECT_EQ(zeit("wl"), 66000);
    EXPECT_EQ(liste()->zeitEditZeile(), "gL1");
}

TEST_F(Marker, ZeileAktionenUndLoeschen) {
    standardMarker();
    setzeMarker(state->currentProduction()->timeMarkers + QList<TimeMarker>{marke("gL2", 60000, "cue", QStringLiteral("L2"))});
    AmZeile* go = zeile("gL1");
    ASSERT_TRUE(go);
    EXPECT_TRUE(in(go, "amGo"));
    // The buttons exist only while the row is hovered; a row of two names its target.
    EXPECT_FALSE(in(go, "amAktionLoeschen"));
    QEnterEvent rein(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(go, &rein);
    for (const char* name : {"amAktionAchtung", "amAktionCue", "amAktionGruppe", "amAktionLoeschen"})
        EXPECT_TRUE(in(go, name)) << name;
    EXPECT_FALSE(in(go, "amAktionStandby"));
    EXPECT_EQ(in(go, "amAktionCue")->toolTip(), "Cue bearbeiten: Q1");
    QEvent raus(QEvent::Leave);
    QApplication::sendEvent(go, &raus);
    QCoreApplication::processEvents();
    EXPECT_FALSE(liste()->hoverZeile());

    // A tap on a sign selects that marker; the row's actions then act on it.
    klick(in(go, "amSchild_gL2"));
    EXPECT_EQ(screen->selectedMarkerId(), "gL2");
    QApplication::sendEvent(zeile("gL1"), &rein);
    EXPECT_EQ(in(zeile("gL1"), "amAktionCue")->toolTip(), "Cue bearbeiten: Q2");
    // A heads-up row outside any block has no GO; an entrance offers its stand-by.
    setzeMarker(state->currentProduction()->timeMarkers + QList<TimeMarker>{marke("allein", 5000, "warning", QStringLiteral("weg"))});
    EXPECT_TRUE(in(zeile("allein"), "amGoFehlt"));
    QApplication::sendEvent(zeile("e"), &rein);
    EXPECT_TRUE(in(zeile("e"), "amAktionStandby"));
    EXPECT_TRUE(in(zeile("e"), "amAktionVerknuepfen"));

    // Deleting an entrance takes its stand-by along; a cue marker's heads-ups stay.
    klick(in(zeile("e"), "amAktionLoeschen"));
    klicke("loesch-frage", "loeschen");
    screen->sofortAufbauen();
    EXPECT_FALSE(m("e"));
    EXPECT_FALSE(m("sb"));
    liste()->_confirmDeleteMarker("gL1");
    klicke("loesch-frage", "loeschen");
    EXPECT_FALSE(m("gL1"));
    EXPECT_TRUE(m("w"));
}

TEST_F(Marker, AchtungUndStandbyDavor) {
    standardMarker();
    state->linkCues("L1", "L2");
    setzeMarker(state->currentProduction()->timeMarkers + QList<TimeMarker>{marke("gL2", 100000, "cue", QStringLiteral("L2"))});
    // 20 s before 60 s; a typed lead of 7,5 s: its own heads-up lands exactly 7.5 s
    // before, not on the whole second the field shows, and so does the linked cue's.
    liste()->_addHeadsUpBeforeMarker("gL1");
    QDialog* d = dialog("amHeadsUpDialog");
    ASSERT_TRUE(d);
    auto* lande = d->findChild<QLineEdit*>("amLandeFeld");
    EXPECT_EQ(lande->text(), "00:00:40");
    tippe(d->findChild<QLineEdit*>("amLeadFeld"), "7,5", false);
    EXPECT_EQ(lande->text(), "00:00:52");
    klicke("amHeadsUpDialog", "amSetzen");
    QList<int64_t> achtung;
    for (const TimeMarker& x : state->currentProduction()->timeMarkers)
        if (x.type == u"warning" && x.id != "w" && x.id != "wl") achtung.append(x.timestampMs);
    EXPECT_EQ(achtung, QList<int64_t>({52500, 92500}));

    // A landing time typed by hand is taken as typed, and shows its lead.
    liste()->_addHeadsUpBeforeMarker("gL2");
    d = dialog("amHeadsUpDialog");
    tippe(d->findChild<QLineEdit*>("amLandeFeld"), "00:00:10", false);
    EXPECT_EQ(d->findChild<QLineEdit*>("amLeadFeld")->text(), "90");
    klicke("amHeadsUpDialog", "amSetzen");
    bool bei10 = false;
    for (const TimeMarker& x : state->currentProduction()->timeMarkers) bei10 = bei10 || (x.type == u"warning" && x.timestampMs == 10000);
    EXPECT_TRUE(bei10);

    // An entrance with a stand-by refuses a second one; after deleting it, one is set.
    ruhe();
    liste()->_addStandbyBeforeAuftritt("e");
    EXPECT_FALSE(dialog("amHeadsUpDialog"));
    EXPECT_EQ(hinweis(), "Für diesen Auftritt gibt es schon ein Stand-by.");
    state->removeTimeMarker("sb");
    liste()->_addStandbyBeforeAuftritt("e");
    klicke("amHeadsUpDialog", "amSetzen");
    const TimeMarker* neu = nullptr;
    for (const TimeMarker& x : state->currentProduction()->timeMarkers)
        if (x.type == u"standby") neu = &x;
    ASSERT_TRUE(neu);
    EXPECT_EQ(neu->timestampMs, 40000);
    EXPECT_EQ(neu->note, "Bereit: Hamlet");
    EXPECT_EQ(neu->parentMarkerId, "e");
}

TEST_F(Marker, NeuerCueMitMarker) {
    liste()->_showNewCueMarkerDialog(30000);
    QDialog* d = dialog("amNeuerCueDialog");
    ASSERT_TRUE(d);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    auto* nummer = d->findChild<QLineEdit*>("amNummer");
    EXPECT_EQ(nummer->text(), AppStateNummern::naechsteNummerFuer(*state, "licht", "s1"));
    // A number the department already has keeps the dialog open with what was typed.
    tippe(nummer, "1", false);
    tippe(d->findChild<QLineEdit*>("amTitel"), "Gewitter", false);
    klicke("amNeuerCueDialog", "amAnlegen");
    ASSERT_TRUE(dialog("amNeuerCueDialog"));
    EXPECT_EQ(d->findChild<QLabel*>("amFehler")->text(), "Cue-Nummer Q1 existiert bereits, nicht gespeichert.");
    EXPECT_EQ(d->findChild<QLineEdit*>("amTitel")->text(), "Gewitter");
    int cues = 0;
    for (const Scene& s : state->currentProduction()->scenes) cues += int(s.cues.size());
    EXPECT_EQ(cues, 3);

    // Another number, a typed time and a link: cue, marker and link group are made.
    tippe(nummer, "7", false);
    tippe(d->findChild<QLineEdit*>("amZeitEingabe"), "1:02:03", false);
    auto* link = d->findChild<QComboBox*>("amLinkWahl");
    const int i = link->findData("L2");
    link->setCurrentIndex(i);
    emit link->activated(i);
    klicke("amNeuerCueDialog", "amAnlegen");
    EXPECT_FALSE(dialog("amNeuerCueDialog"));
    const Cue* neu = nullptr;
    for (const Cue& c : szene(0).cues)
        if (c.num == "7") neu = &c;
    ASSERT_TRUE(neu);
    EXPECT_EQ(neu->title, "Gewitter");
    EXPECT_EQ(neu->linkedCueIds, QStringList({"L2"}));
    ASSERT_EQ(state->currentProduction()->timeMarkers.size(), 1);
    EXPECT_EQ(state->currentProduction()->timeMarkers[0].timestampMs, 3723000);
    EXPECT_EQ(state->currentProduction()->timeMarkers[0].cueId, neu->id);

    // The step buttons clamp at 0; a production without scenes opens nothing.
    liste()->_showNewCueMarkerDialog(500);
    d = dialog("amNeuerCueDialog");
    klicke("amNeuerCueDialog", "amMinus1s");
    EXPECT_EQ(d->findChild<QLineEdit*>("amZeitEingabe")->text(), "00:00:00");
    d->findChild<QLineEdit*>("amZeitEingabe")->setText("abc");
    klicke("amNeuerCueDialog", "amPlus1s");
    EXPECT_EQ(d->findChild<QLineEdit*>("amZeitEingabe")->text(), "00:00:01");
    d->close();
    state->currentProduction()->scenes.clear();
    EXPECT_FALSE(liste()->_showNewCueMarkerDialog(0));
}

TEST_F(Marker, AusDerSeitenleisteAbgelegt) {
    // A cue dropped at the clock's time (0 here); dropped again after it moved, the move
    // question brings it back, with its heads-up.
    ablegen(cueZiehDaten(szene(1), szene(1).cues[0]));
    ASSERT_EQ(state->currentProduction()->timeMarkers.size(), 1);
    EXPECT_EQ(hinweis(), "Q2 bei 00:00:00 gesetzt");
    const QString id = state->currentProduction()->timeMarkers[0].id;
    state->zeitMarkeSetzen(id, 60000);
    state->addTimeMarker(marke("w", 50000, "warning", QStringLiteral("L2")));
    ruhe();
    ablegen(cueZiehDaten(szene(1), szene(1).cues[0]));
    ASSERT_TRUE(dialog("amVerschiebenDialog"));
    klicke("amVerschiebenDialog", "amVerschieben");
    EXPECT_EQ(zeit(id), 0);
    EXPECT_EQ(zeit("w"), 0);
    EXPECT_EQ(hinweis(), "Q2 nach 00:00:00 verschoben");

    // A cue with a prompt-book mark is refused; a scene dropped twice makes two marks.
    TextbookMarker tb;
    tb.type = "cue";
    tb.cueId = "A1";
    state->currentProduction()->textbookMarkers.append(tb);
    state->persistAndNotify();
    ruhe();
    ablegen(cueZiehDaten(szene(0), szene(0).cues[1]));
    EXPECT_EQ(hinweis(), "A1 liegt schon im Regiebuch. Cues aus dem Regiebuch können nicht in den Audio Mark.");
    ruhe();
    ablegen(szenenZiehDaten(szene(0)));
    ablegen(szenenZiehDaten(szene(0)));
    int marken = 0;
    for (const TimeMarker& x : state->currentProduction()->timeMarkers) marken += x.sceneId == "s1" && !x.cueId;
    EXPECT_EQ(marken, 2);
    EXPECT_EQ(hinweis(), "Erste Szene bei 00:00:00 gesetzt");
}

TEST_F(Marker, AuftrittVomRegiebuchAbgelehntBehaeltNotiz) {
    // The prompt book marks Hamlet's entrance into the first scene, which the first
    // segment plays.
    Production& p = *state->currentProduction();
    TextbookMarker sz;
    sz.type = "scene";
    sz.sceneId = "s1";
    TextbookMarker auf;
    auf.type = "auftritt";
    auf.roleId = "r1";
    auf.y = 0.5;
    p.textbookMarkers = {sz, auf};
    p.timePlan[0].sceneId = "s1";
    state->persistAndNotify();
    liste()->_showAuftrittDialog(10000);
    QDialog* d = dialog("amAuftrittDialog");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->findChild<QComboBox*>("amRollenWahl")->currentText(), "Hamlet");
    tippe(d->findChild<QLineEdit*>("amNotizFeld"), "von links", false);
    klicke("amAuftrittDialog", "amSetzen");
    ASSERT_TRUE(dialog("amAuftrittDialog"));
    EXPECT_EQ(d->findChild<QLabel*>("amFehler")->text(),
              "Hamlet tritt in dieser Szene schon im Regiebuch auf. Ein Auftritt liegt an einer Stelle.");
    EXPECT_EQ(d->findChild<QLineEdit*>("amNotizFeld")->text(), "von links");
    EXPECT_TRUE(p.timeMarkers.isEmpty());
    // The cast dialog opened from here: a role made there and the chosen one deleted,
    // the chooser offers the new one once it closes.
    klicke("amAuftrittDialog", "amBesetzung");
    QWidget* fertig = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = w->findChild<QWidget*>("besetzung-fertig"); f && w->isVisible()) fertig = f;
    ASSERT_TRUE(fertig);
    AppStateTextbookOps::addRole(*state, "Ophelia");
    p.roles.removeFirst();
    state->persistAndNotify();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fertig->window()));
    QTest::mouseClick(fertig, Qt::LeftButton, {}, fertig->rect().center());
    QCoreApplication::processEvents();
    EXPECT_EQ(d->findChild<QComboBox*>("amRollenWahl")->currentText(), "Ophelia");
    // In the second segment (no scene) the same entrance is taken.
    tippe(d->findChild<QLineEdit*>("amZeitEingabe"), "2:30", false);
    klicke("amAuftrittDialog", "amSetzen");
    EXPECT_FALSE(dialog("amAuftrittDialog"));
    ASSERT_EQ(p.timeMarkers.size(), 1);
    EXPECT_EQ(p.timeMarkers[0].type, "auftritt");
    EXPECT_EQ(p.timeMarkers[0].timestampMs, 150000);
    EXPECT_EQ(p.timeMarkers[0].note, "von links");

    // A note marker at a typed time of minus 5 lands at 0, its note may stay empty.
    liste()->_showNoteOnlyMarkerDialog(20000);
    tippe(dialog("amNotizDialog")->findChild<QLineEdit*>("amZeitEingabe"), "-5", false);
    klicke("amNotizDialog", "amSetzen");
    ASSERT_EQ(p.timeMarkers.size(), 2);
    EXPECT_EQ(p.timeMarkers[0].timestampMs, 0);
    EXPECT_FALSE(p.timeMarkers[0].cueId);
}

TEST_F(Marker, VerknuepfenUndLoesen) {
    standardMarker();
    // The entrance is linked to a cue chosen by the picker's search; its chip unlinks it.
    liste()->_showMarkerLinkDialog("e");
    auto* picker = qobject_cast<LinkPickerDialog*>(dialog("amMarkerLinkDialog"));
    ASSERT_TRUE(picker);
    QTest::keyClicks(picker->suchFeld(), "Blackout");
    ASSERT_EQ(picker->gezeigteIds(), QStringList({"L2"}));
    picker->zeileWaehlen(0);
    screen->sofortAufbauen();
    EXPECT_EQ(m("e")->linkCueId, "L2");
    QWidget* chip = in(zeile("e"), "amVerweis_L2");
    ASSERT_TRUE(chip);
    klick(chip);
    screen->sofortAufbauen();
    EXPECT_TRUE(m("e")->linkCueId.isEmpty());

    // A cue's group link: the picker leaves out the cue itself; the chip of a linked
    // cue elsewhere detaches it from the group.
    liste()->_showCueLinkDialog("L1");
    picker = qobject_cast<LinkPickerDialog*>(dialog("amCueLinkDialog"));
    ASSERT_TRUE(picker);
    EXPECT_FALSE(picker->gezeigteIds().contains("L1"));
    const int i = int(picker->gezeigteIds().indexOf("A1"));
    picker->zeileWaehlen(i);
    screen->sofortAufbauen();
    EXPECT_EQ(state->findCue("L1")->cue->linkedCueIds, QStringList({"A1"}));
    klick(in(zeile("gL1"), "amVerweis_A1"));
    EXPECT_TRUE(state->findCue("L1")->cue->linkedCueIds.isEmpty());

    // The cue details: the title is written as it is typed and the row follows.
    liste()->_showCueDetailsDialog("L1");
    tippe(dialog("amCueDetailsDialog")->findChild<QLineEdit*>("amCueTitel"), "Morgen", false);
    screen->sofortAufbauen();
    EXPECT_EQ(state->findCue("L1")->cue->title, "Morgen");
    EXPECT_EQ(in<QLabel>(zeile("gL1"), "amTexte")->text(), "Morgen");
}

// After each change the list rebuilds only the blocks it touched; what it shows must be
// what a screen built anew from the same state shows: the entries in order, every
// row's data, the strip's flags. The edits move GOs with their lead-ins (onto another
// GO's time, into the other segment), move a lead-in alone, add a GO that takes
// lead-ins over, retype a GO to a heads-up and back, relink a heads-up, shorten and add
// a segment, rename the entrance's role, delete an entrance with its stand-by, each on a
// list that is not kept in time order.
TEST_F(Marker, NachfuehrenWieNeuGebaut) {
    standardMarker();
    TimeMarker w2 = marke("w2", 120000, "warning", QStringLiteral("A1"));
    TimeMarker l2 = marke("gL2", 150000, "cue", QStringLiteral("L2"), QStringLiteral("s2"));
    TimeMarker wl2 = marke("wl2", 140000, "warning", QStringLiteral("L2"));
    TimeMarker n2 = marke("n2", 150000, "cue");
    n2.note = "Gleichzeitig";
    TimeMarker n3 = marke("n3", 10000, "cue");
    n3.note = "Früh";
    auto& l = state->currentProduction()->timeMarkers;
    l += {w2, l2, wl2, n2, n3};
    state->persistAndNotify();
    screen->sofortAufbauen();

    const auto aendern = [&](std::function<void(QList<TimeMarker>&)> f) {
        f(state->currentProduction()->timeMarkers);
        state->persistAndNotify();
    };
    const auto typ = [&](const char* id, const char* t) {
        return [=](QList<TimeMarker>& ms) {
            for (TimeMarker& x : ms)
                if (x.id == QLatin1String(id)) x.type = QString::fromLatin1(t);
        };
    };
    const struct {
        const char* was;
        std::function<void()> tun;
    } faelle[] = {
        {"GO auf die Zeit des Auftritts", [&] { state->zeitMarkeSetzen("gL1", 70000); }},
        {"GO zurück", [&] { state->zeitMarkeSetzen("gL1", 60000); }},
        {"GO ins andere Segment", [&] { state->zeitMarkeSetzen("gA1", 30000); }},
        {"GO auf einen losen Marker", [&] { state->zeitMarkeSetzen("gL2", 10000); }},
        {"Vorlauf allein", [&] { state->zeitMarkenSetzen({{"w", 20000}}, false); }},
        {"Achtung hinter ihren GO", [&] { state->zeitMarkenSetzen({{"wl2", 190000}}, false); }},
        {"neuer GO übernimmt Achtungen",
         [&] { aendern([](QList<TimeMarker>& ms) { ms.append(marke("gL1b", 48000, "cue", QStringLiteral("L1"))); }); }},
        {"GO wird Achtung", [&] { aendern(typ("gL1b", "warning")); }},
        {"Achtung wird wieder GO", [&] { aendern(typ("gL1b", "cue")); }},
        {"Verknüpfung geändert",
         [&] {
             aendern([](QList<TimeMarker>& ms) {
                 for (TimeMarker& x : ms)
                     if (x.id == u"wl") x.linkCueId = "L2";
             });
         }},
        // Entries named by id leave the flags' looks and the counts as they were; a role
        // named by its id under the same kind does not.
        {"Segment kürzer", [&] { AppStateMediaListOps::updateTimelineEntry(*state, "A", {.durationMs = 90000}); }},
        {"Segment angehängt", [&] { AppStateMediaListOps::addTimelineEntry(*state, eintrag("pause", QString(), 20000)); }},
        {"Rolle umbenannt", [&] { AppStateTextbookOps::updateRole(*state, "r1", {.name = QStringLiteral("Ophelia")}); }},
        {"Rolle mit ihrer Id gemeldet",
         [&] {
             state->currentProduction()->roles[0].name = "Laertes";
             state->aendern(Aenderung::Produktion, "r1");
             state->persistAndNotify();
         }},
        {"Auftritt gelöscht", [&] { state->removeTimeMarker("e"); }},
        {"GO gelöscht", [&] { state->removeTimeMarker("gA1"); }},
        {"Notiz ans Ende", [&] { state->zeitMarkeSetzen("n3", 199000); }},
        {"Cue gelöscht", [&] { state->deleteCue("s2", "L2"); }},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.was);
        // The screen is shown: the notice builds it with what changed, as in the program.
        ASSERT_TRUE(screen->isVisible());
        fall.tun();
        ZeitplanerScreen frisch(*state);
        frisch.sofortAufbauen();
        ZeitplanerMarkerListe* neu = frisch.markerListe();
        ASSERT_EQ(liste()->schluessel(), neu->schluessel());
        for (const QString& k : neu->schluessel()) {
            if (k.startsWith(u"am-abschnitt-")) continue;
            ASSERT_TRUE(liste()->daten(k)) << k.toStdString();
            const AmZeilenDaten& a = *liste()->daten(k);
            const AmZeilenDaten& b = *neu->daten(k);
            EXPECT_TRUE(a == b) << k.toStdString() << " " << a.ids.join(',').toStdString() << " / "
                                << b.ids.join(',').toStdString() << " " << a.stelle << "/" << b.stelle << " "
                                << a.blockMs << "/" << b.blockMs;
        }
        // The filters shown count as a fresh build does.
        const auto filter = [](ZeitplanerMarkerListe* l) {
            QStringList t;
            for (QWidget* w : l->filterLeiste()->findChildren<QWidget*>())
                if (w->property("signatur").isValid() && !l->filterLeiste()->isHidden() && w->isVisibleTo(l->filterLeiste()))
                    t << w->property("signatur").toString();
            for (int i = 0; !l->filterLeiste()->isHidden() && l->szenenWahl()->isVisibleTo(l->filterLeiste()) &&
                            i < l->szenenWahl()->count();
                 ++i)
                t << l->szenenWahl()->itemText(i);
            return t;
        };
        EXPECT_EQ(filter(liste()), filter(neu));
        const auto& fa = screen->streifen()->flaggen();
        const auto& fb = frisch.streifen()->flaggen();
        ASSERT_EQ(fa.size(), fb.size());
        for (qsizetype i = 0; i < fa.size(); ++i) {
            EXPECT_EQ(fa[i].id, fb[i].id);
            EXPECT_EQ(fa[i].ms, fb[i].ms);
            EXPECT_EQ(fa[i].label, fb[i].label) << fa[i].id.toStdString();
            EXPECT_EQ(fa[i].akzent, fb[i].akzent) << fa[i].id.toStdString();
        }
    }
}

// A marker's move paints the rows it changed, not every row in view, and what the
// window then shows is what it shows painted whole: no row, sign or clock keeps an old
// look after moves, a selection, a clock tick, a retype and a delete.
TEST_F(Marker, ZeilenMalenNurWasSichAendert) {
    standardMarker();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wurzel.get()));
    struct Maler : QObject {
        int zeilen = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint && qobject_cast<AmZeile*>(o)) ++zeilen;
            return false;
        }
    } maler;
    qApp->installEventFilter(&maler);
    const auto gezeigt = [&] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    const auto schirm = [&] { return wurzel->screen()->grabWindow(wurzel->winId()).toImage(); };
    gezeigt();
    const int inSicht = liste()->sicht()->gebauteAnzahl();
    const struct {
        const char* was;
        std::function<void()> tun;
        bool wenigeZeilen;
    } faelle[] = {
        {"loser GO eine Sekunde später", [&] { state->zeitMarkeSetzen("gA1", 131000); }, true},
        {"GO mit Vorlauf verschoben", [&] { state->zeitMarkeSetzen("gL1", 61000); }, false},
        {"Auswahl", [&] { screen->markerWaehlen("w"); }, false},
        {"Uhr auf dem GO", [&] { liste()->zeitSetzen(61000); }, false},
        // The build takes the clock's time (0) again: the GO's row is no longer current.
        {"Notiz verschoben", [&] { state->zeitMarkeSetzen("n", 132000); }, true},
        {"Vorlauf allein", [&] { state->zeitMarkenSetzen({{"w", 52000}}, false); }, false},
        {"GO wird Achtung",
         [&] {
             for (TimeMarker& x : state->currentProduction()->timeMarkers)
                 if (x.id == u"gA1") x.type = "warning";
             state->persistAndNotify();
         },
         false},
        {"Auftritt gelöscht", [&] { state->removeTimeMarker("e"); }, false},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.was);
        maler.zeilen = 0;
        fall.tun();
        gezeigt();
        if (fall.wenigeZeilen) EXPECT_LT(maler.zeilen, inSicht) << liste()->schluessel().join(u' ').toStdString();
        const QImage nachher = schirm();
        wurzel->repaint();
        EXPECT_TRUE(nachher == schirm());
    }
    qApp->removeEventFilter(&maler);
}

}  // namespace
}  // namespace kulisso::test
