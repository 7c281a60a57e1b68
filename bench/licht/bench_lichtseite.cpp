// The light page's setup plan on screen (1600 × 1000, offscreen, the window exposed
// before timing), on the production of the setup-plan PDF benchmark: 40 bars with 600
// fixtures, 4 wings with stands, 60 fixtures at further places. Each step ends in one
// repaint of the window (see `schrittEnde`), and a paint count of the drawing proves it
// painted. Floors in
// the same run:
// - "Oeffnen": choosing "Aufbauplan" to the first painted frame of the bars sub-view
//   (drawing, 600 marks, inspector, further-places table), against as many plain
//   QLabels with the same texts at the same places over one QPainter pass of the same
//   lines and dots, made and painted. Goal: within 1.5×, read from "OeffnenGepaart"
//   (the two in pairs, see gepaart.h).
// A pair's runs are timed less the time the thread stood in the run queue, and each
// block starts with a run not counted (see gepaart.h): on a busy machine those two
// made the ratio of one run stray from the next by up to half.
// - "Taste": one keystroke in the part card's name field (stored at once, the drawing
//   laid out again) to the repainted frame, against two floors: the same
//   `updateFixture` on a state without a screen (neither a key nor a paint, which the
//   screen cannot avoid), and the fair one: the keystroke in a plain line edit among as
//   many plain widgets as the bars sub-view shows, stored through the same
//   `updateFixture` and the window repainted. Goal: within 1.5× of the fair floor.
// Run with QT_QPA_PLATFORM=offscreen (set here when unset); compare each ratio to the
// floor of the same run, three runs.

#include "../gepaart.h"
#include "aufbau_produktion.h"
#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "screens/licht/licht_seite.h"
#include "screens/licht/licht_zugplan.h"
#include "views/anordnung/fliess_layout.h"
#include "views/gewerk/zelle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kulisso;

namespace {

// Counts the paints of widgets with a given name, wherever they are made.
class Maler : public QObject {
public:
    explicit Maler(QString name) : name_(std::move(name)) {}
    int gemalt = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->objectName() == name_) ++gemalt;
        return false;
    }

private:
    QString name_;
};

// The end of a step: what it posted is done, then the window is repainted whole. An
// update request the step left would paint the same frame once more before that
// repaint, which no user meets (the event loop paints the frame once); the floors,
// whose widgets are shown by a queued call, have none. So it goes.
void schrittEnde(QWidget& fenster) {
    QCoreApplication::removePostedEvents(&fenster, QEvent::UpdateRequest);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::removePostedEvents(&fenster, QEvent::UpdateRequest);
    fenster.repaint();
}

struct Umgebung {
    QTemporaryDir ordner;
    std::unique_ptr<AppState> state;
    std::unique_ptr<QWidget> fenster;
    AnsichtWert* wahl = nullptr;
    _LichtView* seite = nullptr;

    explicit Umgebung(bool mitFenster = true) {
        state = std::make_unique<AppState>(ordner.filePath(QStringLiteral("daten")));
        state->init();
        state->productions = {aufbauProduktion()};
        state->currentProd = state->productions[0].id;
        state->notifyListeners();
        if (!mitFenster) return;
        fenster = std::make_unique<QWidget>();
        fenster->resize(1600, 1000);
        auto* l = new QVBoxLayout(fenster.get());
        l->setContentsMargins(0, 0, 0, 0);
        wahl = new AnsichtWert(QStringLiteral("scheinwerfer"), false, fenster.get());
        seite = new _LichtView(*state, wahl);
        l->addWidget(seite);
        fenster->show();
        // Until the window is exposed, a repaint paints nothing at all.
        (void)QTest::qWaitForWindowExposed(fenster.get());
        fertig();
    }
    ~Umgebung() {
        fenster.reset();
        state->dispose();
    }
    void fertig() { schrittEnde(*fenster); }
    _ZugplanView* zugplan() const { return qobject_cast<_ZugplanView*>(seite->ansicht()); }
};

void zaehlerSetzen(benchmark::State& st, const Maler& m, int schritte) {
    st.counters["gemalt_je_schritt"] = schritte ? double(m.gemalt) / schritte : 0;
}

// From the lights list to the bars sub-view's first painted frame; the seconds.
double lsOeffnen(Umgebung& u) {
    u.wahl->setWert(QStringLiteral("scheinwerfer"));
    u.fertig();
    const bench::GpUhr t;
    u.wahl->setWert(QStringLiteral("zugplan"));
    u.fertig();
    return t.sekunden();
}

