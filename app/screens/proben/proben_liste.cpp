/*
 * Draws the notes area: a row of chips, a role button and a search field, and below it a stack
 * showing either note cards or an empty state. The row writes into a filter owned by its caller
 * and then runs a callback; no notes are filtered here, the list gets the finished selection. Each
 * half is refreshed through its `zeigen`, and the chips carry no text before the first call. In
 * the list, `zeigen` first matches the kept cards to the note ids, then `legen` puts them into the
 * columns; a resize needs only the second step.
 */
#include "screens/proben/proben_liste.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "screens/proben/proben_chip.h"
#include "utils/rollen/darsteller_notizen.h"
#include "views/dialoge/leer_zustand.h"
#include "views/felder/nur_ansehen.h"
#include "views/stil/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kulisso {

namespace {

const QColor kListeOrange = QColor::fromRgba(0xFFFF9800);
const QColor kListeGruen = QColor::fromRgba(0xFF4CAF50);
const QColor kListeLila = QColor::fromRgba(0xFF9575CD);

// The circle of 9 with a margin of 1.5 on each side fills the 12 x 12 pixmap. The transparent fill
// has to come first, as a new pixmap starts with undefined content.
QPixmap listePunkt(const QColor& farbe) {
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(farbe);
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    return pm;
}

}  // namespace

// ---------------------------------------------------------------- filter bar

ProbenFilterLeiste::ProbenFilterLeiste(ProbenFilter& filter, std::function<void()> geaendert, QWidget* parent)
    : QWidget(parent), filter_(filter), geaendert_(std::move(geaendert)) {
    // `filter_` is a reference, so the filter handed in must outlive this bar; each control below
    // writes straight into it before it calls `geaendert_`.
    setObjectName(QStringLiteral("probe-filter"));
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(10, 6, 10, 6);
    zeile->setSpacing(5);
    auto* label = new QLabel(QStringLiteral("Filter:"), this);
    label->setFont(schrift(11.5, QFont::DemiBold));
    zeile->addWidget(label);
    // "alle" is no category of its own but gets a chip like the others; `zeigen` later finds each
    // chip by the key used here.
    QStringList keys{QStringLiteral("alle")};
    keys << probenKategorien();
    for (const QString& key : keys) {
        // The chip starts with an empty look; `zeigen` gives it text, colour and state. The key is
        // captured by value because the loop variable is gone when the click comes.
        auto* chip = new ProbenChip({}, [this, key] {
            // Category chips act like radio buttons: a click on the active one leaves it set.
            filter_.kategorie = key;
            if (geaendert_) geaendert_();
        }, this);
        chip->setObjectName(QStringLiteral("filter-") + key);
        kategorien_.insert(key, chip);
        zeile->addWidget(chip);
    }
    for (const QString& key : {QStringLiteral("offen"), QStringLiteral("erledigt")}) {
        auto* chip = new ProbenChip({}, [this, key] {
            // Status chips toggle. With "offen" set, a click on "offen" goes back to "alle", while
            // a click on "erledigt" switches directly to "erledigt".
            filter_.status = filter_.status == key ? QStringLiteral("alle") : key;
            if (geaendert_) geaendert_();
        }, this);
        chip->setObjectName(QStringLiteral("status-") + key);
        status_.insert(key, chip);
        zeile->addWidget(chip);
    }
    rollen_ = new QToolButton(this);
    rollen_->setObjectName(QStringLiteral("rollenFilter"));
    rollen_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    rollen_->setAutoRaise(true);
    connect(rollen_, &QToolButton::clicked, this, &ProbenFilterLeiste::rollenMenue);
    zeile->addWidget(rollen_);
    suche_ = new QLineEdit;
    suche_->setObjectName(QStringLiteral("probe-suche"));
    // A row of a set height takes the narrow inner spacing, or its letters are cut.
    suche_->setFixedHeight(std::max(30, kompaktesFeld(suche_)));
    suche_->setClearButtonEnabled(true);
    suche_->addAction(alsQIcon(ic::search, AppTheme::aktuell().textLeise, 16), QLineEdit::LeadingPosition);
    suche_->setMinimumWidth(130);
    // Runs at every change of the text, including the clear button and a `setText` from code. The
    // text is stored as typed, without trimming.
    connect(suche_, &QLineEdit::textChanged, this, [this](const QString& t) {
        filter_.suche = t;
        if (geaendert_) geaendert_();
    });
    zeile->addWidget(new NurAnsehenErlaubt(suche_, this), 1);
}

