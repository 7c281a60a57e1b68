// The named channels: value codec, answers, copies and delivery on the event loop.

#include "qt_umgebung.h"
#include "gemeinsam/warten.h"

#include <QDate>
#include <QThread>

#include <limits>
#include <thread>

using kulisso::test::warteBis;

using namespace kulisso;
using kulisso::test::rufeUndWarte;

namespace {

// Checks the codec that turns a QVariant into bytes and back, and the calls that use it between
// two connected Bote objects. A call names a channel and a method, crosses to the handler
// registered under that name on the other side, and the handler's KanalErgebnis carries the answer
// back to the caller's callback. Both directions are delivered by the event loop, so the tests
// either use rufeUndWarte or call rufe and then let warteBis run the loop.
QVariant verschachtelt() {
    // The numbers are already in the form decoding yields, qlonglong instead of int, so the map
    // can be compared with itself after a round trip. The byte array needs its length of 3: taken
    // as a C string it would end at the leading zero byte and be empty.
    return QVariantMap{
        {QStringLiteral("titel"), QStringLiteral("Bühne ✓")},
        {QStringLiteral("liste"),
         QVariantList{qlonglong(1), 2.5, QByteArray("\0\1\2", 3), QVariant(), true,
                      QVariantMap{}, QVariantList{}}},
        {QStringLiteral("leer"), QString()},
    };
}

// One codec case: hinein is encoded, heraus is what decoding must give. They differ where the
// codec normalises, as with int 42, which returns as qlonglong 42.
struct Wertfall {
    const char* name;
    QVariant hinein;
    QVariant heraus;
};

class KanalTest : public ::testing::Test {
protected:
    void SetUp() override { test::qtStarten(); }
};

}  // namespace

TEST_F(KanalTest, WerteKommenUnveraendertZurueck) {
    const QList<Wertfall> faelle = {
        {"null", QVariant(), QVariant()},
        {"wahr", true, true},
        {"falsch", false, false},
        {"int wird 64 Bit", 42, qlonglong(42)},
        {"kleinste Zahl", std::numeric_limits<qlonglong>::min(), std::numeric_limits<qlonglong>::min()},
        {"groesste Zahl", std::numeric_limits<qlonglong>::max(), std::numeric_limits<qlonglong>::max()},
        {"real", -1234.5625, -1234.5625},
        {"text", QStringLiteral("Übertitel – „Akt 1“"), QStringLiteral("Übertitel – „Akt 1“")},
        {"bytes mit Nullen", QByteArray("a\0b", 3), QByteArray("a\0b", 3)},
        {"Textliste wird Liste", QStringList{"a", "b"}, QVariantList{QStringLiteral("a"), QStringLiteral("b")}},
        {"verschachtelt", verschachtelt(), verschachtelt()},
    };
    for (const Wertfall& f : faelle) {
        const QVariant zurueck = kanalDekodieren(kanalKodieren(f.hinein));
        // The type is compared on its own because QVariant's == converts between numeric types, so
        // an int 42 would pass as equal to a qlonglong 42.
        EXPECT_EQ(zurueck.typeId(), f.heraus.typeId()) << f.name;
        EXPECT_EQ(zurueck, f.heraus) << f.name;
    }
}

TEST_F(KanalTest, KaputteBytesWerfenStattAbzustuerzen) {
    const QByteArray gut = kanalKodieren(verschachtelt());
    // Cuts the encoding at each length from 0 to one byte short, so the end of the input is met
    // inside each kind of value it holds.
    for (qsizetype n = 0; n < gut.size(); ++n)
        EXPECT_THROW(kanalDekodieren(gut.left(n)), KanalFehler) << "Praefix " << n;
    // A complete value followed by one more byte is refused as well: decoding must use up its
    // whole input.
    EXPECT_THROW(kanalDekodieren(gut + '\0'), KanalFehler);
    // A list that claims four billion elements must not size an allocation.
    EXPECT_THROW(kanalDekodieren(QByteArray("\x07\xff\xff\xff\xff\x00", 6)), KanalFehler);
    EXPECT_THROW(kanalDekodieren(QByteArray("\x63", 1)), KanalFehler);
    EXPECT_THROW(kanalKodieren(QDate(2024, 1, 1)), KanalFehler);
    // 2^64 - 1 does not fit the signed 64-bit number of the codec, whose largest value is 2^63 -
    // 1; a plain cast would turn it into -1.
    EXPECT_THROW(kanalKodieren(std::numeric_limits<qulonglong>::max()), KanalFehler);
}

