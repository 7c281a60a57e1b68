#pragma once
// How the two interface languages read and write the numbers a user types: the one
// reader and the one writer every number field, every amount and every figure read
// from a free text goes through, so that "1,500" means the same in every field of a
// language.
//
// German writes a decimal comma and groups thousands with a point ("1.500,5"), English
// the other way round ("1,500.5"). A figure is read by the language's marks, and the
// other mark is read as a decimal mark wherever it cannot group thousands ("2.5" is two
// and a half in German too, "1,25" in English too). Only one form reads differently in
// the two languages: one separator before exactly three digits after one to three
// leading digits ("1.500", "12,500"); `zahlMehrdeutig` tells those apart, for texts kept
// without the language they were typed in.
//
// Pure functions, safe on any thread.

#include <QString>
#include <QStringView>

#include <optional>

namespace kulisso {

class AppLocalizations;

// ---- Reading -------------------------------------------------------------------------

// The number of a typed text in a language (`englisch` or German): blanks around it
// ignored, a sign ("-", "+", "−") and an exponent ("1e3", "2,5e-2") allowed, thousands
// grouped by the language's mark, or in any language by blanks or apostrophes in groups
// of three ("1 250", "1'250"); when both marks are written the last one is the decimal
// one ("1.250,5" and "1,250.5" in both languages). None for an empty text, for any other
// character (letters, "_", "0x3E8", "inf"), for groups of other than three digits
// ("1.2.3"), and for a value no double holds ("1e999").
std::optional<double> zahlLesen(QStringView text, bool englisch);
std::optional<double> zahlLesen(QStringView text, const AppLocalizations& l);
// The same for a whole number: none for a text with a fraction ("1,5") or beyond ±2^53.
std::optional<qint64> ganzeZahlLesen(QStringView text, bool englisch);
std::optional<qint64> ganzeZahlLesen(QStringView text, const AppLocalizations& l);
// An amount as typed: `zahlLesen` of the text without a "€" ("1.234,50 €").
std::optional<double> geldLesen(QStringView text, const AppLocalizations& l);
// Whether German and English read the text as two different numbers ("1.500", "1,500"
// and every text that holds such a figure after its sign), so that a text kept without
// its language cannot be read.
bool zahlMehrdeutig(QStringView text);

// ---- Writing -------------------------------------------------------------------------

// `x` rounded to at most `stellen` decimals, trailing zeros and a trailing mark dropped,
// with the language's decimal mark and without grouping, so that the field it is shown
// in reads it back: "62,5" / "62.5", "1500", "-0,25". "0" for minus zero.
QString zahlSchreiben(double x, bool englisch, int stellen = 2);
QString zahlSchreiben(double x, const AppLocalizations& l, int stellen = 2);
// `x` with exactly `stellen` decimals in the language's way: "5,00", "2.50".
QString zahlFestSchreiben(double x, bool englisch, int stellen);
QString zahlFestSchreiben(double x, const AppLocalizations& l, int stellen);
// The shortest decimal text that reads back as exactly `x`, always with a mark and at
// least one digit after it ("2,0", "2,5", "0,1"; "2.0" in English).
QString zahlGenauSchreiben(double x, bool englisch);
QString zahlGenauSchreiben(double x, const AppLocalizations& l);
// An amount of money: grouped thousands and two decimals, then " €": "1.500,00 €",
// "1,500.00 €" in English, "-0,50 €". The sign goes by the amount before rounding
// (-0.004 is "-0,00 €"); an amount too large for cents shows whole euros.
QString geldSchreiben(double betrag, bool englisch);
QString geldSchreiben(double betrag, const AppLocalizations& l);

}  // namespace kulisso
