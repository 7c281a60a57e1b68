#pragma once
// The Audio Mark screen's parts below its top bar and player bar: the body that
// places the media chain and the marker area (stacked or side by side, split by a
// grip or a divider), the media chain with its cards and file drop, and the marker
// area with its drop target for cues and scenes from the sidebar.

#include "models/production.h"

#include <QFrame>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kulisso {

class ZeitplanerScreen;

// The grip (stacked) or divider (side by side): a drag reports its distance.
class ZeitplanerTrenner : public QWidget {
    Q_OBJECT
public:
    explicit ZeitplanerTrenner(QWidget* parent);
    void setWaagrecht(bool waagrecht);
    bool waagrecht() const { return waagrecht_; }
    std::function<void(double weg)> gezogen;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool waagrecht_ = false;  // a grip between chain above and markers below
    std::optional<QPointF> druck_;
};

class ZeitplanerKoerper : public QWidget {
    Q_OBJECT
public:
    ZeitplanerKoerper(ZeitplanerScreen& screen, QWidget* kette, QWidget* marker);
    ZeitplanerTrenner* trenner() const { return trenner_; }
    void anordnen();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    ZeitplanerScreen& screen_;
    QWidget* kette_;
    QWidget* marker_;
    ZeitplanerTrenner* trenner_;
    // The chain height shown when a grip drag began.
    double zugStart_ = 0;
};

class ZeitplanerKette : public QFrame {
    Q_OBJECT
public:
    explicit ZeitplanerKette(ZeitplanerScreen& screen);
    void aufbauen(AppState& state, const QList<TimelineEntry>& entries);
    // The playing and selected card change with the run; only their look is redone.
    void kartenZustand();
    QWidget* karte(const QString& id) const { return karten_.value(id); }
    QScrollArea* scroll() const { return scroll_; }
    bool hervorgehoben() const { return hervor_; }

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    friend class ZeitplanerScreen;
    QWidget* bauKarte(AppState& state, const QList<TimelineEntry>& entries, int index);
    // Everything a card shows and acts on; a card is made again only when it changed.
    QString kartenSchluessel(AppState& state, const QList<TimelineEntry>& entries, int index, int64_t start);
    // The index a card dropped at `y` (in the list's coordinates) takes, counted after
    // the card was taken out.
    int zielIndex(int von, int y) const;
    void hervorheben(bool an);

    ZeitplanerScreen& screen_;
    QLabel* kopfIcon_ = nullptr;
    QLabel* kopfText_ = nullptr;
    QLabel* anzahl_ = nullptr;
    QWidget* alleBtn_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* liste_ = nullptr;
    QVBoxLayout* listenSpalte_ = nullptr;
    QWidget* leer_ = nullptr;
    QLabel* leerText_ = nullptr;
    QList<QWidget*> fuss_;
    QHash<QString, QWidget*> karten_;
    QHash<QString, QString> kartenSchluessel_;  // by entry id, what its card was made from
    QStringList reihenfolge_;
    bool hervor_ = false;
};

class ZeitplanerMarkerFlaeche : public QFrame {
    Q_OBJECT
public:
    explicit ZeitplanerMarkerFlaeche(ZeitplanerScreen& screen);
    // Where the marker list goes.
    QWidget* inhalt() const { return inhalt_; }
    QLabel* ablageLabel() const { return ablage_; }
    bool getoent() const { return getoent_; }

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void toenen(bool an);

    ZeitplanerScreen& screen_;
    QWidget* inhalt_ = nullptr;
    QLabel* ablage_ = nullptr;
    bool getoent_ = false;
};

// Diagnostic lines of playback and measurement go to the console only.
void zeitplanerKonsole(const QString& zeile);

// Whether a dragged sidebar item may be dropped: a cue with a cue id, a scene with a
// scene id.
bool ziehDatenAnnehmbar(const QMap<QString, QString>& daten);

}  // namespace kulisso
