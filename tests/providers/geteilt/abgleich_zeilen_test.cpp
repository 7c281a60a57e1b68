// Every row of the merge through the shared file's real cycles: states with folders of
// their own on one file, the edit still owed to the file when the role changes or the
// baseline is reset, a rename, a contact and an evening report, a cue deleted on one
// computer and edited on the other, and both computers' numbering and whiteboard
// budget. The boxes and the file are read back after the computers quit.

#include "geteilt_hilfe.h"

#include "providers/berichte/app_state_reports.h"
#include "providers/cues/app_state_nummern.h"
#include "providers/tafel/app_state_tafel_ops.h"
#include "providers/termine/app_state_schedule_ops.h"
#include "services/geteilt/shared_abgleich.h"

namespace kulisso::test {
namespace {

using AbgleichZeilen = StateTest;

bool ruhig(AppState& s) { return s.sharedSyncStatus() == u"ok" && !s._abgleich().ausstehend(); }

// The computer quits as the program does: the shared file gets what is owed, the box
// what is pending, then the state stops.
void beenden(std::unique_ptr<AppState>& s) {
    s->_abgleich().zumSchluss(3000);
    EXPECT_TRUE(s->vorDemBeenden());
    s->dispose();
    s.reset();
}

// The production as the box holds it after the computer quit: a new start on its folder.
Json ausDerBox(const QString& wo) {
    AppState danach(wo);
    danach.init();
    Json j = danach.currentProduction() ? danach.currentProduction()->toJson() : Json::object();
    danach.dispose();
    return j;
}

QString titelIn(const Json& karte, const QString& cue) {
    for (const Json& s : karte.value("scenes", Json::array()))
        for (const Json& c : s.value("cues", Json::array()))
            if (c.value("id", std::string()) == cue.toStdString()) return QString::fromStdString(c.value("title", std::string()));
    return QStringLiteral("(fehlt)");
}

// The text is the title or stands in a conflict note: it is somewhere the user finds it.
bool bewahrt(const Json& karte, const QString& cue, const QString& text) {
    if (titelIn(karte, cue) == text) return true;
    for (const QString& n : konfliktNotizen(karte))
        if (n.contains(u'„' + text + u'“')) return true;
    return false;
}

// An edit made a moment before the role changes or the baseline is reset (within the
// 2 s of the automatic save) is never replaced without a note: after a role change it
// simply goes out, the baseline being the state last agreed with the file; after a
// reset (no baseline at all) the file's title holds, and the edit is kept in a conflict
// note that is told, in the box and in the file.
TEST_F(AbgleichZeilen, EineOffeneAenderungUeberstehtRollenwechselUndZuruecksetzen) {
    for (const bool zuruecksetzen : {false, true}) {
        SCOPED_TRACE(zuruecksetzen ? "zuruecksetzen" : "rollenwechsel");
        QTemporaryDir nas, wo;
        const QString pfad = nas.filePath(QStringLiteral("Show.kulisso"));
        const QString ordner = wo.filePath(QStringLiteral("daten"));
        auto s = starte(ordner);
        s->newProduction(QStringLiteral("Offen"));
        const QString szene = s->addScene(QStringLiteral("Eins"));
        const QString cue = s->addCue(szene, QStringLiteral("licht"), QStringLiteral("Alt"));
        s->linkShared(s->currentProd, pfad, QStringLiteral("master"));
        ASSERT_EQ(speichern(*s), std::nullopt);
        ASSERT_TRUE(warteBis([&] { return ruhig(*s); }, 40000));

        s->updateCue(szene, cue, CueAenderung{.title = QStringLiteral("Neu")});
        ASSERT_TRUE(s->_abgleich().ausstehend());
        if (zuruecksetzen)
            s->resetSharedBaseline(s->currentProd);
        else
            s->setSharedRole(s->currentProd, QStringLiteral("licht"));
        ASSERT_TRUE(warteBis([&] { return ruhig(*s) && SharedFile::read(pfad) && bewahrt(*SharedFile::read(pfad), cue, "Neu"); },
                             60000))
            << s->sharedSyncStatus().toStdString() << " " << dateiCueTitel(pfad, cue).toStdString();
        if (zuruecksetzen) {
            EXPECT_EQ(cueTitel(s->currentProduction(), cue), QStringLiteral("Alt"));
            ASSERT_EQ(s->konfliktHinweise().size(), 1);
            EXPECT_TRUE(s->konfliktHinweise().first().contains(QStringLiteral("„Neu“"))) << s->konfliktHinweise().first().toStdString();
        } else {
            EXPECT_EQ(cueTitel(s->currentProduction(), cue), QStringLiteral("Neu"));
            EXPECT_TRUE(konfliktNotizen(s->currentProduction()).isEmpty());
        }
        beenden(s);
        const Json box = ausDerBox(ordner);
        EXPECT_TRUE(bewahrt(box, cue, "Neu"));
        EXPECT_EQ(konfliktNotizen(box), konfliktNotizen(*SharedFile::read(pfad)));
        EXPECT_EQ(titelIn(box, cue), dateiCueTitel(pfad, cue));
    }
}

// Two computers: one renames the production and adds a contact, the other writes an
// evening report. Each change travels to the other and the file and stays there after
// both quit; none is undone by the next save.
TEST_F(AbgleichZeilen, UmbenennenKontaktUndAbendberichtReisen) {
    QTemporaryDir nas;
    const QString pfad = nas.filePath(QStringLiteral("Show.kulisso"));
    const QString woA = ordner() + QStringLiteral("/a"), woB = ordner() + QStringLiteral("/b");
    auto a = starte(woA);
    auto b = starte(woB);
    a->newProduction(QStringLiteral("Faust"));
    a->addScene(QStringLiteral("Eins"));
    a->linkShared(a->currentProd, pfad, QStringLiteral("master"));
    ASSERT_EQ(speichern(*a), std::nullopt);
    ASSERT_EQ(oeffnen(*b, pfad, QStringLiteral("regie")), std::nullopt);
    ASSERT_TRUE(warteBis([&] { return ruhig(*a) && ruhig(*b); }, 40000));

    a->renameProduction(a->currentProd, QStringLiteral("Faust II"));
    AppStateScheduleOps::addContact(*a, QStringLiteral("licht"));
    const QString kontakt = a->currentProduction()->contacts.last().id;
    const BerichtSchluessel bericht = AppStateReportOps::ensureTodayReport(*b);
    b->_save();
    auto beiBeiden = [&](const Json& k) {
        bool kontaktDa = false, berichtDa = false;
        for (const Json& c : k.value("contacts", Json::array())) kontaktDa |= c.value("id", std::string()) == kontakt.toStdString();
        for (const Json& r : k.value("showReports", Json::array()))
            berichtDa |= r.value("id", std::string()) == bericht.bericht.toStdString();
        return k.value("name", std::string()) == "Faust II" && kontaktDa && berichtDa;
    };
    ASSERT_TRUE(warteBis([&] {
        return beiBeiden(a->currentProduction()->toJson()) && beiBeiden(b->currentProduction()->toJson()) && ruhig(*a) &&
               ruhig(*b);
    }, 90000)) << a->currentProduction()->name.toStdString() << " / " << b->currentProduction()->name.toStdString();
    EXPECT_TRUE(beiBeiden(*SharedFile::read(pfad)));
    beenden(a);
    beenden(b);
    EXPECT_TRUE(beiBeiden(ausDerBox(woA)));
    EXPECT_TRUE(beiBeiden(ausDerBox(woB)));
    EXPECT_TRUE(beiBeiden(*SharedFile::read(pfad)));
}

// A deletes a cue and saves; B, not knowing, edits the cue's title and saves. The
// deletion holds, and what B typed is kept in a conflict note on both computers and in
// the file, told on both.
TEST_F(AbgleichZeilen, BearbeitetWasDieAndereSeiteLoeschteBleibtAlsNotiz) {
    QTemporaryDir nas;
    const QString pfad = nas.filePath(QStringLiteral("Show.kulisso"));
    const QString woA = ordner() + QStringLiteral("/a"), woB = ordner() + QStringLiteral("/b");
    auto a = starte(woA);
    auto b = starte(woB);
    a->newProduction(QStringLiteral("Loeschen"));
    const QString szene = a->addScene(QStringLiteral("Eins"));
    const QString c1 = a->addCue(szene, QStringLiteral("licht"), QStringLiteral("Alt"));
    a->linkShared(a->currentProd, pfad, QStringLiteral("master"));
    ASSERT_EQ(speichern(*a), std::nullopt);
    ASSERT_EQ(oeffnen(*b, pfad, QStringLiteral("master")), std::nullopt);
    ASSERT_TRUE(warteBis([&] { return ruhig(*a) && ruhig(*b); }, 40000));
    // B goes on without pulling meanwhile.
    b->setSharedAutoSync(false);

    a->deleteCue(szene, c1);
    ASSERT_EQ(speichern(*a), std::nullopt);
    b->updateCue(szene, c1, CueAenderung{.title = QStringLiteral("Von B")});
    ASSERT_EQ(speichern(*b), std::nullopt);
    b->setSharedAutoSync(true);

    auto notiz = [&](const Json& k) {
        for (const QString& n : konfliktNotizen(k))
            if (n.contains(QStringLiteral("„Von B“"))) return true;
        return false;
    };
    ASSERT_TRUE(warteBis([&] { return notiz(a->currentProduction()->toJson()) && ruhig(*a) && ruhig(*b); }, 60000));
    for (AppState* s : {a.get(), b.get()}) {
        EXPECT_FALSE(hatCue(s->currentProduction(), c1));
        EXPECT_TRUE(notiz(s->currentProduction()->toJson()));
        ASSERT_FALSE(s->konfliktHinweise().isEmpty());
        EXPECT_TRUE(s->konfliktHinweise().first().contains(QStringLiteral("gelöscht"))) << s->konfliktHinweise().first().toStdString();
    }
    beenden(a);
    beenden(b);
    for (const Json& k : {ausDerBox(woA), ausDerBox(woB), *SharedFile::read(pfad)}) {
        EXPECT_EQ(titelIn(k, c1), QStringLiteral("(fehlt)"));
        EXPECT_TRUE(notiz(k));
    }
}

// Both computers change the licht numbering step and the licht whiteboard budget at
// once: one value holds on both, the other stands in a conflict note on both, told.
TEST_F(AbgleichZeilen, BeideAendernNummerungUndBudget) {
    QTemporaryDir nas;
    const QString pfad = nas.filePath(QStringLiteral("Show.kulisso"));
    const QString woA = ordner() + QStringLiteral("/a"), woB = ordner() + QStringLiteral("/b");
    auto a = starte(woA);
    auto b = starte(woB);
    a->newProduction(QStringLiteral("Zahlen"));
    a->addScene(QStringLiteral("Eins"));
    a->linkShared(a->currentProd, pfad, QStringLiteral("master"));
    ASSERT_EQ(speichern(*a), std::nullopt);
    ASSERT_EQ(oeffnen(*b, pfad, QStringLiteral("master")), std::nullopt);
    ASSERT_TRUE(warteBis([&] { return ruhig(*a) && ruhig(*b); }, 40000));

    AppStateNummern::cueSchrittSetzen(*a, QStringLiteral("licht"), 10);
    AppStateTafelOps::tafelBudgetSetzen(*a, QStringLiteral("licht"), 100.0);
    AppStateNummern::cueSchrittSetzen(*b, QStringLiteral("licht"), 5);
    AppStateTafelOps::tafelBudgetSetzen(*b, QStringLiteral("licht"), 200.0);

    const auto stand = [](const Json& k) {
        return std::pair{k.value("cueNummern", Json::object()).value("licht", Json::object()).value("schritt", Json()),
                         k.value("tafelBudget", Json::object()).value("licht", Json())};
    };
    ASSERT_TRUE(warteBis([&] {
        return ruhig(*a) && ruhig(*b) && stand(a->currentProduction()->toJson()) == stand(b->currentProduction()->toJson()) &&
               konfliktNotizen(a->currentProduction()).size() == 2 && konfliktNotizen(b->currentProduction()).size() == 2;
    }, 90000)) << konfliktNotizen(a->currentProduction()).join(u'|').toStdString();
    const auto [schritt, budget] = stand(a->currentProduction()->toJson());
    const QString notizen = konfliktNotizen(a->currentProduction()).join(u'|');
    // The value that gave way is in the note.
    EXPECT_TRUE(notizen.contains(schritt == 10 ? QStringLiteral("5") : QStringLiteral("10"))) << notizen.toStdString();
    EXPECT_TRUE(notizen.contains(budget == 100.0 ? QStringLiteral("„200") : QStringLiteral("„100"))) << notizen.toStdString();
    EXPECT_TRUE(notizen.contains(QStringLiteral("Cue-Nummerierung „licht“")));
    EXPECT_TRUE(notizen.contains(QStringLiteral("Budget der Tafel „licht“")));
    for (AppState* s : {a.get(), b.get()}) EXPECT_FALSE(s->konfliktHinweise().isEmpty());
    beenden(a);
    beenden(b);
    for (const Json& k : {ausDerBox(woA), ausDerBox(woB), *SharedFile::read(pfad)}) {
        EXPECT_EQ(stand(k), (std::pair{schritt, budget}));
        EXPECT_EQ(konfliktNotizen(k).join(u'|'), notizen);
    }
}

}  // namespace
}  // namespace kulisso::test
