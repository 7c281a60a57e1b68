/*
 * Shows and edits the cast of the current production in a modal window, with one box per role and
 * one row per alternate cast. AppState holds the data: the widgets look a role up by id when they
 * act, change it through AppStateTextbookOps, and are refilled from the state by aufbauen(), which
 * passes the role ids to the box list, and by the zeigen() methods below it. Name and actor fields
 * write each keystroke straight into the Role and call updateRole() when the edit ends. Cast
 * numbers start at 0: cast 0 is Role::actor, and cast n from 1 up is zweitbesetzung[n - 1].
 * showCastManagerDialog() wraps this content in a frameless window whose "Fertig" button calls
 * persistAndNotify() before closing.
 */
#include "views/rollen/cast_manager.h"

#include "models/textbook.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "views/programm/fenster_durchsicht.h"
#include "views/stil/glyph_token.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/icons.h"
#include "views/listen/id_liste.h"
#include "views/knoepfe/knoepfe.h"
#include "views/felder/stand_feld.h"
#include "views/stil/theme.h"
#include "l10n/app_localizations.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace kulisso {

namespace Ops = AppStateTextbookOps;

namespace {

// Number of palette indexes that naechsteRollenFarbe() walks, 0 to 11. It has to fit what
// rollenFarbe() offers: a colour at a higher index would not be found and would jump back to the
// first one.
constexpr int kPaletteGroesse = 12;
const QColor kCastBlau{0x18, 0x5F, 0xA5};

// The theme-dependent colours are functions, not constants, because AppTheme::dunkel has to be
// read at the time of use. A value kept from start-up would stay on the old theme after a switch.
QColor castFlaeche() { return AppTheme::dunkel ? QColor(0x2C, 0x2C, 0x2A) : QColor(0xEF, 0xED, 0xE8); }
QColor castRand() { return AppTheme::dunkel ? QColor(0x3A, 0x3A, 0x38) : QColor(0xD8, 0xD5, 0xCF); }
QColor castGrau() { return AppTheme::aktuell().textLeise; }

// Starts from the widget's own font, so the family is kept and just size and weight change. The
// weight is cast to QFont::Weight unchecked, so pass a value on Qt's scale, such as 400 for normal
// or 700 for bold.
QFont castSchrift(const QWidget* w, qreal pt, int gewicht = 400) {
    QFont f = w->font();
    f.setPointSizeF(pt);
    f.setWeight(QFont::Weight(gewicht));
    return f;
}

QString castRgba(const QColor& c, qreal deckkraft = 1.0) {
    return QStringLiteral("castRgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(deckkraft);
}

// The three buttons of the title row share one look.
QToolButton* castTitelKnopf(Icon icon, QWidget* eltern) {
    // The button is created without text. aufbauen() sets the caption on each refresh, so it
    // follows the language of the state.
    auto* k = new QToolButton(eltern);
    k->setIcon(alsQIcon(icon, kCastBlau, 14));
    k->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    k->setCursor(Qt::PointingHandCursor);
    k->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: 8px; color: %3;"
                                    " font-size: 11pt; font-weight: 600; padding: 3px 8px; }"
                                    "QToolButton:hover { background: %4; }")
                         .arg(castRgba(kCastBlau, 0.12), castRgba(kCastBlau, 0.4), kCastBlau.name(), castRgba(kCastBlau, 0.2)));
    return k;
}

QToolButton* castIconKnopf(Icon icon, const QColor& farbe, int groesse, QWidget* eltern) {
    auto* k = new QToolButton(eltern);
    k->setIcon(alsQIcon(icon, farbe, groesse));
    k->setIconSize(QSize(groesse, groesse));
    k->setAutoRaise(true);
    k->setCursor(Qt::PointingHandCursor);
    return k;
}

// Counts the markers of type "auftritt" that belong to the role by scanning the whole marker list
// once per call. Without a production the result is 0, which hides the entrance chip in the role
// box.
int auftritteVon(const AppState& s, const QString& roleId) {
    const Production* p = s.currentProduction();
    int n = 0;
    if (p)
        for (const TextbookMarker& m : p->textbookMarkers)
            if (m.type == u"auftritt" && m.roleId == roleId) ++n;
    return n;
}

// A plain area that runs an action when tapped.
class CastTipp : public QWidget {
public:
    explicit CastTipp(QWidget* eltern) : QWidget(eltern) {
        setCursor(Qt::PointingHandCursor);
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(3);
    }
    // May stay empty; a tap then does nothing. It is read at the moment of release, so it can be
    // set after construction.
    std::function<void()> tipp;
    // The cast holds because the constructor installs a QHBoxLayout. Giving this widget another
    // kind of layout would make it invalid.
    QHBoxLayout* reihe() const { return static_cast<QHBoxLayout*>(layout()); }

protected:
    // Accepting the press keeps it from travelling up to the parent widgets. The action itself
    // waits for the release, so dragging off the area before letting go cancels it.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && tipp) {
            // The action may rebuild or close the dialog that holds this widget.
            auto a = tipp;
            // Calls the local copy: if the action destroys this widget, its tipp member goes with
            // it, but the closure being run stays alive until it returns. Nothing after this call
            // may touch members.
            a();
        }
    }
};

// A text field that reports when the typing ends by the focus going elsewhere.
class CastFeld : public StandFeld {
public:
    explicit CastFeld(QWidget* eltern) : StandFeld(eltern) {}
    // Runs on every loss of focus, whether or not the text was changed, so the handler must cope
    // with an unchanged value.
    std::function<void()> verlassen;

protected:
    // The handler runs before StandFeld gets the event, so the typed value is already committed
    // when the base class reacts to the lost focus. The handler is copied first for the same
    // reason as in CastTipp.
    void focusOutEvent(QFocusEvent* e) override {
        if (verlassen) {
            auto v = verlassen;
            v();
        }
        StandFeld::focusOutEvent(e);
    }
};

// With rahmenlos the field looks like plain text in the box until it is clicked. The font is set
// apart from the style sheet, which carries only the colour and, if wanted, the missing border.
void feldStil(QLineEdit* f, qreal pt, int gewicht, const QColor& farbe, bool rahmenlos) {
    f->setFont(castSchrift(f, pt, gewicht));
    f->setStyleSheet(QStringLiteral("QLineEdit { color: %1; %2 }")
                         .arg(farbe.name(), rahmenlos ? QStringLiteral("border: none; background: transparent;")
                                                      : QString()));
}

}  // namespace

