// The schedule tab: rows stored per keystroke, the add flow through its pickers, the
// premiere countdown, double bookings, the month calendar with a chip dropped by its
// MIME data, the called-roles dialog, the exchange through the file-dialog seam.

#include "gemeinsam/eingabe.h"
#include "gemeinsam/warten.h"
#include "providers/hilfen.h"

#include "providers/termine/app_state_schedule_ops.h"
#include "screens/termine/kalender_import.h"
#include "screens/termine/schedule_screen.h"
#include "screens/termine/termin_dialoge.h"
#include "screens/termine/termin_kalender.h"
#include "screens/termine/termin_zeile.h"
#include "utils/dateien/speichern.h"
#include "utils/termine/kalender.h"
#include "utils/termine/termine.h"
#include "views/dialoge/hinweise.h"
#include "views/knoepfe/knoepfe.h"
#include "views/listen/sicht_liste.h"
#include "views/felder/stand_feld.h"
#include "views/programm/tour_anker.h"
#include "views/felder/uhrzeit_feld.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <ctime>
#include <sys/stat.h>
#include <functional>

using namespace kulisso;
using namespace kulisso::termine_ui;
namespace T = kulisso::AppStateScheduleOps;

namespace kulisso::test {
namespace {

// Local time is German time: a calendar in UTC lands an hour later.
const bool kZone = [] {
    // This runs while the static constants are set up, before a test body converts a time; tzset
    // makes the C library read the new TZ value.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    return true;
}();

// Answers the next modal dialog of type D with `antwort` once it is shown.
template <class D>
void antworte(std::function<void(D*)> antwort, QDeadlineTimer frist = QDeadlineTimer(30000 * kFristFaktor)) {
    // The answer has to be queued before the call that opens the dialog: a modal dialog runs its
    // own event loop, and this timer fires inside it. While another widget, or none, is the active
    // modal one, the cast gives null.
    QTimer::singleShot(10, [antwort, frist] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!d) {
            // The retry passes the same deadline on, so that all tries together share one time
            // limit instead of each starting a new one.
            if (!frist.hasExpired()) antworte<D>(antwort, frist);
            return;
        }
        // From here the timer is not armed again, so one call answers one dialog. A handler that
        // expects a further dialog queues the next answer itself.
        antwort(d);
    });
}

// Fixture with a state of its own, an empty schedule and a clock that stands still, so that
// proposed times, the countdown and the current month come out the same on every run. Tests
// usually fill the production first and then call oeffnen(); whatever they change later reaches
// the screen through the state's listeners and is checked after ruhe().
class Termine : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        s_ = starte();
        // A Wednesday in March 2026, 09:15.
        setzeTermineUhr([] { return QDateTime(QDate(2026, 3, 11), QTime(9, 15)); });
        // Tests address entries by index and compare list sizes, so the list must hold nothing but
        // what they add themselves.
        prod().schedule.clear();
        prod().scheduleTypes.clear();
    }
    void TearDown() override {
        // The screen was given a reference to the state, so the window and its children go first
        // and the state last.
        fenster_.reset();
        // Objects handed to deleteLater() are destroyed here, while the state they may refer to
        // still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The clock and the file dialogs are set through free functions and not on the state, so
        // they would carry over into the next test if they were not put back.
        setzeTermineUhr({});
        dateiDialogeZuruecksetzen();
        s_.reset();
        StateTest::TearDown();
    }
    AppState& st() { return *s_; }
    Production& prod() { return *s_->currentProduction(); }

    // Builds the screen in a window of fixed size and waits until it is exposed, because
    // visibility, focus and geometry mean nothing before that. The ASSERT makes the method return
    // void, and on failure it leaves this method only, not the calling test.
    void oeffnen() {
        fenster_ = std::make_unique<QWidget>();
        fenster_->resize(1280, 800);
        auto* l = new QVBoxLayout(fenster_.get());
        l->setContentsMargins(0, 0, 0, 0);
        screen_ = new ScheduleScreen(st(), fenster_.get());
        l->addWidget(screen_);
        // The notices need a host in the same window; hinweis() looks for their cards among the
        // children of fenster_.
        new HinweisHost(fenster_.get());
        fenster_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster_.get()));
        ruhe();
    }
    // Brings the screen to rest. The first pass runs queued updates, which may call deleteLater();
    // processEvents() does not carry out such deletions by itself, so they are sent explicitly;
    // the last pass handles what the deletions posted in turn.
    void ruhe() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Adds an entry and returns a reference into the production's list. A further add may move the
    // elements, so write through the reference or copy the id before the next call. Such direct
    // writes notify no listener, which is why the tests make them before oeffnen().
    ScheduleEntry& neu(const QString& titel, const QString& datum, const QString& zeit = {}, const QString& ende = {}) {
        ScheduleEntry e;
        e.title = titel;
        e.date = datum;
        e.time = zeit;
        e.endTime = ende;
        T::addScheduleEntry(st(), e);
        return prod().schedule.last();
    }
    // Joins the texts of all notice cards in the window, so callers look for a part with
    // contains() and do not compare the whole.
    QString hinweis() {
        QStringList t;
        for (auto* k : fenster_->findChildren<HinweisKarte*>()) t << k->text();
        return t.join(u'|');
    }

    // Members are destroyed in reverse order, so the window would go before the state even without
    // the reset in TearDown().
    std::unique_ptr<AppState> s_;
    std::unique_ptr<QWidget> fenster_;
    // Owned by fenster_ through its Qt parent; the pointer is not to be used after fenster_ is
    // reset.
    ScheduleScreen* screen_ = nullptr;
};

