/*
 * Works out for the cues of the current production what would go out and where, and lists the
 * result in a dialog. scSyncZeilen() resolves target and trigger of each cue from the AppState and
 * marks shared triggers in a second pass; scSyncNutzlast() writes the payload text.
 * showShowControlSync() takes the rows once when it opens, so the list does not follow later
 * changes. A tap closes the dialog first, then sets the selection in the state and switches the
 * tab.
 */
#include "views/showcontrol/showcontrol_sync.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "utils/showcontrol/sc_plan.h"
#include "utils/showcontrol/showcontrol.h"
#include "views/dialoge/app_dialog.h"
#include "views/text/einzeilig_label.h"
#include "views/stil/gewerk_farbe.h"
#include "views/stil/icons.h"
#include "views/dialoge/leer_zustand.h"
#include "views/stil/theme.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace kulisso {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr Icon kSyncFehler{0xe000};  // error mark
constexpr Icon kSyncOk{0xe86c};      // check mark in a circle
constexpr Icon kSyncLeer{0xe836};    // empty circle
const QColor kSyncGruen{0x4C, 0xAF, 0x50};

QColor syncRot() { return AppTheme::dunkel ? farben::gefahrDunkel : farben::gefahrHell; }

// The target a key's cues go to, without making one: a key without a target shows
// the default target GO would make for it.
ScTarget syncZiel(const AppState& s, const QString& key) {
    return s.scTargets.value(key, AppState::_defaultScTarget(key));
}

// A row that reports a tap.
class SyncZeileKnopf : public QWidget {
public:
    explicit SyncZeileKnopf(std::function<void()> tap) : tap_(std::move(tap)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The tap counts on release and inside the row, so a press that is dragged off the row
        // does nothing. An empty tap_ has to be skipped, because calling it would throw.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && tap_) tap_();
    }

private:
    std::function<void()> tap_;
};

QWidget* syncZeile(const ScSyncZeile& z, const AppLocalizations& tr, std::function<void()> tap) {
    const Theme& t = AppTheme::aktuell();
    auto* w = new SyncZeileKnopf(std::move(tap));
    w->setObjectName(u"sync-zeile-"_s + z.cue.id);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(4, 5, 4, 5);
    l->setSpacing(10);
    // A duplicate wins over a plain trigger: a cue with both gets the error mark and not the check
    // mark. The colour below has to test in the same order.
    const Icon mark = z.duplicate ? kSyncFehler : z.hasTrigger ? kSyncOk : kSyncLeer;
    const QColor markFarbe = z.duplicate ? syncRot() : z.hasTrigger ? kSyncGruen : t.textLeise;
    auto* markLabel = new QLabel(iconText(mark), w);
    markLabel->setObjectName(u"sync-mark"_s);
    markLabel->setProperty("icon", uint(mark.code));
    markLabel->setFont(iconSchrift(18));
    markLabel->setStyleSheet(u"color: %1;"_s.arg(markFarbe.name()));
    l->addWidget(markLabel, 0, Qt::AlignTop);

    auto* spalte = new QVBoxLayout;
    spalte->setSpacing(1);
    const QString titel = z.cue.title.trimmed().isEmpty() ? u"(ohne Titel)"_s : z.cue.title;
    spalte->addWidget(new EinzeiligLabel(z.cue.displayNum() + u" · "_s + titel, schrift(13, QFont::DemiBold),
                                         gewerkQFarbe(z.cue.gewerk), w));
    QString zweite;
    bool rot = false;
    if (z.hasTrigger) {
        // Gives for example: Akt 1 · /go "5" → pult:8000, followed by Ziel AUS and DUBLETTE where
        // they apply. Either of the two turns the line red.
        zweite = z.sceneTitle + u" · "_s + z.payload + u" → "_s + z.endpoint;
        if (!z.targetOn) zweite += u"  · Ziel AUS"_s;
        if (z.duplicate) zweite += u"  · DUBLETTE"_s;
        rot = z.duplicate || !z.targetOn;
    } else {
        // Without a trigger neither payload nor endpoint is shown, and the line stays muted even
        // if the target is off.
        zweite = z.sceneTitle + tr.waehle(u" · sendet nicht („-“)"_s, u" · does not send (“-”)"_s);
    }
    auto* zweiteLabel = new EinzeiligLabel(zweite, schrift(11.5), rot ? syncRot() : t.textLeise, w);
    zweiteLabel->setObjectName(u"sync-zweite"_s);
    spalte->addWidget(zweiteLabel);
    l->addLayout(spalte, 1);
    return w;
}

}  // namespace