// ---- Pure helpers ---------------------------------------------------------------------

QString besetzungPunktKey(const QString& roleId, int n) {
    // Builds the object name of a dot, for example "besetzung-punkt-r1-0" for the first cast of
    // role "r1". CastPunkt::zeigen() uses it, so a dot that is rebound to another cast number is
    // renamed too.
    return QStringLiteral("besetzung-punkt-") + roleId + QLatin1Char('-') + QString::number(n);
}

// Short label for a role: its first letter in upper case, or two letters when several roles share
// that letter. With Hamlet, Horatio and Ophelia the results are "Ha", "Ho" and "O". A blank name
// gives "?". Two letters are not unique either: Hamlet and Hans would both read "Ha".
QString roleToken(const QList<Role>& roles, const Role& role) {
    const QString name = role.name.trimmed();
    if (name.isEmpty()) return QStringLiteral("?");
    const QString buchstabe = name.left(1).toUpper();
    // The role itself is part of the list and is counted as well, which is why the test below asks
    // for at least 2. A one-letter name keeps its single letter even when others share it.
    int gleich = 0;
    for (const Role& r : roles) {
        const QString n = r.name.trimmed();
        if (!n.isEmpty() && n.left(1).toUpper() == buchstabe) ++gleich;
    }
    if (gleich >= 2 && name.size() >= 2) return buchstabe + name.mid(1, 1).toLower();
    return buchstabe;
}

// Steps to the next palette colour and wraps around: index 3 leads to 4, index 11 back to 0. A
// colour that is not in the palette, such as one from elsewhere, starts the cycle again at index
// 0.
int64_t naechsteRollenFarbe(int64_t farbe) {
    for (int i = 0; i < kPaletteGroesse; ++i)
        if (rollenFarbe(i) == farbe) return rollenFarbe((i + 1) % kPaletteGroesse);
    return rollenFarbe(0);
}

// ---- The dot of one cast ------------------------------------------------------------

class CastPunkt : public QWidget {
public:
    CastPunkt(AppState& s, QWidget* eltern) : QWidget(eltern), state_(s) {
        setFixedSize(22, 16);  // a circle of 16 with 6 of space to its right
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the dot when the pointer enters or leaves. paintEvent() reads
        // underMouse() for the ring colour, and without this attribute the ring would not change
        // on hover.
        setAttribute(Qt::WA_Hover);
    }
    // Binds the dot to a role and a cast number and copies what painting needs. The dot keeps no
    // reference to the Role, since the list that holds it can change between refreshes, so this
    // must be called again after each change.
    void zeigen(const Role& r, int n) {
        roleId_ = r.id;
        n_ = n;
        // The colour is stored as a 64-bit integer; the low 32 bits are taken as ARGB. fromRgba()
        // keeps the alpha byte, so a value without one would paint fully transparent.
        farbe_ = QColor::fromRgba(QRgb(uint32_t(r.color)));
        aktiv_ = r.besetzungAktiv == n;
        setObjectName(besetzungPunktKey(r.id, n));
        setToolTip(state_.waehle(QStringLiteral("Heute im Einsatz"), QStringLiteral("On tonight")));
        update();
    }
    bool aktiv() const { return aktiv_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF kreis(1, 1, 14, 14);
        if (aktiv_) {
            p.setPen(QPen(farbe_, 2));
            p.setBrush(farbe_);
            p.drawEllipse(kreis);
            p.setPen(Qt::white);
            p.setFont(iconSchrift(9));
            p.drawText(kreis, Qt::AlignCenter, iconText(ic::check));
        } else {
            p.setPen(QPen(underMouse() ? farbe_ : castRand(), 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(kreis);
        }
    }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Only the state is told which cast plays. The dot does not flip aktiv_ itself; the tick
        // moves when the refresh calls zeigen() on the dots of the role.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            Ops::setzeBesetzung(state_, roleId_, n_);
    }

private:
    AppState& state_;
    QString roleId_;
    int n_ = 0;
    QColor farbe_;
    bool aktiv_ = false;
};

// ---- The ensemble menu of one cast ------------------------------------------------------

namespace {

// Sets `name` as cast `n` of the role: the first cast directly, an alternate through
// its list.
void castSetzen(AppState& s, const QString& roleId, int n, const QString& name) {
    // The role is looked up by id at the time of the click, since the menu may have been filled
    // long before and the role may be gone by then.
    Role* r = Ops::roleById(s, roleId);
    if (!r) return;
    Ops::RollenAenderung a;
    if (n == 0) {
        a.actor = name;
    } else {
        // An alternate can only be replaced here, not added: with two alternates, n = 2 writes
        // index 1 and n = 3 is dropped. The caller must not pass a negative n, as the index is n -
        // 1.
        if (n > r->zweitbesetzung.size()) return;
        QStringList liste = r->zweitbesetzung;
        liste[n - 1] = name;
        a.zweitbesetzung = liste;
    }
    Ops::updateRole(s, roleId, a);
}

// Fills the ensemble menu of a button for cast n of a role. The menu is created on the first call
// and reused afterwards, so repeated refreshes do not pile up menus under the button.
void ensembleMenuFuellen(QToolButton* knopf, CastManagerDialog* d, const QString& roleId, int n) {
    QMenu* menu = knopf->menu();
    if (!menu) {
        menu = new QMenu(knopf);
        knopf->setMenu(menu);
        knopf->setPopupMode(QToolButton::InstantPopup);
    }
    // Clearing deletes the actions the menu owns and their connections with them. Without it,
    // every refresh would append the whole ensemble once more.
    menu->clear();
    menu->setFont(castSchrift(menu, 12.5));
    for (const auto& [text, name] : d->ensembleEintraege()) {
        // Long entries are cut to 320 pixels for display only. The object name and the click
        // handler use the full bare name, so the shortened text never reaches the role.
        QAction* a = menu->addAction(menu->fontMetrics().elidedText(text, Qt::ElideRight, 320));
        a->setObjectName(QStringLiteral("ensemble-") + name);
        AppState* s = &d->state();
        // The dialog is the context object, so the connection ends with it. Role id, cast number
        // and name are captured by value because the loop variables and the caller's strings are
        // gone when the click comes.
        QObject::connect(a, &QAction::triggered, d, [s, roleId, n, name] { castSetzen(*s, roleId, n, name); });
    }
    knopf->setToolTip(d->state().waehle(QStringLiteral("Aus festem Ensemble wählen"),
                                        QStringLiteral("Pick from the resident ensemble")));
}

}  // namespace

// ---- The row of one alternate cast --------------------------------------------------------

class CastZweitZeile : public QWidget {
public:
    // Creates the widgets of the row but leaves it without content. zeigen() has to follow before
    // use, as it sets the cast number, the texts and the object names.
    CastZweitZeile(CastManagerDialog* d, const QString& roleId, QWidget* eltern)
        : QWidget(eltern), d_(d), state_(d->state()), roleId_(roleId) {
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(38, 3, 0, 0);
        l->setSpacing(0);
        punkt_ = new CastPunkt(state_, this);
        l->addWidget(punkt_);
        label_ = new QLabel(this);
        label_->setFixedWidth(76);
        label_->setFont(castSchrift(label_, 10.5, 700));
        l->addWidget(label_);
        feld_ = new CastFeld(this);
        feldStil(feld_, 12, 400, castGrau(), true);
        l->addWidget(feld_, 1);
        // Each keystroke goes straight into the role without updateRole(), so typing does not set
        // off a change of its own. textEdited fires for user input only, so filling the field from
        // the state does not write back. The size check covers a list that became shorter than
        // this row's number.
        connect(feld_, &QLineEdit::textEdited, this, [this](const QString& t) {
            if (Role* r = Ops::roleById(state_, roleId_); r && n_ <= r->zweitbesetzung.size()) r->zweitbesetzung[n_ - 1] = t;
        });
        connect(feld_, &QLineEdit::returnPressed, this, [this] { uebernehmen(); });
        feld_->verlassen = [this] { uebernehmen(); };
        ensemble_ = castIconKnopf(ic::groups, castGrau(), 14, this);
        l->addWidget(ensemble_);
        // The callback reads n_ when it is clicked, not when it is built, so it removes the cast
        // the row currently stands for even after the rows were renumbered.
        loeschen_ = new DeleteButton([this] { Ops::removeBesetzung(state_, roleId_, n_); }, QString(), 13, this);
        l->addWidget(loeschen_);
    }

