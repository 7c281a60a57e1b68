#include "utils/termine/kalender.h"

#include "utils/austausch/lese_fehler.h"
#include "utils/dateien/eingabe_lesen.h"
#include "utils/termine/termine.h"

#include <QStringDecoder>

#include <QRegularExpression>
#include <QHash>
#include <QSet>
#include <QTimeZone>
#include <QUuid>

namespace kulisso {

QString kalenderMaskieren(const QString& text) {
    QString t;
    t.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' || c == u',' || c == u';') {
            t.append(u'\\');
            t.append(c);
        } else if (c == u'\r' || c == u'\n') {
            // A line break of any kind (CR LF, CR, LF) is one escaped break: no raw CR or
            // LF of a value may reach the file, where it would end the line.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            t.append(QStringLiteral("\\n"));
        } else if (c == u'\t' || c.category() != QChar::Other_Control) {
            t.append(c);
        }
        // Any other control character is no text the format can carry; it is left out.
    }
    return t;
}

namespace {

// The UID of an entry's own: its id and "@kulisso"; an id that could not stand on a
// line of the file gives a name-based UUID of it instead, the same at every export.
QString eigeneUid(const ScheduleEntry& e) {
    const QString uid = e.id + QStringLiteral("@kulisso");
    if (kalenderKennungGueltig(uid)) return uid;
    static const QUuid raum = QUuid::fromString(QStringLiteral("{6c1f6b2e-2d0e-4b8a-9a57-4b756c6973f1}"));
    return QUuid::createUuidV5(raum, e.id).toString(QUuid::WithoutBraces) + QStringLiteral("@kulisso");
}

}  // namespace

