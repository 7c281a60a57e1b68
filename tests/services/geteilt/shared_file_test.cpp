// The shared file: atomic write (with a failing rename put in through the rename seam),
// reading and its guard, claims, the change stamp, the merged save, and the lock against
// real second processes (a live holder, a killed writer, a stopped holder, a stale lock
// left by hand).

#include "services/geteilt/shared_file.h"
#include "utils/zusammenarbeit/production_merge.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

namespace kulisso {
namespace {

Json J(const char* t) { return Json::parse(t); }

void schreibeRoh(const QString& pfad, const QByteArray& daten) {
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(daten);
}

QByteArray liesRoh(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Everything in the folder but the shared file itself (temporaries, moved copies, lock).
QStringList reste(const QString& ordner, const QString& name) {
    QStringList r = QDir(ordner).entryList(QDir::Files | QDir::Hidden);
    r.removeAll(name);
    return r;
}

size_t cueZahl(const Json& p) {
    size_t n = 0;
    for (const Json& s : p.value("scenes", Json::array())) n += s.value("cues", Json::array()).size();
    return n;
}

// A rename that fails the first `fehlschlaege` times it is called, then renames.
struct UmbenennerFehlt {
    explicit UmbenennerFehlt(int fehlschlaege) {
        auto rest = std::make_shared<std::atomic<int>>(fehlschlaege);
        SharedFile::setzeUmbenenner([rest](const char* von, const char* nach) {
            if (rest->fetch_sub(1) > 0) {
                errno = EIO;
                return -1;
            }
            return ::rename(von, nach);
        });
    }
    ~UmbenennerFehlt() { SharedFile::setzeUmbenenner({}); }
};

TEST(SharedFileSchreiben, AtomarMitFehlendemUmbenennen) {
    struct Fall {
        const char* name;
        int fehlschlaege;  // of the rename
        bool pruefungScheitert;
        bool neuErwartet;
    };
    for (const Fall& f : {Fall{"glatt", 0, false, true}, Fall{"ersterFehlschlag", 1, false, true},
                          Fall{"allesScheitertAltesBleibt", 3, false, false},
                          Fall{"pruefungScheitert", 0, true, false}}) {
        SCOPED_TRACE(f.name);
        QTemporaryDir dir;
        const QString pfad = dir.filePath(QStringLiteral("show.json"));
        schreibeRoh(pfad, R"({"alt":true})");
        UmbenennerFehlt seam(f.fehlschlaege);
        bool geworfen = false;
        try {
            SharedFile::writeAtomic(pfad, J(R"({"neu":true})"), [&] {
                if (f.pruefungScheitert) throw SharedFehler::sperreVerloren();
            });
        } catch (const SharedFehler&) {
            geworfen = true;
        }
        EXPECT_EQ(geworfen, !f.neuErwartet);
        const auto gelesen = SharedFile::read(pfad);
        ASSERT_TRUE(gelesen);
        EXPECT_EQ(gelesen->contains("neu"), f.neuErwartet);
        EXPECT_EQ(gelesen->contains("alt"), !f.neuErwartet);
        EXPECT_TRUE(reste(dir.path(), QStringLiteral("show.json")).isEmpty()) << reste(dir.path(), "show.json").join(',').toStdString();
    }
}

TEST(SharedFileSchreiben, ZweiSpaltenEinrueckung) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("unter/ordner/show.json"));
    SharedFile::writeAtomic(pfad, J(R"({"a":1})"));
    EXPECT_EQ(liesRoh(pfad), QByteArray("{\n  \"a\": 1\n}"));
}

TEST(SharedFileLesen, Tabelle) {
    std::string tief(600, '[');
    tief += std::string(600, ']');
    struct Fall {
        const char* name;
        std::string inhalt;
        bool lesbar;
    };
    for (const Fall& f : {Fall{"leer", "", false}, Fall{"blank", " \n\t", false}, Fall{"kaputt", "{\"a\":", false},
                          Fall{"liste", "[1,2]", false}, Fall{"zuTief", "{\"x\":" + tief + "}", false},
                          Fall{"karte", R"({"name":"x"})", true}}) {
        SCOPED_TRACE(f.name);
        QTemporaryDir dir;
        const QString pfad = dir.filePath(QStringLiteral("show.json"));
        schreibeRoh(pfad, QByteArray::fromStdString(f.inhalt));
        const auto g = SharedFile::read(pfad);
        EXPECT_EQ(g.has_value(), f.lesbar);
        if (f.lesbar) {
            EXPECT_NO_THROW(SharedFile::_guardReadable(pfad, g));
        } else {
            EXPECT_THROW(SharedFile::_guardReadable(pfad, g), SharedFehler);
        }
    }
    QTemporaryDir dir;
    const QString fehlt = dir.filePath(QStringLiteral("fehlt.json"));
    EXPECT_FALSE(SharedFile::read(fehlt));
    EXPECT_NO_THROW(SharedFile::_guardReadable(fehlt, std::nullopt));
}

TEST(SharedFileLesen, PfadeAusDerDateiWerdenNamen) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("show.json"));
    // A name that is not a bare media name reads as no PDF, in its place; "" stays "".
    for (const auto& [pdf, bleibt] : {std::pair{"/home/x/.ssh/id_rsa", ""}, std::pair{"buch.pdf", "buch.pdf"},
                                      std::pair{"../buch.pdf", ""}, std::pair{"", ""}}) {
        Json p = J(R"({"timePlan":[{"id":"t","filePath":"/home/x/.ssh/id_rsa"}],
                      "tafel":[{"id":"e","file":"C:\\Daten\\bild?.png"}],
                      "rehearsalNotes":[{"id":"n","photoPath":""}]})");
        p["textbookPdfFile"] = pdf;
        schreibeRoh(pfad, QByteArray::fromStdString(p.dump()));
        const auto g = SharedFile::read(pfad);
        ASSERT_TRUE(g);
        EXPECT_EQ((*g)["timePlan"][0]["filePath"], "id_rsa");
        EXPECT_EQ((*g)["tafel"][0]["file"], "bild_.png");
        EXPECT_EQ((*g)["rehearsalNotes"][0]["photoPath"], "");
        EXPECT_EQ((*g)["textbookPdfFile"], bleibt) << pdf;
        EXPECT_EQ(g->begin().key(), "timePlan");
    }
}

