#pragma once
// The prompt book as a list, shown when the production names no script PDF: one row
// per cue or block of linked cues in list order, with the row's note below the list.
// Rows are known by their first mark's id, so the selection and the note being typed
// survive every rebuild; only the rows in view are painted.
//
// Cues dragged from the sidebar are put into the list where they are dropped, rows are
// reordered by dragging them or with Alt+Up/Down, Delete takes a row out of the list.

#include "utils/regiebuch/regiebuch_liste.h"

#include <QAbstractListModel>
#include <QListView>
#include <QWidget>

namespace kulisso {

class AppState;
class StandFeld;

class RegiebuchListenModell : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setZeilen(QList<ListenZeile> zeilen);
    const QList<ListenZeile>& zeilen() const { return zeilen_; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(zeilen_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

private:
    QList<ListenZeile> zeilen_;
};

class RegiebuchListenSicht : public QListView {
    Q_OBJECT
public:
    RegiebuchListenSicht(AppState& state, QWidget* parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int zielZeile(QPoint pos) const;
    AppState& state_;
};

class RegiebuchListeAnsicht : public QWidget {
    Q_OBJECT
public:
    explicit RegiebuchListeAnsicht(AppState& state, QWidget* parent = nullptr);
    void aufbauen();
    RegiebuchListenSicht* sicht() const { return sicht_; }
    RegiebuchListenModell* modell() const { return modell_; }
    StandFeld* notiz() const { return notiz_; }
    // The first mark id of the selected row, empty without one.
    QString gewaehlt() const { return gewaehlt_; }
    void waehle(const QString& markeId);

private:
    void notizSpeichern();
    AppState& state_;
    RegiebuchListenSicht* sicht_;
    RegiebuchListenModell* modell_;
    StandFeld* notiz_;
    QWidget* leer_;
    QString gewaehlt_;
};

}  // namespace kulisso
