// The global search, "Was fehlt noch?" and the colour mixer over one small production,
// as real offscreen windows.

#include "ansicht_hilfe.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "views/programm/tab_tabelle.h"
#include "views/felder/color_mixer.h"
#include "views/programm/global_search.h"
#include "views/cues/whats_missing.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// Fills only the five fields that nearly every test looks at; tags, filters and position keep
// their defaults unless the fixture sets them afterwards.
Cue cueAus(const QString& id, const QString& num, const QString& gewerk, const QString& titel, const QString& status) {
    Cue c;
    c.id = id;
    c.num = num;
    c.gewerk = gewerk;
    c.title = titel;
    c.status = status;
    return c;
}

// One small production: cues of several departments and one outside the six, tags,
// filters, roles with alternate casts and entrance marks, checklists, notes, dates.
class SucheTest : public ::testing::Test {
protected:
    // The state is rebuilt for each test because the tests jump around in it, edit cues and even
    // clear the productions. The data is shaped so that each search source has a distinct hit and
    // exactly five cues have gaps.
    void SetUp() override {
        state = std::make_unique<AppState>(dir.path());
        Production p;
        p.name = QStringLiteral("Woyzeck");
        Scene a;
        a.id = "s1";
        a.title = QStringLiteral("Beim Hauptmann");
        a.notes = QStringLiteral("Rasierzeug bereit");
        Cue tuer = cueAus("c1", "12", "licht", "Morgenlicht", "draft");
        // The tag value is stored in its ASCII spelling, so a search for "ö" can only find it
        // through the display form.
        tuer.tagValues.insert("tuer", {QStringLiteral("Oeffnen")});
        tuer.filters = {OrdMap<QString>()};
        tuer.filters[0].insert("brand", "Lee");
        tuer.filters[0].insert("code", "106");
        Cue gruen = cueAus("c2", "3", "audio", "Wind", "final");
        gruen.tagValues.insert("farbe", {QStringLiteral("gruen")});
        gruen.position = QStringLiteral("Rampe links");
        // The braces copy the cues, so tags, filters and position have to be set before this line.
        // c3 is final but has no title, which still makes it a gap.
        a.cues = {tuer, gruen, cueAus("c3", "4", "licht", "", "final")};
        Scene b;
        b.id = "s2";
        b.title = QStringLiteral("Freies Feld");
        // c5 belongs to an unknown department and has an unknown status, to exercise the fallbacks
        // of both. The title of c6 is blanks only and must count as missing.
        b.cues = {cueAus("c4", "7", "audio", "Hunde", "idee"), cueAus("c5", "9", "gibtsnicht", "Fremd", "probe"),
                  cueAus("c6", "8", "video", "   ", "final")};
        p.scenes = {a, b};
        Checklist cl(QStringLiteral("Einleuchten"));
        ChecklistItem it(QStringLiteral("Spiegel putzen"));
        it.channel = QStringLiteral("Kanal 17");
        cl.items = {it, ChecklistItem(QStringLiteral("Nebel prüfen"))};
        p.checklists = {cl};
        RehearsalNote n;
        n.text = QStringLiteral("Hunde zu laut");
        n.timestamp = QStringLiteral("00:12:00");
        n.category = QStringLiteral("ton");
        p.rehearsalNotes = {n};
        // This entry has no title, so its type label has to stand in for it; the second entry has
        // a title but a type without a known label.
        ScheduleEntry e1;
        e1.type = QStringLiteral("bauprobe");
        e1.date = QStringLiteral("2026-03-01");
        e1.location = QStringLiteral("Hinterbühne");
        ScheduleEntry e2;
        e2.type = QStringLiteral("eigene-art");
        e2.title = QStringLiteral("Fototermin");
        p.schedule = {e1, e2};
        Role marie;
        marie.id = "r1";
        marie.name = QStringLiteral("Marie");
        marie.actor = QStringLiteral("Anna Berg");
        // The blank first alternate must not be shown as a performer. "Lena Hund" also makes the
        // role a hit for "hund", next to a cue and a note.
        marie.zweitbesetzung = {QStringLiteral("  "), QStringLiteral("Lena Hund")};
        marie.color = 0xFFAA0000;
        Role tambour;
        tambour.id = "r2";
        tambour.name = QStringLiteral("Tambourmajor");
        tambour.actor = QStringLiteral("Kai Stein");
        p.roles = {marie, tambour};
        TextbookMarker m;
        m.type = QStringLiteral("auftritt");
        m.roleId = "r1";
        m.page = 4;
        // Only Marie gets an entrance mark. Tambourmajor stays without one, so choosing him has no
        // page to jump to.
        p.textbookMarkers = {m};
        state->productions = {p};
        state->currentProd = p.id;
        state->activeGewerk = QStringLiteral("licht");
        state->currentTab = 0;
    }
    // Folds each hit into "kind:title", so one list comparison checks kind, title, number and
    // order of the hits. The kinds are English here because the English texts are passed in.
    QStringList arten(const QString& q) {
        const AppLocalizationsEn en;
        QStringList r;
        for (const _Res& x : _search(*state, q, en)) r << x.art + QLatin1Char(':') + x.titel;
        return r;
    }

