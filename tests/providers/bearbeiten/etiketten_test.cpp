// Tags of the sections, a cue's tags and filters, and the entries of the department
// lists that tag effects make.

#include "bearbeiten.h"

#include "gemeinsam/warten.h"
#include "providers/gewerk/app_state_fixture_ops.h"

#include <QSemaphore>
#include <QThreadPool>

#include <functional>
#include <vector>

namespace kulisso::test {
namespace {

using Etiketten = Bearbeiten;

QStringList labels(const QList<TagDef>& l) {
    QStringList r;
    for (const TagDef& t : l) r << t.label;
    return r;
}

const Section& bereich(Production& p, const QString& id) {
    for (const Section& s : p.sections)
        if (s.id == id) return s;
    throw std::runtime_error("keine Sektion");
}

TEST_F(Etiketten, EingebauteEntfernenUndZurueckholen) {
    const QStringList farben{"warm", "kalt", "neutral", "amber", "violett", "gruen", "rosa", "weiss", "UV"};
    EXPECT_EQ(labels(s->visibleTags("colors")), farben);
    s->toggleTag("s1", "q1", "colors", "kalt");
    s->toggleTag("s2", "q3", "colors", "kalt");
    s->removeTag("colors", "kalt");
    QStringList ohne = farben;
    ohne.removeOne("kalt");
    EXPECT_EQ(labels(s->visibleTags("colors")), ohne);
    EXPECT_EQ(bereich(p(), "colors").removed, QStringList{"kalt"});
    EXPECT_TRUE(cue("q1")->tagValues.value("colors").isEmpty());
    EXPECT_TRUE(cue("q3")->tagValues.value("colors").isEmpty());

    s->addCustomTag("colors", "kalt");
    const QList<TagDef> wieder = s->visibleTags("colors");
    EXPECT_EQ(labels(wieder), farben);
    EXPECT_EQ(wieder[1].color, 0xFF378ADD);
    EXPECT_TRUE(bereich(p(), "colors").tags.isEmpty());
}

TEST_F(Etiketten, UmfaerbenBehaeltDenPlatz) {
    s->updateTagColor("colors", "warm", 0xFF010203);
    EXPECT_EQ(bereich(p(), "colors").tags.size(), 1);
    const QList<TagDef> l = s->visibleTags("colors");
    EXPECT_EQ(labels(l).count("warm"), 1);
    EXPECT_EQ(l[0].label, u"warm");
    EXPECT_EQ(l[0].color, 0xFF010203);
}

TEST_F(Etiketten, EigeneTagsNehmenDiePalette) {
    s->addCustomTag("moods", "eins");
    s->addCustomTag("moods", "zwei");
    s->addCustomTag("moods", "drei");
    const QList<TagDef>& t = bereich(p(), "moods").tags;
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0].color, 0xFFA32D2D);
    EXPECT_EQ(t[2].color, 0xFFBA7517);
    gespeichert();
    s->addCustomTag("moods", "lyrisch");  // already offered: nothing added, still saved
    EXPECT_EQ(bereich(p(), "moods").tags.size(), 3);
    EXPECT_TRUE(gespeichert());
}

TEST_F(Etiketten, VideoausgaengeAlsTags) {
    p().videoOutputs = {VideoOutput{.surface = "Leinwand"}, VideoOutput{.surface = "Gaze"},
                        VideoOutput{.device = "Beamer 2"}};
    QList<TagDef> l = s->visibleTags("vi_geraet");
    EXPECT_EQ(labels(l), (QStringList{"Leinwand", "Gaze", "Beamer 2"}));
    s->addCustomTag("vi_geraet", " Monitor ");
    s->addCustomTag("vi_geraet", "leinwand");  // differs only in case: no new output
    ASSERT_EQ(p().videoOutputs.size(), 4);
    l = s->visibleTags("vi_geraet");
    EXPECT_EQ(l[3].label, u"Monitor");
    EXPECT_EQ(l[3].color, 0xFF639922);
    s->updateTagColor("vi_geraet", "Gaze", 0xFF000001);
    EXPECT_EQ(s->visibleTags("vi_geraet")[1].color, 0xFF000001);
}

TEST_F(Etiketten, ToggleTagZweimal) {
    s->toggleTag("s1", "q1", "tech", "snap");
    s->toggleTag("s1", "q1", "tech", "snap");
    EXPECT_TRUE(cue("q1")->tagValues.contains("tech"));
    EXPECT_TRUE(cue("q1")->tagValues.value("tech").isEmpty());
    const QString vorher = json();
    s->toggleTag("s1", "nix", "tech", "snap");
    EXPECT_EQ(json(), vorher);
    EXPECT_TRUE(gespeichert());
}

