#include "utils/checkliste/csv_liste.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace kulisso {

std::optional<QString> checklistenDateiLesen(const QString& pfad) {
    if (!QFileInfo(pfad).isFile()) return std::nullopt;
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) text = QString::fromLatin1(bytes);
    return text;
}

QString checklistenDateiName(const QString& pfad) {
    static const QRegularExpression endung(QStringLiteral("\\.(csv|txt|tsv)$"), QRegularExpression::CaseInsensitiveOption);
    return QFileInfo(pfad).fileName().remove(endung);
}

}  // namespace kulisso
