#pragma once
// Shared by the view tests: the application object, pictures of views, and events
// that the offscreen platform does not make by itself.

#include "gemeinsam/warten.h"
#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QString>
#include <QWidget>

namespace kulisso::test {

// The folder the pictures of the views go to (below the build folder).
inline QString bildOrdner() {
    const QString ordner = QCoreApplication::applicationDirPath() + QStringLiteral("/bilder");
    QDir().mkpath(ordner);
    return ordner;
}

// Saves a picture of `w` as `<name>.png` and returns it.
inline QImage bildSpeichern(QWidget* w, const QString& name) {
    const QImage bild = w->grab().toImage();
    bild.save(bildOrdner() + QLatin1Char('/') + name + QStringLiteral(".png"));
    return bild;
}

inline void hineinZeigen(QWidget* w) {
    QEnterEvent e(QPointF(w->width() / 2.0, w->height() / 2.0), w->mapToGlobal(QPointF(w->width() / 2.0, w->height() / 2.0)),
                  w->mapToGlobal(QPointF(w->width() / 2.0, w->height() / 2.0)));
    QCoreApplication::sendEvent(w, &e);
}

inline void hinausZeigen(QWidget* w) {
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}

// Waits until the application takes `w` as its active window (the platform window
// turns active first, the application follows a turn later).
inline bool istAktiv(QWidget* w, int ms = 30000) {
    return warteBis([w] { return QApplication::activeWindow() == w; }, ms);
}

// Makes `w` the active window, as a window manager does on a click.
inline bool aktivieren(QWidget* w) {
    QApplication::setActiveWindow(w);
    return istAktiv(w);
}

}  // namespace kulisso::test
