#include "utils/absturz/fehler_haken.h"

#include "utils/absturz/absturz_signal.h"
#include "utils/absturz/crash_log.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include <cxxabi.h>
#include <execinfo.h>

namespace kulisso {

namespace {
QtMessageHandler g_vorherigerHandler = nullptr;
}  // namespace

// The hooks have external linkage so that their frames carry names in a stack trace
// and can be left out of it (an anonymous frame would read as the application's own).
namespace absturz_intern {

void qtNachricht(QtMsgType typ, const QMessageLogContext& kontext, const QString& text) {
    if (g_vorherigerHandler) {
        g_vorherigerHandler(typ, kontext, text);
    } else {
        const QByteArray zeile = qFormatLogMessage(typ, kontext, text).toLocal8Bit();
        std::fprintf(stderr, "%s\n", zeile.constData());
        std::fflush(stderr);
    }
    if (typ != QtCriticalMsg && typ != QtFatalMsg) return;
    CrashLog::record(text, stapelJetzt(), CrashLog::tagAnzeige());
    // Qt aborts after a fatal message; that SIGABRT must not write a second entry.
    if (typ == QtFatalMsg) absturz_intern::endeVermerkt();
}

[[noreturn]] void beimTerminate() {
    const std::exception_ptr fehler = std::current_exception();
    const QString text = fehler ? QStringLiteral("std::terminate: ") + CrashLog::fehlerText(fehler)
                                : QStringLiteral("std::terminate ohne Ausnahme");
    CrashLog::record(text, stapelJetzt(), CrashLog::tagUnbehandelt());
    absturz_intern::endeVermerkt();
    std::abort();
}

// The head of a fatal signal's entry. The handler cannot read its stack trace before
// writing, so a fatal signal's signature is made from tag and signal alone.
QString signalKopf(const QString& fehler) {
    const QString tag = CrashLog::tagUnbehandelt();
    QString kopf = QStringLiteral(" ⚠ ") + CrashLog::bereichVon(tag) + QStringLiteral(" #") +
                   CrashLog::signatur(tag, fehler, std::nullopt) + QStringLiteral("  (") + tag + QStringLiteral(")\n");
    if (const auto d = CrashLog::deutung(fehler)) kopf += QStringLiteral("   Deutung:  ") + *d + QLatin1Char('\n');
    return kopf;
}

}  // namespace absturz_intern

namespace {

// "path/libfoo.so(_ZN3foo3barEv+0x1a) [0x7f...]" → "libfoo.so: foo::bar()+0x1a"
QString rahmenZeile(const char* roh) {
    const QString s = QString::fromLocal8Bit(roh);
    const qsizetype auf = s.indexOf(QLatin1Char('('));
    const qsizetype zu = s.indexOf(QLatin1Char(')'), auf);
    if (auf < 0 || zu < 0) return QFileInfo(s.section(QLatin1Char(' '), 0, 0)).fileName();
    const QString modul = QFileInfo(s.left(auf)).fileName();
    const QString innen = s.mid(auf + 1, zu - auf - 1);
    const qsizetype plus = innen.lastIndexOf(QLatin1Char('+'));
    QString symbol = plus < 0 ? innen : innen.left(plus);
    const QString versatz = plus < 0 ? QString() : innen.mid(plus);
    if (!symbol.isEmpty()) {
        int status = 0;
        char* lesbar = abi::__cxa_demangle(symbol.toLatin1().constData(), nullptr, nullptr, &status);
        if (status == 0 && lesbar) symbol = QString::fromLatin1(lesbar);
        std::free(lesbar);
    }
    return modul + QStringLiteral(": ") + symbol + versatz;
}

}  // namespace

QString stapelJetzt() {
    void* rahmen[64];
    const int n = backtrace(rahmen, 64);
    char** namen = backtrace_symbols(rahmen, n);
    if (!namen) return QString();
    QStringList zeilen;
    for (int i = 1; i < n; ++i) {  // frame 0 is this function
        const QString zeile = rahmenZeile(namen[i]);
        // The hooks themselves are not where the error happened.
        if (zeile.contains(QLatin1String("kulisso::stapelJetzt")) || zeile.contains(QLatin1String("absturz_intern::")))
            continue;
        zeilen.append(QStringLiteral("#%1 ").arg(zeilen.size()) + zeile);
    }
    std::free(namen);
    return zeilen.join(QLatin1Char('\n'));
}

void installiereFehlerHaken() {
    static bool installiert = false;
    if (installiert) return;
    installiert = true;
    g_vorherigerHandler = qInstallMessageHandler(&absturz_intern::qtNachricht);
    std::set_terminate(&absturz_intern::beimTerminate);
    absturz_intern::installiereSignale(&absturz_intern::signalKopf);
}

bool geschuetzt(const std::function<void()>& arbeit, const QString& tag) {
    try {
        arbeit();
        return true;
    } catch (...) {
        CrashLog::record(std::current_exception(), std::nullopt, tag);
        return false;
    }
}

}  // namespace kulisso
