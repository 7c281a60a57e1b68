/*
 * Keeps the list of surtitle outputs and one shared position in the titles, and pushes the
 * resulting state as JSON text to the host over a channel. Operator commands change the position
 * or a flag, then end in gefahren, which offers the new state to the outputs and signals the
 * screens. Edits to one output's settings run through aendern, which starts a delayed save and,
 * for an open output, resends or reopens it. Requests to the host answer through callbacks passed
 * to rufen; the host's own reports reach vonNativ, whose handler is installed by laden, so laden
 * has to run before they are heard.
 */
#include "services/uebertitel/ausgabe_dienst.h"

#include "utils/uebertitel/probetitel.h"
#include "services/uebertitel/spur_datei.h"
#include "l10n/app_localizations.h"
#include "utils/absturz/crash_log.h"
#include "utils/host/abschluss.h"

#include <QCoreApplication>
#include <QSettings>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace kulisso {

namespace {

// Every change restarts the save timer, so a burst of changes ends in one write 400 ms after the
// last of them.
constexpr int kSpeicherVerzoegerungMs = 400;

// Indexed by the enum value, so the order must match AusgangStatus. A new status needs an entry
// here, in the equal table in senden and in the loop bound of statusAusName.
const char* statusName(AusgangStatus s) {
    static const char* namen[] = {"geschlossen", "sichtbar", "fenster", "ausweich", "wartet", "fehler"};
    return namen[int(s)];
}

// Reads the status words the host sends. An unknown word becomes fehler, which istOffen counts as
// not open, so nothing is sent to that output.
AusgangStatus statusAusName(const QString& n) {
    for (int i = 0; i < 6; ++i)
        if (n == QLatin1String(statusName(AusgangStatus(i)))) return AusgangStatus(i);
    return AusgangStatus::fehler;
}

}  // namespace

