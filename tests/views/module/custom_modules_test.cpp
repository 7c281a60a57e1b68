// The module board and the module bodies offscreen: the vocabulary tables, the board's
// empty state and tiles, drops of files sorted into modules with the link-or-copy
// question answered, a copy that fails, the templates menu, and fields that keep the
// typed text while the state notifies but never write into a row that moved up.

#include "gemeinsam/warten.h"
#include "l10n/app_localizations.h"
#include "models/custom_module.h"
#include "providers/app_state.h"
#include "providers/module/app_state_module_ops.h"
#include "providers/tafel/app_state_tafel_ops.h"
#include "providers/beispiel/demo_produktion.h"
#include "utils/absturz/crash_log.h"
#include "utils/dateien/speichern.h"
#include "views/dialoge/hinweise.h"
#include "views/module/custom_modules.h"
#include "views/module/datei_vorschau.h"
#include "views/module/kosten_ansichten.h"
#include "views/module/modul_felder.h"
#include "views/module/modul_koerper.h"
#include "views/module/modul_vokabular.h"
#include "views/felder/stand_feld.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QDialog>
#include <QToolButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kulisso::test {
namespace {

namespace mOps = AppStateModuleOps;

// Answers the next modal dialog by clicking the button with that object name.
void antworte(const QString& knopf) {
    // A zero timer only queues the click: it runs once an event loop turns, either the dialog's
    // own or that of a waiting test. The call must therefore come before the one that blocks.
    QTimer::singleShot(0, [knopf] {
        (void)warteBis([] { return QApplication::activeModalWidget() != nullptr; });
        // The outcome of the wait is thrown away above, so the widget is asked for again here. If
        // no dialog came up in time this is null and nothing is clicked.
        QWidget* d = QApplication::activeModalWidget();
        if (!d) return;
        // The dialogs mix two kinds of button. A Hoverable gets a mouse click at its centre, a
        // QPushButton is clicked through its own slot. A name that fits neither leaves the dialog
        // open.
        if (auto* h = d->findChild<Hoverable*>(knopf)) {
            QTest::mouseClick(h, Qt::LeftButton, {}, h->rect().center());
            return;
        }
        if (auto* b = d->findChild<QPushButton*>(knopf)) b->click();
    });
}

// Gives a test its own data folder, state and window. Boards and message host are children of the
// window and refer to the state, which sets the order of teardown.
class ModulAnsichten : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here ends SetUp, and googletest then skips the test body, so no test
        // runs without a folder to write to.
        ASSERT_TRUE(ordner.isValid());
        CrashLog::neuerLauf();
        CrashLog::init(QStringLiteral("test"), QStringLiteral("0"), ordner.filePath(QStringLiteral("log")));
        s = std::make_unique<AppState>(ordner.filePath(QStringLiteral("daten")));
        s->init();
        // The tests compare German texts such as "noch leer" or "1 / 2 erledigt", so the language
        // is set explicitly and does not depend on the machine.
        s->appLocale = QStringLiteral("de");
        setzeSprache(s->appLocale);
        fenster = std::make_unique<QWidget>();
        fenster->resize(1280, 800);
        // The window owns the host; hinweis() finds it again through HinweisHost::von.
        new HinweisHost(fenster.get());
        // "Today" stands still at 1 March 2026, 10:00. Expected day labels and the overdue check
        // depend on this day, so a new date in a test has to be chosen against it.
        setzeModulUhr([] { return QDateTime(QDate(2026, 3, 1), QTime(10, 0)); });
    }
    void TearDown() override {
        // The window goes first, because deleting it deletes the boards, and these hold a
        // reference to the state released on the next line.
        fenster.reset();
        s.reset();
        // Clock and language are set for the whole process, not for the fixture. Without the reset
        // the next test would start with this one's values.
        setzeModulUhr({});
        setzeSprache(QString());
        CrashLog::neuerLauf();
    }
    // Returns a shown board that belongs to the window, so a test must not delete it. The fixed
    // size matters to the tests that compare tile widths or count the tiles in view.
    CustomModulesBoard* brett(const QString& gewerk = QStringLiteral("licht")) {
        auto* b = new CustomModulesBoard(*s, gewerk, QColor(0xFF, 0xC1, 0x07), fenster.get());
        b->resize(1280, 800);
        fenster->show();
        b->show();
        // Builds the first tiles within this call, so a test can look for them by name straight
        // away instead of waiting for the event loop.
        b->sofortAufbauen();
        return b;
    }
    // Writes a small file below "q/" and returns its path. A second call with the same name
    // truncates and rewrites the file. The default content is a single "x": a name ending in .pdf
    // is enough for sorting, the content need not be a PDF.
    QString datei(const QString& name, const QByteArray& inhalt = "x") {
        const QString pfad = ordner.filePath(QStringLiteral("q/") + name);
        QDir().mkpath(QFileInfo(pfad).absolutePath());
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        // The QFile goes out of scope on return, which flushes and closes it, so the caller finds
        // the whole content on disk.
        return pfad;
    }
    // Unlike datei() this writes a picture that can really be decoded. The format is passed apart
    // from the name, so "X.JPG" can be saved as "JPEG" whatever the case of its ending.
    QString bild(const QString& name, const char* format) {
        QImage b(40, 30, QImage::Format_RGB32);
        b.fill(Qt::red);
        const QString pfad = ordner.filePath(QStringLiteral("q/") + name);
        QDir().mkpath(QFileInfo(pfad).absolutePath());
        EXPECT_TRUE(b.save(pfad, format));
        return pfad;
    }
    // Text of the message card, or an empty string when there is no host or no card.
    QString hinweis() {
        HinweisHost* h = HinweisHost::von(fenster.get());
        return h && h->karte() ? h->karte()->text() : QString();
    }
    // Returns the first module of "licht" with this title, in board order, or null. Tests look the
    // module up anew after a change to the state instead of keeping the pointer.
    const CustomModule* modulMitTitel(const QString& titel) {
        for (const CustomModule* m : mOps::modulesForGewerk(*s, QStringLiteral("licht")))
            if (m->title == titel) return m;
        return nullptr;
    }
    // Drops the files and waits until the board reports that it is done. The answer is queued
    // first, since the drop may open its question at once. The report is expected after a cancel
    // too, otherwise the wait would run out.
    void ablegen(CustomModulesBoard* b, const QStringList& pfade, const QString& antwort) {
        bool fertig = false;
        antworte(antwort);
        b->dateienAblegen(pfade, [&] { fertig = true; });
        ASSERT_TRUE(warteBis([&] { return fertig; }));
    }

    // Declared first and so destroyed last: the folder is removed only after the state and the
    // window that use it are gone.
    QTemporaryDir ordner;
    std::unique_ptr<AppState> s;
    std::unique_ptr<QWidget> fenster;
};

