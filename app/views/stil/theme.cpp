/*
 * Builds the light and the dark theme and applies one of them to the whole application. anwenden
 * leads the way: it records the mode, loads the fonts, then sets style, font, palette and style
 * sheet in that order. The palette and the style sheet are both derived from the same Theme, so
 * standard controls take matching colours from either. The chosen mode is shared state, which
 * aktuell reads to return the theme in use. Compact fields depend on two places agreeing: the
 * style sheet's padding and the height worked out in kompakteHoehe.
 */
#include "views/stil/theme.h"

#include "views/stil/icons.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <QStyle>
#include <QStyleFactory>

#include <cmath>

namespace kulisso {

namespace {

constexpr const char* kInterPfade[] = {
    "/usr/share/fonts/opentype/inter/Inter-Regular.otf",
    "/usr/share/fonts/opentype/inter/Inter-Medium.otf",
    "/usr/share/fonts/opentype/inter/Inter-SemiBold.otf",
    "/usr/share/fonts/opentype/inter/Inter-Bold.otf",
};
constexpr const char* kIconPfad = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

// Asks the font database afresh on each call, so a font registered a moment ago is found.
bool familieBekannt(const QString& familie) {
    return QFontDatabase::families().contains(familie, Qt::CaseInsensitive);
}

// Sets the same fields as baueDunkel; a field added to one needs a value in the other, or the two
// themes drift apart.
Theme baueHell() {
    Theme t;
    t.dunkel = false;
    t.akzent = farben::akzent;
    t.hintergrund = QColor(0xF7, 0xF6, 0xF3);
    t.karte = Qt::white;
    t.linie = QColor(0xD8, 0xD5, 0xCF);
    t.text = QColor(0x1C, 0x1B, 0x18);
    t.textLeise = QColor(0x5C, 0x5B, 0x56);
    t.eingabe = QColor(0xEF, 0xED, 0xE8);
    t.eingabeRadius = 8;
    t.knopf = Qt::white;
    t.knopfText = QColor(0x1C, 0x1B, 0x18);
    t.knopfRand = QColor(0xD8, 0xD5, 0xCF);
    t.knopfHoehe = 34;
    t.knopfRadius = 8;
    t.fehler = QColor(0xB0, 0x00, 0x20);
    t.dialog = Qt::white;
    t.dialogRadius = 12;
    t.tooltip = QColor(0x2C, 0x2C, 0x2A);
    t.tooltipText = Qt::white;
    t.tooltipRadius = 6;
    t.schalterDaumenAn = farben::akzent;
    t.schalterDaumenAus = QColor(0xBB, 0xB9, 0xB4);
    t.schalterSpurAn = QColor(0xB5, 0xD4, 0xF4);
    t.schalterSpurAus = QColor(0xE0, 0xDE, 0xD9);
    t.leiste = Qt::white;
    t.gefahr = farben::gefahrHell;
    t.neutralFuellung = QColor(0xEF, 0xED, 0xE8);
    t.hinweis = QColor(0x2C, 0x2C, 0x2A);
    t.hinweisText = Qt::white;
    return t;
}

Theme baueDunkel() {
    Theme t;
    t.dunkel = true;
    t.akzent = farben::akzent;
    t.hintergrund = QColor(0x1A, 0x1A, 0x1A);
    t.karte = QColor(0x24, 0x24, 0x24);
    t.linie = QColor(0x3A, 0x3A, 0x38);
    t.text = QColor(0xE8, 0xE6, 0xE1);
    t.textLeise = QColor(0x88, 0x87, 0x80);
    t.eingabe = QColor(0x2C, 0x2C, 0x2A);
    t.eingabeRadius = 6;
    t.knopf = QColor(0x24, 0x24, 0x24);
    t.knopfText = QColor(0xE8, 0xE6, 0xE1);
    t.knopfRand = QColor(0x3A, 0x3A, 0x38);
    t.knopfHoehe = 32;
    t.knopfRadius = 6;
    t.fehler = QColor(0xCF, 0x66, 0x79);
    // The dark theme keeps dialogs, tooltips and switches plain: surfaces of the
    // theme itself rather than colours of their own.
    t.dialog = QColor(0x24, 0x24, 0x24);
    t.dialogRadius = 12;
    t.tooltip = QColor(0x3A, 0x3A, 0x38);
    t.tooltipText = QColor(0xE8, 0xE6, 0xE1);
    t.tooltipRadius = 4;
    t.schalterDaumenAn = farben::akzent;
    t.schalterDaumenAus = QColor(0x88, 0x87, 0x80);
    t.schalterSpurAn = mitDeckkraft(farben::akzent, 0.5);
    t.schalterSpurAus = QColor(0x3A, 0x3A, 0x38);
    t.leiste = QColor(0x24, 0x24, 0x24);
    t.gefahr = farben::gefahrDunkel;
    t.neutralFuellung = QColor(0x2C, 0x2C, 0x2A);
    t.hinweis = QColor(0x32, 0x32, 0x30);
    t.hinweisText = QColor(0xE8, 0xE6, 0xE1);
    return t;
}

// Opaque colours become #rrggbb; others need the rgba form, as the short one would drop the alpha.
// Alpha is written as a fraction with three decimals, so 55 % reads 0.550, and arg uses a decimal
// point whatever the locale, which keeps the commas as separators.
QString css(const QColor& c) {
    if (c.alpha() == 255) return c.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF(), 0, 'f', 3);
}

}  // namespace

