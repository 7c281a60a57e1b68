// Moving the whole data set to another computer as one zip file.

#include "hilfen.h"

#include <QFile>

#include <zip.h>

namespace kulisso::test {
namespace {

using Umzug = StateTest;

QStringList zipNamen(const QString& pfad) {
    QStringList r;
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(pfad).constData(), ZIP_RDONLY, &code);
    if (!za) return r;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) r << QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), 0));
    zip_discard(za);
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
        EXPECT_EQ(zipNamen(zip), QStringList({"kulisso.quelm", "kulisso/textbooks/faust.pdf"}));
        s->dispose();
    }

    const QString neu = m_ordner.filePath(QStringLiteral("neu"));
    auto s = starte(neu);
    s->currentProduction()->name = QStringLiteral("Hier");
    s->persistAndNotify();  // an edit of the old state, still pending at the import
    // The file work runs on workers: the call returns at once, the state still as it was.
    std::optional<std::optional<QString>> antwort;
    s->importUmzugZipStarten(zip, [&](const std::optional<QString>& fehler) { antwort = fehler; });
    EXPECT_TRUE(s->boxReady);
    EXPECT_EQ(s->currentProduction()->name, u"Hier");
    ASSERT_TRUE(QTest::qWaitFor([&] { return antwort.has_value(); }, 20000));
    ASSERT_EQ(*antwort, std::nullopt);
    EXPECT_TRUE(s->boxReady);
    ASSERT_EQ(s->productions.size(), 1);
    EXPECT_EQ(s->currentProduction()->name, u"Faust");
    EXPECT_EQ(s->tbNoteFontSize, 18.0);
    EXPECT_EQ(lies(neu + QStringLiteral("/kulisso/textbooks/faust.pdf")), "%PDF-faust");
    EXPECT_EQ(s->listBackups().size(), 1);  // of the box as it was before

    // Nothing of the old state reaches the new files, and the state goes on working.
    QTest::qWait(AppState::kPersistMs + 200);
    s->renameProduction(s->currentProd, QStringLiteral("Faust II"));
    EXPECT_TRUE(s->vorDemBeenden());
    s->dispose();
    s = starte(neu);
    EXPECT_EQ(s->currentProduction()->name, u"Faust II");
}

TEST_F(Umzug, EintragsnamenBleibenImDatenordner) {
    Production p;
    p.name = QStringLiteral("Mitgebracht");
    const QString quelle = m_ordner.filePath(QStringLiteral("quelle"));
    boxVorbelegen({{QStringLiteral("productions"), produktionenText({p})}}, quelle);
    const QByteArray box = lies(quelle + QStringLiteral("/kulisso.quelm"));
    const QString zip = m_ordner.filePath(QStringLiteral("umzug.zip"));
    zipMit(zip, {{QStringLiteral("kulisso.quelm"), box},
                 {QStringLiteral("../x"), "eins"},
                 {QStringLiteral("/kulisso/y"), "zwei"},
                 {QStringLiteral(".."), "drei"},
                 {QStringLiteral("/"), "vier"},
                 {QStringLiteral("kulisso/../../../z"), "fuenf"}});

    auto s = starte();
    ASSERT_EQ(s->importUmzugZip(zip), std::nullopt);
    EXPECT_EQ(s->currentProduction()->name, u"Mitgebracht");
    EXPECT_EQ(lies(ordner() + QStringLiteral("/x")), "eins");
    EXPECT_EQ(lies(ordner() + QStringLiteral("/kulisso/y")), "zwei");
    EXPECT_EQ(lies(ordner() + QStringLiteral("/kulisso/z")), "fuenf");
    EXPECT_FALSE(QFileInfo::exists(m_ordner.filePath(QStringLiteral("x"))));
    EXPECT_FALSE(QFileInfo::exists(m_ordner.filePath(QStringLiteral("z"))));
}

TEST_F(Umzug, UngueltigeEingabenAendernNichts) {
    const QString ohneBox = m_ordner.filePath(QStringLiteral("ohne.zip"));
    zipMit(ohneBox, {{QStringLiteral("kulisso/textbooks/a.pdf"), "x"}});
    const QString keinZip = m_ordner.filePath(QStringLiteral("kein.zip"));
    schreibe(keinZip, "das ist kein zip");

    auto s = starte();
    s->currentProduction()->name = QStringLiteral("Bleibt");
    s->persistAndNotify();
    s->flushPendingSave();
    const QByteArray vorher = lies(ordner() + QStringLiteral("/kulisso.quelm"));

    EXPECT_EQ(s->importUmzugZip(m_ordner.filePath(QStringLiteral("fehlt.zip"))), u"Datei nicht gefunden.");
    EXPECT_EQ(s->importUmzugZip(ohneBox), u"Das ist keine Kulisso-Umzugsdatei (Datenbank fehlt).");
    const std::optional<QString> kaputt = s->importUmzugZip(keinZip);
    ASSERT_TRUE(kaputt.has_value());
    EXPECT_TRUE(kaputt->startsWith(QStringLiteral("Einspielen fehlgeschlagen: ")));
    EXPECT_TRUE(protokoll().contains(QStringLiteral("(umzug-import)")));

    EXPECT_TRUE(s->boxReady);
    EXPECT_EQ(s->currentProduction()->name, u"Bleibt");
    EXPECT_FALSE(QFileInfo::exists(ordner() + QStringLiteral("/kulisso/textbooks/a.pdf")));
    EXPECT_FALSE(QFileInfo::exists(ordner() + QStringLiteral("/backups")));
    EXPECT_EQ(lies(ordner() + QStringLiteral("/kulisso.quelm")), vorher);
}

TEST_F(Umzug, OhneDatenordner) {
    AppState s;
    s.appLocale = QStringLiteral("de");
    EXPECT_EQ(s.exportUmzugZip(m_ordner.filePath(QStringLiteral("a.zip"))), u"Datenordner nicht gefunden.");
    EXPECT_EQ(s.importUmzugZip(m_ordner.filePath(QStringLiteral("a.zip"))), u"Datenordner nicht gefunden.");
}

}  // namespace
}  // namespace kulisso::test
