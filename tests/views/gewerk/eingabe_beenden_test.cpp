// The quit ends the edit under way as leaving the field would: a value field in the
// active window, a list cell that keeps its edit while its window is in the background,
// and a cell whose window is closed with the caret still in it all hand over what was
// typed, once, before the last save.
#include "views/felder/eingabe_beenden.h"
#include "views/felder/stand_feld.h"
#include "views/gewerk/zelle.h"
#include "gemeinsam/warten.h"
#include "views/ansicht_hilfe.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace kulisso::test {
namespace {

struct Fenster {
    std::unique_ptr<QWidget> w = std::make_unique<QWidget>();
    QLineEdit* anderes = nullptr;
    explicit Fenster(const QPoint& wo) {
        w->resize(320, 120);
        w->move(wo);
        new QVBoxLayout(w.get());
        anderes = new QLineEdit(w.get());
        w->layout()->addWidget(anderes);
    }
    void zeigen() {
        w->show();
        EXPECT_TRUE(aktivieren(w.get()));
    }
};

TEST(EingabeBeenden, DieLaufendeEingabeJedesFenstersWirdUebernommen) {
    // A value field with the application's focus.
    Fenster eins({0, 0});
    QStringList feldGemeldet;
    auto* feld = new StandFeld(eins.w.get());
    eins.w->layout()->addWidget(feld);
    feld->setStand(QStringLiteral("3"));
    feld->setBeimBeenden([&](const QString& t) {
        feldGemeldet << t;
        feld->setStand(t);
    });
    // A commit-on-leave cell in a window that went to the background.
    Fenster zwei({400, 0});
    QStringList zelleGemeldet;
    auto* zelle = new _Cell(QStringLiteral("10"), [&](const QString& t) { zelleGemeldet << t; }, {.beimVerlassen = true},
                            zwei.w.get());
    zwei.w->layout()->addWidget(zelle);

    zwei.zeigen();
    zelle->editor()->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(zelle->hatFokus());
    zelle->zeile()->selectAll();
    QTest::keyClicks(zelle->editor(), QStringLiteral("15"));
    eins.zeigen();
    ASSERT_TRUE(warteBis([&] { return QApplication::activeWindow() == eins.w.get(); }));
    feld->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(warteBis([&] { return feld->hasFocus(); }));
    feld->selectAll();
    QTest::keyClicks(feld, QStringLiteral("42"));
    // Nothing yet: both edits are under way.
    EXPECT_TRUE(feldGemeldet.isEmpty());
    EXPECT_TRUE(zelleGemeldet.isEmpty());

    laufendeEingabenBeenden();
    EXPECT_EQ(feldGemeldet, QStringList{"42"});
    EXPECT_EQ(zelleGemeldet, QStringList{"15"});
    EXPECT_FALSE(feld->hasFocus());
}

TEST(EingabeBeenden, EinFensterDasSichSchliesstBeendetDieEingabeSeinerZelle) {
    Fenster f({0, 0});
    QStringList gemeldet;
    auto* zelle = new _Cell(QStringLiteral("1:00"), [&](const QString& t) { gemeldet << t; }, {.beimVerlassen = true},
                            f.w.get());
    f.w->layout()->addWidget(zelle);
    f.zeigen();
    zelle->editor()->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(zelle->hatFokus());
    auto* zeile = zelle->zeile();
    zeile->selectAll();
    QTest::keyClicks(zeile, QStringLiteral("1:30"));
    EXPECT_TRUE(gemeldet.isEmpty());
    f.w->close();
    ASSERT_TRUE(warteBis([&] { return !gemeldet.isEmpty(); }));
    EXPECT_EQ(gemeldet, QStringList{"1:30"});
}

// A window deleted with the caret in a cell: the cell goes with it and reports nothing
// (its list may already be gone).
TEST(EingabeBeenden, EinFensterDasGeloeschtWirdMeldetNichts) {
    auto gemeldet = std::make_shared<QStringList>();
    QPointer<_Cell> zelle;
    {
        Fenster f({0, 0});
        zelle = new _Cell(QStringLiteral("3"), [gemeldet](const QString& t) { *gemeldet << t; }, {.beimVerlassen = true},
                          f.w.get());
        f.w->layout()->addWidget(zelle);
        f.zeigen();
        zelle->editor()->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(zelle->hatFokus());
        zelle->zeile()->selectAll();
        QTest::keyClicks(zelle->zeile(), QStringLiteral("4"));
    }
    EXPECT_TRUE(zelle.isNull());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(gemeldet->isEmpty());
}

}  // namespace
}  // namespace kulisso::test
