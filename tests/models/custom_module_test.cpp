/*
 * Checks how a custom module and its check items, photos, cost and loan entries are written to
 * JSON and read back, when entries count as overdue or due for return, and what a clone shares
 * with its source. One filled module serves the round trip, the exact-output checks and the clone
 * test. Reading is lenient for some fields and strict for others, and a test for each side draws
 * that line. The due checks take the current time as an argument, so their results do not hang on
 * the clock.
 */
#include "models/custom_module.h"

#include "rundreise.h"

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// Mixes filled entries with default ones, so that both the written and the left-out form of
// optional fields pass through the same lists.
CustomModule vollesModul() {
    CustomModule m("audio", "budget");
    m.id = "m1";
    m.title = "Budget Ton";
    m.columns = {"Was", "Wer"};
    // The second row has one cell for two columns: rows are not padded to the column count.
    m.rows = {{"Kabel", "Anna"}, {"Mikro"}};
    CustomCheckItem c;
    c.text = "Funk bestellen";
    c.done = true;
    c.wer = "Ben";
    c.bis = QDate(2024, 3, 5);
    m.items = {c, CustomCheckItem()};
    m.text = "Notiz";
    m.photos = {CustomPhoto{"data:image/png;base64,AAAA", "Bühne"}, CustomPhoto{"data:image/gif;base64,R0", ""}};
    m.inChecklists = true;
    // Three marks for two rows: the list is kept at its own length and not cut to the rows.
    m.rowDone = {false, true, false};
    KostenPosten p;
    p.text = "Akkus";
    p.preis = 12.9;
    m.posten = {p};
    m.mitSteuer = true;
    LeihEintrag e;
    e.was = "Beamer";
    e.von = "Verleih Süd";
    // A year below 1000 shows whether the written day is padded to four year digits, as in
    // "0987-01-02".
    e.abholen = QDate(987, 1, 2);
    e.zurueck = QDate(2024, 12, 31);
    e.kosten = 80;
    e.zurueckgegeben = true;
    m.leihe = {e, LeihEintrag()};
    return m;
}

}  // namespace

TEST(CustomModule, Rundreise) {
    rundreise(CustomModule("licht", "table"));
    rundreise(vollesModul());
    rundreise(LeihEintrag());
    rundreise(CustomCheckItem());
    rundreise(CustomPhoto());

    const Json voll = vollesModul().toJson();
    EXPECT_EQ(voll["items"][0].dump(), R"({"text":"Funk bestellen","done":true,"wer":"Ben","bis":"2024-03-05"})");
    EXPECT_EQ(voll["leihe"][0]["abholen"], "0987-01-02");
    EXPECT_EQ(voll["rowDone"].dump(), "[false,true,false]");
    // The second photo's other text is empty and therefore not written.
    EXPECT_EQ(voll["photos"][1].dump(), R"({"data":"data:image/gif;base64,R0"})");
}

TEST(CustomModule, LesenNachRegeln) {
    struct Fall {
        const char* ein;
        const char* aus;  // written back
    };
    // Cells and column names that are not strings become their JSON text, so null turns into
    // "null". In rowDone only a real true counts, and a list without one is not written at all.
    // Elements of posten and leihe that are not objects are skipped, and "ja" for mitSteuer or
    // zurueckgegeben reads as false. A day that does not exist, such as 30 February, gives no day
    // instead of rolling over into March.
    const Fall faelle[] = {
        {R"({"id":"m"})", R"({"id":"m","gewerk":"licht","type":"table","title":""})"},
        {R"({"id":"m","type":"wunsch","columns":["A",2,null,true,1.5]})",
         R"({"id":"m","gewerk":"licht","type":"wunsch","title":"","columns":["A","2","null","true","1.5"]})"},
        {R"({"id":"m","rows":[["x",1.5],[]]})",
         R"({"id":"m","gewerk":"licht","type":"table","title":"","rows":[["x","1.5"],[]]})"},
        {R"({"id":"m","rowDone":[false,false]})", R"({"id":"m","gewerk":"licht","type":"table","title":""})"},
        {R"({"id":"m","rowDone":[1,"true",true]})",
         R"({"id":"m","gewerk":"licht","type":"table","title":"","rowDone":[false,false,true]})"},
        {R"({"id":"m","mitSteuer":"ja","posten":[5,{"id":"p","text":"Farbe"}]})",
         R"({"id":"m","gewerk":"licht","type":"table","title":"","posten":[{"id":"p","text":"Farbe","menge":1.0,"einheit":"Stk","preis":0.0}]})"},
        {R"({"id":"m","leihe":["x",{"id":"l","was":"Leiter","kosten":0,"zurueckgegeben":"ja"}]})",
         R"({"id":"m","gewerk":"licht","type":"table","title":"","leihe":[{"id":"l","was":"Leiter"}]})"},
        // day texts: date-times give their own day, anything else no day
        {R"({"id":"m","items":[{"bis":"2024-03-05T23:30:00"},{"bis":"2024-03-05 08:00:00.123+05:00"},{"bis":"05.03.2024"},{"bis":20240305},{"bis":"2024-02-30"}]})",
         R"({"id":"m","gewerk":"licht","type":"table","title":"","items":[{"text":"","done":false,"bis":"2024-03-05"},{"text":"","done":false,"bis":"2024-03-05"},{"text":"","done":false},{"text":"","done":false},{"text":"","done":false}]})"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ein);
        EXPECT_EQ(CustomModule::fromJson(Json::parse(f.ein)).toJson().dump(), Json::parse(f.aus).dump());
    }
    // A module or loan entry without an id gets a fresh one, which is why these cases are not in
    // the table above.
    EXPECT_TRUE(istUuid4(CustomModule::fromJson(Json::object()).id));
    EXPECT_TRUE(istUuid4(LeihEintrag::fromJson(Json::object()).id));
}

