#pragma once
// The small pieces every department list is built from: the note of an empty list,
// the add button, a column heading, the delete button, the append-or-replace question
// of an import, the text of a seconds field and the ground plan laid under a stage
// plan. Free functions without state; each view follows the light or dark theme.
// The name comparisons of department records live with their operations
// (utils/gewerk/namen.h).

#include "views/stil/icons.h"

#include <QColor>
#include <QDialog>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QBoxLayout;
class QLabel;

namespace kulisso {

class Hoverable;
class PillButton;
class DeleteButton;
struct Grundbuehne;
struct PlotMass;

// The note of an empty list: icon (44 px), title and explanation in a box exactly 420
// wide, the whole as small as its content and centred, scrolling inside a 40 px inset
// when the space is low. It holds no button.
QWidget* _emptyState(Icon icon, const QString& titel, const QString& text, QWidget* parent = nullptr);
// The same with German/English pairs that follow a change of language while it runs.
QWidget* _emptyState(Icon icon, const std::pair<QString, QString>& titel, const std::pair<QString, QString>& text,
                     QWidget* parent = nullptr);

// A pill with the plus icon, the label and the action, enabled.
PillButton* _addButton(const QString& label, std::function<void()> aktion, QWidget* parent = nullptr);

// One heading cell of a table row: the text as given (lists pass upper case), small,
// bold and grey, added to the heading row `zeile` with the stretch factor `flex`, the
// same factor the list's data rows give that column.
QLabel* _colLabel(const QString& text, int flex, QBoxLayout* zeile);
// The width the widest single word of the headings `koepfe` (a column's heading in every
// language) takes in the heading font: the least width of a column whose share could
// leave less, so that its heading breaks between words but never cuts one.
int _colLabelWortBreite(const QStringList& koepfe);

// The small delete button (size 16) with the tooltip and the action (run at once).
DeleteButton* _deleteBtn(const QString& tooltip, std::function<void()> aktion, QWidget* parent = nullptr);

// Asks over `kontext` whether an import appends to the list or replaces it and returns
// the open dialog at once. `fertig` receives "append", "replace" or "cancel" for the
// three buttons and nothing when the dialog is closed any other way (Escape, the
// window's close); callers treat nothing like "cancel". The object names of the
// buttons are "csv-abbrechen", "csv-anhaengen" and "csv-ersetzen".
// `frage` replaces the question after the intro ("…oder die Liste ersetzt werden?"),
// `titel` the title ("CSV importieren").
QDialog* _askAppendReplace(QWidget* kontext, const QString& intro,
                           std::function<void(std::optional<QString> antwort)> fertig, const QString& frage = {},
                           const QString& titel = {});

// The text of a seconds field: "" for nothing, the plain number up to 59 (negative
// values included), from 60 on the quick-change time ("1:30", "60:00").
QString _zeitFeld(std::optional<qint64> sekunden);

// Where the ground plan lies under a stage plot drawn at `mass`: `grundbuehnePlatz` in
// an area as wide as the plot whose base line lies 120 × scale above its bottom.
QRectF grundbuehneUnterPlanPlatz(const Grundbuehne& gb, const PlotMass& mass);
// The ground plan drawn read-only under a stage plan: a layer placed on
// `grundbuehneUnterPlanPlatz` in `stapel` (the plan's own widget, below whatever the
// plan draws on top), at 80 % opacity, clipped to its place and transparent to the
// pointer so the plan receives every click. The picture inside, named "plot-gb-bild-"
// and the ground plan's id, comes from the painter set with `setzeGrundbuehneBild`;
// until one is set the layer stays empty.
QWidget* _grundbuehneUnterPlan(const Grundbuehne& gb, const PlotMass& mass, QWidget* stapel);
// The read-only picture of a ground plan, filling its parent.
using GrundbuehneBildBauer = std::function<QWidget*(const Grundbuehne& gb, QWidget* parent)>;
void setzeGrundbuehneBild(GrundbuehneBildBauer bauer);
// The picture the painter set makes of a ground plan; null until one is set.
QWidget* grundbuehneBild(const Grundbuehne& gb, QWidget* parent);

}  // namespace kulisso
