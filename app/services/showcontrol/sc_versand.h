#pragma once
// Carries out what sc_plan decided: hands each message to its transport and writes
// the log line once the send has completed. A GO leaves at once; nothing is batched
// or queued behind a send to another target. Main loop only.

#include "services/showcontrol/sc_log.h"
#include "services/showcontrol/sende_ergebnis.h"
#include "utils/showcontrol/sc_plan.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <utility>

namespace kulisso {

// Sends through the transport of the message's way; logs nothing.
void scSenden(const ScSendung& sendung, SendeFertig fertig);

// Sends, then (when the message is one to log) appends the outgoing line with its
// error, then reports the send's result. A log that is gone by then is skipped.
void scGesendet(QPointer<ScLog> log, const ScSendung& sendung, SendeFertig fertig);

// A refusal line: "nicht gesendet" / "not sent" with the reason as its error.
ScLogEintrag scVerweigerungsZeile(const ScVerweigert& v, const AppLocalizations& tr);

// A GO: a refusal is logged and completes with nothing; an invalid trigger completes
// with its text, unlogged; a message is sent and logged.
void scGo(QPointer<ScLog> log, const ScGoPlan& plan, const AppLocalizations& tr, SendeFertig fertig);

// A stop: nothing applies → completes with nothing; refusal and sending as for GO.
void scStop(QPointer<ScLog> log, const ScStopPlan& plan, const AppLocalizations& tr, SendeFertig fertig);

// The emergency stop: every target in the given order, one after another, each
// send awaited before the next; a failed or refused target does not stop the
// others. `planen` is asked at each target's turn (so it sees the console status of
// that moment). Completes once all are handled, with what became of each target.
void scStopAlle(QPointer<ScLog> log, QList<std::pair<QString, ScTarget>> ziele,
                std::function<ScStopPlan(const QString& key, const ScTarget& ziel)> planen, const AppLocalizations& tr,
                ScStoppAlleFertig fertig);

}  // namespace kulisso