// Scales the alpha the colour already has rather than replacing it: a colour at 0.5 with
// `deckkraft` 0.4 ends at 0.2. The clamp holds the result in range for factors above 1 or below 0.
QColor mitDeckkraft(const QColor& c, qreal deckkraft) {
    QColor r = c;
    r.setAlphaF(float(std::clamp(double(c.alphaF()) * deckkraft, 0.0, 1.0)));
    return r;
}

QColor zwischen(const QColor& a, const QColor& b, qreal t) {
    t = std::clamp(t, 0.0, 1.0);
    auto mix = [t](float x, float y) { return x + (y - x) * float(t); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                            mix(a.alphaF(), b.alphaF()));
}

QPalette Theme::palette() const {
    QPalette p;
    // Active and Inactive get equal colours, so a window looks the same after losing the focus.
    // Disabled differs only in WindowText, Text and ButtonText, which fade to 40 %.
    for (const auto gruppe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool aus = gruppe == QPalette::Disabled;
        const QColor vorn = aus ? mitDeckkraft(text, 0.4) : text;
        p.setColor(gruppe, QPalette::Window, hintergrund);
        p.setColor(gruppe, QPalette::WindowText, vorn);
        p.setColor(gruppe, QPalette::Base, eingabe);
        p.setColor(gruppe, QPalette::AlternateBase, karte);
        p.setColor(gruppe, QPalette::Text, vorn);
        p.setColor(gruppe, QPalette::PlaceholderText, textLeise);
        p.setColor(gruppe, QPalette::Button, knopf);
        p.setColor(gruppe, QPalette::ButtonText, aus ? mitDeckkraft(knopfText, 0.4) : knopfText);
        p.setColor(gruppe, QPalette::BrightText, Qt::white);
        p.setColor(gruppe, QPalette::Highlight, akzent);
        p.setColor(gruppe, QPalette::HighlightedText, Qt::white);
        p.setColor(gruppe, QPalette::ToolTipBase, tooltip);
        p.setColor(gruppe, QPalette::ToolTipText, tooltipText);
        p.setColor(gruppe, QPalette::Link, akzent);
        // Mid, Midlight and Dark share the line colour, so edges a style draws from these roles
        // come out alike.
        p.setColor(gruppe, QPalette::Mid, linie);
        p.setColor(gruppe, QPalette::Midlight, linie);
        p.setColor(gruppe, QPalette::Dark, linie);
        p.setColor(gruppe, QPalette::Light, karte);
        p.setColor(gruppe, QPalette::Shadow, dunkel ? QColor(0, 0, 0) : QColor(0x80, 0x80, 0x80));
    }
    return p;
}

namespace {
// The narrow inner spacing above and below a field in a row (see `kompaktesFeld`).
constexpr int kKompaktPolster = 1;
}  // namespace

