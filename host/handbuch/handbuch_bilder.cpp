// A build step: the program's own start with the example production, each tab shown in
// turn and photographed, and the manual written with the pictures in it. Runs offscreen
// with a support folder, preferences and instance socket of its own, so a Kulisso that
// the developer has open is neither asked nor touched.
//
// Arguments: the manual's text (with its markers) and the folder to write both help pages
// to. Exits non-zero, with the reason on stderr, when a tab cannot be shown or a page
// cannot be written.

#include "instanz_wache.h"
#include "kulisso_anwendung.h"
#include "main_window.h"
#include "programm_lauf.h"
#include "providers/app_state.h"
#include "screens/shell/main_shell.h"
#include "utils/hilfe/handbuch_bilder.h"
#include "utils/hilfe/hilfe_seiten.h"
#include "views/programm/tab_tabelle.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <stdexcept>

using namespace kulisso;

namespace {

// How long a tab is given to settle before its picture: the switch's fade, page pictures
// of the prompt book drawn on workers, a waveform read.
constexpr int kRuheMs = 1200;
// How long a tab may take to show at all before the pictures are given up.
constexpr int kReiterGrenzeMs = 120000;
// Pictures are made in the window's size and stored narrower, as the page shows them.
constexpr int kBildBreite = 960;

QString g_fehler;

QString lesen(const QString& pfad) {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error((pfad + QStringLiteral(": ") + f.errorString()).toStdString());
    return QString::fromUtf8(f.readAll());
}

void schreiben(const QString& pfad, const QByteArray& bytes) {
    QSaveFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw std::runtime_error((pfad + QStringLiteral(": ") + f.errorString()).toStdString());
}

QByteArray alsPng(const QImage& bild) {
    const QImage klein = bild.scaledToWidth(kBildBreite, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    if (!klein.save(&puffer, "PNG")) throw std::runtime_error("PNG");
    return bytes;
}

// Shows the tabs of `ids` one after the other, each after the last one's picture, then
// writes the pages and closes the window (the program's own quit).
class Fotograf : public QObject {
public:
    Fotograf(MainWindow& fenster, QString vorlage, QString aus)
        : QObject(&fenster), fenster_(fenster), vorlage_(std::move(vorlage)), aus_(std::move(aus)) {
        ids_ = handbuchBildMarken(vorlage_);
    }

    void anfangen() {
        shell_ = fenster_.findChild<MainShell*>();
        auto* state = fenster_.findChild<AppState*>();
        if (!shell_ || !state) return abbrechen(QStringLiteral("Das Programm ist nicht gestartet."));
        shell_->splashWeg();
        state->loadExampleProduction();
        naechster();
    }

private:
    void naechster() {
        if (ids_.isEmpty()) return fertig();
        const QString id = ids_.first();
        const int index = tabIndex(id);
        if (index < 0) return abbrechen(QStringLiteral("Unbekannter Reiter: ") + id);
        shell_->_switchTab(index);
        warteAufReiter(id, index, QDeadlineTimer(kReiterGrenzeMs));
    }

    // The switch ends after the old tab's fade, which a slow machine (a loaded build
    // machine, a checked build) may reach long after the fade's own length: wait for
    // the tab, then give it its time to settle.
    void warteAufReiter(const QString& id, int index, QDeadlineTimer grenze) {
        if (shell_->sichtbarerTab() != index) {
            if (grenze.hasExpired()) return abbrechen(QStringLiteral("Der Reiter zeigt sich nicht: ") + id);
            QTimer::singleShot(100, this, [this, id, index, grenze] { warteAufReiter(id, index, grenze); });
            return;
        }
        QTimer::singleShot(kRuheMs, this, [this, id, index] {
            try {
                bilder_.insert(id, {tabTabelle()[index].labelDe, alsPng(fenster_.grab().toImage())});
            } catch (const std::exception& e) {
                return abbrechen(QString::fromUtf8(e.what()));
            }
            ids_.removeFirst();
            naechster();
        });
    }

    void fertig() {
        try {
            QDir().mkpath(aus_);
            schreiben(QDir(aus_).filePath(QLatin1String(kHilfeHandbuch)), handbuchMitBildern(vorlage_, bilder_).toUtf8());
            // The reference page as the resources hold it: the two pages are copied together.
            schreiben(QDir(aus_).filePath(QLatin1String(kHilfeNachschlagewerk)),
                      lesen(QStringLiteral(":/assets/hilfe/") + QLatin1String(kHilfeNachschlagewerk)).toUtf8());
        } catch (const std::exception& e) {
            return abbrechen(QString::fromUtf8(e.what()));
        }
        fenster_.close();
    }

    void abbrechen(const QString& grund) {
        g_fehler = grund;
        fenster_.close();
    }

    MainWindow& fenster_;
    MainShell* shell_ = nullptr;
    QString vorlage_;
    QString aus_;
    QStringList ids_;
    QMap<QString, HandbuchBild> bilder_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Aufruf: %s VORLAGE AUSGABEORDNER\n", argv[0]);
        return 2;
    }
    // A run of its own: support folder, preferences and instance socket in a temporary
    // folder, German, no greeting of a first start. The home too: the productions folder
    // (~/Kulisso) follows from it, and the example production and the new one of the
    // pictures must not land among the productions of whoever builds.
    QTemporaryDir eigen;
    if (!eigen.isValid()) return 1;
    qputenv("KULISSO_DATEN", QFile::encodeName(eigen.filePath(QStringLiteral("daten"))));
    const QString heim = eigen.filePath(QStringLiteral("heim"));
    qputenv("HOME", QFile::encodeName(heim));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(heim + QStringLiteral("/.config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(heim + QStringLiteral("/.local/share")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(heim + QStringLiteral("/.local/state")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(heim + QStringLiteral("/.cache")));
    // The runtime folder of the build's own, private as it must be.
    const QString laufzeit = eigen.filePath(QStringLiteral("laufzeit"));
    if (!QDir().mkpath(laufzeit) || !QFile::setPermissions(laufzeit, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return 1;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(laufzeit));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    KulissoAnwendung qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kulisso"));
    QApplication::setOrganizationName(QStringLiteral("Kulisso"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, eigen.filePath(QStringLiteral("einstellungen")));
    QSettings().setValue(QStringLiteral("onboarding_seen_v1"), true);

    QString vorlage;
    try {
        vorlage = lesen(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const QString aus = QString::fromLocal8Bit(argv[2]);

    InstanzWache wache(eigen.filePath(QStringLiteral("laufzeit")));
    const int code = programmLaufen({}, wache, [&](MainWindow& fenster) {
        fenster.resize(1280, 800);
        if (auto* state = fenster.findChild<AppState*>()) state->setAppLocale(QStringLiteral("de"));
        auto* f = new Fotograf(fenster, vorlage, aus);
        QTimer::singleShot(0, f, [f] { f->anfangen(); });
    });
    if (!g_fehler.isEmpty()) {
        std::fprintf(stderr, "Handbuch: %s\n", qPrintable(g_fehler));
        return 1;
    }
    return code;
}
