#include "services/sitzung/sync_zeit.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>

namespace kulisso {
namespace {

class EchterWecker final : public SyncWecker {
public:
    EchterWecker() : m_timer(new QTimer) {
        QObject::connect(m_timer, &QTimer::timeout, [this] {
            // A copy: the action may destroy this timer.
            const std::function<void()> f = wenn;
            if (f) f();
        });
    }
    ~EchterWecker() override {
        m_timer->stop();
        // The action that destroys this object may run inside the timer's own signal.
        m_timer->disconnect();
        m_timer->deleteLater();
    }
    void starte(int ms, bool wiederholt) override {
        m_timer->setSingleShot(!wiederholt);
        m_timer->start(ms);
    }
    void halte() override { m_timer->stop(); }
    bool laeuft() const override { return m_timer->isActive(); }

private:
    QTimer* m_timer;
};

class EchteZeit final : public SyncZeit {
public:
    qint64 jetztMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
    std::unique_ptr<SyncWecker> wecker() override { return std::make_unique<EchterWecker>(); }
};

}  // namespace

std::shared_ptr<SyncZeit> echteSyncZeit() { return std::make_shared<EchteZeit>(); }

}  // namespace kulisso
