// The department plan read back with pdfinfo, pdftotext and Qt's own reader, and the
// scenery rules it prints: groups by bar and place, loads as kilograms, where a narrow
// piece hangs.

#include "gemeinsam/pdf_lesen.h"
#include "l10n/app_localizations.h"
#include "utils/gewerk/gewerk_pdf.h"
#include "utils/technik/buehnenbild.h"

#include <QBuffer>
#include <QDate>
#include <QPdfDocument>

#include <gtest/gtest.h>

using namespace kulisso;
using kulisso::test::PdfGelesen;
using kulisso::test::Sprache;

namespace {

// Renders one department's plan to PDF bytes. The date is fixed, so the printed "Stand 15.12.2026"
// can be compared word for word on any day. An absent production is passed on as it is, since the
// generator has to answer that case too.
QByteArray plan(const std::optional<Production>& p, const QString& key, const QString& sprache = "de") {
    return GewerkPdf::erzeugen(p, key, texteFuer(sprache, ""), QDate(2026, 12, 15));
}

// The limit stays optional: a bar without one and a bar with a limit of 0 print differently, and
// the load test below needs both.
Zug bar(const QString& name, std::optional<double> traglast) {
    Zug z;
    z.name = name;
    z.traglast = traglast;
    return z;
}

// A piece names its place by text, not by an id, and its load is free text such as "12,5 kg" or
// "schwer". Matching the bar and reading the number are left to the code under test.
RigItem teil(const QString& ort, const QString& inhalt, const QString& last = {}) {
    RigItem r;
    r.bar = ort;
    r.content = inhalt;
    r.load = last;
    return r;
}

}  // namespace

// Groups come in a fixed order: the bars as the production lists them, then the other places by
// first appearance, and the pieces without a place last, although "Kiste" stands before "gasse l"
// in the plan.
TEST(Buehnenbild, GruppenUndWo) {
    Production p;
    p.zuege = {bar("Zug 1", 500), bar("Zug 2", std::nullopt)};
    Zug gasse = bar("Gasse L", std::nullopt);
    gasse.gasse = true;
    p.zuege << gasse;
    // Places match without regard to case or outer blanks, so " zug 1" falls under "Zug 1" and
    // both spellings of the side stage share one group. A bar's group carries the bar's name, any
    // other group the spelling of its first piece.
    p.rigPlan = {teil(" zug 1", "Wald"), teil("Seitenbühne", "Tisch"), teil("", "Kiste"), teil("gasse l", "Leiter"),
                 teil("seitenbühne ", "Stuhl")};
    const QList<BuehnenbildGruppe> g = buehnenbildGruppen(p);
    ASSERT_EQ(g.size(), 5);
    EXPECT_EQ(g[0].name, u"Zug 1");
    EXPECT_EQ(g[0].teile.size(), 1);
    EXPECT_TRUE(g[1].teile.isEmpty());  // a bar without pieces keeps its group
    EXPECT_EQ(g[2].name, u"Seitenbühne");
    EXPECT_EQ(g[2].teile.size(), 2);
    EXPECT_EQ(g[3].name, u"gasse l");  // a wing is an ordinary place
    EXPECT_EQ(g[4].name, u"");
    EXPECT_EQ(g[4].teile[0]->content, u"Kiste");

    Sprache de("de");
    RigItem r;
    r.breite = 4;
    // On a stage 24 m wide the edge is 12 m from the middle. A piece 4 m wide reaches 2 m to each
    // side, so its centre can lie at 10 m at most, and 11 prints as 10.
    r.mitteM = 11;
    EXPECT_EQ(rigWoText(r, 24), QString::fromUtf8("10 m rechts · 4 m breit"));  // held on the stage
    // Less than the printed precision: it has to read as the middle, not as 0 m to the left.
    r.mitteM = -0.004;
    EXPECT_EQ(rigWoText(r, 24), QString::fromUtf8("Mitte · 4 m breit"));
    // A width without a centre counts as hanging in the middle.
    r.mitteM.reset();
    EXPECT_EQ(rigWoText(r, 24), QString::fromUtf8("Mitte · 4 m breit"));
    // A piece as wide as the stage leaves no place to tell, so the text is empty.
    r.breite = 24;
    EXPECT_EQ(rigWoText(r, 24), u"");
    r.breite = 2.5;
    // A negative centre lies to the left, and the sign turns into the word. The German text writes
    // 2.5 with a comma.
    r.mitteM = -3;
    EXPECT_EQ(rigWoText(r, 24), QString::fromUtf8("3 m links · 2,5 m breit"));
}

