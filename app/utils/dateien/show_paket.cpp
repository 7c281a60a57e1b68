/*
 * Packs a show's JSON and the media it names into a zip, and unpacks such a zip into local
 * folders. Writing walks the JSON, swaps media paths for package names, builds the archive under a
 * temporary name and then moves it to its target. Reading checks entry names, stated sizes, the
 * JSON and the room on the disk before it writes a file, then points the JSON at the names really
 * used. Helpers throw; schreibeShowPaket and leseShowPaket turn that into result fields and clean
 * up. ShowTextPacker does the same renaming on JSON text while indenting it.
 */
#include "utils/dateien/show_paket.h"

#include "l10n/app_localizations.h"
#include "utils/dateien/datei_sicher.h"
#include "utils/dateien/groesse_lesbar.h"
#include "utils/host/abschluss.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStringDecoder>

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <cerrno>
#include <limits>

#include <unistd.h>

namespace kulisso {
namespace {

// medienSchluesselText holds the same three keys for the text route. A key added in only one of
// them would make the two routes pack different media.
bool istMedienSchluessel(const std::string& k) { return k == "filePath" || k == "photoPath" || k == "file"; }

// Walks maps and lists into a new tree; `medium` gives the new value of a non-empty
// text under a media key. Texts directly inside lists are never media. The walk
// recurses once per level and so is bounded like the reading of outside JSON: a tree
// that came in some other way and nests deeper is refused, never a stack overflow.
template <class F>
Json walkeWert(const Json& v, F& medium, int tiefe);

template <class F>
Json walkeMap(const Json& map, F& medium, int tiefe) {
    Json r = Json::object();
    for (auto it = map.begin(); it != map.end(); ++it) {
        const Json& w = it.value();
        // An empty text under a media key takes the other branch and is copied as it is.
        if (istMedienSchluessel(it.key()) && w.is_string() && !w.get_ref<const std::string&>().empty())
            r[it.key()] = medium(qText(w));
        else
            r[it.key()] = walkeWert(w, medium, tiefe + 1);
    }
    return r;
}

template <class F>
Json walkeWert(const Json& v, F& medium, int tiefe) {
    // Plain values return before the depth check, so only containers count. With the root at 0,
    // kMaxJsonTiefe nested containers pass and one more throws.
    if (!v.is_object() && !v.is_array()) return v;
    if (tiefe >= kMaxJsonTiefe) throw JsonZuTiefFehler();
    if (v.is_object()) return walkeMap(v, medium, tiefe);
    Json r = Json::array();
    for (const Json& e : v) r.push_back(e.is_object() || e.is_array() ? walkeWert(e, medium, tiefe + 1) : e);
    return r;
}

// Throws for a tree nested deeper than `walkeWert` walks, before anything recurses
// into it in full (a copy of the tree recurses once per level as well).
void tiefeBegrenzt(const Json& v, int tiefe) {
    if (!v.is_object() && !v.is_array()) return;
    // Counts the same way as walkeWert, so its own recursion also ends at the limit.
    if (tiefe >= kMaxJsonTiefe) throw JsonZuTiefFehler();
    for (const Json& e : v) tiefeBegrenzt(e, tiefe + 1);
}

// As `walkeWert`, but replaces the media values where they stand; the tree's depth was
// checked with `tiefeBegrenzt`.
template <class F>
void walkeAnOrt(Json& v, F& medium) {
    if (v.is_object()) {
        // Values are replaced but no key is added or removed, so the iterator stays valid during
        // the walk.
        for (auto it = v.begin(); it != v.end(); ++it) {
            Json& w = it.value();
            if (istMedienSchluessel(it.key()) && w.is_string() && !w.get_ref<const std::string&>().empty())
                w = medium(qText(w));
            else
                walkeAnOrt(w, medium);
        }
    } else if (v.is_array()) {
        for (Json& e : v)
            if (e.is_object() || e.is_array()) walkeAnOrt(e, medium);
    }
}

// Package notices speak the language the window speaks, like the notices of show files
// shown beside them (with the system's language, code without a view would otherwise
// fall back to English while the window falls back to German).
QString waehleText(const QString& de, const QString& en) { return AppLocalizations::of(nullptr).waehle(de, en); }

QString exportFehler() { return waehleText(QStringLiteral("Export fehlgeschlagen: "), QStringLiteral("Export failed: ")); }
QString importFehler() { return waehleText(QStringLiteral("Einspielen fehlgeschlagen: "), QStringLiteral("Import failed: ")); }

// A failed zip_open leaves only a number and no archive to ask, so a temporary error object
// supplies the text. It is copied into a QString before zip_error_fini releases the object.
QString zipFehlerText(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString t = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return t;
}

// Owns an open archive; discards it (writing nothing) unless it was closed.
struct ZipArchiv {
    // Has to be set to null after a successful zip_close, which already frees the archive; the
    // destructor would otherwise discard it a second time.
    zip_t* za = nullptr;
    ~ZipArchiv() {
        if (za) zip_discard(za);
    }
};

// Closes an open entry on every way out of leseEintrag, including its throws, and so before the
// archive it belongs to goes away.
struct ZipDatei {
    zip_file_t* f = nullptr;
    ~ZipDatei() {
        if (f) zip_fclose(f);
    }
};

// ---- Reading helpers ----

QString sprachCode() { return AppLocalizations::of(nullptr).localeName(); }

// Reads entry i into `senke`, never more than `hoechstens` bytes: the size an entry
// states is what was checked against the room on the disk, and inflating must not
// go beyond it, whatever the compressed data hold.
template <class Senke>
void leseEintrag(zip_t* za, zip_uint64_t i, const QString& name, qint64 hoechstens, Senke&& senke,
                 const std::atomic<bool>* abbruch = nullptr) {
    ZipDatei d{zip_fopen_index(za, i, 0)};
    if (!d.f) throw DateiFehler(name + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(za)));
    // 256 KiB per read. The buffer can stay uninitialised because only the n bytes that zip_fread
    // reports are passed on.
    QByteArray puffer(1 << 18, Qt::Uninitialized);
    qint64 gelesen = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(d.f, puffer.data(), zip_uint64_t(puffer.size()));
        if (n < 0) throw DateiFehler(name + QStringLiteral(": ") + QString::fromUtf8(zip_file_strerror(d.f)));
        if (n == 0) break;
        // Looked at once per piece, so a stop takes effect within one buffer's worth of data.
        if (abbruch && abbruch->load(std::memory_order_relaxed))
            throw DateiFehler(waehleText(QStringLiteral("Einlesen abgebrochen"), QStringLiteral("reading stopped")));
        gelesen += n;
        // Tested before the piece is handed on, so `senke` never gets more than the bound. With
        // 300,000 bytes stated, a first piece of 262,144 passes; a second one of the same size
        // brings the sum to 524,288 and throws.
        if (gelesen > hoechstens)
            throw DateiFehler(waehleText(QStringLiteral("Eintrag größer als angegeben: "),
                                         QStringLiteral("entry larger than stated: ")) + name);
        senke(puffer.constData(), qsizetype(n));
    }
}

