// The prop-tables and quick-change PDFs, read back with poppler's tools: metadata and
// page size, the sections and running list, flagged and too-short rows by their fill,
// heading rows on every page, both languages.

#include "gemeinsam/pdf_lesen.h"
#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "providers/beispiel/demo_produktion.h"
#include "utils/requisite/requisitentische.h"
#include "utils/requisite/schnellumzuege.h"
#include "utils/requisite/requisitentische_pdf.h"
#include "utils/requisite/schnellumzuege_pdf.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace kulisso;
using test::PdfGelesen;

namespace {

const AppLocalizations& de() { return texteFuer("de", ""); }
const AppLocalizations& en() { return texteFuer("en", ""); }

// Page k (0: all) as laid out, so a table row reads as one line.
QString zeilen(const PdfGelesen& pdf, int k = 0) {
    // With -layout the cells of a row stay side by side, so a pattern can join them with \s+. The
    // closing "-" sends the text to standard output, where it is picked up as ausgabe.
    QStringList args{"-layout"};
    // pdftotext counts pages from 1, which leaves 0 free to mean the whole document. The same
    // number for -f and -l cuts the output down to that one page.
    if (k > 0) args << "-f" << QString::number(k) << "-l" << QString::number(k);
    return test::ausfuehren("pdftotext", args << pdf.pfad() << "-").ausgabe;
}

bool zeileMit(const QString& text, const QString& muster) {
    // (?m) lets ^ and $ match at every line of the text, not just at its two ends. The pattern
    // goes in as a regular expression, so callers escape literal signs themselves, as in "Krone
    // \\(bei Hamlet\\)".
    return text.contains(QRegularExpression(QStringLiteral("(?m)^.*") + muster + QStringLiteral(".*$")));
}

// Scenes get the ids s1 to sn, which the props, changes and markers below refer to. The title's
// part before the colon, "Szene 1", is the short form that the printed rows are checked for.
Production szenen(int n, const QString& name) {
    Production p;
    p.name = name;
    for (int i = 1; i <= n; ++i)
        p.scenes.append(Scene{.id = QStringLiteral("s%1").arg(i), .title = QStringLiteral("Szene %1: Ort %1").arg(i)});
    return p;
}

// ---- Prop tables ----------------------------------------------------------------------

TEST(RequisitentischePdf, LeereListeUndMetadaten) {
    const Production p = szenen(2, "Die Probe");
    const PdfGelesen pdf(requisitentischePdfBytes(p, de()));
    EXPECT_EQ(pdf.feld("Title"), QString::fromUtf8("Requisitentische · Die Probe"));
    EXPECT_EQ(pdf.feld("Author"), "Kulisso");
    // 595 x 842 points is A4 upright. The quick-change PDF further down uses the same sheet lying
    // on its side, 842 x 595.
    EXPECT_TRUE(pdf.info().contains("Page    1 size:  595 x 842 pts (A4)")) << pdf.info().toStdString();
    // Even without a single prop the running list gets its own second page, complete with its
    // column headings.
    ASSERT_EQ(pdf.seiten(), 2);
    EXPECT_TRUE(pdf.text(1).contains("Noch keine Requisiten."));
    const QString lauf = pdf.text(2);
    EXPECT_TRUE(lauf.contains("Laufliste") && lauf.contains("VERANTW.") && lauf.contains("STATUS"));
    EXPECT_TRUE(pdf.text(1).contains("Stand " + QDate::currentDate().toString("dd.MM.yyyy")));
}

TEST(RequisitentischePdf, TischeDarstellerStatusUndLaufliste) {
    Production p = szenen(3, "Hamlet");
    // scenes[2] is scene 3. Becher names s1 as its own scene but hangs on this cue, so it has to
    // move to scene 3 in both runs.
    p.scenes[2].cues = {Cue{.id = "rq", .num = "4", .gewerk = "requisiten"}};
    p.roles = {Role{.id = "h", .name = "Hamlet"}};
    // Each prop stands for a rule: Krone lies with a performer in spite of the spaces, Becher
    // takes its scene from the cue, Dolch spells Becher's table differently, Brief has no place,
    // and Schädel has a status that must not show on the tables and an exit place of blanks.
    p.propPlan = {
        PropItem{.name = "Krone", .bereitstellung = " Hamlet ", .abgang = "Tisch links", .status = "fehlt", .szene = "s1"},
        PropItem{.name = "Becher", .bereitstellung = "Tisch links", .status = "bereit", .szene = "s1", .cueId = "rq"},
        PropItem{.name = "Dolch", .bereitstellung = "tisch LINKS", .status = "offen", .szene = "s2"},
        PropItem{.name = "Brief", .bereitstellung = "", .verantwortlich = " Anna ", .status = "kaputt"},
        PropItem{.name = QString::fromUtf8("Schädel"), .bereitstellung = "Unterbühne", .abgang = "  ", .status = "verloren", .szene = "s1"},
    };
    const PdfGelesen pdf(requisitentischePdfBytes(p, de()));
    ASSERT_EQ(pdf.seiten(), 2);
    const QString eins = zeilen(pdf, 1), zwei = zeilen(pdf, 2);
    // Places by earliest scene (the cue's scene counts), then the performer, then no place.
    const qsizetype unter = eins.indexOf(QString::fromUtf8("Unterbühne")), links = eins.indexOf("Tisch links"),
                    darsteller = eins.indexOf("am Darsteller"), ohne = eins.indexOf("ohne Platz");
    // Unterbühne starts in scene 1 through Schädel. Tisch links starts in scene 2 through Dolch,
    // because Becher counts for scene 3. Were the cue ignored, Becher would pull Tisch links to
    // scene 1 and, being mentioned earlier, ahead of Unterbühne. The leading 0 <= makes the chain
    // fail when a heading is missing, since indexOf then gives -1.
    EXPECT_TRUE(0 <= unter && unter < links && links < darsteller && darsteller < ohne) << eins.toStdString();
    EXPECT_TRUE(zeileMit(eins, "Krone \\(bei Hamlet\\)\\s+Szene 1\\s+-> Tisch links\\s+fehlt"));
    // The \s*$ also proves that nothing follows the scene: neither an arrow, as there is no exit
    // place, nor the status "bereit".
    EXPECT_TRUE(zeileMit(eins, "Becher\\s+Szene 3\\s*$"));  // its cue lies in scene 3
    EXPECT_TRUE(zeileMit(eins, "Brief\\s+kaputt"));
    // The tables print a status only where something is wrong, here "fehlt" and "kaputt". The
    // other three values in the plan leave their cells empty.
    EXPECT_FALSE(eins.contains("bereit") || eins.contains("verloren") || eins.contains("offen"));
    EXPECT_FALSE(eins.contains("Laufliste"));

    // The running list on its own page, in show order.
    EXPECT_TRUE(zwei.contains("Laufliste"));
    QStringList folge;
    // Krone and Schädel share scene 1 and keep their plan order, Dolch is in scene 2, Becher in
    // scene 3 by its cue, and Brief comes last without a scene. The positions are kept as text so
    // that a failure can print them joined.
    for (const char* n : {"Krone", "Sch", "Dolch", "Becher", "Brief"}) folge << QString::number(zwei.indexOf(n));
    // The comparison goes through toInt because text would sort "1000" before "200".
    EXPECT_TRUE(std::is_sorted(folge.begin(), folge.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); }))
        << folge.join(",").toStdString();
    // The running list prints the bare place "Hamlet" in a column of its own, while the table page
    // writes the performer behind the prop's name.
    EXPECT_TRUE(zeileMit(zwei, "Szene 1\\s+Krone\\s+Hamlet\\s+Tisch links\\s+fehlt"));
    EXPECT_TRUE(zeileMit(zwei, "Brief\\s+Anna\\s+kaputt"));

    // Flagged rows are amber on both runs; without a flagged prop no amber at all.
    EXPECT_GT(test::pixelMit(pdf.bild(1, 72), 0xFAEEDA), 100);
    EXPECT_GT(test::pixelMit(pdf.bild(2, 72), 0xFAEEDA), 100);
    // This changes p itself, so the English document below is also made from props that are all
    // "bereit". Its checks therefore look at headings and places and not at a status.
    for (PropItem& r : p.propPlan) r.status = "bereit";
    const PdfGelesen ruhig(requisitentischePdfBytes(p, de()));
    EXPECT_EQ(test::pixelMit(ruhig.bild(1, 72), 0xFAEEDA), 0);

    const PdfGelesen englisch(requisitentischePdfBytes(p, en()));
    EXPECT_EQ(englisch.feld("Title"), QString::fromUtf8("Prop tables · Hamlet"));
    // Page 0 reads the whole document, as the words checked next are spread over the tables and
    // the running list.
    const QString e = zeilen(englisch);
    // The wording around the name follows the language passed in, while names from the production,
    // such as Krone and Hamlet, stay as entered.
    EXPECT_TRUE(e.contains("on the performer") && e.contains("Krone (with Hamlet)"));
    EXPECT_TRUE(e.contains("no place") && e.contains("Running list") && e.contains("RESP.") && e.contains("As of "));
}

