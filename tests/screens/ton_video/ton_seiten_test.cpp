// The sound and video pages on the department screen and on their own: their tabs and
// where the chosen one lives, the mic plan switch, the microphone and output lists
// with their edits, drags and imports, and the running order's cell menu, against a
// real application state.

#include "gemeinsam/eingabe.h"
#include "gemeinsam/pdf_lesen.h"
#include "gemeinsam/warten.h"
#include "l10n/app_localizations.h"
#include "providers/gewerk/app_state_media_list_ops.h"
#include "providers/hilfen.h"
#include "screens/ton_video/eingangsliste.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "screens/gewerk/gewerk_screen.h"
#include "screens/ton_video/stageplot.h"
#include "screens/ton_video/video_flaechen.h"
#include "screens/ton_video/mikro_plaene.h"
#include "screens/ton_video/mikrofon_liste.h"
#include "screens/ton_video/ton_seite.h"
#include "screens/ton_video/video_ausgaben.h"
#include "screens/ton_video/video_seite.h"
#include "utils/austausch/tabelle_lesen.h"
#include "utils/dateien/speichern.h"
#include "utils/ton_video/inputliste_pdf.h"
#include "views/gewerk/wahl.h"
#include "views/gewerk/zelle.h"
#include "views/dialoge/hinweise.h"
#include "views/listen/sicht_liste.h"
#include "views/dialoge/tipp_uhr.h"
#include "views/programm/tour_anker.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsDropShadowEffect>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kulisso;
using kulisso::test::warteBis;

namespace {

class TonSeiten : public test::StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        state = starte();
        ASSERT_NE(state->currentProduction(), nullptr);
        p().scenes = {Scene{.title = "Prolog"}, Scene{.title = "1: Wald"}};
        gewerkEingebautAnmelden();
        setDateiDialoge(DateiDialoge{[this](const SpeicherAnfrage& a) -> std::optional<QString> {
                                         anfragen.push_back(a);
                                         return std::nullopt;
                                     },
                                     {}, {}});
        fenster = std::make_unique<QWidget>();
        fenster->resize(1280, 800);
        auto* l = new QVBoxLayout(fenster.get());
        l->setContentsMargins(0, 0, 0, 0);
        new HinweisHost(fenster.get());
    }
    void TearDown() override {
        dateiDialogeZuruecksetzen();
        fenster.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.reset();
        StateTest::TearDown();
    }

    Production& p() { return *state->currentProduction(); }

    // `w` fills the window, shown and painted.
    template <class W>
    W* zeigen(W* w) {
        fenster->layout()->addWidget(w);
        fenster->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
        QCoreApplication::processEvents();
        return w;
    }
    GewerkScreen* rahmen(const QString& gewerk) {
        state->setActiveGewerk(gewerk);
        return zeigen(new GewerkScreen(*state, fenster.get()));
    }
    QString hinweis() const {
        HinweisHost* host = HinweisHost::von(fenster.get());
        return host && host->karte() ? host->karte()->text() : QString();
    }
    template <class T = QWidget>
    T* finde(const QString& name) const {
        return fenster->findChild<T*>(name);
    }
    void tippe(const QString& name) {
        QWidget* w = finde(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QCoreApplication::processEvents();
    }
    // A sound cue that opens the microphone of `rolle`.
    void mikroCue(int szene, const QString& rolle) {
        Cue c{.num = QString::number(p().scenes[szene].cues.size() + 1), .gewerk = "audio", .title = "Mikro auf"};
        c.tagValues.insert("au_aktion", {"Mikro auf"});
        c.rollen = QStringList{rolle};
        p().scenes[szene].cues.append(c);
        state->notifyListeners();
    }

    // Answers the toolkit's open dialog with `pfad` once it shows.
    void dateiDialogBeantworten(const QString& pfad) {
        QTimer::singleShot(0, [pfad] {
            QFileDialog* d = nullptr;
            test::warteBis([&] {
                d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                return d && d->isVisible();
            });
            ASSERT_NE(d, nullptr);
            test::imDateiDialogWaehlen(d, pfad);
            static_cast<QDialog*>(d)->accept();
        });
    }
    QString schreibe(const QString& name, const QByteArray& bytes) {
        const QString pfad = dir.filePath(name);
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return pfad;
    }

    std::unique_ptr<AppState> state;
    std::unique_ptr<QWidget> fenster;
    std::vector<SpeicherAnfrage> anfragen;
    QTemporaryDir dir;
};

}  // namespace

// ---- The pages in the frame ---------------------------------------------------------------

TEST_F(TonSeiten, TonSeiteImRahmenMitReiternAnkernUndPdf) {
    GewerkScreen* s = rahmen("audio");
    auto* seite = s->findChild<_TonView*>();
    ASSERT_NE(seite, nullptr);
    EXPECT_EQ(s->findChild<QWidget*>("gewerk-platzhalter"), nullptr);
    EXPECT_NE(seite->findChild<_MikrofonView*>(), nullptr);
    // The anchors of the tour sit on the buttons of the frame's page.
    EXPECT_EQ(tourAnchor("mikroSzenen")->element(), finde("listeMikroSzenen"));
    EXPECT_EQ(tourAnchor("inputliste")->element(), finde("listeInputliste"));
    EXPECT_EQ(tourAnchor("stageplot")->element(), finde("listeStageplot"));

    struct Fall {
        const char *knopf, *ziel, *ansicht, *titelDe;
    };
    for (const Fall& f : {Fall{"listeMikroSzenen", "mikroSzenen", "mikro-plan", "Mikrofon-Szenenplan"},
                          Fall{"listeInputliste", "inputliste", "inputliste", "Inputliste"},
                          Fall{"listeStageplot", "stageplot", "stageplot", "Stageplot"},
                          Fall{"listeMikrofone", "fachplan", "mikrofone", "Mikrofonplan"}}) {
        SCOPED_TRACE(f.knopf);
        tippe(f.knopf);
        EXPECT_EQ(seite->aktuelleAnsicht()->objectName(), QString(f.ansicht));
        EXPECT_EQ(s->pdfZiel(), QString(f.ziel));
        EXPECT_TRUE(s->titel().contains(QString::fromUtf8(f.titelDe))) << s->titel().toStdString();
    }
    // The chosen tab is the frame's: it survives a visit to another department.
    tippe("listeInputliste");
    state->setActiveGewerk("licht");
    QCoreApplication::processEvents();
    state->setActiveGewerk("audio");
    QCoreApplication::processEvents();
    seite = s->findChild<_TonView*>();
    ASSERT_NE(seite, nullptr);
    EXPECT_EQ(seite->tab().wert(), "inputliste");
    // The PDF button of the scene-plan tab saves the mic scene plan.
    tippe("listeMikroSzenen");
    s->pdfExportieren();
    ASSERT_TRUE(warteBis([&] { return !anfragen.empty(); }));
    EXPECT_TRUE(anfragen.back().vorschlag.startsWith("Mikrofon-Szenenplan_"));
}

TEST_F(TonSeiten, VideoSeiteImRahmenUndOhneRahmen) {
    GewerkScreen* s = rahmen("video");
    auto* seite = s->findChild<_VideoSeite*>();
    ASSERT_NE(seite, nullptr);
    EXPECT_NE(seite->findChild<_VideoView*>(), nullptr);
    EXPECT_EQ(tourAnchor("videoFlaechen")->element(), finde("listeVideoFlaechen"));
    tippe("listeVideoFlaechen");
    EXPECT_NE(seite->findChild<_VideoAblaufView*>(), nullptr);
    EXPECT_EQ(s->pdfZiel(), "videoFlaechen");
    s->pdfExportieren();
    ASSERT_TRUE(warteBis([&] { return !anfragen.empty(); }));
    EXPECT_TRUE(anfragen.back().vorschlag.startsWith("Video-Ablauf_"));

    // Built for a whiteboard card: own values, first views, no anchors taken.
    QWidget* ton = fachplanFuer(*state, "audio", fenster.get());
    QWidget* video = fachplanFuer(*state, "video", fenster.get());
    ASSERT_NE(qobject_cast<_TonView*>(ton), nullptr);
    ASSERT_NE(qobject_cast<_VideoSeite*>(video), nullptr);
    EXPECT_EQ(static_cast<_TonView*>(ton)->tab().wert(), "mikrofone");
    EXPECT_FALSE(static_cast<_TonView*>(ton)->tab().vomRahmen());
    EXPECT_EQ(static_cast<_VideoSeite*>(video)->tab().wert(), "ausgaben");
    EXPECT_EQ(tourAnchor("videoFlaechen")->element(), s->findChild<QWidget*>("listeVideoFlaechen"));
    EXPECT_FALSE(ton->isAncestorOf(tourAnchor("mikroSzenen")->element()));
    delete ton;
    delete video;
}

// ---- The mic plan switch ----------------------------------------------------------------------

