// The small pieces of department lists: the seconds text, the empty note's fixed text
// box, the buttons, the heading cells, the append-or-replace question and the ground
// plan laid under a stage plan, which lets every click through to the plan.

#include "hilfe.h"

#include "models/grundbuehne.h"
#include "utils/requisite/schnellumzuege.h"
#include "utils/ton_video/stageplot.h"
#include "views/ansicht_hilfe.h"
#include "views/gewerk/listen_teile.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stand_ansicht.h"
#include "gemeinsam/warten.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace kulisso::test {
namespace {

TEST(GewerkTeile, ZeitFeld) {
    struct Fall {
        std::optional<qint64> sekunden;
        const char* text;
    };
    for (const Fall& f : {Fall{std::nullopt, ""}, Fall{0, "0"}, Fall{45, "45"}, Fall{59, "59"}, Fall{-5, "-5"},
                          Fall{60, "1:00"}, Fall{90, "1:30"}, Fall{600, "10:00"}, Fall{3599, "59:59"},
                          Fall{3600, "60:00"}}) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(_zeitFeld(f.sekunden), QString::fromUtf8(f.text));
    }
    // The quick-change time itself writes seconds below a minute with a unit.
    EXPECT_EQ(umzugZeit(59), QStringLiteral("59 s"));
    EXPECT_EQ(umzugZeit(-3), QStringLiteral("-3 s"));
    EXPECT_EQ(umzugZeit(125), QStringLiteral("2:05"));
}

class GewerkTeileAnsicht : public GewerkAnsichtTest {};

TEST_F(GewerkTeileAnsicht, LeerHinweisHaeltSeineTextzeile) {
    for (const QString& text : {QString(), QStringLiteral("Füge unten die ersten hinzu.")}) {
        QWidget* leer = _emptyState(ic::inbox, QStringLiteral("Noch keine Requisiten"), text, fenster.get());
        leer->resize(900, 600);
        leer->show();
        auto* erklaerung = leer->findChild<QLabel*>(QStringLiteral("leer-text"));
        ASSERT_NE(erklaerung, nullptr);
        EXPECT_EQ(erklaerung->width(), 420);
        EXPECT_GT(erklaerung->height(), 0);
        EXPECT_EQ(leer->findChild<QLabel*>(QStringLiteral("leer-titel"))->text(), QStringLiteral("Noch keine Requisiten"));
        // No button: the lists put theirs elsewhere.
        EXPECT_TRUE(leer->findChildren<Hoverable*>().isEmpty());
        delete leer;
    }
    // A low window scrolls the note instead of squeezing it.
    auto* leer = qobject_cast<QScrollArea*>(_emptyState(ic::inbox, QStringLiteral("T"), QStringLiteral("x"), fenster.get()));
    ASSERT_NE(leer, nullptr);
    leer->resize(600, 80);
    leer->show();
    QCoreApplication::processEvents();
    EXPECT_GT(leer->verticalScrollBar()->maximum(), 0);
}

// A page whose build decides whether its note shows, as the department lists do.
class SeiteMitHinweis : public StandAnsicht {
public:
    SeiteMitHinweis(bool leer, QWidget* parent) : StandAnsicht(parent), leer(leer) {
        auto* l = new QVBoxLayout(this);
        hinweis = qobject_cast<QScrollArea*>(_emptyState(ic::inbox, QStringLiteral("T"), QStringLiteral("x"), this));
        l->addWidget(hinweis);
    }
    bool leer;
    QScrollArea* hinweis;

protected:
    void aufbauen() override { hinweis->setVisible(leer); }
};

// A page shows its children before it builds: a note the build hides never measures its
// texts; one the build keeps has its content before the page is first painted, and one
// a later build shows takes it then.
TEST_F(GewerkTeileAnsicht, LeerHinweisWartetAufDenAufbauSeinerSeite) {
    fenster->show();
    for (const bool leer : {true, false}) {
        SCOPED_TRACE(leer);
        auto* seite = new SeiteMitHinweis(leer, fenster.get());
        seite->resize(900, 600);
        seite->show();
        ASSERT_NE(seite->hinweis, nullptr);
        EXPECT_EQ(seite->hinweis->isVisible(), leer);
        EXPECT_EQ(seite->hinweis->widget() != nullptr, leer);
        seite->leer = true;
        seite->neuAufbauen();
        ASSERT_NE(seite->hinweis->widget(), nullptr);
        EXPECT_NE(seite->hinweis->widget()->findChild<QLabel*>(QStringLiteral("leer-titel")), nullptr);
        delete seite;
    }
}

