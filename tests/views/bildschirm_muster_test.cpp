// The screen pattern: rows reconciled by id, fields that keep the text being typed,
// screens that build from the state on its change signal.

#include "l10n/app_localizations.h"
#include "ansicht_hilfe.h"
#include "views/listen/id_liste.h"
#include "views/stand_ansicht.h"
#include "views/felder/stand_feld.h"
#include "providers/geteilt/eingabe_lauf.h"

#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// A tiny state with one change signal, as the application state has.
class Stand : public QObject {
    Q_OBJECT
public:
    QStringList ids;
    QMap<QString, QString> titel;
    void setzen(const QStringList& neueIds, const QMap<QString, QString>& neueTitel) {
        ids = neueIds;
        titel = neueTitel;
        emit geaendert();
    }
    // An edit the state takes over unchanged, or (view-only) refuses.
    bool verweigern = false;
    void titelAendern(const QString& id, const QString& text) {
        if (!verweigern) titel[id] = text;
        emit geaendert();
    }
signals:
    void geaendert();
};

// A list screen as later screens build theirs: a header, rows by id, a stretch.
class ListenAnsicht : public StandAnsicht {
public:
    explicit ListenAnsicht(Stand* stand) : stand_(stand) {
        auto* l = new QVBoxLayout(this);
        l->addWidget(new QLabel(QStringLiteral("Kopf"), this));
        l->addStretch(1);
        zeilen_ = std::make_unique<IdListe<StandFeld>>(
            l,
            [this](const QString& id) {
                auto* f = new StandFeld(this);
                f->setObjectName(id);
                connect(f, &QLineEdit::textEdited, this, [this, id](const QString& t) { stand_->titelAendern(id, t); });
                return f;
            },
            [this](StandFeld* f, const QString& id) { f->setStand(stand_->titel.value(id)); }, 1);
        folgen(stand_, &Stand::geaendert);
    }
    IdListe<StandFeld>& zeilen() { return *zeilen_; }
    QStringList reihenfolgeImLayout() const {
        QStringList r;
        for (int i = 0; i < layout()->count(); ++i) {
            if (QWidget* w = layout()->itemAt(i)->widget()) r.append(w->objectName().isEmpty() ? "kopf" : w->objectName());
        }
        return r;
    }

protected:
    void aufbauen() override { zeilen_->abgleichen(stand_->ids); }

private:
    Stand* stand_;
    std::unique_ptr<IdListe<StandFeld>> zeilen_;
};

struct Fenster {
    Stand stand;
    QWidget fenster;
    ListenAnsicht* ansicht;
    QLineEdit* anderes;
    Fenster() {
        auto* l = new QVBoxLayout(&fenster);
        ansicht = new ListenAnsicht(&stand);
        anderes = new QLineEdit;
        l->addWidget(ansicht);
        l->addWidget(anderes);
        stand.setzen({"a", "b", "c"}, {{"a", "Alpha"}, {"b", "Beta"}, {"c", "Gamma"}});
        fenster.resize(300, 300);
        fenster.show();
        EXPECT_TRUE(aktivieren(&fenster));
    }
};

}  // namespace

TEST(IdAbgleich, BehaeltZeilenUnveraenderterIdsMitFokusUndGetipptemText) {
    Fenster f;
    QPointer<StandFeld> b = f.ansicht->zeilen().zeile("b");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->text(), "Beta");

    // The user types in row b; every keystroke goes to the state, which notifies.
    b->setFocus();
    ASSERT_TRUE(b->hasFocus());
    QTest::keyClicks(b, "XY");
    EXPECT_EQ(f.stand.titel["b"], "BetaXY");

    // The state changes around it: a goes, d comes, the order turns, b's title is
    // changed elsewhere meanwhile.
    QPointer<StandFeld> a = f.ansicht->zeilen().zeile("a");
    QPointer<StandFeld> c = f.ansicht->zeilen().zeile("c");
    f.stand.setzen({"d", "c", "b"}, {{"b", "Beta von woanders"}, {"c", "Gamma 2"}, {"d", "Delta"}});

    EXPECT_EQ(f.ansicht->zeilen().zeile("b"), b.data());
    EXPECT_EQ(f.ansicht->zeilen().zeile("c"), c.data());
    EXPECT_TRUE(b->hasFocus());
    EXPECT_EQ(b->text(), "BetaXY") << "the text being typed stays";
    EXPECT_EQ(c->text(), "Gamma 2") << "fields without focus show the state";
    EXPECT_EQ(f.ansicht->zeilen().zeile("d")->text(), "Delta");
    EXPECT_EQ(f.ansicht->reihenfolgeImLayout(), QStringList({"kopf", "d", "c", "b"}));
    EXPECT_EQ(f.ansicht->zeilen().ids(), QStringList({"d", "c", "b"}));
    // The row of the id that went is dropped.
    EXPECT_TRUE(warteBis([&] { return a.isNull(); }));

    // Typing ends: the field shows the state's value.
    f.anderes->setFocus();
    EXPECT_EQ(b->text(), "Beta von woanders");
}

