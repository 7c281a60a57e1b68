/*
 * Lets the user choose what goes into an export package and hands the choice back as one value.
 * The checkboxes write straight into a working copy of the choice, and after each change one
 * refresh recomputes what is enabled and whether the dialog may go on. Only the Next button copies
 * the working choice into the result, so leaving the dialog another way yields nothing. The caller
 * runs it through the static function, which blocks in a modal loop and then deletes the dialog.
 */
#include "screens/produktionen/export_wahl.h"

#include "l10n/app_localizations.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace kulisso {

namespace {

// The line has no parent yet; adding it to a layout that is set on a widget gives it one, and with
// it an owner. Its colour is read from the theme once, at creation.
QFrame* trennlinieWahl() {
    auto* f = new QFrame;
    f->setFrameShape(QFrame::HLine);
    f->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::aktuell().linie.name()));
    return f;
}

}  // namespace

// A single "&" in a checkbox text marks a keyboard shortcut, so it is doubled: "Ton & Licht"
// becomes "Ton && Licht" and shows as typed.
QCheckBox* haken(const QString& label, bool wert, std::function<void(bool)> onChanged, bool enabled, QWidget* parent) {
    auto* c = new QCheckBox(QString(label).replace(QLatin1Char('&'), QStringLiteral("&&")), parent);
    QFont f = c->font();
    f.setPixelSize(13);
    c->setFont(f);
    // Set before the signal is connected, so the starting value does not call `onChanged`. The
    // dialog's constructor relies on this, because its callbacks refresh widgets that do not exist
    // yet.
    c->setChecked(wert);
    c->setEnabled(enabled);
    if (!enabled) c->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::aktuell().textLeise.name()));
    // The checkbox is also the context of the connection, so the callback goes away with it. An
    // empty `onChanged` is allowed.
    QObject::connect(c, &QCheckBox::toggled, c, [onChanged = std::move(onChanged)](bool an) {
        if (onChanged) onChanged(an);
    });
    return c;
}

// Keeps a reference to the state and only the id of the production, so the state must outlive the
// dialog and the production is looked up again at each count.
_ExportWahlDialog::_ExportWahlDialog(QWidget* parent, AppState& state, const QString& produktionId)
    : AppDialog(parent, AppLocalizations::of(parent).waehle(QStringLiteral("Was soll mit?"), QStringLiteral("What should be included?")),
                QString(), ic::share, std::nullopt, new QWidget, {}, 400),
      state_(state),
      id_(produktionId) {
    setObjectName(QStringLiteral("export-wahl"));
    const AppLocalizations& l = AppLocalizations::of(parent);
    QWidget* inhaltW = inhalt();
    teile_ = new QWidget(inhaltW);
    auto* spalte = new QVBoxLayout(inhaltW);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(4);
    // The starting value must agree with the default of `ganz` in the choice, since no callback
    // runs for it. The same holds for the boxes below, which start unticked.
    ganz_ = haken(l.waehle(QStringLiteral("Die ganze Show"), QStringLiteral("The whole show")), true, [this](bool an) {
        w_.ganz = an;
        aktualisieren();
    }, true, inhaltW);
    ganz_->setObjectName(QStringLiteral("wahl-ganz"));
    spalte->addWidget(ganz_);
    spalte->addWidget(trennlinieWahl());

    auto* tl = new QVBoxLayout(teile_);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(2);
    auto* kopf = new QLabel(l.waehle(QStringLiteral("Nur diese Teile, für einen Kollegen"), QStringLiteral("Only these parts, for a colleague")));
    QFont kf = kopf->font();
    kf.setBold(true);
    kopf->setFont(kf);
    tl->addWidget(kopf);
    // One box per department code, with its count in the label. The count in the text is taken
    // once here, while the refresh counts again to decide whether the box is enabled.
    for (const QString& g : gewerkCodes()) {
        const int n = cuesVon(g);
        auto* c = haken(gewerkLabel(l, g) + QStringLiteral("-Cues  ·  ") + QString::number(n), false, [this, g](bool an) {
            if (an)
                w_.gewerke.insert(g);
            else
                w_.gewerke.remove(g);
            aktualisieren();
        }, true, teile_);
        c->setObjectName(QStringLiteral("wahl-gewerk-") + g);
        gewerkHaken_.append({g, c});
        tl->addWidget(c);
    }
    tl->addWidget(trennlinieWahl());
    // The member pointer tells the shared callback which flag to write, so five boxes need only
    // one lambda. The callback captures it by value because it outlives this constructor.
    const auto feld = [&](const QString& name, const QString& de, const QString& en, bool _ExportWahl::*wert) {
        auto* c = haken(l.waehle(de, en), false, [this, wert](bool an) {
            w_.*wert = an;
            aktualisieren();
        }, true, teile_);
        c->setObjectName(name);
        tl->addWidget(c);
        return c;
    };
    seite_ = feld(QStringLiteral("wahl-seite"), QStringLiteral("Gewerke-Seite (Bühnenbild, Mikrofonplan, …)"),
                  QStringLiteral("Departments page (scenery, mic plan, …)"), &_ExportWahl::gewerkeSeite);
    gb_ = feld(QStringLiteral("wahl-grundbuehnen"), QStringLiteral("Grundbühnen"), QStringLiteral("Stage Layouts"), &_ExportWahl::grundbuehnen);
    besetzung_ = feld(QStringLiteral("wahl-besetzung"), QStringLiteral("Besetzung"), QStringLiteral("Cast"), &_ExportWahl::besetzung);
    termine_ = feld(QStringLiteral("wahl-termine"), QStringLiteral("Termine"), QStringLiteral("Schedule"), &_ExportWahl::termine);
    kontakte_ = feld(QStringLiteral("wahl-kontakte"), QStringLiteral("Kontakte"), QStringLiteral("Contacts"), &_ExportWahl::kontakte);
    auto* notiz = new QLabel(l.waehle(
        QStringLiteral("Es entsteht eine .kulisso-Datei. Dein Kollege liest sie über „Show aus Datei…“ ein und übernimmt, was er braucht. Die Gewerke-Seite gehört zu den angehakten Gewerken."),
        QStringLiteral("This creates a .kulisso file. Your colleague reads it via “Show from file…” and takes what they need. The departments page belongs to the ticked departments.")));
    notiz->setWordWrap(true);
    QFont nf = notiz->font();
    nf.setPixelSize(11);
    notiz->setFont(nf);
    notiz->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::aktuell().textLeise.name()));
    tl->addWidget(notiz);
    spalte->addWidget(teile_);

    // Footer: the frame was made without actions; put the buttons in below the content.
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    auto* abbrechen = new QPushButton(l.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")), inhaltW);
    abbrechen->setObjectName(QStringLiteral("wahl-abbrechen"));
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    knoepfe->addWidget(abbrechen);
    // The condition is tested again on the click, so accepting does not depend on how the button
    // looks. The result is stored before accept() ends the modal loop, because the caller reads it
    // right afterwards.
    weiter_ = new PillButton(ic::chevron_right, l.waehle(QStringLiteral("Weiter"), QStringLiteral("Next")), [this] {
        if (!weiterMoeglich()) return;
        ergebnis_ = w_;
        accept();
    }, true, inhaltW);
    weiter_->setObjectName(QStringLiteral("wahl-weiter"));
    knoepfe->addWidget(weiter_);
    spalte->addSpacing(8);
    spalte->addLayout(knoepfe);
    // Must come last: the refresh touches the department boxes, the part boxes and the Next
    // button. At the start the whole show is chosen, so the parts are faded and disabled while
    // Next is active.
    aktualisieren();
}

