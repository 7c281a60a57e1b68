/*
 * Drives the crash log through real files in a temporary directory and compares what lands on
 * disk, from the start line and the full or shortened entries to the summary and the support
 * report. The log is reached through static functions, so its state is shared by the whole
 * process: the fixture resets it with neuerLauf(), and a test calls starten() before it expects
 * records in the file. Signature, area and age rules are checked with tables of boundary values.
 * The crash cases fork a child that really dies, and the parent then reads the file it left
 * behind.
 */
#include "utils/absturz/crash_log.h"
#include "utils/absturz/fehler_haken.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace kulisso;

namespace {

// A date and time with milliseconds and no zone, as in 2026-03-04T19:30:05.123. This is a pattern,
// so passt() puts it in only after escaping; otherwise its backslashes would be taken literally.
const QString kZeit = QStringLiteral(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3})");

// Gives each test its own directory and a log without history. Without the reset, repeat counts
// and the trail of one test would reach the next and turn full entries into short ones.
class CrashLogTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, so nothing runs against a directory that could not
    // be created.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        CrashLog::neuerLauf();
    }
    // Resets while the directory still exists, because the fixture's members are destroyed only
    // after TearDown().
    void TearDown() override { CrashLog::neuerLauf(); }

    QString datei() const { return dir.filePath("crash_log.txt"); }
    // Version and build come back as "1.2.3 (45)" in the start line and in the support report.
    void starten() { CrashLog::init("1.2.3", "45", dir.path()); }
    // Uses EXPECT_TRUE because the ASSERT macros need a function that returns void. If the file
    // cannot be opened, the test goes on with an empty text.
    QString lesen() const {
        QFile f(datei());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    }
    // Replaces the whole file, start line included, so a test can set an exact size or content
    // even after starten(). A failed ASSERT leaves only this helper, not the calling test.
    void schreiben(const QByteArray& inhalt) const {
        QFile f(datei());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(inhalt), inhalt.size());
    }
    // Whole-text match of `muster`, where "<ZEIT>" stands for a time and everything
    // else is literal.
    static bool passt(const QString& text, const QString& muster) {
        // Escaping comes first so that brackets and dots in the pattern stay literal. It changes
        // the placeholder too, which is why the next step looks for the escaped form of it.
        QString re = QRegularExpression::escape(muster);
        re.replace(QRegularExpression::escape("<ZEIT>"), kZeit);
        return QRegularExpression("^" + re + "$").match(text).hasMatch();
    }

    QTemporaryDir dir;
};

}  // namespace

// Compares the whole file after two entries, one with everything and one with the least. The state
// text comes back trimmed. The second entry has no reading of the error, no stack and no tag in
// brackets, and its empty tag puts it in the area SONSTIGES.
TEST_F(CrashLogTest, StartzeileUndVollerEintrag) {
    starten();
    CrashLog::setzeZustandsquelle([] { return QStringLiteral("  Produktion Faust · Szene 2  "); });
    CrashLog::spur("Ansicht: Probe");
    const QString fehler = "PathNotFoundException: No such file or directory, path = 'a/b'\nzweite Zeile";
    const QString stack = "#0 libQt6Core.so.6: qt_foo+0x10\n#1 libkulisso_app.so: kulisso::laden()+0x1a\n";
    CrashLog::record(fehler, stack, "produktionsordner");
    CrashLog::record("ohne Tag", std::nullopt, "");

    const QString sig1 = CrashLog::signatur("produktionsordner", fehler, stack);
    const QString sig2 = CrashLog::signatur("", "ohne Tag", std::nullopt);
    // The trail reads "vor jetzt" as long as less than a second passes between spur() and
    // record(); from 1000 ms on the age would be "1.0 s" and the comparison would fail.
    const QString erwartet =
        "\n──────── Start <ZEIT> · Kulisso 1.2.3 (45) ────────\n"
        "[<ZEIT>] ⚠ PRODUKTIONSORDNER #" + sig1 + "  (produktionsordner)\n"
        "   Deutung:  Eine Datei ist nicht mehr da, wo sie war. Bei geteilten Produktionen: Ist der Server-Ordner noch "
        "verbunden?\n"
        "   Zustand:  Produktion Faust · Szene 2\n"
        "   Spur:\n"
        "     vor jetzt   Ansicht: Probe\n"
        "\n" + fehler + "\n" + stack + "\n"
        "[<ZEIT>] ⚠ SONSTIGES #" + sig2 + "\n"
        "   Zustand:  Produktion Faust · Szene 2\n"
        "   Spur:\n"
        "     vor jetzt   Ansicht: Probe\n"
        "\nohne Tag\n\n";
    EXPECT_TRUE(passt(lesen(), erwartet)) << lesen().toStdString();
}