TEST_F(TonSeiten, MikroPlanWahlHaeltBisDerReiterWechselt) {
    Role hamlet{.name = "Hamlet"};
    p().roles = {hamlet};
    state->notifyListeners();
    auto* seite = zeigen(new _TonView(*state, nullptr, fenster.get()));
    seite->tab().setWert("szenen");
    auto* plan = qobject_cast<_MikroPlanView*>(seite->aktuelleAnsicht());
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->gezeigt(), "szene");
    // A cue that opens a microphone switches to the cue plan, even with no microphone.
    ASSERT_TRUE(p().micPlan.isEmpty());
    mikroCue(0, hamlet.id);
    EXPECT_EQ(plan->gezeigt(), "cue");
    EXPECT_NE(plan->findChild<_MikroCueView*>(), nullptr);
    // The user's choice holds while the tab stays ...
    tippe("mikro-je-szene");
    EXPECT_EQ(plan->gezeigt(), "szene");
    mikroCue(0, hamlet.id);
    EXPECT_EQ(plan->gezeigt(), "szene");
    EXPECT_NE(plan->findChild<_MikroSzenenView*>(), nullptr);
    // ... and goes with it.
    seite->tab().setWert("mikrofone");
    seite->tab().setWert("szenen");
    plan = qobject_cast<_MikroPlanView*>(seite->aktuelleAnsicht());
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->gezeigt(), "cue");
    EXPECT_TRUE(plan->gewaehlt().isEmpty());
}

TEST_F(TonSeiten, SzenenRasterSchaltetVonHandUndZurueck) {
    p().micPlan = {MicChannel{.number = "1", .actor = "Ann"}};
    const QString kanal = p().micPlan[0].id;
    const QString szene = p().scenes[0].id;
    state->notifyListeners();
    auto* plan = zeigen(new _MikroPlanView(*state, fenster.get()));
    auto* raster = plan->findChild<_MikroSzenenView*>();
    ASSERT_NE(raster, nullptr);
    // Nobody is on stage anywhere: the amber line and the first step show.
    EXPECT_NE(finde("mikro-ohne-auftritte"), nullptr);
    ASSERT_NE(raster->zelle(kanal, szene), nullptr);
    EXPECT_EQ(raster->zelle(kanal, szene)->text(), "");
    tippe(raster->zelle(kanal, szene)->objectName());
    QCoreApplication::processEvents();
    ASSERT_TRUE(warteBis([&] { return raster->zelle(kanal, szene) && raster->zelle(kanal, szene)->text() == "an"; }));
    EXPECT_TRUE(raster->zelle(kanal, szene)->feld().vonHand);
    EXPECT_TRUE(p().micPlan[0].szenen.value(szene));
    tippe(raster->zelle(kanal, szene)->objectName());
    ASSERT_TRUE(warteBis([&] { return raster->zelle(kanal, szene) && raster->zelle(kanal, szene)->text().isEmpty(); }));
    EXPECT_FALSE(p().micPlan[0].szenen.contains(szene));
}

// ---- Microphones ------------------------------------------------------------------------------

// Each heading stands over its column: the header and the rows take their columns from
// one description (the role chooser's own width once pushed the columns right, and
// "KANAL" stood over "ROLLE").
TEST_F(TonSeiten, MikrofonUeberschriftenStehenUeberIhrenSpalten) {
    auto* liste = zeigen(new _MikrofonView(*state, fenster.get()));
    tippe("mikro-neu");
    ASSERT_EQ(p().micPlan.size(), 1);
    _MicRow* zeile = liste->zeile(p().micPlan[0].id);
    ASSERT_NE(zeile, nullptr);
    for (const int breite : {1280, 900}) {
        SCOPED_TRACE(breite);
        fenster->resize(breite, 800);
        ASSERT_TRUE(warteBis([&] { return liste->width() == breite; }));
        QCoreApplication::processEvents();
        QWidget* kopf = liste->findChild<QWidget*>("mikro-spaltenkopf");
        ASSERT_NE(kopf, nullptr);
        const QList<QLabel*> titel = kopf->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(titel.size(), 7);
        const QList<std::pair<int, QWidget*>> spalten{{0, zeile->zelle("number")}, {1, zeile->rolle()},
                                                      {2, zeile->zelle("actor")},  {3, zeile->zelle("pack")},
                                                      {4, zeile->zelle("freq")},   {5, zeile->zelle("battery")},
                                                      {6, zeile->zelle("note")}};
        for (const auto& [i, zelle] : spalten) {
            SCOPED_TRACE(i);
            ASSERT_NE(zelle, nullptr);
            EXPECT_EQ(titel[i]->mapTo(liste, QPoint()).x(), zelle->mapTo(liste, QPoint()).x());
            EXPECT_EQ(titel[i]->width(), zelle->width());
        }
    }
}

// The channel's heading stands whole over its column in either language ("CHANNEL" was
// cut to "CHANN…"), and the column is as wide in the rows as in the header.
TEST_F(TonSeiten, KanalUeberschriftGanzInBeidenSprachen) {
    for (const char* sprache : {"de", "en"}) {
        SCOPED_TRACE(sprache);
        setzeAnsichtsSprache(fenster.get(), QString::fromLatin1(sprache));
        auto* liste = zeigen(new _MikrofonView(*state, fenster.get()));
        if (p().micPlan.isEmpty()) tippe("mikro-neu");
        ASSERT_FALSE(p().micPlan.isEmpty());
        _MicRow* zeile = nullptr;
        ASSERT_TRUE(warteBis([&] { return (zeile = liste->zeile(p().micPlan[0].id)) != nullptr; }));
        fenster->resize(1000, 800);
        QCoreApplication::processEvents();
        QWidget* kopf = liste->findChild<QWidget*>("mikro-spaltenkopf");
        ASSERT_NE(kopf, nullptr);
        QLabel* kanal = kopf->findChildren<QLabel*>(Qt::FindDirectChildrenOnly).value(0);
        ASSERT_NE(kanal, nullptr);
        EXPECT_EQ(kanal->text(), sprache == std::string("en") ? "CHANNEL" : "KANAL");
        EXPECT_GE(kanal->contentsRect().width(), kanal->fontMetrics().horizontalAdvance(kanal->text())) << kanal->width();
        EXPECT_EQ(kanal->width(), zeile->zelle("number")->width());
        delete liste;
    }
}

TEST_F(TonSeiten, MikrofoneAnlegenBearbeitenRolleUndLoeschen) {
    auto* liste = zeigen(new _MikrofonView(*state, fenster.get()));
    // Empty: the note and the bar below, which adds.
    EXPECT_TRUE(finde("mikrofone-leer")->isVisible());
    for (int i = 0; i < 4; ++i) tippe("mikro-neu");
    ASSERT_EQ(p().micPlan.size(), 4);
    EXPECT_FALSE(finde("mikrofone-leer")->isVisible());
    p().micPlan[0].number = "99";
    state->notifyListeners();
    tippe("mikro-neu");
    ASSERT_EQ(p().micPlan.size(), 5);
    EXPECT_EQ(p().micPlan[4].number, "5");

    // Every keystroke is stored; the cell keeps what is being typed.
    const QString id = p().micPlan[4].id;
    _MicRow* zeile = liste->zeile(id);
    ASSERT_NE(zeile, nullptr);
    test::tippen(zeile->zelle("freq")->zeile(), "518,2");
    EXPECT_EQ(p().micPlan[4].freq, "518,2");
    EXPECT_EQ(zeile->zelle("freq")->text(), "518,2");

    // A role fills an empty person with its performer, never a filled one.
    Role ophelia{.name = "Ophelia", .actor = "Mara Linde"};
    p().roles = {ophelia};
    state->notifyListeners();
    QMenu* m = zeile->rolle()->menueBauen();
    ASSERT_EQ(m->actions().size(), 2);
    EXPECT_EQ(m->actions()[0]->text(), "keine Rolle");
    m->actions()[1]->trigger();
    EXPECT_EQ(p().micPlan[4].roleId, ophelia.id);
    EXPECT_EQ(p().micPlan[4].actor, "Mara Linde");
    EXPECT_EQ(zeile->rolle()->text(), "Ophelia");
    p().micPlan[4].actor = "Vertretung";
    zeile->rolle()->menueBauen()->actions()[0]->trigger();
    zeile->rolle()->menueBauen()->actions()[1]->trigger();
    EXPECT_EQ(p().micPlan[4].actor, "Vertretung");
    // A deleted role shows as none and the stored id stays.
    p().roles.clear();
    state->notifyListeners();
    EXPECT_EQ(zeile->rolle()->text(), "keine Rolle");
    EXPECT_EQ(p().micPlan[4].roleId, ophelia.id);

    const QStringList vorher{p().micPlan[0].id, p().micPlan[1].id, p().micPlan[3].id};
    QWidget* weg = liste->zeile(p().micPlan[2].id)->findChild<QWidget*>("mikro-loeschen");
    QTest::mouseClick(weg, Qt::LeftButton, {}, weg->rect().center());
    ASSERT_EQ(p().micPlan.size(), 4);
    EXPECT_EQ(p().micPlan[0].id, vorher[0]);
    EXPECT_EQ(p().micPlan[1].id, vorher[1]);
    EXPECT_EQ(p().micPlan[2].id, vorher[2]);
}

