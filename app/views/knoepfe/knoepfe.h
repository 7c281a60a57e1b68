#pragma once
// The shared buttons: `PillButton`, `AppDialogPrimaryButton`, `IoButton`,
// `DeleteButton`. Each paints itself from the current theme and is given what it
// shows and the action it calls; none holds data of a production.

#include "views/knoepfe/hoverable.h"
#include "views/stil/icons.h"

#include <QString>

#include <functional>

class QPainter;
class QRect;
class QVariantAnimation;

namespace kulisso {

// Icon and label side by side in a rounded box. A disabled pill (by `setAktiviert` or
// as a disabled widget) shows at 40 % opacity, has no hover highlight and ignores taps
// (the press shrink still shows).
class PillButton : public Hoverable {
    Q_OBJECT
public:
    PillButton(Icon icon, const QString& label, std::function<void()> tap, bool enabled = true,
               QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const { return label_; }
    Icon icon() const { return icon_; }
    void setAktiviert(bool enabled);
    bool aktiviert() const { return aktiviert_; }
    QString zugangsName() const override { return label_; }
    // A button also while it is disabled (assistive tools then read it as unavailable).
    bool istKnopf() const override { return true; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void malen(QPainter& p) override;
    bool gesperrtZeigen() const override { return !aktiviert_ || !isEnabled(); }
    // The primary action of its dialog: filled with the accent, lettered in white.
    bool primaer_ = false;

private:
    Icon icon_;
    QString label_;
    std::function<void()> aktion_;
    bool aktiviert_ = true;
};

// The primary action in the footer of an `AppDialog`: an always enabled pill, filled with
// the accent and lettered in white.
class AppDialogPrimaryButton : public PillButton {
    Q_OBJECT
public:
    AppDialogPrimaryButton(const QString& label, Icon icon, std::function<void()> aktion, QWidget* parent = nullptr);
};

// A button for importing (accent) or exporting (export colour). With a label it
// shows icon and label; without one it is a square icon button.
class IoButton : public Hoverable {
    Q_OBJECT
public:
    IoButton(Icon icon, const QString& label, const QString& tooltip, bool isExport, std::function<void()> tap,
             QWidget* parent = nullptr);

    static constexpr int kUebergangMs = 150;

    void setLabel(const QString& label);
    QString label() const { return label_; }
    QString zugangsName() const override { return label_; }
    bool istExport() const { return export_; }
    // The colour of the direction: export colour or accent.
    QColor richtungsFarbe() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void malen(QPainter& p) override;

private:
    Icon icon_;
    QString label_;
    bool export_ = false;
};

// The style sheet of a button filled with `farbe` and white text (a dialog's main action,
// a confirming "Yes"): `eigene` adds declarations to its rule, `weitere` rules of its own
// (hover, focus). While disabled it shows as every disabled button does, the neutral fill
// and the muted text of the theme, never its colour: a button that does nothing does not
// look like one that acts. `klasse` is the button's class in the sheet.
QString gefuelltStil(const QColor& farbe, const QString& eigene = {}, const QString& weitere = {},
                     const QString& klasse = QStringLiteral("QPushButton"));

// What a delete button of `iconGroesse` paints into `r`, at rest or hovered (a row that
// paints its delete button itself paints the same; the painter as `Hoverable` sets it).
void loeschKnopfMalen(QPainter& p, const QRect& r, bool hovered, int iconGroesse);

// A small outlined trash icon; the action runs at once (callers that want a question
// show `showConfirmDeleteDialog` from it).
class DeleteButton : public Hoverable {
    Q_OBJECT
public:
    // An empty tooltip means the default "Löschen" / "Delete".
    DeleteButton(std::function<void()> aktion, const QString& tooltip = {}, int iconGroesse = 16,
                 QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    int iconGroesse() const { return iconGroesse_; }

    // At rest the button is then painted by its parent (into a picture the parent keeps
    // of itself, with `loeschKnopfMalen`); it paints itself only while it does not rest.
    void setRuhendVomEltern(bool ja) { ruhendVomEltern_ = ja; }
    // Not hovered, pressed, shrunk, focused or disabled: as `loeschKnopfMalen` paints it at rest.
    bool ruht() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void malen(QPainter& p) override;
    void changeEvent(QEvent* e) override;

private:
    void tooltipSetzen();
    QString eigenerTooltip_;
    int iconGroesse_ = 16;
    bool ruhendVomEltern_ = false;
};

}  // namespace kulisso
