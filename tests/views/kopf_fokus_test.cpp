// View header, keyboard focus, scrolling into view and tour anchors.

#include "ansicht_hilfe.h"
#include "l10n/app_localizations.h"
#include "utils/ansicht/in_sicht.h"
#include "views/gewerk/ansicht_kopf.h"
#include "views/dialoge/app_dialog.h"
#include "views/programm/fokus_im_programm.h"
#include "views/knoepfe/knoepfe.h"
#include "views/programm/seiten_fokus.h"
#include "views/programm/tour_anker.h"
#include "gemeinsam/warten.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

// ---------------------------------------------------------------- AnsichtKopf

TEST(AnsichtKopf, KnopfKlapptErklaerungUndNummerierteSchritteAufUndZu) {
    QWidget f;
    // Set on the window before the header is built, because the texts below are compared in
    // German.
    setzeAnsichtsSprache(&f, "de");
    auto* l = new QVBoxLayout(&f);
    auto* kopf = new AnsichtKopf("Welche Mikros in welcher Szene.", {"Mikro wählen", "Szene antippen", "Fertig"},
                                 QColor("#4CAF50"), {new PillButton(ic::add, "Mikro", [] {})});
    l->addWidget(kopf);
    l->addStretch(1);
    f.resize(520, 300);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));

    // The button can be null, as the next test shows, and the lines that follow use it.
    ASSERT_NE(kopf->knopf(), nullptr);
    EXPECT_EQ(kopf->knopf()->objectName(), "so-geht-es");
    EXPECT_EQ(kopf->knopf()->text(), "So geht es");
    EXPECT_FALSE(kopf->offen());
    EXPECT_FALSE(kopf->panel()->isVisible());

    QTest::mouseClick(kopf->knopf(), Qt::LeftButton);
    EXPECT_TRUE(kopf->offen());
    // offen changes with the click, but the panel grows over time, so its height is waited for.
    ASSERT_TRUE(warteBis([&] { return kopf->panel()->height() >= 100; }));
    // The explanation comes first, then number and text of each step in turn: 1 + 2 * 3 = 7
    // entries.
    EXPECT_EQ(kopf->panelTexte(), QStringList({"Welche Mikros in welcher Szene.", "1", "Mikro wählen", "2",
                                               "Szene antippen", "3", "Fertig"}));
    // The picture once the unfolding has run out.
    ASSERT_TRUE(warteBis([&] {
        // Only direct children are searched, so an animation inside one of the buttons is not
        // mistaken for the panel's. The wait goes on while there is none or it still runs.
        auto* a = kopf->findChild<QVariantAnimation*>(QString(), Qt::FindDirectChildrenOnly);
        return a && a->state() == QAbstractAnimation::Stopped;
    }));
    const QImage bild = bildSpeichern(&f, "ansicht_kopf");
    EXPECT_EQ(bild.size(), QSize(520, 300));

    setzeAnsichtsSprache(&f, "en");
    QEvent wechsel(QEvent::LanguageChange);
    // The event goes to the window, not to the header: QWidget passes a language change on to its
    // children, and sendEvent returns only when that is done.
    QCoreApplication::sendEvent(&f, &wechsel);
    EXPECT_EQ(kopf->knopf()->text(), "How it works");

    QTest::mouseClick(kopf->knopf(), Qt::LeftButton);
    EXPECT_FALSE(kopf->offen());
    // The panel is hidden only when the folding has run out, later than offen turns false.
    ASSERT_TRUE(warteBis([&] { return !kopf->panel()->isVisible(); }));
}