TEST_F(Etiketten, WirkungVonHand) {
    s->etikettWirkungSetzen("tech", "snap", std::nullopt);
    EXPECT_FALSE(gespeichert());
    EXPECT_TRUE(bereich(p(), "tech").tags.isEmpty());
    s->etikettWirkungSetzen("tech", "follow", QStringList{});
    ASSERT_EQ(bereich(p(), "tech").tags.size(), 1);
    EXPECT_EQ(bereich(p(), "tech").tags[0].wirkungen, QStringList{});
    EXPECT_EQ(bereich(p(), "tech").tags[0].color, 0xFF185FA5);
    s->etikettWirkungSetzen("tech", "unbekannt", QStringList{"sicher:laser"});
    EXPECT_EQ(bereich(p(), "tech").tags[1].color, 0xFF888780);
    s->etikettWirkungSetzen("nix", "a", QStringList{});
}

TEST_F(Etiketten, Farbfilter) {
    s->addCueFilter("s1", "q1", "Lee", "201");
    s->addCueFilter("s1", "q1", "Lee", "201");
    ASSERT_EQ(cue("q1")->filters.size(), 1);
    for (int i : {-1, 1}) {
        s->removeCueFilter("s1", "q1", i);
        EXPECT_EQ(cue("q1")->filters.size(), 1);
        EXPECT_TRUE(gespeichert());
    }
    s->removeCueFilter("s1", "q1", 0);
    EXPECT_TRUE(cue("q1")->filters.isEmpty());
}

// ---- Effects on the department lists ----------------------------------------------

TEST_F(Etiketten, VerfolgerFolgtDemCue) {
    cue("q1")->title = " Auftritt ";
    s->toggleTag("s1", "q1", "tech", "follow");
    ASSERT_EQ(p().verfolgerplan.size(), 1);
    const VerfolgerEinsatz& v = p().verfolgerplan[0];
    EXPECT_EQ(v.id, u"tag-q1");
    EXPECT_EQ(v.von, u"Q1");
    EXPECT_EQ(v.notiz, u"Auftritt");
    EXPECT_EQ(v.verfolger, u"V1");
    s->updateCue("s1", "q1", CueAenderung{.title = "Abgang"});
    EXPECT_EQ(p().verfolgerplan[0].notiz, u"Abgang");

    // Edited entries survive the loss of the tag, untouched ones go.
    AppStateFixtureOps::updateVerfolgerEinsatz(*s, "tag-q1", AppStateFixtureOps::VerfolgerAenderung{.person = "Anna"});
    s->toggleTag("s1", "q1", "tech", "follow");
    EXPECT_EQ(p().verfolgerplan.size(), 1);
    // Untouched again, it goes with the next pass, whichever cue that is for.
    AppStateFixtureOps::updateVerfolgerEinsatz(*s, "tag-q1", AppStateFixtureOps::VerfolgerAenderung{.person = ""});
    s->toggleTag("s1", "q2", "tech", "snap");
    EXPECT_TRUE(p().verfolgerplan.isEmpty());

    Production kopie = p();
    AppStateFixtureOps::etikettFolgenIn(*s, kopie);
    EXPECT_FALSE(AppStateFixtureOps::etikettFolgenIn(*s, kopie));
}

TEST_F(Etiketten, UmzugJeRolleUndRequisitAusTags) {
    p().roles = {Role{.id = "r1", .name = "Hamlet"}, Role{.id = "r2", .name = "Ophelia"}};
    const QString so = s->addCue("s1", QStringLiteral("sonstige"), QStringLiteral("Hamlet und Ophelia"));
    s->toggleTag("s1", so, "so_typ", "Kostüm");
    ASSERT_EQ(p().umzuege.size(), 2);
    EXPECT_EQ(p().umzuege[0].id, "tag-" + so + "-r1");
    s->cueRolleUmschalten("s1", so, "r2");
    ASSERT_EQ(p().umzuege.size(), 1);
    EXPECT_EQ(p().umzuege[0].rolle, u"r1");

    const QString rq = s->addCue("s2", QStringLiteral("requisiten"));
    s->toggleTag("s2", rq, "rq_aktion", "Uebergabe");
    ASSERT_EQ(p().propPlan.size(), 1);
    EXPECT_EQ(p().propPlan[0].name, "R" + cue(rq)->num);
    p().propPlan[0].status = "fehlt";
    s->deleteCue("s2", rq);
    EXPECT_EQ(p().propPlan.size(), 1);  // edited: kept
    // Deleting a cue removes every untouched item made from it at once.
    s->deleteCue("s1", so);
    EXPECT_TRUE(p().umzuege.isEmpty());
}