// Takes one entry of the host's screen list, or nothing if the id is not a non-empty string or a
// side is below one pixel. A missing or blank name falls back to the id: id "A1" with name "  " is
// shown as "A1". Fractional sizes are rounded, 1919.6 to 1920.
std::optional<AusgabeBildschirm> AusgabeBildschirm::ausNativ(const QVariant& wert) {
    if (wert.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap m = wert.toMap();
    const QVariant id = m.value(QStringLiteral("id"));
    const QVariant b = m.value(QStringLiteral("pixelBreite")), h = m.value(QStringLiteral("pixelHoehe"));
    // Checks the stored type instead of trying a conversion, so a size sent as text is refused.
    auto zahl = [](const QVariant& v) {
        return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Double;
    };
    if (id.typeId() != QMetaType::QString || id.toString().isEmpty() || !zahl(b) || !zahl(h) || b.toDouble() < 1 ||
        h.toDouble() < 1)
        return std::nullopt;
    AusgabeBildschirm s;
    s.id = id.toString();
    const QVariant name = m.value(QStringLiteral("name"));
    s.name = name.typeId() == QMetaType::QString && !name.toString().trimmed().isEmpty() ? name.toString().trimmed() : s.id;
    s.pixelBreite = std::llround(b.toDouble());
    s.pixelHoehe = std::llround(h.toDouble());
    const QVariant mit = m.value(QStringLiteral("mitKulisso"));
    s.mitKulisso = mit.typeId() == QMetaType::Bool && mit.toBool();
    return s;
}

// senden compares this text with the last one to decide whether to send. Sizes are rounded to
// whole pixels, so 1079.6 and 1080 count as the same height.
QString AusgabeZustand::kodieren() const {
    Json j = Json::object();
    j["konfig"] = konfig.toJson();
    j["bildBreite"] = std::llround(bildGroesse.width());
    j["bildHoehe"] = std::llround(bildGroesse.height());
    j["titel"] = titel ? titel->toJson() : Json(nullptr);
    j["an"] = an;
    j["testbild"] = testbild;
    return QString::fromStdString(j.dump());
}

// Settings and picture size are required, and without them there is no state at all. Title, "an"
// and "testbild" may be missing and then take defaults. Parsing runs with exceptions off, so
// broken JSON gives a discarded value instead of a throw.
std::optional<AusgabeZustand> AusgabeZustand::dekodieren(const QString& text) {
    const Json j = Json::parse(text.toStdString(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    const auto k = AusgabeKonfig::fromJson(j.contains("konfig") ? j["konfig"] : Json());
    if (!k) return std::nullopt;
    const auto b = j.find("bildBreite"), h = j.find("bildHoehe");
    if (b == j.end() || h == j.end() || !b->is_number() || !h->is_number() || b->get<double>() < 1 ||
        h->get<double>() < 1)
        return std::nullopt;
    AusgabeZustand z;
    z.konfig = *k;
    z.bildGroesse = QSizeF(b->get<double>(), h->get<double>());
    if (const auto t = j.find("titel"); t != j.end()) {
        try {
            z.titel = UebertitelTitel::fromJson(*t);
        } catch (const std::exception&) {
            // A title that cannot be read costs only the title; settings, size and flags still
            // apply.
            z.titel.reset();
        }
    }
    // Only an explicit false switches the output off; a missing or non-boolean value leaves it on.
    // The test picture works the other way round and needs an explicit true.
    z.an = !(j.contains("an") && j["an"].is_boolean() && !j["an"].get<bool>());
    z.testbild = j.contains("testbild") && j["testbild"].is_boolean() && j["testbild"].get<bool>();
    return z;
}

// ---------------------------------------------------------------------------------------

AusgabeDienst::AusgabeDienst(Kanal kanal, QObject* parent) : QObject(parent), kanal_(std::move(kanal)) {
    // One output exists from the start, so the service has something to select even before laden
    // or after a failed load.
    ausgaenge_ << AusgabeKonfig::neu();
    speicherTimer_.setSingleShot(true);
    speicherTimer_.setInterval(kSpeicherVerzoegerungMs);
    connect(&speicherTimer_, &QTimer::timeout, this, &AusgabeDienst::speichernJetzt);
    // A change just before quitting must not wait for a timer that never fires.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            if (speicherTimer_.isActive()) speichernJetzt();
            einstellungen_.abschliessen();
        });
    beimAbschluss(AbschlussStufe::ausgabe, this, [this] { entsorgen(); });
}

AusgabeDienst::~AusgabeDienst() {
    if (speicherTimer_.isActive()) speichernJetzt();
    einstellungen_.abschliessen();
}

void AusgabeDienst::entsorgen() {
    // The pending save is handed over before the writer is finished, as in the destructor and at
    // aboutToQuit. speichernJetzt stops the timer, so passing through more than one of these does
    // not write the same change twice.
    if (speicherTimer_.isActive()) speichernJetzt();
    einstellungen_.abschliessen();
    entsorgt_ = true;
}

void AusgabeDienst::melden() {
    if (!entsorgt_) emit geaendert();
}

void AusgabeDienst::spurMitschreiben(const QString& zeile) { spurAnhaengen(QStringLiteral("Kulisso: ") + zeile); }

void AusgabeDienst::laden() {
    if (geladen_) return;
    // Set before the work, so a load that fails is not tried again by a later call.
    geladen_ = true;
    try {
        const QVariant gespeichert = QSettings().value(QLatin1String(kSchluessel));
        if (gespeichert.isValid()) {
            // Throws on broken JSON. The list is replaced only after all entries were read, so an
            // exception halfway leaves the existing outputs in place.
            const Json liste = Json::parse(gespeichert.toString().toStdString());
            QList<AusgabeKonfig> gelesen;
            QSet<QString> ids;
            if (liste.is_array())
                for (const Json& e : liste)
                    if (auto k = AusgabeKonfig::fromJson(e); k && !ids.contains(k->id)) {
                        // The id is the key for status, last sent text and test picture, so two
                        // outputs must not share one. The first entry wins: A, B, A loads as A, B.
                        ids.insert(k->id);
                        gelesen << *k;
                    }
            if (!gelesen.isEmpty()) {
                ausgaenge_ = gelesen;
                // An earlier selection refers to the replaced list; the first loaded output is
                // selected below instead.
                gewaehltId_.reset();
            }
        }
    } catch (const std::exception& e) {
        CrashLog::record(e, std::nullopt, QStringLiteral("Übertitel: Ausgänge laden"));
    }
    if (ausgaenge_.isEmpty()) ausgaenge_ << AusgabeKonfig::neu();
    if (!gewaehltId_) gewaehltId_ = ausgaenge_.first().id;
    // Installed before the first requests go out, so reports they cause find a receiver. The
    // handler may be called after the service is gone, hence the guarded pointer; the call is
    // answered in either case.
    kanal_.setzeBehandler([selbst = QPointer<AusgabeDienst>(this)](const KanalAufruf& a, KanalErgebnis e) {
        if (selbst) selbst->vonNativ(a, e);
        e.wert();
    });
    bildschirmeAktualisieren();
    // Without a usable answer the previous font list stays. Duplicates are found by exact spelling
    // after trimming, while sorting ignores case.
    rufen(QStringLiteral("schriftarten"), {}, [this](std::optional<QVariant> r) {
        if (!r || r->typeId() != QMetaType::QVariantList) return;
        QStringList namen;
        for (const QVariant& v : r->toList()) {
            if (v.typeId() != QMetaType::QString) continue;
            const QString n = v.toString().trimmed();
            if (!n.isEmpty() && !namen.contains(n)) namen << n;
        }
        std::sort(namen.begin(), namen.end(), [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
        schriftarten_ = namen;
        melden();
    });
    melden();
}

void AusgabeDienst::speichernJetzt() {
    // A direct call replaces a save that is still waiting, so the timer does not write the same
    // list again.
    speicherTimer_.stop();
    Json liste = Json::array();
    for (const AusgabeKonfig& k : ausgaenge_) liste.push_back(k.toJson());
    // Written on the settings writer's thread: the sync never holds up a GO.
    einstellungen_.setze(QLatin1String(kSchluessel), QString::fromStdString(liste.dump()));
}

void AusgabeDienst::spaeterSpeichern() { speicherTimer_.start(); }

// The pointer leads into the list and is valid only until outputs are added, removed or loaded.
// Callbacks therefore keep the id and look the output up again.
const AusgabeKonfig* AusgabeDienst::konfig(const QString& id) const {
    for (const AusgabeKonfig& k : ausgaenge_)
        if (k.id == id) return &k;
    return nullptr;
}

const AusgabeKonfig* AusgabeDienst::gewaehlt() const {
    if (gewaehltId_)
        if (const AusgabeKonfig* k = konfig(*gewaehltId_)) return k;
    return ausgaenge_.isEmpty() ? nullptr : &ausgaenge_.first();
}

void AusgabeDienst::waehlen(const QString& id) {
    if (!konfig(id) || gewaehltId_ == id) return;
    gewaehltId_ = id;
    melden();
}

AusgabeKonfig AusgabeDienst::ausgangHinzufuegen() {
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const AusgabeKonfig* vorlage = gewaehlt();
    // The template is copied before the append below, which may move the list's elements and leave
    // the pointer dangling.
    AusgabeKonfig neu = vorlage ? vorlage->kopie(id) : AusgabeKonfig::neu();
    // Needed for the branch without a template, where the new settings were not given this id.
    neu.id = id;
    neu.bildschirmId.reset();
    neu.bildschirmName.reset();
    ausgaenge_ << neu;
    gewaehltId_ = id;
    spaeterSpeichern();
    melden();
    return neu;
}

void AusgabeDienst::ausgangEntfernen(const QString& id) {
    if (ausgaenge_.size() < 2 || !konfig(id)) return;
    // The removal itself happens in the answer. rufen also calls back when the host fails or is
    // absent, so the output is removed in those cases too.
    rufen(QStringLiteral("entfernen"), QVariantMap{{QStringLiteral("ausgang"), id}}, [this, id](std::optional<QVariant>) {
        // Another removal may have finished meanwhile: the last output still stays.
        if (ausgaenge_.size() < 2) return;
        const auto weg = std::remove_if(ausgaenge_.begin(), ausgaenge_.end(),
                                        [&](const AusgabeKonfig& k) { return k.id == id; });
        // A second removal of the same output, requested before the first was answered, ends here.
        if (weg == ausgaenge_.end()) return;
        ausgaenge_.erase(weg, ausgaenge_.end());
        status_.remove(id);
        mitTestbild_.remove(id);
        zuletztGesendet_.remove(id);
        if (gewaehltId_ == id) gewaehltId_ = ausgaenge_.first().id;
        spaeterSpeichern();
        melden();
    });
}

// Copies the screen's pixel size into the settings, so bildGroesse still has a size when the
// screen is unplugged. Passing no screen clears the assignment but keeps the last size.
void AusgabeDienst::bildschirmWaehlen(const QString& id, const std::optional<AusgabeBildschirm>& bildschirm) {
    aendern(id, [&](AusgabeKonfig& k) {
        k.bildschirmId = bildschirm ? std::optional<QString>(bildschirm->id) : std::nullopt;
        k.bildschirmName = bildschirm ? std::optional<QString>(bildschirm->name) : std::nullopt;
        if (!bildschirm) return;
        k.bildBreite = bildschirm->pixelBreite;
        k.bildHoehe = bildschirm->pixelHoehe;
        // An area covering the whole picture takes the new screen as its reference size; otherwise
        // the reference is left alone here.
        if (k.ganzesBild) {
            k.bereichBezugBreite = bildschirm->pixelBreite;
            k.bereichBezugHoehe = bildschirm->pixelHoehe;
        }
    });
}

void AusgabeDienst::bereichUmrechnen(const QString& id) {
    const AusgabeKonfig* k = konfig(id);
    if (!k) return;
    const QSizeF groesse = bildGroesse(*k);
    aendern(id, [&](AusgabeKonfig& x) { x.bereichUmrechnen(groesse); });
}

const AusgabeBildschirm* AusgabeDienst::bildschirmVon(const AusgabeKonfig& k) const {
    for (const AusgabeBildschirm& s : bildschirme_)
        if (k.bildschirmId && s.id == *k.bildschirmId) return &s;
    return nullptr;
}

// In full screen the size the connected screen reports now wins over the stored one. With
// 1920x1080 stored and a screen of 3840x2160, vollbild gives 3840x2160 and window mode 1920x1080.
QSizeF AusgabeDienst::bildGroesse(const AusgabeKonfig& k) const {
    if (k.modus == AusgabeModus::vollbild)
        if (const AusgabeBildschirm* s = bildschirmVon(k)) return s->groesse();
    return QSizeF(double(k.bildBreite), double(k.bildHoehe));
}

// Calls the host and passes on its value, or nothing when the channel is missing, the method is
// not implemented, the call failed or the answer was empty. Callers cannot tell these apart from
// the value alone. With the channel already marked missing, fertig runs before rufen returns, so
// callers must be finished with their own state by then.
void AusgabeDienst::rufen(const QString& methode, const QVariant& args,
                          std::function<void(std::optional<QVariant>)> fertig) {
    if (!kanalVerfuegbar_) {
        fertig(std::nullopt);
        return;
    }
    kanal_.rufe(methode, args, this, [this, methode, fertig](const KanalAntwort& a) {
        if (a.istNichtImplementiert()) {
            // One such answer, to whichever method, marks the whole channel as missing. Nothing
            // sets it back, so later calls no longer reach the host.
            kanalVerfuegbar_ = false;
            melden();
            fertig(std::nullopt);
            return;
        }
        if (a.istFehler()) {
            letzterFehler_ = a.nachricht.isEmpty() ? a.code : a.nachricht;
            CrashLog::record(*letzterFehler_, std::nullopt, QStringLiteral("Übertitel: ") + methode);
            melden();
            fertig(std::nullopt);
            return;
        }
        fertig(a.wert.isValid() ? std::optional<QVariant>(a.wert) : std::nullopt);
    });
}

// Apart from the screen change, which needs no arguments, a report counts only if its arguments
// are a map; unknown methods are ignored.
void AusgabeDienst::vonNativ(const KanalAufruf& aufruf, const KanalErgebnis&) {
    const QVariantMap m = aufruf.argumente.toMap();
    const bool istMap = aufruf.argumente.typeId() == QMetaType::QVariantMap;
    if (aufruf.methode == QLatin1String("bildschirmeGeaendert")) {
        bildschirmeAktualisieren();
    } else if (aufruf.methode == QLatin1String("ausgangStatus") && istMap) {
        const QVariant id = m.value(QStringLiteral("ausgang")), s = m.value(QStringLiteral("status"));
        // A late report for an output already removed is dropped, so it does not bring back a
        // status entry.
        if (id.typeId() == QMetaType::QString && s.typeId() == QMetaType::QString && konfig(id.toString())) {
            statusSetzen(id.toString(), statusAusName(s.toString()));
            melden();
        }
    } else if (aufruf.methode == QLatin1String("spur") && istMap) {
        CrashLog::spur(QStringLiteral("Übertitel: ") + m.value(QStringLiteral("ausgang")).toString() +
                       QStringLiteral(": ") + m.value(QStringLiteral("text")).toString());
    } else if (aufruf.methode == QLatin1String("fehler") && istMap) {
        const QString text = m.value(QStringLiteral("text")).toString();
        const QString id = m.value(QStringLiteral("ausgang")).toString();
        letzterFehler_ = text;
        CrashLog::spur(QStringLiteral("Übertitel: ") + id + QStringLiteral(": Fehler ") + text);
        CrashLog::record(QStringLiteral("Ausgabefenster: ") + text, std::nullopt, QStringLiteral("Übertitel ") + id);
    }
}

void AusgabeDienst::statusSetzen(const QString& id, AusgangStatus s) {
    // An output without an entry reads as geschlossen. The contains check lets a first explicit
    // geschlossen still be stored and traced.
    if (status_.contains(id) && status_.value(id) == s) return;
    status_.insert(id, s);
    const AusgabeKonfig* k = konfig(id);
    CrashLog::spur(QStringLiteral("Übertitel ") + (k && !k->name.isEmpty() ? k->name : id) + QStringLiteral(": ") +
                   QLatin1String(statusName(s)));
}

// The fallback, waiting and window states count as open too, so those outputs go on receiving the
// state.
bool AusgabeDienst::istOffen(const QString& id) const {
    const AusgangStatus s = status(id);
    return s != AusgangStatus::geschlossen && s != AusgangStatus::fehler;
}

void AusgabeDienst::bildschirmeAktualisieren() {
    rufen(QStringLiteral("bildschirme"), {}, [this](std::optional<QVariant> r) {
        if (!r || r->typeId() != QMetaType::QVariantList) return;
        QList<AusgabeBildschirm> liste;
        for (const QVariant& v : r->toList())
            if (auto s = AusgabeBildschirm::ausNativ(v)) liste << *s;
        bildschirme_ = liste;
        // A changed screen size changes the picture size of full-screen outputs. Outputs whose
        // state text stays the same are skipped in senden.
        allenSenden();
        melden();
    });
}

QString AusgabeDienst::anzeigeName(const AusgabeKonfig& k, const AppLocalizations& texte) const {
    const QString name = k.name.trimmed();
    if (!name.isEmpty()) return name;
    // Counted from the current list, so names move up: with three unnamed outputs, removing the
    // first turns "Ausgang 2" into "Ausgang 1". Settings not in the list get 0.
    int pos = 0;
    for (int i = 0; i < ausgaenge_.size(); ++i)
        if (ausgaenge_[i].id == k.id) pos = i + 1;
    return texte.waehle(QStringLiteral("Ausgang "), QStringLiteral("Output ")) + QString::number(pos);
}

void AusgabeDienst::oeffnen(const QString& id) {
    const AusgabeKonfig* k = konfig(id);
    if (!k) return;
    letzterFehler_.reset();
    // Forgetting the last text makes senden deliver the state after opening even if it is
    // unchanged. This also matters when aendern reopens an output that is already open.
    zuletztGesendet_.remove(id);
    const QSizeF g = bildGroesse(*k);
    const QVariantMap args{{QStringLiteral("ausgang"), id},
                           {QStringLiteral("bildschirm"), k->bildschirmId ? QVariant(*k->bildschirmId) : QVariant()},
                           {QStringLiteral("modus"), k->modus == AusgabeModus::fenster ? QStringLiteral("fenster")
                                                                                     : QStringLiteral("vollbild")},
                           {QStringLiteral("titel"), anzeigeName(*k, texte())},
                           {QStringLiteral("bildBreite"), qlonglong(std::llround(g.width()))},
                           {QStringLiteral("bildHoehe"), qlonglong(std::llround(g.height()))}};
    rufen(QStringLiteral("oeffnen"), args, [this, id](std::optional<QVariant> r) {
        // Without a status word in the answer, the output failed if the host is there, and is
        // simply closed if the channel turned out to be missing.
        AusgangStatus s = kanalVerfuegbar_ ? AusgangStatus::fehler : AusgangStatus::geschlossen;
        if (r && r->typeId() == QMetaType::QString) s = statusAusName(r->toString());
        // The status has to be set before sending, because senden refuses outputs that are not
        // open.
        statusSetzen(id, s);
        if (const AusgabeKonfig* k = konfig(id)) senden(*k);
        melden();
    });
}

void AusgabeDienst::schliessen(const QString& id) {
    // The output counts as closed whatever the host answers, and its test picture is switched off
    // with it.
    rufen(QStringLiteral("schliessen"), QVariantMap{{QStringLiteral("ausgang"), id}}, [this, id](std::optional<QVariant>) {
        mitTestbild_.remove(id);
        zuletztGesendet_.remove(id);
        statusSetzen(id, AusgangStatus::geschlossen);
        melden();
    });
}

void AusgabeDienst::aendern(const QString& id, const std::function<void(AusgabeKonfig&)>& aenderung) {
    auto it = std::find_if(ausgaenge_.begin(), ausgaenge_.end(), [&](const AusgabeKonfig& k) { return k.id == id; });
    if (it == ausgaenge_.end()) return;
    // These are the settings the host receives with "oeffnen". If one of them changes, the output
    // is opened again; anything else, such as mirroring, travels with the state and only needs
    // senden.
    auto schnitt = [this](const AusgabeKonfig& k) {
        return std::make_tuple(k.modus, k.bildschirmId, k.name, bildGroesse(k));
    };
    // Taken as a copy beforehand, since the change edits the entry in place.
    const auto vorher = schnitt(*it);
    aenderung(*it);
    spaeterSpeichern();
    if (istOffen(id)) {
        if (schnitt(*it) == vorher)
            senden(*it);
        else
            oeffnen(id);
    }
    melden();
}

QList<UebertitelTitel> AusgabeDienst::titel() const {
    if (titelQuelle_) {
        QList<UebertitelTitel> t = titelQuelle_();
        if (!t.isEmpty()) return t;
    }
    return probeTitel();
}

bool AusgabeDienst::beispielTitel() const { return !titelQuelle_ || titelQuelle_().isEmpty(); }

// Blank wins over own text, and own text over the position. Position -1, before the first title,
// shows nothing.
std::optional<UebertitelTitel> AusgabeDienst::aktuellerTitel() const {
    if (leer_) return std::nullopt;
    if (eigenerText_) return eigenerText_;
    const QList<UebertitelTitel> t = titel();
    if (index_ >= 0 && index_ < t.size()) return t[index_];
    return std::nullopt;
}

std::optional<UebertitelTitel> AusgabeDienst::naechsterTitel() const {
    const QList<UebertitelTitel> t = titel();
    // At position -1 this gives title 0, the one the first GO brings.
    if (index_ + 1 >= 0 && index_ + 1 < t.size()) return t[index_ + 1];
    return std::nullopt;
}

AusgabeZustand AusgabeDienst::zustandFuer(const AusgabeKonfig& k) const {
    // Title and on/off are the same for all outputs; size and test picture belong to the single
    // output. The values must follow the member order of AusgabeZustand.
    return AusgabeZustand{k, bildGroesse(k), aktuellerTitel(), an_, mitTestbild_.contains(k.id)};
}

void AusgabeDienst::senden(const AusgabeKonfig& k) {
    static const char* namen[] = {"geschlossen", "sichtbar", "fenster", "ausweich", "wartet", "fehler"};
    if (!istOffen(k.id)) {
        spurMitschreiben(QStringLiteral("nicht gesendet an ") + k.id + QStringLiteral(", Status ") +
                         QLatin1String(namen[int(status(k.id))]));
        return;
    }
    const AusgabeZustand z = zustandFuer(k);
    const QString text = z.kodieren();
    if (zuletztGesendet_.value(k.id) == text && zuletztGesendet_.contains(k.id)) return;
    // Noted before the host answers, so an identical state arriving in the meantime is not sent
    // twice.
    zuletztGesendet_.insert(k.id, text);
    auto wahr = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    // All values go into one arg call, so a percent sign inside an id is not taken for a
    // placeholder.
    spurMitschreiben(QStringLiteral("gesendet an %1: an=%2, Titel=%3, Testbild=%4, Spiegeln=%5/%6")
                         .arg(k.id, wahr(z.an), z.titel ? z.titel->id() : QStringLiteral("keiner"), wahr(z.testbild),
                              wahr(k.spiegelnWaagerecht), wahr(k.spiegelnSenkrecht)));
    rufen(QStringLiteral("senden"), QVariantMap{{QStringLiteral("ausgang"), k.id}, {QStringLiteral("daten"), text}},
          [](std::optional<QVariant>) {});
}

void AusgabeDienst::allenSenden() {
    for (const AusgabeKonfig& k : std::as_const(ausgaenge_)) senden(k);
}

// Remembers which title the position stands on, so standAbgleichen can find it again in a changed
// list. Has to follow each deliberate change of index_, or the next comparison jumps back to the
// old title.
void AusgabeDienst::standMerken() {
    const QList<UebertitelTitel> t = titel();
    standId_ = index_ >= 0 && index_ < t.size() ? std::optional<QString>(t[index_].id()) : std::nullopt;
}

// Keeps the position on the same title when the list changes. Standing on b in a, b, c is index 1;
// after x is inserted in front, b is found at index 2.
void AusgabeDienst::standAbgleichen() {
    const QList<UebertitelTitel> t = titel();
    const int n = int(t.size());
    if (!standId_) {
        // No title is remembered, as before the first GO: the position only has to stay inside the
        // list, and -1 remains -1.
        if (index_ >= n) index_ = n - 1;
        return;
    }
    for (int i = 0; i < n; ++i)
        if (t[i].id() == *standId_) {
            index_ = i;
            return;
        }
    // The title itself is gone, so the number stays, limited to the new end: index 2 in a list cut
    // to two titles becomes 1. The title now there is remembered.
    index_ = std::min(index_, n - 1);
    standMerken();
}

// Only realigns the position. Outputs and screens learn of the new titles through quelleGeaendert
// or the next command.
void AusgabeDienst::titelQuelleSetzen(std::function<QList<UebertitelTitel>()> quelle) {
    titelQuelle_ = std::move(quelle);
    standAbgleichen();
}

void AusgabeDienst::quelleGeaendert() {
    if (entsorgt_) return;
    standAbgleichen();
    gefahren();
}

void AusgabeDienst::gefahren() {
    allenSenden();
    melden();
}

void AusgabeDienst::go() {
    // Read before both are cleared, because it decides below whether a GO at the end still has
    // something to do.
    const bool warBesonders = eigenerText_.has_value() || leer_;
    eigenerText_.reset();
    leer_ = false;
    const int n = int(titel().size());
    if (index_ < n - 1) {
        ++index_;
        standMerken();
    } else if (!warBesonders) {
        // At the last title with nothing to lift, GO sends and signals nothing. If blank or own
        // text was showing, it goes on, and the last title comes back.
        return;
    }
    gefahren();
}

void AusgabeDienst::zurueck() {
    eigenerText_.reset();
    leer_ = false;
    // From title 0 this leads to -1, which shows no title. At -1 the position stays, but blank and
    // own text are still lifted.
    if (index_ >= 0) --index_;
    standMerken();
    gefahren();
}

void AusgabeDienst::springe(int i) {
    // -1 is a valid target, the place before the first title. A target outside the list changes
    // nothing, not even blank or own text.
    if (i < -1 || i >= titel().size()) return;
    index_ = i;
    standMerken();
    eigenerText_.reset();
    leer_ = false;
    gefahren();
}

void AusgabeDienst::leerUmschalten() {
    // Position and own text stay untouched, so switching blank off brings back what was showing.
    leer_ = !leer_;
    gefahren();
}

void AusgabeDienst::ausgabeUmschalten() {
    an_ = !an_;
    CrashLog::spur(QStringLiteral("Übertitel: Ausgabe ") + (an_ ? QStringLiteral("an") : QStringLiteral("aus")));
    gefahren();
}

// The position does not move: own text shown at title 4 is followed by title 5 on the next GO.
void AusgabeDienst::eigenenTextZeigen(const QString& text) {
    QStringList zeilen;
    for (const QString& z : text.split(QLatin1Char('\n'))) {
        if (z.trimmed().isEmpty()) continue;
        // Only trailing space is cut, so an indent survives: "  Ja  " becomes "  Ja".
        qsizetype ende = z.size();
        while (ende > 0 && z.at(ende - 1).isSpace()) --ende;
        zeilen << z.left(ende);
    }
    if (zeilen.isEmpty()) return;
    // Each shown text gets an id of its own, "eigen-1", then "eigen-2", even when the wording
    // repeats.
    ++eigenZaehler_;
    eigenerText_ = UebertitelTitel(QStringLiteral("eigen-%1").arg(eigenZaehler_), QString(), QString(), 0, QString(),
                                   {UebertitelStimme(QString(), std::nullopt, zeilen, zeilen)});
    // Blank would otherwise hide the new text, since aktuellerTitel checks it first.
    leer_ = false;
    gefahren();
}

void AusgabeDienst::testbildUmschalten(const QString& id) {
    // remove reports whether the id was in the set, which makes this a toggle. On an output that
    // is not open the mark is kept and goes out with the state once it opens.
    if (!mitTestbild_.remove(id)) mitTestbild_.insert(id);
    if (const AusgabeKonfig* k = konfig(id)) senden(*k);
    melden();
}

}  // namespace kulisso
