// The list-and-inspector frame with 2,000 rows (only those in view are made), its
// switch at 900 between side by side and stacked, the inspector card, the first-step
// button and the hover wrapper; the cut text of the card's title.

#include "hilfe.h"

#include "views/ansicht_hilfe.h"
#include "views/gewerk/angaben.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/stil/theme.h"
#include "gemeinsam/warten.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace kulisso::test {
namespace {

class AngabenTest : public GewerkAnsichtTest {
protected:
    AnsichtMitAngaben* ansicht(int zeilen, QWidget* angaben) {
        auto* a = new AnsichtMitAngaben(
            QStringLiteral("requisitentische"),
            [this](const SichtListe::Eintrag&) {
                ++gemacht;
                return new QLabel;
            },
            [](QWidget* w, const SichtListe::Eintrag& e) { static_cast<QLabel*>(w)->setText(e.schluessel); }, angaben,
            900, 290, fenster.get());
        QVector<SichtListe::Eintrag> e(zeilen);
        for (int i = 0; i < zeilen; ++i) {
            e[i].schluessel = QStringLiteral("r%1").arg(i);
            e[i].hoehe = 30;
        }
        a->setZeilen(std::move(e));
        fenster->show();
        a->show();
        return a;
    }
    int gemacht = 0;
};

TEST_F(AngabenTest, ZweitausendZeilenOeffnenMitDenSichtbaren) {
    auto* karte = new AngabenKarte(QStringLiteral("karte"), QStringLiteral("Requisit"), {new QLabel(QStringLiteral("x"))});
    AnsichtMitAngaben* a = ansicht(2000, karte);
    a->resize(1200, 700);
    QCoreApplication::processEvents();
    ASSERT_TRUE(a->nebeneinander());
    EXPECT_EQ(a->objectName(), QStringLiteral("requisitentische"));
    // Some dozens of rows, not two thousand.
    EXPECT_GT(a->liste()->gebauteAnzahl(), 10);
    EXPECT_LT(a->liste()->gebauteAnzahl(), 80);
    EXPECT_LT(gemacht, 80);
    EXPECT_EQ(a->liste()->gesamtHoehe(), 10 + 2000 * 30 + 16);
    // Inspector in its own column, 290 wide, scrolling apart from the list.
    EXPECT_EQ(a->angabenSpalte()->width(), 290);
    EXPECT_TRUE(a->angabenSpalte()->isAncestorOf(karte));

    // Scrolled to the end: the last rows are made, still only a handful more.
    a->liste()->verticalScrollBar()->setValue(a->liste()->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_NE(a->liste()->zeile(0, QStringLiteral("r1999")), nullptr);
    EXPECT_EQ(a->liste()->zeile(0, QStringLiteral("r0")), nullptr);
    EXPECT_LT(gemacht, 160);
}

TEST_F(AngabenTest, BeiNeunhundertNebeneinanderDarunterGestapelt) {
    auto* karte = new AngabenKarte(QStringLiteral("karte"), QStringLiteral("Requisit"), {new QLabel(QStringLiteral("x"))});
    AnsichtMitAngaben* a = ansicht(3, karte);
    a->resize(900, 700);
    QCoreApplication::processEvents();
    EXPECT_TRUE(a->nebeneinander());
    a->resize(899, 700);
    QCoreApplication::processEvents();
    EXPECT_FALSE(a->nebeneinander());
    EXPECT_FALSE(a->angabenSpalte()->isVisible());
    // The inspector follows the rows after a gap of 14, in the same list.
    EXPECT_TRUE(a->liste()->isAncestorOf(karte));
    const QVector<SichtListe::Eintrag>& e = a->liste()->eintraege();
    ASSERT_EQ(e.size(), 4);
    EXPECT_EQ(e.last().art, AnsichtMitAngaben::kAngabenArt);
    EXPECT_TRUE(karte->isVisible());
    const QPoint oben = karte->mapTo(a->liste()->viewport(), QPoint(0, 0));
    EXPECT_EQ(oben.y(), 10 + 3 * 30 + 14);
    EXPECT_EQ(oben.x(), 18);

    // A taller inspector makes its row taller.
    const int vorher = e.last().hoehe;
    karte->inhaltLayout()->addWidget(new QLabel(QStringLiteral("mehr\nund\nmehr")));
    ASSERT_TRUE(warteBis([&] { return a->liste()->eintraege().last().hoehe > vorher; }));

    // Back to wide: the inspector returns to its column and the list loses its row.
    a->resize(1100, 700);
    QCoreApplication::processEvents();
    EXPECT_TRUE(a->nebeneinander());
    EXPECT_TRUE(a->angabenSpalte()->isAncestorOf(karte));
    EXPECT_EQ(a->liste()->eintraege().size(), 3);
    EXPECT_TRUE(karte->isVisible());
}

// A cut text at widths below, around and above its own: every line fits, there are at
// most as many as allowed, the text comes in its order, and the last line ends with an
// ellipsis when the text goes on beyond it; a text that fits is its one line.
TEST_F(AngabenTest, GekuerzterTextZeilen) {
    struct Fall {
        const char* name;
        QString text;
        int maxZeilen;
    };
    const Fall faelle[] = {
        {"kurz", QStringLiteral("2000 Requisiten"), 2},
        {"Raender", QStringLiteral("  Requisiten  "), 2},
        {"lang", QStringLiteral("Requisiten für den zweiten Akt hinter der Bühne links"), 2},
        {"sehr lang", QStringLiteral("Requisiten für den zweiten Akt hinter der Bühne links und rechts, dazu der Fundus"), 3},
        {"Zeilenwechsel", QStringLiteral("Degen\nMantel"), 2},
        {"eine Zeile", QStringLiteral("Requisiten für den zweiten Akt"), 1},
    };
    const auto ohneLeerraum = [](QString s) {
        s.remove(QChar(0x2026));
        QString r;
        for (const QChar c : s)
            if (!c.isSpace()) r += c;
        return r;
    };
    for (const Fall& f : faelle) {
        GekuerzterText t(f.text, schrift(14, QFont::Bold), f.maxZeilen);
        const int zeile = GekuerzterText(QStringLiteral("x"), t.font(), 1).heightForWidth(1000);
        const QFontMetrics fm(t.font());
        const int eigene = fm.horizontalAdvance(f.text);
        for (const int breite : {40, 120, eigene - 1, eigene + 1, eigene + 3, 1000}) {
            SCOPED_TRACE(std::string(f.name) + " at " + std::to_string(breite));
            const QStringList zs = t.zeilen(breite);
            ASSERT_FALSE(zs.isEmpty());
            EXPECT_LE(zs.size(), f.maxZeilen);
            for (const QString& z : zs) EXPECT_LE(fm.horizontalAdvance(z), breite + 1) << z.toStdString();
            const QString gezeigt = ohneLeerraum(zs.join(QString()));
            const QString ganz = ohneLeerraum(f.text);
            EXPECT_TRUE(ganz.startsWith(gezeigt)) << zs.join('|').toStdString();
            if (gezeigt != ganz) {
                EXPECT_EQ(zs.size(), f.maxZeilen);
                EXPECT_TRUE(zs.last().endsWith(QChar(0x2026))) << zs.last().toStdString();
            }
            if (breite > eigene + 2 && !f.text.contains('\n')) EXPECT_EQ(zs, QStringList{f.text.trimmed()});
            EXPECT_EQ(t.heightForWidth(breite), zs.size() * zeile);
        }
    }
}

TEST_F(AngabenTest, KarteKnopfUndMaus) {
    int zu = 0;
    auto* neutral = new AngabenKarte(QStringLiteral("k1"), QStringLiteral("Titel"), {}, std::nullopt, {}, fenster.get());
    EXPECT_EQ(neutral->schliessenKnopf(), nullptr);
    auto* farbig = new AngabenKarte(QStringLiteral("k2"), QStringLiteral("Titel"), {}, QColor(0xFF, 0xC1, 0x07),
                                    [&] { ++zu; }, fenster.get());
    ASSERT_NE(farbig->schliessenKnopf(), nullptr);
    EXPECT_EQ(farbig->schliessenKnopf()->objectName(), QStringLiteral("angaben-zu"));
    EXPECT_EQ(farbig->schliessenKnopf()->toolTip(), QStringLiteral("Schließen"));
    farbig->schliessenKnopf()->click();
    EXPECT_EQ(zu, 1);
    // The border: the accent at 60 %, else the neutral outline.
    farbig->resize(200, 80);
    neutral->resize(200, 80);
    const QImage a = farbig->grab().toImage(), b = neutral->grab().toImage();
    const QColor rand = a.pixelColor(100, 0);
    EXPECT_GT(rand.red(), rand.blue() + 40);
    const QColor grau = b.pixelColor(100, 0);
    EXPECT_LT(std::abs(grau.red() - grau.blue()), 30);

    bool getippt = false;
    auto* knopf = new ErsterSchrittKnopf(QStringLiteral("erster"), QStringLiteral("Neuer Scheinwerfer mit einem sehr "
                                                                                  "langen Namen, der nicht passt"),
                                         ic::add, QColor(0xFF, 0xC1, 0x07), [&] { getippt = true; }, fenster.get());
    fenster->show();
    knopf->resize(160, knopf->sizeHint().height());
    EXPECT_TRUE(knopf->gezeigtesLabel().endsWith(QChar(0x2026)));
    EXPECT_EQ(knopf->height(), knopf->sizeHint().height());
    QTest::mouseClick(knopf, Qt::LeftButton, {}, knopf->rect().center());
    EXPECT_TRUE(getippt);

    QList<bool> zustaende;
    auto* maus = new _MitMaus(new QLabel(QStringLiteral("x")), [&](bool h) { zustaende << h; }, fenster.get());
    maus->show();
    EXPECT_EQ(maus->cursor().shape(), Qt::PointingHandCursor);
    hineinZeigen(maus);
    EXPECT_TRUE(maus->hovered());
    hinausZeigen(maus);
    EXPECT_EQ(zustaende, QList<bool>({false, true, false}));
}

}  // namespace
}  // namespace kulisso::test