    // Points the row at cast n, which starts at 1 here. The visible label counts from 1 for the
    // main cast, so the first alternate (n = 1) reads "Besetzung 2".
    void zeigen(const Role& r, int n, bool ensemble) {
        n_ = n;
        setObjectName(QStringLiteral("besetzung-zeile-") + r.id + QLatin1Char('-') + QString::number(n));
        feld_->setObjectName(QStringLiteral("besetzung-feld-") + r.id + QLatin1Char('-') + QString::number(n));
        punkt_->zeigen(r, n);
        label_->setText(state_.waehle(QStringLiteral("Besetzung "), QStringLiteral("Cast ")) + QString::number(n + 1));
        label_->setStyleSheet(QStringLiteral("color: %1;").arg(castGrau().name()));
        feld_->setPlaceholderText(state_.waehle(QStringLiteral("Darsteller"), QStringLiteral("Actor")));
        feldSetzen(r.zweitbesetzung.value(n - 1));
        ensemble_->setVisible(ensemble);
        if (ensemble) ensembleMenuFuellen(ensemble_, d_, r.id, n);
        loeschen_->setObjectName(QStringLiteral("besetzung-weg-") + r.id + QLatin1Char('-') + QString::number(n));
        loeschen_->setToolTip(state_.waehle(QStringLiteral("Diese Besetzung entfernen"), QStringLiteral("Remove this cast")));
    }

private:
    void feldSetzen(const QString& wert) {
        // Worked out before setStand(), because afterwards the old and new values could no longer
        // be compared. The cursor moves to the end only for a changed value in a field that is not
        // being edited; otherwise every refresh would pull it away from the user.
        const bool neu = feld_->stand() != wert || (!feld_->wirdBearbeitet() && feld_->text() != wert);
        feld_->setStand(wert);
        if (neu && !feld_->wirdBearbeitet()) feld_->setCursorPosition(int(wert.size()));
    }
    // The typed text is already in the role, so this reads the list back and passes it to
    // updateRole() to make the edit official. Return followed by a loss of focus runs it twice
    // with the same list.
    void uebernehmen() {
        const Role* r = Ops::roleById(state_, roleId_);
        if (!r) return;
        Ops::RollenAenderung a;
        a.zweitbesetzung = r->zweitbesetzung;
        Ops::updateRole(state_, roleId_, a);
    }

