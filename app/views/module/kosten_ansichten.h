#pragma once
// The two cost views of a department: its budget overview (`BudgetUebersicht`) and a
// cost sheet (`KostenRechnung`). Both keep nothing: every edit goes to their callbacks,
// which change the items and notify, and `zeigen` brings them up to date.

#include "models/tafel.h"

#include <QColor>
#include <QRgb>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QCheckBox;
class QComboBox;
class QToolButton;
class QAction;
class QMenu;

class QDialog;

namespace kulisso {

class ModulFeld;

class BudgetUebersicht : public QWidget {
    Q_OBJECT
public:
    BudgetUebersicht(QString prefix, QColor akzent, QWidget* parent = nullptr);
    void setHilfe(const QString& hilfe);
    void zeigen(double verplant, double gebunden, std::optional<double> budget);
    // Opens the budget question (as a tap on the amount does).
    void budgetFragen();

signals:
    void budgetGeaendert(std::optional<double> betrag);

protected:
    // A change of language shows the amounts' words in the new one.
    void changeEvent(QEvent* e) override;

private:
    QString prefix_;
    QColor akzent_;
    std::optional<double> budget_;
    double verplantWert_ = 0, gebundenWert_ = 0;
    QPushButton* betrag_;
    QProgressBar* balken_;
    QLabel* verplant_;
    QLabel* verplantLabel_;
    QLabel* gebunden_;
    QWidget* gebundenZeile_;
    QLabel* frei_;
    QLabel* freiLabel_;
    QWidget* freiZeile_;
};

// The small input dialog of the cost views: a heading, one field ("eingabe-feld", or
// `feldSchluessel`) with `wert` and `platzhalter` and `zusatz` after it, and the buttons:
// a red remove button when `entfernenText` is given ("eingabe-entfernen", answers the
// empty text), "Abbrechen" (nothing) and "Speichern" ("eingabe-speichern", or Return: the
// field's text). The window is titled `titel`, or the heading when it is empty.
std::optional<QString> eingabeDialog(QWidget* kontext, const QString& ueberschrift, const QString& wert,
                                     const QString& platzhalter, const QString& zusatz = {},
                                     const QString& entfernenText = {}, const QString& titel = {},
                                     const QString& feldSchluessel = {});
// How tests answer the dialog (given the dialog shown; none: it runs modally).
void setEingabeDialogZeigen(std::function<void(QDialog& dialog)> zeigen);

// The status of an item as the sheet shows it: its name and colour; a value outside the
// four ("", "angefragt", "bestellt", "geliefert") shows as the open one.
struct KostenStatusArt {
    QString wert;
    const char* de;
    const char* en;
    QRgb farbe;
};
const KostenStatusArt& kostenStatusArt(const QString& wert);
const QList<KostenStatusArt>& kostenStatusArten();
// The hint in an item's text field for a department's sheet.
QString kostenPlatzhalter(const QString& gewerk, bool deutsch);

class KostenRechnung : public QWidget {
    Q_OBJECT
public:
    // `gewerk` chooses the hint of the item texts.
    KostenRechnung(QString id, QColor akzent, QString gewerk, QWidget* parent = nullptr);
    // Shows the title row (a calculator icon and the title's field); every edit of the
    // title goes to `titelAendern`. Without it there is no title row.
    void setTitel(const QString& titel, std::function<void(const QString&)> titelAendern);
    void zeigen(const QList<KostenPosten>& posten, bool mitSteuer);

    std::function<void(const QString& postenId, std::function<void(KostenPosten&)>)> beiPosten;
    std::function<void(std::function<void(QList<KostenPosten>&)>)> beiListe;
    std::function<void(bool)> beiSteuer;
    // Chooses from the link menu instead of showing it (tests); null shows it.
    static inline std::function<const QAction*(QMenu&)> menueWahl;

protected:
    // A change of language makes the rows again, in the new one.
    void changeEvent(QEvent* e) override;

private:
    struct Zeile {
        ModulFeld* text;
        ModulFeld* menge;
        ModulFeld* einheit;
        ModulFeld* preis;
        QLabel* summe;
        QToolButton* status;
        QToolButton* link;
    };
    // The dealer link of an item: add one, or open, change or remove it.
    void linkGeklickt(const QString& postenId);
    void neu(const QList<KostenPosten>& posten);
    QString id_;
    QColor akzent_;
    QString gewerk_;
    ModulFeld* titel_ = nullptr;
    QWidget* titelZeile_ = nullptr;
    std::function<void(const QString&)> titelAendern_;
    QStringList ids_{QStringLiteral("\x01")};
    QList<KostenPosten> posten_;
    QVBoxLayout* zeilenLayout_;
    QList<Zeile> zeilen_;
    QCheckBox* steuer_;
    QLabel* netto_;
    QLabel* steuerBetrag_;
    QWidget* bruttoZeile_;
    QLabel* brutto_;
};

}  // namespace kulisso
