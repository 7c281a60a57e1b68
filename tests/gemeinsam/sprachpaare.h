#pragma once
// The program's German/English pairs, read from its sources: every text handed side by
// side to one of the pickers, as German half and English half. Tests that look at what a
// screen or a document shows check with them that nothing of the other language is in it.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kulisso::test {

// The sources, each file's text once.
inline const QStringList& quelltexte() {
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
inline QStringList waehler() {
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

// German in both languages by design: the performance's state words, the labels the
// schedule and the Audio Mark keep, the cue statuses and session roles, the show-control
// capture and its filters, the overview's show-control badge and "off", the checklist
// templates that keep their German names, four module kinds.
inline const QStringList& deutschInBeidenSprachen() {
    static const QStringList gleich = [] {
        QStringList r;
        for (const char* t : {"FEUERT", "AKTIV", "AUTO-PILOT", "Idee", "Entwurf", "Nur lesen", "Mitschnitt", "Gesendet",
                              "Empfangen", "Alles", "Nicht zugeordnet", "GO an Pulte senden", "aus", "Cue verorten",
                              "Auftritt", "Notiz", "Fade/Pause", "Als erledigt markieren", "Als offen markieren", "Regie",
                              "Inspizienz", "Master (alles)", "Sonstiges", "Einleuchten", "Eigenes Modul", "Eigene", "Tabelle",
                              "Checkliste", "Datenblatt", "Links & Dateien"})
            r << QString::fromUtf8(t);
        return r;
    }();
    return gleich;
}

// The two halves of the pairs: two string literals handed side by side to one of the
// program's pickers. A text that is a half in both languages ("Status", "Cue", "Audio")
// is in neither set: it is no sign of the other language.
struct Sprachpaare {
    QSet<QString> deutsch;
    QSet<QString> englisch;
    // Every half as written, before either set loses what the other has; the texts a
    // figure follows ("Stand ", "Seite ") with their blank.
    QSet<QString> alleDeutsch, alleEnglisch;
    QSet<QString> deutscheVorsaetze, englischeVorsaetze;
    // Texts handed to a picker as both halves: the same in both languages.
    QSet<QString> beideGleich;
};

inline const Sprachpaare& sprachpaare() {
    static const Sprachpaare paare = [] {
        const QRegularExpression paar(
            QStringLiteral(R"re(\b(?:)re") + waehler().join(u'|') + QStringLiteral(R"re(|zweisprachig\w*)\s*\((?:[^,()"]*,\s*)?)re"
                           R"re((?:QStringLiteral\(\s*)?"((?:[^"\\]|\\.)*)"\s*\)?\s*,\s*(?:QStringLiteral\(\s*)?"((?:[^"\\]|\\.)*)")re"));
        QSet<QString> deutsch, englisch, vorDe, vorEn, gleich;
        for (const QString& text : quelltexte()) {
            for (auto m = paar.globalMatch(text); m.hasNext();) {
                const auto treffer = m.next();
                const QString de = treffer.captured(1).trimmed(), en = treffer.captured(2).trimmed();
                if (!de.isEmpty() && de == en) gleich.insert(de);
                if (de.isEmpty() || de == en || de.contains(u'%') || de.contains(u'\\')) continue;
                deutsch.insert(de);
                englisch.insert(en);
                if (treffer.captured(1).endsWith(u' ') && treffer.captured(2).endsWith(u' ')) {
                    vorDe.insert(treffer.captured(1).trimmed() + u' ');
                    vorEn.insert(treffer.captured(2).trimmed() + u' ');
                }
            }
        }
        Sprachpaare r;
        r.alleDeutsch = deutsch;
        r.alleEnglisch = englisch;
        r.beideGleich = gleich;
        r.deutscheVorsaetze = vorDe - vorEn;
        r.englischeVorsaetze = vorEn - vorDe;
        for (const QString& t : deutschInBeidenSprachen()) r.deutscheVorsaetze.remove(t + u' ');
        r.deutsch = deutsch - englisch;
        r.englisch = englisch - deutsch;
        for (const QString& t : deutschInBeidenSprachen()) r.deutsch.remove(t);
        return r;
    }();
    return paare;
}

// The German halves but for the texts that are German in both languages by design.
inline QSet<QString> deutscheTexte() { return sprachpaare().deutsch; }

}  // namespace kulisso::test
