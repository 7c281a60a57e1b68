// The output window's application against a host spoken from a test Bote on
// "kulisso/ausgabe_fenster": reporting ready, taking states (malformed ones included),
// the pointer by mode, mirroring, and its trace.

#include "screens/uebertitel/ausgabe_fenster_app.h"
#include "screens/uebertitel/uebertitel_bild.h"
#include "gemeinsam/warten.h"

#include <QTest>

#include <gtest/gtest.h>

using kulisso::test::warteBis;

using namespace kulisso;

namespace {

// Builds one state as the JSON text the host sends. The fade time of 0 lets a test grab the
// picture right after sending, and textX 0.2 puts the text off centre so that mirroring is
// visible. All three placeholders are filled by a single arg() call, so a "%" inside one argument
// is not replaced by a later one.
QString fensterZustand(const QString& modus, bool spiegeln, const char* titel = "t1") {
    return QStringLiteral(R"({"konfig":{"id":"a","name":"Oper","modus":"%1","spiegelnWaagerecht":%2,"ueberblendenMs":0,"textX":0.2},)"
                          R"("bildBreite":1920.6,"bildHoehe":1080,"titel":{"id":"%3","stimmen":[{"rolle":"",)"
                          R"("zeilen":["Zu Hilfe!"],"zeilen2":[]}]},"testbild":false})")
        .arg(modus, spiegeln ? "true" : "false", QString::fromLatin1(titel));
}

// Plays the host's end of the channel: it answers "bereit" with a fixed value and collects what
// the application reports, in order of arrival.
class FensterHost {
public:
    explicit FensterHost(Bote& bote, QVariant bereitAntwort) : kanal_(QStringLiteral("kulisso/ausgabe_fenster"), bote) {
        // The handler captures this, so the object has to outlive the application that calls it.
        // The tests declare line, host and application in that order, which destroys the
        // application first.
        kanal_.setzeBehandler([this, bereitAntwort](const KanalAufruf& a, KanalErgebnis e) {
            if (a.methode == QLatin1String("bereit")) {
                ++bereit;
                return e.wert(bereitAntwort);
            }
            // Trace and error calls, like any other method, get an empty answer.
            if (a.methode == QLatin1String("spur")) spuren << a.argumente.toMap().value("text").toString();
            if (a.methode == QLatin1String("fehler")) fehler << a.argumente.toMap().value("text").toString();
            e.wert();
        });
    }
    // Sends one "daten" and waits for its answer.
    void daten(const QVariant& wert) {
        // The callback writes to the local flag by reference, hence the wait before returning. A
        // timeout marks the test as failed but leaves only this function; the calling test goes
        // on.
        QObject kontext;
        bool fertig = false;
        kanal_.rufe(QStringLiteral("daten"), wert, &kontext, [&](const KanalAntwort&) { fertig = true; });
        ASSERT_TRUE(warteBis([&] { return fertig; }));
    }
    int bereit = 0;
    QStringList spuren, fehler;

private:
    // Declared last, so it is built after the counter and lists its handler writes to and
    // destroyed before them.
    Kanal kanal_;
};

}  // namespace

