/*
 * Builds the content of the dialog in which one rehearsal note gets its assigned person and its
 * roles, and opens that dialog. The widget keeps the note's id and the ids of the roles and
 * contacts on offer. Each build looks the note, roles and contacts up again in `AppState`, so no
 * model pointer outlives a build. A tap runs from a row or chip through a state operation, which
 * writes at once, and then through `sofortAufbauen()` back into `aufbauen()`, which replaces chips
 * and rows. The finish button therefore only closes the dialog; there is nothing left to save and
 * nothing to cancel.
 */
#include "screens/proben/proben_zuweisen.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/proben/proben_icons.h"
#include "views/dialoge/app_dialog.h"
#include "views/anordnung/fliess_layout.h"
#include "views/knoepfe/hoverable.h"
#include "views/stil/icons.h"
#include "views/stil/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// The number is read as ARGB, so the leading FF makes the colour opaque. It marks the assigned
// person, the contact rows and the dialog itself, while role rows and role chips take the colour
// of their role.
const QColor kZuwLila = QColor::fromRgba(0xFF9575CD);

// One row of the role or contact list: icon, title, optional second line, and a check
// box or radio mark at the end.
class ZuweisZeile : public Hoverable {
public:
    // A row is a snapshot: `an` is fixed here and a tap does not flip it. The mark changes because
    // the tap callback alters the state and the rebuild puts a new row in its place. `radio` only
    // picks the mark's shape; that one contact at most is chosen follows from the note's single
    // assignee.
    ZuweisZeile(Icon icon, QColor farbe, QString titel, QString zweite, bool radio, bool an, std::function<void()> tap,
                QWidget* parent)
        : Hoverable(parent), icon_(icon), farbe_(std::move(farbe)), titel_(std::move(titel)), zweite_(std::move(zweite)),
          radio_(radio), an_(an) {
        setTap(std::move(tap));
        setDruckSkala(0.99);
        // The same two heights stand in `sizeHint()` and have to change together; `malen()` lays
        // out its two lines around the middle of the taller one.
        setMinimumHeight(zweite_.isEmpty() ? 34 : 44);
    }
    bool an() const { return an_; }
    QSize sizeHint() const override { return {260, zweite_.isEmpty() ? 34 : 44}; }

protected:
    void malen(QPainter& p) override {
        const Theme& th = AppTheme::aktuell();
        p.setRenderHint(QPainter::Antialiasing);
        if (istHovered()) {
            p.setPen(Qt::NoPen);
            p.setBrush(th.neutralFuellung);
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
        }
        zeichneIcon(p, QRectF(6, 0, 22, height()), icon_, farbe_, 18);
        // Keeps the right edge free for the mark. At a width of 260 this gives 226, so the text
        // runs from 36 to 226, which is 190 wide, and the mark starts at 230.
        const int rechts = width() - 34;
        p.setPen(th.text);
        p.setFont(schrift(13, QFont::DemiBold));
        const int mitte = height() / 2;
        if (zweite_.isEmpty()) {
            p.drawText(QRect(36, 0, rechts - 36, height()), Qt::AlignVCenter, titel_);
        } else {
            // With a height of 44 the middle is 22: the title takes y 4 to 22 and the second line
            // y 23 to 39. Only the second line is elided.
            p.drawText(QRect(36, mitte - 18, rechts - 36, 18), Qt::AlignBottom, titel_);
            p.setPen(th.textLeise);
            p.setFont(schrift(11));
            p.drawText(QRect(36, mitte + 1, rechts - 36, 16), Qt::AlignTop,
                       QFontMetrics(p.font()).elidedText(zweite_, Qt::ElideRight, rechts - 36));
        }
        const QColor mark = an_ ? farbe_ : th.textLeise;
        Icon i = radio_ ? (an_ ? pic::kreis_voll : pic::kreis_leer) : (an_ ? ic::check_box : ic::check_box_outline_blank);
        zeichneIcon(p, QRectF(width() - 30, 0, 24, height()), i, mark, 20);
    }

private:
    Icon icon_;
    QColor farbe_;
    QString titel_, zweite_;
    bool radio_, an_;
};

