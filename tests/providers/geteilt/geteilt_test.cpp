// The shared production file through the state: two states (two computers) on one
// file with the real cycles, the folder that goes away and comes back, opening a file,
// media and the prompt book through the media folder, and the faults that cost local
// work or let a file name a private path.

#include "geteilt_hilfe.h"

#include "services/geteilt/shared_abgleich.h"
#include "services/geteilt/shared_file.h"
#include "utils/dateien/dateiname.h"
#include "utils/zusammenarbeit/abgleich_konflikt.h"
#include "utils/zusammenarbeit/production_merge.h"
#include "../../gemeinsam/warten.h"

#include <QImage>
#include <QProcess>
#include <QSysInfo>

#include <atomic>

namespace kulisso::test {
namespace {

using Geteilt = StateTest;

TEST_F(Geteilt, ZweiRechnerLaufenZusammenUndEinVerschwundenerOrdnerSperrtDasBearbeiten) {
    QTemporaryDir nas;
    // The file lies in a subfolder of the temporary directory, so one rename makes the whole
    // folder vanish and a second brings the same file back unchanged.
    const QString share = nas.filePath(QStringLiteral("share"));
    QDir().mkpath(share);
    const QString pfad = share + QStringLiteral("/Show.kulisso");
    // Each state gets a folder of its own, so the shared file is what joins the two.
    auto a = starte(ordner() + QStringLiteral("/a"));
    auto b = starte(ordner() + QStringLiteral("/b"));

    a->newProduction(QStringLiteral("Geteilt"));
    const QString szene = a->addScene(QStringLiteral("Eins"));
    a->linkShared(a->currentProd, pfad, QStringLiteral("master"));
    EXPECT_EQ(speichern(*a), std::nullopt);
    // A hard stop: if the first save did not put the scene into the file, opening it on the second
    // state would test nothing.
    ASSERT_TRUE(dateiHatSzene(pfad, QStringLiteral("Eins")));
    ASSERT_EQ(oeffnen(*b, pfad, QStringLiteral("licht")), std::nullopt);
    // Opening takes over the production under the id it has in the file, so both states speak of
    // the same production. The role, in contrast, belongs to the link of each computer: "master"
    // here, "licht" there.
    EXPECT_EQ(b->currentProd, a->currentProd);
    EXPECT_TRUE(hatSzene(b->currentProduction(), QStringLiteral("Eins")));
    EXPECT_EQ(b->sharedLinkFor(b->currentProd)->role, u"licht");

    // Edits travel both ways through the automatic save and the poll.
    const QString cue = a->addCue(szene);
    // Neither side calls save or pull from here on. The wait ends only when the cycles of both
    // states have carried the cue across on their own.
    ASSERT_TRUE(warteBis([&] { return hatCue(b->currentProduction(), cue); }, 40000));
    b->addScene(QStringLiteral("Von B"));
    ASSERT_TRUE(warteBis([&] { return hatSzene(a->currentProduction(), QStringLiteral("Von B")); }, 40000));
    EXPECT_TRUE(hatCue(a->currentProduction(), cue));
    // Both sides must have settled before the folder is moved, so that the error seen next comes
    // from the missing folder and not from an exchange still running.
    ASSERT_TRUE(warteBis([&] { return a->sharedSyncStatus() == u"ok" && b->sharedSyncStatus() == u"ok"; }, 40000))
        << a->sharedSyncStatus().toStdString() << " " << b->sharedSyncStatus().toStdString();

    // The folder goes away: after two looks 1500 ms apart editing is locked.
    ASSERT_TRUE(QDir().rename(share, nas.filePath(QStringLiteral("weg"))));
    ASSERT_TRUE(warteBis([&] { return a->sharedFileMissing(); }, 40000));
    EXPECT_EQ(a->sharedSyncStatus(), QStringLiteral("error"));
    EXPECT_TRUE(a->sharedSyncError()->contains(QStringLiteral("Geteilte Datei nicht gefunden")));
    EXPECT_TRUE(a->sharedEditLocked());
    // Whether the lock makes the production view-only depends on the open tab: on tab 0 it does,
    // while on tab 9 further down a note is accepted although the folder is still gone.
    a->setCurrentTab(0);
    ASSERT_TRUE(a->nurAnsehen());
    // The whole production is compared as text, so a refused edit that left any trace in the saved
    // form would show, not just an added note.
    const std::string vorher = a->currentProduction()->toJson().dump();
    // Cleared first, so that finding it true afterwards proves that this very edit was refused.
    a->nurAnsehenAbgelehnt = false;
    RehearsalNote verboten;
    verboten.text = QStringLiteral("Verboten");
    a->addRehearsalNote(verboten);
    EXPECT_EQ(a->currentProduction()->toJson().dump(), vorher);
    EXPECT_TRUE(a->nurAnsehenAbgelehnt);
    // On the performance tab a logged incident stays and is held for the file.
    a->setCurrentTab(9);
    RehearsalNote vorfall;
    vorfall.text = QStringLiteral("Vorstellung");
    vorfall.fromShow = true;
    a->addRehearsalNote(vorfall);
    auto hatNotiz = [](const Production* p, const QString& id) {
        if (p)
            for (const RehearsalNote& n : p->rehearsalNotes)
                if (n.id == id) return true;
        return false;
    };
    auto dateiHatNotiz = [&](const QString& id) {
        const std::optional<Json> d = SharedFile::read(pfad);
        if (d)
            for (const Json& n : d->value("rehearsalNotes", Json::array()))
                if (n.value("id", std::string()) == id.toStdString()) return true;
        return false;
    };
    // The note is looked up by the id it had before the call, so addRehearsalNote has to keep the
    // id it is given.
    EXPECT_TRUE(hatNotiz(a->currentProduction(), vorfall.id));
    // The status moves from "error" to "paused" once an edit is held for the file, though the
    // folder is as absent as before.
    EXPECT_EQ(a->sharedSyncStatus(), QStringLiteral("paused"));
    // Going back to the view-only tab must not take the incident for a forbidden edit and undo it.
    a->setCurrentTab(0);
    EXPECT_TRUE(hatNotiz(a->currentProduction(), vorfall.id));

    // Back: pulled, the held edit goes out and reaches the other computer.
    ASSERT_TRUE(QDir().rename(nas.filePath(QStringLiteral("weg")), share));
    // Both conditions are needed: the folder being found again does not yet mean that the held
    // note has been written.
    ASSERT_TRUE(warteBis([&] { return !a->sharedFileMissing() && dateiHatNotiz(vorfall.id); }, 60000));
    ASSERT_TRUE(warteBis([&] { return hatNotiz(b->currentProduction(), vorfall.id); }, 40000));
    // The refused note must not surface later either. Had it been kept somewhere and sent with the
    // held one, it would now be in the file or come back with the pull.
    EXPECT_FALSE(hatNotiz(a->currentProduction(), verboten.id));
    EXPECT_FALSE(dateiHatNotiz(verboten.id));
    EXPECT_TRUE(hatSzene(a->currentProduction(), QStringLiteral("Von B")));
}

// Two computers with automatic sync change the same cue's title within a moment: one
// title wins everywhere, the other is told on both computers and kept in the file as a
// conflict note naming the cue and both texts; a title changed on one side only and
// the other cue's edit merge without a conflict.
TEST_F(Geteilt, GleichesFeldAufBeidenSeitenIstEinKonfliktDerNichtsVerliert) {
    QTemporaryDir nas;
    const QString pfad = nas.filePath(QStringLiteral("Show.kulisso"));
    auto a = starte(ordner() + QStringLiteral("/a"));
    auto b = starte(ordner() + QStringLiteral("/b"));
    a->newProduction(QStringLiteral("Konflikt"));
    const QString szene = a->addScene(QStringLiteral("Eins"));
    const QString cue = a->addCue(szene);
    const QString andererCue = a->addCue(szene);
    // Gives both computers a common starting title. Only against that shared base do the two later
    // titles count as two changes of one field.
    a->updateCue(szene, cue, CueAenderung{.title = QStringLiteral("Anfang")});
    a->linkShared(a->currentProd, pfad, QStringLiteral("master"));
    ASSERT_EQ(speichern(*a), std::nullopt);
    ASSERT_EQ(oeffnen(*b, pfad, QStringLiteral("master")), std::nullopt);
    // The status alone is not enough: it can still read "ok" from the last cycle while a fresh
    // edit waits for its save, which is what ausstehend tells.
    auto ruhig = [](AppState& s) { return s.sharedSyncStatus() == u"ok" && !s._abgleich().ausstehend(); };
    ASSERT_TRUE(warteBis([&] { return ruhig(*a) && ruhig(*b); }, 40000))
        << a->sharedSyncStatus().toStdString() << a->_abgleich().ausstehend() << " " << b->sharedSyncStatus().toStdString()
        << b->_abgleich().ausstehend() << a->sharedSyncError().value_or(QString()).toStdString();

    // The three edits follow each other with no wait between them, so B sets its title before a
    // cycle has been awaited that could bring it A's. The third touches another cue and must not
    // be drawn into the conflict.
    a->updateCue(szene, cue, CueAenderung{.title = QStringLiteral("Titel von A")});
    b->updateCue(szene, cue, CueAenderung{.title = QStringLiteral("Titel von B")});
    b->updateCue(szene, andererCue, CueAenderung{.notes = QStringLiteral("Nur B")});

    // Settled: one title on both screens and in the file, both told.
    auto einig = [&] {
        // An unreadable file gives an empty title, and a cue missing everywhere would make three
        // equal empty strings, so empty is ruled out first. Quiet on both sides is part of the
        // condition because a cycle still owed could change the title again.
        const QString t = dateiCueTitel(pfad, cue);
        return !t.isEmpty() && t == cueTitel(a->currentProduction(), cue) && t == cueTitel(b->currentProduction(), cue) &&
               !a->_abgleich().konflikte().isEmpty() && !b->_abgleich().konflikte().isEmpty() && ruhig(*a) && ruhig(*b);
    };
    ASSERT_TRUE(warteBis(einig, 90000)) << dateiCueTitel(pfad, cue).toStdString() << " / "
                                        << cueTitel(a->currentProduction(), cue).toStdString() << " / "
                                        << cueTitel(b->currentProduction(), cue).toStdString();
    // Either title may win, depending on which save comes first, so the test reads the winner from
    // the file and derives the other: with "Titel von B" in the file, the loser is "Titel von A".
    const QString gewinner = dateiCueTitel(pfad, cue);
    ASSERT_TRUE(gewinner == u"Titel von A" || gewinner == u"Titel von B") << gewinner.toStdString();
    const QString verlierer = gewinner == u"Titel von A" ? QStringLiteral("Titel von B") : QStringLiteral("Titel von A");

    // The text that gave way is in the file, in one note that names the cue and both.
    const std::optional<Json> datei = SharedFile::read(pfad);
    ASSERT_TRUE(datei);
    const QStringList notizen = konfliktNotizen(*datei);
    // Exactly one note, although both computers met the conflict. Two would mean that each had
    // added its own for the same clash.
    ASSERT_EQ(notizen.size(), 1) << notizen.join(u'|').toStdString();
    const QString& notiz = notizen.first();
    // The note names the cue by its number and not by its id, so the number is looked up first. A
    // cue numbered 7 would have to appear as "Cue 7 (Szene „Eins“)".
    QString num;
    for (const Cue& c : a->currentProduction()->scenes.first().cues)
        if (c.id == cue) num = c.num;
    EXPECT_TRUE(notiz.contains(QStringLiteral("Cue ") + num + QStringLiteral(" (Szene „Eins“)"))) << notiz.toStdString();
    EXPECT_TRUE(notiz.contains(QStringLiteral("Titel"))) << notiz.toStdString();
    EXPECT_TRUE(notiz.contains(QStringLiteral("Gilt jetzt: „") + gewinner + u'“')) << notiz.toStdString();
    EXPECT_TRUE(notiz.contains(QStringLiteral("Überschrieben: „") + verlierer + u'“')) << notiz.toStdString();
    // Besides its text the note carries the cue's id, so it stays tied to the cue.
    for (const Json& n : datei->value("rehearsalNotes", Json::array()))
        if (istKonfliktNotiz(QString::fromStdString(n.value("id", std::string())))) EXPECT_EQ(n.value("cueId", std::string()), cue.toStdString());
    // Both computers hold the note and told it.
    EXPECT_EQ(konfliktNotizen(a->currentProduction()), notizen);
    // Whole lists are compared, so a second note or a different wording on one computer would fail
    // here as well.
    EXPECT_EQ(konfliktNotizen(b->currentProduction()), notizen);
    // Each computer's own message must contain the text that gave way, also on the one whose title
    // won.
    for (AppState* s : {a.get(), b.get()}) EXPECT_TRUE(s->_abgleich().konflikte().first().contains(verlierer));
    // The edit of the other cue merged without a conflict.
    for (const Production* p : {a->currentProduction(), b->currentProduction()}) {
        bool da = false;
        for (const Cue& c : p->scenes.first().cues)
            if (c.id == andererCue) da = c.notes == u"Nur B";
        EXPECT_TRUE(da);
    }
}

// An edit whose save never ran (the program ended within the 2 s) is still this
// computer's change the next time: the first pull finds it, the card's state owes it,
// and it goes out to the file.
TEST_F(Geteilt, EineAenderungDieIhrSpeichernVerpassteGehtBeimNaechstenAbgleichHinaus) {
    QTemporaryDir nas;
    const QString pfad = nas.filePath(QStringLiteral("Show.kulisso"));
    const QString wo = ordner() + QStringLiteral("/a");
    {
        // The block ends the life of this state before the next one starts on the same folder, as
        // closing and reopening the program would.
        auto a = starte(wo);
        a->newProduction(QStringLiteral("Verpasst"));
        a->addScene(QStringLiteral("Gespeichert"));
        a->linkShared(a->currentProd, pfad, QStringLiteral("licht"));
        // After this save the file and the stored baseline hold the first scene only, so the scene
        // added next is a difference that a later comparison can find.
        ASSERT_EQ(speichern(*a), std::nullopt);
        a->addScene(QStringLiteral("Nicht gespeichert"));
        // The edit is owed but not yet sent, which is the moment the test needs. Waiting here
        // would let the automatic save run and spoil the case.
        EXPECT_TRUE(a->_abgleich().ausstehend());
        // The box has the edit; the shared file's save is dropped with the program.
        a->flushPendingSave();
        a->dispose();
    }
    // The edit must really be absent from the file, otherwise the wait further down would succeed
    // without any work done.
    ASSERT_FALSE(dateiHatSzene(pfad, QStringLiteral("Nicht gespeichert")));
    // Neither the production nor the link is set up again. Both have to come out of the folder,
    // and no edit is made that could trigger a save by itself.
    auto a = starte(wo);
    ASSERT_TRUE(hatSzene(a->currentProduction(), QStringLiteral("Nicht gespeichert")));
    EXPECT_TRUE(warteBis([&] { return dateiHatSzene(pfad, QStringLiteral("Nicht gespeichert")); }, 40000));
    // Reaching the file is not the end of it: the debt must also be cleared, or each later cycle
    // would go on treating the scene as unsent.
    EXPECT_TRUE(warteBis([&] { return a->sharedSyncStatus() == u"ok" && !a->_abgleich().ausstehend(); }, 40000))
        << a->sharedSyncStatus().toStdString();
}

// A real second process runs the cycles on the same file: edits made on both sides at
// the same time end up in the file and in both productions.
TEST_F(Geteilt, ZweiProzesseVerschraenkteAenderungenLaufenZusammen) {
    QTemporaryDir nas;
    const QString pfad = nas.filePath(QStringLiteral("Show.kulisso"));
    auto a = starte();
    a->newProduction(QStringLiteral("Zwei"));
    a->addScene(QStringLiteral("Start"));
    a->linkShared(a->currentProd, pfad, QStringLiteral("master"));
    ASSERT_EQ(speichern(*a), std::nullopt);

    // The other program gets a folder of its own, the shared file and its role as arguments. It
    // takes commands as lines on its input and answers with lines on its output.
    QProcess b;
    // Errors of the child go straight to the test's own error output, which keeps them out of the
    // lines parsed below.
    b.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    b.start(QStringLiteral(GETEILT_RECHNER), {ordner() + QStringLiteral("/b"), pfad, QStringLiteral("licht")});
    ASSERT_TRUE(b.waitForStarted(30000));
    QString zuletzt;
    bool offen = false;
    QObject::connect(&b, &QProcess::readyReadStandardOutput, [&] {
        // Output can arrive in pieces, so only complete lines are taken and a half line waits for
        // the next signal. "szenen Start|A1" loses its first 7 characters and leaves "Start|A1";
        // each such line replaces the list before it.
        while (b.canReadLine()) {
            const QString zeile = QString::fromUtf8(b.readLine()).trimmed();
            if (zeile == u"offen") offen = true;
            if (zeile.startsWith(QStringLiteral("szenen "))) zuletzt = zeile.mid(7);
        }
    });
    // Commands are sent only after the child has reported the file open, so both sides start from
    // the same scene.
    ASSERT_TRUE(warteBis([&] { return offen; }, 60000));

    const QStringList alle = {QStringLiteral("Start"), QStringLiteral("A1"), QStringLiteral("B1"), QStringLiteral("A2"),
                              QStringLiteral("B2")};
    a->addScene(QStringLiteral("A1"));
    // Sent right after the local scene is added, without waiting for A1 to arrive, so the two
    // processes have changes under way at the same time.
    b.write("szene B1\n");
    ASSERT_TRUE(warteBis([&] { return hatSzene(a->currentProduction(), QStringLiteral("B1")); }, 60000));
    a->addScene(QStringLiteral("A2"));
    b.write("szene B2\n");
    auto ueberall = [&] {
        // A title counts only when it is in this production, in the child's last reported list and
        // in the file, so a scene lost in any one of the three keeps the wait from ending.
        const QStringList beiB = zuletzt.split(QLatin1Char('|'));
        for (const QString& t : alle)
            if (!hatSzene(a->currentProduction(), t) || !beiB.contains(t) || !dateiHatSzene(pfad, t)) return false;
        return true;
    };
    EXPECT_TRUE(warteBis(ueberall, 90000)) << zuletzt.toStdString();
    // The child is asked to end by itself and given 30 s, so the test also notices a process that
    // hangs on its way out.
    b.write("ende\n");
    EXPECT_TRUE(b.waitForFinished(30000));
}

// While view-only, a media path this computer fills in itself stays; a real edit is
// undone and keeps that path.
TEST_F(Geteilt, NurAnsehenBehaeltSelbstEingesetzteMedienPfade) {
    QTemporaryDir nas, wo;
    const QString share = nas.filePath(QStringLiteral("share"));
    QDir().mkpath(share);
    const QString pfad = share + QStringLiteral("/Show.kulisso");
    auto s = starte();
    s->newProduction(QStringLiteral("Sperre"));
    TimelineEntry e;
    e.type = QStringLiteral("audio");
    // A bare name, the form in which a media entry has no place on this computer yet. The test
    // later fills in the full path of a file with the same name.
    e.filePath = QStringLiteral("ton.wav");
    s->currentProduction()->timePlan = {e};
    s->persistAndNotify();
    s->linkShared(s->currentProd, pfad, QStringLiteral("master"));
    // The save must come before the folder goes away, so that the state is in step with the file
    // when the lock sets in.
    ASSERT_EQ(speichern(*s), std::nullopt);
    ASSERT_TRUE(QDir().rename(share, nas.filePath(QStringLiteral("weg"))));
    ASSERT_TRUE(warteBis([&] { return s->sharedFileMissing(); }, 40000));
    s->setCurrentTab(0);
    ASSERT_TRUE(s->nurAnsehen());
    const QString ton = wo.filePath(QStringLiteral("ton.wav"));
    schreibe(ton, "RIFF");
    s->nurAnsehenAbgelehnt = false;
    // The field is written directly, past the editing methods, so the lock can act only in _save.
    // There "ton.wav" has become a full path ending in the same name, which counts as finding the
    // file and not as an edit.
    s->currentProduction()->timePlan[0].filePath = ton;
    s->_save();
    EXPECT_EQ(s->currentProduction()->timePlan[0].filePath, ton);
    EXPECT_FALSE(s->nurAnsehenAbgelehnt);
    const QString name = s->currentProduction()->name;
    // A changed name is a real edit and _save takes it back. Restoring the complete earlier
    // production would also bring back the bare "ton.wav", so the path has to survive the undo.
    s->currentProduction()->name = QStringLiteral("Umbenannt");
    s->_save();
    EXPECT_EQ(s->currentProduction()->name, name);
    EXPECT_EQ(s->currentProduction()->timePlan[0].filePath, ton);
    EXPECT_TRUE(s->nurAnsehenAbgelehnt);
}

// Without a baseline nobody can tell a scene deleted on one side from one added on the other. The
// rule checked here is that both scenes are then kept, on this computer and in the file, even for
// the master.
TEST_F(Geteilt, MasterOhneBezugsstandVerliertNichtsLokales) {
    QTemporaryDir nas;
    const QString pfad = nas.filePath(QStringLiteral("Show.kulisso"));
    auto s = starte();
    s->newProduction(QStringLiteral("Haus"));
    s->addScene(QStringLiteral("Lokal"));
    s->addCue(*s->currentSceneId);
    // Another computer wrote the file with a scene of its own and without ours.
    Json datei = s->currentProduction()->toJson();
    datei["scenes"] = Json::array({{{"id", "fremd"}, {"title", "Datei"}, {"cues", Json::array()}}});
    schreibeProduktion(pfad, datei);

    // The second round starts with both scenes already on both sides. For "licht" it therefore
    // checks that a merge without a baseline drops neither.
    for (const char* rolle : {"master", "licht"}) {
        SCOPED_TRACE(rolle);
        s->linkShared(s->currentProd, pfad, QString::fromLatin1(rolle));
        // Has to follow linkShared and come before the save, so that the save really runs with no
        // baseline, whatever the linking or the previous round stored.
        s->resetSharedBaseline(s->currentProd);
        EXPECT_EQ(speichern(*s), std::nullopt);
        EXPECT_TRUE(hatSzene(s->currentProduction(), QStringLiteral("Lokal")));
        EXPECT_TRUE(hatSzene(s->currentProduction(), QStringLiteral("Datei")));
        EXPECT_TRUE(dateiHatSzene(pfad, QStringLiteral("Lokal")));
        EXPECT_TRUE(dateiHatSzene(pfad, QStringLiteral("Datei")));
    }
}

TEST_F(Geteilt, OeffnenLegtEineReichereLokaleFassungInDenPapierkorb) {
    // In the first round the local version equals the file and nothing needs keeping. In the
    // second it has one scene more, which opening would otherwise lose.
    for (const bool mehr : {false, true}) {
        SCOPED_TRACE(mehr);
        QTemporaryDir wo, nas;
        const QString pfad = nas.filePath(QStringLiteral("Show.kulisso"));
        auto s = starte(wo.path());
        s->newProduction(QStringLiteral("Offen"));
        s->addScene(QStringLiteral("A"));
        // The file is written before the extra scene is added, and this is what makes the local
        // version the richer one.
        schreibeProduktion(pfad, s->currentProduction()->toJson());
        if (mehr) s->addScene(QStringLiteral("Nur hier"));
        const qsizetype vorher = s->papierkorb.size();
        const qsizetype anzahl = s->productions.size();
        ASSERT_EQ(oeffnen(*s, pfad, QStringLiteral("master")), std::nullopt);
        // The file's version takes the place of the local one with the same id, so the number of
        // productions does not grow.
        EXPECT_EQ(s->productions.size(), anzahl);
        EXPECT_FALSE(hatSzene(s->currentProduction(), QStringLiteral("Nur hier")));
        // The bin grows by 0 in the first round and by 1 in the second; an entry for an identical
        // version would fail the first.
        ASSERT_EQ(s->papierkorb.size(), vorher + (mehr ? 1 : 0));
        if (mehr) EXPECT_TRUE(s->papierkorb.first().json.contains(QStringLiteral("Nur hier")));
        EXPECT_EQ(s->sharedLinkFor(s->currentProd)->path, pfad);
        // Opening must leave a baseline behind, or the first save after it would have to merge
        // without knowing what changed.
        EXPECT_TRUE(s->_storedBaseline(s->currentProd).has_value());
    }
}

TEST_F(Geteilt, DateiDieEinenPrivatenPfadNenntSchicktIhnNirgendwohin) {
    QTemporaryDir wo, nas;
    // The file really exists, so a copy would succeed if one were tried. Its absence from the
    // media folder later cannot be put down to a missing source.
    const QString geheim = wo.filePath(QStringLiteral("home/.ssh/id_rsa"));
    schreibe(geheim, "GEHEIM");
    const QString pfad = nas.filePath(QStringLiteral("Show.kulisso"));
    Json karte = {{"id", "p-fremd"},
                  {"name", "Fremd"},
                  {"scenes", Json::array()},
                  {"textbookPdfFile", geheim.toStdString()},
                  {"timePlan", Json::array({{{"id", "t1"}, {"type", "audio"}, {"filePath", geheim.toStdString()}}})}};
    // Written raw, as a hostile computer would.
    SharedFile::writeAtomic(pfad, karte);
    auto s = starte();
    ASSERT_EQ(oeffnen(*s, pfad, QStringLiteral("licht")), std::nullopt);
    // The two fields are treated differently: a timeline path is cut to its last part, while a
    // prompt book entry that is a path is emptied.
    EXPECT_EQ(s->currentProduction()->timePlan[0].filePath, QStringLiteral("id_rsa"));
    EXPECT_TRUE(s->currentProduction()->textbookPdfFile.isEmpty());
    // Saving is the step that sends media, so it must run before the media folder is looked at.
    EXPECT_EQ(speichern(*s), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(SharedFile::joinPath(SharedFile::mediaDir(pfad), QStringLiteral("id_rsa"))));
    const std::optional<Json> danach = SharedFile::read(pfad);
    ASSERT_TRUE(danach);
    // The shared file is put right too: after the save it holds the bare name in place of the full
    // path it came with.
    EXPECT_EQ((*danach)["timePlan"][0]["filePath"], "id_rsa");
}

TEST_F(Geteilt, MedienUndRegiebuchReisenUeberDenMedienordner) {
    QTemporaryDir nas;
    const QString pfad = nas.filePath(QStringLiteral("Show.kulisso"));
    auto a = starte(ordner() + QStringLiteral("/a"));
    a->loadExampleProduction();
    Production* pa = a->currentProduction();
    ASSERT_FALSE(pa->timePlan.isEmpty());
    const QString wav = pa->timePlan[0].filePath;
    // The example production has to bring real files, otherwise the byte comparisons below would
    // compare nothing with nothing.
    ASSERT_TRUE(QFileInfo(wav).isFile());
    ASSERT_FALSE(pa->textbookPdfFile.isEmpty());
    // A timeline entry holds a full path, but the prompt book field holds a bare name that belongs
    // to the textbooks folder, so the path is put together here.
    const QString pdfA = a->supportDir + QStringLiteral("/kulisso/textbooks/") + pa->textbookPdfFile;
    // A photo of a rehearsal note.
    const QString png = a->supportDir + QStringLiteral("/fotos/probe.png");
    QDir().mkpath(QFileInfo(png).absolutePath());
    QImage bild(32, 32, QImage::Format_RGB32);
    bild.fill(Qt::red);
    ASSERT_TRUE(bild.save(png));
    RehearsalNote notiz;
    notiz.text = QStringLiteral("Foto");
    notiz.photoPath = png;
    pa->rehearsalNotes.append(notiz);
    // The note was appended directly to the production, so the change has to be stored and
    // announced by hand.
    a->persistAndNotify();

    a->linkShared(a->currentProd, pfad, QStringLiteral("master"));
    ASSERT_EQ(speichern(*a), std::nullopt);
    const QString medien = SharedFile::mediaDir(pfad);
    const QString wavName = QFileInfo(wav).fileName();
    // Contents are compared, not just names. Media keep their own file name on the server, while
    // the prompt book is stored there as "regiebuch.pdf" whatever its local name.
    EXPECT_EQ(lies(SharedFile::joinPath(medien, wavName)), lies(wav));
    EXPECT_EQ(lies(SharedFile::joinPath(medien, QStringLiteral("probe.png"))), lies(png));
    EXPECT_EQ(lies(SharedFile::joinPath(medien, QStringLiteral("regiebuch.pdf"))), lies(pdfA));
    // A's own paths stay its own.
    EXPECT_EQ(a->currentProduction()->timePlan[0].filePath, wav);

    // B already holds a file of that name from another production, directly in
    // "shared_media": it is never replaced.
    auto b = starte(ordner() + QStringLiteral("/b"));
    const QString fremd = b->supportDir + QStringLiteral("/kulisso/shared_media/") + wavName;
    schreibe(fremd, "andere Produktion");
    ASSERT_EQ(oeffnen(*b, pfad, QStringLiteral("licht")), std::nullopt);
    ASSERT_EQ(laden(*b), std::nullopt);
    const Production* pb = b->currentProduction();
    // Pulled media go into a subfolder named after the production's id, made fit for a file name.
    // Two productions with a "ton.wav" each therefore do not meet.
    const QString eigen = b->supportDir + QStringLiteral("/kulisso/shared_media/") + erlaubterDateiname(pb->id);
    EXPECT_EQ(pb->timePlan[0].filePath, eigen + QLatin1Char('/') + wavName);
    EXPECT_EQ(lies(pb->timePlan[0].filePath), lies(wav));
    EXPECT_EQ(lies(fremd), QByteArray("andere Produktion"));
    // The index of the note with A's photo, the last one so far. With no notes it would be -1,
    // which the next line catches before it is used.
    const qsizetype foto = pb->rehearsalNotes.size() - 1;
    ASSERT_GE(foto, 0);
    EXPECT_EQ(*pb->rehearsalNotes[foto].photoPath, eigen + QStringLiteral("/probe.png"));
    // The local name starts with "regiebuch_", so it differs from the fixed name on the server,
    // and the content must still match A's.
    EXPECT_TRUE(pb->textbookPdfFile.startsWith(QStringLiteral("regiebuch_")));
    EXPECT_EQ(lies(b->supportDir + QStringLiteral("/kulisso/textbooks/") + pb->textbookPdfFile), lies(pdfA));

    // A different picture of the same name from B goes to the server as " (1)", and
    // B's note names B's copy of it.
    const QString anderesPng = b->supportDir + QStringLiteral("/fotos/probe.png");
    QDir().mkpath(QFileInfo(anderesPng).absolutePath());
    // Same name and same size but another colour, so only a comparison of the contents can tell
    // the two pictures apart.
    bild.fill(Qt::blue);
    ASSERT_TRUE(bild.save(anderesPng));
    RehearsalNote zweite;
    zweite.text = QStringLiteral("Anderes Foto");
    zweite.photoPath = anderesPng;
    b->currentProduction()->rehearsalNotes.append(zweite);
    b->persistAndNotify();
    ASSERT_EQ(speichern(*b), std::nullopt);
    // "probe.png" is taken by other content, so B's picture becomes "probe (1).png" and the first
    // stays as it was. Overwriting it would have changed the photo in A's note.
    EXPECT_EQ(lies(SharedFile::joinPath(medien, QStringLiteral("probe (1).png"))), lies(anderesPng));
    EXPECT_EQ(lies(SharedFile::joinPath(medien, QStringLiteral("probe.png"))), lies(png));
    EXPECT_EQ(*b->currentProduction()->rehearsalNotes[foto + 1].photoPath, eigen + QStringLiteral("/probe (1).png"));
    // A pulls both pictures, each as its own file.
    ASSERT_EQ(laden(*a), std::nullopt);
    // If foto is 0, B's note sits at index 1 and A must hold 2 notes: its own and the one pulled.
    ASSERT_EQ(a->currentProduction()->rehearsalNotes.size(), foto + 2);
    // A's note still points at the original picture, not at a copy from the media folder.
    EXPECT_EQ(*a->currentProduction()->rehearsalNotes[foto].photoPath, png);
    EXPECT_EQ(lies(*a->currentProduction()->rehearsalNotes[foto + 1].photoPath), lies(anderesPng));
}

TEST_F(Geteilt, RegiebuchGehtNurGanzAufDenServer) {
    QTemporaryDir nas;
    const QString pfad = nas.filePath(QStringLiteral("Show.kulisso"));
    auto a = starte();
    a->loadExampleProduction();
    const QString pdf = a->supportDir + QStringLiteral("/kulisso/textbooks/") + a->currentProduction()->textbookPdfFile;
    a->linkShared(a->currentProd, pfad, QStringLiteral("licht"));
    // Every rename of a ".teil-" copy fails: the server never gets a partial PDF.
    SharedFile::setzeUmbenenner([](const char* von, const char* nach) {
        // Only renames whose source carries ".teil-" fail, with errno set and -1 returned as
        // rename itself would do. All others go through, so the production file can still be
        // written.
        if (std::string(von).find(".teil-") != std::string::npos) {
            errno = EIO;
            return -1;
        }
        return ::rename(von, nach);
    });
    // The save reports success all the same: a prompt book that could not be sent does not fail
    // the save of the production.
    EXPECT_EQ(speichern(*a), std::nullopt);
    // The replacement sits in SharedFile and not in the state, so it has to be taken out again
    // here or it would also act on the next save and on later tests.
    SharedFile::setzeUmbenenner({});
    const QString server = SharedFile::joinPath(SharedFile::mediaDir(pfad), QStringLiteral("regiebuch.pdf"));
    EXPECT_FALSE(QFileInfo::exists(server));
    // Hidden files are listed too, so a leftover copy is found even if its name begins with a dot.
    for (const QString& n : QDir(SharedFile::mediaDir(pfad)).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(n.contains(QStringLiteral(".teil-"))) << n.toStdString();
    // With no error returned to the caller, the log is where the failure can be seen.
    EXPECT_TRUE(protokoll().contains(QStringLiteral("shared-pdf")));
    // The next save sends it whole.
    EXPECT_EQ(speichern(*a), std::nullopt);
    EXPECT_EQ(lies(server), lies(pdf));

    // Read only: a newly loaded prompt book is not written to the server.
    QFile::remove(server);
    a->setSharedRole(a->currentProd, QStringLiteral("readonly"));
    a->pushRegiebuch();
    // The pull runs to its end before the folder is looked at, so the check also covers what a
    // full pull does after pushRegiebuch.
    EXPECT_EQ(laden(*a), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(server));
}

// Three rules that need no second computer: when a role claim leads to a warning, when a stored
// baseline still counts, and how a path becomes a media name.
TEST_F(Geteilt, RollenkonfliktBezugsstandUndMedienNamen) {
    auto s = starte();
    // The id has to be there and stay the same on a second call, because the claims below are told
    // apart by it.
    const QString ich = s->_machineId();
    EXPECT_FALSE(ich.isEmpty());
    EXPECT_EQ(s->_machineId(), ich);
    const qint64 jetzt = QDateTime::currentMSecsSinceEpoch();
    // One claim found in the file and what should come of it. An empty host means that the claim
    // carries no host at all, and an empty warnung means that no conflict may be reported.
    struct Fall {
        const char* rolle;
        std::string mid;
        qint64 vorMin;
        std::string host;
        std::optional<const char*> warnung;
        const char* warning = "";
    };
    const std::string anderer = "anderer-rechner";
    // Must match the name the state gives this computer, including the fallback for a machine
    // without a host name, or the rows with the own host would look like another computer.
    const std::string hier = QSysInfo::machineHostName().isEmpty() ? "Unbekannt" : QSysInfo::machineHostName().toStdString();
    // Another computer's claim warns at 0 and 10 minutes but not at 31. The own id is silent when
    // the host matches or is absent; with another host name it still warns for the master, as
    // after settings were copied to a new laptop.
    const Fall faelle[] = {
        {"licht", anderer, 10, "Pult-PC", "Achtung: Rolle „Licht“ wird auch von „Pult-PC“ verwendet (vor 10 Min).",
         "Careful: the role “Licht” is also in use by “Pult-PC” (10 min ago)."},
        {"licht", anderer, 10, "", "Achtung: Rolle „Licht“ wird auch von „anderem Gerät“ verwendet (vor 10 Min).",
         "Careful: the role “Licht” is also in use by “another device” (10 min ago)."},
        {"licht", anderer, 31, "Pult-PC", std::nullopt},
        {"licht", ich.toStdString(), 10, hier, std::nullopt},
        {"licht", ich.toStdString(), 10, "", std::nullopt},
        // Two masters hear of each other, also one that came with this computer's id.
        {"master", anderer, 10, "Pult-PC", "Achtung: Rolle „Master (alles)“ wird auch von „Pult-PC“ verwendet (vor 10 Min).",
         "Careful: the role “Master (alles)” is also in use by “Pult-PC” (10 min ago)."},
        {"master", ich.toStdString(), 3, "Neuer-Laptop",
         "Achtung: Rolle „Master (alles)“ wird auch von „Neuer-Laptop“ verwendet (vor 3 Min).",
         "Careful: the role “Master (alles)” is also in use by “Neuer-Laptop” (3 min ago)."},
        {"master", ich.toStdString(), 3, hier, std::nullopt},
        {"regie", anderer, 0, "Pult-PC", "Achtung: Rolle „Regie“ wird auch von „Pult-PC“ verwendet (vor 0 Min).",
         "Careful: the role “Regie” is also in use by “Pult-PC” (0 min ago)."},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.rolle) + " " + std::to_string(f.vorMin) + " " + f.host);
        // The age is turned into a time stamp in milliseconds: 10 minutes lie 600000 before now.
        // The few moments until the check do not add a full minute, so the text still says 10.
        Json anspruch = {{"mid", f.mid}, {"ts", jetzt - f.vorMin * 60000}};
        if (!f.host.empty()) anspruch["host"] = f.host;
        const Json karte = {{"_collabRoles", {{f.rolle, anspruch}}}};
        // All rows use the same state, so the check must also clear an earlier conflict. The
        // 31-minute row follows two that warn and would fail if the old one were left standing.
        s->_checkRoleConflict(karte, QString::fromLatin1(f.rolle));
        // The warning is written in the language of whoever shows it.
        if (f.warnung) {
            ASSERT_TRUE(s->sharedRoleConflict.has_value());
            EXPECT_EQ(rollenKonfliktText(*lookupAppLocalizations(QStringLiteral("de")), *s->sharedRoleConflict), QString::fromUtf8(*f.warnung));
            EXPECT_EQ(rollenKonfliktText(*lookupAppLocalizations(QStringLiteral("en")), *s->sharedRoleConflict), QString::fromUtf8(f.warning));
        } else
            EXPECT_FALSE(s->sharedRoleConflict.has_value());
    }