TEST(AusgabeFensterApp, MeldetSichUndNimmtNurLesbareStaende) {
    KanalLeitung leitung;
    FensterHost host(leitung.hostSeite, QVariant());
    AusgabeFensterApp app(leitung.appSeite);
    app.resize(480, 270);
    // This trace line is the point to wait for: by then the "bereit" call must have been counted,
    // exactly once.
    ASSERT_TRUE(warteBis([&] { return host.spuren.contains("bei Kulisso gemeldet"); }));
    EXPECT_EQ(host.bereit, 1);
    EXPECT_EQ(host.spuren.first(), "Programm startet");
    // No state from the host: black, pointer hidden.
    EXPECT_FALSE(app.zustand());
    EXPECT_EQ(app.cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(qGray(app.grab().toImage().pixel(240, 135)), 0);

    struct Fall {
        const char* name;
        QVariant wert;
        std::optional<QString> spur;  // the trace line it leaves, none when ignored
    };
    // Values that are not text are dropped without a trace; text that gives no state leaves one
    // line with its length, 2 for "{}" and 9 for the cut-off "{"konfig"".
    const QList<Fall> ignoriert = {
        {"Map", QVariantMap{{"konfig", QVariantMap{{"id", "a"}}}}, std::nullopt},
        {"Zahl", 42, std::nullopt},
        {"leere Map als Text", QStringLiteral("{}"), QStringLiteral("Stand nicht lesbar (2 Zeichen)")},
        {"kein JSON", QStringLiteral("{\"konfig\""), QStringLiteral("Stand nicht lesbar (9 Zeichen)")},
    };
    for (const Fall& f : ignoriert) {
        const qsizetype vorher = host.spuren.size();
        host.daten(f.wert);
        EXPECT_FALSE(app.zustand()) << f.name;
        if (f.spur) {
            EXPECT_EQ(host.spuren.size(), vorher + 1) << f.name;
            // value() yields an empty string if the line is missing, so the comparison fails
            // instead of reading past the end.
            EXPECT_EQ(host.spuren.value(vorher), *f.spur) << f.name;
        } else {
            EXPECT_EQ(host.spuren.size(), vorher) << f.name;
        }
    }

    host.daten(fensterZustand("vollbild", false));
    ASSERT_TRUE(app.zustand());
    // The width 1920.6 is rounded to 1921 in the trace.
    EXPECT_EQ(host.spuren.last(),
              "Stand: an=true, Testbild=false, Spiegeln=false/false, Titel=t1, Bild=1921x1080, angehängt=true");
    EXPECT_EQ(app.cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(app.bild()->daten().name, "Oper");
    // The picture's own flag is true although the configuration has mirroring off: it permits
    // mirroring, and the configuration decides whether it happens.
    EXPECT_TRUE(app.bild()->daten().spiegeln);
    // Unreadable after a good one: the good picture stays.
    host.daten(QStringLiteral("{}"));
    EXPECT_EQ(app.zustand()->titel->id(), "t1");
    host.daten(fensterZustand("fenster", false, "t2"));
    EXPECT_EQ(app.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(app.zeilen(), QStringList{"Zu Hilfe!"});
    EXPECT_TRUE(host.fehler.isEmpty());
}

TEST(AusgabeFensterApp, ZustandBeimMeldenUndSpiegeln) {
    KanalLeitung leitung;
    FensterHost host(leitung.hostSeite, fensterZustand("vollbild", true));
    AusgabeFensterApp app(leitung.appSeite);
    app.resize(480, 270);
    // The state the host held while the window started arrives with the reply to "bereit".
    ASSERT_TRUE(warteBis([&] { return app.zustand().has_value(); }));
    EXPECT_TRUE(app.zustand()->konfig.spiegelnWaagerecht);
    // Returns the box around all pixels brighter than 128, not just its centre.
    auto helleMitte = [&] {
        QRect r;
        const QImage bild = app.grab().toImage();
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                if (qGray(bild.pixel(x, y)) > 128) r |= QRect(x, y, 1, 1);
        return r;
    };
    // The text's anchor at a fifth of the width: mirrored it lands at four fifths.
    const QRect gespiegelt = helleMitte();
    host.daten(fensterZustand("vollbild", false));
    const QRect gerade = helleMitte();
    ASSERT_FALSE(gerade.isEmpty());
    EXPECT_LT(gerade.center().x(), 240);
    EXPECT_GT(gespiegelt.center().x(), 240);
    // Mirroring maps column x to 479 - x, so a right edge at 150 would become a left edge at 329;
    // 2 pixels are allowed for smoothing.
    EXPECT_NEAR(gespiegelt.left(), 480 - 1 - gerade.right(), 2);
}