TEST_F(KanalTest, AntwortFehlerUndNichtImplementiert) {
    KanalLeitung leitung;
    Kanal(QStringLiteral("probe"), leitung.hostSeite).setzeBehandler([](const KanalAufruf& a, KanalErgebnis e) {
        if (a.methode == QLatin1String("echo"))
            e.wert(a.argumente);
        else if (a.methode == QLatin1String("kaputt"))
            e.fehler(QStringLiteral("geht-nicht"), QStringLiteral("Kaputt"), QVariantMap{{"n", 3}});
        else
            e.nichtImplementiert();
    });

    const auto echo = rufeUndWarte(leitung.appSeite, "probe", "echo", verschachtelt());
    ASSERT_TRUE(echo && echo->istWert());
    EXPECT_EQ(echo->wert, verschachtelt());

    const auto fehler = rufeUndWarte(leitung.appSeite, "probe", "kaputt");
    ASSERT_TRUE(fehler && fehler->istFehler());
    EXPECT_EQ(fehler->code, "geht-nicht");
    EXPECT_EQ(fehler->nachricht, "Kaputt");
    // Error details cross through the codec like any value, so the int 3 arrives as qlonglong.
    EXPECT_EQ(fehler->details, (QVariantMap{{"n", qlonglong(3)}}));

    const auto andere = rufeUndWarte(leitung.appSeite, "probe", "gibtsnicht");
    ASSERT_TRUE(andere);
    EXPECT_TRUE(andere->istNichtImplementiert());

    // No handler on the other side, and none for the asking side's own handler either.
    for (Bote* b : {&leitung.appSeite, &leitung.hostSeite}) {
        // The app side asks the host for a channel it lacks. The host side asks for "probe", which
        // is registered on the host itself: a call goes to the other side's handlers, so its own
        // one must not answer.
        const auto unbekannt = rufeUndWarte(*b, b == &leitung.appSeite ? "unbekannt" : "probe", "echo");
        ASSERT_TRUE(unbekannt);
        EXPECT_TRUE(unbekannt->istNichtImplementiert());
    }
}

TEST_F(KanalTest, WerteKreuzenAlsKopien) {
    KanalLeitung leitung;
    char hostPuffer[] = "antwort";
    QVariant erhalten;
    Kanal(QStringLiteral("probe"), leitung.hostSeite).setzeBehandler([&](const KanalAufruf& a, KanalErgebnis e) {
        erhalten = a.argumente;
        // fromRawData points into the buffer without copying, so an answer passed on as a mere
        // QByteArray copy would show the X written next.
        e.wert(QByteArray::fromRawData(hostPuffer, 7));
        hostPuffer[0] = 'X';  // after answering: the caller must still see the answer
    });

    char appPuffer[] = "frage";
    QObject kontext;
    std::optional<KanalAntwort> antwort;
    leitung.appSeite.rufe("probe", "echo", QByteArray::fromRawData(appPuffer, 5), &kontext,
                          [&](const KanalAntwort& a) { antwort = a; });
    appPuffer[0] = 'X';  // before the handler runs: it must still see the call
    ASSERT_TRUE(warteBis([&] { return antwort.has_value(); }));
    EXPECT_EQ(erhalten.toByteArray(), QByteArray("frage"));
    EXPECT_EQ(antwort->wert.toByteArray(), QByteArray("antwort"));
}

TEST_F(KanalTest, UngueltigerWertErreichtDenBehandlerNicht) {
    KanalLeitung leitung;
    int aufrufe = 0;
    Kanal(QStringLiteral("probe"), leitung.hostSeite).setzeBehandler([&](const KanalAufruf&, KanalErgebnis e) {
        ++aufrufe;
        e.wert(QVariantMap{{"datum", QDate(2024, 5, 1)}});
    });
    // The date sits inside a list, so the check has to reach nested values. The caller gets the
    // failure as an ordinary error answer, not as an exception from the call.
    const auto zuRufen = rufeUndWarte(leitung.appSeite, "probe", "x", QVariantList{QDate(2024, 1, 1)});
    ASSERT_TRUE(zuRufen && zuRufen->istFehler());
    EXPECT_EQ(zuRufen->code, "ungueltiger-wert");
    EXPECT_EQ(aufrufe, 0);

    // An answer that cannot cross becomes an error too.
    const auto antwort = rufeUndWarte(leitung.appSeite, "probe", "x");
    ASSERT_TRUE(antwort && antwort->istFehler());
    EXPECT_EQ(antwort->code, "ungueltiger-wert");
    // The handler did run for this second call; its answer was what got replaced by the error.
    EXPECT_EQ(aufrufe, 1);
}

TEST_F(KanalTest, ZustellungErstAufDerEreignisschleife) {
    KanalLeitung leitung;
    bool behandelt = false;
    Kanal(QStringLiteral("probe"), leitung.hostSeite).setzeBehandler([&](const KanalAufruf&, KanalErgebnis e) {
        behandelt = true;
        e.wert(1);
    });
    QObject kontext;
    bool beantwortet = false;
    leitung.appSeite.rufe("probe", "x", {}, &kontext, [&](const KanalAntwort&) { beantwortet = true; });
    // Must follow the call directly, before anything runs the event loop: rufe has to return with
    // neither handler nor callback run.
    EXPECT_FALSE(behandelt);
    EXPECT_FALSE(beantwortet);
    EXPECT_TRUE(warteBis([&] { return beantwortet; }));
}

