#pragma once
// Three small inputs of department lists and inspectors:
// - `_SeitenWahl`: on which side of its fly bar a fixture hangs (L, M, R) as small
//   toggle buttons in the light department's colour; compact (letters, a second tap
//   clears the side) or wide (words, the selected side stays);
// - `_MeterFeld`: a `_Cell` for a fixture's rope length or distance from the centre,
//   read and written in metres with a decimal comma;
// - `_UlWahl`: a drop-down picker whose face shows the current choice in up to two
//   lines and whose menu the caller fills each time it opens.
// Side picker and metre field read their fixture by id from the state on every
// refresh and write through `fixturePlatzSetzen`.

#include "views/gewerk/zelle.h"
#include "views/knoepfe/hoverable.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QMenu;

namespace kulisso {

class AppState;
class GekuerzterText;
struct Fixture;

// The fixture of the current production with that id (the first), or null.
const Fixture* fixtureMitId(const AppState& state, const QString& id);

class _SeitenWahl : public QWidget {
    Q_OBJECT
public:
    _SeitenWahl(AppState& state, const QString& fixtureId, bool mitMitte, bool breit, QWidget* parent = nullptr);
    // Binds the picker to a fixture (a row reused for another id) and shows its side.
    void zeigen(const QString& fixtureId);
    // Shows the side the state holds now.
    void aktualisieren();
    QString fixtureId() const { return fixtureId_; }
    // The buttons in order: L, M (only with `mitMitte`), R; object names
    // "fixture-seite-" + id + "-" + code.
    QList<Hoverable*> knoepfe() const { return knoepfe_; }
    // Taps the button of a code, as the user would.
    void tippen(const QString& code);

protected:
    void changeEvent(QEvent* e) override;

private:
    void bauen();
    AppState& state_;
    QString fixtureId_;
    bool mitMitte_;
    bool breit_;
    QList<Hoverable*> knoepfe_;
};

class _MeterFeld : public _Cell {
    Q_OBJECT
public:
    // `seil`: the rope length, else the distance from the centre.
    _MeterFeld(AppState& state, const QString& fixtureId, bool seil, QWidget* parent = nullptr);
    // Binds the field to a fixture and takes the state's value over by the cell's rules.
    void zeigen(const QString& fixtureId);
    void aktualisieren();

private:
    QString wertText() const;
    AppState& state_;
    QString fixtureId_;
    bool seil_;
};

// The popup picker. `eintraege` is asked each time the menu opens; the chosen entry's
// value goes to `onSelected`.
class _UlWahl : public QWidget {
    Q_OBJECT
public:
    struct Eintrag {
        QString text;
        QVariant wert;
        std::optional<QColor> punkt = std::nullopt;  // a small dot in this colour before the text
    };
    _UlWahl(const QString& key, const QString& text, bool leer, std::function<QList<Eintrag>()> eintraege,
            std::function<void(const QVariant& wert)> onSelected, const QString& tipp = {}, QWidget* parent = nullptr);
    void setText(const QString& text, bool leer);
    QString text() const;
    bool leer() const { return leer_; }
    GekuerzterText* textAnsicht() const { return text_; }
    // Builds the menu as opening it would (the caller's entries, asked now).
    QMenu* menueBauen();
    // Opens the menu under the face.
    void oeffnen();

    bool hovered() const { return hovered_; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void gestalten(bool hovered);
    QWidget* flaeche_;
    GekuerzterText* text_;
    QLabel* pfeil_;
    bool leer_;
    bool hovered_ = false;
    std::function<QList<Eintrag>()> eintraege_;
    std::function<void(const QVariant&)> onSelected_;
};

}  // namespace kulisso
