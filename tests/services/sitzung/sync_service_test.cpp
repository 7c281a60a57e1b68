// A host and several guests in one process on loopback, on a hand-moved clock.

#include "sitzung_hilfen.h"

#include "l10n/app_localizations.h"
#include "gemeinsam/warten.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

namespace kulisso {
namespace {

using test::HandZeit;
using test::httpFrage;
using test::RohClient;
using test::warteBis;
using test::Z;

// Holds one host, its guests and the clock they share. Members are destroyed in reverse order, so
// the guests go first, then the host, then the fixture's hold on the clock.
class Sitzung : public ::testing::Test {
protected:
    // The tests compare status texts word for word in German, so the language must not depend on
    // the machine.
    static void SetUpTestSuite() { setzeSprache(QStringLiteral("de")); }

    void SetUp() override { zeit = std::make_shared<HandZeit>(); }

    SyncService& host(const QString& code = QStringLiteral("4711"),
                      std::optional<QList<RehearsalNote>> notizen = std::nullopt) {
        // A second call replaces the host and makes references to the earlier one invalid.
        m_host = std::make_unique<SyncService>(zeit);
        // With port 0 the system picks a free port, so tests do not collide; guests read it from
        // `m_host->port`. Whether hosting worked is known as soon as the call returns.
        m_host->startHost(code, QStringLiteral("Regie"), QStringLiteral("regie"), notizen, true, std::nullopt, 0);
        EXPECT_TRUE(m_host->isHost) << m_host->statusText.toStdString();
        return *m_host;
    }

    SyncService& gast(const QString& name, const QString& code = QStringLiteral("4711")) {
        auto g = std::make_unique<SyncService>(zeit);
        // Needs a host, whose port it reads. It returns before the connection is up, so a test can
        // still set hooks on the guest before the event loop delivers anything.
        g->_gastStarten(QStringLiteral("127.0.0.1"), code, m_host->port, name, QStringLiteral("licht"));
        m_gaeste.push_back(std::move(g));
        // The guests sit behind pointers, so this reference stays valid when the list grows with
        // later guests.
        return *m_gaeste.back();
    }

    // Moves the shared clock in steps, letting the network answer after each.
    bool spaeterBis(const std::function<bool()>& bedingung, qint64 bisMs, qint64 schritt = 250) {
        // The condition is tested before the clock first moves. With 5000 and a step of 100 the
        // loop runs 51 times, so the clock can advance by up to 5100 ms.
        for (qint64 t = 0; t <= bisMs; t += schritt) {
            // Up to 40 ms of real time per step, in which sockets and callbacks of all services in
            // this process can run.
            if (warteBis(bedingung, 40)) return true;
            zeit->vor(schritt);
        }
        // The clock stands still from here; only answers still under way can fulfil the condition
        // now.
        return warteBis(bedingung);
    }

    // Compares the host's list and that of each guest, because a guest is connected before it has
    // the list. With three guests all four lists must hold four entries. Raw clients count on the
    // host's side but are not looked at themselves.
    bool alleVerbunden(int anzahl) {
        return warteBis([&] {
            if (int(m_host->users().size()) != anzahl + 1) return false;
            for (auto& g : m_gaeste)
                if (!g->isConnected || int(g->users().size()) != anzahl + 1) return false;
            return true;
        });
    }

