// The body of an open cue card in the planner: its two columns, position and sign,
// the show-control row and its target choice, the ground-plan selector, the linked
// cues and marks of the example production, and a tag dialog that changes the follow
// spot plan through the tag effects.

#include "planer_hilfe.h"

#include "gemeinsam/cues.h"
#include "gemeinsam/eingabe.h"

#include "providers/regiebuch/app_state_textbook_ops.h"
#include "providers/produktion_suche.h"
#include "quelm/quelm.h"
#include "utils/zeichnen/baender.h"
#include "screens/planer/planer_cue_card.h"
#include "screens/planer/planer_cue_koerper.h"
#include "screens/planer/planer_screen.h"
#include "views/programm/tab_tabelle.h"
#include "views/cues/cue_detail_fields.h"
#include "views/cues/cue_import_dialog.h"
#include "views/cues/cue_rollen_zeile.h"
#include "views/dialoge/hinweise.h"
#include "views/cues/karten_chip.h"
#include "views/cues/link_picker.h"
#include "views/mini_stage/mini_stage.h"
#include "views/felder/stand_feld.h"
#include "views/felder/zahlen_feld.h"
#include "views/cues/tag_row.h"
#include "views/stil/theme.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolButton>

using namespace kulisso;
using namespace kulisso::test;

namespace {

class CueKarteTest : public PlanerShellTest {
protected:
    void szeneAnlegen() {
        Production& p = *state()->currentProduction();
        Scene a;
        a.id = "s1";
        a.title = "Nacht";
        a.cues = {einCue("q1", "1", "licht", "Mond"), einCue("q2", "2", "licht"),
                  einCue("r1", "1", "requisiten"), einCue("so1", "1", "sonstige")};
        p.scenes = {a};
        Grundbuehne g1;
        g1.id = "gb1";
        g1.name = "Wald";
        Grundbuehne g2;
        g2.id = "gb2";
        g2.name = "Saal";
        p.grundbuehnen = {g1, g2};
        state()->activeGewerk = "licht";
        state()->currentSceneId = "s1";
        state()->currentCueId.reset();
        shell()->_switchTab(tabs::planer);
        state()->notifyListeners();
        // Until the tab's fade has ended: its last frame repaints what was painted
        // beneath it meanwhile, which a test counting paints would take for its own.
        ASSERT_TRUE(warteBis([&] { return screen() && screen()->isVisible() && shell()->seitenBereich()->blende() == 0; }));
    }
    void fensterBreite(int breite) { fenster_->resize(breite, 800); }
    // Opens the cue's card (its department becomes the active one) and gives its body.
    PlanerCueKoerper* oeffnen(const QString& cueId) {
        const auto ort = state()->findCue(cueId);
        EXPECT_TRUE(ort.has_value());
        if (!ort) return nullptr;
        state()->activeGewerk = ort->cue->gewerk;
        state()->currentSceneId = ort->scene->id;
        state()->openCue(cueId);
        PlanerCueKoerper* k = nullptr;
        warteBis([&] {
            PlanerCueCard* karte = screen()->liste()->karte(cueId);
            k = karte ? qobject_cast<PlanerCueKoerper*>(karte->koerper()) : nullptr;
            return k && k->isVisible();
        });
        return k;
    }
    Cue& cue(const QString& id) { return *state()->findCue(id)->cue; }
    void verlassen(PlanerCueKoerper* k) {
        QWidget* ziel = screen()->liste()->karte(state()->currentCueId.value_or(QString()))->titelFeld();
        ziel->setFocus();
        ASSERT_TRUE(warteBis([ziel] { return ziel->hasFocus(); }));
        Q_UNUSED(k);
    }
};

}  // namespace

TEST_F(CueKarteTest, ZweiSpaltenAbBreiteUndNotizNichtBeiSonstigen) {
    szeneAnlegen();
    PlanerCueKoerper* k = oeffnen("q1");
    ASSERT_NE(k, nullptr);
    ASSERT_GE(k->width(), PlanerCueKoerper::kZweiSpaltenAb);
    EXPECT_TRUE(k->zweiSpalten());
    EXPECT_EQ(k->rechts()->width(), PlanerCueKoerper::kRechtsBreite);
    EXPECT_EQ(k->links()->y(), k->rechts()->y());
    EXPECT_NE(k->findChild<CueDetailFields*>("detail_q1"), nullptr);
    EXPECT_TRUE(k->notizAbschnitt()->isVisible());
    // The card grows with its body.
    PlanerCueCard* karte = screen()->liste()->karte("q1");
    EXPECT_GE(karte->height(), PlanerCueCard::kKopfHoehe + k->heightForWidth(karte->width()));
    bildSpeichern(karte, "cue_karte_offen");

    // Narrower than 560: the right column below the left.
    fensterBreite(620);
    ASSERT_TRUE(warteBis([&] { return k->width() < PlanerCueKoerper::kZweiSpaltenAb && !k->zweiSpalten(); }));
    ASSERT_TRUE(warteBis([&] { return k->rechts()->y() > k->links()->y(); }));
    fensterBreite(1280);

    PlanerCueKoerper* so = oeffnen("so1");
    ASSERT_NE(so, nullptr);
    EXPECT_FALSE(so->notizAbschnitt()->isVisible());
}

