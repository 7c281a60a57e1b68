#pragma once
// A list of suggestions that a field opens below itself as it is typed into (a completer's
// popup) takes the pointer while it shows, and on this system's windowing a press outside
// it only closes it: the first click on a view switch, a button or another field while
// the list is open did nothing, and the user clicked again. The list opens by itself, not
// by the user's choice, so a press outside it goes on to where it was aimed. One filter on
// the application does it for every such list: it closes the list and hands the press to
// the widget under the pointer, which then takes the release as well (a press on the list
// still picks a suggestion). Menus the user opened keep the toolkit's own way.

namespace kulisso {

// Installs the filter on the application, once; it lives as long as the application.
// User-interface thread only.
void vorschlagWacheEinrichten();

}  // namespace kulisso
