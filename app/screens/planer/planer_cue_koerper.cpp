/*
 * Builds the editable body of an open cue card: the cue's fields, links, tags, roles and note in
 * one column, the stage plan in a second that moves beside or below the first depending on the
 * width. The widgets are made once; after that aufbauen reads the cue from the state and writes
 * what changed into them. Edits go the other way: the handlers pass a CueAenderung to updateCue,
 * and the display follows from the state. Since writing into a field must not store it again,
 * handlers listen to signals for user input or are guarded by a flag. Chips, list entries and tag
 * rows are compared with what is wanted before being rebuilt, so that typing does not disturb
 * them.
 */
#include "screens/planer/planer_cue_koerper.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "views/cues/cue_detail_fields.h"
#include "views/cues/cue_rollen_zeile.h"
#include "views/anordnung/fliess_layout.h"
#include "views/stil/gewerk_farbe.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/icons.h"
#include "views/cues/karten_chip.h"
#include "views/cues/link_picker.h"
#include "views/felder/stand_feld.h"
#include "views/cues/tag_row.h"
#include "views/stil/theme.h"
#include "views/dialoge/tipp_setzen.h"
#include "views/text/umbruch_label.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

// A static local handed out by reference: setMiniStageBauer assigns through it and _buildRight
// reads through it. It is constructed at the first call, so a builder may be installed at any
// point of the start-up. Until then it is empty, which _buildRight tests before calling it.
MiniStageBauer& miniStageBauer() {
    static MiniStageBauer bauer;
    return bauer;
}

QLabel* koerperLabel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setFont(schrift(10.5, QFont::DemiBold));
    return l;
}

// The framed area of the linked cues: a click that no chip takes opens the link dialog.
class VerknuepftFlaeche : public QWidget {
public:
    explicit VerknuepftFlaeche(QWidget* parent) : QWidget(parent) {
        setCursor(Qt::PointingHandCursor);
        // WA_Hover makes Qt repaint the widget when the pointer enters or leaves.
        setAttribute(Qt::WA_Hover);
    }
    std::function<void()> klick;

protected:
    // The hover state is not stored but asked with underMouse() at each paint, so the enter and
    // leave handlers need do no more than request one.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool hover = underMouse();
        const Theme& t = AppTheme::aktuell();
        p.setPen(QPen(hover ? mitDeckkraft(farben::akzent, 0.55) : t.linie, 1));
        p.setBrush(hover ? mitDeckkraft(farben::akzent, 0.06) : Qt::transparent);
        // The inset by half a pixel puts the one pixel wide pen on whole pixels: the line at 0.5
        // covers 0 to 1, and nothing of the frame is cut off at the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
    // Accepting the press is what makes Qt deliver the matching release here. QWidget's own
    // handler ignores it, and the press would go on to the parent, the card body.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    // Counts as a click only when the left button is let go inside the area, so dragging out
    // before releasing cancels it. An unset klick is tolerated.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && klick) klick();
    }
};

// The ground plan choice: eight characters and an icon wide, whatever its entries say
// (what Qt's AdjustToMinimumContentsLengthWithIcon gives). Qt's policy makes the popup
// list, its frame and its scroll bars as soon as it is set, and the body's first layout
// polishes every one of them; here the list is made when the user first opens it.
class GrundbuehnenWahl : public QComboBox {
public:
    static constexpr int kZeichen = 8;
    explicit GrundbuehnenWahl(QWidget* parent) : QComboBox(parent) {}
    QSize sizeHint() const override { return mass(); }
    QSize minimumSizeHint() const override { return mass(); }

protected:
    // Qt's first show of a combo box under its default policy drops the size and asks
    // the layout again, for a size taken from the entries; this one's never is.
    void showEvent(QShowEvent* e) override { QWidget::showEvent(e); }

private:
    // Width is eight times the advance of "X" plus the icon and 4; a wider placeholder text
    // stretches it, the entries do not. Height is the font's, rounded up and at least 14, plus 2,
    // but no less than the icon plus 2: a font 17.2 high gives 18 + 2 = 20, and a 16 pixel icon
    // needs 18, so 20 stays. The style then adds its frame and arrow.
    QSize mass() const {
        const QFontMetrics fm = fontMetrics();
        const QSize icon = iconSize();
        QSize s(kZeichen * fm.horizontalAdvance(QLatin1Char('X')) + icon.width() + 4,
                std::max(int(std::ceil(QFontMetricsF(fm).height())), 14) + 2);
        s.setHeight(std::max(s.height(), icon.height() + 2));
        if (!placeholderText().isEmpty()) s.setWidth(std::max(s.width(), fm.boundingRect(placeholderText()).width()));
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        return style()->sizeFromContents(QStyle::CT_ComboBox, &opt, s, this);
    }
};

// Codes without an icon of their own, "sonstige" among them, end at the three dots.
Icon gewerkIcon(const QString& g) {
    if (g == QLatin1String("licht")) return ic::lightbulb_outline;
    if (g == QLatin1String("audio")) return ic::music_note;
    if (g == QLatin1String("video")) return ic::videocam;
    if (g == QLatin1String("technik")) return ic::build;
    if (g == QLatin1String("requisiten")) return ic::chair;
    return ic::more_horiz;
}

