// Start-up, saving and restarting of the application state.

#include "hilfen.h"
#include "models/json_liste.h"
#include "utils/dateien/show_paket.h"
#include "gemeinsam/warten.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>

namespace kulisso::test {
namespace {

using Lebenslauf = StateTest;

Scene szeneMitCues(const QString& titel, int cues) {
    Scene s;
    s.title = titel;
    for (int i = 0; i < cues; ++i) s.cues.append(Cue{.num = QString::number(i + 1)});
    return s;
}

TEST_F(Lebenslauf, FrischerOrdnerStartetMitEinerProduktionUndSchreibtErstNachDemSpeichern) {
    auto s = starte();
    ASSERT_EQ(s->productions.size(), 1);
    EXPECT_EQ(s->currentProd, s->productions[0].id);
    EXPECT_EQ(s->box()->get("schemaVersion").toInt(), 4);
    EXPECT_FALSE(s->box()->containsKey("productions"));
    // The production has the built-in sections of the language in use.
    EXPECT_EQ(s->productions[0].sections.size(), defaultSections(s->tr()).size());

    s->productions[0].name = QStringLiteral("Faust");
    s->_save();
    EXPECT_FALSE(s->box()->containsKey("productions"));
    ASSERT_TRUE(warteBis([&] { return s->box()->containsKey("productions"); }));
}

TEST_F(Lebenslauf, NeustartBehaeltProduktionenEinstellungenUndAuswahl) {
    QString zweite;
    QString letzterCue;
    {
        auto s = starte();
        s->productions[0].name = QStringLiteral("Faust");
        s->newProduction(QStringLiteral("Woyzeck"));
        zweite = s->currentProd;
        Production* p = s->currentProduction();
        p->scenes.append(szeneMitCues(QStringLiteral("Eins"), 3));
        p->scenes.append(szeneMitCues(QStringLiteral("Zwei"), 1));
        letzterCue = p->scenes[0].cues.last().id;
        s->persistAndNotify();
        s->setTbNoteFontSize(16);
        EXPECT_TRUE(s->vorDemBeenden());
        s->dispose();
    }
    auto s = starte();
    ASSERT_EQ(s->productions.size(), 2);
    EXPECT_EQ(s->productions[0].name, u"Faust");
    EXPECT_EQ(s->currentProd, zweite);
    EXPECT_EQ(s->currentProduction()->name, u"Woyzeck");
    EXPECT_EQ(s->currentSceneId, s->currentProduction()->scenes[0].id);
    EXPECT_EQ(s->currentCueId, letzterCue);
    EXPECT_EQ(s->tbNoteFontSize, 16.0);
}

TEST_F(Lebenslauf, ZehnAenderungenSchreibenEinmalUndGebenEinenUndoEintrag) {
    auto s = starte();
    const int vorher = m_fs->schreibvorgaenge;
    const qsizetype undoVorher = s->undoStack.size();
    for (int i = 0; i < 10; ++i) {
        s->currentProduction()->name = QStringLiteral("Stand %1").arg(i);
        s->persistAndNotify();
    }
    EXPECT_TRUE(s->persistTimer.isActive());
    EXPECT_EQ(m_fs->schreibvorgaenge, vorher);
    ASSERT_TRUE(warteBis([&] { return s->undoStack.size() == undoVorher + 1; }));
    ASSERT_TRUE(warteBis([&] { return !s->persistTimer.isActive(); }));
    // The write itself happens on the writer thread, just after the timer.
    ASSERT_TRUE(warteBis([&] { return m_fs->schreibvorgaenge.load() == vorher + 1; }));
    QTest::qWait(50);
    EXPECT_EQ(m_fs->schreibvorgaenge, vorher + 1);
}

TEST_F(Lebenslauf, FlushPendingSaveSchreibtNurWasAnsteht) {
    auto s = starte();
    const int vorher = m_fs->schreibvorgaenge;
    s->flushPendingSave();
    EXPECT_EQ(m_fs->schreibvorgaenge, vorher);

    s->currentProduction()->name = QStringLiteral("Sofort");
    s->_save();
    s->flushPendingSave();
    EXPECT_EQ(m_fs->schreibvorgaenge, vorher + 1);
    EXPECT_FALSE(s->persistTimer.isActive());
    QTest::qWait(AppState::kPersistMs + 100);
    EXPECT_EQ(m_fs->schreibvorgaenge, vorher + 1);
}

TEST_F(Lebenslauf, AenderungVorInitBleibtImSpeicher) {
    AppState s(ordner());
    s.productions.append(Production());
    s._save();
    EXPECT_FALSE(s.persistTimer.isActive());
    s._persistNow();
    EXPECT_FALSE(QFileInfo::exists(ordner() + QStringLiteral("/kulisso.quelm")));
}

TEST_F(Lebenslauf, UnlesbareProduktionBleibtUnveraendertGespeichert) {
    Production a, c;
    a.name = QStringLiteral("A");
    c.name = QStringLiteral("C");
    const Json kaputt = Json::parse(R"({"id":"x-1","name":"B","scenes":5,"eigen":[1,2]})");
    Json liste = Json::array({a.toJson(), kaputt, c.toJson()});
    boxVorbelegen({{QStringLiteral("productions"), QString::fromStdString(liste.dump())},
                   {QStringLiteral("schemaVersion"), 4}});

    auto s = starte();
    ASSERT_EQ(s->productions.size(), 2);
    EXPECT_EQ(s->productions[0].name, u"A");
    EXPECT_EQ(s->productions[1].name, u"C");
    ASSERT_EQ(s->unreadableProductions.size(), 1);
    EXPECT_EQ(protokoll().count(QStringLiteral("(laden)")), 1);

    s->productions[0].name = QStringLiteral("A2");
    s->_save();
    s->flushPendingSave();
    const Json gespeichert = Json::parse(s->box()->get("productions").toString().toStdString());
    ASSERT_EQ(gespeichert.size(), 3u);
    EXPECT_EQ(gespeichert[0]["name"], "A2");
    EXPECT_EQ(gespeichert[1]["name"], "C");
    EXPECT_EQ(gespeichert[2], kaputt);  // after the readable ones, unchanged
}

// A state as the program starts it with a window: what the first screen does not show
// waits for its first frame (`nachDemErstenBild`), which the test calls when it wants.
std::unique_ptr<AppState> starteMitFenster(std::shared_ptr<ZaehlendesDateisystem>& fs, const QString& wo) {
    fs = std::make_shared<ZaehlendesDateisystem>();
    auto s = std::make_unique<AppState>(wo, fs);
    s->setErstesBildAbwarten(true);
    s->init();
    return s;
}

// Runs an event loop of its own, as a modal dialog's exec does, until `bedingung` holds.
template <class F>
bool schleifeBis(F bedingung) {
    QEventLoop schleife;
    QTimer wecker;
    QObject::connect(&wecker, &QTimer::timeout, &schleife, [&] {
        if (bedingung()) schleife.quit();
    });
    wecker.start(kWeckerMs);
    QTimer::singleShot(30000 * kFristFaktor, &schleife, &QEventLoop::quit);
    schleife.exec();
    return bedingung();
}

// At the start only the current production is read; the others wait in their places
// and are filled in there by a worker, or at the first access that needs the whole list
// (read on the spot when the worker has not started). An edit made before they arrive
// is kept, the current production stays where it was (an address taken before their
// arrival, across an event loop of its own as a dialog runs, still leads to it), every
// production stands in its stored place and an unreadable element, before or after the
// current one, is kept aside as before.
TEST_F(Lebenslauf, AktuelleProduktionZuerstUndDieAnderenOhneVerlustDanach) {
    enum class Weg { Zugriff, Ereignisschleife, Dialogschleife, VorDemErstenBild };
    struct Fall {
        Weg weg;
        const char* name;
        bool kaputtVorn;  // the unreadable element before the current production or after it
        const char* kaputt;  // each its own error: the log tells one error once a run
    };
    const Fall faelle[] = {
        {Weg::Zugriff, "Zugriff", true, R"({"id":"x-1","name":"K","scenes":5})"},
        {Weg::Zugriff, "Zugriff, kaputt hinten", false, R"({"id":"x-2","name":"K","roles":5})"},
        {Weg::Ereignisschleife, "Ereignisschleife", true, R"({"id":"x-3","name":"K","fixtures":5})"},
        {Weg::Dialogschleife, "Dialogschleife", true, R"({"id":"x-4","name":"K","zuege":5})"},
        {Weg::VorDemErstenBild, "vor dem ersten Bild", true, R"({"id":"x-5","name":"K","umbauten":5})"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QTemporaryDir wo;
        Production a, b, c;
        a.name = QStringLiteral("A");
        b.name = QStringLiteral("B");
        b.scenes.append(szeneMitCues(QStringLiteral("Eins"), 3));
        c.name = QStringLiteral("C");
        c.scenes.append(szeneMitCues(QStringLiteral("Zwei"), 2));
        const Json kaputt = Json::parse(f.kaputt);
        const Json liste = f.kaputtVorn ? Json::array({a.toJson(), kaputt, b.toJson(), c.toJson()})
                                        : Json::array({a.toJson(), b.toJson(), c.toJson(), kaputt});
        // A store past its one-time steps, which read every production.
        boxVorbelegen({{QStringLiteral("productions"), QString::fromStdString(liste.dump())},
                       {QStringLiteral("currentProd"), b.id},
                       {QStringLiteral("schemaVersion"), 4},
                       {QStringLiteral("termintypenImHaus"), true}},
                      wo.path());
        const qsizetype protokolliert = protokoll().count(QStringLiteral("(laden)"));

        auto s = f.weg == Weg::VorDemErstenBild ? starteMitFenster(m_fs, wo.path()) : starte(wo.path());
        ASSERT_TRUE(s->productions.unterwegs());
        ASSERT_EQ(s->productions.gelesene().size(), 1);
        EXPECT_EQ(s->currentProd, b.id);
        EXPECT_EQ(s->currentSceneId, b.scenes[0].id);
        // An edit of the current production before the others are there, through an
        // address kept until after they have come.
        Production* aktuell = s->currentProduction();
        s->updateCue(b.scenes[0].id, b.scenes[0].cues[1].id, CueAenderung{.title = QStringLiteral("Früh")});
        aktuell->name = QStringLiteral("B2");

        if (f.weg == Weg::Ereignisschleife) ASSERT_TRUE(warteBis([&] { return !s->productions.unterwegs(); }));
        if (f.weg == Weg::Dialogschleife) ASSERT_TRUE(schleifeBis([&] { return !s->productions.unterwegs(); }));
        ASSERT_EQ(s->productions.size(), 3);
        EXPECT_FALSE(s->productions.unterwegs());
        EXPECT_EQ(s->currentProduction(), aktuell);
        EXPECT_EQ(aktuell->name, u"B2");
        EXPECT_EQ(aktuell->scenes[0].cues[1].title, u"Früh");
        EXPECT_EQ(s->productions[0].name, u"A");
        EXPECT_EQ(&s->productions[1], aktuell);
        EXPECT_EQ(s->productions[2].name, u"C");
        EXPECT_EQ(s->productions[2].scenes[0].cues.size(), 2);
        ASSERT_EQ(s->unreadableProductions.size(), 1);
        EXPECT_EQ(s->unreadableProductions[0], kaputt);
        EXPECT_EQ(protokoll().count(QStringLiteral("(laden)")), protokolliert + 1);
        // The worker's own report, coming after an access took its result, changes nothing.
        if (f.weg == Weg::Zugriff) ASSERT_TRUE(warteBis([&] { return s->productions.size() == 3; }, 50));

        aktuell->name = QStringLiteral("B3");
        s->_save();
        s->flushPendingSave();
        const Json gespeichert = Json::parse(s->box()->get("productions").toString().toStdString());
        ASSERT_EQ(gespeichert.size(), 4u);
        EXPECT_EQ(gespeichert[0]["name"], "A");
        EXPECT_EQ(gespeichert[1]["name"], "B3");
        EXPECT_EQ(gespeichert[1]["scenes"][0]["cues"][1]["title"], "Früh");
        EXPECT_EQ(gespeichert[2]["name"], "C");
        EXPECT_EQ(gespeichert[3], kaputt);
        EXPECT_TRUE(s->vorDemBeenden());
        s->dispose();
    }
}

// A save before the others have arrived, whether their worker has started or waits for
// the first frame, and a store write that comes before anything else has asked for the
// whole list, keeps each of them as stored: started again, every other production is
// there unchanged, and the edit of the current one with them.
TEST_F(Lebenslauf, SpeichernVorDerAnkunftBehaeltDieAnderenUnveraendert) {
    enum class Schreiben { NachEinerAenderung, Sofort };
    struct Fall {
        const char* name;
        bool mitFenster;
        Schreiben schreiben;
    };
    const Fall faelle[] = {
        {"Arbeiter gestartet", false, Schreiben::NachEinerAenderung},
        {"Arbeiter wartet auf das erste Bild", true, Schreiben::NachEinerAenderung},
        {"Schreiben vor jedem anderen Zugriff", true, Schreiben::Sofort},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QTemporaryDir wo;
        Production a, b, c;
        a.name = QStringLiteral("A");
        a.scenes.append(szeneMitCues(QStringLiteral("Vorspiel"), 4));
        a.roles.append(Role{.name = QStringLiteral("Gretchen")});
        b.name = QStringLiteral("B");
        b.scenes.append(szeneMitCues(QStringLiteral("Eins"), 3));
        c.name = QStringLiteral("C");
        c.scenes.append(szeneMitCues(QStringLiteral("Zwei"), 2));
        const Json liste = Json::array({a.toJson(), b.toJson(), c.toJson()});
        boxVorbelegen({{QStringLiteral("productions"), QString::fromStdString(liste.dump())},
                       {QStringLiteral("currentProd"), b.id},
                       {QStringLiteral("schemaVersion"), 4},
                       {QStringLiteral("termintypenImHaus"), true}},
                      wo.path());
        {
            auto s = f.mitFenster ? starteMitFenster(m_fs, wo.path()) : starte(wo.path());
            ASSERT_TRUE(s->productions.unterwegs());
            if (f.schreiben == Schreiben::NachEinerAenderung) {
                s->currentProduction()->name = QStringLiteral("B2");
                s->_save();
                s->flushPendingSave();
            } else {
                s->_persistNow();
                s->_schreiberAbwarten();
            }
            EXPECT_TRUE(s->vorDemBeenden());
            s->dispose();
        }
        auto s = starte(wo.path());
        ASSERT_EQ(s->productions.size(), 3);
        const Json gespeichert = Json::parse(s->box()->get("productions").toString().toStdString());
        ASSERT_EQ(gespeichert.size(), 3u);
        EXPECT_EQ(gespeichert[0], liste[0]);
        EXPECT_EQ(gespeichert[1]["name"], f.schreiben == Schreiben::Sofort ? "B" : "B2");
        EXPECT_EQ(gespeichert[2], liste[2]);
        EXPECT_EQ(s->productions[0].toJson(), liste[0]);
        EXPECT_EQ(s->productions[2].toJson(), liste[2]);
        EXPECT_TRUE(s->vorDemBeenden());
        s->dispose();
    }
}

// Right after the start, before the others have arrived: switching to one of them shows
// it whole, and a walk over every production meets every cue of every one.
TEST_F(Lebenslauf, ZugriffVorDerAnkunftSiehtDieAnderenGanz) {
    enum class Zugriff { Wechseln, AlleCues };
    for (const Zugriff zugriff : {Zugriff::Wechseln, Zugriff::AlleCues}) {
        SCOPED_TRACE(zugriff == Zugriff::Wechseln ? "Wechseln" : "alle Cues");
        QTemporaryDir wo;
        Production a, b, c;
        a.name = QStringLiteral("A");
        a.scenes.append(szeneMitCues(QStringLiteral("Vorspiel"), 4));
        b.name = QStringLiteral("B");
        b.scenes.append(szeneMitCues(QStringLiteral("Eins"), 3));
        c.name = QStringLiteral("C");
        c.scenes.append(szeneMitCues(QStringLiteral("Zwei"), 2));
        c.scenes.append(szeneMitCues(QStringLiteral("Drei"), 5));
        boxVorbelegen({{QStringLiteral("productions"), QString::fromStdString(Json::array({a.toJson(), b.toJson(), c.toJson()}).dump())},
                       {QStringLiteral("currentProd"), b.id},
                       {QStringLiteral("schemaVersion"), 4},
                       {QStringLiteral("termintypenImHaus"), true}},
                      wo.path());
        auto s = starteMitFenster(m_fs, wo.path());
        ASSERT_TRUE(s->productions.unterwegs());
        if (zugriff == Zugriff::Wechseln) {
            s->switchProduction(c.id);
            const Production* p = s->currentProduction();
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->id, c.id);
            EXPECT_EQ(p->name, u"C");
            ASSERT_EQ(p->scenes.size(), 2);
            EXPECT_EQ(p->scenes[1].cues.size(), 5);
            EXPECT_EQ(s->currentSceneId, c.scenes[0].id);
        } else {
            QStringList gefunden;
            for (const Production& p : std::as_const(s->productions))
                for (const Scene& sz : p.scenes)
                    for (const Cue& q : sz.cues) gefunden.append(q.id);
            QStringList erwartet;
            for (const Production* p : {&a, &b, &c})
                for (const Scene& sz : p->scenes)
                    for (const Cue& q : sz.cues) erwartet.append(q.id);
            EXPECT_EQ(gefunden, erwartet);
        }
        EXPECT_FALSE(s->productions.unterwegs());
        EXPECT_TRUE(s->vorDemBeenden());
        s->dispose();
    }
}

// The pass over the tag effects reaches the other productions too, whether they arrive
// before the first frame (read at an access) or after it (from the worker the frame
// starts): the plan entry their tag makes is there, saved, and no step to undo.
TEST_F(Lebenslauf, EtikettFolgenErreichenDieAnderenProduktionen) {
    for (const bool vorDemBild : {true, false}) {
        SCOPED_TRACE(vorDemBild ? "vor dem ersten Bild" : "nach dem ersten Bild");
        QTemporaryDir wo;
        Production a, b;
        a.name = QStringLiteral("A");
        b.name = QStringLiteral("B");
        // Stored with its tag but without the follow-spot entry the tag makes.
        b.scenes = {Scene{.id = QStringLiteral("s1"), .title = QStringLiteral("Eins")}};
        b.scenes[0].cues = {Cue{.id = QStringLiteral("q1"), .num = QStringLiteral("1"), .gewerk = QStringLiteral("licht")}};
        b.scenes[0].cues[0].tagValues.insert(QStringLiteral("tech"), {QStringLiteral("follow")});
        boxVorbelegen({{QStringLiteral("productions"), QString::fromStdString(Json::array({a.toJson(), b.toJson()}).dump())},
                       {QStringLiteral("currentProd"), a.id},
                       {QStringLiteral("schemaVersion"), 4},
                       {QStringLiteral("termintypenImHaus"), true}},
                      wo.path());
        auto s = starteMitFenster(m_fs, wo.path());
        ASSERT_TRUE(s->productions.unterwegs());
        if (vorDemBild) {
            ASSERT_EQ(s->productions.size(), 2);
            EXPECT_TRUE(s->productions[1].verfolgerplan.isEmpty());
        }
        s->nachDemErstenBild();
        ASSERT_TRUE(warteBis([&] { return !s->productions.unterwegs(); }));
        const Production* p = s->productionById(b.id);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->verfolgerplan.size(), 1);
        EXPECT_EQ(p->verfolgerplan[0].id, u"tag-q1");
        EXPECT_FALSE(s->canUndo());
        s->flushPendingSave();
        const Json gespeichert = Json::parse(s->box()->get("productions").toString().toStdString());
        EXPECT_EQ(gespeichert[1]["verfolgerplan"].size(), 1u);
        EXPECT_TRUE(s->vorDemBeenden());
        s->dispose();
    }
}

// A stored list whose other element is no JSON: that element costs only itself. The
// current production, read before, keeps its place; the readable one read after it is
// listed beside it; the damaged one is kept, once, as its text in its place in the list
// (no copy of the whole list beside it), and logged.
TEST_F(Lebenslauf, SpaeterGelesenesKeinJsonKostetNurSichSelbst) {
    Production a, b;
    a.name = QStringLiteral("A");
    b.name = QStringLiteral("B");
    const QString kaputt = QStringLiteral("{\"id\":\"x\",\"name\":tru}");
    const QString text = QStringLiteral("[") + QString::fromStdString(a.toJson().dump()) + QLatin1Char(',') + kaputt +
                         QLatin1Char(',') + QString::fromStdString(b.toJson().dump()) + QStringLiteral("]");
    // A store past its one-time steps, which read every production.
    boxVorbelegen({{QStringLiteral("productions"), text}, {QStringLiteral("currentProd"), b.id},
                   {QStringLiteral("schemaVersion"), 4}, {QStringLiteral("termintypenImHaus"), true}});
    auto s = starte();
    ASSERT_TRUE(s->productions.unterwegs());
    Production* aktuell = s->currentProduction();
    ASSERT_EQ(s->productions.size(), 2);
    EXPECT_EQ(&s->productions[1], aktuell);
    EXPECT_EQ(aktuell->name, u"B");
    EXPECT_EQ(s->productions[0].name, u"A");
    ASSERT_EQ(s->unreadableProductions.size(), 1);
    EXPECT_EQ(unlesbarerText(s->unreadableProductions[0]), std::optional<std::string>(kaputt.toStdString()));
    EXPECT_EQ(elementKennung(s->unreadableProductions[0]).id, u"x");
    EXPECT_TRUE(protokoll().contains(QStringLiteral("(laden)")));
    // Told once the backups are searched; nothing of the list is copied beside it.
    ASSERT_TRUE(warteBis([&] { return s->unlesbarHinweis.has_value(); }));
    ASSERT_EQ(s->unlesbarHinweis->size(), 1);
    EXPECT_EQ(s->unlesbarHinweis->first().id, u"x");
    s->persistAndNotify();
    ASSERT_TRUE(s->vorDemBeenden());
    for (const QuelmKey& k : s->box()->keys()) EXPECT_FALSE(k.toString().startsWith(QStringLiteral("productionsUnlesbar_")));
    const Json gespeichert = Json::parse(s->box()->get(QStringLiteral("productions")).toString().toStdString());
    ASSERT_EQ(gespeichert.size(), 3);
    EXPECT_EQ(unlesbarerText(gespeichert[2]), std::optional<std::string>(kaputt.toStdString()));
    s->dispose();
}

// The start sorts out old backups only once it knows which ones hold a production that
// could not be read: the last backup that holds it readable, older than the copies of
// the damaged box, stays.
TEST_F(Lebenslauf, SpaeterGelesenesKeinJsonLaesstDieLetzteGuteSicherungStehen) {
    Production a, b, x;
    a.name = QStringLiteral("A");
    b.name = QStringLiteral("B");
    x.id = QStringLiteral("x");
    x.name = QStringLiteral("X");
    // A good box, its file as the oldest backup.
    QTemporaryDir gut;
    boxVorbelegen({{QStringLiteral("productions"), QString::fromStdString(Json::array({a.toJson(), x.toJson(), b.toJson()}).dump())}},
                  gut.path());
    const QString text = QStringLiteral("[") + QString::fromStdString(a.toJson().dump()) +
                         QStringLiteral(",{\"id\":\"x\",\"name\":tru},") + QString::fromStdString(b.toJson().dump()) +
                         QStringLiteral("]");
    boxVorbelegen({{QStringLiteral("productions"), text}, {QStringLiteral("currentProd"), a.id},
                   {QStringLiteral("schemaVersion"), 4}, {QStringLiteral("termintypenImHaus"), true}});
    const QString sicherungen = ordner() + QStringLiteral("/backups");
    ASSERT_TRUE(QDir().mkpath(sicherungen));
    const QDateTime damals = QDateTime::currentDateTime().addDays(-30);
    const auto ablegen = [&](const QString& von, int nr) {
        const QString ziel = sicherungen + QStringLiteral("/kulisso_2020-01-%1T00-00-00.quelm").arg(nr + 1, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(QFile::copy(von, ziel));
        QFile f(ziel);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(damals.addDays(nr), QFileDevice::FileModificationTime));
        return;
    };
    const QString guteSicherung = sicherungen + QStringLiteral("/kulisso_2020-01-01T00-00-00.quelm");
    ablegen(gut.path() + QStringLiteral("/kulisso.quelm"), 0);
    for (int i = 1; i <= AppState::kBackupsBehalten; ++i) ablegen(ordner() + QStringLiteral("/kulisso.quelm"), i);

    auto s = starte();
    ASSERT_EQ(s->productions.size(), 2);
    ASSERT_TRUE(warteBis([&] { return s->unlesbarHinweis.has_value(); }));
    ASSERT_EQ(s->unlesbarHinweis->size(), 1);
    EXPECT_EQ(s->unlesbarHinweis->first().sicherung, std::optional<QString>(guteSicherung));
    EXPECT_EQ(s->unlesbarHinweis->first().name, u"X");
    // Sorted out now: the start's own backup and four more, and the good one.
    EXPECT_EQ(s->listBackups().size(), AppState::kBackupsBehalten + 1);
    EXPECT_TRUE(QFileInfo::exists(guteSicherung));
    // So is the automatic backup: the good one stays.
    std::optional<std::optional<QString>> fertig;
    s->_backupImHintergrund([&](std::optional<QString> r) { fertig = r; });
    ASSERT_TRUE(warteBis([&] { return fertig.has_value(); }));
    EXPECT_TRUE(QFileInfo::exists(guteSicherung));
    EXPECT_TRUE(s->vorDemBeenden());
    s->dispose();
}

// The start's pass over the tag effects of every cue waits for the first frame when
// the window asks for it, and then does what it did in `init`: the plan entry is made,
// saved, and no step to undo.
TEST_F(Lebenslauf, EtikettFolgenDesStartsWartenAufDasErsteBild) {
    for (const bool abwarten : {true, false}) {
        SCOPED_TRACE(abwarten ? "mit Fenster" : "ohne Fenster");
        QTemporaryDir wo;
        {
            auto s = starte(wo.path());
            Production& p = *s->currentProduction();
            p.scenes = {Scene{.id = QStringLiteral("s1"), .title = QStringLiteral("Eins")}};
            p.scenes[0].cues = {Cue{.id = QStringLiteral("q1"), .num = QStringLiteral("1"), .gewerk = QStringLiteral("licht")}};
            // Stored with its tag but without the follow-spot entry the tag makes.
            p.scenes[0].cues[0].tagValues.insert(QStringLiteral("tech"), {QStringLiteral("follow")});
            s->_save();
            EXPECT_TRUE(s->vorDemBeenden());
            s->dispose();
        }
        m_fs = std::make_shared<ZaehlendesDateisystem>();
        auto s = std::make_unique<AppState>(wo.path(), m_fs);
        s->setErstesBildAbwarten(abwarten);
        s->init();
        if (abwarten) {
            EXPECT_TRUE(s->currentProduction()->verfolgerplan.isEmpty());
            s->nachDemErstenBild();
        }
        ASSERT_EQ(s->currentProduction()->verfolgerplan.size(), 1);
        EXPECT_EQ(s->currentProduction()->verfolgerplan[0].id, u"tag-q1");
        EXPECT_FALSE(s->canUndo());
        s->flushPendingSave();
        const Json gespeichert = Json::parse(s->box()->get("productions").toString().toStdString());
        EXPECT_EQ(gespeichert[0]["verfolgerplan"].size(), 1u);
        s->nachDemErstenBild();  // once only
        EXPECT_EQ(s->currentProduction()->verfolgerplan.size(), 1);
        EXPECT_TRUE(s->vorDemBeenden());
        s->dispose();
    }
}

TEST_F(Lebenslauf, ProduktionslisteDieKeinJsonIstWirdBeiseitegelegt) {
    boxVorbelegen({{QStringLiteral("productions"), QStringLiteral("[{kaputt")}});
    auto s = starte();
    EXPECT_EQ(s->productions.size(), 1);
    EXPECT_TRUE(s->unreadableProductions.isEmpty());
    QString beiseite;
    for (const QuelmKey& k : s->box()->keys())
        if (k.toString().startsWith(QStringLiteral("productionsUnlesbar_"))) beiseite = k.toString();
    ASSERT_FALSE(beiseite.isEmpty());
    EXPECT_EQ(s->box()->get(beiseite).toString(), u"[{kaputt");
    EXPECT_TRUE(protokoll().contains(QStringLiteral("(laden)")));
    // Starts without an edit find the same list again and keep no second copy of it.
    for (int start = 0; start < 2; ++start) {
        EXPECT_TRUE(s->vorDemBeenden());
        s->dispose();
        s = starte();
        EXPECT_EQ(s->box()->get(QStringLiteral("productions")).toString(), u"[{kaputt");
        int kopien = 0;
        for (const QuelmKey& k : s->box()->keys()) kopien += k.toString().startsWith(QStringLiteral("productionsUnlesbar_"));
        EXPECT_EQ(kopien, 1);
    }
}

TEST_F(Lebenslauf, AuswahlUndGewerkAusUnbrauchbarenWertenFallenAufDieVorgabe) {
    Production p;
    p.scenes.append(szeneMitCues(QStringLiteral("Eins"), 2));
    p.scenes.append(szeneMitCues(QStringLiteral("Zwei"), 2));
    boxVorbelegen({{QStringLiteral("productions"), produktionenText({p})},
                   {QStringLiteral("currentProd"), QStringLiteral("gibt-es-nicht")},
                   {QStringLiteral("activeGewerk"), QStringLiteral("kostuem")}});
    auto s = starte();
    EXPECT_EQ(s->currentProd, p.id);
    EXPECT_EQ(s->currentSceneId, p.scenes[0].id);
    EXPECT_EQ(s->currentCueId, p.scenes[0].cues[1].id);
    EXPECT_EQ(s->activeGewerk, u"licht");
}

TEST_F(Lebenslauf, MigrationLaeuftNurFuerAeltereStaende) {
    struct Fall {
        std::optional<int> version;
        bool sektionenErgaenzt, drehungNull, breiteAngehoben;
    };
    const Fall faelle[] = {
        {std::nullopt, true, true, true},
        {2, false, true, true},
        {3, false, false, true},
        {4, false, false, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.version.value_or(-1));
        QTemporaryDir wo;
        Production p;
        p.sections = {};
        p.zugplanBreite = 16.0;
        Grundbuehne g;
        g.stageRotation = 90;
        p.grundbuehnen.append(g);
        QList<std::pair<QString, QuelmValue>> werte{{QStringLiteral("productions"), produktionenText({p})}};
        if (f.version) werte.append({QStringLiteral("schemaVersion"), *f.version});
        boxVorbelegen(werte, wo.path());
        auto s = starte(wo.path());
        const Production& q = s->productions[0];
        EXPECT_EQ(q.sections.size(), f.sektionenErgaenzt ? 14 : 0);
        EXPECT_EQ(q.grundbuehnen[0].stageRotation, f.drehungNull ? 0 : 90);
        EXPECT_EQ(q.zugplanBreite, f.breiteAngehoben ? 24.0 : 16.0);
        EXPECT_EQ(s->box()->get("schemaVersion").toInt(), 4);
    }
}

TEST_F(Lebenslauf, FehlgeschlagenesSchreibenWirdGemeldetUndNachgeholt) {
    {
        auto s = starte();
        m_fs->voll = true;
        s->currentProduction()->name = QStringLiteral("Gerettet");
        s->_save();
        s->setTbMarkerScale(1.5);  // a setting written at once fails as well
        s->flushPendingSave();
        ASSERT_TRUE(s->speicherFehler.has_value());
        EXPECT_GE(protokoll().count(QStringLiteral("(persist)")), 1);

        // Told once: the shell clears the notice, a second failure does not set it again.
        s->speicherFehler.reset();
        s->_save();
        s->flushPendingSave();
        EXPECT_FALSE(s->speicherFehler.has_value());
        EXPECT_FALSE(s->vorDemBeenden());

        // The disk has room again: the next save writes everything that failed.
        m_fs->voll = false;
        s->_save();
        s->flushPendingSave();
        EXPECT_TRUE(s->vorDemBeenden());
        s->dispose();
    }
    auto s = starte();
    EXPECT_EQ(s->currentProduction()->name, u"Gerettet");
    EXPECT_EQ(s->tbMarkerScale, 1.5);
}

TEST_F(Lebenslauf, ZustandszeileFuerDasProtokoll) {
    auto s = starte();
    s->currentProduction()->name = QStringLiteral("Faust");
    s->currentProduction()->scenes = {szeneMitCues(QStringLiteral("Eins"), 3), szeneMitCues(QStringLiteral("Zwei"), 2)};
    EXPECT_EQ(s->_zustandFuerProtokoll(),
              QStringLiteral("Ansicht=Übersicht · Produktion=\"Faust\" (2 Szenen, 5 Cues) · geteilt=nein"));
    s->newProduction(QStringLiteral("Woyzeck"));
    s->setCurrentTab(15);
    EXPECT_EQ(s->_zustandFuerProtokoll(),
              QStringLiteral("Ansicht=Tab 15 · Produktion=\"Woyzeck\" (0 Szenen, 0 Cues) · geteilt=nein · 2 Produktionen"));
    // Tab 15 leaves no trail step; tab 6 does.
    EXPECT_FALSE(CrashLog::spurText().contains(QStringLiteral("Ansicht: ")));
    s->setCurrentTab(6);
    EXPECT_TRUE(CrashLog::spurText().contains(QStringLiteral("Ansicht: Regiebuch")));
}

TEST_F(Lebenslauf, NotifyListenersVerwirftDieCaches) {
    auto s = starte();
    QSignalSpy spy(s.get(), &AppState::changed);
    s->cueIndexCache.emplace();
    s->markerGroupCache.insert(QStringLiteral("a|b"), {});
    s->notifyListeners();
    EXPECT_FALSE(s->cueIndexCache.has_value());
    EXPECT_TRUE(s->markerGroupCache.isEmpty());
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(Lebenslauf, UebernimmtDieDatenEinerAelterenInstallation) {
    QTemporaryDir home;
    const QByteArray altesHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    Production alt;
    alt.name = QStringLiteral("Von früher");
    boxVorbelegen({{QStringLiteral("productions"), produktionenText({alt})}}, home.filePath(QStringLiteral("Documents")));
    QDir().mkpath(home.filePath(QStringLiteral("Documents/kulisso/textbooks/unter")));
    QFile pdf(home.filePath(QStringLiteral("Documents/kulisso/textbooks/buch.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF");
    pdf.close();

    auto s = starte();
    qputenv("HOME", altesHome);
    ASSERT_EQ(s->productions.size(), 1);
    EXPECT_EQ(s->productions[0].name, u"Von früher");
    EXPECT_TRUE(QFileInfo::exists(ordner() + QStringLiteral("/kulisso/textbooks/buch.pdf")));
    EXPECT_FALSE(QFileInfo::exists(ordner() + QStringLiteral("/kulisso/textbooks/unter")));
}

TEST_F(Lebenslauf, BeendenSchreibtWasNochAufSeinenZeitgeberWartet) {
    {
        auto s = starte();
        s->currentProduction()->name = QStringLiteral("Beim Beenden");
        s->persistAndNotify();
        const qsizetype undoVorher = s->undoStack.size();
        ASSERT_TRUE(s->persistTimer.isActive());
        ASSERT_TRUE(s->undoTimer.isActive());
        // The event loop ends before either timer fires.
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
        EXPECT_FALSE(s->persistTimer.isActive());
        EXPECT_EQ(s->undoStack.size(), undoVorher + 1);
        // Straight from the file, without the store's memory.
        s->dispose();
    }
    // The quit also told every package import of the process to give up; the tests that
    // follow in this process import again.
    paketLesenAbbruch().store(false);
    auto s = starte();
    EXPECT_EQ(s->currentProduction()->name, u"Beim Beenden");
}

TEST_F(Lebenslauf, TermintypenDerProduktionenKommenEinmalInsHaus) {
    Production a, b;
    a.scheduleTypes = {ScheduleTypeDef(0xFF112233, QStringLiteral("Bauprobe"), QStringLiteral("t1")),
                       ScheduleTypeDef(0xFF445566, QStringLiteral("Maske"), QStringLiteral("t2"))};
    // The same label again, written differently: the first one wins.
    b.scheduleTypes = {ScheduleTypeDef(0xFF778899, QStringLiteral(" bauprobe "), QStringLiteral("t3"))};
    HouseProfile haus;
    haus.terminTypen = {ScheduleTypeDef(0xFF000000, QStringLiteral("Maske"), QStringLiteral("h1"))};
    boxVorbelegen({{QStringLiteral("productions"), produktionenText({a, b})},
                   {QStringLiteral("houseProfile"), QString::fromStdString(haus.toJson().dump())}});
    {
        auto s = starte();
        ASSERT_EQ(s->houseProfile.terminTypen.size(), 2);
        EXPECT_EQ(s->houseProfile.terminTypen[1].id, u"t1");
        EXPECT_EQ(s->houseProfile.terminTypen[1].color, 0xFF112233);
        EXPECT_TRUE(s->box()->get("termintypenImHaus").toBool());
        // Stored at once, as the typed records write themselves.
        const HouseProfile gespeichert =
            HouseProfile::fromJson(Json::parse(s->box()->get("houseProfile").toString().toStdString()));
        EXPECT_EQ(gespeichert.toJson(), s->houseProfile.toJson());
        // A type removed from the house later does not come back at the next start.
        s->houseProfile.terminTypen.removeLast();
        s->_put(QStringLiteral("houseProfile"), QString::fromStdString(s->houseProfile.toJson().dump()));
        s->dispose();
    }
    auto s = starte();
    EXPECT_EQ(s->houseProfile.terminTypen.size(), 1);
}

}  // namespace
}  // namespace kulisso::test
