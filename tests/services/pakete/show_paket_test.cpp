/*
 * Checks how a show is packed into a zip and unpacked again, from naming single media files up to
 * whole packages on disk. Namensvergabe gives the names, schnuereShowPaket puts them into the JSON
 * tree, and ShowTextPacker must reach the same result straight from compact text. The package
 * tests then write a zip with schreibeShowPaket, look into it with the plain zip helpers and read
 * it back with leseShowPaket. Bad input must come back as a message in the result, with no files
 * left over.
 */
#include "hilfen.h"

#include "l10n/app_localizations.h"
#include "utils/dateien/show_paket.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kulisso {
namespace {

using test::dateienUnter;
using test::lies;
using test::liesZip;
using test::schreibe;
using test::schreibeZip;

// The object remembers the paths and names it has given out, so results depend on the order of the
// calls. A path asked for again gets its first name back.
TEST(Namensvergabe, GibtJedemPfadEinenEindeutigenNamen) {
    struct Fall {
        std::vector<QString> pfade;
        std::vector<QString> namen;
    };
    // The number goes before the last dot, so "archiv.tar.gz" becomes "archiv.tar-2.gz", and a dot
    // at the very start does not begin an extension. Names that differ only in case clash, and a
    // backslash separates folders too.
    const std::vector<Fall> faelle = {
        {{"/a/foto.jpg", "/b/foto.jpg", "/c/foto.jpg"}, {"foto.jpg", "foto-2.jpg", "foto-3.jpg"}},
        {{"/a/foto.jpg", "/b/Foto.JPG"}, {"foto.jpg", "Foto-2.JPG"}},
        {{"/a/archiv.tar.gz", "/b/archiv.tar.gz"}, {"archiv.tar.gz", "archiv.tar-2.gz"}},
        {{"/a/.hintergrund", "/b/.hintergrund"}, {".hintergrund", ".hintergrund-2"}},
        {{"/a/Notiz", "/b/Notiz"}, {"Notiz", "Notiz-2"}},
        {{"/a/x.png", "/a/x.png"}, {"x.png", "x.png"}},
        {{"C:\\Bilder\\x.png", "/b/x.png"}, {"x.png", "x-2.png"}},
        // A name that looks like a numbered one is taken as it is; the next clash skips it.
        {{"/a/f-2.jpg", "/a/f.jpg", "/b/f.jpg"}, {"f-2.jpg", "f.jpg", "f-3.jpg"}},
    };
    for (const Fall& f : faelle) {
        // A new object for each case, since names from an earlier one would count as taken.
        Namensvergabe n;
        for (size_t i = 0; i < f.pfade.size(); ++i) EXPECT_EQ(n.fuer(f.pfade[i]), f.namen[i]) << f.pfade[i].toStdString();
    }
}

TEST(ShowPaket, PacktMedienInJederTiefeUndLaesstAllesAndereStehen) {
    // Strings under filePath, file and photoPath are media references at any depth. The same path
    // under "text" or "andere", inside a list under "file", an empty string and a number are not,
    // and must come out unchanged.
    const Json ein = Json::parse(R"({
      "id": "p1", "name": "Hamlet", "file": "",
      "audioMark": [{"filePath": "/m/a/ton.wav"}, {"filePath": "/m/b/ton.wav"}, [{"file": "/m/a/ton.wav"}]],
      "notes": [{"photoPath": "/weg/bild.jpg", "text": "/m/a/ton.wav"}, {"photoPath": "/weg/bild.jpg"}],
      "listen": {"file": ["/m/a/ton.wav"], "andere": "/m/b/ton.wav", "photoPath": 3}
    })");
    const Json vorher = ein;
    // The predicate stands in for the disk: whatever begins with /m/ exists, so no files are
    // needed.
    const ShowPaket p = schnuereShowPaket(ein, [](const QString& s) { return s.startsWith(u"/m/"); });

