#include "utils/dateien/umbenennungen.h"

#include "models/json_lesen.h"
#include "quelm/io/file_system.h"
#include "utils/dateien/datei_sicher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>

namespace kulisso {

namespace {

// A record is a list of paths; one far above what any operation writes is no record.
constexpr qint64 kProtokollHoechstens = 256LL * 1024 * 1024;

const char* const kStandVorbereitet = "vorbereitet";
const char* const kStandLaeuft = "laeuft";
const char* const kStandFertig = "fertig";

struct UbSchritt {
    QString neu, ziel, alt;  // absolute; `alt` empty where nothing lay at `ziel`
};

// What a record holds, with absolute paths.
struct UbProtokoll {
    QString datei;  // the record's own path
    QString art, wurzel, stand;
    bool vorwaerts = false;
    bool eigeneNeue = false;
    bool alteBehalten = false;
    bool einzeln = false;
    QList<UbSchritt> schritte;
    QStringList ordner, reste;
};

// The lock of the journal folder: every operation holds it shared from its record on, a
// start's pass takes it exclusively and leaves everything alone when it cannot, since
// then an operation is running (in another process with the same data folder, or in
// this one). The descriptor; -1 when the lock was not taken.
int ubSperreNehmen(const QString& protokolle, int art) {
    const int fd = ::open(QFile::encodeName(protokolle + QStringLiteral("/.laufend")).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    int r;
    do {
        r = ::flock(fd, art);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool ubDa(const QString& p) {
    struct stat st {};
    return ::lstat(QFile::encodeName(p).constData(), &st) == 0;
}

bool ubIstOrdner(const QString& p) {
    struct stat st {};
    return ::lstat(QFile::encodeName(p).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A file through the file system, a folder (never a link's target) with all it holds.
void ubEntfernen(const QString& p, FileSystem& fs) {
    if (ubIstOrdner(p)) {
        if (!QDir(p).removeRecursively()) throw DateiFehler(p + QStringLiteral(": lässt sich nicht ganz entfernen"));
    } else if (ubDa(p)) {
        fs.removeFile(p);
    }
}

QString ubRelativ(const UbProtokoll& p, const QString& pfad) { return QDir(p.wurzel).relativeFilePath(pfad); }

// The root as the start of the paths inside it: with one "/" at its end, the file
// system's root ("/") as it is.
QString ubUnter(const QString& wurzel) { return wurzel.endsWith(QLatin1Char('/')) ? wurzel : wurzel + QLatin1Char('/'); }

// A path of a record: relative, clean and inside the root.
std::optional<QString> ubAbsolut(const QString& wurzel, const Json& wert) {
    if (!wert.is_string()) return std::nullopt;
    const QString rel = qText(wert);
    if (rel.isEmpty() || QDir::isAbsolutePath(rel) || QDir::cleanPath(rel) != rel || rel == u".." ||
        rel.startsWith(QStringLiteral("../")))
        return std::nullopt;
    return ubUnter(wurzel) + rel;
}

QByteArray ubText(const UbProtokoll& p) {
    const auto rel = [&](const QString& pfad) { return ubRelativ(p, pfad).toStdString(); };
    Json schritte = Json::array();
    for (const UbSchritt& s : p.schritte) {
        Json e = Json::object();
        e["neu"] = rel(s.neu);
        e["ziel"] = rel(s.ziel);
        if (!s.alt.isEmpty()) e["alt"] = rel(s.alt);
        schritte.push_back(std::move(e));
    }
    Json ordner = Json::array(), reste = Json::array();
    for (const QString& o : p.ordner) ordner.push_back(rel(o));
    for (const QString& r : p.reste) reste.push_back(rel(r));
    Json j = Json::object();
    j["version"] = 1;
    j["art"] = p.art.toStdString();
    j["wurzel"] = p.wurzel.toStdString();
    j["richtung"] = p.vorwaerts ? "vorwaerts" : "zurueck";
    j["stand"] = p.stand.toStdString();
    j["eigeneNeue"] = p.eigeneNeue;
    j["alteBehalten"] = p.alteBehalten;
    j["einzeln"] = p.einzeln;
    j["schritte"] = std::move(schritte);
    j["ordner"] = std::move(ordner);
    j["reste"] = std::move(reste);
    return QByteArray::fromStdString(j.dump());
}

// Written beside, synced, renamed over the record and the folder synced: a record is
// always whole, the old one or the new one.
void ubSchreiben(const UbProtokoll& p, FileSystem& fs) {
    const QByteArray text = ubText(p);
    const QString teil = p.datei + QStringLiteral(".tmp-") + QString::number(jetztMikros());
    try {
        std::unique_ptr<FileHandle> f = fs.open(teil, FileSystem::OpenMode::Truncate);
        f->writeAt(0, QByteArrayView(text));
        f->sync();
        f->close();
        fs.renameFile(teil, p.datei);
    } catch (...) {
        entferneDateiStill(teil);
        throw;
    }
    fs.syncFolder(QFileInfo(p.datei).absolutePath());
}

UbProtokoll ubLesen(const QString& datei) {
    const QFileInfo fi(datei);
    const QByteArray text = liesAusOrdner(fi.absolutePath(), fi.fileName(), kProtokollHoechstens);
    const Json j = liesJsonBegrenzt(text.constData(), text.constData() + text.size());
    const auto feld = [&](const char* name) -> const Json& {
        static const Json nichts;
        const auto it = j.is_object() ? j.find(name) : j.end();
        return it == j.end() ? nichts : *it;
    };
    if (!feld("version").is_number_integer() || feld("version").get<int>() != 1)
        throw DateiFehler(datei + QStringLiteral(": unbekannte Fassung"));
    UbProtokoll p;
    p.datei = datei;
    if (!feld("art").is_string() || !feld("wurzel").is_string() || !feld("stand").is_string())
        throw DateiFehler(datei + QStringLiteral(": unvollständig"));
    p.art = qText(feld("art"));
    p.wurzel = qText(feld("wurzel"));
    p.stand = qText(feld("stand"));
    if (!QDir::isAbsolutePath(p.wurzel) || QDir::cleanPath(p.wurzel) != p.wurzel)
        throw DateiFehler(datei + QStringLiteral(": kein gültiger Ordner"));
    if (p.stand != QLatin1String(kStandVorbereitet) && p.stand != QLatin1String(kStandLaeuft) &&
        p.stand != QLatin1String(kStandFertig))
        throw DateiFehler(datei + QStringLiteral(": unbekannter Stand"));
    p.vorwaerts = feld("richtung") == "vorwaerts";
    p.eigeneNeue = feld("eigeneNeue") == true;
    p.alteBehalten = feld("alteBehalten") == true;
    p.einzeln = feld("einzeln") == true;
    const auto pfad = [&](const Json& w) {
        const std::optional<QString> a = ubAbsolut(p.wurzel, w);
        if (!a) throw DateiFehler(datei + QStringLiteral(": Pfad außerhalb des Ordners"));
        return *a;
    };
    if (feld("schritte").is_array())
        for (const Json& e : feld("schritte")) {
            if (!e.is_object()) throw DateiFehler(datei + QStringLiteral(": Schritt unlesbar"));
            UbSchritt s{pfad(e.value("neu", Json())), pfad(e.value("ziel", Json())), {}};
            if (e.contains("alt")) s.alt = pfad(e["alt"]);
            p.schritte.append(std::move(s));
        }
    if (feld("ordner").is_array())
        for (const Json& o : feld("ordner")) p.ordner << pfad(o);
    if (feld("reste").is_array())
        for (const Json& r : feld("reste")) p.reste << pfad(r);
    return p;
}

// The folders whose entries the steps change.
QStringList ubBetroffeneOrdner(const UbProtokoll& p) {
    QStringList r;
    const auto dazu = [&](const QString& pfad) {
        if (pfad.isEmpty()) return;
        const QString o = QFileInfo(pfad).absolutePath();
        if (!r.contains(o)) r << o;
    };
    for (const UbSchritt& s : p.schritte) {
        dazu(s.neu);
        dazu(s.ziel);
        dazu(s.alt);
    }
    return r;
}

void ubOrdnerSynchronisieren(const UbProtokoll& p, FileSystem& fs, bool streng) {
    for (const QString& o : ubBetroffeneOrdner(p)) {
        if (!ubIstOrdner(o)) continue;
        try {
            fs.syncFolder(o);
        } catch (...) {
            if (streng) throw;
        }
    }
}

// The steps not yet done, in order; a step is done once its new file has left its place.
// Throws at the first one that cannot be done; for a record whose steps stand each on its
// own, goes on and returns the new files of those left as they were.
QStringList ubVorwaerts(const UbProtokoll& p, FileSystem& fs) {
    QStringList geblieben;
    for (const UbSchritt& s : p.schritte) {
        if (!ubDa(s.neu)) continue;
        try {
            if (ubDa(s.ziel)) {
                if (s.alt.isEmpty() || ubDa(s.alt)) throw DateiFehler(s.ziel + QStringLiteral(": Ziel ist belegt"));
                fs.renameFile(s.ziel, s.alt);
            }
            const QString eltern = QFileInfo(s.ziel).absolutePath();
            if (!ubIstOrdner(eltern) && !QDir().mkpath(eltern))
                throw DateiFehler(eltern + QStringLiteral(": Ordner kann nicht angelegt werden"));
            fs.renameFile(s.neu, s.ziel);
        } catch (const std::exception&) {
            if (!p.einzeln) throw;
            geblieben << s.neu;
        }
    }
    return geblieben;
}

// After the last step: what was set aside and the rests go, then the record.
void ubAufraeumen(const UbProtokoll& p, FileSystem& fs) {
    if (!p.alteBehalten)
        for (const UbSchritt& s : p.schritte)
            if (!s.alt.isEmpty()) ubEntfernen(s.alt, fs);
    for (const QString& r : p.reste) ubEntfernen(r, fs);
    ubOrdnerSynchronisieren(p, fs, false);
    fs.removeFile(p.datei);
    try {
        fs.syncFolder(QFileInfo(p.datei).absolutePath());
    } catch (...) {
    }
}

// Every step done taken back, newest first; the operation's own files, its rests and its
// empty folders removed, then the record. The targets that could not be put back; with
// any, nothing else is removed and the record stays.
QStringList ubZurueck(const UbProtokoll& p, FileSystem& fs) {
    QStringList nicht;
    const bool umbenannt = p.stand != QLatin1String(kStandVorbereitet);
    for (qsizetype i = p.schritte.size() - 1; umbenannt && i >= 0; --i) {
        const UbSchritt& s = p.schritte[i];
        try {
            // The new one took the name: back to where it was written.
            if (!ubDa(s.neu) && ubDa(s.ziel) && (s.alt.isEmpty() || ubDa(s.alt))) fs.renameFile(s.ziel, s.neu);
            // The old one was set aside: back to its name.
            if (!s.alt.isEmpty() && ubDa(s.alt)) {
                if (ubDa(s.ziel)) throw DateiFehler(s.ziel + QStringLiteral(": Ziel ist belegt"));
                fs.renameFile(s.alt, s.ziel);
            }
        } catch (const std::exception&) {
            nicht << ubRelativ(p, s.ziel);
        }
    }
    if (!nicht.isEmpty()) return nicht;
    if (p.eigeneNeue)
        for (const UbSchritt& s : p.schritte) ubEntfernen(s.neu, fs);
    for (const QString& r : p.reste) ubEntfernen(r, fs);
    for (qsizetype i = p.ordner.size() - 1; i >= 0; --i) QDir().rmdir(p.ordner[i]);
    ubOrdnerSynchronisieren(p, fs, false);
    fs.removeFile(p.datei);
    try {
        fs.syncFolder(QFileInfo(p.datei).absolutePath());
    } catch (...) {
    }
    return nicht;
}

}  // namespace

QString umbenennungsProtokolle(const QString& datenOrdner) { return datenOrdner + QStringLiteral("/umbenennungen"); }

struct Umbenennungen::Daten {
    FileSystem& fs;
    UbProtokoll p;
    QString protokolle;
    QString stempel;
    int sperre = -1;  // the journal folder's lock, shared, from `anmelden` on
};

Umbenennungen::Umbenennungen(const QString& protokolle, const QString& art, const QString& wurzel, Richtung richtung,
                             FileSystem& fs)
    : d(std::make_unique<Daten>(Daten{fs, {}, QDir::cleanPath(protokolle), QString::number(jetztMikros())})) {
    d->p.art = art;
    d->p.wurzel = QDir::cleanPath(QDir(wurzel).absolutePath());
    d->p.vorwaerts = richtung == Richtung::vorwaerts;
    d->p.datei = d->protokolle + QLatin1Char('/') + art + QLatin1Char('-') + d->stempel + QStringLiteral(".json");
}

Umbenennungen::~Umbenennungen() {
    if (d->sperre >= 0) ::close(d->sperre);
}

const QString& Umbenennungen::stempel() const { return d->stempel; }
const QString& Umbenennungen::protokoll() const { return d->p.datei; }

void umbenennungAbschliessen(const QString& protokoll, FileSystem& fs) {
    if (!ubDa(protokoll)) return;
    ubAufraeumen(ubLesen(protokoll), fs);
}

void Umbenennungen::ersetzen(const QString& neu, const QString& ziel, const QString& alt) {
    UbSchritt s{QDir::cleanPath(neu), QDir::cleanPath(ziel), {}};
    if (ubDa(s.ziel)) s.alt = alt.isEmpty() ? s.ziel + QStringLiteral(".alt-") + d->stempel : QDir::cleanPath(alt);
    d->p.schritte.append(std::move(s));
}

void Umbenennungen::eigeneNeue(bool ja) { d->p.eigeneNeue = ja; }
void Umbenennungen::alteBehalten(bool ja) { d->p.alteBehalten = ja; }
void Umbenennungen::einzeln(bool ja) { d->p.einzeln = ja; }
void Umbenennungen::ordner(const QString& pfad) { d->p.ordner << QDir::cleanPath(pfad); }
void Umbenennungen::rest(const QString& pfad) { d->p.reste << QDir::cleanPath(pfad); }

void Umbenennungen::anmelden() {
    const QString wurzel = ubUnter(d->p.wurzel);
    const auto innen = [&](const QString& pfad) { return pfad.startsWith(wurzel); };
    for (const UbSchritt& s : std::as_const(d->p.schritte))
        if (!innen(s.neu) || !innen(s.ziel) || (!s.alt.isEmpty() && !innen(s.alt)))
            throw DateiFehler(s.ziel + QStringLiteral(": außerhalb von ") + d->p.wurzel);
    for (const QStringList* l : {&d->p.ordner, &d->p.reste})
        for (const QString& pfad : *l)
            if (!innen(pfad)) throw DateiFehler(pfad + QStringLiteral(": außerhalb von ") + d->p.wurzel);
    if (!legePrivatenOrdnerAn(d->protokolle))
        throw DateiFehler(d->protokolle + QStringLiteral(": Ordner kann nicht angelegt werden"));
    // Waits for a start's pass under way elsewhere; from here that pass leaves this alone.
    d->sperre = ubSperreNehmen(d->protokolle, LOCK_SH);
    if (d->sperre < 0) throw DateiFehler(d->protokolle + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
    d->p.stand = QString::fromLatin1(kStandVorbereitet);
    ubSchreiben(d->p, d->fs);
}

void Umbenennungen::vormerken(const QString& teil) {
    const QString ziel = d->p.datei;
    d->p.datei = QDir::cleanPath(teil);
    try {
        anmelden();
    } catch (...) {
        d->p.datei = ziel;
        throw;
    }
    d->p.datei = ziel;
}

QStringList Umbenennungen::ausfuehren() {
    d->p.stand = QString::fromLatin1(kStandLaeuft);
    ubSchreiben(d->p, d->fs);
    const QStringList geblieben = ubVorwaerts(d->p, d->fs);
    // The renames reach the device before the record says they are done.
    ubOrdnerSynchronisieren(d->p, d->fs, true);
    d->p.stand = QString::fromLatin1(kStandFertig);
    ubSchreiben(d->p, d->fs);
    return geblieben;
}

void Umbenennungen::abschliessen() { ubAufraeumen(d->p, d->fs); }

QStringList Umbenennungen::zuruecknehmen() {
    if (d->p.stand.isEmpty()) return {};
    return ubZurueck(d->p, d->fs);
}

std::optional<QList<UnterbrocheneUmbenennung>> unterbrocheneUmbenennungenAbschliessen(const QString& protokolle, FileSystem& fs) {
    QList<UnterbrocheneUmbenennung> r;
    // The folder and its lock are there from the first start on, as the box's lock is.
    if (!legePrivatenOrdnerAn(protokolle)) return r;
    const QDir ordner(protokolle);
    const int sperre = ubSperreNehmen(protokolle, LOCK_EX | LOCK_NB);
    if (sperre < 0) return std::nullopt;
    struct Freigeben {
        int fd;
        ~Freigeben() { ::close(fd); }
    } freigeben{sperre};
    // Oldest first: the stamp in the name is the time the operation began. An operation
    // finished here may put in force the record of one that follows it: the folder is
    // read again after each record, and each record is settled once.
    const auto zahl = [](const QString& n) { return n.section(QLatin1Char('-'), -1).section(QLatin1Char('.'), 0, 0).toLongLong(); };
    QSet<QString> gesehen;
    for (;;) {
        QStringList namen;
        for (const QString& n : ordner.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::Hidden))
            if (!gesehen.contains(n)) namen << n;
        if (namen.isEmpty()) break;
        const QString name = *std::min_element(namen.begin(), namen.end(), [&](const QString& a, const QString& b) {
            return zahl(a) != zahl(b) ? zahl(a) < zahl(b) : a < b;
        });
        gesehen.insert(name);
        const QString datei = QDir::cleanPath(ordner.filePath(name));
        UnterbrocheneUmbenennung u;
        u.art = name.section(QLatin1Char('-'), 0, -2);
        try {
            const UbProtokoll p = ubLesen(datei);
            u.art = p.art;
            if (p.vorwaerts || p.stand == QLatin1String(kStandFertig)) {
                for (const QString& g : ubVorwaerts(p, fs)) u.nichtZurueck << ubRelativ(p, g);
                ubAufraeumen(p, fs);
                u.abgeschlossen = true;
            } else {
                u.nichtZurueck = ubZurueck(p, fs);
            }
            if (!p.eigeneNeue)
                for (const UbSchritt& st : p.schritte) {
                    if (ubDa(st.ziel) && !ubDa(st.neu)) u.verlegt.append({st.neu, st.ziel});
                    else if (ubDa(st.neu) && !ubDa(st.ziel)) u.verlegt.append({st.ziel, st.neu});
                }
        } catch (const std::exception& e) {
            u.fehler = QString::fromUtf8(e.what());
        }
        r.append(std::move(u));
    }
    // A record whose writing was cut short before its rename never counted.
    for (const QString& name : ordner.entryList({QStringLiteral("*.tmp-*")}, QDir::Files | QDir::Hidden))
        entferneDateiStill(QDir::cleanPath(ordner.filePath(name)));
    return r;
}

}  // namespace kulisso
