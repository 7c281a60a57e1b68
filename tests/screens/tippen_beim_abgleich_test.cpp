// A field being typed in while another computer's change of the same value arrives
// through the shared file, for every kind of typed field: two states with their own
// folders and one shared file, the real save and poll cycles, the field in its real view
// on computer D. When the typing is committed both texts are kept (the typed one as the
// value, the other in a conflict note, told on D) and both computers settle on it; a
// field left without typing leaves the other's value.

#include "gemeinsam/warten.h"
#include "providers/geteilt/geteilt_hilfe.h"

#include "models/checkliste.h"
#include "models/custom_module.h"
#include "providers/berichte/app_state_reports.h"
#include "providers/checkliste/app_state_checklist_ops.h"
#include "providers/gewerk/app_state_media_list_ops.h"
#include "providers/module/app_state_module_ops.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "providers/termine/app_state_schedule_ops.h"
#include "screens/berichte/show_report_screen.h"
#include "screens/checklisten/checklisten_screen.h"
#include "screens/checklisten/checklisten_teile.h"
#include "screens/proben/proben_karte.h"
#include "screens/proben/proben_liste.h"
#include "screens/proben/proben_screen.h"
#include "screens/requisite/requisiten.h"
#include "screens/termine/schedule_screen.h"
#include "screens/textbook/regiebuch_liste_ansicht.h"
#include "services/geteilt/shared_abgleich.h"
#include "views/dialoge/hinweise.h"
#include "views/felder/stand_feld.h"
#include "views/gewerk/zelle.h"
#include "views/module/custom_modules.h"
#include "views/rollen/cast_manager.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <ostream>

