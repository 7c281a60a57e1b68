// The example production: its content on every screen, in German and English, its
// generated media, and what loading it again does.

#include "hilfen.h"

#include "providers/regiebuch/app_state_textbook_ops.h"
#include "providers/beispiel/demo_audio.h"
#include "providers/beispiel/demo_produktion.h"
#include "providers/beispiel/demo_texte.h"
#include "providers/beispiel/demo_textbook_pdf.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPdfDocument>
#include <QSet>
#include <QtEndian>

namespace kulisso::test {
namespace {

using Beispiel = ZustandTest;

// Matches the title of either language, so a count of one also shows that no example in the other
// language was left behind. The pointers lead into s.productions and hold only until that list
// changes.
QList<const Production*> beispiele(const AppState& s) {
    QList<const Production*> r;
    for (const Production& p : s.productions)
        if (p.name == u"Beispiel: Hamlet" || p.name == u"Example: Hamlet") r << &p;
    return r;
}

// Walks the German example field by field. Where a later line indexes into a list, its size is
// mostly asserted first, so a short list stops the test instead of reading past the end.
TEST_F(Beispiel, DeutschJederBildschirmHatDaten) {
    AppState& st = starte("de");
    st.loadExampleProduction();
    const Production& p = prod();
    EXPECT_EQ(p.name, "Beispiel: Hamlet");
    EXPECT_EQ(st.currentProd, p.id);
    ASSERT_EQ(p.scenes.size(), 3);
    // Loading also moves the selection: to the first scene, with no cue chosen.
    EXPECT_EQ(st.currentSceneId, p.scenes[0].id);
    EXPECT_FALSE(st.currentCueId.has_value());

    // Cast, plans, scenes and cues.
    ASSERT_EQ(p.roles.size(), 3);
    EXPECT_EQ(p.roles[2].name, "Geist");
    EXPECT_EQ(p.roles[2].color, 0xFF7F77DD);
    ASSERT_EQ(p.grundbuehnen.size(), 2);
    EXPECT_EQ(p.grundbuehnen[0].elems.size(), 4);
    EXPECT_EQ(p.grundbuehnen[1].elems.size(), 4);
    EXPECT_EQ(p.grundbuehnen[0].layers.size(), 3);
    EXPECT_EQ(p.scenes[2].gbId, p.grundbuehnen[1].id);
    EXPECT_EQ(p.scenes[0].cues.size(), 3);
    EXPECT_EQ(p.scenes[1].cues.size(), 4);
    EXPECT_EQ(p.scenes[2].cues.size(), 3);
    EXPECT_EQ(p.scenes[2].cues[1].title, QString::fromUtf8("Playback „Lied\""));
    // The number is a text of its own and not a running count: 3 + 4 cues come before this scene,
    // so counting through would give 9 for its second cue.
    EXPECT_EQ(p.scenes[2].cues[1].num, "6");
    EXPECT_EQ(p.scenes[0].cues[0].focusPoints.size(), 3);
    EXPECT_EQ(p.scenes[0].cues[0].tagValues.value("moods"), QStringList{"mystisch"});
    EXPECT_EQ(p.scenes[1].cues[2].props.value("zielposition"), "Bühnenhöhe");

    // Scene 1's cues name each other, never themselves.
    const QList<Cue>& s1 = p.scenes[0].cues;
    // Builds the expected links in cue order, and the list comparison is ordered too: for i = 1 it
    // must be the ids of cue 0 and then cue 2.
    for (int i = 0; i < 3; ++i) {
        QStringList andere;
        for (int k = 0; k < 3; ++k)
            if (k != i) andere << s1[k].id;
        EXPECT_EQ(s1[i].linkedCueIds, andere);
    }

    // Everything else a screen shows.
    EXPECT_EQ(p.schedule.size(), 4);
    EXPECT_EQ(p.contacts.size(), 6);
    ASSERT_EQ(p.rehearsalNotes.size(), 3);
    EXPECT_EQ(p.rehearsalNotes[0].cueId, s1[0].id);
    EXPECT_EQ(p.rehearsalNotes[2].doneAt, QStringLiteral("29.06. 19:40"));
    // A done note carries both a time and a name; here the person who did it is the one it was
    // assigned to.
    EXPECT_EQ(p.rehearsalNotes[2].doneBy, p.rehearsalNotes[2].assignee);
    EXPECT_EQ(p.checklists.size(), 2);
    EXPECT_EQ(p.checklists[0].items.size(), 5);
    EXPECT_EQ(p.micPlan.size(), 3);
    EXPECT_EQ(p.micPlan[0].roleId, p.roles[0].id);
    EXPECT_EQ(p.videoOutputs.size(), 2);
    EXPECT_EQ(p.videoClips.size(), 2);
    EXPECT_EQ(p.fixtures.size(), 4);
    EXPECT_EQ(p.rigPlan.size(), 3);
    EXPECT_TRUE(p.zuege.isEmpty());
    EXPECT_TRUE(p.propPlan.isEmpty());
    EXPECT_EQ(p.customModules.size(), 5);
    EXPECT_EQ(p.timeMarkers.size(), 3);
    EXPECT_EQ(p.uebertitel.size(), 14);
    EXPECT_EQ(p.uebertitelRollen.size(), 5);
    // The colour is part of the line's text, wrapped round the words as {{#colour:words}}, so the
    // comma inside the braces is coloured too.
    EXPECT_EQ(p.uebertitel[9].stimmen()[0].zeilen()[0], "{{#FFE27A:Sein oder Nichtsein,}}");
    EXPECT_EQ(p.uebertitel[13].stelle(), "S. 3");
    // The first surtitle repeats the scene title as plain text. Nothing links the two, so a change
    // to one title in the example needs the same change in the other.
    EXPECT_EQ(p.uebertitel[0].nummer(), p.scenes[0].title);
    EXPECT_EQ(p.textbookMarkers.size(), 8);
    EXPECT_EQ(p.textbookHighlights.size(), 1);
    EXPECT_EQ(p.textbookStrikes.size(), 1);
    EXPECT_EQ(p.textbookNotes.size(), 1);
    for (const TextbookMarker& m : p.textbookMarkers) EXPECT_FALSE(m.sceneId.isEmpty());

    // The three media.
    ASSERT_EQ(p.timePlan.size(), 2);
    // 44 bytes of header plus 30 s of 22050 samples at 2 bytes each: 44 + 1,323,000.
    EXPECT_EQ(QFileInfo(p.timePlan[0].filePath).size(), 1'323'044);
    // The first eight characters of the production's id are in the file name, so examples with
    // different ids normally get sound files of their own. Comparing the end alone keeps the test
    // free of the temporary folder's path.
    EXPECT_TRUE(p.timePlan[0].filePath.endsWith("/kulisso/demo_media/Hamlet-Atmosphaere-" + p.id.left(8) + ".wav"));
    EXPECT_EQ(p.textbookPdfFile, p.id + ".pdf");
    // The production holds a bare file name for the prompt book, unlike the sound's full path, so
    // the folder has to be put in front here.
    EXPECT_TRUE(QFileInfo::exists(AppStateTextbookOps::_textbookDir(st) + "/" + p.textbookPdfFile));
    const QString foto = p.scenes[1].cues[3].props.value("photo");
    ASSERT_TRUE(foto.startsWith("data:image/png;base64,"));
    // 22 is the length of the prefix "data:image/png;base64," checked above; what follows is the
    // base64 text. A broken picture would give a null image, whose size is not 240 by 240.
    const QImage bild = QImage::fromData(QByteArray::fromBase64(foto.mid(22).toLatin1()), "PNG");
    EXPECT_EQ(bild.size(), QSize(240, 240));

    // The house data.
    EXPECT_EQ(st.templateNames("licht"), QStringList{"Demo-Standardrig"});
    EXPECT_EQ(st.templateItemCount("licht", "Demo-Standardrig"), 4);
    EXPECT_EQ(st.templateItemCount("audio", "Demo-Funkstrecken"), 3);
    EXPECT_EQ(st.templateNames("technik"), QStringList{QString::fromUtf8("Demo-Hängeplan")});
    ASSERT_EQ(st.globalProps.size(), 1);
    EXPECT_EQ(st.globalProps[0].value("name"), "Schädel bereitstellen");
    // The stock entry holds the same picture text as the cue, not a second drawing of it.
    EXPECT_EQ(st.globalProps[0].value("photo"), foto);
    EXPECT_EQ(st.standardLocations, QStringList({"Großes Haus", "Probebühne 2", "Werkstatt"}));
}

// Translation replaces a text when the whole of it is in the word list. Strings that merely
// contain a known word stay German, which is why some of the values expected below are German in
// an English example.
TEST_F(Beispiel, EnglischUebersetztGanzeWerteUndLaesstMedienDeutsch) {
    AppState& st = starte("en");
    st.loadExampleProduction();
    const Production& p = prod();
    EXPECT_EQ(p.name, "Example: Hamlet");
    EXPECT_EQ(p.scenes[0].title, QString::fromUtf8("1 · Prologue"));
    EXPECT_EQ(p.roles[2].name, "Ghost");
    EXPECT_EQ(p.grundbuehnen[1].name, "Drawing room");
    EXPECT_EQ(p.uebertitelRollen[3].name(), "Ghost");
    EXPECT_EQ(p.uebertitel[6].stimmen()[0].rolle(), "Ghost");
    // Scene title and surtitle number are translated separately and must still come out equal.
    EXPECT_EQ(p.uebertitel[0].nummer(), p.scenes[0].title);
    EXPECT_EQ(p.uebertitel[0].stelle(), "p. 1");
    EXPECT_EQ(p.scenes[1].cues[3].props.value("verantwortlich"), "Props");
    EXPECT_EQ(p.contacts[4].role, "Props");
    EXPECT_EQ(p.fixtures[3].position, "Bar 4");
    EXPECT_EQ(p.fixtures[0].position, "Zug 1 SR");  // not a whole entry
    EXPECT_EQ(p.scenes[2].cues[2].title, "Inspizienten-Hinweis");
    EXPECT_EQ(p.videoOutputs[0].device, "Beamer 1");
    // Ids and references survive the round trip.
    EXPECT_EQ(p.scenes[0].cues[0].linkedCueIds.size(), 2);
    // Ids are strings as well and pass through the same translation; a changed one would break
    // this link between note and cue.
    EXPECT_EQ(p.rehearsalNotes[0].cueId, p.scenes[0].cues[0].id);
    EXPECT_TRUE(p.scenes[1].cues[3].props.value("photo").startsWith("data:image/png;base64,"));
    // Stock and locations stay German; template items follow the production.
    EXPECT_EQ(st.globalProps[0].value("name"), "Schädel bereitstellen");
    EXPECT_EQ(st.globalProps[0].value("verantwortlich"), "Requisite");
    EXPECT_TRUE(st.standardLocations.contains("Großes Haus"));
    // Reads the stored items directly, since templateItemCount gives no more than their number.
    // Item 3 is the fixture whose position was checked in the production above.
    const Json licht = st.templates.find("licht")->first()["items"];
    EXPECT_EQ(licht[3]["position"], "Bar 4");
}

// Loads the example three times, German, English, German, among productions of the user's own.
// Each load replaces the example before it, whichever language that one was in.
TEST_F(Beispiel, ErneutesLadenErsetztNurDasBeispiel) {
    AppState& st = starte("de");
    st.newProduction("Meine Show");
    st.loadExampleProduction();
    // Another production holding much of the example survives under its own name.
    Production kopie = prod();
    // The copy needs its own id, or two productions would share one. Everything else in it still
    // equals the example, so neither likeness nor shared scene ids may count as a reason to
    // replace it.
    kopie.id = neueId();
    kopie.name = QStringLiteral("Hamlet (meine Fassung)");
    st.productions.append(kopie);

    // The language is read at load time, so setting the field is enough to switch it between two
    // loads.
    st.appLocale = QStringLiteral("en");
    st.loadExampleProduction();
    st.appLocale = QStringLiteral("de");
    st.loadExampleProduction();
    const auto b = beispiele(st);
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b[0]->name, "Beispiel: Hamlet");
    EXPECT_EQ(st.currentProd, b[0]->id);
    QStringList namen;
    for (const Production& p : st.productions) namen << p.name;
    EXPECT_TRUE(namen.contains("Meine Show"));
    EXPECT_TRUE(namen.contains("Hamlet (meine Fassung)"));
    // Three loads leave one template, one prop and three locations: the house data is not added
    // again each time.
    EXPECT_EQ(st.templateNames("licht"), QStringList{"Demo-Standardrig"});
    EXPECT_EQ(st.templateNames("audio"), QStringList{"Demo-Funkstrecken"});
    EXPECT_EQ(st.globalProps.size(), 1);
    EXPECT_EQ(st.standardLocations.size(), 3);
    // The two examples it replaced went to the trash (newest first), not for good.
    ASSERT_EQ(st.papierkorb.size(), 2);
    EXPECT_EQ(st.papierkorb[0].name, "Example: Hamlet");
    EXPECT_EQ(st.papierkorb[1].name, "Beispiel: Hamlet");

