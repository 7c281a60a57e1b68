#include "services/showcontrol/midi_geraete_liste.h"

#include "services/showcontrol/midi_faden.h"

namespace kulisso {

void MidiGeraeteListe::liste(Antwort antwort) {
    if (m_liste) {
        midiAufHauptschleife([l = *m_liste, antwort = std::move(antwort)] { antwort(l); });
        return;
    }
    m_wartende.push_back(std::move(antwort));
    if (!m_laedt) laden();
}

void MidiGeraeteListe::namen(std::function<void(QStringList)> antwort) {
    liste([antwort = std::move(antwort)](const QList<MidiGeraet>& l) {
        QStringList n;
        for (const MidiGeraet& g : l) n << g.name;
        antwort(n);
    });
}

void MidiGeraeteListe::neuLaden(Antwort antwort) {
    m_liste.reset();
    m_wartende.push_back(std::move(antwort));
    laden();
}

// The lists live for the whole run (function-local statics), so the answer may refer
// to this object when it comes back to the main loop.
void MidiGeraeteListe::laden() {
    m_laedt = true;
    const quint64 gen = ++m_generation;
    midiAuftrag([this, gen] {
        QStringList befragt;
        QList<MidiGeraet> l = m_lesen(befragt);
        midiAufHauptschleife([this, gen, l, befragt] {
            if (gen != m_generation) return;  // a newer reading answers the waiting ones
            m_laedt = false;
            const bool ok = !befragt.isEmpty();
            if (m_nachLesung) m_nachLesung(l, befragt);
            if (ok)
                m_liste = l;
            else
                m_liste.reset();
            auto wartende = std::move(m_wartende);
            m_wartende.clear();
            for (auto& w : wartende) w(ok ? l : QList<MidiGeraet>());
        });
    });
}

}  // namespace kulisso
