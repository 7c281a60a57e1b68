/*
 * Encodes plain QVariant values as bytes and carries calls and answers between two connected
 * messengers in that form. `Bote::rufe` encodes method and argument and posts them to the
 * counterpart's event loop, where `empfange` decodes them and runs the channel's handler. The
 * answer goes back through the call's shared `Zustand`, which encodes it and posts it to the
 * receiver's loop. An atomic flag in that state lets one answer through, whichever thread gives
 * it, and its destructor answers when nobody has. The handler table and the link to the
 * counterpart have no lock, so they belong to the Bote's own thread.
 */
#include "utils/host/kanal.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtEndian>

#include <atomic>
#include <cstring>
#include <limits>

namespace kulisso {

// ---------------------------------------------------------------------------------------
// Value codec: one tag byte per value; lengths and counts as 32-bit little-endian numbers.

namespace {

// These numbers are the encoded form itself, so writer and reader must agree on them: a new tag
// needs a case in `_schreibe` and in `_Leser::wert`. The two booleans are whole values in their
// tag and have no payload.
enum Marke : quint8 {
    mNull = 0,
    mFalsch = 1,
    mWahr = 2,
    mGanz = 3,
    mReal = 4,
    mText = 5,
    mBytes = 6,
    mListe = 7,
    mMap = 8,
};

// Deep enough for any real message; bounds the recursion for hostile input.
constexpr int _maxTiefe = 128;

// The range is checked before narrowing: a size of 2^32 + 5 would otherwise be written as 5, and
// the reader would take the remaining bytes for the next values.
void _zahl32(QByteArray& aus, qsizetype n) {
    if (n < 0 || quint64(n) > std::numeric_limits<quint32>::max())
        throw KanalFehler("Wert zu gross für den Kanal");
    char b[4];
    qToLittleEndian<quint32>(quint32(n), b);
    aus.append(b, 4);
}

// Length first, then the raw bytes without a terminator, so zero bytes inside survive: "ab"
// becomes 02 00 00 00 61 62.
void _bytes(QByteArray& aus, const QByteArray& daten) {
    _zahl32(aus, daten.size());
    aus.append(daten);
}

// Appends to `aus` as it goes, so a throw leaves half a value there and the caller must discard
// the buffer. `tiefe` counts the containers around the value: the outermost has 0, 128 still
// passes and 129 throws.
void _schreibe(QByteArray& aus, const QVariant& v, int tiefe) {
    if (tiefe > _maxTiefe) throw KanalFehler("Wert zu tief verschachtelt");
    switch (v.typeId()) {
    // A null QString does not come here: its type is still QString, so it crosses as an empty
    // text.
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        aus.append(char(mNull));
        return;
    case QMetaType::Bool:
        aus.append(char(v.toBool() ? mWahr : mFalsch));
        return;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        qint64 n = 0;
        // The unsigned 64-bit types are compared while still unsigned; 2^63 would turn negative in
        // the cast. The narrower unsigned types fit into qint64 and need no check.
        if (v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::ULong) {
            const quint64 u = v.toULongLong();
            if (u > quint64(std::numeric_limits<qint64>::max()))
                throw KanalFehler("Ganzzahl ausserhalb von 64 Bit mit Vorzeichen");
            n = qint64(u);
        } else {
            n = v.toLongLong();
        }
        char b[8];
        qToLittleEndian<qint64>(n, b);
        aus.append(char(mGanz));
        aus.append(b, 8);
        return;
    }
    case QMetaType::Float:
    case QMetaType::Double: {
        const double d = v.toDouble();
        quint64 bits = 0;
        // Copying the bit pattern keeps negative zero and the infinities as they are. A float is
        // widened first, which is exact, and comes back as a double.
        std::memcpy(&bits, &d, 8);
        char b[8];
        qToLittleEndian<quint64>(bits, b);
        aus.append(char(mReal));
        aus.append(b, 8);
        return;
    }
    case QMetaType::QString:
        aus.append(char(mText));
        _bytes(aus, v.toString().toUtf8());
        return;
    case QMetaType::QByteArray:
        aus.append(char(mBytes));
        _bytes(aus, v.toByteArray());
        return;
    case QMetaType::QStringList: {
        const QStringList liste = v.toStringList();
        aus.append(char(mListe));
        _zahl32(aus, liste.size());
        // Each text gets its own tag, so the reader sees an ordinary list: {"a"} becomes 07, 01 00
        // 00 00, 05, 01 00 00 00, 61.
        for (const QString& s : liste) {
            aus.append(char(mText));
            _bytes(aus, s.toUtf8());
        }
        return;
    }
    case QMetaType::QVariantList: {
        const QVariantList liste = v.toList();
        aus.append(char(mListe));
        _zahl32(aus, liste.size());
        for (const QVariant& e : liste) _schreibe(aus, e, tiefe + 1);
        return;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = v.toMap();
        aus.append(char(mMap));
        _zahl32(aus, map.size());
        // Keys carry no tag, since they are texts in every case; the reader fetches them with
        // `text()` directly. QMap iterates in key order, which makes the bytes of equal maps
        // equal.
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            _bytes(aus, it.key().toUtf8());
            _schreibe(aus, it.value(), tiefe + 1);
        }
        return;
    }
    case QMetaType::QVariantHash: {
        // Sorted like a QVariantMap, so equal hashes encode to equal bytes.
        const QVariantHash hash = v.toHash();
        QVariantMap map;
        for (auto it = hash.cbegin(); it != hash.cend(); ++it) map.insert(it.key(), it.value());
        // The depth stays the same because the map stands in for the hash and is not nested in it.
        _schreibe(aus, map, tiefe);
        return;
    }
    default:
        throw KanalFehler(std::string("kein einfacher Wert: ") +
                          (v.typeName() ? v.typeName() : "unbekannter Typ"));
    }
}

