#pragma once
// The evening show report as a PDF: title block, key panel, heads on duty, cast
// exceptions, incidents by category, remarks and the signature fields with the drawn
// signatures, on A4 portrait pages.
//
// `generate` copies the report on the calling thread and builds the document on the
// thread pool, so typing and session merges may go on meanwhile.

#include "models/show_report.h"

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QString>

#include <optional>

namespace kulisso {

class ShowReportPdf {
public:
    static QFuture<QByteArray> generate(const ShowReport& bericht, const std::optional<QString>& produktion,
                                        int64_t nummer);
    // The same on the calling thread, in the given language.
    static QByteArray bauen(const ShowReport& bericht, const std::optional<QString>& produktion, int64_t nummer,
                            bool englisch);
    // "Abendbericht <production> <date>" / "Show report …", blanks collapsed.
    static QString titel(const ShowReport& bericht, const std::optional<QString>& produktion, bool englisch = false);
    // "412 / 500  (82 %)"; empty when neither figure is given.
    static QString auslastung(const QString& verkauft, const QString& gesamt);
    // "2026-03-07" as "07.03.2026"; any other text unchanged.
    static QString fmtDate(const QString& datum);
    // The picture of a signature data URL, decoded within bounds; none when it is
    // empty, too large or not a picture.
    static std::optional<QImage> _sigImage(const QString& dataUrl);
};

}  // namespace kulisso
