/*
 * Turns whiteboard elements and cost lines into JSON and back, and derives from them the sums,
 * font sizes and lengths to display. Reading is lenient: many values are clamped, and an unknown
 * kind or status falls back to a known one, so the calculations further down can work with the
 * fields as they stand. Cost figures build on each other, from one list of lines through its
 * committed share to the total over a whole set of elements. A measured length is likewise
 * computed in board units first and turned into metres afterwards. Apart from constant tables,
 * nothing is remembered between calls.
 */
#include "models/tafel.h"

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "models/json_filter.h"


#include <algorithm>
#include <cmath>

namespace kulisso {

// ---------------------------------------------------------------------------
// KostenPosten

KostenPosten KostenPosten::fromJson(const Json& j) {
    const JsonLeser l(j, "KostenPosten");
    KostenPosten p;
    p.id = l.id();
    p.text = l.text("text");
    // Amounts beyond any budget are clamped on reading, so sums stay finite numbers.
    p.menge = std::clamp(l.real("menge", 1), -kHoechsteMenge, kHoechsteMenge);
    p.einheit = l.text("einheit", QStringLiteral("Stk"));
    p.preis = betragBegrenzt(l.real("preis", 0));
    // Only the known states survive; anything else (any type) means "no status".
    const QString s = l.textGetestet("status");
    if (s.isEmpty() || s == u"angefragt" || s == u"bestellt" || s == u"geliefert") p.status = s;
    p.link = l.text("link");
    return p;
}

// Status and link are written only when set; the reader turns a missing key back into the empty
// text, so the round trip loses nothing.
Json KostenPosten::toJson() const {
    Json o = Json::object();
    o["id"] = jText(id);
    o["text"] = jText(text);
    o["menge"] = jReal(menge);
    o["einheit"] = jText(einheit);
    o["preis"] = jReal(preis);
    if (!status.isEmpty()) o["status"] = jText(status);
    if (!link.isEmpty()) o["link"] = jText(link);
    return o;
}

// ---------------------------------------------------------------------------
// TafelElement

const QStringList& tafelArten() {
    // Built on the first call and then shared, so the returned reference stays valid. Lookups
    // compare exactly: "Notiz" with a capital is not a known kind. A kind missing from this list
    // is turned into "notiz" by the next read.
    static const QStringList arten = {
        QStringLiteral("notiz"),       QStringLiteral("text"),     QStringLiteral("bild"),
        QStringLiteral("pdf"),         QStringLiteral("zeichnung"), QStringLiteral("rechteck"),
        QStringLiteral("ellipse"),     QStringLiteral("linie"),    QStringLiteral("pfeil"),
        QStringLiteral("kosten"),      QStringLiteral("datei"),    QStringLiteral("grundbuehne"),
        QStringLiteral("theaterform"), QStringLiteral("verbinder"), QStringLiteral("mass"),
        QStringLiteral("verweis"),     QStringLiteral("bereich"),  QStringLiteral("modul"),
        QStringLiteral("fachplan"),
    };
    return arten;
}

// Skips what it cannot use instead of failing: [[0, 0, 1, 1], 5, [0.5, "a"]] yields two strokes,
// the second holding only 0.5. A stroke can therefore be shorter than its kind needs, which is why
// `massLaenge` checks the size before indexing.
static QList<QList<double>> tafelStricheLesen(const JsonLeser& l) {
    QList<QList<double>> r;
    const Json* a = l.arrayOderNull("striche");
    if (!a) return r;
    for (const Json& strich : *a) {
        if (!strich.is_array()) continue;
        QList<double> punkte;
        for (const Json& z : strich)
            if (z.is_number()) punkte.append(z.get<double>());
        r.append(punkte);  // an emptied stroke still counts as a stroke
    }
    return r;
}

TafelElement TafelElement::fromJson(const Json& j) {
    const JsonLeser l(j, "TafelElement");
    QString art = l.textGetestet("art");
    // An element of an unknown kind stays on the board as a note, keeping its id, place and text,
    // rather than being dropped.
    if (!tafelArten().contains(art)) art = QStringLiteral("notiz");
    // Department and kind go through the constructor because the element has no default one; the
    // other fields are filled in afterwards.
    TafelElement e(l.text("gewerk", QStringLiteral("licht")), art);
    e.id = l.id();
    e.x = l.real("x", 0);
    e.y = l.real("y", 0);
    // The lower limit keeps the box from collapsing to zero or turning negative. Strokes are
    // stored as fractions of this box, so a zero width or height would flatten them.
    e.b = std::clamp(l.real("b", 200), 8.0, 20000.0);
    e.h = std::clamp(l.real("h", 140), 8.0, 20000.0);
    e.farbe = l.truncated("farbe", 0xFFF2D46B);
    e.text = l.text("text");
    e.datei = l.text("file");
    // The page counts from 1, so 0 or a negative page becomes 1. The template argument is spelled
    // out so that the int limits and the wider page number meet in one type.
    e.seite = std::clamp<int64_t>(l.truncated("seite", 1), 1, 100000);
    e.striche = tafelStricheLesen(l);
    e.staerke = l.real("staerke", 3);
    e.posten = objekteGefiltert<KostenPosten>(l, "posten");
    e.mitSteuer = l.istTrue("mitSteuer");
    e.gesperrt = l.istTrue("gesperrt");
    e.bezug = l.text("bezug");
    e.winkel = l.istTrue("winkel");
    e.gestrichelt = l.istTrue("gestrichelt");
    e.spitzen = l.text("spitzen", QStringLiteral("ende"));
    e.vonSeite = l.text("vonSeite");
    e.nachSeite = l.text("nachSeite");
    e.gruppe = l.text("gruppe");
    e.ziel = l.text("ziel");
    e.zustaendig = l.text("zustaendig");
    e.von = l.text("von");
    e.nach = l.text("nach");
    // A negative size becomes 0, which means the default of the kind, see `tafelSchriftGroesse`.
    e.schrift = std::clamp(l.real("schrift", 0), 0.0, 400.0);
    e.form = l.text("form");
    return e;
}

// Leaves out optional fields that hold the reader's fallback: page 1, stroke width 3, "ende" for
// the tips, empty texts, false flags. The conditions here and the fallbacks in `fromJson` must
// change together. If only the reader's width fallback became 4, an element saved with 3 would
// come back as 4, because 3 was never written.
Json TafelElement::toJson() const {
    Json o = Json::object();
    o["id"] = jText(id);
    o["gewerk"] = jText(gewerk);
    o["art"] = jText(art);
    o["x"] = jReal(x);
    o["y"] = jReal(y);
    o["b"] = jReal(b);
    o["h"] = jReal(h);
    o["farbe"] = farbe;
    if (!text.isEmpty()) o["text"] = jText(text);
    if (!datei.isEmpty()) o["file"] = jText(datei);
    if (seite != 1) o["seite"] = seite;
    // An empty stroke is written as [] and read back as an empty stroke, so the number of strokes
    // and their order survive.
    if (!striche.isEmpty()) {
        Json a = Json::array();
        for (const QList<double>& strich : striche) {
            Json s = Json::array();
            for (double z : strich) s.push_back(jReal(z));
            a.push_back(std::move(s));
        }
        o["striche"] = std::move(a);
    }
    if (staerke != 3) o["staerke"] = jReal(staerke);
    if (!posten.isEmpty()) o["posten"] = jListe(posten);
    if (mitSteuer) o["mitSteuer"] = true;
    if (gesperrt) o["gesperrt"] = true;
    if (!bezug.isEmpty()) o["bezug"] = jText(bezug);
    if (!form.isEmpty()) o["form"] = jText(form);
    if (!von.isEmpty()) o["von"] = jText(von);
    if (!nach.isEmpty()) o["nach"] = jText(nach);
    if (!zustaendig.isEmpty()) o["zustaendig"] = jText(zustaendig);
    if (!ziel.isEmpty()) o["ziel"] = jText(ziel);
    if (!gruppe.isEmpty()) o["gruppe"] = jText(gruppe);
    if (winkel) o["winkel"] = true;
    if (gestrichelt) o["gestrichelt"] = true;
    if (spitzen != u"ende") o["spitzen"] = jText(spitzen);
    if (!vonSeite.isEmpty()) o["vonSeite"] = jText(vonSeite);
    if (!nachSeite.isEmpty()) o["nachSeite"] = jText(nachSeite);
    if (schrift > 0) o["schrift"] = jReal(schrift);
    return o;
}

// ---------------------------------------------------------------------------
// Money

double betragBegrenzt(double betrag) { return std::clamp(betrag, -kHoechsterBetrag, kHoechsterBetrag); }

QString euro(double betrag) { return geldSchreiben(betrag, texte()); }

// ---------------------------------------------------------------------------
// Cost sums

KostenSumme kostenSumme(const QList<KostenPosten>& posten, bool mitSteuer) {
    // Net is the sum of quantity times unit price, and negative lines reduce it: 3 × 100 and -1 ×
    // 50 give net 250, tax 47.5 and gross 297.5. Nothing is rounded here. Without tax, gross
    // equals net.
    KostenSumme s;
    for (const KostenPosten& p : posten) s.netto += p.menge * p.preis;
    // The multiplication comes first so that the whole term is computed in double; a bracketed 19
    // / 100 would be an integer division and yield 0.
    s.steuer = mitSteuer ? s.netto * 19 / 100 : 0;
    s.brutto = s.netto + s.steuer;
    return s;
}

// Both figures are gross and come from `kostenSumme`, so they follow the same tax rule and can be
// compared. With tax, an ordered line of 100 and a requested line of 200 give 119 committed out of
// 357.
KostenStand kostenStand(const QList<KostenPosten>& posten, bool mitSteuer) {
    QList<KostenPosten> gebunden;
    for (const KostenPosten& p : posten)
        if (p.status == u"bestellt" || p.status == u"geliefert") gebunden.append(p);
    return {kostenSumme(gebunden, mitSteuer).brutto, kostenSumme(posten, mitSteuer).brutto};
}

KostenStand kostenUeberblick(const QList<TafelElement>& elemente) {
    KostenStand r;
    for (const TafelElement& e : elemente) {
        if (e.art != u"kosten") continue;
        // The tax flag belongs to the single sheet, so lines of different sheets must not be
        // pooled before summing. A sheet of 100 with tax and one of 100 without add up to 219.
        const KostenStand s = kostenStand(e.posten, e.mitSteuer);
        r.gebunden += s.gebunden;
        r.gesamt += s.gesamt;
    }
    return r;
}

// ---------------------------------------------------------------------------
// Cards, files, fonts, measuring

KartenMass modulKartenMass(const QString& modulTyp) {
    // Width comes first, then height. A type without a line of its own gets the size at the end.
    if (modulTyp == u"budget") return {660, 420};
    if (modulTyp == u"leihe") return {680, 300};
    if (modulTyp == u"table") return {520, 280};
    if (modulTyp == u"checklist") return {440, 280};
    if (modulTyp == u"note") return {320, 200};
    return {380, 240};
}

DateiSorte dateiSorte(const QString& pfad) {
    // Accepts both kinds of path separator and cuts at the later one. Without any separator both
    // searches return -1, and the whole text is taken as the name.
    const qsizetype schnitt = std::max(pfad.lastIndexOf(QLatin1Char('/')), pfad.lastIndexOf(QLatin1Char('\\')));
    const QString name = pfad.mid(schnitt + 1);
    // Searched in the bare name only, so a dot in a folder does not count: "plan.pdf/liste" has no
    // extension. The last dot decides, so "a.tar.gz" gives "gz".
    const qsizetype punkt = name.lastIndexOf(QLatin1Char('.'));
    // Lower case is needed because the table holds lower case endings and compares exactly;
    // "Liste.XLSX" is found as "xlsx".
    const QString endung = punkt < 0 ? QString() : name.mid(punkt + 1).toLower();
    struct Zeile {
        DateiSorte sorte;
        QStringList endungen;
    };
    static const QList<Zeile> tabelle = {
        {DateiSorte::text, {"doc", "docx", "pages", "odt", "rtf", "txt", "md"}},
        {DateiSorte::tabelle, {"xls", "xlsx", "numbers", "ods", "csv"}},
        {DateiSorte::praesentation, {"ppt", "pptx", "key", "odp"}},
        {DateiSorte::ton, {"mp3", "wav", "aif", "aiff", "m4a", "flac", "ogg", "aac", "wma"}},
        {DateiSorte::video, {"mp4", "mov", "m4v", "avi", "mkv", "wmv", "webm", "mpg", "mpeg"}},
        {DateiSorte::archiv, {"zip", "rar", "7z", "tar", "gz"}},
    };
    // Covers a name without a dot as well as one that ends in a dot.
    if (endung.isEmpty()) return DateiSorte::sonstige;
    for (const Zeile& z : tabelle)
        if (z.endungen.contains(endung)) return z.sorte;
    return DateiSorte::sonstige;
}

// A size set on the element wins; otherwise notes get 14 and the other kinds 18.
double tafelSchriftGroesse(const TafelElement& e) {
    if (e.schrift > 0) return e.schrift;
    return e.art == u"notiz" ? 14 : 18;
}

// The size need not be a step itself: 15 goes up to 16 and down to 14. The margin of 0.01 treats a
// size that is off by rounding as the step itself, so 13.995 goes up to 16, not to 14. A direction
// of 0 counts as down.
double naechsteSchriftStufe(int richtung, double groesse) {
    static const double stufen[] = {8, 10, 12, 14, 16, 18, 20, 24, 28, 32, 40, 48, 64, 80, 96};
    if (richtung > 0) {
        for (double s : stufen)
            if (s > groesse + 0.01) return s;
        return groesse;
    }
    // Runs from the largest step downward, so the first smaller one is the nearest; 120 goes down
    // to 96, and 8 stays 8.
    for (auto it = std::rbegin(stufen); it != std::rend(stufen); ++it)
        if (*it < groesse - 0.01) return *it;
    return groesse;
}

double massLaenge(const TafelElement& e) {
    // Two points take four numbers; with fewer there is no line and the length is 0. This check
    // protects the indexing below.
    if (e.striche.isEmpty() || e.striche.first().size() < 4) return 0;
    const QList<double>& s = e.striche.first();
    // The fractions are scaled separately by width and height before the root is taken, since the
    // box is rarely square. A stroke 0, 0, 1, 1 in a box of 300 × 400 is 500 units long.
    const double dx = (s[2] - s[0]) * e.b;
    const double dy = (s[3] - s[1]) * e.h;
    return std::sqrt(dx * dx + dy * dy);
}

std::optional<QString> massText(const TafelElement& e, std::optional<double> massstab) {
    // The presence test must come first, as the value is read right after it. Writing the
    // comparison as a negated "greater than" also turns away NaN.
    if (!massstab || !(*massstab > 0)) return std::nullopt;
    // Rounds to whole centimetres: 345.6 units at 0.01 metres per unit are 3.456, shown as 3.46.
    const double meter = std::round(massLaenge(e) * *massstab * 100) / 100;
    return zahlSchreiben(meter, texte()) + QStringLiteral(" m");
}

}  // namespace kulisso
