// What the performance page and its side column show: marks placed in both cue layouts,
// label stacks kept apart, notes and strikes, taps that select, the running block, the
// upcoming preview and the music countdown.

#include "vp_hilfe.h"

#include "l10n/app_localizations.h"
#include "screens/vorstellung/vorstellung_pdf_karten.h"
#include "screens/vorstellung/vorstellung_pdf_seite.h"
#include "screens/vorstellung/vorstellung_vorschau.h"
#include "screens/textbook/marken_stil.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "utils/vorstellung/stapel_ohne_ueberlappen.h"

#include <QMouseEvent>
#include <QTest>

using namespace kulisso;
using namespace kulisso::test;

namespace {

using Seite = VorstellungSeite;

// Adds lookups into the page's geometry and a tap to the shared fixture. The groups belong to the
// page view, so a pointer from gruppeVon holds only until the next rebuild; after neu() it has to
// be fetched again.
class VorstellungMarken : public VorstellungPdfTest {
protected:
    const Seite::Layout& g() { return pdf_->seitenAnsicht()->geometrie(); }
    // Matches the first mark of a group only. The id of a later member finds nothing, so a null
    // result can also mean that the mark was sorted into another mark's group.
    const Seite::Gruppe* gruppeVon(const QString& kopfId) {
        for (const Seite::Gruppe& gr : g().gruppen)
            if (gr.marken.first().id == kopfId) return &gr;
        return nullptr;
    }
    // The position is in the coordinates of the page view, the same ones the rectangles in its
    // geometry use, so a badge's centre can be passed on unchanged.
    void tippen(QPointF pos) {
        QWidget* w = pdf_->seitenAnsicht();
        QTest::mousePress(w, Qt::LeftButton, {}, pos.toPoint());
        QTest::mouseRelease(w, Qt::LeftButton, {}, pos.toPoint());
    }
};

// An item is its wished centre and its height; the result is the top edge. {50, 20} therefore
// wishes for 40, and {55, 20} for 45, but the gap of 6 below the first item moves it to 40 + 20 +
// 6 = 66.
TEST(StapelOhneUeberlappen, Tabelle) {
    struct Fall {
        const char* name;
        QList<StapelItem> items;
        double grenze, abstand;
        std::optional<QList<double>> reihenfolge;
        QList<double> tops;
    };
    // Two rows show the push from the end. With the limit at 300 the last item of height 20 ends
    // up at 280 and the one before it at 280 - 6 - 20 = 254. With three items of 40 in 60, the
    // last gets 20 and the others would fall below 0, so they stop there and overlap.
    const QList<Fall> faelle = {
        {"apart: where wished", {{50, 20}, {150, 20}}, 300, 6, std::nullopt, {40, 140}},
        {"close: pushed down by the gap", {{50, 20}, {55, 20}}, 300, 6, std::nullopt, {40, 66}},
        {"input order kept in the result", {{55, 20}, {50, 20}}, 300, 6, std::nullopt, {66, 40}},
        {"above 0: raised to 0", {{2, 20}}, 300, 6, std::nullopt, {0}},
        {"past the end: pushed back up", {{295, 20}, {298, 20}}, 300, 6, std::nullopt, {254, 280}},
        {"does not fit: the top ones overlap at 0", {{10, 40}, {20, 40}, {30, 40}}, 60, 6, std::nullopt, {0, 0, 20}},
        {"equal keys keep the input order", {{100, 10}, {100, 10}}, 300, 4, QList<double>{0.5, 0.5}, {95, 109}},
        {"order by the given keys", {{100, 10}, {100, 10}}, 300, 4, QList<double>{0.6, 0.5}, {109, 95}},
    };
    for (const Fall& f : faelle) {
        const QList<double> tops = stapelOhneUeberlappen(f.items, f.grenze, f.abstand, f.reihenfolge);
        // The sizes have to agree before the loop, which indexes the expected list by the length
        // of the result.
        ASSERT_EQ(tops.size(), f.tops.size()) << f.name;
        for (int i = 0; i < tops.size(); ++i) EXPECT_DOUBLE_EQ(tops[i], f.tops[i]) << f.name << " item " << i;
    }
}

TEST(SeiteEinpassen, MarginRoomAndAspect) {
    struct Fall {
        const char* name;
        QSizeF verfuegbar;
        double verhaeltnis, reserve;
        QSizeF erwartet;
    };
    // The aspect is width divided by height. With 600 available and 150 reserved, 450 remain and
    // give a height of 450 / 0.5 = 900. In the row with 2000 by 800 the height allows only 400 of
    // width, so the reserve fits beside the page and takes nothing from it.
    const QList<Fall> faelle = {
        {"width limits, nothing reserved", {600, 2000}, 0.5, 0, {600, 1200}},
        {"width limits, outside labels: 150 narrower", {600, 2000}, 0.5, 150, {450, 900}},
        {"height limits: the labels cost nothing", {2000, 800}, 0.5, 150, {400, 800}},
        {"no stored aspect: 0.707", {707, 5000}, 0.0, 0, {707, 1000}},
        {"reserve beyond the width: nothing left", {100, 800}, 0.7, 342, {0, 0}},
    };
    for (const Fall& f : faelle) {
        const QSizeF s = Seite::seiteEinpassen(f.verfuegbar, f.verhaeltnis, f.reserve);
        EXPECT_NEAR(s.width(), f.erwartet.width(), 1e-6) << f.name;
        EXPECT_NEAR(s.height(), f.erwartet.height(), 1e-6) << f.name;
    }
    // The 342 is also the reserve in the last case above, where it exceeds the available width of
    // 100.
    EXPECT_EQ(Seite::notizSpalteBreite(12), 190);
    EXPECT_EQ(Seite::notizSpalteBreite(30), 342);
}

TEST_F(VorstellungMarken, OutsideLabelsStayApartWithBentAndStraightLines) {
    state().tbCueLayout = QStringLiteral("aussen");
    prod().textbookMarkers = {vpMarke("a", "cue", 0, 0.5, 0.30, "c1"), vpMarke("b", "cue", 0, 0.01, 0.30, "c2"),
                              vpMarke("c", "cue", 0, 0.0, 0.80, "c3")};
    // The page has to be laid out once before the marks can be placed: the distance of 5 points is
    // turned into a fraction of the page height, which is known only now. At a height of 500 it
    // would be 0.01, so b would move to 0.31.
    ASSERT_NO_FATAL_FAILURE(oeffnen(1, QSize(1000, 700)));
    const double h = g().seite.height();
    ASSERT_GT(h, 100);
    // b 5 points below a.
    prod().textbookMarkers[1].y = 0.30 + 5.0 / h;
    neu();
    const Seite::Gruppe* a = gruppeVon("a");
    const Seite::Gruppe* b = gruppeVon("b");
    const Seite::Gruppe* c = gruppeVon("c");
    ASSERT_TRUE(a && b && c);
    // The marks are 5 apart, less than a label is high, so without stacking the two labels would
    // overlap. The tiny allowance covers rounding in the sum of doubles.
    EXPECT_GE(b->stapel.top() - a->stapel.bottom(), 6 - 1e-9);
    // a stands at its mark: a straight line from the page's left edge.
    EXPECT_FALSE(a->geknickt);
    for (const QPointF& q : a->linie) EXPECT_NEAR(q.y(), a->punkt.y(), 1e-9);
    EXPECT_NEAR(a->linie.first().x(), g().seite.left(), 1e-9);
    EXPECT_DOUBLE_EQ(a->linienBreite, 1.2);
    // b was pushed down: bent; its mark lies less than 26 from the edge, so the line runs
    // level half way and then to the mark.
    EXPECT_TRUE(b->geknickt);
    EXPECT_EQ(b->linie.size(), 3);
    // A bent line further right has its elbow at 6 and 20.
    prod().textbookMarkers[1].x = 0.5;
    neu();
    b = gruppeVon("b");
    ASSERT_TRUE(b->geknickt);
    ASSERT_EQ(b->linie.size(), 4);
    EXPECT_NEAR(b->linie[1].x() - b->linie[0].x(), 6, 1e-9);
    EXPECT_NEAR(b->linie[2].x() - b->linie[0].x(), 20, 1e-9);
    // A mark at the left edge keeps a tap strip 24 wide.
    c = gruppeVon("c");
    EXPECT_EQ(c->tapStreifen.width(), 24);
    EXPECT_EQ(c->tapStreifen.height(), 20);
    // The labels stand in the outside column, 2 from its right edge (the rebuild above
    // made new groups: look a up again).
    a = gruppeVon("a");
    EXPECT_NEAR(a->stapel.right(), g().labelSpalte.right() - 2, 1e-9);
}

TEST_F(VorstellungMarken, GroupLabelsFramesAndGradient) {
    state().tbCueLayout = QStringLiteral("aussen");
    // The last argument ties a mark to the cue that heads its group: t names c1, the cue of l, and
    // n names c5, the cue of m. That makes two groups out of four marks, found below by their
    // heads l and m.
    prod().textbookMarkers = {
        // A lighting cue with a sound cue: two labels, framed, a two-colour line.
        vpMarke("l", "cue", 0, 0.5, 0.2, "c1"), vpMarke("t", "cue", 0, 0.5, 0.24, "c4", "c1"),
        // Two lighting cues: merged into one label, unframed.
        vpMarke("m", "cue", 0, 0.5, 0.6, "c5"), vpMarke("n", "cue", 0, 0.5, 0.62, "c6", "c5")};
    ASSERT_NO_FATAL_FAILURE(oeffnen(1));
    const Seite::Gruppe* lt = gruppeVon("l");
    const Seite::Gruppe* mn = gruppeVon("m");
    ASSERT_TRUE(lt && mn);
    EXPECT_EQ(lt->badges.size(), 2);
    EXPECT_TRUE(lt->gerahmt);
    EXPECT_EQ(lt->farben.size(), 2);
    EXPECT_DOUBLE_EQ(lt->linienBreite, 1.6);
    // The stack is 58 high: two labels of 22, the 4 between them and a further 10.
    EXPECT_NEAR(lt->stapel.height(), 2 * 22 + 4 + 10, 1e-9);
    EXPECT_EQ(mn->badges.size(), 1);
    EXPECT_FALSE(mn->gerahmt);
    // Merging loses no mark: the single label still lists both.
    EXPECT_EQ(mn->badges.first().marken.size(), 2);
    // A page with marks in this layout is 150 narrower than it would be without.
    const double mit = g().seite.width();
    prod().textbookMarkers.clear();
    neu();
    const double ohne = g().seite.width();
    // The difference is the full 150 only if the width limits the page without marks. If the
    // height limits it, the page could not use the freed width: a view 1000 high allows about 707,
    // however wide it is. Then the test asks only that the marks do not make the page wider.
    if (ohne < pdf_->seitenAnsicht()->height() * 0.707 - 1) EXPECT_NEAR(ohne - mit, 150, 1.0);
    else EXPECT_LE(mit, ohne);
}

TEST_F(VorstellungMarken, FreeLayoutPlacesBadgesAndStacksWithinThePage) {
    state().tbCueLayout = QStringLiteral("frei");
    prod().textbookMarkers = {vpMarke("e", "cue", 0, 1.0, 0.5, "c1"), vpMarke("g1", "cue", 0, 1.0, 0.2, "c2"),
                              vpMarke("g2", "cue", 0, 1.0, 0.21, "c4", "c2"), vpMarke("o", "cue", 0, 0.0, 0.0, "c3")};
    ASSERT_NO_FATAL_FAILURE(oeffnen(1));
    // This is a copy, not a reference into the geometry, so it stays valid whatever the page
    // rebuilds later.
    const QRectF s = g().seite;
    EXPECT_TRUE(g().labelSpalte.isEmpty());
    const Seite::Gruppe* e = gruppeVon("e");
    const Seite::Gruppe* gr = gruppeVon("g1");
    const Seite::Gruppe* o = gruppeVon("o");
    ASSERT_TRUE(e && gr && o);
    EXPECT_TRUE(e->einzeln);
    // At x 1.0 a badge would start on the page's right edge. A single badge is held so that 12 of
    // it remain on the page, and a stack so that 60 remain; the mark at (0, 0) needs no shift.
    EXPECT_NEAR(e->stapel.left() - s.left(), s.width() - 12, 1e-9);
    EXPECT_NEAR(gr->stapel.left() - s.left(), s.width() - 60, 1e-9);
    EXPECT_NEAR(o->stapel.left(), s.left(), 1e-9);
    EXPECT_NEAR(o->stapel.top(), s.top(), 1e-9);

    // A tap on a stack's badge selects that label's first mark; a single badge does not react.
    const int vorher = auswahlen_;
    tippen(e->badges.first().rect.center());
    EXPECT_EQ(pdf_->ausgewaehlt(), -1);
    tippen(gr->badges.last().rect.center());
    const QList<TextbookMarker> marken = pdf_->pageMarkers();
    // The selection is an index into the marks of the page, with -1 for none, so it is checked
    // before it is used as an index.
    ASSERT_GE(pdf_->ausgewaehlt(), 0);
    EXPECT_EQ(marken[pdf_->ausgewaehlt()].id, gruppeVon("g1")->badges.last().marken.first().id);
    EXPECT_EQ(auswahlen_, vorher + 1);
    // The selected group is live, the others are not.
    for (const Seite::Badge& b : gruppeVon("g1")->badges) EXPECT_TRUE(b.live);
    EXPECT_FALSE(gruppeVon("e")->badges.first().live);
}

TEST_F(VorstellungMarken, NotesColumnAndStrikes) {
    state().tbCueLayout = QStringLiteral("frei");
    // Nine notes, so that the last can be compared with the first for its colour. The first two
    // share y 0.5 and the rest run from 0.10 to 0.40, above them on the page.
    for (int i = 0; i < 9; ++i) {
        TextbookNote n;
        n.id = QStringLiteral("n%1").arg(i);
        n.page = 0;
        n.y = i < 2 ? 0.5 : 0.05 * i;
        n.text = i == 0 ? QString() : QStringLiteral("Notiz %1").arg(i);
        n.hasArrow = i == 1;
        n.arrowX = 0.4;
        n.arrowY = 0.45;
        prod().textbookNotes.append(n);
    }
    TextbookStrike st;
    st.page = 0;
    st.x1 = 0.1, st.y1 = 0.1, st.x2 = 0.9, st.y2 = 0.1;
    st.color = 0xFF112233;
    prod().textbookStrikes = {st};
    ASSERT_NO_FATAL_FAILURE(oeffnen(1));
    const auto& ns = g().notizen;
    ASSERT_EQ(ns.size(), 9);
    // An empty note shows the word for a note instead. The checks on the first two entries also
    // show that the list keeps the stored order, although these two notes stand lowest on the
    // page.
    EXPECT_EQ(ns[0].text, QStringLiteral("Notiz"));
    EXPECT_EQ(ns[8].farbe, ns[0].farbe);
    EXPECT_NE(ns[1].farbe, ns[0].farbe);
    // Every note has arrow coordinates, but only the second has hasArrow set; the flag decides,
    // not the coordinates.
    EXPECT_FALSE(ns[0].pfeil.has_value());
    ASSERT_TRUE(ns[1].pfeil.has_value());
    EXPECT_NEAR(ns[1].pfeil->p1().x(), g().seite.right(), 1e-9);
    // Equal y: stored order, 4 apart.
    EXPECT_NEAR(ns[1].box.top() - ns[0].box.bottom(), 4, 1e-9);
    EXPECT_NEAR(g().notizSpalte.width(), 190, 1e-9);
    EXPECT_NEAR(ns[0].box.left(), g().notizSpalte.left() + 8, 1e-9);
    // A strike's change shows at the next build.
    ASSERT_EQ(g().striche.size(), 1);
    // The strike is changed in place and the list keeps its length, so a rebuild that looked only
    // at the number of strikes would miss it.
    prod().textbookStrikes[0].color = 0xFF445566;
    prod().textbookStrikes[0].width = 9;
    neu();
    EXPECT_EQ(g().striche[0].color, 0xFF445566);
    EXPECT_EQ(g().striche[0].width, 9);
}

TEST_F(VorstellungMarken, RunningBlockFollowsTheSelection) {
    Role r;
    r.id = QStringLiteral("rolle");
    r.name = QStringLiteral("Gretchen");
    prod().roles = {r};
    prod().scenes[0].cues[0].schild = QStringLiteral("Sonne");
    prod().textbookMarkers = {vpMarke("a", "cue", 0, 0.3, 0.2, "c1"), vpMarke("b", "cue", 0, 0.3, 0.3, "c2", "c1"),
                              vpMarke("x", "cue", 1, 0.3, 0.3, "c3", "c1"), vpMarke("w", "warning", 0, 0.3, 0.5),
                              vpMarke("s", "standby", 0, 0.3, 0.7)};
    // No role has this id, since the only one is called \"rolle\". The standby mark must then show
    // the general word and not the name of the role that does exist.
    prod().textbookMarkers[4].roleId = QStringLiteral("geloescht");
    ASSERT_NO_FATAL_FAILURE(oeffnen(2));
    VorstellungLaufend* l = pdf_->laufend();
    EXPECT_EQ(l->art(), VorstellungLaufend::Art::NochNichts);
    EXPECT_EQ(l->text(), QStringLiteral("Noch nichts gefeuert: GO startet den ersten Cue."));
    // The number counts the marks of the shown page, not the production's list. Page 0 holds a, b,
    // w and s, so s has index 3 here although it is the fifth mark stored.
    pdf_->setzeAusgewaehlt(0);
    EXPECT_EQ(l->art(), VorstellungLaufend::Art::Gruppe);
    EXPECT_EQ(l->text(), QStringLiteral("GRUPPE · 2"));  // the member on page 2 is not counted
    ASSERT_EQ(l->karten().size(), 2);
    EXPECT_EQ(l->karten()[0].stil.text, QStringLiteral("Sonne"));
    // A tap on a card of the group selects it.
    const int vorher = auswahlen_;
    QTest::mouseClick(l, Qt::LeftButton, {}, l->karten()[1].rect.center().toPoint());
    EXPECT_EQ(pdf_->ausgewaehlt(), 1);
    EXPECT_EQ(auswahlen_, vorher + 1);

    struct Fall {
        int index;
        QString text;
        QColor farbe;
        std::optional<QColor> punkt;
    };
    // Both rows are marks without a group, so each shows one card. Only the standby mark carries a
    // dot.
    const QList<Fall> faelle = {
        {2, QStringLiteral("Achtung"), QColor(0xFF, 0xC1, 0x07), std::nullopt},
        {3, QStringLiteral("Bereit: Rolle"), QColor(0x6B, 0x6B, 0x6B), QColor(0x5C, 0x6B, 0xC0)},
    };
    for (const Fall& f : faelle) {
        pdf_->setzeAusgewaehlt(f.index);
        ASSERT_EQ(l->art(), VorstellungLaufend::Art::Karte);
        EXPECT_EQ(l->karten()[0].stil.text, f.text);
        EXPECT_EQ(l->karten()[0].stil.farbe, f.farbe);
        EXPECT_EQ(l->karten()[0].stil.punkt, f.punkt);
    }
    setzeSprache(QStringLiteral("en"));
    EXPECT_EQ(vsMarkerStyle(state(), prod().textbookMarkers[4]).text, QStringLiteral("Standby: Rolle"));
    // The texts expected further down are German again.
    setzeSprache(QStringLiteral("de"));
    pdf_->goToPage(1);
    // Mark x names c1 as the head of its group, but no other member is on this page, so it appears
    // as a single card and not as a group.
    pdf_->zeigeSeite(1, 0);
    EXPECT_EQ(l->art(), VorstellungLaufend::Art::Karte);
    prod().textbookMarkers.removeIf([](const TextbookMarker& m) { return m.page == 1; });
    neu();
    EXPECT_EQ(l->art(), VorstellungLaufend::Art::KeineMarken);
    EXPECT_EQ(l->text(), QStringLiteral("Keine Cues auf dieser Seite"));
}

TEST(VorstellungUpcoming, Tabelle) {
    // Page p holds marks "p.0", "p.1", ... as many as `anzahl[p]`.
    const QList<int> anzahl = {3, 0, 2, 15};
    const auto marken = [&](int p) {
        QList<TextbookMarker> l;
        for (int i = 0; i < anzahl.value(p); ++i) l << vpMarke(QStringLiteral("%1.%2").arg(p).arg(i), "cue", p, 0.5, 0.1 * i);
        return l;
    };
    const auto ids = [](const QList<KommendeMarke>& k) {
        QStringList l;
        for (const KommendeMarke& m : k) l << m.m.id + QLatin1Char('@') + QString::number(m.page);
        return l;
    };
    struct Fall {
        const char* name;
        int page, selected;
        QStringList erwartet;
    };
    // The result stops at twelve marks. From the start these are 3 of page 0, 2 of page 2 and the
    // first 7 of page 3; after the last mark of page 0 they are 2 and 10. On page 3 the fifteenth
    // mark has index 14, so nothing follows it.
    const QList<Fall> faelle = {
        {"nothing selected: from the first mark", 0, -1, {"0.0@0", "0.1@0", "0.2@0", "2.0@2", "2.1@2", "3.0@3", "3.1@3", "3.2@3", "3.3@3", "3.4@3", "3.5@3", "3.6@3"}},
        {"after the selection, over an empty page", 0, 2, {"2.0@2", "2.1@2", "3.0@3", "3.1@3", "3.2@3", "3.3@3", "3.4@3", "3.5@3", "3.6@3", "3.7@3", "3.8@3", "3.9@3"}},
        {"last page after its last mark", 3, 14, {}},
        {"last page, one left", 3, 13, {"3.14@3"}},
    };
    for (const Fall& f : faelle) EXPECT_EQ(ids(vsUpcoming(f.page, 4, f.selected, marken)), f.erwartet) << f.name;
}

TEST_F(VorstellungMarken, UpcomingPreviewPutsTheNextGroupFirst) {
    prod().scenes[0].cues[6].position = QStringLiteral("Hinten links");
    prod().textbookMarkers = {
        vpMarke("a", "cue", 0, 0.3, 0.2, "c1"), vpMarke("b", "cue", 0, 0.3, 0.22, "c2", "c1"),
        vpMarke("c", "cue", 0, 0.3, 0.24, "c3", "c1"), vpMarke("d", "cue", 0, 0.3, 0.6, "c5"),
        vpMarke("e", "cue", 1, 0.3, 0.3, "c6"), vpMarke("f", "cue", 1, 0.3, 0.4, "c7")};
    ASSERT_NO_FATAL_FAILURE(oeffnen(2));
    VorstellungVorschau* v = pdf_->vorschau();
    // The checks below index the rows up to 5, so the test has to stop here if there are fewer.
    ASSERT_EQ(v->zeilen().size(), 6);
    EXPECT_EQ(v->gruppenGroesse(), 3);
    EXPECT_EQ(v->gruppenText(), QStringLiteral("3 zusammen"));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(v->zeilen()[i].inGruppe) << i;
    EXPECT_FALSE(v->zeilen()[3].inGruppe);
    EXPECT_EQ(v->seitenText(v->zeilen()[3]), QString());           // same page
    EXPECT_EQ(v->seitenText(v->zeilen()[4]), QStringLiteral("S.2"));
    EXPECT_EQ(v->seitenText(v->zeilen()[5]), QString());           // position plate instead
    // After the group the next one is a single mark: no count.
    pdf_->setzeAusgewaehlt(2);
    EXPECT_EQ(v->gruppenGroesse(), 1);
    EXPECT_EQ(v->gruppenText(), QString());
    // A tap on a row turns to its page.
    const QRectF r = v->zeilen()[1].rect;
    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(int(r.center().x()), int(r.center().y() + 30 + 1)));
    EXPECT_EQ(pdf_->seite(), 1);
    EXPECT_EQ(pdf_->ausgewaehlt(), -1);
}

