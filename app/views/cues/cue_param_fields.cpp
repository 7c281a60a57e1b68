/*
 * Lays out the parameter inputs that fit a department and later writes their texts into a cue. One
 * set of nine line edits lives in CueParamControllers and moves from row to row as cueParamFields
 * is called again, while each row gives back what it still holds when it is destroyed.
 * applyCueParams reads the same inputs by department and sends one change to the state. The
 * department codes and the fields behind them have to agree in both functions.
 */
#include "views/cues/cue_param_fields.h"

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "providers/app_state.h"
#include "utils/dateien/laenge.h"
#include "views/cues/cue_detail_fields.h"
#include "views/stil/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace kulisso {

// The inputs start without a parent, so until a row takes them in only dispose() frees them.
CueParamControllers::CueParamControllers() {
    for (QPointer<QLineEdit>* f : {&fadeIn, &fadeOut, &delay, &length, &duration, &speed, &target, &standby, &exit})
        *f = new QLineEdit;
    // Paired by position with alle(): the fourth name, "param-laenge", goes to the fourth entry,
    // length. A new input has to be added at the same place in both lists.
    const char* namen[] = {"param-fade-in", "param-fade-out", "param-delay", "param-laenge", "param-dauer",
                           "param-speed",   "param-ziel",     "param-bereit", "param-abgang"};
    int i = 0;
    for (QLineEdit* f : alle()) f->setObjectName(QString::fromLatin1(namen[i++]));
}

CueParamControllers::~CueParamControllers() { dispose(); }

// The order is the one the object names rely on. After dispose() the entries are null.
QList<QLineEdit*> CueParamControllers::alle() const {
    return {fadeIn, fadeOut, delay, length, duration, speed, target, standby, exit};
}

// Can run twice, as the destructor calls it again: deleting null does nothing. An input still
// inside a row detaches itself from that parent when deleted, so the row does not delete it a
// second time.
void CueParamControllers::dispose() {
    for (QPointer<QLineEdit>* f : {&fadeIn, &fadeOut, &delay, &length, &duration, &speed, &target, &standby, &exit}) {
        delete f->data();
        *f = nullptr;
    }
}

namespace {

// The row of a dialog: the inputs belong to the dialog's controllers, so the row hands
// them back when it goes instead of taking them along.
class CueParamZeile : public QWidget {
public:
    // Runs before the QWidget destructor, which would delete the inputs as children together with
    // the typed texts. The parent check skips an input that a newer row has already taken.
    ~CueParamZeile() override {
        for (const QPointer<QLineEdit>& f : std::as_const(felder))
            if (f && f->parent() == this) {
                f->hide();
                f->setParent(nullptr);
            }
    }
    // QPointer, because the controllers may delete the inputs while the row still lives; the
    // entries then read as null.
    QList<QPointer<QLineEdit>> felder;
};

struct ParamFeld {
    QLineEdit* feld;
    QString de;
    QString en;
    bool zahl;
};

}  // namespace

