// Hostile and damaged input at the level of the package reader, the media walk and the
// file primitives: deep nesting, oversized entries, entries that lie about their size,
// media paths chosen to reach private files, and the modes of what is copied.

#include "hilfen.h"

#include "l10n/app_localizations.h"
#include "services/pakete/produktions_ordner.h"
#include "utils/dateien/datei_sicher.h"
#include "utils/dateien/show_paket.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kulisso {
namespace {

using test::dateienUnter;
using test::lies;
using test::schreibe;
using test::schreibeZip;

// `tiefe` arrays inside each other as text, the innermost empty.
QByteArray verschachtelt(int tiefe) { return QByteArray(tiefe, '[') + QByteArray(tiefe, ']'); }

// The same as a tree built in memory, without the parser: for the walks.
Json verschachtelterBaum(int tiefe) {
    Json j = Json::array();
    for (int i = 1; i < tiefe; ++i) j = Json::array({std::move(j)});
    return j;
}

mode_t modus(const QString& pfad) {
    struct stat st {};
    return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

class Feindlich : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        setzeSprache("de");
    }
    void TearDown() override { setzeSprache(QString()); }
    QString pfad(const QString& rel) const { return tmp.filePath(rel); }
    QTemporaryDir tmp;
};

TEST(JsonTiefe, AussenJsonHoechstens512Ebenen) {
    struct Fall {
        int tiefe;
        bool angenommen;
    };
    for (const Fall f : {Fall{1, true}, Fall{511, true}, Fall{512, true}, Fall{513, false}, Fall{100000, false}}) {
        SCOPED_TRACE(f.tiefe);
        const QByteArray text = verschachtelt(f.tiefe);
        if (f.angenommen) EXPECT_NO_THROW((void)liesJsonBegrenzt(text.constData(), text.constData() + text.size()));
        else EXPECT_THROW((void)liesJsonBegrenzt(text.constData(), text.constData() + text.size()), JsonZuTiefFehler);
    }
    // In an object, too, and malformed text stays a parse error.
    const std::string inObjekt = "{\"a\":" + std::string(600, '[') + std::string(600, ']') + "}";
    EXPECT_THROW((void)liesJsonBegrenzt(inObjekt), JsonZuTiefFehler);
    EXPECT_THROW((void)liesJsonBegrenzt(std::string("[[[")), Json::parse_error);
}

TEST(JsonTiefe, WegeUeberDenBaumSindBegrenzt) {
    // A tree deeper than any reader of outside JSON lets through: refused, not a stack overflow.
    Json tief = Json::object();
    tief["plan"] = verschachtelterBaum(kMaxJsonTiefe + 10);
    const auto immer = [](const QString&) { return true; };
    EXPECT_THROW((void)schnuereShowPaket(tief, immer), JsonZuTiefFehler);
    EXPECT_THROW((void)ProduktionsOrdner::medienPfade(tief), JsonZuTiefFehler);
    EXPECT_THROW((void)medienAufEigeneOrte(tief, {}), JsonZuTiefFehler);
    // At the limit everything is walked.
    Json grenze = Json::object();
    grenze["plan"] = verschachtelterBaum(kMaxJsonTiefe - 1);
    EXPECT_NO_THROW((void)schnuereShowPaket(grenze, immer));
    EXPECT_NO_THROW((void)ProduktionsOrdner::medienPfade(grenze));
}

TEST_F(Feindlich, MedienpfadeWerdenZuNamenInDenEigenenOrten) {
    schreibe(pfad("eigen/foto.jpg"), "F");
    schreibe(pfad("zweit/ton.wav"), "T");
    schreibe(pfad("fremd/geheim.txt"), "G");
    QDir().mkpath(pfad("eigen/ordner.jpg"));
    QFile::link(pfad("fremd/geheim.txt"), pfad("eigen/link.txt"));
    const QStringList orte{pfad("eigen"), pfad("zweit")};
    struct Fall {
        const char* wert;
        QString erwartet;
    };
    const std::vector<Fall> faelle = {
        {"/irgendwo/anders/foto.jpg", pfad("eigen/foto.jpg")},
        {"C:\\Users\\x\\ton.wav", pfad("zweit/ton.wav")},
        {"/etc/shadow", "shadow"},
        {"/proc/self/environ", "environ"},
        {"../../fremd/geheim.txt", "geheim.txt"},
        {"ordner.jpg", "ordner.jpg"},  // a folder is no media file
        {"link.txt", "link.txt"},      // nor is a link to somewhere else
        {"/weg/..", ""},
        {"foto.jpg", pfad("eigen/foto.jpg")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wert);
        Json j = Json::object();
        j["notes"] = Json::array({{{"photoPath", f.wert}}});
        j["clips"] = Json::array({Json::array({{{"file", f.wert}}})});
        j["filePath"] = f.wert;
        j["titel"] = f.wert;  // no media key: untouched
        const Json r = medienAufEigeneOrte(j, orte);
        EXPECT_EQ(qText(r["notes"][0]["photoPath"]), f.erwartet);
        EXPECT_EQ(qText(r["clips"][0][0]["file"]), f.erwartet);
        EXPECT_EQ(qText(r["filePath"]), f.erwartet);
        EXPECT_EQ(r["titel"], Json(f.wert));
    }
    Json buch = Json::object();
    buch["textbookPdfFile"] = "../../../etc/shadow";
    EXPECT_EQ(medienAufEigeneOrte(buch, orte)["textbookPdfFile"], Json("shadow"));
    buch["textbookPdfFile"] = "..";
    EXPECT_EQ(medienAufEigeneOrte(buch, orte)["textbookPdfFile"], Json(""));
}