TEST(IdAbgleich, ZaehltNeueBehalteneUndEntfernteZeilenUndNimmtDoppelteIdsEinmal) {
    QWidget halter;
    auto* l = new QVBoxLayout(&halter);
    int gemacht = 0;
    IdListe<QLabel> liste(
        l, [&](const QString& id) { ++gemacht; return new QLabel(id); }, [](QLabel* w, const QString& id) { w->setObjectName(id); });
    struct Fall {
        QStringList ids;
        QStringList erwartet;
        int neu, behalten, entfernt;
    };
    const std::vector<Fall> faelle = {
        {{"a", "b"}, {"a", "b"}, 2, 0, 0},
        {{"b", "a", "b"}, {"b", "a"}, 0, 2, 0},
        {{}, {}, 0, 0, 2},
        {{"x"}, {"x"}, 1, 0, 0},
    };
    for (const Fall& fall : faelle) {
        const auto e = liste.abgleichen(fall.ids);
        EXPECT_EQ(liste.ids(), fall.erwartet);
        EXPECT_EQ(e.neu, fall.neu);
        EXPECT_EQ(e.behalten, fall.behalten);
        EXPECT_EQ(e.entfernt, fall.entfernt);
        EXPECT_EQ(l->count(), fall.erwartet.size());
    }
    EXPECT_EQ(gemacht, 3);
}

TEST(IdAbgleich, EineZeileDieSichSelbstLoeschtUeberlebtIhrSignal) {
    // A row's delete button removes the row's id; the rebuild runs inside the row's own
    // signal and must not delete the row under it.
    Stand stand;
    QWidget halter;
    auto* l = new QVBoxLayout(&halter);
    IdListe<QPushButton> liste(
        l,
        [&](const QString& id) {
            auto* k = new QPushButton(id);
            QObject::connect(k, &QPushButton::clicked, [&stand, id] {
                QStringList rest = stand.ids;
                rest.removeAll(id);
                stand.setzen(rest, {});
            });
            return k;
        },
        [](QPushButton*, const QString&) {});
    QObject::connect(&stand, &Stand::geaendert, [&] { liste.abgleichen(stand.ids); });
    stand.setzen({"a", "b"}, {});
    QPointer<QPushButton> a = liste.zeile("a");
    a->click();
    EXPECT_EQ(liste.ids(), QStringList({"b"}));
    EXPECT_TRUE(warteBis([&] { return a.isNull(); }));
}

TEST(StandFeld, VerweigerteEingabeVerschwindetWennDasTippenEndet) {
    Fenster f;
    f.stand.verweigern = true;
    StandFeld* a = f.ansicht->zeilen().zeile("a");
    a->setFocus();
    QTest::keyClicks(a, "!!");
    EXPECT_EQ(a->text(), "Alpha!!");
    EXPECT_EQ(f.stand.titel["a"], "Alpha");
    a->clearFocus();
    EXPECT_EQ(a->text(), "Alpha");
}