// Both lookups give null for a key that has no chip.
ProbenChip* ProbenFilterLeiste::kategorieChip(const QString& key) const { return kategorien_.value(key); }
ProbenChip* ProbenFilterLeiste::statusChip(const QString& key) const { return status_.value(key); }

// Counts ignore the current filter, so the numbers stay put while the user switches chips. With
// five notes of which two are done, the chips read 5 for "alle", 3 for "offen" and 2 for
// "erledigt". A null production gives zeros.
void ProbenFilterLeiste::zeigen(const Production* p) {
    const AppLocalizations& l = AppLocalizations::of(this);
    QHash<QString, int> proKategorie;
    int offen = 0, erledigt = 0, alle = 0;
    if (p)
        for (const RehearsalNote& n : p->rehearsalNotes) {
            ++alle;
            // The index operator starts a category at 0 when it is first met. A note whose
            // category has no chip still counts in `alle`, so the category numbers may add up to
            // less than the total.
            ++proKategorie[n.category];
            if (n.done) ++erledigt;
            else ++offen;
        }
    for (auto it = kategorien_.begin(); it != kategorien_.end(); ++it) {
        const int zahl = it.key() == u"alle" ? alle : proKategorie.value(it.key());
        ProbenChip::Aussehen a;
        a.text = probenKategorieLabel(l, it.key()) + QStringLiteral(" (") + QString::number(zahl) + u')';
        a.farbe = farben::akzent;
        a.aktiv = filter_.kategorie == it.key();
        a.hoehe = 26;
        a.polster = 7;
        a.schrift = 11;
        it.value()->setAussehen(a);
    }
    for (auto it = status_.begin(); it != status_.end(); ++it) {
        const bool istOffen = it.key() == u"offen";
        ProbenChip::Aussehen a;
        a.icon = istOffen ? Icon{0xe836} : ic::check_circle;
        a.text = it.key() + QStringLiteral(" (") + QString::number(istOffen ? offen : erledigt) + u')';
        a.farbe = istOffen ? kListeOrange : kListeGruen;
        a.aktiv = filter_.status == it.key();
        a.iconFarbig = true;
        a.polster = 7;
        a.schrift = 11;
        it.value()->setAussehen(a);
    }
    // The pointer leads into `p->roles` and is used only within this call. It stays null without a
    // chosen role and also when the production has no role of that id; the button then takes its
    // plain look.
    const Role* rolle = nullptr;
    if (p && filter_.rolle)
        for (const Role& r : p->roles)
            if (r.id == *filter_.rolle) rolle = &r;
    rollen_->setToolTip(l.waehle(QStringLiteral("Für welche Rolle?"), QStringLiteral("For which role?")));
    const QColor farbe = rolle ? kListeLila : AppTheme::aktuell().textLeise;
    rollen_->setIcon(alsQIcon(ic::theater_comedy, farbe, 16));
    rollen_->setText((rolle ? l.waehle(QStringLiteral("Rolle: "), QStringLiteral("Role: ")) + rolle->name
                            : l.waehle(QStringLiteral("Alle Rollen"), QStringLiteral("All roles"))) +
                     QStringLiteral(" ▾"));
    // The background needs the HexArgb form, because the plain `name()` drops the alpha and the 15
    // percent tint would turn into the full colour.
    rollen_->setStyleSheet(rolle ? QStringLiteral("QToolButton { color: %1; font-weight: 600; background: %2; border: 1px solid %1; border-radius: 8px; padding: 2px 6px; }")
                                       .arg(kListeLila.name(), mitDeckkraft(kListeLila, 0.15).name(QColor::HexArgb))
                                 : QStringLiteral("QToolButton { padding: 2px 6px; }"));
    suche_->setPlaceholderText(l.waehle(QStringLiteral("Notizen suchen…"), QStringLiteral("Search notes…")));
}

