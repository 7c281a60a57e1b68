// Every time field of the schedule, typed into by key presses as a user does, on a
// system whose locale writes times with AM and PM: the fields read and show the 24-hour
// form only; a text they cannot read is refused in the field (OK and Enter do nothing)
// and never stored as some other time.

#include "gemeinsam/warten.h"
#include "providers/hilfen.h"

#include "providers/termine/app_state_schedule_ops.h"
#include "screens/termine/schedule_screen.h"
#include "screens/termine/termin_kalender.h"
#include "screens/termine/termin_zeile.h"
#include "utils/termine/termine.h"
#include "views/dialoge/hinweise.h"
#include "views/knoepfe/knoepfe.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>

using namespace kulisso;
using namespace kulisso::termine_ui;
namespace T = kulisso::AppStateScheduleOps;

namespace kulisso::test {
namespace {

// Before the application object exists: the system's locale is American English, whose
// short time format is "h:mm AP"; local time is German time.
const bool kZwoelfStunden = [] {
    qputenv("LC_ALL", "en_US.UTF-8");
    qputenv("LANG", "en_US.UTF-8");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    return true;
}();

// The round of typing: an answer waiting for a dialog that a refusal never opened
// goes when the next round begins, and never answers a dialog of that round.
int gRunde = 0;

// The dialogs an answer is busy with: the next answer waits for another dialog. (Keys
// typed into a dialog give the event loop a turn, in which the answer meant for the
// dialog after it would otherwise take the one still open.)
QList<QPointer<QDialog>> gInArbeit;

// Runs `antwort` on the next modal dialog named `name` once it is shown.
void beantworte(const QString& name, std::function<void(QDialog*)> antwort, int runde = -1,
                QDeadlineTimer frist = QDeadlineTimer(30000 * kFristFaktor)) {
    if (runde < 0) runde = gRunde;
    QTimer::singleShot(10, [name, antwort, runde, frist] {
        if (runde != gRunde) return;
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d->objectName() != name || !d->isVisible() || gInArbeit.contains(d)) {
            if (!frist.hasExpired()) beantworte(name, antwort, runde, frist);
            else ADD_FAILURE() << "no dialog " << name.toStdString();
            return;
        }
        gInArbeit.append(d);
        antwort(d);
        gInArbeit.removeAll(d);
        gInArbeit.removeAll(nullptr);
    });
}

// What is typed into a time field, and what it stores (nullptr: the field refuses it).
struct Eingabe {
    bool pos1;  // Home first, as someone does who means to type over the time shown
    const char* tasten;
    const char* zeit;
};
const Eingabe kEingaben[] = {
    {false, "09:00", "09:00"},
    {false, "9:00", "09:00"},
    {false, "21:30", "21:30"},
    {false, " 0:05 ", "00:05"},
    {false, "09:00 AM", nullptr},
    {false, "10:00 AM", nullptr},
    {false, "9:00 PM", nullptr},
    {true, "09:00", nullptr},  // typed in front of the time shown
    {false, "24:00", nullptr},
    {false, "9.30", nullptr},
    {false, "0930", nullptr},
    {false, "12:60", nullptr},
};

// Types the keys into the field that has the keyboard focus in the time dialog, then
// presses Enter. A refused text leaves the dialog open (the test records whether it
// did) and Escape then cancels it.
void tippen(QDialog* d, const Eingabe& e, bool* nochOffen) {
    QWidget* feld = d->focusWidget();
    ASSERT_TRUE(feld) << "no field has the focus";
    if (e.pos1) QTest::keyClick(feld, Qt::Key_Home);
    QTest::keyClicks(feld, QString::fromLatin1(e.tasten));
    QTest::keyClick(feld, Qt::Key_Return);
    QCoreApplication::processEvents();
    *nochOffen = d->isVisible();
    if (*nochOffen) QTest::keyClick(feld, Qt::Key_Escape);
}

class Zeitfelder : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(QLocale::system().timeFormat(QLocale::ShortFormat).contains(u'A'))
            << QLocale::system().timeFormat(QLocale::ShortFormat).toStdString();
        s_ = starte();
        setzeTermineUhr([] { return QDateTime(QDate(2026, 3, 11), QTime(17, 56)); });
        prod().schedule.clear();
        fenster_ = std::make_unique<QWidget>();
        fenster_->resize(1280, 800);
        auto* l = new QVBoxLayout(fenster_.get());
        screen_ = new ScheduleScreen(st(), fenster_.get());
        l->addWidget(screen_);
        new HinweisHost(fenster_.get());
        fenster_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster_.get()));
        ruhe();
    }
    void TearDown() override {
        fenster_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setzeTermineUhr({});
        QLocale::setDefault(QLocale::c());
        s_.reset();
        StateTest::TearDown();
    }
    AppState& st() { return *s_; }
    Production& prod() { return *s_->currentProduction(); }
    void ruhe() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    const ScheduleEntry* eintrag(const QString& id) {
        for (const ScheduleEntry& e : prod().schedule)
            if (e.id == id) return &e;
        return nullptr;
    }
    QString neuerEintrag() {
        ScheduleEntry e;
        e.title = QStringLiteral("Probe");
        e.date = QStringLiteral("2026-03-12");
        e.time = QStringLiteral("19:00");
        e.endTime = QStringLiteral("22:00");
        T::addScheduleEntry(st(), e);
        ruhe();
        return e.id;
    }

    std::unique_ptr<AppState> s_;
    std::unique_ptr<QWidget> fenster_;
    ScheduleScreen* screen_ = nullptr;
};