    std::shared_ptr<HandZeit> zeit;
    std::unique_ptr<SyncService> m_host;
    std::vector<std::unique_ptr<SyncService>> m_gaeste;
};

TEST_F(Sitzung, GaesteTretenBeiUndSehenDieselbeListe) {
    RehearsalNote n;
    n.text = QStringLiteral("Licht zu spät");
    // The note is handed over before anyone has joined, so a guest can only get it as part of
    // joining.
    host(QStringLiteral("4711"), QList<RehearsalNote>{n});
    QList<QString> empfangen;
    SyncService& a = gast(QStringLiteral("Licht"));
    // No event loop has run since `gast` returned, so the note cannot have slipped past this hook.
    a.onNoteAdded = [&](const RehearsalNote& r) { empfangen << r.text; };
    gast(QStringLiteral("Ton"));
    gast(QStringLiteral("Bühne"));
    ASSERT_TRUE(alleVerbunden(3));
    QStringList reihe;
    for (const SyncUser& u : m_host->users()) reihe << u.name;
    EXPECT_EQ(reihe.first(), QStringLiteral("Regie"));
    EXPECT_EQ(reihe.size(), 4);
    for (auto& g : m_gaeste) {
        QStringList bei;
        for (const SyncUser& u : g->users()) bei << u.name;
        // Names are compared in order, so each guest must show the same sequence as the host, not
        // just the same people.
        EXPECT_EQ(bei, reihe);
        EXPECT_EQ(g->kette, m_host->kette);
        EXPECT_EQ(g->fahrerId, QStringLiteral("host"));
        EXPECT_FALSE(g->fahren);
    }
    // Comparing the whole list also catches a note that was delivered twice.
    EXPECT_TRUE(warteBis([&] { return empfangen == QList<QString>{QStringLiteral("Licht zu spät")}; }));
    // A guest's note reaches the host and the other guests, not its sender.
    int beiTon = 0, beiLicht = 0, beimHost = 0;
    // Guests are indexed in the order they were added: 0 is Licht, 1 is Ton, 2 is Bühne. For Licht
    // this replaces the hook that filled `empfangen`.
    m_gaeste[1]->onNoteAdded = [&](const RehearsalNote&) { ++beiTon; };
    m_gaeste[0]->onNoteAdded = [&](const RehearsalNote&) { ++beiLicht; };
    m_host->onNoteAdded = [&](const RehearsalNote&) { ++beimHost; };
    RehearsalNote neu;
    neu.text = QStringLiteral("Vorhang");
    m_gaeste[2]->sendNote(neu);
    EXPECT_TRUE(warteBis([&] { return beiTon == 1 && beiLicht == 1 && beimHost == 1; }));

    // The session's port also answers plain HTTP, and the query after the path does not stop it
    // from matching.
    const QByteArray a1 = httpFrage(m_host->port, "GET /sitzung?x=1 HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_TRUE(a1.startsWith("HTTP/1.1 200")) << a1.toStdString();
    // The body starts four bytes on, after the blank line that ends the head.
    const Json j = Json::parse(a1.mid(a1.indexOf("\r\n\r\n") + 4).toStdString());
    EXPECT_EQ(j["kulisso"], 1);
    EXPECT_EQ(j["gaeste"], 3);
    EXPECT_EQ(j["id"], "host");
    EXPECT_EQ(QString::fromStdString(j["kette"].get<std::string>()), *m_host->kette);
}

TEST_F(Sitzung, GoCueUndUhrFolgenDemHalter) {
    host();
    SyncService& a = gast(QStringLiteral("Licht"));
    SyncService& b = gast(QStringLiteral("Ton"));
    ASSERT_TRUE(alleVerbunden(2));
    a.claimLiveCaller();
    EXPECT_TRUE(warteBis([&] { return m_host->fahrerId == a.me->id && b.fahrerId == a.me->id; }));
    // The host held the GO from the start, so a guest's claim takes it away, and the host notes
    // the loss.
    EXPECT_TRUE(m_host->goVerloren);
    EXPECT_FALSE(m_host->fahren);
    EXPECT_TRUE(a.fahren);

    QString cueBeiB, cueBeimHost;
    b.onActiveCue = [&](const QString&, const QString& cue, const QString&) { cueBeiB = cue; };
    m_host->onActiveCue = [&](const QString&, const QString& cue, const QString&) { cueBeimHost = cue; };
    // Starts at a value no clock message here carries, so the 12000 can only come from the holder.
    int64_t uhrBeiB = -1;
    b.onClock = [&](int64_t ms, bool, int64_t) { uhrBeiB = ms; };
    a.sendActiveCue(QStringLiteral("s1"), QStringLiteral("c7"), QStringLiteral("7"), std::nullopt);
    a.sendClock(12000, true, 0);
    // The cue and the clock must reach the other guest by way of the host, since guests are
    // connected only to the host.
    EXPECT_TRUE(warteBis([&] { return cueBeiB == u"c7" && cueBeimHost == u"c7" && uhrBeiB == 12000; }));
    // The clock of one that does not hold the GO is not even sent.
    b.sendClock(99, true, 0);
    // Checked without waiting: the call itself must leave b's clock at the 12000 received from a.
    EXPECT_EQ(b.uhrMs, 12000);

    // A race from the same counter at the same millisecond: the greater id wins everywhere.
    a.claimLiveCaller();
    b.claimLiveCaller();
    // The winner is worked out from the two ids, so the test holds whichever guest has the greater
    // one. No event loop runs between the two claims, so neither guest knows of the other's.
    const QString sieger = std::max(a.me->id, b.me->id);
    EXPECT_TRUE(warteBis([&] {
        return m_host->fahrerId == sieger && a.fahrerId == sieger && b.fahrerId == sieger;
    }));
    EXPECT_EQ(a.fahren, a.me->id == sieger);
    EXPECT_EQ(b.fahren, b.me->id == sieger);
}

TEST_F(Sitzung, FalscherCodeBeendetDenBeitritt) {
    host();
    SyncService& a = gast(QStringLiteral("Licht"), QStringLiteral("0000"));
    // The cleared target is what tells giving up from a lost connection, which also sets
    // `hasError` but is tried again.
    ASSERT_TRUE(warteBis([&] { return a.hasError && !a.zielAdresse; }));
    EXPECT_EQ(a.statusText, QStringLiteral("Falscher Code, Beitritt abgelehnt."));
    // No retry.
    zeit->vor(10000);
    // The host counts a connection even before its hello, so another attempt would show here
    // although it would be refused again. The 300 ms of real time give such an attempt the chance
    // to arrive.
    EXPECT_FALSE(warteBis([&] { return Z::verbindungen(*m_host) > 0 || a.isConnected; }, 300));
    // A code of blanks counts as none; a host without code accepts any code.
    m_host->startHost(QStringLiteral("  "), QStringLiteral("Regie"), QStringLiteral("regie"), std::nullopt, true,
                      std::nullopt, 0);
    EXPECT_FALSE(m_host->mitCode());
    // The host was started anew on a port of the system's choice; `gast` reads the port only now
    // and so finds it.
    SyncService& b = gast(QStringLiteral("Ton"), QStringLiteral("egal"));
    EXPECT_TRUE(warteBis([&] { return b.users().size() == 2; }));
}

TEST_F(Sitzung, CodeRatenSperrtDieAdresse) {
    host();
    // Each attempt uses its own connection, id and wrong code, from 1000 to 1004. What they share
    // is the address, so the count must go by that.
    for (int i = 0; i < 5; ++i) {
        RohClient r(m_host->port);
        ASSERT_TRUE(r.warteOffen());
        r.hallo(QStringLiteral("rater%1").arg(i), QStringLiteral("%1").arg(1000 + i));
        ASSERT_TRUE(r.warteAuf("rejected"));
        EXPECT_EQ(r.vom("rejected")[0]["reason"], "pin");
        // A refusal also ends the connection; the guest has to open a new one for another try.
        EXPECT_TRUE(warteBis([&] { return r.zu; }));
    }
    // Now even the right code is refused from this address, unchecked, for 60 s.
    RohClient gesperrt(m_host->port);
    ASSERT_TRUE(gesperrt.warteOffen());
    gesperrt.hallo(QStringLiteral("richtig"), QStringLiteral("4711"));
    ASSERT_TRUE(gesperrt.warteAuf("rejected"));
    // The reason is the same as for a wrong code, so the answer does not tell the lock apart from
    // it.
    EXPECT_EQ(gesperrt.vom("rejected")[0]["reason"], "pin");
    EXPECT_TRUE(gesperrt.vom("users").empty());

    // Exactly 60000 ms, so the lock must be over at the boundary and not a tick later.
    zeit->vor(60000);
    RohClient spaeter(m_host->port);
    ASSERT_TRUE(spaeter.warteOffen());
    spaeter.hallo(QStringLiteral("richtig"), QStringLiteral("4711"));
    EXPECT_TRUE(spaeter.warteAuf("users"));
    EXPECT_TRUE(spaeter.vom("rejected").empty());
}

TEST_F(Sitzung, CodeVergleichUndNieImStatus) {
    struct Fall {
        const char* a;
        const char* b;
        bool gleich;
    };
    // Covers a difference in the last character, a code that is the start of the other, empty
    // codes and characters outside ASCII. The trailing blank in the last pair makes a difference:
    // the comparison itself trims nothing.
    for (const Fall& f : std::vector<Fall>{{"4711", "4711", true},
                                           {"4711", "4712", false},
                                           {"4711", "471", false},
                                           {"", "", true},
                                           {"", "0", false},
                                           {"äö", "äö", true},
                                           {"4711", "4711 ", false}})
        EXPECT_EQ(SyncService::_codeGleich(QString::fromUtf8(f.a), QString::fromUtf8(f.b)), f.gleich) << f.a << " " << f.b;
    host(QStringLiteral("geheim-4711"));
    SyncService& a = gast(QStringLiteral("Licht"), QStringLiteral("geheim-4711"));
    ASSERT_TRUE(alleVerbunden(1));
    // Status texts are made to be shown, so neither side may carry the code there, not even its
    // first part.
    EXPECT_FALSE(m_host->statusText.contains(QStringLiteral("geheim")));
    EXPECT_FALSE(a.statusText.contains(QStringLiteral("geheim")));
    EXPECT_TRUE(a.mitCode());
}

TEST_F(Sitzung, OhneHalloHoertUndSagtNiemandEtwas) {
    host();
    int notizen = 0;
    m_host->onNoteAdded = [&](const RehearsalNote&) { ++notizen; };
    RohClient still(m_host->port);
    ASSERT_TRUE(still.warteOffen());
    // The silent client must be known to the host before anything is sent, or the empty message
    // list below would prove nothing.
    ASSERT_TRUE(warteBis([&] { return Z::verbindungen(*m_host) == 1; }));
    // Production, notes, participants and ping go past it.
    gast(QStringLiteral("Licht"));
    ASSERT_TRUE(alleVerbunden(1));
    m_host->sendProduction(Json{{"id", "p1"}});
    RehearsalNote n;
    m_host->sendNote(n);
    // Moves the clock so that a ping can fall due while the client is connected but has not said
    // hello.
    zeit->vor(3000);
    still.sende({{"type", "note_add"}, {"note", n.toJson()}});
    still.sende({{"type", "pong"}});
    zeit->vor(3000);
    RohClient pruefer(m_host->port);  // a later message proves the earlier ones were handled
    ASSERT_TRUE(pruefer.warteOffen());
    pruefer.hallo(QStringLiteral("pruefer"), QStringLiteral("4711"));
    ASSERT_TRUE(pruefer.warteAuf("users"));
    EXPECT_TRUE(still.nachrichten.empty());
    EXPECT_EQ(notizen, 0);
    // 6000 ms have passed by now, still short of the 10 s.
    EXPECT_FALSE(still.zu);
    // Its own messages did not keep it alive: closed 10 s after it came.
    zeit->vor(4100);
    // 6000 and 4100 make 10100 ms since the client came, just past the limit. Had its note or pong
    // counted as a sign of life, it would still be open.
    EXPECT_TRUE(warteBis([&] { return still.zu; }));
    EXPECT_TRUE(pruefer.vom("rejected").empty());
    // The client that said hello is not bound by that limit and stays.
    EXPECT_FALSE(pruefer.zu);
}

TEST_F(Sitzung, AnspruecheGeltenNurFuerDenAbsender) {
    host();
    SyncService& a = gast(QStringLiteral("Licht"));
    ASSERT_TRUE(alleVerbunden(1));
    RohClient r(m_host->port);
    ASSERT_TRUE(r.warteOffen());
    r.hallo(QStringLiteral("fremd"), QStringLiteral("4711"));
    ASSERT_TRUE(r.warteAuf("users"));
    ASSERT_TRUE(warteBis([&] { return a.users().size() == 3; }));
    int cues = 0, uhren = 0;
    m_host->onActiveCue = [&](const QString&, const QString&, const QString&) { ++cues; };
    m_host->onClock = [&](int64_t, bool, int64_t) { ++uhren; };
    const std::string aId = a.me->id.toStdString();
    // All claims below are set relative to the current counter, because a claim with a higher
    // counter beats one with a lower.
    const int64_t fn = m_host->fahrerNummer;
    // Each message breaks one rule and uses a connection that has properly joined, so it is the
    // content that must be turned down, not the sender.
    for (const Json& m : std::vector<Json>{
             {{"type", "caller_claim"}, {"fn", fn + 1}, {"fz", 1}, {"fi", aId}},          // for another
             {{"type", "caller_claim"}, {"userId", aId}},                                 // short, for another
             {{"type", "caller_claim"}, {"fn", fn + 5000}, {"fz", 1}, {"fi", "fremd"}},  // counter jump
             {{"type", "pong"}, {"fn", fn + 3}, {"fz", 1}, {"fi", "host2"}},            // claim fields for another
             {{"type", "active_cue"}, {"sceneId", "s"}, {"cueId", "c"}, {"label", "1"}},  // without the GO
             {{"type", "clock"}, {"ms", 5}, {"running", true}},
             {{"type", "typing"}, {"userId", aId}, {"isTyping", true}},  // another's flag
             {{"type", "typing"}, {"userId", "fremd"}, {"isTyping", "ja"}},  // unreadable
         })
        r.sende(m);
    // The last, valid claim proves the others were handled before it.
    r.sende({{"type", "caller_claim"}, {"fn", fn + 1}, {"fz", 1}, {"fi", "fremd"}});
    ASSERT_TRUE(warteBis([&] { return m_host->fahrerId == u"fremd"; }));
    // The claim with the counter jump also names "fremd", so the id alone does not prove that it
    // was dropped. Had it been taken, the counter would stand at fn + 5000; had the pong's claim
    // been taken, fn + 1 would have lost to fn + 3.
    EXPECT_EQ(m_host->fahrerNummer, fn + 1);
    EXPECT_EQ(cues, 0);
    EXPECT_EQ(uhren, 0);
    for (const SyncUser& u : m_host->users()) EXPECT_FALSE(u.isTyping) << u.id.toStdString();
    // The other guest has to learn of the new holder too, by way of the host.
    EXPECT_TRUE(warteBis([&] { return a.fahrerId == u"fremd"; }));
    // Now it holds the GO: its cue counts.
    r.sende({{"type", "active_cue"}, {"sceneId", "s"}, {"cueId", "c"}, {"label", "1"}});
    EXPECT_TRUE(warteBis([&] { return cues == 1; }));

    // Hellos with an empty id or the host's id are refused.
    for (const QString& id : {QString(), QStringLiteral("host")}) {
        // The code is right in both cases, so the id is the only ground for refusal.
        RohClient falsch(m_host->port);
        ASSERT_TRUE(falsch.warteOffen());
        falsch.hallo(id, QStringLiteral("4711"));
        ASSERT_TRUE(falsch.warteAuf("rejected")) << id.toStdString();
        EXPECT_EQ(falsch.vom("rejected")[0]["reason"], "id");
        EXPECT_TRUE(falsch.vom("users").empty());
    }
    // Still the host, Licht and "fremd": the two refused hellos left no entry behind.
    EXPECT_EQ(m_host->users().size(), 3);
}

// One guest claiming the GO as fast as it can: the host takes its first claim at once
// and folds the rest into the newest, taken when the guest's turn comes again; the other
// guests hear two claims, not five hundred. A claim at a hand's pace, of another guest
// during the flood or of the flooding guest once its turn is due, is taken and passed
// on the moment it arrives (the clock does not move meanwhile).
TEST_F(Sitzung, EineAnspruchsflutWirdZusammengefasst) {
    host();
    RohClient flut(m_host->port), hand(m_host->port), hoerer(m_host->port);
    // Pointers, because a QObject cannot be copied into the pair. Waiting for the list each time
    // makes sure that all three have joined before the flood starts.
    for (auto [r, id] : {std::pair{&flut, "flut"}, std::pair{&hand, "hand"}, std::pair{&hoerer, "hoerer"}}) {
        ASSERT_TRUE(r->warteOffen());
        r->hallo(QString::fromLatin1(id), QStringLiteral("4711"));
        ASSERT_TRUE(r->warteAuf("users"));
    }
    ASSERT_TRUE(warteBis([&] { return m_host->users().size() == 4; }));
    int meldungen = 0;
    // Connected only after everyone has joined, so the count covers the flood and not the joining.
    QObject::connect(m_host.get(), &SyncService::geaendert, [&] { ++meldungen; });
    // Gives the counters of one guest's claims in the order the listener heard them, which shows
    // which claims were passed on and which were folded away.
    const auto claims = [&](const char* von) {
        std::vector<int64_t> fn;
        for (const Json& m : hoerer.vom("caller_claim"))
            if (m["fi"] == von) fn.push_back(m["fn"].get<int64_t>());
        return fn;
    };
    const int64_t fn = m_host->fahrerNummer;
    for (int i = 1; i <= 500; ++i)
        flut.sende({{"type", "caller_claim"}, {"userId", "flut"}, {"fn", fn + i}, {"fz", 1000 + i}, {"fi", "flut"}});
    // Behind the flood: once the listener hears it, the host has handled every claim.
    flut.sende({{"type", "typing"}, {"userId", "flut"}, {"isTyping", true}});
    ASSERT_TRUE(hoerer.warteAuf("typing"));
    // Only the first of the 500 got through. The other 499 have shrunk to a single waiting claim,
    // fn + 500, because the clock has not moved.
    EXPECT_EQ(claims("flut"), std::vector<int64_t>{fn + 1});
    EXPECT_EQ(m_host->fahrerNummer, fn + 1);
    // The flood and the typing message make 501 messages, but the host reports at most three
    // changes.
    EXPECT_LE(meldungen, 3);

    // Another guest's claim is not held up by the flood's waiting claim.
    hand.sende({{"type", "caller_claim"}, {"userId", "hand"}, {"fn", fn + 2}, {"fz", 2000}, {"fi", "hand"}});
    // fn + 2 beats the fn + 1 in force. The flood's fn + 500 would beat both, but it is still
    // waiting and must not count yet.
    ASSERT_TRUE(warteBis([&] { return claims("hand") == std::vector<int64_t>{fn + 2}; }));
    EXPECT_EQ(m_host->fahrerId, QStringLiteral("hand"));

    // The flood's turn: its newest claim (the higher counter wins).
    zeit->vor(SyncService::kClaimAbstandMs);
    // Moving the clock is enough to release the waiting claim; its sender says nothing more.
    ASSERT_TRUE(warteBis([&] { return claims("flut").size() == 2; }));
    EXPECT_EQ(claims("flut").back(), fn + 500);
    EXPECT_EQ(m_host->fahrerId, QStringLiteral("flut"));
    EXPECT_EQ(m_host->fahrerNummer, fn + 500);

    // A turn later, the same guest claiming at a hand's pace is taken at once.
    zeit->vor(SyncService::kClaimAbstandMs);
    // Has to go above fn + 500, the counter now in force, or the claim would lose.
    hand.sende({{"type", "caller_claim"}, {"userId", "hand"}, {"fn", fn + 501}, {"fz", 3000}, {"fi", "hand"}});
    ASSERT_TRUE(warteBis([&] { return claims("hand").size() == 2; }));
    flut.sende({{"type", "caller_claim"}, {"userId", "flut"}, {"fn", fn + 502}, {"fz", 3001}, {"fi", "flut"}});
    ASSERT_TRUE(warteBis([&] { return claims("flut").size() == 3; }));
    EXPECT_EQ(m_host->fahrerNummer, fn + 502);
    // Three from the flooding guest (fn + 1, fn + 500, fn + 502) and two from the other (fn + 2,
    // fn + 501).
    EXPECT_EQ(hoerer.vom("caller_claim").size(), 5u);

    // A waiting claim comes before what its sender says next: the holder's cue counts.
    hand.sende({{"type", "caller_claim"}, {"userId", "hand"}, {"fn", fn + 503}, {"fz", 3002}, {"fi", "hand"}});
    int cues = 0;
    m_host->onActiveCue = [&](const QString&, const QString&, const QString&) { ++cues; };
    hand.sende({{"type", "caller_claim"}, {"userId", "hand"}, {"fn", fn + 504}, {"fz", 3003}, {"fi", "hand"}});
    // The GO is still with "flut" while fn + 504 waits. If the host read the cue before taking
    // that claim, it would drop it as coming from someone without the GO.
    hand.sende({{"type", "active_cue"}, {"sceneId", "s"}, {"cueId", "c"}, {"label", "1"}});
    ASSERT_TRUE(warteBis([&] { return cues == 1; }));
    EXPECT_EQ(m_host->fahrerNummer, fn + 504);
    // fn + 503 is absent: its sender had already had its turn at this clock time, so the claim
    // waited and was replaced by fn + 504.
    EXPECT_TRUE(warteBis([&] { return claims("hand") == std::vector<int64_t>{fn + 2, fn + 501, fn + 504}; }));
}

// A small message is read at once when nothing is open, but never before what was sent
// ahead of it: a claim behind a large note takes the GO only after the note.
TEST_F(Sitzung, EinAnspruchHinterEinerGrossenNotizKommtNachIhr) {
    host();
    RohClient r(m_host->port);
    ASSERT_TRUE(r.warteOffen());
    r.hallo(QStringLiteral("r1"), QStringLiteral("4711"));
    ASSERT_TRUE(r.warteAuf("users"));
    QStringList halterBeiNotiz;
    // Records who held the GO at the moment the note was handled, which is what shows the order of
    // the two messages.
    m_host->onNoteAdded = [&](const RehearsalNote&) { halterBeiNotiz << m_host->fahrerId; };
    const int64_t fn = m_host->fahrerNummer;
    RehearsalNote n;
    // 921600 characters, so the note takes far longer to arrive than the short claim behind it.
    n.text = QString(900 * 1024, u'n');
    r.sende({{"type", "note_add"}, {"note", n.toJson()}});
    r.sende({{"type", "caller_claim"}, {"fn", fn + 1}, {"fz", 1}, {"fi", "r1"}});
    ASSERT_TRUE(warteBis([&] { return m_host->fahrerId == u"r1"; }));
    // If the claim had overtaken the note, this would read "r1". The single entry also shows that
    // the note came once.
    EXPECT_EQ(halterBeiNotiz, QStringList{QStringLiteral("host")});
}

TEST_F(Sitzung, GrenzenDerNachrichten) {
    host();
    int notizen = 0;
    m_host->onNoteAdded = [&](const RehearsalNote&) { ++notizen; };
    // Before the hello: 64 KiB at most.
    RohClient gross(m_host->port);
    ASSERT_TRUE(gross.warteOffen());
    // 71680 bytes, just above the 65536 allowed before the hello.
    gross.sendeText(QString(70 * 1024, u'x'));
    EXPECT_TRUE(warteBis([&] { return gross.zu; }));

    RohClient r(m_host->port);
    ASSERT_TRUE(r.warteOffen());
    r.hallo(QStringLiteral("r1"), QStringLiteral("4711"));
    ASSERT_TRUE(r.warteAuf("users"));
    // After it, a large production passes, deep nesting is dropped, the line stays.
    RehearsalNote n;
    // More than four times the limit that applied before the hello, so this note passes only if
    // joining raises it.
    n.text = QString(300 * 1024, u'n');
    r.sende({{"type", "note_add"}, {"note", n.toJson()}});
    // 600 arrays inside each other. The message is well-formed and small, so it is the depth that
    // has it dropped.
    r.sendeText(QStringLiteral("{\"type\":\"note_add\",\"note\":") + QString(600, u'[') + QString(600, u']') + u'}');
    r.sendeText(QStringLiteral("kein json"));
    r.sendeText(QStringLiteral("[1,2]"));
    // Together with the two lines before it: text that is no JSON, JSON that is no object, and a
    // type that is no string. Each must be dropped without closing the connection.
    r.sende({{"type", 7}});
    RehearsalNote kurz;
    r.sende({{"type", "note_add"}, {"note", kurz.toJson()}});
    // The large note and the short one make two; the nested one would have made it three. The
    // short one was sent last, so the messages before it have been handled.
    EXPECT_TRUE(warteBis([&] { return notizen == 2; }));
    EXPECT_FALSE(r.zu);
}

TEST_F(Sitzung, HttpLeser) {
    host();
    struct Fall {
        QByteArray anfrage;
        QByteArray anfang;
    };
    // The path decides, not the method, the HTTP version or the query. Another path, a line that
    // is no request and a head of more than 1 MiB all get a 400.
    for (const Fall& f : std::vector<Fall>{
             {"GET /sitzung HTTP/1.1\r\n\r\n", "HTTP/1.1 200"},
             {"POST /sitzung?a=b HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 200"},
             {"DELETE /sitzung HTTP/1.0\r\n\r\n", "HTTP/1.1 200"},
             {"GET / HTTP/1.1\r\n\r\n", "HTTP/1.1 400"},
             {"GET /sitzung/x HTTP/1.1\r\n\r\n", "HTTP/1.1 400"},
             {"Unsinn\r\n\r\n", "HTTP/1.1 400"},
             {"GET /sitzung HTTP/1.1\r\nX: " + QByteArray(1024 * 1024, 'a') + "\r\n\r\n", "HTTP/1.1 400"},
         }) {
        const QByteArray a = httpFrage(m_host->port, f.anfrage);
        EXPECT_TRUE(a.startsWith(f.anfang)) << f.anfrage.left(40).toStdString() << " -> " << a.left(40).toStdString();
        // Ending with the blank line means that nothing follows the head.
        if (f.anfang.endsWith("400")) EXPECT_TRUE(a.endsWith("\r\n\r\n")) << "no body";
    }
    // An endless head is dropped after 10 s.
    QTcpSocket endlos;
    endlos.connectToHost(QStringLiteral("127.0.0.1"), quint16(m_host->port));
    ASSERT_TRUE(endlos.waitForConnected(10000));
    // The blank line that would end the head is left out, so the host keeps waiting for more.
    endlos.write("GET /sitzung HTTP/1.1\r\nX: 1\r\n");
    endlos.flush();
    EXPECT_FALSE(warteBis([&] { return endlos.state() == QAbstractSocket::UnconnectedState; }, 300));
    // 9000 ms leave the connection open and 1000 more reach the limit exactly. The 300 ms of real
    // time in between let a close that came too early show up.
    zeit->vor(9000);
    EXPECT_FALSE(warteBis([&] { return endlos.state() == QAbstractSocket::UnconnectedState; }, 300));
    zeit->vor(1000);
    EXPECT_TRUE(warteBis([&] { return endlos.state() == QAbstractSocket::UnconnectedState; }));
    // The guests are still served.
    SyncService& a = gast(QStringLiteral("Licht"));
    EXPECT_TRUE(warteBis([&] { return a.users().size() == 2; }));
}

TEST_F(Sitzung, StilleGaesteWerdenGetrennt) {
    host();
    RohClient r(m_host->port);
    ASSERT_TRUE(r.warteOffen());
    r.hallo(QStringLiteral("r1"), QStringLiteral("4711"));
    ASSERT_TRUE(r.warteAuf("users"));
    // The raw client sends only what the test tells it to, so no pong goes back. After 15 s of
    // silence it must still be in.
    zeit->vor(15000);
    EXPECT_FALSE(warteBis([&] { return r.zu; }, 300));
    // Nine steps of 500 ms at most, so the guest has to be dropped by 19.5 s of silence.
    EXPECT_TRUE(spaeterBis([&] { return r.zu; }, 4000, 500));
    // Only the host is left: the guest is gone from the list as well, not just disconnected.
    EXPECT_EQ(m_host->users().size(), 1);
}

TEST_F(Sitzung, GastMerktDenVerlust) {
    host();
    SyncService& a = gast(QStringLiteral("Licht"));
    ASSERT_TRUE(alleVerbunden(1));
    m_host->stop();
    // `m_host` is empty from here on, so helpers that read it, such as `gast` and `alleVerbunden`,
    // must not be called any more.
    m_host.reset();
    EXPECT_TRUE(warteBis([&] { return !a.isConnected; }));
    // Unlike after a wrong code, the guest goes on trying, and its status says so.
    EXPECT_EQ(a.statusText, QStringLiteral("Verbindung getrennt, versuche neu zu verbinden …"));
    EXPECT_TRUE(a.hasError);
}

TEST_F(Sitzung, UebergabeBeimVerlassen) {
    host();
    SyncService& a = gast(QStringLiteral("Licht"));
    SyncService& b = gast(QStringLiteral("Ton"));
    ASSERT_TRUE(alleVerbunden(2));
    // Port and chain are noted before the host leaves, to compare them with those of the
    // successor.
    const int sitzungsPort = m_host->port;
    const QString kette = *m_host->kette;
    bool fertig = false;
    m_host->verlassen([&] { fertig = true; });
    // The handover needs session time as well as network traffic, so the clock is moved in small
    // steps while both run.
    ASSERT_TRUE(spaeterBis([&] { return a.isHost && a.isConnected; }, 5000, 100));
    EXPECT_TRUE(warteBis([&] { return fertig; }));
    // The successor hosts on the same port and carries the chain on, so it stays the same session
    // for the guests.
    EXPECT_EQ(a.port, sitzungsPort);
    EXPECT_EQ(a.kette, kette);
    ASSERT_TRUE(a.gastgeberWechsel);
    // What `name` holds depends on `ich`: the new host sees the name of the one it took over from,
    // the other guests see the name of the new host. `weg` is false because the host left in an
    // orderly way.
    EXPECT_TRUE(a.gastgeberWechsel->ich);
    EXPECT_FALSE(a.gastgeberWechsel->weg);
    EXPECT_EQ(a.gastgeberWechsel->name, QStringLiteral("Regie"));
    // The code has gone over to the successor, so the session does not become open through the
    // change.
    EXPECT_TRUE(a.mitCode());
    // Two now: Licht as the host and Ton. The old host is no longer in the list.
    ASSERT_TRUE(spaeterBis([&] { return b.isConnected && b.users().size() == 2; }, 8000, 250));
    ASSERT_TRUE(b.gastgeberWechsel);
    EXPECT_FALSE(b.gastgeberWechsel->ich);
    EXPECT_FALSE(b.gastgeberWechsel->weg);
    EXPECT_EQ(b.gastgeberWechsel->name, QStringLiteral("Licht"));
    EXPECT_FALSE(m_host->isHost);
}

TEST_F(Sitzung, VerschwundenerGastgeberWirdErsetzt) {
    host();
    SyncService& a = gast(QStringLiteral("Licht"));
    SyncService& b = gast(QStringLiteral("Ton"));
    ASSERT_TRUE(alleVerbunden(2));
    // Read from the hand-moved clock, so the span measured below does not depend on how fast the
    // machine is.
    const qint64 weg = zeit->jetztMs();
    m_host.reset();  // closes every connection; the port refuses from now on
    ASSERT_TRUE(spaeterBis([&] { return a.isHost && a.isConnected; }, 12000, 250));
    const qint64 uebernommen = zeit->jetztMs();
    // The guests must give a vanished host at least 5 s before one takes over, or a short
    // interruption would already split the session.
    EXPECT_GE(uebernommen - weg, 5000);
    ASSERT_TRUE(a.gastgeberWechsel);
    EXPECT_TRUE(a.gastgeberWechsel->ich);
    // Set here, in contrast to the orderly handover: the host disappeared without passing the
    // session on.
    EXPECT_TRUE(a.gastgeberWechsel->weg);
    EXPECT_FALSE(b.isHost);
    ASSERT_TRUE(spaeterBis([&] { return b.isConnected && b.users().size() == 2; }, 12000, 250));
    ASSERT_TRUE(b.gastgeberWechsel);
    EXPECT_FALSE(b.gastgeberWechsel->ich);
    EXPECT_EQ(b.gastgeberWechsel->name, QStringLiteral("Licht"));
    EXPECT_TRUE(b.gastgeberWechsel->weg);
}

TEST_F(Sitzung, BelegterPort) {
    host();
    SyncService zweiter(zeit);
    // Asks for the very port the fixture's host is listening on. The failure is known when the
    // call returns, so nothing has to be waited for.
    zweiter.startHost({}, QStringLiteral("B"), QStringLiteral("regie"), std::nullopt, true, std::nullopt, m_host->port);
    EXPECT_FALSE(zweiter.isHost);
    EXPECT_TRUE(zweiter.hasError);
    EXPECT_EQ(zweiter.statusText, QStringLiteral("Konnte nicht hosten: Port %1 belegt oder von der Firewall blockiert.")
                                      .arg(m_host->port));
}

TEST_F(Sitzung, StopVergisstDieSitzungAberNichtDieHinweise) {
    host();
    int vergessen = 0;
    std::optional<Json> zuletzt;
    // The hook gets the record to keep, or an empty value when the session is to be forgotten.
    m_host->onMerken = [&](const std::optional<Json>& r) {
        zuletzt = r;
        if (!r) ++vergessen;
    };
    // The host's teardown stops it again: the hook must not outlive these locals.
    const auto ohneHaken = qScopeGuard([this] { m_host->onMerken = nullptr; });
    SyncService& a = gast(QStringLiteral("Licht"));
    ASSERT_TRUE(alleVerbunden(1));
    ASSERT_TRUE(zuletzt);
    // The record was renewed when the guest joined, so a session resumed from it knows whom to
    // look for.
    EXPECT_EQ((*zuletzt)["bekannte"].size(), 1u);
    EXPECT_EQ((*zuletzt)["pin"], "4711");
    // Set by hand, without any change of host, just to see whether `stop` leaves the notice alone.
    m_host->gastgeberWechsel = GastgeberWechsel{true, QStringLiteral("X"), false};
    m_host->stop();
    // Exactly once: a second call would mean that stopping forgets the session twice.
    EXPECT_EQ(vergessen, 1);
    EXPECT_TRUE(m_host->gastgeberWechsel);
    EXPECT_TRUE(m_host->me);
    EXPECT_FALSE(m_host->isHost);
    EXPECT_TRUE(warteBis([&] { return !a.isConnected; }));
}

}  // namespace
}  // namespace kulisso

namespace kulisso {
namespace {

using test::RohClient;
using test::warteBis;

// The same fixture under a suite name of its own, so the media tests can be picked by a filter.
class SitzungMedien : public Sitzung {};

TEST_F(SitzungMedien, GastHoltDateienVomHost) {
    host();
    QHash<QString, QByteArray> dateien;
    // The sizes sit on the edge of a piece: 196608 bytes fill one exactly, 196609 need a second
    // piece for a single byte.
    QByteArray genau(196608, '\0'), einsMehr(196609, '\0');
    // Bytes that vary instead of equal ones, so content that was shifted while being put together
    // would not compare equal.
    for (int i = 0; i < einsMehr.size(); ++i) einsMehr[i] = char(i * 7);
    genau = einsMehr.left(196608);
    dateien.insert(QStringLiteral("genau.wav"), genau);
    dateien.insert(QStringLiteral("mehr.png"), einsMehr);
    dateien.insert(QStringLiteral("leer.pdf"), QByteArray());
    m_host->onMediaDeliver = [&](const QString& name, std::function<void(std::optional<QByteArray>)> liefern) {
        // An empty file and one that does not exist are different answers: empty bytes for the
        // first, no value for the second.
        liefern(dateien.contains(name) ? std::optional<QByteArray>(dateien.value(name)) : std::nullopt);
    };
    SyncService& a = gast(QStringLiteral("Licht"));
    ASSERT_TRUE(alleVerbunden(1));
    QHash<QString, QByteArray> erhalten;
    a.onMediaReceived = [&](const QString& name, const QByteArray& b) { erhalten.insert(name, b); };
    a.requestMedia(QStringLiteral("genau.wav"));
    a.requestMedia(QStringLiteral("mehr.png"));
    a.requestMedia(QStringLiteral("leer.pdf"));
    a.requestMedia(QStringLiteral("fehlt.jpg"));
    // Four were asked for but only two arrive: neither the empty file nor the one the host lacks
    // is reported. That no request is left open shows that those two were brought to an end as
    // well.
    ASSERT_TRUE(warteBis([&] { return erhalten.size() == 2 && !Z::laeuftMedien(a); }));
    EXPECT_EQ(erhalten.value(QStringLiteral("genau.wav")), genau);
    EXPECT_EQ(erhalten.value(QStringLiteral("mehr.png")), einsMehr);
}

TEST_F(SitzungMedien, DieChunksEinerDatei) {
    host();
    const QByteArray inhalt(196609, 'k');
    m_host->onMediaDeliver = [&](const QString&, std::function<void(std::optional<QByteArray>)> liefern) {
        liefern(inhalt);
    };
    RohClient r(m_host->port);
    ASSERT_TRUE(r.warteOffen());
    r.hallo(QStringLiteral("r1"), QStringLiteral("4711"));
    ASSERT_TRUE(r.warteAuf("users"));
    r.sende({{"type", "media_req"}, {"name", "x.wav"}});
    ASSERT_TRUE(r.warteAuf("media_end"));
    ASSERT_EQ(r.vom("media_begin").size(), 1u);
    EXPECT_EQ(r.vom("media_begin")[0]["size"], 196609);
    const auto stuecke = r.vom("media_chunk");
    ASSERT_EQ(stuecke.size(), 2u);
    // 196608 bytes are 65536 groups of three, and each becomes four characters: 262144 without
    // padding. The one byte left over makes the second piece.
    EXPECT_EQ(stuecke[0]["data"].get<std::string>().size(), 262144u);
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(stuecke[1]["data"].get<std::string>())), "k");
}

// A guest that reads slowly, or not at all for a while, gets its file at its own pace:
// what waits for it at the host stays small (it is never taken out of the session for
// a file), and once it reads, the file arrives whole.
TEST_F(SitzungMedien, EinLangsamerGastBekommtSeineDateiInSeinemTakt) {
    host();
    // Far more than the sockets can buffer while nobody reads, so the rest has to wait in the
    // host.
    const QByteArray inhalt(16 * 1024 * 1024, 'm');
    m_host->onMediaDeliver = [&](const QString&, std::function<void(std::optional<QByteArray>)> liefern) {
        liefern(inhalt);
    };
    test::StillerGast still(m_host->port);
    ASSERT_TRUE(still.warteOffen());
    still.sende({{"type", "hello"}, {"name", "Still"}, {"role", "licht"}, {"id", "still"}, {"pin", "4711"},
                 {"fn", 0}, {"fz", 0}, {"fi", ""}});
    ASSERT_TRUE(warteBis([&] { return m_host->users().size() == 2; }));
    still.sende({{"type", "media_req"}, {"name", "gross.wav"}});
    // The sockets' buffers are full; from then on only a few pieces wait at the host.
    ASSERT_TRUE(warteBis([&] { return Z::rueckstau(*m_host, QStringLiteral("still")) > 0; }));
    // The allowed lead plus two pieces. Base64 makes a piece a third larger and 1024 covers the
    // message around it: 196608 bytes become 262144, or 263168 with that allowance.
    const qint64 hoechstens = SyncService::kMedienVorlauf + 2 * (SyncService::kStueck * 4 / 3 + 1024);
    // The condition is the failure: for 2 s of real time the backlog must not rise above the
    // bound, although the guest reads nothing.
    EXPECT_FALSE(warteBis([&] { return Z::rueckstau(*m_host, QStringLiteral("still")) > hoechstens; }, 2000))
        << Z::rueckstau(*m_host, QStringLiteral("still"));
    QByteArray gelesen;
    ASSERT_TRUE(warteBis([&] {
        // Reading does not wait, and the host runs in this same process. It can send more only
        // because the event loop gets its turn between two reads.
        still.lies(gelesen);
        // The end message comes last, so it is enough to look at the tail instead of searching all
        // megabytes again each time.
        return gelesen.right(1024).contains(R"("media_end")");
    }, 60000));
    // Counting in the raw bytes works because a server's frames are not masked. The division
    // rounds up: 16 MiB in pieces of 196608 bytes are 85 full ones and a rest, so 86.
    EXPECT_EQ(gelesen.count(R"("media_chunk")"), (inhalt.size() + SyncService::kStueck - 1) / SyncService::kStueck);
    // The guest stood still for a while and is nevertheless still in the session.
    EXPECT_EQ(m_host->users().size(), 2);
}

TEST_F(SitzungMedien, FremdeStueckeWerdenNichtAngenommen) {
    host();
    QHash<QString, QByteArray> erhalten;
    m_host->onMediaReceived = [&](const QString& name, const QByteArray& b) { erhalten.insert(name, b); };
    RohClient r(m_host->port);
    ASSERT_TRUE(r.warteOffen());
    r.hallo(QStringLiteral("r1"), QStringLiteral("4711"));
    ASSERT_TRUE(r.warteAuf("users"));
    // Sends a whole delivery of three messages. `begin` carries only the fields a case wants to
    // set; type and name are added to a copy.
    const auto liefere = [&](const std::string& name, const Json& begin, const QByteArray& daten) {
        Json b = begin;
        b["type"] = "media_begin";
        b["name"] = name;
        r.sende(b);
        r.sende({{"type", "media_chunk"}, {"name", name}, {"data", daten.toBase64().toStdString()}});
        r.sende({{"type", "media_end"}, {"name", name}});
    };
    // Not asked for.
    liefere("../x", {{"size", 3}}, "abc");
    liefere("a/b", {{"size", 3}}, "abc");
    // Asked for, but: no size; more than 2 GiB; more pieces than announced.
    struct Fall {
        std::string name;
        Json begin;
        QByteArray daten;
    };
    // The cases in order: no size at all, 3 GiB announced, and five bytes where three were
    // announced.
    for (const Fall& f : std::vector<Fall>{{"ohne.png", Json::object(), "abc"},
                                           {"riesig.png", {{"size", 3LL * 1024 * 1024 * 1024}}, "abc"},
                                           {"zuviel.png", {{"size", 3}}, "abcde"}}) {
        m_host->requestMedia(QString::fromStdString(f.name));
        // The delivery starts only once the request has arrived, so it cannot be turned down for
        // not having been asked for.
        ASSERT_TRUE(warteBis([&] {
            for (const Json& m : r.vom("media_req"))
                if (m["name"] == f.name) return true;
            return false;
        }));
        liefere(f.name, f.begin, f.daten);
    }
    // Then a proper one arrives and is the only one.
    m_host->requestMedia(QStringLiteral("gut.png"));
    // The three bad cases and this one make four requests.
    ASSERT_TRUE(warteBis([&] { return r.vom("media_req").size() == 4; }));
    liefere("gut.png", {{"size", 3}}, "abc");
    ASSERT_TRUE(warteBis([&] { return erhalten.contains(QStringLiteral("gut.png")); }));
    // Everything came over one connection in order, so the refused deliveries had been handled
    // before "gut.png" arrived.
    EXPECT_EQ(erhalten.size(), 1);
    EXPECT_EQ(erhalten.value(QStringLiteral("gut.png")), "abc");
    EXPECT_FALSE(r.zu);
}

TEST_F(SitzungMedien, HostFragtDieGaesteNacheinander) {
    host();
    SyncService& a = gast(QStringLiteral("Licht"));
    SyncService& b = gast(QStringLiteral("Ton"));
    ASSERT_TRUE(alleVerbunden(2));
    QStringList gefragt;
    a.onMediaDeliver = [&](const QString&, std::function<void(std::optional<QByteArray>)> liefern) {
        gefragt << QStringLiteral("a");
        // No value means that this guest lacks the file, and the host has to turn to the next one.
        liefern(std::nullopt);
    };
    b.onMediaDeliver = [&](const QString&, std::function<void(std::optional<QByteArray>)> liefern) {
        gefragt << QStringLiteral("b");
        liefern(QByteArray("bild"));
    };
    QByteArray erhalten;
    m_host->onMediaReceived = [&](const QString&, const QByteArray& x) { erhalten = x; };
    // A sent the production last: it is asked first, answers it lacks the file, then B.
    bool produktion = false;
    m_host->onProduction = [&](const Json&, const QString&) { produktion = true; };
    a.sendProduction(Json{{"id", "p"}});
    // The host must have the production before the request goes out, because the order of asking
    // depends on who sent it last.
    ASSERT_TRUE(warteBis([&] { return produktion; }));
    m_host->requestMedia(QStringLiteral("foto.jpg"));
    ASSERT_TRUE(warteBis([&] { return erhalten == "bild"; }));
    // Each guest was asked once and b only after a had answered.
    EXPECT_EQ(gefragt, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

}  // namespace
}  // namespace kulisso

namespace kulisso {
namespace {

using test::warteBis;

TEST_F(Sitzung, ZweiHostsEinerKetteFindenZusammen) {
    // B's port, free again.
    SyncService platz(zeit);
    // Both placeholder hosts run at the same time before either is stopped, so the two ports are
    // sure to differ.
    platz.startHost({}, QStringLiteral("x"), QStringLiteral("x"), std::nullopt, true, std::nullopt, 0);
    const int portB = platz.port;
    SyncService platzA(zeit);
    platzA.startHost({}, QStringLiteral("x"), QStringLiteral("x"), std::nullopt, true, std::nullopt, 0);
    const int portA = platzA.port;
    platz.stop();
    platzA.stop();
    // A takes a remembered session up while B is not there: A hosts again and knows B.
    SyncService a(zeit);
    a.wiederAufnehmen(Json{{"kette", "K"}, {"port", portA}, {"name", "A"}, {"gastgeber", true},
                           {"bekannte", Json::array({Json{{"id", "host"}, {"adresse", "127.0.0.1"}, {"port", portB}}})}});
    // Nobody listens on B's port yet, so A finds no other member and takes up hosting itself.
    ASSERT_TRUE(warteBis([&] { return a.isHost && a.isConnected; }));
    SyncService b(zeit);
    // B hosts the same chain on the port A remembers, which leaves two hosts in one session.
    b.startHost({}, QStringLiteral("B"), QStringLiteral("regie"), std::nullopt, true, QStringLiteral("K"), portB);
    ASSERT_TRUE(b.isHost);
    // "host" sorts before A's "host-…": A yields at its next repair pass and joins B.
    // A learns who hosts from B's list of users, read after its line is up.
    EXPECT_TRUE(spaeterBis([&] { return !a.isHost && a.isConnected && b.users().size() == 2 && a.gastgeberWechsel; }, 8000,
                           500));
    ASSERT_TRUE(a.gastgeberWechsel);
    EXPECT_FALSE(a.gastgeberWechsel->ich);
    // A is a guest now, so the name is that of the host it joined.
    EXPECT_EQ(a.gastgeberWechsel->name, QStringLiteral("B"));
    // A host with guests never yields.
    EXPECT_TRUE(b.isHost);
}

}  // namespace
}  // namespace kulisso
