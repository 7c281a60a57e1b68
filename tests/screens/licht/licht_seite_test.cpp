// The light page in the department frame and on its own, and its fixture list: view
// buttons with counts, the tour anchor, the columns at 899 and 900 px, in-place edits,
// bar dots, adding and deleting with undo, and the import of device lists through the
// toolkit's own file dialog.

#include "../../views/ansicht_hilfe.h"
#include "gemeinsam/eingabe.h"
#include "gemeinsam/warten.h"
#include "licht_hilfe.h"
#include "providers/app_state.h"
#include "providers/hilfen.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "screens/gewerk/gewerk_screen.h"
#include "screens/gewerk/gewerk_segment.h"
#include "screens/licht/licht_scheinwerfer.h"
#include "screens/licht/licht_seite.h"
#include "screens/licht/licht_verfolger.h"
#include "screens/licht/licht_zugplan.h"
#include "utils/austausch/tabelle_lesen.h"
#include "utils/ton_video/utf8_datei.h"
#include "views/gewerk/wahl.h"
#include "views/gewerk/zelle.h"
#include "views/dialoge/hinweise.h"
#include "views/knoepfe/knoepfe.h"
#include "views/listen/sicht_liste.h"
#include "views/stil/theme.h"
#include "views/programm/tour_anker.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace kulisso;
using kulisso::test::warteBis;

namespace {

class LichtSeiteTest : public test::LichtAnsichtTest {
protected:
    void SetUp() override {
        LichtAnsichtTest::SetUp();
        gewerkEingebautAnmelden();
    }
    void melden() { state->notifyListeners(); }
    // The save and the undo step run on timers; a test takes them now.
    void speichern() {
        state->flushPendingSave();
        state->_flushPendingUndo();
    }
    QString hinweis() const {
        HinweisHost* host = HinweisHost::von(fenster.get());
        return host && host->karte() && host->karte()->isVisible() ? host->karte()->text() : QString();
    }
    static QString label(AnsichtKnoepfe* k, const QString& ansicht) {
        return static_cast<GewerkSegment*>(k->knopf(ansicht))->label();
    }
    static bool aktiv(AnsichtKnoepfe* k, const QString& ansicht) {
        return static_cast<GewerkSegment*>(k->knopf(ansicht))->gewaehlt();
    }

};

Fixture fixture(const QString& id, const QString& nr, const QString& name, const QString& type = {},
                const QString& ort = {}) {
    Fixture f;
    f.id = id;
    f.channel = nr;
    f.name = name;
    f.type = type;
    f.position = ort;
    return f;
}

// Types into a cell as the user would (the field takes the focus first).
void tippen(_Cell* c, const QString& text, bool ersetzen = false) {
    c->editor()->setFocus();
    if (ersetzen)
        c->zeile()->selectAll();
    else
        c->zeile()->end(false);
    QTest::keyClicks(c->editor(), text);
}

}  // namespace

// ---- The page ------------------------------------------------------------------------------

