#include "utils/hilfe/handbuch_bilder.h"
#include "utils/hilfe/hilfe_seiten.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void anlegen(const QString& pfad) {
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

}  // namespace

TEST(Handbuch, MarkenWerdenZuBildernUndEinFehlendesBildIstEinFehler) {
    const QString vorlage = QStringLiteral("<h3>A</h3><!--bild:planer-->\n<p>x</p><!--bild:probe--><!-- kein:bild -->");
    EXPECT_EQ(handbuchBildMarken(vorlage), (QStringList{QStringLiteral("planer"), QStringLiteral("probe")}));

    const QMap<QString, HandbuchBild> bilder{{QStringLiteral("planer"), {QStringLiteral("Cue <Planer>"), "AB"}},
                                             {QStringLiteral("probe"), {QStringLiteral("Probe"), "CD"}}};
    const QString seite = handbuchMitBildern(vorlage, bilder);
    EXPECT_EQ(seite, QStringLiteral("<h3>A</h3><figure><img src=\"data:image/png;base64,QUI=\" alt=\"Der Reiter „Cue &lt;Planer&gt;“\"></figure>\n"
                                    "<p>x</p><figure><img src=\"data:image/png;base64,Q0Q=\" alt=\"Der Reiter „Probe“\"></figure>"
                                    "<!-- kein:bild -->"));
    // A page without markers stays as it is.
    EXPECT_EQ(handbuchMitBildern(QStringLiteral("<p>ohne</p>"), {}), u"<p>ohne</p>");
    // A marker whose tab has no picture (or an empty one) fails the build instead of
    // shipping a manual with a hole.
    EXPECT_THROW(handbuchMitBildern(vorlage, {{QStringLiteral("planer"), {QStringLiteral("P"), "AB"}}}), std::runtime_error);
    EXPECT_THROW(handbuchMitBildern(vorlage, {{QStringLiteral("planer"), {QStringLiteral("P"), "AB"}},
                                              {QStringLiteral("probe"), {QStringLiteral("Probe"), {}}}}),
                 std::runtime_error);
}

TEST(Handbuch, SeitenKommenVonNebenDemProgrammNurWennBeideDaSind) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString bin = tmp.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    EXPECT_EQ(hilfeQuelle(bin), u":/assets/hilfe/");

    // Installed: share/kulisso/hilfe beside bin.
    anlegen(tmp.filePath(QStringLiteral("share/kulisso/hilfe/handbuch.html")));
    EXPECT_EQ(hilfeQuelle(bin), u":/assets/hilfe/") << "one page alone is not taken";
    anlegen(tmp.filePath(QStringLiteral("share/kulisso/hilfe/nachschlagewerk.html")));
    EXPECT_EQ(hilfeQuelle(bin), tmp.filePath(QStringLiteral("share/kulisso/hilfe/")));

    // The build's folder beside the program comes first.
    anlegen(bin + QStringLiteral("/hilfe/handbuch.html"));
    anlegen(bin + QStringLiteral("/hilfe/nachschlagewerk.html"));
    EXPECT_EQ(hilfeQuelle(bin), bin + QStringLiteral("/hilfe/"));

    // Copying takes both pages from there.
    const QString ziel = tmp.filePath(QStringLiteral("kopie"));
    EXPECT_EQ(hilfeAblegen(hilfeQuelle(bin), ziel, QLatin1String(kHilfeHandbuch)), ziel + QStringLiteral("/handbuch.html"));
    EXPECT_EQ(lesen(ziel + QStringLiteral("/handbuch.html")), "x");
    EXPECT_EQ(lesen(ziel + QStringLiteral("/nachschlagewerk.html")), "x");
}

// The manual the build made: one picture of each tab a marker names, where the marker
// stood, each a real picture as wide as the page shows it; the reference page as the
// resources hold it.
TEST(Handbuch, DerGebauteHandbuchZeigtJedenReiterAlsBild) {
    const QString vorlage = QString::fromUtf8(lesen(QStringLiteral(KULISSO_TEST_HANDBUCH_VORLAGE)));
    const QStringList marken = handbuchBildMarken(vorlage);
    ASSERT_EQ(marken.size(), 12) << "one marker per tab";

    const QString seite = QString::fromUtf8(lesen(QStringLiteral(KULISSO_TEST_HILFE_ORDNER "/handbuch.html")));
    ASSERT_FALSE(seite.isEmpty());
    EXPECT_TRUE(handbuchBildMarken(seite).isEmpty());
    static const QRegularExpression bild(QStringLiteral("<img src=\"data:image/png;base64,([A-Za-z0-9+/=]+)\" alt=\"([^\"]+)\">"));
    int n = 0;
    for (auto it = bild.globalMatch(seite); it.hasNext(); ++n) {
        const QRegularExpressionMatch m = it.next();
        const QImage png = QImage::fromData(QByteArray::fromBase64(m.captured(1).toLatin1()), "PNG");
        EXPECT_EQ(png.width(), 960) << m.captured(2).toStdString();
        EXPECT_GT(png.height(), 400) << m.captured(2).toStdString();
    }
    EXPECT_EQ(n, marken.size());
    // The text around the pictures is the template's.
    EXPECT_TRUE(seite.contains(QStringLiteral("<h3>Checklisten</h3>\n<p>")));
    EXPECT_TRUE(seite.contains(QStringLiteral("alt=\"Der Reiter „Cue Planer“\"")));

    EXPECT_EQ(lesen(QStringLiteral(KULISSO_TEST_HILFE_ORDNER "/nachschlagewerk.html")),
              lesen(QStringLiteral(":/assets/hilfe/nachschlagewerk.html")));
}
