#pragma once
// The two help pages that ship with the program: copied from where `hilfeQuelle` finds
// them (the manual with its pictures beside the program, else the resources) into the
// folder "kulisso/hilfe" of the support folder, written whole at every opening, and
// handed to the system (the web browser) from there.
//
// The copy runs on a worker; the opener and the answer come on the GUI thread.

#include <QString>
#include <QUrl>

#include <functional>

namespace kulisso {

// The pages, in the order they are copied.
inline constexpr const char* kHilfeHandbuch = "handbuch.html";
inline constexpr const char* kHilfeNachschlagewerk = "nachschlagewerk.html";

// Where the pages are copied from: the program's "hilfe" folder, or the installed
// "share/kulisso/hilfe" beside its "bin", when both pages are there (the build makes them
// with pictures); otherwise the pages of the resources, whose manual has none.
QString hilfeQuelle(const QString& programmOrdner);

// The help folder for a support folder; replaceable (tests).
using HilfeOrdner = std::function<QString(const QString& supportOrdner)>;
void setHilfeOrdner(HilfeOrdner ordner);
QString hilfeOrdner(const QString& supportOrdner);

// Opens a URI, answering through `fertig` whether the system took it; replaceable (tests).
using HilfeOeffner = std::function<void(const QUrl& uri, std::function<void(bool)> fertig)>;
void setHilfeOeffner(HilfeOeffner oeffner);

// Creates `ordner` with its parents and writes both pages from `quelle` (a folder of
// the resources, "/" at its end) into it, each flushed before the next; the path of
// `datei` in it. Throws when a page cannot be read or written.
QString hilfeAblegen(const QString& quelle, const QString& ordner, const QString& datei);

// Copies the pages into the help folder and opens `datei` from there; `fertig` gets
// whether it opened (false also when the copy failed), on the GUI thread.
void hilfeOeffnen(const QString& supportOrdner, const QString& datei, std::function<void(bool)> fertig);

}  // namespace kulisso
