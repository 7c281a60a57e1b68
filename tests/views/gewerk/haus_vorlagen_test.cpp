// The house templates button and dialog: the count on the button, saving (blank names
// do nothing, another case asks to overwrite), inserting (the message counts what the
// list gained, and nothing gained reports no success) and deleting, which asks first
// because templates live outside the production; a cancelled deletion leaves the
// stored box key as it was.

#include "hilfe.h"

#include "providers/box_werte.h"
#include "views/gewerk/haus_vorlagen.h"
#include "views/knoepfe/knoepfe.h"
#include "gemeinsam/warten.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace kulisso::test {
namespace {

// Drives the template dialog through real clicks and checks the result in three places: the
// state's template list, the dialog's rows and the button's text. Templates are saved from the
// current production's prop list, so each test first fills that list with a known number of props.
// The dialog stays open across actions and refreshes its rows with a delay, so tests wait for the
// rows before reading them again. A question opened on top of the dialog is told apart from it by
// comparing the two widget pointers.
class HausVorlagenTest : public GewerkAnsichtTest {
protected:
    _HouseBar* leiste() {
        auto* b = new _HouseBar(*s, QStringLiteral("requisiten"), QStringLiteral("Requisiten"), fenster.get());
        fenster->show();
        b->show();
        return b;
    }
    // Relies on the click returning while the dialog is still open; a dialog that blocked inside
    // the click would keep offenerDialog from being reached.
    QWidget* dialogOeffnen(_HouseBar* b) {
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        return offenerDialog();
    }
    QStringList namenImDialog(QWidget* d) {
        QStringList r;
        // Hidden titles are skipped, so the result is what a user would read in the list, from top
        // to bottom as the tests expect it.
        for (QLabel* l : d->findChildren<QLabel*>(QStringLiteral("vorlage-titel")))
            if (l->isVisibleTo(d)) r << l->text();
        return r;
    }
    // Rows count from 0. The result is null when there is no such row, which the waiting tests
    // check before they use it.
    QWidget* zeile(QWidget* d, int i) {
        return d->findChild<QWidget*>(QStringLiteral("vorlage-zeile-%1").arg(i));
    }
    // Replaces the list instead of adding to it: 2 gives "Stuhl 0" and "Stuhl 1", and 0 leaves it
    // empty. It needs a current production, since prod() dereferences it.
    void requisiten(int n) {
        prod().propPlan.clear();
        for (int i = 0; i < n; ++i) {
            PropItem p;
            p.name = QStringLiteral("Stuhl %1").arg(i);
            prod().propPlan.append(p);
        }
    }
    // The stored text itself, so that a test can tell an untouched key from one written again with
    // other content.
    QString box() { return boxText(*s->box(), "tpl_requisiten", {}); }
};

TEST_F(HausVorlagenTest, KnopfZaehltDieVorlagen) {
    _HouseBar* b = leiste();
    EXPECT_EQ(b->text(), QStringLiteral("Haus-Vorlagen"));
    requisiten(2);
    // The button is not clicked or rebuilt here: its text has to follow the state by itself, from
    // no number at all to (3).
    for (const char* n : {"A", "B", "C"}) s->saveTemplate(QStringLiteral("requisiten"), QString::fromUtf8(n));
    EXPECT_EQ(b->text(), QStringLiteral("Haus-Vorlagen (3)"));
    sprache(QStringLiteral("en"));
    EXPECT_EQ(b->text(), QStringLiteral("House templates (3)"));
}

TEST_F(HausVorlagenTest, SpeichernUndUeberschreiben) {
    _HouseBar* b = leiste();
    QWidget* d = dialogOeffnen(b);
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d->findChild<QLabel*>(QStringLiteral("vorlagen-leer")), nullptr);
    auto* name = d->findChild<QLineEdit*>(QStringLiteral("vorlage-name"));
    auto* speichern = d->findChild<Hoverable*>(QStringLiteral("vorlage-speichern"));
    ASSERT_TRUE(name && speichern);

    // A blank name does nothing; the field keeps its text.
    name->setText(QStringLiteral("   "));
    QTest::mouseClick(speichern, Qt::LeftButton, {}, speichern->rect().center());
    EXPECT_TRUE(s->templateNames(QStringLiteral("requisiten")).isEmpty());
    EXPECT_EQ(name->text(), QStringLiteral("   "));

