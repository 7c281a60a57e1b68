#include "utils/termine/kalender.h"

#include "utils/termine/termine.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace kulisso {

QString kalenderMaskieren(const QString& text) {
    QString t = text;
    t.replace(u'\\', QStringLiteral("\\\\"));
    t.replace(u',', QStringLiteral("\\,"));
    t.replace(u';', QStringLiteral("\\;"));
    t.replace(u'\n', QStringLiteral("\\n"));
    return t;
}

QString kalenderDemaskieren(const QString& text) {
    QString t;
    t.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\\' || i + 1 >= text.size()) {
            t.append(c);
            continue;
        }
        const QChar n = text[i + 1];
        if (n == u',' || n == u';' || n == u'\\') t.append(n);
        else if (n == u'n' || n == u'N') t.append(u' ');
        else {
            t.append(c);
            continue;
        }
        ++i;
    }
    return t;
}

namespace {

// One content line, folded so that no line holds more than 75 octets (the blank that
// starts a continuation counts), never inside a UTF-8 sequence; ends in CRLF.
void zeileDazu(QByteArray& aus, const QString& zeile) {
    const QByteArray b = zeile.toUtf8();
    qsizetype pos = 0;
    bool erste = true;
    while (true) {
        const qsizetype platz = erste ? 75 : 74;
        qsizetype n = std::min(platz, b.size() - pos);
        if (pos + n < b.size())
            while (n > 0 && (uchar(b[pos + n]) & 0xC0) == 0x80) --n;
        if (!erste) aus.append(' ');
        aus.append(b.constData() + pos, n);
        aus.append("\r\n");
        pos += n;
        erste = false;
        if (pos >= b.size()) break;
    }
}

// "20250301T190000" of a day and minutes of that day (24:xx is 00:xx of the next day).
QString zeitpunkt(const QDate& tag, int minuten) {
    const QDate d = tag.addDays(minuten / (24 * 60));
    const int m = minuten % (24 * 60);
    return d.toString(QStringLiteral("yyyyMMdd")) + u'T' + QTime(m / 60, m % 60).toString(QStringLiteral("HHmm")) +
           QStringLiteral("00");
}

}  // namespace

QString kalenderSchreiben(const KalenderQuelle& q) {
    QByteArray aus;
    zeileDazu(aus, QStringLiteral("BEGIN:VCALENDAR"));
    zeileDazu(aus, QStringLiteral("VERSION:2.0"));
    zeileDazu(aus, QStringLiteral("PRODID:-//Kulisso//Terminplan//DE"));
    const QString stempel = q.jetzt.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    if (q.eintraege) {
        for (const ScheduleEntry& e : *q.eintraege) {
            if (e.date.isEmpty()) continue;
            zeileDazu(aus, QStringLiteral("BEGIN:VEVENT"));
            zeileDazu(aus, QStringLiteral("UID:") + e.id + QStringLiteral("@kulisso"));
            zeileDazu(aus, QStringLiteral("DTSTAMP:") + stempel);
            QString d = e.date;
            d.remove(u'-');
            const QDate tag = QDate::fromString(e.date, QStringLiteral("yyyy-MM-dd"));
            const auto start = terminMinuten(e.time);
            // A start that is no time of day counts as the whole day, as for double
            // bookings; a day that is no calendar day cannot carry a time past midnight.
            if (start && tag.isValid()) {
                zeileDazu(aus, QStringLiteral("DTSTART:") + zeitpunkt(tag, *start));
                const TerminSpanne s = terminSpanne(e);
                if (s.ende > s.start) zeileDazu(aus, QStringLiteral("DTEND:") + zeitpunkt(tag, s.ende));
            } else {
                zeileDazu(aus, QStringLiteral("DTSTART;VALUE=DATE:") + d);
            }
            const QString titel = e.title.isEmpty() && q.typLabel ? q.typLabel(e) : e.title;
            zeileDazu(aus, QStringLiteral("SUMMARY:") + kalenderMaskieren(titel));
            if (!e.location.isEmpty()) zeileDazu(aus, QStringLiteral("LOCATION:") + kalenderMaskieren(e.location));
            QStringList beschreibung;
            if (!e.note.isEmpty()) beschreibung.append(e.note);
            const QString wer = q.werKommt ? q.werKommt(e) : QString();
            if (!wer.isEmpty()) beschreibung.append(wer);
            if (!beschreibung.isEmpty())
                zeileDazu(aus, QStringLiteral("DESCRIPTION:") + kalenderMaskieren(beschreibung.join(u'\n')));
            zeileDazu(aus, QStringLiteral("END:VEVENT"));
        }
    }
    zeileDazu(aus, QStringLiteral("END:VCALENDAR"));
    return QString::fromUtf8(aus);
}

