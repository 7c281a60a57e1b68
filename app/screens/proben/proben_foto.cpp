/*
 * Reads note photos on a worker and keeps the thumbnails by path. A request finds a kept image or
 * starts one read; the answer is stored and then announced through gelesen, so a view can ask
 * again.
 */
#include "screens/proben/proben_foto.h"

#include "utils/dateien/bild_lesen.h"
#include "utils/host/zustellen.h"

#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace kulisso {

namespace {

QImage fotoDekodieren(const QString& pfad, int hoehe) {
    const std::optional<QByteArray> bytes = leseBildDatei(pfad);
    if (!bytes) return {};
    // Decoded at the height shown where the format allows (a HEIC from its thumbnail).
    QImage bild = bildDekodieren(*bytes, hoehe > 0 ? QSize(1, hoehe) : QSize());
    if (bild.isNull() || hoehe <= 0) return bild;
    // Shrinks but never enlarges: for a wanted height of 120, a picture 300 high becomes 120 and
    // one 90 high stays 90.
    return bild.scaledToHeight(qMin(hoehe, bild.height()), Qt::SmoothTransformation);
}

}  // namespace

ProbenFotos& ProbenFotos::instanz() {
    static ProbenFotos* fotos = new ProbenFotos;  // lives until the process ends
    return *fotos;
}

std::optional<QImage> ProbenFotos::vorschau(const QString& pfad) {
    const auto it = vorschauen_.constFind(pfad);
    if (it != vorschauen_.constEnd()) return *it;
    if (!laufend_.contains(pfad)) {
        // Marks the path as being read, so repeated paints start no second read.
        laufend_.insert(pfad);
        zustellen(QtConcurrent::run(bildReihe(), [pfad] { return fotoDekodieren(pfad, kVorschauHoehe * 2); }), this,
            [this, pfad](QImage bild) {
                laufend_.remove(pfad);
                // A null image is kept too, so a missing file is not read again until vergessen.
                vorschauen_.insert(pfad, bild);
                emit gelesen(pfad);
            });
    }
    return std::nullopt;
}

void ProbenFotos::vergessen(const QString& pfad) { vorschauen_.remove(pfad); }

void ProbenFotos::ganzLesen(const QString& pfad, QObject* kontext, std::function<void(QImage)> antwort) {
    zustellen(QtConcurrent::run(bildReihe(), [pfad] { return fotoDekodieren(pfad, 0); }), kontext,
              [antwort = std::move(antwort)](QImage bild) { antwort(bild); });
}

}  // namespace kulisso