QString Theme::stilblatt() const {
    // Input fields: filled, no resting border, 10 by 8 inner spacing, the accent at
    // 55 % as the focused border. The resting border is transparent and as wide as the
    // focused one, so focusing never moves the text.
    const QString felder = QStringLiteral("QLineEdit, QPlainTextEdit, QTextEdit, QAbstractSpinBox, QComboBox");
    // Rule order matters: where two matching rules are equally specific, the later one wins. A
    // selector with a property such as `kompakt` outranks the plain class rule wherever it stands.
    QString s;
    // Each arg call fills the lowest-numbered markers still open, so the calls must follow the
    // order %1 to %4. The strings go in together, the number in a call of its own.
    s += felder + QStringLiteral(" { background: %1; color: %2; border: 1px solid transparent; border-radius: %3px;"
                                 " padding: 8px 10px; selection-background-color: %4; selection-color: white; }\n")
                      .arg(css(eingabe), css(text))
                      .arg(eingabeRadius)
                      .arg(css(akzent));
    // Takes its vertical padding from the constant kompakteHoehe also uses; a literal here would
    // let the computed height and the drawn field diverge.
    s += QStringLiteral("QLineEdit[kompakt=\"true\"], QPlainTextEdit[kompakt=\"true\"], QTextEdit[kompakt=\"true\"]"
                        " { padding: %1px 4px; }\n")
             .arg(kKompaktPolster);
    s += QStringLiteral("QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QAbstractSpinBox:focus, "
                        "QComboBox:focus { border: 1px solid %1; }\n")
             .arg(css(mitDeckkraft(akzent, 0.55)));
    // The inline cells of department lists paint their own box around a bare field.
    s += QStringLiteral("QLineEdit[zelle=\"true\"], QLineEdit[zelle=\"true\"]:focus, QPlainTextEdit[zelle=\"true\"],"
                        " QPlainTextEdit[zelle=\"true\"]:focus { background: transparent; border: none; padding: 0px; }\n");
    s += QStringLiteral("QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled { color: %1; }\n")
             .arg(css(textLeise));
    s += QStringLiteral("QComboBox QAbstractItemView { background: %1; color: %2; selection-background-color: %3; }\n")
             .arg(css(karte), css(text), css(akzent));
    // min-height covers the content without the border, hence the 2 taken off `knopfHoehe`: 34
    // becomes 32, and one pixel of border above and below brings it back to 34.
    s += QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: %4px;"
                        " min-height: %5px; padding: 0px 14px; }\n")
             .arg(css(knopf), css(knopfText), css(knopfRand))
             .arg(knopfRadius)
             .arg(knopfHoehe - 2);
    s += QStringLiteral("QPushButton:hover { border-color: %1; }\n").arg(css(mitDeckkraft(akzent, 0.6)));
    s += QStringLiteral("QPushButton:pressed { background: %1; }\n").arg(css(neutralFuellung));
    // Stands after the hover rule, so a button both hovered and focused shows the full accent
    // border.
    s += QStringLiteral("QPushButton:focus { border-color: %1; }\n").arg(css(akzent));
    s += QStringLiteral("QPushButton:disabled { color: %1; }\n").arg(css(mitDeckkraft(knopfText, 0.4)));
    // The font size is 11 logical pixels expressed in points: 11 * 0.75 = 8.25.
    s += QStringLiteral("QToolTip { background: %1; color: %2; border: none; border-radius: %3px; padding: 4px 8px;"
                        " font-size: %4pt; }\n")
             .arg(css(tooltip), css(tooltipText))
             .arg(tooltipRadius)
             .arg(11 * 0.75);
    return s;
}

// Built on the first call and kept until the program ends, so the returned reference may be held.
const Theme& AppTheme::light() {
    static const Theme t = baueHell();
    return t;
}

const Theme& AppTheme::dark() {
    static const Theme t = baueDunkel();
    return t;
}

// Only records the choice; palette and style sheet stay as they are until anwenden runs.
void AppTheme::setMode(bool dunkelModus) { dunkel = dunkelModus; }

const Theme& AppTheme::aktuell() { return dunkel ? dark() : light(); }

QString AppTheme::schriftFamilie() {
    static const QString inter = QStringLiteral("Inter");
    return inter;
}

// Families already known are not loaded again, so anwenden can call this at every theme change.
// Files that do not exist are skipped, and the result is true only if both the text and the icon
// family are available afterwards.
bool AppTheme::schriftenLaden() {
    if (!familieBekannt(schriftFamilie())) {
        for (const char* pfad : kInterPfade) {
            if (QFile::exists(QString::fromLatin1(pfad))) QFontDatabase::addApplicationFont(QString::fromLatin1(pfad));
        }
    }
    if (!familieBekannt(iconFamilie()) && QFile::exists(QString::fromLatin1(kIconPfad))) {
        QFontDatabase::addApplicationFont(QString::fromLatin1(kIconPfad));
    }
    return familieBekannt(schriftFamilie()) && familieBekannt(iconFamilie());
}

