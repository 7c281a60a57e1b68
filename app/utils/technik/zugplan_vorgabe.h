#pragma once
// The one-time raise of the old default width of the fly-bar plan.

namespace kulisso {

struct Production;

// A fly-bar plan width of exactly 16.0 m (the old default) becomes 24.0 m; any other
// width stays. Run once per data store by the schema migration.
void zugplanAlteVorgabeAnheben(Production& p);

}  // namespace kulisso