// The menu is built anew at each click from the production as it is then, so names and counts are
// current and no production pointer is kept between clicks.
void ProbenFilterLeiste::rollenMenue() {
    const Production* p = quelle_ ? quelle_() : nullptr;
    const AppLocalizations& l = AppLocalizations::of(this);
    auto* menue = new QMenu(this);
    menue->setObjectName(QStringLiteral("rollenFilter-menue"));
    // The menu is a child of the bar; without this attribute every click would leave one more
    // closed menu behind until the bar goes.
    menue->setAttribute(Qt::WA_DeleteOnClose);
    menue->addAction(l.waehle(QStringLiteral("Alle Rollen"), QStringLiteral("All roles")), this, [this] {
        filter_.rolle.reset();
        if (geaendert_) geaendert_();
    });
    if (p)
        for (const Role& r : p->roles) {
            int zahl = 0;
            // Each role is tested on its own, so a note that applies to two roles counts for both.
            // Roles without a note get no entry.
            for (const RehearsalNote& n : p->rehearsalNotes)
                if (notizGiltFuerRolle(n, r)) ++zahl;
            if (zahl == 0) continue;
            // A copy of the id, since the action runs after this function has returned and a
            // captured reference to the role could dangle by then.
            const QString id = r.id;
            QAction* a = menue->addAction(QIcon(listePunkt(QColor::fromRgba(QRgb(r.color)))),
                                          r.name + QStringLiteral(" (") + QString::number(zahl) + u')', this, [this, id] {
                                              filter_.rolle = id;
                                              if (geaendert_) geaendert_();
                                          });
            a->setData(id);
        }
    // `popup` returns at once, which is why the menu lives on the heap. It opens at the lower left
    // corner of the button.
    menue->popup(rollen_->mapToGlobal(QPoint(0, rollen_->height())));
}

// ---------------------------------------------------------------- the list

ProbenNotizKarte::Daten probenKartenDaten(const Production* p, const RehearsalNote& n,
                                          const QHash<QString, const Role*>& rollen, bool englisch) {
    ProbenNotizKarte::Daten d;
    d.text = n.text;
    d.timestamp = n.timestamp;
    d.category = n.category;
    d.kontext = probenNotizKontext(p, n);
    d.done = n.done;
    d.fromShow = n.fromShow;
    d.doneAt = n.doneAt;
    d.doneBy = n.doneBy;
    d.assignee = n.assignee;
    d.photoPath = n.photoPath;
    // Ids without a role in the map are skipped, so a note may still name a deleted role. The
    // order is that of the note's ids.
    for (const QString& rid : n.roleIds)
        if (const Role* r = rollen.value(rid)) d.rollen.append({r->id, r->name, QColor::fromRgba(QRgb(r->color))});
    d.englisch = englisch;
    return d;
}

