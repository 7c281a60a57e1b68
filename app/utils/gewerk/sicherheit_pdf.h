#pragma once
// The safety list as a PDF: the rows are taken from the production on the caller's
// thread (`sicherheitPdfDaten`), the document is laid out and written on any thread.

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

namespace kulisso {

struct Production;
class AppLocalizations;

// What the document shows, as plain texts in one language.
struct SicherheitPdfDaten {
    struct Zeile {
        QString szene, cue, zeit, was, werte;
    };
    struct Abschnitt {
        QString titel, hinweis, wer, massnahmen;
        QList<Zeile> zeilen;
    };
    QString titel;       // "Sicherheit" / "Safety"
    QString produktion;
    QString stand;       // "Stand 07.03.2026"
    QString leerText;    // the paragraph when no kind has a row
    QString verantwortlich, massnahmen;  // the labels
    QStringList spalten;  // the column heads, in capitals
    QList<Abschnitt> abschnitte;  // kinds with rows, in kind order
};
SicherheitPdfDaten sicherheitPdfDaten(const Production& p, const AppLocalizations& l10n);
// The document's bytes; throws nothing, runs on any thread.
QByteArray sicherheitPdfBytes(const SicherheitPdfDaten& d);
// The same on the thread pool.
QFuture<QByteArray> sicherheitPdf(const Production& p, const AppLocalizations& l10n);

}  // namespace kulisso
