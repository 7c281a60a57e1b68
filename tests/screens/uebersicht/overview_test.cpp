// The overview tab in the running program: the dashboard's cards follow the production
// and the department, their taps lead to other tabs and dialogs, the tag card writes a
// cue sheet and the safety card records details and writes its list (read back with
// the real PDF tools); the timeline's view button carries the tour's anchor, its
// department menu narrows the list.

#include "screens/shell_hilfe.h"

#include "gemeinsam/cues.h"
#include "gemeinsam/pdf_lesen.h"
#include "screens/uebersicht/overview_screen.h"
#include "screens/uebersicht/overview_sicherheit.h"
#include "screens/uebersicht/uebersicht_teile.h"
#include "utils/dateien/speichern.h"
#include "utils/termine/termine.h"
#include "views/text/einzeilig_label.h"
#include "views/programm/global_search.h"
#include "views/dialoge/hinweise.h"
#include "views/dialoge/leer_zustand.h"
#include "views/listen/sicht_liste.h"
#include "views/programm/tab_tabelle.h"
#include "views/stil/theme.h"
#include "views/programm/tour_anker.h"
#include "views/cues/whats_missing.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>

namespace kulisso::test {
namespace {

// Base for the tests below: the shell is started, the clock of the schedule is fixed, and small
// helpers put a production into the state, find widgets by object name in a card as it is shown
// now, and read or click them. A test builds a Production, hands it over with setzen() and looks
// at the result through in() and text(). Because cards may be given new content after a notice,
// widgets are looked up again after each change instead of being kept.
class Uebersicht : public GestarteteShellTest {
protected:
    void SetUp() override {
        GestarteteShellTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // code would go on with a shell that did not start.
        if (HasFatalFailure()) return;
        // A Saturday in March 2026.
        setzeTermineUhr([] { return QDateTime(QDate(2026, 3, 28), QTime(9, 0)); });
    }
    void TearDown() override {
        // The clock and the file dialogs are set through free functions, not kept in the fixture,
        // so both are put back here. The dialog set by speichernNach() also captures this fixture
        // and must not outlive it.
        setzeTermineUhr({});
        dateiDialogeZuruecksetzen();
        GestarteteShellTest::TearDown();
    }
    // processEvents() does not deliver deferred deletes posted at the same loop level, so they are
    // sent explicitly between two rounds: the first lets pending work call deleteLater(), the last
    // handles what the deletions caused. Without it findChildren() could still meet widgets that
    // are on their way out.
    void ruhe() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // EXPECT does not stop the test, so a failed cast is reported and null is still returned.
    OverviewScreen* ov() {
        auto* s = qobject_cast<OverviewScreen*>(shell()->seite(tabs::uebersicht));
        EXPECT_TRUE(s);
        return s;
    }
    void zeigen() {
        shell()->_switchTab(tabs::uebersicht);
        EXPECT_TRUE(warteBis([&] { return ov()->isVisible(); }));
        ruhe();
    }
    // Replaces the whole list of productions by a copy of p and tells the listeners. Later changes
    // to the caller's p therefore show only after another setzen(p); to edit what the state holds,
    // use prod().
    void setzen(const Production& p) {
        state()->productions = {p};
        state()->currentProd = p.id;
        state()->notifyListeners();
        ruhe();
    }
    // A reference into the state's list: do not hold it across setzen(), which replaces that list.
    Production& prod() { return *state()->currentProduction(); }
    SpeicherAnfrage gefragt_;
    // The widget of that name in a card as shown now.
    template <class W = QWidget>
    W* in(const QString& karte, const QString& name) {
        // Gives null when the card, its content or a visible widget of that name is missing, so
        // tests also use it to check absence. isVisibleTo(k) asks about visibility inside the card
        // only, so the answer does not depend on the overview being the tab on show.
        UeKarte* k = ov()->karte(karte);
        if (!k || !k->inhalt()) return nullptr;
        for (W* w : k->inhalt()->findChildren<W*>(name))
            if (w->isVisibleTo(k)) return w;
        return nullptr;
    }
    QString text(QWidget* w) {
        if (!w) return QStringLiteral("<none>");
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
        if (auto* e = dynamic_cast<EinzeiligLabel*>(w)) return e->text();
        QStringList t;
        for (QLabel* l : w->findChildren<QLabel*>()) t << l->text();
        for (EinzeiligLabel* e : w->findChildren<EinzeiligLabel*>()) t << e->text();
        return t.join(u'|');
    }
    // The ASSERT leaves only this helper: after a click on a missing widget the calling test
    // reports the failure and runs on.
    void klick(QWidget* w) {
        ASSERT_TRUE(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        ruhe();
    }
    // Joins the texts of whatever notice cards exist at the moment, so callers check with
    // contains() and not for equality.
    QString hinweis() {
        QStringList t;
        for (auto* k : fenster_->findChildren<HinweisKarte*>()) t << k->text();
        return t.join(u'|');
    }
    // A section of the active department whose tags the planner may give effects.
    // The save dialog answers with `pfad` and keeps what it was asked.
    void speichernNach(const QString& pfad) {
        // Replaces the save dialog for the rest of the test. The path is handed back exactly as
        // given, without an ending being added here, which lets the safety test see what happens
        // to a name without ".pdf".
        DateiDialoge d;
        d.speichern = [this, pfad](const SpeicherAnfrage& a) -> std::optional<QString> {
            gefragt_ = a;
            return pfad;
        };
        setDateiDialoge(d);
    }
    // The first section that is neither "moods" nor "colors", or an empty string when there is
    // none; callers assert on that before using it as a key of tagValues. The sections come from
    // the state, so the production has to be set first.
    QString ersteSektion() {
        for (const Section& s : state()->activeSections())
            if (s.id != "moods" && s.id != "colors") return s.id;
        return {};
    }

    // Three scenes; in the first, licht cues of draft, fix and final and an audio cue.
    Production stueck() {
        Production p;
        // The slash is there on purpose: the name has to appear unchanged in PDF titles but cannot
        // stand in a file name.
        p.name = "Tosca / Oper";
        Scene a{.id = "s1", .title = "3 · Ophelias Lied"}, b{.id = "s2", .title = "Prolog"}, c{.id = "s3", .title = "12a Ende"};
        for (const auto& [id, num, status] : {std::tuple{"q1", "1", "draft"}, {"q2", "2", "fix"}, {"q3", "3", "final"}}) {
            Cue cue = einCue(id, num, "licht", QStringLiteral("Licht %1").arg(num));
            cue.status = status;
            a.cues << cue;
        }
        // The audio cue is last, at index 3, behind the licht cues at 0 to 2; other tests rely on
        // these positions. The second and third scene stay without cues.
        a.cues << einCue("a1", "1", "audio", "Donner");
        p.scenes = {a, b, c};
        return p;
    }
};

TEST_F(Uebersicht, IsTheFirstTabAndShowsItsEmptyStateWithoutScenes) {
    zeigen();
    ASSERT_TRUE(ov());
    Production leer;
    setzen(leer);
    EXPECT_TRUE(ov()->leer()->isVisible());
    EXPECT_EQ(ov()->leer()->titelLabel()->text(), "Noch keine Szenen");
    EXPECT_FALSE(ov()->kopf()->isVisible());
    setzen(stueck());
    EXPECT_FALSE(ov()->leer()->isVisible());
    EXPECT_TRUE(ov()->dashboard()->isVisible());
    // Three and not four cues: the audio cue of the first scene is left out because licht is the
    // active department.
    EXPECT_EQ(ov()->zaehlPille()->text(), "3 Szenen · 3 Cues (Licht)");
}

TEST_F(Uebersicht, CardsFollowTheProductionAndTheDepartment) {
    zeigen();
    setzen(stueck());
    // Cue status: three equal segments, shares of a third each.
    auto* balken = in<UeBalken>("status", "status-balken");
    ASSERT_TRUE(balken);
    // Three segments against four tiles below: a status without cues gets no segment in the bar
    // but keeps its tile with 0%.
    ASSERT_EQ(balken->segmente().size(), 3);
    for (const auto& s : balken->segmente()) EXPECT_EQ(s.wert, 1);
    EXPECT_EQ(balken->segmente()[0].tip, "Draft: 1");
    QStringList kacheln;
    for (const char* s : {"status-idee", "status-draft", "status-fix", "status-final"}) {
        QWidget* k = in("status", s);
        ASSERT_TRUE(k);
        kacheln << k->accessibleName();
    }
    // Each share is rounded by itself, so 1 of 3 reads 33% three times and the tiles need not add
    // up to 100%.
    EXPECT_EQ(kacheln, (QStringList{"0% 0 Idee", "33% 1 Draft", "33% 1 Fix", "33% 1 Final"}));
    // Scenes: the badge from the title's first word, the done share in orange.
    EXPECT_EQ(in("szenen", "szene-s1")->findChild<UePille*>("szene-nummer")->text(), "3");
    // Only the leading digits count: "12a" gives 12, and "Prolog", having none, leaves the badge
    // empty.
    EXPECT_EQ(in("szenen", "szene-s3")->findChild<UePille*>("szene-nummer")->text(), "12");
    EXPECT_EQ(in("szenen", "szene-s2")->findChild<UePille*>("szene-nummer")->text(), "");
    QLabel* anteil = in("szenen", "szene-s1")->findChild<QLabel*>("szene-anteil");
    // Fix counts as done here as well as final: q2 and q3 of three licht cues are 66.7, shown as
    // 67%. The progress card uses the same rule with its 2/3.
    EXPECT_EQ(anteil->text(), "67%");
    EXPECT_EQ(anteil->palette().color(QPalette::WindowText), QColor(0xFF, 0x98, 0x00));
    EXPECT_EQ(text(in("szenen", "szene-s2")->findChild<QLabel*>("szene-anzahl")), "0 Cues");
    // Progress by department: only departments with cues.
    EXPECT_EQ(text(in("fortschritt", "fortschritt-licht")->findChild<QLabel*>("fortschritt-zahl")), "2/3");
    EXPECT_EQ(text(in("fortschritt", "fortschritt-audio")->findChild<QLabel*>("fortschritt-zahl")), "0/1");
    EXPECT_FALSE(in("fortschritt", "fortschritt-video"));
    // Quick stats: lines shown only when set are absent at 0.
    EXPECT_EQ(text(in("schnell", "schnell-cues")->findChild<QLabel*>("wert")), "3");
    EXPECT_FALSE(in("schnell", "schnell-verankert"));
    EXPECT_FALSE(in("schnell", "schnell-vorfaelle"));
    EXPECT_EQ(text(in("schnell", "schnell-regiebuch")->findChild<QLabel*>("wert")), "0");
    // No filter and no tag counted: those cards stay away; the safety card is always there.
    EXPECT_FALSE(ov()->karte("filter")->isVisible());
    EXPECT_FALSE(ov()->karte("tags")->isVisible());
    EXPECT_TRUE(ov()->karte("sicherheit")->isVisible());
    EXPECT_TRUE(in<QLabel>("sicherheit", "sicherheit-leer"));
    EXPECT_FALSE(in("sicherheit", "sicherheit-pdf"));
    // Show control: a department without a target reads "aus".
    EXPECT_EQ(text(in("showcontrol", "sc-ziel-video")->findChild<QLabel*>("sc-protokoll")), "aus");
    EXPECT_FALSE(in("showcontrol", "sc-badge-go")->property("an").toBool());

    // Edits of single cues: a title leaves the figures, a status or an emptied title moves them.
    const int bauten = ov()->aufbauten();
    QWidget* statusInhalt = ov()->karte("status")->inhalt();
    state()->updateCue("s1", "q1", CueAenderung{.title = QStringLiteral("Sonnenaufgang")});
    ruhe();
    EXPECT_EQ(ov()->aufbauten(), bauten + 1);
    EXPECT_EQ(ov()->karte("status")->inhalt(), statusInhalt);
    state()->updateCue("s1", "q1", CueAenderung{.status = QStringLiteral("final")});
    ruhe();
    EXPECT_EQ(in("status", "status-final")->accessibleName(), "67% 2 Final");
    // Stricter than the done share: fix is still open here. With q1 now final, q2 (fix) and the
    // audio cue remain, so 2.
    EXPECT_EQ(in("offen", "offen-cues")->findChild<UePille*>("anzahl")->text(), "2");
    state()->updateCue("s1", "q1", CueAenderung{.title = QStringLiteral(" ")});
    ruhe();
    // A title of blanks counts as empty, so q1 is open again although it is final: q1, q2 and the
    // audio cue make 3.
    EXPECT_EQ(in("offen", "offen-cues")->findChild<UePille*>("anzahl")->text(), "3");

    // Another department: the department's figures change, the others stay.
    state()->setActiveGewerk("audio");
    ruhe();
    EXPECT_EQ(ov()->zaehlPille()->text(), "3 Szenen · 1 Cue (Audio)");
    EXPECT_EQ(text(in("schnell", "schnell-cues")->findChild<QLabel*>("wert")), "1");
    EXPECT_EQ(in("szenen", "szene-s1")->findChild<QLabel*>("szene-anteil")->text(), "0%");
    // The progress card covers the departments side by side, so licht is still listed while audio
    // is active; q1 and q3 are final and q2 is fix, hence 3/3.
    EXPECT_EQ(text(in("fortschritt", "fortschritt-licht")->findChild<QLabel*>("fortschritt-zahl")), "3/3");

    // A tap on a scene opens it in the planner.
    klick(in("szenen", "szene-s3"));
    EXPECT_TRUE(warteBis([&] { return shell()->sichtbarerTab() == tabs::planer; }));
    EXPECT_EQ(state()->currentScene()->id, "s3");
}

// Each count says what it counts: the cues of the active department are named after
// it wherever they stand, so they do not contradict the count over all departments.
TEST_F(Uebersicht, CountsNameTheDepartmentTheyCount) {
    Production p = stueck();
    // With a single scene the texts also have to use the singular, "1 Szene" and "1 scene", as
    // does the one audio cue.
    p.scenes = {p.scenes[0]};  // one scene: three licht cues (one final) and an audio cue
    zeigen();
    setzen(p);
    const auto zeilenText = [&](const char* karte, const char* name) {
        QWidget* z = in(karte, QString::fromLatin1(name));
        return text(z);
    };
    const struct {
        const char *sprache, *gewerk, *pille, *cues, *fades, *nichtFinal, *status, *szenen;
    } faelle[] = {
        {"de", "licht", "1 Szene · 3 Cues (Licht)", "Cues gesamt (Licht)|3", "Mit Fade-Zeiten (Licht)|0",
         "Cues noch nicht final (alle Gewerke)", "Cue-Status (Licht)", "Szenen (Licht)"},
        {"de", "audio", "1 Szene · 1 Cue (Audio)", "Cues gesamt (Audio)|1", "Mit Fade-Zeiten (Audio)|0",
         "Cues noch nicht final (alle Gewerke)", "Cue-Status (Audio)", "Szenen (Audio)"},
        {"en", "licht", "1 scene · 3 cues (Lighting)", "Cues total (Lighting)|3", "With fade times (Lighting)|0",
         "Cues not yet final (all departments)", "Cue status (Lighting)", "Scenes (Lighting)"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.sprache) + ' ' + f.gewerk);
        // The language is set twice, in the state and for the translated texts. Assigning the
        // field tells no one, so the notice further down is what brings the new texts into the
        // cards.
        state()->appLocale = QString::fromLatin1(f.sprache);
        setzeSprache(QString::fromLatin1(f.sprache));
        state()->setActiveGewerk(QString::fromLatin1(f.gewerk));
        state()->notifyListeners();
        ruhe();
        EXPECT_EQ(ov()->zaehlPille()->text(), QString::fromUtf8(f.pille));
        EXPECT_EQ(zeilenText("schnell", "schnell-cues"), QString::fromUtf8(f.cues));
        EXPECT_EQ(zeilenText("schnell", "schnell-fades"), QString::fromUtf8(f.fades));
        // The row holds further labels besides this one, such as its count, so the text is looked
        // for among the parts instead of being compared with the whole.
        EXPECT_TRUE(zeilenText("offen", "offen-cues").split(u'|').contains(QString::fromUtf8(f.nichtFinal)))
            << zeilenText("offen", "offen-cues").toStdString();
        EXPECT_EQ(ov()->karte("status")->titel(), QString::fromUtf8(f.status));
        EXPECT_EQ(ov()->karte("szenen")->titel(), QString::fromUtf8(f.szenen));
    }
    // The not-final count is over every department: two licht cues and the audio cue.
    EXPECT_EQ(in("offen", "offen-cues")->findChild<UePille*>("anzahl")->text(), "3");
    // The language set by the free function would carry over into later tests, which expect German
    // texts. The checks above are EXPECTs, so a failure among them still reaches this reset.
    state()->appLocale = QStringLiteral("de");
    setzeSprache(QStringLiteral("de"));
}

TEST_F(Uebersicht, StatusSharesAndScenePercentages) {
    zeigen();
    struct Fall {
        int fertig, alle;
        const char* anteil;
        const char* farbe;
    };
    // 159 of 200 is 79.5: 80 % in green; 1 of 8 is 12.5: 13 % in grey.
    for (const Fall& f : {Fall{159, 200, "80%", "#4caf50"}, Fall{1, 8, "13%", nullptr}, Fall{4, 8, "50%", "#ff9800"}}) {
        Production p;
        Scene s{.id = "s1", .title = "1 Akt"};
        for (int i = 0; i < f.alle; ++i) {
            Cue c = einCue(QStringLiteral("c%1").arg(i), QString::number(i + 1), "licht", "T");
            // Only two states are used, so the expected share is simply fertig / alle and the same
            // numbers serve the progress card.
            c.status = i < f.fertig ? "final" : "idee";
            s.cues << c;
        }
        p.scenes = {s};
        setzen(p);
        QLabel* anteil = in("szenen", "szene-s1")->findChild<QLabel*>("szene-anteil");
        // The two halves pin down the rounding: cutting off would give 79% for 79.5, and rounding
        // halves to the even number would give 12% for 12.5.
        EXPECT_EQ(anteil->text(), f.anteil);
        // A null colour in the table stands for the quiet text colour of the current theme, which
        // is asked for here because it depends on the theme.
        EXPECT_EQ(anteil->palette().color(QPalette::WindowText), f.farbe ? QColor(f.farbe) : AppTheme::aktuell().textLeise) << f.anteil;
        EXPECT_EQ(text(in("fortschritt", "fortschritt-licht")->findChild<QLabel*>("fortschritt-zahl")),
                  QStringLiteral("%1/%2").arg(f.fertig).arg(f.alle));
    }
}

TEST_F(Uebersicht, OpenIssuesCountMissingMediaOffTheUiThreadAndLeadOn) {
    QTemporaryDir ordner;
    // The file is only created and stays empty: to count as there, a medium has to exist, not to
    // have content.
    QFile da(ordner.filePath("da.wav"));
    ASSERT_TRUE(da.open(QIODevice::WriteOnly));
    da.close();
    // A folder whose name looks like a medium: existing is not enough, the path has to lead to a
    // file.
    QDir(ordner.path()).mkdir("ordner.wav");
    Production p = stueck();
    // Five entries give 2 missing: da.wav is there, weg.wav is used twice but counts once, the
    // folder counts, and auchweg.wav is left out because its entry belongs to no cue.
    p.timePlan = {TimelineEntry{.type = "audio", .filePath = ordner.filePath("da.wav"), .cueId = "q1"},
                  TimelineEntry{.type = "audio", .filePath = ordner.filePath("weg.wav"), .cueId = "q2"},
                  TimelineEntry{.type = "audio", .filePath = ordner.filePath("weg.wav"), .cueId = "q3"},
                  TimelineEntry{.type = "video", .filePath = ordner.filePath("ordner.wav"), .cueId = "q3"},
                  TimelineEntry{.type = "audio", .filePath = ordner.filePath("auchweg.wav")}};
    // Four notes, of which the last is done, so three are open: two for ton and one for video.
    p.rehearsalNotes = {RehearsalNote{.category = "ton"}, RehearsalNote{.category = "video"}, RehearsalNote{.category = "ton"},
                        RehearsalNote{.category = "regie", .done = true}};
    zeigen();
    setzen(p);
    // Both conditions are needed: that no check is running is also true before one has begun, so
    // the row with the result has to be there too.
    ASSERT_TRUE(warteBis([&] { return !ov()->medienPruefungLaeuft() && in("offen", "offen-medien"); }));
    EXPECT_EQ(ov()->fehlendeMedien(), 2);  // the missing file once, the folder
    EXPECT_EQ(in("offen", "offen-medien")->findChild<UePille*>("anzahl")->text(), "2");
    EXPECT_EQ(in("offen", "offen-notizen")->findChild<UePille*>("anzahl")->text(), "3");
    EXPECT_EQ(in("offen", "offen-cues")->findChild<UePille*>("anzahl")->text(), "3");  // the audio cue and two licht cues not final
    EXPECT_EQ(text(in("offen", "notizen-ton")), "Ton  2");
    EXPECT_EQ(text(in("offen", "notizen-video")), "video  1");
    // The file comes: the next notice asks again.
    QFile neu(ordner.filePath("weg.wav"));
    ASSERT_TRUE(neu.open(QIODevice::WriteOnly));
    neu.close();
    // Nothing in the production has changed, only the disk; a plain notice has to be enough to
    // start the check again.
    state()->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return !ov()->medienPruefungLaeuft() && ov()->fehlendeMedien() == 1; }));
    EXPECT_EQ(in("offen", "offen-medien")->findChild<UePille*>("anzahl")->text(), "1");

    klick(in("offen", "offen-notizen"));
    EXPECT_TRUE(warteBis([&] { return shell()->sichtbarerTab() == tabs::probe; }));
    // Each tap leaves the overview for another tab, so it is brought back before the next row is
    // clicked.
    zeigen();
    klick(in("offen", "offen-medien"));
    EXPECT_TRUE(warteBis([&] { return shell()->sichtbarerTab() == tabs::zeitplaner; }));
    zeigen();
    klick(in("offen", "offen-cues"));
    EXPECT_TRUE(warteBis([&] { return fenster_->findChild<WhatsMissingDialog*>() != nullptr; }));
    for (auto* d : fenster_->findChildren<WhatsMissingDialog*>()) d->close();
    ruhe();

    // Nothing open: one line.
    Production ruhig = stueck();
    // The loop takes in the audio cue too, since the open count covers all departments. The fresh
    // production has neither notes nor a time plan, so nothing else can be open.
    for (Cue& c : ruhig.scenes[0].cues) c.status = "final";
    setzen(ruhig);
    EXPECT_TRUE(in("offen", "offen-gut"));
    EXPECT_FALSE(in("offen", "offen-cues"));
}

