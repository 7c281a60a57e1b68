// Key tokens and their labels: every row of the token table, keypad keys told apart
// by their modifier flag, a key held with Control keeping its token, and the labels in
// both languages.
#include "l10n/app_localizations.h"
#include "utils/keymap/keymap.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// Hands a synthetic key press straight to keyTokenFromEvent, so no window, focus or keyboard
// layout takes part. Key, modifier and text are therefore independent inputs: a row has to supply
// the text itself, since nothing derives it from the key.
std::optional<QString> token(int key, Qt::KeyboardModifiers mod = Qt::NoModifier, const QString& text = {}) {
    const QKeyEvent e(QEvent::KeyPress, key, mod, text);
    return keyTokenFromEvent(e);
}

// The strings are null-terminated UTF-16 literals, as QString::fromUtf16 without a length reads up
// to the terminator. A key that types nothing carries u"" as its text; a null pointer has a
// meaning only in the expected column.
struct TokenFall {
    int key;
    Qt::KeyboardModifiers mod;
    const char16_t* text;
    const char16_t* erwartet;  // nullptr: no token
};

}  // namespace

TEST(Tastenkuerzel, TokenTabelle) {
    // For digits, plus and the like this flag is all that separates the two blocks: Key_7 with it
    // gives "num7", without it "7".
    const Qt::KeyboardModifiers block = Qt::KeypadModifier;
    // Text decides differently by modifier: Key_A with empty text gives no token, yet Key_G with
    // Control and empty text still gives "g". Comma and period from the keypad share "numDec", so
    // a binding survives a change of layout.
    const TokenFall faelle[] = {
        {Qt::Key_Up, {}, u"", u"arrowUp"},
        {Qt::Key_Down, {}, u"", u"arrowDown"},
        {Qt::Key_Left, {}, u"", u"arrowLeft"},
        {Qt::Key_Right, {}, u"", u"arrowRight"},
        {Qt::Key_Space, {}, u" ", u"space"},
        {Qt::Key_Return, {}, u"\r", u"enter"},
        {Qt::Key_Enter, block, u"\r", u"numEnter"},
        {Qt::Key_Backspace, {}, u"\b", u"backspace"},
        {Qt::Key_Tab, {}, u"\t", u"tab"},
        {Qt::Key_Escape, {}, u"\x1b", u"escape"},
        {Qt::Key_Delete, {}, u"", u"delete"},
        {Qt::Key_Home, {}, u"", u"home"},
        {Qt::Key_End, {}, u"", u"end"},
        {Qt::Key_PageUp, {}, u"", u"pageUp"},
        {Qt::Key_PageDown, {}, u"", u"pageDown"},
        {Qt::Key_Insert, {}, u"", u"insert"},
        {Qt::Key_Plus, block, u"+", u"numAdd"},
        {Qt::Key_Minus, block, u"-", u"numSub"},
        {Qt::Key_Asterisk, block, u"*", u"numMul"},
        {Qt::Key_Slash, block, u"/", u"numDiv"},
        {Qt::Key_Comma, block, u",", u"numDec"},
        {Qt::Key_Period, block, u".", u"numDec"},
        {Qt::Key_7, block, u"7", u"num7"},
        {Qt::Key_0, block, u"0", u"num0"},
        // The same keys of the main block are characters.
        {Qt::Key_7, {}, u"7", u"7"},
        {Qt::Key_Plus, {}, u"+", u"+"},
        {Qt::Key_F1, {}, u"", u"f1"},
        {Qt::Key_F5, {}, u"", u"f5"},
        {Qt::Key_F20, {}, u"", u"f20"},
        {Qt::Key_A, {}, u"a", u"a"},
        {Qt::Key_A, Qt::ShiftModifier, u"A", u"a"},
        // Control reports a control character as text; the key keeps its token.
        {Qt::Key_A, Qt::ControlModifier, u"\x01", u"a"},
        {Qt::Key_G, Qt::ControlModifier, u"", u"g"},
        {Qt::Key_Odiaeresis, {}, u"ö", u"ö"},
        // Modifiers alone, a dead key, no text, composed text: no token.
        {Qt::Key_Shift, Qt::ShiftModifier, u"", nullptr},
        {Qt::Key_Control, Qt::ControlModifier, u"", nullptr},
        {Qt::Key_Alt, Qt::AltModifier, u"", nullptr},
        {Qt::Key_Meta, Qt::MetaModifier, u"", nullptr},
        {Qt::Key_CapsLock, {}, u"", nullptr},
        {Qt::Key_Dead_Acute, {}, u"", nullptr},
        {Qt::Key_A, {}, u"", nullptr},
        {Qt::Key_unknown, {}, u"ab", nullptr},
        {Qt::Key_unknown, {}, u"\u00a0", nullptr},
    };
    // EXPECT lets the remaining rows run after a failure. The message prints the decimal key code,
    // which can fit several rows: 65 is Key_A and stands in four of them.
    for (const TokenFall& f : faelle) {
        const std::optional<QString> t = token(f.key, f.mod, QString::fromUtf16(f.text));
        // Comparing with nullopt keeps "no token" apart from an empty token, which would fail
        // here.
        if (!f.erwartet) EXPECT_EQ(t, std::nullopt) << "key " << f.key;
        else EXPECT_EQ(t, QString::fromUtf16(f.erwartet)) << "key " << f.key;
    }
}

TEST(Tastenkuerzel, LabelsInBeidenSprachen) {
    const AppLocalizationsDe de;
    const AppLocalizationsEn en;
    // Each row is token, German label, English label. An empty token must give an empty label, and
    // "numDec" shows a comma in both languages.
    const std::tuple<const char16_t*, const char16_t*, const char16_t*> faelle[] = {
        {u"arrowDown", u"↓", u"↓"},     {u"space", u"Leertaste", u"Space"}, {u"delete", u"Entf", u"Del"},
        {u"home", u"Pos1", u"Home"},    {u"pageUp", u"Bild ↑", u"Page ↑"}, {u"insert", u"Einfg", u"Ins"},
        {u"numSub", u"Block −", u"Numpad −"}, {u"numEnter", u"Block Enter", u"Numpad Enter"},
        {u"numDec", u"Block ,", u"Numpad ,"}, {u"num7", u"Block 7", u"Numpad 7"},
        {u"f5", u"F5", u"F5"},          {u"a", u"A", u"A"},                 {u"", u"", u""},
        {u"escape", u"Esc", u"Esc"},
    };
    // Both languages are checked in the same pass, the localization being chosen only by the
    // pointer handed in.
    for (const auto& [t, d, e] : faelle) {
        EXPECT_EQ(keyTokenLabel(QString::fromUtf16(t), &de), QString::fromUtf16(d));
        EXPECT_EQ(keyTokenLabel(QString::fromUtf16(t), &en), QString::fromUtf16(e));
    }
}
