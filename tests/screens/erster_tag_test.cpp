// The first day at the sizes of a laptop (1280 × 800) and a desktop (1600 × 1000), in
// both languages: dialogs and toolbars show every label and field whole. Each case
// runs on the offscreen platform and once more on a real X server (Xvfb), with its
// fonts; the expectations are measured from the widgets' own metrics, not fixed pixels.

#include "shell_hilfe.h"

#include "gemeinsam/test_pdf.h"
#include "proben_medien/unter_x.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/shell/main_shell.h"
#include "views/programm/tab_tabelle.h"
#include "screens/textbook/textbook_screen.h"
#include "services/sitzung/sync_service.h"
#include "views/sitzung/session_controls.h"
#include "gemeinsam/warten.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

using namespace kulisso;
using namespace kulisso::test;

namespace {

struct Groesse {
    int breite, hoehe;
    const char* sprache;
};
const std::vector<Groesse> kGroessen = {{1280, 800, "de"}, {1280, 800, "en"}, {1600, 1000, "de"}, {1600, 1000, "en"}};

std::string benannt(const QWidget* w) {
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
    return (w->objectName() + QStringLiteral(" „") + text + QStringLiteral("“")).toStdString();
}

// A label that does not wrap, and a button with a text, is at least as wide as it
// asks to be; otherwise its text is cut.
void textGanz(const QWidget* w, const std::string& wo) {
    if (auto* l = qobject_cast<const QLabel*>(w); l && !l->wordWrap() && !l->text().isEmpty())
        EXPECT_GE(l->width(), l->minimumSizeHint().width()) << wo << ": " << benannt(w);
    if (auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
        EXPECT_GE(b->width(), b->sizeHint().width()) << wo << ": " << benannt(w);
}

// Every label, button and field shown in `dialog` lies inside it and shows its text whole.
void ganzImDialog(QWidget* dialog, const std::string& wo) {
    int gesehen = 0;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(dialog)) continue;
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLineEdit*>(w)) continue;
        ++gesehen;
        const QRect r(w->mapTo(dialog, QPoint(0, 0)), w->size());
        EXPECT_GE(r.left(), 0) << wo << ": " << benannt(w);
        EXPECT_LE(r.right(), dialog->width() - 1) << wo << ": " << benannt(w) << " ends at " << r.right() << " of "
                                                  << dialog->width();
        textGanz(w, wo);
    }
    EXPECT_GT(gesehen, 5) << wo;
}

class ErsterTag : public GestarteteShellTest {
protected:
    void auf(const Groesse& g) {
        fenster_->resize(g.breite, g.hoehe);
        state()->setAppLocale(QString::fromLatin1(g.sprache));
        // Texts of the other language change the layouts: let every one of them settle.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
    }
};

}  // namespace

// The host dialog of the live session: its six role chips wrap instead of making the
// content wider than the dialog (which cut the name field, the chips and the firewall
// line on the right).
TEST_F(ErsterTag, SessionHostenDialogGanz) {
    if (!imKind()) {
        imKindAusfuehren();
        if (HasFailure()) return;
    }
    SyncService dienst;
    for (const Groesse& g : kGroessen) {
        auf(g);
        const std::string wo = std::to_string(g.breite) + "×" + std::to_string(g.hoehe) + " " + g.sprache;
        bool geprueft = false;
        QTimer::singleShot(0, shell(), [&] {
            QWidget* d = nullptr;
            warteBis([&] {
                d = QApplication::activeModalWidget();
                return d && d->objectName() == u"session-hosten-dialog" && d->isVisible();
            });
            if (!d) {
                if (QWidget* offen = QApplication::activeModalWidget()) offen->close();
                return;
            }
            QCoreApplication::processEvents();
            ganzImDialog(d, wo);
            geprueft = true;
            static_cast<QDialog*>(d)->reject();
        });
        showSessionHostDialog(shell(), dienst, *state());
        EXPECT_TRUE(geprueft) << wo;
    }
}

