// Show files and show packages as the state writes and reads them.

#include "hilfen.h"

#include <QFile>

#include <zip.h>

namespace kulisso::test {
namespace {

// Sends productions through the export forms of the state (one-line JSON, zip package with media,
// filtered JSON) and checks what an import makes of the first two. Package round trips write with
// one state and read with another that has its own folder, so media found after the import came
// out of the package. Imports append to `productions`, which is why the tests address the results
// by index: 0 is the production the state started with, 1 the first import.
class ShowDateien : public StateTest {
protected:
    // A production whose timeline plays `medium` and whose note shows `foto`.
    static Production mitMedien(const QString& name, const QString& medium, const QString& foto) {
        // Only the paths are stored here; a test that needs the files writes them itself with
        // `schreibe`.
        Production p;
        p.name = name;
        TimelineEntry e;
        e.filePath = medium;
        p.timePlan.append(e);
        RehearsalNote n;
        // `photoPath` is optional, so an empty `foto` still leaves it set, holding an empty
        // string.
        n.photoPath = foto;
        p.rehearsalNotes.append(n);
        return p;
    }
    QString paketMedien() const { return ordner() + QStringLiteral("/kulisso/paket_medien"); }
};

TEST_F(ShowDateien, ShowDateiRundreise) {
    auto s = starte();
    s->currentProduction()->name = QStringLiteral("Faust");
    const std::optional<QString> text = s->exportProductionJson(s->currentProd);
    ASSERT_TRUE(text.has_value());
    // The plain export stays on one line, unlike the filtered one, which is indented.
    EXPECT_FALSE(text->contains(u'\n'));

    ASSERT_TRUE(s->importProductionJson(*text));
    // An undo step still waiting would otherwise slip past the `canUndo` check at the end.
    s->_flushPendingUndo();
    ASSERT_EQ(s->productions.size(), 2);
    const Production& neu = s->productions[1];
    // The import gets an id of its own, so a show can be imported beside its original without the
    // two being confused.
    EXPECT_NE(neu.id, s->productions[0].id);
    EXPECT_EQ(neu.name, u"Faust (Import)");
    EXPECT_EQ(s->currentProd, neu.id);
    EXPECT_FALSE(s->canUndo());
}

TEST_F(ShowDateien, UnbekannteIdWirdGemeldetUndNichtsGeschrieben) {
    auto s = starte();
    EXPECT_FALSE(s->exportProductionJson(QStringLiteral("fehlt")).has_value());
    // The two exports report an unknown id differently: no value above, an empty string here.
    EXPECT_EQ(s->exportProductionGefiltert(QStringLiteral("fehlt"), true, {}, true, true, true, true), u"");
    const QString ziel = m_ordner.filePath(QStringLiteral("leer.kulissozip"));
    // An object without content, JSON of the wrong type and text that does not parse: each must
    // give an error and leave no file at the target.
    for (const char* text : {"{}", "[]", "kein json"}) {
        const PaketExport r = s->exportProductionZip(ziel, {}, QString::fromUtf8(text));
        EXPECT_TRUE(r.fehler.has_value()) << text;
        EXPECT_FALSE(QFileInfo::exists(ziel)) << text;
    }
}

TEST_F(ShowDateien, PaketRundreiseMitMedien) {
    const QString medium = m_ordner.filePath(QStringLiteral("quelle/a/musik.wav"));
    const QString foto = m_ordner.filePath(QStringLiteral("quelle/b/musik.wav"));  // the same name
    // Both contents are nine bytes long, so neither name nor size tells the files apart, only the
    // bytes do.
    schreibe(medium, "RIFF-eins");
    schreibe(foto, "RIFF-zwei");
    const QString paket = m_ordner.filePath(QStringLiteral("show.kulissozip"));
    {
        auto s = starte(m_ordner.filePath(QStringLiteral("hin")));
        // The first note points to a file that does not exist. The export must still succeed and
        // report it in `fehlend`.
        s->productions[0] = mitMedien(QStringLiteral("Mit Medien"), medium, m_ordner.filePath(QStringLiteral("fehlt.jpg")));
        s->productions[0].rehearsalNotes.append(RehearsalNote{});
        s->productions[0].rehearsalNotes.last().photoPath = foto;
        // `mitMedien` built a new production with its own id; without this line `currentProd`
        // would still name the one it replaced.
        s->currentProd = s->productions[0].id;
        QList<std::pair<int, int>> schritte;
        const PaketExport r = s->exportProductionZip(paket, [&](int k, int n) { schritte.append({k, n}); },
                                                     *s->exportProductionJson(s->currentProd));
        ASSERT_FALSE(r.fehler.has_value()) << r.fehler->toStdString();
        EXPECT_EQ(r.fehlend, QStringList({m_ordner.filePath(QStringLiteral("fehlt.jpg"))}));
        ASSERT_FALSE(schritte.isEmpty());
        // The last progress report must reach its total, so a progress display ends full.
        EXPECT_EQ(schritte.last(), std::make_pair(3, 3));
    }

    auto s = starte();
    // No value means success here; a failed import returns the message instead.
    ASSERT_EQ(s->importProductionZip(paket), std::nullopt);
    ASSERT_EQ(s->productions.size(), 2);
    const Production& p = *s->currentProduction();
    EXPECT_EQ(p.name, u"Mit Medien");
    // The notes come before the timeline in the document, so the photo keeps the name.
    const QString foto2 = p.rehearsalNotes[1].photoPath.value_or(QString());
    EXPECT_EQ(foto2, paketMedien() + QStringLiteral("/musik.wav"));
    // The second file of the same name gets a number before its extension: musik.wav becomes
    // musik-2.wav.
    EXPECT_EQ(p.timePlan[0].filePath, paketMedien() + QStringLiteral("/musik-2.wav"));
    EXPECT_EQ(lies(foto2), "RIFF-zwei");
    EXPECT_EQ(lies(p.timePlan[0].filePath), "RIFF-eins");
    // The missing photo was reported with its full path on export, but arrives as the bare file
    // name, without the folder of the sending computer.
    EXPECT_EQ(p.rehearsalNotes[0].photoPath, u"fehlt.jpg");
}

TEST_F(ShowDateien, ZweiPaketeMitGleichemMediennamenBehaltenIhreDateien) {
    auto s = starte();
    QStringList pakete;
    for (const char* inhalt : {"erstes", "zweites"}) {
        const QString medium = m_ordner.filePath(QStringLiteral("q-%1/klang.wav").arg(QString::fromUtf8(inhalt)));
        schreibe(medium, inhalt);
        const Production p = mitMedien(QString::fromUtf8(inhalt), medium, {});
        const QString paket = m_ordner.filePath(QStringLiteral("%1.kulissozip").arg(QString::fromUtf8(inhalt)));
        // The package is built from the JSON of `p` alone; `p` never joins `productions`, so only
        // the imports below add to the list.
        ASSERT_FALSE(s->exportProductionZip(paket, {}, QString::fromStdString(p.toJson().dump())).fehler.has_value());
        pakete << paket;
    }
    for (const QString& paket : pakete) ASSERT_EQ(s->importProductionZip(paket), std::nullopt);
    // The same package again: its file is the same, nothing new is written.
    ASSERT_EQ(s->importProductionZip(pakete[0]), std::nullopt);

    // One production from the start plus three imports, the repeated package included.
    ASSERT_EQ(s->productions.size(), 4);
    EXPECT_EQ(lies(s->productions[1].timePlan[0].filePath), "erstes");
    EXPECT_EQ(lies(s->productions[2].timePlan[0].filePath), "zweites");
    EXPECT_NE(s->productions[1].timePlan[0].filePath, s->productions[2].timePlan[0].filePath);
    EXPECT_EQ(s->productions[3].timePlan[0].filePath, s->productions[1].timePlan[0].filePath);
    // Three imports, but two files: the third import points to the file the first one wrote.
    EXPECT_EQ(QDir(paketMedien()).entryList(QDir::Files).size(), 2);
}

TEST_F(ShowDateien, RegiebuchImPaketUeberschreibtKeinGleichnamigesBuch) {
    const QString paket = m_ordner.filePath(QStringLiteral("buch.kulissozip"));
    const QString ohnePdf = m_ordner.filePath(QStringLiteral("ohne.kulissozip"));
    {
        auto s = starte(m_ordner.filePath(QStringLiteral("hin")));
        schreibe(s->supportDir + QStringLiteral("/kulisso/textbooks/faust.pdf"), "%PDF-mitgebracht");
        // The book is held as a bare name and looked up in the textbooks folder, not as a path.
        s->currentProduction()->textbookPdfFile = QStringLiteral("faust.pdf");
        const PaketExport r = s->exportProductionZip(paket, {}, *s->exportProductionJson(s->currentProd));
        ASSERT_FALSE(r.fehler.has_value());
        EXPECT_TRUE(r.fehlend.isEmpty());
        // A named book that is not in the folder travels as a missing name.
        s->currentProduction()->textbookPdfFile = QStringLiteral("woyzeck.pdf");
        const PaketExport o = s->exportProductionZip(ohnePdf, {}, *s->exportProductionJson(s->currentProd));
        ASSERT_FALSE(o.fehler.has_value());
        EXPECT_EQ(o.fehlend, QStringList({QStringLiteral("woyzeck.pdf")}));
    }

    // Here a production of this computer already uses a faust.pdf of its own.
    auto s = starte();
    const QString eigenes = s->supportDir + QStringLiteral("/kulisso/textbooks/faust.pdf");
    schreibe(eigenes, "%PDF-hiesig");
    s->currentProduction()->textbookPdfFile = QStringLiteral("faust.pdf");
    ASSERT_EQ(s->importProductionZip(paket), std::nullopt);
    EXPECT_EQ(lies(eigenes), "%PDF-hiesig");
    EXPECT_EQ(s->productions[0].textbookPdfFile, u"faust.pdf");
    const QString neu = s->productions[1].textbookPdfFile;
    // The book that was here first keeps its name; the incoming one is renamed, and the imported
    // production refers to the new name.
    EXPECT_EQ(neu, u"faust-2.pdf");
    EXPECT_EQ(lies(s->supportDir + QStringLiteral("/kulisso/textbooks/") + neu), "%PDF-mitgebracht");

    ASSERT_EQ(s->importProductionZip(ohnePdf), std::nullopt);
    EXPECT_EQ(s->productions[2].textbookPdfFile, u"woyzeck.pdf");
}

TEST_F(ShowDateien, UngueltigeEingabenAendernNichts) {
    Production gut;
    // A valid production, so that in the cases using it only the other entry can cause the
    // refusal.
    const QByteArray json = QByteArray::fromStdString(gut.toJson().dump());
    struct Fall {
        const char* name;
        QList<std::pair<QString, QByteArray>> eintraege;
        // Only the start is compared, since the general message goes on with details of the
        // failure.
        const char* erwartetAnfang;
    };
    const QList<Fall> faelle = {
        {"ohne produktion.json", {{"medien/a.wav", "x"}}, "Das ist kein Show-Paket (produktion.json fehlt)."},
        {"Punkte im Namen", {{"produktion.json", json}, {"medien/../../boese.wav", "x"}}, "Einspielen fehlgeschlagen: "},
        {"absoluter Pfad", {{"produktion.json", json}, {"/tmp/boese.wav", "x"}}, "Einspielen fehlgeschlagen: "},
        {"kein JSON", {{"produktion.json", "{kaputt"}, {"medien/a.wav", "x"}}, "Einspielen fehlgeschlagen: "},
        {"kein UTF-8", {{"produktion.json", "{\"name\":\"\xff\"}"}}, "Einspielen fehlgeschlagen: "},
        {"keine Produktion", {{"produktion.json", R"({"scenes":"nein"})"}, {"medien/a.wav", "x"}},
         "Die Produktion im Paket ist nicht lesbar."},
    };
    auto s = starte();
    // Taken before the first bad package and compared at the end, so a change to the current
    // production by any of the failed imports shows up.
    const QString vorher = *s->exportProductionJson(s->currentProd);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString paket = m_ordner.filePath(QStringLiteral("boese.kulissozip"));
        zipMit(paket, f.eintraege);
        const std::optional<QString> r = s->importProductionZip(paket);
        ASSERT_TRUE(r.has_value());
        EXPECT_TRUE(r->startsWith(QString::fromUtf8(f.erwartetAnfang))) << r->toStdString();
        // Also empty if the folder was never created. Cases with a harmless medien/a.wav show that
        // a refused package leaves no media behind.
        EXPECT_TRUE(QDir(paketMedien()).entryList(QDir::Files).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(m_ordner.filePath(QStringLiteral("boese.wav"))));
    }
    const QString keinZip = m_ordner.filePath(QStringLiteral("kein.kulissozip"));
    // Starts with the letters of a zip signature, but no archive follows.
    schreibe(keinZip, "PK das ist keins");
    EXPECT_TRUE(s->importProductionZip(keinZip)->startsWith(QStringLiteral("Einspielen fehlgeschlagen: ")));
    EXPECT_EQ(s->importProductionZip(m_ordner.filePath(QStringLiteral("fehlt.kulissozip"))), u"Datei nicht gefunden.");

