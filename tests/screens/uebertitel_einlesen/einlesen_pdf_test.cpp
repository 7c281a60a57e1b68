// A libretto PDF through the import view and the host's real PDF text service: the page
// preview, progress from "page 0", the text with page marks, parenthesised stage
// directions and recognised words, cancelling with the pages read, leaving the view
// during a reading, a range behind the last page and a platform without the service.

#include "gemeinsam/libretto_pdf.h"
#include "ev_zustand.h"

#include "providers/uebertitel/app_state_uebertitel.h"
#include "utils/uebertitel/lage.h"
#include "gemeinsam/warten.h"
#include "gemeinsam/werkzeug.h"

#include <QBuffer>
#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

#include <functional>

using kulisso::test::warteBis;

namespace kulisso {
namespace {

using EvMaler = kulisso::test::PdfMaler;
using kulisso::test::librettoPdf;
using kulisso::test::librettoSeite;
using kulisso::test::librettoSchrift;
using kulisso::test::librettoVonLibreOffice;
using kulisso::test::scanSeite;

void evSchluss(QPainter& m) {
    m.setFont(librettoSchrift(14));
    m.drawText(72, 100, QStringLiteral("PAUL: Ende des ersten Aktes."));
}

// Recognition on a loaded machine takes its time.
constexpr int kEvLange = 900000;

class EvPdf : public test::EvTest {
protected:
    bool gelesen() const {
        return QTest::qWaitFor([&] { return !v->_liest && v->_lesung.has_value(); }, kEvLange);
    }
    // Starts reading the PDF through the picker and "PDF wählen".
    void waehlen(const QByteArray& pdf, const QString& name = QStringLiteral("libretto.pdf")) {
        dateiAntwort(datei(name, pdf));
        v->pdfKnopf()->isVisible() ? v->pdfKnopf()->click() : v->anderePdfKnopf()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return v->_pdfName == name && (v->_liest || v->_fehler.has_value()); }, 60000));
    }
};