TEST(TerminHelfer, DatumLesenUndDateiName) {
    // Days and months past their range roll over: 30 February 2023 is two days past the 28th and
    // gives 2 March, month 13 of 2026 gives January 2027. A fourth part is ignored; fewer than
    // three parts or letters in place of a number give no date.
    const struct {
        const char* text;
        QDate tag;
    } faelle[] = {{"2026-03-07", {2026, 3, 7}}, {"2023-02-30", {2023, 3, 2}}, {"2026-13-01", {2027, 1, 1}},
                  {"2026-3-7-x", {2026, 3, 7}}, {"2026-03", {}},             {"", {}},
                  {"2026-ab-01", {}}};
    // A missing result becomes the invalid QDate, which equals the {} in the table.
    for (const auto& f : faelle) EXPECT_EQ(_parse(f.text).value_or(QDate()), f.tag) << f.text;
    // 24:00 wraps to midnight; the second argument is the hour used when the text holds no time.
    EXPECT_EQ(_uhrzeit("24:00", 10), QTime(0, 0));
    EXPECT_EQ(_uhrzeit("abends", 19), QTime(19, 0));
    EXPECT_EQ(_fmtFull(QDate(2026, 4, 3)), "Fr, 3. Apr 2026");
    // Letters of every script and signs as typed; blanks and what no file system takes
    // become one "_" a run.
    EXPECT_EQ(ScheduleScreen::dateiName("Die Räuber 2024", "_Terminplan.ics"), "Die_Räuber_2024_Terminplan.ics");
    EXPECT_EQ(ScheduleScreen::dateiName("Sommer – Łódź €", "_Terminplan.ics"), "Sommer_–_Łódź_€_Terminplan.ics");
    // The blank, slash and blank make one run and so one "_", colon and blank another, and the
    // question mark leaves its own in front of the ending.
    EXPECT_EQ(ScheduleScreen::dateiName("Tosca / Oper: 2?", ".pdf"), "Tosca_Oper_2_.pdf");
    // The sign tells future from past. Zero has its own wording, and one day takes the singular in
    // both directions and both languages.
    const struct {
        int tage;
        const char *de, *en;
    } premieren[] = {{0, "Premiere HEUTE", "Premiere TODAY"},
                     {1, "Premiere in 1 Tag", "Premiere in 1 day"},
                     {5, "Premiere in 5 Tagen", "Premiere in 5 days"},
                     {-1, "Premiere vor 1 Tag", "Premiere 1 day ago"},
                     {-2, "Premiere vor 2 Tagen", "Premiere 2 days ago"}};
    for (const auto& p : premieren) {
        EXPECT_EQ(ScheduleScreen::premiereText(p.tage, false), p.de);
        EXPECT_EQ(ScheduleScreen::premiereText(p.tage, true), p.en);
    }
}

TEST(TerminHelfer, KalenderMonate) {
    const QDate heute(2026, 3, 11);
    const auto mit = [](std::initializer_list<const char*> tage) {
        QList<ScheduleEntry> l;
        for (const char* t : tage) {
            ScheduleEntry e;
            e.date = t;
            l << e;
        }
        return l;
    };
    // The calendar opens on the nearest month with an entry that is not before the current month:
    // June 2026 here. If all entries lie in the past it takes the latest one, December 2025.
    EXPECT_EQ(eroeffnungsMonat(mit({"2025-05-03", "2026-06-10"}), heute), QDate(2026, 6, 1));
    EXPECT_EQ(eroeffnungsMonat(mit({"2025-05-03", "2025-12-20"}), heute), QDate(2025, 12, 1));
    // The month counts, not the day: 2 March is already over on the 11th, yet March wins over
    // August.
    EXPECT_EQ(eroeffnungsMonat(mit({"2026-03-02", "2026-08-01"}), heute), QDate(2026, 3, 1));
    // Without one readable date the current month is left.
    EXPECT_EQ(eroeffnungsMonat(mit({"", "kaputt"}), heute), QDate(2026, 3, 1));
    // February 2027 starts on a Monday and has 28 days, which fill exactly four weeks.
    EXPECT_EQ(rasterZeilen(QDate(2027, 2, 1)), 4);
    // March 2026 starts on a Sunday: six empty cells before it and 31 days make 37 cells, so five
    // rows of seven are not enough.
    EXPECT_EQ(rasterZeilen(QDate(2026, 3, 1)), 6);
}

