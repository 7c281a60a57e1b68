#include "utils/absturz/absturz_wache.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

struct Stand {
    int zaehler;
    bool laufOffen;
    int gespeichert;
};

Stand stand(QSettings& s) {
    return {AbsturzWache::absturzZaehler(), s.value("lauf_offen").toBool(), s.value("abstuerze_in_folge").toInt()};
}

void erwarte(QSettings& s, Stand soll, const char* schritt) {
    const Stand ist = stand(s);
    EXPECT_EQ(ist.zaehler, soll.zaehler) << schritt;
    EXPECT_EQ(ist.laufOffen, soll.laufOffen) << schritt;
    EXPECT_EQ(ist.gespeichert, soll.gespeichert) << schritt;
}

}  // namespace

// One computer's runs in order: each start after a run that never ended cleanly
// counts one more; a clean end or a show running again sets the count back.
TEST(AbsturzWache, ZaehltLaeufeOhneSauberesEnde) {
    QTemporaryDir dir;
    QSettings s(dir.filePath("einstellungen.ini"), QSettings::IniFormat);

    AbsturzWache::laufBeginnt(s);
    erwarte(s, {0, true, 0}, "erster Start");
    AbsturzWache::laufBeginnt(s);
    erwarte(s, {1, true, 1}, "nach einem Absturz");
    AbsturzWache::laufBeginnt(s);
    erwarte(s, {2, true, 2}, "nach zwei Abstürzen");
    AbsturzWache::laufBeginnt(s);
    erwarte(s, {3, true, 3}, "nach drei Abstürzen");
    AbsturzWache::laufEndetSauber(s);
    erwarte(s, {0, false, 0}, "sauberes Ende");
    AbsturzWache::laufBeginnt(s);
    erwarte(s, {0, true, 0}, "Start nach sauberem Ende");

    AbsturzWache::laufBeginnt(s);
    erwarte(s, {1, true, 1}, "wieder ein Absturz");
    AbsturzWache::laeuftWiederRund(s);
    erwarte(s, {0, true, 0}, "Show läuft wieder");
    AbsturzWache::laufBeginnt(s);
    erwarte(s, {1, true, 1}, "Absturz nach dem Wiederanlauf zählt wieder 1");

    // What was stored survives the process: another reader of the same file sees it.
    QSettings anderer(dir.filePath("einstellungen.ini"), QSettings::IniFormat);
    EXPECT_TRUE(anderer.value("lauf_offen").toBool());
    EXPECT_EQ(anderer.value("abstuerze_in_folge").toInt(), 1);
}

TEST(AbsturzWache, OffenerLaufOhneZaehlerZaehltEins) {
    QTemporaryDir dir;
    QSettings s(dir.filePath("einstellungen.ini"), QSettings::IniFormat);
    s.setValue("lauf_offen", true);
    AbsturzWache::laufBeginnt(s);
    erwarte(s, {1, true, 1}, "lauf_offen ohne abstuerze_in_folge");
    AbsturzWache::laufEndetSauber(s);
}

TEST(AbsturzWache, UnbrauchbarerSpeicherGibtNull) {
    QTemporaryDir dir;
    QSettings gut(dir.filePath("gut.ini"), QSettings::IniFormat);
    gut.setValue("lauf_offen", true);
    AbsturzWache::laufBeginnt(gut);
    ASSERT_EQ(AbsturzWache::absturzZaehler(), 1);
    // A folder where the file should be: the store can be neither read nor written.
    ASSERT_TRUE(QDir(dir.path()).mkdir("einstellungen.ini"));
    QSettings s(dir.filePath("einstellungen.ini"), QSettings::IniFormat);
    AbsturzWache::laufBeginnt(s);
    EXPECT_EQ(AbsturzWache::absturzZaehler(), 0);
}