TEST_F(EvPdf, TextbuchLesenMitVorschau) {
    dienstStarten();
    zeigen();
    EXPECT_EQ(v->pdfKnopf()->text(), QStringLiteral("PDF wählen"));
    const QByteArray pdf =
        librettoPdf({librettoSeite, scanSeite(QStringLiteral("Guten Abend, meine Damen und Herren"), QStringLiteral("Good evening, ladies and gentlemen")),
               evSchluss});
    waehlen(pdf);
    ASSERT_TRUE(gelesen());
    EXPECT_FALSE(v->_fehler);
    ASSERT_FALSE(aufrufe.isEmpty());
    EXPECT_EQ(aufrufe[0].first, QStringLiteral("lesen"));
    EXPECT_EQ(aufrufe[0].second.value("schriften"), QVariant(true)) << "the libretto asks for italics";
    EXPECT_EQ(aufrufe[0].second.value("von").toInt(), 1);
    EXPECT_FALSE(aufrufe[0].second.contains("bis"));

    // The text: page marks, the italic lines in parentheses, the scanned page recognised.
    const QString text = v->textFeld()->toPlainText();
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("‹ Seite 1 ›\nANNA: Wo warst du so lange?\n(Er tritt ans Fenster\nund sieht hinaus)\n"
                                                  "PAUL: Draussen im Regen.\n\n‹ Seite 2 ›\n")))
        << text.toStdString();
    for (const char* wort : {"Guten", "Abend", "evening", "gentlemen"}) EXPECT_TRUE(text.contains(QLatin1String(wort))) << wort;
    EXPECT_TRUE(text.endsWith(QString::fromUtf8("\n\n‹ Seite 3 ›\nPAUL: Ende des ersten Aktes."))) << text.toStdString();
    EXPECT_EQ(v->pdfStatus()->toolTip(),
              QStringLiteral("libretto.pdf · 3 Seiten · 1 Seite ohne Textebene, mit der Texterkennung Tesseract gelesen"));
    EXPECT_FALSE(v->fortschrittText()->isVisible());

    // The pages reach the reader with their numbers and the recognised one marked.
    const QList<EinleseSeite> seiten = v->_seiten();
    ASSERT_EQ(seiten.size(), 3);
    EXPECT_EQ(seiten[1].seite, 2);
    EXPECT_TRUE(seiten[1].erkannt);
    EXPECT_FALSE(seiten[0].erkannt);
    ASSERT_TRUE(gerechnet(0));
    ASSERT_TRUE(v->_ergebnis);
    EXPECT_FALSE(v->_ergebnis->titel.isEmpty());
    EXPECT_TRUE(v->_ergebnis->rollen.contains(QStringLiteral("Anna"))) << v->_ergebnis->rollen.join(',').toStdString();
    // The libretto becomes the production's titles.
    QSignalSpy angelegt(v.get(), &UebertitelEinlesen::angelegt);
    v->anlegenKnopf()->click();
    EXPECT_EQ(AppStateUebertitelOps::uebertitel(*s).size(), v->_ergebnis->titel.size());
    EXPECT_EQ(angelegt.size(), 1);

    // The preview: 1000 pixels wide at the page's ratio, on white; paging.
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->_vorschauBild.has_value(); }, 60000));
    EXPECT_EQ(v->_vorschauBild->width(), 1000);
    EXPECT_EQ(v->_vorschauBild->height(), 1415);
    EXPECT_EQ(v->_vorschauBild->pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_NEAR(v->_vorschauFormat, 595.0 / 842.0, 0.001);
    EXPECT_EQ(v->vorschau()->seitenKnopf()->text(), QStringLiteral("1 / 3"));
    EXPECT_FALSE(v->vorschau()->zurueckKnopf()->isEnabled());
    v->vorschau()->weiterKnopf()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->_vorschauSeite == 2; }, 60000));
    EXPECT_EQ(v->vorschau()->seitenKnopf()->text(), QStringLiteral("2 / 3"));
    EXPECT_TRUE(v->vorschau()->zurueckKnopf()->isEnabled());
    // The read text instead of the page.
    v->textZeigenSchalter()->click();
    EXPECT_TRUE(v->_textZeigen);
    EXPECT_TRUE(v->textFeld()->isVisible());
    EXPECT_FALSE(v->vorschau()->isVisible());

    // "Read again" shows page 0 of the last page until the host reports the first page;
    // nothing else starts a reading meanwhile.
    v->bisFeld()->setText(QStringLiteral("2"));
    v->neuLesenKnopf()->click();
    EXPECT_TRUE(v->_liest);
    EXPECT_TRUE(v->fortschrittText()->isVisible());
    EXPECT_EQ(v->fortschrittText()->text(), QStringLiteral("Liest Seite 0 von 2"));
    EXPECT_EQ(v->fortschrittBalken()->value(), 0);
    EXPECT_TRUE(v->abbrechenKnopf()->isEnabled());
    EXPECT_FALSE(v->neuLesenKnopf()->isEnabled());
    EXPECT_FALSE(v->anderePdfKnopf()->isEnabled());
    ASSERT_TRUE(gelesen());
    EXPECT_EQ(v->_lesung->seiten.size(), 2);
    EXPECT_EQ(aufrufe.last().second.value("bis").toInt(), 2);

    // A range behind the last page reads nothing.
    v->vonFeld()->setText(QStringLiteral("7"));
    v->bisFeld()->clear();
    v->neuLesenKnopf()->click();
    EXPECT_EQ(v->fortschrittText()->text(), QStringLiteral("Liest Seite 6 von 3"));
    ASSERT_TRUE(gelesen());
    EXPECT_EQ(v->_fehler, UebertitelEinlesen::_Fehler::keinText);
    EXPECT_TRUE(v->pdfFehler()->isVisible());
    EXPECT_EQ(v->pdfFehler()->text(), QStringLiteral("In dieser PDF steht kein lesbarer Text."));

    // In English.
    setzeSprache(QStringLiteral("en"));
    QEvent wechsel(QEvent::LanguageChange);
    QApplication::sendEvent(v.get(), &wechsel);
    v->vonFeld()->setText(QStringLiteral("3"));
    v->neuLesenKnopf()->click();
    EXPECT_EQ(v->fortschrittText()->text(), QStringLiteral("Reading page 2 of 3"));
    EXPECT_EQ(v->abbrechenKnopf()->text(), QStringLiteral("Cancel"));
    ASSERT_TRUE(gelesen());
    EXPECT_EQ(v->textFeld()->toPlainText(), QString::fromUtf8("‹ Page 3 ›\nPAUL: Ende des ersten Aktes."));
    EXPECT_EQ(v->pdfStatus()->toolTip(), QStringLiteral("libretto.pdf · pages: 3"));
}

