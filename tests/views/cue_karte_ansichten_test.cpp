// The views of an open cue card on their own, in a real offscreen window: the detail
// fields of each department (fades and their link, lengths, movement, props and photo),
// the colour filter picker, the parameter row for new cues, the tag row with its tag
// dialog, and the role chips. Fields show the stored value again when they lose focus.

#include "ansicht_hilfe.h"

#include "gemeinsam/cues.h"
#include "gemeinsam/eingabe.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "quelm/quelm.h"
#include "utils/cues/etikett_wirkung.h"
#include "utils/cues/filters.h"
#include "views/cues/cue_detail_fields.h"
#include "views/cues/cue_param_fields.h"
#include "views/cues/cue_rollen_zeile.h"
#include "views/licht/filter_picker_dialog.h"
#include "views/dialoge/hinweise.h"
#include "views/cues/karten_chip.h"
#include "views/felder/stand_feld.h"
#include "views/felder/zahlen_feld.h"
#include "views/cues/tag_row.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

class KartenAnsichtTest : public ::testing::Test {
public:
    void SetUp() override {
        setzeSprache(QStringLiteral("de"));
        state = std::make_unique<AppState>(dir.filePath("daten"));
        state->init();
        state->appLocale = QStringLiteral("de");
        Production p;
        p.name = QStringLiteral("Woyzeck");
        Scene s;
        s.id = "s1";
        s.title = QStringLiteral("Freies Feld");
        s.cues = {einCue("q1", "1", "licht", "Morgen"), einCue("a1", "1", "audio", "Wind"),
                  einCue("t1", "1", "technik"), einCue("r1", "1", "requisiten"), einCue("s1c", "1", "sonstige"),
                  einCue("x1", "1", "pyro")};
        p.scenes = {s};
        Role r1;
        r1.id = "bote";
        r1.name = QStringLiteral("Bote");
        Role r2;
        r2.id = "marie";
        r2.name = QStringLiteral("Marie");
        Role r3;
        r3.id = "leer";
        p.roles = {r1, r2, r3};
        p.sections = defaultSections(*lookupAppLocalizations("de"));
        state->productions = {p};
        state->currentProd = p.id;
        fenster = std::make_unique<QWidget>();
        fenster->resize(900, 700);
        spalte = new QVBoxLayout(fenster.get());
        new HinweisHost(fenster.get());
    }
    void TearDown() override {
        fenster.reset();
        state->dispose();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Cue& cue(const QString& id) { return *state->findCue(id)->cue; }
    template <class T>
    T* zeigen(T* w) {
        spalte->addWidget(w);
        fenster->show();
        EXPECT_TRUE(aktivieren(fenster.get()));
        return w;
    }
    CueDetailFields* details(const QString& id) {
        return zeigen(new CueDetailFields(*state, "s1", id, fenster.get()));
    }
    // Pastes a text over the field's whole content, as one edit, and checks it arrived.
    void einfuegen(QLineEdit* f, const QString& text) {
        test::einfuegen(f, text);
        if (HasFatalFailure()) return;
        ASSERT_EQ(f->text(), text);
    }
    // Moves the focus away, as a click elsewhere does.
    void verlassen() {
        anderes->setFocus();
        ASSERT_TRUE(warteBis([this] { return anderes->hasFocus(); }));
        QCoreApplication::processEvents();
    }
    QLineEdit* anderesFeld() {
        anderes = new QLineEdit(fenster.get());
        anderes->setObjectName("anderes");
        spalte->addWidget(anderes);
        return anderes;
    }
    QString hinweis() {
        HinweisHost* host = HinweisHost::von(fenster.get());
        warteBis([&] { return host->karte() != nullptr; });
        return host->karte() ? host->karte()->text() : QString();
    }
    void lesend() {
        const QString json = QStringLiteral("{\"%1\":{\"path\":\"/tmp/geteilt.kulisso\",\"gewerk\":\"readonly\"}}")
                                 .arg(state->currentProduction()->id);
        ASSERT_TRUE(state->_put(QStringLiteral("sharedLinks"), QuelmValue(json)));
        ASSERT_FALSE(state->_darfSchreiben());
    }

    QTemporaryDir dir;
    std::unique_ptr<AppState> state;
    std::unique_ptr<QWidget> fenster;
    QVBoxLayout* spalte = nullptr;
    QLineEdit* anderes = nullptr;
};

}  // namespace

TEST_F(KartenAnsichtTest, AbschnittJeGewerk) {
    using A = CueDetailFields::Abschnitt;
    const struct { const char* id; A a; } faelle[] = {
        {"q1", A::licht}, {"a1", A::wiedergabe}, {"t1", A::bewegung}, {"r1", A::requisite}, {"s1c", A::notiz},
        {"x1", A::licht},
    };
    for (const auto& f : faelle) {
        auto* d = details(f.id);
        EXPECT_EQ(d->abschnitt(), f.a) << f.id;
        EXPECT_EQ(d->_fiCtrl != nullptr, f.a == A::licht || f.a == A::wiedergabe);
        EXPECT_EQ(d->_notesCtrl != nullptr, f.a == A::notiz);
    }
}

