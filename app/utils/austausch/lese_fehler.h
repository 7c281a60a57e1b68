#pragma once
// Errors of the readers of foreign files (cue imports, tables, archives).
//
// A reader that meets data it cannot make sense of raises one of these; the caller
// turns the text into the message it shows ("Fehler beim Lesen: " + text). The readers
// run without a window, so each error carries its text in both languages and the
// window that shows it picks one: `what()` is the German text (UTF-8, so
// `QString::fromUtf8(e.what())` gives it back unchanged), `englisch()` the English.

#include <QUnhandledException>
#include <QString>

#include <stdexcept>
#include <utility>

namespace kulisso {

// The English twin of an error's `what()`. Readers' errors derive from it beside
// their standard exception, so a caller holding a `std::exception` finds it with a
// `dynamic_cast`.
class ZweisprachigerFehler {
public:
    explicit ZweisprachigerFehler(QString englisch) : m_englisch(std::move(englisch)) {}
    virtual ~ZweisprachigerFehler() = default;
    const QString& englisch() const { return m_englisch; }

private:
    QString m_englisch;
};

// The text of an error in the language asked for: the English twin when the error
// has one and English is asked for, otherwise `what()`. An error that ended a worker
// reaches its future wrapped; the text is the one of the error inside.
inline QString fehlerText(const std::exception& e, bool englisch) {
    if (const auto* verpackt = dynamic_cast<const QUnhandledException*>(&e); verpackt && verpackt->exception()) {
        try {
            std::rethrow_exception(verpackt->exception());
        } catch (const std::exception& innen) {
            return fehlerText(innen, englisch);
        } catch (...) {
        }
    }
    if (englisch)
        if (const auto* z = dynamic_cast<const ZweisprachigerFehler*>(&e)) return z->englisch();
    return QString::fromUtf8(e.what());
}

// A length, offset or count that reaches beyond the end of the data.
class BereichsFehler : public std::out_of_range, public ZweisprachigerFehler {
public:
    BereichsFehler(qint64 stelle, qint64 verlangt, qint64 vorhanden)
        : std::out_of_range(QStringLiteral("Bereichsfehler: %1 Bytes ab Stelle %2 verlangt, die Daten haben %3.")
                                .arg(verlangt)
                                .arg(stelle)
                                .arg(vorhanden)
                                .toStdString()),
          ZweisprachigerFehler(QStringLiteral("Range error: %1 bytes asked for at offset %2, the data has %3.")
                                   .arg(verlangt)
                                   .arg(stelle)
                                   .arg(vorhanden)) {}
};

// A damaged or implausible file: a broken archive, malformed XML, text that is not
// UTF-8, or content beyond the sizes a reader accepts.
class UnlesbarFehler : public std::runtime_error, public ZweisprachigerFehler {
public:
    UnlesbarFehler(const QString& deutsch, const QString& englisch)
        : std::runtime_error(deutsch.toStdString()), ZweisprachigerFehler(englisch) {}
};

}  // namespace kulisso