TEST_F(EvPdf, AbbrechenBehaeltDieGelesenenSeiten) {
    dienstStarten();
    zeigen();
    waehlen(librettoPdf({scanSeite(QStringLiteral("Erste Seite der Partitur"), QStringLiteral("Guten Abend")),
                   scanSeite(QStringLiteral("Zweite Seite der Partitur"), QStringLiteral("Good evening")),
                   scanSeite(QStringLiteral("Dritte Seite der Partitur"), QStringLiteral("Gute Nacht"))}));
    ASSERT_TRUE(v->_lesungId.has_value());
    // Each page takes a whole recognition, far longer than the cancel takes to arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->_fortschrittSeite >= 1 || !v->_liest; }, kEvLange));
    ASSERT_TRUE(v->_liest);
    EXPECT_EQ(v->fortschrittText()->text(), QStringLiteral("Liest Seite 1 von 3"));
    v->abbrechenKnopf()->click();
    ASSERT_TRUE(gelesen());
    EXPECT_TRUE(methoden().contains(QStringLiteral("abbrechen")));
    ASSERT_GE(v->_lesung->seiten.size(), 1);
    EXPECT_LT(v->_lesung->seiten.size(), 3);
    EXPECT_TRUE(v->textFeld()->toPlainText().startsWith(QString::fromUtf8("‹ Seite 1 ›\n"))) << v->textFeld()->toPlainText().toStdString();
    EXPECT_TRUE(v->textFeld()->toPlainText().contains(QStringLiteral("Erste")));
    // The status line keeps the document's page count; a result is computed from the pages read.
    EXPECT_TRUE(v->pdfStatus()->toolTip().startsWith(QStringLiteral("libretto.pdf · 3 Seiten"))) << v->pdfStatus()->toolTip().toStdString();
    ASSERT_TRUE(gerechnet(0));
    EXPECT_TRUE(v->_ergebnis.has_value());
}

TEST_F(EvPdf, VerlassenBrichtDieLesungAb) {
    dienstStarten();
    zeigen();
    waehlen(librettoPdf({scanSeite(QStringLiteral("Erste Seite"), QStringLiteral("Guten Abend")),
                   scanSeite(QStringLiteral("Zweite Seite"), QStringLiteral("Good evening")),
                   scanSeite(QStringLiteral("Dritte Seite"), QStringLiteral("Gute Nacht"))}));
    ASSERT_TRUE(v->_lesungId.has_value());
    const QString id = *v->_lesungId;
    v.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return methoden().contains(QStringLiteral("abbrechen")); }, 60000));
    EXPECT_EQ(aufrufe.last().second.value("id").toString(), id);
    // The host answers the cancelled reading; nobody is left to hear it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return leser->laufende() == 0; }, kEvLange));
}