// Gives 0 for an unknown production as well as for a department without cues; either way its box
// stays disabled.
int _ExportWahlDialog::cuesVon(const QString& gewerk) const {
    for (const Production& p : state_.productions)
        if (p.id == id_) {
            int n = 0;
            for (const Scene& s : p.scenes)
                for (const Cue& c : s.cues)
                    if (c.gewerk == gewerk) ++n;
            return n;
        }
    return 0;
}

// Null for a code that has no box.
QCheckBox* _ExportWahlDialog::gewerkHaken(const QString& g) const {
    for (const auto& [code, c] : gewerkHaken_)
        if (code == g) return c;
    return nullptr;
}

// The departments page does not count by itself, since it belongs to ticked departments. With the
// whole show unticked, ticking only the cast is enough; with nothing ticked the answer is false.
bool _ExportWahlDialog::weiterMoeglich() const {
    return w_.ganz || !w_.gewerke.isEmpty() || w_.grundbuehnen || w_.besetzung || w_.termine || w_.kontakte;
}

// Call this after every change to the working choice. It enables and disables boxes but never
// ticks or unticks them, so it triggers no toggled signal and cannot call itself.
void _ExportWahlDialog::aktualisieren() {
    const bool teilweise = !w_.ganz;
    // Faded while the whole show is chosen; the choices keep their values.
    auto* effekt = qobject_cast<QGraphicsOpacityEffect*>(teile_->graphicsEffect());
    // The effect is created on the first call and owned by the widget from then on; later calls
    // find it there and only change its opacity.
    if (!effekt) {
        effekt = new QGraphicsOpacityEffect(teile_);
        teile_->setGraphicsEffect(effekt);
    }
    effekt->setOpacity(teilweise ? 1.0 : 0.4);
    const QString leise = QStringLiteral("color: %1;").arg(AppTheme::aktuell().textLeise.name());
    // The empty style sheet removes the muted colour again when a box is enabled.
    const auto setzen = [&](QCheckBox* c, bool an) {
        c->setEnabled(an);
        c->setStyleSheet(an ? QString() : leise);
    };
    // A department with 0 cues stays disabled even when single parts may be chosen.
    for (const auto& [g, c] : gewerkHaken_) setzen(c, teilweise && cuesVon(g) > 0);
    // Runs again when a department is toggled, so the page box opens with the first ticked
    // department and closes when the last one is unticked.
    setzen(seite_, teilweise && !w_.gewerke.isEmpty());
    for (QCheckBox* c : {gb_, besetzung_, termine_, kontakte_}) setzen(c, teilweise);
    weiter_->setAktiviert(weiterMoeglich());
}

std::optional<_ExportWahl> _ExportWahlDialog::fragen(QWidget* kontext, AppState& state, const QString& produktionId) {
    // The guarded pointer notices if the dialog is destroyed together with its parent while exec()
    // is still running; that case counts as cancelled.
    QPointer<_ExportWahlDialog> d = new _ExportWahlDialog(kontext, state, produktionId);
    // The dialog has to survive its own closing, because the result is read from it before it is
    // deleted by hand below.
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    d->exec();
    if (!d) return std::nullopt;
    const std::optional<_ExportWahl> r = d->ergebnis();
    delete d.data();
    return r;
}

}  // namespace kulisso