TEST(RequisitentischePdf, LauflisteUeberSeitenMitKopfzeile) {
    // It has to stand before the PDF is made, because the "Seite k von n" check below needs the
    // foot in German.
    const test::Sprache sprache("de");  // the page count in the foot follows the process language
    Production p = szenen(1, "Lang");
    // All 150 props share one place and one scene, so both the single table and the running list
    // must break across pages. Padding to three digits gives "000" to "149", so no number is the
    // beginning of another.
    for (int i = 0; i < 150; ++i)
        p.propPlan << PropItem{.name = QStringLiteral("Requisit %1").arg(i, 3, 10, QChar(u'0')), .bereitstellung = "Tisch", .szene = "s1"};
    const PdfGelesen pdf(requisitentischePdfBytes(p, de()));
    // More than four pages means the rows, printed once on the table and once in the list, really
    // did spill over. The assertion stops the test here, since the loop would prove little on a
    // short document.
    ASSERT_GT(pdf.seiten(), 4);
    int lauf = 0;
    for (int k = 1; k <= pdf.seiten(); ++k) {
        const QString t = pdf.text(k);
        EXPECT_TRUE(t.contains(QStringLiteral("Seite %1 von %2").arg(k).arg(pdf.seiten())));
        // Pages of the table part are checked for the page count only. The headings below belong
        // to the running list.
        if (!t.contains("Laufliste")) continue;
        ++lauf;
        // Both words are column headings, so finding them on each of these pages shows that the
        // heading row is repeated after a break.
        EXPECT_TRUE(t.contains("VERANTW.") && t.contains("ABGANG")) << k;
    }
    // Without this the heading check could pass on a list of one page, where nothing had to be
    // repeated.
    EXPECT_GE(lauf, 2);
    EXPECT_TRUE(pdf.text().contains("Requisit 149"));
}

