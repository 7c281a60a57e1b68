/*
 * Finds the picture markers with one shared pattern and builds the finished page in a single pass
 * from left to right, so inserted picture data is never searched for markers itself.
 */
#include "utils/hilfe/handbuch_bilder.h"

#include <QDir>
#include <QRegularExpression>

#include <stdexcept>

namespace kulisso {

namespace {

// An id with a capital letter or a hyphen does not match, so such a marker stays in the page as an
// ordinary HTML comment.
const QRegularExpression& marke() {
    static const QRegularExpression re(QStringLiteral("<!--bild:([a-z0-9_]+)-->"));
    return re;
}

}  // namespace

QStringList handbuchBildMarken(const QString& vorlage) {
    QStringList ids;
    for (auto it = marke().globalMatch(vorlage); it.hasNext();) ids << it.next().captured(1);
    return ids;
}

QString handbuchMitBildern(const QString& vorlage, const QMap<QString, HandbuchBild>& bilder) {
    QString aus;
    aus.reserve(vorlage.size());
    qsizetype bis = 0;
    for (auto it = marke().globalMatch(vorlage); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString id = m.captured(1);
        const auto bild = bilder.constFind(id);
        // An entry with empty image data counts as missing too.
        if (bild == bilder.cend() || bild->png.isEmpty())
            throw std::runtime_error(("Handbuch: kein Bild für " + id).toStdString());
        aus += QStringView(vorlage).mid(bis, m.capturedStart() - bis);
        aus += QStringLiteral("<figure><img src=\"data:image/png;base64,") + QString::fromLatin1(bild->png.toBase64()) +
               QStringLiteral("\" alt=\"Der Reiter „") + bild->name.toHtmlEscaped() + QStringLiteral("“\"></figure>");
        // In "ab<!--bild:x-->cd" the marker spans 2 to 15: "ab" is copied before the figure, "cd"
        // as the tail.
        bis = m.capturedEnd();
    }
    aus += QStringView(vorlage).mid(bis);
    return aus;
}

}  // namespace kulisso
