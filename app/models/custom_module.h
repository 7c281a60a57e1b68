#pragma once
// Custom modules: the pages departments build for themselves (tables, data sheets,
// links, photos, notes, checklists with due dates, budgets, rental lists).
// `Production` owns the modules of all departments in one list; a module belongs to
// the department named by its `gewerk`. Budget modules use the cost lines of the
// whiteboard (`KostenPosten`).

#include "models/json_lesen.h"
#include "models/tafel.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace kulisso {

class JsonSchreiber;

// One picture of a photo module, addressed by its index.
struct CustomPhoto {
    QString data;     // "data:image/png|gif|jpeg;base64,..."
    QString caption;

    static CustomPhoto fromJson(const Json& j);
    Json toJson() const;
    void schreibeJson(JsonSchreiber& w) const;
};

// One entry of a checklist module, addressed by its index.
struct CustomCheckItem {
    QString text;
    bool done = false;
    QString wer;
    std::optional<QDate> bis;

    // Not done, due, and the due day lies before the calendar day of `jetzt`; an entry
    // due today is not overdue yet.
    bool ueberfaellig(const QDateTime& jetzt) const;

    static CustomCheckItem fromJson(const Json& j);
    Json toJson() const;
};

// One entry of a rental list.
struct LeihEintrag {
    QString id = neueId();
    QString was;
    QString von;
    std::optional<QDate> abholen;
    std::optional<QDate> zurueck;
    double kosten = 0;
    bool zurueckgegeben = false;

    // Not returned, with a return day that is not after the calendar day of `jetzt`:
    // due on the day itself.
    bool rueckgabeFaellig(const QDateTime& jetzt) const;

    static LeihEintrag fromJson(const Json& j);
    Json toJson() const;
};

// One module. Types: "table", "datasheet", "links", "checklist", "note", "photos",
// "budget", "leihe"; any other text is kept as it is. Every type keeps every field.
struct CustomModule {
    CustomModule(QString gewerk, QString type) : gewerk(std::move(gewerk)), type(std::move(type)) {}

    QString id = neueId();
    QString gewerk;
    QString type;
    QString title;
    QStringList columns;
    QList<QStringList> rows;       // not padded or cut to the number of columns
    QList<CustomCheckItem> items;
    QString text;
    QList<CustomPhoto> photos;
    bool inChecklists = false;
    QList<bool> rowDone;           // by row index; beyond the end counts as not done
    QList<KostenPosten> posten;
    bool mitSteuer = false;
    QList<LeihEintrag> leihe;

    // A copy for another department: new id, same content, nothing shared. Cost lines
    // and rental entries keep their ids.
    CustomModule cloneFresh(const QString& gewerk) const;

    static CustomModule fromJson(const Json& j);
    Json toJson() const;
    void schreibeJson(JsonSchreiber& w) const;
};

// The colour of a department's module cards and module PDF for the six built-in
// departments; none for any other key (each caller has its own fallback).
std::optional<int64_t> modulGewerkFarbe(const QString& gewerk);

}  // namespace kulisso
