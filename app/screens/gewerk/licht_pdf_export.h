#pragma once
// The PDF exports of the light department's setup plan and follow-spot plan: the
// pictures of the stage plans' ground plans are rendered in turn, the document is built
// off the interface thread from a copy of the production, then the save dialog asks
// for the place and a notice reports the outcome. A cancelled dialog says nothing.

#include <QByteArray>
#include <QFuture>
#include <QString>

class QWidget;

namespace kulisso {

class AppState;

// The proposed file name of a department PDF: the prefix and the production's name with
// every blank as "_", made safe as a file name (a "/" of a name from another computer
// must not become a folder), then ".pdf".
QString gewerkPdfDateiname(const QString& praefix, const QString& produktion);

// Offers the finished bytes through the save dialog under `vorschlag` and tells the
// outcome ("PDF gespeichert: " and the file name, or the failure); a cancelled dialog
// says nothing, a closed `ziel` ends it silently.
void gewerkPdfAblegen(QWidget* kontext, QFuture<QByteArray> dokument, const QString& vorschlag, const QString& titel);

// Do nothing without a current production; never throw to the caller.
void _zugplanPdfSpeichern(QWidget* kontext, AppState& state);
void _verfolgerPdfSpeichern(QWidget* kontext, AppState& state);

}  // namespace kulisso
