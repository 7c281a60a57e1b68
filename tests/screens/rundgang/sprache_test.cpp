// Switched to the other language while the program runs, every stop of the walk speaks
// the new language at once: the program is started with the example production or with an
// empty one (whose screens show their empty states), the walk goes through every stop once,
// the language is switched in the settings, and the walk goes again. No text a control
// shows may then be the other language's half of one of the program's German/English pairs
// (read from the sources), and in English no text may read German at all (German letters
// or words, a text written only in German), but for what the production holds and the few
// texts that are German in both languages by design.

#include "rundgang.h"

#include "gemeinsam/sprachpaare.h"
#include "screens/berichte/show_report_screen.h"
#include "screens/vorstellung/vorstellung_screen.h"
#include "utils/uebertitel/probetitel.h"
#include "views/knoepfe/knoepfe.h"
#include "views/programm/tab_tabelle.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QHash>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocumentFragment>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// The English halves, but for those that are also the German half of some pair.
QSet<QString> englischeTexte() {
    QSet<QString> englisch = sprachpaare().englisch;
    // German words as well, or the same in both languages by design: the department
    // "Audio", a person's "Name", the rehearsal clock's "Reset" and "Start", the fade
    // times' "In" and "Out".
    for (const char* gleich : {"Audio", "Name", "Reset", "Start", "In", "Out"}) englisch.remove(QString::fromUtf8(gleich));
    return englisch;
}

// Every text a visible control of `wurzel` (a window, or a part of one) shows, with
// where it stands.
QList<std::pair<QString, QString>> gezeigteTexte(QWidget* wurzel) {
    QList<std::pair<QString, QString>> r;
    const auto dazu = [&r](QWidget* w, QString text) {
        if (text.contains(u'<')) text = QTextDocumentFragment::fromHtml(text).toPlainText();
        text = text.trimmed();
        if (!text.isEmpty())
            r.append({text, QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName()});
    };
    for (QWidget* w : wurzel->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(wurzel) || w->window() != wurzel->window()) continue;
        // The planner's section tabs show the production's own section names, written
        // in the language the production was made in.
        if (w->objectName() == u"reiter-label") continue;
        // German in both languages: the department's name beside the number where a
        // mark is placed, and the four sides of the auditorium.
        if (w->objectName() == u"platzieren-gewerk-name" || w->objectName().startsWith(u"gb-zuschauer-")) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) dazu(w, l->text());
        if (auto* k = qobject_cast<QAbstractButton*>(w)) dazu(w, k->text());
        if (auto* p = qobject_cast<PillButton*>(w)) dazu(w, p->label());
        if (auto* i = qobject_cast<IoButton*>(w)) dazu(w, i->label());
        if (auto* e = qobject_cast<QLineEdit*>(w)) dazu(w, e->placeholderText());
        if (auto* c = qobject_cast<QComboBox*>(w)) dazu(w, c->currentText());
        dazu(w, w->toolTip());
    }
    return r;
}

void jsonTexte(const QJsonValue& v, QSet<QString>& r) {
    if (v.isString()) r.insert(v.toString().trimmed());
    for (const QJsonValue& k : v.toArray()) jsonTexte(k, r);
    const QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) jsonTexte(it.value(), r);
}

class SpracheWechsel : public RundgangTest, public ::testing::WithParamInterface<bool> {
protected:
    // The productions' texts, and the sample titles the surtitle outputs run while the
    // production has none.
    Nutzertexte daten() {
        QSet<QString> r;
        for (const Production& p : state()->productions)
            if (const auto json = state()->exportProductionJson(p.id)) jsonTexte(QJsonDocument::fromJson(json->toUtf8()).object(), r);
        for (const UebertitelTitel& t : probeTitel())
            jsonTexte(QJsonDocument::fromJson(QByteArray::fromStdString(t.toJson().dump())).object(), r);
        return Nutzertexte(r);
    }
    // Started in `von` with the example production or an empty one, walked once so every
    // screen is built, switched to `nach` and walked again: the texts of the other language
    // shown then, with their stops: halves of the pairs in `fremd`, and with `deutschGeschrieben`
    // any text that reads German.
    QStringList nachDemWechsel(const QString& von, const QString& nach, const QSet<QString>& fremd, bool deutschGeschrieben,
                               int* halte) {
        vorbereiten(von, GetParam());
        if (HasFatalFailure()) return {};
        gehen([](const QString&, const QList<QWidget*>&) {});
        const Nutzertexte eigene = daten();
        state()->setAppLocale(nach);
        rundgangRuhe();
        QStringList funde;
        QHash<QString, QStringList> deutsch;
        gehen([&](const QString& halt, const QList<QWidget*>& fenster) {
            ++*halte;
            for (QWidget* f : fenster)
                for (const auto& [text, wo] : gezeigteTexte(f)) {
                    if (eigene.ganz(text)) continue;
                    if (fremd.contains(text)) {
                        funde << halt + QStringLiteral(": \"") + text + QStringLiteral("\" (") + wo + u')';
                        continue;
                    }
                    if (!deutschGeschrieben) continue;
                    auto it = deutsch.find(text);
                    if (it == deutsch.end())
                        it = deutsch.insert(text, deutschGewollt(text) ? QStringList() : deutscheZeichen(eigene.ohne(text)));
                    if (!it->isEmpty())
                        funde << halt + QStringLiteral(": \"") + text + QStringLiteral("\" (") + wo + QStringLiteral(", German: ") +
                                     it->join(QStringLiteral(", ")) + u')';
                }
        });
        funde.removeDuplicates();
        return funde;
    }
};