namespace {

struct Zeitwert {
    QString datum, zeit;
};

// A DTSTART or DTEND value with its parameters: the date and, when given, the time
// in local wall-clock time. UTC ("Z") and a time zone Qt knows by its IANA or Windows
// name are converted; an unknown zone and a floating time stay as written.
std::optional<Zeitwert> zeitwertLesen(const QString& parameter, const QString& wert) {
    static const QRegularExpression muster(QStringLiteral("(\\d{4})(\\d{2})(\\d{2})(?:T(\\d{2})(\\d{2})(\\d{2})?(Z)?)?"));
    const auto m = muster.match(wert);
    if (!m.hasMatch()) return std::nullopt;
    Zeitwert z{m.captured(1) + u'-' + m.captured(2) + u'-' + m.captured(3), {}};
    if (!m.hasCaptured(4)) return z;
    z.zeit = m.captured(4) + u':' + m.captured(5);

    std::optional<QTimeZone> zone;
    if (!m.captured(7).isEmpty()) {
        zone = QTimeZone::utc();
    } else {
        static const QRegularExpression tzid(QStringLiteral("(?:^|;)TZID=(\"[^\"]*\"|[^;]*)"),
                                             QRegularExpression::CaseInsensitiveOption);
        const auto t = tzid.match(parameter);
        if (t.hasMatch()) {
            QString name = t.captured(1);
            if (name.startsWith(u'"')) name = name.mid(1, name.size() - 2);
            QByteArray id = name.trimmed().toUtf8();
            if (!QTimeZone::isTimeZoneIdAvailable(id)) id = QTimeZone::windowsIdToDefaultIanaId(id);
            if (!id.isEmpty() && QTimeZone::isTimeZoneIdAvailable(id)) zone = QTimeZone(id);
        }
    }
    if (!zone) return z;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    const QDateTime dort(d, t, *zone);
    if (!dort.isValid()) return z;
    const QDateTime hier = dort.toLocalTime();
    return Zeitwert{hier.date().toString(QStringLiteral("yyyy-MM-dd")), hier.time().toString(QStringLiteral("HH:mm"))};
}

// The position of the first ":" outside double quotes; -1 when there is none.
qsizetype wertBeginn(const QString& zeile) {
    bool inAnfuehrung = false;
    for (qsizetype i = 0; i < zeile.size(); ++i) {
        if (zeile[i] == u'"') inAnfuehrung = !inAnfuehrung;
        else if (zeile[i] == u':' && !inAnfuehrung) return i;
    }
    return -1;
}

struct Ereignis {
    QString titel, ort, notiz;
    std::optional<Zeitwert> start, ende;
};

}  // namespace

QList<ScheduleEntry> kalenderLesen(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    static const QRegularExpression falte(QStringLiteral("\n[ \t]"));
    t.remove(falte);

    QList<Ereignis> ereignisse;
    std::optional<Ereignis> offen;
    int tiefe = 0;  // components nested in the event (an alarm): their lines are not the event's
    for (const QString& roh : t.split(u'\n')) {
        const QString zeile = roh.trimmed();
        const qsizetype doppelpunkt = wertBeginn(zeile);
        if (doppelpunkt < 0) continue;
        const QString kopf = zeile.left(doppelpunkt);
        const QString wert = zeile.mid(doppelpunkt + 1).trimmed();
        const qsizetype semikolon = kopf.indexOf(u';');
        const QString name = (semikolon < 0 ? kopf : kopf.left(semikolon)).trimmed().toUpper();
        const QString parameter = semikolon < 0 ? QString() : kopf.mid(semikolon + 1);

        if (name == u"BEGIN" && wert.compare(u"VEVENT", Qt::CaseInsensitive) == 0) {
            if (offen) ereignisse.append(*offen);
            offen = Ereignis{};
            tiefe = 0;
            continue;
        }
        if (!offen) continue;
        if (name == u"END" && wert.compare(u"VEVENT", Qt::CaseInsensitive) == 0 && tiefe == 0) {
            ereignisse.append(*offen);
            offen.reset();
            continue;
        }
        if (name == u"BEGIN") {
            ++tiefe;
            continue;
        }
        if (name == u"END") {
            if (tiefe > 0) --tiefe;
            continue;
        }
        if (tiefe > 0) continue;
        if (name == u"SUMMARY") offen->titel = kalenderDemaskieren(wert);
        else if (name == u"LOCATION") offen->ort = kalenderDemaskieren(wert);
        else if (name == u"DESCRIPTION") offen->notiz = kalenderDemaskieren(wert);
        else if (name == u"DTSTART") {
            if (auto z = zeitwertLesen(parameter, wert)) offen->start = z;
        } else if (name == u"DTEND") {
            if (auto z = zeitwertLesen(parameter, wert)) offen->ende = z;
        }
    }
    if (offen) ereignisse.append(*offen);

    QList<ScheduleEntry> eintraege;
    for (const Ereignis& ev : ereignisse) {
        const QString datum = ev.start ? ev.start->datum : QString();
        if (ev.titel.isEmpty() && datum.isEmpty()) continue;
        ScheduleEntry e;
        e.type = termintypRaten(ev.titel);
        e.title = ev.titel.isEmpty() ? QStringLiteral("Termin") : ev.titel;
        e.date = datum;
        e.time = ev.start ? ev.start->zeit : QString();
        e.location = ev.ort;
        e.note = ev.notiz;
        if (!e.time.isEmpty() && ev.ende && ev.ende->datum == datum) e.endTime = ev.ende->zeit;
        eintraege.append(e);
    }
    return eintraege;
}

}  // namespace kulisso
