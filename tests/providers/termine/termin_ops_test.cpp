// The schedule operations of the state: entries, the standard plan, appointment types
// of the house and their copies in a production, and the iCalendar exchange.

#include "providers/haus/hilfen.h"

#include "providers/app_state_schedule_ops.h"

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
