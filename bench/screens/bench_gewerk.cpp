// The department tab on a large production (200 scenes, 5,000 cues …) with 2,000 props
// and 60 contacts of the props department, the strip open, the test's props page
// registered as the department pages are (1,280 × 800, offscreen, exposed before
// timing). Each step ends at a counted paint; the floors, measured in the same run, are
// the same visible widgets in plain Qt from the same texts:
// - opening the tab: the screen made, put in the window and painted, against header
//   labels and the visible cells as labels and line edits in a scroll area;
// - a view switch (title, tooltip, page) repainted, against two label texts and a
//   stacked widget switching to a page already built (the list's cells in view as line
//   edits, the tables a label).
// p50 and p99 in µs; compare the ratios to the floor of the same run.

#include "../malzaehler.h"
#include "../providers/grosse_produktion.h"
#include "providers/app_state.h"
#include "stellvertreter_seite.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "screens/gewerk/gewerk_kontakte.h"
#include "screens/gewerk/gewerk_screen.h"
#include "screens/gewerk/gewerk_segment.h"
#include "utils/host/abschluss.h"
#include "views/gewerk/angaben.h"
#include "views/gewerk/zelle.h"
#include "views/stil/glyph_token.h"
#include "views/knoepfe/hoverable.h"
#include "views/stil/icon_kachel.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using namespace kulisso;

