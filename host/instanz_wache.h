#pragma once
// One running Kulisso per user.
//
// The first start listens on a local socket in the user's runtime folder. A later start
// connects there, hands over what it was asked to open (as URLs, relative paths already
// made absolute against its own working folder), waits for the running program to
// confirm and ends; the running program raises its window and queues the files. A socket
// left behind by a program that crashed refuses connections; the next start removes it
// and listens itself. A lock file beside the socket keeps two starts at the same moment
// from both becoming the first.
//
// Message of a later start: one line of JSON, {"urls": [text, ...]}; answer: "ok\n".

#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QUrl>

namespace kulisso {

class InstanzWache : public QObject {
    Q_OBJECT
public:
    enum class Ergebnis {
        Erste,         // no other instance: this one now listens
        Uebergeben,    // the running instance took the URLs
        KeineAntwort,  // an instance accepted the connection but never confirmed
    };

    // `ordner`: the folder of the socket and the lock file.
    explicit InstanzWache(QString ordner = standardOrdner(), QObject* parent = nullptr);

    // The folder of the socket: the user's runtime folder ($XDG_RUNTIME_DIR), else a
    // folder "kulisso-<uid>" in the temporary folder, else one in the user's cache
    // folder. Each is used only when it is a real folder (no link) that belongs to this
    // user and that no one else may enter; a folder this creates gets mode 0700. Empty
    // when none qualifies: then there is no guard, but never a socket under a fixed
    // name in a folder that others share.
    static QString standardOrdner();
    static QString laufzeitOrdner(const QString& xdgLaufzeit, const QString& temp, const QString& ausweich);
    // Whether `ordner` (created with 0700 when `anlegen` and missing) is a folder of
    // this user's own that group and others cannot enter.
    static bool istEigenerPrivaterOrdner(const QString& ordner, bool anlegen);
    QString adresse() const;

    // Command-line arguments as URLs: addresses with a scheme stay what they are, every
    // other argument counts as a local path, relative ones taken from `arbeitsordner`.
    static QList<QUrl> alsUrls(const QStringList& argumente, const QString& arbeitsordner);

    // Hands `urls` to a running instance, or becomes the running instance.
    Ergebnis beanspruchen(const QList<QUrl>& urls);

signals:
    // URLs handed over by a later start (possibly none: it only wants the window).
    void urlsErhalten(const QList<QUrl>& urls);

private:
    void neueVerbindung();

    QString ordner_;
    QLocalServer server_;
};

}  // namespace kulisso
