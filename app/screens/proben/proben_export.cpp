/*
 * Turns the current production into a PDF along one path. An entry function checks that a
 * production is open, asks through the replaceable seam where a choice is needed, fills the PDF
 * options and the texts of the order, and hands all of it to exportErzeugenUndSpeichern. That
 * function copies the production, generates on a worker thread and comes back to the context
 * widget for the save dialog and the notice. A pointer into the production is fetched again after
 * a choice dialog, because the state can change while the dialog waits.
 */
#include "screens/proben/proben_export.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "utils/dateien/speichern.h"
#include "utils/host/zustellen.h"
#include "utils/rehearsal_pdf/rehearsal_pdf.h"
#include "utils/rollen/darsteller_notizen.h"
#include "views/dialoge/app_dialog.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/theme.h"

#include <QFrame>
#include <QFuture>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <memory>

namespace kulisso {

namespace {

// ---- the choice dialog --------------------------------------------------------------------

class ExportPunkt : public QWidget {
public:
    ExportPunkt(const QColor& farbe, QWidget* eltern) : QWidget(eltern), farbe_(farbe) { setFixedSize(10, 10); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(farbe_);
        p.drawEllipse(rect());
    }

private:
    QColor farbe_;
};

// Builds the button from a layout with its own label instead of the button's text, so that a
// coloured dot can stand in front. An empty colour string leaves out both the dot and its gap. The
// weight is a number on the QFont scale, such as 400 for normal and 600 for demi-bold.
QPushButton* exportEintragKnopf(QWidget* eltern, const QString& text, int pt, int gewicht, const QString& farbe) {
    auto* k = new QPushButton(eltern);
    k->setFlat(true);
    k->setCursor(Qt::PointingHandCursor);
    auto* zeile = new QHBoxLayout(k);
    zeile->setContentsMargins(12, 6, 12, 6);
    if (!farbe.isEmpty()) {
        zeile->addWidget(new ExportPunkt(QColor(farbe), k));
        zeile->addSpacing(10);
    }
    auto* label = new QLabel(text, k);
    QFont f = label->font();
    f.setPointSizeF(pt);
    f.setWeight(QFont::Weight(gewicht));
    label->setFont(f);
    // The label covers most of the button. Without this attribute it would be the widget under the
    // mouse; with it, hover and clicks reach the button below.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    zeile->addWidget(label, 1);
    // The button has no text of its own to take a height from, so the label gives it. The 12 are
    // the layout's margins of 6 above and 6 below: a label 20 high makes a button at least 32
    // high.
    k->setMinimumHeight(label->sizeHint().height() + 12);
    return k;
}

// A framed list of choices: an optional first entry ("all"), a divider, one entry per
// item. Returns the chosen key, none when dismissed.
std::optional<QString> exportWaehlen(QWidget* kontext, const QString& titel, const std::optional<QString>& alle,
                                     const QList<ProbenWahlEintrag>& eintraege) {
    // The frame deletes itself when it closes, so it lives on the heap.
    auto* dialog = new RahmenDialog(kontext, 12);
    QPalette pal = dialog->palette();
    pal.setColor(QPalette::Window, AppTheme::dunkel ? QColor(0x24, 0x24, 0x24) : QColor(Qt::white));
    dialog->setPalette(pal);
    auto* spalte = new QVBoxLayout(dialog);
    spalte->setContentsMargins(8, 16, 8, 12);
    auto* kopf = new QLabel(titel, dialog);
    QFont f = kopf->font();
    f.setPointSizeF(15);
    f.setWeight(QFont::Weight(700));
    kopf->setFont(f);
    kopf->setContentsMargins(12, 0, 12, 8);
    spalte->addWidget(kopf);
    // Stays unset unless an entry is clicked, which is how a dismissed dialog is told apart. The
    // click handlers write into this local by reference; that holds because exec() below does not
    // return before the dialog has closed.
    std::optional<QString> wahl;
    auto eintrag = [&](const QString& schluessel, const QString& text, int gewicht, const QString& farbe) {
        auto* k = exportEintragKnopf(dialog, text, 13, gewicht, farbe);
        // The key is captured by value, since the parameter may refer to a temporary that ends
        // with this call, as it does for the first entry.
        QObject::connect(k, &QPushButton::clicked, dialog, [&wahl, dialog, schluessel] {
            wahl = schluessel;
            dialog->accept();
        });
        spalte->addWidget(k);
    };
    if (alle) {
        // The first entry answers with an empty key. That is still a set optional, so the caller
        // can tell "all" from a dismissed dialog.
        eintrag(QString(), *alle, 600, {});
        auto* trenner = new QFrame(dialog);
        trenner->setFrameShape(QFrame::HLine);
        spalte->addWidget(trenner);
    }
    for (const auto& e : eintraege) eintrag(e.schluessel, e.text, 400, e.farbe);
    dialog->exec();
    return wahl;
}

// Holds the replacements. Both members start as empty functions, which probenExportWahl reads as
// "use the program's own dialog".
ProbenExportWahl& exportWahlSeam() {
    static ProbenExportWahl w;
    return w;
}

std::optional<QString> exportProgrammOffene(QWidget* kontext, const QList<ProbenWahlEintrag>& kategorien) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    return exportWaehlen(kontext, l.waehle(QStringLiteral("Offene Notizen exportieren"), QStringLiteral("Export open notes")),
                         l.waehle(QStringLiteral("Alle offenen Notizen"), QStringLiteral("All open notes")), kategorien);
}

// Passes no text for a first entry, so the dialog has no "all" choice and an answer is the id of
// one listed role.
std::optional<QString> exportProgrammRolle(QWidget* kontext, const QList<ProbenWahlEintrag>& rollen) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    return exportWaehlen(kontext, l.waehle(QStringLiteral("Für welche Rolle?"), QStringLiteral("For which role?")),
                         std::nullopt, rollen);
}

