// A run of the program on a show computer for the device tests: the executable's own
// start, then, as a user would, one device connected through JACK and one PDF opened.
// Arguments: the device ("pedal", "chase", "ausgang", "ton"), the place that opens the
// PDF ("regiebuch", "vorstellung", "libretto") and the folder with the material (the
// PDFs, the sound file, the device's port name in "port"). Each step done prints a line;
// before the device, once it is there and after the PDF the line "VmLck: <n> kB" gives
// the process's locked memory.
// At the end it prints "fertig" and closes its window, which quits the program.

#include "kulisso_anwendung.h"
#include "instanz_wache.h"
#include "main_window.h"
#include "programm_lauf.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/shell/main_shell.h"
#include "screens/textbook/textbook_screen.h"
#include "screens/uebertitel/uebertitel_einlesen.h"
#include "screens/uebertitel/uebertitel_screen.h"
#include "screens/vorstellung/vorstellung_pdf.h"
#include "services/medien/media_player.h"
#include "services/seitenbilder/seitenbilder.h"
#include "services/showcontrol/midi_faden.h"
#include "services/showcontrol/midi_in.h"
#include "services/showcontrol/midi_out.h"
#include "services/timecode/timecode_service.h"
#include "utils/dateien/speichern.h"
#include "views/programm/tab_tabelle.h"
#include "gemeinsam/warten.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

#include <jack/jack.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

using namespace kulisso;
using kulisso::test::warteBis;

namespace {

QString g_geraet;
QString g_ort;
QString g_material;
MediaPlayerPtr g_player;  // goes before the application object
PlayerAbo g_abo;

void melden(const QString& zeile) {
    std::fprintf(stdout, "%s\n", qPrintable(zeile));
    std::fflush(stdout);
}

// Ends at once: the workers of the run are not stopped, which is no part of the test.
[[noreturn]] void scheitern(const QString& warum) {
    melden(QStringLiteral("gescheitert: ") + warum);
    std::_Exit(3);
}

void muss(bool erfuellt, const QString& warum) {
    if (!erfuellt) scheitern(warum);
}

// The memory this process has locked, as the kernel counts it.
QString gesperrterSpeicher() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("?");
    for (const QByteArray& zeile : f.readAll().split('\n'))
        if (zeile.startsWith("VmLck:")) return QString::fromLatin1(zeile.mid(6).simplified());
    return QStringLiteral("?");
}

QString materialDatei(const QString& name) { return QDir(g_material).filePath(name); }

