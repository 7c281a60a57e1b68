#pragma once
// Names and sentences that explain tag effects to the user, German or English
// after the text table given.

#include <QString>

#include "models/production.h"

#include <optional>

namespace kulisso {

class AppLocalizations;

// The short name of an effect key; a key outside the vocabulary is returned as is.
QString wirkungName(const AppLocalizations& l10n, const QString& key);
// The sentence of an effect key; none outside the vocabulary.
std::optional<QString> wirkungSatz(const AppLocalizations& l10n, const QString& key);
// Everything a tag value does on this cue, one sentence a line; none when nothing.
// The production may be absent.
std::optional<QString> etikettWirkung(const AppLocalizations& l10n, const Production* production, const Cue& cue,
                                      const QString& sectionId, const QString& wert);

}  // namespace kulisso
