// The PDF text client against the host's real service over the channel: a libretto PDF
// with italic stage directions and a scanned page becomes text with page marks,
// parentheses and the recognised words; progress, ids, cancelling with the pages read,
// the host's errors and a platform without the service.
#include "gemeinsam/libretto_pdf.h"
#include "pdf_text_leser.h"
#include "utils/uebertitel/lage.h"
#include "services/uebertitel/pdf_text.h"
#include "l10n/app_localizations.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace kulisso;

namespace {

using PdfMaler = kulisso::test::PdfMaler;
using kulisso::test::librettoPdf;
using kulisso::test::librettoSeite;
using kulisso::test::librettoSchrift;
using kulisso::test::scanSeite;

struct PhLauf {
    QString id;
    QList<std::pair<int, int>> fortschritt;
    bool idVorFortschritt = true;
    std::optional<PdfLesungAntwort> antwort;
};

class PdfTextHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        dienst_.emplace();
        dienst_->einrichten(leitung_.hostSeite);
        leser_.emplace(Kanal(QStringLiteral("kulisso/pdftext"), leitung_.appSeite));
    }
    void TearDown() override {
        leser_.reset();
        dienst_.reset();
    }

    // Starts a reading; `beiFortschritt` runs after each progress report is recorded.
    PhLauf& lesen(const QByteArray& pdf, int von, std::optional<int> bis, bool schriften,
                  std::function<void(PhLauf&)> beiFortschritt = {}) {
        laeufe_.push_back(std::make_unique<PhLauf>());
        PhLauf& lauf = *laeufe_.back();
        leser_->lesen(
            pdf, von, bis,
            [&lauf, beiFortschritt](int seite, int letzte) {
                if (lauf.id.isEmpty()) lauf.idVorFortschritt = false;
                lauf.fortschritt.append({seite, letzte});
                if (beiFortschritt) beiFortschritt(lauf);
            },
            [&lauf](const QString& id) { lauf.id = id; }, schriften, &kontext_,
            [&lauf](const PdfLesungAntwort& a) { lauf.antwort = a; });
        return lauf;
    }
    static bool warte(const PhLauf& lauf) {
        // Recognition on a loaded machine: generous.
        return QTest::qWaitFor([&] { return lauf.antwort.has_value(); }, 900000);
    }

    KanalLeitung leitung_;
    std::optional<host::PdfTextLeser> dienst_;
    std::optional<PdfTextLeser> leser_;
    QObject kontext_;
    std::vector<std::unique_ptr<PhLauf>> laeufe_;
};

}  // namespace