void BM_Oeffnen(benchmark::State& st) {
    Umgebung u;
    Maler maler(QStringLiteral("zugplan-zeichnung"));
    qApp->installEventFilter(&maler);
    int schritte = 0;
    for (auto _ : st) {
        st.SetIterationTime(lsOeffnen(u));
        ++schritte;
    }
    qApp->removeEventFilter(&maler);
    zaehlerSetzen(st, maler, schritte);
}

// What the bars sub-view shows, as plain texts at places and lines: taken once from a
// real view, so the floor paints the same things where the view paints them.
struct Bild {
    QList<std::pair<QRect, QString>> texte;
    QList<QLineF> linien;
    QList<QPointF> punkte;
    QSize groesse;
};

Bild bildVon(Umgebung& u, const std::optional<QString>& teil = std::nullopt) {
    u.wahl->setWert(QStringLiteral("zugplan"));
    u.fertig();
    if (teil) {
        u.zugplan()->_waehleTeil(*teil);
        u.fertig();
    }
    Bild b;
    _ZugplanView* v = u.zugplan();
    _ZugplanZeichnung* z = v->zeichnung();
    const Production& p = *u.state->currentProduction();
    const AppLocalizations& l = AppLocalizations::of(z);
    const QPoint o = z->mapTo(u.fenster.get(), QPoint());
    b.groesse = z->size();
    for (const Zug& zug : p.zuege) {
        const double y = z->zeileY(zug.id);
        if (y < 0) continue;
        b.linien << QLineF(o.x() + 40, o.y() + y, o.x() + z->width() - 40, o.y() + y);
        b.texte << std::pair{z->namensSchild(zug.id).translated(o).toRect(), zug.name};
    }
    for (const Fixture& f : p.fixtures)
        if (const std::optional<QPointF> pt = z->punkt(f.id)) {
            const QPointF q = *pt + o;
            b.punkte << q;
            const QRect r(int(q.x()) - 50, int(q.y()) + 10 + 38 * std::max(0, z->reihe(f.id)), 100, 16);
            b.texte << std::pair{r, teilTitel(f)} << std::pair{r.translated(0, 16), _teilUnterzeile(f, l)};
        }
    // The inspector's and the further places' texts where they stand.
    for (QLabel* t : u.fenster->findChildren<QLabel*>())
        if (t->isVisible() && !t->text().isEmpty()) b.texte << std::pair{QRect(t->mapTo(u.fenster.get(), QPoint()), t->size()), t->text()};
    for (_Cell* c : u.fenster->findChildren<_Cell*>())
        if (c->isVisible()) b.texte << std::pair{QRect(c->mapTo(u.fenster.get(), QPoint()), c->size()), c->text()};
    return b;
}

// The floor's drawing: the lines and dots in one painter pass.
class Linien : public QWidget {
public:
    explicit Linien(const Bild& b) : b_(b) {}
    int gemalt = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++gemalt;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::gray, 2));
        for (const QLineF& l : b_.linien) p.drawLine(l);
        p.setBrush(Qt::darkYellow);
        for (const QPointF& pt : b_.punkte) p.drawEllipse(pt, 6, 6);
    }

private:
    const Bild& b_;
};

// The floor of opening: the labels and the lines made and painted in a window of its
// own, the light page hidden there.
struct LsBoden {
    Umgebung u;
    Bild b = bildVon(u);
    QVBoxLayout* l = nullptr;
    Linien* alt = nullptr;
    int gemalt = 0, schritte = 0;

    LsBoden() {
        u.wahl->setWert(QStringLiteral("scheinwerfer"));
        u.fertig();
        auto* halter = new QWidget;
        l = new QVBoxLayout(halter);
        l->setContentsMargins(0, 0, 0, 0);
        u.fenster->layout()->addWidget(halter);
        u.seite->hide();
    }
    double schritt() {
        if (alt) {
            gemalt += alt->gemalt;
            delete alt;
        }
        u.fertig();
        const bench::GpUhr t;
        auto* flaeche = new Linien(b);
        for (const auto& [r, text] : b.texte) {
            auto* label = new QLabel(text, flaeche);
            label->setGeometry(r);
        }
        l->addWidget(flaeche);
        u.fertig();
        const double s = t.sekunden();
        alt = flaeche;
        ++schritte;
        return s;
    }
    void zaehlen(benchmark::State& st) {
        if (alt) gemalt += alt->gemalt;
        st.counters["gemalt_je_schritt"] = schritte ? double(gemalt) / schritte : 0;
        st.counters["texte"] = double(b.texte.size());
    }
};

void BM_OeffnenBoden(benchmark::State& st) {
    LsBoden boden;
    for (auto _ : st) st.SetIterationTime(boden.schritt());
    boden.zaehlen(st);
}

