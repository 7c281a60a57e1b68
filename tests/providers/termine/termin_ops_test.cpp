// The schedule operations of the state: entries, the standard plan, appointment types
// of the house and their copies in a production, and the iCalendar exchange.

#include "providers/haus/hilfen.h"

#include "providers/termine/app_state_schedule_ops.h"
#include "utils/termine/kalender.h"

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTimeZone>

namespace kulisso::test {
namespace {

using Termine = ZustandTest;
namespace T = AppStateScheduleOps;

TEST_F(Termine, EintraegeAendernUndLoeschen) {
    AppState& st = starte();
    prod().schedule.clear();
    ScheduleEntry e;
    T::addScheduleEntry(st, e);
    EXPECT_TRUE(gespeichert());
    EXPECT_TRUE(st.letzteAenderung().betrifft(Aenderung::Produktion, e.id));
    EXPECT_FALSE(st.letzteAenderung().alles());

    const qsizetype vorher = meldungen();
    T::updateScheduleEntry(st, e.id, {.title = "Bauprobe", .date = "2025-03-01", .szenen = QStringList{"s1"}});
    EXPECT_EQ(meldungen(), vorher + 1);
    EXPECT_EQ(prod().schedule[0].title, "Bauprobe");
    EXPECT_EQ(prod().schedule[0].szenen, QStringList({"s1"}));
    EXPECT_EQ(prod().schedule[0].type, "sonstiges");

    // An id nobody has: neither a save nor a notice.
    gespeichert();
    T::updateScheduleEntry(st, "weg", {.title = "x"});
    EXPECT_EQ(meldungen(), vorher + 1);
    EXPECT_FALSE(gespeichert());

    T::deleteScheduleEntry(st, "weg");
    EXPECT_EQ(meldungen(), vorher + 2);
    T::deleteScheduleEntry(st, e.id);
    EXPECT_TRUE(prod().schedule.isEmpty());
}

TEST_F(Termine, StandardPlanUndSortierung) {
    AppState& st = starte();
    prod().schedule.clear();
    T::insertStandardSchedule(st);
    T::insertStandardSchedule(st);
    ASSERT_EQ(prod().schedule.size(), 16);
    QStringList titel;
    for (int i = 0; i < 8; ++i) titel << prod().schedule[i].title;
    EXPECT_EQ(titel, QStringList({"Modellberatung", "Bauprobe", "Werkstattabgabe", "Technische Einrichtung",
                                  "Beleuchtungsprobe", "Hauptprobe", "Generalprobe", "Premiere"}));
    EXPECT_TRUE(prod().schedule[0].date.isEmpty());

    prod().schedule.clear();
    for (auto [d, z] : {std::pair{"2025-03-01", "10:00"}, {"2025-03-01", ""}, {"2025-02-28", "18:00"}, {"", ""}}) {
        ScheduleEntry e;
        e.date = d;
        e.time = z;
        T::addScheduleEntry(st, e);
    }
    QStringList reihe;
    for (const ScheduleEntry& e : T::scheduleSorted(st)) reihe << e.date + "/" + e.time;
    EXPECT_EQ(reihe, QStringList({"2025-02-28/18:00", "2025-03-01/", "2025-03-01/10:00", "/"}));
}

TEST_F(Termine, TypenImHausUndInDerProduktion) {
    AppState& st = starte();
    prod().schedule.clear();
    prod().scheduleTypes.clear();
    st.houseProfile.terminTypen.clear();

    const QString leer = T::addScheduleType(st, "   ", 0xFF42A5F5);
    EXPECT_EQ(T::schedTypeLabel(st, leer), "Neuer Typ");
    const QString maske = T::addScheduleType(st, " Maske ", 0xFFEC407A);
    EXPECT_EQ(T::schedTypeLabel(st, maske), "Maske");
    EXPECT_TRUE(prod().scheduleTypes.isEmpty());

    ScheduleEntry a, b;
    a.type = maske;
    b.type = maske;
    T::addScheduleEntry(st, a);
    T::addScheduleEntry(st, b);
    ASSERT_EQ(prod().scheduleTypes.size(), 1);  // one copy only
    EXPECT_EQ(prod().scheduleTypes[0].label, "Maske");

    // A type only the production holds stands after the house's, before "sonstiges".
    prod().scheduleTypes.append(ScheduleTypeDef(0xFF000000, "Nur hier", "eigen"));
    const QStringList order = T::schedTypeOrder(st);
    EXPECT_EQ(order.size(), 12 + 2 + 1 + 1);
    EXPECT_EQ(order.mid(12), QStringList({leer, maske, "eigen", "sonstiges"}));
    EXPECT_TRUE(T::isCustomScheduleType(st, "eigen"));
    EXPECT_FALSE(T::isCustomScheduleType(st, "premiere"));
    EXPECT_EQ(T::schedTypeLabel(st, "unbekannt"), "unbekannt");
    EXPECT_EQ(T::schedTypeColor(st, "unbekannt"), 0xFF78909C);
    EXPECT_EQ(T::schedTypeColor(st, "premiere"), 0xFFC62828);

    // The production's copy wins over the house's type of the same id.
    prod().scheduleTypes[0].label = "Maske (Kopie)";
    EXPECT_EQ(T::schedTypeLabel(st, maske), "Maske (Kopie)");

    // A change names its kinds; an unknown id changes and tells nothing.
    const qsizetype vorher = meldungen();
    T::updateScheduleType(st, "keiner", "x", std::nullopt);
    EXPECT_EQ(meldungen(), vorher);
    T::updateScheduleType(st, maske, "Schminke", std::nullopt);
    EXPECT_EQ(meldungen(), vorher + 1);
    EXPECT_TRUE(st.letzteAenderung().betrifft(Aenderung::Einstellungen));
    EXPECT_TRUE(st.letzteAenderung().betrifft(Aenderung::Produktion));
    EXPECT_FALSE(st.letzteAenderung().alles());
    EXPECT_EQ(st.houseProfile.terminTypen[1].label, "Schminke");
    EXPECT_EQ(prod().scheduleTypes[0].label, "Schminke");

    T::deleteScheduleType(st, maske);
    EXPECT_FALSE(st.letzteAenderung().alles());
    EXPECT_EQ(prod().schedule[0].type, "sonstiges");
    EXPECT_EQ(T::schedTypeLabel(st, prod().schedule[1].type), "Sonstiges");
    EXPECT_FALSE(T::schedTypeOrder(st).contains(maske));
}

TEST_F(Termine, KalenderAustauschUndGerufene) {
    AppState& st = starte();
    Production& p = prod();
    p.schedule.clear();
    Role r;
    r.id = "r1";
    r.name = "Hamlet";
    r.actor = "Anna";
    p.roles = {r};
    ScheduleEntry e;
    e.date = "2025-03-01";
    e.time = "19:00";
    e.rollen = {"r1"};
    e.type = "hauptprobe";
    p.schedule = {e};
    EXPECT_EQ(T::terminWerKommt(st, e), "Gerufen: Hamlet (Anna)");
    EXPECT_EQ(T::terminGerufen(st, e).size(), 1);
    EXPECT_TRUE(T::terminKonflikteAktuell(st).isEmpty());

    const QString ics = T::exportScheduleIcs(st, QDateTime(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc()));
    EXPECT_TRUE(ics.contains("SUMMARY:Hauptprobe\r\n"));
    EXPECT_TRUE(ics.contains("DESCRIPTION:Gerufen: Hamlet (Anna)\r\n"));

    gespeichert();
    EXPECT_EQ(T::importIcs(st, "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n").gesamt(), 0);
    EXPECT_FALSE(gespeichert());
    // Its own export read back is the same entry again, not a copy: the called-roles
    // text the export adds does not go into the note, the untitled entry stays untitled.
    const T::IcsImport ergebnis = T::importIcs(st, ics);
    EXPECT_EQ(ergebnis.neu, 0);
    EXPECT_EQ(ergebnis.aktualisiert, 1);
    EXPECT_TRUE(gespeichert());
    ASSERT_EQ(p.schedule.size(), 1);
    EXPECT_EQ(p.schedule[0].type, "hauptprobe");
    EXPECT_EQ(p.schedule[0].title, "");
    EXPECT_EQ(p.schedule[0].note, "");
    EXPECT_EQ(p.schedule[0].rollen, QStringList{"r1"});
    EXPECT_TRUE(T::terminKonflikteAktuell(st).isEmpty());
    EXPECT_EQ(T::_guessScheduleType("Generalprobe"), "generalprobe");

    st.appLocale = "en";
    setzeSprache("en");
    EXPECT_EQ(T::terminWerKommt(st, e), "Called: Hamlet (Anna)");
}

// A calendar imported twice holds its events once; an event changed in the other
// calendar updates its entry, keeping what only this program knows (scenes, roles).
// Export and import again keep every UID, and the UID survives the stored file.
TEST_F(Termine, KalenderZweimalUndUidsImKreis) {
    AppState& st = starte();
    Production& p = prod();
    p.schedule.clear();
    const QString ics = QStringLiteral(
        "BEGIN:VCALENDAR\r\n"
        "BEGIN:VEVENT\r\nUID:1@haus\r\nSUMMARY:Bauprobe\r\nDTSTART:20260310T100000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:2@haus\r\nSUMMARY:Hauptprobe\r\nDTSTART:20260311T190000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nSUMMARY:Ohne UID\r\nDTSTART:20260312T190000\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n");
    const T::IcsImport erst = T::importIcs(st, ics);
    EXPECT_EQ(erst.neu, 3);
    ASSERT_EQ(p.schedule.size(), 3);
    p.schedule[1].rollen = {"r1"};
    p.schedule[1].done = true;

    QString geaendert = ics;
    geaendert.replace("DTSTART:20260311T190000", "DTSTART:20260311T180000");
    const T::IcsImport zweit = T::importIcs(st, geaendert);
    EXPECT_EQ(zweit.neu, 1);  // only the event without UID cannot be told apart
    EXPECT_EQ(zweit.aktualisiert, 2);
    ASSERT_EQ(p.schedule.size(), 4);
    EXPECT_EQ(p.schedule[1].time, "18:00");
    EXPECT_EQ(p.schedule[1].rollen, QStringList{"r1"});
    EXPECT_TRUE(p.schedule[1].done);
    p.schedule.removeLast();

    // Export, then import into an empty schedule, then again into the same one.
    ScheduleEntry hier;
    hier.title = "Eigener Termin";
    hier.date = "2026-03-20";
    p.schedule.append(hier);
    const QString export1 = T::exportScheduleIcs(st, QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc()));
    const auto uids = [](const QString& text) {
        QStringList r;
        for (const QString& z : text.split("\r\n"))
            if (z.startsWith("UID:")) r << z;
        return r;
    };
    EXPECT_EQ(uids(export1), (QStringList{"UID:1@haus", "UID:2@haus", "UID:" + p.schedule[2].id + "@kulisso", "UID:" + hier.id + "@kulisso"}));
    EXPECT_EQ(T::importIcs(st, export1).aktualisiert, 4);
    EXPECT_EQ(p.schedule.size(), 4);
    p.schedule.clear();
    EXPECT_EQ(T::importIcs(st, export1).neu, 4);
    EXPECT_EQ(T::importIcs(st, export1).aktualisiert, 4);
    ASSERT_EQ(p.schedule.size(), 4);
    EXPECT_EQ(uids(T::exportScheduleIcs(st, QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc()))), uids(export1));

