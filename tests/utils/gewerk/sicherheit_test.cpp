// The safety list and its PDF, read back with pdftotext, pdfinfo and the toolkit's
// PDF reader.

#include "l10n/app_localizations.h"
#include "utils/gewerk/sicherheit.h"
#include "utils/gewerk/sicherheit_pdf.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QPdfDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// Runs a tool and returns what it printed, errors included, so a failed comparison shows the
// tool's own message. A tool that does not start gives empty text, and the checks for expected
// words then fail.
QString ausfuehren(const QString& programm, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programm, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAll());
}

// One scene with three cues, each for one rule: two values of the same hazard, two values of
// different hazards, and a value whose name suggests a hazard although its tag was set to none.
Production stueck() {
    Production p;
    p.name = "Tosca";
    Scene a{.id = "s1", .title = "2: Im Wald"};
    Cue nebel{.id = "c1", .num = "12", .gewerk = "licht"};
    nebel.title = "Nebel auf";
    nebel.tagValues.insert("effekte", {"Hazer", "Rauch"});
    Cue laser{.id = "c2", .num = "3", .gewerk = "technik"};
    laser.title = "Laser";
    // The two values belong to different kinds, so this cue is listed twice, under laser and under
    // stage machinery.
    laser.tagValues.insert("te_typ", {"Laser", "Hubpodium"});
    Cue still{.id = "c3", .num = "4", .gewerk = "audio"};
    still.tagValues.insert("ton_eigen", {"Nebelhorn"});
    a.cues = {nebel, laser, still};
    p.scenes = {a};
    // The hand-set effects of "Nebelhorn": none, whatever its words suggest.
    Section sec;
    // Has to equal the key used in the tag values of the sound cue, or its tag would not be found.
    sec.id = "ton_eigen";
    sec.gewerk = "audio";
    sec.tags = {TagDef{.label = "Nebelhorn", .wirkungen = QStringList{}}};
    p.sections.append(sec);
    // Out of order on purpose: the list has to take the earliest time, 42000 ms, not the first or
    // the last.
    for (int64_t ms : {65000, 42000, 90000}) p.timeMarkers.append(TimeMarker{.timestampMs = ms, .cueId = "c1"});
    p.sicherheitsGruppen = {SicherheitsGruppe{.id = "laser", .wer = "Kim", .massnahmen = "Angezeigt"}};
    return p;
}

TEST(Sicherheitsliste, ArtenZeilenUndZeiten) {
    // Every kind is present even when it has no rows, so the positions used below are fixed.
    EXPECT_EQ(sicherheitsListe(Production()).size(), 9);
    const Production p = stueck();
    const SicherheitsListe l = sicherheitsListe(p);
    ASSERT_EQ(l.size(), 9);
    EXPECT_EQ(l[0].first, SicherheitsArt::brandmelder);
    ASSERT_EQ(l[0].second.size(), 1);  // two haze values, one row
    EXPECT_EQ(l[0].second[0].werte, (QStringList{"Hazer", "Rauch"}));
    EXPECT_EQ(l[0].second[0].zeitMs, 42000);
    const auto& laser = l[3].second;
    ASSERT_EQ(laser.size(), 1);
    // No time marker names this cue, so its time is unset, not 0.
    EXPECT_FALSE(laser[0].zeitMs);
    EXPECT_EQ(l[5].second.size(), 1);  // Hubpodium: stage machinery
    int zeilen = 0;
    for (const auto& [art, e] : l) zeilen += e.size();
    // One row each for haze, laser and machinery.
    EXPECT_EQ(zeilen, 3);  // the foghorn set by hand to no effect is no haze
    // Nothing was noted for fire, so there is no entry, although the kind itself is in the list.
    EXPECT_FALSE(sicherheitsGruppe(p, SicherheitsArt::feuer));
    EXPECT_EQ(sicherheitsGruppe(p, SicherheitsArt::laser)->wer, u"Kim");
}