QString scSyncNutzlast(const ScTarget& ziel, const QString& trigger, const AppLocalizations& tr) {
    const QString& p = ziel.protocol;
    if (isMidiProtocol(p) || isTcpProtocol(p)) {
        // What the GO itself would send, planned with the target switched on.
        ScTarget an = ziel;
        // Works on a copy, as ziel has to stay as it is. A switched-off target thus still shows
        // its payload; the row reports the switch separately through targetOn.
        an.enabled = true;
        Cue c;
        c.extTrigger = trigger;
        const ScGoPlan plan = scGoPlan(c, an, ScSchalter{true, true, true}, tr);
        if (const auto* s = std::get_if<ScSendung>(&plan))
            return s->argsText.isEmpty() ? s->adresse : s->adresse + u' ' + s->argsText;
        // An invalid trigger shows the planner's message in place of a payload; a plan that is
        // neither a send nor invalid gives an empty text.
        if (const auto* u = std::get_if<ScUngueltig>(&plan)) return u->text;
        return {};
    }
    // The address /go with the first argument 5 becomes /go "5". Further arguments are not shown,
    // and without arguments the address stands alone, with no quotes.
    const OscNachricht n = oscPayloadFor(p, trigger, oscAngabenVon(ziel));
    if (n.args.isEmpty()) return n.adresse;
    return n.adresse + u" \""_s + oscWertText(n.args.first()) + u'"';
}

QList<ScSyncZeile> scSyncZeilen(const AppState& s, const AppLocalizations& tr) {
    QList<ScSyncZeile> zeilen;
    const Production* p = s.currentProduction();
    if (!p) return zeilen;
    // How many cues share an endpoint and a trigger. Whether a cue is a duplicate is known only
    // after the last one is counted, hence the second loop. With pult:8000|12 counted twice, both
    // rows are marked, not just the later one; pult:8001|12 has a count of its own.
    QHash<QString, int> anzahl;
    for (const Scene& sc : p->scenes) {
        for (const Cue& c : sc.cues) {
            ScSyncZeile z;
            z.sceneId = sc.id;
            z.sceneTitle = sc.title;
            z.cue = c;
            const ScTarget ziel = syncZiel(s, scRoutingKey(c));
            z.endpoint = ziel.host + u':' + QString::number(ziel.port);
            z.targetOn = ziel.enabled;
            if (const std::optional<QString> trigger = s.effectiveScTrigger(c)) {
                z.hasTrigger = true;
                z.payload = scSyncNutzlast(ziel, *trigger, tr);
                // The protocol is not part of the key: the same trigger to the same
                // host and port fires twice, whoever sends it.
                ++anzahl[z.endpoint + u'|' + *trigger];
            }
            zeilen.append(std::move(z));
        }
    }
    for (ScSyncZeile& z : zeilen)
        if (z.hasTrigger) {
            // The trigger is present here: hasTrigger came from the same call for the same cue,
            // and nothing changes the state between the loops.
            const std::optional<QString> trigger = s.effectiveScTrigger(z.cue);
            z.duplicate = anzahl.value(z.endpoint + u'|' + *trigger) > 1;
        }
    return zeilen;
}