    CastManagerDialog* d_;
    AppState& state_;
    QString roleId_;
    // Cast number of this row, 1 or higher; the matching entry is zweitbesetzung[n_ - 1].
    int n_ = 1;
    CastPunkt* punkt_;
    QLabel* label_;
    CastFeld* feld_;
    QToolButton* ensemble_;
    DeleteButton* loeschen_;
};

// ---- The box of one role --------------------------------------------------------------------

class CastRolleBox : public QFrame {
public:
    // Builds the box for one role, which stays the same for the life of the box. Handlers keep
    // only the id and fetch the Role anew each time, because a stored pointer could dangle once
    // the role list changes. Texts, colours and visibility come from zeigen().
    CastRolleBox(CastManagerDialog* d, const QString& roleId)
        : QFrame(d), d_(d), state_(d->state()), roleId_(roleId) {
        setObjectName(QStringLiteral("besetzung-rolle-") + roleId);
        auto* aussen = new QVBoxLayout(this);
        aussen->setContentsMargins(11, 8, 8, 8);  // 3 of the left edge plus 8 inside
        aussen->setSpacing(0);
        auto* reihe = new QHBoxLayout;
        reihe->setSpacing(6);
        aussen->addLayout(reihe);
        // Empty at first; zeigen() adds one row per alternate cast below the main line.
        zweit_ = new QVBoxLayout;
        zweit_->setSpacing(0);
        aussen->addLayout(zweit_);

        token_ = new CastTipp(this);
        token_->setObjectName(QStringLiteral("besetzung-token-") + roleId);
        token_->setFixedSize(28, 28);
        token_->tipp = [this] {
            if (const Role* r = Ops::roleById(state_, roleId_)) {
                Ops::RollenAenderung a;
                a.color = naechsteRollenFarbe(r->color);
                Ops::updateRole(state_, roleId_, a);
            }
        };
        reihe->addWidget(token_);

        art_ = new CastTipp(this);
        art_->setObjectName(QStringLiteral("besetzung-art-") + roleId);
        artIcon_ = new QLabel(art_);
        artIcon_->setFont(iconSchrift(16));
        art_->reihe()->addWidget(artIcon_);
        art_->tipp = [this] {
            if (const Role* r = Ops::roleById(state_, roleId_)) {
                Ops::RollenAenderung a;
                a.gruppe = !r->gruppe;
                Ops::updateRole(state_, roleId_, a);
            }
        };
        reihe->addWidget(art_);

        name_ = new CastFeld(this);
        name_->setObjectName(QStringLiteral("besetzung-name-") + roleId);
        feldStil(name_, 13, 600, AppTheme::aktuell().text, true);
        // Same scheme as in the alternate rows: typing changes the role directly, and
        // nameUebernehmen() follows on Return or when the focus leaves.
        connect(name_, &QLineEdit::textEdited, this, [this](const QString& t) {
            if (Role* r = Ops::roleById(state_, roleId_)) r->name = t;
        });
        connect(name_, &QLineEdit::returnPressed, this, [this] { nameUebernehmen(); });
        name_->verlassen = [this] { nameUebernehmen(); };
        reihe->addWidget(name_, 1);

        auto* trenner = new QFrame(this);
        trenner->setFixedSize(1, 20);
        trenner->setStyleSheet(QStringLiteral("background: %1;").arg(castRand().name()));
        reihe->addWidget(trenner);

        punkt0_ = new CastPunkt(state_, this);
        reihe->addWidget(punkt0_);

        staerke_ = new CastFeld(this);
        staerke_->setObjectName(QStringLiteral("besetzung-staerke-") + roleId);
        staerke_->setFixedWidth(54);
        staerke_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // This is a hint for on-screen keyboards, not a filter. Letters can still be typed on a
        // hardware keyboard, so the handler below checks the conversion.
        staerke_->setInputMethodHints(Qt::ImhDigitsOnly);
        // A size is stored when its edit ends: "1" on the way to "12" is no size.
        staerke_->setBeimBeenden([this](const QString& t) {
            // An empty or unreadable text is stored as 0, and zeigen() shows 0 as an empty field.
            // So "12" is stored as 12, while "" and "abc" both clear the size.
            bool ok = false;
            const qlonglong v = t.trimmed().toLongLong(&ok);
            Ops::RollenAenderung a;
            a.staerke = ok ? v : 0;
            Ops::updateRole(state_, roleId_, a);
        });
        reihe->addWidget(staerke_);

        actor_ = new CastFeld(this);
        actor_->setObjectName(QStringLiteral("besetzung-actor-") + roleId);
        feldStil(actor_, 12, 400, castGrau(), true);
        connect(actor_, &QLineEdit::textEdited, this, [this](const QString& t) {
            if (Role* r = Ops::roleById(state_, roleId_)) r->actor = t;
        });
        connect(actor_, &QLineEdit::returnPressed, this, [this] { actorUebernehmen(); });
        actor_->verlassen = [this] { actorUebernehmen(); };
        reihe->addWidget(actor_, 1);

        ensemble_ = castIconKnopf(ic::groups, castGrau(), 14, this);
        ensemble_->setObjectName(QStringLiteral("besetzung-ensemble-") + roleId);
        reihe->addWidget(ensemble_);

        plus_ = castIconKnopf(ic::person_add, castGrau(), 15, this);
        plus_->setObjectName(QStringLiteral("besetzung-plus-") + roleId);
        connect(plus_, &QToolButton::clicked, this, [this] { Ops::addBesetzung(state_, roleId_); });
        reihe->addWidget(plus_);

        auftritte_ = new CastTipp(this);
        auftritte_->setObjectName(QStringLiteral("besetzung-auftritte-") + roleId);
        auftritte_->reihe()->setContentsMargins(6, 1, 6, 1);
        auftritteIcon_ = new QLabel(iconText(ic::directions_walk), auftritte_);
        auftritteIcon_->setFont(iconSchrift(13));
        auftritte_->reihe()->addWidget(auftritteIcon_);
        auftritteZahl_ = new QLabel(auftritte_);
        auftritteZahl_->setFont(castSchrift(auftritteZahl_, 11, 700));
        auftritte_->reihe()->addWidget(auftritteZahl_);
        auftritte_->tipp = [this] { d_->zurRolle(roleId_); };
        reihe->addWidget(auftritte_);

        weg_ = castIconKnopf(ic::close, castGrau(), 14, this);
        weg_->setObjectName(QStringLiteral("besetzung-entfernen-") + roleId);
        connect(weg_, &QToolButton::clicked, this, [this] { Ops::removeRole(state_, roleId_); });
        reihe->addWidget(weg_);
    }