TEST_F(CueKarteTest, StelleUndSchild) {
    szeneAnlegen();
    PlanerCueKoerper* k = oeffnen("q1");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->schildFeld()->objectName(), "schildFeld");
    EXPECT_NE(k->findChild<QLabel*>(), nullptr);
    tippen(k->schildFeld(), "Umzug mit Maske und Licht");
    EXPECT_EQ(k->schildFeld()->text(), "Umzug mit Maske ");
    EXPECT_EQ(cue("q1").schild, "Umzug mit Maske");
    einfuegen(k->positionFeld(), "Takt 214\nZiffer 37");
    EXPECT_FALSE(cue("q1").position.contains('\n'));
    EXPECT_TRUE(cue("q1").position.startsWith("Takt 214"));

    // A refused entry stays only while the field is being edited.
    const QString vorher = cue("q1").position;
    lesend();
    tippen(k->positionFeld(), "Seite 9");
    EXPECT_EQ(cue("q1").position, vorher);
    EXPECT_EQ(k->positionFeld()->text(), "Seite 9");
    verlassen(k);
    ASSERT_TRUE(warteBis([&] { return k->positionFeld()->text() == vorher; }));
}

TEST_F(CueKarteTest, ShowcontrolZeileUndZielWahl) {
    szeneAnlegen();
    state()->scEnabled = false;
    PlanerCueKoerper* k = oeffnen("r1");
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(!k->scZeile() || !k->scZeile()->isVisible());
    state()->scEnabled = true;
    state()->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return k->scZeile() && k->scZeile()->isVisible(); }));
    QComboBox* ziel = k->zielWahl();
    QStringList keys;
    for (int i = 0; i < ziel->count(); ++i) keys << ziel->itemData(i).toString();
    EXPECT_EQ(keys, (QStringList{"requisiten", "licht", "audio", "video", "technik"}));
    EXPECT_EQ(ziel->itemText(0), "→ Requisiten");
    EXPECT_EQ(ziel->currentIndex(), 0);
    EXPECT_EQ(k->triggerFeld()->placeholderText(), "leer = Cue-Nr 1  ·  „-“ = nicht senden  ·  /pfad = wörtlich");

    ziel->activated(2);
    EXPECT_EQ(cue("r1").extTarget, "audio");
    ASSERT_TRUE(warteBis([&] { return ziel->currentIndex() == 2; }));
    ziel->activated(0);
    EXPECT_EQ(cue("r1").extTarget, "");

    // A routing key set elsewhere is shown as it is and kept through rebuilds.
    cue("r1").extTarget = "foh";
    // The choices above are saved first, so that a save seen below comes from the rebuilds.
    state()->vorDemBeenden();
    ASSERT_FALSE(state()->persistTimer.isActive());
    for (int i = 0; i < 3; ++i) state()->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return ziel->currentData().toString() == "foh"; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(ziel->currentText(), "→ foh");
    EXPECT_EQ(cue("r1").extTarget, "foh");
    // Filling and selecting stored nothing.
    EXPECT_FALSE(state()->persistTimer.isActive());
    EXPECT_FALSE(state()->undoTimer.isActive());

    tippen(k->triggerFeld(), "/cue/5/go");
    EXPECT_EQ(cue("r1").extTrigger, "/cue/5/go");

    PlanerCueKoerper* q = oeffnen("q1");
    ASSERT_NE(q, nullptr);
    keys.clear();
    for (int i = 0; i < q->zielWahl()->count(); ++i) keys << q->zielWahl()->itemData(i).toString();
    EXPECT_EQ(keys, (QStringList{"licht", "audio", "video", "technik"}));
}

TEST_F(CueKarteTest, GrundbuehneGeerbtUndEigen) {
    szeneAnlegen();
    cue("q1").gbId = "gb1";
    PlanerCueKoerper* k = oeffnen("q2");
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->geerbt()->isVisible());
    EXPECT_EQ(k->geerbt()->text(), "(geerbt)");
    EXPECT_EQ(k->gbWahl()->currentText(), "Wald");
    EXPECT_EQ(k->gbWahl()->count(), 2);  // no "(geerbt)" entry without a plan of its own
    k->gbWahl()->activated(1);
    EXPECT_EQ(cue("q2").gbId, "gb2");
    ASSERT_TRUE(warteBis([&] { return !k->geerbt()->isVisible() && k->gbWahl()->count() == 3; }));
    EXPECT_EQ(k->gbWahl()->itemText(0), "(geerbt)");
    EXPECT_EQ(k->gbWahl()->currentText(), "Saal");
    k->gbWahl()->activated(0);
    EXPECT_EQ(cue("q2").gbId, "");
    // A plan id that names no plan leaves the hint.
    cue("q1").gbId = "weg";
    state()->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return k->gbWahl()->currentIndex() == -1; }));
    EXPECT_EQ(k->gbWahl()->placeholderText(), "Grundbühne");
}

TEST_F(CueKarteTest, FilterChipsImKopf) {
    szeneAnlegen();
    OrdMap<QString> a;
    a.insert("brand", "Lee");
    a.insert("code", "019");
    OrdMap<QString> b;
    b.insert("brand", "Lee");
    b.insert("code", "19");
    cue("q1").filters = {a, b};
    state()->notifyListeners();
    PlanerCueCard* karte = nullptr;
    ASSERT_TRUE(warteBis([&] { return (karte = screen()->liste()->karte("q1")) != nullptr; }));
    ASSERT_TRUE(warteBis([&] { return karte->filterChips()->isVisible(); }));
    // Only the entry the catalogue knows shows a chip.
    EXPECT_NE(karte->filterChips()->findChild<QWidget*>("kopf-filter-0"), nullptr);
    EXPECT_EQ(karte->filterChips()->findChild<QWidget*>("kopf-filter-1"), nullptr);
}