TEST_F(Uebersicht, ScheduleCardCountsDownToThePremiere) {
    Production p = stueck();
    // Appends to p by reference, so after p is assigned anew further down the same lambda fills
    // the new production.
    const auto termin = [&](const QString& typ, const QString& titel, const QString& datum) {
        p.schedule << ScheduleEntry{.type = typ, .title = titel, .date = datum};
    };
    termin("premiere", "", "2026-03-29");  // tomorrow, across the change to summer time
    termin("eigener_typ", "", "2026-03-28");
    termin("hauptprobe", "HP 1", "2026-04-02");
    termin("bauprobe", "", "2026-13-05");  // the fifth of January 2027
    // The fifth usable date: the card shows four rows, so this one has to fall off the end.
    termin("bauprobe", "Zu spät", "2027-02-01");
    // A date that cannot be read is passed over and takes up none of the four rows.
    termin("bauprobe", "Kaputt", "2026-xx-01");
    zeigen();
    setzen(p);
    EXPECT_EQ(text(in("termine", "premiere-text")), "Premiere in 1 Tag");
    QStringList zeilen;
    for (QWidget* z : ov()->karte("termine")->inhalt()->findChildren<QWidget*>("termin-zeile")) zeilen << text(z);
    // Sorted by date, not by the order of entry: today's was added second and leads. The title is
    // shown if there is one, otherwise the name of the type, and an unknown type reads "Termin".
    EXPECT_EQ(zeilen, (QStringList{"heute|Termin", "morgen|Premiere", "2.4.|HP 1", "5.1.|Bauprobe"}));

    // One day's entries in the order of their times, also a time stored without its
    // leading zero (as other programs write it) and made after the later one.
    p.schedule = {ScheduleEntry{.title = "Zehn", .date = "2026-03-30", .time = "10:00"},
                  ScheduleEntry{.title = "Abends", .date = "2026-03-30", .time = "19:30"},
                  ScheduleEntry{.title = "Neun", .date = "2026-03-30", .time = "9:00"},
                  ScheduleEntry{.title = "Ganztags", .date = "2026-03-30"},
                  ScheduleEntry{.title = "Davor", .date = "2026-3-29", .time = "23:00"}};
    setzen(p);
    zeilen.clear();
    for (QWidget* z : ov()->karte("termine")->inhalt()->findChildren<QWidget*>("termin-zeile")) zeilen << text(z);
    // Again five entries for four rows, so "Abends" is cut off; the entry without a time leads its
    // day. Dates have to be compared as dates: as text, "2026-3-29" would sort behind
    // "2026-03-30".
    EXPECT_EQ(zeilen, (QStringList{"morgen|Davor", "30.3.|Ganztags", "30.3.|Neun", "30.3.|Zehn"}));
    p = stueck();
    termin("premiere", "", "2026-03-29");
    setzen(p);

    klick(in("termine", "alle-termine"));
    EXPECT_TRUE(warteBis([&] { return shell()->sichtbarerTab() == tabs::termine; }));
    zeigen();

    // Yesterday's premiere still changes the countdown text but is no longer an upcoming entry, so
    // the list is empty and says so.
    p.schedule = {ScheduleEntry{.type = "premiere", .date = "2026-03-27"}};
    setzen(p);
    EXPECT_EQ(text(in("termine", "premiere-text")), "Premiere vorbei");
    EXPECT_TRUE(ov()->karte("termine")->inhalt()->findChildren<QWidget*>("termin-zeile").isEmpty());
    EXPECT_TRUE(text(ov()->karte("termine")->inhalt()).contains("Keine anstehenden Termine."));
}