TEST_F(TonSeiten, MikrofonZeileAmGriffNachObenZiehen) {
    for (const char* n : {"1", "2", "3"}) p().micPlan.append(MicChannel{.number = n});
    state->notifyListeners();
    auto* liste = zeigen(new _MikrofonView(*state, fenster.get()));
    const QString letzte = p().micPlan[2].id;
    QWidget* flaeche = liste->zeilenFlaeche();
    const QPoint oben(40, liste->zeile(p().micPlan[0].id)->geometry().top() + 2);
    QMimeData daten;
    daten.setData(kMikroZeileMime, "2");
    QDragEnterEvent betreten(oben, Qt::MoveAction, &daten, Qt::LeftButton, {});
    QApplication::sendEvent(flaeche, &betreten);
    EXPECT_TRUE(betreten.isAccepted());
    QDropEvent fallen(QPointF(oben), Qt::MoveAction, &daten, Qt::LeftButton, {});
    QApplication::sendEvent(flaeche, &fallen);
    ASSERT_EQ(p().micPlan.size(), 3);
    EXPECT_EQ(p().micPlan[0].id, letzte);
    EXPECT_EQ(p().micPlan[1].number, "1");
    // Positions: a drop in its own place moves nothing; other data is refused.
    EXPECT_EQ(liste->zielIndex(0, 0), -1);
    QMimeData fremd;
    fremd.setText("x");
    QDragEnterEvent fremdEvent(oben, Qt::MoveAction, &fremd, Qt::LeftButton, {});
    QApplication::sendEvent(flaeche, &fremdEvent);
    EXPECT_FALSE(fremdEvent.isAccepted());
}

// ---- Imports ----------------------------------------------------------------------------------

TEST_F(TonSeiten, MikrofonImportDateienUndFragen) {
    auto* liste = zeigen(new _MikrofonView(*state, fenster.get()));
    dateiDialogBeantworten(schreibe("latin.csv", "Kanal;Rolle\n1;M\xfcller\n"));
    _importMicCsv(liste, *state);
    ASSERT_TRUE(warteBis([&] { return hinweis() == "Datei konnte nicht gelesen werden: „latin.csv“ ist keine UTF-8-Datei."; })) << hinweis().toStdString();
    EXPECT_TRUE(p().micPlan.isEmpty());

    // Into an empty plan without asking.
    dateiDialogBeantworten(schreibe("eins.csv", "\xef\xbb\xbfKanal;Person\r\n1;Ann\r\n"));
    _importMicCsv(liste, *state);
    ASSERT_TRUE(warteBis([&] { return hinweis() == "1 Kanal importiert"; }));
    ASSERT_EQ(p().micPlan.size(), 1);

    // With channels: the question, answered "Ersetzen" with a header-only file.
    dateiDialogBeantworten(schreibe("kopf.tsv", "Kanal\tPerson\n"));
    _importMicCsv(liste, *state);
    QDialog* frage = nullptr;
    ASSERT_TRUE(warteBis([&] { return (frage = finde<QDialog>("csv-frage")) && frage->isVisible(); }));
    QTest::mouseClick(frage->findChild<QPushButton*>("csv-ersetzen"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return hinweis() == "Keine Kanäle erkannt: Spaltenüberschriften prüfen"; }));
}

TEST_F(TonSeiten, AusgabenBearbeitenUndImportieren) {
    auto* liste = zeigen(new _VideoView(*state, fenster.get()));
    EXPECT_TRUE(finde("ausgaben-leer")->isVisible());
    tippe("ausgabe-neu");
    ASSERT_EQ(p().videoOutputs.size(), 1);
    EXPECT_FALSE(finde("ausgaben-leer")->isVisible());
    _OutputRow* zeile = liste->zeile(p().videoOutputs[0].id);
    ASSERT_NE(zeile, nullptr);
    test::tippen(zeile->zelle("surface")->zeile(), "Gaze");
    EXPECT_EQ(p().videoOutputs[0].surface, "Gaze");

    dateiDialogBeantworten(schreibe("latin.csv", "Ger\xe4t;Fl\xe4" "che\nBeamer;B\xfchne\n"));
    _importVideoCsv(liste, *state);
    ASSERT_TRUE(warteBis([&] { return hinweis() == "Datei konnte nicht gelesen werden: „latin.csv“ ist keine UTF-8-Datei."; })) << hinweis().toStdString();
    ASSERT_EQ(p().videoOutputs.size(), 1);

    // "Abbrechen" changes nothing and says nothing.
    dateiDialogBeantworten(schreibe("zwei.csv", "Gerät,Fläche\nBeamer 1,Bühne\nLED,Rückwand\n"));
    _importVideoCsv(liste, *state);
    QDialog* frage = nullptr;
    ASSERT_TRUE(warteBis([&] { return (frage = finde<QDialog>("csv-frage")) && frage->isVisible(); }));
    const QString vorher = hinweis();
    QTest::mouseClick(frage->findChild<QPushButton*>("csv-abbrechen"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(p().videoOutputs.size(), 1);
    EXPECT_EQ(hinweis(), vorher);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    dateiDialogBeantworten(dir.filePath("zwei.csv"));
    _importVideoCsv(liste, *state);
    ASSERT_TRUE(warteBis([&] { return (frage = finde<QDialog>("csv-frage")) && frage->isVisible(); }));
    QTest::mouseClick(frage->findChild<QPushButton*>("csv-anhaengen"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return hinweis() == "2 Ausgabegeräte importiert"; }));
    EXPECT_EQ(p().videoOutputs.size(), 3);
}

// ---- The running order ----------------------------------------------------------------------

TEST_F(TonSeiten, AblaufMenueJeFeldUndNeuesBild) {
    VideoOutput beamer{.device = "Beamer", .surface = "Gaze"};
    p().videoOutputs = {beamer};
    Cue v1{.num = "1", .gewerk = "video", .title = "Sterne"};
    v1.tagValues.insert("vi_geraet", {"Gaze"});
    Cue v2{.num = "2", .gewerk = "video", .title = "Nebel"};
    v2.tagValues.insert("vi_geraet", {"Gaze"});
    p().scenes[0].cues = {v1, v2};
    state->notifyListeners();
    bool zuAusgaben = false;
    auto* ablauf = zeigen(new _VideoAblaufView(*state, [&] { zuAusgaben = true; }, fenster.get()));
    ASSERT_NE(ablauf->tabelle(), nullptr);
    EXPECT_EQ(ablauf->mindestBreite(), 176 + 274);
    EXPECT_NE(finde("ablauf-zeile-" + v1.id), nullptr);

    const auto eintraege = [&](const QString& zeile) {
        QStringList r;
        QMenu* m = ablauf->menueFuer(zeile, beamer.id);
        for (QAction* a : m->actions()) r << a->objectName();
        delete m;
        return r;
    };
    EXPECT_EQ(eintraege(v1.id), (QStringList{"ablauf-neu", "ablauf-schwarz", "ablauf-oeffnen", "ablauf-hand"}));

    // "Neues Bild ab hier" after the first cue: a video cue right behind it.
    QMenu* m = ablauf->menueFuer(v1.id, beamer.id);
    m->findChild<QAction*>("ablauf-neu")->trigger();
    QLineEdit* feld = nullptr;
    ASSERT_TRUE(warteBis([&] { return (feld = finde<QLineEdit>("ablauf-titel")) && feld->isVisible(); }));
    test::tippen(feld, "Mond");
    QTest::keyClick(feld, Qt::Key_Return);
    ASSERT_EQ(p().scenes[0].cues.size(), 3);
    EXPECT_EQ(p().scenes[0].cues[1].title, "Mond");
    EXPECT_EQ(p().scenes[0].cues[1].gewerk, "video");
    EXPECT_EQ(p().scenes[0].cues[1].tagValues.find("vi_geraet")->value(0), "Gaze");
    delete m;

    // By hand for the scene, then back to the cues.
    m = ablauf->menueFuer(v1.id, beamer.id);
    m->findChild<QAction*>("ablauf-hand")->trigger();
    ASSERT_TRUE(warteBis([&] { return (feld = finde<QLineEdit>("ablauf-titel")) && feld->isVisible(); }));
    EXPECT_TRUE(feld->text().isEmpty());
    test::tippen(feld, "Wolken");
    QTest::mouseClick(finde<QPushButton>("ablauf-fertig"), Qt::LeftButton);
    EXPECT_EQ(p().videoOutputs[0].szenen.value(p().scenes[0].id), "Wolken");
    delete m;
    // Where the hand setting begins (a scene row, no cue of the output there), it can
    // be taken back, and its dialog starts with it.
    const QString szene2 = p().scenes[1].id;
    AppStateMediaListOps::videoFlaecheSetzen(*state, beamer.id, szene2, "Regen");
    EXPECT_EQ(eintraege(szene2), (QStringList{"ablauf-oeffnen", "ablauf-hand", "ablauf-hand-weg"}).mid(1));
    m = ablauf->menueFuer(szene2, beamer.id);
    m->findChild<QAction*>("ablauf-hand")->trigger();
    ASSERT_TRUE(warteBis([&] { return (feld = finde<QLineEdit>("ablauf-titel")) && feld->isVisible(); }));
    EXPECT_EQ(feld->text(), "Regen");
    QTest::keyClick(feld, Qt::Key_Escape);
    delete m;
    m = ablauf->menueFuer(szene2, beamer.id);
    m->findChild<QAction*>("ablauf-hand-weg")->trigger();
    EXPECT_FALSE(p().videoOutputs[0].szenen.contains(szene2));
    delete m;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Without outputs, the first step adds one and goes to the outputs.
    p().videoOutputs.clear();
    state->notifyListeners();
    EXPECT_EQ(ablauf->tabelle(), nullptr);
    tippe("video-ausgabe-neu");
    EXPECT_EQ(p().videoOutputs.size(), 1);
    EXPECT_TRUE(zuAusgaben);
}

TEST_F(TonSeiten, TexteAufEnglisch) {
    state->appLocale = "en";
    setzeSprache("en");
    auto* seite = zeigen(new _TonView(*state, nullptr, fenster.get()));
    EXPECT_NE(seite->findChild<QWidget*>("listeMikrofone"), nullptr);
    QStringList texte;
    for (QLabel* l : finde("mikrofone-leer")->findChildren<QLabel*>()) texte << l->text();
    EXPECT_TRUE(texte.contains("No microphones yet")) << texte.join(" | ").toStdString();
    seite->tab().setWert("szenen");
    p().micPlan = {MicChannel{.number = "1"}};
    state->notifyListeners();
    EXPECT_NE(seite->findChild<QWidget*>("mikro-je-cue"), nullptr);
    auto* video = zeigen(new _VideoView(*state, fenster.get()));
    EXPECT_EQ(video->findChild<QLabel*>("ausgaben-leer")->text(), "No outputs yet, add projectors, LED walls, monitors …");
}

// ---- The input list -------------------------------------------------------------------------

TEST_F(TonSeiten, EingaengeZeilenWarnungUndBoxWahl) {
    p().stageboxen = {Stagebox{.name = "SB1"}, Stagebox{.name = "SB3"}};
    p().inputliste = {TonEingang{.id = "a", .kanal = "1", .stagebox = "SB1", .buchse = "1"},
                      TonEingang{.id = "b", .kanal = "1", .stagebox = "SB1", .buchse = "2"},
                      TonEingang{.id = "c", .kanal = "2", .stagebox = "sb1", .buchse = "2"}};
    state->notifyListeners();
    zeigen(new _InputView(*state, fenster.get()));
    auto* a = finde<_EingangZeile>("eingang-a");
    auto* b = finde<_EingangZeile>("eingang-b");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->warnung(), "Diesen Kanal hat noch ein Eingang");
    // Plugged twice wins over the doubled channel.
    EXPECT_EQ(b->warnung(), "Doppelt gesteckt");
    EXPECT_EQ(finde("eingang-doppelt-b")->toolTip(), "Doppelt gesteckt");

    // Every keystroke is stored; the 48 V switch flips.
    test::tippen(finde<_Cell>("eingang-quelle-a")->zeile(), "Kick");
    EXPECT_EQ(p().inputliste[0].quelle, "Kick");
    tippe("eingang-48v-a");
    EXPECT_TRUE(p().inputliste[0].phantom);

    // "Neue Stagebox" between SB1 and SB3 makes SB2 and puts the row on it.
    auto* wahl = finde<_BoxWahl>("eingang-stagebox-a");
    QMenu* m = wahl->menueBauen();
    QStringList namen;
    for (QAction* act : m->actions()) namen << act->objectName();
    EXPECT_EQ(namen, (QStringList{"box-wahl-", "box-wahl-SB1", "box-wahl-SB3", "box-wahl-neu"}));
    EXPECT_TRUE(m->findChild<QAction*>("box-wahl-SB1")->font().bold());
    m->findChild<QAction*>("box-wahl-neu")->trigger();
    EXPECT_EQ(p().stageboxen.size(), 3);
    EXPECT_EQ(p().stageboxen.last().name, "SB2");
    EXPECT_EQ(p().inputliste[0].stagebox, "SB2");
    EXPECT_EQ(p().inputliste[0].buchse, "1");
    delete m;
    m = finde<_BoxWahl>("eingang-stagebox-a")->menueBauen();
    m->findChild<QAction*>("box-wahl-")->trigger();
    EXPECT_EQ(p().inputliste[0].stagebox, "");
    EXPECT_EQ(p().inputliste[0].buchse, "1");
    delete m;
}

