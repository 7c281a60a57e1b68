#include "utils/licht/zugplan.h"

#include <cmath>

namespace kulisso {

const QList<int64_t>& kZugFarben() {
    static const QList<int64_t> farben{0xFF378ADD, 0xFF888780, 0xFFD85A30, 0xFF639922, 0xFFD4537E, 0xFF7F77DD,
                                       0xFFBA7517, 0xFF1D9E75, 0xFFE24B4A, 0xFFEF9F27, 0xFFE8C547, 0xFF85B7EB,
                                       0xFF5DCAA5, 0xFFED93B1, 0xFFAFA9EC, 0xFF993C1D};
    return farben;
}

const QList<int64_t>& kGassenFarben() {
    static const QList<int64_t> farben = [] {
        QList<int64_t> f{0xFF1D9E75, 0xFFBA7517, 0xFF7F77DD, 0xFFD4537E, 0xFF639922, 0xFFD85A30};
        f += kZugFarben().mid(8);
        return f;
    }();
    return farben;
}

namespace zugplan {

QString meterText(std::optional<double> m) {
    if (!m) return {};
    QString t = QString::number(*m, 'f', 2);
    if (t.contains(u'.')) {
        while (t.endsWith(u'0')) t.chop(1);
        if (t.endsWith(u'.')) t.chop(1);
    }
    if (t == u"-0") t = QStringLiteral("0");
    return t.replace(u'.', u',');
}

std::optional<double> meterAus(const QString& text) {
    QString t = text.trimmed().toLower();
    if (t.endsWith(u'm')) t = t.chopped(1).trimmed();
    t.replace(u',', u'.');
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

double ziehMeter(double m) {
    if (std::abs(m) < 0.15) return 0.0;
    return std::round(m * 20.0) / 20.0;
}

}  // namespace zugplan
}  // namespace kulisso