TEST_F(Termine, LeereAnsichtUndStandardPlan) {
    oeffnen();
    EXPECT_TRUE(screen_->leer()->isVisible());
    EXPECT_TRUE(screen_->standardKnopf()->isVisible());
    EXPECT_EQ(tourAnchor("addSchedule")->element(), screen_->hinzufuegen());
    QTest::mouseClick(screen_->standardKnopf(), Qt::LeftButton);
    ruhe();
    EXPECT_EQ(prod().schedule.size(), 8);
    EXPECT_FALSE(screen_->leer()->isVisible());
    EXPECT_FALSE(screen_->standardKnopf()->isVisible());
    EXPECT_EQ(screen_->liste()->eintraege().size(), 8);
}

TEST_F(Termine, JederTastendruckGespeichertZelleBleibt) {
    ScheduleEntry& e = neu("", "2026-03-12", "10:00");
    const QString id = e.id;
    oeffnen();
    SchedRow* zeile = screen_->zeile(id);
    ASSERT_NE(zeile, nullptr);
    // The entry has neither title nor type, so the placeholder shows the label of the fallback
    // type.
    EXPECT_EQ(zeile->titelZelle()->placeholderText(), "Sonstiges");
    zeile->titelZelle()->setFocus();
    const int vorher = screen_->aufbauten();
    QTest::keyClicks(zeile->titelZelle(), "Bau");
    ruhe();
    EXPECT_EQ(prod().schedule[0].title, "Bau");
    // A lower bound only, since the updates of three keys may be merged into fewer rebuilds.
    EXPECT_GE(screen_->aufbauten(), vorher + 1);
    // The rebuild has to keep the same row object; a new one would take focus and cursor away from
    // whoever is typing.
    EXPECT_EQ(screen_->zeile(id), zeile);
    EXPECT_EQ(zeile->titelZelle()->text(), "Bau");
    // Changed elsewhere while the cell has the focus: the cell keeps what is typed.
    T::updateScheduleEntry(st(), id, {.title = "anders"});
    ruhe();
    EXPECT_EQ(zeile->titelZelle()->text(), "Bau");
    zeile->titelZelle()->clearFocus();
    // A change to another field is enough to refresh the row. Now that the title cell has lost the
    // focus it takes over "anders", and the typed "Bau" is not written back over it.
    T::updateScheduleEntry(st(), id, {.location = "Saal"});
    ruhe();
    EXPECT_EQ(zeile->titelZelle()->text(), "anders");
    EXPECT_EQ(zeile->ortZelle()->text(), "Saal");
}

TEST_F(Termine, HinzufuegenMitDatumZeitUndEnde) {
    oeffnen();
    screen_->setSchnellTyp(QStringLiteral("bauprobe"));
    // The answers are nested because the pickers come one after another: each handler closes its
    // dialog and then queues the answer for the next. The whole chain is set up before the click
    // that starts it.
    antworte<DatumDialog>([](DatumDialog* d) {
        EXPECT_EQ(d->kalender()->selectedDate(), QDate(2026, 3, 11));
        EXPECT_EQ(d->kalender()->minimumDate(), QDate(2024, 1, 1));
        EXPECT_EQ(d->kalender()->maximumDate(), QDate(2031, 1, 1));
        d->kalender()->setSelectedDate(QDate(2026, 4, 2));
        d->accept();
        antworte<ZeitDialog>([](ZeitDialog* z) {
            EXPECT_EQ(z->feld()->text(), "09:15");
            z->feld()->setZeit(QTime(22, 30));
            z->accept();
            antworte<ZeitDialog>([](ZeitDialog* ende) {
                // The proposed end lies three hours after the chosen start, so 22:30 wraps past
                // midnight to 01:30. It is stored like that, with the date of the start.
                EXPECT_EQ(ende->feld()->text(), "01:30");
                ende->accept();
            });
        });
    });
    QTest::mouseClick(screen_->hinzufuegen(), Qt::LeftButton);
    ruhe();
    ASSERT_EQ(prod().schedule.size(), 1);
    const ScheduleEntry& e = prod().schedule[0];
    EXPECT_EQ(e.type, "bauprobe");
    // Nobody typed a title; it comes from the label of the chosen type.
    EXPECT_EQ(e.title, "Bauprobe");
    EXPECT_EQ(e.date, "2026-04-02");
    EXPECT_EQ(e.time, "22:30");
    EXPECT_EQ(e.endTime, "01:30");

    // Without a type; both pickers cancelled: the entry stays without date and time.
    screen_->setSchnellTyp(std::nullopt);
    // Cancelling the date does not end the flow, the time is still asked for. Without a start time
    // there is no end to ask for, so no third answer is queued.
    antworte<DatumDialog>([](DatumDialog* d) {
        d->reject();
        antworte<ZeitDialog>([](ZeitDialog* z) { z->reject(); });
    });
    QTest::mouseClick(screen_->hinzufuegen(), Qt::LeftButton);
    ruhe();
    ASSERT_EQ(prod().schedule.size(), 2);
    EXPECT_EQ(prod().schedule[1].type, "sonstiges");
    EXPECT_EQ(prod().schedule[1].title, "");
    EXPECT_EQ(prod().schedule[1].date, "");
    EXPECT_EQ(prod().schedule[1].time, "");
}