TEST_F(PdfTextHostTest, TextbuchMitRegieanweisungenUndGescannterSeite) {
    const QByteArray pdf = librettoPdf({librettoSeite,
                                  scanSeite(QStringLiteral("Guten Abend, meine Damen und Herren"),
                                         QStringLiteral("Good evening, ladies and gentlemen")),
                                  [](QPainter& m) {
                                      m.setFont(librettoSchrift(14));
                                      m.drawText(72, 100, QStringLiteral("Ende des ersten Aktes, Vorhang."));
                                  }});
    const QString vorher = prozessSprache();
    setzeSprache("de");
    PhLauf& lauf = lesen(pdf, 1, std::nullopt, true);
    // The id is there before anything was sent, so the caller can cancel at once.
    EXPECT_EQ(lauf.id, "lesung-1");
    EXPECT_EQ(leser_->laufende(), 1);
    ASSERT_TRUE(warte(lauf));
    ASSERT_TRUE(lauf.antwort->lesung) << lauf.antwort->fehler->code.toStdString();
    EXPECT_EQ(leser_->laufende(), 0);
    EXPECT_TRUE(lauf.idVorFortschritt);
    // Before the first report the screen shows page 0 of the page count; then each page.
    EXPECT_EQ(pdfFortschrittText(1 - 1, 3), "Liest Seite 0 von 3");
    EXPECT_EQ(lauf.fortschritt, (QList<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));

    const PdfLesung& l = *lauf.antwort->lesung;
    EXPECT_EQ(l.anzahl, 3);
    ASSERT_EQ(l.seiten.size(), 3);
    EXPECT_EQ(l.erkannte(), 1);
    EXPECT_FALSE(l.ohneText());
    EXPECT_TRUE(l.seiten[1].erkannt);
    // The italic lines carry their slant through the channel.
    ASSERT_EQ(l.seiten[0].zeilen.size(), 4);
    EXPECT_FALSE(l.seiten[0].zeilen[0].k);
    EXPECT_TRUE(l.seiten[0].zeilen[1].k);
    EXPECT_TRUE(l.seiten[0].zeilen[2].k);

    const LageLesung lage = seitenNachLage(l.seiten);
    EXPECT_EQ(lage.unsichere, 0);
    EXPECT_EQ(lage.uebergrosse, 0);
    EXPECT_EQ(lage.seiten[0].text, QStringLiteral("ANNA: Wo warst du so lange?\n(Er tritt ans Fenster\n"
                                                  "und sieht hinaus)\nPAUL: Draussen im Regen."));
    const QString text = textAusSeiten(lage.seiten);
    setzeSprache(vorher);
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("‹ Seite 1 ›\nANNA: Wo warst du so lange?\n(Er tritt")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("\n\n‹ Seite 2 ›\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("\n\n‹ Seite 3 ›\nEnde des ersten Aktes, Vorhang."))) << text.toStdString();
    for (const char* wort : {"Guten", "Abend", "Damen", "Herren", "evening", "ladies", "gentlemen"})
        EXPECT_TRUE(lage.seiten[1].text.contains(QLatin1String(wort))) << wort << " in " << text.toStdString();

    // The next reading of the run has the next id; without fonts no line is italic, and
    // the range is the host's to clamp.
    PhLauf& zweite = lesen(pdf, 3, 9, false);
    EXPECT_EQ(zweite.id, "lesung-2");
    ASSERT_TRUE(warte(zweite));
    ASSERT_TRUE(zweite.antwort->lesung);
    ASSERT_EQ(zweite.antwort->lesung->seiten.size(), 1);
    EXPECT_EQ(zweite.antwort->lesung->seiten[0].seite, 3);
    EXPECT_EQ(zweite.fortschritt, (QList<std::pair<int, int>>{{3, 3}}));

    // A report that comes after its reading has ended changes nothing.
    const int vorherBerichte = lauf.fortschritt.size();
    std::optional<KanalAntwort> spaet;
    leitung_.hostSeite.rufe("kulisso/pdftext", "fortschritt",
                            QVariantMap{{"id", "lesung-1"}, {"seite", qlonglong(2)}, {"von", qlonglong(1)}, {"bis", qlonglong(3)}},
                            &kontext_, [&](const KanalAntwort& a) { spaet = a; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return spaet.has_value(); }, 60000));
    EXPECT_TRUE(spaet->istWert());
    EXPECT_EQ(lauf.fortschritt.size(), vorherBerichte);
}

TEST_F(PdfTextHostTest, AbbruchBehaeltDieGelesenenSeiten) {
    const QByteArray pdf = librettoPdf({scanSeite(QStringLiteral("Erste Seite der Partitur"), QStringLiteral("Guten Abend")),
                                  scanSeite(QStringLiteral("Zweite Seite der Partitur"), QStringLiteral("Good evening")),
                                  scanSeite(QStringLiteral("Dritte Seite der Partitur"), QStringLiteral("Gute Nacht"))});
    std::optional<std::optional<PdfTextFehler>> abbruch;
    // Cancelled once the first page is done; each further page takes a whole recognition,
    // far longer than the cancel takes to arrive.
    PhLauf& lauf = lesen(pdf, 1, std::nullopt, false, [&](PhLauf& l) {
        if (l.fortschritt.size() == 1)
            leser_->abbrechen(l.id, [&](std::optional<PdfTextFehler> f) { abbruch = f; });
    });
    ASSERT_TRUE(warte(lauf));
    ASSERT_TRUE(abbruch.has_value());
    EXPECT_FALSE(abbruch->has_value());
    ASSERT_TRUE(lauf.antwort->lesung);
    const PdfLesung& l = *lauf.antwort->lesung;
    EXPECT_EQ(l.anzahl, 3);
    ASSERT_GE(l.seiten.size(), 1);
    EXPECT_LT(l.seiten.size(), 3);
    EXPECT_EQ(l.seiten.size(), lauf.fortschritt.size());
    EXPECT_TRUE(l.seiten[0].text.contains("Erste")) << l.seiten[0].text.toStdString();
    EXPECT_TRUE(l.seiten[0].erkannt);
    EXPECT_EQ(leser_->laufende(), 0);
}

