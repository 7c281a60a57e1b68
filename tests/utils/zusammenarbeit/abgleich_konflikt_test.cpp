// What is kept of a merge conflict: the note per conflict with the record named, in
// both languages, and whose version gave way.

#include "l10n/app_localizations.h"
#include "utils/zusammenarbeit/abgleich_konflikt.h"

#include <gtest/gtest.h>

namespace kulisso {
namespace {

TEST(AbgleichKonflikt, NotizNenntDatensatzFeldUndBeideFassungen) {
    const Json ergebnis = Json::parse(R"({"scenes":[{"id":"s1","title":"Eins","cues":[{"id":"c1","num":"12","title":"Hier"}]}],
        "roles":[{"id":"r1","name":"Faust"}]})");
    struct Fall {
        const char* sprache;
        MergeKonflikt k;
        QString hier, dort;
        const char* text;
    };
    const Fall faelle[] = {
        {"de", {"cues", "s1", "c1", "title", "Hier", "Dort"}, QStringLiteral("PC-A"), QStringLiteral("PC-B"),
         "Abgleich-Konflikt: Cue 12 (Szene „Eins“), Titel. Gilt jetzt: „Hier“ (PC-A). Überschrieben: „Dort“ (PC-B)."},
        {"en", {"cues", "s1", "c1", "notes", "neu", "alt"}, QString(), QString(),
         "Sync conflict: Cue 12 “Hier” (scene “Eins”), notes. Now in force: “neu” (this computer). Overwritten: “alt” "
         "(another computer)."},
        {"de", {"roles", "", "r1", "notiz", nullptr, "weg"}, QStringLiteral("A"), QStringLiteral("B"),
         "Abgleich-Konflikt: Eintrag in roles „Faust“, notiz. Gilt jetzt: „(leer)“ (A). Überschrieben: „weg“ (B)."},
        {"de", {"textbook", "", "", "", "neu", "alt"}, QStringLiteral("A"), QStringLiteral("B"),
         "Abgleich-Konflikt: Einstellung textbook. Gilt jetzt: „neu“ (A). Überschrieben: „alt“ (B)."},
        // Without a base the other side's value holds: the names follow the values.
        {"de", {"name", "", "", "", "Datei", "Lokal", MergeKonflikt::Art::ohneBezug}, QStringLiteral("A"), QStringLiteral("B"),
         "Abgleich-Konflikt: Name der Produktion. Gilt jetzt: „Datei“ (B). Überschrieben: „Lokal“ (A)."},
        // A cue deleted there that was changed here names itself and what was changed.
        {"de",
         {"cues", "s1", "c9", "", nullptr, Json::parse(R"({"id":"c9","num":"14","title":"Neu","notes":"n"})"),
          MergeKonflikt::Art::dortGeloescht, Json::parse(R"({"id":"c9","num":"14","title":"Alt","notes":"n"})")},
         QStringLiteral("A"), QStringLiteral("B"),
         "Abgleich-Konflikt: Cue 14 „Neu“ (Szene „Eins“) wurde gelöscht (B). Die Änderung (A) steht nur in dieser "
         "Notiz: Titel „Neu“."},
        {"en",
         {"cues", "s1", "c9", "", nullptr, Json::parse(R"({"id":"c9","num":"14","title":"Neu"})"),
          MergeKonflikt::Art::hierGeloescht, Json::parse(R"({"id":"c9","num":"14","title":"Alt"})")},
         QString(), QString(),
         "Sync conflict: Cue 14 “Neu” (scene “Eins”) was deleted (this computer). The change (another computer) is "
         "kept only in this note: title “Neu”."},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        setzeSprache(QString::fromLatin1(f.sprache));
        Json r = ergebnis;
        // One merge that finds the conflict twice (a record listed twice) makes one note.
        konfliktNotizenAnhaengen(r, {f.k, f.k}, f.hier, f.dort);
        // The same conflict found again (here or on the other computer) makes no second note.
        konfliktNotizenAnhaengen(r, {f.k}, QStringLiteral("X"), QStringLiteral("Y"));
        ASSERT_EQ(r["rehearsalNotes"].size(), 1u);
        const Json& n = r["rehearsalNotes"][0];
        EXPECT_EQ(QString::fromStdString(n["text"].get<std::string>()), QString::fromUtf8(f.text));
        EXPECT_TRUE(istKonfliktNotiz(QString::fromStdString(n["id"].get<std::string>())));
        EXPECT_EQ(n.value("cueId", Json()), f.k.liste == "cues" ? Json(f.k.id) : Json());
        EXPECT_EQ(n.value("sceneId", Json()), f.k.liste == "cues" ? Json(f.k.eltern) : Json());
        EXPECT_EQ(neueKonfliktNotizen(r, {}), QStringList{QString::fromUtf8(f.text)});
        EXPECT_TRUE(neueKonfliktNotizen(r, konfliktNotizIds(r)).isEmpty());
    }
    // A host merging a guest's copy has the guest's as mine: the fallbacks turn round.
    setzeSprache(QStringLiteral("de"));
    EXPECT_EQ(konfliktText({"textbook", "", "", "", "vom Gast", "vom Host"}, ergebnis, QString(), QString(), false, false),
              QStringLiteral("Abgleich-Konflikt: Einstellung textbook. Gilt jetzt: „vom Gast“ (anderer Rechner). "
                             "Überschrieben: „vom Host“ (dieser Rechner)."));
    setzeSprache(QString());
}

TEST(AbgleichKonflikt, DerLetzteAndereSchreiber) {
    const Json datei = Json::parse(R"({"_collabRoles":{
        "master":{"host":"Ich","mid":"m-ich","ts":900},
        "licht":{"host":"Pult","mid":"m-pult","ts":500},
        "audio":{"host":"Ton","mid":"m-ton","ts":700},
        "video":{"host":"Alt","mid":"m-alt","ts":"700"}}})");
    EXPECT_EQ(letzterAndererSchreiber(datei, QStringLiteral("m-ich")), QStringLiteral("Ton"));
    EXPECT_EQ(letzterAndererSchreiber(datei, QStringLiteral("m-ton")), QStringLiteral("Ich"));
    EXPECT_EQ(letzterAndererSchreiber(Json::object(), QStringLiteral("m-ich")), QString());
}

}  // namespace
}  // namespace kulisso