TEST_F(LichtSeiteTest, KnoepfeZaehlenZuegeUndEinsaetzeUndWaehlenDieAnsicht) {
    p().zuege.clear();
    p().verfolgerplan.clear();
    auto* seite = zeigen(new _LichtView(*state, nullptr));
    AnsichtKnoepfe* k = seite->knoepfe();
    // No count of 0.
    EXPECT_EQ(label(k, "zugplan"), u"Aufbauplan");
    EXPECT_EQ(label(k, "verfolger"), u"Verfolgerplan");
    EXPECT_EQ(label(k, "scheinwerfer"), u"Scheinwerfer");
    EXPECT_TRUE(aktiv(k, "scheinwerfer"));
    EXPECT_NE(qobject_cast<_ScheinwerferView*>(seite->ansicht()), nullptr);
    // Without the frame's value the button carries no tour anchor.
    EXPECT_NE(tourAnchor("zugplan")->element(), k->knopf("zugplan"));

    for (const char* n : {"E1", "E2", "E3"}) {
        Zug z;
        z.name = n;
        p().zuege.append(z);
    }
    p().verfolgerplan.append(VerfolgerEinsatz{});
    melden();
    ASSERT_TRUE(warteBis([&] { return label(k, "zugplan") == u"Aufbauplan (3)"; }));
    EXPECT_EQ(label(k, "verfolger"), u"Verfolgerplan (1)");

    setzeSprache("en");
    state->appLocale = "en";
    QEvent wechsel(QEvent::LanguageChange);
    QApplication::sendEvent(seite, &wechsel);
    QApplication::sendEvent(k, &wechsel);
    ASSERT_TRUE(warteBis([&] { return label(k, "zugplan") == u"Setup plan (3)"; }));
    EXPECT_EQ(label(k, "verfolger"), u"Follow spot plan (1)");
    EXPECT_EQ(label(k, "scheinwerfer"), u"Fixtures");
    setzeSprache("de");
    state->appLocale = "de";

    // A tap sets the choice and makes the chosen view anew.
    QTest::mouseClick(k->knopf("verfolger"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return qobject_cast<_VerfolgerView*>(seite->ansicht()) != nullptr; }));
    EXPECT_EQ(seite->wahl().wert(), u"verfolger");
    // A filter set there is gone after a round trip through the fixtures.
    p().verfolgerplan.append(VerfolgerEinsatz{.verfolger = "V2"});
    melden();
    auto* vf = qobject_cast<_VerfolgerView*>(seite->ansicht());
    vf->setFilter("V2");
    seite->wahl().setWert("scheinwerfer");
    seite->wahl().setWert("verfolger");
    vf = qobject_cast<_VerfolgerView*>(seite->ansicht());
    ASSERT_NE(vf, nullptr);
    EXPECT_FALSE(vf->filter().has_value());

    // Any other key shows the fixtures with no button active.
    seite->wahl().setWert("unbekannt");
    EXPECT_NE(qobject_cast<_ScheinwerferView*>(seite->ansicht()), nullptr);
    for (const char* a : {"scheinwerfer", "zugplan", "verfolger"}) EXPECT_FALSE(aktiv(k, a)) << a;
}

TEST_F(LichtSeiteTest, ImRahmenErsetztDieSeiteDenPlatzhalterUndTraegtDenTourAnker) {
    state->setActiveGewerk("licht");
    fenster = std::make_unique<QWidget>();
    fenster->resize(1280, 800);
    auto* l = new QVBoxLayout(fenster.get());
    l->setContentsMargins(0, 0, 0, 0);
    auto* screen = new GewerkScreen(*state, fenster.get());
    l->addWidget(screen);
    fenster->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
    ASSERT_TRUE(warteBis([&] { return screen->seite() && screen->seite()->objectName() == u"licht-seite"; }));
    auto* seite = static_cast<_LichtView*>(screen->seite());
    EXPECT_EQ(tourAnchor("zugplan")->element(), seite->knoepfe()->knopf("zugplan"));

    // The frame's title follows the page's buttons.
    QTest::mouseClick(seite->knoepfe()->knopf("zugplan"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return screen->titel() == u"Aufbauplan"; }));
    QTest::mouseClick(seite->knoepfe()->knopf("verfolger"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return screen->titel() == u"Verfolgerplan"; }));

    // The whiteboard's copy keeps a choice of its own.
    std::unique_ptr<QWidget> karte(fachplanFuer(*state, "licht"));
    auto* kopie = qobject_cast<_LichtView*>(karte.get());
    ASSERT_NE(kopie, nullptr);
    EXPECT_EQ(kopie->wahl().wert(), u"scheinwerfer");
    kopie->wahl().setWert("zugplan");
    EXPECT_EQ(seite->wahl().wert(), u"verfolger");
    EXPECT_EQ(tourAnchor("zugplan")->element(), seite->knoepfe()->knopf("zugplan"));
}

