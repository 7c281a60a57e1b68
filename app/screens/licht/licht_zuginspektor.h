#pragma once
// Beside the setup plan's drawing: the inspector card that edits what is selected (new
// bars and the stage width with nothing selected, a bar and what hangs on it, a hung
// fixture and its place), the panel in a bar's card that fetches fixtures from further
// places, the box of stands at one side of a wing, and the small label and button the
// cards are made of. Everything reads the production by id and changes it only through
// the fixture operations; a card keeps its fields while the same thing stays selected,
// so typing survives every notification.

#include "views/knoepfe/hoverable.h"
#include "views/stil/icons.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace kulisso {

class AppState;
struct Fixture;
struct Zug;

// A section label: the text as given (callers pass capitals), small, bold and grey,
// with 10 above and 4 below.
QWidget* _zpLabel(const QString& text, QWidget* parent = nullptr);

// A button of the cards: icon and text in a rounded box that fills while the pointer is
// over it and shrinks a little while pressed.
class _ZpKnopf : public Hoverable {
    Q_OBJECT
public:
    _ZpKnopf(Icon icon, const QString& text, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void malen(QPainter& p) override;

private:
    Icon icon_;
    QString text_;
};
_ZpKnopf* _zpKnopf(Icon icon, const QString& text, const QString& key, std::function<void()> onTap);

// The stands at one side ("L" or "R") of a wing, highest first: the height, the title
// and, when it says more, the note. A tap on a stand selects its fixture.
class _GestellKasten : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBreite = 200;
    using Wahl = std::function<void(const QString& fixtureId)>;

    _GestellKasten(const QString& zugId, const QString& seite, Wahl wahl, QWidget* parent = nullptr);
    // Shows these stands in the bar's colour, the selected one marked.
    void zeigen(const QList<const Fixture*>& staende, const QColor& farbe, const std::optional<QString>& gewaehlt);
    // The box's height for these stands: 8, plus 24 a stand and 15 more for a shown note.
    static int hoehe(const QList<const Fixture*>& staende);
    QStringList ids() const { return ids_; }
    QWidget* eintrag(const QString& fixtureId) const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    class Eintrag;
    QString seite_;
    Wahl wahl_;
    QColor farbe_;
    QStringList ids_;
    QHash<QString, Eintrag*> eintraege_;
};

// The panel in a bar's card that hangs ticked fixtures from further places on the bar.
class _AusWeiterenOrten : public QWidget {
    Q_OBJECT
public:
    _AusWeiterenOrten(AppState& state, const QString& zugId, QWidget* parent = nullptr);
    // Reads the further places again, dropping ticks of fixtures that left them (first
    // once the panel has its place).
    void aktualisieren();
    // Hangs the ticked fixtures on the bar (on a wing at `seite`) and clears the ticks.
    void _holen(const std::optional<QString>& seite = std::nullopt);
    QStringList angehakt() const { return angehakt_; }
    // Tick state of a group or a fixture row: true, false, or none for mixed.
    std::optional<bool> gruppenHaken(const QString& ort) const;

private:
    void kippen(const QStringList& ids);
    AppState& state_;
    QString zugId_;
    QStringList angehakt_;
    QWidget* liste_;
    QVBoxLayout* zeilen_;
    QWidget* knoepfe_;
    QString gestalt_;
};

// The inspector card of the setup plan. Stateless: the view owns the selection and
// hands in the two callbacks that change it.
class _ZugInspektor : public QWidget {
    Q_OBJECT
public:
    using ZugWahl = std::function<void(const std::optional<QString>& zugId)>;
    using TeilWahl = std::function<void(const QString& fixtureId, bool neu)>;

    _ZugInspektor(AppState& state, ZugWahl waehleZug, TeilWahl waehleTeil, QWidget* parent = nullptr);
    // Shows the card for this selection; the same card for the same selection only
    // refreshes its fields.
    void zeigen(const std::optional<QString>& zugId, const std::optional<QString>& teilId, bool neu);
    // Moves the selected part `d` metres along its bar.
    void schieben(double d);
    QString karte() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void kopf(const QString& caption, const QString& titel, std::function<void()> schliessen);
    void uebersicht();
    void zugKarte(const QString& zugId);
    void teilKarte(const QString& teilId, const QString& zugId, bool neu);

    AppState& state_;
    ZugWahl waehleZug_;
    TeilWahl waehleTeil_;
    QWidget* spalte_ = nullptr;
    QVBoxLayout* l_ = nullptr;
    QString gestalt_;
    std::optional<QString> teil_;
    QColor rahmen_;
    QList<std::function<void()>> auffrischen_;
};

}  // namespace kulisso
