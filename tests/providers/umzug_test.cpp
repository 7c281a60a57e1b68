// Moving the whole data set to another computer as one zip file.

#include "hilfen.h"
#include "gemeinsam/warten.h"
#include "providers/pakete/app_state_papierkorb.h"
#include "utils/dateien/datei_sicher.h"

#include <QDirIterator>
#include <QFile>

#include <zip.h>

#include <sys/stat.h>

#include <functional>

namespace kulisso::test {
namespace {

// The tests play a move between two computers inside one test folder: they get a zip either from
// exportUmzugZip or built by hand with zipMit or zipMitArten, hand it to importUmzugZip or to its
// Starten variant, and then check the answer, the state in memory and the bytes on disk. An answer
// of nullopt means success, a text is the message of the failure. The second computer is simply
// another data folder given to starte(). Tests of a refusal compare umzugBestand from before and
// after the import.
class Umzug : public StateTest {
protected:
    // The production folders follow HOME; a move import puts the replaced ones away
    // beside their root, so every test keeps both in its own folder.
    void SetUp() override {
        StateTest::SetUp();
        // Read before qputenv replaces it; TearDown has no other source to restore HOME from.
        m_home = qgetenv("HOME");
        QDir().mkpath(m_ordner.filePath(QStringLiteral("home")));
        qputenv("HOME", m_ordner.filePath(QStringLiteral("home")).toUtf8());
    }
    void TearDown() override {
        // The environment belongs to the whole process, so a HOME left as it is would lead later
        // tests into this test's folder.
        qputenv("HOME", m_home);
        StateTest::TearDown();
    }
    QByteArray m_home;

    // The box of another computer with one production, as its bytes.
    QByteArray mitgebrachteBox(const std::function<void(Production&)>& anpassen = {}) {
        Production mitgebracht;
        mitgebracht.name = QStringLiteral("Mitgebracht");
        // Without an argument the function is empty, and calling an empty std::function throws,
        // hence the check.
        if (anpassen) anpassen(mitgebracht);
        const QString quelle = m_ordner.filePath(QStringLiteral("quelle"));
        // The folder has a fixed name, so a second call in one test would otherwise start from the
        // box of the first.
        QDir(quelle).removeRecursively();
        boxVorbelegen({{QStringLiteral("productions"), produktionenText({mitgebracht})},
                       {QStringLiteral("tbNoteFontSize"), 18.0},
                       {QStringLiteral("backupFolder"), QString()}},
                      quelle);
        return lies(quelle + QStringLiteral("/kulisso.quelm"));
    }
};

// The names come in the order of the archive's index, and callers compare them in that order. A
// zip that cannot be opened gives an empty list, so the caller's comparison fails rather than this
// function.
QStringList zipNamen(const QString& pfad) {
    QStringList r;
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(pfad).constData(), ZIP_RDONLY, &code);
    if (!za) return r;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) r << QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), 0));
    // Closes the archive without writing and frees it; nothing was changed, so there is nothing to
    // save.
    zip_discard(za);
    return r;
}

// Every file below `wurzel` with its bytes, by path relative to it.
QMap<QString, QByteArray> umzugBestand(const QString& wurzel) {
    QMap<QString, QByteArray> r;
    // Hidden and System are asked for so that leftovers such as `.umzug-*` work files or broken
    // links show up as a difference. Only files are listed: an empty folder left behind does not
    // change the result. Links to folders are not followed.
    QDirIterator it(wurzel, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        // Relative paths make snapshots of different roots comparable, and the map sorts by key,
        // so the order in which the file system lists its files has no influence on a comparison.
        r.insert(QDir(wurzel).relativeFilePath(p), lies(p));
    }
    return r;
}

TEST_F(Umzug, RundreiseInEinenFrischenOrdner) {
    const QString zip = m_ordner.filePath(QStringLiteral("umzug.zip"));
    {
        auto s = starte();
        schreibe(ordner() + QStringLiteral("/kulisso/textbooks/faust.pdf"), "%PDF-faust");
        schreibe(ordner() + QStringLiteral("/crash_log.txt"), "nicht mitnehmen");
        s->setTbNoteFontSize(18);
        s->currentProduction()->name = QStringLiteral("Faust");
        s->persistAndNotify();  // still pending when the export starts
        ASSERT_EQ(s->exportUmzugZip(zip), std::nullopt);
        // The exact list proves two things beside the travelling textbook: the crash log stays
        // behind, and medien.json is written even when no entry below medien/ exists.
        EXPECT_EQ(zipNamen(zip), QStringList({"kulisso.quelm", "kulisso/textbooks/faust.pdf", "medien.json"}));
        s->dispose();
    }

    const QString neu = m_ordner.filePath(QStringLiteral("neu"));
    auto s = starte(neu);
    s->currentProduction()->name = QStringLiteral("Hier");
    s->persistAndNotify();  // an edit of the old state, still pending at the import
    // The file work runs on workers: the call returns at once, the state still as it was.
    std::optional<std::optional<QString>> antwort;
    // The outer optional says whether the callback has run, the inner one carries its result.
    // Assigning a nullopt `fehler` still fills the outer one, so success and "no answer yet" stay
    // apart. The callback holds `antwort` by reference, so the test has to wait for it before it
    // returns.
    s->importUmzugZipStarten(zip, [&](const std::optional<QString>& fehler) { antwort = fehler; });
    EXPECT_TRUE(s->boxReady);
    EXPECT_EQ(s->currentProduction()->name, u"Hier");
    ASSERT_TRUE(warteBis([&] { return antwort.has_value(); }));
    ASSERT_EQ(*antwort, std::nullopt);
    EXPECT_TRUE(s->boxReady);
    ASSERT_EQ(s->productions.size(), 1);
    EXPECT_EQ(s->currentProduction()->name, u"Faust");
    EXPECT_EQ(s->tbNoteFontSize, 18.0);
    EXPECT_EQ(lies(neu + QStringLiteral("/kulisso/textbooks/faust.pdf")), "%PDF-faust");
    EXPECT_EQ(s->listBackups().size(), 1);  // of the box as it was before

    // Nothing of the old state reaches the new files, and the state goes on working.
    QTest::qWait(AppState::kPersistMs + 200);
    // Only the files in `neu` connect this state with the one started after dispose(), so finding
    // the new name there shows that edits made after the move reach the disk.
    s->renameProduction(s->currentProd, QStringLiteral("Faust II"));
    EXPECT_TRUE(s->vorDemBeenden());
    s->dispose();
    s = starte(neu);
    EXPECT_EQ(s->currentProduction()->name, u"Faust II");
}