TEST_F(KanalTest, SpaeteVerloreneUndDoppelteAntworten) {
    KanalLeitung leitung;
    // Holds a copy of the handler's ergebnis beyond the handler's return. The call stays open as
    // long as a copy exists that could still answer it.
    std::optional<KanalErgebnis> gemerkt;
    Kanal(QStringLiteral("probe"), leitung.hostSeite).setzeBehandler([&](const KanalAufruf& a, KanalErgebnis e) {
        if (a.methode == QLatin1String("spaeter")) gemerkt = e;
        if (a.methode == QLatin1String("doppelt")) {
            e.wert(QStringLiteral("erste"));
            e.wert(QStringLiteral("zweite"));
        }
        // "vergessen": the handler drops its ergebnis without answering
    });
    QObject kontext;

    // Kept by the handler: no answer until it answers, here from another thread; the
    // answer still arrives on the caller's thread.
    std::optional<KanalAntwort> spaet;
    QThread* zugestellt = nullptr;
    leitung.appSeite.rufe("probe", "spaeter", {}, &kontext, [&](const KanalAntwort& a) {
        spaet = a;
        zugestellt = QThread::currentThread();
    });
    ASSERT_TRUE(warteBis([&] { return gemerkt.has_value(); }));
    // Runs the loop for a while, so that an answer sent too early would have arrived before the
    // next check.
    QTest::qWait(20);
    EXPECT_FALSE(spaet.has_value());
    // The thread answers through its own copy, and join makes sure that has happened. The reset
    // after it then drops an already answered ergebnis, and empties gemerkt so that the next wait
    // really waits for the next call.
    std::thread([e = *gemerkt] { e.wert(7); }).join();
    gemerkt.reset();
    ASSERT_TRUE(warteBis([&] { return spaet.has_value(); }));
    EXPECT_EQ(spaet->wert.toLongLong(), 7);
    EXPECT_EQ(zugestellt, QThread::currentThread());

    // Kept and then dropped without an answer: an empty reply.
    std::optional<KanalAntwort> verloren;
    leitung.appSeite.rufe("probe", "spaeter", {}, &kontext, [&](const KanalAntwort& a) { verloren = a; });
    ASSERT_TRUE(warteBis([&] { return gemerkt.has_value(); }));
    gemerkt.reset();
    ASSERT_TRUE(warteBis([&] { return verloren.has_value(); }));
    // An unanswered call counts as a value, an invalid QVariant, and is thereby distinct from "not
    // implemented".
    EXPECT_TRUE(verloren->istWert());
    EXPECT_FALSE(verloren->wert.isValid());

    const auto vergessen = rufeUndWarte(leitung.appSeite, "probe", "vergessen");
    ASSERT_TRUE(vergessen && vergessen->istWert());
    EXPECT_FALSE(vergessen->wert.isValid());

    const auto doppelt = rufeUndWarte(leitung.appSeite, "probe", "doppelt");
    ASSERT_TRUE(doppelt);
    EXPECT_EQ(doppelt->wert.toString(), "erste");
}

TEST_F(KanalTest, GegenueberOderKontextWeg) {
    auto* host = new Bote;
    Bote app;
    Bote::verbinde(*host, app);
    Kanal(QStringLiteral("probe"), *host).setzeBehandler([](const KanalAufruf&, KanalErgebnis e) { e.wert(1); });

    // The call is posted, then its receiver goes away before the loop runs.
    QObject kontext;
    std::optional<KanalAntwort> antwort;
    app.rufe("probe", "x", {}, &kontext, [&](const KanalAntwort& a) { antwort = a; });
    // The caller must still get an answer for the call in flight, or it would wait without end.
    delete host;
    ASSERT_TRUE(warteBis([&] { return antwort.has_value(); }));
    EXPECT_TRUE(antwort->istNichtImplementiert());

    // A caller's context that is gone gets no callback; later calls still do.
    KanalLeitung leitung;
    Kanal(QStringLiteral("probe"), leitung.hostSeite).setzeBehandler([](const KanalAufruf&, KanalErgebnis e) { e.wert(1); });
    bool gerufen = false;
    auto* kurz = new QObject;
    leitung.appSeite.rufe("probe", "x", {}, kurz, [&](const KanalAntwort&) { gerufen = true; });
    delete kurz;
    // This call also serves as the wait: it runs the event loop, giving the first reply its chance
    // to arrive before gerufen is checked.
    const auto danach = rufeUndWarte(leitung.appSeite, "probe", "x");
    ASSERT_TRUE(danach && danach->istWert());
    EXPECT_FALSE(gerufen);
}
