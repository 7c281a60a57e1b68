// Pasted text and text files becoming titles through the import view: the deferred
// preview, findings and rules, the languages of a block document, the errors of files
// that cannot be read, and "Übertitel anlegen" with its replace-or-append question.

#include "ev_zustand.h"

#include "providers/uebertitel/app_state_uebertitel.h"
#include "screens/uebertitel/uebertitel_einlesen.h"
#include "utils/dateien/entpacken.h"
#include "gemeinsam/warten.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>

using kulisso::test::warteBis;

namespace kulisso {
namespace {

namespace ut = AppStateUebertitelOps;

// Three blocks, each opened by a number line and separated by blank lines, that together produce
// every kind of finding the tests look for: 10, 20 and 30 give three positions, LEER a blank
// title, MAY and PUC two roles, and the starred line ahead of 10 a number. That makes seven
// findings and three titles.
const QString kEvBloecke = QStringLiteral(
    "*1. Akt\n\n10\nWir fliegen heute Nacht,\nund alle singen mit!\n\n20\nMAY: Ich fliege mit\nPUC: Ich auch\n\n30\nLEER");

// The view v and the application state s come from EvTest. The helpers here drive the view through
// its own widgets, so a source change runs the same path as a user's tap.
class EvText : public test::EvTest {
protected:
    // Chooses a source by tapping its card.
    void quelle(EinleseQuelle q) {
        for (_QuellenKarte* k : v->quellenKarten())
            if (k->quelle() == q) k->tippen();
        // A fatal assertion in a helper ends the helper and not the calling test, so after a
        // failure here the test goes on with the wrong source and reports further failures.
        ASSERT_EQ(v->_quelle, q);
    }
    // A finding row holds the text it was found in, the finding and its kind, in that order; this
    // collects the third column. value(2) gives an empty string for a shorter row instead of
    // asserting.
    QStringList fundLabels() const {
        QStringList l;
        for (const QStringList& z : v->fundZeilen()) l << z.value(2);
        return l;
    }
    // Searches the view's children on each call, so the result is null both before the question is
    // asked and after it has been destroyed. Call it again after an answer instead of keeping the
    // pointer.
    _ErsetzenFrage* frage() const { return v->findChild<_ErsetzenFrage*>(); }
};

TEST_F(EvText, EingefuegterTextWirdTitel) {
    // With a known text on the clipboard, the empty field further down proves that choosing the
    // paste source does not paste by itself.
    QGuiApplication::clipboard()->setText(QStringLiteral("Aus der Zwischenablage"));
    zeigen();
    EXPECT_TRUE(v->kartenNebeneinander());
    v->resize(700, 820);
    // The new arrangement may arrive with a later event, so both width changes are waited for
    // instead of being checked right after resize.
    EXPECT_TRUE(warteBis([&] { return !v->kartenNebeneinander(); })) << "cards one under the other below 420 wide";
    v->resize(1300, 820);
    EXPECT_TRUE(warteBis([&] { return v->kartenNebeneinander(); }));
    // The libretto source needs some text first; otherwise the field would be empty after the
    // switch whether or not the switch clears it.
    v->textFeld()->setPlainText(QStringLiteral("Text des Textbuchs"));
    quelle(EinleseQuelle::text);
    // Choosing "Text einfügen" empties the field and leaves the clipboard alone.
    EXPECT_TRUE(v->textFeld()->toPlainText().isEmpty());
    EXPECT_TRUE(v->textFeld()->placeholderText().startsWith(QStringLiteral("Am sichersten: fertige Titel in Blöcken")));
    const int vorher = v->rechnungen();
    ASSERT_TRUE(gerechnet(vorher));
    // A blank text: no result, the hint in place of the findings, nothing to create.
    EXPECT_FALSE(v->_ergebnis);
    EXPECT_TRUE(v->fundHinweis()->isVisible());
    EXPECT_EQ(v->fundHinweis()->text(), QStringLiteral("Nach dem Einlesen steht hier, was Kulisso erkannt hat."));
    EXPECT_FALSE(v->anlegenKnopf()->isEnabled());
    EXPECT_FALSE(v->zusammenfassung()->isVisible());

    v->textFeld()->setPlainText(kEvBloecke);
    // The argument is evaluated before the waiting begins, so an earlier computation of the blank
    // text cannot satisfy it.
    ASSERT_TRUE(gerechnet(v->rechnungen()));
    ASSERT_TRUE(v->_ergebnis);
    // Findings grouped by kind: positions, blank titles, roles, numbers.
    EXPECT_EQ(fundLabels(), (QStringList{"Stelle", "Stelle", "Stelle", "Leertitel", "Rolle erkannt", "Rolle erkannt", "Nummer erkannt"}));
    EXPECT_EQ(v->fundZeilen().at(0), (QStringList{"10", "Stelle 10", "Stelle"}));
    // Rows 0 to 2 are the positions and row 3 the blank title, so row 4 is the first role. The
    // role is shown as "May" although the text has "MAY".
    EXPECT_EQ(v->fundZeilen().at(4), (QStringList{"MAY: Ich fliege mit", "Rolle May", "Rolle erkannt"}));
    EXPECT_FALSE(v->fundHinweis()->isVisible());
    // Blocks: the languages are offered, the running-text switches are not.
    EXPECT_TRUE(v->sprachZeile()->isVisible());
    EXPECT_FALSE(v->schalterZeile()->isVisible());
    EXPECT_EQ(v->zusammenfassung()->text(), QStringLiteral("ergibt 3 Titel, davon 1 Leertitel."));
    EXPECT_TRUE(v->anlegenKnopf()->isEnabled());

    // A spy records what is emitted after its construction, so it has to exist before the click.
    QSignalSpy angelegt(v.get(), &UebertitelEinlesen::angelegt);
    v->anlegenKnopf()->click();
    // Without titles in the production nothing is asked.
    EXPECT_FALSE(frage());
    const QList<UebertitelTitel> titel = ut::uebertitel(*s);
    ASSERT_EQ(titel.size(), 3);
    EXPECT_EQ(titel[0].stelle(), QStringLiteral("10"));
    // The line "*1. Akt" belongs to no block of its own: it becomes the number of the title that
    // follows, without the asterisk.
    EXPECT_EQ(titel[0].nummer(), QStringLiteral("1. Akt"));
    ASSERT_EQ(titel[1].stimmen().size(), 2);
    EXPECT_EQ(titel[1].stimmen()[0].rolle(), QStringLiteral("May"));
    EXPECT_TRUE(titel[2].leer());
    ASSERT_EQ(angelegt.size(), 1);
    EXPECT_FALSE(angelegt[0][0].toBool());
    // The text is unchanged, yet the summary has gained a sentence: it also depends on whether the
    // production already holds titles.
    EXPECT_EQ(v->zusammenfassung()->text(), QStringLiteral("ergibt 3 Titel, davon 1 Leertitel. Ersetzt die Titel unter Bearbeiten."));
}

TEST_F(EvText, ErsetzenOderAnfuegen) {
    zeigen();
    quelle(EinleseQuelle::text);
    v->textFeld()->setPlainText(kEvBloecke);
    ASSERT_TRUE(gerechnet(0));
    v->anlegenKnopf()->click();
    ASSERT_EQ(ut::uebertitel(*s).size(), 3);
    // The id tells old titles from new ones where the count cannot: replacing three titles with
    // three leaves the size as it was but changes the first id.
    const QString ersterId = ut::uebertitel(*s).first().id();

    struct Fall {
        const char* name;
        std::function<void(_ErsetzenFrage*)> antwort;
        int titel;
        bool altBleibt;
        int signale;
    };
    // The cases share one production, so their order matters. Both ways of declining leave 3
    // titles, appending makes 3 + 3 = 6, and replacing brings 6 back to 3. Replacing comes last
    // because afterwards no title carries the remembered id.
    const QList<Fall> faelle = {
        {"Abbrechen", [](_ErsetzenFrage* f) { f->abbrechenKnopf()->click(); }, 3, true, 0},
        {"weggeklickt", [](_ErsetzenFrage* f) { QTest::keyClick(f, Qt::Key_Escape); }, 3, true, 0},
        {"Hinten anfügen", [](_ErsetzenFrage* f) { f->anfuegenKnopf()->click(); }, 6, true, 1},
        {"Ersetzen", [](_ErsetzenFrage* f) { f->ersetzenKnopf()->click(); }, 3, false, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A new spy in each round starts counting at zero, so the expected number of signals is
        // per answer and not a running total.
        QSignalSpy angelegt(v.get(), &UebertitelEinlesen::angelegt);
        const int vorher = int(ut::uebertitel(*s).size());
        v->anlegenKnopf()->click();
        ASSERT_TRUE(warteBis([&] { return frage() && frage()->isVisible(); }));
        EXPECT_EQ(frage()->text()->text(), QStringLiteral("Die Produktion hat schon %1 Übertitel.").arg(vorher));
        f.antwort(frage());
        // Waits until the dialog object is gone, not merely hidden; otherwise the next round could
        // find the old question and answer that one.
        ASSERT_TRUE(warteBis([&] { return !frage(); }));
        const QList<UebertitelTitel> titel = ut::uebertitel(*s);
        EXPECT_EQ(titel.size(), f.titel);
        EXPECT_EQ(titel.first().id() == ersterId, f.altBleibt);
        EXPECT_EQ(angelegt.size(), f.signale);
    }
}

// Typing keeps postponing the computation; "anlegen" right after a change takes the
// changed text, not the result on display.
TEST_F(EvText, RechnenNachDerLetztenAenderung) {
    zeigen();
    quelle(EinleseQuelle::text);
    // Lets the computation caused by choosing the source finish first, so that the counter read
    // next can rise through the typing alone.
    ASSERT_TRUE(gerechnet(0));
    const int vorher = v->rechnungen();
    v->textFeld()->setFocus();
    QTest::keyClicks(v->textFeld(), QStringLiteral("ANNA: Wo warst du?"));
    EXPECT_TRUE(v->rechnenAusstehend());
    EXPECT_EQ(v->rechnungen(), vorher);
    ASSERT_TRUE(gerechnet(vorher));
    // Eighteen key presses, each changing the text, lead to a single computation.
    EXPECT_EQ(v->rechnungen(), vorher + 1);
    ASSERT_TRUE(v->_ergebnis);
    ASSERT_EQ(v->_ergebnis->titel.size(), 1);
    // Running text: the switches, no languages.
    EXPECT_TRUE(v->schalterZeile()->isVisible());
    EXPECT_FALSE(v->sprachZeile()->isVisible());

    v->textFeld()->setPlainText(QStringLiteral("ANNA: Wo warst du?\nPAUL: Im Regen."));
    EXPECT_TRUE(v->rechnenAusstehend());
    // No wait stands between the change and this click, so it falls into the delay: the production
    // gets two titles while the stored result still has one.
    v->anlegenKnopf()->click();
    const QList<UebertitelTitel> titel = ut::uebertitel(*s);
    ASSERT_EQ(titel.size(), 2);
    EXPECT_EQ(titel[1].stimmen().value(0).rolle(), QStringLiteral("Paul"));
    EXPECT_EQ(v->_ergebnis->titel.size(), 1) << "the display still shows the older result";
}

TEST_F(EvText, SprachenUndRegeln) {
    zeigen();
    quelle(EinleseQuelle::text);
    v->textFeld()->setPlainText(kEvBloecke);
    ASSERT_TRUE(gerechnet(0));

    // A second language that the text does not hold: a warning, titles in one language.
    const int en = v->zweiteSpracheWahl()->findText(QStringLiteral("Englisch"));
    // findText returns -1 for a missing entry, and index 0 is "keine"; a usable language therefore
    // lies above 0.
    ASSERT_GT(en, 0);
    // Qt emits activated for a choice by the user and not for setCurrentIndex, so the test emits
    // the signal itself to reach the view's handler.
    emit v->zweiteSpracheWahl()->activated(en);
    ASSERT_TRUE(gerechnet(v->rechnungen()));
    EXPECT_EQ(v->_zweiteSprache, EinleseSprache::en);
    EXPECT_TRUE(v->sprachWarnung()->isVisible());
    EXPECT_EQ(v->sprachWarnung()->text(), QStringLiteral("In der Datei steht kein Englisch unter dem Text. Die Titel bleiben einsprachig."));
    // The second list offers "keine" and the three languages other than the first.
    QStringList angebot;
    for (int i = 0; i < v->zweiteSpracheWahl()->count(); ++i) angebot << v->zweiteSpracheWahl()->itemText(i);
    EXPECT_EQ(angebot, (QStringList{"keine", "Englisch", "Italienisch", "Französisch"}));
    // Choosing as first language the second one clears the second.
    emit v->ersteSpracheWahl()->activated(1);
    EXPECT_EQ(v->_ersteSprache, EinleseSprache::en);
    EXPECT_FALSE(v->_zweiteSprache);
    EXPECT_EQ(v->zweiteSpracheWahl()->currentText(), QStringLiteral("keine"));

    // The limits are the production's.
    v->zeichenFeld()->setFocus();
    v->zeichenFeld()->setText(QStringLiteral("30"));
    QTest::keyClick(v->zeichenFeld(), Qt::Key_Return);
    EXPECT_EQ(ut::uebertitelMaxZeichen(*s), 30);
    v->zeilenFeld()->setFocus();
    v->zeilenFeld()->setText(QStringLiteral("3"));
    v->anlegenKnopf()->setFocus();  // leaving the field takes its text over
    EXPECT_EQ(ut::uebertitelMaxZeilen(*s), 3);
    // Taking over the line limit must leave the character limit entered before it at 30.
    EXPECT_EQ(ut::uebertitelMaxZeichen(*s), 30);
    ut::uebertitelGrenzenSetzen(*s, 44, 2);
    // The opposite direction: a limit changed in the production, not in the view, shows up in the
    // field.
    EXPECT_EQ(v->zeichenFeld()->text(), QStringLiteral("44"));

    // The running-text switches go into the rules.
    quelle(EinleseQuelle::textbuch);
    EXPECT_TRUE(v->schalterZeile()->isVisible());
    EXPECT_FALSE(v->sprachZeile()->isVisible());
    v->leerSchalter()->click();
    EXPECT_FALSE(v->_leerZwischenNummern);
    EXPECT_TRUE(v->rechnenAusstehend());
}

// ---- Text files ---------------------------------------------------------------------

TEST_F(EvText, DocxWirdTitel) {
    const QString pfad = ordner.filePath(QStringLiteral("stück.docx"));
    QProcess py;
    // Needs the python-docx package for this interpreter. The coloured run must come out as
    // {{#C9211E:singen}}, and the empty paragraphs separate the blocks. With -c, the path after
    // the script arrives as sys.argv[1].
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"), QStringLiteral("import sys\n"
                                                   "from docx import Document\n"
                                                   "from docx.shared import RGBColor\n"
                                                   "d = Document()\n"
                                                   "for b in ['10', 'Wir fliegen heute Nacht,']: d.add_paragraph(b)\n"
                                                   "p = d.add_paragraph('und alle '); r = p.add_run('singen'); r.font.color.rgb = RGBColor(0xC9, 0x21, 0x1E)\n"
                                                   "for b in ['', '20', 'MAY: Ich fliege mit', '', '30', 'LEER']: d.add_paragraph(b)\n"
                                                   "d.save(sys.argv[1])\n"),
              pfad});
    // False if the interpreter did not start or ran longer than a minute; an error inside the
    // script shows in the exit code instead.
    ASSERT_TRUE(py.waitForFinished(60000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();

    zeigen();
    quelle(EinleseQuelle::dokument);
    EXPECT_EQ(v->dateiKnopf()->text(), QStringLiteral("Datei wählen"));
    EXPECT_TRUE(v->dateiKnopf()->isVisible());
    // The picker's answer has to be in place before the click that asks for it.
    dateiAntwort(pfad);
    v->dateiKnopf()->click();
    ASSERT_TRUE(warteBis([&] { return !v->_dokumentName.isEmpty(); }));
    EXPECT_TRUE(v->gelesenText()->isVisible());
    EXPECT_EQ(v->gelesenText()->text(), QStringLiteral("Gelesen: stück.docx"));
    EXPECT_TRUE(v->textFeld()->toPlainText().contains(QStringLiteral("und alle {{#C9211E:singen}}")));
    EXPECT_FALSE(v->dokumentFehler()->isVisible());
    ASSERT_TRUE(gerechnet(0));
    v->anlegenKnopf()->click();
    const QList<UebertitelTitel> titel = ut::uebertitel(*s);
    ASSERT_EQ(titel.size(), 3);
    EXPECT_EQ(titel[0].stimmen().value(0).zeilen(), (QStringList{"Wir fliegen heute Nacht,", "und alle {{#C9211E:singen}}"}));
    EXPECT_EQ(titel[1].stelle(), QStringLiteral("20"));
    EXPECT_TRUE(titel[2].leer());
}

TEST_F(EvText, DateienDieNichtGehen) {
    // The byte order mark of little-endian UTF-16; the loop then adds a zero byte after each ASCII
    // character. Decoded, the blanks at the line's start disappear and each \r\n becomes \n, which
    // leaves two line breaks.
    QByteArray utf16("\xFF\xFE", 2);
    for (char c : QByteArray("  \r\n\r\n")) utf16.append(c).append('\0');
    struct Fall {
        const char* name;
        QByteArray inhalt;
        QString text;
        QString fehler;
    };
    const QString kaputt = QStringLiteral("Die Datei ließ sich nicht lesen oder enthält keinen Text.");
    // Blank, damaged and paragraphless files share one message. The .md file holds a readable
    // block and is still refused, because its format is not among those accepted.
    const QList<Fall> faelle = {
        {"leer.txt", QByteArray("\n  \n"), QStringLiteral("\n\n"), kaputt},
        {"leer16.txt", utf16, QStringLiteral("\n\n"), kaputt},
        {"kaputt.docx", QByteArray("PK das ist kein Zip"), QString(), kaputt},
        {"ohne-absatz.docx",
         zipPacken({{QStringLiteral("word/document.xml"),
                     QByteArray("<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:sectPr/></w:body></w:document>")}}),
         QString(), kaputt},
        {"notiz.md", QByteArray("10\nText"), QString(), QStringLiteral("Dieses Format liest Kulisso nicht. Es gehen Word, RTF, OpenDocument und Text.")},
    };
    zeigen();
    quelle(EinleseQuelle::dokument);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A leftover text that each failed file must overwrite, so that titles cannot be created
        // from the previous content under the new file's name.
        v->textFeld()->setPlainText(QStringLiteral("vorher"));
        const int vorher = v->rechnungen();
        dateiAntwort(datei(QString::fromUtf8(f.name), f.inhalt));
        // The first round uses the button for an initial choice. A failed file keeps its name in
        // the view, so later rounds go through the button for another file.
        v->dateiKnopf()->isVisible() ? v->dateiKnopf()->click() : v->andereDateiKnopf()->click();
        ASSERT_TRUE(warteBis([&] { return v->_dokumentName == QString::fromUtf8(f.name); }));
        ASSERT_TRUE(gerechnet(vorher));
        EXPECT_EQ(v->textFeld()->toPlainText(), f.text);
        EXPECT_TRUE(v->dokumentFehler()->isVisible());
        EXPECT_EQ(v->dokumentFehler()->text(), f.fehler);
        EXPECT_FALSE(v->_ergebnis);
        EXPECT_FALSE(v->anlegenKnopf()->isEnabled());
    }
    // Choosing another source keeps the error but clears name and text.
    quelle(EinleseQuelle::text);
    EXPECT_TRUE(v->_fehler.has_value());
    quelle(EinleseQuelle::dokument);
    // The first-choice button is back because the document's name was cleared on leaving the
    // source.
    EXPECT_TRUE(v->dateiKnopf()->isVisible());
}

}  // namespace
}  // namespace kulisso