TEST_F(GewerkTeileAnsicht, KnoepfeUndSpaltenkoepfe) {
    int neu = 0, weg = 0;
    PillButton* dazu = _addButton(QStringLiteral("Requisit"), [&] { ++neu; }, fenster.get());
    EXPECT_EQ(dazu->icon(), ic::add);
    EXPECT_EQ(dazu->label(), QStringLiteral("Requisit"));
    EXPECT_TRUE(dazu->aktiviert());
    DeleteButton* loeschen = _deleteBtn(QStringLiteral("Requisit löschen"), [&] { ++weg; }, fenster.get());
    EXPECT_EQ(loeschen->toolTip(), QStringLiteral("Requisit löschen"));
    fenster->show();
    dazu->resize(dazu->sizeHint());
    loeschen->resize(loeschen->sizeHint());
    QTest::mouseClick(dazu, Qt::LeftButton, {}, dazu->rect().center());
    QTest::mouseClick(loeschen, Qt::LeftButton, {}, loeschen->rect().center());
    EXPECT_EQ(neu, 1);
    EXPECT_EQ(weg, 1);  // at once, without a question
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Heading cells share the row as the data rows do: by their flex factors.
    auto* zeile = new QWidget(fenster.get());
    auto* reihe = new QHBoxLayout(zeile);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(0);
    QLabel* nr = _colLabel(QStringLiteral("NR"), 1, reihe);
    QLabel* name = _colLabel(QStringLiteral("NAME"), 3, reihe);
    zeile->resize(400, 20);
    zeile->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(nr->text(), QStringLiteral("NR"));
    EXPECT_EQ(name->width(), 3 * nr->width());
    EXPECT_TRUE(name->font().bold());
}

TEST_F(GewerkTeileAnsicht, AnhaengenOderErsetzen) {
    struct Fall {
        const char* knopf;
        std::optional<QString> antwort;
    };
    for (const Fall& f : {Fall{"csv-abbrechen", QStringLiteral("cancel")}, Fall{"csv-anhaengen", QStringLiteral("append")},
                          Fall{"csv-ersetzen", QStringLiteral("replace")}, Fall{"", std::nullopt}}) {
        SCOPED_TRACE(f.knopf);
        bool fertig = false;
        std::optional<QString> antwort = QStringLiteral("unberührt");
        fenster->show();
        antworte(QString::fromUtf8(f.knopf));
        QDialog* d = _askAppendReplace(fenster.get(), QStringLiteral("Es sind bereits Scheinwerfer vorhanden."),
                                       [&](std::optional<QString> a) {
                                           antwort = a;
                                           fertig = true;
                                       });
        if (QString::fromUtf8(f.knopf).isEmpty()) {
            EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("csv-titel"))->text(), QStringLiteral("CSV importieren"));
            EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("csv-text"))->text(),
                      QStringLiteral("Es sind bereits Scheinwerfer vorhanden. Sollen die importierten Zeilen angehängt "
                                     "oder die Liste ersetzt werden?"));
        }
        ASSERT_TRUE(warteBis([&] { return fertig; }));
        EXPECT_EQ(antwort, f.antwort);
    }
}

TEST_F(GewerkTeileAnsicht, GrundbuehneUnterDemPlanLaesstKlicksDurch) {
    Grundbuehne gb;
    gb.stageRotation = 90;  // upright
    ASSERT_TRUE(gb.isPortrait());
    const PlotMass mass{840, 520, 1};
    // The area above the base line (520 − 120) decides the height; centred across.
    const QRectF platz = grundbuehneUnterPlanPlatz(gb, mass);
    EXPECT_DOUBLE_EQ(platz.bottom(), 400);
    EXPECT_DOUBLE_EQ(platz.height(), 400);
    EXPECT_DOUBLE_EQ(platz.width(), 240);
    EXPECT_DOUBLE_EQ(platz.left(), 300);

    int bilder = 0;
    setzeGrundbuehneBild([&](const Grundbuehne&, QWidget* parent) {
        ++bilder;
        return new QWidget(parent);
    });
    QWidget plan;
    plan.setParent(fenster.get());
    plan.resize(840, 520);
    QWidget* ebene = _grundbuehneUnterPlan(gb, mass, &plan);
    setzeGrundbuehneBild({});
    fenster->show();
    EXPECT_EQ(ebene->geometry(), platz.toAlignedRect());
    EXPECT_EQ(bilder, 1);
    QWidget* bild = plan.findChild<QWidget*>(QStringLiteral("plot-gb-bild-") + gb.id);
    ASSERT_NE(bild, nullptr);
    // A click in the middle of the picture finds no child: it reaches the plan.
    EXPECT_EQ(plan.childAt(platz.center().toPoint()), nullptr);
}

}  // namespace
}  // namespace kulisso::test
