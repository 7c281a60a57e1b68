#include "utils/gewerk/scheinwerfer_tabelle.h"

#include "utils/gewerk/tabelle_import.h"

#include <QHash>

#include <optional>
#include <vector>

namespace kulisso {

ScheinwerferTabelle scheinwerferAusTabelle(const QList<QStringList>& zeilen, const std::function<void(int)>& zwischendurch) {
    ScheinwerferTabelle r;
    if (zeilen.size() < 2) return r;
    r.koepfe = zeilen.first();
    const QStringList& koepfe = r.koepfe;
    const int adresse = spalteFinden(koepfe, {"adresse", "address", "dmx", "patch"});
    const QSet<int> ohne = adresse >= 0 ? QSet<int>{adresse} : QSet<int>{};
    const int kanal = spalteFinden(koepfe, {"channel", "kanal", "kreis", "ch", "dimmer"}, ohne);
    const int name = spalteFinden(koepfe, {"name", "bezeichnung", "fixture", "geraet", "scheinwerfer", "lamp"}, ohne);
    const int typ = spalteFinden(koepfe, {"type", "typ", "geraetetyp", "fixture type", "art"}, ohne);
    // Where it hangs: the list's own column (and the bar it names), not an extra that the
    // list shows nowhere. Never one of the columns above.
    QSet<int> ohnePosition = ohne;
    for (int k : {kanal, name, typ})
        if (k >= 0) ohnePosition.insert(k);
    const int position = spalteFinden(koepfe, {"position", "haengung", "hängung"}, ohnePosition);
    const QSet<int> belegt{adresse, kanal, name, typ, position};

    // The extras' headings once for all rows: for each further column the slot of its
    // heading, slots in the order the headings first appear. A row then fills its
    // slots without looking a heading up, whatever the number of columns.
    QStringList schluessel;        // slot -> heading
    std::vector<int> slotVon;      // column -> slot, -1 for a column found above
    {
        QHash<QString, int> slotDes;
        slotVon.assign(size_t(koepfe.size()), -1);
        for (int k = 0; k < koepfe.size(); ++k) {
            if (belegt.contains(k)) continue;
            auto it = slotDes.constFind(koepfe[k]);
            if (it == slotDes.constEnd()) {
                it = slotDes.insert(koepfe[k], int(schluessel.size()));
                schluessel.append(koepfe[k]);
            }
            slotVon[size_t(k)] = *it;
        }
    }
    const auto zelle = [](const QStringList& z, int spalte) {
        return spalte >= 0 && spalte < z.size() ? z[spalte] : QString();
    };
    std::vector<std::optional<QString>> werte(size_t(schluessel.size()));
    std::vector<int> reihenfolge;  // slots a row filled, in the order of their first column
    r.fixtures.reserve(zeilen.size() - 1);
    for (qsizetype i = 1; i < zeilen.size(); ++i) {
        if (zwischendurch && (i & 0xFFF) == 0) zwischendurch(int(i * 100 / zeilen.size()));
        const QStringList& z = zeilen[i];
        Fixture f;
        f.channel = zelle(z, kanal);
        f.name = zelle(z, name);
        f.type = zelle(z, typ);
        f.adresse = zelle(z, adresse);
        f.position = zelle(z, position);
        reihenfolge.clear();
        const qsizetype n = std::min(koepfe.size(), z.size());
        for (qsizetype k = 0; k < n; ++k) {
            const int slot = slotVon[size_t(k)];
            if (slot < 0) continue;
            if (!werte[size_t(slot)]) reihenfolge.push_back(slot);
            werte[size_t(slot)] = z[k];
        }
        for (const int slot : reihenfolge) {
            f.extras.anhaengen(schluessel[slot], std::move(*werte[size_t(slot)]));
            werte[size_t(slot)].reset();
        }
        r.fixtures.append(std::move(f));
    }
    return r;
}

}  // namespace kulisso