// ---- Quick changes --------------------------------------------------------------------

// Scenes 1–5; Tosca on stage in 1–2 and 5, Mario in 1–2 and 4; a GO at the start of
// scene 3 and Tosca's entrance 40 s later in scene 5.
Production umzugsShow() {
    Production p = szenen(5, "Die Probe 2");
    // These titles have no colon, so the short form is the whole title.
    for (int i = 0; i < 5; ++i) p.scenes[i].title = QStringLiteral("Akt %1").arg(i + 1);
    // A title of blanks makes scene 4 fall back to its number, which shows up as "Akt 2 -> 4" in
    // Mario's row.
    p.scenes[3].title = "  ";
    p.scenes[1].cues = {Cue{.id = "k", .num = "12", .gewerk = "sonstige"}};
    Role tosca{.id = "t", .name = "Tosca", .actor = " Maria "};
    // Tosca is off stage in scenes 3 and 4, so her change runs from the end of scene 2 to her
    // entrance in scene 5.
    for (const char* s : {"s1", "s2", "s5"}) tosca.buehne.insert(s, true);
    Role mario{.id = "m", .name = "Mario"};
    for (const char* s : {"s1", "s2", "s4"}) mario.buehne.insert(s, true);
    p.roles = {tosca, mario};
    TimeMarker go;
    go.sceneId = "s3";
    go.timestampMs = 100'000;
    TimeMarker auftritt = go;
    auftritt.type = "auftritt";
    auftritt.sceneId = "s5";
    auftritt.roleId = "t";
    // 140,500 less the GO's 100,000 ms is 40.5 s. The fraction is dropped, and the row reads "ca.
    // 40 s".
    auftritt.timestampMs = 140'500;
    p.timeMarkers = {go, auftritt};
    // "erst" is a first costume and stays out of the PDF, "auto" has no entered time and takes the
    // one from the markers, "knapp" has 90 s where 100 are needed, "amCue" hangs on cue 12, and
    // "ohneRolle" names a role that is not in the cast.
    p.umzuege = {
        Umzug{.id = "erst", .rolle = "t", .vorSzene = "s1", .kostuem = "Nachthemd"},
        Umzug{.id = "auto", .rolle = "t", .vorSzene = "s5", .kostuem = "Abendkleid", .ort = "Gasse links",
              .helfer = "Eva", .noetig = 30, .notiz = "Schuhe zuerst", .von = "Mantel"},
        Umzug{.id = "knapp", .rolle = "m", .vorSzene = "s4", .kostuem = "Uniform", .noetig = 100, .zeit = 90},
        Umzug{.id = "amCue", .rolle = "m", .vorSzene = "s2", .kostuem = "Hut", .cueId = "k", .art = "offen"},
        Umzug{.id = "ohneRolle", .rolle = "weg", .vorSzene = "s3", .kostuem = "Frack"},
    };
    return p;
}