// One colour in four opacities gives fill and border, at rest and under the pointer. The text
// colour is the same in both states, so passing equal pairs, as the mark chips do, makes a chip
// that does not react to hovering.
KartenChip::Aussehen farbChip(const QColor& farbe, qreal fuellung, qreal fuellungHover, qreal rand, qreal randHover) {
    KartenChip::Aussehen a;
    a.fuellung = mitDeckkraft(farbe, fuellung);
    a.fuellungHover = mitDeckkraft(farbe, fuellungHover);
    a.rand = mitDeckkraft(farbe, rand);
    a.randHover = mitDeckkraft(farbe, randHover);
    a.text = a.textHover = AppTheme::aktuell().text;
    a.radius = 8;
    return a;
}

struct MarkenArt {
    Icon icon;
    QColor farbe;
    QString text;
};

// Icon, colour and text of a prompt-book mark or an Audio Mark flag (same in both
// languages).
MarkenArt markenArt(AppState& state, const QString& typ, const QString& roleId, const QString& notiz) {
    // An empty role id is not looked up. A role that is not found or has no name is shown as
    // "Rolle", so a standby mark reads "Bereit: Rolle" rather than ending after the colon.
    const Role* r = roleId.isEmpty() ? nullptr : AppStateTextbookOps::roleById(state, roleId);
    const QString rolle = r && !r->name.isEmpty() ? r->name : QStringLiteral("Rolle");
    if (typ == QLatin1String("warning"))
        return {ic::notifications_active, QColor(0xFF, 0xB3, 0x00), notiz.isEmpty() ? QStringLiteral("Achtung") : notiz};
    if (typ == QLatin1String("standby")) return {ic::pan_tool, QColor(0xFF, 0xC1, 0x07), QStringLiteral("Bereit: ") + rolle};
    // Reached by all types other than "warning" and "standby", so an unknown type looks like an
    // entrance. The icon takes the role's colour, read as a 32-bit ARGB value, or a fixed green
    // without a role.
    return {ic::directions_walk, r ? QColor::fromRgba(uint32_t(r->color)) : QColor(0x43, 0xA0, 0x47),
            QStringLiteral("Auftritt: ") + rolle};
}

}  // namespace

// Takes effect for bodies made afterwards: the builder is called once, while the right column is
// built, and existing bodies are not changed.
void setMiniStageBauer(MiniStageBauer bauer) { miniStageBauer() = std::move(bauer); }

// The fields of its cue the body shows itself (tags, roles, details and the plan's
// points show theirs), the plan in force and whether show control is on.
struct PlanerCueKoerper::Gezeigt {
    // aufbauen fills this struct by position. The strings share one type, so swapping two here or
    // there would still compile while the names no longer fit. A field that the full rebuild
    // displays belongs in both places, otherwise its change could be taken for a note edit and not
    // be shown.
    QString num, gewerk, anzeige, position, schild, extTrigger, extTarget, gbId;
    QStringList verknuepft;
    QString wirksamerPlan;
    bool showcontrol = false;
    bool operator==(const Gezeigt&) const = default;
};

// Defined here because gezeigt_ is a unique_ptr to Gezeigt, and deleting it needs the complete
// type, which is known in this file alone.
PlanerCueKoerper::~PlanerCueKoerper() = default;

// The order matters: aufbauen uses the widgets of _buildBody without testing them, so they must
// all exist before the state is followed and the first build is asked for.
PlanerCueKoerper::PlanerCueKoerper(AppState& state, const QString& sceneId, const QString& cueId, QWidget* parent)
    : StandAnsicht(parent), state_(state), sceneId_(sceneId), cueId_(cueId) {
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a parent layout would not call heightForWidth and would take the height of
    // the size hint, whichever column arrangement that came from.
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    _buildBody();
    folgen(&state_, &AppState::changed);
    sofortAufbauen();
}

// Starts as one column, which is the state richtungSetzen compares against; the right column
// therefore gets no fixed width here.
void PlanerCueKoerper::_buildBody() {
    haupt_ = new QBoxLayout(QBoxLayout::TopToBottom, this);
    haupt_->setContentsMargins(12, 4, 12, 12);
    haupt_->setSpacing(10);
    links_ = _buildLeft();
    rechts_ = _buildRight();
    // The left column has the stretch and takes all spare width, the right keeps its own. Aligning
    // to the top keeps the shorter column from being stretched or centred when they stand side by
    // side.
    haupt_->addWidget(links_, 1, Qt::AlignTop);
    haupt_->addWidget(rechts_, 0, Qt::AlignTop);
}

