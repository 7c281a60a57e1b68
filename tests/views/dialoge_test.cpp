// The dialog frame, the question before a deletion and the notices.

#include "ansicht_hilfe.h"
#include "l10n/app_localizations.h"
#include "views/dialoge/app_dialog.h"
#include "views/dialoge/hinweise.h"
#include "views/knoepfe/knoepfe.h"
#include "views/programm/kulisso_app.h"
#include "views/stil/theme.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// A window with the root view in a language.
struct Wurzel {
    // The lambda given to the app below reads this field through the captured this pointer, so a
    // Wurzel must stay where it was built. Declared before app, the field also outlives it on
    // destruction.
    Darstellung darstellung;
    KulissoApp app;
    explicit Wurzel(const QString& sprache, bool dunkel = true) {
        darstellung = {dunkel, sprache};
        setzeSprache(sprache);
        app.setDarstellungsQuelle([this] { return darstellung; });
        app.setStartseite(new QWidget);
        app.resize(1000, 680);
        app.aufbauen();
        app.show();
        // A constructor cannot use the fatal ASSERT macros, which return from the function, so a
        // failed activation is recorded here and the test runs on.
        EXPECT_TRUE(aktivieren(&app));
    }
    // Both places that hold the language are set before the rebuild, in the same order as in the
    // constructor: the field the app queries and the process-wide table.
    void sprache(const QString& s) {
        darstellung.sprache = s;
        setzeSprache(s);
        app.aufbauen();
    }
};

}  // namespace

TEST(AppDialog, ZeigtKopfInhaltUndFussUndSchliesstMitDemKnopf) {
    Wurzel w("de", false);
    auto* inhalt = new QLabel("Die Show wird als Paket mit allen Medien gespeichert.");
    inhalt->setWordWrap(true);
    bool fertig = false;
    // Declared ahead of the button because the button must exist before the dialog that receives
    // it. The lambda captures d by reference and reads it on a click, after it has been assigned.
    AppDialog* d = nullptr;
    auto* primaer = new AppDialogPrimaryButton("Fertig", ic::check, [&] {
        fertig = true;
        d->accept();
    });
    d = new AppDialog(&w.app, "Show exportieren", "Alles in einer Datei", ic::file_upload, std::nullopt, inhalt,
                      {primaer});
    // open() returns at once, unlike exec(), so the test can go on to inspect the dialog while it
    // is shown.
    d->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));

    // The labels are found by object name, so renaming them in the dialog has to be matched here.
    EXPECT_EQ(d->findChild<QLabel*>("dialog-titel")->text(), "Show exportieren");
    EXPECT_EQ(d->findChild<QLabel*>("dialog-untertitel")->text(), "Alles in einer Datei");
    EXPECT_EQ(d->schliessenKnopf()->toolTip(), "Schließen");
    // The accent argument was nullopt, so this is the colour the dialog picks for itself under the
    // light theme.
    EXPECT_EQ(d->akzent(), QColor("#185FA5"));
    ASSERT_NE(d->fuss(), nullptr);
    EXPECT_TRUE(d->fuss()->isAncestorOf(primaer));
    EXPECT_LE(d->width(), AppDialog::kStandardBreite);
    EXPECT_GT(d->height(), 100);

    const QImage bild = bildSpeichern(d, "app_dialog");
    EXPECT_EQ(bild.width(), d->width());
    // A point 4 px in from the body's top right corner, beside the text. It is mapped to dialog
    // coordinates because the picture covers the whole dialog; the width check above makes sure
    // that one picture pixel is one widget pixel.
    const QPoint koerper = d->koerper()->mapTo(d, QPoint(d->koerper()->width() - 4, 4));
    EXPECT_EQ(bild.pixelColor(koerper), AppTheme::light().dialog) << "the body lies on the dialog's colour";

    // The language changes while the dialog is open.
    w.sprache("en");
    // It is still the same dialog object, so the text of an open dialog has to follow the change.
    EXPECT_EQ(d->schliessenKnopf()->toolTip(), "Close");

    // Closing ends in a deferred deletion. Right after the click d may still be asked for its
    // visibility; later only the QPointer can tell that the object is gone.
    QPointer<AppDialog> weg = d;
    d->schliessenKnopf()->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(fertig);
    EXPECT_TRUE(warteBis([&] { return weg.isNull(); }));
}