// ---- generating and saving -----------------------------------------------------------------

void exportHinweis(QWidget* kontext, const QString& text, bool fehler) {
    hinweisSofort(kontext, text, fehler ? QStringLiteral("proben-export-fehler") : QStringLiteral("proben-export"), fehler);
}

// Takes the text by value, so replace works on a copy: "Die Zauberflöte" gives "Die_Zauberflöte".
QString exportUnterstriche(QString s) { return s.replace(QLatin1Char(' '), QLatin1Char('_')); }

// The texts in which the three exports differ. They are put together before the worker starts and
// travel by value, so the completion handler needs nothing from its caller.
struct ExportAuftrag {
    QString vorschlag;
    QString dialogTitel;
    QString gespeichert;  // the message's start, before the file's name
};

// Builds the document on a worker (it reads photo files), then saves it on the loop.
// A production copy goes to the worker, so the user may go on editing meanwhile.
void exportErzeugenUndSpeichern(QWidget* kontext, const Production& p, const RehearsalPdfOptionen& optionen,
                                ExportAuftrag auftrag) {
    if (!kontext) return;
    // Becomes null when the widget is destroyed. The handler below tests it before each use,
    // because generating and saving both take time in which the screen can close.
    QPointer<QWidget> ziel = kontext;
    QFuture<QByteArray> arbeit =
        QtConcurrent::run([kopie = p, optionen] { return RehearsalPdf::generate(kopie, optionen); });
    zustellen(arbeit, kontext, [ziel, auftrag](QFuture<QByteArray> fertig) {
        if (!ziel) return;
        try {
            // result() throws again whatever the worker threw, so it has to stand inside the try
            // for a failed generation to reach the error notice.
            const QByteArray pdf = fertig.result();
            const auto pfad = dateiSpeichern(ziel, auftrag.vorschlag, pdf, auftrag.dialogTitel, QStringLiteral(".pdf"),
                                             QStringLiteral("PDF"), {QStringLiteral("pdf")});
            // Without a path nothing is reported. The widget is tested a second time because it
            // may have gone while the save was under way.
            if (!pfad || !ziel) return;
            // Finds the last separator of either kind. For "C:\x\a.pdf" the two searches give -1
            // and 4, so mid(5) leaves "a.pdf". With no separator at all the result is -1 and
            // mid(0) keeps the whole text.
            const qsizetype schnitt = std::max(pfad->lastIndexOf(QLatin1Char('/')), pfad->lastIndexOf(QLatin1Char('\\')));
            exportHinweis(ziel, auftrag.gespeichert + pfad->mid(schnitt + 1), false);
        } catch (const std::exception& e) {
            if (ziel)
                exportHinweis(ziel, tr2(QStringLiteral("PDF-Export fehlgeschlagen: "), QStringLiteral("PDF export failed: ")) +
                                        QString::fromUtf8(e.what()),
                              true);
        }
    });
}

}  // namespace

