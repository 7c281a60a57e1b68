#pragma once
// Named message channels between the host (the kulisso executable) and the application
// library.
//
// Each side holds one `Bote` (messenger); the host connects the two. A call names a
// channel ("kulisso/dateien"), a method and one argument value, and is answered exactly
// once: with a value, with an error (code, message, details) or as not implemented. A
// call to a channel that has no handler on the other side is answered as not implemented.
//
// Only plain values cross: null, booleans, integers (64 bit), reals, texts, bytes, lists
// and maps with text keys. Every value is encoded into bytes on the sending side and
// decoded anew on the receiving side, so the two sides never share an object, not even
// an implicitly shared buffer.
//
// Everything is asynchronous on the Qt event loop: the handler runs on the receiving
// Bote's thread in a later turn of its loop, and the reply reaches the caller's callback
// on the caller's thread, never inside `rufe` itself. A handler may answer later, and
// from any thread; if every copy of its `KanalErgebnis` is dropped unanswered, the caller
// gets an empty reply (null), so no caller waits for ever.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>

namespace kulisso {

// A value that is not a plain value, or bytes that are not an encoded value.
class KanalFehler : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The value codec. Integers come back as qlonglong, lists as QVariantList (also for a
// QStringList), maps as QVariantMap, null as an invalid QVariant. Both throw KanalFehler.
QByteArray kanalKodieren(const QVariant& wert);
QVariant kanalDekodieren(const QByteArray& bytes);

// The answer to one call.
struct KanalAntwort {
    enum class Art { Wert, Fehler, NichtImplementiert };

    Art art = Art::Wert;
    QVariant wert;      // Art::Wert
    QString code;       // Art::Fehler: lower-case words joined by hyphens
    QString nachricht;  // Art::Fehler
    QVariant details;   // Art::Fehler, optional

    static KanalAntwort mitWert(const QVariant& wert = {});
    static KanalAntwort alsFehler(const QString& code, const QString& nachricht,
                                  const QVariant& details = {});
    static KanalAntwort nichtImplementiert();

    bool istWert() const { return art == Art::Wert; }
    bool istFehler() const { return art == Art::Fehler; }
    bool istNichtImplementiert() const { return art == Art::NichtImplementiert; }
};

struct KanalAufruf {
    QString methode;
    QVariant argumente;
};

// The handle a handler answers one call through. Copies share one answer: the first
// answer counts, later ones are ignored with a warning. Thread-safe.
class KanalErgebnis {
public:
    void antworte(const KanalAntwort& antwort) const;
    void wert(const QVariant& wert = {}) const { antworte(KanalAntwort::mitWert(wert)); }
    void fehler(const QString& code, const QString& nachricht, const QVariant& details = {}) const {
        antworte(KanalAntwort::alsFehler(code, nachricht, details));
    }
    void nichtImplementiert() const { antworte(KanalAntwort::nichtImplementiert()); }
    bool beantwortet() const;

    struct Zustand;

private:
    friend class Bote;
    explicit KanalErgebnis(std::shared_ptr<Zustand> zustand) : zustand_(std::move(zustand)) {}
    std::shared_ptr<Zustand> zustand_;
};

using KanalBehandler = std::function<void(const KanalAufruf& aufruf, KanalErgebnis ergebnis)>;
using KanalRueckruf = std::function<void(const KanalAntwort& antwort)>;

// One side's messenger. Lives on one thread; the handlers and `rufe` are used on it.
class Bote : public QObject {
    Q_OBJECT
public:
    explicit Bote(QObject* parent = nullptr);
    ~Bote() override;

    // Makes a and b each other's counterpart. Neither owns the other; a call to a
    // counterpart that is gone is answered as not implemented.
    static void verbinde(Bote& a, Bote& b);

    // Installs the handler of a channel on this side, replacing an earlier one; an empty
    // function removes it.
    void setzeBehandler(const QString& kanal, KanalBehandler behandler);
    bool hatBehandler(const QString& kanal) const;

    // Calls a method on the counterpart's handler of `kanal`. `fertig` (may be empty: the
    // answer is not awaited) runs on the event loop of this Bote's thread, or of
    // `kontext`'s when one is given; it is dropped when `kontext` was given and is gone
    // by then, or when this Bote is gone.
    void rufe(const QString& kanal, const QString& methode, const QVariant& argumente,
              QObject* kontext = nullptr, KanalRueckruf fertig = {});

private:
    void empfange(const QString& kanal, const QByteArray& aufruf, const KanalErgebnis& ergebnis);

    QPointer<Bote> gegenueber_;
    QHash<QString, KanalBehandler> behandler_;
};

// A channel name on one side's Bote; a small value that may be copied freely. Does not
// keep the Bote alive: once it is gone, calls are answered as not implemented and
// `setzeBehandler` does nothing.
class Kanal {
public:
    Kanal() = default;
    Kanal(QString name, Bote& bote);

    const QString& name() const { return name_; }
    bool gebunden() const { return !bote_.isNull(); }

    void setzeBehandler(KanalBehandler behandler) const;
    void rufe(const QString& methode, const QVariant& argumente = {}, QObject* kontext = nullptr,
              KanalRueckruf fertig = {}) const;

private:
    QString name_;
    QPointer<Bote> bote_;
};

// The two connected ends: one for the host, one for the application library.
struct KanalLeitung {
    KanalLeitung() { Bote::verbinde(hostSeite, appSeite); }
    Bote hostSeite;
    Bote appSeite;
};

}  // namespace kulisso
