// The PDF button's exports through the save dialog: the department plan written and
// named after its title, the prop tables through a registered saver, a cancelled dialog
// and a path that cannot be written.

#include "gemeinsam/pdf_lesen.h"
#include "gewerk_hilfe.h"

#include <QFile>

using namespace kulisso;
using kulisso::test::PdfGelesen;
using kulisso::test::warteBis;

namespace {

class GewerkExport : public kulisso::test::GewerkTest {
protected:
    void SetUp() override {
        GewerkTest::SetUp();
        Production* p = state->currentProduction();
        p->name = "Spielzeit 24/25";
        for (int i = 0; i < 3; ++i) {
            PropItem r;
            r.name = QStringLiteral("Degen %1").arg(i + 1);
            p->propPlan << r;
        }
    }
    QByteArray lies(const QString& pfad) const {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace

TEST_F(GewerkExport, FachplanUndTischeInsGewaehlteVerzeichnis) {
    oeffnen("requisiten");
    // The department plan: the title as name, the ending appended to a path without it.
    speicherOrt = ziel.filePath("liste");
    QTest::mouseClick(pdfKnopf(), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return hinweis().startsWith("PDF gespeichert"); })) << hinweis().toStdString();
    EXPECT_EQ(hinweis(), u"PDF gespeichert: liste.pdf");
    ASSERT_EQ(anfragen.size(), 1u);
    EXPECT_EQ(anfragen[0].vorschlag, u"Requisitenliste.pdf");
    EXPECT_EQ(anfragen[0].titel, u"Als PDF speichern");
    const PdfGelesen liste(lies(ziel.filePath("liste.pdf")));
    EXPECT_EQ(liste.feld("Title"), QString::fromUtf8("Requisitenliste · Spielzeit 24/25"));
    EXPECT_TRUE(liste.text().contains("Degen 3"));

    // The prop tables through the saver the page registered; "/" of the production's
    // name stays inside the file name.
    QTest::mouseClick(screen->findChild<QWidget*>("ansicht-tische"), Qt::LeftButton);
    speicherOrt = ziel.filePath("tische.pdf");
    QTest::mouseClick(pdfKnopf(), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return hinweis() == u"PDF gespeichert: tische.pdf"; })) << hinweis().toStdString();
    ASSERT_EQ(anfragen.size(), 2u);
    EXPECT_EQ(anfragen[1].vorschlag, u"Requisitentische_Spielzeit_24_25.pdf");
    const PdfGelesen tische(lies(ziel.filePath("tische.pdf")));
    EXPECT_EQ(tische.feld("Author"), u"Kulisso");
    EXPECT_EQ(tische.lage(1), u"quer");
}

TEST_F(GewerkExport, AbbruchStillFehlerGemeldet) {
    oeffnen("audio");
    speicherOrt.reset();
    QTest::mouseClick(pdfKnopf(), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return anfragen.size() == 1; }));
    EXPECT_EQ(anfragen[0].vorschlag, u"Mikrofonplan.pdf");
    QTest::qWait(50);
    EXPECT_EQ(hinweis(), u"");

    // A path below a plain file cannot be written.
    QFile datei(ziel.filePath("datei"));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.close();
    speicherOrt = ziel.filePath("datei/plan.pdf");
    QTest::mouseClick(pdfKnopf(), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return hinweis().startsWith("PDF-Export fehlgeschlagen: "); })) << hinweis().toStdString();
    EXPECT_GT(hinweis().size(), QString("PDF-Export fehlgeschlagen: ").size());
    EXPECT_FALSE(QFile::exists(ziel.filePath("datei/plan.pdf")));

    // In English the message and the dialog follow the language; the plan keeps its title.
    setzeSprache("en");
    state->appLocale = "en";
    QEvent wechsel(QEvent::LanguageChange);
    QCoreApplication::sendEvent(screen, &wechsel);
    state->setActiveGewerk("video");
    speicherOrt = ziel.filePath("video.pdf");
    ASSERT_TRUE(warteBis([&] { return titel() == u"Ausgabe & Zuspielung"; }));
    QTest::mouseClick(pdfKnopf(), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return hinweis() == u"PDF saved: video.pdf"; })) << hinweis().toStdString();
    EXPECT_EQ(anfragen.back().vorschlag, u"Video_output_and_surface_plan.pdf");
    setzeSprache("de");
}
