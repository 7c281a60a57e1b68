// The small pieces of department lists: the seconds text, the empty note's fixed text
// box, the buttons, the heading cells, the append-or-replace question and the ground
// plan laid under a stage plan, which lets every click through to the plan.

#include "hilfe.h"

#include "models/grundbuehne.h"
#include "utils/requisite/schnellumzuege.h"
#include "utils/ton_video/stageplot.h"
#include "views/ansicht_hilfe.h"
#include "views/gewerk/listen_teile.h"
#include "views/gewerk/spalten_layout.h"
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

// A heading narrower than its text breaks between its words and the row gives it the
// height of both lines, in a row of stretch factors as in one of column descriptions;
// a column whose share would leave less than its heading's longest word keeps that
// word's width, header and rows alike, and the other shares take what is left.
TEST_F(GewerkTeileAnsicht, SpaltenkoepfeBrechenUmStattZuKuerzen) {
    const QString text = QStringLiteral("ORIENTATION / FOCUS");
    const int wort = _colLabelWortBreite({text, QStringLiteral("AUSRICHTUNG / FOKUS")});
    // Top-level boxes: shown, their layouts place what is in them at once.
    const auto zeigen = [](QWidget* w, QSize groesse) {
        w->resize(groesse);
        w->show();
        w->layout()->activate();
        QCoreApplication::processEvents();
    };
    {
        auto kasten = std::make_unique<QWidget>();
        auto* spalte = new QVBoxLayout(kasten.get());
        spalte->setContentsMargins(0, 0, 0, 0);
        auto* zeile = new QWidget;
        auto* reihe = new QHBoxLayout(zeile);
        reihe->setContentsMargins(0, 0, 0, 0);
        reihe->setSpacing(0);
        QLabel* kopf = _colLabel(text, 1, reihe);
        _colLabel(QStringLiteral("NR"), 1, reihe);
        spalte->addWidget(zeile);
        spalte->addStretch(1);
        // Each column between the longest word and the whole text.
        const int ganz = kopf->fontMetrics().horizontalAdvance(text);
        ASSERT_LT(wort + 10, ganz);
        zeigen(kasten.get(), QSize(2 * (wort + 10), 200));
        EXPECT_LT(kopf->width(), ganz);
        EXPECT_GE(kopf->width(), wort);
        ASSERT_TRUE(kopf->hasHeightForWidth()) << "a heading that does not break cuts its text";
        const int zeilenHoehe = kopf->fontMetrics().height();
        EXPECT_GE(kopf->heightForWidth(kopf->width()), 2 * zeilenHoehe);
        EXPECT_GE(kopf->height(), kopf->heightForWidth(kopf->width()));
        EXPECT_EQ(kopf->text(), text);
    }
    // Columns of one description: the share of the third would be 2/8 of what is free.
    const QList<ListenSpalte> spalten{ListenSpalte::fest(20), ListenSpalte::teil(3), ListenSpalte::teil(2, wort),
                                      ListenSpalte::teil(3)};
    auto kasten = std::make_unique<QWidget>();
    auto* spalte = new QVBoxLayout(kasten.get());
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    auto* kopfZeile = new QWidget;
    auto* koepfe = new SpaltenLayout(spalten, kopfZeile);
    koepfe->setContentsMargins(0, 0, 0, 0);
    koepfe->addItem(new QSpacerItem(0, 0));
    QList<QLabel*> k;
    for (const QString& t : {QStringLiteral("TEIL"), text, QStringLiteral("HÖHE / TRIMM")}) {
        k << _colLabel(t, 0, nullptr);
        koepfe->addWidget(k.last());
    }
    auto* datenZeile = new QWidget;
    auto* daten = new SpaltenLayout(spalten, datenZeile);
    daten->setContentsMargins(0, 0, 0, 0);
    daten->addItem(new QSpacerItem(0, 0));
    QList<QWidget*> zellen;
    for (int i = 0; i < 3; ++i) {
        zellen << new QLabel(QStringLiteral("x"));
        daten->addWidget(zellen.last());
    }
    spalte->addWidget(kopfZeile);
    spalte->addWidget(datenZeile);
    spalte->addStretch(1);
    const int abstand = koepfe->spacing();
    const int breite = 20 + 3 * abstand + 2 * wort;  // the share alone would give wort / 2
    zeigen(kasten.get(), QSize(breite, 200));
    EXPECT_EQ(k[1]->width(), wort);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(k[i]->x(), zellen[i]->x());
        EXPECT_EQ(k[i]->width(), zellen[i]->width());
    }
    // The other shares take what is left, in their proportion, to the end of the row.
    EXPECT_EQ(k[2]->geometry().right(), breite - 1);
    EXPECT_NEAR(k[0]->width(), k[2]->width(), 1);
    // The heading row is as high as its tallest heading needs.
    EXPECT_GE(kopfZeile->height(), k[1]->heightForWidth(k[1]->width()));
    EXPECT_GE(k[1]->height(), k[1]->heightForWidth(k[1]->width()));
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