TEST(SharedFileAnspruch, Tabelle) {
    const qint64 jetzt = QDateTime::currentMSecsSinceEpoch();
    Json gelesen = Json::object();
    gelesen["_collabRoles"] = {{"licht", {{"host", "a"}, {"ts", jetzt - 29 * 60000}}},
                               {"audio", {{"host", "b"}, {"ts", jetzt - 31 * 60000}}},
                               {"video", {{"host", "c"}, {"ts", double(jetzt)}}},
                               {"regie", "kein Anspruch"},
                               {"master", {{"host", "alt"}, {"ts", jetzt - 40 * 60000}}}};
    Json r = J(R"({"_collabRoles":{"fremd":{}}})");
    SharedFile::_applyClaim(r, gelesen, QStringLiteral("master"), J(R"({"host":"ich","mid":"m1"})"));
    const Json& c = r["_collabRoles"];
    EXPECT_TRUE(c.contains("licht"));
    EXPECT_FALSE(c.contains("audio"));
    EXPECT_FALSE(c.contains("video"));
    EXPECT_FALSE(c.contains("regie"));
    EXPECT_FALSE(c.contains("fremd"));
    EXPECT_EQ(c["master"]["host"], "ich");
    EXPECT_GE(c["master"]["ts"].get<qint64>(), jetzt);
}

TEST(SharedFileStempel, FehltUndAendertSich) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("show.json"));
    EXPECT_FALSE(SharedFile::changeStamp(pfad));
    SharedFile::writeAtomic(pfad, J(R"({"a":1})"));
    const auto a = SharedFile::changeStamp(pfad);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->endsWith(QStringLiteral(":") + QString::number(QFile(pfad).size())));
    SharedFile::writeAtomic(pfad, J(R"({"a":12})"));
    EXPECT_NE(*SharedFile::changeStamp(pfad), *a);
}

TEST(SharedFileSpeichern, OhneDateiUndNurLesen) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("show.json"));
    const Json claim = J(R"({"host":"h","mid":"m"})");
    const Json lokal = J(R"({"id":"p","name":"Lokal","textbookPdfFile":"mein.pdf"})");
    const Json erst = SharedFile::saveMerged(nullptr, claim, QStringLiteral("licht"), lokal, pfad);
    EXPECT_EQ(erst["name"], "Lokal");
    EXPECT_TRUE(erst["_collabRoles"].contains("licht"));
    EXPECT_FALSE(QFile::exists(SharedFile::sperrPfad(pfad)));

    const Json anders = J(R"({"id":"p","name":"Geaendert","textbookPdfFile":"dein.pdf"})");
    const Json r = SharedFile::saveMerged(nullptr, claim, QStringLiteral("readonly"), anders, pfad);
    EXPECT_EQ(r["name"], "Lokal");
    EXPECT_EQ(r["textbookPdfFile"], "dein.pdf");
    EXPECT_TRUE(r["_collabRoles"].contains("licht"));
    EXPECT_TRUE(r["_collabRoles"].contains("readonly"));

    schreibeRoh(pfad, "   ");
    try {
        SharedFile::saveMerged(nullptr, claim, QStringLiteral("master"), lokal, pfad);
        ADD_FAILURE() << "blank file overwritten";
    } catch (const SharedFehler& f) {
        EXPECT_EQ(f.art(), SharedFehler::Art::Unlesbar);
    }
    EXPECT_EQ(liesRoh(pfad), QByteArray("   "));
}

