#pragma once
// The parts of the checklists tab: small painted controls, the sidebar, the detail of a
// checklist with its head and item list, the equipment-check table and the active
// circuits panel. They hold no model objects: each refresh reads the production given.

#include "screens/checklisten/checklisten_basis.h"
#include "utils/checkliste/geraete_check.h"
#include "views/stil/icons.h"
#include "views/listen/id_liste.h"
#include "views/felder/stand_feld.h"

#include <QColor>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QBoxLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QVariantAnimation;

namespace kulisso {

class AppLocalizations;
class FliessLayout;
class SichtListe;

namespace checklisten {

inline QColor akzent() { return QColor::fromRgba(0xFF185FA5); }
inline QColor gruen() { return QColor::fromRgba(0xFF4CAF50); }
// A department's colour; the accent for a key without one.
QColor gewerkFarbeOderAkzent(const QString& gewerk);
// Symbol and colour of a checklist by its type (sidebar glyph, progress bar).
Icon typSymbol(const QString& type);
QColor typFarbe(const QString& type);
// Symbol of an equipment-check kind.
Icon checkSymbol(const QString& kind);
// The name of the department plan an equipment-check kind is built from.
QString planName(const AppLocalizations& t, const QString& kind);

// ---- Small controls -------------------------------------------------------------------

// A square tick box with rounded corners: green with a white tick when on, or blue
// for a selection; a tap runs the action.
class HakenBox : public QWidget {
    Q_OBJECT
public:
    HakenBox(int kante, QWidget* parent = nullptr);
    // `sofort`: no animation (a row given to another key shows that key's state at once).
    void setZustand(bool an, QColor farbe, QColor rand, bool sofort = false);
    bool an() const { return an_; }
    std::function<void()> tippen;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool an_ = false;
    qreal anteil_ = 0;  // how far the box is filled, animated towards `an_`
    QColor farbe_, rand_;
    QVariantAnimation* wechsel_;
};

// A title shown as text with a pencil; a double click or the pencil turn it into a
// field that commits on Enter or a press outside it.
class EditierbarerTitel : public QWidget {
    Q_OBJECT
public:
    explicit EditierbarerTitel(QWidget* parent = nullptr);
    void setTitel(const QString& titel);
    bool bearbeitet() const { return bearbeitet_; }
    void bearbeiten();
    // Ends editing and hands the field's text on; nothing while not editing.
    void festlegen();
    QLineEdit* feld() const { return feld_; }
    QLabel* label() const { return label_; }
    std::function<void(const QString&)> bestaetigt;

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString titel_;
    bool bearbeitet_ = false;
    // The edit's typing: what a merge changes in the name meanwhile meets the commit.
    EingabeLauf lauf_;
    QLabel* label_;
    QToolButton* stift_;
    QLineEdit* feld_;
};

// One text cell painted on one line with an ellipsis, a smaller second line below.
class ZellenText : public QWidget {
    Q_OBJECT
public:
    explicit ZellenText(QWidget* parent = nullptr);
    void setInhalt(const QString& text, const QString& unter, bool fett, bool erledigt);
    QString text() const { return text_; }
    QString unter() const { return unter_; }
    QSize sizeHint() const override { return {40, 36}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString text_, unter_;
    bool fett_ = false, erledigt_ = false;
};

// ---- An item row and the add row of an ordinary checklist ------------------------------

class PunktZeile : public QWidget {
    Q_OBJECT
public:
    PunktZeile(Steuerung& screen, QWidget* parent = nullptr);
    void zeigen(const QString& listeId, const ChecklistItem& item);
    HakenBox* haken() const { return haken_; }
    QLabel* text() const { return text_; }
    QToolButton* entfernen() const { return weg_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Steuerung& screen_;
    QString listeId_, itemId_;
    bool done_ = false;
    HakenBox* haken_;
    QLabel* text_;
    QToolButton* weg_;
};

class NeuerPunkt : public QWidget {
    Q_OBJECT
public:
    NeuerPunkt(Steuerung& screen, QWidget* parent = nullptr);
    void setListe(const QString& listeId) { listeId_ = listeId; }
    QLineEdit* feld() const { return feld_; }
    void hinzufuegen();

private:
    Steuerung& screen_;
    QString listeId_;
    QLineEdit* feld_;
};

// ---- Equipment-check table ---------------------------------------------------------------

// What one build of the table knows, read by the rows in view when they refresh.
struct PlanDaten {
    QString listeId;
    QString type;
    QList<CheckSpalte> spalten;
    QList<CheckZeile> zeilen;                  // every row of the check
    QHash<QString, int> zeileVon;              // row key → index in `zeilen`
    QList<CheckBlock> bloecke;
    QHash<QString, ChecklistItem> eintraege;   // row key → its entry as it was built
    QHash<QString, ChecklistItem> freie;       // item id → free entry
    QStringList handGruppen;                   // group ids of the heads
};

class PlanTabelle : public QWidget {
    Q_OBJECT
public:
    enum Art { Kopf = 0, Zeile = 1, Luecke = 2, Frei = 3, Neu = 4 };
    PlanTabelle(Steuerung& screen, QWidget* parent = nullptr);
    void zeigen(const Checklist& liste, const Production& p);
    SichtListe* liste() const { return liste_; }
    const PlanDaten& daten() const { return *daten_; }
    QScrollArea* seitwaerts() const { return seitwaerts_; }

private:
    void kopfzeileBauen();
    Steuerung& screen_;
    std::shared_ptr<PlanDaten> daten_;
    QScrollArea* seitwaerts_;
    QWidget* innen_;
    QWidget* kopf_ = nullptr;
    QString kopfFuer_;
    SichtListe* liste_;
};

// The columns of a table row laid out alike in the head and in every row: the tick, one
// slot per column (fixed width or a share), the filter slot, the note slot.
void spaltenLegen(QHBoxLayout* l, const QList<CheckSpalte>& spalten, bool folie, QWidget* haken,
                  const QList<QWidget*>& zellen, QWidget* filter, QWidget* notiz);

// ---- Active circuits -------------------------------------------------------------------

class KreisePanel : public QWidget {
    Q_OBJECT
public:
    explicit KreisePanel(QWidget* parent = nullptr);
    void zeigen(const Production& p);

private:
    QLabel* pille_;
    QVBoxLayout* zeilen_;
    std::unique_ptr<IdListe<QWidget>> liste_;
    std::shared_ptr<QList<EosCue>> cues_;
};

}  // namespace checklisten
}  // namespace kulisso
