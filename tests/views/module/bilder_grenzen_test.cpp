// Pictures and previews from outside are bounded: only the formats the file dialogs
// offer are decoded (an SVG that names a private picture shows nothing of it), a FIFO or
// a sparse 10 GB file in a module's file list gives a placeholder without waiting or
// reading it, a huge HEIC is checked before it is decoded and shown from its thumbnail,
// the photos of a module decode on a pool of their own, and the quit never waits for a
// preview. Memory and the quit are measured in child processes (this test program).

#include "gemeinsam/rohes_pdf.h"
#include "gemeinsam/warten.h"
#include "gemeinsam/werkzeug.h"
#include "screens/grundbuehnen/gb_editor.h"
#include "screens/uebertitel/uebertitel_einlesen_vorschau.h"
#include "services/seitenbilder/seitenbilder.h"
#include "utils/dateien/bild_lesen.h"
#include "utils/grundbuehne/grundbuehne_bilder.h"
#include "utils/host/abschluss.h"
#include "views/module/datei_vorschau.h"
#include "views/module/modul_bilder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace kulisso::test {
namespace {

const char* const kBgKind = "KULISSO_BILDER_GRENZEN_KIND";
const char* const kBgDatei = "KULISSO_BILDER_GRENZEN_DATEI";

// The peak resident size of this process so far, in MiB: the kernel's high-water mark
// of this program's memory (getrusage would keep the parent's peak across the exec).
qint64 bgSpitzeMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
    for (const QByteArray& zeile : status.readAll().split('\n'))
        if (zeile.startsWith("VmHWM:")) return zeile.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    return -1;
}

QByteArray bgPng(QSize groesse, QColor farbe, const char* format = "PNG") {
    QImage bild(groesse, QImage::Format_RGB32);
    bild.fill(farbe);
    QByteArray b;
    QBuffer puffer(&b);
    puffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(bild.save(&puffer, format));
    return b;
}

// The largest difference of two colours in one channel (a lossy format keeps a flat
// colour only near what it was).
int farbAbstand(const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue()),
                     std::abs(a.alpha() - b.alpha())});
}