    // Brings the whole box in line with the role. It does nothing when the production or the role
    // is missing, so a late refresh for a removed role does no harm.
    void zeigen() {
        const Production* p = state_.currentProduction();
        const Role* r = Ops::roleById(state_, roleId_);
        if (!p || !r) return;
        const QColor farbe = QColor::fromRgba(QRgb(uint32_t(r->color)));
        farbe_ = farbe;
        const bool ensemble = !d_->ensembleEintraege().isEmpty();

        // The label depends on all roles, not just this one: adding Horatio turns the existing "H"
        // of Hamlet into "Ha". That is why it is worked out on every refresh.
        const QString token = roleToken(p->roles, *r);
        // The token is replaced only when its letters or its colour differ, since refreshes are
        // frequent and most leave both alone.
        if (!glyph_ || glyph_->glyph() != token || glyph_->farbe() != farbe) {
            delete glyph_;
            glyph_ = new GlyphToken(token, std::nullopt, farbe, false, 28, token_);
            // Lets clicks pass through to token_, whose tipp changes the colour. Otherwise the
            // glyph would cover the area and receive them itself.
            glyph_->setAttribute(Qt::WA_TransparentForMouseEvents);
            token_->reihe()->addWidget(glyph_);
        }
        token_->setToolTip(state_.waehle(QStringLiteral("Farbe wechseln"), QStringLiteral("Change colour")));

        artIcon_->setText(iconText(r->gruppe ? ic::groups : ic::person_outline));
        artIcon_->setStyleSheet(QStringLiteral("color: %1;").arg(r->gruppe ? farbe.name() : castGrau().name()));
        art_->setToolTip(r->gruppe ? state_.waehle(QStringLiteral("Gruppe, etwa Chor oder Statisterie"),
                                                   QStringLiteral("Group, e.g. chorus or extras"))
                                   : QStringLiteral("Person"));

        name_->setPlaceholderText(state_.waehle(QStringLiteral("Rolle"), QStringLiteral("Role")));
        feldSetzen(name_, r->name);

        // With a single cast there is nothing to choose, so the first dot appears only once an
        // alternate exists. Groups do not show it at all.
        punkt0_->setVisible(!r->gruppe && !r->zweitbesetzung.isEmpty());
        punkt0_->zeigen(*r, 0);

        staerke_->setVisible(r->gruppe);
        staerke_->setPlaceholderText(state_.waehle(QStringLiteral("Stärke"), QStringLiteral("Size")));
        // A size of 0 means that none is given; it leaves the field empty so that the placeholder
        // can be seen.
        feldSetzen(staerke_, r->staerke > 0 ? QString::number(r->staerke) : QString());

        actor_->setPlaceholderText(state_.waehle(QStringLiteral("Darsteller"), QStringLiteral("Actor")));
        feldSetzen(actor_, r->actor);

        ensemble_->setVisible(ensemble);
        if (ensemble) ensembleMenuFuellen(ensemble_, d_, r->id, 0);

        plus_->setToolTip(state_.waehle(QStringLiteral("Weitere Besetzung"), QStringLiteral("Another cast")));

        // Without a jump target the markers are not counted and the chip stays hidden, since its
        // only use is to jump. A role without entrances hides it as well.
        const int auftritte = d_->mitSprung() ? auftritteVon(state_, r->id) : 0;
        auftritte_->setVisible(auftritte > 0);
        if (auftritte > 0) {
            auftritteZahl_->setText(QString::number(auftritte));
            auftritteIcon_->setStyleSheet(QStringLiteral("color: %1;").arg(farbe.name()));
            auftritteZahl_->setStyleSheet(QStringLiteral("color: %1;").arg(farbe.name()));
            auftritte_->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 10px; }")
                                          .arg(auftritte_->objectName(), castRgba(farbe, 0.15)));
            auftritte_->setToolTip(
                AppLocalizations::of(this).anzahl(auftritte, QStringLiteral("%1 Auftritt, zum ersten springen"),
                                                  QStringLiteral("%1 Auftritte, zum ersten springen"),
                                                  QStringLiteral("%1 entrance, jump to the first"),
                                                  QStringLiteral("%1 entrances, jump to the first")));
        }

        // Adjusts the number of rows at the end of the list and rebinds all of them below, instead
        // of rebuilding. If the first of three alternates is removed, the last row widget is
        // deleted and the other two now show casts 1 and 2. Deleting a row also takes it out of
        // the layout.
        const int anzahl = int(r->zweitbesetzung.size());
        while (zweitZeilen_.size() > anzahl) delete zweitZeilen_.takeLast();
        while (zweitZeilen_.size() < anzahl) {
            auto* z = new CastZweitZeile(d_, roleId_, this);
            zweit_->addWidget(z);
            zweitZeilen_.append(z);
        }
        for (int n = 1; n <= anzahl; ++n) zweitZeilen_[n - 1]->zeigen(*r, n, ensemble);
        // farbe_ is painted by paintEvent(), not by a child widget, so a new colour needs an
        // explicit repaint.
        update();
    }

    QWidget* auftrittChip() const { return auftritte_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The clip to the rounded outline comes before both fills, so the coloured strip on the
        // left follows the corners instead of sticking out of them.
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 8, 8);
        p.setClipPath(box);
        p.fillRect(rect(), castFlaeche());
        p.fillRect(QRect(0, 0, 3, height()), farbe_);
    }

private:
    // Here too the comparison comes before setStand(), which may change the text. Fields in use
    // keep their cursor; others get it at the end when the value changed.
    static void feldSetzen(StandFeld* f, const QString& wert) {
        const bool neu = !f->wirdBearbeitet() && f->text() != wert;
        f->setStand(wert);
        if (neu) f->setCursorPosition(int(wert.size()));
    }
    // Sends the name that typing has already put into the role through updateRole(). The role may
    // have been removed before the focus left the field, hence the check.
    void nameUebernehmen() {
        const Role* r = Ops::roleById(state_, roleId_);
        if (!r) return;
        Ops::RollenAenderung a;
        a.name = r->name;
        Ops::updateRole(state_, roleId_, a);
    }
    void actorUebernehmen() {
        const Role* r = Ops::roleById(state_, roleId_);
        if (!r) return;
        Ops::RollenAenderung a;
        a.actor = r->actor;
        Ops::updateRole(state_, roleId_, a);
    }

    CastManagerDialog* d_;
    AppState& state_;
    QString roleId_;
    QColor farbe_;
    CastTipp* token_;
    // Null until the first zeigen(), which creates it and later replaces it as needed.
    GlyphToken* glyph_ = nullptr;
    CastTipp* art_;
    QLabel* artIcon_;
    CastFeld* name_;
    CastPunkt* punkt0_;
    CastFeld* staerke_;
    CastFeld* actor_;
    QToolButton* ensemble_;
    QToolButton* plus_;
    CastTipp* auftritte_;
    QLabel* auftritteIcon_;
    QLabel* auftritteZahl_;
    QToolButton* weg_;
    QVBoxLayout* zweit_;
    // Entry i shows cast i + 1. The order has to match zweit_, so rows are added and removed only
    // at the end.
    QList<CastZweitZeile*> zweitZeilen_;
};

// ---- The dialog's content ------------------------------------------------------------------

