#pragma once
// What the editing tests share: a state on a folder of its own with one small
// production (two scenes, light and sound cues), a way to list this computer under a
// role of a shared file, and probes for "saved" and "notified".

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "utils/absturz/crash_log.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kulisso::test {

class Bearbeiten : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_ordner.isValid());
        CrashLog::neuerLauf();
        CrashLog::init(QStringLiteral("test"), QStringLiteral("0"), m_ordner.filePath(QStringLiteral("log")));
        s = std::make_unique<AppState>(m_ordner.filePath(QStringLiteral("daten")));
        s->init();
        s->appLocale = QStringLiteral("de");
        setzeSprache(s->appLocale);

        Production& p = *s->currentProduction();
        Scene a{.id = QStringLiteral("s1"), .title = QStringLiteral("Eins")};
        a.cues = {Cue{.id = QStringLiteral("q1"), .num = QStringLiteral("1"), .gewerk = QStringLiteral("licht")},
                  Cue{.id = QStringLiteral("q2"), .num = QStringLiteral("2"), .gewerk = QStringLiteral("licht")},
                  Cue{.id = QStringLiteral("a1"), .num = QStringLiteral("1"), .gewerk = QStringLiteral("audio")}};
        Scene b{.id = QStringLiteral("s2"), .title = QStringLiteral("Zwei")};
        b.cues = {Cue{.id = QStringLiteral("q3"), .num = QStringLiteral("3"), .gewerk = QStringLiteral("licht")}};
        p.scenes = {a, b};
        s->currentSceneId = QStringLiteral("s1");
        s->notifyListeners();
        s->flushPendingSave();
        s->_flushPendingUndo();
    }
    void TearDown() override {
        s.reset();
        CrashLog::neuerLauf();
        setzeSprache(QString());
    }

    Production& p() { return *s->currentProduction(); }
    Scene& szene(const QString& id) {
        for (Scene& x : p().scenes)
            if (x.id == id) return x;
        throw std::runtime_error("keine Szene " + id.toStdString());
    }
    Cue* cue(const QString& id) {
        auto ort = s->findCue(id);
        return ort ? ort->cue : nullptr;
    }
    // Lists this computer under `rolle` for the current production's shared file.
    void rolle(const QString& rolle) {
        const QString json = QStringLiteral("{\"%1\":{\"path\":\"/tmp/geteilt.kulisso\",\"gewerk\":\"%2\"}}")
                                 .arg(p().id, rolle);
        ASSERT_TRUE(s->_put(QStringLiteral("sharedLinks"), QuelmValue(json)));
    }
    // Whether an operation since the last call armed the save step; resets the probe.
    bool gespeichert() {
        const bool ja = s->persistTimer.isActive();
        s->flushPendingSave();
        s->_flushPendingUndo();
        return ja;
    }
    // The production's JSON without the change stamp that each store write renews.
    QString json() const {
        Json j = s->currentProduction()->toJson();
        j.erase("geaendert");
        return QString::fromStdString(j.dump());
    }

    std::unique_ptr<AppState> s;
    QTemporaryDir m_ordner;
};

}  // namespace kulisso::test
