#pragma once
// The props department's page: the props list with the house-wide stock, and the prop
// tables. The list shows one row per prop of the current production, edited in place
// and put in order by dragging its handle; every edit goes through the props operations
// of the state, which save and notify, so the rows are built again from the production.

#include "screens/gewerk/gewerk_anmeldung.h"
#include "views/stand_ansicht.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QMimeData;
class QLabel;
class QToolButton;

namespace kulisso {

class AppState;
class PillButton;
class SichtListe;
class _Cell;
class _UlWahl;
struct PropItem;

// The Kulisso MIME type a dragged prop carries its id in.
inline constexpr char kRequisitMime[] = "application/x-kulisso-requisit";

// The colour of a state key; the four keys in order.
QColor requisitStatusFarbe(const QString& status);
QStringList requisitStatusKeys();
// Fills a state chooser with the four states, their labels ("Offen" / "Open" …)
// following the language of the chooser's view, also when it changes.
void requisitStatusFuellen(QComboBox* wahl);

// The prop of the current production with that id, or null.
const PropItem* requisitMitId(const AppState& state, const QString& id);

// The photo thumbnail of a prop (36 × 36): the picture cropped to fill, else an
// add-photo sign. A tap without a photo picks a file, with one shows it.
class _PropPhoto : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSeite = 36;
    _PropPhoto(AppState& state, const QString& propId, QWidget* parent = nullptr);
    // Binds the thumbnail to a prop and shows its stored photo (decoded once per text).
    void zeigen(const QString& propId);
    bool hatBild() const { return !bild_.isNull(); }
    QString propId() const { return propId_; }
    // The file dialog ("prop-foto-datei"); the file is read on a worker and stored by
    // the prop's id only when it reads as a picture.
    void _pick();
    // The photo dialog ("prop-foto-dialog"): replace, remove, close.
    void _view();
    void dateiLaden(const QString& pfad);

    QSize sizeHint() const override { return {kSeite, kSeite}; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    AppState& state_;
    QString propId_;
    QString gelesen_;
    QImage bild_;
    bool hover_ = false;
};

// One row of the props list, bound to a prop by id (object name "req-teil-" + id).
class _PropRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHoehe = 56;
    _PropRow(AppState& state, QWidget* parent = nullptr);
    void zeigen(const QString& propId, int index);
    QString propId() const { return propId_; }
    QWidget* griff() const { return griff_; }
    _Cell* name() const { return name_; }
    _Cell* bereitstellung() const { return bereit_; }
    _Cell* abgang() const { return abgang_; }
    _Cell* verantwortlich() const { return wer_; }
    _UlWahl* cueWahl() const { return cue_; }
    QComboBox* status() const { return status_; }
    _PropPhoto* foto() const { return foto_; }
    QToolButton* fundusKnopf() const { return fundus_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ziehen();
    AppState& state_;
    QString propId_;
    QLabel* griff_;
    QLabel* nummer_;
    _PropPhoto* foto_;
    _Cell* name_;
    _UlWahl* cue_;
    _Cell* bereit_;
    _Cell* abgang_;
    _Cell* wer_;
    QComboBox* status_;
    QToolButton* fundus_;
    QPoint druck_;
    bool gedrueckt_ = false;
};

// The props list with its toolbar (add, insert from the stock, house templates).
class _RequisitenView : public StandAnsicht {
    Q_OBJECT
public:
    explicit _RequisitenView(AppState& state, QWidget* parent = nullptr);
    SichtListe* liste() const { return liste_; }
    PillButton* fundusKnopf() const { return fundusKnopf_; }
    QWidget* leer() const { return leer_; }
    _PropRow* zeile(const QString& propId) const;
    // Where a prop dropped at `y` (list viewport coordinates) ends: the position it
    // takes after the move.
    int zielIndex(int von, int y) const;
    // What the list does with a drag over it and a drop at `y` (viewport coordinates):
    // only a prop of this list is taken, and it ends where it was dropped.
    bool nimmt(const QMimeData& daten) const;
    bool ablegen(const QMimeData& daten, int y);

    // The stock dialog ("fundus-dialog") over `kontext`.
    static QWidget* _showFundusDialog(QWidget* kontext, AppState& state);

protected:
    void aufbauen() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    AppState& state_;
    QWidget* kopf_;
    QWidget* leer_;
    SichtListe* liste_;
    PillButton* fundusKnopf_;
    QList<QLabel*> spalten_;
};

// A department page of several views: the view buttons and below them the view chosen,
// which follows the frame's view value or the page's own. A value no button has shows
// the first view; switching replaces the view shown.
class _AnsichtenSeite : public QWidget {
    Q_OBJECT
public:
    using Bauen = std::function<QWidget*(const QString& ansicht, QWidget* parent)>;
    _AnsichtenSeite(const QString& gewerk, AnsichtWert* ansicht, QList<AnsichtKnopf> knoepfe, Bauen bauen,
                    QWidget* parent = nullptr);
    AnsichtWert* ansicht() const { return wert_; }
    QWidget* inhalt() const { return inhalt_; }

private:
    void zeigen();
    AnsichtWert* wert_;
    QStringList ansichten_;
    Bauen bauen_;
    QString gezeigt_;
    QPointer<QWidget> inhalt_;
};

// A short notice over `kontext` (2 s unless told).
void requisitHinweis(QWidget* kontext, const QString& text, const QString& schluessel, bool fehler = false,
                     int dauerMs = 2000);

}  // namespace kulisso