    EXPECT_EQ(ein, vorher);
    EXPECT_EQ(p.json.dump(), Json::parse(R"({
      "id": "p1", "name": "Hamlet", "file": "",
      "audioMark": [{"filePath": "ton.wav"}, {"filePath": "ton-2.wav"}, [{"file": "ton.wav"}]],
      "notes": [{"photoPath": "bild.jpg", "text": "/m/a/ton.wav"}, {"photoPath": "bild.jpg"}],
      "listen": {"file": ["/m/a/ton.wav"], "andere": "/m/b/ton.wav", "photoPath": 3}
    })").dump());
    // A medium is listed once, in the order of first use, although /m/a/ton.wav is referenced
    // twice.
    EXPECT_EQ(p.medien, (QList<PaketMedium>{{"ton.wav", "/m/a/ton.wav"}, {"ton-2.wav", "/m/b/ton.wav"}}));
    // Two notes name the missing picture, but it is reported once.
    EXPECT_EQ(p.fehlend, QStringList{"/weg/bild.jpg"});

    // The names that the package really contains. Only references found in this set are turned
    // back into paths.
    const QSet<QString> namen{"ton.wav", "ton-2.wav"};
    // The function that joins folder and name is passed in, so the result can be checked without
    // unpacking anything.
    const Json zurueck = loeseShowPaketAuf(p.json, [](const QString& o, const QString& n) { return o + "/" + n; }, namen, "/neu");
    EXPECT_EQ(zurueck["audioMark"][1]["filePath"], "/neu/ton-2.wav");
    EXPECT_EQ(zurueck["audioMark"][2][0]["file"], "/neu/ton.wav");
    EXPECT_EQ(zurueck["notes"][0]["photoPath"], "bild.jpg");  // missing at export: stays the bare name
}

// The show file's text made from compact text, whole or in pieces cut anywhere (inside
// texts, escapes and numbers too), is the indented dump of the packed tree, and it finds
// the same media in the same order.
TEST(ShowTextPacker, GleicheBytesWiePackenUndEinrueckenDesBaums) {
    // The cases cover empty and nested containers, numbers in several forms, media keys with
    // values that are no strings, escapes inside a path, characters of several bytes, and names
    // that clash by case or by backslash path.
    const char* faelle[] = {
        R"({})",
        R"([])",
        R"({"a":{},"b":[],"c":[{}],"d":[[]],"e":[1,-2.5,1e-07,true,false,null]})",
        R"({"file":"","filePath":3,"photoPath":null,"x":{"file":{"file":"/m/a/ton.wav"}}})",
        R"({"t":"Zitat \"file\": \\ / \n\t\u0001 ü 🎭","file":"/m/a/t\"on.wav","n":["file","/m/a/ton.wav"]})",
        (R"({"audio":[{"filePath":"/m/a/ton.wav"},{"filePath":"/m/b/ton.wav"},{"filePath":"/weg/ton.wav"}],)"
         R"("notes":[{"photoPath":"C:\\Bilder\\x.png"},{"file":"/m/a/ton.wav"},{"filePath":"/m/b/Ton.WAV"}],"file":"/m/c/ton.wav"})"),
        R"([{"filePath":"/m/x.jpg"},"filePath",{"filePath":""},{"dateiname":"/m/x.jpg"}])",
    };
    const auto vorhanden = [](const QString& s) { return s.startsWith(u"/m/"); };
    for (const char* fall : faelle) {
        SCOPED_TRACE(fall);
        const Json json = Json::parse(fall);
        // Parsing and dumping first gives the compact form that the packer reads, whatever spacing
        // the case was typed with.
        const std::string kompakt = json.dump();
        // The way over the tree sets the expected result, for the text as well as for the two
        // lists.
        const ShowPaket soll = schnuereShowPaket(json, vorhanden);
        // Pieces of one byte cut through every escape, number and multi-byte character, so the
        // state has to carry over between calls. Pieces of three put the cuts elsewhere.
        for (const size_t stueck : {kompakt.size(), size_t(1), size_t(3)}) {
            // A new packer for each pass, because names and media collect in it.
            ShowTextPacker packer(vorhanden);
            std::string text;
            ShowTextPacker::Einruecker e(packer, text);
            // substr shortens the last piece by itself when fewer bytes are left.
            for (size_t i = 0; i < kompakt.size(); i += stueck) e.weiter(std::string_view(kompakt).substr(i, stueck));
            EXPECT_EQ(text, soll.json.dump(2));
            // All brackets are closed again, which shows that the text was complete.
            EXPECT_EQ(e.tiefe(), 0);
            const ShowPaket ist = packer.ergebnis();
            EXPECT_EQ(ist.medien, soll.medien);
            EXPECT_EQ(ist.fehlend, soll.fehlend);
        }
    }
}

