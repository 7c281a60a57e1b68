// The performance screen with oscdump as the console: one GO per key press and each
// cue's message once, linked cues head first, the double-fire guard between the
// auto-pilot and hand GOs, the signal stop that tells of each target whether it was sent,
// live notes that are only reported saved when filed, clocks that do not drift.

#include "vs_hilfe.h"

#include "screens/vorstellung/vorstellung_pause.h"
#include "screens/vorstellung/vorstellung_pdf.h"
#include "screens/vorstellung/vorstellung_sections.h"
#include "views/dialoge/hinweise.h"
#include "gemeinsam/warten.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

class VsGo : public VsTest {};

TEST_F(VsGo, EachKeyPressFiresTheNextGroupOnceHeadFirst) {
    OscDump dump(false);
    konsole(dump);
    // Page 0: Q1; then Q2 with Q3 and Q4 hanging on it, drawn above it (called
    // together, the head first). Page 1: Q5, a heads-up for Q6 (sends nothing), Q6.
    TextbookMarker m3 = vsMarke("m3", "cue", 0, 0.30, "c3");
    m3.linkCueId = "c2";
    TextbookMarker m4 = vsMarke("m4", "cue", 0, 0.32, "c4");
    m4.linkCueId = "c2";
    prod().textbookMarkers = {vsMarke("m1", "cue", 0, 0.10, "c1"), m3, m4, vsMarke("m2", "cue", 0, 0.34, "c2"),
                              vsMarke("m5", "cue", 1, 0.20, "c5"), vsMarke("w6", "warning", 1, 0.50, "c6"),
                              vsMarke("m6", "cue", 1, 0.60, "c6")};
    oeffnen(2);
    vs().setFocus();
    ASSERT_TRUE(warteBis([&] { return vs().hasFocus(); }));

    struct Schritt {
        const char* was;
        QStringList neu;  // addresses this press adds
        int seite, auswahl;
    };
    const Schritt schritte[] = {
        {"Q1", {"/q/c1"}, 0, 0},
        {"Gruppe, Kopf zuerst", {"/q/c2", "/q/c3", "/q/c4"}, 0, 3},
        {"Seitenende: Q5 der nächsten Seite", {"/q/c5"}, 1, 0},
        {"Achtung sendet nichts", {}, 1, 1},
        {"Q6", {"/q/c6"}, 1, 2},
        {"letzte Marke der letzten Seite", {}, 1, 2},
    };
    QStringList erwartet;
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.was);
        vsTaste(true, Qt::Key_Down);
        // A held key repeats and is released: neither fires.
        vsTaste(true, Qt::Key_Down, true);
        vsTaste(true, Qt::Key_Down, true);
        vsTaste(false, Qt::Key_Down);
        erwartet << s.neu;
        if (!s.neu.isEmpty()) ASSERT_TRUE(warteBis([&] { return vsAdressen(dump).size() >= erwartet.size(); }));
        QTest::qWait(150);  // room for anything sent twice
        EXPECT_EQ(vsAdressen(dump), erwartet);
        EXPECT_EQ(vs().seite(), s.seite);
        EXPECT_EQ(vs().ausgewaehlt(), s.auswahl);
    }
}

TEST_F(VsGo, CallListFiresLinkedCuesTogetherAndStopsAtTheEnd) {
    OscDump dump(false);
    konsole(dump);
    prod().scenes[0].cues[1].linkedCueIds = {"c3"};  // Q2 calls Q3 with it
    oeffnen();
    ASSERT_EQ(vs().effektiveAnsicht(), u"liste");
    QStringList erwartet;
    const QList<QStringList> folge = {{"/q/c1"}, {"/q/c2", "/q/c3"}, {"/q/c4"}, {"/q/c5"}, {"/q/c6"}, {}};
    for (const QStringList& neu : folge) {
        QTest::mouseClick(vs().listenAnsicht()->go(), Qt::LeftButton);
        erwartet << neu;
        if (!neu.isEmpty()) ASSERT_TRUE(warteBis([&] { return vsAdressen(dump).size() >= erwartet.size(); }));
        QTest::qWait(100);
        EXPECT_EQ(vsAdressen(dump), erwartet);
    }
    // "prev" walks back without firing; a click on a row picks the entry GO fires.
    vs().performCallerAction("prev");
    EXPECT_EQ(vs().listIndex(), 3);
    vs().listenPosition(1);
    vs().listenGo();
    erwartet << "/q/c2" << "/q/c3";
    ASSERT_TRUE(warteBis([&] { return vsAdressen(dump).size() >= erwartet.size(); }));
    EXPECT_EQ(vsAdressen(dump), erwartet);
}

