#pragma once
// The ground-plans tab: the library of the current production's plans (`GBList`, one
// card per plan) or the editor of one plan, in the same place. Opening a plan replaces
// the library; the editor's back arrow brings it back. The open plan's id lives only
// in memory: a plan that is not in the current production shows the library, and its
// editor comes back when its production is current again.

#include "models/grundbuehne.h"
#include "views/knoepfe/hoverable.h"
#include "views/stand_ansicht.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace kulisso {

class AppState;
class EmptyState;
class GBEditor;
class IoButton;
class PillButton;

class GBList : public StandAnsicht {
    Q_OBJECT
public:
    GBList(AppState& state, std::function<void(const QString&)> onOpen, QWidget* parent = nullptr);
    // Columns of the grid at a width: 1 below 420, 2 below 640, else 3.
    static int spalten(int breite);
    // Renders every plan, writes the library PDF and offers it to the save dialog.
    void _exportPdf();

signals:
    // The export ended: saved, cancelled or failed (for tests).
    void exportFertig();

protected:
    void aufbauen() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void anordnen();
    AppState& state_;
    std::function<void(const QString&)> onOpen_;
    QLabel* titel_ = nullptr;
    QLabel* anzahl_ = nullptr;
    // The head's two buttons; their words are set on every build, so they follow the language.
    IoButton* pdfKnopf_ = nullptr;
    PillButton* neuKnopf_ = nullptr;
    QWidget* kopf_ = nullptr;
    QWidget* gitterFlaeche_ = nullptr;
    QGridLayout* gitter_ = nullptr;
    EmptyState* leer_ = nullptr;
    QHash<QString, QWidget*> karten_;
    QStringList reihenfolge_;
    int spaltenJetzt_ = 0;
    bool exportLaeuft_ = false;
};

// The card of one plan: its preview (painted once into a picture, kept until the plan
// or its decoded pictures change), name, rename, element count and delete. It shrinks
// while pressed; its accent border and glow fade in over 150 ms under the pointer.
class GBCard : public Hoverable {
    Q_OBJECT
public:
    GBCard(AppState& state, const QString& planId, std::function<void(const QString&)> onOpen, QWidget* parent = nullptr);
    void zeigen();
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override { return int(breite / 1.6); }
    QSize sizeHint() const override { return {288, 180}; }
    int vorschauGemalt() const { return vorschauGemalt_; }
    void _rename();
    void _confirmDelete();

protected:
    void malen(QPainter& p) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    const Grundbuehne* plan() const;
    void bilderDekodieren(const Grundbuehne& plan);
    QRect vorschauRechteck() const;
    AppState& state_;
    QString planId_;
    std::function<void(const QString&)> onOpen_;
    QLabel* name_ = nullptr;
    QLabel* zahl_ = nullptr;
    bool aufName_ = false;  // the press being released is on the name
    // Pictures by element id, with the hash of the data each came from.
    QHash<QString, QImage> images_;
    QHash<QString, size_t> imageHashes_;
    QSet<QString> decoding_;
    // The painted preview and what it was painted from.
    QImage vorschau_;
    std::optional<Grundbuehne> vorschauPlan_;
    QSize vorschauGroesse_;
    int bilderStand_ = 0;
    int vorschauBilderStand_ = -1;
    int vorschauGemalt_ = 0;
};

class GrundbuehnenScreen : public StandAnsicht {
    Q_OBJECT
public:
    explicit GrundbuehnenScreen(AppState& state, QWidget* parent = nullptr);
    const std::optional<QString>& openId() const { return _openId; }
    void oeffnen(const QString& id);
    void schliessen();
    GBEditor* editor() const;
    GBList* liste() const { return liste_; }

protected:
    void aufbauen() override;

private:
    void tourWunschPruefen();
    AppState& state_;
    std::optional<QString> _openId;
    QStackedLayout* stapel_ = nullptr;
    GBList* liste_ = nullptr;
    QPointer<GBEditor> editor_;
    bool tourGeplant_ = false;
};

}  // namespace kulisso