    // What was loaded is stored.
    starte("de");
    // From the second start on, the test reads through s, because st was bound to the state before
    // it.
    EXPECT_EQ(beispiele(*s).size(), 1);
    EXPECT_EQ(s->templateNames("technik").size(), 1);
}

// Checks that media which can't be written don't stop the load: the production and house data
// arrive, and the two file fields stay empty instead of naming a missing file.
TEST_F(Beispiel, OhneSchreibbarenOrdnerOhneDateien) {
    AppState& st = starte("de");
    // A file where the folder of the prompt books and the sound would go.
    const QString kulisso = st.supportDir + "/kulisso";
    // The folder has to go first, because a file can't be created under a name that a directory
    // holds.
    QDir(kulisso).removeRecursively();
    QFile sperre(kulisso);
    // Opening for writing creates the empty file, and from then on no folder of that name can be
    // made.
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
    sperre.close();
    st.loadExampleProduction();
    const Production& p = prod();
    EXPECT_EQ(p.name, "Beispiel: Hamlet");
    EXPECT_TRUE(p.timePlan[0].filePath.isEmpty());
    EXPECT_TRUE(p.textbookPdfFile.isEmpty());
    EXPECT_EQ(p.scenes.size(), 3);
    EXPECT_EQ(st.globalProps.size(), 1);
}

// The date is passed in, so the result doesn't depend on the day of the test run. The four entries
// lie 7, 21, 28 and 35 days after it: 28 December + 7 is 4 January, which also crosses the year.
TEST_F(Beispiel, TermineZaehlenVomLadetag) {
    const QDate heute(2031, 12, 28);
    const Production p = baueDemoProduktion(heute);
    QStringList tage, orte;
    for (const ScheduleEntry& e : p.schedule) tage << e.date, orte << e.location;
    EXPECT_EQ(tage, QStringList({"2032-01-04", "2032-01-18", "2032-01-25", "2032-02-01"}));
    EXPECT_EQ(orte, QStringList({"Probebühne 2", "Großes Haus", "Großes Haus", "Großes Haus"}));
    EXPECT_EQ(p.schedule[3].time, "19:30");
    // The year is padded to four digits, month and day to two, so that the texts sort like the
    // dates.
    EXPECT_EQ(demoIsoTag(QDate(987, 3, 4)), "0987-03-04");
}

// An empty production is enough input for a complete prompt book.
TEST(BeispielPdf, VierSeitenA4) {
    const QByteArray pdf = buildDemoTextbookPdf(Production());
    ASSERT_FALSE(pdf.isEmpty());
    QBuffer puffer;
    // The data is set before the buffer is opened, as QBuffer ignores setData while open. The
    // buffer is declared before the document and so outlives it, which matters because the
    // document reads from it.
    puffer.setData(pdf);
    puffer.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&puffer);
    ASSERT_EQ(doc.status(), QPdfDocument::Status::Ready);
    ASSERT_EQ(doc.pageCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const QSizeF g = doc.pagePointSize(i);
        // A4 is 210 by 297 mm; at 72 points to 25.4 mm that is 595.28 by 841.89. The tolerance of
        // one point allows for page sizes rounded to whole points.
        EXPECT_NEAR(g.width(), 595.28, 1.0);
        EXPECT_NEAR(g.height(), 841.89, 1.0);
    }
    // The words can be read back only if they are in the PDF as text and not as a picture of it.
    EXPECT_TRUE(doc.getAllText(0).text().contains(QString::fromUtf8("Prinz von Dänemark")));
    EXPECT_TRUE(doc.getAllText(1).text().contains("BERNARDO"));
    EXPECT_TRUE(doc.getAllText(1).text().contains("Ich bin's. Steh und gib dich zu erkennen."));
    EXPECT_TRUE(doc.getAllText(2).text().contains("GEIST"));
    EXPECT_TRUE(doc.getAllText(3).text().contains("OPHELIA"));
}

