/*
 * Serves fixed tag labels and colours per section id from a table that is built once and then only
 * read, and picks colours for further entries from two cyclic palettes. The membership test goes
 * through the same table lookup, so both agree on what is built in. Nothing here reads a
 * production or keeps state that changes. Labels are also matched as words when effects are
 * suggested for a tag, so their spelling matters beyond display.
 */
#include "utils/cues/eingebaute_tags.h"

#include <QHash>

namespace kulisso {

// Returns a reference into static storage, which stays valid until the program ends, so callers
// may keep it without copying. The section is part of the question because a label can occur in
// several: "Start" is 0xFF3B6D11 in "au_aktion" but 0xFF185FA5 in "te_aktion".
const QList<EingebauterTag>& eingebauteTags(const QString& sectionId) {
    // Initialised on the first call, which C++ guarantees to happen once even with several
    // threads. The hash has no useful order of its own; the order of tags lives in each inner
    // list. When renaming a label, check the effect rules: "follow", "Mikro auf", "Bühnenzug",
    // "Wagen" or "Kostüm" are compared there as whole words in lower case, and "Nebel", "Pyro" or
    // "Absturz" are found as safety words. A label changed only here would lose its suggested
    // effect. The colours are 64-bit because values such as 0xFFA32D2D do not fit a signed 32-bit
    // integer.
    static const QHash<QString, QList<EingebauterTag>> tabelle{
        {QStringLiteral("moods"),
         {
             {QStringLiteral("dramatisch"), 0xFFA32D2D},
             {QStringLiteral("lyrisch"), 0xFF185FA5},
             {QStringLiteral("komisch"), 0xFFBA7517},
             {QStringLiteral("mystisch"), 0xFF533AB7},
             {QStringLiteral("intim"), 0xFF993556},
             {QStringLiteral("episch"), 0xFF0F6E56},
             {QStringLiteral("trauer"), 0xFF5F5E5A},
             {QStringLiteral("freude"), 0xFF3B6D11},
             {QStringLiteral("spannung"), 0xFF854F0B},
             {QStringLiteral("traum"), 0xFF5DCAA5}}},
        {QStringLiteral("colors"),
         {
             {QStringLiteral("warm"), 0xFFE24B4A},
             {QStringLiteral("kalt"), 0xFF378ADD},
             {QStringLiteral("neutral"), 0xFF888780},
             {QStringLiteral("amber"), 0xFFEF9F27},
             {QStringLiteral("violett"), 0xFF7F77DD},
             {QStringLiteral("gruen"), 0xFF639922},
             {QStringLiteral("rosa"), 0xFFD4537E},
             {QStringLiteral("weiss"), 0xFFD3D1C7},
             {QStringLiteral("UV"), 0xFF533AB7}}},
        {QStringLiteral("intensity"),
         {
             {QStringLiteral("dunkel"), 0xFF2C2C2A},
             {QStringLiteral("dim"), 0xFF5F5E5A},
             {QStringLiteral("mid"), 0xFF888780},
             {QStringLiteral("bright"), 0xFFB4B2A9},
             {QStringLiteral("full"), 0xFFD3D1C7},
             {QStringLiteral("SR+"), 0xFF378ADD},
             {QStringLiteral("SL+"), 0xFFBA7517},
             {QStringLiteral("front"), 0xFF639922},
             {QStringLiteral("back"), 0xFF0F6E56},
             {QStringLiteral("top"), 0xFF993556}}},
        {QStringLiteral("tech"),
         {
             {QStringLiteral("follow"), 0xFF185FA5},
             {QStringLiteral("strobe"), 0xFFD85A30},
             {QStringLiteral("fade slow"), 0xFF533AB7},
             {QStringLiteral("snap"), 0xFFA32D2D},
             {QStringLiteral("chase"), 0xFF993556},
             {QStringLiteral("color change"), 0xFF3B6D11},
             {QStringLiteral("blackout"), 0xFF2C2C2A},
             {QStringLiteral("special"), 0xFFBA7517},
             {QStringLiteral("haze"), 0xFF888780},
             {QStringLiteral("LED wash"), 0xFF0F6E56},
             {QStringLiteral("laser"), 0xFF26215C}}},
        {QStringLiteral("au_typ"),
         {
             {QStringLiteral("Musik"), 0xFF0F6E56},
             {QStringLiteral("Atmo"), 0xFF185FA5},
             {QStringLiteral("Effekt"), 0xFFBA7517},
             {QStringLiteral("Mikrofon"), 0xFF993556},
             {QStringLiteral("Durchsage"), 0xFF533AB7},
             {QStringLiteral("Stille"), 0xFF5F5E5A}}},
        {QStringLiteral("au_aktion"),
         {
             {QStringLiteral("Start"), 0xFF3B6D11},
             {QStringLiteral("Stopp"), 0xFFA32D2D},
             {QStringLiteral("Fade-In"), 0xFF185FA5},
             {QStringLiteral("Fade-Out"), 0xFF854F0B},
             {QStringLiteral("Crossfade"), 0xFF533AB7},
             {QStringLiteral("Pegel ändern"), 0xFF888780},
             {QStringLiteral("Mikro auf"), 0xFF0F6E56},
             {QStringLiteral("Mikro zu"), 0xFF5F5E5A}}},
        {QStringLiteral("au_quelle"),
         {
             {QStringLiteral("Zuspieler"), 0xFF185FA5},
             {QStringLiteral("Live"), 0xFFA32D2D},
             {QStringLiteral("Band"), 0xFF993556},
             {QStringLiteral("Funkmikro"), 0xFF3B6D11},
             {QStringLiteral("Headset"), 0xFFBA7517},
             {QStringLiteral("Orchester"), 0xFF533AB7}}},
        {QStringLiteral("vi_typ"),
         {
             {QStringLiteral("Projektion"), 0xFF185FA5},
             {QStringLiteral("Einspieler"), 0xFF0F6E56},
             {QStringLiteral("Live-Kamera"), 0xFFA32D2D},
             {QStringLiteral("Untertitel"), 0xFF888780},
             {QStringLiteral("Animation"), 0xFF533AB7},
             {QStringLiteral("Standbild"), 0xFF5F5E5A}}},
        {QStringLiteral("vi_aktion"),
         {
             {QStringLiteral("Start"), 0xFF3B6D11},
             {QStringLiteral("Stopp"), 0xFFA32D2D},
             {QStringLiteral("Einblenden"), 0xFF185FA5},
             {QStringLiteral("Ausblenden"), 0xFF854F0B},
             {QStringLiteral("Wechsel"), 0xFF533AB7},
             {QStringLiteral("Loop"), 0xFF993556}}},
        {QStringLiteral("vi_geraet"),
         {
             {QStringLiteral("Beamer"), 0xFF185FA5},
             {QStringLiteral("Videoleinwand"), 0xFF0F6E56},
             {QStringLiteral("LED-Wand"), 0xFF533AB7},
             {QStringLiteral("Fernseher"), 0xFF993556},
             {QStringLiteral("Monitor"), 0xFF5F5E5A},
             {QStringLiteral("Projektor"), 0xFFA32D2D}}},
        {QStringLiteral("te_typ"),
         {
             {QStringLiteral("Bühnenzug"), 0xFF185FA5},
             {QStringLiteral("Drehbühne"), 0xFF993556},
             {QStringLiteral("Vorhang"), 0xFFA32D2D},
             {QStringLiteral("Hubpodium"), 0xFF0F6E56},
             {QStringLiteral("Versenkung"), 0xFF5F5E5A},
             {QStringLiteral("Wagen"), 0xFF854F0B}}},
        {QStringLiteral("te_aktion"),
         {
             {QStringLiteral("Auf"), 0xFF3B6D11},
             {QStringLiteral("Ab"), 0xFFA32D2D},
             {QStringLiteral("Oeffnen"), 0xFF0F6E56},
             {QStringLiteral("Schliessen"), 0xFF854F0B},
             {QStringLiteral("Start"), 0xFF185FA5},
             {QStringLiteral("Stopp"), 0xFF5F5E5A},
             {QStringLiteral("Umbau"), 0xFF533AB7}}},
        {QStringLiteral("te_bereich"),
         {
             {QStringLiteral("Bühne"), 0xFF185FA5},
             {QStringLiteral("Schnürboden"), 0xFF533AB7},
             {QStringLiteral("Seitenbühne"), 0xFF993556},
             {QStringLiteral("Hinterbühne"), 0xFF5F5E5A},
             {QStringLiteral("Zuschauerraum"), 0xFFBA7517},
             {QStringLiteral("Orchestergraben"), 0xFF0F6E56}}},
        {QStringLiteral("rq_aktion"),
         {
             {QStringLiteral("Bereitstellen"), 0xFF185FA5},
             {QStringLiteral("Auftritt"), 0xFF3B6D11},
             {QStringLiteral("Abgang"), 0xFFA32D2D},
             {QStringLiteral("Umbau"), 0xFF533AB7},
             {QStringLiteral("Uebergabe"), 0xFFBA7517},
             {QStringLiteral("Abräumen"), 0xFF5F5E5A},
             {QStringLiteral("Tausch"), 0xFF993556}}},
        {QStringLiteral("rq_ort"),
         {
             {QStringLiteral("SL"), 0xFFBA7517},
             {QStringLiteral("SR"), 0xFF378ADD},
             {QStringLiteral("Bühne"), 0xFF185FA5},
             {QStringLiteral("Hinterbühne"), 0xFF5F5E5A},
             {QStringLiteral("Garderobe"), 0xFF993556},
             {QStringLiteral("Fundus"), 0xFF0F6E56}}},
        {QStringLiteral("rq_effekt"),
         {
             {QStringLiteral("Nebel"), 0xFF888780},
             {QStringLiteral("Dunst"), 0xFF5F5E5A},
             {QStringLiteral("Pyro"), 0xFFD85A30},
             {QStringLiteral("Konfetti"), 0xFFBA7517},
             {QStringLiteral("Schnee"), 0xFFB4B2A9},
             {QStringLiteral("Funken"), 0xFF854F0B},
             {QStringLiteral("Trockeneis"), 0xFF378ADD}}},
        {QStringLiteral("so_typ"),
         {
             {QStringLiteral("Einlass"), 0xFF185FA5},
             {QStringLiteral("Pause"), 0xFF888780},
             {QStringLiteral("Sicherheit"), 0xFFA32D2D},
             {QStringLiteral("Anweisung"), 0xFF533AB7},
             {QStringLiteral("Inspizienz"), 0xFF0F6E56},
             {QStringLiteral("Maske"), 0xFF993556},
             {QStringLiteral("Kostüm"), 0xFFBA7517},
             {QStringLiteral("Absturz"), 0xFF791F1F}}},
        {QStringLiteral("so_prio"),
         {
             {QStringLiteral("kritisch"), 0xFFA32D2D},
             {QStringLiteral("wichtig"), 0xFF854F0B},
             {QStringLiteral("normal"), 0xFF888780},
             {QStringLiteral("optional"), 0xFF5F5E5A}}}};
    // A shared empty list for unknown ids. It has to be static as well, since the function returns
    // a reference and a local list would be gone by the time the caller reads it.
    static const QList<EingebauterTag> keine;
    // Looking up with an iterator gives access to the stored list itself. The hash's value() would
    // return a copy, and a reference to that would dangle.
    auto it = tabelle.constFind(sectionId);
    return it == tabelle.constEnd() ? keine : *it;
}

// The label must match exactly, including case and spaces: "UV" is built in for "colors", "uv" is
// not. An unknown section yields the empty list, so the loop does not run and the answer is false.
// A label that is built in for another section does not count either.
bool istEingebauterTag(const QString& sectionId, const QString& label) {
    for (const EingebauterTag& t : eingebauteTags(sectionId))
        if (t.label == label) return true;
    return false;
}

// The first 16 positions get different colours, after which the row starts again: position 16 has
// the colour of position 0. The colour depends on the position alone, so moving an output to
// another position changes what this returns for it.
int64_t videoAusgabeFarbe(qsizetype position) {
    // The array size and the 16 in the index calculation belong together. With fewer values than
    // the size, C++ would fill the rest with 0, a fully transparent colour.
    static const int64_t palette[16] = {0xFF378ADD, 0xFF888780, 0xFFD85A30, 0xFF639922, 0xFFD4537E, 0xFF7F77DD,
                                        0xFFBA7517, 0xFF1D9E75, 0xFFE24B4A, 0xFFEF9F27, 0xFFE8C547, 0xFF85B7EB,
                                        0xFF5DCAA5, 0xFFED93B1, 0xFFAFA9EC, 0xFF993C1D};
    // In C++ the remainder of a negative number is negative or zero, so 16 is added before the
    // second remainder. Position -1 gives -1, then 15, the last colour, instead of an index before
    // the array.
    return palette[((position % 16) + 16) % 16];
}

// Takes the number of tags stored before the new one is added: with 0 the new tag gets the first
// colour, with 7 the last, with 8 the first again. Only the count decides; the colours already in
// use in the section are not looked at.
int64_t eigenerTagFarbe(qsizetype anzahl) {
    // These eight colours also occur in the built-in table, so a custom tag can look the same as a
    // built-in one. Changing their order changes only colours picked afterwards, not those already
    // stored with a tag.
    static const int64_t palette[8] = {0xFFA32D2D, 0xFF185FA5, 0xFFBA7517, 0xFF533AB7,
                                       0xFF993556, 0xFF0F6E56, 0xFF5F5E5A, 0xFF3B6D11};
    // The same wrap as for the video outputs, here over eight entries: 9 gives 1, and -1 gives 7.
    return palette[((anzahl % 8) + 8) % 8];
}

}  // namespace kulisso