QWidget* PlanerCueKoerper::_buildLeft() {
    auto* w = new QWidget(this);
    w->setObjectName(QStringLiteral("koerper-links"));
    linksSpalte_ = new QVBoxLayout(w);
    linksSpalte_->setContentsMargins(0, 0, 0, 0);
    linksSpalte_->setSpacing(8);

    auto* zeile = new QHBoxLayout;
    zeile->setSpacing(8);
    auto* posTeil = new QVBoxLayout;
    posTeil->setSpacing(2);
    posLabel_ = koerperLabel(w);
    pos_ = new StandFeld(w);
    pos_->setObjectName(QStringLiteral("positionFeld"));
    // textEdited is sent for the user's input but not for text set by the program, so setStand in
    // aufbauen does not come back here as an edit.
    connect(pos_, &QLineEdit::textEdited, this, [this](const QString& t) {
        CueAenderung a;
        a.position = t;
        a.beginn.position = pos_->beginn();
        state_.updateCue(sceneId_, cueId_, a);
    });
    posTeil->addWidget(posLabel_);
    posTeil->addWidget(pos_);
    zeile->addLayout(posTeil, 3);
    auto* schildTeil = new QVBoxLayout;
    schildTeil->setSpacing(2);
    schildLabel_ = koerperLabel(w);
    schild_ = new StandFeld(w);
    schild_->setObjectName(QStringLiteral("schildFeld"));
    // The tooltip set in aufbauen tells the user this limit in both languages; the numbers have to
    // change together.
    schild_->setMaxLength(16);
    connect(schild_, &QLineEdit::textEdited, this, [this](const QString& t) {
        CueAenderung a;
        a.schild = t;
        a.beginn.schild = schild_->beginn();
        state_.updateCue(sceneId_, cueId_, a);
    });
    schildTeil->addWidget(schildLabel_);
    schildTeil->addWidget(schild_);
    // The two fields share the row 3 to 2: 500 pixels without the spacing become 300 for the
    // position and 200 for this one, as long as their minimum widths allow it.
    zeile->addLayout(schildTeil, 2);
    linksSpalte_->addLayout(zeile);

    details_ = new CueDetailFields(state_, sceneId_, cueId_, w);
    details_->setObjectName(QStringLiteral("detail_") + cueId_);
    linksSpalte_->addWidget(details_);

    // The show-control row (`scZeileMachen`) is made when show control is first on.
    verknuepft_ = _buildLinkedCuesSection();
    linksSpalte_->addWidget(verknuepft_);

    // Holds tag rows and nothing else, so that an index in its layout is the index of the section.
    // tagZeilenZeigen relies on this, and on the layout being a QVBoxLayout.
    tagBereich_ = new QWidget(w);
    auto* tl = new QVBoxLayout(tagBereich_);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(8);
    linksSpalte_->addWidget(tagBereich_);

    rollen_ = new CueRollenZeile(state_, sceneId_, cueId_, w);
    linksSpalte_->addWidget(rollen_);

    notesSection_ = _buildNotesSection();
    linksSpalte_->addWidget(notesSection_);
    return w;
}

QWidget* PlanerCueKoerper::_buildNotesSection() {
    // links_ is assigned when _buildLeft returns, so during that call the body itself may be the
    // parent. Adding the section to linksSpalte_ then moves it under the column's widget.
    auto* w = new QWidget(links_ ? links_ : this);
    w->setObjectName(QStringLiteral("cue-notiz-abschnitt"));
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    notesKopf_ = koerperLabel(w);
    l->addWidget(notesKopf_);
    notes_ = new StandTextFeld(w);
    notes_->setObjectName(QStringLiteral("cue-notiz"));
    const int zeile = notes_->fontMetrics().lineSpacing();
    // Room for two lines plus a fixed 14 pixels: a line spacing of 16 gives 46. The height does
    // not grow with the text, so typing a long note leaves the card's height alone.
    notes_->setFixedHeight(zeile * 2 + 14);
    // Unlike textEdited of the line fields, textChanged is also sent when the program sets the
    // text. notizZeigen raises setzt_ around that, and without the test here every refresh would
    // be stored as an edit.
    connect(notes_, &QPlainTextEdit::textChanged, this, [this] {
        if (setzt_) return;
        CueAenderung a;
        a.notes = notes_->toPlainText();
        a.beginn.notes = notes_->beginn();
        state_.updateCue(sceneId_, cueId_, a);
    });
    l->addWidget(notes_);
    return w;
}

QWidget* PlanerCueKoerper::_buildRight() {
    auto* w = new QWidget(this);
    w->setObjectName(QStringLiteral("koerper-rechts"));
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(6);
    buehneKopf_ = koerperLabel(w);
    kopf->addWidget(buehneKopf_);
    geerbt_ = new QLabel(w);
    geerbt_->setObjectName(QStringLiteral("gb-geerbt"));
    geerbt_->setFont(schrift(10.5));
    kopf->addWidget(geerbt_);
    gb_ = new GrundbuehnenWahl(w);
    gb_->setObjectName(QStringLiteral("gb-wahl"));
    // activated is sent for a choice by the user, not for setCurrentIndex. The "(geerbt)" entry
    // carries an empty id, so choosing it clears the cue's own plan and the inherited one applies
    // again.
    connect(gb_, &QComboBox::activated, this, [this](int i) {
        if (i < 0) return;
        CueAenderung a;
        a.gbId = gb_->itemData(i).toString();
        state_.updateCue(sceneId_, cueId_, a);
    });
    kopf->addWidget(gb_, 1);
    l->addLayout(kopf);
    // The stage picture is optional twice over: no builder may be installed, and a builder may
    // return null. In both cases the column has just its header row.
    if (miniStageBauer())
        if (QWidget* mini = miniStageBauer()(state_, sceneId_, cueId_, w)) l->addWidget(mini);
    return w;
}