// Clamps instead of casting: a stated size above the signed range would turn negative and slip
// under the limits it is compared with.
qint64 alsQint(zip_uint64_t n) {
    return n > zip_uint64_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(n);
}

// The size an entry states for its content, and its packed size (0 when not stated).
std::pair<qint64, qint64> angegebeneGroessen(zip_t* za, zip_uint64_t i, const QString& name) {
    zip_stat_t st;
    zip_stat_init(&st);
    // An entry that states no size is refused here, because the later limits on room and reading
    // all rest on that number.
    if (zip_stat_index(za, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw DateiFehler(name + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(za)));
    // A packed size of 0 tells pruefeZipRaum that there is no ratio to test.
    return {alsQint(st.size), (st.valid & ZIP_STAT_COMP_SIZE) ? alsQint(st.comp_size) : 0};
}

qint64 angegebeneGroesse(zip_t* za, zip_uint64_t i, const QString& name) { return angegebeneGroessen(za, i, name).first; }

// Gives the unpacked file `tmp` its place in `ordner`: under `name` when that is free,
// else the existing file when it holds the same bytes, else the next free name.
// Returns the name used; a file this created is added to `neue`.
QString legeAb(const QString& tmp, const QString& ordner, const QString& name, QStringList& neue) {
    const QDir dir(ordner);
    for (int k = 1; k < 100000; ++k) {
        // The first try uses the plain name and the counter starts at 2: with a different
        // "bild.png" already there, the file becomes "bild-2.png".
        const QString kandidat = k == 1 ? name : Namensvergabe::mitZaehler(name, k);
        const QString ziel = dir.filePath(kandidat);
        if (benenneOhneUeberschreiben(tmp, ziel)) {
            // Callers delete the files in `neue` when the import fails later, so it has to hold
            // just those that this import created.
            neue.append(ziel);
            return kandidat;
        }
        // An existing file with equal bytes is reused and the temporary one dropped. It is not
        // added to `neue`, or a failed import would delete a file that was there before.
        if (gleicherInhalt(tmp, ziel)) {
            entferneDateiStill(tmp);
            return kandidat;
        }
    }
    // `tmp` still exists at this point; the catch block in leseShowPaket removes it.
    throw DateiFehler(dir.filePath(name) + QStringLiteral(": kein freier Name"));
}

}  // namespace

// ---- Packing ----

QString _dateiname(const QString& pfad) {
    // Both separators count, since a show may hold paths from another system: "C:\bilder\a.png"
    // gives "a.png". Without a separator both searches return -1 and the whole text is kept; a
    // path that ends in one gives an empty name.
    const qsizetype i = std::max(pfad.lastIndexOf(u'/'), pfad.lastIndexOf(u'\\'));
    return pfad.mid(i + 1);
}

// Puts the counter before the last dot: "bild.png" with 2 becomes "bild-2.png". With no dot, or
// only a leading one, it goes to the end, so ".profil" becomes ".profil-2".
QString Namensvergabe::mitZaehler(const QString& basis, int k) {
    const qsizetype d = basis.lastIndexOf(u'.');
    const QString z = QStringLiteral("-") + QString::number(k);
    return d <= 0 ? basis + z : basis.left(d) + z + basis.mid(d);
}

QString Namensvergabe::fuer(const QString& quelle) {
    // A source asked for again gets the name it already has, so a file used in several places is
    // packed once.
    if (const auto it = m_vonQuelle.constFind(quelle); it != m_vonQuelle.cend()) return *it;
    const QString basis = _dateiname(quelle);
    QString kandidat = basis;
    // Names are compared in lower case, so that two entries never differ by case alone, which
    // would clash on file systems that ignore case. "a/Bild.png" followed by "b/bild.png" gives
    // "Bild.png" and "bild-2.png". Counted names are tested as well, as a source may really be
    // called "bild-2.png".
    for (int k = 2; m_klein.contains(kandidat.toLower()); ++k) kandidat = mitZaehler(basis, k);
    m_klein.insert(kandidat.toLower());
    m_vonQuelle.insert(quelle, kandidat);
    return kandidat;
}

ShowPaket schnuereShowPaket(const Json& json, const std::function<bool(const QString&)>& vorhanden) {
    // Has to come before the copy in the call below; the other overload checks again because it
    // can also be called directly.
    tiefeBegrenzt(json, 0);
    return schnuereShowPaket(Json(json), vorhanden);
}

