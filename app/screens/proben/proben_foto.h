#pragma once
// The photos of rehearsal notes. A `photoPath` may come from a show file or another
// computer of the live session, so it is read only through `leseBildDatei` (a regular
// file, opened without blocking, size-bounded, decoding as an image) and always on a
// worker: a FIFO, a device or a slow disk never holds up the screen. Anything that does
// not read is "missing".
//
// Threads: requests and answers on the user-interface loop; the reading on the global
// thread pool.

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace kulisso {

class ProbenFotos : public QObject {
    Q_OBJECT
public:
    static constexpr int kVorschauHoehe = 60;

    static ProbenFotos& instanz();

    // The thumbnail of a path once read: an image, or a null image when it is missing.
    // None while not read yet; the first request starts the reading and `gelesen`
    // follows.
    std::optional<QImage> vorschau(const QString& pfad);
    // Forgets what was read of a path, so the next request reads it again.
    void vergessen(const QString& pfad);

    // Reads the whole picture on a worker and answers on the loop, as long as
    // `kontext` lives; a null image for a missing one.
    static void ganzLesen(const QString& pfad, QObject* kontext, std::function<void(QImage)> antwort);

signals:
    void gelesen(const QString& pfad);

private:
    ProbenFotos() = default;
    QHash<QString, QImage> vorschauen_;
    QSet<QString> laufend_;
};

}  // namespace kulisso
