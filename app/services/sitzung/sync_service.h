#pragma once
// The live session: several computers on the local network work on one production.
//
// One computer hosts (an HTTP port with WebSocket upgrade, 8765 by default); the
// others join it as guests with one WebSocket each, a star. Messages are JSON objects
// with a "type" (see the message handlers in sync_service.cpp and the guest side in
// sync_service_gast.cpp). The session outlives its host: a leaving host names a
// successor, a vanished host is replaced by the longest-connected guest, and two
// hosts of one chain meet again through the repair pass.
//
// Security of the port. A connection that has not said an accepted hello receives
// nothing and may send nothing but its hello (64 KiB at most); it is closed after
// 10 s. Five wrong codes from one address within 60 s shut that address out for 60 s.
// The code is compared in constant time and never logged nor shown. A guest's claim
// of the GO, its typing flag and its cue count only for the guest itself.
//
// What one guest can cost the host is bounded too: what waits unsent for it (a guest
// that stopped reading is taken out of the session past `kMaxRueckstau`), and its claims
// of the GO (taken at a hand's pace at most; a flood is folded into its newest claim).
//
// The application makes one service per run (kulisso_main); it is an ordinary object
// so a test runs a host and ten guests in one process, on a clock of its own
// (SyncZeit). Operations never throw: failures end in `statusText` with `hasError`.
//
// Threads: the GUI thread; everything runs on its event loop, but for the parse of the
// messages received, which a reader thread of the service does (sitzungs_leser.h) for all
// but small ones that come with nothing ahead of them (a GO claim, a ping).

#include "models/json_lesen.h"
#include "models/probe.h"
#include "services/sitzung/sync_zeit.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWebSocket;
class QNetworkAccessManager;

namespace kulisso {

class SitzungsServer;
class SitzungsLeser;
struct GeleseneNachricht;

// A participant of the session.
struct SyncUser {
    QString name;
    QString role = QStringLiteral("licht");
    QString id;
    bool isHost = false;
    bool isTyping = false;  // never serialised
    std::optional<QString> adresse;

    Json toJson() const;
    static SyncUser fromJson(const Json& j);
};

// A computer that has been part of the chain, with the address and port under which
// it could host.
struct SyncBekannter {
    QString adresse;
    QString name;
    int port = 0;
    bool operator==(const SyncBekannter&) const = default;
};

struct GastgeberWechsel {
    bool ich = false;   // this computer became the host
    QString name;       // when `ich`, the host left behind; else the new host
    bool weg = false;   // the old host vanished / the new host was not the announced one
};

struct WiederAufgenommen {
    bool ich = false;
    QString name;
};

struct NichtWiederAufgenommen {
    bool gastgeber = false;  // the remembered session was this computer's own
};

// What a new join or hosting can start with (the dialogs fill their fields with it).
struct BeitrittVorlage {
    QString adresse;  // the host's address; empty for a session this computer hosted
    int port = 8765;
    QString name;
    QString rolle;
    bool gastgeber = false;
};

// The discovery answer of a host ("GET /sitzung").
struct SitzungsAuskunft {
    int gaeste = 0;
    QString id;
    QString kette;
    QString name;
};

class SyncService : public QObject {
    Q_OBJECT
public:
    static constexpr int kStandardPort = 8765;
    static constexpr int kPingMs = 3000;
    static constexpr int kStilleMs = 15000;
    static constexpr int kHalloFristMs = 10000;
    static constexpr int kVerbindenFristMs = 6000;
    static constexpr int kHeilenMs = 4000;
    static constexpr int kUebergabeMs = 1500;
    static constexpr qint64 kMaxVorHallo = 64 * 1024;
    // What each kind of message can need, refused above without being parsed: the
    // production (the largest a participant sends), everything else (a note, a media
    // piece of 196,608 bytes in Base64, a claim, a hello).
    static constexpr qint64 kMaxProduktion = 32LL * 1024 * 1024;
    static constexpr qint64 kMaxSonstige = 1024LL * 1024;
    // The socket refuses larger messages before it buffers them.
    static constexpr qint64 kMaxNachHallo = kMaxProduktion + 1024;
    static constexpr int kCodeVersuche = 5;
    static constexpr int kCodeSperreMs = 60000;
    // From this many wrong codes within `kCodeSperreMs`, from any addresses, every hello
    // waits: `kBremseSchrittMs` per wrong code beyond, at most `kBremseHoechstensMs`.
    static constexpr int kBremseAb = 20;
    static constexpr int kBremseSchrittMs = 250;
    static constexpr int kBremseHoechstensMs = 5000;
    static constexpr qint64 kMaxSprung = 1000;  // largest claim counter jump a guest may make
    static constexpr qint64 kMaxMedien = 2LL * 1024 * 1024 * 1024;
    static constexpr int kStueck = 196608;
    // What may wait unsent for one guest: the largest production in flight and the next
    // one. A guest that does not read past this is taken out of the session (it comes
    // back up to date when it joins again); the host's memory stays bounded.
    static constexpr qint64 kMaxRueckstau = 2 * kMaxProduktion;
    // A media file goes on to a guest only while less than this waits for it, so a slow
    // reader gets its file at its own pace instead of reaching the bound above.
    static constexpr qint64 kMedienVorlauf = 4LL * kStueck * 4 / 3;
    // One guest's claims of the GO taken at most this often: a hand presses no faster,
    // a flood beyond it is folded into its newest claim, taken when the time is up.
    static constexpr int kClaimAbstandMs = 50;