// Before the first GO nothing of the list runs: the large panel says so and "NÄCHSTER"
// names the cue the GO fires; every GO then fires the cue the screen named and moves
// both panels on (numbers as an import brings them, not starting at 1).
TEST_F(VsGo, CallListNamesTheCueEachGoFiresBeforeAndAfterIt) {
    OscDump dump(false);
    konsole(dump);
    prod().scenes[0].cues = {vsCue("c99", "99"), vsCue("c100", "100"), vsCue("c101", "101")};
    oeffnen();
    ASSERT_EQ(vs().effektiveAnsicht(), u"liste");
    VsListenAnsicht* ansicht = vs().listenAnsicht();
    auto* kopfzeile = ansicht->findChild<QLabel*>(QStringLiteral("vs-liste-kopfzeile"));
    ASSERT_NE(kopfzeile, nullptr);
    struct Stand {
        const char* was;
        QString gefeuert;   // the address this GO adds, none before the first
        QString laeuft;     // the large panel's numbers
        QString kopf;       // the panel's first line
        QString naechster;  // "NÄCHSTER"
        QString zaehler;    // the header's count
    };
    const Stand staende[] = {
        {"vor dem ersten GO", {}, "—", "Vor dem ersten Cue", "Q99", "Cue 0 / 3"},
        {"GO 1", "/q/c99", "Q99", "Licht · Erster Akt", "Q100", "Cue 1 / 3"},
        {"GO 2", "/q/c100", "Q100", "Licht · Erster Akt", "Q101", "Cue 2 / 3"},
        {"GO 3", "/q/c101", "Q101", "Licht · Erster Akt", "Ende", "Cue 3 / 3"},
    };
    QStringList erwartet;
    QImage vorher;
    for (const Stand& st : staende) {
        SCOPED_TRACE(st.was);
        if (!st.gefeuert.isEmpty()) {
            QTest::mouseClick(ansicht->go(), Qt::LeftButton);
            erwartet << st.gefeuert;
            ASSERT_TRUE(warteBis([&] { return vsAdressen(dump).size() >= erwartet.size(); }));
            QTest::qWait(100);  // room for anything sent twice
        }
        EXPECT_EQ(vsAdressen(dump), erwartet);
        EXPECT_TRUE(warteBis([&] { return ansicht->nummern()->text() == st.laeuft; }))
            << ansicht->nummern()->text().toStdString();
        EXPECT_EQ(kopfzeile->text(), st.kopf);
        EXPECT_EQ(ansicht->naechster()->text(), st.naechster);
        const QList<QLabel*> labels = vs().findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](QLabel* l) { return l->text().startsWith(st.zaehler); }))
            << st.zaehler.toStdString();
        // The operator sees every GO: the screen is not the one before it.
        const QImage bild = fenster_->grab().toImage();
        if (!vorher.isNull()) EXPECT_NE(bild, vorher);
        vorher = bild;
    }
}

