/*
 * Edits the house's own schedule types: an entry line with a colour dot and a name on top, below
 * it one TypZeile per type. Edits go through AppStateScheduleOps; aufbauen then matches the rows
 * to the ids in houseProfile.terminTypen, and TypZeile::zeigen fills them from the state. Rows
 * hold just the id and look the type up when they need it, so a type that has disappeared is
 * simply skipped.
 */
#include "views/termine/termintypen_liste.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/geteilt/eingabe_lauf.h"
#include "providers/termine/app_state_schedule_ops.h"
#include "views/listen/id_liste.h"
#include "views/knoepfe/knoepfe.h"
#include "views/felder/eingabe_wache.h"
#include "views/stil/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// Gives nullptr when the id is gone. The pointer leads into the state's own list, so use it at
// once and do not keep it across a change of the types.
const ScheduleTypeDef* hausTyp(const AppState& s, const QString& id) {
    for (const ScheduleTypeDef& t : s.houseProfile.terminTypen)
        if (t.id == id) return &t;
    return nullptr;
}

}  // namespace

// ---- FarbPunkt ------------------------------------------------------------------------------

FarbPunkt::FarbPunkt(std::function<void()> tap, QWidget* parent) : QWidget(parent), tap_(std::move(tap)) {
    setFixedSize(20, 20);
    setCursor(Qt::PointingHandCursor);
    setToolTip(AppLocalizations::of(this).waehle(QStringLiteral("Farbe"), QStringLiteral("Colour")));
}

void FarbPunkt::setFarbe(int64_t argb) {
    // Refreshes call this for unchanged colours too; returning early spares the repaint.
    if (argb == farbe_) return;
    farbe_ = argb;
    update();
}

void FarbPunkt::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The cast keeps the low 32 bits, which hold the colour as 0xAARRGGBB.
    p.setBrush(QColor::fromRgba(QRgb(farbe_)));
    p.drawEllipse(QRectF(2, 2, 16, 16));
}

void FarbPunkt::mouseReleaseEvent(QMouseEvent* e) {
    // Releasing outside the dot cancels the click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && tap_) tap_();
}

// ---- TypZeile -------------------------------------------------------------------------------

TypZeile::TypZeile(AppState& state, const QString& id, QWidget* parent) : QWidget(parent), state_(state), id_(id) {
    setObjectName(QStringLiteral("termintyp-") + id);
    auto* z = new QHBoxLayout(this);
    z->setContentsMargins(0, 2, 0, 2);
    // The handlers below capture this address and a copy of the id instead of the row.
    AppState* s = &state;
    punkt_ = new FarbPunkt([s, id] {
        // The type is looked up at the click, so the next colour follows the one stored now.
        // std::nullopt stands in for the name, as only the colour is being edited.
        if (const ScheduleTypeDef* t = hausTyp(*s, id))
            AppStateScheduleOps::updateScheduleType(*s, id, std::nullopt, AppStateScheduleOps::naechsteTerminFarbe(t->color));
    });
    z->addWidget(punkt_);
    feld_ = new QLineEdit;
    feld_->setFrame(false);
    feld_->setObjectName(QStringLiteral("termintyp-name"));
    eingabeVerfolgen(feld_);
    // textEdited fires for the user's typing but not for setText, so zeigen can fill the field
    // without writing back to the state.
    connect(feld_, &QLineEdit::textEdited, this, [s, id](const QString& text) {
        // Lives until the end of the handler and so spans the write to the state.
        const EingabeUebernahme bearbeitung;
        // A blank name is not stored; the type keeps its last one.
        const QString name = text.trimmed();
        if (!name.isEmpty()) AppStateScheduleOps::updateScheduleType(*s, id, name, std::nullopt);
    });
    z->addWidget(feld_, 1);
    z->addWidget(new DeleteButton([s, id] { AppStateScheduleOps::deleteScheduleType(*s, id); },
                                  AppLocalizations::of(this).waehle(QStringLiteral("Typ entfernen"), QStringLiteral("Remove type")),
                                  16));
}

