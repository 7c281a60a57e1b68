// The application state in a live session: two states, each with its own service and
// folder, in one process on loopback.

#include "../hilfen.h"
#include "gemeinsam/warten.h"
#include "models/checkliste.h"
#include "providers/checkliste/app_state_checklist_ops.h"
#include "providers/pakete/app_state_papierkorb.h"
#include "providers/sitzung/sitzung_verdrahten.h"
#include "utils/zusammenarbeit/abgleich_konflikt.h"
#include "utils/zusammenarbeit/sitzungs_abgleich.h"
#include "services/sitzung/sync_service.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWebSocket>

namespace kulisso {
namespace {

using test::lies;
using test::schreibe;
using test::warteBis;

class SitzungState : public test::StateTest {
protected:
    struct Rechner {
        std::unique_ptr<AppState> state;
        std::unique_ptr<SyncService> dienst;
    };

    Rechner rechner(const QString& name) {
        Rechner r;
        r.state = starte(m_ordner.filePath(name));
        r.dienst = std::make_unique<SyncService>();
        sitzungVerdrahten(*r.dienst, *r.state);
        return r;
    }

    static Production show(const QString& name, int cues) {
        Production p;
        p.name = name;
        Scene s;
        for (int i = 0; i < cues; ++i) {
            Cue c;
            c.num = QString::number(i + 1);
            s.cues.append(c);
        }
        p.scenes.append(s);
        return p;
    }

    static void nehme(AppState& s, const Production& p) {
        s.productions.append(p);
        s.currentProd = p.id;
        s.currentSceneId = p.scenes.isEmpty() ? std::nullopt : std::optional<QString>(p.scenes.first().id);
        s._save();
        s.notifyListeners();
    }

    void hosten(Rechner& h) {
        h.dienst->startHost(QStringLiteral("1"), QStringLiteral("Regie"), QStringLiteral("regie"), std::nullopt, true,
                            std::nullopt, 0);
        ASSERT_TRUE(h.dienst->isHost);
    }
    void beitreten(Rechner& g, const Rechner& h, const QString& name = QStringLiteral("Licht")) {
        g.dienst->_gastStarten(QStringLiteral("127.0.0.1"), QStringLiteral("1"), h.dienst->port, name,
                               QStringLiteral("licht"));
    }
};

TEST_F(SitzungState, GastUebernimmtUndBearbeitetDieShowDesHosts) {
    Rechner h = rechner(QStringLiteral("h"));
    Rechner g = rechner(QStringLiteral("g"));
    const Production faust = show(QStringLiteral("Faust"), 3);
    nehme(*h.state, faust);
    hosten(h);
    EXPECT_TRUE(h.state->sessionIstGastgeber);
    beitreten(g, h);
    ASSERT_TRUE(warteBis([&] { return g.state->currentProduction() && g.state->currentProduction()->id == faust.id; }));
    EXPECT_EQ(g.state->sessionUebernommenName, QStringLiteral("Faust"));
    EXPECT_EQ(g.state->currentProduction()->scenes.first().cues.size(), 3);

    // An edit of the guest reaches the host; one of the host reaches the guest.
    Cue neu;
    neu.num = QStringLiteral("99");
    g.state->currentProduction()->scenes.first().cues.append(neu);
    g.state->_save();
    ASSERT_TRUE(warteBis([&] { return h.state->currentProduction()->scenes.first().cues.size() == 4; }));
    h.state->currentProduction()->scenes.first().cues.removeFirst();
    h.state->_save();
    EXPECT_TRUE(warteBis([&] {
        const auto& cues = g.state->currentProduction()->scenes.first().cues;
        return cues.size() == 3 && cues.last().num == u"99";
    }));
    // Leaving forgets the guest's baseline.
    g.dienst->stop();
    EXPECT_FALSE(g.state->_sitzungGast().basis());
}

TEST_F(SitzungState, ZehnBearbeitungenEinVersand) {
    Rechner h = rechner(QStringLiteral("h"));
    nehme(*h.state, show(QStringLiteral("Faust"), 2));
    hosten(h);
    QWebSocket roh;
    int prodSyncs = 0;
    QElapsedTimer seitLetzter;
    qint64 abstand = -1;  // from the last edit to the send's arrival
    QObject::connect(&roh, &QWebSocket::textMessageReceived, [&](const QString& t) {
        if (!t.contains(QStringLiteral("\"prod_sync\""))) return;
        ++prodSyncs;
        if (seitLetzter.isValid()) abstand = seitLetzter.elapsed();
    });
    QObject::connect(&roh, &QWebSocket::connected, [&] {
        roh.sendTextMessage(QStringLiteral(R"({"type":"hello","name":"R","role":"ton","id":"r1","pin":"1"})"));
    });
    roh.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(h.dienst->port)));
    ASSERT_TRUE(warteBis([&] { return prodSyncs == 1; }));  // on joining, at once
    // Ten edits 100 ms apart go out once, 800 ms after the last. A machine that stalls
    // for the whole window between two edits rightly sends early: then the round is
    // repeated, since it showed nothing about the debounce.
    bool gezeigt = false;
    for (int runde = 0; runde < 5 && !gezeigt; ++runde) {
        const int vorher = prodSyncs;
        qint64 groessteLuecke = 0;
        QElapsedTimer luecke;
        for (int edits = 1; edits <= 10; ++edits) {
            if (edits > 1) {
                QTest::qWait(100);
                groessteLuecke = std::max(groessteLuecke, luecke.elapsed());
            }
            h.state->currentProduction()->name = QStringLiteral("Faust %1/%2").arg(runde).arg(edits);
            h.state->_save();
            seitLetzter.start();
            luecke.start();
        }
        ASSERT_TRUE(warteBis([&] { return prodSyncs > vorher; }));
        if (groessteLuecke >= 750) {
            // Lets the stalled round's last send arrive: until none came for a while.
            for (int n = prodSyncs; warteBis([&] { return prodSyncs > n; }, 1500); n = prodSyncs) {
            }
            continue;
        }
        EXPECT_EQ(prodSyncs, vorher + 1);
        EXPECT_GE(abstand, 760);  // a coarse timer may fire up to 5 % early
        EXPECT_FALSE(warteBis([&] { return prodSyncs > vorher + 1; }, 1500));
        gezeigt = true;
    }
    EXPECT_TRUE(gezeigt) << "the machine stalled for the whole window in every round";
}