CastManagerDialog::CastManagerDialog(AppState& state, std::function<void(const QString&)> onJumpToRole, QWidget* parent)
    : StandAnsicht(parent), state_(state), onJumpToRole_(std::move(onJumpToRole)) {
    // The constructor builds the fixed skeleton of title row, empty hint, scrolling list and
    // explanation. What depends on the data or the language is set in aufbauen(), which runs again
    // on later changes.
    setObjectName(QStringLiteral("besetzung-inhalt"));
    setFixedSize(kBreite, kHoehe);
    auto* s = new QVBoxLayout(this);
    s->setContentsMargins(0, 0, 0, 0);
    s->setSpacing(10);

    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(6);
    auto* icon = new QLabel(iconText(ic::groups), this);
    icon->setFont(iconSchrift(18));
    icon->setStyleSheet(QStringLiteral("color: %1;").arg(kCastBlau.name()));
    kopf->addWidget(icon);
    titel_ = new QLabel(this);
    titel_->setFont(castSchrift(titel_, 15, 700));
    kopf->addWidget(titel_, 1);
    auto* ensemble = castTitelKnopf(ic::groups, this);
    ensemble->setObjectName(QStringLiteral("besetzung-ensemble"));
    connect(ensemble, &QToolButton::clicked, this, &CastManagerDialog::ensembleUebernehmen);
    ensemble_ = ensemble;
    kopf->addWidget(ensemble_);
    alleAuf_ = new QToolButton(this);
    alleAuf_->setObjectName(QStringLiteral("besetzung-alle-auf"));
    alleAuf_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    alleAuf_->setPopupMode(QToolButton::InstantPopup);
    // The menu is created once and stays with the button; aufbauen() only replaces its entries.
    alleAuf_->setMenu(new QMenu(alleAuf_));
    kopf->addWidget(alleAuf_);
    auto* gruppe = castTitelKnopf(ic::groups, this);
    gruppe->setObjectName(QStringLiteral("besetzung-gruppe-neu"));
    connect(gruppe, &QToolButton::clicked, this, [this] { rolleAnlegen(true); });
    gruppeNeu_ = gruppe;
    kopf->addWidget(gruppeNeu_);
    auto* rolle = castTitelKnopf(ic::add, this);
    rolle->setObjectName(QStringLiteral("besetzung-rolle-neu"));
    connect(rolle, &QToolButton::clicked, this, [this] { rolleAnlegen(false); });
    rolleNeu_ = rolle;
    kopf->addWidget(rolleNeu_);
    s->addLayout(kopf);

    leer_ = new QWidget(this);
    leer_->setObjectName(QStringLiteral("besetzung-leer"));
    auto* ll = new QVBoxLayout(leer_);
    ll->addStretch(1);
    auto* leerIcon = new QLabel(iconText(ic::person_add), leer_);
    leerIcon->setFont(iconSchrift(40));
    leerIcon->setAlignment(Qt::AlignCenter);
    leerIcon->setStyleSheet(QStringLiteral("color: %1;").arg(castRgba(castGrau(), 0.4)));
    ll->addWidget(leerIcon);
    leerTitel_ = new QLabel(leer_);
    leerTitel_->setFont(castSchrift(leerTitel_, 13));
    leerTitel_->setAlignment(Qt::AlignCenter);
    ll->addWidget(leerTitel_);
    leerText_ = new QLabel(leer_);
    leerText_->setFont(castSchrift(leerText_, 11));
    leerText_->setAlignment(Qt::AlignCenter);
    leerText_->setWordWrap(true);
    leerText_->setStyleSheet(QStringLiteral("color: %1;").arg(castGrau().name()));
    ll->addWidget(leerText_);
    ll->addStretch(1);
    s->addWidget(leer_, 1);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Has no parent here because setWidget() below hands it to the scroll area, which then owns
    // it.
    auto* innen = new QWidget;
    liste_ = new QVBoxLayout(innen);
    liste_->setContentsMargins(0, 0, 0, 0);
    liste_->setSpacing(6);
    // Takes up the height that is left over, so a few roles are not stretched across the whole
    // list area.
    liste_->addStretch(1);
    scroll->setWidget(innen);
    listeBereich_ = scroll;
    s->addWidget(scroll, 1);

    erklaerung_ = new QWidget(this);
    erklaerung_->setObjectName(QStringLiteral("besetzung-erklaerung"));
    auto* el = new QHBoxLayout(erklaerung_);
    el->setContentsMargins(0, 0, 0, 0);
    el->setSpacing(4);
    auto* eIcon = new QLabel(iconText(ic::info_outline), erklaerung_);
    eIcon->setFont(iconSchrift(12));
    eIcon->setStyleSheet(QStringLiteral("color: %1;").arg(castGrau().name()));
    el->addWidget(eIcon);
    erklaerungText_ = new QLabel(erklaerung_);
    erklaerungText_->setWordWrap(true);
    erklaerungText_->setFont(castSchrift(erklaerungText_, 10.5));
    erklaerungText_->setStyleSheet(QStringLiteral("color: %1;").arg(castGrau().name()));
    el->addWidget(erklaerungText_, 1);
    s->addWidget(erklaerung_);

    boxen_ = std::make_unique<IdListe<CastRolleBox>>(
        liste_, [this](const QString& id) { return new CastRolleBox(this, id); },
        [](CastRolleBox* b, const QString&) { b->zeigen(); });
    // Roles and their marks; not cue fields, titles, notes or another tab.
    folgen(&state_, &AppState::changed,
           ~quint32(Aenderung::Reiter | Aenderung::Cues | Aenderung::CueListe | Aenderung::Titel | Aenderung::Notizen));
    // The first fill comes last, because aufbauen() writes to all the widgets above and needs
    // boxen_ to exist.
    sofortAufbauen();
}

// Defaulted in this source file because CastRolleBox is a complete type only here, and the
// destructor is where boxen_ is destroyed.
CastManagerDialog::~CastManagerDialog() = default;

// Finds the box by the object name its constructor sets, so the prefix has to be the same in both
// places. Returns null if the role has no box.
CastRolleBox* CastManagerDialog::box(const QString& roleId) const {
    return findChild<CastRolleBox*>(QStringLiteral("besetzung-rolle-") + roleId);
}

// Pairs of menu text and bare name in the order of the house profile. A person " Anna " with the
// function "Tenor" gives "Anna · Tenor" for display and "Anna" for the role; without a function
// both are "Anna". Blank names are left out, duplicates stay.
QList<std::pair<QString, QString>> CastManagerDialog::ensembleEintraege() const {
    QList<std::pair<QString, QString>> liste;
    for (const HousePerson& person : state_.houseProfile.ensemble) {
        const QString name = person.name.trimmed();
        if (name.isEmpty()) continue;
        const QString funktion = person.funktion.trimmed();
        liste.append({funktion.isEmpty() ? name : name + QStringLiteral(" · ") + funktion, name});
    }
    return liste;
}

