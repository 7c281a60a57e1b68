// The sound and video exports: the proposed names and dialog titles, the files written
// through the save dialog, the stage plot's ground plan rendered first, the notice, and
// nothing at all without a production.

#include "gemeinsam/pdf_lesen.h"
#include "gemeinsam/pdf_export_test.h"
#include "gemeinsam/warten.h"
#include "screens/ton_video/ton_video_pdf_export.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kulisso;
using kulisso::test::warteBis;

namespace {

class TonVideoPdfExport : public test::PdfExportTest {
protected:
    void SetUp() override {
        PdfExportTest::SetUp();
        Production* p = state->currentProduction();
        // The spaces matter: each proposed file name has to turn them into underscores, so "Spring
        // Gala 2025" becomes "Spring_Gala_2025".
        p->name = "Spring Gala 2025";
        // This one input feeds two content checks, "Kick" in the input list and "Drums" in the
        // stage plot. No outputs are added, which is why the video case looks for its empty text.
        p->inputliste = {TonEingang{.kanal = "1", .quelle = "Kick", .stagebox = "SB1", .buchse = "1", .platz = "Drums"}};
    }
};

}  // namespace

TEST_F(TonVideoPdfExport, VierDokumente) {
    struct Fall {
        // A plain function pointer lets the four exports run through one loop. The file name in
        // each row has no extension.
        void (*speichern)(QWidget*, AppState&);
        const char* datei;
        const char* vorschlag;
        const char* titel;
        const char* inhalt;
    };
    const QList<Fall> faelle{
        {_inputlistePdfSpeichern, "input", "Inputliste_Spring_Gala_2025.pdf", "Inputliste als PDF", "Kick"},
        {_mikroSzenenPdfSpeichern, "mikro", "Mikrofon-Szenenplan_Spring_Gala_2025.pdf", "Szenenplan als PDF", "Mikrofon-Szenenplan"},
        {_stageplotPdfSpeichern, "plot", "Stageplot_Spring_Gala_2025.pdf", "Stageplot als PDF", "Drums"},
        {_videoFlaechenPdfSpeichern, "video", "Video-Ablauf_Spring_Gala_2025.pdf", "Ablauf als PDF", "Noch keine Ausgaben."},
    };
    for (const Fall& f : faelle) {
        // The chosen location ends without ".pdf", and the export has to add it: "input" must be
        // written and reported as "input.pdf".
        speicherOrt = ziel.filePath(f.datei);
        // The requests pile up over the rounds, so each round compares with the count before its
        // own call.
        const size_t vorher = anfragen.size();
        f.speichern(wurzel.get(), *state);
        const QString erwartet = QStringLiteral("PDF gespeichert: %1.pdf").arg(f.datei);
        // The notice names the file of this round, so one left from the round before cannot end
        // the wait early. The file is opened only after it.
        ASSERT_TRUE(warteBis([&] { return hinweis() == erwartet; })) << hinweis().toStdString();
        ASSERT_EQ(anfragen.size(), vorher + 1);
        EXPECT_EQ(anfragen.back().vorschlag, QString::fromUtf8(f.vorschlag));
        EXPECT_EQ(anfragen.back().titel, QString::fromUtf8(f.titel));
        QFile datei(ziel.filePath(QStringLiteral("%1.pdf").arg(f.datei)));
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
        EXPECT_TRUE(test::PdfGelesen(datei.readAll()).text().contains(QString::fromUtf8(f.inhalt))) << f.datei;
    }
}

// In English the input list and the running order are proposed under English names; the
// microphone scene plan and the stage plot keep theirs in both languages.
TEST_F(TonVideoPdfExport, VorschlagInDerSpracheDesProgramms) {
    const test::Sprache sprache("en");
    const std::pair<void (*)(QWidget*, AppState&), const char*> faelle[] = {
        {_inputlistePdfSpeichern, "Input-list_Spring_Gala_2025.pdf"},
        {_mikroSzenenPdfSpeichern, "Mikrofon-Szenenplan_Spring_Gala_2025.pdf"},
        {_stageplotPdfSpeichern, "Stageplot_Spring_Gala_2025.pdf"},
        {_videoFlaechenPdfSpeichern, "Running-order_Spring_Gala_2025.pdf"},
    };
    for (const auto& [speichern, vorschlag] : faelle) {
        SCOPED_TRACE(vorschlag);
        // An empty location stands for a cancelled dialog, so nothing is written and just the
        // proposal is checked.
        speicherOrt.reset();
        const size_t vorher = anfragen.size();
        speichern(wurzel.get(), *state);
        // A cancelled export gives no notice to wait for, so the wait is for the recorded request.
        ASSERT_TRUE(warteBis([&] { return anfragen.size() == vorher + 1; }));
        EXPECT_EQ(anfragen.back().vorschlag, QString::fromUtf8(vorschlag));
    }
}

TEST_F(TonVideoPdfExport, StageplotMitGrundbuehneUndOhneProduktion) {
    Production* p = state->currentProduction();
    Grundbuehne plan;
    plan.name = "Studio";
    StageElem podest;
    podest.x = 100;
    podest.y = 100;
    podest.w = 300;
    podest.h = 150;
    plan.elems = {podest};
    p->grundbuehnen = {plan};
    // The plot refers to its ground plan by id. The list holds a copy of the plan, which carries
    // the same id.
    p->stageplotGb = plan.id;
    speicherOrt = ziel.filePath("plot.pdf");
    _stageplotPdfSpeichern(wurzel.get(), *state);
    ASSERT_TRUE(warteBis([&] { return hinweis() == u"PDF gespeichert: plot.pdf"; })) << hinweis().toStdString();
    QFile datei(ziel.filePath("plot.pdf"));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const test::PdfGelesen pdf(datei.readAll());
    EXPECT_TRUE(pdf.text().contains("Grundbühne: Studio"));
    // The title alone would also pass with the drawing absent; the image entry shows that a
    // picture was embedded as well.
    EXPECT_TRUE(pdf.bilderListe().contains("image"));

    // Cancelled: nothing said.
    speicherOrt.reset();
    _inputlistePdfSpeichern(wurzel.get(), *state);
    // Two in all: the stage plot's request above and this cancelled one.
    ASSERT_TRUE(warteBis([&] { return anfragen.size() == 2; }));

    state->productions.clear();
    const size_t vorher = anfragen.size();
    for (auto* f : {_inputlistePdfSpeichern, _mikroSzenenPdfSpeichern, _stageplotPdfSpeichern, _videoFlaechenPdfSpeichern})
        f(wurzel.get(), *state);
    // A dialog request that was merely posted would come through here, so the unchanged count
    // below also covers late ones.
    QCoreApplication::processEvents();
    EXPECT_EQ(anfragen.size(), vorher);
}