// A chip of the present assignment with its remove cross.
QWidget* zuwSchild(const QString& key, Icon icon, const QString& text, const QColor& farbe, const QString& entfernen,
                   std::function<void()> weg) {
    // Has no parent yet; the layout of the chip area adopts it when the caller adds it.
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("schild-") + key);
    w->setAttribute(Qt::WA_StyledBackground);
    // The id selector limits background and border to the chip itself, which is why the object
    // name must be "schild-" plus the same key. HexArgb keeps the opacity of 0.16 and 0.6, which a
    // plain `name()` would drop.
    w->setStyleSheet(QStringLiteral("#schild-%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                         .arg(key, mitDeckkraft(farbe, 0.16).name(QColor::HexArgb), mitDeckkraft(farbe, 0.6).name(QColor::HexArgb)));
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(8, 2, 4, 2);
    l->setSpacing(4);
    auto* i = new QLabel(iconText(icon));
    i->setFont(iconSchrift(14));
    i->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(farbe.name()));
    auto* t = new QLabel(text);
    t->setFont(schrift(12, QFont::Bold));
    t->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(farbe.name()));
    auto* x = new QToolButton;
    // The bare key names the cross, not the chip, so a search by object name for
    // "zuweisung-weg-person" finds the button to click.
    x->setObjectName(key);
    x->setToolTip(entfernen);
    x->setAutoRaise(true);
    x->setIcon(alsQIcon(ic::close, farbe, 12));
    x->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    // The chip is the context object, so the connection and its callback end together with the
    // chip.
    QObject::connect(x, &QToolButton::clicked, w, std::move(weg));
    l->addWidget(i);
    l->addWidget(t);
    l->addWidget(x);
    return w;
}

QLabel* zuwKopf(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setFont(schrift(10.5, QFont::Bold));
    return l;
}

}  // namespace

