/*
 * Sums up channel levels over a cue list and paints the strip of one channel. The summary, the
 * count and the strip each walk the cues they are given and repeat the same test for a level above
 * 0, which also drops NaN, so a change to that rule has to be made in all three.
 */
#include "utils/checkliste/aktive_kreise.h"

#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace kulisso {

AktiveKreise aktiveKreise(const QList<EosCue>& cues) {
    AktiveKreise k;
    k.cueGesamt = int(cues.size());
    for (const EosCue& c : cues)
        for (const EosChannelLevel& l : c.channels) {
            if (!(l.intens > 0)) continue;
            double& m = k.maximum[l.channel];
            m = std::max(m, l.intens);
            ++k.cueAnzahl[l.channel];
        }
    k.kanaele = k.maximum.keys();
    auto nummer = [](const QString& t) {
        bool ok = false;
        const qlonglong n = t.trimmed().toLongLong(&ok);
        return ok ? n : 0;
    };
    // The keys of a hash come in no fixed order, so equal numbers are settled by the text: "2"
    // stands before "10", and "01" before "1".
    std::sort(k.kanaele.begin(), k.kanaele.end(), [&](const QString& a, const QString& b) {
        const qlonglong x = nummer(a), y = nummer(b);
        return x != y ? x < y : a < b;
    });
    return k;
}

int aktiveKreiseAnzahl(const QList<EosCue>& cues) {
    QSet<QString> kanaele;
    for (const EosCue& c : cues)
        for (const EosChannelLevel& l : c.channels)
            if (l.intens > 0) kanaele.insert(l.channel);
    return int(kanaele.size());
}

QString kreisProzent(double maximum) { return QString::number(int64_t(std::round(maximum))) + u'%'; }

void cueStreifenMalen(QPainter& p, QSizeF groesse, const QString& kanal, const QList<EosCue>& cues) {
    // Without cues not even the ground is painted; the slot width below divides by their number.
    if (cues.isEmpty()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath grund;
    grund.addRoundedRect(QRectF(QPointF(0, 0), groesse), 2, 2);
    p.fillPath(grund, QColor(0x2A, 0x2A, 0x2A));
    // Set after the ground is filled: it keeps the slots inside the rounded corners and cuts off
    // what the last one, rounded up in width, draws past the edge.
    p.setClipPath(grund);
    p.setRenderHint(QPainter::Antialiasing, false);
    const double w = groesse.width() / double(cues.size());
    const double gezeichnet = std::ceil(w);
    const QColor dunkel(0x1A, 0x3A, 0x5C), hell(0x4D, 0xA6, 0xFF);
    for (int i = 0; i < cues.size(); ++i) {
        for (const EosChannelLevel& l : cues[i].channels) {
            if (l.channel != kanal || !(l.intens > 0)) continue;
            // Levels above 100 count as 100. A level of 50 gives 0.5, so green lies halfway
            // between 58 and 166, at 112.
            const double t = std::clamp(l.intens / 100.0, 0.0, 1.0);
            const QColor farbe = QColor::fromRgbF(dunkel.redF() + (hell.redF() - dunkel.redF()) * t,
                                                  dunkel.greenF() + (hell.greenF() - dunkel.greenF()) * t,
                                                  dunkel.blueF() + (hell.blueF() - dunkel.blueF()) * t);
            p.fillRect(QRectF(i * w, 0, gezeichnet, groesse.height()), farbe);
            break;
        }
    }
    p.restore();
}

}  // namespace kulisso
