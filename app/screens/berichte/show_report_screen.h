#pragma once
// The editor of one evening show report: head data, heads on duty, cast exceptions,
// attendance, incidents, remarks and signatures, and the export as a PDF.
//
// The screen holds the report's key, not the report: every edit looks the report up
// by production and report id, so a session merge, a shared-file merge or an undo that
// replaces the reports while the screen is open changes nothing behind its back. When
// the report is gone, an edit changes nothing and the screen closes as its back button
// does.

#include "providers/berichte/app_state_reports.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QVBoxLayout;

namespace kulisso {

class AppState;
class AppLocalizations;

// The incident categories in their order, key to label.
QList<std::pair<QString, QString>> incidentCategories(const AppLocalizations& l);
// The colour of an incident category; grey for any other key.
QColor incidentFarbe(const QString& kategorie);
// The prefix, then "<name>_<date>.pdf" with the name and date reduced to safe characters.
QString abendberichtDateiname(const QString& produktion, const QString& datum,
                              const QString& praefix = QStringLiteral("Abendbericht_"));

class ShowReportScreen : public QWidget {
    Q_OBJECT
public:
    ShowReportScreen(AppState& state, BerichtSchluessel schluessel, QWidget* parent = nullptr);
    ~ShowReportScreen() override;

    const BerichtSchluessel& schluessel() const { return schluessel_; }
    int refreshCount() const { return refresh_; }
    int aufbauten() const { return aufbauten_; }

    // Structural edit: applies, rebuilds, stamps, saves and notifies.
    void _struct(const std::function<void(ShowReport&)>& aenderung);
    // Quiet edit (typing): applies, stamps and saves without notifying or rebuilding.
    void _quiet(const std::function<void(ShowReport&)>& aenderung, bool neuBauen = false);
    void _exportPdf();
    // Closes like the back button: stamps, saves and notifies once more.
    void schliessen();

signals:
    void geschlossen();

protected:
    // Keys typed here stay here: Enter or Space in a field must never reach the
    // performance screen underneath, where they would fire a cue.
    void keyPressEvent(QKeyEvent* e) override;
    // Built again in the new language, the field typed in and the scroll place kept.
    void changeEvent(QEvent* e) override;

private:
    void _aufbauen();
    QWidget* _topBar(const ShowReport& b);
    QWidget* _karte(const QString& titel, QWidget* inhalt);
    QLineEdit* _feld(const QString& name, const QString& text, const QString& hinweis,
                     std::function<void(ShowReport&, const QString&)> setzen, bool neuBauen = false);
    QWidget* _beschriftet(const QString& label, QWidget* feld);
    QWidget* _kopfdaten(const ShowReport& b);
    QWidget* _meisterSection(const ShowReport& b);
    QWidget* _besonderesSection(const ShowReport& b);
    QWidget* _auslastung(const ShowReport& b);
    QWidget* _incidentsSection(const ShowReport& b);
    QWidget* _bemerkungen(const ShowReport& b);
    QWidget* _unterschriften(const ShowReport& b);
    ShowReport* bericht();

    AppState& state_;
    BerichtSchluessel schluessel_;
    int refresh_ = 0;
    int aufbauten_ = 0;
    bool zu_ = false;
    QVBoxLayout* spalte_ = nullptr;
    QWidget* inhalt_ = nullptr;
};

}  // namespace kulisso