QWidget* PlanerCueKoerper::_buildLinkedCuesSection() {
    auto* w = new VerknuepftFlaeche(this);
    w->setObjectName(QStringLiteral("cue-verknuepft"));
    // Capturing this is fine for the lifetime: the area is a child of the body and is destroyed
    // with it.
    w->klick = [this] { _showLinkCueDialog(); };
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(10, 8, 10, 10);
    l->setSpacing(6);
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(6);
    auto* icon = new QLabel(w);
    icon->setPixmap(alsQIcon(ic::link, AppTheme::aktuell().textLeise, 14).pixmap(14, 14));
    // The icon, the heading and the hint let mouse events through, so a click on them reaches the
    // area and opens the dialog. The chip container is left without this, because the attribute
    // would cut off the chips inside it too.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    kopf->addWidget(icon);
    verknuepftKopf_ = koerperLabel(w);
    verknuepftKopf_->setAttribute(Qt::WA_TransparentForMouseEvents);
    kopf->addWidget(verknuepftKopf_, 1);
    l->addLayout(kopf);
    verknuepftHinweis_ = new UmbruchLabel(w);
    verknuepftHinweis_->setObjectName(QStringLiteral("cue-verknuepft-hinweis"));
    verknuepftHinweis_->setFont(schrift(11.5));
    verknuepftHinweis_->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->addWidget(verknuepftHinweis_);
    verknuepftChips_ = new QWidget(w);
    auto* fl = new FliessLayout(verknuepftChips_, 6, 6);
    fl->setContentsMargins(0, 0, 0, 0);
    l->addWidget(verknuepftChips_);
    return w;
}

// The mark's note is not used: an empty text is passed, so a warning from the prompt book reads
// "Achtung". There is no remove button either, as such a mark is shown because of its group, not
// because it was attached to this cue.
KartenChip* PlanerCueKoerper::_tbMarkerChip(const TextbookMarker& mark, QWidget* parent) {
    const AppLocalizations& l = AppLocalizations::of(this);
    const MarkenArt art = markenArt(state_, mark.type, mark.roleId, QString());
    auto* k = new KartenChip(parent);
    k->setObjectName(QStringLiteral("tb-marke-") + mark.id);
    k->setIcon(art.icon, art.farbe);
    k->setText(art.text, 130);
    k->setAussehen(farbChip(art.farbe, 0.13, 0.13, 0.4, 0.4));
    k->setToolTip(l.waehle(QStringLiteral("Regiebuch-Marker"), QStringLiteral("Prompt book mark")));
    return k;
}

KartenChip* PlanerCueKoerper::_attachedMarkerChip(const TimeMarker& marker, QWidget* parent) {
    const AppLocalizations& l = AppLocalizations::of(this);
    const MarkenArt art = markenArt(state_, marker.type, marker.roleId, marker.note);
    auto* k = new KartenChip(parent);
    k->setObjectName(QStringLiteral("am-marke-") + marker.id);
    k->setIcon(art.icon, art.farbe);
    k->setText(art.text, 120);
    k->setAussehen(farbChip(art.farbe, 0.13, 0.13, 0.4, 0.4));
    k->setToolTip(l.waehle(QStringLiteral("Audio-Mark-Marker (Verknüpfung lösen: ×)"),
                           QStringLiteral("Audio Mark flag (click × to unlink)")));
    // The handler keeps the state's address and a copy of the id, not the marker, whose reference
    // need not be valid any more when the user clicks.
    AppState* state = &state_;
    const QString id = marker.id;
    k->setWeg(true);
    k->onWeg = [state, id] { state->unlinkTimeMarker(id); };
    return k;
}