TEST_F(TonSeiten, StageboxKartenBuchsenUndAusgaenge) {
    p().stageboxen = {Stagebox{.name = "SB1"}};
    state->notifyListeners();
    zeigen(new _InputView(*state, fenster.get()));
    // A free socket on an empty list adds channel 1 there at once.
    tippe("buchse-sb1-5");
    ASSERT_EQ(p().inputliste.size(), 1);
    EXPECT_EQ(p().inputliste[0].kanal, "1");
    EXPECT_EQ(p().inputliste[0].stagebox, "SB1");
    EXPECT_EQ(p().inputliste[0].buchse, "5");
    EXPECT_TRUE(finde("buchse-sb1-5")->toolTip().startsWith("1"));

    // Another free socket asks; "Hierher umstecken" moves the input.
    const QString id = p().inputliste[0].id;
    tippe("buchse-sb1-7");
    QDialog* d = nullptr;
    ASSERT_TRUE(warteBis([&] { return (d = finde<QDialog>("buchse-dialog")) && d->isVisible(); }));
    EXPECT_NE(d->findChild<QWidget*>("buchse-neuer-eingang"), nullptr);
    QTest::mouseClick(d->findChild<QPushButton*>("buchse-stecken-" + id), Qt::LeftButton);
    ASSERT_EQ(p().inputliste.size(), 1);
    EXPECT_EQ(p().inputliste[0].buchse, "7");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fenster->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenster.get()));

    // A free output 3 adds the next send on "A3".
    p().ausgaenge = {TonAusgang{.weg = "Aux 4"}};
    p().stageboxen[0].ausgaenge = 4;
    state->notifyListeners();
    tippe("box-ausgang-sb1-3");
    ASSERT_EQ(p().ausgaenge.size(), 2);
    EXPECT_EQ(p().ausgaenge[1].weg, "Aux 5");
    EXPECT_EQ(p().ausgaenge[1].stagebox, "SB1");
    EXPECT_EQ(p().ausgaenge[1].buchse, "A3");

    // A count out of range is ignored and, once the cell is left, gives way to the
    // stored count.
    auto* buchsen = finde<_Cell>("stagebox-buchsen-sb1");
    test::tippen(buchsen->zeile(), "200");
    EXPECT_EQ(p().stageboxen[0].buchsen, 20);
    EXPECT_EQ(buchsen->text(), "200");
    finde<_Cell>("stagebox-ausgaenge-sb1")->zeile()->setFocus();
    ASSERT_TRUE(warteBis([&] { return !buchsen->zeile()->hasFocus(); }));
    EXPECT_EQ(buchsen->text(), "20");

    // SB1 renamed to an existing SB2: one card.
    p().stageboxen.append(Stagebox{.name = "SB2", .ort = "links"});
    state->notifyListeners();
    ASSERT_NE(finde("stagebox-sb2"), nullptr);
    auto* name = finde<QWidget>("stagebox-name-sb1")->findChild<QLineEdit*>();
    test::tippen(name, "SB2");
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_EQ(p().stageboxen.size(), 1);
    EXPECT_EQ(p().stageboxen[0].ort, "links");
    EXPECT_EQ(p().inputliste[0].stagebox, "SB2");
    ASSERT_TRUE(warteBis([&] { return finde("stagebox-sb1") == nullptr; }));
}

// A socket number beyond what a box can have makes no cell: socket 99999 and a ten-digit
// number are listed apart, as the PDF of the same data lists them, and the card holds the
// box's sockets only. Typing a socket digit by digit keeps the cells of the card.
TEST_F(TonSeiten, StageboxKarteGrenztBuchsenUndListetDieUebrigen) {
    p().stageboxen = {Stagebox{.name = "SB1", .buchsen = 16}};
    p().inputliste = {TonEingang{.kanal = "1", .quelle = "Snare", .stagebox = "SB1", .buchse = "3"},
                      TonEingang{.kanal = "2", .quelle = "Vertippt", .stagebox = "SB1", .buchse = "99999"},
                      TonEingang{.kanal = "3", .quelle = "Zehn", .stagebox = "SB1", .buchse = "1234567890"}};
    state->notifyListeners();
    zeigen(new _InputView(*state, fenster.get()));
    QWidget* karte = finde("stagebox-sb1");
    ASSERT_NE(karte, nullptr);
    const auto zellen = [&] {
        int n = 0;
        for (const QWidget* w : karte->findChildren<QWidget*>())
            if (w->objectName().startsWith(QStringLiteral("buchse-sb1-"))) ++n;
        return n;
    };
    EXPECT_EQ(zellen(), 16);
    auto* ohne = finde<QLabel>("stagebox-ohne-buchse-sb1");
    ASSERT_NE(ohne, nullptr);
    EXPECT_TRUE(ohne->isVisible());
    EXPECT_EQ(ohne->text(), u"Ohne Buchse: 2 Vertippt, 3 Zehn");
    // The PDF draws the same 16 sockets and lists the same two rows.
    const test::PdfGelesen pdf(inputlistePdfBytes(p()));
    const QString text = pdf.text().simplified();
    EXPECT_TRUE(text.contains(u"Ohne Buchse: Vertippt, Zehn")) << text.toStdString();
    EXPECT_TRUE(text.contains(u"16 Buchsen"));
    EXPECT_TRUE(text.contains(u"15 16") && !text.contains(u"16 17")) << text.toStdString();

    // A row's socket typed key by key: no cell for 200, 2000 or 20000, and the cells
    // of the box stay the same widgets.
    const QString id = p().inputliste[0].id;
    QPointer<QWidget> erste = finde("buchse-sb1-1");
    ASSERT_TRUE(erste);
    auto* buchse = finde<_Cell>("eingang-buchse-" + id);
    ASSERT_NE(buchse, nullptr);
    buchse->zeile()->setFocus();
    buchse->zeile()->selectAll();
    QTest::keyClick(buchse->zeile(), Qt::Key_Backspace);
    struct Schritt {
        char taste;
        int zellen;
        bool daneben;
    };
    for (const Schritt& sch : {Schritt{'2', 16, false}, Schritt{'0', 20, false}, Schritt{'0', 16, true},
                               Schritt{'0', 16, true}, Schritt{'0', 16, true}}) {
        QTest::keyClick(buchse->zeile(), sch.taste);
        QCoreApplication::processEvents();
        SCOPED_TRACE(p().inputliste[0].buchse.toStdString());
        EXPECT_EQ(zellen(), sch.zellen);
        EXPECT_EQ(ohne->text().contains(u"1 Snare"), sch.daneben);
        EXPECT_TRUE(erste);
    }
    EXPECT_EQ(p().inputliste[0].buchse, u"20000");
}

