/*
 * Builds one of four documents from the current production and passes it, with a suggested file
 * name and a title, to gewerkPdfAblegen. Three of the functions do this in one go. The stage plot
 * may need a picture of its ground plan first, so it works in two steps: it starts the rendering,
 * returns, and finishes in a callback.
 */
#include "screens/ton_video/ton_video_pdf_export.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "utils/grundbuehne/grundbuehne_bilder.h"
#include "utils/host/zustellen.h"
#include "utils/ton_video/inputliste_pdf.h"
#include "utils/ton_video/mikro_szenen_pdf.h"
#include "utils/ton_video/stageplot.h"
#include "utils/ton_video/stageplot_pdf.h"
#include "utils/ton_video/video_flaechen_pdf.h"

#include <QPointer>
#include <QWidget>

#include <exception>

namespace kulisso {

void _mikroSzenenPdfSpeichern(QWidget* kontext, AppState& state) {
    const Production* p = state.currentProduction();
    if (!p || !kontext) return;
    gewerkPdfAblegen(kontext, mikroSzenenPdf(*p), gewerkPdfDateiname(QStringLiteral("Mikrofon-Szenenplan_"), p->name),
                     tr2(QStringLiteral("Szenenplan als PDF"), QStringLiteral("Scene plan as PDF")));
}

void _inputlistePdfSpeichern(QWidget* kontext, AppState& state) {
    const Production* p = state.currentProduction();
    if (!p || !kontext) return;
    gewerkPdfAblegen(kontext, inputlistePdf(*p), gewerkPdfDateiname(tr2(QStringLiteral("Inputliste_"), QStringLiteral("Input-list_")), p->name),
                     tr2(QStringLiteral("Inputliste als PDF"), QStringLiteral("Input list as PDF")));
}

void _videoFlaechenPdfSpeichern(QWidget* kontext, AppState& state) {
    const Production* p = state.currentProduction();
    if (!p || !kontext) return;
    gewerkPdfAblegen(kontext, videoFlaechenPdf(*p), gewerkPdfDateiname(tr2(QStringLiteral("Video-Ablauf_"), QStringLiteral("Running-order_")), p->name),
                     tr2(QStringLiteral("Ablauf als PDF"), QStringLiteral("Running order as PDF")));
}

void _stageplotPdfSpeichern(QWidget* kontext, AppState& state) {
    const Production* p = state.currentProduction();
    if (!p || !kontext) return;
    // The picture arrives after this function has returned, and the widget may be destroyed by
    // then. QPointer turns null in that case, which the callback tests before anything else.
    QPointer<QWidget> ziel = kontext;
    const QString vorschlag = gewerkPdfDateiname(QStringLiteral("Stageplot_"), p->name);
    const QString titel = tr2(QStringLiteral("Stageplot als PDF"), QStringLiteral("Stage plot as PDF"));
    // What the document shows is taken now; the picture of the plan follows.
    const Grundbuehne* plan = stageplotGrundbuehne(*p);
    if (!plan) {
        gewerkPdfAblegen(ziel, stageplotPdf(*p, {}), vorschlag, titel);
        return;
    }
    // The callback owns a copy of the production, because p points to the state's current one,
    // which may have changed or been switched before the picture is ready.
    zustellen(grundbuehnePng(*plan, true), kontext, [ziel, kopie = *p, vorschlag, titel](QFuture<std::optional<QByteArray>> f) {
        if (!ziel) return;
        QByteArray png;
        try {
            // result() rethrows what the rendering threw, hence the try. An empty optional becomes
            // an empty byte array, the same input as in the branch without a plan.
            png = f.result().value_or(QByteArray());
        } catch (const std::exception& e) {
            gewerkPdfFehler(ziel, QString::fromUtf8(e.what()));
            return;
        }
        gewerkPdfAblegen(ziel, stageplotPdf(kopie, png), vorschlag, titel);
    });
}

}  // namespace kulisso
