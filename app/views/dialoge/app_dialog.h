#pragma once
// The dialog frame `AppDialog` and the question before a deletion,
// `showConfirmDeleteDialog`.

#include "views/stil/icons.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QPushButton;
class QToolButton;

namespace kulisso {

// A borderless modal dialog with rounded corners on the theme's dialog colour. Where
// transparent windows are not composed (X without a compositing manager) its shape is
// cut to the rounded box instead, so no black corners show over the window behind.
class RahmenDialog : public QDialog {
    Q_OBJECT
public:
    RahmenDialog(QWidget* parent, int radius);

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // Width and height limits from the window the dialog stands over.
    QSize fensterGroesse() const;

private:
    int radius_;
    bool durchsichtig_;
};

// The shared dialog frame: a header with icon, title, optional subtitle and a close
// button; the content, scrolling vertically when it does not fit; and, only when
// there are actions, a footer with them at the right. At most `breite` wide (wider only
// when the footer's actions need more, up to the window's width) and at most 82 % of the
// window's height high. Apart from the close button (and Escape),
// only the caller's actions close it.
class AppDialog : public RahmenDialog {
    Q_OBJECT
public:
    static constexpr int kStandardBreite = 420;
    static constexpr qreal kHoechstensHoehe = 0.82;

    AppDialog(QWidget* parent, const QString& titel, const QString& untertitel, Icon icon,
              std::optional<QColor> akzent, QWidget* inhalt, const QList<QWidget*>& aktionen,
              int breite = kStandardBreite);

    // A test that may refuse closing (the close button and Escape ask it).
    void setSchliessenErlaubt(std::function<bool()> erlaubt) { schliessenErlaubt_ = std::move(erlaubt); }

    QWidget* inhalt() const { return inhalt_; }
    QScrollArea* koerper() const { return koerper_; }
    QToolButton* schliessenKnopf() const { return schliessen_; }
    // Null when the list of actions was empty.
    QWidget* fuss() const { return fuss_; }
    QColor akzent() const { return akzent_; }

    void reject() override;
    // Sized and placed over its window before it is mapped (see the source).
    void setVisible(bool sichtbar) override;
    QSize sizeHint() const override;
    // The content changed its size: fits the dialog to it again once its layout has
    // settled (on the next turn of the event loop).
    void inhaltGeaendert();

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void texteSetzen();
    void farbenSetzen();
    void groesseAnpassen();

    QColor akzent_;
    Icon icon_;
    int breite_;
    QWidget* inhalt_ = nullptr;
    QLabel* iconBox_ = nullptr;
    QLabel* titel_ = nullptr;
    QLabel* untertitel_ = nullptr;
    QToolButton* schliessen_ = nullptr;
    QScrollArea* koerper_ = nullptr;
    QWidget* fuss_ = nullptr;
    QList<QWidget*> trenner_;
    std::function<bool()> schliessenErlaubt_;
};

// Asks before a deletion. Shows the dialog and returns at once (the dialog deletes
// itself when closed). "Abbrechen"/"Cancel" and Escape close it and call nothing;
// the confirm button, focused from the start so Enter confirms, closes it and then
// calls `bestaetigen`. Its label is `deleteLabel` or "Löschen"/"Delete", in the
// language of the view like "Abbrechen"/"Cancel" beside it.
QDialog* showConfirmDeleteDialog(QWidget* kontext, Icon icon, const QString& nachricht,
                                 std::function<void()> bestaetigen, const QString& titel,
                                 const std::optional<QString>& deleteLabel = std::nullopt);

}  // namespace kulisso