// Puts the choice together anew at each call, so a replacement set later takes effect at once. The
// returned reference points to one static object, whose members the next call overwrites.
const ProbenExportWahl& probenExportWahl() {
    static ProbenExportWahl programm{exportProgrammOffene, exportProgrammRolle};
    const ProbenExportWahl& seam = exportWahlSeam();
    static ProbenExportWahl aktiv;
    // Each member falls back on its own: replacing just the role dialog leaves the open-notes
    // dialog as the program's.
    aktiv.offene = seam.offene ? seam.offene : programm.offene;
    aktiv.rolle = seam.rolle ? seam.rolle : programm.rolle;
    return aktiv;
}

// Overwrites both members together, so passing a default-constructed value brings the program's
// dialogs back.
void setProbenExportWahl(ProbenExportWahl wahl) { exportWahlSeam() = std::move(wahl); }

QString probenBereichLabel(const QString& k, bool en) {
    if (k == u"licht") return en ? QStringLiteral("Lighting") : QStringLiteral("Licht");
    if (k == u"regie") return en ? QStringLiteral("Direction") : QStringLiteral("Regie");
    if (k == u"ton") return en ? QStringLiteral("Sound") : QStringLiteral("Ton");
    if (k == u"video") return QStringLiteral("Video");
    if (k == u"buehne") return en ? QStringLiteral("Stage") : QStringLiteral("Bühne");
    if (k == u"inspizient") return en ? QStringLiteral("Stage manager") : QStringLiteral("Inspizient");
    if (k == u"allgemein") return en ? QStringLiteral("General") : QStringLiteral("Allgemein");
    // A key without a translation is shown with its first letter raised, so "maske" becomes
    // "Maske" in both languages. An empty key stays empty.
    return k.isEmpty() ? k : k.left(1).toUpper() + k.mid(1);
}

void exportRehearsalPdf(QWidget* kontext, AppState& state) {
    const Production* p = state.currentProduction();
    if (!p) return;
    exportErzeugenUndSpeichern(
        kontext, *p, {},
        {AppLocalizations::of(kontext).waehle(QStringLiteral("Proben-Bericht_"), QStringLiteral("Rehearsal-report_")) +
             exportUnterstriche(p->name) + QStringLiteral(".pdf"),
         AppLocalizations::of(kontext).waehle(QStringLiteral("Proben-Bericht speichern"),
                                              QStringLiteral("Save rehearsal report")),
         tr2(QStringLiteral("Proben-Bericht gespeichert: "), QStringLiteral("Rehearsal report saved: "))});
}