namespace kulisso::test {
namespace {

const QString kAnfang = QStringLiteral("Anfang");

// One kind of typed field: its record with the value "Anfang", its view on D, the field
// in it, the value as a state holds it, and the other computer's change through its own
// operation.
struct Familie {
    const char* name;
    std::function<void(Production&)> anlegen;
    std::function<QWidget*(AppState&, QWidget* fenster)> bauen;
    std::function<QWidget*(QWidget* ansicht)> feld;
    std::function<QString(const Production&)> wert;
    std::function<void(AppState&, const QString&)> setzen;
    // Commits when the typing ends (Enter, the focus leaving), not key by key.
    bool beimVerlassen = false;
    // Enter ends the edit (the editor goes): the typing cannot go on after a commit.
    bool enterBeendet = false;
    // Puts each key into the state's data at once and saves when the typing ends: a
    // merge meanwhile meets the typed text itself.
    bool imStandJeTaste = false;
};

void PrintTo(const Familie& f, std::ostream* os) { *os << f.name; }

template <class T>
const T* mitId(const QList<T>& liste, const QString& id) {
    for (const T& e : liste)
        if (e.id == id) return &e;
    return nullptr;
}

template <class T>
T* kind(QWidget* in, const QString& name) {
    T* w = nullptr;
    warteBis([&] { return (w = in->findChild<T*>(name)) != nullptr; });
    return w;
}

QList<Familie> familien() {
    QList<Familie> r;
    r.append(Familie{
        "Termin",
        [](Production& p) {
            ScheduleEntry e;
            e.id = QStringLiteral("t1");
            e.title = kAnfang;
            e.date = QStringLiteral("2030-01-15");
            p.schedule = {e};
        },
        [](AppState& s, QWidget* f) { return new ScheduleScreen(s, f); },
        [](QWidget* a) { return kind<QLineEdit>(a, QStringLiteral("termin-titel")); },
        [](const Production& p) { return mitId(p.schedule, QStringLiteral("t1"))->title; },
        [](AppState& s, const QString& t) { AppStateScheduleOps::updateScheduleEntry(s, QStringLiteral("t1"), {.title = t}); },
    });
    r.append(Familie{
        "Checklistenpunkt",
        [](Production& p) {
            PropItem r;
            r.id = QStringLiteral("r1");
            r.name = QStringLiteral("Krone");
            p.propPlan = {r};
            Checklist c(QStringLiteral("Requisiten"));
            c.id = QStringLiteral("l1");
            c.type = QStringLiteral("prop");
            ChecklistItem punkt{QString()};
            punkt.id = QStringLiteral("plan-r1");
            punkt.fixtureId = QStringLiteral("r1");
            punkt.focusTarget = kAnfang;
            c.items = {punkt};
            p.checklists = {c};
        },
        [](AppState& s, QWidget* f) {
            auto* c = new ChecklistenScreen(s, f);
            c->listeWaehlen(QStringLiteral("l1"));
            return c;
        },
        [](QWidget* a) { return kind<QLineEdit>(a, QStringLiteral("check-notiz-r1")); },
        [](const Production& p) {
            return mitId(mitId(p.checklists, QStringLiteral("l1"))->items, QStringLiteral("plan-r1"))->focusTarget.value_or(QString());
        },
        [](AppState& s, const QString& t) {
            AppStateChecklistOps::planCheckSetzen(s, QStringLiteral("l1"), {QStringLiteral("r1")}, {.notiz = t});
        },
    });
    r.append(Familie{
        "Modulfeld",
        [](Production& p) {
            CustomModule m(QStringLiteral("licht"), QStringLiteral("table"));
            m.id = QStringLiteral("m1");
            m.title = QStringLiteral("Liste");
            m.columns = {QStringLiteral("Was"), QStringLiteral("Wo")};
            m.rows = {{kAnfang, QStringLiteral("links")}};
            p.customModules = {m};
        },
        [](AppState& s, QWidget* f) { return new CustomModuleView(s, QStringLiteral("m1"), Qt::blue, false, f); },
        [](QWidget* a) -> QWidget* {
            StandFeld* gefunden = nullptr;
            warteBis([&] {
                for (StandFeld* f : a->findChildren<StandFeld*>())
                    if (f->text() == kAnfang) gefunden = f;
                return gefunden != nullptr;
            });
            return gefunden;
        },
        [](const Production& p) { return mitId(p.customModules, QStringLiteral("m1"))->rows.value(0).value(0); },
        [](AppState& s, const QString& t) { AppStateModuleOps::setModuleCell(s, QStringLiteral("m1"), 0, 0, t); },
    });
    r.append(Familie{
        "Rolle",
        [](Production& p) {
            Role r;
            r.id = QStringLiteral("ro1");
            r.name = kAnfang;
            p.roles = {r};
        },
        [](AppState& s, QWidget* f) -> QWidget* {
            QDialog* d = showCastManagerDialog(f, s, {}, {});
            return d;
        },
        [](QWidget* a) { return kind<QLineEdit>(a, QStringLiteral("besetzung-name-ro1")); },
        [](const Production& p) { return mitId(p.roles, QStringLiteral("ro1"))->name; },
        [](AppState& s, const QString& t) { AppStateTextbookOps::updateRole(s, QStringLiteral("ro1"), {.name = t}); },
        true,
        false,
        true,
    });
    r.append(Familie{
        "Regiebuchnotiz",
        [](Production& p) {
            Scene sz;
            sz.id = QStringLiteral("s1");
            sz.title = QStringLiteral("Eins");
            Cue c;
            c.id = QStringLiteral("c1");
            c.num = QStringLiteral("1");
            c.gewerk = QStringLiteral("licht");
            sz.cues = {c};
            p.scenes = {sz};
            TextbookMarker m;
            m.id = QStringLiteral("mk1");
            m.type = QStringLiteral("cue");
            m.page = -1;
            m.cueId = QStringLiteral("c1");
            m.sceneId = QStringLiteral("s1");
            m.notiz = kAnfang;
            p.textbookMarkers = {m};
        },
        [](AppState& s, QWidget* f) { return new RegiebuchListeAnsicht(s, f); },
        [](QWidget* a) -> QWidget* {
            auto* liste = static_cast<RegiebuchListeAnsicht*>(a);
            ListenZeilenAnsicht* z = nullptr;
            warteBis([&] { return (z = liste->zeile(QStringLiteral("mk1"))) != nullptr; });
            return z ? z->notiz() : nullptr;
        },
        [](const Production& p) { return mitId(p.textbookMarkers, QStringLiteral("mk1"))->notiz; },
        [](AppState& s, const QString& t) { AppStateTextbookOps::listenNotizSetzen(s, QStringLiteral("mk1"), t); },
    });
    r.append(Familie{
        "Gewerkzelle",
        [](Production& p) {
            PropItem r;
            r.id = QStringLiteral("p1");
            r.name = kAnfang;
            p.propPlan = {r};
        },
        [](AppState& s, QWidget* f) { return new _RequisitenView(s, f); },
        [](QWidget* a) -> QWidget* {
            auto* v = static_cast<_RequisitenView*>(a);
            _PropRow* z = nullptr;
            warteBis([&] { return (z = v->zeile(QStringLiteral("p1"))) != nullptr; });
            return z ? z->name()->editor() : nullptr;
        },
        [](const Production& p) { return mitId(p.propPlan, QStringLiteral("p1"))->name; },
        [](AppState& s, const QString& t) { AppStateMediaListOps::updatePropItem(s, QStringLiteral("p1"), {.name = t}); },
    });
    r.append(Familie{
        "Probennotiz",
        [](Production& p) {
            RehearsalNote n;
            n.id = QStringLiteral("n1");
            n.text = kAnfang;
            n.category = QStringLiteral("allgemein");
            n.timestamp = QStringLiteral("10:00");
            p.rehearsalNotes = {n};
        },
        [](AppState& s, QWidget* f) { return new ProbenScreen(s, f); },
        [](QWidget* a) -> QWidget* {
            auto* screen = static_cast<ProbenScreen*>(a);
            ProbenNotizKarte* k = nullptr;
            warteBis([&] { return (k = screen->liste()->karte(QStringLiteral("n1"))) != nullptr; });
            if (!k) return nullptr;
            k->startEdit();
            warteBis([&] { return k->editor() && k->editor()->hasFocus(); });
            return k->editor();
        },
        [](const Production& p) { return mitId(p.rehearsalNotes, QStringLiteral("n1"))->text; },
        [](AppState& s, const QString& t) {
            const RehearsalNote* n = mitId(s.currentProduction()->rehearsalNotes, QStringLiteral("n1"));
            s.updateRehearsalNote(QStringLiteral("n1"), n->elapsedMs, t, n->timestamp);
        },
        true,
        true,
    });
    r.append(Familie{
        "Checklistentitel",
        [](Production& p) {
            Checklist c(kAnfang);
            c.id = QStringLiteral("l1");
            c.items = {ChecklistItem(QStringLiteral("Kabel"))};
            p.checklists = {c};
        },
        [](AppState& s, QWidget* f) {
            auto* c = new ChecklistenScreen(s, f);
            c->listeWaehlen(QStringLiteral("l1"));
            return c;
        },
        [](QWidget* a) -> QWidget* {
            checklisten::EditierbarerTitel* t = nullptr;
            warteBis([&] { return (t = a->findChild<checklisten::EditierbarerTitel*>()) != nullptr; });
            if (!t) return nullptr;
            t->bearbeiten();
            return t->feld();
        },
        [](const Production& p) { return mitId(p.checklists, QStringLiteral("l1"))->name; },
        [](AppState& s, const QString& t) { AppStateChecklistOps::renameChecklist(s, QStringLiteral("l1"), t); },
        true,
        true,
    });
    r.append(Familie{
        "Abendbericht",
        [](Production& p) {
            ShowReport b(QStringLiteral("2030-01-15"), {}, {});
            b.id = QStringLiteral("b1");
            b.venue = kAnfang;
            p.showReports = {b};
        },
        [](AppState& s, QWidget* f) {
            return new ShowReportScreen(s, BerichtSchluessel{s.currentProduction()->id, QStringLiteral("b1")}, f);
        },
        [](QWidget* a) -> QWidget* {
            QLineEdit* gefunden = nullptr;
            warteBis([&] {
                for (QLineEdit* e : a->findChildren<QLineEdit*>())
                    if (e->objectName().startsWith(QStringLiteral("bericht-ort-"))) gefunden = e;
                return gefunden != nullptr;
            });
            return gefunden;
        },
        [](const Production& p) { return mitId(p.showReports, QStringLiteral("b1"))->venue; },
        [](AppState& s, const QString& t) {
            const BerichtSchluessel k{s.currentProduction()->id, QStringLiteral("b1")};
            AppStateReportOps::bericht(s, k)->venue = t;
            AppStateReportOps::touchShowReport(s, k);
        },
    });
    return r;
}

// The families of each case.
QList<Familie> familienMit(const std::function<bool(const Familie&)>& passt) {
    QList<Familie> r;
    for (const Familie& f : familien())
        if (passt(f)) r.append(f);
    return r;
}

QString feldText(const QWidget* f) {
    if (auto* l = qobject_cast<const QLineEdit*>(f)) return l->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(f)) return p->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(f)) return t->toPlainText();
    return {};
}