// Without a session hosted or joined an edit pushes nothing (a push reconciles the
// whole production for a message that would reach nobody); a host and a guest push,
// and a host that stopped no longer does.
TEST_F(SitzungState, NurInEinerSitzungWirdVersandt) {
    Rechner h = rechner(QStringLiteral("h"));
    Rechner g = rechner(QStringLiteral("g"));
    nehme(*h.state, show(QStringLiteral("Faust"), 2));
    EXPECT_FALSE(h.state->sessionSyncAktiv());
    EXPECT_FALSE(g.state->sessionSyncAktiv());
    hosten(h);
    EXPECT_TRUE(h.state->sessionSyncAktiv());
    beitreten(g, h);
    EXPECT_TRUE(g.state->sessionSyncAktiv());
    const QString id = h.state->currentProduction()->id;
    ASSERT_TRUE(warteBis([&] { return g.state->currentProduction() && g.state->currentProduction()->id == id; }));
    h.dienst->stop();
    EXPECT_FALSE(h.state->sessionSyncAktiv());
}

TEST_F(SitzungState, GleicheShowUnterAnderemNamen) {
    EXPECT_EQ(AppState::showNameKern(QStringLiteral(" Faust (import) (3) ")), QStringLiteral("faust"));
    EXPECT_EQ(AppState::showNameKern(QStringLiteral("FAUST (2)")), QStringLiteral("faust"));
    EXPECT_EQ(AppState::showNameKern(QStringLiteral("Faust 2")), QStringLiteral("faust 2"));

    Rechner h = rechner(QStringLiteral("h"));
    Rechner g = rechner(QStringLiteral("g"));
    Production hostShow = show(QStringLiteral("FAUST (2)"), 10);
    Production lokal = show(QStringLiteral("Faust (import)"), 0);
    lokal.scenes.first().id = hostShow.scenes.first().id;
    for (int i = 0; i < 4; ++i) lokal.scenes.first().cues.append(hostShow.scenes.first().cues[i]);
    Cue eigen;
    eigen.num = QStringLiteral("eigen");
    lokal.scenes.first().cues.append(eigen);
    nehme(*h.state, hostShow);
    nehme(*g.state, lokal);
    hosten(h);
    beitreten(g, h);
    ASSERT_TRUE(warteBis([&] { return g.state->gleicheShowFrage.has_value(); }));
    EXPECT_EQ(g.state->gleicheShowFrage->lokalId, lokal.id);
    // Four of ten cues in common: the two are merged, the local copy goes to the trash.
    g.state->sessionGleicheShowAntwort(true);
    ASSERT_TRUE(g.state->currentProduction());
    EXPECT_EQ(g.state->currentProduction()->id, hostShow.id);
    EXPECT_EQ(g.state->currentProduction()->name, QStringLiteral("FAUST (2)"));
    EXPECT_EQ(g.state->currentProduction()->scenes.first().cues.size(), 11);
    EXPECT_FALSE(g.state->productionById(lokal.id));
    ASSERT_FALSE(g.state->papierkorb.isEmpty());
    EXPECT_EQ(g.state->papierkorb.first().id, lokal.id);

    EXPECT_TRUE(AppState::_gemeinsameCues(Json{{"scenes", Json::array()}}, Json::object()));
}

