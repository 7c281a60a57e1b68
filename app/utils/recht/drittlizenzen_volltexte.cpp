/*
 * Feeds the licence page and the GPL summary from one JSON table in a Qt resource file.
 * `drittlizenzenAnmelden` finds and registers that file once and then adds `tabelleLesen` as a
 * source; until this has happened the paths under :/lizenzen/ yield nothing and the readers see an
 * empty table. `LizenzRegister::lesen` runs the sources, which parse the table anew and pass
 * entries to the reader until it declines. A mutex guards the shared list of sources.
 */
#include "utils/recht/drittlizenzen_volltexte.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QResource>

namespace kulisso {

namespace {

// Made on first use, like the two below, so registering also works while other files' static
// objects are still being built.
QMutex& sperre() {
    static QMutex m;
    return m;
}

QList<LizenzRegister::Quelle>& alleQuellen() {
    static QList<LizenzRegister::Quelle> q;
    return q;
}

// Read only while `tabelleFinden` runs, so a path must be set before the first
// `drittlizenzenAnmelden`.
QString& lizenzDateiSeam() {
    static QString p;
    return p;
}

// A missing file gives an empty text, which `lizenzEintragText` leaves out.
QString ressource(const QString& name) {
    QFile f(QStringLiteral(":/lizenzen/") + name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// A missing or unreadable table gives an empty array, so callers simply loop over nothing.
QJsonArray tabelleDerFassung() {
    QFile f(QStringLiteral(":/lizenzen/tabelle.json"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).array();
}

// The entries of the table, read at every pass so the page always shows the files.
void tabelleLesen(const LizenzRegister::Leser& leser) {
    for (const QJsonValue& v : tabelleDerFassung()) {
        const QJsonObject e = v.toObject();
        QStringList pakete;
        for (const QJsonValue& p : e.value(QStringLiteral("pakete")).toArray()) pakete << p.toString();
        QStringList dateien;
        for (const QJsonValue& d : e.value(QStringLiteral("dateien")).toArray()) dateien << d.toString();
        const QString quelle = e.value(QStringLiteral("quelle")).toString();
        const QString lizenz = e.value(QStringLiteral("lizenz")).toString();
        QString hinweis = quelle + QStringLiteral(" ") + e.value(QStringLiteral("version")).toString() +
                          QStringLiteral("\nLizenz / Licence: ") + lizenz + QStringLiteral("\nPakete / Packages: ") +
                          pakete.join(QStringLiteral(", "));
        QStringList rollen;
        for (const QJsonValue& r : e.value(QStringLiteral("rollen")).toArray()) rollen << r.toString();
        // The role decides only the label before the file names.
        if (rollen.contains(QStringLiteral("programm")))
            hinweis += QStringLiteral("\nEigenständiges Programm, nicht gelinkt / Separate program, not linked: ") +
                       dateien.join(QStringLiteral(", "));
        else
            hinweis += QStringLiteral("\nDateien / Files: ") + dateien.join(QStringLiteral(", "));
        const QString notiz = e.value(QStringLiteral("hinweis")).toString();
        if (!notiz.isEmpty()) hinweis += QLatin1Char('\n') + notiz;
        QStringList texte;
        for (const QJsonValue& t : e.value(QStringLiteral("texte")).toArray())
            texte << ressource(QStringLiteral("lizenz-") + t.toString() + QStringLiteral(".txt"));
        const QString copyright = ressource(e.value(QStringLiteral("copyright")).toString());
        // The entry is listed under its source name alone; the single packages stand in the
        // notice.
        if (!leser({{quelle}, lizenzEintragText(hinweis, copyright, texte), lizenz})) return;
    }
}

std::optional<QString> tabelleFinden() {
    QStringList orte;
    if (!lizenzDateiSeam().isEmpty()) orte << lizenzDateiSeam();
    const QString bin = QCoreApplication::applicationDirPath();
    // `applicationDirPath` needs the application object to exist already.
    orte << bin + QStringLiteral("/kulisso-lizenzen.rcc") << bin + QStringLiteral("/../share/kulisso/kulisso-lizenzen.rcc");
    for (const QString& o : orte)
        if (QFileInfo(o).isFile()) return QDir::cleanPath(o);
    return std::nullopt;
}

}  // namespace

void LizenzRegister::anmelden(Quelle quelle) {
    QMutexLocker l(&sperre());
    alleQuellen().append(std::move(quelle));
}

void LizenzRegister::lesen(const Leser& leser) {
    QList<Quelle> quellen;
    {
        // The lock covers only the copy. QMutex is not recursive, so a source or reader that
        // called the registry under it would block forever.
        QMutexLocker l(&sperre());
        quellen = alleQuellen();
    }
    bool weiter = true;
    // Sources return nothing, so the wrapper notes the reader's answer to keep the next source
    // from starting. It holds the latest answer only: a source must stop at the first false.
    const Leser mitEnde = [&](const LizenzEintrag& e) { return weiter = leser(e); };
    for (const Quelle& q : quellen) {
        q(mitEnde);
        if (!weiter) return;
    }
}

int LizenzRegister::quellen() {
    QMutexLocker l(&sperre());
    return int(alleQuellen().size());
}

void LizenzRegister::leeren() {
    QMutexLocker l(&sperre());
    alleQuellen().clear();
}

QList<GplBestandteil> gplBestandteile() {
    QList<GplBestandteil> r;
    for (const QJsonValue& v : tabelleDerFassung()) {
        const QJsonObject e = v.toObject();
        GplBestandteil b;
        b.lizenz = e.value(QStringLiteral("lizenz")).toString();
        // "LGPL", "AGPL" and "GPL" alike: every licence of the GPL family.
        if (!b.lizenz.contains(QStringLiteral("GPL"))) continue;
        b.quelle = e.value(QStringLiteral("quelle")).toString();
        for (const QJsonValue& w : e.value(QStringLiteral("wege")).toArray()) {
            QStringList schritte;
            for (const QJsonValue& s : w.toArray()) schritte << s.toString();
            // Empty routes are dropped, so a stored route has at least one step.
            if (!schritte.isEmpty()) b.wege << schritte;
        }
        for (const QJsonValue& rolle : e.value(QStringLiteral("rollen")).toArray()) b.rollen << rolle.toString();
        r << b;
    }
    return r;
}

void setLizenzDatei(const QString& rccPfad) { lizenzDateiSeam() = rccPfad; }

QString lizenzEintragText(const QString& hinweis, const QString& copyright, const QStringList& texte) {
    // The notice comes first even when empty; "A\n", "" and {"B", " "} give "A", an empty line,
    // "B".
    QStringList teile{hinweis.trimmed()};
    if (!copyright.trimmed().isEmpty()) teile << copyright.trimmed();
    for (const QString& t : texte)
        if (!t.trimmed().isEmpty()) teile << t.trimmed();
    return teile.join(QStringLiteral("\n\n"));
}

bool drittlizenzenAnmelden() {
    static bool gelaufen = false;
    static bool gefunden = false;
    if (gelaufen) return gefunden;
    // Set before the search, so a failure is remembered too: a table that appears later is not
    // picked up by this process. Nor does a call after `LizenzRegister::leeren` add the source
    // again.
    gelaufen = true;
    const std::optional<QString> datei = tabelleFinden();
    // The search result is tested first, so the path is only read when there is one.
    gefunden = datei && QResource::registerResource(*datei);
    if (gefunden) LizenzRegister::anmelden(tabelleLesen);
    return gefunden;
}

}  // namespace kulisso
