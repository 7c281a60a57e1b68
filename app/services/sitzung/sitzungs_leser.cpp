#include "services/sitzung/sitzungs_leser.h"

#include <QMetaObject>

namespace kulisso {

SitzungsLeser::SitzungsLeser(QObject* ziel, Passt passt) : ziel_(ziel), passt_(std::move(passt)) {}

SitzungsLeser::~SitzungsLeser() { anhalten(); }

void SitzungsLeser::lies(const QString& text, Fertig fertig) {
    if (offen_ == 0 && text.size() <= kSofortZeichen) {
        {
            std::lock_guard lock(sperre_);
            if (ende_) return;
        }
        fertig(lesen(text));
        return;
    }
    einreihen({text, std::move(fertig), {}});
}

void SitzungsLeser::danach(std::function<void()> tat) { einreihen({{}, {}, std::move(tat)}); }

void SitzungsLeser::einreihen(Auftrag a) {
    std::lock_guard lock(sperre_);
    if (ende_) return;
    // Started with the first message: a run without a session has no thread for it.
    if (!faden_.joinable()) faden_ = std::thread([this] { laufen(); });
    ++offen_;
    auftraege_.push_back(std::move(a));
    wecker_.notify_one();
}

void SitzungsLeser::anhalten() {
    {
        std::lock_guard lock(sperre_);
        ende_ = true;
        auftraege_.clear();
    }
    wecker_.notify_one();
    if (faden_.joinable()) faden_.join();
}

GeleseneNachricht SitzungsLeser::lesen(const QString& text) const {
    GeleseneNachricht g;
    if (passt_ && !passt_(text)) {
        g.zuGross = true;
        return g;
    }
    try {
        g.json = std::make_shared<const Json>(liesJsonBegrenzt(text.toStdString()));
    } catch (const std::exception& e) {
        g.fehler = QString::fromUtf8(e.what());
    }
    return g;
}

void SitzungsLeser::laufen() {
    for (;;) {
        Auftrag a;
        {
            std::unique_lock lock(sperre_);
            wecker_.wait(lock, [this] { return ende_ || !auftraege_.empty(); });
            if (ende_) return;
            a = std::move(auftraege_.front());
            auftraege_.pop_front();
        }
        // Counted back on the target's thread as each result is handed over.
        if (a.tat) {
            QMetaObject::invokeMethod(
                ziel_,
                [this, tat = std::move(a.tat)] {
                    --offen_;
                    tat();
                },
                Qt::QueuedConnection);
            continue;
        }
        GeleseneNachricht g = lesen(a.text);
        a.text = QString();  // the reader holds no copy of a message it has read
        // Events to one receiver keep their order: results arrive as the texts came.
        QMetaObject::invokeMethod(
            ziel_,
            [this, fertig = std::move(a.fertig), g = std::move(g)]() mutable {
                --offen_;
                fertig(std::move(g));
            },
            Qt::QueuedConnection);
    }
}

}  // namespace kulisso
