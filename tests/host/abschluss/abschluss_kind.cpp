// A run of the program for the quit tests: the executable's own start and quit, with one
// worker made busy. Arguments: the case and the folder with its material. Once the worker
// is busy (and the state holds a change not yet written) it prints "beschaeftigt"; a line
// "schliessen" on its input then gives the shell's quit command, a SIGTERM ends it like the program.

#include "instanz_wache.h"
#include "kulisso_anwendung.h"
#include "main_window.h"
#include "programm_lauf.h"
#include "providers/app_state.h"
#include "providers/app_state_textbook_ops.h"
#include "services/medien/media_player.h"
#include "services/seitenbilder/seitenbilder.h"
#include "services/sitzung/sync_service.h"
#include "services/uebertitel/pdf_text.h"
#include "utils/dateien/show_paket.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QShortcut>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <zip.h>

#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace kulisso;

namespace {

QString g_fall;
// The case's player; goes before the application object.
MediaPlayerPtr g_player;
PlayerAbo g_abo;

// The state holds a change that only the quit's save writes, then the parent is told.
void beschaeftigtMelden(AppState& state) {
    static bool gemeldet = false;
    if (std::exchange(gemeldet, true)) return;
    state.newProduction(QStringLiteral("Abschluss ") + g_fall);
    std::fputs("beschaeftigt\n", stdout);
    std::fflush(stdout);
}

void seitenZeichnen(AppState& state, const QString& material) {
    const QString pfad = QDir(material).filePath(QStringLiteral("regiebuch.pdf"));
    Seitenbilder& bilder = Seitenbilder::instanz();
    QObject::connect(&bilder, &Seitenbilder::fertig, &state, [&state](const SeiteFertig&) {
        // Busy: one page is done, the rest of the book is still being drawn.
        beschaeftigtMelden(state);
    });
    bilder.masse(pfad, [pfad](const QList<double>& masse, const QString&) {
        Seitenbilder::instanz().nachzeichnen(pfad, 0, int(masse.size()));
    });
}

// The package: the production of the state and many media files, made here, then
// unpacked the way the production dialog does it, off the GUI thread.
void paketEntpacken(AppState& state, const QString& material) {
    const QString paket = QDir(material).filePath(QStringLiteral("gross.kulissozip"));
    state.newProduction(QStringLiteral("Im Paket"));
    const std::string json = state.exportProductionJson(state.currentProd)->toStdString();
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(paket).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) std::abort();
    QByteArray medium(512 * 1024, '\0');
    for (qsizetype i = 0; i < medium.size(); ++i) medium[i] = char((i * 7919) >> 3);
    zip_source_t* s = zip_source_buffer(za, json.data(), json.size(), 0);
    zip_file_add(za, "produktion.json", s, ZIP_FL_ENC_UTF_8);
    for (int i = 0; i < 400; ++i) {
        s = zip_source_buffer(za, medium.constData(), zip_uint64_t(medium.size()), 0);
        const zip_int64_t k = zip_file_add(za, QStringLiteral("medien/klang_%1.wav").arg(i).toUtf8().constData(), s,
                                           ZIP_FL_ENC_UTF_8);
        zip_set_file_compression(za, zip_uint64_t(k), ZIP_CM_STORE, 0);
    }
    if (zip_close(za) != 0) std::abort();

    auto* melder = new QObject(&state);
    const Fortschritt fortschritt = [melder, &state](int, int) {
        QMetaObject::invokeMethod(melder, [&state] { beschaeftigtMelden(state); }, Qt::QueuedConnection);
    };
    const QString medien = state._paketMedienDir();
    const QString textbuecher = AppStateTextbookOps::_textbookDir(state);
    (void)QtConcurrent::run([paket, medien, textbuecher, fortschritt] {
        bool unlesbar = false;
        return AppState::_paketLesen(paket, medien, textbuecher, fortschritt, &unlesbar);
    });
}

void texterkennung(AppState& state, const QString& material) {
    QFile f(QDir(material).filePath(QStringLiteral("scan.pdf")));
    if (!f.open(QIODevice::ReadOnly)) std::abort();
    PdfTextLeser::instanz().lesen(
        f.readAll(), 1, std::nullopt, [&state](int, int) { beschaeftigtMelden(state); }, {}, false, nullptr,
        [](const PdfLesungAntwort&) {});
}

void videoSpielen(AppState& state, const QString& material) {
    g_player = erzeugePlayer(false);
    g_abo = g_player->aufSpielt([&state](bool spielt) {
        if (spielt) beschaeftigtMelden(state);
    });
    g_player->oeffnen(QDir(material).filePath(QStringLiteral("film.mp4")), true);
}

void sitzungHosten(AppState& state, MainWindow& fenster) {
    auto* dienst = fenster.findChild<SyncService*>();
    if (!dienst) std::abort();
    // A port found free can be taken by another test before the host listens on it: a
    // few tries, each with a port found free again.
    for (int versuch = 0; versuch < 20 && !dienst->isHost; ++versuch) {
        QTcpServer frei;
        frei.listen(QHostAddress::LocalHost, 0);
        const int port = frei.serverPort();
        frei.close();
        dienst->startHost(QStringLiteral("4711"), QStringLiteral("Regie"), QStringLiteral("Regie"), std::nullopt, true,
                          std::nullopt, port);
    }
    auto* uhr = new QTimer(&state);
    QObject::connect(uhr, &QTimer::timeout, &state, [dienst, &state] {
        if (dienst->isHost) beschaeftigtMelden(state);
    });
    uhr->start(20);
}

void beschaeftigen(MainWindow& fenster, const QString& material) {
    auto* state = fenster.findChild<AppState*>();
    if (!state) std::abort();

    // "schliessen": the shell's quit key (Ctrl+Q), as the user quits.
    auto* eingabe = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &fenster);
    QObject::connect(eingabe, &QSocketNotifier::activated, &fenster, [&fenster, eingabe] {
        char puffer[64];
        const ssize_t n = ::read(STDIN_FILENO, puffer, sizeof puffer);
        if (n <= 0) {
            eingabe->setEnabled(false);
            return;
        }
        if (!QByteArray(puffer, int(n)).contains("schliessen")) return;
        for (QShortcut* k : fenster.findChildren<QShortcut*>())
            if (k->key() == QKeySequence(Qt::CTRL | Qt::Key_Q)) {
                emit k->activated();
                return;
            }
        std::abort();
    });

    if (g_fall == u"seiten") seitenZeichnen(*state, material);
    else if (g_fall == u"paket") paketEntpacken(*state, material);
    else if (g_fall == u"texterkennung") texterkennung(*state, material);
    else if (g_fall == u"video") videoSpielen(*state, material);
    else if (g_fall == u"sitzung") sitzungHosten(*state, fenster);
    else std::abort();
}

}  // namespace

int main(int argc, char** argv) {
    KulissoAnwendung qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kulisso"));
    QApplication::setOrganizationName(QStringLiteral("Kulisso"));
    if (argc < 3) return 2;
    g_fall = QString::fromLocal8Bit(argv[1]);
    const QString material = QString::fromLocal8Bit(argv[2]);
    InstanzWache wache;
    const int code = programmLaufen({}, wache, [material](MainWindow& fenster) {
        // Once the shell stands, as a user would start the work.
        QTimer::singleShot(0, &fenster, [&fenster, material] { beschaeftigen(fenster, material); });
    });
    g_abo = {};
    g_player.reset();
    return code;
}