// Rewrites the caller's tree in place and moves it into the result, so a large show is not held
// twice. The caller's value is used up afterwards.
ShowPaket schnuereShowPaket(Json&& json, const std::function<bool(const QString&)>& vorhanden) {
    tiefeBegrenzt(json, 0);
    ShowPaket p;
    Namensvergabe namen;
    // The sets keep a path from being listed twice, while the lists in `p` keep the order in which
    // paths first appear.
    QSet<QString> getragen, fehlend;
    auto medium = [&](const QString& wert) -> Json {
        if (vorhanden(wert)) {
            const QString name = namen.fuer(wert);
            if (!getragen.contains(wert)) {
                getragen.insert(wert);
                p.medien.append({name, wert});
            }
            return jText(name);
        }
        if (!fehlend.contains(wert)) {
            fehlend.insert(wert);
            p.fehlend.append(wert);
        }
        // A missing medium keeps only its file name in the JSON; the full path is reported in
        // `fehlend` but does not travel in the package.
        return jText(_dateiname(wert));
    };
    walkeAnOrt(json, medium);
    p.json = std::move(json);
    return p;
}

ShowTextPacker::ShowTextPacker(std::function<bool(const QString&)> vorhanden) : m_vorhanden(std::move(vorhanden)) {}

// Takes one complete JSON string token with its quotes and returns another one. Parsing it
// resolves escapes, so the path that is looked up is the real one, and dump() escapes the new name
// again.
std::string ShowTextPacker::medium(std::string_view token) {
    const QString wert = qText(Json::parse(token));
    auto da = m_gesehen.constFind(wert);
    // The answer is remembered per path. A file that appears or vanishes during the run would
    // otherwise be packed in one place and missing in another.
    if (da == m_gesehen.cend()) da = m_gesehen.insert(wert, m_vorhanden(wert));
    if (*da) {
        const QString name = m_namen.fuer(wert);
        if (!m_getragen.contains(wert)) {
            m_getragen.insert(wert);
            m_paket.medien.append({name, wert});
        }
        return jText(name).dump();
    }
    if (!m_fehlend.contains(wert)) {
        m_fehlend.insert(wert);
        m_paket.fehlend.append(wert);
    }
    return jText(_dateiname(wert)).dump();
}

// Hands out the two lists only. `json` stays at its default, because the rewritten show exists as
// text in the Einruecker's target and not as a tree.
ShowPaket ShowTextPacker::ergebnis() const {
    ShowPaket p;
    p.medien = m_paket.medien;
    p.fehlend = m_paket.fehlend;
    return p;
}

namespace {

// Two spaces per level, as deep as a tree may nest.
const std::string& einrueckLeer() {
    // Built once and then shared, so that a new line costs one append and no temporary string.
    static const std::string leer(size_t(2 * kMaxJsonTiefe + 2), ' ');
    return leer;
}

// `tiefe` must lie between 0 and kMaxJsonTiefe + 1, the range that the shared blanks cover; the
// append takes its length from `tiefe` alone.
void neueZeile(std::string& ziel, int tiefe) {
    ziel.push_back('\n');
    ziel.append(einrueckLeer().data(), size_t(2 * tiefe));
}

bool medienSchluesselText(std::string_view k) { return k == "filePath" || k == "photoPath" || k == "file"; }

}  // namespace

// `tiefe` is the number of levels already open around the place where the text goes; the
// indentation continues from there.
ShowTextPacker::Einruecker::Einruecker(ShowTextPacker& packer, std::string& ziel, int tiefe)
    : m_packer(packer), m_ziel(ziel), m_tiefe(tiefe) {}

// Own text goes to `ziel.eigen`, and shared texts are noted beside it by position. `ziel` is kept
// by address and has to outlive this object.
ShowTextPacker::Einruecker::Einruecker(ShowTextPacker& packer, StueckText& ziel, int tiefe)
    : m_packer(packer), m_ziel(ziel.eigen), m_stuecke(&ziel), m_tiefe(tiefe) {}

// Inserts a value that is already indented for its place, as its content is not scanned again.
// With a plain string as target it is copied; with a StueckText only the pointer is kept, so the
// text is shared.
void ShowTextPacker::Einruecker::verwiesen(const std::shared_ptr<const std::string>& text) {
    if (!m_stuecke) {
        eingerueckt(*text);
        return;
    }
    // The line break held back after an opening bracket has to be in the own text before its
    // length is noted as the position; otherwise the break would land behind the inserted text.
    oeffnungAbschliessen();
    m_medienWert = false;
    if (!text->empty()) m_stuecke->verweise.emplace_back(m_ziel.size(), text);
}

// Equals the length of ganz(), without joining anything.
size_t StueckText::groesse() const {
    size_t n = eigen.size();
    for (const auto& [stelle, text] : verweise) n += text->size();
    return n;
}

// Interleaves own text and shared texts. Positions count in `eigen` alone and ascend, because
// references are added while it grows: "ab" with "XY" noted at 1 gives "a", "XY", "b". The views
// point into this object and its shared texts, so they end with them or with a change to `eigen`.
std::vector<std::string_view> StueckText::stuecke() const {
    std::vector<std::string_view> out;
    // At most one piece of own text before each reference, the reference itself, and one remainder
    // at the end.
    out.reserve(2 * verweise.size() + 1);
    const std::string_view e(eigen);
    size_t von = 0;
    for (const auto& [stelle, text] : verweise) {
        // Two references at the same position have no own text between them, so no empty piece is
        // added.
        if (stelle > von) out.push_back(e.substr(von, stelle - von));
        out.emplace_back(*text);
        von = stelle;
    }
    if (e.size() > von) out.push_back(e.substr(von));
    return out;
}

std::string StueckText::ganz() const {
    std::string out;
    out.reserve(groesse());
    for (std::string_view s : stuecke()) out.append(s);
    return out;
}

