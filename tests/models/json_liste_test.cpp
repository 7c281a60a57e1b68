/*
 * Checks jsonListeTeilen, which cuts the text of a JSON array into its elements and finds the id
 * at the top level of each object. The valid cases compare byte ranges, ids and idUnklar flags
 * element by element; the invalid ones expect no list at all. The ranges are offsets into the
 * input, so that text is needed to get the elements back.
 */
#include "models/json_liste.h"

#include <gtest/gtest.h>

#include <string>

namespace kulisso {
namespace {

std::optional<QList<JsonListenElement>> teilen(const std::string& t) {
    return jsonListeTeilen(t.data(), t.data() + t.size());
}

// Each element's bytes, as the list holds them.
QStringList stuecke(const std::string& t, const QList<JsonListenElement>& l) {
    QStringList r;
    for (const JsonListenElement& e : l) r << QString::fromStdString(t.substr(size_t(e.anfang), size_t(e.ende - e.anfang)));
    return r;
}

TEST(JsonListe, ElementeUndIhreIds) {
    struct Fall {
        std::string text;
        QStringList elemente;
        QList<QByteArray> ids;
        // Set where the id found may not be the real one: with "id" given twice the first, "1", is
        // reported and flagged. An id whose value is an object gives an empty id without the flag.
        QList<bool> unklar;
    };
    const QList<Fall> faelle = {
        {R"([])", {}, {}, {}},
        {R"( [ {"id":"a","x":[1,{"id":"innen"}]} , {"name":"b", "id" : "b2"} ] )",
         {R"({"id":"a","x":[1,{"id":"innen"}]})", R"({"name":"b", "id" : "b2"})"},
         {"a", "b2"},
         {false, false}},
        // Brackets and quotes inside texts, a nested "id", an element without one.
        {R"([{"t":"]}\"{[","id":"q"},{"sub":{"id":"nein"}},7,"x",[1,2],null])",
         {R"({"t":"]}\"{[","id":"q"})", R"({"sub":{"id":"nein"}})", "7", R"("x")", "[1,2]", "null"},
         {"q", "", "", "", "", ""},
         {false, false, false, false, false, false}},
        // An id that only a full read can tell: escaped, named with an escape, twice.
        {R"([{"id":"a\u0062"},{"i\u0064":"x"},{"id":"1","id":"2"},{"id":{"id":"y"}}])",
         {R"({"id":"a\u0062"})", R"({"i\u0064":"x"})", R"({"id":"1","id":"2"})", R"({"id":{"id":"y"}})"},
         {"", "", "1", ""},
         {true, true, true, false}},
    };
    for (const Fall& f : faelle) {
        const auto l = teilen(f.text);
        // An empty array must give a list without elements, not a missing list, so this holds for
        // [] too.
        ASSERT_TRUE(l) << f.text;
        EXPECT_EQ(stuecke(f.text, *l), f.elemente) << f.text;
        QList<QByteArray> ids;
        QList<bool> unklar;
        for (const JsonListenElement& e : *l) {
            ids << e.id;
            unklar << e.idUnklar;
        }
        EXPECT_EQ(ids, f.ids) << f.text;
        EXPECT_EQ(unklar, f.unklar) << f.text;
    }
}

TEST(JsonListe, KeineListeOderUnausgeglichen) {
    // Besides brackets and commas, these cover text after the closing bracket and a raw control
    // character inside a string, which JSON allows only in escaped form.
    for (const std::string t : {"", "{}", "[", "[{]", "[{}", "[{}}]", "[\"offen]", "[{} {}]", "[{},]", "[,{}]",
                                "[{}] x", "[{\"a\":\"\x01\"}]", "[{}]]"})
        EXPECT_FALSE(teilen(t)) << t;
}

}  // namespace
}  // namespace kulisso