// Every medium a production names travels, wherever it lies on the first computer, and
// the productions on the second one name the copies in its data folder.
TEST_F(Umzug, MedienReisenMitUndDieProduktionenZeigenAufDieKopien) {
    const QString draussen = m_ordner.filePath(QStringLiteral("draussen"));
    struct Medium {
        QString pfad;
        QByteArray inhalt;
    };
    // The first content is 9 + 70000 = 70009 bytes long, the others a few bytes, so a copy that
    // stops after a first block shows up in the comparison of contents.
    const QList<Medium> medien = {
        {draussen + QStringLiteral("/akt1/ton.wav"), QByteArray("RIFF-eins") + QByteArray(70000, '\1')},
        {draussen + QStringLiteral("/akt2/ton.wav"), "RIFF-zwei"},  // same name, another file
        {draussen + QStringLiteral("/probe.jpg"), "JPEG-probe"},
        {draussen + QStringLiteral("/clip.mp4"), "MP4-clip"},
        {draussen + QStringLiteral("/tafel.pdf"), "%PDF-tafel"},
        {draussen + QStringLiteral("/vertrag.odt"), "ODT-link"},
    };
    for (const Medium& m : medien) schreibe(m.pfad, m.inhalt);
    const QString zip = m_ordner.filePath(QStringLiteral("umzug.zip"));
    QString modulDatei;
    {
        auto s = starte();
        // This file lies inside the data folder already. It is expected to travel under its own
        // path below kulisso/ and not a second time below medien/.
        modulDatei = ordner() + QStringLiteral("/kulisso/module_files/plan.pdf");
        schreibe(modulDatei, "%PDF-modul");
        Production& p = *s->currentProduction();
        p.name = QStringLiteral("Mit Medien");
        // The first sound is named twice with another one between: entries 0 and 2 have to end up
        // with the same path, entry 1 with a different one although its file name is the same.
        for (const QString& pfad : {medien[0].pfad, medien[1].pfad, medien[0].pfad}) {
            TimelineEntry e;
            e.type = QStringLiteral("audio");
            e.filePath = pfad;
            p.timePlan.append(e);
        }
        RehearsalNote n;
        n.photoPath = medien[2].pfad;
        p.rehearsalNotes.append(n);
        VideoClip c;
        c.file = medien[3].pfad;
        p.videoClips.append(c);
        TafelElement t(QStringLiteral("licht"), QStringLiteral("datei"));
        t.datei = medien[4].pfad;
        p.tafel.append(t);
        CustomModule links(QStringLiteral("licht"), QStringLiteral("links"));
        // Four kinds of row, each with its own outcome: a file outside the data folder is copied,
        // one inside it gets the new data folder in its path, a web address stays as it is, and a
        // path without a file stays as it is too. Only the last one is reported in `fehlend`.
        links.rows = {{QStringLiteral("Vertrag"), medien[5].pfad},
                      {QStringLiteral("Plan"), modulDatei},
                      {QStringLiteral("Seite"), QStringLiteral("https://example.org/plan")},
                      {QStringLiteral("Weg"), draussen + QStringLiteral("/gibt-es-nicht.wav")}};
        p.customModules.append(links);
        s->persistAndNotify();
        QStringList fehlend;
        // A missing medium does not make the export fail; it is listed in `fehlend` while the
        // answer is still nullopt.
        ASSERT_EQ(s->exportUmzugZip(zip, &fehlend), std::nullopt);
        EXPECT_EQ(fehlend, QStringList{draussen + QStringLiteral("/gibt-es-nicht.wav")});
        s->dispose();
    }
    const QStringList namen = zipNamen(zip);
    for (const char* n : {"medien/ton.wav", "medien/ton-2.wav", "medien/probe.jpg", "medien/clip.mp4", "medien/tafel.pdf",
                          "medien/vertrag.odt", "kulisso/module_files/plan.pdf", "medien.json"})
        EXPECT_TRUE(namen.contains(QString::fromUtf8(n))) << n;
    // Seven references lead to files outside the data folder: three sounds, a photo, a clip, a
    // board file and a link. One sound is repeated, which leaves six entries. The filter looks for
    // the text with its slash, so medien.json does not count.
    EXPECT_EQ(namen.filter(QStringLiteral("medien/")).size(), 6);  // a medium named twice travels once

    // The other computer: another data folder; the first computer's files are gone.
    QDir(ordner()).removeRecursively();
    // Taken after the first data folder is gone and before the second one exists, so whatever the
    // import adds outside `zweiter/daten` stands out in the later comparison of names.
    const QMap<QString, QByteArray> draussenVorher = umzugBestand(m_ordner.path());
    const QString neu = m_ordner.filePath(QStringLiteral("zweiter/daten"));
    auto s = starte(neu);
    ASSERT_EQ(s->importUmzugZip(zip), std::nullopt);
    ASSERT_EQ(s->productions.size(), 1);
    const Production& p = *s->currentProduction();
    EXPECT_EQ(p.name, u"Mit Medien");

    // The prefix is checked as well as the content, because the originals in `draussen` still
    // exist here: a path left unchanged would open and give the right bytes without being a copy.
    const auto kopie = [&](const QString& pfad, const QByteArray& inhalt) {
        SCOPED_TRACE(pfad.toStdString());
        EXPECT_TRUE(pfad.startsWith(neu + QStringLiteral("/kulisso/"))) << pfad.toStdString();
        EXPECT_TRUE(istRegulaereDatei(pfad));
        EXPECT_EQ(lies(pfad), inhalt);
    };
    ASSERT_EQ(p.timePlan.size(), 3);
    kopie(p.timePlan[0].filePath, medien[0].inhalt);
    kopie(p.timePlan[1].filePath, medien[1].inhalt);
    // Compared as a path and not by content: two copies with equal bytes would not do.
    EXPECT_EQ(p.timePlan[2].filePath, p.timePlan[0].filePath);
    ASSERT_EQ(p.rehearsalNotes.size(), 1);
    kopie(p.rehearsalNotes[0].photoPath.value_or(QString()), medien[2].inhalt);
    kopie(p.videoClips.value(0).file, medien[3].inhalt);
    // value() with a fallback gives an empty path when the list is empty, which fails the checks
    // in `kopie` instead of reading past the end. The photo and the clip above are read in the
    // same way.
    kopie(p.tafel.value(0, TafelElement({}, {})).datei, medien[4].inhalt);
    // Looked up by type, so the check does not depend on where the module stands in the list.
    const CustomModule* links = nullptr;
    for (const CustomModule& m : p.customModules)
        if (m.type == u"links") links = &m;
    ASSERT_NE(links, nullptr);
    ASSERT_EQ(links->rows.size(), 4);
    kopie(links->rows[0][1], medien[5].inhalt);
    EXPECT_EQ(links->rows[1][1], neu + QStringLiteral("/kulisso/module_files/plan.pdf"));
    kopie(links->rows[1][1], "%PDF-modul");
    EXPECT_EQ(links->rows[2][1], u"https://example.org/plan");
    EXPECT_EQ(links->rows[3][1], draussen + QStringLiteral("/gibt-es-nicht.wav"));

    // Nothing was written beside the data folder, and after a restart the same holds.
    QMap<QString, QByteArray> draussenNachher = umzugBestand(m_ordner.path());
    // erase() returns the iterator that follows, and the removed one must not be advanced, hence
    // the two branches. `log` is dropped here and from the earlier snapshot, so it makes no
    // difference whether either has it. Only names are compared afterwards, not contents.
    for (auto it = draussenNachher.begin(); it != draussenNachher.end();)
        it = it.key().startsWith(QStringLiteral("zweiter/daten/")) || it.key() == u"log" ? draussenNachher.erase(it) : std::next(it);
    QMap<QString, QByteArray> erwartet = draussenVorher;
    erwartet.remove(QStringLiteral("log"));
    EXPECT_EQ(draussenNachher.keys(), erwartet.keys());
    s->dispose();
    s = starte(neu);
    kopie(s->currentProduction()->timePlan.value(0).filePath, medien[0].inhalt);
}