TEST(AnsichtKopf, OhneErklaerungBeginntDasPanelMitSchrittEinsOhneSchritteGibtEsKeinenKnopf) {
    AnsichtKopf nurSchritte({}, {"Erst", "Dann"}, QColor("#2196F3"), {});
    // An empty explanation leaves no empty entry behind; the list starts with the number 1.
    EXPECT_EQ(nurSchritte.panelTexte(), QStringList({"1", "Erst", "2", "Dann"}));

    AnsichtKopf ohne("Wird nie gezeigt.", {}, QColor("#2196F3"), {new QLabel("Aktion")});
    // The steps decide: without any there is neither button nor panel, even though an explanation
    // was passed.
    EXPECT_EQ(ohne.knopf(), nullptr);
    EXPECT_EQ(ohne.panel(), nullptr);
    // Has to be harmless without a panel, and the header stays closed.
    ohne.umschalten();
    EXPECT_FALSE(ohne.offen());
}

// ---------------------------------------------------------------- focus

namespace {
// A window with one field inside the focus keeper. The window owns everything through its layouts;
// the pointers only look on, and a test may delete the field.
struct FokusFenster {
    QWidget fenster;
    FokusImProgramm* halter;
    QLineEdit* feld;
    FokusFenster() {
        auto* inhalt = new QWidget;
        auto* l = new QVBoxLayout(inhalt);
        feld = new QLineEdit;
        l->addWidget(feld);
        auto* al = new QVBoxLayout(&fenster);
        halter = new FokusImProgramm(inhalt);
        al->addWidget(halter);
        fenster.resize(400, 300);
        fenster.show();
        // EXPECT and not ASSERT, since a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(aktivieren(&fenster));
    }
};
}  // namespace

TEST(FokusImProgramm, NimmtDenFokusWennNiemandIhnHaeltUndLaesstFelderInRuhe) {
    FokusFenster f;
    EXPECT_EQ(f.halter->knoten()->objectName(), "FokusImProgramm");
    ASSERT_TRUE(warteBis([&] { return f.halter->knoten()->hasFocus(); })) << "asks for the focus when first shown";

    f.feld->setFocus();
    // Gives the keeper a turn in which it could take the focus back; without it the check would
    // prove little.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.feld->hasFocus()) << "a field keeps the focus while it holds it";

    // The field lets go.
    f.feld->clearFocus();
    ASSERT_TRUE(warteBis([&] { return f.halter->knoten()->hasFocus(); }));

    // A field holds the focus when a dialog opens; while the dialog is open the field
    // goes away (its row was removed). After the dialog the keeper holds the focus.
    f.feld->setFocus();
    auto* d = new AppDialog(&f.fenster, "Dialog", {}, ic::info_outline, std::nullopt, new QLineEdit, {});
    d->open();
    // Focus inside the dialog counts only once the dialog is the active window.
    ASSERT_TRUE(istAktiv(d));
    d->findChild<QLineEdit*>()->setFocus();
    // The field had the focus before the dialog opened, so there is nothing left to give it back
    // to. From here on f.feld dangles and must not be used.
    delete f.feld;
    d->reject();
    ASSERT_TRUE(aktivieren(&f.fenster));  // the window manager activates the window again
    ASSERT_TRUE(warteBis([&] { return f.halter->knoten()->hasFocus(); }));
}

