#pragma once
// Pictures of photo modules: stored as data URLs, decoded on the picture pool
// (`bildReihe`) at the size they are shown at and kept by a hash of their data, so a
// rebuild of a board or a body decodes nothing it decoded before.

#include "utils/dateien/bild_lesen.h"
#include "views/knoepfe/hoverable.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace kulisso {

// The picture bytes of a data URL: the Base64 text after the last ","; empty when it
// is no Base64.
QByteArray fotoBytes(const QString& data);
// The picture of a data URL, decoded by `bildDekodieren` (utils/dateien/bild_lesen.h).
QImage fotoDekodieren(const QString& data, QSize ziel);
// "data:image/<subtype>;base64,<bytes>". With `endungAlsTyp` the subtype is the
// lower-case extension of the path (files dropped on the board); else png and gif by
// their extension and jpeg for anything else (a picked photo).
QString fotoDatenUrl(const QString& pfad, const QByteArray& bytes, bool endungAlsTyp);

// A photo filling its box, cropped to cover; a broken-picture icon while it cannot be
// decoded (then a tap does nothing).
class ModulFoto : public Hoverable {
    Q_OBJECT
public:
    ModulFoto(const QString& data, QSize groesse, QWidget* parent = nullptr);
    bool hatBild() const { return !bild_.isNull(); }
    bool kaputt() const { return kaputt_; }

signals:
    void fertig();

protected:
    void malen(QPainter& p) override;

private:
    QImage bild_;
    bool kaputt_ = false;
};

}  // namespace kulisso
