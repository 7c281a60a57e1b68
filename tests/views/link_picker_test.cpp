// Link targets, the grouping of linked prompt-book marks, and the picker dialog as a
// real offscreen window.

#include "ansicht_hilfe.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "views/cues/link_picker.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// Builds cues, scenes, a role and prompt-book marks in memory and checks what the link functions
// and the picker make of them. The fixture puts one production into an AppState; each test then
// reads it through the grouping, the target lists, the row filter or the dialog. Expected ids and
// list positions rest on the fixture's cue order c1 to c5 over both scenes, so adding or moving a
// cue there shifts them. The groups are cached until the state notifies its listeners, so tests
// that need a new result call notifyListeners first.
Cue cueMit(const QString& id, const QString& num, const QString& gewerk, const QString& titel = {},
           const QStringList& links = {}) {
    Cue c;
    c.id = id;
    c.num = num;
    c.gewerk = gewerk;
    c.title = titel;
    c.linkedCueIds = links;
    return c;
}

// The cue a mark belongs to comes before the target it links to, so a mark with only a link needs
// {} in between: marke("a", "standby", {}, "b"). The link may hold a mark id or a cue id.
TextbookMarker marke(const QString& id, const QString& typ, const QString& cueId = {}, const QString& link = {},
                     int64_t seite = 0, const QString& rolle = {}, const QString& label = {}) {
    TextbookMarker m;
    m.id = id;
    m.type = typ;
    m.cueId = cueId;
    m.linkCueId = link;
    m.page = seite;
    m.roleId = rolle;
    m.label = label;
    return m;
}

// A state with one production in memory; no store is opened.
class LinkTest : public ::testing::Test {
protected:
    // c1 and c2 link to each other, which the grouping cases rely on; c3, c4 and c5 have no links.
    // The department of c5 is deliberately unknown, so the fallback label and colour can be
    // checked.
    void SetUp() override {
        state = std::make_unique<AppState>(dir.path());
        Production p;
        p.name = QStringLiteral("Woyzeck");
        Scene a;
        a.title = QStringLiteral("Beim Hauptmann");
        a.cues = {cueMit("c1", "1", "licht", "Morgen", {"c2"}), cueMit("c2", "12", "technik", "Rasur", {"c1"}),
                  cueMit("c3", "3", "audio", "Wind")};
        Scene b;
        b.title = QStringLiteral("Freies Feld");
        b.cues = {cueMit("c4", "120", "licht", "Abend"), cueMit("c5", "7", "gibtsnicht", "Fremd")};
        p.scenes = {a, b};
        Role r;
        r.id = "r1";
        r.name = QStringLiteral("Marie");
        r.color = 0xFFAA0000;
        p.roles = {r};
        state->productions = {p};
        state->currentProd = p.id;
    }
    // Refers into the state's own list, so changes reach the code under test. The list must not be
    // empty: after productions.clear() this must not be called.
    Production& prod() { return state->productions.first(); }

    QTemporaryDir dir;
    std::unique_ptr<AppState> state;
};

// Keeps the order of the groups and of the marks in them, so a comparison also checks which mark
// leads: it is the first id of its group.
QList<QStringList> idsVon(const LinkGruppen& g) {
    QList<QStringList> r;
    for (const auto& gruppe : g) {
        QStringList ids;
        for (const TextbookMarker& m : gruppe) ids << m.id;
        r << ids;
    }
    return r;
}

}  // namespace

