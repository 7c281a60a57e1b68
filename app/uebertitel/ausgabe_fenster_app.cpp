#include "uebertitel/ausgabe_fenster_app.h"

#include "kulisso_main.h"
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
    QJsonParseError fehler{};
    const QJsonDocument dok = QJsonDocument::fromJson(json.toUtf8(), &fehler);
    if (fehler.error != QJsonParseError::NoError || !dok.isObject()) {
        kanal_.rufe(QStringLiteral("fehler"),
                    QVariantMap{{QStringLiteral("text"), QStringLiteral("Zustand unlesbar: ") + fehler.errorString()}});
        return false;
    }
    const QJsonObject z = dok.object();
    an_ = z.value(QLatin1String("an")).toBool();
    bildBreite_ = std::max(1.0, z.value(QLatin1String("bildBreite")).toDouble(1920));
    bildHoehe_ = std::max(1.0, z.value(QLatin1String("bildHoehe")).toDouble(1080));
    spiegeln_ = z.value(QLatin1String("konfig")).toObject().value(QLatin1String("spiegelnWaagerecht")).toBool();
    zeilen_.clear();
    for (const QJsonValue& stimme : z.value(QLatin1String("titel")).toObject().value(QLatin1String("stimmen")).toArray())
        for (const QJsonValue& zeile : stimme.toObject().value(QLatin1String("zeilen")).toArray())
            zeilen_ << ohneFarbe(zeile.toString());
    update();
    return true;
}

void AusgabeFensterApp::paintEvent(QPaintEvent*) {
    QPainter maler(this);
    maler.fillRect(rect(), Qt::black);
    if (!an_ || zeilen_.isEmpty()) return;
    // Picture coordinates, letterboxed into the window so the proportions hold.
    const double massstab = std::min(width() / bildBreite_, height() / bildHoehe_);
    maler.translate((width() - bildBreite_ * massstab) / 2, (height() - bildHoehe_ * massstab) / 2);
    maler.scale(massstab, massstab);
    if (spiegeln_) {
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
