#pragma once
// What several files of the prompt-book column share: the gap below each page row and
// the scale the marks are drawn at.

namespace kulisso {

class AppState;

inline constexpr double kUnterKarte = 26;

double spMassstab(const AppState& s);

}  // namespace kulisso
