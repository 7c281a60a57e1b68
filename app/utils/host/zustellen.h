#pragma once
// A worker's result handed to the object that asked for it, on that object's thread and
// only while it lives.
//
// `QFuture::then(context, f)` of the Qt the program is built with (6.4) looks at the
// context on the thread that finishes the future and posts the call to it a moment
// later, with nothing holding the context in between: a receiver destroyed in that
// moment (a card closed or rebuilt while its picture decodes) gets the call posted into
// freed memory, and the event loop delivers it there. Here a watcher that the receiver
// owns takes the result instead. The future tells its watchers under its own lock, and a
// watcher leaves it under the same lock when it goes with its receiver, so the report
// either comes before (and its event goes with the watcher) or never.

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <exception>
#include <type_traits>
#include <utility>

namespace kulisso {

// Calls `f` on `empfaenger`'s thread once `future` has finished: with the result, or
// nothing for a QFuture<void>; never when the future was cancelled (a decode dropped at
// the quit) or ended in an exception. A `f` that takes the future itself is called in
// every case, as `then` does. A future finished already calls `f` at once, before this
// returns. Never after `empfaenger` is destroyed, whichever thread finishes the future
// and whenever. Call it on `empfaenger`'s thread.
template <class T, class F>
void zustellen(const QFuture<T>& future, QObject* empfaenger, F&& f) {
    using G = std::decay_t<F>;
    const auto rufen = [](const QFuture<T>& fertig, G& g) {
        if constexpr (std::is_invocable_v<G&, const QFuture<T>&>) {
            g(fertig);
        } else {
            if (fertig.isCanceled()) return;
            if constexpr (std::is_void_v<T>)
                g();
            else
                g(fertig.result());
        }
    };
    if (future.isFinished()) {
        G g(std::forward<F>(f));
        rufen(future, g);
        return;
    }
    auto* waechter = new QFutureWatcher<T>(empfaenger);
    QObject::connect(waechter, &QFutureWatcherBase::finished, waechter,
                     [waechter, rufen, g = G(std::forward<F>(f))]() mutable {
                         waechter->deleteLater();
                         rufen(waechter->future(), g);
                     });
    waechter->setFuture(future);
}

// As above, and `fehler` is called instead when the future ended in an exception or `f`
// threw one, as `onFailed` after `then` would be: with the exception when `fehler` takes
// a `const std::exception&` (another kind of exception is then dropped, as such an
// `onFailed` leaves it), or with nothing, inside the handler, where
// `std::current_exception()` is the exception. A future merely cancelled calls neither.
// `f` takes the result (or nothing for a QFuture<void>).
template <class T, class F, class E>
void zustellen(const QFuture<T>& future, QObject* empfaenger, F&& f, E&& fehler) {
    using G = std::decay_t<F>;
    using H = std::decay_t<E>;
    constexpr bool mitAusnahme = std::is_invocable_v<H&, const std::exception&>;
    static_assert(mitAusnahme || std::is_invocable_v<H&>, "fehler takes a const std::exception& or nothing");
    zustellen(future, empfaenger,
              [g = G(std::forward<F>(f)), h = H(std::forward<E>(fehler))](const QFuture<T>& fertig) mutable {
                  try {
                      if (fertig.isCanceled()) {
                          // An exception cancels the future too; waiting on it throws it.
                          QFuture<T> warten = fertig;
                          warten.waitForFinished();
                          return;
                      }
                      if constexpr (std::is_void_v<T>)
                          g();
                      else
                          g(fertig.result());
                  } catch (const std::exception& x) {
                      if constexpr (mitAusnahme)
                          h(x);
                      else
                          h();
                  } catch (...) {
                      if constexpr (!mitAusnahme) h();
                  }
              });
}

}  // namespace kulisso
