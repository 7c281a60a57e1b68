#pragma once
// Width of the note column beside a prompt-book page.

namespace kulisso {

// Points of width for a note font size in points: `groesse` × `basis` / 12, kept
// between `basis` and 1.8 × `basis`. Prompt-book page 230, annotated PDF 250,
// performance page 190.
double notizSpalteBreite(double groesse, double basis = 230);

}  // namespace kulisso