namespace {
// A side bar field next to two stacked pages, the second of which fetches the focus for its node.
// Each test block builds its own, so no focus carries over.
struct Seiten {
    QWidget fenster;
    QLineEdit* seitenleistenFeld;
    QStackedWidget* stapel;
    QWidget* seiteEins;
    QWidget* knoten;
    SeitenFokus* seiteZwei;
    // Read through the callback whenever the page asks, so a test can change it after
    // construction.
    bool bedingung = true;
    Seiten() {
        auto* l = new QHBoxLayout(&fenster);
        seitenleistenFeld = new QLineEdit;
        l->addWidget(seitenleistenFeld);
        stapel = new QStackedWidget;
        seiteEins = new QLabel("eins");
        auto* inhalt = new QWidget;
        knoten = new QWidget(inhalt);
        knoten->setFocusPolicy(Qt::StrongFocus);
        seiteZwei = new SeitenFokus(knoten, [this] { return bedingung; }, inhalt);
        // The plain page is added first and therefore shown first; the second stays hidden until
        // zu(1), which is the moment under test.
        stapel->addWidget(seiteEins);
        stapel->addWidget(seiteZwei);
        l->addWidget(stapel);
        fenster.resize(500, 300);
        fenster.show();
        EXPECT_TRUE(aktivieren(&fenster));
        // The toolkit gave the first field the focus on activation; start without.
        if (QWidget* w = QApplication::focusWidget()) w->clearFocus();
    }
    // Switches the page and runs the event loop twice, so that a focus request put off to a later
    // turn is through before the caller checks.
    void zu(int i) {
        stapel->setCurrentIndex(i);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};
}  // namespace

TEST(SeitenFokus, HoltDenFokusBeimSichtbarwerdenAberNichtAusTextfeldernDialogenOderGegenDieBedingung) {
    {
        Seiten s;
        s.zu(1);
        EXPECT_TRUE(s.knoten->hasFocus());
        // Staying visible does not ask again.
        s.seitenleistenFeld->setFocus();
        // A writable field would keep the focus anyway, by the rule of the next block, and the
        // check could not tell whether the page had asked again.
        s.seitenleistenFeld->setReadOnly(true);
        s.zu(1);
        EXPECT_TRUE(s.seitenleistenFeld->hasFocus());
    }
    {
        Seiten s;
        s.seitenleistenFeld->setFocus();
        s.zu(1);
        EXPECT_TRUE(s.seitenleistenFeld->hasFocus()) << "a text input keeps the focus";
    }
    {
        Seiten s;
        // Set before the switch, because the condition is consulted when the page becomes visible.
        s.bedingung = false;
        s.zu(1);
        EXPECT_FALSE(s.knoten->hasFocus());
    }
    {
        Seiten s;
        auto* d = new AppDialog(&s.fenster, "Dialog", {}, ic::info_outline, std::nullopt, new QLabel("x"), {});
        d->open();
        // The dialog has to be up before the page changes, or the page would find nothing above
        // it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
        s.zu(1);
        EXPECT_FALSE(s.knoten->hasFocus()) << "not while a dialog stands above";
        d->reject();
    }
}

// ---------------------------------------------------------------- scrolling into view

TEST(InSicht, RichtungZu) {
    QStringList ids;
    for (int i = 0; i < 100; ++i) ids << QString::number(i);
    // Builds the test for "this row exists", with both ends included. A start above the end, as in
    // gebaut(1, 0), means that no row is built.
    auto gebaut = [](int von, int bis) {
        return [=](const QString& id) { return id.toInt() >= von && id.toInt() <= bis; };
    };
    // The sign says where to scroll: 50 lies behind the built rows 10 to 20, so down (1); before
    // 60 to 70, so up (-1); among 40 to 60 there is nothing to do (0).
    EXPECT_EQ(richtungZu(ids, "50", gebaut(10, 20)), 1);
    EXPECT_EQ(richtungZu(ids, "50", gebaut(60, 70)), -1);
    EXPECT_EQ(richtungZu(ids, "50", gebaut(40, 60)), 0);
    // With nothing built there is no row to compare with, and an id missing from the list has no
    // position. Both give 0, which ends the scrolling.
    EXPECT_EQ(richtungZu(ids, "50", gebaut(1, 0)), 0);
    EXPECT_EQ(richtungZu(ids, "x", gebaut(10, 20)), 0);
}

namespace {
// A list that builds only the rows near the visible part, as long lists do.
class FauleListe : public QScrollArea {
public:
    static constexpr int kZeile = 30;
    QStringList ids;
    // Guarded pointers, so an entry turns null if its label is deleted elsewhere.
    QHash<QString, QPointer<QLabel>> gebaut;
    explicit FauleListe(int n) {
        for (int i = 0; i < n; ++i) ids << QStringLiteral("z%1").arg(i);
        auto* flaeche = new QWidget;
        // The area has the full height from the start, 400 rows making 12000 pixels, so the scroll
        // bar covers rows that do not exist yet.
        flaeche->setFixedSize(200, n * kZeile);
        setWidget(flaeche);
        resize(220, 300);
        // Rows are rebuilt within each scroll step, so after moving the bar the caller can look
        // for its row at once.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { nachbauen(); });
    }
    void nachbauen() {
        const int oben = verticalScrollBar()->value();
        // Two spare rows on each side. Scrolled to 3000 with a viewport of 300, rows 3000 / 30 - 2
        // = 98 to 3300 / 30 + 2 = 112 exist.
        const int von = std::max(0, oben / kZeile - 2);
        const int bis = std::min(int(ids.size()) - 1, (oben + viewport()->height()) / kZeile + 2);
        // No increment in the loop head: erasing already yields the next entry, and a second step
        // would skip one.
        for (auto it = gebaut.begin(); it != gebaut.end();) {
            const int i = ids.indexOf(it.key());
            if (i < von || i > bis) {
                delete it.value();
                it = gebaut.erase(it);
            } else {
                ++it;
            }
        }
        for (int i = von; i <= bis; ++i) {
            if (gebaut.contains(ids[i])) continue;
            auto* z = new QLabel(ids[i], widget());
            z->setGeometry(0, i * kZeile, 200, kZeile);
            z->show();
            gebaut.insert(ids[i], z);
        }
    }
    // Both callbacks are asked anew while scrolling, since the built rows change with each step.
    // The second gives null until the row exists. Without an alignment the list moves as little as
    // possible.
    QFuture<void> zeige(const QString& id, std::optional<double> ausrichtung = std::nullopt) {
        return inSichtRollen([this, id] { return richtungZu(ids, id, [this](const QString& x) { return gebaut.contains(x); }); },
                             this, [this, id]() -> QWidget* { return gebaut.value(id); }, ausrichtung);
    }
    // The row's upper edge, counted from the top of the viewport. The row must be built, as its
    // label is used without a check.
    int oben(const QString& id) { return gebaut.value(id)->mapTo(viewport(), QPoint()).y(); }
};
}  // namespace

TEST(InSicht, RolltBisDerEintragGebautIstUndZeigtIhn) {
    FauleListe liste(400);
    liste.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&liste));
    // No scrolling has happened yet and so no signal has come; the first rows are built by hand.
    liste.nachbauen();
    const int sicht = liste.viewport()->height();

    // Far down, least movement: it ends at the bottom edge.
    auto f = liste.zeige("z250");
    ASSERT_TRUE(warteBis([&] { return f.isFinished(); }));
    ASSERT_TRUE(liste.gebaut.contains("z250"));
    // The row's lower edge meets the viewport's: for a viewport of 300, row 250 at 7500 ends with
    // the bar at 7230.
    EXPECT_EQ(liste.oben("z250") + FauleListe::kZeile, sicht);

    // Back up with alignment 0: at the top.
    f = liste.zeige("z40", 0.0);
    ASSERT_TRUE(warteBis([&] { return f.isFinished(); }));
    EXPECT_EQ(liste.oben("z40"), 0);

    // Already fully visible: no movement.
    const int vorher = liste.verticalScrollBar()->value();
    f = liste.zeige("z42");
    ASSERT_TRUE(warteBis([&] { return f.isFinished(); }));
    EXPECT_EQ(liste.verticalScrollBar()->value(), vorher);

    // Centred.
    f = liste.zeige("z100", 0.5);
    ASSERT_TRUE(warteBis([&] { return f.isFinished(); }));
    // One pixel of tolerance for halving an odd viewport height.
    EXPECT_NEAR(liste.oben("z100") + FauleListe::kZeile / 2, sicht / 2, 1);
}