// The call list is kept between notifications: every change of its cues must still
// show, also one made through a cue pointer and announced only by a notification.
TEST_F(VsGo, CallListFollowsEveryChangeOfItsCues) {
    oeffnen();
    ASSERT_EQ(vs().effektiveAnsicht(), u"liste");
    // The six cues as the state's first undo step.
    state()._save();
    state()._flushPendingUndo();
    const auto zeilen = [&] {
        QStringList r;
        for (const AnsageEintrag& e : vs().buildCallList()) r << e.cueIds.join(QLatin1Char('+'));
        return r;
    };
    ASSERT_EQ(zeilen(), QStringList({"c1", "c2", "c3", "c4", "c5", "c6"}));
    QString neu;
    QStringList vorDemLoeschen;
    struct Fall {
        const char* was;
        std::function<void()> aendern;
        std::function<QStringList()> erwartet;
    };
    const Fall faelle[] = {
        {"Nummer geändert", [&] { state().updateCue("s1", "c1", CueAenderung{.cueNum = QStringLiteral("4.5")}); },
         [] { return QStringList({"c2", "c3", "c4", "c1", "c5", "c6"}); }},
        {"über den Cue verknüpft",
         [&] {
             state().findCue("c2")->cue->linkedCueIds = {"c6"};
             state().notifyListeners();
         },
         [] { return QStringList({"c2+c6", "c3", "c4", "c1", "c5"}); }},
        {"Cue angelegt",
         [&] {
             vorDemLoeschen = zeilen();
             neu = state().addCue("s1", std::nullopt, QStringLiteral("Neu"), QStringLiteral("9"));
         },
         [&] { return vorDemLoeschen + QStringList{neu}; }},
        {"Cue gelöscht",
         [&] {
             vorDemLoeschen = zeilen();
             state().deleteCue("s1", "c5");
         },
         [&] { return QStringList({"c2+c6", "c3", "c4", "c1", neu}); }},
        {"rückgängig", [&] { state().undo(); }, [&] { return vorDemLoeschen; }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        f.aendern();
        state()._flushPendingUndo();  // each change its own undo step
        QCoreApplication::processEvents();
        EXPECT_EQ(zeilen(), f.erwartet());
    }
}

// The auto-pilot fires the time markers as the timeline clock passes them; a hand GO
// of the same cue within 600 s (on the wall clock) does not reach the console again.
TEST_F(VsGo, HandGoWithinTenMinutesOfTheAutoPilotSendsNothing) {
    OscDump dump(false);
    konsole(dump);
    TimelineEntry e;
    e.type = "audio";
    e.durationMs = 3'600'000;
    prod().timePlan = {e};
    TimeMarker t3, t4;
    t3.timestampMs = 5000;
    t3.cueId = "c3";
    t4.timestampMs = 6000;
    t4.cueId = "c4";
    prod().timeMarkers = {t3, t4};
    oeffnen();
    ASSERT_EQ(vs().effektiveAnsicht(), u"zeit");
    vs().setAutoPilot(true);
    vs().swToggle();
    weiter(4900);
    vs().taktSw1();
    EXPECT_EQ(vs().sw1Ms(), 4900);
    weiter(1200);  // passes both markers
    vs().taktSw1();
    ASSERT_TRUE(warteBis([&] { return vsAdressen(dump).size() >= 2; }));
    EXPECT_EQ(vsAdressen(dump), (QStringList{"/q/c3", "/q/c4"}));

    struct Fall {
        const char* was;
        int64_t spaeterMs;  // wall-clock time after the auto-pilot fire
        int eintrag;        // the call-list entry of the cue
        bool gesendet;
    };
    const Fall faelle[] = {{"genau 600 s danach", 600'000, 2, false}, {"601 s danach", 1'000, 3, true}};
    QStringList erwartet = vsAdressen(dump);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        weiter(f.spaeterMs);
        vs().listenPosition(f.eintrag);
        vs().listenGo();
        if (f.gesendet) {
            erwartet << QStringLiteral("/q/c%1").arg(f.eintrag + 1);
            ASSERT_TRUE(warteBis([&] { return vsAdressen(dump).size() >= erwartet.size(); }));
        } else {
            QTest::qWait(300);
        }
        EXPECT_EQ(vsAdressen(dump), erwartet);
        EXPECT_EQ(vs().letzterCue(), QStringLiteral("c%1").arg(f.eintrag + 1));
    }
    // A step longer than 10 s (the computer slept) moves the clock but fires nothing.
    TimeMarker t5;
    t5.timestampMs = 20'000;
    t5.cueId = "c5";
    prod().timeMarkers.append(t5);
    weiter(12'000);
    vs().taktSw1();
    QTest::qWait(200);
    EXPECT_EQ(vsAdressen(dump), erwartet);
}

// ---- Signal stop -----------------------------------------------------------------

class VsStopp : public VsTest {};

// The message says of each switched-on target what became of its stop: "sent to all"
// only when every one left; a target refused by the rule (an Eos console with no fade
// running, or none known), one whose protocol has no stop, and one that could not be reached are each
// named with why, and only the stops that left reach the console.
TEST_F(VsStopp, TellsOfEachTargetWhetherItsStopWasSent) {
    OscDump dump(false);
    konsole(dump);
    const quint16 zu = freierPort();
    enum class Licht { osc, tcpZu, eos, x32, alleAus };
    struct Fall {
        const char* was;
        Licht licht;
        bool autoPilot;
        QStringList zeilen;  // the message, line by line; "%1" is the light target's port
        int stopps;          // stops that reach the console
    };
    const int andere = int(gewerkCodes().size()) - 1;
    const QString p = QString::number(dump.port());
    // The targets in the order the stop goes through them.
    QStringList andereGesendet;
    for (const auto& [g, z] : state().scTargets)
        if (g != u"licht") andereGesendet << scGewerkLabel(g) + S(" → 127.0.0.1:") + p + S(": gesendet");
    const Fall faelle[] = {
        {"alle erreicht", Licht::osc, false, {S("Stopp an alle Ziele gesendet")}, andere + 1},
        {"alle erreicht, Auto-Pilot war an", Licht::osc, true, {S("Stopp an alle Ziele gesendet, Auto-Pilot aus")},
         andere + 1},
        {"EOS ohne Pult-Status verweigert", Licht::eos, false,
         QStringList{S("Stopp:"), S("Licht → 127.0.0.1:") + p +
                                     S(": nicht gesendet – Kein Stopp: Ob an der EOS eine Überblendung läuft, ist hier "
                                       "unbekannt, denn von ihr kommt kein Pult-Status an („Pult-Status empfangen“ in den "
                                       "Einstellungen). Ihre Taste Stop/Back würde ohne Überblendung einen Cue "
                                       "zurückfahren.")} +
             andereGesendet,
         andere},
        {"X32 hat keinen Stopp", Licht::x32, true,
         QStringList{S("Stopp:"), S("Licht → 127.0.0.1:") + p +
                                     S(": nicht gesendet – Kein Stopp: Dieses Protokoll hat keinen Stopp-Befehl.")} +
             andereGesendet + QStringList{S("Auto-Pilot aus")},
         andere},
        {"TCP-Ziel zu", Licht::tcpZu, false, {}, andere},
        {"alle aus", Licht::alleAus, false, {S("Kein Showcontrol-Ziel eingeschaltet, kein Stopp gesendet")}, 0},
    };
    TimeMarker t;
    t.timestampMs = 1000;
    t.cueId = "c1";
    prod().timeMarkers = {t};
    oeffnen();
    const auto ziele = state().scTargets;
    // A datagram sent after the stop: once it is there, so is every stop sent before it.
    QUdpSocket marke;
    int marken = 0;
    const auto allesDa = [&] {
        const QByteArray adresse = "/marke" + QByteArray::number(++marken);
        QByteArray d = adresse + QByteArray(4 - adresse.size() % 4, '\0') + QByteArray(",\0\0\0", 4);
        marke.writeDatagram(d, QHostAddress::LocalHost, dump.port());
        return warteBis([&] { return dump.zeilen().contains(QString::fromLatin1(adresse)); });
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        state().scTargets = ziele;
        ScTarget licht = ziele.value("licht");
        licht.protocol = f.licht == Licht::tcpZu ? "qlab" : f.licht == Licht::eos ? "eos" : f.licht == Licht::x32 ? "x32" : "osc";
        licht.useTcp = f.licht == Licht::tcpZu;
        licht.port = f.licht == Licht::tcpZu ? zu : dump.port();
        state().scTargets.insert("licht", licht);
        if (f.licht == Licht::alleAus)
            for (auto& [g, z] : state().scTargets) z.enabled = false;
        vs().setAutoPilot(f.autoPilot);
        const qsizetype vorher = dump.nutzZeilen().size();
        QCoreApplication::processEvents();
        ASSERT_TRUE(vs().kopf()->notStopp()->isVisible());
        const QString alt = vs().letzteStoppMeldung();
        QTest::mouseClick(vs().kopf()->notStopp(), Qt::LeftButton);
        EXPECT_FALSE(vs().autoPilot());
        ASSERT_TRUE(warteBis([&] { return vs().letzteStoppMeldung() != alt; }));
        const QStringList m = vs().letzteStoppMeldung().split(u'\n');
        if (f.licht == Licht::tcpZu) {
            ASSERT_EQ(m.size(), andere + 2) << m.join(u'|').toStdString();
            EXPECT_EQ(m[0], S("Stopp:"));
            EXPECT_TRUE(m[1].startsWith(S("Licht → 127.0.0.1:") + QString::number(zu) + S(" (TCP): fehlgeschlagen – ")))
                << m[1].toStdString();
            EXPECT_GT(m[1].size(), m[1].indexOf(u'–') + 2) << "the send's error is named";
            EXPECT_EQ(m.mid(2), andereGesendet);
        } else {
            EXPECT_EQ(m, f.zeilen);
        }
        // Exactly the stops said to be sent reach the console, none to the refused light target.
        ASSERT_TRUE(allesDa());
        QStringList neu = dump.nutzZeilen().mid(vorher);
        neu.removeIf([](const QString& z) { return z.startsWith(u"/marke"); });
        EXPECT_EQ(neu.size(), f.stopps) << neu.join(u'|').toStdString();
        for (const QString& z : neu) EXPECT_TRUE(z.startsWith(S("/stop"))) << z.toStdString();
    }
}

// A stop of an Eos console says what is known of its fade: a report below 100 % lets one
// stop go; a second stop on that same report, or a report that has gone quiet for more
// than 5 s, is refused as unknown (a fade may still run there); only 100 % is "no fade".
TEST_F(VsStopp, EosSagtNurWasDasPultGemeldetHat) {
    OscDump dump(false);
    konsole(dump);
    for (auto& [g, z] : state().scTargets) z.enabled = g == u"licht";
    ScTarget licht = state().scTargets.value("licht");
    licht.protocol = "eos";
    state().scTargets.insert("licht", licht);
    oeffnen();
    const QString vor = S("Licht → 127.0.0.1:") + QString::number(dump.port());
    struct Fall {
        const char* was;
        double prozent;
        qint64 vorUs;    // how long before now the percentage came
        bool neu;        // a new percentage since the stop before
        const char* de;  // the message; empty: the stop went
        const char* en;
    };
    const Fall faelle[] = {
        {"40 % vor 1 s", 40, 1'000'000, true, "", ""},
        {"derselbe Stand noch einmal", 40, 1'000'000, false,
         "Kein Stopp: Seit dem letzten Stopp hat die EOS keinen neuen Stand der Überblendung gemeldet; ob dort noch eine "
         "läuft, ist hier unbekannt. Ihre Taste Stop/Back würde ohne Überblendung einen Cue zurückfahren.",
         "No stop: the EOS has reported no new fade progress since the last stop, so whether a fade is still running "
         "there is unknown here. Without a fade its Stop/Back key would go back one cue."},
        {"55 % vor 6 s", 55, 6'000'000, true,
         "Kein Stopp: Die letzte Meldung der EOS zu einer Überblendung ist älter als 5 s; ob dort noch eine läuft, ist "
         "hier unbekannt. Ihre Taste Stop/Back würde ohne Überblendung einen Cue zurückfahren.",
         "No stop: the EOS's last fade report is more than 5 s old, so whether a fade is still running there is unknown "
         "here. Without a fade its Stop/Back key would go back one cue."},
        {"100 %", 100, 1'000'000, true,
         "Kein Stopp: An der EOS läuft keine Überblendung. Ihre Taste Stop/Back würde sonst einen Cue zurückfahren.",
         "No stop: no fade is running on the EOS. Its Stop/Back key would otherwise go back one cue."},
    };
    qint64 wechsel = 0;
    for (const char* sprache : {"de", "en"}) {
        state().setAppLocale(QString::fromLatin1(sprache));
        QCoreApplication::processEvents();
        const bool de = QByteArray(sprache) == "de";
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(sprache) + " " + f.was);
            if (f.neu) ++wechsel;
            state().scEosStatus = EosFadeStand{f.prozent, AppState::_scJetztUs() - f.vorUs, wechsel};
            const QString alt = vs().letzteStoppMeldung();
            QTest::mouseClick(vs().kopf()->notStopp(), Qt::LeftButton);
            ASSERT_TRUE(warteBis([&] { return vs().letzteStoppMeldung() != alt; }));
            const QString grund = QString::fromUtf8(de ? f.de : f.en);
            if (grund.isEmpty())
                EXPECT_EQ(vs().letzteStoppMeldung(), de ? S("Stopp an alle Ziele gesendet") : S("Stop sent to all targets"));
            else
                EXPECT_EQ(vs().letzteStoppMeldung(), (de ? S("Stopp:\n") : S("Stop:\n")) + vor +
                                                         (de ? S(": nicht gesendet – ") : S(": not sent – ")) + grund);
        }
    }
}

