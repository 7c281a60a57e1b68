// The stage-technology documents through the department tab's PDF button: with the
// page's view set to the bars, the set-change plan or the fly plot, the button saves
// that document under its name, in the file the dialog names.

#include "gemeinsam/pdf_lesen.h"
#include "screens/gewerk/gewerk_hilfe.h"
#include "screens/technik/technik_seite.h"
#include "screens/technik/zugbuch_ansicht.h"
#include "views/gewerk/zelle.h"
#include "views/programm/tour_anker.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>

using namespace kulisso;
using kulisso::test::PdfGelesen;
using kulisso::test::warteBis;

namespace {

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
        const QString datei = ziel.filePath(QString::fromUtf8(f.wert));
        speicherOrt = datei;
        const size_t vorher = anfragen.size();
        QTest::mouseClick(pdfKnopf(), Qt::LeftButton);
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

// A load reads as it was written, whoever opens the production, on screen and in the bars
// PDF: "2 x 150 kg + 1,200 kg" typed in English on a 500 kg bar is 1500 kg, too heavy, also
// after a switch to German (read in the reader's language it once was "301,2 von 500 kg",
// grey, no warning), and "1.200 kg" typed in German on a 1,000 kg bar is too heavy also in
// English.
TEST_F(TechnikExport, LastWieGeschriebenAufDemSchirmUndImPdf) {
    Production* p = state->currentProduction();
    Zug z2;
    z2.name = "Zug 2";
    p->zuege << z2;
    RigItem prospekt, wolke;
    prospekt.bar = "Zug 1";
    prospekt.content = "Prospekt";
    wolke.bar = "Zug 2";
    wolke.content = "Wolke";
    p->rigPlan = {prospekt, wolke};
    const QString zug1 = p->zuege[0].id, zug2 = p->zuege[1].id;
    oeffnen("technik");
    const auto zelle = [&](const QString& name) {
        auto* c = screen->findChild<_Cell*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    };
    const auto tippen = [](_Cell* c, const QString& text, bool enter) {
        QLineEdit* e = c->zeile();
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
        if (enter) QTest::keyClick(e, Qt::Key_Return);
    };
    const auto kopfText = [&](const QString& zugId) {
        auto* kopf = screen->findChild<QWidget*>("bb-gruppe-zug-" + zugId);
        auto* l = kopf ? kopf->findChild<QLabel*>("bb-last") : nullptr;
        return l ? l->text() : QString();
    };
    const auto pdfText = [&](const char* name) {
        AnsichtWert* ansicht = screen->ansicht("technik");
        ansicht->setWert("zuege");
        QCoreApplication::processEvents();
        speicherOrt = ziel.filePath(QString::fromLatin1(name));
        QTest::mouseClick(pdfKnopf(), Qt::LeftButton);
        EXPECT_TRUE(warteBis([&] { return hinweis().endsWith(QString::fromLatin1(name) + ".pdf"); })) << hinweis().toStdString();
        const QString text = PdfGelesen(gelesen(ziel.filePath(QString::fromLatin1(name)) + ".pdf")).text();
        ansicht->setWert("haengeplan");
        QCoreApplication::processEvents();
        return text;
    };

    state->setAppLocale("en");
    QCoreApplication::processEvents();
    tippen(zelle("bb-traglast-" + zug1), "500", true);
    tippen(zelle("bb-lastfeld-" + state->currentProduction()->rigPlan[0].id), "2 x 150 kg + 1,200 kg", false);
    EXPECT_EQ(kopfText(zug1), u"1500 of 500 kg · too heavy");

    state->setAppLocale("de");
    QCoreApplication::processEvents();
    EXPECT_EQ(kopfText(zug1), u"1500 von 500 kg · zu schwer");
    tippen(zelle("bb-traglast-" + zug2), "1.000", true);
    tippen(zelle("bb-lastfeld-" + state->currentProduction()->rigPlan[1].id), "1.200 kg", false);
    EXPECT_EQ(kopfText(zug2), u"1200 von 1000 kg · zu schwer");
    const QString deutsch = pdfText("zuege-de");
    EXPECT_TRUE(deutsch.contains("1500 von 500 kg")) << deutsch.toStdString();
    EXPECT_TRUE(deutsch.contains("1200 von 1000 kg")) << deutsch.toStdString();

    state->setAppLocale("en");
    QCoreApplication::processEvents();
    EXPECT_EQ(kopfText(zug1), u"1500 of 500 kg · too heavy");
    EXPECT_EQ(kopfText(zug2), u"1200 of 1000 kg · too heavy");
    const QString englisch = pdfText("zuege-en");
    EXPECT_TRUE(englisch.contains("1500 of 500 kg")) << englisch.toStdString();
    EXPECT_TRUE(englisch.contains("1200 of 1000 kg")) << englisch.toStdString();
    state->setAppLocale("de");
}

// In English the bars and the set-change plan are proposed under English names; the fly
// plot keeps its German name in both languages.
TEST_F(TechnikExport, VorschlagInDerSpracheDesProgramms) {
    oeffnen("technik");
    AnsichtWert* ansicht = screen->ansicht("technik");
    ASSERT_NE(ansicht, nullptr);
    setzeSprache(QStringLiteral("en"));
    const struct {
        const char* wert;
        const char* vorschlag;
    } faelle[] = {{"zugbuch", "Zugbuch_Der_Sturm_2.pdf"}, {"zuege", "Bars_Der_Sturm_2.pdf"}, {"umbauplan", "Scene-change-plan_Der_Sturm_2.pdf"}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.wert);
        ansicht->setWert(f.wert);
        QCoreApplication::processEvents();
        speicherOrt.reset();
        const size_t vorher = anfragen.size();
        QTest::mouseClick(pdfKnopf(), Qt::LeftButton);
        ASSERT_TRUE(warteBis([&] { return anfragen.size() == vorher + 1; }));
        EXPECT_EQ(anfragen.back().vorschlag, QString::fromUtf8(f.vorschlag));
    }
    setzeSprache(QStringLiteral("de"));
}

