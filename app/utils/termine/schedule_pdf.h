#pragma once
// The schedule printed as a table on A4 pages, in a layout of its own (not the look of
// the department plans): an orange title band, one heading row and banded rows with a
// light grid, "Seite n / N" in the foot of every page.

#include "models/termine.h"

#include <QByteArray>
#include <QDate>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace kulisso {

struct SchedulePdfEingabe {
    QList<ScheduleEntry> eintraege;   // in the order to print them
    QList<ScheduleTypeDef> typen;     // labels of custom types; a later one wins
    std::optional<QString> name;      // the production's name
    QHash<QString, QString> gerufen;  // entry id -> called-roles text
    QDate heute;                      // "Stand: …"
    bool englisch = false;
};

class SchedulePdf {
public:
    // The document's bytes, built on a worker thread from the copies given.
    static QFuture<QByteArray> generate(SchedulePdfEingabe eingabe);
    // The same on the calling thread.
    static QByteArray erzeugen(const SchedulePdfEingabe& eingabe);

    // "01.03.2025" of "2025-03-01"; "-" when empty; a text of another form unchanged.
    static QString fmtDate(const QString& datum);
    // The label of the last custom type with the key, else the built-in label, else the key.
    static QString typeLabel(const QList<ScheduleTypeDef>& typen, const QString& key);
};

}  // namespace kulisso
