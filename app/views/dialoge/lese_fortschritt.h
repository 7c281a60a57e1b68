#pragma once
// The notice while an import reads its file on a worker: "„name“ wird gelesen … 40 %".
// It shows at once, follows the worker's progress (its future's progress value, 0 to
// 100) and goes when the worker is done, so the import's own result notice follows.

#include <QString>

class QFutureWatcherBase;
class QWidget;

namespace kulisso {

// `waechter` watches the worker's future; nothing is shown without a notice host above
// `kontext`. The key of the notice is "lese-fortschritt".
void leseFortschrittZeigen(QWidget* kontext, const QString& pfad, QFutureWatcherBase* waechter);

// The notice's text for a share read.
QString leseFortschrittText(const QString& pfad, int prozent);

}  // namespace kulisso