TEST_F(Termine, PremiereUndDoppelbelegungen) {
    ScheduleEntry& p1 = neu("Premiere", "2026-03-13");
    p1.type = "premiere";
    ScheduleEntry& p2 = neu("Zweite", "2026-03-20");
    p2.type = "premiere";
    // Places are compared without regard to case and outer blanks, so the three spellings of the
    // hall count as one place. B and C have no end time and count as points in time within A's
    // 10:00 to 12:00.
    neu("A", "2026-03-12", "10:00", "12:00").location = "Saal";
    neu("B", "2026-03-12", "11:00").location = " saal ";
    neu("C", "2026-03-12", "11:30").location = "SAAL";
    oeffnen();
    EXPECT_TRUE(screen_->banner()->isVisible());
    // The countdown takes the nearest premiere to come: from the 11th to the 13th are two days,
    // and the one on the 20th does not count.
    EXPECT_TRUE(screen_->banner()->text().contains("Premiere in 2 Tagen"));
    EXPECT_TRUE(screen_->banner()->text().contains("Fr, 13. Mär 2026"));
    // A-B, A-C: two pairs (B at 11:00 and C at 11:30 are two points).
    EXPECT_TRUE(screen_->konfliktStreifen()->isVisible());
    EXPECT_TRUE(screen_->konfliktStreifen()->text().contains("2 Doppelbelegungen")) << screen_->konfliktStreifen()->text().toStdString();
    // Entries stand in the order they were added, and the two premieres come before A.
    const QString a = prod().schedule[2].id;
    SchedRow* zeile = screen_->zeile(a);
    ASSERT_NE(zeile, nullptr);
    EXPECT_TRUE(zeile->konfliktZeichen()->isVisible());
    // One line for each clash, with the title and start of the other entry. The place appears in
    // the spelling of the row itself, not as " saal " or "SAAL".
    EXPECT_EQ(zeile->konfliktZeichen()->toolTip(),
              "Saal ist zur selben Zeit belegt: B, 11:00\nSaal ist zur selben Zeit belegt: C, 11:30");
    // An entry marked as done no longer takes part in clashes, so with B done only the pair of A
    // and C remains.
    T::updateScheduleEntry(st(), prod().schedule[3].id, {.done = true});
    ruhe();
    EXPECT_TRUE(screen_->konfliktStreifen()->text().startsWith("⚠ Eine Doppelbelegung"));
}

