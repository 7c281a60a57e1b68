#pragma once
// The program's German/English pairs, read from its sources: every text handed side by
// side to one of the pickers, as German half and English half. Tests that look at what a
// screen or a document shows check with them that nothing of the other language is in it.

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>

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

// The keyed texts of the two text tables (one T(key, "text") a line each), as pairs.
inline QList<std::pair<QString, QString>> tabellenPaare() {
    static const QRegularExpression zeile(QStringLiteral(R"re(\bT\((\w+),\s*"((?:[^"\\]|\\.)*)"\))re"));
    const auto lesen = [](const char* datei) {
        QHash<QString, QString> r;
        QFile f(QStringLiteral(KULISSO_QUELLEN "/app/l10n/") + QString::fromLatin1(datei));
        if (!f.open(QIODevice::ReadOnly)) return r;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = zeile.globalMatch(text); m.hasNext();) {
            const auto t = m.next();
            r.insert(t.captured(1), t.captured(2));
        }
        return r;
    };
    const QHash<QString, QString> de = lesen("app_localizations_de.cpp"), en = lesen("app_localizations_en.cpp");
    QList<std::pair<QString, QString>> r;
    for (auto it = de.begin(); it != de.end(); ++it)
        if (en.contains(it.key())) r.append({it.value(), en.value(it.key())});
    return r;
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
        // A literal may be written in pieces the compiler joins ("…" "…"), as u"…"_s too.
        const QString literal = QStringLiteral(R"re((?:QStringLiteral\(\s*)?u?("(?:[^"\\]|\\.)*"(?:\s*"(?:[^"\\]|\\.)*")*)(?:_s)?\s*\)?)re");
        const QRegularExpression paar(QStringLiteral(R"re(\b(?:)re") + waehler().join(u'|') +
                                      QStringLiteral(R"re(|zweisprachig\w*)\s*\((?:[^,()"]*,\s*)?)re") + literal +
                                      QStringLiteral(R"re(\s*,\s*)re") + literal);
        static const QRegularExpression fuge(QStringLiteral(R"re("\s*")re"));
        const auto ausLiteral = [](QString l) { return l.remove(fuge).mid(1).chopped(1); };
        QSet<QString> deutsch, englisch, vorDe, vorEn, gleich;
        const auto paarDazu = [&](const QString& deRoh, const QString& enRoh) {
            const QString de = deRoh.trimmed(), en = enRoh.trimmed();
            if (!de.isEmpty() && de == en) gleich.insert(de);
            if (de.isEmpty() || de == en || de.contains(u'%') || de.contains(u'\\')) return;
            deutsch.insert(de);
            englisch.insert(en);
            if (deRoh.endsWith(u' ') && enRoh.endsWith(u' ')) {
                vorDe.insert(de + u' ');
                vorEn.insert(en + u' ');
            }
        };
        for (const QString& text : quelltexte())
            for (auto m = paar.globalMatch(text); m.hasNext();) {
                const auto treffer = m.next();
                paarDazu(ausLiteral(treffer.captured(1)), ausLiteral(treffer.captured(2)));
            }
        // The keyed texts of the two tables, paired by their key.
        for (const auto& [de, en] : tabellenPaare()) paarDazu(de, en);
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

// German written out, beside the pairs: a text that is the German half of no pair (written
// only in German, or composed of pieces) still shows itself by its letters or its words.
// The words are those of the German halves that no English half has, in any case: "Cue",
// "Name", "Status" and the like, written the same in both languages, are no sign.
inline const QSet<QString>& deutscheWoerter() {
    static const QSet<QString> woerter = [] {
        static const QRegularExpression wort(QStringLiteral(R"(\p{L}{2,})"));
        const Sprachpaare& p = sprachpaare();
        QSet<QString> englisch;
        for (const QString& t : p.alleEnglisch + p.beideGleich)
            for (auto m = wort.globalMatch(t); m.hasNext();) englisch.insert(m.next().captured().toLower());
        QSet<QString> r;
        for (const QString& t : p.alleDeutsch)
            for (auto m = wort.globalMatch(t); m.hasNext();)
                if (const QString w = m.next().captured().toLower(); !englisch.contains(w)) r.insert(w);
        return r;
    }();
    return woerter;
}

// A text without the paths in it: a folder's name is the user's, in any language.
inline QString ohnePfade(const QString& text) {
    static const QRegularExpression pfad(QStringLiteral(R"((?<!\S)(?:~?/|[A-Za-z]:\\)\S*)"));
    return QString(text).replace(pfad, QStringLiteral(" "));
}

// What marks `text` as German: words with the letters ä, ö, ü or ß, German words, and the
// German opening quote „; empty for a text that shows no German. A file's extension
// (".als") is no word, nor is a path. `mindestens`: the shortest word that counts (a text
// read from a picture holds stray short ones).
inline QStringList deutscheZeichen(const QString& text, int mindestens = 1) {
    static const QRegularExpression wort(QStringLiteral(R"((?<![.\p{L}])\p{L}+)"));
    static const QRegularExpression umlaut(QStringLiteral("[äöüÄÖÜß]"));
    const QString ohne = ohnePfade(text);
    QStringList r;
    for (auto m = wort.globalMatch(ohne); m.hasNext();) {
        const QString w = m.next().captured();
        if (w.size() < mindestens) continue;
        if (umlaut.match(w).hasMatch() || deutscheWoerter().contains(w.toLower())) r << w;
    }
    if (ohne.contains(QChar(0x201E))) r << QStringLiteral("„");
    r.removeDuplicates();
    return r;
}

// The other way: the words of the English halves that no German half has, in any case;
// what marks `text` as English on a German page.
inline const QSet<QString>& englischeWoerter() {
    static const QSet<QString> woerter = [] {
        static const QRegularExpression wort(QStringLiteral(R"(\p{L}{2,})"));
        const Sprachpaare& p = sprachpaare();
        QSet<QString> deutsch;
        for (const QString& t : p.alleDeutsch + p.beideGleich)
            for (auto m = wort.globalMatch(t); m.hasNext();) deutsch.insert(m.next().captured().toLower());
        QSet<QString> r;
        for (const QString& t : p.alleEnglisch)
            for (auto m = wort.globalMatch(t); m.hasNext();)
                if (const QString w = m.next().captured().toLower(); !deutsch.contains(w)) r.insert(w);
        return r;
    }();
    return woerter;
}

inline QStringList englischeZeichen(const QString& text, int mindestens = 1) {
    static const QRegularExpression wort(QStringLiteral(R"((?<![.\p{L}])\p{L}+)"));
    const QString ohne = ohnePfade(text);
    QStringList r;
    for (auto m = wort.globalMatch(ohne); m.hasNext();)
        if (const QString w = m.next().captured(); w.size() >= mindestens && englischeWoerter().contains(w.toLower())) r << w;
    if (ohne.contains(QChar(0x201C)) && !ohne.contains(QChar(0x201E))) r << QStringLiteral("“");
    r.removeDuplicates();
    return r;
}

// What a production holds is the user's (names, notes, section and layer names, written
// in the language they were made in), not the program's words. Keys the program stores
// ("bereit", "licht") are no such text: shown as they are, they are the program's.
class Nutzertexte {
public:
    Nutzertexte() = default;
    explicit Nutzertexte(const QSet<QString>& texte) : ganz_(texte) {
        static const QRegularExpression kennung(QStringLiteral("^[a-z0-9_]+$"));
        // Headings print them in capitals.
        for (const QString& t : texte)
            if (t.size() >= 2 && !kennung.match(t).hasMatch()) stuecke_ << t << t.toUpper();
        stuecke_.removeDuplicates();
        std::sort(stuecke_.begin(), stuecke_.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    }
    bool ganz(const QString& text) const { return ganz_.contains(text); }
    // The text without the user's texts in it. A text cut with "…" that begins one of them
    // is the user's, and so is a part of one (a line of a note that wraps over several).
    QString ohne(const QString& text) const {
        const QString teil = text.endsWith(QChar(0x2026)) ? text.chopped(1).trimmed() : text.trimmed();
        if (teil.size() >= 3)
            for (const QString& t : stuecke_)
                if (t.contains(teil)) return {};
        // Only where it stands as words of its own: "Leer" is no part of "Leeren".
        QString rest = text;
        for (const QString& t : stuecke_)
            for (qsizetype i = rest.indexOf(t); i >= 0; i = rest.indexOf(t, i + 1)) {
                const qsizetype ende = i + t.size();
                const bool vorn = i == 0 || !rest[i - 1].isLetter() || !t.front().isLetter();
                const bool hinten = ende == rest.size() || !rest[ende].isLetter() || !t.back().isLetter();
                if (vorn && hinten) rest.replace(i, t.size(), QStringLiteral(" "));
            }
        return rest;
    }

private:
    QSet<QString> ganz_;
    QStringList stuecke_;
};

// The texts an English screen shows in German by design, whole: the names and labels the
// program keeps German in both languages, with the texts composed around a number or a
// name as patterns. Anything else German on an English screen is a text not translated.
inline const QList<QRegularExpression>& deutschGewollt() {
    static const QList<QRegularExpression> muster = [] {
        QStringList r;
        for (const QString& t : deutschInBeidenSprachen()) r << QRegularExpression::escape(t);
        const auto genau = [&r](std::initializer_list<const char*> texte) {
            for (const char* t : texte) r << QRegularExpression::escape(QString::fromUtf8(t));
        };
        // The department names some composed texts use in both languages: the planner's
        // count of a department's cues, the rehearsal's department menu.
        r << QStringLiteral(R"(\d+ (Licht|Audio|Video|Technik|Requisiten|Sonstige) cues?)")
          << QStringLiteral(R"((Licht|Audio|Video|Technik|Requisiten|Sonstige) ▾)");
        // The ground-plan editor's tooltips written once.
        genau({"Wiederholen (Strg/Cmd+Shift+Z)", "Duplizieren (Strg/Cmd+D)", "Gruppieren (Strg/Cmd+G)",
               "Gruppierung aufheben (Strg/Cmd+Shift+G)", "Bild importieren", "Nur Rand", "Horizontal spiegeln",
               "Vertikal spiegeln"});
        // The video department's list name.
        genau({"Ausgabe & Zuspielung"});
        r << QStringLiteral(R"(.*: Ausgabe & Zuspielung)");
        // The schedule's done toggle, the performance's zoom fit, the show badge's incident
        // title, the create button of a placed mark ("+ Q4 anlegen").
        genau({"Anpassen"});
        r << QStringLiteral(R"(Vorfall zu .+)") << QStringLiteral(R"(\+ \S+ anlegen)");
        // The plates of a heads-up and a stand-by: "Achtung A2", "Bereit: " and the role.
        r << QStringLiteral(R"(Achtung( .+)?)") << QStringLiteral(R"(Bereit: .+)");
        // The languages by their own names, the console's hint written as it reads there,
        // the export of a production as a file.
        genau({"Sprache / Language", "Deutsch", "/eos/out/active/cue/text  (OSC-TX + „OSC Cue\")",
               "Als .kulisso exportieren / teilen"});
        // The diagnosis log's summary (written for the support, in German) and the version
        // that cannot be read.
        genau({"Keine Fehler vermerkt, nur Startzeilen.", "Keine Einträge, alles in Ordnung.", "Version unbekannt"});
        r << QStringLiteral(R"(\d+ Einträge aus einer früheren Fassung, ohne Zuordnung\.)") << QStringLiteral(R"(\d+ Fehler\b.*)");
        QList<QRegularExpression> m;
        for (const QString& t : r) m << QRegularExpression(QRegularExpression::anchoredPattern(t));
        return m;
    }();
    return muster;
}

inline bool deutschGewollt(const QString& text) {
    for (const QRegularExpression& m : deutschGewollt())
        if (m.match(text).hasMatch()) return true;
    return false;
}

// The German halves but for the texts that are German in both languages by design.
inline QSet<QString> deutscheTexte() { return sprachpaare().deutsch; }

}  // namespace kulisso::test
