// The decoder of a view's page pictures with pictures made behind a gate the test
// opens: a newer request wins over an older one, a picture made ahead never holds up a
// paint nor the page turned to next, the window and the bounds on what is kept, and
// bytes that do not decode.

#include "gemeinsam/voraus_normal.h"
#include "gemeinsam/warten.h"
#include "services/seitenbilder/seiten_dekodierer.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

namespace kulisso::test {
namespace {

// Pictures of one grey each, made when the gate is open (or at once). Declared after
// the decoder, the gate opens before the decoder waits for its workers; what a picture
// counts into is declared before it.
class SdTor {
public:
    ~SdTor() { z_->offen.release(1000); }
    void oeffnen() { z_->offen.release(1000); }
    SeitenDekodierer::Machen bild(int grau, bool warten = true) {
        return [z = z_, grau, warten] {
            ++z->davor;
            if (warten) z->offen.acquire();
            ++z->gemacht;
            QImage b(16, 16, QImage::Format_RGB32);
            b.fill(qRgb(grau, grau, grau));
            return b;
        };
    }
    int davor() const { return z_->davor; }    // pictures begun
    int gemacht() const { return z_->gemacht; }  // and made

private:
    struct Zustand {
        QSemaphore offen;
        std::atomic_int davor{0}, gemacht{0};
    };
    std::shared_ptr<Zustand> z_ = std::make_shared<Zustand>();
};

int sdGrau(const QImage* b) { return b ? qRed(b->pixel(0, 0)) : -1; }

// `gemacht` pictures were made behind the gate, and `ankuenfte` pictures in all have
// reached the decoder on the event loop (kept or thrown away).
void sdAngekommen(const SeitenDekodierer& d, const SdTor& tor, int gemacht, int ankuenfte) {
    ASSERT_TRUE(warteBis([&] { return tor.gemacht() >= gemacht && d.ankuenfte() >= ankuenfte; }));
}

constexpr QSize kKlein(16, 16), kMittel(32, 32), kGross(64, 64);

TEST(SeitenDekodierer, NeuereAnfrageGewinnt) {
    // The older request's pictures wait behind `alt`, the newer ones behind `neu`; `alt`
    // opens first, so an older picture that counted would be there before the newer one.
    struct Fall {
        const char* name;
        std::function<void(SeitenDekodierer&, SdTor& alt, SdTor& neu)> schritte;
        int altGemacht, neuGemacht;  // pictures made behind each gate
        QSize groesse;               // page 0 holds at this size
        int grau;                    // this grey, -1 for none
        int fertigMeldungen;
    };
    const QList<Fall> faelle = {
        {"bytes replaced while the old picture is made",
         [](SeitenDekodierer& d, SdTor& alt, SdTor& neu) {
             d.machen(0, kKlein, alt.bild(10));
             warteBis([&] { return alt.davor() == 1; });
             d.vergessen(0);
             d.machen(0, kKlein, neu.bild(200));
         },
         1, 1, kKlein, 200, 1},
        {"another document while the picture is made",
         [](SeitenDekodierer& d, SdTor& alt, SdTor&) {
             d.machen(0, kKlein, alt.bild(10));
             warteBis([&] { return alt.davor() == 1; });
             d.leeren();
         },
         1, 0, kKlein, -1, 0},
        {"sizes asked while one is made: the newest follows it, none between",
         [](SeitenDekodierer& d, SdTor& alt, SdTor& neu) {
             d.machen(0, kKlein, alt.bild(10));
             d.machen(0, kMittel, neu.bild(20));
             d.machen(0, kGross, neu.bild(30));
         },
         1, 1, kGross, 30, 2},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        SeitenDekodierer d;
        SdTor alt, neu;
        QSignalSpy fertig(&d, &SeitenDekodierer::fertig);
        f.schritte(d, alt, neu);
        alt.oeffnen();
        ASSERT_NO_FATAL_FAILURE(sdAngekommen(d, alt, f.altGemacht, f.altGemacht));
        neu.oeffnen();
        ASSERT_NO_FATAL_FAILURE(sdAngekommen(d, neu, f.neuGemacht, f.altGemacht + f.neuGemacht));
        EXPECT_EQ(alt.gemacht(), f.altGemacht);
        EXPECT_EQ(neu.gemacht(), f.neuGemacht);
        EXPECT_EQ(sdGrau(d.bild(0, f.groesse)), f.grau);
        EXPECT_EQ(fertig.size(), f.fertigMeldungen);
        if (f.groesse == kGross) EXPECT_FALSE(d.hat(0, kMittel));
    }
}

TEST(SeitenDekodierer, VorausHaeltKeineMalereiAuf) {
    std::atomic_int vorausGemacht{0};
    const VorausNormal normal;
    SeitenDekodierer d;
    SdTor tor;
    // Both threads for pictures ahead are busy.
    d.machen(1, kKlein, tor.bild(1), true);
    d.machen(2, kKlein, tor.bild(2), true);
    ASSERT_TRUE(warteBis([&] { return tor.davor() == 2; }));
    // Page 5 ahead waits in the queue; a paint asks for it meanwhile.
    d.machen(5, kKlein, [&vorausGemacht] {
        ++vorausGemacht;
        return QImage(16, 16, QImage::Format_RGB32);
    }, true);
    d.machen(5, kKlein, tor.bild(50, false));
    EXPECT_TRUE(warteBis([&] { return d.hat(5, kKlein); }));  // while the gate is still closed
    EXPECT_EQ(sdGrau(d.bild(5, kKlein)), 50);
    tor.oeffnen();
    ASSERT_NO_FATAL_FAILURE(sdAngekommen(d, tor, 3, 3));
    EXPECT_EQ(vorausGemacht, 0);  // called off before it began
    EXPECT_TRUE(d.hat(1, kKlein) && d.hat(2, kKlein));
}

TEST(SeitenDekodierer, NaechsteSeiteWartetNichtAufLeerlauf) {
    // Both threads for pictures farther ahead are held by the gate: the page after the
    // open one is made all the same, asked for as the next one or become it by a flip.
    struct Fall {
        const char* name;
        std::function<void(SeitenDekodierer&, const SeitenDekodierer::Machen&)> schritte;
        int seite;
    };
    const QList<Fall> faelle = {
        {"asked ahead as the page after the open one",
         [](SeitenDekodierer& d, const SeitenDekodierer::Machen& m) { d.machen(11, kKlein, m, true); }, 11},
        {"asked ahead two pages on, then the reader turns one",
         [](SeitenDekodierer& d, const SeitenDekodierer::Machen& m) {
             d.machen(12, kKlein, m, true);
             d.aufgeschlagen(11, 5);
         },
         12},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        std::atomic_int gemacht{0};
        const VorausNormal normal;
        SeitenDekodierer d;
        SdTor tor;
        d.aufgeschlagen(10, 5);
        d.machen(13, kKlein, tor.bild(13), true);
        d.machen(14, kKlein, tor.bild(14), true);
        ASSERT_TRUE(warteBis([&] { return tor.davor() == 2; }));
        f.schritte(d, [&gemacht, grau = f.seite] {
            ++gemacht;
            QImage b(16, 16, QImage::Format_RGB32);
            b.fill(qRgb(grau, grau, grau));
            return b;
        });
        EXPECT_TRUE(warteBis([&] { return d.hat(f.seite, kKlein); }));  // while the gate is still closed
        EXPECT_EQ(sdGrau(d.bild(f.seite, kKlein)), f.seite);
        tor.oeffnen();
        ASSERT_NO_FATAL_FAILURE(sdAngekommen(d, tor, 2, 3));
        EXPECT_EQ(gemacht, 1) << "the request queued on the idle pool was called off";
        EXPECT_TRUE(d.hat(13, kKlein) && d.hat(14, kKlein));
    }
}

TEST(SeitenDekodierer, FensterUndGrenze) {
    const qint64 einBild = QImage(16, 16, QImage::Format_RGB32).sizeInBytes();
    struct Fall {
        const char* name;
        SeitenDekodierer::Einstellungen e;
        int hoechstens;
    };
    const QList<Fall> faelle = {
        {"a count", {3, 1LL << 30, false}, 3},
        {"bytes", {100, einBild * 5 / 2, false}, 2},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const VorausNormal normal;
        SeitenDekodierer d(f.e);
        SdTor tor;
        d.aufgeschlagen(10, 5);
        int meiste = 0;
        QObject::connect(&d, &SeitenDekodierer::fertig, [&] { meiste = std::max(meiste, d.anzahl()); });
        for (int s = 6; s <= 14; ++s) {
            d.machen(s, kKlein, tor.bild(s, false), true);
            ASSERT_TRUE(warteBis([&] { return d.hat(s, kKlein); }));
        }
        EXPECT_EQ(meiste, f.hoechstens);
        EXPECT_LE(d.belegt(), std::max(f.e.hoechstensBytes, einBild));
        EXPECT_TRUE(d.hat(10, kKlein)) << "the open page goes last";
        EXPECT_TRUE(d.hat(14, kKlein)) << "the picture just made stays";

        // The page moves far: what lies outside its window goes, and nothing is made
        // ahead there; what a paint asks for is made and kept.
        d.aufgeschlagen(30, 2);
        EXPECT_EQ(d.anzahl(), 0);
        EXPECT_EQ(d.belegt(), 0);
        const int begonnen = d.dekodierungen();
        d.machen(40, kKlein, tor.bild(40, false), true);
        EXPECT_EQ(d.dekodierungen(), begonnen);
        d.machen(40, kKlein, tor.bild(40, false));
        EXPECT_TRUE(warteBis([&] { return d.hat(40, kKlein); }));
    }
}

TEST(SeitenDekodierer, FensterSagtWartendeVorausAb) {
    std::atomic_int gemacht{0};
    const VorausNormal normal;
    SeitenDekodierer d;
    SdTor tor;
    d.aufgeschlagen(10, 3);
    d.machen(9, kKlein, tor.bild(9), true);
    d.machen(11, kKlein, tor.bild(11), true);
    ASSERT_TRUE(warteBis([&] { return tor.davor() == 2; }));
    d.machen(12, kKlein, [&gemacht] {
        ++gemacht;
        return QImage(16, 16, QImage::Format_RGB32);
    }, true);
    // The reader flipped on: page 12 is no longer near, page 9 and 11 (begun) arrive and
    // are thrown away.
    d.aufgeschlagen(30, 3);
    tor.oeffnen();
    ASSERT_NO_FATAL_FAILURE(sdAngekommen(d, tor, 2, 2));
    EXPECT_EQ(gemacht, 0);
    EXPECT_EQ(d.anzahl(), 0);
}

TEST(SeitenDekodierer, UnlesbaresNichtBeiJedemMalen) {
    std::atomic_int versuche{0};
    SeitenDekodierer d;
    const SeitenDekodierer::Machen kaputt = [&versuche] {
        ++versuche;
        return QImage();
    };
    d.machen(0, kKlein, kaputt);
    ASSERT_TRUE(warteBis([&] { return versuche == 1 && d.ankuenfte() == 1; }));
    // Every paint of the page asks again; it is not tried again until its bytes change.
    for (int k = 0; k < 3; ++k) d.machen(0, kKlein, kaputt);
    QTest::qWait(100);
    EXPECT_EQ(versuche, 1);
    d.vergessen(0);
    d.machen(0, kKlein, kaputt);
    EXPECT_TRUE(warteBis([&] { return versuche == 2; }));
}

}  // namespace
}  // namespace kulisso::test
