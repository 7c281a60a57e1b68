#include "services/showcontrol/sc_empfaenger.h"

#include "l10n/app_localizations.h"

#include <QHash>
#include <QHostAddress>
#include <QList>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kulisso {

namespace {

using Uhr = std::chrono::steady_clock;

struct ScEmpfangen {
    QString adresse;
    QList<OscWert> args;
    QString von;
};

}  // namespace

struct ShowControlReceiver::Arbeit {
    int sock = -1;
    int wecker = -1;  // eventfd: written once to stop the worker
    std::thread faden;

    // Shared with the main thread, under `m`.
    std::mutex m;
    QList<ScEmpfangen> neu;             // in order of first arrival
    QHash<QString, qsizetype> stelle;  // sender + "\n" + address -> index in `neu`
    qint64 verworfen = 0;
    bool abgabeUnterwegs = false;

    ~Arbeit() {
        if (faden.joinable()) {
            const uint64_t eins = 1;
            (void)!::write(wecker, &eins, sizeof eins);
            faden.join();
        }
        if (sock >= 0) ::close(sock);
        if (wecker >= 0) ::close(wecker);
    }

    // Keeps the message as the newest of its source; true when a handover is due.
    void behalten(ScEmpfangen e) {
        const QString schluessel = e.von + u'\n' + e.adresse;
        const auto it = stelle.constFind(schluessel);
        if (it != stelle.cend()) {
            neu[*it] = std::move(e);
            ++verworfen;
        } else if (neu.size() < kQuellenHoechstens) {
            stelle.insert(schluessel, neu.size());
            neu.append(std::move(e));
        } else {
            ++verworfen;
        }
    }

    void laufen(ShowControlReceiver* besitzer) {
        // A datagram may be as large as UDP allows (a QLab reply lists cues).
        constexpr int kStapel = 16;
        constexpr size_t kGroesse = 65536;
        std::vector<char> speicher(kStapel * kGroesse);
        std::array<iovec, kStapel> iov{};
        std::array<mmsghdr, kStapel> kopf{};
        std::array<sockaddr_in, kStapel> absender{};
        Uhr::time_point letzteAbgabe = Uhr::now() - std::chrono::milliseconds(kAbgabeAbstandMs);
        bool wartet = false;  // something kept that is not yet handed over
        for (;;) {
            int frist = -1;
            if (wartet) {
                const auto bis = letzteAbgabe + std::chrono::milliseconds(kAbgabeAbstandMs) - Uhr::now();
                frist = int(std::max<qint64>(0, std::chrono::duration_cast<std::chrono::milliseconds>(bis).count() + 1));
            }
            pollfd fds[2] = {{sock, POLLIN, 0}, {wecker, POLLIN, 0}};
            const int n = ::poll(fds, 2, frist);
            if (n < 0 && errno != EINTR) return;
            if (fds[1].revents) return;
            if (n > 0 && (fds[0].revents & POLLIN)) {
                // A bounded number of reads per turn, so the handover is never starved.
                for (int runde = 0; runde < 256; ++runde) {
                    for (int i = 0; i < kStapel; ++i) {
                        iov[i] = {speicher.data() + size_t(i) * kGroesse, kGroesse};
                        kopf[i] = {};
                        kopf[i].msg_hdr.msg_iov = &iov[i];
                        kopf[i].msg_hdr.msg_iovlen = 1;
                        kopf[i].msg_hdr.msg_name = &absender[i];
                        kopf[i].msg_hdr.msg_namelen = sizeof(sockaddr_in);
                    }
                    const int k = ::recvmmsg(sock, kopf.data(), kStapel, MSG_DONTWAIT, nullptr);
                    if (k <= 0) break;
                    QList<ScEmpfangen> stapel;
                    for (int i = 0; i < k; ++i) {
                        if (kopf[i].msg_hdr.msg_flags & MSG_TRUNC) continue;
                        std::optional<OscNachricht> nachricht =
                            parseOsc(QByteArrayView(speicher.data() + size_t(i) * kGroesse, qsizetype(kopf[i].msg_len)));
                        if (!nachricht) continue;
                        const QString von = QHostAddress(ntohl(absender[i].sin_addr.s_addr)).toString() + u':' +
                                            QString::number(ntohs(absender[i].sin_port));
                        stapel.append({std::move(nachricht->adresse), std::move(nachricht->args), von});
                    }
                    std::lock_guard<std::mutex> l(m);
                    for (ScEmpfangen& e : stapel) behalten(std::move(e));
                    wartet = wartet || !neu.isEmpty() || verworfen > 0;
                    if (k < kStapel) break;
                }
            }
            if (!wartet || Uhr::now() - letzteAbgabe < std::chrono::milliseconds(kAbgabeAbstandMs)) continue;
            {
                std::lock_guard<std::mutex> l(m);
                // The main loop has not taken the last batch yet: it gets this with it.
                if (abgabeUnterwegs) {
                    letzteAbgabe = Uhr::now();
                    continue;
                }
                abgabeUnterwegs = true;
            }
            letzteAbgabe = Uhr::now();
            wartet = false;
            // The owner outlives this thread (it joins it); Qt drops a call still queued
            // when the owner is deleted.
            QMetaObject::invokeMethod(besitzer, [besitzer] { besitzer->abholen(); }, Qt::QueuedConnection);
        }
    }
};

