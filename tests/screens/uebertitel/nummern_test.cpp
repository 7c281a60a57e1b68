// The numbers sidebar: its rows and hint, renaming a number through the row's pencil
// and the text dialog, with the filter following the new number.

#include "ut_zustand.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/uebertitel/app_state_uebertitel.h"
#include "screens/uebertitel/uebertitel_bearbeiten.h"
#include "screens/uebertitel/uebertitel_felder.h"
#include "gemeinsam/warten.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using kulisso::test::warteBis;

namespace kulisso {
namespace {

namespace ut = AppStateUebertitelOps;

class Nummern : public test::UtEditorTest {
protected:
    // Makes one title per entry with the ids t0, t1 and so on in the order given. Each has a line
    // of text, so none is a blank title.
    void oeffne(const QStringList& nummern) {
        QList<UebertitelTitel> l;
        for (int i = 0; i < nummern.size(); ++i)
            l << UebertitelTitel(QStringLiteral("t%1").arg(i), nummern[i], {}, 0, {},
                                 {UebertitelStimme({}, std::nullopt, {QStringLiteral("x")})});
        s->currentProduction()->uebertitel = l;
        s->notifyListeners();
        editorZeigen();
    }
    // Rows are compared as whole strings, including the two spaces between the parts of a row.
    QStringList zeilen() {
        QStringList r;
        for (int i = 0; i < ed->nummernListe()->count(); ++i) r << ed->nummernListe()->item(i)->text();
        return r;
    }
    // Answers the open text dialog with `text`, or cancels it.
    void antworte(const std::optional<QString>& text) {
        _TextDialog* d = nullptr;
        ASSERT_TRUE(warteBis([&] {
            d = ed->findChild<_TextDialog*>();
            return d && d->isVisible();
        }));
        if (!text) {
            d->reject();
        } else {
            d->feld()->setText(*text);
            QTest::keyClick(d->feld(), Qt::Key_Return);
        }
        // Waits for the dialog to be gone, so that the next answer cannot find the old one. The
        // extra turn of the event loop gives the editor time for deferred work.
        EXPECT_TRUE(warteBis([&] { return !ed->findChild<_TextDialog*>(); }));
        QTest::qWait(1);
    }
};

TEST_F(Nummern, ZeilenUndHinweis) {
    // Equal numbers share a row with their count, here 2. Rows follow the first appearance of a
    // number, so "Ohne Nummer" stands before "A", and " A" is listed trimmed.
    oeffne({QStringLiteral("Nr. 1 Introduktion"), QStringLiteral("Nr. 1 Introduktion"), QString(), QStringLiteral(" A")});
    EXPECT_EQ(zeilen(), (QStringList{QStringLiteral("Alle  4"), QStringLiteral("1  Introduktion  2"),
                                     QStringLiteral("Ohne Nummer  1"), QStringLiteral("A  1")}));
    EXPECT_FALSE(ed->nummernHinweis()->isVisibleTo(ed.get()));
    ed.reset();
    // A number made of spaces counts as none. With no title numbered, the sidebar shows its hint.
    oeffne({QString(), QStringLiteral("  ")});
    EXPECT_TRUE(ed->nummernHinweis()->isVisibleTo(ed.get()));
}

TEST_F(Nummern, UmbenennenUeberDenStift) {
    oeffne({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")});
    // Writing the filter directly tells nobody, so build() has to follow before the list is used.
    ed->_nummerFilter = QStringLiteral("A");
    ed->build();
    QListWidget* liste = ed->nummernListe();
    // The pencil shows on a number row, not on "All".
    emit liste->itemEntered(liste->item(0));
    // The pencil is a child of the viewport and is moved into view by hovering. The tests emit
    // itemEntered themselves, so no real mouse position is needed.
    auto* stift = liste->viewport()->findChild<QToolButton*>(QStringLiteral("nummerUmbenennen"));
    ASSERT_NE(stift, nullptr);
    EXPECT_FALSE(stift->isVisible());
    emit liste->itemEntered(liste->item(1));
    EXPECT_TRUE(stift->isVisible());
    EXPECT_EQ(stift->toolTip(), QStringLiteral("Nummer umbenennen"));

    // Cancelled, blank and unchanged answers change nothing.
    for (const std::optional<QString>& antwort : {std::optional<QString>(), std::optional<QString>(QStringLiteral("  ")),
                                                   std::optional<QString>(QStringLiteral(" A "))}) {
        // The same pencil is used for each answer, which works because a refused rename leaves the
        // list as it was.
        stift->click();
        antworte(antwort);
        EXPECT_EQ(ut::uebertitel(*s)[0].nummer(), QStringLiteral("A"));
    }
    stift->click();
    _TextDialog* d = ed->findChild<_TextDialog*>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Nummer umbenennen"));
    EXPECT_EQ(d->feld()->text(), QStringLiteral("A"));
    antworte(QStringLiteral("  Nr. 2 Arie "));
    // Both titles numbered "A" take the trimmed new number, while "B" between them is untouched.
    const auto l = ut::uebertitel(*s);
    EXPECT_EQ(l[0].nummer(), QStringLiteral("Nr. 2 Arie"));
    EXPECT_EQ(l[1].nummer(), QStringLiteral("B"));
    EXPECT_EQ(l[2].nummer(), QStringLiteral("Nr. 2 Arie"));
    // If the filter stayed on "A", no title would match and the list would be empty. It follows
    // the rename, so t0 and t2 remain in view.
    EXPECT_EQ(ed->_nummerFilter, QStringLiteral("Nr. 2 Arie"));
    EXPECT_EQ(ed->liste()->karten().size(), 2);
}

TEST_F(Nummern, AbschnittsKoepfe) {
    // A head depends on the title directly before: t1 has the same number as t0 and gets none,
    // while t3 gets one although "A" has already appeared.
    oeffne({QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")});
    // Three heads: A, B, A. A card with a head is taller by the head's height.
    QList<int> hoehen;
    for (int i = 0; i < 4; ++i) hoehen << ed->liste()->karte(QStringLiteral("t%1").arg(i))->height();
    EXPECT_EQ(hoehen[0], hoehen[2]);
    EXPECT_EQ(hoehen[0], hoehen[3]);
    EXPECT_GT(hoehen[0], hoehen[1]);
}

}  // namespace
}  // namespace kulisso