// A key in a title shows the rows again whose clash lines name the entry; a change of
// time or place works the double bookings out again.
TEST_F(Termine, AenderungenErreichenDieKonfliktZeilenDerAnderen) {
    neu("A", "2026-03-12", "10:00", "12:00").location = "Saal";
    neu("B", "2026-03-12", "11:00").location = "Saal";
    neu("C", "2026-03-12", "11:30").location = "Saal";
    const QString a = prod().schedule[0].id, b = prod().schedule[1].id, c = prod().schedule[2].id;
    oeffnen();
    struct Schritt {
        const char* name;
        std::function<void()> tun;
        QString tipp;    // the clash lines of A
        QString streifen;  // the start of the strip's text, empty: hidden
    };
    // The steps build on one another and must keep their order. B moved to 13:00 lies after A's
    // end at 12:00, which leaves C as the only clash; once C has moved to the foyer as well,
    // nothing is left and both signs are hidden.
    const QList<Schritt> schritte = {
        {"a key in B's title",
         [&] {
             StandFeld* feld = screen_->zeile(b)->titelZelle();
             feld->setFocus();
             // Puts the cursor behind the text without selecting it, so the key makes "Bx" and
             // does not replace the "B".
             feld->end(false);
             QTest::keyClicks(feld, "x");
         },
         "Saal ist zur selben Zeit belegt: Bx, 11:00\nSaal ist zur selben Zeit belegt: C, 11:30", "⚠ 2 Doppelbelegungen"},
        {"B later", [&] { T::updateScheduleEntry(st(), b, {.time = "13:00"}); },
         "Saal ist zur selben Zeit belegt: C, 11:30", "⚠ Eine Doppelbelegung"},
        {"a key in C's title", [&] { T::updateScheduleEntry(st(), c, {.title = "Chor"}); },
         "Saal ist zur selben Zeit belegt: Chor, 11:30", "⚠ Eine Doppelbelegung"},
        {"C elsewhere", [&] { T::updateScheduleEntry(st(), c, {.location = "Foyer"}); }, "", ""},
    };
    for (const Schritt& x : schritte) {
        SCOPED_TRACE(x.name);
        x.tun();
        ruhe();
        // Looked up again after each step, so that the check does not depend on the row object
        // outliving a rebuild.
        SchedRow* zeile = screen_->zeile(a);
        ASSERT_NE(zeile, nullptr);
        EXPECT_EQ(zeile->konfliktZeichen()->isVisible(), !x.tipp.isEmpty());
        if (!x.tipp.isEmpty()) EXPECT_EQ(zeile->konfliktZeichen()->toolTip(), x.tipp);
        EXPECT_EQ(screen_->konfliktStreifen()->isVisible(), !x.streifen.isEmpty());
        if (!x.streifen.isEmpty()) EXPECT_TRUE(screen_->konfliktStreifen()->text().startsWith(x.streifen))
            << screen_->konfliktStreifen()->text().toStdString();
    }
}

TEST_F(Termine, KalenderChipZiehenUndTagTippen) {
    ScheduleEntry& e = neu("Probe", "2026-03-12", "10:00", "12:00");
    const QString id = e.id;
    oeffnen();
    screen_->setKalender(true);
    ruhe();
    CalendarView* k = screen_->kalender();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->titel()->text(), "März 2026");
    MonatsRaster* r = k->raster();
    EXPECT_EQ(r->chipsAm(QDate(2026, 3, 12)), QStringList({id}));

    // A drop with the chip's MIME data on the 20th: only the date changes.
    QMimeData mime;
    // The drag data carries nothing but the entry's id; the new date comes from the cell under the
    // drop point.
    mime.setData(kTerminMime, id.toUtf8());
    const QPoint ziel = r->zelle(QDate(2026, 3, 20)).center();
    // The events are sent straight to the grid, so no real drag with its own event loop is needed.
    // The enter event has to come first, because Qt delivers a drop to the widget that accepted
    // the drag.
    QDragEnterEvent rein(ziel, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(r, &rein);
    QDropEvent drop(ziel, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(r, &drop);
    ruhe();
    EXPECT_EQ(prod().schedule[0].date, "2026-03-20");
    EXPECT_EQ(prod().schedule[0].time, "10:00");
    EXPECT_EQ(prod().schedule[0].endTime, "12:00");
    EXPECT_EQ(screen_->kalender()->raster()->chipsAm(QDate(2026, 3, 20)), QStringList({id}));

    // A tap on an empty part of a day adds an entry there; four give "+1".
    const QRect tag = r->zelle(QDate(2026, 3, 20));
    // Three clicks and the entry dropped before make four on that day, one more than the cell
    // shows. Each click lands just above the lower edge of the cell, where no chip lies.
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(r, Qt::LeftButton, Qt::NoModifier, QPoint(tag.center().x(), tag.bottom() - 3));
        ruhe();
    }
    EXPECT_EQ(prod().schedule.size(), 4);
    EXPECT_EQ(prod().schedule[3].date, "2026-03-20");
    EXPECT_EQ(prod().schedule[3].type, "sonstiges");
    EXPECT_EQ(r->mehrAm(QDate(2026, 3, 20)), 1);

    // The navigation keeps the month across rebuilds.
    QTest::mouseClick(k->findChild<QWidget*>("kalender-vor"), Qt::LeftButton);
    // Forces a rebuild. All entries lie in March, so a calendar that chose its opening month
    // afresh would jump back from April.
    T::updateScheduleEntry(st(), id, {.title = "x"});
    ruhe();
    EXPECT_EQ(k->titel()->text(), "April 2026");
    k->heute();
    EXPECT_EQ(k->titel()->text(), "März 2026");
}

