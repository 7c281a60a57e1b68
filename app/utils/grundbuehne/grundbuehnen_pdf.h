#pragma once
// The PDF of the ground-plan library: a title box, the plans as cards two to a row
// (picture, name and element count) and a footer with the page count, on A4.

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

namespace kulisso {

struct GbPdfItem {
    QString name;
    int elementCount = 0;  // all layers
    std::optional<QByteArray> png;
};

namespace GrundbuehnenPdf {
// The document's bytes; any thread. Texts follow the process-wide language.
QByteArray erzeugen(const QString& produktionsName, const QList<GbPdfItem>& items);
// The same off the calling thread.
QFuture<QByteArray> generate(const QString& produktionsName, const QList<GbPdfItem>& items);
}  // namespace GrundbuehnenPdf

}  // namespace kulisso
