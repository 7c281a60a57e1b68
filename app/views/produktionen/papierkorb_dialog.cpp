/*
 * Lists the deleted productions held in `AppState::papierkorb` and lets the user restore one,
 * delete one for good or empty the trash. The rows keep only an id and look their entry up afresh,
 * so the state stays the single source. `aufbauen` matches the rows to the current ids and then
 * sets what is visible and how tall the list is. A row's buttons call back into the dialog
 * content, which restores at once but asks before it deletes. `zeigePapierkorb` puts the content
 * into its frame and hands it the button for emptying, which lives outside the content.
 */
#include "views/produktionen/papierkorb_dialog.h"

#include "providers/app_state.h"
#include "providers/pakete/app_state_papierkorb.h"
#include "views/text/einzeilig_label.h"
#include "views/dialoge/hinweise.h"
#include "views/listen/id_liste.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// The pointer leads into the state's own list and holds only until that list changes, so callers
// use it at once or copy what they need. Null means that the entry is gone.
const PapierkorbEintrag* eintragVon(const AppState& s, const QString& id) {
    for (const PapierkorbEintrag& e : s.papierkorb)
        if (e.id == id) return &e;
    return nullptr;
}

QColor papierkorbRot() { return AppTheme::dunkel ? QColor::fromRgba(0xFFA32D2D) : QColor::fromRgba(0xFFC62828); }

}  // namespace

// The constructor builds the widgets but leaves name, time and button texts empty; `zeigen` fills
// them and can be called again whenever the entry or the language may have changed.
class PapierkorbZeile : public QWidget {
public:
    PapierkorbZeile(PapierkorbDialog* d, AppState& s, const QString& id) : QWidget(d), state_(s), id_(id) {
        setObjectName(QStringLiteral("papierkorb-") + id);
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(4, 4, 4, 4);
        l->setSpacing(10);
        auto* icon = new QLabel(iconText(ic::theater_comedy), this);
        icon->setFont(iconSchrift(20));
        icon->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::aktuell().textLeise.name()));
        l->addWidget(icon);
        auto* spalte = new QVBoxLayout;
        spalte->setSpacing(1);
        QFont nf = font();
        nf.setPixelSize(14);
        name_ = new QLabel(this);
        name_->setObjectName(QStringLiteral("papierkorb-name"));
        name_->setFont(nf);
        // Left alone, a QLabel claims at least the width of its text. The explicit minimum lets
        // the layout squeeze the name instead of widening the row.
        name_->setMinimumWidth(40);
        spalte->addWidget(name_);
        zeit_ = new QLabel(this);
        zeit_->setObjectName(QStringLiteral("papierkorb-zeit"));
        QFont kf = font();
        kf.setPixelSize(11);
        zeit_->setFont(kf);
        zeit_->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::aktuell().textLeise.name()));
        spalte->addWidget(zeit_);
        l->addLayout(spalte, 1);
        zurueck_ = new QPushButton(alsQIcon(ic::restore, AppTheme::aktuell().akzent, 16), QString(), this);
        zurueck_->setObjectName(QStringLiteral("zurueck-") + id);
        // The id is captured by value, and `d` outlives the row, which sits below it in the widget
        // tree.
        connect(zurueck_, &QPushButton::clicked, this, [d, id] { d->zurueckholen(id); });
        l->addWidget(zurueck_);
        weg_ = new DeleteButton([d, id] { d->endgueltigFragen(id); }, QString(), 16, this);
        l->addWidget(weg_);
    }
    void zeigen() {
        const PapierkorbEintrag* e = eintragVon(state_, id_);
        // An entry that has vanished leaves the old texts standing; taking the row away is left to
        // `abgleichen`.
        if (!e) return;
        // Cut to 240 pixels as measured in the label's own font, which therefore has to be set
        // before. The tooltip keeps the full name.
        name_->setText(name_->fontMetrics().elidedText(e->name, Qt::ElideRight, 240));
        name_->setToolTip(e->name);
        // The time is stored in microseconds and Qt wants milliseconds: 5,000,000 divided by 1000
        // is 5,000, five seconds after the epoch. It is shown in the local time zone.
        zeit_->setText(state_.waehle(QStringLiteral("gelöscht am "), QStringLiteral("deleted on ")) +
                       QDateTime::fromMSecsSinceEpoch(e->geloescht.mikrosSeitEpoche / 1000).toLocalTime().toString(QStringLiteral("dd.MM.yyyy, HH:mm")));
        zurueck_->setText(state_.waehle(QStringLiteral("Zurückholen"), QStringLiteral("Restore")));
        weg_->setToolTip(state_.waehle(QStringLiteral("Endgültig löschen"), QStringLiteral("Delete permanently")));
    }