QString portName() {
    QFile f(materialDatei(QStringLiteral("port")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

// A port of another JACK client than the test's own that plays sound: mpv's output.
bool tonAufJack() {
    // Opening and closing a client goes under the lock of every JACK client of the process.
    std::lock_guard sperre(rtMidiKlientSperre());
    jack_client_t* c = jack_client_open("geraete-kind-blick", JackNoStartServer, nullptr);
    if (!c) return false;
    bool gefunden = false;
    if (const char** ports = jack_get_ports(c, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput)) {
        for (const char** p = ports; *p; ++p)
            if (!QString::fromUtf8(*p).startsWith(QStringLiteral("system:"))) gefunden = true;
        jack_free(ports);
    }
    jack_client_close(c);
    return gefunden;
}

// ---- The device ----------------------------------------------------------------------

void geraetVerbinden(AppState& state, MainShell& shell) {
    const QString port = portName();
    if (g_geraet == u"pedal") {
        // The dummy server now and then refuses a port registration: off and on again.
        state.setMidiCtrlPort(port);
        state.setMidiCtrlEnabled(true);
        const auto hoert = [&] { return state.midiIn && state.midiIn->geraet() == port; };
        for (int versuch = 0; versuch < 3 && !hoert(); ++versuch) {
            if (versuch > 0) {
                state.setMidiCtrlEnabled(false);
                state.setMidiCtrlEnabled(true);
            }
            (void)warteBis([&] { return hoert() || state.midiCtrlFehler.has_value(); });
        }
        muss(hoert(), QStringLiteral("the remote does not listen on ") + port);
        melden(QStringLiteral("pedal hoert"));
    } else if (g_geraet == u"chase") {
        TimecodeService* tc = TimecodeService::von(&shell);
        muss(tc, QStringLiteral("no time code service"));
        tc->setMode(TcMode::chase);
        tc->setInDevice(port);
        // The test's source sends full frames all the while.
        muss(warteBis([&] { return tc->receiving; }), QStringLiteral("the chase hears nothing on ") + port);
        melden(QStringLiteral("chase hoert"));
    } else if (g_geraet == u"ausgang") {
        std::optional<SendeErgebnis> ergebnis;
        MidiOut::instance().send(port, QByteArray::fromHex("903C64"), [&](SendeErgebnis r) { ergebnis = r; });
        muss(warteBis([&] { return ergebnis.has_value(); }), QStringLiteral("the send never completed"));
        muss(!*ergebnis, QStringLiteral("the send failed: ") + ergebnis->value_or(QString()));
        melden(QStringLiteral("ausgang gesendet"));
    } else if (g_geraet == u"ton") {
        // A sound cue's player on JACK, as on a show computer whose sound card the JACK
        // server holds.
        setTonAusgaben("jack");
        g_player = erzeugePlayer(false);
        bool spielt = false;
        g_abo = g_player->aufSpielt([&spielt](bool s) { spielt = s; });
        g_player->oeffnen(materialDatei(QStringLiteral("ton.wav")), true);
        muss(warteBis([&] { return spielt; }), QStringLiteral("the player never played"));
        muss(warteBis([] { return tonAufJack(); }), QStringLiteral("the player's sound is not on JACK") + (g_player->ohneTon() ? QStringLiteral(" (it fell back to no sound)") : QString()));
        melden(QStringLiteral("ton spielt auf jack"));
    } else {
        scheitern(QStringLiteral("unknown device ") + g_geraet);
    }
    melden(QStringLiteral("VmLck: ") + gesperrterSpeicher());
}

// ---- The PDF --------------------------------------------------------------------------

void zeigen(MainShell& shell, int tab) {
    shell._switchTab(tab);
    muss(warteBis([&] { return shell.seite(tab) && shell.seite(tab)->isVisible(); }), QStringLiteral("the tab does not show"));
}

// "PDF laden" in the prompt book with the script: it is copied into the production and
// every page drawn.
void regiebuch(AppState& state, MainShell& shell) {
    zeigen(shell, tabs::textbuch);
    auto* tb = qobject_cast<TextbookScreen*>(shell.seite(tabs::textbuch));
    muss(tb, QStringLiteral("no prompt book"));
    const QString pdf = materialDatei(QStringLiteral("regiebuch.pdf"));
    tb->setPdfWahl([pdf](QWidget*, std::function<void(std::optional<QString>)> fertig) { fertig(pdf); });
    tb->_pickPdf();
    muss(warteBis([&] { return tb->inhalt() == u"pdf" && tb->seitenZahl() == 3; }, 120000),
         QStringLiteral("the prompt book shows no PDF: ") + tb->inhalt());
    muss(warteBis([] { return Seitenbilder::instanz().renderungen() >= 3; }, 120000), QStringLiteral("pages not drawn"));
    muss(!state.currentProduction()->textbookPdfFile.isEmpty(), QStringLiteral("the PDF is not the production's"));
    melden(QStringLiteral("regiebuch gezeichnet"));
}

// The Show tab of a production whose prompt book has a PDF already.
void vorstellung(AppState& state, MainShell& shell) {
    const QString ziel = AppStateTextbookOps::_textbookDir(state) + QStringLiteral("/buch.pdf");
    QDir().mkpath(QFileInfo(ziel).path());
    muss(QFile::copy(materialDatei(QStringLiteral("regiebuch.pdf")), ziel), QStringLiteral("copy failed"));
    state.currentProduction()->textbookPdfFile = QStringLiteral("buch.pdf");
    state.notifyListeners();
    zeigen(shell, tabs::vorstellung);
    auto* pdf = shell.seite(tabs::vorstellung)->findChild<VorstellungPdf*>();
    muss(pdf, QStringLiteral("no prompt-book view in the Show tab"));
    muss(warteBis([&] { return pdf->seitenAnzahl() == 3 && !pdf->laedt() && pdf->seitenPngs().contains(pdf->seite()); },
                  120000),
         QStringLiteral("the Show tab draws no page"));
    melden(QStringLiteral("vorstellung gezeichnet"));
}

// The libretto import of the surtitles: "PDF wählen", the text read by the host's
// service and the preview drawn.
void libretto(AppState&, MainShell& shell) {
    zeigen(shell, tabs::uebertitel);
    auto* ut = shell.window()->findChild<UebertitelScreen*>();
    muss(ut, QStringLiteral("no surtitle screen"));
    ut->ansichtSetzen(_Ansicht::einlesen);
    UebertitelEinlesen* ein = nullptr;
    muss(warteBis([&] { return (ein = ut->findChild<UebertitelEinlesen*>()) && ein->isVisible(); }),
         QStringLiteral("no import view"));
    const QString pdf = materialDatei(QStringLiteral("libretto.pdf"));
    DateiDialoge d;
    d.oeffnen = [pdf](const OeffnenAnfrage&) { return std::optional<QString>(pdf); };
    setDateiDialoge(d);
    (ein->pdfKnopf()->isVisible() ? ein->pdfKnopf() : ein->anderePdfKnopf())->click();
    muss(warteBis([&] { return !ein->_liest && ein->_lesung.has_value() && ein->_vorschauBild.has_value(); }, 120000),
         QStringLiteral("the libretto was not read: ") + (ein->_fehler ? QStringLiteral("failed") : QStringLiteral("no answer")));
    melden(QStringLiteral("libretto gelesen"));
}

void ablauf(MainWindow& fenster) {
    auto* state = fenster.findChild<AppState*>();
    auto* shell = fenster.findChild<MainShell*>();
    muss(state && shell, QStringLiteral("the program did not start"));
    // What libraries lock of their own (libgcrypt's pool for secrets) before any device.
    melden(QStringLiteral("VmLck: ") + gesperrterSpeicher());
    geraetVerbinden(*state, *shell);
    if (g_ort == u"regiebuch") regiebuch(*state, *shell);
    else if (g_ort == u"vorstellung") vorstellung(*state, *shell);
    else if (g_ort == u"libretto") libretto(*state, *shell);
    else scheitern(QStringLiteral("unknown place ") + g_ort);
    melden(QStringLiteral("VmLck: ") + gesperrterSpeicher());
    melden(QStringLiteral("fertig"));
    fenster.close();
}

}  // namespace

int main(int argc, char** argv) {
    KulissoAnwendung qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kulisso"));
    QApplication::setOrganizationName(QStringLiteral("Kulisso"));
    if (argc < 4) return 2;
    g_geraet = QString::fromLocal8Bit(argv[1]);
    g_ort = QString::fromLocal8Bit(argv[2]);
    g_material = QString::fromLocal8Bit(argv[3]);
    InstanzWache wache;
    const int code = programmLaufen({}, wache, [](MainWindow& fenster) {
        // Once the shell stands, as a user would start.
        QTimer::singleShot(0, &fenster, [&fenster] { ablauf(fenster); });
    });
    g_abo = {};
    g_player.reset();
    return code;
}