TEST(SharedFileSperre, OrdnerFehltSofort) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("weg/show.json"));
    try {
        SharedFile::saveMerged(nullptr, Json::object(), QStringLiteral("master"), J("{}"), pfad);
        ADD_FAILURE();
    } catch (const SharedFehler& f) {
        EXPECT_EQ(f.art(), SharedFehler::Art::Unerreichbar);
    }
    EXPECT_FALSE(QFile::exists(pfad));
}

TEST(SharedFileSperre, VonHandGemachtVeraltetNach15s) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("show.json"));
    schreibeRoh(SharedFile::sperrPfad(pfad), "123-456");
    QElapsedTimer uhr;
    uhr.start();
    const Json r = SharedFile::saveMerged(nullptr, Json::object(), QStringLiteral("master"), J(R"({"id":"p"})"), pfad);
    EXPECT_GT(uhr.elapsed(), 15000);
    EXPECT_LT(uhr.elapsed(), 25000);
    EXPECT_EQ(r["id"], "p");
    EXPECT_FALSE(QFile::exists(SharedFile::sperrPfad(pfad)));
}

TEST(SharedFileSperre, ZweiSpeicherungenZugleichVerlierenNichts) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("show.json"));
    const Json basis = J(R"({"id":"p","scenes":[{"id":"s1","cues":[]}]})");
    SharedFile::writeAtomic(pfad, basis);
    // Two saves of one computer at the same moment, each with its own new cue against the
    // same baseline: the lock orders them and the merge keeps both cues.
    auto speichere = [&](const char* cue) {
        Json lokal = basis;
        lokal["scenes"][0]["cues"].push_back({{"id", cue}});
        SharedFile::saveMerged(&basis, Json::object(), QStringLiteral("master"), lokal, pfad);
    };
    std::thread a(speichere, "a"), b(speichere, "b");
    a.join();
    b.join();
    const auto datei = SharedFile::read(pfad);
    ASSERT_TRUE(datei);
    EXPECT_EQ(cueZahl(*datei), 2u);
    EXPECT_FALSE(QFile::exists(SharedFile::sperrPfad(pfad)));
}

TEST(SharedFileSperre, OrdnerWeggenommenUndZurueck) {
    QTemporaryDir dir;
    const QString ordner = dir.filePath(QStringLiteral("nas"));
    const QString pfad = ordner + QStringLiteral("/show.json");
    const Json basis = J(R"({"id":"p","scenes":[{"id":"s1","cues":[{"id":"alt"}]}]})");
    SharedFile::writeAtomic(pfad, basis);
    ASSERT_TRUE(QDir().rename(ordner, dir.filePath(QStringLiteral("weg"))));
    EXPECT_FALSE(SharedFile::changeStamp(pfad));
    Json lokal = basis;
    lokal["scenes"][0]["cues"].push_back({{"id", "neu"}});
    try {
        SharedFile::saveMerged(&basis, Json::object(), QStringLiteral("master"), lokal, pfad);
        ADD_FAILURE() << "saved into a folder that is gone";
    } catch (const SharedFehler& f) {
        EXPECT_EQ(f.art(), SharedFehler::Art::Unerreichbar);
    }
    EXPECT_FALSE(QDir(ordner).exists());
    ASSERT_TRUE(QDir().rename(dir.filePath(QStringLiteral("weg")), ordner));
    const Json r = SharedFile::saveMerged(&basis, Json::object(), QStringLiteral("master"), lokal, pfad);
    EXPECT_EQ(cueZahl(r), 2u);
    EXPECT_EQ(cueZahl(*SharedFile::read(pfad)), 2u);
}

// A second process, started and read line by line.
class Helfer {
public:
    explicit Helfer(const QStringList& args) {
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(GETEILT_HELFER), args);
        EXPECT_TRUE(p.waitForStarted(10000));
    }
    ~Helfer() {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(10000);
        }
    }
    // The next line, waiting up to `ms`.
    QString zeile(int ms = 60000) {
        QElapsedTimer t;
        t.start();
        while (!p.canReadLine() && t.elapsed() < ms && p.state() != QProcess::NotRunning) p.waitForReadyRead(200);
        if (!p.canReadLine()) p.waitForReadyRead(100);
        return p.canReadLine() ? QString::fromUtf8(p.readLine()).trimmed() : QString();
    }
    qint64 pid() const { return p.processId(); }
    QProcess p;
};

