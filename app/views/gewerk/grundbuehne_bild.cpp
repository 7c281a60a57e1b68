/*
 * Paints a ground plan read-only and fetches the pictures inside it in the background. Setting a
 * plan stores a copy, asks the loader for pictures it does not hold yet and repaints at once. Each
 * picture that arrives causes one more repaint, so the plan shows first and its pictures fill in.
 */
#include "views/gewerk/grundbuehne_bild.h"

#include "utils/grundbuehne/grundbuehne_bilder.h"
#include "utils/host/zustellen.h"

#include <QImage>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

namespace kulisso {

void GrundbuehneBilder::laden(const Grundbuehne& gb, QObject* kontext, std::function<void()> fertig) {
    for (const StageElem& e : gb.elems) {
        if (e.type != StageElemType::image || !e.imageDataUrl || bilder_.contains(e.id) || laden_.contains(e.id)) continue;
        // Marked before the decode starts, so another call in the meantime does not start the same
        // element again.
        laden_.insert(e.id);
        const QString url = *e.imageDataUrl;
        const QString id = e.id;
        // Taken by `zustellen`: a plan closed while its pictures decode never hears of them.
        zustellen(QtConcurrent::run([url] {
            // Without a comma the index is -1 and the whole string is decoded.
            const qsizetype komma = url.lastIndexOf(u',');
            const QByteArray bytes = QByteArray::fromBase64(url.mid(komma + 1).toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
            return bytes.isEmpty() ? QImage() : bildAusBytes(bytes);
        }), kontext, [this, id, fertig](const QImage& bild) {
            laden_.remove(id);
            if (bild.isNull()) return;
            bilder_.insert(id, bild);
            // Called after the insertion, so a repaint asked for here already finds the picture.
            if (fertig) fertig();
        });
    }
}

GrundbuehneBild::GrundbuehneBild(const Grundbuehne& gb, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("grundbuehne-bild-") + gb.id);
    setPlan(gb);
}

void GrundbuehneBild::setPlan(const Grundbuehne& gb) {
    gb_ = gb;
    bilder_.laden(gb_, this, [this] { update(); });
    update();
}

void GrundbuehneBild::paintEvent(QPaintEvent*) {
    QPainter p(this);
    GBPreviewPainter(gb_, bilder_.bilder(), false).paint(p, size());
}

}  // namespace kulisso