// Fades in each language: shown and read as the language writes numbers (the other mark
// read as a decimal mark where it cannot group thousands), stored only when the edit ends
// (Enter, Tab, leaving), and the stored value shown again once the field is left.
namespace {

struct FadeFall {
    const char* text;
    double wert;
    const char* danach;
};

void fadesInSprache(KartenAnsichtTest& t, const char* sprache, const char* drei, const QList<FadeFall>& faelle,
                    const char* siebenEinhalb) {
    setzeSprache(QString::fromLatin1(sprache));
    t.cue("q1").fadeIn = 3;
    t.cue("q1").fadeLinked = false;
    auto* d = t.details("q1");
    t.anderesFeld();
    EXPECT_EQ(d->_fiCtrl->text(), drei);
    EXPECT_EQ(d->_foCtrl->text(), "");
    EXPECT_EQ(d->_foCtrl->placeholderText(), "0");
    for (const FadeFall& f : faelle) {
        // Key by key nothing is stored: "2," and "2" are no fades on the way to "2,5".
        tippen(d->_fiCtrl, QString());
        const double vorher = *t.cue("q1").fadeIn;
        for (const QChar c : QString::fromUtf8(f.text)) {
            QTest::keyClicks(d->_fiCtrl, QString(c));
            EXPECT_EQ(t.cue("q1").fadeIn, vorher) << f.text;
        }
        // Tab ends the edit.
        QTest::keyClick(d->_fiCtrl, Qt::Key_Tab);
        EXPECT_EQ(t.cue("q1").fadeIn, f.wert) << f.text;
        ASSERT_TRUE(warteBis([&] { return !d->_fiCtrl->hasFocus(); })) << f.text;
        EXPECT_EQ(d->_fiCtrl->text(), f.danach) << f.text;
    }
    // Enter ends it too; the field then shows what was stored.
    tippen(d->_fdCtrl, faelle[0].text);
    EXPECT_FALSE(t.cue("q1").fadeDelay.has_value());
    QTest::keyClick(d->_fdCtrl, Qt::Key_Return);
    EXPECT_EQ(t.cue("q1").fadeDelay, faelle[0].wert);
    EXPECT_EQ(d->_fdCtrl->text(), faelle[0].danach);

    // An emptied field and a text that is no finite number keep the stored fade, and
    // the field shows it again when it is left.
    const double gespeichert = *t.cue("q1").fadeIn;
    const QString gezeigt = d->_fiCtrl->text();
    for (const char* nichts : {"", "x", "1e999", "-1e999", "inf", "nan", "4,5,6", "1_000", "0x10"}) {
        tippen(d->_fiCtrl, QString::fromLatin1(nichts));
        t.verlassen();
        EXPECT_EQ(t.cue("q1").fadeIn, gespeichert) << nichts;
        EXPECT_EQ(d->_fiCtrl->text(), gezeigt) << nichts;
    }
    EXPECT_TRUE(t.cue("q1").toJson()["fadeIn"].is_number());

    // A change made elsewhere (undo, another computer) shows in the field.
    t.cue("q1").fadeIn = 7.5;
    t.state->notifyListeners();
    EXPECT_TRUE(warteBis([&] { return d->_fiCtrl->text() == siebenEinhalb; }));
}

}  // namespace

TEST_F(KartenAnsichtTest, FadesAufDeutschErstBeimBeenden) {
    fadesInSprache(*this, "de", "3,0",
                   {{"2,5", 2.5, "2,5"}, {"4.5", 4.5, "4,5"}, {"1.500", 1500, "1500,0"}, {"0,125", 0.125, "0,125"}}, "7,5");
}

TEST_F(KartenAnsichtTest, FadesAufEnglischErstBeimBeenden) {
    fadesInSprache(*this, "en", "3.0",
                   {{"2.5", 2.5, "2.5"}, {"4,5", 4.5, "4.5"}, {"1,500", 1500, "1500.0"}, {"0.125", 0.125, "0.125"}}, "7.5");
}

TEST_F(KartenAnsichtTest, VerweigerteEingabeBleibtNichtStehen) {
    cue("q1").fadeIn = 3;
    auto* d = details("q1");
    anderesFeld();
    lesend();
    tippen(d->_fiCtrl, "5");
    verlassen();
    EXPECT_EQ(cue("q1").fadeIn, 3.0);
    EXPECT_EQ(d->_fiCtrl->text(), "3,0");
}

// With the link on, Out follows In once the edit of In ends, never a half-typed text:
// in German, In 8 and Out 3, "2,5" in In once stored 2.0 in both, and while "4,5" was
// typed Out already read 4.
TEST_F(KartenAnsichtTest, FadeVerknuepfung) {
    // Looked up afresh each time: the cue list may be rebuilt while the test waits.
    auto c = [this]() -> Cue& { return cue("q1"); };
    c().fadeIn = 8;
    c().fadeOut = 3;
    c().fadeLinked = true;
    auto* d = details("q1");
    anderesFeld();
    EXPECT_EQ(d->linkSchalter()->text(), "● In/Out sync");

    for (const auto& [text, wert, gezeigt] : {std::tuple("2,5", 2.5, "2,5"), std::tuple("4,5", 4.5, "4,5")}) {
        tippen(d->_fiCtrl, QString::fromLatin1(text));
        EXPECT_NE(c().fadeOut, wert) << text;
        EXPECT_NE(d->_foCtrl->text(), gezeigt) << text;
        QTest::keyClick(d->_fiCtrl, Qt::Key_Tab);
        EXPECT_EQ(c().fadeIn, wert) << text;
        EXPECT_EQ(c().fadeOut, wert) << text;
        ASSERT_TRUE(warteBis([&] { return d->_foCtrl->text() == QString::fromLatin1(gezeigt); })) << text;
    }
    // "4," ends as 4.
    tippen(d->_fiCtrl, "4,");
    QTest::keyClick(d->_fiCtrl, Qt::Key_Return);
    EXPECT_EQ(c().fadeIn, 4.0);
    EXPECT_EQ(c().fadeOut, 4.0);
    verlassen();
    EXPECT_EQ(d->_foCtrl->text(), "4,0");

    // x is no number: nothing stored, Out as it was.
    tippen(d->_fiCtrl, "x");
    verlassen();
    EXPECT_EQ(c().fadeIn, 4.0);
    EXPECT_EQ(d->_foCtrl->text(), "4,0");

    // Any edit of Out ends the link, also one that is no number; later edits of In
    // leave Out alone.
    tippen(d->_foCtrl, "y");
    verlassen();
    EXPECT_FALSE(c().fadeLinked);
    EXPECT_EQ(c().fadeOut, 4.0);
    ASSERT_TRUE(warteBis([&] { return d->linkSchalter()->text() == "● getrennt"; }));
    tippen(d->_fiCtrl, "6");
    verlassen();
    EXPECT_EQ(c().fadeIn, 6.0);
    EXPECT_EQ(c().fadeOut, 4.0);
    EXPECT_EQ(d->_foCtrl->text(), "4,0");

    // Switching the link on changes neither field nor fade; the next In sets both.
    c().fadeIn = 2;
    c().fadeOut = 5;
    state->notifyListeners();
    QTest::mouseClick(d->linkSchalter(), Qt::LeftButton);
    EXPECT_TRUE(c().fadeLinked);
    ASSERT_TRUE(warteBis([&] { return d->_fiCtrl->text() == "2,0" && d->_foCtrl->text() == "5,0"; }));
    EXPECT_EQ(c().fadeIn, 2.0);
    EXPECT_EQ(c().fadeOut, 5.0);
    tippen(d->_fiCtrl, "3");
    verlassen();
    EXPECT_EQ(c().fadeOut, 3.0);
}

