#pragma once
// The prompt book as a list, shown when the production names no script PDF: a header
// that takes over every cue, one editable row per cue or block of linked cues in list
// order (scene headings between them), and a drop area for cues from the sidebar.
//
// Every change is one of the list operations of the state; the view then builds again
// from the marks. Rows are known by their first mark's id, so the note being typed in
// a row survives every rebuild. Row widgets exist only for the rows in view (a
// `SichtListe`): a list of thousands of rows opens at once.

#include "utils/regiebuch/regiebuch_liste.h"
#include "views/listen/sicht_liste.h"

#include <QHash>
#include <QMap>
#include <QStaticText>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QPixmap;
class QLabel;
class QMimeData;

namespace kulisso {

class AppState;
class PillButton;
class StandTextFeld;
class RegiebuchListeAnsicht;
class ListenNotizFlaeche;

// The drag data of a row being moved: its index when the drag began.
inline constexpr char kListenZeileTyp[] = "application/x-kulisso-listenzeile";

// The plate of one cue: its number in the department's colour; in a block an unlink
// icon follows the number.
class ListenCueSchild : public QWidget {
    Q_OBJECT
public:
    ListenCueSchild(AppState& state, QWidget* parent);
    void zeigen(const Cue& cue, bool block);
    QString cueId() const { return cueId_; }
    // The unlink icon (blocks only).
    QRect loesenRechteck() const;
    static int breiteFuer(const QString& nummer, bool block, const QFont& fett);
    // The plate's picture (kept while the same plate is asked for).
    static QPixmap bild(QSize groesse, qreal dpr, const QFont& font, const QString& gewerk, const QString& nummer, bool block, bool ueberLoesen);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;

private:
    AppState& state_;
    QString cueId_, nummer_, gewerk_;
    bool block_ = false;
    bool ueberLoesen_ = false;
};

// One row of the list. The handle, the frame, the titles and the plate of a single cue
// are painted by the row itself (the handle's press starts the move, its tooltip comes
// from the row); the plates of a block, the note and the two buttons are widgets of
// their own.
class ListenZeilenAnsicht : public QWidget {
    Q_OBJECT
public:
    ListenZeilenAnsicht(RegiebuchListeAnsicht& liste, QWidget* parent);
    // Binds the row to the list's row at `index` (of the last build).
    void zeigen(int index);
    int index() const { return index_; }
    QString markeId() const { return markeId_; }
    // The note's editor, made when first asked for: until the note is clicked or gets
    // the focus the row paints the note's text in its place.
    StandTextFeld* notiz() const;
    // Whether the note's editor was made yet.
    bool hatNotizFeld() const { return notiz_ != nullptr; }
    // The painted note standing in for the editor (hidden once the editor is made).
    QWidget* notizFlaeche() const;
    // The handle, in the row's coordinates.
    QRect griffRechteck() const { return griff_; }
    QAbstractButton* verbinden() const { return verbinden_; }
    QWidget* loeschen() const { return loeschen_; }
    // The plates of a block (a row of one cue paints its plate itself).
    QList<ListenCueSchild*> schilder() const { return schilder_; }
    // Where the row paints the plate of its one cue (empty in a block).
    QRect schildRechteck() const { return einzelSchild_; }
    // The titles as painted (cut to the lines the row holds) and where.
    QString titelText() const { return titelBild_.text(); }
    QRect titelRechteck() const { return titelRechteck_; }
    // Whether the note field stands beside the cues (else below them).
    bool breit() const { return breit_; }
    bool ablageLinie() const { return ablage_; }
    QColor rahmenFarbe() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    friend class ListenNotizFlaeche;
    void legen();
    // Makes the note's editor in the picture's place; a focused picture hands the focus
    // on to it for `grund`.
    StandTextFeld* notizMachen(Qt::FocusReason grund = Qt::OtherFocusReason);
    RegiebuchListeAnsicht& liste_;
    int index_ = -1;
    QString markeId_;
    QString zuletztGetippt_;
    bool block_ = false;
    bool breit_ = true;
    bool ablage_ = false;
    QString gewerk_;
    QRect griff_;
    bool ueberGriff_ = false;
    QList<ListenCueSchild*> schilder_;
    // The number and place of the plate of a row of one cue.
    QString einzelNummer_;
    QRect einzelSchild_;
    // The titles in full, the lines they were cut to, and the text laid out once for
    // every paint until it changes.
    QString titelVoll_;
    QRect titelRechteck_;
    QStaticText titelBild_;
    // The width the parts were last placed at.
    int gelegteBreite_ = -1;
    ListenNotizFlaeche* flaeche_;
    StandTextFeld* notiz_ = nullptr;
    QString notizText_;
    QRect notizRechteck_;
    QAbstractButton* verbinden_;
    QWidget* loeschen_;
};

// The framed drop area below the last row.
class ListenAblage : public QWidget {
    Q_OBJECT
public:
    ListenAblage(RegiebuchListeAnsicht& liste, QWidget* parent);
    void zeigen(bool leer);
    bool aktiv() const { return aktiv_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    RegiebuchListeAnsicht& liste_;
    bool aktiv_ = false;
    bool leer_ = false;
};

class RegiebuchListeAnsicht : public QWidget {
    Q_OBJECT
public:
    enum Art { kSzene = 0, kZeile = 1, kAblage = 2 };
    explicit RegiebuchListeAnsicht(AppState& state, QWidget* parent = nullptr);
    void aufbauen();
    AppState& state() { return state_; }

