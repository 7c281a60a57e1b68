// Media lengths, the save dialog with its guaranteed ending, writing an export, and
// handing files and addresses to the system through a recording "xdg-open".

#include "gemeinsam/eingabe.h"
#include "gemeinsam/warten.h"
#include "l10n/app_localizations.h"
#include "utils/dateien/datei_sicher.h"
#include "utils/dateien/extern_oeffnen.h"
#include "utils/dateien/laenge.h"
#include "utils/dateien/speichern.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

using namespace kulisso;

namespace {

QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void schreiben(const QString& pfad, const QByteArray& b) {
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

// Runs `schreiben` in a child process that may write files of at most `grenze` bytes
// (a larger write fails with EFBIG instead of the signal ending it): whether it wrote
// (true) or threw `DateiFehler` (false); nothing when it ended otherwise.
std::optional<bool> schreibenMitGrenze(rlim_t grenze, const std::function<void()>& schreiben) {
    const pid_t kind = fork();
    if (kind < 0) return std::nullopt;
    if (kind == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit r{grenze, grenze};
        setrlimit(RLIMIT_FSIZE, &r);
        int code = 3;
        try {
            schreiben();
            code = 0;
        } catch (const DateiFehler&) {
            code = 7;
        }
        _exit(code);
    }
    int status = 0;
    if (waitpid(kind, &status, 0) != kind || !WIFEXITED(status)) return std::nullopt;
    if (WEXITSTATUS(status) == 0) return true;
    if (WEXITSTATUS(status) == 7) return false;
    return std::nullopt;
}

// The save dialog answers with `antwort`; the replace question with `ersetzen`, counted.
struct DialogAntworten {
    std::optional<QString> antwort;
    bool ersetzen = false;
    int gefragt = 0;
    SpeicherAnfrage letzte;
    DialogAntworten() {
        setDateiDialoge(DateiDialoge{
            [this](const SpeicherAnfrage& a) {
                letzte = a;
                return antwort;
            },
            {},
            {},
            [this](QWidget*, const QString&) {
                ++gefragt;
                return ersetzen;
            }});
    }
    ~DialogAntworten() { dateiDialogeZuruecksetzen(); }
};

}  // namespace

TEST(Laenge, FormatAlsTabelle) {
    const std::vector<std::pair<int64_t, QString>> faelle = {
        {0, QString()},          {-5, QString()},       {1, QStringLiteral("0:00")},
        {499, QStringLiteral("0:00")}, {500, QStringLiteral("0:01")}, {61'500, QStringLiteral("1:02")},
        {59'499, QStringLiteral("0:59")}, {59'500, QStringLiteral("1:00")}, {3'600'000, QStringLiteral("60:00")},
        {INT64_MAX, QString::number(INT64_MAX / 1000 / 60) + QStringLiteral(":") +
                        QStringLiteral("%1").arg((INT64_MAX / 1000 + 1) % 60, 2, 10, QLatin1Char('0'))},
    };
    for (const auto& [ms, text] : faelle) EXPECT_EQ(formatLength(ms), text) << ms;
}

TEST(Laenge, ParseAlsTabelle) {
    const std::vector<std::pair<QString, int64_t>> faelle = {
        {QStringLiteral("1:30"), 90'000},   {QStringLiteral("2:"), 120'000},     {QStringLiteral("12,5"), 12'500},
        {QStringLiteral("12.5"), 12'500},   {QStringLiteral("abc"), 0},          {QString(), 0},
        {QStringLiteral("   "), 0},         {QStringLiteral("1:30.5"), 60'000},  {QStringLiteral(" 3 : 07 "), 187'000},
        {QStringLiteral("x:07"), 7'000},    {QStringLiteral("1:2:3"), 62'000},   {QStringLiteral("0,0005"), 1},
        {QStringLiteral("-1,5"), -1'500},   {QStringLiteral("0,0004"), 0},
        // 64-bit: a length beyond 32 bits survives.
        {QStringLiteral("5000000:00"), int64_t(5'000'000) * 60'000},
        {QStringLiteral("1e30"), INT64_MAX},
    };
    const AppLocalizationsDe de;
    const AppLocalizationsEn en;
    for (const AppLocalizations* l : {static_cast<const AppLocalizations*>(&de), static_cast<const AppLocalizations*>(&en)}) {
        for (const auto& [text, ms] : faelle) EXPECT_EQ(parseLength(text, *l), ms) << text.toStdString();
        // The round trip of a formatted length.
        for (int64_t ms : {1'000, 61'000, 3'599'000}) EXPECT_EQ(parseLength(formatLength(ms), *l), ms);
    }
    // Seconds as the language reads numbers: thousands grouped by its own mark.
    EXPECT_EQ(parseLength(QStringLiteral("1.500"), de), 1'500'000);
    EXPECT_EQ(parseLength(QStringLiteral("1.500"), en), 1'500);
    EXPECT_EQ(parseLength(QStringLiteral("1,500"), en), 1'500'000);
}

TEST(Speichern, EndungWirdAngehaengtUndGrossschreibungBleibt) {
    QTemporaryDir dir;
    DialogAntworten d;
    struct Fall {
        QString gewaehlt, endung, erwartet;
    };
    const std::vector<Fall> faelle = {
        {dir.filePath(QStringLiteral("plan")), QStringLiteral(".pdf"), dir.filePath(QStringLiteral("plan.pdf"))},
        {dir.filePath(QStringLiteral("plan.PDF")), QStringLiteral(".pdf"), dir.filePath(QStringLiteral("plan.PDF"))},
        {dir.filePath(QStringLiteral("plan")), QStringLiteral(".XLSX"), dir.filePath(QStringLiteral("plan.xlsx"))},
        {dir.filePath(QStringLiteral("plan")), QString(), dir.filePath(QStringLiteral("plan"))},
    };
    for (const Fall& f : faelle) {
        d.antwort = f.gewaehlt;
        EXPECT_EQ(speicherOrtWaehlen(nullptr, QStringLiteral("T"), f.endung, QStringLiteral("v.pdf")), f.erwartet);
    }
    EXPECT_EQ(d.letzte.titel, QStringLiteral("T"));
    EXPECT_EQ(d.letzte.vorschlag, QStringLiteral("v.pdf"));
    EXPECT_EQ(d.gefragt, 0);
    d.antwort = std::nullopt;
    EXPECT_EQ(speicherOrtWaehlen(nullptr, QStringLiteral("T"), QStringLiteral(".pdf"), QStringLiteral("v")), std::nullopt);
}

// The dialog confirmed "plan"; "plan.pdf" exists and was never asked about.
TEST(Speichern, AngehaengteEndungFragtVorDemErsetzen) {
    QTemporaryDir dir;
    const QString ziel = dir.filePath(QStringLiteral("plan.pdf"));
    schreiben(ziel, "frueher");
    DialogAntworten d;
    d.antwort = dir.filePath(QStringLiteral("plan"));
    d.ersetzen = false;
    EXPECT_EQ(dateiSpeichern(nullptr, QStringLiteral("plan.pdf"), "neu", QStringLiteral("T"), QStringLiteral(".pdf")),
              std::nullopt);
    EXPECT_EQ(d.gefragt, 1);
    EXPECT_EQ(lesen(ziel), QByteArray("frueher"));
    d.ersetzen = true;
    EXPECT_EQ(dateiSpeichern(nullptr, QStringLiteral("plan.pdf"), "neu", QStringLiteral("T"), QStringLiteral(".pdf")), ziel);
    EXPECT_EQ(d.gefragt, 2);
    EXPECT_EQ(lesen(ziel), QByteArray("neu"));
    // A path confirmed as it is is not asked about again.
    d.antwort = ziel;
    EXPECT_EQ(dateiSpeichern(nullptr, QStringLiteral("plan.pdf"), "dritte", QStringLiteral("T"), QStringLiteral(".pdf")), ziel);
    EXPECT_EQ(d.gefragt, 2);
    EXPECT_EQ(lesen(ziel), QByteArray("dritte"));
}

// A write that fails half way (the file-size limit of a child process) leaves the
// earlier export byte for byte.
TEST(Speichern, FehlgeschlagenesSchreibenLaesstDieFruehereDatei) {
    QTemporaryDir dir;
    const QString ziel = dir.filePath(QStringLiteral("mappe.pdf"));
    QByteArray frueher(3000, 'a');
    for (int i = 0; i < frueher.size(); ++i) frueher[i] = char('a' + i % 26);
    schreiben(ziel, frueher);
    // The failure came back as an error.
    EXPECT_EQ(schreibenMitGrenze(4096,
                                 [&] {
                                     DialogAntworten d;
                                     d.antwort = ziel;
                                     dateiSpeichern(nullptr, QStringLiteral("mappe.pdf"), QByteArray(100'000, 'x'),
                                                    QStringLiteral("T"), QStringLiteral(".pdf"));
                                 }),
              std::optional<bool>(false));
    EXPECT_EQ(lesen(ziel), frueher);
    // Nothing half written is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("mappe.pdf")});
}

// A file of a megabyte or more goes to the device past the page cache in whole blocks
// and its last part through the cache; where the blocks are refused (here: cut to 8
// bytes, which no device takes) the rest goes through the cache. Either way the file
// holds exactly the pieces' bytes and replaces the one before, and a write that fails
// leaves the one before and nothing beside it.
TEST(Speichern, GrosseDateiHatIhreBytesAufJedemWeg) {
    QTemporaryDir dir;
    const QString ziel = dir.filePath(QStringLiteral("show.kulisso"));
    constexpr size_t kMb = size_t(1) << 20;
    for (const size_t ausrichtung : {size_t(4096), size_t(8)}) {
        for (const size_t groesse : {kMb, kMb + 1, kMb + 4095, 3 * kMb - 7}) {
            SCOPED_TRACE(testing::Message() << "Ausrichtung " << ausrichtung << ", " << groesse << " Bytes");
            std::string ganz(groesse, '\0');
            for (size_t i = 0; i < groesse; ++i) ganz[i] = char('a' + (i * 7 + i / 4093) % 26);
            // Pieces of uneven sizes, one of them empty.
            std::vector<std::string_view> stuecke;
            for (size_t von = 0, n = 70001; von < groesse; von += n, n = n == 70001 ? 4096 : 70001)
                stuecke.push_back(std::string_view(ganz).substr(von, std::min(n, groesse - von)));
            stuecke.insert(stuecke.begin() + 1, std::string_view());
            schreiben(ziel, "vorher");
            schreibeAtomar(ziel, stuecke, ausrichtung);
            EXPECT_EQ(QFileInfo(ziel).size(), qint64(groesse));
            EXPECT_TRUE(lesen(ziel) == QByteArray::fromStdString(ganz));
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("show.kulisso")});
        }
        // Larger than the process may write: the error, the file before, nothing beside.
        EXPECT_EQ(schreibenMitGrenze(kMb,
                                     [&] {
                                         const std::string gross(2 * kMb, 'x');
                                         schreibeAtomar(ziel, {std::string_view(gross)}, ausrichtung);
                                     }),
                  std::optional<bool>(false));
        EXPECT_EQ(QFileInfo(ziel).size(), qint64(3 * kMb - 7));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("show.kulisso")});
    }
}

// The toolkit's own save dialog, answered by typing a name without the ending.
TEST(Speichern, EchterDialog) {
    QTemporaryDir dir;
    dateiDialogeZuruecksetzen();
    QTimer::singleShot(0, [&] {
        // The non-native dialog is an ordinary widget; find it and accept a name.
        test::warteBis([] { return QApplication::activeModalWidget() != nullptr; });
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->setDirectory(dir.path());
        test::imDateiDialogWaehlen(dlg, QStringLiteral("echt"));
        static_cast<QDialog*>(dlg)->accept();
    });
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    const auto pfad = dateiSpeichern(nullptr, QStringLiteral("vorschlag.pdf"), "inhalt", QStringLiteral("Speichern"),
                                     QStringLiteral(".pdf"), QStringLiteral("PDF"), {QStringLiteral("pdf")});
    ASSERT_TRUE(pfad.has_value());
    EXPECT_EQ(QFileInfo(*pfad).fileName(), QStringLiteral("echt.pdf"));
    EXPECT_EQ(lesen(*pfad), QByteArray("inhalt"));
}

// ---- Handing over to the system

namespace {

// A recording "xdg-open" first on PATH: each call appends its arguments, one per line
// between markers, and ends with the exit code in the file "code".
class OeffnerAttrappe {
public:
    OeffnerAttrappe() {
        alterPfad_ = qgetenv("PATH");
        const QString skript = dir_.filePath(QStringLiteral("xdg-open"));
        QFile f(skript);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\n"
                "d=$(dirname \"$0\")\n"
                "for a in \"$@\"; do printf '<%s>\\n' \"$a\" >> \"$d/aufrufe\"; done\n"
                "printf '|\\n' >> \"$d/aufrufe\"\n"
                "exit $(cat \"$d/code\")\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        code(0);
        qputenv("PATH", dir_.path().toLocal8Bit() + ":" + alterPfad_);
        setUrlOeffner([this](const QUrl& u) {
            urls.append(u);
            return urlAntwort;
        });
    }
    ~OeffnerAttrappe() {
        qputenv("PATH", alterPfad_);
        setUrlOeffner({});
    }
    void code(int c) {
        QFile f(dir_.filePath(QStringLiteral("code")));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray::number(c));
    }
    // The argument lists of the calls so far.
    QList<QStringList> aufrufe() const {
        QList<QStringList> r;
        QStringList jetzt;
        for (const QString& z : QString::fromUtf8(lesen(dir_.filePath(QStringLiteral("aufrufe")))).split(QLatin1Char('\n'))) {
            if (z == u"|") {
                r.append(jetzt);
                jetzt.clear();
            } else if (z.startsWith(QLatin1Char('<')) && z.endsWith(QLatin1Char('>'))) {
                jetzt.append(z.mid(1, z.size() - 2));
            }
        }
        return r;
    }
    QString ordner() const { return dir_.path(); }

    QList<QUrl> urls;
    bool urlAntwort = true;

private:
    QTemporaryDir dir_;
    QByteArray alterPfad_;
};

std::optional<QString> oeffnenUndWarten(const QString& ziel) {
    bool fertig = false;
    std::optional<QString> fehler;
    openExternal(ziel, [&](std::optional<OeffnenFehler> f) {
        if (f) fehler = f->text();
        fertig = true;
    });
    EXPECT_TRUE(test::warteBis([&] { return fertig; }));
    return fehler;
}

}  // namespace

TEST(ExternOeffnen, EinArgumentKommtUnveraendertAn) {
    OeffnerAttrappe o;
    QTemporaryDir dir;
    const QStringList namen = {QStringLiteral("mit Leer zeichen.pdf"), QStringLiteral("a\"b'c.pdf"),
                               QStringLiteral("$(touch boese).pdf"), QStringLiteral("x; rm -rf y.pdf"),
                               QStringLiteral("`id`&|.pdf")};
    for (const QString& n : namen) {
        const QString pfad = dir.filePath(n);
        schreiben(pfad, "x");
        EXPECT_EQ(oeffnenUndWarten(pfad), std::nullopt) << n.toStdString();
    }
    const QList<QStringList> aufrufe = o.aufrufe();
    ASSERT_EQ(aufrufe.size(), namen.size());
    for (int i = 0; i < namen.size(); ++i) EXPECT_EQ(aufrufe[i], QStringList{dir.filePath(namen[i])});
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("boese"))));
    EXPECT_FALSE(QFile::exists(o.ordner() + QStringLiteral("/boese")));
    EXPECT_TRUE(o.urls.isEmpty());
}

