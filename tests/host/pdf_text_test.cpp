// The host's PDF text service over its channel: own text and lines, fonts through
// pdftohtml, scanned pages through Tesseract, the error replies, page ranges, cancels and
// the order of the messages of readings in a row.

#include "gemeinsam/rohes_pdf.h"
#include "pdf_text_leser.h"
#include "qt_umgebung.h"
#include "services/uebertitel/dokument_lesen.h"
#include "services/uebertitel/pdf_text.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

using namespace kulisso;
using kulisso::host::ErkanntesStueck;

namespace {

// The painter callback is called for each page without a check, so `malen` has to be set; an empty
// std::function would throw there.
struct PdfSeite {
    QSizeF punkte{595, 842};
    std::function<void(QPainter&)> malen;
};

// A PDF in points (resolution 72), one painter call per page.
QByteArray machePdf(const QList<PdfSeite>& seiten) {
    // `bytes` is filled through the buffer while the writer runs, so it holds a complete PDF only
    // after the painter has ended.
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    QPdfWriter schreiber(&puffer);
    // At 72 dots per inch one painter unit is one point. With the margins at zero, drawText(72,
    // 100) lands 72 points from the left edge and 100 from the top, which the position checks
    // count on.
    schreiber.setResolution(72);
    schreiber.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The first page takes its size before the painter begins, as beginning opens that page. The
    // list must not be empty.
    schreiber.setPageSize(QPageSize(seiten.first().punkte, QPageSize::Point));
    QPainter maler(&schreiber);
    for (int i = 0; i < seiten.size(); ++i) {
        if (i > 0) {
            // A new size applies from the next page on, so it is set before newPage(); the other
            // way round each page would get the size of the one after it.
            schreiber.setPageSize(QPageSize(seiten[i].punkte, QPageSize::Point));
            schreiber.newPage();
        }
        seiten[i].malen(maler);
    }
    // Ending the painter writes the rest of the document. Left to the destructor, that would
    // happen only after `bytes` had been returned.
    maler.end();
    return bytes;
}

// The size is in points and the checks of `pt` compare with it directly, for instance 18 for the
// heading of beispielPdf().
QFont pdfSchrift(int punkte, bool kursiv = false) {
    QFont f(QStringLiteral("Liberation Serif"));
    f.setPointSize(punkte);
    f.setItalic(kursiv);
    return f;
}

PdfSeite textSeite(const QStringList& zeilen) {
    // The lines are captured by value because the callback runs later, inside machePdf().
    // Baselines lie at 100, 130, 160 points and so on.
    return {{595, 842}, [zeilen](QPainter& m) {
                int y = 100;
                for (const QString& z : zeilen) {
                    m.setFont(pdfSchrift(14));
                    m.drawText(72, y, z);
                    y += 30;
                }
            }};
}

// Text only as a picture: what a scanner gives.
PdfSeite bildSeite() {
    return {{595, 842}, [](QPainter& m) {
                // Three pixels to the point: 595 * 3 = 1785 and 842 * 3 = 2526. A baseline at
                // pixel 400 therefore ends up about 133 points down the page.
                QImage bild(1785, 2526, QImage::Format_RGB32);
                // A new QImage has undefined pixels, so the paper has to be painted first.
                bild.fill(Qt::white);
                QPainter b(&bild);
                b.setPen(Qt::black);
                b.setFont(pdfSchrift(20));
                b.drawText(200, 400, QStringLiteral("Guten Abend, meine Damen und Herren"));
                b.drawText(200, 520, QStringLiteral("Good evening, ladies and gentlemen"));
                // The painter has to let go of the image before it is drawn onto the page.
                b.end();
                m.drawImage(QRectF(0, 0, 595, 842), bild);
            }};
}

QByteArray beispielPdf() {
    // Each page stands for one decision of the reader: own text in two sizes with one line in
    // italics, no text at all, one character below the limit for recognition, exactly at the
    // limit, and a short text on a page too wide to recognise. The tests address the pages by this
    // order.
    return machePdf({
        {{595, 842},
         [](QPainter& m) {
             m.setFont(pdfSchrift(18));
             m.drawText(72, 100, QStringLiteral("Erster Akt, erste Szene"));
             m.setFont(pdfSchrift(12, true));
             m.drawText(72, 200, QStringLiteral("Die Nacht ist kalt und still"));
         }},
        bildSeite(),
        textSeite({QStringLiteral("Vorhang auf, bitte!")}),   // 19 characters
        textSeite({QStringLiteral("Vorhang auf, bitte!!")}),  // 20 characters
        {{4800, 600}, [](QPainter& m) {
             m.setFont(pdfSchrift(40));
             m.drawText(100, 300, QStringLiteral("Breit"));
         }},
    });
}

// A PDF written by hand whose `seiten` pages all show one Flate-compressed content
// stream: a few kilobytes can hold a hundred thousand lines.
QByteArray rohesPdf(int seiten, const QByteArray& inhalt, QSizeF punkte) {
    const QByteArray gepackt = qCompress(inhalt, 9).mid(4);  // the zlib stream without Qt's length
    // The references below are fixed numbers that follow the position in this list: 1 catalog, 2
    // page tree, 3 font, 4 content, pages from 5 on. An object inserted before the pages shifts
    // them all.
    QList<QByteArray> objekte;
    objekte << "<< /Type /Catalog /Pages 2 0 R >>";
    QByteArray kinder;
    for (int i = 0; i < seiten; ++i) kinder += QByteArray::number(5 + i) + " 0 R ";
    objekte << "<< /Type /Pages /Kids [" + kinder + "] /Count " + QByteArray::number(seiten) + " >>";
    objekte << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    objekte << "<< /Length " + QByteArray::number(gepackt.size()) + " /Filter /FlateDecode >>\nstream\n" + gepackt +
                   "\nendstream";
    // Every page points at the same content object 4, so a further page costs only this short
    // dictionary.
    for (int i = 0; i < seiten; ++i)
        objekte << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(punkte.width()) + ' ' +
                       QByteArray::number(punkte.height()) + "] /Resources << /Font << /F1 3 0 R >> >> /Contents 4 0 R >>";
    return test::pdfAusObjekten(objekte);
}

// `zeilen` lines of text, one under the other, 1.2 points apart in a 1-point font.
QByteArray zeilenInhalt(int zeilen) {
    // The ' operator moves down one line before it shows its text. With 5 lines the start is 5 *
    // 1.2 + 10 = 16, the first line sits at 14.8 and the last at 10, so the lowest line stays on
    // the page however many there are.
    QByteArray c = "BT /F1 1 Tf 1.2 TL 10 " + QByteArray::number(zeilen * 1.2 + 10) + " Td\n";
    for (int i = 0; i < zeilen; ++i) c += "(Zeile) '\n";
    return c + "ET\n";
}

// Calls from the host and replies go into one list, so that their order can be compared. `antwort`
// is set for replies only, and `daten` is filled for calls only.
struct Ereignis {
    QString art;  // "fortschritt" or "antwort"
    QVariantMap daten;
    std::optional<KanalAntwort> antwort;
};

// Plays the app's end of the channel against a real reader at the host's end. Tests send readings
// with lesen(), run the event loop with warteAufAntworten() and then look at what `ereignisse_`
// has collected.
class PdfTextTest : public ::testing::Test {
protected:
    // The application has to exist before anything else here, since the fonts and painters of the
    // test PDFs need it too.
    void SetUp() override {
        test::qtStarten();
        leser_.emplace();
        leser_->einrichten(leitung_.hostSeite);
        // The Kanal is a temporary; the handler has to go on receiving the progress messages after
        // it is gone.
        Kanal(QStringLiteral("kulisso/pdftext"), leitung_.appSeite)
            .setzeBehandler([this](const KanalAufruf& a, KanalErgebnis e) {
                ereignisse_.append({a.methode, a.argumente.toMap(), std::nullopt});
                e.wert();
            });
    }
    // The reader ends here, while the event list and the two ends of the channel that its messages
    // run through still exist.
    void TearDown() override { leser_.reset(); }

