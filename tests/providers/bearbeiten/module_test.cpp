// The custom-module operations of the state: the content of new modules, rows and
// columns with their done marks, the whiteboard card, copies into the module-file
// folder that fail without leaving a row, and templates that survive a restart and
// never write over a stored list they could not read.

#include "bearbeiten.h"

#include "models/custom_module.h"
#include "providers/module/app_state_module_ops.h"
#include "providers/tafel/app_state_tafel_ops.h"
#include "gemeinsam/warten.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kulisso::test {
namespace {

using Module = Bearbeiten;
namespace mOps = AppStateModuleOps;

// A file that cannot be opened gives an empty array, the same as an empty file. The tests compare
// with text that is not empty, so a match also proves that the file exists.
QByteArray lies(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The parent folders are made first, so a test may name a path in a folder that does not exist
// yet. The ASSERT leaves only this helper: the test is marked as failed but runs on. The file is
// closed when f goes out of scope, so the content can be read once the call returns.
void schreibe(const QString& pfad, const QByteArray& inhalt) {
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

// How often the crash log names the tag.
int logEintraege(const QString& tag) { return int(CrashLog::read().count(tag)); }

// Throws instead of returning null, so a wrong id ends the test with a failure rather than a
// crash. The reference is live: later operations on the same module show through it, which
// ZeilenUndSpalten relies on. Fetch it again after adding or removing modules.
CustomModule& modul(AppState& s, const QString& id) {
    CustomModule* m = mOps::_module(s, id);
    if (!m) throw std::runtime_error("kein Modul");
    return *m;
}

// Runs through the types in one production, so each new module must be appended behind the earlier
// ones. The last part takes the production away and expects an empty id, no save and no signal.
TEST_F(Module, NeueModuleNachTyp) {
    struct Fall {
        // The counts are what a fresh module starts with: rows, check items, cost entries and loan
        // entries. A type fills only the lists it works with, so the others must stay at 0.
        const char* typ;
        const char* titel;
        QStringList spalten;
        int zeilen, punkte, posten, leihe;
    };
    // The last case differs from the first by its capital letter only. Types are matched exactly,
    // so "Table" still yields a module, but one without title, columns or content.
    const QList<Fall> faelle = {
        {"table", "Neue Tabelle", {"Spalte 1", "Spalte 2", "Spalte 3"}, 2, 0, 0, 0},
        {"checklist", "Neue Checkliste", {}, 0, 1, 0, 0},
        {"note", "Notiz", {}, 0, 0, 0, 0},
        {"photos", "Fotos", {}, 0, 0, 0, 0},
        {"datasheet", "Datenblatt", {"Feld", "Wert"}, 2, 0, 0, 0},
        {"links", "Links & Dateien", {"Titel", "Pfad / URL"}, 1, 0, 0, 0},
        {"budget", "Budget", {}, 0, 0, 1, 0},
        {"leihe", "Leihliste", {}, 0, 0, 0, 1},
        {"Table", "", {}, 0, 0, 0, 0},
    };
    s->appLocale = QStringLiteral("en");  // titles and column names stay German
    setzeSprache(s->appLocale);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.typ);
        const QString id = mOps::addCustomModule(*s, QStringLiteral("audio"), QString::fromLatin1(f.typ));
        // Reading gespeichert() also clears it, so each round sees its own save and the check
        // after the loop starts from nothing.
        EXPECT_TRUE(gespeichert());
        const CustomModule& m = modul(*s, id);
        EXPECT_EQ(p().customModules.last().id, id);
        EXPECT_EQ(m.gewerk, QStringLiteral("audio"));
        EXPECT_EQ(m.title, QString::fromUtf8(f.titel));
        EXPECT_EQ(m.columns, f.spalten);
        ASSERT_EQ(m.rows.size(), f.zeilen);
        // A starting row has one empty cell per column: for "datasheet" that is two rows of two
        // empty strings.
        for (const QStringList& z : m.rows) EXPECT_EQ(z, QStringList(f.spalten.size()));
        EXPECT_EQ(m.items.size(), f.punkte);
        EXPECT_EQ(m.posten.size(), f.posten);
        EXPECT_EQ(m.leihe.size(), f.leihe);
    }
    // The module of the unknown type counts here too, since it was added under the same
    // department.
    EXPECT_EQ(mOps::modulesForGewerk(*s, QStringLiteral("audio")).size(), faelle.size());
    EXPECT_TRUE(mOps::modulesForGewerk(*s, QStringLiteral("licht")).isEmpty());

    s->productions.clear();
    QSignalSpy gemeldet(s.get(), &AppState::changed);
    EXPECT_TRUE(mOps::addCustomModule(*s, QStringLiteral("audio"), QStringLiteral("table")).isEmpty());
    EXPECT_FALSE(gespeichert());
    EXPECT_EQ(gemeldet.size(), 0);
}

// The rows are set by hand to lengths 1, 2 and 0 under three columns, because the operations must
// cope with rows that do not match the column list.
TEST_F(Module, ZeilenUndSpalten) {
    const QString id = mOps::addCustomModule(*s, QStringLiteral("licht"), QStringLiteral("table"));
    CustomModule& m = modul(*s, id);
    m.rows = {{QStringLiteral("a")}, {QStringLiteral("b"), QStringLiteral("c")}, {}};

    mOps::addModuleColumn(*s, id);
    EXPECT_EQ(m.columns.last(), QStringLiteral("Spalte 4"));
    EXPECT_EQ(m.rows[0].size(), 2);  // one cell more, whatever the row's length
    EXPECT_EQ(m.rows[2].size(), 1);
    // After the added column the rows are {a, ""}, {b, c, ""} and {""}. Taking out index 1 leaves
    // {a}, {b, ""} and {""}: the last row is too short to have that cell and stays as it is.
    mOps::removeModuleColumn(*s, id, 1);
    EXPECT_EQ(m.columns, (QStringList{"Spalte 1", "Spalte 3", "Spalte 4"}));
    EXPECT_EQ(m.rows[0], QStringList{QStringLiteral("a")});  // had no cell there
    EXPECT_EQ(m.rows[1], (QStringList{"b", ""}));
    mOps::addModuleColumn(*s, id);  // counts the columns, not the highest number used
    EXPECT_EQ(m.columns.last(), QStringLiteral("Spalte 4"));

    // A cell beyond the end of its row is reached by padding. Row 1 held {b, "", ""}, so writing
    // to column 5 puts two more empty cells before "x", and the row may end up longer than the
    // column list.
    mOps::setModuleCell(*s, id, 1, 5, QStringLiteral("x"));
    EXPECT_EQ(m.rows[1], (QStringList{"b", "", "", "", "", "x"}));

    // The marks are a list of their own that grows on demand: toggling index 3 fills the places
    // before it with false. It may therefore be shorter or longer than the rows.
    mOps::toggleModuleRowDone(*s, id, 3);
    EXPECT_EQ(m.rowDone, (QList<bool>{false, false, false, true}));
    // One mark for three rows: removing row 1 has no mark to take out and must leave the mark of
    // row 0 alone. Removing row 0 then takes its mark along, since otherwise the mark would pass
    // to the row that moves up.
    m.rowDone = {true};
    mOps::removeModuleRow(*s, id, 1);
    EXPECT_EQ(m.rowDone, QList<bool>{true});
    EXPECT_EQ(m.rows.size(), 2);
    mOps::removeModuleRow(*s, id, 0);
    EXPECT_TRUE(m.rowDone.isEmpty());

    // Indices outside their lists change and save nothing.
    gespeichert();
    // The text of the whole state is compared as well as the save flag, so a change made without a
    // save would also be noticed. The table has no check items or photos, so index 0 is already
    // outside those two lists.
    const QString vorher = json();
    mOps::removeModuleRow(*s, id, 7);
    mOps::setModuleCell(*s, id, -1, 0, QStringLiteral("y"));
    mOps::removeModuleColumn(*s, id, 9);
    mOps::setModuleColumnName(*s, id, -1, QStringLiteral("y"));
    mOps::removeModuleCheckItem(*s, id, 0);
    mOps::setModulePhotoCaption(*s, id, 0, QStringLiteral("y"));
    mOps::setCustomModuleTitle(*s, QStringLiteral("fehlt"), QStringLiteral("y"));
    EXPECT_FALSE(gespeichert());
    EXPECT_EQ(json(), vorher);
}

// A new links module starts with one blank row, which is why the file tests call this operation
// before they compare rows.
TEST_F(Module, LeereZeilenEntfernen) {
    const QString id = mOps::addCustomModule(*s, QStringLiteral("licht"), QStringLiteral("links"));
    mOps::entferneLeereModulZeilen(*s, id);
    EXPECT_TRUE(modul(*s, id).rows.isEmpty());
    // Spaces alone count as empty, and so does a row without any cells. One filled cell is enough
    // to keep a row, and its blank neighbour stays, so "p" remains in the second column.
    modul(*s, id).rows = {{QStringLiteral("  "), QString()}, {}, {QString(), QStringLiteral("p")}};
    gespeichert();
    mOps::entferneLeereModulZeilen(*s, id);
    EXPECT_EQ(modul(*s, id).rows, QList<QStringList>{(QStringList{"", "p"})});
    mOps::entferneLeereModulZeilen(*s, QStringLiteral("fehlt"));  // saves in any case
    EXPECT_TRUE(gespeichert());
}

// A module has at most one card: the second call returns false and adds nothing. The size depends
// on the type, 660 by 420 for a budget and 320 by 200 for a note.
TEST_F(Module, AufsWhiteboard) {
    const QString a = mOps::addCustomModule(*s, QStringLiteral("licht"), QStringLiteral("budget"));
    const QString b = mOps::addCustomModule(*s, QStringLiteral("licht"), QStringLiteral("note"));
    ASSERT_TRUE(mOps::modulAufsWhiteboard(*s, a));
    // Taken as a copy, because the board's list is changed further down.
    const TafelElement k = p().tafel.last();
    EXPECT_EQ(k.art, QStringLiteral("modul"));
    EXPECT_EQ(k.bezug, a);
    EXPECT_EQ(std::tuple(k.x, k.y, k.b, k.h), std::tuple(0.0, 0.0, 660.0, 420.0));
    EXPECT_EQ(k.farbe, 0xFFFFC107);
    EXPECT_FALSE(mOps::modulAufsWhiteboard(*s, a));
    EXPECT_EQ(p().tafel.size(), 1);
    EXPECT_TRUE(mOps::modulAufDemWhiteboard(*s, a));

    // The new card goes to the right of the cards of its own department. The own card ends at 100
    // + 200 = 300, and a gap of 60 gives x = 360, at that card's y of -50. The card at x = 5000
    // belongs to another department and must not push it out.
    TafelElement fremd(QStringLiteral("audio"), QStringLiteral("notiz"));
    fremd.x = 5000;
    TafelElement eigen(QStringLiteral("licht"), QStringLiteral("notiz"));
    eigen.x = 100, eigen.y = -50, eigen.b = 200;
    // This replaces the whole board, so the card of the first module is gone. The count of 3 at
    // the end is these two plus the new card.
    p().tafel = {fremd, eigen};
    ASSERT_TRUE(mOps::modulAufsWhiteboard(*s, b));
    EXPECT_EQ(std::tuple(p().tafel.last().x, p().tafel.last().y), std::tuple(360.0, -50.0));
    EXPECT_EQ(std::tuple(p().tafel.last().b, p().tafel.last().h), std::tuple(320.0, 200.0));

    // Deleting the module keeps its card.
    mOps::deleteCustomModule(*s, b);
    EXPECT_EQ(mOps::_module(*s, b), nullptr);
    EXPECT_EQ(p().tafel.size(), 3);
}

// The costs of a department are gathered from three sources: the entries on its cost cards, its
// budget modules and its loan lists. The second half covers the budget figure set for the board.
TEST_F(Module, GewerkKostenUndBudget) {
    const QString b1 = mOps::addCustomModule(*s, QStringLiteral("licht"), QStringLiteral("budget"));
    const QString l1 = mOps::addCustomModule(*s, QStringLiteral("licht"), QStringLiteral("leihe"));
    mOps::modulAendern(*s, b1, [](CustomModule& m) {
        // Ordered is 2 × 10 = 20, and 30 more has no status. With tax at 19 percent that makes 20
        // × 1.19 = 23.8 committed and 50 × 1.19 = 59.5 in total.
        m.posten = {KostenPosten{.text = QStringLiteral("a"), .menge = 2, .preis = 10, .status = QStringLiteral("bestellt")},
                    KostenPosten{.text = QStringLiteral("b"), .menge = 1, .preis = 30}};
        m.mitSteuer = true;
    });
    mOps::modulAendern(*s, l1, [](CustomModule& m) {
        // Both loans count towards the total, 5 + 7 = 12, even the one already returned. Neither
        // counts as committed.
        m.leihe = {LeihEintrag{.kosten = 5}, LeihEintrag{.kosten = 7, .zurueckgegeben = true}};
    });
    TafelElement karte(QStringLiteral("licht"), QStringLiteral("kosten"));
    // No quantity is given, and the price counts once. A delivered entry is committed like an
    // ordered one, so the 100 appears in both sums, and without the tax flag nothing is added to
    // it.
    karte.posten = {KostenPosten{.preis = 100, .status = QStringLiteral("geliefert")}};
    p().tafel = {karte};
    const KostenStand k = AppStateTafelOps::gewerkKosten(*s, QStringLiteral("licht"));
    // Compared with a tolerance, because the tax factor does not give exact binary fractions.
    EXPECT_NEAR(k.gebunden, 100 + 23.8, 1e-9);
    EXPECT_NEAR(k.gesamt, 100 + 59.5 + 12, 1e-9);
    EXPECT_EQ(AppStateTafelOps::gewerkKosten(*s, QStringLiteral("audio")).gesamt, 0);

    EXPECT_FALSE(AppStateTafelOps::tafelBudget(*s, QStringLiteral("licht")));
    // Zero is a budget of its own and not the same as none: it is saved and read back as 0.0,
    // while an empty optional removes the figure again.
    AppStateTafelOps::tafelBudgetSetzen(*s, QStringLiteral("licht"), 0.0);
    EXPECT_TRUE(gespeichert());
    EXPECT_EQ(AppStateTafelOps::tafelBudget(*s, QStringLiteral("licht")), 0.0);
    // The amount is cut down to the highest one allowed rather than refused.
    AppStateTafelOps::tafelBudgetSetzen(*s, QStringLiteral("licht"), 1e308);  // typed "1e308"
    EXPECT_EQ(AppStateTafelOps::tafelBudget(*s, QStringLiteral("licht")), kHoechsterBetrag);
    AppStateTafelOps::tafelBudgetSetzen(*s, QStringLiteral("licht"), std::nullopt);
    EXPECT_FALSE(AppStateTafelOps::tafelBudget(*s, QStringLiteral("licht")));
}

// ---- Files -------------------------------------------------------------------------------

class ModulDateien : public Bearbeiten {
protected:
    QString ordner() const { return s->supportDir + QStringLiteral("/kulisso/module_files"); }
    // Sources lie in a folder of their own, so the listing of the module folder shows only what
    // the import put there.
    QString quelle(const QString& name, const QByteArray& inhalt = "inhalt") {
        const QString pfad = m_ordner.filePath(QStringLiteral("quelle/") + name);
        schreibe(pfad, inhalt);
        return pfad;
    }
    // Adds the file as a copy and waits for the outcome.
    ModulDateiImport kopiere(const QString& id, const QString& pfad) {
        // The outcome arrives through a callback, so the optional tells "not yet" from "failed".
        // If the wait runs out, the EXPECT fails the test and the caller gets a default result.
        std::optional<ModulDateiImport> r;
        AppStateModuleOps::addModuleFile(*s, id, pfad, [&](const ModulDateiImport& e) { r = e; });
        EXPECT_TRUE(warteBis([&] { return r.has_value(); }));
        return r.value_or(ModulDateiImport{});
    }
    // Hidden files are listed too, so a temporary file whose name starts with a dot would also be
    // counted.
    QStringList dateienImOrdner() const { return QDir(ordner()).entryList(QDir::Files | QDir::Hidden); }
};

// Copying the same source twice must give two files, so the stored name carries a prefix before
// "_Plan.pdf". The row keeps the plain file name as its title and the path of the copy. A link row
// holds the source path itself and makes no file.
TEST_F(ModulDateien, KopieUndVerknuepfung) {
    const QString id = mOps::addCustomModule(*s, QStringLiteral("licht"), QStringLiteral("links"));
    mOps::entferneLeereModulZeilen(*s, id);
    const QString q = quelle(QStringLiteral("Plan.pdf"));
    const ModulDateiImport a = kopiere(id, q);
    const ModulDateiImport b = kopiere(id, q);
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_NE(a.pfad, b.pfad);
    for (const QString& pfad : {a.pfad, b.pfad}) {
        EXPECT_EQ(QFileInfo(pfad).absolutePath(), ordner());
        EXPECT_TRUE(QFileInfo(pfad).fileName().endsWith(QStringLiteral("_Plan.pdf")));
        EXPECT_EQ(lies(pfad), QByteArray("inhalt"));
    }
    EXPECT_EQ(dateienImOrdner().size(), 2);  // no temporary file left
    mOps::addModuleFileLink(*s, id, q);
    EXPECT_EQ(modul(*s, id).rows,
              (QList<QStringList>{{"Plan.pdf", a.pfad}, {"Plan.pdf", b.pfad}, {"Plan.pdf", q}}));

    // A picked link is resolved: the copy holds the file it points at.
    const QString verweis = m_ordner.filePath(QStringLiteral("verweis.pdf"));
    ASSERT_TRUE(QFile::link(q, verweis));
    // The name comes from the link and the content from its target. If the link itself were
    // copied, the entry would break as soon as the original was moved.
    const ModulDateiImport c = kopiere(id, verweis);
    ASSERT_TRUE(c.ok()) << c.fehler.toStdString();
    EXPECT_TRUE(c.pfad.endsWith(QStringLiteral("_verweis.pdf")));
    EXPECT_FALSE(QFileInfo(c.pfad).isSymLink());
    EXPECT_EQ(lies(c.pfad), QByteArray("inhalt"));
}

// Three outcomes in a row on one module: no source, no folder, and no module left by the time the
// copy is done.
TEST_F(ModulDateien, FehlgeschlageneKopieGibtKeineZeile) {
    const QString id = mOps::addCustomModule(*s, QStringLiteral("licht"), QStringLiteral("links"));
    mOps::entferneLeereModulZeilen(*s, id);

    const ModulDateiImport weg = kopiere(id, m_ordner.filePath(QStringLiteral("gibt-es-nicht.pdf")));
    EXPECT_FALSE(weg.ok());
    EXPECT_FALSE(weg.fehler.isEmpty());

    // The folder's place is taken by a file: it cannot be made.
    QDir(ordner()).removeRecursively();
    // The folder must be gone before a file can take its name. The import may not clear that file
    // away to make room, which the check of its content confirms.
    schreibe(ordner(), "kein Ordner");
    const ModulDateiImport blockiert = kopiere(id, quelle(QStringLiteral("a.pdf")));
    EXPECT_FALSE(blockiert.ok());
    EXPECT_TRUE(modul(*s, id).rows.isEmpty());
    EXPECT_EQ(lies(ordner()), QByteArray("kein Ordner"));
    // At least two, one for each failure. The tag is counted as text, so a message that names it
    // twice still passes.
    EXPECT_GE(logEintraege(QStringLiteral("module-file-import")), 2);

    // The module went while the copy was under way: no row anywhere, the copy stays.
    QFile::remove(ordner());
    // With the blocking file removed the folder can be made again. The module is deleted before
    // the wait begins, and the callback must still come and report success, since the copy itself
    // worked.
    std::optional<ModulDateiImport> r;
    mOps::addModuleFile(*s, id, quelle(QStringLiteral("b.pdf")), [&](const ModulDateiImport& e) { r = e; });
    mOps::deleteCustomModule(*s, id);
    ASSERT_TRUE(warteBis([&] { return r.has_value(); }));
    EXPECT_TRUE(r->ok());
    EXPECT_TRUE(QFileInfo::exists(r->pfad));
}

// A copy cut short by the file-size limit leaves no file behind and reports the failure.
TEST_F(ModulDateien, AbgebrocheneKopieHinterlaesstNichts) {
    const QString q = quelle(QStringLiteral("gross.bin"), QByteArray(256 * 1024, 'x'));
    const QString support = s->supportDir;
    QDir().mkpath(ordner());
    const pid_t kind = fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        // By default this signal ends the process. When it is ignored, the write beyond the limit
        // fails with an error that the copy can handle.
        signal(SIGXFSZ, SIG_IGN);
        // 64 KiB against a source of 256 KiB: the copy starts normally and breaks off partway.
        rlimit grenze{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &grenze);
        const ModulDateiImport r = mOps::kopiereInModulOrdner(support, q);
        // Exit code 0 means a reported failure that still names the source path, 1 an unexpected
        // success, 2 a failure with some other path. _exit skips the exit handlers and keeps the
        // child from running on into the remaining tests.
        _exit(r.ok() ? 1 : r.pfad == q ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(kind, &status, 0), kind);
    // A child killed by a signal has no exit code, so this must hold before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(dateienImOrdner().isEmpty()) << dateienImOrdner().join(' ').toStdString();
}

// ---- Templates ---------------------------------------------------------------------------

class ModulVorlagen : public Bearbeiten {
protected:
    // A new state on the same folder, as after a restart.
    void neuStarten() {
        // Flushing first brings pending changes to disk. The old state is then destroyed before
        // the new one is built, since assigning directly would construct the second while the
        // first still had the folder in use.
        s->flushPendingSave();
        s.reset();
        s = std::make_unique<AppState>(m_ordner.filePath(QStringLiteral("daten")));
        s->init();
    }
    // Reads the stored text itself, past the parsed list, so a test can see elements that the list
    // leaves out. A value that is absent or not text gives an empty string.
    QString gespeicherterText() {
        const QuelmValue v = s->_boxWert(QStringLiteral("moduleTemplates"));
        const QuelmText* t = v.getIf<QuelmText>();
        return t ? t->toQString() : QString();
    }
};

// The three saves show where the name comes from: the trimmed name given, else the title of the
// module, else "Vorlage".
TEST_F(ModulVorlagen, UeberlebenDenNeustart) {
    const QString id = mOps::addCustomModule(*s, QStringLiteral("licht"), QStringLiteral("table"));
    mOps::setModuleCell(*s, id, 0, 0, QStringLiteral("Stand beim Speichern"));
    mOps::saveModuleAsTemplate(*s, id, QStringLiteral("  Mietliste  "));
    mOps::addModuleRow(*s, id);  // later rows do not reach the template
    const QString leer = mOps::addCustomModule(*s, QStringLiteral("licht"), QStringLiteral("note"));
    mOps::setCustomModuleTitle(*s, leer, QString());
    mOps::saveModuleAsTemplate(*s, leer, QStringLiteral("   "));
    mOps::saveModuleAsTemplate(*s, id, QString());

    // Run before and after the restart. It inserts two modules into "audio" and counts them, so
    // that department must be empty at each call. Each insertion gets a new id, or two modules
    // from one template could not be told apart.
    auto pruefe = [&] {
        const QList<ModulVorlage> v = mOps::moduleTemplates(*s);
        ASSERT_EQ(v.size(), 3);
        EXPECT_EQ(v[0].name, QStringLiteral("Mietliste"));
        EXPECT_EQ(v[0].type, QStringLiteral("table"));
        EXPECT_EQ(v[1].name, QStringLiteral("Vorlage"));
        EXPECT_EQ(v[2].name, QStringLiteral("Neue Tabelle"));
        mOps::insertModuleFromTemplate(*s, v[0].id, QStringLiteral("audio"));
        mOps::insertModuleFromTemplate(*s, v[0].id, QStringLiteral("audio"));
        const QList<const CustomModule*> neu = mOps::modulesForGewerk(*s, QStringLiteral("audio"));
        ASSERT_EQ(neu.size(), 2);
        EXPECT_NE(neu[0]->id, neu[1]->id);
        EXPECT_NE(neu[0]->id, id);
        for (const CustomModule* m : neu) {
            // Two rows, as when the template was saved. The module itself has three by now.
            EXPECT_EQ(m->rows.size(), 2);
            EXPECT_EQ(m->rows[0][0], QStringLiteral("Stand beim Speichern"));
        }
    };
    pruefe();
    // An ASSERT inside the lambda leaves only the lambda, so the test has to stop here by itself.
    if (HasFailure()) return;
    p().customModules.removeIf([](const CustomModule& m) { return m.gewerk == u"audio"; });
    neuStarten();
    pruefe();

    mOps::deleteModuleTemplate(*s, mOps::moduleTemplates(*s)[1].id);
    neuStarten();
    EXPECT_EQ(mOps::moduleTemplates(*s).size(), 2);
}

// The stored list holds a full template, a bare number and an entry with nothing but an id.
// Reading skips the number and fills in a default name and type for the third.
TEST_F(ModulVorlagen, FremdeElementeBleibenErhalten) {
    ASSERT_TRUE(s->_put(QStringLiteral("moduleTemplates"),
                        QString::fromUtf8(R"([{"id":"t1","name":"Alt","module":{"type":"note","text":"x"}},7,)"
                                          R"({"id":"t2"}])")));
    neuStarten();
    const QList<ModulVorlage> v = mOps::moduleTemplates(*s);
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v[1].name, QStringLiteral("Vorlage"));
    EXPECT_EQ(v[1].type, QStringLiteral("table"));
    const QString id = mOps::addCustomModule(*s, QStringLiteral("licht"), QStringLiteral("note"));
    mOps::saveModuleAsTemplate(*s, id, QStringLiteral("Neu"));
    mOps::insertModuleFromTemplate(*s, QStringLiteral("t2"), QStringLiteral("licht"));  // no module: nothing
    EXPECT_EQ(mOps::modulesForGewerk(*s, QStringLiteral("licht")).size(), 1);
    const Json gespeichert = Json::parse(gespeicherterText().toStdString());
    // The new template is appended to the three stored elements, and the number keeps its place at
    // index 1. Writing back only the templates that could be read would have dropped it.
    ASSERT_EQ(gespeichert.size(), 4u);
    EXPECT_EQ(gespeichert[1], Json(7));
    EXPECT_EQ(gespeichert[0]["name"], "Alt");
    EXPECT_EQ(gespeichert[3]["name"], "Neu");
}

