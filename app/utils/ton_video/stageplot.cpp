/*
 * Derives the boxes of the stage plot from the input list, the outputs and the saved positions.
 * Names are compared by a trimmed lower-case key, so different spellings of one place meet in one
 * box. Places and stage boxes are first collected in order of appearance, then one shared step
 * adds the outputs and the position. The result points into the production and is valid only while
 * that stays unchanged.
 */
#include "utils/ton_video/stageplot.h"

#include "models/production.h"
#include "utils/ton_video/inputliste.h"

namespace kulisso {

namespace {

QString schluessel(const QString& name) { return name.trimmed().toLower(); }

QString zusammen(const QString& a, const QString& b) {
    QStringList t;
    for (const QString& x : {a.trimmed(), b.trimmed()})
        if (!x.isEmpty()) t << x;
    return t.join(u' ');
}

// Insertion-ordered key -> (name, inputs).
struct Eintraege {
    // The list keeps the order in which keys first came up, which the hash alone would lose; each
    // key must stand in both.
    QStringList schluessel;
    QHash<QString, std::pair<QString, QList<const TonEingang*>>> werte;
    // The first spelling wins: after "Piano", an entry for " piano " finds the same key and leaves
    // the name alone. The returned reference points into the hash, so use it before the next
    // insertion.
    std::pair<QString, QList<const TonEingang*>>& eintragen(const QString& k, const QString& name) {
        if (!werte.contains(k)) {
            schluessel << k;
            werte.insert(k, {name, {}});
        }
        return werte[k];
    }
};

}  // namespace

PlotMass plotMass(const Grundbuehne* grundbuehne) {
    return grundbuehne && grundbuehne->isPortrait() ? PlotMass{520, 860, 1} : PlotMass{840, 520, 1};
}

const Grundbuehne* stageplotGrundbuehne(const Production& p) {
    // No choice and an id that matches no ground plan both end in nullptr, so callers handle one
    // case.
    if (p.stageplotGb.isEmpty()) return nullptr;
    for (const Grundbuehne& g : p.grundbuehnen)
        if (g.id == p.stageplotGb) return &g;
    return nullptr;
}

QString eingangKurz(const TonEingang& e) { return zusammen(e.kanal, e.quelle); }
QString ausgangKurz(const TonAusgang& a) { return zusammen(a.weg, a.art); }

Stageplot stageplotKaesten(const Production& p) {
    Stageplot r;
    Eintraege plaetze;
    for (const TonEingang& e : p.inputliste) {
        const QString platz = e.platz.trimmed();
        if (platz.isEmpty()) r.ohnePlatz.append(&e);
        else plaetze.eintragen(schluessel(platz), platz).second.append(&e);
    }
    for (const TonAusgang& a : p.ausgaenge)
        if (const QString platz = a.platz.trimmed(); !platz.isEmpty()) plaetze.eintragen(schluessel(platz), platz);
    // Inputs come first, then outputs, then saved places, and this order fixes the default
    // positions. A saved place keeps its box even when no input or output names it.
    for (const StageplotPlatz& s : p.stageplot)
        if (s.art == u"platz") plaetze.eintragen(schluessel(s.name), s.name.trimmed());

    Eintraege boxen;
    for (const BoxBelegung& b : stageboxBelegung(p)) {
        const QString k = schluessel(b.name);
        // A stage box appears only if at least one input or output is plugged into it; the key
        // check keeps a repeated name from collecting its inputs twice.
        const bool benutzt =
            std::any_of(p.inputliste.begin(), p.inputliste.end(), [&](const TonEingang& e) { return schluessel(e.stagebox) == k; }) ||
            std::any_of(p.ausgaenge.begin(), p.ausgaenge.end(), [&](const TonAusgang& a) { return schluessel(a.stagebox) == k; });
        if (!benutzt || boxen.werte.contains(k)) continue;
        auto& eintrag = boxen.eintragen(k, b.name);
        for (const TonEingang& e : p.inputliste)
            if (schluessel(e.stagebox) == k) eintrag.second.append(&e);
    }

    // `feld` says which field of an output must match: its place or its stage box. An output with
    // both therefore appears in two boxes.
    const auto kaesten = [&](const Eintraege& m, const QString& art, double y, QString TonAusgang::*feld) {
        const qsizetype n = m.schluessel.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QString& k = m.schluessel[i];
            const auto& [name, eingaenge] = m.werte[k];
            PlotKasten kasten{.name = name, .art = art, .eingaenge = eingaenge};
            for (const TonAusgang& a : p.ausgaenge)
                if (schluessel(a.*feld) == k) kasten.ausgaenge.append(&a);
            const auto gespeichert = std::find_if(p.stageplot.begin(), p.stageplot.end(), [&](const StageplotPlatz& s) {
                return s.art == art && schluessel(s.name) == k;
            });
            kasten.gesetzt = gespeichert != p.stageplot.end();
            // Unsaved boxes are spread evenly: three entries give 0.25, 0.5 and 0.75. Saved boxes
            // count too, so moving one leaves the defaults of the others where they were.
            kasten.x = kasten.gesetzt ? gespeichert->x : double(i + 1) / double(n + 1);
            kasten.y = kasten.gesetzt ? gespeichert->y : y;
            r.kaesten.append(kasten);
        }
    };
    kaesten(plaetze, QStringLiteral("platz"), 0.4, &TonAusgang::platz);
    kaesten(boxen, QStringLiteral("stagebox"), 0.68, &TonAusgang::stagebox);
    return r;
}

}  // namespace kulisso