// Tables and fallbacks need no widgets; the fixture is used for its fixed clock and language.
TEST_F(ModulAnsichten, Vokabular) {
    struct TagFall {
        QDate tag;
        const char* text;
    };
    // Measured against the clock's year 2026: a day in the same year shows no year, another year
    // shows its remainder by 100 without a leading zero. So 2027 gives "27" and 2009 gives "9".
    for (const TagFall& f : {TagFall{{2026, 3, 5}, "05.03."}, TagFall{{2026, 12, 24}, "24.12."},
                             TagFall{{2027, 3, 5}, "05.03.27"}, TagFall{{2009, 3, 5}, "05.03.9"}})
        EXPECT_EQ(_tag(f.tag), QString::fromUtf8(f.text));

    struct PlakettenFall {
        const char* text;
        const char* label;
        QRgb farbe;
    };
    // The label is the ending in capitals, cut to four letters: "numbers" becomes "NUMB" and
    // "pages" becomes "PAGE". A web address is recognised before its ending, so a linked a.pdf is
    // "WEB", and a name without an ending gets a dash. The colours carry a full alpha byte because
    // rgba() returns it as well.
    for (const PlakettenFall& f : {PlakettenFall{"https://x.de/a.pdf", "WEB", 0xFF3FA69A},
                                   PlakettenFall{"/a/Kalkulation.numbers", "NUMB", 0xFF52A05C},
                                   PlakettenFall{"/a/Text.pages", "PAGE", 0xFF4A8FD4},
                                   PlakettenFall{"Notizen", "—", 0xFF8E8D88},
                                   PlakettenFall{"/a/plan.PDF", "PDF", 0xFFCE5B4E}}) {
        SCOPED_TRACE(f.text);
        const Plakette p = _plakette(QString::fromUtf8(f.text));
        EXPECT_EQ(p.label, QString::fromUtf8(f.label));
        EXPECT_EQ(p.farbe.rgba(), f.farbe);
    }
    EXPECT_EQ(customModuleArt(texte(), QStringLiteral("leihe")), QStringLiteral("Leihliste"));
    // A type that is not in the table comes back as its own key. The colour lookup at the end of
    // this test has a similar fallback, the colour passed in.
    EXPECT_EQ(customModuleArt(texte(), QStringLiteral("eigen")), QStringLiteral("eigen"));
    EXPECT_EQ(_fileIcon(QStringLiteral("www.x.de/a.pdf")), ic::link);
    EXPECT_EQ(_fileIcon(QStringLiteral("/a/b.pdf")), ic::picture_as_pdf);
    EXPECT_EQ(modulTypFarbe(QStringLiteral("eigen"), Qt::cyan), QColor(Qt::cyan));
}

TEST_F(ModulAnsichten, LeerUndKacheln) {
    CustomModulesBoard* b = brett();
    // isVisible() is true only if all parents are shown, which brett() has seen to by showing the
    // window.
    EXPECT_TRUE(b->findChild<QWidget*>(QStringLiteral("modul-leer"))->isVisible());
    EXPECT_FALSE(b->findChild<QWidget*>(QStringLiteral("modul-kacheln"))->isVisible());
    auto* tabelle = b->findChild<Hoverable*>(QStringLiteral("modul-neu-table"));
    ASSERT_NE(tabelle, nullptr);
    // The click creates the first module, a table; the note added next is the second. The one for
    // "audio" belongs to another department and must not show up in the list.
    QTest::mouseClick(tabelle, Qt::LeftButton, {}, tabelle->rect().center());
    mOps::addCustomModule(*s, QStringLiteral("licht"), QStringLiteral("note"));
    mOps::addCustomModule(*s, QStringLiteral("audio"), QStringLiteral("note"));
    EXPECT_TRUE(warteBis([&] { return !b->findChild<QWidget*>(QStringLiteral("modul-leer"))->isVisible(); }));
    QList<QWidget*> kacheln;
    for (const CustomModule* m : mOps::modulesForGewerk(*s, QStringLiteral("licht")))
        kacheln << b->findChild<QWidget*>(QStringLiteral("kachel-") + m->id);
    ASSERT_EQ(kacheln.size(), 2);
    // The table's tile takes the width of two tiles and the space between them, hence 549 against
    // 268. Both numbers hold for the board width of 1280 set in brett().
    EXPECT_EQ(kacheln[0]->width(), 549);
    EXPECT_EQ(kacheln[1]->width(), 268);
    EXPECT_EQ(kacheln[1]->findChild<QLabel*>(QStringLiteral("kachel-leer"))->text(), QStringLiteral("noch leer"));
    EXPECT_TRUE(b->findChild<QWidget*>(QStringLiteral("modul-ablage"))->isVisible());
}

