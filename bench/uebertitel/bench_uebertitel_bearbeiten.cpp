// The surtitle editor with 150 and 1,500 titles (two voices, two lines in two languages,
// colour mark-up): (a) building it and its first layout at 1400 × 900 against a plain
// scroll area with as many simple cards as the editor shows there, and against the same
// cards with fields that can show coloured runs; (b) one keystroke's
// edit of a visible title through the real state until the editor has rebuilt.

#include "providers/app_state.h"
#include "providers/app_state_uebertitel.h"
#include "screens/uebertitel/uebertitel_bearbeiten.h"
#include "screens/uebertitel/farb_feld.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kulisso;
namespace ut = AppStateUebertitelOps;

namespace {

QList<UebertitelTitel> beTitel(int n) {
    QList<UebertitelTitel> l;
    for (int i = 0; i < n; ++i) {
        l << UebertitelTitel(QStringLiteral("t%1").arg(i), QStringLiteral("Nr. %1").arg(i / 10), {}, 0, {},
                             {UebertitelStimme(QStringLiteral("Tamino"), 0xFFE24B4A,
                                               {QStringLiteral("Zu {{#E24B4A:Hilfe}}, zu Hilfe"), QStringLiteral("sonst bin ich verloren")},
                                               {QStringLiteral("Help, help"), QStringLiteral("or I am lost")}),
                              UebertitelStimme(QStringLiteral("Papageno"), 0xFF378ADD,
                                               {QStringLiteral("Hm hm hm"), QStringLiteral("{{#378ADD:Schloss}} vorm Mund")},
                                               {QStringLiteral("Hm hm hm"), QStringLiteral("lock on my mouth")})});
    }
    return l;
}

struct BeUmgebung {
    QTemporaryDir ordner;
    std::unique_ptr<AppState> s;
    explicit BeUmgebung(int n) {
        s = std::make_unique<AppState>(ordner.filePath(QStringLiteral("daten")));
        s->init();
        s->currentProduction()->uebertitel = beTitel(n);
    }
};

void BM_EditorBauen(benchmark::State& st) {
    BeUmgebung u(int(st.range(0)));
    int karten = 0;
    for (auto _ : st) {
        UebertitelBearbeiten ed(*u.s);
        ed.resize(1400, 900);
        ed.show();
        QApplication::processEvents();
        karten = int(ed.liste()->karten().size());
    }
    st.counters["karten"] = karten;
}

// The floor: a scroll area with as many plain cards as the editor builds.
void BM_Boden(benchmark::State& st) {
    BeUmgebung u(int(st.range(0)));
    int karten = 0;
    {
        UebertitelBearbeiten ed(*u.s);
        ed.resize(1400, 900);
        ed.show();
        QApplication::processEvents();
        karten = int(ed.liste()->karten().size());
    }
    const auto titel = beTitel(karten);
    for (auto _ : st) {
        QScrollArea bereich;
        auto* inhalt = new QWidget();
        auto* spalte = new QVBoxLayout(inhalt);
        for (const UebertitelTitel& t : titel) {
            spalte->addWidget(new QLabel(t.nummer()));
            for (const UebertitelStimme& v : t.stimmen()) {
                spalte->addWidget(new QLabel(v.rolle()));
                for (const QString& z : v.zeilen()) spalte->addWidget(new QLineEdit(z));
            }
        }
        bereich.setWidget(inhalt);
        bereich.resize(1400, 900);
        bereich.show();
        QApplication::processEvents();
    }
    st.counters["karten"] = karten;
}

// A fair floor for the lines: a line of a title shows its coloured runs and keeps its
// own undo, which a QLineEdit cannot; the plain widget that can is a one-line
// QPlainTextEdit with the runs as extra selections. The same cards as above, each line
// such a field with its text and runs (found before the timing).
void BM_BodenFarbig(benchmark::State& st) {
    BeUmgebung u(int(st.range(0)));
    int karten = 0;
    {
        UebertitelBearbeiten ed(*u.s);
        ed.resize(1400, 900);
        ed.show();
        QApplication::processEvents();
        karten = int(ed.liste()->karten().size());
    }
    struct Zeile {
        QString text;
        QList<std::pair<int, int>> laeufe;
        QColor farbe;
    };
    struct Karte {
        QString nummer;
        QList<std::pair<QString, QList<Zeile>>> stimmen;
    };
    // "{{#RRGGBB:text}}" marks a coloured run.
    static const QRegularExpression lauf(QStringLiteral("\\{\\{(#[0-9A-Fa-f]{6}):([^}]*)\\}\\}"));
    QList<Karte> karten_;
    for (const UebertitelTitel& t : beTitel(karten)) {
        Karte k{t.nummer(), {}};
        for (const UebertitelStimme& v : t.stimmen()) {
            QList<Zeile> zeilen;
            for (const QString& roh : v.zeilen()) {
                Zeile z;
                qsizetype bei = 0;
                for (auto it = lauf.globalMatch(roh); it.hasNext();) {
                    const auto m = it.next();
                    z.text += roh.mid(bei, m.capturedStart() - bei);
                    const int von = int(z.text.size());
                    z.text += m.captured(2);
                    z.laeufe << std::pair{von, int(z.text.size())};
                    z.farbe = QColor(m.captured(1));
                    bei = m.capturedEnd();
                }
                z.text += roh.mid(bei);
                zeilen << z;
            }
            k.stimmen << std::pair{v.rolle(), zeilen};
        }
        karten_ << k;
    }
    for (auto _ : st) {
        QScrollArea bereich;
        auto* inhalt = new QWidget();
        auto* spalte = new QVBoxLayout(inhalt);
        for (const Karte& k : karten_) {
            spalte->addWidget(new QLabel(k.nummer));
            for (const auto& [rolle, zeilen] : k.stimmen) {
                spalte->addWidget(new QLabel(rolle));
                for (const Zeile& z : zeilen) {
                    auto* f = new QPlainTextEdit(z.text);
                    f->setLineWrapMode(QPlainTextEdit::NoWrap);
                    f->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                    f->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                    f->setFixedHeight(f->fontMetrics().height() + 12);
                    QList<QTextEdit::ExtraSelection> auswahl;
                    for (const auto& [von, bis] : z.laeufe) {
                        QTextEdit::ExtraSelection e;
                        e.cursor = QTextCursor(f->document());
                        e.cursor.setPosition(von);
                        e.cursor.setPosition(bis, QTextCursor::KeepAnchor);
                        e.format.setBackground(z.farbe);
                        auswahl << e;
                    }
                    f->setExtraSelections(auswahl);
                    spalte->addWidget(f);
                }
            }
        }
        bereich.setWidget(inhalt);
        bereich.resize(1400, 900);
        bereich.show();
        QApplication::processEvents();
    }
    st.counters["karten"] = karten;
}

void BM_Tastendruck(benchmark::State& st) {
    BeUmgebung u(int(st.range(0)));
    UebertitelBearbeiten ed(*u.s);
    ed.resize(1400, 900);
    ed.show();
    QApplication::processEvents();
    int i = 0;
    for (auto _ : st) {
        ut::uebertitelZeileSetzen(*u.s, QStringLiteral("t1"), 0, 1, QStringLiteral("sonst bin ich verloren %1").arg(++i));
        QApplication::processEvents();  // the editor's rebuild runs here
    }
}

}  // namespace

BENCHMARK(BM_EditorBauen)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Boden)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BodenFarbig)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tastendruck)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
