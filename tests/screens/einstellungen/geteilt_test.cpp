// The shared-production section of the productions category: the role a user chose is
// the one every later choice of a role offers first, and a success in the card's result
// line is a moment's notice, not a state it keeps claiming.

#include "es_hilfe.h"

#include "providers/app_state.h"
#include "utils/dateien/speichern.h"
#include "views/geteilt/shared_production_card.h"
#include "gemeinsam/warten.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

class EsGeteilt : public EsTest {
protected:
    void SetUp() override {
        EsTest::SetUp();
        state().newProduction(QStringLiteral("Faust"));
        state().activeGewerk = QStringLiteral("licht");
        oeffnen();
        es().setGeteilt(geteiltAbschnitt(state()));
        es().kategorieWaehlen(QStringLiteral("shows"));
        ruhe();
        ASSERT_TRUE(warteBis([&] { return karte() != nullptr; }));
    }
    void TearDown() override {
        dateiDialogeZuruecksetzen();
        EsTest::TearDown();
    }
    SharedProductionCard* karte() const { return es_->seite() ? es_->seite()->findChild<SharedProductionCard*>() : nullptr; }
    static void waehlen(QComboBox* c, const QString& rolle) {
        const int i = c->findData(rolle);
        ASSERT_GE(i, 0);
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
};

// Inspizienz chosen in the card: "Open from a server/NAS folder" asks for the role with
// Inspizienz offered, not the active department; so does the card after a link's role
// chip was set, in both languages.
TEST_F(EsGeteilt, GewaehlteRolleIstDerVorschlagDesOeffnenDialogs) {
    QTemporaryDir nas;
    const QString pfad = nas.filePath(QStringLiteral("Show.kulisso"));
    setDateiDialoge(DateiDialoge{{}, [&](const OeffnenAnfrage&) { return std::optional<QString>(pfad); }, {}, {}, {}});
    for (const char* sprache : {"de", "en"}) {
        SCOPED_TRACE(sprache);
        state().setAppLocale(QString::fromLatin1(sprache));
        ruhe();
        auto* wahl = finde<QComboBox>(QStringLiteral("geteilt-neue-rolle"));
        ASSERT_NE(wahl, nullptr);
        waehlen(wahl, QStringLiteral("inspizienz"));
        QString angeboten, gezeigt;
        imDialog([&](QDialog* d) {
            ASSERT_NE(d, nullptr);
            auto* auswahl = d->findChild<QComboBox*>(QStringLiteral("rollen-auswahl"));
            ASSERT_NE(auswahl, nullptr);
            angeboten = auswahl->currentData().toString();
            gezeigt = auswahl->currentText();
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("rolle-abbrechen")), Qt::LeftButton);
        });
        tippe(QStringLiteral("geteilt-oeffnen"));
        ASSERT_TRUE(warteBis([&] { return !angeboten.isEmpty(); }));
        EXPECT_EQ(angeboten, QStringLiteral("inspizienz"));
        EXPECT_EQ(gezeigt, QStringLiteral("Inspizienz"));
        state().sharedRolleGewaehlt.reset();
    }
}

// "Placed and linked." tells of the moment of the link: it goes from the result line a
// few seconds later.
TEST_F(EsGeteilt, ErfolgGehtAusDerErgebniszeile) {
    QTemporaryDir nas;
    const QString pfad = nas.filePath(QStringLiteral("Show.kulisso"));
    setDateiDialoge(DateiDialoge{[&](const SpeicherAnfrage&) { return std::optional<QString>(pfad); }, {}, {}, {}, {}});
    state().setSharedAutoSync(false);
    tippe(QStringLiteral("geteilt-ablegen"));
    ASSERT_TRUE(warteBis([&] { return karte() && !karte()->arbeitet() && karte()->meldung(); }));
    EXPECT_EQ(karte()->meldung(), QStringLiteral("Abgelegt und verknüpft."));
    QLabel* zeile = karte()->findChild<QLabel*>(QStringLiteral("geteilt-meldung"));
    ASSERT_NE(zeile, nullptr);
    EXPECT_TRUE(zeile->isVisible());
    ASSERT_TRUE(warteBis([&] { return !karte()->meldung().has_value(); }));
    EXPECT_FALSE(zeile->isVisible());
}

}  // namespace