// Fixes which roles and contacts are on offer, builds the parts that stay, and then fills them
// with a first build. Texts are left to `aufbauen()`, so a later build can set them in another
// language.
ProbenZuweisung::ProbenZuweisung(AppState& state, const QString& noteId, QWidget* parent)
    : StandAnsicht(parent), state_(state), noteId_(noteId) {
    setObjectName(QStringLiteral("probe-zuweisung"));
    if (const Production* p = state_.currentProduction()) {
        // A role is offered if its name or its `darsteller()` is more than blanks. The list is
        // taken once: a role added while the widget is open does not appear, and one that can no
        // longer be found is skipped at build time.
        for (const Role& r : p->roles)
            if (!r.darsteller().trimmed().isEmpty() || !r.name.trimmed().isEmpty()) rollenIds_ << r.id;
        for (const Contact& c : p->contacts)
            if (!c.name.trimmed().isEmpty()) kontaktIds_ << c.id;
    }
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(8);
    titel_ = zuwKopf(this);
    spalte->addWidget(titel_);
    chips_ = new QWidget(this);
    new FliessLayout(chips_, 6, 6);
    spalte->addWidget(chips_);

    auto* sucheZeile = new QHBoxLayout;
    suche_ = new QLineEdit(this);
    suche_->setObjectName(QStringLiteral("zuweisen-suche"));
    suche_->addAction(alsQIcon(ic::search, AppTheme::aktuell().textLeise, 16), QLineEdit::LeadingPosition);
    setzen_ = new QPushButton(this);
    setzen_->setObjectName(QStringLiteral("zuweisen-als-person"));
    sucheZeile->addWidget(suche_, 1);
    sucheZeile->addWidget(setzen_);
    spalte->addLayout(sucheZeile);
    // Filters on each keystroke. The field itself is not rebuilt, so it keeps its text and cursor
    // while the rows below are replaced.
    connect(suche_, &QLineEdit::textChanged, this, [this] { sofortAufbauen(); });
    const auto setzen = [this] {
        // The text has to be copied before `clear()`, which empties the field and, through
        // `textChanged`, already runs a build with the filter off. `person()` then builds again
        // with the new assignee. Blank input returns early, because the Enter key gets here even
        // while the button is disabled.
        const QString t = suche_->text();
        if (t.trimmed().isEmpty()) return;
        suche_->clear();
        person(t);
    };
    connect(suche_, &QLineEdit::returnPressed, this, setzen);
    connect(setzen_, &QPushButton::clicked, this, setzen);

    auto* linie = new QFrame(this);
    linie->setFrameShape(QFrame::HLine);
    spalte->addWidget(linie);
    auto* zwei = new QHBoxLayout;
    zwei->setSpacing(10);
    auto* links = new QVBoxLayout;
    rollenKopf_ = zuwKopf(this);
    rollenText_ = new QLabel(this);
    rollenText_->setWordWrap(true);
    rollenText_->setFont(schrift(11));
    links->addWidget(rollenKopf_);
    links->addWidget(rollenText_);
    rollen_ = new QVBoxLayout;
    rollen_->setSpacing(2);
    links->addLayout(rollen_);
    // The stretch takes up the spare height, so a short list stays at the top of its column.
    links->addStretch(1);
    auto* rechts = new QVBoxLayout;
    kontakteKopf_ = zuwKopf(this);
    rechts->addWidget(kontakteKopf_);
    kontakte_ = new QVBoxLayout;
    kontakte_->setSpacing(2);
    rechts->addLayout(kontakte_);
    rechts->addStretch(1);
    zwei->addLayout(links, 1);
    auto* trenner = new QFrame(this);
    trenner->setFrameShape(QFrame::VLine);
    zwei->addWidget(trenner);
    zwei->addLayout(rechts, 1);
    spalte->addLayout(zwei, 1);
    auto* linie2 = new QFrame(this);
    linie2->setFrameShape(QFrame::HLine);
    spalte->addWidget(linie2);
    fertig_ = new QPushButton(this);
    fertig_->setObjectName(QStringLiteral("zuweisen-fertig"));
    connect(fertig_, &QPushButton::clicked, this, &ProbenZuweisung::fertig);
    spalte->addWidget(fertig_, 0, Qt::AlignRight);
    // The mask is inverted: it names the three kinds of change that are left out, and the
    // remaining bits are followed. Changes made to the note elsewhere thus reach an open dialog.
    folgen(&state_, &AppState::changed, ~quint32(Aenderung::Titel | Aenderung::Marken | Aenderung::Reiter));
    sofortAufbauen();
}

void ProbenZuweisung::changeEvent(QEvent* e) {
    StandAnsicht::changeEvent(e);
}

// A case-insensitive substring test against the trimmed search text. Typing " AN " finds "Hanna";
// an empty or blank search matches everything.
bool ProbenZuweisung::passt(const QString& text) const {
    const QString q = suche_->text().trimmed().toLower();
    return q.isEmpty() || text.toLower().contains(q);
}

// Sets the note's single assignee, replacing an earlier one; `std::nullopt` removes it. Roles are
// not touched here. The name need not belong to a contact, since free text from the search field
// comes this way too.
void ProbenZuweisung::person(const std::optional<QString>& name) {
    state_.setRehearsalNoteAssignee(noteId_, name);
    sofortAufbauen();
}

// Takes items from the front until the layout is empty. Only items holding a widget are cleaned up
// fully, so the layouts passed in must not contain nested layouts.
void ProbenZuweisung::leeren(QLayout* l) {
    while (QLayoutItem* it = l->takeAt(0)) {
        if (QWidget* w = it->widget()) {
            // A build often starts inside the click of the very row or chip being removed, so
            // deleting it directly would destroy an object still handling its event.
            // `deleteLater()` waits for the event loop, and `hide()` keeps the old widget from
            // showing until then.
            w->hide();
            w->deleteLater();
        }
        // `takeAt()` hands the item over to the caller; deleting it does not delete the widget it
        // refers to.
        delete it;
    }
}

