#pragma once
// gzip and zip for the readers and writers of foreign files.
//
// Decompression is bounded: a file whose content unpacks to more than
// `kMaxEntpackt` bytes is refused with `UnlesbarFehler`, so a small crafted archive
// cannot exhaust memory. All routines work on bytes in memory; none touches a file.

#include "utils/austausch/lese_fehler.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace kulisso {

// Far above any set, workbook or sheet a theatre produces, far below what would
// strain the machine.
inline constexpr qint64 kMaxEntpackt = 256ll * 1024 * 1024;

// True when the data begin with the gzip signature 0x1F 0x8B.
bool istGzip(QByteArrayView bytes);

// The content of gzip data (several members are read one after another). Raises
// UnlesbarFehler for data that are not gzip, are damaged or end early, and for
// content above `grenze` bytes.
QByteArray gunzip(QByteArrayView bytes, qint64 grenze = kMaxEntpackt);

struct ZipEintragDatei;

// One entry of a `ZipLeser`, unpacked piece by piece; it must not outlive its reader.
class ZipEintrag {
public:
    ~ZipEintrag();
    ZipEintrag(const ZipEintrag&) = delete;
    ZipEintrag& operator=(const ZipEintrag&) = delete;
    // The next piece of the content, at most 64 KB; empty at the end. Raises
    // UnlesbarFehler for a damaged entry, and once the content passes the bound.
    QByteArray weiter();
    const QString& name() const { return m_name; }

private:
    friend class ZipLeser;
    ZipEintrag(ZipEintragDatei* datei, QString name, qint64 grenze);
    ZipEintragDatei* m_datei;
    QString m_name;
    qint64 m_grenze;
    qint64 m_gelesen = 0;
};

// A zip archive held in memory, read entry by entry. Raises UnlesbarFehler when the
// bytes are not a zip archive.
class ZipLeser {
public:
    explicit ZipLeser(const QByteArray& bytes);
    ~ZipLeser();
    ZipLeser(const ZipLeser&) = delete;
    ZipLeser& operator=(const ZipLeser&) = delete;

    // The content of the entry of exactly this name, or nothing when there is none.
    // Raises UnlesbarFehler for a damaged entry or one above `grenze` bytes.
    std::optional<QByteArray> eintrag(const QString& name, qint64 grenze = kMaxEntpackt) const;
    // The entry of exactly this name to unpack piece by piece, within `grenze` bytes;
    // nothing when there is none. Raises UnlesbarFehler when it cannot be opened.
    std::unique_ptr<ZipEintrag> oeffnen(const QString& name, qint64 grenze = kMaxEntpackt) const;
    // The size the archive declares for the entry's content, or nothing when there is
    // no such entry or the archive does not say. Only a first check: `eintrag` bounds
    // what actually comes out.
    std::optional<qint64> groesse(const QString& name) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Packing failed; the library's own words where it gives any, in both texts.
class PackFehler : public std::runtime_error, public ZweisprachigerFehler {
public:
    PackFehler(const QString& deutsch, const QString& englisch)
        : std::runtime_error(deutsch.toStdString()), ZweisprachigerFehler(englisch) {}
};

// Packs named entries into a zip archive, in the given order (deflated). Raises
// std::runtime_error (`PackFehler` for texts of its own) when the zip library fails.
QByteArray zipPacken(const QList<std::pair<QString, QByteArray>>& eintraege);

}  // namespace kulisso
