#pragma once
// The columns around the light stage plan: the list of plans, the tray of fixtures
// still without a place, and the card of the selected fixture. Each reads the
// production on `zeigen` and changes it only through the fixture operations.

#include "models/licht_technik.h"

#include <QColor>
#include <QHash>
#include <QMargins>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QMenu;
class QVariantAnimation;
class QVBoxLayout;

namespace kulisso {

class AppState;
class AngabenKarte;
class GekuerzterText;
class _Cell;
class _Umbruch;
struct Production;

// The plans, one row each with its ground plan's name and the number of fixtures
// placed on it, and the menu that adds a ground plan of the production as a plan.
class _PlaeneListe : public QWidget {
    Q_OBJECT
public:
    using Waehlen = std::function<void(const QString& plan)>;
    _PlaeneListe(AppState& state, Waehlen waehlen, QWidget* parent = nullptr);

    void zeigen(const QStringList& plaene, const QString& aktuell, const QColor& farbe);
    QWidget* zeile(const QString& plan) const;
    QWidget* dazuKnopf() const { return dazu_; }
    QString dazuText() const;
    // The menu as it would open now (the caller owns it).
    QMenu* menue(QWidget* parent) const;
    // "noch leer", "1 Scheinwerfer", "3 Scheinwerfer" in the view's language.
    QString anzahlText(int n) const;

private:
    void menueOeffnen();

    AppState& state_;
    Waehlen waehlen_;
    QVBoxLayout* zeilen_;
    class DazuKnopf;
    QWidget* dazu_;
    QLabel* dazuText_;
};

// The tray: its three looks (taking off, empty, filled) and one chip per fixture that
// has no place on the plan, dragged onto the stage with the fixture's id as text.
class _LichtAblage : public QWidget {
    Q_OBJECT
public:
    enum class Aussehen { wegnehmen, leer, voll };
    explicit _LichtAblage(QWidget* parent = nullptr);

    void zeigen(const QList<Fixture>& fixtures, const QColor& farbe);
    void setWegnehmen(bool wegnehmen);
    Aussehen aussehen() const;
    QString text() const;
    QWidget* chip(const QString& id) const;
    QStringList chipIds() const { return ids_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void stil();

    QLabel* text_;
    _Umbruch* chips_;
    QStringList ids_;
    QColor farbe_;
    bool wegnehmen_ = false;
    int anzahl_ = 0;
    Aussehen gezeigt_ = Aussehen::leer;
    Aussehen vorher_ = Aussehen::leer;
    QVariantAnimation* uebergang_ = nullptr;
};

// A fixture's mark (20 across) beside the first line of its label and, under it, its
// place when that differs: the content of tray chips and of the list on the plan.
void _markeMitZeilen(QWidget* w, const Fixture& f, const QColor& farbe, bool kompakt, qreal titelPt, QMargins rand);

// The picture a tray chip shows under the pointer while it is dragged.
QPixmap _chipZiehBild(const Fixture& f, const QColor& farbe, qreal pixelRatio);

// The card of the selected fixture: its fields, symbol, colour and direction on the
// plan shown, and the actions duplicate, take off and delete.
class _LichtPlanAngaben : public QWidget {
    Q_OBJECT
public:
    struct Aktionen {
        std::function<void()> schliessen, vomPlan, duplizieren, loeschen;
    };
    _LichtPlanAngaben(AppState& state, const QString& fixtureId, bool fokusName, const QColor& farbe,
                      const QString& plan, Aktionen aktionen, QWidget* parent = nullptr);

    QString fixtureId() const { return id_; }
    // Shows the fixture as the production has it now (fields keep what is typed).
    void zeigen(const QString& plan);
    // Turns the direction by `d` degrees (0 where it has none).
    void drehen(double d);
    AngabenKarte* karte() const { return karte_; }
    // The title: channel and first line, the empty ones left out.
    static QString titel(const Fixture& f);

private:
    AppState& state_;
    QString id_;
    QColor farbe_;
    QString plan_;
    Aktionen aktionen_;
    AngabenKarte* karte_;
    _Cell *name_, *nummer_, *adresse_, *ort_, *zusatz_;
    QList<QWidget*> symbole_;
    QList<QWidget*> farben_;
    QLabel* pfeil_;
    QLabel* wert_;
    QWidget* richtungWeg_;
};

}  // namespace kulisso