TEST_F(Termine, WerKommtDurchSzenen) {
    Scene s1, s2;
    s1.id = "s1";
    s2.id = "s2";
    s2.title = "Wald";
    prod().scenes = {s1, s2};
    Role a, b, c;
    a.id = "A";
    a.name = "Anna";
    b.id = "B";
    b.name = "Ben";
    b.actor = "Bert";
    c.id = "C";
    c.name = "Chor";
    c.gruppe = true;
    c.staerke = 12;
    prod().roles = {a, b, c};
    // Anna and Ben are on stage in the second scene; the choir is in none and can therefore only
    // be called by its own tick.
    prod().roles[0].buehne.insert("s2", true);
    prod().roles[1].buehne.insert("s2", true);
    ScheduleEntry& e = neu("Probe", "2026-03-12");
    const QString id = e.id;
    oeffnen();
    antworte<QDialog>([id](QDialog* d) {
        auto* szene = d->findChild<QCheckBox*>("wer-szene-s2");
        ASSERT_NE(szene, nullptr);
        // The number in front of the title is the scene's position in the production, and the line
        // below names the roles on stage in it.
        EXPECT_TRUE(szene->text().startsWith("2  Wald\nAnna, Ben"));
        szene->click();
        // Lets the dialog carry the tick of the scene over to the role boxes before they are read.
        QCoreApplication::processEvents();
        auto* ben = d->findChild<QCheckBox*>("wer-rolle-B");
        ASSERT_NE(ben, nullptr);
        EXPECT_TRUE(ben->isChecked());
        // Ben already comes through the scene, so his box is ticked but locked: he could only be
        // released by taking the scene out.
        EXPECT_FALSE(ben->isEnabled());
        EXPECT_EQ(ben->text(), "Ben\nBert · über Szene 2");
        auto* chor = d->findChild<QCheckBox*>("wer-rolle-C");
        EXPECT_EQ(chor->text(), "Chor 12");
        chor->click();
        QCoreApplication::processEvents();
        d->findChild<QPushButton*>("wer-fertig")->click();
    });
    _werKommtFragen(screen_, st(), id);
    ruhe();
    EXPECT_EQ(prod().schedule[0].szenen, QStringList({"s2"}));
    // Only the role ticked by hand is stored. Anna and Ben follow from the stored scene and are
    // worked out from it, so a later change of the cast on stage takes effect without touching the
    // entry.
    EXPECT_EQ(prod().schedule[0].rollen, QStringList({"C"}));
    SchedRow* zeile = screen_->zeile(id);
    ASSERT_NE(zeile, nullptr);
    EXPECT_EQ(zeile->gerufenZeile()->toolTip(), "Szenen 2 · Gerufen: Anna, Ben (Bert), Chor");

    // Who is on stage is kept between keystrokes, but a change of a role is seen.
    prod().roles[0].buehne.remove("s2");
    // The role was changed directly in the production, so its kind and id have to be announced
    // here before the listeners are called.
    st().aendern(Aenderung::Produktion, QStringLiteral("A"));
    st().notifyListeners();
    ruhe();
    zeile = screen_->zeile(id);
    ASSERT_NE(zeile, nullptr);
    EXPECT_EQ(zeile->gerufenZeile()->toolTip(), "Szenen 2 · Gerufen: Ben (Bert), Chor");
}

// The proposed names of the calendar and the PDF speak the screen's language.
TEST_F(Termine, VorschlagInDerSpracheDesSchirms) {
    oeffnen();
    prod().name = "Die Räuber";
    neu("Premiere", "2026-03-12");
    QStringList vorschlaege;
    DateiDialoge d;
    d.speichern = [&](const SpeicherAnfrage& a) -> std::optional<QString> {
        vorschlaege << a.vorschlag;
        // No path stands for a cancelled dialog: the proposed name is recorded and no file is
        // written.
        return std::nullopt;
    };
    setDateiDialoge(d);
    const struct {
        const char* sprache;
        const char* ics;
        const char* pdf;
    } faelle[] = {{"de", "Die_Räuber_Terminplan.ics", "Die_Räuber_Terminplan.pdf"},
                  {"en", "Die_Räuber_Schedule.ics", "Die_Räuber_Schedule.pdf"}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.sprache);
        setzeAnsichtsSprache(fenster_.get(), QString::fromLatin1(f.sprache));
        // The list starts empty for each language, so the wait for two names counts only those of
        // this round.
        vorschlaege.clear();
        screen_->_exportIcs();
        screen_->_exportPdf();
        // Waits because the request for the PDF name need not have been made when _exportPdf()
        // returns.
        ASSERT_TRUE(warteBis([&] { return vorschlaege.size() == 2; }));
        EXPECT_EQ(vorschlaege, (QStringList{f.ics, f.pdf}));
    }
    // The handler refers to local variables of this test, so it is taken out before they go out of
    // scope.
    dateiDialogeZuruecksetzen();
}