// Reads forward through one byte array. It keeps a reference, so the array must outlive the
// reader; the values it returns are copies and may outlive both.
class _Leser {
public:
    explicit _Leser(const QByteArray& b) : b_(b) {}

    // Reads one value and leaves `pos_` behind it. The depth limit counts as in `_schreibe`, so
    // nesting that the writer accepts is accepted here too.
    QVariant wert(int tiefe) {
        if (tiefe > _maxTiefe) throw KanalFehler("Wert zu tief verschachtelt");
        switch (quint8(nimm(1)[0])) {
        case mNull: return {};
        case mFalsch: return false;
        case mWahr: return true;
        case mGanz: return QVariant(qlonglong(qFromLittleEndian<qint64>(nimm(8))));
        case mReal: {
            const quint64 bits = qFromLittleEndian<quint64>(nimm(8));
            double d = 0;
            std::memcpy(&d, &bits, 8);
            return d;
        }
        case mText: return text();
        case mBytes: {
            const quint32 n = zahl32();
            return QByteArray(nimm(n), n);
        }
        case mListe: {
            // Every element takes at least one byte, so a count larger than what is
            // left is garbage and must not size an allocation.
            const quint32 n = anzahl();
            QVariantList liste;
            liste.reserve(n);
            for (quint32 i = 0; i < n; ++i) liste.append(wert(tiefe + 1));
            return liste;
        }
        case mMap: {
            const quint32 n = anzahl();
            QVariantMap map;
            for (quint32 i = 0; i < n; ++i) {
                // Read into a local first: as two arguments of one call, key and value could be
                // read in either order. If a key comes twice, the later value replaces the
                // earlier.
                const QString schluessel = text();
                map.insert(schluessel, wert(tiefe + 1));
            }
            return map;
        }
        default: throw KanalFehler("unbekannte Marke im Kanalwert");
        }
    }

    bool amEnde() const { return pos_ == b_.size(); }

private:
    // Every read passes through here, which keeps `pos_` between 0 and the size. The comparison is
    // with what is left, so no sum can overflow: at position 8 of 10, asking for 4 throws and
    // `pos_` stays at 8.
    const char* nimm(qsizetype n) {
        if (n > b_.size() - pos_) throw KanalFehler("Kanalwert bricht ab");
        const char* p = b_.constData() + pos_;
        pos_ += n;
        return p;
    }
    quint32 zahl32() { return qFromLittleEndian<quint32>(nimm(4)); }
    quint32 anzahl() {
        const quint32 n = zahl32();
        if (n > b_.size() - pos_) throw KanalFehler("Kanalwert bricht ab");
        return n;
    }
    QString text() {
        const quint32 n = zahl32();
        // Malformed UTF-8 does not throw; Qt puts replacement characters in its place.
        return QString::fromUtf8(nimm(n), n);
    }

    const QByteArray& b_;
    qsizetype pos_ = 0;
};

}  // namespace

QByteArray kanalKodieren(const QVariant& wert) {
    QByteArray aus;
    _schreibe(aus, wert, 0);
    return aus;
}

