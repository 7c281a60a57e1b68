#pragma once
// The department plan: one list of the current production as one table on A4 landscape
// pages (props, microphones, fixtures, the scenery by bars and places, video outputs),
// with the department's head once at the top, the heading row on every page and the
// page count in every foot. Written for "requisiten", "audio", "licht", "technik" and
// "video"; in the process-wide language handed in.

#include "models/production.h"

#include <QByteArray>
#include <QDate>
#include <QFuture>
#include <QString>

#include <optional>

namespace kulisso {

class AppLocalizations;

namespace GewerkPdf {

// The document's title: "Requisitenliste", "Mikrofonplan", "Scheinwerferliste" in both
// languages, "Bühnenbild" / "Scenery", "Video · Ausgabe-/Flächenplan" / "Video · output
// and surface plan"; any other key unchanged.
QString titleFor(const QString& key, const AppLocalizations& l);

// What the document reads of a production (a copy of the lists it prints); none
// without a production.
std::optional<Production> auszug(const Production* p);

// The bytes, built on the calling thread; `p` none prints the empty notes and an empty
// production name.
QByteArray erzeugen(const std::optional<Production>& p, const QString& key, const AppLocalizations& l, QDate heute);
// The same on the thread pool, from what `auszug` takes now.
QFuture<QByteArray> generate(const Production* p, const QString& key, const AppLocalizations& l);

}  // namespace GewerkPdf
}  // namespace kulisso
