/*
 * Sends PDF bytes to the host over a channel and turns its loosely typed answers into `PdfLesung`
 * values. Each reading gets an id that links the request, its progress messages and a
 * cancellation. The progress callback is stored under that id from before the request goes out
 * until its answer arrives. Incoming values are checked for their exact type, and malformed
 * entries are skipped or replaced by defaults instead of failing the reading.
 */
#include "services/uebertitel/pdf_text.h"

#include "l10n/app_localizations.h"

#include <QMetaType>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <utility>

namespace kulisso {

namespace {

const QString kPdfTextKanal = QStringLiteral("kulisso/pdftext");

// Integers cross the channel as 64-bit values; anything else (a real, a text) is no page
// number.
std::optional<qlonglong> pdfGanzzahl(const QVariant& wert) {
    switch (wert.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return wert.toLongLong();
        default:
            return std::nullopt;
    }
}

double pdfZahl(const QVariant& wert, double vorgabe) {
    // Whole numbers are accepted too, so a coordinate of 12 may arrive as an integer. The type is
    // checked first because QVariant would also convert the text "12"; here that gives `vorgabe`.
    switch (wert.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return wert.toDouble();
        default:
            return vorgabe;
    }
}

bool istPdfMap(const QVariant& wert) { return wert.typeId() == QMetaType::QVariantMap; }
bool istPdfText(const QVariant& wert) { return wert.typeId() == QMetaType::QString; }

// Anything but a list gives no lines. An entry that is no map or has no text is skipped, and the
// rest keep their order.
QList<LageZeile> pdfZeilen(const QVariant& wert) {
    QList<LageZeile> zeilen;
    if (wert.typeId() != QMetaType::QVariantList) return zeilen;
    for (const QVariant& element : wert.toList()) {
        if (!istPdfMap(element)) continue;
        const QVariantMap m = element.toMap();
        const QVariant t = m.value(QStringLiteral("t"));
        if (!istPdfText(t)) continue;
        LageZeile z;
        z.t = t.toString();
        // The field's own initial value is the fallback, so a missing or wrongly typed number
        // leaves the default in place.
        z.x = pdfZahl(m.value(QStringLiteral("x")), z.x);
        z.y = pdfZahl(m.value(QStringLiteral("y")), z.y);
        z.h = pdfZahl(m.value(QStringLiteral("h")), z.h);
        const QVariant k = m.value(QStringLiteral("k"));
        // Needs a real Bool; a number 1 counts as false.
        z.k = k.typeId() == QMetaType::Bool && k.toBool();
        z.c = pdfZahl(m.value(QStringLiteral("c")), z.c);
        zeilen << z;
    }
    return zeilen;
}

}  // namespace

int PdfLesung::erkannte() const {
    int n = 0;
    for (const EinleseSeite& s : seiten)
        if (s.erkannt) ++n;
    return n;
}

// Also true when there are no pages at all. White space alone does not count as text.
bool PdfLesung::ohneText() const {
    for (const EinleseSeite& s : seiten)
        if (!s.text.trimmed().isEmpty()) return false;
    return true;
}

// An answer of the wrong shape does not raise an error: it gives a reading without pages and an
// `anzahl` of 0.
PdfLesung pdfLesungAusAntwort(const QVariant& antwort) {
    PdfLesung lesung;
    const QVariantMap m = istPdfMap(antwort) ? antwort.toMap() : QVariantMap{};
    const QVariant seiten = m.value(QStringLiteral("seiten"));
    if (seiten.typeId() == QMetaType::QVariantList) {
        for (const QVariant& element : seiten.toList()) {
            if (!istPdfMap(element)) continue;
            const QVariantMap s = element.toMap();
            const auto nummer = pdfGanzzahl(s.value(QStringLiteral("seite")));
            // A page without a usable number is dropped, whereas one without text is kept with
            // empty text.
            if (!nummer) continue;
            EinleseSeite seite;
            seite.seite = int(*nummer);
            const QVariant text = s.value(QStringLiteral("text"));
            if (istPdfText(text)) seite.text = text.toString();
            const QVariant erkannt = s.value(QStringLiteral("erkannt"));
            seite.erkannt = erkannt.typeId() == QMetaType::Bool && erkannt.toBool();
            seite.zeilen = pdfZeilen(s.value(QStringLiteral("zeilen")));
            lesung.seiten << seite;
        }
    }
    const auto anzahl = pdfGanzzahl(m.value(QStringLiteral("anzahl")));
    // The host's count wins over the number of pages delivered: with `anzahl` 120 and 3 pages it
    // is 120, without `anzahl` it is 3.
    lesung.anzahl = anzahl ? int(*anzahl) : int(lesung.seiten.size());
    return lesung;
}

// Each page gets a heading line such as "‹ Page 3 ›", and an empty line separates the pages. The
// page text is added after the placeholders are filled, so a "%1" inside it stays untouched.
QString textAusSeiten(const QList<EinleseSeite>& seiten) {
    const QString wort = tr2(QStringLiteral("Seite"), QStringLiteral("Page"));
    QStringList stuecke;
    for (const EinleseSeite& s : seiten)
        stuecke << QStringLiteral("‹ %1 %2 ›\n").arg(wort).arg(s.seite) + s.text.trimmed();
    return stuecke.join(QStringLiteral("\n\n"));
}

QString pdfFortschrittText(int seite, int bis) {
    return tr2(QStringLiteral("Liest Seite %1 von %2"), QStringLiteral("Reading page %1 of %2")).arg(seite).arg(bis);
}

PdfTextLeser& PdfTextLeser::instanz() {
    // Lives until the process ends, like the channel it listens on.
    static PdfTextLeser* leser = new PdfTextLeser();
    return *leser;
}

PdfTextLeser::PdfTextLeser(Kanal kanal, QObject* parent) : QObject(parent) { einrichten(std::move(kanal)); }

PdfTextLeser::~PdfTextLeser() {
    // The host's later calls must not reach a client that is gone.
    if (kanal_.gebunden()) kanal_.setzeBehandler({});
}

// Can be called again to switch channels. The old channel's handler is removed before the new one
// is assigned, otherwise the old channel would keep calling into this object.
void PdfTextLeser::einrichten(Kanal kanal) {
    if (kanal_.gebunden()) kanal_.setzeBehandler({});
    kanal_ = std::move(kanal);
    kanal_.setzeBehandler([this](const KanalAufruf& a, KanalErgebnis e) { vonNativ(a, e); });
}

void PdfTextLeser::vonNativ(const KanalAufruf& aufruf, const KanalErgebnis& ergebnis) {
    if (aufruf.methode == QLatin1String("fortschritt") && istPdfMap(aufruf.argumente)) {
        const QVariantMap m = aufruf.argumente.toMap();
        const auto it = fortschritte_.constFind(m.value(QStringLiteral("id")).toString());
        const auto seite = pdfGanzzahl(m.value(QStringLiteral("seite")));
        const auto bis = pdfGanzzahl(m.value(QStringLiteral("bis")));
        // Progress for an unknown or already answered reading is ignored, as is a reading started
        // without a callback, which is stored as an empty function.
        if (it != fortschritte_.constEnd() && seite && bis && *it) {
            const Fortschritt f = *it;  // a copy: the callback may start or end readings
            f(int(*seite), int(*bis));
        }
    }
    // Answers each call, including unknown methods and malformed arguments, so the host is not
    // left waiting.
    ergebnis.wert();
}

void PdfTextLeser::lesen(const QByteArray& daten, int von, std::optional<int> bis, Fortschritt fortschritt,
                         IdRueckruf idRueckruf, bool schriften, QObject* kontext, Fertig fertig) {
    // Counted up per call, so ids do not repeat within this object: "lesung-1", "lesung-2".
    const QString id = QStringLiteral("lesung-%1").arg(++zaehler_);
    // The caller learns the id before the request is sent and can pass it to `abbrechen` later.
    if (idRueckruf) idRueckruf(id);
    // Stored before the call below, so even the first progress message finds its callback.
    fortschritte_.insert(id, std::move(fortschritt));

    QVariantMap args;
    args.insert(QStringLiteral("daten"), daten);
    args.insert(QStringLiteral("id"), id);
    args.insert(QStringLiteral("texterkennung"), true);
    args.insert(QStringLiteral("von"), qlonglong(von));
    // Left out entirely when no last page is given, rather than sent as a null value.
    if (bis) args.insert(QStringLiteral("bis"), qlonglong(*bis));
    args.insert(QStringLiteral("sprachen"), QVariantList{QStringLiteral("de-DE"), QStringLiteral("en-US"),
                                                         QStringLiteral("it-IT"), QStringLiteral("fr-FR")});
    args.insert(QStringLiteral("schriften"), schriften);

    // Remembered separately because an empty `ziel` alone cannot tell a context that was destroyed
    // from one that was never given.
    const bool mitKontext = kontext != nullptr;
    const QPointer<QObject> ziel(kontext);
    // The client answers on its own loop turn, so the progress callback goes away even
    // when the caller is gone by then.
    kanal_.rufe(QStringLiteral("lesen"), args, this,
                [this, id, mitKontext, ziel, fertig = std::move(fertig)](const KanalAntwort& a) {
                    // Comes before `fertig`, so the entry is gone on success, error or a vanished
                    // context, and late progress finds nothing to call.
                    fortschritte_.remove(id);
                    PdfLesungAntwort antwort;
                    if (a.istWert()) {
                        antwort.lesung = pdfLesungAusAntwort(a.wert);
                    } else if (a.istNichtImplementiert()) {
                        antwort.fehler = PdfTextFehler{true, {}, {}, {}};
                    } else {
                        antwort.fehler = PdfTextFehler{false, a.code, a.nachricht, a.details};
                    }
                    // A context that has been destroyed silences the result; without a context it
                    // is delivered regardless.
                    if (!fertig || (mitKontext && !ziel)) return;
                    fertig(antwort);
                });
}

// Leaves the stored progress callback alone; the answer to the reading itself removes it. `fertig`
// receives none when the host reported no error.
void PdfTextLeser::abbrechen(const QString& id, std::function<void(std::optional<PdfTextFehler>)> fertig) {
    kanal_.rufe(QStringLiteral("abbrechen"), QVariantMap{{QStringLiteral("id"), id}}, this,
                [fertig = std::move(fertig)](const KanalAntwort& a) {
                    if (!fertig) return;
                    if (a.istFehler()) fertig(PdfTextFehler{false, a.code, a.nachricht, a.details});
                    else fertig(std::nullopt);
                });
}

}  // namespace kulisso