// The position chip stands in the header while the cue has a position.
TEST_F(CueKarteTest, PositionImKopf) {
    szeneAnlegen();
    PlanerCueCard* karte = nullptr;
    ASSERT_TRUE(warteBis([&] { return (karte = screen()->liste()->karte("q1")) != nullptr; }));
    EXPECT_FALSE(karte->positionsChip()->isVisible());
    cue("q1").position = QStringLiteral("T. 34");
    state()->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return karte->positionsChip()->isVisible(); }));
    EXPECT_EQ(karte->positionsChip()->toolTip(), QStringLiteral("Stelle im Stück: Takt, Ziffer, Vers oder Seite"));
    EXPECT_LT(karte->positionsChip()->geometry().right(), karte->titelFeld()->geometry().left());
}

TEST_F(CueKarteTest, BeispielVerknuepfungenMarkenUndSprung) {
    state()->loadExampleProduction();
    shell()->_switchTab(tabs::planer);
    Production& p = *state()->currentProduction();
    const Scene& s1 = p.scenes[0];
    const QString lx = s1.cues[0].id;
    const QString a1 = s1.cues[1].id;
    const QString v1 = s1.cues[2].id;
    PlanerCueKoerper* k = oeffnen(lx);
    ASSERT_NE(k, nullptr);
    QWidget* sektion = k->verknuepft();
    ASSERT_TRUE(warteBis([&] { return sektion->findChild<KartenChip*>("verknuepft-" + a1) != nullptr; }));
    KartenChip* chipA = sektion->findChild<KartenChip*>("verknuepft-" + a1);
    EXPECT_EQ(chipA->fett(), "A1");
    EXPECT_TRUE(chipA->toolTip().endsWith(" (klicken zum Springen)"));
    EXPECT_NE(sektion->findChild<KartenChip*>("verknuepft-" + v1), nullptr);

    // An Audio Mark flag with a note, and a prompt-book entrance linked to the cue.
    TimeMarker& flagge = p.timeMarkers[0];
    flagge.type = "warning";
    flagge.note = "Gong";
    state()->linkTimeMarkerToCue(flagge.id, lx);
    const QString flaggenId = flagge.id;
    ASSERT_TRUE(warteBis([&] { return sektion->findChild<KartenChip*>("am-marke-" + flaggenId) != nullptr; }));
    EXPECT_EQ(sektion->findChild<KartenChip*>("am-marke-" + flaggenId)->text(), "Gong");

    QTest::mouseClick(sektion, Qt::LeftButton, {}, QPoint(sektion->width() - 4, 6));
    auto* dialog = offenerDialog<LinkPickerDialog>("cue-link-dialog");
    ASSERT_NE(dialog, nullptr);
    const QStringList ids = dialog->gezeigteIds();
    EXPECT_FALSE(ids.contains(lx));
    EXPECT_FALSE(ids.contains(a1));
    QString auftritt;
    for (const TextbookMarker& m : p.textbookMarkers)
        if (m.type == "auftritt") auftritt = m.id;
    ASSERT_TRUE(ids.contains(auftritt));
    dialog->zeileWaehlen(int(ids.indexOf(auftritt)));
    ASSERT_TRUE(warteBis([&] { return sektion->findChild<KartenChip*>("tb-marke-" + auftritt) != nullptr; }));
    EXPECT_EQ(sektion->findChild<KartenChip*>("tb-marke-" + auftritt)->text(), "Auftritt: Hamlet");

    // × on a flag unlinks it; the flag stays in the Audio Mark.
    auto* flaggenChip = sektion->findChild<KartenChip*>("am-marke-" + flaggenId);
    ASSERT_NE(flaggenChip, nullptr);
    QTest::mouseClick(flaggenChip, Qt::LeftButton, {}, flaggenChip->wegRect().center());
    EXPECT_TRUE(p.timeMarkers[0].linkCueId.isEmpty());
    EXPECT_EQ(p.timeMarkers.size(), 3);

    // × on A1: A1 leaves the group, LX1 and V1 stay linked.
    auto* zuA1 = sektion->findChild<KartenChip*>("verknuepft-" + a1);
    ASSERT_NE(zuA1, nullptr);
    QTest::mouseClick(zuA1, Qt::LeftButton, {}, zuA1->wegRect().center());
    EXPECT_TRUE(cue(a1).linkedCueIds.isEmpty());
    EXPECT_EQ(cue(lx).linkedCueIds, QStringList{v1});
    EXPECT_EQ(cue(v1).linkedCueIds, QStringList{lx});

    // A click on a linked cue jumps there, in that cue's department.
    ASSERT_TRUE(warteBis([&] { return sektion->findChild<KartenChip*>("verknuepft-" + v1) != nullptr; }));
    QTest::mouseClick(sektion->findChild<KartenChip*>("verknuepft-" + v1), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(state()->currentCueId, v1);
    EXPECT_EQ(state()->activeGewerk, "video");
}

TEST_F(CueKarteTest, OhneZieleMeldungStattDialog) {
    Production& p = *state()->currentProduction();
    Scene a;
    a.id = "s1";
    a.cues = {einCue("q1", "1", "licht")};
    p.scenes = {a};
    p.textbookMarkers.clear();
    state()->currentSceneId = "s1";
    shell()->_switchTab(tabs::planer);
    PlanerCueKoerper* k = oeffnen("q1");
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->findChild<QLabel*>("cue-verknuepft-hinweis")->isVisible());
    k->_showLinkCueDialog();
    HinweisHost* host = HinweisHost::von(k);
    ASSERT_TRUE(warteBis([&] { return host->karte() && host->karte()->objectName() == "keine-link-ziele"; }));
    EXPECT_EQ(host->karte()->text(), "Keine weiteren Cues zum Verknüpfen vorhanden.");
}

