// The setup-plan and follow-spot exports: the proposed names, the files written through
// the save dialog, the notice, a cancelled dialog and a failed write.

#include "gemeinsam/pdf_export_test.h"
#include "gemeinsam/pdf_lesen.h"
#include "gemeinsam/warten.h"
#include "l10n/app_localizations.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "screens/licht/licht_pdf_export.h"
#include "utils/licht/zugplan.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QProcess>
#include <QWidget>

#include <gtest/gtest.h>

using namespace kulisso;
using kulisso::test::warteBis;

namespace {

class LichtPdfExport : public test::PdfExportTest {
protected:
    void SetUp() override {
        PdfExportTest::SetUp();
        Production* p = state->currentProduction();
        p->name = "Tag/Nacht 2025";
        Zug e1;
        e1.name = "E1";
        p->zuege = {e1};
        Fixture f;
        f.channel = "17";
        f.position = "E1";
        f.seite = "R";
        f.abstand = 2;
        p->fixtures = {f};
        p->verfolgerplan = {VerfolgerEinsatz{.verfolger = "V1", .person = "Kim"}};
    }
};

}  // namespace

TEST_F(LichtPdfExport, NamenDateienUndHinweise) {
    EXPECT_EQ(gewerkPdfDateiname("Verfolgerplan_", "Tosca 2025"), u"Verfolgerplan_Tosca_2025.pdf");
    EXPECT_EQ(gewerkPdfDateiname("Aufbauplan_", "Tag/Nacht"), u"Aufbauplan_Tag_Nacht.pdf");
    EXPECT_EQ(gewerkPdfDateiname("Aufbauplan_", "..\\x"), u"Aufbauplan_.._x.pdf");

    speicherOrt = ziel.filePath("aufbau");
    _zugplanPdfSpeichern(wurzel.get(), *state);
    ASSERT_TRUE(warteBis([&] { return hinweis().startsWith("PDF gespeichert"); })) << hinweis().toStdString();
    ASSERT_EQ(anfragen.size(), 1u);
    EXPECT_EQ(anfragen[0].vorschlag, u"Aufbauplan_Tag_Nacht_2025.pdf");
    EXPECT_EQ(anfragen[0].titel, u"Aufbauplan als PDF");
    EXPECT_EQ(hinweis(), u"PDF gespeichert: aufbau.pdf");
    QProcess text;
    text.start("pdftotext", {"-layout", ziel.filePath("aufbau.pdf"), "-"});
    text.waitForFinished(60000);
    EXPECT_TRUE(QString::fromUtf8(text.readAll()).contains("17"));

    speicherOrt = ziel.filePath("spots.pdf");
    _verfolgerPdfSpeichern(wurzel.get(), *state);
    ASSERT_TRUE(warteBis([&] { return hinweis() == u"PDF gespeichert: spots.pdf"; })) << hinweis().toStdString();
    EXPECT_EQ(anfragen.back().vorschlag, u"Verfolgerplan_Tag_Nacht_2025.pdf");
    EXPECT_EQ(anfragen.back().titel, u"Verfolgerplan als PDF");
    EXPECT_TRUE(QFile::exists(ziel.filePath("spots.pdf")));
}

// The setup plan is proposed under a name in the program's language; the follow-spot
// plan keeps its German prefix in both.
TEST_F(LichtPdfExport, VorschlagInDerSpracheDesProgramms) {
    speicherOrt.reset();
    const struct {
        const char* sprache;
        const char* aufbau;
    } faelle[] = {{"de", "Aufbauplan_Tag_Nacht_2025.pdf"}, {"en", "Setup-plan_Tag_Nacht_2025.pdf"}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.sprache);
        setzeSprache(QString::fromLatin1(f.sprache));
        anfragen.clear();
        _zugplanPdfSpeichern(wurzel.get(), *state);
        ASSERT_TRUE(warteBis([&] { return anfragen.size() == 1; }));
        EXPECT_EQ(anfragen[0].vorschlag, QString::fromUtf8(f.aufbau));
        _verfolgerPdfSpeichern(wurzel.get(), *state);
        ASSERT_TRUE(warteBis([&] { return anfragen.size() == 2; }));
        EXPECT_EQ(anfragen[1].vorschlag, u"Verfolgerplan_Tag_Nacht_2025.pdf");
    }
    setzeSprache(QStringLiteral("de"));
}