void AppTheme::anwenden(const Theme& theme) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Without a QApplication nothing changes, not even the recorded mode.
    if (!app) return;
    // The mode is set before the palette and the style sheet, because those make widgets restyle
    // and repaint, and code that reads aktuell meanwhile must get the new theme.
    setMode(theme.dunkel);
    schriftenLaden();
    // One style on every platform, so the style sheet and the palette look the same.
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
        // create returns null when the style is not available, and the present one then stays.
        // setStyle takes ownership of the new style.
        if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
    }
    QApplication::setFont(schrift(14));
    // Follows setStyle, since a new style can bring its own standard palette.
    QApplication::setPalette(theme.palette());
    app->setStyleSheet(theme.stilblatt());
}

// Height of one text line with everything around it: a line spacing of 17 and `innen` 2 give 17 +
// 2 + 2 * (1 + 1) = 23.
int kompakteHoehe(const QFont& schrift, int innen) {
    // A field's border is one pixel on every side, focused or not.
    return QFontMetrics(schrift).lineSpacing() + innen + 2 * (kKompaktPolster + 1);
}

// Returns the height without applying it; that is left to the caller. The height rests on the font
// the field has now, so set the font first and ask again if it changes.
int kompaktesFeld(QWidget* feld) {
    // Matches the [kompakt="true"] selectors of the style sheet. Qt does not re-evaluate such
    // selectors when a property changes, so this belongs before the field is first styled.
    feld->setProperty("kompakt", true);
    int innen = 0;
    // The document margin lies inside the widget on both sides of the text. It may be fractional
    // and is rounded up so the line is not cut: 2.5 gives 2 * 3 = 6. For widgets of other classes
    // `innen` stays 0.
    if (auto* t = qobject_cast<QPlainTextEdit*>(feld)) innen = 2 * int(std::ceil(t->document()->documentMargin()));
    else if (auto* t = qobject_cast<QTextEdit*>(feld)) innen = 2 * int(std::ceil(t->document()->documentMargin()));
    // A line edit keeps one pixel of its own above and below the text.
    else if (auto* l = qobject_cast<QLineEdit*>(feld)) innen = l->textMargins().top() + l->textMargins().bottom() + 2;
    return kompakteHoehe(feld->font(), innen);
}

// A QFont holds its size either in pixels or in points and reports -1 for the other, so the unit
// in use is the one scaled. Pixels are rounded and kept at 1 or more: 14 times 1.25 is 17.5, so
// 18. Points stay fractional, which is what schrift produces for fractional sizes.
QFont schriftMal(QFont f, qreal faktor) {
    if (f.pixelSize() > 0)
        f.setPixelSize(std::max(1, int(std::round(f.pixelSize() * faktor))));
    else if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * faktor);
    return f;
}

QFont schrift(qreal px, QFont::Weight gewicht) {
    // Kept per thread and handed out as copies: a copy shares the font's resolved
    // engines, so a screen made again (a tab opened, a row made) finds its fonts
    // without a lookup in the font database for each label and cell.
    thread_local QHash<QPair<qint64, int>, QFont> schriften;
    // Thousandths of a pixel as a whole number make the key exact where comparing fractions would
    // not be: 10.5 becomes 10500.
    const QPair<qint64, int> schluessel{qRound64(px * 1000), int(gewicht)};
    if (const auto it = schriften.constFind(schluessel); it != schriften.constEnd()) return *it;
    QFont f(AppTheme::schriftFamilie());
    // Steers the font matching to a sans-serif face if Inter is not installed.
    f.setStyleHint(QFont::SansSerif);
    // QFont takes only whole pixel sizes, so a fractional size has to go through points: 10.5
    // becomes 7.875. The tolerance treats a value such as 13.999 as 14.
    if (std::abs(px - std::round(px)) < 0.01) {
        f.setPixelSize(int(std::round(px)));
    } else {
        // Logical pixels at the toolkit's 96 logical dots per inch.
        f.setPointSizeF(px * 0.75);
    }
    f.setWeight(gewicht);
    schriften.insert(schluessel, f);
    return f;
}

}  // namespace kulisso