// Reads little endian on any host and needs no alignment. There is no range check: at + 4 must not
// pass the end of the data, which the size assertion in the test guarantees.
uint32_t u32(const QByteArray& b, int at) { return qFromLittleEndian<uint32_t>(b.constData() + at); }
uint16_t u16(const QByteArray& b, int at) { return qFromLittleEndian<uint16_t>(b.constData() + at); }
// Sample i starts at byte 44 + 2 * i, right after the header: sample 0 at 44, the last one,
// 661,499, at 1,323,042.
int16_t probe(const QByteArray& b, int i) { return qFromLittleEndian<int16_t>(b.constData() + 44 + 2 * i); }

TEST(BeispielWav, KopfUndHuellkurve) {
    const QByteArray w = buildDemoAmbienceWav();
    ASSERT_EQ(w.size(), 1'323'044);
    EXPECT_EQ(w.left(4), "RIFF");
    // RIFF counts what follows this field, so it is the file size less 8: 1,323,044 - 8.
    EXPECT_EQ(u32(w, 4), 1'323'036u);
    EXPECT_EQ(w.mid(8, 4), "WAVE");
    EXPECT_EQ(w.mid(12, 4), "fmt ");
    EXPECT_EQ(u32(w, 16), 16u);
    EXPECT_EQ(u16(w, 20), 1);  // PCM
    EXPECT_EQ(u16(w, 22), 1);  // mono
    EXPECT_EQ(u32(w, 24), 22050u);
    // Bytes per second: 22050 samples of 2 bytes. The 2 comes back below as the size of one sample
    // frame.
    EXPECT_EQ(u32(w, 28), 44100u);
    EXPECT_EQ(u16(w, 32), 2);
    EXPECT_EQ(u16(w, 34), 16);
    EXPECT_EQ(w.mid(36, 4), "data");
    EXPECT_EQ(u32(w, 40), 1'323'000u);
    EXPECT_EQ(probe(w, 0), 0);
    EXPECT_EQ(buildDemoAmbienceWav(), w);  // seeded alike every time

    // Loudest sample per tenth of a second: rising through the first second, falling
    // through the last, and at full level in between.
    const auto spitze = [&](int zehntel) {
        // A tenth holds 2205 samples, so zehntel runs from 0 to 299, and 299 ends exactly at
        // sample 661,500. Widening to int before abs keeps -32768 from overflowing.
        int m = 0;
        for (int i = zehntel * 2205; i < (zehntel + 1) * 2205; ++i) m = std::max(m, std::abs(int(probe(w, i))));
        return m;
    };
    EXPECT_LT(spitze(0), spitze(4));
    EXPECT_LT(spitze(4), spitze(9));
    // Read backwards in time: 290, 295 and 299 lie in the last second, and the later tenth must be
    // the quieter one.
    EXPECT_LT(spitze(299), spitze(295));
    EXPECT_LT(spitze(295), spitze(290));
    EXPECT_GT(spitze(21), 4000);
    EXPECT_LT(spitze(299), 1500);
}

