/*
 * Fetches a JSON manifest of releases, compares its version with the running one, and puts a
 * downloaded release in place, either by handing an installer file to an opener or by swapping a
 * program folder with the one the program runs from. The check works through the calling thread's
 * event loop, parses the answer on a pool thread and reports failures as values in its future.
 * Both ways of installing require an expected SHA-256 text and refuse when the chosen path does
 * not match it. A program folder is digested again as a copy beside the target, so what goes in is
 * what was checked. Helpers below throw DateiFehler, which the installing functions turn into a
 * result with a message.
 */
#include "services/pakete/update_pruefung.h"

#include "l10n/app_localizations.h"
#include "utils/dateien/datei_sicher.h"
#include "utils/dateien/eingabe_lesen.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace kulisso {
namespace {

// A missing key and null both become an empty text, which callers treat as "not given". Other
// values become their JSON text, so a version written as the number 2 reads as "2".
QString alsText(const Json& obj, const char* key) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return {};
    if (it->is_string()) return qText(*it);
    return QString::fromStdString(it->dump());
}

bool istLoopback(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress a(host);
    return !a.isNull() && a.isLoopback();
}

// Accepts two forms of manifest: an array "versionen", or a single version at the top level. It
// works on its two arguments alone and so can run on a worker.
UpdateResult werteManifestAus(const QByteArray& body, const QString& laufend) {
    Json j;
    try {
        j = liesJsonBegrenzt(body.constBegin(), body.constEnd());  // also refuses malformed UTF-8
    } catch (const std::exception& e) {
        return UpdateError{QString::fromUtf8(e.what())};
    }
    if (!j.is_object()) return UpdateError{QStringLiteral("Manifest ist kein JSON-Objekt")};

    // A download address the desktop must not open (file:, a script) is dropped: the
    // version is shown, but not offered for download.
    const auto gepruefteAdresse = [](UpdateInfo info) {
        if (!downloadAdresseErlaubt(info.url)) info.url.clear();
        return info;
    };
    QList<UpdateInfo> liste;
    // Entries that are not objects or have no version are skipped. If nothing is left, the
    // top-level form below is tried.
    if (const auto it = j.find("versionen"); it != j.end() && it->is_array())
        for (const Json& e : *it)
            if (e.is_object())
                if (UpdateInfo info = UpdateInfo::ausJson(e); !info.version.isEmpty()) liste.append(gepruefteAdresse(info));

    // The manifest's order decides the offer, so it must be taken before the list is sorted. With
    // entries 1.2.0 and then 1.3.0, 1.2.0 is offered although the sorted list begins with 1.3.0.
    UpdateInfo angeboten;
    // The top-level form carries neither date nor digest. With that empty digest, digestPasst
    // refuses whatever file is chosen.
    if (!liste.isEmpty()) angeboten = liste.first();
    else angeboten = gepruefteAdresse({alsText(j, "version"), alsText(j, "notes"), alsText(j, "url"), {}, {}});
    if (angeboten.version.isEmpty()) return UpdateError{QStringLiteral("Manifest ohne Version")};

    // Newest first. The stable sort keeps versions that compare equal, such as 1.2 and 1.2.0, in
    // the manifest's order.
    std::stable_sort(liste.begin(), liste.end(),
                     [](const UpdateInfo& a, const UpdateInfo& b) { return compareVersions(a.version, b.version) > 0; });
    // A blank running version counts as 1.0.0, so an offer of 1.0.1 is an update and 1.0.0 is not.
    const QString lauf = laufend.trimmed().isEmpty() ? QStringLiteral("1.0.0") : laufend;
    if (compareVersions(angeboten.version, lauf) > 0) return UpdateAvailable{angeboten, liste};
    return UpdateUpToDate{liste};
}

// The digits of one version piece, without leading zeros.
QString ziffern(QStringView teil) {
    // "007" gives "7" and "v1" gives "1". "0" gives an empty text, which makes a zero piece equal
    // to a missing one in compareVersions.
    QString r;
    for (const QChar c : teil)
        if (c >= u'0' && c <= u'9' && !(r.isEmpty() && c == u'0')) r.append(c);
    return r;
}