TEST_F(VorstellungMarken, MusicCountdownLeavesOutPassedAndHandFiredCues) {
    QList<TimeMarker> zeit;
    // A null cue leaves the cue id unset, which gives a time mark that belongs to no cue.
    const auto tm = [&](int64_t ms, const char* cue) {
        TimeMarker t;
        t.timestampMs = ms;
        if (cue) t.cueId = QString::fromUtf8(cue);
        zeit << t;
    };
    tm(10'000, "c1");   // equals the clock: left out
    tm(12'500, "c2");   // fired by hand within the window: left out
    tm(15'001, "c3");
    tm(16'000, nullptr);
    tm(20'000, "fehlt");
    tm(70'000, "c5");
    tm(80'000, "c6");   // fifth: left out
    const auto vonHand = [](const QString& id) { return id == QLatin1String("c2"); };
    const QList<MusikZeile> z = vsMusikZeilen(state(), zeit, 10'000, vonHand);
    QStringList texte;
    for (const MusikZeile& m : z) texte << m.label + QLatin1Char(' ') + m.in;
    // Started seconds count as whole ones: 15'001 - 10'000 is 5.001 s and shows 0:06, the same as
    // the exact 6 s of the next mark. A mark without a cue and one whose cue does not exist both
    // read \"Cue\". Four rows are the most that appear.
    EXPECT_EQ(texte, (QStringList{"Q3 in 0:06", "Cue in 0:06", "Cue in 0:10", "Q5 in 1:00"}));

    // On the last page after its last mark with cues still ahead: only the music block.
    prod().textbookMarkers = {vpMarke("a", "cue", 0, 0.3, 0.2, "c1")};
    // The clock and the time marks are handed over before the page opens, so that its first build
    // already sees them. The lambda holds its own copy of the list.
    anbindung_.zeitCuesImSegment = [zeit] { return zeit; };
    anbindung_.uhrMs = [] { return int64_t(10'000); };
    anbindung_.schonVonHand = vonHand;
    anbindung_.autoPilot = [] { return false; };
    ASSERT_NO_FATAL_FAILURE(oeffnen(1));
    pdf_->setzeAusgewaehlt(0);
    // There is no upcoming mark left, so the music rows alone have to keep the preview on show.
    EXPECT_TRUE(pdf_->vorschau()->isVisibleTo(fenster_.get()));
    EXPECT_TRUE(pdf_->vorschau()->zeilen().isEmpty());
    EXPECT_EQ(pdf_->vorschau()->musik().size(), 4);
}

}  // namespace

namespace {

// A heads-up reads "Achtung" or "Heads-up" as the program speaks: on the performance
// page and the prompt-book page alike, a single mark, a mark whose cue is gone and a
// plate of two; a label of its own stays as it was written.
TEST_F(VorstellungMarken, AchtungInDerSpracheDesProgramms) {
    // The cue id matches no cue, as with w3. The two differ only in the label, so the texts
    // expected below show that a label of its own takes precedence over the general word.
    TextbookMarker eigene = vpMarke("w4", "warning", 0, 0.7, 0.7, "weg");
    eigene.label = QStringLiteral("Gong");
    prod().textbookMarkers = {vpMarke("w1", "warning", 0, 0.3, 0.3, "c1"), vpMarke("w2", "warning", 0, 0.3, 0.32, "c2"),
                              vpMarke("w3", "warning", 0, 0.5, 0.5, "weg"), eigene};
    state().notifyListeners();
    const struct {
        const char* sprache;
        const char* eine;
        const char* ohneCue;
        const char* schild;
    } faelle[] = {{"de", "Achtung Q1", "Achtung", "Achtung Q1, 2"}, {"en", "Heads-up Q1", "Heads-up", "Heads-up Q1, 2"}};
    QWidget seite;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.sprache);
        // Two settings are needed: vsMarkerStyle gets no widget and follows the program's
        // language, while tbMarkerStyle is handed the widget whose language is set in the next
        // line.
        setzeSprache(QString::fromLatin1(f.sprache));
        setzeAnsichtsSprache(&seite, QString::fromLatin1(f.sprache));
        const QList<TextbookMarker>& m = prod().textbookMarkers;
        EXPECT_EQ(vsMarkerStyle(state(), m[0]).text, QString::fromUtf8(f.eine));
        EXPECT_EQ(vsMarkerStyle(state(), m[2]).text, QString::fromUtf8(f.ohneCue));
        EXPECT_EQ(vsMarkerStyle(state(), m[3]).text, QStringLiteral("Gong"));
        EXPECT_EQ(tbMarkerStyle(state(), m[0], &seite).label, QString::fromUtf8(f.eine));
        EXPECT_EQ(tbMarkerStyle(state(), m[2], &seite).label, QString::fromUtf8(f.ohneCue));
        EXPECT_EQ(tbMarkerStyle(state(), m[3], &seite).label, QStringLiteral("Gong"));
        // Two heads-up marks on neighbouring cues become one plate, with the word and the Q
        // written once: \"Achtung Q1, 2\".
        const QList<Schild> schilder = AppStateTextbookOps::schilder(state(), {m[0], m[1]});
        ASSERT_EQ(schilder.size(), 1);
        EXPECT_EQ(schilder[0].text.value_or(QString()), QString::fromUtf8(f.schild));
    }
    setzeSprache(QStringLiteral("de"));
}

// A cue id that occurs in two scenes: the mark shows the first one, scenes in order.
TEST_F(VorstellungMarken, MarkShowsTheFirstCueOfItsId) {
    Scene zweite;
    zweite.id = QStringLiteral("s2");
    Cue doppelt = vpCue(QStringLiteral("c1"), QStringLiteral("99"), QStringLiteral("audio"));
    doppelt.position = QStringLiteral("Rampe");
    zweite.cues << doppelt;
    // The new scene goes to the front, so its c1 comes before the c1 of the scene that was there
    // already. The mark then reads A99, from the sound cue, and not Q1.
    prod().scenes.prepend(zweite);
    state().notifyListeners();
    const TextbookMarker m = vpMarke("a", "cue", 0, 0.3, 0.3, "c1");
    EXPECT_EQ(vsMarkerStyle(state(), m).text, QStringLiteral("A99"));
    EXPECT_EQ(vsStelle(state(), m), QStringLiteral("Rampe"));
    // With the front scene gone, the same mark finds the c1 of the remaining scene, which has no
    // position, so the place is empty.
    prod().scenes.removeFirst();
    state().notifyListeners();
    EXPECT_EQ(vsMarkerStyle(state(), m).text, QStringLiteral("Q1"));
    EXPECT_EQ(vsStelle(state(), m), QString());
}

}  // namespace