    // The rows of the last build, in list order.
    const QList<ListenZeile>& zeilen() const { return zeilen_; }
    SichtListe* sicht() const { return sicht_; }
    // The built row of a first mark id, null when it is not in view.
    ListenZeilenAnsicht* zeile(const QString& markeId) const;
    ListenAblage* ablage() const;
    PillButton* alleKnopf() const { return alle_; }
    QLabel* hinweis() const { return hinweis_; }

    // Takes a dropped cue into the list, before the row `an` or at the end. False when
    // the data is no cue; a cue the list refuses gets a notice (and counts as taken).
    bool _nimmCue(const QMap<QString, QString>& daten, std::optional<qsizetype> an);
    // Whether dropped data may land here: a cue, or data without a type.
    static bool nimmtAn(const QMimeData* mime);
    // The row at `von` moved to stand at `nach` once moved.
    void zeileVerschieben(int von, int nach);
    void zeileEntfernen(const QString& markeId);
    // Stores what was typed into the note of the row at `index` (of the last build).
    void notizSetzen(int index, const QString& text);
    // A hidden editor set up as the rows' note editors: the rows paint its picture
    // until their own editor is made.
    StandTextFeld* notizStempel();

protected:
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void texteSetzen();
    int zeilenHoehe(const ListenZeile& z, int breite);
    AppState& state_;
    QList<ListenZeile> zeilen_;
    QWidget* innen_;
    QLabel* titel_;
    PillButton* alle_;
    QLabel* hinweis_;
    SichtListe* sicht_;
    StandTextFeld* stempel_ = nullptr;
    // Heights of rows, by first mark id, with what they were worked out from.
    struct Mass {
        QString grundlage;
        int hoehe = 0;
    };
    QHash<QString, Mass> masse_;
    // Heights of rows of one cue, by title length, note lines and width.
    QHash<quint64, int> einfacheMasse_;
    // The width the rows of the last build were measured at, and whether a rebuild for
    // a new width is queued.
    int gebauteBreite_ = -1;
    bool breiteOffen_ = false;
    // A note being stored from a row of this list: the build its notice brings only
    // takes the note into that row (no other row, order or block changes with it).
    struct EigeneNotiz {
        int index = -1;
        QString text;
    };
    std::optional<EigeneNotiz> eigeneNotiz_;
    bool nurNotizUebernehmen();
};

}  // namespace kulisso
