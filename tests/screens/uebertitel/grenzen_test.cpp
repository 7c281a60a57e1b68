// Titles against the line limits, number parts, the counter chips on the real state and
// the limits dialog.

#include "ut_zustand.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/uebertitel/app_state_uebertitel.h"
#include "screens/uebertitel/uebertitel_grenzen.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace kulisso {
namespace {

// The nullopt leaves the voice without a colour of its own. The second language stays empty unless
// a case is about it.
UebertitelStimme st(const QString& rolle, QStringList zeilen, QStringList zeilen2 = {}) {
    return UebertitelStimme(rolle, std::nullopt, std::move(zeilen), std::move(zeilen2));
}
// Titles built here share the id "x", so tests using them can count titles but not look one up by
// id.
UebertitelTitel ti(QList<UebertitelStimme> s) { return UebertitelTitel(QStringLiteral("x"), {}, {}, 0, {}, std::move(s)); }

TEST(UebertitelGrenzen, ZuLang) {
    // "Tamino" with " : " takes 9 characters, so 32 more make 41, one over the limit of 40. The
    // case with 31 characters lands exactly on 40.
    const QString z32(32, u'a');
    struct Fall {
        const char* name;
        UebertitelTitel titel;
        bool zuLang;
    };
    // Cases run with limits of 40 characters and 2 lines, and reaching a limit is still allowed.
    // Markup adds nothing: two coloured runs of 20 count as 40. An empty role adds no separator
    // either, or its 40 characters would become 43.
    const QList<Fall> faelle = {
        {"40", ti({st("A", {QString(40, u'a')})}), false},
        {"41", ti({st("A", {QString(41, u'a')})}), true},
        {"markup zaehlt nicht", ti({st("A", {"{{#ff0000:" + QString(20, u'a') + "}}{{#00ff00:" + QString(20, u'b') + "}}"})}), false},
        {"rolle bei zwei stimmen", ti({st("Tamino", {z32}), st("Papageno", {"x"})}), true},
        {"rolle genau an der grenze", ti({st("Tamino", {QString(31, u'a')}), st("Papageno", {"y"})}), false},
        {"leere rolle", ti({st("", {QString(40, u'a')}), st("P", {"x"})}), false},
        {"zwei zeilen ok", ti({st("A", {"a"}), st("B", {"b"})}), false},
        {"dritte zeile", ti({st("A", {"a", "  ", "c"}), st("B", {"b"})}), true},
        {"zweite sprache zaehlt nicht", ti({st("A", {"a", "b"}, {"c", "d", QString(99, u'e')})}), false},
        {"leere stimmen", ti({st("A", {QString(99, u' ')}), st("B", {"{{#ff0000: }}"})}), false},
        {"ohne stimmen", ti({}), false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(uebertitelZuLang(f.titel, 40, 2), f.zuLang);
    }
    // The role counts on the first non-blank line of a voice only.
    EXPECT_FALSE(uebertitelZuLang(ti({st("Tamino", {"x", z32}), st("Papageno", {"y"})}), 40, 3));
    // Here the blank line is skipped and the second line carries the role: 9 + 32 = 41. Three
    // lines are allowed so that the line count cannot decide the result.
    EXPECT_TRUE(uebertitelZuLang(ti({st("Tamino", {"  ", z32}), st("Papageno", {"y"})}), 40, 3));
}

TEST(UebertitelGrenzen, NummerTeile) {
    struct Fall {
        const char* ein;
        const char* kurz;
        const char* label;
    };
    // Without text after the number, the label falls back to the whole input, and without a number
    // the short form is empty. The last case starts with a byte order mark and has a no-break
    // space before the 7. Its literal is split there because the compiler would otherwise read the
    // 7 as part of the hex escape.
    const Fall faelle[] = {
        {"Nr. 1 Introduktion", "1", "Introduktion"},
        {"nr12b", "12b", "nr12b"},
        {"Nr. 3", "3", "Nr. 3"},
        {"Finale", "", "Finale"},
        {"\xEF\xBB\xBFNR.\xC2\xA0" "7 Arie ", "7", "Arie"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ein);
        const auto [k, l] = _nummerTeile(QString::fromUtf8(f.ein));
        EXPECT_EQ(k, QString::fromUtf8(f.kurz));
        EXPECT_EQ(l, QString::fromUtf8(f.label));
    }
}

class Zaehler : public test::UtZustandTest {};

TEST_F(Zaehler, ChipsFolgenDemStand) {
    UebertitelZaehler z(*s);
    EXPECT_TRUE(z.texte().isEmpty());
    EXPECT_EQ(z.size(), QSize(0, 0));
    // Three titles have text and one has no voices, hence "4 Titel" and "1 Leertitel". Counts of
    // zero get no chip.
    s->currentProduction()->uebertitel = {ti({st("A", {"a"})}), ti({st("A", {"b"})}), ti({st("A", {"c"})}), ti({})};
    s->notifyListeners();
    EXPECT_EQ(z.texte(), (QStringList{QStringLiteral("4 Titel"), QStringLiteral("1 Leertitel")}));
    // The test sets no limits, so the "zu langer Zeile" chip depends on the state's defaults.
    s->currentProduction()->uebertitel << ti({st("A", {QString(50, u'x')}), st("B", {"y"}), st("C", {" "})});
    s->notifyListeners();
    EXPECT_EQ(z.texte(), (QStringList{QStringLiteral("5 Titel"), QStringLiteral("1 Leertitel"),
                                      QStringLiteral("1 mit mehreren Stimmen"), QStringLiteral("1 mit zu langer Zeile")}));
    setzeSprache(QStringLiteral("en"));
    s->notifyListeners();
    EXPECT_EQ(z.texte().first(), QStringLiteral("5 titles"));
}

TEST(GrenzenDialog, FertigUndLeeresFeld) {
    _GrenzenDialog d(40, 2, false);
    // An emptied field falls back to the value the dialog was opened with, so the result keeps 40
    // while the line count becomes 5.
    d.zeichenFeld()->clear();
    d.zeilenFeld()->setText(QStringLiteral("5"));
    d.fertig();
    EXPECT_EQ(d.ergebnis(), std::make_pair(40, 5));
    _GrenzenDialog e(40, 2, true);
    e.show();
    // The dialog has to be shown first, because the check is that it stays visible. QDialog would
    // normally press its default button on Return.
    QTest::keyClick(e.zeichenFeld(), Qt::Key_Return);
    EXPECT_TRUE(e.isVisible());  // Enter does not close it
    e.zeichenFeld()->setText(QStringLiteral("5"));
    e.fertig();
    EXPECT_EQ(e.ergebnis(), std::make_pair(5, 2));
}

}  // namespace
}  // namespace kulisso