// A text in pieces has the bytes of its pieces in order, however they are split, and
// compares by those bytes: the same bytes cut elsewhere are equal, one byte more, less
// or other is not.
TEST(StueckTextTest, BytesUndVergleichWieDerGanzeText) {
    // Builds a text with the given stretches as referenced pieces and the rest as own text. The
    // stretches must be in ascending order and must not overlap, since stelle - von is unsigned.
    // For {20, 8}, {28, 3}, {40, 2} the own text takes bytes 0-19, then nothing, then 31-39, so
    // the pieces sit at 20, 20 and 29 in it.
    const auto geteilt = [](std::string_view ganz, std::initializer_list<std::pair<size_t, size_t>> verweise) {
        // (place in the whole text, length) of each referenced piece, in order.
        StueckText t;
        size_t von = 0;
        for (const auto& [stelle, laenge] : verweise) {
            t.eigen.append(ganz.substr(von, stelle - von));
            t.verweise.emplace_back(t.eigen.size(), std::make_shared<const std::string>(ganz.substr(stelle, laenge)));
            von = stelle + laenge;
        }
        // The rest after the last piece. It is empty when that piece reaches the end.
        t.eigen.append(ganz.substr(von));
        return t;
    };
    const std::string ganz = "{\n  \"scenes\": [\n    {\"a\": 1},\n    {\"b\": 2}\n  ]\n}";
    // The cuts cover no pieces at all, one at the very start, two that touch, one that leaves a
    // single own byte at both ends, and one that leaves no own text.
    const StueckText faelle[] = {
        geteilt(ganz, {}),
        geteilt(ganz, {{0, 5}}),
        geteilt(ganz, {{20, 8}, {28, 3}, {40, 2}}),
        geteilt(ganz, {{1, ganz.size() - 2}}),
        geteilt(ganz, {{0, ganz.size()}}),
    };
    for (const StueckText& a : faelle) {
        EXPECT_EQ(a.ganz(), ganz);
        EXPECT_EQ(a.groesse(), ganz.size());
        // Compares all pairs, each text with itself included, so differently placed cuts meet in
        // both orders.
        for (const StueckText& b : faelle) EXPECT_TRUE(a == b);
    }
    std::string anders = ganz;
    // Byte 29 is the line break between the two scenes. In the first unequal text it lies inside
    // the second piece, bytes 28-30, so the comparison has to look into the pieces and not only at
    // the own text.
    anders[29] = 'x';
    // One byte other, one less at the front, one more at the end, and an empty text.
    const StueckText ungleich[] = {
        geteilt(anders, {{20, 8}, {28, 3}}),
        geteilt(ganz.substr(1), {{20, 8}}),
        geteilt(ganz + " ", {{3, 4}}),
        geteilt("", {}),
    };
    for (const StueckText& a : faelle)
        for (const StueckText& b : ungleich) {
            EXPECT_FALSE(a == b) << b.ganz();
            // Checked from both sides, since a comparison that stops at the end of its left text
            // would accept a longer right one.
            EXPECT_FALSE(b == a) << b.ganz();
        }
}

TEST(ShowTextPacker, ZuTiefVerschachtelterTextWirdAbgelehnt) {
    // One level deeper than allowed. The brackets are balanced, so the depth is the only reason to
    // refuse the text.
    const std::string tief = std::string(size_t(kMaxJsonTiefe) + 1, '[') + std::string(size_t(kMaxJsonTiefe) + 1, ']');
    // The text holds no media, so the answer of the predicate does not matter.
    ShowTextPacker packer([](const QString&) { return false; });
    std::string text;
    ShowTextPacker::Einruecker e(packer, text);
    EXPECT_THROW(e.weiter(tief), JsonZuTiefFehler);
}

