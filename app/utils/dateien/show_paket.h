#pragma once
// Show packages (".kulissozip"): a production's JSON together with its media files.
//
// The packing replaces every media path of the production JSON (the non-empty texts
// under "filePath", "photoPath" and "file", at any depth) by a name that is unique in
// the package, and lists the files to carry; unpacking points those names at the
// copies written on this computer. The production folders reuse the packing for the
// media folder beside each show file.
//
// The zip functions are synchronous and run on the caller's thread; the only state
// they touch is on disk. They never throw: a failure comes back as a text in the
// language of the user interface, with the raw cause for the crash log beside it.

#include "models/json_lesen.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct zip;  // libzip's open archive

namespace kulisso {

// ---- Packing -------------------------------------------------------------------

// The last component of a path, split at "/" and "\".
QString _dateiname(const QString& pfad);

// One file to carry: its entry name below "medien/" and its path on disk.
struct PaketMedium {
    QString nameImPaket;
    QString quelle;
    bool operator==(const PaketMedium&) const = default;
};

// The result of one packing. `json` is a new tree; the input is not changed.
struct ShowPaket {
    Json json;
    QList<PaketMedium> medien;  // one per source path, in the order first met
    QStringList fehlend;        // source paths whose file is not there, each once
};

// Gives each source path a name, unique ignoring case among the names given: the file
// name, or for the second and later file of that name the name with "-2", "-3", ...
// before the extension (foto-2.jpg, archiv.tar-2.gz, .hintergrund-2, Notiz-2).
// The same path always gets the same name.
class Namensvergabe {
public:
    QString fuer(const QString& quelle);
    // The k-th candidate for a base name (k >= 2), by the rule above.
    static QString mitZaehler(const QString& basis, int k);

private:
    QHash<QString, QString> m_vonQuelle;
    QSet<QString> m_klein;  // names given, in lower case
};

// Packs a production JSON. `vorhanden` tells whether a media path names a file that
// can be carried; a path for which it fails is listed in `fehlend` and its value
// becomes its bare file name. This walk and the others here throw `JsonZuTiefFehler`
// for a tree nested deeper than outside JSON may be read.
ShowPaket schnuereShowPaket(const Json& json, const std::function<bool(const QString&)>& vorhanden);
// The same on a tree the caller gives up: its media values are replaced where they
// stand, nothing else of it is copied.
ShowPaket schnuereShowPaket(Json&& json, const std::function<bool(const QString&)>& vorhanden);

// A text in pieces: its own bytes, with texts kept elsewhere standing at places in
// them, referenced rather than copied (a show file of megabytes is mostly the kept
// texts of parts that did not change). Compared by its bytes.
struct StueckText {
    std::string eigen;
    // The place in `eigen` each referenced text stands at, in rising order.
    std::vector<std::pair<size_t, std::shared_ptr<const std::string>>> verweise;

    size_t groesse() const;
    // The pieces in order; valid while this text lives and does not change.
    std::vector<std::string_view> stuecke() const;
    std::string ganz() const;
    friend bool operator==(const StueckText& a, const StueckText& b);
};

// Packing straight from compact JSON text to the show file's text: the bytes of
// `schnuereShowPaket(json, vorhanden).json.dump(2)` for the JSON whose compact text
// (`dump()`) is fed, without a tree. The text may come in pieces, and a value may be
// put in that was indented here before (`eingerueckt`), so a caller that keeps the
// texts of a production's parts indents and packs only the parts that changed.
// Media values get their names in the order they are met, as in the walk of the tree.
class ShowTextPacker {
public:
    explicit ShowTextPacker(std::function<bool(const QString&)> vorhanden);

    // The media value met under a media key (its JSON string token) becomes this token.
    std::string medium(std::string_view token);