bool hatFokus(const QWidget* f) { return f && f->window() && f->window()->focusWidget() == f; }

class TippenBeimAbgleich : public StateTest, public ::testing::WithParamInterface<Familie> {
protected:
    void SetUp() override {
        StateTest::SetUp();
        ASSERT_TRUE(nas_.isValid() && zweiter_.isValid());
    }
    void TearDown() override {
        // A dialog deleted takes its own top-level children (a popup, a completer) with it:
        // the list is held by guards.
        QList<QPointer<QDialog>> dialoge;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w)) dialoge << d;
        for (const QPointer<QDialog>& d : dialoge) delete d.data();
        fenster_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (auto* s : {&d_, &c_})
            if (*s) (*s)->dispose();
        d_.reset();
        c_.reset();
        StateTest::TearDown();
    }

    static bool ruhig(AppState& s) { return s.sharedSyncStatus() == u"ok" && !s._abgleich().ausstehend(); }
    static QString wert(AppState& s) { return GetParam().wert(*s.currentProduction()); }
    static QStringList konflikte(AppState& s) {
        QStringList r;
        for (const RehearsalNote& n : s.currentProduction()->rehearsalNotes)
            if (istKonfliktNotiz(n.id)) r << n.text;
        return r;
    }

    // D with the field's record, linked to a new shared file that C opens; D's view
    // shown in a window of its own.
    void zweiRechner() {
        const Familie& f = GetParam();
        d_ = starte(ordner());
        Production p;
        p.name = QStringLiteral("Show");
        f.anlegen(p);
        d_->productions = {p};
        d_->currentProd = p.id;
        d_->activeGewerk = QStringLiteral("licht");
        d_->_save();
        d_->notifyListeners();
        pfad_ = nas_.filePath(QStringLiteral("Show.kulisso"));
        d_->linkShared(p.id, pfad_, QStringLiteral("master"));
        ASSERT_EQ(speichern(*d_), std::nullopt);
        c_ = starte(zweiter_.filePath(QStringLiteral("daten")));
        ASSERT_EQ(oeffnen(*c_, pfad_, QStringLiteral("master")), std::nullopt);

        fenster_ = std::make_unique<QWidget>();
        fenster_->resize(1280, 800);
        auto* l = new QVBoxLayout(fenster_.get());
        ansicht_ = f.bauen(*d_, fenster_.get());
        if (!ansicht_->isWindow()) l->addWidget(ansicht_, 1);
        new HinweisHost(fenster_.get());
        fenster_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster_.get()));
        ansicht_->show();
        QApplication::setActiveWindow(ansicht_->window());
        ASSERT_TRUE(warteBis([&] { return ruhig(*d_) && ruhig(*c_) && wert(*c_) == kAnfang; }, 60000));
    }

    QWidget* tippenBeginnen(const QString& text) {
        QWidget* feld = GetParam().feld(ansicht_);
        EXPECT_NE(feld, nullptr);
        if (!feld) return nullptr;
        QApplication::setActiveWindow(feld->window());
        feld->setFocus(Qt::MouseFocusReason);
        EXPECT_TRUE(warteBis([&] { return hatFokus(feld); }));
        QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
        if (!text.isEmpty()) QTest::keyClicks(feld, text);
        return feld;
    }
    // Tab to the next field, or Enter where that ends the edit.
    void verlassen(QWidget* feld) {
        QTest::keyClick(feld, GetParam().enterBeendet ? Qt::Key_Return : Qt::Key_Tab);
        QCoreApplication::processEvents();
        if (!GetParam().enterBeendet) EXPECT_FALSE(hatFokus(feld));
    }
    // C changes the value and saves; D's poll pulls it while D types.
    void cAendertUndDPullt() {
        GetParam().setzen(*c_, QStringLiteral("Von C"));
        ASSERT_TRUE(warteBis([&] { return wert(*d_) == u"Von C"; }, 60000)) << wert(*d_).toStdString();
    }
    // The typed text holds on both, the other in one conflict note on both, told on D.
    // The note holds the typed text as it stood when the two met: at the first key (a
    // field stored key by key) or at the commit.
    void beideTexte() {
        ASSERT_TRUE(warteBis([&] { return wert(*d_) == u"Benjamin"; })) << wert(*d_).toStdString();
        const QStringList n = konflikte(*d_);
        ASSERT_EQ(n.size(), 1) << n.join(u'|').toStdString();
        EXPECT_TRUE(n.first().contains(QStringLiteral("Überschrieben: „Von C“"))) << n.first().toStdString();
        EXPECT_TRUE(n.first().contains(GetParam().beimVerlassen ? QStringLiteral("Gilt jetzt: „Benjamin“")
                                                                : QStringLiteral("Gilt jetzt: „Benj“")))
            << n.first().toStdString();
        ASSERT_FALSE(d_->konfliktHinweise().isEmpty());
        EXPECT_EQ(d_->konfliktHinweise().last(), n.first());
        ASSERT_TRUE(warteBis([&] { return wert(*c_) == u"Benjamin" && ruhig(*d_) && ruhig(*c_); }, 90000))
            << wert(*c_).toStdString();
        EXPECT_EQ(konflikte(*c_), n);
        EXPECT_EQ(wert(*d_), QStringLiteral("Benjamin"));
    }

    QTemporaryDir nas_, zweiter_;
    QString pfad_;
    std::unique_ptr<AppState> d_, c_;
    std::unique_ptr<QWidget> fenster_;
    QWidget* ansicht_ = nullptr;
};

