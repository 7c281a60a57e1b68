#pragma once
// The order in which the page-image cache fills in the pages of a document.

#include <QSet>

#include <optional>

namespace kulisso {

// The next page to render: the shown page (clamped) when unfinished, else the first
// unfinished page after it, else the nearest unfinished one before it; none when all
// are finished or there are no pages.
std::optional<int> naechsteSeite(int aufgeschlagen, const QSet<int>& fertig, int seitenZahl);

}  // namespace kulisso
