#pragma once
// The application side of one surtitle output window: reports ready over
// "kulisso/ausgabe_fenster", takes each output state (a JSON text) and paints it. Errors
// go to the host as "fehler", never onto the audience's picture.

#include "utils/host/kanal.h"

#include <QWidget>

namespace kulisso {

class AusgabeFensterApp : public QWidget {
    Q_OBJECT
public:
    AusgabeFensterApp(Bote& bote, QWidget* parent = nullptr);

    // Takes one state text; false (and a "fehler" to the host) when it is no state.
    bool zustandSetzen(const QString& json);
    QStringList zeilen() const { return zeilen_; }

protected:
    void paintEvent(QPaintEvent* ereignis) override;

private:
    Kanal kanal_;
    QStringList zeilen_;
    bool an_ = false;
    bool spiegeln_ = false;
    double bildBreite_ = 1920, bildHoehe_ = 1080;
};

}  // namespace kulisso
