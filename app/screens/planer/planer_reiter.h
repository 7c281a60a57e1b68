#pragma once
// The tabs bar of the planner: one chip per tag section of the active department
// (built-in ones can be hidden and shown, the user's own added and deleted), and the
// tag colour editor of a section with its colour picker.

#include <QColor>
#include <QDialog>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace kulisso {

class AppState;

// The free colour mixer comes from the shared views; until it is installed the picker
// offers the palette only. The mixer shows `start` and reports every change.
using FarbMischerBauer = std::function<QWidget*(const QColor& start, std::function<void(const QColor&)> geaendert,
                                                QWidget* parent)>;
void setFarbMischerBauer(FarbMischerBauer bauer);

// The palette of 18 colours and, while open, the mixer.
class ColorPickerWidget : public QWidget {
    Q_OBJECT
public:
    static const QList<QRgb>& palette();
    ColorPickerWidget(const QColor& start, std::function<void(const QColor&)> gewaehlt, QWidget* parent = nullptr);
    QColor aktuell() const { return aktuell_; }

private:
    void aufbauen();
    QColor aktuell_;
    bool mischerOffen_ = false;
    std::function<void(const QColor&)> gewaehlt_;
    QWidget* inhalt_ = nullptr;
};

class ReiterManager : public QWidget {
    Q_OBJECT
public:
    explicit ReiterManager(AppState& state, QWidget* parent = nullptr);
    void zeigen();

    void _startAdding();
    void _commitAdding(const QString& text);
    void _abbrechen();
    void _confirmDeleteSection(const QString& sectionId, const QString& label);
    QDialog* _showTagColorEditor(const QString& sectionId, const QString& label);

    bool fuegtHinzu() const { return adding_; }
    QLineEdit* namensFeld() const { return name_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    AppState& state_;
    bool adding_ = false;
    QString stand_;
    QWidget* chips_ = nullptr;
    QHBoxLayout* chipZeile_ = nullptr;
    QPushButton* add_ = nullptr;
    QWidget* namensZeile_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* weg_ = nullptr;
};

}  // namespace kulisso
