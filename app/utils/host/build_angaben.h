#pragma once
// What the build configuration says about this build: its number and the maker's
// details (all empty in a build from source that was given none).

#include <QString>
#include <QStringList>

namespace kulisso {

struct AnbieterAngaben {
    QString name, strasse, ort, land, email, telefon, web;
    // Whether the build names its maker at all.
    bool vorhanden() const { return !name.isEmpty(); }
    // The seven lines of "Angaben kopieren", in this order.
    QStringList zeilen() const { return {name, strasse, ort, land, email, telefon, web}; }
};

// The build number, "?" when the build has none.
QString buildNummer();
const AnbieterAngaben& anbieterAngaben();
// Replaces the details (tests); nothing restores the build's.
void setAnbieterAngaben(const AnbieterAngaben& a);

// The program version text: the version, "+" and the build number; "unbekannt" when
// the application has no version.
QString programmFassung();

}  // namespace kulisso
