// What a tag value explains on a cue (one sentence a line), and the two small
// questions about video cues and props that the explanation and the cue card ask.

#include "l10n/app_localizations.h"
#include "utils/cues/etikett_wirkung.h"
#include "utils/cues/wirkende_etiketten.h"
#include "utils/requisite/requisitentische.h"
#include "utils/ton_video/video_flaechen.h"

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// An empty range name leaves the cue without tags, while a range with no values is still entered
// with an empty list. The tests need both cases.
Cue cueMit(const QString& gewerk, const QString& bereich = {}, const QStringList& werte = {}) {
    Cue c;
    c.gewerk = gewerk;
    if (!bereich.isEmpty()) c.tagValues.insert(bereich, werte);
    return c;
}

}  // namespace

TEST(VideoCueBeendet, StoppWorteInViAktion) {
    // A value must be a stop word as a whole, apart from case and outer spaces, so "ausgang" does
    // not count although it begins with "aus". One stop word among several values is enough, and
    // the same word in another range such as vi_typ has no effect.
    const struct { const char* bereich; QStringList werte; bool erwartet; } faelle[] = {
        {"vi_aktion", {"Stopp"}, true},
        {"vi_aktion", {" Fade Out "}, true},
        {"vi_aktion", {"start", "OFF"}, true},
        {"vi_aktion", {"fadeout"}, true},
        {"vi_aktion", {"aus"}, true},
        {"vi_aktion", {"ausblenden"}, true},
        {"vi_aktion", {"Loop"}, false},
        {"vi_aktion", {"ausgang"}, false},
        {"vi_aktion", {}, false},
        {"vi_typ", {"stop"}, false},
        {"", {}, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.werte.join(",").toStdString());
        EXPECT_EQ(videoCueBeendet(cueMit("video", f.bereich, f.werte)), f.erwartet);
    }
}

TEST(RequisitenAmCue, NurExakteCueIdInListenReihenfolge) {
    Production p;
    const auto prop = [](const QString& name, const QString& cueId) {
        PropItem i;
        i.name = name;
        i.cueId = cueId;
        return i;
    };
    // "C1" differs from "c1" only in case and must not match. Two hits with another prop between
    // them show that the order of the list is kept.
    p.propPlan = {prop("Stock", "c1"), prop("Krone", "c2"), prop("Hut", "c1"), prop("Becher", "C1"),
                  prop("Degen", "")};
    const auto r = requisitenAmCue(p, "c1");
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0]->name, "Stock");
    EXPECT_EQ(r[1]->name, "Hut");
    // The result points into propPlan and holds no copies, so it is valid only while that list
    // stays unchanged.
    EXPECT_EQ(r[0], &p.propPlan[0]);
    EXPECT_TRUE(requisitenAmCue(p, "c9").isEmpty());
    // The empty ID is compared like any other and finds the prop whose own cue ID is empty.
    EXPECT_EQ(requisitenAmCue(p, "").size(), 1);
}

