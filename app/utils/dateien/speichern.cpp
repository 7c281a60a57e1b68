/*
 * Every file or folder choice here goes through one shared set of five dialog functions, which
 * starts out with Qt's dialogs and can be swapped out. The choosing functions bundle their
 * arguments into a request, call the function in use at that moment, and turn a cancelled or empty
 * answer into `nullopt`, so a returned choice is never empty. Saving adds two steps to this: the
 * ending is completed first, then the bytes are written to the resulting path.
 */
#include "utils/dateien/speichern.h"

#include "utils/dateien/datei_sicher.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace kulisso {

namespace {

// Builds Qt's filter text. "PDF" with {"pdf"} gives "PDF (*.pdf)"; without a type name the endings
// become the label, so {"png", "jpg"} gives "PNG/JPG (*.png *.jpg)". An ending passed with its dot
// would yield "*..pdf". No endings give an empty filter, which restricts nothing.
QString filterVon(const QString& typ, const QStringList& endungen) {
    if (endungen.isEmpty()) return QString();
    QStringList muster;
    for (const QString& e : endungen) muster << QStringLiteral("*.") + e;
    const QString name = typ.isEmpty() ? endungen.join(QLatin1Char('/')).toUpper() : typ;
    return name + QStringLiteral(" (") + muster.join(QLatin1Char(' ')) + QLatin1Char(')');
}

DateiDialoge toolkitDialoge() {
    DateiDialoge d;
    d.speichern = [](const SpeicherAnfrage& a) -> std::optional<QString> {
        const QString pfad = QFileDialog::getSaveFileName(a.kontext, a.titel, a.vorschlag,
                                                          filterVon(a.typ, a.erlaubteEndungen));
        // Qt reports a cancelled dialog as an empty string; the seam expresses it as `nullopt`.
        if (pfad.isEmpty()) return std::nullopt;
        return pfad;
    };
    d.oeffnen = [](const OeffnenAnfrage& a) -> std::optional<QString> {
        const QString pfad = QFileDialog::getOpenFileName(a.kontext, a.titel, QString(),
                                                          filterVon(QString(), a.erlaubteEndungen));
        // The request carries no type name, so the filter's label comes from the endings alone.
        if (pfad.isEmpty()) return std::nullopt;
        return pfad;
    };
    d.oeffnenMehrere = [](const OeffnenAnfrage& a) -> std::optional<QStringList> {
        const QStringList pfade = QFileDialog::getOpenFileNames(a.kontext, a.titel, QString(),
                                                                filterVon(QString(), a.erlaubteEndungen));
        if (pfade.isEmpty()) return std::nullopt;
        return pfade;
    };
    d.ersetzen = [](QWidget* kontext, const QString& pfad) {
        // Read at each question, so a changed default locale takes effect at once; every language
        // but German gets the English text.
        const bool de = QLocale().language() == QLocale::German;
        const QString name = QFileInfo(pfad).fileName();
        const auto antwort = QMessageBox::question(
            kontext, de ? QStringLiteral("Datei ersetzen?") : QStringLiteral("Replace file?"),
            de ? QStringLiteral("„") + name + QStringLiteral("“ gibt es schon. Ersetzen?")
               : QStringLiteral("“") + name + QStringLiteral("” already exists. Replace it?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // No is the default button and only an explicit Yes counts, so a hasty Enter does not
        // agree to replacing the file.
        return antwort == QMessageBox::Yes;
    };
    d.ordner = [](const OeffnenAnfrage& a) -> std::optional<QString> {
        const QString pfad = QFileDialog::getExistingDirectory(a.kontext, a.titel);
        if (pfad.isEmpty()) return std::nullopt;
        return pfad;
    };
    return d;
}

// Built on first use and shared by the readers and both setters. Later changes are made in place,
// so a reference from `dateiDialoge()` stays valid but then shows the new functions.
DateiDialoge& aktuell() {
    static DateiDialoge d = toolkitDialoge();
    return d;
}

}  // namespace

const DateiDialoge& dateiDialoge() { return aktuell(); }

void setDateiDialoge(DateiDialoge dialoge) {
    // Gaps are filled from a fresh toolkit set, not from the set in use: a second call that sets
    // only `oeffnen` drops a `speichern` replaced by the first.
    const DateiDialoge vorgabe = toolkitDialoge();
    aktuell().speichern = dialoge.speichern ? std::move(dialoge.speichern) : vorgabe.speichern;
    aktuell().oeffnen = dialoge.oeffnen ? std::move(dialoge.oeffnen) : vorgabe.oeffnen;
    aktuell().oeffnenMehrere = dialoge.oeffnenMehrere ? std::move(dialoge.oeffnenMehrere) : vorgabe.oeffnenMehrere;
    aktuell().ersetzen = dialoge.ersetzen ? std::move(dialoge.ersetzen) : vorgabe.ersetzen;
    aktuell().ordner = dialoge.ordner ? std::move(dialoge.ordner) : vorgabe.ordner;
}

void dateiDialogeZuruecksetzen() { aktuell() = toolkitDialoge(); }

std::optional<QString> speicherOrtWaehlen(QWidget* kontext, const QString& titel, const QString& endung,
                                          const QString& vorschlag, const QString& typ,
                                          const QStringList& erlaubteEndungen) {
    std::optional<QString> pfad = dateiDialoge().speichern(SpeicherAnfrage{kontext, titel, vorschlag, typ, erlaubteEndungen});
    // A replaced dialog may answer with an empty path instead of `nullopt`; without this check an
    // ending would be appended to nothing, giving a file named just ".pdf".
    if (!pfad || pfad->isEmpty()) return std::nullopt;
    if (!endung.isEmpty()) {
        // `endung` is appended as it stands, so it has to bring its own dot, unlike
        // `erlaubteEndungen`. With ".pdf", "Plan" becomes "Plan.pdf" and "Plan.txt" becomes
        // "Plan.txt.pdf", while "Plan.PDF" is returned unchanged.
        const QString e = endung.toLower();
        if (!pfad->toLower().endsWith(e)) {
            const QString mitEndung = *pfad + e;
            // The dialog asked about replacing the name as typed, not this one.
            if (QFileInfo::exists(mitEndung) && !dateiDialoge().ersetzen(kontext, mitEndung)) return std::nullopt;
            return mitEndung;
        }
    }
    return pfad;
}

std::optional<QString> dateiSpeichern(QWidget* kontext, const QString& vorschlag, const QByteArray& daten,
                                      const QString& dialogTitel, const QString& endung, const QString& typ,
                                      const QStringList& erlaubteEndungen) {
    const std::optional<QString> pfad = speicherOrtWaehlen(kontext, dialogTitel, endung, vorschlag, typ, erlaubteEndungen);
    if (!pfad) return std::nullopt;
    // A failed write leaves by exception, so `nullopt` from this function means only that no place
    // was chosen.
    schreibeAtomar(*pfad, daten);
    return pfad;
}

std::optional<QStringList> dateienZumOeffnenWaehlen(QWidget* kontext, const QString& titel,
                                                    const QStringList& erlaubteEndungen) {
    auto pfade = dateiDialoge().oeffnenMehrere(OeffnenAnfrage{kontext, titel, erlaubteEndungen});
    if (!pfade || pfade->isEmpty()) return std::nullopt;
    return pfade;
}

std::optional<QString> dateiZumOeffnenWaehlen(QWidget* kontext, const QString& titel,
                                              const QStringList& erlaubteEndungen) {
    std::optional<QString> pfad = dateiDialoge().oeffnen(OeffnenAnfrage{kontext, titel, erlaubteEndungen});
    if (!pfad || pfad->isEmpty()) return std::nullopt;
    return pfad;
}

std::optional<QString> ordnerWaehlen(QWidget* kontext, const QString& titel) {
    // The request type is shared with the open dialogs; a folder has no endings, so that list
    // stays empty.
    std::optional<QString> pfad = dateiDialoge().ordner(OeffnenAnfrage{kontext, titel, {}});
    if (!pfad || pfad->isEmpty()) return std::nullopt;
    return pfad;
}

}  // namespace kulisso
