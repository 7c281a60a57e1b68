// Switched to English while the program runs, every stop of the walk speaks English at
// once: the program is started in German with the example production, the walk goes
// through every stop once, the language is switched in the settings, and the walk goes
// again. No text a control shows may then be the German half of one of the program's
// German/English pairs (read from the sources), but for the few texts that are German in
// both languages by design.

#include "rundgang.h"

#include "gemeinsam/sprachpaare.h"

#include "views/knoepfe.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTextDocumentFragment>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// Every text a visible control of `wurzel` shows, with where it stands.
QList<std::pair<QString, QString>> gezeigteTexte(QWidget* wurzel) {
    QList<std::pair<QString, QString>> r;
    const auto dazu = [&r](QWidget* w, QString text) {
        if (text.contains(u'<')) text = QTextDocumentFragment::fromHtml(text).toPlainText();
        text = text.trimmed();
        if (!text.isEmpty())
            r.append({text, QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName()});
    };
    for (QWidget* w : wurzel->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(wurzel) || w->window() != wurzel) continue;
        // The planner's section tabs show the production's own section names, written
        // in the language the production was made in.
        if (w->objectName() == u"reiter-label") continue;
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

class SpracheWechsel : public RundgangTest {};

}  // namespace

TEST_F(SpracheWechsel, NachDemWechselSprichtJederHaltEnglisch) {
    const QSet<QString> deutsch = deutscheTexte();
    ASSERT_GT(deutsch.size(), 1000);
    vorbereiten(QStringLiteral("de"), false);
    if (HasFatalFailure()) return;
    // In German first, so every screen is built before the switch.
    gehen([](const QString&, const QList<QWidget*>&) {});
    // What the productions hold is the user's (names, section and layer names, module
    // titles, written in the language they were made in), not the program's words.
    QSet<QString> daten;
    const std::function<void(const QJsonValue&)> sammeln = [&](const QJsonValue& v) {
        if (v.isString()) daten.insert(v.toString().trimmed());
        for (const QJsonValue& k : v.toArray()) sammeln(k);
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) sammeln(it.value());
    };
    for (const Production& p : state()->productions)
        if (const auto json = state()->exportProductionJson(p.id)) sammeln(QJsonDocument::fromJson(json->toUtf8()).object());
    state()->setAppLocale(QStringLiteral("en"));
    rundgangRuhe();
    QStringList funde;
    int halte = 0;
    gehen([&](const QString& halt, const QList<QWidget*>& fenster) {
        ++halte;
        for (QWidget* f : fenster)
            for (const auto& [text, wo] : gezeigteTexte(f))
                if (deutsch.contains(text) && !daten.contains(text)) funde << halt + QStringLiteral(": \"") + text + QStringLiteral("\" (") + wo + u')';
    });
    EXPECT_GT(halte, 40);
    funde.removeDuplicates();
    EXPECT_TRUE(funde.isEmpty()) << funde.size() << " German texts in English:\n" << funde.join(u'\n').toStdString();
    state()->setAppLocale(QStringLiteral("de"));
}