// A board of many modules builds the tiles in and near its view, keeping room for the
// rest so the scroll bar shows the whole board; scrolling down builds the rest in module
// order, and an edit of a built tile reaches it.
TEST_F(ModulAnsichten, KachelnEntstehenBeimRollen) {
    Production& p = *s->currentProduction();
    // The modules are put straight into the production and announced once afterwards, instead of
    // sending 120 notices through the add operation.
    for (int i = 0; i < 120; ++i) {
        CustomModule m(QStringLiteral("licht"), QStringLiteral("note"));
        m.title = QStringLiteral("Notiz %1").arg(i);
        m.text = QStringLiteral("Text");
        p.customModules << m;
    }
    s->notifyListeners();
    fenster->resize(1280, 800);
    CustomModulesBoard* b = brett();
    QStringList ids;
    for (const CustomModule* m : mOps::modulesForGewerk(*s, QStringLiteral("licht"))) ids << m->id;
    // Counts the tiles that exist, whether in view or not. Tiles are found by the module id in
    // their object name, so an id without a tile adds 0.
    const auto gebaut = [&] {
        int n = 0;
        for (const QString& id : ids) n += b->findChild<QWidget*>(QStringLiteral("kachel-") + id) != nullptr;
        return n;
    };
    const int anfangs = gebaut();
    // Both bounds are needed: none built would mean an empty board, all 120 would mean that
    // building no longer waits for scrolling.
    EXPECT_GT(anfangs, 0);
    EXPECT_LT(anfangs, 120);
    auto* rollen = b->findChild<QScrollArea*>();
    ASSERT_NE(rollen, nullptr);
    // The scroll bar shows the whole board from the start: room is kept for the tiles
    // not built yet.
    QTest::qWait(10);
    const int laengeAnfangs = rollen->verticalScrollBar()->maximum();
    // Scrolling on to the end builds the rest, a few tiles per turn of the event loop.
    ASSERT_TRUE(warteBis([&] {
        // The end is set anew on each poll, because tiles built in the meantime can change the
        // length and move the end further down.
        rollen->verticalScrollBar()->setValue(rollen->verticalScrollBar()->maximum());
        return gebaut() == 120;
    })) << gebaut();
    QTest::qWait(10);
    const int laenge = rollen->verticalScrollBar()->maximum();
    // The room kept at the start is an estimate, so it need not match exactly. With a final length
    // of 4000, for example, the bar must have started above 3000.
    EXPECT_GT(laengeAnfangs, laenge * 3 / 4);
    QList<QWidget*> folge;
    for (const QString& id : ids) folge << b->findChild<QWidget*>(QStringLiteral("kachel-") + id);
    // Reading order: a tile lies either lower than the one before it, or at the same height and
    // further right.
    for (int i = 1; i < folge.size(); ++i)
        EXPECT_TRUE(folge[i]->y() > folge[i - 1]->y() ||
                    (folge[i]->y() == folge[i - 1]->y() && folge[i]->x() > folge[i - 1]->x()));
    // The last module got its tile only through scrolling, so this shows that tiles built late
    // follow the state as well.
    mOps::setCustomModuleTitle(*s, ids.last(), QStringLiteral("Zuletzt"));
    EXPECT_TRUE(warteBis([&] { return folge.last()->findChild<QLabel*>(QStringLiteral("kachel-titel"))->text() == u"Zuletzt"; }));
}

// A table's tile shows its heads and first four filled rows: a keystroke further down
// keeps the preview as it is, one in the rows shown (or one that empties a shown row,
// or fills the row count) shows at once.
TEST_F(ModulAnsichten, KachelnFolgenNurDemGezeigten) {
    const QString id = mOps::addCustomModule(*s, QStringLiteral("licht"), QStringLiteral("table"));
    for (int i = 0; i < 8; ++i) mOps::addModuleRow(*s, id);
    for (int i = 0; i < 10; ++i) mOps::setModuleCell(*s, id, i, 0, QStringLiteral("Zeile %1").arg(i));
    CustomModulesBoard* b = brett();
    QWidget* kachel = b->findChild<QWidget*>(QStringLiteral("kachel-") + id);
    ASSERT_NE(kachel, nullptr);
    // Collects the labels the tile shows, leaving out its title. Within this test the name hides
    // the texte() function used elsewhere for the translations.
    const auto texte = [&] {
        QStringList r;
        for (QLabel* l : kachel->findChildren<QLabel*>())
            if (l->isVisibleTo(kachel) && !l->text().isEmpty() && l->objectName() != u"kachel-titel") r << l->text();
        return r;
    };
    // A QPointer turns null when its label is deleted. A rebuilt preview can therefore be told
    // from a kept one, even if both show the same text.
    const auto erster = [&] {
        for (QLabel* l : kachel->findChildren<QLabel*>())
            if (l->text() == u"Zeile 0" && l->isVisibleTo(kachel)) return QPointer<QLabel>(l);
        return QPointer<QLabel>();
    };
    const QPointer<QLabel> vorher = erster();
    ASSERT_TRUE(vorher);
    // Ten filled rows less the four shown leave "+ 6".
    EXPECT_TRUE(texte().contains(QStringLiteral("+ 6")));

    // Row 8 is already filled and lies below the four shown, so neither the preview nor the count
    // of further rows changes.
    mOps::setModuleCell(*s, id, 8, 1, QStringLiteral("weiter unten"));
    QTest::qWait(10);
    // Carries out deletions that are still queued. Otherwise a replaced label might still exist
    // and the check below would pass by mistake.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vorher) << "the preview was rebuilt for a row it does not show";

    mOps::setModuleCell(*s, id, 1, 0, QStringLiteral("Neu oben"));
    QTest::qWait(10);
    EXPECT_TRUE(texte().contains(QStringLiteral("Neu oben")));

    // With row 0 empty nine filled rows remain. Rows 1 to 4 are now shown, so "Zeile 4" moves up
    // into the preview and 9 - 4 leaves "+ 5".
    mOps::setModuleCell(*s, id, 0, 0, QString());
    QTest::qWait(10);
    EXPECT_FALSE(texte().contains(QStringLiteral("Zeile 0")));
    EXPECT_TRUE(texte().contains(QStringLiteral("Zeile 4")));
    EXPECT_TRUE(texte().contains(QStringLiteral("+ 5")));

    // A budget tile shows the department's totals: a price typed in another module moves
    // what it has left.
    AppStateTafelOps::tafelBudgetSetzen(*s, QStringLiteral("licht"), 1000.0);
    // Two budget modules in the same department: one tile is watched, the other module gets the
    // price.
    const QString budget = mOps::addCustomModule(*s, QStringLiteral("licht"), QStringLiteral("budget"));
    const QString andere = mOps::addCustomModule(*s, QStringLiteral("licht"), QStringLiteral("budget"));
    QTest::qWait(10);
    QWidget* budgetKachel = b->findChild<QWidget*>(QStringLiteral("kachel-") + budget);
    ASSERT_NE(budgetKachel, nullptr);
    const auto betraege = [&] {
        QStringList r;
        for (QLabel* l : budgetKachel->findChildren<QLabel*>(QStringLiteral("betrag")))
            if (l->isVisibleTo(budgetKachel)) r << l->text();
        return r.join(QLatin1Char(' '));
    };
    const QString vorDerAenderung = betraege();
    // An item of 250 against the budget of 1000 leaves 750, which the tile of the untouched module
    // has to show.
    mOps::modulAendern(*s, andere, [](CustomModule& m) { m.posten = {KostenPosten{.text = QStringLiteral("LED"), .preis = 250}}; });
    EXPECT_TRUE(warteBis([&] { return betraege().contains(QStringLiteral("750")); })) << betraege().toStdString();
    EXPECT_NE(betraege(), vorDerAenderung);
}