private:
    AppState& state_;
    // A key and not a pointer, since a pointer into `papierkorb` would not survive a change of the
    // list.
    QString id_;
    QLabel* name_;
    QLabel* zeit_;
    QPushButton* zurueck_;
    DeleteButton* weg_;
};

PapierkorbDialog::PapierkorbDialog(AppState& state, QWidget* parent) : StandAnsicht(parent), state_(state) {
    setObjectName(QStringLiteral("papierkorb-inhalt"));
    setFixedWidth(kBreite);
    auto* s = new QVBoxLayout(this);
    s->setContentsMargins(0, 0, 0, 0);
    s->setSpacing(10);
    auto* text = new QLabel(state_.waehle(
        QStringLiteral("Gelöschte Produktionen bleiben hier, bis du den Papierkorb leerst. Zurückgeholt ist alles wieder da, auch die Verknüpfung mit dem Server-Ordner."),
        QStringLiteral("Deleted productions stay here until you empty the trash. When restored, everything is back, including the link to the server folder.")));
    text->setWordWrap(true);
    s->addWidget(text);
    leer_ = new QLabel(state_.waehle(QStringLiteral("Der Papierkorb ist leer."), QStringLiteral("The trash is empty.")), this);
    leer_->setObjectName(QStringLiteral("papierkorb-leer"));
    leer_->setAlignment(Qt::AlignCenter);
    leer_->setStyleSheet(QStringLiteral("color: %1; padding: 20px;").arg(AppTheme::aktuell().textLeise.name()));
    s->addWidget(leer_);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent; `setWidget` passes it to the scroll area, which then owns it together
    // with the rows in its layout.
    auto* innen = new QWidget;
    liste_ = new QVBoxLayout(innen);
    liste_->setContentsMargins(0, 0, 0, 0);
    liste_->setSpacing(2);
    // Takes up height the rows do not need, so that they are not pulled apart.
    liste_->addStretch(1);
    scroll->setWidget(innen);
    listeBereich_ = scroll;
    s->addWidget(scroll);
    // The first function makes the row for an id, the second refreshes a row. Both may hold
    // `this`, because the list is a member and goes with the dialog content.
    zeilen_ = std::make_unique<IdListe<PapierkorbZeile>>(
        liste_, [this](const QString& id) { return new PapierkorbZeile(this, state_, id); },
        [](PapierkorbZeile* z, const QString&) { z->zeigen(); });
    // Following the state and the first build come last: `aufbauen` uses `leer_`, `listeBereich_`
    // and `zeilen_`, so nothing may lead to it before these are set.
    folgen(&state_, &AppState::changed);
    sofortAufbauen();
}

// Deleting through the unique_ptr needs the complete type of the list, which is known here.
PapierkorbDialog::~PapierkorbDialog() = default;

PapierkorbZeile* PapierkorbDialog::zeile(const QString& id) const { return zeilen_->zeile(id); }

void PapierkorbDialog::aufbauen() {
    QStringList ids;
    for (const PapierkorbEintrag& e : state_.papierkorb) ids.append(e.id);
    zeilen_->abgleichen(ids);
    leer_->setVisible(ids.isEmpty());
    listeBereich_->setVisible(!ids.isEmpty());
    // Reckons 56 pixels a row plus 4, up to 360: three rows give 172 and six give 340, while seven
    // would need 396 and scroll within 360. A change to the row's height or spacing has to be
    // carried over here.
    listeBereich_->setFixedHeight(std::min(int(ids.size()) * 56 + 4, 360));
    // Still null while the constructor runs, since `zeigePapierkorb` hands the button over
    // afterwards.
    if (leeren_) leeren_->setVisible(!ids.isEmpty());
    // Until the content sits in its frame, `window()` is no AppDialog and the cast gives null, so
    // nothing is told then.
    if (auto* d = qobject_cast<AppDialog*>(window())) d->inhaltGeaendert();
}