    QTemporaryDir dir;
    std::unique_ptr<AppState> state;
};

}  // namespace

TEST_F(SucheTest, QuellenAlsTabelle) {
    struct Fall {
        const char* frage;
        QStringList erwartet;
    };
    // The "hund" row fixes the order of the sources: cues, then notes, then roles. In the "fremd"
    // row a cue of an unknown department still gets the number prefix Q. A query of blanks only is
    // empty after trimming and finds nothing, rather than everything.
    const std::vector<Fall> faelle = {
        {"ö", {"Cue:Q12 · Morgenlicht"}},                      // tag display form "Öffnen"
        {"oeff", {"Cue:Q12 · Morgenlicht"}},                   // stored form
        {"grün", {"Cue:A3 · Wind"}},
        {"lee 106", {"Cue:Q12 · Morgenlicht"}},                // filter as brand, blank, code
        {"q12", {"Cue:Q12 · Morgenlicht"}},                    // display number as joined text
        {"  rasier  ", {"Scene:Beim Hauptmann"}},              // scene notes; blanks trimmed
        {"rampe", {"Cue:A3 · Wind"}},                          // position
        {"kanal 17", {"Check:Spiegel putzen"}},
        {"zu laut", {"Note:Hunde zu laut"}},
        {"hinterb", {"Termin:Bauprobe"}},                      // untitled: its type label
        {"eigene", {"Termin:Fototermin"}},                     // a raw type is its own label
        {"fototermin", {"Termin:Fototermin"}},
        {"lena", {"Rolle:Marie"}},
        {"hund", {"Cue:A7 · Hunde", "Note:Hunde zu laut", "Rolle:Marie"}},
        {"fremd", {"Cue:Q9 · Fremd"}},
        {"   ", {}},
    };
    for (const Fall& f : faelle) EXPECT_EQ(arten(QString::fromUtf8(f.frage)), f.erwartet) << f.frage;
}

TEST_F(SucheTest, ZeilenFarbenUntertitelUndSprache) {
    const AppLocalizationsDe de;
    // value(0) returns a default row when nothing was found, so a failed search shows up as failed
    // expectations and not as an access out of range.
    auto eine = [&](const QString& q) {
        const QList<_Res> r = _search(*state, q, de);
        EXPECT_EQ(r.size(), 1) << q.toStdString();
        return r.value(0);
    };
    // A department outside the six still gets a complete row, with the lightbulb icon and a
    // colour, instead of blank ones.
    const _Res fremd = eine(QStringLiteral("fremd"));
    EXPECT_EQ(fremd.farbe, QColor::fromRgba(0xFF185FA5));
    EXPECT_EQ(fremd.icon.code, ic::lightbulb_outline.code);
    EXPECT_EQ(fremd.untertitel, QStringLiteral("Szene: Freies Feld"));
    // A position comes before the scene title in the subtitle; without one, as for "fremd" above,
    // the scene is introduced by its label.
    EXPECT_EQ(eine(QStringLiteral("rampe")).untertitel, QStringLiteral("Rampe links · Beim Hauptmann"));
    const _Res termin = eine(QStringLiteral("foto"));
    EXPECT_EQ(termin.farbe, QColor::fromRgba(0xFF78909C));
    // With neither date nor location the subtitle is empty, without a stray separator.
    EXPECT_EQ(termin.untertitel, QString());
    const _Res bau = eine(QStringLiteral("hinterb"));
    EXPECT_EQ(bau.farbe, QColor::fromRgba(0xFF8D6E63));
    EXPECT_EQ(bau.untertitel, QStringLiteral("2026-03-01 · Hinterbühne"));
    // The subtitle names the person who matched: searching for the alternate shows the alternate.
    EXPECT_EQ(eine(QStringLiteral("lena")).untertitel, QStringLiteral("Lena Hund"));
    EXPECT_EQ(eine(QStringLiteral("marie")).untertitel, QStringLiteral("Anna Berg"));  // the performer now cast
    // The kind is a translated label, "Note" in English and "Notiz" in German, so code must not
    // use it as a fixed key.
    EXPECT_EQ(eine(QStringLiteral("zu laut")).art, QStringLiteral("Notiz"));
    EXPECT_EQ(eine(QStringLiteral("zu laut")).untertitel, QStringLiteral("00:12:00 · ton"));
    EXPECT_EQ(eine(QStringLiteral("rasier")).art, QStringLiteral("Szene"));
    // currentProd still names the removed production here; the search has to cope with that and
    // return an empty list.
    state->productions.clear();
    EXPECT_TRUE(_search(*state, QStringLiteral("hund"), de).isEmpty());
}