// D typed "Ben", and it reached the file and C (a field that commits on leaving: with
// Enter, the typing going on); C changes it; D's poll pulls C's text while D's field
// keeps the focus and "Ben"; D types on. Every field whose typing goes on after a commit.
class NachDemSpeichern : public TippenBeimAbgleich {};
TEST_P(NachDemSpeichern, UnterDemTippen) {
    const Familie& f = GetParam();
    zweiRechner();
    QWidget* feld = tippenBeginnen(QStringLiteral("Ben"));
    ASSERT_TRUE(feld);
    if (f.beimVerlassen) QTest::keyClick(feld, Qt::Key_Return);
    ASSERT_TRUE(warteBis([&] { return wert(*d_) == u"Ben" && ruhig(*d_) && wert(*c_) == u"Ben" && ruhig(*c_); }, 60000))
        << wert(*d_).toStdString() << " / " << wert(*c_).toStdString();
    cAendertUndDPullt();
    EXPECT_TRUE(hatFokus(feld));
    EXPECT_EQ(feldText(feld), QStringLiteral("Ben"));
    QTest::keyClicks(feld, "jamin");
    verlassen(feld);
    beideTexte();
}

// A field that commits on leaving: D types "Ben", C's text arrives before D commits.
// (A field stored key by key has its text in the state: the merge itself meets it.)
class Ungespeichert : public TippenBeimAbgleich {};
TEST_P(Ungespeichert, UnterDemTippen) {
    zweiRechner();
    QWidget* feld = tippenBeginnen(QStringLiteral("Ben"));
    ASSERT_TRUE(feld);
    cAendertUndDPullt();
    EXPECT_TRUE(hatFokus(feld));
    EXPECT_EQ(feldText(feld), QStringLiteral("Ben"));
    QTest::keyClicks(feld, "jamin");
    verlassen(feld);
    beideTexte();
}