// Two ways to be unreadable: text that is not JSON, and valid JSON that is an object instead of a
// list. In both cases the list reads as empty and the original text is kept word for word under a
// second key, so the next save cannot destroy it.
TEST_F(ModulVorlagen, UnlesbarerWertWirdBewahrt) {
    for (const QString& roh : {QStringLiteral("{kein json"), QStringLiteral(R"({"id":"t1"})")}) {
        SCOPED_TRACE(roh.toStdString());
        ASSERT_TRUE(s->_put(QStringLiteral("moduleTemplates"), roh));
        // Drops the list held in memory, otherwise the next read would not look at the stored text
        // at all.
        s->modulVorlagen.reset();
        // The log keeps its entries from round to round, so only the increase is checked.
        const int vorher = logEintraege(QStringLiteral("module-templates"));
        EXPECT_TRUE(mOps::moduleTemplates(*s).isEmpty());
        EXPECT_EQ(logEintraege(QStringLiteral("module-templates")), vorher + 1);
        const QuelmValue bewahrt = s->_boxWert(QStringLiteral("moduleTemplatesUnlesbar"));
        ASSERT_NE(bewahrt.getIf<QuelmText>(), nullptr);
        EXPECT_EQ(bewahrt.getIf<QuelmText>()->toQString(), roh);
    }
    const QString id = mOps::addCustomModule(*s, QStringLiteral("licht"), QStringLiteral("note"));
    mOps::saveModuleAsTemplate(*s, id, QStringLiteral("Neu"));
    EXPECT_EQ(mOps::moduleTemplates(*s).size(), 1);
}

TEST_F(ModulVorlagen, VorDemOeffnenWirdNichtsGemerkt) {
    const QString id = mOps::addCustomModule(*s, QStringLiteral("licht"), QStringLiteral("note"));
    mOps::saveModuleAsTemplate(*s, id, QStringLiteral("Bleibt"));
    s->flushPendingSave();
    s.reset();
    s = std::make_unique<AppState>(m_ordner.filePath(QStringLiteral("daten")));
    EXPECT_FALSE(s->boxReady);
    // An empty answer before init must not be remembered as the list. If it were, the delete below
    // or a later save could replace the stored template with nothing.
    EXPECT_TRUE(mOps::moduleTemplates(*s).isEmpty());
    mOps::deleteModuleTemplate(*s, QStringLiteral("egal"));
    s->init();
    ASSERT_EQ(mOps::moduleTemplates(*s).size(), 1);
    EXPECT_EQ(mOps::moduleTemplates(*s)[0].name, QStringLiteral("Bleibt"));
}

}  // namespace
}  // namespace kulisso::test