TEST(SchnellumzuegePdf, ZeilenZeitenUndMarken) {
    const Production p = umzugsShow();
    const PdfGelesen pdf(schnellumzuegePdfBytes(p, de()));
    EXPECT_EQ(pdf.feld("Title"), QString::fromUtf8("Schnellumzüge · Die Probe 2"));
    EXPECT_EQ(pdf.feld("Author"), "Kulisso");
    EXPECT_TRUE(pdf.info().contains("Page    1 size:  842 x 595 pts (A4)")) << pdf.info().toStdString();
    ASSERT_EQ(pdf.seiten(), 1);
    const QString t = zeilen(pdf);
    EXPECT_FALSE(t.contains("Nachthemd"));  // a first costume is no change
    EXPECT_TRUE(t.contains(QString::fromUtf8("KOSTÜM")) && t.contains(QString::fromUtf8("NÖTIG")));
    EXPECT_TRUE(zeileMit(t, "Akt 2 -> Akt 5\\s+Tosca")) << t.toStdString();
    // A time worked out from the markers is printed with "ca." in front. An entered one, like
    // Mario's 1:30, stands without it.
    EXPECT_TRUE(zeileMit(t, "Gasse links\\s+Eva\\s+30 s\\s+ca\\. 40 s\\s+Schuhe zuerst"));
    EXPECT_TRUE(zeileMit(t, "Maria") && zeileMit(t, "Mantel ->"));
    EXPECT_TRUE(zeileMit(t, "Akt 2 -> 4\\s+Mario\\s+Uniform\\s+1:40"));  // a blank title: the number
    // The words are joined by \s+ and looked for in the whole text, so the check holds even if the
    // narrow cell wraps between them.
    EXPECT_TRUE(pdf.text().contains(QRegularExpression("1:30\\s+zu\\s+knapp")));
    // A change at a cue shows one scene and the cue's number behind an S, with no arrow, because
    // it does not lie between two scenes.
    EXPECT_TRUE(zeileMit(t, "^\\s*Akt 2\\s+S12\\s+Mario\\s+offen\\s+Hut"));
    // The role id "weg" finds nobody in the cast. The row stays in the plan with a question mark
    // for the name.
    EXPECT_TRUE(zeileMit(t, "Akt 3\\s+\\?\\s+Frack"));
    EXPECT_TRUE(t.contains("ca.: Zeit aus dem Audio Mark, gerechnet ab dem Ende der Szene davor"));
    // Show order: scene 2's cue, the change before 3, before 4, before 5.
    const qsizetype hut = t.indexOf("Hut"), frack = t.indexOf("Frack"), uniform = t.indexOf("Uniform"), kleid = t.indexOf("Abendkleid");
    // The changes were entered as Abendkleid, Uniform, Hut, Frack, so this order can come only
    // from sorting.
    EXPECT_TRUE(hut < frack && frack < uniform && uniform < kleid);
    // The too-short row is light red.
    EXPECT_GT(test::pixelMit(pdf.bild(1, 72), 0xFCEBEB), 100);

    const PdfGelesen englisch(schnellumzuegePdfBytes(p, en()));
    EXPECT_TRUE(englisch.text().contains(QRegularExpression("approx\\.\\s+40\\s+s")));
    EXPECT_TRUE(englisch.text().contains(QRegularExpression("1:30\\s+too\\s+short")));
    const QString e = zeilen(englisch);
    EXPECT_TRUE(e.contains("COSTUME") && e.contains("DRESSER"));
    EXPECT_TRUE(zeileMit(e, "Mario\\s+open\\s+Hut"));
}