// Counts rows and not groups: two cues that share a trigger make 2 duplicates. Without duplicates
// that part is left out, and an empty list gives 0/0.
QString scSyncZaehler(const QList<ScSyncZeile>& zeilen, const AppLocalizations& tr) {
    const auto mitTrigger = std::count_if(zeilen.begin(), zeilen.end(), [](const auto& z) { return z.hasTrigger; });
    const auto dubletten = std::count_if(zeilen.begin(), zeilen.end(), [](const auto& z) { return z.duplicate; });
    QString r = QString::number(mitTrigger) + u'/' + QString::number(zeilen.size()) +
                tr.waehle(u" gemappt"_s, u" mapped"_s);
    if (dubletten == 1) r += u" · "_s + tr.waehle(u"1 Dublette"_s, u"1 duplicate"_s);
    else if (dubletten > 1)
        r += u" · "_s + QString::number(dubletten) + tr.waehle(u" Dubletten"_s, u" duplicates"_s);
    return r;
}

QDialog* showShowControlSync(QWidget* kontext, AppState& s) {
    const AppLocalizations& tr = AppLocalizations::of(kontext);
    const QList<ScSyncZeile> zeilen = scSyncZeilen(s, tr);

    auto* inhalt = new QWidget;
    inhalt->setObjectName(u"sync-check"_s);
    inhalt->setMinimumHeight(360);
    auto* l = new QVBoxLayout(inhalt);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);

    // The count follows the process-wide language, the rest the view's.
    const bool dubletten = std::any_of(zeilen.begin(), zeilen.end(), [](const auto& z) { return z.duplicate; });
    auto* zaehler = new QLabel(scSyncZaehler(zeilen, aktuelleSprache()), inhalt);
    zaehler->setObjectName(u"sync-zaehler"_s);
    zaehler->setFont(schrift(12, QFont::DemiBold));
    zaehler->setStyleSheet(
        u"color: %1;"_s.arg((dubletten ? syncRot() : AppTheme::aktuell().textLeise).name()));
    l->addWidget(zaehler, 0, Qt::AlignRight);

    QWidget* fenster = kontext ? kontext->window() : nullptr;
    auto* schliessen = new QPushButton(tr.waehle(u"Schließen"_s, u"Close"_s));
    schliessen->setObjectName(u"sync-schliessen"_s);
    auto* hinweis = new QLabel(
        tr.waehle(u"Ziel ist das Gewerk des Cues, wenn hier kein anderes gewählt ist. Einstellen unter Einstellungen "
                  u"→ Showcontrol."_s,
                  u"The target is the cue’s department unless another one is chosen here. Set up under Settings → "
                  u"Showcontrol."_s));
    hinweis->setWordWrap(true);
    hinweis->setFont(schrift(11.5));
    hinweis->setMaximumWidth(400);
    hinweis->setStyleSheet(u"color: %1;"_s.arg(AppTheme::aktuell().textLeise.name()));
    auto* d = new AppDialog(fenster, tr.waehle(u"Showcontrol Sync-Check"_s, u"Showcontrol sync check"_s), {},
                            ic::checklist, std::nullopt, inhalt, {hinweis, schliessen}, 560);
    QObject::connect(schliessen, &QPushButton::clicked, d, &QDialog::accept);

    if (zeilen.isEmpty()) {
        auto* leer = new EmptyState(ic::checklist, tr.waehle(u"Keine Cues"_s, u"No cues"_s));
        leer->setObjectName(u"sync-leer"_s);
        l->addWidget(leer, 1);
    }
    for (const ScSyncZeile& z : zeilen) {
        // The dialog stays open after this function has returned, so the lambda holds copies of
        // the ids and a pointer to the state, which has to outlive the dialog. A reference to the
        // row or to another local would dangle by the time of the tap.
        l->addWidget(syncZeile(z, tr, [d, state = &s, gewerk = z.cue.gewerk, szene = z.sceneId, cue = z.cue.id] {
            d->accept();
            state->activeGewerk = gewerk;
            state->currentSceneId = szene;
            state->currentCueId = cue;
            // Department, scene and cue are set before saving and before the tab change, so both
            // already work with the new selection.
            state->_save();
            state->setCurrentTab(int(AppState::tabLabels().indexOf(u"Cue Planer"_s)));
        }));
    }
    l->addStretch(1);
    d->setModal(true);
    d->open();
    return d;
}

}  // namespace kulisso