TEST_F(Feindlich, PaketGrenzenGeltenVorDemSchreibenUndBeimEntpacken) {
    const QByteArray gut = R"({"id":"p","name":"X","notes":[{"photoPath":"gross.bin"}]})";
    const QByteArray mb4(4 << 20, '\0');
    // A deflated entry whose header states 1000 bytes for 4 MiB of zeros.
    const QString luege = pfad("luege.kulissozip");
    {
        int code = 0;
        zip_t* za = zip_open(QFile::encodeName(luege).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        ASSERT_NE(za, nullptr);
        zip_file_add(za, "produktion.json", zip_source_buffer(za, gut.constData(), zip_uint64_t(gut.size()), 0), 0);
        zip_file_add(za, "medien/gross.bin", zip_source_buffer(za, mb4.constData(), zip_uint64_t(mb4.size()), 0), 0);
        ASSERT_EQ(zip_close(za), 0);
        QByteArray b = lies(luege);
        const QByteArray name = "medien/gross.bin";
        auto setze32 = [&](qsizetype at, quint32 v) {
            for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
        };
        int gepatcht = 0;
        for (qsizetype p = b.indexOf("PK\x03\x04"); p >= 0; p = b.indexOf("PK\x03\x04", p + 1))
            if (b.mid(p + 30, name.size()) == name) setze32(p + 22, 1000), ++gepatcht;
        for (qsizetype p = b.indexOf("PK\x01\x02"); p >= 0; p = b.indexOf("PK\x01\x02", p + 1))
            if (b.mid(p + 46, name.size()) == name) setze32(p + 24, 1000), ++gepatcht;
        ASSERT_EQ(gepatcht, 2);
        schreibe(luege, b);
    }
    schreibeZip(pfad("gross.kulissozip"), {{"produktion.json", gut}, {"medien/gross.bin", mb4}});
    schreibeZip(pfad("json.kulissozip"), {{"produktion.json", gut + QByteArray(2 << 20, ' ')}, {"medien/gross.bin", "x"}});

    const auto frei = [](qint64 bytes) { return [bytes](const QString&) { return bytes; }; };
    struct Fall {
        const char* name;
        QString paket;
        PaketGrenzen grenzen;
        QString grund;  // part of the message
    };
    const std::vector<Fall> faelle = {
        {"über der festen Grenze", pfad("gross.kulissozip"), PaketGrenzen{.gesamt = 1 << 20, .reserve = 0, .frei = frei(1ll << 40)},
         "mehr als die Grenze von 1 MB"},
        {"mehr als frei ist", pfad("gross.kulissozip"), PaketGrenzen{.reserve = 0, .frei = frei(3 << 20)}, "frei sind nur 3 MB"},
        {"die Reserve zählt mit", pfad("gross.kulissozip"), PaketGrenzen{.reserve = 2 << 20, .frei = frei(5 << 20)},
         "frei sind nur 5 MB"},
        {"produktion.json zu groß", pfad("json.kulissozip"), PaketGrenzen{.json = 1 << 20}, "produktion.json ist zu groß (2 MB, höchstens 1 MB)"},
        {"Eintrag lügt über seine Größe", luege, PaketGrenzen{}, "gross.bin"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const PaketLeseErgebnis r = leseShowPaket(f.paket, pfad("app/medien"), pfad("app/textbooks"), {}, {}, f.grenzen);
        ASSERT_TRUE(r.fehler);
        EXPECT_TRUE(r.fehler->startsWith("Einspielen fehlgeschlagen: ")) << r.fehler->toStdString();
        EXPECT_TRUE(r.fehler->contains(f.grund)) << r.fehler->toStdString();
        EXPECT_EQ(dateienUnter(pfad("app")), QStringList{});
    }
    // With room enough the same package is unpacked whole.
    const PaketLeseErgebnis ok = leseShowPaket(pfad("gross.kulissozip"), pfad("app/medien"), pfad("app/textbooks"), {}, {},
                                               PaketGrenzen{.reserve = 0, .frei = frei(5 << 20)});
    ASSERT_FALSE(ok.fehler) << ok.fehler->toStdString();
    EXPECT_EQ(QFileInfo(pfad("app/medien/gross.bin")).size(), mb4.size());
}

TEST_F(Feindlich, TiefVerschachteltesPaketWirdAbgelehnt) {
    const QByteArray tief = "{\"id\":\"p\",\"name\":\"X\",\"plan\":" + verschachtelt(100000) + "}";
    schreibeZip(pfad("tief.kulissozip"), {{"produktion.json", tief}, {"medien/a.jpg", "A"}});
    const PaketLeseErgebnis r = leseShowPaket(pfad("tief.kulissozip"), pfad("app/medien"), pfad("app/textbooks"));
    ASSERT_TRUE(r.fehler);
    EXPECT_EQ(*r.fehler, "Einspielen fehlgeschlagen: produktion.json ist tiefer als 512 Ebenen verschachtelt");
    EXPECT_EQ(dateienUnter(pfad("app")), QStringList{});
}

TEST_F(Feindlich, PaketMedienOhneEintragBleibenNamen) {
    // The package's author names paths outside the package: none of them is read.
    schreibe(pfad("app/medien/schon-da.jpg"), "S");
    const QByteArray json = R"({"id":"p","name":"X","notes":[{"photoPath":"/etc/shadow"},{"photoPath":"a.jpg"},)"
                            R"({"photoPath":"/home/x/schon-da.jpg"}],"textbookPdfFile":"../../etc/passwd"})";
    schreibeZip(pfad("p.kulissozip"), {{"produktion.json", json}, {"medien/a.jpg", "A"}});
    const PaketLeseErgebnis r = leseShowPaket(pfad("p.kulissozip"), pfad("app/medien"), pfad("app/textbooks"));
    ASSERT_FALSE(r.fehler) << r.fehler->toStdString();
    EXPECT_EQ(r.json["notes"][0]["photoPath"], Json("shadow"));
    EXPECT_EQ(qText(r.json["notes"][1]["photoPath"]), pfad("app/medien/a.jpg"));
    EXPECT_EQ(qText(r.json["notes"][2]["photoPath"]), pfad("app/medien/schon-da.jpg"));
    EXPECT_EQ(r.json["textbookPdfFile"], Json("passwd"));
}

TEST_F(Feindlich, KopienSindNieWeiterAlsIhreQuelle) {
    const mode_t alteMaske = ::umask(022);
    struct Fall {
        mode_t quelle, kopie;
    };
    for (const Fall f : {Fall{0600, 0600}, Fall{0640, 0640}, Fall{0644, 0644}, Fall{0666, 0644}, Fall{0400, 0400}}) {
        SCOPED_TRACE(f.quelle);
        const QString q = pfad(QString("q%1").arg(f.quelle, 0, 8));
        schreibe(q, "inhalt");
        ASSERT_EQ(::chmod(QFile::encodeName(q).constData(), f.quelle), 0);
        kopiereRegulaereDatei(q, q + ".kopie");
        EXPECT_EQ(modus(q + ".kopie"), f.kopie);
    }
    // The production folder: a private media file stays private in the media folder,
    // while the folder and the show file follow the umask.
    schreibe(pfad("quelle/privat.jpg"), "P");
    ::chmod(QFile::encodeName(pfad("quelle/privat.jpg")).constData(), 0600);
    Json j = Json::object();
    j["id"] = "p";
    j["name"] = "Show";
    j["notes"] = Json::array({{{"photoPath", pfad("quelle/privat.jpg").toStdString()}}});
    ProduktionsOrdner ordner(pfad("wurzel"));
    const QString show = pfad("wurzel/Show");
    ordner.schreibenJetzt(show, j);
    EXPECT_EQ(modus(show + "/Show.kulisso.medien/privat.jpg"), 0600u);
    EXPECT_EQ(modus(show), 0755u);
    EXPECT_EQ(modus(show + "/Show.kulisso"), 0644u);
    ::umask(alteMaske);
}

TEST_F(Feindlich, PrivateOrdnerUndDateien) {
    const mode_t alteMaske = ::umask(022);
    EXPECT_TRUE(legePrivatenOrdnerAn(pfad("neu/tiefer/daten")));
    EXPECT_EQ(modus(pfad("neu/tiefer/daten")), 0700u);
    EXPECT_EQ(modus(pfad("neu/tiefer")), 0755u);  // parents as usual
    QDir().mkpath(pfad("offen"));
    ::chmod(QFile::encodeName(pfad("offen")).constData(), 0755);
    EXPECT_TRUE(legePrivatenOrdnerAn(pfad("offen")));
    EXPECT_EQ(modus(pfad("offen")), 0700u);
    schreibe(pfad("offen/box"), "B");
    ::chmod(QFile::encodeName(pfad("offen/box")).constData(), 0644);
    machePrivat(pfad("offen/box"));
    EXPECT_EQ(modus(pfad("offen/box")), 0600u);
    // A link is left alone, and so is what it points to.
    schreibe(pfad("ziel"), "Z");
    ::chmod(QFile::encodeName(pfad("ziel")).constData(), 0644);
    QFile::link(pfad("ziel"), pfad("offen/link"));
    machePrivat(pfad("offen/link"));
    EXPECT_EQ(modus(pfad("ziel")), 0644u);
    ::umask(alteMaske);
}

}  // namespace
}  // namespace kulisso