// Piece by piece, wherever the two split: a text kept by both at the same place is
// not read again.
bool operator==(const StueckText& a, const StueckText& b) {
    // With equal totals, both sides run out together, which is why reaching the end of the loop
    // means equality.
    if (a.groesse() != b.groesse()) return false;
    const std::vector<std::string_view> x = a.stuecke(), y = b.stuecke();
    size_t i = 0, j = 0, ix = 0, iy = 0;  // piece, and place in it
    while (i < x.size() && j < y.size()) {
        // Compares up to the nearer piece end and then moves on only where a piece is finished.
        // "abc", "d" against "ab", "cd" runs in steps of 2, 1 and 1.
        const size_t n = std::min(x[i].size() - ix, y[j].size() - iy);
        const char* p = x[i].data() + ix;
        const char* q = y[j].data() + iy;
        if (p != q && std::memcmp(p, q, n) != 0) return false;
        ix += n;
        iy += n;
        if (ix == x[i].size()) ++i, ix = 0;
        if (iy == y[j].size()) ++j, iy = 0;
    }
    return true;
}

// The line break after an opening bracket waits until a first member comes, because an empty
// container is to print as "{}" or "[]" on one line. Whatever writes a value or key calls this
// first.
void ShowTextPacker::Einruecker::oeffnungAbschliessen() {
    if (!m_offen) return;
    neueZeile(m_ziel, m_tiefe);
    m_offen = false;
}

void ShowTextPacker::Einruecker::eingerueckt(std::string_view text) {
    oeffnungAbschliessen();
    // The inserted text was the value, so a media key before it is settled. A flag left standing
    // would make a later text count as media.
    m_medienWert = false;
    m_ziel.append(text);
}

// Indents compact JSON as it arrives and swaps media values on the way: {"a":1} becomes "{", an
// indented "a": 1 and "}" on three lines. All state lives in members, so a piece may end anywhere,
// even inside a text or right after a backslash. The input must have no blanks between tokens,
// since they would be taken for values. `medien`, when given, receives each replaced token with
// its replacement.
void ShowTextPacker::Einruecker::weiter(std::string_view k, std::vector<std::pair<std::string, std::string>>* medien) {
    const size_t n = k.size();
    size_t i = 0;
    while (i < n) {
        if (m_inText) {
            // Up to the next quote or backslash in one go.
            size_t j = i;
            if (!m_escape)
                while (j < n && k[j] != '"' && k[j] != '\\') ++j;
            // A media value is gathered apart until it is complete, because its replacement can
            // only be found for the whole path. Other text goes straight to the target.
            std::string& ziel = m_sammeln ? m_wert : m_ziel;
            ziel.append(k.data() + i, j - i);
            i = j;
            if (i >= n) break;
            const char c = k[i++];
            if (m_escape) {
                ziel.push_back(c);
                m_escape = false;
                continue;
            }
            if (c == '\\') {
                ziel.push_back(c);
                m_escape = true;
                continue;
            }
            // The closing quote.
            m_inText = false;
            if (m_sammeln) {
                m_wert.push_back('"');
                m_sammeln = false;
                // Just the two quotes: an empty media value stays empty, as in walkeMap.
                if (m_wert.size() == 2) {
                    m_ziel.append(m_wert);
                } else {
                    std::string neu = m_packer.medium(m_wert);
                    m_ziel.append(neu);
                    if (medien) medien->emplace_back(std::move(m_wert), std::move(neu));
                }
                // Also brings the string back to a known state after the move above.
                m_wert.clear();
                m_letzterSchluessel = false;
            } else {
                // Each ordinary text is compared, key or value, since only a following colon tells
                // which it was. The comparison comes before the closing quote is appended, so the
                // substring is the bare text. A value "file" does no harm: the next key overwrites
                // the flag before a colon reads it.
                m_letzterSchluessel = medienSchluesselText(std::string_view(m_ziel).substr(m_textAnfang));
                m_ziel.push_back('"');
            }
            continue;
        }
        const char c = k[i++];
        switch (c) {
        case '{':
        case '[':
            oeffnungAbschliessen();
            // A container under a media key is no media value itself, and texts directly in a list
            // are left alone: "file":["a"] keeps "a".
            m_medienWert = false;
            // Thrown before the level is opened, so m_tiefe never rises above kMaxJsonTiefe here
            // and the indentation stays within the shared blanks.
            if (m_tiefe >= kMaxJsonTiefe) throw JsonZuTiefFehler();
            m_ziel.push_back(c);
            ++m_tiefe;
            m_offen = true;
            break;
        case '}':
        case ']':
            --m_tiefe;
            // Still open means that nothing came in between: the closing bracket follows directly,
            // without a new line.
            if (m_offen) m_offen = false;
            else neueZeile(m_ziel, m_tiefe);
            m_ziel.push_back(c);
            break;
        case ',':
            m_ziel.push_back(',');
            neueZeile(m_ziel, m_tiefe);
            break;
        case ':':
            m_ziel.append(": ", 2);
            // Only here is it certain that the last text was a key; its flag now applies to the
            // value that follows.
            m_medienWert = m_letzterSchluessel;
            break;
        case '"':
            oeffnungAbschliessen();
            m_inText = true;
            if (m_medienWert) {
                m_sammeln = true;
                m_wert.assign(1, '"');
            } else {
                m_ziel.push_back('"');
                // An index and not a pointer, because the target may reallocate while the text is
                // still arriving.
                m_textAnfang = m_ziel.size();
            }
            m_medienWert = false;
            break;
        default: {
            // A number, true, false or null: up to the next structural character.
            oeffnungAbschliessen();
            // A number or null under a media key is copied unchanged and uses up the flag.
            m_medienWert = false;
            size_t j = i;
            while (j < n && k[j] != ',' && k[j] != '}' && k[j] != ']') ++j;
            m_ziel.push_back(c);
            m_ziel.append(k.data() + i, j - i);
            i = j;
            break;
        }
        }
    }
}