// Refreshes everything outside the boxes, then passes the role ids on to the box list. It has to
// cope with a missing production, in which case no ids are collected and the empty hint shows in
// place of the list.
void CastManagerDialog::aufbauen() {
    const Production* p = state_.currentProduction();
    const int tief = Ops::besetzungenTief(state_);
    const bool ensemble = !ensembleEintraege().isEmpty();

    titel_->setText(state_.waehle(QStringLiteral("Besetzung"), QStringLiteral("Cast")));
    ensemble_->setVisible(ensemble);
    // The member has a more general type than the button behind it. The cast is valid because the
    // constructor stores the result of castTitelKnopf() there; the same holds for gruppeNeu_ and
    // rolleNeu_ below.
    auto* ens = static_cast<QToolButton*>(ensemble_);
    ens->setText(QStringLiteral("Ensemble"));
    ens->setToolTip(state_.waehle(QStringLiteral("Festes Ensemble aus dem Haus-Profil übernehmen (nur fehlende)"),
                                  QStringLiteral("Take the resident ensemble from the house profile (only the missing ones)")));

    alleAuf_->setVisible(tief > 1);
    const QString imEinsatz = state_.waehle(QStringLiteral("Heute im Einsatz"), QStringLiteral("On tonight"));
    alleAuf_->setText(imEinsatz);
    alleAuf_->setToolTip(imEinsatz);
    alleAuf_->setIcon(alsQIcon(ic::swap_horiz, AppTheme::dunkel ? QColor(0x88, 0x87, 0x80) : QColor(0x5C, 0x5B, 0x56), 14));
    alleAuf_->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: 8px; color: %3;"
                                           " font-size: 11pt; font-weight: 600; padding: 3px 8px; }"
                                           "QToolButton::menu-indicator { image: none; }")
                                .arg(castFlaeche().name(), castRand().name(),
                                     (AppTheme::dunkel ? QColor(0x88, 0x87, 0x80) : QColor(0x5C, 0x5B, 0x56)).name()));
    QMenu* menu = alleAuf_->menu();
    // Removes the entries of the last refresh together with their connections, as the number of
    // casts and the language may have changed.
    menu->clear();
    menu->setFont(castSchrift(menu, 12.5));
    // With tief = 3 this adds "Alle auf Besetzung 1" to "3", carrying n = 0 to 2. With a depth of
    // 1 the menu stays empty, matching the hidden button.
    for (int n = 0; n < tief && tief > 1; ++n) {
        QAction* a = menu->addAction(state_.waehle(QStringLiteral("Alle auf Besetzung "), QStringLiteral("All to cast ")) +
                                     QString::number(n + 1));
        a->setObjectName(QStringLiteral("besetzung-alle-auf-") + QString::number(n));
        connect(a, &QAction::triggered, this, [this, n] { alleAufBesetzung(n); });
    }

    static_cast<QToolButton*>(gruppeNeu_)->setText(state_.waehle(QStringLiteral("Gruppe hinzufügen"), QStringLiteral("Add group")));
    static_cast<QToolButton*>(rolleNeu_)->setText(state_.waehle(QStringLiteral("Rolle"), QStringLiteral("Role")));

    QStringList ids;
    if (p)
        for (const Role& r : p->roles) ids.append(r.id);
    leer_->setVisible(ids.isEmpty());
    listeBereich_->setVisible(!ids.isEmpty());
    leerTitel_->setText(state_.waehle(QStringLiteral("Noch keine Rollen"), QStringLiteral("No roles yet")));
    leerText_->setText(state_.waehle(QStringLiteral("Mit „+ Rolle“ anlegen, dann Auftritte im Regiebuch markieren"),
                                     QStringLiteral("Create with “+ Role”, then mark entrances in the prompt book")));
    erklaerung_->setVisible(tief > 1);
    erklaerungText_->setText(state_.waehle(
        QStringLiteral("Wer heute Abend spielt, gilt im Regiebuch, in der Vorstellung und im Abendbericht."),
        QStringLiteral("Who plays tonight applies in the book, in the show and in the report.")));
    // The list works by id and uses the two callbacks from the constructor, one to create a box
    // and one to refill it through zeigen().
    boxen_->abgleichen(ids);
}

// The role is created with an empty name, so its box shows the placeholder until the user types
// one. Without a production there is nothing to add it to.
void CastManagerDialog::rolleAnlegen(bool gruppe) {
    if (!state_.currentProduction()) return;
    Ops::addRole(state_, QString(), gruppe);
}

// Shows a short notice through the host found for this widget. If there is none, the message is
// dropped without further effect, so nothing important may depend on it.
void CastManagerDialog::melden(const QString& text, const QString& schluessel) {
    if (HinweisHost* host = HinweisHost::von(this)) host->sofortZeigen(Hinweis{text, kMeldungMs, schluessel});
}

void CastManagerDialog::ensembleUebernehmen() {
    // The return value is the number of people newly taken over, and 0 selects the message that
    // all are already there.
    const int neu = state_.adoptHouseEnsemble();
    QString text;
    if (neu == 0)
        text = state_.waehle(QStringLiteral("Ensemble ist bereits vollständig in der Besetzung"),
                             QStringLiteral("The ensemble is already fully cast"));
    else
        text = AppLocalizations::of(this).anzahl(neu, QStringLiteral("%1 Person aus dem Ensemble übernommen"),
                                                 QStringLiteral("%1 Personen aus dem Ensemble übernommen"),
                                                 QStringLiteral("Took %1 person from the ensemble"),
                                                 QStringLiteral("Took %1 people from the ensemble"));
    melden(text, QStringLiteral("besetzung-ensemble-hinweis"));
}

void CastManagerDialog::alleAufBesetzung(int n) {
    // n counts from 0, as in the menu entries. The number of changed roles decides between the two
    // messages.
    const int geaendert = Ops::setzeBesetzungFuerAlle(state_, n);
    QString text;
    if (geaendert == 0)
        text = state_.waehle(QStringLiteral("Keine Rolle hat so viele Besetzungen"), QStringLiteral("No role has that many casts"));
    else
        text = AppLocalizations::of(this).anzahl(geaendert, QStringLiteral("%1 Rolle umbesetzt"), QStringLiteral("%1 Rollen umbesetzt"),
                                                 QStringLiteral("Recast %1 role"), QStringLiteral("Recast %1 roles"));
    melden(text, QStringLiteral("besetzung-alle-hinweis"));
}

// Closes the surrounding dialog first and jumps afterwards, so the target is not reached while a
// modal window still lies over it. Since accept() emits finished at once, the geschlossen callback
// runs before the jump.
void CastManagerDialog::zurRolle(const QString& roleId) {
    if (!onJumpToRole_) return;
    // A copy on the stack, so the jump no longer depends on this object once the dialog has been
    // closed.
    const auto sprung = onJumpToRole_;
    // If the content is itself the window, or sits in a window that is not a QDialog, nothing is
    // closed and only the jump happens. This path does not call persistAndNotify(), unlike
    // "Fertig".
    if (QWidget* fenster = window(); fenster && fenster != this) {
        if (auto* dlg = qobject_cast<QDialog*>(fenster)) dlg->accept();
    }
    sprung(roleId);
}