// "+ Zug", then a fixture from another place hung on it with "Dazu", which gives it no
// side: the screen shows the bar with "1 ohne Platz", and the printed plan lists that
// fixture with its bar, not only the one the drawing places.
TEST_F(LichtPdfExport, AufbauplanZeigtTeileAmZugOhnePlatz) {
    Production* p = state->currentProduction();
    Fixture portal;
    portal.channel = "31";
    portal.name = "Profiler Portal";
    portal.position = "Portal links";
    p->fixtures << portal;
    state->notifyListeners();
    const std::optional<Zug> zug = AppStateFixtureOps::zugAnlegen(*state);
    ASSERT_TRUE(zug.has_value());
    AppStateFixtureOps::anZugHaengen(*state, {portal.id}, zug->id);
    ASSERT_EQ(state->currentProduction()->fixtures.last().position, zug->name);
    ASSERT_FALSE(meterAbM(state->currentProduction()->fixtures.last()).has_value());

    speicherOrt = ziel.filePath("aufbau.pdf");
    _zugplanPdfSpeichern(wurzel.get(), *state);
    ASSERT_TRUE(warteBis([&] { return hinweis() == u"PDF gespeichert: aufbau.pdf"; })) << hinweis().toStdString();
    QProcess text;
    text.start("pdftotext", {"-raw", ziel.filePath("aufbau.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString t = QString::fromUtf8(text.readAll());
    const qsizetype abschnitt = t.indexOf("Am Zug, ohne Platz");
    ASSERT_GE(abschnitt, 0) << t.toStdString();
    const QString liste = t.mid(abschnitt);
    EXPECT_TRUE(liste.contains("31") && liste.contains("Profiler Portal") && liste.contains(zug->name)) << t.toStdString();
    EXPECT_FALSE(liste.contains("Weitere Orte"));  // it is no longer at another place
    EXPECT_TRUE(t.contains("17"));                 // the placed one stays in the drawing
}

// A drawn ground plan chosen under the stage plan is printed under it, on the page of the
// stage plan's heading; the full-height drawing once went to a page of its own and left
// the heading alone on the one before.
TEST_F(LichtPdfExport, AufbauplanDruecktDieGrundbuehneBeiIhrerUeberschrift) {
    Production* p = state->currentProduction();
    Grundbuehne strand;
    strand.name = "Strand";
    StageElem flaeche;
    flaeche.type = StageElemType::rect;
    flaeche.x = 100;
    flaeche.y = 100;
    flaeche.w = 300;
    flaeche.h = 150;
    flaeche.fillColor = 0xFFFF0000;
    strand.elems = {flaeche};
    p->grundbuehnen = {strand};
    state->notifyListeners();
    AppStateFixtureOps::buehnenplanGbDazu(*state, strand.id);
    ASSERT_EQ(state->currentProduction()->buehnenplanGb, strand.id);

    speicherOrt = ziel.filePath("strand.pdf");
    _zugplanPdfSpeichern(wurzel.get(), *state);
    ASSERT_TRUE(warteBis([&] { return hinweis() == u"PDF gespeichert: strand.pdf"; })) << hinweis().toStdString();
    QFile datei(ziel.filePath("strand.pdf"));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const test::PdfGelesen pdf(datei.readAll());
    // The bars on the first page, the stage plan on the second, heading and drawing together.
    ASSERT_EQ(pdf.seiten(), 2) << pdf.text().toStdString();
    const QString seite = pdf.text(2);
    EXPECT_TRUE(seite.contains(u"Bühnenplan") && seite.contains(u"Grundbühne: Strand")) << seite.toStdString();
    const QImage bild = pdf.bild(2, 50);
    int rot = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            const QColor c = bild.pixelColor(x, y);
            rot += c.red() > 150 && c.green() < 110 && c.blue() < 110;
        }
    EXPECT_GT(rot, 5000);  // the rectangle, at 50 dpi
}

TEST_F(LichtPdfExport, AbbruchSchweigtFehlerWirdGemeldet) {
    abbruchFehlerOhneProduktion([&] { _verfolgerPdfSpeichern(wurzel.get(), *state); },
                                [&] { _zugplanPdfSpeichern(wurzel.get(), *state); }, QStringLiteral("plan.pdf"));
}