TEST(ExternOeffnen, RelativerPfadWirdAbsolut) {
    OeffnerAttrappe o;
    QTemporaryDir dir;
    schreiben(dir.filePath(QStringLiteral("rel.txt")), "x");
    const QString vorher = QDir::currentPath();
    QDir::setCurrent(dir.path());
    EXPECT_EQ(oeffnenUndWarten(QStringLiteral("  rel.txt ")), std::nullopt);
    QDir::setCurrent(vorher);
    ASSERT_EQ(o.aufrufe().size(), 1);
    EXPECT_EQ(o.aufrufe()[0], QStringList{QFileInfo(dir.filePath(QStringLiteral("rel.txt"))).absoluteFilePath()});
}

// "open" decides, by its exit code; the URL opener is asked only when there is no
// "open" to start. After "open" failed it is not asked: it would start "open" again
// without waiting, and its "started" would count a failure as success.
TEST(ExternOeffnen, AdressenUndFehlertexte) {
    OeffnerAttrappe o;
    // A web address goes to "open" as it is.
    EXPECT_EQ(oeffnenUndWarten(QStringLiteral("https://example.org/a b")), std::nullopt);
    ASSERT_EQ(o.aufrufe().size(), 1);
    EXPECT_EQ(o.aufrufe()[0], QStringList{QStringLiteral("https://example.org/a b")});
    EXPECT_TRUE(o.urls.isEmpty());

    o.code(3);  // what "open" exits with when nothing can take the target
    // A drive path is a path; it does not exist.
    const QString laufwerk = QStringLiteral("C:\\Shows\\plan.pdf");
    EXPECT_FALSE(istUrlZiel(laufwerk));
    EXPECT_TRUE(istUrlZiel(QStringLiteral("mailto:a@b.de")));
    EXPECT_EQ(oeffnenUndWarten(laufwerk), QStringLiteral("Datei nicht gefunden: ") + laufwerk);

    // An existing file that "open" does not take, though the URL opener would say yes.
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("da.pdf"));
    schreiben(pfad, "x");
    EXPECT_EQ(oeffnenUndWarten(pfad), QStringLiteral("Konnte nicht geöffnet werden: ") + pfad);
    // A URL that nothing opens.
    EXPECT_EQ(oeffnenUndWarten(QStringLiteral("https://example.org")),
              QStringLiteral("Konnte nicht geöffnet werden: https://example.org"));
    EXPECT_TRUE(o.urls.isEmpty());
    EXPECT_EQ(o.aufrufe().size(), 4);
    // Empty does nothing.
    EXPECT_EQ(oeffnenUndWarten(QStringLiteral("   ")), std::nullopt);
    EXPECT_EQ(o.aufrufe().size(), 4);
}