    explicit SyncService(std::shared_ptr<SyncZeit> zeit = echteSyncZeit(), QObject* parent = nullptr);

    // Whether a received message is within the bound of its kind; a larger one is
    // dropped unparsed (only its top-level "type" is looked for).
    static bool nachrichtPasst(const QString& text);
    ~SyncService() override;

    // ---- State read by the user interface -----------------------------------------

    bool isHost = false;
    std::optional<QString> zielAdresse;
    std::optional<int> zielPort;
    bool isConnected = false;
    bool hasError = false;
    QString statusText;
    // The host's notice while hellos are slowed down for many wrong codes; empty otherwise.
    QString codeHinweis;
    QString localIp;
    int port = 0;
    std::optional<QString> kette;
    QString sitzungsKennung;

    std::optional<SyncUser> me;

    int64_t fahrerNummer = 0;
    int64_t fahrerZeit = 0;
    QString fahrerId;
    bool fahren = false;
    bool goVerloren = false;

    std::optional<QString> activeSceneId;
    std::optional<QString> activeCueId;
    QString activeLabel;
    std::optional<QString> activeMarkerId;
    int64_t uhrMs = 0;
    bool uhrLaeuft = false;
    int64_t uhrZiel = 0;

    std::optional<GastgeberWechsel> gastgeberWechsel;
    std::optional<WiederAufgenommen> wiederAufgenommen;
    // A remembered session that was not taken up because its code was kept nowhere
    // (one-shot, read by the shell like the notices above).
    std::optional<NichtWiederAufgenommen> nichtWiederAufgenommen;
    // What the join and host dialogs start with: what was kept of a session not taken
    // up (never its code); cleared once a session stands.
    std::optional<BeitrittVorlage> beitrittVorlage;

    QList<SyncUser> users() const { return _users; }
    std::optional<QString> gastgeberName() const;
    bool mitCode() const;
    void gastgeberWechselGelesen() { gastgeberWechsel.reset(); }
    void wiederAufgenommenGelesen() { wiederAufgenommen.reset(); }
    void nichtWiederAufgenommenGelesen() { nichtWiederAufgenommen.reset(); }
    // The participant list a guest last received (survives the loss of its host).
    QList<SyncUser> letzteNutzer() const { return _letzteNutzer; }
    // The known peers of the chain, in order.
    const QList<std::pair<QString, SyncBekannter>>& bekannte() const { return _bekannte; }

