// The setup-plan and follow-spot PDFs, read back with poppler's tools and qpdf: real
// patch data of a console show, page groups and their captions, the further-places
// table flowing over pages, and the follow spots by group.

#include "gemeinsam/werkzeug.h"
#include "l10n/app_localizations.h"
#include "utils/licht/buehnenplan.h"
#include "utils/licht/verfolger_pdf.h"
#include "utils/licht/zugplan_pdf.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// Runs a tool to its end and returns all it printed. Standard error is merged in, so a tool's
// complaint shows up in the text a failed check prints. The exit code is handed over only when
// asked for.
QString lauf(const QString& programm, const QStringList& args, int* code = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programm, args);
    p.waitForFinished(60000);
    if (code) *code = p.exitCode();
    return QString::fromUtf8(p.readAll());
}

// Holds one PDF as a file for the command-line tools. The temporary directory goes with the
// object, and with it the PDF and any pages rendered beside it, so the object must live as long as
// its path is used.
class PdfDatei {
public:
    explicit PdfDatei(const QByteArray& bytes) {
        pfad = ordner.filePath("plan.pdf");
        // The file object is local to the constructor: leaving it closes the file and writes out
        // what is buffered, before a tool opens the path.
        QFile f(pfad);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QString text(int seite = 0) const {
        // The layout mode keeps the cells of a table row on one text line, which the patterns for
        // rows such as "12 Fresnel e1" need. Page 0 means the whole document.
        QStringList a{"-layout"};
        if (seite > 0) a << "-f" << QString::number(seite) << "-l" << QString::number(seite);
        return lauf("pdftotext", a << pfad << "-");
    }
    int seiten() const {
        // Without a "Pages:" line the capture is empty and the count comes out as 0, so a PDF that
        // cannot be read fails the page checks.
        const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(lauf("pdfinfo", {pfad}));
        return m.captured(1).toInt();
    }
    QTemporaryDir ordner;
    QString pfad;
};

// The units of the console show's patch: those at 6.75 m hang on one bar by their x,
// the floor units (0.1 m) stand on the main stage plan turned by their pan, the others
// wait at a place off the bars.
Production patchProduktion() {
    QFile datei(QStringLiteral(KULISSO_FIXTURES "/cue_import/eos_show.asc"));
    EXPECT_TRUE(datei.open(QIODevice::ReadOnly));
    Production p;
    p.name = "Patch";
    p.zugplanBreite = 12;
    Zug zug;
    zug.name = "Zug 6,75";
    zug.farbe = 0xFFE8C547;
    p.zuege = {zug};
    Fixture* f = nullptr;
    QTextStream in(&datei);
    while (!in.atEnd()) {
        // Runs of blanks collapse to one before the split, and value() gives an empty string for a
        // missing word, so short lines need no check of their own.
        const QStringList w = in.readLine().simplified().split(u' ');
        if (w.value(0) == u"$Patch") {
            p.fixtures << Fixture{};
            // Points at the fixture the following "$$" lines belong to. Appending may move the
            // list's elements, so the pointer is taken anew after each append.
            f = &p.fixtures.last();
            f->channel = w.value(1);
            f->adresse = w.value(3);
            // Holds until a position line says otherwise, so a unit without one counts among the
            // further places.
            f->position = "Saal";
        } else if (f && w.value(0) == u"$$Pers") {
            f->type = w.value(1);
        } else if (f && w.value(0) == u"$$Position") {
            const double x = w.value(1).toDouble(), y = w.value(2).toDouble(), z = w.value(3).toDouble();
            if (z > 6) {
                f->position = zug.name;
                // The sign of x becomes the side and its size the distance: x = -2 gives "L" and
                // 2, and x = 0 gives "M" and 0.
                f->seite = x < 0 ? "L" : (x > 0 ? "R" : "M");
                f->abstand = std::abs(x);
            } else {
                // The orientation line is heeded only for a unit already on "Boden", so the
                // position line has to come before it in the show file.
                f->position = "Boden";
                // Metres become fractions of a plan 16 m wide and 10 m deep with its origin in the
                // middle. Upstage y grows while planY shrinks: x = 4, y = 2 gives 0.75 and 0.3.
                f->planX = 0.5 + x / 16;
                f->planY = 0.5 - y / 10;
            }
        } else if (f && w.value(0) == u"$$Orientation" && f->position == u"Boden") {
            // The console's pan turns counter-clockwise from downstage.
            f->planWinkel = winkelNormal(180 - w.value(3).toDouble());
        }
    }
    return p;
}

Zug zugNamens(const QString& name) {
    Zug z;
    z.name = name;
    return z;
}

// The sign of the metres chooses the side and is then dropped: -2.5 is 2.5 m left. Zero counts as
// right, so a test that needs another side sets it afterwards.
Fixture amZug(const QString& zug, const QString& kanal, double meter) {
    Fixture f;
    f.position = zug;
    f.channel = kanal;
    f.name = "PC";
    f.seite = meter < 0 ? "L" : "R";
    f.abstand = std::abs(meter);
    return f;
}

}  // namespace

