/*
 * Steers the surtitle outputs: it holds their settings, the displays and the place in the title
 * list, and sends each open output its complete state over the host channel. Every step through
 * the titles changes `index_`, `leer_` or `an_` and ends in `allenSenden`, which builds a state
 * per output, encodes it and drops it when it equals the last one sent. Calls to the host go
 * through `rufen`; the host's own calls arrive in `vonNativ`. `laden` has to run before host calls
 * are heard, because it installs the handler. Changes to the settings are stored after a short
 * delay.
 */
#include "uebertitel/ausgabe_dienst.h"

#include "utils/absturz/crash_log.h"

#include <QCoreApplication>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace kulisso {

namespace {

constexpr int kSpeicherVerzoegerungMs = 400;

// The index is the number of the enum value, so the names must stand in the order of the enum. The
// same names are read from the host's answers.
const char* statusName(AusgangStatus s) {
    static const char* namen[] = {"geschlossen", "sichtbar", "fenster", "ausweich", "wartet", "fehler"};
    return namen[int(s)];
}

// An unknown name becomes `fehler`, which `istOffen` counts as not open, so such an output is sent
// nothing.
AusgangStatus statusAusName(const QString& n) {
    for (int i = 0; i < 6; ++i)
        if (n == QLatin1String(statusName(AusgangStatus(i)))) return AusgangStatus(i);
    return AusgangStatus::fehler;
}

}  // namespace

std::optional<AusgabeBildschirm> AusgabeBildschirm::ausNativ(const QVariant& wert) {
    if (wert.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap m = wert.toMap();
    const QVariant id = m.value(QStringLiteral("id"));
    const QVariant b = m.value(QStringLiteral("pixelBreite")), h = m.value(QStringLiteral("pixelHoehe"));
    // The type is checked because QVariant would also turn a text such as "1920" into a number.
    auto zahl = [](const QVariant& v) {
        return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Double;
    };
    // Sizes are tested before rounding: 0.6 is refused although it would round to 1. A display
    // without an id is refused too, since settings refer to displays by id.
    if (id.typeId() != QMetaType::QString || id.toString().isEmpty() || !zahl(b) || !zahl(h) || b.toDouble() < 1 ||
        h.toDouble() < 1)
        return std::nullopt;
    AusgabeBildschirm s;
    s.id = id.toString();
    const QVariant name = m.value(QStringLiteral("name"));
    // A missing or blank name falls back to the id, so the name is not empty.
    s.name = name.typeId() == QMetaType::QString && !name.toString().trimmed().isEmpty() ? name.toString().trimmed() : s.id;
    s.pixelBreite = std::llround(b.toDouble());
    s.pixelHoehe = std::llround(h.toDouble());
    const QVariant mit = m.value(QStringLiteral("mitKulisso"));
    s.mitKulisso = mit.typeId() == QMetaType::Bool && mit.toBool();
    return s;
}

// The whole state goes into one text, not just the change, so a receiver needs no earlier message.
// `senden` also compares these texts to find out whether anything changed.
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

std::optional<AusgabeZustand> AusgabeZustand::dekodieren(const QString& text) {
    // Parsing without exceptions: broken text comes back as discarded and ends as none.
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
        // Settings and picture size are required, the title is not: one that cannot be read is
        // dropped and the rest of the state still counts.
        try {
            z.titel = UebertitelTitel::fromJson(*t);
        } catch (const std::exception&) {
            z.titel.reset();
        }
    }
    // The two switches have opposite defaults: without a proper boolean the output counts as on
    // and the test picture as off.
    z.an = !(j.contains("an") && j["an"].is_boolean() && !j["an"].get<bool>());
    z.testbild = j.contains("testbild") && j["testbild"].is_boolean() && j["testbild"].get<bool>();
    return z;
}

// ---------------------------------------------------------------------------------------

