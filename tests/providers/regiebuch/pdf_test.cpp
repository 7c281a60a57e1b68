// The script PDF of a production: safe names, loading, removing and undo, the cleanup at
// quit, and the annotated prompt book written as a PDF and checked with poppler and qpdf.

#include "gemeinsam/test_pdf.h"
#include "gemeinsam/warten.h"
#include "gemeinsam/werkzeug.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "providers/bearbeiten/bearbeiten.h"
#include "providers/hilfen.h"
#include "providers/regiebuch/regiebuch_pdf_daten.h"
#include "services/regiebuch/regiebuch_pdf.h"

#include <QBuffer>
#include <QDir>
#include <QRegularExpression>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QProcess>

namespace kulisso::test {
namespace {

namespace ops = AppStateTextbookOps;
using Skript = Bearbeiten;

// Runs an external tool and returns what it wrote to standard output. A tool that fails to start
// or runs past 60 seconds gives an empty string and leaves *code untouched, so a caller that reads
// the code must preset it to a failing value.
QString programm(const QString& name, const QStringList& args, int* code = nullptr) {
    QProcess p;
    p.start(name, args);
    if (!p.waitForFinished(60000)) return {};
    if (code) *code = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Gates each check that needs an external program; where the tool is not found, that check is
// skipped and the rest of the test still runs.
bool hat(const char* name) { return !werkzeug(name).isEmpty(); }

TEST_F(Skript, NurBloesseNamenImOrdner) {
    const QString ordner = ops::_textbookDir(*s);
    schreibe(ordner + "/gut.pdf", "%PDF");
    // A real file outside the folder, so that the existence check after clearing and quitting has
    // something that could have been lost.
    schreibe(s->supportDir + "/kulisso/geheim.pdf", "%PDF");
    struct Fall {
        const char* name;
        bool gueltig;
    };
    // Only a bare file name passes. Both kinds of slash are refused, and so are the empty name and
    // the two directory names, which contain no slash at all.
    const QList<Fall> faelle = {{"gut.pdf", true},       {"../geheim.pdf", false}, {"../../x", false},
                                {"..", false},           {".", false},             {"a/b.pdf", false},
                                {"a\\b.pdf", false},     {"", false},              {"/etc/passwd", false}};
    for (const Fall& f : faelle) EXPECT_EQ(ops::textbookPfad(*s, f.name).has_value(), f.gueltig) << f.name;

    // The name is set straight in the production, past loadTextbookPdf, and then goes through
    // reading, clearing and the cleanup at quit.
    p().textbookPdfFile = "../geheim.pdf";
    EXPECT_FALSE(ops::getTextbookPdfPath(*s).has_value());
    ops::clearTextbookPdf(*s);
    s->vorDemBeenden();
    EXPECT_TRUE(QFileInfo::exists(s->supportDir + "/kulisso/geheim.pdf"));  // never deleted outside
    // This also needs gut.pdf to have outlived the cleanup above, because getTextbookPdfPath gives
    // nothing for a file that is not there.
    p().textbookPdfFile = "gut.pdf";
    EXPECT_EQ(ops::getTextbookPdfPath(*s), QDir(ordner).absoluteFilePath("gut.pdf"));
    // A well-formed name is not enough: getTextbookPdfPath also wants the file to exist, while
    // textbookPfad judges the name alone.
    p().textbookPdfFile = "fehlt.pdf";
    EXPECT_FALSE(ops::getTextbookPdfPath(*s).has_value());
}

TEST_F(Skript, LadenEntfernenRueckgaengigAufraeumen) {
    const QString quelle = m_ordner.filePath("skript.pdf");
    ASSERT_TRUE(a4Pdf(quelle, 2));
    p().id = "../../boese";  // an id from elsewhere must not reach outside in a file name
    bool fertig = false;
    std::optional<QString> fehler;
    // The result arrives through the callback, with an empty optional meaning success. The
    // callback writes to locals by reference, so the test has to wait for it before going on.
    ops::loadTextbookPdf(*s, quelle, [&](std::optional<QString> f) {
        fertig = true;
        fehler = f;
    });
    ASSERT_TRUE(warteBis([&] { return fertig; }));
    ASSERT_FALSE(fehler.has_value());
    const QString erste = p().textbookPdfFile;
    EXPECT_FALSE(erste.contains(u'/'));
    const auto pfad = ops::getTextbookPdfPath(*s);
    ASSERT_TRUE(pfad.has_value());
    EXPECT_EQ(lies(*pfad), lies(quelle));
    // Closes the first load as an undo step of its own, so that the undo after the second load
    // lands on the first PDF and not before both.
    s->_flushPendingUndo();

    // A second PDF replaces the first; the first file stays while undo may need it.
    // The names carry the milliseconds: wait for the clock to move on.
    for (const qint64 jetzt = QDateTime::currentMSecsSinceEpoch(); QDateTime::currentMSecsSinceEpoch() == jetzt;) {
    }
    // Without this reset the flag from the first load would end the next wait at once, and the
    // name would be read too early.
    fertig = false;
    ops::loadTextbookPdf(*s, quelle, [&](std::optional<QString>) { fertig = true; });
    ASSERT_TRUE(warteBis([&] { return fertig; }));
    const QString zweite = p().textbookPdfFile;
    // The source is the same file as before, yet each load must give its copy a new name;
    // otherwise the second would overwrite what undo still needs.
    EXPECT_NE(zweite, erste);
    EXPECT_TRUE(ops::textbookPfad(*s, erste) && QFileInfo::exists(*ops::textbookPfad(*s, erste)));
    s->_flushPendingUndo();
    s->undo();
    EXPECT_EQ(s->currentProduction()->textbookPdfFile, erste);
    // Getting the name back is only half of undo; the path resolves only if the file was kept as
    // well.
    ASSERT_TRUE(ops::getTextbookPdfPath(*s).has_value());

    // Removing keeps strokes and notes, drops the marks and the name; the file stays.
    TextbookMarker m;
    m.type = "cue";
    m.cueId = "q1";
    p().textbookMarkers = {m};
    p().textbookNotes = {TextbookNote{}};
    EXPECT_FALSE(ops::clearTextbookPdf(*s).has_value());
    EXPECT_TRUE(p().textbookPdfFile.isEmpty());
    EXPECT_TRUE(p().textbookMarkers.isEmpty());
    EXPECT_EQ(p().textbookNotes.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(*ops::textbookPfad(*s, erste)));

    // At quit: copies that nothing names go, a name still in use stays.
    p().textbookPdfFile = zweite;
    s->vorDemBeenden();
    // textbookPfad still returns a path for a deleted file, so its result can be dereferenced here
    // to show that the file is gone.
    EXPECT_FALSE(QFileInfo::exists(*ops::textbookPfad(*s, erste)));
    EXPECT_TRUE(QFileInfo::exists(*ops::textbookPfad(*s, zweite)));

    // A failed copy changes nothing.
    fertig = false;
    // A missing source must still end in a callback, this time with an error text; the name set
    // before has to stay.
    ops::loadTextbookPdf(*s, m_ordner.filePath("gibtsnicht.pdf"), [&](std::optional<QString> f) {
        fertig = true;
        fehler = f;
    });
    ASSERT_TRUE(warteBis([&] { return fertig; }));
    EXPECT_TRUE(fehler.has_value());
    EXPECT_EQ(p().textbookPdfFile, zweite);
}

// The pages of a PDF rendered at twice their size, as the page-image cache gives them.
QByteArray seitePng(QPdfDocument& doc, int i) {
    // The page size is in points, so an A4 page of about 595 x 842 becomes an image of about 1190
    // x 1684 pixels.
    const QSizeF g = doc.pagePointSize(i);
    QImage roh = doc.render(i, (g * 2).toSize());
    // The rendered page has a transparent background. It is laid on white because RGB32 has no
    // alpha, and a new QImage holds undefined pixels until it is filled.
    QImage bild(roh.size(), QImage::Format_RGB32);
    bild.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so painting is finished before the
    // image is saved.
    QPainter(&bild).drawImage(0, 0, roh);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    bild.save(&b, "PNG");
    return out;
}

TEST_F(Skript, AnnotiertesRegiebuchDesBeispiels) {
    s->loadExampleProduction();
    const auto pfad = ops::getTextbookPdfPath(*s);
    ASSERT_TRUE(pfad.has_value()) << "the example has a prompt book";
    QPdfDocument doc;
    ASSERT_EQ(doc.load(*pfad), QPdfDocument::Error::None);
    const int n = doc.pageCount();
    ASSERT_GT(n, 0);
    ASSERT_FALSE(p().textbookMarkers.isEmpty());
    // Something of every kind on page 0.
    TextbookNote notiz;
    notiz.page = 0;
    // Positions are fractions of the page, so this note sits 30 percent of the way down.
    notiz.y = 0.3;
    notiz.hasArrow = true;
    notiz.text = "Langsam einblenden";
    p().textbookNotes.append(notiz);
    TextbookStrike strich;
    strich.page = 0;
    strich.x1 = 0.1;
    strich.x2 = 0.9;
    strich.y1 = strich.y2 = 0.6;
    p().textbookStrikes.append(strich);
    TextbookZeichnung z;
    z.page = 0;
    z.punkte = {0.2, 0.2, 0.3, 0.25, 0.4, 0.2};
    p().textbookZeichnungen.append(z);

    for (const char* layout : {"aussen", "frei"}) {
        s->tbCueLayout = layout;
        // Collected after the layout is set, because the data carries the layout that the writer
        // and the width check below use.
        const RegiebuchPdfDaten daten = regiebuchPdfDaten(*s);
        const QString ziel = m_ordner.filePath(QStringLiteral("regiebuch_%1.pdf").arg(layout));
        QList<int> gemeldet;
        // Page 1 has no picture and is left out.
        const auto erg = regiebuchPdfSchreiben(
            daten, n, [&](int i) { return i == 1 && n > 2 ? QByteArray() : seitePng(doc, i); }, ziel,
            [&](int k, int) { gemeldet.append(k); });
        ASSERT_FALSE(erg.fehler.has_value()) << erg.fehler->toStdString();
        // With five script pages, four are written and page 1 is listed as left out, yet progress
        // is reported five times. With one or two pages nothing is left out.
        const int erwartet = n > 2 ? n - 1 : n;
        EXPECT_EQ(erg.seiten, erwartet);
        EXPECT_EQ(erg.ausgelassen, n > 2 ? QList<int>{1} : QList<int>{});
        EXPECT_EQ(gemeldet.size(), n);

        const QSizeF seite = doc.pagePointSize(0);
        // In points: an A4 page about 595 wide gives 595 + 115 + 125 = 835 with the mark column
        // and 720 without it. The height stays that of the script page.
        const double breiteErwartet = seite.width() + (daten.layout == u"aussen" ? 115 : 0) + 125;
        if (hat("pdfinfo")) {
            const QString info = programm("pdfinfo", {ziel});
            const auto seitenZahl = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
            ASSERT_TRUE(seitenZahl.hasMatch()) << info.toStdString();
            EXPECT_EQ(seitenZahl.captured(1).toInt(), erwartet);
            EXPECT_TRUE(info.contains(u"Regiebuch · ")) << info.toStdString();
            const QRegularExpression re(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
            const auto treffer = re.match(info);
            ASSERT_TRUE(treffer.hasMatch());
            EXPECT_NEAR(treffer.captured(1).toDouble(), breiteErwartet, 1.0);
            EXPECT_NEAR(treffer.captured(2).toDouble(), seite.height(), 1.0);
        }
        if (hat("pdfimages")) {
            const QString liste = programm("pdfimages", {"-list", ziel});
            // pdfimages prints one row per picture with "image" as its type. The encoding column
            // also says "image" when no picture codec is used, so the count matches only with one
            // codec-compressed picture per page.
            EXPECT_EQ(liste.count(u"image"), erwartet) << liste.toStdString();
        }
        if (hat("qpdf")) {
            // Starts at a failing value, so a qpdf run that times out does not pass as a clean
            // check.
            int code = -1;
            programm("qpdf", {"--check", ziel}, &code);
            EXPECT_EQ(code, 0);
        }
        // The script's text lies under the pictures: found by a search, in its place on
        // the page (right of the mark column).
        if (hat("pdftotext")) {
            const QList<SkriptWort> quelle = skriptWoerter(*pfad, 0);
            ASSERT_FALSE(quelle.isEmpty()) << "the example's first page has text";
            const QList<SkriptWort> geschrieben = skriptWoerter(ziel, 0);
            QStringList texte;
            for (const SkriptWort& w : geschrieben) texte << w.text;
            int gefunden = 0;
            for (const SkriptWort& w : quelle) {
                if (!texte.contains(w.text)) continue;
                ++gefunden;
                for (const SkriptWort& g : geschrieben)
                    if (g.text == w.text) {
                        // Page fractions of the written page: the script page lies after the mark column.
                        const double links = (daten.layout == u"aussen" ? 115 : 0) / breiteErwartet;
                        // With the mark column the bound is 115 / 835, about 0.138, less the
                        // tolerance; without it the bound is just below zero.
                        EXPECT_GE(g.kasten.left(), links - 0.01) << w.text.toStdString();
                        // The columns widen the page but do not change its height, so vertical
                        // fractions compare directly; 0.02 is about 17 points on A4.
                        EXPECT_NEAR(g.kasten.top(), w.kasten.top(), 0.02) << w.text.toStdString();
                        break;
                    }
            }
            // Integer arithmetic rounds the limit down: of 25 words, 225 / 10 = 22 must be found.
            EXPECT_GE(gefunden, int(quelle.size()) * 9 / 10) << texte.join(' ').toStdString();
            // Every written page has its own script page's words, read for all pages in one run.
            const QList<QList<SkriptWort>> alleQuelle = skriptWoerter(*pfad, 0, n);
            const QList<QList<SkriptWort>> alleGeschrieben = skriptWoerter(ziel, 0, erwartet);
            // Must stop the test on a mismatch, since the loop below indexes this list by page.
            ASSERT_EQ(alleGeschrieben.size(), erwartet);
            const auto woerterVon = [](const QList<SkriptWort>& ws) {
                QStringList t;
                for (const SkriptWort& w : ws) t << w.text;
                return t;
            };
            // Three pages reach past the gap: written pages 0, 1 and 2 carry script pages 0, 2 and
            // 3 when page 1 was left out.
            for (int i = 0; i < std::min(erwartet, 3); ++i) {
                SCOPED_TRACE(i);
                // Reading all pages in one run must split the words at the same page borders as
                // reading each page alone.
                EXPECT_EQ(woerterVon(alleGeschrieben[i]), woerterVon(skriptWoerter(ziel, i)));
                // The page left out shifts the script pages after it by one.
                const int quellSeite = n > 2 && i >= 1 ? i + 1 : i;
                const QStringList da = woerterVon(alleGeschrieben[i]);
                int treffer = 0;
                for (const QString& w : woerterVon(alleQuelle[quellSeite])) treffer += da.contains(w) ? 1 : 0;
                EXPECT_GE(treffer, int(alleQuelle[quellSeite].size()) * 9 / 10);
            }
        }
        // The composed first page: the mark column (with "aussen") and the note column.
        const QImage bild = regiebuchSeite(daten, 0, QImage::fromData(seitePng(doc, 0)));
        // Here the unit is pixels, two per point, so the note column of 125 points takes 250;
        // markenSpalte already counts in pixels.
        EXPECT_NEAR(bild.width(), 2 * seite.width() + markenSpalte(daten) + 250, 1);
    }
}

TEST_F(Skript, BadgeTexte) {
    RegiebuchPdfDaten d;
    Scene sc;
    sc.cues = {Cue{.id = "q1", .num = "4", .gewerk = "audio", .schild = "Donner"}};
    d.produktion.scenes = {sc};
    Role r;
    r.id = "r1";
    r.name = "Anna";
    r.color = 0xFF112233;
    d.produktion.roles = {r};
    // Builds a mark from type, label, cue id and role id; the ids left out stay empty, which means
    // no link.
    const auto m = [](const char* typ, const char* label, const char* cue = "", const char* rolle = "") {
        TextbookMarker t;
        t.type = typ;
        t.label = label;
        t.cueId = cue;
        t.roleId = rolle;
        return t;
    };
    struct Fall {
        TextbookMarker marke;
        QString text;
        uint32_t farbe;
        bool punkt;
    };
    TextbookMarker alleAb = m("abgang", "");
    alleAb.alle = true;
    // A linked cue supplies its own sign text and the colour of its trade, so the label "x" is
    // ignored; without a link the label gets a "Q" in front. An unknown role leaves the text empty
    // but keeps the space for the dot.
    const QList<Fall> faelle = {
        {m("cue", "12"), "Q12", 0xFFFFC107, false},
        {m("cue", "x", "q1"), "Donner", 0xFF4CAF50, false},
        {m("warning", "", "q1"), "Achtung Donner", 0xFF4CAF50, false},
        {m("standby", "", "", "r1"), "Bereit: Anna", 0xFF6B6B6B, true},
        {m("auftritt", "", "", "weg"), "", 0xFF6B6B6B, true},
        {alleAb, "Alle ab", 0xFF6B6B6B, false},
        {m("scene", "Akt 1"), "Akt 1", 0xFFEF9F27, false},
    };
    for (const Fall& f : faelle) {
        const BadgeMeta b = badgeMeta(d, f.marke);
        EXPECT_EQ(b.label, f.text) << f.marke.type.toStdString();
        EXPECT_EQ(b.color.rgba(), f.farbe) << f.marke.type.toStdString();
        EXPECT_EQ(b.roleDot.has_value(), f.punkt) << f.marke.type.toStdString();
        EXPECT_EQ(b.dotSpace, f.punkt ? 20 : 0);
        // Text width depends on the installed font, so only a lower bound is checked: at least 45
        // for "Bereit: Anna", 44 for the empty label with a dot.
        EXPECT_GE(b.w, 24 + b.dotSpace + (f.text.isEmpty() ? 0 : 1));
    }
    // A text passed in replaces the one worked out from the mark; plates merged from several cues
    // get their label this way.
    EXPECT_EQ(badgeMeta(d, m("cue", "1"), QString("Q1-3")).label, u"Q1-3");
    // The texts are filled in by position. The second one brings its own leading space, so "Role"
    // and " exit" join to "Role exit" when the role id is unknown.
    d.texte = {"Role", " exit", "All exit", "Prompt Book"};
    EXPECT_EQ(badgeMeta(d, alleAb).label, u"All exit");
    TextbookMarker ohneName = m("abgang", "");
    ohneName.rollen = {"weg"};
    EXPECT_EQ(badgeMeta(d, ohneName).label, u"Role exit");
    // The dot takes the role's colour while the badge itself stays grey.
    EXPECT_EQ(badgeMeta(d, m("standby", "", "", "r1")).roleDot->rgba(), 0xFF112233u);
}

}  // namespace
}  // namespace kulisso::test

namespace kulisso::test {
namespace {

TEST(RegiebuchSeite, GeometrieNachPixeln) {
    RegiebuchPdfDaten d;
    Scene sc;
    sc.cues = {Cue{.id = "q1", .num = "1"}, Cue{.id = "q2", .num = "2"}};
    // The cues are linked both ways and their marks share one point, which is the case that ends
    // in a single plate "Q1, 2".
    sc.cues[0].linkedCueIds = {"q2"};
    sc.cues[1].linkedCueIds = {"q1"};
    d.produktion.scenes = {sc};
    TextbookMarker a, b;
    a.type = b.type = "cue";
    a.cueId = "q1";
    b.cueId = "q2";
    a.x = b.x = 0.5;
    a.y = b.y = 0.5;
    d.produktion.textbookMarkers = {a, b};
    TextbookHighlight h;
    // On the 400-pixel page this covers x 40 to 120 and y 40 to 60; the probes below hit its
    // middle at (80, 50) and a point well to its right.
    h.x = 0.1;
    h.y = 0.1;
    h.w = 0.2;
    h.h = 0.05;
    h.color = 0xFF00FF00;
    d.produktion.textbookHighlights = {h};
    QImage seite(400, 400, QImage::Format_RGB32);
    seite.fill(Qt::white);
    for (const char* layout : {"aussen", "frei"}) {
        d.layout = layout;
        // The script page starts after the mark column, so every probe on the page is shifted by
        // this width.
        const double o = markenSpalte(d);
        const QImage bild = regiebuchSeite(d, 0, seite);
        EXPECT_EQ(bild.width(), int(o) + 400 + 250) << layout;
        EXPECT_EQ(bild.height(), 400);
        // The mark's dot in the light colour at the mark's point.
        EXPECT_EQ(bild.pixelColor(int(o) + 200, 200), QColor::fromRgba(0xFFFFC107)) << layout;
        // The highlight at its place.
        EXPECT_EQ(bild.pixelColor(int(o) + 80, 50), QColor(Qt::green)) << layout;
        EXPECT_EQ(bild.pixelColor(int(o) + 200, 50), QColor(Qt::white)) << layout;
        // The page number in grey at the bottom right of the page.
        bool grau = false;
        // The exact shape of the digits depends on the font, so a small window is searched and any
        // pixel darker than 230 counts.
        for (int y = 370; y < 392 && !grau; ++y)
            for (int x = int(o) + 360; x < int(o) + 390 && !grau; ++x)
                grau = qGray(bild.pixel(x, y)) < 230;
        EXPECT_TRUE(grau) << layout;
    }
    // "aussen": one merged plate "Q1, 2" in the column, 10 pixels from the left edge.
    d.layout = "aussen";
    const QImage bild = regiebuchSeite(d, 0, seite);
    const BadgeMeta platte = badgeMeta(d, a, QString("Q1, 2"));
    const int mitteY = 200;
    // Four pixels inside the plate's left edge, where its plain fill is expected rather than
    // lettering.
    EXPECT_EQ(bild.pixelColor(10 + 4, mitteY).rgb(), platte.color.rgb());
    // A point just right of the plate and one plate height above its middle must still be blank
    // paper.
    EXPECT_EQ(bild.pixelColor(10 + int(platte.w) + 8, mitteY - int(platte.h)), QColor(Qt::white));
}

}  // namespace
}  // namespace kulisso::test
