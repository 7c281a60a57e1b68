/*
 * Holds the gel catalogue as one table built in memory and answers lookups by scanning it from
 * front to back. The exact lookup, the list of a brand and the list of its families compare the
 * stored text as it stands, while the parser for short codes accepts loose spelling and compares
 * codes as numbers too. Results that name an entry are pointers into the shared table, so nothing
 * is copied and nothing has to be freed. The short form written at the end can be fed back to the
 * parser and leads to the same entry. There is no state besides the table and the compiled
 * pattern, and no call has to come before another.
 */
#include "utils/cues/filters.h"

#include <QRegularExpression>

namespace kulisso {

// Builds the table on the first call and hands out the same list from then on. The order of the
// rows is part of the behaviour: the brand and family lists come out in it, and the first matching
// row wins in both single lookups. Two things must stay true when rows are added: a code appears
// once per brand, and no two codes of a brand are equal as numbers, since "2" beside "02" would
// make a short code ambiguous.
const QList<GelFilter>& FilterCatalog::all() {
    // A function-local static is initialised once, even if several threads arrive together, and
    // being const it never reallocates afterwards, which keeps pointers to its elements valid.
    // Each row fills the struct by position: brand, code, name, colour, family. The first three
    // are all strings, so swapping them would still compile and merely break the lookups. Neither
    // name nor colour identifies a row: Lee 057 and 058 are both "Lavender", and Lee 027 and 106
    // share 0xFFCC0000.
    static const QList<GelFilter> katalog{
        {QStringLiteral("Lee"), QStringLiteral("019"), QStringLiteral("Fire"), 0xFFFF4500, QStringLiteral("Rot")},
        {QStringLiteral("Lee"), QStringLiteral("024"), QStringLiteral("Scarlet"), 0xFFFF2400, QStringLiteral("Rot")},
        {QStringLiteral("Lee"), QStringLiteral("025"), QStringLiteral("Sunset Red"), 0xFFE83515, QStringLiteral("Rot")},
        {QStringLiteral("Lee"), QStringLiteral("026"), QStringLiteral("Bright Red"), 0xFFFF0000, QStringLiteral("Rot")},
        {QStringLiteral("Lee"), QStringLiteral("027"), QStringLiteral("Medium Red"), 0xFFCC0000, QStringLiteral("Rot")},
        {QStringLiteral("Lee"), QStringLiteral("029"), QStringLiteral("Plasa Red"), 0xFFC70039, QStringLiteral("Rot")},
        {QStringLiteral("Lee"), QStringLiteral("106"), QStringLiteral("Primary Red"), 0xFFCC0000, QStringLiteral("Rot")},
        {QStringLiteral("Lee"), QStringLiteral("164"), QStringLiteral("Flame Red"), 0xFFE25822, QStringLiteral("Rot")},
        {QStringLiteral("Lee"), QStringLiteral("020"), QStringLiteral("Medium Amber"), 0xFFFFB347, QStringLiteral("Orange")},
        {QStringLiteral("Lee"), QStringLiteral("021"), QStringLiteral("Gold Amber"), 0xFFFFAA00, QStringLiteral("Orange")},
        {QStringLiteral("Lee"), QStringLiteral("158"), QStringLiteral("Deep Orange"), 0xFFFF6600, QStringLiteral("Orange")},
        {QStringLiteral("Lee"), QStringLiteral("204"), QStringLiteral("Full CT Orange"), 0xFFFFAA44, QStringLiteral("Orange")},
        {QStringLiteral("Lee"), QStringLiteral("205"), QStringLiteral("1/2 CT Orange"), 0xFFFFCC88, QStringLiteral("Orange")},
        {QStringLiteral("Lee"), QStringLiteral("206"), QStringLiteral("1/4 CT Orange"), 0xFFFFDDB3, QStringLiteral("Orange")},
        {QStringLiteral("Lee"), QStringLiteral("007"), QStringLiteral("Pale Yellow"), 0xFFF5E6A0, QStringLiteral("Gelb")},
        {QStringLiteral("Lee"), QStringLiteral("010"), QStringLiteral("Medium Yellow"), 0xFFFFC933, QStringLiteral("Gelb")},
        {QStringLiteral("Lee"), QStringLiteral("101"), QStringLiteral("Yellow"), 0xFFFFFF00, QStringLiteral("Gelb")},
        {QStringLiteral("Lee"), QStringLiteral("013"), QStringLiteral("Straw Tint"), 0xFFF5DEB3, QStringLiteral("Gelb")},
        {QStringLiteral("Lee"), QStringLiteral("015"), QStringLiteral("Deep Straw"), 0xFFE8B84D, QStringLiteral("Gelb")},
        {QStringLiteral("Lee"), QStringLiteral("009"), QStringLiteral("Pale Amber Gold"), 0xFFFFD27F, QStringLiteral("Amber")},
        {QStringLiteral("Lee"), QStringLiteral("008"), QStringLiteral("Dark Salmon"), 0xFFE8967A, QStringLiteral("Amber")},
        {QStringLiteral("Lee"), QStringLiteral("017"), QStringLiteral("Surprise Peach"), 0xFFFFCCB3, QStringLiteral("Amber")},
        {QStringLiteral("Lee"), QStringLiteral("147"), QStringLiteral("Apricot"), 0xFFFFCC99, QStringLiteral("Amber")},
        {QStringLiteral("Lee"), QStringLiteral("152"), QStringLiteral("Pale Gold"), 0xFFFFE4A0, QStringLiteral("Amber")},
        {QStringLiteral("Lee"), QStringLiteral("153"), QStringLiteral("Pale Salmon"), 0xFFFFCCBB, QStringLiteral("Amber")},
        {QStringLiteral("Lee"), QStringLiteral("154"), QStringLiteral("Pale Rose"), 0xFFEDC4C4, QStringLiteral("Amber")},
        {QStringLiteral("Lee"), QStringLiteral("162"), QStringLiteral("Bastard Amber"), 0xFFFFDDCC, QStringLiteral("Amber")},
        {QStringLiteral("Lee"), QStringLiteral("176"), QStringLiteral("Loving Amber"), 0xFFDEB887, QStringLiteral("Amber")},
        {QStringLiteral("Lee"), QStringLiteral("061"), QStringLiteral("Mist Blue"), 0xFFB0C4DE, QStringLiteral("Blau")},
        {QStringLiteral("Lee"), QStringLiteral("063"), QStringLiteral("Pale Blue"), 0xFFADD8E6, QStringLiteral("Blau")},
        {QStringLiteral("Lee"), QStringLiteral("068"), QStringLiteral("Sky Blue"), 0xFF87CEEB, QStringLiteral("Blau")},
        {QStringLiteral("Lee"), QStringLiteral("071"), QStringLiteral("Tokyo Blue"), 0xFF1A5276, QStringLiteral("Blau")},
        {QStringLiteral("Lee"), QStringLiteral("075"), QStringLiteral("Evening Blue"), 0xFF003366, QStringLiteral("Blau")},
        {QStringLiteral("Lee"), QStringLiteral("079"), QStringLiteral("Just Blue"), 0xFF0066CC, QStringLiteral("Blau")},
        {QStringLiteral("Lee"), QStringLiteral("085"), QStringLiteral("Deeper Blue"), 0xFF003399, QStringLiteral("Blau")},
        {QStringLiteral("Lee"), QStringLiteral("132"), QStringLiteral("Medium Blue"), 0xFF0000CD, QStringLiteral("Blau")},
        {QStringLiteral("Lee"), QStringLiteral("174"), QStringLiteral("Dark Steel Blue"), 0xFF4682B4, QStringLiteral("Blau")},
        {QStringLiteral("Lee"), QStringLiteral("195"), QStringLiteral("Zenith Blue"), 0xFF000080, QStringLiteral("Blau")},
        {QStringLiteral("Lee"), QStringLiteral("196"), QStringLiteral("True Blue"), 0xFF0040FF, QStringLiteral("Blau")},
        {QStringLiteral("Lee"), QStringLiteral("197"), QStringLiteral("Alice Blue"), 0xFF6699CC, QStringLiteral("Blau")},
        {QStringLiteral("Lee"), QStringLiteral("198"), QStringLiteral("Palace Blue"), 0xFF3355AA, QStringLiteral("Blau")},
        {QStringLiteral("Lee"), QStringLiteral("199"), QStringLiteral("Regal Blue"), 0xFF1B3F8B, QStringLiteral("Blau")},
        {QStringLiteral("Lee"), QStringLiteral("200"), QStringLiteral("Double CT Blue"), 0xFF4A80B4, QStringLiteral("Blau")},
        {QStringLiteral("Lee"), QStringLiteral("089"), QStringLiteral("Moss Green"), 0xFF8A9A5B, QStringLiteral("Grün")},
        {QStringLiteral("Lee"), QStringLiteral("090"), QStringLiteral("Dark Yellow Green"), 0xFF9ACD32, QStringLiteral("Grün")},
        {QStringLiteral("Lee"), QStringLiteral("121"), QStringLiteral("Lee Green"), 0xFF00CC00, QStringLiteral("Grün")},
        {QStringLiteral("Lee"), QStringLiteral("124"), QStringLiteral("Dark Green"), 0xFF006400, QStringLiteral("Grün")},
        {QStringLiteral("Lee"), QStringLiteral("139"), QStringLiteral("Primary Green"), 0xFF00B300, QStringLiteral("Grün")},
        {QStringLiteral("Lee"), QStringLiteral("116"), QStringLiteral("Medium Blue-Green"), 0xFF00CED1, QStringLiteral("Grün")},
        {QStringLiteral("Lee"), QStringLiteral("122"), QStringLiteral("Fern Green"), 0xFF4F7942, QStringLiteral("Grün")},
        {QStringLiteral("Lee"), QStringLiteral("138"), QStringLiteral("Peacock Green"), 0xFF009966, QStringLiteral("Grün")},
        {QStringLiteral("Lee"), QStringLiteral("052"), QStringLiteral("Light Lavender"), 0xFFDCC8E0, QStringLiteral("Violett")},
        {QStringLiteral("Lee"), QStringLiteral("053"), QStringLiteral("Pale Lavender"), 0xFFE6D0EB, QStringLiteral("Violett")},
        {QStringLiteral("Lee"), QStringLiteral("058"), QStringLiteral("Lavender"), 0xFFB57EDC, QStringLiteral("Violett")},
        {QStringLiteral("Lee"), QStringLiteral("126"), QStringLiteral("Mauve"), 0xFFE0B0FF, QStringLiteral("Violett")},
        {QStringLiteral("Lee"), QStringLiteral("180"), QStringLiteral("Dark Lavender"), 0xFF734F96, QStringLiteral("Violett")},
        {QStringLiteral("Lee"), QStringLiteral("181"), QStringLiteral("Congo Blue"), 0xFF1E0A3C, QStringLiteral("Violett")},
        {QStringLiteral("Lee"), QStringLiteral("170"), QStringLiteral("Deep Lavender"), 0xFF5B3E8C, QStringLiteral("Violett")},
        {QStringLiteral("Lee"), QStringLiteral("057"), QStringLiteral("Lavender"), 0xFFCCAADD, QStringLiteral("Violett")},
        {QStringLiteral("Lee"), QStringLiteral("035"), QStringLiteral("Light Pink"), 0xFFFFB6C1, QStringLiteral("Pink")},
        {QStringLiteral("Lee"), QStringLiteral("036"), QStringLiteral("Medium Pink"), 0xFFFF69B4, QStringLiteral("Pink")},
        {QStringLiteral("Lee"), QStringLiteral("046"), QStringLiteral("Dark Magenta"), 0xFF8B008B, QStringLiteral("Pink")},
        {QStringLiteral("Lee"), QStringLiteral("048"), QStringLiteral("Rose Purple"), 0xFFCC3399, QStringLiteral("Pink")},
        {QStringLiteral("Lee"), QStringLiteral("111"), QStringLiteral("Dark Pink"), 0xFFE75480, QStringLiteral("Pink")},
        {QStringLiteral("Lee"), QStringLiteral("113"), QStringLiteral("Magenta"), 0xFFFF00FF, QStringLiteral("Pink")},
        {QStringLiteral("Lee"), QStringLiteral("201"), QStringLiteral("Full CT Blue"), 0xFF6CA0DC, QStringLiteral("Korrektur")},
        {QStringLiteral("Lee"), QStringLiteral("202"), QStringLiteral("1/2 CT Blue"), 0xFF9DBCD4, QStringLiteral("Korrektur")},
        {QStringLiteral("Lee"), QStringLiteral("203"), QStringLiteral("1/4 CT Blue"), 0xFFC4D8E2, QStringLiteral("Korrektur")},
        {QStringLiteral("Lee"), QStringLiteral("207"), QStringLiteral("CTO + Green"), 0xFFCCAA55, QStringLiteral("Korrektur")},
        {QStringLiteral("Lee"), QStringLiteral("208"), QStringLiteral("CT Orange + .3ND"), 0xFFCC9944, QStringLiteral("Korrektur")},
        {QStringLiteral("Lee"), QStringLiteral("184"), QStringLiteral("Cosmetic Peach"), 0xFFFFDAB9, QStringLiteral("Hautton")},
        {QStringLiteral("Lee"), QStringLiteral("186"), QStringLiteral("Cosmetic Silver Rose"), 0xFFE8C4C4, QStringLiteral("Hautton")},
        {QStringLiteral("Lee"), QStringLiteral("187"), QStringLiteral("Cosmetic Rouge"), 0xFFCD8C8C, QStringLiteral("Hautton")},
        {QStringLiteral("Lee"), QStringLiteral("188"), QStringLiteral("Cosmetic Highlight"), 0xFFFFE8D5, QStringLiteral("Hautton")},
        {QStringLiteral("Lee"), QStringLiteral("156"), QStringLiteral("Chocolate"), 0xFF7B3F00, QStringLiteral("Hautton")},
        {QStringLiteral("Lee"), QStringLiteral("159"), QStringLiteral("No Colour Straw"), 0xFFF5E6CC, QStringLiteral("Hautton")},
        {QStringLiteral("Lee"), QStringLiteral("216"), QStringLiteral("White Diffusion"), 0xFFF5F5F5, QStringLiteral("Diffusion")},
        {QStringLiteral("Lee"), QStringLiteral("250"), QStringLiteral("Half White Diff."), 0xFFFAFAFA, QStringLiteral("Diffusion")},
        {QStringLiteral("Lee"), QStringLiteral("251"), QStringLiteral("1/4 White Diff."), 0xFFFCFCFC, QStringLiteral("Diffusion")},
        {QStringLiteral("Lee"), QStringLiteral("229"), QStringLiteral("Quarter Tough Spun"), 0xFFF8F8F8, QStringLiteral("Diffusion")},
        {QStringLiteral("Lee"), QStringLiteral("252"), QStringLiteral("Eighth White Diff."), 0xFFFEFEFE, QStringLiteral("Diffusion")},
        {QStringLiteral("Lee"), QStringLiteral("253"), QStringLiteral("Hampshire Frost"), 0xFFF0F0F0, QStringLiteral("Diffusion")},
        {QStringLiteral("Lee"), QStringLiteral("228"), QStringLiteral("Brushed Silk"), 0xFFF2F2F2, QStringLiteral("Diffusion")},
        {QStringLiteral("Lee"), QStringLiteral("410"), QStringLiteral("Opal Frost"), 0xFFF5F5F5, QStringLiteral("Diffusion")},
        {QStringLiteral("Lee"), QStringLiteral("209"), QStringLiteral("0.3 ND"), 0xFFB0B0B0, QStringLiteral("ND")},
        {QStringLiteral("Lee"), QStringLiteral("210"), QStringLiteral("0.6 ND"), 0xFF808080, QStringLiteral("ND")},
        {QStringLiteral("Lee"), QStringLiteral("211"), QStringLiteral("0.9 ND"), 0xFF505050, QStringLiteral("ND")},
        {QStringLiteral("Lee"), QStringLiteral("298"), QStringLiteral("0.15 ND"), 0xFFD0D0D0, QStringLiteral("ND")},
        {QStringLiteral("Lee"), QStringLiteral("299"), QStringLiteral("1.2 ND"), 0xFF303030, QStringLiteral("ND")},
        {QStringLiteral("Rosco"), QStringLiteral("19"), QStringLiteral("Fire"), 0xFFFF4500, QStringLiteral("Rot")},
        {QStringLiteral("Rosco"), QStringLiteral("25"), QStringLiteral("Orange Red"), 0xFFFF4500, QStringLiteral("Rot")},
        {QStringLiteral("Rosco"), QStringLiteral("26"), QStringLiteral("Light Red"), 0xFFFF3333, QStringLiteral("Rot")},
        {QStringLiteral("Rosco"), QStringLiteral("27"), QStringLiteral("Medium Red"), 0xFFCC0000, QStringLiteral("Rot")},
        {QStringLiteral("Rosco"), QStringLiteral("39"), QStringLiteral("Skelton Exotic Sangria"), 0xFF92000A, QStringLiteral("Rot")},
        {QStringLiteral("Rosco"), QStringLiteral("23"), QStringLiteral("Orange"), 0xFFFF8C00, QStringLiteral("Orange")},
        {QStringLiteral("Rosco"), QStringLiteral("21"), QStringLiteral("Golden Amber"), 0xFFFFB347, QStringLiteral("Orange")},
        {QStringLiteral("Rosco"), QStringLiteral("3401"), QStringLiteral("Full CTO"), 0xFFFFAA44, QStringLiteral("Orange")},
        {QStringLiteral("Rosco"), QStringLiteral("3408"), QStringLiteral("1/2 CTO"), 0xFFFFCC88, QStringLiteral("Orange")},
        {QStringLiteral("Rosco"), QStringLiteral("3409"), QStringLiteral("1/4 CTO"), 0xFFFFDDB3, QStringLiteral("Orange")},
        {QStringLiteral("Rosco"), QStringLiteral("08"), QStringLiteral("Pale Gold"), 0xFFFFD700, QStringLiteral("Gelb")},
        {QStringLiteral("Rosco"), QStringLiteral("14"), QStringLiteral("Medium Straw"), 0xFFE8D05A, QStringLiteral("Gelb")},
        {QStringLiteral("Rosco"), QStringLiteral("15"), QStringLiteral("Deep Straw"), 0xFFD4A017, QStringLiteral("Gelb")},
        {QStringLiteral("Rosco"), QStringLiteral("312"), QStringLiteral("Canary Yellow"), 0xFFFFEF00, QStringLiteral("Gelb")},
        {QStringLiteral("Rosco"), QStringLiteral("02"), QStringLiteral("Bastard Amber"), 0xFFFFDDB3, QStringLiteral("Amber")},
        {QStringLiteral("Rosco"), QStringLiteral("04"), QStringLiteral("Medium Bastard Amber"), 0xFFFFCC99, QStringLiteral("Amber")},
        {QStringLiteral("Rosco"), QStringLiteral("05"), QStringLiteral("Rose Tint"), 0xFFFFCCCC, QStringLiteral("Amber")},
        {QStringLiteral("Rosco"), QStringLiteral("60"), QStringLiteral("No Color Blue"), 0xFFD6E4F0, QStringLiteral("Blau")},
        {QStringLiteral("Rosco"), QStringLiteral("62"), QStringLiteral("Booster Blue"), 0xFFB0C4DE, QStringLiteral("Blau")},
        {QStringLiteral("Rosco"), QStringLiteral("64"), QStringLiteral("Light Steel Blue"), 0xFFB0C4DE, QStringLiteral("Blau")},
        {QStringLiteral("Rosco"), QStringLiteral("67"), QStringLiteral("Light Sky Blue"), 0xFF87CEFA, QStringLiteral("Blau")},
        {QStringLiteral("Rosco"), QStringLiteral("69"), QStringLiteral("Brilliant Blue"), 0xFF4169E1, QStringLiteral("Blau")},
        {QStringLiteral("Rosco"), QStringLiteral("74"), QStringLiteral("Night Blue"), 0xFF191970, QStringLiteral("Blau")},
        {QStringLiteral("Rosco"), QStringLiteral("80"), QStringLiteral("Primary Blue"), 0xFF0000FF, QStringLiteral("Blau")},
        {QStringLiteral("Rosco"), QStringLiteral("384"), QStringLiteral("Midnight Blue"), 0xFF191970, QStringLiteral("Blau")},
        {QStringLiteral("Rosco"), QStringLiteral("86"), QStringLiteral("Pea Green"), 0xFF8FBC8F, QStringLiteral("Grün")},
        {QStringLiteral("Rosco"), QStringLiteral("89"), QStringLiteral("Moss Green"), 0xFF8A9A5B, QStringLiteral("Grün")},
        {QStringLiteral("Rosco"), QStringLiteral("90"), QStringLiteral("Dark Yellow Green"), 0xFF9ACD32, QStringLiteral("Grün")},
        {QStringLiteral("Rosco"), QStringLiteral("91"), QStringLiteral("Primary Green"), 0xFF008000, QStringLiteral("Grün")},
        {QStringLiteral("Rosco"), QStringLiteral("94"), QStringLiteral("Kelly Green"), 0xFF4CBB17, QStringLiteral("Grün")},
        {QStringLiteral("Rosco"), QStringLiteral("52"), QStringLiteral("Light Lavender"), 0xFFDCC8E0, QStringLiteral("Violett")},
        {QStringLiteral("Rosco"), QStringLiteral("54"), QStringLiteral("Special Lavender"), 0xFFCDB4DB, QStringLiteral("Violett")},
        {QStringLiteral("Rosco"), QStringLiteral("359"), QStringLiteral("Medium Violet"), 0xFF8B00FF, QStringLiteral("Violett")},
        {QStringLiteral("Rosco"), QStringLiteral("382"), QStringLiteral("Congo Blue"), 0xFF1E0A3C, QStringLiteral("Violett")},
        {QStringLiteral("Rosco"), QStringLiteral("33"), QStringLiteral("No Color Pink"), 0xFFFFE4E1, QStringLiteral("Pink")},
        {QStringLiteral("Rosco"), QStringLiteral("36"), QStringLiteral("Medium Pink"), 0xFFFF69B4, QStringLiteral("Pink")},
        {QStringLiteral("Rosco"), QStringLiteral("46"), QStringLiteral("Magenta"), 0xFFFF00FF, QStringLiteral("Pink")},
        {QStringLiteral("Rosco"), QStringLiteral("48"), QStringLiteral("Rose Purple"), 0xFFCC3399, QStringLiteral("Pink")},
        {QStringLiteral("Rosco"), QStringLiteral("51"), QStringLiteral("Surprise Pink"), 0xFFF4C2C2, QStringLiteral("Pink")},
        {QStringLiteral("Rosco"), QStringLiteral("339"), QStringLiteral("Broadway Pink"), 0xFFFF6FFF, QStringLiteral("Pink")},
        {QStringLiteral("Rosco"), QStringLiteral("3202"), QStringLiteral("Full Blue CTB"), 0xFF6CA0DC, QStringLiteral("Korrektur")},
        {QStringLiteral("Rosco"), QStringLiteral("3204"), QStringLiteral("1/2 Blue CTB"), 0xFF9DBCD4, QStringLiteral("Korrektur")},
        {QStringLiteral("Rosco"), QStringLiteral("3206"), QStringLiteral("1/4 Blue CTB"), 0xFFC4D8E2, QStringLiteral("Korrektur")},
        {QStringLiteral("Rosco"), QStringLiteral("305"), QStringLiteral("Rose Gold"), 0xFFE8B4B8, QStringLiteral("Hautton")},
        {QStringLiteral("Rosco"), QStringLiteral("07"), QStringLiteral("Pale Yellow (Warm)"), 0xFFF5E6A0, QStringLiteral("Hautton")},
        {QStringLiteral("Rosco"), QStringLiteral("111"), QStringLiteral("Tough Rolux"), 0xFFF5F5F5, QStringLiteral("Diffusion")},
        {QStringLiteral("Rosco"), QStringLiteral("119"), QStringLiteral("Light Hamburg Frost"), 0xFFF8F8F8, QStringLiteral("Diffusion")},
        {QStringLiteral("Rosco"), QStringLiteral("132"), QStringLiteral("1/4 Hamburg Frost"), 0xFFFCFCFC, QStringLiteral("Diffusion")},
        {QStringLiteral("Rosco"), QStringLiteral("114"), QStringLiteral("Hamburg Frost"), 0xFFF0F0F0, QStringLiteral("Diffusion")},
        {QStringLiteral("Rosco"), QStringLiteral("140"), QStringLiteral("Subtle Hamburg Frost"), 0xFFFAFAFA, QStringLiteral("Diffusion")},
        {QStringLiteral("Rosco"), QStringLiteral("3402"), QStringLiteral("0.3 ND"), 0xFFB0B0B0, QStringLiteral("ND")},
        {QStringLiteral("Rosco"), QStringLiteral("3403"), QStringLiteral("0.6 ND"), 0xFF808080, QStringLiteral("ND")},
        {QStringLiteral("Rosco"), QStringLiteral("3404"), QStringLiteral("0.9 ND"), 0xFF505050, QStringLiteral("ND")},
    };
    // Returned by reference: a caller that takes a copy and changes it detaches its own data and
    // leaves this list untouched.
    return katalog;
}

// Scans for the one row where both texts are equal. Both are needed, because the brands reuse
// codes: "132" is Medium Blue for Lee and 1/4 Hamburg Frost for Rosco. There is no numeric
// comparison here, so "Lee" with "19" finds nothing although "019" exists; text typed by a person
// belongs in folieImKatalog. The pointer belongs to the catalogue and must not be deleted.
const GelFilter* FilterCatalog::find(const QString& brand, const QString& code) {
    // The loop variable has to be a reference. With a copy, the address returned below would point
    // to a local that is gone once the function ends.
    for (const GelFilter& f : all())
        if (f.brand == brand && f.code == code) return &f;
    // An unknown brand, an unknown code and empty text all end here, so the caller has to check
    // for null before reading a field.
    return nullptr;
}

// Collects pointers to the matching rows, the same addresses that find would return, so entries
// from both can be compared by pointer. "Lee" gives 89 of them and "Rosco" 53, while "lee" gives
// an empty list because the comparison respects case.
QList<const GelFilter*> FilterCatalog::byBrand(const QString& brand) {
    QList<const GelFilter*> r;
    // The whole table is walked, without stopping at the end of a brand's block, so the result
    // stays complete even if later rows of that brand are added elsewhere. Their place in the
    // result would then follow their place in the table.
    for (const GelFilter& f : all())
        if (f.brand == brand) r.append(&f);
    // The list itself is the caller's own and may be sorted or trimmed; the entries it points to
    // are const and shared.
    return r;
}

// Derives the families from the rows instead of keeping a second list, so a family exists for a
// brand exactly when a row carries it. Both brands currently yield the same twelve, from "Rot" to
// "ND". A new spelling in a single row would appear as a family of its own.
QStringList FilterCatalog::families(const QString& brand) {
    QStringList r;
    // The contains test keeps one copy per family; without it Lee would return "Rot" eight times,
    // once for each of its red rows. Searching the result linearly costs little, as it holds at
    // most twelve texts with the present table.
    for (const GelFilter& f : all())
        if (f.brand == brand && !r.contains(f.family)) r.append(f.family);
    // Empty for a brand that has no rows, never null, so callers can iterate over it directly.
    return r;
}

// Reads a short code in three steps: the pattern splits it into letter and digits, the letter
// selects the brand, and the digits are compared with that brand's codes first as text and then as
// a number. This lets people drop or add leading zeros: "L19", "l 019" and "L0019" all lead to Lee
// 019.
const GelFilter* folieImKatalog(const QString& text) {
    // Compiled once and reused, since it is static. The anchors demand that the whole text is a
    // single code: "201" without a letter, "Lee 201" and "L201 R119" do not match. White space is
    // allowed before, between and after the two parts, and the two groups captured here are what
    // the code below relies on.
    static const QRegularExpression muster(QStringLiteral("^\\s*([LlRr])\\s*(\\d+)\\s*$"));
    const QRegularExpressionMatch m = muster.match(text);
    // Empty text leaves here too, because the letter and at least one digit are mandatory.
    if (!m.hasMatch()) return nullptr;
    // The pattern admits just L and R in either case, so whatever is not an L must be an R.
    // Another letter in the pattern would silently be taken for Rosco unless this choice is
    // extended as well. The two names must be spelled as in the table, otherwise the brand test in
    // the loop would skip all rows.
    const QString brand = m.captured(1).toUpper() == QLatin1String("L") ? QStringLiteral("Lee") : QStringLiteral("Rosco");
    // Kept as text beside the number, so that a code written exactly as in the catalogue matches
    // without any conversion.
    const QString ziffern = m.captured(2);
    // \d also takes digits of other scripts; those are no code of the catalogue.
    bool zahlOk = false;
    // The default base is 10, so a leading zero does not mean octal and "019" becomes 19.
    // Conversion fails when the digits exceed 64 bits, for instance with a run of 25 nines. It
    // then returns 0 and clears zahlOk, and the flag keeps that 0 from being compared as if it had
    // been typed.
    const qulonglong zahl = ziffern.toULongLong(&zahlOk);
    // Both comparisons are made row by row in a single pass. An earlier row equal as a number
    // would therefore win over a later one equal as text, which cannot happen while the codes of a
    // brand differ as numbers.
    for (const GelFilter& f : FilterCatalog::all()) {
        // Must come before the code tests: "R19" would otherwise stop at Lee 019, which stands
        // first in the table and also has the number 19, instead of reaching Rosco 19.
        if (f.brand != brand) continue;
        // Decides "R02" at once, as the row stores "02"; "R2" fails here and is settled by the
        // next line.
        if (f.code == ziffern) return &f;
        // For "R2" zahl is 2, and the stored "02" converts to 2 as well, so Bastard Amber is
        // returned. The code is converted without a check, which relies on catalogue codes being
        // pure digits: one containing a letter would convert to 0 and answer to "L0" or "R0".
        if (zahlOk && f.code.toULongLong() == zahl) return &f;
    }
    // Well-formed but not in the catalogue, such as "L999". The caller gets the same null as for
    // text that is no short code at all and cannot tell the two apart from the result.
    return nullptr;
}

// Keeps the zeros of the stored code, so Rosco 02 becomes "R02", not "R2". One letter is enough
// because the two brands begin differently, and folieImKatalog expands it again; a further brand
// starting with L or R would make the short form ambiguous. The filter is taken by reference, so a
// null result of a lookup has to be handled before calling this.
QString folienKurz(const GelFilter& filter) { return filter.brand.left(1) + filter.code; }

}  // namespace kulisso