    // Unparsable text, an array instead of an object, and a field of the wrong type.
    for (const char* text : {"kein json", "[1]", R"({"scenes":"nein"})"}) EXPECT_FALSE(s->importProductionJson(QString::fromUtf8(text)));
    EXPECT_TRUE(protokoll().contains(QStringLiteral("(import-json)")));
    EXPECT_EQ(s->productions.size(), 1);
    EXPECT_EQ(*s->exportProductionJson(s->currentProd), vorher);
}

TEST_F(ShowDateien, GefilterteShowDatei) {
    auto s = starte();
    Production& p = *s->currentProduction();
    Scene szene;
    szene.cues = {Cue{.gewerk = "licht"}, Cue{.gewerk = "audio"}};
    p.scenes = {szene};
    TonEingang e;
    p.inputliste = {e};
    const QString id = p.id;

    Json ohneGewerke = Json::parse(s->exportProductionGefiltert(id, false, {}, false, false, false, true).toStdString());
    // With no gewerk chosen the scene stays and its cues become an empty array; the key does not
    // vanish.
    EXPECT_EQ(ohneGewerke["scenes"][0]["cues"], Json::array());
    EXPECT_TRUE(ohneGewerke.contains("schedule"));
    EXPECT_FALSE(ohneGewerke.contains("roles"));

    // A cue without "gewerk" counts as light.
    Json voll = p.toJson();
    const QString text = s->exportProductionGefiltert(id, false, {"licht"}, false, false, false, false);
    EXPECT_TRUE(text.contains(QStringLiteral("\n  \"")));
    const Json licht = Json::parse(text.toStdString());
    ASSERT_EQ(licht["scenes"][0]["cues"].size(), 1u);
    // Of the two cues the first, the light one, must be left, recognised by its id.
    EXPECT_EQ(licht["scenes"][0]["cues"][0]["id"], voll["scenes"][0]["cues"][0]["id"]);

    const Json audio = Json::parse(s->exportProductionGefiltert(id, true, {"audio"}, true, false, true, false).toStdString());
    std::vector<std::string> schluessel;
    for (auto it = audio.begin(); it != audio.end(); ++it) schluessel.push_back(it.key());
    // Keys keep the order in which they were written. Sorted by name, "contacts" would come before
    // "id".
    EXPECT_EQ(schluessel.front(), "id");
    EXPECT_EQ(audio["inputliste"].size(), 1u);
    EXPECT_TRUE(audio.contains("roles"));
    EXPECT_TRUE(audio.contains("contacts"));
}

}  // namespace
}  // namespace kulisso::test
