#pragma once
// The two cost views of a department: its budget overview (`BudgetUebersicht`) and a
// cost sheet (`KostenRechnung`). Both keep nothing: every edit goes to their callbacks,
// which change the items and notify, and `zeigen` brings them up to date.

#include "models/tafel.h"

#include <QColor>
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

private:
    QString prefix_;
    QColor akzent_;
    std::optional<double> budget_;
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

// The small input dialog of the cost views: a heading, one field ("eingabe-feld") with
// `wert` and `platzhalter` and `zusatz` after it, and the buttons: a red remove button
// when `entfernenText` is given ("eingabe-entfernen", answers the empty text), "Abbrechen"
// (nothing) and "Speichern" ("eingabe-speichern", or Return: the field's text).
std::optional<QString> eingabeDialog(QWidget* kontext, const QString& ueberschrift, const QString& wert,
                                     const QString& platzhalter, const QString& zusatz = {},
                                     const QString& entfernenText = {});

class KostenRechnung : public QWidget {
    Q_OBJECT
public:
    KostenRechnung(QString id, QColor akzent, QWidget* parent = nullptr);
    void zeigen(const QList<KostenPosten>& posten, bool mitSteuer);

    std::function<void(const QString& postenId, std::function<void(KostenPosten&)>)> beiPosten;
    std::function<void(std::function<void(QList<KostenPosten>&)>)> beiListe;
    std::function<void(bool)> beiSteuer;
    // Chooses from the link menu instead of showing it (tests); null shows it.
    static inline std::function<const QAction*(QMenu&)> menueWahl;

private:
    struct Zeile {
        ModulFeld* text;
        ModulFeld* menge;
        ModulFeld* einheit;
        ModulFeld* preis;
        QLabel* summe;
        QComboBox* status;
        QToolButton* link;
    };
    // The dealer link of an item: add one, or open, change or remove it.
    void linkGeklickt(const QString& postenId);
    void neu(const QList<KostenPosten>& posten);
    QString id_;
    QColor akzent_;
    QStringList ids_{QStringLiteral("\x01")};
    QList<KostenPosten> posten_;
    QVBoxLayout* zeilenLayout_;
    QList<Zeile> zeilen_;
    QCheckBox* steuer_;
    QLabel* netto_;
    QLabel* brutto_;
};

}  // namespace kulisso
