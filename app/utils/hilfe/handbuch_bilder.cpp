#include "utils/hilfe/handbuch_bilder.h"

#include "utils/hilfe/hilfe_seiten.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <stdexcept>

namespace kulisso {

namespace {

const QRegularExpression& marke() {
    static const QRegularExpression re(QStringLiteral("<!--bild:([a-z0-9_]+)-->"));
    return re;
}

bool hatBeideSeiten(const QString& ordner) {
    for (const char* name : {kHilfeHandbuch, kHilfeNachschlagewerk})
        if (!QFileInfo(QDir(ordner).filePath(QLatin1String(name))).isFile()) return false;
    return true;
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
        if (bild == bilder.cend() || bild->png.isEmpty())
            throw std::runtime_error(("Handbuch: kein Bild für " + id).toStdString());
        aus += QStringView(vorlage).mid(bis, m.capturedStart() - bis);
        aus += QStringLiteral("<figure><img src=\"data:image/png;base64,") + QString::fromLatin1(bild->png.toBase64()) +
               QStringLiteral("\" alt=\"Der Reiter „") + bild->name.toHtmlEscaped() + QStringLiteral("“\"></figure>");
        bis = m.capturedEnd();
    }
    aus += QStringView(vorlage).mid(bis);
    return aus;
}

QString hilfeQuelle(const QString& programmOrdner) {
    for (const QString& ordner : {programmOrdner + QStringLiteral("/hilfe"), programmOrdner + QStringLiteral("/../share/kulisso/hilfe")})
        if (hatBeideSeiten(ordner)) return QDir::cleanPath(ordner) + QLatin1Char('/');
    return QStringLiteral(":/assets/hilfe/");
}

}  // namespace kulisso