TEST(SicherheitPdf, GelesenMitDenWerkzeugenUndDemToolkit) {
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("sicherheit.pdf");
    setzeSprache("de");
    QFuture<QByteArray> f = sicherheitPdf(stueck(), texteFuer("de", ""));
    // Waits until the document is done.
    const QByteArray pdf = f.result();
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.write(pdf);
    // Closing writes out what is still buffered; pdftotext opens the file by its path and needs it
    // whole.
    datei.close();

    // "-layout" keeps the columns side by side, and "-" sends the text to standard output, where
    // it is collected.
    const QString text = ausfuehren("pdftotext", {"-layout", pfad, "-"});
    EXPECT_TRUE(text.contains("Nebel und Rauch")) << text.toStdString();
    EXPECT_TRUE(text.contains("Brandmelder rechtzeitig abschalten lassen"));
    EXPECT_TRUE(text.contains("Verantwortlich: Kim"));
    EXPECT_TRUE(text.contains("Q12"));
    // The earliest of the three markers, 42000 ms, as minutes and seconds.
    EXPECT_TRUE(text.contains("0:42"));
    EXPECT_TRUE(text.contains("Hazer, Rauch"));
    EXPECT_TRUE(text.contains("SZENE"));
    EXPECT_TRUE(text.contains("Stand " + QDate::currentDate().toString("dd.MM.yyyy")));
    EXPECT_FALSE(text.contains("Im Wald"));  // the scene up to its ":"
    const QString info = ausfuehren("pdfinfo", {pfad});
    EXPECT_TRUE(info.contains(QString::fromUtf8("Sicherheit · Tosca")) || info.contains("Sicherheit"));
    EXPECT_TRUE(info.contains("Kulisso"));

    QBuffer puffer;
    puffer.setData(pdf);
    puffer.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&puffer);
    ASSERT_EQ(doc.status(), QPdfDocument::Status::Ready);
    // The width of an upright A4 page in points; the department plans lie on their side.
    EXPECT_NEAR(doc.pagePointSize(0).width(), 595.28, 1.0);
    EXPECT_TRUE(doc.getAllText(0).text().contains("Laser"));
    // The language set at the start would otherwise carry over into later tests.
    setzeSprache(QString());
}

TEST(SicherheitPdf, OhneZeilenEinAbsatzAufEnglisch) {
    SicherheitPdfDaten d = sicherheitPdfDaten(Production(), texteFuer("en", ""));
    // Kinds without rows get no section, though the list itself still holds all nine.
    EXPECT_TRUE(d.abschnitte.isEmpty());
    EXPECT_EQ(d.titel, u"Safety");
    EXPECT_EQ(d.spalten, (QStringList{"SCENE", "CUE", "TIME", "WHAT"}));
    // Many rows: the table continues over pages with its head repeated.
    Production p = stueck();
    // The ids start at 100 and so stay clear of the three cues already there. All of them are
    // haze, which makes one table too long for a page.
    for (int i = 0; i < 150; ++i) {
        Cue c{.id = QString::number(100 + i), .num = QString::number(i), .gewerk = "licht"};
        c.title = "Nebel";
        c.tagValues.insert("effekte", {"Hazer"});
        p.scenes[0].cues.append(c);
    }
    const QByteArray pdf = sicherheitPdfBytes(sicherheitPdfDaten(p, texteFuer("en", "")));
    QBuffer puffer;
    puffer.setData(pdf);
    puffer.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&puffer);
    ASSERT_GE(doc.pageCount(), 2);
    for (int i = 0; i < doc.pageCount(); ++i) {
        // The reader puts the head's spaced letters on lines of their own.
        const QString t = doc.getAllText(i).text().remove(QRegularExpression("\\s"));
        EXPECT_TRUE(t.contains("Safety")) << i;
        // The title is required on every page, the column heads on all but the last.
        EXPECT_TRUE(t.contains("SCENE") || i == doc.pageCount() - 1) << i;
    }
    const QByteArray leer = sicherheitPdfBytes(sicherheitPdfDaten(Production(), texteFuer("en", "")));
    QBuffer b2;
    b2.setData(leer);
    b2.open(QIODevice::ReadOnly);
    QPdfDocument d2;
    d2.load(&b2);
    // Blanks are removed before comparing, so the sentence is searched for as one word.
    EXPECT_TRUE(d2.getAllText(0).text().remove(QRegularExpression("\\s")).contains("Nocueswithhaze"));
}

}  // namespace
