// The evening report's operations: finding or making today's report, its heads, its
// incidents from the checklist and from show notes, the performance count, and the rules
// on heads and cast that the screen and the PDF share.

#include "bearbeiten.h"

#include "models/checkliste.h"
#include "models/probe.h"
#include "providers/checkliste/app_state_checklist_ops.h"
#include "providers/berichte/app_state_reports.h"
#include "utils/berichte/abendbericht.h"

#include <QSignalSpy>

#include <vector>

namespace kulisso::test {
namespace {

using Abendbericht = Bearbeiten;
namespace berichtOps = AppStateReportOps;

QString heute() { return berichtOps::_isoDate(QDateTime::currentDateTime()); }

// Without personal the report has no heads at all, which the first-opening test uses as a report
// to be skipped. The signatures are the default lines, the same three that a new report gets.
ShowReport bericht(const QString& datum, QList<ReportPerson> personal = {}) {
    return ShowReport(datum, std::move(personal), berichtOps::_defaultSignatures());
}

// Sets only these three fields. Everything else, such as dienst, kontaktId and vertretung, keeps
// its default, so a test that depends on one sets it itself.
ReportPerson person(const QString& rolle, const QString& name = {}, const QString& gewerk = {}) {
    ReportPerson p;
    p.role = rolle;
    p.name = name;
    p.gewerk = gewerk;
    return p;
}

// A filled gewerk wins over the role: "Ton" with "video" gives "video". A gewerk of blanks counts
// as empty, so the role decides. Case is ignored there, but a word must match whole: "LEITUNG TON"
// gives "audio", while "Tonmeister" contains "Ton" only as a part and gives nothing.
TEST(AbendberichtRegeln, MeisterGewerkTakesTheCodeElseAWholeWordOfTheRole) {
    const std::vector<std::tuple<const char*, const char*, const char*>> faelle = {
        {"Ton", "video", "video"},
        {"Lichttechnik", "", "licht"},
        {"Bühnenmeister", "", "technik"},
        {"Tonmeister", "", ""},
        {"LEITUNG TON", "", "audio"},
        {"Ton/Video", "", "audio"},  // the first word of the table that occurs wins
        {"Beleuchtungsmeister", "", ""},
        {"Requisite (Abend)", "  ", "requisiten"},
        {"Maschinerie", "", "technik"},
        {"", "", ""},
    };
    for (const auto& [rolle, gewerk, erwartet] : faelle) {
        SCOPED_TRACE(rolle);
        EXPECT_EQ(meisterGewerk(person(QString::fromUtf8(rolle), {}, QString::fromUtf8(gewerk))), QString::fromUtf8(erwartet));
    }
}

// The first " — " divides an entry, and later ones stay in the text. Of the part before it, only
// what precedes the first " · " is the time, so "20:14 · 2 · Hamlet…" yields "20:14". Both results
// are trimmed. Without a dash, or with nothing before it, the whole entry is the text, untrimmed,
// and the time stays empty.
TEST(AbendberichtRegeln, IncidentItemsSplitIntoTimeAndText) {
    const std::vector<std::tuple<const char*, const char*, const char*>> faelle = {
        {"20:14 · 2 · Hamlet & Geist / Q2 — Geistlicht kam 1 Sek. zu spät", "20:14", "Geistlicht kam 1 Sek. zu spät"},
        {"Vorhang klemmte", "", "Vorhang klemmte"},
        {" — am Anfang", "", " — am Anfang"},
        {" 21:00  — Text — mit Strich ", "21:00", "Text — mit Strich"},
    };
    for (const auto& [eintrag, zeit, text] : faelle) {
        const VorfallTeile t = vorfallZerlegen(QString::fromUtf8(eintrag));
        EXPECT_EQ(t.zeit, QString::fromUtf8(zeit)) << eintrag;
        EXPECT_EQ(t.text, QString::fromUtf8(text)) << eintrag;
    }
}

TEST(AbendberichtRegeln, HeadsOnDutyAndCastExceptions) {
    ShowReport b = bericht("2026-01-01");
    Contact k;
    k.id = "k1";
    k.name = "  Eva ";
    k.role = "Ton";
    k.gewerk = "audio";
    // The toggle adds the contact when the report lacks it, trims the name and keeps the contact's
    // id, by which the entry can be matched later.
    meisterUmschalten(b, k);
    ASSERT_EQ(b.personal.size(), 1);
    EXPECT_EQ(b.personal[0].name, "Eva");
    EXPECT_EQ(b.personal[0].kontaktId, "k1");
    b.personal[0].dienst = false;
    EXPECT_EQ(meisterImDienst(b, k), 0);  // found even when not on duty
    // The list now holds Eva off duty, a blank person and Max. Only Max remains in
    // meisterImBericht, since being off duty and having neither role nor name both exclude an
    // entry.
    b.personal << person("  ", " ") << person("Licht", "Max");
    EXPECT_EQ(meisterImBericht(b).size(), 1);
    EXPECT_EQ(meisterImBericht(b)[0].name, "Max");
    // The second toggle removes Eva's entry although she is off duty. Were off-duty entries not
    // matched, it would add her twice.
    meisterUmschalten(b, k);
    EXPECT_FALSE(meisterImDienst(b, k));

    Contact leer;
    leer.name = " ";
    EXPECT_EQ(meisterAmHaus({k, leer}).size(), 1);

    // An entry with only the einspringer flag and no art counts as "gast". One with neither is
    // left out, and the rest keep their order.
    ReportCastEntry alt;
    alt.einspringer = true;
    ReportCastEntry nichts;
    ReportCastEntry krank;
    krank.art = "krank";
    b.cast = {alt, nichts, krank};
    const auto besonders = besetzungBesonderes(b);
    ASSERT_EQ(besonders.size(), 2);
    EXPECT_EQ(besonders[0].artWirksam(), "gast");
    EXPECT_EQ(besonders[1].art, "krank");
}

TEST_F(Abendbericht, FirstOpeningMakesTheReportFromChecklistNotesAndEarlierHeads) {
    ReportPerson kopf = person("Licht", "Max", "licht");
    kopf.vertretung = "Moritz";
    kopf.dienst = false;
    // Heads come from the latest earlier report that has some. 2001-06-01 is nearer but empty, and
    // 2999-01-01 lies after today, so Max from 2001-05-05 is taken and "Alt" is not.
    p().showReports << bericht("2000-01-01", {person("Alt")}) << bericht("2001-05-05", {kopf}) << bericht("2001-06-01")
                    << bericht("2999-01-01", {person("Zukunft")});
    Checklist vorfaelle("Vorfälle");
    vorfaelle.type = "vorfaelle";
    vorfaelle.items << ChecklistItem("20:14 · 2 · Szene / Q2 — Licht zu spät") << ChecklistItem("Ohne Zeit");
    p().checklists << vorfaelle;
    // One link leads to an existing cue and one to nothing. The incident text below names Q1 and
    // A1 and drops "weg".
    szene("s1").cues[0].linkedCueIds = {"a1", "weg"};
    ASSERT_TRUE(AppStateChecklistOps::addShowIncident(*s, {"q1"}, 0, std::nullopt, "Zu dunkel", "00:12:00"));
    // Clears the save armed by the setup, so that the check after ensureTodayReport sees that call
    // alone.
    gespeichert();

    QSignalSpy gemeldet(s.get(), &AppState::changed);
    const BerichtSchluessel k = berichtOps::ensureTodayReport(*s);
    ASSERT_TRUE(k.gueltig());
    EXPECT_TRUE(gespeichert());
    EXPECT_EQ(gemeldet.size(), 1);
    const ShowReport* b = berichtOps::bericht(*s, k);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->date, heute());
    ASSERT_EQ(b->personal.size(), 1);
    EXPECT_EQ(b->personal[0].name, "Max");
    // The vertretung is not carried over to the new report, but dienst is: Max stays off duty.
    EXPECT_TRUE(b->personal[0].vertretung.isEmpty());
    EXPECT_FALSE(b->personal[0].dienst);
    ASSERT_EQ(b->signatures.size(), 3);
    EXPECT_EQ(b->signatures[2].role, "Technischer Leiter");
    ASSERT_EQ(b->incidents.size(), 3);
    EXPECT_EQ(b->incidents[0].time, "20:14");
    EXPECT_EQ(b->incidents[0].text, "Licht zu spät");
    EXPECT_EQ(b->incidents[1].time, "");
    EXPECT_EQ(b->incidents[2].category, "sonst");
    EXPECT_EQ(b->incidents[2].time, "00:12:00");
    EXPECT_EQ(b->incidents[2].text, "Q1 · A1: Zu dunkel");
    // Only the incident made from a show note is recorded in geholt, not the two from the
    // checklist. This record is what keeps a note from being taken twice.
    EXPECT_EQ(b->geholt, QStringList{b->incidents[2].id});
}

TEST_F(Abendbericht, SecondOpeningKeepsTheReportAndTakesOnlyNewNotes) {
    const BerichtSchluessel k = berichtOps::ensureTodayReport(*s);
    ASSERT_TRUE(AppStateChecklistOps::addShowIncident(*s, {}, 0, std::nullopt, "Erste", "00:01:00"));
    EXPECT_EQ(berichtOps::ensureTodayReport(*s).bericht, k.bericht);
    // Addresses are taken afresh after every operation: a save may share the lists.
    ASSERT_EQ(berichtOps::bericht(*s, k)->incidents.size(), 1);
    EXPECT_EQ(berichtOps::bericht(*s, k)->incidents[0].text, "Erste");
    // A deleted incident of a note is not taken again; a new note is.
    berichtOps::bericht(*s, k)->incidents.clear();
    // The note names a cue that does not exist, so its text arrives as plain "Zweite" with no cue
    // prefix.
    ASSERT_TRUE(AppStateChecklistOps::addShowIncident(*s, {"weg"}, 0, std::nullopt, "Zweite", "00:02:00"));
    // A list of blank lines is replaced by the defaults, one filled line is kept as it is.
    berichtOps::bericht(*s, k)->signatures = {ReportSignature{}};
    berichtOps::ensureTodayReport(*s);
    const ShowReport* b = berichtOps::bericht(*s, k);
    ASSERT_EQ(b->incidents.size(), 1);
    EXPECT_EQ(b->incidents[0].text, "Zweite");
    EXPECT_EQ(b->signatures.size(), 3);
    berichtOps::bericht(*s, k)->signatures = {ReportSignature{.name = "Eva"}};
    berichtOps::ensureTodayReport(*s);
    EXPECT_EQ(berichtOps::bericht(*s, k)->signatures.size(), 1);
    // Four openings on the same day leave a single report.
    EXPECT_EQ(p().showReports.size(), 1);
}

// Numbers follow the date, and reports of the same day follow their place in the list. Here
// 2026-01-01 is 1, and the two of 2026-02-02 are 2 and 3, read out in list order as 2, 1, 3.
TEST_F(Abendbericht, PerformanceNumbersFollowDaysAndRestartAtAnExplicitNumber) {
    p().showReports << bericht("2026-02-02") << bericht("2026-01-01") << bericht("2026-02-02");
    const auto nummern = [&] {
        QList<int64_t> n;
        for (const ShowReport& b : p().showReports) n << berichtOps::vorstellungNummer(*s, b);
        return n;
    };
    EXPECT_EQ(nummern(), (QList<int64_t>{2, 1, 3}));
    // An explicit number restarts the count from that report on: the earliest becomes 5 and the
    // later two 6 and 7.
    p().showReports[1].vorstellungNr = 5;
    EXPECT_EQ(nummern(), (QList<int64_t>{6, 5, 7}));
    EXPECT_EQ(berichtOps::vorstellungNummer(*s, bericht("2030-01-01")), 8);  // not in the list
}

TEST_F(Abendbericht, EditsReachTheReportByIdAndAGoneReportIsLeftAlone) {
    const BerichtSchluessel k = berichtOps::ensureTodayReport(*s);
    gespeichert();
    QSignalSpy gemeldet(s.get(), &AppState::changed);
    // reportEdited saves without notifying listeners, whereas touchShowReport does both. Code that
    // relies on a refresh needs the latter.
    EXPECT_TRUE(berichtOps::reportEdited(*s, k));
    EXPECT_TRUE(gespeichert());
    EXPECT_EQ(gemeldet.size(), 0);
    EXPECT_TRUE(berichtOps::touchShowReport(*s, k));
    EXPECT_EQ(gemeldet.size(), 1);
    // The reports replaced wholesale (a merge or an undo): the key finds the new one.
    const QList<ShowReport> neu = p().showReports;
    p().showReports = neu;
    ASSERT_TRUE(berichtOps::bericht(*s, k));
    EXPECT_NE(berichtOps::bericht(*s, k), nullptr);
    p().showReports.clear();
    // The touch above left a save pending. Without this reset the last probe would report it as
    // the work of the two refused calls.
    gespeichert();
    EXPECT_FALSE(berichtOps::reportEdited(*s, k));
    EXPECT_FALSE(berichtOps::touchShowReport(*s, k));
    EXPECT_FALSE(gespeichert());
    EXPECT_FALSE(berichtOps::bericht(*s, {"nicht da", k.bericht}));
}

// The time of day never shifts the date, neither at 23:59 nor at midnight. The year is padded to
// four digits, so that comparing dates as text gives their order in time.
TEST(AbendberichtRegeln, IsoDateIsTheLocalDayPadded) {
    EXPECT_EQ(berichtOps::_isoDate(QDateTime(QDate(987, 3, 4), QTime(23, 59))), "0987-03-04");
    EXPECT_EQ(berichtOps::_isoDate(QDateTime(QDate(2026, 12, 31), QTime(0, 0))), "2026-12-31");
}

}  // namespace
}  // namespace kulisso::test
