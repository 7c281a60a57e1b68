// The show-control log: its bound, its throttled notice and the copy format.
#include "l10n/app_localizations.h"
#include "services/showcontrol/sc_log.h"
#include "gemeinsam/warten.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

using kulisso::test::warteBis;

using namespace kulisso;

// The loop writes one line more than the log keeps, with addresses "1" to "301", so exactly one
// has to go. The size is asserted first because first() and last() need a list that isn't empty.
TEST(ScLog, HoechstensDreihundertZeilenNeuesteZuerst) {
    ScLog log;
    for (int i = 1; i <= 301; ++i) log.eintragen(ScLogEintrag::neu(QString::number(i), "x", true));
    ASSERT_EQ(log.eintraege().size(), 300);
    EXPECT_EQ(log.eintraege().first().adresse, "301");
    EXPECT_EQ(log.eintraege().last().adresse, "2");  // the first line was pushed out
}

TEST(ScLog, EineMeldungJeSchubUndLeerenMeldetSofort) {
    ScLog log;
    QSignalSpy spy(&log, &ScLog::geaendert);
    for (int i = 0; i < 10; ++i) log.eintragen(ScLogEintrag::neu("/a", "x", true));
    // The loop above never goes back to the event loop, so a notice here would mean the log emits
    // per line.
    EXPECT_EQ(spy.count(), 0);  // not before the 300 ms have passed
    EXPECT_TRUE(warteBis([&] { return spy.count() > 0; }));
    // Waits longer than one 300 ms period, so that a second notice for the same ten lines would
    // have time to show up.
    QTest::qWait(400);
    EXPECT_EQ(spy.count(), 1);  // ten lines, one notice

    // Clearing doesn't wait for the period: the count goes from 1 to 2 with no event loop run in
    // between.
    log.leeren();
    EXPECT_EQ(spy.count(), 2);
    EXPECT_TRUE(log.eintraege().isEmpty());
}

TEST(ScLog, Kopierformat) {
    // One-digit hour, minute and second and 42 ms make the zero padding visible: 09:05:07.042.
    const QDateTime t(QDate(2025, 3, 1), QTime(9, 5, 7, 42));
    ScLogEintrag fehler{t, true, "/cue/12/start", "Audio → 10.0.0.5:53000", "", true, QStringLiteral("Host not found")};
    EXPECT_EQ(fehler.zeile(), "09:05:07.042 → Audio → 10.0.0.5:53000  /cue/12/start  FEHLER: Host not found");

    ScLogEintrag mitArgs{t, true, "/cmd", "Licht → 10.0.0.5:8000", "\"Goto Cue 5\"", true, std::nullopt};
    EXPECT_EQ(mitArgs.zeile(), "09:05:07.042 → Licht → 10.0.0.5:8000  /cmd \"Goto Cue 5\"");

    // The second field turns the arrow to ←, and the false before the error adds the closing note.
    ScLogEintrag fremd{t, false, "/eos/out/x", "10.0.0.7:3032", "1", false, std::nullopt};
    EXPECT_EQ(fremd.zeile(), "09:05:07.042 ← 10.0.0.7:3032  /eos/out/x 1  (nicht zugeordnet)");
}

TEST(ScLog, EmpfangeneZeilenJeSekundeBegrenztDerRestGezaehlt) {
    setzeSprache(QStringLiteral("de"));
    ScLog log;
    for (int i = 0; i < ScLog::kEmpfangenJeSekunde + 10; ++i)
        log.empfangenEintragen(ScLogEintrag::neu(QString::number(i), "x", false));
    // 10 lines over the limit plus these 1000 give the 1010 told below.
    log.empfangenOhneZeile(1000);
    EXPECT_EQ(log.eintraege().size(), ScLog::kEmpfangenJeSekunde);
    // Once a second the rest is told as one line.
    ASSERT_TRUE(warteBis([&] { return log.eintraege().size() == ScLog::kEmpfangenJeSekunde + 1; }));
    EXPECT_EQ(log.eintraege().first().adresse, QStringLiteral("… 1010 weitere"));
    EXPECT_FALSE(log.eintraege().first().ausgehend);
    // Sends are never counted away.
    for (int i = 0; i < 10; ++i) log.eintragen(ScLogEintrag::neu("/go", "x", true));
    // The limit, the one line for the rest and ten sends make + 11.
    EXPECT_EQ(log.eintraege().size(), ScLog::kEmpfangenJeSekunde + 11);
}
