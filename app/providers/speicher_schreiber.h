#pragma once
// The writer of the state's box: one thread that does every write of the box "kulisso",
// so that a save costs the GUI thread no more than handing its data over.
//
// The GUI thread hands over orders (`SchreibAuftrag`): keys with their values in the
// order they are to reach the file, the production list as copies of the productions
// (Qt containers share their data, so a copy costs next to nothing and never changes
// afterwards). The writer encodes what was not encoded before, puts all keys of an
// order in one append, brings them onto the device when asked, and leaves a report
// (`SchreibBericht`) for the GUI thread, which it wakes with a queued call.
//
// Orders are written in the order they came. An order still waiting takes a newer one
// into itself: a key of the newer order replaces the waiting value in its place, a new
// key goes behind; so a newer value of a key may overtake an older one, never the other
// way round.

#include "models/production.h"
#include "quelm/quelm.h"
#include "utils/dateien/show_paket.h"

#include <QHash>
#include <QList>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

namespace kulisso {

// One production as handed over for writing. The copy never changes; its text is made
// on the writer thread and serves every later write as long as the production has not
// changed. An undo snapshot takes the text along; a write after it joins it again from
// the kept scene texts.
struct ProduktionsStueck {
    explicit ProduktionsStueck(Production p) : produktion(std::move(p)) {}
    const Production produktion;
    // Writer thread only: the text, its UTF-16 units and its CRC-32.
    std::optional<std::string> text;
    int64_t einheiten = 0;
    uint32_t crc = 0;
};

// The entries that could not be read, kept as read, and their text.
struct UnlesbarStueck {
    explicit UnlesbarStueck(QList<Json> l) : eintraege(std::move(l)) {}
    const QList<Json> eintraege;
    std::optional<std::string> text;  // writer thread only
    uint32_t crc = 0;                 // of the text
};

// The stored production list: the productions in their order, then the unreadable
// entries; written as one compact JSON array.
struct ProduktionsListe {
    QList<std::shared_ptr<ProduktionsStueck>> stuecke;
    std::shared_ptr<UnlesbarStueck> unlesbar;
    // The show-state check of the current production: its index in `stuecke` (−1 none),
    // the fingerprint last recorded for it, and the time to stamp when its content differs.
    int aktuell = -1;
    std::optional<int64_t> abdruck;
    int64_t zeitpunktMs = 0;
};

struct SchreibAuftrag {
    uint64_t folge = 0;  // rising with each order of the state
    std::shared_ptr<BoxImpl> box;
    // Keys and values in order; the production list is a value made on the writer.
    QList<std::pair<QString, std::variant<QuelmValue, std::shared_ptr<const ProduktionsListe>>>> eintraege;
    bool aufsGeraet = false;  // flush after the append
    // An undo snapshot to encode (no box write): its text comes back in the report.
    std::shared_ptr<ProduktionsStueck> undo;
    // Run on the writer thread once this order (and what joined it) is written: work on
    // the box file that must see every write handed over before it, off the GUI thread.
    std::function<void()> danach;
};

struct SchreibBericht {
    uint64_t folge = 0;  // the newest order this report covers
    bool ok = true;
    QString fehlerText;
    // The plain values of the orders (to be written again when they failed).
    QList<std::pair<QString, QuelmValue>> werte;
    bool mitProduktionen = false;
    // Outcome of the show-state check: the production, its fingerprint and, when its
    // content changed, the stamp it was written with.
    QString standId;
    std::optional<int64_t> standAbdruck;
    std::optional<int64_t> standStempel;
    // The undo snapshot asked for: production, text, estimated size in bytes.
    QString undoId;
    std::optional<StueckText> undoText;
    int64_t undoGroesse = 0;
};

// The compact JSON text of one production, the same bytes as `toJson().dump()`.
std::string produktionsText(const Production& p);
// The fingerprint of a production's content, its change stamp left out.
int64_t produktionsAbdruck(const Production& p);
// Whether `b` still holds exactly the data of the copy `a` it was copied to, judged by
// the shared data of its containers: a change through any container detaches it, since
// the copy shares it. A false "changed" only costs one encoding.
bool selbeDaten(const Production& a, const Production& b);

// The texts of scenes, each kept with a copy of its scene, so that a production whose
// edit touched one scene is encoded anew only there. The copy shares the data of the
// scene's containers: a change to any of them since must have detached it, so the same
// data behind every container proves the kept text right (as `selbeDaten` does for a
// whole production). Safe from any thread: the store's writer and the folder worker
// share one, so a scene an edit changed is encoded once for the box and the show file.
class SzenenTexte {
public:
    struct Szene {
        std::string text;
        uint64_t abdruck = 0;    // FNV-1a of the text
        int64_t einheiten = 0;   // UTF-16 units of the text
        uint32_t crc = 0;        // CRC-32 of the text
        uint32_t crcOperator = 0;  // joins the CRC-32 of what precedes the text with its own
    };
    // A production's text in parts: the text around its scenes, and each scene's text
    // with the place in it where it goes.
    struct Teile {
        std::string rahmen;
        std::vector<std::pair<size_t, std::shared_ptr<const Szene>>> szenen;
        size_t groesse = 0;     // of the whole text
        int64_t einheiten = 0;  // UTF-16 units of the whole text

        // Appends the whole text (to a std::string or a QByteArray).
        template <class Ziel>
        void anhaengen(Ziel& ziel) const {
            size_t von = 0;
            for (const auto& [stelle, szene] : szenen) {
                ziel.append(rahmen.data() + von, decltype(ziel.size())(stelle - von));
                ziel.append(szene->text.data(), decltype(ziel.size())(szene->text.size()));
                von = stelle;
            }
            ziel.append(rahmen.data() + von, decltype(ziel.size())(rahmen.size() - von));
        }
        // The CRC-32 of the whole text, from the kept checksums of the scenes: only the
        // text around them is passed over.
        uint32_t crc() const;
    };

