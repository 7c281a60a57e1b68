#pragma once
// The bars of the stage crew: the technical fly bars in cross-section with what hangs
// on them, and the inspector of the picked bar or piece beside (or below) it.

#include "views/stand_ansicht.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

class QScrollArea;
class QBoxLayout;

namespace kulisso {

class AppState;
class _Cell;

// The drawing: a tap on a bar's line hangs a new piece there, a tap on a label picks the
// bar, a tap on a piece picks it, and a narrower piece drags sideways.
class _TechnikZeichnung : public QWidget {
    Q_OBJECT
public:
    using ZugWahl = std::function<void(const std::optional<QString>& id)>;
    using TeilWahl = std::function<void(const QString& id, bool neu)>;
    _TechnikZeichnung(AppState& state, ZugWahl waehleZug, TeilWahl waehleTeil, QWidget* parent = nullptr);
    void setAuswahl(const std::optional<QString>& zug, const std::optional<QString>& teil);
    // The rectangle of an element key: "tz-strich-<bar>", "tz-schild-<bar>",
    // "tz-teil-<piece>"; empty for none.
    QRectF bereich(const QString& schluessel) const;
    // Whether a tap here hit something (the view clears the selection otherwise).
    bool trifft(const QPointF& punkt) const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    struct Treffer {
        enum Art { kein, strich, schild, teil } art = kein;
        QString id;
        bool ziehbar = false;
    };
    Treffer trefferBei(const QPointF& punkt) const;

    AppState& s_;
    ZugWahl waehleZug_;
    TeilWahl waehleTeil_;
    std::optional<QString> zug_, teil_, zugUeber_;
    QHash<QString, double> mitten_;  // live centres of the piece being dragged
    Treffer gedrueckt_;
    double zugStart_ = 0;
    double zugDistanz_ = 0;
    double letztesX_ = 0;
    bool bewegt_ = false;
};

// The inspector: the overview, a bar's editor or a piece's editor.
class _TechnikInspektor : public QWidget {
    Q_OBJECT
public:
    _TechnikInspektor(AppState& state, _TechnikZeichnung::ZugWahl waehleZug, _TechnikZeichnung::TeilWahl waehleTeil,
                      QWidget* parent = nullptr);
    void zeigen(const std::optional<QString>& zug, const std::optional<QString>& teil, bool neu);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // A change of language builds the fields again in the new one.
    void changeEvent(QEvent* e) override;

private:
    void leeren();
    void kopf(const QString& unterzeile, const QString& titel, std::function<void()> schliessen);
    void uebersicht();
    void zugEditor(const QString& zugId);
    void teilEditor(const QString& teilId, const QString& zugId, bool neu);

    AppState& s_;
    _TechnikZeichnung::ZugWahl waehleZug_;
    _TechnikZeichnung::TeilWahl waehleTeil_;
    QBoxLayout* spalte_;
    QString gestalt_ = QStringLiteral("?");           // what the fields were built for
    QList<std::function<void()>> auffrischen_;       // bring the fields up to date
    QColor rahmen_;
    std::optional<QString> zug_, teil_;               // what it was last asked to show
};

class _TechnikZuegeView : public StandAnsicht {
    Q_OBJECT
public:
    explicit _TechnikZuegeView(AppState& state, QWidget* parent = nullptr);
    void _waehleZug(const std::optional<QString>& id);
    void _waehleTeil(const QString& id, bool neu = false);
    const std::optional<QString>& gewaehlterZug() const { return zug_; }
    const std::optional<QString>& gewaehltesTeil() const { return teil_; }
    _TechnikZeichnung* zeichnung() const { return zeichnung_; }
    _TechnikInspektor* inspektor() const { return inspektor_; }

protected:
    void aufbauen() override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void anordnen();

    AppState& s_;
    std::optional<QString> zug_, teil_;
    bool neu_ = false;
    bool breit_ = true;
    QScrollArea* links_;
    QWidget* zeichnungsPlatz_;
    QWidget* leer_;
    _TechnikZeichnung* zeichnung_;
    QScrollArea* rechts_;
    _TechnikInspektor* inspektor_;
};

}  // namespace kulisso
