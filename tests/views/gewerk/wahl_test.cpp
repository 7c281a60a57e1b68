// The side picker, the metre field and the popup picker on a real state: taps and typing
// go through the fixture operations and come back on the next refresh.

#include "hilfe.h"

#include "views/ansicht_hilfe.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/gewerk/wahl.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace kulisso::test {
namespace {

class WahlTest : public GewerkAnsichtTest {
protected:
    QString scheinwerfer(const QString& seite, std::optional<double> abstand) {
        Fixture f;
        f.seite = seite;
        f.abstand = abstand;
        prod().fixtures.append(f);
        return f.id;
    }
    const Fixture& fx(const QString& id) { return *fixtureMitId(*s, id); }
    void tippe(_SeitenWahl* w, const QString& id, const char* code) {
        auto* k = w->findChild<Hoverable*>(QStringLiteral("fixture-seite-") + id + QLatin1Char('-') + QLatin1String(code));
        ASSERT_NE(k, nullptr) << code;
        QTest::mouseClick(k, Qt::LeftButton, {}, k->rect().center());
        w->aktualisieren();
    }
};

TEST_F(WahlTest, SeitenWahlKompaktUndBreit) {
    const QString id = scheinwerfer(QStringLiteral("L"), 2.5);
    auto* kompakt = new _SeitenWahl(*s, id, true, false, fenster.get());
    fenster->show();
    kompakt->show();
    ASSERT_EQ(kompakt->knoepfe().size(), 3);
    EXPECT_EQ(kompakt->knoepfe()[0]->width(), 24);
    // A second tap on the chosen side clears it; the distance stays.
    tippe(kompakt, id, "L");
    EXPECT_EQ(fx(id).seite, QString());
    EXPECT_EQ(fx(id).abstand, 2.5);
    tippe(kompakt, id, "M");
    EXPECT_EQ(fx(id).seite, QStringLiteral("M"));

    const QString ohne = scheinwerfer(QString(), std::nullopt);
    auto* breit = new _SeitenWahl(*s, ohne, false, true, fenster.get());
    breit->resize(300, 30);
    breit->show();
    // Without the centre only L and R, sharing the width.
    ASSERT_EQ(breit->knoepfe().size(), 2);
    QCoreApplication::processEvents();
    EXPECT_GT(breit->knoepfe()[0]->width(), 100);
    EXPECT_EQ(breit->knoepfe()[1]->x() - breit->knoepfe()[0]->geometry().right() - 1, 4);
    // R on a fixture without distance sets 0.5; the selected side tapped again stays.
    tippe(breit, ohne, "R");
    EXPECT_EQ(fx(ohne).seite, QStringLiteral("R"));
    EXPECT_EQ(fx(ohne).abstand, 0.5);
    tippe(breit, ohne, "R");
    EXPECT_EQ(fx(ohne).seite, QStringLiteral("R"));
    // L on a fixture at 2.5 keeps 2.5; M never touches the distance.
    const QString weit = scheinwerfer(QString(), 2.5);
    breit->zeigen(weit);
    tippe(breit, weit, "L");
    EXPECT_EQ(fx(weit).abstand, 2.5);
    const QString nah = scheinwerfer(QString(), std::nullopt);
    auto* mitte = new _SeitenWahl(*s, nah, true, true, fenster.get());
    mitte->show();
    tippe(mitte, nah, "M");
    EXPECT_EQ(fx(nah).seite, QStringLiteral("M"));
    EXPECT_EQ(fx(nah).abstand, std::nullopt);
}

TEST_F(WahlTest, MitteHeisstAufEnglischC) {
    const QString id = scheinwerfer(QStringLiteral("M"), std::nullopt);
    sprache(QStringLiteral("en"));
    auto* w = new _SeitenWahl(*s, id, true, false, fenster.get());
    fenster->show();
    w->show();
    const QImage bild = w->knoepfe()[1]->grab().toImage();
    EXPECT_EQ(w->knoepfe()[1]->toolTip(), QStringLiteral("Centre"));
    // The stored code stays "M": the centre button shows as chosen.
    const QColor grund = bild.pixelColor(3, 15);
    EXPECT_GT(grund.alpha(), 0);
}

TEST_F(WahlTest, MeterFeld) {
    const QString id = scheinwerfer(QStringLiteral("L"), std::nullopt);
    prod().fixtures.last().seil = 1.5;
    auto* seil = new _MeterFeld(*s, id, true, fenster.get());
    seil->resize(80, seil->sizeHint().height());
    fenster->show();
    seil->show();
    ASSERT_TRUE(aktivieren(fenster.get()));
    EXPECT_EQ(seil->objectName(), QStringLiteral("fixture-seil-") + id);
    EXPECT_EQ(seil->text(), QStringLiteral("1,5"));
    EXPECT_EQ(seil->zeile()->placeholderText(), QStringLiteral("m"));
    seil->zeile()->setFocus();
    seil->zeile()->selectAll();
    QTest::keyClicks(seil->zeile(), QStringLiteral("7,20 m"));
    EXPECT_EQ(fx(id).seil, 1.5);  // "7" and "7," on the way are no rope lengths
    QTest::keyClick(seil->zeile(), Qt::Key_Return);
    EXPECT_EQ(fx(id).seil, 7.2);
    seil->aktualisieren();
    EXPECT_EQ(seil->text(), QStringLiteral("7,20 m"));  // still typing: the text stays
    seil->zeile()->clearFocus();
    seil->aktualisieren();
    EXPECT_EQ(seil->text(), QStringLiteral("7,20 m"));  // nothing new came from outside
    prod().fixtures.last().seil = 7.2;
    seil->setZellText(QString());
    seil->aktualisieren();
    EXPECT_EQ(seil->text(), QStringLiteral("7,2"));

    // Clearing, or a text that is no number, removes the value when the edit ends.
    for (const char* eingabe : {"", "viel"}) {
        SCOPED_TRACE(eingabe);
        prod().fixtures.last().abstand = 3;
        auto* abstand = new _MeterFeld(*s, id, false, fenster.get());
        abstand->show();
        abstand->zeile()->setFocus();
        abstand->zeile()->selectAll();
        if (*eingabe) QTest::keyClicks(abstand->zeile(), QString::fromUtf8(eingabe));
        else QTest::keyClick(abstand->zeile(), Qt::Key_Backspace);
        EXPECT_EQ(fx(id).abstand, 3.0);
        QTest::keyClick(abstand->zeile(), Qt::Key_Return);
        EXPECT_EQ(fx(id).abstand, std::nullopt);
        delete abstand;
    }
}

TEST_F(WahlTest, UlWahl) {
    QVariant gewaehlt;
    int gefragt = 0;
    auto* w = new _UlWahl(
        QStringLiteral("requisit-cue-1"), QStringLiteral("Cue wählen"), true,
        [&] {
            ++gefragt;
            return QList<_UlWahl::Eintrag>{{QStringLiteral("Cue 1"), 1}, {QStringLiteral("Cue 2"), 2}};
        },
        [&](const QVariant& v) { gewaehlt = v; }, QStringLiteral("Auftritt"), fenster.get());
    w->resize(180, 34);
    fenster->show();
    w->show();
    EXPECT_EQ(w->toolTip(), QStringLiteral("Auftritt"));
    EXPECT_EQ(w->height(), 34);
    EXPECT_EQ(w->textAnsicht()->farbe(), gewerkFarbe(0xFF8E8D88, 0xFF5F5E5A));
    w->setText(QStringLiteral("Cue 1"), false);
    EXPECT_EQ(w->textAnsicht()->farbe(), gewerkFarbe(0xFF1C1B18, 0xFFE8E6E1));

    // The entries are asked each time the menu opens.
    QMenu* m = w->menueBauen();
    QMenu* m2 = w->menueBauen();
    EXPECT_EQ(gefragt, 2);
    ASSERT_EQ(m->actions().size(), 2);
    EXPECT_GE(m->minimumWidth(), 200);
    EXPECT_EQ(m->maximumWidth(), 380);
    m->actions()[1]->trigger();
    EXPECT_EQ(gewaehlt, QVariant(2));
    delete m;
    delete m2;

    // A long text wraps to a second line and is then cut.
    w->setText(QStringLiteral("Szene 3: Der lange Abschied am Bahnhof, mit Koffer, Schirm, Hut und einem Brief, "
                              "den niemand lesen darf"),
               false);
    const QStringList zeilen = w->textAnsicht()->zeilen(150);
    ASSERT_EQ(zeilen.size(), 2);
    EXPECT_TRUE(zeilen[1].endsWith(QChar(0x2026)));

    hineinZeigen(w->findChild<_MitMaus*>());
    EXPECT_TRUE(w->hovered());
}

}  // namespace
}  // namespace kulisso::test