// Returns the gap and the row without a parent, for the caller to place. The inputs have to exist,
// so this is not for use after ctrl.dispose().
QList<QWidget*> cueParamFields(const QString& gewerk, CueParamControllers& ctrl) {
    QList<ParamFeld> felder;
    if (gewerk == QLatin1String("licht"))
        felder = {{ctrl.fadeIn, "In (s)", "In (s)", true},
                  {ctrl.fadeOut, "Out (s)", "Out (s)", true},
                  {ctrl.delay, "Delay (s)", "Delay (s)", true}};
    else if (gewerk == QLatin1String("audio") || gewerk == QLatin1String("video"))
        felder = {{ctrl.fadeIn, "Fade-In (s)", "Fade in (s)", true},
                  {ctrl.fadeOut, "Fade-Out (s)", "Fade out (s)", true},
                  {ctrl.length, "Länge (mm:ss)", "Length (mm:ss)", false}};
    else if (gewerk == QLatin1String("technik"))
        felder = {{ctrl.duration, "Dauer (s)", "Duration (s)", true},
                  {ctrl.speed, "Speed (%)", "Speed (%)", true},
                  {ctrl.target, "Ziel", "Target", false}};
    else if (gewerk == QLatin1String("requisiten"))
        felder = {{ctrl.standby, "Bereitstellung", "Bereitstellung", false}, {ctrl.exit, "Abgang", "Abgang", false}};
    // A department without parameters leaves the inputs in the row they are in.
    if (felder.isEmpty()) return {};
    const AppLocalizations& l = texte();
    auto* luecke = new QWidget;
    luecke->setFixedHeight(8);
    auto* zeile = new CueParamZeile;
    zeile->setObjectName(QStringLiteral("cue-param-zeile"));
    auto* h = new QHBoxLayout(zeile);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    // A later call for another department takes the inputs into its own row, so the
    // texts typed survive a change of department in the dialog.
    for (const ParamFeld& f : felder) {
        auto* teil = new QVBoxLayout;
        teil->setSpacing(2);
        auto* lab = new QLabel(l.waehle(f.de, f.en), zeile);
        lab->setFont(schrift(11));
        teil->addWidget(lab);
        // Any text may be typed; a number field only asks for a decimal keyboard.
        if (f.zahl) f.feld->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        f.feld->setParent(zeile);
        zeile->felder.append(f.feld);
        // Changing the parent hides a widget, so it has to be shown again explicitly.
        f.feld->show();
        teil->addWidget(f.feld);
        h->addLayout(teil, 1);
    }
    return {luecke, zeile};
}

// Sets only the department's own fields in the change. Fades of 3 and 5 also clear the link; equal
// fades, or just one of them, leave the link setting out of the change.
void applyCueParams(AppState& state, const QString& sceneId, const QString& cueId, const QString& gewerk,
                    const CueParamControllers& ctrl) {
    const AppLocalizations& l = texte();
    auto zahl = [&l](QLineEdit* f) -> std::optional<double> { return f ? zahlLesen(f->text(), l) : std::nullopt; };
    auto text = [](QLineEdit* f) { return f ? f->text().trimmed() : QString(); };
    CueAenderung a;
    if (gewerk == QLatin1String("licht")) {
        a.fadeIn = zahl(ctrl.fadeIn);
        a.fadeOut = zahl(ctrl.fadeOut);
        a.fadeDelay = zahl(ctrl.delay);
    } else if (gewerk == QLatin1String("audio") || gewerk == QLatin1String("video")) {
        a.fadeIn = zahl(ctrl.fadeIn);
        a.fadeOut = zahl(ctrl.fadeOut);
        // An empty length is left out of the change instead of being parsed.
        if (!text(ctrl.length).isEmpty()) a.lengthMs = parseLength(text(ctrl.length), l);
    } else if (gewerk == QLatin1String("technik")) {
        // These values stay text, even duration and speed, and an empty input is entered as an
        // empty string.
        OrdMap<QString> m;
        m.insert(QStringLiteral("dauer"), text(ctrl.duration));
        m.insert(QStringLiteral("speed"), text(ctrl.speed));
        m.insert(QStringLiteral("ziel"), text(ctrl.target));
        a.props = m;
    } else if (gewerk == QLatin1String("requisiten")) {
        OrdMap<QString> m;
        m.insert(QStringLiteral("bereitstellung"), text(ctrl.standby));
        m.insert(QStringLiteral("abgang"), text(ctrl.exit));
        a.props = m;
    } else {
        // An unknown department leaves before updateCue, so the state is not touched.
        return;
    }
    // Fades given apart are not linked: a later In would overwrite Out.
    if (a.fadeIn && a.fadeOut && *a.fadeIn != *a.fadeOut) a.fadeLinked = false;
    state.updateCue(sceneId, cueId, a);
}

}  // namespace kulisso
