// Start-up, saving and restarting of the application state.

#include "hilfen.h"
#include "utils/dateien/show_paket.h"
#include "gemeinsam/warten.h"

#include <QCoreApplication>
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
