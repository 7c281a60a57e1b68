/*
 * Reads a text file as strict UTF-8 and splits it into table rows for the imports. utf8TextLesen
 * does the reading and throws on failure; the two functions after it turn an exception into an
 * empty optional or into reasons in both languages. tabelleImHintergrund runs any such reader on
 * the thread pool and delivers one result through the future.
 */
#include "utils/ton_video/utf8_datei.h"

#include "utils/austausch/lese_fehler.h"
#include "utils/austausch/tabelle_lesen.h"
#include "utils/dateien/eingabe_lesen.h"
#include "utils/gewerk/tabelle_import.h"

#include <QFileInfo>
#include <QPromise>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

namespace kulisso {

QString utf8TextLesen(const QString& pfad, qint64 hoechstens) {
    QString text;
    {
        const QByteArray roh = eingabeDateiLesen(pfad, hoechstens);
        // Stateless makes a sequence cut off at the end of the file count as an error too, instead
        // of being kept for a next chunk.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        text = utf8.decode(roh);
        if (utf8.hasError()) {
            const QString name = QFileInfo(pfad).fileName();
            throw UnlesbarFehler(QStringLiteral("„%1“ ist keine UTF-8-Datei.").arg(name),
                                 QStringLiteral("“%1” is not a UTF-8 file.").arg(name));
        }
    }
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

std::optional<QString> utf8DateiLesen(const QString& pfad) {
    try {
        return utf8TextLesen(pfad);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

TabellenLesung utf8TabelleLesen(const QString& pfad, bool eosErkennen, const TabellenGrenzen& grenzen,
                                const TabellenFortschritt& fortschritt) {
    TabellenLesung r;
    try {
        const QString text = utf8TextLesen(pfad, grenzen.bytes);
        r.eos = eosErkennen && istEosExport(text);
        r.zeilen = r.eos ? tabelleAusText(text, grenzen, fortschritt) : tabelleZerlegen(text, grenzen, fortschritt);
    } catch (const std::exception& e) {
        // A failed reading hands back reasons and no rows; `eos` keeps what was found before the
        // failure.
        r.zeilen.reset();
        r.fehlerDe = fehlerText(e, false);
        r.fehlerEn = fehlerText(e, true);
    }
    return r;
}

QFuture<TabellenLesung> tabelleImHintergrund(std::function<TabellenLesung(const TabellenFortschritt&)> lesen) {
    return QtConcurrent::run([lesen = std::move(lesen)](QPromise<TabellenLesung>& versprechen) {
        versprechen.setProgressRange(0, 100);
        TabellenLesung r;
        try {
            r = lesen([&versprechen](int anteil) {
                // Every progress report is also the point where the work can give up, so a reader
                // that reports rarely also stops late.
                eingabeAbbruchPruefen();
                versprechen.setProgressValue(anteil);
            });
        } catch (const std::exception& e) {
            r = {};
            r.fehlerDe = fehlerText(e, false);
            r.fehlerEn = fehlerText(e, true);
        }
        versprechen.addResult(std::move(r));
    });
}

}  // namespace kulisso