// ---- Live notes --------------------------------------------------------------------

class VsNotiz : public VsTest {};

TEST_F(VsNotiz, SavedNoticeOnlyWhenTheNoteWasFiled) {
    struct Fall {
        const char* was;
        bool mitProduktion;
        bool gespeichert;
    };
    const Fall faelle[] = {{"Produktion offen", true, true}, {"keine Produktion", false, false}};
    oeffnen();
    new HinweisHost(fenster_.get());
    vs().listenGo();  // Q1 fired
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        if (!f.mitProduktion) {
            state().productions.clear();
            state().notifyListeners();
        }
        const qsizetype notizenVorher = f.mitProduktion ? prod().rehearsalNotes.size() : 0;
        fenster_->activateWindow();
        vs().setFocus();
        ASSERT_TRUE(warteBis([&] { return vs().hasFocus(); }));
        vsTaste(true, Qt::Key_N, false, Qt::NoModifier, "n");
        vsTaste(true, Qt::Key_N, false, Qt::NoModifier, "n");  // one dialog only
        ASSERT_TRUE(warteBis([&] { return vs().liveNotizDialog() != nullptr; }));
        QDialog* d = vs().liveNotizDialog();
        EXPECT_EQ(fenster_->findChildren<QDialog*>(QStringLiteral("vs-live-notiz")).size(), 1);
        auto* feld = d->findChild<QPlainTextEdit*>(QStringLiteral("vs-notiz-feld"));
        ASSERT_NE(feld, nullptr);
        QPointer<QLabel> fehler = d->findChild<QLabel*>(QStringLiteral("vs-notiz-fehler"));
        feld->setFocus();
        QTest::keyClicks(feld, "Nebel zu dicht");
        QTest::keyClick(feld, Qt::Key_Return);
        QCoreApplication::processEvents();
        if (f.gespeichert) {
            ASSERT_TRUE(warteBis([&] { return vs().liveNotizDialog() == nullptr; }));
            ASSERT_EQ(prod().rehearsalNotes.size(), notizenVorher + 1);
            const RehearsalNote& n = prod().rehearsalNotes.last();
            EXPECT_EQ(n.text, u"Nebel zu dicht");
            EXPECT_EQ(n.cueId, QStringLiteral("c1"));
            EXPECT_TRUE(n.fromShow);
            HinweisHost* host = HinweisHost::von(&vs());
            ASSERT_TRUE(host && host->karte());
            EXPECT_EQ(host->karte()->text(), u"In den Probennotizen gespeichert · Q1");
        } else {
            // Nothing filed: the dialog stays with its text and says why.
            EXPECT_EQ(vs().liveNotizDialog(), d);
            EXPECT_EQ(feld->toPlainText(), u"Nebel zu dicht");
            ASSERT_NE(fehler, nullptr);
            EXPECT_TRUE(fehler->isVisible());
            EXPECT_EQ(fehler->text(), u"Keine Produktion geöffnet – Notiz nicht gespeichert");
            d->reject();
        }
    }
}