// Equal sizes of list and set show that no German text is listed twice, which would leave its
// translation open.
TEST(BeispielTexte, NurGanzeWerteUndKeineSchluessel) {
    EXPECT_EQ(demoWoerterbuch().size(), 92);
    QSet<QString> deutsch;
    for (const auto& [de, en] : demoWoerterbuch()) deutsch.insert(de);
    EXPECT_EQ(deutsch.size(), 92);

    // One sample of each case: a key that equals a known word, a whole match, a partial match
    // ("Zug 4 SR"), values that aren't text, and a match inside a nested object.
    const Json ein = {{"Geist", "Geist"}, {"liste", {"Zug 4", "Zug 4 SR", 4, true, nullptr}}, {"n", 1.5},
                      {"o", {{"x", "Premiere"}}}};
    // Comparing the dump checks keys, values, types and order in one go: the key "Geist" stays
    // while its value becomes "Ghost".
    const Json aus = demoInsEnglische(ein);
    EXPECT_EQ(aus.dump(),
              R"({"Geist":"Ghost","liste":["Bar 4","Zug 4 SR",4,true,null],"n":1.5,"o":{"x":"Opening night"}})");
    // A full sentence is an entry like any other. It is replaced as a whole, not by way of the
    // word "Requisite" in it.
    EXPECT_EQ(demoInsEnglische(Json("Schädel lag falsch herum, Requisite informiert")),
              "Skull was the wrong way round, props told");
    EXPECT_EQ(demoInsEnglische(Json("PAR 64 CP62")), "PAR 64 CP62");
}

}  // namespace
}  // namespace kulisso::test
