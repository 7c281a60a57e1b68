#pragma once
// AppStateGeteilt: the productions linked to a shared file, as a list for the user
// (after a move import a production may arrive linked to a server path of the
// computer it came from).
//
// Like every named extension of AppState, a namespace of free functions taking the
// state first (see app_state.h).

#include <QList>
#include <QString>

#include <functional>

namespace kulisso {

class AppState;
class AppLocalizations;

// Another computer works under the same role of the shared file: the role's label, the
// computer's name (empty when it gave none) and how many minutes ago it claimed the role.
struct GeteiltRollenKonflikt {
    QString rolle;
    QString rechner;
    qint64 minuten = 0;
    bool operator==(const GeteiltRollenKonflikt&) const = default;
};

// The warning in the language of `l`. Written where it is shown: a warning written once,
// when the file was read, kept the language of that moment (or that of the state, which
// differs from the view's where the system speaks neither language).
QString rollenKonfliktText(const AppLocalizations& l, const GeteiltRollenKonflikt& k);

// One linked production: its name, the shared file, the role and whether the folder
// holding the file is there on this computer.
struct GeteilteVerknuepfung {
    QString produktionId;
    QString name;
    QString pfad;
    QString rolle;
    bool ordnerDa = false;
};

namespace AppStateGeteilt {

// The linked productions in the order of the list. Whether each folder is there is
// looked at on a worker (a server folder that hangs must not hold the window); `fertig`
// gets the list on the UI thread, unless the state is gone by then.
void verknuepfungenPruefen(AppState& s, std::function<void(const QList<GeteilteVerknuepfung>&)> fertig);

// What the user is told of them, in the process language: each with its file and role,
// a missing folder as such, and whether the automatic sync is on. Empty for none.
QString verknuepfungenText(const QList<GeteilteVerknuepfung>& liste, bool autoSync);

}  // namespace AppStateGeteilt

}  // namespace kulisso
