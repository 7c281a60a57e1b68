/*
 * Offers the parameter inputs of one department as a row for a dialog and turns their texts into a
 * single change of a cue. The nine inputs live in CueParamControllers; cueParamFields moves those
 * of the department into a new row, and zurueckholen moves them back before that row is deleted,
 * so the texts survive a change of department. Once the dialog has its cue, applyCueParams reads
 * the same inputs and hands one CueAenderung to the state. Both functions pick inputs by
 * department code, so a field added to one needs its match in the other.
 */
#include "views/cue_param_row.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "utils/dateien/laenge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace kulisso {

namespace {

// Spaces around the number are dropped, so " 2.5 " gives 2.5. Empty text, or text that is no
// number, gives no value rather than 0.
std::optional<double> cpZahl(const QLineEdit* e) {
    bool ok = false;
    const double v = e->text().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

}  // namespace

CueParamControllers::CueParamControllers(QWidget* besitzer) : besitzer_(besitzer) {
    // The accessors in the header pick the inputs by position, felder_[0] to felder_[8], so this
    // order is fixed: a name moved here would hand out the wrong input.
    static const char* namen[] = {"fadeIn", "fadeOut", "delay", "laenge", "dauer", "speed", "ziel", "bereitstellung", "abgang"};
    for (const char* n : namen) {
        auto* e = new QLineEdit(besitzer);
        e->setObjectName(QStringLiteral("cue-param-") + QLatin1String(n));
        e->hide();
        felder_.append(e);
    }
}

// Deleting an input also takes it out of the row it sits in. The list is empty afterwards, so the
// accessors must not be called any more.
void CueParamControllers::dispose() {
    for (QLineEdit* e : felder_) delete e;
    felder_.clear();
}

void CueParamControllers::zurueckholen() {
    // A deleted row deletes its children too, and an input left in it would leave a dangling
    // pointer in felder_. All inputs are moved, whether they sit in a row or not.
    for (QLineEdit* e : felder_) {
        e->hide();
        e->setParent(besitzer_);
    }
}

QWidget* cueParamFields(const QString& gewerk, CueParamControllers& c, QWidget* eltern) {
    const AppLocalizations& t = AppLocalizations::of(eltern);
    QList<std::pair<QString, QLineEdit*>> felder;
    if (gewerk == QLatin1String("licht")) {
        felder = {{QStringLiteral("In (s)"), c.fadeIn()}, {QStringLiteral("Out (s)"), c.fadeOut()}, {QStringLiteral("Delay (s)"), c.delay()}};
    } else if (gewerk == QLatin1String("audio") || gewerk == QLatin1String("video")) {
        felder = {{t.waehle(QStringLiteral("Fade-In (s)"), QStringLiteral("Fade in (s)")), c.fadeIn()},
                  {t.waehle(QStringLiteral("Fade-Out (s)"), QStringLiteral("Fade out (s)")), c.fadeOut()},
                  {t.waehle(QStringLiteral("Länge (mm:ss)"), QStringLiteral("Length (mm:ss)")), c.laenge()}};
    } else if (gewerk == QLatin1String("technik")) {
        felder = {{t.waehle(QStringLiteral("Dauer (s)"), QStringLiteral("Duration (s)")), c.dauer()},
                  {QStringLiteral("Speed (%)"), c.speed()},
                  {t.waehle(QStringLiteral("Ziel"), QStringLiteral("Target")), c.ziel()}};
    } else if (gewerk == QLatin1String("requisiten")) {
        felder = {{QStringLiteral("Bereitstellung"), c.bereitstellung()}, {QStringLiteral("Abgang"), c.abgang()}};
    } else {
        return nullptr;
    }
    auto* zeile = new QWidget(eltern);
    zeile->setObjectName(QStringLiteral("cue-param-zeile"));
    auto* hl = new QHBoxLayout(zeile);
    hl->setContentsMargins(0, 8, 0, 0);
    for (const auto& [text, feld] : felder) {
        auto* spalte = new QVBoxLayout;
        auto* label = new QLabel(text, zeile);
        label->setStyleSheet(QStringLiteral("font-size: 11px; color: #777;"));
        spalte->addWidget(label);
        feld->setParent(zeile);
        feld->setPlaceholderText(text);
        // setParent leaves a widget hidden, so each input has to be shown again in its new row.
        feld->show();
        spalte->addWidget(feld);
        hl->addLayout(spalte, 1);
    }
    return zeile;
}

void applyCueParams(AppState& s, const QString& sceneId, const QString& cueId, const QString& gewerk,
                    const CueParamControllers& c) {
    CueAenderung a;
    if (gewerk == QLatin1String("licht")) {
        a.fadeIn = cpZahl(c.fadeIn());
        a.fadeOut = cpZahl(c.fadeOut());
        a.fadeDelay = cpZahl(c.delay());
    } else if (gewerk == QLatin1String("audio") || gewerk == QLatin1String("video")) {
        a.fadeIn = cpZahl(c.fadeIn());
        a.fadeOut = cpZahl(c.fadeOut());
        const QString l = c.laenge()->text().trimmed();
        // An empty length stays out of the change, whereas the props below go in even when their
        // text is empty.
        if (!l.isEmpty()) a.lengthMs = parseLength(l);
    } else if (gewerk == QLatin1String("technik") || gewerk == QLatin1String("requisiten")) {
        OrdMap<QString> props;
        if (gewerk == QLatin1String("technik")) {
            props.insert(QStringLiteral("dauer"), c.dauer()->text().trimmed());
            props.insert(QStringLiteral("speed"), c.speed()->text().trimmed());
            props.insert(QStringLiteral("ziel"), c.ziel()->text().trimmed());
        } else {
            props.insert(QStringLiteral("bereitstellung"), c.bereitstellung()->text().trimmed());
            props.insert(QStringLiteral("abgang"), c.abgang()->text().trimmed());
        }
        a.props = props;
    } else {
        return;
    }
    s.updateCue(sceneId, cueId, a);
}

}  // namespace kulisso
