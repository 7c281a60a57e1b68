// What the program brings to the department tab: its pages, its savers by routing key
// and its boards. A department page or document adds its one line here.

#include "providers/app_state.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "screens/gewerk/gewerk_pdf_export.h"
#include "screens/licht/licht_pdf_export.h"
#include "screens/licht/licht_seite.h"
#include "screens/ton_video/ton_seite.h"
#include "screens/ton_video/ton_video_pdf_export.h"
#include "screens/ton_video/video_seite.h"
#include "screens/requisite/requisite_pdf_export.h"
#include "screens/requisite/requisite_seiten.h"
#include "screens/technik/technik_pdf_export.h"
#include "screens/tafel/gewerk_tafel.h"
#include "screens/technik/technik_seite.h"
#include "views/gewerk/grundbuehne_bild.h"
#include "views/gewerk/listen_teile.h"
#include "views/module/custom_modules.h"

namespace kulisso {

// Fills the registries for boards, pages and PDF savers with functions that build or save on
// demand; no page or board is made here. Each factory hands its parent on to the new widget.
void gewerkEingebautAnmelden() {
    static bool erledigt = false;
    if (erledigt) return;
    // Set before the registrations, so that a second call, even one from inside them, returns at
    // once and nothing is registered twice.
    erledigt = true;

    // The module board has no use for the board control it is offered, so that parameter stays
    // unnamed; the whiteboard below takes it.
    gewerkBrettAnmelden(QStringLiteral("module"),
                        [](AppState& s, const QString& gewerk, const QColor& farbe, TafelSteuerung&, QWidget* parent) -> QWidget* {
                            return new CustomModulesBoard(s, gewerk, farbe, parent);
                        });

    lichtSeiteAnmelden();
    gewerkBrettAnmelden(QStringLiteral("tafel"),
                        [](AppState& s, const QString& gewerk, const QColor& farbe, TafelSteuerung& steuerung,
                           QWidget* parent) -> QWidget* { return new GewerkTafel(s, gewerk, farbe, steuerung, parent); });

    setzeGrundbuehneBild([](const Grundbuehne& gb, QWidget* parent) -> QWidget* { return new GrundbuehneBild(gb, parent); });

    // The page keys are the keys of the department table, so a renamed key has to change in both
    // places. "licht" and "technik" are not in this group: they have registration calls of their
    // own, above and at the end.
    gewerkSeiteAnmelden(QStringLiteral("audio"), [](AppState& s, AnsichtWert* w, QWidget* p) -> QWidget* {
        return new _TonView(s, w, p);
    });
    gewerkSeiteAnmelden(QStringLiteral("video"), [](AppState& s, AnsichtWert* w, QWidget* p) -> QWidget* {
        return new _VideoSeite(s, w, p);
    });
    gewerkSeiteAnmelden(QStringLiteral("requisiten"), [](AppState& s, AnsichtWert* w, QWidget* p) -> QWidget* {
        return new _RequisitenSeite(s, w, p);
    });
    gewerkSeiteAnmelden(QStringLiteral("sonstige"), [](AppState& s, AnsichtWert* w, QWidget* p) -> QWidget* {
        return new _SonstigeSeite(s, w, p);
    });

    // These two savers work for more than one department, so the lambda reads s.activeGewerk when
    // the export runs. Read at registration, it would stay fixed to one department.
    gewerkPdfAnmelden(QStringLiteral("fachplan"), [](QWidget* k, AppState& s) { _exportPdf(k, s, s.activeGewerk); });
    gewerkPdfAnmelden(QStringLiteral("module"), [](QWidget* k, AppState& s) { _exportModulesPdf(k, s, s.activeGewerk); });
    // From here on the savers already have the signature the registry takes and are passed without
    // a wrapper.
    gewerkPdfAnmelden(QStringLiteral("zugplan"), _zugplanPdfSpeichern);
    gewerkPdfAnmelden(QStringLiteral("verfolger"), _verfolgerPdfSpeichern);
    gewerkPdfAnmelden(QStringLiteral("mikroSzenen"), _mikroSzenenPdfSpeichern);
    gewerkPdfAnmelden(QStringLiteral("inputliste"), _inputlistePdfSpeichern);
    gewerkPdfAnmelden(QStringLiteral("stageplot"), _stageplotPdfSpeichern);
    gewerkPdfAnmelden(QStringLiteral("videoFlaechen"), _videoFlaechenPdfSpeichern);
    gewerkPdfAnmelden(QStringLiteral("requisitentische"), _requisitentischePdfSpeichern);
    gewerkPdfAnmelden(QStringLiteral("schnellumzuege"), _schnellumzuegePdfSpeichern);
    gewerkPdfAnmelden(QStringLiteral("technikZuege"), _technikZuegePdfSpeichern);
    gewerkPdfAnmelden(QStringLiteral("umbauplan"), _umbauplanPdfSpeichern);
    gewerkPdfAnmelden(QStringLiteral("zugbuch"), _zugbuchPdfSpeichern);

    technikSeiteAnmelden();
}

}  // namespace kulisso