// The setup plan made anew after a visit to the fixtures shows the rows of its further
// places without another tap; once it showed their heading alone until a sub-view button
// was pressed.
TEST_F(LichtSeiteTest, WeitereOrteNachDemWegZuDenScheinwerfern) {
    // Bars enough that the drawing grows when it is laid out: the table moved to its place
    // before the drawing did, and the drawing's move told it nothing.
    p().zuege.clear();
    for (const char* name : {"E1", "E2", "E3"}) {
        Zug z;
        z.name = name;
        p().zuege << z;
    }
    p().fixtures = {fixture("a", "1", "Profil", "S4", "Saal"), fixture("b", "2", "PC", {}, "E1"),
                    fixture("c", "3", "Fluter", {}, "Balkon")};
    p().fixtures[1].seite = "L";
    p().fixtures[1].abstand = 2;
    auto* seite = zeigen(new _LichtView(*state, nullptr), 1280, 1000);
    const auto zeilen = [&]() -> QStringList {
        auto* plan = qobject_cast<_ZugplanView*>(seite->ansicht());
        QStringList sichtbar;
        if (!plan) return sichtbar;
        for (const char* id : {"a", "c"})
            if (_WeiterOrtZeile* z = plan->weiterZeile(id); z && z->isVisible() && z->height() > 0) sichtbar << id;
        return sichtbar;
    };
    for (int runde = 0; runde < 3; ++runde) {
        SCOPED_TRACE(runde);
        QTest::mouseClick(seite->knoepfe()->knopf("zugplan"), Qt::LeftButton);
        ASSERT_TRUE(warteBis([&] { return zeilen() == QStringList{"a", "c"}; })) << zeilen().join(",").toStdString();
        QTest::mouseClick(seite->knoepfe()->knopf("scheinwerfer"), Qt::LeftButton);
        ASSERT_TRUE(warteBis([&] { return qobject_cast<_ScheinwerferView*>(seite->ansicht()) != nullptr; }));
    }
}

// ---- The fixture list ---------------------------------------------------------------------

TEST_F(LichtSeiteTest, SpaltenBei899Und900BehaltenIhreWerte) {
    Fixture f = fixture("f1", "1", "Profil", "S4", "E1");
    f.seite = "L";
    f.abstand = 2.5;
    f.zusatz = "Irisblende";
    p().fixtures = {f};
    Zug e1;
    e1.name = "E1";
    p().zuege = {e1};
    const bool vorher = AppTheme::dunkel;
    for (const bool dunkel : {false, true}) {
        AppTheme::setMode(dunkel);
        for (const int breite : {899, 900}) {
            SCOPED_TRACE(breite);
            auto* v = zeigen(new _ScheinwerferView(*state), breite, 500);
            ASSERT_TRUE(warteBis([&] { return v->zeile("f1") != nullptr; }));
            _FixtureRow* z = v->zeile("f1");
            ASSERT_TRUE(warteBis([&] { return z->breit() == (breite >= 900); }));
            QCoreApplication::processEvents();
            EXPECT_EQ(z->seite()->isVisible(), breite >= 900);
            EXPECT_EQ(z->abstand()->isVisible(), breite >= 900);
            EXPECT_EQ(z->seil()->isVisible(), breite >= 900);
            EXPECT_EQ(z->zusatz()->isVisible(), breite >= 900);
            // Label, place and orientation share 4 : 3 : 3 narrow, 3 : 2 : 2 (beside the
            // extra's 2) wide.
            const double name = z->name()->width(), ort = z->ort()->width(), aus = z->ausrichtung()->width();
            if (breite >= 900) {
                EXPECT_NEAR(name / ort, 1.5, 0.05);
                EXPECT_NEAR(z->zusatz()->width() / ort, 1.0, 0.05);
            } else {
                EXPECT_NEAR(name / ort, 4.0 / 3.0, 0.05);
            }
            EXPECT_NEAR(aus / ort, 1.0, 0.05);
            // The headings stand over their cells.
            for (QLabel* k : v->kopfZeile()->findChildren<QLabel*>()) {
                if (k->text() == u"BEZEICHNUNG")
                    EXPECT_EQ(k->mapTo(fenster.get(), QPoint()).x(), z->name()->mapTo(fenster.get(), QPoint()).x());
                if (k->text() == u"ZUSATZ") {
                    EXPECT_EQ(k->isVisible(), breite >= 900);
                    if (breite >= 900)
                        EXPECT_NEAR(k->mapTo(fenster.get(), QPoint()).x(), z->zusatz()->mapTo(fenster.get(), QPoint()).x(), 6);
                }
            }
            EXPECT_EQ(z->adresse()->width(), 76);
            EXPECT_EQ(z->nummer()->width(), 76);
            // The hidden values stay as they were.
            EXPECT_EQ(z->zusatz()->text(), u"Irisblende");
            EXPECT_EQ(z->abstand()->text(), u"2,5");
            const QImage bild = test::bildSpeichern(fenster.get(), QStringLiteral("licht_scheinwerfer_%1_%2")
                                                                       .arg(breite)
                                                                       .arg(dunkel ? "dunkel" : "hell"));
            EXPECT_EQ(bild.width(), breite * bild.devicePixelRatio());
            EXPECT_EQ(z->name()->text(), u"Profil · S4");
            fenster.reset();
        }
    }
    AppTheme::setMode(vorher);
}

