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

class KostenRechnung : public QWidget {
    Q_OBJECT
public:
    KostenRechnung(QString id, QColor akzent, QWidget* parent = nullptr);
    void zeigen(const QList<KostenPosten>& posten, bool mitSteuer);

    std::function<void(const QString& postenId, std::function<void(KostenPosten&)>)> beiPosten;
    std::function<void(std::function<void(QList<KostenPosten>&)>)> beiListe;
    std::function<void(bool)> beiSteuer;

private:
    struct Zeile {
        ModulFeld* text;
        ModulFeld* menge;
        ModulFeld* einheit;
        ModulFeld* preis;
        QLabel* summe;
        QComboBox* status;
    };
    void neu(const QList<KostenPosten>& posten);
    QString id_;
    QColor akzent_;
    QStringList ids_{QStringLiteral("\x01")};
    QVBoxLayout* zeilenLayout_;
    QList<Zeile> zeilen_;
    QCheckBox* steuer_;
    QLabel* netto_;
    QLabel* brutto_;
};

}  // namespace kulisso