TEST_F(CueKarteTest, TagFollowImVerfolgerplan) {
    state()->loadExampleProduction();
    shell()->_switchTab(tabs::planer);
    Production& p = *state()->currentProduction();
    const QString lx = p.scenes[0].cues[0].id;
    PlanerCueKoerper* k = oeffnen(lx);
    ASSERT_NE(k, nullptr);
    TagRow* tech = nullptr;
    for (TagRow* z : k->tagZeilen())
        if (z->sectionId() == "tech") tech = z;
    ASSERT_NE(tech, nullptr);
    auto einsaetze = [&] {
        int n = 0;
        for (const VerfolgerEinsatz& e : state()->currentProduction()->verfolgerplan) n += e.cueId == lx;
        return n;
    };
    const int vorher = einsaetze();
    QTest::mouseClick(tech->chipFlaeche(), Qt::LeftButton, {}, tech->chipRect("follow").topLeft() + QPoint(6, 6));
    ASSERT_TRUE(cue(lx).tagValues.value("tech").contains("follow"));
    EXPECT_GT(einsaetze(), vorher);
    ASSERT_TRUE(warteBis([&] { return tech->chipWirkt("follow"); }));

    tech->_etikettFenster("follow");
    auto* d = offenerDialog<_EtikettFenster>("etikett-fenster");
    ASSERT_NE(d, nullptr);
    d->haken("verfolger")->click();
    EXPECT_EQ(einsaetze(), vorher);
    ASSERT_TRUE(warteBis([&] { return !tech->chipWirkt("follow"); }));
    QTest::mouseClick(d->findChild<QPushButton*>("etikett-vorschlag"), Qt::LeftButton);
    EXPECT_GT(einsaetze(), vorher);
    QTest::mouseClick(d->findChild<QPushButton*>("etikett-fertig"), Qt::LeftButton);
}

TEST_F(CueKarteTest, RollenDesBeispiels) {
    state()->loadExampleProduction();
    shell()->_switchTab(tabs::planer);
    Production& p = *state()->currentProduction();
    const QString lx = p.scenes[0].cues[0].id;
    PlanerCueKoerper* k = oeffnen(lx);
    ASSERT_NE(k, nullptr);
    CueRollenZeile* z = k->rollen();
    ASSERT_EQ(z->chips().size(), p.roles.size());
    const QString geist = p.roles[2].id;
    KartenChip* chip = z->findChild<KartenChip*>("cue-rolle-vorschlag-" + geist);
    if (!chip) chip = z->findChild<KartenChip*>("cue-rolle-" + geist);
    ASSERT_NE(chip, nullptr);
    QTest::mouseClick(chip, Qt::LeftButton, {}, QPoint(6, 6));
    ASSERT_TRUE(cue(lx).rollen.has_value());
    ASSERT_TRUE(warteBis([&] { return z->findChild<KartenChip*>("cue-rolle-gewaehlt-" + geist) != nullptr; }));
}

