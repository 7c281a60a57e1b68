#include "providers/speicher_schreiber.h"

#include "models/json_schreiber.h"
#include "quelm/crypto/crc32.h"
#include "utils/host/hintergrund.h"

#include <QByteArray>

#include <algorithm>

namespace kulisso {

std::string produktionsText(const Production& p) {
    std::string text;
    JsonSchreiber w(text);
    p.schreibeJson(w);
    return text;
}

namespace {

constexpr uint64_t kFnvAnfang = 0xcbf29ce484222325ull;

uint64_t fnv(uint64_t h, std::string_view text) {
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// One unit per sequence start, two for four-byte sequences.
int64_t utf16Einheiten(std::string_view utf8) {
    int64_t n = 0;
    for (unsigned char c : utf8) n += int64_t((c & 0xC0) != 0x80) + int64_t(c >= 0xF0);
    return n;
}

}  // namespace

// FNV-1a over the text without the stamp (with no stamp the text has no "geaendert" at
// all), in which each scene's text stands as the eight bytes of its own FNV-1a: equal
// content gives an equal value, and a scene's share is worked out once with its text.
int64_t produktionsAbdruck(const Production& p) { return SzenenTexte().abdruck(p); }

namespace {

// The same data, not merely equal data: a container changed since the copy was made no
// longer shares it, and its data lies elsewhere while the copy keeps the old alive.
template <class T>
bool selbeListe(const QList<T>& a, const QList<T>& b) {
    return a.constData() == b.constData() && a.size() == b.size();
}
bool selbeListe(const QString& a, const QString& b) { return a.constData() == b.constData() && a.size() == b.size(); }

}  // namespace

// Every field that reaches the stored text is compared here; the size check below makes
// a new field of Production fail the build until it is added.
bool selbeDaten(const Production& a, const Production& b) {
    static_assert(sizeof(Production) == 1296, "Production changed: compare its new field in selbeDaten");
    return selbeListe(a.id, b.id) && selbeListe(a.name, b.name) && selbeListe(a.scenes, b.scenes) &&
           selbeListe(a.sections, b.sections) && selbeListe(a.customSections, b.customSections) &&
           selbeListe(a.grundbuehnen, b.grundbuehnen) && selbeListe(a.textbook, b.textbook) &&
           selbeListe(a.textbookPdfFile, b.textbookPdfFile) && selbeListe(a.textbookMarkers, b.textbookMarkers) &&
           selbeListe(a.textbookHighlights, b.textbookHighlights) && selbeListe(a.textbookStrikes, b.textbookStrikes) &&
           selbeListe(a.textbookZeichnungen, b.textbookZeichnungen) && selbeListe(a.roles, b.roles) &&
           selbeListe(a.textbookNotes, b.textbookNotes) && selbeListe(a.focusColors, b.focusColors) &&
           selbeListe(a.fixtures, b.fixtures) && selbeListe(a.verfolgerplan, b.verfolgerplan) &&
           selbeListe(a.zuege, b.zuege) && selbeListe(a.sicherheitsGruppen, b.sicherheitsGruppen) &&
           selbeListe(a.inputliste, b.inputliste) && selbeListe(a.ausgaenge, b.ausgaenge) &&
           selbeListe(a.stageboxen, b.stageboxen) && selbeListe(a.stageplot, b.stageplot) &&
           selbeListe(a.umbauten, b.umbauten) && selbeListe(a.umzuege, b.umzuege) &&
           a.zugplanBreite == b.zugplanBreite && a.geaendertMs == b.geaendertMs && a.cueNummern == b.cueNummern &&
           selbeListe(a.stageplotGb, b.stageplotGb) && selbeListe(a.buehnenplanGb, b.buehnenplanGb) &&
           selbeListe(a.buehnenplanWeitere, b.buehnenplanWeitere) &&
           selbeListe(a.fixtureCsvHeaders, b.fixtureCsvHeaders) && selbeListe(a.eosCues, b.eosCues) &&
           selbeListe(a.eosChannelNames, b.eosChannelNames) && selbeListe(a.rehearsalNotes, b.rehearsalNotes) &&
           selbeListe(a.checklists, b.checklists) && selbeListe(a.showReports, b.showReports) &&
           selbeListe(a.timePlan, b.timePlan) && selbeListe(a.timeMarkers, b.timeMarkers) &&
           selbeListe(a.micPlan, b.micPlan) && selbeListe(a.rigPlan, b.rigPlan) && selbeListe(a.propPlan, b.propPlan) &&
           selbeListe(a.videoOutputs, b.videoOutputs) && selbeListe(a.videoClips, b.videoClips) &&
           selbeListe(a.contacts, b.contacts) && selbeListe(a.schedule, b.schedule) &&
           selbeListe(a.customModules, b.customModules) && selbeListe(a.tafel, b.tafel) &&
           a.tafelBudget == b.tafelBudget && a.tafelMassstab == b.tafelMassstab &&
           selbeListe(a.uebertitel, b.uebertitel) && selbeListe(a.uebertitelRollen, b.uebertitelRollen) &&
           a.uebertitelMaxZeichen == b.uebertitelMaxZeichen && a.uebertitelMaxZeilen == b.uebertitelMaxZeilen &&
           selbeListe(a.scheduleTypes, b.scheduleTypes) && selbeListe(a.timelineOrderMode, b.timelineOrderMode);
}

namespace {

// Every field of a scene that reaches its text; the size check makes a new field fail
// the build until it is compared here.
bool selbeSzene(const Scene& a, const Scene& b) {
    static_assert(sizeof(Scene) == 160, "Scene changed: compare its new field in selbeSzene");
    return selbeListe(a.id, b.id) && selbeListe(a.title, b.title) && selbeListe(a.notes, b.notes) &&
           selbeListe(a.gbId, b.gbId) && selbeListe(a.filters, b.filters) && selbeListe(a.cues, b.cues) &&
           a.startNummer == b.startNummer;
}

// Texts of scenes not used by this many production encodings are let go.
constexpr uint64_t kRundenBehalten = 64;

}  // namespace

std::shared_ptr<const SzenenTexte::Szene> SzenenTexte::szene(const Scene& s) {
    {
        std::lock_guard lock(m_lock);
        const auto it = m_szenen.find(s.id);
        if (it != m_szenen.end() && selbeSzene(it->kopie, s)) {
            it->runde = m_runde;
            return it->text;
        }
    }
    // Encoded without the lock: the other thread goes on with the scenes it finds.
    auto neu = std::make_shared<Szene>();
    JsonSchreiber w(neu->text);
    s.schreibeJson(w);
    neu->abdruck = fnv(kFnvAnfang, neu->text);
    neu->einheiten = utf16Einheiten(neu->text);
    neu->crc = Crc32::compute(QByteArrayView(neu->text.data(), qsizetype(neu->text.size())));
    neu->crcOperator = Crc32::combineOperator(qint64(neu->text.size()));
    std::lock_guard lock(m_lock);
    ++m_kodiert;
    m_szenen.insert(s.id, Eintrag{s, neu, m_runde});
    return neu;
}

void SzenenTexte::aufraeumen() {
    std::lock_guard lock(m_lock);
    if (++m_runde % kRundenBehalten != 0) return;
    m_szenen.removeIf([&](const auto& e) { return e.value().runde + kRundenBehalten < m_runde; });
}

SzenenTexte::Teile SzenenTexte::teile(const Production& p) { return teileMit(p, nullptr); }

SzenenTexte::Teile SzenenTexte::teileMit(const Production& p, size_t* stempelStelle) {
    aufraeumen();
    Teile t;
    t.szenen.reserve(size_t(p.scenes.size()));
    {
        JsonSchreiber w(t.rahmen);
        p.schreibeJson(
            w, [&](JsonSchreiber& w, const Scene& s) { t.szenen.push_back({w.luecke(), szene(s)}); }, stempelStelle);
    }
    t.groesse = t.rahmen.size();
    t.einheiten = utf16Einheiten(t.rahmen);
    for (const auto& [stelle, sz] : t.szenen) {
        t.groesse += sz->text.size();
        t.einheiten += sz->einheiten;
    }
    return t;
}

namespace {

QByteArrayView ansicht(std::string_view t) { return QByteArrayView(t.data(), qsizetype(t.size())); }

}  // namespace

uint32_t SzenenTexte::Teile::crc() const {
    uint32_t c = 0;
    size_t von = 0;
    const std::string_view r(rahmen);
    for (const auto& [stelle, szene] : szenen) {
        c = Crc32::update(c, ansicht(r.substr(von, stelle - von)));
        c = Crc32::combineWith(c, szene->crc, szene->crcOperator);
        von = stelle;
    }
    return Crc32::update(c, ansicht(r.substr(von)));
}

std::string SzenenTexte::produktionsText(const Production& p, int64_t* einheiten) {
    const Teile t = teile(p);
    std::string text;
    text.reserve(t.groesse);
    t.anhaengen(text);
    if (einheiten) *einheiten = t.einheiten;
    return text;
}

StueckText SzenenTexte::produktionsStuecke(const Production& p, int64_t* einheiten) {
    Teile t = teile(p);
    StueckText out;
    out.verweise.reserve(t.szenen.size());
    for (const auto& [stelle, sz] : t.szenen) out.verweise.emplace_back(stelle, std::shared_ptr<const std::string>(sz, &sz->text));
    out.eigen = std::move(t.rahmen);
    if (einheiten) *einheiten = t.einheiten;
    return out;
}

SzenenTexte::OhneStempel SzenenTexte::ohneStempel(const Production& p) {
    Production ohne = p;
    ohne.geaendertMs = 0;
    OhneStempel o;
    o.teile = teileMit(ohne, &o.stempelStelle);
    return o;
}

SzenenTexte::Teile SzenenTexte::mitStempel(OhneStempel o, int64_t stempel) {
    Teile t = std::move(o.teile);
    if (stempel <= 0) return t;
    // The member as the writer puts it behind the one before it (a member always stands
    // before the stamp).
    std::string text;
    size_t vorher = 0;
    {
        JsonSchreiber w(text);
        w.objektAuf();
        w.schluessel("a");
        w.ganz(0);
        vorher = w.stelle();
        w.schluessel("geaendert");
        w.ganz(stempel);
    }
    const std::string_view einschub = std::string_view(text).substr(vorher);
    t.rahmen.insert(o.stempelStelle, einschub);
    for (auto& [stelle, sz] : t.szenen)
        if (stelle > o.stempelStelle) stelle += einschub.size();
    t.groesse += einschub.size();
    t.einheiten += int64_t(einschub.size());  // ASCII only
    return t;
}

int64_t SzenenTexte::abdruck(const Production& p) { return abdruck(ohneStempel(p)); }

int64_t SzenenTexte::abdruck(const OhneStempel& o) {
    const Teile& t = o.teile;
    uint64_t h = kFnvAnfang;
    size_t von = 0;
    for (const auto& [stelle, sz] : t.szenen) {
        h = fnv(h, std::string_view(t.rahmen).substr(von, stelle - von));
        char bytes[8];
        for (int i = 0; i < 8; ++i) bytes[i] = char((sz->abdruck >> (8 * i)) & 0xff);
        h = fnv(h, std::string_view(bytes, 8));
        von = stelle;
    }
    return int64_t(fnv(h, std::string_view(t.rahmen).substr(von)));
}

StueckText ShowDateiTexte::text(const Production& p, ShowTextPacker& packer) {
    std::lock_guard lock(m_lock);
    const SzenenTexte::Teile t = m_kompakt->teile(p);
    ProProduktion& alt = m_produktionen[p.id];
    Szenen neu;
    neu.reserve(t.szenen.size());
    StueckText ziel;
    ziel.eigen.reserve(std::max(alt.eigenGroesse, t.rahmen.size() * 2));
    ziel.verweise.reserve(t.szenen.size());
    ShowTextPacker::Einruecker e(packer, ziel);
    const std::string_view rahmen(t.rahmen);
    size_t von = 0;
    for (const auto& [stelle, sz] : t.szenen) {
        e.weiter(rahmen.substr(von, stelle - von));
        von = stelle;
        const SzenenTexte::Szene* schluessel = sz.get();
        if (const auto it = neu.find(schluessel); it != neu.end() && it->second.tiefe == e.tiefe()) {
            e.verwiesen(it->second.text);  // the same scene twice
            for (const auto& [ein, aus] : it->second.medien) packer.medium(ein);
            continue;
        }
        // The kept text serves while its media values become what they became then
        // (asked in their order, as the walk of the whole text asks them).
        if (auto it = alt.szenen.find(schluessel); it != alt.szenen.end() && it->second.tiefe == e.tiefe()) {
            bool gleich = true;
            for (const auto& [ein, aus] : it->second.medien) gleich = packer.medium(ein) == aus && gleich;
            if (gleich) {
                e.verwiesen(it->second.text);
                neu.insert(alt.szenen.extract(it));
                continue;
            }
        }
        Eingerueckt frisch{sz, e.tiefe(), {}, {}};
        std::string text;
        text.reserve(sz->text.size() * 2);
        ShowTextPacker::Einruecker szene(packer, text, e.tiefe());
        szene.weiter(sz->text, &frisch.medien);
        frisch.text = std::make_shared<const std::string>(std::move(text));
        e.verwiesen(frisch.text);
        neu.insert_or_assign(schluessel, std::move(frisch));
    }
    e.weiter(rahmen.substr(von));
    alt.szenen = std::move(neu);
    alt.eigenGroesse = ziel.eigen.size();
    return ziel;
}

SpeicherSchreiber::SpeicherSchreiber(std::function<void()> wecken)
    : m_wecken(std::move(wecken)), m_thread([this] { lauf(); }) {}

SpeicherSchreiber::~SpeicherSchreiber() { anhalten(); }

void SpeicherSchreiber::anhalten() {
    {
        std::lock_guard lock(m_lock);
        m_ende = true;
    }
    m_arbeit.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void SpeicherSchreiber::schreiben(SchreibAuftrag auftrag) {
    // Stopped (the quit, then a last save of a view going): no thread to hand it to.
    if (!m_thread.joinable()) {
        SchreibBericht b = ausfuehren(auftrag);
        if (auftrag.danach) auftrag.danach();
        std::lock_guard lock(m_lock);
        m_berichte.append(std::move(b));
        return;
    }
    {
        std::lock_guard lock(m_lock);
        // The last order still waiting takes the new one in; the one being written is
        // never touched.
        if (!m_warteschlange.empty() && m_warteschlange.back().box == auftrag.box && !auftrag.undo && !auftrag.danach) {
            SchreibAuftrag& alt = m_warteschlange.back();
            for (auto& neu : auftrag.eintraege) {
                auto it = std::find_if(alt.eintraege.begin(), alt.eintraege.end(),
                                       [&](const auto& e) { return e.first == neu.first; });
                if (it != alt.eintraege.end())
                    it->second = std::move(neu.second);
                else
                    alt.eintraege.append(std::move(neu));
            }
            alt.folge = auftrag.folge;
            alt.aufsGeraet = alt.aufsGeraet || auftrag.aufsGeraet;
        } else {
            m_warteschlange.push_back(std::move(auftrag));
        }
    }
    m_arbeit.notify_one();
}

void SpeicherSchreiber::warteBisLeer() {
    std::unique_lock lock(m_lock);
    m_fertig.wait(lock, [this] { return m_warteschlange.empty() && !m_schreibtGerade; });
}

bool SpeicherSchreiber::leer() const {
    std::lock_guard lock(m_lock);
    return m_warteschlange.empty() && !m_schreibtGerade;
}

QList<SchreibBericht> SpeicherSchreiber::abholen() {
    std::lock_guard lock(m_lock);
    return std::exchange(m_berichte, {});
}

void SpeicherSchreiber::lauf() {
    while (true) {
        SchreibAuftrag a;
        {
            std::unique_lock lock(m_lock);
            m_arbeit.wait(lock, [this] { return m_ende || !m_warteschlange.empty(); });
            if (m_warteschlange.empty()) return;  // ending, nothing left
            a = std::move(m_warteschlange.front());
            m_warteschlange.pop_front();
            m_schreibtGerade = true;
        }
        // A write may take a moment longer, a GO may not: with every core busy the
        // encoding, the append and the backup copy give the GUI thread the core first.
        // Lowered by weight, not to idle, the writer still gets its share on a full
        // machine, so a save and the quit waiting for it end. Asked again before each
        // order, as tests that wait for the writer may turn lowering off meanwhile.
        alsHintergrundThread();
        SchreibBericht b = ausfuehren(a);
        if (a.danach) a.danach();
        a = SchreibAuftrag();  // the copies go here, not on the GUI thread
        {
            std::lock_guard lock(m_lock);
            m_berichte.append(std::move(b));
            m_schreibtGerade = false;
        }
        m_fertig.notify_all();
        if (m_wecken) m_wecken();
    }
}

namespace {

void textDazu(QByteArray& ziel, const std::string& t) { ziel.append(t.data(), qsizetype(t.size())); }

}  // namespace

void SpeicherSchreiber::textMachen(ProduktionsStueck& s) {
    if (!s.text) textAus(s, m_texte->teile(s.produktion));
}

void SpeicherSchreiber::textAus(ProduktionsStueck& s, const SzenenTexte::Teile& t) {
    std::string text;
    text.reserve(t.groesse);
    t.anhaengen(text);
    s.text = std::move(text);
    s.einheiten = t.einheiten;
    s.crc = t.crc();
}

SchreibBericht SpeicherSchreiber::ausfuehren(SchreibAuftrag& a) {
    SchreibBericht b;
    b.folge = a.folge;
    QList<std::pair<QuelmKey, QuelmValue>> eintraege;
    eintraege.reserve(a.eintraege.size());
    try {
        for (auto& [schluessel, wert] : a.eintraege) {
            if (const QuelmValue* v = std::get_if<QuelmValue>(&wert)) {
                b.werte.append({schluessel, *v});
                eintraege.append({QuelmKey(schluessel), *v});
                continue;
            }
            b.mitProduktionen = true;
            if (m_abdruckBox != a.box.get()) {
                m_abdruecke.clear();
                m_abdruckBox = a.box.get();
            }
            const ProduktionsListe& liste = *std::get<std::shared_ptr<const ProduktionsListe>>(wert);
            // The texts first, each made once; then the list joined from them, which is
            // byte for byte the compact dump of the array. The current production, when its
            // content changed, goes in with its new stamp straight from its parts.
            qsizetype groesse = 2;
            std::optional<SzenenTexte::Teile> gestempelt;
            for (int i = 0; i < liste.stuecke.size(); ++i) {
                ProduktionsStueck& s = *liste.stuecke[i];
                if (i == liste.aktuell) {
                    // One encoding for the fingerprint and the text: the parts without the
                    // stamp, the stamp put in where it goes.
                    const Production& p = s.produktion;
                    SzenenTexte::OhneStempel ohne = m_texte->ohneStempel(p);
                    const int64_t f = SzenenTexte::abdruck(ohne);
                    const auto alt = m_abdruecke.find(p.id);
                    const std::optional<int64_t> vorher =
                        alt != m_abdruecke.end() ? std::optional<int64_t>(alt->second) : liste.abdruck;
                    m_abdruecke[p.id] = f;
                    b.standId = p.id;
                    b.standAbdruck = f;
                    if (vorher && *vorher != f) {
                        gestempelt = SzenenTexte::mitStempel(std::move(ohne), liste.zeitpunktMs);
                        b.standStempel = liste.zeitpunktMs;
                    } else if (!s.text) {
                        textAus(s, SzenenTexte::mitStempel(std::move(ohne), p.geaendertMs));
                    }
                }
                if (i == liste.aktuell && gestempelt) {
                    groesse += qsizetype(gestempelt->groesse) + 1;
                    continue;
                }
                textMachen(s);
                groesse += qsizetype(s.text->size()) + 1;
            }
            if (liste.unlesbar && !liste.unlesbar->text) {
                std::string t;
                for (const Json& j : liste.unlesbar->eintraege) {
                    if (!t.empty()) t += ',';
                    t += j.dump();
                }
                liste.unlesbar->crc = Crc32::compute(ansicht(t));
                liste.unlesbar->text = std::move(t);
            }
            if (liste.unlesbar) groesse += qsizetype(liste.unlesbar->text->size()) + 1;
            // Into the buffer of the write before last, which the box let go when the last
            // write replaced it (unless a reader still holds it); its checksum from those
            // of the parts.
            QByteArray& text = m_listenText[m_naechsterListenText];
            m_naechsterListenText ^= 1;
            if (!text.isDetached()) text = QByteArray();
            text.resize(0);
            // With room to grow: a list a few bytes longer than last time would otherwise
            // move megabytes into a new allocation at every edit that lengthens a text.
            if (text.capacity() < groesse) text.reserve(groesse + groesse / 16);
            const QByteArrayView komma(",", 1);
            text.append('[');
            uint32_t crc = Crc32::compute(QByteArrayView("[", 1));
            bool erstes = true;
            for (int i = 0; i < liste.stuecke.size(); ++i) {
                if (!erstes) {
                    text.append(',');
                    crc = Crc32::update(crc, komma);
                }
                erstes = false;
                if (i == liste.aktuell && gestempelt) {
                    gestempelt->anhaengen(text);
                    crc = Crc32::combine(crc, gestempelt->crc(), qint64(gestempelt->groesse));
                } else {
                    const ProduktionsStueck& s = *liste.stuecke[i];
                    textDazu(text, *s.text);
                    crc = Crc32::combine(crc, s.crc, qint64(s.text->size()));
                }
            }
            if (liste.unlesbar && !liste.unlesbar->eintraege.isEmpty()) {
                if (!erstes) {
                    text.append(',');
                    crc = Crc32::update(crc, komma);
                }
                textDazu(text, *liste.unlesbar->text);
                crc = Crc32::combine(crc, liste.unlesbar->crc, qint64(liste.unlesbar->text->size()));
            }
            text.append(']');
            crc = Crc32::update(crc, QByteArrayView("]", 1));
            eintraege.append({QuelmKey(schluessel), QuelmValue(QuelmText::fromUtf8(text, crc))});
        }
        if (a.undo) {
            ProduktionsStueck& s = *a.undo;
            b.undoId = s.produktion.id;
            if (s.text) {
                // The text goes with the report rather than a copy of it: a later write of
                // the unchanged production joins it again from the kept scene texts, at
                // the cost of the copy saved here.
                b.undoGroesse = 2 * s.einheiten;
                StueckText t;
                t.eigen = std::move(*s.text);
                s.text.reset();
                b.undoText = std::move(t);
            } else {
                // Not joined: the snapshot shares the scene texts the store writes use.
                int64_t einheiten = 0;
                b.undoText = m_texte->produktionsStuecke(s.produktion, &einheiten);
                b.undoGroesse = 2 * einheiten;
            }
        }
        if (!eintraege.isEmpty()) {
            QuelmResult r = a.box->putAll(eintraege);
            if (r.ok() && a.aufsGeraet) r = a.box->flush();
            if (!r.ok()) {
                b.ok = false;
                b.fehlerText = r.errorText();
            }
        }
    } catch (const std::exception& e) {
        b.ok = false;
        b.fehlerText = QString::fromUtf8(e.what());
    } catch (...) {
        b.ok = false;
        b.fehlerText = QStringLiteral("unbekannter Fehler");
    }
    // A failed write leaves no fingerprint behind: the next one compares with the last
    // that reached the file.
    if (!b.ok && !b.standId.isEmpty()) {
        m_abdruecke.erase(b.standId);
        b.standAbdruck.reset();
        b.standStempel.reset();
    }
    return b;
}

}  // namespace kulisso
