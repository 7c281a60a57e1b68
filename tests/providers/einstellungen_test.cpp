// Settings: stored at once by their setters, read back at start.

#include "hilfen.h"

#include <QSignalSpy>

namespace kulisso::test {
namespace {

using Einstellungen = StateTest;

// The second state opens the same folder, so what it holds was read from the box. The setters run
// with no flushPendingSave() or vorDemBeenden() before dispose(), unlike production changes, which
// are saved later.
TEST_F(Einstellungen, RundreiseUeberEinenNeustart) {
    {
        auto s = starte();
        // One toggle has to end at darkMode false, so the test relies on a fresh box starting
        // dark.
        s->toggleTheme();
        s->setAppLocale(QStringLiteral("en"));
        s->setTbMarkerScale(1.5);
        s->setTbNoteFontSize(14);
        s->setDefaultCueStatus(QStringLiteral("fix"));
        s->setDefaultFades(1.5, 2.5, 0.5);
        // The lead time is stored although the warning itself is switched off, so switching it on
        // again finds the 8 seconds.
        s->setAutoWarning(false, 8);
        s->setUpdateHinweis(false);
        s->merkeUpdateHinweis(QStringLiteral("2.1.0"));
        s->setVorstellungSchlank(true);
        s->setLeereZuegeAus(true);
        s->setTextbookCueLayout(QStringLiteral("frei"));
        s->setArbeitsRolle(QStringLiteral("technik"));
        // Editor keys are stored in lower case, "X" comes back as "x"; the surtitle key below
        // keeps its spelling, "Enter".
        s->setEditorKey(QStringLiteral("text"), QStringLiteral("X"));
        s->setUebertitelTaste(QStringLiteral("go"), QStringLiteral("Enter"));
        s->setBackupFolder(QStringLiteral("/nirgends"));
        s->setAutoBackupMinutes(30);
        s->dispose();
    }
    auto s = starte();
    EXPECT_FALSE(s->darkMode);
    EXPECT_EQ(s->appLocale, u"en");
    EXPECT_TRUE(s->tr().istEnglisch());
    EXPECT_EQ(s->tbMarkerScale, 1.5);
    EXPECT_EQ(s->tbNoteFontSize, 14.0);
    EXPECT_EQ(s->defaultCueStatus, u"fix");
    EXPECT_EQ(s->defaultFadeIn, 1.5);
    EXPECT_EQ(s->defaultFadeOut, 2.5);
    EXPECT_EQ(s->defaultFadeDelay, 0.5);
    EXPECT_FALSE(s->autoWarning);
    EXPECT_EQ(s->autoWarningLeadSec, 8);
    EXPECT_FALSE(s->updateHinweis);
    EXPECT_EQ(s->updateHinweisFassung, u"2.1.0");
    EXPECT_TRUE(s->vsSchlank);
    EXPECT_TRUE(s->leereZuegeAus);
    EXPECT_EQ(s->tbCueLayout, u"frei");
    // Not stored by this test itself: the margin mode follows from the layout "frei", as
    // activeGewerk below follows from the role "technik".
    EXPECT_FALSE(s->textbookMarginMode());
    EXPECT_EQ(s->arbeitsRolle, u"technik");
    EXPECT_EQ(s->activeGewerk, u"technik");
    EXPECT_EQ(s->editorKeyFor(QStringLiteral("text")), u"x");
    EXPECT_EQ(s->uebertitelTasteFuer(QStringLiteral("go")), u"Enter");
    EXPECT_EQ(s->backupFolder, u"/nirgends");
    EXPECT_EQ(s->autoBackupMinutes, 30);
    // The start itself must set the timer going from the stored minutes: 30 minutes give an
    // interval of 1,800,000 ms.
    EXPECT_TRUE(s->autoBackupTimer.isActive());
    EXPECT_EQ(s->autoBackupTimer.interval(), 30 * 60'000);
    // The start in English switched a language that is set by a free function and not held by s
    // alone, so it must not be left behind for later tests.
    setzeSprache(QString());
}

// Limits hold on both ways in: first the setters are given values out of range and the box is
// looked at, then the box is filled with such values and the state is looked at.
TEST_F(Einstellungen, GrenzenWerdenEingehalten) {
    auto s = starte();
    // 900 is cut to 600 before it is stored. The fades passed as nullopt keep their values, 3 for
    // the fade out and 0 for the delay.
    s->setDefaultFades(900, std::nullopt, std::nullopt);
    EXPECT_EQ(s->box()->get("defaultFadeIn").toDouble(), 600.0);
    EXPECT_EQ(s->box()->get("defaultFadeOut").toDouble(), 3.0);
    EXPECT_EQ(s->box()->get("defaultFadeDelay").toDouble(), 0.0);
    s->setTbNoteFontSize(8);
    EXPECT_EQ(s->box()->get("tbNoteFontSize").toDouble(), 10.0);
    // The state has to let go of the box before boxVorbelegen writes to the same folder.
    s->dispose();

    // The 5 is an integer on purpose: a setting held as a double must also be read from an
    // integer, and is then cut to 2.0. 7.9 seconds become 7, so the fraction is dropped and not
    // rounded.
    boxVorbelegen({{QStringLiteral("tbMarkerScale"), 5}, {QStringLiteral("tbNoteFontSize"), 40.0},
                   {QStringLiteral("autoWarningLeadSec"), 7.9}});
    s = starte();
    EXPECT_EQ(s->tbMarkerScale, 2.0);
    EXPECT_EQ(s->tbNoteFontSize, 22.0);
    EXPECT_EQ(s->autoWarningLeadSec, 7);
}

TEST_F(Einstellungen, EineTasteDientNurEinerAktion) {
    auto s = starte();
    // "v" belongs to the pointer by default, so giving it to "rect" takes the pointer's entry out
    // of the map.
    s->setEditorKey(QStringLiteral("rect"), QStringLiteral("V"));
    EXPECT_EQ(s->editorKeys.value(QStringLiteral("rect")), u"v");
    EXPECT_FALSE(s->editorKeys.contains(QStringLiteral("pointer")));
    // With no entry of its own the pointer is still shown with its default key. The way back from
    // key to action goes to "rect" alone, so the key triggers one action.
    EXPECT_EQ(s->editorKeyFor(QStringLiteral("pointer")), u"v");
    EXPECT_EQ(s->editorActionForKey(QStringLiteral("v")), u"rect");
    // "rect" stands second by default and moves up to 0 once the pointer is gone; removing and
    // appending it would put it last.
    EXPECT_EQ(s->editorKeys.keys().indexOf(QStringLiteral("rect")), 0);  // keeps its place

    s->resetEditorKeys();
    EXPECT_EQ(s->editorKeys, AppState::defaultEditorKeys());
    // Compared as text, so the order of the actions in the stored JSON counts too.
    EXPECT_EQ(s->box()->get("editorKeys").toString(),
              u"{\"pointer\":\"v\",\"rect\":\"r\",\"circle\":\"c\",\"line\":\"l\",\"poly\":\"p\",\"connector\":\"k\","
              u"\"text\":\"t\",\"audience\":\"z\"}");
}

// The open cue is dropped only when the role changes the active gewerk: "ton" leads from licht to
// audio, while "regie" and "licht" stay on licht. An unknown role such as "intendanz" is neither
// stored nor signalled and changes nothing.
TEST_F(Einstellungen, ArbeitsRolle) {
    struct Fall {
        const char* rolle;
        bool gespeichert;
        const char* gewerk;
        bool cueBleibt;
    };
    const Fall faelle[] = {
        {"ton", true, "audio", false},
        {"regie", true, "licht", true},
        {"licht", true, "licht", true},
        {"intendanz", false, "licht", true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.rolle);
        QTemporaryDir wo;
        auto s = starte(wo.path());
        s->currentCueId = QStringLiteral("cue-1");
        // Set up after the start and after the cue id, so that only signals from setArbeitsRolle
        // count.
        QSignalSpy spy(s.get(), &AppState::changed);
        s->setArbeitsRolle(QString::fromUtf8(f.rolle));
        EXPECT_EQ(s->box()->containsKey("arbeitsRolle"), f.gespeichert);
        EXPECT_EQ(spy.count(), f.gespeichert ? 1 : 0);
        EXPECT_EQ(s->activeGewerk, QString::fromUtf8(f.gewerk));
        EXPECT_EQ(s->currentCueId.has_value(), f.cueBleibt);
    }
}

TEST_F(Einstellungen, LayoutDesRegiebuchsAusAelterenWerten) {
    struct Fall {
        std::optional<QString> layout;
        std::optional<bool> randModus;
        const char* erwartet;
    };
    // "rand" is an older name for "aussen", and tbMarginMode counts only where no layout is
    // stored: in the last row "frei" wins although the margin mode is true.
    const Fall faelle[] = {
        {QStringLiteral("rand"), std::nullopt, "aussen"},
        {std::nullopt, false, "frei"},
        {std::nullopt, std::nullopt, "aussen"},
        {QStringLiteral("frei"), true, "frei"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.erwartet);
        QTemporaryDir wo;
        QList<std::pair<QString, QuelmValue>> werte;
        // A value that is not given is left out of the box altogether, since a missing key is the
        // case under test.
        if (f.layout) werte.append({QStringLiteral("tbCueLayout"), *f.layout});
        if (f.randModus) werte.append({QStringLiteral("tbMarginMode"), *f.randModus});
        boxVorbelegen(werte, wo.path());
        auto s = starte(wo.path());
        EXPECT_EQ(s->tbCueLayout, QString::fromUtf8(f.erwartet));
    }
}

// Setting the value already held writes no key and emits nothing. merkeUpdateHinweis does write,
// but stays silent as well.
TEST_F(Einstellungen, GleicherWertUndUpdateHinweisMeldenNichts) {
    auto s = starte();
    QSignalSpy spy(s.get(), &AppState::changed);
    s->setVorstellungSchlank(false);
    EXPECT_FALSE(s->box()->containsKey("vsSchlank"));
    s->merkeUpdateHinweis(QStringLiteral("3.0"));
    EXPECT_EQ(s->box()->get("updateHinweisFassung").toString(), u"3.0");
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(Einstellungen, UnlesbaresShowControlZielWirdUebersprungen) {
    const char* ziele = R"({"licht":{"enabled":true,"protocol":"ma3","host":"10.0.0.2","port":8000},
        "audio":{"enabled":"ja"},
        "video":{"enabled":true,"protocol":"resolume","host":"10.0.0.3","port":7000}})";
    boxVorbelegen({{QStringLiteral("scTargets"), QString::fromUtf8(ziele)}});
    auto s = starte();
    // The readable targets come first in their stored order, then the missing ones are filled in
    // with defaults. That is why "audio", whose "enabled" is a text, stands behind "video".
    EXPECT_EQ(s->scTargets.keys(), QStringList({"licht", "video", "audio", "technik", "requisiten", "sonstige"}));
    EXPECT_EQ(s->scTargets.find(QStringLiteral("licht"))->protocol, u"ma3");
    EXPECT_EQ(s->scTargets.find(QStringLiteral("video"))->host, u"10.0.0.3");
    const ScTarget audio = *s->scTargets.find(QStringLiteral("audio"));
    EXPECT_EQ(audio.protocol, u"qlab");
    EXPECT_EQ(audio.port, 53000);
    EXPECT_FALSE(audio.enabled);
    // The skipped entry is not passed over in silence, it leaves a line in the log.
    EXPECT_TRUE(protokoll().contains(QStringLiteral("(laden)")));
}

TEST_F(Einstellungen, KartenUndListenAusDerBox) {
    boxVorbelegen({
        {QStringLiteral("showKeys"), QStringLiteral(R"({"next":"enter","prev":5})")},
        {QStringLiteral("ubKeys"), QStringLiteral("kein json")},
        {QStringLiteral("midiCtrlMap"), QStringLiteral(R"({"go":"90 3C"})")},
        {QStringLiteral("global_rig"), QStringLiteral(R"([{"name":"Truss"}])")},
        {QStringLiteral("tpl_audio"), QStringLiteral(R"([{"name":"Band","items":[]}])")},
        {QStringLiteral("tpl_video"), QStringLiteral(R"([{"name":"A"},3])")},
        {QStringLiteral("global_props"), QStringLiteral(R"([{"name":"Stuhl","anzahl":2}])")},
        {QStringLiteral("standard_locations"), QStringLiteral(R"(["Bühne links",1])")},
    });
    auto s = starte();
    // A number in a key map is taken as its text, 5 becomes "5", whereas a value that is no JSON
    // at all gives the default map.
    EXPECT_EQ(s->showKeys.keys(), QStringList({"next", "prev"}));
    EXPECT_EQ(s->showKeys.value(QStringLiteral("prev")), u"5");
    EXPECT_EQ(s->ubKeys, AppState::defaultUbKeys());
    EXPECT_EQ(s->midiCtrlMap.value(QStringLiteral("go")), u"90 3C");

    // All five keys exist even where the box holds nothing for them, as with licht and requisiten.
    EXPECT_EQ(s->templates.keys(), QStringList({"technik", "audio", "licht", "video", "requisiten"}));
    const QList<Json> technik = s->templates.value(QStringLiteral("technik"));
    ASSERT_EQ(technik.size(), 1);
    // The flat list under global_rig becomes the items of a single template named "Standard".
    EXPECT_EQ(technik[0], Json::parse(R"({"name":"Standard","items":[{"name":"Truss"}]})"));
    EXPECT_EQ(s->templates.value(QStringLiteral("audio")).size(), 1);
    // One entry that is no object, the 3, discards the whole video list, including the valid "A".
    // The locations below are more lenient and turn the number 1 into text.
    EXPECT_TRUE(s->templates.value(QStringLiteral("video")).isEmpty());
    ASSERT_EQ(s->globalProps.size(), 1);
    EXPECT_EQ(s->globalProps[0].value(QStringLiteral("anzahl")), u"2");
    EXPECT_EQ(s->standardLocations, QStringList({QStringLiteral("Bühne links"), QStringLiteral("1")}));
}

}  // namespace
}  // namespace kulisso::test
