// The stored target map: a bad entry costs only itself; departments get defaults.
#include "models/scene.h"
#include "utils/showcontrol/sc_ziele.h"

#include <gtest/gtest.h>

using namespace kulisso;

TEST(ScZiele, UnlesbarerEintragKostetNurSichSelbst) {
    const QString gespeichert = QStringLiteral(
        R"({"video":{"enabled":true,"protocol":"resolume","port":7000},)"
        R"("licht":{"port":"8000"},)"
        R"("buehne2":{"protocol":"pjlink","host":"10.0.0.20","port":4352},)"
        R"("audio":7})");
    QStringList uebersprungen;
    const OrdMap<ScTarget> ziele = scTargetsLesen(gespeichert, &uebersprungen);

    // The two readable entries stay, in their order, then the missing departments.
    EXPECT_EQ(ziele.keys(), (QStringList{"video", "buehne2", "licht", "audio", "technik", "requisiten", "sonstige"}));
    EXPECT_EQ(ziele.find("buehne2")->host, "10.0.0.20");
    EXPECT_TRUE(ziele.find("video")->enabled);
    // The unreadable ones fall back to their department's default target.
    EXPECT_EQ(ziele.find("licht")->protocol, "eos");
    EXPECT_EQ(ziele.find("audio")->protocol, "qlab");
    ASSERT_EQ(uebersprungen.size(), 2);
    EXPECT_TRUE(uebersprungen[0].startsWith("licht: "));
    EXPECT_TRUE(uebersprungen[1].startsWith("audio: "));

    // Written and read again, nothing more is lost.
    const OrdMap<ScTarget> wieder = scTargetsLesen(scTargetsText(ziele));
    EXPECT_EQ(wieder.keys(), ziele.keys());
    EXPECT_EQ(scTargetsText(wieder), scTargetsText(ziele));
}

TEST(ScZiele, KeinObjektWirdGanzIgnoriert) {
    for (const char* text : {"", "[1,2]", "{kaputt", "\"text\""}) {
        const OrdMap<ScTarget> ziele = scTargetsLesen(QString::fromUtf8(text));
        EXPECT_EQ(ziele.keys(), gewerkCodes()) << text;
        EXPECT_FALSE(ziele.find("licht")->enabled);
        EXPECT_EQ(ziele.find("video")->port, 7000);
    }
}
