// The list that makes widgets only for the rows in view: how many rows exist at any
// length, which rows a scroll or a rebuild keeps, and the row with the focus.

#include "ansicht_hilfe.h"

#include "views/knoepfe/knoepfe.h"
#include "views/listen/sicht_liste.h"
#include "views/stil/theme.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace kulisso;

namespace {

// A list of `anzahl` rows of 20 px keyed "r<i>", in a window 300 px high; rows are
// line edits, so focus and typed text can be seen.
struct Liste {
    QWidget fenster;
    SichtListe* liste = nullptr;
    int gemacht = 0;
    int aufgefrischt = 0;

    Liste() {
        liste = new SichtListe(
            [this](const SichtListe::Eintrag&) {
                ++gemacht;
                return new QLineEdit;
            },
            [this](QWidget* w, const SichtListe::Eintrag& e) {
                ++aufgefrischt;
                w->setObjectName(e.schluessel);
            },
            &fenster);
        liste->setGeometry(0, 0, 200, 300);
        fenster.resize(200, 300);
        fenster.show();
        fenster.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&fenster));
    }
    static QVector<SichtListe::Eintrag> eintraege(int anzahl, int ab = 0) {
        QVector<SichtListe::Eintrag> e;
        for (int i = ab; i < ab + anzahl; ++i) {
            SichtListe::Eintrag x;
            x.schluessel = QStringLiteral("r%1").arg(i);
            x.hoehe = 20;
            e.append(x);
        }
        return e;
    }
    QLineEdit* zeile(int i) const { return static_cast<QLineEdit*>(liste->zeile(0, QStringLiteral("r%1").arg(i))); }
};

}  // namespace

TEST(SichtListe, BuildsOnlyTheRowsInViewAtAnyLength) {
    for (const int anzahl : {10, 1000, 100000}) {
        Liste l;
        l.liste->setEintraege(Liste::eintraege(anzahl));
        QCoreApplication::processEvents();
        // 300 px of view and a margin above and below: never more than a few dozen.
        EXPECT_LE(l.liste->gebauteAnzahl(), std::min(anzahl, 30)) << anzahl;
        EXPECT_EQ(l.liste->gesamtHoehe(), anzahl * 20);
        EXPECT_NE(l.zeile(0), nullptr);
        EXPECT_EQ(l.zeile(anzahl - 1) != nullptr, anzahl <= 10);
    }
}

// Opening a list makes the rows in view only; the rows in the margins below and above
// follow once its first frame is out.
TEST(SichtListe, TheMarginsComeAfterTheFirstFrame) {
    QWidget fenster;
    fenster.resize(200, 300);
    int gemacht = 0;
    auto* liste = new SichtListe([&](const SichtListe::Eintrag&) {
        ++gemacht;
        return new QLineEdit;
    }, [](QWidget*, const SichtListe::Eintrag&) {}, &fenster);
    liste->setGeometry(0, 0, 200, 300);
    fenster.show();
    liste->setEintraege(Liste::eintraege(1000));
    EXPECT_EQ(liste->gebauteAnzahl(), 15);  // 300 px of 20 px rows, nothing painted yet
    EXPECT_EQ(gemacht, 15);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    EXPECT_TRUE(QTest::qWaitFor([&] { return liste->gebauteAnzahl() > 15; }));
    EXPECT_EQ(liste->gebauteAnzahl(), 21);  // and 120 px below
    EXPECT_NE(liste->zeile(0, QStringLiteral("r20")), nullptr);
}

TEST(SichtListe, ScrollingMakesTheNewRowsAndReusesTheOld) {
    Liste l;
    l.liste->setEintraege(Liste::eintraege(100000));
    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();  // a focused row would stay
    l.liste->verticalScrollBar()->setValue(50000 * 20);
    ASSERT_NE(l.zeile(50000), nullptr);
    EXPECT_EQ(l.zeile(50000)->objectName(), QStringLiteral("r50000"));
    EXPECT_EQ(l.zeile(5), nullptr);
    EXPECT_EQ(l.zeile(50000)->y(), 0);
    EXPECT_TRUE(l.liste->inSichtBringen(0, QStringLiteral("r99999")));
    ASSERT_NE(l.zeile(99999), nullptr);
    // The rows that left were taken for the new keys: only the view's worth was ever
    // made (the view and its margins above and below).
    EXPECT_LE(l.gemacht, 32);
    EXPECT_EQ(l.zeile(99999)->geometry().bottom(), l.liste->viewport()->height() - 1);
    EXPECT_FALSE(l.liste->inSichtBringen(0, QStringLiteral("gibt es nicht")));
}

