#pragma once
// The follow-spot plan as a PDF: one section per spot, a coloured title line and a
// table of the spot's pick-ups. Built from a copy of the production, in the language of
// the table given; runs on any thread.

#include <QByteArray>
#include <QColor>
#include <QFuture>
#include <QString>
#include <QStringList>

namespace kulisso {

struct Production;
struct Role;
struct VerfolgerEinsatz;
class AppLocalizations;

// The printed word for a size: klein, groß, ganze Figur, else mittel.
QString verfolgerGroesse(const AppLocalizations& l, const QString& groesse);
// The two lines of the "who" cell: the role's name and its performer now cast, or the
// entry's person and nothing.
QStringList verfolgerWerZeilen(const VerfolgerEinsatz& e, const QList<Role>& rollen);
// A colour lightened towards white: each channel c × w + (1 − w).
QColor verfolgerHell(const QColor& farbe, double w);
// The head note's counts: "2 Verfolger · 3 Einsätze" / "2 follow spots · 3 pick-ups".
QString verfolgerZahlen(const AppLocalizations& l, int spots, int einsaetze);

// The document's bytes.
QByteArray verfolgerPdfBytes(const Production& p, const AppLocalizations& l);
// The same on the thread pool, from a copy taken now.
QFuture<QByteArray> verfolgerPdf(const Production& p, const AppLocalizations& l);

}  // namespace kulisso
