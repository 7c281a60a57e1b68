#pragma once
// Keeps one linked production and its shared file in step: the automatic save 2 s
// after the last edit, the poll every 4 s that pulls what others wrote, the missing
// state after two failed looks 1500 ms apart, the save held while the file is gone or
// the performance tab shows, and the catch-up save for edits made while a cycle ran.
//
// The object lives on the UI thread and only reacts there; every file call (stamp,
// lock, read, merge, write) runs on a worker, one cycle at a time, so a slow or hung
// NAS never stalls a screen. The owner gives the current server form and takes the
// merged map back through the hooks.

#include "models/json_lesen.h"
#include "services/geteilt/shared_medien.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

namespace kulisso {

class SharedAbgleich : public QObject {
    Q_OBJECT
public:
    struct Haken {
        // The server form of the linked production now, or nothing without one.
        std::function<std::optional<Json>()> gesendeteForm;
        // Puts a map into the production (edits made while the cycle ran are already
        // merged on top of it).
        std::function<void(const Json& karte)> uebernehmen;
        // The performance tab shows: nothing is saved or polled.
        std::function<bool()> eingefroren;
        // The role claim of this computer ({"host", "mid"}); `anspruchGeben`, when set,
        // makes it anew for each save (with the time).
        Json anspruch = Json::object();
        std::function<Json()> anspruchGeben;
        // Optional: what the media and prompt-book pass needs, taken with the sent form.
        std::function<std::optional<MedienAuftrag>()> medienAuftrag;
        // The pass's outcome before the merged map is taken (files the save moved to a
        // numbered name, a prompt book fetched first) and after it (media fetched).
        std::function<void(const MedienErgebnis&)> vorher;
        std::function<void(const MedienErgebnis&)> nachher;
        // A new baseline to keep; a cycle that read or wrote the file (with the map).
        std::function<void(const Json&)> basisNeu;
        std::function<void(const Json&)> nachAbgleich;
    };

    explicit SharedAbgleich(Haken haken, QObject* parent = nullptr);
    ~SharedAbgleich() override;

    // Links the file; forgets the stamp so the next tick pulls. `gesehen`: this
    // computer has read or written the file before.
    // `behalteFehlt`: another production became current; its missing state is decided
    // by the next tick.
    void verknuepfe(const QString& pfad, const QString& rolle, std::optional<Json> baseline, bool gesehen,
                    bool behalteFehlt = false);
    // The stamp of the file as just read (opening a shared file).
    void setzeStempel(std::optional<QString> stempel) { m_stempel = std::move(stempel); }
    // The production was just taken from the file as it stands: nothing is owed to it.
    void stimmtMitDatei();
    // The save and the pull of the card's buttons: they run beside the automatic ones
    // (the lock orders the writes) and do not touch the error the status shows.
    // `fertig`: nothing on success, else the message.
    void speichernJetzt(std::function<void(std::optional<QString>)> fertig);
    void ladenJetzt(std::function<void(std::optional<QString>)> fertig);
    void setzeAutoSync(bool an);
    // Re-arms the 2 s save after an edit (held while frozen or missing).
    void planeSpeichern();
    // Arms a save held while the performance tab showed.
    void nachholen();
    // (Re)starts the 4 s poll.
    void starte();
    void anhalten();
    // The quit: a save still armed (or owed for edits made while a cycle ran) runs now
    // instead of after its delay; waits for the cycles at most `grenzeMs`, then stops.
    void zumSchluss(int grenzeMs);

    // "off", "paused", "error", "pending" (also while a write is owed), "ok" or "manual".
    QString status() const;
    bool dateiFehlt() const { return m_fehlt; }
    const std::optional<QString>& fehler() const { return m_fehler; }
    const std::optional<Json>& baseline() const { return m_baseline; }
    const QString& pfad() const { return m_pfad; }
    const QString& rolle() const { return m_rolle; }
    bool autoSync() const { return m_autoSync; }
    // A save is armed or an automatic cycle runs.
    bool laeuft() const { return m_speichern.isActive() || m_busy; }
    // The last successful automatic save or poll.
    const std::optional<QDateTime>& zuletzt() const { return m_zuletzt; }
    // This computer holds changes the file lacks (edited since the last save that went
    // through, or found by a pull), and since when.
    bool ausstehend() const { return m_ausstehend; }
    const std::optional<QDateTime>& ausstehendSeit() const { return m_ausstehendSeit; }
    // How many edits of this run are among them (0 when only a pull found them).
    int ausstehendeAenderungen() const { return m_ausstehendZahl; }
    // The conflict notes the last cycle brought (their texts), counted so that each
    // arrival is told once.
    const QStringList& konflikte() const { return m_konflikte; }
    int konfliktNummer() const { return m_konfliktNummer; }

    static constexpr int speichernNachMs = 2000;
    static constexpr int pollAlleMs = 4000;
    static constexpr int fehltNochmalNachMs = 1500;

signals:
    // Something the owner shows changed (status, error, missing state, the production).
    void geaendert();

private:
    struct Ergebnis {
        std::optional<Json> merged;       // written or merged map
        std::optional<Json> neueBasis;    // the baseline after the cycle
        std::optional<QString> stempel;   // the file's stamp after the cycle
        std::optional<QString> fehler;    // message for the user
        bool keineDatei = false;
    };
    void speichernFaellig();
    void tick();
    void nachStempel(std::optional<QString> stempel);
    void starteZyklus(bool speichern, std::function<void(const Ergebnis&)> danach, bool automatisch = true);
    void abgleichNachholen();
    // Arms the 2 s save unless held (performance tab, missing file) or not allowed.
    void speichernArmieren();
    // A failed save leaves the error standing while the write is still owed; an error
    // of a pull does not clear it.
    void fehlerNachZiehen(const std::optional<QString>& zugFehler, bool keineDatei);

    Haken m_haken;
    QString m_pfad, m_rolle;
    std::optional<Json> m_baseline;
    std::optional<QString> m_stempel;
    std::optional<QString> m_fehler;
    std::optional<QDateTime> m_zuletzt;
    std::optional<QDateTime> m_ausstehendSeit;
    // The message of the last save that failed, kept while its write is owed.
    std::optional<QString> m_schreibFehler;
    QStringList m_konflikte;
    int m_konfliktNummer = 0;
    // Counts the edits, so a save knows whether one came in while it ran.
    quint64 m_aenderungen = 0;
    bool m_ausstehend = false;
    int m_ausstehendZahl = 0;
    bool m_gesehen = false;
    bool m_fehlt = false;
    bool m_autoSync = true;
    bool m_busy = false;
    bool m_gehalten = false;
    bool m_offen = false;
    bool m_pruefeGerade = false;
    bool m_uebernimmt = false;
    // Counts links, so a cycle that ends after a new link changes nothing.
    int m_generation = 0;
    QTimer m_speichern;
    QTimer m_poll;
};

}  // namespace kulisso
