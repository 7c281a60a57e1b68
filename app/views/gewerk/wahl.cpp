/*
 * Turns taps, typed metres and menu choices into writes to the state or calls to the owner of the
 * widget. The side picker and the metre field keep a fixture id, not a pointer, and look the
 * fixture up through `fixtureMitId` for each read, so `zeigen` can bind an existing row to another
 * fixture. Neither calls its own refresh after a write; `aktualisieren` or `zeigen` brings the
 * stored value in. The drop-down keeps no chosen value: it passes the picked one to its callback,
 * and its face changes with `setText`.
 */
#include "views/gewerk/wahl.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "utils/licht/zugplan.h"
#include "utils/zeichnen/baender.h"
#include "views/gewerk/angaben.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/stil/gewerk_farbe.h"
#include "views/stil/icons.h"
#include "views/stil/punkte.h"
#include "views/stil/theme.h"

#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QFrame>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace kulisso {

// The result points into the production's own list, so it is looked up anew for each use and not
// kept across a change to the state. Callers have to handle null, which stands for no current
// production as well as an unknown id.
const Fixture* fixtureMitId(const AppState& state, const QString& id) {
    const Production* p = state.currentProduction();
    if (!p) return nullptr;
    for (const Fixture& f : p->fixtures)
        if (f.id == id) return &f;
    return nullptr;
}

// ---------------------------------------------------------------- _SeitenWahl

namespace {

// One side button; paints itself from its selected flag and the hover state.
class SeitenKnopf : public Hoverable {
public:
    SeitenKnopf(const QString& code, bool breit, QWidget* parent) : Hoverable(parent), code_(code), breit_(breit) {
        setDruckSkala(0.97);
        setZeiger(Qt::PointingHandCursor);
        if (breit_) {
            setMinimumHeight(30);
            setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        } else {
            setFixedSize(24, 30);
        }
    }
    void setGewaehlt(bool gewaehlt) {
        // Repaints only on a real change; `bauen` calls this for each button on every refresh.
        if (gewaehlt == gewaehlt_) return;
        gewaehlt_ = gewaehlt;
        update();
    }
    bool gewaehlt() const { return gewaehlt_; }
    QString code() const { return code_; }
    // The code is the value compared with the fixture's side and stays the same in every language;
    // only the face is translated. The compact button for "M" reads "M" in German and "C" in
    // English.
    QString gesicht() const {
        const AppLocalizations& l = AppLocalizations::of(this);
        if (code_ == u"L") return breit_ ? l.waehle(QStringLiteral("Links"), QStringLiteral("Left")) : QStringLiteral("L");
        if (code_ == u"R") return breit_ ? l.waehle(QStringLiteral("Rechts"), QStringLiteral("Right")) : QStringLiteral("R");
        return breit_ ? l.waehle(QStringLiteral("Mitte"), QStringLiteral("Centre"))
                      : l.waehle(QStringLiteral("M"), QStringLiteral("C"));
    }
    QString tipp() const {
        const AppLocalizations& l = AppLocalizations::of(this);
        if (code_ == u"L") return l.waehle(QStringLiteral("links"), QStringLiteral("left"));
        if (code_ == u"R") return l.waehle(QStringLiteral("rechts"), QStringLiteral("right"));
        return l.waehle(QStringLiteral("Mitte"), QStringLiteral("Centre"));
    }
    QSize sizeHint() const override { return {breit_ ? 60 : 24, 30}; }

protected:
    void malen(QPainter& p) override {
        p.setRenderHint(QPainter::Antialiasing);
        const QColor akzent = gewerkQFarbe(QStringLiteral("licht"));
        QColor grund = Qt::transparent, rand = gewerkFarbe(0xFFD8D5CF, 0xFF3A3A38),
               schrift_ = gewerkFarbe(0xFF5C5B56, 0xFF888780);
        // Selection wins over hover, so a selected button looks the same under the pointer.
        if (gewaehlt_) {
            grund = mitDeckkraft(akzent, 0.22);
            rand = mitDeckkraft(akzent, 0.8);
            schrift_ = akzent;
        } else if (istHovered()) {
            grund = gewerkFarbe(0xFFEFEDE8, 0xFF2C2C2A);
        }
        p.setPen(QPen(rand, 1));
        p.setBrush(grund);
        // In bands: in one piece the raster engine hands it to its fill threads.
        const QRectF kasten = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // The half-pixel inset keeps the 1 px outline inside the widget: at 24 by 30 the path runs
        // from 0.5 to 23.5 across, and its pen covers 0 to 24. The banded area is 2 px larger on
        // each side than the path, so it includes the pen's overhang.
        inBaendern(p, kasten.adjusted(-2, -2, 2, 2), [&] { p.drawRoundedRect(kasten, 5, 5); });
        QFont f = schrift(11, QFont::ExtraBold);
        p.setFont(f);
        p.setPen(schrift_);
        p.drawText(rect(), Qt::AlignCenter, gesicht());
    }

private:
    QString code_;
    bool breit_;
    bool gewaehlt_ = false;
};

}  // namespace