TEST_F(LichtSeiteTest, ZellenSpeichernJedenTastendruckUndPunkteFolgenDemZug) {
    Zug e1, gasse;
    e1.name = "E1";
    e1.farbe = 0xFF378ADD;
    gasse.name = "Gasse 1";
    gasse.gasse = true;
    p().zuege = {e1, gasse};
    p().fixtures = {fixture("f1", "1", "Profil", "S4", "  e1 "), fixture("f2", "2", "PAR", {}, "gasse 1"),
                    fixture("f3", "3", "Fluter", {}, "Saal")};
    auto* v = zeigen(new _ScheinwerferView(*state));
    ASSERT_TRUE(warteBis([&] { return v->zeile("f3") != nullptr; }));
    EXPECT_EQ(v->zeile("f1")->punktFarbe(), QColor::fromRgba(0xFF378ADD));
    // A wing's dot is the theme's grey.
    const bool vorher = AppTheme::dunkel;
    for (const auto& [dunkel, grau] : {std::pair{false, 0xFF8E8D88u}, std::pair{true, 0xFF5F5E5Au}}) {
        AppTheme::setMode(dunkel);
        EXPECT_EQ(v->zeile("f2")->punktFarbe(), QColor::fromRgba(grau));
    }
    AppTheme::setMode(vorher);
    EXPECT_FALSE(v->zeile("f3")->punktFarbe().has_value());

    // One more character in the label cell: the whole text becomes the name, the type
    // goes, and the cell shows what was typed.
    _Cell* name = v->zeile("f1")->name();
    name->editor()->setFocus();
    name->zeile()->end(false);
    QTest::keyClicks(name->editor(), "x");
    EXPECT_EQ(p().fixtures[0].name, u"Profil · S4x");
    EXPECT_EQ(p().fixtures[0].type, u"");
    QCoreApplication::processEvents();
    EXPECT_EQ(v->zeile("f1")->name()->text(), u"Profil · S4x");

    // Channel and place store every keystroke; a new place moves the dot.
    tippen(v->zeile("f3")->nummer(), "0");
    EXPECT_EQ(p().fixtures[2].channel, u"30");
    _Cell* ort = v->zeile("f3")->ort();
    tippen(ort, "E1", true);
    EXPECT_EQ(p().fixtures[2].position, u"E1");
    ASSERT_TRUE(warteBis([&] { return v->zeile("f3")->punktFarbe() == QColor::fromRgba(0xFF378ADD); }));
    EXPECT_TRUE(ort->hatFokus());
    EXPECT_EQ(ort->text(), u"E1");

    // A change from elsewhere while the user types keeps the cell, its focus and its text.
    tippen(ort, " links");
    p().fixtures[0].channel = "99";
    p().fixtures.append(fixture("f4", "4", "Neu"));
    melden();
    ASSERT_TRUE(warteBis([&] { return v->zeile("f4") != nullptr; }));
    EXPECT_EQ(v->zeile("f3")->ort(), ort);
    EXPECT_TRUE(ort->hatFokus());
    EXPECT_EQ(ort->text(), u"E1 links");
    EXPECT_EQ(v->zeile("f1")->nummer()->text(), u"99");

    // In English the headings follow.
    setzeSprache("en");
    state->appLocale = "en";
    QEvent wechsel(QEvent::LanguageChange);
    QApplication::sendEvent(v, &wechsel);
    QStringList koepfe;
    ASSERT_TRUE(warteBis([&] {
        koepfe.clear();
        for (QLabel* k : v->kopfZeile()->findChildren<QLabel*>())
            if (k->isVisible()) koepfe << k->text();
        return koepfe.contains("NAME");
    }));
    EXPECT_EQ(koepfe, (QStringList{"ADDRESS", "FIXTURE", "NAME", "POSITION / BAR", "SIDE", "FROM C", "CABLE", "NOTE",
                                   "ORIENTATION / FOCUS"}));
    setzeSprache("de");
    state->appLocale = "de";
}

