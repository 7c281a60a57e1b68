#include "services/showcontrol/sc_log.h"

namespace kulisso {

using namespace Qt::Literals::StringLiterals;

ScLogEintrag ScLogEintrag::neu(const QString& adresse, const QString& gegenstelle, bool ausgehend,
                               const QString& args, const std::optional<QString>& fehler, bool verstanden) {
    return {QDateTime::currentDateTime(), ausgehend, adresse, gegenstelle, args, verstanden, fehler};
}

QString ScLogEintrag::zeile() const {
    QString z = zeit.time().toString(u"HH:mm:ss.zzz"_s);
    z += ausgehend ? u" → "_s : u" ← "_s;
    z += gegenstelle + u"  "_s + adresse;
    if (!args.isEmpty()) z += u' ' + args;
    // These two words stay German in both languages.
    if (ausgehend && fehler) z += u"  FEHLER: "_s + *fehler;
    else if (!ausgehend && !verstanden) z += u"  (nicht zugeordnet)"_s;
    return z;
}

ScLog::ScLog(QObject* parent) : QObject(parent) {
    m_melder.setSingleShot(true);
    m_melder.setInterval(kMeldeAbstandMs);
    connect(&m_melder, &QTimer::timeout, this, &ScLog::geaendert);
}

void ScLog::eintragen(ScLogEintrag eintrag) {
    m_eintraege.prepend(std::move(eintrag));
    if (m_eintraege.size() > kHoechstens) m_eintraege.resize(kHoechstens);
    // The timer is not restarted by later lines of the same burst.
    if (!m_melder.isActive()) m_melder.start();
}

void ScLog::leeren() {
    m_eintraege.clear();
    emit geaendert();
}

}  // namespace kulisso
