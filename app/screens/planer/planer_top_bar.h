#pragma once
// The scene bar above the cue list: title and note of the scene (stored on every
// keystroke, never overwritten while the user types), the cue count of the active
// department, the range-start chip, bulk creation, the numbering window, the cue
// sheet PDF and the search.

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kulisso {

class AppState;
class IoButton;
struct Production;

// What the planner takes from subsystems that arrive later. Until one is installed its
// entry stays off (the PDF button is disabled, the search button does nothing).
struct PlanerNahtstellen {
    // The light pictures of every ground plan of the production as PNG bytes by plan
    // id, made off the user-interface thread.
    std::function<QFuture<QMap<QString, QByteArray>>(const Production& production)> grundbuehnenBilder;
    // The cue sheet of the production for one department as PDF bytes, made off the
    // user-interface thread from a copy taken at the call; a failure ends the future.
    std::function<QFuture<QByteArray>(const Production& production, const QMap<QString, QByteArray>& bilder,
                                      const QString& gewerk)>
        cueSheetPdf;
    // The global search, opened with a start text.
    std::function<void(QWidget* kontext, AppState& state, const QString& text)> globaleSuche;
};
PlanerNahtstellen& planerNahtstellen();

// The numbers a bulk creation would make, the same function as the creation itself.
struct BulkVorschau {
    QStringList nummern;          // empty: nothing can be created
    std::optional<double> start;  // none: the department's next free numbers
};
BulkVorschau bulkVorschau(const Production* production, const QString& gewerk, const QString& sceneId, int count,
                          const QString& eingabe, const QString& vorschlag);

// The bulk creation dialog for the scene; returns at once (deletes itself when closed).
QDialog* showBulkCueDialog(QWidget* kontext, AppState& state, const QString& sceneId);

// The scene's range start for the active department, "ab 100"; hidden when there is none.
class SzeneAbMarke : public QPushButton {
    Q_OBJECT
public:
    SzeneAbMarke(AppState& state, QWidget* parent = nullptr);
    void zeigen(const QString& sceneId);

private:
    AppState& state_;
};

class SceneTopBar : public QWidget {
    Q_OBJECT
public:
    explicit SceneTopBar(AppState& state, QWidget* parent = nullptr);
    // Refills the fields only when the scene changed since the last call.
    // `anzahl`: the number of the scene's cues of the active department.
    void zeigen(const QString& sceneId, int anzahl);
    // Forgets the shown scene (the planner showed a placeholder).
    void vergessen() { sceneId_.clear(); }

    void _showBulkCueDialog();
    void _exportCueSheetPdf();
    void _cueSheetFehler(const QString& text);
    // The cue sheet with the pictures of the plans, offered to the save dialog.
    void _cueSheetMitBildern(std::shared_ptr<const Production> kopie, const QString& gewerk,
                             const QMap<QString, QByteArray>& bilder);
    void _showGlobalSearch();

    QLineEdit* titelFeld() const { return titel_; }
    QLineEdit* notizFeld() const { return notiz_; }
    QLabel* anzahlChip() const { return anzahl_; }
    SzeneAbMarke* abMarke() const { return ab_; }
    IoButton* pdfKnopf() const { return pdf_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    AppState& state_;
    QString sceneId_;
    QLineEdit* titel_ = nullptr;
    QLineEdit* notiz_ = nullptr;
    QLabel* anzahl_ = nullptr;
    SzeneAbMarke* ab_ = nullptr;
    QToolButton* bulk_ = nullptr;
    QToolButton* nummern_ = nullptr;
    IoButton* pdf_ = nullptr;
    QToolButton* suche_ = nullptr;
};

}  // namespace kulisso