// Collects first, compares second, builds last: linked cues, attached flags and prompt-book marks
// are gathered and turned into one string, and the chips are replaced if that string differs from
// the last one.
void PlanerCueKoerper::verknuepftZeigen() {
    const auto ort = state_.findCue(cueId_);
    if (!ort) return;
    const Cue& c = *ort->cue;
    const AppLocalizations& l = AppLocalizations::of(this);
    verknuepftKopf_->setText(l.waehle(QStringLiteral("VERKNÜPFTE CUES"), QStringLiteral("LINKED CUES")));

    QList<CueOrt> verknuepft;
    // Ids of cues that cannot be found are passed over without a chip; the list in the cue is not
    // altered.
    for (const QString& id : c.linkedCueIds)
        if (const auto o = state_.findCue(id)) verknuepft << *o;
    const QList<TimeMarker*> flaggen = state_.markersAttachedToCue(c.id);
    QList<TextbookMarker> marken;
    if (Production* p = state_.currentProduction()) {
        // The cue counts together with its direct links. Say cue A is linked to B, and a marker
        // group holds B's cue mark and a standby: the group is hit through B, so the standby
        // appears on A's card as well.
        QSet<QString> gruppe(c.linkedCueIds.begin(), c.linkedCueIds.end());
        gruppe.insert(c.id);
        const auto gruppen = groupLinkedMarkers(state_, p->textbookMarkers);
        for (const QList<TextbookMarker>& g : *gruppen) {
            bool trifft = false;
            for (const TextbookMarker& m : g)
                trifft = trifft || (m.type == QLatin1String("cue") && !m.cueId.isEmpty() && gruppe.contains(m.cueId));
            // A group is taken as a whole once one of its cue marks hits; from it come the
            // warnings, entrances and standbys, while the cue marks themselves get no chip.
            if (!trifft) continue;
            for (const TextbookMarker& m : g)
                if (m.type == QLatin1String("warning") || m.type == QLatin1String("auftritt") ||
                    m.type == QLatin1String("standby"))
                    marken << m;
        }
    }
    // The chips are made again only when what they show changed.
    QString stand = l.waehle(QStringLiteral("de"), QStringLiteral("en"));
    // What a chip displays has to go into this string, or a change to it would leave the old chip
    // standing. The language comes first, so switching it renews the texts.
    for (const TimeMarker* f : flaggen) stand += QLatin1Char('|') + f->id + f->type + f->note + f->roleId;
    for (const TextbookMarker& m : marken) stand += QLatin1Char('|') + m.id + m.type + m.roleId;
    for (const CueOrt& o : verknuepft)
        stand += QLatin1Char('|') + o.cue->id + o.cue->displayNum() + o.cue->title + o.cue->gewerk + o.scene->title;
    // Mark chips show a role's name and colour, but the marks hold just its id. Adding the
    // production's roles makes a renamed or recoloured role renew the chips.
    if (const Production* p = state_.currentProduction())
        for (const Role& r : p->roles) stand += QLatin1Char('|') + r.id + r.name + QString::number(r.color);
    const bool leer = verknuepft.isEmpty() && flaggen.isEmpty() && marken.isEmpty();
    // Set before the comparison below, so hint, chips and their visibility are right even when the
    // chips themselves stay. With nothing to show, the hint takes the place of the empty
    // container.
    verknuepftHinweis_->setVisible(leer);
    verknuepftChips_->setVisible(!leer);
    verknuepftHinweis_->setText(l.waehle(QStringLiteral("Klicken zum Verknüpfen, etwa mit dem Audio-Cue zu diesem Licht-Cue"),
                                         QStringLiteral("Click here to link (e.g. the audio cue that belongs to this "
                                                        "light cue)")));
    // The string begins with a language code and is never empty, so the first run always gets past
    // this, even for a cue without links.
    if (stand == verknuepftStand_) return;
    verknuepftStand_ = stand;
    auto* fl = verknuepftChips_->layout();
    while (QLayoutItem* it = fl->takeAt(0)) {
        if (QWidget* alt = it->widget()) {
            // Hidden at once, because deleteLater leaves the widget alive until the event loop
            // runs again. That delay matters when the chip's own click handler is still on the
            // stack. The layout item does not belong to the layout any more after takeAt and is
            // deleted separately.
            alt->hide();
            alt->deleteLater();
        }
        delete it;
    }
    for (const TimeMarker* f : flaggen) fl->addWidget(_attachedMarkerChip(*f, verknuepftChips_));
    for (const TextbookMarker& m : marken) fl->addWidget(_tbMarkerChip(m, verknuepftChips_));
    AppState* state = &state_;
    for (const CueOrt& o : verknuepft) {
        // A cue with a department code outside the known list gets the accent colour instead.
        const QColor farbe = gewerkCodes().contains(o.cue->gewerk) ? gewerkQFarbe(o.cue->gewerk) : farben::akzent;
        auto* k = new KartenChip(verknuepftChips_);
        k->setObjectName(QStringLiteral("verknuepft-") + o.cue->id);
        k->setIcon(gewerkIcon(o.cue->gewerk), farbe);
        k->setFett(o.cue->displayNum());
        k->setText(o.cue->title, 90);
        k->setAussehen(farbChip(farbe, 0.13, 0.25, 0.4, 0.7));
        k->setToolTip(o.scene->title + (o.cue->title.isEmpty() ? QString() : QStringLiteral(" · ") + o.cue->title) +
                      l.waehle(QStringLiteral(" (klicken zum Springen)"), QStringLiteral(" (click to jump)")));
        // Copies, because the click comes later and the pointers in CueOrt need not hold until
        // then.
        const QString sceneId = o.scene->id;
        const QString id = o.cue->id;
        k->onKlick = [state, sceneId, id] { AppStateTextbookOps::jumpToPlanerCue(*state, sceneId, id); };
        k->setWeg(true);
        // The id passed is that of the cue on the chip, not of the card's own cue.
        k->onWeg = [state, id] { state->detachCueLinks(id); };
        fl->addWidget(k);
    }
}

void PlanerCueKoerper::_showLinkCueDialog() {
    const auto ort = state_.findCue(cueId_);
    if (!ort) return;
    const Cue& c = *ort->cue;
    const AppLocalizations& l = AppLocalizations::of(this);
    // The ids already linked and the cue's own id are handed to allCueTargets along with the
    // state; marks are added afterwards, so both kinds share one list.
    QSet<QString> schon(c.linkedCueIds.begin(), c.linkedCueIds.end());
    QList<LinkTarget> ziele = allCueTargets(state_, schon, c.id);
    ziele += markerLinkTargets(this, state_);
    // An empty picker would be of no use, so a hint is shown instead. Without a host for hints the
    // click has no visible effect.
    if (ziele.isEmpty()) {
        if (HinweisHost* host = HinweisHost::von(this)) {
            Hinweis h;
            h.text = l.waehle(QStringLiteral("Keine weiteren Cues zum Verknüpfen vorhanden."),
                              QStringLiteral("No more cues available to link."));
            h.schluessel = QStringLiteral("keine-link-ziele");
            host->sofortZeigen(h);
        }
        return;
    }
    // The callback holds the state's address and a copy of the cue id rather than this, so it does
    // not depend on the body still existing when a target is picked.
    AppState* state = &state_;
    const QString cueId = cueId_;
    LinkPickerDialog* d = LinkPickerDialog::zeigen(
        this, l.waehle(QStringLiteral("%1 verknüpfen mit…"), QStringLiteral("Link %1 with…")).arg(c.displayNum()),
        ziele, [state, cueId](const QString& id) {
            // Cues and marks come back as plain ids from the same list. The kind is decided here,
            // at the moment of the choice, and selects the matching link call.
            if (isMarkerLinkTarget(*state, id)) state->linkMarkerToCue(id, cueId);
            else state->linkCues(cueId, id);
        });
    if (d) d->setObjectName(QStringLiteral("cue-link-dialog"));
}

