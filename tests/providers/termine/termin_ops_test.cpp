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
    EXPECT_EQ(T::importIcs(st, "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"), 0);
    EXPECT_FALSE(gespeichert());
    EXPECT_EQ(T::importIcs(st, ics), 1);
    EXPECT_TRUE(gespeichert());
    ASSERT_EQ(p.schedule.size(), 2);
    EXPECT_EQ(p.schedule[1].type, "hauptprobe");
    EXPECT_TRUE(p.schedule[1].rollen.isEmpty());
    // The copy lies on the same evening with the same person called... by its note only.
    EXPECT_TRUE(T::terminKonflikteAktuell(st).isEmpty());
    EXPECT_EQ(T::_guessScheduleType("Generalprobe"), "generalprobe");

    st.appLocale = "en";
    setzeSprache("en");
    EXPECT_EQ(T::terminWerKommt(st, e), "Called: Hamlet (Anna)");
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