// Follows several drops on one board; the later counts build on the modules the earlier drops left
// behind.
TEST_F(ModulAnsichten, AblegenSortiertNachArt) {
    CustomModulesBoard* b = brett();
    const QStringList pfade = {bild(QStringLiteral("X.JPG"), "JPEG"), bild(QStringLiteral("b.png"), "PNG"),
                               bild(QStringLiteral("c.bmp"), "BMP"), datei(QStringLiteral("a.pdf")),
                               datei(QStringLiteral("b.pdf"))};
    ablegen(b, pfade, QStringLiteral("frage-link"));
    const QList<const CustomModule*> module = mOps::modulesForGewerk(*s, QStringLiteral("licht"));
    // Five files of two kinds make two modules, one for the pictures and one for the PDFs.
    ASSERT_EQ(module.size(), 2);
    EXPECT_EQ(module[0]->title, QStringLiteral("Bilder"));
    ASSERT_EQ(module[0]->photos.size(), 3);
    // Pictures are embedded as data even though the answer was to link. The type in the prefix is
    // the file's ending in lower case, so "X.JPG" gives "image/jpg".
    EXPECT_TRUE(module[0]->photos[0].data.startsWith(QStringLiteral("data:image/jpg;base64,")));
    EXPECT_EQ(module[1]->title, QStringLiteral("PDFs"));
    // A linked file's row holds its name and the original path, in the order of the drop.
    EXPECT_EQ(module[1]->rows, (QList<QStringList>{{"a.pdf", pfade[3]}, {"b.pdf", pfade[4]}}));
    EXPECT_EQ(hinweis(), QStringLiteral("5 Dateien abgelegt"));

    // A second drop reuses "PDFs"; once it is renamed a new one is made. Files without a
    // known extension go to "Dateien".
    ablegen(b, {datei(QStringLiteral("c.pdf"))}, QStringLiteral("frage-link"));
    // Two rows from the first drop and one from this make three.
    EXPECT_EQ(modulMitTitel(QStringLiteral("PDFs"))->rows.size(), 3);
    // The target is found by its title, so renaming takes the module out of the running for later
    // drops.
    mOps::setCustomModuleTitle(*s, modulMitTitel(QStringLiteral("PDFs"))->id, QStringLiteral("Riders"));
    ablegen(b, {datei(QStringLiteral("d.pdf")), datei(QStringLiteral("a.tar.gz")), datei(QStringLiteral("ohne"))},
            QStringLiteral("frage-link"));
    // The new "PDFs" holds d.pdf alone; the three earlier rows stay with "Riders".
    EXPECT_EQ(modulMitTitel(QStringLiteral("PDFs"))->rows.size(), 1);
    EXPECT_EQ(modulMitTitel(QStringLiteral("Dateien"))->rows.size(), 2);

    // A picture that cannot be read goes to "Dateien" as a link.
    const QString fehlt = ordner.filePath(QStringLiteral("q/fehlt.png"));
    ablegen(b, {fehlt}, QStringLiteral("frage-link"));
    // The file was never created, so there is nothing to embed. Its row still carries name and
    // path.
    EXPECT_EQ(modulMitTitel(QStringLiteral("Dateien"))->rows.last(), (QStringList{"fehlt.png", fehlt}));

    // Cancelling adds nothing; blank paths ask nothing.
    const int vorher = int(mOps::modulesForGewerk(*s, QStringLiteral("licht")).size());
    ablegen(b, {bild(QStringLiteral("e.png"), "PNG")}, QStringLiteral("frage-abbrechen"));
    bool fertig = false;
    // No answer is queued here, so a question would stay unanswered. The callback has to run
    // before the call returns, since the flag is checked without waiting.
    b->dateienAblegen({QStringLiteral("  "), QString()}, [&] { fertig = true; });
    EXPECT_TRUE(fertig);
    EXPECT_EQ(mOps::modulesForGewerk(*s, QStringLiteral("licht")).size(), vorher);
}

