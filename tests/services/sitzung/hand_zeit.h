#pragma once
// A clock for session tests that moves only when the test moves it. Its timers fire in
// the order they fall due; the network between the services in the test stays real.

#include "services/sitzung/sync_zeit.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <vector>

namespace kulisso::test {

class HandZeit : public SyncZeit, public std::enable_shared_from_this<HandZeit> {
public:
    qint64 jetztMs() const override { return m_jetzt; }

    std::unique_ptr<SyncWecker> wecker() override { return std::make_unique<HandWecker>(this); }

    // Moves the clock forward by `ms`, firing each timer as its time comes and letting
    // the event loop run after each.
    void vor(qint64 ms) {
        const qint64 ziel = m_jetzt + ms;
        for (;;) {
            HandWecker* naechster = nullptr;
            for (HandWecker* w : m_wecker)
                if (w->m_an && w->m_faellig <= ziel && (!naechster || w->m_faellig < naechster->m_faellig)) naechster = w;
            if (!naechster) break;
            m_jetzt = std::max(m_jetzt, naechster->m_faellig);
            if (naechster->m_wiederholt)
                naechster->m_faellig = m_jetzt + std::max(1, naechster->m_ms);
            else
                naechster->m_an = false;
            const std::function<void()> f = naechster->wenn;  // the action may destroy it
            if (f) f();
            QCoreApplication::processEvents();
        }
        m_jetzt = ziel;
    }

private:
    class HandWecker final : public SyncWecker {
    public:
        explicit HandWecker(HandZeit* z) : m_zeit(z) { m_zeit->m_wecker.push_back(this); }
        ~HandWecker() override { std::erase(m_zeit->m_wecker, this); }
        void starte(int ms, bool wiederholt) override {
            m_ms = ms;
            m_wiederholt = wiederholt;
            m_faellig = m_zeit->m_jetzt + ms;
            m_an = true;
        }
        void halte() override { m_an = false; }
        bool laeuft() const override { return m_an; }

        HandZeit* m_zeit;
        int m_ms = 0;
        bool m_wiederholt = false;
        bool m_an = false;
        qint64 m_faellig = 0;
    };

    qint64 m_jetzt = 1'700'000'000'000;
    std::vector<HandWecker*> m_wecker;
};

}  // namespace kulisso::test
