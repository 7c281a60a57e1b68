/*
 * Reads heights out of free text and works out where each bar hangs at each stage-technology cue.
 * zugbuchCues gives the columns, and zugbuchZu walks them once per bar, carrying the last known
 * height along. The movements at a cue and the check of a task against the book are both taken
 * from that grid. Its rows and columns point into the production, which must stay unchanged while
 * they are in use.
 */
#include "utils/technik/zugbuch.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "utils/licht/zugplan.h"
#include "utils/technik/zuege.h"

#include <QRegularExpression>

#include <cmath>

namespace kulisso {

// Replaces the first number and leaves the rest, unit included: with "6", "ca. 4,5 m" becomes "ca.
// 6 m". Without a number the height is appended: "Boden" becomes "Boden 6 m".
QString hoeheErsetzen(const QString& text, const QString& wert) {
    static const QRegularExpression zahl(QStringLiteral("[0-9]+(?:[.,][0-9]+)?"));
    const QRegularExpressionMatch m = zahl.match(text);
    if (m.hasMatch()) return QString(text).replace(m.capturedStart(), m.capturedLength(), wert);
    const QString t = text.trimmed();
    return t.isEmpty() ? wert + QStringLiteral(" m") : t + u' ' + wert + QStringLiteral(" m");
}

// Takes out every number, not just the first, along with its unit and the spaces around it: "Boden
// 4,5 m" becomes "Boden".
QString hoeheEntfernen(const QString& text) {
    // An "m" right before a letter begins a word ("7 mittig"), it is no unit.
    static const QRegularExpression figur(QStringLiteral("\\s*[0-9]+(?:[.,][0-9]+)?\\s*(?:m(?!\\p{L}))?"));
    return QString(text).remove(figur).trimmed();
}

std::optional<double> meterAusText(const QString& text) {
    static const QRegularExpression zahl(QStringLiteral("[0-9]+(?:[.,][0-9]+)?"));
    const QRegularExpressionMatch m = zahl.match(text);
    if (!m.hasMatch()) return std::nullopt;
    bool ok = false;
    const double h = m.captured().replace(u',', u'.').toDouble(&ok);
    return ok && std::isfinite(h) ? std::optional<double>(h) : std::nullopt;
}

std::optional<double> zugEinrichtung(const Production& p, const Zug& zug) {
    // A height noted on the scenery goes before the bar's own; the first item in list order with a
    // number decides.
    for (const RigItem* teil : rigAmZug(p, zug))
        if (const std::optional<double> h = meterAusText(teil->height)) return h;
    return zug.hoehe;
}

std::optional<QString> einrichtungKurz(const Production& p, const Zug& zug, const AppLocalizations& l) {
    if (zug.gasse) return std::nullopt;
    const std::optional<double> h = zugEinrichtung(p, zug);
    if (!h) return std::nullopt;
    return zugplan::meterText(*h, l) + QStringLiteral(" m");
}

QString zugNameMitEinrichtung(const Production& p, const Zug& zug, const AppLocalizations& l) {
    const std::optional<QString> e = einrichtungKurz(p, zug, l);
    return e ? zug.name + QStringLiteral(" \u00B7 ") + *e : zug.name;
}

// ---- The grid ----------------------------------------------------------------------

QList<ZugbuchSpalte> zugbuchCues(const Production& p) {
    QList<ZugbuchSpalte> spalten;
    for (const Scene& s : p.scenes)
        for (const Cue& c : s.cues)
            if (c.gewerk == u"technik") spalten << ZugbuchSpalte{&c, &s};
    return spalten;
}

namespace {

// Each row gets one field per column in the same order, which zugbuchFahrtenAm relies on when it
// indexes `felder`. From 5 m, a cue with 8 m is a move up, a cue without an entry keeps 8 m, and a
// later 3 m is a move down.
QList<ZugbuchZeile> zugbuchZu(const Production& p, const QList<ZugbuchSpalte>& spalten) {
    QList<ZugbuchZeile> zeilen;
    for (const Zug* z : technikZuege(p)) {
        ZugbuchZeile zeile{z, zugEinrichtung(p, *z), {}};
        std::optional<double> zuletzt = zeile.einrichtung;
        for (const ZugbuchSpalte& sp : spalten) {
            const ZugStand* stand = nullptr;
            // No early exit: of several entries for one cue the last one counts.
            for (const ZugStand& st : z->staende)
                if (st.cue == sp.cue->id) stand = &st;
            ZugbuchFeld f;
            if (!stand) {
                f.hoehe = zuletzt;
            } else if (!stand->h) {
                f.gesetzt = true;
                // Without a height the direction comes from the entry, where anything but "auf"
                // means down. The height is unknown from here on, so later fields stay without one
                // until an entry gives it again.
                f.richtung = stand->r == u"auf" ? 1 : -1;
                f.tag = stand->tag;
                zuletzt.reset();
            } else {
                const double h = *stand->h;
                f.hoehe = h;
                f.gesetzt = true;
                f.tag = stand->tag;
                // A height after an unknown one counts as up. Differences below 0.001 are no
                // movement, which keeps rounding in the decimals from showing as a move.
                if (!zuletzt || h - *zuletzt >= 0.001) f.richtung = 1;
                else if (*zuletzt - h >= 0.001) f.richtung = -1;
                zuletzt = h;
            }
            zeile.felder << f;
        }
        zeilen << zeile;
    }
    return zeilen;
}

}  // namespace

QList<ZugbuchZeile> zugbuch(const Production& p) { return zugbuchZu(p, zugbuchCues(p)); }

QList<ZugbuchFahrt> zugbuchFahrtenAm(const Production& p, const QString& cueId) {
    const QList<ZugbuchSpalte> spalten = zugbuchCues(p);
    qsizetype i = -1;
    for (qsizetype k = 0; k < spalten.size() && i < 0; ++k)
        if (spalten[k].cue->id == cueId) i = k;
    if (i < 0) return {};
    QList<ZugbuchFahrt> fahrten;
    // The whole grid is built for one cue because its directions depend on the heights at the cues
    // before it. Entries that repeat the present height are left out as no movement.
    for (const ZugbuchZeile& z : zugbuchZu(p, spalten)) {
        const ZugbuchFeld& f = z.felder[i];
        if (f.gesetzt && f.richtung != 0) fahrten << ZugbuchFahrt{f, z.zug};
    }
    return fahrten;
}

QString _zbHoehe(const AppLocalizations& l, const ZugbuchFeld& feld) {
    const QString wort = feld.richtung > 0 ? l.waehle(QStringLiteral("auf"), QStringLiteral("out"))
                                           : l.waehle(QStringLiteral("ab"), QStringLiteral("in"));
    if (feld.gesetzt && !feld.hoehe) return wort + l.waehle(QStringLiteral(", Höhe?"), QStringLiteral(", height?"));
    if (!feld.hoehe) return {};
    const QString h = zugplan::meterText(feld.hoehe, l) + QStringLiteral(" m");
    if (feld.gesetzt && feld.richtung != 0) return wort + u' ' + h;
    return h;
}

const Zug* zugDerAufgabe(const Production& p, const QString& was) {
    // Undoes the "bar · content" form of the suggested task texts: "Zug 3 · Wald" gives "Zug 3".
    // Unlike in zugZumOrt, upper and lower case must agree.
    const QString name = was.section(QStringLiteral(" \u00B7 "), 0, 0).trimmed();
    if (name.isEmpty()) return nullptr;
    for (const Zug& z : p.zuege)
        if (!z.gasse && z.name.trimmed() == name) return &z;
    return nullptr;
}

std::optional<ZugbuchAbweichung> zugbuchAbweichung(const Production& p, const QString& cueId, const Zug& zug,
                                                   int richtung) {
    // No result means the book agrees; `richtung` 0 accepts either direction. A task going down
    // (-1) where the book moves the bar up returns the book's field. A bar that does not move at
    // the cue, or an unknown cue, returns a deviation without a field. The result points to the
    // caller's `zug`.
    for (const ZugbuchFahrt& f : zugbuchFahrtenAm(p, cueId)) {
        if (f.zug->id != zug.id) continue;
        if (richtung == 0 || f.feld.richtung == richtung) return std::nullopt;
        return ZugbuchAbweichung{&zug, f.feld};
    }
    return ZugbuchAbweichung{&zug, std::nullopt};
}

}  // namespace kulisso