    // ---- Starting and ending ------------------------------------------------------

    void startHost(const QString& pin, const QString& name, const QString& role,
                   std::optional<QList<RehearsalNote>> existingNotes, bool fahrenStart = true,
                   std::optional<QString> kette = std::nullopt, int port = kStandardPort);
    void _gastStarten(const QString& ip, const QString& pin, int port, const QString& name, const QString& role,
                      const QList<std::pair<QString, SyncBekannter>>& bekannte = {},
                      std::optional<QString> kette = std::nullopt, bool sucht = false);
    // A host hands the session over first (at most 1.5 s per candidate); then `stop`.
    // Before either, `vorDemVerlassen` (when set) sends what this computer has not sent
    // yet. `fertig` runs once the service has stopped; a start or stop in between ends
    // the leaving, and `fertig` runs then.
    void verlassen(std::function<void()> fertig = {});
    void stop();
    void dispose();

    // ---- Sending --------------------------------------------------------------------

    void sendProduction(const Json& prod);
    void sendActiveCue(const std::optional<QString>& sceneId, const std::optional<QString>& cueId,
                       const QString& label, const std::optional<QString>& markerId);
    void sendClock(int64_t ms, bool running, int64_t ziel);
    void claimLiveCaller();
    void sendNote(const RehearsalNote& note);
    void sendEditNote(const RehearsalNote& note);
    void sendDeleteNote(const QString& noteId);
    void sendTyping(bool isTyping);
    void sendChecklistToggle(const QString& checklistId, const QString& itemId, bool done);
    // Asks the session for a media file this computer lacks (by its bare name).
    void requestMedia(const QString& name);

    // ---- Callbacks into the application -----------------------------------------------

    // A production arrived, with the participant name of the one who sent it (a guest's
    // at the host, the host's at a guest; empty when the session does not know it).
    std::function<void(const Json& prod, const QString& von)> onProduction;
    std::function<void()> onGuestJoined;
    std::function<std::optional<QList<RehearsalNote>>()> getNotes;
    std::function<void(const QString& sceneId, const QString& cueId, const QString& label)> onActiveCue;
    std::function<void(const QString& markId)> onStelle;
    std::function<void(const QString& checklistId, const QString& itemId, bool done)> onChecklistToggle;
    // Delivers a media file's bytes through `liefern` (nothing when it lacks it). The
    // reading may run elsewhere; `liefern` must be called on the GUI thread.
    std::function<void(const QString& name, std::function<void(std::optional<QByteArray>)> liefern)> onMediaDeliver;
    std::function<void(const QString& name, const QByteArray& bytes)> onMediaReceived;
    std::function<void(const RehearsalNote&)> onNoteAdded;
    std::function<void(const RehearsalNote&)> onNoteEdited;
    std::function<void(const QString& noteId)> onNoteDeleted;
    std::function<void(int64_t ms, bool running, int64_t ziel)> onClock;
    std::function<void(const std::optional<Json>&)> onMerken;
    // Runs when this computer is about to leave its session (the disconnect button, the
    // rehearsal screen, the quit): it sends what is unsent and calls `weiter` once that
    // is through, from the event loop and never from inside a notification.
    std::function<void(std::function<void()> weiter)> vorDemVerlassen;

    // ---- Own addresses ------------------------------------------------------------------

    static QString getLocalIpStatic();
    struct Adresse {
        QString adresse;
        QString name;
    };
    static QList<Adresse> eigeneAdressen();

    // The discovery request to a host; `fertig` gets nothing on every failure.
    void _sitzungAbfragen(const QString& adresse, int port, std::function<void(std::optional<SitzungsAuskunft>)> fertig);

