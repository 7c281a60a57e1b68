// A field that offers suggestions below itself while it holds the focus: the first click
// outside the list does what it is aimed at. Under a real X server with the real pointer,
// where the toolkit's list takes the pointer while it shows.

#include "proben_medien/unter_x.h"
#include "shell_hilfe.h"

#include "providers/uebertitel/app_state_uebertitel.h"
#include "screens/uebertitel/uebertitel_bearbeiten.h"
#include "screens/uebertitel/uebertitel_felder.h"
#include "screens/uebertitel/uebertitel_screen.h"
#include "views/programm/tab_tabelle.h"

#include <QAbstractItemView>
#include <QProcess>

using namespace kulisso;
using namespace kulisso::test;
namespace ut = kulisso::AppStateUebertitelOps;

namespace {

class VorschlagTest : public GestarteteShellTest {
protected:
    // A click as a hand makes it: the pointer there, pressed, held a moment, let go.
    void klicken(const QPoint& wo) {
        QProcess maus;
        maus.start("xdotool", {"mousemove", QString::number(wo.x()), QString::number(wo.y()), "sleep", "0.2",
                               "mousedown", "1", "sleep", "0.15", "mouseup", "1"});
        ASSERT_TRUE(maus.waitForStarted(10000)) << "xdotool is missing (scripts/deps --test)";
        ASSERT_TRUE(warteBis([&] {
            QCoreApplication::processEvents();
            return maus.state() == QProcess::NotRunning;
        }));
        EXPECT_EQ(maus.exitCode(), 0) << maus.readAllStandardError().toStdString();
    }
    static void ruhe() {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    void tippen(const QString& text) {
        QProcess tasten;
        tasten.start("xdotool", {"type", "--delay", "60", text});
        ASSERT_TRUE(tasten.waitForStarted(10000));
        ASSERT_TRUE(warteBis([&] {
            QCoreApplication::processEvents();
            return tasten.state() == QProcess::NotRunning;
        }));
    }
};

}  // namespace

// The surtitle editor's number field lists the other numbers while it has the focus
// (typed into, or as soon as it takes the focus with nothing in it). One click on another
// view of the header switches the view, and what was typed stays the title's number.
TEST_F(VorschlagTest, ErsterKlickNebenDieVorschlaegeWirkt) {
    if (!imKind()) {
        imKindAusfuehren();
        return;
    }
    state()->loadExampleProduction();
    shell()->_switchTab(tabs::uebertitel);
    auto* us = shell()->seite(tabs::uebertitel)->findChild<UebertitelScreen*>();
    if (!us) us = qobject_cast<UebertitelScreen*>(shell()->seite(tabs::uebertitel));
    ASSERT_NE(us, nullptr);
    fenster_->activateWindow();
    ASSERT_TRUE(warteBis([&] { return fenster_->isActiveWindow(); }));

    struct Fall {
        const char* sprache;
        QString getippt;  // empty: the field is only clicked into, with no number yet
    };
    for (const Fall& fall : {Fall{"en", QStringLiteral("e")}, Fall{"de", QString()}}) {
        SCOPED_TRACE(fall.sprache);
        state()->setAppLocale(QString::fromLatin1(fall.sprache));
        us->ansichtSetzen(_Ansicht::bearbeiten);
        // The editor of the other language goes once the loop comes round.
        ruhe();
        UebertitelBearbeiten* ed = nullptr;
        ASSERT_TRUE(warteBis([&] {
            ed = us->findChild<UebertitelBearbeiten*>();
            return ed && ed->isVisible() && ed->_gewaehlterTitel && ed->nummerFeld()->isVisible();
        }));
        const QString titel = *ed->_gewaehlterTitel;
        if (fall.getippt.isEmpty()) {
            ut::uebertitelSetzen(*state(), titel, ut::uebertitelMit(*state(), titel)->mit({.nummer = QString()}));
            ASSERT_TRUE(warteBis([&] { return ed->nummerFeld()->text().isEmpty(); }));
            ruhe();
        }
        _EingabeFeld* feld = ed->nummerFeld();
        const QString vorher = ut::uebertitelMit(*state(), titel)->nummer();
        klicken(feld->mapToGlobal(feld->rect().center()));
        ASSERT_TRUE(warteBis([&] { return feld->hasFocus(); }));
        if (!fall.getippt.isEmpty()) {
            QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
            tippen(fall.getippt);
            ASSERT_TRUE(warteBis([&] { return feld->text() == fall.getippt; })) << feld->text().toStdString();
        }
        // The list of numbers stands below the field and holds the pointer.
        ASSERT_TRUE(warteBis([] { return qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget()); }));

        klicken(us->ansichtSegment(_Ansicht::ausgabe).center());
        EXPECT_TRUE(warteBis([&] { return us->_ansicht == _Ansicht::ausgabe; })) << "the first click was lost";
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(ut::uebertitelMit(*state(), titel)->nummer(), fall.getippt.isEmpty() ? vorher : fall.getippt);
    }

    // A click on a suggestion still takes it.
    us->ansichtSetzen(_Ansicht::bearbeiten);
    ruhe();
    UebertitelBearbeiten* ed = nullptr;
    ASSERT_TRUE(warteBis([&] {
        ed = us->findChild<UebertitelBearbeiten*>();
        return ed && ed->isVisible() && ed->_gewaehlterTitel && ed->nummerFeld()->isVisible();
    }));
    const QString titel = *ed->_gewaehlterTitel;
    _EingabeFeld* feld = ed->nummerFeld();
    klicken(feld->mapToGlobal(feld->rect().center()));
    ASSERT_TRUE(warteBis([&] { return feld->hasFocus(); }));
    QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
    tippen(QStringLiteral("Ham"));
    QAbstractItemView* liste = nullptr;
    ASSERT_TRUE(warteBis([&] {
        liste = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget());
        return liste && liste->model()->rowCount() == 1;
    }));
    const QString vorschlag = liste->model()->index(0, 0).data().toString();
    ASSERT_TRUE(vorschlag.contains(QStringLiteral("Hamlet"))) << vorschlag.toStdString();
    klicken(liste->viewport()->mapToGlobal(liste->visualRect(liste->model()->index(0, 0)).center()));
    EXPECT_TRUE(warteBis([&] { return ut::uebertitelMit(*state(), titel)->nummer() == vorschlag; }))
        << ut::uebertitelMit(*state(), titel)->nummer().toStdString();
    EXPECT_EQ(us->_ansicht, _Ansicht::bearbeiten);
}
