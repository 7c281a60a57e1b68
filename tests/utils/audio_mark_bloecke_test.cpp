// The Audio Mark's marker blocks (which lead-in belongs to which GO, how the list falls
// into blocks and lines) and the reading of typed times and leads.

#include "utils/zeitplan/audio_mark_bloecke.h"
#include "utils/zeitplan/audio_mark_zeit.h"

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

TimeMarker mk(const char* id, int64_t s, const char* type, std::optional<QString> cue = std::nullopt,
              QString link = {}, QString parent = {}) {
    TimeMarker m;
    m.id = QString::fromLatin1(id);
    m.timestampMs = s * 1000;
    m.type = QString::fromLatin1(type);
    m.cueId = std::move(cue);
    m.linkCueId = std::move(link);
    m.parentMarkerId = std::move(parent);
    return m;
}

// Blocks as text: "[vorzeilen|gos]" with lines joined by "+" and markers by ",";
// a loose block as "(line)".
QString bild(const QList<AmBlock>& bloecke) {
    QStringList out;
    const auto linie = [](const AmLinie& l) {
        QStringList ids;
        for (const TimeMarker* m : l) ids.append(m->id);
        return ids.join(u',');
    };
    for (const AmBlock& b : bloecke) {
        if (b.lose) {
            out.append(u'(' + linie(*b.lose) + u')');
            continue;
        }
        QStringList v;
        for (const AmLinie& l : b.vorzeilen) v.append(linie(l));
        out.append(u'[' + v.join(u'+') + u'|' + linie(*b.gos) + u']');
    }
    return out.join(u' ');
}

QString goVon(const char* id, const QList<TimeMarker>& l) {
    for (const TimeMarker& m : l)
        if (m.id == QLatin1String(id)) {
            const TimeMarker* g = amGoVon(m, l);
            return g ? g->id : QStringLiteral("-");
        }
    return QStringLiteral("?");
}

TEST(AudioMarkBloecke, GoEinerVorzeile) {
    // A heads-up belongs to the first marker of its cue at or after it, else the first.
    const QList<TimeMarker> l = {mk("c5", 5, "cue", "A"), mk("w10", 10, "warning", "A"), mk("c12", 12, "cue", "A"),
                                 mk("w15", 15, "warning", "A"),
                                 // found only through its link, and neither way
                                 mk("wl", 1, "warning", "ohne", "A"), mk("w0", 1, "warning", ""),
                                 // stand-bys: a parent entrance, a gone parent with a link, a
                                 // parent that is no GO (a scene mark), no parent and no link
                                 mk("e", 30, "auftritt"), mk("s1", 25, "standby", std::nullopt, "", "e"),
                                 mk("s2", 25, "standby", "A", "A", "weg"), mk("sm", 2, "cue"),
                                 mk("s3", 1, "standby", std::nullopt, "", "sm"), mk("s4", 1, "standby", "A")};
    const std::pair<const char*, const char*> faelle[] = {
        {"w10", "c12"}, {"w15", "c5"}, {"wl", "c5"}, {"w0", "-"}, {"s1", "e"},
        {"s2", "c5"},   {"s3", "-"},   {"s4", "-"},  {"c5", "-"}, {"e", "-"},
    };
    for (const auto& [id, go] : faelle) EXPECT_EQ(goVon(id, l), QString::fromLatin1(go)) << id;
    EXPECT_FALSE(amIstGo(l[9]));  // a "cue" marker without a cue
    EXPECT_TRUE(amIstGo(l[6]));   // an entrance with no cue

    // The lead-ins of a GO: in list order; one after its only cue marker included.
    const QList<TimeMarker> zwei = {mk("c", 10, "cue", "B"), mk("w", 12, "warning", "B"), mk("x", 1, "cue", "C")};
    const auto v = amVorzeilenVon(zwei[0], zwei);
    ASSERT_EQ(v.size(), 1);
    EXPECT_EQ(v[0]->id, "w");
    EXPECT_TRUE(amVorzeilenVon(zwei[2], zwei).isEmpty());
}

TEST(AudioMarkBloecke, Bloecke) {
    const std::pair<QList<TimeMarker>, const char*> faelle[] = {
        {{}, ""},
        // Two GOs at one time make one block; heads-ups of either lead in to it.
        {{mk("a", 10, "cue", "A"), mk("b", 10, "cue", "B"), mk("wa", 5, "warning", "A"), mk("wb", 5, "warning", "B")},
         "[wa,wb|a,b]"},
        // A stand-by and two heads-ups at one time: the stand-by's line first.
        {{mk("g", 20, "auftritt"), mk("c", 20, "cue", "A"), mk("w1", 15, "warning", "A"),
          mk("s", 15, "standby", std::nullopt, "", "g"), mk("w2", 15, "warning", "A")},
         "[s+w1,w2|g,c]"},
        // Scene marks at one time share a line; a loose note comes before the GO block
        // of its time; a heads-up without its GO stays loose.
        {{mk("c", 10, "cue", "A"), mk("n", 10, "cue"), mk("m1", 3, "cue"), mk("m2", 3, "cue"), mk("w", 4, "warning", "X")},
         "(m1,m2) (w) (n) [|c]"},
        // A lead-in after its GO stays in that GO's block, which keeps the GO's time.
        {{mk("c", 10, "cue", "A"), mk("w", 12, "warning", "A"), mk("d", 11, "cue", "D")}, "[w|c] [|d]"},
        // Heads-up, note, heads-up at one time: three lines (only the last line is joined).
        {{mk("w1", 5, "warning"), mk("n", 5, "cue"), mk("w2", 5, "warning")}, "(w1) (n) (w2)"},
    };
    for (const auto& [l, text] : faelle) EXPECT_EQ(bild(amBloecke(l)), QString::fromLatin1(text)) << text;
}

TEST(AudioMarkZeit, GetippteZeitenUndSekunden) {
    const std::pair<const char*, std::optional<int64_t>> faelle[] = {
        {"90", 90000},         {" 1 : 30 ", 90000},   {"1:02:03", 3723000}, {"1:75", 135000}, {"100:00", 6000000},
        {"-5", -5000},         {"+7", 7000},          {"1.5", std::nullopt}, {"1:30.5", std::nullopt},
        {"1:2:3:4", std::nullopt}, {"5:", std::nullopt}, {"", std::nullopt},  {"abc", std::nullopt},
    };
    for (const auto& [text, ms] : faelle) EXPECT_EQ(_parseTimeInput(QString::fromLatin1(text)), ms) << text;
    // Any typed number saturates instead of overflowing, and its users clamp it.
    const auto riesig = _parseTimeInput(QStringLiteral("99999999999999999999999:99999999999999999999:9"));
    ASSERT_TRUE(riesig);
    EXPECT_GT(*riesig, 0);
    EXPECT_EQ(amZeitKlemmen(*riesig), kAmHoechstMs);
    EXPECT_LT(*_parseTimeInput(QStringLiteral("-99999999999999999999")), 0);
    EXPECT_EQ(amZeitKlemmen(-1), 0);

    EXPECT_EQ(_sekText(20000, true), "20");
    EXPECT_EQ(_sekText(2500, true), "2,5");
    EXPECT_EQ(_sekText(2500, false), "2.5");
    EXPECT_EQ(_sekText(1500, false), "1.5");
}

}  // namespace
