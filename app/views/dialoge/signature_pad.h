#pragma once
// The signature pad: a modal dialog in which a person signs with the mouse or a finger.
// It completes with the signature as "data:image/png;base64,…" of a PNG of exactly
// 380 × 140 pixels (white, the strokes in ink), whatever the screen's pixel density, or
// with nothing when cancelled or when nothing usable was drawn.

#include <QDialog>
#include <QList>
#include <QPointF>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace kulisso {

class PillButton;

class SignaturePadDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kBreite = 380;
    static constexpr int kHoehe = 140;

    SignaturePadDialog(QWidget* parent, const std::optional<QString>& titel);

    void _start(QPointF punkt);
    void _extend(QPointF punkt);
    void _loeschen();
    // Makes the picture and closes with it; closes with nothing when no stroke has two
    // points. Does nothing once the dialog is closed.
    void _accept();

    const QList<QList<QPointF>>& striche() const { return striche_; }
    // The data URL once accepted with a picture.
    const std::optional<QString>& ergebnis() const { return ergebnis_; }
    QWidget* feld() const { return feld_; }

    // Draws the strokes in the ink; strokes of fewer than two points are skipped.
    static void _strichMalen(QPainter& p, const QList<QList<QPointF>>& striche);
    // The PNG of the strokes at one pixel per unit, or empty bytes.
    static QByteArray bildPng(const QList<QList<QPointF>>& striche);

    void done(int r) override;

private:
    bool beendet_ = false;  // the first close wins; a later Apply is dropped
    QList<QList<QPointF>> striche_;
    std::optional<QString> ergebnis_;
    QWidget* feld_ = nullptr;
};

// Opens the pad modally over `kontext`; `fertig` gets the data URL or nothing once the
// dialog has closed. Returns the open dialog.
SignaturePadDialog* showSignaturePad(QWidget* kontext, const std::optional<QString>& titel,
                                     std::function<void(std::optional<QString>)> fertig);

}  // namespace kulisso
