#pragma once
// Checklists of a production and the built-in items a new list can start from.
// `Production` owns the lists; the checklists screens, the show report (incidents of
// a performance from the list of type "vorfaelle") and the live session (done marks)
// change them in place.

#include "models/json_lesen.h"

#include <QList>
#include <QString>

#include <optional>

namespace kulisso {

class AppLocalizations;

// One entry. Groups: a header entry has `groupId` "__header__" + group key and the
// group's name as text; its members carry the group key. Equipment checks use the id
// "plan-" + row key with `fixtureId` = row key.
struct ChecklistItem {
    explicit ChecklistItem(QString text) : text(std::move(text)) {}

    QString id = neueId();
    QString text;
    bool done = false;
    std::optional<QString> assignee;
    std::optional<QString> fixtureId;
    std::optional<QString> channel;
    std::optional<QString> fixtureType;
    std::optional<QString> focusTarget;   // focus target, or the note on an equipment row
    std::optional<QString> filterBrand;
    std::optional<QString> filterCode;
    std::optional<QString> filterInfo;    // colour filter as free text
    std::optional<QString> groupId;

    // "Lee 106" when brand and code are both set and not empty, else the free filter text.
    QString filterDisplay() const;

    static ChecklistItem fromJson(const Json& j);
    Json toJson() const;
};

// Types: "custom", "einleuchten", "fokus", the equipment checks "fixture", "mic",
// "input", "video", "rig", "umbau", "prop", "umzug", and "vorfaelle"; any text is kept.
struct Checklist {
    explicit Checklist(QString name) : name(std::move(name)) {}

    QString id = neueId();
    QString name;
    QString type = QStringLiteral("custom");
    QList<ChecklistItem> items;
    QString gruppierung;   // "" automatic, "ort" by position, "aus" not grouped

    static Checklist fromJson(const Json& j);
    Json toJson() const;
};

// Built-in starting items, new entries with new ids on every call, in the language
// of the given text table.
QList<ChecklistItem> defaultSonstigeCheckItems(const AppLocalizations& t);
QList<ChecklistItem> defaultRequisitenCheckItems(const AppLocalizations& t);
QList<ChecklistItem> defaultTechnikCheckItems(const AppLocalizations& t);
QList<ChecklistItem> defaultVideoCheckItems(const AppLocalizations& t);
QList<ChecklistItem> defaultAudioCheckItems(const AppLocalizations& t);
QList<ChecklistItem> defaultEinleuchtenItems(const AppLocalizations& t);

}  // namespace kulisso
