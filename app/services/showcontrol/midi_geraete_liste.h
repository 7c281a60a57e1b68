#pragma once
// The device list of one direction (outputs or inputs): read on the MIDI thread, kept
// until someone asks for a fresh reading. Callers on the main loop are answered there;
// those that ask while a reading runs wait for it, and a newer reading answers them all.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace kulisso {

struct MidiGeraet {
    QString name;  // as the interface shows it; targets store this name
    QString id;    // interface and name, unique over both interfaces
    bool operator==(const MidiGeraet&) const = default;
};

class MidiGeraeteListe {
public:
    using Antwort = std::function<void(QList<MidiGeraet>)>;
    // Runs on the MIDI thread; `befragt` gets the id prefix of every interface that
    // answered. A reading none answered is not kept.
    using Lesen = std::function<QList<MidiGeraet>(QStringList& befragt)>;
    // Runs on the main loop after every reading, before its answers: what the interfaces
    // that answered list now.
    using NachLesung = std::function<void(const QList<MidiGeraet>& geraete, const QStringList& befragt)>;

    explicit MidiGeraeteListe(Lesen lesen, NachLesung nachLesung = {})
        : m_lesen(std::move(lesen)), m_nachLesung(std::move(nachLesung)) {}

    void liste(Antwort antwort);
    void namen(std::function<void(QStringList)> antwort);
    void neuLaden(Antwort antwort);

private:
    void laden();

    Lesen m_lesen;
    NachLesung m_nachLesung;
    std::optional<QList<MidiGeraet>> m_liste;
    std::vector<Antwort> m_wartende;
    bool m_laedt = false;
    quint64 m_generation = 0;
};

}  // namespace kulisso