// Opening paints the card once with its body in place (the body and the mini stage's
// chips are shown at once, not by a later layout pass that moves them again); a
// keystroke in the note repaints the note's area, not the card; a linked cue's new
// title still reaches the linked area, which a keystroke leaves alone.
TEST_F(CueKarteTest, OeffnenEinBildTasteNurDieNotiz) {
    szeneAnlegen();
    Production& p = *state()->currentProduction();
    p.scenes[0].gbId = "gb1";
    cue("q1").linkedCueIds = {"q2"};
    cue("q2").linkedCueIds = {"q1"};
    state()->notifyListeners();
    // Every paint, with the painted area in window coordinates.
    struct Maler : QObject {
        QList<std::pair<QWidget*, QRect>> gemalt;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint) {
                auto* w = static_cast<QWidget*>(o);
                const QRect r = static_cast<QPaintEvent*>(e)->rect();
                gemalt.append({w, r.translated(w->mapTo(w->window(), QPoint(0, 0)))});
            }
            return false;
        }
        int anzahl(QWidget* w) const {
            return int(std::count_if(gemalt.begin(), gemalt.end(), [w](const auto& g) { return g.first == w; }));
        }
        // Every paint so far, in order: which widget, which area.
        std::string liste(QWidget* w) const {
            std::string s;
            for (const auto& [wer, r] : gemalt)
                s += (wer == w ? "* " : "  ") + wer->objectName().toStdString() + "/" + wer->metaObject()->className() + " " +
                     std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
                     std::to_string(r.height()) + "\n";
            return s;
        }
    } maler;
    qApp->installEventFilter(&maler);
    state()->openCue("q1");
    PlanerCueCard* karte = screen()->liste()->karte("q1");
    ASSERT_NE(karte, nullptr);
    auto* k = qobject_cast<PlanerCueKoerper*>(karte->koerper());
    ASSERT_NE(k, nullptr);
    // Before the event loop turns: shown, and the card as tall as it will stay.
    EXPECT_TRUE(k->isVisible());
    QWidget* mini = k->rechts()->findChild<QWidget*>("mini-stage");
    ASSERT_NE(mini, nullptr);
    const QList<QToolButton*> chips = mini->findChildren<QToolButton*>(QRegularExpression("^mini-stage-farbe-"));
    ASSERT_FALSE(chips.isEmpty());
    for (QToolButton* c : chips) EXPECT_TRUE(c->isVisible()) << c->objectName().toStdString();
    const int hoehe = karte->height();
    ASSERT_TRUE(warteBis([&] { return maler.anzahl(k) > 0; }));
    QTest::qWait(100);
    EXPECT_EQ(karte->height(), hoehe);
    EXPECT_EQ(maler.anzahl(k), 1) << maler.liste(k);

    // A keystroke in the note: only the note's area is painted again.
    QPlainTextEdit* notiz = k->notizFeld();
    QScrollBar* leiste = screen()->liste()->verticalScrollBar();
    leiste->setValue(leiste->maximum());
    notiz->setFocus();
    ASSERT_TRUE(warteBis([&] { return notiz->hasFocus(); }));
    ASSERT_LE(notiz->mapTo(notiz->window(), QPoint(0, notiz->height())).y(), notiz->window()->height());
    QTest::qWait(50);
    maler.gemalt.clear();
    QTest::keyClick(notiz, Qt::Key_X);
    ASSERT_TRUE(warteBis([&] { return maler.anzahl(notiz->viewport()) > 0; }));
    QTest::qWait(50);
    const QRect notizFlaeche(notiz->mapTo(notiz->window(), QPoint(0, 0)), notiz->size());
    for (const auto& [w, r] : std::as_const(maler.gemalt))
        if (karte == w || karte->isAncestorOf(w))
            EXPECT_TRUE(notizFlaeche.contains(r)) << w->metaObject()->className() << " " << w->objectName().toStdString();
    EXPECT_TRUE(cue("q1").notes.endsWith('x'));
    qApp->removeEventFilter(&maler);

    // Another cue's title, named by the change: the linked chip follows.
    CueAenderung a;
    a.title = "Sonne";
    state()->updateCue("s1", "q2", a);
    ASSERT_TRUE(warteBis([&] {
        auto* chip = k->verknuepft()->findChild<KartenChip*>("verknuepft-q2");
        return chip && chip->text() == "Sonne";
    }));
}

// Going from cue to cue: a card opened after another one (its body made anew) or
// opened again (its kept body shown again) paints each widget of its body once, also
// when the opening follows, in the same turn of the event loop, a flush of one kind of
// posted events (deferred deletions here, as a test's wait or a list's flush of layout
// requests does), which leaves Qt's queue appending new events behind a pending frame.
TEST_F(CueKarteTest, WeiteresOeffnenEinBild) {
    szeneAnlegen();
    struct Fall {
        const char* name;
        QStringList folge;  // cues opened one after the other; the last is counted
        bool flush;         // deferred deletions flushed right before the last opening
    };
    const Fall faelle[] = {
        {"another card", {"q1", "q2"}, false},
        {"another card after a flush", {"q1", "q2"}, true},
        {"the first card again after a flush", {"q1", "q2", "q1"}, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        state()->currentCueId.reset();
        state()->notifyAuswahl();
        QTest::qWait(50);
        for (qsizetype i = 0; i + 1 < f.folge.size(); ++i) {
            ASSERT_NE(oeffnen(f.folge.at(i)), nullptr);
            QTest::qWait(50);
        }
        struct Maler : QObject {
            QHash<QObject*, int> gemalt;
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::Paint) ++gemalt[o];
                return false;
            }
        } maler;
        qApp->installEventFilter(&maler);
        if (f.flush) {
            // The open card closes (its frame is due) and the flush comes in the same turn.
            state()->toggleCue(*state()->currentCueId);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        state()->openCue(f.folge.last());
        PlanerCueCard* karte = screen()->liste()->karte(f.folge.last());
        ASSERT_NE(karte, nullptr);
        QWidget* k = karte->koerper();
        ASSERT_NE(k, nullptr);
        ASSERT_TRUE(warteBis([&] { return maler.gemalt.value(k) > 0; }));
        QTest::qWait(100);
        qApp->removeEventFilter(&maler);
        int mehrmals = 0;
        std::string welche;
        QList<QWidget*> widgets = k->findChildren<QWidget*>();
        widgets << k;
        for (QWidget* w : std::as_const(widgets))
            if (maler.gemalt.value(w) > 1) {
                ++mehrmals;
                welche += w->metaObject()->className() + (" " + w->objectName().toStdString()) + "\n";
            }
        EXPECT_EQ(maler.gemalt.value(k), 1);
        EXPECT_EQ(mehrmals, 0) << welche;
    }
}