TEST_F(TonSeiten, InputlisteLadenAusDateien) {
    // Tables written by python's csv module: semicolon with byte-order mark and CRLF,
    // tab-separated, and one in Latin-1.
    const QString skript = QStringLiteral(R"(
import csv, sys
d = sys.argv[1]
with open(d + '/liste.csv', 'w', newline='', encoding='utf-8-sig') as f:
    w = csv.writer(f, delimiter=';', lineterminator='\r\n')
    w.writerows([['Kanal', 'Quelle', 'Stagebox'], ['1', 'Kick', 'SB1-1'], ['2', 'Snare "Top"', 'SB1-2']])
with open(d + '/kopf.tsv', 'w', newline='', encoding='utf-8') as f:
    csv.writer(f, delimiter='\t').writerows([['Kanal', 'Quelle']])
with open(d + '/latin.csv', 'w', newline='', encoding='latin-1') as f:
    csv.writer(f).writerows([['Kanal', 'Quelle'], ['9', 'Flügel']])
)");
    ASSERT_EQ(QProcess::execute("python3", {"-c", skript, dir.path()}), 0);
    auto* liste = zeigen(new _InputView(*state, fenster.get()));

    dateiDialogBeantworten(dir.filePath("liste.csv"));
    _inputlisteLaden(liste, *state);
    ASSERT_TRUE(warteBis([&] { return hinweis() == "2 Eingänge geladen"; }));
    ASSERT_EQ(p().inputliste.size(), 2);
    EXPECT_EQ(p().inputliste[1].quelle, "Snare \"Top\"");
    EXPECT_EQ(p().inputliste[1].stagebox, "SB1");
    EXPECT_EQ(p().inputliste[1].buchse, "2");

    // "Ersetzen" with a file that holds only its header keeps the list.
    dateiDialogBeantworten(dir.filePath("kopf.tsv"));
    _inputlisteLaden(liste, *state);
    QDialog* frage = nullptr;
    ASSERT_TRUE(warteBis([&] { return (frage = finde<QDialog>("csv-frage")) && frage->isVisible(); }));
    // The loader's own title and question, asked once.
    EXPECT_EQ(frage->findChild<QLabel*>("csv-titel")->text(), "Inputliste laden (Excel oder CSV)");
    EXPECT_EQ(frage->findChild<QLabel*>("csv-text")->text(),
              "In der Inputliste stehen schon Eingänge. Die geladenen anhängen oder die Liste ersetzen?");
    QTest::mouseClick(frage->findChild<QPushButton*>("csv-ersetzen"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return hinweis().startsWith("Keine Spalten erkannt."); }));
    EXPECT_EQ(p().inputliste.size(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Latin-1 is read as Latin-1 here.
    dateiDialogBeantworten(dir.filePath("latin.csv"));
    _inputlisteLaden(liste, *state);
    ASSERT_TRUE(warteBis([&] { return (frage = finde<QDialog>("csv-frage")) && frage->isVisible(); }));
    QTest::mouseClick(frage->findChild<QPushButton*>("csv-anhaengen"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return p().inputliste.size() == 3; }));
    EXPECT_EQ(p().inputliste[2].quelle, "Flügel");

    // Another spreadsheet format is named, not read.
    dateiDialogBeantworten(schreibe("tabelle.ods", "PK"));
    _inputlisteLaden(liste, *state);
    ASSERT_TRUE(warteBis([&] { return hinweis().startsWith("Dieses Format kann Kulisso nicht lesen."); }));
    EXPECT_EQ(p().inputliste.size(), 3);

    // A workbook past the size bound is refused before it is read (a sparse file), named.
    const QString gross = schreibe("gross.xlsx", "PK");
    ASSERT_TRUE(QFile::resize(gross, kMaxTabelleBytes + 1));
    dateiDialogBeantworten(gross);
    _inputlisteLaden(liste, *state);
    EXPECT_EQ(hinweis(), "„gross.xlsx“ wird gelesen …");
    ASSERT_TRUE(warteBis([&] {
        return hinweis() == "Datei konnte nicht gelesen werden: „gross.xlsx“: Die Datei ist größer als 64 MB und wird nicht gelesen.";
    })) << hinweis().toStdString();
    EXPECT_EQ(p().inputliste.size(), 3);
}

// A workbook written by a real spreadsheet library (openpyxl, Debian's python3): numbers
// as numbers, texts as shared strings, a second sheet that is not read.
TEST_F(TonSeiten, InputlisteLadenAusXlsx) {
    const QString skript = QStringLiteral(R"(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = 'Inputliste'
ws.append(['Kanal', 'Quelle', 'Mikrofon', 'Stagebox'])
ws.append([1, 'Kick', 'Beta 91', 'SB1-1'])
ws.append([2, 'Flügel links', 'KM 184', 'SB2-3'])
wb.create_sheet('Notizen').append(['nicht', 'lesen'])
wb.save(sys.argv[1] + '/liste.xlsx')
)");
    ASSERT_EQ(QProcess::execute("/usr/bin/python3", {"-c", skript, dir.path()}), 0)
        << "python3-openpyxl is missing (scripts/deps --test)";
    auto* liste = zeigen(new _InputView(*state, fenster.get()));
    p().inputliste.clear();
    state->notifyListeners();
    dateiDialogBeantworten(dir.filePath("liste.xlsx"));
    _inputlisteLaden(liste, *state);
    ASSERT_TRUE(warteBis([&] { return hinweis() == "2 Eingänge geladen"; })) << hinweis().toStdString();
    ASSERT_EQ(p().inputliste.size(), 2);
    EXPECT_EQ(p().inputliste[0].kanal, "1");
    EXPECT_EQ(p().inputliste[0].quelle, "Kick");
    EXPECT_EQ(p().inputliste[1].quelle, "Flügel links");
    EXPECT_EQ(p().inputliste[1].stagebox, "SB2");
    EXPECT_EQ(p().inputliste[1].buchse, "3");
}

// ---- The stage plot ---------------------------------------------------------------------------

