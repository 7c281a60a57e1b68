#pragma once
// The receiver of console status: OSC messages in UDP datagrams on one port.
//
// A worker thread of its own receives and decodes, so no flood of datagrams ever
// reaches the main loop: per source (sender and address) it keeps only the newest
// message, at most `kQuellenHoechstens` of them, and hands what it kept to the main
// loop at most once per frame (`kAbgabeAbstandMs`). What it dropped in favour of a
// newer message, or for want of room, is counted and handed over with the batch.
// Bundles and damaged datagrams are dropped.
//
// Lifetime: the owner (main thread) starts and stops the worker; `stop()` and the
// destructor wake it through an event descriptor and join it. The worker never waits on
// the main thread (it only posts queued calls to this object, which Qt drops once the
// object is gone), so the join cannot hang.

#include "utils/showcontrol/osc.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kulisso {

class ShowControlReceiver : public QObject {
    Q_OBJECT
public:
    static constexpr int kQuellenHoechstens = 64;
    static constexpr int kAbgabeAbstandMs = 16;

    // Address, arguments and sender ("host:port").
    using Rueckruf = std::function<void(const QString&, const QList<OscWert>&, const QString&)>;
    // How many received messages were dropped since the last batch (never zero).
    using Verworfen = std::function<void(qint64)>;

    explicit ShowControlReceiver(QObject* parent = nullptr);
    ~ShowControlReceiver() override;

    // Stops this receiver, then binds a new socket on any IPv4 address with address
    // reuse and starts the worker. Nothing when listening, else the system's error text
    // (port in use, not permitted, out of range).
    std::optional<QString> start(qint64 port, Rueckruf rueckruf, Verworfen verworfen = {});
    void stop();
    bool laeuft() const { return m_arbeit != nullptr; }
    quint16 port() const { return m_port; }

    struct Arbeit;  // the worker and what it shares with the main thread

private:
    void abholen();

    std::unique_ptr<Arbeit> m_arbeit;
    quint16 m_port = 0;
    Rueckruf m_rueckruf;
    Verworfen m_verworfen;
};

}  // namespace kulisso