TEST(AppDialog, OhneAktionenKeinFussUndHoechstens82ProzentHoch) {
    Wurzel w("en");
    QStringList zeilen;
    for (int i = 0; i < 120; ++i) zeilen << QStringLiteral("Line %1").arg(i);
    AppDialog d(&w.app, "Long", {}, ic::info_outline, QColor("#E24B4A"), new QLabel(zeilen.join('\n')), {}, 560);
    // This dialog lives on the stack, so closing it must not delete it.
    d.setAttribute(Qt::WA_DeleteOnClose, false);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(d.fuss(), nullptr);
    EXPECT_EQ(d.findChild<QWidget*>("dialog-fuss"), nullptr);
    EXPECT_EQ(d.findChild<QLabel*>("dialog-untertitel"), nullptr);
    // The window is 680 high; with the 82 percent of the test's name the limit is int(557.6) =
    // 557, far less than 120 lines of text need.
    EXPECT_LE(d.height(), int(680 * AppDialog::kHoechstensHoehe));
    EXPECT_LE(d.width(), 560);
    EXPECT_GT(d.koerper()->verticalScrollBar()->maximum(), 0) << "the content scrolls";
}

TEST(AppDialog, EinVerweigertesSchliessenLaesstIhnOffen) {
    Wurzel w("de");
    AppDialog d(&w.app, "Titel", {}, ic::info_outline, std::nullopt, new QLabel("x"), {});
    d.setAttribute(Qt::WA_DeleteOnClose, false);
    bool erlaubt = false;
    // The callback holds the flag by reference and is asked again at each attempt, so flipping the
    // flag is enough for the same button to close the dialog afterwards.
    d.setSchliessenErlaubt([&] { return erlaubt; });
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.schliessenKnopf()->click();
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    erlaubt = true;
    d.schliessenKnopf()->click();
    EXPECT_FALSE(d.isVisible());
}

TEST(LoeschFrage, EnterBestaetigtEscapeUndAbbrechenTunNichts) {
    struct Fall {
        QString sprache;
        // Without a value the button carries the default word of the language; with one it shows
        // that text unchanged.
        std::optional<QString> deleteLabel;
        QString knopf;
        QString abbrechen;
        QString prozess;  // the table of code without a view, when it differs
    };
    const std::vector<Fall> faelle = {
        {"de", std::nullopt, "Löschen", "Abbrechen", {}},
        {"en", std::nullopt, "Delete", "Cancel", {}},
        {"de", QString("Überschreiben"), "Überschreiben", "Abbrechen", {}},
        {"en", QString("Unlink"), "Unlink", "Cancel", {}},
        // A system in neither language: views German, code without a view English.
        // One question speaks one language.
        {"de", std::nullopt, "Löschen", "Abbrechen", "en"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.knopf.toStdString());
        Wurzel w(f.sprache);
        // This must follow the construction of Wurzel, whose constructor sets the table to
        // f.sprache. The app's own field stays at "de" while the table says "en", and the buttons
        // are still expected in German.
        if (!f.prozess.isEmpty()) setzeSprache(f.prozess);
        auto* zeile = new QWidget(w.app.startseite());
        int aufgerufen = 0;
        bool warZu = false;
        QDialog* frage = nullptr;
        auto bestaetigen = [&] {
            ++aufgerufen;
            // Records, at the moment the action runs, whether the question was already hidden. The
            // pointer is captured by reference because the dialog is created after this lambda.
            warZu = frage && !frage->isVisible();
        };

        // Enter right after opening confirms; the dialog is closed before the action.
        frage = showConfirmDeleteDialog(zeile, ic::delete_outline, "Cue 12 und seine Verknüpfungen.", bestaetigen,
                                        "Cue löschen", f.deleteLabel);
        // Keys are sent to QApplication::focusWidget(), which is null as long as no window of the
        // application is active, hence the fatal check first.
        ASSERT_TRUE(istAktiv(frage));
        auto* loeschen = frage->findChild<QPushButton*>("loeschen");
        auto* abbrechen = frage->findChild<QPushButton*>("abbrechen");
        EXPECT_EQ(loeschen->text(), f.knopf);
        EXPECT_EQ(abbrechen->text(), f.abbrechen);
        EXPECT_EQ(frage->findChild<QLabel*>("loesch-titel")->text(), "Cue löschen");
        // Return acts on the focused button, so this initial focus is what makes Enter confirm.
        EXPECT_EQ(QApplication::focusWidget(), loeschen);
        // True for the first row alone: the last row has the same language and label but sets
        // prozess.
        if (f.sprache == "de" && !f.deleteLabel && f.prozess.isEmpty()) bildSpeichern(frage, "loesch_frage");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(aufgerufen, 1);
        EXPECT_TRUE(warZu);

        // Escape closes without the action.
        frage = showConfirmDeleteDialog(zeile, ic::delete_outline, "m", bestaetigen, "t", f.deleteLabel);
        ASSERT_TRUE(istAktiv(frage));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(frage->isVisible());

        // So does "Abbrechen".
        frage = showConfirmDeleteDialog(zeile, ic::delete_outline, "m", bestaetigen, "t", f.deleteLabel);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frage));
        frage->findChild<QPushButton*>("abbrechen")->click();
        EXPECT_FALSE(frage->isVisible());
        // Still the one call from the Enter round; neither Escape nor the cancel button added to
        // it.
        EXPECT_EQ(aufgerufen, 1);
    }
}