// A files module naming a picture, a FIFO and a sparse 10 GB picture: the tile stands at
// once with a badge per row; only the picture becomes a miniature, decoded off this
// thread; the previews above the rows give placeholders for the other two.
TEST_F(ModulAnsichten, DateiListeMitFifoUndRiesigerDatei) {
    const QString png = bild(QStringLiteral("a.png"), "PNG");
    const QString fifo = ordner.filePath(QStringLiteral("q/fifo.png"));
    // Opening a FIFO for reading blocks until someone writes to it. Code that opens it like an
    // ordinary file would hang, and on the interface thread it would take the window with it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The content is the PNG signature, so neither the name nor the first bytes give the file away
    // as something other than a picture.
    const QString gross = datei(QStringLiteral("gross.png"), "\x89PNG\r\n\x1a\n");
    // Extending the file leaves a hole that takes hardly any disk space where the file system
    // supports it. The LL keeps the product, 10737418240, from overflowing a 32-bit int.
    ASSERT_TRUE(QFile::resize(gross, 10LL * 1024 * 1024 * 1024));
    const QString id = mOps::addCustomModule(*s, QStringLiteral("licht"), QStringLiteral("links"));
    for (const QString& p : {png, fifo, gross}) mOps::addModuleFileLink(*s, id, p);
    CustomModulesBoard* b = brett();
    QWidget* kachel = b->findChild<QWidget*>(QStringLiteral("kachel-") + id);
    ASSERT_NE(kachel, nullptr);
    // Names of the badges and miniatures now visible. A row shows one or the other, so the total
    // stays at three while the mix changes.
    const auto namen = [&] {
        QStringList r;
        for (QLabel* l : kachel->findChildren<QLabel*>())
            if (l->isVisible() && (l->objectName() == u"plakette" || l->objectName() == u"miniatur")) r << l->objectName();
        return r;
    };
    // Each row comes with its badge; the picture's turns into its miniature once decoded.
    ASSERT_TRUE(warteBis([&] { return namen().size() == 3; })) << namen().join(',').toStdString();
    ASSERT_TRUE(warteBis([&] { return namen().count(QStringLiteral("miniatur")) == 1; })) << namen().join(',').toStdString();
    QList<DateiVorschau*> daumen;
    for (DateiVorschau* d : kachel->findChildren<DateiVorschau*>(QStringLiteral("kachel-daumen")))
        if (d->isVisible()) daumen << d;
    ASSERT_EQ(daumen.size(), 3);
    for (DateiVorschau* d : daumen) {
        // A preview also counts as loaded when it ends in a placeholder, so this wait finishes for
        // the FIFO and the huge file too. Whether there is a picture is asked separately.
        ASSERT_TRUE(warteBis([&] { return d->geladen(); }));
        EXPECT_EQ(d->hatBild(), d->pfad() == png) << d->pfad().toStdString();
    }
    // Leaves time for a late decoding result: the two other rows must still have their badges
    // afterwards.
    QTest::qWait(50);
    EXPECT_EQ(namen().count(QStringLiteral("plakette")), 2);
}