TEST(SchnellumzuegePdf, OhneUmzuegeUndLangeListe) {
    Production p = umzugsShow();
    // What remains is "erst", which is no change. The plan must count as empty and print the
    // notice without column headings, as the missing "SZENE" shows.
    p.umzuege.resize(1);  // only a first costume
    const PdfGelesen leer(schnellumzuegePdfBytes(p, de()));
    ASSERT_EQ(leer.seiten(), 1);
    EXPECT_TRUE(leer.text().contains(QString::fromUtf8("Noch keine Umzüge.")));
    EXPECT_FALSE(leer.text().contains("SZENE"));
    // A default production has no scenes, roles or changes at all, and still has to give a
    // readable PDF.
    EXPECT_TRUE(PdfGelesen(schnellumzuegePdfBytes(Production{}, en())).text().contains("No changes yet."));

    // All of these hang on the same cue, so they tie in show order. The list has to grow over
    // several pages without losing its last row, "Kostüm 119".
    for (int i = 0; i < 120; ++i)
        p.umzuege << Umzug{.rolle = "m", .vorSzene = "s2", .kostuem = QStringLiteral("Kostüm %1").arg(i), .cueId = "k"};
    const PdfGelesen lang(schnellumzuegePdfBytes(p, de()));
    ASSERT_GT(lang.seiten(), 2);
    for (int k = 1; k <= lang.seiten(); ++k) {
        const QString s = lang.text(k);
        // Column headings, title and the note on "ca." are repeated on each page, so a single
        // sheet can be read by itself.
        EXPECT_TRUE(s.contains(QString::fromUtf8("KOSTÜM")) && s.contains("HELFER")) << k;
        EXPECT_TRUE(s.contains(QString::fromUtf8("Schnellumzüge")) && s.contains("ca.: Zeit aus dem Audio Mark")) << k;
    }
    EXPECT_TRUE(lang.text().contains(QString::fromUtf8("Kostüm 119")));
}