    // Sends "lesen" and records its reply beside the progress messages.
    void lesen(const QVariant& args) {
        // Returns at once, so several readings can be queued before the loop runs. The reply is
        // tied to `kontext_` because the callback writes into this fixture.
        leitung_.appSeite.rufe(QStringLiteral("kulisso/pdftext"), QStringLiteral("lesen"), args, &kontext_,
                               [this](const KanalAntwort& a) { ereignisse_.append({QStringLiteral("antwort"), {}, a}); });
    }
    bool warteAufAntworten(int n) {
        // `n` counts all replies since the start of the test, not those still to come. The limit
        // of 15 minutes leaves room for recognition on a slow machine.
        return QTest::qWaitFor([&] { return antworten().size() >= n; }, 900000);
    }
    // Replies in the order they arrived. Tests match them by index to the readings they sent,
    // which holds only as long as the reader answers in the order of the calls.
    QList<KanalAntwort> antworten() const {
        QList<KanalAntwort> a;
        for (const Ereignis& e : ereignisse_)
            if (e.antwort) a << *e.antwort;
        return a;
    }
    QList<qlonglong> fortschrittSeiten(const QString& id) const {
        QList<qlonglong> s;
        for (const Ereignis& e : ereignisse_)
            if (e.art == QLatin1String("fortschritt") && e.daten.value("id").toString() == id)
                s << e.daten.value("seite").toLongLong();
        return s;
    }
    // A reply without the key gives an empty list, so tests that expect no pages check a further
    // field of the reply as well.
    static QVariantList seiten(const KanalAntwort& a) { return a.wert.toMap().value("seiten").toList(); }

