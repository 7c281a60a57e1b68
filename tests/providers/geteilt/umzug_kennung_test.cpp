// A computer set up from another's move file has an identity of its own: the old
// computer, still running, and the new one both write the shared file as master, and
// each is warned of the other.

#include "geteilt_hilfe.h"

namespace kulisso::test {
namespace {

using UmzugKennung = StateTest;

TEST_F(UmzugKennung, NachDemUmzugZweiMasterDieVoneinanderWissen) {
    // The new computer had been used before (an id of its own) or is fresh.
    for (const bool schonBenutzt : {true, false}) {
        SCOPED_TRACE(schonBenutzt ? "schon benutzt" : "frisch");
        QTemporaryDir nas, wo;
        const QString pfad = nas.filePath(QStringLiteral("Show.kulisso"));
        const QString zip = wo.filePath(QStringLiteral("umzug.zip"));
        auto alt = starte(wo.filePath(QStringLiteral("alt")));
        alt->newProduction(QStringLiteral("Umzug"));
        alt->addScene(QStringLiteral("Eins"));
        alt->linkShared(alt->currentProd, pfad, QStringLiteral("master"));
        ASSERT_EQ(speichern(*alt), std::nullopt);
        const QString altId = alt->_machineId();
        ASSERT_EQ(alt->exportUmzugZip(zip), std::nullopt);

        auto neu = starte(wo.filePath(QStringLiteral("neu")));
        const std::optional<QString> vorher = schonBenutzt ? std::optional<QString>(neu->_machineId()) : std::nullopt;
        ASSERT_EQ(neu->importUmzugZip(zip), std::nullopt);
        ASSERT_TRUE(neu->isCurrentShared());
        const QString neuId = neu->_machineId();
        EXPECT_NE(neuId, altId);
        if (vorher) EXPECT_EQ(neuId, *vorher);

        // Both go on as master: each hears of the other once it reads the other's save.
        // (The automatic cycles stay off: the saves and pulls here are the test's own.)
        alt->setSharedAutoSync(false);
        neu->setSharedAutoSync(false);
        const auto gewarnt = [](const AppState& s) {
            return s.sharedRoleConflict && s.sharedRoleConflict->rolle == QStringLiteral("Master (alles)");
        };
        alt->addScene(QStringLiteral("Vom alten"));
        ASSERT_EQ(speichern(*alt), std::nullopt);
        ASSERT_EQ(laden(*neu), std::nullopt);
        EXPECT_TRUE(gewarnt(*neu)) << neu->sharedRoleConflict.has_value();
        neu->addScene(QStringLiteral("Vom neuen"));
        ASSERT_EQ(speichern(*neu), std::nullopt);
        ASSERT_EQ(laden(*alt), std::nullopt);
        EXPECT_TRUE(gewarnt(*alt)) << alt->sharedRoleConflict.has_value();
        EXPECT_TRUE(hatSzene(alt->currentProduction(), QStringLiteral("Vom neuen")));
        alt->dispose();
        neu->dispose();
    }
}

}  // namespace
}  // namespace kulisso::test