    // For session memory: resumes mark their first participant list as awaited.
    bool _wiederAufnahmeOffen = false;
    // Session memory: the remembered data changed.
    void _merken();
    // Takes up the session a record of session memory describes: joins whichever
    // computer of its chain answers, else hosts again (without the GO) or rejoins its
    // last host.
    void wiederAufnehmen(const Json& record);
    // The code this computer uses in the current session (never shown).
    std::optional<QString> _codeFuerMerken() const { return isHost ? _gastgeberPin : _gastPin; }

    static QString _neueKennung();
    static bool _istNeuer(int64_t fn, int64_t fz, const QString& fi, int64_t eigenFn, int64_t eigenFz, const QString& eigenFi);
    // Compares two codes without leaking through the time taken where they differ.
    static bool _codeGleich(const QString& a, const QString& b);

signals:
    void geaendert();

private:
    friend class SyncServiceTestZugang;

    void _melde();
    int64_t _jetzt() const { return m_zeit->jetztMs(); }
    QString _t(const char* de, const char* en) const;

    // Host side
    bool _serverStarten(int port);
    void _neueVerbindung(QWebSocket* v);
    void _handleServerMessage(QWebSocket* v, const QString& text, const Json& m);
    void _hallo(QWebSocket* v, const Json& m);
    void _abweisen(QWebSocket* v, const char* grund);
    void _broadcast(const Json& m);
    void _broadcastExcept(QWebSocket* ausser, const Json& m);
    void _broadcastText(QWebSocket* ausser, const QString& text);
    void _broadcastUsers();
    void _removeClient(QWebSocket* v);
    void _hostPing();
    void _sende(const Json& m);
    bool _sendeAn(QWebSocket* v, const Json& m);
    // Writes to a guest of this host; a guest that has more than `kMaxRueckstau` waiting
    // is taken out of the session. False when nothing was written or it was taken out.
    bool _anGast(QWebSocket* v, const QString& text);
    QByteArray _auskunft() const;
    bool _codeGesperrt(const QString& adresse);
    void _codeFalsch(const QString& adresse);
    // The wait every hello gets now (0 below `kBremseAb` wrong codes in the window).
    int _bremseMs();

    // Claim and cue
    Json _fahrerStand() const;
    Json _cueStand() const;
    bool _nimmFahrerStand(const Json& m);
    bool _nimmUebernahme(const Json& m);
    bool _fahrerVonAbsender(const Json& m, const QString& absender, bool kurzform) const;
    // A guest's claim at the host: taken at once, or folded into the guest's next turn
    // when it claimed less than `kClaimAbstandMs` ago. `alsClaim`: a "caller_claim"
    // (relayed as one), else claim fields of another message (relayed as "caller_state").
    void _claimVonGast(QWebSocket* v, const Json& m, bool alsClaim);
    void _claimNehmen(QWebSocket* v, const Json& felder, bool alsClaim);
    // Takes a guest's claim still waiting for its turn now (before its later messages
    // that need it).
    void _claimWartendNehmen(QWebSocket* v);
    void _nimmCueStand(const Json& m);
    void _uhrAnnehmen(const Json& m);

    // Guest side (sync_service_gast.cpp)
    struct Versuch {
        QString ip;
        int port = 0;
        std::optional<QString> sucht;
    };
    void _connectClient(const QString& ip, int port, std::optional<QString> sucht,
                        std::function<void(bool ok, bool abgewiesen)> fertig);
    void _handleClientMessage(QWebSocket* v, const Json& m);
    void _nutzerListe(const Json& m);
    void _gastgeberGeht(const Json& m);
    void _leitungWeg(const QString& meldung);
    void _scheduleReconnect();
    void _reconnectJetzt();
    Versuch _naechsterVersuch() const;
    int _meinRang() const;
    bool _uebernehmenFaellig() const;
    int _sitzungsPortOder() const;
    void _gastPing();
    void _gastgeberWerden(int port, const QString& alterName, bool weg);
    void _uebernahmeVersuch(int port, int64_t bis);
    void _uebergeben(std::function<void()> fertig);
    void _uebergabeKandidat(QList<SyncUser> rest, std::function<void()> fertig);
    void _heilen();
    void _zuGastgeberWechseln(const QString& adresse, int port);
    void _schliesseHostSocket();
    void _setzeBekannt(const QString& id, const SyncBekannter& b);

