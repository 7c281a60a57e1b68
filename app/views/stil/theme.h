#pragma once
// The two themes of the program, light and dark, and the process-wide dark flag.
//
// Views that paint themselves read `AppTheme::aktuell()` at paint time, so a switch
// of the theme reaches them with their next repaint (the switch repaints every
// widget). Painters and PDF writers that pick colours outside the theme read
// `AppTheme::dunkel`. Everything here is used on the user-interface thread only.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

namespace kulisso {

// Colours that carry meaning and are the same in both themes.
namespace farben {
inline const QColor akzent{0x18, 0x5F, 0xA5};        // selection, focus, hover, primary
inline const QColor gefahrDunkel{0xA3, 0x2D, 0x2D};  // delete, dark theme
inline const QColor gefahrHell{0xC6, 0x28, 0x28};    // delete, light theme
inline const QColor export_{0xE2, 0x4B, 0x4A};       // outgoing files
}  // namespace farben

// The colour `c` at `deckkraft` (0..1) of its opacity.
QColor mitDeckkraft(const QColor& c, qreal deckkraft);
// The colour between `a` (t = 0) and `b` (t = 1).
QColor zwischen(const QColor& a, const QColor& b, qreal t);

struct Theme {
    bool dunkel = true;
    QColor akzent;
    QColor hintergrund;  // window background
    QColor karte;        // cards and surfaces
    QColor linie;        // dividers and outlines
    QColor text;         // body text (14)
    QColor textLeise;    // small and label text (12, 11), grey icons
    QColor eingabe;      // fill of input fields
    int eingabeRadius = 8;
    // raised buttons
    QColor knopf;
    QColor knopfText;
    QColor knopfRand;
    int knopfHoehe = 34;
    int knopfRadius = 8;
    QColor fehler;
    // dialogs, tooltips, switches and top bars
    QColor dialog;
    int dialogRadius = 12;
    QColor tooltip;
    QColor tooltipText;
    int tooltipRadius = 6;
    QColor schalterDaumenAn;
    QColor schalterDaumenAus;
    QColor schalterSpurAn;
    QColor schalterSpurAus;
    QColor leiste;
    // neutral colours of the shared views
    QColor gefahr;            // delete colour of this theme
    QColor neutralFuellung;   // resting fill of pill buttons and chips
    QColor hinweis;           // notice bar
    QColor hinweisText;

    // The toolkit palette of this theme.
    QPalette palette() const;
    // The application style sheet: filled, dense input fields, raised buttons, tooltips.
    QString stilblatt() const;
};

class AppTheme {
public:
    // True while the dark theme is in use. Set at start from the stored setting
    // (default dark) and flipped together with it.
    static inline bool dunkel = true;

    static const Theme& light();
    static const Theme& dark();
    // Sets `dunkel`.
    static void setMode(bool dunkelModus);
    // The theme that `dunkel` selects.
    static const Theme& aktuell();

    // Makes `theme` the application's look: style, palette, font and style sheet.
    // Needs the QApplication object.
    static void anwenden(const Theme& theme);

    // The family of the interface font. "Inter" comes with the Debian package
    // fonts-inter; when it is missing the system's sans-serif font is used.
    static QString schriftFamilie();
    // Makes sure "Inter" and the icon font are known to the toolkit, loading them from
    // their Debian paths when the font configuration does not list them. Returns
    // whether both are available. Needs the application object.
    static bool schriftenLaden();
};

// The interface font at a size in logical pixels (the sizes used throughout the
// views) and weight.
QFont schrift(qreal px, QFont::Weight gewicht = QFont::Normal);
// `f` at `faktor` times its size, whether that is given in pixels (as `schrift` gives
// it) or in points.
QFont schriftMal(QFont f, qreal faktor);

// Input fields that stand in rows of a fixed height (a surtitle line, a name in a
// list) take the narrow inner spacing of the style sheet: the wide one of ordinary
// fields leaves such a row too little room and cuts its letters.
// The height a one-line field in `schrift` needs with the narrow spacing: the line
// spacing, the spacing and border above and below, and `innen` (the document margins
// of a text edit, the text margins of a line edit).
int kompakteHoehe(const QFont& schrift, int innen);
// Gives `feld` the narrow spacing (before it is first shown) and returns
// `kompakteHoehe` for its font and its own inner margins.
int kompaktesFeld(QWidget* feld);

}  // namespace kulisso
