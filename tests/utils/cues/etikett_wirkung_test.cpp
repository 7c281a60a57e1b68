/*
 * Checks how a tag's text is turned into effect ids, and how those ids are offered and named. A
 * suggestion comes from section id, department and tag text; a tag definition in the Production
 * can replace it, and cue-level queries then gather the outcome over a cue's tags. Safety effects
 * share the same string lists as ids beginning with "sicher:", which convert back to a
 * SicherheitsArt.
 */
#include "l10n/app_localizations.h"
#include "utils/cues/etikett_wirkung.h"
#include "utils/cues/wirkende_etiketten.h"

#include <gtest/gtest.h>

using namespace kulisso;

namespace {
const QString sicher(SicherheitsArt a) { return Wirkung::sicher(a); }
}  // namespace

TEST(EtikettWirkung, VorschlagAusBereichGewerkUndText) {
    // The whole trimmed text must match, in either letter case: " Follow " gives verfolger,
    // "Follow spot" nothing. The section matters as much as the word, since "haze" counts in tech
    // but not in moods. Lists compare in order, so Drehbühne must give fahrt before its safety id.
    const struct { const char* bereich; const char* gewerk; const char* wert; QStringList erwartet; } faelle[] = {
        {"tech", "licht", "follow", {"verfolger"}},
        {"tech", "licht", " Follow ", {"verfolger"}},
        {"tech", "licht", "Follow spot", {}},
        {"tech", "licht", "haze", {sicher(SicherheitsArt::brandmelder)}},
        {"moods", "licht", "haze", {}},
        {"colors", "licht", "follow", {}},
        {"au_aktion", "audio", "Mikro auf", {"mikro_auf"}},
        {"eigene", "audio", "Mikro auf", {}},
        {"te_typ", "technik", "Wagen", {"fahrt"}},
        {"te_typ", "technik", "Drehbühne", {"fahrt", sicher(SicherheitsArt::maschinerie)}},
        {"te_typ", "technik", "Bühnenzug", {"zugfahrt"}},
        {"rq_aktion", "requisiten", "Uebergabe", {"requisit"}},
        {"rq_aktion", "requisiten", "Übergabe", {"requisit"}},
        {"so_typ", "sonstige", "Kostüm", {"umzug"}},
        {"rq_effekt", "requisiten", "Trockeneis", {sicher(SicherheitsArt::trockeneis)}},
    };
    for (const auto& f : faelle) EXPECT_EQ(wirkungVorschlag(f.bereich, f.gewerk, f.wert), f.erwartet) << f.wert;
}

TEST(EtikettWirkung, SicherheitsArtNachSchlagwort) {
    // Here a keyword inside a longer word is enough, so overlapping keywords need a precedence:
    // "Kältenebel" contains "nebel" but must give trockeneis, not the brandmelder of plain
    // "Nebel", and "laser strobe" must give stroboskop.
    const struct { const char* wert; std::optional<SicherheitsArt> art; } faelle[] = {
        {"Low fog", SicherheitsArt::trockeneis}, {"Bodennebel", SicherheitsArt::trockeneis},
        {"Kältenebel", SicherheitsArt::trockeneis}, {"Nebel", SicherheitsArt::brandmelder},
        {"Confetti", SicherheitsArt::wasser}, {"Sprungtuch", SicherheitsArt::absturz},
        {"Sicherheitsgurt", SicherheitsArt::allgemein}, {"laser strobe", SicherheitsArt::stroboskop},
        {"", std::nullopt}, {"   ", std::nullopt}, {"Blau", std::nullopt},
    };
    for (const auto& f : faelle) EXPECT_EQ(sicherheitsArt(f.wert), f.art) << f.wert;
    EXPECT_EQ(Wirkung::sicherheit("sicher:laser"), SicherheitsArt::laser);
    // Ids are matched exactly, unlike the tag texts above, which may differ in case.
    EXPECT_EQ(Wirkung::sicherheit("sicher:Laser"), std::nullopt);
}