// Turns package names back into paths. Only values listed in `namen` go through `pfad`; others
// stay as they are, and leseShowPaket passes the result on to medienAufEigeneOrte for those.
Json loeseShowPaketAuf(const Json& json, const std::function<QString(const QString&, const QString&)>& pfad,
                       const QSet<QString>& namen, const QString& ordner) {
    auto medium = [&](const QString& wert) -> Json { return namen.contains(wert) ? jText(pfad(ordner, wert)) : jText(wert); };
    return walkeWert(json, medium, 0);
}

// Cuts each media value down to its file name and looks for it in `orte` in order; the first
// folder with a regular file of that name wins. "C:\alt\clip.mp4" becomes the path in the second
// folder when only that one has clip.mp4, and plain "clip.mp4" when none has.
Json medienAufEigeneOrte(const Json& json, const QStringList& orte) {
    auto medium = [&](const QString& wert) -> Json {
        const QString name = _dateiname(wert);
        // These names would stand for a folder instead of a file, so the value is emptied.
        if (name.isEmpty() || name == u"." || name == u"..") return jText(QString());
        for (const QString& ort : orte) {
            const QString p = QDir(ort).filePath(name);
            if (istRegulaereDatei(p)) return jText(p);
        }
        return jText(name);
    };
    Json r = walkeWert(json, medium, 0);
    // The prompt book is looked for at the top level only and stays a bare name, the one form that
    // schreibeShowPaket accepts for it.
    if (const auto it = r.find("textbookPdfFile"); it != r.end() && it->is_string()) {
        const QString name = _dateiname(qText(*it));
        *it = jText(name == u"." || name == u".." ? QString() : name);
    }
    return r;
}

// ---- Writing ----

PaketSchreibErgebnis schreibeShowPaket(const QString& ziel, const QString& jsonText, const QString& textbookOrdner,
                                       const PaketFortschritt& fortschritt) {
    PaketSchreibErgebnis r;
    // Beside the target, so that the final move stays within one folder. The time in the name
    // keeps apart leftovers and parallel exports.
    const QString tmp = ziel + QStringLiteral(".tmp-") + QString::number(jetztMikros());
    try {
        const Json json = liesJsonBegrenzt(jsonText.toStdString());
        // "{}" is what a lookup of an unknown production gives; it must never pass as a show.
        if (!json.is_object() || json.empty())
            throw DateiFehler(waehleText(QStringLiteral("keine Produktion zum Exportieren"), QStringLiteral("no production to export")));

        // Uses the copying overload because `json` is read again below for the prompt book.
        ShowPaket paket = schnuereShowPaket(json, fuehrtZuRegulaererDatei);
        r.fehlend = paket.fehlend;

        QString pdf;
        if (const auto it = json.find("textbookPdfFile"); it != json.end() && it->is_string()) {
            const QString name = qText(*it);
            // Only a bare file name in the prompt-book folder; anything else is not ours to carry.
            const bool bloss = name != u"." && name != u".." && _dateiname(name) == name;
            if (!name.isEmpty()) {
                const QString p = QDir(textbookOrdner).filePath(name);
                // A prompt book that is missing or not a bare name is reported in `fehlend`; the
                // export goes on without it.
                if (bloss && fuehrtZuRegulaererDatei(p)) pdf = name;
                else r.fehlend.append(name);
            }
        }

        // One step for the JSON, one per medium and one for the prompt book: three media and a PDF
        // make 5. Media that turn out unreadable still count as done, so the progress reaches the
        // total.
        const int gesamt = 1 + int(paket.medien.size()) + (pdf.isEmpty() ? 0 : 1);
        int fertig = 0;
        auto weiter = [&] {
            ++fertig;
            if (fortschritt) fortschritt(fertig, gesamt);
        };

        QDir().mkpath(QFileInfo(ziel).absolutePath());
        int code = 0;
        // ZIP_EXCL makes this fail when the temporary name already exists, so a foreign file is
        // not overwritten.
        ZipArchiv a{zip_open(QFile::encodeName(tmp).constData(), ZIP_CREATE | ZIP_EXCL, &code)};
        if (!a.za) {
            r.fehler = waehleText(QStringLiteral("Archiv konnte nicht erstellt werden."), QStringLiteral("The archive could not be created."));
            r.ursache = tmp + QStringLiteral(": ") + zipFehlerText(code);
            return r;
        }
        // A successful zip_file_add passes the source to the archive; after a failure it still
        // belongs to this code and has to be freed here.
        auto fuegeHinzu = [&](const QString& name, zip_source_t* src, bool speichern) {
            if (!src) throw DateiFehler(name + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(a.za)));
            const zip_int64_t idx = zip_file_add(a.za, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
            if (idx < 0) {
                zip_source_free(src);
                throw DateiFehler(name + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(a.za)));
            }
            // Media are mostly compressed already; storing them keeps large videos fast.
            if (speichern) zip_set_file_compression(a.za, zip_uint64_t(idx), ZIP_CM_STORE, 0);
        };

        // libzip reads the buffer at close time; it lives until then.
        const std::string jsonBytes = paket.json.dump();
        fuegeHinzu(QStringLiteral("produktion.json"), zip_source_buffer(a.za, jsonBytes.data(), jsonBytes.size(), 0), false);
        weiter();

        auto traegeDatei = [&](const QString& name, const QString& quelle) {
            // libzip reads the file only in zip_close, where one unreadable file would fail the
            // whole archive. Opening it now finds such a file early enough to list it as missing
            // instead.
            QFile probe(quelle);
            if (!probe.open(QIODevice::ReadOnly)) return false;
            fuegeHinzu(QStringLiteral("medien/") + name,
                       zip_source_file(a.za, QFile::encodeName(quelle).constData(), 0, 0), true);
            return true;
        };
        for (const PaketMedium& m : paket.medien) {
            if (!traegeDatei(m.nameImPaket, m.quelle)) r.fehlend.append(m.quelle);
            weiter();
        }
        if (!pdf.isEmpty()) {
            if (!traegeDatei(pdf, QDir(textbookOrdner).filePath(pdf))) r.fehlend.append(pdf);
            weiter();
        }

        // Up to here the entries were only registered; this call reads the sources and writes the
        // archive. On failure the archive stays open and ZipArchiv discards it.
        if (zip_close(a.za) != 0) {
            r.ursache = QString::fromUtf8(zip_strerror(a.za));
            entferneDateiStill(tmp);
            r.fehler = waehleText(QStringLiteral("Archiv konnte nicht erstellt werden."), QStringLiteral("The archive could not be created."));
            return r;
        }
        a.za = nullptr;
        // Contents are synchronised before the move, so that the final name does not come to stand
        // for data not yet on the disk.
        synchronisiere(tmp);
        verschiebe(tmp, ziel);
        // The package is already in place, so a folder that cannot be synchronised does not turn
        // the export into a failure.
        try {
            synchronisiere(QFileInfo(ziel).absolutePath());
        } catch (const DateiFehler&) {
        }
        return r;
    } catch (const std::exception& e) {
        // The archive was discarded while the exception left the try block, so nothing holds the
        // temporary file any more. The result is built anew and drops what `r` had collected.
        entferneDateiStill(tmp);
        r.ursache = QString::fromUtf8(e.what());
        return PaketSchreibErgebnis{{}, exportFehler() + r.ursache, r.ursache};
    }
}

