// Department lists read from tables and from a lighting console's cue export.

#include "providers/gewerk/app_state_fixture_ops.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/checkliste/app_state_checklist_ops.h"
#include "utils/austausch/tabelle_lesen.h"
#include "utils/gewerk/tabelle_import.h"
#include "utils/gewerk/scheinwerfer_tabelle.h"

#include <QHash>
#include <QSet>

namespace kulisso::AppStateFixtureOps {

namespace {

// Short rows and a column of -1, meaning not found, both read as an empty cell. The callers can
// therefore pass column numbers on without checking them.
QString zelle(const QStringList& zeile, int spalte) {
    return spalte >= 0 && spalte < zeile.size() ? zeile[spalte] : QString();
}

// Reads with a decimal point whatever the user's language: "2.5" gives 2.5, while text that is no
// number gives 0. Infinite and NaN values become 0 as well, which keeps the sort by cue number
// well ordered.
double zahl(const QString& t) {
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

// Whole numbers only: "12A" and an empty text both give 0 and therefore sort before channel 1.
int64_t ganzzahl(const QString& t) {
    bool ok = false;
    const qlonglong v = t.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

// A row is a section mark only if the cells after the first are all empty. A data row that happens
// to begin with the same word is not taken for one.
bool markierung(const QStringList& zeile, const char* wort) {
    if (zeile.isEmpty() || zeile.first() != QLatin1String(wort)) return false;
    return std::all_of(zeile.begin() + 1, zeile.end(), [](const QString& z) { return z.isEmpty(); });
}

}  // namespace

bool isEosCsvFormat(const QString& text) { return istEosExport(text); }

EosImport loadEosCsv(AppState& s, const QString& text) { return loadEosCsv(s, tabelleAusText(text)); }

EosImport loadEosCsv(AppState& s, const QList<QStringList>& tabelle) {
    Production* p = s.currentProduction();
    if (!p) return {};
    struct Ziel {
        QString label, notes;
        double fade = 0.0;
    };
    QStringList cueReihe;                          // cue numbers with a level, first sight
    QHash<QString, QList<EosChannelLevel>> pegel;  // cue number -> levels
    // Keyed by cue number like the levels. The two sections can come in any order, because they
    // are joined only after the whole table has been read.
    QHash<QString, Ziel> ziele;
    QStringList kanaele;
    QSet<QString> kanalGesehen;
    bool inPegeln = false;
    bool inZielen = false;
    for (const QStringList& zeile : tabelle) {
        // The marks switch the section and are never read as data. In the test for blank rows the
        // order matters: a row without cells counts as all empty, so first() is not called on it.
        if (markierung(zeile, "START_LEVELS")) inPegeln = true;
        else if (markierung(zeile, "END_LEVELS")) inPegeln = false;
        else if (markierung(zeile, "START_TARGETS")) inZielen = true;
        else if (markierung(zeile, "END_TARGETS")) inZielen = false;
        else if (std::all_of(zeile.begin(), zeile.end(), [](const QString& z) { return z.isEmpty(); }) ||
                 zeile.first() == u"TARGET_TYPE") {
        } else {
            // Nine cells are required because the value is read from index 8. The cue number
            // stands at index 3, the channel at 5 and the parameter at 7.
            if (inPegeln && zeile.size() >= 9 && zeile[1] == u"Cue") {
                const QString nummer = zeile[3];
                const QString kanal = zeile[5];
                if (!kanal.isEmpty()) {
                    if (!kanalGesehen.contains(kanal)) {
                        kanalGesehen.insert(kanal);
                        kanaele << kanal;
                    }
                    // This test must precede the access below, since operator[] creates a missing
                    // entry and the cue would then never reach cueReihe.
                    if (!pegel.contains(nummer)) cueReihe << nummer;
                    QList<EosChannelLevel>& liste = pegel[nummer];
                    // An export has one row per parameter, so the rows of a channel within a cue
                    // are gathered in one entry. If a parameter is repeated, the later row counts.
                    auto it = std::find_if(liste.begin(), liste.end(),
                                           [&](const EosChannelLevel& l) { return l.channel == kanal; });
                    if (it == liste.end()) {
                        liste.append(EosChannelLevel{.channel = kanal});
                        // The append can invalidate the iterator, so it is set again to the new
                        // last element.
                        it = liste.end() - 1;
                    }
                    const QString parameter = zeile[7];
                    const double wert = zahl(zeile[8]);
                    if (parameter == u"Intens") it->intens = wert;
                    else if (!parameter.isEmpty()) it->parameters.insert(parameter, wert);
                }
            }
            // Rows with text at index 5 are skipped. The notes at index 33 and the fade at index 7
            // may be missing and then read as empty and 0. A later row for the same cue replaces
            // the earlier one.
            if (inZielen && zeile.size() >= 7 && zeile[1] == u"Cue" && zelle(zeile, 5).isEmpty())
                ziele.insert(zeile[3], Ziel{zeile[6], zelle(zeile, 33), zeile.size() >= 8 ? zahl(zeile[7]) : 0.0});
        }
    }
    // An export that names no cue is not worth the cues already read from the console.
    if (cueReihe.isEmpty() || !s._listeZumAendern()) return {};

    // Cue numbers are compared as numbers, so 9.5 comes before 10, which a text comparison would
    // reverse. Numbers that cannot be read count as 0 and keep the order in which they were seen.
    std::stable_sort(cueReihe.begin(), cueReihe.end(),
                     [](const QString& a, const QString& b) { return zahl(a) < zahl(b); });
    auto nachKanal = [](const QString& a, const QString& b) { return ganzzahl(a) < ganzzahl(b); };
    QList<EosCue> cues;
    for (const QString& nummer : cueReihe) {
        EosCue c;
        c.id = nummer;
        // A cue with levels but no target row gets an empty label and a fade of 0. A target
        // without levels makes no cue.
        const Ziel z = ziele.value(nummer);
        c.label = z.label;
        c.fadeTime = z.fade;
        c.notes = z.notes;
        c.channels = pegel.value(nummer);
        std::stable_sort(c.channels.begin(), c.channels.end(),
                         [&](const EosChannelLevel& a, const EosChannelLevel& b) { return nachKanal(a.channel, b.channel); });
        cues << c;
    }
    std::stable_sort(kanaele.begin(), kanaele.end(), nachKanal);
    // The cues and channels of an earlier import are replaced, not merged. The fixtures below are
    // only added to.
    p->eosCues = cues;
    p->eosChannelNames = kanaele;

    // Must be read before the loop adds fixtures, since it decides whether the header list may be
    // set.
    const bool hatteKeine = p->fixtures.isEmpty();
    QSet<QString> vorhanden;
    // Channels that already have a fixture are left alone, so reading the same export again adds
    // no fixture and keeps names the user has entered.
    for (const Fixture& f : p->fixtures) vorhanden.insert(f.channel.trimmed());
    int neu = 0;
    for (const QString& k : kanaele) {
        if (vorhanden.contains(k)) continue;
        Fixture f;
        f.channel = k;
        f.name = texte().waehle(QStringLiteral("Kanal "), QStringLiteral("Channel ")) + k;
        p->fixtures.append(f);
        vorhanden.insert(k);
        ++neu;
    }
    // Set only when the import filled an empty list. Otherwise the headers belong to the fixtures
    // already there and have to stay.
    if (hatteKeine && neu > 0) p->fixtureCsvHeaders = {QStringLiteral("Channel")};
    s.persistAndNotify();
    return {neu, int(cues.size())};
}

int importFixturesFromCsv(AppState& s, const QString& text, bool replace) {
    return importFixturesFromCsv(s, tabelleZerlegen(text), replace);
}

int importFixturesFromCsv(AppState& s, const QList<QStringList>& zeilen, bool replace) {
    return importFixtures(s, scheinwerferAusTabelle(zeilen), replace);
}

int importFixtures(AppState& s, const ScheinwerferTabelle& tabelle, bool replace) {
    Production* p = s.currentProduction();
    if (!p) return 0;
    if (tabelle.fixtures.isEmpty()) return 0;  // no row: the list stays as it was
    if (!s._listeZumAendern()) return 0;
    if (replace) p->fixtures.clear();
    // The headers of the latest table are taken over even when its rows are appended to an
    // existing list.
    p->fixtureCsvHeaders = tabelle.koepfe;
    p->fixtures.append(tabelle.fixtures);
    s.persistAndNotify();
    return int(tabelle.fixtures.size());
}

int importVideoOutputsFromCsv(AppState& s, const QString& text, bool replace) {
    return importVideoOutputsFromCsv(s, tabelleZerlegen(text), replace);
}

int importVideoOutputsFromCsv(AppState& s, const QList<QStringList>& zeilen, bool replace) {
    Production* p = s.currentProduction();
    if (!p) return 0;
    // The first row is always taken as the header, so a table with fewer than two rows has nothing
    // to import.
    if (zeilen.size() < 2) return 0;
    const QStringList& k = zeilen.first();
    // Each column is found by German or English header words. One that is not found leaves its
    // field empty in all imported outputs.
    const int geraet = spalteFinden(k, {"device", "geraet", "gerät", "ausgabe", "beamer", "output"});
    const int flaeche = spalteFinden(k, {"surface", "flaeche", "fläche", "ort", "position", "projektion"});
    const int aufloesung = spalteFinden(k, {"resolution", "aufloesung", "auflösung", "res"});
    const int signal = spalteFinden(k, {"signal", "quelle", "source", "input"});
    const int notiz = spalteFinden(k, {"note", "notiz", "bemerkung", "kommentar"});
    // Asked before the list is cleared, so a refusal leaves the old outputs in place.
    if (!s._listeZumAendern()) return 0;
    if (replace) p->videoOutputs.clear();
    for (qsizetype i = 1; i < zeilen.size(); ++i) {
        const QStringList& z = zeilen[i];
        VideoOutput o;
        o.device = zelle(z, geraet);
        o.surface = zelle(z, flaeche);
        o.resolution = zelle(z, aufloesung);
        o.signal = zelle(z, signal);
        o.note = zelle(z, notiz);
        p->videoOutputs.append(o);
    }
    s.persistAndNotify();
    return int(zeilen.size() - 1);
}

Checklist createChecklistFromCsv(AppState& s, const QString& text, const QString& name) {
    return createChecklistFromCsv(s, tabelleZerlegen(text), name);
}

Checklist createChecklistFromCsv(AppState& s, const QList<QStringList>& zeilen, const QString& name) {
    // A decimal comma is accepted, so "1,5" counts as a number. An empty first cell does not.
    auto istZahl = [](const QStringList& z) {
        bool ok = false;
        QString t = z.isEmpty() ? QString() : z.first().trimmed();
        t.replace(u',', u'.');
        t.toDouble(&ok);
        return ok;
    };
    // The first row is a header only if it does not start with a number and the second row does.
    // "Nr" above "1" is skipped, while two rows of plain text both become items.
    const bool kopf = zeilen.size() >= 2 && !istZahl(zeilen[0]) && istZahl(zeilen[1]);
    Checklist liste(name);
    for (qsizetype i = kopf ? 1 : 0; i < zeilen.size(); ++i) {
        QStringList teile;
        // Empty cells drop out before joining: the cells "1", "" and "Licht" give the item "1 ·
        // Licht". A row with no text at all gives no item.
        for (const QString& c : zeilen[i])
            if (!c.trimmed().isEmpty()) teile << c.trimmed();
        if (!teile.isEmpty()) liste.items.append(ChecklistItem(teile.join(QStringLiteral(" · "))));
    }
    // The checklist is returned even if it could not be added to the production.
    if (s.currentProduction() && s._listeZumAendern()) AppStateChecklistOps::addChecklist(s, liste);
    return liste;
}

}  // namespace kulisso::AppStateFixtureOps
