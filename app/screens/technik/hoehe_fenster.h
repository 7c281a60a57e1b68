#pragma once
// The height dialog of the fly plot: one field for a height in metres, "Fertig" and,
// where a position may go, "Kein Stand hier".
//
// "Fertig" with a text that holds no figure ("oben") keeps the dialog open and says
// so: taking it as "no height" would remove a position or clear a setup height on a
// typo. Only "Kein Stand hier" and an empty field answer with no height.

#include <QString>

#include <functional>
#include <optional>

class QWidget;
class QDialog;

namespace kulisso {

struct HoeheAntwort {
    std::optional<double> meter;
};

struct HoeheFrage {
    bool wegMoeglich = false;  // offer "Kein Stand hier"
    QString hinweis;           // shown under the field when not empty
};

// Opens the dialog over `kontext` and returns it at once; `fertig` gets the answer, or
// nothing when the dialog was closed without a button.
QDialog* _hoeheFragen(QWidget* kontext, const QString& titel, std::optional<double> hoehe, const HoeheFrage& frage,
                      std::function<void(std::optional<HoeheAntwort>)> fertig);

}  // namespace kulisso
