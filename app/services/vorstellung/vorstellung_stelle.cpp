/*
 * Keeps the cue called last as a small JSON file and gives it back after a restart if it fits the
 * production and is recent enough. A position goes from `merke` through `uebergeben` into a
 * one-place order that the write thread takes and renames into place; the sync thread then makes
 * the rename durable. Both threads and the caller share the fields of `Schreiber` under its one
 * mutex, and file work runs with that mutex released. `lies` prefers what this run handed over
 * last to the file. The threads start with the first order and end in `abschliessen`, which writes
 * what is still open.
 */
#include "services/vorstellung/vorstellung_stelle.h"

#include "utils/absturz/absturz_wache.h"
#include "utils/dateien/datei_sicher.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTime>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace kulisso {

namespace {

QString stelleZeitText(const QDateTime& zeit) {
    return zeit.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// Local date and time with an optional fraction of any length (microseconds
// included); the fraction is kept to the millisecond.
QDateTime stelleZeitLesen(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:\\.(\\d{1,9}))?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return {};
    const QDate tag = QDate::fromString(m.captured(1), Qt::ISODate);
    // The fraction is cut or padded to three digits, not rounded: "5" gives 500 ms, "123456" gives
    // 123 ms, none gives 0.
    const int ms = m.captured(5).isEmpty() ? 0 : m.captured(5).left(3).leftJustified(3, QLatin1Char('0')).toInt();
    const QTime uhrzeit(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(), ms);
    if (!tag.isValid() || !uhrzeit.isValid()) return {};
    return QDateTime(tag, uhrzeit);
}

}  // namespace

Json VorstellungStelle::toJson() const {
    Json j = Json::object();
    j["prod"] = jText(produktionId);
    j["cue"] = jText(cueId);
    j["zeit"] = jText(stelleZeitText(zeit));
    return j;
}

std::optional<VorstellungStelle> VorstellungStelle::fromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    // Presence and type are checked before any value is read, so the three reads below cannot meet
    // a missing or non-text member.
    for (const char* k : {"prod", "cue", "zeit"})
        if (!j.contains(k) || !j.at(k).is_string()) return std::nullopt;
    VorstellungStelle s{qText(j.at("prod")), qText(j.at("cue")), stelleZeitLesen(qText(j.at("zeit")))};
    if (s.produktionId.isEmpty() || s.cueId.isEmpty() || !s.zeit.isValid()) return std::nullopt;
    return s;
}

// Two threads: one swaps the newest position into place, the other syncs what was
// swapped in. A sync that takes long delays only the next sync, never the next rename.
struct VorstellungStelleSpeicher::Schreiber {
    using Uhr = std::chrono::steady_clock;

    // The threads start in the body, when the mutex, the flags and `frei` are already initialised;
    // both loops use them at once.
    explicit Schreiber(QString datei) : datei(std::move(datei)) {
        schreiben = std::thread([this] { schreibSchleife(); });
        syncen = std::thread([this] { syncSchleife(); });
    }
    // The order matters: the writer is joined first and may still rename a last position. Only
    // then is `schreiberFertig` set, so the sync thread cannot leave before it has seen that
    // rename.
    ~Schreiber() {
        {
            std::lock_guard l(m);
            ende = true;
        }
        cv.notify_all();
        schreiben.join();
        {
            std::lock_guard l(m);
            schreiberFertig = true;
        }
        cv.notify_all();
        syncen.join();
    }

    void schreibSchleife() {
        std::unique_lock l(m);
        for (;;) {
            cv.wait(l, [&] { return ende || auftrag || wiederRund; });
            // `ende` alone does not stop the loop: an order still open at the end is carried out
            // first, and the next pass returns here.
            if (!auftrag && !wiederRund) return;
            // Positions that come within the pause replace each other; the end ends it.
            if (!ende) cv.wait_until(l, frei, [&] { return ende; });
            // The outer optional says whether there is an order, the inner one whether it is a
            // text to write or a removal. Both orders are taken under the lock, so one that
            // arrives during the file work waits for the next pass instead of being lost.
            std::optional<std::optional<QByteArray>> a = std::exchange(auftrag, std::nullopt);
            const bool rund = std::exchange(wiederRund, false);
            l.unlock();
            if (a) schreibeOderEntferne(*a);
            if (rund) AbsturzWache::laeuftWiederRund();
            l.lock();
            // The pause counts from the end of the work: finished at 1000 ms, the next write
            // starts at 1200 ms at the earliest. The very first order does not wait, as `frei`
            // begins at the construction time.
            frei = Uhr::now() + std::chrono::milliseconds(kAbstandMs);
            if (a) {
                ++anzahl;
                syncOffen = true;
            }
            cv.notify_all();
        }
    }