// Runs at most once per body: scZeigen calls it while scZeile_ is null, and afterwards the row is
// shown or hidden.
void PlanerCueKoerper::scZeileMachen() {
    scZeile_ = new QWidget(links_);
    scZeile_->setObjectName(QStringLiteral("sc-zeile"));
    auto* sc = new QHBoxLayout(scZeile_);
    sc->setContentsMargins(0, 0, 0, 0);
    sc->setSpacing(8);
    auto* extTeil = new QVBoxLayout;
    extTeil->setSpacing(2);
    extLabel_ = new QLabel(scZeile_);
    extLabel_->setFont(schrift(11));
    ext_ = new StandFeld(scZeile_);
    ext_->setObjectName(QStringLiteral("sc-trigger"));
    connect(ext_, &QLineEdit::textEdited, this, [this](const QString& t) {
        CueAenderung a;
        a.extTrigger = t;
        a.beginn.extTrigger = ext_->beginn();
        state_.updateCue(sceneId_, cueId_, a);
    });
    extTeil->addWidget(extLabel_);
    extTeil->addWidget(ext_);
    sc->addLayout(extTeil, 1);
    ziel_ = new QComboBox(scZeile_);
    ziel_->setObjectName(QStringLiteral("sc-ziel"));
    // Only the user's choice stores; filling and selecting at a rebuild store nothing.
    connect(ziel_, &QComboBox::activated, this, [this](int i) {
        const auto ort = state_.findCue(cueId_);
        if (!ort || i < 0) return;
        const QString key = ziel_->itemData(i).toString();
        CueAenderung a;
        // The own department is stored as an empty target, so it stays "own" if the department
        // changes later. For a cue of "licht", choosing "licht" stores nothing and choosing
        // "audio" stores "audio".
        a.extTarget = key == ort->cue->gewerk ? QString() : key;
        state_.updateCue(sceneId_, cueId_, a);
    });
    sc->addWidget(ziel_, 0, Qt::AlignBottom);
    // The other rows already exist by now, so the place is looked up instead of appended. The
    // field row is item 0 and the details item 1, so this row becomes item 2 and the linked cues
    // move down to 3.
    linksSpalte_->insertWidget(linksSpalte_->indexOf(details_) + 1, scZeile_);
}

void PlanerCueKoerper::scZeigen() {
    const auto ort = state_.findCue(cueId_);
    if (!ort) return;
    const Cue& c = *ort->cue;
    const AppLocalizations& l = AppLocalizations::of(this);
    // Switching show control off hides an existing row but keeps its widgets; the early return
    // below leaves their contents as they are until it is on again.
    if (scZeile_) scZeile_->setVisible(state_.scEnabled);
    if (!state_.scEnabled) return;
    if (!scZeile_) {
        scZeileMachen();
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        scZeile_->show();
    }
    extLabel_->setText(l.waehle(QStringLiteral("Showcontrol-Trigger (GO sendet)"),
                                QStringLiteral("Showcontrol trigger (GO sends)")));
    ext_->setPlaceholderText(
        l.waehle(QStringLiteral("leer = Cue-Nr %1  ·  „-“ = nicht senden  ·  /pfad = wörtlich"),
                 QStringLiteral("empty = cue no. %1  ·  “-” = do not send  ·  /path = literal"))
            .arg(c.num));
    ext_->setStand(c.extTrigger);
    tippSetzen(ziel_, l.waehle(QStringLiteral("Ziel (Gewerk-Routing), Standard: eigenes Gewerk"),
                               QStringLiteral("Target (department routing), default: own department")));
    // The own department leads, the four standard targets follow without repeating it. A cue of
    // "audio" gives audio, licht, video, technik; one of "requisiten" gives five entries, and a
    // foreign stored key is appended last.
    QStringList keys{c.gewerk};
    for (const QString& g : {QStringLiteral("licht"), QStringLiteral("audio"), QStringLiteral("video"),
                             QStringLiteral("technik")})
        if (!keys.contains(g)) keys << g;
    // A routing key set elsewhere is shown as it is and kept.
    const QString gezeigt = c.extTarget.isEmpty() ? c.gewerk : c.extTarget;
    if (!keys.contains(gezeigt)) keys << gezeigt;
    // Clearing, filling and selecting would send index and text changes; they stay silent until
    // the function ends.
    const QSignalBlocker sperre(ziel_);
    // Keys and labels are both compared: the labels depend on the language, so switching it
    // refills the list although the keys are the same.
    bool gleich = ziel_->count() == keys.size();
    for (int i = 0; gleich && i < keys.size(); ++i)
        gleich = ziel_->itemData(i).toString() == keys.at(i) &&
                 ziel_->itemText(i) == QStringLiteral("→ ") + gewerkLabel(l, keys.at(i));
    if (!gleich) {
        ziel_->clear();
        for (const QString& k : keys) ziel_->addItem(QStringLiteral("→ ") + gewerkLabel(l, k), k);
    }
    if (ziel_->currentIndex() != int(keys.indexOf(gezeigt))) ziel_->setCurrentIndex(int(keys.indexOf(gezeigt)));
}