// One path below the folder being digested. Only the relative path enters the digest, so the
// result does not depend on where the folder lies; the full path serves system calls and error
// texts.
struct Eintrag {
    QByteArray pfad;  // relative, UTF-8
    QString voll;
};

// Appends what lies below the folder, at any depth. The order found here does not matter, because
// ordnerDigest sorts the list.
void sammle(const QString& wurzel, const QString& rel, QList<Eintrag>& r) {
    const QDir dir(rel.isEmpty() ? wurzel : QDir(wurzel).filePath(rel));
    // Hidden and System bring in dot files, broken links and special files, so ordnerDigest gets
    // to hash or refuse them instead of passing over them.
    for (const QString& n : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QString relN = rel.isEmpty() ? n : rel + u'/' + n;
        const QString voll = QDir(wurzel).filePath(relN);
        r.append({relN.toUtf8(), voll});
        // lstat does not follow links: a link to a folder is listed but not entered, so a link
        // cannot cause an endless descent or pull in files from outside the root.
        struct stat st {};
        if (::lstat(QFile::encodeName(voll).constData(), &st) == 0 && S_ISDIR(st.st_mode)) sammle(wurzel, relN, r);
    }
}

// Gives the target as written in the link, without resolving it. readlink adds no closing zero, so
// the returned length decides where the text ends.
QString linkText(const QString& pfad) {
    QByteArray puffer(4096, Qt::Uninitialized);
    const ssize_t n = ::readlink(QFile::encodeName(pfad).constData(), puffer.data(), size_t(puffer.size()));
    if (n < 0) throw DateiFehler(pfad + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
    return QFile::decodeName(puffer.left(n));
}

// The file is fed to the hash from the open device, so a large one need not be held in memory. The
// result is lower-case hex.
QByteArray dateiDigest(const QString& pfad) {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) throw DateiFehler(pfad + QStringLiteral(": ") + f.errorString());
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f)) throw DateiFehler(pfad + QStringLiteral(": ") + f.errorString());
    return h.result().toHex();
}

// Hashes one line per entry: kind, then file digest or link target, then path. A folder holding
// bin and an executable bin/app gives "d bin" and "x HEX bin/app", each with a line feed. Times,
// owners and permission bits other than the owner's execute bit do not count, nor does the root's
// own name. Changing the format or order changes the digest of each non-empty folder, so published
// values would no longer match.
QByteArray ordnerDigest(const QString& wurzel) {
    QList<Eintrag> alle;
    sammle(wurzel, {}, alle);
    // Byte order of the UTF-8 paths makes the digest independent of locale and of the order in
    // which the directory is read.
    std::sort(alle.begin(), alle.end(), [](const Eintrag& a, const Eintrag& b) { return a.pfad < b.pfad; });
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const Eintrag& e : alle) {
        // A line feed ends an entry, so a name containing one could make one entry read like two.
        // Such a folder gets no digest.
        if (e.pfad.contains('\n')) throw DateiFehler(e.voll + QStringLiteral(": Zeilenumbruch im Namen"));
        struct stat st {};
        if (::lstat(QFile::encodeName(e.voll).constData(), &st) != 0)
            throw DateiFehler(e.voll + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
        QByteArray zeile;
        if (S_ISDIR(st.st_mode)) zeile = "d " + e.pfad;
        else if (S_ISREG(st.st_mode)) zeile = ((st.st_mode & S_IXUSR) ? "x " : "f ") + dateiDigest(e.voll) + ' ' + e.pfad;
        else if (S_ISLNK(st.st_mode)) zeile = "l " + linkText(e.voll).toUtf8() + ' ' + e.pfad;
        else throw DateiFehler(e.voll + QStringLiteral(": weder Ordner noch Datei noch Verknüpfung"));
        h.addData(zeile + '\n');
    }
    return h.result().toHex();
}

bool istProgrammOrdner(const QString& pfad) {
    const QDir d(pfad);
    return QFileInfo(pfad).isDir() && QFileInfo(d.filePath(QStringLiteral("bin"))).isDir() &&
           QFileInfo(d.filePath(QStringLiteral("lib"))).isDir();
}

