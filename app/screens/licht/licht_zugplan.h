#pragma once
// The setup plan of the light department: the bars in cross-section with the fixtures
// hung on them (a click on a bar hangs a new one, a fixture slides along its bar, a
// fixture dragged from the further places drops onto a bar, wings show their stands),
// the inspector of what is selected, and the fixtures at further places (places that
// name no bar) as a table edited in place. The stage plan is the second sub-view; the
// PDF button of the frame prints the whole setup plan.

#include "views/listen/id_liste.h"
#include "views/stand_ansicht.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include <memory>

class QHBoxLayout;
class QLabel;
class QMimeData;
class QPainter;
class QTextLayout;
class QStackedWidget;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;

namespace kulisso {

class AppLocalizations;
class AppState;
class _Cell;
class _GestellKasten;
class _LichtBuehnenplan;
class _ZugInspektor;
struct Fixture;
struct Production;
struct Zug;
struct ZugplanMasse;

// The width of a fixture's label on its bar: the wider of its title (11 pt bold, "?"
// when empty) and its second line (9.5 pt), plus 20, held within 30 … 150.
int _teilSchildBreite(const QWidget* ort, const Fixture& f, const QString& unterzeile);

// The bars in cross-section, one widget over the shared bar painter with its own hit
// testing. The selection belongs to the view, which hands it in and is told of every
// pick; the production changes only through the fixture operations.
class _ZugplanZeichnung : public QWidget {
    Q_OBJECT
public:
    using ZugWahl = std::function<void(const std::optional<QString>& zugId)>;
    using TeilWahl = std::function<void(const QString& fixtureId, bool neu)>;

    _ZugplanZeichnung(AppState& state, ZugWahl zugWahl, TeilWahl teilWahl, QWidget* parent = nullptr);
    ~_ZugplanZeichnung() override;

    // Lays the drawing out again from the production with this selection. With `nurTeile`
    // nothing but these fixtures changed since the last layout: only the bars that held
    // them or now hold them are compared and laid out again.
    void zeigen(const std::optional<QString>& zug, const std::optional<QString>& teil,
                const QSet<QString>* nurTeile = nullptr);
    // The bar whose row held the fixture at the last layout; none for a fixture on no
    // bar shown.
    std::optional<QString> zugVon(const QString& fixtureId) const;

    // Where things stand now (drawing coordinates).
    double zeileY(const QString& zugId) const;
    std::optional<QPointF> punkt(const QString& fixtureId) const;
    QRectF namensSchild(const QString& zugId) const;
    int reihe(const QString& fixtureId) const;
    const ZugplanMasse& masse() const;
    std::optional<double> liveVersatz(const QString& fixtureId) const;
    // The trim height beside a bar's name ("8,5 m"), empty without one, and where it stands.
    QString hoeheText(const QString& zugId) const;
    QRectF hoeheRect(const QString& zugId) const;
    // The bar whose name label the pointer is over, if any.
    std::optional<QString> schildUeber() const { return schildUeber_; }
    // The box of stands at one side of a wing; null when that side has none.
    _GestellKasten* gestell(const QString& zugId, const QString& seite) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    struct Lage;
    // What one bar's row was laid out from (the bar, its fixtures, width, stage width and
    // language) and what came of it.
    struct ZugMemo;
    void auslegen(const QSet<QString>* nurTeile = nullptr);
    void zugAuslegen(ZugMemo& memo, const Production& p, const Zug& zug, const QList<const Fixture*>& teile,
                     const ZugplanMasse& vorlaeufig, double breite, const AppLocalizations& l);
    // Places the labels of a bar's marks for a width.
    void zugPlatzieren(ZugMemo& memo, const ZugplanMasse& vorlaeufig, double breite);
    // What differs between two layouts on screen (the whole drawing when the selection,
    // the rows or the measures differ); remembers the selection painted.
    // With `nurZuege` the marks of other bars are known to be as they were.
    QRegion geaendertGegen(const Lage& alt, const Lage& neu, const QSet<QString>* nurZuege = nullptr);
    std::optional<QString> ablageZug(const QPointF& pos, const QMimeData* daten) const;
    void schreiben(QPainter& pt, const QString& schrift, const QRectF& r, const QString& text);