TEST(LoeschFrage, UeberlebtDasEntfernenDerZeileDieSieGeoeffnetHat) {
    Wurzel w("de");
    auto* zeile = new QWidget(w.app.startseite());
    bool geloescht = false;
    // A child of the row would be deleted along with it. The QPointer shows that the question
    // lives on, and the click then proves that its action still works.
    QPointer<QDialog> frage =
        showConfirmDeleteDialog(zeile, ic::delete_outline, "m", [&] { geloescht = true; }, "Szene löschen");
    // The row goes away (a rebuild) while the question is open.
    delete zeile;
    ASSERT_FALSE(frage.isNull());
    frage->findChild<QPushButton*>("loeschen")->click();
    EXPECT_TRUE(geloescht);
}

// ---------------------------------------------------------------- notices

TEST(Hinweise, EinerZurZeitDieAnderenWartenUndJederGehtNachSeinerZeit) {
    QWidget flaeche;
    flaeche.resize(800, 600);
    flaeche.show();
    auto* host = new HinweisHost(&flaeche);
    auto* kind = new QWidget(&flaeche);
    // The host is found from a sibling widget that shares its parent, which is how code deep in a
    // view can reach it.
    EXPECT_EQ(HinweisHost::von(kind), host);

    host->zeigen({.text = "Erster", .dauerMs = 80});
    host->zeigen({.text = "Zweiter", .dauerMs = 80, .schluessel = "zweiter"});
    ASSERT_NE(host->karte(), nullptr);
    EXPECT_EQ(host->karte()->text(), "Erster");
    // Counts the queue alone; the notice on display is not included.
    EXPECT_EQ(host->wartend(), 1);
    const QRect r = host->karte()->geometry();
    EXPECT_EQ(r.width(), 560);
    EXPECT_EQ(r.left(), (800 - 560) / 2);
    // For a width of 800 the card starts at (800 - 560) / 2 = 120. QRect::bottom() is the last row
    // inside the rectangle, so one is added to get the edge.
    EXPECT_EQ(r.bottom() + 1, 600 - HinweisHost::kAbstand);

    ASSERT_TRUE(warteBis([&] { return host->karte() && host->karte()->text() == "Zweiter"; }));
    // The key passed with the notice becomes the object name of its card.
    EXPECT_EQ(host->karte()->objectName(), "zweiter");
    ASSERT_TRUE(warteBis([&] { return host->karte() == nullptr; }));
    EXPECT_EQ(host->wartend(), 0);

    // Default display time and a narrow window.
    flaeche.resize(300, 400);
    host->zeigen({.text = "Schmal"});
    EXPECT_EQ(host->anzeigeDauer(), HinweisHost::kStandardDauerMs);
    // In 300 px the usual 560 do not fit, so the card takes the width less the margin on both
    // sides.
    EXPECT_EQ(host->karte()->width(), 300 - 2 * HinweisHost::kAbstand);
}

