// Quitting while a worker is busy: a run of the program (the executable's start and quit,
// see abschluss_kind.cpp) is ended by SIGTERM and by the window's quit key while pages
// render, a package unpacks, text recognition runs, a video plays, a session is hosted or
// the MIDI remote listens on a JACK input, and by the close button and the quit key after
// every window the shell opens was opened and closed. It must end soon with exit code 0,
// the run marked as ended cleanly, and the box must read back whole with the change made
// just before the quit.

#include "gemeinsam/libretto_pdf.h"
#include "host/qt_umgebung.h"
#include "providers/app_state.h"
#include "services/showcontrol/jack_quelle.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>

using namespace kulisso;

namespace {

// The program aims at 2 s from the request to the end of the process; the bound here
// only catches a quit that hangs or waits for the work to finish (the work of most cases
// runs far longer), also on a machine whose every core is busy, where the quit after every
// window was opened takes over 10 s. The measured times are printed.
constexpr int kGrenzeMs = 30'000;

enum class Weg { signal, taste, knopf };

const char* wegName(Weg w) { return w == Weg::signal ? "SIGTERM" : w == Weg::taste ? "Ctrl+Q" : "close button"; }

// What the case's child needs, made in `ordner`.
void materialMachen(const std::string& fall, const QString& ordner) {
    if (fall == "seiten" || fall == "seitennotiz") {
        QList<test::PdfMaler> seiten;
        for (int i = 0; i < (fall == "seiten" ? 200 : 2); ++i) seiten << test::librettoSeite;
        QFile f(QDir(ordner).filePath("regiebuch.pdf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(test::librettoPdf(seiten));
    } else if (fall == "texterkennung") {
        QList<test::PdfMaler> seiten;
        for (int i = 0; i < 12; ++i) seiten << test::scanSeite("Erster Akt, erste Szene", "Anna tritt auf");
        QFile f(QDir(ordner).filePath("scan.pdf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(test::librettoPdf(seiten));
    } else if (fall == "video") {
        QProcess ffmpeg;
        // With sound: the player decodes no picture without a view, and a film without
        // anything to play would end at once.
        ffmpeg.start("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=60",
                                "-f", "lavfi", "-i", "sine=frequency=440:duration=60", "-pix_fmt", "yuv420p", "-shortest",
                                QDir(ordner).filePath("film.mp4")});
        ASSERT_TRUE(ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0) << ffmpeg.readAllStandardError().toStdString();
    }
}

// Starts the case's child, waits until it is busy, asks it to quit the given way and
// checks the end, the clean-run mark and the box.
void laufBeenden(QProcess& kind, const std::string& fall, Weg weg,
                 const std::function<void(QProcessEnvironment&, const QString& material)>& vorbereiten = {},
                 const std::function<void(const Production&)>& pruefen = {}) {
    QTemporaryDir zuhause;
    ASSERT_TRUE(zuhause.isValid());
    const QString material = zuhause.filePath("material"), daten = zuhause.filePath("daten");
    QDir().mkpath(material);
    ASSERT_NO_FATAL_FAILURE(materialMachen(fall, material));

    QProcessEnvironment umgebung = test::programmUmgebung(zuhause.path());
    umgebung.insert("KULISSO_DATEN", daten);
    if (vorbereiten) vorbereiten(umgebung, material);
    kind.setProcessEnvironment(umgebung);
    kind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    kind.start(KULISSO_ABSCHLUSS_KIND, {QString::fromStdString(fall), material});
    ASSERT_TRUE(kind.waitForStarted(10000));

    // The start and the work may take long on a loaded machine; only the end is measured.
    QByteArray ausgabe;
    while (!ausgabe.contains("beschaeftigt\n") && kind.state() == QProcess::Running && kind.waitForReadyRead(600000))
        ausgabe += kind.readAllStandardOutput();
    ASSERT_TRUE(ausgabe.contains("beschaeftigt\n")) << "the run never got busy: " << ausgabe.toStdString();
    std::printf("[ Abschluss ] %s busy\n", fall.c_str());
    std::fflush(stdout);

    QElapsedTimer uhr;
    uhr.start();
    if (weg == Weg::signal)
        ::kill(pid_t(kind.processId()), SIGTERM);
    else
        kind.write(weg == Weg::taste ? "schliessen\n" : "knopf\n");
    const bool geendet = kind.waitForFinished(kGrenzeMs);
    const qint64 ms = uhr.elapsed();
    std::printf("[ Abschluss ] %s, %s: %lld ms\n", fall.c_str(), wegName(weg), static_cast<long long>(ms));
    ::testing::Test::RecordProperty("ms", int(ms));
    ASSERT_TRUE(geendet) << "still running " << kGrenzeMs << " ms after the request to quit";
    EXPECT_EQ(kind.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kind.exitCode(), 0);

    // The run counts as ended cleanly.
    QSettings einstellungen(zuhause.filePath("config/Kulisso/Kulisso.conf"), QSettings::IniFormat);
    EXPECT_EQ(einstellungen.value("lauf_offen").toString().toStdString(), "false");

    // The box opens and holds the production made just before the quit.
    {
        AppState s(daten);
        ASSERT_NO_THROW(s.init());
        QStringList namen;
        for (const Production& p : s.productions) namen << p.name;
        EXPECT_TRUE(namen.contains(QString::fromStdString("Abschluss " + fall))) << namen.join(", ").toStdString();
        if (pruefen)
            for (const Production& p : s.productions)
                if (p.name == QString::fromStdString("Abschluss " + fall)) pruefen(p);
        s.vorDemBeenden();
    }
    // An unpacking given up leaves no half-written file behind.
    QStringList teile;
    for (QDirIterator it(daten, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        if (const QString d = it.next(); d.contains(".teil")) teile << d;
    EXPECT_TRUE(teile.isEmpty()) << teile.join(", ").toStdString();
}

class AbschlussTest : public ::testing::TestWithParam<std::tuple<const char*, Weg>> {
protected:
    void SetUp() override { test::qtStarten(); }
    void TearDown() override {
        if (kind_.state() != QProcess::NotRunning) {
            kind_.kill();
            kind_.waitForFinished(5000);
        }
    }
    QProcess kind_;
};

TEST_P(AbschlussTest, EndetBaldSauberUndDieBoxIstGanz) {
    laufBeenden(kind_, std::get<0>(GetParam()), std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(
    BeschaeftigteArbeiter, AbschlussTest,
    ::testing::Combine(::testing::Values("seiten", "paket", "texterkennung", "video", "sitzung"),
                       ::testing::Values(Weg::signal, Weg::taste)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param)) + (std::get<1>(info.param) == Weg::signal ? "_SIGTERM" : "_Taste");
    });

// A prompt-book page note typed and the program quit at once, within the pause after
// which a note is stored: the note is in the box, with what was typed.
TEST_F(AbschlussTest, SeitennotizKurzVorDemBeendenBleibt) {
    bool gesehen = false;
    laufBeenden(kind_, "seitennotiz", Weg::taste, {}, [&](const Production& p) {
        gesehen = true;
        QStringList texte;
        for (const TextbookNote& n : p.textbookNotes) texte << n.text;
        EXPECT_EQ(texte, QStringList{QStringLiteral("Licht frueher")});
    });
    EXPECT_TRUE(gesehen);
}

// Every window the shell can open, opened and closed again (dialogs, menus, file
// choosers, tooltips, the tour, the legal texts, the manual with nothing to open it:
// no opener on the PATH), and last a window without a parent that refuses to close and
// stays shown; then the close button or the quit key: the program ends. Each way is a
// suite of its own, so that the two long runs go side by side.
class AbschlussNachFenstern : public ::testing::TestWithParam<Weg> {
protected:
    void SetUp() override { test::qtStarten(); }
};

TEST_P(AbschlussNachFenstern, BeendetDasProgramm) {
    const Weg weg = GetParam();
    SCOPED_TRACE(wegName(weg));
    QProcess kind;
    laufBeenden(kind, "fenster", weg, [](QProcessEnvironment& u, const QString& material) {
        const QString leer = QDir(material).filePath("leer");
        QDir().mkpath(leer);
        u.insert("PATH", leer);
        u.remove("BROWSER");
    });
    if (kind.state() != QProcess::NotRunning) {
        kind.kill();
        kind.waitForFinished(5000);
    }
}
INSTANTIATE_TEST_SUITE_P(Knopf, AbschlussNachFenstern, ::testing::Values(Weg::knopf));
INSTANTIATE_TEST_SUITE_P(Taste, AbschlussNachFenstern, ::testing::Values(Weg::taste));

// With "GO per MIDI fernsteuern" on and listening on a JACK input, both quits end the
// program cleanly: the input closes with the MIDI thread, and a reader that goes later
// sends nothing to a thread that has ended.
using AbschlussMitMidi = AbschlussTest;

TEST_F(AbschlussMitMidi, EndetSauberWaehrendDieFernbedienungHoert) {
    test::JackQuelle pedal("abschluss-pedal");
    JACK_BEREIT(pedal);
    // The crash came on some quits only: each way a few times.
    for (const Weg weg : {Weg::signal, Weg::taste, Weg::signal, Weg::taste, Weg::signal, Weg::taste}) {
        SCOPED_TRACE(wegName(weg));
        QProcess kind;
        laufBeenden(kind, "midi", weg, [&](QProcessEnvironment&, const QString& material) {
            QFile f(QDir(material).filePath("midi_port"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(pedal.name().toUtf8());
        });
        if (kind.state() != QProcess::NotRunning) {
            kind.kill();
            kind.waitForFinished(5000);
        }
    }
}

}  // namespace
