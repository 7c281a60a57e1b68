#pragma once
// A busy machine for the benchmarks that are to hold on one: while an object stands, a
// busy loop at normal priority on every core but one, as a browser, a video call or a
// build beside the program would keep them.

#include <QThread>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace kulisso::bench {

class Auslastung {
public:
    explicit Auslastung(int schleifen = std::max(1, QThread::idealThreadCount() - 1)) {
        for (int i = 0; i < schleifen; ++i)
            m_threads.emplace_back([halt = m_halt] {
                volatile unsigned long n = 0;
                while (!halt->load(std::memory_order_relaxed)) n = n + 1;
            });
    }
    ~Auslastung() {
        m_halt->store(true);
        for (std::thread& t : m_threads) t.join();
    }
    Auslastung(const Auslastung&) = delete;
    Auslastung& operator=(const Auslastung&) = delete;

private:
    std::shared_ptr<std::atomic_bool> m_halt = std::make_shared<std::atomic_bool>(false);
    std::vector<std::thread> m_threads;
};

}  // namespace kulisso::bench