AusgabeDienst::AusgabeDienst(Kanal kanal, QObject* parent) : QObject(parent), kanal_(std::move(kanal)) {
    // One default output exists from the start, so the list is not empty before `laden` or when
    // nothing readable is stored.
    ausgaenge_ << AusgabeKonfig::neu();
    speicherTimer_.setSingleShot(true);
    speicherTimer_.setInterval(kSpeicherVerzoegerungMs);
    connect(&speicherTimer_, &QTimer::timeout, this, &AusgabeDienst::speichernJetzt);
    // A change just before quitting must not wait for a timer that never fires.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            if (speicherTimer_.isActive()) speichernJetzt();
        });
}

AusgabeDienst::~AusgabeDienst() {
    if (speicherTimer_.isActive()) speichernJetzt();
}

void AusgabeDienst::laden() {
    // Runs once; a second call would replace outputs changed in the meantime with the stored ones.
    if (geladen_) return;
    geladen_ = true;
    try {
        const QVariant gespeichert = QSettings().value(QLatin1String(kSchluessel));
        if (gespeichert.isValid()) {
            // Unlike in `dekodieren`, broken text throws here; it is recorded below and the
            // default output stays.
            const Json liste = Json::parse(gespeichert.toString().toStdString());
            QList<AusgabeKonfig> gelesen;
            QSet<QString> ids;
            if (liste.is_array())
                for (const Json& e : liste)
                    if (auto k = AusgabeKonfig::fromJson(e); k && !ids.contains(k->id)) {
                        // The first entry with an id wins. `konfig` finds outputs by id and stops
                        // at the first, so a second one could not be reached.
                        ids.insert(k->id);
                        gelesen << *k;
                    }
            if (!gelesen.isEmpty()) ausgaenge_ = gelesen;
        }
    } catch (const std::exception& e) {
        CrashLog::record(e, std::nullopt, QStringLiteral("Übertitel: Ausgänge laden"));
    }
    if (ausgaenge_.isEmpty()) ausgaenge_ << AusgabeKonfig::neu();
    // The guarded pointer covers a call that arrives after the service is gone. `e.wert()` follows
    // for every method, also an unknown one, as `vonNativ` itself does not use the result object.
    kanal_.setzeBehandler([selbst = QPointer<AusgabeDienst>(this)](const KanalAufruf& a, KanalErgebnis e) {
        if (selbst) selbst->vonNativ(a, e);
        e.wert();
    });
    bildschirmeAktualisieren();
    rufen(QStringLiteral("schriftarten"), {}, [this](std::optional<QVariant> r) {
        if (!r || r->typeId() != QMetaType::QVariantList) return;
        QStringList namen;
        for (const QVariant& v : r->toList()) {
            if (v.typeId() != QMetaType::QString) continue;
            const QString n = v.toString().trimmed();
            // Names are compared exactly when duplicates are dropped, but sorted without regard to
            // case, so "arial" stands beside "Arial" and both stay.
            if (!n.isEmpty() && !namen.contains(n)) namen << n;
        }
        std::sort(namen.begin(), namen.end(), [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
        schriftarten_ = namen;
        emit geaendert();
    });
    emit geaendert();
}

void AusgabeDienst::speichernJetzt() {
    // Stopping the timer marks the change as stored: the quit handler and the destructor save only
    // while it is active.
    speicherTimer_.stop();
    Json liste = Json::array();
    for (const AusgabeKonfig& k : ausgaenge_) liste.push_back(k.toJson());
    QSettings einstellungen;
    einstellungen.setValue(QLatin1String(kSchluessel), QString::fromStdString(liste.dump()));
    einstellungen.sync();
    if (einstellungen.status() != QSettings::NoError)
        CrashLog::record(QStringLiteral("Einstellungen nicht geschrieben"), std::nullopt,
                         QStringLiteral("Übertitel: Ausgänge speichern"));
}

// Starting a running timer begins its delay anew: changes at 0, 300 and 600 ms lead to one write
// at 1000 ms.
void AusgabeDienst::spaeterSpeichern() { speicherTimer_.start(); }

// The pointer leads into `ausgaenge_` and holds only until that list changes; callbacks therefore
// keep the id and look it up again.
const AusgabeKonfig* AusgabeDienst::konfig(const QString& id) const {
    for (const AusgabeKonfig& k : ausgaenge_)
        if (k.id == id) return &k;
    return nullptr;
}

const AusgabeBildschirm* AusgabeDienst::bildschirmVon(const AusgabeKonfig& k) const {
    for (const AusgabeBildschirm& s : bildschirme_)
        if (k.bildschirmId && s.id == *k.bildschirmId) return &s;
    return nullptr;
}

// In full screen the display's pixel size counts as long as the display is known; in a window, or
// with the display absent, the configured size does.
QSizeF AusgabeDienst::bildGroesse(const AusgabeKonfig& k) const {
    if (k.modus == AusgabeModus::vollbild)
        if (const AusgabeBildschirm* s = bildschirmVon(k)) return s->groesse();
    return QSizeF(double(k.bildBreite), double(k.bildHoehe));
}

// `fertig` gets none in three cases: no service, an error, or an answer without a value. With the
// service known to be absent it runs before `rufen` returns, otherwise with the answer.
void AusgabeDienst::rufen(const QString& methode, const QVariant& args,
                          std::function<void(std::optional<QVariant>)> fertig) {
    if (!kanalVerfuegbar_) {
        fertig(std::nullopt);
        return;
    }
    kanal_.rufe(methode, args, this, [this, methode, fertig](const KanalAntwort& a) {
        if (a.istNichtImplementiert()) {
            // From the first such answer on, further calls end at the check above without reaching
            // the channel. This is not stored as an error.
            kanalVerfuegbar_ = false;
            emit geaendert();
            fertig(std::nullopt);
            return;
        }
        if (a.istFehler()) {
            letzterFehler_ = a.nachricht.isEmpty() ? a.code : a.nachricht;
            CrashLog::record(*letzterFehler_, std::nullopt, QStringLiteral("Übertitel: ") + methode);
            emit geaendert();
            fertig(std::nullopt);
            return;
        }
        fertig(a.wert.isValid() ? std::optional<QVariant>(a.wert) : std::nullopt);
    });
}

void AusgabeDienst::vonNativ(const KanalAufruf& aufruf, const KanalErgebnis&) {
    const QVariantMap m = aufruf.argumente.toMap();
    const bool istMap = aufruf.argumente.typeId() == QMetaType::QVariantMap;
    if (aufruf.methode == QLatin1String("bildschirmeGeaendert")) {
        bildschirmeAktualisieren();
    } else if (aufruf.methode == QLatin1String("ausgangStatus") && istMap) {
        const QVariant id = m.value(QStringLiteral("ausgang")), s = m.value(QStringLiteral("status"));
        // A status for an output that is not in the list is ignored, so `status_` gains no entry
        // for it here.
        if (id.typeId() == QMetaType::QString && s.typeId() == QMetaType::QString && konfig(id.toString())) {
            statusSetzen(id.toString(), statusAusName(s.toString()));
            emit geaendert();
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
    // A repeated status leaves no second trace line. The test with `contains` lets the first
    // status of an output through even when it equals the default.
    if (status_.contains(id) && status_.value(id) == s) return;
    status_.insert(id, s);
    const AusgabeKonfig* k = konfig(id);
    CrashLog::spur(QStringLiteral("Übertitel ") + (k && !k->name.isEmpty() ? k->name : id) + QStringLiteral(": ") +
                   QLatin1String(statusName(s)));
}

// Every status but closed and failed counts as open, so an output that waits or uses a fallback
// still receives its state.
bool AusgabeDienst::istOffen(const QString& id) const {
    const AusgangStatus s = status(id);
    return s != AusgangStatus::geschlossen && s != AusgangStatus::fehler;
}

void AusgabeDienst::bildschirmeAktualisieren() {
    rufen(QStringLiteral("bildschirme"), {}, [this](std::optional<QVariant> r) {
        // A failed query keeps the displays known so far.
        if (!r || r->typeId() != QMetaType::QVariantList) return;
        QList<AusgabeBildschirm> liste;
        for (const QVariant& v : r->toList())
            if (auto s = AusgabeBildschirm::ausNativ(v)) liste << *s;
        bildschirme_ = liste;
        // A new display size changes the picture size of a full-screen output. Outputs whose state
        // stays the same are held back by the comparison in `senden`.
        allenSenden();
        emit geaendert();
    });
}

void AusgabeDienst::oeffnen(const QString& id) {
    const AusgabeKonfig* k = konfig(id);
    if (!k) return;
    letzterFehler_.reset();
    // The last text is forgotten so that a window opened again gets its state even when that
    // equals the one sent before.
    zuletztGesendet_.remove(id);
    const QSizeF g = bildGroesse(*k);
    const QVariantMap args{{QStringLiteral("ausgang"), id},
                           {QStringLiteral("bildschirm"), k->bildschirmId ? QVariant(*k->bildschirmId) : QVariant()},
                           {QStringLiteral("modus"), k->modus == AusgabeModus::fenster ? QStringLiteral("fenster")
                                                                                     : QStringLiteral("vollbild")},
                           {QStringLiteral("titel"), k->name},
                           {QStringLiteral("bildBreite"), qlonglong(std::llround(g.width()))},
                           {QStringLiteral("bildHoehe"), qlonglong(std::llround(g.height()))}};
    rufen(QStringLiteral("oeffnen"), args, [this, id](std::optional<QVariant> r) {
        // Without a text as answer the output counts as failed, or as closed when the platform has
        // no service at all.
        AusgangStatus s = kanalVerfuegbar_ ? AusgangStatus::fehler : AusgangStatus::geschlossen;
        if (r && r->typeId() == QMetaType::QString) s = statusAusName(r->toString());
        // The status comes before the state: `senden` skips an output that is not open.
        statusSetzen(id, s);
        if (const AusgabeKonfig* k = konfig(id)) senden(*k);
        emit geaendert();
    });
}

void AusgabeDienst::schliessen(const QString& id) {
    // The answer is not looked at: the output counts as closed afterwards even when the host
    // reported an error. Its test picture ends with it.
    rufen(QStringLiteral("schliessen"), QVariantMap{{QStringLiteral("ausgang"), id}}, [this, id](std::optional<QVariant>) {
        mitTestbild_.remove(id);
        zuletztGesendet_.remove(id);
        statusSetzen(id, AusgangStatus::geschlossen);
        emit geaendert();
    });
}

void AusgabeDienst::aendern(const QString& id, const std::function<void(AusgabeKonfig&)>& aenderung) {
    auto it = std::find_if(ausgaenge_.begin(), ausgaenge_.end(), [&](const AusgabeKonfig& k) { return k.id == id; });
    if (it == ausgaenge_.end()) return;
    // These are the values a window is opened with. If one changes, the window is opened again;
    // for all other settings a new state is enough. The picture size is the effective one, so a
    // new configured width does not reopen a full-screen output on a known display.
    auto schnitt = [this](const AusgabeKonfig& k) {
        return std::make_tuple(k.modus, k.bildschirmId, k.name, bildGroesse(k));
    };
    // Taken as a copy before the change, because `aenderung` edits the entry in place.
    const auto vorher = schnitt(*it);
    aenderung(*it);
    spaeterSpeichern();
    if (istOffen(id)) {
        if (schnitt(*it) == vorher)
            senden(*it);
        else
            oeffnen(id);
    }
    emit geaendert();
}

QList<UebertitelTitel> AusgabeDienst::titel() const { return titelQuelle_ ? titelQuelle_() : QList<UebertitelTitel>{}; }

std::optional<UebertitelTitel> AusgabeDienst::aktuellerTitel() const {
    // Blank hides the title without moving the place; an index of -1 stands before the first title
    // and shows none either.
    if (leer_) return std::nullopt;
    const QList<UebertitelTitel> t = titel();
    if (index_ >= 0 && index_ < t.size()) return t[index_];
    return std::nullopt;
}

AusgabeZustand AusgabeDienst::zustandFuer(const AusgabeKonfig& k) const {
    return AusgabeZustand{k, bildGroesse(k), aktuellerTitel(), an_, mitTestbild_.contains(k.id)};
}

void AusgabeDienst::senden(const AusgabeKonfig& k) {
    if (!istOffen(k.id)) return;
    const QString text = zustandFuer(k).kodieren();
    // Two changes that cancel out, such as blank on and off, send A, B, A, since only the last
    // text is compared. An unchanged state sends nothing.
    if (zuletztGesendet_.value(k.id) == text && zuletztGesendet_.contains(k.id)) return;
    zuletztGesendet_.insert(k.id, text);
    rufen(QStringLiteral("senden"), QVariantMap{{QStringLiteral("ausgang"), k.id}, {QStringLiteral("daten"), text}},
          [](std::optional<QVariant>) {});
}

void AusgabeDienst::allenSenden() {
    for (const AusgabeKonfig& k : std::as_const(ausgaenge_)) senden(k);
}

// Remembers the id of the title at the place, so that the place can be found again after the list
// changes; before the first title there is none.
void AusgabeDienst::standMerken() {
    const QList<UebertitelTitel> t = titel();
    standId_ = index_ >= 0 && index_ < t.size() ? std::optional<QString>(t[index_].id()) : std::nullopt;
}

// Keeps the place on the same title when the list changes. With a, b, c at b (index 1), a title
// inserted in front moves the index to 2.
void AusgabeDienst::standAbgleichen() {
    const QList<UebertitelTitel> t = titel();
    const int n = int(t.size());
    if (!standId_) {
        if (index_ >= n) index_ = n - 1;
        return;
    }
    for (int i = 0; i < n; ++i)
        if (t[i].id() == *standId_) {
            index_ = i;
            return;
        }
    // The title is gone: the index stays and meets its successor, or the new last title. With a,
    // b, c at index 2, removing c gives min(2, 1) = 1, so b. An empty list gives -1. The id found
    // there is remembered anew.
    index_ = std::min(index_, n - 1);
    standMerken();
}

void AusgabeDienst::titelQuelleSetzen(std::function<QList<UebertitelTitel>()> quelle) {
    // Only the place is matched here; the outputs learn of the titles through `quelleGeaendert` or
    // the next step.
    titelQuelle_ = std::move(quelle);
    standAbgleichen();
}

void AusgabeDienst::quelleGeaendert() {
    standAbgleichen();
    allenSenden();
    emit geaendert();
}

// Ends blank and moves on in one step. On the last title a blank output shows that title again,
// and without blank the call changes nothing.
void AusgabeDienst::go() {
    const bool warLeer = leer_;
    leer_ = false;
    const int n = int(titel().size());
    if (index_ < n - 1) {
        ++index_;
        standMerken();
    } else if (!warLeer) {
        return;
    }
    allenSenden();
    emit geaendert();
}

void AusgabeDienst::zurueck() {
    leer_ = false;
    // Goes back as far as -1, before the first title, and stays there.
    if (index_ >= 0) --index_;
    standMerken();
    allenSenden();
    emit geaendert();
}

void AusgabeDienst::springe(int i) {
    // -1 is a valid target and means before the first title. A refused index leaves blank as it
    // is.
    if (i < -1 || i >= titel().size()) return;
    index_ = i;
    standMerken();
    leer_ = false;
    allenSenden();
    emit geaendert();
}

void AusgabeDienst::leerUmschalten() {
    // The place stays, so a second call brings the same title back, while `go` leaves blank with
    // the next one.
    leer_ = !leer_;
    allenSenden();
    emit geaendert();
}

void AusgabeDienst::ausgabeUmschalten() {
    // The switch travels to every open output within its state; windows are neither closed nor
    // opened, and the place in the titles stays.
    an_ = !an_;
    CrashLog::spur(QStringLiteral("Übertitel: Ausgabe ") + (an_ ? QStringLiteral("an") : QStringLiteral("aus")));
    allenSenden();
    emit geaendert();
}

}  // namespace kulisso
