/*
 * Turns a scene or cue into a map of texts, packs that map into drag data, and reads it back on
 * the receiving side. The packed form carries the whole map as JSON next to a plain line of text,
 * but reading looks at the JSON alone. Missing, unparsable or non-object data gives an empty map.
 */
#include "screens/sidebar/ziehdaten.h"

#include "models/json_lesen.h"
#include "models/scene.h"

#include <QMimeData>

namespace kulisso {

QMap<QString, QString> szenenZiehDaten(const Scene& szene) {
    return {{QStringLiteral("type"), QStringLiteral("scene")},
            {QStringLiteral("sceneId"), szene.id},
            {QStringLiteral("title"), szene.title}};
}

QMap<QString, QString> cueZiehDaten(const Scene& szene, const Cue& cue) {
    return {{QStringLiteral("type"), QStringLiteral("cue")},
            {QStringLiteral("sceneId"), szene.id},
            {QStringLiteral("cueId"), cue.id},
            {QStringLiteral("cueNum"), cue.displayNum()},
            {QStringLiteral("title"), cue.title}};
}

QMimeData* alsMimeDaten(const QMap<QString, QString>& daten) {
    Json j = Json::object();
    for (auto it = daten.cbegin(); it != daten.cend(); ++it) j[it.key().toStdString()] = it.value().toStdString();
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kZiehTyp), QByteArray::fromStdString(j.dump()));
    // Beside it a plain line for other programs: the number and title of what moves.
    const QString nummer = daten.value(QStringLiteral("cueNum"));
    // A cue with number 12 and title Blackout gives "12 Blackout". A scene's map has no "cueNum",
    // so value() returns an empty string and the title stands alone.
    mime->setText(nummer.isEmpty() ? daten.value(QStringLiteral("title"))
                                   : nummer + QLatin1Char(' ') + daten.value(QStringLiteral("title")));
    return mime;
}

QMap<QString, QString> ziehDatenLesen(const QMimeData* mime) {
    QMap<QString, QString> daten;
    if (!mime || !mime->hasFormat(QString::fromLatin1(kZiehTyp))) return daten;
    const QByteArray roh = mime->data(QString::fromLatin1(kZiehTyp));
    Json j;
    try {
        // Dragged data may come from another program.
        j = liesJsonBegrenzt(roh.constData(), roh.constData() + roh.size());
    } catch (const std::exception&) {
        return daten;
    }
    if (!j.is_object()) return daten;
    // Values that are not strings are skipped one by one, so the map can lack keys even when the
    // JSON parsed; a reader has to check for the ones it needs.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.value().is_string())
            daten.insert(QString::fromStdString(it.key()), QString::fromStdString(it.value().get<std::string>()));
    return daten;
}

}  // namespace kulisso