// The jumps run one after another on the same state, and each starts from what the last one left.
// The order matters: "fremd" can only show that the department is kept because "hunde" has just
// switched it to audio.
TEST_F(SucheTest, SprungZuSzeneCueTabUndRolle) {
    const AppLocalizationsDe de;
    state->currentCueId = QStringLiteral("c3");
    _search(*state, QStringLiteral("rasier"), de).first().aktion();
    EXPECT_EQ(state->currentSceneId, QStringLiteral("s1"));
    EXPECT_EQ(state->currentCueId, QStringLiteral("c3"));  // a scene row keeps the cue
    EXPECT_EQ(state->requestedTab, tabIndex("planer"));
    EXPECT_EQ(state->activeGewerk, QStringLiteral("licht"));

    // A sound cue chosen while lighting is active: the planner must show sound.
    _search(*state, QStringLiteral("hunde"), de).first().aktion();
    EXPECT_EQ(state->currentSceneId, QStringLiteral("s2"));
    EXPECT_EQ(state->currentCueId, QStringLiteral("c4"));
    EXPECT_EQ(state->activeGewerk, QStringLiteral("audio"));
    // A department outside the six leaves the active one.
    _search(*state, QStringLiteral("fremd"), de).first().aktion();
    EXPECT_EQ(state->activeGewerk, QStringLiteral("audio"));

    _search(*state, QStringLiteral("spiegel"), de).first().aktion();
    EXPECT_EQ(state->requestedTab, tabIndex("checklisten"));
    _search(*state, QStringLiteral("zu laut"), de).first().aktion();
    EXPECT_EQ(state->requestedTab, tabIndex("probe"));
    _search(*state, QStringLiteral("foto"), de).first().aktion();
    EXPECT_EQ(state->requestedTab, tabIndex("termine"));
    _search(*state, QStringLiteral("lena"), de).first().aktion();
    // The role's jump goes through the entrance mark: its roleId "r1" leads to page 4, which is
    // left in pendingTbPage for the textbook tab.
    EXPECT_EQ(state->requestedTab, tabIndex("textbuch"));
    EXPECT_EQ(state->pendingTbPage, 4);
    // Clears the request left by the previous jump; otherwise the check below could not tell an
    // old request from a new one.
    state->requestedTab.reset();
    _search(*state, QStringLiteral("tambour"), de).first().aktion();  // no entrance mark
    EXPECT_FALSE(state->requestedTab.has_value());
}

