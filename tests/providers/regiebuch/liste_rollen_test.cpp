// The prompt book as a list, jumps to other screens, roles and casts.

#include "providers/regiebuch/app_state_textbook_ops.h"
#include "providers/bearbeiten/bearbeiten.h"
#include "gemeinsam/warten.h"
#include "providers/hilfen.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace kulisso::test {
namespace {

namespace ops = AppStateTextbookOps;
using Liste = Bearbeiten;

// Writes each row as one string with its cue ids joined by a plus sign, so "q2+a1" is a single row
// holding two cues. The tests can then compare order and grouping in one step.
QStringList reihen(const Production& p) {
    QStringList out;
    for (const ListenZeile& z : regiebuchListe(p)) {
        QStringList c;
        for (const Cue& q : z.cues) c.append(q.id);
        out.append(c.join(u'+'));
    }
    return out;
}

// Finds the height for a mark that is to stand before row i. Between two rows it is their mean, (0
// + 1) / 2 = 0.5. In front it is the first height minus 1, and behind the end the last plus 1, so
// 2 gives 3. An index outside the list counts as its nearest end, and an empty list gives 0.
TEST_F(Liste, ListenStelle) {
    const auto zeile = [](const char* id, double y) {
        ListenZeile z;
        TextbookMarker m;
        m.id = id;
        m.type = "cue";
        // Page -1 marks an entry of the list, as opposed to a mark on a page of the book.
        m.page = -1;
        m.y = y;
        z.markers = {m};
        return z;
    };
    struct Fall {
        QList<double> reihen;
        qsizetype i;
        double erwartet;
    };
    const QList<Fall> faelle = {{{}, 3, 0},         {{0, 1, 2}, 1, 0.5}, {{0, 1, 2}, 0, -1}, {{0, 1, 2}, -4, -1},
                                {{0, 1, 2}, 3, 3},  {{0, 1, 2}, 9, 3},   {{0, 0.0000005}, 1, 0.5}};
    for (const Fall& f : faelle) {
        QList<ListenZeile> zeilen;
        // In the last case the gap is too small to halve, so the answer 0.5 is the mean of the
        // renumbered heights 0 and 1.
        for (qsizetype k = 0; k < f.reihen.size(); ++k)
            zeilen.append(zeile(QByteArray("m" + QByteArray::number(k)).constData(), f.reihen[k]));
        EXPECT_DOUBLE_EQ(ops::_listenStelle(*s, zeilen, f.i), f.erwartet);
    }
    // Too close: the rows' marks are numbered afresh.
    TextbookMarker a, b;
    a.type = b.type = "cue";
    a.page = b.page = -1;
    a.cueId = "q1";
    b.cueId = "q2";
    a.y = 0;
    b.y = 0.0000005;
    // Renumbering writes to the marks of the production itself, so this part needs real marks
    // there and not just loose rows.
    p().textbookMarkers = {a, b};
    // Only the side effect matters here, so the returned height is ignored.
    ops::_listenStelle(*s, regiebuchListe(p()), 1);
    EXPECT_EQ(p().textbookMarkers[0].y, 0.0);
    EXPECT_EQ(p().textbookMarkers[1].y, 1.0);
}

// Takes one list through all its operations. Each step starts from the order the step before left
// behind, so a new step in the middle shifts the expectations after it.
TEST_F(Liste, CuesHineinVerschiebenVerbinden) {
    // Call order within a scene: by number, then by place (q1 and a1 share "1").
    EXPECT_EQ(ops::alleCuesInDieListe(*s), 4);
    EXPECT_EQ(reihen(p()), (QStringList{"q1", "a1", "q2", "q3"}));
    // Cues that already have a row are passed over, so a second run adds nothing.
    EXPECT_EQ(ops::alleCuesInDieListe(*s), 0);
    // Into its own row: true, nothing changes; out of range: to the end.
    gespeichert();
    EXPECT_TRUE(ops::cueInDieListe(*s, "a1", 1));
    // The call to gespeichert() before the move clears the earlier saves, so this answer speaks
    // only of the move into its own row.
    EXPECT_FALSE(gespeichert());
    EXPECT_TRUE(ops::cueInDieListe(*s, "q1", 99));
    EXPECT_EQ(reihen(p()), (QStringList{"a1", "q2", "q3", "q1"}));
    EXPECT_TRUE(ops::cueInDieListe(*s, "q1", 1));
    EXPECT_EQ(reihen(p()), (QStringList{"a1", "q1", "q2", "q3"}));
    // An unknown cue is refused and the list stays as it is.
    EXPECT_FALSE(ops::cueInDieListe(*s, "nix"));

    // Taking out row 0 leaves q1, q2, q3. Index 2 in that shorter list puts a1 before q3.
    ops::listenZeileVerschieben(*s, 0, 2);  // counted after taking the row out
    EXPECT_EQ(reihen(p()), (QStringList{"q1", "q2", "a1", "q3"}));
    // There is no row 9, so nothing moves.
    ops::listenZeileVerschieben(*s, 9, 0);
    EXPECT_EQ(reihen(p()), (QStringList{"q1", "q2", "a1", "q3"}));

    // The operations create the marks and their ids, so a test has to look up an id by its cue.
    // The result is empty if the cue has no mark.
    const auto markeVon = [&](const char* cue) {
        for (const TextbookMarker& m : p().textbookMarkers)
            if (m.cueId == QLatin1String(cue)) return m.id;
        return QString();
    };
    const QString vorher = json();
    ops::listenZeileVerbinden(*s, markeVon("q1"));  // the first row: nothing
    EXPECT_EQ(json(), vorher);
    // Joining merges the row with the one above it and also links the cues themselves, so the
    // connection holds beyond the list.
    ops::listenZeileVerbinden(*s, markeVon("a1"));
    EXPECT_EQ(reihen(p()), (QStringList{"q1", "q2+a1", "q3"}));
    EXPECT_TRUE(cue("q2")->linkedCueIds.contains("a1"));

    // The note is set through the mark of the second cue, yet it reads as the note of the whole
    // row.
    ops::listenNotizSetzen(*s, markeVon("a1"), "Licht und Ton");
    EXPECT_EQ(regiebuchListe(p())[1].notiz(), QString("Licht und Ton"));

    // Taking a1 out: it stands right below, its note goes to the other mark.
    for (TextbookMarker& m : p().textbookMarkers)
        if (m.cueId == u"a1") m.notiz = "Ton";
        else if (m.cueId == u"q2") m.notiz = "Licht";
    ops::listenCueLoesen(*s, "a1");
    EXPECT_EQ(reihen(p()), (QStringList{"q1", "q2", "a1", "q3"}));
    EXPECT_EQ(regiebuchListe(p())[1].notiz(), QString("Licht · Ton"));
    EXPECT_EQ(regiebuchListe(p())[2].notiz(), QString());
    // Leaving the row also dissolves the link between the cues, the reverse of joining.
    EXPECT_TRUE(cue("q2")->linkedCueIds.isEmpty());

    ops::listenZeileEntfernen(*s, markeVon("q2"));
    EXPECT_EQ(reihen(p()), (QStringList{"q1", "a1", "q3"}));
}

// With a PDF loaded, a mark on page 2 is a place in the book, and the list must not take it away.
// Without a PDF the page means nothing, so the same mark is turned into a list entry and no second
// one is added.
TEST_F(Liste, SeitenmarkeBleibtMitPdf) {
    TextbookMarker m;
    m.type = "cue";
    m.cueId = "q1";
    m.page = 2;
    p().textbookMarkers = {m};
    p().textbookPdfFile = "buch.pdf";
    EXPECT_FALSE(ops::cueInDieListe(*s, "q1"));
    p().textbookPdfFile.clear();
    EXPECT_TRUE(ops::cueInDieListe(*s, "q1"));
    EXPECT_EQ(p().textbookMarkers[0].page, -1);
    EXPECT_EQ(p().textbookMarkers.size(), 1);
}

// Jumps do not switch screens themselves. They leave a target and the wanted tab in the state, and
// these checks read both.
TEST_F(Liste, Spruenge) {
    TextbookMarker sz;
    sz.type = "scene";
    sz.sceneId = "s2";
    TextbookMarker c;
    c.type = "cue";
    c.cueId = "q1";
    c.sceneId = "s1";
    Role r;
    r.id = "r1";
    p().roles = {r};
    TextbookMarker auf;
    auf.type = "auftritt";
    auf.roleId = "r1";
    auf.page = 4;
    p().textbookMarkers = {c, sz, auf};

    // Scene s1 has no mark of its own, so the jump falls back to the mark of a cue in that scene.
    // Scene s2 has one and is addressed with the prefix for scenes.
    ops::jumpToTextbookSceneMarker(*s, "s1");
    EXPECT_EQ(s->pendingTbMarker, QString("q1"));
    EXPECT_EQ(s->requestedTab, 6);
    ops::jumpToTextbookSceneMarker(*s, "s2");
    EXPECT_EQ(s->pendingTbMarker, QString("__scene_s2"));
    ops::jumpToTextbookSceneMarker(*s, "leer");  // no mark: the target stays
    EXPECT_EQ(s->pendingTbMarker, QString("__scene_s2"));

    ops::jumpToTextbookRoleMarker(*s, "r1");
    EXPECT_EQ(s->pendingTbPage, 4);
    // The tab is cleared first, because otherwise the value from the successful jump would hide
    // that the unknown role requests none.
    s->requestedTab.reset();
    ops::jumpToTextbookRoleMarker(*s, "r9");
    EXPECT_FALSE(s->requestedTab.has_value());

    ops::jumpToTextbookMarker(*s, "");
    EXPECT_EQ(s->pendingTbMarker, QString());
    ops::jumpToTimeMarker(*s, "q2");
    EXPECT_EQ(s->pendingTimeMarker, QString("q2"));
    EXPECT_EQ(s->requestedTab, 5);

    s->activeGewerk = "licht";
    // The scene id is unknown, so the scene is found through the cue: a1 lies in s1. The active
    // department changes from light to audio as well, since the cue belongs there.
    ops::jumpToPlanerCue(*s, "gibtsnicht", "a1");
    EXPECT_EQ(s->currentSceneId, QString("s1"));
    EXPECT_EQ(s->currentCueId, QString("a1"));
    EXPECT_EQ(s->planerFokusCueId, QString("a1"));
    EXPECT_EQ(s->activeGewerk, u"audio");
    EXPECT_EQ(s->requestedTab, 4);

    // A tap hands over the ids of a mark the screens rebuild when the scene is chosen:
    // the jump keeps the ids it was given.
    {
        const QList<TextbookMarker> vorher = p().textbookMarkers;
        TextbookMarker a = c;
        a.cueId = "a1";
        p().textbookMarkers = {a};
        // Stands in for a screen that rewrites its marks as soon as the state reports a change.
        const QMetaObject::Connection neu = QObject::connect(s.get(), &AppState::changed, [&] {
            if (!p().textbookMarkers.isEmpty()) p().textbookMarkers.first().cueId = QStringLiteral("anders");
        });
        // The ids are passed as references into the very mark the listener overwrites. The jump
        // needs its own copies before it notifies, or it would go on with "anders".
        const TextbookMarker& getippt = p().textbookMarkers.first();
        ops::jumpToPlanerCue(*s, getippt.sceneId, getippt.cueId);
        // The listener would otherwise keep changing the first mark at every later notification.
        QObject::disconnect(neu);
        EXPECT_EQ(s->currentCueId, QString("a1"));
        EXPECT_EQ(s->planerFokusCueId, QString("a1"));
        // The checks at the end need the original marks back, above all the one for q1.
        p().textbookMarkers = vorher;
    }

    ops::zumReiter(*s, "vorstellung");
    EXPECT_EQ(s->requestedTab, 9);
    // An unknown name leaves the requested tab as it was.
    ops::zumReiter(*s, "unbekannt");
    EXPECT_EQ(s->requestedTab, 9);

    EXPECT_TRUE(ops::hasTbMarker(*s, "q1"));
    EXPECT_FALSE(ops::hasTbMarker(*s, "q2"));
    EXPECT_TRUE(ops::hasTbSceneMarker(*s, "s2"));
    // Only a real scene mark counts here. The cue mark in s1 is enough for a jump, but not for
    // this question.
    EXPECT_FALSE(ops::hasTbSceneMarker(*s, "s1"));
}

// Cast 0 is the role's own actor, and cast n is entry n - 1 of the alternates. The depth is
// therefore one more than the longest list of alternates, and 1 even without roles.
TEST_F(Liste, RollenUndBesetzungen) {
    EXPECT_EQ(ops::besetzungenTief(*s), 1);
    for (int i = 0; i < 12; ++i) ops::addRole(*s, QStringLiteral("R%1").arg(i));
    const QString dreizehnte = ops::addRole(*s, "Chor", true);
    // The palette has twelve colours, so the thirteenth role gets the first one again.
    EXPECT_EQ(ops::roleById(*s, dreizehnte)->color, 0xFFE24B4A);
    EXPECT_TRUE(ops::roleById(*s, dreizehnte)->gruppe);
    EXPECT_EQ(ops::roleById(*s, "nix"), nullptr);

    const QString id = p().roles[0].id;
    // Looked up anew each time: a save hands the production to the writer, and the
    // next change gives the roles storage of their own.
    const auto r = [&]() -> Role& { return p().roles[0]; };
    struct Fall {
        const char* name;
        QStringList zweit;
        int aktiv;
        int weg;
        QStringList danach;
        int aktivDanach;
    };
    // The active cast has to follow its person. With C active as cast 2, removing B moves C up to
    // cast 1. Removing C itself falls back to cast 0. Numbers outside the alternates, here 0 and
    // 3, change nothing.
    const QList<Fall> faelle = {
        {"aktive 2, entferne 1", {"B", "C"}, 2, 1, {"C"}, 1},
        {"aktive 2, entferne 2", {"B", "C"}, 2, 2, {"B"}, 0},
        {"n 0 nichts", {"B", "C"}, 2, 0, {"B", "C"}, 2},
        {"n 3 nichts", {"B", "C"}, 1, 3, {"B", "C"}, 1},
    };
    for (const Fall& f : faelle) {
        r().zweitbesetzung = f.zweit;
        r().besetzungAktiv = f.aktiv;
        gespeichert();
        ops::removeBesetzung(*s, id, f.weg);
        EXPECT_EQ(r().zweitbesetzung, f.danach) << f.name;
        EXPECT_EQ(r().besetzungAktiv, f.aktivDanach) << f.name;
        // A save is expected exactly when the list of alternates has changed.
        EXPECT_EQ(gespeichert(), f.danach != f.zweit) << f.name;
    }
    r().zweitbesetzung = {"B", "C"};
    // Cast 5 does not exist with two alternates. The role falls back to cast 0 and does not keep
    // cast 1, which the last case left active.
    ops::setzeBesetzung(*s, id, 5);
    EXPECT_EQ(r().besetzungAktiv, 0);
    ops::setzeBesetzung(*s, id, 2);
    EXPECT_EQ(r().besetzungAktiv, 2);
    EXPECT_EQ(ops::besetzungenTief(*s), 3);
    // The return value is the number of the new cast. For an unknown role it is 0, which can never
    // be the number of an added one.
    EXPECT_EQ(ops::addBesetzung(*s, id), 3);
    EXPECT_EQ(ops::addBesetzung(*s, "nix"), 0);

    // A negative strength is raised to 0.
    ops::updateRole(*s, id, {.staerke = -3});
    EXPECT_EQ(r().staerke, 0);
    QStringList eine{"X"};
    ops::updateRole(*s, id, {.zweitbesetzung = eine});
    // Changing the list after the call must not reach the role, which has to hold its own copy.
    eine.append("Y");
    EXPECT_EQ(r().zweitbesetzung, QStringList{"X"});
    EXPECT_EQ(r().besetzungAktiv, 0);  // cast 2 no longer exists

    // For all: 0, 1 and 2 alternates, cast 2.
    p().roles.resize(3);
    p().roles[0].zweitbesetzung = {};
    p().roles[1].zweitbesetzung = {"b"};
    p().roles[1].besetzungAktiv = 1;
    p().roles[2].zweitbesetzung = {"b", "c"};
    p().roles[2].besetzungAktiv = 0;
    // Only the third role has a cast 2, so one role changes. The second has a single alternate and
    // keeps cast 1 instead of falling back.
    EXPECT_EQ(ops::setzeBesetzungFuerAlle(*s, 2), 1);
    EXPECT_EQ(p().roles[1].besetzungAktiv, 1);
    EXPECT_EQ(p().roles[2].besetzungAktiv, 2);
    // Two roles leave their alternates. The first already plays cast 0 and is not counted.
    EXPECT_EQ(ops::setzeBesetzungFuerAlle(*s, 0), 2);
    gespeichert();
    // With nothing left to change the count is 0, and no save is started.
    EXPECT_EQ(ops::setzeBesetzungFuerAlle(*s, 0), 0);
    EXPECT_FALSE(gespeichert());
}

// Removing a role has to clear every place that names it: marks in the book and on the timeline,
// rehearsal notes and cues.
TEST_F(Liste, RolleEntfernenRaeumtAuf) {
    Role a, b;
    a.id = "ra";
    b.id = "rb";
    p().roles = {a, b};
    const auto m = [](const char* typ, const char* rolle, QStringList rollen = {}, bool alle = false) {
        TextbookMarker t;
        t.type = typ;
        t.roleId = rolle;
        t.rollen = rollen;
        t.alle = alle;
        return t;
    };
    // Marks whose roleId is the removed role go. An exit that names several roles only loses this
    // one. An exit that names it alone goes too, unless it is meant for all: then it stays with an
    // empty list.
    p().textbookMarkers = {m("auftritt", "ra"), m("standby", "ra"), m("auftritt", "rb"), m("abgang", "", {"ra"}),
                           m("abgang", "", {"ra"}, true), m("abgang", "", {"ra", "rb"})};
    TimeMarker t;
    t.type = "auftritt";
    t.roleId = "ra";
    p().timeMarkers = {t};
    RehearsalNote n;
    n.roleIds = {"ra", "rb"};
    p().rehearsalNotes = {n};
    cue("q1")->rollen = QStringList{"ra"};
    ops::removeRole(*s, "ra");
    EXPECT_EQ(p().roles.size(), 1);
    QStringList typen;
    // Writes type and roles into one string, so the check covers which marks survive, their order
    // and their remaining roles.
    for (const TextbookMarker& x : p().textbookMarkers) typen.append(x.type + u':' + x.rollen.join(u','));
    EXPECT_EQ(typen, (QStringList{"auftritt:", "abgang:", "abgang:rb"}));
    EXPECT_TRUE(p().textbookMarkers[1].alle);
    EXPECT_TRUE(p().timeMarkers.isEmpty());
    EXPECT_EQ(p().rehearsalNotes[0].roleIds, QStringList{"rb"});
    EXPECT_EQ(cue("q1")->rollen, QStringList());
}

// The copy runs in the background, so each result is waited for before it is used. Importing the
// same picture twice must give two files, or the second would overwrite the first.
TEST_F(Liste, NotizFoto) {
    const QString quelle = m_ordner.filePath("mein bild (1).jpg");
    schreibe(quelle, "JPEGDATEN");
    auto a = ops::importNotePhoto(*s, quelle);
    a.waitForFinished();
    // The names carry the milliseconds: wait for the clock to move on.
    for (const qint64 jetzt = QDateTime::currentMSecsSinceEpoch(); QDateTime::currentMSecsSinceEpoch() == jetzt;) {
    }
    auto b = ops::importNotePhoto(*s, quelle);
    b.waitForFinished();
    EXPECT_NE(a.result(), b.result());
    for (const QString& ziel : {a.result(), b.result()}) {
        // The original name is kept after the prefix, including the blanks and brackets.
        EXPECT_TRUE(QFileInfo(ziel).fileName().endsWith(u"_mein bild (1).jpg"));
        EXPECT_TRUE(ziel.startsWith(s->supportDir + "/kulisso/note_photos/"));
        EXPECT_EQ(lies(ziel), QByteArray("JPEGDATEN"));
    }
    // A source that cannot be read: the given path comes back, the failure is logged.
    auto c = ops::importNotePhoto(*s, m_ordner.filePath("fehlt.jpg"));
    c.waitForFinished();
    EXPECT_EQ(c.result(), m_ordner.filePath("fehlt.jpg"));
}

}  // namespace
}  // namespace kulisso::test