// Rows waiting for reuse lie outside the view, shown: Tab from the last row passes over
// them, and a row taken again takes the focus as before.
TEST(SichtListe, WartendeZeilenNimmtTabNicht) {
    Liste l;
    l.liste->setEintraege(Liste::eintraege(100));
    l.liste->setEintraege(Liste::eintraege(3));
    QLineEdit* letzte = l.zeile(2);
    ASSERT_NE(letzte, nullptr);
    letzte->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return letzte->hasFocus(); }));
    QTest::keyClick(letzte, Qt::Key_Tab);
    for (QWidget* w = QApplication::focusWidget(); w && w->parentWidget() == l.liste->viewport(); w = nullptr)
        EXPECT_TRUE(w == l.zeile(0) || w == l.zeile(1) || w == l.zeile(2)) << "Tab reached a waiting row";
    l.liste->setEintraege(Liste::eintraege(100));
    QLineEdit* wieder = l.zeile(20);
    ASSERT_NE(wieder, nullptr);
    EXPECT_TRUE(wieder->isEnabled());
}

// Rows whose only part for Tab is a painted button stay enabled while they wait (no
// change reaches their parts), and Tab still passes over them.
TEST(SichtListe, WartendeKnopfZeilenBleibenAnUndTabGehtVorbei) {
    QWidget fenster;
    auto* l = new QVBoxLayout(&fenster);
    auto* davor = new QLineEdit;
    auto* liste = new SichtListe([](const SichtListe::Eintrag&) { return new DeleteButton([] {}); },
                                 [](QWidget* w, const SichtListe::Eintrag& e) { w->setObjectName(e.schluessel); });
    auto* danach = new QLineEdit;
    l->addWidget(davor);
    l->addWidget(liste, 1);
    l->addWidget(danach);
    fenster.resize(200, 300);
    fenster.show();
    fenster.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    liste->setEintraege(Liste::eintraege(100));
    liste->setEintraege(Liste::eintraege(2));
    QWidget* erste = liste->zeile(0, QStringLiteral("r0"));
    QWidget* zweite = liste->zeile(0, QStringLiteral("r1"));
    ASSERT_TRUE(erste && zweite);
    int wartend = 0;
    for (QWidget* w : liste->viewport()->findChildren<DeleteButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (w != erste && w != zweite) {
            ++wartend;
            EXPECT_TRUE(w->isEnabled());
            EXPECT_TRUE(SichtListe::wartet(w));
        }
    EXPECT_GT(wartend, 0);
    EXPECT_FALSE(SichtListe::wartet(erste));
    davor->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return davor->hasFocus(); }));
    // Twice round the window's tab order, forwards and back.
    for (const Qt::Key taste : {Qt::Key_Tab, Qt::Key_Backtab}) {
        QSet<QWidget*> erreicht;
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), taste);
            QWidget* f = QApplication::focusWidget();
            ASSERT_NE(f, nullptr);
            EXPECT_FALSE(SichtListe::wartet(f)) << "Tab reached a waiting row";
            erreicht.insert(f);
        }
        EXPECT_TRUE(erreicht.contains(erste) && erreicht.contains(zweite) && erreicht.contains(danach));
    }
    // A waiting row given to another parent waits no more; one taken back into view
    // neither, and a part of a waiting row waits with it.
    QWidget* fort = nullptr;
    for (QWidget* w : liste->viewport()->findChildren<DeleteButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (SichtListe::wartet(w)) fort = w;
    ASSERT_NE(fort, nullptr);
    auto* teil = new QWidget(fort);
    EXPECT_TRUE(SichtListe::wartet(teil));
    QWidget anderswo;
    fort->setParent(&anderswo);
    EXPECT_FALSE(SichtListe::wartet(fort));
    EXPECT_FALSE(SichtListe::wartet(teil));
    delete fort;
    liste->setEintraege(Liste::eintraege(100));
    for (const QString& k : liste->gebauteSchluessel(0)) EXPECT_FALSE(SichtListe::wartet(liste->zeile(0, k))) << k.toStdString();
}