// Only what an export writes is taken: a name that climbs out, or one for this
// computer's own files (backups, the crash log, the store's lock), refuses the whole
// file before anything changes.
TEST_F(Umzug, FremdeEintraegeWerdenAbgelehntOhneEtwasZuAendern) {
    Production mitgebracht;
    mitgebracht.name = QStringLiteral("Mitgebracht");
    const QString quelle = m_ordner.filePath(QStringLiteral("quelle"));
    // The brought production and the local one have different names, so the name in memory tells
    // at once which side won.
    boxVorbelegen({{QStringLiteral("productions"), produktionenText({mitgebracht})}}, quelle);
    const QByteArray box = lies(quelle + QStringLiteral("/kulisso.quelm"));

    auto s = starte();
    s->currentProduction()->name = QStringLiteral("Bleibt");
    s->persistAndNotify();
    // The state is brought to rest on disk before the snapshot. A save still pending would write
    // the box later and look like a change made by the import.
    s->flushPendingSave();
    s->box();
    const QMap<QString, QByteArray> vorher = umzugBestand(ordner());
    // Guards the comparisons below: two empty snapshots would be equal as well and prove nothing.
    ASSERT_TRUE(vorher.contains(QStringLiteral("kulisso.quelm")));

    struct Fall {
        const char* eintrag;
        const char* grund;
    };
    // The first four names stay inside the data folder but are not what an export writes;
    // medien/tief/x.wav shows that media lie directly below medien/, without subfolders. The last
    // three would leave the data folder. In kulisso/../../../z the first `..` cancels `kulisso`,
    // and the other two climb two levels above the data folder.
    const Fall faelle[] = {
        {"backups/kulisso_2099-01-01T00-00-00.quelm", "was keine Umzugsdatei enthält: backups/"},
        {"crash_log.txt", "was keine Umzugsdatei enthält: crash_log.txt"},
        {"kulisso.lock", "was keine Umzugsdatei enthält: kulisso.lock"},
        {"medien/tief/x.wav", "was keine Umzugsdatei enthält: medien/tief/x.wav"},
        {"../x", "unzulässiger Eintrag in der Umzugsdatei: ../x"},
        {"/kulisso/y", "unzulässiger Eintrag in der Umzugsdatei: /kulisso/y"},
        {"kulisso/../../../z", "unzulässiger Eintrag in der Umzugsdatei: kulisso/../../../z"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.eintrag);
        const QString zip = m_ordner.filePath(QStringLiteral("fremd.zip"));
        // A valid box and a valid textbook are listed ahead of the foreign entry. An import that
        // wrote while still checking would have left neu.pdf or a new box behind, and the snapshot
        // would differ.
        zipMit(zip, {{QStringLiteral("kulisso.quelm"), box},
                     {QStringLiteral("kulisso/textbooks/neu.pdf"), "%PDF"},
                     {QString::fromUtf8(f.eintrag), "fremd"}});
        const std::optional<QString> r = s->importUmzugZip(zip);
        ASSERT_TRUE(r.has_value());
        EXPECT_TRUE(r->startsWith(u"Einspielen fehlgeschlagen: ")) << r->toStdString();
        EXPECT_TRUE(r->contains(QString::fromUtf8(f.grund))) << r->toStdString();
        EXPECT_EQ(umzugBestand(ordner()), vorher);
        EXPECT_TRUE(s->boxReady);
        EXPECT_EQ(s->currentProduction()->name, u"Bleibt");
    }
    for (const char* n : {"x", "z", "y", "kulisso"}) EXPECT_FALSE(QFileInfo::exists(m_ordner.filePath(QString::fromUtf8(n)))) << n;

    // A folder of the data folder that is a link to elsewhere does not lead a write there.
    const QString draussen = m_ordner.filePath(QStringLiteral("draussen"));
    ASSERT_TRUE(QDir().mkpath(draussen) && QDir().mkpath(ordner() + QStringLiteral("/kulisso")));
    // The entry's name looks harmless as text; that it leads outside shows only when the folders
    // on disk are resolved. The target must stay completely empty, so even creating the subfolder
    // `tief` through the link would be noticed.
    ASSERT_TRUE(QFile::link(draussen, ordner() + QStringLiteral("/kulisso/verweis")));
    const QString zip = m_ordner.filePath(QStringLiteral("verweis.zip"));
    zipMit(zip, {{QStringLiteral("kulisso.quelm"), box}, {QStringLiteral("kulisso/verweis/tief/x.txt"), "fremd"}});
    const std::optional<QString> r = s->importUmzugZip(zip);
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->contains(u"Ziel liegt nicht im Datenordner: kulisso/verweis/tief/x.txt")) << r->toStdString();
    EXPECT_TRUE(QDir(draussen).isEmpty());
    EXPECT_EQ(s->currentProduction()->name, u"Bleibt");
}

