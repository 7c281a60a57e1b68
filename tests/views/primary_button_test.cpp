// The filled main button of the surtitle views: a click runs its action, its size comes
// from icon, label and inner margins, and it paints in the accent blue.

#include "views/knoepfe/primary_button.h"
#include "views/stil/icons.h"

#include <QFontMetrics>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace kulisso {
namespace {

TEST(PrimaryButtonTest, KlickGroesseUndFarbe) {
    int geklickt = 0;
    PrimaryButton k(ic::add, QStringLiteral("Titel"), [&] { ++geklickt; });
    k.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&k));
    QTest::mouseClick(&k, Qt::LeftButton, {}, k.rect().center());
    EXPECT_EQ(geklickt, 1);
    const QSize mitIcon = k.sizeHint();
    PrimaryButton ohne(Icon{}, QStringLiteral("Titel"), {});
    ohne.click();  // without an action nothing happens
    EXPECT_EQ(mitIcon.width() - ohne.sizeHint().width(), 16 + 6);
    EXPECT_GE(mitIcon.height(), 16 + 2 * 9);
    ohne.resize(ohne.sizeHint());  // never under the pointer: the full blue
    const QImage bild = ohne.grab().toImage();
    EXPECT_EQ(bild.pixelColor(bild.width() / 2, 3).rgb(), QColor::fromRgba(0xFF185FA5).rgb());
    k.setLabel(QStringLiteral("Ersten Titel anlegen"));
    EXPECT_GT(k.sizeHint().width(), mitIcon.width());
}

}  // namespace
}  // namespace kulisso