TEST_F(KartenAnsichtTest, LaengeUndVerankerung) {
    Cue& c = cue("a1");
    auto* d = details("a1");
    anderesFeld();
    EXPECT_EQ(d->_lenCtrl->placeholderText(), "mm:ss");
    const struct { const char* text; int64_t ms; const char* danach; } faelle[] = {
        {"1:30", 90000, "1:30"}, {"90", 90000, "1:30"}, {"1:75", 135000, "2:15"},
        {"2,5", 2500, "0:03"},   {"", 0, ""},           {"abc", 0, ""},
    };
    // Stored when the edit ends: "1:" on the way to "1:30" is never a length.
    tippen(d->_lenCtrl, "1:");
    EXPECT_EQ(c.lengthMs, 0);
    for (const auto& f : faelle) {
        if (*f.text) einfuegen(d->_lenCtrl, f.text);
        else tippen(d->_lenCtrl, f.text);
        verlassen();
        EXPECT_EQ(c.lengthMs, f.ms) << f.text;
        EXPECT_EQ(d->_lenCtrl->text(), f.danach) << f.text;
    }
    // "2,5" in a fade is two and a half seconds, as in the length.
    einfuegen(d->_fiCtrl, "2,5");
    EXPECT_FALSE(c.fadeIn.has_value());
    verlassen();
    EXPECT_EQ(c.fadeIn, 2.5);
    EXPECT_FALSE(d->ankerMarke()->isVisible());

    TimelineEntry e;
    e.cueId = "a1";
    e.durationMs = 95000;
    state->currentProduction()->timePlan = {e};
    state->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return d->ankerMarke()->isVisible(); }));
    EXPECT_EQ(d->_effectiveLengthMs(), 95000);
    EXPECT_EQ(d->_lenCtrl->text(), "1:35");
    EXPECT_EQ(d->_lenCtrl->placeholderText(), "auto");
}

TEST_F(KartenAnsichtTest, BewegungUndRequisite) {
    auto* t = details("t1");
    anderesFeld();
    // The duration and the speed are numbers, stored when their edit ends (the focus going
    // to the next field, Enter); the target is a text, stored as it is typed.
    const Cue& tc = cue("t1");
    tippen(t->_durCtrl, " 12 ");
    EXPECT_FALSE(tc.props.contains("dauer"));
    tippen(t->_zielCtrl, "ob");
    EXPECT_EQ(tc.props.value("dauer"), "12");
    EXPECT_EQ(tc.props.value("ziel"), "ob");
    QTest::keyClicks(t->_zielCtrl, "en");
    EXPECT_EQ(tc.props.value("ziel"), "oben");
    tippen(t->_speedCtrl, "4");
    EXPECT_FALSE(tc.props.contains("speed"));
    QTest::keyClick(t->_speedCtrl, Qt::Key_Return);
    EXPECT_EQ(tc.props.value("speed"), "4");
    tippen(t->_speedCtrl, "");
    QTest::keyClick(t->_speedCtrl, Qt::Key_Return);
    EXPECT_FALSE(tc.props.contains("speed"));
    tippen(t->_durCtrl, "  ");
    EXPECT_EQ(tc.props.value("dauer"), "12");
    QTest::keyClick(t->_durCtrl, Qt::Key_Tab);
    EXPECT_FALSE(tc.props.contains("dauer"));

    auto* r = details("r1");
    EXPECT_TRUE(r->requisitenZeile()->text().startsWith("Noch kein Requisit an diesem Cue."));
    PropItem a;
    a.name = " Stock ";
    a.cueId = "r1";
    PropItem b;
    b.name = "Krone";
    b.cueId = "q1";
    PropItem c;
    c.name = "Hut";
    c.cueId = "r1";
    PropItem leer;
    leer.cueId = "r1";
    state->currentProduction()->propPlan = {a, b, c, leer};
    state->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return r->requisitenZeile()->text() == "Requisiten an diesem Cue: Stock, Hut"; }));
    tippen(r->_abgangCtrl, "links ");
    EXPECT_EQ(cue("r1").props.value("abgang"), "links");
    EXPECT_EQ(r->requisitenZeile()->objectName(), "cue-requisiten");
}