// A photo picked for a photos module is read off the interface thread and kept only
// when it is a picture of an offered format: an SVG named .png and a FIFO are refused
// with the reason, a PNG is kept.
TEST_F(ModulAnsichten, FotoWaehlenNurAlsBild) {
    const QString id = mOps::addCustomModule(*s, QStringLiteral("licht"), QStringLiteral("photos"));
    const CustomModule* m = mOps::_module(std::as_const(*s), id);
    ASSERT_NE(m, nullptr);
    ModulKoerper* k = koerperFuer(*s, *m, QColor(0xFF, 0xC1, 0x07), false);
    ASSERT_NE(k, nullptr);
    // The window takes ownership of the body. setParent also hides a widget, which is why it is
    // shown explicitly below.
    k->setParent(fenster.get());
    fenster->show();
    k->show();
    const QString fifo = ordner.filePath(QStringLiteral("q/fifo.png"));
    // mkfifo creates no folders, and at this point no helper has made "q/" yet.
    QDir().mkpath(ordner.filePath(QStringLiteral("q")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Fall {
        QString pfad;
        int fotos;
        QString hinweis;
    };
    // The order counts, because all cases use the same module and the number is its total. The
    // refused files come first and leave it at 0, the real picture then brings it to 1.
    const QList<Fall> faelle = {
        {datei(QStringLiteral("bild.png"), "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>"), 0,
         QStringLiteral("Foto laden fehlgeschlagen: Die Datei ist kein lesbares Bild")},
        {fifo, 0, QStringLiteral("Foto laden fehlgeschlagen: Die Datei lässt sich nicht lesen")},
        {bild(QStringLiteral("echt.png"), "PNG"), 1, QString()},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.pfad.toStdString());
        DateiDialoge d;
        // Stands in for the system's file dialog and returns the path at once. The path is copied
        // into the function, so it does not depend on the loop variable.
        d.oeffnen = [pfad = f.pfad](const OeffnenAnfrage&) { return std::optional<QString>(pfad); };
        setDateiDialoge(d);
        k->zeigen(*mOps::_module(std::as_const(*s), id));
        auto* plus = k->findChild<Hoverable*>(QStringLiteral("foto-plus"));
        ASSERT_NE(plus, nullptr);
        QTest::mouseClick(plus, Qt::LeftButton, {}, plus->rect().center());
        // A success gives no message to wait for, so the wait is on the photo itself. The two
        // refusals have different texts, so the first message cannot pass for the second.
        if (f.hinweis.isEmpty())
            EXPECT_TRUE(warteBis([&] { return mOps::_module(std::as_const(*s), id)->photos.size() == f.fotos; }));
        else
            EXPECT_TRUE(warteBis([&] { return hinweis() == f.hinweis; })) << hinweis().toStdString();
        EXPECT_EQ(mOps::_module(std::as_const(*s), id)->photos.size(), f.fotos);
    }
    // The replaced dialogs apply to the whole process and would otherwise carry over into later
    // tests.
    dateiDialogeZuruecksetzen();
}

// The same answer, "copy", twice: first with a folder that can be written, then with its path
// blocked.
TEST_F(ModulAnsichten, KopieOderFehlschlag) {
    CustomModulesBoard* b = brett();
    const QString a = datei(QStringLiteral("a.pdf"), "eins");
    ablegen(b, {a}, QStringLiteral("frage-copy"));
    const CustomModule* pdfs = modulMitTitel(QStringLiteral("PDFs"));
    ASSERT_NE(pdfs, nullptr);
    ASSERT_EQ(pdfs->rows.size(), 1);
    // The row must point to the copy and not to the dropped file; the next check makes sure that
    // the copy exists.
    EXPECT_NE(pdfs->rows[0][1], a);
    EXPECT_TRUE(QFile::exists(pdfs->rows[0][1]));
    EXPECT_EQ(hinweis(), QStringLiteral("1 Datei abgelegt"));

    // The folder cannot be made: no row, the message names the file and the cause.
    const QString module = s->supportDir + QStringLiteral("/kulisso/module_files");
    QDir(module).removeRecursively();
    // A plain file now stands where the folder should be, so the folder cannot be created. Unlike
    // withdrawn permissions this also works when the tests run as root.
    QFile block(module);
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.close();
    // Clears the message of the first drop, so the text read below comes from the failed copy.
    HinweisHost::von(fenster.get())->verbergen();
    ablegen(b, {datei(QStringLiteral("b.pdf"))}, QStringLiteral("frage-copy"));
    // The one row is still that of a.pdf. Its copy went with the folder, but the row itself is not
    // touched.
    EXPECT_EQ(modulMitTitel(QStringLiteral("PDFs"))->rows.size(), 1);
    EXPECT_TRUE(hinweis().startsWith(QStringLiteral("Datei konnte nicht kopiert werden: b.pdf"))) << hinweis().toStdString();
}

// The events are sent to the board directly, since there is no real drag offscreen.
TEST_F(ModulAnsichten, SchleierBeimZiehen) {
    CustomModulesBoard* b = brett();
    // The events keep only a pointer to this data, so it has to live until the drop has been
    // handled.
    QMimeData daten;
    daten.setUrls({QUrl::fromLocalFile(datei(QStringLiteral("a.pdf")))});
    QDragEnterEvent rein(QPoint(100, 100), Qt::CopyAction, &daten, Qt::LeftButton, {});
    QCoreApplication::sendEvent(b, &rein);
    // Acceptance matters beyond the veil: Qt delivers no drop to a widget that refused the drag.
    EXPECT_TRUE(rein.isAccepted());
    EXPECT_TRUE(b->ziehtDateien());
    EXPECT_TRUE(b->findChild<QWidget*>(QStringLiteral("modul-schleier"))->isVisible());
    QDragLeaveEvent raus;
    QCoreApplication::sendEvent(b, &raus);
    EXPECT_FALSE(b->findChild<QWidget*>(QStringLiteral("modul-schleier"))->isVisible());

    // The drag enters a second time, so the drop starts from the dragging state the leave event
    // had ended.
    QCoreApplication::sendEvent(b, &rein);
    QDropEvent ab(QPointF(100, 100), Qt::CopyAction, &daten, Qt::LeftButton, {});
    QCoreApplication::sendEvent(b, &ab);
    antworte(QStringLiteral("frage-link"));  // after the drop: the question comes on its next turn
    // The dragging state ends with the drop itself, before the question about the files has been
    // answered.
    EXPECT_FALSE(b->ziehtDateien());
    EXPECT_TRUE(warteBis([&] { return modulMitTitel(QStringLiteral("PDFs")) != nullptr; }));
}

TEST_F(ModulAnsichten, VorlagenMenue) {
    CustomModulesBoard* b = brett();
    auto* knopf = b->findChild<QPushButton*>(QStringLiteral("modul-vorlagen"));
    knopf->click();
    auto* menue = b->findChild<QMenu*>(QStringLiteral("vorlagen-menue"));
    ASSERT_NE(menue, nullptr);
    // Without templates the menu is not empty but holds a single entry saying so.
    ASSERT_EQ(menue->actions().size(), 1);
    EXPECT_EQ(menue->actions()[0]->text(), QStringLiteral("Noch keine Vorlagen"));
    menue->close();

    const QString id = mOps::addCustomModule(*s, QStringLiteral("licht"), QStringLiteral("checklist"));
    mOps::saveModuleAsTemplate(*s, id, QStringLiteral("Aufbau"));
    QTest::qWait(10);
    knopf->click();
    menue = nullptr;
    // Earlier menus may still exist as children of the board under the same name, so the visible
    // one is picked instead of the first found.
    for (QMenu* m : b->findChildren<QMenu*>(QStringLiteral("vorlagen-menue")))
        if (m->isVisible()) menue = m;
    ASSERT_NE(menue, nullptr);
    ASSERT_EQ(menue->actions().size(), 2);
    menue->findChild<QPushButton*>(QStringLiteral("vorlage-einfuegen"))->click();
    // The checklist the template was saved from and the one just inserted from it.
    EXPECT_EQ(mOps::modulesForGewerk(*s, QStringLiteral("licht")).size(), 2);
    knopf->click();
    for (QMenu* m : b->findChildren<QMenu*>(QStringLiteral("vorlagen-menue")))
        if (m->isVisible()) menue = m;
    menue->findChild<QToolButton*>(QStringLiteral("vorlage-weg"))->click();
    // The button in the menu removes the template from the state at once, with no question in
    // between.
    EXPECT_TRUE(mOps::moduleTemplates(*s).isEmpty());
}

// Fields keep what is typed while the state notifies, and drop it when their row goes.
TEST_F(ModulAnsichten, FelderBleibenBeiIhrerZeile) {
    const QString id = mOps::addCustomModule(*s, QStringLiteral("licht"), QStringLiteral("table"));
    mOps::modulAendern(*s, id, [](CustomModule& m) { m.rows = {{"a", "", ""}, {"b", "", ""}, {"c", "", ""}}; });
    // Lives on the stack although it has a parent. It is destroyed at the end of the test, before
    // the window, and takes itself off the parent's list of children.
    CustomModuleView ansicht(*s, id, Qt::blue, false, fenster.get());
    fenster->show();
    ansicht.show();
    // Keyboard focus goes only to a widget in the active window; without this the field would not
    // start editing.
    QApplication::setActiveWindow(fenster.get());
    auto* koerper = ansicht.findChild<ModulKoerper*>();
    ASSERT_NE(koerper, nullptr);
    auto felder = ansicht.findChildren<StandFeld*>();
    // Header fields first (3), then the rows' cells.
    ASSERT_EQ(felder.size(), 3 + 9);
    // Index 6: three header fields, then the three cells of row 0, so this is the first cell of
    // row 1, the one holding "b".
    StandFeld* zeile1 = felder[3 + 3];
    zeile1->setFocus();
    ASSERT_TRUE(warteBis([&] { return zeile1->wirdBearbeitet(); }));
    // Taken once the field is being edited, so later comparisons count only rebuilds caused by
    // typing or by changes to the state.
    const int aufbauten = koerper->neuAufbauten();
    QTest::keyClicks(zeile1, QStringLiteral("xy"));
    // The letters are appended to "b", and the state has them without the field being left or
    // confirmed.
    EXPECT_EQ(mOps::_module(*s, id)->rows[1][0], QStringLiteral("bxy"));
    // The same cell changed elsewhere does not overwrite what is being typed.
    mOps::setModuleCell(*s, id, 1, 0, QStringLiteral("fremd"));
    EXPECT_EQ(zeile1->text(), QStringLiteral("bxy"));
    // A rebuild would replace the field and take away focus and cursor in the middle of typing.
    EXPECT_EQ(koerper->neuAufbauten(), aufbauten);

    // Row 1 goes (as by undo or another computer): the field is dropped, the next
    // keystroke reaches no row.
    mOps::removeModuleRow(*s, id, 1);
    EXPECT_TRUE(warteBis([&] { return koerper->neuAufbauten() > aufbauten; }));
    // After the rebuild the focus may be nowhere or on another widget. If there is one, it gets
    // the keystroke a person would go on typing.
    QWidget* fokus = QApplication::focusWidget();
    if (fokus) QTest::keyClicks(fokus, QStringLiteral("z"));
    // "c" has moved up to index 1, the place of the removed row. A write by the old index would
    // turn it into something else.
    EXPECT_EQ(mOps::_module(*s, id)->rows, (QList<QStringList>{{"a", "", ""}, {"c", "", ""}}));
}

// An open item is due on the clock's day; a finished one was due a month earlier and supplies the
// 1 in the counter.
TEST_F(ModulAnsichten, ChecklisteUeberMitternacht) {
    const QString id = mOps::addCustomModule(*s, QStringLiteral("licht"), QStringLiteral("checklist"));
    mOps::modulAendern(*s, id, [](CustomModule& m) {
        m.items = {CustomCheckItem{.text = "Hängen", .bis = QDate(2026, 3, 1)},
                   CustomCheckItem{.text = "Alt", .done = true, .bis = QDate(2026, 2, 1)}};
    });
    CustomModuleView ansicht(*s, id, Qt::blue, false, fenster.get());
    ansicht.resize(600, 400);
    fenster->show();
    ansicht.show();
    auto* tag = ansicht.findChild<TagFeld*>(QStringLiteral("check-") + id + QStringLiteral("-0-bis"));
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->text(), QStringLiteral("01.03."));
    const QString vorher = tag->findChild<QToolButton*>(QStringLiteral("tag-chip"))->styleSheet();
    // Due today is not yet overdue, so the warning colour must be missing before midnight.
    EXPECT_FALSE(vorher.contains(QStringLiteral("#c62828")));
    // One second into 2 March is enough: the day counts, not the hours that have passed.
    setzeModulUhr([] { return QDateTime(QDate(2026, 3, 2), QTime(0, 0, 1)); });
    mOps::setModuleNote(*s, id, QString());  // any notice rebuilds
    // The check goes on using the same field, so the body has to restyle it in place instead of
    // replacing it.
    EXPECT_TRUE(warteBis([&] { return tag->findChild<QToolButton*>(QStringLiteral("tag-chip"))->styleSheet().contains(QStringLiteral("#c62828")); }));
    const auto zaehler = ansicht.findChildren<QLabel*>();
    bool gefunden = false;
    for (QLabel* l : zaehler) gefunden |= l->text() == QStringLiteral("1 / 2 erledigt");
    EXPECT_TRUE(gefunden);
}