// Rebuilds texts, chips and both lists from the present state. It must also cope with a missing
// production or note: the assignment then counts as empty and the contact list reports that
// nothing was found.
void ProbenZuweisung::aufbauen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    const auto w = [&l](const char* de, const char* en) { return l.waehle(QString::fromUtf8(de), QString::fromUtf8(en)); };
    titel_->setText(w("ZUGEWIESEN", "ASSIGNED"));
    suche_->setPlaceholderText(w("Suchen oder Namen eingeben…", "Search or type a name…"));
    setzen_->setText(w("Als Person setzen", "Set as person"));
    setzen_->setEnabled(!suche_->text().trimmed().isEmpty());
    rollenKopf_->setText(w("BESETZUNG", "CAST"));
    rollenText_->setText(w("Die Notiz geht an die Rolle, auch an die Zweitbesetzung.",
                           "The note goes to the role, including the second cast."));
    kontakteKopf_->setText(w("ZUSTÄNDIG", "IN CHARGE"));
    fertig_->setText(w("Fertig", "Done"));

    const Production* p = state_.currentProduction();
    const RehearsalNote* note = nullptr;
    if (p)
        for (const RehearsalNote& n : p->rehearsalNotes)
            if (n.id == noteId_) note = &n;
    const std::optional<QString> person = note ? note->assignee : std::nullopt;
    const QStringList roleIds = note ? note->roleIds : QStringList();

    // The present assignment.
    leeren(chips_->layout());
    const QString entfernen = w("Entfernen", "Remove");
    if (person)
        chips_->layout()->addWidget(zuwSchild(QStringLiteral("zuweisung-weg-person"), ic::person, *person, kZuwLila,
                                              entfernen, [this] { this->person(std::nullopt); }));
    int schilder = person ? 1 : 0;
    for (const QString& rid : roleIds) {
        const Role* r = AppStateTextbookOps::roleById(state_, rid);
        // Ids whose role cannot be found get no chip and do not count. A note holding only such
        // ids therefore shows the text for no assignment.
        if (!r) continue;
        ++schilder;
        chips_->layout()->addWidget(zuwSchild(QStringLiteral("zuweisung-weg-rolle-") + rid, ic::theater_comedy, r->name,
                                              QColor::fromRgba(QRgb(r->color)), entfernen, [this, rid] {
                                                  // The chip exists only while the role is on the
                                                  // note, so the toggle removes it here. The role rows
                                                  // below use the same operation in both directions.
                                                  state_.toggleRehearsalNoteRole(noteId_, rid);
                                                  sofortAufbauen();
                                              }));
    }
    if (schilder == 0) {
        auto* keine = new QLabel(w("Keine Zuweisung", "No assignee"));
        keine->setObjectName(QStringLiteral("zuweisung-keine"));
        chips_->layout()->addWidget(keine);
    } else {
        const QColor rot = AppTheme::aktuell().dunkel ? farben::gefahrDunkel : farben::gefahrHell;
        auto* alle = new QPushButton(alsQIcon(pic::person_off, rot, 14), w("Alles entfernen", "Remove all"));
        alle->setObjectName(QStringLiteral("zuweisung-weg"));
        alle->setFlat(true);
        alle->setStyleSheet(QStringLiteral("color: %1;").arg(rot.name()));
        connect(alle, &QPushButton::clicked, this, [this] {
            // Clears the assignment through one operation instead of one call for the person and
            // one for each role.
            state_.rehearsalNoteZuweisungLoeschen(noteId_);
            sofortAufbauen();
        });
        chips_->layout()->addWidget(alle);
    }

    // Roles: by name or by any cast.
    leeren(rollen_);
    int gezeigt = 0;
    for (const QString& rid : rollenIds_) {
        const Role* r = AppStateTextbookOps::roleById(state_, rid);
        if (!r) continue;
        bool treffer = passt(r->name);
        // Any cast member's name brings up the role as well, so searching for the second cast
        // finds it even if the role's name does not match.
        for (const QString& b : r->besetzungen()) treffer = treffer || passt(b);
        if (!treffer) continue;
        QStringList casts;
        for (const QString& b : r->besetzungen())
            if (!b.trimmed().isEmpty()) casts << b.trimmed();
        const QColor farbe = QColor::fromRgba(QRgb(r->color));
        // With an empty role name the row shows `darsteller()` as its title. The check mark comes
        // from the note's role ids, and several roles can be checked at once.
        auto* zeile = new ZuweisZeile(ic::theater_comedy, farbe, r->name.isEmpty() ? r->darsteller() : r->name,
                                      casts.join(QStringLiteral(", ")), false, roleIds.contains(rid), [this, rid] {
                                          state_.toggleRehearsalNoteRole(noteId_, rid);
                                          sofortAufbauen();
                                      }, this);
        zeile->setObjectName(QStringLiteral("zuweisen-rolle-") + rid);
        rollen_->addWidget(zeile);
        ++gezeigt;
    }
    if (gezeigt == 0) rollen_->addWidget(new QLabel(w("Nichts gefunden", "Nothing found")));

    leeren(kontakte_);
    gezeigt = 0;
    if (p)
        for (const QString& kid : kontaktIds_) {
            const Contact* c = nullptr;
            for (const Contact& x : p->contacts)
                if (x.id == kid) c = &x;
            // A contact is found by name, role or `gewerk`; one that has gone since the widget was
            // opened is skipped.
            if (!c || !(passt(c->name) || passt(c->role) || passt(c->gewerk))) continue;
            QStringList zweite;
            if (!c->role.isEmpty()) zweite << c->role;
            if (!c->gewerk.isEmpty()) zweite << c->gewerk;
            // Copied because the tap callback outlives this build, while `c` points into the model
            // and may be invalid by then.
            const QString name = c->name;
            auto* zeile = new ZuweisZeile(pic::badge, kZuwLila, name, zweite.join(QStringLiteral(" · ")), true,
                                          person && *person == name, [this, name] {
                                              // Reads the assignee again at the moment of the tap
                                              // instead of trusting the value from the build, so
                                              // the decision rests on the current state.
                                              const Production* p = state_.currentProduction();
                                              std::optional<QString> jetzt;
                                              if (p)
                                                  for (const RehearsalNote& n : p->rehearsalNotes)
                                                      if (n.id == noteId_) jetzt = n.assignee;
                                              // Tapping the chosen contact again removes it: with
                                              // "Anna" assigned, a tap on Anna clears the
                                              // assignee, and a tap on Ben replaces her.
                                              this->person(jetzt && *jetzt == name ? std::nullopt : std::optional(name));
                                          }, this);
            zeile->setObjectName(QStringLiteral("zuweisen-kontakt-") + kid);
            kontakte_->addWidget(zeile);
            ++gezeigt;
        }
    if (gezeigt == 0) kontakte_->addWidget(new QLabel(w("Nichts gefunden", "Nothing found")));
}

// Returns null without a current production, so callers have to check the result. The dialog
// deletes itself on closing, and a caller that keeps the pointer longer needs a guarded one.
QWidget* zeigeProbenZuweisung(QWidget* eltern, AppState& state, const QString& noteId) {
    if (!state.currentProduction()) return nullptr;
    auto* inhalt = new ProbenZuweisung(state, noteId);
    auto* dialog = new AppDialog(eltern, AppLocalizations::of(eltern).waehle(QStringLiteral("Notiz zuweisen"), QStringLiteral("Assign note")),
                                 {}, ic::person_add, kZuwLila, inhalt, {}, 720);
    dialog->setObjectName(QStringLiteral("probe-zuweisen-dialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(inhalt, &ProbenZuweisung::fertig, dialog, &QDialog::accept);
    // `open()` returns at once and does not wait for the dialog to close; the changes arrive
    // through `AppState`, not through a result.
    dialog->open();
    return dialog;
}

}  // namespace kulisso