// The prompt book's toolbar with the pen active: every button and label keeps its
// whole text and none lies on another (the row scrolls sideways when it is wider than
// the window).
TEST_F(ErsterTag, RegiebuchLeisteGanz) {
    if (!imKind()) {
        imKindAusfuehren();
        if (HasFailure()) return;
    }
    Production& p = *state()->currentProduction();
    const QString pfad = AppStateTextbookOps::_textbookDir(*state()) + QStringLiteral("/buch.pdf");
    ASSERT_TRUE(a4Pdf(pfad, 6));
    p.textbookPdfFile = QStringLiteral("buch.pdf");
    state()->notifyListeners();
    shell()->_switchTab(tabs::textbuch);
    auto* tb = qobject_cast<TextbookScreen*>(shell()->seite(tabs::textbuch));
    ASSERT_NE(tb, nullptr);
    ASSERT_TRUE(warteBis([&] { return tb->inhalt() == QLatin1String("pdf"); }));
    for (const QString& werkzeug : {QStringLiteral("none"), QStringLiteral("stift")}) {
        tb->setWerkzeug(werkzeug);
        for (const Groesse& g : kGroessen) {
            auf(g);
            const std::string wo = std::to_string(g.breite) + "×" + std::to_string(g.hoehe) + " " + g.sprache + " " +
                                   werkzeug.toStdString();
            QWidget* leiste = tb->findChild<QWidget*>(QStringLiteral("tb-toolbar"));
            ASSERT_NE(leiste, nullptr);
            QList<QRect> belegt;
            QList<QWidget*> teile;
            // The row's own items (the pen's and highlighter's options are rows of their own).
            for (QWidget* w : leiste->findChildren<QWidget*>()) {
                if (!w->isVisibleTo(leiste) || !(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w))) continue;
                textGanz(w, wo);
                const QRect r(w->mapTo(leiste, QPoint(0, 0)), w->size());
                for (qsizetype i = 0; i < belegt.size(); ++i)
                    EXPECT_FALSE(belegt[i].intersects(r)) << wo << ": " << benannt(w) << " lies on " << benannt(teile[i]);
                belegt << r;
                teile << w;
            }
            EXPECT_GT(teile.size(), 5) << wo;
        }
    }
}

namespace {

// The texts the window shows: labels, buttons, tool tips and placeholders of every
// widget shown, page by page, keyed by the widget that shows them.
QList<std::pair<QPointer<QWidget>, QString>> gezeigteTexte(MainShell* shell) {
    QList<std::pair<QPointer<QWidget>, QString>> aus;
    for (int tab = 0; tab < tabs::anzahl; ++tab) {
        shell->_switchTab(tab);
        // The page shows once the tab's fade has run.
        EXPECT_TRUE(warteBis([&] { return shell->seite(tab) && shell->seite(tab)->isVisible(); })) << tab;
        QCoreApplication::processEvents();
        for (QWidget* w : shell->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(shell)) continue;
            QStringList texte{w->toolTip()};
            if (auto* l = qobject_cast<QLabel*>(w)) texte << l->text();
            if (auto* b = qobject_cast<QAbstractButton*>(w)) texte << b->text();
            if (auto* e = qobject_cast<QLineEdit*>(w)) texte << e->placeholderText();
            for (const QString& t : texte)
                if (!t.trimmed().isEmpty()) aus.append({w, t});
        }
    }
    return aus;
}

QStringList woerter(const QString& text) {
    QStringList aus;
    static const QRegularExpression wort(QStringLiteral("[A-Za-zÄÖÜäöüß]{4,}"));
    for (auto it = wort.globalMatch(text); it.hasNext();) aus << it.next().captured().toLower();
    return aus;
}

}  // namespace

