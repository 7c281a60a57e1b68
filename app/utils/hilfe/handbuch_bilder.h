#pragma once
// The manual's pictures: the page's text holds a marker "<!--bild:TAB-->" where the
// picture of a tab belongs; the build puts each tab's picture there as a data URL, so the
// manual stays one file that a browser shows without the program.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace kulisso {

// The tab ids the markers of `vorlage` name, in their order.
QStringList handbuchBildMarken(const QString& vorlage);

struct HandbuchBild {
    QString name;  // the tab's name, the picture's text
    QByteArray png;
};

// `vorlage` with every marker replaced by a figure showing its tab's picture (`bilder`:
// by tab id). Throws when a marker's tab has no picture.
QString handbuchMitBildern(const QString& vorlage, const QMap<QString, HandbuchBild>& bilder);

}  // namespace kulisso
