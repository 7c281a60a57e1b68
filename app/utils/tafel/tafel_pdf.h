#pragma once
// The whiteboard's PDF: one A4 landscape page with a head line (production, department,
// date) and the captured board below it, fitted whole. Runs on any thread.

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>

namespace kulisso {

// The page for the picture (PNG bytes) at `zeit`; `gewerk` is the department's display
// name. Throws when the picture cannot be read.
QByteArray tafelPdf(const QByteArray& bild, const QDateTime& zeit, const QString& gewerk, const QString& produktion);
// The suggested file name: "Whiteboard_", the production with blanks as "_", "_", the
// department key, "_Auswahl" (English "_Selection") for a selection, ".pdf"; one
// file-name component.
QString tafelPdfName(const QString& produktion, const QString& gewerk, bool auswahl, bool englisch);
// The largest picture a capture makes: about 40 megapixels.
inline constexpr double kTafelBildHoechstPixel = 40e6;
// The pixel ratio a capture of `breite` × `hoehe` points takes: 2, or less so the
// picture stays within `kTafelBildHoechstPixel`.
double tafelBildVerhaeltnis(double breite, double hoehe);

}  // namespace kulisso
