/*
 * Shows the roles of one cue as a flowing row of chips, with a chip at the end that opens a field
 * for a new role. Clicks go to the state by scene, cue and role id, and the row is drawn again
 * from the state in aufbauen after its changed signal. A cue either has its own choice of roles or
 * falls back on the suggestion found in its texts, and this difference decides how chips look and
 * whether the button with the detected roles appears. Chips are reused by position from one build
 * to the next.
 */
#include "views/cues/cue_rollen_zeile.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "utils/rollen/cue_rollen.h"
#include "views/anordnung/fliess_layout.h"
#include "views/stil/icons.h"
#include "views/cues/karten_chip.h"
#include "views/stil/theme.h"
#include "views/dialoge/tipp_setzen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// gewaehlt is a role from the cue's own choice, vorschlag one that counts only because it was
// detected, aus one that does not belong to the cue.
enum class RollenStand { gewaehlt, vorschlag, aus };

// Suggested and unused chips share the same faint fill; the blue, thicker border and the stronger
// text set the suggestion apart. Only a chosen chip is filled strongly enough for white text.
KartenChip::Aussehen rollenAussehen(RollenStand st) {
    const QColor blau(0x18, 0x5F, 0xA5);
    const Theme& t = AppTheme::aktuell();
    KartenChip::Aussehen a;
    switch (st) {
    case RollenStand::gewaehlt:
        a.fuellung = mitDeckkraft(blau, 0.7);
        a.fuellungHover = mitDeckkraft(blau, 0.85);
        a.rand = a.randHover = blau;
        a.randBreite = 1;
        a.text = a.textHover = QColor(Qt::white);
        break;
    case RollenStand::vorschlag:
        a.fuellung = mitDeckkraft(blau, 0.08);
        a.fuellungHover = mitDeckkraft(blau, 0.25);
        a.rand = a.randHover = blau;
        a.randBreite = 1.5;
        a.text = a.textHover = t.dunkel ? QColor(0xEE, 0xEE, 0xEE) : QColor(0x22, 0x22, 0x22);
        break;
    case RollenStand::aus:
        a.fuellung = mitDeckkraft(blau, 0.08);
        a.fuellungHover = mitDeckkraft(blau, 0.25);
        a.rand = a.randHover = t.linie;
        a.randBreite = 1;
        a.text = t.textLeise;
        a.textHover = t.text;
        break;
    }
    return a;
}

// Falls back to the actor when the role has no name. It is empty when both are blank, and aufbauen
// leaves such roles out.
QString rolleGezeigt(const Role& r) {
    const QString n = r.name.trimmed();
    return n.isEmpty() ? r.actor.trimmed() : n;
}

}  // namespace

CueRollenZeile::~CueRollenZeile() = default;

