/*
 * Turns state texts from the channel into a flat list of lines and a few picture settings, and
 * paints them as white text on black. A "daten" call and the answer to "bereit" both lead to
 * zustandSetzen, which replaces the members and asks for a repaint; paintEvent reads them and
 * changes none. While the state is off or has no lines, the window stays black.
 */
#include "uebertitel/ausgabe_fenster_app.h"

#include "kulisso_main.h"
#include "uebertitel/ausgabe_dienst.h"
#include "uebertitel/farbe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QPainter>

#include <algorithm>

namespace kulisso {

AusgabeFensterApp::AusgabeFensterApp(Bote& bote, QWidget* parent)
    : QWidget(parent), kanal_(QStringLiteral("kulisso/ausgabe_fenster"), bote) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::BlankCursor);
    // Set before "bereit" goes out, so that a "daten" call following it at once finds its handler.
    kanal_.setzeBehandler([this](const KanalAufruf& a, KanalErgebnis e) {
        if (a.methode == QLatin1String("daten") && a.argumente.typeId() == QMetaType::QString) {
            zustandSetzen(a.argumente.toString());
            e.wert();
            return;
        }
        e.nichtImplementiert();
    });
    kanal_.rufe(QStringLiteral("bereit"), {}, this, [this](const KanalAntwort& antwort) {
        if (antwort.istWert() && antwort.wert.typeId() == QMetaType::QString) zustandSetzen(antwort.wert.toString());
    });
}

bool AusgabeFensterApp::zustandSetzen(const QString& json) {
    const auto z = AusgabeZustand::dekodieren(json);
    if (!z) {
        kanal_.rufe(QStringLiteral("spur"),
                    QVariantMap{{QStringLiteral("text"), QStringLiteral("Zustand unlesbar, Länge %1").arg(json.size())}});
        kanal_.rufe(QStringLiteral("fehler"), QVariantMap{{QStringLiteral("text"), QStringLiteral("Zustand unlesbar")}});
        return false;
    }
    // Reached only with a decoded state: an unreadable text leaves the members, and so the last
    // picture, as they were.
    an_ = z->an;
    bildBreite_ = z->bildGroesse.width();
    bildHoehe_ = z->bildGroesse.height();
    spiegeln_ = z->konfig.spiegelnWaagerecht;
    zeilen_.clear();
    if (z->titel)
        for (const UebertitelStimme& stimme : z->titel->stimmen()) {
            // First-language lines go in unless only the second is wanted, and the reverse below;
            // any other setting shows both, the first above the second.
            if (z->konfig.sprache != TitelSprache::zweite)
                for (const QString& zeile : stimme.zeilen()) zeilen_ << ohneFarbe(zeile);
            if (z->konfig.sprache != TitelSprache::erste)
                for (const QString& zeile : stimme.zeilen2()) zeilen_ << ohneFarbe(zeile);
        }
    update();
    return true;
}

void AusgabeFensterApp::paintEvent(QPaintEvent*) {
    QPainter maler(this);
    maler.fillRect(rect(), Qt::black);
    if (!an_ || zeilen_.isEmpty()) return;
    // Picture coordinates, letterboxed into the window so the proportions hold.
    const double massstab = std::min(width() / bildBreite_, height() / bildHoehe_);
    // Centres the scaled picture: 1920×1080 in a 1920×1200 window has scale 1 and moves down by
    // 60.
    maler.translate((width() - bildBreite_ * massstab) / 2, (height() - bildHoehe_ * massstab) / 2);
    maler.scale(massstab, massstab);
    if (spiegeln_) {
        // Together the two calls map x to bildBreite_ − x, so the picture flips within its own
        // area.
        maler.translate(bildBreite_, 0);
        maler.scale(-1, 1);
    }
    QFont schrift = font();
    schrift.setPixelSize(int(bildHoehe_ / 14));
    maler.setFont(schrift);
    maler.setPen(Qt::white);
    maler.drawText(QRectF(0, bildHoehe_ * 0.6, bildBreite_, bildHoehe_ * 0.4), Qt::AlignCenter,
                   zeilen_.join(QLatin1Char('\n')));
}

bool uebertitelAusgabe(Bote& bote, QWidget& flaeche) {
    auto* app = new AusgabeFensterApp(bote, &flaeche);
    if (flaeche.layout())
        flaeche.layout()->addWidget(app);
    else
        app->resize(flaeche.size());
    return true;
}

}  // namespace kulisso