// A reading that ends after the user turned to pasted text leaves that text alone; the
// libretto shows the reading when chosen again.
TEST_F(EvPdf, LesungNachQuellenwechsel) {
    dienstStarten();
    zeigen();
    waehlen(librettoPdf({scanSeite(QStringLiteral("Erste Seite"), QStringLiteral("Guten Abend")), evSchluss}));
    ASSERT_TRUE(v->_liest);
    for (_QuellenKarte* k : v->quellenKarten())
        if (k->quelle() == EinleseQuelle::text) k->tippen();
    v->textFeld()->setPlainText(QStringLiteral("ANNA: Eingefügt."));
    ASSERT_TRUE(gelesen());
    EXPECT_EQ(v->textFeld()->toPlainText(), QStringLiteral("ANNA: Eingefügt."));
    for (_QuellenKarte* k : v->quellenKarten())
        if (k->quelle() == EinleseQuelle::textbuch) k->tippen();
    EXPECT_TRUE(v->textFeld()->toPlainText().endsWith(QString::fromUtf8("‹ Seite 2 ›\nPAUL: Ende des ersten Aktes.")))
        << v->textFeld()->toPlainText().toStdString();
}

// The status names what read a scanned page here and counts one page as one: a scan of
// one page reads "1 Seite", twice. The English status says the same.
TEST_F(EvPdf, StatusNenntDieTexterkennungUndZaehltEinzeln) {
    dienstStarten();
    zeigen();
    waehlen(librettoPdf({scanSeite(QStringLiteral("Guten Abend, meine Damen und Herren"), QStringLiteral("Good evening"))}),
            QStringLiteral("scan.pdf"));
    ASSERT_TRUE(gelesen());
    EXPECT_EQ(v->pdfStatus()->toolTip(),
              QStringLiteral("scan.pdf · 1 Seite · 1 Seite ohne Textebene, mit der Texterkennung Tesseract gelesen"));
    s->appLocale = QStringLiteral("en");
    setzeSprache(s->appLocale);
    s->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return v->pdfStatus()->toolTip().startsWith(QStringLiteral("scan.pdf · pages")); }))
        << v->pdfStatus()->toolTip().toStdString();
    EXPECT_EQ(v->pdfStatus()->toolTip(),
              QStringLiteral("scan.pdf · pages: 1 · Pages without a text layer, read with Tesseract text recognition: 1"));
}

TEST_F(EvPdf, OhneDienst) {
    leser = std::make_unique<PdfTextLeser>(Kanal());
    zeigen();
    waehlen(librettoPdf({evSchluss, evSchluss}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !v->_liest && v->_fehler.has_value(); }, 60000));
    EXPECT_EQ(v->pdfFehler()->text(),
              QStringLiteral("Text aus einer PDF lesen geht hier nicht: der Dienst dafür fehlt. Bitte den Text einfügen."));
    // The preview does not need the service.
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->_vorschauBild.has_value(); }, 60000));
    EXPECT_EQ(v->_seitenzahl, 2);

    // No PDF at all: recorded, the preview stays empty, reading is refused as not available.
    waehlen(QByteArray("kein PDF"), QStringLiteral("kaputt.pdf"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !v->_liest && v->_fehler.has_value(); }, 60000));
    EXPECT_FALSE(v->_vorschauBild.has_value());
    EXPECT_EQ(v->_seitenzahl, 0);
    EXPECT_TRUE(protokoll().contains(QStringLiteral("Übertitel: Vorschau der PDF"))) << protokoll().toStdString();
}

