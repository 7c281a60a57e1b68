/*
 * Saves the last cue's position as one JSON text in the settings and reads it back under checks.
 * `merke` builds a `VorstellungStelle` with the clock's time and writes its JSON; `lies` parses
 * that through `fromJson` and hands it out only for the same production and within the age limit.
 * Both use one key, so storing for one production replaces the position of another.
 */
#include "utils/vorstellung/vorstellung_stelle.h"

#include <QDate>
#include <QRegularExpression>
#include <QSettings>
#include <QTime>

#include <utility>

namespace kulisso {

namespace {

// Writes milliseconds and no zone; `stelleZeitLesen` reads this form back as local time.
QString stelleZeitText(const QDateTime& zeit) {
    return zeit.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// Local date and time with an optional fraction of any length (microseconds
// included); the fraction is kept to the millisecond.
QDateTime stelleZeitLesen(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:\\.(\\d{1,9}))?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return {};
    const QDate tag = QDate::fromString(m.captured(1), Qt::ISODate);
    // The fraction is cut or padded to three digits: "5" means 500 ms and "123456" means 123.
    const int ms = m.captured(5).isEmpty() ? 0 : m.captured(5).left(3).leftJustified(3, QLatin1Char('0')).toInt();
    const QTime uhrzeit(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(), ms);
    // The pattern lets through numbers such as month 13 or hour 25; they fail here.
    if (!tag.isValid() || !uhrzeit.isValid()) return {};
    return QDateTime(tag, uhrzeit);
}

}  // namespace

Json VorstellungStelle::toJson() const {
    Json j = Json::object();
    j["prod"] = jText(produktionId);
    j["cue"] = jText(cueId);
    j["zeit"] = jText(stelleZeitText(zeit));
    return j;
}

std::optional<VorstellungStelle> VorstellungStelle::fromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    for (const char* k : {"prod", "cue", "zeit"})
        if (!j.contains(k) || !j.at(k).is_string()) return std::nullopt;
    VorstellungStelle s{qText(j.at("prod")), qText(j.at("cue")), stelleZeitLesen(qText(j.at("zeit")))};
    // `stelleZeitLesen` returns an invalid time for text it cannot read, so that case is caught
    // here too.
    if (s.produktionId.isEmpty() || s.cueId.isEmpty() || !s.zeit.isValid()) return std::nullopt;
    return s;
}

// Without a clock given, `wandJetzt` supplies local time, matching the text without zone that is
// stored.
VorstellungStelleSpeicher::VorstellungStelleSpeicher(QString iniDatei, WandUhr uhr)
    : m_einstellungen(iniDatei.isEmpty() ? std::make_unique<QSettings>()
                                         : std::make_unique<QSettings>(iniDatei, QSettings::IniFormat)),
      m_uhr(uhr ? std::move(uhr) : WandUhr(wandJetzt)) {}

// Defined here, where `QSettings` is a complete type; the header only declares it, and
// `unique_ptr` needs the full type to delete it.
VorstellungStelleSpeicher::~VorstellungStelleSpeicher() = default;

void VorstellungStelleSpeicher::merke(const QString& produktionId, const QString& cueId) {
    if (produktionId.isEmpty() || cueId.isEmpty()) {
        vergiss();
        return;
    }
    const VorstellungStelle stelle{produktionId, cueId, m_uhr()};
    m_einstellungen->setValue(QLatin1String(kSchluessel), QString::fromStdString(stelle.toJson().dump()));
    m_einstellungen->sync();
}

std::optional<VorstellungStelle> VorstellungStelleSpeicher::lies(const QString& produktionId) const {
    try {
        m_einstellungen->sync();  // another process (the run before a crash) may have written it
        const QString text = m_einstellungen->value(QLatin1String(kSchluessel)).toString();
        if (text.isEmpty()) return std::nullopt;
        const std::string utf8 = text.toStdString();
        const auto stelle = VorstellungStelle::fromJson(liesJsonBegrenzt(utf8));
        if (!stelle || stelle->produktionId != produktionId) return std::nullopt;
        const int64_t abstand = stelle->zeit.msecsTo(m_uhr());
        if (abstand > kHoechstAlterMs || abstand < -kHoechstAlterMs) return std::nullopt;
        return stelle;
    } catch (const std::exception&) {
        // A standard exception thrown above counts as no stored position; the stored text is left
        // as it is.
        return std::nullopt;
    }
}

void VorstellungStelleSpeicher::vergiss() {
    m_einstellungen->remove(QLatin1String(kSchluessel));
    m_einstellungen->sync();
}

}  // namespace kulisso