class OffenerAbendbericht : public RundgangTest {};

}  // namespace

TEST_P(SpracheWechsel, NachDemWechselSprichtJederHaltEnglisch) {
    const QSet<QString> deutsch = deutscheTexte();
    ASSERT_GT(deutsch.size(), 1000);
    ASSERT_GT(deutscheWoerter().size(), 1000);
    int halte = 0;
    const QStringList funde = nachDemWechsel(QStringLiteral("de"), QStringLiteral("en"), deutsch, true, &halte);
    EXPECT_GT(halte, 40);
    EXPECT_TRUE(funde.isEmpty()) << funde.size() << " German texts in English:\n" << funde.join(u'\n').toStdString();
    state()->setAppLocale(QStringLiteral("de"));
}

// The other way: started in English, switched to German, no stop shows the English half
// of a pair.
TEST_P(SpracheWechsel, NachDemWechselSprichtJederHaltDeutsch) {
    const QSet<QString> englisch = englischeTexte();
    ASSERT_GT(englisch.size(), 1000);
    int halte = 0;
    const QStringList funde = nachDemWechsel(QStringLiteral("en"), QStringLiteral("de"), englisch, false, &halte);
    EXPECT_GT(halte, 40);
    EXPECT_TRUE(funde.isEmpty()) << funde.size() << " English texts in German:\n" << funde.join(u'\n').toStdString();
    state()->setAppLocale(QStringLiteral("de"));
}

INSTANTIATE_TEST_SUITE_P(Produktion, SpracheWechsel, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "leer" : "beispiel"); });

// A show report open while the language is switched speaks the new language at once,
// not only once it is left and opened again; in either direction.
TEST_F(OffenerAbendbericht, FolgtDemWechsel) {
    const struct {
        const char* von;
        const char* nach;
        QSet<QString> fremd;
    } faelle[] = {{"de", "en", deutscheTexte()}, {"en", "de", englischeTexte()}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.von) + " → " + f.nach);
        vorbereiten(QString::fromLatin1(f.von), false);
        if (HasFatalFailure()) return;
        shell()->_switchTab(tabs::vorstellung);
        ASSERT_TRUE(warteBis([&] { return shell()->sichtbarerTab() == tabs::vorstellung; }));
        rundgangRuhe();
        auto* vs = shell()->seite(tabs::vorstellung)->findChild<VorstellungScreen*>();
        if (!vs) vs = qobject_cast<VorstellungScreen*>(shell()->seite(tabs::vorstellung));
        ASSERT_NE(vs, nullptr);
        QWidget* knopf = vs->findChild<QWidget*>(QStringLiteral("vs-bericht"));
        ASSERT_TRUE(knopf && knopf->isEnabled());
        QTest::mouseClick(knopf, Qt::LeftButton, {}, knopf->rect().center());
        ASSERT_TRUE(warteBis([&] { return vs->berichtSeite() && vs->berichtSeite()->isVisible(); }));
        rundgangRuhe();
        QSet<QString> eigene;
        for (const Production& p : state()->productions)
            if (const auto json = state()->exportProductionJson(p.id)) jsonTexte(QJsonDocument::fromJson(json->toUtf8()).object(), eigene);
        state()->setAppLocale(QString::fromLatin1(f.nach));
        rundgangRuhe();
        ASSERT_TRUE(vs->berichtSeite());
        QStringList funde;
        for (const auto& [text, wo] : gezeigteTexte(vs->berichtSeite()))
            if (f.fremd.contains(text) && !eigene.contains(text))
                funde << text + QStringLiteral(" (") + wo + u')';
        funde.removeDuplicates();
        EXPECT_TRUE(funde.isEmpty()) << funde.join(u'\n').toStdString();
        vs->berichtSeite()->schliessen();
        warteBis([&] { return !vs->berichtSeite(); });
        rundgangRuhe();
    }
    state()->setAppLocale(QStringLiteral("de"));
}