ShowControlReceiver::ShowControlReceiver(QObject* parent) : QObject(parent) {}

ShowControlReceiver::~ShowControlReceiver() { stop(); }

std::optional<QString> ShowControlReceiver::start(qint64 port, Rueckruf rueckruf, Verworfen verworfen) {
    stop();
    if (port < 1 || port > 65535)
        return tr2(QStringLiteral("Port %1 liegt außerhalb von 1 bis 65535"), QStringLiteral("Port %1 is outside 1 to 65535"))
            .arg(port);
    auto a = std::make_unique<Arbeit>();
    a->sock = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    a->wecker = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (a->sock < 0 || a->wecker < 0) return QString::fromLocal8Bit(std::strerror(errno));
    // Address reuse lets a restart bind again at once; port reuse stays off, so two
    // programs never share the console's reports unnoticed.
    const int ja = 1;
    ::setsockopt(a->sock, SOL_SOCKET, SO_REUSEADDR, &ja, sizeof ja);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_ANY);
    adresse.sin_port = htons(quint16(port));
    if (::bind(a->sock, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    sockaddr_in gebunden{};
    socklen_t laenge = sizeof gebunden;
    ::getsockname(a->sock, reinterpret_cast<sockaddr*>(&gebunden), &laenge);
    m_port = ntohs(gebunden.sin_port);
    m_rueckruf = std::move(rueckruf);
    m_verworfen = std::move(verworfen);
    Arbeit* roh = a.get();
    a->faden = std::thread([roh, this] { roh->laufen(this); });
    m_arbeit = std::move(a);
    return std::nullopt;
}

void ShowControlReceiver::stop() {
    m_arbeit.reset();  // wakes and joins the worker, closes the socket
    m_port = 0;
    m_rueckruf = {};
    m_verworfen = {};
}

void ShowControlReceiver::abholen() {
    if (!m_arbeit) return;
    QList<ScEmpfangen> neu;
    qint64 verworfen = 0;
    {
        std::lock_guard<std::mutex> l(m_arbeit->m);
        neu.swap(m_arbeit->neu);
        m_arbeit->stelle.clear();
        std::swap(verworfen, m_arbeit->verworfen);
        m_arbeit->abgabeUnterwegs = false;
    }
    // The callbacks may stop or restart this receiver: each is taken before it is called.
    if (verworfen > 0)
        if (Verworfen v = m_verworfen) v(verworfen);
    const Arbeit* diese = m_arbeit.get();
    for (const ScEmpfangen& e : neu) {
        if (m_arbeit.get() != diese) return;
        Rueckruf r = m_rueckruf;
        if (r) r(e.adresse, e.args, e.von);
    }
}

}  // namespace kulisso