// The strict side of reading: a non-object in items fails, though posten and leihe skip one, and
// inChecklists refuses the "ja" that mitSteuer lets pass. columns must be a list even though its
// elements may be of other types. An entry of leihe that is an object still has its fields
// checked, so "5" as kosten fails.
TEST(CustomModule, FalscheTypenScheitern) {
    lesenScheitert<CustomModule>(R"({"rows":["x"]})", "rows");
    lesenScheitert<CustomModule>(R"({"items":[5]})", "items");
    lesenScheitert<CustomModule>(R"({"inChecklists":"ja"})", "inChecklists");
    lesenScheitert<CustomModule>(R"({"columns":"A"})", "columns");
    lesenScheitert<CustomModule>(R"({"items":[{"done":1}]})", "items[0].done");
    lesenScheitert<CustomModule>(R"({"leihe":[{"kosten":"5"}]})", "leihe[0].kosten");
    lesenScheitert<CustomModule>(R"({"title":7})", "title");
}

TEST(CustomModule, Faelligkeiten) {
    // Mid-afternoon on purpose: comparing with the start of the due day would already make an item
    // due today overdue.
    const QDateTime heute(QDate(2024, 6, 10), QTime(15, 30));
    const QDate gestern(2024, 6, 9), heuteTag(2024, 6, 10), morgen(2024, 6, 11);

    const auto check = [](std::optional<QDate> bis, bool done) {
        CustomCheckItem c;
        c.bis = bis;
        c.done = done;
        return c;
    };
    EXPECT_TRUE(check(gestern, false).ueberfaellig(heute));
    // The due day itself still counts as in time; an item is overdue from the next day on.
    EXPECT_FALSE(check(heuteTag, false).ueberfaellig(heute));
    EXPECT_FALSE(check(gestern, true).ueberfaellig(heute));
    EXPECT_FALSE(check(std::nullopt, false).ueberfaellig(heute));

    const auto leih = [](std::optional<QDate> zurueck, bool zurueckgegeben) {
        LeihEintrag e;
        e.zurueck = zurueck;
        e.zurueckgegeben = zurueckgegeben;
        return e;
    };
    // Unlike a check item, a loan is due on the return day itself, not just after it.
    EXPECT_TRUE(leih(heuteTag, false).rueckgabeFaellig(heute));
    EXPECT_TRUE(leih(gestern, false).rueckgabeFaellig(heute));
    EXPECT_FALSE(leih(morgen, false).rueckgabeFaellig(heute));
    EXPECT_FALSE(leih(gestern, true).rueckgabeFaellig(heute));
    EXPECT_FALSE(leih(std::nullopt, false).rueckgabeFaellig(heute));
}

TEST(CustomModule, CloneFreshTeiltNichts) {
    const CustomModule quelle = vollesModul();
    CustomModule kopie = quelle.cloneFresh("video");
    EXPECT_NE(kopie.id, quelle.id);
    EXPECT_TRUE(istUuid4(kopie.id));
    EXPECT_EQ(kopie.gewerk, "video");

    Json a = quelle.toJson(), b = kopie.toJson();
    // These two keys are meant to differ; with them gone, the rest must match down to key order.
    a.erase("id"), a.erase("gewerk"), b.erase("id"), b.erase("gewerk");
    EXPECT_EQ(b.dump(), a.dump());
    // Only the module gets a new id. Its cost and loan entries keep theirs, so an entry id alone
    // does not tell source and copy apart.
    EXPECT_EQ(kopie.posten[0].id, quelle.posten[0].id);
    EXPECT_EQ(kopie.leihe[0].id, quelle.leihe[0].id);

    // Changes one field of an entry and one cell of a nested row, since a copy could be separate
    // at the outer level and still share what lies deeper.
    kopie.posten[0].preis = 99;
    kopie.rows[0][0] = "anders";
    EXPECT_EQ(quelle.posten[0].preis, 12.9);
    EXPECT_EQ(quelle.rows[0][0], "Kabel");
}