TEST_F(Etiketten, ZugbuchStandAusTitelUndRichtung) {
    p().zuege = {Zug{.id = "z1", .name = "Zug 5"}, Zug{.id = "z2", .name = "Zug 12"}};
    const QString t = s->addCue("s1", QStringLiteral("technik"), QStringLiteral("zug 12 fährt"));
    s->toggleTag("s1", t, "te_typ", "Bühnenzug");
    s->toggleTag("s1", t, "te_aktion", "Ab");
    ASSERT_EQ(p().zuege[1].staende.size(), 1);
    EXPECT_EQ(p().zuege[1].staende[0].r, u"ab");
    EXPECT_TRUE(p().zuege[0].staende.isEmpty());
    s->toggleTag("s1", t, "te_aktion", "Auf");  // both directions: none
    EXPECT_TRUE(p().zuege[1].staende.isEmpty());
}

// After an edit of one cue's fields only that cue's entries are looked at, and the lists
// stay as a pass over every cue would leave them. A change the entries follow besides
// the cues (a bar renamed) makes the next edit, of any cue, look at every cue again.
TEST_F(Etiketten, EinCueBearbeitetFolgtWieAlleCues) {
    p().roles = {Role{.id = "r1", .name = "Hamlet"}};
    s->notifyListeners();
    const std::optional<Zug> zug = AppStateFixtureOps::zugAnlegen(*s, false, QStringLiteral("Zug 5"));
    ASSERT_TRUE(zug);
    const QString t1 = s->addCue("s1", QStringLiteral("technik"), QStringLiteral("Zug 5 fährt"));
    const QString t2 = s->addCue("s2", QStringLiteral("technik"), QStringLiteral("Zug 5 fährt"));
    const QString t3 = s->addCue("s2", QStringLiteral("technik"), QStringLiteral("Zug 9 kommt"));
    const QString so = s->addCue("s1", QStringLiteral("sonstige"), QStringLiteral("Hamlet"));
    const QString rq = s->addCue("s2", QStringLiteral("requisiten"), QStringLiteral("Krone"));
    s->toggleTag("s1", "q1", "tech", "follow");
    s->toggleTag("s1", so, "so_typ", "Kostüm");
    s->toggleTag("s2", rq, "rq_aktion", "Uebergabe");
    for (const auto& [szene, t] : {std::pair{"s1", t1}, {"s2", t2}, {"s2", t3}}) {
        s->toggleTag(szene, t, "te_typ", "Bühnenzug");
        s->toggleTag(szene, t, "te_aktion", "Ab");
    }
    auto zuegeStaende = [&] {
        int n = 0;
        for (const Zug& z : p().zuege) n += int(z.staende.size());
        return n;
    };
    auto imSchritt = [&] {
        Production kopie = p();
        return !AppStateFixtureOps::etikettFolgenIn(*s, kopie);
    };
    ASSERT_EQ(zuegeStaende(), 2);
    ASSERT_EQ(p().verfolgerplan.size(), 1);
    ASSERT_EQ(p().umzuege.size(), 1);
    ASSERT_EQ(p().propPlan.size(), 1);
    ASSERT_TRUE(imSchritt());

    const std::vector<std::pair<const char*, std::function<void()>>> schritte = {
        {"title of the follow-spot cue", [&] { s->updateCue("s1", "q1", {.title = "Hamlet tritt auf"}); }},
        {"its number", [&] { s->updateCue("s1", "q1", {.cueNum = "7"}); }},
        {"a bar cue loses its direction", [&] { s->toggleTag("s1", t1, "te_aktion", "Ab"); }},
        {"a bar cue names no bar", [&] { s->updateCue("s2", t2, {.title = "ohne"}); }},
        {"the quick change loses its role", [&] { s->cueRolleUmschalten("s1", so, "r1"); }},
        {"the prop loses its tag", [&] { s->toggleTag("s2", rq, "rq_aktion", "Uebergabe"); }},
        {"a fade only", [&] { s->updateCue("s1", "q2", {.fadeIn = 3.0}); }},
    };
    for (const auto& [was, tun] : schritte) {
        tun();
        EXPECT_TRUE(s->etikettImSchritt()) << was;
        EXPECT_TRUE(imSchritt()) << was;
    }
    EXPECT_EQ(p().verfolgerplan[0].notiz, u"Hamlet tritt auf");
    EXPECT_EQ(p().verfolgerplan[0].von, u"Q7");
    EXPECT_EQ(zuegeStaende(), 0);
    EXPECT_TRUE(p().umzuege.isEmpty());
    EXPECT_TRUE(p().propPlan.isEmpty());

    // "Zug 9" now names a bar: the cue that names it gets its stand with the next edit,
    // though that edit is of another cue.
    AppStateFixtureOps::zugAendern(*s, zug->id, QStringLiteral("Zug 9"));
    EXPECT_FALSE(s->etikettImSchritt());
    s->updateCue("s1", "q2", {.title = "irgendwas"});
    EXPECT_EQ(zuegeStaende(), 1);
    EXPECT_TRUE(s->etikettImSchritt());
    EXPECT_TRUE(imSchritt());
}