// Best effort: a failed removal is not reported, and a path that does not exist or is a link is
// left alone, so callers need not know whether their folder was created. The check for an empty
// path matters because QDir takes it as the working folder.
void entferneBaumStill(const QString& pfad) {
    if (!pfad.isEmpty() && QFileInfo(pfad).isDir() && !QFileInfo(pfad).isSymLink()) QDir(pfad).removeRecursively();
}

}  // namespace

// ---- Manifest and versions ----

UpdateInfo UpdateInfo::ausJson(const Json& j) {
    // The address is taken over unchecked; werteManifestAus clears one that downloadAdresseErlaubt
    // refuses.
    return {alsText(j, "version"), alsText(j, "notes"), alsText(j, "url"), alsText(j, "datum"), alsText(j, "sha256")};
}

// Fixed at build time by the macro. A blank value makes checkForUpdate answer UpdateNotConfigured.
QString updateAdresse() { return QStringLiteral(KULISSO_UPDATE_URL).trimmed(); }

// The one rule for the manifest's address, its redirects, the download addresses in it and what
// openInBrowser opens: https to any host, plain http only to this computer. Strict parsing refuses
// a malformed address instead of repairing it.
bool downloadAdresseErlaubt(const QString& adresse) {
    const QUrl url(adresse.trimmed(), QUrl::StrictMode);
    const QString schema = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (schema == u"https" || (schema == u"http" && istLoopback(url.host())));
}

