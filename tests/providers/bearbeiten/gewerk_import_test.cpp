// Department lists read from tables, spreadsheets and a lighting console's export.

#include "bearbeiten.h"

#include "providers/gewerk/app_state_fixture_ops.h"
#include "providers/gewerk/app_state_media_list_ops.h"
#include "utils/austausch/tabelle_lesen.h"

#include <QFile>

namespace kulisso::test {
namespace {

namespace ops = AppStateFixtureOps;
namespace media = AppStateMediaListOps;

// Feeds tables to the import operations and checks what lands in the fixtures, the console cues,
// the microphone plan, the video outputs, the checklists and the input list. Most imports return
// how many rows they took, and where they have a closing flag, true replaces the list and false
// adds to it. A table that yields no row leaves the existing list as it was, even when it should
// replace it. datei() reads a fixture file in binary mode, so line ends reach the parser
// unchanged; if the file does not open, the test is marked as failed but goes on with an empty
// text.
QString datei(const char* name) {
    QFile f(QStringLiteral(KULISSO_FIXTURES "/gewerk/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(f.readAll());
}

using GewerkImport = Bearbeiten;

// The three files hold the same table with different separators, so one set of checks serves them
// all.
TEST_F(GewerkImport, ScheinwerferAusTabellenJedesTrennzeichens) {
    for (const char* name : {"scheinwerfer_komma.csv", "scheinwerfer_semikolon.csv", "scheinwerfer_tab.tsv"}) {
        // The import adds to the list, so without this the second file would give six fixtures.
        p().fixtures.clear();
        EXPECT_EQ(ops::importFixturesFromCsv(*s, datei(name), false), 3) << name;
        ASSERT_EQ(p().fixtures.size(), 3);
        const Fixture& a = p().fixtures[0];
        EXPECT_EQ(a.channel, u"1") << name;
        EXPECT_EQ(a.name, u"Boden, links") << name;  // a quoted separator stays in its cell
        EXPECT_EQ(a.type, u"Fresnel 2kW");
        EXPECT_EQ(a.adresse, u"1/1");
        // A column with no field of its own, like Farbe, is kept under its header in the extras.
        // One that has a field, like Position, fills only that field.
        EXPECT_EQ(a.extras.value("Farbe"), u"L201");
        EXPECT_EQ(a.position, u"Boden");
        EXPECT_FALSE(a.extras.contains("Position"));
        EXPECT_EQ(p().fixtures[1].name, u"12\" Fresnel");
        EXPECT_EQ(p().fixtures[1].extras.value("Farbe"), u"L202 \"CT\"");
        // A line break inside a quoted cell belongs to the cell and does not start a new row.
        EXPECT_EQ(p().fixtures[2].name, u"Gasse\nrechts");
        EXPECT_EQ(p().fixtureCsvHeaders,
                  (QStringList{"Kanal", "Bezeichnung", "Typ", "DMX Adresse", "Position", "Farbe"}));
    }
}

// Which column is which: (headers, row, channel, name, type).
TEST_F(GewerkImport, SpaltenNachIhrenUeberschriften) {
    // Each text is a header line with its rows; the other members are what the first row must
    // give. typ is empty where no column tells the type.
    struct Fall {
        QString text, kanal, name, typ;
    } faelle[] = {
        // "Scheinwerfer" contains "ch", yet "Kanal" is the channel.
        {"Scheinwerfer;Kanal;Typ\nFresnel;12;PC", "12", "Fresnel", "PC"},
        {"Bezeichnung,Kanal\nFront,3", "3", "Front", ""},
        {"Kreis-Nr.;DMX Adresse;Name\n7;1/20;Seite", "7", "Seite", ""},
        {"Fixture Type;Ch\nMAC Aura;4", "4", "MAC Aura", "MAC Aura"},
        // A quote inside a cell is text, and one never closed as well.
        {"Kanal,Name\n1,12\" Fresnel\n2,\"offen", "1", "12\" Fresnel", ""},
    };
    for (const Fall& f : faelle) {
        // An import that finds nothing keeps the old list, so the fixtures of the case before
        // could otherwise pass for those of this one.
        p().fixtures.clear();
        ops::importFixturesFromCsv(*s, f.text, true);
        ASSERT_FALSE(p().fixtures.isEmpty()) << f.text.toStdString();
        EXPECT_EQ(p().fixtures[0].channel, f.kanal) << f.text.toStdString();
        // With the headers "Fixture Type;Ch" there is no name column, and the type serves as the
        // name too.
        EXPECT_EQ(p().fixtures[0].name, f.name) << f.text.toStdString();
        EXPECT_EQ(p().fixtures[0].type, f.typ) << f.text.toStdString();
    }
    // Relies on the case with the open quote being the last in the list: its second row is still
    // there, with the quote as text.
    EXPECT_EQ(p().fixtures.last().name, u"\"offen");
}

// The old list is given up only once the new table has yielded rows.
TEST_F(GewerkImport, ErsetzenLiestErstUndUndoHoltDieListeZurueck) {
    ops::importFixturesFromCsv(*s, "Kanal;Name\n1;Alt\n2;Alt", false);
    gespeichert();
    const QString vorher = json();
    // An empty text, a header without rows, and lines with nothing but blanks.
    for (const char* nichts : {"", "Kanal;Name", "\n \n"}) {
        EXPECT_EQ(ops::importFixturesFromCsv(*s, nichts, true), 0);
        EXPECT_EQ(json(), vorher);
        EXPECT_FALSE(gespeichert());
    }
    EXPECT_EQ(ops::importFixturesFromCsv(*s, "Kanal;Name\n9;Neu", true), 1);
    ASSERT_EQ(p().fixtures.size(), 1);
    gespeichert();
    // One undo step brings back both replaced rows.
    s->undo();
    ASSERT_EQ(p().fixtures.size(), 2);
    EXPECT_EQ(p().fixtures[0].name, u"Alt");
}

TEST_F(GewerkImport, KonsolenExport) {
    const QString text = datei("konsole_export.csv");
    EXPECT_TRUE(ops::isEosCsvFormat(text));
    EXPECT_FALSE(ops::isEosCsvFormat(datei("scheinwerfer_komma.csv")));
    // The blanks around the number are deliberate. The export has channels 1, 2 and 10, and " 2 "
    // must be recognised as channel 2, so two fixtures are added and the list ends at three.
    p().fixtures = {Fixture{.channel = " 2 "}};
    const ops::EosImport r = ops::loadEosCsv(*s, text);
    EXPECT_EQ(r.cues, 3);
    EXPECT_EQ(r.fixtures, 2);
    // Ordered by number; as plain text, 10 would come before 2.
    EXPECT_EQ(p().eosChannelNames, (QStringList{"1", "2", "10"}));
    ASSERT_EQ(p().eosCues.size(), 3);
    QStringList nummern;
    for (const EosCue& c : p().eosCues) nummern << c.id;
    EXPECT_EQ(nummern, (QStringList{"1", "1.5", "10"}));
    const EosCue& eins = p().eosCues[0];
    EXPECT_EQ(eins.label, u"Vorstellung, Einlass");  // the part's row does not replace it
    EXPECT_EQ(eins.fadeTime, 3.0);
    EXPECT_EQ(eins.notes, u"Saal halb");
    ASSERT_EQ(eins.channels.size(), 2);
    EXPECT_EQ(eins.channels[0].channel, u"2");
    EXPECT_EQ(eins.channels[0].intens, 75.0);
    EXPECT_EQ(eins.channels[0].parameters.value("Pan"), 20.0);
    const EosCue& zehn = p().eosCues[2];
    EXPECT_EQ(zehn.label, u"Schluss \"Tosca\"");
    EXPECT_EQ(zehn.fadeTime, 0.0);
    EXPECT_EQ(zehn.notes, u"Notiz mit\nZeilenumbruch");
    ASSERT_EQ(p().fixtures.size(), 3);
    // A fixture made from the export has only its channel to go by and is named after it.
    EXPECT_EQ(p().fixtures[1].name, u"Kanal 1");
    EXPECT_EQ(p().fixtures[2].channel, u"10");
    EXPECT_TRUE(p().fixtureCsvHeaders.isEmpty());  // the production had fixtures

    gespeichert();
    const QString vorher = json();
    // The level section is there but empty.
    const ops::EosImport leer = ops::loadEosCsv(*s, "START_LEVELS\r\nEND_LEVELS\r\n");
    EXPECT_EQ(leer.cues, 0);
    EXPECT_EQ(json(), vorher);  // an export without a cue keeps the cues read before
}

TEST_F(GewerkImport, MikrofoneVideoausgaengeUndCheckliste) {
    p().roles = {Role{.id = "r1", .name = "Tosca"}};
    // This channel already holds number 2, so the imported ones must number around it.
    p().micPlan = {MicChannel{.number = "2"}};
    EXPECT_EQ(media::importMicPlanFromCsv(*s, datei("mikrofone.csv"), false), 2);
    ASSERT_EQ(p().micPlan.size(), 3);
    const MicChannel& tosca = p().micPlan[1];
    // The role text matches a role of the production, so the row is tied to its id and the wearer
    // stays empty.
    EXPECT_EQ(tosca.roleId, u"r1");
    EXPECT_EQ(tosca.actor, u"");
    EXPECT_EQ(tosca.number, u"3");  // 2 is taken
    EXPECT_EQ(tosca.pack, u"TX1");
    // A column the plan does not know goes into the note as header and value.
    EXPECT_EQ(tosca.note, u"Farbe: rot");
    const MicChannel& mario = p().micPlan[2];
    EXPECT_EQ(mario.actor, u"Mario");  // no such role: the role text is the wearer
    EXPECT_EQ(mario.number, u"4");
    EXPECT_EQ(mario.note, u"Farbe: blau, hell");

    // Five channels without a number still count: the three new ones become 6, 7 and 8.
    p().micPlan = {MicChannel{}, MicChannel{}, MicChannel{}, MicChannel{}, MicChannel{}};
    // No cell of the first line is a known header, so that line is read as data too, and the cells
    // of a row are joined in the note.
    EXPECT_EQ(media::importMicPlanFromCsv(*s, "a;b\nc;d\ne;f", false), 3);
    EXPECT_EQ(p().micPlan[5].number, u"6");
    EXPECT_EQ(p().micPlan[7].number, u"8");
    EXPECT_EQ(p().micPlan[5].note, u"a · b");
    // Only a header: nothing is read, and all eight channels stay despite the replace flag.
    EXPECT_EQ(media::importMicPlanFromCsv(*s, "Kanal;Rolle", true), 0);
    EXPECT_EQ(p().micPlan.size(), 8);

    // The first line looks like data but is dropped, which leaves one output from two lines.
    EXPECT_EQ(ops::importVideoOutputsFromCsv(*s, "Beamer 1;Leinwand\nBeamer 2;Gaze", true), 1);
    EXPECT_EQ(p().videoOutputs.size(), 1);  // the first line is always the header
    EXPECT_EQ(ops::importVideoOutputsFromCsv(*s, "Gerät;Fläche", true), 0);
    EXPECT_EQ(p().videoOutputs.size(), 1);

    // Here the first line is judged by its content: "Punkt;Nr" is skipped as a header, while "1;a"
    // further down counts as an item. The cells of a row are joined into one text.
    const Checklist k = ops::createChecklistFromCsv(*s, "Punkt;Nr\n1;Nebel an\n2;;Tür zu", "Einlass");
    ASSERT_EQ(k.items.size(), 2);
    EXPECT_EQ(k.items[0].text, QString::fromUtf8("1 · Nebel an"));
    EXPECT_EQ(p().checklists.last().name, u"Einlass");
    EXPECT_EQ(ops::createChecklistFromCsv(*s, "1;a\n2;b", "x").items.size(), 2);
}

TEST_F(GewerkImport, InputlisteAusTabelleUndFunkstrecken) {
    const std::optional<Tabelle> t = tabelleLesen(QStringLiteral(KULISSO_FIXTURES "/gewerk/inputliste.xlsx"));
    ASSERT_TRUE(t);
    EXPECT_EQ(media::inputlisteLaden(*s, *t, false), 4);
    ASSERT_EQ(p().inputliste.size(), 4);
    EXPECT_EQ(p().inputliste[0].buchse, u"1");
    EXPECT_EQ(p().inputliste[2].stagebox, u"SB2");
    // Stage box and socket are stored apart, and the box name keeps its own spelling, "SB2" here
    // and "SB 2" in the next row.
    EXPECT_EQ(p().inputliste[2].buchse, u"7");
    EXPECT_TRUE(p().inputliste[2].phantom);
    EXPECT_EQ(p().inputliste[3].stagebox, u"SB 2");
    EXPECT_EQ(p().inputliste[3].buchse, u"3");
    gespeichert();
    // No header is recognised, so nothing is taken and the list is neither replaced nor saved.
    EXPECT_EQ(media::inputlisteLaden(*s, {{"nichts"}, {"a", "b"}}, true), 0);
    EXPECT_EQ(p().inputliste.size(), 4);
    EXPECT_FALSE(gespeichert());

    p().roles = {Role{.id = "r1", .name = "Tosca"}};
    // m1 and m2 carry the same pack, as case does not count, and share one input; m3 has no pack
    // and gets its own. Three channels thus give two inputs.
    p().micPlan = {MicChannel{.id = "m1", .number = "1", .roleId = "r1", .pack = "A", .freq = " 606 "},
                   MicChannel{.id = "m2", .number = "2", .actor = "Ben", .pack = "a"},
                   MicChannel{.id = "m3", .number = "3"}};
    // A channel name that is not a plain number. The list has five lines now, yet the first new
    // input becomes 5 and not 6.
    p().inputliste.append(TonEingang{.kanal = "A3"});
    const auto label = [](const QString& n) { return QStringLiteral("Funk ") + n; };
    EXPECT_EQ(media::funkstreckenUebernehmen(*s, label), 2);
    ASSERT_EQ(p().inputliste.size(), 7);
    const TonEingang& e = p().inputliste[5];
    EXPECT_EQ(e.kanal, u"5");
    // Both wearers of the shared pack are named, the first by the role and the second by the
    // actor; number, pack, frequency and id come from m1, the first of the two.
    EXPECT_EQ(e.quelle, u"Tosca, Ben");
    EXPECT_EQ(e.mikrofon, QString::fromUtf8("Funk 1 · A"));
    EXPECT_EQ(e.notiz, u"606");
    EXPECT_EQ(e.funk, u"m1");
    // A second run finds these channels already in the list and adds nothing.
    EXPECT_EQ(media::funkstreckenUebernehmen(*s, label), 0);
}

}  // namespace
}  // namespace kulisso::test
