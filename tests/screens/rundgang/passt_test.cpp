// Every text of every stop of the walk fits its control, in German and in English, with
// the example production and with an empty one (whose lists show their empty states).

#include "passt.h"
#include "rundgang.h"

#include "screens/termine/termin_dialoge.h"
#include "views/gewerk/zelle.h"

#include <QHBoxLayout>
#include <QLineEdit>

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <tuple>

using namespace kulisso;
using namespace kulisso::test;

namespace {

class TextPasst : public RundgangTest, public ::testing::WithParamInterface<std::tuple<const char*, bool>> {};
class PasstPruefung : public RundgangTest {};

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

// What the check counts as cut: a type chip shortened with "…" while the field beside it
// had room to give, and a list's cell that shows the end of a text too long for it;
// neither a chip with its whole type nor a cell that shows its text from the start.
TEST_F(PasstPruefung, SiehtGekuerztesUndVerschobenes) {
    QWidget fenster;
    auto* reihe = new QHBoxLayout(&fenster);
    auto* chip = new termine_ui::TypeChip(*state());
    chip->zeigen(QStringLiteral("t1"), QStringLiteral("technische_einrichtung"));
    reihe->addWidget(chip);
    reihe->addWidget(new QLineEdit(QStringLiteral("Probe")), 1);
    const QString lang = QStringLiteral("Frontlicht warm · PAR 64 CP62 · Bühne links");
    auto* zelle = new _Cell(QStringLiteral("kurz"), {});
    zelle->setFixedWidth(120);
    reihe->addWidget(zelle);
    fenster.resize(chip->sizeHint().width() + 120 + 140, 60);
    fenster.show();
    rundgangRuhe();
    const auto gefunden = [&](QWidget* w) {
        for (const ZuEng& z : zuEng(QStringLiteral("Probe"), &fenster))
            if (z.objekt.contains(QString::fromLatin1(w->metaObject()->className()))) return true;
        return false;
    };
    EXPECT_GE(chip->width(), chip->sizeHint().width());
    EXPECT_FALSE(gefunden(chip));
    EXPECT_FALSE(gefunden(zelle));
    // The list sets a long text into the cell.
    zelle->setZellText(lang);
    rundgangRuhe();
    EXPECT_FALSE(gefunden(zelle)) << "a cell showing its text from the start";
    // The chip squeezed below its type while the field keeps its room.
    chip->setMaximumWidth(chip->sizeHint().width() / 2);
    rundgangRuhe();
    EXPECT_FALSE(gefunden(chip)) << "bounded by the program, the chip has no more room";
    chip->setMaximumWidth(QWIDGETSIZE_MAX);
    chip->setMinimumWidth(0);
    chip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    rundgangRuhe();
    EXPECT_LT(chip->width(), chip->sizeHint().width());
    EXPECT_TRUE(gefunden(chip));
}