    KanalLeitung leitung_;
    // Optional, so that SetUp() can build it after the application and TearDown() can end it
    // before the other members.
    std::optional<host::PdfTextLeser> leser_;
    QObject kontext_;
    QList<Ereignis> ereignisse_;
};

}  // namespace

TEST_F(PdfTextTest, LiestEigenenTextZeilenSchriftenUndGescannteSeiten) {
    lesen(QVariantMap{{"daten", beispielPdf()}, {"id", "lesung-1"}, {"schriften", true}});
    ASSERT_TRUE(warteAufAntworten(1));
    const KanalAntwort a = antworten().first();
    ASSERT_TRUE(a.istWert()) << a.code.toStdString();
    const QVariantMap r = a.wert.toMap();
    EXPECT_EQ(r.value("anzahl").toLongLong(), 5);
    EXPECT_FALSE(r.value("abgebrochen").toBool());
    const QVariantList s = r.value("seiten").toList();
    ASSERT_EQ(s.size(), 5);

    // Page 1: own text, one line map per printed line, fonts from pdftohtml.
    const QVariantMap s1 = s[0].toMap();
    EXPECT_EQ(s1.value("seite").toLongLong(), 1);
    EXPECT_FALSE(s1.value("erkannt").toBool());
    EXPECT_TRUE(s1.value("text").toString().contains("Erster Akt, erste Szene"));
    const QVariantList z1 = s1.value("zeilen").toList();
    // The count is asserted, not just expected, because the elements are indexed next.
    ASSERT_EQ(z1.size(), 2);
    const QVariantMap kopf = z1[0].toMap(), kursiv = z1[1].toMap();
    EXPECT_EQ(kopf.value("t").toString(), "Erster Akt, erste Szene");
    // Positions are fractions of the page, here 72 / 595 = 0.121 of the width.
    EXPECT_NEAR(kopf.value("x").toDouble(), 72.0 / 595, 0.01);
    // y counts from the top and lies near the middle of the line, hence 95 for a baseline at 100.
    // The tolerance is about 12 points of 842.
    EXPECT_NEAR(kopf.value("y").toDouble(), 95.0 / 842, 0.015);
    EXPECT_NEAR(kopf.value("pt").toDouble(), 18, 1.0);
    EXPECT_FALSE(kopf.value("k").toBool());
    // Own text carries full confidence; recognised lines below only have to lie above 0.5 and at
    // most at 1.
    EXPECT_EQ(kopf.value("c").toDouble(), 1.0);
    EXPECT_EQ(kursiv.value("t").toString(), "Die Nacht ist kalt und still");
    EXPECT_NEAR(kursiv.value("pt").toDouble(), 12, 1.0);
    EXPECT_TRUE(kursiv.value("k").toBool());
    EXPECT_GT(kursiv.value("y").toDouble(), kopf.value("y").toDouble());

    // Page 2: only a picture; Tesseract reads both languages.
    const QVariantMap s2 = s[1].toMap();
    EXPECT_TRUE(s2.value("erkannt").toBool());
    const QString erkannt = s2.value("text").toString();
    // Single words are compared rather than whole lines, so a misread comma does not fail the
    // test.
    for (const char* wort : {"Guten", "Abend", "Damen", "Herren", "evening", "ladies", "gentlemen"})
        EXPECT_TRUE(erkannt.contains(QLatin1String(wort))) << wort << " in " << erkannt.toStdString();
    const QVariantList z2 = s2.value("zeilen").toList();
    ASSERT_EQ(z2.size(), 2);
    EXPECT_LT(z2[0].toMap().value("y").toDouble(), z2[1].toMap().value("y").toDouble());
    // The line's middle is near pixel 390 of 2526, or 0.154. The second line is 120 pixels lower,
    // or 0.048, so a tolerance of 0.03 cannot mistake one for the other.
    EXPECT_NEAR(z2[0].toMap().value("y").toDouble(), 390.0 / 2526, 0.03);
    EXPECT_GT(z2[0].toMap().value("c").toDouble(), 0.5);
    EXPECT_LE(z2[0].toMap().value("c").toDouble(), 1.0);
    // A picture says nothing of the font size, so `pt` stays 0.
    EXPECT_EQ(z2[0].toMap().value("pt").toDouble(), 0.0);

    // 19 characters go to recognition, 20 do not; a 4800-point page is never recognised.
    EXPECT_TRUE(s[2].toMap().value("erkannt").toBool());
    EXPECT_TRUE(s[2].toMap().value("text").toString().contains("Vorhang"));
    EXPECT_FALSE(s[3].toMap().value("erkannt").toBool());
    // Five characters alone would send this page to recognition, so the result here comes from its
    // size; its own text is kept.
    EXPECT_FALSE(s[4].toMap().value("erkannt").toBool());
    EXPECT_TRUE(s[4].toMap().value("text").toString().contains("Breit"));

    // Each page is reported exactly once, counted from 1 and in ascending order.
    EXPECT_EQ(fortschrittSeiten("lesung-1"), (QList<qlonglong>{1, 2, 3, 4, 5}));
    // Every progress message came before the reply.
    EXPECT_EQ(ereignisse_.last().art, "antwort");
}

