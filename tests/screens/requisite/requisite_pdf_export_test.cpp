// The prop-tables and quick-change exports: registered under their routing keys, the
// proposed names, the dialog titles, the files written, the notices, a cancelled dialog,
// a failed write, and the department tab's PDF button on the costume department.

#include "gemeinsam/pdf_lesen.h"
#include "gemeinsam/warten.h"
#include "providers/hilfen.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "screens/gewerk/gewerk_screen.h"
#include "screens/requisite/requisite_pdf_export.h"
#include "utils/dateien/speichern.h"
#include "views/hinweise.h"
#include "views/knoepfe.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace kulisso;
using kulisso::test::PdfGelesen;
using kulisso::test::StateTest;
using kulisso::test::warteBis;

namespace {

class RequisitePdfExport : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        state = starte();
        Production* p = state->currentProduction();
        ASSERT_NE(p, nullptr);
        p->name = "Die Probe 2";
        p->scenes = {Scene{.id = "s1", .title = "Erste"}, Scene{.id = "s2", .title = "Zweite"}};
        Role r{.id = "r", .name = "Tosca"};
        r.buehne.insert("s1", true);
        r.buehne.insert("s2", true);
        p->roles = {r};
        p->propPlan = {PropItem{.name = "Degen", .bereitstellung = "Gasse", .status = "fehlt", .szene = "s1"}};
        p->umzuege = {Umzug{.rolle = "r", .vorSzene = "s2", .kostuem = "Abendkleid", .noetig = 60, .zeit = 30}};
        gewerkEingebautAnmelden();
        wurzel = std::make_unique<QWidget>();
        wurzel->resize(1280, 800);
        new HinweisHost(wurzel.get());
        setDateiDialoge(DateiDialoge{[this](const SpeicherAnfrage& a) -> std::optional<QString> {
                                         anfragen.push_back(a);
                                         return speicherOrt;
                                     },
                                     {}, {}});
    }
    void TearDown() override {
        dateiDialogeZuruecksetzen();
        wurzel.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.reset();
        StateTest::TearDown();
    }
    QString hinweis() const {
        HinweisHost* host = HinweisHost::von(wurzel.get());
        return host && host->karte() ? host->karte()->text() : QString();
    }
    QByteArray lies(const QString& name) const {
        QFile f(ziel.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<AppState> state;
    std::unique_ptr<QWidget> wurzel;
    std::vector<SpeicherAnfrage> anfragen;
    std::optional<QString> speicherOrt;
    QTemporaryDir ziel;
};

}  // namespace

TEST_F(RequisitePdfExport, AngemeldetBenanntGespeichert) {
    const test::Sprache sprache("de");
    const PdfSpeicherer tische = gewerkPdf("requisitentische");
    ASSERT_TRUE(tische);
    speicherOrt = ziel.filePath("tische");
    tische(wurzel.get(), *state);
    ASSERT_TRUE(warteBis([&] { return hinweis() == u"PDF gespeichert: tische.pdf"; }, 20000)) << hinweis().toStdString();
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
    ASSERT_TRUE(warteBis([&] { return hinweis() == u"PDF gespeichert: umzuege.pdf"; }, 20000)) << hinweis().toStdString();
    EXPECT_EQ(anfragen.back().vorschlag, u"Schnellumzuege_Die_Probe_2.pdf");
    EXPECT_EQ(anfragen.back().titel, QString::fromUtf8("Schnellumzüge als PDF"));
    const PdfGelesen u(lies("umzuege.pdf"));
    EXPECT_EQ(u.feld("Author"), u"Kulisso");
    EXPECT_TRUE(u.text().contains("Abendkleid") && u.text().contains(QRegularExpression("zu\\s+knapp")));
}

TEST_F(RequisitePdfExport, AbbruchStillFehlerGemeldetOhneProduktionNichts) {
    speicherOrt.reset();
    _schnellumzuegePdfSpeichern(wurzel.get(), *state);
    ASSERT_TRUE(warteBis([&] { return anfragen.size() == 1; }, 20000));
    QCoreApplication::processEvents();
    EXPECT_EQ(hinweis(), u"");

    // A file stands where the folder should be: the write fails and says so.
    QFile sperre(ziel.filePath("datei"));
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
    sperre.close();
    speicherOrt = ziel.filePath("datei/tische.pdf");
    _requisitentischePdfSpeichern(wurzel.get(), *state);
    ASSERT_TRUE(warteBis([&] { return hinweis().startsWith("PDF-Export fehlgeschlagen: "); }, 20000)) << hinweis().toStdString();

    state->productions.clear();
    const size_t vorher = anfragen.size();
    _requisitentischePdfSpeichern(wurzel.get(), *state);
    _schnellumzuegePdfSpeichern(wurzel.get(), *state);
    QCoreApplication::processEvents();
    EXPECT_EQ(anfragen.size(), vorher);
}

TEST_F(RequisitePdfExport, PdfKnopfDerKostuemabteilung) {
    state->setActiveGewerk("sonstige");
    auto* l = new QVBoxLayout(wurzel.get());
    l->setContentsMargins(0, 0, 0, 0);
    auto* screen = new GewerkScreen(*state, wurzel.get());
    l->addWidget(screen);
    wurzel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wurzel.get()));
    auto* knopf = screen->findChild<IoButton*>("gewerk-pdf");
    ASSERT_NE(knopf, nullptr);
    ASSERT_TRUE(knopf->isEnabled());
    speicherOrt = ziel.filePath("kostuem.pdf");
    QTest::mouseClick(knopf, Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return hinweis().endsWith("kostuem.pdf"); }, 20000)) << hinweis().toStdString();
    ASSERT_EQ(anfragen.size(), 1u);
    EXPECT_EQ(anfragen[0].vorschlag, u"Schnellumzuege_Die_Probe_2.pdf");
}