// A field that commits when the typing ends (into a state that takes what it is given),
// and a value of another computer that arrives (through a merge) while it is being typed
// in: what was typed is committed, nothing when nothing was typed (the arrived value
// stands and shows). A window going to the background keeps the typing and its text.
TEST(StandFeld, AngekommenerWertUnterDemTippen) {
    struct Fall {
        const char* name;
        const char* getippt;
        int ende;              // a key, or 0: the window goes to the background
        const char* gemeldet;  // what the field commits ("" nothing)
        const char* zeigt;     // what it shows afterwards
    };
    for (const Fall& f : {Fall{"nichts getippt, Tab", "", Qt::Key_Tab, "", "Von C"},
                          Fall{"nichts getippt, Enter", "", Qt::Key_Return, "", "Von C"},
                          Fall{"getippt, Tab", "x", Qt::Key_Tab, "Anfangx", "Anfangx"},
                          Fall{"getippt, Enter", "x", Qt::Key_Return, "Anfangx", "Anfangx"},
                          Fall{"getippt, Fenster im Hintergrund", "x", 0, "Anfangx", "Anfangx"}}) {
        SCOPED_TRACE(f.name);
        QWidget fenster;
        auto* l = new QVBoxLayout(&fenster);
        auto* feld = new StandFeld(&fenster);
        auto* weiter = new QLineEdit(&fenster);
        l->addWidget(feld);
        l->addWidget(weiter);
        QStringList gemeldet;
        QObject::connect(feld, &QLineEdit::editingFinished, [&] {
            if (feld->text() == feld->stand()) return;
            gemeldet << feld->text();
            feld->setStand(feld->text());
        });
        feld->setStand(QStringLiteral("Anfang"));
        fenster.show();
        QApplication::setActiveWindow(&fenster);
        feld->setFocus();
        ASSERT_TRUE(warteBis([&] { return feld->hasFocus(); }));
        const std::uint64_t lauf = eingabeLaufend();
        EXPECT_NE(lauf, 0u);
        feld->end(false);
        QTest::keyClicks(feld, f.getippt);
        feld->setStand(QStringLiteral("Von C"));
        EXPECT_EQ(feld->text(), QStringLiteral("Anfang") + QString::fromUtf8(f.getippt));
        if (f.ende) {
            QTest::keyClick(feld, Qt::Key(f.ende));
        } else {
            QFocusEvent weg(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(feld, &weg);
        }
        EXPECT_EQ(gemeldet, *f.gemeldet ? QStringList{QString::fromUtf8(f.gemeldet)} : QStringList{});
        EXPECT_EQ(feld->text(), QString::fromUtf8(f.zeigt));
        // Only Tab ends the typing.
        EXPECT_EQ(eingabeLaufend() == lauf, f.ende != Qt::Key_Tab);
    }
}

namespace {
class ZaehlAnsicht : public StandAnsicht {
public:
    Stand* stand = nullptr;
    int tiefe = 0;
    int tiefsteVerschachtelung = 0;
    bool aendertBeimErstenMal = false;

protected:
    void aufbauen() override {
        ++tiefe;
        tiefsteVerschachtelung = std::max(tiefsteVerschachtelung, tiefe);
        if (aendertBeimErstenMal) {
            aendertBeimErstenMal = false;
            stand->setzen({"z"}, {});  // notifies while building
        }
        --tiefe;
    }
};
}  // namespace

TEST(StandAnsicht, BautBeiJedemSignalVerborgenErstBeimZeigenUndNieVerschachtelt) {
    Stand stand;
    ZaehlAnsicht a;
    a.stand = &stand;
    a.folgen(&stand, &Stand::geaendert);
    a.show();
    const int nachZeigen = a.aufbauten();
    EXPECT_EQ(nachZeigen, 1);
    stand.setzen({"a"}, {});
    EXPECT_EQ(a.aufbauten(), 2);

    a.hide();
    stand.setzen({"b"}, {});
    stand.setzen({"c"}, {});
    EXPECT_EQ(a.aufbauten(), 2);
    EXPECT_TRUE(a.veraltet());
    a.show();
    EXPECT_EQ(a.aufbauten(), 3) << "one build for everything missed while hidden";

    a.aendertBeimErstenMal = true;
    stand.setzen({"d"}, {});
    EXPECT_EQ(a.aufbauten(), 5) << "the change made while building gives one more build after it";
    EXPECT_EQ(a.tiefsteVerschachtelung, 1);

    // A change of language builds again as well; the same event without one (the
    // toolkit sends it for its own translator) builds nothing.
    const QString andere = AppLocalizations::of(&a).localeName() == u"de" ? QStringLiteral("en") : QStringLiteral("de");
    setzeAnsichtsSprache(&a, andere);
    QEvent wechsel(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&a, &wechsel);
    EXPECT_EQ(a.aufbauten(), 6);
    QCoreApplication::sendEvent(&a, &wechsel);
    EXPECT_EQ(a.aufbauten(), 6);
}

#include "bildschirm_muster_test.moc"