    AppState& state_;
    ZugWahl zugWahl_;
    TeilWahl teilWahl_;
    std::optional<QString> zug_;
    std::optional<QString> teil_;
    std::unique_ptr<Lage> lage_;
    QHash<QString, double> live_;
    double ziehStart_ = 0;
    double ziehWeg_ = 0;
    double letztesX_ = 0;
    QString gezogen_;
    enum class Druck { nichts, leer, teil, name, linie } druck_ = Druck::nichts;
    QString druckZiel_;
    std::optional<std::pair<QString, double>> hover_;
    std::optional<QString> schildUeber_;
    std::optional<QString> ablage_;
    QHash<QString, _GestellKasten*> gestelle_;
    struct Schild {
        int breite = 0;
        QString titel, unter;  // elided to the label's inside
    };
    // Label measures by fonts, title and second line, shared by all drawings.
    static QHash<QString, Schild>& schildMasse();
    QString schildSchriften_;  // the labels' fonts as a key of those measures
    // By bar id, shared by all drawings: the view is made anew each time it is chosen,
    // and a bar laid out from the same bar, fixtures, fonts and language is the same.
    static QHash<QString, ZugMemo>& zugMemos();
    bool gestelleDa_ = false;  // the boxes of stands of the wings laid out are made
    QHash<QString, double> namenBreiten_;  // widths of bar name and height texts, by font and text
    QHash<QString, std::pair<QColor, std::optional<QString>>> gestellGezeigt_;  // colour and selection a box shows
    // The selection the drawing was last painted with: a change repaints it whole.
    std::optional<QString> gemaltZug_;
    std::optional<QString> gemaltTeil_;
    bool gezeigt_ = false;
    bool gemaltDunkel_ = false;
    bool gemaltEnglisch_ = false;
};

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
// The data a dragged fixture carries: its id as text.
QMimeData* _teilZiehDaten(const QString& fixtureId);

class _ZugplanView : public StandAnsicht {
    Q_OBJECT
public:
    static constexpr int kTabelleMin = 640;
    static constexpr int kZweiSpaltenAb = 900;
    static constexpr int kInspektorBreite = 300;

    explicit _ZugplanView(AppState& state, QWidget* parent = nullptr);
    // The row of a further place while it is built: only the rows in view are (and a
    // row that holds the keyboard focus or is being dragged); null otherwise.
    _WeiterOrtZeile* weiterZeile(const QString& id) const;
    // How many further-places rows exist now.
    int weiterGebaut() const { return zeilen_->anzahl(); }
    QWidget* weitereOrte() const { return weiterBereich_; }
    QWidget* tabelle() const { return tabelle_; }
    QLabel* hinweis() const { return hinweis_; }
    // The switch that hides or shows the bars without fixtures; null while it is absent.
    QWidget* leereSchalter() const;
    QString leereText() const;
    _ZugplanZeichnung* zeichnung() const { return zeichnung_; }
    _ZugInspektor* inspektor() const { return inspektor_; }
    // "zuege" or "buehnenplan".
    QString unteransicht() const { return unteransicht_; }
    // The stage plan, made the first time its sub-view is chosen; null before.
    _LichtBuehnenplan* buehnenplan() const { return buehnenplan_; }
    void unteransichtWaehlen(const QString& key);
    QWidget* unteransichtKnopf(const QString& key) const;
    // Whether the inspector stands in its own column to the right of the list.
    bool zweiSpaltig() const { return zweiSpaltig_; }
    std::optional<QString> gewaehlterZug() const { return zug_; }
    std::optional<QString> gewaehltesTeil() const { return teil_; }
    void _waehleZug(const std::optional<QString>& zugId);
    void _waehleTeil(const QString& fixtureId, bool neu = false);

protected:
    void aufbauen() override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The lists' scroll bars in the application's style, painted in bands.
    void leistenStilen();
    void rahmenBauen();
    void breiteSetzen();
    void anordnen();
    // Builds the further-places rows that lie in the list's view, drops the others.
    void zeilenInSicht();
    // Shows a change of these fixtures alone, if it leaves every other part of the view as
    // it was; false (nothing done) otherwise.
    bool nurTeileZeigen(const Production& p, const QSet<QString>& ids);
    // Whether the table stands where the list's layout puts it for what is above it now.
    bool tabelleAngeordnet() const;

    AppState& state_;
    bool englisch_ = false;
    bool gerahmt_ = false;
    QLabel* hinweis_;
    class LeereSchalter;
    LeereSchalter* leere_;
    _ZugplanZeichnung* zeichnung_;
    std::optional<QString> zug_;
    std::optional<QString> teil_;
    bool neu_ = false;
    QString unteransicht_ = QStringLiteral("zuege");
    bool zweiSpaltig_ = false;
    class SichtKnopf;
    QList<SichtKnopf*> sichtKnoepfe_;
    QStackedWidget* stapel_;
    QWidget* zuegeBereich_;
    _LichtBuehnenplan* buehnenplan_ = nullptr;
    QScrollArea* liste_;
    QVBoxLayout* listeLayout_;
    QScrollArea* rechts_;
    _ZugInspektor* inspektor_;
    QWidget* weiterBereich_;
    QLabel* weiterTitel_;
    QScrollArea* streifen_;
    QWidget* tabelle_;
    QHBoxLayout* kopfZeile_;
    // The rows stand in a box as tall as all of them; room above and below stands for
    // the rows out of view.
    QWidget* zeilenFlaeche_;
    QVBoxLayout* zeilenLayout_;
    QSpacerItem* oberhalb_;
    QSpacerItem* unterhalb_;
    QStringList weiterIds_;
    int zeilenHoehe_ = 0;
    std::unique_ptr<IdListe<_WeiterOrtZeile>> zeilen_;
};

}  // namespace kulisso
