#pragma once
// A rehearsal screen on a started state with one production: two scenes with light and
// sound cues, the roles Faust (played by Anna Berg) and Gretchen, and contacts.

#include "gemeinsam/warten.h"
#include "providers/hilfen.h"
#include "screens/proben/proben_screen.h"

#include <QApplication>
#include <QTest>

#include <memory>

namespace kulisso::test {

inline Production probenProduktion() {
    Production p;
    // The same production at every start of a test: what it keeps (its note's draft)
    // is found again.
    p.id = QStringLiteral("probe-faust");
    p.name = QStringLiteral("Faust I");
    Scene a;
    a.id = QStringLiteral("s1");
    a.title = QStringLiteral("Akt 1");
    for (const auto& [id, num, gewerk] : {std::tuple{"c1", "1", "licht"}, {"c2", "2", "licht"}, {"a1", "12", "audio"}}) {
        Cue c;
        c.id = QString::fromLatin1(id);
        c.num = QString::fromLatin1(num);
        c.gewerk = QString::fromLatin1(gewerk);
        a.cues << c;
    }
    Scene b;
    b.id = QStringLiteral("s2");
    b.title = QStringLiteral("Akt 2");
    Cue c3;
    c3.id = QStringLiteral("c3");
    c3.num = QStringLiteral("3");
    c3.gewerk = QStringLiteral("licht");
    b.cues << c3;
    p.scenes = {a, b};
    Role f;
    f.id = QStringLiteral("faust");
    f.name = QStringLiteral("Faust");
    f.actor = QStringLiteral("Anna Berg");
    f.color = 0xFFE24B4A;
    Role g;
    g.id = QStringLiteral("gretchen");
    g.name = QStringLiteral("Gretchen");
    g.zweitbesetzung = {QStringLiteral("Lisa Kern")};
    p.roles = {f, g};
    Contact k;
    k.id = QStringLiteral("k1");
    k.name = QStringLiteral("Licht");
    k.gewerk = QStringLiteral("licht");
    Contact k2;
    k2.id = QStringLiteral("k2");
    k2.name = QStringLiteral("Tonmeister");
    k2.role = QStringLiteral("Ton");
    p.contacts = {k, k2};
    return p;
}

inline RehearsalNote probenNotiz(const QString& id, const QString& text, const QString& kategorie = QStringLiteral("licht"),
                                 bool erledigt = false) {
    RehearsalNote n;
    n.id = id;
    n.text = text;
    n.category = kategorie;
    n.done = erledigt;
    return n;
}

class ProbenScreenTest : public StateTest {
protected:
    // A state with the production (and `notizen`) and a shown screen of `breite`.
    ProbenScreen& bauen(const QList<RehearsalNote>& notizen = {}, int breite = 1200, const QString& wo = {}) {
        zustand = starte(wo);
        Production p = probenProduktion();
        p.rehearsalNotes = notizen;
        zustand->productions = {p};
        zustand->currentProd = p.id;
        zustand->activeGewerk = QStringLiteral("licht");
        zustand->notifyListeners();
        screen = std::make_unique<ProbenScreen>(*zustand);
        screen->resize(breite, 800);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        return *screen;
    }
    void TearDown() override {
        screen.reset();
        if (zustand) zustand->dispose();
        zustand.reset();
        StateTest::TearDown();
    }
    Production& prod() { return *zustand->currentProduction(); }

    std::unique_ptr<AppState> zustand;
    std::unique_ptr<ProbenScreen> screen;
};

}  // namespace kulisso::test
