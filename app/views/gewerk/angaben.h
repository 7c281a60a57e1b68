#pragma once
// The frame of a department list with its inspector, and the small pieces around it:
// `AnsichtMitAngaben` (list with the inspector beside it on wide pages and below it on
// narrow ones), `AngabenKarte` (the inspector's card), `ErsterSchrittKnopf` (the call
// to action of an empty page) and `_MitMaus` (a wrapper that tells its content whether
// the pointer is over it). They keep no data of a production: all content comes from
// the page on every rebuild.

#include "views/knoepfe/hoverable.h"
#include "views/stil/icons.h"
#include "views/listen/sicht_liste.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace kulisso {

class GekuerzterText;

// A list of rows (a `SichtListe`: rows by id, made only for what is in view, so a list
// of thousands opens at once) with its inspector. From `breitAb` on (900 for every
// page) the inspector stands in a column `angabenBreite` wide beside the list, both
// scrolling on their own; below it the inspector follows the rows after a gap of 14
// in the same scrolling list. The view's key is its object name.
class AnsichtMitAngaben : public QWidget {
    Q_OBJECT
public:
    // The kind of the list entry that carries the inspector in the narrow arrangement;
    // the pages' own kinds must differ from it.
    static constexpr int kAngabenArt = -4711;

    AnsichtMitAngaben(const QString& key, SichtListe::Erzeugen erzeugen, SichtListe::Auffrischen auffrischen,
                      QWidget* angaben, int breitAb = 900, int angabenBreite = 290, QWidget* parent = nullptr);
    ~AnsichtMitAngaben() override;

    // The rows from now on (see `SichtListe::setEintraege`).
    void setZeilen(QVector<SichtListe::Eintrag> zeilen);
    // Rows the page makes and keeps itself, whose contents wrap (boxes flowing into
    // rows, a header of wrapped hints): each is one row, as high as its height for the
    // list's width, measured again when that width or its layout changes. They replace
    // the rows of `setZeilen`; a piece left out is hidden and stays the page's.
    void setStuecke(const QList<QWidget*>& stuecke);
    // Another inspector; the one before is deleted.
    void setAngaben(QWidget* angaben);
    QWidget* angaben() const { return angaben_; }
    SichtListe* liste() const { return liste_; }
    QScrollArea* angabenSpalte() const { return spalte_; }
    bool nebeneinander() const { return nebeneinander_; }
    int breitAb() const { return breitAb_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void anordnen(bool nebeneinander, bool erzwingen = false);
    void eintraegeSetzen();
    SichtListe::Eintrag angabenEintrag() const;
    void angabenHoeheNachfuehren();
    QVector<SichtListe::Eintrag> stueckEintraege() const;
    void stueckHoehenNachfuehren();

    int breitAb_;
    int angabenBreite_;
    SichtListe::Erzeugen erzeugen_;
    SichtListe::Auffrischen auffrischen_;
    QVector<SichtListe::Eintrag> zeilen_;
    SichtListe* liste_ = nullptr;
    QScrollArea* spalte_ = nullptr;
    QVBoxLayout* spaltenInhalt_ = nullptr;
    QPointer<QWidget> angaben_;
    QPointer<QWidget> halter_;  // the inspector's row in the narrow arrangement
    QList<QPointer<QWidget>> stuecke_;
    bool nebeneinander_ = true;
    bool angeordnet_ = false;
};

// The card that holds an inspector's content: a bold title of at most two lines, a
// close button ("angaben-zu") only when `onSchliessen` is given, then the content.
// The border is `farbe` at 60 % when given, else the neutral outline.
class AngabenKarte : public QWidget {
    Q_OBJECT
public:
    AngabenKarte(const QString& key, const QString& titel, const QList<QWidget*>& inhalt,
                 std::optional<QColor> farbe = std::nullopt, std::function<void()> onSchliessen = {},
                 QWidget* parent = nullptr);
    void setTitel(const QString& titel);
    QString titel() const;
    // Where the content views stand (after the title row and a gap of 6).
    QVBoxLayout* inhaltLayout() const { return inhalt_; }
    QToolButton* schliessenKnopf() const { return schliessen_; }
    std::optional<QColor> farbe() const { return farbe_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void texteSetzen();
    std::optional<QColor> farbe_;
    GekuerzterText* titel_;
    QToolButton* schliessen_ = nullptr;
    QVBoxLayout* inhalt_;
};

// The accent-coloured first step of an empty page ("Neuer Scheinwerfer"): icon and
// label on the accent at 16 % (26 % while hovered), its label on one line cut with an
// ellipsis.
class ErsterSchrittKnopf : public Hoverable {
    Q_OBJECT
public:
    ErsterSchrittKnopf(const QString& key, const QString& label, Icon icon, const QColor& farbe,
                       std::function<void()> onTap, QWidget* parent = nullptr);
    QString label() const { return label_; }
    QColor farbe() const { return farbe_; }
    // The label as drawn at the present width.
    QString gezeigtesLabel() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void malen(QPainter& p) override;

private:
    QString label_;
    Icon icon_;
    QColor farbe_;
};

// Shows `inhalt` with the click cursor and calls `gestalten(hovered)` at the start and
// whenever the pointer enters or leaves, so the content can restyle itself.
class _MitMaus : public QWidget {
    Q_OBJECT
public:
    _MitMaus(QWidget* inhalt, std::function<void(bool hovered)> gestalten, QWidget* parent = nullptr);
    bool hovered() const { return hovered_; }
    QWidget* inhalt() const { return inhalt_; }

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void setzen(bool hovered);
    QWidget* inhalt_;
    std::function<void(bool)> gestalten_;
    bool hovered_ = false;
};

}  // namespace kulisso