// The state source is called while an error is being recorded, so its own exception must neither
// escape from record() nor cost the entry. A blank answer has the same effect, since trimming
// leaves nothing to show.
TEST_F(CrashLogTest, ZustandsquelleDieWirftKostetNurDieZeile) {
    starten();
    CrashLog::setzeZustandsquelle([]() -> QString { throw std::runtime_error("kaputt"); });
    CrashLog::record("Fehler", std::nullopt, "laden");
    CrashLog::setzeZustandsquelle([] { return QStringLiteral("   "); });
    CrashLog::record("Fehler 2", std::nullopt, "laden");
    EXPECT_FALSE(lesen().contains("Zustand")) << lesen().toStdString();
    EXPECT_TRUE(lesen().contains("\nFehler\n"));
}

TEST_F(CrashLogTest, WiederholungenZaehlenUndNachNeustartVoll) {
    // Before init nothing is written, but the occurrence counts.
    CrashLog::record("Box not found: 17 Bytes", std::nullopt, "persist");
    starten();
    CrashLog::record("Box not found: 17 Bytes", std::nullopt, "persist");
    CrashLog::record("Box not found: 42 Bytes", std::nullopt, "persist");  // digits differ only
    CrashLog::record("Bestätigt", std::nullopt, "showcontrol-hinweis", true);
    CrashLog::record("Bestätigt", std::nullopt, "showcontrol-hinweis", true);
    // Digits do not count in a signature, so 1, 17 and 42 Bytes all share this one.
    const QString sig = CrashLog::signatur("persist", "Box not found: 1 Bytes", std::nullopt);
    const QStringList zeilen = lesen().split('\n');
    QStringList wiederholt;
    for (const QString& z : zeilen) {
        if (z.contains("dasselbe")) wiederholt << z;
    }
    // Three occurrences give only two short lines: the first came before init() and left no text,
    // so the file begins with the second.
    ASSERT_EQ(wiederholt.size(), 2) << lesen().toStdString();
    EXPECT_TRUE(passt(wiederholt[0], "[<ZEIT>] ⚠ SPEICHERN #" + sig + " · dasselbe zum 2. Mal"));
    EXPECT_TRUE(passt(wiederholt[1], "[<ZEIT>] ⚠ SPEICHERN #" + sig + " · dasselbe zum 3. Mal"));
    // A proof entry is written in full every time.
    EXPECT_EQ(lesen().count("⚠ SHOWCONTROL #"), 2);
    EXPECT_EQ(lesen().count("\nBestätigt\n"), 2);

    // The next run starts counting afresh.
    CrashLog::neuerLauf();
    starten();
    CrashLog::record("Box not found: 17 Bytes", std::nullopt, "persist");
    // Takes only what follows the last start line, because the file still holds the short lines of
    // the run before.
    const QString nachStart = lesen().section("──────── Start", -1);
    EXPECT_TRUE(nachStart.contains("⚠ SPEICHERN #" + sig + "  (persist)\n")) << nachStart.toStdString();
    EXPECT_FALSE(nachStart.contains("dasselbe"));
}

// At the start a log of up to 1,048,576 bytes (1 MiB) stays, and one byte more empties it before
// the new start line is written. The file needs its size before starten(), since the check happens
// there.
TEST_F(CrashLogTest, GrenzeBeimStart) {
    for (const auto& [groesse, geleert] : std::vector<std::pair<qint64, bool>>{{1'048'576, false}, {1'048'577, true}}) {
        schreiben(QByteArray(groesse, 'a'));
        CrashLog::neuerLauf();
        starten();
        const QString text = lesen();
        EXPECT_EQ(text.startsWith('a'), !geleert) << groesse;
        EXPECT_TRUE(text.contains("──────── Start")) << groesse;
        // Expects the old text, if kept, plus exactly one start line. Section 1 is what follows
        // the separator, so the separator's own length is added back. Bytes equal characters in
        // the old part because it is plain ASCII.
        EXPECT_EQ(text.size(), (geleert ? 0 : groesse) + lesen().section("\n──────── Start", 1).size() +
                                   QString("\n──────── Start").size());
    }
}

