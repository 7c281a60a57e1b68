#pragma once
// Titles measured against the production's line limits, the counter chips over the
// surtitle views, the split of a number text, and the colours all surtitle screens use
// for secondary text, selections and warnings.

#include "models/uebertitel_titel.h"

#include <QColor>
#include <QDialog>
#include <QWidget>

#include <optional>
#include <utility>

class QHBoxLayout;
class QLineEdit;

namespace kulisso {

class AppState;

// True when a line (visible text, trimmed, with the role name and " : " in front when
// several voices sing) is longer than `zeichen` or the title has more than `zeilen`
// non-blank first-language lines. A title of empty voices is never too long.
bool uebertitelZuLang(const UebertitelTitel& titel, int zeichen, int zeilen);

// "Nr. 12a Arie" → ("12a", "Arie"); a text without a number → ("", text).
std::pair<QString, QString> _nummerTeile(const QString& nummer);

// Colours of the surtitle screens for a dark or a light context.
struct UebertitelTon {
    static bool _dunkel(const QWidget* w);
    static QColor mittel(const QWidget* w);
    static QColor leise(const QWidget* w);
    static QColor auswahl(const QWidget* w);
    static QColor auswahlText(const QWidget* w);
    static QColor warnGrund(const QWidget* w);
};

// The counts of titles, blank titles, titles with several voices and titles with a line
// too long, as chips; rebuilt whenever the state notifies.
class UebertitelZaehler : public QWidget {
    Q_OBJECT
public:
    explicit UebertitelZaehler(AppState& state, QWidget* parent = nullptr);
    // The chip texts as shown, for the header's tests and tooltips.
    QStringList texte() const;

private:
    void neuBauen();

    AppState& m_state;
    QHBoxLayout* m_reihe;
};

// Asks for characters per line and lines per title.
class _GrenzenDialog : public QDialog {
    Q_OBJECT
public:
    _GrenzenDialog(int zeichen, int zeilen, bool englisch, QWidget* parent = nullptr);
    // The pair when "Fertig" closed the dialog; a field without a number gives the
    // value the dialog was opened with.
    std::optional<std::pair<int, int>> ergebnis() const { return m_ergebnis; }
    QLineEdit* zeichenFeld() const { return m_zeichen; }
    QLineEdit* zeilenFeld() const { return m_zeilen; }
    void fertig();

private:
    int m_zeichenVorher;
    int m_zeilenVorher;
    QLineEdit* m_zeichen;
    QLineEdit* m_zeilen;
    std::optional<std::pair<int, int>> m_ergebnis;
};

}  // namespace kulisso
