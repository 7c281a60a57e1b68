/*
 * Records errors as text entries in crash_log.txt, keeps a short trail of recent steps, and builds
 * a summary and a support report from both. All state sits behind one lock: record counts each
 * error by its signature, then appends a full block the first time and a single line for repeats.
 * Whenever the trail, the state source or the log changes through record, spur or init, the
 * fatal-signal handler gets a fresh copy. Nothing reaches the file until init has succeeded. The
 * summary parses the entry heads back out of the file, so the written head and its pattern belong
 * together.
 */
#include "utils/absturz/crash_log.h"
#include "utils/text/kurztext.h"

#include "utils/absturz/absturz_signal.h"
#include "utils/dateien/datei_sicher.h"
#include "l10n/app_localizations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSysInfo>

#include <sys/utsname.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace kulisso {

// With fewer places than steps, setzeZustandUndSpur would keep only the newest ones, and a
// signal's entry would show a shorter trail than the log's own.
static_assert(absturz_intern::kSpurPlaetze >= CrashLog::kSpurSchritte,
              "the fatal-signal handler must hold every step of the trail");

namespace {

struct Schritt {
    QDateTime zeit;
    QString text;
};

// The log's whole process state. Guarded by `sperre`; recursive because a state source
// may itself record.
struct Zustand {
    std::recursive_mutex sperre;
    // Set only after init has written its start line. While it is empty, record still counts but
    // writes nothing, and read gives an empty text.
    std::optional<QString> pfad;
    QString version;
    QString build;
    std::function<QString()> zustandFuer;
    // How often each signature was seen in this run. The count decides between a full block and a
    // repeat line, and it rises even while there is no path.
    QHash<QString, int> zaehler;
    QList<Schritt> spur;
};

// A function-local static is built on first use, so code that records during static initialisation
// already finds a working state.
Zustand& z() {
    static Zustand zustand;
    return zustand;
}

// A record that fails inside (a Qt warning from QFile reaching the message hook, a
// state source that records) must not recurse.
thread_local bool imRecord = false;

// Strips line ends so that the caller can add exactly one, whether or not the error or stack text
// brought its own.
QString ohneEndZeilen(QString s) {
    while (s.endsWith(QLatin1Char('\n')) || s.endsWith(QLatin1Char('\r'))) s.chop(1);
    return s;
}

bool anhaengen(const QString& pfad, const QString& text) {
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const QByteArray daten = text.toUtf8();
    // The flush pushes Qt's buffer out to the system, so a write that fails there still shows in
    // the result instead of going unnoticed at close.
    const bool ok = f.write(daten) == daten.size() && f.flush();
    f.close();
    return ok;
}

// The text the state source gives, trimmed, or nothing (unset, blank or failing).
std::optional<QString> zustandsZeile(const std::function<QString()>& quelle) {
    if (!quelle) return std::nullopt;
    // The source is the caller's code and may throw. Catching here costs the entry its state line,
    // not the whole entry.
    try {
        const QString s = quelle().trimmed();
        if (s.isEmpty()) return std::nullopt;
        return s;
    } catch (...) {
        return std::nullopt;
    }
}

// Hands the signal handler fresh copies of the state line and the trail. Called with
// the lock held.
void signalVorbereiten() {
    Zustand& s = z();
    // The source is asked now, because a signal handler cannot call it. A signal's entry therefore
    // shows the state as of the last record, step or change of source, not that of the crash
    // itself.
    const std::optional<QString> zeile = zustandsZeile(s.zustandFuer);
    QList<std::pair<qint64, QByteArray>> spur;
    spur.reserve(s.spur.size());
    for (const Schritt& st : s.spur) spur.append({st.zeit.toMSecsSinceEpoch(), st.text.toUtf8()});
    absturz_intern::setzeZustandUndSpur(zeile ? zeile->toUtf8() : QByteArray(), spur);
}

// The caller must hold the lock: block runs inside record, which has it, and spurText takes it
// first.
QString spurTextOhneSperre() {
    const QList<Schritt>& spur = z().spur;
    if (spur.isEmpty()) return QString();
    const QDateTime jetzt = QDateTime::currentDateTime();
    QStringList zeilen;
    for (const Schritt& st : spur) {
        const QString alter = QStringLiteral("vor ") + CrashLog::spurAlter(st.zeit.msecsTo(jetzt));
        // Pads the age to 12 columns, as the signal handler does: "vor 3.2 s" has 9 characters and
        // gets 3 blanks. A longer age is not cut.
        zeilen.append(alter.leftJustified(12, QLatin1Char(' ')) + st.text);
    }
    return zeilen.join(QLatin1Char('\n'));
}

// Builds a full entry: the head, then the explanation, state and trail where there are any, a
// blank line, the error, the stack and a closing blank line. It reads the source and the trail
// from the shared state, so it needs the lock. The head up to the area is what zusammenfassung
// matches; a change to it needs the same change in the pattern there.
QString block(const QString& zeit, const QString& bereich, const QString& signatur, const QString& tag,
              const QString& fehler, const std::optional<QString>& stack) {
    QString b = QStringLiteral("[") + zeit + QStringLiteral("] ⚠ ") + bereich + QStringLiteral(" #") + signatur;
    if (!tag.isEmpty()) b += QStringLiteral("  (") + tag + QStringLiteral(")");
    b += QLatin1Char('\n');
    if (const auto d = CrashLog::deutung(fehler)) b += QStringLiteral("   Deutung:  ") + *d + QLatin1Char('\n');
    if (const auto zeile = zustandsZeile(z().zustandFuer)) b += QStringLiteral("   Zustand:  ") + *zeile + QLatin1Char('\n');
    const QString spur = spurTextOhneSperre();
    if (!spur.isEmpty()) {
        b += QStringLiteral("   Spur:\n");
        for (const QString& zeile : spur.split(QLatin1Char('\n'))) b += QStringLiteral("     ") + zeile + QLatin1Char('\n');
    }
    b += QLatin1Char('\n');
    b += ohneEndZeilen(fehler) + QLatin1Char('\n');
    if (stack && !stack->isEmpty()) b += ohneEndZeilen(*stack) + QLatin1Char('\n');
    b += QLatin1Char('\n');
    return b;
}

// Rewrites the file with the last characters of its text when it has grown past the
// record limit. The new file replaces the old one whole (temporary file + rename).
void kuerzenWennNoetig(const QString& pfad) {
    QFileInfo info(pfad);
    // This limit counts bytes, while the piece kept below counts UTF-16 units. An "ä" is one unit
    // but two bytes, so the shortened file can hold more bytes than kBehalteneZeichen.
    if (!info.exists() || info.size() <= CrashLog::kGrenzeBeimSchreiben) return;
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) return;
    QString text = QString::fromUtf8(f.readAll());
    f.close();
    QString rest = text.right(CrashLog::kBehalteneZeichen);
    // Never begin with the second half of a surrogate pair.
    if (!rest.isEmpty() && rest.at(0).isLowSurrogate()) rest.remove(0, 1);
    // Until commit succeeds the old file stays in place, so a failure on the way leaves the log
    // long but whole.
    QSaveFile neu(pfad);
    if (!neu.open(QIODevice::WriteOnly)) return;
    neu.write(rest.toUtf8());
    if (neu.commit()) absturz_intern::setzeDatei(QFile::encodeName(pfad));  // a new file: reopen for the handler
}

}  // namespace