    // Indents compact JSON text into `ziel` from nesting depth `tiefe`. Keeps its
    // state between calls, so a text may be fed in pieces split between tokens.
    class Einruecker {
    public:
        Einruecker(ShowTextPacker& packer, std::string& ziel, int tiefe = 0);
        // Into a text in pieces: `verwiesen` references a kept text there.
        Einruecker(ShowTextPacker& packer, StueckText& ziel, int tiefe = 0);
        // A piece of compact text. Each media value met and the token it became are
        // appended to `medien` when given.
        void weiter(std::string_view kompakt, std::vector<std::pair<std::string, std::string>>* medien = nullptr);
        // A whole value, already indented for the depth it now stands at.
        void eingerueckt(std::string_view text);
        // The same, referenced instead of copied when the target is a text in pieces.
        void verwiesen(const std::shared_ptr<const std::string>& text);
        int tiefe() const { return m_tiefe; }

    private:
        void oeffnungAbschliessen();
        ShowTextPacker& m_packer;
        std::string& m_ziel;
        StueckText* m_stuecke = nullptr;
        int m_tiefe;
        bool m_offen = false;         // a '{' or '[' was the last structural character
        bool m_inText = false;        // inside a string token
        bool m_escape = false;
        size_t m_textAnfang = 0;      // where the last string token began in `m_ziel`
        bool m_letzterSchluessel = false;  // the last string token was a media key
        bool m_medienWert = false;    // a media key's ':' was the last character
        bool m_sammeln = false;       // gathering a media value token
        std::string m_wert;
    };