    EXPECT_EQ(ScheduleEntry::fromJson(p.schedule[0].toJson()).uid, "1@haus");
    EXPECT_FALSE(hier.toJson().contains("uid"));  // stored files stay as they were
    EXPECT_EQ(ScheduleEntry::fromJson(hier.toJson()).uid, "");
}

// A series and its moved occurrence go out under UIDs of their own (without the series'
// rule another calendar would replace its series by one event, or hold the occurrence
// twice); every exported event is valid alone, as python3-icalendar reads it. Events
// whose keys once ran together ("k/R" and "k" with RECURRENCE-ID "R") and two events
// of one UID stay apart. Reading our export or the other calendar again updates every
// entry and adds none.
TEST_F(Termine, KalenderSerienUndGleicheSchluessel) {
    AppState& st = starte();
    Production& p = prod();
    p.schedule.clear();
    const QString fremd = QStringLiteral(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Haus//DE\r\n"
        "BEGIN:VEVENT\r\nUID:einzeln@haus\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Bauprobe\r\nDTSTART:20260303T100000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:serie@haus\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Leseprobe\r\nDTSTART:20260303T180000\r\n"
        "RRULE:FREQ=WEEKLY;COUNT=4\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:serie@haus\r\nDTSTAMP:20260101T000000Z\r\nRECURRENCE-ID:20260310T180000\r\nSUMMARY:Leseprobe verlegt\r\n"
        "DTSTART:20260311T180000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:k/20260317T180000\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Schrägstrich\r\nDTSTART:20260320T100000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:k\r\nDTSTAMP:20260101T000000Z\r\nRECURRENCE-ID:20260317T180000\r\nSUMMARY:Verlegt k\r\n"
        "DTSTART:20260318T180000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:doppelt@haus\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Erste\r\nDTSTART:20260324T100000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:doppelt@haus\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Zweite\r\nDTSTART:20260325T100000\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n");
    const T::IcsImport erst = T::importIcs(st, fremd);
    EXPECT_EQ(erst.neu, 7);
    EXPECT_EQ(erst.aktualisiert, 0);
    ASSERT_EQ(p.schedule.size(), 7);
    QStringList titel;
    for (const ScheduleEntry& e : p.schedule) titel << e.title;
    EXPECT_EQ(titel, (QStringList{"Bauprobe", "Leseprobe", "Leseprobe verlegt", "Schrägstrich", "Verlegt k", "Erste", "Zweite"}));

    const QDateTime stempel(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QString unser = T::exportScheduleIcs(st, stempel);
    QTemporaryDir dir;
    QFile f(dir.filePath("export.ics"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(unser.toUtf8());
    f.close();
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys, icalendar
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
for ev in cal.walk('VEVENT'):
    print(str(ev['UID']), 'RRULE' in ev, 'RECURRENCE-ID' in ev, ev['DTSTART'].dt.isoformat(), str(ev['SUMMARY']))
)"), f.fileName()});
    ASSERT_TRUE(py.waitForFinished(60'000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QStringList ereignisse = QString::fromUtf8(py.readAllStandardOutput()).trimmed().split(u'\n');
    ASSERT_EQ(ereignisse.size(), 7);
    QSet<QString> uids;
    for (const QString& z : ereignisse) {
        const QStringList teile = z.split(u' ');
        uids.insert(teile[0]);
        EXPECT_EQ(teile.value(1), "False") << z.toStdString();  // no rule
        EXPECT_EQ(teile.value(2), "False") << z.toStdString();  // no occurrence of a series not written
        EXPECT_NE(teile[0], "serie@haus") << z.toStdString();
    }
    EXPECT_EQ(uids.size(), 7) << "every UID once in the file";
    EXPECT_TRUE(ereignisse[0].startsWith("einzeln@haus False False 2026-03-03T10:00:00 Bauprobe"));
    EXPECT_EQ(ereignisse[1], "" + p.schedule[1].id + "@kulisso False False 2026-03-03T18:00:00 Leseprobe");
    EXPECT_EQ(ereignisse[2], "" + p.schedule[2].id + "@kulisso False False 2026-03-11T18:00:00 Leseprobe verlegt");

    // Our export and the other calendar, each read twice: updates only.
    for (const QString& text : {unser, fremd, unser, fremd}) {
        const T::IcsImport wieder = T::importIcs(st, text);
        EXPECT_EQ(wieder.neu, 0);
        EXPECT_EQ(wieder.aktualisiert, 7);
        EXPECT_EQ(p.schedule.size(), 7);
    }
    titel.clear();
    for (const ScheduleEntry& e : p.schedule) titel << e.title;
    EXPECT_EQ(titel, (QStringList{"Bauprobe", "Leseprobe", "Leseprobe verlegt", "Schrägstrich", "Verlegt k", "Erste", "Zweite"}));
    EXPECT_EQ(T::exportScheduleIcs(st, stempel), unser);
    // What an entry keeps of its event survives the stored file.
    const ScheduleEntry gelesen = ScheduleEntry::fromJson(p.schedule[2].toJson());
    EXPECT_EQ(gelesen.uid, "serie@haus");
    EXPECT_EQ(gelesen.recurrenceId, "20260310T180000");
    EXPECT_TRUE(ScheduleEntry::fromJson(p.schedule[1].toJson()).wiederholt);
}

// Entries that share an id (a damaged show file) go out under UIDs that differ, and
// come back each to its own entry.
TEST_F(Termine, KalenderEintraegeGleicherId) {
    AppState& st = starte();
    Production& p = prod();
    p.schedule.clear();
    for (const char* titel : {"Eins", "Zwei", "Drei"}) {
        ScheduleEntry e;
        e.id = QStringLiteral("gleich");
        e.title = QString::fromLatin1(titel);
        e.date = QStringLiteral("2026-03-10");
        p.schedule.append(e);
    }
    EXPECT_EQ(kalenderUids(p.schedule), (QStringList{"gleich@kulisso", "2-gleich@kulisso", "3-gleich@kulisso"}));
    const QString unser = T::exportScheduleIcs(st, QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc()));
    p.schedule[0].title = QStringLiteral("x");
    p.schedule[2].title = QStringLiteral("y");
    const T::IcsImport r = T::importIcs(st, unser);
    EXPECT_EQ(r.neu, 0);
    EXPECT_EQ(r.aktualisiert, 3);
    QStringList titel;
    for (const ScheduleEntry& e : p.schedule) titel << e.title;
    EXPECT_EQ(titel, (QStringList{"Eins", "Zwei", "Drei"}));
}

TEST_F(Termine, TypenDerProduktionenInsHaus) {
    AppState& st = starte();
    st.houseProfile.terminTypen.clear();
    Production a, b, c;
    a.scheduleTypes = {ScheduleTypeDef(1, "Workshop", "w1")};
    b.scheduleTypes = {ScheduleTypeDef(2, "Workshop", "w2")};
    c.scheduleTypes = {ScheduleTypeDef(3, "  workshop ", "w3")};
    st.productions = {a, b, c};
    EXPECT_EQ(T::termintypenInsHausUebernehmen(st), 1);
    ASSERT_EQ(st.houseProfile.terminTypen.size(), 1);
    EXPECT_EQ(st.houseProfile.terminTypen[0].id, "w1");
}

}  // namespace
}  // namespace kulisso::test