// ---- Clocks -------------------------------------------------------------------------

class VsUhren : public VsTest {};

// Every tick adds the whole milliseconds since the last one and carries the rest, and
// a stop adds the time since the last tick: an hour of ticks is an hour.
TEST_F(VsUhren, TicksAndStopLoseNoTime) {
    oeffnen();
    struct Uhr {
        const char* name;
        std::function<void()> toggle, takt;
        std::function<qint64()> ms;
    };
    VorstellungScreen* s = &vs();
    const Uhr uhren[] = {
        {"Stoppuhr 1", [s] { s->swToggle(); }, [s] { s->taktSw1(); }, [s] { return s->sw1Ms(); }},
        {"Uhr 1", [s] { s->hdr1Toggle(); }, [s] { s->taktHdr1(); }, [s] { return s->hdr1Ms(); }},
        {"Stoppuhr 2", [s] { s->sw2Toggle(); }, [s] { s->taktSw2(); }, [s] { return s->sw2Ms(); }},
    };
    struct Takt {
        int64_t schrittUs;
        int anzahl;
        int64_t restUs;  // from the last tick to the stop
    };
    const Takt takte[] = {{100'000, 36'000, 0}, {100'400, 36'000, 99'999}, {99'999, 1000, 1}, {137, 5000, 863}};
    for (const Uhr& u : uhren) {
        for (const Takt& t : takte) {
            SCOPED_TRACE(std::string(u.name) + " " + std::to_string(t.schrittUs));
            const qint64 start = u.ms();
            u.toggle();
            for (int i = 0; i < t.anzahl; ++i) {
                us_ += t.schrittUs;
                u.takt();
            }
            EXPECT_EQ(u.ms() - start, t.schrittUs * t.anzahl / 1000);
            us_ += t.restUs;
            u.toggle();
            EXPECT_EQ(u.ms() - start, (t.schrittUs * t.anzahl + t.restUs) / 1000);
            // A stopped clock does not move.
            us_ += 5'000'000;
            u.takt();
            EXPECT_EQ(u.ms() - start, (t.schrittUs * t.anzahl + t.restUs) / 1000);
        }
    }
}

