#pragma once
// MIDI time code: sending a running time code to one MIDI output (master) or
// following one on one MIDI input (chase).
//
// One object, made once at start-up and living until the process ends; screens find
// it with `von`. Its four settings live in the platform preferences. The master paces
// its quarter frames on a thread of its own from a monotonic clock, so a busy main loop
// neither delays nor slows the time code; the main loop hears the new time at most
// once per run of eight quarter frames (at most 15 times a second). The chase reads
// only its own input device; without one it does not listen.

#include "utils/showcontrol/mtc.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace kulisso {

class MidiEingang;

enum class TcMode { off, master, chase };

class TimecodeService : public QObject {
    Q_OBJECT
public:
    // A monotonic clock in nanoseconds; tests give their own.
    using Uhr = std::function<qint64()>;
    static constexpr int kEmpfangsFristMs = 1200;

    // `einstellungen`: an INI file for the four settings instead of the platform
    // preferences (tests).
    explicit TimecodeService(QObject* parent = nullptr, QString einstellungen = {}, Uhr uhr = {});
    ~TimecodeService() override;

    // The service registered on a view's ancestors at start-up, or null.
    static TimecodeService* von(const QObject* o);
    // Registers the service on a root view for `von`.
    void anmeldenBei(QObject* wurzel);

    // Reads the settings; resumes chasing in chase mode.
    void load();
    void setMode(TcMode m);
    void setRate(SmpteRate r);
    void setOutDevice(const QString& name);
    void setInDevice(const QString& name);
    void startMaster();
    void stopMaster();
    void startChase();
    void stopChase();
    void zuruecksetzen();
    QString timeLabel() const { return time.label(); }
    void dispose();

    TcMode mode = TcMode::off;
    SmpteRate rate = SmpteRate::fps25;
    QString outDevice;
    QString inDevice;
    bool running = false;
    bool receiving = false;
    SmpteTime time;
    // Why the chase does not listen although a device is named; nothing while it does.
    std::optional<QString> chaseFehler;

signals:
    void changed();

private:
    class Sender;
    void _save();
    void _onRaw(const QByteArray& bytes);
    void _onChaseTime(const SmpteTime& t);
    void _masterZeit();
    void _senderAbgeben();

    QString m_einstellungen;
    Uhr m_uhr;
    std::shared_ptr<Sender> m_sender;  // the running master, if any
    quint64 m_startStand = 0;          // raised by every start and stop of the master
    MidiEingang* m_eingang = nullptr;  // the chase input while chasing
    MtcQuarterFrameAssembler m_assembler;
    QTimer m_frist;
};

}  // namespace kulisso