// During a run the limit is 2,097,152 bytes, twice that of the start, and crossing it keeps the
// end of the text instead of emptying the file.
TEST_F(CrashLogTest, GrenzeBeimSchreibenBehaeltDasEnde) {
    const qint64 behalten = CrashLog::kBehalteneZeichen;
    for (const auto& [groesse, gekuerzt] : std::vector<std::pair<qint64, bool>>{{2'097'152, false}, {2'097'153, true}}) {
        // Both messages differ only in digits and share a signature, so without this reset the
        // second would become a short line and its text would be missing. The start comes before
        // the file is filled because its own check would empty a file of this size.
        CrashLog::neuerLauf();
        starten();
        // Old text: A…A followed by the last 262,144 characters B…B.
        schreiben(QByteArray(groesse - behalten, 'A') + QByteArray(behalten, 'B'));
        CrashLog::record(QString("Fehler bei %1").arg(groesse), std::nullopt, "backup");
        const QString text = lesen();
        if (gekuerzt) {
            // The whole A part is gone, and the new entry's opening bracket follows the kept
            // characters directly.
            EXPECT_TRUE(text.startsWith(QString(behalten, 'B') + "[")) << groesse;
            EXPECT_FALSE(text.contains('A'));
        } else {
            // 2,097,152 - 262,144 = 1,835,008 letters stay. The count is exact only while the new
            // entry has no capital A in its area or text.
            EXPECT_EQ(text.count('A'), groesse - behalten);
        }
        EXPECT_TRUE(text.contains(QString("\nFehler bei %1\n").arg(groesse)));
    }
}

TEST_F(CrashLogTest, SpurBehaeltDieLetzten40) {
    EXPECT_EQ(CrashLog::spurText(), "");
    // One step more than the trail holds: step 1 drops out, and the rest stays in order from
    // oldest to newest.
    for (int i = 1; i <= 41; ++i) CrashLog::spur(QString("Schritt %1").arg(i));
    const QStringList zeilen = CrashLog::spurText().split('\n');
    ASSERT_EQ(zeilen.size(), 40);
    EXPECT_EQ(zeilen.first(), "vor jetzt   Schritt 2");
    EXPECT_EQ(zeilen.last(), "vor jetzt   Schritt 41");

    // Below 1000 ms the age is "jetzt", below a minute it has one decimal, and after that minutes
    // and hours are rounded. So 59,999 ms still reads "60.0 s", 89,999 ms is 1 min, 90,000 ms (1.5
    // min) is 2 min, and 3,599,999 ms is 60 min rather than 1 h.
    const std::vector<std::pair<qint64, const char*>> alter = {
        {0, "jetzt"},       {999, "jetzt"},      {1000, "1.0 s"},    {4249, "4.2 s"},
        {59'999, "60.0 s"}, {60'000, "1 min"},   {89'999, "1 min"},  {90'000, "2 min"},
        {3'599'999, "60 min"}, {3'600'000, "1 h"}, {5'400'000, "2 h"},
    };
    for (const auto& [ms, text] : alter) EXPECT_EQ(CrashLog::spurAlter(ms), text) << ms;
}

