// The page-image cache on real PDFs made here: sizes against pdfinfo, pictures against
// pdftoppm, the render order, shared requests, the disk cache, damaged files, the idle
// close, the bounds on picture size and memory, and stopping with a page in work.

#include "gemeinsam/test_pdf.h"
#include "gemeinsam/voraus_normal.h"
#include "gemeinsam/warten.h"
#include "gemeinsam/werkzeug.h"
#include "services/seitenbilder/seitenbilder.h"
#include "utils/regiebuch/seitenbild.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace kulisso::test {
namespace {

QString ausgabe(const QString& prog, const QStringList& args) {
    QProcess p;
    p.start(prog, args);
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}
bool gibt(const char* prog) { return !werkzeug(prog).isEmpty(); }

QSize pngGroesse(const QByteArray& png) {
    QBuffer b;
    b.setData(png);
    b.open(QIODevice::ReadOnly);
    return QImageReader(&b).size();
}

class Bilder : public ::testing::Test {
protected:
    const VorausNormal vorausNormal_;  // the tests wait for pages drawn ahead and packed
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString pfad(const QString& name) const { return m_dir.filePath(name); }
    std::unique_ptr<Seitenbilder> dienst(Seitenbilder::Einstellungen e = {}) {
        return std::make_unique<Seitenbilder>(pfad("cache"), e);
    }
    std::pair<QList<double>, QString> masse(Seitenbilder& d, const QString& pdf) {
        bool da = false;
        std::pair<QList<double>, QString> out;
        d.masse(pdf, [&](const QList<double>& m, const QString& f) {
            out = {m, f};
            da = true;
        });
        EXPECT_TRUE(warteBis([&] { return da; }));
        return out;
    }
    QList<QByteArray> vorhandene(Seitenbilder& d, const QString& pdf, int n) {
        bool da = false;
        QList<QByteArray> out;
        d.vorhandene(pdf, n, [&](const QList<QByteArray>& b) {
            out = b;
            da = true;
        });
        EXPECT_TRUE(warteBis([&] { return da; }));
        return out;
    }
    QByteArray seite(Seitenbilder& d, const QString& pdf, int k, int ms = 30000) {
        bool da = false;
        QByteArray out;
        d.seite(pdf, k, [&](const QByteArray& b) {
            out = b;
            da = true;
        });
        EXPECT_TRUE(warteBis([&] { return da; }, ms));
        return out;
    }
    QTemporaryDir m_dir;
};

const QList<QSizeF> kGemischt = {{595, 842}, {842, 595}, {420, 595}, {612, 792}, {595, 842}};

TEST_F(Bilder, MasseGegenPdfinfoUndMasseJson) {
    const QString pdf = pfad("gemischt.pdf");
    ASSERT_TRUE(testPdf(pdf, kGemischt));
    auto d = dienst();
    const auto [m, fehler] = masse(*d, pdf);
    ASSERT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    ASSERT_EQ(m.size(), kGemischt.size());
    if (gibt("pdfinfo")) {
        const QString info = ausgabe("pdfinfo", {"-f", "1", "-l", "5", pdf});
        const QRegularExpression re(QStringLiteral("Page\\s+(\\d+) size:\\s+([0-9.]+) x ([0-9.]+) pts"));
        int gefunden = 0;
        for (auto it = re.globalMatch(info); it.hasNext();) {
            const auto t = it.next();
            const int k = t.captured(1).toInt() - 1;
            EXPECT_NEAR(m[k], t.captured(2).toDouble() / t.captured(3).toDouble(), 1e-3) << k;
            ++gefunden;
        }
        EXPECT_EQ(gefunden, 5);
    }
    const QString json = d->ordnerFuer(pdf) + "/masse.json";
    ASSERT_TRUE(QFileInfo::exists(json));
    EXPECT_TRUE(QFile(json).open(QIODevice::ReadOnly));
    QFile f(json);
    f.open(QIODevice::ReadOnly);
    EXPECT_TRUE(f.readAll().startsWith("{\"version\":1,\"masse\":["));
    EXPECT_FALSE(QFileInfo::exists(json + ".teil"));

    // Again in this run: from memory, the file is not read.
    QFile::remove(json);
    EXPECT_EQ(masse(*d, pdf).first, m);
    EXPECT_FALSE(QFileInfo::exists(json));
    masse(*dienst(), pdf);  // a new run measures and writes again
    ASSERT_TRUE(QFileInfo::exists(json));
    // A new run reads the file and opens nothing.
    auto neu = dienst();
    EXPECT_EQ(masse(*neu, pdf).first, m);
    EXPECT_EQ(neu->oeffnungen(), 0);
}

TEST_F(Bilder, LangesPdfZuerstUmDieGezeigteSeite) {
    // 70 pages: A4, but landscape at 10, 40 and 65; a short document is measured whole.
    QList<QSizeF> lang(70, QSizeF(595, 842));
    for (int k : {10, 40, 65}) lang[k] = QSizeF(842, 595);
    const double hoch = 595.0 / 842.0, quer = 842.0 / 595.0;
    struct Fall {
        const char* name;
        QList<QSizeF> seiten;
        int gezeigt;
        QList<std::pair<int, double>> zuerst;  // page and its ratio in the first answer
        bool meldung;
    };
    const QList<Fall> faelle = {
        {"um seite 40: 38-42 gemessen, der rest wie die naechste", lang, 40, {{38, hoch}, {40, quer}, {42, hoch}, {10, hoch}, {65, hoch}}, true},
        {"um seite 9: 10 gemessen", lang, 9, {{10, quer}, {11, hoch}, {40, hoch}}, true},
        {"kurzes pdf: alles", QList<QSizeF>(lang.mid(0, 20)), 0, {{10, quer}}, false},
        {"lang, aber einheitlich", QList<QSizeF>(70, QSizeF(595, 842)), 3, {{69, hoch}}, false},
    };
    for (const Fall& f : faelle) {
        const QString pdf = pfad(QStringLiteral("lang%1.pdf").arg(&f - faelle.data()));
        ASSERT_TRUE(testPdf(pdf, f.seiten));
        auto d = dienst();
        QSignalSpy gemessen(d.get(), &Seitenbilder::masseGemessen);
        bool da = false;
        QList<double> erste;
        d->masse(pdf, [&](const QList<double>& m, const QString&) { erste = m, da = true; }, f.gezeigt);
        ASSERT_TRUE(warteBis([&] { return da; })) << f.name;
        ASSERT_EQ(erste.size(), f.seiten.size()) << f.name;
        for (const auto& [k, r] : f.zuerst) EXPECT_NEAR(erste[k], r, 1e-3) << f.name << " " << k;
        // All pages measured behind it, written, and told when that changed a ratio.
        const QString json = d->ordnerFuer(pdf) + "/masse.json";
        ASSERT_TRUE(warteBis([&] { return QFileInfo::exists(json); })) << f.name;
        QCoreApplication::processEvents();
        ASSERT_TRUE(warteBis([&] { return gemessen.size() == (f.meldung ? 1 : 0); })) << f.name;
        QList<double> alle;
        for (const QSizeF& g : f.seiten) alle.append(g.width() / g.height());
        if (f.meldung) {
            EXPECT_EQ(gemessen.first().at(0).toString(), pdf);
            const auto gemeldet = gemessen.first().at(1).value<QList<double>>();
            ASSERT_EQ(gemeldet.size(), alle.size());
            for (qsizetype i = 0; i < alle.size(); ++i) EXPECT_NEAR(gemeldet[i], alle[i], 1e-3) << f.name << " " << i;
        }
        const QList<double> jetzt = d->masseJetzt(pdf);
        ASSERT_EQ(jetzt.size(), alle.size()) << f.name;
        for (qsizetype i = 0; i < alle.size(); ++i) EXPECT_NEAR(jetzt[i], alle[i], 1e-3) << f.name << " " << i;
        // A new run reads them all from the file, without opening the document.
        auto neu = dienst();
        const auto m = masse(*neu, pdf).first;
        ASSERT_EQ(m.size(), alle.size()) << f.name;
        for (qsizetype i = 0; i < alle.size(); ++i) EXPECT_NEAR(m[i], alle[i], 1e-3) << f.name << " " << i;
        EXPECT_EQ(neu->oeffnungen(), 0) << f.name;
    }
}

TEST_F(Bilder, MasseJsonFaelle) {
    const QString pdf = pfad("zwei.pdf");
    ASSERT_TRUE(a4Pdf(pdf, 2));
    const QString json = dienst()->ordnerFuer(pdf) + "/masse.json";
    struct Fall {
        const char* name;
        QByteArray inhalt;
        QList<double> erwartet;
        bool gemessen;
    };
    const double a4 = 595.0 / 842.0;
    const QList<Fall> faelle = {
        {"leeres feld", R"({"version":1,"masse":[]})", {a4, a4}, true},
        {"ganze zahlen", R"({"version":1,"masse":[1,2]})", {1.0, 2.0}, false},
        {"null und unendlich lesen sich als 0.707", R"({"version":1,"masse":[0,-3]})", {0.707, 0.707}, false},
        {"kaputt", "{nicht json", {a4, a4}, true},
        {"ohne masse", R"({"version":1})", {a4, a4}, true},
    };
    for (const Fall& f : faelle) {
        QDir().mkpath(QFileInfo(json).absolutePath());
        QFile d(json);
        ASSERT_TRUE(d.open(QIODevice::WriteOnly | QIODevice::Truncate));
        d.write(f.inhalt);
        d.close();
        auto dd = dienst();
        const auto m = masse(*dd, pdf).first;
        ASSERT_EQ(m.size(), f.erwartet.size()) << f.name;
        for (qsizetype i = 0; i < m.size(); ++i) EXPECT_NEAR(m[i], f.erwartet[i], 1e-9) << f.name;
        EXPECT_EQ(dd->oeffnungen() > 0, f.gemessen) << f.name;
    }
}

TEST_F(Bilder, SeiteGegenPdftoppm) {
    const QString pdf = pfad("gemischt.pdf");
    ASSERT_TRUE(testPdf(pdf, kGemischt));
    auto d = dienst();
    QSignalSpy fertig(d.get(), &Seitenbilder::fertig);
    QSignalSpy verkleinert(d.get(), &Seitenbilder::verkleinert);
    const QByteArray png = seite(*d, pdf, 3);
    ASSERT_FALSE(png.isEmpty());
    const QImage bild = QImage::fromData(png);
    // The answer came before compressing; the cache file follows with the same picture,
    // compressed.
    const QString datei = d->ordnerFuer(pdf) + "/seite_0003.png";
    ASSERT_TRUE(warteBis([&] { return QFileInfo::exists(datei); }));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray aufPlatte = f.readAll();
    EXPECT_LT(aufPlatte.size() * 3, png.size());
    EXPECT_EQ(QImage::fromData(aufPlatte), bild);
    // What a view makes of the answer is what it makes of the cached file.
    EXPECT_EQ(seitenBild(png, 800, 1), seitenBild(aufPlatte, 800, 1));
    EXPECT_EQ(d->renderungen(), 1);
    EXPECT_EQ(fertig.count(), 1);
    // Page number 4 of the PDF: twice its size, with its bar.
    EXPECT_EQ(bild.size(), QSize(1224, 1584));
    const int balken = int(balkenHoehe(3, 5) * bild.height());
    EXPECT_LT(qGray(bild.pixel(bild.width() / 2, balken)), 60);
    EXPECT_GT(qGray(bild.pixel(bild.width() / 2, balken + 40)), 200);
    if (gibt("pdftoppm")) {
        const QString praefix = pfad("poppler");
        ausgabe("pdftoppm", {"-r", "144", "-f", "4", "-l", "4", "-png", pdf, praefix});
        const QStringList dateien = QDir(m_dir.path()).entryList({"poppler*.png"});
        ASSERT_EQ(dateien.size(), 1);
        const QSize ref = QImageReader(pfad(dateien.first())).size();
        EXPECT_NEAR(ref.width(), bild.width(), 1);
        EXPECT_NEAR(ref.height(), bild.height(), 1);
    }
    if (gibt("pdftotext")) {
        EXPECT_TRUE(ausgabe("pdftotext", {"-f", "4", "-l", "4", pdf, "-"}).contains(u"Seite 4"));
    }
    // Asked again: from memory, where the compressed picture has replaced the other,
    // nothing rendered, nothing announced.
    EXPECT_TRUE(warteBis([&] { return d->speicherBelegt() == aufPlatte.size(); }));
    EXPECT_EQ(seite(*d, pdf, 3), aufPlatte);
    EXPECT_EQ(d->renderungen(), 1);
    EXPECT_EQ(fertig.count(), 1);
    // Who keeps the bytes handed out is told once to swap them for the compressed ones.
    ASSERT_EQ(verkleinert.count(), 1);
    const auto getauscht = verkleinert.first().first().value<SeiteFertig>();
    EXPECT_EQ(getauscht.seite, 3);
    EXPECT_EQ(getauscht.bytes, aufPlatte);
    // A page beyond the document: no picture.
    EXPECT_TRUE(seite(*d, pdf, 40).isEmpty());
}

// Compressing for the cache comes after the answer, on a worker of its own: stopping
// while a page someone waits for is drawn still leaves it cached, and the next run
// reads it.
TEST_F(Bilder, AngehaltenWaehrendDieSeiteEntstehtImCache) {
    const QString pdf = pfad("a4.pdf");
    ASSERT_TRUE(a4Pdf(pdf, 3));
    auto d = dienst();
    d->seite(pdf, 1, [](const QByteArray&) {});
    // Opened: the page is being drawn now.
    ASSERT_TRUE(warteBis([&] { return d->oeffnungen() == 1; }));
    d->anhalten();
    const QString datei = d->ordnerFuer(pdf) + "/seite_0001.png";
    ASSERT_TRUE(QFileInfo::exists(datei));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray aufPlatte = f.readAll();
    EXPECT_EQ(pngGroesse(aufPlatte), QSize(1190, 1684));
    EXPECT_EQ(seitenPngGepackt(aufPlatte), aufPlatte);
    auto neu = dienst();
    EXPECT_EQ(seite(*neu, pdf, 1), aufPlatte);
    EXPECT_EQ(neu->renderungen(), 0);
}

TEST_F(Bilder, GeteilteAnfrageUndPlattentreffer) {
    const QString pdf = pfad("a4.pdf");
    ASSERT_TRUE(a4Pdf(pdf, 4));
    {
        auto d = dienst();
        QByteArray a, b;
        int antworten = 0;
        d->seite(pdf, 2, [&](const QByteArray& x) { a = x, ++antworten; });
        d->seite(pdf, 2, [&](const QByteArray& x) { b = x, ++antworten; });
        ASSERT_TRUE(warteBis([&] { return antworten == 2; }));
        EXPECT_EQ(a, b);
        EXPECT_FALSE(a.isEmpty());
        EXPECT_EQ(d->renderungen(), 1);
        EXPECT_EQ(d->oeffnungen(), 1);
    }
    // The next run finds the page on disk without opening the document.
    auto neu = dienst();
    QSignalSpy fertig(neu.get(), &Seitenbilder::fertig);
    EXPECT_FALSE(seite(*neu, pdf, 2).isEmpty());
    EXPECT_EQ(neu->oeffnungen(), 0);
    EXPECT_EQ(neu->renderungen(), 0);
    EXPECT_EQ(fertig.count(), 1);
    // vorhandene reads what the disk holds, once.
    const auto v = vorhandene(*neu, pdf, 4);
    ASSERT_EQ(v.size(), 4);
    EXPECT_TRUE(v[0].isEmpty());
    EXPECT_FALSE(v[2].isEmpty());
    EXPECT_EQ(neu->oeffnungen(), 0);
}

TEST_F(Bilder, VorabReihenfolgeUndEingeschobeneAnfrage) {
    const QString pdf = pfad("zehn.pdf");
    ASSERT_TRUE(a4Pdf(pdf, 10));
    struct Fall {
        const char* name;
        int gezeigt;
        std::optional<int> dazwischen;
        QList<int> erwartet;
    };
    const QList<Fall> faelle = {
        {"von 6 aus, 2 eingeschoben", 6, 2, {6, 2, 7, 8, 9, 5, 4, 3, 1, 0}},
        {"hinter dem ende", 15, std::nullopt, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
    };
    for (const Fall& f : faelle) {
        QDir(pfad("cache")).removeRecursively();
        auto d = dienst();
        QList<int> folge;
        QObject::connect(d.get(), &Seitenbilder::fertig, [&](const SeiteFertig& s) {
            EXPECT_EQ(s.pfad, pdf);
            folge.append(s.seite);
        });
        d->nachzeichnen(pdf, f.gezeigt, 10);
        bool da = !f.dazwischen;
        if (f.dazwischen) d->seite(pdf, *f.dazwischen, [&](const QByteArray&) { da = true; });
        ASSERT_TRUE(warteBis([&] { return folge.size() == 10 && da; }, 60000)) << f.name;
        EXPECT_EQ(folge, f.erwartet) << f.name;
        EXPECT_EQ(d->renderungen(), 10) << f.name;
    }
}

TEST_F(Bilder, VorhandeneUmDieGezeigteSeite) {
    const QString pdf = pfad("zehn.pdf");
    ASSERT_TRUE(a4Pdf(pdf, 10));
    {
        auto d = dienst();
        int n = 0;
        QObject::connect(d.get(), &Seitenbilder::fertig, [&](const SeiteFertig&) { ++n; });
        d->nachzeichnen(pdf, 0, 10);
        ASSERT_TRUE(warteBis([&] { return n == 10; }, 60000));
    }
    // A new run reads the pages around the one shown, the others as drawing ahead comes
    // to them, from the cache.
    auto d = dienst();
    bool da = false;
    QList<QByteArray> v;
    d->vorhandene(pdf, 10, [&](const QList<QByteArray>& b) { v = b, da = true; }, 6);
    ASSERT_TRUE(warteBis([&] { return da; }));
    ASSERT_EQ(v.size(), 10);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(!v[k].isEmpty(), k >= 4 && k <= 8) << k;
    QList<int> folge;
    QObject::connect(d.get(), &Seitenbilder::fertig, [&](const SeiteFertig& s) { folge.append(s.seite); });
    d->nachzeichnen(pdf, 6, 10);
    ASSERT_TRUE(warteBis([&] { return folge.size() == 5; }));
    EXPECT_EQ(folge, (QList<int>{9, 3, 2, 1, 0}));
    EXPECT_EQ(d->renderungen(), 0);
    EXPECT_EQ(d->oeffnungen(), 0);
}

TEST_F(Bilder, GefragteSeiteWartetNichtAufVorabSeite) {
    // Page 1 is large and takes long to draw; page 2 is in the cache already.
    const QString pdf = pfad("gross.pdf");
    ASSERT_TRUE(testPdf(pdf, {{595, 842}, {9000, 2000}, {595, 842}}));
    ASSERT_FALSE(seite(*dienst(), pdf, 2).isEmpty());
    auto d = dienst();
    QList<int> folge;
    QObject::connect(d.get(), &Seitenbilder::fertig, [&](const SeiteFertig& s) { folge.append(s.seite); });
    d->nachzeichnen(pdf, 0, 3);
    ASSERT_TRUE(warteBis([&] { return !folge.isEmpty(); }));
    // Page 1 is being drawn ahead now; the page asked for does not wait for it.
    bool da = false;
    d->seite(pdf, 2, [&](const QByteArray& b) {
        EXPECT_FALSE(b.isEmpty());
        EXPECT_FALSE(folge.contains(1));
        da = true;
    });
    ASSERT_TRUE(warteBis([&] { return da && folge.size() == 3; }, 300000));
    EXPECT_EQ(folge, (QList<int>{0, 2, 1}));
}

TEST_F(Bilder, FreigabeUndGrenze) {
    const QString a = pfad("a.pdf"), b = pfad("b.pdf");
    ASSERT_TRUE(a4Pdf(a, 4));
    ASSERT_TRUE(a4Pdf(b, 2));
    auto d = dienst();
    masse(*d, a);
    vorhandene(*d, a, 4);
    QList<int> fertigA;
    QObject::connect(d.get(), &Seitenbilder::fertig, [&](const SeiteFertig& s) {
        if (s.pfad == a) fertigA.append(s.seite);
    });
    d->nachzeichnen(a, 1, 4);
    ASSERT_TRUE(warteBis([&] { return fertigA.size() == 4; }, 60000));
    // Opening B while A is idle empties A's pictures.
    masse(*d, b);
    EXPECT_FALSE(d->imSpeicher(a, 0));
    EXPECT_EQ(d->speicherBelegt(), 0);
    const auto v = vorhandene(*d, a, 4);
    for (const QByteArray& x : v) EXPECT_TRUE(x.isEmpty());
    // They come back from A's disk cache in pre-render order, announced, not rendered.
    fertigA.clear();
    const int gerendert = d->renderungen();
    d->nachzeichnen(a, 2, 4);
    ASSERT_TRUE(warteBis([&] { return fertigA.size() == 4; }, 60000));
    EXPECT_EQ(fertigA, (QList<int>{2, 3, 1, 0}));
    EXPECT_EQ(d->renderungen(), gerendert);

    // A small budget keeps the pages near the one read and drops the far ones.
    const QString lang = pfad("lang.pdf");
    ASSERT_TRUE(a4Pdf(lang, 12));
    Seitenbilder::Einstellungen e;
    e.speicherGrenze = 60 * 1024;  // a few pages' worth
    auto knapp = dienst(e);
    int n = 0;
    QObject::connect(knapp.get(), &Seitenbilder::fertig, [&](const SeiteFertig&) { ++n; });
    knapp->nachzeichnen(lang, 0, 12);
    ASSERT_TRUE(warteBis([&] { return n == 12; }, 60000));
    EXPECT_TRUE(knapp->imSpeicher(lang, 0));
    EXPECT_FALSE(knapp->imSpeicher(lang, 11));
    // A dropped page still answers, from disk.
    EXPECT_FALSE(seite(*knapp, lang, 11).isEmpty());
}

TEST_F(Bilder, KaputteDateien) {
    const QString gut = pfad("gut.pdf");
    ASSERT_TRUE(a4Pdf(gut, 6));
    QFile g(gut);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QByteArray alles = g.readAll();
    struct Fall {
        const char* name;
        QByteArray inhalt;
    };
    const QList<Fall> faelle = {
        {"leer", QByteArray()},
        {"text als pdf", QByteArray("Das ist kein PDF, nur Text.\n")},
        {"abgeschnitten", alles.left(alles.size() / 3)},
    };
    for (const Fall& f : faelle) {
        const QString pdf = pfad(QStringLiteral("%1.pdf").arg(QString::fromUtf8(f.name).replace(u' ', u'_')));
        QFile d(pdf);
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        d.write(f.inhalt);
        d.close();
        auto dd = dienst();
        const auto [m, fehler] = masse(*dd, pdf);
        // Either the sizes cannot be had (an error to show), or pages may fail one by one.
        if (!fehler.isEmpty()) {
            EXPECT_TRUE(m.isEmpty()) << f.name;
        }
        const QByteArray b = seite(*dd, pdf, 0);
        if (!fehler.isEmpty()) EXPECT_TRUE(b.isEmpty()) << f.name;
        // A failed page is retried on an explicit request only.
        const int vorher = dd->oeffnungen() + dd->renderungen();
        if (b.isEmpty()) {
            dd->nachzeichnen(pdf, 0, 1);
            // A job would already be queued on the raster thread: this call returns only
            // after that thread has done everything posted before it.
            dd->istOffen(pdf);
            QCoreApplication::processEvents();
            EXPECT_EQ(dd->oeffnungen() + dd->renderungen(), vorher) << f.name;
            seite(*dd, pdf, 0);
            EXPECT_GT(dd->oeffnungen() + dd->renderungen(), vorher) << f.name;
        }
    }
}

TEST_F(Bilder, OrdnerNameNeueFassungUndLeerlauf) {
    const QString pdf = pfad("Akt 1 (neu).pdf");
    ASSERT_TRUE(a4Pdf(pdf, 2));
    EXPECT_TRUE(QFileInfo(Seitenbilder::ordnerName(pdf, 77)).fileName() == u"Akt_1__neu__77");
    EXPECT_EQ(Seitenbilder::ordnerName(pfad("fehlt.pdf"), 0), u"fehlt_0");
    Seitenbilder::Einstellungen e;
    e.schliessenNachMs = 150;
    auto d = dienst(e);
    const QString alt = d->ordnerFuer(pdf);
    EXPECT_TRUE(QFileInfo(alt).fileName().startsWith(u"Akt_1__neu__"));
    ASSERT_FALSE(seite(*d, pdf, 0).isEmpty());
    EXPECT_TRUE(d->istOffen(pdf));
    ASSERT_TRUE(warteBis([&] { return !d->istOffen(pdf); }));
    seite(*d, pdf, 1);
    EXPECT_EQ(d->oeffnungen(), 2);  // closed after idling, opened again

    // The file replaced by one of another length: a new folder, fresh pictures.
    ASSERT_TRUE(a4Pdf(pdf, 3));
    const QString neu = d->ordnerFuer(pdf);
    ASSERT_NE(neu, alt);
    EXPECT_EQ(masse(*d, pdf).first.size(), 3);
    EXPECT_FALSE(seite(*d, pdf, 2).isEmpty());
    EXPECT_TRUE(warteBis([&] { return QFileInfo::exists(neu + "/seite_0002.png"); }));
    EXPECT_TRUE(QFileInfo::exists(alt + "/seite_0000.png"));
}

TEST_F(Bilder, ErsetzteDateiBeantwortetWartende) {
    const QString pdf = pfad("wechsel.pdf");
    ASSERT_TRUE(a4Pdf(pdf, 2));
    auto d = dienst();
    QByteArray antwort;
    bool da = false;
    d->seite(pdf, 1, [&](const QByteArray& b) { antwort = b, da = true; });
    // Replaced in one step, as a copy is put in place.
    ASSERT_TRUE(a4Pdf(pdf + ".neu", 3));
    ASSERT_EQ(std::rename(QFile::encodeName(pdf + ".neu").constData(), QFile::encodeName(pdf).constData()), 0);
    masse(*d, pdf);  // the new version makes a new entry
    ASSERT_TRUE(warteBis([&] { return da; }));
    EXPECT_FALSE(antwort.isEmpty());
}

TEST_F(Bilder, RiesigeSeiteBegrenzt) {
    const QString pdf = pfad("riesig.pdf");
    ASSERT_TRUE(testPdf(pdf, {{14400, 1000}}));
    auto d = dienst();
    // Forty million pixels rendered and compressed take seconds alone and far longer on
    // a small or loaded machine; the bound only ends a hang.
    const QByteArray png = seite(*d, pdf, 0, 300000);
    ASSERT_FALSE(png.isEmpty());
    const QSize g = pngGroesse(png);
    EXPECT_LE(double(g.width()) * g.height(), 40.0e6 * 1.001);
    EXPECT_NEAR(double(g.width()) / g.height(), 14.4, 0.01);
}

}  // namespace
}  // namespace kulisso::test
