// The direct JSON writer against `toJson` + dump: the same bytes for every production the
// tests know, the examples in both languages and generated large ones full of texts that
// need escaping. The texts themselves are checked against Qt's own UTF-8 and the
// library's own escaping, since writer and tree share the conversion.

#include "models/json_schreiber.h"
#include "models/production.h"
#include "providers/beispiel/demo_produktion.h"
#include "providers/beispiel/demo_texte.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace kulisso {
namespace {

// The writer appends to t while schreibeJson runs, so t is complete once that call returns; no
// closing call is needed.
std::string direkt(const Production& p) {
    std::string t;
    JsonSchreiber w(t);
    p.schreibeJson(w);
    return t;
}

// Expects the tree's dump and the direct text to agree byte for byte, key order and number format
// included. The size is checked first, and the texts are compared inside EXPECT_TRUE, so a
// mismatch does not print two very long strings. A failing ASSERT leaves only this function, and
// the calling test goes on with its next production.
void gleich(const Production& p, const std::string& wer) {
    SCOPED_TRACE(wer);
    const std::string erwartet = p.toJson().dump();
    const std::string text = direkt(p);
    ASSERT_EQ(text.size(), erwartet.size());
    EXPECT_TRUE(text == erwartet);
}

// Texts a production can hold: quotes, backslashes, every control character, umlauts,
// characters outside the basic plane, a lone surrogate and DEL.
QString schwierigerText(QRandomGenerator& z, int i) {
    // The nine entries must match both nines in the index below.
    static const QString teile[] = {
        QStringLiteral("Auf das Wort \"Morgen\""), QStringLiteral("C:\\Licht\\Stimmung"),
        QStringLiteral("Zeile\nZeile\r\n\tEingerückt"), QStringLiteral("Übergang – Bühne ß"),
        QString::fromUtf8("Emoji \xF0\x9F\x8E\xAD Maske"), QString(QChar(0xD800)) + QStringLiteral("allein"),
        QStringLiteral("Entf\x7F"), QString(), QStringLiteral("/Schräg/strich/"),
    };
    // The index shifts the random draw: i = 3 with a draw of 7 gives 10 % 9 = 1, the text with
    // backslashes. A negative i could lead outside the array.
    QString s = teile[(i + int(z.bounded(9))) % 9];
    // The range is 0x00 to 0x1F, so a NUL can be among them, and the result is never empty even
    // where the chosen part is.
    s += QChar(char16_t(z.bounded(0x20)));  // a control character
    return s;
}

// Builds a production that sets many members to awkward values, with `szenen` scenes of twelve
// cues each; the largest call, with 400 scenes, makes 4800 cues. The seed depends on nummer alone,
// so the draws repeat from run to run. Adding or removing a draw changes every later random value
// of that production.
Production erzeugt(int nummer, int szenen) {
    QRandomGenerator z(100 + nummer);
    Production p;
    p.name = schwierigerText(z, nummer);
    p.textbook = schwierigerText(z, 3);
    // Odd numbers get a time that needs more than 32 bits, even ones get 0, so both cases are
    // written.
    p.geaendertMs = nummer % 2 ? 1700000000123 : 0;
    p.zugplanBreite = 16.5;
    p.focusColors.append(-1);
    p.tafelBudget.insert(QStringLiteral("licht"), 1234.5);
    // Small enough that the library writes it with an exponent, a form the direct writer has to
    // match.
    p.tafelMassstab.insert(QStringLiteral("ton"), 1e-7);
    p.cueNummern.insert(QStringLiteral("licht"), CueNummerung());
    p.buehnenplanWeitere = {QStringLiteral("a"), schwierigerText(z, 4)};
    for (int s = 0; s < szenen; ++s) {
        Scene sz;
        sz.title = schwierigerText(z, s);
        sz.notes = QStringLiteral("Notiz %1").arg(s);
        if (s % 3 == 0) sz.startNummer = s * 100.0;
        // Runs after the line above and can replace its value: scene 9 first gets 900.0 and then
        // 9.1. Both whole and fractional doubles therefore occur, and scenes such as 2 get
        // neither.
        if (s % 4 == 1) sz.startNummer = 0.1 + s;
        // A list holding one empty map, which is not the same as an empty list.
        if (s % 7 == 0) sz.filters.append(OrdMap<QString>{});
        for (int c = 0; c < 12; ++c) {
            Cue cue;
            // The offset by s turns the six codes from scene to scene: cue 5 has index 5 in scene
            // 0 and index 0 in scene 1.
            cue.gewerk = gewerkCodes()[(s + c) % 6];
            cue.num = QString::number(s * 100 + c);
            cue.title = schwierigerText(z, c);
            cue.status = cueStatusWerte()[c % 4];
            cue.notes = schwierigerText(z, c + s);
            // The conditions on c overlap on purpose of coverage: cue 0 sets neither fade, cue 1
            // both, cue 2 only fadeOut and cue 3 only fadeIn.
            if (c % 2) cue.fadeIn = z.generateDouble() * 10;
            if (c % 3) cue.fadeOut = double(c);
            // JSON has no NaN, and the library dumps it as null; the direct writer must do the
            // same. The next two lines add the sign of a negative zero and a large exponent.
            if (c == 5) cue.fadeDelay = std::numeric_limits<double>::quiet_NaN();
            if (c == 6) cue.fadeDelay = -0.0;
            if (c == 7) cue.fadeDelay = 1e300;
            cue.fadeLinked = c % 2 == 0;
            cue.tagValues.insert(QStringLiteral("moods"), {QStringLiteral("warm"), schwierigerText(z, c)});
            if (c % 4 == 0) {
                OrdMap<QString> filter;
                filter.insert(QStringLiteral("brand"), QStringLiteral("Lee"));
                filter.insert(QStringLiteral("code"), schwierigerText(z, 2));
                cue.filters.append(filter);
            }
            if (c % 5 == 0) {
                FocusPoint f;
                f.x = z.generateDouble();
                f.y = 0.5;
                cue.focusPoints.append(f);
            }
            // C++ leaves the order of these two draws open, so compilers may swap key and value.
            // That does no harm, since both outputs come from the same finished production.
            if (c % 3 == 0) cue.props.insert(schwierigerText(z, 1), schwierigerText(z, 5));
            if (c % 6 == 0) cue.linkedCueIds = {QStringLiteral("x"), QStringLiteral("y")};
            if (c == 8) cue.lengthMs = 4711;
            if (c == 9) cue.extTrigger = QStringLiteral("/cue/1/go");
            // Assigns an empty list explicitly, where the other cues leave the member untouched.
            if (c == 10) cue.rollen = QStringList{};
            if (c == 11) cue.schild = schwierigerText(z, 6);
            sz.cues.append(cue);
        }
        p.scenes.append(sz);
    }
    Role r;
    r.name = schwierigerText(z, 7);
    p.roles.append(r);
    Role gruppe;
    gruppe.actor = schwierigerText(z, 2);
    // The first entry is an empty text and must keep its place in the list.
    gruppe.zweitbesetzung = {QString(), schwierigerText(z, 3)};
    gruppe.besetzungAktiv = 2;
    gruppe.gruppe = true;
    gruppe.staerke = 5;
    gruppe.buehne.insert(schwierigerText(z, 4), true);
    gruppe.buehne.insert(QStringLiteral("s2"), false);
    p.roles.append(gruppe);
    RehearsalNote n;
    n.text = schwierigerText(z, 8);
    p.rehearsalNotes.append(n);
    RehearsalNote erledigt;
    erledigt.cueId = schwierigerText(z, 1);
    erledigt.sceneId = QString();
    erledigt.done = erledigt.fromShow = true;
    erledigt.assignee = schwierigerText(z, 2);
    erledigt.doneBy = QStringLiteral("A");
    erledigt.doneAt = QStringLiteral("01.02. 10:00");
    erledigt.photoPath = schwierigerText(z, 3);
    erledigt.roleIds = {QStringLiteral("r1"), schwierigerText(z, 4)};
    erledigt.vorstellung = QStringLiteral("2026-03-01");
    p.rehearsalNotes.append(erledigt);
    // The type alternates while the extra members start at m = 2, so each of the two types occurs
    // once with them and once without.
    for (int m = 0; m < 4; ++m) {
        TextbookMarker mark;
        mark.type = m % 2 ? QStringLiteral("abgang") : QStringLiteral("cue");
        // Runs from -1 to 2, so a negative number and zero are written too.
        mark.page = m - 1;
        mark.x = z.generateDouble();
        // Gives 1/3, 1/4, 1/5 and 1/6; 1/3 and its like have no finite binary form, so the digits
        // chosen for a double must agree as well.
        mark.y = 1.0 / (m + 3);
        mark.label = schwierigerText(z, m);
        if (m > 1) {
            mark.roleId = QStringLiteral("r");
            mark.linkCueId = schwierigerText(z, 5);
            mark.schildDy = -0.25;
            mark.rollen = {schwierigerText(z, 6)};
            mark.alle = true;
            mark.notiz = schwierigerText(z, 7);
        }
        p.textbookMarkers.append(mark);
    }
    Section eigene;
    eigene.label = schwierigerText(z, 8);
    eigene.gewerk = QStringLiteral("audio");
    eigene.hidden = true;
    // The three tags leave wirkungen unset, set it to an empty list and give it one text. The
    // first colour is larger than a signed 32-bit number can hold.
    eigene.tags = {TagDef{.label = schwierigerText(z, 0), .color = 0xFF000000},
                   TagDef{.label = QStringLiteral("leer"), .color = 1, .wirkungen = QStringList{}},
                   TagDef{.label = QStringLiteral("x"), .color = 2, .wirkungen = QStringList{schwierigerText(z, 1)}}};
    eigene.removed = {schwierigerText(z, 2)};
    p.customSections.append(eigene);
    CustomModule fotos(QStringLiteral("requisiten"), QStringLiteral("photos"));
    fotos.title = schwierigerText(z, 3);
    // 40000 plain letters form a long stretch without escapes, followed by a caption that needs
    // them.
    fotos.photos = {CustomPhoto{.data = QStringLiteral("data:image/png;base64,") + QString(40000, QChar(u'A')),
                                .caption = schwierigerText(z, 4)},
                    CustomPhoto{.data = schwierigerText(z, 5), .caption = QString()}};
    p.customModules.append(fotos);
    CustomModule tabelle(QStringLiteral("technik"), QStringLiteral("table"));
    tabelle.columns = {QStringLiteral("Was"), schwierigerText(z, 6)};
    // The second row has no cells at all, though rowDone below still has an entry for it.
    tabelle.rows = {{QStringLiteral("a"), schwierigerText(z, 7)}, {}};
    tabelle.rowDone = {false, true};
    tabelle.items = {CustomCheckItem{.text = schwierigerText(z, 8), .done = true, .wer = QStringLiteral("B")}};
    tabelle.text = schwierigerText(z, 0);
    tabelle.inChecklists = tabelle.mitSteuer = true;
    tabelle.posten = {KostenPosten{.text = schwierigerText(z, 1), .preis = 12.5}};
    tabelle.leihe = {LeihEintrag{.was = schwierigerText(z, 2), .kosten = 3}};
    p.customModules.append(tabelle);
    return p;
}

// Units at the places where writing a text changes its way: each escape, the bounds of
// one, two and three UTF-8 bytes, the halves of surrogate pairs, and where narrowing
// with saturation turns over (0x00FF/0x0100, 0x7FFF/0x8000).
constexpr char16_t kGrenzEinheiten[] = {
    0x00,   0x08,   0x09,   0x0A,   0x0C,   0x0D,   0x1F,   0x20,   u'"',   u'\\',
    u'/',   0x7E,   0x7F,   0x80,   0xFF,   0x100,  0x7FF,  0x800,  0x7FFF, 0x8000,
    0xD7FF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFFFD, 0xFFFF,
};

// Every length up to three blocks of sixteen units with each of those units at every
// place, surrogate pairs whole, reversed and halved across the blocks' seams, and long
// texts: a photo's data URL with a few escapes, and texts where every unit grows.
std::vector<QString> grenzTexte() {
    std::vector<QString> r;
    // 49 is three blocks of sixteen and one unit more, so a rest after the last full block is
    // covered. Length 0 contributes the empty text. Together the loops make about 41,000 texts.
    for (int laenge = 0; laenge <= 49; ++laenge) {
        r.push_back(QString(laenge, QChar(u'a')));
        for (int stelle = 0; stelle < laenge; ++stelle) {
            for (const char16_t e : kGrenzEinheiten) {
                QString s(laenge, QChar(u'b'));
                s[stelle] = QChar(e);
                r.push_back(s);
            }
            if (stelle + 1 < laenge) {
                // Three whole pairs come first, 0xD83C 0xDFAD being U+1F3AD, then one reversed,
                // two high halves in a row, and a high half before 0xE000, the first unit past the
                // low halves. At stelle = 15 a pair lies across the seam between units 15 and 16.
                for (const auto& [a, b] : {std::pair<char16_t, char16_t>{0xD83C, 0xDFAD}, {0xD800, 0xDC00}, {0xDBFF, 0xDFFF},
                                           {0xDFAD, 0xD83C}, {0xD800, 0xD800}, {0xDBFF, 0xE000}}) {
                    QString s(laenge, QChar(u'c'));
                    s[stelle] = QChar(a);
                    s[stelle + 1] = QChar(b);
                    r.push_back(s);
                }
            }
        }
    }
    QRandomGenerator z(7);
    QString foto = QStringLiteral("data:image/jpeg;base64,");
    for (int i = 0; i < 100000; ++i) foto += QChar(char16_t(u'A' + z.bounded(26)));
    // The 28 is the number of entries in kGrenzEinheiten, here and in the mixed text below; it has
    // to follow when units are added or removed.
    for (int i = 0; i < 20; ++i) foto[int(z.bounded(foto.size()))] = QChar(kGrenzEinheiten[z.bounded(28)]);
    r.push_back(foto);
    // Each text is 3000 units long but grows differently: 0x01 becomes a six-byte escape, 0xFC two
    // bytes and 0x20AC three, so 18000, 6000 and 9000 bytes plus the quotes.
    for (const char16_t e : {char16_t(0x01), char16_t(0xFC), char16_t(0x20AC)}) r.push_back(QString(3000, QChar(e)));
    QString paare;
    for (int i = 0; i < 2000; ++i) paare += QString::fromUtf8("\xF0\x9F\x8E\xAD");
    r.push_back(paare);
    QString gemischt;
    for (int i = 0; i < 5000; ++i) gemischt += QChar(kGrenzEinheiten[z.bounded(28)]);
    r.push_back(gemischt);
    return r;
}

TEST(JsonSchreiber, GleicheBytesWieToJsonUndDump) {
    // A fresh production, with and without the defaults.
    gleich(Production(), "neu");
    Production leer;
    leer.sections.clear();
    leer.focusColors.clear();
    gleich(leer, "leer");

    // The model fixtures as read.
    const QDir fixtures(QStringLiteral(KULISSO_FIXTURES "/models"));
    const QStringList dateien = fixtures.entryList({QStringLiteral("*.json")}, QDir::Files);
    // Without this check a wrong fixture path would skip the loop and the test would still pass.
    ASSERT_FALSE(dateien.isEmpty());
    for (const QString& name : dateien) {
        QFile f(fixtures.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The reference is the production's own toJson, not the file's bytes, so a fixture may be
        // laid out differently from what is written.
        gleich(Production::fromJson(Json::parse(f.readAll().toStdString())), name.toStdString());
    }

    // The example production in both languages.
    const Production de = baueDemoProduktion(QDate(2026, 3, 1));
    gleich(de, "Beispiel deutsch");
    // The translation works on the JSON tree, so the German production goes out through toJson and
    // is read back before it is compared.
    gleich(Production::fromJson(demoInsEnglische(de.toJson())), "Beispiel englisch");

    // Generated ones, one of them large.
    for (int i = 0; i < 6; ++i) gleich(erzeugt(i, i == 5 ? 400 : 10 + i), "erzeugt " + std::to_string(i));
}

// Checks each text three ways: converted to UTF-8, written alone, and appended to a growing array
// and a growing object. The last two show errors that depend on what the output already holds.
TEST(JsonSchreiber, TexteWieQtUndBibliothek) {
    const std::vector<QString> texte = grenzTexte();
    Json liste = Json::array();
    std::string t;
    std::string o;
    JsonSchreiber alle(t);
    JsonSchreiber schluessel(o);
    alle.listeAuf();
    schluessel.objektAuf();
    std::string erwartetesObjekt = "{";
    for (size_t i = 0; i < texte.size(); ++i) {
        const QString& s = texte[i];
        // Qt replaces lone surrogates when it converts, so this is valid UTF-8; the library's dump
        // would throw on anything else.
        const std::string utf8 = s.toStdString();
        ASSERT_EQ(utf8Text(s), utf8) << "Text " << i;
        ASSERT_EQ(jText(s).get_ref<const std::string&>(), utf8) << "Text " << i;
        std::string einzeln;
        JsonSchreiber w(einzeln);
        w.text(s);
        const std::string gedumpt = Json(utf8).dump();
        ASSERT_EQ(einzeln, gedumpt) << "Text " << i;
        liste.push_back(utf8);
        alle.text(s);
        schluessel.schluessel(QStringView(s));
        schluessel.ganz(int64_t(i));
        // Joined by hand in the order of the texts: the empty text and then "a" give {"":0,"a":1
        // as the beginning. The comma is left out only before the first entry.
        erwartetesObjekt += (i ? "," : "") + gedumpt + ":" + std::to_string(i);
    }
    alle.listeZu();
    schluessel.objektZu();
    // One after the other into one growing text.
    EXPECT_TRUE(t == liste.dump());
    EXPECT_TRUE(o == erwartetesObjekt + "}");
    // A key is escaped as the library escapes the keys of an object.
    EXPECT_EQ(Json::object({{"a\"\n\x01", 1}}).dump(), "{" + Json("a\"\n\x01").dump() + ":1}");
}

// The caller never writes a comma or colon; the writer has to place them itself. After the inner
// object closes, the next value needs a comma in the outer list again, and an empty list must not
// gain one.
TEST(JsonSchreiber, ListenUndWerteMitTrennern) {
    std::string t;
    JsonSchreiber w(t);
    w.listeAuf();
    w.objektAuf();
    w.schluessel("a");
    w.ganz(-3);
    w.schluessel("b\"");
    // A null QString in the list comes out as "" and not as null.
    w.texte({QStringLiteral("x"), QString()});
    w.schluessel("c");
    // A ready Json value goes in whole, and the writer must carry on correctly after its closing
    // brackets.
    w.wert(Json::parse(R"({"d":[1,2.5,null]})"));
    w.objektZu();
    w.real(1.0);
    w.wahrheit(false);
    w.nichts();
    w.listeAuf();
    w.listeZu();
    w.listeZu();
    EXPECT_EQ(t, R"([{"a":-3,"b\"":["x",""],"c":{"d":[1,2.5,null]}},1.0,false,null,[]])");
}

}  // namespace
}  // namespace kulisso