TEST_F(KartenAnsichtTest, NotizDerSonstigen) {
    auto* d = details("s1c");
    anderesFeld();
    d->_notesCtrl->setFocus();
    ASSERT_TRUE(warteBis([&] { return d->_notesCtrl->hasFocus(); }));
    QTest::keyClicks(d->_notesCtrl, " Ablauf ");
    EXPECT_EQ(cue("s1c").notes, " Ablauf ");
}

// A change of the cue's note alone leaves the fields of a section without a note as
// they are; what they show, changed after it, still reaches them, and a section that
// shows the note follows each of its changes.
TEST_F(KartenAnsichtTest, FelderFolgenDerNotizNurWoSieSteht) {
    auto* licht = details("q1");
    auto* sonstige = details("s1c");
    anderesFeld();
    verlassen();
    const auto notiz = [&](const QString& id, const QString& text) {
        CueAenderung a;
        a.notes = text;
        state->updateCue("s1", id, a);
    };
    notiz("q1", "Auf das Wort");
    notiz("q1", "Auf das Wort hin");
    CueAenderung fade;
    fade.fadeIn = 4;
    state->updateCue("s1", "q1", fade);
    EXPECT_EQ(licht->_fiCtrl->text(), "4,0");
    notiz("q1", "Auf das Wort");
    EXPECT_EQ(licht->_fiCtrl->text(), "4,0");

    for (const QString& text : {QString("Ablauf"), QString("Ablauf 2"), QString()}) {
        notiz("s1c", text);
        EXPECT_EQ(sonstige->_notesCtrl->toPlainText(), text);
    }
}

TEST_F(KartenAnsichtTest, FilterChipsUndPicker) {
    Cue& c = cue("q1");
    OrdMap<QString> bekannt;
    bekannt.insert("brand", "Lee");
    bekannt.insert("code", "019");
    OrdMap<QString> fremd;
    fremd.insert("brand", "Gam");
    c.filters = {bekannt, fremd};
    auto* d = details("q1");
    auto* k0 = d->findChild<KartenChip*>("filter-0");
    auto* k1 = d->findChild<KartenChip*>("filter-1");
    ASSERT_NE(k0, nullptr);
    ASSERT_NE(k1, nullptr);
    EXPECT_EQ(k0->fett(), "019");
    EXPECT_EQ(k1->text(), "Gam");
    // The unknown one is removed like any other.
    ASSERT_TRUE(k1->hatWeg());
    QTest::mouseClick(k1, Qt::LeftButton, {}, k1->wegRect().center());
    ASSERT_EQ(c.filters.size(), 1);
    ASSERT_TRUE(warteBis([&] { return d->findChild<KartenChip*>("filter-1") == nullptr; }));

    QTest::mouseClick(d->findChild<QPushButton*>("filter-neu"), Qt::LeftButton);
    FilterPickerDialog* p = nullptr;
    ASSERT_TRUE(warteBis([&] { return (p = fenster->findChild<FilterPickerDialog*>()) && p->isVisible(); }));
    EXPECT_EQ(p->brand(), "Lee");
    ASSERT_EQ(p->gezeigt().size(), 89);
    EXPECT_EQ(p->gezeigt().first()->code, "019");
    EXPECT_EQ(p->gezeigt().last()->code, "299");
    p->familieWaehlen("Blau");
    EXPECT_EQ(p->gezeigt().size(), 15);
    QTest::mouseClick(p->brandKnopf("Rosco"), Qt::LeftButton);
    EXPECT_EQ(p->familie(), "alle");
    EXPECT_EQ(p->gezeigt().size(), 53);
    EXPECT_EQ(p->familienMenue()->count(), 13);
    QTest::mouseClick(p->brandKnopf("Lee"), Qt::LeftButton);
    QTest::keyClicks(p->suchFeld(), "ct");
    QStringList namen;
    for (const GelFilter* f : p->gezeigt()) namen << f->name;
    EXPECT_EQ(namen, (QStringList{"Full CT Orange", "1/2 CT Orange", "1/4 CT Orange", "Double CT Blue", "Full CT Blue",
                                  "1/2 CT Blue", "1/4 CT Blue", "CTO + Green", "CT Orange + .3ND"}));
    // The family menu does not follow the search.
    EXPECT_EQ(p->familienMenue()->count(), 13);

    // Picking the filter the cue already carries leaves one entry; the dialog closes.
    QPointer<FilterPickerDialog> pp(p);
    p->suchFeld()->clear();
    QTest::mouseClick(p->kachel(0), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return !pp || !pp->isVisible(); }));
    EXPECT_EQ(c.filters.size(), 1);
}

