#pragma once
// The department table: the six built-in departments in their order, each with its
// default title, icon and first view. The department screen, its PDF routing and the
// whiteboard read it.

#include "views/stil/icons.h"

#include <QList>
#include <QString>

namespace kulisso {

class AppLocalizations;

// A row of the department table.
struct GewerkArt {
    QString key;
    QString titelDe, titelEn;  // default title
    Icon icon;
    QString ersteAnsicht;      // "" for a custom department
};
// The row of a key; a custom department's for any key outside the six.
GewerkArt gewerkArt(const QString& key);
// The built-in departments, in the order of the department switcher.
const QList<GewerkArt>& gewerkArten();
bool gewerkEingebaut(const QString& key);

// The default title of a built-in department ("Ausgabe & Zuspielung" for "video" in both
// languages); "" for any other key.
QString fachplanName(const AppLocalizations& l, const QString& key);

}  // namespace kulisso
