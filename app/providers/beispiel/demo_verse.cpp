/*
 * Builds the example's surtitles as one constant list and derives the prompt book's spoken lines
 * from it, so a changed German title text reaches both. The verse list asks for the title list
 * while it is being filled, which makes the titles complete by then whatever is called first. One
 * spoken line is replaced after the copying, because the prompt book words it differently from the
 * surtitle. Both lists are function-local statics: filled on the first call, handed out by
 * reference and kept until the program ends.
 */
#include "providers/beispiel/demo_verse.h"

#include "models/uebertitel_farbe.h"

namespace kulisso {

const QList<DemoTitel>& demoTitel() {
    // The lambda runs on the first call only; if several threads arrive at once, C++ lets one fill
    // the list while the others wait.
    static const QList<DemoTitel> t = [] {
        const auto s = [](const char* rolle, QStringList de, QStringList en) {
            return DemoStimme{QString::fromUtf8(rolle), std::move(de), std::move(en)};
        };
        // The empty list of voices is what makes demoVerse pass over a hint without asking for
        // one.
        const auto hinweis = [](int szene, const char* text) {
            return DemoTitel{szene, QString::fromUtf8(text), {}};
        };
        QList<DemoTitel> l;
        l << hinweis(1, "Wache geht auf und ab.");
        l << DemoTitel{1, {}, {s("Bernardo", {"Wer da?"}, {"Who's there?"}),
                               s("Francisco", {"Gib dich zu erkennen."}, {"Stand, and unfold yourself."})}};
        l << DemoTitel{1, {}, {s("Bernardo", {"Es schlägt schon zwölf.", "Geh in dein Bett, Francisco."},
                                 {"'Tis now struck twelve;", "get thee to bed, Francisco."})}};
        l << DemoTitel{1, {}, {s("Francisco", {"Dank für die Ablösung! 's ist bitter kalt,", "und mir ist schlecht zumut."},
                                 {"For this relief much thanks: 'tis bitter cold,", "and I am sick at heart."})}};
        l << hinweis(1, "Der Geist erscheint.");
        l << DemoTitel{1, {}, {s("Hamlet", {"Engel und Boten Gottes, steht uns bei!", "Bist du ein Geist des Segens, bist du verdammt?"},
                                 {"Angels and ministers of grace defend us!", "Be thou a spirit of health or goblin damn'd,"})}};
        l << DemoTitel{2, {}, {s("Geist", {"Ich bin deines Vaters Geist,", "verdammt auf eine Zeitlang, nachts zu wandern."},
                                 {"I am thy father's spirit,", "doom'd for a certain term to walk the night,"})}};
        l << DemoTitel{2, {}, {s("Geist", {"Räch seinen schnöden, unerhörten Mord!", "Leb wohl, leb wohl! Gedenke mein!"},
                                 {"Revenge his foul and most unnatural murder.", "Adieu, adieu! Hamlet, remember me."})}};
        l << DemoTitel{2, {}, {s("Hamlet", {"O Heer des Himmels! Erde! Was noch mehr?", "Gedenken dein? Ja, du armer Geist!"},
                                 {"O all you host of heaven! O earth! what else?", "Remember thee! Ay, thou poor ghost,"})}};
        // The colour mark-up stays in the title; the verse made from it reads "Sein oder
        // Nichtsein, das ist hier die Frage."
        l << DemoTitel{2, {}, {s("Hamlet", {"{{#FFE27A:Sein oder Nichtsein,}}", "das ist hier die Frage."},
                                 {"To be, or not to be:", "that is the question."})}};
        l << hinweis(3, "Szenenwechsel");
        l << DemoTitel{3, {}, {s("Ophelia", {"Er ist lange tot und hin,", "tot und hin, Fräulein!"},
                                 {"He is dead and gone, lady,", "he is dead and gone;"})}};
        l << DemoTitel{3, {}, {s("Ophelia", {"Da ist Rosmarin, das ist zur Erinnerung;", "ich bitte Euch, Lieber, gedenkt meiner."},
                                 {"There's rosemary, that's for remembrance;", "pray, love, remember."})}};
        l << hinweis(3, "Vorhang");
        return l;
    }();
    return t;
}

const QList<DemoVers>& demoVerse() {
    static const QList<DemoVers> v = [] {
        QList<DemoVers> l;
        for (const DemoTitel& t : demoTitel())
            for (const DemoStimme& s : t.stimmen) {
                QStringList zeilen;
                for (const QString& z : s.de) zeilen << ohneFarbe(z);
                l.append({s.rolle, zeilen.join(QLatin1Char(' '))});
            }
        // The prompt book gives Francisco's first answer in full.
        for (DemoVers& d : l)
            if (d.sprecher == u"Francisco") {
                d.text = QStringLiteral("Ich bin's. Steh und gib dich zu erkennen.");
                // Francisco speaks twice. Stopping here keeps his second line, the thanks for the
                // relief, as the surtitle has it.
                break;
            }
        return l;
    }();
    return v;
}

}  // namespace kulisso