// A keystroke in the note of a light cue builds only what the note feeds: the roles it
// names reach the role row as they are typed, while the plan with its points, which
// the note does not change, is not painted again. A change of what the plan shows
// (a point, the cue's plan) still paints it.
TEST_F(CueKarteTest, NotizTasteBautNurWasSieSpeist) {
    szeneAnlegen();
    Production& p = *state()->currentProduction();
    p.scenes[0].gbId = "gb1";
    Role hamlet;
    hamlet.id = "hamlet";
    hamlet.name = "Hamlet";
    p.roles = {hamlet};
    state()->notifyListeners();
    // Tall enough for the whole body: the plan and the note in view at once.
    fenster_->resize(1280, 1600);
    PlanerCueKoerper* k = oeffnen("q1");
    ASSERT_NE(k, nullptr);
    auto* mini = k->rechts()->findChild<MiniStageWidget*>("mini-stage");
    ASSERT_NE(mini, nullptr);
    MiniStageBox* box = mini->box();
    QPlainTextEdit* notiz = k->notizFeld();
    ASSERT_TRUE(warteBis([&] { return box->malZaehler() > 0 && notiz->isVisible(); }));
    ASSERT_LE(notiz->mapTo(notiz->window(), QPoint(0, notiz->height())).y(), notiz->window()->height());
    ASSERT_GE(box->mapTo(box->window(), QPoint(0, 0)).y(), 0);
    CueRollenZeile* rollen = k->rollen();
    const auto vorgeschlagen = [&] { return rollen->findChild<KartenChip*>("cue-rolle-vorschlag-hamlet") != nullptr; };
    EXPECT_FALSE(vorgeschlagen());
    notiz->setFocus();
    ASSERT_TRUE(warteBis([&] { return notiz->hasFocus(); }));
    QTest::qWait(50);
    const int gemalt = box->malZaehler();

    // Typed key by key: the role row follows the name once it stands whole.
    QTest::keyClicks(notiz, "Auftritt Ham");
    QTest::qWait(50);
    EXPECT_FALSE(vorgeschlagen());
    QTest::keyClicks(notiz, "let");
    EXPECT_TRUE(warteBis(vorgeschlagen));
    EXPECT_EQ(cue("q1").notes, "Auftritt Hamlet");
    QTest::keyClick(notiz, Qt::Key_Backspace);
    EXPECT_TRUE(warteBis([&] { return !vorgeschlagen(); }));
    QTest::qWait(50);
    EXPECT_EQ(box->malZaehler(), gemalt);

    // What the plan shows: a new point, then the cue's own plan.
    state()->addFocusPoint("s1", "q1", 0xFFE24B4A, 0.5, 0.5);
    EXPECT_TRUE(warteBis([&] { return box->malZaehler() > gemalt; }));
    ASSERT_EQ(mini->cue()->focusPoints.size(), 1);
    const int mitPunkt = box->malZaehler();
    CueAenderung plan;
    plan.gbId = "gb2";
    state()->updateCue("s1", "q1", plan);
    EXPECT_TRUE(warteBis([&] { return box->malZaehler() > mitPunkt; }));
    EXPECT_EQ(mini->planJetzt()->id, "gb2");
}

// An edit of the open card's cue alone (the notice names only it) that makes its body
// taller moves the cards below it down, and one that makes it shorter back up.
TEST_F(CueKarteTest, KartenDarunterFolgenDerHoeheDerOffenen) {
    szeneAnlegen();
    ASSERT_NE(oeffnen("q1"), nullptr);
    PlanerListe* liste = screen()->liste();
    const auto anschluss = [&] {
        PlanerCueCard* oben = liste->karte("q1");
        PlanerCueCard* unten = liste->karte("q2");
        return oben && unten && unten->y() == oben->y() + oben->height() + PlanerListe::kAbstand;
    };
    ASSERT_TRUE(warteBis(anschluss));
    const int hoehe = liste->karte("q1")->height();
    const auto filterSetzen = [&](int n) {
        cue("q1").filters.clear();
        for (int i = 0; i < n; ++i) {
            OrdMap<QString> f;
            f.insert("brand", "Lee");
            f.insert("code", QString::number(100 + i));
            cue("q1").filters.append(f);
        }
        state()->aendern(Aenderung::Cues, "q1");
        state()->notifyListeners();
    };
    filterSetzen(16);
    EXPECT_TRUE(warteBis([&] { return liste->karte("q1")->height() > hoehe && anschluss(); }));
    filterSetzen(0);
    EXPECT_TRUE(warteBis([&] { return liste->karte("q1")->height() == hoehe && anschluss(); }));
}

// The ground plan choice is as wide as Qt's rule for eight characters and an icon makes
// it, whatever its entries, and makes its popup list only when opened.
TEST_F(CueKarteTest, GrundbuehnenWahlMisstWieQtsRegelListeErstBeimAufklappen) {
    szeneAnlegen();
    PlanerCueKoerper* k = oeffnen("q1");
    ASSERT_NE(k, nullptr);
    QComboBox* gb = k->gbWahl();
    EXPECT_EQ(gb->findChild<QAbstractItemView*>(), nullptr);
    for (const QString& name : {QString("Saal"), QString("Ein sehr langer Name einer Grundbühne mit Treppe")}) {
        state()->currentProduction()->grundbuehnen[1].name = name;
        state()->notifyListeners();
        ASSERT_TRUE(warteBis([&] { return gb->findText(name) >= 0; }));
        QComboBox qt(k);
        qt.setFont(gb->font());
        qt.setMinimumContentsLength(8);
        qt.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        for (int i = 0; i < gb->count(); ++i) qt.addItem(gb->itemText(i));
        qt.setPlaceholderText(gb->placeholderText());
        qt.ensurePolished();
        EXPECT_EQ(gb->sizeHint(), qt.sizeHint()) << name.toStdString();
        EXPECT_EQ(gb->minimumSizeHint(), qt.minimumSizeHint()) << name.toStdString();
    }
    EXPECT_EQ(gb->findChild<QAbstractItemView*>(), nullptr);
    gb->showPopup();
    EXPECT_NE(gb->view(), nullptr);
    gb->hidePopup();
}