TEST_F(LinkTest, GruppenAlsTabelle) {
    struct Fall {
        const char* name;
        QList<TextbookMarker> marken;
        QList<QStringList> erwartet;
    };
    // In each expected group the leader comes first and the others follow in the order of the
    // input. In the last row a links to mark b, b links to cue c4, and q is the cue mark of c4:
    // all three join, q leads although it stands third, and z stays alone.
    const std::vector<Fall> faelle = {
        {"Achtung vor ihrem Cue: der Cue führt",
         {marke("w", "warning", "c4", "c4"), marke("q", "cue", "c4")},
         {{"q", "w"}}},
        {"ohne Cue-Marke: die Marke mit der Id",
         {marke("a", "standby", {}, "b"), marke("b", "auftritt")},
         {{"b", "a"}}},
        {"ins Leere: allein",
         {marke("a", "standby", {}, "nix"), marke("b", "auftritt")},
         {{"a"}, {"b"}}},
        {"zwei verknüpfte Cues: der erste führt",
         {marke("q1", "cue", "c1"), marke("x", "warning"), marke("q2", "cue", "c2")},
         {{"q1", "q2"}, {"x"}}},
        {"zwei verknüpfte Cues, eine Marke hängt am zweiten",
         {marke("q1", "cue", "c1"), marke("q2", "cue", "c2"), marke("s", "standby", {}, "c2")},
         {{"q2", "q1", "s"}}},
        {"alle mit Verknüpfung: die erste führt",
         {marke("a", "standby", {}, "b"), marke("b", "auftritt", {}, "a")},
         {{"a", "b"}}},
        {"zwei Cue-Marken eines Cues: nur die spätere über die Cue-Id",
         {marke("q1", "cue", "c3"), marke("q2", "cue", "c3"), marke("w", "warning", {}, "c3")},
         {{"q1"}, {"q2", "w"}}},
        {"fehlende Marken nehmen nicht teil",
         {marke("q1", "cue", "c1"), marke("w", "warning", {}, "anderswo")},
         {{"q1"}, {"w"}}},
        {"eine Kette über drei",
         {marke("a", "warning", {}, "b"), marke("b", "standby", {}, "c4"), marke("q", "cue", "c4"), marke("z", "auftritt")},
         {{"q", "a", "b"}, {"z"}}},
    };
    for (const Fall& f : faelle) {
        // Drops the groups cached by the row before, so each row is computed anew.
        state->notifyListeners();
        EXPECT_EQ(idsVon(*groupLinkedMarkers(*state, f.marken)), f.erwartet) << f.name;
    }
}

TEST_F(LinkTest, GruppenKommenAusDemCacheBisZurNaechstenMeldung) {
    const QList<TextbookMarker> m = {marke("q1", "cue", "c1"), marke("q2", "cue", "c2")};
    const auto erst = groupLinkedMarkers(*state, m);
    // Compares addresses, not contents: only a cached result gives the same object again.
    EXPECT_EQ(groupLinkedMarkers(*state, m).get(), erst.get());
    // A second key does not disturb the first entry.
    groupLinkedMarkers(*state, {marke("z", "warning")});
    EXPECT_EQ(groupLinkedMarkers(*state, m).get(), erst.get());
    state->notifyListeners();
    const auto neu = groupLinkedMarkers(*state, m);
    // erst is still held here, so the new result cannot have been given its address by chance.
    EXPECT_NE(neu.get(), erst.get());
    EXPECT_EQ(idsVon(*neu), idsVon(*erst));
}

TEST_F(LinkTest, CueZiele) {
    const QList<LinkTarget> alle = allCueTargets(*state);
    ASSERT_EQ(alle.size(), 5);
    // The label joins a letter for the department and the cue number: "technik" and "12" give T12.
    EXPECT_EQ(alle[1].label, QStringLiteral("T12"));
    EXPECT_EQ(alle[1].gewerk, QStringLiteral("Technik"));
    EXPECT_EQ(alle[1].context, QStringLiteral("Beim Hauptmann"));
    // -1 stands for a target without a page; 0 is a real page.
    EXPECT_EQ(alle[1].page, -1);
    // An unknown department leaves the name empty and takes a fixed fallback colour instead of
    // dropping the cue.
    EXPECT_EQ(alle[4].gewerk, QString());
    EXPECT_EQ(alle[4].color.rgba(), 0xFF185FA5u);
    // Both ways of leaving cues out at once: c3 through the list, c1 through the single id.
    const QList<LinkTarget> ohne = allCueTargets(*state, {"c3"}, QStringLiteral("c1"));
    QStringList ids;
    for (const auto& t : ohne) ids << t.id;
    EXPECT_EQ(ids, (QStringList{"c2", "c4", "c5"}));
    EXPECT_EQ(LinkTarget::fromCue(prod().scenes[0].cues[0], "S", 3).page, 3);
    // First a production without scenes, then no production at all; both must give empty lists.
    prod().scenes.clear();
    EXPECT_TRUE(allCueTargets(*state).isEmpty());
    state->productions.clear();
    EXPECT_TRUE(allCueTargets(*state).isEmpty());
    EXPECT_FALSE(isMarkerLinkTarget(*state, "w"));
}