TEST_F(LichtSeiteTest, HinzufuegenLoeschenUndRueckgaengig) {
    p().fixtures.clear();
    auto* v = zeigen(new _ScheinwerferView(*state));
    EXPECT_FALSE(v->liste()->isVisible());
    auto* leer = v->findChild<QWidget*>("leer-titel");
    ASSERT_NE(leer, nullptr);
    EXPECT_TRUE(leer->isVisible());
    EXPECT_TRUE(v->kopfZeile()->isVisible());

    QTest::mouseClick(v->findChild<QWidget*>("scheinwerfer-neu"), Qt::LeftButton);
    ASSERT_EQ(p().fixtures.size(), 1);
    const QString id = p().fixtures[0].id;
    ASSERT_TRUE(warteBis([&] { return v->zeile(id) != nullptr; }));
    EXPECT_TRUE(v->liste()->isVisible());

    tippen(v->zeile(id)->name(), "Verfolger links");
    speichern();
    auto* loeschen = v->zeile(id)->findChild<QWidget*>("fixture-loeschen-" + id);
    ASSERT_NE(loeschen, nullptr);
    ASSERT_NE(loeschen->findChild<DeleteButton*>(), nullptr);
    QTest::mouseClick(loeschen->findChild<DeleteButton*>(), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return p().fixtures.isEmpty(); }));
    speichern();
    state->undo();
    ASSERT_EQ(p().fixtures.size(), 1);
    EXPECT_EQ(p().fixtures[0].name, u"Verfolger links");
    ASSERT_TRUE(warteBis([&] { return v->zeile(id) && v->zeile(id)->name()->text() == u"Verfolger links"; }));
}

// ---- Import --------------------------------------------------------------------------------

namespace {

// Answers the next open dialog of the toolkit with `pfad` (or cancels it when empty).
void dateiDialogBeantworten(const QString& pfad) {
    auto* zeit = new QTimer;
    QObject::connect(zeit, &QTimer::timeout, zeit, [zeit, pfad] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QFileDialog*>(w);
            if (!d || !d->isVisible()) continue;
            zeit->stop();
            zeit->deleteLater();
            if (pfad.isEmpty()) {
                d->reject();
                return;
            }
            test::imDateiDialogWaehlen(d, pfad);
            static_cast<QDialog*>(d)->accept();
            return;
        }
    });
    zeit->start(20);
}

QDialog* offeneFrage() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"csv-frage" && w->isVisible()) return static_cast<QDialog*>(w);
    return nullptr;
}

}  // namespace