TEST_F(SitzungState, UebernahmeBewahrtLokalesUndPrueftDenPdfNamen) {
    Rechner g = rechner(QStringLiteral("g"));
    g.state->sessionSenden = [](const Json&) {};
    Production lokal = show(QStringLiteral("Faust"), 2);
    nehme(*g.state, lokal);
    struct Fall {
        const char* pdf;
        QString erwartet;
    };
    for (const Fall& f : std::vector<Fall>{{"buch.pdf", QStringLiteral("buch.pdf")},
                                           {"../../etc/passwd", QString()},
                                           {"/home/x/buch.pdf", QString()}}) {
        Json host = g.state->_sitzungFuerServer(lokal);
        host["textbookPdfFile"] = f.pdf;
        g.state->_uebernimmVomHost(host);
        EXPECT_EQ(g.state->currentProduction()->textbookPdfFile, f.erwartet) << f.pdf;
    }
    // The host's version lacks a cue the local one has: the local one is kept in the trash.
    const qsizetype vorher = g.state->papierkorb.size();
    Json weniger = g.state->_sitzungFuerServer(*g.state->currentProduction());
    weniger["scenes"][0]["cues"].erase(0);
    g.state->_uebernimmVomHost(weniger);
    EXPECT_EQ(g.state->papierkorb.size(), vorher + 1);
    EXPECT_EQ(g.state->currentProduction()->scenes.first().cues.size(), 1);
    // The same again holds nothing more: no further trash entry.
    g.state->_uebernimmVomHost(weniger);
    EXPECT_EQ(g.state->papierkorb.size(), vorher + 1);
}

TEST_F(SitzungState, MedienKommenInDenOrdnerIhrerProduktion) {
    Rechner h = rechner(QStringLiteral("h"));
    Rechner g = rechner(QStringLiteral("g"));
    Production p = show(QStringLiteral("Faust"), 1);
    const QString foto = m_ordner.filePath(QStringLiteral("host-medien/IMG_0001.JPG"));
    const QByteArray bild(196609, 'b');
    schreibe(foto, bild);
    RehearsalNote n;
    n.photoPath = foto;
    p.rehearsalNotes.append(n);
    p.textbookPdfFile = QStringLiteral("buch.pdf");
    schreibe(h.state->supportDir + QStringLiteral("/kulisso/textbooks/buch.pdf"), "%PDF-host");
    // The guest already has another prompt book of that name: it stays.
    schreibe(g.state->supportDir + QStringLiteral("/kulisso/textbooks/buch.pdf"), "%PDF-eigen");
    nehme(*h.state, p);
    hosten(h);
    beitreten(g, h);
    const QString ziel = g.state->_sitzungMedienOrdner(p.id) + QStringLiteral("/IMG_0001.JPG");
    ASSERT_TRUE(warteBis([&] {
        const Production* q = g.state->currentProduction();
        return q && !q->rehearsalNotes.isEmpty() && q->rehearsalNotes.first().photoPath == ziel;
    }));
    EXPECT_EQ(lies(ziel), bild);
    EXPECT_EQ(lies(g.state->supportDir + QStringLiteral("/kulisso/textbooks/buch.pdf")), "%PDF-eigen");
    // The host keeps its own path.
    EXPECT_EQ(h.state->currentProduction()->rehearsalNotes.first().photoPath, foto);

    // Names that are not bare safe names are never delivered.
    for (const QString& name : {QStringLiteral("../IMG_0001.JPG"), QStringLiteral("host-medien/IMG_0001.JPG"),
                                QString()}) {
        bool fertig = false;
        std::optional<QByteArray> ergebnis;
        h.state->sessionMediaLiefern(name, [&](std::optional<QByteArray> b) {
            ergebnis = std::move(b);
            fertig = true;
        });
        ASSERT_TRUE(warteBis([&] { return fertig; }));
        EXPECT_FALSE(ergebnis) << name.toStdString();
    }
}

