/*
 * Turns a key press into a token and a token back into a label. A press runs through a fixed
 * chain: modifier keys drop out first, then keypad keys, named keys and function keys are tried,
 * then the character the event carries, and last the bare key code while Control or Meta is held.
 * The first match wins, so the order of the steps decides the token. The label side looks tokens
 * up by their exact spelling, so a token renamed in one half must be renamed in the other.
 */
#include "utils/keymap/keymap.h"

#include "l10n/app_localizations.h"

#include <QKeyEvent>

#include <array>

namespace kulisso {

namespace {

using namespace Qt::Literals::StringLiterals;

bool tasteIstUmschalt(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

std::optional<QString> benannteTaste(int key) {
    switch (key) {
    case Qt::Key_Up: return u"arrowUp"_s;
    case Qt::Key_Down: return u"arrowDown"_s;
    case Qt::Key_Left: return u"arrowLeft"_s;
    case Qt::Key_Right: return u"arrowRight"_s;
    case Qt::Key_Space: return u"space"_s;
    case Qt::Key_Return: return u"enter"_s;
    case Qt::Key_Backspace: return u"backspace"_s;
    case Qt::Key_Tab:
    // Shift+Tab arrives as Key_Backtab, so both keys share one token.
    case Qt::Key_Backtab: return u"tab"_s;
    case Qt::Key_Escape: return u"escape"_s;
    case Qt::Key_Delete: return u"delete"_s;
    case Qt::Key_Home: return u"home"_s;
    case Qt::Key_End: return u"end"_s;
    case Qt::Key_PageUp: return u"pageUp"_s;
    case Qt::Key_PageDown: return u"pageDown"_s;
    case Qt::Key_Insert: return u"insert"_s;
    default: return std::nullopt;
    }
}

// Keys of the numeric keypad, which Qt reports with the keypad modifier flag.
std::optional<QString> blockTaste(int key) {
    // Qt's digit key codes are consecutive: Key_7 minus Key_0 is 7, which gives "num7". A keypad
    // key reported as an arrow or as Home matches nothing in this function, and the caller goes on
    // to `benannteTaste`.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return u"num"_s + QChar(u'0' + (key - Qt::Key_0));
    switch (key) {
    case Qt::Key_Plus: return u"numAdd"_s;
    case Qt::Key_Minus: return u"numSub"_s;
    case Qt::Key_Asterisk:
    case Qt::Key_multiply: return u"numMul"_s;
    case Qt::Key_Slash:
    case Qt::Key_division: return u"numDiv"_s;
    case Qt::Key_Period:
    case Qt::Key_Comma: return u"numDec"_s;
    default: return std::nullopt;
    }
}

}  // namespace

std::optional<QString> keyTokenFromEvent(const QKeyEvent& e) {
    const int key = e.key();
    if (tasteIstUmschalt(key)) return std::nullopt;
    const bool block = e.modifiers().testFlag(Qt::KeypadModifier);
    // Keypad Enter comes as Key_Enter; the main block's Return as Key_Return.
    if (key == Qt::Key_Enter) return u"numEnter"_s;
    if (block)
        if (auto t = blockTaste(key)) return t;
    if (auto t = benannteTaste(key)) return t;
    // The codes of F1 to F20 are consecutive too: Key_F5 lies 4 above Key_F1, and the added 1
    // gives "f5".
    if (key >= Qt::Key_F1 && key <= Qt::Key_F20) return u"f"_s + QString::number(key - Qt::Key_F1 + 1);

    const QString text = e.text();
    // The lower bound refuses control characters such as U+0001 from Ctrl+A, so those presses
    // reach the key code below. Lower-casing gives "a" for both A and Shift+A.
    if (text.size() == 1 && !text[0].isSpace() && text[0].unicode() >= 0x20 && text[0].unicode() != 0x7F)
        return text.toLower();
    // With Control (or Command) held the text is a control character or empty; the
    // key itself names what was pressed.
    const bool steuer = e.modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    // Between 0x21 and 0x7E Qt's key codes equal the character codes: Ctrl+A has key 0x41, which
    // is "A" and becomes "a".
    if (steuer && key > 0x20 && key < 0x7F) return QString(QChar(key)).toLower();
    return std::nullopt;
}

QString keyTokenLabel(const QString& token, const AppLocalizations* tr) {
    const AppLocalizations& t = tr ? *tr : texte();
    struct Zeile {
        const char16_t* token;
        const char16_t* de;
        const char16_t* en;
    };
    static constexpr std::array<Zeile, 22> kLabels{{
        {u"arrowUp", u"↑", u"↑"},
        {u"arrowDown", u"↓", u"↓"},
        {u"arrowLeft", u"←", u"←"},
        {u"arrowRight", u"→", u"→"},
        {u"space", u"Leertaste", u"Space"},
        {u"enter", u"Enter", u"Enter"},
        {u"backspace", u"⌫", u"⌫"},
        {u"tab", u"Tab", u"Tab"},
        {u"escape", u"Esc", u"Esc"},
        {u"delete", u"Entf", u"Del"},
        {u"home", u"Pos1", u"Home"},
        {u"end", u"Ende", u"End"},
        {u"pageUp", u"Bild ↑", u"Page ↑"},
        {u"pageDown", u"Bild ↓", u"Page ↓"},
        {u"insert", u"Einfg", u"Ins"},
        {u"numAdd", u"Block +", u"Numpad +"},
        {u"numSub", u"Block −", u"Numpad −"},
        {u"numMul", u"Block ×", u"Numpad ×"},
        {u"numDiv", u"Block ÷", u"Numpad ÷"},
        {u"numDec", u"Block ,", u"Numpad ,"},
        {u"numEnter", u"Block Enter", u"Numpad Enter"},
        {u"", u"", u""},
    }};
    for (const Zeile& z : kLabels) {
        if (!*z.token) break;
        if (token == QStringView(z.token)) return t.waehle(QString::fromUtf16(z.de), QString::fromUtf16(z.en));
    }
    // Only the digit tokens have four characters: "num7" becomes "Block 7" or "Numpad 7". The
    // longer keypad names were found in the table above.
    if (token.size() == 4 && token.startsWith(u"num"))
        return t.waehle(u"Block "_s, u"Numpad "_s) + token[3];
    // Letters and function keys end here: "a" shows as "A", "f5" as "F5".
    return token.toUpper();
}

}  // namespace kulisso