// Shows the plan in force and where it comes from. With plans P and Q and the cue's own plan Q,
// the list is "(geerbt)", P, Q with index 2. If the cue has none and inherits P, the list is P, Q
// with index 0, and the label beside it says that it is inherited.
void PlanerCueKoerper::gbZeigen() {
    const auto ort = state_.findCue(cueId_);
    if (!ort) return;
    const Cue& c = *ort->cue;
    const AppLocalizations& l = AppLocalizations::of(this);
    buehneKopf_->setText(l.waehle(QStringLiteral("BÜHNE"), QStringLiteral("STAGE")));
    const QString wirksam = state_.effectiveGbId(*ort->scene, cueId_);
    const QString geerbtText = l.waehle(QStringLiteral("(geerbt)"), QStringLiteral("(inherited)"));
    geerbt_->setText(geerbtText);
    geerbt_->setVisible(c.gbId.isEmpty() && !wirksam.isEmpty());
    // Filled again only when the entries changed: a rebuild on every keystroke must
    // not reset the list.
    QList<std::pair<QString, QString>> eintraege;
    // The way back to the inherited plan is offered just while the cue has a plan of its own;
    // otherwise there would be nothing to clear.
    if (!c.gbId.isEmpty()) eintraege.append({geerbtText, QString()});
    if (const Production* p = state_.currentProduction())
        for (const Grundbuehne& g : p->grundbuehnen) eintraege.append({g.name, g.id});
    const QSignalBlocker sperre(gb_);
    bool gleich = gb_->count() == eintraege.size();
    for (int i = 0; gleich && i < eintraege.size(); ++i)
        gleich = gb_->itemText(i) == eintraege.at(i).first && gb_->itemData(i).toString() == eintraege.at(i).second;
    if (!gleich) {
        gb_->clear();
        for (const auto& [name, id] : eintraege) gb_->addItem(name, id);
        if (!c.gbId.isEmpty()) {
            // Filling by clear() drops the item's font too, so it is set again with the entries.
            // Index 0 is the "(geerbt)" entry, as it is appended before the plans.
            QFont f = gb_->font();
            f.setItalic(true);
            gb_->setItemData(0, f, Qt::FontRole);
        }
    }
    gb_->setPlaceholderText(l.waehle(QStringLiteral("Grundbühne"), QStringLiteral("Stage layout")));
    // Without a plan in force nothing is selected and the placeholder shows. findData also gives
    // -1 for an id that is not in the list, with the same result.
    const int i = wirksam.isEmpty() ? -1 : gb_->findData(wirksam);
    if (gb_->currentIndex() != i) gb_->setCurrentIndex(i);
    // A cue with its own plan has the box tinted with 8 percent of the accent colour; an inherited
    // plan leaves the plain input colour.
    const qreal anteil = !c.gbId.isEmpty() ? 0.08 : 0.0;
    const QColor knopf = anteil > 0 ? zwischen(AppTheme::aktuell().eingabe, farben::akzent, anteil)
                                    : AppTheme::aktuell().eingabe;
    // Setting a palette sends a change event and repaints, so it is done just when the colour
    // differs.
    if (gb_->palette().color(QPalette::Button) != knopf) {
        QPalette pal = gb_->palette();
        pal.setColor(QPalette::Button, knopf);
        gb_->setPalette(pal);
    }
}

void PlanerCueKoerper::tagZeilenZeigen() {
    const QList<Section> bereiche = state_.activeSections();
    // Reconciled by section id: a row that stays keeps its text field and focus.
    QList<TagRow*> neu;
    auto* tl = static_cast<QVBoxLayout*>(tagBereich_->layout());
    for (const Section& s : bereiche) {
        TagRow* zeile = nullptr;
        for (TagRow* z : std::as_const(tagZeilen_))
            if (z->sectionId() == s.id) zeile = z;
        // Rows are made for sections that have none yet. A kept row gets its label below, since a
        // section can be renamed without changing its id.
        if (!zeile) zeile = new TagRow(s.id, s.label, state_, sceneId_, cueId_, tagBereich_);
        zeile->setSectionLabel(s.label);
        neu << zeile;
    }
    // Rows of sections no longer active go first, so that the indexes in the loop below count
    // wanted rows alone.
    for (TagRow* z : std::as_const(tagZeilen_))
        if (!neu.contains(z)) {
            tl->removeWidget(z);
            z->hide();
            z->deleteLater();
        }
    // After step i the first i + 1 places are right. With rows A, B, C and the wanted order C, A,
    // B, step 0 moves C from 2 to 0, and A and B are then already in place and are not touched. A
    // new row has index -1 and is inserted.
    for (int i = 0; i < neu.size(); ++i) {
        if (tl->indexOf(neu.at(i)) != i) {
            tl->removeWidget(neu.at(i));
            tl->insertWidget(i, neu.at(i));
        }
        // A row made before the body is first shown is shown with it: showing it now
        // would polish it and lay it out at a width it never has.
        if (neu.at(i)->isHidden() && isVisible()) neu.at(i)->show();
    }
    tagZeilen_ = neu;
}

