// What the performance screen keeps between its builds must never show anything but the
// production as it stands: the rows of the call list after changes made straight on the
// cues, the prompt-book parts after a load while another view showed, and the current
// entry's panel, laid on from layers, pixel for pixel as painting it.

#include "vs_hilfe.h"

#include "screens/vorstellung/vorstellung_pdf.h"
#include "screens/vorstellung/vorstellung_pdf_karten.h"
#include "screens/vorstellung/vorstellung_sections.h"
#include "screens/vorstellung/vorstellung_vorschau.h"
#include "gemeinsam/warten.h"

#include <QLineEdit>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <functional>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

class VsAufbau : public VsTest {
protected:
    // What the row of the entry holding `cueId` shows: numbers, titles, scene title.
    QString zeile(const QString& cueId) {
        for (const AnsageEintrag& e : vs().buildCallList())
            if (e.enthaelt(cueId)) {
                const AnsageTexte t = vs().ansageTexte(e);
                return t.nummern + u'|' + t.titel + u'|' + t.szeneTitel;
            }
        return QStringLiteral("(keine Zeile)");
    }
};

// Each change is made on the production directly (as importers and older screens do),
// most of them announced by a notification, two not at all; the rows read the cues as
// they stand after it, also when the list itself stays as it was.
TEST_F(VsAufbau, CallListRowsShowTheCuesAsTheyStandAfterDirectChanges) {
    oeffnen();
    ASSERT_EQ(vs().effektiveAnsicht(), u"liste");
    ASSERT_EQ(zeile("c2"), QStringLiteral("Q2|Titel 2|Erster Akt"));
    struct Fall {
        const char* was;
        bool melden;
        std::function<void()> aendern;
        QString cueId;
        QString erwartet;
    };
    const Fall faelle[] = {
        {"Titel über den Cue", true, [&] { state().findCue("c2")->cue->title = QStringLiteral("Auftritt"); }, "c2",
         "Q2|Auftritt|Erster Akt"},
        {"leere Szene davor", true,
         [&] {
             Scene leer;
             leer.title = QStringLiteral("Prolog");
             prod().scenes.prepend(leer);
         },
         "c3", "Q3|Titel 3|Erster Akt"},
        {"Cues vertauscht", true, [&] { prod().scenes[1].cues.swapItemsAt(0, 1); }, "c1", "Q1|Titel 1|Erster Akt"},
        {"Cue ersetzt", true, [&] { prod().scenes[1].cues[2] = vsCue("x3", "3"); }, "x3", "Q3|Titel 3|Erster Akt"},
        {"Szene umbenannt", true, [&] { prod().scenes[1].title = QStringLiteral("Zweiter Akt"); }, "c4",
         "Q4|Titel 4|Zweiter Akt"},
        {"Titel ohne Nachricht", false, [&] { prod().scenes[1].cues[4].title = QStringLiteral("Still"); }, "c5",
         "Q5|Still|Zweiter Akt"},
        {"verschoben ohne Nachricht", false, [&] { prod().scenes[1].cues.move(0, 5); }, "c2",
         "Q2|Auftritt|Zweiter Akt"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        f.aendern();
        if (f.melden) state().notifyListeners();
        QCoreApplication::processEvents();
        EXPECT_EQ(zeile(f.cueId), f.erwartet);
    }
}

// Edits through the state's operations, which name the cues whose fields they change:
// the list is checked against those cues only, so a field that orders the list (the
// script position) still moves the entry, and one that does not (title, notes) leaves
// the order and shows in the row and in the panel of the entry the next GO fires.
TEST_F(VsAufbau, CallListFollowsFieldEditsOfNamedCues) {
    oeffnen();
    ASSERT_EQ(vs().effektiveAnsicht(), u"liste");
    const auto reihe = [&] {
        QStringList r;
        for (const AnsageEintrag& e : vs().buildCallList()) r << e.cueIds.join(QLatin1Char('+'));
        return r.join(QLatin1Char(' '));
    };
    const auto aendern = [&](const char* cueId, auto feld) {
        CueAenderung a;
        feld(a);
        state().updateCue(QStringLiteral("s1"), QString::fromLatin1(cueId), a);
    };
    struct Fall {
        const char* was;
        std::function<void()> aendern;
        QString reihe;
        QString zeileVon;
        QString zeile;
        QString naechster;  // the numbers of the entry the next GO fires (nothing fired yet)
    };
    const Fall faelle[] = {
        {"Titel", [&] { aendern("c2", [](CueAenderung& a) { a.title = QStringLiteral("Auftritt"); }); },
         "c1 c2 c3 c4 c5 c6", "c2", "Q2|Auftritt|Erster Akt", "Q1"},
        {"Titel des aktuellen", [&] { aendern("c1", [](CueAenderung& a) { a.title = QStringLiteral("Dunkel"); }); },
         "c1 c2 c3 c4 c5 c6", "c1", "Q1|Dunkel|Erster Akt", "Q1"},
        {"Notiz", [&] { aendern("c3", [](CueAenderung& a) { a.notes = QStringLiteral("leise"); }); },
         "c1 c2 c3 c4 c5 c6", "c3", "Q3|Titel 3|Erster Akt", "Q1"},
        {"Stelle ordnet nach vorn",
         [&] { aendern("c5", [](CueAenderung& a) { a.position = QStringLiteral("S. 1"); }); }, "c5 c1 c2 c3 c4 c6",
         "c5", "Q5|Titel 5|Erster Akt", "Q5"},
        {"Titel danach", [&] { aendern("c5", [](CueAenderung& a) { a.title = QStringLiteral("Gewitter"); }); },
         "c5 c1 c2 c3 c4 c6", "c5", "Q5|Gewitter|Erster Akt", "Q5"},
        {"Nummer", [&] { aendern("c1", [](CueAenderung& a) { a.cueNum = QStringLiteral("9"); }); },
         "c5 c2 c3 c4 c6 c1", "c1", "Q9|Dunkel|Erster Akt", "Q5"},
        {"Stelle wieder leer", [&] { aendern("c5", [](CueAenderung& a) { a.position = QString(); }); },
         "c2 c3 c4 c5 c6 c1", "c5", "Q5|Gewitter|Erster Akt", "Q2"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        f.aendern();
        QCoreApplication::processEvents();
        EXPECT_EQ(reihe(), f.reihe);
        EXPECT_EQ(zeile(f.zeileVon), f.zeile);
        EXPECT_EQ(vs().listenAnsicht()->naechster()->text(), f.naechster);
    }
}

// The rows keep their measured and elided texts between paints: after each change the
// screen's rows are painted pixel for pixel as rows that never painted before paint
// the list as it then stands (title longer than the row, emptied, number, position, a
// narrower window).
TEST_F(VsAufbau, CallListRowsPaintWhatFreshRowsPaintAfterEachChange) {
    oeffnen();
    ASSERT_EQ(vs().effektiveAnsicht(), u"liste");
    VsListenZeilen* zeilen = vs().listenAnsicht()->zeilen();
    ASSERT_NE(zeilen, nullptr);
    const auto bild = [](VsListenZeilen* z) { return z->viewport()->grab().toImage(); };
    const QImage vorher = bild(zeilen);
    struct Fall {
        const char* was;
        std::function<void()> aendern;
    };
    const Fall faelle[] = {
        {"Titel länger als die Zeile",
         [&] { state().findCue("c2")->cue->title = QStringLiteral("Auftritt ").repeated(40); }},
        {"Titel geleert", [&] { state().findCue("c3")->cue->title.clear(); }},
        {"Nummer", [&] { state().findCue("c4")->cue->num = QStringLiteral("4.5"); }},
        {"Stelle", [&] { state().findCue("c5")->cue->position = QStringLiteral("S. 12, Z. 4"); }},
        {"schmaleres Fenster", [&] { fenster_->resize(900, 800); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        f.aendern();
        state().notifyListeners();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        const QImage jetzt = bild(zeilen);
        // Fresh rows beside the screen's, in the same parent, size and list.
        const QList<AnsageEintrag> liste = vs().buildCallList();
        VsListenZeilen frisch(vs(), zeilen->parentWidget());
        frisch.setGeometry(zeilen->geometry());
        frisch.setzen(&liste, vs().listIndex());
        frisch.show();
        QCoreApplication::processEvents();
        ASSERT_EQ(frisch.viewport()->size(), zeilen->viewport()->size());
        EXPECT_TRUE(jetzt == bild(&frisch));
    }
    EXPECT_FALSE(vorher == bild(zeilen));
}

// A GO paints the two rows that change, not the list (a tall repaint is what Qt hands
// to its thread pool while the next key waits), and what the window then shows equals
// the window painted whole: no row keeps an old look, also after a jump back.
TEST_F(VsAufbau, GoPaintsOnlyTheRowsThatChangeAndNoneStaysStale) {
    oeffnen();
    ASSERT_EQ(vs().effektiveAnsicht(), u"liste");
    VsListenZeilen* zeilen = vs().listenAnsicht()->zeilen();
    struct Maler : QObject {
        QRegion region;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } maler;
    zeilen->viewport()->installEventFilter(&maler);
    const auto schirm = [&] { return fenster_->screen()->grabWindow(fenster_->winId()).toImage(); };
    const auto gezeigt = [&] {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    vs().listenGo();  // the first GO fires the first entry without moving
    gezeigt();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        maler.region = QRegion();
        vs().listenGo();
        gezeigt();
        EXPECT_FALSE(maler.region.isEmpty());
        EXPECT_LE(maler.region.boundingRect().height(), 2 * VsListenZeilen::kZeilenHoehe);
        const QImage nachGo = schirm();
        fenster_->repaint();
        EXPECT_TRUE(nachGo == schirm());
    }
    vs().listenPosition(0);
    gezeigt();
    const QImage zurueck = schirm();
    fenster_->repaint();
    EXPECT_TRUE(zurueck == schirm());
}

// Without a script the list's marks (page -1) make the rows; marks on pages do not. A
// mark moved in or out of the list, or its note changed, straight on the production and
// announced by a notification, shows at once.
TEST_F(VsAufbau, CallListFollowsItsMarks) {
    prod().textbookMarkers = {vsMarke("a", "cue", 2, 0.3, "c2"), vsMarke("b", "cue", 3, 0.1, "c5")};
    oeffnen();
    const auto zeilen = [&] {
        QStringList r;
        for (const AnsageEintrag& e : vs().buildCallList())
            r << e.cueIds.join(QLatin1Char('+')) + (e.notiz.isEmpty() ? QString() : u'/' + e.notiz);
        return r;
    };
    ASSERT_EQ(zeilen(), QStringList({"c1", "c2", "c3", "c4", "c5", "c6"}));
    struct Fall {
        const char* was;
        std::function<void()> aendern;
        QStringList erwartet;
    };
    const Fall faelle[] = {
        {"Marke auf einer Seite verschoben", [&] { prod().textbookMarkers[0].y = 0.8; },
         {"c1", "c2", "c3", "c4", "c5", "c6"}},
        {"Marke in die Liste", [&] { prod().textbookMarkers[1].page = -1; }, {"c5"}},
        {"zweite in die Liste davor",
         [&] {
             prod().textbookMarkers[0].page = -1;
             prod().textbookMarkers[0].y = 0.05;
         },
         {"c2", "c5"}},
        {"Notiz", [&] { prod().textbookMarkers[1].notiz = QStringLiteral("leise"); }, {"c2", "c5/leise"}},
        {"wieder auf die Seiten",
         [&] {
             prod().textbookMarkers[0].page = 4;
             prod().textbookMarkers[1].page = 4;
         },
         {"c1", "c2", "c3", "c4", "c5", "c6"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        f.aendern();
        state().notifyListeners();
        QCoreApplication::processEvents();
        EXPECT_EQ(zeilen(), f.erwartet);
    }
}

// The prompt-book parts are built when the prompt book comes to show, also when its
// script was loaded while the call list showed or while the screen was hidden, and then
// show the marks as they are at that moment.
TEST_F(VsAufbau, PromptBookPartsAreBuiltWhenTheViewComesToShow) {
    struct Fall {
        const char* was;
        bool verborgen;
    };
    for (const Fall f : {Fall{"hinter der Anrufliste", false}, Fall{"Reiter verborgen", true}}) {
        SCOPED_TRACE(f.was);
        prod().textbookPdfFile.clear();
        prod().textbookMarkers = {vsMarke("a", "cue", 0, 0.2, "c1"), vsMarke("b", "cue", 0, 0.5, "c2"),
                                  vsMarke("c", "cue", 1, 0.4, "c3")};
        oeffnen();
        ASSERT_EQ(vs().effektiveAnsicht(), u"liste");
        // Marks change while the list shows.
        prod().textbookMarkers.append(vsMarke("d", "cue", 1, 0.7, "c4"));
        state().notifyListeners();
        QCoreApplication::processEvents();
        if (f.verborgen) fenster_->hide();
        const QString pfad = AppStateTextbookOps::_textbookDir(state()) + QStringLiteral("/buch.pdf");
        ASSERT_TRUE(a4Pdf(pfad, 2));
        prod().textbookPdfFile = QStringLiteral("buch.pdf");
        state().notifyListeners();
        if (f.verborgen) {
            QTest::qWait(50);
            fenster_->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster_.get()));
        }
        ASSERT_TRUE(warteBis([&] { return vs().effektiveAnsicht() == u"textbuch"; }));
        QCoreApplication::processEvents();
        VorstellungPdf* pdf = vs().pdf();
        EXPECT_TRUE(pdf->isVisible());
        EXPECT_EQ(pdf->laufend()->art(), VorstellungLaufend::Art::NochNichts);
        EXPECT_EQ(pdf->vorschau()->zeilen().size(), 4);
        EXPECT_EQ(pdf->seitenSprung()->feld()->text(), QStringLiteral("1"));
        fenster_.reset();
    }
}

// The panel laid on from its layers leaves the very pixels painting the shape leaves, on
// any ground, at any whole-pixel offset, once its layers are made and when they are made
// anew for another size or colour.
TEST(VsPanel, LayersLeaveThePixelsOfThePaintedShape) {
    struct Fall {
        const char* was;
        QSize groesse;
        QColor farbe;
        QPoint versatz;
    };
    const Fall faelle[] = {
        {"breit, Licht", {940, 260}, vsGewerkFarbe(QStringLiteral("licht")), {12, 8}},
        {"gleich noch einmal", {940, 260}, vsGewerkFarbe(QStringLiteral("licht")), {3, 40}},
        {"andere Farbe", {940, 260}, vsGewerkFarbe(QStringLiteral("audio")), {12, 8}},
        {"klein", {61, 33}, QColor(0x37, 0x8A, 0xDD), {0, 0}},
        {"schmaler als die Rundung", {18, 120}, QColor(0xFF, 0xB3, 0x00), {5, 5}},
        {"zu klein für Schichten", {2, 40}, QColor(0xC6, 0x28, 0x28), {1, 1}},
    };
    // A ground of many colours, so that every blend shows.
    QImage grund(1000, 320, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < grund.height(); ++y)
        for (int x = 0; x < grund.width(); ++x)
            grund.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 5) % 256, (x ^ y) % 256));
    VsPanelSchichten schichten;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const QRect rahmen(QPoint(7, 5), f.groesse);
        QImage gemalt = grund.copy();
        {
            QPainter p(&gemalt);
            p.translate(f.versatz);
            VsPanelSchichten::direktMalen(p, rahmen, f.farbe);
        }
        QImage gelegt = grund.copy();
        {
            QPainter p(&gelegt);
            p.translate(f.versatz);
            schichten.malen(p, rahmen, f.farbe);
        }
        EXPECT_TRUE(gelegt == gemalt);
        EXPECT_FALSE(gemalt == grund);
    }
}

}  // namespace