// The page in the frame: the view buttons carry the tour's anchors, "Zugbuch" shows the
// fly plot and routes the PDF button to it. A page made elsewhere (a whiteboard card)
// starts at the scenery list with a choice of its own and takes no anchor.
TEST_F(TechnikExport, SeiteImRahmenUndAlsKarte) {
    oeffnen("technik");
    auto* seite = screen->findChild<_TechnikSeite*>("technik-seite");
    ASSERT_NE(seite, nullptr);
    EXPECT_EQ(seite->aktuelleAnsicht()->objectName(), u"buehnenbild-ansicht");
    for (const auto& [anker, knopf] : {std::pair{"technikZuege", "listeTechnikZuege"}, std::pair{"umbauplan", "listeUmbauplan"},
                                       std::pair{"zugbuch", "listeZugbuch"}})
        EXPECT_EQ(tourAnchor(anker)->element(), screen->findChild<QWidget*>(knopf)) << anker;

    QTest::mouseClick(screen->findChild<QWidget*>("listeZugbuch"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return titel() == u"Zugbuch"; }));
    EXPECT_EQ(screen->ansicht("technik")->wert(), u"zugbuch");
    EXPECT_EQ(seite->aktuelleAnsicht()->objectName(), u"zugbuch-ansicht");
    EXPECT_TRUE(seite->aktuelleAnsicht()->isVisible());
    EXPECT_EQ(pdfKnopf()->toolTip(), u"Als PDF exportieren: Zugbuch");
    speicherOrt = ziel.filePath("zb");
    QTest::mouseClick(pdfKnopf(), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return hinweis() == u"PDF gespeichert: zb.pdf"; })) << hinweis().toStdString();
    EXPECT_EQ(PdfGelesen(gelesen(ziel.filePath("zb.pdf"))).feld("Title"), u"Zugbuch · Der Sturm 2");

    std::unique_ptr<QWidget> karte(fachplanFuer(*state, "technik"));
    auto* eigene = qobject_cast<_TechnikSeite*>(karte.get());
    ASSERT_NE(eigene, nullptr);
    EXPECT_FALSE(eigene->wahl().vomRahmen());
    EXPECT_EQ(eigene->wahl().wert(), u"haengeplan");
    EXPECT_EQ(tourAnchor("zugbuch")->element(), screen->findChild<QWidget*>("listeZugbuch"));
    QTest::mouseClick(karte->findChild<QWidget*>("listeZugbuch"), Qt::LeftButton);
    EXPECT_EQ(eigene->wahl().wert(), u"zugbuch");
    EXPECT_EQ(eigene->aktuelleAnsicht()->objectName(), u"zugbuch-ansicht");
    screen->ansicht("technik")->setWert("haengeplan");
    EXPECT_EQ(eigene->wahl().wert(), u"zugbuch");
}

}  // namespace