void TypZeile::zeigen() {
    const ScheduleTypeDef* t = hausTyp(state_, id_);
    if (!t) return;
    punkt_->setFarbe(t->color);
    // A focused field is left alone because the stored name is trimmed. After typing "Haupt " the
    // state holds "Haupt"; writing that back would swallow the space before the next word. A field
    // left blank gets its last name back at the next refresh without focus.
    if (!feld_->hasFocus() && feld_->text() != t->label) feld_->setText(t->label);
}

// ---- TermintypenListe ------------------------------------------------------------------------

TermintypenListe::TermintypenListe(AppState& state, QWidget* parent)
    : StandAnsicht(parent), state_(state), farbe_(AppStateScheduleOps::terminFarben().first()) {
    setObjectName(QStringLiteral("termintypen-liste"));
    const AppLocalizations& l = AppLocalizations::of(this);
    auto* s = new QVBoxLayout(this);
    s->setContentsMargins(0, 0, 0, 0);
    s->setSpacing(4);
    auto* z = new QHBoxLayout;
    // Clicking cycles a colour held only in this view; it reaches the state when the type is
    // added.
    punkt_ = new FarbPunkt([this] {
        farbe_ = AppStateScheduleOps::naechsteTerminFarbe(farbe_);
        punkt_->setFarbe(farbe_);
    });
    punkt_->setObjectName(QStringLiteral("termintyp-neu-farbe"));
    punkt_->setFarbe(farbe_);
    z->addWidget(punkt_);
    feld_ = new QLineEdit;
    feld_->setObjectName(QStringLiteral("termintyp-neu"));
    feld_->setPlaceholderText(l.waehle(QStringLiteral("Neuer Typ, etwa Maske"), QStringLiteral("New type, e.g. make-up")));
    connect(feld_, &QLineEdit::returnPressed, this, &TermintypenListe::hinzufuegen);
    z->addWidget(feld_, 1);
    auto* knopf = new PillButton(ic::add, l.waehle(QStringLiteral("Hinzufügen"), QStringLiteral("Add")), [this] { hinzufuegen(); });
    knopf->setObjectName(QStringLiteral("termintyp-hinzufuegen"));
    z->addWidget(knopf);
    s->addLayout(z);
    leer_ = new QLabel(l.waehle(QStringLiteral("Noch keine eigenen Typen."), QStringLiteral("No custom types yet.")));
    leer_->setObjectName(QStringLiteral("termintypen-leer"));
    QPalette pal = leer_->palette();
    pal.setColor(QPalette::WindowText, AppTheme::aktuell().textLeise);
    leer_->setPalette(pal);
    s->addWidget(leer_);
    // The rows share the layout with the entry line (position 0) and the empty notice (position
    // 1), so they start at 2. The second function runs zeigen, since label and colour can change
    // under the same id.
    liste_ = std::make_unique<IdListe<TypZeile>>(
        s, [this](const QString& id) { return new TypZeile(state_, id); }, [](TypZeile* z, const QString&) { z->zeigen(); },
        /*start=*/2);
    folgen(&state_, &AppState::changed);
}

// Stands here because destroying liste_ needs the complete IdListe type.
TermintypenListe::~TermintypenListe() = default;

TypZeile* TermintypenListe::zeile(const QString& id) const { return liste_->zeile(id); }

void TermintypenListe::hinzufuegen() {
    const QString name = feld_->text().trimmed();
    if (name.isEmpty()) return;
    // Name and colour are copied before the entry line is reset, and the type is added last, so
    // the line is ready for the next entry when the state reports the change. The colour moves on,
    // giving consecutive types different suggestions.
    const int64_t farbe = farbe_;
    feld_->clear();
    farbe_ = AppStateScheduleOps::naechsteTerminFarbe(farbe_);
    punkt_->setFarbe(farbe_);
    AppStateScheduleOps::addScheduleType(state_, name, farbe);
}

void TermintypenListe::aufbauen() {
    QStringList ids;
    // The ids are collected in the state's order; labels and colours are left to the rows.
    for (const ScheduleTypeDef& t : state_.houseProfile.terminTypen) ids << t.id;
    liste_->abgleichen(ids);
    leer_->setVisible(ids.isEmpty());
}

}  // namespace kulisso