TEST(InSicht, HoertAmEndeBeiRichtungNullUndNach80SchrittenAuf) {
    // Long and, with the next line, low, so that the end of the list is not reached before the
    // limit of steps.
    FauleListe liste(5000);
    liste.resize(220, 100);
    liste.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&liste));
    // The signal comes only when the value really changes, so this counts movements and not
    // attempts.
    int spruenge = 0;
    QObject::connect(liste.verticalScrollBar(), &QScrollBar::valueChanged, [&] { ++spruenge; });
    // The row is never found, so only the direction, the edge of the list or the limit can end a
    // run.
    auto nie = []() -> QWidget* { return nullptr; };

    auto f = inSichtRollen([] { return 1; }, &liste, nie);
    ASSERT_TRUE(warteBis([&] { return f.isFinished(); }));
    EXPECT_EQ(spruenge, kInSichtHoechstensSchritte);

    spruenge = 0;
    f = inSichtRollen([] { return 0; }, &liste, nie);
    ASSERT_TRUE(warteBis([&] { return f.isFinished(); }));
    EXPECT_EQ(spruenge, 0);

    liste.verticalScrollBar()->setValue(0);
    // Reset after the jump to the top, which itself counts as a movement.
    spruenge = 0;
    f = inSichtRollen([] { return -1; }, &liste, nie);
    ASSERT_TRUE(warteBis([&] { return f.isFinished(); }));
    EXPECT_EQ(spruenge, 0) << "already at the top";

    // The list goes away while scrolling: the future still finishes.
    auto* weg = new FauleListe(5000);
    weg->show();
    f = inSichtRollen([] { return 1; }, weg, nie);
    // Deleted before the event loop has had a turn, so the scrolling meets a list that is already
    // gone.
    delete weg;
    ASSERT_TRUE(warteBis([&] { return f.isFinished(); }));
}