// The budget is asked in the shared input dialog: "Speichern" with 1.500 sets 1500,
// letters change nothing, blanks or "Budget entfernen" remove it, "Abbrechen" nothing.
TEST_F(ModulAnsichten, BudgetImEingabeDialog) {
    BudgetUebersicht b(QStringLiteral("tafel-budget"), Qt::blue, fenster.get());
    // Two things are kept apart here: an empty list means that nothing was reported, an entry
    // without a value means that the budget was removed.
    std::vector<std::optional<double>> gemeldet;
    QObject::connect(&b, &BudgetUebersicht::budgetGeaendert, &b, [&](std::optional<double> x) { gemeldet.push_back(x); });
    struct Fall {
        std::optional<double> budget;
        const char* text;
        const char* knopf;
        bool meldet;
        std::optional<double> neu;
    };
    // In "1.500" the dot separates thousands, so it is read as 1500 and not as one and a half. The
    // "9" in the last two rows shows that removing and cancelling ignore what stands in the field.
    const Fall faelle[] = {{std::nullopt, "1.500", "eingabe-speichern", true, 1500.0},
                           {1500.0, "abc", "eingabe-speichern", false, std::nullopt},
                           {1500.0, "   ", "eingabe-speichern", true, std::nullopt},
                           {1500.0, "9", "eingabe-entfernen", true, std::nullopt},
                           {1500.0, "9", "abbrechen", false, std::nullopt}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.text) + " " + f.knopf);
        b.zeigen(0, 0, f.budget);
        gemeldet.clear();
        QString wert, titel;
        bool entfernen = false;
        // The function is handed the finished dialog in place of a user. It notes what the dialog
        // offers before typing and clicking, because the dialog is gone once budgetFragen()
        // returns.
        setEingabeDialogZeigen([&](QDialog& d) {
            auto* feld = d.findChild<QLineEdit*>("eingabe-feld");
            ASSERT_NE(feld, nullptr);
            wert = feld->text();
            titel = d.windowTitle();
            entfernen = d.findChild<QPushButton*>("eingabe-entfernen") != nullptr;
            feld->setText(QString::fromLatin1(f.text));
            if (QString::fromLatin1(f.knopf) == u"abbrechen") {
                // "abbrechen" is not an object name but a mark in the table; the button is found
                // by its German label.
                for (QPushButton* k : d.findChildren<QPushButton*>())
                    if (k->text() == u"Abbrechen") k->click();
            } else {
                d.findChild<QPushButton*>(QString::fromLatin1(f.knopf))->click();
            }
        });
        b.budgetFragen();
        // The function refers to variables of this loop pass, so it is taken out before they go.
        setEingabeDialogZeigen({});
        EXPECT_EQ(titel, u"Budget für dieses Gewerk");
        // The field starts with the present budget in German notation, 1500 as "1.500,00", or
        // blank if none is set.
        EXPECT_EQ(wert, f.budget ? u"1.500,00" : u"");
        // The button for removing is offered only if there is a budget to remove.
        EXPECT_EQ(entfernen, f.budget.has_value());
        ASSERT_EQ(gemeldet.size(), f.meldet ? 1u : 0u);
        if (f.meldet) EXPECT_EQ(gemeldet[0], f.neu);
    }
}