// ---- Reading ----

std::atomic<bool>& paketLesenAbbruch() {
    // One flag for the whole process. leseShowPaket sees it only when `grenzen.abbruch` points to
    // it.
    static std::atomic<bool> abbruch{false};
    return abbruch;
}

PaketLeseErgebnis leseShowPaket(const QString& pfad, const QString& medienOrdner, const QString& textbookOrdner,
                                const PaketFortschritt& fortschritt, const std::function<void(const Json&)>& pruefen,
                                const PaketGrenzen& grenzen) {
    PaketLeseErgebnis r;
    if (!fuehrtZuRegulaererDatei(pfad)) {
        r.fehler = waehleText(QStringLiteral("Datei nicht gefunden."), QStringLiteral("File not found."));
        return r;
    }
    // Declared outside the try block so that the catch can remove a half-unpacked file. Empty
    // means that there is none.
    QString tmp;
    try {
        int code = 0;
        ZipArchiv a{zip_open(QFile::encodeName(pfad).constData(), ZIP_RDONLY, &code)};
        if (!a.za) throw DateiFehler(zipFehlerText(code));

        struct Eintrag {
            zip_uint64_t index;
            QString name;
            qint64 groesse = 0;
        };
        // Only flat names directly under "medien/" are unpacked. The room check and the writing
        // loop share this test, so what is measured is also what is written.
        const auto wirdGeschrieben = [](const QString& name) {
            return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != u"." && name != u"..";
        };
        std::optional<zip_uint64_t> produktion;
        QList<Eintrag> medien;
        const zip_int64_t anzahl = zip_get_num_entries(a.za, 0);
        for (zip_int64_t i = 0; i < anzahl; ++i) {
            const char* roh = zip_get_name(a.za, zip_uint64_t(i), 0);
            if (!roh) throw DateiFehler(QString::fromUtf8(zip_strerror(a.za)));
            const QString name = QString::fromUtf8(roh);
            // One such name refuses the whole package, even if that entry would never be unpacked.
            if (unsichererZipName(name))
                throw DateiFehler(waehleText(QStringLiteral("unzulässiger Eintrag im Paket: "), QStringLiteral("unsafe entry in the package: ")) + name);
            if (name.endsWith(u'/')) continue;  // folder entries do not count
            // The first "produktion.json" counts and later ones are ignored. The 7 below is the
            // length of "medien/".
            if (name == u"produktion.json" && !produktion) produktion = zip_uint64_t(i);
            else if (name.startsWith(u"medien/")) medien.append({zip_uint64_t(i), name.mid(7)});
        }
        if (!produktion) {
            r.fehler = waehleText(QStringLiteral("Das ist kein Show-Paket (produktion.json fehlt)."),
                           QStringLiteral("This is not a show package (produktion.json is missing)."));
            return r;
        }

        // The production is read whole into memory and parsed: above the bound it is
        // refused by its stated size before a byte is read, and by its real size while
        // it is read.
        const qint64 jsonGroesse = angegebeneGroesse(a.za, *produktion, QStringLiteral("produktion.json"));
        const auto zuGross = [&](qint64 g) {
            return DateiFehler(waehleText(QStringLiteral("produktion.json ist zu groß (%1, höchstens %2)"),
                                          QStringLiteral("produktion.json is too large (%1, at most %2)"))
                                   .arg(groesseLesbar(g, sprachCode()), groesseLesbar(grenzen.json, sprachCode())));
        };
        if (jsonGroesse > grenzen.json) throw zuGross(jsonGroesse);
        QByteArray bytes;
        // The bound is the stated size, which was just found to be within `grenzen.json`.
        leseEintrag(a.za, *produktion, QStringLiteral("produktion.json"), jsonGroesse,
                    [&](const char* p, qsizetype n) { bytes.append(p, n); });
        // Stateless makes a sequence cut off at the end count as an error instead of waiting for
        // more input. The decoding itself runs when the result is converted to QString, hence the
        // otherwise unused conversion below.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        (void)QString(utf8.decode(bytes));
        if (utf8.hasError())
            throw DateiFehler(waehleText(QStringLiteral("produktion.json ist kein gültiges UTF-8"), QStringLiteral("produktion.json is not valid UTF-8")));
        Json json;
        try {
            json = liesJsonBegrenzt(bytes.constBegin(), bytes.constEnd());
        } catch (const JsonZuTiefFehler&) {
            throw DateiFehler(waehleText(QStringLiteral("produktion.json ist tiefer als %1 Ebenen verschachtelt"),
                                         QStringLiteral("produktion.json is nested deeper than %1 levels"))
                                  .arg(kMaxJsonTiefe));
        }
        if (!json.is_object())
            throw DateiFehler(waehleText(QStringLiteral("produktion.json enthält kein JSON-Objekt"), QStringLiteral("produktion.json holds no JSON object")));
        // The caller's check may refuse the show by throwing; no file has been written at this
        // point.
        if (pruefen) pruefen(json);

        QString textbookName;
        if (const auto it = json.find("textbookPdfFile"); it != json.end() && it->is_string()) textbookName = qText(*it);

        // Room: the stated sizes of everything that will be written, against a fixed
        // ceiling and against the free space (less a margin) of the media folder.
        QList<ZipAblage> raum;
        for (const Eintrag& e : medien)
            if (wirdGeschrieben(e.name)) raum.append({e.index, e.name, 0});
        // Besides checking, this fills in the stated size of each entry in `raum`.
        pruefeZipRaum(a.za, raum, medienOrdner, grenzen, ZipArt::paket);
        // Sizes are matched by index, as an archive may hold the same name twice. Entries that are
        // not unpacked get 0.
        QHash<quint64, qint64> groessen;
        for (const ZipAblage& z : raum) groessen.insert(z.index, z.groesse);
        for (Eintrag& e : medien) e.groesse = groessen.value(e.index);

        // Everything is checked: from here on files are written.
        QHash<QString, QString> abgelegt;  // name in the package -> file name used
        std::optional<QString> textbookAbgelegt;
        const int gesamt = int(medien.size()) + 1;
        int k = 0;
        for (const Eintrag& e : medien) {
            const QString& name = e.name;
            if (!wirdGeschrieben(name)) continue;
            // The entry named as prompt book goes to its own folder and is not entered in
            // `abgelegt`, so it is not offered as a medium when paths are resolved.
            const bool istTextbook = !textbookName.isEmpty() && name == textbookName;
            // The first entry of a name wins, matching the single name that the JSON can refer to.
            if (istTextbook ? textbookAbgelegt.has_value() : abgelegt.contains(name)) continue;  // a repeated entry
            const QString ordner = istTextbook ? textbookOrdner : medienOrdner;
            if (!QDir().mkpath(ordner)) throw DateiFehler(ordner + QStringLiteral(": Ordner kann nicht angelegt werden"));
            // Set before the unpacking starts, so that the catch block knows the file even when
            // unpacking fails halfway. It lies in the target folder, where legeAb only has to
            // rename it.
            tmp = QDir(ordner).filePath(name) + QStringLiteral(".teil-") + QString::number(jetztMikros());
            entpackeZipEintrag(a.za, {e.index, name, e.groesse}, tmp, grenzen.abbruch);
            const QString ablage = legeAb(tmp, ordner, name, r.neueDateien);
            // legeAb has moved or removed the file, so there is nothing left to clean up under
            // this name.
            tmp.clear();
            if (istTextbook) textbookAbgelegt = ablage;
            else abgelegt.insert(name, ablage);
            ++k;
            if (fortschritt) fortschritt(k, gesamt);
        }
        for (const QString& ordner : {medienOrdner, textbookOrdner}) {
            try {
                if (QFileInfo(ordner).isDir()) synchronisiere(ordner);
            } catch (const DateiFehler&) {
            }
        }

        const QSet<QString> namen(abgelegt.keyBegin(), abgelegt.keyEnd());
        // The file name used may differ from the name in the package: a "clip.mp4" stored as
        // "clip-2.mp4" is found through `abgelegt`, and the JSON gets the path of the latter.
        r.json = loeseShowPaketAuf(
            json, [&](const QString& ordner, const QString& name) { return QDir(ordner).filePath(abgelegt.value(name, name)); },
            namen, medienOrdner);
        // What names no entry of the package may still be a path that the package's
        // author chose (someone else's computer, or a private file on this one).
        r.json = medienAufEigeneOrte(r.json, {medienOrdner});
        // The prompt book too may have been given a counted name; the show then has to name the
        // file really used.
        if (textbookAbgelegt && *textbookAbgelegt != textbookName) r.json["textbookPdfFile"] = jText(*textbookAbgelegt);
        if (fortschritt) fortschritt(k + 1, gesamt);
        return r;
    } catch (const std::exception& e) {
        if (!tmp.isEmpty()) entferneDateiStill(tmp);
        // Takes back the files this import created. Reused files are not in the list and stay.
        for (const QString& d : r.neueDateien) entferneDateiStill(d);
        r.neueDateien.clear();
        r.json = Json::object();
        r.ursache = QString::fromUtf8(e.what());
        r.fehler = importFehler() + r.ursache;
        return r;
    }
}

