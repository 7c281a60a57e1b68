// Fixtures on the light department's stage plans.

#include "providers/gewerk/app_state_fixture_ops.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "utils/licht/buehnenplan.h"

#include <cmath>

namespace kulisso::AppStateFixtureOps {

namespace {

// The pointer reaches into p.fixtures and goes stale as soon as that list grows or shrinks. Of
// several fixtures with one id, the first is taken.
Fixture* fixtureMitId(Production& p, const QString& id) {
    for (Fixture& f : p.fixtures)
        if (f.id == id) return &f;
    return nullptr;
}

// Places on a plan are kept as fractions from 0 to 1: 1.2 becomes 1 and -0.1 becomes 0. NaN would
// pass through the clamp unchanged, which is why callers test the coordinates with isfinite first.
double anteil(double v) { return std::clamp(v, 0.0, 1.0); }

}  // namespace

// The complete set of keys fixtureSymbol accepts; another text is ignored there.
const QStringList& planSymbole() {
    static const QStringList s{"kreis",   "punkt", "ring",   "quadrat",    "dreieck", "raute",
                               "kreuz",   "leiste", "stripe", "movinghead", "stativ",  "nebel"};
    return s;
}

// The order matters: the first entry is the default, which fixturePlanFarbe stores as no value.
// The list is 64 bit because these numbers do not fit a signed 32-bit int.
const QList<int64_t>& planFarben() {
    static const QList<int64_t> f{0xFFE9B949, 0xFFF1EFE8, 0xFFE24B4A, 0xFFEF9F27, 0xFF97C459,
                                  0xFF5DCAA5, 0xFF85B7EB, 0xFF378ADD, 0xFFAFA9EC, 0xFFED93B1};
    return f;
}

void fixtureAufPlan(AppState& s, const QString& id, const QString& plan, double x, double y) {
    Production* p = s.currentProduction();
    Fixture* f = p ? fixtureMitId(*p, id) : nullptr;
    // The write check stands last, so it is reached only when there is a fixture and a usable
    // place to store.
    if (!f || !std::isfinite(x) || !std::isfinite(y) || !s._listeZumAendern()) return;
    const std::optional<PlanOrt> alt = ortAufPlan(*f, *p, plan);
    // Setting a place replaces the whole PlanOrt, so the angle of the old one is carried over;
    // without that, dragging a fixture would lose its direction.
    ortSetzen(*f, *p, plan, PlanOrt{anteil(x), anteil(y), alt ? alt->winkel : std::nullopt});
    s.persistAndNotify();
}

void fixtureVomPlan(AppState& s, const QString& id, const QString& plan) {
    Production* p = s.currentProduction();
    Fixture* f = p ? fixtureMitId(*p, id) : nullptr;
    if (!f || !s._listeZumAendern()) return;
    // An empty place takes the fixture off this plan; the fixture itself stays in the list.
    ortSetzen(*f, *p, plan, std::nullopt);
    s.persistAndNotify();
}

void fixtureRichtung(AppState& s, const QString& id, std::optional<double> winkel, const QString& plan) {
    Production* p = s.currentProduction();
    Fixture* f = p ? fixtureMitId(*p, id) : nullptr;
    if (!f || (winkel && !std::isfinite(*winkel))) return;
    std::optional<PlanOrt> ort = ortAufPlan(*f, *p, plan);
    // The angle is part of the place, so a fixture that does not lie on this plan has nothing to
    // turn.
    if (!ort || !s._listeZumAendern()) return;
    // No value clears the direction, which differs from an angle of 0.
    ort->winkel = winkel ? std::optional(winkelNormal(*winkel)) : std::nullopt;
    ortSetzen(*f, *p, plan, ort);
    s.persistAndNotify();
}

void fixtureSymbol(AppState& s, const QString& id, const QString& symbol) {
    Production* p = s.currentProduction();
    Fixture* f = p ? fixtureMitId(*p, id) : nullptr;
    if (!f || !planSymbole().contains(symbol) || !s._listeZumAendern()) return;
    // The default symbol is stored as an empty text, so "kreis" never lands in the field through
    // this function.
    f->planSymbol = symbol == u"kreis" ? QString() : symbol;
    s.persistAndNotify();
}

void fixturePlanFarbe(AppState& s, const QString& id, int64_t farbe) {
    Production* p = s.currentProduction();
    Fixture* f = p ? fixtureMitId(*p, id) : nullptr;
    if (!f || !planFarben().contains(farbe) || !s._listeZumAendern()) return;
    f->planFarbe = farbe == planFarben().first() ? std::nullopt : std::optional<int64_t>(farbe);
    s.persistAndNotify();
}

std::optional<QString> fixtureNeuAufPlan(AppState& s, const PlotMass& mass, const QString& plan, double x, double y) {
    Production* p = s.currentProduction();
    if (!p || !std::isfinite(x) || !std::isfinite(y) || !s._listeZumAendern()) return std::nullopt;
    const AppLocalizations& t = texte();
    const PlanOrtNamen namen{t.waehle(QStringLiteral("Boden"), QStringLiteral("Floor")),
                             t.waehle(QStringLiteral("Gasse links"), QStringLiteral("Wing left")),
                             t.waehle(QStringLiteral("Rampe"), QStringLiteral("Downstage edge")),
                             t.waehle(QStringLiteral("Gasse rechts"), QStringLiteral("Wing right")),
                             t.waehle(QStringLiteral("Saal"), QStringLiteral("House"))};
    Fixture f;
    f.channel = naechsteFixtureNummer(p->fixtures);
    // planOrt gets the raw coordinates while the stored place is clamped: with x = 1.1 the
    // position name is worked out from 1.1, but the fixture lies at 1.
    f.position = planOrt(mass, namen, x, y);
    ortSetzen(f, *p, plan, PlanOrt{anteil(x), anteil(y), std::nullopt});
    p->fixtures.append(f);
    s.persistAndNotify();
    return f.id;
}

std::optional<QString> fixtureDuplizieren(AppState& s, const QString& id, const QString& plan, double x, double y) {
    Production* p = s.currentProduction();
    const Fixture* quelle = p ? fixtureMitId(*p, id) : nullptr;
    if (!quelle || !std::isfinite(x) || !std::isfinite(y) || !s._listeZumAendern()) return std::nullopt;
    // The copy goes through JSON so that fields not named below come along. The erased keys are
    // what belongs to the one original: its id, its address and its places on the plans.
    Json j = quelle->toJson();
    for (const char* k : {"id", "adresse", "planX", "planY", "planWinkel", "planOrte"}) j.erase(k);
    Fixture kopie = Fixture::fromJson(j);
    kopie.id = neueId();
    kopie.channel = naechsteFixtureNummer(p->fixtures, quelle->channel);
    const std::optional<PlanOrt> ort = ortAufPlan(*quelle, *p, plan);
    ortSetzen(kopie, *p, plan, PlanOrt{anteil(x), anteil(y), ort ? ort->winkel : std::nullopt});
    // The index is taken before the insert, which may move the list's storage and leave `quelle`
    // dangling. A source at index 2 gets its copy at index 3.
    const qsizetype i = quelle - p->fixtures.constData();
    p->fixtures.insert(i + 1, kopie);
    s.persistAndNotify();
    return kopie.id;
}

void buehnenplanGbDazu(AppState& s, const QString& gbId) {
    Production* p = s.currentProduction();
    // A plan already in use, as the main one or a further one, is not added twice.
    if (!p || gbId.isEmpty() || buehnenplaene(*p).contains(gbId) || !s._listeZumAendern()) return;
    // The main slot is filled first; only when it is taken does a plan go to the further ones.
    if (p->buehnenplanGb.isEmpty()) p->buehnenplanGb = gbId;
    else p->buehnenplanWeitere.append(gbId);
    s.persistAndNotify();
}

void buehnenplanGbWeg(AppState& s, const QString& plan) {
    Production* p = s.currentProduction();
    if (!p || !s._listeZumAendern()) return;
    _buehnenplanOhne(*p, plan);
    s.persistAndNotify();  // also when the id was no plan
}

}  // namespace kulisso::AppStateFixtureOps
