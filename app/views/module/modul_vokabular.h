#pragma once
// The words of the module views that the board, the bodies and their fields share: the
// names, icons and colours of the module types, the clock of due dates, the file badges
// of a links row and the link-or-copy question of a file added. Below the board and the
// bodies, so that either reaches them without the other.

#include "views/stil/icons.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kulisso {

class AppLocalizations;

// The icon of the module board, and of a module of a type outside the eight.
constexpr Icon kDashboardCustomize{0xe99b};

// The display name of a type key in the language; any other key unchanged.
QString customModuleArt(const AppLocalizations& l, const QString& type);
// The icon of a module type; the board's own icon for a type outside the eight.
Icon _iconFor(const QString& type);
// The colour of a module type; `fallback` for a type outside the eight.
QColor modulTypFarbe(const QString& type, const QColor& fallback);

// The clock of the module views ("today" of due dates); tests set their own.
void setzeModulUhr(std::function<QDateTime()> uhr);
QDateTime modulJetzt();
// "05.03." in the current year, else with the year modulo 100 ("05.03.9").
QString _tag(const QDate& tag);

// The file badge of a links row: label ("WEB", the extension up to 4 letters, "—")
// and its colour.
struct Plakette {
    QString label;
    QColor farbe;
};
Plakette _plakette(const QString& text);
QColor _artFarbe(const QString& label);
// The icon of a links entry by its extension.
Icon _fileIcon(const QString& eintrag);

// The link-or-copy question: "link", "copy" or nothing (cancelled). `weitere` is the
// number of further files the answer covers.
std::optional<QString> frageVerknuepfenOderKopieren(QWidget* kontext, const QColor& akzent, const QString& name,
                                                    int weitere);
// The same question of the links body for one file (its own English wording).
std::optional<QString> _askLinkOrCopy(QWidget* kontext, const QColor& akzent, const QString& name);

}  // namespace kulisso