// ---- The example production with props and changes made by tags ------------------------

TEST(RequisitePdfs, BeispielMitEtikettFolgen) {
    const test::Sprache sprache("de");
    Production p = baueDemoProduktion(QDate(2026, 3, 1));
    // These two assertions guard the direct accesses below: scenes[1] needs two scenes, and
    // roles.first() needs a role.
    ASSERT_GE(p.scenes.size(), 2);
    ASSERT_FALSE(p.roles.isEmpty());
    const QString rolle = p.roles.first().id;
    Cue schaedel{.id = "cueSchaedel", .num = "3", .gewerk = "requisiten", .title = QString::fromUtf8("Schädel reichen")};
    schaedel.tagValues.insert("rq_aktion", {QString::fromUtf8("Übergabe")});
    schaedel.rollen = QStringList{rolle};
    Cue mantel{.id = "cueMantel", .num = "8", .gewerk = "sonstige", .title = "Mantel ab"};
    mantel.tagValues.insert("so_aktion", {QString::fromUtf8("Kostüm")});
    mantel.rollen = QStringList{rolle};
    // The order matters: mantel goes in last, and the check on liste[0].cue looks for it with
    // cues.last().
    p.scenes[1].cues << schaedel << mantel;
    // Both calls add entries to p and return how many. A result of 1 means that just the tagged
    // cue appended above made one, and none of the demo's other cues did.
    ASSERT_EQ(AppStateFixtureOps::_requisitenAnlegen(p), 1);
    ASSERT_EQ(AppStateFixtureOps::_umzuegeAnlegen(p), 1);
    p.propPlan << PropItem{.name = "Degen", .bereitstellung = "Gasse rechts", .status = "kaputt", .szene = p.scenes[0].id};

    // Tag-made entries are ordinary ones: on the no-place table, in the list at their cue.
    const QList<RequisitenTisch> tische = requisitenTische(p);
    // One table is Degen's place, the other holds the prop made from the tag, which has no place.
    // The group without a place comes last, hence index 1.
    ASSERT_EQ(tische.size(), 2);
    EXPECT_EQ(tische[1].art, TischArt::ohne);
    EXPECT_TRUE(tische[1].requisiten.first()->id.startsWith("tag-"));
    const QList<UmzugEintrag> liste = umzugsListe(p);
    ASSERT_EQ(liste.size(), 1);
    // The entry points at the cue inside p and not at a copy, so addresses are compared. Changing
    // that scene's cue list while liste is in use could leave the pointer dangling.
    EXPECT_EQ(liste[0].cue, &p.scenes[1].cues.last());
    EXPECT_EQ(liste[0].szeneIndex, 1);

    const PdfGelesen tisch(requisitentischePdfBytes(p, de()));
    EXPECT_EQ(tisch.feld("Title"), QString::fromUtf8("Requisitentische · ") + p.name);
    const QString t = tisch.text();
    EXPECT_TRUE(t.contains(QString::fromUtf8("Schädel reichen")) && t.contains("Degen") && t.contains("ohne Platz")) << t.toStdString();
    const PdfGelesen umzug(schnellumzuegePdfBytes(p, de()));
    EXPECT_EQ(umzug.feld("Author"), "Kulisso");
    const QString u = zeilen(umzug);
    // The name comes from the demo data and may hold signs with a meaning in a regular expression,
    // so it is escaped before it joins the pattern.
    EXPECT_TRUE(zeileMit(u, "S8\\s+" + QRegularExpression::escape(p.roles.first().name))) << u.toStdString();
    // Just the first word of the title is looked for, as a longer one may wrap within its cell.
    EXPECT_TRUE(umzug.text().contains(p.scenes[1].title.trimmed().section(u' ', 0, 0)));
    EXPECT_TRUE(u.contains("Mantel ab"));
}

}  // namespace