// One language: every screen of the example production built in German and, in a
// program started anew in English, in English. Texts at the same place in both
// programs that differ tell which words are German and which English; a text of one
// program holding a word only the other language uses is a leftover. Words found on
// both sides (names, numbers, terms both languages use) never count. The texts the
// program keeps the same in both languages on purpose are the department short names
// and the count chip ("Licht"), the fade link ("getrennt"), the rehearsal status chips
// ("offen", "erledigt", "Alle"), the live session's role labels (the key with a
// capital), the cue states and the stopwatch's "Start".
TEST_F(ErsterTag, JederBildschirmSprichtEineSprache) {
    // A widget's place: its class, name and position among its siblings of that class,
    // up to the window. Both programs build the same places.
    const auto ort = [](QWidget* w) {
        QString k;
        for (QWidget* x = w; x; x = x->parentWidget()) {
            int n = 0;
            if (QWidget* eltern = x->parentWidget())
                for (QObject* o : eltern->children()) {
                    if (o == x) break;
                    if (o->metaObject() == x->metaObject()) ++n;
                }
            k += QLatin1Char('/') + QString::fromLatin1(x->metaObject()->className()) + QLatin1Char(':') + x->objectName() +
                 QLatin1Char('#') + QString::number(n);
        }
        return k;
    };
    const auto lauf = [&](const char* sprache, QHash<QString, QString>& jeOrt) {
        state()->setAppLocale(QString::fromLatin1(sprache));
        fenster_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        starten();
        EXPECT_TRUE(AppLocalizations::of(shell()).istEnglisch() == (QByteArray(sprache) == "en"));
        state()->loadExampleProduction();
        QCoreApplication::processEvents();
        const auto texte = gezeigteTexte(shell());
        for (const auto& [w, t] : texte)
            if (w) jeOrt[ort(w)] += t + QLatin1Char('\n');
        return texte;
    };
    QHash<QString, QString> deOrt, enOrt;
    const auto deutsch = lauf("de", deOrt);
    const auto englisch = lauf("en", enOrt);

    QSet<QString> deSeite, enSeite;  // the words of each side of the texts that differ
    int paare = 0;
    for (auto it = enOrt.cbegin(); it != enOrt.cend(); ++it) {
        const QString de = deOrt.value(it.key());
        if (de.isEmpty() || de == it.value()) continue;
        ++paare;
        for (const QString& w : woerter(de)) deSeite.insert(w);
        for (const QString& w : woerter(it.value())) enSeite.insert(w);
    }
    const QSet<QString> nurDeutsch = QSet<QString>(deSeite).subtract(enSeite);
    const QSet<QString> nurEnglisch = QSet<QString>(enSeite).subtract(deSeite);
    const QSet<QString> gewollt = {"licht", "technik", "requisiten", "sonstige", "getrennt", "offen", "erledigt", "alle",
                                   "buehne", "regie", "inspizient", "allgemein", "idee", "draft", "final", "sync", "start",
                                   // The language card reads the same in both languages, so that a user
                                   // stuck in the wrong one finds it, and names each language in itself.
                                   "sprache", "language", "deutsch", "english",
                                   // "Fade/Pause", the Audio Mark's pause, is the theatre's word in both;
                                   // so are its quick-add tooltips "Auftritt" and "Notiz".
                                   "fade", "auftritt", "notiz",
                                   // The fixture list's channel column is headed "FIXTURE" in both.
                                   "fixture"};
    const auto pruefen = [&](const QList<std::pair<QPointer<QWidget>, QString>>& texte, const QSet<QString>& fremd,
                             const char* sprache) {
        QSet<QString> gemeldet;
        for (const auto& [w, t] : texte) {
            for (const QString& wort : woerter(t)) {
                if (!fremd.contains(wort) || gewollt.contains(wort) || gemeldet.contains(t)) continue;
                gemeldet.insert(t);
                ADD_FAILURE() << sprache << ": „" << t.toStdString() << "“ (" << wort.toStdString() << ") in "
                              << (w ? w->metaObject()->className() + std::string(" ") + w->objectName().toStdString() : "");
            }
        }
    };
    EXPECT_GT(paare, 100);
    EXPECT_GT(nurDeutsch.size(), 50);
    EXPECT_GT(nurEnglisch.size(), 50);
    pruefen(englisch, nurDeutsch, "English");
    pruefen(deutsch, nurEnglisch, "Deutsch");
}
