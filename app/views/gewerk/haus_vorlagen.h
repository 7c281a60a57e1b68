#pragma once
// The house templates of a department list: `_HouseBar`, the button "Haus-Vorlagen"
// at the right end of a list page's tool row, shows how many templates of its kind
// exist and opens the templates dialog, where the current list is stored under a
// name, and a stored list is inserted into the current production or deleted.
//
// Templates live outside every production (their own box key per kind) and undo does
// not reach them: deleting one therefore asks first, as overwriting one does. After an
// insertion the message counts what the production's list gained, not what the
// template holds, so an insertion the state refused (no production, a view-only one)
// reports no success.

#include "views/knoepfe/hoverable.h"

#include <QPointer>
#include <QString>

class QDialog;

namespace kulisso {

class AppState;

// The kinds the template store knows ("licht", "audio", "video", "technik",
// "requisiten"): how many items the current production's list of that kind holds
// (0 without a production or for any other kind).
int vorlagenListeLaenge(const AppState& state, const QString& art);

class _HouseBar : public Hoverable {
    Q_OBJECT
public:
    // `label`: the plural noun of the items, in the user's language ("Requisiten").
    _HouseBar(AppState& state, const QString& art, const QString& label, QWidget* parent = nullptr);

    // "Haus-Vorlagen" / "House templates", with " (n)" when n ≥ 1 templates exist.
    QString text() const;
    QString zugangsName() const override { return text(); }
    QString art() const { return art_; }
    // Opens the templates dialog over the window (it deletes itself when closed).
    QDialog* _showTemplatesDialog();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void malen(QPainter& p) override;
    void changeEvent(QEvent* e) override;

private:
    void zaehlen();
    AppState& state_;
    QString art_;
    QString label_;
    int anzahl_ = 0;
    QPointer<QDialog> dialog_;
};

}  // namespace kulisso