// Returns at once. The calling thread must keep running its event loop, since the reply's signals
// and the timer arrive there. Aborts and ordinary errors all end in the finished handler, which is
// the one place that completes the future or passes that duty to a worker.
QFuture<UpdateResult> checkForUpdate(const QString& laufend, const QString& adresse, const UpdateGrenzen& grenzen) {
    const QString a = adresse.trimmed();
    if (a.isEmpty()) return QtFuture::makeReadyFuture<UpdateResult>(UpdateNotConfigured{});
    if (!downloadAdresseErlaubt(a))
        return QtFuture::makeReadyFuture<UpdateResult>(UpdateError{QStringLiteral("Update-Adresse ist keine https-Adresse: ") + a});

    // QPromise can only be moved, while the finished handler and the worker task both need it.
    // Sharing it also keeps it alive until finish() is called.
    auto versprechen = std::make_shared<QPromise<UpdateResult>>();
    QFuture<UpdateResult> zukunft = versprechen->future();
    versprechen->start();
    auto* netz = new QNetworkAccessManager;
    QNetworkRequest anfrage(QUrl(a, QUrl::StrictMode));
    // This limit counts time without any transfer, so a server sending a few bytes now and then
    // would not trip it. The timer further down bounds the whole exchange.
    anfrage.setTransferTimeout(8000);
    // Each redirect must lead where the first address may: https, or http to this computer.
    anfrage.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply* antwort = netz->get(anfrage);
    // The body is taken as it comes, so the reply never buffers more than the bound.
    struct Stand {
        QByteArray body;
        std::optional<QString> abbruch;  // why the reply was aborted by us
    };
    auto stand = std::make_shared<Stand>();
    // A negative bound becomes 0, with which any non-empty body is too large.
    const qint64 hoechst = std::max<qint64>(0, grenzen.hoechstBytes);
    const auto zuViel = [hoechst] {
        return tr2(QStringLiteral("Die Antwort des Update-Servers ist größer als %1.").arg(eingabeGrenzeText(hoechst)),
                   QStringLiteral("The update server's answer is larger than %1.").arg(eingabeGrenzeText(hoechst)));
    };
    // The first reason wins. It must be stored before abort(), which makes the reply emit
    // finished, possibly before it returns; the handler would otherwise report Qt's general text
    // for a cancelled request.
    const auto abbrechen = [stand, antwort](const QString& grund) {
        if (stand->abbruch) return;
        stand->abbruch = grund;
        antwort->abort();
    };
    // Refuses by the announced length before the body is loaded. The header may be absent, so the
    // bytes are counted on arrival as well.
    QObject::connect(antwort, &QNetworkReply::metaDataChanged, netz, [antwort, hoechst, abbrechen, zuViel] {
        const QVariant laenge = antwort->header(QNetworkRequest::ContentLengthHeader);
        if (laenge.isValid() && laenge.toLongLong() > hoechst) abbrechen(zuViel());
    });
    QObject::connect(antwort, &QNetworkReply::readyRead, netz, [antwort, stand, hoechst, abbrechen, zuViel] {
        if (stand->abbruch) return;
        // Reads at most one byte past the bound, which is enough to prove an excess: with a bound
        // of 100 and 40 bytes held, up to 61 are read, and a size of 101 aborts.
        stand->body.append(antwort->read(hoechst + 1 - stand->body.size()));
        if (stand->body.size() > hoechst) abbrechen(zuViel());
    });
    QObject::connect(antwort, &QNetworkReply::redirected, netz, [antwort, abbrechen](const QUrl& wohin) {
        // A redirect target may be relative, so it is resolved against the reply's address before
        // it is checked.
        const QUrl ziel = antwort->url().resolved(wohin);
        if (downloadAdresseErlaubt(ziel.toString())) {
            // Under the user-verified policy the request goes on to the new address only after
            // this signal.
            emit antwort->redirectAllowed();
            return;
        }
        const QString z = ziel.toDisplayString();
        abbrechen(tr2(QStringLiteral("Der Update-Server leitet auf eine Adresse weiter, die keine https-Adresse ist: %1").arg(z),
                      QStringLiteral("The update server redirects to an address that is not an https address: %1").arg(z)));
    });
    // As a child of the reply, the timer is deleted with it.
    auto* uhr = new QTimer(antwort);
    uhr->setSingleShot(true);
    QObject::connect(uhr, &QTimer::timeout, netz, [abbrechen, ms = grenzen.gesamtMs] {
        // Whole seconds, rounded up and at least 1: 1500 ms reads as 2 s, 0 ms as 1 s.
        abbrechen(tr2(QStringLiteral("Der Update-Server hat nicht binnen %1 s geantwortet.").arg(std::max(1, (ms + 999) / 1000)),
                      QStringLiteral("The update server did not answer within %1 s.").arg(std::max(1, (ms + 999) / 1000))));
    });
    uhr->start(std::max(0, grenzen.gesamtMs));
    QObject::connect(antwort, &QNetworkReply::finished, netz, [versprechen, antwort, netz, laufend, stand, hoechst, zuViel, uhr] {
        uhr->stop();
        const QVariant status = antwort->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        std::optional<UpdateResult> r;
        if (!stand->abbruch) {
            // Picks up bytes not yet taken by the readyRead handler, under the same bound. After
            // an abort the body no longer matters.
            stand->body.append(antwort->read(hoechst + 1 - stand->body.size()));
            if (stand->body.size() > hoechst) stand->abbruch = zuViel();
        }
        // The order matters. Our own reason comes before the error that abort() sets, and the HTTP
        // status before Qt's error, because Qt reports a 404 as an error too and the message
        // should name the number.
        if (stand->abbruch)
            r = UpdateError{*stand->abbruch};
        else if (status.isValid() && status.toInt() != 200)
            r = UpdateError{QStringLiteral("Server antwortete mit ") + QString::number(status.toInt())};
        else if (antwort->error() != QNetworkReply::NoError)
            r = UpdateError{antwort->errorString()};
        // Deletion waits for the event loop because this code runs inside a signal of the reply,
        // which must outlive the call.
        antwort->deleteLater();
        netz->deleteLater();
        if (r) {
            versprechen->addResult(std::move(*r));
            versprechen->finish();
            return;
        }
        // The answer comes from outside and may be up to the bound: it is parsed on a
        // worker, which completes the future, so the event loop goes on meanwhile.
        QThreadPool::globalInstance()->start([versprechen, body = std::move(stand->body), laufend] {
            versprechen->addResult(werteManifestAus(body, laufend));
            versprechen->finish();
        });
    });
    return zukunft;
}