    Teile teile(const Production& p);
    // The parts of `p` without its change stamp, and where in the text around the scenes
    // the stamp goes: one encoding serves the fingerprint and, with `mitStempel`, the
    // text to write.
    struct OhneStempel {
        Teile teile;
        size_t stempelStelle = 0;
    };
    OhneStempel ohneStempel(const Production& p);
    // The parts of the text with the stamp `stempel` (none when it is 0): the same bytes
    // as encoding the production with that stamp.
    static Teile mitStempel(OhneStempel o, int64_t stempel);
    // The fingerprint of the production whose parts without the stamp these are: the
    // value of `produktionsAbdruck`.
    static int64_t abdruck(const OhneStempel& o);
    // The same bytes as `produktionsText(p)`, with the UTF-16 units of the text.
    std::string produktionsText(const Production& p, int64_t* einheiten = nullptr);
    // The same in pieces: the kept texts of the scenes referenced, not copied.
    StueckText produktionsStuecke(const Production& p, int64_t* einheiten = nullptr);
    // The same value as `produktionsAbdruck(p)`.
    int64_t abdruck(const Production& p);
    // Scenes encoded since this object was made (the others came from kept texts).
    int64_t kodiert() const {
        std::lock_guard lock(m_lock);
        return m_kodiert;
    }

private:
    struct Eintrag {
        Scene kopie;
        std::shared_ptr<const Szene> text;
        uint64_t runde = 0;  // the last production encoding that used it
    };
    std::shared_ptr<const Szene> szene(const Scene& s);
    Teile teileMit(const Production& p, size_t* stempelStelle);
    void aufraeumen();

    mutable std::mutex m_lock;  // guards the three below
    QHash<QString, Eintrag> m_szenen;
    uint64_t m_runde = 0;
    int64_t m_kodiert = 0;
};

// The show files' texts of productions (the production folders' form: two-space
// indent, media values packed), made from kept compact texts of the scenes, with each
// scene's indented and packed text kept beside them: a write indents and packs only the
// production's frame and the scenes that changed, and references the kept texts of the
// rest, which are written from where they lie. The bytes are those of packing
// `toJson()` and its `dump(2)`. Safe from any thread; the folder worker is the one that
// uses it.
class ShowDateiTexte {
public:
    // `kompakt`: the compact texts of the scenes, shared with the store's writer.
    explicit ShowDateiTexte(std::shared_ptr<SzenenTexte> kompakt = std::make_shared<SzenenTexte>())
        : m_kompakt(std::move(kompakt)) {}
    StueckText text(const Production& p, ShowTextPacker& packer);

private:
    struct Eingerueckt {
        std::shared_ptr<const SzenenTexte::Szene> quelle;  // keeps the key's address taken
        int tiefe = 0;
        std::shared_ptr<const std::string> text;
        std::vector<std::pair<std::string, std::string>> medien;  // value met, what it became
    };
    using Szenen = std::unordered_map<const SzenenTexte::Szene*, Eingerueckt>;
    struct ProProduktion {
        Szenen szenen;
        size_t eigenGroesse = 0;  // of the text between the scenes, last time
    };
    std::mutex m_lock;
    std::shared_ptr<SzenenTexte> m_kompakt;
    QHash<QString, ProProduktion> m_produktionen;
};

class SpeicherSchreiber {
public:
    // `wecken` is called on the writer thread after each report; it is to queue a call
    // of `abholen` on the GUI thread.
    explicit SpeicherSchreiber(std::function<void()> wecken);
    ~SpeicherSchreiber();
    SpeicherSchreiber(const SpeicherSchreiber&) = delete;
    SpeicherSchreiber& operator=(const SpeicherSchreiber&) = delete;

    // After `anhalten` the order is written at once on the caller's thread.
    void schreiben(SchreibAuftrag auftrag);
    // Writes what is queued, then ends the thread and waits for it.
    void anhalten();
    // Returns once every order handed over is written and reported.
    void warteBisLeer();
    bool leer() const;
    // The reports not yet taken, oldest first.
    QList<SchreibBericht> abholen();
    // The compact scene texts its writes keep, for the show files' texts to share.
    const std::shared_ptr<SzenenTexte>& szenenTexte() const { return m_texte; }

private:
    void lauf();
    SchreibBericht ausfuehren(SchreibAuftrag& a);
    void textMachen(ProduktionsStueck& s);
    void textAus(ProduktionsStueck& s, const SzenenTexte::Teile& t);

    std::function<void()> m_wecken;
    mutable std::mutex m_lock;
    std::condition_variable m_arbeit;
    std::condition_variable m_fertig;
    std::deque<SchreibAuftrag> m_warteschlange;
    bool m_schreibtGerade = false;
    bool m_ende = false;
    QList<SchreibBericht> m_berichte;
    // The fingerprints the show-state check last saw, by production, for the box they
    // belong to. Writer thread only.
    const BoxImpl* m_abdruckBox = nullptr;
    std::map<QString, int64_t> m_abdruecke;
    std::shared_ptr<SzenenTexte> m_texte = std::make_shared<SzenenTexte>();
    // The production list's text is joined in turns into one of these: the other one
    // is the value the box still holds, and memory written before costs no fresh pages.
    QByteArray m_listenText[2];
    int m_naechsterListenText = 0;
    std::thread m_thread;
};

}  // namespace kulisso