TEST(GewerkPdf, TitelKopfFussUndTabellen) {
    Sprache de("de");
    Production p;
    p.name = "Spielzeit 24/25";
    PropItem kaputt;
    kaputt.name = "Degen";
    kaputt.status = "kaputt";
    PropItem ohne;
    ohne.name = "Brief";
    ohne.status = "";
    p.propPlan = {kaputt, ohne};
    const PdfGelesen pdf(plan(p, "requisiten"));
    EXPECT_EQ(pdf.feld("Title"), QString::fromUtf8("Requisitenliste · Spielzeit 24/25"));
    EXPECT_EQ(pdf.feld("Author"), u"Kulisso");
    EXPECT_EQ(pdf.lage(1), u"quer");
    // A4 lying on its side, in points. Both the exact and the rounded size are accepted.
    EXPECT_TRUE(pdf.info().contains("841.89 x 595.28") || pdf.info().contains("842 x 595")) << pdf.info().toStdString();
    const QString t = pdf.text();
    for (const char* s : {"REQUISIT", "BEREITSTELLUNG", "VERANTW.", "Kaputt", "Degen", "Requisiten · Stand 15.12.2026",
                          "Seite 1 von 1 · Kulisso"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains("Offen"));  // an empty status prints empty

    // A channel whose role is gone prints an empty role cell; the flat lists keep their
    // German titles and heads in English, and so the whole page is German, its foot too.
    Sprache en("en");
    Role kim;
    kim.id = "r1";
    kim.name = "Tosca";
    p.roles = {kim};
    MicChannel a;
    a.number = "1";
    a.roleId = "r1";
    MicChannel b;
    b.number = "2";
    // No role has this id, so the lookup by roleId finds nothing for the second channel, while the
    // first finds "Tosca".
    b.roleId = "weg";
    b.actor = "Ana";
    p.micPlan = {a, b};
    const PdfGelesen mikro(plan(p, "audio", "en"));
    const QString mt = mikro.text();
    EXPECT_TRUE(mikro.feld("Title").startsWith("Mikrofonplan"));
    EXPECT_TRUE(mt.contains("Tosca"));
    EXPECT_TRUE(mt.contains("Audio · Stand 15.12.2026"));
    EXPECT_TRUE(mt.contains("Seite 1 von 1 · Kulisso")) << mt.toStdString();
    // The video plan does follow the language asked for, unlike the microphone list above.
    EXPECT_EQ(GewerkPdf::titleFor("video", texteFuer("en", "")), QString::fromUtf8("Video · output and surface plan"));

    // Without a production: the empty note and an empty production name.
    const PdfGelesen leer(plan(std::nullopt, "licht"));
    // The separator stays in the title even with no name behind it.
    EXPECT_EQ(leer.feld("Title"), QString::fromUtf8("Scheinwerferliste ·"));
    EXPECT_TRUE(leer.text().contains("Keine Scheinwerfer erfasst."));
}

// Enough rows for a first, a middle and a last page, so that what repeats (column heads, page
// foot) can be told from what stands once (the plan's head).
TEST(GewerkPdf, LangeListeWiederholtDenKopfAufJederSeite) {
    Sprache de("de");
    Production p;
    p.name = "Tosca";
    for (int i = 0; i < 140; ++i) {
        Fixture f;
        f.channel = QString::number(i + 1);
        // Names count from 0 and channels from 1, so the last of the 140 rows is channel 140 with
        // the name "PAR 139".
        f.name = QStringLiteral("PAR %1").arg(i);
        p.fixtures << f;
    }
    const QByteArray bytes = plan(p, "licht");
    const PdfGelesen pdf(bytes);
    const int n = pdf.seiten();
    // With fewer pages the loop below would not reach a page that is neither the first nor the
    // last.
    ASSERT_GE(n, 3);
    for (int k = 1; k <= n; ++k) {
        const QString t = pdf.text(k);
        EXPECT_TRUE(t.contains("BEZEICHNUNG")) << k;
        EXPECT_TRUE(t.contains(QStringLiteral("Seite %1 von %2 · Kulisso").arg(k).arg(n))) << k;
        EXPECT_EQ(t.contains("Licht · Stand"), k == 1) << k;  // the head once
    }
    // The document reads from this buffer, so the buffer is declared first and destroyed last. Its
    // data has to be set before it is opened.
    QBuffer puffer;
    puffer.setData(bytes);
    puffer.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&puffer);
    ASSERT_EQ(doc.status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(doc.pageCount(), n);
    EXPECT_NEAR(doc.pagePointSize(0).width(), 841.89, 1.0);
    // Qt counts pages from 0, the text reader above from 1. The last row on the last page shows
    // that nothing was cut off at the end.
    EXPECT_TRUE(doc.getAllText(n - 1).text().contains("PAR 139"));
}

TEST(GewerkPdf, BuehnenbildGruppenLastenUndWo) {
    const auto text = [](const Production& p, const QString& sprache) {
        Sprache s(sprache);
        // Narrow columns wrap: compared with every run of white space as one blank.
        return PdfGelesen(plan(p, "technik", sprache)).text().simplified();
    };
    Production p;
    // One bar for each case of the load text: a limit exceeded, no limit at all, a limit of 0, and
    // a limit with a load that cannot be read.
    p.zuege = {bar("Zug 3", 500), bar("Zug 4", std::nullopt), bar("Zug 5", 0), bar("Zug 6", 800)};
    RigItem schmal = teil("Zug 4", "Fenster", "12,5 kg");
    schmal.breite = 4;
    schmal.mitteM = 11;
    schmal.abhaengung = "Ketten";
    RigItem stehend = teil("Unterbühne", "Podest", "40 kg");
    // The place is not among the bars, so the piece stands, and this text must not reach the page.
    stehend.abhaengung = "nie gedruckt";
    // "zug 3" in small letters has to add to "Zug 3": 300 + 250 = 550 kg against 500. "Zug 4" sums
    // 12.5 + 10 = 22.5 kg. On "Zug 6" the word "schwer" gives no number, so the sum stays at 250
    // kg and is marked as unknown.
    p.rigPlan = {teil("Zug 3", "Prospekt", "300 kg"), teil("zug 3", "Wand", "250 kg"), schmal, teil("Zug 4", "Lampe", "10 kg"),
                 teil("Zug 5", "Tuch", "99 kg"), stehend, teil("", "Kiste"), teil("Zug 6", "Wolke", "250 kg"),
                 teil("Zug 6", "Mond", "schwer")};
    const QString de = text(p, "de");
    // A load it cannot read: the bar is not shown within its limit, but as unknown.
    EXPECT_TRUE(de.contains(QString::fromUtf8("250 von 800 kg · Last unbekannt"))) << de.toStdString();
    EXPECT_TRUE(de.contains(QString::fromUtf8("550 von 500 kg · zu schwer"))) << de.toStdString();
    EXPECT_TRUE(de.contains("22,5 kg"));
    // A limit of 0 is printed, but a load above it is not called too heavy.
    EXPECT_TRUE(de.contains("99 von 0 kg"));
    EXPECT_FALSE(de.contains(QString::fromUtf8("99 von 0 kg · zu schwer")));
    EXPECT_TRUE(de.contains(QString::fromUtf8("10 m rechts · 4 m breit")));
    // Comes from the pieces for which no width was set; the window is the one piece here with a
    // width of its own.
    EXPECT_TRUE(de.contains("ganze Breite"));
    EXPECT_TRUE(de.contains("Ohne Ort"));
    EXPECT_TRUE(de.contains("Ketten"));
    EXPECT_FALSE(de.contains("nie gedruckt"));  // a standing piece has no rigging
    EXPECT_TRUE(de.contains(QString::fromUtf8("ABHÄNGUNG")));
    const QString en = text(p, "en");
    EXPECT_TRUE(en.contains(QString::fromUtf8("550 of 500 kg · too heavy"))) << en.toStdString();
    EXPECT_TRUE(en.contains(QString::fromUtf8("250 of 800 kg · load unknown"))) << en.toStdString();
    EXPECT_TRUE(en.contains("full width"));
    EXPECT_TRUE(en.contains("RIGGING"));
    EXPECT_TRUE(en.contains("Stage · As of"));

    EXPECT_TRUE(text(Production(), "en").contains("No scenery recorded."));
}