TEST_F(TonSeiten, StageplotKaestenZiehenUndEingaengeAblegen) {
    auto* seite = zeigen(new _TonView(*state, nullptr, fenster.get()));
    seite->tab().setWert("stageplot");
    // Without inputs: the way to the input list.
    ASSERT_NE(finde("plot-keine-eingaenge"), nullptr);
    tippe("plot-zur-inputliste");
    EXPECT_EQ(seite->tab().wert(), "inputliste");
    seite->tab().setWert("stageplot");

    p().inputliste = {TonEingang{.id = "a", .kanal = "1", .quelle = "Kick"}, TonEingang{.id = "b", .kanal = "2", .quelle = "Bass"}};
    p().stageplot = {StageplotPlatz{.name = "Drums", .x = 0.5, .y = 0.5}};
    state->notifyListeners();
    auto* plot = seite->findChild<_StageplotView*>();
    ASSERT_NE(plot, nullptr);
    EXPECT_NE(finde("ablage-a"), nullptr);

    // An input dropped on a place joins it; the drop point is the box's own.
    QWidget* drums = plot->buehne()->kasten("platz", "Drums");
    ASSERT_NE(drums, nullptr);
    QMimeData daten;
    daten.setData(kEingangMime, "a");
    const QPointF mitte(drums->width() / 2.0, drums->height() / 2.0);
    QDragEnterEvent rein(mitte.toPoint(), Qt::MoveAction, &daten, Qt::LeftButton, {});
    QApplication::sendEvent(drums, &rein);
    EXPECT_TRUE(rein.isAccepted());
    QDropEvent fallen(mitte, Qt::MoveAction, &daten, Qt::LeftButton, {});
    QApplication::sendEvent(drums, &fallen);
    EXPECT_EQ(p().inputliste[0].platz, "Drums");

    // On the free stage: the name dialog, then a new place at the drop point.
    _PlotBuehne* buehne = plot->buehne();
    QMimeData bass;
    bass.setData(kEingangMime, "b");
    const QPointF punkt(buehne->mass().breite * 0.25, buehne->mass().hoehe * 0.75);
    QDropEvent frei(punkt, Qt::MoveAction, &bass, Qt::LeftButton, {});
    QDragEnterEvent ueber(punkt.toPoint(), Qt::MoveAction, &bass, Qt::LeftButton, {});
    QApplication::sendEvent(buehne, &ueber);
    EXPECT_TRUE(ueber.isAccepted());
    QApplication::sendEvent(buehne, &frei);
    QLineEdit* name = nullptr;
    ASSERT_TRUE(warteBis([&] { return (name = finde<QLineEdit>("platz-name")) && name->isVisible(); }));
    test::tippen(name, "Bass");
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(warteBis([&] { return p().inputliste[1].platz == "Bass"; }));
    ASSERT_EQ(p().stageplot.size(), 2);
    EXPECT_DOUBLE_EQ(p().stageplot[1].x, 0.25);
    EXPECT_DOUBLE_EQ(p().stageplot[1].y, 0.75);
    EXPECT_EQ(plot->auswahl()->second, "Bass");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fenster->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenster.get()));

    // A box dragged past the right edge is saved at x 1 and drawn 4 inside.
    drums = plot->buehne()->kasten("platz", "Drums");
    ASSERT_NE(drums, nullptr);
    const QPoint start = drums->rect().center();
    // Only a selected box or one being dragged has a shadow.
    const auto schatten = [](QWidget* k) { return qobject_cast<QGraphicsDropShadowEffect*>(k->graphicsEffect()) != nullptr; };
    EXPECT_FALSE(schatten(drums));
    QTest::mousePress(drums, Qt::LeftButton, {}, start);
    QMouseEvent zug(QEvent::MouseMove, QPointF(start + QPoint(2000, 0)), drums->mapToGlobal(QPointF(start + QPoint(2000, 0))),
                    Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(drums, &zug);
    EXPECT_EQ(drums->geometry().right() + 1, plot->buehne()->width() - 4);
    EXPECT_TRUE(schatten(drums));
    QMouseEvent los(QEvent::MouseButtonRelease, QPointF(start + QPoint(2000, 0)),
                    drums->mapToGlobal(QPointF(start + QPoint(2000, 0))), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(drums, &los);
    EXPECT_DOUBLE_EQ(p().stageplot[0].x, 1.0);
    drums = plot->buehne()->kasten("platz", "Drums");
    EXPECT_EQ(drums->geometry().right() + 1, plot->buehne()->width() - 4);
    // A press and release without movement selects and saves nothing.
    const int schreiben = int(p().stageplot.size());
    QTest::mouseClick(drums, Qt::LeftButton, {}, drums->rect().center());
    EXPECT_EQ(plot->auswahl()->second, "Drums");
    EXPECT_EQ(p().stageplot.size(), schreiben);
    EXPECT_TRUE(warteBis([&] {
        QWidget* k = plot->buehne()->kasten("platz", "Drums");
        return k && schatten(k);
    }));
    EXPECT_FALSE(schatten(plot->buehne()->kasten("platz", "Bass")));

    // A drag cancelled by the window losing the pointer puts Bass back and saves nothing.
    QWidget* bassKasten = plot->buehne()->kasten("platz", "Bass");
    const QRect vorher = bassKasten->geometry();
    const double bassY = p().stageplot[1].y;
    QTest::mousePress(bassKasten, Qt::LeftButton, {}, QPoint(75, 12));
    QMouseEvent weg(QEvent::MouseMove, QPointF(75, 112), bassKasten->mapToGlobal(QPointF(75, 112)), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(bassKasten, &weg);
    EXPECT_NE(bassKasten->geometry(), vorher);
    QEvent abgemeldet(QEvent::WindowDeactivate);
    QApplication::sendEvent(bassKasten, &abgemeldet);
    EXPECT_EQ(bassKasten->geometry(), vorher);
    QMouseEvent spaet(QEvent::MouseButtonRelease, QPointF(75, 112), bassKasten->mapToGlobal(QPointF(75, 112)), Qt::LeftButton,
                      Qt::NoButton, {});
    QApplication::sendEvent(bassKasten, &spaet);
    EXPECT_DOUBLE_EQ(p().stageplot[1].y, bassY);
    EXPECT_EQ(plot->auswahl()->second, "Drums");
}

// ---- Input list: rows in view, sideways tables, wrapping cards ------------------------------

TEST_F(TonSeiten, InputlisteBautNurSichtbareZeilenUndScrolltTabellenSeitwaerts) {
    for (int b = 0; b < 3; ++b) p().stageboxen.append(Stagebox{.name = QString("SB%1").arg(b + 1), .buchsen = 8});
    for (int i = 0; i < 400; ++i)
        p().inputliste.append(TonEingang{.kanal = QString::number(i + 1), .quelle = QString("Quelle %1").arg(i + 1)});
    state->notifyListeners();
    auto* seite = zeigen(new _InputView(*state, fenster.get()));
    // Only the rows in view (and a few around them) exist.
    const int gebaut = int(seite->findChildren<_EingangZeile*>().size());
    EXPECT_GT(gebaut, 5);
    EXPECT_LT(gebaut, 60);
    EXPECT_EQ(finde("eingang-" + p().inputliste[399].id), nullptr);
    ASSERT_TRUE(seite->liste()->inSichtBringen(2, p().inputliste[399].id));
    QCoreApplication::processEvents();
    EXPECT_NE(finde("eingang-" + p().inputliste[399].id), nullptr);
    EXPECT_LT(int(seite->findChildren<_EingangZeile*>().size()), 60);
    // A keystroke in a row far down is stored and the row stays.
    test::tippen(finde<_Cell>("eingang-quelle-" + p().inputliste[399].id)->zeile(), "x");
    EXPECT_EQ(p().inputliste[399].quelle, "x");

    // Wide page (W = 1244): no sideways bar, cards 560 wide, two to a row.
    EXPECT_FALSE(seite->querLeiste(true)->isVisible());
    ASSERT_TRUE(seite->liste()->inSichtBringen(5, "sb1|sb2"));
    QCoreApplication::processEvents();
    QWidget* sb1 = finde("stagebox-sb1");
    QWidget* sb2 = finde("stagebox-sb2");
    ASSERT_NE(sb1, nullptr);
    ASSERT_NE(sb2, nullptr);
    EXPECT_EQ(sb1->width(), 560);
    EXPECT_EQ(sb1->mapTo(seite, QPoint()).y(), sb2->mapTo(seite, QPoint()).y());
    EXPECT_EQ(sb2->mapTo(seite, QPoint()).x() - sb1->mapTo(seite, QPoint()).x(), 560 + 14);

    // 900 points (W = 864 less the scroll bar): the tables stay 1000 wide in strips
    // that scroll sideways; cards are 560. 500 points: cards as wide as W.
    fenster->resize(900, 800);
    QCoreApplication::processEvents();
    ASSERT_TRUE(seite->liste()->inSichtBringen(2, p().inputliste[0].id));
    QCoreApplication::processEvents();
    auto* zeile = finde<_EingangZeile>("eingang-" + p().inputliste[0].id);
    ASSERT_NE(zeile, nullptr);
    EXPECT_EQ(zeile->width(), 1000);
    EXPECT_TRUE(seite->querLeiste(true)->isVisible() || seite->liste()->indexVon(0, "eingaenge-quer") >= 0);
    const int w = seite->liste()->viewport()->width() - 36;
    EXPECT_LE(w, 864);
    EXPECT_EQ(seite->querLeiste(true)->maximum(), 1000 - w);
    seite->querLeiste(true)->setValue(100);
    EXPECT_EQ(zeile->x(), -100);
    EXPECT_EQ(seite->width(), 900);
    ASSERT_TRUE(seite->liste()->inSichtBringen(5, "sb1"));
    QCoreApplication::processEvents();
    EXPECT_EQ(finde("stagebox-sb1")->width(), 560);
    fenster->resize(500, 800);
    QCoreApplication::processEvents();
    ASSERT_TRUE(seite->liste()->inSichtBringen(5, "sb1"));
    QCoreApplication::processEvents();
    EXPECT_EQ(finde("stagebox-sb1")->width(), seite->liste()->viewport()->width() - 36);
    EXPECT_LE(finde("stagebox-sb1")->width(), 464);
}

// ---- Stage plot side panels -------------------------------------------------------------------

TEST(TonStageplotTexte, EingangUndAusgangBeschriftungen) {
    const TonEingang e{.kanal = "3", .quelle = "Snare", .mikrofon = "SM57", .stagebox = "SB1", .buchse = "3"};
    EXPECT_EQ(_eingangLang(e), "3 Snare · SM57 · SB1-3");
    EXPECT_EQ(_eingangNebenbei(e, false), "SM57 · SB1-3");
    EXPECT_EQ(_eingangNebenbei(e, true), "SM57 · SB1-3");
    const TonEingang ohneBuchse{.kanal = " ", .mikrofon = "", .stagebox = "SB2"};
    EXPECT_EQ(_eingangNebenbei(ohneBuchse, false), "SB2");
    EXPECT_EQ(_eingangNebenbei(ohneBuchse, true), "");
    EXPECT_EQ(_eingangLang(ohneBuchse), "SB2");

    struct Fall {
        TonAusgang a;
        QString text, zeichen;
    };
    for (const Fall& f : {Fall{{.weg = "Mon 12", .art = "In-Ear"}, "12", "kopfhoerer"},
                          Fall{{.weg = " Links ", .art = "Sidefill"}, "Links", "lautsprecher"},
                          Fall{{.weg = "Aux 3", .art = "Wedge"}, "3", "keil"},
                          Fall{{.weg = "A", .art = "Kopfhörer"}, "A", "kopfhoerer"},
                          Fall{{.weg = "7", .art = ""}, "7", "wellen"}}) {
        EXPECT_EQ(_AusgangMarke::text(f.a), f.text) << f.a.weg.toStdString();
        EXPECT_EQ(_AusgangMarke::zeichen(f.a), f.zeichen) << f.a.art.toStdString();
    }
    EXPECT_EQ(_AusgangMarke::tipp(TonAusgang{.weg = "Aux 1", .art = "Wedge", .fuer = " Anna ", .geraet = ""}),
              "Aux 1 Wedge · Anna");
    EXPECT_EQ(_AusgangMarke::tipp(TonAusgang{}), "");
}

TEST_F(TonSeiten, StageplotUebersichtAblageAngabenUndGrundbuehne) {
    p().inputliste = {TonEingang{.id = "a", .kanal = "1", .quelle = "Kick", .platz = "Drums"},
                      TonEingang{.id = "b", .kanal = "2", .quelle = "Snare", .platz = "Drums"},
                      TonEingang{.id = "c", .kanal = "", .quelle = "Bass", .platz = "Bass"},
                      TonEingang{.id = "d", .kanal = "4", .quelle = "Keys", .stagebox = "SB1", .buchse = "1"},
                      TonEingang{.id = "e", .kanal = "5", .quelle = "Voc", .stagebox = "SB1", .buchse = "2"}};
    p().ausgaenge = {TonAusgang{.id = "m", .weg = "Mon 2", .art = "Wedge", .platz = "Drums"}};
    state->notifyListeners();
    auto* seite = zeigen(new _TonView(*state, nullptr, fenster.get()));
    seite->tab().setWert("stageplot");
    auto* plot = seite->findChild<_StageplotView*>();
    ASSERT_NE(plot, nullptr);
    ASSERT_NE(plot->rahmen(), nullptr);
    // The frame lets replaced side views go with deleteLater.
    const auto frisch = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
    // Two places with three inputs; the stage box's two are not counted.
    ASSERT_NE(finde<QLabel>("plot-uebersicht-zahlen"), nullptr);
    EXPECT_EQ(finde<QLabel>("plot-uebersicht-zahlen")->text(), "2 Plätze · 3 Eingänge");
    EXPECT_EQ(finde<QLabel>("plot-uebersicht-ohne-platz")->text(), "2 Eingänge ohne Platz");

    // Without a selected place a tap on a chip does nothing.
    EXPECT_TRUE(finde<QLabel>("plot-ablage-hinweis")->text().startsWith("Zieh einen"));
    tippe("ablage-d");
    EXPECT_EQ(p().inputliste[3].platz, "");
    frisch();

    // Selecting the place: its card; a tap on a chip puts the input there.
    QTest::mouseClick(plot->buehne()->kasten("platz", "Drums"), Qt::LeftButton);
    frisch();
    ASSERT_NE(finde("plot-angaben"), nullptr);
    EXPECT_EQ(finde<QLabel>("plot-ablage-hinweis")->text(), "Ein Tipp legt ihn auf Drums.");
    tippe("ablage-d");
    EXPECT_EQ(p().inputliste[3].platz, "Drums");
    frisch();
    ASSERT_TRUE(warteBis([&] { return finde("plot-angaben-eingang-d") != nullptr; }));
    EXPECT_NE(finde("plot-angaben-ausgang-m"), nullptr);
    // "Vom Platz nehmen" sends it back to the tray.
    tippe("plot-angaben-abnehmen-d");
    EXPECT_EQ(p().inputliste[3].platz, "");
    frisch();
    ASSERT_TRUE(warteBis([&] { return finde("ablage-d") != nullptr; }));

    // Removing the place: its inputs go to the tray, the output keeps a box there.
    QCoreApplication::processEvents();  // the new card laid out
    tippe("plot-platz-entfernen");
    EXPECT_EQ(p().inputliste[0].platz, "");
    EXPECT_EQ(p().inputliste[1].platz, "");
    EXPECT_FALSE(plot->auswahl().has_value());
    ASSERT_TRUE(warteBis([&] { return finde("plot-uebersicht") != nullptr; }));
    EXPECT_NE(plot->buehne()->kasten("platz", "Drums"), nullptr);

    // A stage box's card: its inputs with box and socket, no rename, no removal.
    QTest::mouseClick(plot->buehne()->kasten("stagebox", "SB1"), Qt::LeftButton);
    frisch();
    ASSERT_NE(finde("plot-angaben"), nullptr);
    EXPECT_EQ(finde("plot-angaben-name"), nullptr);
    EXPECT_EQ(finde("plot-platz-entfernen"), nullptr);

    // The ground-plan picker: without plans only "none" and the disabled hint.
    auto* wahl = finde<_PlotGbWahl>("plot-gb-wahl");
    ASSERT_NE(wahl, nullptr);
    EXPECT_EQ(wahl->text(), "Grundbühne darunterlegen");
    QMenu* m = wahl->menueBauen();
    ASSERT_EQ(m->actions().size(), 2);
    EXPECT_EQ(m->actions()[0]->text(), "Keine Grundbühne");
    EXPECT_FALSE(m->actions()[1]->isEnabled());
    delete m;
    p().grundbuehnen = {Grundbuehne{.name = "Haus"}};
    state->notifyListeners();
    frisch();
    wahl = finde<_PlotGbWahl>("plot-gb-wahl");
    m = wahl->menueBauen();
    m->findChild<QAction*>("plot-gb-" + p().grundbuehnen[0].id)->trigger();
    EXPECT_EQ(p().stageplotGb, p().grundbuehnen[0].id);
    ASSERT_TRUE(warteBis([&] { return finde<_PlotGbWahl>("plot-gb-wahl") && finde<_PlotGbWahl>("plot-gb-wahl")->text() == "Haus"; }));
    finde<_PlotGbWahl>("plot-gb-wahl")->menueBauen()->findChild<QAction*>("plot-gb-keine")->trigger();
    EXPECT_EQ(p().stageplotGb, "");
}

TEST_F(TonSeiten, StageplotPlatzUmbenennenUndKreisAufAnderenPlatz) {
    p().inputliste = {TonEingang{.id = "a", .kanal = "", .quelle = "Kick", .platz = "Drums"}};
    p().stageplot = {StageplotPlatz{.name = "Drums", .x = 0.3, .y = 0.5}, StageplotPlatz{.name = "Bass", .x = 0.7, .y = 0.5}};
    state->notifyListeners();
    auto* seite = zeigen(new _TonView(*state, nullptr, fenster.get()));
    seite->tab().setWert("stageplot");
    auto* plot = seite->findChild<_StageplotView*>();
    // An input circle dragged out of Drums onto Bass joins Bass.
    QWidget* bass = plot->buehne()->kasten("platz", "Bass");
    QMimeData daten;
    daten.setData(kEingangMime, "a");
    QDropEvent fallen(QPointF(20, 20), Qt::MoveAction, &daten, Qt::LeftButton, {});
    QDragEnterEvent rein(QPoint(20, 20), Qt::MoveAction, &daten, Qt::LeftButton, {});
    QApplication::sendEvent(bass, &rein);
    ASSERT_TRUE(rein.isAccepted());
    QApplication::sendEvent(bass, &fallen);
    EXPECT_EQ(p().inputliste[0].platz, "Bass");

    // The details card renames the place and keeps it selected under its new name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::mouseClick(plot->buehne()->kasten("platz", "Bass"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* name = finde<QWidget>("plot-angaben-name")->findChild<QLineEdit*>();
    ASSERT_NE(name, nullptr);
    name->selectAll();
    test::tippen(name, "Bass links");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(p().inputliste[0].platz, "Bass links");
    ASSERT_TRUE(plot->auswahl().has_value());
    EXPECT_EQ(plot->auswahl()->second, "Bass links");
}

// Input circles and output marks on the stage tell what they are after 300 ms, the tray's
// chips after 400, each by a timer of its own: the toolkit's own tooltip event shows
// nothing, and a real hover shows the tip of the spot under the pointer, not at once.
TEST_F(TonSeiten, StageplotTippsNachEigenerRast) {
    p().inputliste = {TonEingang{.id = "a", .kanal = "1", .quelle = "Kick", .mikrofon = "Beta 91", .platz = "Drums"},
                      TonEingang{.id = "b", .kanal = "2", .quelle = "Snare", .platz = "Drums"},
                      TonEingang{.id = "d", .kanal = "4", .quelle = "Keys", .stagebox = "SB1", .buchse = "1"},
                      TonEingang{.id = "f", .kanal = "6", .quelle = "Gitarre"}};
    p().ausgaenge = {TonAusgang{.id = "m", .weg = "Mon 2", .art = "Wedge", .fuer = "Drums", .platz = "Drums"}};
    state->notifyListeners();
    auto* seite = zeigen(new _TonView(*state, nullptr, fenster.get()));
    seite->tab().setWert("stageplot");
    auto* plot = seite->findChild<_StageplotView*>();
    ASSERT_NE(plot, nullptr);
    fenster->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenster.get()));
    // The stage is built again and moves as the frame settles: its boxes are looked up
    // each time, once they stand still.
    const auto ziel = [&](const QString& name) -> QWidget* {
        QWidget* w = nullptr;
        QPoint ort(-1, -1);
        warteBis([&] {
            const QStringList teile = name.split('/');
            w = name.startsWith("ablage-") ? finde(name) : plot->buehne()->kasten(teile[0], teile[1]);
            if (!w) return false;
            return std::exchange(ort, w->mapToGlobal(QPoint(0, 0))) == w->mapToGlobal(QPoint(0, 0));
        });
        return w;
    };
    // Circles from (8, 30), 26 apart, five to a row; the output marks in the row below.
    const struct {
        QString ziel;
        QPoint punkt;
        int ms;
        QString tipp;
    } faelle[] = {
        {"platz/Drums", QPoint(8 + 11, 30 + 11), 300, "1 Kick · Beta 91"},
        {"platz/Drums", QPoint(8 + 26 + 11, 30 + 11), 300, "2 Snare"},
        {"platz/Drums", QPoint(8 + 16, 30 + 26 + 11), 300, "Mon 2 Wedge · Drums"},
        {"stagebox/SB1", QPoint(8 + 11, 30 + 11), 300, "4 Keys · SB1-1"},
        {"ablage-f", QPoint(12, 12), 400, "6 Gitarre"},
    };
    // The pointer starts in the window, so that the first move enters the box.
    QTest::mouseMove(fenster.get(), QPoint(2, 2));
    for (const auto& f : faelle) {
        QPointer<QWidget> w = ziel(f.ziel);
        ASSERT_NE(w, nullptr) << f.ziel.toStdString();
        auto* uhr = w->findChild<TippUhr*>("tipp-uhr", Qt::FindDirectChildrenOnly);
        ASSERT_NE(uhr, nullptr) << f.tipp.toStdString();
        EXPECT_EQ(uhr->verzoegerung(), f.ms) << f.tipp.toStdString();
        // The last tip goes (the toolkit lets it fade for a moment).
        QToolTip::hideText();
        ASSERT_TRUE(warteBis([] { return !QToolTip::isVisible(); }));
        QHelpEvent eigenerTipp(QEvent::ToolTip, f.punkt, w->mapToGlobal(f.punkt));
        QApplication::sendEvent(w, &eigenerTipp);
        EXPECT_FALSE(QToolTip::isVisible()) << f.tipp.toStdString();
        QTest::mouseMove(w, f.punkt);
        EXPECT_FALSE(QToolTip::isVisible() && QToolTip::text() == f.tipp) << f.tipp.toStdString();
        EXPECT_TRUE(warteBis([&] { return QToolTip::isVisible() && QToolTip::text() == f.tipp; }))
            << f.tipp.toStdString() << " / " << QToolTip::text().toStdString();
        ASSERT_TRUE(w) << "the stage was built again meanwhile";
        QTest::mouseMove(fenster.get(), QPoint(2, 2));
    }
    QToolTip::hideText();
    // The output's mark in the details card waits as long as the one on the stage.
    QTest::mouseClick(ziel("platz/Drums"), Qt::LeftButton, {}, QPoint(100, 12));
    QWidget* marke = nullptr;
    ASSERT_TRUE(warteBis([&] { return (marke = finde("ausgang-marke-m")) != nullptr; }));
    ASSERT_NE(marke->findChild<TippUhr*>("tipp-uhr", Qt::FindDirectChildrenOnly), nullptr);
    EXPECT_EQ(marke->findChild<TippUhr*>("tipp-uhr", Qt::FindDirectChildrenOnly)->verzoegerung(), 300);
}