TEST_F(PdfTextTest, OhneSchriftenUndOhneErkennung) {
    // Without "schriften" the fonts are not asked for, and page 3 with its 19 characters would be
    // recognised if "texterkennung" were not off.
    lesen(QVariantMap{{"daten", beispielPdf()}, {"texterkennung", false}, {"von", qlonglong(1)}, {"bis", qlonglong(3)}});
    ASSERT_TRUE(warteAufAntworten(1));
    const QVariantList s = seiten(antworten().first());
    ASSERT_EQ(s.size(), 3);
    for (const QVariant& seite : s) {
        EXPECT_FALSE(seite.toMap().value("erkannt").toBool());
        for (const QVariant& z : seite.toMap().value("zeilen").toList()) {
            EXPECT_EQ(z.toMap().value("pt").toDouble(), 0.0);
            // Page 1 has a line in italics, so this also shows that the mark comes only with
            // "schriften".
            EXPECT_FALSE(z.toMap().value("k").toBool());
        }
    }
    // The picture page keeps its (empty) own text and has no lines.
    EXPECT_TRUE(s[1].toMap().value("text").toString().trimmed().isEmpty());
    EXPECT_TRUE(s[1].toMap().value("zeilen").toList().isEmpty());
}

TEST_F(PdfTextTest, SeitenbereichWirdBegrenzt) {
    // Each page has 32 characters, above the limit of 20, so no page goes through the slow
    // recognition.
    const QByteArray pdf = machePdf({textSeite({"Seite eins mit genug Text darauf"}),
                                     textSeite({"Seite zwei mit genug Text darauf"}),
                                     textSeite({"Seite drei mit genug Text darauf"})});
    struct Fall {
        const char* id;
        QVariant von, bis;
        QList<qlonglong> seiten;
    };
    // Bounds outside the document are pulled to its ends, a reversed range reads nothing without
    // being an error, and a bound that is no number counts as absent: the string "2" gives all
    // three pages.
    const QList<Fall> faelle = {
        {"null-bis-ohne", qlonglong(0), QVariant(), {1, 2, 3}},
        {"minus-bis-99", qlonglong(-4), qlonglong(99), {1, 2, 3}},
        {"zwei-bis-zwei", qlonglong(2), qlonglong(2), {2}},
        {"drei-bis-eins", qlonglong(3), qlonglong(1), {}},
        {"falscher-typ", QStringLiteral("2"), QStringLiteral("2"), {1, 2, 3}},
    };
    for (const Fall& f : faelle) {
        QVariantMap args{{"daten", pdf}, {"id", QString::fromLatin1(f.id)}};
        // An invalid variant stands for a missing key, which is not the same as a key with an
        // empty value.
        if (f.von.isValid()) args.insert("von", f.von);
        if (f.bis.isValid()) args.insert("bis", f.bis);
        lesen(args);
    }
    ASSERT_TRUE(warteAufAntworten(faelle.size()));
    const QList<KanalAntwort> a = antworten();
    for (int i = 0; i < faelle.size(); ++i) {
        QList<qlonglong> gelesen;
        for (const QVariant& s : seiten(a[i])) gelesen << s.toMap().value("seite").toLongLong();
        EXPECT_EQ(gelesen, faelle[i].seiten) << faelle[i].id;
        EXPECT_EQ(fortschrittSeiten(faelle[i].id), faelle[i].seiten) << faelle[i].id;
        // `anzahl` is the page count of the document, whatever the range, even when no page was
        // read.
        EXPECT_EQ(a[i].wert.toMap().value("anzahl").toLongLong(), 3) << faelle[i].id;
    }
}

