#pragma once
// The base of a screen that shows the application state. A screen reads the state
// when it builds and builds again on the change notices it follows that concern it;
// it keeps no copies of model objects. A hidden screen (a tab in the background) only
// gathers what changed and builds once when it is shown again. A notice that arrives
// while the screen builds leads to one more build right after, never to a nested one.

#include "providers/aenderung.h"

#include <QWidget>

#include <exception>
#include <functional>

namespace kulisso {

class StandAnsicht : public QWidget {
    Q_OBJECT
public:
    explicit StandAnsicht(QWidget* parent = nullptr);

    // Follows a change notice that says what changed (`AppState::changed`): a notice
    // the screen is concerned with (`betrifftMich`, by default one that touches any of
    // `arten`) is gathered into `aenderung()` and builds; any other is ignored.
    template <class Quelle>
    void folgen(Quelle* quelle, void (Quelle::*signal)(const Aenderung&), quint32 arten = kAlleArten) {
        arten_ = arten;
        connect(quelle, signal, this, &StandAnsicht::melden);
    }
    // Builds again, as for a change of everything, on every emission of `signal`.
    template <class Quelle, class Signal>
    void folgen(Quelle* quelle, Signal signal) {
        connect(quelle, signal, this, [this] { melden(Aenderung::allesNeu()); });
    }
    static constexpr quint32 kAlleArten = 0xffffffffu;

    // Builds now when shown, else when next shown (as for a change of everything).
    void neuAufbauen();
    // Takes in a notice: gathers it and builds when it concerns the screen.
    void melden(const Aenderung& a);
    // Builds now, shown or not.
    void sofortAufbauen();
    bool veraltet() const { return veraltet_; }
    int aufbauten() const { return aufbauten_; }

    // What replaces a screen whose build failed (installed once at start, see
    // views/programm/fehlerbild.h). Called with the screen and the error; without one the error
    // leaves the build as it came.
    using FehlerbildBauer = std::function<void(StandAnsicht* ansicht, std::exception_ptr fehler)>;
    static void setzeFehlerbildBauer(FehlerbildBauer bauer);
    // Called after every build that succeeded (takes a failure's error view away).
    using AufbauGelungen = std::function<void(StandAnsicht* ansicht)>;
    static void setzeAufbauGelungen(AufbauGelungen gelungen);

signals:
    // A build has ended (also one that failed).
    void aufgebaut();

protected:
    // Reads the state and brings the widgets up to date (reconciling lists by id).
    // `aenderung()` says what changed since the last build.
    virtual void aufbauen() = 0;
    // Whether a notice concerns the screen; by default whether it touches any of the
    // kinds given to `folgen`. A screen that shows one scene may ask for that scene.
    virtual bool betrifftMich(const Aenderung& a) const { return a.betrifft(arten_); }
    // What changed since the last build, gathered over every notice that concerned the
    // screen (also while it was hidden); everything for the first build and after a
    // language change. Valid inside `aufbauen`.
    const Aenderung& aenderung() const { return imBau_; }

    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    quint32 arten_ = kAlleArten;
    Aenderung anstehend_ = Aenderung::allesNeu();
    Aenderung imBau_ = Aenderung::allesNeu();
    bool veraltet_ = true;
    bool baut_ = false;
    bool nochmal_ = false;
    int aufbauten_ = 0;
    // The texts, the number format and the process-wide language of the last build: a
    // language event that changes none of them (the toolkit sends one for its own
    // translator too, at start after the first screen was built) builds nothing.
    const void* gebautInTexten_ = nullptr;
    QString gebautInFormat_;
};

}  // namespace kulisso
