#pragma once
// The settings tab: a narrow column of eight category tiles on the left and, on the
// right, the sections of the selected category. The selected category lives as long
// as the screen and is "allgemein" at every start. A change of category or language
// builds the right pane afresh; every other notification of the state only brings the
// values of the shown parts up to date, so fields keep their focus and typed text.

#include "views/stand_ansicht.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QScrollArea;
class QVBoxLayout;

namespace kulisso {

class AppState;
class EinstellungsTeil;
class KategorieKachel;

class SettingsScreen : public StandAnsicht {
    Q_OBJECT
public:
    explicit SettingsScreen(AppState& state, QWidget* parent = nullptr);
    ~SettingsScreen() override;

    // The category keys in the order of the column.
    static const QStringList& kategorien();

    QString kategorie() const { return kategorie_; }
    // What a tap on a tile does.
    void kategorieWaehlen(const QString& key);
    KategorieKachel* kachel(const QString& key) const;
    // The right pane's scroll area and its content (the sections of the category).
    QScrollArea* rechts() const { return rechts_; }
    QWidget* seite() const { return seite_; }

    // Views that other parts of the program own the content of: the shared-production
    // section of "shows" and the live-session panel of "session". The screen keeps them
    // for the whole run and shows them while their category is selected.
    void setGeteilt(QWidget* inhalt);
    void setSitzung(QWidget* inhalt);

protected:
    void aufbauen() override;

private:
    void seiteBauen();
    // Takes the kept views out of the page before it goes.
    void behalteneLoesen();
    // Keeps `inhalt` in `platz` for the whole run (a view kept there before goes).
    void behalten(QPointer<QWidget>& platz, QWidget* inhalt);

    AppState& state_;
    QString kategorie_ = QStringLiteral("allgemein");
    QString gebaut_;  // category and language of the page shown
    QList<KategorieKachel*> kacheln_;
    QScrollArea* rechts_ = nullptr;
    QWidget* seite_ = nullptr;
    QList<QPointer<EinstellungsTeil>> teile_;
    QPointer<QWidget> geteilt_;
    QPointer<QWidget> sitzung_;
};

// The content of the section "Geteilte Produktion (Server-Ordner)": the shared
// production card and the button that opens a shared file from a server folder.
QWidget* geteiltAbschnitt(AppState& state);

// The dialog that renames a production: an empty name (after trimming) changes nothing.
void renameProductionDialog(QWidget* kontext, AppState& state, const QString& id, const QString& aktuellerName);

}  // namespace kulisso