    // A stored baseline of another version is dropped with its keys.
    s->_put(QStringLiteral("sharedBaseline_p"), QStringLiteral("{\"id\":\"p\"}"));
    // Version 2 is not the one in use, so the baseline is refused although its text is valid.
    // Reading it is also what removes it from the box.
    s->_put(QStringLiteral("sharedBaselineV_p"), qint64(2));
    EXPECT_FALSE(s->_storedBaseline(QStringLiteral("p")).has_value());
    EXPECT_TRUE(s->_boxWert(QStringLiteral("sharedBaseline_p")).isNull());
    // Stores text and version together, so the next read accepts what the previous one turned down
    // for its version.
    s->_setBaseline(QStringLiteral("p"), Json{{"id", "p"}});
    EXPECT_EQ(s->_storedBaseline(QStringLiteral("p"))->dump(), R"({"id":"p"})");

    // Media names.
    for (const auto& [pfad, name] : {std::pair{"C:\\Medien\\ton.wav", "ton.wav"}, std::pair{"/home/a/ton.wav", "ton.wav"},
                                     std::pair{"/x/wer:was?.png", "wer_was_.png"}, std::pair{"/x/ende.", "ende"},
                                     std::pair{"nur.wav", "nur.wav"}})
        EXPECT_EQ(AppState::medienName(QString::fromUtf8(pfad)), QString::fromUtf8(name)) << pfad;
}

TEST_F(Geteilt, MedienPfadeZurueckNurFuerDieselbeDatei) {
    QTemporaryDir wo;
    // The only one of the files that exists; "fehlt.wav" is named below but never created.
    const QString da = wo.filePath(QStringLiteral("ton.wav"));
    schreibe(da, "x");
    auto s = starte();
    TimelineEntry e1, e2, e3;
    e1.filePath = QStringLiteral("ton.wav");
    e2.filePath = QStringLiteral("anders.wav");
    e3.filePath = QStringLiteral("fehlt.wav");
    s->currentProduction()->timePlan = {e1, e2, e3};
    // A path comes back only if its file name equals the entry's name and the file exists. The
    // first entry meets both, the second is called "anders.wav" but is offered "ton.wav", and the
    // third matches by name but has no file.
    s->_stelleMedienPfadeHer({{QStringLiteral("plan:") + e1.id, da},
                              {QStringLiteral("plan:") + e2.id, da},
                              {QStringLiteral("plan:") + e3.id, wo.filePath(QStringLiteral("fehlt.wav"))}});
    const QList<TimelineEntry>& t = s->currentProduction()->timePlan;
    EXPECT_EQ(t[0].filePath, da);
    EXPECT_EQ(t[1].filePath, QStringLiteral("anders.wav"));
    EXPECT_EQ(t[2].filePath, QStringLiteral("fehlt.wav"));
    // Entries with a bare name are collected as well as the one with a full path. The count of 3
    // also needs three different ids, since equal keys would fall together in the hash.
    const QHash<QString, QString> pfade = AppState::_medienPfadeVon(*s->currentProduction());
    EXPECT_EQ(pfade.size(), 3);
}

}  // namespace
}  // namespace kulisso::test
