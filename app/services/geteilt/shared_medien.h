#pragma once
// The media files and the prompt-book PDF of a linked production, exchanged with the
// media folder beside its shared file. The production's own map names media only by
// file name; the files travel here.
//
// The UI thread gathers what a pass needs (`MedienAuftrag`); the pass itself runs on a
// worker, since every step touches a possibly slow server folder; the UI thread puts
// the outcome (`MedienErgebnis`) into the production afterwards.
//
// Copies from the media folder go to "shared_media/<production id>/<name>": all
// productions share "shared_media", and a file of one never replaces another's.

#include "models/json_lesen.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kulisso {

// One media place of a production: "plan:" + id (a timeline entry's "filePath"),
// "tafel:" + id (a whiteboard element's "file"), "notiz:" + id (a rehearsal note's
// "photoPath"), "clip:" + id (a video clip's "file"), and its present path.
struct MedienStelle {
    QString schluessel;
    QString pfad;
};

// The places of a production map, in that order; a note without a photo has none.
QList<MedienStelle> medienStellenVon(const Json& karte);
// Writes a place's value into a production map; false when the map has no such place.
bool setzeMedienStelle(Json& karte, const QString& schluessel, const QString& wert);

struct MedienAuftrag {
    QString produktionId;
    QString sharedMediaDir;      // ".../kulisso/shared_media"
    QString textbookDir;         // ".../kulisso/textbooks"
    QString machineId;
    QList<MedienStelle> stellen;  // the local paths when the pass was asked for
    QString textbookPdfFile;      // the production's PDF name ("" without)
    QString lokalesTextbuch;      // its full path, "" when the name is not a bare name
    std::optional<QString> regiebuchStempel;
    bool darfSchreiben = false;
};

struct MedienErgebnis {
    // Place key -> new local path.
    QHash<QString, QString> neuePfade;
    // A refreshed copy was written at a path the production already names.
    bool aufgefrischt = false;
    // A prompt book fetched from the server: its name in "textbooks".
    std::optional<QString> neuesTextbuch;
    // The prompt-book stamp to store.
    std::optional<QString> neuerStempel;
    // (crash-log tag, error text) of the steps that failed.
    QList<std::pair<QString, QString>> fehler;
    bool geaendert() const { return aufgefrischt || !neuePfade.isEmpty() || neuesTextbuch.has_value(); }
};

// "shared_media/<production id through erlaubterDateiname>/<name>".
QString medienZielVon(const MedienAuftrag& a, const QString& name);

// Offers each local file to the media folder. A file stored there under a numbered
// name (another computer's different file holds the name) is copied to the
// production's folder under that name, and `form` (the server form being sent) names
// it. Needs the folder that holds the shared file.
MedienErgebnis medienSchieben(const QString& pfad, const MedienAuftrag& a, Json* form);
// Fetches the media that `karte` (the merged map, names only) names and this computer
// lacks, and refreshes this computer's copies of earlier fetches. Files outside
// "shared_media" are never overwritten; a copy lying directly in "shared_media" gets
// its new version in the production's folder. Needs the shared file.
MedienErgebnis medienHolen(const QString& pfad, const MedienAuftrag& a, const Json& karte);

// The server copy "regiebuch.pdf" in the media folder.
QString regiebuchAufServer(const QString& pfad);
// Brings the prompt-book PDF in step: fetches a server copy whose stamp changed (or
// whose local file is gone) into "textbooks" as "regiebuch_<mtime ms>.pdf"; without a
// server copy, sends the local PDF when the role may write. Every copy goes through a
// ".teil-" name and a rename, so no reader ever sees half a PDF.
MedienErgebnis regiebuchAbgleichen(const QString& pfad, const MedienAuftrag& a);
// Writes the local PDF over the server copy (after a new one was loaded).
MedienErgebnis regiebuchSchieben(const QString& pfad, const MedienAuftrag& a);

}  // namespace kulisso