// The small tile window takes the height of its content, up to the dialog's limit of 640;
// the large one fills the main window less 24 on every side, and back it is small again.
TEST_F(ModulAnsichten, KachelFensterHatDieHoeheSeinesInhalts) {
    const QString kurz = mOps::addCustomModule(*s, QStringLiteral("licht"), QStringLiteral("note"));
    const QString lang = mOps::addCustomModule(*s, QStringLiteral("licht"), QStringLiteral("checklist"));
    mOps::modulAendern(*s, lang, [](CustomModule& m) {
        // Sixty items need far more than 640 in height, so the limit applies and not the content.
        for (int i = 0; i < 60; ++i) m.items << CustomCheckItem{.text = QStringLiteral("Punkt %1").arg(i)};
    });
    CustomModulesBoard* b = brett();
    QWidget* d = b->kachelOeffnen(kurz);
    ASSERT_NE(d, nullptr);
    // The height is settled only after the pending layout events have run.
    QCoreApplication::processEvents();
    const int klein = d->height();
    EXPECT_LT(klein, 640);
    EXPECT_GT(klein, 100);
    d->findChild<QToolButton*>(QStringLiteral("modul-gross"))->click();
    // 24 above and 24 below make 48; with the window at 800 that gives 752.
    EXPECT_EQ(d->height(), fenster->window()->geometry().height() - 48);
    d->findChild<QToolButton*>(QStringLiteral("modul-gross"))->click();
    EXPECT_EQ(d->height(), klein);
    d->close();
    QWidget* voll = b->kachelOeffnen(lang);
    ASSERT_NE(voll, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(voll->height(), 640);
    voll->close();
}

// The example production's modules: each opens in its tile window with its body, and
// each department's modules PDF reads back.
TEST_F(ModulAnsichten, BeispielModuleOeffnen) {
    s->productions = {baueDemoProduktion(QDate(2026, 3, 1))};
    // The list of productions was replaced, so the current id has to name the new one before the
    // state notifies.
    s->currentProd = s->productions[0].id;
    s->notifyListeners();
    QList<CustomModulesBoard*> bretter;
    // The order of the departments fixes the indices used below: 0 for "licht", 1 for "audio", 2
    // for the rest.
    for (const QString& g : {QStringLiteral("licht"), QStringLiteral("audio"), QStringLiteral("requisiten")})
        bretter << brett(g);
    // A copy, so the loop does not depend on what opening and closing the windows does to the
    // state's list.
    const QList<CustomModule> module = s->currentProduction()->customModules;
    ASSERT_EQ(module.size(), 5);
    for (const CustomModule& m : module) {
        SCOPED_TRACE(m.title.toStdString());
        CustomModulesBoard* b = bretter[m.gewerk == u"licht" ? 0 : m.gewerk == u"audio" ? 1 : 2];
        ASSERT_NE(b->findChild<QWidget*>(QStringLiteral("kachel-") + m.id), nullptr);
        QWidget* d = b->kachelOeffnen(m.id);
        ASSERT_NE(d, nullptr);
        EXPECT_NE(d->findChild<ModulKoerper*>(), nullptr);
        auto* titel = d->findChild<ModulFeld*>(QStringLiteral("fenster-titel"));
        ASSERT_NE(titel, nullptr);
        EXPECT_EQ(titel->text(), m.title);
        d->close();
    }
    // result() blocks until the PDF is ready, so no wait is needed. The check then looks at the
    // file's leading mark.
    const QByteArray pdf = mOps::modulesPdf(*s, QStringLiteral("licht")).result();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
}

}  // namespace
}  // namespace kulisso::test