// ---- Small items: role dots, the mic import's question, a language switch -------------------

TEST_F(TonSeiten, RollenpunkteImportfrageUndSprachwechsel) {
    p().roles = {Role{.name = "Ophelia", .color = 0xFFAA0000}};
    p().micPlan = {MicChannel{.number = "1"}};
    state->notifyListeners();
    auto* liste = zeigen(new _MikrofonView(*state, fenster.get()));
    QMenu* m = liste->zeile(p().micPlan[0].id)->rolle()->menueBauen();
    ASSERT_EQ(m->actions().size(), 2);
    EXPECT_TRUE(m->actions()[0]->icon().isNull());
    ASSERT_FALSE(m->actions()[1]->icon().isNull());
    const QImage punkt = m->actions()[1]->icon().pixmap(16, 16).toImage();
    EXPECT_EQ(punkt.pixelColor(punkt.width() / 2, punkt.height() / 2).rgb(), QColor(0xAA, 0, 0).rgb());
    delete m;

    dateiDialogBeantworten(schreibe("zwei.csv", "Kanal;Person\n2;Ben\n"));
    _importMicCsv(liste, *state);
    QDialog* frage = nullptr;
    ASSERT_TRUE(warteBis([&] { return (frage = finde<QDialog>("csv-frage")) && frage->isVisible(); }));
    EXPECT_EQ(frage->findChild<QLabel*>("csv-text")->text(),
              "Es sind bereits Kanäle vorhanden. Sollen die importierten Zeilen angehängt oder der Plan ersetzt werden?");
    QTest::mouseClick(frage->findChild<QPushButton*>("csv-abbrechen"), Qt::LeftButton);
    EXPECT_EQ(p().micPlan.size(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete liste;

    // A language switch builds the page's buttons and its view again in English.
    p().micPlan.clear();
    state->notifyListeners();
    auto* seite = zeigen(new _TonView(*state, nullptr, fenster.get()));
    seite->tab().setWert("inputliste");
    EXPECT_NE(finde("eingang-erster"), nullptr);
    setzeAnsichtsSprache(fenster.get(), "en");
    QEvent wechsel(QEvent::LanguageChange);
    QCoreApplication::sendEvent(fenster.get(), &wechsel);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList texte;
    for (QLabel* l : seite->findChildren<QLabel*>()) texte << l->text();
    EXPECT_TRUE(texte.contains("OUTPUTS")) << texte.join(" | ").toStdString();
    EXPECT_FALSE(texte.contains("AUSGÄNGE"));
    EXPECT_EQ(seite->tab().wert(), "inputliste");
}

// ---- Mic plans keep their fields and rows across a change ------------------------------------

TEST_F(TonSeiten, MikroPlaeneGleichenZeilenUndFelderNachIdAb) {
    Role hamlet{.name = "Hamlet"};
    Role ophelia{.name = "Ophelia"};
    p().roles = {hamlet, ophelia};
    p().micPlan = {MicChannel{.number = "1", .roleId = hamlet.id}, MicChannel{.number = "2", .roleId = ophelia.id}};
    state->notifyListeners();
    auto* plan = zeigen(new _MikroPlanView(*state, fenster.get()));
    plan->waehlen("szene");
    auto* raster = plan->findChild<_MikroSzenenView*>();
    ASSERT_NE(raster, nullptr);
    const QString kanal = p().micPlan[0].id, szene = p().scenes[1].id;
    _MikroZelle* feld = raster->zelle(kanal, szene);
    ASSERT_NE(feld, nullptr);
    // A toggle updates the same field in place, and its scene's count.
    tippe(feld->objectName());
    EXPECT_EQ(raster->zelle(kanal, szene), feld);
    EXPECT_EQ(feld->text(), "an");
    EXPECT_EQ(finde<QLabel>("mikro-offen-" + szene)->text(), "1");

    // The cue table: a change to one cue builds that row only.
    mikroCue(0, hamlet.id);
    mikroCue(1, ophelia.id);
    plan->waehlen("cue");
    auto* cues = plan->findChild<_MikroCueView*>();
    ASSERT_NE(cues, nullptr);
    const QString c0 = p().scenes[0].cues[0].id, c1 = p().scenes[1].cues[0].id;
    QWidget* zeile0 = finde("mikro-cue-zeile-" + c0);
    QWidget* zeile1 = finde("mikro-cue-zeile-" + c1);
    ASSERT_NE(zeile0, nullptr);
    ASSERT_NE(zeile1, nullptr);
    p().scenes[1].cues[0].title = "Ophelia leise";
    state->notifyListeners();
    EXPECT_EQ(finde("mikro-cue-zeile-" + c0), zeile0);
    QWidget* neu1 = finde("mikro-cue-zeile-" + c1);
    ASSERT_NE(neu1, nullptr);
    EXPECT_NE(neu1, zeile1);
    EXPECT_EQ(cues->feldText(c1, p().micPlan[1].id), "auf");
    // A cue removed takes its row along; a new channel builds the table again.
    p().scenes[1].cues.clear();
    state->notifyListeners();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(finde("mikro-cue-zeile-" + c1), nullptr);
    EXPECT_EQ(finde("mikro-cue-zeile-" + c0), zeile0);
}
