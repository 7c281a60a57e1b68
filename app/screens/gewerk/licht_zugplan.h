#pragma once
// The setup plan of the light department. It shows the fixtures at further places
// (places that name no bar) as a table edited in place, whose handles drag a fixture's
// id onto a bar. The bars drawing, its inspector and the stage plans are not on screen
// yet: where they belong the view says so (or, without bars, how to make one); the PDF
// button of the frame prints the whole setup plan.

#include "views/id_liste.h"
#include "views/stand_ansicht.h"

#include <QPointer>
#include <QString>

#include <memory>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kulisso {

class AppState;
class _Cell;

// One row of the further places: drag handle, channel, name, place, note, orientation
// and delete, bound to a fixture by id.
class _WeiterOrtZeile : public QWidget {
    Q_OBJECT
public:
    explicit _WeiterOrtZeile(AppState& state, QWidget* parent = nullptr);
    void zeigen(const QString& id);
    QString fixtureId() const { return id_; }
    QWidget* griff() const { return griff_; }
    _Cell* nummer() const { return nummer_; }
    _Cell* name() const { return name_; }
    _Cell* ort() const { return ort_; }
    _Cell* zusatz() const { return zusatz_; }
    _Cell* ausrichtung() const { return ausrichtung_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    AppState& state_;
    QString id_;
    QWidget* griff_;
    _Cell* nummer_;
    _Cell* name_;
    _Cell* ort_;
    _Cell* zusatz_;
    _Cell* ausrichtung_;
};

// The picture a dragged fixture shows under the pointer: its title ("?" without one).
QPixmap _teilZiehBild(const QString& titel, qreal pixelRatio);

class _ZugplanView : public StandAnsicht {
    Q_OBJECT
public:
    static constexpr int kTabelleMin = 640;

    explicit _ZugplanView(AppState& state, QWidget* parent = nullptr);
    _WeiterOrtZeile* weiterZeile(const QString& id) const;
    QWidget* weitereOrte() const { return weiterBereich_; }
    QWidget* tabelle() const { return tabelle_; }
    QLabel* hinweis() const { return hinweis_; }

protected:
    void aufbauen() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void rahmenBauen();
    void breiteSetzen();

    AppState& state_;
    bool englisch_ = false;
    bool gerahmt_ = false;
    QLabel* hinweis_;
    QWidget* weiterBereich_;
    QLabel* weiterTitel_;
    QScrollArea* streifen_;
    QWidget* tabelle_;
    QHBoxLayout* kopfZeile_;
    QVBoxLayout* zeilenLayout_;
    std::unique_ptr<IdListe<_WeiterOrtZeile>> zeilen_;
};

}  // namespace kulisso