TEST_F(KartenAnsichtTest, FotoAusDateienLaden) {
    auto* d = details("r1");
    _CuePhotoThumb* foto = d->foto();
    ASSERT_NE(foto, nullptr);
    EXPECT_FALSE(foto->hatBild());
    EXPECT_EQ(foto->toolTip(), "Foto laden");
    QImage bild(8, 6, QImage::Format_RGB32);
    bild.fill(QColor(200, 30, 40));
    const struct { const char* name; const char* format; const char* art; bool zeigtBild; } faelle[] = {
        {"a.png", "PNG", "png", true},  {"b.PNG", "PNG", "png", true},     {"c.gif", "GIF", "gif", true},
        {"d.JPG", "JPEG", "jpeg", true}, {"e.webp", "PNG", "jpeg", true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString pfad = dir.filePath(f.name);
        QByteArray bytes;
        if (f.format && QByteArray(f.format) == "GIF") {
            // Qt reads GIF but does not write it: the smallest GIF, by hand.
            bytes = QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");
        } else if (f.format) {
            QBuffer puffer(&bytes);
            puffer.open(QIODevice::WriteOnly);
            ASSERT_TRUE(bild.save(&puffer, f.format));
        } else {
            bytes = "kein Bild";
        }
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(bytes);
        datei.close();
        cue("r1").props.remove("photo");
        state->notifyListeners();
        ASSERT_TRUE(warteBis([&] { return !foto->hatBild(); }));
        foto->_pick();
        QFileDialog* fd = nullptr;
        ASSERT_TRUE(warteBis([&] { return (fd = fenster->findChild<QFileDialog*>("cue-foto-datei")) && fd->isVisible(); }));
        EXPECT_TRUE(fd->testOption(QFileDialog::DontUseNativeDialog) || fd->isVisible());
        imDateiDialogWaehlen(fd, pfad);
        static_cast<QDialog*>(fd)->accept();
        const QString erwartet =
            QStringLiteral("data:image/") + f.art + QStringLiteral(";base64,") + QString::fromLatin1(bytes.toBase64());
        ASSERT_TRUE(warteBis([&] { return cue("r1").props.value("photo") == erwartet; }));
        // The stored URL decodes to the file's bytes.
        const QString url = cue("r1").props.value("photo");
        EXPECT_EQ(QByteArray::fromBase64(url.mid(url.lastIndexOf(',') + 1).toLatin1()), bytes);
        ASSERT_TRUE(warteBis([&] { return foto->hatBild() == f.zeigtBild; }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A file that does not read as a picture is refused; the photo before it stays.
TEST_F(KartenAnsichtTest, FotoOhneBildBleibtBeimAlten) {
    auto* d = details("r1");
    cue("r1").props.insert("photo", "data:image/png;base64,AAAA");
    state->notifyListeners();
    const QString pfad = dir.filePath("f.png");
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.write("kein Bild");
    datei.close();
    d->foto()->_pick();
    QFileDialog* fd = nullptr;
    ASSERT_TRUE(warteBis([&] { return (fd = fenster->findChild<QFileDialog*>("cue-foto-datei")) && fd->isVisible(); }));
    imDateiDialogWaehlen(fd, pfad);
    static_cast<QDialog*>(fd)->accept();
    EXPECT_EQ(hinweis(), "Foto laden fehlgeschlagen: Die Datei ist kein lesbares Bild");
    EXPECT_EQ(cue("r1").props.value("photo"), "data:image/png;base64,AAAA");
}

TEST_F(KartenAnsichtTest, FotoDateiVerschwundenMeldetUndSpeichertNichts) {
    auto* d = details("r1");
    const QString pfad = dir.filePath("weg.png");
    QImage bild(4, 4, QImage::Format_RGB32);
    bild.fill(Qt::blue);
    ASSERT_TRUE(bild.save(pfad, "PNG"));
    d->foto()->_pick();
    QFileDialog* fd = nullptr;
    ASSERT_TRUE(warteBis([&] { return (fd = fenster->findChild<QFileDialog*>("cue-foto-datei")) && fd->isVisible(); }));
    imDateiDialogWaehlen(fd, pfad);
    static_cast<QDialog*>(fd)->accept();
    // Removed between choosing and reading.
    ASSERT_TRUE(QFile::remove(pfad));
    EXPECT_TRUE(hinweis().startsWith("Foto laden fehlgeschlagen: "));
    EXPECT_FALSE(cue("r1").props.contains("photo"));
}

TEST_F(KartenAnsichtTest, FotoAnsehenUndEntfernen) {
    QImage bild(4, 4, QImage::Format_RGB32);
    bild.fill(Qt::green);
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    cue("r1").props.insert("photo", "data:image/png;base64," + QString::fromLatin1(bytes.toBase64()));
    auto* d = details("r1");
    EXPECT_TRUE(d->foto()->hatBild());
    EXPECT_EQ(d->foto()->toolTip(), "Foto ansehen");
    d->foto()->_view();
    QDialog* dlg = nullptr;
    ASSERT_TRUE(warteBis([&] { return (dlg = fenster->findChild<QDialog*>("cue-foto-dialog")) && dlg->isVisible(); }));
    QTest::mouseClick(dlg->findChild<QPushButton*>("foto-entfernen"), Qt::LeftButton);
    EXPECT_FALSE(cue("r1").props.contains("photo"));
    // A value that does not decode shows as no photo.
    cue("r1").props.insert("photo", "data:image/png;base64,@@@");
    state->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return !d->foto()->hatBild(); }));
}

TEST_F(KartenAnsichtTest, ParameterZeileJeGewerk) {
    CueParamControllers ctrl;
    EXPECT_TRUE(cueParamFields("sonstige", ctrl).isEmpty());
    EXPECT_TRUE(cueParamFields("pyro", ctrl).isEmpty());
    const struct { const char* gewerk; int felder; } zeilen[] = {
        {"licht", 3}, {"audio", 3}, {"video", 3}, {"technik", 3}, {"requisiten", 2},
    };
    for (const auto& z : zeilen) {
        const QList<QWidget*> teile = cueParamFields(z.gewerk, ctrl);
        ASSERT_EQ(teile.size(), 2) << z.gewerk;
        EXPECT_EQ(teile[1]->findChildren<QLineEdit*>().size(), z.felder) << z.gewerk;
        qDeleteAll(teile);
    }
    // The inputs outlive the rows they were placed in.
    ASSERT_TRUE(ctrl.fadeIn);

    // Numbers as the language reads them: "1,5" is one and a half in German.
    ctrl.fadeIn->setText("2");
    ctrl.delay->setText("1,5");
    applyCueParams(*state, "s1", "q1", "licht", ctrl);
    EXPECT_EQ(cue("q1").fadeIn, 2.0);
    EXPECT_FALSE(cue("q1").fadeOut.has_value());
    EXPECT_EQ(cue("q1").fadeDelay, 1.5);
    EXPECT_TRUE(cue("q1").fadeLinked);
    // In and Out given apart are not linked: the next In would overwrite Out.
    ctrl.fadeIn->setText("8");
    ctrl.fadeOut->setText("3");
    applyCueParams(*state, "s1", "q1", "licht", ctrl);
    EXPECT_EQ(cue("q1").fadeOut, 3.0);
    EXPECT_FALSE(cue("q1").fadeLinked);
    ctrl.fadeOut->clear();

    ctrl.length->setText("2:05");
    applyCueParams(*state, "s1", "a1", "audio", ctrl);
    EXPECT_EQ(cue("a1").lengthMs, 125000);
    ctrl.length->clear();
    cue("a1").lengthMs = 7;
    applyCueParams(*state, "s1", "a1", "audio", ctrl);
    EXPECT_EQ(cue("a1").lengthMs, 7);

    ctrl.duration->setText(" 12 ");
    ctrl.target->setText("4 m");
    applyCueParams(*state, "s1", "t1", "technik", ctrl);
    EXPECT_EQ(cue("t1").props.value("dauer"), "12");
    EXPECT_EQ(cue("t1").props.value("ziel"), "4 m");
    EXPECT_FALSE(cue("t1").props.contains("speed"));

    // Texts typed for light, then the department switched: only placement and exit.
    ctrl.fadeOut->setText("9");
    ctrl.standby->setText("Tisch SR");
    applyCueParams(*state, "s1", "r1", "requisiten", ctrl);
    EXPECT_EQ(cue("r1").props.value("bereitstellung"), "Tisch SR");
    EXPECT_FALSE(cue("r1").fadeOut.has_value());
    const Cue vorher = cue("s1c");
    applyCueParams(*state, "s1", "s1c", "sonstige", ctrl);
    EXPECT_EQ(cue("s1c"), vorher);
    ctrl.dispose();
    EXPECT_FALSE(ctrl.fadeIn);
}

TEST_F(KartenAnsichtTest, TagZeileSetzenHinzufuegenUndFremdeWerte) {
    auto* z = zeigen(new TagRow("moods", "Stimmung", *state, "s1", "q1", fenster.get()));
    ASSERT_FALSE(z->etiketten().isEmpty());
    const QString label = z->etiketten().first();
    EXPECT_FALSE(cue("q1").tagValues.contains("moods"));
    QTest::mouseClick(z->chipFlaeche(), Qt::LeftButton, {}, z->chipRect(label).center());
    EXPECT_EQ(cue("q1").tagValues.value("moods"), QStringList{label});
    // No lightning in "moods".
    EXPECT_FALSE(z->chipWirkt(label));

    QTest::mouseClick(z->addKnopf(), Qt::LeftButton);
    EXPECT_TRUE(z->adding());
    QTest::keyClicks(z->addFeld(), "  ");
    QTest::keyClick(z->addFeld(), Qt::Key_Return);
    EXPECT_FALSE(z->adding());
    QTest::mouseClick(z->addKnopf(), Qt::LeftButton);
    QTest::keyClicks(z->addFeld(), " Nebelwand ");
    QTest::keyClick(z->addFeld(), Qt::Key_Return);
    EXPECT_TRUE(cue("q1").tagValues.value("moods").contains("Nebelwand"));
    ASSERT_TRUE(warteBis([&] { return z->etiketten().contains("Nebelwand"); }));

    // Stray values of the video device section: grey, own tooltip, a tap removes them.
    VideoOutput o;
    o.device = "Beamer";
    o.surface = "Prospekt";
    state->currentProduction()->videoOutputs = {o};
    cue("q1").tagValues.insert("vi_geraet", {"Prospekt", "Alt"});
    auto* v = zeigen(new TagRow("vi_geraet", "Ausspielgerät", *state, "s1", "q1", fenster.get()));
    ASSERT_TRUE(v->chipFremd("Alt"));
    ASSERT_TRUE(warteBis([&] { return v->chipRect("Alt").isValid(); }));
    EXPECT_FALSE(v->chipFremd("Prospekt"));
    EXPECT_TRUE(v->chipTip("Alt").startsWith("Heißt zu keiner Ausgabe im Ausgabenplan."));
    EXPECT_FALSE(v->chipMitWeg("Alt"));
    QTest::mouseClick(v->chipFlaeche(), Qt::LeftButton, {}, v->chipRect("Alt").center());
    EXPECT_EQ(cue("q1").tagValues.value("vi_geraet"), QStringList{"Prospekt"});
    ASSERT_TRUE(warteBis([&] { return !v->etiketten().contains("Alt"); }));
}

TEST_F(KartenAnsichtTest, TagDialogWirkungenUndVorschlag) {
    auto* z = zeigen(new TagRow("tech", "Technik", *state, "s1", "q1", fenster.get()));
    ASSERT_TRUE(z->etiketten().contains("follow"));
    ASSERT_TRUE(z->chipWirkt("follow"));
    EXPECT_EQ(z->chipTip("follow"), "Legt im Verfolgerplan einen Einsatz an, mit dem Cue als Von und seiner Rolle als Wen.");
    z->_etikettFenster("follow");
    _EtikettFenster* d = z->fenster();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(warteBis([&] { return d->isVisible(); }));
    EXPECT_EQ(d->objectName(), "etikett-fenster");
    QCheckBox* verfolger = d->haken("verfolger");
    ASSERT_NE(verfolger, nullptr);
    EXPECT_EQ(verfolger->objectName(), "etikett-wirkung-verfolger");
    EXPECT_EQ(verfolger->text(), "Einsatz im Verfolgerplan");
    EXPECT_TRUE(verfolger->isChecked());
    auto* vorschlag = d->findChild<QPushButton*>("etikett-vorschlag");
    EXPECT_FALSE(vorschlag->isVisible());

    verfolger->click();
    EXPECT_EQ(wirkungenVonHand(state->currentProduction(), "tech", "follow"), QStringList{});
    ASSERT_TRUE(warteBis([&] { return vorschlag->isVisible(); }));
    ASSERT_TRUE(warteBis([&] { return !z->chipWirkt("follow"); }));

    // Ticking a safety kind keeps the list order: E without k, then k.
    d->haken(Wirkung::sicher(SicherheitsArt::laser))->click();
    EXPECT_EQ(wirkungenVonHand(state->currentProduction(), "tech", "follow"),
              QStringList{Wirkung::sicher(SicherheitsArt::laser)});

    QTest::mouseClick(vorschlag, Qt::LeftButton);
    EXPECT_FALSE(wirkungenVonHand(state->currentProduction(), "tech", "follow").has_value());
    ASSERT_TRUE(warteBis([&] { return d->haken("verfolger")->isChecked() && !vorschlag->isVisible(); }));

    // A colour from the grid is stored; the dialog stays.
    QTest::mouseClick(d->farbGitter()->kreis(0), Qt::LeftButton);
    bool gefunden = false;
    for (const TagDef& t : state->visibleTags("tech"))
        if (t.label == "follow") gefunden = t.color == int64_t(0xFFA32D2D);
    EXPECT_TRUE(gefunden);
    ASSERT_TRUE(warteBis([&] { return d->farbGitter()->aktuell() == 0xFFA32D2D; }));
    EXPECT_TRUE(d->isVisible());
    QTest::mouseClick(d->findChild<QPushButton*>("etikett-fertig"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return !z->fenster() || !z->fenster()->isVisible(); }));
}

// The "×" is painted with its chip and takes its own clicks: a click on it removes,
// a click beside it is the chip's, a press on it released elsewhere does nothing, and
// it shows its own tip.
TEST_F(KartenAnsichtTest, ChipWegNimmtSeineEigenenKlicks) {
    auto* chip = zeigen(new KartenChip(fenster.get()));
    chip->setText(QStringLiteral("Lee 019"));
    chip->setToolTip(QStringLiteral("Chip"));
    int klicks = 0, weg = 0;
    chip->onKlick = [&] { ++klicks; };
    chip->onWeg = [&] { ++weg; };
    EXPECT_TRUE(chip->wegRect().isEmpty());
    const int ohne = chip->sizeHint().width();
    chip->setWeg(true, QStringLiteral("Filter entfernen"));
    ASSERT_TRUE(warteBis([&] { return chip->width() == chip->sizeHint().width(); }));
    EXPECT_GT(chip->width(), ohne);
    const QRect r = chip->wegRect();
    ASSERT_TRUE(chip->rect().contains(r));

    QTest::mouseClick(chip, Qt::LeftButton, {}, r.center());
    EXPECT_EQ(weg, 1);
    EXPECT_EQ(klicks, 0);
    QTest::mouseClick(chip, Qt::LeftButton, {}, QPoint(4, chip->height() / 2));
    EXPECT_EQ(weg, 1);
    EXPECT_EQ(klicks, 1);
    QTest::mousePress(chip, Qt::LeftButton, {}, r.center());
    QTest::mouseRelease(chip, Qt::LeftButton, {}, QPoint(4, chip->height() / 2));
    EXPECT_EQ(weg, 1);
    EXPECT_EQ(klicks, 1);

    QHelpEvent aufWeg(QEvent::ToolTip, r.center(), chip->mapToGlobal(r.center()));
    QCoreApplication::sendEvent(chip, &aufWeg);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Filter entfernen"));
    QToolTip::hideText();
    chip->setWeg(false);
    EXPECT_TRUE(chip->wegRect().isEmpty());
    QTest::mouseClick(chip, Qt::LeftButton, {}, r.center());
    EXPECT_EQ(weg, 1);
    EXPECT_EQ(klicks, 2);
}

// The tags of a row are painted by its chip area: each chip takes its own click, its
// "×" its own (a press on it released elsewhere does nothing), a long press or a
// secondary click opens the tag dialog, and each shows its own tip; between the chips
// a click is no chip's.
TEST_F(KartenAnsichtTest, GemalteEtikettenNehmenIhreEigenenKlicks) {
    auto* z = zeigen(new TagRow("tech", "Technik", *state, "s1", "q1", fenster.get()));
    QWidget* f = z->chipFlaeche();
    ASSERT_GE(z->etiketten().size(), 2);
    const QString erstes = z->etiketten().at(0);
    const QString zweites = z->etiketten().at(1);
    ASSERT_TRUE(warteBis([&] { return z->chipRect(zweites).isValid() && f->rect().contains(z->chipRect(zweites)); }));
    const QRect a = z->chipRect(erstes);
    const QRect b = z->chipRect(zweites);
    ASSERT_EQ(a.top(), b.top());
    ASSERT_LT(a.right(), b.left());
    const auto werte = [&] { return cue("q1").tagValues.value("tech"); };
    const QStringList vorher = werte();

    struct Fall {
        const char* was;
        QPoint druck;
        QPoint los;
        QStringList danach;
    };
    QStringList mitErstem = vorher;
    if (mitErstem.contains(erstes)) mitErstem.removeAll(erstes);
    else mitErstem << erstes;
    const QRect weg = z->chipWegRect(erstes);
    ASSERT_TRUE(a.contains(weg));
    const Fall faelle[] = {
        {"between the chips", QPoint((a.right() + b.left()) / 2, a.center().y()), {}, vorher},
        {"pressed on the chip, released on the next", QPoint(a.left() + 4, a.center().y()), b.center(), vorher},
        {"pressed on the \u00d7, released beside it", weg.center(), QPoint(a.left() + 4, a.center().y()), vorher},
        {"on the chip", QPoint(a.left() + 4, a.center().y()), {}, mitErstem},
    };
    for (const Fall& fall : faelle) {
        QTest::mousePress(f, Qt::LeftButton, {}, fall.druck);
        QTest::mouseRelease(f, Qt::LeftButton, {}, fall.los.isNull() ? fall.druck : fall.los);
        QStringList ist = werte();
        QStringList soll = fall.danach;
        ist.sort();
        soll.sort();
        EXPECT_EQ(ist, soll) << fall.was;
    }

    // The "×" asks before it removes the tag from the section.
    QTest::mouseClick(f, Qt::LeftButton, {}, z->chipWegRect(erstes).center());
    QDialog* d = nullptr;
    ASSERT_TRUE(warteBis([&] { return (d = fenster->findChild<QDialog*>("etikett-loeschen-dialog")) && d->isVisible(); }));
    d->reject();

    // Tip of the chip under the pointer, none between the chips.
    QToolTip::hideText();
    QHelpEvent aufChip(QEvent::ToolTip, z->chipRect("follow").center(), f->mapToGlobal(z->chipRect("follow").center()));
    QCoreApplication::sendEvent(f, &aufChip);
    EXPECT_EQ(QToolTip::text(), z->chipTip("follow"));
    QToolTip::hideText();

    // A secondary click and a long press open the tag dialog.
    QContextMenuEvent menue(QContextMenuEvent::Mouse, b.center(), f->mapToGlobal(b.center()));
    QCoreApplication::sendEvent(f, &menue);
    ASSERT_TRUE(warteBis([&] { return z->fenster() && z->fenster()->isVisible(); }));
    z->fenster()->close();
    ASSERT_TRUE(warteBis([&] { return !z->fenster(); }));
    const QStringList vorLang = werte();
    QTest::mousePress(f, Qt::LeftButton, {}, b.center());
    ASSERT_TRUE(warteBis([&] { return z->fenster() && z->fenster()->isVisible(); }));
    QTest::mouseRelease(f, Qt::LeftButton, {}, b.center());
    EXPECT_EQ(werte(), vorLang);
    z->fenster()->close();
}

TEST_F(KartenAnsichtTest, TagLoeschenFragtErst) {
    auto* z = zeigen(new TagRow("tech", "Technik", *state, "s1", "q1", fenster.get()));
    cue("q1").tagValues.insert("tech", {"haze"});
    z->_confirmDeleteTag("haze");
    QDialog* d = nullptr;
    ASSERT_TRUE(warteBis([&] { return (d = fenster->findChild<QDialog*>("etikett-loeschen-dialog")) && d->isVisible(); }));
    QPushButton* entfernen = nullptr;
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text() == "Entfernen") entfernen = b;
    ASSERT_NE(entfernen, nullptr);
    QTest::mouseClick(entfernen, Qt::LeftButton);
    EXPECT_FALSE(cue("q1").tagValues.value("tech").contains("haze"));
    ASSERT_TRUE(warteBis([&] { return !z->etiketten().contains("haze"); }));
}

