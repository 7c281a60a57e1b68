// Operations on the list of productions.

#include "hilfen.h"

namespace kulisso::test {
namespace {

using Produktionen = StateTest;

// Each language gets its own temporary folder, so both rounds start with one production and end
// with four. A name made only of blanks counts as no name: all three calls get a numbered one, and
// the number equals the size of the list once the new production is in it.
TEST_F(Produktionen, NeueProduktionOhneNamenWirdDurchgezaehlt) {
    for (const auto& [sprache, erwartet] : {std::pair{"de", "Produktion 4"}, std::pair{"en", "Production 4"}}) {
        SCOPED_TRACE(sprache);
        QTemporaryDir wo;
        auto s = starte(wo.path());
        // The locale has to be set before the calls, because the default name is written into the
        // production as plain text when it is created.
        s->appLocale = QString::fromUtf8(sprache);
        s->newProduction();
        s->newProduction(QStringLiteral("  "));
        s->newProduction();
        EXPECT_EQ(s->productions.size(), 4);
        EXPECT_EQ(s->currentProduction()->name, QString::fromUtf8(erwartet));
        EXPECT_EQ(s->currentProd, s->productions.last().id);
        // A new production becomes the current one and has no scenes, so no scene may stay
        // selected from the production before it.
        EXPECT_FALSE(s->currentSceneId.has_value());
        EXPECT_GT(s->currentProduction()->geaendertMs, 0);
    }
}

// Fourteen people give thirteen roles: the one with a blank name is skipped, and the others have
// their names trimmed. The person becomes the actor, while the name of the role stays empty for
// the user to fill in.
TEST_F(Produktionen, EnsembleWirdZurBesetzungMitFarbenDerPalette) {
    auto s = starte();
    for (int i = 0; i < 14; ++i) {
        HousePerson p;
        p.name = i == 3 ? QStringLiteral("   ") : QStringLiteral(" Person %1 ").arg(i);
        s->houseProfile.ensemble.append(p);
    }
    s->newProduction(QStringLiteral("Mit Ensemble"));
    const QList<Role>& rollen = s->currentProduction()->roles;
    ASSERT_EQ(rollen.size(), 13);
    EXPECT_EQ(rollen[0].actor, u"Person 0");
    EXPECT_TRUE(rollen[0].name.isEmpty());
    EXPECT_EQ(rollen[0].color, 0xFFE24B4A);
    // Colours are counted by role, not by person. Role 11 comes from person 12 because of the
    // skipped one, yet it gets the twelfth colour, and role 12 starts the palette again with the
    // first.
    EXPECT_EQ(rollen[11].color, 0xFF5DADE2);
    EXPECT_EQ(rollen[12].color, 0xFFE24B4A);
}

// Follows the selection through deleting and switching: whenever the current production changes,
// the current scene must belong to the new one.
TEST_F(Produktionen, LoeschenUndWechseln) {
    auto s = starte();
    const QString erste = s->currentProd;
    s->deleteProduction(erste);
    EXPECT_EQ(s->productions.size(), 1);  // the last one stays

    // The scene gives the first production something to select when the selection falls back to it
    // below.
    Scene szene;
    s->productions[0].scenes.append(szene);
    s->newProduction(QStringLiteral("Zweite"));
    s->deleteProduction(QStringLiteral("gibt-es-nicht"));
    EXPECT_EQ(s->productions.size(), 2);

    // Deleting the current production selects the remaining one and its first scene, but no cue.
    s->deleteProduction(s->currentProd);
    ASSERT_EQ(s->productions.size(), 1);
    EXPECT_EQ(s->currentProd, erste);
    EXPECT_EQ(s->currentSceneId, szene.id);
    EXPECT_FALSE(s->currentCueId.has_value());

    s->newProduction(QStringLiteral("Dritte"));
    s->switchProduction(erste);
    EXPECT_EQ(s->currentProduction()->id, erste);
    EXPECT_EQ(s->currentSceneId, szene.id);
    s->renameProduction(erste, QStringLiteral(" Ohne Trimmen "));
    EXPECT_EQ(s->currentProduction()->name, u" Ohne Trimmen ");
    // Saving is deferred, so the pending save is forced out before the box is read.
    s->flushPendingSave();
    EXPECT_EQ(s->box()->get("currentProd").toString(), erste);
}

// Reading only parses and returns the production. The list in the state keeps its size, and adding
// the result is left to the caller.
TEST_F(Produktionen, LesenAusShowDateiText) {
    auto s = starte();
    Production p;
    p.name = QStringLiteral("Gelesen");
    const auto gelesen = s->leseProduktionAusDatei(QString::fromStdString(p.toJson().dump()));
    ASSERT_TRUE(gelesen.has_value());
    EXPECT_EQ(gelesen->id, p.id);
    EXPECT_EQ(s->productions.size(), 1);
    // An array or a string at the root, broken JSON and a field of the wrong type all give an
    // empty result instead of an exception.
    for (const char* text : {"[1,2]", "{kaputt", "\"Text\"", R"({"scenes":"keine Liste"})"})
        EXPECT_FALSE(s->leseProduktionAusDatei(QString::fromUtf8(text)).has_value()) << text;
}

// Puts a source with three scenes next to the current production. The source is appended as a copy
// with the same ids, so the tests can compare the result with quelle even after the import.
class Uebernahme : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        s = starte();
        Grundbuehne gb;
        quelle.grundbuehnen.append(gb);
        Scene licht, gemischt, ohneLicht;
        licht.gbId = gb.id;
        licht.cues = {Cue{.gewerk = "licht"}, Cue{.gewerk = "licht"}};
        gemischt.cues = {Cue{.gewerk = "audio"}, Cue{.gewerk = "licht"}};
        ohneLicht.cues = {Cue{.gewerk = "video"}};
        quelle.scenes = {licht, gemischt, ohneLicht};
        quelle.roles = {Role{.name = "Faust"}};
        TonEingang eingang;
        quelle.inputliste = {eingang, eingang};
        s->productions.append(quelle);
        ziel = s->currentProd;
        // The target has a microphone plan but no input list, and the source has the reverse. This
        // separates keeping a list from replacing it.
        MicChannel eigenerKanal;
        s->currentProduction()->micPlan = {eigenerKanal};
        s->currentProduction()->inputliste = {};
    }
    std::unique_ptr<AppState> s;
    Production quelle;
    QString ziel;
};

