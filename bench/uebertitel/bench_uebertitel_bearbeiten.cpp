// The surtitle editor with 150 and 1,500 titles (two voices, two lines in two languages,
// colour mark-up): (a) building it and its first layout at 1400 × 900 against a plain
// scroll area with as many simple cards as the editor shows there, against the same
// cards with fields that can show coloured runs, and against the whole first frame the
// editor shows (header, numbers and roles, cards with their counts, inspector) made of
// plain widgets; (b) one keystroke's edit of a visible title through the real state
// until the editor has rebuilt.

#include "providers/app_state.h"
#include "providers/uebertitel/app_state_uebertitel.h"
#include "screens/uebertitel/uebertitel_bearbeiten.h"
#include "screens/uebertitel/farb_feld.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>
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

struct FbZeile {
    QString text;
    QList<std::pair<int, int>> laeufe;
    QColor farbe;
};
struct FbKarte {
    QString nummer;
    QList<std::pair<QString, QList<FbZeile>>> stimmen;
};

// The first `karten` titles with their lines split into text and coloured runs.
QList<FbKarte> fbKarten(int karten) {
    // "{{#RRGGBB:text}}" marks a coloured run.
    static const QRegularExpression lauf(QStringLiteral("\\{\\{(#[0-9A-Fa-f]{6}):([^}]*)\\}\\}"));
    QList<FbKarte> r;
    for (const UebertitelTitel& t : beTitel(karten)) {
        FbKarte k{t.nummer(), {}};
        for (const UebertitelStimme& v : t.stimmen()) {
            QList<FbZeile> zeilen;
            for (const QString& roh : v.zeilen()) {
                FbZeile z;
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
        r << k;
    }
    return r;
}

// A one-line plain text field showing the line's runs as extra selections.
QPlainTextEdit* fbFeld(const FbZeile& z) {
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
    return f;
}

int fbKartenDesEditors(AppState& s) {
    UebertitelBearbeiten ed(s);
    ed.resize(1400, 900);
    ed.show();
    QApplication::processEvents();
    return int(ed.liste()->karten().size());
}

// A fair floor for the lines: a line of a title shows its coloured runs and keeps its
// own undo, which a QLineEdit cannot; the plain widget that can is a one-line
// QPlainTextEdit with the runs as extra selections. The same cards as above, each line
// such a field with its text and runs (found before the timing).
void BM_BodenFarbig(benchmark::State& st) {
    BeUmgebung u(int(st.range(0)));
    const int karten = fbKartenDesEditors(*u.s);
    const QList<FbKarte> karten_ = fbKarten(karten);
    for (auto _ : st) {
        QScrollArea bereich;
        auto* inhalt = new QWidget();
        auto* spalte = new QVBoxLayout(inhalt);
        for (const FbKarte& k : karten_) {
            spalte->addWidget(new QLabel(k.nummer));
            for (const auto& [rolle, zeilen] : k.stimmen) {
                spalte->addWidget(new QLabel(rolle));
                for (const FbZeile& z : zeilen) spalte->addWidget(fbFeld(z));
            }
        }
        bereich.setWidget(inhalt);
        bereich.resize(1400, 900);
        bereich.show();
        QApplication::processEvents();
    }
    st.counters["karten"] = karten;
}

// The floor for the whole first frame. The cards floor above leaves out all the editor
// shows around its cards, though the editor cannot leave it out: the header (search,
// switch, limits, buttons), the sidebar with a row for every number and one for every
// role, the inspector of the selected title (summary, number and place, a drop-down of
// roles for each voice, the colour buttons, the note), and on each card its head row,
// the voices' role buttons and a character count beside every line. This floor builds
// that same content from plain widgets in plain layouts, its lists (numbers with their
// counts, roles, a voice's role entries) gathered before the timing.
void BM_BodenVoll(benchmark::State& st) {
    BeUmgebung u(int(st.range(0)));
    const int karten = fbKartenDesEditors(*u.s);
    const QList<FbKarte> karten_ = fbKarten(karten);
    QStringList nummern{QStringLiteral("Alle  %1").arg(st.range(0))};
    QStringList rollen;
    {
        QHash<QString, int> zahl;
        QStringList folge;
        QHash<QString, int> rollenZahl;
        for (const UebertitelTitel& t : ut::uebertitel(*u.s)) {
            if (!zahl.contains(t.nummer())) folge << t.nummer();
            ++zahl[t.nummer()];
            for (const UebertitelStimme& v : t.stimmen()) {
                if (!rollenZahl.contains(v.rolle())) rollen << v.rolle();
                ++rollenZahl[v.rolle()];
            }
        }
        for (const QString& n : folge) nummern << n + QStringLiteral("  ") + QString::number(zahl.value(n));
        for (QString& r : rollen) r += QChar(0x1F) + QString::number(rollenZahl.value(r));
    }
    const QStringList eintraege{QStringLiteral("Ohne Rolle"), QStringLiteral("Tamino"), QStringLiteral("Papageno"),
                                QStringLiteral("Neue Rolle …")};
    for (auto _ : st) {
        QWidget fenster;
        auto* reihe = new QHBoxLayout(&fenster);
        // Sidebar: numbers, then roles.
        auto* seite = new QScrollArea();
        seite->setWidgetResizable(true);
        seite->setFixedWidth(228);
        auto* seitenInhalt = new QWidget();
        auto* seitenSpalte = new QVBoxLayout(seitenInhalt);
        seitenSpalte->addWidget(new QLabel(QStringLiteral("NUMMERN")));
        auto* liste = new QListWidget();
        liste->addItems(nummern);
        seitenSpalte->addWidget(liste, 1);
        seitenSpalte->addWidget(new QLabel(QStringLiteral("ROLLEN")));
        for (const QString& r : rollen) {
            auto* z = new QHBoxLayout();
            z->addWidget(new QToolButton());
            z->addWidget(new QLineEdit(r.section(QChar(0x1F), 0, 0)), 1);
            z->addWidget(new QLabel(r.section(QChar(0x1F), 1)));
            seitenSpalte->addLayout(z);
        }
        seitenSpalte->addWidget(new QLineEdit());
        seitenSpalte->addWidget(new QPushButton(QStringLiteral("+ Besetzung übernehmen (0)")));
        seitenSpalte->addWidget(new QLabel(QStringLiteral("Name oder Farbpunkt anklicken ändert die Rolle in allen Titeln.")));
        seite->setWidget(seitenInhalt);
        reihe->addWidget(seite);
        // Middle: header and cards.
        auto* mitte = new QVBoxLayout();
        auto* kopf = new QFrame();
        kopf->setFrameShape(QFrame::StyledPanel);
        auto* kopfReihe = new QHBoxLayout(kopf);
        kopfReihe->addWidget(new QLineEdit());
        kopfReihe->addWidget(new QPushButton(QStringLiteral("Zweite Sprache")));
        kopfReihe->addWidget(new QLabel(QStringLiteral("40 Zeichen · 2 Zeilen")), 1);
        kopfReihe->addWidget(new QPushButton(QStringLiteral("Ändern")));
        kopfReihe->addWidget(new QPushButton(QStringLiteral("+ Leertitel")));
        kopfReihe->addWidget(new QPushButton(QStringLiteral("+ Titel")));
        mitte->addWidget(kopf);
        auto* bereich = new QScrollArea();
        bereich->setWidgetResizable(true);
        auto* inhalt = new QWidget();
        auto* spalte = new QVBoxLayout(inhalt);
        int lfd = 0;
        for (const FbKarte& k : karten_) {
            auto* karte = new QFrame();
            karte->setFrameShape(QFrame::StyledPanel);
            auto* kl = new QVBoxLayout(karte);
            auto* kz = new QHBoxLayout();
            kz->addWidget(new QLabel(QStringLiteral("Ü %1").arg(++lfd)));
            kz->addWidget(new QLabel(QStringLiteral("%1 Stimmen").arg(k.stimmen.size())));
            kz->addWidget(new QToolButton());
            kz->addWidget(new QLabel(k.nummer));
            kz->addStretch();
            kl->addLayout(kz);
            for (const auto& [rolle, zeilen] : k.stimmen) {
                auto* r = new QToolButton();
                r->setText(rolle);
                kl->addWidget(r, 0, Qt::AlignHCenter);
                for (const FbZeile& z : zeilen) {
                    auto* zr = new QHBoxLayout();
                    zr->addWidget(fbFeld(z), 1);
                    zr->addWidget(new QLabel(QString::number(z.text.size())));
                    kl->addLayout(zr);
                }
            }
            spalte->addWidget(karte);
        }
        spalte->addStretch();
        bereich->setWidget(inhalt);
        mitte->addWidget(bereich, 1);
        reihe->addLayout(mitte, 1);
        // Inspector of the first title.
        auto* insp = new QScrollArea();
        insp->setWidgetResizable(true);
        insp->setFixedWidth(330);
        auto* inspInhalt = new QWidget();
        auto* is = new QVBoxLayout(inspInhalt);
        for (const QString& t : {QStringLiteral("SO STEHT ES AUF DEM BEAMER"), QStringLiteral("Ü 1 · Tamino, Papageno · Nr. 0"),
                                 QStringLiteral("NUMMER UND STELLE"), QStringLiteral("Nummer")})
            is->addWidget(new QLabel(t));
        is->addWidget(new QLineEdit(karten_.value(0).nummer));
        is->addWidget(new QLabel(QStringLiteral("Takt oder Ziffer")));
        is->addWidget(new QLineEdit());
        is->addWidget(new QLabel(QStringLiteral("STIMMEN")));
        for (int v = 0; v < karten_.value(0).stimmen.size(); ++v) {
            auto* wahl = new QComboBox();
            wahl->addItems(eintraege);
            wahl->setCurrentIndex(v + 1);
            is->addWidget(wahl);
        }
        is->addWidget(new QPushButton(QStringLiteral("+ Stimme")));
        is->addWidget(new QLabel(QStringLiteral("WÖRTER EINFÄRBEN")));
        auto* farben = new QHBoxLayout();
        for (int i = 0; i < 5; ++i) farben->addWidget(new QPushButton(i < 4 ? QString() : QStringLiteral("ohne Farbe")));
        is->addLayout(farben);
        is->addWidget(new QLabel(QStringLiteral("Wörter im Text markieren, dann eine Farbe wählen.")));
        is->addWidget(new QLabel(QStringLiteral("HINWEIS FÜR DIE FAHRENDEN")));
        is->addWidget(new QLineEdit());
        is->addStretch();
        insp->setWidget(inspInhalt);
        reihe->addWidget(insp);
        fenster.resize(1400, 900);
        fenster.show();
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
BENCHMARK(BM_BodenVoll)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tastendruck)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