    void schreibeOderEntferne(const std::optional<QByteArray>& text) {
        try {
            if (!text) {
                entferneDateiStill(datei);
                return;
            }
            QDir().mkpath(QFileInfo(datei).absolutePath());
            // The temporary file lies beside the target, so the rename stays within one folder;
            // O_EXCL refuses a name that already exists.
            const QString tmp = datei + QStringLiteral(".tmp-") + QString::number(jetztMikros());
            const QByteArray pfad = QFile::encodeName(tmp);
            const int fd = ::open(pfad.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0) return;
            qsizetype geschrieben = 0;
            while (geschrieben < text->size()) {
                const ssize_t n = ::write(fd, text->constData() + geschrieben, size_t(text->size() - geschrieben));
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                geschrieben += n;
            }
            // The target is replaced only by a complete text. After a short write or a failed
            // close the temporary file goes and the earlier position stays in place.
            const bool ganz = ::close(fd) == 0 && geschrieben == text->size();
            if (ganz) verschiebe(tmp, datei);
            else entferneDateiStill(tmp);
        } catch (const DateiFehler&) {
            // A position that cannot be written is not offered; the show goes on.
        }
    }

    void syncSchleife() {
        std::unique_lock l(m);
        for (;;) {
            cv.wait(l, [&] { return schreiberFertig || syncOffen; });
            if (!syncOffen) return;
            // Cleared before the lock is released: a rename during the sync sets it again and
            // brings another pass. Cleared afterwards, that rename would go unsynced.
            syncOffen = false;
            l.unlock();
            try {
                // After a removal there is no file left to sync, but the folder still is, since it
                // holds the rename or the removal.
                if (QFileInfo::exists(datei)) synchronisiere(datei);
                synchronisiere(QFileInfo(datei).absolutePath());
            } catch (const DateiFehler&) {
            }
            l.lock();
        }
    }

    const QString datei;
    mutable std::mutex m;
    std::condition_variable cv;
    std::optional<std::optional<QByteArray>> auftrag;  // the newest position not yet written
    bool wiederRund = false;
    bool ende = false;
    bool schreiberFertig = false;
    bool syncOffen = false;
    uint64_t anzahl = 0;
    Uhr::time_point frei = Uhr::now();
    std::thread schreiben;
    std::thread syncen;
};

QString VorstellungStelleSpeicher::standardDatei() {
    return QFileInfo(QSettings().fileName()).absolutePath() + QStringLiteral("/vorstellung_stelle.json");
}

VorstellungStelleSpeicher::VorstellungStelleSpeicher(QString datei, WandUhr uhr)
    : m_datei(datei.isEmpty() ? standardDatei() : std::move(datei)),
      m_uhr(uhr ? std::move(uhr) : WandUhr(wandJetzt)) {}

VorstellungStelleSpeicher::~VorstellungStelleSpeicher() { abschliessen(); }

VorstellungStelleSpeicher::Schreiber& VorstellungStelleSpeicher::schreiber() {
    if (!m_schreiber) m_schreiber = std::make_unique<Schreiber>(m_datei);
    return *m_schreiber;
}

void VorstellungStelleSpeicher::uebergeben(std::optional<QByteArray> text) {
    // Set before the writer gets the order, so `lies` answers from it at once. Only the store's
    // own methods touch it, not the threads, which is why it needs no mutex.
    m_zuletzt = text;
    Schreiber& s = schreiber();
    {
        std::lock_guard l(s.m);
        s.auftrag = std::move(text);
    }
    s.cv.notify_all();
}

void VorstellungStelleSpeicher::merke(const QString& produktionId, const QString& cueId) {
    if (produktionId.isEmpty() || cueId.isEmpty()) {
        vergiss();
        return;
    }
    const VorstellungStelle stelle{produktionId, cueId, m_uhr()};
    uebergeben(QByteArray::fromStdString(stelle.toJson().dump()));
}

void VorstellungStelleSpeicher::vergiss() { uebergeben(std::nullopt); }

void VorstellungStelleSpeicher::laeuftWiederRund() {
    Schreiber& s = schreiber();
    {
        std::lock_guard l(s.m);
        s.wiederRund = true;
    }
    s.cv.notify_all();
}

// Destroying the writer does the work, see its destructor. `m_zuletzt` stays, so `lies` still
// knows the position, while `geschrieben` counts from 0 again.
void VorstellungStelleSpeicher::abschliessen() { m_schreiber.reset(); }

uint64_t VorstellungStelleSpeicher::geschrieben() const {
    if (!m_schreiber) return 0;
    std::lock_guard l(m_schreiber->m);
    return m_schreiber->anzahl;
}

std::optional<VorstellungStelle> VorstellungStelleSpeicher::lies(const QString& produktionId) const {
    try {
        QByteArray text;
        if (m_zuletzt) {
            // A removal handed over in this run counts even while the old file is still there.
            if (!*m_zuletzt) return std::nullopt;
            text = **m_zuletzt;
        } else {
            QFile f(m_datei);
            if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
            text = f.read(64 * 1024);
        }
        if (text.isEmpty()) return std::nullopt;
        const auto stelle = VorstellungStelle::fromJson(liesJsonBegrenzt(text.toStdString()));
        if (!stelle || stelle->produktionId != produktionId) return std::nullopt;
        const int64_t abstand = stelle->zeit.msecsTo(m_uhr());
        // The limit itself still passes: a distance of exactly 43,200,000 ms is offered, one more
        // is not. The negative side covers a clock that was set back since the position was
        // stored.
        if (abstand > kHoechstAlterMs || abstand < -kHoechstAlterMs) return std::nullopt;
        return stelle;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace kulisso