TEST_F(SucheTest, DialogMitStarttextTippenUndWaehlen) {
    QWidget fenster;
    fenster.resize(900, 700);
    fenster.show();
    GlobalSearchDialog* d = showGlobalSearch(&fenster, *state, QStringLiteral("Licht"));
    // The QPointer turns null once the dialog is deleted, so the end of the dialog can be observed
    // without touching the raw pointer.
    QPointer<GlobalSearchDialog> wache(d);
    ASSERT_TRUE(test::warteBis([d] { return d->isVisible(); }));
    EXPECT_EQ(d->suchFeld()->text(), QStringLiteral("Licht"));
    // The start text is selected, so typing replaces it instead of adding to it.
    EXPECT_EQ(d->suchFeld()->selectedText(), QStringLiteral("Licht"));
    // The query differs in case on purpose: "Licht" in the dialog and "licht" in the direct search
    // must find the same number of hits.
    EXPECT_EQ(d->treffer().size(), _search(*state, QStringLiteral("licht"), texte()).size());
    ASSERT_FALSE(d->treffer().isEmpty());
    EXPECT_EQ(d->treffer().first().titel, QStringLiteral("Q12 · Morgenlicht"));
    EXPECT_TRUE(d->liste()->isVisible());
    EXPECT_EQ(d->size(), QSize(520, 460));

    d->suchFeld()->clear();
    EXPECT_TRUE(d->hinweisText()->isVisible());
    // The expected hint is picked through the window's own texts, so the check holds in whichever
    // language an earlier test left set.
    EXPECT_EQ(d->hinweisText()->text(), AppLocalizations::of(&fenster).waehle(QStringLiteral("Suchbegriff eingeben…"),
                                                                              QStringLiteral("Type a search term…")));
    QTest::keyClicks(d->suchFeld(), QStringLiteral("xyzzy"));
    EXPECT_EQ(d->hinweisText()->text(),
              AppLocalizations::of(&fenster).waehle(QStringLiteral("Keine Treffer"), QStringLiteral("No matches")));
    // keyClicks adds to what is in the field, so the old query has to go first.
    d->suchFeld()->clear();
    QTest::keyClicks(d->suchFeld(), QStringLiteral("hunde"));
    // Unlike "hund", the longer "hunde" does not match the role with "Lena Hund", which leaves two
    // hits.
    ASSERT_EQ(d->treffer().size(), 2);  // the cue, then the note
    ASSERT_TRUE(test::warteBis([d] { return d->liste()->visualRect(d->liste()->model()->index(0, 0)).isValid(); }));
    const QRect zeile = d->liste()->visualRect(d->liste()->model()->index(0, 0));
    // visualRect is in viewport coordinates, so the click goes to the viewport, not to the list
    // itself. It closes the dialog, and d must not be used after this line.
    QTest::mouseClick(d->liste()->viewport(), Qt::LeftButton, {}, zeile.center());
    EXPECT_TRUE(test::warteBis([&] { return !wache; }));
    EXPECT_EQ(state->currentCueId, QStringLiteral("c4"));
    EXPECT_EQ(state->requestedTab, tabIndex("planer"));
}

// ---------------------------------------------------------------- what is missing

TEST_F(SucheTest, LueckenNachGewerkMitFremdemZuletzt) {
    // Groups follow the order of the departments, with the unknown one last. The finished cue c2
    // is left out, so audio has a single entry. The size checks come first because the lines after
    // them index into the lists.
    const auto g = _gapsByGewerk(*state);
    ASSERT_EQ(g.size(), 4);
    EXPECT_EQ(g[0].first, QStringLiteral("licht"));
    ASSERT_EQ(g[0].second.size(), 2);
    EXPECT_EQ(g[0].second[0].grund, QStringLiteral("Status: Entwurf"));
    EXPECT_EQ(g[0].second[1].grund, QStringLiteral("ohne Titel"));
    EXPECT_EQ(g[1].first, QStringLiteral("audio"));
    EXPECT_EQ(g[1].second[0].grund, QStringLiteral("Status: Idee"));
    EXPECT_EQ(g[2].first, QStringLiteral("video"));
    EXPECT_EQ(g[2].second[0].grund, QStringLiteral("ohne Titel"));  // blanks only
    EXPECT_EQ(g[3].first, QStringLiteral("gibtsnicht"));
    // A status without a known label is shown as stored, while "draft" and "idee" above appear as
    // "Entwurf" and "Idee".
    EXPECT_EQ(g[3].second[0].grund, QStringLiteral("Status: probe"));

    // Gives c3 both faults at once: it stays one entry, with the reasons joined by a dot and the
    // status first.
    state->productions.first().scenes[0].cues[2].status = QStringLiteral("draft");
    EXPECT_EQ(_gapsByGewerk(*state)[0].second[1].grund, QStringLiteral("Status: Entwurf · ohne Titel"));
    state->productions.clear();
    EXPECT_TRUE(_gapsByGewerk(*state).isEmpty());
}