bool bgSchreiben(const QString& pfad, const QByteArray& bytes) {
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A HEIC made by heif-enc from a flat picture of `groesse`, with a thumbnail of at most
// `vorschau` pixels when that is above 0.
QString bgHeic(const QTemporaryDir& ordner, const QString& name, QSize groesse, int vorschau) {
    const QString png = ordner.filePath(name + QStringLiteral(".png"));
    const QString heic = ordner.filePath(name + QStringLiteral(".heic"));
    EXPECT_TRUE(bgSchreiben(png, bgPng(groesse, QColor(20, 160, 60))));
    // The encoder's quickest preset: the picture is one flat colour, and what the cases
    // measure is the decode of its size, not the quality of its encoding; the default
    // preset took four times the processor time for the same 8192 × 8192.
    QStringList argumente{png, QStringLiteral("-o"), heic, QStringLiteral("-p"), QStringLiteral("preset=ultrafast")};
    if (vorschau > 0) argumente << QStringLiteral("-t") << QString::number(vorschau);
    QProcess p;
    p.start(werkzeug("heif-enc"), argumente);
    EXPECT_TRUE(p.waitForFinished(300000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile::remove(png);
    return heic;
}

// A PDF of one empty page of `breite` × `hoehe` points, a few hundred bytes.
QByteArray bgPdf(double breite, double hoehe) {
    const QList<QByteArray> objekte = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(breite) + ' ' + QByteArray::number(hoehe) +
            "] /Contents 4 0 R >>",
        "<< /Length 0 >>\nstream\n\nendstream",
    };
    return pdfAusObjekten(objekte);
}

// Runs this program as a child with the case `fall` on `datei`; its output.
QByteArray bgKind(const char* fall, const QString& datei, QProcess& kind) {
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QString::fromLatin1(kBgKind), QString::fromLatin1(fall));
    umgebung.insert(QString::fromLatin1(kBgDatei), datei);
    kind.setProcessEnvironment(umgebung);
    kind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    kind.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=BilderGrenzen.Kind")});
    EXPECT_TRUE(kind.waitForStarted(30000));
    return {};
}

// A value the child printed as "<name> <value>".
qint64 bgWert(const QByteArray& ausgabe, const QByteArray& name) {
    for (const QByteArray& zeile : ausgabe.split('\n'))
        if (zeile.startsWith(name + ' ')) return zeile.mid(name.size() + 1).trimmed().toLongLong();
    return -1;
}

// ---- The child ----------------------------------------------------------------------

// The photos of the module the child builds: one more than the decoding pool's threads,
// so that decodes not kept one at a time run two at once and show in the peak.
constexpr int kBgFotos = 3;

TEST(BilderGrenzen, Kind) {
    const QString fall = qEnvironmentVariable(kBgKind);
    if (fall.isEmpty()) GTEST_SKIP() << "runs only as a child of the other tests";
    const QString datei = qEnvironmentVariable(kBgDatei);
    if (fall == u"heic") {
        // One photo as a Fotos module's thumbnail decodes it.
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QImage bild = bildDekodieren(f.readAll(), QSize(136, 136));
        std::printf("breite %d\nspitze %lld\n", bild.width(), static_cast<long long>(bgSpitzeMiB()));
    } else if (fall == u"fotos") {
        // A module of such photos, all made at once as a board builds them.
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString daten = fotoDatenUrl(datei, f.readAll(), true);
        std::vector<std::unique_ptr<ModulFoto>> fotos;
        for (int i = 0; i < kBgFotos; ++i) fotos.push_back(std::make_unique<ModulFoto>(daten + QString(i, u' '), QSize(136, 136)));
        ASSERT_TRUE(warteBis([&] {
            return std::all_of(fotos.begin(), fotos.end(), [](const auto& m) { return m->hatBild() || m->kaputt(); });
        }, 300000));
        int gezeigt = 0;
        for (const auto& m : fotos) gezeigt += m->hatBild();
        std::printf("gezeigt %d\nspitze %lld\n", gezeigt, static_cast<long long>(bgSpitzeMiB()));
    } else if (fall == u"pdf") {
        // One page of an extreme shape through every renderer of PDF pages; each must
        // give the placeholder that says why, within the memory bound. The address space
        // is bounded too, so a renderer that asks for gigabytes fails here rather than
        // taking the machine's memory.
        const rlimit grenze{6LL << 30, 6LL << 30};
        ::setrlimit(RLIMIT_AS, &grenze);
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const QSizeF punkte(qEnvironmentVariable("KULISSO_BG_PUNKTE_B").toDouble(),
                            qEnvironmentVariable("KULISSO_BG_PUNKTE_H").toDouble());
        const auto gleich = [&](const QImage& bild, QSize groesse) {
            return !bild.isNull() && bild.convertToFormat(QImage::Format_RGB32) == pdfSeitePlatzhalter(punkte, groesse);
        };
        // A whiteboard card and a module's file preview.
        const auto karte = pdfSeiteAlsBild(datei, 1, 900);
        const auto vorschau = ersteSeiteAlsBild(datei);
        ASSERT_TRUE(warteBis([&] { return karte.isFinished() && vorschau.isFinished(); }, 120000));
        if (karte.result() && gleich(QImage::fromData(karte.result()->bild, "PNG"), QSize(900, 450))) std::puts("karte ok");
        if (vorschau.result() && gleich(QImage::fromData(*vorschau.result(), "PNG"), QSize(240, 120))) std::puts("vorschau ok");
        // The prompt book's page images.
        {
            QTemporaryDir cache;
            Seitenbilder dienst(cache.path());
            QByteArray png;
            bool da = false;
            dienst.seite(datei, 0, [&](const QByteArray& b) {
                png = b;
                da = true;
            });
            ASSERT_TRUE(warteBis([&] { return da; }, 120000));
            if (gleich(QImage::fromData(png, "PNG"), QSize(800, 400))) std::puts("regiebuch ok");
            dienst.anhalten();
        }
        // The surtitle reader's preview.
        {
            auto offen = _vorschauDokumentOeffnen(bytes);
            ASSERT_TRUE(warteBis([&] { return offen.isFinished(); }, 120000));
            std::shared_ptr<_PdfVorschauDokument> dok = offen.result().dokument;
            auto seite = _vorschauSeiteZeichnen(dok, 1, 900);
            ASSERT_TRUE(warteBis([&] { return seite.isFinished(); }, 120000));
            if (gleich(seite.result().bild, QSize(900, 450))) std::puts("uebertitel ok");
            _vorschauDokumentSchliessen(dok);
        }
        // A ground plan's PDF import renders nothing and says why.
        if (GBEditor::pdfRenderGroesse(punkte.width(), punkte.height()).isEmpty() &&
            pdfSeiteOhneBildText(punkte).contains(QString::number(punkte.height(), 'f', 0)))
            std::puts("grundbuehne ok");
        std::printf("spitze %lld\n", static_cast<long long>(bgSpitzeMiB()));
    } else if (fall == u"fifo") {
        // A module's file list naming FIFOs: the previews are asked for, then the program
        // quits (the test program's main runs the quit) while they would wait.
        std::vector<std::unique_ptr<DateiVorschau>> vorschauen;
        for (const char* name : {"fifo.png", "fifo.jpg", "fifo.pdf"})
            vorschauen.push_back(std::make_unique<DateiVorschau>(QDir(datei).filePath(QString::fromLatin1(name)), QSizeF(54, 70)));
        QCoreApplication::processEvents();
        std::puts("bereit");
        std::fflush(stdout);
    }
    std::fflush(stdout);
}

// A ground plan's picture as the plans draw it.
QImage grundbuehnenBild(const QByteArray& bytes) { return bildAusBytes(bytes); }

// ---- Formats -----------------------------------------------------------------------

// Only the formats the dialogs offer decode; an SVG never does, also when it is named
// .png or stands in a data URL, so the private picture its <image> names is never shown.
TEST(BilderGrenzen, NurAngeboteneFormate) {
    QTemporaryDir ordner;
    const QString privat = ordner.filePath(QStringLiteral("privat.png"));
    ASSERT_TRUE(bgSchreiben(privat, bgPng(QSize(40, 30), Qt::red)));
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                           "width=\"40\" height=\"30\"><image x=\"0\" y=\"0\" width=\"40\" height=\"30\" xlink:href=\"" +
                           QFile::encodeName(privat) + "\"/></svg>";
    static const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                              ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
    struct Fall {
        const char* name;
        QByteArray bytes;
        bool bild;
    };
    const QList<Fall> faelle = {
        {"bild.png", bgPng(QSize(40, 30), Qt::blue, "PNG"), true},
        {"bild.jpg", bgPng(QSize(40, 30), Qt::blue, "JPEG"), true},
        {"bild.bmp", bgPng(QSize(40, 30), Qt::blue, "BMP"), true},
        {"bild.webp", bgPng(QSize(40, 30), Qt::blue, "WEBP"), true},
        {"bild.tiff", bgPng(QSize(40, 30), Qt::blue, "TIFF"), true},
        {"bild.gif", QByteArray(gif, sizeof gif - 1), true},
        {"bild.svg", svg, false},
        {"getarnt.png", svg, false},
        {"bild.xpm", bgPng(QSize(4, 3), Qt::blue, "XPM"), false},
        {"bild.ico", bgPng(QSize(16, 16), Qt::blue, "ICO"), false},
        {"bild.ppm", bgPng(QSize(4, 3), Qt::blue, "PPM"), false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString pfad = ordner.filePath(QString::fromLatin1(f.name));
        ASSERT_TRUE(bgSchreiben(pfad, f.bytes));
        EXPECT_EQ(!bildDekodieren(f.bytes).isNull(), f.bild);
        EXPECT_EQ(leseBildDatei(pfad).has_value(), f.bild);
        EXPECT_EQ(bildFormat(f.bytes).has_value(), f.bild);
        // A module photo whose data URL holds the bytes.
        EXPECT_EQ(!fotoDekodieren(fotoDatenUrl(pfad, f.bytes, true), QSize(20, 20)).isNull(), f.bild);
        // A preview in a module's file list.
        DateiVorschau v(pfad, QSizeF(54, 70));
        ASSERT_TRUE(warteBis([&] { return v.geladen(); }));
        EXPECT_EQ(v.hatBild(), f.bild);
    }
}

// A ground plan takes SVG pictures: they render without any <image> that names a file
// (or embeds another SVG, which could name files in turn); embedded pictures of the
// offered formats stay. A plan made elsewhere cannot draw a private picture of this
// computer into the plan or its PDFs.
TEST(BilderGrenzen, SvgAufDerGrundbuehneLaedtKeineDatei) {
    QTemporaryDir ordner;
    const QString privat = ordner.filePath(QStringLiteral("privat.png"));
    ASSERT_TRUE(bgSchreiben(privat, bgPng(QSize(40, 40), Qt::red)));
    const QByteArray gruen = bgPng(QSize(4, 4), Qt::green).toBase64();
    const QByteArray innenSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                                "width=\"40\" height=\"40\"><image width=\"40\" height=\"40\" xlink:href=\"" +
                                QFile::encodeName(privat) + "\"/></svg>";
    // The <image>'s references as attributes, in the order given.
    const auto svgMit = [](const QByteArray& verweise) {
        return "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" "
               "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"80\" height=\"40\">"
               "<rect x=\"0\" y=\"0\" width=\"40\" height=\"40\" fill=\"#0000ff\"/>"
               "<g><image x=\"40\" y=\"0\" width=\"40\" height=\"40\" " + verweise + "><title>t</title></image></g></svg>";
    };
    const auto svg = [&](const QByteArray& bild) { return svgMit("xlink:href=\"" + bild + "\""); };
    const QByteArray gruenUrl = "data:image/png;base64," + gruen;
    const QByteArray datei = QFile::encodeName(privat);
    // The SVG inside bytes that begin as a HEIC box would, which the toolkit's decoders
    // take for an SVG by its comment.
    const QByteArray getarnt = "data:image/heic;base64," + ("<!--ftypheic-->" + innenSvg).toBase64();
    const QString heic = bgHeic(ordner, QStringLiteral("eingebettet"), QSize(8, 8), 0);
    QFile heicDatei(heic);
    ASSERT_TRUE(heicDatei.open(QIODevice::ReadOnly));
    const QByteArray heicUrl = "data:image/heic;base64," + heicDatei.readAll().toBase64();
    struct Fall {
        const char* name;
        QByteArray bytes;
        QColor rechts;  // the colour where the <image> stands; none when it is left out
    };
    const QList<Fall> faelle = {
        {"Pfad", svg(QFile::encodeName(privat)), QColor()},
        {"Datei-Adresse", svg("file://" + QFile::encodeName(privat)), QColor()},
        {"eingebettetes SVG", svg("data:image/svg+xml;base64," + innenSvg.toBase64()), QColor()},
        {"eingebettetes SVG als PNG", svg("data:image/png;base64," + innenSvg.toBase64()), QColor()},
        {"eingebettetes SVG hinter einem HEIC-Kopf", svg(getarnt), QColor()},
        {"PNG als JPEG erklaert", svg("data:image/jpeg;base64," + gruen), QColor()},
        {"Datei in xlink:href, PNG in href", svgMit("xlink:href=\"" + datei + "\" href=\"" + gruenUrl + "\""), QColor()},
        {"PNG in href, Datei in xlink:href", svgMit("href=\"" + gruenUrl + "\" xlink:href=\"" + datei + "\""), QColor()},
        {"PNG in xlink:href, Datei in href", svgMit("xlink:href=\"" + gruenUrl + "\" href=\"" + datei + "\""), QColor()},
        {"eingebettetes HEIC", svg(heicUrl), QColor(20, 160, 60)},
        {"PNG in beiden", svgMit("href=\"" + gruenUrl + "\" xlink:href=\"" + gruenUrl + "\""), QColor(Qt::green)},
        {"eingebettetes PNG", svg(gruenUrl), QColor(Qt::green)},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const std::optional<QByteArray> sicher = svgOhneVerweise(f.bytes);
        ASSERT_TRUE(sicher);
        EXPECT_FALSE(sicher->contains(QFile::encodeName(privat)));
        for (const QImage& bild : {bildOderSvgDekodieren(f.bytes), grundbuehnenBild(f.bytes)}) {
            ASSERT_EQ(bild.size(), QSize(80, 40));
            EXPECT_EQ(bild.pixelColor(20, 20), QColor(Qt::blue));
            if (f.rechts.isValid()) EXPECT_LE(farbAbstand(bild.pixelColor(60, 20), f.rechts), 6);
            else EXPECT_EQ(bild.pixelColor(60, 20).alpha(), 0);
        }
        EXPECT_FALSE(bildOhneVerweise(f.bytes)->contains(QFile::encodeName(privat)));
    }
    // A compressed or broken SVG, or other XML, is no picture; other formats pass as they are.
    for (const QByteArray& kaputt : {QByteArray("\x1f\x8b\x08\x00kaputt"), QByteArray("<svg><g></svg>"),
                                     QByteArray("<?xml version=\"1.0\"?><html/>")}) {
        EXPECT_FALSE(svgOhneVerweise(kaputt));
        EXPECT_TRUE(bildOderSvgDekodieren(kaputt).isNull());
    }
    // What is left is an SVG again, read the same a second time (a plan stores it so).
    const std::optional<QByteArray> einmal = svgOhneVerweise(faelle.last().bytes);
    ASSERT_TRUE(einmal);
    EXPECT_EQ(svgOhneVerweise(*einmal), einmal);
    EXPECT_EQ(grundbuehnenBild(*einmal), grundbuehnenBild(faelle.last().bytes));
    const QByteArray png = bgPng(QSize(4, 4), Qt::green);
    EXPECT_EQ(bildOhneVerweise(png), png);
    EXPECT_FALSE(bildOderSvgDekodieren(png).isNull());
}

// ---- Files that are no pictures to read ---------------------------------------------

// A FIFO and a sparse 10 GB file named in a module's file list or on a whiteboard PDF
// card: placeholders, nothing read whole, the process stays small.
TEST(BilderGrenzen, FifoUndRiesigeDateiGebenPlatzhalter) {
    QTemporaryDir ordner;
    QStringList pfade;
    for (const char* name : {"fifo.png", "fifo.pdf"}) {
        pfade << ordner.filePath(QString::fromLatin1(name));
        ASSERT_EQ(::mkfifo(QFile::encodeName(pfade.last()).constData(), 0600), 0);
    }
    for (const char* name : {"gross.png", "gross.pdf"}) {
        pfade << ordner.filePath(QString::fromLatin1(name));
        QFile f(pfade.last());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(name).endsWith("pdf") ? "%PDF-1.4\n" : "\x89PNG\r\n\x1a\n");
        ASSERT_TRUE(f.resize(10LL * 1024 * 1024 * 1024));
    }
    for (const QString& pfad : pfade) {
        SCOPED_TRACE(pfad.toStdString());
        DateiVorschau v(pfad, QSizeF(54, 70));
        ASSERT_TRUE(warteBis([&] { return v.geladen(); }));
        EXPECT_FALSE(v.hatBild());
        EXPECT_FALSE(leseDateiBegrenzt(pfad, kBildHoechstBytes));
        EXPECT_FALSE(oeffneDateiBegrenzt(pfad, kPdfVorschauHoechstBytes));
        if (pfad.endsWith(u".pdf")) {
            // The whiteboard's PDF card asks for its page the same way.
            auto seite = pdfSeiteAlsBild(pfad, 1, 320);
            ASSERT_TRUE(warteBis([&] { return seite.isFinished(); }));
            EXPECT_FALSE(seite.result());
        }
    }
    EXPECT_LT(bgSpitzeMiB(), 1024);
    // A regular file within the bounds still opens.
    const QString klein = ordner.filePath(QStringLiteral("klein.png"));
    ASSERT_TRUE(bgSchreiben(klein, bgPng(QSize(40, 30), Qt::blue)));
    EXPECT_TRUE(oeffneDateiBegrenzt(klein, kPdfVorschauHoechstBytes));
    EXPECT_FALSE(oeffneDateiBegrenzt(klein, 10));
}

// Quitting while previews of FIFOs are asked for ends at once: nothing waits in open().
TEST(BilderGrenzen, QuitWartetNichtAufVorschauen) {
    QTemporaryDir ordner;
    for (const char* name : {"fifo.png", "fifo.jpg", "fifo.pdf"})
        ASSERT_EQ(::mkfifo(QFile::encodeName(ordner.filePath(QString::fromLatin1(name))).constData(), 0600), 0);
    QProcess kind;
    bgKind("fifo", ordner.path(), kind);
    QByteArray ausgabe;
    while (!ausgabe.contains("bereit\n") && kind.state() == QProcess::Running && kind.waitForReadyRead(120000))
        ausgabe += kind.readAllStandardOutput();
    ASSERT_TRUE(ausgabe.contains("bereit\n")) << ausgabe.toStdString();
    QElapsedTimer uhr;
    uhr.start();
    // The program aims at 2 s; the bound only catches a quit that waits for good, on a
    // loaded machine.
    const bool geendet = kind.waitForFinished(10000);
    std::printf("[ Quit ] %lld ms\n", static_cast<long long>(uhr.elapsed()));
    if (!geendet) {
        kind.kill();
        kind.waitForFinished(5000);
    }
    ASSERT_TRUE(geendet) << "still running 10 s after the previews were asked for";
    EXPECT_EQ(kind.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kind.exitCode(), 0) << (ausgabe + kind.readAll()).toStdString();
}

// ---- PDF pages ----------------------------------------------------------------------

// A PDF of a few hundred bytes whose page is a strip (1 × 14400 pt, its side ways, and
// 1 × 3000 pt, which at a card's 900 px width asked for gigabytes): every renderer of PDF
// pages stays small and shows a placeholder that says why, in a child under a memory bound.
TEST(BilderGrenzen, PdfSeiteJederFormBleibtKlein) {
    if (test::kUnterAsan) GTEST_SKIP() << "sizes of memory mean nothing under AddressSanitizer";
    QTemporaryDir ordner;
    for (const QSizeF punkte : {QSizeF(1, 14400), QSizeF(14400, 1), QSizeF(1, 3000)}) {
        const std::string name = std::to_string(int(punkte.width())) + "x" + std::to_string(int(punkte.height()));
        SCOPED_TRACE(name);
        const QString pdf = ordner.filePath(QString::fromStdString(name) + QStringLiteral(".pdf"));
        ASSERT_TRUE(bgSchreiben(pdf, bgPdf(punkte.width(), punkte.height())));
        ASSERT_LT(QFileInfo(pdf).size(), 1024);
        QProcess kind;
        qputenv("KULISSO_BG_PUNKTE_B", QByteArray::number(punkte.width()));
        qputenv("KULISSO_BG_PUNKTE_H", QByteArray::number(punkte.height()));
        bgKind("pdf", pdf, kind);
        ASSERT_TRUE(kind.waitForFinished(600000));
        const QByteArray ausgabe = kind.readAllStandardOutput();
        EXPECT_EQ(kind.exitCode(), 0) << ausgabe.toStdString();
        for (const char* teil : {"karte ok", "vorschau ok", "regiebuch ok", "uebertitel ok", "grundbuehne ok"})
            EXPECT_TRUE(ausgabe.contains(teil)) << teil << " missing in:\n" << ausgabe.toStdString();
        const qint64 spitze = bgWert(ausgabe, "spitze");
        std::printf("[ PDF ] %s: %lld MiB\n", name.c_str(), static_cast<long long>(spitze));
        EXPECT_GT(spitze, 0);
        EXPECT_LT(spitze, 400);
    }
}

// ---- HEIC ---------------------------------------------------------------------------

// An 8192 × 8192 HEIC shown as a thumbnail: with a thumbnail of its own it is decoded
// from that, small; past the bound (more than 64 million pixels) it is refused before a
// pixel is decoded; the photos of a module decode one at a time, not all at once.
TEST(BilderGrenzen, GrosseHeicBleibtKlein) {
    if (test::kUnterAsan) GTEST_SKIP() << "sizes of memory mean nothing under AddressSanitizer";
    QTemporaryDir ordner;
    struct Fall {
        const char* name;
        QSize groesse;
        int vorschau;
        const char* kind;
        bool bild;
        qint64 hoechstensMiB;
    };
    // A decode at full size of 8192 × 8192 takes about 540 MiB (the decoder's planes and
    // the 256 MiB picture): such decodes run one at a time, eight at once took 3 GB.
    // "luegt" declares 64 × 64 for its 8192 × 8192 picture: decodes one at a time all the
    // same (two at once took 1,065 MiB) and shows nothing, being no picture of what it says.
    const Fall faelle[] = {
        {"mit_vorschau", QSize(8192, 8192), 320, "heic", true, 200},
        {"zu_gross", QSize(8208, 8200), 0, "heic", false, 200},
        {"ohne_vorschau", QSize(8192, 8192), 0, "fotos", true, 900},
        {"luegt", QSize(8192, 8192), 0, "fotos", false, 900},
    };
    // Each picture is encoded once (heif-enc takes seconds for 8192 × 8192); a case with the
    // same picture takes a copy of it.
    QHash<QString, QString> gemacht;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString art = QStringLiteral("%1x%2-%3").arg(f.groesse.width()).arg(f.groesse.height()).arg(f.vorschau);
        QString heic;
        if (const QString vorher = gemacht.value(art); !vorher.isEmpty()) {
            heic = ordner.filePath(QString::fromLatin1(f.name) + QStringLiteral(".heic"));
            ASSERT_TRUE(QFile::copy(vorher, heic));
        } else {
            heic = bgHeic(ordner, QString::fromLatin1(f.name), f.groesse, f.vorschau);
            gemacht.insert(art, heic);
        }
        if (QByteArray(f.name) == "luegt") {
            // Every size property ("ispe": version and flags, width, height) says 64 × 64.
            QFile datei(heic);
            ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
            QByteArray bytes = datei.readAll();
            int gefunden = 0;
            for (qsizetype i = bytes.indexOf("ispe"); i >= 0; i = bytes.indexOf("ispe", i + 4), ++gefunden) {
                ASSERT_LE(i + 16, bytes.size());
                const QByteArray klein("\0\0\0\x40\0\0\0\x40", 8);
                bytes.replace(i + 8, 8, klein);
            }
            ASSERT_GT(gefunden, 0);
            datei.seek(0);
            datei.write(bytes);
        }
        QProcess kind;
        bgKind(f.kind, heic, kind);
        ASSERT_TRUE(kind.waitForFinished(600000));
        const QByteArray ausgabe = kind.readAllStandardOutput();
        ASSERT_EQ(kind.exitCode(), 0) << ausgabe.toStdString();
        if (QByteArray(f.kind) == "heic") {
            const qint64 breite = bgWert(ausgabe, "breite");
            if (f.bild) {
                EXPECT_GE(breite, 136);
                EXPECT_LE(breite, 2 * 136);
            } else {
                EXPECT_EQ(breite, 0);
            }
        } else {
            EXPECT_EQ(bgWert(ausgabe, "gezeigt"), f.bild ? kBgFotos : 0) << ausgabe.toStdString();
        }
        const qint64 spitze = bgWert(ausgabe, "spitze");
        std::printf("[ HEIC ] %s: %lld MiB\n", f.name, static_cast<long long>(spitze));
        EXPECT_GT(spitze, 0);
        EXPECT_LT(spitze, f.hoechstensMiB);
    }
    // The pool of the decodes is small and not Qt's shared one.
    EXPECT_NE(bildReihe(), QThreadPool::globalInstance());
    EXPECT_LE(bildReihe()->maxThreadCount(), 2);
}

}  // namespace
}  // namespace kulisso::test