// ---------------------------------------------------------------- tour anchors

TEST(TourAnker, EinNameEinAnkerFuerDenGanzenLaufUndHoechstensEinElement) {
    // The tour asks before any screen registered the name.
    TourAnker* vonDerTour = tourAnchor("addScene");
    // An anchor exists as soon as its name is asked for. Until a screen attaches something it has
    // no element and an empty frame, and its users must expect both.
    EXPECT_EQ(vonDerTour->element(), nullptr);
    EXPECT_TRUE(vonDerTour->globalerRahmen().isEmpty());

    QWidget fenster;
    auto* l = new QVBoxLayout(&fenster);
    auto* knopf = new PillButton(ic::add, "Szene", [] {});
    auto* anderer = new QLabel("anders");
    l->addWidget(knopf);
    l->addWidget(anderer);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));

    // The screen wraps its element with the same anchor.
    TourAnker* vomBildschirm = tourAnchor("addScene");
    // The same object, not an equal one: a pointer fetched early sees what is attached later.
    EXPECT_EQ(vomBildschirm, vonDerTour);
    vomBildschirm->anheften(knopf);
    EXPECT_EQ(vonDerTour->element(), knopf);
    // The frame is in screen coordinates: the element's upper left corner mapped to the screen,
    // with the element's own size.
    EXPECT_EQ(vonDerTour->globalerRahmen(), QRect(knopf->mapToGlobal(QPoint()), knopf->size()));
    EXPECT_NE(tourAnchor("goBtn"), vonDerTour);

    // At most one element at a time.
    tourAnchor("addScene")->anheften(anderer);
    EXPECT_EQ(vonDerTour->element(), anderer);
    // The attached element carries a mark as a property, and it is removed when another one takes
    // its place.
    EXPECT_FALSE(knopf->property("kulissoTourAnker").isValid());
    // Releasing names the element, and one that is no longer attached is ignored. A screen that
    // lets go late does not take the anchor from its successor.
    tourAnchor("addScene")->loesen(knopf);
    EXPECT_EQ(vonDerTour->element(), anderer);

    // The element goes away: the anchor has no target and no error.
    delete anderer;
    // The anchor does not own its element and is not told of the deletion by the test; it notices
    // by itself.
    EXPECT_EQ(vonDerTour->element(), nullptr);
    EXPECT_TRUE(vonDerTour->globalerRahmen().isEmpty());
}