// Compares piece by piece as numbers and ignores what follows a "+". 1.10.0 is above 1.9.3 because
// 10 - 9 is positive, and 1.2 equals 1.2.0+7. Only the sign of the result has a meaning.
int compareVersions(const QString& a, const QString& b) {
    const QStringList x = a.section(u'+', 0, 0).split(u'.');
    const QStringList y = b.section(u'+', 0, 0).split(u'.');
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        const QString p = i < x.size() ? ziffern(x[i]) : QString();
        const QString q = i < y.size() ? ziffern(y[i]) : QString();
        if (p == q) continue;
        // Pieces longer than a 64-bit number are compared as digit strings.
        if (p.size() <= 18 && q.size() <= 18) {
            // Numbers of up to 18 digits fit in 64 bits, and so does their difference; an empty
            // piece converts to 0. The clamp keeps the sign when the difference exceeds an int,
            // and its lower end leaves a value that can still be negated.
            const qint64 d = p.toLongLong() - q.toLongLong();
            return int(std::clamp<qint64>(d, INT_MIN + 1, INT_MAX));
        }
        // Without leading zeros the longer number is the larger one. At equal length the order of
        // the digits as text is also their numeric order.
        if (p.size() != q.size()) return p.size() < q.size() ? -1 : 1;
        return p < q ? -1 : 1;
    }
    return 0;
}

// The last reported version is compared as text, not by compareVersions: after "1.2" was reported,
// "1.2.0" is due again, and so is an older version if that is now offered.
bool hinweisFaellig(bool an, bool vorstellungSichtbar, const QString& angeboten, const QString& zuletztGemeldet) {
    const QString o = angeboten.trimmed();
    return an && !vorstellungSichtbar && !o.isEmpty() && o != zuletztGemeldet.trimmed();
}

// Installers are recognised by the ending of the name alone, without looking at the disk. The
// folder test does read the disk, so it needs a real path rather than a bare file name.
UpdateDatei updateDateiArt(const QString& nameOderPfad, bool windows) {
    const QString n = nameOderPfad.toLower();
    if (windows)
        return n.endsWith(u".exe") || n.endsWith(u".msi") ? UpdateDatei::installationsprogramm : UpdateDatei::falsch;
    if (n.endsWith(u".deb")) return UpdateDatei::installationsprogramm;
    return istProgrammOrdner(nameOderPfad) ? UpdateDatei::programmpaket : UpdateDatei::falsch;
}

bool ausDemStore(const QString& programmPfad) { return programmPfad.toLower().contains(QStringLiteral("\\windowsapps\\")); }
bool ausDemStore() { return ausDemStore(QCoreApplication::applicationFilePath()); }

// ---- Opening ----

Oeffner systemOeffner() {
    return [](const QUrl& u) { return QDesktopServices::openUrl(u); };
}

// False covers both a refused address, for which the opener is not called, and an opener that
// failed.
bool openInBrowser(const QString& adresse, const Oeffner& oeffner) {
    if (!downloadAdresseErlaubt(adresse)) return false;
    return oeffner(QUrl(adresse.trimmed(), QUrl::StrictMode));
}

QString digestAbgelehntText() {
    return tr2(QStringLiteral("Die gewählte Datei ist nicht der veröffentlichte Download dieser Version. Nichts wurde installiert."),
               QStringLiteral("The chosen file is not the published download of this version. Nothing was installed."));
}

// stat follows links, so a link to a folder is digested as that folder. For a file the result is
// the plain SHA-256 of its content; for a folder it is that of the list built by ordnerDigest.
// Throws DateiFehler when something cannot be read.
QString sha256Von(const QString& pfad) {
    struct stat st {};
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0)
        throw DateiFehler(pfad + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
    return QString::fromLatin1(S_ISDIR(st.st_mode) ? ordnerDigest(pfad) : dateiDigest(pfad));
}

// A blank expected digest never matches, so a release without one cannot be installed. An
// unreadable path counts as a mismatch. Upper and lower case hex are equal.
bool digestPasst(const QString& pfad, const QString& erwartet) {
    if (erwartet.trimmed().isEmpty()) return false;
    try {
        return sha256Von(pfad).compare(erwartet.trimmed(), Qt::CaseInsensitive) == 0;
    } catch (const DateiFehler&) {
        return false;
    }
}