// The wrapped hint of the empty linked area keeps the heights it gave only while its
// text stays: at every width it answers what a plain wrapped label does.
TEST_F(CueKarteTest, VerknuepfungsHinweisHoeheFolgtTextUndBreite) {
    szeneAnlegen();
    PlanerCueKoerper* k = oeffnen("q1");
    ASSERT_NE(k, nullptr);
    auto* hinweis = k->findChild<QLabel*>("cue-verknuepft-hinweis");
    ASSERT_NE(hinweis, nullptr);
    for (const QString& text : {hinweis->text(), QString("Kurz"), QString("Ein längerer Hinweis ").repeated(6)}) {
        hinweis->setText(text);
        QLabel plain(text);
        plain.setFont(hinweis->font());
        plain.setWordWrap(true);
        for (const int breite : {80, 200, 80, 520, 200})
            EXPECT_EQ(hinweis->heightForWidth(breite), plain.heightForWidth(breite)) << breite << " " << text.toStdString();
    }
}

// The open body of a light cue of the example (detail boxes, filter, tag and linked
// chips, some of them filled in bands) paints pixel for pixel as in one piece.
TEST_F(CueKarteTest, OffenerKoerperInBaendernWieInEinemStueck) {
    state()->loadExampleProduction();
    shell()->_switchTab(tabs::planer);
    Production& p = *state()->currentProduction();
    const QString lx = p.scenes[0].cues[0].id;
    OrdMap<QString> filter;
    filter.insert("brand", "Lee");
    filter.insert("code", "019");
    p.scenes[0].cues[0].filters = {filter};
    PlanerCueKoerper* k = oeffnen(lx);
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(warteBis([&] { return k->findChild<KartenChip*>("filter-0") && !k->tagZeilen().isEmpty(); }));
    for (const qreal dpr : {1.0, 2.0}) {
        const auto bild = [&] {
            // The chips' pictures are made again, each way.
            QPixmapCache::clear();
            QImage b(k->size() * dpr, QImage::Format_ARGB32_Premultiplied);
            b.setDevicePixelRatio(dpr);
            b.fill(Qt::white);
            k->render(&b, {}, {}, QWidget::DrawChildren);
            return b;
        };
        const QImage gebaendert = bild();
        OhneBaender aus;
        EXPECT_EQ(gebaendert, bild()) << dpr;
    }
}

// A title someone wrote is drawn in the text colour, an empty title's hint in the muted
// one: a title already there when the card is first shown, one typed and committed here,
// one that arrives from elsewhere (the session, a shared file) while the card shows.
TEST_F(CueKarteTest, GeschriebeneTitelSehenGeschriebenAus) {
    szeneAnlegen();
    const auto farbe = [&](const QString& id) {
        PlanerCueCard* karte = screen()->liste()->karte(id);
        return karte ? karte->titelFeld()->palette().color(QPalette::PlaceholderText) : QColor();
    };
    const QColor text = AppTheme::aktuell().text;
    const QColor leise = AppTheme::aktuell().textLeise;
    ASSERT_NE(text, leise);
    EXPECT_EQ(farbe("q1"), text);   // "Mond", there from the start
    EXPECT_EQ(farbe("q2"), leise);  // no title
    QLineEdit* feld = screen()->liste()->karte("q2")->titelFeld();
    QTest::mouseClick(feld, Qt::LeftButton);
    QTest::keyClicks(feld, "Sturm");
    QTest::keyClick(feld, Qt::Key_Tab);
    ASSERT_TRUE(warteBis([&] { return cue("q2").title == u"Sturm"; }));
    ASSERT_TRUE(warteBis([&] { return screen()->liste()->karte("q2")->titelFeld()->placeholderText() == u"Sturm"; }));
    EXPECT_EQ(farbe("q2"), text);
    cue("r1").title = QStringLiteral("Vom anderen Rechner");
    state()->_save();
    state()->notifyListeners();
    state()->activeGewerk = "requisiten";
    state()->notifyListeners();
    ASSERT_TRUE(warteBis([&] {
        PlanerCueCard* k = screen()->liste()->karte("r1");
        return k && k->titelFeld()->placeholderText() == u"Vom anderen Rechner";
    }));
    EXPECT_EQ(farbe("r1"), text);
}

namespace {

// What a number field of the open card's fades holds, looked up afresh (the card may be
// built again while the test waits).
ZahlenFeld* fadeFeld(PlanerCueKoerper* k, const char* name) { return k->findChild<ZahlenFeld*>(QString::fromLatin1(name)); }

}  // namespace