    // What was carried and what is missing, as `schnuereShowPaket` gives them (its
    // `json` stays empty).
    ShowPaket ergebnis() const;

private:
    std::function<bool(const QString&)> m_vorhanden;
    QHash<QString, bool> m_gesehen;
    Namensvergabe m_namen;
    QSet<QString> m_getragen, m_fehlend;
    ShowPaket m_paket;
};

// The reverse: every media value that is one of `namen` becomes `pfad(ordner, value)`.
Json loeseShowPaketAuf(const Json& json, const std::function<QString(const QString&, const QString&)>& pfad,
                       const QSet<QString>& namen, const QString& ordner);

// A production that comes from outside this installation (a show file, a package)
// names media by paths on someone else's computer, or by paths chosen to reach private
// files on this one. Every media value becomes its bare file name; when one of `orte`
// (Kulisso's own media places, in order) holds a regular file of that name, the value
// points there, else it stays the bare name. "textbookPdfFile" is reduced to its bare
// name too (it is looked up in the prompt-book folder only). Nothing is read.
Json medienAufEigeneOrte(const Json& json, const QStringList& orte);

// ---- Writing and reading a package file ---------------------------------------------

// (done, total) entries.
using PaketFortschritt = std::function<void(int, int)>;

struct PaketSchreibErgebnis {
    QStringList fehlend;            // media (and a prompt-book name) not carried
    std::optional<QString> fehler;  // nothing on success
    QString ursache;                // raw cause for the crash log; empty when there is nothing to log
};

// Writes the show package for the production JSON text `jsonText` to `ziel`. Media
// are carried when their path leads to a regular file; the prompt-book PDF named by
// "textbookPdfFile" is taken from `textbookOrdner`. The archive is built beside the
// target and renamed over it only when complete, so a failure leaves `ziel` as it was.
// A text that is not a production (not an object, or an empty one) is refused.
PaketSchreibErgebnis schreibeShowPaket(const QString& ziel, const QString& jsonText, const QString& textbookOrdner,
                                       const PaketFortschritt& fortschritt = {});

struct PaketLeseErgebnis {
    std::optional<QString> fehler;  // nothing on success
    Json json = Json::object();     // the unpacked production on success
    QString ursache;                // raw cause for the crash log; empty when there is nothing to log
    QStringList neueDateien;        // files this call created; a caller whose own later step fails removes them
};

// Reads the show package at `pfad`. Before anything is written, every entry name is
// checked (no absolute path, no ".." component), "produktion.json" must be strict
// UTF-8 holding a JSON object, and `pruefen` (when given) must accept it (it throws to
// refuse, e.g. the production reader). Media then go into `medienOrdner`, the
// prompt-book PDF into `textbookOrdner`; a file that is already there is never
// replaced: a file with the same bytes is used as it is, otherwise the copy takes the
// next free name by the naming rule above and the JSON is rewritten to point at it.
// On failure every file this call created is removed again.
// Set once when the application quits: every package read still running stops and
// removes what it wrote, so no half-unpacked file outlives the program.
std::atomic<bool>& paketLesenAbbruch();

// Bounds of one package read.
struct PaketGrenzen {
    // "produktion.json" is parsed in memory; far above any real production.
    qint64 json = 128ll * 1024 * 1024;
    // All media and the prompt book together, stated sizes; a whole season's video fits.
    qint64 gesamt = 64ll * 1024 * 1024 * 1024;
    // Left free on the media folder's disk, so the box and the backups can still be written.
    qint64 reserve = 512ll * 1024 * 1024;
    // Free bytes on the disk of a folder; the real file system when not set.
    std::function<qint64(const QString&)> frei;
    // An entry may inflate to at most this many times its packed size, unless it stays
    // below `klein` (a page of zeros packs to almost nothing; 4 GiB of them are an attack).
    qint64 verhaeltnis = 200;
    qint64 klein = 16ll * 1024 * 1024;
    // Set to stop a read in progress (checked between blocks): it then removes every
    // file it wrote and fails. The quit step sets the shared one.
    const std::atomic<bool>* abbruch = &paketLesenAbbruch();
};

// Reads the show package at `pfad`. Before anything is written, every entry name is
// checked (no absolute path, no ".." component), "produktion.json" must be within the
// size bound, strict UTF-8 holding a JSON object nested no deeper than outside JSON may,
// `pruefen` (when given) must accept it (it throws to refuse, e.g. the production
// reader), and the stated sizes of the entries to write must fit the ceiling and the
// free space; inflating stops at each entry's stated size. Media then go into
// `medienOrdner`, the prompt-book PDF into `textbookOrdner`; a file that is already
// there is never replaced: a file with the same bytes is used as it is, otherwise the
// copy takes the next free name by the naming rule above and the JSON is rewritten to
// point at it. Media values that name no entry of the package are reduced to file
// names and looked up in `medienOrdner` only (see `medienAufEigeneOrte`).
// On failure every file this call created is removed again.
PaketLeseErgebnis leseShowPaket(const QString& pfad, const QString& medienOrdner, const QString& textbookOrdner,
                                const PaketFortschritt& fortschritt = {},
                                const std::function<void(const Json&)>& pruefen = {},
                                const PaketGrenzen& grenzen = {});

// ---- Checks every reader of an archive from outside makes ------------------------

// An entry name that could reach outside the folder it is unpacked into: absolute, with
// a drive letter, or with a ".." component.
bool unsichererZipName(const QString& name);

// One entry an archive reader is going to write; `pruefeZipRaum` fills in its size.
struct ZipAblage {
    quint64 index = 0;
    QString name;
    qint64 groesse = 0;  // the size the archive states for its content
};

// Whose words the checks use in their messages.
enum class ZipArt { paket, umzug };

// Before anything is written: reads the stated size of each entry and throws
// `DateiFehler` (with the bound in its text) when one would inflate by more than
// `grenzen.verhaeltnis` (above `grenzen.klein`), when all of them together pass
// `grenzen.gesamt`, or when they and `dazu` further bytes the caller writes beside them
// do not fit the free space of `ordner`'s disk less `grenzen.reserve` (the disk being too
// full is said so). `ordner` is created when anything is to be written.
void pruefeZipRaum(::zip* za, QList<ZipAblage>& eintraege, const QString& ordner, const PaketGrenzen& grenzen,
                   ZipArt art, qint64 dazu = 0);

// Unpacks one checked entry into the new file `tmp` (which must not exist) and fsyncs
// it (unless `synchron` is false: a caller that writes many files brings them onto the
// device together); inflating stops with `DateiFehler` past the entry's stated size, and
// a full disk is named as such. Stops when `abbruch` is set or the application quits.
// The caller removes `tmp` after a failure.
void entpackeZipEintrag(::zip* za, const ZipAblage& e, const QString& tmp, const std::atomic<bool>* abbruch,
                        bool synchron = true);

}  // namespace kulisso
