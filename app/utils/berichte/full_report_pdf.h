#pragma once
// The complete production report ("Regiebuch komplett") as a PDF: a portrait cover with
// the name, the premiere and the key figures, then landscape pages with the dates, the
// cast, the ground plans and the scenery list; pages counted over the whole document.
//
// `generate` copies the production on the calling thread and builds on the thread pool.

#include "models/production.h"

#include <QByteArray>
#include <QDate>
#include <QFuture>
#include <QString>

#include <optional>

namespace kulisso {

class FullReportPdf {
public:
    static QFuture<QByteArray> generate(const Production& production);
    // The same on the calling thread, with `heute` as today and in the given language.
    static QByteArray bauen(const Production& production, const QDate& heute, bool englisch);
    // "Premiere: Sa, 7.3.2026  (in 3 Tagen)" / "Premiere: Sat, 7.3.2026  (in 3 days)"; empty
    // without a premiere of a readable date.
    static QString premiereZeile(const Production& production, const QDate& heute, bool englisch = false);
    static std::optional<QDate> _parse(const QString& datum);
    static QString _weekday(const QDate& d, bool englisch = false);
};

}  // namespace kulisso