TEST_F(LinkTest, MarkenZiele) {
    // Nine marks, of which the cue mark q and the note n are no targets. They stand last, so t[0]
    // to t[6] match the first seven marks by position.
    prod().textbookMarkers = {marke("w1", "warning", "c2", {}, 4), marke("w2", "warning", "weg", {}, 1, {}, "Vorsicht"),
                              marke("w3", "warning", "weg"), marke("w4", "warning", "c5"),
                              marke("s1", "standby", {}, {}, 2, "r1"), marke("s2", "standby", {}, {}, 2, "weg"),
                              marke("a1", "auftritt", {}, {}, 0, "r1"), marke("q", "cue", "c1"), marke("n", "notiz")};
    state->notifyListeners();
    // The texts follow the language of the widget passed in, so one state can be read in German
    // and English side by side.
    QWidget de, en;
    setzeAnsichtsSprache(&de, QStringLiteral("de"));
    setzeAnsichtsSprache(&en, QStringLiteral("en"));
    const QList<LinkTarget> t = markerLinkTargets(&de, *state);
    ASSERT_EQ(t.size(), 7);
    EXPECT_EQ(t[0].label, QStringLiteral("Achtung T12"));
    EXPECT_EQ(t[0].color.rgba(), quint32(gewerkFarbe("technik")));
    EXPECT_EQ(t[0].page, 4);
    // The cue "weg" does not exist, so the mark's own label is shown; w3 has no label either and
    // falls back to the plain "Achtung".
    EXPECT_EQ(t[1].label, QStringLiteral("Vorsicht"));
    EXPECT_EQ(t[1].color.rgba(), quint32(gewerkFarbe("licht")));
    EXPECT_EQ(t[2].label, QStringLiteral("Achtung"));
    // The cue c5 exists but its department is unknown: its number still appears, with the letter
    // Q.
    EXPECT_EQ(t[3].label, QStringLiteral("Achtung Q7"));
    EXPECT_EQ(t[3].color.rgba(), 0xFFFFB300u);
    EXPECT_EQ(t[4].label, QStringLiteral("Bereit: Marie"));
    EXPECT_EQ(t[4].color.rgba(), 0xFFAA0000u);
    EXPECT_EQ(t[4].gewerk, QStringLiteral("Stand-by"));
    // A missing role gives the general word for a role and a fixed colour, where s1 takes name and
    // colour from Marie.
    EXPECT_EQ(t[5].label, QStringLiteral("Bereit: Rolle"));
    EXPECT_EQ(t[5].color.rgba(), 0xFF5C6BC0u);
    EXPECT_EQ(t[6].label, QStringLiteral("Marie"));
    EXPECT_EQ(t[6].gewerk, QStringLiteral("Auftritt"));
    const QList<LinkTarget> te = markerLinkTargets(&en, *state);
    EXPECT_EQ(te[5].label, QStringLiteral("Bereit: Role"));
    EXPECT_EQ(te[6].gewerk, QStringLiteral("Entrance"));
    for (const char* id : {"w1", "s2", "a1"}) EXPECT_TRUE(isMarkerLinkTarget(*state, id)) << id;
    // A cue's id such as c1 is not a mark's id, so it is refused like an unknown one.
    for (const char* id : {"q", "n", "c1", "nix"}) EXPECT_FALSE(isMarkerLinkTarget(*state, id)) << id;
}

TEST_F(LinkTest, PickerZeilenUndChips) {
    QList<LinkTarget> t = allCueTargets(*state);
    // Both have page 0 while the cues have -1, and their labels run against the order they are
    // added in, so the sorting shows. The empty department of c5 gives no chip.
    t.append(LinkTarget{"m1", "Z", "", "", "Achtung", QColor(Qt::red), ic::notifications_active, 0});
    t.append(LinkTarget{"m2", "A", "", "", "Achtung", QColor(Qt::green), ic::notifications_active, 0});
    // Chips in order of appearance, each in the colour of its last target.
    const auto chips = linkPickerChips(t);
    QStringList namen;
    for (const auto& c : chips) namen << c.first;
    EXPECT_EQ(namen, (QStringList{"Licht", "Technik", "Audio", "Achtung"}));
    EXPECT_EQ(chips[3].second, QColor(Qt::green));
    // Pages first, then by label; without page last.
    QStringList ids;
    for (const auto& z : linkPickerZeilen(t, "alle", "")) ids << z.id;
    EXPECT_EQ(ids.mid(0, 2), (QStringList{"m2", "m1"}));
    ids.clear();
    // The search text is trimmed and compared without regard to case, so "  t12 " finds T12.
    for (const auto& z : linkPickerZeilen(t, "alle", "  t12 ")) ids << z.id;
    EXPECT_EQ(ids, QStringList{"c2"});
    ids.clear();
    for (const auto& z : linkPickerZeilen(t, "Licht", "")) ids << z.id;
    EXPECT_EQ(ids, (QStringList{"c1", "c4"}));
    ids.clear();
    // The search also covers the context: "feld" matches only the scene title "Freies Feld" of c4
    // and c5.
    for (const auto& z : linkPickerZeilen(t, "alle", "feld")) ids << z.id;
    EXPECT_EQ(ids, (QStringList{"c4", "c5"}));
}

