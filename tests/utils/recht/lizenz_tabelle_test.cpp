// The licence table that the build made, against the binaries it was made from and the
// library the program opens while it runs: every library `ldd` names belongs to exactly one entry, every entry's licence comes from the
// reviewed map, and FFmpeg's entry carries its copyright file and licence texts.

#include "utils/recht/drittlizenzen_volltexte.h"
#include "utils/recht/rechtstexte.h"
#include "views/programm/lizenz_seite.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

QJsonArray tabelle() {
    QFile f(QStringLiteral(":/lizenzen/tabelle.json"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).array();
}

// The file names of the system libraries the binaries load, at start or (libmpv) when
// first used.
QSet<QString> lddBibliotheken() {
    QSet<QString> r{QFileInfo(QStringLiteral(KULISSO_TEST_GELADEN)).fileName()};
    for (const char* b : {KULISSO_TEST_PROGRAMM, KULISSO_TEST_BIBLIOTHEK, KULISSO_TEST_GELADEN}) {
        QProcess p;
        p.start(QStringLiteral("ldd"), {QString::fromLocal8Bit(b)});
        EXPECT_TRUE(p.waitForFinished(30000));
        static const QRegularExpression zeile(QStringLiteral(R"(^\s*(\S+) => (\S+) \()"), QRegularExpression::MultilineOption);
        auto it = zeile.globalMatch(QString::fromLocal8Bit(p.readAllStandardOutput()));
        while (it.hasNext()) {
            const auto m = it.next();
            const QString pfad = QFileInfo(m.captured(2)).canonicalFilePath();
            if (pfad.startsWith(u"/lib") || pfad.startsWith(u"/usr/")) r.insert(m.captured(1));
        }
    }
    return r;
}

class Lizenzen : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setLizenzDatei(QStringLiteral(KULISSO_TEST_LIZENZ_RCC));
        ASSERT_TRUE(drittlizenzenAnmelden());
    }
};

TEST_F(Lizenzen, EveryLinkedLibraryHasExactlyOneReviewedEntry) {
    const QJsonArray t = tabelle();
    ASSERT_FALSE(t.isEmpty());
    QSet<QString> quellen;
    QHash<QString, QString> bibliothekIn;
    for (const QJsonValue& v : t) {
        const QJsonObject e = v.toObject();
        const QString quelle = e.value(QStringLiteral("quelle")).toString();
        SCOPED_TRACE(quelle.toStdString());
        EXPECT_FALSE(quellen.contains(quelle));
        quellen.insert(quelle);
        // Changed dependencies show here first: the map under packaging/ is reviewed by hand.
        EXPECT_NE(e.value(QStringLiteral("lizenz")).toString(), u"UNGEPRÜFT");
        EXPECT_FALSE(quelle.startsWith(u"unbekannt:"));
        for (const QJsonValue& d : e.value(QStringLiteral("dateien")).toArray()) {
            EXPECT_FALSE(bibliothekIn.contains(d.toString())) << d.toString().toStdString();
            bibliothekIn.insert(d.toString(), quelle);
        }
    }
    for (const QString& lib : lddBibliotheken()) EXPECT_TRUE(bibliothekIn.contains(lib)) << lib.toStdString();
    // What this build links and runs, named as such.
    for (const char* q : {"qt6-base", "mpv", "ffmpeg", "libzip", "zlib", "libdeflate", "rtmidi", "libsecret", "tesseract",
                          "nlohmann-json3"})
        EXPECT_TRUE(quellen.contains(QString::fromLatin1(q))) << q;
}

TEST_F(Lizenzen, FfmpegsEntryHoldsItsNoticeCopyrightAndLicenceTexts) {
    QList<LizenzEintrag> eintraege;
    LizenzRegister::lesen([&](const LizenzEintrag& e) {
        eintraege << e;
        return true;
    });
    QSet<QString> namen;
    const LizenzEintrag* ffmpeg = nullptr;
    for (const LizenzEintrag& e : std::as_const(eintraege)) {
        EXPECT_FALSE(namen.contains(e.pakete.join(u','))) << e.pakete.join(u',').toStdString();
        namen.insert(e.pakete.join(u','));
        if (e.pakete == QStringList{QStringLiteral("ffmpeg")}) ffmpeg = &e;
    }
    ASSERT_NE(ffmpeg, nullptr);
    const QStringList teile = ffmpeg->text.split(QStringLiteral("\n\n"));
    EXPECT_TRUE(ffmpeg->text.startsWith(u"ffmpeg "));
    EXPECT_TRUE(ffmpeg->lizenz.startsWith(u"GPL"));
    EXPECT_TRUE(ffmpeg->text.contains(u"libavcodec.so.59") || ffmpeg->text.contains(u"libavcodec.so"));
    EXPECT_TRUE(ffmpeg->text.contains(u"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/") ||
                ffmpeg->text.contains(u"Copyright"));
    EXPECT_TRUE(ffmpeg->text.contains(u"GNU LESSER GENERAL PUBLIC LICENSE"));
    EXPECT_TRUE(ffmpeg->text.contains(u"GNU GENERAL PUBLIC LICENSE\n                       Version 3"));
    EXPECT_GT(teile.size(), 3);

    // The page lists every entry once, however often the registration is asked for.
    drittlizenzenAnmelden();
    LizenzSeite seite(QStringLiteral("1.0+?"));
    EXPECT_EQ(seite.liste()->count(), eintraege.size());
}

}  // namespace

namespace {

// The summary's list of GPL and LGPL components comes from the same table, each by the
// route the program takes to it; a library the summary once forgot (x265 through libheif,
// jbigkit through Tesseract's image libraries) cannot go missing again.
TEST_F(Lizenzen, TheSummaryNamesEveryGplComponentByItsRoute) {
    const QList<GplBestandteil> teile = gplBestandteile();
    ASSERT_FALSE(teile.isEmpty());
    const QString de = drittlizenzenText(true);
    const QString en = drittlizenzenText(false);
    for (const GplBestandteil& b : teile) {
        SCOPED_TRACE(b.quelle.toStdString());
        if (b.rollen == QStringList{QStringLiteral("bibliothek")}) EXPECT_FALSE(b.wege.isEmpty());
        for (const QString& text : {de, en}) {
            const QString zeile = QStringLiteral("• ") + b.quelle + QStringLiteral(" (") + b.lizenz + QStringLiteral("): ");
            EXPECT_TRUE(text.contains(zeile));
            for (const QStringList& w : b.wege)
                if (w.size() > 1) EXPECT_TRUE(text.contains(w.join(QStringLiteral(" → "))));
        }
    }
    // Routes start at what the program links or opens itself and end at the component.
    for (const GplBestandteil& b : teile) {
        for (const QStringList& w : b.wege) EXPECT_EQ(w.back(), b.quelle);
        if (b.quelle == u"x265") EXPECT_TRUE(b.wege.contains(QStringList{QStringLiteral("libheif"), QStringLiteral("x265")}));
        if (b.quelle == u"jbigkit") EXPECT_EQ(b.wege.value(0).value(0), u"tesseract");
    }
    EXPECT_FALSE(de.contains(u"%3"));
    EXPECT_TRUE(de.contains(u"libheif (LGPL"));
}

}  // namespace
