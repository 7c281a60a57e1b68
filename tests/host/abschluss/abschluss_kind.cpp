// A run of the program for the quit tests: the executable's own start and quit, with one
// worker made busy, or after every window the shell opens was opened and closed.
// Arguments: the case and the folder with its material. Once the worker is busy (and the
// state holds a change not yet written) it prints "beschaeftigt"; a line "schliessen" on
// its input then gives the shell's quit command (Ctrl+Q), "knopf" the window's close
// button, and a SIGTERM ends it like the program.

#include "instanz_wache.h"
#include "kulisso_anwendung.h"
#include "main_window.h"
#include "programm_lauf.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/einstellungen/settings_screen.h"
#include "screens/shell/main_shell.h"
#include "screens/textbook/seiten_spalte.h"
#include "screens/textbook/textbook_screen.h"
#include "services/showcontrol/midi_in.h"
#include "views/programm/tab_tabelle.h"
#include "gemeinsam/warten.h"
#include "services/medien/media_player.h"
#include "services/seitenbilder/seitenbilder.h"
#include "services/sitzung/sync_service.h"
#include "services/uebertitel/pdf_text.h"
#include "utils/dateien/show_paket.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShortcut>
#include <QTest>
#include <QToolTip>
#include <QWindow>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <zip.h>

#include <cstdio>
#include <memory>
#include <set>
#include <unistd.h>

using namespace kulisso;
using namespace Qt::Literals::StringLiterals;

namespace {

QString g_fall;
// The case's player; goes before the application object.
MediaPlayerPtr g_player;
PlayerAbo g_abo;

// The state holds a change that only the quit's save writes, then the parent is told.
// `neueProduktion` false: the case has made the production of that name itself.
void beschaeftigtMelden(AppState& state, bool neueProduktion = true) {
    static bool gemeldet = false;
    if (std::exchange(gemeldet, true)) return;
    if (neueProduktion) state.newProduction(QStringLiteral("Abschluss ") + g_fall);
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

// The remote listens on the port the test made on its JACK server. The dummy server now
// and then refuses a port registration: the remote is then switched off and on again.
void midiHoeren(AppState& state, const QString& material) {
    QFile f(QDir(material).filePath(QStringLiteral("midi_port")));
    if (!f.open(QIODevice::ReadOnly)) std::abort();
    const QString port = QString::fromUtf8(f.readAll()).trimmed();
    state.setMidiCtrlPort(port);
    state.setMidiCtrlEnabled(true);
    auto* uhr = new QTimer(&state);
    auto versuche = std::make_shared<int>(0);
    QObject::connect(uhr, &QTimer::timeout, &state, [&state, port, versuche] {
        if (state.midiIn && state.midiIn->geraet() == port && !state.midiCtrlFehler) {
            beschaeftigtMelden(state);
        } else if (state.midiCtrlFehler && ++*versuche < 5) {
            state.setMidiCtrlEnabled(false);
            state.setMidiCtrlEnabled(true);
        }
    });
    uhr->start(50);
}

// Every window but the main one is closed as soon as it shows (a dialog rejected, a popup
// or an overlay closed), also inside the loop of a dialog that waits for its answer.
// The kinds of window met are kept for the report.
std::set<QString> g_gesehen;
void fremdeSchliessen(MainWindow& fenster) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == &fenster || !w->isVisible()) continue;
        g_gesehen.insert(QString::fromLatin1(w->metaObject()->className()));
        if (w->windowType() == Qt::ToolTip) continue;
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        else w->close();
    }
}

