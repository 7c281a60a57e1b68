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
    // Runs on the MIDI thread; `ok` is false when no interface could be asked.
    using Lesen = std::function<QList<MidiGeraet>(bool& ok)>;

    explicit MidiGeraeteListe(Lesen lesen) : m_lesen(std::move(lesen)) {}

    void liste(Antwort antwort);
    void namen(std::function<void(QStringList)> antwort);
    void neuLaden(Antwort antwort);

private:
    void laden();

    Lesen m_lesen;
    std::optional<QList<MidiGeraet>> m_liste;
    std::vector<Antwort> m_wartende;
    bool m_laedt = false;
    quint64 m_generation = 0;
};

}  // namespace kulisso
