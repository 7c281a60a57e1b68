/*
 * Sorts the marks of a block for display and merges neighbours into plates. `schilderDerGruppe`
 * looks up the cue of each mark once, sorts by type, department and number, and cuts the sorted
 * list into runs. Only neighbours merge, so a change to the sort order also changes which plates
 * form. The numbers of a merged run go through `nummernKurz`.
 */
#include "utils/regiebuch/schilder.h"

#include "utils/cues/reihenfolge.h"

#include <algorithm>

namespace kulisso {

namespace {

int typRang(const QString& typ) {
    if (typ == u"scene") return 0;
    if (typ == u"standby") return 1;
    if (typ == u"warning") return 2;
    if (typ == u"auftritt" || typ == u"abgang") return 3;
    if (typ == u"cue") return 4;
    return 9;
}

// The value of a text of decimal digits only; none otherwise.
std::optional<long long> ganzeZahl(const QString& t) {
    // The limit of 15 digits keeps the value, and the counting up from it, within `long long`.
    if (t.isEmpty() || t.size() > 15) return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return std::nullopt;
    return t.toLongLong();
}

}  // namespace

const QStringList& kGewerkReihe() {
    static const QStringList reihe{QStringLiteral("licht"),   QStringLiteral("audio"),      QStringLiteral("video"),
                                   QStringLiteral("technik"), QStringLiteral("requisiten"), QStringLiteral("sonstige")};
    return reihe;
}

QList<Schild> schilderDerGruppe(const QList<TextbookMarker>& marken, const CueSuche& cueVon, const AnkerTest& mitAnker,
                                const QString& achtung) {
    struct Eintrag {
        // Points into the caller's list, which must stay unchanged while the entries are in use.
        const TextbookMarker* m;
        std::optional<Cue> cue;
        qsizetype stelle;
        int gewerkRang;
    };
    QList<Eintrag> e;
    for (qsizetype i = 0; i < marken.size(); ++i) {
        const TextbookMarker& m = marken[i];
        std::optional<Cue> c = (m.cueId.isEmpty() || !cueVon) ? std::nullopt : cueVon(m.cueId);
        // Marks without a cue, or with a department not in the list, rank behind all listed
        // departments.
        int rang = int(kGewerkReihe().size());
        if (c) {
            const qsizetype k = kGewerkReihe().indexOf(c->gewerk);
            if (k >= 0) rang = int(k);
        }
        e.append(Eintrag{&m, std::move(c), i, rang});
    }
    std::stable_sort(e.begin(), e.end(), [](const Eintrag& a, const Eintrag& b) {
        const int ta = typRang(a.m->type), tb = typRang(b.m->type);
        if (ta != tb) return ta < tb;
        if (a.gewerkRang != b.gewerkRang) return a.gewerkRang < b.gewerkRang;
        const int n = vergleicheNatuerlich(a.cue ? a.cue->num : QString(), b.cue ? b.cue->num : QString());
        if (n != 0) return n < 0;
        return a.stelle < b.stelle;
    });
    const auto anker = [&](const Eintrag& x) { return x.m->type == u"cue" && mitAnker && mitAnker(x.m->cueId); };
    QList<Schild> out;
    for (qsizetype i = 0; i < e.size();) {
        const Eintrag& erster = e[i];
        // A cue with its own plate text stays alone: it neither starts a run nor, by the same test
        // below, joins one.
        const bool kannLaufen = (erster.m->type == u"warning" || erster.m->type == u"cue") && erster.cue &&
                                erster.cue->schild.trimmed().isEmpty();
        qsizetype j = i + 1;
        if (kannLaufen) {
            const bool ankerErster = anker(erster);
            while (j < e.size()) {
                const Eintrag& x = e[j];
                if (x.m->type != erster.m->type || !x.cue || !x.cue->schild.trimmed().isEmpty() ||
                    x.cue->gewerk != erster.cue->gewerk)
                    break;
                // Cues that pass the anchor test and cues that do not are kept on separate plates;
                // heads-ups are not tested.
                if (x.m->type == u"cue" && anker(x) != ankerErster) break;
                ++j;
            }
        }
        Schild s;
        for (qsizetype k = i; k < j; ++k) s.marken.append(*e[k].m);
        // A single mark leaves `text` unset. Cues 1, 2, 3 and 5 of one department give its letter
        // followed by "1-3, 5".
        if (j - i >= 2) {
            QStringList nummern;
            for (qsizetype k = i; k < j; ++k) nummern.append(e[k].cue->num);
            QString text = gewerkBuchstabe(erster.cue->gewerk) + nummernKurz(nummern);
            if (erster.m->type == u"warning") text.prepend(achtung);
            s.text = text;
        }
        out.append(std::move(s));
        i = j;
    }
    return out;
}

QString nummernKurz(const QStringList& nummern) {
    QStringList n;
    for (const QString& roh : nummern) {
        const QString t = roh.trimmed();
        // A repeat left in would break the count: 1, 1, 2, 3 would stop at the second 1. Texts are
        // compared, so "1" and "01" both stay.
        if (!n.contains(t)) n.append(t);
    }
    std::stable_sort(n.begin(), n.end(), natuerlichVor);
    QStringList teile;
    for (qsizetype i = 0; i < n.size();) {
        const auto start = ganzeZahl(n[i]);
        qsizetype j = i + 1;
        if (start) {
            // Counts on from the first number while the next entry is exactly one higher; an entry
            // such as "4a" is no whole number and ends the run.
            long long erwartet = *start + 1;
            while (j < n.size()) {
                const auto z = ganzeZahl(n[j]);
                if (!z || *z != erwartet) break;
                ++erwartet;
                ++j;
            }
        }
        // For 1, 2, 3, 5 `j` stops at 3 and gives "1-3", then 5 stands alone; 1, 2 stays "1, 2".
        if (j - i >= 3) {
            teile.append(n[i] + QLatin1Char('-') + n[j - 1]);
        } else {
            for (qsizetype k = i; k < j; ++k) teile.append(n[k]);
        }
        i = j;
    }
    return teile.join(QStringLiteral(", "));
}

}  // namespace kulisso
