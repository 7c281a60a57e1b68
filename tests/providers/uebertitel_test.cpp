// The surtitle operations on the real state and box store: regrouping voices, splitting,
// limits, roles, taking over an import and the sample titles, undo and a restart.

#include "hilfen.h"

#include "models/textbook.h"
#include "providers/uebertitel/app_state_uebertitel.h"

namespace kulisso::test {
namespace {

namespace ut = AppStateUebertitelOps;
using Uebertitel = StateTest;

UebertitelStimme stimme(const QString& rolle, QStringList zeilen, QStringList zeilen2 = {},
                        std::optional<int64_t> farbe = std::nullopt) {
    return UebertitelStimme(rolle, farbe, std::move(zeilen), std::move(zeilen2));
}

// The page is fixed at 3, which AnlegenUndZeilen relies on when it checks that a new title takes
// over the page of the one before it.
UebertitelTitel titel(const QString& id, QList<UebertitelStimme> stimmen, const QString& nummer = {}) {
    return UebertitelTitel(id, nummer, QString(), 3, QString(), std::move(stimmen));
}

// The voices of a title as "role: line|line" for comparing whole regroupings.
QStringList bild(const UebertitelTitel& t) {
    // Blank lines stay visible as empty places between the bars, so the lines "", "", "drei" read
    // "||drei". The second language follows after " / " when it has lines. Ids and colours do not
    // appear here, so tests that care about them check them separately.
    QStringList r;
    for (const UebertitelStimme& st : t.stimmen()) {
        QString z = st.rolle() + QStringLiteral(": ") + st.zeilen().join(u'|');
        if (!st.zeilen2().isEmpty()) z += QStringLiteral(" / ") + st.zeilen2().join(u'|');
        r << z;
    }
    return r;
}

// Replaces titles and roles directly on the current production, which must exist. The flush at the
// end closes the pending undo step, so that a later undo() returns to this starting state instead
// of merging it with the operation under test.
void setze(AppState& s, QList<UebertitelTitel> titel, QList<UebertitelRolle> rollen = {}) {
    s.currentProduction()->uebertitel = std::move(titel);
    s.currentProduction()->uebertitelRollen = std::move(rollen);
    s.persistAndNotify();
    s._flushPendingUndo();
}

TEST_F(Uebertitel, ZeileZuordnenGruppiertNeu) {
    struct Fall {
        const char* name;
        int stimme;
        int zeile;
        QString rolle;
        QStringList erwartet;
    };
    const QList<Fall> faelle = {
        {"mitte", 0, 1, QStringLiteral("Papageno"),
         {QStringLiteral("Tamino: a"), QStringLiteral("Papageno: b"), QStringLiteral("Tamino: c"),
          QStringLiteral("Papageno: d")}},
        {"ende schliesst an", 0, 2, QStringLiteral("  Papageno "),
         {QStringLiteral("Tamino: a|b"), QStringLiteral("Papageno: c|d")}},
        {"gleiche rolle", 0, 1, QStringLiteral(" tamino "),
         {QStringLiteral("Tamino: a|b|c"), QStringLiteral("Papageno: d")}},
        {"ohne rolle", 0, 0, QString(),
         {QStringLiteral(": a"), QStringLiteral("Tamino: b|c"), QStringLiteral("Papageno: d")}},
        {"zeile ausserhalb", 0, 3, QStringLiteral("X"),
         {QStringLiteral("Tamino: a|b|c"), QStringLiteral("Papageno: d")}},
        {"erste zeile der zweiten stimme", 1, 0, QStringLiteral("Tamino"),
         {QStringLiteral("Tamino: a|b|c|d")}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        auto s = starte();
        const UebertitelStimme papageno = stimme(QStringLiteral("Papageno"), {QStringLiteral("d")});
        setze(*s, {titel(QStringLiteral("t"), {stimme(QStringLiteral("Tamino"), {"a", "b", "c"}), papageno})});
        ut::uebertitelZeileZuordnen(*s, QStringLiteral("t"), f.stimme, f.zeile, f.rolle);
        EXPECT_EQ(bild(*ut::uebertitelMit(*s, QStringLiteral("t"))), f.erwartet);
    }
}

TEST_F(Uebertitel, ZeileZuordnenNimmtFarbeDerRolleUndLaesstZweiteSpracheBeiDerZeile) {
    auto s = starte();
    // The second language has one line more than the first. The surplus "C2" belongs to the last
    // line, so it has to move along with "c".
    setze(*s,
          {titel(QStringLiteral("t"),
                 {stimme(QStringLiteral("Tamino"), {"a", "", "c"}, {"A", "", "C", "C2"}, 0xFF112233)})},
          {UebertitelRolle(QStringLiteral("r"), QStringLiteral("Pamina"), 0xFF445566)});
    // The lower-case name finds the role Pamina and its colour, but the voice keeps the spelling
    // that was passed in.
    ut::uebertitelZeileZuordnen(*s, QStringLiteral("t"), 0, 2, QStringLiteral("pamina"));
    const UebertitelTitel t = *ut::uebertitelMit(*s, QStringLiteral("t"));
    // The blank middle line is dropped when the voice is rebuilt.
    EXPECT_EQ(bild(t), (QStringList{QStringLiteral("Tamino: a / A"), QStringLiteral("pamina: c / C|C2")}));
    EXPECT_EQ(t.stimmen()[0].farbe(), 0xFF112233);
    EXPECT_EQ(t.stimmen()[1].farbe(), 0xFF445566);
}

TEST_F(Uebertitel, StimmeEntfernenGibtZeilenWeiter) {
    struct Fall {
        const char* name;
        QList<UebertitelStimme> stimmen;
        int weg;
        QStringList erwartet;
    };
    // Text of a removed voice is not lost. The first voice hands its lines to the front of the
    // next one (x before y), a later one appends them to the voice before it, and blank lines drop
    // out on the way. Colour markup around a mere blank counts as empty, so nothing is handed on.
    // Removing the single voice leaves a title without voices.
    const QList<Fall> faelle = {
        {"einzige", {stimme("A", {"x"})}, 0, {}},
        {"erste mit text",
         {stimme("A", {"x"}), stimme("B", {"y"})},
         0,
         {QStringLiteral("B: x|y")}},
        {"zweite mit text",
         {stimme("A", {"x", "  "}), stimme("B", {"y"})},
         1,
         {QStringLiteral("A: x|y")}},
        {"leere", {stimme("A", {"x"}), stimme("B", {"{{#ff0000: }}"})}, 1, {QStringLiteral("A: x")}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        auto s = starte();
        setze(*s, {titel(QStringLiteral("t"), f.stimmen)});
        ut::uebertitelStimmeEntfernen(*s, QStringLiteral("t"), f.weg);
        EXPECT_EQ(bild(*ut::uebertitelMit(*s, QStringLiteral("t"))), f.erwartet);
    }
}

TEST_F(Uebertitel, AnlegenUndZeilen) {
    auto s = starte();
    setze(*s, {titel(QStringLiteral("t"), {stimme("Sarastro", {"x"})}, QStringLiteral("Nr. 1")),
               titel(QStringLiteral("leer"), {})});
    // The new title goes directly behind the given one and copies its number, page and the role of
    // its voice, but not the text.
    const QString neu = *ut::uebertitelAnlegen(*s, QStringLiteral("t"));
    EXPECT_EQ(ut::uebertitelIndex(*s, neu), 1);
    const UebertitelTitel n = *ut::uebertitelMit(*s, neu);
    EXPECT_EQ(n.nummer(), u"Nr. 1");
    EXPECT_EQ(n.seite(), 3);
    EXPECT_EQ(bild(n), QStringList{QStringLiteral("Sarastro: ")});
    EXPECT_NE(neu, QStringLiteral("t"));

    // An unknown id is no failure: the title goes to the end, here index 3 behind t, the new one
    // and "leer", and with no predecessor its page is 0.
    const QString hinten = *ut::uebertitelAnlegen(*s, QStringLiteral("fehlt"));
    EXPECT_EQ(ut::uebertitelIndex(*s, hinten), 3);
    EXPECT_EQ(ut::uebertitelMit(*s, hinten)->seite(), 0);
    // The predecessor has no voice to copy a role from, so the new title gets one voice without a
    // role. With true as the last argument, as in the next call, it gets no voice at all.
    const QString nachLeer = *ut::uebertitelAnlegen(*s, QStringLiteral("leer"), std::nullopt, false);
    EXPECT_EQ(bild(*ut::uebertitelMit(*s, nachLeer)), QStringList{QStringLiteral(": ")});
    const QString blank = *ut::uebertitelAnlegen(*s, std::nullopt, QStringLiteral("Finale"), true);
    EXPECT_TRUE(ut::uebertitelMit(*s, blank)->stimmen().isEmpty());

    ut::uebertitelZeileSetzen(*s, neu, 0, 2, QStringLiteral("drei"));
    ut::uebertitelZeileSetzen(*s, neu, 0, 1, QStringLiteral("two"), true);
    EXPECT_EQ(bild(*ut::uebertitelMit(*s, neu)), QStringList{QStringLiteral("Sarastro: ||drei / |two")});
    // Takes the line out of the first language; the second keeps its "|two".
    ut::uebertitelZeileEntfernen(*s, neu, 0, 0);
    EXPECT_EQ(bild(*ut::uebertitelMit(*s, neu)), QStringList{QStringLiteral("Sarastro: |drei / |two")});
    // A negative line or a voice that does not exist is ignored, unlike a line past the end, which
    // is filled up to.
    ut::uebertitelZeileSetzen(*s, neu, 0, -1, QStringLiteral("nie"));
    ut::uebertitelZeileSetzen(*s, neu, 5, 0, QStringLiteral("nie"));
    EXPECT_EQ(bild(*ut::uebertitelMit(*s, neu)), QStringList{QStringLiteral("Sarastro: |drei / |two")});
}

TEST_F(Uebertitel, TeilenSchneidetAlleStimmenGleich) {
    auto s = starte();
    setze(*s, {titel(QStringLiteral("t"),
                     {stimme("A", {"1", "2", "3"}, {"one", "two", "three"}), stimme("B", {"x", " "})},
                     QStringLiteral("Nr. 2"))});
    ut::uebertitelTeilen(*s, QStringLiteral("t"), 3);  // nothing after the cut
    EXPECT_EQ(ut::uebertitel(*s).size(), 1);
    ut::uebertitelTeilen(*s, QStringLiteral("t"), 2);
    const auto l = ut::uebertitel(*s);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].id(), u"t");
    EXPECT_EQ(bild(l[0]), (QStringList{QStringLiteral("A: 1|2 / one|two"), QStringLiteral("B: x| ")}));
    EXPECT_EQ(bild(l[1]), (QStringList{QStringLiteral("A: 3 / three"), QStringLiteral("B: ")}));
    EXPECT_NE(l[1].id(), u"t");
    EXPECT_EQ(l[1].nummer(), u"Nr. 2");
}

TEST_F(Uebertitel, GrenzenWerdenBegrenzt) {
    struct Fall {
        int zeichen, zeilen, erwZeichen, erwZeilen;
    };
    // Characters are held within 10 to 200 and lines within 1 to 12: 5 and 0 become 10 and 1, 250
    // and 20 become 200 and 12, and 33 and 4 pass unchanged.
    for (const Fall& f : QList<Fall>{{5, 0, 10, 1}, {250, 20, 200, 12}, {33, 4, 33, 4}}) {
        auto s = starte();
        ut::uebertitelGrenzenSetzen(*s, f.zeichen, f.zeilen);
        EXPECT_EQ(ut::uebertitelMaxZeichen(*s), f.erwZeichen);
        EXPECT_EQ(ut::uebertitelMaxZeilen(*s), f.erwZeilen);
    }
    auto s = starte();
    ut::uebertitelGrenzenSetzen(*s, 40, 2);  // the stored values: no undo point
    // Closes a pending undo step at once. Without this a wrongly noted step might still be waiting
    // and canUndo() would prove nothing.
    s->_flushPendingUndo();
    EXPECT_FALSE(s->canUndo());
}

TEST_F(Uebertitel, RollenVorschlaegeUndBesetzung) {
    auto s = starte();
    Production& p = *s->currentProduction();
    // The second role has no name, so its actor, trimmed, stands in as the suggestion. Tamino
    // appears here and in the ensemble below, but must be suggested once, with the colour of the
    // cast.
    p.roles = {Role{.name = QStringLiteral("Pamina"), .color = 0xFF010203},
               Role{.name = QString(), .actor = QStringLiteral(" Anna Berg ")},
               Role{.name = QStringLiteral("Tamino"), .color = 0xFF040506}};
    s->houseProfile.ensemble = {HousePerson{.name = QStringLiteral("Tamino")},
                                HousePerson{.name = QStringLiteral("Kurt")}};
    // The name differs from the cast's Pamina in case and blanks, yet it counts as present and
    // keeps Pamina out of the suggestions.
    setze(*s, {}, {UebertitelRolle(QStringLiteral("r"), QStringLiteral("  pAMINA "), 0xFF000000)});
    const auto v = ut::uebertitelRollenVorschlaege(*s);
    ASSERT_EQ(v.size(), 3);
    EXPECT_EQ(v[0], (ut::RollenVorschlag{false, 0xFF378ADD, QStringLiteral("Anna Berg")}));
    EXPECT_EQ(v[1], (ut::RollenVorschlag{false, 0xFF040506, QStringLiteral("Tamino")}));
    EXPECT_EQ(v[2], (ut::RollenVorschlag{true, std::nullopt, QStringLiteral("Kurt")}));

    EXPECT_EQ(ut::uebertitelRolleAusBesetzung(*s, QStringLiteral("kurt")).has_value(), true);
    // Kurt comes without a colour, so he gets the palette colour for the number of roles already
    // there, which is 1.
    EXPECT_EQ(ut::uebertitelRollen(*s).last().farbe(), rollenFarbe(1));
    // Anna Berg and Tamino are still open, which makes four roles with pAMINA and Kurt. A second
    // call finds nothing left to add.
    EXPECT_EQ(ut::uebertitelBesetzungUebernehmen(*s), 2);
    EXPECT_EQ(ut::uebertitelRollen(*s).size(), 4);
    EXPECT_EQ(ut::uebertitelBesetzungUebernehmen(*s), 0);
    // Same name ignoring case gives the existing role.
    EXPECT_EQ(ut::uebertitelRolleAnlegen(*s, QStringLiteral("KURT"), 1), ut::uebertitelRollen(*s)[1].id());
    EXPECT_FALSE(ut::uebertitelRolleAnlegen(*s, QStringLiteral("  "), 1));
}

TEST_F(Uebertitel, UmbenennenUndFaerbenZiehenStimmenNach) {
    auto s = starte();
    setze(*s,
          {titel(QStringLiteral("t"), {stimme(" tamino", {"a"}, {}, 1), stimme("Papageno", {"b"}, {}, 2)}),
           titel(QStringLiteral("u"), {stimme("Papageno", {"c"}, {}, 2)})},
          {UebertitelRolle(QStringLiteral("r"), QStringLiteral("Tamino"), 1)});
    const UebertitelTitel u = *ut::uebertitelMit(*s, QStringLiteral("u"));
    ut::uebertitelRolleUmbenennen(*s, QStringLiteral("r"), QStringLiteral(" Prinz "));
    // Colouring reaches the voices by the role's current name, so it works here only if the
    // renaming above has already changed " tamino" to "Prinz".
    ut::uebertitelRolleFaerben(*s, QStringLiteral("r"), 0xFFABCDEF);
    const UebertitelTitel t = *ut::uebertitelMit(*s, QStringLiteral("t"));
    EXPECT_EQ(t.stimmen()[0].rolle(), u"Prinz");
    EXPECT_EQ(t.stimmen()[0].farbe(), 0xFFABCDEF);
    EXPECT_EQ(t.stimmen()[1].farbe(), 2);
    // The whole title is compared: one without a voice of this role must stay exactly as it was.
    EXPECT_EQ(*ut::uebertitelMit(*s, QStringLiteral("u")), u);
    EXPECT_EQ(ut::uebertitelRollen(*s)[0].name(), u"Prinz");
}

TEST_F(Uebertitel, NummerUmbenennen) {
    auto s = starte();
    // Numbers are compared exactly, so "Nr. 1 " with its trailing blank is another number and
    // stays. The new number is trimmed, and two blanks therefore clear it.
    setze(*s, {titel("a", {}, "Nr. 1"), titel("b", {}, "Nr. 1 "), titel("c", {}, "Nr. 1")});
    ut::uebertitelNummerUmbenennen(*s, QStringLiteral("Nr. 1"), QStringLiteral("  "));
    QStringList n;
    for (const auto& t : ut::uebertitel(*s)) n << t.nummer();
    EXPECT_EQ(n, (QStringList{"", "Nr. 1 ", ""}));
}

TEST_F(Uebertitel, EinlesenUebernehmenUndRueckgaengig) {
    auto s = starte();
    const UebertitelTitel alt = titel(QStringLiteral("alt"), {stimme("X", {"x"})});
    setze(*s, {alt}, {UebertitelRolle(QStringLiteral("r"), QStringLiteral("pamina"), 0xFF0000AA)});
    EinleseErgebnis e;
    e.rollen = {QStringLiteral("Pamina"), QStringLiteral("Monostatos")};
    e.titel = {titel(QStringLiteral("i1"), {stimme("Pamina, Tamino", {"zu zweit"}, {}, 0xFF999999)}, "Nr. 3"),
               titel(QStringLiteral("i2"), {stimme("Niemand", {"n"}, {}, 0xFF999999)})};
    // With false the import is appended behind the existing titles; with true, further down, it
    // replaces them.
    ut::uebertitelEinlesenUebernehmen(*s, e, false);
    s->_flushPendingUndo();
    const auto l = ut::uebertitel(*s);
    ASSERT_EQ(l.size(), 3);
    // The imported colour 0xFF999999 is not kept. A voice whose name leads to a known role takes
    // that role's colour, and one without a role, like Niemand, ends up with none.
    EXPECT_EQ(l[1].stimmen()[0].farbe(), 0xFF0000AA);
    EXPECT_EQ(l[2].stimmen()[0].farbe(), std::nullopt);
    EXPECT_NE(l[1].id(), u"i1");
    EXPECT_EQ(l[1].nummer(), u"Nr. 3");
    // Pamina is the existing pamina in another spelling, so Monostatos is the one role added,
    // coloured by its position 1.
    ASSERT_EQ(ut::uebertitelRollen(*s).size(), 2);
    EXPECT_EQ(ut::uebertitelRollen(*s)[1].farbe(), rollenFarbe(1));

    // Titles and roles come back together in a single step.
    s->undo();
    EXPECT_EQ(ut::uebertitel(*s), QList<UebertitelTitel>{alt});
    EXPECT_EQ(ut::uebertitelRollen(*s).size(), 1);

    ut::uebertitelEinlesenUebernehmen(*s, e, true);
    EXPECT_EQ(ut::uebertitel(*s).size(), 2);
    // An empty import leaves the list alone even when asked to replace, so a failed reading cannot
    // wipe the titles.
    ut::uebertitelEinlesenUebernehmen(*s, EinleseErgebnis{}, true);
    EXPECT_EQ(ut::uebertitel(*s).size(), 2);
}

TEST_F(Uebertitel, RueckgaengigStelltDieTitelGenauHer) {
    struct Fall {
        const char* name;
        std::function<void(AppState&)> tu;
    };
    const QList<Fall> faelle = {
        {"zuordnen", [](AppState& s) { ut::uebertitelZeileZuordnen(s, QStringLiteral("t"), 0, 1, "Papageno"); }},
        {"teilen", [](AppState& s) { ut::uebertitelTeilen(s, QStringLiteral("t"), 1); }},
        {"stimme weg", [](AppState& s) { ut::uebertitelStimmeEntfernen(s, QStringLiteral("t"), 0); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        auto s = starte();
        setze(*s, {titel(QStringLiteral("t"), {stimme("Tamino", {"a", "b"}, {"A"}, 5), stimme("Papageno", {"d"})})});
        const QList<UebertitelTitel> vorher = ut::uebertitel(*s);
        f.tu(*s);
        s->_flushPendingUndo();
        // Makes sure the operation changed something; otherwise the comparison after undo() would
        // hold for one that did nothing.
        ASSERT_NE(ut::uebertitel(*s), vorher);
        s->undo();
        EXPECT_EQ(ut::uebertitel(*s), vorher);
        s->redo();
        EXPECT_NE(ut::uebertitel(*s), vorher);
    }
}

TEST_F(Uebertitel, BeispielNurInLeereListe) {
    auto s = starte();
    setze(*s, {}, {UebertitelRolle(QStringLiteral("r"), QStringLiteral("Tamino"), 7),
                   UebertitelRolle(QStringLiteral("q"), QStringLiteral("papageno"), 8)});
    // Names are trimmed here but compared with their case: " Tamino " finds its role, while
    // "Papageno" does not match "papageno" and becomes a role of its own. That differs from
    // uebertitelRolleAnlegen, which ignores case.
    const QList<UebertitelTitel> beispiel = {
        titel(QStringLiteral("b1"), {stimme(" Tamino ", {"Zu Hilfe!"}), stimme("Papageno", {"Hm"}, {}, 0xFF00FF00)}),
        titel(QStringLiteral("b2"), {stimme("Erste Dame", {"Stirb!"})})};
    ut::uebertitelBeispielUebernehmen(*s, beispiel);
    const auto l = ut::uebertitel(*s);
    ASSERT_EQ(l.size(), 2);
    EXPECT_NE(l[0].id(), u"b1");
    // Ids are given anew, but the voices are taken over unchanged, including the blanks around "
    // Tamino ".
    EXPECT_EQ(l[0].stimmen(), beispiel[0].stimmen());
    QStringList namen;
    for (const auto& r : ut::uebertitelRollen(*s)) namen << r.name();
    EXPECT_EQ(namen, (QStringList{"Tamino", "papageno", "Papageno", "Erste Dame"}));
    EXPECT_EQ(ut::uebertitelRollen(*s)[2].farbe(), 0xFF00FF00);
    // A new role takes the colour of its voice if there is one. Erste Dame has none and gets the
    // palette colour for the three roles before her.
    EXPECT_EQ(ut::uebertitelRollen(*s)[3].farbe(), rollenFarbe(3));
    // The list is no longer empty, so the second call adds nothing.
    ut::uebertitelBeispielUebernehmen(*s, beispiel);
    EXPECT_EQ(ut::uebertitel(*s).size(), 2);
}

TEST_F(Uebertitel, EineAenderungUeberlebtDenNeustart) {
    QList<UebertitelTitel> erwartet;
    {
        // The inner block ends the first state before the second starts, so what the second shows
        // can only come from the store.
        auto s = starte();
        setze(*s, {titel(QStringLiteral("t"), {stimme("A", {"eins", "zwei"})})});
        ut::uebertitelZeileSetzen(*s, QStringLiteral("t"), 0, 1, QStringLiteral("{{#ff0000:rot}} zwei"));
        ut::uebertitelZeileSetzen(*s, QStringLiteral("t"), 0, 0, QStringLiteral("one"), true);
        ut::uebertitelGrenzenSetzen(*s, 30, 3);
        erwartet = ut::uebertitel(*s);
        // Writes whatever is still waiting to be saved; the changes above were not flushed one by
        // one.
        ASSERT_TRUE(s->vorDemBeenden());
    }
    auto s = starte();
    EXPECT_EQ(ut::uebertitel(*s), erwartet);
    EXPECT_EQ(ut::uebertitelMaxZeichen(*s), 30);
    EXPECT_EQ(ut::uebertitelMaxZeilen(*s), 3);
}

TEST_F(Uebertitel, OhneProduktionAendertNichts) {
    auto s = starte();
    s->productions.clear();
    s->currentProd.clear();
    // Without a current production the limits fall back to 40 and 2, and the operations return an
    // empty result instead of reaching into a missing production.
    EXPECT_EQ(ut::uebertitelMaxZeichen(*s), 40);
    EXPECT_EQ(ut::uebertitelMaxZeilen(*s), 2);
    EXPECT_FALSE(ut::uebertitelAnlegen(*s, std::nullopt));
    EXPECT_EQ(ut::uebertitelBesetzungUebernehmen(*s), 0);
    EXPECT_TRUE(ut::uebertitelRollenVorschlaege(*s).isEmpty());
}

}  // namespace
}  // namespace kulisso::test
