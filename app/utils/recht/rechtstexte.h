#pragma once
// The maker's legal texts, each in German and English: imprint, privacy policy,
// licence terms, statement of intended use, right of withdrawal and the open-source
// summary. The maker's details come from the build (build_angaben.h); a build without
// them says so where they would stand.

#include <QString>

namespace kulisso {

// The date the texts were last revised, as they print it.
QString rechtstexteStand(bool deutsch);

QString impressumText(bool deutsch);
QString datenschutzText(bool deutsch);
QString lizenzText(bool deutsch);
QString zweckbestimmungText(bool deutsch);
QString widerrufText(bool deutsch);
QString drittlizenzenText(bool deutsch);

}  // namespace kulisso
