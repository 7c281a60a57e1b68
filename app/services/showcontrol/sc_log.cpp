/*
 * Keeps a newest-first list of log lines and limits how often listeners hear about it. Received
 * messages pass a quota per second; those beyond it are only counted, and a one-second timer turns
 * the count into a single line. Both kinds of line end in eintragen, which trims the list and
 * starts the timer that emits geaendert.
 */
#include "services/showcontrol/sc_log.h"

#include "l10n/app_localizations.h"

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
    m_mehrMelder.setSingleShot(true);
    m_mehrMelder.setInterval(1000);
    connect(&m_mehrMelder, &QTimer::timeout, this, &ScLog::_mehrEintragen);
}

void ScLog::empfangenEintragen(ScLogEintrag eintrag) {
    // The window opens with a message, not on a clock second. If 70 messages arrive within one
    // window, 50 get lines and 20 are added to m_mehr.
    if (!m_takt.isValid() || m_takt.elapsed() >= 1000) {
        m_takt.start();
        m_imTakt = 0;
    }
    if (m_imTakt < kEmpfangenJeSekunde) {
        ++m_imTakt;
        eintragen(std::move(eintrag));
        return;
    }
    empfangenOhneZeile(1);
}

void ScLog::empfangenOhneZeile(qint64 n) {
    if (n <= 0) return;
    m_mehr += n;
    if (!m_mehrMelder.isActive()) m_mehrMelder.start();
}

void ScLog::_mehrEintragen() {
    if (m_mehr <= 0) return;
    const QString text = tr2(QStringLiteral("… %1 weitere"), QStringLiteral("… %1 more")).arg(m_mehr);
    m_mehr = 0;
    // Entered as received with verstanden left true, so zeile() does not append "(nicht
    // zugeordnet)" to the count.
    eintragen(ScLogEintrag::neu(text, QString(), false));
}

void ScLog::eintragen(ScLogEintrag eintrag) {
    m_eintraege.prepend(std::move(eintrag));
    if (m_eintraege.size() > kHoechstens) m_eintraege.resize(kHoechstens);
    // The timer is not restarted by later lines of the same burst.
    if (!m_melder.isActive()) m_melder.start();
}

void ScLog::leeren() {
    m_eintraege.clear();
    // The count goes too, or a line about messages from before the emptying would turn up in the
    // empty log.
    m_mehr = 0;
    m_mehrMelder.stop();
    emit geaendert();
}

}  // namespace kulisso