// ---- time and age texts ----------------------------------------------------------

QString CrashLog::isoZeit(const QDateTime& zeit) {
    // Local time without an offset, to the millisecond. The summary reads it back as local time
    // too, so ages come out right as long as the time zone stays the same.
    return zeit.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// Seconds keep one decimal, minutes and hours are rounded: 90 000 ms gives "2 min" and 3 599 999
// ms "60 min", since the unit is chosen before rounding. A negative age, as after the clock was
// set back, reads "jetzt". The signal handler repeats these texts in integer arithmetic, so both
// must change together.
QString CrashLog::spurAlter(qint64 ms) {
    if (ms < 1000) return QStringLiteral("jetzt");
    if (ms < 60'000) return QString::number(ms / 1000.0, 'f', 1) + QStringLiteral(" s");
    if (ms < 3'600'000) return QString::number(std::lround(ms / 60'000.0)) + QStringLiteral(" min");
    return QString::number(std::lround(ms / 3'600'000.0)) + QStringLiteral(" h");
}

// Minutes, hours and days are cut off, not rounded: 7199 s is still "vor 1 h". Months are rounded
// from 30-day units, so 44 days give 1 and 45 give 2. A time in the future falls under "gerade
// eben".
QString CrashLog::umgangssprachlich(qint64 sekunden) {
    if (sekunden < 60) return QStringLiteral("gerade eben");
    if (sekunden < 3600) return QStringLiteral("vor %1 min").arg(sekunden / 60);
    if (sekunden < 86'400) return QStringLiteral("vor %1 h").arg(sekunden / 3600);
    const qint64 tage = sekunden / 86'400;
    if (tage < 30) return AppLocalizations::anzahlIn(tage, QStringLiteral("vor %1 Tag"), QStringLiteral("vor %1 Tagen"));
    return AppLocalizations::anzahlIn(std::lround(tage / 30.0), QStringLiteral("vor %1 Monat"), QStringLiteral("vor %1 Monaten"));
}

// An exception_ptr does not show its content, so it is thrown again and caught by type. A null
// pointer must be sorted out first, because rethrowing one is undefined.
QString CrashLog::fehlerText(const std::exception_ptr& fehler) {
    if (!fehler) return QStringLiteral("Unbekannter Fehler");
    try {
        std::rethrow_exception(fehler);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (const QString& s) {
        return s;
    } catch (const char* s) {
        return QString::fromUtf8(s);
    } catch (...) {
        return QStringLiteral("Unbekannter Fehler (keine std::exception)");
    }
}

// ---- classification --------------------------------------------------------------

QString CrashLog::bereichVon(const QString& tag) {
    // The first match wins, so the order decides for tags that fit several areas: "shared-import"
    // belongs to TEAM-ORDNER and "media-export" to EXPORT. Case does not matter. A tag that fits
    // nothing becomes its own area in capitals, and an empty one SONSTIGES.
    const QString t = tag.toLower();
    if (t.startsWith(QLatin1String("shared-")) || t.startsWith(QLatin1String("baseline-")))
        return QStringLiteral("TEAM-ORDNER");
    if (t.startsWith(QLatin1String("session-"))) return QStringLiteral("LIVE-SITZUNG");
    if (t == QLatin1String("persist") || t == QLatin1String("backup") || t == QLatin1String("restore-backup"))
        return QStringLiteral("SPEICHERN");
    if (t.contains(QLatin1String("umzug"))) return QStringLiteral("UMZUG");
    if (t.contains(QLatin1String("import"))) return QStringLiteral("IMPORT");
    if (t.contains(QLatin1String("export"))) return QStringLiteral("EXPORT");
    if (t.contains(QLatin1String("media")) || t.contains(QLatin1String("player")) || t.contains(QLatin1String("mpv")))
        return QStringLiteral("MEDIEN");
    if (t.contains(QLatin1String("showcontrol")) || t.contains(QLatin1String("osc")) || t.contains(QLatin1String("midi")))
        return QStringLiteral("SHOWCONTROL");
    if (t == tagAnzeige().toLower()) return QStringLiteral("ANZEIGE");
    if (t == QLatin1String("zone") || t == tagUnbehandelt().toLower()) return QStringLiteral("PROGRAMM");
    return tag.isEmpty() ? QStringLiteral("SONSTIGES") : tag.toUpper();
}

// Looks for known fragments in the error text and gives the explanation of the first rule that has
// one; without a match the entry simply has no such line.
std::optional<QString> CrashLog::deutung(const QString& fehlerText) {
    struct Regel {
        std::initializer_list<const char*> teile;
        const char* erklaerung;
    };
    // Rules are tried from top to bottom, and a fragment may be part of a longer one: "errno = 28"
    // contains "errno = 2", so the rule for the full disk has to stand above the one for the
    // missing file.
    static const Regel regeln[] = {
        {{"lock failed", "errno = 35"},
         "Kulisso läuft offenbar schon. Zwei Fassungen können nicht gleichzeitig an dieselben Daten. Die zweite "
         "beenden, dann diese neu starten."},
        {{"no space left", "errno = 28"}, "Die Festplatte ist voll. Speichern und Sicherungen schlagen fehl, bis Platz frei ist."},
        {{"operation not permitted", "errno = 1"},
         "Das Betriebssystem verweigert den Zugriff. Meist fehlt die Freigabe für den Ordner, oder das Laufwerk ist "
         "schreibgeschützt."},
        {{"no such file", "errno = 2"},
         "Eine Datei ist nicht mehr da, wo sie war. Bei geteilten Produktionen: Ist der Server-Ordner noch verbunden?"},
        {{"box has already been closed", "box not found"},
         "Der Datenspeicher war schon zu, als noch geschrieben werden sollte. Das passiert, wenn Kulisso während eines "
         "Speichervorgangs beendet wird."},
        {{"unknown typeid", "cannot read, unknown"},
         "Die Datei stammt aus einer neueren Kulisso-Fassung als dieser. Erst aktualisieren, dann öffnen."},
        {{"formatexception", "unexpected character"},
         "Eine Datei ist beschädigt oder halb geschrieben. Bei geteilten Produktionen hilft meist der letzte "
         "Sicherungsstand."},
        {{"socketexception", "connection refused", "connection reset"},
         "Die Gegenstelle war nicht erreichbar. Bei Showcontrol: Läuft das Pult und stimmen Adresse und Port?"},
        {{"timeout", "timed out"},
         "Die Gegenstelle hat nicht rechtzeitig geantwortet. Im Haus meist das WLAN, seltener der Server-Ordner."},
        {{"handshake", "certificate"},
         "Die verschlüsselte Verbindung kam nicht zustande. Oft ein Filter im Hausnetz oder eine falsch gestellte Uhr."},
        {{"mpv", "loadlist", "m_config_cache"},
         "Die Medienwiedergabe hat abgebrochen. Wenn das wiederholt beim selben Stück passiert: Datei einmal neu laden."},
        {{"out of memory", "exhausted"},
         "Der Arbeitsspeicher war erschöpft. Meist ein sehr großes Regiebuch-PDF oder viele geöffnete Produktionen "
         "gleichzeitig."},
        {{"renderflex", "overflowed"},
         "Ein Teil der Oberfläche passte nicht ins Fenster. Kein Datenverlust, aber etwas war abgeschnitten. Fenster "
         "vergrößern hilft meist."},
    };
    // The text is lowered before the search, so a fragment with a capital letter would never
    // match. Fragments are compared as Latin-1 and should stay ASCII; the explanations are read as
    // UTF-8.
    const QString text = fehlerText.toLower();
    for (const Regel& r : regeln) {
        for (const char* teil : r.teile) {
            if (text.contains(QLatin1String(teil))) return QString::fromUtf8(r.erklaerung);
        }
    }
    return std::nullopt;
}

// Gives the same short code to errors that differ only in details. The key joins the tag, the
// first line of the error and the first stack line that mentions "kulisso", so the same message
// from another place counts as a different error.
QString CrashLog::signatur(const QString& tag, const QString& fehlerText, const std::optional<QString>& stack) {
    static const QRegularExpression ziffern(QStringLiteral("[0-9]+"));
    static const QRegularExpression zeilenNummer(QStringLiteral(":[0-9]+"));
    QString ersteZeile = fehlerText.section(QLatin1Char('\n'), 0, 0);
    // Each run of digits becomes one "#": "Zeile 12 fehlt" and "Zeile 7 fehlt" both turn into
    // "Zeile # fehlt" and share a signature.
    ersteZeile.replace(ziffern, QStringLiteral("#"));
    QString eigenerRahmen;
    if (stack) {
        for (const QString& zeile : stack->split(QLatin1Char('\n'))) {
            if (zeile.contains(QLatin1String("kulisso"))) {
                eigenerRahmen = zeile.trimmed();
                // Line numbers go, so that the signature outlasts edits elsewhere in the source
                // file: "kulisso/a.cpp:120" becomes "kulisso/a.cpp".
                eigenerRahmen.remove(zeilenNummer);
                break;
            }
        }
    }
    const QByteArray schluessel =
        (tag + QLatin1Char('|') + ersteZeile + QLatin1Char('|') + eigenerRahmen).toUtf8();
    // FNV-1a over the key's UTF-8 bytes: fixed constants, so the same text gives the
    // same signature on every run and every computer (unlike the seeded qHash).
    quint32 h = 2166136261u;
    for (const char c : schluessel) {
        h ^= static_cast<quint8>(c);
        h *= 16777619u;
    }
    // Keeps the low 20 bits. The largest value, 1 048 575, is "mh33" in base 36, so four
    // characters always suffice, and small values are padded: 35 gives "000z".
    return QString::number(h & 0xFFFFFu, 36).rightJustified(4, QLatin1Char('0'));
}

// ---- init, record, trail ---------------------------------------------------------

void CrashLog::init(const QString& version, const QString& build, const QString& ordner) {
    // Opens the log for a run. The path is cleared first and set again only at the end, so each
    // early return leaves logging off instead of half set up. Steps noted before this call stay in
    // the trail.
    std::lock_guard lock(z().sperre);
    Zustand& s = z();
    s.version = version;
    s.build = build;
    s.pfad.reset();
    // Closes the handler's file as well, so that a signal during the set-up does not write into
    // the previous log.
    absturz_intern::setzeDatei(QByteArray());
    try {
        if (!legePrivatenOrdnerAn(ordner)) return;
        const QString pfad = QDir(ordner).filePath(QStringLiteral("crash_log.txt"));
        QFileInfo info(pfad);
        if (info.exists() && info.size() > kGrenzeBeimStart) {
            QFile f(pfad);
            // Opening with Truncate is what empties the file. At the start the whole log goes,
            // while kuerzenWennNoetig keeps its end during a run.
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        }
        const QString start = QStringLiteral("\n──────── Start ") + isoZeit(QDateTime::currentDateTime()) +
                              QStringLiteral(" · Kulisso ") + version + QStringLiteral(" (") + build +
                              QStringLiteral(") ────────\n");
        // Doubles as the test whether the file can be written: if the start line fails, the log
        // stays off.
        if (!anhaengen(pfad, start)) return;
        machePrivat(pfad);
        s.pfad = pfad;
        absturz_intern::setzeDatei(QFile::encodeName(pfad));
        // Gives the handler its first copy for this file, so a signal before the first step or
        // record already finds the state and any earlier trail.
        signalVorbereiten();
    } catch (...) {
        s.pfad.reset();
    }
}

std::optional<QString> CrashLog::pfad() {
    std::lock_guard lock(z().sperre);
    return z().pfad;
}

// Every other overload turns its error into text and ends up here. The function lets no exception
// out, so it can be called from error handling; the entry itself may be lost on failure.
void CrashLog::record(const QString& fehler, const std::optional<QString>& stack, const QString& tag, bool nachweis) {
    // The flag is per thread: a nested call on the same thread is dropped, while other threads
    // wait at the lock and then write their own entries.
    if (imRecord) return;
    imRecord = true;
    try {
        std::lock_guard lock(z().sperre);
        Zustand& s = z();
        const QString zeit = isoZeit(QDateTime::currentDateTime());
        const QString bereich = bereichVon(tag);
        const QString sig = signatur(tag, fehler, stack);
        const int anzahl = ++s.zaehler[sig];
        if (s.pfad) {
            // Shortens before appending, so the new entry is kept whole even if it takes the file
            // over the limit until the next record.
            kuerzenWennNoetig(*s.pfad);
            // With nachweis set, a repeat gets the full block too, with the trail and state of
            // that moment.
            if (anzahl == 1 || nachweis) {
                anhaengen(*s.pfad, block(zeit, bereich, sig, tag, fehler, stack));
            } else {
                // A repeat keeps the same head, so the summary counts it as well: one block and
                // two of these lines, the last ending in "zum 3. Mal", make three errors.
                anhaengen(*s.pfad, QStringLiteral("[") + zeit + QStringLiteral("] ⚠ ") + bereich + QStringLiteral(" #") +
                                       sig + QStringLiteral(" · dasselbe zum %1. Mal\n").arg(anzahl));
            }
            signalVorbereiten();
        }
    } catch (...) {
        // A failing write loses this entry only.
    }
    // Reached after a failure too, since the catch above takes everything. If the flag stayed set,
    // this thread would never record again.
    imRecord = false;
}

void CrashLog::record(const std::exception& fehler, const std::optional<QString>& stack, const QString& tag,
                      bool nachweis) {
    record(QString::fromUtf8(fehler.what()), stack, tag, nachweis);
}

void CrashLog::record(const std::exception_ptr& fehler, const std::optional<QString>& stack, const QString& tag,
                      bool nachweis) {
    record(fehlerText(fehler), stack, tag, nachweis);
}

// Works before init as well. Once the trail is full, each new step pushes out the oldest. Every
// call encodes the whole trail anew and asks the state source, so steps suit user actions rather
// than tight loops.
void CrashLog::spur(const QString& text) {
    try {
        std::lock_guard lock(z().sperre);
        Zustand& s = z();
        s.spur.append({QDateTime::currentDateTime(), text});
        while (s.spur.size() > kSpurSchritte) s.spur.removeFirst();
        signalVorbereiten();
    } catch (...) {
    }
}

QString CrashLog::spurText() {
    std::lock_guard lock(z().sperre);
    return spurTextOhneSperre();
}

// The new source is called at once, under the lock, and later on whichever thread records or adds
// a step. It must be ready before it is passed in and must outlive its use; an empty function
// takes the state line away.
void CrashLog::setzeZustandsquelle(std::function<QString()> quelle) {
    std::lock_guard lock(z().sperre);
    z().zustandFuer = std::move(quelle);
    signalVorbereiten();
}

QString CrashLog::read() {
    // Only fetching the path takes the lock; the file is read without it, so a slow read does not
    // hold up other threads that record.
    const auto p = path();
    if (!p) return QString();
    QFile f(*p);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

void CrashLog::clear() {
    const auto p = path();
    if (!p) return;
    QFile f(*p);
    // Empties the file in place instead of removing it. The handler holds this file open for
    // appending, and after a removal it would write into a file no longer reachable by its name.
    if (f.exists()) f.resize(0);
}

std::optional<QString> CrashLog::path() {
    std::lock_guard lock(z().sperre);
    return z().pfad;
}

// Puts the log back to its state before init. The source and the trail are cleared before
// signalVorbereiten, so the handler's copy ends up empty too.
void CrashLog::neuerLauf() {
    std::lock_guard lock(z().sperre);
    Zustand& s = z();
    s.pfad.reset();
    s.version.clear();
    s.build.clear();
    s.zustandFuer = nullptr;
    s.zaehler.clear();
    s.spur.clear();
    absturz_intern::setzeDatei(QByteArray());
    signalVorbereiten();
}

// ---- summary and report ----------------------------------------------------------

QString CrashLog::zusammenfassung() {
    const QString text = read();
    if (text.trimmed().isEmpty()) return QStringLiteral("Keine Einträge, alles in Ordnung.");
    // Matches the head that block and the repeat line write: the time in brackets, the sign, then
    // the area in capitals and hyphens, which covers every fixed name bereichVon returns.
    static const QRegularExpression eintrag(QStringLiteral("^\\[([^\\]]*)\\] ⚠ ([A-ZÄÖÜ-]+)"));
    static const QRegularExpression altesFormat(QStringLiteral("^\\[[0-9]{4}-"));
    const QStringList zeilen = text.split(QLatin1Char('\n'));
    int gesamt = 0;
    QList<std::pair<QString, int>> proBereich;  // in order of first appearance
    std::optional<QDateTime> zuletzt;
    for (const QString& zeile : zeilen) {
        const auto m = eintrag.match(zeile);
        if (!m.hasMatch()) continue;
        ++gesamt;
        const QString bereich = m.captured(2);
        auto it = std::find_if(proBereich.begin(), proBereich.end(), [&](const auto& p) { return p.first == bereich; });
        if (it == proBereich.end()) proBereich.append({bereich, 1});
        else ++it->second;
        const QDateTime t = QDateTime::fromString(m.captured(1), Qt::ISODateWithMs);
        // Entries are appended, so the last valid time in the file is taken as the newest; a head
        // with an unreadable time still counts as an error.
        if (t.isValid()) zuletzt = t;
    }
    // The looser pattern is tried only when no current head was found, because it would match
    // those as well.
    if (gesamt == 0) {
        int alt = 0;
        for (const QString& zeile : zeilen) {
            if (altesFormat.match(zeile).hasMatch()) ++alt;
        }
        if (alt > 0)
            return AppLocalizations::anzahlIn(alt, QStringLiteral("%1 Eintrag aus einer früheren Fassung, ohne Zuordnung."),
                                              QStringLiteral("%1 Einträge aus einer früheren Fassung, ohne Zuordnung."));
        return QStringLiteral("Keine Fehler vermerkt, nur Startzeilen.");
    }
    // A stable sort keeps areas with equal counts in order of first appearance: IMPORT 2, MEDIEN
    // 5, EXPORT 2 becomes MEDIEN, IMPORT, EXPORT. Only the first three are named, but the total
    // covers all.
    std::stable_sort(proBereich.begin(), proBereich.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    QStringList oben;
    for (qsizetype i = 0; i < proBereich.size() && i < 3; ++i)
        oben.append(proBereich[i].first + QLatin1Char(' ') + QString::number(proBereich[i].second) + QStringLiteral("×"));
    QString s = AppLocalizations::anzahlIn(gesamt, QStringLiteral("%1 Fehler"), QStringLiteral("%1 Fehler"));
    if (zuletzt) s += QStringLiteral(", zuletzt ") + umgangssprachlich(zuletzt->secsTo(QDateTime::currentDateTime()));
    return s + QStringLiteral(".  ") + oben.join(QStringLiteral(" · "));
}

QString CrashLog::systemAngaben() {
    QString version, build;
    {
        std::lock_guard lock(z().sperre);
        version = z().version;
        build = z().build;
    }
    // The system's name and version from /etc/os-release, the kernel from uname.
    QString osName;
    QFile osRelease(QStringLiteral("/etc/os-release"));
    if (osRelease.open(QIODevice::ReadOnly)) {
        for (const QByteArray& zeile : osRelease.readAll().split('\n')) {
            if (zeile.startsWith("PRETTY_NAME=")) {
                osName = QString::fromUtf8(zeile.mid(12)).trimmed();
                // The size check keeps a lone quotation mark, which both starts and ends the text,
                // from being taken for a pair.
                if (osName.size() >= 2 && osName.startsWith(QLatin1Char('"')) && osName.endsWith(QLatin1Char('"')))
                    osName = osName.mid(1, osName.size() - 2);
            }
        }
    }
    struct utsname u {};
    const bool unameOk = uname(&u) == 0;
    QString systemText = osName;
    if (unameOk) {
        if (!systemText.isEmpty()) systemText += QStringLiteral(", ");
        systemText += QStringLiteral("Kernel ") + QString::fromUtf8(u.release);
    }
    QString modell;
    QFile dmi(QStringLiteral("/sys/devices/virtual/dmi/id/product_name"));
    if (dmi.open(QIODevice::ReadOnly)) modell = QString::fromUtf8(dmi.readAll()).trimmed();
    // The machine type from uname follows the model in brackets, or takes its place when the model
    // file gave nothing. The line is left out only when both are missing.
    if (unameOk) modell = modell.isEmpty() ? QString::fromUtf8(u.machine) : modell + QStringLiteral(" (") + QString::fromUtf8(u.machine) + QLatin1Char(')');

    QString s = QStringLiteral("Kulisso:      ") + version + QStringLiteral(" (") + build + QStringLiteral(")\n") +
                QStringLiteral("System:       linux ") + systemText + QLatin1Char('\n') +
                QStringLiteral("Sprache:      ") + QLocale::system().name() + QLatin1Char('\n') +
                QStringLiteral("Rechnername:  ") + QSysInfo::machineHostName() + QLatin1Char('\n');
    if (!modell.isEmpty()) s += QStringLiteral("Modell:       ") + modell + QLatin1Char('\n');
    return ohneEndLeerraum(s);
}

QString CrashLog::supportBericht(const QString& produktion) {
    QString r;
    auto zeile = [&r](const QString& s) { r += s + QLatin1Char('\n'); };
    // Runs one section and puts in the substitute text if it throws, so that a failing part does
    // not cost the rest of the report.
    auto sicher = [](const std::function<QString()>& teil, const QString& ersatz) {
        try {
            return teil();
        } catch (...) {
            return ersatz;
        }
    };
    zeile(QStringLiteral("═══ Kulisso Diagnose-Bericht ═══"));
    zeile(QStringLiteral("erstellt: ") + isoZeit(QDateTime::currentDateTime()));
    zeile(QString());
    zeile(QStringLiteral("── Kurzfassung ──"));
    zeile(sicher([] { return zusammenfassung(); }, QStringLiteral("(nicht lesbar)")));
    zeile(QString());
    zeile(QStringLiteral("── Gerät und Fassung ──"));
    zeile(sicher([] { return systemAngaben(); }, QStringLiteral("(nicht ermittelbar)")));
    if (!produktion.isEmpty()) {
        zeile(QString());
        zeile(QStringLiteral("── Produktion ──"));
        zeile(produktion);
    }
    zeile(QString());
    zeile(QStringLiteral("── Abstürze laut Betriebssystem ──"));
    const QString abstuerze = sicher([] { return systemAbstuerze(); }, QString());
    // An empty result and a failed query look the same here, which is why the text names both
    // possibilities.
    zeile(abstuerze.isEmpty() ? QStringLiteral("keine gefunden (gut), oder das Betriebssystem legt keine ab") : abstuerze);
    const QString spur = spurText();
    if (!spur.isEmpty()) {
        zeile(QString());
        zeile(QStringLiteral("── Die letzten Handgriffe in dieser Sitzung ──"));
        zeile(spur);
    }
    zeile(QString());
    zeile(QStringLiteral("── Protokoll der App ──"));
    // The log goes in whole and last, so the short sections stay at the top however long it is.
    const QString text = read();
    zeile(text.trimmed().isEmpty() ? QStringLiteral("leer") : text);
    return r;
}

}  // namespace kulisso