TEST_F(VsUhren, StopwatchOneStopsAtTheEndOfTheRunningSegment) {
    TimelineEntry vor, lied;
    vor.type = "pause";
    vor.durationMs = 10'000;
    lied.type = "audio";
    lied.durationMs = 30'000;
    lied.cueId = "c2";
    prod().timePlan = {vor, lied};
    prod().textbookMarkers = {vsMarke("m2", "cue", 0, 0.2, "c2")};
    oeffnen(1);
    vs().setAutoSwitch(true);
    vs().goNext();
    EXPECT_EQ(vs().laufendesSegment(), lied.id);
    EXPECT_EQ(vs().sw1Ms(), 10'000);
    EXPECT_TRUE(vs().sw1Laeuft());
    EXPECT_EQ(vs().ansicht(), u"zeit");
    weiter(29'950);
    vs().taktSw1();
    EXPECT_TRUE(vs().sw1Laeuft());
    weiter(120);
    vs().taktSw1();
    // Stopped exactly at the segment's end, back in the prompt book.
    EXPECT_FALSE(vs().sw1Laeuft());
    EXPECT_EQ(vs().sw1Ms(), 40'000);
    EXPECT_EQ(vs().laufendesSegment(), QString());
    EXPECT_EQ(vs().ansicht(), u"textbuch");
}

// ---- Resume ----------------------------------------------------------------------

class VsWeiter : public VsTest {};

TEST_F(VsWeiter, OfferedPositionMovesWithoutFiring) {
    OscDump dump(false);
    konsole(dump);
    struct Fall {
        const char* was;
        int64_t alterMs;
        bool angeboten;
    };
    const Fall faelle[] = {{"vor 5 min", 5 * 60'000, true}, {"genau 12 h", 12 * 3'600'000LL, true},
                           {"mehr als 12 h", 12 * 3'600'000LL + 1000, false}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        fenster_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        VorstellungStelleSpeicher(stelleOrdner_.filePath(QStringLiteral("stelle.json")),
                                  [&] { return wand_.addMSecs(-f.alterMs); })
            .merke(prod().id, "c3");
        oeffnen();
        if (!f.angeboten) {
            QTest::qWait(200);
            EXPECT_EQ(vs().resumeAngebot(), std::nullopt);
            EXPECT_EQ(vs().resumeBanner(), nullptr);
            continue;
        }
        ASSERT_TRUE(warteBis([&] { return vs().resumeBanner() != nullptr; }));
        auto* banner = static_cast<VsBanner*>(vs().resumeBanner());
        EXPECT_EQ(banner->text(), u"Zuletzt bei Q3. Dort weitermachen?");
        const qsizetype gesendet = vsAdressen(dump).size();
        QTest::mouseClick(banner->knopf1(), Qt::LeftButton);
        EXPECT_EQ(vs().letzterCue(), u"c3");
        EXPECT_EQ(vs().listIndex(), 2);
        EXPECT_TRUE(warteBis([&] { return vs().resumeBanner() == nullptr; }));
        QTest::qWait(200);
        EXPECT_EQ(vsAdressen(dump).size(), gesendet);
        // The next GO goes on after it.
        vs().listenGo();
        ASSERT_TRUE(warteBis([&] { return vsAdressen(dump).size() > gesendet; }));
        EXPECT_EQ(vsAdressen(dump).last(), u"/q/c4");
    }
}

// The show goes on from the top with GO while the offer stands: the banner goes, as
// it no longer says where the show is, and the position stored is the cue just fired.
TEST_F(VsWeiter, GoVonVornBeendetDasAngebot) {
    OscDump dump(false);
    konsole(dump);
    for (const char* sprache : {"de", "en"}) {
        SCOPED_TRACE(sprache);
        state().setAppLocale(QString::fromLatin1(sprache));
        fenster_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        VorstellungStelleSpeicher(stelleOrdner_.filePath(QStringLiteral("stelle.json")), [&] { return wand_.addMSecs(-60'000); })
            .merke(prod().id, "c3");
        oeffnen();
        ASSERT_TRUE(warteBis([&] { return vs().resumeBanner() != nullptr; }));
        auto* banner = static_cast<VsBanner*>(vs().resumeBanner());
        EXPECT_EQ(banner->text(), QByteArray(sprache) == "de" ? S("Zuletzt bei Q3. Dort weitermachen?")
                                                             : S("Last at Q3. Continue there?"));
        vs().setFocus();
        ASSERT_TRUE(warteBis([&] { return vs().hasFocus(); }));
        vsTaste(true, Qt::Key_Space, false, Qt::NoModifier, " ");
        vsTaste(false, Qt::Key_Space, false, Qt::NoModifier, " ");
        ASSERT_TRUE(warteBis([&] { return vs().letzterCue() == u"c1"; }));
        EXPECT_TRUE(warteBis([&] { return vs().resumeBanner() == nullptr; }));
        EXPECT_EQ(vs().resumeAngebot(), std::nullopt);
        ASSERT_TRUE(warteBis([&] { return !vsAdressen(dump).isEmpty() && vsAdressen(dump).last() == u"/q/c1"; }));
        ASSERT_TRUE(warteBis([&] {
            const auto s = VorstellungStelleSpeicher(stelleOrdner_.filePath(QStringLiteral("stelle.json")), [&] { return wand_; })
                               .lies(prod().id);
            return s && s->cueId == u"c1";
        }));
    }
    state().setAppLocale(QStringLiteral("de"));
}

}  // namespace

namespace {

// The interval dialog on clock 1: 25 minutes restart the clock at 0 and its chip counts
// down; "back to stopwatch" keeps the time and counts up again.
TEST_F(VsUhren, IntervalOnClockOneCountsDown) {
    oeffnen();
    vs().setStoppuhrenZeigen(true);
    vs().hdr1Toggle();
    weiter(90'000);
    vs().taktHdr1();
    EXPECT_EQ(vs().hdr1Ms(), 90'000);
    vs().pausenFensterZeigen(1);
    auto* fenster = fenster_->findChild<PausenFenster*>();
    ASSERT_NE(fenster, nullptr);
    EXPECT_EQ(fenster->zurueckKnopf(), nullptr);  // no target yet
    fenster->schnellKnopf(25)->click();
    EXPECT_EQ(vs().ziel1Ms(), 1'500'000);
    EXPECT_EQ(vs().hdr1Ms(), 0);
    EXPECT_TRUE(vs().hdr1Laeuft());
    QCoreApplication::processEvents();
    VsUhrChip* chip = vs().listenAnsicht()->dock()->chip1();
    EXPECT_EQ(chip->zeitText(), u"00:25:00");
    EXPECT_TRUE(chip->zweiteZeile().startsWith(QStringLiteral("Wiederbeginn "))) << chip->zweiteZeile().toStdString();
    weiter(1'500'000 + 61'000);
    vs().taktHdr1();
    chip->zeigen();
    EXPECT_EQ(chip->zeitText(), u"-00:01:01");
    EXPECT_EQ(chip->zweiteZeile(), u"überzogen");
    vs().pausenFensterZeigen(1);
    fenster = nullptr;
    for (PausenFenster* f : fenster_->findChildren<PausenFenster*>())
        if (f->isVisible()) fenster = f;
    ASSERT_NE(fenster, nullptr);
    ASSERT_NE(fenster->zurueckKnopf(), nullptr);
    fenster->zurueckKnopf()->click();
    EXPECT_EQ(vs().ziel1Ms(), 0);
    EXPECT_EQ(vs().hdr1Ms(), 1'561'000);
    chip->zeigen();
    EXPECT_EQ(chip->zeitText(), u"00:26:01");
}

}  // namespace

namespace {

class VsZeit : public VsTest {};

// The transport of the time view moves the clock without firing: back and forward
// 5 s, previous and next marker; the view shows the position and the current marker.
TEST_F(VsZeit, TransportMovesTheClockWithoutFiring) {
    OscDump dump(false);
    konsole(dump);
    TimelineEntry e;
    e.type = "audio";
    e.durationMs = 60'000;
    prod().timePlan = {e};
    TimeMarker a, b, c;
    a.timestampMs = 10'000;
    a.cueId = "c1";
    b.timestampMs = 20'000;
    b.cueId = "c2";
    c.timestampMs = 30'000;
    c.cueId = "c3";
    prod().timeMarkers = {c, a, b};  // shown sorted by time
    oeffnen();
    ASSERT_EQ(vs().effektiveAnsicht(), u"zeit");
    vs().setAutoPilot(true);
    VsZeitAnsicht* z = vs().zeitAnsicht();
    struct Schritt {
        const char* was;
        std::function<void()> tun;
        int64_t ms;
        int marke;  // current marker index
        const char* uhr;
    };
    const Schritt schritte[] = {
        {"vorige vor der ersten Marke", [z] { z->vorigeMarke(); }, 0, -1, "00:00:00"},
        {"vor 5 s", [z] { z->vor5(); }, 5'000, -1, "00:00:05"},
        {"nächste Marke", [z] { z->naechsteMarke(); }, 10'000, 0, "00:00:10"},
        {"nächste Marke", [z] { z->naechsteMarke(); }, 20'000, 1, "00:00:20"},
        {"zurück 5 s", [z] { z->zurueck5(); }, 15'000, 0, "00:00:15"},
        {"vorige Marke bei Index 0: zum Anfang", [z] { z->vorigeMarke(); }, 0, -1, "00:00:00"},
        {"zurück 5 s am Anfang", [z] { z->zurueck5(); }, 0, -1, "00:00:00"},
        {"zweimal nächste", [z] { z->naechsteMarke(); z->uhr(); z->naechsteMarke(); }, 20'000, 1, "00:00:20"},
        {"kurz nach Marke 1", [z] { z->vor5(); }, 25'000, 1, "00:00:25"},
        {"vorige geht zu Marke 0, nicht zurück auf Marke 1", [z] { z->vorigeMarke(); }, 10'000, 0, "00:00:10"},
    };
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.was);
        s.tun();
        z->uhr();
        EXPECT_EQ(vs().sw1Ms(), s.ms);
        EXPECT_EQ(z->aktuelleMarke(), s.marke);
        EXPECT_EQ(z->uhrLabel()->text(), S(s.uhr));
    }
    QTest::qWait(300);
    EXPECT_TRUE(vsAdressen(dump).isEmpty());  // seeking never fires
    EXPECT_EQ(z->gesamt()->text(), u"gesamt 00:01:00");
    // Without time markers the list says so.
    auto* marken = z->findChild<QWidget*>(QStringLiteral("vs-zeit-marken"));
    ASSERT_NE(marken, nullptr);
    EXPECT_TRUE(marken->accessibleName().isEmpty());
    prod().timeMarkers.clear();
    state().notifyListeners();
    QTest::qWait(0);
    z->aufbauen();
    EXPECT_EQ(marken->accessibleName(), u"Keine Zeit-Cues");
}

}  // namespace