// ---- Checks every reader of an archive from outside makes ----

bool unsichererZipName(const QString& n) {
    if (n.startsWith(u'/') || n.startsWith(u'\\')) return true;
    // A drive letter as in "C:" makes a path absolute on Windows, even without a separator after
    // it.
    if (n.size() >= 2 && n[1] == u':' && n[0].isLetter()) return true;
    qsizetype anfang = 0;
    // Runs one step past the end so that the last segment is tested too. Whole segments are
    // compared: "medien/../x" is refused, while "medien/a..b" passes.
    for (qsizetype i = 0; i <= n.size(); ++i) {
        if (i == n.size() || n[i] == u'/' || n[i] == u'\\') {
            if (QStringView(n).mid(anfang, i - anfang) == u"..") return true;
            anfang = i + 1;
        }
    }
    return false;
}

// Fills in the stated size of each entry and throws when one grows too much, the sum passes the
// ceiling or the disk lacks room. entpackeZipEintrag later relies on these sizes as its upper
// bound.
void pruefeZipRaum(zip_t* za, QList<ZipAblage>& eintraege, const QString& ordner, const PaketGrenzen& grenzen, ZipArt art,
                   qint64 dazu) {
    const bool umzug = art == ZipArt::umzug;
    qint64 summe = 0;
    // Adds without overflow by stopping at the largest value, so that huge stated sizes cannot
    // wrap the sum to a small number.
    const auto plus = [](qint64 a, qint64 b) { return b > std::numeric_limits<qint64>::max() - a ? std::numeric_limits<qint64>::max() : a + b; };
    for (ZipAblage& e : eintraege) {
        // The ratio test below skips entries up to `grenzen.klein` and those without a packed
        // size. It divides whole numbers: with a limit of 1000, growth of 1000.9 times still
        // passes and 1001 times does not.
        const auto [groesse, gepackt] = angegebeneGroessen(za, zip_uint64_t(e.index), e.name);
        e.groesse = groesse;
        // Media and boxes hardly pack at all; an entry that inflates a thousandfold is made to.
        if (groesse > grenzen.klein && gepackt > 0 && groesse / gepackt > grenzen.verhaeltnis)
            throw DateiFehler((umzug ? waehleText(QStringLiteral("%1 würde auf %2 anwachsen, mehr als das %3-Fache seiner Größe in der Umzugsdatei"),
                                                  QStringLiteral("%1 would grow to %2, more than %3 times its size in the move file"))
                                     : waehleText(QStringLiteral("%1 würde auf %2 anwachsen, mehr als das %3-Fache seiner Größe im Paket"),
                                                  QStringLiteral("%1 would grow to %2, more than %3 times its size in the package")))
                                  .arg(e.name, groesseLesbar(groesse, sprachCode()))
                                  .arg(grenzen.verhaeltnis));
        summe = plus(summe, groesse);
    }
    if (summe > grenzen.gesamt)
        throw DateiFehler((umzug ? waehleText(QStringLiteral("Die Umzugsdatei würde %1 entpacken, mehr als die Grenze von %2"),
                                              QStringLiteral("the move file would unpack %1, more than the limit of %2"))
                                 : waehleText(QStringLiteral("Das Paket würde %1 entpacken, mehr als die Grenze von %2"),
                                              QStringLiteral("the package would unpack %1, more than the limit of %2")))
                              .arg(groesseLesbar(summe, sprachCode()), groesseLesbar(grenzen.gesamt, sprachCode())));
    // `dazu` is further room the caller needs. It counts towards the free space but not towards
    // the ceiling above, and a negative value counts as 0.
    const qint64 alles = plus(summe, std::max<qint64>(dazu, 0));
    if (alles <= 0) return;
    // The folder may not exist yet, and the free space can only be asked for a path that does.
    QDir().mkpath(ordner);
    const qint64 frei = grenzen.frei ? grenzen.frei(ordner) : QStorageInfo(ordner).bytesAvailable();
    // A negative `frei` means the space is unknown, and the check is skipped. Otherwise the
    // reserve comes off first: with 5 GiB free and 1 GiB in reserve, 4.5 GiB are refused.
    if (frei >= 0 && alles > frei - grenzen.reserve) {
        QString text = (umzug ? waehleText(QStringLiteral("Der Datenträger ist zu voll: Die Umzugsdatei würde %1 entpacken, frei sind nur %2"),
                                           QStringLiteral("the disk is too full: the move file would unpack %1, only %2 are free"))
                              : waehleText(QStringLiteral("Das Paket würde %1 entpacken, frei sind nur %2"),
                                           QStringLiteral("the package would unpack %1, only %2 are free")))
                           .arg(groesseLesbar(alles, sprachCode()), groesseLesbar(std::max<qint64>(frei, 0), sprachCode()));
        // Less to unpack than is free still fails when the reserve does not fit beside
        // it: the message names the reserve, or its numbers seem to contradict it.
        if (umzug && grenzen.reserve > 0)
            text += waehleText(QStringLiteral(", und %1 müssen frei bleiben"), QStringLiteral(", and %1 must stay free"))
                        .arg(groesseLesbar(grenzen.reserve, sprachCode()));
        throw DateiFehler(text);
    }
}

