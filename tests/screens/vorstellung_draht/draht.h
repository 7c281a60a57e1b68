#pragma once
// From the key to the wire with the real program: an X server of its own (Xvfb), keys
// through XTest, and a receiver blocking in recv that stamps every datagram with the
// monotonic clock. The program runs on folders of its own with a show of OSC cues,
// each cue sending to the address "/q/<id>" at the receiver.

#include "models/production.h"
#include "providers/app_state.h"
#include "utils/showcontrol/sc_einstellungen.h"
#include "x_tasten.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kulisso::test {

using DrahtUhr = std::chrono::steady_clock;

inline double drahtMs(DrahtUhr::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Xvfb on a display number of this process's own, tried again on a clash.
class XServer {
public:
    bool starten() {
        static int aufruf = 0;
        for (int versuch = 0; versuch < 8; ++versuch) {
            const int nummer = 300 + int((QCoreApplication::applicationPid() * 7 + (aufruf++) * 1013) % 30000);
            anzeige_ = ":" + QByteArray::number(nummer);
            p_ = std::make_unique<QProcess>();
            p_->setProcessChannelMode(QProcess::MergedChannels);
            p_->start(QStringLiteral("Xvfb"), {QString::fromLatin1(anzeige_), QStringLiteral("-screen"), QStringLiteral("0"),
                                               QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!p_->waitForStarted(10000)) return false;
            const auto frist = DrahtUhr::now() + std::chrono::seconds(20);
            while (DrahtUhr::now() < frist && p_->state() == QProcess::Running) {
                if (tasten_.verbinden(anzeige_)) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            p_->kill();
            p_->waitForFinished(5000);
        }
        return false;
    }
    ~XServer() {
        // Xlib ends the process when its server goes away under it.
        tasten_.trennen();
        if (p_ && p_->state() != QProcess::NotRunning) {
            p_->terminate();
            if (!p_->waitForFinished(5000)) p_->kill();
            p_->waitForFinished(5000);
        }
    }
    const QByteArray& anzeige() const { return anzeige_; }
    XTasten& tasten() { return tasten_; }

private:
    QByteArray anzeige_;
    std::unique_ptr<QProcess> p_;
    XTasten tasten_;
};

// A UDP receiver on 127.0.0.1 whose thread blocks in recv.
class DrahtEmpfaenger {
public:
    struct Eingang {
        DrahtUhr::time_point zeit;
        QByteArray adresse;  // the OSC address
    };

    DrahtEmpfaenger() {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t l = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &l) != 0)
            return;
        port_ = ntohs(a.sin_port);
        faden_ = std::thread([this] {
            char puffer[2048];
            for (;;) {
                const ssize_t n = ::recv(fd_, puffer, sizeof puffer, 0);
                const DrahtUhr::time_point t = DrahtUhr::now();
                if (n <= 0) continue;
                const QByteArray adresse(puffer, int(strnlen(puffer, size_t(n))));
                if (adresse == "/ende") return;
                std::lock_guard l(m_);
                eingaenge_.push_back({t, adresse});
            }
        });
    }
    ~DrahtEmpfaenger() {
        if (faden_.joinable()) {
            // The thread ends at a datagram of its own.
            const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(port_);
            for (int i = 0; i < 3; ++i) ::sendto(s, "/ende\0\0\0", 8, 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
            ::close(s);
            faden_.join();
        }
        if (fd_ >= 0) ::close(fd_);
    }
    quint16 port() const { return port_; }
    std::vector<Eingang> eingaenge() const {
        std::lock_guard l(m_);
        return eingaenge_;
    }
    size_t anzahl() const {
        std::lock_guard l(m_);
        return eingaenge_.size();
    }
    // Waits until at least `n` datagrams arrived; false after `frist`.
    bool warteAuf(size_t n, std::chrono::milliseconds frist) const {
        const auto ende = DrahtUhr::now() + frist;
        while (anzahl() < n) {
            if (DrahtUhr::now() > ende) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

private:
    int fd_ = -1;
    quint16 port_ = 0;
    mutable std::mutex m_;
    std::vector<Eingang> eingaenge_;
    std::thread faden_;
};

// The cue ids of the show, in call order.
inline QString drahtCueId(int i) { return QStringLiteral("c%1").arg(i, 3, 10, QLatin1Char('0')); }

// The real program on folders of its own, showing a production of cues whose consoles
// are the receiver, with show control switched on and armed. Also starts any other
// program on the display (the benchmark's floor) the same way.
class KulissoUnterX {
public:
    // Makes the folders and the show of `cues` cues; false when the state could not
    // write them.
    // With `szenen` above 1 the cues are spread evenly over that many scenes, the first
    // of which is open.
    bool vorbereiten(quint16 port, int cues = 140, int szenen = 1) {
        if (!wurzel_.isValid()) return false;
        for (const char* o : {"daten", "home", "config", "data", "cache", "laufzeit", "tmp"}) QDir().mkpath(wurzel_.filePath(o));
        QFile::setPermissions(wurzel_.filePath("laufzeit"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        {
            QSettings s(wurzel_.filePath("config/Kulisso/Kulisso.conf"), QSettings::IniFormat);
            s.setValue(QStringLiteral("onboarding_seen_v1"), true);
            s.sync();
        }
        AppState s(wurzel_.filePath("daten"));
        s.init();
        s.newProduction(QStringLiteral("Draht"));
        QList<Scene> alle;
        const int jeSzene = (cues + szenen - 1) / std::max(1, szenen);
        for (int i = 1; i <= cues; ++i) {
            if (alle.isEmpty() || alle.last().cues.size() >= jeSzene) {
                Scene sz;
                sz.id = QStringLiteral("s%1").arg(alle.size() + 1);
                sz.title = alle.isEmpty() ? QStringLiteral("Erster Akt") : QStringLiteral("Szene %1").arg(alle.size() + 1);
                alle << sz;
            }
            Cue c;
            c.id = drahtCueId(i);
            c.num = QString::number(i);
            c.gewerk = QStringLiteral("licht");
            c.title = QStringLiteral("Cue %1").arg(i);
            c.extTrigger = QStringLiteral("/q/") + c.id;
            alle.last().cues << c;
        }
        s.currentProduction()->scenes = alle;
        s.currentSceneId = alle.first().id;
        s.setScMaster(true);
        s.setScLive(true);
        for (const QString& g : gewerkCodes()) {
            ScTargetWerte z;
            z.enabled = true;
            z.protocol = QStringLiteral("osc");
            z.host = QStringLiteral("127.0.0.1");
            z.port = port;
            s.setScTarget(g, z);
        }
        s._save();
        s.flushPendingSave();
        const bool ok = s.vorDemBeenden();
        s.dispose();
        return ok;
    }

    // Starts the program on the display; `vorlade`: a library preloaded into it.
    bool starten(const QString& programm, const QByteArray& anzeige, const QString& vorlade = {},
                 const QStringList& argumente = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(anzeige));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("KULISSO_DATEN"), wurzel_.filePath("daten"));
        env.insert(QStringLiteral("HOME"), wurzel_.filePath("home"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), wurzel_.filePath("config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), wurzel_.filePath("data"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), wurzel_.filePath("cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), wurzel_.filePath("laufzeit"));
        env.insert(QStringLiteral("TMPDIR"), wurzel_.filePath("tmp"));
        if (!vorlade.isEmpty()) env.insert(QStringLiteral("LD_PRELOAD"), vorlade);
        p_.setProcessEnvironment(env);
        p_.setProcessChannelMode(QProcess::MergedChannels);
        p_.setWorkingDirectory(wurzel_.path());
        p_.start(programm, argumente);
        return p_.waitForStarted(20000);
    }

    // Focus on the window, Ctrl+0 to the performance screen, and GOs until the first
    // cue's datagram arrives: then the program takes keys. The number of datagrams
    // that came; none when it never answered.
    std::optional<size_t> bereitMachen(XTasten& x, const DrahtEmpfaenger& e) {
        const size_t schon = e.anzahl();
        const auto frist = DrahtUhr::now() + std::chrono::seconds(90);
        bool getippt = false;
        while (DrahtUhr::now() < frist) {
            if (p_.state() != QProcess::Running) return std::nullopt;
            if (x.fokusAufsFenster()) {
                // A user taps the splash away before the show; left standing, its
                // animation would paint through every measurement.
                if (!getippt && x.klickInsFenster()) {
                    getippt = true;
                    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
                }
                x.taste(XTasten::Taste::steuerung, true);
                x.taste(XTasten::Taste::null, true);
                x.taste(XTasten::Taste::null, false);
                x.taste(XTasten::Taste::steuerung, false);
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                x.taste(XTasten::Taste::runter, true);
                x.taste(XTasten::Taste::runter, false);
                if (e.warteAuf(schon + 1, std::chrono::milliseconds(1500))) {
                    // Anything still on its way from the probes.
                    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                    return e.anzahl();
                }
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        }
        return std::nullopt;
    }

    void toeten() {
        if (p_.state() == QProcess::NotRunning) return;
        ::kill(pid_t(p_.processId()), SIGKILL);
        p_.waitForFinished(10000);
    }
    ~KulissoUnterX() {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished(10000);
        }
    }

    // The resume position's cue id as the program left it on the disk; empty when none.
    QString gemerkterCue() const {
        QFile f(wurzel_.filePath("config/Kulisso/vorstellung_stelle.json"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray t = f.readAll();
        const int a = t.indexOf("\"cue\":\"");
        if (a < 0) return {};
        const int b = t.indexOf('"', a + 7);
        return QString::fromUtf8(t.mid(a + 7, b - a - 7));
    }
    QString ausgabe() { return QString::fromLocal8Bit(p_.readAll()); }
    // The folder the program keeps its productions in.
    QString datenOrdner() const { return wurzel_.filePath("daten"); }
    // The program's home folder (its production folders lie under "Kulisso" in it).
    QString heimOrdner() const { return wurzel_.filePath("home"); }
    QProcess& prozess() { return p_; }

private:
    QTemporaryDir wurzel_;
    QProcess p_;
};

// The index of a cue address "/q/c012" (12), -1 for anything else.
inline int drahtCueNummer(const QByteArray& adresse) {
    if (!adresse.startsWith("/q/c")) return -1;
    bool ok = false;
    const int n = adresse.mid(4).toInt(&ok);
    return ok ? n : -1;
}

}  // namespace kulisso::test
