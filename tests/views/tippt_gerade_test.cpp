// Whether a typed key belongs to a text field: each kind of focus widget, read-only
// fields, a control inside a text field, and no focus at all.

#include "views/felder/tippt_gerade.h"
#include "gemeinsam/warten.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

using kulisso::test::warteBis;

using namespace kulisso;

// Each row gets its own window and two checks: focus on a plain button must give false, then focus
// on the row's widget must give the value in tippt.
TEST(TipptGerade, NachArtDesFokussiertenFeldes) {
    struct Fall {
        const char* name;
        // A factory, so that every row makes its widget only when its window exists; the layout
        // then hands it to fenster, which deletes it at the end of the pass.
        std::function<QWidget*()> machen;  // the widget that gets the focus
        bool tippt;
    };
    const QList<Fall> faelle = {
        {"Zeile", [] { return new QLineEdit; }, true},
        {"Zeile nur lesbar",
         [] {
             auto* e = new QLineEdit;
             e->setReadOnly(true);
             return e;
         },
         false},
        {"mehrzeilig", [] { return new QPlainTextEdit; }, true},
        {"mehrzeilig nur lesbar",
         [] {
             auto* e = new QPlainTextEdit;
             e->setReadOnly(true);
             return e;
         },
         false},
        {"Textfeld", [] { return new QTextEdit; }, true},
        {"Zahlfeld", [] { return new QSpinBox; }, true},
        {"Auswahl mit Eingabe",
         [] {
             auto* c = new QComboBox;
             // The class alone does not decide: an editable combo box takes typed text and expects
             // true, while the plain one below expects false.
             c->setEditable(true);
             return c;
         },
         true},
        {"Auswahl ohne Eingabe", [] { return new QComboBox; }, false},
        {"Knopf", [] { return new QPushButton(QStringLiteral("GO")); }, false},
    };
    for (const Fall& f : faelle) {
        QWidget fenster;
        auto* l = new QVBoxLayout(&fenster);
        auto* knopf = new QPushButton(QStringLiteral("vorher"));
        l->addWidget(knopf);
        QWidget* feld = f.machen();
        l->addWidget(feld);
        fenster.show();
        // Keyboard focus needs an active window; setFocus() in an inactive one would leave the
        // waits below to time out.
        QApplication::setActiveWindow(&fenster);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster)) << f.name;
        knopf->setFocus();
        ASSERT_TRUE(warteBis([&] { return QApplication::focusWidget() == knopf; })) << f.name;
        EXPECT_FALSE(tipptGerade()) << f.name;
        feld->setFocus();
        // A composite widget may hold the focus itself or pass it to a child, so both count as
        // arrived.
        ASSERT_TRUE(warteBis([&] { return feld->hasFocus() || feld->isAncestorOf(QApplication::focusWidget()); }))
            << f.name;
        EXPECT_EQ(tipptGerade(), f.tippt) << f.name;
    }
}

TEST(TipptGerade, OhneFokusUndNachDemSchliessen) {
    {
        QWidget fenster;
        auto* l = new QVBoxLayout(&fenster);
        auto* feld = new QLineEdit;
        l->addWidget(feld);
        fenster.show();
        QApplication::setActiveWindow(&fenster);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
        feld->setFocus();
        ASSERT_TRUE(warteBis([&] { return feld->hasFocus(); }));
        EXPECT_TRUE(tipptGerade());
        fenster.hide();
        // The field still exists here, and no wait follows hide(), so the answer must already have
        // changed when hide() returns.
        EXPECT_FALSE(tipptGerade());
    }
    // The block has destroyed the window and its field, so this call must manage without either.
    EXPECT_FALSE(tipptGerade());
}