TEST_F(KartenAnsichtTest, RollenChipsVorschlagUndNeueRolle) {
    Cue& c = cue("a1");
    c.title = "Mikro Boten";
    auto* z = zeigen(new CueRollenZeile(*state, "s1", "a1", fenster.get()));
    // The role without name and actor gets no chip.
    EXPECT_EQ(z->chips().size(), 2);
    ASSERT_NE(z->findChild<KartenChip*>("cue-rolle-vorschlag-bote"), nullptr);
    ASSERT_NE(z->findChild<KartenChip*>("cue-rolle-marie"), nullptr);
    EXPECT_FALSE(z->erkanntKnopf()->isVisible());

    QTest::mouseClick(z->findChild<KartenChip*>("cue-rolle-marie"), Qt::LeftButton);
    EXPECT_EQ(c.rollen, (QStringList{"bote", "marie"}));
    ASSERT_TRUE(warteBis([&] { return z->findChild<KartenChip*>("cue-rolle-gewaehlt-marie") != nullptr; }));
    QTest::mouseClick(z->findChild<KartenChip*>("cue-rolle-gewaehlt-bote"), Qt::LeftButton);
    EXPECT_EQ(c.rollen, QStringList{"marie"});
    ASSERT_TRUE(warteBis([&] { return z->erkanntKnopf()->isVisible(); }));
    EXPECT_EQ(z->erkanntKnopf()->text(), "Erkannt: Bote");
    QTest::mouseClick(z->erkanntKnopf(), Qt::LeftButton);
    EXPECT_FALSE(c.rollen.has_value());

    // A new role by name; an existing name in other case takes that role.
    QTest::mouseClick(z->neuChip(), Qt::LeftButton);
    ASSERT_TRUE(z->adding());
    QTest::keyClicks(z->neuFeld(), "MARIE");
    QTest::keyClick(z->neuFeld(), Qt::Key_Return);
    EXPECT_FALSE(z->adding());
    EXPECT_EQ(state->currentProduction()->roles.size(), 3);
    EXPECT_EQ(c.rollen, (QStringList{"bote", "marie"}));
    QTest::mouseClick(z->neuChip(), Qt::LeftButton);
    QTest::keyClicks(z->neuFeld(), "Woyzeck");
    QTest::keyClick(z->neuFeld(), Qt::Key_Return);
    EXPECT_EQ(state->currentProduction()->roles.size(), 4);
    ASSERT_TRUE(warteBis([&] { return z->chips().size() == 3; }));
    QTest::mouseClick(z->neuChip(), Qt::LeftButton);
    QTest::keyClicks(z->neuFeld(), "   ");
    QTest::keyClick(z->neuFeld(), Qt::Key_Return);
    EXPECT_EQ(state->currentProduction()->roles.size(), 4);
}
