// The box writer thread: what the state hands over, what the file holds afterwards, the
// box written before the writer existed, a full disk, and a process killed with SIGKILL
// while it saves.

#include "hilfen.h"
#include "gemeinsam/warten.h"
#include "providers/speicher_schreiber.h"
#include "utils/host/hintergrund.h"

#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <ctime>
#include <csignal>
#include <mutex>
#include <random>
#include <thread>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kulisso::test {
namespace {

using Schreiber = StateTest;

// ---- Which productions count as changed -------------------------------------------

TEST(SelbeDaten, JedeAenderungZaehltEineUnberuehrteKopieNicht) {
    Production basis;
    basis.name = QStringLiteral("Faust");
    Scene sz;
    sz.title = QStringLiteral("Eins");
    sz.cues.append(Cue());
    basis.scenes.append(sz);
    basis.roles.append(Role());
    basis.cueNummern.insert(QStringLiteral("licht"), CueNummerung());

    const Production kopie = basis;
    EXPECT_TRUE(selbeDaten(kopie, basis));
    // Reading through a const path detaches nothing.
    EXPECT_EQ(std::as_const(basis).scenes.first().cues.size(), 1);
    EXPECT_TRUE(selbeDaten(kopie, basis));

    const std::pair<const char*, std::function<void(Production&)>> aenderungen[] = {
        {"name", [](Production& p) { p.name = QStringLiteral("Woyzeck"); }},
        {"Cue in einer Szene", [](Production& p) { p.scenes[0].cues[0].title = QStringLiteral("neu"); }},
        {"Szene angehängt", [](Production& p) { p.scenes.append(Scene()); }},
        {"Rolle", [](Production& p) { p.roles[0].name = QStringLiteral("Gretchen"); }},
        {"Zugplanbreite", [](Production& p) { p.zugplanBreite = 12; }},
        {"Stempel", [](Production& p) { p.geaendertMs = 5; }},
        {"Nummerung", [](Production& p) { p.cueNummern.insert(QStringLiteral("ton"), CueNummerung()); }},
        {"Budget", [](Production& p) { p.tafelBudget.insert(QStringLiteral("licht"), 100.0); }},
        {"Übertitel-Zeilen", [](Production& p) { p.uebertitelMaxZeilen = 3; }},
        {"Zeitplan-Ordnung", [](Production& p) { p.timelineOrderMode = QStringLiteral("frei"); }},
        {"Textbuch", [](Production& p) { p.textbook += QStringLiteral("x"); }},
        {"Kontakte geleert und neu", [](Production& p) { p.contacts = {}; p.contacts.append(Contact()); }},
    };
    for (const auto& [was, aendern] : aenderungen) {
        SCOPED_TRACE(was);
        Production p = basis;
        const Production vorher = p;
        aendern(p);
        EXPECT_FALSE(selbeDaten(vorher, p));
    }
    // A memory-only field does not count.
    Production p = basis;
    const Production vorher = p;
    p.letzterAbdruck = 17;
    EXPECT_TRUE(selbeDaten(vorher, p));
}

// ---- Texts kept per scene ------------------------------------------------------------

// After each edit of a series, the production encoded with the kept scene texts gives
// the bytes and the fingerprint of an encoding from scratch, and only the scenes the
// edit touched are encoded anew. The edits change the production in place, with no
// copy of it left but the kept ones: the case in which a kept text could go stale.
TEST(SzenenTexteTest, GleicheBytesWieNeuKodiertUndNurBeruehrteSzenenNeu) {
    Production p;
    p.name = QStringLiteral("Faust");
    p.roles.append(Role());
    for (int s = 0; s < 4; ++s) {
        Scene sz;
        sz.title = QStringLiteral("Szene %1 „Kerker“").arg(s);
        for (int c = 0; c < 3; ++c) {
            Cue cue;
            cue.num = QString::number(c + 1);
            cue.title = QStringLiteral("Cue \"%1\"\n").arg(c);
            sz.cues.append(cue);
        }
        p.scenes.append(sz);
    }
    SzenenTexte texte;
    ASSERT_EQ(texte.produktionsText(p), produktionsText(p));
    ASSERT_EQ(texte.abdruck(p), produktionsAbdruck(p));
    ASSERT_EQ(texte.kodiert(), 4);

    struct Fall {
        const char* was;
        std::function<void(Production&)> aendern;
        int neu;  // scenes encoded anew
    };
    const Fall faelle[] = {
        {"Cue-Titel", [](Production& p) { p.scenes[1].cues[2].title += QStringLiteral("x"); }, 1},
        {"Cue-Titel zurück", [](Production& p) { p.scenes[1].cues[2].title.chop(1); }, 1},
        {"Szenentitel", [](Production& p) { p.scenes[0].title = QStringLiteral("Nacht"); }, 1},
        {"Notizen", [](Production& p) { p.scenes[3].notes += QStringLiteral("ü🎭"); }, 1},
        {"Grundbühne", [](Production& p) { p.scenes[2].gbId = QStringLiteral("gb1"); }, 1},
        {"Filter",
         [](Production& p) {
             OrdMap<QString> f;
             f.insert(QStringLiteral("brand"), QStringLiteral("Lee"));
             p.scenes[2].filters.append(f);
         },
         1},
        {"Startnummer", [](Production& p) { p.scenes[1].startNummer = 100.5; }, 1},
        {"Startnummer weg", [](Production& p) { p.scenes[1].startNummer.reset(); }, 1},
        {"Cue angehängt", [](Production& p) { p.scenes[3].cues.append(Cue()); }, 1},
        {"Cue entfernt", [](Production& p) { p.scenes[3].cues.removeFirst(); }, 1},
        {"Cues umgestellt", [](Production& p) { p.scenes[0].cues.move(0, 2); }, 1},
        {"Szene vorn eingefügt", [](Production& p) { p.scenes.prepend(Scene()); }, 1},
        {"Szenen getauscht", [](Production& p) { p.scenes.swapItemsAt(1, 3); }, 0},
        {"Szene entfernt", [](Production& p) { p.scenes.removeAt(2); }, 0},
        {"Name", [](Production& p) { p.name = QStringLiteral("Woyzeck"); }, 0},
        {"Rolle", [](Production& p) { p.roles[0].name = QStringLiteral("Gretchen"); }, 0},
        {"Stempel", [](Production& p) { p.geaendertMs = 1700000000000; }, 0},
        {"Szene durch gelesene ersetzt",
         [](Production& p) { p.scenes[0] = Scene::fromJson(p.scenes[0].toJson()); }, 1},
        {"Alle Szenen neu gelesen",
         [](Production& p) {
             for (Scene& sz : p.scenes) sz = Scene::fromJson(sz.toJson());
         },
         4},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const int64_t abdruckVorher = produktionsAbdruck(p);
        const int64_t vorher = texte.kodiert();
        f.aendern(p);
        int64_t einheiten = 0;
        const std::string text = texte.produktionsText(p, &einheiten);
        EXPECT_EQ(text, produktionsText(p));
        // What an undo snapshot of it takes, counted from the parts.
        EXPECT_EQ(einheiten, QString::fromStdString(text).size());
        // The snapshot's pieces: the same bytes, each scene's kept text shared, not copied.
        int64_t stueckEinheiten = 0;
        const StueckText stuecke = texte.produktionsStuecke(p, &stueckEinheiten);
        EXPECT_EQ(stuecke.ganz(), text);
        EXPECT_EQ(stueckEinheiten, einheiten);
        EXPECT_EQ(stuecke.verweise.size(), size_t(p.scenes.size()));
        const int64_t abdruck = texte.abdruck(p);
        EXPECT_EQ(abdruck, produktionsAbdruck(p));
        EXPECT_EQ(texte.kodiert() - vorher, f.neu);
        // The fingerprint follows the content and leaves the stamp out.
        const bool inhaltGleich = std::string_view(f.was) == "Stempel" || std::string_view(f.was).starts_with("Szene durch") ||
                                  std::string_view(f.was).starts_with("Alle Szenen");
        EXPECT_EQ(abdruck == abdruckVorher, inhaltGleich);
    }
}

// The show file's text from kept texts is, after each edit, the bytes of packing the
// whole tree and indenting it, with the same media carried and missing in the same
// order: also when an edit elsewhere renames the media of a scene whose text is kept
// (two files of one name: the first met keeps the name), or a file appears or goes.
TEST(ShowDateiTexteTest, GleicheBytesWieGanzGepacktNachJederAenderung) {
    Production p;
    p.name = QStringLiteral("Woyzeck");
    for (int s = 0; s < 4; ++s) {
        Scene sz;
        sz.title = QStringLiteral("Szene %1").arg(s);
        for (int c = 0; c < 3; ++c) {
            Cue cue;
            cue.title = QStringLiteral("Cue \"%1\"").arg(c);
            if (c == 1) cue.props.insert(QStringLiteral("file"), QStringLiteral("/m/s%1/ton.wav").arg(s));
            sz.cues.append(cue);
        }
        p.scenes.append(sz);
    }
    RehearsalNote notiz;
    notiz.photoPath = QStringLiteral("/m/notiz/foto.jpg");
    p.rehearsalNotes.append(notiz);

    QSet<QString> da{QStringLiteral("/m/s0/ton.wav"), QStringLiteral("/m/s1/ton.wav"), QStringLiteral("/m/s3/ton.wav"),
                     QStringLiteral("/m/notiz/foto.jpg"), QStringLiteral("/m/neu/ton.wav")};
    const auto vorhanden = [&](const QString& pfad) { return da.contains(pfad); };
    ShowDateiTexte texte;
    const auto pruefen = [&] {
        ShowTextPacker packer(vorhanden);
        const StueckText stuecke = texte.text(p, packer);
        const std::string text = stuecke.ganz();
        // Every scene's text is referenced, none copied into the frame's.
        EXPECT_EQ(stuecke.verweise.size(), size_t(p.scenes.size()));
        const ShowPaket soll = schnuereShowPaket(p.toJson(), vorhanden);
        EXPECT_EQ(text, soll.json.dump(2));
        const ShowPaket ist = packer.ergebnis();
        EXPECT_EQ(ist.medien, soll.medien);
        EXPECT_EQ(ist.fehlend, soll.fehlend);
    };
    pruefen();

    struct Fall {
        const char* was;
        std::function<void()> aendern;
    };
    const Fall faelle[] = {
        {"Cue-Titel", [&] { p.scenes[2].cues[0].title += QStringLiteral("x"); }},
        {"Gleichnamige Datei vorn", [&] { p.scenes[0].cues[1].props.insert(QStringLiteral("file"), QStringLiteral("/m/neu/ton.wav")); }},
        {"Datei kommt", [&] { da.insert(QStringLiteral("/m/s2/ton.wav")); }},
        {"Datei geht", [&] { da.remove(QStringLiteral("/m/s1/ton.wav")); }},
        {"Szene vorn eingefügt", [&] { p.scenes.prepend(Scene()); }},
        {"Szene mit Medium entfernt", [&] { p.scenes.removeAt(1); }},
        {"Szenen getauscht", [&] { p.scenes.swapItemsAt(0, 2); }},
        {"Leere Eigenschaften", [&] { p.scenes[1].cues[1].props.clear(); }},
        {"Notiz ohne Foto", [&] { p.rehearsalNotes[0].photoPath.reset(); }},
        {"Name", [&] { p.name = QStringLiteral("Faust „I“"); }},
        {"Szene doppelt", [&] { p.scenes.append(p.scenes[0]); }},
        {"Alle Szenen neu gelesen",
         [&] {
             for (Scene& sz : p.scenes) sz = Scene::fromJson(sz.toJson());
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        f.aendern();
        pruefen();
    }
}

// The store's writer and the show files share one set of scene texts: a scene an edit
// changed is encoded once for both, whichever comes first, also while both run at once
// on copies of the production (each on its own thread, as the writer and the folder
// worker do), and each gets the bytes of encoding the whole production afresh.
TEST(ShowDateiTexteTest, TeiltDieSzenenTexteMitDemSpeicher) {
    Production p;
    p.name = QStringLiteral("Lulu");
    for (int s = 0; s < 6; ++s) {
        Scene sz;
        sz.id = QStringLiteral("s%1").arg(s);
        for (int c = 0; c < 5; ++c) {
            Cue cue;
            cue.id = QStringLiteral("c%1_%2").arg(s).arg(c);
            cue.title = QStringLiteral("Cue %1").arg(c);
            sz.cues.append(cue);
        }
        p.scenes.append(sz);
    }
    const auto vorhanden = [](const QString&) { return false; };
    auto geteilt = std::make_shared<SzenenTexte>();
    ShowDateiTexte show(geteilt);
    const auto showText = [&](const Production& q) {
        ShowTextPacker packer(vorhanden);
        return show.text(q, packer).ganz();
    };
    ASSERT_EQ(geteilt->produktionsText(p), produktionsText(p));
    ASSERT_EQ(geteilt->kodiert(), 6);
    ASSERT_EQ(showText(p), schnuereShowPaket(p.toJson(), vorhanden).json.dump(2));
    EXPECT_EQ(geteilt->kodiert(), 6);

    // The store first, then the show file: one encoding.
    p.scenes[2].cues[1].title = QStringLiteral("Gewitter");
    EXPECT_EQ(geteilt->produktionsText(p), produktionsText(p));
    EXPECT_EQ(showText(p), schnuereShowPaket(p.toJson(), vorhanden).json.dump(2));
    EXPECT_EQ(geteilt->kodiert(), 7);
    // The show file first, then the store.
    p.scenes[4].title = QStringLiteral("Nacht");
    EXPECT_EQ(showText(p), schnuereShowPaket(p.toJson(), vorhanden).json.dump(2));
    EXPECT_EQ(geteilt->produktionsText(p), produktionsText(p));
    EXPECT_EQ(geteilt->kodiert(), 8);

    // Both at once, on copies taken after each edit.
    std::vector<Production> staende;
    for (int i = 0; i < 200; ++i) {
        p.scenes[i % 6].cues[i % 5].title = QStringLiteral("Stand %1").arg(i);
        staende.push_back(p);
    }
    std::atomic<int> falsch = 0;
    std::thread speicher([&] {
        for (const Production& q : staende)
            if (geteilt->produktionsText(q) != produktionsText(q)) ++falsch;
    });
    for (const Production& q : staende)
        if (showText(q) != schnuereShowPaket(q.toJson(), vorhanden).json.dump(2)) ++falsch;
    speicher.join();
    EXPECT_EQ(falsch.load(), 0);
}

// ---- The writer itself --------------------------------------------------------------

TEST(SpeicherSchreiberTest, ReihenfolgeBleibtUndNeuereWerteUeberholen) {
    QTemporaryDir ordner;
    QuelmImpl store(FileSystem::platform(), [](const QString&) {});
    store.init(ordner.path());
    auto box = store.openBox(QStringLiteral("folge"));
    std::mutex lock;
    QList<qint64> gesehen;  // the values of "k" in the order they reached the box
    box->keystore().notifier().subscribe([&](const BoxEvent& e) {
        if (e.key == QuelmKey("k") && e.value) {
            std::lock_guard l(lock);
            gesehen.append(e.value->toInt());
        }
    });
    std::atomic<int> geweckt = 0;
    SpeicherSchreiber schreiber([&] { ++geweckt; });
    for (qint64 i = 1; i <= 2000; ++i) {
        SchreibAuftrag a;
        a.folge = uint64_t(i);
        a.box = box;
        a.eintraege.append({QStringLiteral("k"), QuelmValue(i)});
        if (i % 7 == 0) a.eintraege.append({QStringLiteral("sieben"), QuelmValue(i)});
        schreiber.schreiben(std::move(a));
    }
    schreiber.warteBisLeer();
    EXPECT_TRUE(schreiber.leer());
    const QList<SchreibBericht> berichte = schreiber.abholen();
    ASSERT_FALSE(berichte.isEmpty());
    EXPECT_EQ(berichte.last().folge, 2000u);
    // One wake-up per report; the last one is called after its report is in, so it may
    // still be on its way when the queue is seen empty.
    for (int i = 0; i < 10000 && geweckt.load() < berichte.size(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(geweckt.load(), berichte.size());
    uint64_t vorige = 0;
    for (const SchreibBericht& b : berichte) {
        EXPECT_TRUE(b.ok) << b.fehlerText.toStdString();
        EXPECT_GT(b.folge, vorige);
        vorige = b.folge;
    }
    EXPECT_EQ(box->get("k").toInt(), 2000);
    EXPECT_EQ(box->get("sieben").toInt(), 1995);
    // Waiting orders were merged, never reordered: the values only rise.
    std::lock_guard l(lock);
    ASSERT_FALSE(gesehen.isEmpty());
    EXPECT_EQ(gesehen.last(), 2000);
    EXPECT_TRUE(std::is_sorted(gesehen.begin(), gesehen.end()));
    EXPECT_TRUE(std::adjacent_find(gesehen.begin(), gesehen.end()) == gesehen.end());
}

// The nice value and scheduling policy of the process's thread `tid`, from its stat
// line (fields 19 and 41); nullopt when it cannot be read.
std::optional<std::pair<int, int>> gewichtUndPolitik(long tid) {
    QFile f(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray zeile = f.readAll();
    // The name in parentheses may hold spaces; the fields are counted after it, from 3.
    const QList<QByteArray> felder = zeile.mid(zeile.lastIndexOf(')') + 2).split(' ');
    if (felder.size() < 39) return std::nullopt;
    return std::pair{felder[19 - 3].toInt(), felder[41 - 3].toInt()};
}

long eigeneTid() { return long(::syscall(SYS_gettid)); }

// Lowering background threads on for a test, whatever the run set before.
struct SenkenAn {
    const bool alt = setHintergrundSenken(true);
    ~SenkenAn() { setHintergrundSenken(alt); }
};

// The writer's work gives way to the thread that hands it over (the GUI thread with its
// GO): it runs at a lower weight than the caller, read from outside while it still
// stands, and the caller keeps its own.
TEST(SpeicherSchreiberTest, SchreibtMitGeringeremGewichtAlsDerAufrufer) {
    const SenkenAn senken;
    QTemporaryDir ordner;
    QuelmImpl store(FileSystem::platform(), [](const QString&) {});
    store.init(ordner.path());
    auto box = store.openBox(QStringLiteral("gewicht"));
    const auto aufrufer = gewichtUndPolitik(eigeneTid());
    ASSERT_TRUE(aufrufer);
    std::atomic<long> schreiberTid = 0;
    SpeicherSchreiber schreiber({});
    SchreibAuftrag a;
    a.box = box;
    a.eintraege.append({QStringLiteral("k"), QuelmValue(qint64(1))});
    a.danach = [&] { schreiberTid = eigeneTid(); };
    schreiber.schreiben(std::move(a));
    schreiber.warteBisLeer();
    ASSERT_NE(schreiberTid.load(), 0);
    ASSERT_NE(schreiberTid.load(), eigeneTid());
    const auto beimSchreiben = gewichtUndPolitik(schreiberTid);
    ASSERT_TRUE(beimSchreiben);
    EXPECT_GE(beimSchreiben->first, std::max(aufrufer->first + 1, 10));
    // Lowered by weight only, never to the idle class, so that it still gets a share of
    // a full machine.
    EXPECT_EQ(beimSchreiben->second, SCHED_OTHER);
    EXPECT_EQ(gewichtUndPolitik(eigeneTid()), aufrufer);
    EXPECT_EQ(box->get("k").toInt(), 1);
}

// Quitting stops the writer after what it holds; a view that saves while it goes after
// that writes on its own thread, and nothing is lost or left waiting.
TEST(SpeicherSchreiberTest, AngehaltenSchreibtErstDenRestDannDerAufruferSelbst) {
    QTemporaryDir ordner;
    QuelmImpl store(FileSystem::platform(), [](const QString&) {});
    store.init(ordner.path());
    auto box = store.openBox(QStringLiteral("anhalten"));
    SpeicherSchreiber schreiber({});
    const auto auftrag = [&](qint64 i) {
        SchreibAuftrag a;
        a.folge = uint64_t(i);
        a.box = box;
        a.eintraege.append({QStringLiteral("k"), QuelmValue(i)});
        return a;
    };
    for (qint64 i = 1; i <= 200; ++i) schreiber.schreiben(auftrag(i));
    schreiber.anhalten();
    EXPECT_EQ(box->get("k").toInt(), 200);
    schreiber.schreiben(auftrag(201));
    EXPECT_EQ(box->get("k").toInt(), 201);
    schreiber.warteBisLeer();
    const QList<SchreibBericht> berichte = schreiber.abholen();
    ASSERT_FALSE(berichte.isEmpty());
    EXPECT_EQ(berichte.last().folge, 201u);
    EXPECT_TRUE(berichte.last().ok) << berichte.last().fehlerText.toStdString();
}

// The production list as the writer puts it (joined into a reused buffer, its checksum
// worked out from the parts' checksums) against the same texts put as plain values: after
// a series of edits, with the current production stamped, unreadable entries behind the
// list and the compactions the series causes, the two box files hold the same bytes, and
// the written one opens again with the last list, nothing recovered.
TEST(SpeicherSchreiberTest, ProduktionslisteGibtDieBytesDesGanzenTextsUndLiestSichWieder) {
    QTemporaryDir ordner;
    QuelmImpl store(FileSystem::platform(), [](const QString&) {});
    store.init(ordner.filePath(QStringLiteral("neu")));
    auto box = store.openBox(QStringLiteral("liste"));
    QuelmImpl vergleich(FileSystem::platform(), [](const QString&) {});
    vergleich.init(ordner.filePath(QStringLiteral("alt")));
    auto alteBox = vergleich.openBox(QStringLiteral("liste"));

    // A production far above the size the box keeps by reference, and two small ones.
    QList<Production> prods(3);
    for (int i = 0; i < 3; ++i) {
        prods[i].id = QStringLiteral("p%1").arg(i);
        prods[i].name = QStringLiteral("Stück „%1“").arg(i);
    }
    for (int sz = 0; sz < 6; ++sz) {
        Scene scene;
        scene.id = QStringLiteral("s%1").arg(sz);
        for (int c = 0; c < 120; ++c) {
            Cue cue;
            cue.id = QStringLiteral("c%1-%2").arg(sz).arg(c);
            cue.title = QStringLiteral("Auftritt %1 🎭 ").arg(c).repeated(3);
            scene.cues.append(cue);
        }
        prods[1].scenes.append(scene);
    }
    QList<std::shared_ptr<ProduktionsStueck>> stuecke;
    for (const Production& p : prods) stuecke.append(std::make_shared<ProduktionsStueck>(p));
    auto unlesbar = std::make_shared<UnlesbarStueck>(QList<Json>{Json::parse(R"({"id":7})"), Json("kaputt")});

    SpeicherSchreiber schreiber({});
    std::mt19937 zufall(5);
    const std::function<void(Production&)> aenderungen[] = {
        [&](Production& p) {
            QList<Cue>& cues = p.scenes[int(zufall() % 6)].cues;
            cues[int(zufall() % uint32_t(cues.size()))].title += QStringLiteral("x");
        },
        [&](Production& p) { p.scenes[int(zufall() % 6)].cues.removeLast(); },
        [&](Production& p) { p.name += QStringLiteral("ü"); },
    };
    for (int schritt = 0; schritt < 150; ++schritt) {
        SCOPED_TRACE(schritt);
        // Mostly the current production, now and then another one or nothing.
        const int welche = schritt % 10 == 3 ? 2 : 1;
        if (schritt % 10 != 7) {
            aenderungen[welche == 2 || schritt % 13 == 0 ? 2 : schritt % 17 == 0 ? 1 : 0](prods[welche]);
            stuecke[welche] = std::make_shared<ProduktionsStueck>(prods[welche]);
        }
        auto liste = std::make_shared<ProduktionsListe>();
        liste->stuecke = stuecke;
        liste->unlesbar = unlesbar;
        liste->aktuell = 1;
        liste->zeitpunktMs = 1700000000000 + schritt;
        SchreibAuftrag a;
        a.folge = uint64_t(schritt + 1);
        a.box = box;
        a.aufsGeraet = schritt % 5 == 0;
        a.eintraege.append({QStringLiteral("productions"), std::shared_ptr<const ProduktionsListe>(liste)});
        a.eintraege.append({QStringLiteral("schritt"), QuelmValue(qint64(schritt))});
        schreiber.schreiben(std::move(a));
        schreiber.warteBisLeer();
        const QList<SchreibBericht> berichte = schreiber.abholen();
        ASSERT_EQ(berichte.size(), 1);
        ASSERT_TRUE(berichte[0].ok) << berichte[0].fehlerText.toStdString();

        // The same list encoded from scratch, with the stamp the writer gave it.
        std::string text = "[";
        for (int i = 0; i < 3; ++i) {
            Production p = prods[i];
            if (i == 1 && berichte[0].standStempel) p.geaendertMs = *berichte[0].standStempel;
            text += produktionsText(p) + ",";
        }
        text += unlesbar->eintraege[0].dump() + "," + unlesbar->eintraege[1].dump() + "]";
        ASSERT_TRUE(alteBox
                        ->putAll({{QStringLiteral("productions"), QuelmText::fromUtf8(QByteArray::fromStdString(text))},
                                  {QStringLiteral("schritt"), QuelmValue(qint64(schritt))}})
                        .ok());
        ASSERT_EQ(box->get("productions").getIf<QuelmText>()->utf8().toStdString(), text);
        if (schritt % 25 == 24) {
            const QByteArray neu = lies(ordner.filePath(QStringLiteral("neu/liste.quelm")));
            ASSERT_FALSE(neu.isEmpty());
            ASSERT_TRUE(neu == lies(ordner.filePath(QStringLiteral("alt/liste.quelm"))));
        }
    }
    const QByteArray letzte = alteBox->get("productions").getIf<QuelmText>()->utf8();
    schreiber.anhalten();
    box->close();

    QuelmImpl wieder(FileSystem::platform(), [](const QString&) {});
    wieder.init(ordner.filePath(QStringLiteral("neu")));
    auto gelesen = wieder.openBox(QStringLiteral("liste"));
    EXPECT_FALSE(gelesen->recovery().has_value());
    EXPECT_TRUE(gelesen->get("productions").getIf<QuelmText>()->utf8() == letzte);
    EXPECT_EQ(gelesen->get("schritt").toInt(), 149);
    // Compacted once more and opened again.
    ASSERT_TRUE(gelesen->compact().ok());
    gelesen->close();
    auto nochmal = wieder.openBox(QStringLiteral("liste"));
    EXPECT_FALSE(nochmal->recovery().has_value());
    EXPECT_TRUE(nochmal->get("productions").getIf<QuelmText>()->utf8() == letzte);
}

// ---- Through the state ----------------------------------------------------------------

TEST_F(Schreiber, NurGeaenderteProduktionenWerdenNeuKopiert) {
    auto s = starte();
    s->newProduction(QStringLiteral("Zwei"));
    s->newProduction(QStringLiteral("Drei"));
    s->flushPendingSave();
    const Production* zwei = s->productionById(s->productions[1].id);
    const QString zweiterText = QString::fromStdString(produktionsText(*zwei));

    s->productions[2].name = QStringLiteral("Drei, geändert");
    s->_save();
    s->flushPendingSave();
    const Json gespeichert = Json::parse(s->box()->get("productions").toString().toStdString());
    ASSERT_EQ(gespeichert.size(), 3u);
    EXPECT_EQ(gespeichert[2]["name"], "Drei, geändert");
    EXPECT_EQ(QString::fromStdString(gespeichert[1].dump()), zweiterText);
    // What the box holds is the list as the model encodes it.
    EXPECT_EQ(s->box()->get("productions").toString(), produktionenText(s->productions));
}

TEST_F(Schreiber, SpeichernKehrtSofortZurueckUndLesenSiehtDenNeuenWert) {
    auto s = starte();
    s->toggleTheme();  // dark mode off
    // Read without waiting for the writer: the value as put.
    EXPECT_FALSE(s->_boxWert(QStringLiteral("darkMode")).toBool(true));
    EXPECT_FALSE(s->box()->get("darkMode").toBool(true));
}

// One scene with one cue titled "alt" in the current production; its id.
QString einzigerCue(AppState& s) {
    Scene sz;
    sz.cues.append(Cue{.num = QStringLiteral("1"), .title = QStringLiteral("alt")});
    s.currentProduction()->scenes.append(sz);
    return s.currentProduction()->scenes[0].cues[0].id;
}

// Saves and reads the first cue's title back from the store.
std::string gespeicherterTitel(AppState& s) {
    s._save();
    s.flushPendingSave();
    const Json gespeichert = Json::parse(s.box()->get("productions").toString().toStdString());
    return gespeichert[0]["scenes"][0]["cues"][0]["title"].get<std::string>();
}

// A cue reached through the cue index after a save is the state's own: a change through
// it reaches the next store write and leaves the copy handed over untouched. The index
// (places, not pointers) outlives the hand-over.
TEST_F(Schreiber, CueIndexNachDerUebergabeAendertNurDenZustand) {
    auto s = starte();
    const QString cueId = einzigerCue(*s);
    ASSERT_TRUE(s->findCue(cueId));  // the index is built before the hand-over
    const int gebaut = s->cueIndexAufbauten();
    s->_save();
    s->flushPendingSave();
    EXPECT_TRUE(s->cueIndexCache.has_value());

    const auto ort = s->findCue(cueId);
    ASSERT_TRUE(ort);
    ort->cue->title = QStringLiteral("neu");
    EXPECT_EQ(gespeicherterTitel(*s), "neu");
    EXPECT_EQ(s->cueIndexAufbauten(), gebaut);
}

// Held ready, the index stands right after the hand-over, and the cue it leads
// `findCue` to is the state's own: the change reaches the next write. (The lists the
// copy handed over still shares are copied before the cue is handed out.)
TEST_F(Schreiber, BereitgehaltenerCueIndexNachDerUebergabe) {
    auto s = starte();
    const QString cueId = einzigerCue(*s);
    s->cueIndexBereithalten(true);
    QCoreApplication::sendPostedEvents(s.get());
    ASSERT_TRUE(s->cueIndexCache.has_value());
    s->_save();
    s->flushPendingSave();
    EXPECT_TRUE(s->cueIndexCache.has_value());

    const auto ort = s->findCue(cueId);
    ASSERT_TRUE(ort);
    ort->cue->title = QStringLiteral("neu");
    EXPECT_EQ(gespeicherterTitel(*s), "neu");

    s->cueIndexBereithalten(false);
    s->notifyListeners();
    QCoreApplication::sendPostedEvents(s.get());
    EXPECT_FALSE(s->cueIndexCache.has_value());
}

TEST_F(Schreiber, UndoSchnappschussKommtVomSchreiber) {
    auto s = starte();
    const qsizetype vorher = s->undoStack.size();
    s->currentProduction()->name = QStringLiteral("Vor dem Rückgängig");
    s->_save();
    s->_pushUndoImHintergrund();
    // Reachable at once, although the text is still being made.
    EXPECT_TRUE(s->canUndo());
    ASSERT_TRUE(warteBis([&] { return s->undoStack.size() == vorher + 1; }));
    EXPECT_EQ(s->undoStack.last().text(), s->currentProduction()->toJson().dump());
    EXPECT_EQ(s->undoStack.last().groesse, UndoSnapshot::von({}, s->undoStack.last().text()).groesse);
    // The same state again adds nothing.
    s->_pushUndoImHintergrund();
    s->_flushPendingUndo();
    EXPECT_EQ(s->undoStack.size(), vorher + 1);
    s->undo();
    EXPECT_EQ(s->currentProduction()->name, u"Neue Produktion");
}

// The box a build before the writer thread wrote (the two example productions, the new
// production of a first start and an entry that could not be read) opens and reads as
// before; what the writer puts back is byte for byte the old encoding of what was read,
// and the file it leaves opens and reads the same again.
TEST_F(Schreiber, BoxVorDemSchreiberBleibtLesbarUndGleich) {
    const QString fixture = QStringLiteral(KULISSO_FIXTURES "/boxen/kulisso_vor_dem_schreiber.quelm");
    QDir().mkpath(ordner());
    ASSERT_TRUE(QFile::copy(fixture, ordner() + QStringLiteral("/kulisso.quelm")));
    Json alt;
    {
        QTemporaryDir kopie;
        QFile::copy(fixture, kopie.filePath(QStringLiteral("kulisso.quelm")));
        QuelmImpl leser(FileSystem::platform(), [](const QString&) {});
        leser.init(kopie.path());
        auto box = leser.openBox(QStringLiteral("kulisso"));
        alt = Json::parse(box->get("productions").getIf<QuelmText>()->utf8().toStdString());
        box->close();
    }
    ASSERT_EQ(alt.size(), 4u);

    QByteArray geschrieben;
    QList<Production> gelesen;
    {
        auto s = starte();
        ASSERT_EQ(s->productions.size(), 3);
        EXPECT_EQ(s->productions[1].id, u"beispiel-de");
        EXPECT_EQ(s->productions[2].id, u"beispiel-en");
        ASSERT_EQ(s->unreadableProductions.size(), 1);
        EXPECT_EQ(s->unreadableProductions[0], alt[3]);
        EXPECT_EQ(s->currentProd, u"beispiel-de");
        for (int i = 0; i < 3; ++i) EXPECT_EQ(s->productions[i].name, qText(alt[size_t(i)]["name"]));
        EXPECT_EQ(s->productions[0].toJson(), alt[0]);

        s->_save();
        s->flushPendingSave();
        ASSERT_TRUE(s->_letzteSpeicherungOk());
        geschrieben = s->box()->get("productions").getIf<QuelmText>()->utf8();
        Json erwartet = Json::array();
        for (const Production& p : s->productions) erwartet.push_back(p.toJson());
        erwartet.push_back(s->unreadableProductions[0]);
        EXPECT_EQ(geschrieben.toStdString(), erwartet.dump());
        gelesen = s->productions;
        s->dispose();
    }
    auto s = starte();
    ASSERT_EQ(s->productions.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s->productions[i].toJson(), gelesen[i].toJson());
    s->_save();
    s->flushPendingSave();
    EXPECT_TRUE(s->box()->get("productions").getIf<QuelmText>()->utf8() == geschrieben);
}

// With every core busy with loops at normal priority, the lowered writer still gets its
// share: a save of large productions handed over under that load finishes, the quit
// handed another one ends, and the box opened again holds the last one whole.
TEST_F(Schreiber, UnterVollerLastEndetDasSpeichernUndDasBeenden) {
    const SenkenAn senken;
    constexpr int kSzenen = 200, kCues = 25;
    const auto titel = [](int runde, int sz, int c) { return QStringLiteral("Runde %1, %2.%3").arg(runde).arg(sz).arg(c); };
    const auto fuellen = [&](Production& p, int runde) {
        p.scenes.clear();
        for (int sz = 0; sz < kSzenen; ++sz) {
            Scene szene;
            szene.title = QStringLiteral("Szene %1").arg(sz);
            for (int c = 0; c < kCues; ++c)
                szene.cues.append(Cue{.num = QString::number(c + 1), .title = titel(runde, sz, c)});
            p.scenes.append(szene);
        }
    };
    QString aktuell;
    {
        auto s = starte();
        s->newProduction(QStringLiteral("Zwei"));
        for (Production& p : s->productions) fuellen(p, 0);
        aktuell = s->currentProd;

        std::atomic_bool halt = false;
        std::vector<std::thread> schleifen;
        for (int i = 0; i < std::max(1, QThread::idealThreadCount()); ++i)
            schleifen.emplace_back([&halt] {
                volatile unsigned long n = 0;
                while (!halt.load(std::memory_order_relaxed)) n = n + 1;
            });
        struct Halt {
            std::atomic_bool& halt;
            std::vector<std::thread>& schleifen;
            ~Halt() {
                halt = true;
                for (std::thread& t : schleifen) t.join();
            }
        } halten{halt, schleifen};

        s->_save();
        std::optional<bool> gespeichert;
        s->nachDemSpeichern([&](bool ok) { gespeichert = ok; });
        ASSERT_TRUE(warteBis([&] { return gespeichert.has_value(); }));
        EXPECT_TRUE(*gespeichert);
        // The quit comes while the next save is still with the writer.
        for (Production& p : s->productions) fuellen(p, 1);
        s->_save();
        s->_persistNow();
        QElapsedTimer uhr;
        uhr.start();
        EXPECT_TRUE(s->vorDemBeenden());
        s->dispose();
        EXPECT_LT(uhr.elapsed(), 30000 * kFristFaktor);
    }
    auto s = starte();
    ASSERT_EQ(s->productions.size(), 2);
    EXPECT_EQ(s->currentProd, aktuell);
    for (const Production& p : s->productions) {
        ASSERT_EQ(p.scenes.size(), kSzenen);
        for (int sz = 0; sz < kSzenen; sz += kSzenen - 1) {
            ASSERT_EQ(p.scenes[sz].cues.size(), kCues);
            EXPECT_EQ(p.scenes[sz].cues[kCues - 1].title, titel(1, sz, kCues - 1));
        }
    }
}

TEST_F(Schreiber, VollePlatteWirdImGuiThreadEinmalGemeldetUndNachgeholt) {
    {
        auto s = starte();
        s->flushPendingSave();
        QList<QThread*> gemeldetIn;
        QObject::connect(s.get(), &AppState::changed, [&] {
            if (s->speicherFehler) gemeldetIn.append(QThread::currentThread());
        });
        m_fs->voll = true;
        s->currentProduction()->name = QStringLiteral("Auf der Platte");
        s->_persistNow();
        // No waiting call: the report comes by the event loop.
        ASSERT_TRUE(warteBis([&] { return s->speicherFehler.has_value(); }));
        ASSERT_EQ(gemeldetIn.size(), 1);
        EXPECT_EQ(gemeldetIn[0], QThread::currentThread());
        EXPECT_FALSE(s->_letzteSpeicherungOk());
        const int protokolliert = int(protokoll().count(QStringLiteral("(persist)")));
        EXPECT_GE(protokolliert, 1);

        // A second failure is logged, not told again.
        s->speicherFehler.reset();
        s->toggleTheme();  // dark mode off
        ASSERT_TRUE(warteBis([&] { return protokoll().count(QStringLiteral("(persist)")) > protokolliert; }));
        s->_schreiberAbwarten();
        EXPECT_FALSE(s->speicherFehler.has_value());

        // Room again: the next save writes both, with no new change to the production.
        m_fs->voll = false;
        s->_save(true);
        ASSERT_TRUE(warteBis([&] { return s->_letzteSpeicherungOk() && s->box()->get("darkMode").toBool(true) == false; }));
        EXPECT_TRUE(s->vorDemBeenden());
        s->dispose();
    }
    auto s = starte();
    EXPECT_EQ(s->currentProduction()->name, u"Auf der Platte");
    EXPECT_FALSE(s->darkMode);
}

// ---- SIGKILL while saving --------------------------------------------------------------

constexpr int kSzenen = 40;

// The child: a production of about 400 KB, changed and saved in a loop through the state;
// after every third change it waits for the writer and reports the change's number once
// the outcome says written. Only run as a child of the test below.
TEST(SchreiberAbsturz, Kind) {
    const QByteArray ordner = qgetenv("KULISSO_ABSTURZ_ORDNER");
    if (ordner.isEmpty()) GTEST_SKIP() << "only the child of SchreiberAbsturz.SigkillVerliertNichtsGemeldetes";
    const int fd = qgetenv("KULISSO_ABSTURZ_FD").toInt();
    AppState s(QString::fromLocal8Bit(ordner));
    s.init();
    Production* p = s.currentProduction();
    if (p->scenes.size() < kSzenen) {
        for (int i = 0; i < kSzenen; ++i) {
            Scene sz;
            sz.title = QStringLiteral("Szene");
            for (int c = 0; c < 20; ++c) {
                Cue cue;
                cue.title = QStringLiteral("Übergang %1 in Szene %2").arg(c).arg(i);
                cue.notes = QString(200, QLatin1Char('n'));
                sz.cues.append(cue);
            }
            p->scenes.append(sz);
        }
    }
    qint64 i = p->name.startsWith(u"Stand ") ? p->name.mid(6).toLongLong() : 0;
    for (;;) {
        ++i;
        p = s.currentProduction();
        p->name = QStringLiteral("Stand %1").arg(i);
        p->scenes[int(i % kSzenen)].title = QStringLiteral("Szene %1").arg(i);
        s._persistNow();
        if (i % 3 == 0) {
            s.flushPendingSave();
            if (!s._letzteSpeicherungOk()) _exit(2);
            if (write(fd, &i, sizeof i) != sizeof i) _exit(3);
        } else {
            QCoreApplication::processEvents();
        }
    }
}

// Starts this test program as a child that runs only `test` on `ordner` and reports into
// the pipe's write end; the parent keeps the read end. Everything the child needs is made
// before the fork: after it, only exec.
pid_t kindStarten(const char* test, const QString& ordner, int fds[2]) {
    const QByteArray selbst = QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    QList<QByteArray> umgebung{"KULISSO_ABSTURZ_ORDNER=" + QFile::encodeName(ordner),
                               "KULISSO_ABSTURZ_FD=" + QByteArray::number(fds[1]), "QT_QPA_PLATFORM=offscreen"};
    for (char** e = environ; *e; ++e)
        if (!QByteArray(*e).startsWith("KULISSO_ABSTURZ_")) umgebung.append(QByteArray(*e));
    std::vector<char*> envp;
    for (QByteArray& e : umgebung) envp.push_back(e.data());
    envp.push_back(nullptr);
    QByteArray filter = QByteArray("--gtest_filter=") + test;
    char* argv[] = {const_cast<char*>(selbst.constData()), filter.data(), nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    close(fds[1]);
    return pid;
}

// The processor time `pid` has used so far, all its threads together, in clock ticks;
// -1 once it has ended (a zombie counts as ended).
long long rechenzeit(pid_t pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray zeile = f.read(4096);
    // The name in brackets may hold spaces; the fields after it are plain.
    const qsizetype zu = zeile.lastIndexOf(')');
    if (zu < 0) return -1;
    const QList<QByteArray> felder = zeile.mid(zu + 2).split(' ');
    if (felder.size() < 13 || felder[0] == "Z" || felder[0] == "X") return -1;
    return felder[11].toLongLong() + felder[12].toLongLong();  // utime, stime
}

enum class Meldung { da, beendet, steckt };

// Waits for the child's next report for as long as the child gets on: a child that uses
// no processor for 30 s waits for something that does not come (a lock, a store), one
// that uses 30 s of processor without a report runs in circles. A machine whose cores
// are all busy only slows it down, whatever the wall-clock time.
Meldung naechsteMeldung(int fd, pid_t pid, qint64& meldung) {
    static const long long tick = sysconf(_SC_CLK_TCK);
    const long long grenze = 30LL * tick * kFristFaktor;
    const long long anfang = rechenzeit(pid);
    long long zuletzt = anfang;
    QElapsedTimer still;
    still.start();
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int r = poll(&p, 1, 200);
        if (r == 1) return read(fd, &meldung, sizeof meldung) == sizeof meldung ? Meldung::da : Meldung::beendet;
        if (r < 0 && errno != EINTR) return Meldung::beendet;
        const long long jetzt = rechenzeit(pid);
        if (jetzt < 0) return Meldung::beendet;
        if (jetzt != zuletzt) {
            zuletzt = jetzt;
            still.restart();
        }
        if (still.elapsed() > 30000LL * kFristFaktor || jetzt - anfang > grenze) return Meldung::steckt;
    }
}

TEST(SchreiberAbsturz, SigkillVerliertNichtsGemeldetes) {
    QTemporaryDir ordner(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                             ? QStringLiteral("/dev/shm/kulisso-XXXXXX")
                             : QDir::tempPath() + QStringLiteral("/kulisso-XXXXXX"));
    ASSERT_TRUE(ordner.isValid());
    std::mt19937 zufall(7);
    // Nearly half the kills land between a change handed to the writer and its report,
    // and one in seven tears a frame the next open cuts off: 64 kills give each case
    // many times over (checked at the end).
    constexpr int kKills = 64;
    qint64 gemeldet = 0;  // the newest change reported as written
    int ueberMeldung = 0;  // kills after which the box held a change newer than reported
    int zerrissen = 0;     // kills after which the box ended in a torn frame
    for (int k = 0; k < kKills; ++k) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = kindStarten("SchreiberAbsturz.Kind", ordner.path(), fds);
        // Up to the first report the child starts and loads; after it, a random while.
        qint64 m = 0;
        Meldung lage = naechsteMeldung(fds[0], pid, m);
        if (lage == Meldung::da) gemeldet = std::max(gemeldet, m);
        for (int r = int(zufall() % 3); r > 0 && lage == Meldung::da; --r)
            if ((lage = naechsteMeldung(fds[0], pid, m)) == Meldung::da) gemeldet = std::max(gemeldet, m);
        std::this_thread::sleep_for(std::chrono::microseconds(zufall() % 40000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        while (read(fds[0], &m, sizeof m) == sizeof m) gemeldet = std::max(gemeldet, m);
        close(fds[0]);
        ASSERT_NE(lage, Meldung::steckt) << "the child stopped getting on after kill " << k;
        ASSERT_TRUE(lage == Meldung::da && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself after kill " << k << " (" << status << ")";

        // The box opens, its production list is whole, and it holds at least the newest
        // change reported as written, as one consistent state.
        QuelmImpl store(FileSystem::platform(), [](const QString&) {});
        store.init(ordner.path());
        auto box = store.openBox(QStringLiteral("kulisso"));
        if (box->recovery()) ++zerrissen;
        const QuelmValue wert = box->get("productions");
        const QuelmText* t = wert.getIf<QuelmText>();
        ASSERT_NE(t, nullptr) << "after kill " << k;
        Json liste;
        ASSERT_NO_THROW(liste = Json::parse(t->utf8().toStdString())) << "after kill " << k;
        const Production p = Production::fromJson(liste.at(0));
        ASSERT_TRUE(p.name.startsWith(u"Stand ")) << "after kill " << k;
        const qint64 stand = p.name.mid(6).toLongLong();
        ASSERT_GE(stand, gemeldet) << "after kill " << k << " a change reported as written is missing";
        ASSERT_EQ(p.scenes.size(), kSzenen);
        EXPECT_EQ(p.scenes[int(stand % kSzenen)].title, QStringLiteral("Szene %1").arg(stand));
        if (stand > gemeldet) ++ueberMeldung;
        box->close();
    }
    EXPECT_GT(gemeldet, kKills) << "the child hardly got to save";
    EXPECT_GT(ueberMeldung, 0) << "no kill landed while a change was on its way";
    EXPECT_GT(zerrissen, 0) << "no kill tore a write";
    std::printf("[ Zahlen  ] %d kills, %lld changes reported as written, %d times the box held more than reported, "
                "%d times a torn frame\n",
                kKills, static_cast<long long>(gemeldet), ueberMeldung, zerrissen);
}

// ---- SIGKILL while editing without a pause ---------------------------------------------

// The child: one change every 100 ms through the state's ordinary save, each reported
// with the monotonic time it was made. Only run as a child of the test below.
TEST(SchreiberDauerAbsturz, Kind) {
    const QByteArray ordner = qgetenv("KULISSO_ABSTURZ_ORDNER");
    if (ordner.isEmpty()) GTEST_SKIP() << "only the child of SchreiberDauerAbsturz.SigkillVerliertNurDieLetztenSekunden";
    const int fd = qgetenv("KULISSO_ABSTURZ_FD").toInt();
    AppState s(QString::fromLocal8Bit(ordner));
    s.init();
    qint64 i = 0;
    QTimer takt;
    takt.setTimerType(Qt::PreciseTimer);
    QObject::connect(&takt, &QTimer::timeout, [&] {
        ++i;
        s.currentProduction()->name = QStringLiteral("Stand %1").arg(i);
        s._save();
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        const qint64 meldung[2] = {i, qint64(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000};
        if (write(fd, meldung, sizeof meldung) != sizeof meldung) _exit(3);
    });
    takt.start(100);
    QTest::qWait(60'000);
    _exit(4);
}

qint64 monotonMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

// The save waits for a pause in the edits, but never longer than its deadline: a kill
// at any moment of ten seconds of steady editing loses only the last seconds.
TEST(SchreiberDauerAbsturz, SigkillVerliertNurDieLetztenSekunden) {
    std::mt19937 zufall(11);
    for (int k = 0; k < 3; ++k) {
        QTemporaryDir ordner;
        ASSERT_TRUE(ordner.isValid());
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = kindStarten("SchreiberDauerAbsturz.Kind", ordner.path(), fds);
        // The changes and their times, up to a random moment of ten seconds of editing.
        std::vector<std::pair<qint64, qint64>> aenderungen;
        qint64 m[2];
        pollfd pf{fds[0], POLLIN, 0};
        ASSERT_EQ(poll(&pf, 1, 30000), 1) << "the child made no change";
        const qint64 ende = monotonMs() + 2500 + qint64(zufall() % 7500);
        while (monotonMs() < ende) {
            if (poll(&pf, 1, 20) == 1 && read(fds[0], m, sizeof m) == sizeof m) aenderungen.push_back({m[0], m[1]});
        }
        kill(pid, SIGKILL);
        const qint64 getoetet = monotonMs();
        int status = 0;
        waitpid(pid, &status, 0);
        while (read(fds[0], m, sizeof m) == sizeof m) aenderungen.push_back({m[0], m[1]});
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself (" << status << ")";
        qint64 alt = 0;  // the newest change made more than 2.5 s before the kill
        for (const auto& [nr, ms] : aenderungen)
            if (getoetet - ms > 2500) alt = std::max(alt, nr);
        ASSERT_GT(aenderungen.size(), 15u) << "the child hardly edited";

        QuelmImpl store(FileSystem::platform(), [](const QString&) {});
        store.init(ordner.path());
        auto box = store.openBox(QStringLiteral("kulisso"));
        const QuelmText* t = box->get("productions").getIf<QuelmText>();
        qint64 stand = 0;
        if (t) {
            const Production p = Production::fromJson(Json::parse(t->utf8().toStdString()).at(0));
            if (p.name.startsWith(u"Stand ")) stand = p.name.mid(6).toLongLong();
        }
        EXPECT_GE(stand, alt) << "kill " << k << " after " << aenderungen.size() << " changes";
        box->close();
    }
}

}  // namespace
}  // namespace kulisso::test