// Rows of one kind give way to rows of another and come back (a department switch): a
// key coming back takes the row it had, waiting outside the view, so nothing it shows
// is rebound; only the first swap makes rows.
// Replacing entries with fewer, as many or more keeps those before and behind in their
// order, and the places behind follow the new heights.
TEST(SichtListe, ErsetzenLaesstDieAnderenEintraegeInIhrerReihe) {
    struct Fall {
        int von, anzahl, neu;
    };
    for (const Fall f : {Fall{2, 3, 1}, Fall{2, 3, 3}, Fall{2, 1, 4}, Fall{0, 2, 0}, Fall{8, 2, 2}, Fall{10, 0, 2}}) {
        SCOPED_TRACE(testing::Message() << f.von << " " << f.anzahl << " " << f.neu);
        Liste l;
        l.liste->setEintraege(Liste::eintraege(10));
        QVector<SichtListe::Eintrag> neu = Liste::eintraege(f.neu, 100);
        for (SichtListe::Eintrag& e : neu) e.hoehe = 30;
        l.liste->ersetzen(f.von, f.anzahl, neu);
        QStringList soll;
        for (int i = 0; i < f.von; ++i) soll << QStringLiteral("r%1").arg(i);
        for (int i = 0; i < f.neu; ++i) soll << QStringLiteral("r%1").arg(100 + i);
        for (int i = f.von + f.anzahl; i < 10; ++i) soll << QStringLiteral("r%1").arg(i);
        QStringList ist;
        for (const SichtListe::Eintrag& e : l.liste->eintraege()) ist << e.schluessel;
        EXPECT_EQ(ist, soll);
        int y = l.liste->oben(0);
        for (int i = 0; i < int(soll.size()); ++i) {
            EXPECT_EQ(l.liste->oben(i), y) << i;
            y += i >= f.von && i < f.von + f.neu ? 30 : 20;
        }
    }
}

// Replacements at the top, in the middle and at the end of a long list of rows of
// many heights, with margins: every top and the whole height come out as a list built
// afresh from the same entries would have them.
TEST(SichtListe, ErsetzenGibtJedemEintragDieOberkanteEinesFrischenAufbaus) {
    Liste l;
    l.liste->setRaender(3, 5, 2, 7);
    const auto eintraege = [](int anzahl, int ab) {
        QVector<SichtListe::Eintrag> e = Liste::eintraege(anzahl, ab);
        for (int i = 0; i < anzahl; ++i) {
            e[i].hoehe = 10 + (ab + i) % 7 * 3;
            e[i].luecke = (ab + i) % 3;
        }
        return e;
    };
    l.liste->setEintraege(eintraege(300, 0));
    struct Fall {
        int von, anzahl, neu;
    };
    int ab = 1000;
    for (const Fall f : {Fall{1, 20, 1}, Fall{1, 1, 20}, Fall{0, 5, 0}, Fall{0, 0, 9}, Fall{150, 4, 30},
                         Fall{150, 30, 4}, Fall{280, 3, 8}, Fall{5, 40, 40}, Fall{1, 20, 1}, Fall{1, 1, 20}}) {
        SCOPED_TRACE(testing::Message() << f.von << " " << f.anzahl << " " << f.neu);
        QVector<SichtListe::Eintrag> soll = l.liste->eintraege();
        const QVector<SichtListe::Eintrag> neu = eintraege(f.neu, ab);
        ab += 100;
        soll.remove(f.von, f.anzahl);
        for (int i = 0; i < neu.size(); ++i) soll.insert(f.von + i, neu[i]);
        l.liste->ersetzen(f.von, f.anzahl, neu);
        Liste frisch;
        frisch.liste->setRaender(3, 5, 2, 7);
        frisch.liste->setEintraege(soll);
        ASSERT_EQ(l.liste->eintraege().size(), soll.size());
        for (int i = 0; i < soll.size(); ++i) {
            ASSERT_EQ(l.liste->eintraege()[i].schluessel, soll[i].schluessel) << i;
            ASSERT_EQ(l.liste->oben(i), frisch.liste->oben(i)) << i;
        }
        EXPECT_EQ(l.liste->gesamtHoehe(), frisch.liste->gesamtHoehe());
        // The rows in view stand at their entries' tops.
        const int wert = l.liste->verticalScrollBar()->value();
        for (int i = 0; i < soll.size() && l.liste->oben(i) < wert + 300; ++i)
            if (QWidget* w = l.liste->zeile(0, soll[i].schluessel)) EXPECT_EQ(w->y(), l.liste->oben(i) - wert) << i;
    }
}