TEST_F(CrashLogTest, SignaturStabilUndNachRegel) {
    // Known answers of the FNV-1a hash (lowest 20 bits, base 36), computed apart from
    // this code: a signature must not change between runs, builds or computers.
    EXPECT_EQ(CrashLog::signatur("persist", "Datei 123 fehlt", std::nullopt), "g4gy");
    EXPECT_EQ(CrashLog::signatur("Zone", "Größe 7 überschritten\nDetails 9",
                                 "#0 libc.so.6: abort+0x5\n  libkulisso_app.so: kulisso::f()+0x1a:120:7  \n#2 main"),
              "h0pg");

    const auto sig = [](const char* tag, const char* fehler, std::optional<QString> stack) {
        return CrashLog::signatur(tag, fehler, stack);
    };
    // A run of digits counts the same whatever its length, so errors that differ only in a size or
    // number fall together.
    EXPECT_EQ(sig("laden", "Datei 12 Bytes", std::nullopt), sig("laden", "Datei 99999 Bytes", std::nullopt));
    // Only the first line of the message counts; details below it may vary.
    EXPECT_EQ(sig("laden", "Fehler\nDetail A", std::nullopt), sig("laden", "Fehler\nDetail B", std::nullopt));
    EXPECT_NE(sig("laden", "Fehler", std::nullopt), sig("persist", "Fehler", std::nullopt));
    EXPECT_NE(sig("laden", "Fehler", QString("kulisso::a()")), sig("laden", "Fehler", QString("kulisso::b()")));
    // Stack lines without the program's own code are left out, and so are line and column: the "x"
    // does not matter, and :10:2 equals :77:9. Code that moves within its file keeps its
    // signature.
    EXPECT_EQ(sig("laden", "Fehler", QString("x\nkulisso/a.cpp:10:2")), sig("laden", "Fehler", QString("kulisso/a.cpp:77:9")));
    // Twenty bits stay below 1,048,576, which fits into four base 36 digits (36^4 = 1,679,616).
    // Values under 46,656 need fewer, so the fixed width depends on leading zeros.
    for (const char* t : {"a", "b", "persist", "Zone"}) {
        EXPECT_TRUE(QRegularExpression("^[0-9a-z]{4}$").match(sig(t, "x", std::nullopt)).hasMatch());
    }
}

TEST(CrashLogRegeln, BereichUndDeutung) {
    // The subject of a tag outranks its action: "umzug-export" is UMZUG and "session-import"
    // LIVE-SITZUNG, while "show-paket-import" falls to IMPORT. Case does not matter, as
    // "Restore-Backup" shows, and a tag without a rule becomes its own area in capitals.
    const std::vector<std::pair<const char*, const char*>> bereiche = {
        {"shared-pull", "TEAM-ORDNER"}, {"baseline-save", "TEAM-ORDNER"}, {"session-import", "LIVE-SITZUNG"},
        {"persist", "SPEICHERN"},       {"Restore-Backup", "SPEICHERN"},  {"umzug-export", "UMZUG"},
        {"show-paket-import", "IMPORT"}, {"show-paket-export", "EXPORT"}, {"session-media-liefern", "LIVE-SITZUNG"},
        {"mpv-fehler", "MEDIEN"},       {"showcontrol-hinweis", "SHOWCONTROL"}, {"Qt", "ANZEIGE"},
        {"Zone", "PROGRAMM"},           {"unbehandelt", "PROGRAMM"},     {"Widget-Aufbau", "WIDGET-AUFBAU"},
        {"Übertitel: Dokument lesen", "ÜBERTITEL: DOKUMENT LESEN"},      {"", "SONSTIGES"},
    };
    for (const auto& [tag, bereich] : bereiche) EXPECT_EQ(CrashLog::bereichVon(tag), QString::fromUtf8(bereich)) << tag;

    // Error numbers must be matched whole: "errno = 28" contains "errno = 2", yet it means a full
    // disk and not a missing file. Only the beginnings are compared, as a reading may go on with
    // advice.
    const std::vector<std::pair<const char*, const char*>> deutungen = {
        {"FileSystemException: lock failed", "Kulisso läuft offenbar schon."},
        {"OS Error: Permission denied, errno = 13", "Das Betriebssystem verweigert den Zugriff."},
        {"write failed, errno = 28", "Die Festplatte ist voll."},
        {"errno = 2", "Eine Datei ist nicht mehr da"},
        {"Connection refused", "Die Gegenstelle war nicht erreichbar."},
        {"Operation timed out", "Die Gegenstelle hat nicht rechtzeitig geantwortet."},
        {"libmpv: loadlist", "Die Medienwiedergabe hat abgebrochen."},
    };
    for (const auto& [fehler, anfang] : deutungen) {
        const auto d = CrashLog::deutung(fehler);
        // Fatal on purpose, because the next line dereferences the optional.
        ASSERT_TRUE(d.has_value()) << fehler;
        EXPECT_TRUE(d->startsWith(QString::fromUtf8(anfang))) << fehler << " → " << d->toStdString();
    }
    EXPECT_FALSE(CrashLog::deutung("Alles anders").has_value());
}