QVariant kanalDekodieren(const QByteArray& bytes) {
    _Leser leser(bytes);
    QVariant v = leser.wert(0);
    // One value must use up the whole input: the bytes 00 00 hold a null and one byte too many,
    // and are refused. Empty input already fails on reading the tag.
    if (!leser.amEnde()) throw KanalFehler("Bytes nach dem Kanalwert");
    return v;
}

// ---------------------------------------------------------------------------------------
// Answers

KanalAntwort KanalAntwort::mitWert(const QVariant& wert) {
    KanalAntwort a;
    a.wert = wert;
    return a;
}

KanalAntwort KanalAntwort::alsFehler(const QString& code, const QString& nachricht,
                                     const QVariant& details) {
    KanalAntwort a;
    a.art = Art::Fehler;
    a.code = code;
    a.nachricht = nachricht;
    a.details = details;
    return a;
}

KanalAntwort KanalAntwort::nichtImplementiert() {
    KanalAntwort a;
    a.art = Art::NichtImplementiert;
    return a;
}

namespace {

// An answer is a list led by its kind: 0 with the value, 1 with code, message and details, 2
// alone. If a value or the details cannot be encoded, an error describing that takes the place of
// the whole answer, so the caller still hears something.
QByteArray _antwortKodieren(const KanalAntwort& a) {
    try {
        switch (a.art) {
        case KanalAntwort::Art::Wert: return kanalKodieren(QVariantList{0, a.wert});
        case KanalAntwort::Art::Fehler:
            return kanalKodieren(QVariantList{1, a.code, a.nachricht, a.details});
        case KanalAntwort::Art::NichtImplementiert: return kanalKodieren(QVariantList{2});
        }
    } catch (const KanalFehler& f) {
        return kanalKodieren(QVariantList{1, QStringLiteral("ungueltiger-wert"),
                                          QString::fromUtf8(f.what()), QVariant()});
    }
    return {};
}

// The counterpart of `_antwortKodieren`; the leading numbers must match. `value(i)` yields an
// invalid QVariant for a missing element instead of reading past the end.
KanalAntwort _antwortDekodieren(const QByteArray& bytes) {
    const QVariantList teile = kanalDekodieren(bytes).toList();
    switch (teile.value(0).toInt()) {
    case 0: return KanalAntwort::mitWert(teile.value(1));
    case 1:
        return KanalAntwort::alsFehler(teile.value(1).toString(), teile.value(2).toString(),
                                       teile.value(3));
    default: return KanalAntwort::nichtImplementiert();
    }
}

}  // namespace

// Shared by every copy of one call's KanalErgebnis. Whoever drops the last copy without
// an answer answers for the handler: not implemented when no handler ever saw the call
// (the counterpart went away first), else an empty reply.
struct KanalErgebnis::Zustand {
    QPointer<QObject> empfaenger;  // where `fertig` runs
    KanalRueckruf fertig;
    std::atomic<bool> beantwortet{false};
    // Set by `empfange` just before the handler runs; it decides which answer the destructor
    // gives.
    std::atomic<bool> zugestellt{false};

    ~Zustand() {
        if (!beantwortet.exchange(true))
            zustellen(zugestellt ? KanalAntwort::mitWert() : KanalAntwort::nichtImplementiert());
    }

    // Both callers win the exchange on `beantwortet` first, so this runs at most once per call.
    // The answer is encoded on the answering thread, when the lambda is built, and decoded on the
    // receiver's.
    void zustellen(const KanalAntwort& antwort) {
        // The application object is going: Qt drops the calls still queued, and may drop
        // the one holding this state while it holds the queue's lock, so posting here
        // would wait for ever. Nobody is left to receive the answer.
        if (!fertig || QCoreApplication::closingDown()) return;
        QObject* ziel = empfaenger.data();
        if (!ziel) return;
        // The answer crosses as bytes too, so the caller gets its own copy of the value.
        QMetaObject::invokeMethod(
            ziel,
            [bytes = _antwortKodieren(antwort), f = fertig] { f(_antwortDekodieren(bytes)); },
            Qt::QueuedConnection);
    }
};

void KanalErgebnis::antworte(const KanalAntwort& antwort) const {
    if (!zustand_) return;
    // Setting the flag and learning its old value is one step: of two threads answering together,
    // exactly one sees false and goes on.
    if (zustand_->beantwortet.exchange(true)) {
        qWarning("Kanal: zweite Antwort auf einen Aufruf verworfen");
        return;
    }
    zustand_->zustellen(antwort);
}

// A false may be outdated at once if another thread answers; `antworte` therefore decides for
// itself.
bool KanalErgebnis::beantwortet() const { return zustand_ && zustand_->beantwortet.load(); }