TEST_F(LichtSeiteTest, ImportStriktAlsUtf8MitFrageUndKonsolenExport) {
    QTemporaryDir dir;
    auto schreiben = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return dir.filePath(name);
    };
    const QString tabelle = QStringLiteral("Kanal;Bezeichnung;Typ;Position\n101;Gassenlicht Süd;Fresnel;Brücke\n102;Rückseite;PAR;Zug 3\n");
    const QString utf8 = schreiben("liste.csv", tabelle.toUtf8());
    const QString cp1252 = schreiben("liste_1252.csv", tabelle.toLatin1());
    const QString nurKopf = schreiben("kopf.csv", "Kanal;Bezeichnung;Typ\n");
    const QString eos = QStringLiteral(KULISSO_FIXTURES "/gewerk/konsole_export.csv");

    p().fixtures = {fixture("f1", "1", "Alt")};
    auto* v = zeigen(new _ScheinwerferView(*state));

    // A table in a one-byte code page is not read: fixtures untouched.
    dateiDialogBeantworten(cp1252);
    v->_importFixtureCsv();
    ASSERT_TRUE(warteBis([&] { return hinweis() == u"Datei konnte nicht gelesen werden: „liste_1252.csv“ ist keine UTF-8-Datei."; })) << hinweis().toStdString();
    EXPECT_EQ(offeneFrage(), nullptr);
    ASSERT_EQ(p().fixtures.size(), 1);

    // A file past the size bound is refused before it is read (a sparse file), named.
    const QString gross = schreiben("gross.csv", "Kanal;Name\n");
    ASSERT_TRUE(QFile::resize(gross, kMaxTabelleBytes + 1));
    dateiDialogBeantworten(gross);
    v->_importFixtureCsv();
    ASSERT_TRUE(warteBis([&] {
        return hinweis() == u"Datei konnte nicht gelesen werden: „gross.csv“: Die Datei ist größer als 64 MB und wird nicht gelesen.";
    })) << hinweis().toStdString();
    ASSERT_EQ(p().fixtures.size(), 1);

    // A cancelled file dialog asks and changes nothing.
    dateiDialogBeantworten({});
    v->_importFixtureCsv();
    QCoreApplication::processEvents();
    EXPECT_EQ(offeneFrage(), nullptr);
    ASSERT_EQ(p().fixtures.size(), 1);

    // The question closed without an answer imports nothing.
    dateiDialogBeantworten(utf8);
    v->_importFixtureCsv();
    QDialog* frage = nullptr;
    ASSERT_TRUE(warteBis([&] { return (frage = offeneFrage()) != nullptr; }));
    frage->reject();
    QCoreApplication::processEvents();
    EXPECT_EQ(p().fixtures.size(), 1);

    // A header-only table answered "replace" keeps the fixtures.
    dateiDialogBeantworten(nurKopf);
    v->_importFixtureCsv();
    ASSERT_TRUE(warteBis([&] { return (frage = offeneFrage()) != nullptr; }));
    QTest::mouseClick(frage->findChild<QWidget*>("csv-ersetzen"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return hinweis() == u"Keine Zeilen erkannt: Spaltenüberschriften prüfen"; }));
    ASSERT_EQ(p().fixtures.size(), 1);
    EXPECT_EQ(p().fixtures[0].name, u"Alt");

    // The UTF-8 table appended, umlauts intact. While it is read a notice says so.
    dateiDialogBeantworten(utf8);
    v->_importFixtureCsv();
    EXPECT_EQ(hinweis(), u"„liste.csv“ wird gelesen …");
    ASSERT_TRUE(warteBis([&] { return (frage = offeneFrage()) != nullptr; }));
    QTest::mouseClick(frage->findChild<QWidget*>("csv-anhaengen"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return hinweis() == u"2 Scheinwerfer importiert"; })) << hinweis().toStdString();
    ASSERT_EQ(p().fixtures.size(), 3);
    EXPECT_EQ(p().fixtures[1].name, u"Gassenlicht Süd");
    EXPECT_EQ(p().fixtures[2].name, u"Rückseite");
    ASSERT_TRUE(warteBis([&] { return v->zeile(p().fixtures[2].id) != nullptr; }));
    // The position column is the list's own: shown in the row, no extra of its own.
    EXPECT_EQ(p().fixtures[1].position, u"Brücke");
    EXPECT_EQ(p().fixtures[2].position, u"Zug 3");
    EXPECT_FALSE(p().fixtures[2].extras.contains("Position"));
    EXPECT_EQ(v->zeile(p().fixtures[2].id)->ort()->text(), u"Zug 3");

    // A console export asks nothing and only adds missing channels.
    dateiDialogBeantworten(eos);
    v->_importFixtureCsv();
    ASSERT_TRUE(warteBis([&] { return hinweis().startsWith("Eos-Export geladen"); })) << hinweis().toStdString();
    EXPECT_EQ(offeneFrage(), nullptr);
    EXPECT_EQ(p().fixtures[0].name, u"Alt");
    ASSERT_EQ(p().fixtures.size(), 5);  // channels 2 and 10 were missing
    EXPECT_EQ(p().fixtures[1].name, u"Gassenlicht Süd");
}

TEST(LichtDatei, Utf8StriktGelesen) {
    QTemporaryDir dir;
    auto datei = [&](const QByteArray& b) {
        QFile f(dir.filePath("d"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(b);
        f.close();
        return utf8DateiLesen(dir.filePath("d"));
    };
    EXPECT_EQ(datei("Br\xc3\xbc" "cke"), u"Brücke");
    EXPECT_EQ(datei("\xef\xbb\xbfKanal"), u"Kanal");  // the byte-order mark goes
    EXPECT_FALSE(datei("Br\xfc" "cke").has_value());
    EXPECT_FALSE(utf8DateiLesen(dir.filePath("fehlt")).has_value());
}