TEST_F(PdfTextTest, FehlerAntworten) {
    QTemporaryDir ordner;
    const QString offen = ordner.filePath("offen.pdf"), zu = ordner.filePath("zu.pdf");
    {
        // The inner scope closes the file, so that its content is on disk before qpdf opens it.
        QFile f(offen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(machePdf({textSeite({"Geheimer Text der Regie"})}));
    }
    QProcess qpdf;
    // The first password is the user's. It has to be non-empty: with an owner password alone the
    // file could still be opened without one.
    qpdf.start("qpdf", {"--encrypt", "nutzer", "besitzer", "256", "--", offen, zu});
    ASSERT_TRUE(qpdf.waitForFinished(30000));
    ASSERT_EQ(qpdf.exitCode(), 0) << qpdf.readAllStandardError().toStdString();
    QFile zuDatei(zu);
    ASSERT_TRUE(zuDatei.open(QIODevice::ReadOnly));
    const QByteArray gesperrt = zuDatei.readAll();

    struct Fall {
        const char* name;
        QVariant args;
        QString code;
    };
    // Missing bytes, bytes of another type and arguments that are no map all count as no data. An
    // empty byte array is data and fails only later, as not being a PDF.
    const QList<Fall> faelle = {
        {"ohne daten", QVariantMap{{"id", "x"}}, "keine-daten"},
        {"daten als Zahlenliste", QVariantMap{{"daten", QVariantList{qlonglong(37), qlonglong(80)}}}, "keine-daten"},
        {"keine Map", QVariantList{QByteArray("%PDF")}, "keine-daten"},
        {"keine PDF", QVariantMap{{"daten", QByteArray("Das ist kein PDF, nur Text.")}}, "keine-pdf"},
        {"leere Bytes", QVariantMap{{"daten", QByteArray()}}, "keine-pdf"},
        {"Kennwort", QVariantMap{{"daten", gesperrt}}, "gesperrt"},
    };
    for (const Fall& f : faelle) {
        const auto a = test::rufeUndWarte(leitung_.appSeite, "kulisso/pdftext", "lesen", f.args);
        ASSERT_TRUE(a) << f.name;
        EXPECT_TRUE(a->istFehler()) << f.name;
        EXPECT_EQ(a->code, f.code) << f.name;
        EXPECT_FALSE(a->details.isValid()) << f.name;
    }
    // An unknown method is answered as not implemented, which is a different reply from an error.
    const auto unbekannt = test::rufeUndWarte(leitung_.appSeite, "kulisso/pdftext", "drucken", QVariantMap{});
    ASSERT_TRUE(unbekannt);
    EXPECT_TRUE(unbekannt->istNichtImplementiert());
    // Cancelling without an id is no error either; it answers with an empty value.
    const auto ohneId = test::rufeUndWarte(leitung_.appSeite, "kulisso/pdftext", "abbrechen", QVariantMap{});
    ASSERT_TRUE(ohneId);
    EXPECT_TRUE(ohneId->istWert());
    EXPECT_FALSE(ohneId->wert.isValid());
}

// Files that unfold: a page of a few kilobytes of compressed content holding more lines
// than a page may, and more pages than a reading reads, are refused as too large
// (nothing kept); a range within the bound of the same file is read.
TEST_F(PdfTextTest, ZuGrosseDokumenteWerdenAbgelehnt) {
    const int viele = int(kPdfZeilenJeSeite) + 500;
    // The text starts at viele * 1.2 + 10, so the page's height leaves 30 points above it and all
    // lines lie on the page.
    const QByteArray zeilen = rohesPdf(1, zeilenInhalt(viele), QSizeF(200, viele * 1.2 + 40));
    // Keeps the case honest: the file itself must stay small, so that only its unfolded content
    // can be the reason for the refusal.
    ASSERT_LT(zeilen.size(), 8 * 1024);
    const QByteArray vieleSeiten = rohesPdf(int(kPdfSeitenHoechstens) + 1, "BT /F1 12 Tf 72 700 Td (Eine Seite mit genug Text darauf) Tj ET",
                                       QSizeF(595, 842));
    struct Fall {
        const char* name;
        QVariantMap args;
        QString code;  // empty: read
        int gelesen = 0;
    };
    const QList<Fall> faelle = {
        {"zeilen", {{"daten", zeilen}, {"texterkennung", false}}, QString::fromLatin1(kPdfZuGross)},
        {"seiten", {{"daten", vieleSeiten}, {"texterkennung", false}}, QString::fromLatin1(kPdfZuGross)},
        {"seiten im bereich", {{"daten", vieleSeiten}, {"texterkennung", false}, {"bis", qlonglong(2)}}, QString(), 2},
    };
    for (const Fall& f : faelle) {
        // Waits up to two minutes instead of the helper's usual 30 seconds.
        const auto a = test::rufeUndWarte(leitung_.appSeite, "kulisso/pdftext", "lesen", f.args, 120000);
        ASSERT_TRUE(a) << f.name;
        if (f.code.isEmpty()) {
            ASSERT_TRUE(a->istWert()) << f.name << ' ' << a->code.toStdString();
            EXPECT_EQ(seiten(*a).size(), f.gelesen) << f.name;
        } else {
            EXPECT_TRUE(a->istFehler()) << f.name;
            EXPECT_EQ(a->code, f.code) << f.name;
            EXPECT_TRUE(a->nachricht.startsWith(QStringLiteral("Die PDF ist zu groß"))) << a->nachricht.toStdString();
        }
    }
}

TEST_F(PdfTextTest, AbbruchUndReihenfolgeZweierLesungen) {
    QList<PdfSeite> viele;
    // 30 characters a page, enough to be read as own text without recognition.
    for (int i = 0; i < 6; ++i) viele << textSeite({QStringLiteral("Seite %1 mit genug eigenem Text").arg(i + 1)});
    const QByteArray pdf = machePdf(viele);
    // The first reading holds the queue with a recognised page; the second waits behind
    // it and is cancelled before it starts; the third runs after both.
    lesen(QVariantMap{{"daten", machePdf({bildSeite()})}, {"id", "erste"}});
    lesen(QVariantMap{{"daten", pdf}, {"id", "wartend"}});
    // Waiting for this answer runs the event loop, so the test relies on the recognition of the
    // first page taking longer than the round trip.
    ASSERT_TRUE(test::rufeUndWarte(leitung_.appSeite, "kulisso/pdftext", "abbrechen", QVariantMap{{"id", "wartend"}}));
    lesen(QVariantMap{{"daten", pdf}, {"id", "dritte"}});
    ASSERT_TRUE(warteAufAntworten(3));
    const QList<KanalAntwort> a = antworten();
    EXPECT_EQ(seiten(a[0]).size(), 1);
    // A cancelled reading is still answered, with a value and not an error: no pages and
    // `abgebrochen` set.
    EXPECT_TRUE(seiten(a[1]).isEmpty());
    EXPECT_TRUE(a[1].wert.toMap().value("abgebrochen").toBool());
    EXPECT_TRUE(fortschrittSeiten("wartend").isEmpty());
    EXPECT_EQ(seiten(a[2]).size(), 6);
    EXPECT_FALSE(a[2].wert.toMap().value("abgebrochen").toBool());

    // All of a reading's messages come before any of the next one's.
    QStringList folge;
    for (const Ereignis& e : ereignisse_)
        folge << (e.art == "antwort" ? QStringLiteral("antwort") : e.daten.value("id").toString());
    // One page for the first reading and its reply, then the bare reply of the cancelled one, then
    // six pages and the last reply.
    const QStringList erwartet = QStringList{"erste", "antwort", "antwort", "dritte", "dritte", "dritte",
                                             "dritte", "dritte", "dritte", "antwort"};
    EXPECT_EQ(folge, erwartet);
}

TEST(PdfLeseReihenfolge, GruppiertZeilenNachDerSechstelRegel) {
    // Boxes with the origin at the bottom left, as recognisers report them.
    auto stueck = [](double links, double unten, double hoehe, const char* text) {
        return ErkanntesStueck{links, unten, 0.1, hoehe, QString::fromUtf8(text), 0.9};
    };
    struct Fall {
        const char* name;
        QList<ErkanntesStueck> stuecke;
        QString text;
    };
    // Pieces of a line are sorted from left to right, and lines from top to bottom. In the last
    // case b lies 0.011 below a and joins its line; c lies 0.011 below b but 0.022 below a and
    // starts a new one. The distance thus counts from the line's first piece, not from the
    // nearest. "Titel" and "klein" have bottoms only 0.02 apart, but their middles are at 0.85 and
    // 0.79.
    const QList<Fall> faelle = {
        {"leer", {}, ""},
        {"zwei Woerter einer Zeile, rechts zuerst erkannt",
         {stueck(0.5, 0.80, 0.02, "Welt"), stueck(0.1, 0.805, 0.02, "Hallo")}, "Hallo Welt"},
        {"oben zuerst", {stueck(0.1, 0.2, 0.02, "unten"), stueck(0.1, 0.8, 0.02, "oben")}, "oben\nunten"},
        {"grosse Ueberschrift, kleine Zeile knapp darunter",
         {stueck(0.1, 0.80, 0.10, "Titel"), stueck(0.1, 0.78, 0.02, "klein")}, "Titel\nklein"},
        {"drittes nahe dem zweiten, nicht dem ersten",
         {stueck(0.1, 0.500, 0.02, "a"), stueck(0.3, 0.489, 0.02, "b"), stueck(0.5, 0.478, 0.02, "c")},
         "a b\nc"},
    };
    for (const Fall& f : faelle) EXPECT_EQ(host::leseReihenfolge(f.stuecke), f.text) << f.name;

    // The lines keep the recognition's order; y counts from the top.
    const auto zeilen = host::erkannteZeilen(faelle[1].stuecke);
    ASSERT_EQ(zeilen.size(), 2);
    EXPECT_EQ(zeilen[0].t, "Welt");
    // y is the middle of the box: 0.80 + 0.02 / 2 = 0.81 from below, so 0.19 from the top.
    EXPECT_NEAR(zeilen[0].y, 1 - 0.81, 1e-9);
    EXPECT_EQ(zeilen[0].pt, 0.0);
    EXPECT_FALSE(zeilen[0].k);
}

// Needs the German and English data of Tesseract on the machine. Tags without installed data are
// dropped, and when none is left both languages are used.
TEST(PdfSprachen, NurInstallierteSonstDeutschUndEnglisch) {
    EXPECT_EQ(host::tesseractSprachen({"de-DE", "en-US"}), "deu+eng");
    EXPECT_EQ(host::tesseractSprachen({"en-US", "xx-XX"}), "eng");
    EXPECT_EQ(host::tesseractSprachen({"xx-XX"}), "deu+eng");
    EXPECT_EQ(host::tesseractSprachen({}), "deu+eng");
}
