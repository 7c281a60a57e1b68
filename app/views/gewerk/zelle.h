#pragma once
// `_Cell`, the text field in which department lists and inspectors edit a value in
// place.
//
// It reports every keystroke to its list at once (or, in commit-on-leave mode, only on
// Enter and when the focus leaves: Tab, a click elsewhere, the cell's page or window
// going, the quit). The list answers by building the cell again with
// the state's value (`setZellText`). Unlike `StandFeld`, a value that comes from
// elsewhere (undo, an import, another view of the same value) replaces the text even
// while the cell has the focus, as long as the user has not typed since the last
// rebuild (in commit-on-leave mode: since the last report); a value that answers the
// user's own typing leaves the text, the cursor and the selection alone. The text is
// never rebuilt from scratch, so nothing typed is lost.
//
// Like `StandFeld`, the cell tells the state of its typing (`eingabe_lauf.h`): its
// reports are edits being applied, so what they save meets what a merge changed under
// the typing; a value taken over the typing, and one that arrived while nothing was
// typed before the cell is left, stand.
//
// A one-line cell without a prefix paints its text itself, as its field would, and makes
// the field only when it is needed: when the cell takes the focus (Tab, a click, a
// drop), or when code asks for `zeile()` or `editor()`. A list shows dozens of cells and
// the user edits one at a time, so most cells never carry a field.

#include "providers/geteilt/eingabe_lauf.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace kulisso {

// How a `_Cell` shows and reports its text.
struct ZellOptionen {
    QString platzhalter;             // hint while the field is empty
    bool mittig = false;             // centre the text
    std::optional<QFont> textStil;   // none: 13 px
    bool mehrzeilig = false;         // Enter makes a new line, up to 6 lines shown
    QWidget* praefix = nullptr;      // shown inside the field before the text
    bool autofocus = false;          // take the keyboard focus when first shown
    bool beimVerlassen = false;      // report only on Enter or when the focus leaves
};

class _Cell : public QWidget {
    Q_OBJECT
public:
    using Optionen = ZellOptionen;
    using Melden = std::function<void(const QString& text)>;

    _Cell(const QString& zellText, Melden onChanged, Optionen optionen = {}, QWidget* parent = nullptr);
    ~_Cell() override;

    // The list built the cell again with `zellText`: takes it over unless it is the
    // answer to the user's own typing (see above).
    void setZellText(const QString& zellText);
    void setOnChanged(Melden onChanged) { onChanged_ = std::move(onChanged); }
    void setPlatzhalter(const QString& platzhalter);
    QString platzhalter() const { return optionen_.platzhalter; }
    // The cell reports only on Enter and when the focus leaves.
    bool beimVerlassen() const { return optionen_.beimVerlassen; }

    // Reports the text when it differs from the value last given (commit-on-leave).
    void _uebernehmen();
    // Shows the value the list gave last again, over whatever was typed (a text the
    // list did not take gives way when the cell is left).
    void standZeigen();

    QString text() const;
    // The value the list gave last.
    QString stand() const { return stand_; }
    // The last report came from typing here (reset by every rebuild).
    bool editiert() const { return editiert_; }
    // The cell's field is its window's focus widget.
    bool hatFokus() const;
    // The field; a one-line cell makes it here if it has none yet.
    QWidget* editor() const;
    QLineEdit* zeile() const;
    QPlainTextEdit* mehrzeilen() const { return mehrzeilen_; }
    // The cell has made its field (see above).
    bool hatEditor() const { return zeile_ || mehrzeilen_; }
    // How many pixels of a left-aligned text a cell without its field scrolls past to
    // show its cursor (0: it shows the text from its start); 0 once it has its field,
    // which tells for itself.
    int verschoben() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;

private:
    void getippt();
    void textSetzen(const QString& text);
    void hoeheAnpassen();
    void feldPlatzieren();
    QRect feldRechteck() const;
    int zeilenHoehe() const;
    QFont feldSchrift() const;
    QLineEdit* zeileMachen(Qt::FocusReason grund = Qt::OtherFocusReason);
    void zeileEinrichten(QLineEdit* zeile);
    void textMalen(QPainter& p);
    int malVersatz(int breite, int platz, Qt::Alignment va) const;
    // Hands a mouse event that reached the cell to its field, made for it if need be.
    void anFeld(QMouseEvent* e);

    // Reports the text, as an edit being applied.
    void melden(const QString& t);
    // The cell shows the list's value now: a typing under way builds on it.
    void standGenommen();

    Melden onChanged_;
    Optionen optionen_;
    QString stand_;
    // The value the typing builds on: the one shown when it began, or the last the
    // list gave in answer to it.
    QString beginn_;
    EingabeLauf lauf_;
    bool ungemeldet_ = false;  // commit-on-leave: typed since the last report
    bool getipptImLauf_ = false;  // typed since the typing began
    bool ueberholt_ = false;      // kept its typing over a merge's value
    bool editiert_ = false;
    bool setzt_ = false;
    bool autofocusErledigt_ = false;
    QLineEdit* zeile_ = nullptr;
    QPlainTextEdit* mehrzeilen_ = nullptr;
    // Until the field is made: its text, where its cursor will stand once it is entered
    // (a text set from the list puts it at the end, as the field does; the painted text
    // shows from the start all the same), and the text laid out for paint.
    QString text_;
    bool cursorAmEnde_ = false;
    // Where the field's cursor stood when the focus left it (or the end of a text set
    // since); -1 while it has the focus.
    int verlassenBei_ = -1;
    bool feldDruck_ = false;
    mutable int zeilenHoehe_ = -1;  // a press went to the field; its moves and release follow
    struct Satz;
    std::unique_ptr<Satz> satz_;
};

}  // namespace kulisso
