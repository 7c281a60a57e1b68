/*
 * Walks the media places of a JSON production map and copies files between local folders and the
 * media folder beside the shared file at `pfad`. A pass takes its input from a MedienAuftrag and
 * returns a MedienErgebnis, so no state is kept between calls. The place key joins the steps:
 * medienStellenVon builds it, setzeMedienStelle takes it apart again, and the results are filed
 * under it. The prompt-book PDF takes its own route, where a change stamp decides whether to copy.
 */
#include "services/geteilt/shared_medien.h"

#include "services/geteilt/shared_file.h"
#include "utils/dateien/dateiname.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <array>

namespace kulisso {

namespace {

// `liste` is the array's key in the production map, `feld` the member of an entry that holds the
// path. `praefix` keeps equal ids of different lists apart: id "5" gives "tafel:5" and "clip:5".
struct StellenArt {
    const char* liste;
    const char* feld;
    const char* praefix;
};

// The row order is also the order of the places in medienStellenVon. No prefix may begin another
// one, because setzeMedienStelle settles on the first that matches.
constexpr std::array<StellenArt, 4> kStellenArten{{
    {"timePlan", "filePath", "plan:"},
    {"tafel", "file", "tafel:"},
    {"rehearsalNotes", "photoPath", "notiz:"},
    {"videoClips", "file", "clip:"},
}};

// The type check comes first because get<std::string>() throws on null or a number; such values
// read as an empty path.
QString medienText(const Json& j) { return j.is_string() ? QString::fromStdString(j.get<std::string>()) : QString(); }

// The folder a path lies in, resolved where it exists.
QString medienOrdnerVon(const QString& datei) {
    // Resolves the folder and not the file, so a link counts as lying where the link itself is,
    // and a file that does not exist yet still has a folder.
    const QFileInfo fi(datei);
    const QString o = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return o.isEmpty() ? QDir::cleanPath(fi.absolutePath()) : o;
}

// Resolves links just as medienOrdnerVon does, so the results of both can be compared as plain
// strings.
QString medienKanonisch(const QString& ordner) {
    const QString c = QFileInfo(ordner).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(QFileInfo(ordner).absoluteFilePath()) : c;
}

bool medienUnter(const QString& datei, const QString& ordner) {
    const QString o = medienKanonisch(ordner);
    const QString d = medienOrdnerVon(datei);
    // The added slash keeps sibling folders out: with `o` "/a/shared_media", a file in
    // "/a/shared_media_alt" does not count as inside.
    return d == o || d.startsWith(o + QLatin1Char('/'));
}

QString medienStempelVon(const QString& datei) { return SharedFile::changeStamp(datei).value_or(QString()); }

}  // namespace

QList<MedienStelle> medienStellenVon(const Json& karte) {
    QList<MedienStelle> r;
    if (!karte.is_object()) return r;
    for (const StellenArt& art : kStellenArten) {
        const auto liste = karte.find(art.liste);
        if (liste == karte.end() || !liste->is_array()) continue;
        for (const Json& e : *liste) {
            if (!e.is_object()) continue;
            const auto id = e.find("id");
            if (id == e.end() || !id->is_string()) continue;
            const auto feld = e.find(art.feld);
            // Only a note is dropped for lacking a path. Entries of the other lists stay as places
            // with an empty path, which the passes skip.
            if (std::string(art.feld) == "photoPath" && (feld == e.end() || !feld->is_string())) continue;
            r.append({QString::fromLatin1(art.praefix) + QString::fromStdString(id->get<std::string>()),
                      feld == e.end() ? QString() : medienText(*feld)});
        }
    }
    return r;
}

// Reverses the key: "clip:7" selects "videoClips", looks for the entry with id "7" and writes its
// "file", creating that member if it is absent. Only the first entry with the id is changed.
bool setzeMedienStelle(Json& karte, const QString& schluessel, const QString& wert) {
    if (!karte.is_object()) return false;
    for (const StellenArt& art : kStellenArten) {
        const QString praefix = QString::fromLatin1(art.praefix);
        if (!schluessel.startsWith(praefix)) continue;
        const std::string id = schluessel.mid(praefix.size()).toStdString();
        const auto liste = karte.find(art.liste);
        if (liste == karte.end() || !liste->is_array()) return false;
        for (Json& e : *liste) {
            if (e.is_object() && e.value("id", std::string()) == id) {
                e[art.feld] = wert.toStdString();
                return true;
            }
        }
        return false;
    }
    return false;
}

QString medienZielVon(const MedienAuftrag& a, const QString& name) {
    return SharedFile::joinPath(SharedFile::joinPath(a.sharedMediaDir, erlaubterDateiname(a.produktionId)), name);
}

MedienErgebnis medienSchieben(const QString& pfad, const MedienAuftrag& a, Json* form) {
    MedienErgebnis r;
    if (a.stellen.isEmpty() || !QFileInfo(QFileInfo(pfad).absolutePath()).isDir()) return r;
    for (const MedienStelle& s : a.stellen) {
        const QString lokal = s.pfad.trimmed();
        if (lokal.isEmpty()) continue;
        const QString name = medienNameVon(lokal);
        const bool kopie = medienUnter(lokal, a.sharedMediaDir);
        const std::optional<QString> benutzt = SharedFile::pushMedia(pfad, name, lokal, a.machineId, kopie);
        // No name back, or the name that was offered: the local path can stay as it is, so nothing
        // is recorded.
        if (!benutzt || *benutzt == name) continue;
        const QString ziel = medienZielVon(a, *benutzt);
        try {
            // The comparison avoids copying a file onto itself. The new path is recorded only
            // after the copy, so a copy that throws leaves the place unchanged.
            if (QFileInfo(ziel).absoluteFilePath() != QFileInfo(lokal).absoluteFilePath()) SharedFile::_legeAb(lokal, ziel);
            r.neuePfade.insert(s.schluessel, ziel);
            if (form) setzeMedienStelle(*form, s.schluessel, *benutzt);
        } catch (const std::exception& f) {
            r.fehler.append({QStringLiteral("shared-media"), QString::fromStdString(f.what())});
            // One failed copy ends the pass; places handled before it keep their results.
            break;
        }
    }
    return r;
}

// Each place named by `karte` is matched by key with the local path from `a.stellen`, and the
// location of that file decides whether it is left alone, refreshed in place or replaced by a copy
// in the production's folder.
MedienErgebnis medienHolen(const QString& pfad, const MedienAuftrag& a, const Json& karte) {
    MedienErgebnis r;
    if (!QFileInfo(pfad).isFile()) return r;
    QHash<QString, QString> lokalVon;
    for (const MedienStelle& s : a.stellen) lokalVon.insert(s.schluessel, s.pfad.trimmed());
    const QString eigenerOrdner = SharedFile::joinPath(a.sharedMediaDir, erlaubterDateiname(a.produktionId));
    for (const MedienStelle& s : medienStellenVon(karte)) {
        const QString wert = s.pfad.trimmed();
        if (wert.isEmpty()) continue;
        const QString name = medienNameVon(wert);
        // The local file the production will name after its paths are put back.
        QString lokal = lokalVon.value(s.schluessel);
        // A local file counts only if it exists and bears the name in the map. If the map says
        // "b.mp3" and the local path ends in "a.mp3", the place is treated as having no file.
        if (lokal.isEmpty() || medienNameVon(lokal) != name || !QFileInfo(lokal).isFile()) lokal.clear();
        const QString ziel = medienZielVon(a, name);
        if (!lokal.isEmpty()) {
            if (!medienUnter(lokal, a.sharedMediaDir)) continue;  // the user's own file
            if (medienOrdnerVon(lokal) == medienKanonisch(eigenerOrdner)) {
                // The path stays the same here, so only the flag can tell the caller that the
                // content changed.
                if (SharedFile::pullMedia(pfad, name, lokal)) r.aufgefrischt = true;
                continue;
            }
            // A copy in another folder of "shared_media" may belong to another
            // production: the new version goes to this production's own folder.
            if (SharedFile::pullMedia(pfad, name, ziel)) r.neuePfade.insert(s.schluessel, ziel);
            continue;
        }
        const bool geholt = SharedFile::pullMedia(pfad, name, ziel);
        // A file already lying at `ziel` is good enough even when nothing was pulled, for example
        // when two places name the same medium.
        if (geholt || QFileInfo(ziel).isFile()) r.neuePfade.insert(s.schluessel, ziel);
    }
    return r;
}

QString regiebuchAufServer(const QString& pfad) {
    return SharedFile::joinPath(SharedFile::mediaDir(pfad), QStringLiteral("regiebuch.pdf"));
}

MedienErgebnis regiebuchAbgleichen(const QString& pfad, const MedienAuftrag& a) {
    MedienErgebnis r;
    try {
        if (!QFileInfo(QFileInfo(pfad).absolutePath()).isDir()) return r;
        const QString server = regiebuchAufServer(pfad);
        const QFileInfo sfi(server);
        if (sfi.isFile()) {
            // The stamp is read before the copy. If the server file changes meanwhile, the older
            // stamp is the one returned, so a later pass sees a difference and fetches again.
            const QString stempel = medienStempelVon(server);
            if (a.regiebuchStempel && *a.regiebuchStempel == stempel && !a.lokalesTextbuch.isEmpty() &&
                QFileInfo(a.lokalesTextbuch).isFile())
                return r;
            // The modification time makes the name: 1700000000000 ms gives
            // "regiebuch_1700000000000.pdf". A server copy with another time therefore lands
            // beside the earlier PDF instead of on top of it.
            const QString name = QStringLiteral("regiebuch_") + QString::number(sfi.lastModified().toMSecsSinceEpoch()) +
                                 QStringLiteral(".pdf");
            // Through a ".teil-" name: the production names the PDF only once it is whole.
            SharedFile::_legeAb(server, SharedFile::joinPath(a.textbookDir, name));
            r.neuesTextbuch = name;
            r.neuerStempel = stempel;
            return r;
        }
        if (a.textbookPdfFile.isEmpty() || !a.darfSchreiben || a.lokalesTextbuch.isEmpty() ||
            !QFileInfo(a.lokalesTextbuch).isFile())
            return r;
        SharedFile::_legeAb(a.lokalesTextbuch, server);
        // Here the stamp is read after the write, so it describes the copy just sent and the next
        // pass does not fetch it back.
        r.neuerStempel = medienStempelVon(server);
    } catch (const std::exception& f) {
        r.fehler.append({QStringLiteral("shared-pdf"), QString::fromStdString(f.what())});
    }
    return r;
}

// Unlike regiebuchAbgleichen, this does not look at the server copy or its stamp first: the local
// PDF wins. If the copy throws, no new stamp is returned, only the error.
MedienErgebnis regiebuchSchieben(const QString& pfad, const MedienAuftrag& a) {
    MedienErgebnis r;
    try {
        if (a.textbookPdfFile.isEmpty() || !a.darfSchreiben || a.lokalesTextbuch.isEmpty()) return r;
        if (!QFileInfo(QFileInfo(pfad).absolutePath()).isDir() || !QFileInfo(a.lokalesTextbuch).isFile()) return r;
        const QString server = regiebuchAufServer(pfad);
        SharedFile::_legeAb(a.lokalesTextbuch, server);
        r.neuerStempel = medienStempelVon(server);
    } catch (const std::exception& f) {
        r.fehler.append({QStringLiteral("shared-pdf-push"), QString::fromStdString(f.what())});
    }
    return r;
}

}  // namespace kulisso