// A block near the top taken out and put back (a scene closed and opened again): the
// rows of the entries behind it move up into view and back. From the second time on,
// each key has its own row throughout, so no row is bound to another key and no row is
// made (the first closing passes the block's rows to the keys that come up).
TEST(SichtListe, ErsetzenLaesstJedemSchluesselSeineZeile) {
    Liste l;
    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();  // a focused row would stay
    QVector<SichtListe::Eintrag> alle = Liste::eintraege(200);
    l.liste->setEintraege(alle);
    const QVector<SichtListe::Eintrag> block = alle.mid(1, 30);
    QHash<QString, QWidget*> zeilen;
    const auto merken = [&] {
        for (const QString& k : l.liste->gebauteSchluessel(0)) {
            QWidget* w = l.liste->zeile(0, k);
            if (zeilen.contains(k)) EXPECT_EQ(w, zeilen.value(k)) << k.toStdString();
            zeilen.insert(k, w);
            EXPECT_EQ(w->objectName(), k);
        }
    };
    l.liste->ersetzen(1, 30, {});
    ASSERT_NE(l.zeile(31), nullptr);
    EXPECT_EQ(l.zeile(31)->y(), 20);
    merken();
    l.liste->ersetzen(1, 0, block);
    merken();
    l.liste->ersetzen(1, 30, {});
    merken();
    const int gemacht = l.gemacht;
    for (int runde = 0; runde < 3; ++runde) {
        l.liste->ersetzen(1, 0, block);
        ASSERT_NE(l.zeile(1), nullptr);
        EXPECT_EQ(l.zeile(1)->y(), 20);
        merken();
        l.liste->ersetzen(1, 30, {});
        merken();
    }
    EXPECT_EQ(l.gemacht, gemacht);
}

TEST(SichtListe, EinSchluesselBekommtSeineZeileWieder) {
    Liste l;
    const auto vonArt = [](int art) {
        QVector<SichtListe::Eintrag> e = Liste::eintraege(15, art * 100);
        for (SichtListe::Eintrag& x : e) x.art = art;
        return e;
    };
    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();  // a focused row would stay
    l.liste->setEintraege(vonArt(0));
    QHash<QString, QWidget*> zeilen;
    for (int i = 0; i < 15; ++i) zeilen.insert(QStringLiteral("r%1").arg(i), l.zeile(i));
    l.liste->setEintraege(vonArt(1));
    const int gemacht = l.gemacht;
    for (int runde = 0; runde < 2; ++runde) {
        l.liste->setEintraege(vonArt(0));
        for (auto it = zeilen.cbegin(); it != zeilen.cend(); ++it) {
            EXPECT_EQ(l.liste->zeile(0, it.key()), it.value()) << it.key().toStdString();
            EXPECT_EQ(it.value()->objectName(), it.key());
            EXPECT_TRUE(it.value()->isEnabled());
        }
        l.liste->setEintraege(vonArt(1));
    }
    EXPECT_EQ(l.gemacht, gemacht);
}

TEST(SichtListe, RebuildKeepsRowsByKeyWithFocusTextAndScrollPosition) {
    Liste l;
    l.liste->setEintraege(Liste::eintraege(1000));
    l.liste->verticalScrollBar()->setValue(200);
    QLineEdit* zeile = l.zeile(12);
    ASSERT_NE(zeile, nullptr);
    zeile->setFocus();
    QTest::keyClicks(zeile, "getippt");
    ASSERT_TRUE(zeile->hasFocus());

    // A rebuild with one row fewer above: the same widget, refreshed, focus and text kept.
    QVector<SichtListe::Eintrag> neu = Liste::eintraege(1000);
    neu.removeAt(3);
    const int aufgefrischt = l.aufgefrischt;
    l.liste->setEintraege(neu);
    EXPECT_EQ(l.zeile(12), zeile);
    EXPECT_TRUE(zeile->hasFocus());
    EXPECT_EQ(zeile->text(), QStringLiteral("getippt"));
    EXPECT_EQ(l.liste->verticalScrollBar()->value(), 200);
    EXPECT_EQ(zeile->y(), 11 * 20 - 200);
    EXPECT_GT(l.aufgefrischt, aufgefrischt);

    // Scrolled far away, the row with the focus stays (outside the view).
    l.liste->verticalScrollBar()->setValue(10000);
    EXPECT_EQ(l.zeile(12), zeile);
    EXPECT_TRUE(zeile->hasFocus());
    EXPECT_LT(zeile->geometry().bottom(), 0);
    // Its key gone, it goes too.
    l.liste->setEintraege(Liste::eintraege(500, 500));
    EXPECT_EQ(l.zeile(12), nullptr);
}