// A file that would unpack past the bounds or the free room is refused before the box
// or any file is replaced, and one that lies about a size fails before anything is
// renamed into place: the old data stay as they were.
TEST_F(Umzug, GrenzenUndPlatzGeltenBevorEtwasErsetztWird) {
    Production mitgebracht;
    mitgebracht.name = QStringLiteral("Mitgebracht");
    const QString quelle = m_ordner.filePath(QStringLiteral("quelle"));
    boxVorbelegen({{QStringLiteral("productions"), produktionenText({mitgebracht})}}, quelle);
    const QByteArray box = lies(quelle + QStringLiteral("/kulisso.quelm"));
    // 4 << 20 is 4194304 bytes. Zeros pack extremely well, far below the 4194304 / 200 = about
    // 20971 bytes under which the entry counts as growing more than 200-fold.
    const QByteArray mb4(4 << 20, '\0');
    const QString bombe = m_ordner.filePath(QStringLiteral("bombe.zip"));
    zipMit(bombe, {{QStringLiteral("kulisso.quelm"), box}, {QStringLiteral("kulisso/seitenbilder/null.bin"), mb4}});
    // The same entry, its header stating 1000 bytes for the 4 MiB.
    const QString luege = m_ordner.filePath(QStringLiteral("luege.zip"));
    {
        // A zip states the size of an entry twice, in the local header before the data and in the
        // central directory at the end. Both are changed, so that they agree with each other and
        // only the data contradict them.
        QByteArray b = lies(bombe);
        const QByteArray name = "kulisso/seitenbilder/null.bin";
        // Zip numbers are little-endian: 1000 is 0x3E8 and becomes the bytes E8 03 00 00.
        const auto setze32 = [&](qsizetype at, quint32 v) {
            for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
        };
        int gepatcht = 0;
        // In a local header the unpacked size is at offset 22 and the name begins at 30. The name
        // is compared because the box has a header of its own, and the signature could also turn
        // up by chance within packed data.
        for (qsizetype p = b.indexOf("PK\x03\x04"); p >= 0; p = b.indexOf("PK\x03\x04", p + 1))
            if (b.mid(p + 30, name.size()) == name) setze32(p + 22, 1000), ++gepatcht;
        // In the central directory the same two fields are at offsets 24 and 46.
        for (qsizetype p = b.indexOf("PK\x01\x02"); p >= 0; p = b.indexOf("PK\x01\x02", p + 1))
            if (b.mid(p + 46, name.size()) == name) setze32(p + 24, 1000), ++gepatcht;
        // One local header and one central entry. Any other number means the zip is not built as
        // assumed, and the last case below would not test what it says.
        ASSERT_EQ(gepatcht, 2);
        schreibe(luege, b);
    }

    auto s = starte();
    s->currentProduction()->name = QStringLiteral("Bleibt");
    s->persistAndNotify();
    s->flushPendingSave();
    s->box();
    // Read after the flush, so these are the bytes a refused import has to leave in place.
    const QByteArray boxVorher = lies(ordner() + QStringLiteral("/kulisso.quelm"));

    // Gives a stand-alone function that reports the same free space for whatever path it is asked
    // about, which makes the cases independent of the real disk. `bytes` is captured by value
    // because the parameter is gone once the lambda has been returned.
    const auto frei = [](qint64 bytes) { return [bytes](const QString&) { return bytes; }; };
    // `neueSicherungen` tells how far an import got: 0 when the limits refuse the zip up front, 1
    // when it fails while unpacking, since the backup has been made by then.
    struct Fall {
        const char* name;
        QString zip;
        PaketGrenzen grenzen;
        const char* grund;  // part of the message
        int neueSicherungen;
    };
    // Each case changes only the limits it is about. The 200-fold rule strikes once `klein` is
    // lowered to 1 MiB; with the default the same zip is accepted at the end of the test. For the
    // reserve, 4 MB would fit into 10 MB, but 4 + 8 = 12 MB do not.
    const Fall faelle[] = {
        {"bläht sich über das Verhältnis auf", bombe, PaketGrenzen{.klein = 1 << 20},
         "null.bin würde auf 4 MB anwachsen, mehr als das 200-Fache seiner Größe in der Umzugsdatei", 0},
        {"über der festen Grenze", bombe, PaketGrenzen{.gesamt = 2 << 20, .reserve = 0, .frei = frei(1ll << 40)},
         "mehr als die Grenze von 2 MB", 0},
        {"fast volle Platte", bombe, PaketGrenzen{.reserve = 0, .frei = frei(3 << 20)},
         "Der Datenträger ist zu voll: Die Umzugsdatei würde 4 MB entpacken, frei sind nur 3 MB", 0},
        // Less to unpack than is free: the message names the reserve that does not fit beside it.
        {"die Reserve zählt mit", bombe, PaketGrenzen{.reserve = 8 << 20, .frei = frei(10 << 20)},
         "Die Umzugsdatei würde 4 MB entpacken, frei sind nur 10 MB, und 8 MB müssen frei bleiben (nichts wurde ersetzt)", 0},
        // Checked and backed up, then the entry gives more than it said.
        {"Eintrag lügt über seine Größe", luege, PaketGrenzen{}, "größer als angegeben: kulisso/seitenbilder/null.bin", 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QList<BackupEintrag> sicherungenVorher = s->listBackups();
        QMap<QString, QByteArray> backupsVorher = umzugBestand(ordner() + QStringLiteral("/backups"));
        const std::optional<QString> r = s->importUmzugZip(f.zip, f.grenzen);
        ASSERT_TRUE(r.has_value());
        EXPECT_TRUE(r->startsWith(u"Einspielen fehlgeschlagen: ")) << r->toStdString();
        EXPECT_TRUE(r->contains(QString::fromUtf8(f.grund))) << r->toStdString();
        // Only the old length is compared: bytes appended behind it do not count as a change, but
        // those that were there must be the same.
        EXPECT_EQ(lies(ordner() + QStringLiteral("/kulisso.quelm")).left(boxVorher.size()), boxVorher);
        EXPECT_EQ(s->currentProduction()->name, u"Bleibt");
        EXPECT_FALSE(QFileInfo::exists(ordner() + QStringLiteral("/kulisso/seitenbilder")));
        // The work folder of an import begins with `.umzug-`; a failed one has to clear it away,
        // which includes the case that fails halfway through unpacking.
        EXPECT_TRUE(QDir(ordner()).entryList({QStringLiteral(".umzug-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
        // The backups that were there are there, unchanged; the failed import added at most its own.
        const QMap<QString, QByteArray> backupsNachher = umzugBestand(ordner() + QStringLiteral("/backups"));
        for (auto it = backupsVorher.cbegin(); it != backupsVorher.cend(); ++it) EXPECT_EQ(backupsNachher.value(it.key()), it.value());
        // With 0 new backups the number stays the same, with 1 it grows by one, but not beyond
        // kBackupsBehalten.
        EXPECT_EQ(backupsNachher.size(), std::min<qsizetype>(backupsVorher.size() + f.neueSicherungen, AppState::kBackupsBehalten));
        QTest::qWait(f.neueSicherungen ? 1100 : 0);  // backups are named by the second
    }
    // With room enough the same file is taken whole.
    ASSERT_EQ(s->importUmzugZip(bombe, PaketGrenzen{.reserve = 0, .frei = frei(1ll << 40)}), std::nullopt);
    // Accepted with the default `klein` and `gesamt`, so the refusals above came from the limits
    // and not from the zip itself.
    EXPECT_EQ(s->currentProduction()->name, u"Mitgebracht");
    EXPECT_EQ(lies(ordner() + QStringLiteral("/kulisso/seitenbilder/null.bin")), mb4);
}

// The present data are backed up before a move replaces them; when that backup cannot
// be made, nothing is replaced.
TEST_F(Umzug, OhneSicherungDesBisherigenStandesWirdNichtsErsetzt) {
    Production mitgebracht;
    mitgebracht.name = QStringLiteral("Mitgebracht");
    const QString quelle = m_ordner.filePath(QStringLiteral("quelle"));
    boxVorbelegen({{QStringLiteral("productions"), produktionenText({mitgebracht})}}, quelle);
    const QString zip = m_ordner.filePath(QStringLiteral("umzug.zip"));
    zipMit(zip, {{QStringLiteral("kulisso.quelm"), lies(quelle + QStringLiteral("/kulisso.quelm"))},
                 {QStringLiteral("kulisso/textbooks/neu.pdf"), "%PDF"}});

    auto s = starte();
    s->currentProduction()->name = QStringLiteral("Bleibt");
    s->persistAndNotify();
    s->flushPendingSave();
    s->box();
    // A plain file takes the name of the folder, and no folder can be created there, so making a
    // backup has to fail. It is written before the snapshot and therefore belongs to the state
    // that must be kept.
    schreibe(ordner() + QStringLiteral("/backups"), "eine Datei, wo der Ordner hingehört");
    const QMap<QString, QByteArray> vorher = umzugBestand(ordner());

    std::optional<std::optional<QString>> antwort;
    s->importUmzugZipStarten(zip, [&](const std::optional<QString>& fehler) { antwort = fehler; });
    ASSERT_TRUE(warteBis([&] { return antwort.has_value(); }));
    ASSERT_TRUE(antwort->has_value());
    // Beginning and end of the message are checked separately; the cause in the brackets between
    // them is left open.
    EXPECT_TRUE((*antwort)->startsWith(u"Einspielen abgebrochen: Der bisherige Stand ließ sich nicht sichern (")) << (*antwort)->toStdString();
    EXPECT_TRUE((*antwort)->endsWith(u"Es wurde nichts ersetzt.")) << (*antwort)->toStdString();
    EXPECT_TRUE(s->boxReady);
    EXPECT_EQ(s->currentProduction()->name, u"Bleibt");
    EXPECT_EQ(umzugBestand(ordner()), vorher);
}

TEST_F(Umzug, UngueltigeEingabenAendernNichts) {
    const QString ohneBox = m_ordner.filePath(QStringLiteral("ohne.zip"));
    // The second entry would be refused as foreign too. The message expected below shows that the
    // missing box is what gets reported.
    zipMit(ohneBox, {{QStringLiteral("kulisso/textbooks/a.pdf"), "x"}, {QStringLiteral("backups/b.quelm"), "y"}});
    const QString keinZip = m_ordner.filePath(QStringLiteral("kein.zip"));
    schreibe(keinZip, "das ist kein zip");

    auto s = starte();
    s->currentProduction()->name = QStringLiteral("Bleibt");
    s->persistAndNotify();
    s->flushPendingSave();
    const QByteArray vorher = lies(ordner() + QStringLiteral("/kulisso.quelm"));

    // Comparing the optional directly with a text is false for nullopt, so an import that wrongly
    // succeeds fails here without a separate has_value().
    EXPECT_EQ(s->importUmzugZip(m_ordner.filePath(QStringLiteral("fehlt.zip"))), u"Datei nicht gefunden.");
    EXPECT_EQ(s->importUmzugZip(ohneBox), u"Das ist keine Kulisso-Umzugsdatei (Datenbank fehlt).");
    const std::optional<QString> kaputt = s->importUmzugZip(keinZip);
    ASSERT_TRUE(kaputt.has_value());
    EXPECT_TRUE(kaputt->startsWith(QStringLiteral("Einspielen fehlgeschlagen: ")));
    // The failure is not only returned but also logged under the mark for the import.
    EXPECT_TRUE(protokoll().contains(QStringLiteral("(umzug-import)")));

    EXPECT_TRUE(s->boxReady);
    EXPECT_EQ(s->currentProduction()->name, u"Bleibt");
    EXPECT_FALSE(QFileInfo::exists(ordner() + QStringLiteral("/kulisso/textbooks/a.pdf")));
    // These refusals come before the backup step; otherwise the folder would have been created.
    EXPECT_FALSE(QFileInfo::exists(ordner() + QStringLiteral("/backups")));
    EXPECT_EQ(lies(ordner() + QStringLiteral("/kulisso.quelm")), vorher);
}

TEST_F(Umzug, OhneDatenordner) {
    // A state made without a data folder. The import is given a zip that does not exist, yet the
    // answer names the data folder, so that check comes before the one for the file. The language
    // is set by hand because the messages are compared in German.
    AppState s;
    s.appLocale = QStringLiteral("de");
    EXPECT_EQ(s.exportUmzugZip(m_ordner.filePath(QStringLiteral("a.zip"))), u"Datenordner nicht gefunden.");
    EXPECT_EQ(s.importUmzugZip(m_ordner.filePath(QStringLiteral("a.zip"))), u"Datenordner nicht gefunden.");
}


// ---- Hostile and damaged move files --------------------------------------------------

// One zip entry with the file type a Unix zip tool records for it (0: none).
struct ZipTeil {
    // A name ending in a slash becomes a folder entry in zipMitArten, and `inhalt` is then
    // ignored.
    QString name;
    QByteArray inhalt;
    // A type such as S_IFLNK or S_IFIFO; for a link, `inhalt` is the path it points to.
    mode_t art = 0;
};

// Entries are added in the order of the list, on which the cases "file, then folder" and the
// reverse depend. libzip refuses to add a name that is already there, so a duplicate has to be
// spelled differently, as in kulisso/./textbooks/a.pdf. The function returns void because the
// ASSERT macros require it.
void zipMitArten(const QString& pfad, const QList<ZipTeil>& teile) {
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(pfad).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(za, nullptr);
    for (const ZipTeil& t : teile) {
        zip_int64_t idx = -1;
        if (t.name.endsWith(QLatin1Char('/'))) {
            idx = zip_dir_add(za, t.name.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // The last argument 0 leaves the buffer with the caller. libzip reads it only in
            // zip_close, so `teile` has to live and stay unchanged until then.
            zip_source_t* src = zip_source_buffer(za, t.inhalt.constData(), zip_uint64_t(t.inhalt.size()), 0);
            idx = zip_file_add(za, t.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        }
        ASSERT_GE(idx, 0) << t.name.toStdString();
        // The upper 16 bits of the external attributes hold the Unix mode. For a link that is
        // 0120000 | 0777 = 0120777, or 0xA1FF, which becomes 0xA1FF0000 after the shift.
        if (t.art)
            ASSERT_EQ(zip_file_set_external_attributes(za, zip_uint64_t(idx), 0, ZIP_OPSYS_UNIX, zip_uint32_t(t.art | 0777) << 16), 0);
    }
    // The file is written only here, so an error in reading a source or writing the zip shows up
    // at this point and not at the entry.
    ASSERT_EQ(zip_close(za), 0);
}

// A move file whose entries contradict each other or this computer's folders cannot be
// unpacked as it says: it is refused whole before anything is written, every byte of
// the data folder stays as it was, and the message says that nothing was replaced.
TEST_F(Umzug, WiderspruechlicheEintraegeLassenJedesByteWieEsWar) {
    const QByteArray box = mitgebrachteBox();
    auto s = starte();
    s->currentProduction()->name = QStringLiteral("Bleibt");
    s->persistAndNotify();
    s->flushPendingSave();
    s->box();
    // This file has two uses: its old bytes would reveal an import that had already begun to
    // replace, and in the last case it stands where a folder would be needed.
    schreibe(ordner() + QStringLiteral("/kulisso/textbooks/a.pdf"), "%PDF-alt");
    const QMap<QString, QByteArray> vorher = umzugBestand(ordner());

    const ZipTeil dieBox{QStringLiteral("kulisso.quelm"), box};
    // A valid entry that would overwrite the existing a.pdf. The last case leaves it out: together
    // with a.pdf/x the zip would contradict itself, and the clash with the file on disk would not
    // be reached.
    const ZipTeil neuesA{QStringLiteral("kulisso/textbooks/a.pdf"), "%PDF-neu"};
    struct Fall {
        const char* name;
        QList<ZipTeil> teile;
        const char* grund;
    };
    // The cases first contradict themselves within the zip, then carry links or special files,
    // then repeat a path, and at last clash with what lies in the data folder. The media folder is
    // a hidden contradiction: no entry has kulisso/umzug_medien as its parent, but medien/ton.wav
    // is unpacked into it, so it cannot be a file at the same time.
    const Fall faelle[] = {
        {"Datei, dann Ordner gleichen Namens",
         {dieBox, neuesA, {QStringLiteral("kulisso/zz"), "x"}, {QStringLiteral("kulisso/zz/y.txt"), "y"}},
         "enthält „kulisso/zz“ als Datei und als Ordner"},
        {"Ordner, dann Datei gleichen Namens",
         {dieBox, neuesA, {QStringLiteral("kulisso/zz/y.txt"), "y"}, {QStringLiteral("kulisso/zz"), "x"}},
         "enthält „kulisso/zz“ als Datei und als Ordner"},
        {"Ordnereintrag und Datei gleichen Namens",
         {dieBox, neuesA, {QStringLiteral("kulisso/zz/"), {}}, {QStringLiteral("kulisso/zz"), "x"}},
         "enthält „kulisso/zz“ als Datei und als Ordner"},
        {"der Medienordner als Datei",
         {dieBox, neuesA, {QStringLiteral("kulisso/umzug_medien"), "x"}, {QStringLiteral("medien/ton.wav"), "RIFF"}},
         "enthält „kulisso/umzug_medien“ als Datei und als Ordner"},
        {"Verknüpfung, deren Ordner Kinder bekommt",
         {dieBox, neuesA, {QStringLiteral("kulisso/ln"), "/etc", S_IFLNK}, {QStringLiteral("kulisso/ln/x.txt"), "x"}},
         "enthält eine Verknüpfung oder Sonderdatei: kulisso/ln"},
        {"Verknüpfung allein",
         {dieBox, neuesA, {QStringLiteral("kulisso/textbooks/b.pdf"), "a.pdf", S_IFLNK}},
         "enthält eine Verknüpfung oder Sonderdatei: kulisso/textbooks/b.pdf"},
        {"Fifo", {dieBox, neuesA, {QStringLiteral("kulisso/fifo"), {}, S_IFIFO}}, "Verknüpfung oder Sonderdatei: kulisso/fifo"},
        {"ein Name zweimal", {dieBox, neuesA, {QStringLiteral("kulisso/./textbooks/a.pdf"), "%PDF-zwei"}},
         "enthält einen Eintrag zweimal: kulisso/./textbooks/a.pdf"},
        {"Datei, wo hier ein Ordner liegt", {dieBox, neuesA, {QStringLiteral("kulisso/textbooks"), "x"}},
         "„kulisso/textbooks“ ist hier ein Ordner"},
        {"Ordner, wo hier eine Datei liegt", {dieBox, {QStringLiteral("kulisso/textbooks/a.pdf/x"), "x"}},
         "„kulisso/textbooks/a.pdf/x“ braucht einen Ordner, wo hier eine Datei liegt: kulisso/textbooks/a.pdf"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString zip = m_ordner.filePath(QStringLiteral("feindlich.zip"));
        zipMitArten(zip, f.teile);
        const std::optional<QString> r = s->importUmzugZip(zip);
        ASSERT_TRUE(r.has_value());
        EXPECT_TRUE(r->startsWith(u"Einspielen fehlgeschlagen: ")) << r->toStdString();
        EXPECT_TRUE(r->contains(QString::fromUtf8(f.grund))) << r->toStdString();
        EXPECT_TRUE(r->endsWith(u" (nichts wurde ersetzt)")) << r->toStdString();
        // Also catches additions: a backup, a work folder with files in it or a new textbook would
        // be an extra key in the snapshot.
        EXPECT_EQ(umzugBestand(ordner()), vorher);
        EXPECT_TRUE(s->boxReady);
        EXPECT_EQ(s->currentProduction()->name, u"Bleibt");
    }
}

// The platform's file system; a rename for which `scheitert` holds fails as on a volume
// gone read-only, after the renames before it went through.
class UmbenennenScheitert : public ZaehlendesDateisystem {
public:
    // While empty, renames go through as usual, so saving before and after an import is not
    // disturbed.
    std::function<bool(const QString& von, const QString& nach)> scheitert;
    void renameFile(const QString& von, const QString& nach) override {
        // Thrown before the base class is called, so the failing rename itself has not touched the
        // disk and only the earlier ones need to be taken back.
        if (scheitert && scheitert(von, nach)) throw QuelmFileError(QStringLiteral("rename"), von, EROFS);
        ZaehlendesDateisystem::renameFile(von, nach);
    }
};

// A rename that fails while the new files are put in place takes back the ones done
// before it: every file of the data folder is as it was, byte for byte.
TEST_F(Umzug, ScheitertEinSchrittMittendrinIstAllesWieVorher) {
    const QByteArray box = mitgebrachteBox();
    const QString zip = m_ordner.filePath(QStringLiteral("umzug.zip"));
    // b.pdf stands last on purpose, with a.pdf and the file in a new nested folder ahead of it:
    // the failure then has both a replaced file and a newly created one to undo.
    zipMit(zip, {{QStringLiteral("kulisso.quelm"), box},
                 {QStringLiteral("kulisso/textbooks/a.pdf"), "%PDF-neu-a"},
                 {QStringLiteral("kulisso/neu/tief/c.pdf"), "%PDF-neu-c"},
                 {QStringLiteral("kulisso/textbooks/b.pdf"), "%PDF-neu-b"}});

    // Built by hand instead of with starte(), because the test passes in its own file system and
    // keeps a pointer to it in order to switch the failure on and off while the state is running.
    auto fs = std::make_shared<UmbenennenScheitert>();
    auto s = std::make_unique<AppState>(ordner(), fs);
    s->init();
    s->appLocale = QStringLiteral("de");
    setzeSprache(s->appLocale);
    s->currentProduction()->name = QStringLiteral("Bleibt");
    s->persistAndNotify();
    s->flushPendingSave();
    s->box();
    schreibe(ordner() + QStringLiteral("/kulisso/textbooks/a.pdf"), "%PDF-alt-a");
    schreibe(ordner() + QStringLiteral("/kulisso/textbooks/b.pdf"), "%PDF-alt-b");
    // The backups a failed import adds are the one change it may leave.
    const auto ohneBackups = [](QMap<QString, QByteArray> m) {
        m.removeIf([](const auto& e) { return e.key().startsWith(u"backups/"); });
        return m;
    };
    const QMap<QString, QByteArray> vorher = ohneBackups(umzugBestand(ordner()));

    struct Fall {
        const char* name;
        std::function<bool(const QString&, const QString&)> scheitert;
    };
    // The cases are picked out by the names of the steps: a new file waits under a name with
    // `.teil-`, an old one is set aside with `.alt-`, and the box comes out of the `.umzug-`
    // folder at the end. The later the failure, the more has to be undone; with the box, all three
    // textbooks are already in place.
    const Fall faelle[] = {
        {"ein neuer Name nach zwei anderen",
         [](const QString& von, const QString& nach) { return von.contains(u".teil-") && nach.endsWith(u"/kulisso/textbooks/b.pdf"); }},
        {"das Beiseitelegen einer alten Datei", [](const QString&, const QString& nach) { return nach.contains(u"/b.pdf.alt-"); }},
        {"die Datenbank als letzter Schritt",
         [](const QString& von, const QString& nach) { return von.contains(u"/.umzug-") && nach.endsWith(u"/kulisso.quelm"); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        fs->scheitert = f.scheitert;
        const std::optional<QString> r = s->importUmzugZip(zip);
        // Switched off right after the import, before the checks and the next case, so the failure
        // cannot strike any other rename.
        fs->scheitert = {};
        ASSERT_TRUE(r.has_value());
        EXPECT_TRUE(r->startsWith(u"Einspielen fehlgeschlagen: ")) << r->toStdString();
        EXPECT_TRUE(r->endsWith(u" (nichts wurde ersetzt)")) << r->toStdString();
        // The comparison also rules out leftovers, as files with `.teil-` or `.alt-` in their
        // names would be additional keys.
        EXPECT_EQ(ohneBackups(umzugBestand(ordner())), vorher);
        EXPECT_TRUE(s->boxReady);
        EXPECT_EQ(s->currentProduction()->name, u"Bleibt");
    }
    // Nothing else stood in the way: without the failure the same file is taken whole.
    ASSERT_EQ(s->importUmzugZip(zip), std::nullopt);
    EXPECT_EQ(s->currentProduction()->name, u"Mitgebracht");
    for (const char* n : {"a", "b"})
        EXPECT_EQ(lies(ordner() + QStringLiteral("/kulisso/textbooks/%1.pdf").arg(QLatin1String(n))),
                  QByteArray("%PDF-neu-") + n);
    EXPECT_EQ(lies(ordner() + QStringLiteral("/kulisso/neu/tief/c.pdf")), "%PDF-neu-c");
    // After a success the old files that were set aside are gone; they are needed only as long as
    // the import may have to turn back.
    EXPECT_TRUE(QDir(ordner() + QStringLiteral("/kulisso/textbooks")).entryList({QStringLiteral("*.alt-*")}, QDir::Files).isEmpty());
    s->dispose();
}

// A box the store has to mend on opening has lost what the damaged bytes held: such a
// move file is refused, and nothing changes here.
TEST_F(Umzug, BeschaedigteDatenbankInDerUmzugsdateiWirdAbgelehnt) {
    const QByteArray heil = mitgebrachteBox([](Production& p) {
        // 200 entries make the stored production long, so that the middle of the box falls into
        // its data.
        for (int i = 0; i < 200; ++i) {
            TimelineEntry e;
            e.type = QStringLiteral("audio");
            e.filePath = QStringLiteral("/anderswo/ton-%1.wav").arg(i);
            p.timePlan.append(e);
        }
    });
    QByteArray kaputt = heil;
    // 64 bytes are exchanged for 64 others, so the length stays the same and only the content is
    // damaged. In a box of 20000 bytes these would be the bytes 10000 to 10063.
    kaputt.replace(kaputt.size() / 2, 64, QByteArray(64, 'X'));
    const QString kaputtZip = m_ordner.filePath(QStringLiteral("kaputt.zip"));
    zipMit(kaputtZip, {{QStringLiteral("kulisso.quelm"), kaputt}});
    const QString heilZip = m_ordner.filePath(QStringLiteral("heil.zip"));
    // Differs from the damaged zip in nothing but those 64 bytes, so its success below ties the
    // refusal to them.
    zipMit(heilZip, {{QStringLiteral("kulisso.quelm"), heil}});

    auto s = starte();
    s->currentProduction()->name = QStringLiteral("Bleibt");
    s->persistAndNotify();
    s->flushPendingSave();
    s->box();
    const QMap<QString, QByteArray> vorher = umzugBestand(ordner());
    const std::optional<QString> r = s->importUmzugZip(kaputtZip);
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->startsWith(u"Einspielen fehlgeschlagen: Die Datenbank in der Umzugsdatei ist beschädigt: ")) << r->toStdString();
    EXPECT_TRUE(r->endsWith(u" (nichts wurde ersetzt)")) << r->toStdString();
    EXPECT_EQ(umzugBestand(ordner()), vorher);
    EXPECT_EQ(s->currentProduction()->name, u"Bleibt");

    // The same box undamaged arrives whole.
    ASSERT_EQ(s->importUmzugZip(heilZip), std::nullopt);
    EXPECT_EQ(s->currentProduction()->name, u"Mitgebracht");
    // The sounds named in these entries are not in the zip, and there is no medien.json either;
    // the import takes the production with its entries all the same.
    EXPECT_EQ(s->currentProduction()->timePlan.size(), 200);
}

// HOME for one test: the production folders' default root follows it.
class HomeFuerDenTest {
public:
    // The old value is stored in the initialiser, before the body sets the new one. Within a test
    // of the fixture that is the fixture's HOME, to which the destructor returns. Declare the
    // object before the AppState: locals are destroyed in reverse order, so HOME then still holds
    // while the state is being destroyed.
    explicit HomeFuerDenTest(const QString& home) : m_alt(qgetenv("HOME")) {
        QDir().mkpath(home);
        qputenv("HOME", home.toUtf8());
    }
    ~HomeFuerDenTest() { qputenv("HOME", m_alt); }

private:
    QByteArray m_alt;
};

// The folder queue has nothing left to do.
bool ordnerRuhen(AppState& s) {
    // Both conditions are needed: the count of open jobs alone could be zero while one is still
    // running.
    return warteBis([&] { return s._ordnerOffen == 0 && !s._ordnerLaeuft; });
}

// A production in the trash takes its media along like any other: restored on the new
// computer, it finds its sound and its photo. Only media fields are pointed at the
// copies; a text that merely equals a media path stays as it was written.
TEST_F(Umzug, ProduktionImPapierkorbNimmtIhreMedienMit) {
    const QString draussen = m_ordner.filePath(QStringLiteral("draussen"));
    schreibe(draussen + QStringLiteral("/ton.wav"), "RIFF-ton");
    schreibe(draussen + QStringLiteral("/foto.jpg"), "JPEG-foto");
    schreibe(draussen + QStringLiteral("/live.wav"), "RIFF-live");
    const QString zip = m_ordner.filePath(QStringLiteral("umzug.zip"));
    QString weg;
    {
        // The inner block is the first computer; the state and then its HOME end with it before
        // the second computer begins.
        HomeFuerDenTest home(m_ordner.filePath(QStringLiteral("home-erster")));
        auto s = starte();
        Production& live = *s->currentProduction();
        live.name = QStringLiteral("Bleibt da");
        TimelineEntry l;
        l.type = QStringLiteral("audio");
        l.filePath = draussen + QStringLiteral("/live.wav");
        live.timePlan.append(l);
        // The text equals the path of a medium that really travels. Replacing paths by plain
        // search in the stored text would change it as well, which the check after the import
        // would show.
        RehearsalNote nurText;
        nurText.text = draussen + QStringLiteral("/live.wav");
        live.rehearsalNotes.append(nurText);
        s->persistAndNotify();

        s->newProduction(QStringLiteral("Im Papierkorb"));
        Production& p = *s->currentProduction();
        // The id is copied because the reference `p` must not be used once deleteProduction has
        // taken the production out of the list.
        weg = p.id;
        TimelineEntry e;
        e.type = QStringLiteral("audio");
        e.filePath = draussen + QStringLiteral("/ton.wav");
        p.timePlan.append(e);
        RehearsalNote n;
        n.photoPath = draussen + QStringLiteral("/foto.jpg");
        p.rehearsalNotes.append(n);
        s->persistAndNotify();
        s->deleteProduction(weg);
        ASSERT_EQ(s->papierkorb.size(), 1);
        ASSERT_EQ(s->exportUmzugZip(zip), std::nullopt);
        ASSERT_TRUE(ordnerRuhen(*s));
        s->dispose();
    }
    const QStringList namen = zipNamen(zip);
    for (const char* n : {"medien/ton.wav", "medien/foto.jpg", "medien/live.wav"})
        EXPECT_TRUE(namen.contains(QString::fromUtf8(n))) << n;

    // The other computer: the first one's files are gone.
    QDir(draussen).removeRecursively();
    QDir(ordner()).removeRecursively();
    HomeFuerDenTest home(m_ordner.filePath(QStringLiteral("home-zweiter")));
    const QString neu = m_ordner.filePath(QStringLiteral("zweiter"));
    auto s = starte(neu);
    ASSERT_EQ(s->importUmzugZip(zip), std::nullopt);
    const Production& live = *s->currentProduction();
    ASSERT_EQ(live.timePlan.size(), 1);
    EXPECT_TRUE(live.timePlan[0].filePath.startsWith(neu + QStringLiteral("/kulisso/"))) << live.timePlan[0].filePath.toStdString();
    ASSERT_EQ(live.rehearsalNotes.size(), 1);
    EXPECT_EQ(live.rehearsalNotes[0].text, draussen + QStringLiteral("/live.wav"));

    ASSERT_EQ(s->papierkorb.size(), 1);
    // The media paths are read only after the production has left the trash again, as the user
    // would meet them. The originals were deleted above, so the right bytes can come only from the
    // copies.
    AppStatePapierkorb::ausPapierkorbHolen(*s, weg);
    const Production* p = s->productionById(weg);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->timePlan.size(), 1);
    ASSERT_EQ(p->rehearsalNotes.size(), 1);
    const QString ton = p->timePlan[0].filePath, foto = p->rehearsalNotes[0].photoPath.value_or(QString());
    EXPECT_TRUE(ton.startsWith(neu + QStringLiteral("/kulisso/"))) << ton.toStdString();
    EXPECT_TRUE(foto.startsWith(neu + QStringLiteral("/kulisso/"))) << foto.toStdString();
    EXPECT_EQ(lies(ton), "RIFF-ton");
    EXPECT_EQ(lies(foto), "JPEG-foto");
    ASSERT_TRUE(ordnerRuhen(*s));
    s->dispose();
}

// A trash entry that cannot be read travels as it came and does not stop the import;
// the readable one beside it is pointed at its media's copy.
TEST_F(Umzug, UnlesbarerPapierkorbEintragHaeltDenUmzugNichtAuf) {
    Production weg;
    weg.name = QStringLiteral("Weg");
    TimelineEntry e;
    e.type = QStringLiteral("audio");
    e.filePath = QStringLiteral("/anderswo/ton.wav");
    weg.timePlan.append(e);
    Json korb = Json::array();
    // The trash list itself is valid JSON; only the text within this one entry cannot be parsed.
    // That separates an unreadable entry from an unreadable trash.
    korb.push_back(Json{{"id", "kaputt"}, {"name", "Kaputt"}, {"json", "{kaputt"}});
    // The production is stored as a text inside JSON, so it is dumped once on its own and escaped
    // once more when the list is dumped. Reading it back below takes a second parse for the same
    // reason.
    korb.push_back(Json{{"id", weg.id.toStdString()}, {"name", "Weg"}, {"json", weg.toJson().dump()}});
    const QString quelle = m_ordner.filePath(QStringLiteral("quelle"));
    boxVorbelegen({{QStringLiteral("productions"), produktionenText({Production()})},
                   {QStringLiteral("papierkorb"), QString::fromStdString(korb.dump())}},
                  quelle);
    const QString zip = m_ordner.filePath(QStringLiteral("umzug.zip"));
    // The table in medien.json leads from the path on the old computer to the entry in the zip.
    // The sound does not exist under its old path here, so the import can find it only through
    // this table.
    zipMit(zip, {{QStringLiteral("kulisso.quelm"), lies(quelle + QStringLiteral("/kulisso.quelm"))},
                 {QStringLiteral("medien/ton.wav"), "RIFF-ton"},
                 {QStringLiteral("medien.json"), R"({"version":1,"verweise":{"/anderswo/ton.wav":"medien/ton.wav"}})"}});

    auto s = starte();
    ASSERT_EQ(s->importUmzugZip(zip), std::nullopt);
    ASSERT_EQ(s->papierkorb.size(), 2);
    // Kept character for character, neither repaired nor dropped, and still in its first place.
    EXPECT_EQ(s->papierkorb[0].json, u"{kaputt");
    const Production zurueck = Production::fromJson(Json::parse(s->papierkorb[1].json.toStdString()));
    ASSERT_EQ(zurueck.timePlan.size(), 1);
    EXPECT_TRUE(zurueck.timePlan[0].filePath.startsWith(ordner() + QStringLiteral("/kulisso/"))) << zurueck.timePlan[0].filePath.toStdString();
    EXPECT_EQ(lies(zurueck.timePlan[0].filePath), "RIFF-ton");
    s->dispose();
}

// The folders of the productions a move replaced leave the folder root, together in
// one folder beside it that the success message names: nothing is left in the root that
// looks like a production and is none.
TEST_F(Umzug, OrdnerDerErsetztenProduktionenVerlassenDenProduktionsordner) {
    const QByteArray box = mitgebrachteBox();
    const QString zip = m_ordner.filePath(QStringLiteral("umzug.zip"));
    zipMit(zip, {{QStringLiteral("kulisso.quelm"), box}});

    const QString home = m_ordner.filePath(QStringLiteral("home"));
    HomeFuerDenTest homeFuerDenTest(home);
    const QString wurzel = home + QStringLiteral("/Kulisso");
    auto s = starte();
    s->renameProduction(s->currentProd, QStringLiteral("Alt"));
    s->newProduction(QStringLiteral("Weg"));
    const QString weg = s->currentProd;
    s->persistAndNotify();
    // The folder of "Weg" has to be on disk before the production is deleted; only then is there
    // something that can move into the trash folder below the root.
    AppStatePapierkorb::ordnerJetztSchreiben(*s);
    ASSERT_TRUE(ordnerRuhen(*s));
    s->deleteProduction(weg);
    ASSERT_TRUE(ordnerRuhen(*s));
    // Preconditions of the test: if these files were missing, the root would be empty after the
    // import anyway and the check would prove nothing.
    ASSERT_TRUE(QFileInfo::exists(wurzel + QStringLiteral("/Alt/Alt.kulisso")));
    ASSERT_TRUE(QFileInfo::exists(wurzel + QStringLiteral("/Papierkorb/Weg/Weg.kulisso")));
    // Kept so that the file can be recognised later by its bytes: it has to be moved, not written
    // anew.
    const QByteArray altDatei = lies(wurzel + QStringLiteral("/Alt/Alt.kulisso"));

    std::optional<std::optional<QString>> antwort;
    s->importUmzugZipStarten(zip, [&](const std::optional<QString>& fehler) { antwort = fehler; });
    ASSERT_TRUE(warteBis([&] { return antwort.has_value(); }));
    ASSERT_EQ(*antwort, std::nullopt);
    EXPECT_EQ(s->currentProduction()->name, u"Mitgebracht");

    // Hidden entries are listed too, so a leftover with a leading dot would count. The trash
    // folder has to be gone from the root as well.
    EXPECT_EQ(QDir(wurzel).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    // Found by a pattern because the end of the folder's name is decided during the import;
    // exactly one match is required before the first is used.
    const QStringList beiseite = QDir(home).entryList({QStringLiteral("Kulisso vor dem Umzug *")}, QDir::Dirs);
    ASSERT_EQ(beiseite.size(), 1);
    const QString dort = home + QLatin1Char('/') + beiseite[0];
    EXPECT_EQ(lies(dort + QStringLiteral("/Alt/Alt.kulisso")), altDatei);
    EXPECT_TRUE(QFileInfo::exists(dort + QStringLiteral("/Papierkorb/Weg/Weg.kulisso")));
    ASSERT_TRUE(s->umzugOrdnerHinweis.has_value());
    EXPECT_EQ(*s->umzugOrdnerHinweis, QStringLiteral("Die Ordner der bisherigen Produktionen liegen jetzt in „%1“.").arg(dort));
    ASSERT_TRUE(ordnerRuhen(*s));
    s->dispose();
}

}  // namespace
}  // namespace kulisso::test