TEST_F(SitzungState, AktiverCueVonAnderen) {
    Rechner g = rechner(QStringLiteral("g"));
    Production p = show(QStringLiteral("Faust"), 2);
    Scene zweite;
    Cue c;
    c.gewerk = QStringLiteral("audio");
    zweite.cues.append(c);
    p.scenes.append(zweite);
    nehme(*g.state, p);
    g.state->remoteCueGemeldet(QStringLiteral("gibt-es-nicht"));
    EXPECT_FALSE(g.state->remoteActiveCueId);
    g.state->remoteCueGemeldet(c.id);
    EXPECT_EQ(g.state->remoteActiveCueId, c.id);
    EXPECT_NE(g.state->currentCueId, c.id);
    g.state->setFollowRemoteCue(true);
    g.state->remoteCueGemeldet(c.id);
    EXPECT_EQ(g.state->currentCueId, c.id);
    EXPECT_EQ(g.state->currentSceneId, zweite.id);
    EXPECT_EQ(g.state->activeGewerk, QStringLiteral("audio"));
    g.state->remoteStelleGemeldet(QStringLiteral("m1"));
    g.state->remoteStelleGemeldet(QString());
    EXPECT_EQ(g.state->remoteMarkerId, QStringLiteral("m1"));
}

TEST_F(SitzungState, HakenVonAnderen) {
    Rechner g = rechner(QStringLiteral("g"));
    Production p = show(QStringLiteral("Faust"), 1);
    Checklist liste(QStringLiteral("Aufbau"));
    liste.items.append(ChecklistItem(QStringLiteral("Kabel")));
    p.checklists.append(liste);
    nehme(*g.state, p);
    int meldungen = 0;
    QObject::connect(g.state.get(), &AppState::changed, [&] { ++meldungen; });
    const QString item = liste.items.first().id;
    AppStateChecklistOps::applyRemoteChecklistDone(*g.state, liste.id, item, true);
    EXPECT_TRUE(g.state->currentProduction()->checklists.first().items.first().done);
    EXPECT_EQ(meldungen, 1);
    // Already in place, unknown list or item: nothing.
    AppStateChecklistOps::applyRemoteChecklistDone(*g.state, liste.id, item, true);
    AppStateChecklistOps::applyRemoteChecklistDone(*g.state, QStringLiteral("x"), item, false);
    AppStateChecklistOps::applyRemoteChecklistDone(*g.state, liste.id, QStringLiteral("fremd"), true);
    EXPECT_EQ(meldungen, 1);
    // A ticked row this computer has no entry for: the entry is made and ticked, once.
    AppStateChecklistOps::applyRemoteChecklistDone(*g.state, liste.id, QStringLiteral("plan-r1"), true);
    AppStateChecklistOps::applyRemoteChecklistDone(*g.state, liste.id, QStringLiteral("plan-r1"), true);
    EXPECT_EQ(meldungen, 2);
    const ChecklistItem& eintrag = g.state->currentProduction()->checklists.first().items.last();
    EXPECT_EQ(eintrag.id, QStringLiteral("plan-r1"));
    EXPECT_EQ(eintrag.fixtureId, QStringLiteral("r1"));
    EXPECT_TRUE(eintrag.done);
}