TEST_F(LinkTest, PickerDialog) {
    // The process language outlives this test, so the old value is kept and set again on the last
    // line.
    const QString vorher = prozessSprache();
    setzeSprache(QStringLiteral("de"));
    QWidget fenster;
    fenster.resize(1000, 800);
    setzeAnsichtsSprache(&fenster, QStringLiteral("de"));
    fenster.show();
    QString gewaehlt;
    // Shared by the callbacks of all three dialogs: it must stay at 1 after the first pick, so a
    // call on cancel or Escape would show.
    int aufrufe = 0;
    auto* d = LinkPickerDialog::zeigen(&fenster, QStringLiteral("Q1 verknüpfen mit …"), allCueTargets(*state, {}, QStringLiteral("c1")),
                                       [&](const QString& id) {
                                           gewaehlt = id;
                                           ++aufrufe;
                                       });
    // Becomes null when the dialog is deleted, which a plain pointer could not tell.
    QPointer<LinkPickerDialog> wache(d);
    ASSERT_TRUE(test::warteBis([&] { return d->isVisible(); }));
    EXPECT_EQ(d->suchFeld()->placeholderText(), QStringLiteral("Cue suchen… (Nummer, Titel, Gewerk)"));
    EXPECT_LE(d->width(), LinkPickerDialog::kBreite);
    EXPECT_LE(d->height(), LinkPickerDialog::kHoehe);
    EXPECT_TRUE(d->chipLeiste()->isVisible());
    EXPECT_NE(d->findChild<QPushButton*>("chip-alle"), nullptr);
    EXPECT_EQ(d->findChild<QPushButton*>("chip-alle")->text(), QStringLiteral("Alle"));
    // Five cues less c1, which was left out when the targets were listed.
    EXPECT_EQ(d->gezeigteIds().size(), 4);
    const QImage bild = test::bildSpeichern(d, QStringLiteral("link_picker"));
    // The image is measured in device pixels: at a ratio of 2, a dialog 500 wide gives an image
    // 1000 wide.
    EXPECT_EQ(bild.width(), d->width() * bild.devicePixelRatio());

    QTest::keyClicks(d->suchFeld(), QStringLiteral("zzz"));
    EXPECT_TRUE(d->gezeigteIds().isEmpty());
    EXPECT_TRUE(d->leerText()->isVisible());
    EXPECT_EQ(d->leerText()->text(), QStringLiteral("Keine Treffer"));
    // Search text and chip filter together, so "zzz" has to go before the chip can show its row.
    d->suchFeld()->clear();
    QTest::mouseClick(d->findChild<QPushButton*>("chip-Technik"), Qt::LeftButton);
    EXPECT_EQ(d->gewaehlterChip(), QStringLiteral("Technik"));
    ASSERT_EQ(d->gezeigteIds(), QStringList{"c2"});
    // A click on the row picks it after the dialog closed.
    const QRect r = d->liste()->visualRect(d->liste()->model()->index(0, 0));
    QTest::mouseClick(d->liste()->viewport(), Qt::LeftButton, {}, r.center());
    // Checked without waiting: the callback has run by the time mouseClick returns. The deletion
    // may come later through the event loop, hence the wait below.
    EXPECT_EQ(gewaehlt, QStringLiteral("c2"));
    EXPECT_EQ(aufrufe, 1);
    EXPECT_TRUE(test::warteBis([&] { return wache.isNull(); }));

    // Cancel: no call. One department only: no chips.
    auto* d2 = LinkPickerDialog::zeigen(&fenster, "x", {allCueTargets(*state)[0]}, [&](const QString&) { ++aufrufe; });
    EXPECT_FALSE(d2->chipLeiste()->isVisible());
    QTest::mouseClick(d2->findChild<QPushButton*>("link-picker-abbrechen"), Qt::LeftButton);
    EXPECT_EQ(aufrufe, 1);
    // Escape closes without a pick too.
    QPointer<LinkPickerDialog> d3 = LinkPickerDialog::zeigen(&fenster, "y", allCueTargets(*state), [&](const QString&) { ++aufrufe; });
    QTest::keyClick(d3->suchFeld(), Qt::Key_Escape);
    // The dialog may already be deleted during the wait, so the null check has to come before
    // isVisible.
    EXPECT_TRUE(test::warteBis([&] { return d3.isNull() || !d3->isVisible(); }));
    EXPECT_EQ(aufrufe, 1);
    setzeSprache(vorher);
}