// Sets up the fixed widgets, then subscribes to the state and builds at once, so the row is filled
// before the first change arrives. The subscription and the build come last because aufbauen uses
// the heading, the button, the chip area and the "+" chip.
CueRollenZeile::CueRollenZeile(AppState& state, const QString& sceneId, const QString& cueId, QWidget* parent)
    : StandAnsicht(parent), state_(state), sceneId_(sceneId), cueId_(cueId) {
    setObjectName(QStringLiteral("cue-rollen"));
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(4);
    auto* kopfZeile = new QHBoxLayout;
    kopf_ = new QLabel(this);
    QFont f = schrift(10.5, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    kopf_->setFont(f);
    kopfZeile->addWidget(kopf_, 1);
    erkannt_ = new QPushButton(this);
    erkannt_->setObjectName(QStringLiteral("cue-rollen-titel"));
    erkannt_->setFlat(true);
    erkannt_->setCursor(Qt::PointingHandCursor);
    connect(erkannt_, &QPushButton::clicked, this, [this] { state_.cueRollenZuruecksetzen(sceneId_, cueId_); });
    kopfZeile->addWidget(erkannt_);
    spalte->addLayout(kopfZeile);

    flaeche_ = new QWidget(this);
    auto* fl = new FliessLayout(flaeche_, 4, 4);
    fl->setContentsMargins(0, 0, 0, 0);
    spalte->addWidget(flaeche_);
    neu_ = new KartenChip(flaeche_);
    neu_->setObjectName(QStringLiteral("cue-rolle-neu"));
    neu_->setSchrift(13, true);
    neu_->onKlick = [this] { addingSetzen(true); };
    fl->addWidget(neu_);
    // The name field and its "×" are made when first asked for (see `addingSetzen`).


    folgen(&state_, &AppState::changed);
    sofortAufbauen();
}

// Switches between the "+" chip and the name field. Closing a field that was never opened needs no
// work. The field is created on first opening and then kept, only hidden.
void CueRollenZeile::addingSetzen(bool an) {
    adding_ = an;
    if (!an && !feldBox_) return;
    if (!feldBox_) {
        feldBox_ = new QWidget(flaeche_);
        auto* hl = new QHBoxLayout(feldBox_);
        hl->setContentsMargins(0, 0, 0, 0);
        hl->setSpacing(0);
        feld_ = new QLineEdit(feldBox_);
        feld_->setObjectName(QStringLiteral("cue-rolle-neu-feld"));
        feld_->setFixedSize(140, 28);
        feld_->setPlaceholderText(
            AppLocalizations::of(this).waehle(QStringLiteral("Name der Rolle"), QStringLiteral("Role name")));
        connect(feld_, &QLineEdit::returnPressed, this, [this] { _anlegen(feld_->text()); });
        hl->addWidget(feld_);
        feldWeg_ = new QToolButton(feldBox_);
        feldWeg_->setObjectName(QStringLiteral("cue-rolle-neu-weg"));
        feldWeg_->setAutoRaise(true);
        feldWeg_->setIcon(alsQIcon(ic::close, AppTheme::aktuell().textLeise, 14));
        connect(feldWeg_, &QToolButton::clicked, this, [this] { addingSetzen(false); });
        hl->addWidget(feldWeg_);
        flaeche_->layout()->addWidget(feldBox_);
    }
    // Emptied on closing, so a name given up with "×" does not come back at the next opening.
    if (!an) feld_->clear();
    neu_->setVisible(!an);
    feldBox_->setVisible(an);
    if (an) feld_->setFocus();
}

// Closes the field before the state is told, so a build set off by the new role already finds the
// "+" chip back in place. The name is passed on as typed, neither trimmed nor checked here.
void CueRollenZeile::_anlegen(const QString& name) {
    const QString text = name;
    addingSetzen(false);
    state_.cueRolleNeu(sceneId_, cueId_, text);
}

// Hides the row while its cue cannot be found and shows it when the cue is back. isHidden() is
// also true for a widget that was never shown, so the explicit show/hide flag tells the cases
// apart: after a hide() from here the row may be shown again, while a new row waits for its
// parent.
void CueRollenZeile::aufbauen() {
    const Production* p = state_.currentProduction();
    const auto ort = state_.findCue(cueId_);
    // Not shown before its parent is: it comes with it, laid out once at its width.
    if (!p || !ort) hide();
    else if (isHidden() && (testAttribute(Qt::WA_WState_ExplicitShowHide) || !parentWidget() ||
                            parentWidget()->isVisible()))
        show();
    if (!p || !ort) return;
    const Cue& c = *ort->cue;
    // A choice that is present but empty still counts as the cue's own: all chips are then off,
    // and the suggestion is not used in its place.
    const bool eigene = c.rollen.has_value();
    const QStringList vorschlag = cueRollenVorschlag(*p, c);
    // Without a choice of its own the cue's roles are the suggestion.
    const QStringList gewaehltListe = eigene ? cueRollen(*p, c) : vorschlag;
    // The row shows the roles, the chosen ones and the suggestion, which the cue's
    // texts give: a change of cue fields alone (a keystroke in the note) that leaves
    // all three as last built builds nothing.
    if (gebaut_ && aenderung().nur(Aenderung::Cues) && gebautEigene_ == eigene && gebautGewaehlt_ == gewaehltListe &&
        gebautVorschlag_ == vorschlag && gebauteRollen_ == p->roles)
        return;
    // Remembers what this build shows, for the comparison above. The flag is needed besides the
    // lists: if role A is suggested and the user fixes exactly A, both lists stay equal, yet the
    // chip has to change from suggested to chosen.
    gebaut_ = true;
    gebautEigene_ = eigene;
    gebautGewaehlt_ = gewaehltListe;
    gebautVorschlag_ = vorschlag;
    gebauteRollen_ = p->roles;
    const AppLocalizations& l = AppLocalizations::of(this);
    const QSet<QString> gewaehlt(gewaehltListe.begin(), gewaehltListe.end());
    const QSet<QString> vorschlagSet(vorschlag.begin(), vorschlag.end());

    kopf_->setText(l.waehle(QStringLiteral("Rollen"), QStringLiteral("Roles")).toUpper());
    // Compared as sets, so order does not matter: with A and B suggested, an own choice of B, A
    // hides the button, while a choice of A alone shows it.
    const bool erkanntZeigen = eigene && !vorschlag.isEmpty() && vorschlagSet != gewaehlt;
    erkannt_->setVisible(erkanntZeigen);
    if (erkanntZeigen) {
        QStringList namen;
        // The outer loop keeps the order of the suggestion; ids without a matching role and roles
        // without a text are skipped.
        for (const QString& id : vorschlag)
            for (const Role& r : p->roles)
                if (r.id == id && !rolleGezeigt(r).isEmpty()) namen << rolleGezeigt(r);
        erkannt_->setText(l.waehle(QStringLiteral("Erkannt: "), QStringLiteral("Detected: ")) +
                          namen.join(QStringLiteral(", ")));
        tippSetzen(erkannt_, l.waehle(QStringLiteral("Im Cue stehen diese Rollen. Ein Klick nimmt sie statt deiner Auswahl."),
                                      QStringLiteral("These roles are named in the cue. A click uses them instead of your "
                                                     "choice.")));
    }

    // These pointers lead into the production's role list and are used only during this build.
    QList<const Role*> gezeigt;
    for (const Role& r : p->roles)
        if (!r.name.trimmed().isEmpty() || !r.actor.trimmed().isEmpty()) gezeigt << &r;
    auto* fl = static_cast<FliessLayout*>(flaeche_->layout());
    while (chips_.size() > gezeigt.size()) {
        KartenChip* k = chips_.takeLast();
        fl->removeWidget(k);
        k->hide();
        // Deleted later, not at once, because a chip's own click handler may still be running when
        // the build removes it.
        k->deleteLater();
    }
    while (chips_.size() < gezeigt.size()) {
        auto* k = new KartenChip(flaeche_);
        k->setSchrift(13, true);
        // The "+" chip and the name field are taken out and added again behind the new chip: A, +,
        // field becomes A, B, +, field.
        fl->removeWidget(neu_);
        if (feldBox_) fl->removeWidget(feldBox_);
        fl->addWidget(k);
        fl->addWidget(neu_);
        if (feldBox_) fl->addWidget(feldBox_);
        chips_.append(k);
    }
    AppState* state = &state_;
    const QString sceneId = sceneId_;
    const QString cueId = cueId_;
    // Chip i may have stood for another role before, so name, text, look, tooltip and click
    // handler are all set again.
    for (int i = 0; i < gezeigt.size(); ++i) {
        const Role& r = *gezeigt.at(i);
        KartenChip* k = chips_.at(i);
        const bool an = gewaehlt.contains(r.id);
        // For a role in the set the look depends on where the set came from: own choice gives
        // gewaehlt, detected roles give vorschlag.
        const RollenStand st = !an ? RollenStand::aus : eigene ? RollenStand::gewaehlt : RollenStand::vorschlag;
        k->setObjectName((st == RollenStand::gewaehlt    ? QStringLiteral("cue-rolle-gewaehlt-")
                          : st == RollenStand::vorschlag ? QStringLiteral("cue-rolle-vorschlag-")
                                                         : QStringLiteral("cue-rolle-")) +
                         r.id);
        k->setText(rolleGezeigt(r));
        k->setAussehen(rollenAussehen(st));
        // The empty text matters for a reused chip, which would otherwise keep the tip of a
        // suggestion.
        tippSetzen(k, st == RollenStand::vorschlag
                          ? l.waehle(QStringLiteral("Aus dem Titel erkannt. Ein Klick legt die Rollen fest."),
                                     QStringLiteral("Recognised from the title. A click fixes the roles."))
                          : QString());
        const QString roleId = r.id;
        // Holds copies of the ids instead of the Role pointer, since a click comes long after this
        // build and the role list may have changed by then.
        k->onKlick = [state, sceneId, cueId, roleId] { state->cueRolleUmschalten(sceneId, cueId, roleId); };
    }
    // Text and colours are set on each full build, so this chip follows a change of language or
    // theme like the role chips.
    neu_->setText(QStringLiteral("+ ") + l.waehle(QStringLiteral("Rolle"), QStringLiteral("Role")));
    KartenChip::Aussehen a;
    a.fuellung = Qt::transparent;
    a.fuellungHover = mitDeckkraft(farben::akzent, 0.12);
    a.rand = AppTheme::aktuell().linie;
    a.randHover = farben::akzent;
    a.text = AppTheme::aktuell().textLeise;
    a.textHover = farben::akzent;
    neu_->setAussehen(a);
    // The field exists only once it has been opened. Its typed text is left alone, so a build in
    // the middle of typing loses nothing.
    if (feld_) feld_->setPlaceholderText(l.waehle(QStringLiteral("Name der Rolle"), QStringLiteral("Role name")));
}

}  // namespace kulisso
