#pragma once
// Production folders on disk.
//
// Every production is mirrored as a folder under a root the user chooses:
//
//   NAME/                            the production's folder (NAME by freierOrdner)
//   NAME/NAME.kulisso                its show file: the production JSON in show-package
//                                    form (media paths replaced by names), two-space indent
//   NAME/NAME.kulisso.medien/        one copy of each media file, under its package name,
//                                    and "regiebuch.pdf", the prompt-book PDF
//   Papierkorb/NAME, NAME (2), ...   folders of deleted productions
//
// Nothing here is ever half written: the show file goes to "….tmp-MICROS" beside it and
// is renamed over the old one after fsync; a media copy goes to "….teil-MICROS" first.
// Only regular files are copied, and a symbolic link at a media path is not followed,
// so a production JSON can never make the writer copy a device, a fifo or whatever a
// link points at. A media file that cannot be copied is reported in the result and the
// rest of the write goes on; the next write tries it again (its copy is missing).
//
// Threads: the `…Jetzt` operations do the disk work on the calling thread. The
// asynchronous operations queue that work on one worker thread shared by every
// `ProduktionsOrdner` object, so all folder work of the program (writes, renames,
// moves into and out of the trash, deletions) runs one job at a time in the order it
// was queued, off the GUI thread. Their QFuture completes when the job is done; a
// failed job carries an `OrdnerFehler`. The progress callback of `schreiben` is
// called on the worker thread. The object may be destroyed while its jobs are queued.

#include "models/json_lesen.h"
#include "utils/dateien/show_paket.h"

#include <QException>
#include <QFuture>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kulisso {

class FileSystem;

// A folder operation that failed as a whole (the folder or the show file could not be
// written, a move failed). The text names the path and the system's reason.
class OrdnerFehler : public QException {
public:
    explicit OrdnerFehler(const QString& text) : m_text(text), m_utf8(text.toUtf8()) {}
    const QString& text() const { return m_text; }
    const char* what() const noexcept override { return m_utf8.constData(); }
    void raise() const override { throw *this; }
    OrdnerFehler* clone() const override { return new OrdnerFehler(*this); }

private:
    QString m_text;
    QByteArray m_utf8;
};

class ProduktionsOrdner {
public:
    // (bytes copied so far, bytes to copy in all, file name of the source being copied;
    // "" in the closing call).
    using Fortschritt = std::function<void(qint64, qint64, const QString&)>;

    // `protokolle`: the folder of the journals of renames (in the data folder); a folder
    // moved to a new name and the show file and media folder inside it that follow the
    // name are then one step that a start after a crash on the way takes back.
    // `dateisystem` renames (the platform's when none).
    explicit ProduktionsOrdner(const QString& basis, const QString& protokolle = {},
                               std::shared_ptr<FileSystem> dateisystem = {});

    const QString& basis() const;
    // The trash folder under the root.
    QString papierkorb() const;

    // The show file of a folder: the folder's last segment + ".kulisso" inside it.
    static QString dateiIn(const QString& ordner);
    // Every non-empty text under "filePath", "photoPath" or "file", at any depth up to
    // the bound of outside JSON (deeper: `JsonZuTiefFehler`).
    static QSet<QString> medienPfade(const Json& wert);
    // A free folder under the root for a production named `name` (trimmed, "Produktion"
    // when blank, made safe as a file name; " (2)", " (3)", ... on a clash). A path is
    // taken when a folder or file exists there or `belegt` holds it, both ignoring case;
    // `ausser` is free for itself.
    QString freierOrdner(const QString& name, const QSet<QString>& belegt, const QString& ausser = {}) const;

    // ---- Asynchronous, queued on the folder worker ----
    // Writes the production's folder; the result lists the source paths that are not in
    // the media folder (missing, not a regular file, or the copy failed).
    QFuture<QStringList> schreiben(const QString& ordner, const Json& json, Fortschritt fortschritt = {},
                                   const QString& regiebuch = {});
    // The same with the JSON made on the worker: the caller pays neither for making it
    // nor for a copy of a large production.
    QFuture<QStringList> schreibenAus(const QString& ordner, std::function<Json()> machen, Fortschritt fortschritt = {},
                                      const QString& regiebuch = {});
    // The same with the show file's text made on the worker by `machen`, from compact
    // texts it may keep between writes; it packs through the packer it is given, which
    // tells it the media paths that can be carried (each path's status read once). The
    // text's pieces are written as they are, not joined.
    using TextMachen = std::function<StueckText(ShowTextPacker&)>;
    QFuture<QStringList> schreibenText(const QString& ordner, TextMachen machen, Fortschritt fortschritt = {},
                                       const QString& regiebuch = {});
    // Moves a folder to follow a production's new name; the new path.
    QFuture<QString> umbenennen(const QString& ordner, const QString& neuerName, const QSet<QString>& belegt);
    // Moves a folder into "Papierkorb"; its path there, or nothing when it did not exist.
    QFuture<std::optional<QString>> inPapierkorb(const QString& ordner);
    // Moves a folder from the trash back under the root; the restored path.
    QFuture<QString> zurueckholen(const QString& papierkorbOrdner, const QString& name, const QSet<QString>& belegt);
    // Deletes a folder for good, but only one that lies inside "Papierkorb".
    QFuture<void> endgueltigLoeschen(const QString& ordner);
    // The caller's note that a folder now lies at `ordner` (after `umbenennen` or
    // `zurueckholen`) is safe on the device: the journal of that move goes. Until then a
    // start after a crash finds the move and tells where the folder lies.
    QFuture<void> bewegungGesichert(const QString& ordner);

    // ---- The same work on the calling thread; throw OrdnerFehler ----
    QStringList schreibenJetzt(const QString& ordner, const Json& json, const Fortschritt& fortschritt = {},
                               const QString& regiebuch = {});
    // The same on a tree the caller gives up (packed where it stands, not copied).
    QStringList schreibenJetzt(const QString& ordner, Json&& json, const Fortschritt& fortschritt = {},
                               const QString& regiebuch = {});
    QStringList schreibenTextJetzt(const QString& ordner, const TextMachen& machen, const Fortschritt& fortschritt = {},
                                   const QString& regiebuch = {});
    QString umbenennenJetzt(const QString& ordner, const QString& neuerName, const QSet<QString>& belegt);
    std::optional<QString> inPapierkorbJetzt(const QString& ordner);
    QString zurueckholenJetzt(const QString& papierkorbOrdner, const QString& name, const QSet<QString>& belegt);
    void endgueltigLoeschenJetzt(const QString& ordner);

    // Waits until every queued folder job of the program has run (for quitting).
    static void warteAufOrdnerArbeit();

private:
    struct Zustand;
    explicit ProduktionsOrdner(std::shared_ptr<Zustand> z);
    bool brauchtKopie(const QString& quelle, const QString& ziel) const;
    void innenAngleichen(const QString& ordner);
    // Moves the folder `von` to `nach`, with the show file and media folder inside it
    // following the new name. Cut short, a start takes it back, or with `zuEnde`
    // finishes it.
    void bewegen(const QString& von, const QString& nach, bool zuEnde = false);
    void vergiss(const QString& showDatei);
    // The rest of a write once the show file's text is made: the media copied, the
    // text written when it differs from what this object last wrote there.
    QStringList ablegen(const QString& show, const ShowPaket& paket, StueckText text,
                        const Fortschritt& fortschritt, const QString& regiebuch);

    std::shared_ptr<Zustand> m_z;
};

}  // namespace kulisso