    // Media (sync_service_medien.cpp)
    void _medienAufgeben(const QString& name);
    void _alleMedienVergessen();
    void _sendeMedien(QWebSocket* an, const QString& name);
    void _medienEmpfang(QWebSocket* von, const QString& typ, const Json& m);
    void _frageEinenGast(const QString& name);
    void _medienStueck(QWebSocket* an, const QString& name, QByteArray daten, qsizetype ab);

    std::shared_ptr<SyncZeit> m_zeit;
    bool _disposed = false;
    int _generation = 0;
    std::unique_ptr<SitzungsLeser> _leser;

    QList<SyncUser> _users;
    QList<SyncUser> _letzteNutzer;
    QList<std::pair<QString, SyncBekannter>> _bekannte;
    std::optional<QString> _gastgeberPin;
    std::optional<QString> _gastPin;

    // Host
    SitzungsServer* _server = nullptr;
    QList<QWebSocket*> _clients;
    QHash<QWebSocket*, QString> _clientIds;
    QHash<QWebSocket*, QString> _clientAdressen;
    QHash<QWebSocket*, int64_t> _lastSeen;
    QHash<QWebSocket*, std::shared_ptr<SyncWecker>> _halloFrist;
    bool _notizenAn = false;
    QList<RehearsalNote> _notizen;
    std::unique_ptr<SyncWecker> _heilTimer;
    bool _heilt = false;
    struct Uebergabe {
        QString id;
        std::function<void()> erfuellt;
    };
    std::optional<Uebergabe> _uebergabe;
    QHash<QString, QList<int64_t>> _codeFehler;  // address -> times of wrong codes
    QHash<QString, int64_t> _codeSperreBis;      // address -> end of its lock-out
    QList<int64_t> _codeFehlerAlle;              // times of wrong codes from any address
    QHash<QWebSocket*, std::shared_ptr<SyncWecker>> _halloGebremst;  // hellos waiting out the brake
    // Each guest's claims of the GO: when its last one was taken, and the newest one that
    // waits for its turn (only its fields), with the timer that takes it.
    struct ClaimTor {
        int64_t zuletzt = 0;
        bool hat = false;
        std::optional<Json> wartet;
        bool alsClaim = false;
        std::shared_ptr<SyncWecker> wecker;
    };
    QHash<QWebSocket*, ClaimTor> _claimTore;
    std::unique_ptr<SyncWecker> _hinweisTimer;   // clears the notice once the brake is over

    std::unique_ptr<SyncWecker> _pingTimer;

    // Guest
    QWebSocket* _hostSocket = nullptr;
    int64_t _lastHostMessage = 0;
    std::unique_ptr<SyncWecker> _reconnectTimer;
    int _reconnectAttempts = 0;
    std::optional<int> _sitzungsPort;
    bool _direkt = true;
    QString _leitungAdresse;
    int _leitungPort = 0;
    std::optional<QString> _gastgeberId;
    std::optional<QString> _neuerGastgeber;
    std::optional<QString> _nachfolger;
    std::optional<int64_t> _wegSeit;
    bool _abgewiesen = false;
    std::optional<QString> _alterGastgeber;
    std::unique_ptr<SyncWecker> _uebernahmeTimer;
    QNetworkAccessManager* _netz = nullptr;

    // Media
    QHash<QString, int64_t> _medienAnfragen;
    QHash<QString, QByteArray> _medienPuffer;
    QHash<QString, qint64> _medienGroesse;
    QHash<QWebSocket*, QSet<QString>> _medienSendet;
    QHash<QString, QWebSocket*> _medienGefragt;
    QHash<QString, QSet<QWebSocket*>> _medienOhne;
    QWebSocket* _produktionsGast = nullptr;
};

}  // namespace kulisso