TEST_F(Termine, ImportUndExportUeberDieDialoge) {
    oeffnen();
    QTemporaryDir dir;
    const QString rein = dir.filePath("k.ics");
    {
        QFile f(rein);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:Hauptprobe\r\nDTSTART:20260312T180000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    }
    QString gespeichert;
    DateiDialoge d;
    d.oeffnen = [rein](const OeffnenAnfrage& a) -> std::optional<QString> {
        EXPECT_EQ(a.erlaubteEndungen, QStringList({"ics", "txt"}));
        return rein;
    };
    d.speichern = [&](const SpeicherAnfrage& a) -> std::optional<QString> {
        // Takes the proposed name as it is, but inside the temporary directory, so the file name
        // can be checked along with the content.
        gespeichert = dir.filePath(a.vorschlag);
        return gespeichert;
    };
    setDateiDialoge(d);
    screen_->_importIcs();
    // Read on a worker: the entry comes with the notice.
    ASSERT_TRUE(warteBis([&] { return hinweis().contains("1 Termin importiert"); })) << hinweis().toStdString();
    ASSERT_EQ(prod().schedule.size(), 1);
    // 18:00 UTC is 19:00 in Berlin, as 12 March still falls in winter time.
    EXPECT_EQ(prod().schedule[0].time, "19:00");
    // The calendar file names no type; it is recognised from the title.
    EXPECT_EQ(prod().schedule[0].type, "hauptprobe");

    prod().name = "Die Räuber";
    screen_->_exportIcs();
    EXPECT_TRUE(gespeichert.endsWith("Die_Räuber_Terminplan.ics"));
    QFile f(gespeichert);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The export writes local time without the closing Z, hence 19:00 and not the 18:00 of the
    // imported file.
    EXPECT_TRUE(f.readAll().contains("DTSTART:20260312T190000\r\n"));

    screen_->_exportPdf();
    ASSERT_TRUE(warteBis([&] { return gespeichert.endsWith("_Terminplan.pdf"); }));
    QFile pdf(gespeichert);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

// Once through the toolkit's own open dialog, as the program shows it.
TEST_F(Termine, ImportUeberDenEchtenDialog) {
    oeffnen();
    QTemporaryDir dir;
    const QString pfad = dir.filePath("zwei.ics");
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Two bare events without a calendar around them and without a date; both are still
        // imported.
        f.write("BEGIN:VEVENT\r\nSUMMARY:A\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nSUMMARY:B\r\nEND:VEVENT\r\n");
    }
    antworte<QFileDialog>([pfad](QFileDialog* d) {
        imDateiDialogWaehlen(d, pfad);
        // Called by name because accept() is protected in QFileDialog, and queued so that it runs
        // after this handler has returned and the selection has taken effect.
        QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
    });
    screen_->_importIcs();
    ASSERT_TRUE(warteBis([&] { return hinweis().contains("2 Termine importiert"); })) << hinweis().toStdString();
    EXPECT_EQ(prod().schedule.size(), 2);
}

// The same calendar twice holds its events once; a file above the size bound, one that
// is no regular file (a fifo would block the reader) and an impossible date are told.
// The notice names each unreadable value once; past ten it counts the rest.
TEST(TerminHelfer, ImportHinweisNenntJedenWert) {
    T::IcsImport r;
    r.neu = 1;
    for (int i = 1; i <= 12; ++i) r.verworfen << QStringLiteral("DTSTART:-%1").arg(i);
    // Repeats the first value. Twelve different ones remain, so ten are named and two counted, not
    // three.
    r.verworfen << QStringLiteral("DTSTART:-1");
    QStringList genannt;
    for (int i = 1; i <= 10; ++i) genannt << QStringLiteral("„DTSTART:-%1“").arg(i);
    EXPECT_EQ(kalenderImportText(r),
              "1 Termin importiert. Nicht lesbar, übergangen: " + genannt.join(QStringLiteral(", ")) + " und 2 weitere");
    r.verworfen = {QStringLiteral("DTEND:x"), QStringLiteral("DTEND:x")};
    EXPECT_EQ(kalenderImportText(r), "1 Termin importiert. Nicht lesbar, übergangen: „DTEND:x“");
}

