// The whiteboard operations of the state: one list for all departments in drawing
// order, removals that take their connectors along, reordering that keeps the order
// among the moved elements, old cost cards turned into modules on every addition, the
// scale the ground-plan cards agree on, and pasted pictures written as files.

#include "bearbeiten.h"

#include "models/custom_module.h"
#include "models/grundbuehne.h"
#include "providers/module/app_state_module_ops.h"
#include "providers/tafel/app_state_tafel_ops.h"

#include <QFile>
#include <QFileInfo>

namespace kulisso::test {
namespace {

using Tafel = Bearbeiten;
namespace tOps = AppStateTafelOps;

// A file that cannot be opened reads as empty, so a comparison with non-empty bytes fails instead
// of stopping the test.
QByteArray tafelDatei(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The braces fill department and kind by position, in the order the struct declares them; the id
// is set by name afterwards.
TafelElement tafelEl(const char* id, const char* gewerk = "licht", const char* art = "notiz") {
    TafelElement e{QString::fromLatin1(gewerk), QString::fromLatin1(art)};
    e.id = QString::fromLatin1(id);
    return e;
}

// A connector is an ordinary element of the same list that holds the ids of its two ends in von
// and nach.
TafelElement tafelVb(const char* id, const char* von, const char* nach) {
    TafelElement e = tafelEl(id, "licht", "verbinder");
    e.von = QString::fromLatin1(von);
    e.nach = QString::fromLatin1(nach);
    return e;
}

// Joins the ids with commas, so one string comparison checks both which elements are there and
// their order.
QString reihe(const QList<TafelElement>& liste) {
    QStringList r;
    for (const TafelElement& e : liste) r << e.id;
    return r.join(u',');
}

// The same for the pointers that tafelFuer returns.
QString reihe(const QList<const TafelElement*>& liste) {
    QStringList r;
    for (const TafelElement* e : liste) r << e->id;
    return r.join(u',');
}

TEST_F(Tafel, LesenNachGewerkInZeichenfolge) {
    EXPECT_TRUE(tOps::tafelFuer(*s, QStringLiteral("licht")).isEmpty());
    // The departments are interleaved on purpose: each must keep its own order when read out of
    // the shared list.
    p().tafel = {tafelEl("a"), tafelEl("x", "audio"), tafelEl("b"), tafelEl("y", "audio"), tafelEl("c")};
    EXPECT_EQ(reihe(tOps::tafelFuer(*s, QStringLiteral("licht"))), "a,b,c");
    EXPECT_EQ(reihe(tOps::tafelFuer(*s, QStringLiteral("audio"))), "x,y");
    // The elements themselves, not copies.
    EXPECT_EQ(tOps::tafelFuer(*s, QStringLiteral("audio")).first(), &p().tafel[1]);
    // The lookup by id does not ask for a department. The pointer leads into the list itself, so
    // it must not be kept across an insertion or removal.
    EXPECT_EQ(tOps::_tafelElement(*s, QStringLiteral("y")), &p().tafel[3]);
    EXPECT_EQ(tOps::_tafelElement(*s, QStringLiteral("fehlt")), nullptr);
}

TEST_F(Tafel, EntfernenNimmtVerbinderMit) {
    p().tafel = {tafelEl("A"), tafelEl("B"), tafelEl("D"), tafelVb("C1", "A", "B"), tafelVb("C2", "B", "D")};
    // Asking gespeichert() also resets it, so the next check sees only saves made after this line.
    gespeichert();
    tOps::tafelEntfernenAlle(*s, {QStringLiteral("A")});
    // C1 ran from A to B and goes with A; C2 joins B and D, which both stay, so it stays too.
    EXPECT_EQ(reihe(p().tafel), "B,D,C2");
    EXPECT_TRUE(gespeichert());
    // One id never existed and the other is already gone: nothing changes, so nothing is saved.
    tOps::tafelEntfernenAlle(*s, {QStringLiteral("fehlt"), QStringLiteral("A")});
    EXPECT_EQ(reihe(p().tafel), "B,D,C2");
    EXPECT_FALSE(gespeichert());
}

TEST_F(Tafel, ReihenfolgeBleibtUnterDenBewegten) {
    struct Fall {
        bool vorne;
        const char* erwartet;
    };
    // The list is in drawing order, so the front is its end. Moving B and D forward gives
    // A,C,E,B,D, moving them back gives B,D,A,C,E; in both cases B stays before D and the others
    // keep their order.
    for (const Fall& f : {Fall{true, "A,C,E,B,D"}, Fall{false, "B,D,A,C,E"}}) {
        p().tafel = {tafelEl("A"), tafelEl("B"), tafelEl("C"), tafelEl("D"), tafelEl("E")};
        gespeichert();
        // The set's own order must not matter.
        const QSet<QString> bd{QStringLiteral("D"), QStringLiteral("B")};
        f.vorne ? tOps::tafelNachVorneAlle(*s, bd) : tOps::tafelNachHintenAlle(*s, bd);
        EXPECT_EQ(reihe(p().tafel), f.erwartet) << f.vorne;
        EXPECT_TRUE(gespeichert());
        // An id that is not on the board must neither disturb the order nor cause a save.
        f.vorne ? tOps::tafelNachVorneAlle(*s, {QStringLiteral("fehlt")})
                : tOps::tafelNachHintenAlle(*s, {QStringLiteral("fehlt")});
        EXPECT_EQ(reihe(p().tafel), f.erwartet);
        EXPECT_FALSE(gespeichert());
    }
}

TEST_F(Tafel, AendernEinzelnUndAlle) {
    p().tafel = {tafelEl("a"), tafelEl("x", "audio"), tafelEl("b")};
    gespeichert();
    // The id alone finds the element, here one of the audio department.
    tOps::tafelAendern(*s, QStringLiteral("x"), [](TafelElement& e) { e.text = QStringLiteral("neu"); });
    EXPECT_EQ(p().tafel[1].text, "neu");
    EXPECT_TRUE(gespeichert());
    tOps::tafelAendern(*s, QStringLiteral("fehlt"), [](TafelElement& e) { e.text = QStringLiteral("nie"); });
    EXPECT_FALSE(gespeichert());

    // One save for the whole gesture, across departments, in list order.
    QSignalSpy meldungen(s.get(), &AppState::changed);
    QStringList gesehen;
    tOps::tafelAendernAlle(*s, {QStringLiteral("b"), QStringLiteral("x"), QStringLiteral("fehlt")},
                           [&gesehen](TafelElement& e) {
                               gesehen << e.id;
                               e.x += 40;
                           });
    EXPECT_EQ(gesehen, (QStringList{"x", "b"}));
    // Element a was not in the set and stays at 0; x and b each moved by 40 exactly once.
    EXPECT_EQ(std::tuple(p().tafel[0].x, p().tafel[1].x, p().tafel[2].x), std::tuple(0.0, 40.0, 40.0));
    // Two elements changed, one notification.
    EXPECT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(gespeichert());
    tOps::tafelAendernAlle(*s, {QStringLiteral("fehlt")}, [](TafelElement&) {});
    EXPECT_FALSE(gespeichert());

    // A change that adds elements is refused, not walked past.
    EXPECT_THROW(tOps::tafelAendernAlle(*s, {QStringLiteral("a")},
                                        [this](TafelElement&) { p().tafel.append(tafelEl("neu")); }),
                 std::logic_error);
}

TEST_F(Tafel, HinzufuegenUndUnterlage) {
    p().tafel = {tafelEl("a")};
    tOps::tafelHinzufuegen(*s, tafelEl("b"));
    // The underlay goes to the start of the list, where it is drawn first and lies beneath
    // everything else; a normal addition goes to the end.
    tOps::tafelUnterlage(*s, tafelEl("gb", "licht", "grundbuehne"));
    EXPECT_EQ(reihe(p().tafel), "gb,a,b");
    EXPECT_TRUE(gespeichert());
    // Adding an empty list returns an empty list and saves nothing.
    EXPECT_TRUE(tOps::tafelHinzufuegenAlle(*s, {}).isEmpty());
    EXPECT_FALSE(gespeichert());
    EXPECT_EQ(tOps::tafelHinzufuegenAlle(*s, {tafelEl("c"), tafelEl("d")}).size(), 2);
    EXPECT_EQ(reihe(p().tafel), "gb,a,b,c,d");
    EXPECT_TRUE(gespeichert());
}

TEST_F(Tafel, AlteKostenkarteWirdModul) {
    // A card of the old kind "kosten", which carries its items itself instead of pointing to a
    // module.
    TafelElement karte = tafelEl("k1", "licht", "kosten");
    karte.posten = {KostenPosten{.menge = 2, .preis = 10, .status = QStringLiteral("bestellt")}};
    karte.mitSteuer = true;
    tOps::tafelHinzufuegen(*s, karte);
    ASSERT_EQ(p().tafel.size(), 1);
    EXPECT_EQ(p().tafel[0].art, "modul");
    // The module's id is derived from the card's: k1 becomes kosten-k1, and the card, now of kind
    // modul, refers to it through bezug.
    EXPECT_EQ(p().tafel[0].bezug, "kosten-k1");
    const CustomModule* m = AppStateModuleOps::_module(*s, QStringLiteral("kosten-k1"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->type, "budget");
    EXPECT_EQ(m->posten.size(), 1);
    const KostenStand k = tOps::gewerkKosten(*s, QStringLiteral("licht"));
    // 2 × 10 = 20, with 19 % tax 23.8. The only item is ordered, so the committed sum equals the
    // total. The tolerance allows for binary rounding.
    EXPECT_NEAR(k.gebunden, 23.8, 1e-9);
    EXPECT_NEAR(k.gesamt, 23.8, 1e-9);
}

TEST_F(Tafel, BudgetmodulUndLeihliste) {
    // Both modules belong to technik, so gewerkKosten has to add them up.
    const QString b = AppStateModuleOps::addCustomModule(*s, QStringLiteral("technik"), QStringLiteral("budget"));
    const QString l = AppStateModuleOps::addCustomModule(*s, QStringLiteral("technik"), QStringLiteral("leihe"));
    AppStateModuleOps::modulAendern(*s, b, [](CustomModule& m) {
        m.posten = {KostenPosten{.menge = 1, .preis = 100, .status = QStringLiteral("bestellt")},
                    KostenPosten{.menge = 2, .preis = 50, .status = QStringLiteral("angefragt")}};
        m.mitSteuer = false;
    });
    AppStateModuleOps::modulAendern(*s, l, [](CustomModule& m) {
        m.leihe = {LeihEintrag{.kosten = 30}, LeihEintrag{.kosten = 20, .zurueckgegeben = true}};
    });
    const KostenStand k = tOps::gewerkKosten(*s, QStringLiteral("technik"));
    // Only the ordered item counts as committed: 1 × 100. The requested one and the loans do not.
    EXPECT_DOUBLE_EQ(k.gebunden, 100);
    // 100 ordered + 2 × 50 requested + 30 + 20 for the loans = 250. The loan already returned
    // still counts, since its cost was incurred.
    EXPECT_DOUBLE_EQ(k.gesamt, 250);
}

TEST_F(Tafel, MassstabAusGrundbuehnen) {
    Grundbuehne gb;  // 5:3, landscape: 700 × 420 plan units
    gb.id = QStringLiteral("gb");
    // At 0.02 m per plan unit, a card that draws the plan at half size stands for 0.04 m per board
    // unit.
    gb.meterProPunkt = 0.02;
    p().grundbuehnen = {gb};
    // Every card made here refers to the plan above; only its id and its size vary.
    const auto karte = [](const char* id, double b, double h) {
        TafelElement e = tafelEl(id, "licht", "grundbuehne");
        e.bezug = QStringLiteral("gb");
        e.b = b, e.h = h;
        return e;
    };
    const QString licht = QStringLiteral("licht");
    EXPECT_FALSE(tOps::tafelMassstab(*s, licht));

    struct Fall {
        const char* was;
        QList<TafelElement> karten;
        std::optional<double> erwartet;
    };
    // Cards of different shape agree as long as the plan is drawn at nearly the same size in them.
    // 700 / 1.0005 wide is 0.05 % off and passes, and the result is the first card's 0.02, not a
    // mean; at 0.2 % off there is no common scale.
    const QList<Fall> faelle = {
        // Wider than the plan: the plan fills the height, 700 units drawn 350 wide.
        {"breit", {karte("a", 800, 210)}, 0.04},
        {"schmal", {karte("a", 350, 900)}, 0.04},
        {"0,05 %", {karte("a", 700, 420), karte("b", 700 / 1.0005, 2000)}, 0.02},
        {"0,2 %", {karte("a", 700, 420), karte("b", 700 / 1.002, 2000)}, std::nullopt},
        {"anderes Gewerk", {tafelEl("x", "audio", "grundbuehne")}, std::nullopt},
    };
    for (const Fall& f : faelle) {
        p().tafel = f.karten;
        const auto m = tOps::tafelMassstab(*s, licht);
        // Stops the test if only one side has a value, because the line below dereferences both.
        ASSERT_EQ(m.has_value(), f.erwartet.has_value()) << f.was;
        if (m) EXPECT_NEAR(*m, *f.erwartet, 1e-12) << f.was;
    }

    // A plan without a scale, or a card without its plan, gives nothing.
    p().tafel = {karte("a", 700, 420)};
    p().tafel[0].bezug = QStringLiteral("fehlt");
    EXPECT_FALSE(tOps::tafelMassstab(*s, licht));

    // A set scale wins; 0 removes it and the derived one applies again.
    p().tafel = {karte("a", 700, 420)};
    tOps::tafelMassstabSetzen(*s, licht, 0.5);
    EXPECT_TRUE(gespeichert());
    EXPECT_EQ(tOps::tafelMassstab(*s, licht), 0.5);
    tOps::tafelMassstabSetzen(*s, licht, 0);
    // Zero is not stored as a scale: the department's entry leaves the map.
    EXPECT_FALSE(p().tafelMassstab.contains(licht));
    EXPECT_NEAR(*tOps::tafelMassstab(*s, licht), 0.02, 1e-12);
}

TEST_F(Tafel, BildAblegen) {
    // A fixed time keeps the names predictable. One-digit months, days and hours or minutes are
    // padded, while the 45 milliseconds appear as 45, not 045.
    const QDateTime zeit(QDate(2024, 3, 5), QTime(14, 7, 9, 45));
    struct Fall {
        QByteArray bytes;
        const char* name;
    };
    // Only the leading bytes choose the extension: BM gives bmp, even when nothing follows, and
    // everything else here gives png, including a cut-off PNG signature and a GIF.
    const QList<Fall> faelle = {
        {QByteArray("\x89PNG\r\n", 6), "Eingefügt 2024-03-05 14.07.09.45.png"},
        {QByteArray("BMxx"), "Eingefügt 2024-03-05 14.07.09.45.bmp"},
        {QByteArray("BM"), "Eingefügt 2024-03-05 14.07.09.45.bmp"},
        {QByteArray("\x89P"), "Eingefügt 2024-03-05 14.07.09.45.png"},
        {QByteArray("GIF89a"), "Eingefügt 2024-03-05 14.07.09.45.png"},
    };
    for (const Fall& f : faelle) EXPECT_EQ(tOps::tafelBildName(f.bytes, zeit), QString::fromUtf8(f.name));

    const QByteArray bytes("BM123456");
    QFuture<ModulDateiImport> f = tOps::tafelBildAblegen(*s, bytes);
    // The picture is written through a future; the result and the file are read only once it has
    // finished.
    f.waitForFinished();
    const ModulDateiImport r = f.result();
    ASSERT_TRUE(r.ok()) << r.fehler.toStdString();
    // The name carries the current time, so only the folder and the fixed beginning can be
    // compared.
    EXPECT_TRUE(r.pfad.startsWith(s->supportDir + QStringLiteral("/kulisso/module_files/Eingefügt ")));
    EXPECT_TRUE(r.pfad.endsWith(QStringLiteral(".bmp")));
    EXPECT_EQ(tafelDatei(r.pfad), bytes);
}

TEST_F(Tafel, OhneProduktion) {
    // With no production, currentProduction() is null and each operation below has to cope with
    // that.
    s->productions.clear();
    ASSERT_EQ(s->currentProduction(), nullptr);
    EXPECT_TRUE(tOps::tafelFuer(*s, QStringLiteral("licht")).isEmpty());
    EXPECT_FALSE(tOps::tafelMassstab(*s, QStringLiteral("licht")));
    EXPECT_TRUE(tOps::tafelHinzufuegenAlle(*s, {tafelEl("a")}).isEmpty());
    // The single addition still hands the element back, while the list version above returns an
    // empty list.
    EXPECT_EQ(tOps::tafelHinzufuegen(*s, tafelEl("b")).id, "b");
    // These last two calls have no result to check; the test only needs them to return without a
    // crash.
    tOps::tafelEntfernenAlle(*s, {QStringLiteral("b")});
    tOps::tafelMassstabSetzen(*s, QStringLiteral("licht"), 1);
}

}  // namespace
}  // namespace kulisso::test