// Unpacks one entry into a new file. `e.groesse` must already hold the stated size, since one byte
// more ends the reading. After a failure the partial file stays, and the caller has to remove it.
void entpackeZipEintrag(zip_t* za, const ZipAblage& e, const QString& tmp, const std::atomic<bool>* abbruch, bool synchron) {
    QFile f(tmp);
    // NewOnly refuses an existing file, so nothing is overwritten under the temporary name.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) throw DateiFehler(tmp + QStringLiteral(": ") + f.errorString());
    // A write the disk has no room for says so, not just that it failed.
    const auto schreibFehler = [&f, &tmp](int nummer) {
        if (nummer == ENOSPC || nummer == EDQUOT || f.error() == QFileDevice::ResourceError)
            return DateiFehler(waehleText(QStringLiteral("Der Datenträger ist voll: "), QStringLiteral("the disk is full: ")) + tmp);
        return DateiFehler(tmp + QStringLiteral(": ") + f.errorString());
    };
    leseEintrag(
        za, zip_uint64_t(e.index), e.name, e.groesse,
        [&](const char* p, qsizetype n) {
            // Quitting: the unpacking gives up, and what it wrote is removed like after any failure.
            if (abschlussBegonnen()) throw DateiFehler(waehleText(QStringLiteral("Kulisso wird beendet"), QStringLiteral("Kulisso is quitting")));
            // Cleared first, because a write can fail without setting errno; an old ENOSPC would
            // then be reported as a full disk.
            errno = 0;
            if (f.write(p, n) != n) throw schreibFehler(errno);
        },
        abbruch);
    errno = 0;
    // QFile buffers its writes, so a full disk may show only here. The flush also has to come
    // before fsync, which sees only what has left that buffer.
    if (!f.flush()) throw schreibFehler(errno);
    if (synchron && ::fsync(f.handle()) != 0) throw schreibFehler(errno);
}

}  // namespace kulisso