QStringList kalenderUids(const QList<ScheduleEntry>& eintraege) {
    QStringList aus;
    aus.reserve(eintraege.size());
    QSet<QString> vergeben;
    vergeben.reserve(eintraege.size());
    QHash<QString, int> weiter;  // the next number to try after a UID given out already
    for (const ScheduleEntry& e : eintraege) {
        // An event that stood alone goes back under its UID, so the other calendar
        // updates it. One day of a series, or one moved occurrence, does not: without
        // the series' rule the other calendar would replace the whole series by it, or
        // hold the occurrence twice.
        QString uid = kalenderKennungGueltig(e.uid) && e.recurrenceId.isEmpty() && !e.wiederholt ? e.uid : QString();
        if (uid.isEmpty() || vergeben.contains(uid)) uid = eigeneUid(e);
        // Two entries of one id (a damaged file): the later ones are numbered, each
        // number tried once however many share the id.
        if (vergeben.contains(uid)) {
            const QString basis = uid;
            int& n = weiter[basis];
            if (n < 2) n = 2;
            do uid = QString::number(n++) + u'-' + basis;
            while (vergeben.contains(uid));
        }
        vergeben.insert(uid);
        aus.append(uid);
    }
    return aus;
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
    QByteArray b = zeile.toUtf8();
    // Every value is escaped before it gets here; a control character that slipped
    // through (other than a tab) would break the line, so it never reaches the file.
    b.removeIf([](char c) { return (uchar(c) < 0x20 && c != '\t') || uchar(c) == 0x7F; });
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
        const QStringList uids = kalenderUids(*q.eintraege);
        for (qsizetype i = 0; i < q.eintraege->size(); ++i) {
            const ScheduleEntry& e = (*q.eintraege)[i];
            // Undated entries, and dates that name no calendar day, have no place in
            // another calendar.
            const std::optional<QDate> gelesen = terminTagLesen(e.date);
            if (!gelesen) continue;
            const QDate tag = *gelesen;
            zeileDazu(aus, QStringLiteral("BEGIN:VEVENT"));
            zeileDazu(aus, QStringLiteral("UID:") + uids[i]);
            zeileDazu(aus, QStringLiteral("DTSTAMP:") + stempel);
            const QString d = tag.toString(QStringLiteral("yyyyMMdd"));
            const auto start = terminMinuten(e.time);
            // A start that is no time of day counts as the whole day, as for double
            // bookings.
            if (start) {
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

// A value as the import's notice names it: control characters shown as "�", a long
// one cut (a notice is no place for a line of a megabyte).
QString kalenderWertZeigbar(const QString& wert) {
    constexpr qsizetype kHoechstens = 60;
    QString t = wert.left(kHoechstens);
    for (QChar& c : t)
        if (c.category() == QChar::Other_Control) c = QChar(0xFFFD);
    if (wert.size() > kHoechstens) t += u'\u2026';
    return t;
}

struct Zeitwert {
    QString datum, zeit;
};

// A DTSTART or DTEND value with its parameters: the date and, when given, the time
// in local wall-clock time. UTC ("Z") and a time zone Qt knows by its IANA or Windows
// name are converted; an unknown zone and a floating time stay as written. A date or
// time no calendar holds (month 13, 25:61) sets `unmoeglich` and gives nothing.
std::optional<Zeitwert> zeitwertLesen(const QString& parameter, const QString& wert, bool& unmoeglich) {
    // The whole value is a DATE or a DATE-TIME (the seconds may be missing): a value of
    // another shape ("-20260105", "2026-01-05", "20260105T19") is not searched for
    // digits that would put the event on some day its text does not say.
    static const QRegularExpression muster(
        QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})(?:T(\\d{2})(\\d{2})(\\d{2})?(Z)?)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = muster.match(wert);
    if (!m.hasMatch()) {
        unmoeglich = true;
        return std::nullopt;
    }
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // A leap second (60) is a second the format allows; it counts as the minute's last.
    const QTime t = m.hasCaptured(4) ? QTime(m.captured(4).toInt(), m.captured(5).toInt(), std::min(59, m.captured(6).toInt()))
                                     : QTime(0, 0);
    if (!d.isValid() || !t.isValid()) {
        unmoeglich = true;
        return std::nullopt;
    }
    Zeitwert z{m.captured(1) + u'-' + m.captured(2) + u'-' + m.captured(3), {}};
    if (!m.hasCaptured(4)) return z;
    z.zeit = m.captured(4) + u':' + m.captured(5);

    std::optional<QTimeZone> zone;
    if (!m.captured(7).isEmpty()) {
        zone = QTimeZone::utc();
    } else {
        static const QRegularExpression tzid(QStringLiteral("(?:^|;)TZID=(\"[^\"]*\"|[^;]*)"),
                                             QRegularExpression::CaseInsensitiveOption);
        const auto tz = tzid.match(parameter);
        if (tz.hasMatch()) {
            QString name = tz.captured(1);
            if (name.startsWith(u'"')) name = name.mid(1, name.size() - 2);
            QByteArray id = name.trimmed().toUtf8();
            if (!QTimeZone::isTimeZoneIdAvailable(id)) id = QTimeZone::windowsIdToDefaultIanaId(id);
            if (!id.isEmpty() && QTimeZone::isTimeZoneIdAvailable(id)) zone = QTimeZone(id);
        }
    }
    if (!zone) return z;
    const QDateTime dort(d, t, *zone);
    if (!dort.isValid()) return z;
    const QDateTime hier = dort.toLocalTime();
    return Zeitwert{hier.date().toString(QStringLiteral("yyyy-MM-dd")), hier.time().toString(QStringLiteral("HH:mm"))};
}

// The position of the first ":" outside double quotes; -1 when there is none.
qsizetype wertBeginn(QStringView zeile) {
    bool inAnfuehrung = false;
    for (qsizetype i = 0; i < zeile.size(); ++i) {
        if (zeile[i] == u'"') inAnfuehrung = !inAnfuehrung;
        else if (zeile[i] == u':' && !inAnfuehrung) return i;
    }
    return -1;
}

struct Ereignis {
    QString titel, ort, notiz, uid, wiederholung;
    std::optional<Zeitwert> start, ende;
    bool startUnmoeglich = false;
    bool serie = false;  // an RRULE or RDATE
};

// The content lines of a calendar one by one, unfolded (a line break followed by a
// blank or a tab continues the line), without copying the text: a line that was not
// folded is a view into it.
class KalenderZeilen {
public:
    explicit KalenderZeilen(const QString& text) : t_(text) {}
    qsizetype position() const { return pos_; }
    bool naechste(QStringView& zeile) {
        if (pos_ >= t_.size()) return false;
        QStringView stueck = roheZeile();
        if (!folgtFortsetzung()) {
            zeile = stueck;
            return true;
        }
        gefaltet_ = stueck.toString();
        while (folgtFortsetzung()) {
            ++pos_;  // the blank or tab that marks the continuation
            gefaltet_ += roheZeile();
        }
        zeile = gefaltet_;
        return true;
    }

private:
    QStringView roheZeile() {
        const qsizetype ende = t_.indexOf(u'\n', pos_);
        const qsizetype e = ende < 0 ? t_.size() : ende;
        QStringView z = QStringView(t_).mid(pos_, e - pos_);
        if (z.endsWith(u'\r')) z.chop(1);
        pos_ = ende < 0 ? t_.size() : ende + 1;
        return z;
    }
    bool folgtFortsetzung() const { return pos_ < t_.size() && (t_[pos_] == u' ' || t_[pos_] == u'\t'); }

    const QString& t_;
    qsizetype pos_ = 0;
    QString gefaltet_;
};

// The entry of an event; nothing for an event without title and date, and for one
// whose start no calendar holds (it is not put on some other day).
std::optional<ScheduleEntry> eintragAus(Ereignis ev) {
    if (ev.startUnmoeglich) return std::nullopt;
    QString datum = ev.start ? ev.start->datum : QString();
    if (ev.titel.isEmpty() && datum.isEmpty()) return std::nullopt;
    ScheduleEntry e;
    e.type = termintypRaten(ev.titel);
    e.title = ev.titel.isEmpty() ? QStringLiteral("Termin") : std::move(ev.titel);
    e.time = ev.start ? std::move(ev.start->zeit) : QString();
    e.location = std::move(ev.ort);
    e.note = std::move(ev.notiz);
    if (!e.time.isEmpty() && ev.ende && ev.ende->datum == datum) e.endTime = std::move(ev.ende->zeit);
    e.date = std::move(datum);
    // One changed occurrence of a repeating event shares the series' UID; together
    // with its RECURRENCE-ID it is an entry of its own. A UID (or RECURRENCE-ID) that
    // could not be written back as it came is none: the entry is new at every import.
    if (kalenderKennungGueltig(ev.uid) && (ev.wiederholung.isEmpty() || kalenderKennungGueltig(ev.wiederholung))) {
        e.uid = std::move(ev.uid);
        e.recurrenceId = std::move(ev.wiederholung);
        e.wiederholt = ev.serie;
    }
    return e;
}

}  // namespace

KalenderLesung kalenderAuswerten(const QString& text, qint64 hoechstTermine, const std::function<void(int)>& fortschritt) {
    KalenderLesung r;
    qint64 termine = 0;
    std::optional<Ereignis> offen;
    // Each event becomes its entry as soon as it ends: no second list of all events.
    const auto abschliessen = [&] {
        if (!offen) return;
        if (std::optional<ScheduleEntry> e = eintragAus(std::move(*offen))) r.eintraege.append(std::move(*e));
        offen.reset();
    };
    int tiefe = 0;  // components nested in the event (an alarm): their lines are not the event's
    KalenderZeilen zeilen(text);
    QStringView roh;
    int gemeldet = -1;
    qint64 zeilenNr = 0;
    while (zeilen.naechste(roh)) {
        if (fortschritt && (++zeilenNr & 0xFFF) == 0) {
            const int anteil = int(qint64(zeilen.position()) * 100 / std::max<qsizetype>(1, text.size()));
            if (anteil != gemeldet) fortschritt(gemeldet = anteil);
        }
        const QStringView zeile = roh.trimmed();
        const qsizetype doppelpunkt = wertBeginn(zeile);
        if (doppelpunkt < 0) continue;
        const QStringView kopf = zeile.left(doppelpunkt);
        const QStringView wertRoh = zeile.mid(doppelpunkt + 1).trimmed();
        const qsizetype semikolon = kopf.indexOf(u';');
        const QString name = (semikolon < 0 ? kopf : kopf.left(semikolon)).trimmed().toString().toUpper();

        if (name == u"BEGIN" && wertRoh.compare(u"VEVENT", Qt::CaseInsensitive) == 0) {
            abschliessen();
            if (++termine > hoechstTermine)
                throw UnlesbarFehler(QStringLiteral("Der Kalender hat mehr als %1 Termine.").arg(hoechstTermine),
                                     QStringLiteral("The calendar has more than %1 events.").arg(hoechstTermine));
            offen = Ereignis{};
            tiefe = 0;
            continue;
        }
        if (!offen) continue;
        if (name == u"END" && wertRoh.compare(u"VEVENT", Qt::CaseInsensitive) == 0 && tiefe == 0) {
            abschliessen();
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
        const QString wert = wertRoh.toString();
        const auto zeitwert = [&](std::optional<Zeitwert>& ziel) {
            bool unmoeglich = false;
            if (auto z = zeitwertLesen(semikolon < 0 ? QString() : kopf.mid(semikolon + 1).toString(), wert, unmoeglich))
                ziel = z;
            if (unmoeglich) r.verworfen.append(name + u':' + kalenderWertZeigbar(wert));
            return unmoeglich;
        };
        if (name == u"SUMMARY") offen->titel = kalenderDemaskieren(wert);
        else if (name == u"LOCATION") offen->ort = kalenderDemaskieren(wert);
        else if (name == u"DESCRIPTION") offen->notiz = kalenderDemaskieren(wert);
        else if (name == u"UID") offen->uid = wert;
        else if (name == u"RECURRENCE-ID") offen->wiederholung = wert;
        else if (name == u"RRULE" || name == u"RDATE") offen->serie = true;
        else if (name == u"DTSTART") {
            if (zeitwert(offen->start)) offen->startUnmoeglich = true;
        } else if (name == u"DTEND") {
            zeitwert(offen->ende);
        }
    }
    abschliessen();
    if (fortschritt) fortschritt(100);
    return r;
}

KalenderLesung kalenderDateiLesen(const QString& pfad, qint64 hoechstBytes, qint64 hoechstTermine,
                                  const std::function<void(int)>& fortschritt) {
    QString text;
    {
        const QByteArray bytes = eingabeDateiLesen(pfad, hoechstBytes);
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8.decode(bytes);
        if (utf8.hasError())
            throw UnlesbarFehler(QStringLiteral("keine UTF-8-Datei"), QStringLiteral("not a UTF-8 file"));
    }
    return kalenderAuswerten(text, hoechstTermine, fortschritt);
}

}  // namespace kulisso
