#pragma once
// What the props and costume page tests share: a state whose production holds five
// scenes (a props cue in scene 3), two roles and nothing else of the department lists,
// and a window of 1280 × 800 with a notice host in which a page is shown and painted.

#include "gemeinsam/warten.h"
#include "screens/gewerk/ansicht_fenster.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace kulisso::test {

class SeitenTest : public GewerkFensterTest {
protected:
    void SetUp() override {
        GewerkFensterTest::SetUp();
        Production& p = *state->currentProduction();
        p.scenes.clear();
        p.propPlan.clear();
        p.umzuege.clear();
        p.roles.clear();
        p.timeMarkers.clear();
        for (int i = 0; i < 5; ++i) {
            Scene s;
            s.id = QStringLiteral("s%1").arg(i + 1);
            s.title = QStringLiteral("Bild %1: Ort %1").arg(i + 1);
            p.scenes.append(s);
        }
        Cue c;
        c.id = "r1";
        c.num = "4";
        c.gewerk = "requisiten";
        c.title = "  Brief ";
        p.scenes[2].cues.append(c);
        Role a;
        a.id = "ra";
        a.name = "Anna";
        Role b;
        b.id = "rb";
        b.name = "Bert";
        p.roles << a << b;
        state->notifyListeners();
    }
    Production& prod() { return *state->currentProduction(); }

    QString hinweis() {
        HinweisHost* host = HinweisHost::von(fenster.get());
        warteBis([&] { return host->karte() != nullptr; });
        return host->karte() ? host->karte()->text() : QString();
    }

    template <class T = QWidget>
    T* finde(const QString& name) {
        return fenster->findChild<T*>(name);
    }

    // Types into the focused editor key by key, as a user would.
    // Each key goes to the widget that has the focus then: a panel built again after a
    // key hands its focus to the new field.
    static void tippen(QWidget* editor, const QString& text) {
        editor->setFocus(Qt::MouseFocusReason);
        QWidget* const fenster = editor->window();
        for (const QChar c : text) {
            QWidget* ziel = QApplication::focusWidget();
            if (!ziel || ziel->window() != fenster) ziel = editor;
            QTest::keyClicks(ziel, QString(c));
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    }
};

}  // namespace kulisso::test
