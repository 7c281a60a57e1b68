/*
 * Lets the user add and remove the house's standard locations. Input goes to AppState, and
 * aufbauen matches the rows to state_.standardLocations when the state reports a change, so
 * neither adding nor deleting touches the rows directly. IdListe keeps one OrtZeile per location,
 * with the location's name as its key.
 */
#include "views/termine/standardorte_liste.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "views/stil/icons.h"
#include "views/listen/id_liste.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kulisso {

// One location with its delete button. The text is set once and never updated, because the name is
// also the row's key: a different name is a different row.
class OrtZeile : public QWidget {
public:
    OrtZeile(AppState& state, const QString& ort) : ort_(ort) {
        setObjectName(QStringLiteral("ort-") + ort);
        auto* z = new QHBoxLayout(this);
        z->setContentsMargins(0, 2, 0, 2);
        auto* icon = new QLabel(iconText(ic::place));
        icon->setFont(iconSchrift(16));
        z->addWidget(icon);
        text_ = new QLabel(ort);
        z->addWidget(text_, 1);
        // The delete handler gets the state's address and its own copy of the name, so it reads
        // nothing from the row, which the removal makes obsolete.
        AppState* s = &state;
        const QString o = ort;
        loeschen_ = new DeleteButton([s, o] { s->removeStandardLocation(o); },
                                     AppLocalizations::of(this).waehle(QStringLiteral("Ort entfernen"), QStringLiteral("Remove location")),
                                     16);
        z->addWidget(loeschen_);
    }
    DeleteButton* loeschen() const { return loeschen_; }

private:
    QString ort_;
    QLabel* text_;
    DeleteButton* loeschen_;
};

StandardorteListe::StandardorteListe(AppState& state, bool autofocus, std::optional<int> maxHoehe, QWidget* parent)
    : StandAnsicht(parent), state_(state), autofocus_(autofocus), maxHoehe_(maxHoehe) {
    setObjectName(QStringLiteral("standardorte-liste"));
    const AppLocalizations& l = AppLocalizations::of(this);
    auto* s = new QVBoxLayout(this);
    s->setContentsMargins(0, 0, 0, 0);
    s->setSpacing(0);
    auto* z = new QHBoxLayout;
    feld_ = new QLineEdit;
    feld_->setObjectName(QStringLiteral("standardort-neu"));
    feld_->setPlaceholderText(l.waehle(QStringLiteral("Neuer Ort…"), QStringLiteral("New location…")));
    connect(feld_, &QLineEdit::returnPressed, this, &StandardorteListe::hinzufuegen);
    z->addWidget(feld_, 1);
    auto* knopf = new PillButton(ic::add, l.waehle(QStringLiteral("Hinzufügen"), QStringLiteral("Add")), [this] { hinzufuegen(); });
    knopf->setObjectName(QStringLiteral("standardort-hinzufuegen"));
    z->addWidget(knopf);
    s->addLayout(z);
    s->addSpacing(12);
    leer_ = new QLabel(l.waehle(QStringLiteral("Noch keine Standardorte angelegt."), QStringLiteral("No default locations created yet.")));
    leer_->setObjectName(QStringLiteral("standardorte-leer"));
    QPalette pal = leer_->palette();
    pal.setColor(QPalette::WindowText, AppTheme::aktuell().textLeise);
    leer_->setPalette(pal);
    s->addWidget(leer_);
    zeilen_ = new QWidget;
    auto* zl = new QVBoxLayout(zeilen_);
    zl->setContentsMargins(0, 0, 0, 0);
    zl->setSpacing(0);
    if (maxHoehe_) {
        rollen_ = new QScrollArea;
        rollen_->setWidgetResizable(true);
        rollen_->setFrameShape(QFrame::NoFrame);
        rollen_->setWidget(zeilen_);
        s->addWidget(rollen_);
    } else {
        s->addWidget(zeilen_);
    }
    // The second function, meant for refreshing an existing row, is empty because an unchanged key
    // means an unchanged text.
    liste_ = std::make_unique<IdListe<OrtZeile>>(
        zl, [this](const QString& ort) { return new OrtZeile(state_, ort); }, [](OrtZeile*, const QString&) {});
    // Comes last, since aufbauen needs liste_, leer_ and zeilen_.
    folgen(&state_, &AppState::changed);
}

// Defined here because the header only declares IdListe, and destroying the unique_ptr needs the
// complete type.
StandardorteListe::~StandardorteListe() = default;

void StandardorteListe::hinzufuegen() {
    state_.addStandardLocation(feld_->text());
    feld_->clear();
}

void StandardorteListe::showEvent(QShowEvent* e) {
    StandAnsicht::showEvent(e);
    // fokusGegeben_ limits this to the first showing; later ones leave the focus where the user
    // put it.
    if (autofocus_ && !fokusGegeben_) {
        fokusGegeben_ = true;
        feld_->setFocus();
    }
}

void StandardorteListe::aufbauen() {
    liste_->abgleichen(state_.standardLocations);
    const bool leer = state_.standardLocations.isEmpty();
    leer_->setVisible(leer);
    (rollen_ ? static_cast<QWidget*>(rollen_) : zeilen_)->setVisible(!leer);
    if (rollen_) {
        // The content takes its new size before it is measured. The scroll area then fits its rows
        // up to the limit: with maxHoehe 200, rows of 90 give 90, while rows of 340 give 200 and
        // scroll.
        zeilen_->adjustSize();
        rollen_->setFixedHeight(std::min(*maxHoehe_, zeilen_->sizeHint().height()));
    }
}

}  // namespace kulisso