TEST_F(Uebersicht, TagCardShowsFifteenSearchesAndWritesTheCueSheetOfOneTag) {
    zeigen();
    Production p = stueck();
    setzen(p);
    const QString sek = ersteSektion();
    ASSERT_FALSE(sek.isEmpty());
    // 16 tags: "gruen" on two cues, fifteen others on one.
    for (Cue& c : p.scenes[0].cues)
        if (c.gewerk == "licht") c.tagValues.insert(sek, {"gruen"});
    // i % 3 spreads the fifteen tags over the licht cues, five each: Tag0, Tag3, Tag6 and so on go
    // to q1.
    for (int i = 0; i < 15; ++i) p.scenes[0].cues[i % 3].tagValues.find(sek)->append(QStringLiteral("Tag%1").arg(i));
    p.scenes[0].cues[3].tagValues.insert(sek, {"NurTon"});  // another department's cue: not counted here
    setzen(p);
    UeKarte* k = ov()->karte("tags");
    ASSERT_TRUE(k->isVisible());
    const auto chips = [&] {
        QStringList n;
        // The mark inside a chip is named "tag-pdf" and would match the prefix, so it is excluded;
        // "tags-mehr" does not begin with "tag-" and drops out by itself.
        for (QWidget* w : k->inhalt()->findChildren<QWidget*>())
            if (w->objectName().startsWith("tag-") && w->objectName() != "tag-pdf") n << w->objectName();
        return n;
    };
    EXPECT_EQ(chips().size(), 15);
    // The tag with the most cues comes first; the others stand on one cue each. Sixteen tags with
    // fifteen shown leave the "+1".
    EXPECT_EQ(chips().first(), "tag-gruen");
    EXPECT_EQ(text(in("tags", "tags-mehr")), "+1");
    klick(in("tags", "tags-mehr"));
    EXPECT_EQ(chips().size(), 16);
    EXPECT_EQ(text(in("tags", "tags-mehr")), "weniger");
    // Stored is "gruen", shown is "grün": tooltips, PDF title and suggested file name use the
    // shown form, while the search below has to get the stored one to find anything.
    EXPECT_TRUE(in("tags", "tag-gruen")->toolTip().startsWith("Alle 3 Cues mit „grün“ zeigen"));
    EXPECT_TRUE(in("tags", "tag-Tag0")->toolTip().startsWith("Den einen Cue mit „Tag0“ zeigen"));

    // A tap searches for the stored text.
    klick(in("tags", "tag-gruen"));
    GlobalSearchDialog* suche = nullptr;
    ASSERT_TRUE(warteBis([&] { return (suche = fenster_->findChild<GlobalSearchDialog*>()) != nullptr; }));
    EXPECT_EQ(suche->suchFeld()->text(), "gruen");
    suche->close();
    ruhe();

    // The PDF mark: the cue sheet of that tag across all departments.
    QTemporaryDir ziel;
    speichernNach(ziel.filePath("grün.pdf"));
    klick(in("tags", "tag-gruen")->findChild<QWidget*>("tag-pdf"));
    ASSERT_TRUE(warteBis([&] { return hinweis().contains("PDF gesichert: grün.pdf"); }))
        << hinweis().toStdString();
    // Blank, slash and blank each become an underscore, which gives the three in a row; the title
    // inside the PDF keeps the name as it is.
    EXPECT_EQ(gefragt_.vorschlag, "grün_Tosca___Oper.pdf");
    EXPECT_EQ(gefragt_.titel, "Cues mit „grün“ als PDF sichern");
    QFile f(ziel.filePath("grün.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const PdfGelesen pdf(f.readAll());
    EXPECT_EQ(pdf.feld("Title"), "Cue-Sheet · grün · Tosca / Oper");
    const QString inhalt = pdf.text();
    EXPECT_TRUE(inhalt.contains("Licht 1") && inhalt.contains("Licht 3")) << inhalt.toStdString();
    EXPECT_FALSE(inhalt.contains("Donner"));

    // Cancelled: nothing is said.
    DateiDialoge abbrechen;
    abbrechen.speichern = [](const SpeicherAnfrage&) -> std::optional<QString> { return std::nullopt; };
    setDateiDialoge(abbrechen);
    // The notice of the first export may still be on show and contains the very text that must not
    // appear, so it is hidden before the second try.
    if (HinweisHost* h = HinweisHost::von(ov())) h->verbergen();
    ruhe();
    klick(in("tags", "tag-Tag1")->findChild<QWidget*>("tag-pdf"));
    // That something does not happen cannot be waited for by a condition, so the export gets a
    // fixed time in which a wrong notice could turn up.
    QTest::qWait(300);
    ruhe();
    EXPECT_FALSE(hinweis().contains("PDF gesichert"));
}

TEST_F(Uebersicht, TimelineToggleCarriesTheTourAnchorAndTheMenuFilters) {
    Production p = stueck();
    // The first scene and two cues in the prompt book; one cue on the music; the rest nowhere.
    p.textbookMarkers = {TextbookMarker{.type = "scene", .page = 0, .sceneId = "s1"},
                         TextbookMarker{.type = "cue", .page = 0, .cueId = "q1"},
                         TextbookMarker{.type = "cue", .page = 2, .cueId = "a1"}};
    // 83000 ms are 83 seconds, shown below as 01:23.
    p.timeMarkers = {TimeMarker{.timestampMs = 83000, .cueId = "q3", .type = "cue"}};
    p.scenes[0].cues[0].filters = {OrdMap<QString>{}};
    p.scenes[0].cues[0].filters[0].insert("brand", "Lee");
    p.scenes[0].cues[0].filters[0].insert("code", "xx");
    zeigen();
    setzen(p);
    OverviewScreen* s = ov();
    EXPECT_EQ(tourAnchor("timelineToggle")->element(), s->sichtKnopf(1));
    EXPECT_FALSE(tourAnchor("timelineToggle")->globalerRahmen().isEmpty());
    // The tour's step finds the button.
    TourStep schritt;
    schritt.tab = tabs::uebersicht;
    schritt.anchor = TourAnchor::center;
    schritt.anchorKey = QStringLiteral("timelineToggle");
    EXPECT_EQ(shell()->_resolveTourKey(schritt), s->sichtKnopf(1));

    EXPECT_FALSE(s->gewerkKnopf()->isVisible());
    klick(s->sichtKnopf(1));
    EXPECT_EQ(s->_view, 1);
    EXPECT_TRUE(s->timeline()->isVisible());
    EXPECT_TRUE(s->gewerkKnopf()->isVisible());
    EXPECT_EQ(s->gewerkKnopf()->text(), "Alle");
    const auto zeile = [&](const QString& key) {
        // Rows are asked for by kind and key; the test knows only the key, so it tries the five
        // kinds in turn. The keys put a letter before the id: "cq1" is cue q1, "ss1" is scene s1.
        for (int art = 0; art < 5; ++art)
            if (auto* z = qobject_cast<TlZeile*>(s->timeline()->zeile(art, key))) return z;
        return static_cast<TlZeile*>(nullptr);
    };
    ASSERT_TRUE(zeile("hinweis"));
    // q1 and a1 lie in the prompt book and are not mentioned; q3 lies only on the music and q2
    // nowhere, which makes one of each.
    EXPECT_EQ(zeile("hinweis")->bild().titel,
              "1 Cue liegt im Audio Mark (auf der Musik verortet, nicht im Regiebuch). 1 Cue noch nirgends verortet, die "
              "Reihenfolge ist nicht festgelegt.");
    ASSERT_TRUE(zeile("cq1"));
    EXPECT_EQ(zeile("cq1")->bild().nummer, "Q1");
    // Pages are stored from 0 and shown from 1.
    EXPECT_EQ(zeile("cq1")->bild().rechts, "S.1");
    ASSERT_EQ(zeile("cq1")->bild().filter.size(), 1);
    EXPECT_EQ(zeile("cq1")->bild().filter[0].text, "Lee xx");
    EXPECT_EQ(zeile("cq3")->bild().rechts, "01:23");
    EXPECT_EQ(zeile("cq3")->bild().badge, 2);
    EXPECT_TRUE(zeile("cq3")->bild().badgeTip.startsWith("Im Audio Mark verortet bei 01:23"));
    EXPECT_EQ(zeile("cq2")->bild().rechts, "ohne Reihenfolge");
    // The scene's three cues and the single one under the second heading add up to the four of the
    // first scene; q2, placed nowhere, is the one listed by number.
    EXPECT_EQ(zeile("ss1")->bild().nummer, "3 Cues");
    EXPECT_EQ(zeile("kopf2")->bild().nummer, "1 Cue · nach Nummer");

    // The menu: audio only; the application's department stays.
    QMenu* m = s->gewerkMenue();
    QStringList eintraege;
    for (QAction* a : m->actions())
        if (!a->isSeparator()) eintraege << a->text();
    EXPECT_EQ(eintraege, (QStringList{"Alle Gewerke", "Licht", "Audio", "Video", "Technik", "Requisiten", "Sonstige"}));
    klick(s->gewerkKnopf());
    EXPECT_TRUE(warteBis([&] { return m->isVisible(); }));
    for (QAction* a : m->actions())
        if (a->data().toString() == "audio") a->trigger();
    m->close();
    ruhe();
    EXPECT_EQ(s->_tlGewerk, "audio");
    EXPECT_EQ(s->gewerkKnopf()->text(), "Audio");
    // The timeline keeps its own filter; choosing there must not switch the department in which
    // the rest of the program works.
    EXPECT_EQ(state()->activeGewerk, "licht");
    EXPECT_TRUE(zeile("ca1"));
    EXPECT_FALSE(zeile("cq1"));
    // Only a1 is left and it lies in the prompt book, so there is nothing to point out and the
    // hint row goes.
    EXPECT_FALSE(zeile("hinweis"));
    for (QAction* a : m->actions())
        if (a->data().toString() == "video") a->trigger();
    ruhe();
    // No cue belongs to video, so the empty state takes the place of the list.
    EXPECT_TRUE(warteBis([&] { return !s->timeline()->isVisible(); }));
    EXPECT_TRUE(s->timelineLeer()->isVisible());
    EXPECT_EQ(s->timelineLeer()->titelLabel()->text(), "Timeline leer");

    // The choice lasts across tabs.
    shell()->_switchTab(tabs::planer);
    EXPECT_TRUE(warteBis([&] { return !s->isVisible(); }));
    zeigen();
    EXPECT_EQ(s->_view, 1);
    EXPECT_EQ(s->_tlGewerk, "video");
    klick(s->sichtKnopf(0));
    EXPECT_TRUE(s->dashboard()->isVisible());
}

TEST_F(Uebersicht, SafetyCardRecordsDetailsAndWritesItsList) {
    zeigen();
    Production p = stueck();
    // Names are trimmed for the menu and blank ones left out, so three contacts give two entries
    // in their stored order.
    p.contacts = {Contact{.name = "  Kim  "}, Contact{.name = " "}, Contact{.name = "Alex"}};
    setzen(p);
    const QString sek = ersteSektion();
    // Edits from here on go into the state's own production, not into p, and the dialog writes
    // there too. Calling setzen() again would leave this reference dangling.
    Production& pr = prod();
    // Two tags on one cue, falling into two different groups, so each group counts one cue.
    // Writing into the map tells no one, hence the notice that follows.
    pr.scenes[0].cues[0].tagValues.insert(sek, {"Hazer", "Strobe"});
    state()->notifyListeners();
    ruhe();
    ASSERT_TRUE(in("sicherheit", "sicherheit-brandmelder"));
    ASSERT_TRUE(in("sicherheit", "sicherheit-stroboskop"));
    EXPECT_EQ(text(in("sicherheit", "sicherheit-brandmelder")->findChild<QLabel*>("titel")), "Nebel und Rauch · 1");
    EXPECT_FALSE(in("sicherheit", "sicherheit-gruppe-brandmelder-wer"));

    klick(in("sicherheit", "sicherheit-gruppe-brandmelder"));
    _SicherheitsAngabenFenster* d = nullptr;
    ASSERT_TRUE(warteBis([&] { return (d = fenster_->window()->findChild<_SicherheitsAngabenFenster*>()) != nullptr; }));
    ASSERT_TRUE(d->werWahl());
    QStringList namen;
    for (QAction* a : d->werWahl()->menu()->actions()) namen << a->text();
    EXPECT_EQ(namen, (QStringList{"Kim", "Alex"}));
    d->werWahl()->menu()->actions()[0]->trigger();
    ruhe();
    // The group has no record until a detail is entered; choosing a name creates it.
    ASSERT_EQ(pr.sicherheitsGruppen.size(), 1);
    EXPECT_EQ(pr.sicherheitsGruppen[0].wer, "Kim");
    d->massnahmen()->setFocus();
    QTest::keyClicks(d->massnahmen(), "Melder aus ");
    ruhe();
    // The field is stored while it is being typed in, without waiting for the dialog to close, and
    // the blank at the end is not kept.
    EXPECT_EQ(pr.sicherheitsGruppen[0].massnahmen, "Melder aus");
    EXPECT_EQ(text(in("sicherheit", "sicherheit-gruppe-brandmelder-wer")), "Verantwortlich: Kim · Maßnahmen: Melder aus");
    klick(d->findChild<QWidget*>("sicherheit-fertig"));
    EXPECT_TRUE(warteBis([&] { return fenster_->window()->findChild<_SicherheitsAngabenFenster*>() == nullptr; }));

    // Both fields emptied: the record goes, the line too.
    auto* d2 = qobject_cast<_SicherheitsAngabenFenster*>(ov()->_sicherheitAngaben("brandmelder"));
    ASSERT_TRUE(d2);
    EXPECT_EQ(d2->wer()->text(), "Kim");
    d2->wer()->clear();
    // Blanks count as empty; the record may go only when both fields are empty, since either one
    // alone is worth keeping.
    d2->massnahmen()->setPlainText("  ");
    ruhe();
    EXPECT_TRUE(pr.sicherheitsGruppen.isEmpty());
    EXPECT_FALSE(in("sicherheit", "sicherheit-gruppe-brandmelder-wer"));
    d2->close();
    ruhe();

    // The list as a PDF, its name a file name even with "/" in the production's name.
    QTemporaryDir ziel;
    speichernNach(ziel.filePath("liste"));
    klick(in("sicherheit", "sicherheit-pdf"));
    // The dialog answered "liste" without an ending; the file written and the notice both have to
    // carry ".pdf".
    ASSERT_TRUE(warteBis([&] { return hinweis().contains("Sicherheitsliste gespeichert: liste.pdf"); })) << hinweis().toStdString();
    EXPECT_EQ(gefragt_.vorschlag, "Sicherheit_Tosca___Oper.pdf");
    EXPECT_EQ(gefragt_.titel, "Sicherheitsliste als PDF");
    QFile f(ziel.filePath("liste.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const PdfGelesen pdf(f.readAll());
    EXPECT_TRUE(pdf.feld("Title").startsWith("Sicherheit · Tosca / Oper")) << pdf.feld("Title").toStdString();
    // The groups come from the cues' tags, so both are in the list although the details have been
    // emptied.
    EXPECT_TRUE(pdf.text().contains("Nebel und Rauch"));
    EXPECT_TRUE(pdf.text().contains("Stroboskop"));
}

}  // namespace
}  // namespace kulisso::test