// Without "open" on the PATH the URL opener is all there is: its answer counts, a file
// as a file URI.
TEST(ExternOeffnen, OhneOpenNimmtDerUrlOeffner) {
    const QByteArray alterPfad = qgetenv("PATH");
    QTemporaryDir leer, dir;
    qputenv("PATH", leer.path().toLocal8Bit());
    const QString pfad = dir.filePath(QStringLiteral("da.pdf"));
    schreiben(pfad, "x");
    QList<QUrl> urls;
    bool antwort = true;
    setUrlOeffner([&](const QUrl& u) {
        urls << u;
        return antwort;
    });
    EXPECT_EQ(oeffnenUndWarten(pfad), std::nullopt);
    EXPECT_EQ(oeffnenUndWarten(QStringLiteral("https://example.org")), std::nullopt);
    antwort = false;
    EXPECT_EQ(oeffnenUndWarten(pfad), QStringLiteral("Konnte nicht geöffnet werden: ") + pfad);
    EXPECT_EQ(urls, (QList<QUrl>{QUrl::fromLocalFile(pfad), QUrl(QStringLiteral("https://example.org")), QUrl::fromLocalFile(pfad)}));
    qputenv("PATH", alterPfad);
    setUrlOeffner({});
}

TEST(ExternOeffnen, OhneProgrammMeldetEsDenFehler) {
    const QByteArray alterPfad = qgetenv("PATH");
    QTemporaryDir leer;
    qputenv("PATH", leer.path().toLocal8Bit());
    setUrlOeffner([](const QUrl&) { return false; });
    EXPECT_EQ(oeffnenUndWarten(QStringLiteral("/gibt/es/nicht.pdf")), QStringLiteral("Datei nicht gefunden: /gibt/es/nicht.pdf"));
    qputenv("PATH", alterPfad);
    setUrlOeffner({});
}

// Without a file manager on the bus the folder is opened.
TEST(ExternOeffnen, ZeigenImDateimanagerOeffnetSonstDenOrdner) {
    OeffnerAttrappe o;
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("zeig mich.pdf"));
    schreiben(pfad, "x");
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    revealInFileManager(pfad);
    if (bus.isEmpty())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
    ASSERT_TRUE(test::warteBis([&] { return !o.aufrufe().isEmpty(); }));
    EXPECT_EQ(o.aufrufe()[0], QStringList{dir.path()});
}
