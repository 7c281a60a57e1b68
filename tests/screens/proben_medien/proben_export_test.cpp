// The rehearsal screen's three PDF exports: what they ask, the proposed file names, the
// documents written (read back with pdfinfo and pdftotext, checked with qpdf) and the
// messages after saving, after a failure and when there is nothing to print.

#include "gemeinsam/warten.h"
#include "providers/hilfen.h"
#include "screens/proben/proben_export.h"
#include "utils/dateien/speichern.h"
#include "views/dialoge/hinweise.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kulisso;
using kulisso::test::StateTest;
using kulisso::test::warteBis;

namespace {

// Runs a command line tool to its end, waiting up to a minute, and returns what it printed as
// UTF-8 text. Error output is merged in, so a tool's complaint shows up in the failure message of
// the test that prints the result. The exit code is handed out only if the caller passes a place
// for it.
QString exportLauf(const QString& programm, const QStringList& args, int* code = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programm, args);
    p.waitForFinished(60000);
    if (code) *code = p.exitCode();
    return QString::fromUtf8(p.readAll());
}

// Fixture that answers in place of the user. The save dialog and the two choice dialogs are
// swapped for functions that record what they were asked and return the preset members, so a test
// sets speicherOrt, kategorieWahl or rollenWahl first, calls an export, then inspects anfragen,
// the notice and the PDF.
class ProbenExportTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        state = starte();
        Production* p = state->currentProduction();
        ASSERT_NE(p, nullptr);
        // The space and the umlaut are deliberate input for the file name checks: the proposals
        // turn the spaces into underscores but keep the "ö".
        p->name = "Die Zauberflöte 2026";
        Role tamino;
        tamino.id = "tamino";
        tamino.name = "Tamino";
        Role pamina;
        pamina.id = "pamina";
        pamina.name = "Pamina";
        p->roles = {tamino, pamina};
        // Starts from no notes, so page counts, offered categories and role counts come from the
        // test's own notes alone.
        p->rehearsalNotes.clear();
        wurzel = std::make_unique<QWidget>();
        wurzel->resize(800, 600);
        // The host is attached to wurzel, not kept in a member; hinweis() finds it again through
        // HinweisHost::von().
        new HinweisHost(wurzel.get());
        // Each request is recorded even when it is then cancelled, so a test can check the
        // proposal without a file being written. An unset speicherOrt plays the user's cancel.
        setDateiDialoge(DateiDialoge{[this](const SpeicherAnfrage& a) -> std::optional<QString> {
                                         anfragen.push_back(a);
                                         if (!speicherOrt) return std::nullopt;
                                         return *speicherOrt;
                                     },
                                     {}, {}});
        setProbenExportWahl({[this](QWidget*, const QList<ProbenWahlEintrag>& e) {
                                 gezeigteKategorien = e;
                                 return kategorieWahl;
                             },
                             [this](QWidget*, const QList<ProbenWahlEintrag>& e) {
                                 gezeigteRollen = e;
                                 return rollenWahl;
                             }});
        speicherOrt = ordner_.filePath("ausgabe.pdf");
    }
    void TearDown() override {
        // The installed functions capture this, so they must be gone before the fixture is.
        // Passing an empty set of choices also brings back the program's own dialogs, which the
        // ProbenExportDialog test works with.
        dateiDialogeZuruecksetzen();
        setProbenExportWahl({});
        wurzel.reset();
        state.reset();
        StateTest::TearDown();
    }

    // Appends a note to the current production and returns a reference into its list. Another
    // append may move the list's elements, so use the reference before the next call, as in
    // notiz(...).roleIds = {...}.
    RehearsalNote& notiz(const QString& kategorie, const QString& text, bool erledigt = false) {
        RehearsalNote n;
        n.category = kategorie;
        n.text = text;
        n.done = erledigt;
        // Gives each note a later time than the one before: the first gets 0, the second 1000, the
        // third 2000.
        n.elapsedMs = state->currentProduction()->rehearsalNotes.size() * 1000;
        state->currentProduction()->rehearsalNotes << n;
        return state->currentProduction()->rehearsalNotes.last();
    }

    // Empty when there is no host or no card on show, so hinweisDa() needs no separate check for
    // either.
    QString hinweis() const {
        auto* host = HinweisHost::von(wurzel.get());
        return host && host->karte() ? host->karte()->text() : QString();
    }
    bool hinweisDa() const { return !hinweis().isEmpty(); }

    // The "-" sends the text to standard output, where exportLauf() collects it. speicherOrt must
    // hold a value here and in pdfSeiten().
    QString pdfText() const { return exportLauf("pdftotext", {"-layout", *speicherOrt, "-"}); }
    // Reads the number after "Pages:" in pdfinfo's output. Output without such a line gives 0,
    // which matches none of the expected counts.
    int pdfSeiten() const {
        const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(exportLauf("pdfinfo", {*speicherOrt}));
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    }

    std::unique_ptr<AppState> state;
    std::unique_ptr<QWidget> wurzel;
    std::vector<SpeicherAnfrage> anfragen;
    std::optional<QString> speicherOrt;
    // Three different answers: no value is a dismissed dialog, the empty key means all open notes,
    // and anything else is one category's key.
    std::optional<QString> kategorieWahl;
    std::optional<QString> rollenWahl;
    QList<ProbenWahlEintrag> gezeigteKategorien;
    QList<ProbenWahlEintrag> gezeigteRollen;
    QTemporaryDir ordner_;
};

