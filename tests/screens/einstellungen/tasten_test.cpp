// The keyboard reference: the default keys, the two capture dialogs driven by real key
// presses, a rebinding that takes the key from another action, and the three resets.

#include "es_hilfe.h"

#include "views/knoepfe/hoverable.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

class EsTasten : public EsTest {
protected:
    QString chip(const QString& name) {
        auto* c = finde<QWidget>(name);
        return c ? c->accessibleName() : QStringLiteral("<fehlt>");
    }
    // Clicks the chip and presses the keys in its dialog; returns whether it was still
    // open after the first key (it is closed afterwards either way).
    bool fangen(const QString& name, const QList<std::pair<Qt::Key, Qt::KeyboardModifiers>>& tasten,
                const QString& text = {}) {
        bool offenNachErster = false;
        imDialog([&](QDialog* d) {
            QWidget* flaeche = d->findChild<QWidget*>(QStringLiteral("tasten-fang"));
            for (int i = 0; i < tasten.size(); ++i) {
                if (!d->isVisible()) break;
                QTest::keyClick(flaeche, tasten[i].first, tasten[i].second);
                if (i == 0) offenNachErster = d->isVisible();
            }
            if (d->isVisible()) d->reject();
        });
        Q_UNUSED(text);
        QTest::mouseClick(finde<QWidget>(name), Qt::LeftButton);
        ruhe();
        return offenNachErster;
    }
};

TEST_F(EsTasten, DefaultsAndGroups) {
    oeffnen(QStringLiteral("shortcuts"));
    EXPECT_EQ(alle(QStringLiteral("tasten-gruppe")).size(), 12);
    const std::pair<const char*, const char*> erwartet[] = {
        {"show-taste-next", "↓"},   {"show-taste-prev", "↑"},   {"show-taste-pageNext", "Leertaste"},
        {"show-taste-pagePrev", "←"}, {"ub-taste-go", "Leertaste"}, {"ub-taste-zurueck", "←"},
        {"ub-taste-leer", "B"},     {"ub-taste-aus", "A"},      {"ub-taste-testbild", "T"},
        {"ub-taste-gross", "F"},    {"ub-taste-suche", "/"},    {"editor-taste-pointer", "V"},
        {"editor-taste-audience", "Z"}};
    for (const auto& [name, text] : erwartet) EXPECT_EQ(chip(QString::fromLatin1(name)), QString::fromUtf8(text)) << name;
    // Groups without key references have neither reset nor hint.
    for (QWidget* g : alle(QStringLiteral("tasten-gruppe"))) {
        if (g->property("titel").toString() != u"Global") continue;
        EXPECT_EQ(g->findChild<QPushButton*>(), nullptr);
        EXPECT_EQ(g->findChild<QLabel*>(QStringLiteral("tasten-hinweis")), nullptr);
    }
    // Keys read as on Linux.
    bool strg = false;
    for (QWidget* c : alle<Hoverable>())
        if (c->accessibleName() == u"Strg+Z") strg = true;
    EXPECT_TRUE(strg);
}

TEST_F(EsTasten, CaptureDialogsTakeKeysAsPressed) {
    oeffnen(QStringLiteral("shortcuts"));
    // Shift alone leaves it open; F5 is taken.
    EXPECT_TRUE(fangen(QStringLiteral("show-taste-next"), {{Qt::Key_Shift, Qt::ShiftModifier}, {Qt::Key_F5, Qt::NoModifier}}));
    EXPECT_EQ(state().showKeyFor(QStringLiteral("next")), u"f5");
    EXPECT_EQ(chip(QStringLiteral("show-taste-next")), u"F5");
    // The keypad's 7.
    fangen(QStringLiteral("ub-taste-leer"), {{Qt::Key_7, Qt::KeypadModifier}});
    EXPECT_EQ(state().uebertitelTasteFuer(QStringLiteral("leer")), u"num7");
    EXPECT_EQ(chip(QStringLiteral("ub-taste-leer")), u"Block 7");
    // Cancel stores nothing.
    imDialog([](QDialog* d) { QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("tasten-abbrechen")), Qt::LeftButton); });
    QTest::mouseClick(finde<QWidget>(QStringLiteral("ub-taste-aus")), Qt::LeftButton);
    EXPECT_EQ(state().uebertitelTasteFuer(QStringLiteral("aus")), u"a");

    // The editor dialog: an arrow is ignored, "q" is taken, a digit too.
    EXPECT_TRUE(fangen(QStringLiteral("editor-taste-rect"), {{Qt::Key_Left, Qt::NoModifier}, {Qt::Key_Q, Qt::NoModifier}}));
    EXPECT_EQ(state().editorKeyFor(QStringLiteral("rect")), u"q");
    EXPECT_EQ(chip(QStringLiteral("editor-taste-rect")), u"Q");
    EXPECT_FALSE(fangen(QStringLiteral("editor-taste-line"), {{Qt::Key_5, Qt::NoModifier}}));
    EXPECT_EQ(state().editorKeyFor(QStringLiteral("line")), u"5");
}

TEST_F(EsTasten, RebindingAndResets) {
    state().setAppLocale(QStringLiteral("en"));
    oeffnen(QStringLiteral("shortcuts"));
    fangen(QStringLiteral("show-taste-next"), {{Qt::Key_Right, Qt::NoModifier}});
    EXPECT_EQ(chip(QStringLiteral("show-taste-next")), u"→");
    fangen(QStringLiteral("show-taste-pageNext"), {{Qt::Key_Right, Qt::NoModifier}});
    EXPECT_EQ(chip(QStringLiteral("show-taste-pageNext")), u"→");
    // "next" lost its key; no key triggers it now, and the chip says so.
    EXPECT_EQ(chip(QStringLiteral("show-taste-next")), u"—");
    EXPECT_EQ(state().showActionForToken(QStringLiteral("arrowDown")), std::nullopt);
    EXPECT_EQ(chip(QStringLiteral("ub-taste-go")), u"Space");

    state().setEditorKey(QStringLiteral("rect"), QStringLiteral("x"));
    state().setUebertitelTaste(QStringLiteral("leer"), QStringLiteral("x"));
    ruhe();
    QTest::mouseClick(finde<QPushButton>(QStringLiteral("editor-tasten-zuruecksetzen")), Qt::LeftButton);
    ruhe();
    EXPECT_EQ(chip(QStringLiteral("editor-taste-rect")), u"R");
    EXPECT_EQ(chip(QStringLiteral("ub-taste-leer")), u"X");
    EXPECT_EQ(chip(QStringLiteral("show-taste-pageNext")), u"→");
    QTest::mouseClick(finde<QPushButton>(QStringLiteral("ub-tasten-zuruecksetzen")), Qt::LeftButton);
    QTest::mouseClick(finde<QPushButton>(QStringLiteral("show-tasten-zuruecksetzen")), Qt::LeftButton);
    ruhe();
    EXPECT_EQ(chip(QStringLiteral("ub-taste-leer")), u"B");
    EXPECT_EQ(chip(QStringLiteral("show-taste-pageNext")), u"Space");
}

}  // namespace