ProbenNotizListe::ProbenNotizListe(AppState& state, ProbenNotizKarte::Loeschen loeschen,
                                   ProbenNotizKarte::Speichern speichern, QWidget* parent)
    : QWidget(parent), state_(state), loeschen_(std::move(loeschen)), speichern_(std::move(speichern)) {
    setObjectName(QStringLiteral("probe-liste"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    stapel_ = new QStackedWidget(this);
    l->addWidget(stapel_);
    // Made with both texts, so that the explanation has its label; the language follows.
    leer_ = new EmptyState(ic::edit_note, QStringLiteral("Noch keine Proben-Notizen"),
                           QStringLiteral("Timer starten und Notizen während der Probe erfassen."), nullptr);
    leer_->setObjectName(QStringLiteral("probe-leer"));
    // The first page added becomes the current one, so `leer()` is true even before the first
    // `zeigen`.
    stapel_->addWidget(leer_);
    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("probe-liste-flaeche"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    inhalt_ = new QWidget;
    inhalt_->setObjectName(QStringLiteral("probe-liste-inhalt"));
    auto* zeile = new QHBoxLayout(inhalt_);
    zeile->setContentsMargins(10, 10, 10, 10);
    zeile->setSpacing(10);
    // The reference lets the loop fill the member array itself. The stretch at the end pushes the
    // cards to the top and counts as a layout item: a column with three cards has a count of four,
    // which `legen` relies on.
    for (auto*& s : spalte_) {
        s = new QVBoxLayout;
        s->setSpacing(6);
        s->addStretch(1);
        zeile->addLayout(s, 1);
    }
    zeile->setAlignment(Qt::AlignTop);
    scroll_->setWidget(inhalt_);
    stapel_->addWidget(scroll_);
    // The null event stands for the first setting of the texts; `changeEvent` keeps it from the
    // base class.
    changeEvent(nullptr);
}

void ProbenNotizListe::changeEvent(QEvent* e) {
    if (e) QWidget::changeEvent(e);
    if (e && e->type() != QEvent::LanguageChange) return;
    leerTexte();
}

void ProbenNotizListe::leerTexte() {
    const AppLocalizations& l = AppLocalizations::of(this);
    // `gefiltert_` decides between "nothing matches" and "nothing there yet"; it must be up to
    // date before this runs.
    if (gefiltert_) {
        leer_->titelLabel()->setText(l.waehle(QStringLiteral("Keine Treffer"), QStringLiteral("No matches")));
        if (leer_->textLabel())
            leer_->textLabel()->setText(l.waehle(QStringLiteral("Keine Notiz passt zu Filter und Suche."),
                                                 QStringLiteral("No note matches the filters and the search.")));
        return;
    }
    leer_->titelLabel()->setText(l.waehle(QStringLiteral("Noch keine Proben-Notizen"), QStringLiteral("No rehearsal notes yet")));
    if (leer_->textLabel())
        leer_->textLabel()->setText(l.waehle(QStringLiteral("Timer starten und Notizen während der Probe erfassen."),
                                             QStringLiteral("Start the timer and capture notes during the rehearsal.")));
}

bool ProbenNotizListe::leer() const { return stapel_->currentWidget() == leer_; }

// Asks the layouts rather than computing from the position in `ids_`, so the answer is where the
// card really stands.
int ProbenNotizListe::spalteVon(const QString& id) const {
    ProbenNotizKarte* k = karten_.value(id);
    if (!k) return -1;
    for (int s = 0; s < 2; ++s)
        if (spalte_[s]->indexOf(k) >= 0) return s;
    return -1;
}

void ProbenNotizListe::zeigen(const Production* p, const QList<const RehearsalNote*>& notizen, bool englisch, bool gefiltert) {
    // `exchange` stores the new value and returns the old one, so the texts are set again only
    // when the flag flips, and `leerTexte` already reads the new value.
    if (gefiltert != std::exchange(gefiltert_, gefiltert)) leerTexte();
    // With a repeated role id the first role wins. The pointers lead into `p` and must not be kept
    // beyond this call.
    QHash<QString, const Role*> rollen;
    if (p)
        for (const Role& r : p->roles)
            if (!rollen.contains(r.id)) rollen.insert(r.id, &r);
    QStringList ids;
    ids.reserve(notizen.size());
    QSet<QString> gesehen;
    for (const RehearsalNote* n : notizen) {
        // A card is one widget and can stand in one place only, so a repeated id is shown once: a,
        // b, a gives a, b.
        if (gesehen.contains(n->id)) continue;
        gesehen.insert(n->id);
        ids.append(n->id);
        // The index operator adds an empty pointer for a new id. A card that was destroyed
        // elsewhere reads as null as well and is made again.
        QPointer<ProbenNotizKarte>& k = karten_[n->id];
        if (!k) {
            k = new ProbenNotizKarte(state_, n->id, loeschen_, speichern_, inhalt_);
        }
        k->zeigen(probenKartenDaten(p, *n, rollen, englisch));
    }
    // Drops the cards of notes no longer in the selection. A note that the filter leaves out loses
    // its card too and gets a new one when it returns.
    for (auto it = karten_.begin(); it != karten_.end();) {
        if (gesehen.contains(it.key()) && it.value()) {
            ++it;
            continue;
        }
        if (ProbenNotizKarte* k = it.value()) {
            // Taken out and hidden now because the deletion comes later; until then the card would
            // still hold its place.
            for (auto* s : spalte_) s->removeWidget(k);
            k->hide();
            k->deleteLater();  // it may be the card whose delete button runs now
        }
        it = karten_.erase(it);
    }
    ids_ = ids;
    legen();
    // The two pages have different types, so one needs the cast to their common base for the
    // conditional to compile.
    stapel_->setCurrentWidget(ids_.isEmpty() ? static_cast<QWidget*>(leer_) : scroll_);
}

void ProbenNotizListe::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Cards are dealt again only when the number of columns changes: going from 759 to 760 does
    // so, from 800 to 900 does not.
    const int jetzt = width() >= kZweiSpaltenAb ? 2 : 1;
    if (jetzt != spalten_) legen();
}

void ProbenNotizListe::legen() {
    spalten_ = width() >= kZweiSpaltenAb ? 2 : 1;
    auto* zeile = static_cast<QHBoxLayout*>(inhalt_->layout());
    // In one column the right layout stays in the row but is empty; without stretch and spacing it
    // takes no width.
    zeile->setStretch(1, spalten_ == 2 ? 1 : 0);
    zeile->setSpacing(spalten_ == 2 ? 10 : 0);
    // Deal the cards: in two columns first, third … left and second, fourth … right.
    QList<ProbenNotizKarte*> soll[2];
    // The ids a b c d e become a c e on the left and b d on the right; with one column all go
    // left.
    for (int i = 0; i < ids_.size(); ++i) soll[spalten_ == 2 ? i % 2 : 0].append(karten_.value(ids_[i]));
    bool passt[2];
    for (int s = 0; s < 2; ++s) {
        QVBoxLayout* l = spalte_[s];
        // Most builds change no place: the column already holds its cards in order
        // (and the stretch after them).
        passt[s] = l->count() == soll[s].size() + 1;
        // The count was compared first, so every index tested here has an item.
        for (int i = 0; passt[s] && i < soll[s].size(); ++i) passt[s] = l->itemAt(i)->widget() == soll[s][i];
        if (passt[s]) continue;
        // Cards that now belong to the other column leave this one first.
        const QSet<ProbenNotizKarte*> hier(soll[s].begin(), soll[s].end());
        // Backwards, because each removal shifts the items behind it. The stretch has no widget
        // and therefore stays.
        for (int i = l->count() - 1; i >= 0; --i) {
            QWidget* w = l->itemAt(i)->widget();
            if (w && !hier.contains(static_cast<ProbenNotizKarte*>(w))) l->removeWidget(w);
        }
    }
    // A second pass, after both columns have let go of foreign cards, so that no card is inserted
    // on one side while the other still holds it.
    for (int s = 0; s < 2; ++s) {
        if (passt[s]) continue;
        QVBoxLayout* l = spalte_[s];
        for (int pos = 0; pos < soll[s].size(); ++pos) {
            ProbenNotizKarte* k = soll[s][pos];
            QLayoutItem* dort = l->itemAt(pos);
            // Only a card out of place moves. If the column holds a b c and c a b is wanted, c is
            // put in front and the other two already fit. Inserting by position keeps the stretch
            // last.
            if (!dort || dort->widget() != k) {
                l->removeWidget(k);
                l->insertWidget(pos, k);
            }
            // A card made while the list is already on screen starts hidden.
            if (k->isHidden()) k->show();
        }
    }
}

}  // namespace kulisso
