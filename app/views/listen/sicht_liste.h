#pragma once
// A scrolling list of widget rows that makes widgets only for the rows in view.
//
// The list holds one light entry per row (its key, its kind, its height and the ids
// the row shows); a rebuild hands it the whole new entry list, which costs a few
// integer additions per row. Widgets exist only for the entries that intersect the
// viewport (plus a little more above and below, made once the list's first frame is
// out, so opening a screen makes only what it shows), so a rebuild, a scroll step or
// a repaint costs the same for 50 rows as for 50,000.
//
// Rows are kept by key: the widget of a key that is still in view after a rebuild is
// kept and refreshed, so its keyboard focus, its hover and the text typed in it
// survive; the scroll position stays as it was. A row that holds the keyboard focus
// or the pointer is kept even when it scrolls out of view. A row that leaves while a
// new key of its kind comes into view (and that `ersetzen` did not just move out of
// view, its key still in the list) passes to that key still shown (moved, and the
// refresh binds it to that key's ids; the refresh must then drop whatever the row held
// for its old ids, as a hide would have). The other rows that leave are put outside
// the viewport at once, still shown (showing them again would cost a round trip to the
// window system each), and wait, up to a few screenfuls: a key that comes back into
// view takes its own row again, which still shows what it showed, so its refresh
// changes only what changed meanwhile (a department switch and back rebinds nothing),
// and a new key of their kind takes the one that has waited longest the same way, so
// scrolling and switching make hardly any widgets; the rest are deleted later, so a
// row may end itself from its own button. When most of the view changes at once, the
// view is painted as one area.
//
// Everything runs on the user-interface thread. Entries keep ids, never pointers to
// model objects: a row reads its object from the state when it is refreshed.

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <utility>

class QScrollBar;

namespace kulisso {

// Gives a long scroll bar the application's style painted in bands (a few dozen lines
// of a vertical one, a few dozen pixels of a horizontal one), with the same pixels:
// Qt's raster engine wakes its fill threads for every larger fill, which costs a long
// list more than painting its rows. Call again when the application's style changes.
void bandLeisteStilen(QScrollBar* leiste);

class SichtListe : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct Eintrag {
        // With the kind, unique within the list (usually an id). Left empty, the list
        // asks the key function for it, only for the rows it builds: a long list of
        // rows whose ids a caller can find from the places below then costs no text
        // at all per row.
        QString schluessel;
        int art = 0;         // which kind of row (the factory tells them apart)
        int hoehe = 24;      // height of the row's widget
        int luecke = 0;      // free space below the row
        int einzug = 0;      // left indent of the row's widget
        QString a;           // a further id the row needs (for a cue row: its scene)
        int zahl = 0;        // a number the row shows (position, count)
        int hilfe1 = -1;     // where the row's objects stood at the rebuild (a hint only)
        int hilfe2 = -1;
    };
    // Makes the widget of an entry; the list sets its parent and place.
    using Erzeugen = std::function<QWidget*(const Eintrag& eintrag)>;
    // Brings a row up to date with its entry; called for new and reused rows (it then
    // binds the row to the entry's ids) and, on a rebuild, for every kept row in view.
    using Auffrischen = std::function<void(QWidget* zeile, const Eintrag& eintrag)>;

    using SchluesselVon = std::function<QString(const Eintrag& eintrag)>;

    SichtListe(Erzeugen erzeugen, Auffrischen auffrischen, QWidget* parent = nullptr);
    // The key of an entry that carries none (see `Eintrag::schluessel`).
    void setSchluesselVon(SchluesselVon von) { schluesselVon_ = std::move(von); }
    QString schluessel(const Eintrag& e) const {
        return e.schluessel.isEmpty() && schluesselVon_ ? schluesselVon_(e) : e.schluessel;
    }
    ~SichtListe() override;

    // The rows from now on. Kept rows in view are refreshed; the scroll position stays
    // (clamped to the new length).
    void setEintraege(QVector<Eintrag> eintraege);
    const QVector<Eintrag>& eintraege() const { return eintraege_; }
    // Hands the entries out to be rewritten in place and given back with
    // `setEintraege`: fields that stay the same then cost nothing. Until then the
    // list holds none (its rows stay).
    QVector<Eintrag> eintraegeNehmen() { return std::exchange(eintraege_, {}); }
    // The entries stay as they are; the rows in view are refreshed, as a rebuild with
    // the same entries would, without walking the whole list.
    void zeilenAuffrischen() { auslegen(true); }
    // Replaces `anzahl` entries from `von` on with `neu`, the others staying as they
    // are; then as `setEintraege`, except that a row of the others that the change
    // moves out of view waits for its own key rather than passing to a new one.
    void ersetzen(int von, int anzahl, QVector<Eintrag> neu);

    // The built widget of a row, or null when the row is not in view.
    QWidget* zeile(int art, const QString& schluessel) const;
    // Keys of the rows of a kind that have widgets now, top to bottom.
    QStringList gebauteSchluessel(int art) const;
    int gebauteAnzahl() const { return int(zeilen_.size()); }
    // Index of a row in the entries, -1 when absent.
    int indexVon(int art, const QString& schluessel) const;
    // Scrolls the least amount that brings the row fully into view; false when the
    // row is not in the list.
    bool inSichtBringen(int art, const QString& schluessel);
    // Top of an entry in list coordinates, and the list's whole height.
    int oben(int index) const { return oben_.value(index); }
    int gesamtHoehe() const { return oben_.isEmpty() ? 0 : oben_.last(); }

    // Space around the rows.
    void setRaender(int links, int oben, int rechts, int unten);

    // Whether `w` lies in a row that waits outside its list's view for reuse.
    static bool wartet(const QWidget* w);

protected:
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // Gives the scroll bar the application's style, painted in bands (see the source).
    void leisteStilen();
    // Makes the rows in view, places them, drops the rest; `alleAuffrischen` also
    // refreshes the kept rows in view.
    void auslegen(bool alleAuffrischen);
    // Works out the tops of the entries from `von` on (those before stay), then lays out.
    void obenAb(qsizetype von);
    void leisteAnpassen();
    int sichtHoehe() const;
    bool festhalten(QWidget* zeile) const;

    Erzeugen erzeugen_;
    Auffrischen auffrischen_;
    SchluesselVon schluesselVon_;
    QVector<Eintrag> eintraege_;
    QVector<int> oben_;  // top of every entry, and one more: the end of the last
    using Schluessel = std::pair<int, QString>;
    QHash<Schluessel, QPointer<QWidget>> zeilen_;
    // Rows to reuse (outside the viewport), by kind, oldest first, each with the key it
    // showed last; and the same rows by that key, so a key that comes back into view
    // takes its own row again.
    struct Wartend {
        QPointer<QWidget> zeile;
        QString schluessel;
    };
    QHash<int, QList<Wartend>> frei_;
    QHash<Schluessel, QPointer<QWidget>> wartendNach_;
    // While `ersetzen` lays out: the rows of the entries it leaves as they are.
    QList<QWidget*> bleibend_;
    // The rows that wait outside the view (for `wartet`); a set rather than a mark on
    // each row, whose every change would be an event to the row.
    QSet<const QObject*> geparkt_;
    int links_ = 0, obenRand_ = 0, rechts_ = 0, untenRand_ = 0;
    bool imAuslegen_ = false;
    bool imLeistenWechsel_ = false;
    bool erstesBildGemalt_ = false;
};

}  // namespace kulisso

// Texts and numbers only: an entry may be moved by copying its bytes.
Q_DECLARE_TYPEINFO(kulisso::SichtListe::Eintrag, Q_RELOCATABLE_TYPE);
