// The schedule as iCalendar text: the writer and reader against each other and against
// real peers (python3-icalendar and python3-vobject parse what we write, and write
// what we read), in the time zone of a German theatre.

#include "utils/austausch/lese_fehler.h"
#include "utils/termine/kalender.h"
#include "utils/termine/termine.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include "gemeinsam/warten.h"
#include "termin_hilfe.h"

#include <cstdlib>
#include <ctime>
#include <sys/resource.h>

using namespace kulisso;
using kulisso::test::termin;

namespace {

// Before anything reads the clock: local time is German time, with its summer time.
const bool kZone = [] {
    // Runs in static initialisation, so the zone stands before main starts a test. The variable
    // alone is not enough: the C library may keep the zone it read earlier until tzset makes it
    // read TZ again. Child processes inherit the variable too.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    return true;
}();

// An absolute path, so that another python3 earlier on PATH is not started in its place.
const QString kPython = QStringLiteral("/usr/bin/python3");

// Runs a Python program with arguments; its standard output.
QString python(const QString& programm, const QStringList& args = {}) {
    // No shell takes part, so the program text and the paths need no quoting. The arguments after
    // the program arrive as sys.argv[1] and up.
    QProcess p;
    p.start(kPython, QStringList{QStringLiteral("-c"), programm} + args);
    // Has to come before the exit code and the output are read. It is also false when the
    // interpreter does not start at all. EXPECT and not ASSERT, because ASSERT returns without a
    // value and cannot stand in a function that returns a QString.
    EXPECT_TRUE(p.waitForFinished(60'000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Exports a list with the surroundings pinned down, so that the text can be compared exactly. The
// source holds only a pointer to the list; that works even for a temporary such as schreiben({e}),
// because the text is finished before the call ends. `wer` is handed out for each entry alike and
// lands after the entry's note in DESCRIPTION.
QString schreiben(const QList<ScheduleEntry>& l, const QString& wer = {}) {
    KalenderQuelle q;
    q.eintraege = &l;
    // Precondition: the type of an entry must be a built-in one, since the result of the lookup is
    // dereferenced unchecked.
    q.typLabel = [](const ScheduleEntry& e) { return QString::fromUtf8(eingebauterTermintyp(e.type)->label); };
    q.werKommt = [wer](const ScheduleEntry&) { return wer; };
    // A fixed UTC instant in place of the clock; it comes out as DTSTAMP:20250201T120000Z.
    q.jetzt = QDateTime(QDate(2025, 2, 1), QTime(12, 0), QTimeZone::utc());
    return kalenderSchreiben(q);
}

// The physical lines that begin with a prefix. The prefix stops before the parameters, so
// "DTSTART" finds both DTSTART: and DTSTART;VALUE=DATE:. A folded property yields only its first
// piece, because the continuation starts with a space.
QStringList zeilenMit(const QString& text, const QString& anfang) {
    QStringList z;
    for (const QString& l : text.split(QStringLiteral("\r\n")))
        if (l.startsWith(anfang)) z << l;
    return z;
}

TEST(KalenderSchreiben, ZeitenUndFormen) {
    ScheduleEntry spaet = termin("Nacht", "2025-03-01", "23:00", "24:30");
    // Expected lines per entry. An end before its start (B) is dropped, 9:30 gains its leading
    // zero (C), and a missing or unreadable time makes an all-day event (D, E). Hours from 24 on
    // count into the next day: 24:15 on 1 March is 00:15 on 2 March (F), and an end of 24:30 is
    // 00:30 there. Without a date no event is written, so both lists are empty (G).
    const struct {
        ScheduleEntry e;
        QStringList start, ende;
    } faelle[] = {
        {termin("A", "2025-03-01", "19:00", "22:00"), {"DTSTART:20250301T190000"}, {"DTEND:20250301T220000"}},
        {termin("B", "2025-03-01", "19:00", "18:00"), {"DTSTART:20250301T190000"}, {}},
        {termin("C", "2025-03-01", "9:30"), {"DTSTART:20250301T093000"}, {}},
        {termin("D", "2025-03-01"), {"DTSTART;VALUE=DATE:20250301"}, {}},
        {termin("E", "2025-03-01", "abends"), {"DTSTART;VALUE=DATE:20250301"}, {}},
        {termin("F", "2025-03-01", "24:15"), {"DTSTART:20250302T001500"}, {}},
        {spaet, {"DTSTART:20250301T230000"}, {"DTEND:20250302T003000"}},
        {termin("G", ""), {}, {}},
    };
    for (const auto& f : faelle) {
        const QString t = schreiben({f.e});
        EXPECT_EQ(zeilenMit(t, "DTSTART"), f.start) << f.e.title.toStdString();
        EXPECT_EQ(zeilenMit(t, "DTEND"), f.ende) << f.e.title.toStdString();
    }
    // No entries still give a complete calendar frame. The comparison is of the whole text, so it
    // also holds the order of the lines and the CRLF after the last one.
    const QString leer = schreiben({});
    EXPECT_EQ(leer, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kulisso//Terminplan//DE\r\nEND:VCALENDAR\r\n");
}

TEST(KalenderSchreiben, HinUndZurueck) {
    // The title holds each character that TEXT values escape: comma, semicolon, backslash and line
    // break. The writer keeps the break as \n; the reader turns it into a space, so this title
    // does not return unchanged.
    ScheduleEntry a = termin("Probe, 1; Teil \\ zwei\nmit Umbruch", "2025-03-01", "19:00", "22:00");
    a.location = "Saal; oben";
    a.note = "Kostüme";
    // With an empty title the writer puts the label of the type into SUMMARY, so this entry comes
    // back with the title "Hauptprobe" and its type intact.
    ScheduleEntry b = termin("", "2025-03-02");
    b.type = "hauptprobe";
    const QString t = schreiben({a, b}, "Szenen 2 \u00B7 Gerufen: Hamlet");
    EXPECT_EQ(zeilenMit(t, "SUMMARY").value(0), "SUMMARY:Probe\\, 1\\; Teil \\\\ zwei\\nmit Umbruch");
    EXPECT_EQ(zeilenMit(t, "UID").value(0), "UID:" + a.id + "@kulisso");
    EXPECT_EQ(zeilenMit(t, "DTSTAMP").value(0), "DTSTAMP:20250201T120000Z");

    const QList<ScheduleEntry> zurueck = kalenderAuswerten(t).eintraege;
    ASSERT_EQ(zurueck.size(), 2);
    EXPECT_EQ(zurueck[0].title, "Probe, 1; Teil \\ zwei mit Umbruch");
    EXPECT_EQ(zurueck[0].date, "2025-03-01");
    EXPECT_EQ(zurueck[0].time, "19:00");
    EXPECT_EQ(zurueck[0].endTime, "22:00");
    EXPECT_EQ(zurueck[0].location, "Saal; oben");
    // The note and the text from werKommt share one DESCRIPTION, joined by a line break that is
    // read back as a space. They cannot be told apart again.
    EXPECT_EQ(zurueck[0].note, "Kostüme Szenen 2 \u00B7 Gerufen: Hamlet");
    // Reading makes a new entry with an id of its own; the scenes named in the description stay
    // text and do not fill szenen.
    EXPECT_NE(zurueck[0].id, a.id);
    EXPECT_TRUE(zurueck[0].szenen.isEmpty());
    EXPECT_EQ(zurueck[1].title, "Hauptprobe");
    EXPECT_EQ(zurueck[1].type, "hauptprobe");
    EXPECT_EQ(zurueck[1].time, "");
}

TEST(KalenderSchreiben, ZeilenGefaltetOhneZeichenZuTeilen) {
    // 30 two-byte, 70 one-byte and 3 three-byte characters make 139 octets; with "SUMMARY:" the
    // line has 147 and must be folded. The limit counts octets, so counting the 103 characters of
    // the title would fold too late.
    ScheduleEntry e = termin(QString(30, u'ä') + QString(70, u'x') + QStringLiteral("€€€"), "2025-03-01", "10:00");
    const QString t = schreiben({e});
    const QByteArray b = t.toUtf8();
    // Splitting at LF leaves the CR on each line, which is what the next checks look for. After
    // the last CRLF an empty piece remains, hence the exception for it.
    for (const QByteArray& z : b.split('\n')) {
        EXPECT_LE(z.size(), 76);  // 75 octets and the CR
        EXPECT_TRUE(z.isEmpty() || z.endsWith('\r'));
        // Bytes cut out of a character decode to the replacement character and encode to something
        // else, so the comparison fails on a torn one.
        EXPECT_TRUE(QString::fromUtf8(z).toUtf8() == z) << "a line starts or ends inside a character";
    }
    EXPECT_EQ(kalenderAuswerten(t).eintraege.value(0).title, e.title);
}

TEST(KalenderLesen, FehlerDerQuellenWerdenGelesen) {
    // The first event folds inside a word, so CRLF and the space must vanish without leaving a
    // gap: "gro" and "ße" become "große". Its alarm has a SUMMARY and a DESCRIPTION of its own,
    // which must not overwrite those of the event around it. TZID comes quoted and bare, with zone
    // names of different kinds, one of them unknown.
    const QString text = QStringLiteral(
        "BEGIN:VCALENDAR\r\n"
        "BEGIN:VEVENT\r\n"
        "SUMMARY;LANGUAGE=de:Bauprobe gro\r\n ße Bühne\r\n"
        "DESCRIPTION:Mit Modell\r\n"
        "DTSTART;TZID=\"Europe/Berlin\":20250301T190000\r\n"
        "DTEND;TZID=Europe/Berlin:20250301T220000\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\nSUMMARY:Alarm\r\nEND:VALARM\r\n"
        "END:VEVENT\r\n"
        "BEGIN:VEVENT\r\nSUMMARY:UTC\r\nDTSTART:20250301T180000Z\r\nDTEND:20250301T210000Z\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nSUMMARY:Sommerzeit\r\nDTSTART:20250330T013000Z\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nSUMMARY:New York\r\nDTSTART;TZID=America/New_York:20250301T190000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nSUMMARY:Windows\r\nDTSTART;TZID=W. Europe Standard Time:20250301T190000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nSUMMARY:Unbekannt\r\nDTSTART;TZID=Mars/Olympus:20250301T190000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nSUMMARY:Nacht\r\nDTSTART:20250301T220000\r\nDTEND:20250302T020000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nSUMMARY:Ohne Datum\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nLOCATION:nichts\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20250305\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n");
    const QList<ScheduleEntry> l = kalenderAuswerten(text).eintraege;
    // In German time 18:00Z in winter is 19:00, while 01:30Z on 30 March is already 03:30, as
    // summer time began at 01:00Z. 19:00 in New York is midnight UTC, so 01:00 on the next day. An
    // unknown zone leaves the hour as written. An end on another day is dropped, since an entry
    // has one date. Ten events give nine entries: the one with only a place has neither title nor
    // date and is skipped, and the one with only a date is called "Termin".
    const struct {
        const char *titel, *typ, *datum, *zeit, *ende;
    } erwartet[] = {
        {"Bauprobe große Bühne", "bauprobe", "2025-03-01", "19:00", "22:00"},
        {"UTC", "sonstiges", "2025-03-01", "19:00", "22:00"},
        {"Sommerzeit", "sonstiges", "2025-03-30", "03:30", ""},
        {"New York", "sonstiges", "2025-03-02", "01:00", ""},
        {"Windows", "sonstiges", "2025-03-01", "19:00", ""},
        {"Unbekannt", "sonstiges", "2025-03-01", "19:00", ""},
        {"Nacht", "sonstiges", "2025-03-01", "22:00", ""},
        {"Ohne Datum", "sonstiges", "", "", ""},
        {"Termin", "sonstiges", "2025-03-05", "", ""},
    };
    // Has to stop the test on a mismatch, because the loop indexes both lists.
    ASSERT_EQ(l.size(), std::size(erwartet));
    for (size_t i = 0; i < std::size(erwartet); ++i) {
        EXPECT_EQ(l[i].title, QString::fromUtf8(erwartet[i].titel)) << i;
        EXPECT_EQ(l[i].type, erwartet[i].typ) << i;
        EXPECT_EQ(l[i].date, erwartet[i].datum) << i;
        EXPECT_EQ(l[i].time, erwartet[i].zeit) << i;
        EXPECT_EQ(l[i].endTime, erwartet[i].ende) << i;
    }
    EXPECT_EQ(l[0].note, "Mit Modell");  // not the alarm's
}

// What we write opens in both Python parsers with the values we meant.
TEST(KalenderPeers, PythonLiestUnserenExport) {
    // Long enough to be folded, with escaped characters and umlauts in the same value, so the
    // peers must undo folding, escaping and UTF-8 together.
    ScheduleEntry a = termin("Probe, 1; Teil \\ zwei\nmit Umbruch und einem langen Titel, der gefaltet werden muss: äöü",
                             "2025-03-01", "19:00", "22:00");
    ScheduleEntry b = termin("Ganztags", "2025-03-02");
    QTemporaryDir dir;
    const QString pfad = dir.filePath("t.ics");
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(schreiben({a, b}).toUtf8());
    // Flushes the buffer of QFile; without it Python could read a file that is still incomplete.
    f.close();
    // The raw bytes are checked first, as a tolerant parser would hide a bare LF or an overlong
    // line. A failed assert or sys.exit with a text ends Python with code 1, which python()
    // reports. repr() keeps a line break in a title visible as \n, so each event stays on one line
    // of output and can be split off below.
    const QString aus = python(QStringLiteral(R"(
import sys, icalendar, vobject
roh = open(sys.argv[1], 'rb').read()
zeilen = roh.split(b'\r\n')
assert zeilen[-1] == b'', 'ends in CRLF'
assert all(b'\n' not in z for z in zeilen), 'a bare LF'
assert all(len(z) <= 75 for z in zeilen), 'a line over 75 octets'
cal = icalendar.Calendar.from_ical(roh)
for ev in cal.walk('VEVENT'):
    if ev.get('DTSTAMP') is None or ev.get('DTSTART') is None:
        sys.exit('unreadable: ' + roh.decode('utf-8'))
    print('I', ev['UID'], ev['DTSTAMP'].dt.isoformat(), ev['DTSTART'].dt.isoformat(), repr(str(ev['SUMMARY'])))
for ev in vobject.readOne(roh.decode('utf-8')).vevent_list:
    print('V', ev.dtstart.value.isoformat(), repr(ev.summary.value))
)"),
                                    {pfad});
    const QStringList z = aus.trimmed().split(u'\n');
    ASSERT_EQ(z.size(), 4) << aus.toStdString();
    // DTSTAMP carries the UTC offset while DTSTART has none: our times are written as local wall
    // time without a zone. The backslashes are doubled by repr() and once more by the C++ literal.
    EXPECT_EQ(z[0], "I " + a.id + "@kulisso 2025-02-01T12:00:00+00:00 2025-03-01T19:00:00 " +
                        "'Probe, 1; Teil \\\\ zwei\\nmit Umbruch und einem langen Titel, der gefaltet werden muss: äöü'");
    // A bare date from isoformat() shows that the parser took the value for a DATE and not for
    // midnight.
    EXPECT_EQ(z[1], "I " + b.id + "@kulisso 2025-02-01T12:00:00+00:00 2025-03-02 'Ganztags'");
    EXPECT_TRUE(z[2].startsWith("V 2025-03-01T19:00:00 'Probe, 1; Teil \\\\ zwei\\nmit")) << z[2].toStdString();
    EXPECT_EQ(z[3], "V 2025-03-02 'Ganztags'");
}

// What python3-icalendar writes lands at the right local hour.
TEST(KalenderPeers, PythonSchreibtWirLesen) {
    // localize() gives each time the offset valid on its day. end='' keeps print from adding a
    // line end that to_ical did not write. The cases are a UTC span, a summer date with an alarm,
    // New York, the night of the clock change, and a span past midnight with a title long enough
    // to fold.
    const QString text = python(QStringLiteral(R"(
import datetime, icalendar, pytz
cal = icalendar.Calendar()
cal.add('prodid', '-//test//'); cal.add('version', '2.0')
def ev(titel, start, ende=None, **kw):
    e = icalendar.Event(); e.add('summary', titel, parameters=kw.get('p', {})); e.add('dtstart', start)
    if ende: e.add('dtend', ende)
    e.add('uid', titel)
    if 'alarm' in kw:
        a = icalendar.Alarm(); a.add('action', 'DISPLAY'); a.add('description', 'Reminder')
        a.add('trigger', datetime.timedelta(minutes=-15)); e.add_component(a)
    if 'note' in kw: e.add('description', kw['note'])
    cal.add_component(e)
utc = pytz.utc; berlin = pytz.timezone('Europe/Berlin'); ny = pytz.timezone('America/New_York')
ev('UTC', utc.localize(datetime.datetime(2025, 3, 1, 18, 0)), utc.localize(datetime.datetime(2025, 3, 1, 21, 0)))
ev('Berlin', berlin.localize(datetime.datetime(2025, 7, 1, 10, 0)), alarm=1, note='Eigene Notiz')
ev('NY', ny.localize(datetime.datetime(2025, 3, 1, 13, 0)))
ev('Generalprobe', utc.localize(datetime.datetime(2025, 3, 30, 0, 30)), utc.localize(datetime.datetime(2025, 3, 30, 1, 30)), p={'LANGUAGE': 'de'})
ev('Über Mitternacht ' + 'x' * 80, datetime.datetime(2025, 3, 1, 22, 0), datetime.datetime(2025, 3, 2, 2, 0))
print(cal.to_ical().decode('utf-8'), end='')
)"));
    // Checks the input, not our reader: if the library stopped writing the parameter or the fold,
    // the expectations below would pass without having tried them.
    ASSERT_TRUE(text.contains("SUMMARY;LANGUAGE=de:Generalprobe")) << text.toStdString();
    ASSERT_TRUE(text.contains("\r\n ")) << "no folded line";
    const QList<ScheduleEntry> l = kalenderAuswerten(text).eintraege;
    ASSERT_EQ(l.size(), 5);
    // 13:00 in New York is 18:00 UTC and so 19:00 here. The one hour from 00:30Z to 01:30Z on 30
    // March reads 01:30 to 03:30, because the local hour from 2 to 3 does not exist that night.
    const struct {
        const char *titel, *datum, *zeit, *ende;
    } erwartet[] = {
        {"UTC", "2025-03-01", "19:00", "22:00"},
        {"Berlin", "2025-07-01", "10:00", ""},
        {"NY", "2025-03-01", "19:00", ""},
        {"Generalprobe", "2025-03-30", "01:30", "03:30"},  // the night summer time begins
        {"Über Mitternacht", "2025-03-01", "22:00", ""},
    };
    for (int i = 0; i < 5; ++i) {
        // Compares only the start, since the last title goes on with 80 letters; the whole of it
        // is checked after the loop.
        EXPECT_TRUE(l[i].title.startsWith(QString::fromUtf8(erwartet[i].titel))) << i;
        EXPECT_EQ(l[i].date, erwartet[i].datum) << i;
        EXPECT_EQ(l[i].time, erwartet[i].zeit) << i;
        EXPECT_EQ(l[i].endTime, erwartet[i].ende) << i;
    }
    // The alarm's "Reminder" must not take the place of the event's own description.
    EXPECT_EQ(l[1].note, "Eigene Notiz");
    // The script writes no type, so this one can only have come from the title.
    EXPECT_EQ(l[3].type, "generalprobe");
    EXPECT_EQ(l[4].title, "Über Mitternacht " + QString(80, u'x'));
}

// Sample calendars installed with the Python library. If one is absent, the expectation fails and
// the text is empty, so the ASSERT on the number of entries ends the test before anything is
// indexed.
QString mitgeliefert(const char* name) {
    QFile f(QStringLiteral("/usr/lib/python3/dist-packages/icalendar/tests/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(f.readAll());
}

TEST(KalenderPeers, DateienDerBibliothek) {
    const QList<ScheduleEntry> enc = kalenderAuswerten(mitgeliefert("encoding.ics")).eintraege;
    ASSERT_EQ(enc.size(), 1);
    EXPECT_EQ(enc[0].title, "Non-ASCII Test: ÄÖÜ äöü €");
    EXPECT_EQ(enc[0].location, "Tribstrül");
    EXPECT_EQ(enc[0].time, "12:00");  // 10:00 UTC in October
    EXPECT_EQ(enc[0].endTime, "14:00");

    // The hour stands in the file with a zone on Central European Time, so it comes through
    // unchanged.
    const QList<ScheduleEntry> tz = kalenderAuswerten(mitgeliefert("timezoned.ics")).eintraege;
    ASSERT_EQ(tz.size(), 1);
    EXPECT_EQ(tz[0].title, "artsprint 2012");
    EXPECT_EQ(tz[0].date, "2012-02-13");
    EXPECT_EQ(tz[0].time, "10:00");
    EXPECT_EQ(tz[0].endTime, "");  // ends on another day
    EXPECT_EQ(tz[0].location, "aka bild, wien");

    // The first event there puts an empty line inside every folded property; it has
    // neither title nor date as we read it and is skipped.
    const QList<ScheduleEntry> mehr = kalenderAuswerten(mitgeliefert("multiple.ics")).eintraege;
    ASSERT_EQ(mehr.size(), 2);
    EXPECT_EQ(mehr[0].title, "Boxing Day");
    EXPECT_EQ(mehr[0].date, "2003-05-01");
    EXPECT_EQ(mehr[1].title, "Christmas again!");
    EXPECT_EQ(mehr[1].date, "2003-12-25");
}

}  // namespace

// ---- Impossible values and bounds ---------------------------------------------------------

// A start no calendar holds leaves its event out (it is not moved to some other day) and
// is named; an impossible end only loses the end. The UID comes along.
TEST(KalenderLesen, UnmoeglicheZeitenUndUid) {
    // One event per case. A nullptr in `ende` means that no DTEND line is written; an empty
    // `endzeit` means that the entry is kept without an end.
    struct Fall {
        const char* start;
        const char* ende;
        const char *datum, *zeit, *endzeit;  // nullptr: the event is left out
        QStringList verworfen;
    };
    // The refused starts fail in different places: month 13, 30 February, hour 25, minute 61.
    // Second 60 is allowed and falls away with the seconds, as an entry keeps only hours and
    // minutes. 29 February 2024 is there so that the check on days still knows leap years.
    for (const Fall& f : std::vector<Fall>{
             {"20261399T256199", nullptr, nullptr, nullptr, nullptr, {"DTSTART:20261399T256199"}},
             {"20260230", nullptr, nullptr, nullptr, nullptr, {"DTSTART:20260230"}},
             {"20260101T250000", nullptr, nullptr, nullptr, nullptr, {"DTSTART:20260101T250000"}},
             {"20260101T126100", nullptr, nullptr, nullptr, nullptr, {"DTSTART:20260101T126100"}},
             {"20260101T190000", "20260101T196000", "2026-01-01", "19:00", "", {"DTEND:20260101T196000"}},
             {"20261231T235960", nullptr, "2026-12-31", "23:59", "", {}},  // a leap second
             {"20240229", nullptr, "2024-02-29", "", "", {}},
         }) {
        SCOPED_TRACE(f.start);
        // The reader also takes events that have no VCALENDAR around them, which keeps the texts
        // in these tests short.
        QString text = QStringLiteral("BEGIN:VEVENT\r\nUID:abc-1@andere\r\nSUMMARY:Probe\r\nDTSTART:%1\r\n").arg(f.start);
        if (f.ende) text += QStringLiteral("DTEND:%1\r\n").arg(f.ende);
        text += QStringLiteral("END:VEVENT\r\n");
        const KalenderLesung l = kalenderAuswerten(text);
        // The rejected property is listed with its name and its value as it stood in the text; for
        // accepted values the list stays empty.
        EXPECT_EQ(l.verworfen, f.verworfen);
        if (!f.datum) {
            EXPECT_TRUE(l.eintraege.isEmpty());
            continue;
        }
        ASSERT_EQ(l.eintraege.size(), 1);
        EXPECT_EQ(l.eintraege[0].date, f.datum);
        EXPECT_EQ(l.eintraege[0].time, f.zeit);
        EXPECT_EQ(l.eintraege[0].endTime, f.endzeit);
        EXPECT_EQ(l.eintraege[0].uid, "abc-1@andere");
    }
}

// The UID an entry came with is written back; one made here gets its id. A changed
// occurrence of a series is an entry of its own beside the series.
TEST(KalenderSchreiben, UidGehtZurueck) {
    ScheduleEntry hier = termin("Hier", "2025-03-01");
    ScheduleEntry fremd = termin("Fremd", "2025-03-02");
    // A UID that came from elsewhere goes out as it is, without our suffix, so the other calendar
    // can recognise its event.
    fremd.uid = "4711@anderer-kalender";
    const QString t = schreiben({hier, fremd});
    EXPECT_EQ(zeilenMit(t, "UID"), (QStringList{"UID:" + hier.id + "@kulisso", "UID:4711@anderer-kalender"}));
    const KalenderLesung l = kalenderAuswerten(t);
    ASSERT_EQ(l.eintraege.size(), 2);
    // The UID we made up on export is now stored with the entry, so writing it again would give
    // the same UID and not one built from the new id.
    EXPECT_EQ(l.eintraege[0].uid, hier.id + "@kulisso");
    EXPECT_EQ(l.eintraege[1].uid, "4711@anderer-kalender");

    // Both events share the UID, so only RECURRENCE-ID tells them apart. It names the original
    // slot, 8 March, while DTSTART holds the new day, 9 March, and it is kept as raw text.
    const KalenderLesung serie = kalenderAuswerten(
        "BEGIN:VEVENT\r\nUID:s\r\nSUMMARY:Serie\r\nDTSTART:20250301T100000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:s\r\nRECURRENCE-ID:20250308T100000\r\nSUMMARY:Verlegt\r\nDTSTART:20250309T100000\r\nEND:VEVENT\r\n");
    ASSERT_EQ(serie.eintraege.size(), 2);
    EXPECT_EQ(serie.eintraege[0].uid, "s");
    EXPECT_EQ(serie.eintraege[0].recurrenceId, "");
    EXPECT_EQ(serie.eintraege[1].uid, "s");
    EXPECT_EQ(serie.eintraege[1].recurrenceId, "20250308T100000");
}

// Past the event bound the calendar is refused with the bound in the message; at the
// bound it is read. The file's size bound holds before a byte is read.
TEST(KalenderLesen, GrenzenMitGesenktenWerten) {
    // A title alone is enough for an event to count, so dates can be left out here.
    const QString drei = QStringLiteral("BEGIN:VEVENT\r\nSUMMARY:a\r\nEND:VEVENT\r\n").repeated(3);
    EXPECT_EQ(kalenderAuswerten(drei, 3).eintraege.size(), 3);
    // Caught by hand instead of with EXPECT_THROW, because the message is to be checked in both
    // languages.
    try {
        kalenderAuswerten(drei, 2);
        ADD_FAILURE() << "not refused";
    } catch (const UnlesbarFehler& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Der Kalender hat mehr als 2 Termine.");
        EXPECT_EQ(e.englisch(), "The calendar has more than 2 events.");
    }
    QTemporaryDir dir;
    QFile f(dir.filePath("k.ics"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(drei.toUtf8());
    f.close();
    // The text is pure ASCII, so its length in characters is the file's size in bytes. Each event
    // has 37, three make 111: a file exactly as large as the bound is still read.
    EXPECT_EQ(kalenderDateiLesen(f.fileName(), drei.size(), 10).eintraege.size(), 3);
    try {
        kalenderDateiLesen(f.fileName(), 100, 10);
        ADD_FAILURE() << "not refused";
    } catch (const UnlesbarFehler& e) {
        // The bound of 100 bytes is named as 1 KB, so it is rounded up and never shown as 0. The
        // file appears by name, without its folder.
        EXPECT_EQ(QString::fromUtf8(e.what()), "„k.ics“: Die Datei ist größer als 1 KB und wird nicht gelesen.");
    }
}

// ---- Large calendars, measured in a child process --------------------------------------

// A calendar file of `n` events, written piece by piece; `voll` gives each a time span,
// a place and a UID as real calendars have them, otherwise only a title.
QString kalenderMitTerminen(const QString& pfad, qint64 n, bool voll) {
    QFile f(pfad);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n");
    QByteArray stueck;
    for (qint64 i = 0; i < n; ++i) {
        if (voll)
            stueck += "BEGIN:VEVENT\r\nUID:" + QByteArray::number(i) +
                      "@spielplan\r\nDTSTART:20260301T190000\r\nDTEND:20260301T220000\r\nSUMMARY:Vorstellung " +
                      QByteArray::number(i) + "\r\nLOCATION:Großes Haus\r\nEND:VEVENT\r\n";
        else
            stueck += "BEGIN:VEVENT\r\nSUMMARY:x\r\nEND:VEVENT\r\n";
        // Written out at about 1 MiB, so that the test process never holds a whole calendar.
        // Memory used up here could raise the starting peak of the child and hide the growth to be
        // measured.
        if (stueck.size() > (1 << 20)) {
            f.write(stueck);
            stueck.clear();
        }
    }
    f.write(stueck + "END:VCALENDAR\r\n");
    return pfad;
}

// The peak resident size of this process so far, in MiB.
long kalenderSpitzeMb() {
    // Linux gives ru_maxrss in KiB, hence the division. The peak never falls, so the difference of
    // two readings shows only what went beyond the earlier peak.
    struct rusage r {};
    ::getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss / 1024;
}

// A venue's 100,000 events import; a million (43 MB, which took the program past 3 GB)
// are refused by the event bound. Each read runs in a child process of its own, whose
// growth in peak resident size is what is measured.
TEST(KalenderGrenzen, GrosseKalenderImKindprozess) {
    if (test::kUnterAsan) GTEST_SKIP() << "sizes of memory mean nothing under AddressSanitizer";
    QTemporaryDir dir;
    const QString hundertTausend = kalenderMitTerminen(dir.filePath("spielplan.ics"), 100'000, true);
    const QString million = kalenderMitTerminen(dir.filePath("million.ics"), 1'000'000, false);
    // The file must fit the byte bound, otherwise the refusal below would come from the size and
    // say nothing about the number of events.
    ASSERT_LT(QFileInfo(million).size(), kKalenderHoechstBytes);
    // A failed EXPECT inside the child would not reach this process, so the result travels in the
    // exit code and in stderr, where the text is searched. last() is evaluated only after the size
    // is known to be right. _Exit leaves at once, without exit handlers.
    EXPECT_EXIT(
        {
            const long vorher = kalenderSpitzeMb();
            const KalenderLesung l = kalenderDateiLesen(hundertTausend);
            const long mehr = kalenderSpitzeMb() - vorher;
            std::fprintf(stderr, "termine=%lld mehr=%ld MB\n", qlonglong(l.eintraege.size()), mehr);
            std::_Exit(l.eintraege.size() == 100'000 && l.eintraege.last().uid == "99999@spielplan" && mehr < 200 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "termine=100000");
    // Here the refusal must also come early: the growth has to stay under 300 MB, so the events
    // may not all be built up first and counted afterwards. If nothing is thrown, the message
    // stays empty and the search in stderr fails.
    EXPECT_EXIT(
        {
            const long vorher = kalenderSpitzeMb();
            QString meldung;
            try {
                kalenderDateiLesen(million);
            } catch (const UnlesbarFehler& e) {
                // Copied inside the handler, because the exception and its text are gone after it.
                meldung = QString::fromUtf8(e.what());
            }
            const long mehr = kalenderSpitzeMb() - vorher;
            std::fprintf(stderr, "%s mehr=%ld MB\n", meldung.toUtf8().constData(), mehr);
            std::_Exit(mehr < 300 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "Der Kalender hat mehr als 200000 Termine.");
}

// ---- Values the reader cannot read; lines a value must not make ------------------------------

// A start of a shape that is no DATE or DATE-TIME is named and leaves its event out: no
// digits are picked out of it to put the event on a day its text does not say. An end
// of such a shape is named and only the end is lost.
TEST(KalenderLesen, UnlesbareStartwerteWerdenGenannt) {
    struct Fall {
        QString start;
        const char *datum, *zeit;  // nullptr: refused
    };
    // Signs, dashes, a ninth digit, an hour alone, seven digits of time, trailing text, words and
    // an empty value are refused. Only three shapes pass: eight digits, these with hour and
    // minute, and these with seconds, where a small t is accepted too.
    for (const Fall& f : std::vector<Fall>{
             {"-20260105", nullptr, nullptr},
             {"+20260105", nullptr, nullptr},
             {"2026-01-05", nullptr, nullptr},
             {"120260105", nullptr, nullptr},
             {"20260105T19", nullptr, nullptr},
             {"20260105T1900000", nullptr, nullptr},
             {"20260105X", nullptr, nullptr},
             {"20260105 20260106", nullptr, nullptr},
             {"heute", nullptr, nullptr},
             {"", nullptr, nullptr},
             {QStringLiteral("2026\r0105"), nullptr, nullptr},
             {"20260105", "2026-01-05", ""},
             {"20260105T1930", "2026-01-05", "19:30"},
             {"20260105t193000", "2026-01-05", "19:30"},
         }) {
        SCOPED_TRACE(f.start.toStdString());
        // Each case carries the same unreadable end, so a readable start also shows that losing
        // the end does not cost the event.
        const KalenderLesung l = kalenderAuswerten(
            QStringLiteral("BEGIN:VEVENT\r\nSUMMARY:Probe\r\nDTSTART:%1\r\nDTEND:-20260105T220000\r\nEND:VEVENT\r\n").arg(f.start));
        // A lone CR inside a value is shown as U+FFFD in the list of rejected lines, so a message
        // made from it cannot break.
        QString gezeigt = f.start;
        gezeigt.replace(u'\r', QChar(0xFFFD));
        // The order is that of the lines in the event: first the start, if it was refused, then
        // the end.
        QStringList verworfen;
        if (!f.datum) verworfen << "DTSTART:" + gezeigt;
        verworfen << "DTEND:-20260105T220000";
        EXPECT_EQ(l.verworfen, verworfen);
        if (!f.datum) {
            EXPECT_TRUE(l.eintraege.isEmpty()) << l.eintraege.value(0).date.toStdString();
            continue;
        }
        ASSERT_EQ(l.eintraege.size(), 1);
        EXPECT_EQ(l.eintraege[0].date, f.datum);
        EXPECT_EQ(l.eintraege[0].time, f.zeit);
        EXPECT_EQ(l.eintraege[0].endTime, "");
    }
}

// Entries whose fields hold line breaks and whole events (from a show file, typed or
// pasted): every value stays a value, so the export holds one event per dated entry and
// nothing else, read alike by python3-icalendar and by our reader. A UID with a control
// character is not kept where it is read, neither from a show file nor from a calendar.
TEST(KalenderSchreiben, EingeschleusteZeilenBleibenWerte) {
    // Closes the event it stands in, brings a complete one, and opens another that the writer's
    // own END:VEVENT would close. Written raw it would give a well-formed calendar with extra
    // events, so a parser that raises no error proves nothing; the events have to be counted.
    const QString boese = QStringLiteral(
        "\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:boese\r\nSUMMARY:Eingeschleust\r\nDTSTART:20990101T100000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:rest");
    Json j = termin("Aus der Datei", "2026-03-01", "19:00").toJson();
    j["uid"] = jText("x@haus" + boese);
    ScheduleEntry ausDatei = ScheduleEntry::fromJson(j);
    EXPECT_EQ(ausDatei.uid, "");
    // One character over the permitted length is enough for the UID to be dropped as a whole; it
    // is not cut, since a shortened UID would name something else.
    j["uid"] = jText(QString(kKalenderKennungHoechstens + 1, u'u'));
    EXPECT_EQ(ScheduleEntry::fromJson(j).uid, "");
    j["uid"] = jText("gut@haus");
    EXPECT_EQ(ScheduleEntry::fromJson(j).uid, "gut@haus");

    QList<ScheduleEntry> l{ausDatei};
    ScheduleEntry uid = termin("UID von Hand", "2026-03-02");
    uid.uid = "y@haus" + boese;  // set past the reader: the writer still keeps it out
    // A bare CR in a title counts as a line break and is written as \n, like an LF.
    ScheduleEntry titel = termin(QStringLiteral("Probe\rBEGIN:VEVENT\rSUMMARY:Eingeschleust"), "2026-03-03");
    titel.location = QStringLiteral("Saal") + boese;
    // Vertical tab and \x01 vanish on writing, the tab stays.
    titel.note = QStringLiteral("Notiz\x0b mit\x01 Steuerzeichen\tund Tab");
    ScheduleEntry id = termin("Id", "2026-03-04");
    // The UID is normally built from the id, so a damaged id must not get into it either. This
    // entry needs another UID, which kalenderUids reports below.
    id.id = "kaputt" + boese;
    ScheduleEntry datum = termin("Datum", "2026-03-05" + boese);  // names no day: not written
    l << uid << titel << id << datum;

    const QString t = schreiben(l, "Gerufen:\rEND:VCALENDAR");
    const QByteArray roh = t.toUtf8();
    // Checked byte by byte in both directions: a program that splits at CR alone or at LF alone
    // then sees the same lines as one that splits at CRLF.
    for (qsizetype i = 0; i < roh.size(); ++i) {
        if (roh[i] == '\r') EXPECT_TRUE(i + 1 < roh.size() && roh[i + 1] == '\n') << "a CR alone at " << i;
        if (roh[i] == '\n') EXPECT_TRUE(i > 0 && roh[i - 1] == '\r') << "an LF alone at " << i;
    }
    // Four of the five entries: the last one's date names no day.
    EXPECT_EQ(zeilenMit(t, "BEGIN:VEVENT").size(), 4);
    EXPECT_EQ(zeilenMit(t, "END:VCALENDAR").size(), 1);
    EXPECT_TRUE(zeilenMit(t, "UID:boese").isEmpty());
    EXPECT_EQ(zeilenMit(t, "SUMMARY").value(2), "SUMMARY:Probe\\nBEGIN:VEVENT\\nSUMMARY:Eingeschleust");
    EXPECT_TRUE(t.contains("DESCRIPTION:Notiz mit Steuerzeichen\tund Tab\\nGerufen:\\nEND:VCALENDAR")) << t.toStdString();

    QTemporaryDir dir;
    QFile f(dir.filePath("t.ics"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(roh);
    f.close();
    const QString aus = python(QStringLiteral(R"(
import sys, icalendar
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
for ev in cal.walk('VEVENT'):
    print(repr(str(ev['UID'])), repr(str(ev['SUMMARY'])), ev['DTSTART'].dt.isoformat())
)"),
                               {f.fileName()});
    const QStringList ereignisse = aus.trimmed().split(u'\n');
    ASSERT_EQ(ereignisse.size(), 4) << aus.toStdString();
    // The UID from the show file was dropped on reading and the one set by hand is rejected on
    // writing; both entries fall back to their id.
    EXPECT_TRUE(ereignisse[0].startsWith("'" + ausDatei.id + "@kulisso' 'Aus der Datei'")) << ereignisse[0].toStdString();
    EXPECT_TRUE(ereignisse[1].startsWith("'" + uid.id + "@kulisso' 'UID von Hand'")) << ereignisse[1].toStdString();
    EXPECT_TRUE(ereignisse[2].contains("'Probe\\nBEGIN:VEVENT\\nSUMMARY:Eingeschleust' 2026-03-03")) << ereignisse[2].toStdString();
    EXPECT_TRUE(ereignisse[3].endsWith("@kulisso' 'Id' 2026-03-04")) << ereignisse[3].toStdString();
    // 2099 occurs only in the smuggled event, so the year may turn up nowhere, whatever field it
    // might have slipped into.
    EXPECT_FALSE(aus.contains("2099")) << aus.toStdString();

    const QList<ScheduleEntry> zurueck = kalenderAuswerten(t).eintraege;
    ASSERT_EQ(zurueck.size(), 4);
    // The replacement UIDs must also differ from one another, or a calendar program would take two
    // entries for one.
    QSet<QString> uids;
    for (const ScheduleEntry& e : zurueck) uids.insert(e.uid);
    EXPECT_EQ(uids.size(), 4);
    // Index 3 is the entry with the damaged id in both lists, because the only one left out stands
    // at the end.
    EXPECT_EQ(zurueck[3].uid, kalenderUids(l)[3]);

    // A calendar's UID with a lone CR (the reader splits lines at LF only) is none.
    const KalenderLesung cr = kalenderAuswerten(QStringLiteral(
        "BEGIN:VEVENT\r\nUID:abc\rSUMMARY:x\r\nSUMMARY:Probe\r\nDTSTART:20260301\r\nRECURRENCE-ID:2026\r0301\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:ok\r\nRECURRENCE-ID:a\rb\r\nSUMMARY:Verlegt\r\nDTSTART:20260302\r\nEND:VEVENT\r\n"));
    ASSERT_EQ(cr.eintraege.size(), 2);
    EXPECT_EQ(cr.eintraege[0].uid, "");
    // This UID is fine in itself, but it goes together with the unusable RECURRENCE-ID: alone it
    // would make the moved occurrence look like the series.
    EXPECT_EQ(cr.eintraege[1].uid, "");
    EXPECT_EQ(cr.eintraege[1].recurrenceId, "");
}
