// The props department's model: prop tables by place, performer and no place, the
// running list in show order, and the cue, scene and labels of one prop.

#include "utils/requisite/requisitentische.h"

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// Scenes s1…s4, a props cue "r1" in s2 and "r2", "r3" in s3, roles Hamlet and Ophelia.
Production buehne() {
    Production p;
    for (int i = 1; i <= 4; ++i) p.scenes.append(Scene{.id = QStringLiteral("s%1").arg(i), .title = QStringLiteral("Szene %1: Ort").arg(i)});
    // Cue ids and numbers differ on purpose: r2 has the number 6, so a subtitle reading "R6" shows
    // that the number is printed and not the id.
    p.scenes[1].cues = {Cue{.id = "r1", .num = "5", .gewerk = "requisiten"}};
    p.scenes[2].cues = {Cue{.id = "r2", .num = "6", .gewerk = "requisiten"}, Cue{.id = "r3", .num = "7", .gewerk = "requisiten"}};
    // The role "leer" has a name of blanks. It must neither turn a blank place into a performer
    // nor leave a gap in a prop's subtitle.
    p.roles = {Role{.id = "h", .name = "Hamlet"}, Role{.id = "o", .name = "Ophelia"}, Role{.id = "leer", .name = "  "}};
    return p;
}

PropItem prop(const QString& id, const QString& ort, const QString& szene = {}, const QString& cue = {}) {
    // The id doubles as the name, so the expected orders below can be written as plain lists of
    // ids.
    return PropItem{.id = id, .name = id, .bereitstellung = ort, .szene = szene, .cueId = cue};
}

QStringList ids(const QList<const PropItem*>& l) {
    QStringList r;
    for (const PropItem* p : l) r << p->id;
    return r;
}

TEST(RequisitenTische, OrteDarstellerOhnePlatzUndReihenfolge) {
    Production p = buehne();
    p.propPlan = {
        prop("spaet", "Hinterbühne", "s4"),
        prop("ohneSzene", "Unterbühne"),
        prop("a", "Tisch links", "s3"),
        prop("b", " tisch LINKS ", "", "r1"),   // its cue's scene s2 makes the table's earliest
        prop("c", "Tisch rechts", "s2"),        // same earliest scene, mentioned later
        prop("tasche", "Hamlet, linke Tasche", "s1"),
        prop("hand", " Ophelia "),
        prop("tischHamlet", "Tisch Hamlet", "s1"),
        prop("zwei", "Hamlet Ophelia", "s1"),
        prop("nichts", "   "),
        prop("geloescht", "Weg", "s9", "gibtsNicht"),
        prop("leer", ""),
    };
    QStringList tische;
    for (const RequisitenTisch& t : requisitenTische(p)) {
        const QString art = t.art == TischArt::ort ? t.ort : t.art == TischArt::darsteller ? "@darsteller" : "@ohne";
        tische << art + "=" + ids(t.requisiten).join(",");
        // Only a table at a place carries a text. For the performer and no-place groups ort stays
        // empty, and callers have to go by art.
        if (t.art != TischArt::ort) EXPECT_TRUE(t.ort.isEmpty());
    }
    // Tisch Hamlet and Hamlet Ophelia start in scene 1. Tisch links starts in scene 2, since b's
    // cue r1 lies there although a is in scene 3, and it precedes Tisch rechts by being mentioned
    // first. Hinterbühne follows with scene 4. Unterbühne has no scene and Weg an unknown one, so
    // they close the places, ahead of the two groups.
    EXPECT_EQ(tische, (QStringList{"Tisch Hamlet=tischHamlet", "Hamlet Ophelia=zwei", "Tisch links=a,b",
                                   "Tisch rechts=c", "Hinterbühne=spaet", "Unterbühne=ohneSzene", "Weg=geloescht",
                                   "@darsteller=tasche,hand", "@ohne=nichts,leer"}));

    // Without roles every place with text is a table of its own.
    p.roles.clear();
    const QList<RequisitenTisch> ohneRollen = requisitenTische(p);
    // The seven places from above are joined by "Hamlet, linke Tasche" and "Ophelia", which no
    // longer match a role. With the group without a place that makes ten.
    EXPECT_EQ(ohneRollen.size(), 10);
    EXPECT_EQ(ohneRollen.last().art, TischArt::ohne);
    EXPECT_TRUE(requisitenTische(buehne()).isEmpty());
}

TEST(RequisitenTische, OrtIstDarstellerUndSchluessel) {
    const Production p = buehne();
    // The text before the first comma, trimmed and with case ignored, has to be a role's whole
    // name. "Hamlet , Gürtel" therefore matches, while "Hamlets Tisch" and "Hamlet Ophelia" do
    // not. ", Hamlet" has nothing before its comma and does not match the role with the blank name
    // either.
    struct Fall {
        const char* ort;
        bool darsteller;
    } faelle[] = {{"Hamlet", true}, {"  Hamlet , Gürtel", true}, {"hamlet", true}, {"Tisch Hamlet", false},
                  {"Hamlet Ophelia", false}, {"Hamlets Tisch", false}, {", Hamlet", false}, {"", false}};
    for (const Fall& f : faelle) EXPECT_EQ(ortIstDarsteller(QString::fromUtf8(f.ort), p.roles), f.darsteller) << f.ort;
    // This key is what puts "Tisch links" and " tisch LINKS " on one table. The table's heading
    // keeps the spelling of the prop mentioned first.
    EXPECT_EQ(tischSchluessel("  Tisch LINKS \t"), "tisch links");
    EXPECT_EQ(tischSchluessel(" "), "");
}