TEST(EtikettWirkung, VonHandErsetztVorschlag) {
    Production p;
    // Two labels differ only in case, so their order in the list decides which one applies. An
    // explicit empty list means "no effects", while "Blau" leaves the field out and so makes no
    // choice at all.
    p.customSections.append(Section{.id = "eigen", .gewerk = "licht",
                                    .tags = {TagDef{.label = "follow", .wirkungen = QStringList{}},
                                             TagDef{.label = "Follow", .wirkungen = QStringList{"umzug"}},
                                             TagDef{.label = "Blau", .color = 1}}});
    Cue cue{.gewerk = "licht"};
    cue.tagValues.insert("eigen", {"Follow", "Blau"});
    // The first definition matching in any letter case wins; its empty list silences.
    EXPECT_EQ(wirkungenVon(&p, "eigen", "Follow", "licht"), QStringList{});
    EXPECT_FALSE(hatWirkung(&p, cue, Wirkung::verfolger));
    // A definition that only sets the colour leaves the suggestion in place.
    EXPECT_EQ(wirkungenVonHand(&p, "eigen", "Blau"), std::nullopt);

    // A tag whose section is gone is judged with the cue's department; hidden
    // built-in sections keep their effects.
    Cue technik{.gewerk = "technik"};
    technik.tagValues.insert("weg", {"Hubpodium"});
    for (Section& s : p.sections) s.hidden = true;
    technik.tagValues.insert("te_typ", {"Wagen", "Hubpodium"});
    // The tag from "weg" comes first, in the order of insertion here, although "te_typ" sorts
    // before it by name. Hubpodium appears twice because equal labels from different sections are
    // not merged.
    EXPECT_EQ(etikettenMitWirkung(&p, technik, Wirkung::fahrt), (QStringList{"Hubpodium", "Wagen", "Hubpodium"}));
    // Without a Production the built-in judgement still works. Wagen drops out because it only
    // suggests fahrt, while Hubpodium carries the machinery warning as well.
    EXPECT_EQ(etikettenMitWirkung(nullptr, technik, Wirkung::sicher(SicherheitsArt::maschinerie)),
              (QStringList{"Hubpodium", "Hubpodium"}));
}

TEST(EtikettWirkung, Waehlbar) {
    EXPECT_EQ(wirkungenWaehlbar("video").size(), 9);
    // The department's own effects lead and the safety ids follow them, with the general one at
    // the end of the list.
    EXPECT_EQ(wirkungenWaehlbar("technik").mid(0, 3),
              (QStringList{"zugfahrt", "fahrt", "sicher:brandmelder"}));
    EXPECT_EQ(wirkungenWaehlbar("licht").last(), "sicher:allgemein");
}

TEST(EtikettWirkung, NamenUndSaetze) {
    const auto dePtr = lookupAppLocalizations("de");
    const auto enPtr = lookupAppLocalizations("en");
    const AppLocalizations& de = *dePtr;
    const AppLocalizations& en = *enPtr;
    EXPECT_EQ(wirkungName(de, "fahrt"), "Fahrt im Umbauplan");
    EXPECT_EQ(wirkungName(en, "sicher:laser"), "Laser");
    // An unknown id is shown as its own name, but has no sentence, so callers of wirkungSatz must
    // handle nullopt.
    EXPECT_EQ(wirkungName(en, "gibtsnicht"), "gibtsnicht");
    EXPECT_EQ(wirkungSatz(en, "gibtsnicht"), std::nullopt);
    EXPECT_EQ(wirkungSatz(de, "mikro_auf"), wirkungSatz(de, "mikro_zu"));
    EXPECT_EQ(wirkungSatz(de, "sicher:wasser"),
              QString("Steht in der Sicherheitsliste der Übersicht (Wasser und Konfetti)."));
}
