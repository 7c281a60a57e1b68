// The setup-plan and follow-spot exports: the proposed names, the files written through
// the save dialog, the notice, a cancelled dialog and a failed write.

#include "gemeinsam/warten.h"
#include "providers/hilfen.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "screens/gewerk/licht_pdf_export.h"
#include "utils/dateien/speichern.h"
#include "views/hinweise.h"

#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QWidget>

#include <gtest/gtest.h>

using namespace kulisso;
using kulisso::test::StateTest;
using kulisso::test::warteBis;

namespace {

// Holds a state with one bar, one fixture on it and one follow-spot entry, so both exports have
// content, and a bare widget whose notice host shows the outcome.
class LichtPdfExport : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        state = starte();
        Production* p = state->currentProduction();
        ASSERT_NE(p, nullptr);
        p->name = "Tag/Nacht 2025";
        Zug e1;
        e1.name = "E1";
        p->zuege = {e1};
        Fixture f;
        f.channel = "17";
        // The place repeats the bar's name, which is what ties the fixture to that bar.
        f.position = "E1";
        f.seite = "R";
        f.abstand = 2;
        p->fixtures = {f};
        p->verfolgerplan = {VerfolgerEinsatz{.verfolger = "V1", .person = "Kim"}};
        wurzel = std::make_unique<QWidget>();
        wurzel->resize(800, 600);
        new HinweisHost(wurzel.get());
        // Stands in for the save dialog: each request is recorded and answered with whatever
        // `speicherOrt` holds at that moment, so a test sets it before it exports.
        setDateiDialoge(DateiDialoge{[this](const SpeicherAnfrage& a) -> std::optional<QString> {
                                         anfragen.push_back(a);
                                         return speicherOrt;
                                     },
                                     {}, {}});
    }
    void TearDown() override {
        dateiDialogeZuruecksetzen();
        wurzel.reset();
        state.reset();
        StateTest::TearDown();
    }
    // A missing host and a missing card both read as an empty string.
    QString hinweis() const {
        HinweisHost* host = HinweisHost::von(wurzel.get());
        return host && host->karte() ? host->karte()->text() : QString();
    }

    std::unique_ptr<AppState> state;
    std::unique_ptr<QWidget> wurzel;
    std::vector<SpeicherAnfrage> anfragen;
    // Empty means the user cancelled, which is also the answer until a test sets a path.
    std::optional<QString> speicherOrt;
    QTemporaryDir ziel;
};

}  // namespace

TEST_F(LichtPdfExport, NamenDateienUndHinweise) {
    // A space, a slash and a backslash each become one underscore while dots stay, so "..\x" ends
    // up as ".._x".
    EXPECT_EQ(gewerkPdfDateiname("Verfolgerplan_", "Tosca 2025"), u"Verfolgerplan_Tosca_2025.pdf");
    EXPECT_EQ(gewerkPdfDateiname("Aufbauplan_", "Tag/Nacht"), u"Aufbauplan_Tag_Nacht.pdf");
    EXPECT_EQ(gewerkPdfDateiname("Aufbauplan_", "..\\x"), u"Aufbauplan_.._x.pdf");

    // Given without an ending; the file is expected as "aufbau.pdf".
    speicherOrt = ziel.filePath("aufbau");
    _zugplanPdfSpeichern(wurzel.get(), *state);
    ASSERT_TRUE(warteBis([&] { return hinweis().startsWith("PDF gespeichert"); }, 20000)) << hinweis().toStdString();
    ASSERT_EQ(anfragen.size(), 1u);
    EXPECT_EQ(anfragen[0].vorschlag, u"Aufbauplan_Tag_Nacht_2025.pdf");
    EXPECT_EQ(anfragen[0].titel, u"Aufbauplan als PDF");
    EXPECT_EQ(hinweis(), u"PDF gespeichert: aufbau.pdf");
    // Needs the `pdftotext` program on the machine: if it cannot start, the output is empty and
    // the check fails. The last argument "-" sends the text to standard output, where the
    // fixture's channel 17 must appear.
    QProcess text;
    text.start("pdftotext", {"-layout", ziel.filePath("aufbau.pdf"), "-"});
    text.waitForFinished(60000);
    EXPECT_TRUE(QString::fromUtf8(text.readAll()).contains("17"));

    speicherOrt = ziel.filePath("spots.pdf");
    _verfolgerPdfSpeichern(wurzel.get(), *state);
    // Waits for the whole text, because the first export's notice begins the same way and would
    // satisfy a prefix at once.
    ASSERT_TRUE(warteBis([&] { return hinweis() == u"PDF gespeichert: spots.pdf"; }, 20000)) << hinweis().toStdString();
    EXPECT_EQ(anfragen.back().vorschlag, u"Verfolgerplan_Tag_Nacht_2025.pdf");
    EXPECT_EQ(anfragen.back().titel, u"Verfolgerplan als PDF");
    EXPECT_TRUE(QFile::exists(ziel.filePath("spots.pdf")));
}

TEST_F(LichtPdfExport, AbbruchSchweigtFehlerWirdGemeldet) {
    speicherOrt.reset();
    _verfolgerPdfSpeichern(wurzel.get(), *state);
    // A cancelled export gives no notice to wait for, so the recorded request marks the point
    // reached.
    ASSERT_TRUE(warteBis([&] { return anfragen.size() == 1; }, 20000));
    QCoreApplication::processEvents();
    EXPECT_EQ(hinweis(), u"");

    // A file stands where the folder should be: the write fails.
    QFile sperre(ziel.filePath("datei"));
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
    sperre.close();
    // "datei" is now a plain file, so no "plan.pdf" can be created beneath it.
    speicherOrt = ziel.filePath("datei/plan.pdf");
    _zugplanPdfSpeichern(wurzel.get(), *state);
    ASSERT_TRUE(warteBis([&] { return hinweis().startsWith("PDF-Export fehlgeschlagen: "); }, 20000)) << hinweis().toStdString();

    // Without a production nothing is asked.
    state->productions.clear();
    const size_t vorher = anfragen.size();
    _zugplanPdfSpeichern(wurzel.get(), *state);
    _verfolgerPdfSpeichern(wurzel.get(), *state);
    // Lets queued work run first, so that a request made late would still be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(anfragen.size(), vorher);
}