TEST(SharedFileSperre, LebenderHalterGibtBelegtNach25s) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("show.json"));
    Helfer halter({QStringLiteral("halten"), pfad, QStringLiteral("40000")});
    ASSERT_EQ(halter.zeile(), QStringLiteral("gehalten"));
    QElapsedTimer uhr;
    uhr.start();
    try {
        SharedFile::saveMerged(nullptr, Json::object(), QStringLiteral("master"), J("{}"), pfad);
        ADD_FAILURE() << "lock of a live holder taken";
    } catch (const SharedFehler& f) {
        EXPECT_EQ(f.art(), SharedFehler::Art::Belegt);
    }
    EXPECT_GT(uhr.elapsed(), 25000);
    EXPECT_LT(uhr.elapsed(), 35000);
    EXPECT_FALSE(QFile::exists(pfad));
}

TEST(SharedFileSperre, KillWaehrendTmpDateiDaVerliertNichts) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("show.json"));
    {
        Helfer schreiber({QStringLiteral("schreiben"), pfad});
        ASSERT_EQ(schreiber.zeile(), QStringLiteral("los"));
        // Kill it while a temporary file stands beside the shared file.
        QElapsedTimer t;
        t.start();
        bool getroffen = false;
        while (t.elapsed() < 60000 && !getroffen) {
            for (const QString& n : QDir(dir.path()).entryList(QDir::Files))
                if (n.contains(QStringLiteral(".tmp-"))) getroffen = true;
            if (!getroffen) std::this_thread::yield();
        }
        ASSERT_TRUE(getroffen);
        ::kill(pid_t(schreiber.pid()), SIGKILL);
        schreiber.p.waitForFinished(10000);
    }
    const auto nachKill = SharedFile::read(pfad);
    if (QFile::exists(pfad)) {
        ASSERT_TRUE(nachKill) << "shared file corrupted by the kill";
        EXPECT_EQ(cueZahl(*nachKill), 4000u);
    }
    // The killed writer's lock goes stale; the next save gets through.
    const Json r = SharedFile::saveMerged(nachKill ? &*nachKill : nullptr, Json::object(), QStringLiteral("master"),
                                          nachKill ? *nachKill : J(R"({"id":"p"})"), pfad);
    EXPECT_TRUE(SharedFile::read(pfad));
    EXPECT_FALSE(QFile::exists(SharedFile::sperrPfad(pfad)));
    if (nachKill) {
        EXPECT_EQ(cueZahl(r), 4000u);
    }
}

TEST(SharedFileSperre, AngehaltenerHalterVerliertSperre) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("show.json"));
    Helfer halter({QStringLiteral("warten"), pfad});
    ASSERT_EQ(halter.zeile(), QStringLiteral("gehalten"));
    ::kill(pid_t(halter.pid()), SIGSTOP);
    // The other computer waits out the frozen heartbeat (15 s) and saves.
    const Json r = SharedFile::saveMerged(nullptr, Json::object(), QStringLiteral("master"), J(R"({"id":"wir"})"), pfad);
    ::kill(pid_t(halter.pid()), SIGCONT);
    halter.p.write("weiter\n");
    EXPECT_EQ(halter.zeile(), QStringLiteral("verloren"));
    const auto datei = SharedFile::read(pfad);
    ASSERT_TRUE(datei);
    EXPECT_EQ((*datei)["id"], "wir");
    EXPECT_FALSE(datei->contains("von"));
}

TEST(SharedFileZweiProzesse, VerschraenkteAenderungenLaufenZusammen) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("show.json"));
    Helfer a({QStringLiteral("speichern"), pfad, QStringLiteral("a"), QStringLiteral("15"), QStringLiteral("30")});
    Helfer b({QStringLiteral("speichern"), pfad, QStringLiteral("b"), QStringLiteral("15"), QStringLiteral("30")});
    EXPECT_EQ(a.zeile(120000), QStringLiteral("stand 30"));
    EXPECT_EQ(b.zeile(120000), QStringLiteral("stand 30"));
    const auto datei = SharedFile::read(pfad);
    ASSERT_TRUE(datei);
    EXPECT_EQ(cueZahl(*datei), 30u);
    EXPECT_TRUE(traegtGueltigeMarke(*datei));
}

}  // namespace
}  // namespace kulisso