// The digest is checked before the opener is called. Success means that the opener accepted the
// file, not that the installation has finished.
UpdateSchritt openInstaller(const QString& pfad, const QString& erwartet, const Oeffner& oeffner) {
    if (!fuehrtZuRegulaererDatei(pfad) || !digestPasst(pfad, erwartet)) return {false, digestAbgelehntText()};
    if (!oeffner(QUrl::fromLocalFile(QFileInfo(pfad).absoluteFilePath())))
        return {false, QStringLiteral("Konnte nicht geöffnet werden: ") + pfad};
    return {true, {}};
}

// ---- Installing a program folder ----

std::optional<QString> currentAppBundlePath(const QString& programmPfad) {
    const QFileInfo exe(programmPfad);
    const QDir bin = exe.absoluteDir();
    // For ROOT/bin/program the result is ROOT, provided that ROOT also has a lib folder. An empty
    // path needs its own test, since it would otherwise be resolved against the working folder.
    if (programmPfad.isEmpty() || bin.dirName() != u"bin") return std::nullopt;
    const QString ordner = QDir::cleanPath(bin.filePath(QStringLiteral("..")));
    if (!istProgrammOrdner(ordner)) return std::nullopt;
    return ordner;
}
std::optional<QString> currentAppBundlePath() { return currentAppBundlePath(QCoreApplication::applicationFilePath()); }