// ---------------------------------------------------------------------------------------
// Messenger

Bote::Bote(QObject* parent) : QObject(parent) {}

Bote::~Bote() = default;

void Bote::verbinde(Bote& a, Bote& b) {
    a.gegenueber_ = &b;
    b.gegenueber_ = &a;
}

// An empty function is never stored, so `empfange` can call whatever it finds in the table.
void Bote::setzeBehandler(const QString& kanal, KanalBehandler behandler) {
    if (behandler)
        behandler_.insert(kanal, std::move(behandler));
    else
        behandler_.remove(kanal);
}

bool Bote::hatBehandler(const QString& kanal) const { return behandler_.contains(kanal); }

void Bote::rufe(const QString& kanal, const QString& methode, const QVariant& argumente,
                QObject* kontext, KanalRueckruf fertig) {
    // The state exists before anything can fail, so each early return below still leads to an
    // answer. That answer is posted, so `fertig` does not run inside this call.
    auto zustand = std::make_shared<KanalErgebnis::Zustand>();
    zustand->empfaenger = kontext ? kontext : static_cast<QObject*>(this);
    zustand->fertig = std::move(fertig);
    KanalErgebnis ergebnis(std::move(zustand));

    QByteArray aufruf;
    try {
        aufruf = kanalKodieren(QVariantList{methode, argumente});
    } catch (const KanalFehler& f) {
        ergebnis.fehler(QStringLiteral("ungueltiger-wert"), QString::fromUtf8(f.what()));
        return;
    }
    Bote* ziel = gegenueber_.data();
    if (!ziel) return;  // dropping the last copy answers "not implemented"
    // Should `ziel` go away before its loop gets to the call, Qt drops the functor and
    // with it the last copy of `ergebnis`.
    QMetaObject::invokeMethod(
        ziel, [ziel, kanal, aufruf, ergebnis] { ziel->empfange(kanal, aufruf, ergebnis); },
        Qt::QueuedConnection);
}

void Bote::empfange(const QString& kanal, const QByteArray& bytes, const KanalErgebnis& ergebnis) {
    const auto it = behandler_.constFind(kanal);
    if (it == behandler_.cend()) {
        ergebnis.nichtImplementiert();
        return;
    }
    KanalAufruf aufruf;
    try {
        const QVariantList teile = kanalDekodieren(bytes).toList();
        // Anything but a list decodes to an empty one here and fails the size check. The method's
        // type is checked because `toString` would also turn a number into a text.
        if (teile.size() != 2 || teile[0].typeId() != QMetaType::QString)
            throw KanalFehler("Aufruf ohne Methode");
        aufruf.methode = teile[0].toString();
        aufruf.argumente = teile[1];
    } catch (const KanalFehler& f) {
        ergebnis.fehler(QStringLiteral("ungueltiger-aufruf"), QString::fromUtf8(f.what()));
        return;
    }
    // From here on, dropping every copy unanswered means an empty reply and no longer "not
    // implemented".
    ergebnis.zustand_->zugestellt = true;
    // A copy: the handler may replace or remove itself while it runs.
    const KanalBehandler behandler = *it;
    try {
        behandler(aufruf, ergebnis);
    } catch (const std::exception& e) {
        // The caller learns of the failure; the error itself goes on to the event
        // loop's edge, which records it.
        if (!ergebnis.beantwortet())
            ergebnis.fehler(QStringLiteral("ausnahme"), QString::fromUtf8(e.what()));
        throw;
    }
}

// ---------------------------------------------------------------------------------------
// Channel

Kanal::Kanal(QString name, Bote& bote) : name_(std::move(name)), bote_(&bote) {}

void Kanal::setzeBehandler(KanalBehandler behandler) const {
    if (bote_) bote_->setzeBehandler(name_, std::move(behandler));
}

void Kanal::rufe(const QString& methode, const QVariant& argumente, QObject* kontext,
                 KanalRueckruf fertig) const {
    if (bote_) {
        bote_->rufe(name_, methode, argumente, kontext, std::move(fertig));
        return;
    }
    // No messenger left to post through: answer on the loop all the same.
    QObject* ziel = kontext ? kontext : QCoreApplication::instance();
    if (!fertig || !ziel) return;
    // The zero timer fires in a later turn of the loop of `ziel`'s thread, and not at all if
    // `ziel` is gone by then.
    QTimer::singleShot(0, ziel, [f = std::move(fertig)] { f(KanalAntwort::nichtImplementiert()); });
}

}  // namespace kulisso