// Opening and its floor in pairs (see gepaart.h), each in a window of its own:
// "verhaeltnis" is the ratio the goal is read from.
void BM_OeffnenGepaart(benchmark::State& st) {
    LsBoden boden;
    Umgebung u;
    bench::gepaart(st, [&] { return boden.schritt(); }, [&] { return lsOeffnen(u); });
}

void BM_Taste(benchmark::State& st) {
    Umgebung u;
    u.wahl->setWert(QStringLiteral("zugplan"));
    u.fertig();
    const QString id = u.state->currentProduction()->fixtures[0].id;
    u.zugplan()->_waehleTeil(id);
    u.fertig();
    auto* name = u.fenster->findChild<_Cell*>(QStringLiteral("zugplan-feld-bezeichnung"));
    if (!name) {
        st.SkipWithError("no name field");
        return;
    }
    name->editor()->setFocus();
    Maler maler(QStringLiteral("zugplan-zeichnung"));
    qApp->installEventFilter(&maler);
    int i = 0;
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        // A letter, then its removal: the name stays short however long the run.
        if (i++ % 2 == 0) QTest::keyClick(name->editor(), Qt::Key_A);
        else QTest::keyClick(name->editor(), Qt::Key_Backspace);
        u.fertig();
        st.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
    qApp->removeEventFilter(&maler);
    zaehlerSetzen(st, maler, i);
}

void BM_TasteBoden(benchmark::State& st) {
    Umgebung u(false);
    const QString id = u.state->currentProduction()->fixtures[0].id;
    const QString basis = u.state->currentProduction()->fixtures[0].bezeichnung();
    int i = 0;
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        AppStateFixtureOps::updateFixture(*u.state, id, {.name = i++ % 2 == 0 ? basis + u'a' : basis, .type = QString()});
        QCoreApplication::sendPostedEvents();
        st.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
}

// The fair floor of a keystroke: the picture of the bars sub-view with the part card
// open, as the opening's floor makes it (plain labels with the same texts at the same
// places over one painter pass of the same lines and dots), taken once from a real view,
// and a plain line edit where the name field stands; each key is stored through the same
// `updateFixture` and the window repainted.
void BM_TasteBodenFair(benchmark::State& st) {
    Bild b;
    QRect feld;
    QString erstes;
    {
        Umgebung zaehlen;
        erstes = zaehlen.state->currentProduction()->fixtures[0].id;
        b = bildVon(zaehlen, erstes);
        if (auto* c = zaehlen.fenster->findChild<_Cell*>(QStringLiteral("zugplan-feld-bezeichnung")))
            feld = QRect(c->editor()->mapTo(zaehlen.fenster.get(), QPoint()), c->editor()->size());
    }
    if (feld.isEmpty()) {
        st.SkipWithError("no name field");
        return;
    }
    Umgebung u(false);
    QWidget fenster;
    fenster.resize(1600, 1000);
    auto* flaeche = new Linien(b);
    flaeche->setParent(&fenster);
    flaeche->setGeometry(fenster.rect());
    for (const auto& [r, text] : b.texte) (new QLabel(text, flaeche))->setGeometry(r);
    auto* name = new QLineEdit(u.state->currentProduction()->fixtures[0].bezeichnung(), flaeche);
    name->setGeometry(feld);
    QObject::connect(name, &QLineEdit::textEdited, name, [&u, id = erstes](const QString& t) {
        AppStateFixtureOps::updateFixture(*u.state, id, {.name = t, .type = QString()});
    });
    Maler maler(QStringLiteral("fair"));
    name->setObjectName(QStringLiteral("fair"));
    qApp->installEventFilter(&maler);
    fenster.show();
    (void)QTest::qWaitForWindowExposed(&fenster);
    QApplication::setActiveWindow(&fenster);
    name->setFocus();
    name->end(false);
    QCoreApplication::sendPostedEvents();
    fenster.repaint();
    maler.gemalt = 0;
    flaeche->gemalt = 0;
    int i = 0;
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        if (i++ % 2 == 0) QTest::keyClick(name, Qt::Key_A);
        else QTest::keyClick(name, Qt::Key_Backspace);
        schrittEnde(fenster);
        st.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
    qApp->removeEventFilter(&maler);
    zaehlerSetzen(st, maler, i);
    st.counters["linien_gemalt_je_schritt"] = i ? double(flaeche->gemalt) / i : 0;
    st.counters["texte"] = double(b.texte.size());
}

}  // namespace

BENCHMARK(BM_OeffnenBoden)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Oeffnen)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_OeffnenGepaart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_TasteBoden)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1);
BENCHMARK(BM_TasteBodenFair)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1);
BENCHMARK(BM_Taste)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