// Gives each package test a temporary directory and a production whose media cover a name clash, a
// missing file and a file used twice.
class ShowPaketDatei : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests compare German messages. Setting the language here also undoes the switch to
        // English that one of them makes.
        setzeSprache(QStringLiteral("de"));
        ASSERT_TRUE(tmp.isValid());
    }
    QString pfad(const QString& rel) const { return tmp.filePath(rel); }
    // A production with two different media files called foto.jpg, one missing file and
    // a prompt-book PDF.
    Json produktion(const QString& wurzel, const QByteArray& fotoA, const QByteArray& fotoB) {
        schreibe(wurzel + "/a/foto.jpg", fotoA);
        schreibe(wurzel + "/b/foto.jpg", fotoB);
        Json j = Json::object();
        j["id"] = "prod-1";
        j["name"] = "Hamlet";
        // Only a bare name. The PDF is looked up in the folder passed to schreibeShowPaket, and
        // tests that want one must write it there themselves.
        j["textbookPdfFile"] = "hamlet.pdf";
        // The third photo is deliberately not written, so it ends up in the list of missing files.
        j["notes"] = Json::array({{{"photoPath", (wurzel + "/a/foto.jpg").toStdString()}},
                                  {{"photoPath", (wurzel + "/b/foto.jpg").toStdString()}},
                                  {{"photoPath", (wurzel + "/fehlt/weg.jpg").toStdString()}}});
        // The same file as in the first note, which must not lead to a second copy in the package.
        j["videoClips"] = Json::array({{{"file", (wurzel + "/a/foto.jpg").toStdString()}}});
        return j;
    }
    QTemporaryDir tmp;
};