// A window without a parent that will not close and stays shown, as a dialog, an output
// or a preview left behind by a fault would: the quit must not wait for it.
class FensterDasBleibt : public QWidget {
protected:
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

void ruhe() {
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// As a user who tries everything: on every tab (and every category of the settings),
// the tooltip of every control in view, and a click on every button in view; what a
// click opens (dialogs, menus, file choosers, the tour, previews, the legal texts, the
// manual without a browser) is closed again. Then the parent is told.
void allesOeffnen(AppState& state, MainWindow& fenster) {
    auto* shell = fenster.findChild<MainShell*>();
    if (!shell) std::abort();
    auto* waechter = new QTimer(&fenster);
    QObject::connect(waechter, &QTimer::timeout, &fenster, [&fenster] { fremdeSchliessen(fenster); });
    waechter->start(30);
    // One production with a scene and a cue, so the tabs show their controls.
    state.newProduction(QStringLiteral("Alle Fenster"));
    ruhe();
    // The tab shown, its fade run out.
    const auto zeigen = [&](int tab) {
        shell->_switchTab(tab);
        (void)kulisso::test::warteBis([&] {
            return shell->seite(tab) && shell->seite(tab)->isVisible() && shell->seitenBereich()->blende() == 0;
        });
    };
    const auto seiteDurchgehen = [&](int tab, const QString& kategorie) {
        zeigen(tab);
        auto* einstellungen = qobject_cast<SettingsScreen*>(shell->seite(tabs::einstellungen));
        const auto kategorieZeigen = [&] {
            if (kategorie.isEmpty() || !einstellungen) return;
            einstellungen->kategorieWaehlen(kategorie);
            QTest::qWait(300);
        };
        kategorieZeigen();
        QList<QPointer<QWidget>> inSicht;
        for (QWidget* w : fenster.findChildren<QWidget*>())
            if (w->isVisible()) inSicht << w;
        QList<QPointer<QWidget>> knoepfe;
        for (const QPointer<QWidget>& w : inSicht) {
            if (!w || !w->isVisible()) continue;
            if (!w->toolTip().isEmpty()) {
                QToolTip::showText(w->mapToGlobal(w->rect().center()), w->toolTip(), w);
                g_gesehen.insert(QStringLiteral("QTipLabel"));
                QToolTip::hideText();
            }
            if (w && (qobject_cast<QAbstractButton*>(w) || w->inherits("kulisso::Hoverable"))) knoepfe << w;
        }
        for (const QPointer<QWidget>& k : knoepfe) {
            if (!k || !k->isVisible() || !k->isEnabled() || k->window() != &fenster) continue;
            QTest::mouseClick(k, Qt::LeftButton, Qt::NoModifier, k->rect().center());
            ruhe();
            fremdeSchliessen(fenster);
            if (shell->tourLaeuft()) shell->_finishTour();
            if (!shell->seite(tab) || !shell->seite(tab)->isVisible()) zeigen(tab);
            if (einstellungen && !kategorie.isEmpty() && einstellungen->kategorie() != kategorie) kategorieZeigen();
        }
    };
    for (int tab = 0; tab < tabs::anzahl; ++tab)
        if (tab != tabs::einstellungen) seiteDurchgehen(tab, {});
    for (const QString& k : SettingsScreen::kategorien()) seiteDurchgehen(tabs::einstellungen, k);
    // Once more with the example production: its cues, departments, prompt book and
    // notes bring the rest of the controls into view.
    state.loadExampleProduction();
    ruhe();
    for (int tab = 0; tab < tabs::anzahl; ++tab)
        if (tab != tabs::einstellungen) seiteDurchgehen(tab, {});
    // The guided tour, step by step to its end.
    shell->_startTour(true);
    ruhe();
    for (int i = 0; i < 60 && shell->tourLaeuft(); ++i) {
        shell->_tourNext();
        ruhe();
    }
    if (shell->tourLaeuft()) shell->_finishTour();
    ruhe();
    fremdeSchliessen(fenster);
    ruhe();
    waechter->stop();
    QStringList gesehen(g_gesehen.begin(), g_gesehen.end());
    std::fprintf(stderr, "[ Fenster ] opened: %s\n", qPrintable(gesehen.join(QStringLiteral(", "))));
    // What is left of them once closed (hidden, not yet gone): these no longer hold up the quit.
    QStringList uebrig;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &fenster)
            uebrig << QString::fromLatin1(w->metaObject()->className()) + (w->isVisible() ? u" (shown)"_s : QString()) +
                          u' ' + QString::number(w->width()) + u'x' + QString::number(w->height());
    std::fprintf(stderr, "[ Fenster ] left: %s\n", qPrintable(uebrig.join(QStringLiteral(", "))));
    // Last, one that refuses to close and stays shown: neither the close button nor the
    // quit key may depend on every other window going first.
    auto* bleibt = new FensterDasBleibt;
    bleibt->setWindowTitle(QStringLiteral("bleibt"));
    bleibt->resize(200, 100);
    bleibt->show();
    ruhe();
    if (!bleibt->isVisible()) std::abort();
    beschaeftigtMelden(state);
}

// A page note of the prompt book typed, and the program quit with its quit key at once,
// within the pause after which a note is stored: the text must reach the box.
void seitenNotiz(AppState& state, MainWindow& fenster, const QString& material) {
    auto* shell = fenster.findChild<MainShell*>();
    if (!shell) std::abort();
    state.newProduction(QStringLiteral("Abschluss ") + g_fall);
    const QString ordner = AppStateTextbookOps::_textbookDir(state);
    QDir().mkpath(ordner);
    if (!QFile::copy(QDir(material).filePath(QStringLiteral("regiebuch.pdf")), ordner + QStringLiteral("/buch.pdf"))) std::abort();
    state.currentProduction()->textbookPdfFile = QStringLiteral("buch.pdf");
    state.notifyListeners();
    shell->_switchTab(tabs::textbuch);
    TextbookScreen* buch = nullptr;
    if (!kulisso::test::warteBis([&] {
            buch = qobject_cast<TextbookScreen*>(shell->seite(tabs::textbuch));
            return buch && buch->isVisible() && buch->inhalt() == QLatin1String("pdf");
        }))
        std::abort();
    TextbookNote n;
    n.page = 0;
    n.y = 0.3;
    n.arrowY = n.y;
    AppStateTextbookOps::addTextbookNote(state, n);
    buch->spalte()->notizBearbeiten(n.id);
    QPlainTextEdit* feld = buch->spalte()->notizEditor();
    if (!feld) std::abort();
    QTest::keyClicks(feld, QStringLiteral("Licht frueher"));
    beschaeftigtMelden(state, false);
    for (QShortcut* k : fenster.findChildren<QShortcut*>())
        if (k->key() == QKeySequence(Qt::CTRL | Qt::Key_Q)) {
            emit k->activated();
            return;
        }
    std::abort();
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
        if (QByteArray(puffer, int(n)).contains("knopf")) {
            // What the window manager's close button does.
            fenster.windowHandle()->close();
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
    else if (g_fall == u"midi") midiHoeren(*state, material);
    else if (g_fall == u"fenster") allesOeffnen(*state, fenster);
    else if (g_fall == u"seitennotiz") seitenNotiz(*state, fenster, material);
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
