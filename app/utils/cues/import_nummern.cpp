#include "utils/cues/import_nummern.h"

#include "utils/cues/reihenfolge.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace kulisso {

bool istDezimalzahl(const QString& text) {
    static const QRegularExpression muster(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    return muster.match(text).hasMatch();
}

QList<ImportNummer> importNummernPlanen(const Production& production, const QList<ImportedCue>& cues,
                                        const QString& gewerk) {
    struct Abteilung {
        QSet<QString> belegt;           // numbers in use, as stored
        QStringList nummern;            // the same, for the next free whole number
        QSet<QString> vorhanden;        // "number\ntitle" of the cues before the import
        std::optional<qint64> zaehler;  // next whole number to try, once one was needed
    };
    QHash<QString, Abteilung> abteilungen;
    const auto abteilung = [&](const QString& g) -> Abteilung& {
        auto it = abteilungen.find(g);
        if (it != abteilungen.end()) return it.value();
        Abteilung a;
        for (const Scene& s : production.scenes)
            for (const Cue& c : s.cues)
                if (c.gewerk == g) {
                    a.belegt.insert(c.num);
                    a.nummern.append(c.num);
                    a.vorhanden.insert(c.num.trimmed() + QLatin1Char('\n') + c.title);
                }
        return abteilungen.insert(g, std::move(a)).value();
    };

    QList<ImportNummer> plan;
    plan.reserve(cues.size());
    for (const ImportedCue& ic : cues) {
        ImportNummer n;
        n.gewerk = ic.gewerk.value_or(gewerk);
        Abteilung& a = abteilung(n.gewerk);
        const QString ausDatei = ic.number.trimmed();
        n.schonDa = !ausDatei.isEmpty() && a.vorhanden.contains(ausDatei + QLatin1Char('\n') + ic.label);
        n.nummer = ausDatei;
        if (n.nummer.isEmpty() || !istDezimalzahl(n.nummer) || a.belegt.contains(n.nummer)) {
            // The counter starts where a new cue of the department would, counting the
            // numbers this import handed out before.
            if (!a.zaehler) a.zaehler = naechsteFreieNummer(a.nummern).toLongLong();
            qint64& z = *a.zaehler;
            while (a.belegt.contains(QString::number(z))) ++z;
            n.nummer = QString::number(z);
            ++z;
        }
        n.neu = n.nummer != ausDatei;
        a.belegt.insert(n.nummer);
        a.nummern.append(n.nummer);
        plan.append(std::move(n));
    }
    return plan;
}

}  // namespace kulisso