namespace {

using bench::Maler;

void bisGemalt(const Maler& m, int vorher) {
    QElapsedTimer sicher;
    sicher.start();
    while (m.gemalt == vorher && sicher.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// What the screen shows when painted: header texts, the texts of the cells in view, and
// the other things drawn in view (buttons, tokens, icon tiles), which a plain window
// would show as labels and tool buttons.
struct Sichtbar {
    QStringList kopf;
    QStringList felder;
    QStringList labels;
    QStringList knoepfe;
};

struct Umgebung {
    QTemporaryDir ordner;
    std::unique_ptr<AppState> state;
    std::unique_ptr<QWidget> fenster;
    QStackedWidget* stapel = nullptr;
    QStringList gespeichert;
    Sichtbar sichtbar;

    Umgebung() {
        state = std::make_unique<AppState>(ordner.filePath(QStringLiteral("daten")));
        state->init();
        Production p = grosseProduktion(1);
        for (int i = 0; i < 2000; ++i) {
            PropItem r;
            r.name = QStringLiteral("Requisit %1").arg(i + 1);
            r.verantwortlich = QStringLiteral("Person %1").arg(i % 40);
            p.propPlan.append(r);
        }
        for (int i = 0; i < 60; ++i) {
            Contact c;
            c.gewerk = QStringLiteral("requisiten");
            c.role = QStringLiteral("Funktion %1").arg(i);
            c.name = QStringLiteral("Name %1").arg(i);
            c.phone = QStringLiteral("0171 %1").arg(1000 + i);
            p.contacts.append(c);
        }
        state->productions = {p};
        state->currentProd = state->productions[0].id;
        state->activeGewerk = QStringLiteral("requisiten");
        state->notifyListeners();
        gewerkEingebautAnmelden();
        test::stellvertreterSeiteAnmelden(gespeichert);
        fenster = std::make_unique<QWidget>();
        fenster->resize(1280, 800);
        auto* l = new QVBoxLayout(fenster.get());
        l->setContentsMargins(0, 0, 0, 0);
        stapel = new QStackedWidget;
        stapel->addWidget(new QWidget);
        l->addWidget(stapel);
        fenster->show();
        (void)QTest::qWaitForWindowExposed(fenster.get());
    }

    GewerkScreen* screenMachen() {
        auto* s = new GewerkScreen(*state);
        if (auto* k = s->findChild<_ContactsStrip*>()) k->umschalten();
        stapel->addWidget(s);
        return s;
    }

    void wegwerfen(QWidget* w) {
        stapel->setCurrentIndex(0);
        stapel->removeWidget(w);
        delete w;
        QCoreApplication::processEvents();
    }

    void messen(GewerkScreen* s) {
        sichtbar = {};
        sichtbar.kopf << s->titel() << gewerkLabel(texte(), QStringLiteral("requisiten"));
        const QRect fensterRahmen = fenster->rect();
        for (QWidget* w : s->findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            const QRect r(w->mapTo(fenster.get(), QPoint(0, 0)), w->size());
            if (!fensterRahmen.intersects(r)) continue;
            if (auto* seg = qobject_cast<GewerkSegment*>(w)) sichtbar.kopf << seg->label();
            // A cell is one field whether it paints its text or has made its line edit.
            else if (auto* c = qobject_cast<_Cell*>(w)) sichtbar.felder << c->text();
            else if (auto* e = qobject_cast<QLineEdit*>(w)) {
                if (!qobject_cast<_Cell*>(e->parentWidget())) sichtbar.felder << e->text();
            }
            else if (auto* t = qobject_cast<QLabel*>(w)) sichtbar.labels << t->text();
            else if (auto* g = qobject_cast<GlyphToken*>(w)) sichtbar.labels << g->glyph();
            // A contact row paints its token and its delete button: a label and a
            // button of the floor all the same.
            else if (auto* z = qobject_cast<KontaktZeile*>(w)) {
                sichtbar.labels << z->glyphe();
                sichtbar.knoepfe << QString();
            }
            else if (auto* k = qobject_cast<AngabenKarte*>(w)) sichtbar.labels << k->titel();
            else if (auto* b = qobject_cast<PillButton*>(w)) sichtbar.knoepfe << b->label();
            else if (qobject_cast<Hoverable*>(w) || qobject_cast<IconKachel*>(w)) sichtbar.knoepfe << QString();
        }
    }
};

std::optional<Umgebung>& platz() {
    static std::optional<Umgebung> u;
    return u;
}

Umgebung& umgebung() {
    if (!platz()) platz().emplace();
    return *platz();
}

void berichten(benchmark::State& st, std::vector<double>& us) {
    std::sort(us.begin(), us.end());
    if (us.empty()) return;
    st.counters["p50_us"] = us[us.size() / 2];
    st.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

// One opening, untimed, before the timed ones of the screen and of the floor alike: the
// first opening in a process loads font faces and fills the style's caches once (the
// floor, measured after the screen, would find them filled).
void aufwaermen(Umgebung& u, GewerkScreen* s) {
    Maler maler;
    s->installEventFilter(&maler);
    u.stapel->setCurrentWidget(s);
    bisGemalt(maler, 0);
    s->removeEventFilter(&maler);
}

void BM_Gewerk_TabOeffnen(benchmark::State& st) {
    Umgebung& u = umgebung();
    std::vector<double> us;
    {
        GewerkScreen* s = u.screenMachen();
        aufwaermen(u, s);
        u.wegwerfen(s);
    }
    for (auto _ : st) {
        Maler maler;
        QElapsedTimer uhr;
        uhr.start();
        GewerkScreen* s = u.screenMachen();
        s->installEventFilter(&maler);
        u.stapel->setCurrentWidget(s);
        bisGemalt(maler, 0);
        const double t = double(uhr.nsecsElapsed()) / 1000.0;
        us.push_back(t);
        st.SetIterationTime(t / 1e6);
        if (u.sichtbar.kopf.isEmpty()) u.messen(s);
        u.wegwerfen(s);
    }
    berichten(st, us);
    st.counters["zellen"] = double(u.sichtbar.felder.size());
}
BENCHMARK(BM_Gewerk_TabOeffnen)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(30);

void BM_Boden_TabOeffnen(benchmark::State& st) {
    Umgebung& u = umgebung();
    if (u.sichtbar.kopf.isEmpty()) {
        GewerkScreen* s = u.screenMachen();
        u.stapel->setCurrentWidget(s);
        QTest::qWait(50);
        u.messen(s);
        u.wegwerfen(s);
    }
    const auto bauen = [&u](Maler& maler) {
        auto* seite = new QWidget;
        seite->installEventFilter(&maler);
        auto* sp = new QVBoxLayout(seite);
        auto* kopf = new QHBoxLayout;
        for (const QString& t : u.sichtbar.kopf) kopf->addWidget(new QLabel(t));
        sp->addLayout(kopf);
        auto* flaeche = new QScrollArea;
        auto* inhalt = new QWidget;
        auto* raster = new QGridLayout(inhalt);
        int i = 0;
        for (const QString& t : u.sichtbar.felder) {
            raster->addWidget(new QLineEdit(t), i / 4, i % 4);
            ++i;
        }
        for (const QString& t : u.sichtbar.labels) raster->addWidget(new QLabel(t), i++ / 4, 4);
        for (const QString& t : u.sichtbar.knoepfe) {
            auto* b = new QToolButton;
            b->setText(t);
            raster->addWidget(b, i++ / 4, 5);
        }
        flaeche->setWidget(inhalt);
        flaeche->setWidgetResizable(true);
        sp->addWidget(flaeche, 1);
        u.stapel->addWidget(seite);
        u.stapel->setCurrentWidget(seite);
        bisGemalt(maler, 0);
        return seite;
    };
    {
        Maler maler;
        u.wegwerfen(bauen(maler));
    }
    std::vector<double> us;
    for (auto _ : st) {
        Maler maler;
        QElapsedTimer uhr;
        uhr.start();
        QWidget* seite = bauen(maler);
        const double t = double(uhr.nsecsElapsed()) / 1000.0;
        us.push_back(t);
        st.SetIterationTime(t / 1e6);
        u.wegwerfen(seite);
    }
    berichten(st, us);
    st.counters["knoepfe"] = double(u.sichtbar.knoepfe.size());
}
BENCHMARK(BM_Boden_TabOeffnen)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(30);

void BM_Gewerk_AnsichtWechsel(benchmark::State& st) {
    Umgebung& u = umgebung();
    GewerkScreen* s = u.screenMachen();
    u.stapel->setCurrentWidget(s);
    QTest::qWait(50);
    AnsichtWert* wert = s->ansicht(QStringLiteral("requisiten"));
    QWidget* stapelDerSeite = s->seite()->findChild<QStackedWidget*>();
    Maler maler;
    for (QWidget* w : stapelDerSeite->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->installEventFilter(&maler);
    std::vector<double> us;
    int i = 0;
    for (auto _ : st) {
        const int vorher = maler.gemalt;
        QElapsedTimer uhr;
        uhr.start();
        wert->setWert(i++ % 2 ? QStringLiteral("liste") : QStringLiteral("tische"));
        bisGemalt(maler, vorher);
        const double t = double(uhr.nsecsElapsed()) / 1000.0;
        us.push_back(t);
        st.SetIterationTime(t / 1e6);
    }
    berichten(st, us);
    u.wegwerfen(s);
}
BENCHMARK(BM_Gewerk_AnsichtWechsel)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(200);

void BM_Boden_AnsichtWechsel(benchmark::State& st) {
    Umgebung& u = umgebung();
    auto* seite = new QWidget;
    auto* sp = new QVBoxLayout(seite);
    auto* titel = new QLabel(QStringLiteral("Requisitenliste"));
    auto* tooltip = new QLabel(QStringLiteral("Als PDF exportieren: Requisitenliste"));
    sp->addWidget(titel);
    sp->addWidget(tooltip);
    if (u.sichtbar.kopf.isEmpty()) {
        GewerkScreen* s = u.screenMachen();
        u.stapel->setCurrentWidget(s);
        QTest::qWait(50);
        u.messen(s);
        u.wegwerfen(s);
    }
    auto* stapel = new QStackedWidget;
    // The list page built, with the cells the screen shows; the tables a label.
    auto* liste = new QScrollArea;
    auto* zellen = new QWidget;
    auto* raster = new QGridLayout(zellen);
    for (int k = 0; k < u.sichtbar.felder.size(); ++k) raster->addWidget(new QLineEdit(u.sichtbar.felder[k]), k / 4, k % 4);
    liste->setWidget(zellen);
    liste->setWidgetResizable(true);
    auto* tische = new QLabel(QStringLiteral("tische"));
    stapel->addWidget(liste);
    stapel->addWidget(tische);
    sp->addWidget(stapel, 1);
    u.stapel->addWidget(seite);
    u.stapel->setCurrentWidget(seite);
    QTest::qWait(50);
    Maler maler;
    liste->installEventFilter(&maler);
    tische->installEventFilter(&maler);
    std::vector<double> us;
    int i = 0;
    for (auto _ : st) {
        const int vorher = maler.gemalt;
        QElapsedTimer uhr;
        uhr.start();
        const bool zuTische = i++ % 2 == 0;
        titel->setText(zuTische ? QStringLiteral("Requisitentische") : QStringLiteral("Requisitenliste"));
        tooltip->setText(zuTische ? QStringLiteral("Als PDF exportieren: Requisitentische")
                                  : QStringLiteral("Als PDF exportieren: Requisitenliste"));
        stapel->setCurrentIndex(zuTische ? 1 : 0);
        bisGemalt(maler, vorher);
        const double t = double(uhr.nsecsElapsed()) / 1000.0;
        us.push_back(t);
        st.SetIterationTime(t / 1e6);
    }
    berichten(st, us);
    u.wegwerfen(seite);
}
BENCHMARK(BM_Boden_AnsichtWechsel)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppTheme::schriftenLaden();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platz().reset();
    abschliessen();
    return 0;
}
