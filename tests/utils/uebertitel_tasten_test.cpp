// Surtitle keys: every default binding, the fixed extra keys, a binding winning over
// them, the slash without its character and keys that mean nothing.
#include "providers/app_state.h"
#include "utils/uebertitel/uebertitel_tasten.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// Starts from the default bindings and overwrites single actions, so actions that are not named
// keep their default key.
OrdMap<QString> ubtBelegung(std::initializer_list<std::pair<const char*, const char*>> aenderungen) {
    OrdMap<QString> m = AppState::defaultUbKeys();
    for (const auto& [aktion, taste] : aenderungen) m.insert(QString::fromUtf8(aktion), QString::fromUtf8(taste));
    return m;
}

// One key press with the bindings in force. The text is kept apart from the key code because the
// two can disagree, as with a slash typed through Shift+7.
struct UbtFall {
    const char* name;
    int key;
    Qt::KeyboardModifiers mod;
    const char16_t* text;
    OrdMap<QString> tasten;
    const char16_t* erwartet;  // nullptr: no action
};

}  // namespace

TEST(UebertitelTasten, AktionTabelle) {
    const OrdMap<QString> std = AppState::defaultUbKeys();
    const Qt::KeyboardModifiers ohne = Qt::NoModifier;
    // The typed character counts as well as the key: Shift+7 with the text "/" is the search, and
    // so is the slash key without a text. Case does not matter, "B" works like "b". Right arrow
    // still means go with an empty map, so it needs no binding, while the space bar does nothing
    // there. Moving go to "enter" frees the space bar. In the double binding "leer" is changed
    // before "go", yet "go" wins: the order of the changes does not decide.
    const UbtFall faelle[] = {
        {"Leertaste", Qt::Key_Space, ohne, u" ", std, u"go"},
        {"Pfeil rechts", Qt::Key_Right, ohne, u"", std, u"go"},
        {"Bild ab", Qt::Key_PageDown, ohne, u"", std, u"go"},
        {"Pfeil links", Qt::Key_Left, ohne, u"", std, u"zurueck"},
        {"Bild auf", Qt::Key_PageUp, ohne, u"", std, u"zurueck"},
        {"b", Qt::Key_B, ohne, u"b", std, u"leer"},
        {"B mit Umschalt", Qt::Key_B, Qt::ShiftModifier, u"B", std, u"leer"},
        {"a", Qt::Key_A, ohne, u"a", std, u"aus"},
        {"t", Qt::Key_T, ohne, u"t", std, u"testbild"},
        {"f", Qt::Key_F, ohne, u"f", std, u"gross"},
        {"Schrägstrich", Qt::Key_Slash, ohne, u"/", std, u"suche"},
        {"Schrägstrich ohne Zeichen", Qt::Key_Slash, ohne, u"", std, u"suche"},
        {"Schrägstrich über Umschalt+7", Qt::Key_7, Qt::ShiftModifier, u"/", std, u"suche"},
        {"Umschalt allein", Qt::Key_Shift, Qt::ShiftModifier, u"", std, nullptr},
        {"Strg allein", Qt::Key_Control, Qt::ControlModifier, u"", std, nullptr},
        {"ungebundene Taste", Qt::Key_X, ohne, u"x", std, nullptr},
        {"Escape ungebunden", Qt::Key_Escape, ohne, u"\x1b", std, nullptr},
        {"Pfeil hoch ist keine feste Taste", Qt::Key_Up, ohne, u"", std, nullptr},
        {"Bindung schlägt feste Taste", Qt::Key_Right, ohne, u"", ubtBelegung({{"zurueck", "arrowRight"}}), u"zurueck"},
        {"Bindung schlägt Bild ab", Qt::Key_PageDown, ohne, u"", ubtBelegung({{"leer", "pageDown"}}), u"leer"},
        {"Bindung schlägt Bild auf", Qt::Key_PageUp, ohne, u"", ubtBelegung({{"go", "pageUp"}}), u"go"},
        {"verlegte Taste", Qt::Key_Return, ohne, u"\r", ubtBelegung({{"go", "enter"}}), u"go"},
        {"alte Taste danach frei", Qt::Key_Space, ohne, u" ", ubtBelegung({{"go", "enter"}}), nullptr},
        {"doppelt gebunden: erste in der Reihenfolge", Qt::Key_X, ohne, u"x", ubtBelegung({{"leer", "x"}, {"go", "x"}}), u"go"},
        {"Funktionstaste", Qt::Key_F5, ohne, u"", ubtBelegung({{"aus", "f5"}}), u"aus"},
        {"leere Belegung: nur feste Tasten", Qt::Key_Right, ohne, u"", OrdMap<QString>(), u"go"},
        {"leere Belegung: Leertaste nichts", Qt::Key_Space, ohne, u" ", OrdMap<QString>(), nullptr},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // The event is built by hand and passed straight to the function, so the test needs no
        // window and no event loop.
        const QKeyEvent e(QEvent::KeyPress, f.key, f.mod, QString::fromUtf16(f.text));
        const auto aktion = uebertitelAktion(e, f.tasten);
        // The else belongs to this if, since gtest guards its macros against a dangling else. In
        // the else branch the message reads through aktion only when the check fails, which is
        // when it holds a value.
        if (f.erwartet) EXPECT_EQ(aktion, QString::fromUtf16(f.erwartet));
        else EXPECT_EQ(aktion, std::nullopt) << aktion->toStdString();
    }
}