    requisiten(2);
    // The spaces around the name are dropped on saving, and the field is emptied only after a save
    // that took place.
    name->setText(QStringLiteral(" Großes Haus "));
    QTest::mouseClick(speichern, Qt::LeftButton, {}, speichern->rect().center());
    EXPECT_EQ(s->templateNames(QStringLiteral("requisiten")), QStringList({"Großes Haus"}));
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_EQ(namenImDialog(d), QStringList({"Großes Haus"}));
    EXPECT_EQ(b->text(), QStringLiteral("Haus-Vorlagen (1)"));
    // Saved second, so the order is "Großes Haus", "Studio". Only with this neighbour can the
    // check after overwriting show that the replaced template moved to the end.
    s->saveTemplate(QStringLiteral("requisiten"), QStringLiteral("Studio"));

    // Another case of the same name asks; after confirming one template remains, under
    // the new spelling, at the end.
    requisiten(3);
    name->setText(QStringLiteral("GROSSES haus"));
    name->setText(QStringLiteral("großes haus"));
    QTest::mouseClick(speichern, Qt::LeftButton, {}, speichern->rect().center());
    // The first dialog is modal too and already satisfies the wait, so the question must be open
    // by the time the click returns. The comparison below catches the case where it is not.
    QWidget* frage = offenerDialog();
    ASSERT_NE(frage, d);
    // The confirming button has the same object name as in the deletion question; its text tells
    // which of the two is asked.
    EXPECT_EQ(frage->findChild<QPushButton*>(QStringLiteral("loeschen"))->text(), QStringLiteral("Überschreiben"));
    frage->findChild<QPushButton*>(QStringLiteral("loeschen"))->click();
    EXPECT_EQ(s->templateNames(QStringLiteral("requisiten")), QStringList({"Studio", "großes haus"}));
    // The first save held 2 props and the list now has 3, so a count of 3 proves that the content
    // was replaced and not just the name.
    EXPECT_EQ(s->templateItemCount(QStringLiteral("requisiten"), QStringLiteral("großes haus")), 3);
    ASSERT_TRUE(warteBis([&] { return namenImDialog(d) == QStringList({"Studio", "großes haus"}); }));
    EXPECT_EQ(zeile(d, 1)->findChild<QLabel*>(QStringLiteral("vorlage-anzahl"))->text(), QStringLiteral("3 Einträge"));
}

TEST_F(HausVorlagenTest, EinfuegenMeldetWasDieListeGewann) {
    requisiten(12);
    s->saveTemplate(QStringLiteral("requisiten"), QStringLiteral("Fundus"));
    // Emptying the list after the save must not touch "Fundus", which keeps its 12 props; the next
    // save then makes a template with none.
    requisiten(0);
    s->saveTemplate(QStringLiteral("requisiten"), QStringLiteral("Leer"));
    _HouseBar* b = leiste();
    QWidget* d = dialogOeffnen(b);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(zeile(d, 1)->findChild<QLabel*>(QStringLiteral("vorlage-anzahl"))->text(), QStringLiteral("0 Einträge"));

    QToolButton* einfuegen = zeile(d, 0)->findChild<QToolButton*>(QStringLiteral("vorlage-einfuegen"));
    einfuegen->click();
    EXPECT_EQ(prod().propPlan.size(), 12);
    EXPECT_EQ(hinweis(), QStringLiteral("12 Requisiten aus „Fundus“ eingefügt"));
    // Again: 12 more, with new ids; the dialog stays open.
    ASSERT_TRUE(warteBis([&] { return zeile(d, 0) != nullptr && zeile(d, 0)->isVisibleTo(d); }));
    // The row is looked up afresh after the wait instead of using the button from before the first
    // insertion, as the rows may have been replaced since.
    zeile(d, 0)->findChild<QToolButton*>(QStringLiteral("vorlage-einfuegen"))->click();
    EXPECT_EQ(prod().propPlan.size(), 24);
    QSet<QString> ids;
    for (const PropItem& p : prod().propPlan) ids.insert(p.id);
    // The set drops duplicates, so 24 means that the second insertion shares no id with the first:
    // reused ids would leave 12.
    EXPECT_EQ(ids.size(), 24);
    EXPECT_TRUE(d->isVisible());

    // An empty template gains nothing: no success message.
    HinweisHost::von(fenster.get())->karte()->hide();
    ASSERT_TRUE(warteBis([&] { return zeile(d, 1) != nullptr && zeile(d, 1)->isVisibleTo(d); }));
    const int vorher = int(prod().propPlan.size());
    zeile(d, 1)->findChild<QToolButton*>(QStringLiteral("vorlage-einfuegen"))->click();
    EXPECT_EQ(prod().propPlan.size(), vorher);
    QCoreApplication::processEvents();
    // hinweis() reads the card's text even while the card is hidden, so an earlier message may
    // still be there. Only the message with a zero count is ruled out, not any text.
    EXPECT_NE(hinweis(), QStringLiteral("0 Requisiten aus „Leer“ eingefügt"));
}