TEST_F(ShowPaketDatei, RundreiseMitMedienUndRegiebuch) {
    const Json j = produktion(pfad("quelle"), "AAAA", "BBBBBB");
    schreibe(pfad("tb/hamlet.pdf"), "%PDF-1.4 buch");
    std::vector<std::pair<int, int>> schritte;
    // The folder "aus" does not exist yet, so the call has to create it.
    const PaketSchreibErgebnis w = schreibeShowPaket(pfad("aus/hamlet.kulissozip"), QString::fromStdString(j.dump()), pfad("tb"),
                                                     [&](int d, int t) { schritte.emplace_back(d, t); });
    ASSERT_FALSE(w.fehler) << w.fehler->toStdString();
    EXPECT_EQ(w.fehlend, QStringList{pfad("quelle/fehlt/weg.jpg")});
    // Four steps for four entries: the JSON, two photos and the PDF. The missing photo does not
    // count.
    EXPECT_EQ(schritte, (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    EXPECT_EQ(dateienUnter(pfad("aus")), QStringList{"hamlet.kulissozip"});  // no temporary file left

    // Read with the plain zip helper and not with leseShowPaket, so that an error made alike in
    // writing and reading cannot hide.
    const auto eintraege = liesZip(pfad("aus/hamlet.kulissozip"));
    ASSERT_EQ(eintraege.size(), 4u);
    EXPECT_EQ(eintraege[0].first, "produktion.json");
    EXPECT_EQ(eintraege[1], (std::pair<std::string, QByteArray>{"medien/foto.jpg", "AAAA"}));
    EXPECT_EQ(eintraege[2], (std::pair<std::string, QByteArray>{"medien/foto-2.jpg", "BBBBBB"}));
    EXPECT_EQ(eintraege[3], (std::pair<std::string, QByteArray>{"medien/hamlet.pdf", "%PDF-1.4 buch"}));
    const Json gepackt = Json::parse(eintraege[0].second.toStdString());
    EXPECT_EQ(gepackt["notes"][2]["photoPath"], "weg.jpg");

    const PaketLeseErgebnis r = leseShowPaket(pfad("aus/hamlet.kulissozip"), pfad("ziel/paket_medien"), pfad("ziel/textbooks"));
    ASSERT_FALSE(r.fehler) << r.fehler->toStdString();
    // The reference is now a path to the unpacked file, so it can be opened directly.
    EXPECT_EQ(lies(qText(r.json["notes"][0]["photoPath"])), "AAAA");
    EXPECT_EQ(lies(qText(r.json["notes"][1]["photoPath"])), "BBBBBB");
    // Both references lead to the one unpacked copy.
    EXPECT_EQ(r.json["videoClips"][0]["file"], r.json["notes"][0]["photoPath"]);
    // A file that was missing at export keeps its bare name and gets no path.
    EXPECT_EQ(r.json["notes"][2]["photoPath"], "weg.jpg");
    EXPECT_EQ(r.json["textbookPdfFile"], "hamlet.pdf");
    EXPECT_EQ(lies(pfad("ziel/textbooks/hamlet.pdf")), "%PDF-1.4 buch");
    // Two photos and the PDF. The JSON is returned and not stored as a file.
    EXPECT_EQ(r.neueDateien.size(), 3);
}

TEST_F(ShowPaketDatei, ZweiPaketeMitGleichenMediennamenBehaltenJedesSeineDatei) {
    const Json eins = produktion(pfad("q1"), "erstes foto", "erstes zwei");
    const Json zwei = produktion(pfad("q2"), "zweites foto", "zweites zwei");
    schreibe(pfad("tb1/hamlet.pdf"), "buch eins");
    schreibe(pfad("tb2/hamlet.pdf"), "buch zwei");
    ASSERT_FALSE(schreibeShowPaket(pfad("1.kulissozip"), QString::fromStdString(eins.dump()), pfad("tb1")).fehler);
    ASSERT_FALSE(schreibeShowPaket(pfad("2.kulissozip"), QString::fromStdString(zwei.dump()), pfad("tb2")).fehler);

    // Both packages go into the same folders, so equal names meet there with different contents.
    const QString medien = pfad("app/paket_medien"), buecher = pfad("app/textbooks");
    const PaketLeseErgebnis a = leseShowPaket(pfad("1.kulissozip"), medien, buecher);
    const PaketLeseErgebnis b = leseShowPaket(pfad("2.kulissozip"), medien, buecher);
    ASSERT_FALSE(a.fehler);
    ASSERT_FALSE(b.fehler);
    // The package names are the same in both, so the paths can differ only if unpacking keeps the
    // files apart.
    for (int i : {0, 1}) EXPECT_NE(a.json["notes"][i]["photoPath"], b.json["notes"][i]["photoPath"]);
    EXPECT_EQ(lies(qText(a.json["notes"][0]["photoPath"])), "erstes foto");
    EXPECT_EQ(lies(qText(a.json["notes"][1]["photoPath"])), "erstes zwei");
    EXPECT_EQ(lies(qText(b.json["notes"][0]["photoPath"])), "zweites foto");
    EXPECT_EQ(lies(qText(b.json["notes"][1]["photoPath"])), "zweites zwei");
    EXPECT_EQ(a.json["textbookPdfFile"], "hamlet.pdf");
    // The second book gets a number because its contents differ, and the JSON has to follow the
    // new file name.
    EXPECT_EQ(b.json["textbookPdfFile"], "hamlet-2.pdf");
    EXPECT_EQ(lies(buecher + "/hamlet.pdf"), "buch eins");
    EXPECT_EQ(lies(buecher + "/hamlet-2.pdf"), "buch zwei");

    // The same package again finds its files already there and adds nothing.
    const QStringList vorher = dateienUnter(pfad("app"));
    const PaketLeseErgebnis c = leseShowPaket(pfad("1.kulissozip"), medien, buecher);
    ASSERT_FALSE(c.fehler);
    // Equal JSON means that the paths lead to the files from the first import, even though the
    // second package has been unpacked in between.
    EXPECT_EQ(c.json, a.json);
    EXPECT_TRUE(c.neueDateien.isEmpty());
    EXPECT_EQ(dateienUnter(pfad("app")), vorher);
}

TEST_F(ShowPaketDatei, SchlechteEingabeGibtIhreMeldungUndSchreibtNichts) {
    const QByteArray gut = R"({"id":"p","name":"X","notes":[{"photoPath":"a.jpg"}]})";
    // Handed to leseShowPaket as a check on the parsed JSON. The text of its exception must turn
    // up as the cause.
    auto wirf = [](const Json& j) {
        if (!j.contains("id")) throw std::runtime_error("keine Produktion");
    };
    struct Fall {
        const char* name;
        std::vector<std::pair<std::string, QByteArray>> eintraege;
        QByteArray rohdatei;  // written instead of a zip when set
        QString meldung;      // the whole text, or its beginning followed by the cause
        QString grund;        // part of the cause; empty when the message is the whole text
    };
    const QString ein = "Einspielen fehlgeschlagen: ";
    const QString keinPaket = "Das ist kein Show-Paket (produktion.json fehlt).";
    // The entries with bad paths stand behind a valid JSON and a good medium, so the reader cannot
    // pass by checking only the first entries. The folder case shows that an entry
    // "produktion.json/" does not count as the file.
    const std::vector<Fall> faelle = {
        {"kein Zip", {}, "das ist kein zip", ein, "zip"},
        {"ohne produktion.json", {{"medien/a.jpg", "A"}, {"andere.json", gut}}, {}, keinPaket, {}},
        {"produktion.json nur als Ordner", {{"produktion.json/", ""}, {"medien/a.jpg", "A"}}, {}, keinPaket, {}},
        {"kein JSON", {{"produktion.json", "{nicht json"}, {"medien/a.jpg", "A"}}, {}, ein, "parse error"},
        {"kein UTF-8", {{"produktion.json", "{\"name\":\"\xff\xfe\"}"}, {"medien/a.jpg", "A"}}, {}, ein, "UTF-8"},
        {"keine Map", {{"produktion.json", "[1,2]"}, {"medien/a.jpg", "A"}}, {}, ein, "kein JSON-Objekt"},
        {"keine Produktion", {{"produktion.json", "{\"name\":\"X\"}"}, {"medien/a.jpg", "A"}}, {}, ein, "keine Produktion"},
        {"Eintrag mit ..", {{"produktion.json", gut}, {"medien/a.jpg", "A"}, {"../../boese.sh", "x"}}, {}, ein, "../../boese.sh"},
        {"Eintrag mit .. in medien", {{"produktion.json", gut}, {"medien/a.jpg", "A"}, {"medien/../../b", "x"}}, {}, ein, "medien/../../b"},
        {"absoluter Eintrag", {{"produktion.json", gut}, {"medien/a.jpg", "A"}, {"/tmp/boese", "x"}}, {}, ein, "/tmp/boese"},
        {"Laufwerkspfad", {{"produktion.json", gut}, {"medien/a.jpg", "A"}, {"C:\\boese", "x"}}, {}, ein, "C:\\boese"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString paket = pfad(QString("f/%1.kulissozip").arg(f.name));
        // The first case goes through schreibe, which also creates the folder "f". schreibeZip
        // does not create folders, so a case with raw bytes has to stay in front.
        if (!f.rohdatei.isEmpty()) {
            schreibe(paket, f.rohdatei);
        } else {
            schreibeZip(paket, f.eintraege);
        }
        const PaketLeseErgebnis r = leseShowPaket(paket, pfad("app/paket_medien"), pfad("app/textbooks"), {}, wirf);
        ASSERT_TRUE(r.fehler);
        if (f.grund.isEmpty()) {
            EXPECT_EQ(*r.fehler, f.meldung);
        } else {
            EXPECT_TRUE(r.fehler->startsWith(f.meldung)) << r.fehler->toStdString();
            // The cause is partly worded by the libraries, so only a part of it is looked for,
            // without regard to case.
            EXPECT_TRUE(r.ursache.contains(f.grund, Qt::CaseInsensitive)) << r.ursache.toStdString();
        }
        EXPECT_TRUE(r.json.empty());
        // The target folders are the same for all cases, so a file left by one would also fail
        // those after it. A folder that does not exist gives an empty list as well.
        EXPECT_EQ(dateienUnter(pfad("app")), QStringList{});
    }
    // A missing package has a message of its own, without the usual beginning.
    const PaketLeseErgebnis weg = leseShowPaket(pfad("gibt/es/nicht.kulissozip"), pfad("app/m"), pfad("app/t"));
    EXPECT_EQ(weg.fehler, QString("Datei nicht gefunden."));
    // The messages follow the language set at the time of the call.
    setzeSprache("en");
    schreibeZip(pfad("leer.kulissozip"), {{"medien/a.jpg", "A"}});
    EXPECT_EQ(leseShowPaket(pfad("leer.kulissozip"), pfad("app/m"), pfad("app/t")).fehler,
              QString("This is not a show package (produktion.json is missing)."));
}

TEST_F(ShowPaketDatei, BeschaedigterEintragNimmtSchonGeschriebenesZurueck) {
    // The marker stands at the end of the second file, behind 3000 good bytes, so the damage lies
    // late in the data.
    const QByteArray eins(4000, 'e'), zwei = QByteArray(3000, 'z') + "ENDE-DES-ZWEITEN";
    schreibeZip(pfad("p.kulissozip"), {{"produktion.json", R"({"id":"p","a":{"file":"eins.bin"},"b":{"file":"zwei.bin"}})"},
                                       {"medien/eins.bin", eins},
                                       {"medien/zwei.bin", zwei}});
    // Flip a byte inside the second file's stored data: its checksum no longer matches.
    QByteArray roh = lies(pfad("p.kulissozip"));
    // The marker can be found in the raw bytes because schreibeZip stores the entries
    // uncompressed.
    const qsizetype stelle = roh.indexOf("ENDE-DES-ZWEITEN");
    ASSERT_GT(stelle, 0);
    roh[stelle] = 'X';
    schreibe(pfad("p.kulissozip"), roh);
    // A file from before the import, which the clean-up must not touch.
    schreibe(pfad("app/paket_medien/alt.bin"), "vorher da");

    const PaketLeseErgebnis r = leseShowPaket(pfad("p.kulissozip"), pfad("app/paket_medien"), pfad("app/textbooks"));
    ASSERT_TRUE(r.fehler);
    EXPECT_TRUE(r.fehler->startsWith("Einspielen fehlgeschlagen: "));
    // The first medium is intact and could be unpacked, yet it must not remain once the second one
    // fails.
    EXPECT_EQ(dateienUnter(pfad("app")), QStringList{"paket_medien/alt.bin"});
}

TEST_F(ShowPaketDatei, ExportOhneProduktionMeldetFehlerUndLaesstDasZielStehen) {
    schreibe(pfad("alt.kulissozip"), "altes paket");
    // An object without a production, a list, broken JSON and a bare string: two of them parse but
    // are no object, so parsing alone is not enough.
    for (const char* text : {"{}", "[]", "kein json", "\"text\""}) {
        SCOPED_TRACE(text);
        const PaketSchreibErgebnis r = schreibeShowPaket(pfad("alt.kulissozip"), text, pfad("tb"));
        ASSERT_TRUE(r.fehler);
        EXPECT_TRUE(r.fehler->startsWith("Export fehlgeschlagen: ")) << r.fehler->toStdString();
        EXPECT_FALSE(r.ursache.isEmpty());
        // The old package must survive a failed export byte for byte.
        EXPECT_EQ(lies(pfad("alt.kulissozip")), "altes paket");
    }
    // Lists the whole temporary directory, so a temporary file left beside the target would show.
    EXPECT_EQ(dateienUnter(tmp.path()), QStringList{"alt.kulissozip"});
}

TEST_F(ShowPaketDatei, RegiebuchNurAusDemRegiebuchOrdner) {
    schreibe(pfad("geheim.pdf"), "nicht dein buch");
    // A name that leads out of the prompt-book folder is treated like one that does not exist: the
    // export succeeds and the name is reported as it stands in the JSON.
    for (const char* name : {"../geheim.pdf", "fehlt.pdf"}) {
        Json j = {{"id", "p"}, {"textbookPdfFile", name}};
        const PaketSchreibErgebnis r = schreibeShowPaket(pfad("x.kulissozip"), QString::fromStdString(j.dump()), pfad("tb"));
        ASSERT_FALSE(r.fehler);
        EXPECT_EQ(r.fehlend, QStringList{name});
        // The one entry is the JSON, so no PDF went into the package.
        EXPECT_EQ(liesZip(pfad("x.kulissozip")).size(), 1u);
    }
}

}  // namespace
}  // namespace kulisso