TEST_F(Termine, ImportZweimalGrenzenUndUnmoeglicheDaten) {
    oeffnen();
    QTemporaryDir dir;
    const auto datei = [&](const QString& name, const QByteArray& inhalt) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        return dir.filePath(name);
    };
    // Only A, with a time, and C, with a day alone, can be read. B has month 13 and hour 25, D a
    // leading minus and E dashes between the parts; each of those values is to be named in the
    // notice.
    const QString zwei = datei("zwei.ics",
                               "BEGIN:VEVENT\r\nUID:a@x\r\nSUMMARY:A\r\nDTSTART:20260312T180000\r\nEND:VEVENT\r\n"
                               "BEGIN:VEVENT\r\nUID:b@x\r\nSUMMARY:B\r\nDTSTART:20261399T256199\r\nEND:VEVENT\r\n"
                               "BEGIN:VEVENT\r\nUID:c@x\r\nSUMMARY:C\r\nDTSTART:20260313\r\nEND:VEVENT\r\n"
                               "BEGIN:VEVENT\r\nUID:d@x\r\nSUMMARY:D\r\nDTSTART:-20260105\r\nEND:VEVENT\r\n"
                               "BEGIN:VEVENT\r\nUID:e@x\r\nSUMMARY:E\r\nDTSTART:2026-01-05\r\nEND:VEVENT\r\n");
    const QString gross = datei("gross.ics", "BEGIN:VCALENDAR\r\n");
    ASSERT_TRUE(QFile::resize(gross, kKalenderHoechstBytes + 1));  // sparse: nothing is written
    const QString fifo = dir.filePath("fifo.ics");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString gewaehlt;
    DateiDialoge d;
    d.oeffnen = [&](const OeffnenAnfrage&) -> std::optional<QString> { return gewaehlt; };
    setDateiDialoge(d);
    struct Fall {
        QString pfad;
        const char* hinweis;
        qsizetype termine;
    };
    // The cases share one state and depend on their order. The first import brings two entries,
    // the second finds the same UIDs and updates them, and the two refused files leave the count
    // at two.
    for (const Fall& f : std::vector<Fall>{
             {zwei,
              "2 Termine importiert. Nicht lesbar, übergangen: „DTSTART:20261399T256199“, „DTSTART:-20260105“, "
              "„DTSTART:2026-01-05“",
              2},
             {zwei, "2 Termine importiert (davon 2 aktualisiert: gleiche UID)", 2},
             {gross, "Import fehlgeschlagen: „gross.ics“: Die Datei ist größer als 64 MB und wird nicht gelesen.", 2},
             {fifo, "Import fehlgeschlagen: „fifo.ics“: keine gewöhnliche Datei, nicht gelesen.", 2},
         }) {
        SCOPED_TRACE(f.hinweis);
        // Removes the notice of the case before, so that the checks below cannot be met by an old
        // text.
        if (HinweisHost* host = HinweisHost::von(screen_)) host->verbergen();
        ruhe();
        gewaehlt = f.pfad;
        screen_->_importIcs();
        // This notice must already be there when _importIcs() returns, before the result has come
        // in.
        EXPECT_TRUE(hinweis().contains(QFileInfo(f.pfad).fileName() + "“ wird gelesen …")) << hinweis().toStdString();
        EXPECT_TRUE(warteBis([&] { return hinweis().contains(QString::fromUtf8(f.hinweis)); })) << hinweis().toStdString();
        EXPECT_EQ(prod().schedule.size(), f.termine);
    }
    // value() gives an empty entry if the list is too short, so a failed import shows up as a
    // failed comparison and not as an access past the end.
    EXPECT_EQ(prod().schedule.value(0).uid, "a@x");
    EXPECT_EQ(prod().schedule.value(1).date, "2026-03-13");
}

// A row with a long place and note beside a narrow list: the fields give way before the
// type chip, which shows its whole type as in the rows without them (a chip squeezed with
// the fields read "Baupro…" beside a whole "Technische Einrichtung").
TEST_F(Termine, TypChipZeigtSeinenGanzenTyp) {
    struct Fall {
        const char* typ;
        bool lang;  // a long place and note
    };
    const Fall faelle[] = {{"bauprobe", true}, {"technische_einrichtung", false}, {"bauprobe", false}};
    for (const Fall& f : faelle) {
        ScheduleEntry& e = neu(QStringLiteral("Probe"), "2026-03-12", "10:00");
        e.type = QString::fromUtf8(f.typ);
        if (f.lang) {
            e.location = QStringLiteral("Probebühne 2 im Werkstattgebäude, Eingang Hof");
            e.note = QStringLiteral("Bitte alle Umbauten des zweiten Akts vorbereiten");
        }
    }
    oeffnen();
    // Narrowed only after the rows are built, so the layout has to share out too little width
    // among fields and chip.
    fenster_->resize(670, 800);
    ruhe();
    const QList<termine_ui::TypeChip*> chips = fenster_->findChildren<termine_ui::TypeChip*>();
    ASSERT_EQ(chips.size(), 3);
    for (termine_ui::TypeChip* c : chips) {
        SCOPED_TRACE(c->label().toStdString());
        // The size hint is the width the whole label needs; anything below it would cut the text.
        EXPECT_GE(c->width(), c->sizeHint().width());
    }
}

}  // namespace
}  // namespace kulisso::test
