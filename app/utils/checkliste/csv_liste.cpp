/*
 * Turns a path into checklist text and a proposed list name; the two functions share no state and
 * can be called in either order.
 */
#include "utils/checkliste/csv_liste.h"

#include "utils/austausch/tabelle_lesen.h"
#include "utils/dateien/eingabe_lesen.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace kulisso {

std::optional<QString> checklistenDateiLesen(const QString& pfad) {
    // Bounded as every table file: a regular file of at most the table size bound.
    QByteArray bytes;
    try {
        bytes = eingabeDateiLesen(pfad, kMaxTabelleBytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // The check has to follow decode(), since hasError() reports on bytes already fed in.
    if (utf8.hasError()) text = QString::fromLatin1(bytes);
    return text;
}

QString checklistenDateiName(const QString& pfad) {
    // Removes one ending at most: "a.txt.csv" becomes "a.txt".
    static const QRegularExpression endung(QStringLiteral("\\.(csv|txt|tsv)$"), QRegularExpression::CaseInsensitiveOption);
    return QFileInfo(pfad).fileName().remove(endung);
}

}  // namespace kulisso