TEST(RequisitenLaufliste, SzeneDannCueDannListe) {
    Production p = buehne();
    p.propPlan = {
        prop("ohne", "x"),
        prop("r3", "x", "s1", "r3"),
        prop("r2", "x", "", "r2"),
        prop("s3", "x", "s3"),
        prop("r1", "x", "s1", "r1"),         // the cue's scene wins over its own
        prop("s2", "x", "s2"),               // a scene's props without cue come first
        prop("weg", "x", "s1", "geloescht"), // a deleted cue: its own scene
        prop("s2b", "x", "s2"),
        prop("nirgends", "x", "s9"),
    };
    // Scene 1 has just "weg", as r1 and r3 move to the scenes of their cues. In scene 2 the two
    // props without a cue precede r1, and in scene 3 the cue order puts r2 before r3 although r3
    // was entered first. "ohne" and "nirgends" have no scene that exists and close the list in
    // plan order.
    EXPECT_EQ(ids(requisitenLaufliste(p)), (QStringList{"weg", "s2", "s2b", "r1", "s3", "r2", "r3", "ohne", "nirgends"}));
    EXPECT_TRUE(requisitenLaufliste(buehne()).isEmpty());
    EXPECT_EQ(ids(requisitenAmCue(p, "r2")), QStringList{"r2"});
}

TEST(RequisitEinzeln, CueSzeneKurzUndUnterzeile) {
    Production p = buehne();
    // Nothing stands before the colon, so the short form of this scene is its number, "4".
    p.scenes[3].title = ": ohne Kurz";
    p.propPlan = {prop("mitCue", "x", "s4", "r2"), prop("weg", "x", "s4", "geloescht"), prop("nichts", "x")};
    // "leer" has a blank name and "fehlt" is not in the cast. Both must drop out of the subtitle
    // without leaving a stray separator.
    p.propPlan[0].rollen = {"h", "leer", "fehlt", "o"};
    p.propPlan[1].rollen = {"leer"};

    const std::optional<RequisitCueOrt> ort = requisitCue(p, p.propPlan[0]);
    ASSERT_TRUE(ort);
    // The result points into p, so addresses are compared. It is valid only as long as p's scenes
    // and cues stay unchanged.
    EXPECT_EQ(ort->cue, &p.scenes[2].cues[0]);
    EXPECT_EQ(ort->szene, &p.scenes[2]);
    EXPECT_FALSE(requisitCue(p, p.propPlan[1]));
    EXPECT_FALSE(requisitCue(p, p.propPlan[2]));

    EXPECT_EQ(requisitSzene(p, p.propPlan[0]), "s3");
    // The cue of this prop is gone, so its own scene s4 counts again. For the first prop the cue's
    // scene s3 wins over the same s4.
    EXPECT_EQ(requisitSzene(p, p.propPlan[1]), "s4");
    EXPECT_EQ(requisitSzene(p, p.propPlan[2]), "");
    EXPECT_EQ(requisitSzeneKurz(p, "s3"), "Szene 3");
    EXPECT_EQ(requisitSzeneKurz(p, "s4"), "4");

    // An R and the cue's number come first, then the roles in the order in which the prop lists
    // them.
    EXPECT_EQ(requisitUnterzeile(p, p.propPlan[0]), QString::fromUtf8("R6 · Hamlet · Ophelia"));
    EXPECT_EQ(requisitUnterzeile(p, p.propPlan[1]), "");
    EXPECT_EQ(requisitUnterzeile(p, p.propPlan[2]), "");
}

TEST(RequisitSzeneKurz, TitelBisZumDoppelpunktSonstNummer) {
    Production p;
    for (const char* t : {"Szene 3: Im Wald", "", ": Ohne Namen", "  Prolog  ", "A:B:C"})
        p.scenes.append(Scene{.id = QStringLiteral("s%1").arg(p.scenes.size() + 1), .title = QString::fromUtf8(t)});
    // The title is cut at its first colon and trimmed, so "A:B:C" gives "A". If nothing is left,
    // the scene's number counted from 1 stands in, and an unknown id gives an empty text.
    struct Fall {
        QString id, kurz;
    } faelle[] = {{"s1", "Szene 3"}, {"s2", "2"}, {"s3", "3"}, {"s4", "Prolog"}, {"s5", "A"}, {"", ""}, {"weg", ""}};
    for (const Fall& f : faelle) EXPECT_EQ(requisitSzeneKurz(p, f.id), f.kurz) << f.id.toStdString();
}

}  // namespace
