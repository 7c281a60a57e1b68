/*
 * Supplies a fixed list of surtitles from Mozart's "Die Zauberflöte", with German lines and an
 * English version of each. Two small helpers turn plain literals into the model types, and
 * probeTitel() assembles the list on its first call and hands out the same one from then on. The
 * entries differ on purpose in voices, line counts and markup, so they show more than one layout.
 */
#include "utils/uebertitel/probetitel.h"

namespace kulisso {

namespace {

// The literals hold umlauts and a typographic apostrophe, so they are decoded as UTF-8; this needs
// the source file to be compiled as UTF-8 too.
UebertitelTitel probeEintrag(const char* id, const char* nummer, const char* stelle, int64_t seite,
                             QList<UebertitelStimme> stimmen, const char* hinweis = "") {
    // The hint comes last in the parameters so that it can be left out, but the model's
    // constructor takes it before the voices.
    return UebertitelTitel(QString::fromUtf8(id), QString::fromUtf8(nummer), QString::fromUtf8(stelle), seite,
                           QString::fromUtf8(hinweis), std::move(stimmen));
}

// The colour is 0xAARRGGBB. With full opacity it exceeds a signed 32-bit number, hence int64_t.
UebertitelStimme probeStimme(const char* rolle, int64_t farbe, std::initializer_list<const char*> zeilen,
                             std::initializer_list<const char*> zeilen2) {
    // The two lists stand for the whole voice, not for pairs of lines: in probe-02 the English
    // turns the order round, and "by the cunning serpent." translates the first German line.
    QStringList a, b;
    for (const char* z : zeilen) a << QString::fromUtf8(z);
    for (const char* z : zeilen2) b << QString::fromUtf8(z);
    return UebertitelStimme(QString::fromUtf8(rolle), farbe, a, b);
}

}  // namespace

const QList<UebertitelTitel>& probeTitel() {
    // Built once, on the first call, and safe against two threads arriving together, as the
    // language guarantees for local statics. The returned reference stays valid until the program
    // shuts down.
    static const QList<UebertitelTitel> titel = [] {
        // Tamino and Papageno sing in several titles and need the same colour in each. The other
        // roles appear once and have theirs in place.
        constexpr int64_t tamino = 0xFF378ADD, papageno = 0xFF639922;
        const char* intro = "Nr. 1 Introduktion";
        // Ids are unique and pages ascend, as in a real list. probe-05 has no voices and only a
        // hint, probe-10 has two voices at once and probe-11 three, and probe-08 carries colour
        // markup around one word in both languages. Keep these cases when changing entries, or the
        // samples no longer show them.
        return QList<UebertitelTitel>{
            probeEintrag("probe-01", intro, "Takt 1", 5,
                         {probeStimme("Tamino", tamino, {"Zu Hilfe! Zu Hilfe!", "Sonst bin ich verloren,"},
                                      {"Help! Help!", "Or I am lost,"})}),
            probeEintrag("probe-02", intro, "Takt 9", 5,
                         {probeStimme("Tamino", tamino, {"der listigen Schlange", "zum Opfer erkoren."},
                                      {"chosen as prey", "by the cunning serpent."})}),
            probeEintrag("probe-03", intro, "Takt 17", 5,
                         {probeStimme("Tamino", tamino, {"Barmherzige Götter!", "Schon nahet sie sich;"},
                                      {"Merciful gods!", "It is coming closer;"})}),
            probeEintrag("probe-04", intro, "Takt 25", 6,
                         {probeStimme("Tamino", tamino, {"Ach, rettet mich!", "Ach, schützet mich!"},
                                      {"Oh, save me!", "Oh, protect me!"})}),
            probeEintrag("probe-05", intro, "", 6, {}, "Tamino sinkt ohnmächtig nieder"),
            probeEintrag("probe-06", intro, "Takt 42", 8,
                         {probeStimme("Drei Damen", 0xFFD4537E,
                                      {"Stirb, Ungeheu’r, durch unsre Macht!", "Triumph! Triumph! Sie ist vollbracht,"},
                                      {"Die, monster, by our power!", "Triumph! Triumph! It is done,"})}),
            probeEintrag("probe-07", "Nr. 2 Arie Papageno", "Takt 1", 14,
                         {probeStimme("Papageno", papageno,
                                      {"Der Vogelfänger bin ich ja,", "stets lustig, heißa, hopsassa!"},
                                      {"I am the birdcatcher,", "always merry, hey, hopsasa!"})}),
            probeEintrag("probe-08", "Nr. 3 Arie Tamino", "Takt 1", 19,
                         {probeStimme("Tamino", tamino,
                                      {"Dies {{#FFE27A:Bildnis}} ist bezaubernd schön,", "wie noch kein Auge je gesehn!"},
                                      {"This {{#FFE27A:portrait}} is enchanting,", "as no eye has ever seen!"})}),
            probeEintrag("probe-09", "Nr. 4 Rezitativ und Arie", "Takt 1", 22,
                         {probeStimme("Königin der Nacht", 0xFF7F77DD, {"O zittre nicht, mein lieber Sohn!"},
                                      {"Oh, do not tremble, my dear son!"})}),
            probeEintrag("probe-10", "Nr. 5 Quintett", "Takt 1", 26,
                         {probeStimme("Papageno", papageno, {"Hm hm hm hm hm hm hm hm!"}, {"Hm hm hm hm hm hm hm hm!"}),
                          probeStimme("Tamino", tamino, {"Der Arme kann von Strafe sagen,"},
                                      {"The poor man can speak of punishment,"})}),
            probeEintrag("probe-11", "Nr. 6 Terzett", "Takt 12", 27,
                         {probeStimme("Monostatos", 0xFFE24B4A, {"Du feines Täubchen, nur herein!"},
                                      {"You pretty little dove, come in!"}),
                          probeStimme("Pamina", 0xFFEF9F27, {"O welche Marter, welche Pein!"},
                                      {"Oh, what torment, what pain!"}),
                          probeStimme("Papageno", papageno, {"Wo bin ich wohl? Wo mag ich sein?"},
                                      {"Where am I? Where can I be?"})}),
        };
    }();
    return titel;
}

}  // namespace kulisso
