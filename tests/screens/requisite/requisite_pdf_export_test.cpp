// The prop-tables and quick-change exports: registered under their routing keys, the
// proposed names, the dialog titles, the files written, the notices, a cancelled dialog,
// a failed write, and the department tab's PDF button on the costume department.

#include "gemeinsam/pdf_export_test.h"
#include "gemeinsam/pdf_lesen.h"
#include "gemeinsam/warten.h"
#include "providers/hilfen.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "screens/gewerk/gewerk_screen.h"
#include "screens/requisite/requisite_pdf_export.h"
#include "utils/dateien/speichern.h"
#include "views/dialoge/hinweise.h"
#include "views/knoepfe/knoepfe.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace kulisso;
using kulisso::test::PdfGelesen;
using kulisso::test::warteBis;

namespace {

// Runs the prop-table and quick-change PDF exports against one small production and checks what
// the user would see and what lands on disk. A test fetches an exporter by its key, or calls it
// directly, and hands it the root widget and the state. speicherOrt holds the answer to the save
// dialog and anfragen collects the dialogs asked for, so a path is set before the export starts.
// The result is awaited through the request count or the notice, and only then is a written PDF
// read back.
class RequisitePdfExport : public test::PdfExportTest {
protected:
    void SetUp() override {
        PdfExportTest::SetUp();
        Production* p = state->currentProduction();
        p->name = "Die Probe 2";
        p->scenes = {Scene{.id = "s1", .title = "Erste"}, Scene{.id = "s2", .title = "Zweite"}};
        Role r{.id = "r", .name = "Tosca"};
        r.buehne.insert("s1", true);
        r.buehne.insert("s2", true);
        p->roles = {r};
        // The missing prop and the change below are chosen for words the PDFs must show: "fehlt"
        // comes from this status, "zu knapp" from a change that needs 60 but has only 30. The role
        // is on stage in s1 and s2, so its change before s2 lies between two appearances.
        p->propPlan = {PropItem{.name = "Degen", .bereitstellung = "Gasse", .status = "fehlt", .szene = "s1"}};
        p->umzuege = {Umzug{.rolle = "r", .vorSzene = "s2", .kostuem = "Abendkleid", .noetig = 60, .zeit = 30}};
        // The tests find the exporters through gewerkPdf, so registration has to come before any
        // test body.
        gewerkEingebautAnmelden();
        wurzel->resize(1280, 800);
    }
    // A file that cannot be opened gives the same empty bytes as an empty file, so callers wait
    // for the saved notice first.
    QByteArray lies(const QString& name) const {
        QFile f(ziel.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace

// In English both documents are proposed under English names.
TEST_F(RequisitePdfExport, VorschlagInDerSpracheDesProgramms) {
    const test::Sprache sprache("en");
    for (const auto& [gewerk, vorschlag] : {std::pair{"requisitentische", "Prop-tables_Die_Probe_2.pdf"},
                                            std::pair{"schnellumzuege", "Quick-changes_Die_Probe_2.pdf"}}) {
        SCOPED_TRACE(gewerk);
        const PdfSpeicherer speichern = gewerkPdf(gewerk);
        ASSERT_TRUE(speichern);
        speicherOrt.reset();
        // Both passes share one list of requests: the second starts at 1 and waits for 2, so the
        // first pass's request cannot satisfy it.
        const size_t vorher = anfragen.size();
        speichern(wurzel.get(), *state);
        ASSERT_TRUE(warteBis([&] { return anfragen.size() == vorher + 1; }));
        EXPECT_EQ(anfragen.back().vorschlag, QString::fromUtf8(vorschlag));
    }
}

TEST_F(RequisitePdfExport, AngemeldetBenanntGespeichert) {
    const test::Sprache sprache("de");
    const PdfSpeicherer tische = gewerkPdf("requisitentische");
    ASSERT_TRUE(tische);
    // The path has no suffix, yet the notice and the file read below are "tische.pdf": the export
    // adds the ending.
    speicherOrt = ziel.filePath("tische");
    tische(wurzel.get(), *state);
    ASSERT_TRUE(warteBis([&] { return hinweis() == u"PDF gespeichert: tische.pdf"; })) << hinweis().toStdString();
    ASSERT_EQ(anfragen.size(), 1u);
    EXPECT_EQ(anfragen[0].vorschlag, u"Requisitentische_Die_Probe_2.pdf");
    EXPECT_EQ(anfragen[0].titel, u"Orte und Laufliste als PDF");
    const PdfGelesen t(lies("tische.pdf"));
    EXPECT_EQ(t.feld("Title"), QString::fromUtf8("Requisitentische · Die Probe 2"));
    EXPECT_TRUE(t.text().contains("Degen") && t.text().contains("fehlt"));

    const PdfSpeicherer umzuege = gewerkPdf("schnellumzuege");
    ASSERT_TRUE(umzuege);
    speicherOrt = ziel.filePath("umzuege.pdf");
    umzuege(wurzel.get(), *state);
    // The notice must name this file, since the one for tische.pdf may still be showing.
    ASSERT_TRUE(warteBis([&] { return hinweis() == u"PDF gespeichert: umzuege.pdf"; })) << hinweis().toStdString();
    EXPECT_EQ(anfragen.back().vorschlag, u"Schnellumzuege_Die_Probe_2.pdf");
    EXPECT_EQ(anfragen.back().titel, QString::fromUtf8("Schnellumzüge als PDF"));
    const PdfGelesen u(lies("umzuege.pdf"));
    EXPECT_EQ(u.feld("Author"), u"Kulisso");
    // Text taken from a PDF may break between the two words, hence any whitespace is accepted.
    EXPECT_TRUE(u.text().contains("Abendkleid") && u.text().contains(QRegularExpression("zu\\s+knapp")));
}

TEST_F(RequisitePdfExport, AbbruchStillFehlerGemeldetOhneProduktionNichts) {
    abbruchFehlerOhneProduktion([&] { _schnellumzuegePdfSpeichern(wurzel.get(), *state); },
                                [&] { _requisitentischePdfSpeichern(wurzel.get(), *state); }, QStringLiteral("tische.pdf"));
}

TEST_F(RequisitePdfExport, PdfKnopfDerKostuemabteilung) {
    state->setActiveGewerk("sonstige");
    auto* l = new QVBoxLayout(wurzel.get());
    l->setContentsMargins(0, 0, 0, 0);
    auto* screen = new GewerkScreen(*state, wurzel.get());
    l->addWidget(screen);
    wurzel->show();
    // The click below needs a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wurzel.get()));
    auto* knopf = screen->findChild<IoButton*>("gewerk-pdf");
    ASSERT_NE(knopf, nullptr);
    ASSERT_TRUE(knopf->isEnabled());
    speicherOrt = ziel.filePath("kostuem.pdf");
    QTest::mouseClick(knopf, Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return hinweis().endsWith("kostuem.pdf"); })) << hinweis().toStdString();
    ASSERT_EQ(anfragen.size(), 1u);
    // The costume department's button leads to the quick-change export, recognised here by its
    // proposed name.
    EXPECT_EQ(anfragen[0].vorschlag, u"Schnellumzuege_Die_Probe_2.pdf");
}
