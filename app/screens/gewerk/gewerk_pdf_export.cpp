/*
 * Works out which document belongs to the mode and view on screen, names it for the tooltip, and
 * starts the two exports built here, the department plan and the custom modules. Both exports
 * obtain a future of PDF bytes and hand it to `gewerkPdfAblegen`, which saves the bytes once they
 * are delivered and reports the outcome in a notice. An exception thrown while starting a job is
 * caught by the export function, one carried by the future by the delivery callback; both paths
 * end in `gewerkPdfFehler`.
 */
#include "screens/gewerk/gewerk_pdf_export.h"

#include "l10n/app_localizations.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "providers/module/app_state_module_ops.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "screens/gewerk/gewerk_arten.h"
#include "utils/dateien/dateiname.h"
#include "utils/dateien/speichern.h"
#include "utils/gewerk/gewerk_pdf.h"
#include "utils/host/zustellen.h"
#include "views/dialoge/hinweise.h"

#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

#include <exception>

namespace kulisso {

namespace {

void gpxHinweis(QWidget* kontext, const QString& text, bool fehler) {
    hinweisSofort(kontext, text, fehler ? QStringLiteral("gewerk-pdf-fehler") : QStringLiteral("gewerk-pdf"), fehler);
}

}  // namespace

// Blanks are replaced in a copy of `produktion` only; the prefix goes in as given. ".pdf" is added
// after `erlaubterDateiname`, so that call never sees the extension. "Plan_" with "Der Sturm" is
// passed on as "Plan_Der_Sturm".
QString gewerkPdfDateiname(const QString& praefix, const QString& produktion) {
    return erlaubterDateiname(praefix + QString(produktion).replace(u' ', u'_')) + QStringLiteral(".pdf");
}

void gewerkPdfFehler(QWidget* kontext, const QString& fehler) {
    gpxHinweis(kontext, tr2(QStringLiteral("PDF-Export fehlgeschlagen: "), QStringLiteral("PDF export failed: ")) + fehler, true);
}

// Without a context widget nothing is saved or reported. An empty `erfolgDe` selects the standard
// success text, and `erfolgEn` is then ignored.
void gewerkPdfAblegen(QWidget* kontext, QFuture<QByteArray> dokument, const QString& vorschlag,
                      const QString& dialogTitel, const QString& erfolgDe, const QString& erfolgEn) {
    if (!kontext) return;
    // The widget can be destroyed while the document is being made or saved, so the callback holds
    // a guarded pointer and tests it again after saving. The strings are captured by value because
    // the callback can run after this function has returned.
    QPointer<QWidget> ziel(kontext);
    zustellen(dokument, kontext, [ziel, vorschlag, dialogTitel, erfolgDe, erfolgEn](QFuture<QByteArray> fertig) {
        if (!ziel) return;
        try {
            // `result()` rethrows an exception stored in the future, which is why it is called
            // inside the `try`.
            const QByteArray pdf = fertig.result();
            const auto pfad = dateiSpeichern(ziel, vorschlag, pdf, dialogTitel, QStringLiteral(".pdf"), QStringLiteral("PDF"),
                                             {QStringLiteral("pdf")});
            if (!pfad || !ziel) return;
            // The later of the two separators ends the folder part: "C:/a\b.pdf" has them at 2 and
            // 4, so the name starts at 5, "b.pdf". With no separator both searches give -1, and
            // `mid(0)` keeps the whole string.
            const qsizetype schnitt = std::max(pfad->lastIndexOf(u'/'), pfad->lastIndexOf(u'\\'));
            const QString vorne = erfolgDe.isEmpty() ? tr2(QStringLiteral("PDF gespeichert: "), QStringLiteral("PDF saved: "))
                                                     : tr2(erfolgDe, erfolgEn);
            gpxHinweis(ziel, vorne + pfad->mid(schnitt + 1), false);
        } catch (const std::exception& e) {
            if (ziel) gewerkPdfFehler(ziel, QString::fromUtf8(e.what()));
        } catch (...) {
            if (ziel) gewerkPdfFehler(ziel, QStringLiteral("?"));
        }
    });
}

// The order of the tests matters: the whiteboard wins for built-in and custom departments alike,
// and a custom department gives "module" in every other mode. Only the view belonging to `key` is
// consulted, so "audio" with "szenen" gives "mikroSzenen" whatever the other views hold. A view
// without a document of its own falls through to "fachplan".
QString _pdfZiel(const QString& modus, const QString& key, bool builtIn, const QString& lichtView,
                 const QString& tonView, const QString& technikView, const QString& videoView,
                 const QString& requisitenView) {
    if (modus == u"tafel") return QStringLiteral("tafel");
    if (!builtIn || modus == u"module") return QStringLiteral("module");
    if (key == u"audio") {
        if (tonView == u"szenen") return QStringLiteral("mikroSzenen");
        if (tonView == u"inputliste") return QStringLiteral("inputliste");
        if (tonView == u"stageplot") return QStringLiteral("stageplot");
    }
    if (key == u"technik") {
        if (technikView == u"umbauplan") return QStringLiteral("umbauplan");
        if (technikView == u"zuege") return QStringLiteral("technikZuege");
        if (technikView == u"zugbuch") return QStringLiteral("zugbuch");
    }
    if (key == u"video" && videoView == u"flaechen") return QStringLiteral("videoFlaechen");
    if (key == u"requisiten" && requisitenView == u"tische") return QStringLiteral("requisitentische");
    if (key == u"sonstige") return QStringLiteral("schnellumzuege");
    if (key == u"licht") {
        if (lichtView == u"verfolger") return QStringLiteral("verfolger");
        if (lichtView == u"zugplan") return QStringLiteral("zugplan");
    }
    return QStringLiteral("fachplan");
}

QString pdfZielLabel(const AppLocalizations& l, const QString& ziel, const QString& key) {
    struct Zeile {
        const char16_t* ziel;
        const char16_t* de;
        const char16_t* en;
    };
    static const Zeile tabelle[] = {
        {u"tafel", u"Whiteboard", u"Whiteboard"},
        {u"module", u"Eigene Module", u"Custom modules"},
        {u"verfolger", u"Verfolgerplan", u"Follow spot plan"},
        {u"zugplan", u"Aufbauplan", u"Setup plan"},
        {u"mikroSzenen", u"Mikrofon-Szenenplan", u"Microphone scene plan"},
        {u"inputliste", u"Inputliste", u"Input list"},
        {u"umbauplan", u"Umbauplan", u"Scene change plan"},
        {u"technikZuege", u"Züge", u"Bars"},
        {u"zugbuch", u"Zugbuch", u"Fly plot"},
        {u"videoFlaechen", u"Ablauf je Cue", u"Running order"},
        {u"requisitentische", u"Requisitentische", u"Prop tables"},
        {u"schnellumzuege", u"Schnellumzüge", u"Quick changes"},
        {u"stageplot", u"Stageplot", u"Stage plot"},
    };
    // Handled ahead of the table because this label depends on the department, while the table is
    // searched by routing key alone.
    if (ziel == u"fachplan") return fachplanName(l, key);
    for (const Zeile& z : tabelle)
        if (ziel == z.ziel) return l.waehle(QString::fromUtf16(z.de), QString::fromUtf16(z.en));
    // A routing key without a row is returned unchanged, so the tooltip still shows something.
    return ziel;
}

// The `+` turns a whole run of separators into one underscore: in "Licht · Plan" the blank, dot
// and blank together become a single "_", giving "Licht_Plan".
QString fachplanDateiname(const QString& titel) {
    static const QRegularExpression trenner(QStringLiteral("[ /\\x{2014}\\x{00B7}]+"));
    return gewerkPdfDateiname(QString(titel).replace(trenner, QStringLiteral("_")));
}

// The document and its file name use the texts from `texte()`, whereas the dialog title uses the
// localisation of the widget.
void _exportPdf(QWidget* kontext, AppState& state, const QString& key) {
    if (!kontext) return;
    const AppLocalizations& l = texte();
    const QString dialog = AppLocalizations::of(kontext).waehle(QStringLiteral("Als PDF speichern"), QStringLiteral("Save as PDF"));
    // Covers only what is thrown before the future exists; later failures are reported by the
    // callback in `gewerkPdfAblegen`.
    try {
        gewerkPdfAblegen(kontext, GewerkPdf::generate(state.currentProduction(), key, l),
                         fachplanDateiname(GewerkPdf::titleFor(key, l)), dialog);
    } catch (const std::exception& e) {
        gewerkPdfFehler(kontext, QString::fromUtf8(e.what()));
    }
}

void _exportModulesPdf(QWidget* kontext, AppState& state, const QString& key) {
    if (!kontext) return;
    const QString dialog =
        AppLocalizations::of(kontext).waehle(QStringLiteral("Module als PDF speichern"), QStringLiteral("Save modules as PDF"));
    try {
        gewerkPdfAblegen(kontext, AppStateModuleOps::modulesPdf(state, key),
                         gewerkPdfDateiname(gewerkLabel(texte(), key) + QStringLiteral("_Module")), dialog);
    } catch (const std::exception& e) {
        gewerkPdfFehler(kontext, QString::fromUtf8(e.what()));
    }
}

}  // namespace kulisso
