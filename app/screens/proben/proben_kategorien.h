#pragma once
// The note categories of the rehearsal screen (label, icon, colour), the quick
// templates of each, the filter chain of the notes list and the context labels of a
// note. Plain functions over the state; no widgets.

#include "models/probe.h"
#include "views/stil/icons.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kulisso {

class AppLocalizations;
class AppState;
struct Production;
struct Scene;

// The seven category keys in their order on the screen.
const QStringList& probenKategorien();
// The label of a key in the language of `l10n`; a key outside the table with its first
// character upper-cased (both languages), the empty key empty.
QString probenKategorieLabel(const AppLocalizations& l10n, const QString& key);
Icon probenKategorieIcon(const QString& key);
QColor probenKategorieFarbe(const QString& key);
// The quick templates of every category, in the language of `l10n`.
QHash<QString, QStringList> probenVorlagen(const AppLocalizations& l10n);
// The colour of a category's template chips: the department colour for "licht" and
// "video", else the category colour.
QColor probenVorlagenFarbe(const QString& key);
// The input text after a template was inserted: the text without trailing blanks, one
// blank and the phrase; the phrase alone on an empty text; a blank after the phrase.
QString mitVorlage(const QString& text, const QString& vorlage);

// The department menu of the cue navigation: short label and icon of a key.
QString probenGewerkKurz(const QString& gewerk);
Icon probenGewerkIcon(const QString& gewerk);

// The filters of the notes list.
struct ProbenFilter {
    QString kategorie = QStringLiteral("alle");
    QString status = QStringLiteral("alle");  // "alle", "offen", "erledigt"
    std::optional<QString> rolle;
    QString suche;
};
// The notes that pass the filters, in stored order (category, status, role, search).
QList<const RehearsalNote*> probenNotizenFiltern(const Production* p, const ProbenFilter& filter);

// The scene / cue label of a note: empty without scene (or one the production lacks);
// the scene title, " / " and the note's cue (or, without a cue, the scene's first).
QString probenNotizKontext(const Production* p, const RehearsalNote& note);
// The label of a note added now: the current scene with its current cue, else its
// first; empty without a current scene.
QString probenEingabeKontext(AppState& state);

}  // namespace kulisso
