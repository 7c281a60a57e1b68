// The four PDFs of sound and video, read back with poppler's tools and qpdf: metadata,
// page sizes, the texts and their order, the colours of socket cells on a rendered page,
// the ground plan as a picture, and the example production.

#include "utils/ton_video/inputliste_pdf.h"
#include "utils/ton_video/mikro_szenen_pdf.h"
#include "utils/ton_video/stageplot_pdf.h"
#include "utils/ton_video/video_flaechen_pdf.h"

#include "gemeinsam/pdf_lesen.h"
#include "gemeinsam/werkzeug.h"
#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/beispiel/demo_produktion.h"
#include "utils/grundbuehne/grundbuehne_bilder.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace kulisso;
using test::PdfGelesen;

namespace {

// Switches the process-wide language for one test.
struct Sprache {
    explicit Sprache(const char* code) : vorher(texte().localeName()) { setzeSprache(QString::fromLatin1(code)); }
    ~Sprache() { setzeSprache(vorher); }
    QString vorher;
};

// Page k's size in points, as pdfinfo reads it.
QSizeF seite(const PdfGelesen& pdf, int k) {
    const auto m = QRegularExpression(QStringLiteral("Page\\s+%1 size:\\s+([0-9.]+) x ([0-9.]+)").arg(k)).match(pdf.info());
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

void pruefeDatei(const PdfGelesen& pdf, const QString& titel) {
    EXPECT_EQ(pdf.feld("Title"), titel);
    EXPECT_EQ(pdf.feld("Author"), u"Kulisso");
    const test::Gelesen q = pdf.qpdf();
    EXPECT_EQ(q.code, 0) << q.ausgabe.toStdString();
}

QString ohneLuecken(QString t) { return t.simplified(); }

// The text with each table row on a line of its own, runs of blanks as one.
QString zeilen(const PdfGelesen& pdf) {
    QString t = test::ausfuehren("pdftotext", {"-layout", pdf.pfad(), "-"}).ausgabe;
    t.replace(QRegularExpression(" {2,}"), " ");
    return t;
}

}  // namespace

TEST(InputlistePdf, LeerUndVoll) {
    test::werkzeug("pdftotext");
    Sprache de("de");
    Production leer;
    leer.name = "Spring Gala";
    {
        const PdfGelesen pdf(inputlistePdfBytes(leer));
        pruefeDatei(pdf, "Inputliste · Spring Gala");
        EXPECT_EQ(pdf.seiten(), 1);
        EXPECT_NEAR(seite(pdf, 1).width(), 841.89, 0.5);
        EXPECT_NEAR(seite(pdf, 1).height(), 595.28, 0.5);
        const QString t = pdf.text();
        EXPECT_TRUE(t.contains("Noch keine Eingänge."));
        EXPECT_TRUE(t.contains("0 Eingänge · Stand " + QDate::currentDate().toString("dd.MM.yyyy")));
        EXPECT_TRUE(t.contains("Rot: Buchse doppelt gesteckt oder Kanal doppelt vergeben"));
        EXPECT_FALSE(t.contains("Stageboxen"));
    }

    Production p;
    p.name = "Gala";
    p.stageboxen = {Stagebox{.name = "SB1", .ort = "Bühne links", .buchsen = 20}};
    p.inputliste = {TonEingang{.kanal = "1", .quelle = "Kick", .stagebox = "SB1", .buchse = "3", .notiz = "Funk"},
                    TonEingang{.kanal = "1", .quelle = "Snare", .stagebox = "SB1", .buchse = "3"},
                    TonEingang{.kanal = "5", .quelle = "Tom", .stagebox = "SB1", .buchse = "3"},
                    TonEingang{.kanal = "6", .quelle = "Vox", .stagebox = "SB1", .buchse = "7", .phantom = true},
                    TonEingang{.kanal = "9", .quelle = "", .stagebox = "SB1", .buchse = "x"}};
    p.ausgaenge = {TonAusgang{.weg = "Mon 1", .art = "Wedge", .stagebox = "SB1", .buchse = "A3"},
                   TonAusgang{.weg = "Aux", .stagebox = "SB1", .buchse = "Aux"}};
    const QByteArray bytes = inputlistePdfBytes(p);
    const PdfGelesen pdf(bytes);
    const QString t = ohneLuecken(pdf.text());
    EXPECT_TRUE(t.contains("Funk · Doppelt gesteckt · Kanal doppelt")) << t.toStdString();
    EXPECT_TRUE(t.contains("20 Buchsen · 8 Ausgänge"));
    EXPECT_TRUE(t.contains("Bühne links"));
    EXPECT_TRUE(t.contains("Ohne Buchse: 9"));
    EXPECT_TRUE(t.contains("Ausgänge ohne Nummer: Aux"));
    EXPECT_TRUE(t.contains("A3 Mon 1 Wedge"));
    // A socket with three inputs shows two.
    // A socket with three inputs shows two: each source once in the table, the first two
    // again in the grid.
    EXPECT_EQ(t.count("Snare"), 2);
    EXPECT_EQ(t.count("Tom"), 1);
    // 20 sockets make three grid rows: the cells 17 to 20 and nothing after.
    EXPECT_TRUE(t.contains("17 18 19 20"));
    EXPECT_FALSE(t.contains(" 21 "));
    const QImage bild = pdf.bild(1, 40);
    EXPECT_GT(test::pixelMit(bild, 0xFFE1F5EE), 20);  // one input: light green
    EXPECT_GT(test::pixelMit(bild, 0xFFFCEBEB), 20);  // three inputs: light red

    Sprache en("en");
    const QString englisch = ohneLuecken(PdfGelesen(inputlistePdfBytes(p)).text());
    EXPECT_TRUE(englisch.contains("SOURCE") && englisch.contains("SOCKET"));
    EXPECT_TRUE(englisch.contains("48 V"));
    EXPECT_TRUE(QRegularExpression("\\b6 Vox .*\\bja\\b").match(englisch).hasMatch()) << englisch.toStdString();
    EXPECT_TRUE(englisch.contains("Red: socket used twice or channel assigned twice"));
}

TEST(InputlistePdf, LangeListeUndRiesigeBox) {
    Sprache de("de");
    Production p;
    for (int i = 1; i <= 90; ++i)
        p.inputliste << TonEingang{.kanal = QString::number(i), .quelle = QStringLiteral("Quelle %1").arg(i), .stagebox = "SB",
                                   .buchse = QString::number(i)};
    p.inputliste << TonEingang{.kanal = "99", .quelle = "Vertippt", .stagebox = "SB", .buchse = "99999"};
    const PdfGelesen pdf(inputlistePdfBytes(p));
    ASSERT_GE(pdf.seiten(), 3);
    EXPECT_TRUE(pdf.text(2).contains("KANAL"));  // the heading row repeats
    // Socket 99999 lies beyond the grid: it is listed, not hidden.
    EXPECT_TRUE(ohneLuecken(pdf.text()).contains("Ohne Buchse: Vertippt"));
}

TEST(MikroSzenenPdf, ZweiLaeufe) {
    Sprache de("de");
    Production p;
    p.name = "Tosca 2026";
    p.roles = {Role{.id = "r1", .name = "Tosca"}};
    for (int i = 0; i < 19; ++i) p.scenes << Scene{.id = QStringLiteral("s%1").arg(i), .title = i == 18 ? "" : QStringLiteral("Bild %1: Kirche").arg(i + 1)};
    MicChannel a{.number = "1", .roleId = "r1", .pack = "TX"}, b{.number = "2", .actor = "Chor", .pack = "TX"};
    a.szenen.insert("s0", true);
    a.szenen.insert("s18", true);
    b.szenen.insert("s1", true);
    p.micPlan = {a, b};
    Cue auf{.num = "3", .gewerk = "audio", .title = "Arie"};
    auf.tagValues.insert("au_aktion", {"Mikro auf"});
    auf.rollen = QStringList{"r1"};
    p.scenes[0].cues = {auf};
    const PdfGelesen pdf(mikroSzenenPdfBytes(p));
    pruefeDatei(pdf, "Mikrofon-Szenenplan · Tosca 2026");
    const QString t = ohneLuecken(pdf.text());
    EXPECT_TRUE(t.contains("MIKROFON"));
    EXPECT_TRUE(t.contains("1 · Tosca") && t.contains("2 · Chor"));
    // 19 scenes: a second table headed by 19 alone (its empty title shows its number).
    const QString z = zeilen(pdf);
    EXPECT_TRUE(z.contains("MIKROFON 19\n")) << z.toStdString();
    EXPECT_TRUE(t.contains("an (H)"));
    EXPECT_TRUE(t.contains("an * (H)"));
    EXPECT_TRUE(t.contains("OFFEN"));
    EXPECT_TRUE(t.contains("Umhängen"));
    EXPECT_TRUE(t.contains("Kanal 1: von 1 · Tosca an 2 · Chor, zwischen Bild 1: Kirche und Bild 2: Kirche"));
    EXPECT_TRUE(t.contains("Kanal 1: von 2 · Chor an 1 · Tosca, zwischen Bild 2: Kirche und 19"));
    // The cue run: its own head, the scene's title before the colon.
    EXPECT_TRUE(t.contains("Mikrofone je Cue"));
    EXPECT_TRUE(z.contains("A3 Bild 1 Arie auf\n")) << z.toStdString();
    EXPECT_TRUE(t.contains("auf/zu: dieser Cue schaltet"));

    // Without a switching cue the document ends after the scene run.
    p.scenes[0].cues.clear();
    EXPECT_FALSE(PdfGelesen(mikroSzenenPdfBytes(p)).text().contains("Mikrofone je Cue"));
    EXPECT_TRUE(PdfGelesen(mikroSzenenPdfBytes(Production{})).text().contains("Noch keine Mikrofone oder Szenen."));
}

TEST(VideoFlaechenPdf, AblaufMitPause) {
    Sprache de("de");
    Production p;
    p.name = "Tour 2024";
    p.videoOutputs = {VideoOutput{.device = "Beamer", .surface = "Prospekt"}, VideoOutput{}};
    p.scenes = {Scene{.title = "Akt 1: Wald"}, Scene{.title = "Pause"}, Scene{.title = "Akt 2"}};
    Cue v1{.num = "1", .gewerk = "video", .title = "Sterne", .fadeIn = 3};
    v1.tagValues.insert("vi_geraet", {"Prospekt"});
    v1.tagValues.insert("vi_aktion", {"Einblenden"});
    Cue v2{.num = " 2", .gewerk = "video", .title = ""};
    v2.lengthMs = 12000;
    Cue v3{.num = "3", .gewerk = "video", .title = "Nebel"};
    v3.tagValues.insert("vi_geraet", {"Prospekt"});
    p.scenes[0].cues = {v1, v2};
    p.scenes[2].cues = {Cue{.num = "4", .gewerk = "video"}, v3};
    p.timeMarkers = {TimeMarker{.timestampMs = 65000, .cueId = p.scenes[0].cues[1].id}};
    const PdfGelesen pdf(videoFlaechenPdfBytes(p));
    pruefeDatei(pdf, "Ablauf je Cue · Tour 2024");
    const QString t = ohneLuecken(pdf.text());
    EXPECT_TRUE(t.contains("BEAMER · PROSPEKT"));
    EXPECT_TRUE(t.contains("OHNE FLÄCHE"));
    EXPECT_TRUE(t.contains("Einblenden · 3 s"));
    EXPECT_TRUE(t.contains("1:05"));
    // The cue without a surface names itself in the last column, by its trimmed number.
    EXPECT_TRUE(zeilen(pdf).contains("1:05 > Sterne schwarz V2\n")) << zeilen(pdf).toStdString();
    EXPECT_TRUE(t.contains("läuft über die Pause"));
    EXPECT_TRUE(t.contains("> Sterne"));
    EXPECT_TRUE(t.contains("Akt 1 ") && !t.contains("Akt 1: Wald"));
    EXPECT_TRUE(t.contains("Hervorgehoben: der Cue ändert die Fläche. > läuft weiter."));

    Sprache en("en");
    const QString englisch = ohneLuecken(PdfGelesen(videoFlaechenPdfBytes(p)).text());
    EXPECT_TRUE(englisch.contains("runs through the interval"));
    p.videoOutputs.clear();
    EXPECT_TRUE(PdfGelesen(videoFlaechenPdfBytes(p)).text().contains("No outputs yet."));
}

TEST(StageplotPdf, SchemaUndGrundbuehne) {
    Sprache de("de");
    Production p;
    p.name = "Konzert";
    for (int i = 1; i <= 9; ++i) p.inputliste << TonEingang{.kanal = QString::number(i), .quelle = "Drum", .stagebox = i < 3 ? "SB1" : "sb1", .platz = "Drums"};
    p.inputliste << TonEingang{.kanal = "20", .quelle = "Vox"};
    p.ausgaenge = {TonAusgang{.weg = "Mon 1", .art = "Wedge", .stagebox = "SB1", .buchse = " A3 "}};
    const PdfGelesen pdf(stageplotPdfBytes(p, {}));
    pruefeDatei(pdf, "Stageplot · Konzert");
    EXPECT_NEAR(seite(pdf, 1).width(), 841.89, 0.5);
    const QString t = ohneLuecken(pdf.text());
    for (const char* w : {"HINTERBÜHNE", "RAMPE", "GRABEN", "PUBLIKUM", "+3", "> A3 Mon 1 Wedge", "Ohne Platz: 20 Vox", "PLATZ"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(w))) << w;
    EXPECT_TRUE(t.contains("SB1, sb1"));  // names differing in case both listed, each once
    EXPECT_FALSE(t.contains("Grundbühne:"));

    // A place box at x 0 stays 2 points inside, one at x 1 ends 2 points before the edge.
    const PlotKasten links{.name = "L", .art = "platz", .x = 0, .y = 0.5}, rechts{.name = "R", .art = "platz", .x = 1, .y = 0.5};
    EXPECT_DOUBLE_EQ(stageplotKasten(links, 700, 433.33).rahmen.left(), 2);
    EXPECT_DOUBLE_EQ(stageplotKasten(rechts, 700, 433.33).rahmen.left(), 580);
    PlotKasten hoch{.name = "H", .art = "platz", .y = 0.9};
    QList<TonAusgang> viele(60, TonAusgang{.weg = "x"});
    for (const TonAusgang& a : viele) hoch.ausgaenge << &a;
    EXPECT_DOUBLE_EQ(stageplotKasten(hoch, 700, 433.33).rahmen.top(), 2);  // taller than the drawing: at the top

    // An upright ground plan: portrait page, its picture in the file, its name in the head.
    Grundbuehne plan;
    plan.name = "Studio";
    plan.stageRotation = 90;
    StageElem podest;
    podest.x = 100;
    podest.y = 100;
    podest.w = 200;
    podest.h = 150;
    plan.elems = {podest};
    ASSERT_TRUE(plan.isPortrait());
    p.grundbuehnen = {plan};
    p.stageplotGb = plan.id;
    const std::optional<QByteArray> png = grundbuehnePngJetzt(plan, true);
    ASSERT_TRUE(png);
    const PdfGelesen hochkant(stageplotPdfBytes(p, *png));
    EXPECT_NEAR(seite(hochkant, 1).width(), 595.28, 0.5);
    EXPECT_NEAR(seite(hochkant, 1).height(), 841.89, 0.5);
    EXPECT_TRUE(ohneLuecken(hochkant.text()).contains("Grundbühne: Studio · Stand"));
    EXPECT_TRUE(hochkant.bilderListe().contains("image")) << hochkant.bilderListe().toStdString();
}

TEST(TonVideoPdf, BeispielProduktion) {
    Sprache de("de");
    const Production p = baueDemoProduktion(QDate(2026, 3, 5));
    for (const QByteArray& bytes : {mikroSzenenPdfBytes(p), inputlistePdfBytes(p), stageplotPdfBytes(p, {}), videoFlaechenPdfBytes(p)}) {
        const PdfGelesen pdf(bytes);
        EXPECT_GE(pdf.seiten(), 1);
        EXPECT_EQ(pdf.qpdf().code, 0);
        EXPECT_TRUE(pdf.feld("Title").endsWith(p.name));
    }
    EXPECT_TRUE(PdfGelesen(mikroSzenenPdfBytes(p)).text().contains("1 · Hamlet"));
    EXPECT_TRUE(PdfGelesen(videoFlaechenPdfBytes(p)).text().contains("PROSPEKT"));
}