// A field that commits on leaving, entered and left without typing while C's text
// arrived: C's text stands, nothing is a conflict. (A field stored key by key stores
// nothing untyped; one whose keys go into the state commits what the state holds.)
class NichtsGetippt : public TippenBeimAbgleich {};
TEST_P(NichtsGetippt, LaesstDenAnderenWert) {
    zweiRechner();
    QWidget* feld = tippenBeginnen(QString());
    ASSERT_TRUE(feld);
    cAendertUndDPullt();
    verlassen(feld);
    ASSERT_TRUE(warteBis([&] { return ruhig(*d_) && ruhig(*c_); }, 60000));
    EXPECT_EQ(wert(*d_), QStringLiteral("Von C"));
    EXPECT_EQ(wert(*c_), QStringLiteral("Von C"));
    EXPECT_TRUE(konflikte(*d_).isEmpty()) << konflikte(*d_).join(u'|').toStdString();
}

std::string familienName(const ::testing::TestParamInfo<Familie>& i) { return std::string(i.param.name); }

INSTANTIATE_TEST_SUITE_P(Felder, NachDemSpeichern,
                         ::testing::ValuesIn(familienMit([](const Familie& f) { return !f.enterBeendet; })), familienName);
INSTANTIATE_TEST_SUITE_P(Felder, Ungespeichert,
                         ::testing::ValuesIn(familienMit([](const Familie& f) { return f.beimVerlassen && !f.imStandJeTaste; })),
                         familienName);
INSTANTIATE_TEST_SUITE_P(Felder, NichtsGetippt,
                         ::testing::ValuesIn(familienMit([](const Familie& f) { return f.beimVerlassen && !f.imStandJeTaste; })),
                         familienName);

}  // namespace
}  // namespace kulisso::test
