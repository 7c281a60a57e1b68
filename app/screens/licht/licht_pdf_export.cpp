/*
 * Exports two stage documents of the current production as PDF and passes each to
 * `gewerkPdfAblegen` with a suggested file name and a title. The setup plan needs pictures, so its
 * ground plans go through an asynchronous chain that shares one state object and builds the
 * document at the end. The follow spot plan needs none and is built directly in the call.
 */
#include "screens/licht/licht_pdf_export.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "utils/grundbuehne/grundbuehne_bilder.h"
#include "utils/host/zustellen.h"
#include "utils/licht/buehnenplan.h"
#include "utils/licht/verfolger_pdf.h"
#include "utils/licht/zugplan_pdf.h"

#include <QFuture>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <memory>

namespace kulisso {

namespace {

// The ground plans of the stage plans rendered one after another, then `weiter` with
// the pictures by plan id.
struct BilderReihe {
    QPointer<QWidget> ziel;
    QList<Grundbuehne> plaene;
    QHash<QString, QByteArray> bilder;
    std::function<void(QHash<QString, QByteArray>)> weiter;

    // Each pending callback holds `r`, which keeps the state alive between steps. With two plans
    // this runs three times: two renders, then the empty list calls `weiter`; with no plans
    // `weiter` runs at once with no pictures.
    static void naechstes(std::shared_ptr<BilderReihe> r) {
        if (!r->ziel) return;
        if (r->plaene.isEmpty()) {
            r->weiter(r->bilder);
            return;
        }
        const Grundbuehne plan = r->plaene.takeFirst();
        // Taken by `zustellen`: a page closed while the plan renders never hears of it.
        zustellen(grundbuehnePng(plan, true), r->ziel.data(), [r, id = plan.id](QFuture<std::optional<QByteArray>> f) {
            try {
                // A render without a picture leaves its id out of `bilder` and the chain goes on;
                // an exception ends it, so `weiter` is never called.
                if (const std::optional<QByteArray> png = f.result()) r->bilder.insert(id, *png);
            } catch (const std::exception& e) {
                if (r->ziel) gewerkPdfFehler(r->ziel, QString::fromUtf8(e.what()));
                return;
            }
            naechstes(r);
        });
    }
};

}  // namespace

void _zugplanPdfSpeichern(QWidget* kontext, AppState& state) {
    const Production* p = state.currentProduction();
    if (!p || !kontext) return;
    auto reihe = std::make_shared<BilderReihe>();
    reihe->ziel = kontext;
    // Stage plans for which no ground plan is found are skipped. The rest are copied, so rendering
    // doesn't depend on `p` staying valid.
    for (const QString& id : buehnenplaene(*p))
        if (const Grundbuehne* gb = planGrundbuehne(*p, id)) reihe->plaene << *gb;
    const QString vorschlag = gewerkPdfDateiname(tr2(QStringLiteral("Aufbauplan_"), QStringLiteral("Setup-plan_")), p->name);
    const QString titel = tr2(QStringLiteral("Aufbauplan als PDF"), QStringLiteral("Setup plan as PDF"));
    // What the document shows is taken now, on this thread; the pictures follow.
    reihe->weiter = [ziel = reihe->ziel, kopie = *p, leereAus = state.leereZuegeAus, vorschlag,
                     titel](QHash<QString, QByteArray> bilder) {
        // The widget may be gone by the time the last picture is in.
        if (!ziel) return;
        gewerkPdfAblegen(ziel, zugplanPdf(kopie, bilder, leereAus, texte()), vorschlag, titel);
    };
    BilderReihe::naechstes(reihe);
}

void _verfolgerPdfSpeichern(QWidget* kontext, AppState& state) {
    const Production* p = state.currentProduction();
    if (!p || !kontext) return;
    gewerkPdfAblegen(kontext, verfolgerPdf(*p, texte()), gewerkPdfDateiname(QStringLiteral("Verfolgerplan_"), p->name),
                    tr2(QStringLiteral("Verfolgerplan als PDF"), QStringLiteral("Follow spot plan as PDF")));
}

}  // namespace kulisso
