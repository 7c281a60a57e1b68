#pragma once
// The fixed catalogue of theatre colour filters (gels) of Lee and Rosco, the lookups
// on it and the short written form (L201, R02). Constant data: whoever records a
// filter stores only brand and code and looks the entry up again to show it.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kulisso {

struct GelFilter {
    QString brand;   // "Lee" or "Rosco"
    QString code;    // leading zeros kept: "019", "02", "3401"
    QString name;
    uint32_t colour;  // ARGB, alpha always FF
    QString family;  // "Rot", "Orange", "Gelb", "Amber", "Blau", "Grün", "Violett", "Pink",
                     // "Korrektur", "Hautton", "Diffusion", "ND"
};

struct FilterCatalog {
    // The 89 Lee entries, then the 53 Rosco entries, by family in a fixed order.
    static const QList<GelFilter>& all();
    // The first entry with exactly this brand and code (case matters, nothing trimmed).
    static const GelFilter* find(const QString& brand, const QString& code);
    // The brand's entries in catalogue order; any other text gives none.
    static QList<const GelFilter*> byBrand(const QString& brand);
    // The distinct families of a brand, in order of first appearance.
    static QStringList families(const QString& brand);
};

// The entry a short code names ("L19", " r 02 "), or none.
const GelFilter* folieImKatalog(const QString& text);
// The short form: the brand's first letter and the code ("L019", "R3401").
QString folienKurz(const GelFilter& filter);

}  // namespace kulisso