// ---- The window ----------------------------------------------------------------------------

namespace {

// Covers the window it stands over: the panel in the middle, a dimmed barrier around
// it; a press on the barrier closes without the last save.
class CastFenster : public QDialog {
public:
    CastFenster(QWidget* kontext)
        : QDialog(kontext ? kontext->window() : nullptr, Qt::FramelessWindowHint), durchsichtig_(fensterDurchsichtig()) {
        // Without composed transparency the barrier draws the window behind it itself.
        if (durchsichtig_) setAttribute(Qt::WA_TranslucentBackground);
        // The window deletes itself after closing. Whoever keeps the pointer returned by
        // showCastManagerDialog() has to guard it, for example with a QPointer.
        setAttribute(Qt::WA_DeleteOnClose);
        setModal(true);
        setObjectName(QStringLiteral("besetzung-dialog"));
        panel_ = new QWidget(this);
        panel_->setObjectName(QStringLiteral("besetzung-panel"));
        // Covers exactly the area of the parent window, so the barrier lies over all of it.
        // Without a parent the size is the content plus some room around it.
        if (QWidget* w = parentWidget()) setGeometry(w->geometry());
        else resize(CastManagerDialog::kBreite + 120, CastManagerDialog::kHoehe + 160);
    }
    QWidget* panel() const { return panel_; }

protected:
    void showEvent(QShowEvent* e) override {
        // Taken once the dialog's own size is settled: rendering the window behind also
        // brings its child windows, this one among them, up to date.
        if (!durchsichtig_ && parentWidget()) hinten_ = parentWidget()->grab();
        QDialog::showEvent(e);
    }
    // Keeps the panel at its preferred size in the middle: in a window of 1000 by 700 a panel of
    // 600 by 500 lands at 200, 100. The size hint comes from the panel's layout, which is filled
    // after construction, so an earlier event cannot place it properly.
    void resizeEvent(QResizeEvent*) override {
        panel_->adjustSize();
        const QSize g = panel_->sizeHint();
        panel_->setGeometry(QRect(QPoint((width() - g.width()) / 2, (height() - g.height()) / 2), g));
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!durchsichtig_) {
            // What the window behind shows, as it showed when the barrier came up.
            if (!hinten_.isNull()) p.drawPixmap(0, 0, hinten_);
            else p.fillRect(rect(), AppTheme::aktuell().hintergrund);
        }
        // The order matters: first the background if needed, then the dimming over everything, and
        // the panel's area last so that it stays bright.
        p.fillRect(rect(), QColor(0, 0, 0, 110));
        QPainterPath box;
        box.addRoundedRect(QRectF(panel_->geometry()), 14, 14);
        p.fillPath(box, AppTheme::dunkel ? QColor(0x24, 0x24, 0x24) : QColor(Qt::white));
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (!panel_->geometry().contains(e->position().toPoint())) {
            // A field that loses the focus by this tap commits its value first.
            if (QWidget* f = focusWidget()) f->clearFocus();
            // Closing here skips persistAndNotify() but undoes nothing: edits made so far are
            // already in the state.
            reject();
            return;
        }
        QDialog::mousePressEvent(e);
    }

private:
    QWidget* panel_;
    bool durchsichtig_;
    // Picture of the parent window, taken in showEvent(). Stays null when the window is
    // transparent or has no parent; in the opaque case paintEvent() then fills with the theme
    // background.
    QPixmap hinten_;
};

}  // namespace

// Opens the window and returns at once; it is modal, but show() does not block as exec() would.
// Results come through the callbacks. The state must outlive the window, because the content and
// the "Fertig" handler keep referring to it.
QDialog* showCastManagerDialog(QWidget* kontext, AppState& state, std::function<void(const QString&)> onJumpToRole,
                               std::function<void()> geschlossen) {
    auto* fenster = new CastFenster(kontext);
    auto* l = new QVBoxLayout(fenster->panel());
    l->setContentsMargins(20, 18, 20, 16);
    l->setSpacing(12);
    auto* inhalt = new CastManagerDialog(state, std::move(onJumpToRole), fenster->panel());
    l->addWidget(inhalt);
    auto* fuss = new QHBoxLayout;
    fuss->addStretch(1);
    auto* fertig = new QToolButton(fenster->panel());
    fertig->setObjectName(QStringLiteral("besetzung-fertig"));
    fertig->setText(state.waehle(QStringLiteral("Fertig"), QStringLiteral("Done")));
    fertig->setIcon(alsQIcon(ic::check, Qt::white, 16));
    fertig->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    fertig->setCursor(Qt::PointingHandCursor);
    // A tool button does not take the focus on a click by default. With this policy, pressing it
    // takes the focus from the field being edited, so that field commits its value before the
    // click handler saves.
    fertig->setFocusPolicy(Qt::StrongFocus);
    fertig->setStyleSheet(gefuelltStil(kCastBlau, QStringLiteral("border-radius: 8px; padding: 6px 14px; font-weight: 600;"), {},
                                       QStringLiteral("QToolButton")));
    AppState* s = &state;
    // Guarded because persistAndNotify() reaches listeners that might close the window; accept()
    // is then called only if it still exists.
    QPointer<CastFenster> f(fenster);
    QObject::connect(fertig, &QToolButton::clicked, fenster, [s, f] {
        s->persistAndNotify();
        if (f) f->accept();
    });
    fuss->addWidget(fertig);
    l->addLayout(fuss);
    // finished is emitted for accept and reject alike, so the callback runs after "Fertig", a
    // jump, Escape and a press on the barrier.
    if (geschlossen) QObject::connect(fenster, &QDialog::finished, fenster, [geschlossen](int) { geschlossen(); });
    fenster->show();
    fenster->resize(fenster->size());
    // Resizing to the current size sends no event, so one is delivered by hand. It makes
    // CastFenster::resizeEvent() centre the panel now that the layout holds all its content.
    QResizeEvent e(fenster->size(), fenster->size());
    QCoreApplication::sendEvent(fenster, &e);
    // Puts the starting focus on the button, so no name field opens in editing state.
    fertig->setFocus();
    return fenster;
}

}  // namespace kulisso
