#include "providers/app_state_textbook_ops.h"

#include "providers/app_state.h"

#include <QDir>

namespace kulisso::AppStateTextbookOps {

QString _textbookDir(const AppState& s) {
    const QString pfad = s.supportDir + QStringLiteral("/kulisso/textbooks");
    QDir().mkpath(pfad);
    return pfad;
}

}  // namespace kulisso::AppStateTextbookOps
