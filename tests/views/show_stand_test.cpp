// The "Stand" line beside a show: nothing without a stamp, the short date with the
// prefix, the long date and time as tooltip, in the widget tree's language.

#include "ansicht_hilfe.h"
#include "l10n/app_localizations.h"
#include "views/produktionen/show_stand_ansicht.h"
#include "views/stil/theme.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace kulisso;

TEST(ShowStand, OhneStempelNichtsSonstDatumUndTooltipInDerSprache) {
    Production ohne;
    ohne.geaendertMs = 0;
    ShowStand leer(ohne, 11, std::nullopt, QStringLiteral(" · "));
    EXPECT_EQ(leer.maximumSize(), QSize(0, 0));
    EXPECT_EQ(leer.size(), QSize(0, 0));
    EXPECT_TRUE(leer.text().isEmpty());
    EXPECT_TRUE(leer.toolTip().isEmpty());

    Production p;
    const QDateTime wann(QDate(QDate::currentDate().year(), 3, 5), QTime(9, 7));
    p.geaendertMs = wann.toMSecsSinceEpoch();

    setzeSprache(QStringLiteral("de"));
    ShowStand de(p, 11, std::nullopt, QStringLiteral(" · "));
    EXPECT_EQ(de.text(), QStringLiteral(" · Stand 05.03."));
    EXPECT_EQ(de.toolTip(), QStringLiteral("Zuletzt geändert am 05.03.%1 um 09:07 Uhr").arg(wann.date().year()));

    setzeSprache(QStringLiteral("en"));
    ShowStand en(p, 10, QColor(Qt::red));
    EXPECT_EQ(en.text(), QStringLiteral("Updated Mar 5"));
    EXPECT_EQ(en.toolTip(), QStringLiteral("Last changed on Mar 5, %1 at 09:07").arg(wann.date().year()));
    setzeSprache(QString());
}