TEST_F(PdfTextHostTest, FehlerDesHostsUndFehlenderDienst) {
    struct Fall {
        const char* name;
        QByteArray daten;
        QString code;
    };
    const QList<Fall> faelle = {
        {"keine PDF", QByteArray("Das ist kein PDF, nur Text."), "keine-pdf"},
        {"leer", QByteArray(), "keine-pdf"},
    };
    for (const Fall& f : faelle) {
        PhLauf& lauf = lesen(f.daten, 1, std::nullopt, true);
        ASSERT_TRUE(warte(lauf)) << f.name;
        ASSERT_TRUE(lauf.antwort->fehler) << f.name;
        EXPECT_FALSE(lauf.antwort->lesung) << f.name;
        EXPECT_FALSE(lauf.antwort->fehler->nichtVerfuegbar) << f.name;
        EXPECT_EQ(lauf.antwort->fehler->code, f.code) << f.name;
        EXPECT_FALSE(lauf.antwort->fehler->nachricht.isEmpty()) << f.name;
        EXPECT_TRUE(lauf.fortschritt.isEmpty()) << f.name;
    }
    EXPECT_EQ(leser_->laufende(), 0);

    // A platform without the service: the host's end has no handler for the channel.
    dienst_.reset();
    leitung_.hostSeite.setzeBehandler(QStringLiteral("kulisso/pdftext"), {});
    Bote ohneGegenueber;
    for (PdfTextLeser* ohne : {&*leser_, new PdfTextLeser(Kanal(QStringLiteral("kulisso/pdftext"), ohneGegenueber), &kontext_),
                               new PdfTextLeser(Kanal(), &kontext_)}) {
        laeufe_.push_back(std::make_unique<PhLauf>());
        PhLauf& lauf = *laeufe_.back();
        ohne->lesen(QByteArray("%PDF-1.4"), 1, std::nullopt, [&lauf](int s, int b) { lauf.fortschritt.append({s, b}); },
                    [&lauf](const QString& id) { lauf.id = id; }, false, nullptr,
                    [&lauf](const PdfLesungAntwort& a) { lauf.antwort = a; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return lauf.antwort.has_value(); }, 60000));
        ASSERT_TRUE(lauf.antwort->fehler);
        EXPECT_TRUE(lauf.antwort->fehler->nichtVerfuegbar);
        EXPECT_EQ(ohne->laufende(), 0);
        // Cancelling where there is no service is no failure.
        std::optional<std::optional<PdfTextFehler>> abbruch;
        ohne->abbrechen(lauf.id, [&](std::optional<PdfTextFehler> f) { abbruch = f; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return abbruch.has_value(); }, 60000));
        EXPECT_FALSE(abbruch->has_value());
    }
}

TEST_F(PdfTextHostTest, AntwortNachVerschwundenemKontextFaelltWeg) {
    const QByteArray pdf = librettoPdf({[](QPainter& m) {
        m.setFont(librettoSchrift(14));
        m.drawText(72, 100, QStringLiteral("Eine Seite mit genug eigenem Text."));
    }});
    bool beantwortet = false;
    auto weg = std::make_unique<QObject>();
    leser_->lesen(pdf, 1, std::nullopt, {}, {}, false, weg.get(), [&](const PdfLesungAntwort&) { beantwortet = true; });
    weg.reset();
    // A second reading queued behind it: when it is answered, the first was too.
    PhLauf& danach = lesen(pdf, 1, std::nullopt, false);
    ASSERT_TRUE(warte(danach));
    EXPECT_FALSE(beantwortet);
    EXPECT_EQ(leser_->laufende(), 0);
}