TEST_F(HausVorlagenTest, OhneProduktionKeineErfolgsmeldung) {
    requisiten(4);
    s->saveTemplate(QStringLiteral("requisiten"), QStringLiteral("Fundus"));
    // The template has to be saved before this, while there is still a list to take it from. From
    // here on prod() must not be called, because currentProduction() is null.
    s->productions.clear();
    s->currentProd.clear();
    ASSERT_EQ(s->currentProduction(), nullptr);
    _HouseBar* b = leiste();
    QWidget* d = dialogOeffnen(b);
    ASSERT_NE(d, nullptr);
    zeile(d, 0)->findChild<QToolButton*>(QStringLiteral("vorlage-einfuegen"))->click();
    // Gives a message that is posted late the chance to appear, so that the empty text below means
    // something.
    QCoreApplication::processEvents();
    EXPECT_TRUE(hinweis().isEmpty()) << hinweis().toStdString();
}

TEST_F(HausVorlagenTest, LoeschenFragtZuerst) {
    requisiten(2);
    s->saveTemplate(QStringLiteral("requisiten"), QStringLiteral("Fundus"));
    s->saveTemplate(QStringLiteral("requisiten"), QStringLiteral("Studio"));
    const QString gespeichert = box();
    // Makes sure the name can be found in the stored text at all; without this, the check after
    // the deletion could pass for the wrong reason.
    ASSERT_TRUE(gespeichert.contains(QStringLiteral("Fundus")));
    _HouseBar* b = leiste();
    QWidget* d = dialogOeffnen(b);
    ASSERT_NE(d, nullptr);

    // Cancelled: the template and its stored key stay exactly as they were.
    zeile(d, 0)->findChild<DeleteButton*>(QStringLiteral("vorlage-loeschen"))->setFocus();
    auto* loeschen = zeile(d, 0)->findChild<DeleteButton*>(QStringLiteral("vorlage-loeschen"));
    QTest::mouseClick(loeschen, Qt::LeftButton, {}, loeschen->rect().center());
    QWidget* frage = offenerDialog();
    ASSERT_NE(frage, d);
    EXPECT_TRUE(frage->findChild<QLabel*>(QStringLiteral("loesch-nachricht"))->text().contains(QStringLiteral("Fundus")));
    frage->findChild<QPushButton*>(QStringLiteral("abbrechen"))->click();
    // The question has to be gone before the next click, or that click would go to a dialog
    // blocked by it and offenerDialog could return the old question.
    ASSERT_TRUE(warteBis([&] { return QApplication::activeModalWidget() == d; }));
    EXPECT_EQ(s->templateNames(QStringLiteral("requisiten")), QStringList({"Fundus", "Studio"}));
    EXPECT_EQ(box(), gespeichert);

    // Confirmed: gone from the store, the dialog and the button's count.
    QTest::mouseClick(loeschen, Qt::LeftButton, {}, loeschen->rect().center());
    frage = offenerDialog();
    ASSERT_NE(frage, d);
    frage->findChild<QPushButton*>(QStringLiteral("loeschen"))->click();
    EXPECT_EQ(s->templateNames(QStringLiteral("requisiten")), QStringList({"Studio"}));
    EXPECT_FALSE(box().contains(QStringLiteral("Fundus")));
    // The store changes at once, but the rows follow later, hence the wait here and none for the
    // template names above.
    ASSERT_TRUE(warteBis([&] { return namenImDialog(d) == QStringList({"Studio"}); }));
    EXPECT_EQ(b->text(), QStringLiteral("Haus-Vorlagen (1)"));
}

}  // namespace
}  // namespace kulisso::test
