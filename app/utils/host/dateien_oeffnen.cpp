#include "utils/host/dateien_oeffnen.h"

#include <QFileInfo>
#include <QVariantList>

namespace kulisso {

namespace {

struct DateienZustand {
    DateienOeffnen::Handler handler;
    QStringList wartend;  // oldest first
};

DateienZustand& dateienZustand() {
    static DateienZustand z;
    return z;
}

void anHandlerGeben(const QVariant& liste) {
    // The handler may be replaced while it runs (a test starting anew); take a copy.
    const DateienOeffnen::Handler handler = dateienZustand().handler;
    if (!handler) return;
    for (const QVariant& element : liste.toList())
        if (element.typeId() == QMetaType::QString) handler(element.toString());
}

}  // namespace

bool istShowDatei(const QString& pfad) {
    const QString klein = pfad.toLower();
    if (!klein.endsWith(QStringLiteral(".kulissozip")) && !klein.endsWith(QStringLiteral(".kulisso"))) return false;
    return QFileInfo(pfad).isFile();
}

void DateienOeffnen::vormerken(const QStringList& pfade) {
    for (const QString& pfad : pfade) {
        if (dateienZustand().handler)
            dateienZustand().handler(pfad);
        else
            dateienZustand().wartend.append(pfad);
    }
}

void DateienOeffnen::einrichten(const Kanal& kanal, Handler handler) {
    dateienZustand().handler = std::move(handler);
    kanal.setzeBehandler([](const KanalAufruf& aufruf, KanalErgebnis ergebnis) {
        if (aufruf.methode == u"oeffnen") {
            // Answer first: the host need not wait for the files to be opened.
            ergebnis.wert();
            anHandlerGeben(aufruf.argumente);
            return;
        }
        ergebnis.wert();
    });
    auto nachDemHost = [] {
        const QStringList eigene = std::exchange(dateienZustand().wartend, {});
        anHandlerGeben(QVariant(QVariantList(eigene.begin(), eigene.end())));
    };
    kanal.rufe(QStringLiteral("abholen"), {}, nullptr, [nachDemHost](const KanalAntwort& antwort) {
        // Not implemented or a platform error: the host has no queue to give.
        if (antwort.istWert()) anHandlerGeben(antwort.wert);
        nachDemHost();
    });
}

QStringList DateienOeffnen::wartend() { return dateienZustand().wartend; }

bool DateienOeffnen::eingerichtet() { return bool(dateienZustand().handler); }

void DateienOeffnen::zuruecksetzen() { dateienZustand() = {}; }

}  // namespace kulisso