void exportFilteredPdf(QWidget* kontext, AppState& state) {
    const Production* p = state.currentProduction();
    if (!p) return;
    const AppLocalizations& l = AppLocalizations::of(kontext);
    const bool en = l.istEnglisch();
    // Takes one category for each open note, repeats included. Done notes add nothing, so a
    // category whose notes are all done gives no entry of its own.
    QStringList offen;
    for (const auto& n : p->rehearsalNotes)
        if (!n.done) offen << n.category;
    const QStringList reihe = notizBereicheInReihe(offen);
    // With nothing open there is nothing to choose, so the export ends here with a notice and
    // without a dialog.
    if (reihe.isEmpty()) {
        exportHinweis(kontext, l.waehle(QStringLiteral("Keine offenen Notizen vorhanden."), QStringLiteral("No open notes.")),
                      false);
        return;
    }
    QList<ProbenWahlEintrag> eintraege;
    for (const auto& k : reihe) {
        const QString label = probenBereichLabel(k, en);
        // The word order depends on the language: "Lighting only (open)" against "Nur Licht
        // (offen)". The key remains the raw category, which the filter needs later.
        eintraege << ProbenWahlEintrag{k, en ? label + QStringLiteral(" only (open)") : QStringLiteral("Nur ") + label +
                                                                                          QStringLiteral(" (offen)"),
                                       {}};
    }
    const auto wahl = probenExportWahl().offene(kontext, eintraege);
    if (!wahl) return;
    // The dialog waited; the production may have gone meanwhile.
    p = state.currentProduction();
    if (!p) return;
    // The empty key of the "all" entry becomes "no category filter". Done notes stay out either
    // way, through openOnly below.
    const std::optional<QString> kategorie = wahl->isEmpty() ? std::nullopt : std::optional<QString>(*wahl);
    const QString label = kategorie ? probenBereichLabel(*kategorie, en) : l.waehle(QStringLiteral("offen"), QStringLiteral("open"));
    RehearsalPdfOptionen optionen;
    optionen.openOnly = true;
    optionen.onlyCategory = kategorie;
    // For the category "licht" and the production "Die Zauberflöte", the German suggestion is
    // "Offene-Notizen_Licht_Die_Zauberflöte.pdf".
    exportErzeugenUndSpeichern(
        kontext, *p, optionen,
        {l.waehle(QStringLiteral("Offene-Notizen_"), QStringLiteral("Open-notes_")) + label + QStringLiteral("_") +
             exportUnterstriche(p->name) + QStringLiteral(".pdf"),
         l.waehle(QStringLiteral("Offene Notizen speichern"), QStringLiteral("Save open notes")),
         tr2(QStringLiteral("Gespeichert: "), QStringLiteral("Saved: "))});
}

void exportRollenPdf(QWidget* kontext, AppState& state) {
    const Production* p = state.currentProduction();
    if (!p) return;
    const AppLocalizations& l = AppLocalizations::of(kontext);
    QList<ProbenWahlEintrag> eintraege;
    for (const auto& r : p->roles) {
        // The count both filters and informs: a role without notes is left out, and one with three
        // appears as "Tamino (3)".
        const auto anzahl = notizenFuerRolle(*p, r.id).size();
        if (anzahl == 0) continue;
        // The stored number is read as ARGB, and name() writes it as "#rrggbb" without the alpha
        // part: 0xFF4CAF50 gives "#4caf50".
        eintraege << ProbenWahlEintrag{r.id, r.name + QStringLiteral(" (") + QString::number(anzahl) + QStringLiteral(")"),
                                       QColor::fromRgba(static_cast<QRgb>(r.color)).name()};
    }
    if (eintraege.isEmpty()) {
        exportHinweis(kontext,
                      l.waehle(QStringLiteral("Noch hängt keine Notiz an einer Rolle. Schreib zum Beispiel „Tamino: früher "
                                              "auftreten“."),
                               QStringLiteral("No note belongs to a role yet. Type, for example, “Tamino: enter earlier”.")),
                      false);
        return;
    }
    const auto wahl = probenExportWahl().rolle(kontext, eintraege);
    if (!wahl) return;
    // Looked up again after the dialog: the role or the production may be gone.
    p = state.currentProduction();
    if (!p) return;
    // The name for the file and the dialog title comes from the role found here, not from the
    // chosen entry, whose text also carries the count.
    const auto rolle = std::find_if(p->roles.begin(), p->roles.end(), [&](const Role& r) { return r.id == *wahl; });
    if (rolle == p->roles.end()) return;
    RehearsalPdfOptionen optionen;
    optionen.nurRolle = *wahl;
    exportErzeugenUndSpeichern(kontext, *p, optionen,
                               {l.waehle(QStringLiteral("Notizen_"), QStringLiteral("Notes_")) + exportUnterstriche(rolle->name) +
                                    QStringLiteral("_") +
                                    exportUnterstriche(p->name) + QStringLiteral(".pdf"),
                                l.waehle(QStringLiteral("Notizen für "), QStringLiteral("Notes for ")) + rolle->name,
                                tr2(QStringLiteral("Gespeichert: "), QStringLiteral("Saved: "))});
}

}  // namespace kulisso