// A computer that left the session and edits meanwhile joins again: what it changed
// since it last shared goes into the session and wins that field, what the host changed
// meanwhile comes to it, both end with the same titles, and a notice names what it
// brought (none when it brought nothing). Without the state it last shared (a crash)
// the host's version wins, and this computer's goes to the trash first, with a notice.
TEST_F(SitzungState, WerWiederBeitrittBringtSeineAenderungenMit) {
    struct Fall {
        const char* name;
        bool andereShowOffen;  // another show is current when it joins again
        bool neuGestartet;     // the program was quit and started again in between
        bool eigeneAenderung;
        bool standVerloren = false;  // the state shared last is not in the box
    };
    const Fall faelle[] = {
        {"gleiche-show", false, false, true},
        {"andere-show", true, false, true},
        {"neustart", false, true, true},
        {"neustart-andere-show", true, true, true},
        {"nichts-geaendert", false, true, false},
        {"ohne-stand", false, true, true, true},
        {"ohne-stand-andere-show", true, true, true, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString wo = QString::fromLatin1(f.name);
        Rechner h = rechner(wo + QStringLiteral("-h"));
        Rechner g = rechner(wo + QStringLiteral("-g"));
        const Production faust = show(QStringLiteral("Faust"), 3);
        const QString szene = faust.scenes.first().id;
        const QString cue1 = faust.scenes.first().cues[0].id;
        const QString cue2 = faust.scenes.first().cues[1].id;
        nehme(*h.state, faust);
        hosten(h);
        beitreten(g, h);
        ASSERT_TRUE(warteBis([&] {
            return g.state->currentProduction() && g.state->currentProduction()->id == faust.id &&
                   g.state->_sitzungGast().laufNr() >= 1 && !g.state->sessionNochOffen();
        }));
        g.state->sessionEingebracht.reset();
        g.dienst->stop();
        if (f.neuGestartet) {
            g.dienst.reset();
            g.state.reset();
            g.state = starte(m_ordner.filePath(wo + QStringLiteral("-g")));
            g.dienst = std::make_unique<SyncService>();
            sitzungVerdrahten(*g.dienst, *g.state);
        }
        if (f.standVerloren) g.state->_put(QStringLiteral("sitzungStand_") + faust.id, QuelmValue());
        const qsizetype imPapierkorb = g.state->papierkorb.size();
        CueAenderung offline;
        offline.title = QStringLiteral("Offline");
        if (f.eigeneAenderung) g.state->updateCue(szene, cue1, offline);
        CueAenderung vomHost;
        vomHost.title = QStringLiteral("Vom Host");
        h.state->updateCue(szene, cue2, vomHost);
        if (f.andereShowOffen) g.state->newProduction(QStringLiteral("Andere"));

        beitreten(g, h);
        const auto titel = [&](const Rechner& r, int i) {
            const Production* p = r.state->productionById(faust.id);
            return p ? p->scenes.first().cues[i].title : QStringLiteral("(fehlt)");
        };
        const QString erwartet1 = f.eigeneAenderung && !f.standVerloren ? QStringLiteral("Offline") : QString();
        ASSERT_TRUE(warteBis([&] { return titel(g, 1) == u"Vom Host" && !g.state->sessionNochOffen(); }));
        EXPECT_TRUE(warteBis([&] { return titel(h, 0) == erwartet1; })) << titel(h, 0).toStdString();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(titel(g, i), titel(h, i)) << i;
        if (f.standVerloren) {
            EXPECT_FALSE(g.state->sessionEingebracht);
            // Without a shared state it cannot tell its edit from the host's: it names
            // every cue that differed here.
            EXPECT_EQ(g.state->sessionAufbewahrt.value_or(QStringList{QStringLiteral("(keiner)")}),
                      (QStringList{QStringLiteral("1 Offline"), QStringLiteral("2")}));
            ASSERT_EQ(g.state->papierkorb.size(), imPapierkorb + 1);
            EXPECT_TRUE(g.state->papierkorb.first().json.contains(QStringLiteral("\"Offline\"")));
        } else if (f.eigeneAenderung) {
            EXPECT_EQ(g.state->sessionEingebracht.value_or(QStringList{QStringLiteral("(keiner)")}),
                      QStringList{QStringLiteral("1 Offline")});
        } else {
            EXPECT_FALSE(g.state->sessionEingebracht);
        }
        if (!f.standVerloren) EXPECT_FALSE(g.state->sessionAufbewahrt);
    }
}

// The same cue title changed on both computers: typed in the same moment while both
// are in the session, or by the guest while it was away (left, or quit and started
// again) and by the host meanwhile. One title holds on both, the other stands in a
// conflict note on both, and both are told; the guest coming back is not told that it
// brought in what the session had, with another title. The boxes hold the same after
// both quit.
TEST_F(SitzungState, GleicherTitelAufBeidenSeitenIstEinKonflikt) {
    struct Fall {
        const char* name;
        bool weg;          // the guest is away while both change it
        bool neuGestartet;  // ... and its program was quit and started again
    };
    for (const Fall f : {Fall{"gleichzeitig", false, false}, Fall{"rueckkehr", true, false},
                         Fall{"rueckkehr-neustart", true, true}}) {
        SCOPED_TRACE(f.name);
        const QString wo = QString::fromLatin1(f.name);
        Rechner h = rechner(wo + QStringLiteral("-h"));
        Rechner g = rechner(wo + QStringLiteral("-g"));
        const Production faust = show(QStringLiteral("Faust"), 3);
        const QString szene = faust.scenes.first().id;
        const QString cue1 = faust.scenes.first().cues[0].id;
        nehme(*h.state, faust);
        hosten(h);
        beitreten(g, h);
        ASSERT_TRUE(warteBis([&] {
            return g.state->currentProduction() && g.state->currentProduction()->id == faust.id &&
                   g.state->_sitzungGast().laufNr() >= 1 && !g.state->sessionNochOffen();
        }));
        if (f.weg) {
            g.dienst->stop();
            if (f.neuGestartet) {
                g.dienst.reset();
                ASSERT_TRUE(g.state->vorDemBeenden());
                g.state.reset();
                g.state = starte(m_ordner.filePath(wo + QStringLiteral("-g")));
                g.dienst = std::make_unique<SyncService>();
                sitzungVerdrahten(*g.dienst, *g.state);
            }
        }
        g.state->sessionEingebracht.reset();
        h.state->updateCue(szene, cue1, CueAenderung{.title = QStringLiteral("Vom Host")});
        g.state->updateCue(szene, cue1, CueAenderung{.title = QStringLiteral("Vom Gast")});
        if (f.weg) beitreten(g, h);

        const auto titel = [&](const Rechner& r) {
            const Production* p = r.state->productionById(faust.id);
            return p ? p->scenes.first().cues[0].title : QStringLiteral("(fehlt)");
        };
        const auto notizen = [&](const Rechner& r) {
            QStringList n;
            if (const Production* p = r.state->productionById(faust.id))
                for (const RehearsalNote& x : p->rehearsalNotes)
                    if (istKonfliktNotiz(x.id)) n << x.text;
            return n;
        };
        ASSERT_TRUE(warteBis([&] {
            return titel(g) == titel(h) && !g.state->sessionNochOffen() && notizen(h).size() == 1 && notizen(g) == notizen(h);
        }, 60000)) << titel(g).toStdString() << " / " << titel(h).toStdString() << " / " << notizen(h).join(u'|').toStdString();
        const QString gilt = titel(h);
        ASSERT_TRUE(gilt == u"Vom Host" || gilt == u"Vom Gast") << gilt.toStdString();
        const QString anderer = gilt == u"Vom Host" ? QStringLiteral("Vom Gast") : QStringLiteral("Vom Host");
        const QString notiz = notizen(h).first();
        EXPECT_TRUE(notiz.contains(QStringLiteral("Cue 1"))) << notiz.toStdString();
        EXPECT_TRUE(notiz.contains(QStringLiteral("Gilt jetzt: „") + gilt + u'“')) << notiz.toStdString();
        EXPECT_TRUE(notiz.contains(QStringLiteral("Überschrieben: „") + anderer + u'“')) << notiz.toStdString();
        // The other side by its name in the session: the guest's at the host, the host's
        // at the guest.
        EXPECT_TRUE(notiz.contains(QStringLiteral("(Gast „Licht“)")) || notiz.contains(QStringLiteral("(Gastgeber „Regie“)")))
            << notiz.toStdString();
        EXPECT_FALSE(notiz.contains(QStringLiteral("anderer Rechner"))) << notiz.toStdString();
        for (const Rechner* r : {&h, &g}) {
            ASSERT_FALSE(r->state->konfliktHinweise().isEmpty());
            EXPECT_EQ(r->state->konfliktHinweise().first(), notiz);
        }
        // The session had cue 1, with a title of its own: not "brought in from here".
        EXPECT_FALSE(g.state->sessionEingebracht) << g.state->sessionEingebracht->join(u'|').toStdString();

        g.dienst->stop();
        h.dienst->stop();
        for (Rechner* r : {&g, &h}) {
            ASSERT_TRUE(r->state->vorDemBeenden());
            r->state->dispose();
            r->dienst.reset();
            r->state.reset();
        }
        for (const char* seite : {"-h", "-g"}) {
            AppState danach(m_ordner.filePath(wo + QString::fromLatin1(seite)));
            danach.init();
            const Production* p = danach.productionById(faust.id);
            ASSERT_TRUE(p);
            EXPECT_EQ(p->scenes.first().cues[0].title, gilt) << seite;
            QStringList n;
            for (const RehearsalNote& x : p->rehearsalNotes)
                if (istKonfliktNotiz(x.id)) n << x.text;
            EXPECT_EQ(n, QStringList{notiz}) << seite;
            danach.dispose();
        }
    }
}

}  // namespace
}  // namespace kulisso
