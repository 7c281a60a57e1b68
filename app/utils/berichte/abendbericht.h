#pragma once
// The rules of the evening show report that its screen and its PDF share: the heads of
// department proposed for a new report, a head's department, ticking house contacts on
// and off, and which heads and cast entries the printed report shows.

#include "models/production.h"
#include "models/show_report.h"
#include "models/termine.h"

#include <QList>
#include <QString>

#include <optional>

namespace kulisso {

// The heads of the latest earlier report that has any (by day text), each with its
// substitute emptied; empty when no earlier report has heads.
QList<ReportPerson> meisterVorlage(const Production& production, const QString& heute);
// The person's department code; without one, the first department word standing as a
// whole word in the role (lower-cased), else "".
QString meisterGewerk(const ReportPerson& person);
// The house contacts with a non-blank name or role, in their order.
QList<Contact> meisterAmHaus(const QList<Contact>& kontakte);
// The index of the first person made from this contact (on duty or not), or none.
std::optional<qsizetype> meisterImDienst(const ShowReport& bericht, const Contact& kontakt);
// Ticks the contact into the report as a head on duty, or takes it out again.
void meisterUmschalten(ShowReport& bericht, const Contact& kontakt);
// The cast entries with a kind ("gast", "krank", or an older guest flag).
QList<ReportCastEntry> besetzungBesonderes(const ShowReport& bericht);
// The heads on duty with a non-blank name or role: the heads the printed report shows.
QList<ReportPerson> meisterImBericht(const ShowReport& bericht);

// An item of the evening's incident checklist, "20:14 · 2 · Szene / Q2 — Text", split
// into its time ("20:14") and text; without " — " (or with it first) the time is empty
// and the text is the whole item.
struct VorfallTeile {
    QString zeit;
    QString text;
};
VorfallTeile vorfallZerlegen(const QString& eintrag);

}  // namespace kulisso