TEST_F(CrashLogTest, Zusammenfassung) {
    starten();
    // Removes the start line that starten() wrote; an empty file and one with only start lines
    // give different sentences.
    schreiben("");
    EXPECT_EQ(CrashLog::zusammenfassung(), "Keine Einträge, alles in Ordnung.");
    schreiben("\n──────── Start 2026-03-04T19:30:05.123 · Kulisso 1 (2) ────────\n");
    EXPECT_EQ(CrashLog::zusammenfassung(), "Keine Fehler vermerkt, nur Startzeilen.");
    // These lines have a time without seconds and no warning sign or area, so they are counted but
    // not assigned.
    schreiben("[2024-01-02 10:00] Fehler\n[2024-01-03 11:00] Fehler\n[2024-01-04 12:00] Fehler\n");
    EXPECT_EQ(CrashLog::zusammenfassung(), "3 Einträge aus einer früheren Fassung, ohne Zuordnung.");

    // Ages in days round down, so the extra minute puts this one just past the step to "vor 3
    // Tagen".
    const QString vorDreiTagen = CrashLog::isoZeit(QDateTime::currentDateTime().addDays(-3).addSecs(-60));
    QByteArray eintraege;
    // Eight full entries and the short line below make 9. The short line counts for its area too,
    // which lifts SPEICHERN to 2. Only the three most frequent areas are named, so LIVE-SITZUNG
    // and EXPORT with one each are missing.
    for (const char* b : {"MEDIEN", "IMPORT", "SPEICHERN", "IMPORT", "LIVE-SITZUNG", "MEDIEN", "EXPORT", "IMPORT"})
        eintraege += "[2026-01-01T10:00:00.000] ⚠ " + QByteArray(b) + " #abcd  (x)\n\nText\n\n";
    eintraege += "[" + vorDreiTagen.toUtf8() + "] ⚠ SPEICHERN #abcd · dasselbe zum 2. Mal\n";
    schreiben(eintraege);
    EXPECT_EQ(CrashLog::zusammenfassung(), "9 Fehler, zuletzt vor 3 Tagen.  IMPORT 3× · MEDIEN 2× · SPEICHERN 2×");

    // Minutes, hours and days round down (3599 s is 59 min, 86,399 s is 23 h), whereas months
    // round to the nearest: 44 days are 1.47 months of thirty days and give 1, 45 days are 1.5 and
    // give 2.
    const std::vector<std::pair<qint64, const char*>> alter = {
        {59, "gerade eben"}, {60, "vor 1 min"}, {3599, "vor 59 min"}, {3600, "vor 1 h"},
        {86'399, "vor 23 h"}, {86'400, "vor 1 Tag"}, {29 * 86'400, "vor 29 Tagen"}, {44 * 86'400, "vor 1 Monat"},
        {45 * 86'400, "vor 2 Monaten"},
    };
    for (const auto& [sek, text] : alter) EXPECT_EQ(CrashLog::umgangssprachlich(sek), text) << sek;
}

TEST_F(CrashLogTest, AbsturzberichteDesSystems) {
    const QString bericht = dir.filePath("Kulisso-2026-03-04.ips");
    QFile f(bericht);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Such a report is two JSON documents, a one-line header and then the body. The first thread
    // is empty and only the second is marked as triggered, so taking simply the first would show
    // no frames.
    f.write(R"({"timestamp":"2026-03-04 19:30:05","app_version":"1.2","build_version":"45"})" "\n"
            R"({"exception":{"type":"EXC_BAD_ACCESS","signal":"SIGSEGV"},"termination":{"namespace":"SIGNAL"},)"
            R"("threads":[{"frames":[]},{"triggered":true,"frames":[{"imageIndex":1,"symbol":"kulisso::f"},)"
            R"({"imageIndex":7,"symbol":"g"},{"symbol":"h"}]}],)"
            R"("usedImages":[{"name":"libmpv"},{"name":"Kulisso"},{"name":"libmpv"},{}]})");
    // Closing flushes the buffered text; the report is read through a separate handle by its path.
    f.close();
    // Image index 1 leads to the name Kulisso. Index 7 lies beyond the four images and the last
    // frame has none, so both show just their symbol. The image without a name is not listed among
    // the duplicates.
    EXPECT_EQ(CrashLog::absturzKurzfassung(bericht),
              "   Zeitpunkt: 2026-03-04 19:30:05\n"
              "   Fassung:   1.2 (45)\n"
              "   Ausnahme:  EXC_BAD_ACCESS SIGSEGV\n"
              "   Abbruch:   SIGNAL\n"
              "   Abgestürzter Faden:\n"
              "     Kulisso kulisso::f\n"
              "     g\n"
              "     h\n"
              "   ACHTUNG, mehrfach geladen:\n"
              "     libmpv × 2");

    const QString kaputt = dir.filePath("Kulisso-kaputt.ips");
    QFile k(kaputt);
    ASSERT_TRUE(k.open(QIODevice::WriteOnly));
    for (int i = 1; i <= 25; ++i) k.write(QByteArray("Zeile ") + QByteArray::number(i) + "\n");
    k.close();
    const QString kurz = CrashLog::absturzKurzfassung(kaputt);
    EXPECT_TRUE(kurz.startsWith("   (nicht auswertbar, Anfang der Datei)\nZeile 1\n")) << kurz.toStdString();
    EXPECT_TRUE(kurz.endsWith("\nZeile 20"));

    const QString liste = CrashLog::systemAbstuerze(dir.path());
    EXPECT_EQ(liste.count("▸ Kulisso-"), 2);
    EXPECT_TRUE(CrashLog::systemAbstuerze(dir.filePath("fehlt")).isEmpty());
}

TEST_F(CrashLogTest, SupportBericht) {
    starten();
    CrashLog::spur("Produktion gewechselt");
    CrashLog::record("Fehler 1", std::nullopt, "laden");
    const QString ohne = CrashLog::supportBericht("");
    const QString mit = CrashLog::supportBericht("Produktion: Faust");
    // The parts in the order a reader meets them. "LADEN 1×" is the tag in capitals, since no area
    // rule covers it.
    QStringList reihenfolge = {"═══ Kulisso Diagnose-Bericht ═══\nerstellt: ", "── Kurzfassung ──\n1 Fehler, zuletzt gerade eben.  LADEN 1×",
                               "── Gerät und Fassung ──\nKulisso:      1.2.3 (45)\nSystem:       linux ",
                               "── Produktion ──\nProduktion: Faust", "── Abstürze laut Betriebssystem ──",
                               "── Die letzten Handgriffe in dieser Sitzung ──\nvor ", "── Protokoll der App ──\n\n──────── Start"};
    qsizetype pos = 0;
    for (const QString& teil : reihenfolge) {
        // Each search starts at the previous hit, which checks the order as well as the presence.
        // After a missing part the position is -1 and later parts fail too, so the first message
        // is the one to read.
        const qsizetype p = mit.indexOf(teil, pos);
        EXPECT_GE(p, pos) << teil.toStdString() << "\n" << mit.toStdString();
        pos = p;
    }
    EXPECT_FALSE(ohne.contains("── Produktion ──"));
}

// The return value tells whether the callable ran to its end. An exception stops here: it is
// recorded under the tag "Zone" with its what() text, and the caller goes on.
TEST_F(CrashLogTest, GeschuetzterBereichVermerktUndKehrtZurueck) {
    starten();
    EXPECT_TRUE(geschuetzt([] {}));
    EXPECT_FALSE(geschuetzt([] { throw std::runtime_error("Start 42 gescheitert"); }));
    EXPECT_TRUE(lesen().contains("⚠ PROGRAMM #" + CrashLog::signatur("Zone", "Start 42 gescheitert", std::nullopt) +
                                 "  (Zone)\n"));
    EXPECT_TRUE(lesen().contains("\nStart 42 gescheitert\n"));
}

// A real memory fault. The undefined-behaviour sanitizer would catch the store and end
// the process its own way, which is not the signal the crash handler has to record.
__attribute__((noinline, no_sanitize("undefined"))) void schreibtNachNull() {
    // The volatile pointer forces a real load, so the compiler cannot see the null value and drop
    // or replace the store.
    int* volatile nirgends = nullptr;
    *nirgends = 1;
}

// A trap as a library raises it when it finds its own state broken (PDFium on a pool
// thread): the breakpoint instruction where there is one.
void fallePerBefehl() {
#if defined(__x86_64__) || defined(__i386__)
    // The processor raises SIGTRAP on the thread that executes this, as in a real failed check.
    asm volatile("int3");
#else
    // raise() signals the calling thread, so the worker case still tests a worker.
    raise(SIGTRAP);
#endif
}

// An uncaught error in a child process, on its main thread or on another, ends it the
// usual way and leaves exactly one full entry in the log, which the next start keeps
// and counts in its summary.
TEST_F(CrashLogTest, AbsturzImKindprozessHinterlaesstEintrag) {
    // One way to die, with the signal the parent must see and the texts the log must hold.
    struct Fall {
        const char* name;
        std::function<void()> absturz;
        int signal;
        QString ersteZeile;  // area, signature, tag
        QString fehler;
    };
    const QString segv = "Absturz durch Signal SIGSEGV (Speicherzugriffsfehler)";
    const QString trap = "Absturz durch Signal SIGTRAP (Absichtlicher Halt nach einer gescheiterten Prüfung)";
    const QString abrt = "Absturz durch Signal SIGABRT (Programm abgebrochen)";
    const QString term = "std::terminate: Szene 3 fehlt";
    // The parent can work out the signature the child will write, because it depends on the tag
    // and the message and not on the process.
    const auto kopf = [](const QString& fehler) {
        return " ⚠ PROGRAMM #" + CrashLog::signatur("unbehandelt", fehler, std::nullopt) + "  (unbehandelt)\n";
    };
    // The inner lambda copies f, since it outlives this call. join() keeps the main thread
    // waiting, so the crash happens while only the worker is running.
    const auto aufFaden = [](std::function<void()> f) { return [f] { std::thread(f).join(); }; };
    const std::vector<Fall> faelle = {
        {"SIGSEGV", [] { raise(SIGSEGV); }, SIGSEGV, kopf(segv), segv},
        {"SIGSEGV on a worker thread", aufFaden(&schreibtNachNull),
         SIGSEGV, kopf(segv), segv},
        {"SIGTRAP on a worker thread", aufFaden(&fallePerBefehl), SIGTRAP, kopf(trap), trap},
        {"SIGTRAP on the main thread", &fallePerBefehl, SIGTRAP, kopf(trap), trap},
        {"SIGABRT on a worker thread", aufFaden([] { std::abort(); }), SIGABRT, kopf(abrt), abrt},
        {"terminate", [] { std::thread([] { throw std::out_of_range("Szene 3 fehlt"); }).join(); }, SIGABRT,
         " ⚠ PROGRAMM #", term},
        {"qFatal", [] { qFatal("Fenster 2 kaputt"); }, SIGABRT, " ⚠ ANZEIGE #", "Fenster 2 kaputt"},
    };
    // An uncaught exception and qFatal() both end in abort(), so the hook for the cause and the
    // handler for SIGABRT both see the same death, and still just one entry may result.
    for (const Fall& f : faelle) {
        schreiben("");
        const pid_t kind = fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            // The child inherits the parent's log state, which from the second case on includes an
            // earlier run. The hooks are installed only here, so the test process keeps its own
            // handling.
            CrashLog::neuerLauf();
            starten();
            installiereFehlerHaken();
            CrashLog::setzeZustandsquelle([] { return QStringLiteral("Produktion Faust"); });
            CrashLog::spur("Probe: Medium 1 von 2 geöffnet");
            f.absturz();
            // Reached only if the crash did not happen; the parent then finds a normal exit and
            // fails. _exit() skips destructors and exit handlers, so the child does not delete the
            // shared directory.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(kind, &status, 0), kind);
        ASSERT_TRUE(WIFSIGNALED(status)) << f.name;
        // The handler must let the process die by the original signal after writing, not turn it
        // into an ordinary exit.
        EXPECT_EQ(WTERMSIG(status), f.signal) << f.name;

        const QString text = lesen();
        EXPECT_EQ(text.count(" ⚠ "), 1) << f.name << "\n" << text.toStdString();
        EXPECT_TRUE(QRegularExpression("\\n\\[" + kZeit + "\\]" + QRegularExpression::escape(f.ersteZeile))
                        .match(text)
                        .hasMatch())
            << f.name << "\n" << text.toStdString();
        // State and trail come from the dying process itself, so the handler must still be able to
        // reach both.
        EXPECT_TRUE(text.contains("   Zustand:  Produktion Faust\n   Spur:\n     vor jetzt   Probe: Medium 1 von 2 geöffnet\n\n" +
                                  f.fehler + "\n"))
            << f.name << "\n" << text.toStdString();

        // The next start: the entry stays and the summary the settings show counts it.
        CrashLog::neuerLauf();
        starten();
        EXPECT_TRUE(lesen().startsWith(text)) << f.name;
        EXPECT_TRUE(CrashLog::zusammenfassung().startsWith("1 Fehler, zuletzt gerade eben.  "))
            << f.name << ": " << CrashLog::zusammenfassung().toStdString();
    }
}