// The start and the end of a new entry, typed into the pickers of "add entry".
TEST_F(Zeitfelder, NeuerTerminBeginnUndEnde) {
    for (const bool ende : {false, true}) {
        for (const Eingabe& e : kEingaben) {
            SCOPED_TRACE(std::string(ende ? "end " : "start ") + (e.pos1 ? "Home " : "") + e.tasten);
            prod().schedule.clear();
            ++gRunde;
            bool offen = false;
            beantworte("termin-datum-dialog", [&](QDialog* datum) {
                beantworte("termin-zeit-dialog", [&](QDialog* start) {
                    if (!ende) {
                        beantworte("termin-zeit-dialog", [](QDialog* schluss) { QTest::keyClick(schluss->focusWidget(), Qt::Key_Escape); });
                        tippen(start, e, &offen);
                        return;
                    }
                    beantworte("termin-zeit-dialog", [&](QDialog* schluss) { tippen(schluss, e, &offen); });
                    QTest::keyClicks(start->focusWidget(), QStringLiteral("19:00"));
                    QTest::keyClick(start->focusWidget(), Qt::Key_Return);
                });
                datum->accept();
            });
            QTest::mouseClick(screen_->hinzufuegen(), Qt::LeftButton);
            ruhe();
            ASSERT_EQ(prod().schedule.size(), 1);
            const ScheduleEntry& x = prod().schedule[0];
            const QString gespeichert = ende ? x.endTime : x.time;
            EXPECT_EQ(gespeichert, e.zeit ? QString::fromLatin1(e.zeit) : QString());
            EXPECT_EQ(offen, e.zeit == nullptr) << "a refused text must keep the picker open";
            if (ende) EXPECT_EQ(x.time, "19:00");
        }
    }
}

// The time of a row of the list: its start, then the end question after it.
TEST_F(Zeitfelder, ZeileBeginnUndEnde) {
    for (const bool ende : {false, true}) {
        for (const Eingabe& e : kEingaben) {
            SCOPED_TRACE(std::string(ende ? "end " : "start ") + (e.pos1 ? "Home " : "") + e.tasten);
            prod().schedule.clear();
            ++gRunde;
            const QString id = neuerEintrag();
            SchedRow* zeile = screen_->zeile(id);
            ASSERT_TRUE(zeile);
            bool offen = false;
            beantworte("termin-zeit-dialog", [&](QDialog* start) {
                if (!ende) {
                    beantworte("termin-zeit-dialog", [](QDialog* schluss) { QTest::keyClick(schluss->focusWidget(), Qt::Key_Return); });
                    tippen(start, e, &offen);
                    return;
                }
                beantworte("termin-zeit-dialog", [&](QDialog* schluss) { tippen(schluss, e, &offen); });
                QTest::keyClick(start->focusWidget(), Qt::Key_Return);
            });
            QTest::mouseClick(zeile->zeitBlock(), Qt::LeftButton, {}, zeile->zeitBlock()->rect().center());
            ruhe();
            const ScheduleEntry* x = eintrag(id);
            ASSERT_TRUE(x);
            if (!ende) {
                // Refused: the picker is cancelled and the start stays 19:00.
                EXPECT_EQ(x->time, e.zeit ? QString::fromLatin1(e.zeit) : QStringLiteral("19:00"));
            } else {
                EXPECT_EQ(x->time, "19:00");
                // A cancelled end question clears the end.
                EXPECT_EQ(x->endTime, e.zeit ? QString::fromLatin1(e.zeit) : QString());
            }
            EXPECT_EQ(offen, e.zeit == nullptr) << "a refused text must keep the picker open";
        }
    }
}

// Start and end in the edit dialog of the month calendar.
TEST_F(Zeitfelder, BearbeitenBeginnUndEnde) {
    for (const char* knopf : {"bearbeiten-beginn", "bearbeiten-ende"}) {
        for (const Eingabe& e : kEingaben) {
            SCOPED_TRACE(std::string(knopf) + ' ' + (e.pos1 ? "Home " : "") + e.tasten);
            prod().schedule.clear();
            ++gRunde;
            const QString id = neuerEintrag();
            bool offen = false;
            beantworte("termin-bearbeiten", [&](QDialog* d) {
                beantworte("termin-zeit-dialog", [&](QDialog* z) { tippen(z, e, &offen); });
                auto* k = d->findChild<QPushButton*>(QString::fromLatin1(knopf));
                ASSERT_TRUE(k);
                k->click();
                d->findChild<QPushButton*>("bearbeiten-fertig")->click();
            });
            _editEntry(screen_, st(), id, {});
            ruhe();
            const ScheduleEntry* x = eintrag(id);
            ASSERT_TRUE(x);
            const bool istEnde = QByteArray(knopf) == "bearbeiten-ende";
            const QString vorher = istEnde ? QStringLiteral("22:00") : QStringLiteral("19:00");
            EXPECT_EQ(istEnde ? x->endTime : x->time, e.zeit ? QString::fromLatin1(e.zeit) : vorher);
            EXPECT_EQ(istEnde ? x->time : x->endTime, istEnde ? QStringLiteral("19:00") : QStringLiteral("22:00"));
            EXPECT_EQ(offen, e.zeit == nullptr) << "a refused text must keep the picker open";
        }
    }
}

}  // namespace
}  // namespace kulisso::test
