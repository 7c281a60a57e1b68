// Which roles a text and a cue name.

#include "utils/rollen/cue_rollen.h"
#include "utils/rollen/darsteller_notizen.h"

#include <gtest/gtest.h>

namespace kulisso::test {
namespace {

// Runs texts and cues against a small fixed cast and checks which role ids come back. The cast
// covers the cases that differ: a role without an actor, a name with an article, and two actors of
// one role who share a family name. rollenImText matches names and actors in running text,
// rollenAmWortanfang matches at the start of a word, and cueRollen looks through a cue depending
// on its department.
QList<Role> besetzung() {
    return {Role{.id = "faust", .name = "Faust", .actor = "Max Mustermann"},
            Role{.id = "bote", .name = "Bote"},
            Role{.id = "geist", .name = "Der Geist"},
            Role{.id = "gr", .name = "Gretchen", .actor = "Anna Roth / Eva Roth"}};
}

TEST(Rollen, ImText) {
    struct Fall {
        const char* text;
        QStringList ids;
    };
    // The ids come in the order of the text, not of the cast: "Bote und Faust" gives bote first
    // although the cast lists faust first. A role named twice is listed once.
    for (const Fall& f : {
             Fall{"Fausts Monolog", {"faust"}},
             Fall{"Faust-Monolog, dann faust", {"faust"}},
             Fall{"Mephaust", {}},
             Fall{"Der Geist erscheint", {"geist"}},
             Fall{"der geist", {"geist"}},
             Fall{"Auftritt Mustermann und Gretchen", {"faust", "gr"}},
             Fall{"Roth kommt", {"gr"}},  // both casts' family name, one role
             Fall{"roth kommt", {}},      // a family name alone counts only capitalised
             Fall{"max mustermann", {"faust"}},
             Fall{"Bote und Faust", {"bote", "faust"}},
             Fall{"", {}},
         })
        EXPECT_EQ(rollenImText(QString::fromUtf8(f.text), besetzung()), f.ids) << f.text;
}

TEST(Rollen, NameZweierRollenNenntKeine) {
    const QList<Role> r{Role{.id = "a", .name = "Wache", .actor = "Tom Berg"},
                        Role{.id = "b", .name = "Diener", .actor = "Udo Berg"}};
    // Berg is the family name of both actors, so on its own it names nobody; the full name settles
    // it.
    EXPECT_TRUE(rollenImText(QStringLiteral("Berg geht ab"), r).isEmpty());
    EXPECT_EQ(rollenImText(QStringLiteral("Udo Berg geht ab"), r), QStringList{"b"});
}

TEST(Rollen, TeilNurGrossgeschrieben) {
    const QList<Role> r{Role{.id = "k", .name = "König Lear"}};
    EXPECT_EQ(rollenImText(QStringLiteral("König tritt auf"), r), QStringList{"k"});
    EXPECT_TRUE(rollenImText(QStringLiteral("der könig"), r).isEmpty());
}

TEST(Rollen, WortanfangUndVorschlagJeGewerk) {
    const QList<Role> r = besetzung();
    // The start of a word is enough here, so the compound "Boten-Mikro" names bote, while
    // "Eilbote" carries the name only at its end.
    EXPECT_EQ(rollenAmWortanfang(QStringLiteral("Boten-Mikro"), r), QStringList{"bote"});
    EXPECT_TRUE(rollenAmWortanfang(QStringLiteral("Eilbote"), r).isEmpty());

    Production p;
    p.roles = r;
    Cue ton{.gewerk = "audio", .title = "Boten Mikro"};
    EXPECT_EQ(cueRollen(p, ton), QStringList{"bote"});
    Cue licht{.gewerk = "licht", .title = "Spot", .notes = "auf Faust"};
    EXPECT_EQ(cueRollen(p, licht), QStringList{"faust"});
    Cue technik{.gewerk = "technik", .title = "Spot", .notes = "auf Faust"};
    // Same title and notes as the light cue above, yet no suggestion: the department decides
    // whether the notes are searched.
    EXPECT_TRUE(cueRollen(p, technik).isEmpty());
    licht.rollen = QStringList{"weg", "bote"};
    // Roles set on the cue replace the suggestion, so faust from the notes is gone, and the id
    // "weg" is dropped because the cast has no such role.
    EXPECT_EQ(cueRollen(p, licht), QStringList{"bote"});
}

}  // namespace
}  // namespace kulisso::test
