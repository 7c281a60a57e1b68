// The process never locks its memory: every caller of mlockall in it is bound to the
// library's own refusal, in a test program and in the built program, whose JACK library
// (loaded at its start with RtMidi) would otherwise lock all of it once one of its
// clients activates on a realtime server. What the binding is shows on any machine: no
// JACK server and no right to realtime scheduling are needed here (the device test,
// tests/host/geraete, shows the lock itself where the machine allows it).

#include "instanz_wache.h"
#include "qt_umgebung.h"
#include "gemeinsam/warten.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <dlfcn.h>
#include <sys/mman.h>

using namespace kulisso;
using kulisso::test::warteBis;

namespace {

// The memory this process has locked, as the kernel counts it.
QByteArray gesperrt() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return "?";
    for (const QByteArray& zeile : f.readAll().split('\n'))
        if (zeile.startsWith("VmLck:")) return zeile.mid(6).simplified();
    return "?";
}

TEST(Speichersperre, JederAufrufGehtAnDieBibliothek) {
    // There the sanitizer's run-time takes mlockall itself and locks nothing.
    if (test::kUnterAsan) GTEST_SKIP() << "mlockall belongs to AddressSanitizer's run-time here";
    test::qtStarten();

    // This program, linked as the program and every test program are.
    void* gebunden = dlsym(RTLD_DEFAULT, "mlockall");
    Dl_info wo{};
    ASSERT_TRUE(gebunden && dladdr(gebunden, &wo) && wo.dli_fname);
    EXPECT_TRUE(QByteArray(wo.dli_fname).endsWith("/libkulisso_app.so")) << wo.dli_fname;
    const QByteArray vorher = gesperrt();
    errno = 0;
    const int r = mlockall(MCL_CURRENT | MCL_FUTURE);
    const int fehler = errno;
    if (r == 0) munlockall();  // the fault: the rest of the run is not left locked
    EXPECT_EQ(r, -1);
    EXPECT_EQ(fehler, EPERM);
    EXPECT_EQ(gesperrt(), vorher);

    // The built program, as it starts: the dynamic linker tells every binding it makes,
    // all of them before main (LD_BIND_NOW). It hands over to the instance this test
    // plays and ends.
    QTemporaryDir zuhause, bericht;
    ASSERT_TRUE(zuhause.isValid() && bericht.isValid());
    QProcessEnvironment umgebung = test::programmUmgebung(zuhause.path());
    InstanzWache wache(umgebung.value("XDG_RUNTIME_DIR"));
    ASSERT_EQ(wache.beanspruchen({}), InstanzWache::Ergebnis::Erste);
    umgebung.insert("LD_BIND_NOW", "1");
    umgebung.insert("LD_DEBUG", "bindings");
    umgebung.insert("LD_DEBUG_OUTPUT", bericht.filePath("bindungen"));
    QProcess programm;
    programm.setProcessEnvironment(umgebung);
    programm.start(QStringLiteral(KULISSO_PROGRAMM), {});
    ASSERT_TRUE(programm.waitForStarted(30000));
    ASSERT_TRUE(warteBis([&] { return programm.state() == QProcess::NotRunning; }, 120000));
    EXPECT_EQ(programm.exitCode(), 0) << programm.readAllStandardError().toStdString();

    QByteArray alle;
    for (const QString& n : QDir(bericht.path()).entryList({QStringLiteral("bindungen.*")}, QDir::Files)) {
        QFile f(bericht.filePath(n));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        alle += f.readAll();
    }
    const auto von = [](const QByteArray& z) { return z.mid(z.indexOf("binding file ") + 13).split(' ').value(0); };
    const auto zu = [](const QByteArray& z) { return z.mid(z.indexOf(" to ") + 4).split(' ').value(0); };
    // The same holds for the opening and closing of JACK clients (jack_klienten.cpp). libmpv
    // is loaded later, when a player is first made, and binds through the same scope; the
    // device test plays through it (tests/host/geraete).
    const std::pair<const char*, const char*> faelle[] = {
        {"mlockall", "/libjack.so"},
        {"jack_client_open", "/librtmidi.so"},
        {"jack_client_close", "/librtmidi.so"},
    };
    for (const auto& [name, aus] : faelle) {
        SCOPED_TRACE(std::string(name) + " from " + aus);
        QList<QByteArray> bindungen;
        for (const QByteArray& zeile : alle.split('\n'))
            if (zeile.contains("`" + QByteArray(name) + "'")) bindungen << zeile.simplified();
        EXPECT_TRUE(std::any_of(bindungen.begin(), bindungen.end(), [&](const QByteArray& z) { return von(z).contains(aus); }))
            << "the library asks for it at the start: " << bindungen.join('\n').toStdString();
        for (const QByteArray& z : std::as_const(bindungen))
            EXPECT_TRUE(zu(z).endsWith("/libkulisso_app.so")) << z.toStdString();
    }
}

}  // namespace