void PapierkorbDialog::zurueckholen(const QString& id) {
    const PapierkorbEintrag* e = eintragVon(state_, id);
    if (!e) return;
    // Copied now, because the entry behind `e` may no longer be there once the production is
    // restored, and the notice still needs the name.
    const QString name = e->name;
    HinweisHost* host = HinweisHost::von(this);
    // The host is found while this widget is still in its window. Closing the dialog may end the
    // widget, so state and host are held in locals and no member is read after `accept`; the
    // QPointer turns null if the host itself goes away.
    QPointer<HinweisHost> h(host);
    AppState& s = state_;
    if (auto* d = qobject_cast<QDialog*>(window())) d->accept();
    AppStatePapierkorb::ausPapierkorbHolen(s, id);
    if (h) {
        Hinweis hinweis;
        hinweis.text = AppStatePapierkorb::zurueckText(s, name);
        hinweis.dauerMs = 3000;
        hinweis.farbe = hinweisGruen();
        h->zeigen(hinweis);
    }
}

void PapierkorbDialog::endgueltigFragen(const QString& id) {
    const PapierkorbEintrag* e = eintragVon(state_, id);
    if (!e) return;
    AppState* s = &state_;
    // The action holds the state and a copy of the id, neither `this` nor `e`, so it does not
    // depend on the dialog content or on the entry's place in the list at the time of confirming.
    showConfirmDeleteDialog(this, ic::delete_outline, AppStatePapierkorb::loeschenFrage(state_, e->name),
                            [s, id] { AppStatePapierkorb::endgueltigLoeschen(*s, id); },
                            state_.waehle(QStringLiteral("Endgültig löschen?"), QStringLiteral("Delete permanently?")),
                            state_.waehle(QStringLiteral("Endgültig löschen"), QStringLiteral("Delete permanently")));
}

void PapierkorbDialog::leerenFragen() {
    if (state_.papierkorb.isEmpty()) return;
    AppState* s = &state_;
    // The number in the question is that of this moment; the action is given only the state, not
    // the entries that were counted.
    showConfirmDeleteDialog(this, ic::delete_sweep, AppStatePapierkorb::leerenFrage(state_, int(state_.papierkorb.size())),
                            [s] { AppStatePapierkorb::papierkorbLeeren(*s); },
                            state_.waehle(QStringLiteral("Papierkorb leeren?"), QStringLiteral("Empty the trash?")),
                            state_.waehle(QStringLiteral("Papierkorb leeren"), QStringLiteral("Empty trash")));
}

// Returns at once with the dialog open, as `show` does not wait the way `exec` does; being modal,
// it still blocks input to the other windows. The pointer lets the caller reach the open dialog.
AppDialog* zeigePapierkorb(QWidget* kontext, AppState& state) {
    auto* inhalt = new PapierkorbDialog(state);
    auto* leeren = new QPushButton(alsQIcon(ic::delete_sweep, papierkorbRot(), 16),
                                   state.waehle(QStringLiteral("Papierkorb leeren"), QStringLiteral("Empty trash")));
    leeren->setObjectName(QStringLiteral("papierkorb-leeren"));
    leeren->setStyleSheet(QStringLiteral("color: %1;").arg(papierkorbRot().name()));
    auto* schliessen = new QPushButton(state.waehle(QStringLiteral("Schließen"), QStringLiteral("Close")));
    schliessen->setObjectName(QStringLiteral("papierkorb-schliessen"));
    auto* d = new AppDialog(kontext, state.waehle(QStringLiteral("Papierkorb"), QStringLiteral("Trash")),
                            QString(), ic::delete_outline, papierkorbRot(), inhalt, {leeren, schliessen}, PapierkorbDialog::kBreite + 48);
    d->setObjectName(QStringLiteral("papierkorb-dialog"));
    inhalt->setLeerenKnopf(leeren);
    // The content was built before it knew this button, so the first visibility is set by hand;
    // from then on `aufbauen` keeps it in step with the list.
    leeren->setVisible(!state.papierkorb.isEmpty());
    QObject::connect(leeren, &QPushButton::clicked, inhalt, &PapierkorbDialog::leerenFragen);
    QObject::connect(schliessen, &QPushButton::clicked, d, &QDialog::reject);
    d->setModal(true);
    d->show();
    return d;
}

}  // namespace kulisso