// Departments filter the cues, not the scenes: the scene with only a video cue arrives empty.
// Scenes, cues and roles get new ids, since the source stays in the same list and shared ids would
// be ambiguous.
TEST_F(Uebernahme, SzenenNurMitDenCuesDerGewaehltenGewerke) {
    const QString text = s->importFromProduction(quelle.id, false, false, {"licht"}, false, false, nullptr, true, true, false);
    EXPECT_EQ(text, u"3 Szenen, 1 Rolle");
    const Production& z = *s->currentProduction();
    ASSERT_EQ(z.scenes.size(), 3);
    EXPECT_EQ(z.scenes[0].cues.size(), 2);
    EXPECT_EQ(z.scenes[1].cues.size(), 1);
    EXPECT_TRUE(z.scenes[2].cues.isEmpty());
    EXPECT_TRUE(z.scenes[0].gbId.isEmpty());  // ground plans were not taken
    EXPECT_NE(z.scenes[0].id, quelle.scenes[0].id);
    EXPECT_NE(z.scenes[0].cues[0].id, quelle.scenes[0].cues[0].id);
    EXPECT_EQ(z.roles[0].name, u"Faust");
    EXPECT_NE(z.roles[0].id, quelle.roles[0].id);
}

TEST_F(Uebernahme, GewerkeSeiteErsetztNurMitNichtLeerenListen) {
    const QString text = s->importFromProduction(quelle.id, false, false, {"audio"}, true, false, nullptr, false, false, false);
    // The count covers what was taken over: two inputs from the source and nothing for its empty
    // microphone plan.
    EXPECT_EQ(text, u"2 Einträge der Gewerke-Seite");
    const Production& z = *s->currentProduction();
    EXPECT_EQ(z.id, ziel);
    EXPECT_EQ(z.micPlan.size(), 1);  // the source's is empty: the target keeps its own
    ASSERT_EQ(z.inputliste.size(), 2);
    EXPECT_EQ(z.inputliste[0].id, quelle.inputliste[0].id);  // whole, ids unchanged
}

TEST_F(Uebernahme, ErsetzenUndGrundbuehnen) {
    // Two scenes of its own show that the import replaces: appending would leave five scenes, not
    // three.
    s->currentProduction()->scenes = {Scene{}, Scene{}};
    s->appLocale = QStringLiteral("en");
    const QString text = s->importFromProduction(quelle.id, false, true, {}, false, true, nullptr, false, true, false);
    EXPECT_EQ(text, u"1 stage layout, 3 scenes");
    const Production& z = *s->currentProduction();
    EXPECT_EQ(z.scenes.size(), 3);
    EXPECT_EQ(z.scenes[1].cues.size(), 2);  // no departments chosen: every cue
    // The ground plan came along, so the scene's reference to it keeps the id it has in the
    // source.
    EXPECT_EQ(z.scenes[0].gbId, quelle.grundbuehnen[0].id);
}

// The target itself and an unknown id both return an empty text, which tells the caller that
// nothing was taken over.
TEST_F(Uebernahme, NichtsOhneQuelleOderAusSichSelbst) {
    const qsizetype szenen = s->currentProduction()->scenes.size();
    EXPECT_EQ(s->importFromProduction(ziel, true, false, {}, true, true, nullptr, true, true, true), u"");
    EXPECT_EQ(s->importFromProduction(QStringLiteral("fehlt"), true, false, {}, true, true, nullptr, true, true, true), u"");
    EXPECT_EQ(s->currentProduction()->scenes.size(), szenen);
}

}  // namespace
}  // namespace kulisso::test
