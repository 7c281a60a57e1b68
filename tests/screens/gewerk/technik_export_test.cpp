// The stage-technology documents through the department tab's PDF button: with the
// page's view set to the bars, the set-change plan or the fly plot, the button saves
// that document under its name, in the file the dialog names.

#include "gemeinsam/pdf_lesen.h"
#include "gewerk_hilfe.h"

#include <QFile>

using namespace kulisso;
using kulisso::test::PdfGelesen;
using kulisso::test::warteBis;

namespace {

// Each test starts with a titled production and a single bar; the space in "Der Sturm 2" shows up
// as an underscore in the proposed file names but stays in the PDF titles.
class TechnikExport : public kulisso::test::GewerkTest {
protected:
    void SetUp() override {
        GewerkTest::SetUp();
        Production* p = state->currentProduction();
        p->name = "Der Sturm 2";
        Zug z;
        z.name = "Zug 1";
        p->zuege = {z};
    }
    // A file that cannot be opened gives an empty array, so a missing PDF does not fail here but
    // in the expectations on its fields.
    QByteArray gelesen(const QString& pfad) const {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(TechnikExport, JedeAnsichtSpeichertIhrDokument) {
    oeffnen("technik");
    AnsichtWert* ansicht = screen->ansicht("technik");
    ASSERT_NE(ansicht, nullptr);
    const struct {
        const char* wert;
        const char* vorschlag;
        const char* dialog;
        const char* titel;
    } faelle[] = {{"zugbuch", "Zugbuch_Der_Sturm_2.pdf", "Zugbuch", "Zugbuch · Der Sturm 2"},
                  {"zuege", "Zuege_Der_Sturm_2.pdf", "Züge als PDF", "Züge · Der Sturm 2"},
                  {"umbauplan", "Umbauplan_Der_Sturm_2.pdf", "Umbauplan als PDF", "Umbauplan · Der Sturm 2"}};
    for (const auto& f : faelle) {
        ansicht->setWert(f.wert);
        QCoreApplication::processEvents();
        ASSERT_TRUE(pdfKnopf()->isEnabled()) << f.wert;
        // The path has no ending, yet the notice and the file read back do: "zugbuch" is answered
        // and "zugbuch.pdf" is expected.
        const QString datei = ziel.filePath(QString::fromUtf8(f.wert));
        speicherOrt = datei;
        // The requests pile up over the rounds, so the count is taken anew to prove that one click
        // asks exactly once.
        const size_t vorher = anfragen.size();
        QTest::mouseClick(pdfKnopf(), Qt::LeftButton);
        // The notice carries this round's file name, so one left over from the round before cannot
        // end the wait early.
        ASSERT_TRUE(warteBis([&] { return hinweis() == QStringLiteral("PDF gespeichert: ") + QString::fromUtf8(f.wert) + QStringLiteral(".pdf"); }))
            << f.wert << " " << hinweis().toStdString();
        ASSERT_EQ(anfragen.size(), vorher + 1);
        EXPECT_EQ(anfragen.back().vorschlag, QString::fromUtf8(f.vorschlag));
        EXPECT_EQ(anfragen.back().titel, QString::fromUtf8(f.dialog));
        const PdfGelesen pdf(gelesen(datei + ".pdf"));
        EXPECT_EQ(pdf.feld("Title"), QString::fromUtf8(f.titel));
        EXPECT_EQ(pdf.feld("Author"), u"Kulisso");
    }
}

}  // namespace
