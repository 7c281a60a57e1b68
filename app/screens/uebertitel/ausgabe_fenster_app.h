#pragma once
// The application side of one surtitle output window: reports ready over
// "kulisso/ausgabe_fenster", takes each output state (a JSON text) and shows it with the
// surtitle picture, mirrored as the output's settings say. Errors go to the host as
// "fehler" and a trace as "spur", never onto the audience's picture.

#include "services/uebertitel/ausgabe_dienst.h"
#include "utils/host/kanal.h"

#include <QWidget>

#include <optional>

namespace kulisso {

class UebertitelBild;

class AusgabeFensterApp : public QWidget {
    Q_OBJECT
public:
    AusgabeFensterApp(Bote& bote, QWidget* parent = nullptr);

    // Takes one state text; false (traced, the last picture kept) when it is no state.
    bool zustandSetzen(const QString& json);
    const std::optional<AusgabeZustand>& zustand() const { return zustand_; }
    // The plain lines of the title now shown (none while off or without a title).
    QStringList zeilen() const;
    UebertitelBild* bild() const { return bild_; }

private:
    void spur(const QString& text);
    void meldeFehler(const QString& text);

    Kanal kanal_;
    std::optional<AusgabeZustand> zustand_;
    UebertitelBild* bild_ = nullptr;
};

}  // namespace kulisso