// The target must not exist yet, because mkdir fails on an existing one. On an exception the
// partial copy stays, and the caller has to remove it.
void kopiereBaum(const QString& von, const QString& nach) {
    struct stat st {};
    if (::lstat(QFile::encodeName(von).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw DateiFehler(von + QStringLiteral(": kein Ordner"));
    // Writable while it is filled; its own permission bits come last.
    if (::mkdir(QFile::encodeName(nach).constData(), 0700) != 0)
        throw DateiFehler(nach + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
    for (const QString& n : QDir(von).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QString q = QDir(von).filePath(n), z = QDir(nach).filePath(n);
        struct stat e {};
        if (::lstat(QFile::encodeName(q).constData(), &e) != 0)
            throw DateiFehler(q + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
        if (S_ISDIR(e.st_mode)) {
            kopiereBaum(q, z);
        } else if (S_ISREG(e.st_mode)) {
            kopiereRegulaereDatei(q, z);
            // The owner's execute bit enters ordnerDigest, so the copy must carry it to match the
            // expected digest.
            if (::chmod(QFile::encodeName(z).constData(), e.st_mode & 07777) != 0)
                throw DateiFehler(z + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
        } else if (S_ISLNK(e.st_mode)) {
            // The link is recreated with the same target text, so a relative link points inside
            // the copy and the digest line stays the same.
            if (::symlink(QFile::encodeName(linkText(q)).constData(), QFile::encodeName(z).constData()) != 0)
                throw DateiFehler(z + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
        } else {
            throw DateiFehler(q + QStringLiteral(": weder Ordner noch Datei noch Verknüpfung"));
        }
    }
    // Set last because a folder with mode 0555, for example, could not be filled by its owner.
    if (::chmod(QFile::encodeName(nach).constData(), st.st_mode & 07777) != 0)
        throw DateiFehler(nach + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
}

// Copies first, checks the copy, then swaps. Until the swap the target is untouched, so failures
// up to that point cost only the copy.
UpdateSchritt tauscheProgrammOrdner(const QString& neu, const QString& zielRoh, const QString& erwartet,
                                    const BaumKopierer& kopieren, const OrdnerTauscher& tauschen) {
    // Removes a trailing slash, with which fileName() would be empty and the names below would
    // lose the folder's name.
    const QString ziel = QDir::cleanPath(zielRoh);
    const QFileInfo zi(ziel);
    const QString stempel = QString::number(jetztMikros());
    // For /opt/kulisso and a stamp of 42 the names are /opt/.kulisso.neu-42 and
    // /opt/.kulisso.alt-42. Lying beside the target, the folders can be swapped by renames within
    // one directory.
    const QString kopie = zi.absoluteDir().filePath(QStringLiteral(".") + zi.fileName() + QStringLiteral(".neu-") + stempel);
    const QString alt = zi.absoluteDir().filePath(QStringLiteral(".") + zi.fileName() + QStringLiteral(".alt-") + stempel);
    // Only for failures that leave the old version at the target, because the message says so.
    auto scheitern = [&](const QString& grund) {
        entferneBaumStill(kopie);
        return UpdateSchritt{false, tr2(QStringLiteral("Update nicht installiert, die bisherige Version bleibt: "),
                                        QStringLiteral("Update not installed, the present version stays: ")) + grund};
    };

    try {
        kopieren(neu, kopie);
    } catch (const std::exception& e) {
        return scheitern(QString::fromUtf8(e.what()));
    }
    if (!istProgrammOrdner(kopie)) return scheitern(QStringLiteral("bin/ oder lib/ fehlt in der Kopie"));
    // Checks the copy rather than the source, so a change to the source during copying, or a
    // faulty copy, is noticed before anything is swapped.
    if (!digestPasst(kopie, erwartet)) return scheitern(digestAbgelehntText());

    // In one step: afterwards the old folder lies under the copy's name.
    try {
        // True means exchanged, so removing the copy's path now removes the old version. False is
        // taken as "not supported, nothing moved" and leads to the two renames below.
        if (tauschen(kopie, ziel)) {
            entferneBaumStill(kopie);
            return {true, {}};
        }
    } catch (const std::exception& e) {
        return scheitern(QString::fromUtf8(e.what()));
    }
    // The file system cannot exchange: the old folder aside, then the new one in.
    try {
        // From here until the copy is moved in, nothing lies at the target. If that second move
        // fails, the old folder is moved back.
        verschiebe(ziel, alt);
    } catch (const std::exception& e) {
        return scheitern(QString::fromUtf8(e.what()));
    }
    try {
        verschiebe(kopie, ziel);
    } catch (const std::exception& e) {
        try {
            verschiebe(alt, ziel);
        } catch (const std::exception& zurueck) {
            // The old folder stays under its hidden name; say where, so it can be put back.
            return UpdateSchritt{false, QString::fromUtf8(e.what()) + QStringLiteral("; ") + QString::fromUtf8(zurueck.what())};
        }
        // The old folder is back at the target here, so the message is true and the unused copy
        // can go.
        return scheitern(QString::fromUtf8(e.what()));
    }
    // The new version is already in place, so a remainder of the old folder does not turn the
    // result into a failure.
    entferneBaumStill(alt);
    return {true, {}};
}

UpdateSchritt installAppBundleUpdate(const QString& pfad, const QString& erwartet) {
    const std::optional<QString> jetzt = currentAppBundlePath();
    if (!jetzt)
        return {false, tr2(QStringLiteral("Kulisso läuft nicht aus einem Programmordner mit bin/ und lib/."),
                           QStringLiteral("Kulisso does not run from a program folder with bin/ and lib/."))};
    if (!QFileInfo(pfad).isDir()) return {false, QStringLiteral("Datei nicht gefunden: ") + pfad};
    // Refuses a wrong folder before the effort of copying it; tauscheProgrammOrdner checks its
    // copy once more.
    if (!digestPasst(pfad, erwartet)) return {false, digestAbgelehntText()};
    UpdateSchritt r = tauscheProgrammOrdner(pfad, *jetzt, erwartet);
    if (!r.ok) return r;
    // The new program starts once this one has quit and released its files; the path is
    // an argument of the fixed script text, never part of it.
    const QString programm = QDir(*jetzt).filePath(QStringLiteral("bin/") + QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // The shell takes the text after the script as $0 and the program's path as $1, so spaces or
    // quotes in the path do no harm. This function does not quit the program; that is left to the
    // caller. If the shell cannot be started, the update still counts as installed and only the
    // message asks for a restart.
    if (!QProcess::startDetached(QStringLiteral("/bin/sh"),
                                 {QStringLiteral("-c"), QStringLiteral("sleep 1.5; exec \"$1\""), QStringLiteral("kulisso-neustart"), programm}))
        r.meldung = tr2(QStringLiteral("Installiert. Bitte Kulisso neu starten."), QStringLiteral("Installed. Please start Kulisso again."));
    return r;
}

}  // namespace kulisso