// Brings the widgets up to date with the state. If the cue cannot be found, for instance after it
// was deleted, the last contents stay and nothing is read. Three extents are possible: the note
// alone, all but the linked area, or everything.
void PlanerCueKoerper::aufbauen() {
    const auto ort = state_.findCue(cueId_);
    if (!ort) return;
    const Cue& c = *ort->cue;
    const Aenderung& a = aenderung();
    // The linked area shows other cues, marks, flags and roles: a change of this cue's
    // own fields (a keystroke in its note) leaves it as it is. Links are stated as
    // links, or as everything.
    bool verknuepftBetroffen = a.ganz(Aenderung::Cues) ||
                               a.betrifft(Aenderung::Verknuepfungen | Aenderung::Marken | Aenderung::Produktion |
                                          Aenderung::Einstellungen | Aenderung::Szenen | Aenderung::CueListe);
    // Chips show number, title and department of the linked cues, so a change to one of those cues
    // concerns this card too.
    for (const QString& id : c.linkedCueIds) verknuepftBetroffen = verknuepftBetroffen || a.betrifft(Aenderung::Cues, id);
    // The rest shows some fields of this cue, the plan in force (which an earlier cue's
    // plan gives) and whether show control is on: a change of cue fields alone that
    // leaves them as last built sets the note only.
    Gezeigt gezeigt{c.num,        c.gewerk,    c.displayNum(),   c.position,
                    c.schild,     c.extTrigger, c.extTarget,     c.gbId,
                    c.linkedCueIds, state_.effectiveGbId(*ort->scene, cueId_), state_.scEnabled};
    // The short way needs all four conditions: built before, cue fields alone changed, no linked
    // cue concerned, shown fields equal. A keystroke in the note meets them, as the note is not in
    // Gezeigt; a keystroke in the position differs there and takes the full way.
    if (gezeigt_ && a.nur(Aenderung::Cues) && !verknuepftBetroffen && *gezeigt_ == gezeigt) {
        notizZeigen(c);
        return;
    }
    // Stored after the comparison and before the rebuild, which does not read it; gezeigt is moved
    // from and must not be used below.
    gezeigt_ = std::make_unique<Gezeigt>(std::move(gezeigt));
    const AppLocalizations& l = AppLocalizations::of(this);
    posLabel_->setText(l.waehle(QStringLiteral("STELLE IM STÜCK"), QStringLiteral("POSITION IN THE PIECE")));
    pos_->setPlaceholderText(l.waehle(QStringLiteral("z. B. Takt 214 oder Ziffer 37"),
                                      QStringLiteral("e.g. bar 214 or rehearsal mark 37")));
    pos_->setStand(c.position);
    schildLabel_->setText(l.waehle(QStringLiteral("ANZEIGE STATT "), QStringLiteral("SHOWN INSTEAD OF ")) +
                          c.displayNum());
    schild_->setPlaceholderText(l.waehle(QStringLiteral("z. B. Umzug"), QStringLiteral("e.g. Change")));
    tippSetzen(schild_, l.waehle(
        QStringLiteral("Was im Regiebuch und in der Vorstellung an der Marke dieses Cues steht, statt seiner Nummer. "
                       "Leer bleibt die Nummer. Etwa „Umzug“ oder „Maske“, höchstens 16 Zeichen."),
        QStringLiteral("What the mark of this cue shows in the prompt book and the show view instead of its number. "
                       "Empty keeps the number. E.g. “Change” or “Make-up”, at most 16 characters.")));
    schild_->setStand(c.schild);
    scZeigen();
    if (verknuepftBetroffen) verknuepftZeigen();
    tagZeilenZeigen();
    // Cues of "sonstige" have no note here. notizZeigen makes the same distinction, so the two
    // tests have to agree.
    const bool notiz = c.gewerk != QLatin1String("sonstige");
    notesSection_->setVisible(notiz);
    if (notiz) {
        notesKopf_->setText(l.waehle(QStringLiteral("NOTIZ"), QStringLiteral("NOTE")));
        notes_->setPlaceholderText(l.waehle(QStringLiteral("Cue-Notiz…"), QStringLiteral("Cue note…")));
    }
    notizZeigen(c);
    gbZeigen();
}

void PlanerCueKoerper::notizZeigen(const Cue& c) {
    if (c.gewerk == QLatin1String("sonstige")) return;
    // The flag covers exactly the call that may send textChanged; if it stayed set, the user's
    // typing would not be stored.
    setzt_ = true;
    notes_->setStand(c.notes);
    setzt_ = false;
}

// The layout's direction is the sole record of the arrangement, so there is no second flag to keep
// in step.
bool PlanerCueKoerper::zweiSpalten() const { return haupt_->direction() == QBoxLayout::LeftToRight; }

// Const because heightForWidth has to call it, although it rearranges the child widgets. A width
// of exactly kZweiSpaltenAb already gives two columns. If the direction is right already, nothing
// is touched, which keeps repeated calls during a resize from invalidating the layout.
void PlanerCueKoerper::richtungSetzen(int breite) const {
    const bool zwei = breite >= kZweiSpaltenAb;
    const auto richtung = zwei ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (haupt_->direction() == richtung) return;
    haupt_->setDirection(richtung);
    if (zwei) rechts_->setFixedWidth(kRechtsBreite);
    else {
        // setFixedWidth sets minimum and maximum alike, so going back to one column has to lift
        // both; otherwise the stage would stay at kRechtsBreite below the left column.
        rechts_->setMinimumWidth(0);
        rechts_->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

int PlanerCueKoerper::heightForWidth(int breite) const {
    // The card asks for the height before it gives the width: the columns follow the
    // width asked for.
    richtungSetzen(breite);
    return StandAnsicht::heightForWidth(breite);
}

void PlanerCueKoerper::resizeEvent(QResizeEvent* e) {
    // A height may have been asked for another width than the one finally given, which leaves the
    // columns arranged for that one. The real width decides here, before the base class handles
    // the new size.
    richtungSetzen(width());
    StandAnsicht::resizeEvent(e);
}

}  // namespace kulisso
