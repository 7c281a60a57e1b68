#pragma once
// The show-control log: every message sent, every GO or stop refused and every
// message received, newest first, at most 300 lines, in memory only (it starts empty
// at every start). Owned by the application state; main loop only.

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

namespace kulisso {

// One line; never changed once made.
struct ScLogEintrag {
    QDateTime zeit;        // when it was made (for a send: when the send completed)
    bool ausgehend = true; // a send or a refusal; false for a received message
    QString adresse;       // OSC address or message label, "nicht gesendet" for a refusal
    QString gegenstelle;   // endpoint ("Licht → 10.0.0.5:8000") or the sender
    QString args;          // readable arguments, may be empty
    bool verstanden = true;        // incoming: matched to a department and a meaning
    std::optional<QString> fehler; // outgoing: error or reason of the refusal

    // A line made now.
    static ScLogEintrag neu(const QString& adresse, const QString& gegenstelle, bool ausgehend,
                            const QString& args = {}, const std::optional<QString>& fehler = {},
                            bool verstanden = true);

    // The line as one text, the form copied to the clipboard:
    // "HH:mm:ss.zzz → <gegenstelle>  <adresse> <args>  FEHLER: <fehler>".
    QString zeile() const;
};

class ScLog : public QObject {
    Q_OBJECT
public:
    static constexpr int kHoechstens = 300;
    static constexpr int kMeldeAbstandMs = 300;
    // Received lines per second that get a line of their own; the rest are counted
    // and told once a second as "… n weitere" / "… n more".
    static constexpr int kEmpfangenJeSekunde = 50;

    explicit ScLog(QObject* parent = nullptr);

    // Puts the line in front, drops what is beyond 300 lines, and asks for a change
    // notice: at most one per 300 ms, 300 ms after the first line of a burst.
    void eintragen(ScLogEintrag eintrag);
    // A received message: a line while fewer than `kEmpfangenJeSekunde` came this
    // second, else only counted.
    void empfangenEintragen(ScLogEintrag eintrag);
    // Received messages that get no line (the receiver kept a newer one instead).
    void empfangenOhneZeile(qint64 n);
    // Empties the log and tells the listeners at once.
    void leeren();

    const QList<ScLogEintrag>& eintraege() const { return m_eintraege; }
    // Asks for a change notice without a new line (a status that changed): the same
    // 300 ms coalescing as the lines.
    void meldenVormerken() {
        if (!m_melder.isActive()) m_melder.start();
    }
    // Drops a pending change notice (when the owner shuts down).
    void anhalten() {
        m_melder.stop();
        m_mehrMelder.stop();
    }

signals:
    void geaendert();

private:
    void _mehrEintragen();

    QList<ScLogEintrag> m_eintraege;
    QTimer m_melder;
    QTimer m_mehrMelder;     // one second after the first uncounted message
    QElapsedTimer m_takt;    // the current second of received lines
    int m_imTakt = 0;
    qint64 m_mehr = 0;
};

}  // namespace kulisso