// A notice that names everything (a load, an undo) leaves the entries out of step, so
// the next edit would pass over every cue. Once quiet, a pass over a copy finds them in
// step when they are, and changes nothing, neither in the production nor by a notice;
// out of step they wait for the next edit as before.
TEST_F(Etiketten, RuheZeigtObDieEintraegeImSchrittSind) {
    QSignalSpy gemeldet(s.get(), &AppState::changed);
    s->notifyListeners();
    gemeldet.clear();
    ASSERT_FALSE(s->etikettImSchritt());
    EXPECT_TRUE(warteBis([&] { return s->etikettImSchritt(); }));
    EXPECT_EQ(gemeldet.size(), 0);

    // A follow-spot tag set straight on a cue: the plan lacks its entry.
    cue("q1")->tagValues.insert(QStringLiteral("tech"), {QStringLiteral("follow")});
    s->notifyListeners();
    gemeldet.clear();
    ASSERT_FALSE(s->etikettImSchritt());
    // The check runs on a worker at low priority: its answer is awaited, not a time.
    ASSERT_TRUE(s->etikettPruefungOffen());
    ASSERT_TRUE(warteBis([&] { return !s->etikettPruefungOffen(); }));
    EXPECT_FALSE(s->etikettImSchritt());
    EXPECT_TRUE(p().verfolgerplan.isEmpty());
    EXPECT_EQ(gemeldet.size(), 0);
    // The next edit of another cue's title makes it.
    s->updateCue("s1", "q2", {.title = QStringLiteral("Abgang")});
    ASSERT_EQ(p().verfolgerplan.size(), 1);
    EXPECT_EQ(p().verfolgerplan[0].cueId, u"q1");
    EXPECT_TRUE(s->etikettImSchritt());
}

// The check runs on a worker over a snapshot: an edit made meanwhile is not judged by
// it. Here the snapshot is in step and the edit puts the production out of step.
TEST_F(Etiketten, PruefungAufDemArbeiterUebersiehtKeineBearbeitung) {
    s->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return s->etikettImSchritt(); }));

    // The worker is held until the edit is made.
    QSemaphore laeuft, frei;
    s->etikettArbeiter().start([&] {
        laeuft.release();
        frei.acquire();
    });
    ASSERT_TRUE(laeuft.tryAcquire(1, 30000 * kFristFaktor));
    s->notifyListeners();
    ASSERT_FALSE(s->etikettImSchritt());
    const bool unterwegs = warteBis([&] { return s->etikettPruefungUnterwegs(); });
    if (!unterwegs) frei.release();
    ASSERT_TRUE(unterwegs);

    cue("q1")->tagValues.insert(QStringLiteral("tech"), {QStringLiteral("follow")});
    s->notifyListeners();
    frei.release();
    ASSERT_TRUE(warteBis([&] { return !s->etikettPruefungOffen(); }));
    EXPECT_FALSE(s->etikettImSchritt());
    EXPECT_TRUE(p().verfolgerplan.isEmpty());
    // The next edit passes over every cue and makes the entry.
    s->updateCue("s1", "q2", {.title = QStringLiteral("Abgang")});
    ASSERT_EQ(p().verfolgerplan.size(), 1);
    EXPECT_TRUE(s->etikettImSchritt());
}

TEST_F(Etiketten, VideoWerteWerdenZuAusgangsnamen) {
    p().videoOutputs = {VideoOutput{.device = "Beamer", .surface = "Leinwand"},
                        VideoOutput{.device = "LED", .surface = "Rückwand"}};
    cue("a1")->tagValues.insert("vi_geraet", {"beamer", "Leinwand", "X"});
    s->toggleTag("s1", "a1", "moods", "intim");
    EXPECT_EQ(cue("a1")->tagValues.value("vi_geraet"), (QStringList{"Leinwand", "X"}));
}

}  // namespace
}  // namespace kulisso::test
