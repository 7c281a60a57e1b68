#pragma once
// What cue tags do beyond labelling: the closed vocabulary of effect keys, the
// effects suggested for a tag value from its section, department and text, the
// effects set by hand on a tag definition, and the queries over a cue's tags.
// Stateless; the production may be absent (nullptr).

#include "models/production.h"

#include <QHash>

#include <optional>

namespace kulisso {

enum class SicherheitsArt {
    brandmelder,
    trockeneis,
    feuer,
    laser,
    stroboskop,
    maschinerie,
    absturz,
    wasser,
    allgemein,
};

// The nine kinds in their fixed order, and the name of each ("brandmelder", ...).
const QList<SicherheitsArt>& sicherheitsArten();
QString sicherheitsArtName(SicherheitsArt art);

// Holder of the effect keys.
struct Wirkung {
    static inline const QString verfolger = QStringLiteral("verfolger");
    static inline const QString mikroAuf = QStringLiteral("mikro_auf");
    static inline const QString mikroZu = QStringLiteral("mikro_zu");
    static inline const QString zugfahrt = QStringLiteral("zugfahrt");
    static inline const QString fahrt = QStringLiteral("fahrt");
    static inline const QString umzug = QStringLiteral("umzug");
    static inline const QString requisit = QStringLiteral("requisit");

    // "sicher:" followed by the kind's name.
    static QString sicher(SicherheitsArt art);
    // The kind whose key is exactly this text.
    static std::optional<SicherheitsArt> sicherheit(const QString& key);
};

QStringList wirkungVorschlag(const QString& sectionId, const QString& gewerk, const QString& wert);
std::optional<SicherheitsArt> sicherheitsArt(const QString& wert);
const Section* etikettBereich(const Production* production, const QString& sectionId);
std::optional<QStringList> wirkungenVonHand(const Production* production, const QString& sectionId,
                                            const QString& wert);
// The effective effects of one tag value; `fallbackGewerk` judges a tag whose
// section no longer exists.
QStringList wirkungenVon(const Production* production, const QString& sectionId,
                         const QString& wert, const QString& fallbackGewerk);
QStringList etikettenMitWirkung(const Production* production, const Cue& cue, const QString& key);

// While one lives on a thread, `wirkungenVon` for `production` answers each (section,
// value, department) once from what it found first: a pass over every cue asks the same
// few tag values thousands of times. Only for a pass that does not change the
// production's sections or tag definitions meanwhile.
class WirkungenGemerkt {
public:
    explicit WirkungenGemerkt(const Production* production);
    ~WirkungenGemerkt();
    WirkungenGemerkt(const WirkungenGemerkt&) = delete;
    WirkungenGemerkt& operator=(const WirkungenGemerkt&) = delete;

    const Production* production() const { return production_; }
    QHash<QString, QStringList> gemerkt;

private:
    const Production* production_;
    WirkungenGemerkt* vorher_;
};
bool hatWirkung(const Production* production, const Cue& cue, const QString& key);
QStringList wirkungenWaehlbar(const QString& gewerk);

}  // namespace kulisso
