// Every text of every stop of the walk fits its control, in German and in English, with
// the example production and with an empty one (whose lists show their empty states).

#include "passt.h"
#include "rundgang.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <tuple>

using namespace kulisso;
using namespace kulisso::test;

namespace {

class TextPasst : public RundgangTest, public ::testing::WithParamInterface<std::tuple<const char*, bool>> {};

}  // namespace

TEST_P(TextPasst, JederTextHatSeinenPlatz) {
    const auto [sprache, leer] = GetParam();
    vorbereiten(QString::fromLatin1(sprache), leer);
    if (HasFatalFailure()) return;
    // One line per control and text; the stops it was seen at behind it.
    QStringList reihe;
    QHash<QString, QStringList> halte;
    int haltZahl = 0;
    gehen([&](const QString& halt, const QList<QWidget*>& fenster) {
        ++haltZahl;
        // Pictures of the stops to look at by hand, only when asked for.
        if (qEnvironmentVariableIsSet("KULISSO_RUNDGANG_BILDER"))
            for (QWidget* f : fenster)
                bildSpeichern(f, QStringLiteral("rundgang_%1_%2_%3_%4")
                                     .arg(QString::fromLatin1(sprache))
                                     .arg(leer)
                                     .arg(haltZahl)
                                     .arg(QString(halt).replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_"))));
        for (QWidget* f : fenster)
            for (const ZuEng& z : zuEng(halt, f)) {
                ZuEng ohne = z;
                ohne.halt = QString();
                const QString schluessel = beschreiben(ohne);
                if (!halte.contains(schluessel)) reihe.append(schluessel);
                halte[schluessel].append(halt);
            }
    });
    EXPECT_GT(haltZahl, 40);
    QStringList bericht;
    for (const QString& s : reihe) bericht.append(halte[s].first() + s + QStringLiteral("  [%1×]").arg(halte[s].size()));
    EXPECT_TRUE(bericht.isEmpty()) << bericht.size() << " zu eng:\n" << bericht.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sprachen, TextPasst,
                         ::testing::Combine(::testing::Values("de", "en"), ::testing::Values(false, true)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "_leer" : "_beispiel");
                         });