TEST_F(ProbenExportTest, FullReportIsSavedUnderItsProposedName) {
    notiz("ton", "Einsatz zu spät");
    notiz("licht", "Spot früher");
    exportRehearsalPdf(wurzel.get(), *state);
    // The export carries on after the call has returned. The notice reports the finished save, so
    // once it is up both the request and the file can be examined.
    ASSERT_TRUE(warteBis([&] { return hinweisDa(); }));
    EXPECT_EQ(hinweis(), "Proben-Bericht gespeichert: ausgabe.pdf");
    ASSERT_EQ(anfragen.size(), 1u);
    EXPECT_EQ(anfragen[0].vorschlag, "Proben-Bericht_Die_Zauberflöte_2026.pdf");
    EXPECT_EQ(anfragen[0].titel, "Proben-Bericht speichern");
    int code = -1;
    exportLauf("qpdf", {"--check", *speicherOrt}, &code);
    EXPECT_EQ(code, 0);
    const QString info = exportLauf("pdfinfo", {*speicherOrt});
    EXPECT_TRUE(info.contains("Proben-Bericht · Die Zauberflöte 2026")) << info.toStdString();
    // The line break in the pattern pins the end of the author entry, so a longer name would not
    // match.
    EXPECT_TRUE(info.contains(QRegularExpression("Author:\\s+Kulisso\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains("(A4)")) << info.toStdString();
    EXPECT_EQ(pdfSeiten(), 3);  // all notes, then Licht and Ton
}

// The proposed name speaks the window's language, as the dialog's title does.
TEST_F(ProbenExportTest, ProposedNameInTheWindowsLanguage) {
    notiz("licht", "Spot früher");
    speicherOrt.reset();  // cancelled: only the proposal counts
    const struct {
        const char* sprache;
        const char* vorschlag;
        const char* titel;
    } faelle[] = {{"de", "Proben-Bericht_Die_Zauberflöte_2026.pdf", "Proben-Bericht speichern"},
                  {"en", "Rehearsal-report_Die_Zauberflöte_2026.pdf", "Save rehearsal report"}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.sprache);
        setzeAnsichtsSprache(wurzel.get(), QString::fromLatin1(f.sprache));
        // Emptied each round, so the wait below reacts to this round's request and index 0 belongs
        // to the current language.
        anfragen.clear();
        exportRehearsalPdf(wurzel.get(), *state);
        // Waits for the request rather than a notice, because a cancelled save shows none.
        ASSERT_TRUE(warteBis([&] { return !anfragen.empty(); }));
        EXPECT_EQ(anfragen[0].vorschlag, QString::fromUtf8(f.vorschlag));
        EXPECT_EQ(anfragen[0].titel, QString::fromUtf8(f.titel));
    }
}

TEST_F(ProbenExportTest, OpenNotesOfOneCategoryOrAll) {
    // Five notes, three of them open. Ton is added before Licht to show that the offer follows
    // category order, and Regie has only a done note, so it must not be offered.
    notiz("ton", "Ton offen");
    notiz("licht", "Licht offen");
    notiz("licht", "Licht fertig", true);
    notiz("maske", "Bart offen");
    notiz("regie", "Regie fertig", true);
    struct Fall {
        std::optional<QString> wahl;
        QString vorschlag;
        // Texts the PDF must contain and must not contain. The single word "fertig" in the second
        // case rules out both done notes at once.
        QStringList drin, nichtDrin;
        int seiten;
    };
    // One category gives 2 pages and all three give 4, which fits one page for all chosen notes
    // plus one per category. The proposed name carries the category's label, or "offen" when all
    // are chosen.
    const std::vector<Fall> faelle{
        {QString("licht"), "Offene-Notizen_Licht_Die_Zauberflöte_2026.pdf", {"Licht offen"}, {"Licht fertig", "Ton offen"}, 2},
        {QString(""), "Offene-Notizen_offen_Die_Zauberflöte_2026.pdf", {"Licht offen", "Ton offen", "Bart offen"},
         {"fertig"}, 4},
    };
    for (const auto& f : faelle) {
        anfragen.clear();
        auto* host = HinweisHost::von(wurzel.get());
        // Both rounds end with the same message, so the first one's notice has to go, or the wait
        // would be over before the second file is written.
        host->verbergen();
        kategorieWahl = f.wahl;
        exportFilteredPdf(wurzel.get(), *state);
        // Only the categories of open notes, in category order, in the screen's words.
        ASSERT_EQ(gezeigteKategorien.size(), 3);
        EXPECT_EQ(gezeigteKategorien[0].text, "Nur Licht (offen)");
        EXPECT_EQ(gezeigteKategorien[1].text, "Nur Ton (offen)");
        EXPECT_EQ(gezeigteKategorien[2].text, "Nur Maske (offen)");
        EXPECT_EQ(gezeigteKategorien[2].schluessel, "maske");
        ASSERT_TRUE(warteBis([&] { return hinweisDa(); }));
        EXPECT_EQ(hinweis(), "Gespeichert: ausgabe.pdf");
        ASSERT_EQ(anfragen.size(), 1u);
        EXPECT_EQ(anfragen[0].vorschlag, f.vorschlag);
        EXPECT_EQ(anfragen[0].titel, "Offene Notizen speichern");
        // Each round writes to the same path, so this reads the current round's document only
        // because the notice was awaited first.
        const QString t = pdfText();
        for (const auto& s : f.drin) EXPECT_TRUE(t.contains(s)) << s.toStdString();
        for (const auto& s : f.nichtDrin) EXPECT_FALSE(t.contains(s)) << s.toStdString();
        EXPECT_EQ(pdfSeiten(), f.seiten);
    }
}

// In English the open-notes and role exports propose English names, the category's
// label and "open" in English as well.
TEST_F(ProbenExportTest, EnglishProposals) {
    // The role is needed for the last part of the test: the role export offers only roles that
    // have a note.
    notiz("licht", "Licht offen").roleIds = {"tamino"};
    setzeAnsichtsSprache(wurzel.get(), QStringLiteral("en"));
    const struct {
        std::optional<QString> kategorie;
        const char* vorschlag;
    } faelle[] = {{QString("licht"), "Open-notes_Lighting_Die_Zauberflöte_2026.pdf"},
                  {QString(""), "Open-notes_open_Die_Zauberflöte_2026.pdf"}};
    // The key stays "licht" in both languages; only the label in the name changes, to "Lighting".
    // The production's name is not translated.
    for (const auto& f : faelle) {
        anfragen.clear();
        kategorieWahl = f.kategorie;
        exportFilteredPdf(wurzel.get(), *state);
        ASSERT_TRUE(warteBis([&] { return !anfragen.empty(); }));
        EXPECT_EQ(anfragen[0].vorschlag, QString::fromUtf8(f.vorschlag));
    }
    anfragen.clear();
    rollenWahl = "tamino";
    exportRollenPdf(wurzel.get(), *state);
    ASSERT_TRUE(warteBis([&] { return !anfragen.empty(); }));
    EXPECT_EQ(anfragen[0].vorschlag, QString::fromUtf8("Notes_Tamino_Die_Zauberflöte_2026.pdf"));
    EXPECT_EQ(anfragen[0].titel, QStringLiteral("Notes for Tamino"));
    setzeAnsichtsSprache(wurzel.get(), QStringLiteral("de"));
}

TEST_F(ProbenExportTest, NothingToAskNothingWritten) {
    // One note that is done and has no role leaves both exports without anything to offer.
    notiz("ton", "fertig", true);
    struct Fall {
        const char* name;
        // The trailing underscore is needed because export is a C++ keyword.
        std::function<void()> export_;
        QString meldung;
    };
    const std::vector<Fall> faelle{
        {"keine offene", [&] { exportFilteredPdf(wurzel.get(), *state); }, "Keine offenen Notizen vorhanden."},
        {"keine Rolle", [&] { exportRollenPdf(wurzel.get(), *state); },
         "Noch hängt keine Notiz an einer Rolle. Schreib zum Beispiel „Tamino: früher auftreten“."},
    };
    for (const auto& f : faelle) {
        HinweisHost::von(wurzel.get())->verbergen();
        gezeigteKategorien.clear();
        gezeigteRollen.clear();
        f.export_();
        // Read without waiting: with nothing to choose from, the message is already up when the
        // export returns, and neither choice dialog has been asked.
        EXPECT_EQ(hinweis(), f.meldung) << f.name;
        EXPECT_TRUE(gezeigteKategorien.isEmpty()) << f.name;
        EXPECT_TRUE(gezeigteRollen.isEmpty()) << f.name;
    }
    EXPECT_TRUE(anfragen.empty());
    EXPECT_FALSE(QFile::exists(*speicherOrt));
}

TEST_F(ProbenExportTest, NotesForOneRole) {
    notiz("licht", "Tamino: früher auftreten").roleIds = {"tamino"};
    notiz("ton", "Tamino lauter").roleIds = {"tamino"};
    notiz("regie", "Pamina links").roleIds = {"pamina"};
    // A note without a role adds no entry to the offer and counts for nobody, which leaves Tamino
    // with 2 and Pamina with 1.
    notiz("regie", "Allgemein");
    rollenWahl = "tamino";
    exportRollenPdf(wurzel.get(), *state);
    ASSERT_EQ(gezeigteRollen.size(), 2);
    EXPECT_EQ(gezeigteRollen[0].text, "Tamino (2)");
    EXPECT_EQ(gezeigteRollen[1].text, "Pamina (1)");
    ASSERT_TRUE(warteBis([&] { return hinweisDa(); }));
    EXPECT_EQ(hinweis(), "Gespeichert: ausgabe.pdf");
    ASSERT_EQ(anfragen.size(), 1u);
    EXPECT_EQ(anfragen[0].vorschlag, "Notizen_Tamino_Die_Zauberflöte_2026.pdf");
    EXPECT_EQ(anfragen[0].titel, "Notizen für Tamino");
    const QString t = pdfText();
    EXPECT_TRUE(t.contains("NOTIZEN FÜR TAMINO"));
    EXPECT_TRUE(t.contains("Tamino lauter"));
    EXPECT_FALSE(t.contains("Pamina links"));
    // Tamino's notes come from two categories, Licht and Ton, yet share one page; the role export
    // does not start a page per category.
    EXPECT_EQ(pdfSeiten(), 1);
}

TEST_F(ProbenExportTest, DismissedOrCancelledEndsSilently) {
    notiz("licht", "Tamino: früher").roleIds = {"tamino"};
    // A dismissed choice asks for no place; a cancelled save writes nothing.
    kategorieWahl.reset();
    rollenWahl.reset();
    exportFilteredPdf(wurzel.get(), *state);
    exportRollenPdf(wurzel.get(), *state);
    // Can be checked at once, because the choice is answered before either export returns.
    EXPECT_TRUE(anfragen.empty());
    speicherOrt.reset();
    exportRehearsalPdf(wurzel.get(), *state);
    ASSERT_TRUE(warteBis([&] { return anfragen.size() == 1; }));
    // Gives a notice that might still be queued behind the cancelled save the chance to appear
    // before its absence is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(hinweisDa());
}

// Exports the same note twice, first to a place that cannot be written, then to a good one. Its
// photo is a named pipe with no writer; opening such a pipe for reading normally blocks until a
// writer comes, so an export that simply opened the photo would never finish.
TEST_F(ProbenExportTest, AFailedWriteIsReportedAndAFifoPhotoHangsNothing) {
    auto& n = notiz("licht", "mit Foto");
    const QString fifo = ordner_.filePath("foto.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The reference from notiz() is still valid, as no further note has been added.
    n.photoPath = fifo;
    // A place below a regular file cannot be written, not even by root.
    QFile datei(ordner_.filePath("datei"));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.close();
    // "datei" was just created as a regular file, so it cannot serve as a folder in this path.
    speicherOrt = ordner_.filePath("datei/ausgabe.pdf");
    exportRehearsalPdf(wurzel.get(), *state);
    ASSERT_TRUE(warteBis([&] { return hinweisDa(); }));
    // Only the start is compared; the reason after it is left open.
    EXPECT_TRUE(hinweis().startsWith("PDF-Export fehlgeschlagen: ")) << hinweis().toStdString();
    EXPECT_FALSE(QFile::exists(*speicherOrt));

    // Clears the failure notice, so that the next wait ends with the second export's own message.
    HinweisHost::von(wurzel.get())->verbergen();
    speicherOrt = ordner_.filePath("ausgabe.pdf");
    exportRehearsalPdf(wurzel.get(), *state);
    ASSERT_TRUE(warteBis([&] { return hinweisDa(); }));
    EXPECT_EQ(hinweis(), "Proben-Bericht gespeichert: ausgabe.pdf");
    // The pipe is treated like a missing photo: the document is still written, with a placeholder
    // in the picture's place.
    EXPECT_TRUE(pdfText().contains("[Foto fehlt]"));
}

TEST_F(ProbenExportTest, ScreenGoneBeforeTheDocumentIsReadyEndsQuietly) {
    notiz("licht", "eins");
    // A widget of its own as the export's context, so it can go while wurzel and its notice host
    // stay and would still show a stray message.
    auto* kontext = new QWidget(wurzel.get());
    exportRehearsalPdf(kontext, *state);
    // No event loop turns between the export's start and this line, so a result delivered through
    // the loop finds the widget already gone.
    delete kontext;
    // The worker still finishes; nothing is asked and nothing shows afterwards.
    ASSERT_TRUE(warteBis([&] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }));
    // An idle thread pool does not mean its results have been delivered. Whatever the worker
    // queued has to run before the checks below mean anything.
    QCoreApplication::processEvents();
    EXPECT_TRUE(anfragen.empty());
    EXPECT_FALSE(hinweisDa());
}

// The program's own choice dialogs: a row returns its key, "all" the empty key,
// dismissing nothing. Each runs modally; the answer comes from inside its loop.
TEST(ProbenExportDialog, ARowReturnsItsKeyDismissingReturnsNothing) {
    QWidget fenster;
    fenster.resize(600, 400);
    fenster.show();
    // Each entry holds the key to return, the text of the row and a colour; the categories leave
    // the colour empty.
    const QList<ProbenWahlEintrag> rollen{{"tamino", "Tamino (2)", "#E24B4A"}, {"pamina", "Pamina (1)", "#378ADD"}};
    const QList<ProbenWahlEintrag> kategorien{{"licht", "Nur Licht (offen)", {}}, {"ton", "Nur Ton (offen)", {}}};
    struct Fall {
        const char* name;
        std::function<std::optional<QString>()> fragen;
        QString zeile;  // the row to click; empty: dismiss with Escape
        // No value and the empty key are different answers, so "RolleVerworfen" and "Alle" cannot
        // be mistaken for each other.
        std::optional<QString> antwort;
    };
    const ProbenExportWahl& wahl = probenExportWahl();
    const std::vector<Fall> faelle{
        {"Rolle", [&] { return wahl.rolle(&fenster, rollen); }, "Pamina (1)", QString("pamina")},
        {"RolleVerworfen", [&] { return wahl.rolle(&fenster, rollen); }, "", std::nullopt},
        {"Kategorie", [&] { return wahl.offene(&fenster, kategorien); }, "Nur Ton (offen)", QString("ton")},
        {"Alle", [&] { return wahl.offene(&fenster, kategorien); }, "Alle offenen Notizen", QString("")},
    };
    for (const auto& f : faelle) {
        // Collects the dialog's label texts; if it is still empty afterwards, the timer never met
        // a dialog with labels.
        QStringList gesehen;
        // Answers once the dialog is up, whenever its loop first turns.
        QTimer antworten;
        // Repeats until a modal dialog exists. It has to be started before fragen(), which does
        // not return until the dialog has been answered.
        antworten.setInterval(20);
        QObject::connect(&antworten, &QTimer::timeout, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) return;
            // Stopped before answering, so that one dialog gets one answer.
            antworten.stop();
            for (auto* l : dialog->findChildren<QLabel*>()) gesehen << l->text();
            if (f.zeile.isEmpty()) {
                // Called by name because activeModalWidget() gives a plain QWidget; reject is the
                // slot a QDialog also uses for Escape.
                QMetaObject::invokeMethod(dialog, "reject");
                return;
            }
            // A row is a button whose text sits in a child label, so the label is compared and its
            // button clicked. f.zeile must equal that text exactly. The return leaves both loops
            // at once, since the click may close the dialog whose children they walk.
            for (auto* k : dialog->findChildren<QPushButton*>())
                for (auto* l : k->findChildren<QLabel*>())
                    if (l->text() == f.zeile) return k->click();
        });
        antworten.start();
        EXPECT_EQ(f.fragen(), f.antwort) << f.name;
        EXPECT_FALSE(gesehen.isEmpty()) << f.name;
    }
}

TEST(ProbenExportLabels, CategoryLabelsInBothLanguages) {
    // Key, German label, English label. The same labels turn up in the proposed file names, such
    // as "Licht" and "Lighting" for the key "licht".
    const std::vector<std::tuple<QString, QString, QString>> tabelle{
        {"licht", "Licht", "Lighting"},         {"regie", "Regie", "Direction"},     {"ton", "Ton", "Sound"},
        {"video", "Video", "Video"},            {"buehne", "Bühne", "Stage"},        {"inspizient", "Inspizient", "Stage manager"},
        {"allgemein", "Allgemein", "General"}, {"maske", "Maske", "Maske"}};
    for (const auto& [k, de, en] : tabelle) {
        // The second argument selects English.
        EXPECT_EQ(probenBereichLabel(k, false), de);
        EXPECT_EQ(probenBereichLabel(k, true), en);
    }
}

}  // namespace
