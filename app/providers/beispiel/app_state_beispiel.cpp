// Loading the example production: the show is built in German, given its generated
// media (ambience sound, prop photo, prompt-book PDF), turned into English when the
// interface speaks English, and put in place of any earlier example. It then seeds the
// house templates, the props stock and the standard locations, which stay German.

#include "providers/app_state.h"
#include "providers/pakete/app_state_papierkorb.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "providers/beispiel/demo_audio.h"
#include "providers/beispiel/demo_foto_maler.h"
#include "providers/beispiel/demo_produktion.h"
#include "providers/beispiel/demo_texte.h"
#include "providers/beispiel/demo_textbook_pdf.h"
#include "utils/absturz/crash_log.h"
#include "utils/dateien/datei_sicher.h"

#include <QDir>
#include <QGuiApplication>
#include <QLocale>

namespace kulisso {

namespace {

const QString kBeispielDe = QStringLiteral("Beispiel: Hamlet");
const QString kBeispielEn = QStringLiteral("Example: Hamlet");

// The interface language, or the platform's when none is chosen.
bool aufEnglisch(const QString& appLocale) {
    QString code = appLocale.isEmpty() ? QLocale::system().name() : appLocale;
    code = code.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0);
    return code.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0;
}

// Fonts and painting need the GUI application; without one (tools, some tests) the
// photo and the prompt book are left out like any other failure to make them.
bool kannZeichnen() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

void AppState::loadExampleProduction() {
    CrashLog::spur(QStringLiteral("Beispielproduktion geladen"));

    // 1-2, 4. The content, German.
    Production p = baueDemoProduktion(QDate::currentDate());

    // 3. The sound file; without it the timeline entry has no file.
    try {
        const QString ordner = supportDir + QStringLiteral("/kulisso/demo_media");
        if (!QDir().mkpath(ordner)) throw DateiFehler(ordner);
        const QString pfad = ordner + QStringLiteral("/Hamlet-Atmosphaere-") + p.id.left(8) + QStringLiteral(".wav");
        schreibeAtomar(pfad, buildDemoAmbienceWav());
        p.timePlan[0].filePath = pfad;
    } catch (const std::exception&) {
    }

    // 5. The photo of the props cue, the fourth cue of scene 2.
    if (kannZeichnen() && demoFotoMaler() && p.scenes.size() > 1 && p.scenes[1].cues.size() >= 4) {
        try {
            const QString foto = demoFotoMaler()();
            p.scenes[1].cues[3].props.insert(QStringLiteral("photo"), foto);
        } catch (const std::exception&) {
        }
    }
    // The stock entry is taken from the German cue, photo included, in either language.
    const std::optional<Cue> requisitenCue =
        p.scenes.size() > 1 && p.scenes[1].cues.size() >= 4 ? std::optional<Cue>(p.scenes[1].cues[3]) : std::nullopt;

    // 6. The prompt book; without it the production has none.
    try {
        if (!kannZeichnen()) throw DateiFehler(QStringLiteral("keine Oberfläche"));
        const QByteArray pdf = buildDemoTextbookPdf(p);
        if (pdf.isEmpty()) throw DateiFehler(QStringLiteral("PDF leer"));
        const QString name = p.id + QStringLiteral(".pdf");
        schreibeAtomar(AppStateTextbookOps::_textbookDir(*this) + QLatin1Char('/') + name, pdf);
        p.textbookPdfFile = name;
    } catch (const std::exception&) {
    }

    // 7. Language. Ids, numbers, paths and the photo are not in the dictionary.
    if (aufEnglisch(appLocale)) p = Production::fromJson(demoInsEnglische(p.toJson()));

    // 8. An earlier example (in either language) goes to the trash rather than being
    //    lost: users may have worked in it.
    _flushPendingUndo();
    for (const Production& alt : productions)
        if (alt.name == kBeispielDe || alt.name == kBeispielEn) AppStatePapierkorb::_inPapierkorbLegen(*this, alt);
    productions.removeIf([](const Production& x) { return x.name == kBeispielDe || x.name == kBeispielEn; });
    const QString neueId = p.id;
    const std::optional<QString> ersteSzene =
        p.scenes.isEmpty() ? std::nullopt : std::optional<QString>(p.scenes.first().id);
    productions.append(std::move(p));

    // 9.
    currentProd = neueId;
    currentSceneId = ersteSzene;
    currentCueId.reset();
    _undoAusgangsstand();

    // 10. House data from the example; names replace earlier ones, so a second load
    //     does not multiply them.
    saveTemplate(QStringLiteral("licht"), QStringLiteral("Demo-Standardrig"));
    saveTemplate(QStringLiteral("audio"), QStringLiteral("Demo-Funkstrecken"));
    saveTemplate(QStringLiteral("technik"), QStringLiteral("Demo-Hängeplan"));
    if (requisitenCue) saveGlobalProp(*requisitenCue);
    for (const char* ort : {"Großes Haus", "Probebühne 2", "Werkstatt"}) addStandardLocation(QString::fromUtf8(ort));

    // 11.
    _save();
    notifyListeners();
}

}  // namespace kulisso
