// The shared page layer and the department-plan style: texts cleaned for the PDF
// fonts, colours per department, and whole documents read back with Qt Pdf and with
// poppler's pdfinfo, pdftotext and pdffonts.

#include "l10n/app_localizations.h"
#include "utils/pdf/pdf_seiten.h"
#include "utils/pdf/pdf_stil.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

QString ausfuehren(const QString& programm, const QStringList& args) {
    QProcess p;
    p.start(programm, args);
    EXPECT_TRUE(p.waitForFinished(60'000)) << programm.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << programm.toStdString() << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A PDF on disk with its readers.
class PdfDatei {
public:
    explicit PdfDatei(const QByteArray& bytes) {
        pfad_ = dir_.filePath(QStringLiteral("t.pdf"));
        QFile f(pfad_);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    int seiten() const {
        const QString info = ausfuehren(QStringLiteral("pdfinfo"), {pfad_});
        for (const QString& z : info.split(QLatin1Char('\n')))
            if (z.startsWith(QStringLiteral("Pages:"))) return z.mid(6).trimmed().toInt();
        return -1;
    }
    // The text of page k (from 1), lines as pdftotext lays them out.
    QString text(int k) const {
        return ausfuehren(QStringLiteral("pdftotext"),
                          {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"),
                           QString::number(k), QStringLiteral("-l"), QString::number(k), pfad_, QStringLiteral("-")});
    }
    // The left edge of the first word `wort` on page 1, in points.
    double wortX(const QString& wort) const {
        const QString html = ausfuehren(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pfad_, QStringLiteral("-")});
        const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>") + QRegularExpression::escape(wort) +
                                    QStringLiteral("</word>"));
        const auto m = re.match(html);
        return m.hasMatch() ? m.captured(1).toDouble() : -1;
    }
    QString schriften() const { return ausfuehren(QStringLiteral("pdffonts"), {pfad_}); }
    QString pfad() const { return pfad_; }

private:
    QTemporaryDir dir_;
    QString pfad_;
};

pdf::BlockPtr zelle(const QString& t) { return pdf::text(pdfSafe(t), pdf::TextStil{.groesse = 8}); }

// A PdfStil table of `n` rows under a head, with the style's footer.
pdf::Dokument stilTabelle(int n, bool wiederholen, const QString& gewerk = QStringLiteral("licht")) {
    const PdfStil stil = PdfStil::fuer(gewerk);
    pdf::Tabelle t;
    t.spalten = {{40, 1}, {0, 2}, {0, 1}};
    t.kopfWiederholen = wiederholen;
    t.zeilen.append(stil.kopfZeile({QStringLiteral("Nr"), QStringLiteral("Kopfspalte Titel"), QStringLiteral("Notiz")}));
    for (int i = 0; i < n; ++i) {
        pdf::TabellenZeile z;
        z.fuellung = stil.zeile(i);
        z.zellen = {zelle(QString::number(i + 1)), zelle(QStringLiteral("Zeile ") + QString::number(i + 1)),
                    zelle(i % 7 == 0 ? QStringLiteral("eine längere Notiz, die in dieser schmalen Spalte auf zwei Zeilen umbricht")
                                     : QStringLiteral("kurz"))};
        t.zeilen.append(z);
    }
    pdf::Dokument d;
    d.inhalt = {stil.kopf(QStringLiteral("Lichtplan"), QStringLiteral("Faust"), QStringLiteral("Stand heute")),
                stil.abschnitt(QStringLiteral("Cues"), QStringLiteral("alle")), pdf::tabelle(t)};
    d.fuss = [stil](const pdf::SeitenKontext& k) { return stil.fuss(k, QStringLiteral("Faust"), QStringLiteral("Licht")); };
    return d;
}

}  // namespace

// What the embedded face (Liberation Sans, the face the tests' font set holds) can show
// stays; a typographic character it lacks becomes a plain one, anything else it lacks "?".
TEST(PdfSafe, AlsTabelle) {
    const auto u = [](const char16_t* s) { return QString::fromUtf16(s); };
    const std::vector<std::pair<QString, QString>> faelle = {
        {QString(), QString()},
        {u(u"4.120 €"), u(u"4.120 €")},
        {u(u"Łucja Wąsowska, Antonín Dvořák, Gülşen Öztürk, Őry"), u(u"Łucja Wąsowska, Antonín Dvořák, Gülşen Öztürk, Őry")},
        {u(u"„Zitat“ – Ende…"), u(u"„Zitat“ – Ende…")},
        {u(u"äöüß é ÿ «x»"), u(u"äöüß é ÿ «x»")},
        // Not in the face: stand-ins, one "?" per code point.
        {u(u"„a‒b‟ x ⇒ y"), u(u"„a‒b‟ x => y")},
        {u(u"Applaus 👏!"), QStringLiteral("Applaus ?!")},
        {u(u"東京"), QStringLiteral("??")},
        {QString(QChar(0xD800)) + QStringLiteral("x") + QString(QChar(0xDC00)), QStringLiteral("?x?")},
        // Spaces of every width read as plain ones.
        {u(u"a\u00A0b\u2007c\u2009d\u200Ae\u202Ff"), QStringLiteral("a b c d e f")},
        {u(u"zu\u200Bsammen"), QStringLiteral("zusammen")},
        // Letters written with combining marks (as macOS file names and some imports have
        // them) are the composed letters the face has.
        {u(u"Caf\u0065\u0301 M\u0075\u0308ller, Dvor\u030Ca\u0301k"), u(u"Café Müller, Dvořák")},
    };
    for (const auto& [ein, aus] : faelle) EXPECT_EQ(pdfSafe(ein), aus) << ein.toStdString();
}

TEST(PdfStil, FarbenJeGewerk) {
    struct Fall {
        QString gewerk;
        quint32 kopf, text, akzent;
        double faktor;
    };
    const std::vector<Fall> faelle = {
        {QStringLiteral("licht"), 0xFFF5B800, 0xFF3B2C00, 0xFF8A6500, 0.12},
        {QStringLiteral("audio"), 0xFF2E7D32, 0xFFFFFFFF, 0xFF2E7D32, 0.07},
        {QStringLiteral("video"), 0xFF1565C0, 0xFFFFFFFF, 0xFF1565C0, 0.07},
        {QStringLiteral("technik"), 0xFF5E35B1, 0xFFFFFFFF, 0xFF5E35B1, 0.07},
        {QStringLiteral("requisiten"), 0xFFBF360C, 0xFFFFFFFF, 0xFFBF360C, 0.07},
        {QStringLiteral("sonstige"), 0xFF546E7A, 0xFFFFFFFF, 0xFF455A64, 0.07},
        {QStringLiteral("gibtsnicht"), 0xFF546E7A, 0xFFFFFFFF, 0xFF455A64, 0.07},
    };
    for (const Fall& f : faelle) {
        const PdfStil s = PdfStil::fuer(f.gewerk);
        EXPECT_EQ(s.kopfFarbe.rgba(), f.kopf) << f.gewerk.toStdString();
        EXPECT_EQ(s.kopfText.rgba(), f.text);
        EXPECT_EQ(s.akzent.rgba(), f.akzent);
        EXPECT_EQ(s.band.rgba(), PdfStil::aufhellen(s.kopfFarbe, f.faktor).rgba());
        EXPECT_FALSE(s.zeile(0).has_value());
        ASSERT_TRUE(s.zeile(1).has_value());
        EXPECT_EQ(s.zeile(1)->rgba(), s.band.rgba());
        EXPECT_FALSE(s.zeile(2).has_value());
    }
    // 7 % of the distance from white stays.
    const QColor c = PdfStil::aufhellen(QColor(0, 100, 255), 0.07);
    EXPECT_NEAR(c.redF(), 0.93, 0.002);
    EXPECT_NEAR(c.greenF(), 1 - (1 - 100 / 255.0) * 0.07, 0.002);
    EXPECT_NEAR(c.blueF(), 1.0, 0.002);
    EXPECT_EQ(c.alpha(), 255);
}

// A long table runs over many pages: the header atop every page, the footer's count
// right, the texts cleaned, the fonts embedded; Qt Pdf reads the same page count.
TEST(PdfSeiten, LangeTabelleMitWiederholtemKopf) {
    const QString vorher = prozessSprache();
    setzeSprache(QStringLiteral("de"));
    int n = 0;
    const QByteArray bytes = stilTabelle(400, true).alsPdf(&n);
    setzeSprache(vorher);
    ASSERT_GT(n, 3);
    PdfDatei datei(bytes);
    EXPECT_EQ(datei.seiten(), n);
    QPdfDocument qt;
    QBuffer puffer;
    puffer.setData(bytes);
    puffer.open(QIODevice::ReadOnly);
    qt.load(&puffer);
    EXPECT_EQ(qt.pageCount(), n);
    int zeilenGesehen = 0;
    for (int k = 1; k <= n; ++k) {
        const QString t = datei.text(k);
        EXPECT_TRUE(t.contains(QStringLiteral("Kopfspalte Titel"))) << "Seite " << k;
        EXPECT_TRUE(t.contains(QStringLiteral("Seite %1 von %2 · Kulisso").arg(k).arg(n))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Faust · Licht")));
        EXPECT_EQ(t.contains(QStringLiteral("Lichtplan")), k == 1);
        zeilenGesehen += int(t.count(QStringLiteral("Zeile ")));
    }
    // Every row stands exactly once.
    EXPECT_EQ(zeilenGesehen, 400);
    EXPECT_TRUE(datei.text(n).contains(QStringLiteral("Zeile 400")));
    const QString schriften = datei.schriften();
    // Every font line says "emb yes".
    const QStringList zeilen = schriften.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(zeilen.isEmpty()) << schriften.toStdString();
    for (const QString& z : zeilen) EXPECT_TRUE(z.contains(QStringLiteral(" yes "))) << z.toStdString();
}

TEST(PdfSeiten, KopfOhneWiederholungStehtEinmal) {
    int n = 0;
    PdfDatei datei(stilTabelle(400, false).alsPdf(&n));
    ASSERT_GT(n, 3);
    EXPECT_TRUE(datei.text(1).contains(QStringLiteral("Kopfspalte Titel")));
    for (int k = 2; k <= n; ++k) EXPECT_FALSE(datei.text(k).contains(QStringLiteral("Kopfspalte Titel"))) << k;
}

TEST(PdfSeiten, FussInEnglischUndGesaeuberteTexte) {
    const QString vorher = prozessSprache();
    setzeSprache(QStringLiteral("en"));
    const PdfStil stil = PdfStil::fuer(QStringLiteral("audio"));
    pdf::Dokument d;
    // One page each, whatever the line height of the face: the text and a gap of more
    // than half the room between the margins in one box, which moves to the next page as
    // a whole, so no second box fits on a page and the foot fits easily beside one.
    const qreal raum = d.seitenGroesse.size(QPageSize::Point).height() - d.raender.top() - d.raender.bottom();
    for (int i = 0; i < 5; ++i) {
        const QString text = pdfSafe(QString::fromUtf16(u"„Seite“ – ") + QString::number(i + 1) + QString::fromUtf16(u"… 5 € 👏"));
        d.inhalt.append(pdf::box(pdf::spalte({pdf::text(text), pdf::luecke(0.6 * raum)}), {}));
    }
    d.fuss = [stil](const pdf::SeitenKontext& k) { return stil.fuss(k, {}, {}); };
    int n = 0;
    PdfDatei datei(d.alsPdf(&n));
    setzeSprache(vorher);
    ASSERT_EQ(n, 5);
    const QString zwei = datei.text(2);
    EXPECT_TRUE(zwei.contains(QStringLiteral("Page 2 of 5 · Kulisso"))) << zwei.toStdString();
    EXPECT_TRUE(zwei.contains(QString::fromUtf16(u"„Seite“ – 2… 5 € ?"))) << zwei.toStdString();
}

// A head box with only a title, and the look sampled from a rendered page.
TEST(PdfSeiten, KopfUndBandInDenFarbenVonLicht) {
    const PdfStil stil = PdfStil::fuer(QStringLiteral("licht"));
    const QByteArray bytes = stilTabelle(30, true).alsPdf();
    QPdfDocument qt;
    QBuffer puffer;
    puffer.setData(bytes);
    puffer.open(QIODevice::ReadOnly);
    qt.load(&puffer);
    ASSERT_EQ(qt.pageCount(), 1);
    const QImage bild = qt.render(0, QSize(595, 842));  // one pixel per point
    // Count the pixels of the head colour and of the band; both must be there in bulk.
    int kopf = 0, band = 0;
    const auto nah = [](QRgb a, const QColor& b) {
        return std::abs(qRed(a) - b.red()) <= 3 && std::abs(qGreen(a) - b.green()) <= 3 && std::abs(qBlue(a) - b.blue()) <= 3;
    };
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            const QRgb p = bild.pixel(x, y);
            if (nah(p, stil.kopfFarbe)) ++kopf;
            if (nah(p, stil.band)) ++band;
        }
    EXPECT_GT(kopf, 5000);  // head box and header row
    EXPECT_GT(band, 5000);  // 15 banded rows
    // The head box's top left area is filled in the head colour.
    EXPECT_TRUE(nah(bild.pixel(36 + 20, 36 + 3), stil.kopfFarbe));

    pdf::Dokument nurTitel;
    nurTitel.inhalt = {stil.kopf(QStringLiteral("Nur Titel"))};
    PdfDatei datei(nurTitel.alsPdf());
    EXPECT_EQ(datei.text(1).trimmed(), QStringLiteral("Nur Titel"));
}

// Blocks taller than a page: a text is split at its lines, a fixed block is clipped; a
// row taller than a page does not loop; images and callbacks are painted.
TEST(PdfSeiten, UeberhoheBloeckeWerdenGeteiltOderBeschnitten) {
    QStringList zeilen;
    for (int i = 0; i < 300; ++i) zeilen << QStringLiteral("Textzeile %1").arg(i + 1);
    int gemalt = 0;
    QImage png(40, 20, QImage::Format_ARGB32);
    png.fill(Qt::red);
    QByteArray pngBytes;
    QBuffer pb(&pngBytes);
    pb.open(QIODevice::WriteOnly);
    png.save(&pb, "PNG");

    pdf::Tabelle t;
    t.spalten = {{0, 1}};
    t.zeilen.append(pdf::TabellenZeile{{pdf::leinwand(QSizeF(100, 2000), [](QPainter&, QSizeF) {})}});
    t.zeilen.append(pdf::TabellenZeile{{pdf::text(QStringLiteral("nach der hohen Zeile"))}});

    pdf::Dokument d;
    d.inhalt = {pdf::text(zeilen.join(QLatin1Char('\n'))),
                pdf::leinwand(QSizeF(200, 1500), [&](QPainter& p, QSizeF g) {
                    ++gemalt;
                    p.fillRect(QRectF(QPointF(0, 0), g), Qt::blue);
                }),
                pdf::bild(pngBytes, QSizeF(80, 80)), pdf::bild(pngBytes, QSizeF(80, 20), true, 0.5), pdf::tabelle(t)};
    int n = 0;
    PdfDatei datei(d.alsPdf(&n));
    EXPECT_EQ(gemalt, 1);
    EXPECT_GE(n, 5);
    QString alles;
    for (int k = 1; k <= n; ++k) alles += datei.text(k);
    for (int i = 1; i <= 300; ++i) EXPECT_EQ(alles.count(QStringLiteral("Textzeile %1\n").arg(i)) +
                                                 alles.count(QStringLiteral("Textzeile %1 ").arg(i)),
                                             1)
        << i;
    EXPECT_TRUE(alles.contains(QStringLiteral("nach der hohen Zeile")));
}

// Rows and columns: widths by flex, right-aligned text, maximum lines, letter spacing.
TEST(PdfSeiten, ZeilenSpaltenUndTextstile) {
    pdf::Dokument d;
    const QString lang = QStringLiteral("eins zwei drei vier fuenf sechs sieben acht neun zehn elf zwoelf");
    d.inhalt = {
        pdf::zeile({pdf::text(QStringLiteral("LINKS")), pdf::luecke(0, 0, 1),
                    pdf::text(QStringLiteral("RECHTS"), pdf::TextStil{.ausrichtung = pdf::Ausrichtung::Rechts})}),
        pdf::box(pdf::text(lang, pdf::TextStil{.groesse = 10, .maxZeilen = 2}),
                 pdf::BoxStil{.fuellung = QColor(Qt::yellow), .rand = pdf::Rand{}, .radius = 3,
                              .innen = QMarginsF(4, 4, 4, 4), .aussen = QMarginsF(0, 0, 420, 0)}),
        pdf::linie(),
        pdf::text(QStringLiteral("GESPERRT"), pdf::TextStil{.sperrung = 4}),
    };
    PdfDatei datei(d.alsPdf());
    const QStringList zeilen = datei.text(1).split(QLatin1Char('\n'));
    ASSERT_FALSE(zeilen.isEmpty());
    // Both words on one line, far apart.
    const QString erste = zeilen[0];
    EXPECT_TRUE(erste.contains(QStringLiteral("LINKS")));
    EXPECT_NEAR(datei.wortX(QStringLiteral("LINKS")), 36, 1);
    // Right-aligned against the right margin (595 - 36).
    EXPECT_GT(datei.wortX(QStringLiteral("RECHTS")), 480);
    EXPECT_LT(datei.wortX(QStringLiteral("RECHTS")), 559);
    const QString alles = datei.text(1);
    EXPECT_TRUE(alles.contains(QStringLiteral("eins")));
    EXPECT_FALSE(alles.contains(QStringLiteral("zwoelf")));  // beyond two lines
}

// Table cells break between words. A word wider than its column is set smaller until it
// fits, whole; words that fit keep their size and wrap at blanks; a run of letters no
// size from half up fits (a code, not a word) still breaks where it must, and none of
// it is lost.
TEST(PdfSeiten, ZellenBrechenZwischenWoertern) {
    const PdfStil stil = PdfStil::fuer(QStringLiteral("technik"));
    const QString code = QStringLiteral("X").repeated(60);
    pdf::Tabelle t;
    t.spalten = {{44, 1}, {56, 1}, {70, 1}, {30, 1}};
    t.zeilen.append(stil.kopfZeile({QStringLiteral("EINRICHTUNG"), QStringLiteral("TYP"), QStringLiteral("NOTIZ"),
                                    QStringLiteral("CODE")}));
    pdf::TabellenZeile z;
    const pdf::TextStil neun{.groesse = 9, .maxZeilen = 5};
    z.zellen = {pdf::text(QStringLiteral("7,5 m"), neun), pdf::text(QStringLiteral("Beleuchtungsprobe"), neun),
                pdf::text(QStringLiteral("mit Kostüm und Maske"), neun), pdf::text(code, pdf::TextStil{.groesse = 9})};
    t.zeilen.append(z);
    pdf::Dokument d;
    d.inhalt = {pdf::tabelle(t)};
    PdfDatei datei(d.alsPdf());
    const QString html = ausfuehren(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), datei.pfad(), QStringLiteral("-")});
    const QRegularExpression wortRe(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    struct Wort {
        double x0, y0, x1, y1;
    };
    QMultiHash<QString, Wort> woerter;
    for (auto it = wortRe.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        woerter.insert(m.captured(5), Wort{m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                                           m.captured(4).toDouble()});
    }
    // Whole, within the column's room (its width less 4 + 4 of padding), set smaller.
    ASSERT_TRUE(woerter.contains(QStringLiteral("EINRICHTUNG"))) << html.toStdString();
    EXPECT_LE(woerter.value(QStringLiteral("EINRICHTUNG")).x1 - woerter.value(QStringLiteral("EINRICHTUNG")).x0, 44 - 8 + 0.5);
    ASSERT_TRUE(woerter.contains(QStringLiteral("Beleuchtungsprobe"))) << html.toStdString();
    const Wort probe = woerter.value(QStringLiteral("Beleuchtungsprobe"));
    EXPECT_LE(probe.x1 - probe.x0, 56 - 8 + 0.5);
    // Words that fit keep their size (9 points) and wrap at the blanks.
    for (const char* w : {"mit", "Kostüm", "und", "Maske", "TYP"}) EXPECT_TRUE(woerter.contains(QString::fromUtf8(w))) << w;
    EXPECT_GT(woerter.value(QStringLiteral("Maske")).y0, woerter.value(QStringLiteral("mit")).y0);
    EXPECT_LT(probe.y1 - probe.y0, woerter.value(QStringLiteral("Maske")).y1 - woerter.value(QStringLiteral("Maske")).y0);
    // The code breaks, every letter of it kept.
    QString alleX;
    for (auto it = woerter.cbegin(); it != woerter.cend(); ++it)
        if (!it.key().isEmpty() && it.key() == QString(it.key().size(), u'X')) alleX += it.key();
    EXPECT_EQ(alleX.size(), code.size()) << html.toStdString();
}

// The author in the file's information as given, in Latin-1 or beyond it, and the file
// still sound for qpdf.
TEST(PdfSeiten, AutorInDerDokumentInformation) {
    for (const QString& autor : {QStringLiteral("Kulisso (Probe) \\ A"), QString::fromUtf8("Łucja Dvořák")}) {
        pdf::Dokument d;
        d.autor = autor;
        d.inhalt = {pdf::text(QStringLiteral("x"))};
        PdfDatei datei(d.alsPdf());
        const QString info = ausfuehren(QStringLiteral("pdfinfo"), {datei.pfad()});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author:\\s+") + QRegularExpression::escape(autor) + u'\n')))
            << info.toStdString();
        ausfuehren(QStringLiteral("qpdf"), {QStringLiteral("--check"), datei.pfad()});
    }
}
