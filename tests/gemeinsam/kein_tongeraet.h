#pragma once
// A machine without a sound device, while an object of this stands: the players' output is
// JACK, and the JACK server they would reach does not run (nor may one be started). At the
// end the tests' silent null output and the server named before come back.

#include "services/medien/media_player.h"

#include <QByteArray>

namespace kulisso::test {

class KeinTongeraet {
public:
    KeinTongeraet() : server_(qgetenv("JACK_DEFAULT_SERVER")) {
        qputenv("JACK_DEFAULT_SERVER", QByteArrayLiteral("kulisso-gibt-es-nicht"));
        qputenv("JACK_NO_START_SERVER", "1");
        setTonAusgaben("jack");
    }
    ~KeinTongeraet() {
        setTonAusgaben("null");
        qputenv("JACK_DEFAULT_SERVER", server_);
    }
    KeinTongeraet(const KeinTongeraet&) = delete;
    KeinTongeraet& operator=(const KeinTongeraet&) = delete;

private:
    QByteArray server_;
};

}  // namespace kulisso::test