TEST_F(SucheTest, LueckenDialogZaehltUndSpringt) {
    QWidget fenster;
    fenster.resize(900, 700);
    fenster.show();
    WhatsMissingDialog* d = showWhatsMissing(&fenster, *state);
    QPointer<WhatsMissingDialog> wache(d);
    EXPECT_EQ(d->anzahlText()->text(), QStringLiteral("5 offen"));
    const QList<_Gap> zeilen = d->zeilen();
    ASSERT_EQ(zeilen.size(), 9);  // four headers, five gaps: the rows add up to the count
    int gaps = 0;
    // A header row is recognised by its empty cueId; a gap carries the id of the cue to jump to.
    for (const _Gap& z : zeilen) gaps += z.cueId.isEmpty() ? 0 : 1;
    EXPECT_EQ(gaps, 5);
    test::bildSpeichern(d, QStringLiteral("was_fehlt"));
    // The sound cue while lighting is active.
    int ton = -1;
    // Headers are rows of the list too, so the index found here can be used directly as the model
    // row.
    for (int i = 0; i < zeilen.size(); ++i)
        if (zeilen[i].cueId == u"c4") ton = i;
    ASSERT_GE(ton, 0);
    // The row has to be scrolled into view before its rectangle is taken, or the click could land
    // outside the viewport.
    d->liste()->scrollTo(d->liste()->model()->index(ton, 0));
    const QRect r = d->liste()->visualRect(d->liste()->model()->index(ton, 0));
    QTest::mouseClick(d->liste()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_TRUE(test::warteBis([&] { return !wache; }));
    EXPECT_EQ(state->activeGewerk, QStringLiteral("audio"));
    EXPECT_EQ(state->currentSceneId, QStringLiteral("s2"));
    EXPECT_EQ(state->currentCueId, QStringLiteral("c4"));
    EXPECT_EQ(state->requestedTab, tabIndex("planer"));
}

TEST_F(SucheTest, LueckenAllesFinal) {
    for (Scene& sz : state->productions.first().scenes)
        for (Cue& c : sz.cues) {
            // Both fields are needed: c3 and c6 are already final but would still be gaps for want
            // of a title.
            c.status = QStringLiteral("final");
            c.title = QStringLiteral("x");
        }
    WhatsMissingDialog d(nullptr, *state);
    EXPECT_EQ(d.anzahlText()->text(), QStringLiteral("alles final"));
    // With no gaps the dialog holds the empty notice and builds no list, so liste() may be null
    // and has to be checked before use.
    EXPECT_NE(d.leer(), nullptr);
    EXPECT_EQ(d.liste(), nullptr);
}

// ---------------------------------------------------------------- colour mixer

TEST(FarbMischer, HexEingabenAlsTabelle) {
    struct Fall {
        const char* text;
        std::optional<quint32> erwartet;  // none: nothing reported
    };
    // Eight digits start with alpha, which is dropped: "#803FA9F5" is reported with alpha FF.
    // Short input is filled with zeros on the left, so "FFF" becomes 000FFF and not white as in
    // the CSS short form. An invalid digit makes the whole text unreadable.
    const std::vector<Fall> faelle = {
        {"3FA9F5", 0xFF3FA9F5}, {"#3FA9F5", 0xFF3FA9F5}, {"3fa9f5", 0xFF3FA9F5}, {"FF3FA9F5", 0xFF3FA9F5},
        {"#803FA9F5", 0xFF3FA9F5}, {"FFF", 0xFF000FFF}, {" #00ff00 ", 0xFF00FF00}, {"", std::nullopt},
        {"#", std::nullopt}, {"3FG9F5", std::nullopt},
    };
    for (const Fall& f : faelle) {
        QList<QColor> gemeldet;
        // The list is declared before the mixer so that it outlives the callback holding a
        // reference to it.
        ColorMixer m(QColor(Qt::red), [&](const QColor& c) { gemeldet << c; });
        m.show();
        m.hexFeld()->clear();
        // Every readable keystroke reports; what counts here is the last one.
        const QString text = QString::fromUtf8(f.text);
        // For the empty row this is left(-1), which returns the whole string, still empty, so no
        // key is sent.
        QTest::keyClicks(m.hexFeld(), text.left(text.size() - 1));
        const qsizetype vorher = gemeldet.size();
        if (!text.isEmpty()) QTest::keyClicks(m.hexFeld(), text.right(1));
        EXPECT_EQ(m.hexFeld()->text(), text) << f.text;  // typed text stays
        if (f.erwartet) {
            // Exactly one report for the last key proves that last() belongs to the complete text
            // and not to a shorter one typed on the way.
            ASSERT_EQ(gemeldet.size(), vorher + 1) << f.text;
            EXPECT_EQ(gemeldet.last().rgba(), *f.erwartet) << f.text;
        } else {
            EXPECT_EQ(gemeldet.size(), vorher) << f.text;
        }
    }
}

TEST(FarbMischer, ZiehenUeberFeldUndBalken) {
    QList<QColor> gemeldet;
    // The start colour has alpha 0x80, yet the hex field shows six digits and the reported colours
    // are opaque.
    ColorMixer m(QColor::fromRgba(0x803FA9F5), [&](const QColor& c) { gemeldet << c; });
    m.show();
    EXPECT_EQ(m.hexFeld()->text(), QStringLiteral("#3FA9F5"));
    ASSERT_TRUE(test::warteBis([&] { return m.isVisible(); }));

    // QTest takes the point (0, 0) for the widget's centre; the corner is pressed by hand.
    QMouseEvent druck(QEvent::MouseButtonPress, QPointF(0, 0), m.feld()->mapToGlobal(QPointF(0, 0)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the report can be counted on the next
    // line. The top left corner has no saturation and full brightness, which is white for every
    // hue.
    QCoreApplication::sendEvent(m.feld(), &druck);
    EXPECT_EQ(gemeldet.size(), 1);
    EXPECT_EQ(gemeldet.last().rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(gemeldet.last().alpha(), 255);
    // The point lies outside the field and has to be limited to its edge. A move event names no
    // button of its own; the held left button is passed separately.
    QMouseEvent zug(QEvent::MouseMove, QPointF(500, 500), m.feld()->mapToGlobal(QPointF(500, 500)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m.feld(), &zug);
    EXPECT_EQ(gemeldet.size(), 2);
    EXPECT_EQ(gemeldet.last().rgb() & 0xFFFFFF, 0u);  // black at the bottom, whatever the hue
    EXPECT_EQ(m.hexFeld()->text(), QStringLiteral("#000000"));
    QTest::mouseRelease(m.feld(), Qt::LeftButton, {}, QPoint(5, 5));

    QTest::mousePress(m.balken(), Qt::LeftButton, {}, QPoint(1, 8));
    QMouseEvent rechts(QEvent::MouseMove, QPointF(900, 8), m.balken()->mapToGlobal(QPointF(900, 8)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m.balken(), &rechts);
    // Past the right end the hue stops at 360 and does not wrap round to 0. It is read from the
    // mixer because the black last shown in the hex field reveals no hue.
    EXPECT_DOUBLE_EQ(m.h(), 360.0);
    QMouseEvent links(QEvent::MouseMove, QPointF(-50, 8), m.balken()->mapToGlobal(QPointF(-50, 8)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m.balken(), &links);
    EXPECT_DOUBLE_EQ(m.h(), 0.0);
    // One press and one move on the field, then one press and two moves on the bar make five; the
    // release in between reports nothing.
    EXPECT_EQ(gemeldet.size(), 5);  // once per pointer event
}

TEST(FarbMischer, FeldBildWeissObenSchwarzUnten) {
    // Built without a callback, so changing the hue has to work with nobody to report to.
    ColorMixer m(QColor(Qt::blue), {});
    m.show();
    m._onHue(QPointF(0, 0));  // red
    const QImage bild = m.feld()->grab().toImage();
    test::bildSpeichern(&m, QStringLiteral("farb_mischer"));
    const QColor obenLinks = bild.pixelColor(6, 6);  // inside the rounded corner, away from the marker
    // On a field of 240 by 130, the point (6, 6) has about 2.5 % saturation and 95 % brightness:
    // red is near 243, green and blue near 237. The limits leave a little room for rounding.
    EXPECT_GT(obenLinks.red(), 240);
    EXPECT_GT(obenLinks.green(), 225);
    EXPECT_GT(obenLinks.blue(), 225);
    for (int x : {20, 120, 220}) {
        // The x positions are given for a width of 240 and scaled to the image, which is larger on
        // a display with a higher pixel ratio. The last row is almost but not exactly black, hence
        // a limit instead of zero.
        const QColor unten = bild.pixelColor(x * bild.width() / 240, bild.height() - 1);
        EXPECT_LT(unten.red() + unten.green() + unten.blue(), 20) << x;
    }
    const QColor rechts = bild.pixelColor(220 * bild.width() / 240, 30 * bild.height() / 130);  // the pure hue, darkened
    // At 220 of 240 and 30 of 130, saturation is about 0.92 and brightness 0.77, which gives red
    // near 196 and green near 16.
    EXPECT_GT(rechts.red(), 150);
    EXPECT_LT(rechts.green(), 60);
}
