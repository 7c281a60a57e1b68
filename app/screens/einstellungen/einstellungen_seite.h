#pragma once
// A provisional settings page on the tab "einstellungen": a scrolling column of titled
// sections that the subsystems add their settings to. The settings screen takes the
// page's sections over when it arrives.

#include <QScrollArea>
#include <QString>

class QLabel;
class QVBoxLayout;

namespace kulisso {

class AppState;

class EinstellungenSeite : public QScrollArea {
    Q_OBJECT
public:
    explicit EinstellungenSeite(QWidget* parent = nullptr);

    // Adds a section with its title (German and English) and content, below the
    // sections already there; the page owns the content from then on.
    void abschnittHinzufuegen(const QString& titelDe, const QString& titelEn, QWidget* inhalt,
                              const QString& name = {});
    // The content of a section by its name; null when none has it.
    QWidget* abschnitt(const QString& name) const;

protected:
    void changeEvent(QEvent* e) override;

private:
    struct Abschnitt {
        QString name, titelDe, titelEn;
        QLabel* titel = nullptr;
        QWidget* inhalt = nullptr;
    };
    void titelSetzen();
    QVBoxLayout* spalte_ = nullptr;
    QList<Abschnitt> abschnitte_;
};

// The page with the shared-production section (the shared production card and the
// button that opens a shared file from a server folder).
EinstellungenSeite* einstellungenSeiteMitGeteilt(AppState& state);

}  // namespace kulisso
