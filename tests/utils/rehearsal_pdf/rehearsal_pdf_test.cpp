// The rehearsal report: sections, chips, running heads and page numbers, photos read
// safely; read back with pdftotext, pdfinfo and pdfimages, checked with qpdf.

#include "gemeinsam/pdf_lesen.h"
#include "l10n/app_localizations.h"
#include "utils/dateien/bild_lesen.h"
#include "utils/rehearsal_pdf/rehearsal_pdf.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kulisso;

namespace {

using test::ausfuehren;
using test::Gelesen;

// Reports are generated from small productions, written to a temporary file and judged by what
// command-line PDF tools read back from it. A wrapper around that file turns tool output into
// text, page count, picture count and overlapping words, running the tool anew on each call. The
// report tests fill in notes, generate with or without filters and look for words, their order and
// their pages. The photo tests prepare good and bad image paths, try the file reader on them
// directly and then the whole report.
class PdfDatei {
public:
    // The file object closes at the end of the constructor, which writes out its buffer before a
    // tool opens the path.
    explicit PdfDatei(const QByteArray& bytes) {
        pfad_ = ordner_.filePath("bericht.pdf");
        QFile f(pfad_);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    // Pages count from 1, and 0 reads the whole document. The layout option keeps words that stand
    // side by side on one line, which the checks for order and for whole chips rely on.
    QString text(int seite = 0) const {
        QStringList args{"-layout"};
        if (seite > 0) args << "-f" << QString::number(seite) << "-l" << QString::number(seite);
        return ausfuehren("pdftotext", args << pfad_ << "-").ausgabe;
    }
    QString info() const { return ausfuehren("pdfinfo", {pfad_}).ausgabe; }
    // The words of a page that are painted over another word (a block squeezed below
    // its width still puts its glyphs there, on top of its neighbours).
    QStringList ueberdeckteWoerter(int seite) const {
        const QString html = ausfuehren("pdftotext", {"-bbox", "-f", QString::number(seite), "-l", QString::number(seite),
                                                      pfad_, "-"})
                                 .ausgabe;
        static const QRegularExpression wort(
            "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
        QList<std::pair<QRectF, QString>> woerter;
        for (auto it = wort.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            // Groups 1 to 4 are the corners of the word's box, group 5 its text. Half a point is
            // taken off each side so that touching neighbours do not count: boxes from 10 to 20
            // and 19.5 to 30 shrink to 10.5 to 19.5 and 20 to 29.5.
            woerter.append({QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                   QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))
                                .adjusted(0.5, 0.5, -0.5, -0.5),
                            m.captured(5)});
        }
        QStringList aus;
        // An empty result means nothing overlaps, so a tool that failed or printed another format
        // would pass unnoticed. Fewer than ten words therefore adds an entry of its own.
        if (woerter.size() < 10) aus << QStringLiteral("only %1 words read").arg(woerter.size());
        for (qsizetype i = 0; i < woerter.size(); ++i)
            for (qsizetype j = i + 1; j < woerter.size(); ++j)
                if (woerter[i].first.intersects(woerter[j].first)) aus << woerter[i].second + " / " + woerter[j].second;
        return aus;
    }
    int seiten() const {
        // Without a page line in the output the count is 0, so a failed tool fails the page
        // checks.
        const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(info());
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    }
    Gelesen qpdf() const { return ausfuehren("qpdf", {"--check", pfad_}); }
    int bilder() const {
        const auto zeilen = ausfuehren("pdfimages", {"-list", pfad_}).ausgabe.split('\n', Qt::SkipEmptyParts);
        // The list starts with two heading lines. Empty output would give -2, which is raised to
        // 0.
        return std::max<int>(0, int(zeilen.size()) - 2);
    }

private:
    // Removes the folder and the file when the object goes. Reading from a temporary object still
    // works, because the text is returned before that happens.
    QTemporaryDir ordner_;
    QString pfad_;
};

// The printed time is derived from ms, 4000 giving 00:00:04. The milliseconds are stored as well,
// and the order of the notes is checked by them.
RehearsalNote notiz(const QString& id, int64_t ms, const QString& cat, const QString& text) {
    RehearsalNote n;
    n.id = id;
    n.elapsedMs = ms;
    n.timestamp = QStringLiteral("00:00:%1").arg(ms / 1000, 2, 10, QChar('0'));
    n.category = cat;
    n.text = text;
    return n;
}

using test::Sprache;

// Notes refer to these by id: role f, scene s1 and cue c12, whose audio trade makes the report
// print it as A12. The actor's name matters too, since a note can reach the role through its
// assignee.
Production produktion() {
    Production p;
    p.name = "Die Zauberflöte 2026";
    Role faust;
    faust.id = "f";
    faust.name = "Faust";
    faust.actor = "Anna Berg";
    p.roles << faust;
    Scene s;
    s.id = "s1";
    s.title = "Prolog";
    Cue c;
    c.id = "c12";
    c.num = "12";
    c.gewerk = "audio";
    s.cues << c;
    p.scenes << s;
    return p;
}

TEST(RehearsalPdf, CategoryOrderFixedThenSorted) {
    // Known categories come first in their fixed order, here licht, ton, allgemein; the others
    // follow alphabetically. The doubled ton appears once.
    EXPECT_EQ(notizBereicheInReihe({"maske", "ton", "allgemein", "licht", "ton", "bart"}),
              (QStringList{"licht", "ton", "allgemein", "bart", "maske"}));
    EXPECT_TRUE(notizBereicheInReihe({}).isEmpty());
}

TEST(RehearsalPdf, FullReportHasChipsInOrderAndOneSectionPerCategory) {
    Sprache de("de");
    Production p = produktion();
    // The notes are added in a different order than they happened: by time it is allgemein, maske,
    // licht, ton. The indices below follow the order of adding, so [2] is the light note.
    p.rehearsalNotes << notiz("1", 4000, "ton", "Einsatz zu spät") << notiz("2", 1000, "allgemein", "Pause länger")
                     << notiz("3", 3000, "licht", "Spot auf Faust") << notiz("4", 2000, "maske", "Bart sitzt schief");
    p.rehearsalNotes[2].roleIds = {"f"};
    p.rehearsalNotes[0].sceneId = "s1";
    p.rehearsalNotes[0].cueId = "c12";
    p.rehearsalNotes[0].fromShow = true;
    // No scene has this id. The report must come out all the same, with the note in it.
    p.rehearsalNotes[1].sceneId = "geloeschte-szene";
    PdfDatei pdf(RehearsalPdf::generate(p));
    // qpdf ends with 0 when its check finds neither errors nor warnings.
    EXPECT_EQ(pdf.qpdf().code, 0) << pdf.qpdf().ausgabe.toStdString();
    const QString info = pdf.info();
    EXPECT_TRUE(info.contains("Proben-Bericht · Die Zauberflöte 2026")) << info.toStdString();
    EXPECT_TRUE(info.contains("(A4)")) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Author:\\s+Kulisso\n"))) << info.toStdString();
    // One page for the section with all notes and one for each of the four categories. The test
    // stops here if that is wrong, because the loop below reads pages by number.
    ASSERT_EQ(pdf.seiten(), 5);
    const QString erste = pdf.text(1);
    const qsizetype licht = erste.indexOf("Licht: 1"), ton = erste.indexOf("Ton: 1"),
                    allgemein = erste.indexOf("Allgemein: 1"), maske = erste.indexOf("maske: 1");
    // Checking the first position is enough: each later one must be greater than the one before,
    // so a missing chip, at -1, fails the comparison.
    ASSERT_GE(licht, 0) << erste.toStdString();
    EXPECT_LT(licht, ton);
    EXPECT_LT(ton, allgemein);
    EXPECT_LT(allgemein, maske);
    EXPECT_TRUE(erste.contains("PROBEN-BERICHT"));
    EXPECT_TRUE(erste.contains("4 Notizen"));
    // Scene title, cue label and the mark for a note taken during a show, joined in one line.
    EXPECT_TRUE(erste.contains("Prolog / A12 · Vorstellung")) << erste.toStdString();
    EXPECT_TRUE(erste.contains("Für: Faust"));
    EXPECT_TRUE(erste.contains("Seite 1"));
    // Notes by elapsed time.
    EXPECT_LT(erste.indexOf("Pause länger"), erste.indexOf("Bart sitzt"));
    EXPECT_LT(erste.indexOf("Spot auf Faust"), erste.indexOf("Einsatz zu"));
    const QStringList koepfe{"LICHT", "TON", "ALLGEMEIN", "MASKE"};
    for (int i = 0; i < koepfe.size(); ++i) {
        // Page 1 holds all notes, so category i stands on page i + 2. Its heading is in capitals,
        // also for a category of the user's own, and the trade column is left out there.
        const QString t = pdf.text(i + 2);
        EXPECT_TRUE(t.contains(koepfe[i])) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Seite %1").arg(i + 2))) << t.toStdString();
        EXPECT_FALSE(t.contains("Gewerk"));
    }
}

TEST(RehearsalPdf, ChipsFlowIntoRowsWithoutLosingOne) {
    Sprache de("de");
    Production p = produktion();
    // Seven known categories and five free ones with long names, too wide together for one row.
    const QStringList kategorien{"licht", "regie", "ton", "video", "buehne", "inspizient", "allgemein",
                                 "Maske und Kostüm Sonderwünsche", "Pyrotechnik und Nebel Abnahme",
                                 "Orchestergraben Aufbau", "Souffleurkasten Beleuchtung Pruefung",
                                 "Verfolger Positionen Galerie links"};
    for (int i = 0; i < kategorien.size(); ++i)
        p.rehearsalNotes << notiz(QString::number(i), i * 1000, kategorien[i], QStringLiteral("Notiz %1").arg(i));
    PdfDatei pdf(RehearsalPdf::generate(p));
    const QString t = pdf.text(1);
    // No chip squeezed under another.
    EXPECT_TRUE(pdf.ueberdeckteWoerter(1).isEmpty()) << pdf.ueberdeckteWoerter(1).join(", ").toStdString();
    // Every chip whole, in category order (the custom ones sorted at the end).
    qsizetype vorher = -1;
    // The free categories were added with Pyrotechnik before Orchestergraben and are expected the
    // other way round, so the order of adding cannot pass for sorting.
    for (const QString& chip : {"Licht: 1", "Regie: 1", "Ton: 1", "Video: 1", "Bühne: 1", "Inspizient: 1", "Allgemein: 1",
                                "Maske und Kostüm Sonderwünsche: 1", "Orchestergraben Aufbau: 1",
                                "Pyrotechnik und Nebel Abnahme: 1", "Souffleurkasten Beleuchtung Pruefung: 1",
                                "Verfolger Positionen Galerie links: 1"}) {
        // The whole chip is searched as one string, so a chip broken over two lines is not found
        // and yields -1, which fails even for the first one.
        const qsizetype hier = t.indexOf(chip);
        EXPECT_GT(hier, vorher) << chip.toStdString() << "\n" << t.toStdString();
        // Moves on for found chips only; a missing one is reported once and does not blur the
        // comparisons after it.
        if (hier >= 0) vorher = hier;
    }
}

TEST(RehearsalPdf, LongTableRunsOnWithContinuedHeadAndRunningPageNumbers) {
    Production p = produktion();
    // Light and sound alternate, 45 notes each, enough to carry the section with all notes past
    // its first page.
    for (int i = 0; i < 90; ++i)
        p.rehearsalNotes << notiz(QString::number(i), i * 1000, i % 2 ? "ton" : "licht",
                                  QStringLiteral("Notiz Nummer %1 mit etwas mehr Text").arg(i));
    PdfDatei pdf(RehearsalPdf::generate(p));
    EXPECT_EQ(pdf.qpdf().code, 0);
    const int n = pdf.seiten();
    // Without continuation pages there would be three pages: all notes, light and sound.
    ASSERT_GT(n, 4);
    // Walk the pages: the first section's continuation pages carry "(Forts.)", the
    // category sections their label; page numbers run 1..n without a gap.
    int ersteTonSeite = 0, letzteLichtSeite = 0, letzteErsteAbschnittSeite = 0;
    for (int k = 1; k <= n; ++k) {
        const QString t = pdf.text(k);
        EXPECT_TRUE(t.contains(QStringLiteral("Seite %1").arg(k))) << k;
        // Remembers the last page with the continued heading. A value left at 0 means that no such
        // page was seen.
        if (k > 1 && t.contains("PROBEN-BERICHT · Alle Notizen (Forts.)")) letzteErsteAbschnittSeite = k;
        if (t.contains("Licht · Die Zauberflöte 2026")) letzteLichtSeite = k;
        // Takes the first sound page and keeps it, whereas the light page above is overwritten
        // until the last one.
        if (!ersteTonSeite && t.contains("Ton · Die Zauberflöte 2026")) ersteTonSeite = k;
    }
    EXPECT_GE(letzteErsteAbschnittSeite, 2);
    // The light section starts after the section with all notes has ended, not on the same page.
    ASSERT_GT(letzteLichtSeite, letzteErsteAbschnittSeite);
    // Sound begins on the very next page, with no empty page and no shared page between the two
    // categories.
    EXPECT_EQ(ersteTonSeite, letzteLichtSeite + 1);
    // The head row stands once: only the first page has the "Gewerk" head.
    EXPECT_FALSE(pdf.text(2).contains("Gewerk"));
}

TEST(RehearsalPdf, ReportForOneRoleHasOnlyTheFirstSection) {
    Sprache de("de");
    Production p = produktion();
    p.rehearsalNotes << notiz("1", 1000, "licht", "Spot auf Faust") << notiz("2", 2000, "ton", "Mikro prüfen")
                     << notiz("3", 3000, "ton", "Anna Berg lauter");
    // The first note belongs to the role through its id, the third through the assignee, who is
    // the role's actor. The second has neither and must be missing.
    p.rehearsalNotes[0].roleIds = {"f"};
    p.rehearsalNotes[2].assignee = "Anna Berg";
    PdfDatei pdf(RehearsalPdf::generate(p, {.nurRolle = QString("f")}));
    // A report for one role has no category sections, so everything fits on one page.
    EXPECT_EQ(pdf.seiten(), 1);
    const QString t = pdf.text();
    EXPECT_TRUE(pdf.info().contains("Notizen für Faust · Die Zauberflöte 2026"));
    EXPECT_TRUE(t.contains("NOTIZEN FÜR FAUST")) << t.toStdString();
    EXPECT_TRUE(t.contains("Anna Berg"));
    EXPECT_TRUE(t.contains("Licht: 1"));
    EXPECT_FALSE(t.contains("Mikro"));
    // The title already names the role, so its line is dropped from the notes, while the assignee
    // stays.
    EXPECT_FALSE(t.contains("Für: Faust"));
    EXPECT_TRUE(t.contains("Zuständig: Anna Berg"));
}

// The name becomes part of the test's name, where googletest accepts letters, digits and
// underscores, so it has no spaces.
struct LeerFall {
    const char* name;
    RehearsalPdfOptionen optionen;
};

class RehearsalPdfLeer : public ::testing::TestWithParam<LeerFall> {};

// The production holds a single note, and each set of options filters it out for a reason of its
// own. What remains must still be a valid PDF with title data, not an empty file.
TEST_P(RehearsalPdfLeer, OnePageSayingThereAreNoNotes) {
    Production p = produktion();
    p.rehearsalNotes << notiz("1", 1000, "licht", "erledigt");
    p.rehearsalNotes[0].done = true;
    PdfDatei pdf(RehearsalPdf::generate(p, GetParam().optionen));
    EXPECT_EQ(pdf.seiten(), 1);
    EXPECT_TRUE(pdf.text().contains("Keine Proben-Notizen vorhanden."));
    EXPECT_EQ(pdf.qpdf().code, 0) << pdf.qpdf().ausgabe.toStdString();
    EXPECT_TRUE(pdf.info().contains(QRegularExpression("Author:\\s+Kulisso\n")));
}

// The note is done, has no role and is in licht: the first case drops it as done, the second
// because role x does not exist, the third because of its category.
INSTANTIATE_TEST_SUITE_P(Faelle, RehearsalPdfLeer,
                         ::testing::Values(LeerFall{"NurOffene", {.openOnly = true}},
                                           LeerFall{"UnbekannteRolle", {.nurRolle = QString("x")}},
                                           LeerFall{"AndereKategorie", {.onlyCategory = QString("ton")}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The report is German throughout in both languages: with the program in English its
// category, role and assignee words are German like its title, never half and half.
TEST(RehearsalPdf, GermanThroughoutInBothLanguages) {
    Production p = produktion();
    p.rehearsalNotes << notiz("1", 1000, "buehne", "Spot auf Faust");
    p.rehearsalNotes[0].roleIds = {"f"};
    p.rehearsalNotes[0].assignee = "Lea";
    for (const char* sprache : {"de", "en"}) {
        // The language is set anew in each pass, before the reports are generated.
        Sprache s(sprache);
        const QString voll = PdfDatei(RehearsalPdf::generate(p)).text();
        for (const char* da : {"Bühne: 1", "Für: Faust", "Zuständig: Lea", "PROBEN-BERICHT"})
            EXPECT_TRUE(voll.contains(QString::fromUtf8(da))) << sprache << ' ' << da << "\n" << voll.toStdString();
        // These are the words an English label would bring in, so one text that follows the
        // program's language is enough to fail.
        for (const char* fremd : {"Stage", "For:", "Responsible"})
            EXPECT_FALSE(voll.contains(QString::fromUtf8(fremd))) << sprache << ' ' << fremd;
        const QString rolle = PdfDatei(RehearsalPdf::generate(p, {.nurRolle = QString("f")})).text();
        EXPECT_TRUE(rolle.contains(QString::fromUtf8("NOTIZEN FÜR FAUST"))) << sprache << "\n" << rolle.toStdString();
        EXPECT_FALSE(rolle.contains("NOTES FOR")) << sprache;
    }
}

TEST(RehearsalPdf, OpenNotesOfOneCategory) {
    Production p = produktion();
    p.rehearsalNotes << notiz("1", 1000, "licht", "offen Licht") << notiz("2", 2000, "licht", "fertig Licht")
                     << notiz("3", 3000, "ton", "offen Ton");
    p.rehearsalNotes[1].done = true;
    // Both filters hold together: the done light note and the open sound note go, one note stays.
    // Unlike the report for a role, this one keeps its category section, hence two pages.
    PdfDatei pdf(RehearsalPdf::generate(p, {.onlyCategory = QString("licht"), .openOnly = true}));
    EXPECT_EQ(pdf.seiten(), 2);
    const QString t = pdf.text();
    EXPECT_TRUE(t.contains("offen Licht"));
    EXPECT_FALSE(t.contains("fertig Licht"));
    EXPECT_FALSE(t.contains("offen Ton"));
}

TEST(RehearsalPdf, DoneNoteMetaLine) {
    Production p = produktion();
    p.rehearsalNotes << notiz("1", 1000, "licht", "eins") << notiz("2", 2000, "licht", "zwei");
    p.rehearsalNotes[0].done = true;
    p.rehearsalNotes[0].doneBy = "Lea";
    p.rehearsalNotes[0].doneAt = "03.04. 19:30";
    p.rehearsalNotes[1].done = true;
    // The name is shown as part of the line about completion, so without a time it does not appear
    // either. The note is still ticked.
    p.rehearsalNotes[1].doneBy = "Max";  // no doneAt: no "erledigt" part
    const QString t = PdfDatei(RehearsalPdf::generate(p)).text(1);
    EXPECT_TRUE(t.contains("erledigt von Lea · 03.04. 19:30")) << t.toStdString();
    EXPECT_FALSE(t.contains("Max"));
    EXPECT_TRUE(t.contains("[x]"));
}

// ---- photos ---------------------------------------------------------------------------

class Fotos : public ::testing::Test {
protected:
    // googletest builds the fixture anew for each test, so each gets its own folder, deleted with
    // its files afterwards.
    QTemporaryDir ordner;
    QString png, fifo, kaputt, gross;
    void SetUp() override {
        png = ordner.filePath("foto.png");
        QImage bild(40, 30, QImage::Format_RGB32);
        bild.fill(Qt::red);
        ASSERT_TRUE(bild.save(png));
        fifo = ordner.filePath("fifo.png");
        // Opening a named pipe for reading waits until someone writes to it. A reader that trusted
        // the file ending would hang here rather than fail.
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        kaputt = ordner.filePath("kaputt.png");
        QFile k(kaputt);
        ASSERT_TRUE(k.open(QIODevice::WriteOnly));
        k.write("kein bild");
        k.close();
        // A valid picture with 4096 bytes appended. The content would not rule it out, so with a
        // limit of 1024 it is refused for its size.
        gross = ordner.filePath("gross.png");
        QFile g(gross);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        QFile quelle(png);
        quelle.open(QIODevice::ReadOnly);
        g.write(quelle.readAll());
        g.write(QByteArray(4096, 'x'));
    }
};

TEST_F(Fotos, OnlyABoundedRegularImageFileIsRead) {
    struct Fall {
        QString pfad;
        qint64 grenze;
        bool gelesen;
    };
    // /dev/zero delivers bytes without end, so it must be refused before reading to the end is
    // tried. The folder, the missing file and the empty path give no value either, instead of an
    // error.
    const std::vector<Fall> faelle{{png, kBildHoechstBytes, true},
                                   {fifo, kBildHoechstBytes, false},
                                   {"/dev/zero", kBildHoechstBytes, false},
                                   {kaputt, kBildHoechstBytes, false},
                                   {ordner.path(), kBildHoechstBytes, false},
                                   {ordner.filePath("fehlt.png"), kBildHoechstBytes, false},
                                   {gross, 1024, false},
                                   {"", kBildHoechstBytes, false}};
    for (const auto& f : faelle) EXPECT_EQ(leseBildDatei(f.pfad, f.grenze).has_value(), f.gelesen) << f.pfad.toStdString();
}

TEST_F(Fotos, ReportShowsThePhotoAndMarksEveryOtherPathMissing) {
    Production p = produktion();
    // One good path and four bad ones, which gives the four missing marks counted below. The pipe
    // and the device also show that generating a report does not hang on them.
    const QStringList pfade{png, fifo, "/dev/zero", kaputt, ordner.filePath("fehlt.png")};
    for (int i = 0; i < pfade.size(); ++i) {
        p.rehearsalNotes << notiz(QString::number(i), i * 1000, "licht", QStringLiteral("Foto %1").arg(i));
        p.rehearsalNotes.last().photoPath = pfade[i];
    }
    // A note without a photo path is not a note whose photo is missing, so it must not add a fifth
    // mark.
    p.rehearsalNotes << notiz("ohne", 9000, "licht", "ohne Foto");
    PdfDatei pdf(RehearsalPdf::generate(p, {.onlyCategory = QString("licht")}));
    EXPECT_EQ(pdf.qpdf().code, 0);
    const QString t = pdf.text(1);
    EXPECT_EQ(t.count("[Foto fehlt]"), 4) << t.toStdString();
    // One picture on the first section's page and one in the category section.
    EXPECT_EQ(pdf.bilder(), 2);
}

}  // namespace
