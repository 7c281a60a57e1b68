/*
 * Passes every event on to Qt's own delivery; an exception that escapes becomes a crash-log entry
 * and a false result.
 */
#include "kulisso_anwendung.h"

#include "utils/absturz/crash_log.h"

namespace kulisso {

bool KulissoAnwendung::notify(QObject* empfaenger, QEvent* ereignis) {
    try {
        return QApplication::notify(empfaenger, ereignis);
    } catch (...) {
        CrashLog::record(std::current_exception(), std::nullopt, CrashLog::tagUnbehandelt());
        return false;
    }
}

}  // namespace kulisso
