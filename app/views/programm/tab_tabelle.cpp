/*
 * Keeps the tabs in one ordered list and answers questions about them from a tab's position or id.
 * Lookups by id go through tabIndex, while shortcuts, colours and separators are worked out from
 * the bare index. A change in the order therefore has to be carried through all of these
 * functions.
 */
#include "views/programm/tab_tabelle.h"

#include "l10n/app_localizations.h"

namespace kulisso {

// The order of the rows must match the constants in tabs, since a row's position is its index.
const QList<TabDef>& tabTabelle() {
    static const QList<TabDef> t{
        {QStringLiteral("uebersicht"), QStringLiteral("Übersicht"), QStringLiteral("Overview"), ic::table_chart},
        {QStringLiteral("grundbuehnen"), QStringLiteral("Grundbühnen"), QStringLiteral("Stage Layouts"), ic::layers},
        {QStringLiteral("gewerk"), QStringLiteral("Gewerk"), QStringLiteral("Department"), ic::grid_view},
        {QStringLiteral("termine"), QStringLiteral("Termine"), QStringLiteral("Schedule"), ic::event_note},
        {QStringLiteral("planer"), QStringLiteral("Cue Planer"), QStringLiteral("Cue Planner"), ic::lightbulb_outline},
        {QStringLiteral("zeitplaner"), QStringLiteral("Audio Mark"), QStringLiteral("Audio Mark"), ic::audiotrack},
        {QStringLiteral("textbuch"), QStringLiteral("Regiebuch"), QStringLiteral("Prompt Book"), ic::menu_book},
        {QStringLiteral("probe"), QStringLiteral("Probe"), QStringLiteral("Rehearsal"), ic::edit_note},
        {QStringLiteral("checklisten"), QStringLiteral("Checklisten"), QStringLiteral("Checklists"), ic::checklist},
        {QStringLiteral("vorstellung"), QStringLiteral("Vorstellung"), QStringLiteral("Show"), ic::theater_comedy},
        {QStringLiteral("uebertitel"), QStringLiteral("Übertitel"), QStringLiteral("Surtitles"), ic::subtitles},
        {QStringLiteral("einstellungen"), QStringLiteral("Einstellungen"), QStringLiteral("Settings"), ic::settings},
    };
    return t;
}

int tabIndex(const QString& id) {
    const QList<TabDef>& t = tabTabelle();
    for (int i = 0; i < t.size(); ++i)
        if (t[i].id == id) return i;
    return -1;
}

// The bound is tabs::anzahl, not the length of the list, so the two have to agree: a larger
// constant would read past the end.
QString tabId(int index) { return index >= 0 && index < tabs::anzahl ? tabTabelle()[index].id : QString(); }

QString _navLabel(const QString& id, const QObject* kontext) {
    const int i = tabIndex(id);
    if (i < 0) return id;
    const TabDef& t = tabTabelle()[i];
    return AppLocalizations::of(kontext).waehle(t.labelDe, t.labelEn);
}

QString _shortcutFor(int index, const QObject* kontext) {
    // Named as this platform's keyboards label the key: "Strg" on German, "Ctrl" on English ones.
    const QString taste = AppLocalizations::of(kontext).waehle(QStringLiteral("Strg+"), QStringLiteral("Ctrl+"));
    // Index 8 gives the digit 9; index 9 takes the 0 that follows it on the keyboard.
    if (index >= 0 && index <= 8) return taste + QString::number(index + 1);
    if (index == 9) return taste + QStringLiteral("0");
    return {};
}

std::optional<QColor> _phaseColorForTab(int index) {
    if (index >= 0 && index <= 2) return QColor(0x1D, 0x9E, 0x75);
    if (index >= 3 && index <= 6) return QColor(0xEF, 0x9F, 0x27);
    if (index == 7 || index == 8) return QColor(0x7F, 0x77, 0xDD);
    if (index == 9 || index == 10) return QColor(0x4C, 0xAF, 0x50);
    return std::nullopt;
}

// These are the first tabs after each change of phase colour, so the ranges in _phaseColorForTab
// and these numbers belong together.
bool trennerVor(int index) { return index == 3 || index == 7 || index == 9 || index == 11; }

}  // namespace kulisso