TEST(SichtListe, ScrollBarComesWithTheRebuildAndLooksAsTheStyleDrawsIt) {
    Liste l;
    QScrollBar* leiste = l.liste->verticalScrollBar();
    // Rows as wide as the viewport, at once after every rebuild: the bar comes and goes
    // within it, not on a later turn of the event loop.
    const auto zeilenBreiten = [&] {
        for (int i = 0; i < 10; ++i)
            if (!l.zeile(i) || l.zeile(i)->width() != l.liste->viewport()->width()) return false;
        return true;
    };
    for (const int anzahl : {10, 100, 10, 100}) {
        l.liste->setEintraege(Liste::eintraege(anzahl));
        EXPECT_EQ(leiste->isVisible(), anzahl * 20 > 300) << anzahl;
        EXPECT_EQ(l.liste->viewport()->width(), anzahl * 20 > 300 ? 200 - leiste->width() : 200) << anzahl;
        EXPECT_TRUE(zeilenBreiten()) << anzahl;
        QCoreApplication::processEvents();
        EXPECT_EQ(leiste->isVisible(), anzahl * 20 > 300) << anzahl;
        EXPECT_TRUE(zeilenBreiten()) << anzahl;
    }
    // Painted in bands, the bar shows the same pixels as a bar of the application's own
    // style beside it, at the top, in the middle and at the end.
    auto* vergleich = new QScrollBar(Qt::Vertical, &l.fenster);
    vergleich->setGeometry(QRect(leiste->mapTo(&l.fenster, QPoint(0, 0)), leiste->size()));
    vergleich->show();
    for (const int wert : {0, 700, leiste->maximum()}) {
        leiste->setValue(wert);
        vergleich->setRange(leiste->minimum(), leiste->maximum());
        vergleich->setPageStep(leiste->pageStep());
        vergleich->setValue(wert);
        EXPECT_EQ(leiste->grab().toImage(), vergleich->grab().toImage()) << wert;
    }
}

// A scroll bar painted in bands has the pixels of the bar painted whole by the
// application's style: a vertical one every pixel; a horizontal one (whose handle's
// rounded ends are rasterised anew in each band) all but a few pixels of the handle's
// and the arrows' ends, by a few levels. Longer and shorter than a band, with the
// handle at either end and across a band's edge.
TEST(SichtListe, LeisteInBaendernGleichtDerGanzGemalten) {
    AppTheme::anwenden(AppTheme::light());
    struct Fall {
        const char* name;
        Qt::Orientation richtung;
        QSize groesse;
        int wert;
        int andersHoechstens;  // pixels that may differ
    };
    for (const Fall& f : {Fall{"senkrecht, lang", Qt::Vertical, {14, 601}, 350, 0},
                          Fall{"waagerecht, lang, Anfang", Qt::Horizontal, {1001, 14}, 0, 4},
                          Fall{"waagerecht, lang, Mitte", Qt::Horizontal, {1001, 14}, 417, 4},
                          Fall{"waagerecht, lang, Ende", Qt::Horizontal, {1001, 14}, 1000, 4},
                          Fall{"waagerecht, kurz", Qt::Horizontal, {30, 14}, 500, 0}}) {
        SCOPED_TRACE(f.name);
        QScrollBar ganz(f.richtung), baender(f.richtung);
        for (QScrollBar* b : {&ganz, &baender}) {
            b->setRange(0, 1000);
            b->setPageStep(300);
            b->setValue(f.wert);
            b->resize(f.groesse);
        }
        const QStyle* vorher = baender.style();
        bandLeisteStilen(&baender);
        ASSERT_NE(baender.style(), vorher) << "the bar has the banded style";
        // The bands' pictures are kept: moved, grown and back as before, the bar still
        // looks as the style draws it whole.
        const struct {
            int wert, seite, hoechstens;
        } staende[] = {{f.wert, 300, 1000}, {f.wert / 2 + 40, 120, 1000}, {f.wert, 300, 1000}, {f.wert, 300, 400}};
        for (const auto& stand : staende) {
            SCOPED_TRACE(testing::Message() << stand.wert << " " << stand.seite << " " << stand.hoechstens);
            for (QScrollBar* b : {&ganz, &baender}) {
                b->setRange(0, stand.hoechstens);
                b->setPageStep(stand.seite);
                b->setValue(stand.wert);
            }
            const QImage soll = ganz.grab().toImage().convertToFormat(QImage::Format_ARGB32);
            const QImage ist = baender.grab().toImage().convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(ist.size(), soll.size());
            int anders = 0, abstand = 0;
            for (int y = 0; y < ist.height(); ++y)
                for (int x = 0; x < ist.width(); ++x) {
                    const QRgb a = ist.pixel(x, y), b = soll.pixel(x, y);
                    if (a == b) continue;
                    ++anders;
                    abstand = std::max({abstand, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                        std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                }
            EXPECT_LE(anders, f.andersHoechstens);
            EXPECT_LE(abstand, f.andersHoechstens ? 24 : 0);
        }
    }
}