// Writer wraps the last word of a speech onto a line of its own ("…mit dir die" /
// "Stunden."), each of them twice in this libretto: the word stays with its speech in the
// titles the production gets, and no role is made of it.
TEST_F(EvPdf, LibreOfficeUmbruchBleibtBeiDerRede) {
    ASSERT_FALSE(test::werkzeug("soffice").isEmpty());
    ASSERT_TRUE(QDir(ordner.path()).mkpath(QStringLiteral("lo")));
    const QByteArray pdf = librettoVonLibreOffice(
        ordner.filePath(QStringLiteral("lo")),
        {QStringLiteral("JONAS. Ich höre nur dein ewiges Zählen der Stunden."),
         QStringLiteral("MARA. Und ich warte mit dir auf die Menschen."),
         QStringLiteral("JONAS. Sie kommen nicht, sie gehen nur im Sand."),
         QStringLiteral("MARA. Sie gehen nur über den nassen, kalten Sand."),
         QStringLiteral("JONAS. Wir warten und warten auf die Stunden."), QStringLiteral("MARA. Ja."),
         QStringLiteral("JONAS. Ich zähle nichts, ich warte nur auf die Menschen.")});
    ASSERT_FALSE(pdf.isEmpty());
    dienstStarten();
    zeigen();
    waehlen(pdf);
    ASSERT_TRUE(gelesen());
    ASSERT_FALSE(v->_fehler);
    // The PDF really holds the lone words.
    const QStringList gelesenZeilen = v->textFeld()->toPlainText().split(u'\n');
    for (const char* wort : {"Stunden.", "Menschen.", "Sand."})
        EXPECT_EQ(gelesenZeilen.count(QString::fromUtf8(wort)), 2) << wort << " " << gelesenZeilen.join(u'|').toStdString();
    ASSERT_TRUE(gerechnet(0));
    v->anlegenKnopf()->click();

    // Read back from the stored production.
    v.reset();
    s->flushPendingSave();
    s.reset();
    AppState zurueck(ordner.filePath(QStringLiteral("daten")));
    zurueck.init();
    QStringList titel;
    QStringList rollen;
    for (const UebertitelTitel& t : AppStateUebertitelOps::uebertitel(zurueck)) {
        QStringList stimmen;
        for (const UebertitelStimme& st : t.stimmen()) {
            stimmen << st.rolle() + u':' + st.zeilen().join(u' ');
            if (!rollen.contains(st.rolle())) rollen << st.rolle();
        }
        titel << stimmen.join(u'|');
    }
    EXPECT_EQ(rollen, QStringList({QStringLiteral("Jonas"), QStringLiteral("Mara")}));
    EXPECT_EQ(titel, QStringList({QStringLiteral("Jonas:Ich höre nur dein ewiges Zählen der Stunden."),
                                  QStringLiteral("Mara:Und ich warte mit dir auf die Menschen."),
                                  QStringLiteral("Jonas:Sie kommen nicht, sie gehen nur im Sand."),
                                  QStringLiteral("Mara:Sie gehen nur über den nassen, kalten Sand."),
                                  QStringLiteral("Jonas:Wir warten und warten auf die Stunden."), QStringLiteral("Mara:Ja."),
                                  QStringLiteral("Jonas:Ich zähle nichts, ich warte nur auf die Menschen.")}))
        << titel.join(u'\n').toStdString();
}

// The pages the reader gets from the libretto's text: text before the first mark is
// page 0, a mark with any word counts, a mark with nothing under it is an empty page.
TEST_F(EvPdf, SeitenAusDemText) {
    zeigen();
    PdfLesung lesung;
    EinleseSeite erkannt;
    erkannt.seite = 3;
    erkannt.erkannt = true;
    lesung.seiten = {erkannt};
    v->_lesung = lesung;
    struct Fall {
        const char* name;
        QString text;
        QList<std::tuple<int, QString, bool>> seiten;
    };
    const QList<Fall> faelle = {
        {"Vorspann und Marken", QString::fromUtf8("Vorspann\n‹ Seite 2 ›\nA\nB\n‹ Page 3 ›\nC"),
         {{0, "Vorspann\n", false}, {2, "A\nB\n", false}, {3, "C\n", true}}},
        {"leere Seite", QString::fromUtf8("‹ Seite 4 ›\n  ‹ Pagina 5 ›  \nx"), {{4, "", false}, {5, "x\n", false}}},
        {"keine Marke", QString::fromUtf8("‹ Seite vier ›\n‹ 4 ›"), {{0, QString::fromUtf8("‹ Seite vier ›\n‹ 4 ›\n"), false}}},
        {"leer", QString(), {{0, "\n", false}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        v->textFeld()->setPlainText(f.text);
        QList<std::tuple<int, QString, bool>> ist;
        for (const EinleseSeite& s : v->_seiten()) ist << std::make_tuple(s.seite, s.text, s.erkannt);
        EXPECT_EQ(ist, f.seiten);
    }
}

}  // namespace
}  // namespace kulisso