// German, Cue Planner, a cue In 8 Out 3 with "In/Out sync" on: "2,5" in In once stored 2.0
// in both, and while "4,5" was typed Out already read 4 (every key was stored and "4," and
// "4,5" refused). Nothing is stored while typing now; Tab stores what was typed, Out
// follows it, and the production holds it after a restart.
TEST_F(CueKarteTest, FadesMitKommaErstWennDasTippenEndet) {
    szeneAnlegen();
    cue("q1").fadeIn = 8;
    cue("q1").fadeOut = 3;
    cue("q1").fadeLinked = true;
    state()->notifyListeners();
    PlanerCueKoerper* k = oeffnen("q1");
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(fadeFeld(k, "fade-in") && fadeFeld(k, "fade-out"));
    EXPECT_EQ(fadeFeld(k, "fade-in")->text(), u"8,0");
    EXPECT_EQ(fadeFeld(k, "fade-out")->text(), u"3,0");
    for (const auto& [text, wert, gezeigt] : {std::tuple("2,5", 2.5, "2,5"), std::tuple("4,5", 4.5, "4,5")}) {
        SCOPED_TRACE(text);
        ZahlenFeld* in = fadeFeld(k, "fade-in");
        in->setFocus();
        ASSERT_TRUE(warteBis([&] { return in->hasFocus(); }));
        in->selectAll();
        QTest::keyClick(in, Qt::Key_Backspace);
        const double inVorher = *cue("q1").fadeIn, outVorher = *cue("q1").fadeOut;
        const QString outText = fadeFeld(k, "fade-out")->text();
        for (const QChar c : QString::fromLatin1(text)) {
            QTest::keyClicks(in, QString(c));
            EXPECT_EQ(cue("q1").fadeIn, inVorher);
            EXPECT_EQ(cue("q1").fadeOut, outVorher);
            EXPECT_EQ(fadeFeld(k, "fade-out")->text(), outText);
        }
        QTest::keyClick(in, Qt::Key_Tab);
        EXPECT_EQ(cue("q1").fadeIn, wert);
        EXPECT_EQ(cue("q1").fadeOut, wert);
        ASSERT_TRUE(warteBis([&] { return fadeFeld(k, "fade-out")->text() == QString::fromLatin1(gezeigt); }));
    }

    // Written as the quit writes it, then read by a new start.
    state()->_persistNow();
    fenster_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    starten();
    ASSERT_NE(shell(), nullptr);
    const auto ort = state()->findCue("q1");
    ASSERT_TRUE(ort.has_value());
    EXPECT_EQ(ort->cue->fadeIn, 4.5);
    EXPECT_EQ(ort->cue->fadeOut, 4.5);
}

// The same card in English: the point is the decimal mark, the comma groups thousands
// and is read as a decimal mark where it cannot ("4,5"); fades show with a point.
TEST_F(CueKarteTest, FadesAufEnglisch) {
    szeneAnlegen();
    state()->setAppLocale("en");
    cue("q1").fadeIn = 8;
    cue("q1").fadeLinked = false;
    state()->notifyListeners();
    PlanerCueKoerper* k = oeffnen("q1");
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(warteBis([&] { return fadeFeld(k, "fade-in") && fadeFeld(k, "fade-in")->text() == u"8.0"; }));
    for (const auto& [text, wert, gezeigt] :
         {std::tuple("2.5", 2.5, "2.5"), std::tuple("4,5", 4.5, "4.5"), std::tuple("1,500", 1500.0, "1500.0")}) {
        SCOPED_TRACE(text);
        ZahlenFeld* in = fadeFeld(k, "fade-in");
        const double vorher = *cue("q1").fadeIn;
        tippen(in, QString::fromLatin1(text));
        EXPECT_EQ(cue("q1").fadeIn, vorher);
        QTest::keyClick(in, Qt::Key_Return);
        EXPECT_EQ(cue("q1").fadeIn, wert);
        verlassen(k);
        EXPECT_EQ(fadeFeld(k, "fade-in")->text(), QString::fromLatin1(gezeigt));
    }
    state()->setAppLocale("de");
}

// Console cues whose up and down times differ (25 s up, 5 s down) arrive with the link
// off: changing In to 20 leaves the console's Out at 5. Equal times, and an up time
// without a down time (which the console fades down in), stay linked.
TEST_F(CueKarteTest, ImportierteCuesMitZweiZeitenGetrennt) {
    szeneAnlegen();
    const QByteArray asc = "Ident 3:0\nCue 173\nText Sturm\nUp 25\nDown 5\nCue 174\nUp 3\nDown 3\nCue 175\nUp 4\n";
    CuesEinfuegen echt = [this](const QList<ImportedCue>& cues, const QString& g, const QString& t,
                                const std::optional<QString>& s) { return state()->importCues(cues, g, t, s); };
    CueImportDialog* d = cueDateiZeigen(screen(), *state(), QStringLiteral("show.asc"), asc, echt);
    ASSERT_NE(d, nullptr);
    d->_import();
    QHash<QString, QString> ids;
    for (const Scene& s : state()->currentProduction()->scenes)
        for (const Cue& c : s.cues)
            if (c.gewerk == u"licht") ids.insert(c.num, c.id);
    ASSERT_TRUE(ids.contains("173") && ids.contains("174") && ids.contains("175"));
    EXPECT_FALSE(cue(ids["173"]).fadeLinked);
    EXPECT_TRUE(cue(ids["174"]).fadeLinked);
    EXPECT_TRUE(cue(ids["175"]).fadeLinked);

    PlanerCueKoerper* k = oeffnen(ids["173"]);
    ASSERT_NE(k, nullptr);
    auto* link = k->findChild<QPushButton*>("fade-link");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(), u"● getrennt");
    tippen(fadeFeld(k, "fade-in"), QStringLiteral("20"));
    QTest::keyClick(fadeFeld(k, "fade-in"), Qt::Key_Tab);
    EXPECT_EQ(cue(ids["173"]).fadeIn, 20.0);
    EXPECT_EQ(cue(ids["173"]).fadeOut, 5.0);
    ASSERT_TRUE(warteBis([&] { return fadeFeld(k, "fade-out")->text() == u"5,0"; }));
}
