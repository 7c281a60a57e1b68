// Notes taken during a performance: their category from the cues' department, their
// cue, roles and date, and nothing filed without a production.

#include "bearbeiten.h"

#include "models/probe.h"
#include "providers/checkliste/app_state_checklist_ops.h"
#include "utils/rollen/darsteller_notizen.h"

#include <QDate>
#include <QSignalSpy>

#include <vector>

namespace kulisso::test {
namespace {

using ShowNotiz = Bearbeiten;

// Checks the table from department to note category. Several departments share one category
// (technik and requisiten both give buehne), and an unknown or empty department falls back to
// allgemein, whereas sonstige has a category of its own.
TEST(NotizBereich, VonGewerk) {
    const std::vector<std::pair<const char*, const char*>> faelle = {
        {"licht", "licht"},     {"audio", "ton"},          {"video", "video"},       {"technik", "buehne"},
        {"requisiten", "buehne"}, {"sonstige", "inspizient"}, {"pyro", "allgemein"}, {"", "allgemein"}};
    for (const auto& [gewerk, bereich] : faelle) {
        SCOPED_TRACE(gewerk);
        EXPECT_EQ(notizBereichVonGewerk(QString::fromLatin1(gewerk)), QString::fromLatin1(bereich));
    }
}

TEST_F(ShowNotiz, BereichUndCue) {
    struct Fall {
        const char* name;
        QStringList cueIds;
        const char* bereich;
        std::optional<QString> cueId;
    };
    // The category is that of the cues that exist, if they agree on one department; mixed
    // departments or no existing cue give allgemein. The cue id is simply the first one passed in,
    // even when that cue is missing: {"weg", "a1"} is filed under ton but keeps "weg".
    const std::vector<Fall> faelle = {
        {"one light cue", {"q1"}, "licht", "q1"},
        {"two light cues of two scenes", {"q3", "q1"}, "licht", "q3"},
        {"light and sound", {"q1", "a1"}, "allgemein", "q1"},
        {"a missing cue does not count for the department", {"weg", "a1"}, "ton", "weg"},
        {"only missing cues", {"weg"}, "allgemein", "weg"},
        {"no cues", {}, "allgemein", std::nullopt},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The production is not reset between the cases, so the notes pile up and the count is
        // compared with the one just before the call.
        const qsizetype vorher = p().rehearsalNotes.size();
        const auto notiz =
            AppStateChecklistOps::addShowIncident(*s, f.cueIds, 61'000, QStringLiteral("s1"), "Zu dunkel", "00:01:01");
        ASSERT_TRUE(notiz);
        EXPECT_EQ(notiz->category, QString::fromLatin1(f.bereich));
        EXPECT_EQ(notiz->cueId, f.cueId);
        ASSERT_EQ(p().rehearsalNotes.size(), vorher + 1);
        EXPECT_EQ(p().rehearsalNotes.last().id, notiz->id);
    }
}

TEST_F(ShowNotiz, FelderRollenSpeichernMelden) {
    p().roles = {Role{.id = "faust", .name = "Faust"}, Role{.id = "bote", .name = "Bote"}};
    QSignalSpy gemeldet(s.get(), &AppState::changed);
    // The day is read before the call and again in the check below, so a run across midnight still
    // passes with either date.
    const QDate heute = QDate::currentDate();
    const auto notiz = AppStateChecklistOps::addShowIncident(*s, {"q1"}, 754'000, std::nullopt,
                                                             "Bote zu spät, dann Faust und Bote", "00:12:34");
    ASSERT_TRUE(notiz);
    // Filling in roles, cue and date still makes a single notification.
    EXPECT_EQ(gemeldet.count(), 1);
    EXPECT_TRUE(gespeichert());
    // Bote occurs twice in the text and is listed once, ahead of Faust because the text names him
    // first.
    EXPECT_EQ(notiz->roleIds, (QStringList{"bote", "faust"}));
    EXPECT_EQ(notiz->elapsedMs, 754'000);
    EXPECT_EQ(notiz->timestamp, "00:12:34");
    EXPECT_EQ(notiz->text, "Bote zu spät, dann Faust und Bote");
    EXPECT_FALSE(notiz->sceneId);
    EXPECT_TRUE(notiz->fromShow);
    EXPECT_FALSE(notiz->done);
    ASSERT_TRUE(notiz->vorstellung);
    EXPECT_TRUE(*notiz->vorstellung == heute.toString(Qt::ISODate) ||
                *notiz->vorstellung == QDate::currentDate().toString(Qt::ISODate));
}

TEST_F(ShowNotiz, OhneProduktionNichts) {
    s->productions.clear();
    QSignalSpy gemeldet(s.get(), &AppState::changed);
    // Without a production the returned optional is empty, and the listeners are not told of a
    // change.
    EXPECT_FALSE(AppStateChecklistOps::addShowIncident(*s, {"q1"}, 0, std::nullopt, "x", "00:00:00"));
    EXPECT_EQ(gemeldet.count(), 0);
}

}  // namespace
}  // namespace kulisso::test