_SeitenWahl::_SeitenWahl(AppState& state, const QString& fixtureId, bool mitMitte, bool breit, QWidget* parent)
    : QWidget(parent), state_(state), fixtureId_(fixtureId), mitMitte_(mitMitte), breit_(breit) {
    auto* reihe = new QHBoxLayout(this);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(breit_ ? 4 : 2);
    QStringList codes{QStringLiteral("L")};
    if (mitMitte_) codes << QStringLiteral("M");
    codes << QStringLiteral("R");
    for (const QString& code : codes) {
        auto* k = new SeitenKnopf(code, breit_, this);
        // The tap captures the code by value but reads `fixtureId_` when it happens, so the
        // buttons need no new connection after `zeigen`.
        k->setTap([this, code] { tippen(code); });
        reihe->addWidget(k, breit_ ? 1 : 0);
        knoepfe_ << k;
    }
    setSizePolicy(breit_ ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    bauen();
}

void _SeitenWahl::zeigen(const QString& fixtureId) {
    fixtureId_ = fixtureId;
    bauen();
}

void _SeitenWahl::aktualisieren() { bauen(); }

void _SeitenWahl::bauen() {
    const Fixture* f = fixtureMitId(state_, fixtureId_);
    // With no fixture the side is empty and matches no code, so no button is marked. The same
    // happens for a stored "M" when the picker was made without the centre button.
    const QString seite = f ? f->seite : QString();
    for (Hoverable* h : knoepfe_) {
        // The cast holds because the constructor puts only `SeitenKnopf` objects into the list.
        auto* k = static_cast<SeitenKnopf*>(h);
        k->setObjectName(QStringLiteral("fixture-seite-") + fixtureId_ + QLatin1Char('-') + k->code());
        k->setGewaehlt(seite == k->code());
        k->setToolTip(k->tipp());
        // Needed besides `setGewaehlt`, which skips the repaint when the flag stays the same:
        // after a language change the face differs although the selection does not.
        k->update();
    }
}

// For a fixture on "L", a tap on "L" writes an empty side in compact form and does nothing in wide
// form. In wide form a tap on "R" also writes a distance of 0.5 if the fixture has none or 0; with
// 2.0 stored, only the side is written.
void _SeitenWahl::tippen(const QString& code) {
    const Fixture* f = fixtureMitId(state_, fixtureId_);
    if (!f) return;
    const bool gewaehlt = f->seite == code;
    if (breit_ && gewaehlt) return;
    AppStateFixtureOps::FixturePlatz platz;
    platz.seite = gewaehlt ? QString() : code;
    // A fixture put to one side of the bar in the wide form stands off the centre.
    if (breit_ && (code == u"L" || code == u"R") && (!f->abstand || *f->abstand == 0)) platz.abstand = 0.5;
    AppStateFixtureOps::fixturePlatzSetzen(state_, fixtureId_, platz);
}

void _SeitenWahl::changeEvent(QEvent* e) {
    // Tool tips are stored as finished strings, so they have to be set again in the new language.
    if (e->type() == QEvent::LanguageChange) bauen();
    QWidget::changeEvent(e);
}

// ---------------------------------------------------------------- _MeterFeld

namespace {
_Cell::Optionen meterOptionen() {
    _Cell::Optionen o;
    o.platzhalter = QStringLiteral("m");
    o.mittig = true;
    // Stored when its edit ends: "1" on the way to "1,5" is no rope length.
    o.beimVerlassen = true;
    return o;
}
}  // namespace

_MeterFeld::_MeterFeld(AppState& state, const QString& fixtureId, bool seil, QWidget* parent)
    : _Cell(QString(), {}, meterOptionen(), parent), state_(state), fixtureId_(fixtureId), seil_(seil) {
    // Set here and not passed to the base constructor, because the callback uses members that are
    // initialised after the base.
    setOnChanged([this](const QString& text) {
        // An empty or unreadable entry removes the value.
        const std::optional<double> v = zugplan::meterAus(text, AppLocalizations::of(this));
        AppStateFixtureOps::FixturePlatz platz;
        // Only the pair for this field's quantity is filled; the other keeps its defaults. An
        // entry read as 1.5 sets the value with the removal flag false, an empty one leaves the
        // value unset with the flag true.
        if (seil_) {
            platz.seil = v;
            platz.seilWeg = !v;
        } else {
            platz.abstand = v;
            platz.abstandWeg = !v;
        }
        AppStateFixtureOps::fixturePlatzSetzen(state_, fixtureId_, platz);
    });
    zeigen(fixtureId);
}

QString _MeterFeld::wertText() const {
    const Fixture* f = fixtureMitId(state_, fixtureId_);
    if (!f) return {};
    return zugplan::meterText(seil_ ? f->seil : f->abstand, AppLocalizations::of(this));
}

void _MeterFeld::zeigen(const QString& fixtureId) {
    // The id has to change first, since both the object name and `wertText` read it.
    fixtureId_ = fixtureId;
    setObjectName(QStringLiteral("fixture-") + (seil_ ? QStringLiteral("seil") : QStringLiteral("abstand")) +
                  QLatin1Char('-') + fixtureId_);
    setZellText(wertText());
}

// `setZellText` does not call the change callback, so a refresh writes nothing back. While the
// focused cell holds typing not yet reported, that typing stays on screen.
void _MeterFeld::aktualisieren() { setZellText(wertText()); }

// ---------------------------------------------------------------- _UlWahl

_UlWahl::_UlWahl(const QString& key, const QString& text, bool leer, std::function<QList<Eintrag>()> eintraege,
                 std::function<void(const QVariant&)> onSelected, const QString& tipp, QWidget* parent)
    : QWidget(parent), leer_(leer), eintraege_(std::move(eintraege)), onSelected_(std::move(onSelected)) {
    setObjectName(key);
    setToolTip(tipp);
    setFocusPolicy(Qt::StrongFocus);
    flaeche_ = new QFrame;
    // The style sheet in `gestalten` selects the frame by this name; with another name the fill
    // and border would be lost.
    flaeche_->setObjectName(QStringLiteral("ul-flaeche"));
    flaeche_->setFixedHeight(34);
    auto* reihe = new QHBoxLayout(flaeche_);
    reihe->setContentsMargins(8, 0, 2, 0);
    reihe->setSpacing(2);
    text_ = new GekuerzterText(text, schrift(12.5), 2, 1.1, flaeche_);
    text_->setObjectName(QStringLiteral("ul-text"));
    // Ignoring the width hint keeps a long text from widening the picker; the text gets whatever
    // width the arrow leaves.
    text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    reihe->addWidget(text_, 1);
    pfeil_ = new QLabel(iconText(ic::arrow_drop_down), flaeche_);
    pfeil_->setFont(iconSchrift(18));
    reihe->addWidget(pfeil_);
    auto* maus = new _MitMaus(flaeche_, [this](bool h) { gestalten(h); }, this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(maus);
    // Comes last because it styles the frame and the text made above.
    gestalten(false);
}

// Whether the choice counts as empty is told by the caller, not derived from the text, so a prompt
// can be shown in the muted colour.
void _UlWahl::setText(const QString& text, bool leer) {
    text_->setText(text);
    leer_ = leer;
    gestalten(hovered_);
}

QString _UlWahl::text() const { return text_->text(); }

void _UlWahl::gestalten(bool hovered) {
    hovered_ = hovered;
    // The colours are written into the sheet as fixed names, so this has to run again after each
    // hover or palette change.
    flaeche_->setStyleSheet(QStringLiteral("QFrame#ul-flaeche { background: %1; border: 1px solid %2; border-radius: 6px; }"
                                           " QLabel { background: transparent; border: none; color: %3; }")
                                .arg(hovered ? gewerkFarbe(0xFFEFEDE8, 0xFF2C2C2A).name()
                                             : gewerkFarbe(0xFFF7F6F3, 0xFF1A1A1A).name(),
                                     gewerkFarbe(0xFFD8D5CF, 0xFF3A3A38).name(),
                                     gewerkFarbe(0xFF5C5B56, 0xFF888780).name()));
    text_->setFarbe(leer_ ? gewerkFarbe(0xFF8E8D88, 0xFF5F5E5A) : gewerkFarbe(0xFF1C1B18, 0xFFE8E6E1));
}

QMenu* _UlWahl::menueBauen() {
    auto* menue = new QMenu(this);
    menue->setObjectName(objectName() + QStringLiteral("-menue"));
    // Each opening builds a new menu, which deletes itself when it closes. As a child of the
    // picker it also goes if the picker is destroyed first.
    menue->setAttribute(Qt::WA_DeleteOnClose);
    // Follows the picker's width between 200 and 380: a width of 120 gives 200, 300 stays 300, and
    // 600 gives 380.
    menue->setMinimumWidth(std::max(200, std::min(380, width())));
    menue->setMaximumWidth(380);
    menue->setMaximumHeight(460);
    for (const Eintrag& e : eintraege_ ? eintraege_() : QList<Eintrag>{}) {
        QAction* a = menue->addAction(e.text);
        if (e.punkt) a->setIcon(punktIcon(*e.punkt, 16, 10));
        // Copied for the lambda, since the list of entries ends with the loop while the action can
        // fire much later.
        const QVariant wert = e.wert;
        connect(a, &QAction::triggered, this, [this, wert] {
            if (onSelected_) onSelected_(wert);
        });
    }
    return menue;
}

// `popup` returns at once, so the menu outlives this call and its choice arrives later through the
// action.
void _UlWahl::oeffnen() { menueBauen()->popup(mapToGlobal(QPoint(0, height()))); }

void _UlWahl::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        oeffnen();
        e->accept();
        return;
    }
    QWidget::mousePressEvent(e);
}

void _UlWahl::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter ||
        e->key() == Qt::Key_Down) {
        oeffnen();
        // Returns without the base handler, which would ignore the event and let Return travel on
        // to the parent.
        return;
    }
    QWidget::keyPressEvent(e);
}

void _UlWahl::changeEvent(QEvent* e) {
    // Passes the current hover state on, so a theme switch under the pointer keeps the highlight.
    if (e->type() == QEvent::PaletteChange) gestalten(hovered_);
    QWidget::changeEvent(e);
}

}  // namespace kulisso