TEST(Hinweise, UndoHinweisVerdraengtDenGezeigtenUndNimmtNurSeineAenderungZurueck) {
    struct Fall {
        QString sprache;
        bool moeglich;
        bool knopfRueckgaengig;  // else the close button
        int erwartetZurueck;
    };
    const std::vector<Fall> faelle = {
        {"de", true, true, 1},
        {"en", true, true, 1},
        {"de", false, true, 0},  // the change cannot be undone any more: only hides
        {"en", true, false, 0},  // × only hides
    };
    for (const Fall& f : faelle) {
        setzeSprache(f.sprache);
        QWidget flaeche;
        flaeche.resize(900, 600);
        flaeche.show();
        auto* host = new HinweisHost(&flaeche);
        auto* kontext = new QWidget(&flaeche);
        // A minute each, so neither notice runs out during the test and any disappearance is
        // caused by the undo notice or the click.
        host->zeigen({.text = "Anderer", .dauerMs = 60000});
        host->zeigen({.text = "Wartender", .dauerMs = 60000});
        // The displaced card may be hidden or already deleted; the QPointer lets the check below
        // accept either.
        QPointer<HinweisKarte> anderer = host->karte();

        int zurueck = 0;
        ASSERT_TRUE(showUndoSnack(kontext, f.sprache == "de" ? "Notiz" : "Note",
                                  {.moeglich = [&] { return f.moeglich; }, .zuruecknehmen = [&] { ++zurueck; }}));
        EXPECT_TRUE(anderer.isNull() || !anderer->isVisible()) << "the other notice goes at once";
        HinweisKarte* k = host->karte();
        ASSERT_NE(k, nullptr);
        // One language at a time: the label and the words around it.
        EXPECT_EQ(k->text(), f.sprache == "de" ? "Notiz gelöscht" : "Note deleted");
        EXPECT_EQ(k->aktionKnopf()->text(), f.sprache == "de" ? "Rückgängig" : "Undo");
        EXPECT_EQ(k->width(), 340);
        EXPECT_EQ(host->anzeigeDauer(), 5000);
        ASSERT_NE(k->schliessenKnopf(), nullptr);
        if (f.sprache == "de" && f.moeglich && f.knopfRueckgaengig) bildSpeichern(&flaeche, "undo_hinweis");

        if (f.knopfRueckgaengig) {
            k->aktionKnopf()->click();
        } else {
            k->schliessenKnopf()->click();
        }
        // The third row clicks undo as well, but its moeglich answers false, so zuruecknehmen is
        // not called and the count stays 0.
        EXPECT_EQ(zurueck, f.erwartetZurueck);
        ASSERT_NE(host->karte(), nullptr);
        // The undo notice jumped the queue without emptying it: "Anderer" does not come back,
        // while "Wartender" kept its place.
        EXPECT_EQ(host->karte()->text(), "Wartender") << "the waiting notice follows";
    }
}

TEST(Hinweise, OhneHostZeigtDerUndoHinweisNichts) {
    QWidget allein;
    bool zurueck = false;
    // The lone widget has no host to be found, so the call reports false and leaves the change as
    // it is.
    EXPECT_FALSE(showUndoSnack(&allein, "Cue 3", {.moeglich = {}, .zuruecknehmen = [&] { zurueck = true; }}));
    EXPECT_FALSE(zurueck);
}
