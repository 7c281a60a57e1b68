// The show-control check: rows, duplicates, payloads as GO sends them, and that it
// changes nothing.

#include "gemeinsam/utf8.h"
#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "views/text/einzeilig_label.h"
#include "utils/showcontrol/sc_ziele.h"
#include "views/showcontrol/showcontrol_sync.h"
#include "gemeinsam/warten.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using kulisso::test::warteBis;

using namespace kulisso;

using kulisso::test::S;

namespace {

const AppLocalizationsDe de;
const AppLocalizationsEn en;

ScTarget ziel(const char* protocol, const char* host, int64_t port, bool an = true) {
    ScTarget z;
    z.enabled = an;
    z.protocol = S(protocol);
    z.host = S(host);
    z.port = port;
    return z;
}

Cue cue(const char* gewerk, const char* num, const char* trigger = "", const char* extTarget = "") {
    return Cue{.num = S(num), .gewerk = S(gewerk), .extTrigger = S(trigger), .extTarget = S(extTarget)};
}

// One production with two scenes; light goes to an Eos on list 2.
void fuellen(AppState& s) {
    s.appLocale = S("de");
    ScTarget eos = ziel("eos", "10.0.0.1", 8000);
    eos.eosList = S("2");
    s.scTargets.insert(S("licht"), eos);
    s.scTargets.insert(S("audio"), ziel("qlab", "10.0.0.1", 53000));
    ScTarget ma = ziel("ma3", "10.0.0.2", 8000);
    ma.oscPrefix = S("/gma3/");
    ma.maSeq = S("3");
    s.scTargets.insert(S("video"), ma);
    s.scTargets.insert(S("technik"), ziel("msc", "127.0.0.1", 8000));
    Production p;
    Scene a{.title = S("Akt 1")};
    a.cues = {cue("licht", "1", "5"), cue("licht", "2", "5"), cue("audio", "1", "5"), cue("licht", "3", "-")};
    Scene b{.title = S("Akt 2")};
    b.cues = {cue("licht", "4", "7", "buehne2"), cue("technik", "1", "9"), cue("video", "1", "4")};
    p.scenes = {a, b};
    s.productions = {p};
    s.currentProd = p.id;
}

}  // namespace

TEST(ScSync, ZeilenWieGoSieSendet) {
    AppState s;
    fuellen(s);
    const OrdMap<ScTarget> vorher = s.scTargets;
    const QList<ScSyncZeile> z = scSyncZeilen(s, de);

    struct Erwartet {
        const char* num;
        bool trigger, dublette, an;
        const char* payload;
        const char* endpoint;
    };
    const Erwartet erwartet[] = {
        {"Q1", true, true, true, "/eos/cue/2/5/fire", "10.0.0.1:8000"},
        {"Q2", true, true, true, "/eos/cue/2/5/fire", "10.0.0.1:8000"},
        {"A1", true, false, true, "/cue/5/start", "10.0.0.1:53000"},  // another port: no duplicate
        {"Q3", false, false, true, "", "10.0.0.1:8000"},
        {"Q4", true, false, false, "/go/7", "127.0.0.1:53000"},  // default target of a new key, off
        {"T1", true, false, true, "MSC GO Cue 9 · Gerät 0", "127.0.0.1:8000"},
        {"V1", true, false, true, "/gma3/cmd \"Goto Cue 4 Sequence 3\"", "10.0.0.2:8000"},
    };
    ASSERT_EQ(z.size(), std::size(erwartet));
    for (qsizetype i = 0; i < z.size(); ++i) {
        const Erwartet& e = erwartet[i];
        SCOPED_TRACE(e.num);
        EXPECT_EQ(z[i].cue.displayNum(), S(e.num));
        EXPECT_EQ(z[i].hasTrigger, e.trigger);
        EXPECT_EQ(z[i].duplicate, e.dublette);
        EXPECT_EQ(z[i].targetOn, e.an);
        EXPECT_EQ(z[i].payload, S(e.payload));
        EXPECT_EQ(z[i].endpoint, S(e.endpoint));
    }
    EXPECT_EQ(z[4].sceneTitle, u"Akt 2");
    // Reading made no target.
    EXPECT_EQ(scTargetsText(s.scTargets), scTargetsText(vorher));
    EXPECT_FALSE(s.scTargets.contains(S("buehne2")));

    EXPECT_EQ(scSyncZaehler(z, de), u"6/7 gemappt · 2 Dubletten");
    EXPECT_EQ(scSyncZaehler(z.mid(1), en), u"5/6 mapped · 1 duplicate");
    EXPECT_EQ(scSyncZaehler(z.mid(2), en), u"4/5 mapped");
    EXPECT_EQ(scSyncZaehler(z.mid(0, 3), en), u"3/3 mapped · 2 duplicates");
    EXPECT_EQ(scSyncZaehler(z.mid(0, 1), de), u"1/1 gemappt · 1 Dublette");
}

TEST(ScSync, OhneProduktionKeineCues) {
    setzeSprache(S("de"));
    QWidget fenster;
    fenster.resize(900, 700);
    fenster.show();
    AppState s;
    QPointer<QDialog> d = showShowControlSync(&fenster, s);
    ASSERT_TRUE(d);
    EXPECT_NE(d->findChild<QWidget*>(S("sync-leer")), nullptr);
    EXPECT_EQ(d->findChild<QLabel*>(S("sync-zaehler"))->text(), u"0/0 gemappt");
    delete d;
}

TEST(ScSync, ZeilenUndTippZumCue) {
    setzeSprache(S("de"));
    QWidget fenster;
    fenster.resize(900, 700);
    fenster.show();
    AppState s;
    fuellen(s);
    QPointer<QDialog> d = showShowControlSync(&fenster, s);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->findChild<QLabel*>(S("sync-zaehler"))->text(), u"6/7 gemappt · 2 Dubletten");

    const Scene& akt2 = s.productions[0].scenes[1];
    QWidget* q4 = d->findChild<QWidget*>(S("sync-zeile-") + akt2.cues[0].id);
    ASSERT_NE(q4, nullptr);
    const auto* zweite = q4->findChild<EinzeiligLabel*>(S("sync-zweite"));
    EXPECT_EQ(zweite->text(), u"Akt 2 · /go/7 → 127.0.0.1:53000  · Ziel AUS");
    EXPECT_EQ(zweite->farbe(), QColor(0xA3, 0x2D, 0x2D));
    const Scene& akt1 = s.productions[0].scenes[0];
    QWidget* q3 = d->findChild<QWidget*>(S("sync-zeile-") + akt1.cues[3].id);
    EXPECT_EQ(q3->findChild<EinzeiligLabel*>(S("sync-zweite"))->text(), u"Akt 1 · sendet nicht („-“)");
    EXPECT_EQ(q3->findChild<QLabel*>(S("sync-mark"))->property("icon").toUInt(), 0xe836u);

    // A tap shows the cue in the planner.
    QTest::mouseClick(q4, Qt::LeftButton);
    EXPECT_EQ(s.activeGewerk, u"licht");
    EXPECT_EQ(s.currentSceneId, akt2.id);
    EXPECT_EQ(s.currentCueId, akt2.cues[0].id);
    EXPECT_EQ(AppState::tabLabels().value(s.currentTab), u"Cue Planer");
    EXPECT_FALSE(s.scTargets.contains(S("buehne2")));
    EXPECT_TRUE(warteBis([&] { return d.isNull(); }));
}