// The sentence depends on department, range and value together: "Stopp" in vi_aktion says
// something for a video cue and nothing for a lighting cue.
TEST(EtikettWirkungSatz, SaetzeJeGewerkUndBereich) {
    const auto de = lookupAppLocalizations("de");
    const auto en = lookupAppLocalizations("en");
    Production p;
    VideoOutput o1;
    // The spaces are there to show that names are trimmed before they appear in a sentence.
    o1.device = " Beamer 1 ";
    o1.surface = "Prospekt";
    VideoOutput o2;
    // Has no surface, so its sentence names the device alone, without the separating dot.
    o2.device = "LED-Wand";
    p.videoOutputs = {o1, o2};
    Section tech;
    tech.id = "tech";
    tech.gewerk = "licht";
    p.sections = {tech};

    const QString schwarzDe = "Macht die Fläche im Ablauf je Cue ab hier schwarz.";
    const QString loopDe = "Das Bild läuft im Ablauf je Cue weiter, bis ein anderer Cue es ablöst. Ohne Loop endet "
                           "ein Clip nach seiner Länge.";
    const QString richtungDe = "Gibt die Richtung an: Ein Bühnenzug oder eine Fahrt (Versenkung, Hubpodium, Wagen) an "
                               "diesem Cue fährt so, im Zugbuch und im Umbauplan.";
    const QString verfolgerDe = "Legt im Verfolgerplan einen Einsatz an, mit dem Cue als Von und seiner Rolle als Wen.";
    const QString mikroDe = "Öffnet oder schließt im Mikrofon-Szenenplan je Cue das Mikrofon jeder Rolle im Titel.";
    // Surfaces are found without regard to case and by part of the name, as "LED" finds
    // "LED-Wand". Action words must be the whole value: "follow" plans a follow spot, "Follow
    // spot" does not. No sentence at all means nullopt, not an empty text.
    const struct {
        const char* gewerk;
        const char* bereich;
        const char* wert;
        std::optional<QString> erwartet;
    } faelle[] = {
        {"video", "vi_aktion", "Stopp", schwarzDe},
        {"video", "vi_aktion", " LOOP ", loopDe},
        {"video", "vi_aktion", "start", std::nullopt},
        {"licht", "vi_aktion", "Stopp", std::nullopt},
        {"video", "vi_geraet", "prospekt", QString("Wählt im Ablauf je Cue die Fläche: Beamer 1 · Prospekt.")},
        {"video", "vi_geraet", "LED", QString("Wählt im Ablauf je Cue die Fläche: LED-Wand.")},
        {"video", "vi_geraet", "Kuppel",
         QString("Trifft im Ablauf je Cue keine Ausgabe. Nimm den Namen einer Fläche, etwa „Prospekt“.")},
        {"technik", "te_aktion", "Auf", richtungDe},
        {"technik", "te_aktion", "ab ", richtungDe},
        {"technik", "te_bereich", "auf", std::nullopt},
        {"licht", "tech", "follow", verfolgerDe},
        {"licht", "tech", "Follow spot", std::nullopt},
        // A safety kind in a video cue: the one sentence of the kind.
        {"video", "vi_typ", "Laser", QString("Steht in der Sicherheitsliste der Übersicht (Laser).")},
        // The section is gone: judged with the cue's department.
        {"audio", "au_aktion", "Mikro auf", mikroDe},
        // No stop word as a whole value, but a safety kind.
        {"video", "vi_aktion", "Stopp Nebel", QString("Steht in der Sicherheitsliste der Übersicht (Nebel und Rauch).")},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.bereich) + " " + f.wert);
        // The cue carries no tags of its own; the range and value under test are passed
        // separately, so an effect can be explained without being set on the cue.
        const Cue c = cueMit(f.gewerk);
        const auto satz = etikettWirkung(*de, &p, c, f.bereich, QString::fromUtf8(f.wert));
        EXPECT_EQ(satz, f.erwartet);
    }
    // Several sentences, one a line, the same sentence once; English.
    Production leer;
    const auto beide = etikettWirkung(*en, &leer, cueMit("video"), "vi_aktion", "off");
    ASSERT_TRUE(beide.has_value());
    EXPECT_EQ(*beide, "Turns the surface black from here in the running order.");
    // The production may be null. No output can match then, and the advice still names an example
    // surface.
    const auto ohne = etikettWirkung(*en, nullptr, cueMit("video"), "vi_geraet", "Prospekt");
    EXPECT_EQ(ohne, QString("Matches no output in the running order. Use the name of a surface, for example "
                            "“Prospekt”."));
    // Not the whole word "auf": no direction, only the safety kind the text names.
    const auto zwei = etikettWirkung(*de, nullptr, cueMit("technik"), "te_aktion", "Auf Drehbühne");
    EXPECT_EQ(zwei, QString("Steht in der Sicherheitsliste der Übersicht (Bühnenmaschinerie)."));
    // "Aus" is a stop word but names no safety kind, so the text is a single line.
    const auto mitSicherheit = etikettWirkung(*de, nullptr, cueMit("video"), "vi_aktion", "Aus");
    ASSERT_TRUE(mitSicherheit.has_value());
    EXPECT_EQ(mitSicherheit->count('\n'), 0);
}

// Effects set by hand on a tag are added to those that follow from the word itself. The direction
// sentence comes from "auf" in te_aktion, the other two from the list in the tag definition.
TEST(EtikettWirkungSatz, MehrereZeilenUndHandgesetzteWirkungen) {
    const auto de = lookupAppLocalizations("de");
    Production p;
    Section te;
    te.id = "te_aktion";
    te.gewerk = "technik";
    TagDef d;
    // Written in small letters while the value asked for is "Auf", so the definition must be found
    // without regard to case.
    d.label = "auf";
    d.wirkungen = QStringList{"fahrt", Wirkung::sicher(SicherheitsArt::maschinerie)};
    te.tags = {d};
    p.sections = {te};
    const auto saetze = etikettWirkung(*de, &p, cueMit("technik"), "te_aktion", "Auf");
    ASSERT_TRUE(saetze.has_value());
    const QStringList zeilen = saetze->split('\n');
    // Fatal, because the lines below read the list by index.
    ASSERT_EQ(zeilen.size(), 3);
    EXPECT_TRUE(zeilen[0].startsWith("Gibt die Richtung an"));
    EXPECT_EQ(zeilen[1], "Mit der Richtung legt es im Umbauplan eine Fahrt an.");
    EXPECT_EQ(zeilen[2], "Steht in der Sicherheitsliste der Übersicht (Bühnenmaschinerie).");
}
