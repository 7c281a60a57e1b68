/*
 * Runs a surtitle output window as the client end of a channel. The constructor builds a black
 * surface, installs the handler for incoming states and only then reports ready; the answer may
 * already carry a state. Both ways lead into zustandSetzen, which decodes the text, keeps the
 * result in zustand_ and hands the picture widget its data. Trace and error messages go back over
 * the same channel, and zeilen reads the kept state to tell which text is on show.
 */
#include "screens/uebertitel/ausgabe_fenster_app.h"

#include "models/uebertitel_farbe.h"
#include "services/uebertitel/spur_datei.h"
#include "screens/uebertitel/uebertitel_bild.h"

#include <QLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace kulisso {

namespace {

QString fensterWahr(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

AusgabeFensterApp::AusgabeFensterApp(Bote& bote, QWidget* parent)
    : QWidget(parent), kanal_(QStringLiteral("kulisso/ausgabe_fenster"), bote) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setLayoutDirection(Qt::LeftToRight);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    bild_ = new UebertitelBild(this);
    layout->addWidget(bild_);
    // Nothing shows until the first state arrives, and no pointer over the picture.
    setCursor(Qt::BlankCursor);
    spur(QStringLiteral("Programm startet"));

    // The guarded pointer turns null once the window is destroyed, so a late call no longer
    // reaches it. e.wert() also runs for an unknown method or an argument that is not a string, so
    // those callers get an answer too.
    kanal_.setzeBehandler([selbst = QPointer<AusgabeFensterApp>(this)](const KanalAufruf& a, KanalErgebnis e) {
        if (selbst && a.methode == QLatin1String("daten") && a.argumente.typeId() == QMetaType::QString)
            selbst->zustandSetzen(a.argumente.toString());
        e.wert();
    });
    // Sent only after the handler is in place, so a state that follows the report finds a
    // receiver.
    kanal_.rufe(QStringLiteral("bereit"), {}, this, [this](const KanalAntwort& antwort) {
        spur(QStringLiteral("bei Kulisso gemeldet"));
        if (antwort.istWert() && antwort.wert.typeId() == QMetaType::QString) zustandSetzen(antwort.wert.toString());
    });
}

void AusgabeFensterApp::spur(const QString& text) {
    kanal_.rufe(QStringLiteral("spur"), QVariantMap{{QStringLiteral("text"), text}});
    spurAnhaengen(QStringLiteral("Fenster: ") + text);
}

void AusgabeFensterApp::meldeFehler(const QString& text) {
    kanal_.rufe(QStringLiteral("fehler"), QVariantMap{{QStringLiteral("text"), text}});
}

bool AusgabeFensterApp::zustandSetzen(const QString& json) {
    try {
        const auto z = AusgabeZustand::dekodieren(json);
        // A text that does not decode leaves before zustand_ or the picture is touched, so both
        // still describe the last good state.
        if (!z) {
            spur(QStringLiteral("Stand nicht lesbar (%1 Zeichen)").arg(json.size()));
            return false;
        }
        zustand_ = z;
        // The pointer shows only over an ordinary window.
        setCursor(z->konfig.modus == AusgabeModus::fenster ? Qt::ArrowCursor : Qt::BlankCursor);
        // The picture first: its repaint is queued before the trace's message.
        bild_->setzen(UebertitelBildDaten{z->konfig, z->bildGroesse, z->titel, z->an, z->testbild, true, z->konfig.name});
        spur(QStringLiteral("Stand: an=%1, Testbild=%2, Spiegeln=%3/%4, Titel=%5, Bild=%6x%7, angehängt=%8")
                 .arg(fensterWahr(z->an), fensterWahr(z->testbild), fensterWahr(z->konfig.spiegelnWaagerecht),
                      fensterWahr(z->konfig.spiegelnSenkrecht), z->titel ? z->titel->id() : QStringLiteral("keiner"))
                 .arg(std::llround(z->bildGroesse.width()))
                 .arg(std::llround(z->bildGroesse.height()))
                 .arg(fensterWahr(true)));
        return true;
    } catch (const std::exception& e) {
        // Never onto the picture: the last good one stays, the host learns of it.
        meldeFehler(QString::fromUtf8(e.what()));
        return false;
    }
}

QStringList AusgabeFensterApp::zeilen() const {
    QStringList r;
    if (!zustand_ || !zustand_->an || !zustand_->titel) return r;
    for (const UebertitelStimme& stimme : zustand_->titel->stimmen()) {
        // A language is skipped only when the setting names the other one alone; with neither
        // named, a voice gives its first-language lines and then its second-language lines. Lines
        // that are blank once their colour mark-up is gone are left out.
        if (zustand_->konfig.sprache != TitelSprache::zweite)
            for (const QString& zeile : stimme.zeilen())
                if (!ohneFarbe(zeile).trimmed().isEmpty()) r << ohneFarbe(zeile);
        if (zustand_->konfig.sprache != TitelSprache::erste)
            for (const QString& zeile : stimme.zeilen2())
                if (!ohneFarbe(zeile).trimmed().isEmpty()) r << ohneFarbe(zeile);
    }
    return r;
}

}  // namespace kulisso
