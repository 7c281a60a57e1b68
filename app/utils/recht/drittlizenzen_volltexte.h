#pragma once
// The licence entries of the components of others that this build contains, for the
// licence page.
//
// The table is made by the build from what the binaries really link (scripts/lizenzen):
// a Qt resource file "kulisso-lizenzen.rcc" beside the program (or in
// share/kulisso of its installation) with "tabelle.json", each package's copyright
// file and the common licence texts. `drittlizenzenAnmelden` loads it and registers
// one lazy source with the licence registry, once per process.

#include <QString>
#include <QStringList>

#include <functional>

namespace kulisso {

// One entry of the licence page: the components it covers and its text.
struct LizenzEintrag {
    QStringList pakete;
    QString text;
    QString lizenz;  // the reviewed licence, short
};

// The registry the licence page reads. A source hands its entries to the reader one
// at a time and stops when the reader answers false.
class LizenzRegister {
public:
    using Leser = std::function<bool(const LizenzEintrag&)>;
    using Quelle = std::function<void(const Leser&)>;
    static void anmelden(Quelle quelle);
    // Goes through every source in the order registered.
    static void lesen(const Leser& leser);
    static int quellen();
    // Forgets every source (tests).
    static void leeren();
};

// Registers the build's table; later calls do nothing. Answers whether the table
// was found.
bool drittlizenzenAnmelden();
// Where the table was looked for first: beside the program. Replaceable (tests).
void setLizenzDatei(const QString& rccPfad);

// A component of the table whose licence names the GPL or the LGPL (alone or as one of
// several), with the routes by which the program comes to it: the source packages from
// the one the program links or opens itself down to this one. A font, a program started
// on its own or a part compiled in has no route; its role says what it is.
struct GplBestandteil {
    QString quelle;
    QString lizenz;
    QList<QStringList> wege;
    QStringList rollen;
};
// Read from the build's table each time (empty when the table was not found).
QList<GplBestandteil> gplBestandteile();

// The text of one entry as the page shows it: the notice (component, version, licence,
// packages, note), the copyright file, then each licence text, one empty line apart.
QString lizenzEintragText(const QString& hinweis, const QString& copyright, const QStringList& texte);

}  // namespace kulisso
