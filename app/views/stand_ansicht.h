#pragma once
// The base of a screen that shows the application state. A screen reads the state
// when it builds and builds again on every change signal it follows; it keeps no
// copies of model objects. A hidden screen (a tab in the background) only notes that
// it is out of date and builds when it is shown again. A change signal that arrives
// while the screen builds leads to one more build right after, never to a nested one.

#include <QWidget>

#include <exception>
#include <functional>

namespace kulisso {

class StandAnsicht : public QWidget {
    Q_OBJECT
public:
    explicit StandAnsicht(QWidget* parent = nullptr);

    // Builds again on every emission of `signal` of `quelle`.
    template <class Quelle, class Signal>
    void folgen(Quelle* quelle, Signal signal) {
        connect(quelle, signal, this, &StandAnsicht::neuAufbauen);
    }

    // Builds now when shown, else when next shown.
    void neuAufbauen();
    // Builds now, shown or not.
    void sofortAufbauen();
    bool veraltet() const { return veraltet_; }
    int aufbauten() const { return aufbauten_; }

    // What replaces a screen whose build failed (installed once at start, see
    // views/fehlerbild.h). Called with the screen and the error; without one the error
    // leaves the build as it came.
    using FehlerbildBauer = std::function<void(StandAnsicht* ansicht, std::exception_ptr fehler)>;
    static void setzeFehlerbildBauer(FehlerbildBauer bauer);
    // Called after every build that succeeded (takes a failure's error view away).
    using AufbauGelungen = std::function<void(StandAnsicht* ansicht)>;
    static void setzeAufbauGelungen(AufbauGelungen gelungen);

protected:
    // Reads the state and brings the widgets up to date (reconciling lists by id).
    virtual void aufbauen() = 0;

    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    bool veraltet_ = true;
    bool baut_ = false;
    bool nochmal_ = false;
    int aufbauten_ = 0;
};

}  // namespace kulisso
