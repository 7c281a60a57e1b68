// Switched to English while the program runs, every stop of the walk speaks English at
// once: the program is started in German with the example production, the walk goes
// through every stop once, the language is switched in the settings, and the walk goes
// again. No text a control shows may then be the German half of one of the program's
// German/English pairs (read from the sources), but for the few texts that are German in
// both languages by design.

#include "rundgang.h"

#include "views/knoepfe.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocumentFragment>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// The sources, each file's text once.
const QStringList& quelltexte() {
    static const QStringList texte = [] {
        QStringList r;
        QDirIterator it(QStringLiteral(KULISSO_QUELLEN "/app"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly)) r << QString::fromUtf8(f.readAll());
        }
        return r;
    }();
    return texte;
}

// The pickers of the sources: every function or lambda whose last two parameters are a
// German and an English text (named de… and en…, as every picker names them), whatever
// the file calls it: a screen's own short helper picks pairs as `waehle` does.
QStringList waehler() {
    static const QRegularExpression kopf(QStringLiteral(R"re(\b([A-Za-z_]\w*)\s*(?:=\s*\[[^\]]*\]\s*)?\(([^()]*)\))re"));
    static const QRegularExpression name(QStringLiteral(R"re((\w+)\s*(?:=[^,]*)?$)re"));
    static const QRegularExpression deutsch(QStringLiteral("^de(utsch)?\\w{0,6}$")), englisch(QStringLiteral("^en(glisch)?\\w{0,6}$"));
    QSet<QString> namen{QStringLiteral("waehle")};
    for (const QString& text : quelltexte())
        for (auto m = kopf.globalMatch(text); m.hasNext();) {
            const auto treffer = m.next();
            const QStringList teile = treffer.captured(2).split(u',');
            if (teile.size() < 2) continue;
            const auto letzter = [&](int i) {
                const auto n = name.match(teile[i].trimmed());
                return n.hasMatch() ? n.captured(1) : QString();
            };
            if (deutsch.match(letzter(int(teile.size()) - 2)).hasMatch() && englisch.match(letzter(int(teile.size()) - 1)).hasMatch())
                namen.insert(treffer.captured(1));
        }
    QStringList r(namen.begin(), namen.end());
    r.sort();
    return r;
}

// The German halves of the pairs in the sources: two string literals handed side by side
// to one of the program's pickers. A German text that is also the English half of some
// pair ("Status", "Cue", "Audio") is no sign of a missing translation.
QSet<QString> deutscheTexte() {
    const QRegularExpression paar(
        QStringLiteral(R"re(\b(?:)re") + waehler().join(u'|') + QStringLiteral(R"re(|zweisprachig\w*)\s*\((?:[^,()"]*,\s*)?)re"
                       R"re((?:QStringLiteral\(\s*)?"((?:[^"\\]|\\.)*)"\s*\)?\s*,\s*(?:QStringLiteral\(\s*)?"((?:[^"\\]|\\.)*)")re"));
    QSet<QString> deutsch, englisch;
    for (const QString& text : quelltexte()) {
        for (auto m = paar.globalMatch(text); m.hasNext();) {
            const auto treffer = m.next();
            const QString de = treffer.captured(1).trimmed(), en = treffer.captured(2).trimmed();
            if (de.isEmpty() || de == en || de.contains(u'%') || de.contains(u'\\')) continue;
            deutsch.insert(de);
            englisch.insert(en);
        }
    }
    for (const QString& e : std::as_const(englisch)) deutsch.remove(e);
    // German in both languages by design: the performance's state words, the labels the
    // schedule and the Audio Mark keep, the cue statuses and session roles, the show-control
    // capture and its filters, the overview's show-control badge and "off", the checklist
    // templates that keep their German names, four module kinds.
    for (const char* gleich : {"FEUERT", "AKTIV", "AUTO-PILOT", "Idee", "Entwurf", "Nur lesen", "Mitschnitt", "Gesendet",
                               "Empfangen", "Alles", "Nicht zugeordnet", "GO an Pulte senden", "aus", "Cue verorten",
                               "Auftritt", "Notiz", "Fade/Pause", "Als erledigt markieren", "Als offen markieren", "Regie",
                               "Inspizienz", "Master (alles)", "Sonstiges", "Einleuchten", "Eigenes Modul", "Eigene", "Tabelle",
                               "Checkliste", "Datenblatt", "Links & Dateien"})
        deutsch.remove(QString::fromUtf8(gleich));
    return deutsch;
}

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
