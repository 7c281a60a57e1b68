#pragma once
// The choices the show-control settings offer (protocols per department, default
// ports) and the change of a target by named values. Pure.

#include "models/ausserhalb.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace kulisso {

// The protocol keys offered for a department, in the order the settings list them;
// every key for a department without a list of its own.
QStringList scProtocolsForGewerk(QStringView gewerk);

// The port a target takes when the user picks the protocol.
int64_t defaultPortFor(QStringView protocol);

// The label of a protocol key (the same in both languages); the key itself when unknown.
QString scProtokollLabel(QStringView protocol);

// The values of a target that one change sets; absent ones stay as they are.
struct ScTargetWerte {
    std::optional<bool> enabled;
    std::optional<bool> abfragen;
    std::optional<bool> useTcp;
    std::optional<QString> protocol;
    std::optional<QString> host;
    std::optional<int64_t> port;
    std::optional<QString> midiPort;
    std::optional<int64_t> midiChannel;
    std::optional<int64_t> mscDevice;
    std::optional<int64_t> mscFormat;
    std::optional<QString> eosList;
    std::optional<QString> oscPrefix;
    std::optional<QString> maSeq;

    // Whether a value that decides what the receivers listen for is among them
    // (switch, status flag, protocol, host or port).
    bool betrifftEmpfang() const { return enabled || abfragen || protocol || host || port; }
};

// Sets every value given; nothing is checked here.
void scTargetAendern(ScTarget& ziel, const ScTargetWerte& werte);

}  // namespace kulisso