TEST(ZugplanPdf, PatchDatenEinesPults) {
    setzeSprache("de");
    const Production p = patchProduktion();
    // The list points into p, which is const here and stays unchanged for the whole test.
    const QList<const Fixture*> amBalken = teileAmZug(p, p.zuege[0]);
    ASSERT_EQ(amBalken.size(), 17);
    const AppLocalizations& de = texteFuer("de", "");
    QList<int> reihen;
    // Takes the row each label is laid in, straight from the layout, before the same crowding is
    // looked for in the finished page.
    for (const ZugplanPdfLage& l : zugplanPdfLage(p, p.zuege[0], de)) reihen << l.reihe;
    EXPECT_GE(reihenZahl(reihen), 2);  // the crowded bar needs further rows

    PdfDatei pdf(zugplanPdfBytes(p, {}, false, de));
    const QString text = pdf.text();
    // A label starts with the address and then the channel. The word borders keep a channel 1 from
    // being found in a label that ends in 12.
    for (const Fixture* f : amBalken)
        EXPECT_TRUE(text.contains(QRegularExpression("\\b" + f->adresse + " " + f->channel + "\\b")))
            << f->adresse.toStdString() << " " << f->channel.toStdString();
    EXPECT_TRUE(text.contains("Weitere Orte"));
    EXPECT_TRUE(text.contains(QString::fromUtf8("Bühnenplan")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("Bühnenbreite 12 m")));
    EXPECT_TRUE(text.contains("Seite 1 von")) << text.toStdString();

    const QString info = lauf("pdfinfo", {pdf.pfad});
    EXPECT_TRUE(info.contains(QString::fromUtf8("Aufbauplan · Patch"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Author:\\s+Kulisso")));
    // A4 landscape in points, rounded.
    EXPECT_TRUE(info.contains("842 x 595")) << info.toStdString();
    const QString schriften = lauf("pdffonts", {pdf.pfad});
    // Looks for a font that is not embedded. The pdffonts columns end in embedded, subset, unicode
    // and the object's two numbers, so a "no" with two further yes/no columns behind it is the
    // embedded column. The multiline option lets the pattern end at each line, not just at the
    // last.
    EXPECT_FALSE(schriften.contains(QRegularExpression("\\bno\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+0\\s*$",
                                                        QRegularExpression::MultilineOption)));
    int code = -1;
    // qpdf exits with 0 only when it finds neither errors nor warnings in the file's structure.
    lauf("qpdf", {"--check", pdf.pfad}, &code);
    EXPECT_EQ(code, 0);

    // The labels of the crowded bar lie in several rows and never on one another.
    const QString bbox = lauf("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf.pfad, "-"});
    struct Wort {
        QRectF kasten;
        QString text;
    };
    QList<Wort> woerter;
    // One match per word, with its box and text. The boxes are in points from the page's top left
    // corner, so y grows downwards.
    static const QRegularExpression wort("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    for (auto m = wort.globalMatch(bbox); m.hasNext();) {
        const QRegularExpressionMatch w = m.next();
        woerter << Wort{QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                               QPointF(w.captured(3).toDouble(), w.captured(4).toDouble())),
                        w.captured(5)};
    }
    // The two edge labels bound the drawing from above and below. If "RAMPE" is not found, unten
    // stays 0 and the assertion stops the test before the boxes are sorted out.
    double oben = 0, unten = 0;
    for (const Wort& w : woerter) {
        if (w.text == QString::fromUtf8("HINTERBÜHNE")) oben = w.kasten.bottom();
        if (w.text == u"RAMPE") unten = w.kasten.top();
    }
    ASSERT_LT(oben, unten);
    QList<QRectF> kaesten;
    // Collects the rounded tops of the address words. Labels of one row share a top, so the size
    // of the set is the number of rows.
    QSet<int> zeilen;
    for (const Wort& w : woerter) {
        // The words of the drawing right of the bar labels and above the scale.
        if (w.kasten.top() < oben || w.kasten.bottom() > unten - 12 || w.kasten.left() < 100) continue;
        kaesten << w.kasten;
        for (const Fixture* f : amBalken)
            if (w.text == f->adresse) zeilen.insert(int(std::round(w.kasten.top())));
    }
    // At least three words for each of the 17 labels, or 51 boxes. This also keeps the overlap
    // check below from passing on an almost empty list.
    EXPECT_GE(kaesten.size(), 17 * 3);
    EXPECT_GE(zeilen.size(), 3);
    // Compares each pair once. One box is drawn in by 0.3 points on each side, so neighbours that
    // merely touch do not count as overlapping.
    for (int i = 0; i < kaesten.size(); ++i)
        for (int k = i + 1; k < kaesten.size(); ++k)
            EXPECT_FALSE(kaesten[i].adjusted(0.3, 0.3, -0.3, -0.3).intersects(kaesten[k])) << i << " " << k;
    setzeSprache(QString());
}

TEST(ZugplanPdf, BodenstrahlZeigtWohinDerPanZeigt) {
    const Production patch = patchProduktion();
    QList<Fixture> boden;
    for (const Fixture& f : patch.fixtures)
        if (f.position == u"Boden") boden << f;
    ASSERT_EQ(boden.size(), 4);
    // Each floor unit alone on the main plan, its page rendered by poppler: the ink of
    // its beam lies on the side its pan points to, seen from the symbol's centre.
    for (const Fixture& f : boden) {
        // The one bar carries nothing and is hidden by the third argument of zugplanPdfBytes. What
        // is left is the place "Boden" as a table on page 1 and the plan on page 2.
        Production p;
        p.zuege = {zugNamens("E1")};
        p.fixtures = {f};
        PdfDatei pdf(zugplanPdfBytes(p, {}, true, texteFuer("de", "")));
        ASSERT_EQ(pdf.seiten(), 2);  // the further place, then the stage plan
        // At 144 dpi one point is two pixels, the scale for all pixel counts below. pdftoppm adds
        // the page number to the given name, hence "seite-2.png".
        lauf("pdftoppm", {"-r", "144", "-f", "2", "-l", "2", "-png", pdf.pfad, pdf.ordner.filePath("seite")});
        QImage bild(pdf.ordner.filePath("seite-2.png"));
        ASSERT_FALSE(bild.isNull());
        const QColor tinte = pdfPlanFarbe(f);
        double sx = 0, sy = 0;
        int n = 0;
        QRect rahmen;
        // Below the page head and the heading, above the foot.
        for (int y = 220; y < bild.height() - 80; ++y)
            for (int x = 0; x < bild.width(); ++x) {
                const QColor c = bild.pixelColor(x, y);
                // The three channel differences are summed. Up to 60 passes, so pixels at an edge
                // that are only slightly mixed with the paper still count as ink.
                if (std::abs(c.red() - tinte.red()) + std::abs(c.green() - tinte.green()) + std::abs(c.blue() - tinte.blue()) > 60)
                    continue;
                sx += x;
                sy += y;
                ++n;
                // Uniting with the empty starting rectangle yields the single pixel, so the frame
                // needs no special first step.
                rahmen = rahmen.united(QRect(x, y, 1, 1));
            }
        // Some ink must be found before the sums are divided by n.
        ASSERT_GT(n, 20);
        const double grad = *f.planWinkel * M_PI / 180;
        // 0° points up and angles turn clockwise, while y grows downwards in the image: 90° gives
        // (1, 0) and 180° gives (0, 1).
        const QPointF richtung(std::sin(grad), -std::cos(grad));
        // The symbol (18 points across, 36 pixels) sits in the corner of the ink opposite
        // the beam.
        const QPointF mitte(richtung.x() > 0 ? rahmen.left() + 18 : rahmen.right() - 18,
                            richtung.y() > 0 ? rahmen.top() + 18 : rahmen.bottom() - 18);
        // From the symbol's centre to the centre of gravity of all the ink. The symbol alone would
        // leave this near zero; the beam pulls it to its own side.
        const QPointF schwer(sx / n - mitte.x(), sy / n - mitte.y());
        // The scalar product measures how far the ink leans along the pan's direction. More than 8
        // pixels, or 4 points, is asked for; a beam on the opposite side would make it negative.
        EXPECT_GT(schwer.x() * richtung.x() + schwer.y() * richtung.y(), 8) << f.channel.toStdString();
    }
}

TEST(ZugplanPdf, SeitengruppenUndIhreBeschriftung) {
    // The group heights as a table: a bar alone may exceed the limit.
    const QList<Zug> z{zugNamens("A"), zugNamens("B"), zugNamens("C"), zugNamens("D")};
    const QList<const Zug*> alle{&z[0], &z[1], &z[2], &z[3]};
    // Makes a height function from a table by adding up the bars of a group, with 0 for a name
    // that is not listed. The splitting can so be tested with plain numbers and no drawing.
    const auto hoehen = [](QHash<QString, double> je) {
        return [je](const QList<const Zug*>& g) {
            double h = 0;
            for (const Zug* x : g) h += je.value(x->name);
            return h;
        };
    };
    const auto namen = [](const QList<QList<const Zug*>>& g) {
        QStringList l;
        for (const auto& gruppe : g) {
            QString s;
            for (const Zug* x : gruppe) s += x->name;
            l << s;
        }
        return l;
    };
    // The limit of 440 is still allowed: A and B make exactly 200 + 240. C would bring 441 and
    // starts a new group, and D with its 500 stands alone although it is over the limit by itself.
    EXPECT_EQ(namen(zugplanPdfTeile(hoehen({{"A", 200}, {"B", 240}, {"C", 1}, {"D", 500}}), alle)),
              (QStringList{"AB", "C", "D"}));
    // A bar too tall for the limit does not drag its followers along: A stays alone, and the other
    // three come to 30 together.
    EXPECT_EQ(namen(zugplanPdfTeile(hoehen({{"A", 900}, {"B", 10}, {"C", 10}, {"D", 10}}), alle)),
              (QStringList{"A", "BCD"}));
    EXPECT_TRUE(zugplanPdfTeile(hoehen({}), {}).isEmpty());

    // Three bars of five label rows each: two fit within 440 points, three do not.
    Production p;
    p.zuege = {zugNamens("E1"), zugNamens("E2"), zugNamens("E3")};
    // All five fixtures of a bar hang at 1 m on the right, so their labels cannot stand side by
    // side and stack into five rows.
    for (const Zug& b : p.zuege)
        for (int i = 0; i < 5; ++i) p.fixtures << amZug(b.name, b.name + QString::number(i), 1);
    const AppLocalizations& de = texteFuer("de", "");
    // Four steps of 30 from row to row, and 27 for the remaining one: 147.
    EXPECT_EQ(zugplanPdfUntenRaum(p, p.zuege[0], de), 4 * 30 + 27);
    const QList<const Zug*> zuege{&p.zuege[0], &p.zuege[1], &p.zuege[2]};
    EXPECT_LE(masseFuer(p, zuege.mid(0, 2), de).hoehe(), 440);
    EXPECT_GT(masseFuer(p, zuege, de).hoehe(), 440);
    const QString text = PdfDatei(zugplanPdfBytes(p, {}, false, de)).text();
    QList<qsizetype> stellen;
    // Each search starts behind the previous hit, because "RAMPE" and "HINTERBÜHNE" also occur
    // inside the two continuation lines. A text that is missing gives -1, which breaks the rising
    // order or fails the check on the first place.
    for (const char* s : {"HINTERBÜHNE", "WEITER ZUR RAMPE, NÄCHSTE SEITE", "WEITER ZUR HINTERBÜHNE", "RAMPE"})
        stellen << text.indexOf(QString::fromUtf8(s), stellen.isEmpty() ? 0 : stellen.last() + 1);
    EXPECT_TRUE(std::is_sorted(stellen.begin(), stellen.end()) && stellen.first() >= 0) << text.toStdString();
    EXPECT_FALSE(text.contains("Noch keine"));

    // One bar with forty fixtures at one spot: taller than a page, scaled down whole.
    Production viele;
    viele.zuege = {zugNamens("E9")};
    // One spot for all forty, so each label needs a row of its own. Channels 101 to 140 tell them
    // apart in the text.
    for (int i = 0; i < 40; ++i) viele.fixtures << amZug("E9", QString::number(101 + i), -2);
    PdfDatei dicht(zugplanPdfBytes(viele, {}, false, de));
    EXPECT_EQ(dicht.seiten(), 1);
    const QString alle40 = dicht.text();
    for (int i = 0; i < 40; ++i) EXPECT_TRUE(alle40.contains(QString::number(101 + i))) << i;
}

TEST(ZugplanPdf, WeitereOrteAlsBlockOderFliessend) {
    const AppLocalizations& de = texteFuer("de", "");
    Production leer;
    EXPECT_TRUE(PdfDatei(zugplanPdfBytes(leer, {}, false, de)).text().contains(QString::fromUtf8("Noch keine Züge.")));

    // A bar whose labels fill most of the first page, then n further places.
    const auto mit = [&](int n) {
        // The ten fixtures share one spot so that their labels stack up and leave little of page
        // 1. The n others hang on no bar and stand nowhere on the plan, so they appear in the
        // table alone.
        Production p;
        p.zuege = {zugNamens("E1")};
        for (int i = 0; i < 10; ++i) p.fixtures << amZug("E1", "E1-" + QString::number(i), 0.5);
        for (int i = 0; i < n; ++i) {
            Fixture f;
            f.channel = QString("W%1").arg(i + 1);
            f.position = "Portal";
            p.fixtures << f;
        }
        return p;
    };
    // Twenty places still stay together: the block does not fit below the bar and moves to page 2
    // as a whole. With 21, further down, the table starts on page 1 and flows on.
    const Production zwanzig = mit(20);
    EXPECT_GT(masseFuer(zwanzig, {&zwanzig.zuege[0]}, de).hoehe(), 350);
    PdfDatei a(zugplanPdfBytes(zwanzig, {}, false, de));
    EXPECT_FALSE(a.text(1).contains("Weitere Orte"));
    EXPECT_TRUE(a.text(2).contains("Weitere Orte"));
    EXPECT_EQ(a.seiten(), 2);
    // The blank after "W1" matters: without it W10 to W19 would satisfy the check too.
    EXPECT_TRUE(a.text(2).contains("W1 ") && a.text(2).contains("W20"));

    PdfDatei b(zugplanPdfBytes(mit(21), {}, false, de));
    EXPECT_TRUE(b.text(1).contains("Weitere Orte"));
    EXPECT_TRUE(b.text(1).contains("AUSRICHTUNG"));
    EXPECT_TRUE(b.text(2).contains("AUSRICHTUNG"));  // the header repeated
    EXPECT_TRUE(b.text(2).contains("W21"));

    // Hidden empty bars and no further places: the document begins with the stage plan.
    Production nurLeere;
    nurLeere.zuege = {zugNamens("E1")};
    // The fixture has no place name, so it makes no table of further places, but its two
    // coordinates put it on the main plan.
    Fixture frei;
    frei.planX = 0.5;
    frei.planY = 0.5;
    nurLeere.fixtures = {frei};
    PdfDatei c(zugplanPdfBytes(nurLeere, {}, true, de));
    EXPECT_EQ(c.seiten(), 1);
    EXPECT_TRUE(c.text().contains(QString::fromUtf8("Bühnenplan")));
    EXPECT_FALSE(c.text().contains("Noch keine"));
    // The stage under the marks is the stage plot's drawing, with its labels.
    EXPECT_TRUE(c.text().contains("PUBLIKUM") || c.text().contains("AUDIENCE")) << c.text().toStdString();
    EXPECT_TRUE(c.text().contains("RAMPE") || c.text().contains("APRON"));
}

// Every fixture on a bar is in the plan: those without a side (or on a wing at neither
// side) in a table of their own, by bar; none of it when every fixture has its place.
TEST(ZugplanPdf, TeileAmZugOhnePlatz) {
    const AppLocalizations& de = texteFuer("de", "");
    Production p;
    p.zuege = {zugNamens("E1"), zugNamens("Gasse 1")};
    p.zuege[1].gasse = true;
    p.fixtures << amZug("E1", "11", 2);
    Fixture ohneSeite;
    // Written unlike the bar's name on purpose: the fixture still belongs to E1, as case and outer
    // blanks do not count, and the list prints the place in its own spelling, "e1".
    ohneSeite.position = "e1 ";
    ohneSeite.channel = "12";
    ohneSeite.name = "Fresnel";
    // Copied from the fixture above, so it keeps the name "Fresnel" that both row patterns look
    // for. A wing knows only left and right, so "M" gives it no place there.
    Fixture gasseMitte = ohneSeite;
    gasseMitte.position = "Gasse 1";
    gasseMitte.channel = "13";
    gasseMitte.seite = "M";
    p.fixtures << ohneSeite << gasseMitte;
    const QString t = PdfDatei(zugplanPdfBytes(p, {}, false, de)).text();
    const qsizetype ab = t.indexOf("Am Zug, ohne Platz");
    // Stops here when the heading is missing, since mid(-1) would return the whole text and the
    // checks on the list would then search the drawing as well.
    ASSERT_GE(ab, 0) << t.toStdString();
    const QString liste = t.mid(ab);
    EXPECT_TRUE(liste.contains("ohne Seite, nicht in der Zeichnung"));
    EXPECT_TRUE(QRegularExpression("12\\s+Fresnel\\s+e1").match(liste).hasMatch()) << liste.toStdString();
    EXPECT_TRUE(QRegularExpression("13\\s+Fresnel\\s+Gasse 1").match(liste).hasMatch()) << liste.toStdString();
    EXPECT_FALSE(liste.contains("11 "));  // the placed one is drawn, not listed
    EXPECT_TRUE(PdfDatei(zugplanPdfBytes(p, {}, false, texteFuer("en", ""))).text().contains("On a bar, not placed"));

    // Takes away the two unplaced fixtures and leaves channel 11, so the table with its heading
    // has to vanish.
    p.fixtures.removeLast();
    p.fixtures.removeLast();
    EXPECT_FALSE(PdfDatei(zugplanPdfBytes(p, {}, false, de)).text().contains("ohne Platz"));
}

// Fixtures set left or right without metres: the setup plan prints each on its own half
// of the bar and says its distance is missing; none is printed in the centre.
TEST(ZugplanPdf, SeiteOhneAbstandNichtInDerMitte) {
    Production p;
    p.name = "Seiten";
    p.zugplanBreite = 12;
    p.zuege = {zugNamens("E1")};
    for (const auto& [kanal, seite] : {std::pair("101", "L"), std::pair("102", "R"), std::pair("103", "L"), std::pair("104", "R")}) {
        // The 1 m only satisfies the helper. Side and distance are both overwritten, and reset()
        // leaves the distance unset, which is not the same as 0.
        Fixture f = amZug("E1", kanal, 1);
        f.seite = seite;
        f.abstand.reset();
        p.fixtures << f;
    }
    for (const char* sprache : {"de", "en"}) {
        SCOPED_TRACE(sprache);
        const AppLocalizations& l = texteFuer(sprache, "");
        PdfDatei pdf(zugplanPdfBytes(p, {}, false, l));
        const QString text = pdf.text(1);
        // Exactly one note per fixture, in the language of the text.
        EXPECT_EQ(text.count(l.waehle("Abstand fehlt", "distance missing")), 4) << text.toStdString();
        EXPECT_FALSE(text.contains(l.waehle("Mitte", "Centre"))) << text.toStdString();
        // Where each channel's label stands on the page, from the words' boxes.
        const QString boxen = lauf("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf.pfad, "-"});
        // The page width comes from the same output as the word boxes, so both are in the same
        // unit and the middle of the page is half of it.
        const double seite = QRegularExpression("<page width=\"([0-9.]+)\"").match(boxen).captured(1).toDouble();
        ASSERT_GT(seite, 0) << boxen.toStdString();
        for (const auto& [kanal, links] : {std::pair("101", true), std::pair("102", false), std::pair("103", true), std::pair("104", false)}) {
            // Excluding ">" keeps the match inside a single word's tag, and the closing tag right
            // after the channel demands the whole word, so 101 is not found as part of a longer
            // one.
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("xMin=\"([0-9.]+)\"[^>]*xMax=\"([0-9.]+)\"[^>]*>%1</word>").arg(kanal)).match(boxen);
            ASSERT_TRUE(m.hasMatch()) << kanal;
            const double mitte = (m.captured(1).toDouble() + m.captured(2).toDouble()) / 2;
            // The label's middle must lie at least 30 points off the middle of the page, so a
            // label printed in the centre fails for either side.
            if (links) EXPECT_LT(mitte, seite / 2 - 30) << kanal;
            else EXPECT_GT(mitte, seite / 2 + 30) << kanal;
        }
    }
}

TEST(ZugplanPdf, QuerseiteUndMarkentexte) {
    const Querseite ganz = buehnenplanAufQuerseite(PlotMass{840, 520, 1}, nullptr, {});
    EXPECT_FALSE(ganz.gedreht);
    // The scale is the drawn width of the plan. The full width of 781.89 would make it too tall,
    // so the height of 450 decides: 450 / 0.619 is about 726.9.
    EXPECT_NEAR(ganz.skala, std::min(781.89, 450 / (520.0 / 840)), 1e-9);
    const Querseite hoch = buehnenplanAufQuerseite(PlotMass{520, 860, 1}, nullptr, {});
    // A plan taller than wide is turned, so its width now runs along the page's height. 450 is
    // less than 781.89 / 1.654, about 472.8, and so it decides.
    EXPECT_TRUE(hoch.gedreht);
    EXPECT_NEAR(hoch.skala, std::min(450.0, 781.89 / (860.0 / 520)), 1e-9);

    Fixture f;
    f.name = "Spot";
    f.channel = " 12 ";
    // This symbol carries no number, so the trimmed channel moves into the text in front of the
    // name.
    f.planSymbol = "kreuz";
    EXPECT_EQ(pdfMarkenText(f), std::make_pair(QString("12 Spot"), QString()));
    Fixture g;
    g.position = "Portal";
    // With neither name nor type the place fills the first line. Once a type is set it goes first
    // and the place drops to the second.
    EXPECT_EQ(pdfMarkenText(g), std::make_pair(QString("Portal"), QString()));
    g.type = "PAR";
    EXPECT_EQ(pdfMarkenText(g), std::make_pair(QString("PAR"), QString("Portal")));

    EXPECT_EQ(pdfPlanFarbe(Fixture{}), QColor(0xB98A12));
    Fixture hell;
    hell.planFarbe = 0xFFFFFFFF;
    // White would vanish on paper and comes out as a mid grey. The dark blue below keeps 0.9 of
    // its value: 128 becomes about 115.
    EXPECT_EQ(pdfPlanFarbe(hell), QColor::fromRgbF(0.45f, 0.45f, 0.45f));
    hell.planFarbe = 0xFF000080;
    EXPECT_EQ(pdfPlanFarbe(hell), QColor::fromRgbF(0, 0, float(128 / 255.0 * 0.9)));
    EXPECT_EQ(schriftAuf(QColor(0xE8C547)), QColor(0x1F1F1D));
    EXPECT_EQ(schriftAuf(QColor(0x378ADD)), QColor(Qt::white));

    // Rooms below bars and wings.
    Production p;
    Zug gasse = zugNamens("Gasse 1");
    gasse.gasse = true;
    p.zuege = {zugNamens("E1"), gasse};
    Fixture ohneSeite = amZug("E1", "1", 1);
    // A side that is neither left, right nor centre gives the fixture no label in the drawing, so
    // the bar keeps only the bare 7 below it.
    ohneSeite.seite = "x";
    Fixture s1 = amZug("Gasse 1", "2", 0), s2 = amZug("Gasse 1", "3", 0);
    s1.seite = s2.seite = "L";
    s1.zusatz = "Gestell 2 m, Boden";
    s2.zusatz = "1 m";
    p.fixtures = {ohneSeite, s1, s2};
    const AppLocalizations& de = texteFuer("de", "");
    EXPECT_EQ(zugplanPdfUntenRaum(p, p.zuege[0], de), 7);
    EXPECT_EQ(zugplanPdfUntenRaum(p, p.zuege[1], de), 27);
    EXPECT_EQ(_pdfUnterzeile(amZug("E1", "1", -2.5), texteFuer("en", "")), u"2.5 m left");
}

TEST(VerfolgerPdf, GruppenSeitenUndLeererPlan) {
    const AppLocalizations& de = texteFuer("de", "");
    const AppLocalizations& en = texteFuer("en", "");
    Production leer;
    leer.name = "Tosca";
    const QString t0 = PdfDatei(verfolgerPdfBytes(leer, de)).text();
    EXPECT_TRUE(t0.contains(QString::fromUtf8("0 Verfolger · 0 Einsätze"))) << t0.toStdString();
    EXPECT_TRUE(t0.contains(QString::fromUtf8("Noch keine Verfolger-Einsätze.")));
    // Each of the two nouns follows its own number.
    EXPECT_EQ(verfolgerZahlen(en, 1, 1), u"1 follow spot · 1 pick-up");
    EXPECT_EQ(verfolgerZahlen(en, 2, 3), u"2 follow spots · 3 pick-ups");

    Production p;
    p.name = QString::fromUtf8("Tosca Ω");
    Role r;
    r.id = "tosca";
    r.name = "Floria Tosca";
    r.actor = "Maria";
    p.roles = {r};
    // Entered in falling order, so that the rising order of the groups in the document must come
    // from sorting.
    for (const char* v : {"V10", "V2", "V1"}) p.verfolgerplan << VerfolgerEinsatz{.verfolger = v, .rolleId = "tosca", .von = "Q1"};
    // A folie of blanks counts as none and prints as "ohne".
    p.verfolgerplan[0].folie = "  ";
    p.verfolgerplan[1].person = "Chor";
    p.verfolgerplan[1].rolleId = "";
    p.verfolgerplan[1].notiz = QString::fromUtf8("Schwenk → links");
    // A size that is not known prints as the middle one, "mittel", as the check with "x" at the
    // end shows directly.
    p.verfolgerplan[1].groesse = "riesig";
    // Q100 to Q399, all for V2. With the one entered above V2 has 301 pick-ups, and the whole plan
    // has 303.
    for (int i = 0; i < 300; ++i)
        p.verfolgerplan << VerfolgerEinsatz{.verfolger = "V2", .von = QString("Q%1").arg(100 + i), .folie = "L201"};
    PdfDatei pdf(verfolgerPdfBytes(p, de));
    const QString t = pdf.text();
    EXPECT_GT(pdf.seiten(), 5);
    // "Verfolger V1" is also the beginning of "Verfolger V10". If V10 were printed first, both
    // searches would hit the same spot and the order check would fail.
    const qsizetype v1 = t.indexOf("Verfolger V1"), v2 = t.indexOf("Verfolger V2"), v10 = t.indexOf("Verfolger V10");
    EXPECT_TRUE(v1 >= 0 && v1 < v2 && v2 < v10);
    EXPECT_TRUE(t.contains(QString::fromUtf8("3 Verfolger · 303 Einsätze")));
    EXPECT_TRUE(t.contains(QString::fromUtf8("301 Einsätze")));
    // The face has the Greek letter and the arrow: they print as typed.
    EXPECT_TRUE(t.contains(QString::fromUtf8("Tosca Ω")));
    EXPECT_TRUE(t.contains(QString::fromUtf8("Schwenk → links")));
    EXPECT_TRUE(t.contains("Floria Tosca") && t.contains("Maria"));
    EXPECT_TRUE(t.contains("ohne") && t.contains("mittel") && t.contains("scharf"));
    EXPECT_TRUE(t.contains("Q399"));
    // The count starts anew with each spot: Q399 is the 301st of V2, although V1's pick-up is
    // printed before it.
    EXPECT_TRUE(t.contains(QRegularExpression("\\b301\\s+Q399\\b")));  // running numbers per spot

    const QString info = lauf("pdfinfo", {pdf.pfad});
    EXPECT_TRUE(info.contains(QRegularExpression("Author:\\s+Kulisso")));
    EXPECT_TRUE(info.contains("842 x 595"));
    EXPECT_TRUE(PdfDatei(verfolgerPdfBytes(p, en)).text(1).contains("Follow spot V1"));

    EXPECT_EQ(verfolgerGroesse(en, "gross"), u"large");
    EXPECT_EQ(verfolgerGroesse(de, "x"), u"mittel");
    // The tint is 0.22 of the colour and 0.78 white. Red stays at 1, green 0xB3 becomes about
    // 0.934, and blue 0 becomes 0.78.
    EXPECT_EQ(verfolgerHell(QColor(0xFFB300), 0.22), QColor::fromRgbF(1.0f, float(0xB3 / 255.0 * 0.22 + 0.78), 0.78f));
}
