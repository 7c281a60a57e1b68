#pragma once
// AppStateReportOps: the evening show report on the application state (a namespace of
// free functions taking the state first, see app_state.h).
//
// A report is named by its production's id and its own id, never held by address: a
// session merge, a shared-file merge, an undo or a view-only revert replaces the
// productions' lists, and an address taken before would point into the old one.

#include "models/show_report.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace kulisso {

class AppState;
struct Production;

struct BerichtSchluessel {
    QString produktion;
    QString bericht;
    bool gueltig() const { return !produktion.isEmpty() && !bericht.isEmpty(); }
};

namespace AppStateReportOps {

// The report of today in the current production: found (its signatures re-seeded when
// none is filled in, the day's new show notes taken in) or made (heads from the latest
// earlier report, the incident checklist, the day's show notes), saved. A new report
// notifies. An invalid key without a current production.
BerichtSchluessel ensureTodayReport(AppState& s);
// The report as it stands now, or null when its production or the report is gone. Valid
// until the next change of the state.
ShowReport* bericht(AppState& s, const BerichtSchluessel& k);
const ShowReport* bericht(const AppState& s, const BerichtSchluessel& k);
// The performance number: reports counted by day (ties in list order), an explicit
// number restarting the count.
int64_t vorstellungNummer(const AppState& s, const ShowReport& bericht);
// Stamps the report, saves and notifies (structural edits, leaving, export). False, and
// nothing changed, when the report is gone.
bool touchShowReport(AppState& s, const BerichtSchluessel& k);
// Stamps the report and saves without notifying (typing).
bool reportEdited(AppState& s, const BerichtSchluessel& k);
// "YYYY-MM-DD" of the local date: the day a report and a show note are filed under.
QString _isoDate(const QDateTime& zeit);
QList<ReportSignature> _defaultSignatures();
// Appends an incident for each of the day's show notes not yet taken; the count.
int _vorstellungsNotizenHolen(const Production& production, ShowReport& bericht);

}  // namespace AppStateReportOps
}  // namespace kulisso
