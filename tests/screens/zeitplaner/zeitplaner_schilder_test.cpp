// How a time marker shows: its sign's rank, icon, text, accent colour and label.

#include "providers/hilfen.h"
#include "screens/zeitplaner/zeitplaner_schilder.h"

namespace kulisso::test {
namespace {

class Schilder : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        s = starte();
        Production& p = *s->currentProduction();
        p.scenes.clear();
        Scene sz;
        sz.id = "s1";
        sz.title = "Erste Szene";
        for (const char* g : {"licht", "audio", "fremd"}) {
            Cue c;
            c.id = QString::fromLatin1(g);
            c.gewerk = QString::fromLatin1(g);
            c.num = "7";
            sz.cues.append(c);
        }
        p.scenes.append(sz);
        Role r;
        r.id = "r1";
        r.name = "Hamlet";
        r.color = 0xFF112233;
        p.roles = {r};
        s->persistAndNotify();
    }
    static TimeMarker marke(const char* type, std::optional<QString> cue = std::nullopt,
                            std::optional<QString> szene = std::nullopt, const QString& rolle = {}) {
        TimeMarker m;
        m.type = QString::fromLatin1(type);
        m.cueId = cue;
        m.sceneId = szene;
        m.roleId = rolle;
        return m;
    }
    std::unique_ptr<AppState> s;
};

TEST_F(Schilder, RangIconTextFarbe) {
    struct Fall {
        TimeMarker m;
        int rang;
        Icon icon;
        QString text;
        quint32 akzent;
    };
    TimeMarker notiz = marke("cue");
    notiz.note = "Tür knallt";
    const Fall faelle[] = {
        {marke("cue", "licht", "s1"), 0, ic::lightbulb_outline, "Q7", 0xFFFFC107},
        {marke("cue", "audio", "s1"), 1, ic::music_note, "A7", 0xFF4CAF50},
        {marke("cue", "fremd", "s1"), 50, ic::lightbulb_outline, "Q7", 0xFF185FA5},
        {marke("auftritt", std::nullopt, "s1", "r1"), 60, ic::directions_walk, "Hamlet", 0xFF112233},
        {notiz, 70, ic::bookmark_border, "Tür knallt", 0xFFFF9800},
        // A heads-up whose cue was deleted, a cue marker whose cue was deleted.
        {marke("warning", "weg"), 70, ic::notifications_active, "Achtung", 0xFFFFB300},
        {marke("cue", "weg"), 70, ic::bookmark_border, "", 0xFFFF9800},
        // A scene mark, and the same with an empty (not absent) cue id.
        {marke("cue", std::nullopt, "s1"), 70, ic::flag, "Erste Szene", 0xFFEF9F27},
        {marke("cue", QString(), "s1"), 70, ic::bookmark_border, "Erste Szene", 0xFFFF9800},
        {marke("standby", std::nullopt, std::nullopt, "gone"), 60, ic::pan_tool, "Rolle", 0xFF5C6BC0},
        {marke("warning", "audio"), 1, ic::music_note, "A7", 0xFF4CAF50},
    };
    int i = 0;
    for (const Fall& f : faelle) {
        EXPECT_EQ(_schildRang(*s, f.m), f.rang) << i;
        EXPECT_TRUE(_schildIcon(*s, f.m) == f.icon) << i;
        EXPECT_EQ(_schildText(*s, f.m), f.text) << i;
        EXPECT_EQ(_markerAccent(*s, f.m).rgba(), f.akzent) << i;
        ++i;
    }
}

TEST_F(Schilder, Label) {
    const std::pair<TimeMarker, QString> faelle[] = {
        {marke("warning", "weg"), "Achtung"},
        {marke("warning", "licht"), "Achtung Q7"},
        {marke("standby", std::nullopt, std::nullopt, "gone"), "Bereit: Rolle"},
        {marke("auftritt", std::nullopt, std::nullopt, "r1"), "Auftritt: Hamlet"},
        {marke("cue", "audio", "s1"), "Erste Szene / A7"},
        {marke("cue", "weg", "s1"), "Erste Szene"},
        {marke("cue", "audio", "keine"), ""},
    };
    for (const auto& [m, label] : faelle) EXPECT_EQ(_markerLabel(*s, m), label) << label.toStdString();
    // English words on the sign, German in the label.
    setzeSprache("en");
    s->appLocale = "en";
    EXPECT_EQ(_schildText(*s, marke("standby", std::nullopt, std::nullopt, "gone")), "Role");
    EXPECT_EQ(_schildText(*s, marke("warning", "weg")), "Heads-up");
    EXPECT_EQ(_markerLabel(*s, marke("standby", std::nullopt, std::nullopt, "gone")), "Bereit: Rolle");
    s->productions.clear();
    EXPECT_EQ(_markerLabel(*s, marke("warning", "weg")), "");
}

}  // namespace
}  // namespace kulisso::test
