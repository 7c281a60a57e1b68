// The cycles of two computers on one shared file, each with its own production: edits
// travel both ways through the automatic save and the poll, a folder that goes away
// raises the missing state and holds the save, and its return pulls and sends it.

#include "services/geteilt/shared_abgleich.h"
#include "services/geteilt/shared_file.h"
#include "utils/zusammenarbeit/production_merge.h"
#include "gemeinsam/warten.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using kulisso::test::warteBis;

namespace kulisso {
namespace {

// One computer: its production and its cycles.
struct Rechner {
    Json produktion;
    bool vorstellung = false;
    std::unique_ptr<SharedAbgleich> abgleich;

    explicit Rechner(const char* mid) {
        produktion = Json::parse(R"({"id":"p","name":"Stueck","scenes":[{"id":"s1","cues":[]}]})");
        SharedAbgleich::Haken h;
        h.gesendeteForm = [this] {
            Json f = produktion;
            return std::optional<Json>(markiereGeteilt(f));
        };
        h.uebernehmen = [this](const Json& k) { produktion = k; };
        h.eingefroren = [this] { return vorstellung; };
        h.anspruch = {{"host", mid}, {"mid", mid}};
        abgleich = std::make_unique<SharedAbgleich>(std::move(h));
    }
    void neuerCue(const std::string& id) {
        produktion["scenes"][0]["cues"].push_back({{"id", id}});
        abgleich->planeSpeichern();
    }
    bool hat(const std::string& id) const { return hatCue(produktion, id); }
    static bool hatCue(const Json& p, const std::string& id) {
        for (const Json& s : p.value("scenes", Json::array()))
            for (const Json& c : s.value("cues", Json::array()))
                if (c.value("id", "") == id) return true;
        return false;
    }
};

bool dateiHat(const QString& pfad, const std::string& id) {
    const auto d = SharedFile::read(pfad);
    return d && Rechner::hatCue(*d, id);
}

TEST(SharedAbgleichZyklen, ZweiRechnerUndEinVerschwundenerOrdner) {
    QTemporaryDir dir;
    const QString ordner = dir.filePath(QStringLiteral("nas"));
    QDir().mkpath(ordner);
    const QString pfad = ordner + QStringLiteral("/show.json");
    Rechner a("A"), b("B");
    a.abgleich->verknuepfe(pfad, QStringLiteral("master"), std::nullopt, false);
    b.abgleich->verknuepfe(pfad, QStringLiteral("licht"), std::nullopt, false);
    a.abgleich->starte();
    b.abgleich->starte();

    a.neuerCue("a1");
    EXPECT_EQ(a.abgleich->status(), QStringLiteral("pending"));
    ASSERT_TRUE(warteBis([&] { return dateiHat(pfad, "a1"); }));
    ASSERT_TRUE(warteBis([&] { return b.hat("a1"); }));
    b.neuerCue("b1");
    ASSERT_TRUE(warteBis([&] { return a.hat("b1") && dateiHat(pfad, "a1") && dateiHat(pfad, "b1"); }));
    EXPECT_TRUE(warteBis([&] { return a.abgleich->status() == u"ok"; })) << a.abgleich->status().toStdString();

    // The folder goes away: two looks 1500 ms apart, then the missing state; the edit is held.
    ASSERT_TRUE(QDir().rename(ordner, dir.filePath(QStringLiteral("weg"))));
    ASSERT_TRUE(warteBis([&] { return a.abgleich->dateiFehlt(); }));
    EXPECT_EQ(a.abgleich->status(), QStringLiteral("error"));
    a.neuerCue("a2");
    EXPECT_NE(a.abgleich->status(), QStringLiteral("pending"));

    // Back: pulled, and the held save goes out.
    ASSERT_TRUE(QDir().rename(dir.filePath(QStringLiteral("weg")), ordner));
    ASSERT_TRUE(warteBis([&] { return !a.abgleich->dateiFehlt() && dateiHat(pfad, "a2"); }));
    ASSERT_TRUE(warteBis([&] { return b.hat("a2"); }));
    EXPECT_TRUE(a.hat("b1"));
    EXPECT_TRUE(dateiHat(pfad, "b1"));
}

// The quit does not wait out the save's delay: the edits just made are in the file when
// it returns, the poll has stopped, nothing is left armed.
TEST(SharedAbgleichZyklen, DasBeendenSchreibtDieLetztenBearbeitungen) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("show.json"));
    Rechner r("R");
    r.abgleich->verknuepfe(pfad, QStringLiteral("master"), std::nullopt, false);
    r.abgleich->starte();
    r.neuerCue("x");
    r.neuerCue("y");
    r.abgleich->zumSchluss(20000);
    EXPECT_TRUE(dateiHat(pfad, "x"));
    EXPECT_TRUE(dateiHat(pfad, "y"));
    EXPECT_FALSE(r.abgleich->laeuft());
}

TEST(SharedAbgleichZyklen, NurLesenUndVorstellungSpeichernNicht) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("show.json"));
    Rechner r("R");
    r.abgleich->verknuepfe(pfad, QStringLiteral("readonly"), std::nullopt, false);
    r.neuerCue("x");
    EXPECT_EQ(r.abgleich->status(), QStringLiteral("ok"));
    r.abgleich->verknuepfe(pfad, QStringLiteral("master"), std::nullopt, false);
    r.vorstellung = true;
    r.neuerCue("y");
    EXPECT_EQ(r.abgleich->status(), QStringLiteral("paused"));
    r.abgleich->setzeAutoSync(false);
    r.vorstellung = false;
    EXPECT_EQ(r.abgleich->status(), QStringLiteral("manual"));
    EXPECT_FALSE(QFile::exists(pfad));
}

}  // namespace
}  // namespace kulisso
