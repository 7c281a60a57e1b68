#pragma once
// Console status as the receiving side keeps it: what each source of console reports
// last said, how an incoming OSC message is understood, the Eos fade percent, the
// grandMA cue text and the address hint. Pure; the sockets are
// services/showcontrol/sc_empfaenger.h, the state is AppState.

#include "utils/showcontrol/osc.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace kulisso {

// The state of one source of reports.
struct ConsoleStatus {
    QString label;
    QString gewerk;
    QString aktiv;
    QString naechster;
    QDateTime zuletzt = QDateTime::currentDateTime();
    std::optional<int> prozent;
    std::optional<QDateTime> prozentSeit;
    std::optional<qint64> prozentSeitUs;  // the same moment on the clock of the stop rule
    qint64 prozentWechsel = 0;
    QString meldetVon;

    ConsoleStatus() = default;
    ConsoleStatus(QString label, QString gewerk = {}) : label(std::move(label)), gewerk(std::move(gewerk)) {}

    // Takes the fade percent of an Eos active-cue text; a change (also to none) is
    // counted and stamped with `zeit` (and `zeitUs`).
    void prozentAus(const QString& text, const QDateTime& zeit, qint64 zeitUs = 0);
};

// The percent at the end of an Eos cue text ("… 50%", "… 100 %"), else nothing.
std::optional<int> eosProzent(const QString& text);

// The grandMA cue text: from the first word that is a number (not the first word) to
// the end; else the whole text.
QString maCueText(const QString& text);

// Whether consoles of the protocol report a state ("eos", "ma3", "ma2", "qlab", "ableton").
bool scMeldetStatus(const QString& protocol);

// The host to suggest for a target whose console reports from another address.
std::optional<QString> adressVorschlag(const QString& gemeldet, const QSet<QString>& eigene, const QString& host);

// The kinds of sources, with their key, the target protocols that they belong to,
// their product name and their fallback department.
enum class ScQuellArt { Eos, Ma, Qlab, Ableton, Generisch };

struct ScQuelle {
    QString key;
    QStringList protokolle;
    QString produkt;
    QString gewerk;
};

const ScQuelle& scQuelle(ScQuellArt art);

// What an incoming message says, by its address (rows tried from the top).
struct ScMeldung {
    ScQuellArt art = ScQuellArt::Generisch;
    bool aktiv = true;  // the active text; false for the pending one
    QString wert;       // the value as stored (already the grandMA cue text)
    // The two Ableton Live addresses, which set the running state or the scene.
    enum class Ableton { Nein, Laeuft, Szene } ableton = Ableton::Nein;
};

// Nothing when the message fits no rule.
std::optional<ScMeldung> scMeldungEinordnen(const QString& adresse, const QList<OscWert>& args);

// The sender without its port: cut before the last ":" unless that is the first
// character or there is none.
QString scAbsenderHost(const QString& absender);

}  // namespace kulisso
