#include "models/uebertitel_farbe.h"

namespace kulisso {

const QRegularExpression& farbMuster() {
    // Lazy text part: the stretch ends at the first "}}" after the colon. Line
    // terminators (also U+2028 and U+2029) are excluded so a stretch left open on one
    // line cannot swallow the next.
    static const QRegularExpression muster(
        QStringLiteral("\\{\\{#([0-9A-Fa-f]{6}):([^\\r\\n\\x{2028}\\x{2029}]*?)\\}\\}"));
    return muster;
}

QList<FarbStueck> farbStuecke(const QString& zeile) {
    QList<FarbStueck> stuecke;
    qsizetype pos = 0;
    auto it = farbMuster().globalMatch(zeile);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() > pos) stuecke.append({zeile.mid(pos, m.capturedStart() - pos), std::nullopt});
        stuecke.append({m.captured(2), 0xFF000000u | m.captured(1).toUInt(nullptr, 16)});
        pos = m.capturedEnd();
    }
    if (pos < zeile.size()) stuecke.append({zeile.mid(pos), std::nullopt});
    return stuecke;
}

QString ohneFarbe(const QString& zeile) {
    if (!zeile.contains(QLatin1String("{{#"))) return zeile;
    QString r = zeile;
    r.replace(farbMuster(), QStringLiteral("\\2"));
    return r;
}

}  // namespace kulisso
