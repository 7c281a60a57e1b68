/*
 * Shows a row of chips for the sections of the active department and lets the user add, hide,
 * delete and recolour them. The constructor lays out the fixed parts, while chips and translated
 * texts come from zeigen(), which reads AppState and so has to run before the row is usable.
 * Clicks go back into AppState; nothing about a section is stored here beyond a string that
 * describes the chips on show. Tag colours take a longer path: a dialog lists the tags, a second
 * one holds the colour picker, and the picker's callback writes the choice to AppState. The mixer
 * inside the picker comes from an installable builder function.
 */
#include "screens/planer/planer_reiter.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "views/dialoge/app_dialog.h"
#include "views/anordnung/fliess_layout.h"
#include "views/stil/icons.h"
#include "views/stil/theme.h"
#include "views/programm/tour_anker.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// The builder lives in a function-local static, so it is constructed on first use and can be
// installed at any point of start-up. It stays empty until setFarbMischerBauer() is called.
FarbMischerBauer& mischerBauer() {
    static FarbMischerBauer b;
    return b;
}

// A round icon button with a tinted circle under the pointer. Painted by hand: a style
// sheet per button gives each its own style, which the planner pays for on every open.
class RunderKnopf : public QPushButton {
public:
    RunderKnopf(Icon icon, const QColor& farbe, const QColor& hover, QWidget* parent)
        : QPushButton(parent), hover_(mitDeckkraft(hover, 0.18)) {
        setIcon(alsQIcon(icon, farbe, 18));
        // Makes Qt repaint the button when the pointer enters or leaves. paintEvent() depends on
        // that, because it decides about the circle with underMouse().
        setAttribute(Qt::WA_Hover);
        setFlat(true);
    }

protected:
    // Replaces the whole painting of QPushButton without calling the base class, so a text set on
    // this button would not appear. The circle comes first so that the icon lies on top of it.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse() && isEnabled()) {
            p.setPen(Qt::NoPen);
            p.setBrush(hover_);
            p.drawEllipse(QRectF(rect()));
        }
        // Centres an 18 pixel icon: at the 28 pixels set by runderKnopf(), (28 - 18) / 2 leaves 5
        // pixels on each side.
        const QSize g(18, 18);
        icon().paint(&p, QRect(QPoint((width() - g.width()) / 2, (height() - g.height()) / 2), g),
                     Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }

private:
    QColor hover_;
};

// Width and height must stay equal, as the hover shape is an ellipse that fills the button's
// rectangle.
QPushButton* runderKnopf(Icon icon, const QColor& farbe, const QString& tip, const QColor& hover, QWidget* parent) {
    auto* b = new RunderKnopf(icon, farbe, hover, parent);
    b->setToolTip(tip);
    b->setFixedSize(28, 28);
    return b;
}

}  // namespace

// Pickers ask for the builder each time they build their content, so one that is already open
// picks up a change at its next aufbauen(). Passing an empty function takes the mixer away again.
void setFarbMischerBauer(FarbMischerBauer bauer) { mischerBauer() = std::move(bauer); }

// The order here is the order of the swatches. Entries need full alpha (0xFF in front), because
// the current colour is compared with them including its alpha.
const QList<QRgb>& ColorPickerWidget::palette() {
    static const QList<QRgb> p{0xFFA32D2D, 0xFF185FA5, 0xFFBA7517, 0xFF533AB7, 0xFF993556, 0xFF0F6E56,
                               0xFF5F5E5A, 0xFF3B6D11, 0xFF854F0B, 0xFF5DCAA5, 0xFFE24B4A, 0xFF378ADD,
                               0xFFEF9F27, 0xFF7F77DD, 0xFF639922, 0xFFD4537E, 0xFFD3D1C7, 0xFFD85A30};
    return p;
}

ColorPickerWidget::ColorPickerWidget(const QColor& start, std::function<void(const QColor&)> gewaehlt, QWidget* parent)
    : QWidget(parent), aktuell_(start), gewaehlt_(std::move(gewaehlt)) {
    setFixedWidth(256);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // Comes after the layout is created, since aufbauen() reaches it through layout().
    aufbauen();
}

// Throws away the whole content and builds it again from aktuell_ and mischerOffen_. Those two
// members carry the state across a rebuild, so anything else that should survive has to be a
// member as well.
void ColorPickerWidget::aufbauen() {
    if (inhalt_) {
        layout()->removeWidget(inhalt_);
        inhalt_->deleteLater();
    }
    const AppLocalizations& l = AppLocalizations::of(this);
    inhalt_ = new QWidget(this);
    auto* spalte = new QVBoxLayout(inhalt_);
    spalte->setContentsMargins(0, 0, 0, 0);
    auto* raster = new FliessLayout(nullptr, 6, 6);
    for (QRgb f : palette()) {
        auto* s = new QPushButton(inhalt_);
        // Eight hex digits padded with zeros, so 0xFFA32D2D gives "farbe-ffa32d2d".
        s->setObjectName(QStringLiteral("farbe-%1").arg(f, 8, 16, QLatin1Char('0')));
        s->setFixedSize(28, 28);
        // Compares all four channels: a start colour that is partly transparent or not in the
        // palette leaves every swatch without the white ring.
        const bool an = aktuell_.rgba() == f;
        s->setStyleSheet(QStringLiteral("QPushButton{background:%1;border-radius:14px;border:%2}"
                                        "QPushButton:hover{border:2px solid %1}")
                             .arg(QColor::fromRgba(f).name(), an ? QStringLiteral("3px solid white") : QStringLiteral("none")));
        // A swatch reports its colour at once, unlike the mixer, which waits for the apply button.
        // The callback may be empty.
        connect(s, &QPushButton::clicked, this, [this, f] {
            aktuell_ = QColor::fromRgba(f);
            if (gewaehlt_) gewaehlt_(aktuell_);
        });
        raster->addWidget(s);
    }
    spalte->addLayout(raster);
    auto* schalter = new QPushButton(mischerOffen_ ? l.waehle(QStringLiteral("Mischer ausblenden"), QStringLiteral("Hide mixer"))
                                                   : l.waehle(QStringLiteral("Eigene Farbe mischen…"),
                                                              QStringLiteral("Mix your own colour…")),
                                     inhalt_);
    schalter->setObjectName(QStringLiteral("farbe-mischer"));
    schalter->setFlat(true);
    // Without an installed builder there is nothing to unfold, so the button stays visible but
    // disabled.
    schalter->setEnabled(bool(mischerBauer()));
    connect(schalter, &QPushButton::clicked, this, [this] {
        mischerOffen_ = !mischerOffen_;
        // The rebuild replaces the very button that is being clicked, so it waits until the click
        // handler has returned. With this as context object, the timer does nothing if the picker
        // is destroyed first.
        QTimer::singleShot(0, this, [this] { aufbauen(); });
    });
    spalte->addWidget(schalter);
    if (mischerOffen_ && mischerBauer()) {
        // Mixing changes aktuell_ without calling gewaehlt_. Folding the mixer away therefore
        // keeps the mixed colour, and the mixer starts from it when opened again. The builder has
        // to return a widget, since its width is set straight away.
        QWidget* m = mischerBauer()(aktuell_, [this](const QColor& c) { aktuell_ = c; }, inhalt_);
        m->setFixedWidth(240);
        spalte->addWidget(m);
        auto* ueber = new QPushButton(alsQIcon(ic::check, farben::akzent, 16),
                                      l.waehle(QStringLiteral("Übernehmen"), QStringLiteral("Apply")), inhalt_);
        ueber->setObjectName(QStringLiteral("farbe-uebernehmen"));
        connect(ueber, &QPushButton::clicked, this, [this] {
            if (gewaehlt_) gewaehlt_(aktuell_);
        });
        spalte->addWidget(ueber, 0, Qt::AlignRight);
    }
    layout()->addWidget(inhalt_);
}

ReiterManager::ReiterManager(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("planer-reiter"));
    auto* aussen = new QHBoxLayout(this);
    aussen->setContentsMargins(10, 4, 10, 4);
    auto* scroll = new QScrollArea(this);
    // Lets the inner widget grow to the full width of the scroll area; when the chips need more
    // room than that, the row scrolls sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(40);
    aussen->addWidget(scroll);
    auto* innen = new QWidget;
    auto* zeile = new QHBoxLayout(innen);
    zeile->setContentsMargins(0, 0, 0, 0);
    auto* tag = new QLabel(innen);
    tag->setPixmap(alsQIcon(ic::local_offer, AppTheme::aktuell().textLeise, 18).pixmap(18, 18));
    zeile->addWidget(tag);
    chips_ = new QWidget(innen);
    chipZeile_ = new QHBoxLayout(chips_);
    chipZeile_->setContentsMargins(0, 0, 0, 0);
    zeile->addWidget(chips_);
    add_ = new QPushButton(alsQIcon(ic::add, farben::akzent, 16), QString(), innen);
    add_->setObjectName(QStringLiteral("reiter-neu"));
    add_->setFlat(true);
    connect(add_, &QPushButton::clicked, this, [this] { _startAdding(); });
    tourAnchor(QStringLiteral("addReiter"))->anheften(add_);
    zeile->addWidget(add_);
    namensZeile_ = new QWidget(innen);
    // The row is watched as well as the field: a key press the two round buttons do not use
    // travels up to the row, so Escape also cancels while one of them has the focus.
    namensZeile_->installEventFilter(this);
    auto* nz = new QHBoxLayout(namensZeile_);
    nz->setContentsMargins(0, 0, 0, 0);
    name_ = new QLineEdit(namensZeile_);
    name_->setObjectName(QStringLiteral("reiter-name"));
    name_->setFixedWidth(160);
    name_->installEventFilter(this);
    connect(name_, &QLineEdit::returnPressed, this, [this] { _commitAdding(name_->text()); });
    // The tooltips are left empty here because they depend on the language; zeigen() fills them
    // in.
    ok_ = runderKnopf(ic::check, farben::akzent, QString(), farben::akzent, namensZeile_);
    ok_->setObjectName(QStringLiteral("reiter-speichern"));
    connect(ok_, &QPushButton::clicked, this, [this] { _commitAdding(name_->text()); });
    weg_ = runderKnopf(ic::close, AppTheme::aktuell().textLeise, QString(), farben::gefahrHell, namensZeile_);
    weg_->setObjectName(QStringLiteral("reiter-abbrechen"));
    connect(weg_, &QPushButton::clicked, this, [this] { _abbrechen(); });
    nz->addWidget(name_);
    nz->addWidget(ok_);
    nz->addWidget(weg_);
    namensZeile_->hide();
    zeile->addWidget(namensZeile_);
    zeile->addStretch();
    scroll->setWidget(innen);
}

// Brings the row in line with AppState and adding_. The string stand describes what the chips
// show: department, language, then id, label and visibility of each section. A visible section
// with id "a" and label "B" adds "|a/Bs", and hiding it turns that into "|a/Bh", which forces a
// rebuild. Further section data shown on a chip has to be added to this string too.
void ReiterManager::zeigen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    const Production* pr = state_.currentProduction();
    // The chips are made again only when the sections of the department changed.
    QString stand = state_.activeGewerk + l.waehle(QStringLiteral("|de"), QStringLiteral("|en"));
    if (pr)
        for (const QList<Section>* liste : {&pr->sections, &pr->customSections})
            for (const Section& s : *liste)
                if (s.gewerk == state_.activeGewerk)
                    stand += QLatin1Char('|') + s.id + QLatin1Char('/') + s.label + (s.hidden ? u'h' : u's');
    // Must come before the early return: opening or closing the name field does not alter the
    // sections, so the comparison below would otherwise skip the switch.
    add_->setVisible(!adding_);
    namensZeile_->setVisible(adding_);
    if (stand == stand_) return;
    stand_ = stand;
    // takeAt() hands over the layout item but not its widget, so both are disposed of separately.
    // The widget goes through deleteLater() so that a chip whose button is still delivering a
    // click is not destroyed under it.
    while (QLayoutItem* it = chipZeile_->takeAt(0)) {
        if (QWidget* w = it->widget()) w->deleteLater();
        delete it;
    }
    const Production* p = state_.currentProduction();
    const QString g = state_.activeGewerk;
    // Built-in sections toggle their visibility from both the name and the end button. On custom
    // ones the end button asks for deletion and the name has no action.
    auto chip = [&](const Section& s, bool custom) {
        auto* c = new QFrame(chips_);
        c->setObjectName(QStringLiteral("reiter-") + s.id);
        auto* z = new QHBoxLayout(c);
        z->setContentsMargins(8, 0, 2, 0);
        z->setSpacing(2);
        auto* name = new QPushButton(s.label, c);
        name->setObjectName(QStringLiteral("reiter-label"));
        name->setFlat(true);
        auto* farbe = new QPushButton(QStringLiteral("🎨"), c);
        farbe->setObjectName(QStringLiteral("reiter-farben"));
        farbe->setFlat(true);
        farbe->setToolTip(l.waehle(QStringLiteral("Tag-Farben bearbeiten"), QStringLiteral("Edit tag colours")));
        auto* ende = new QPushButton(s.hidden ? QStringLiteral("+") : QStringLiteral("×"), c);
        ende->setObjectName(QStringLiteral("reiter-ende"));
        ende->setFlat(true);
        ende->setFixedWidth(24);
        // The buttons' side padding of the style sheet is wider than this button.
        ende->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; }"));
        // The click handlers outlive this call, so they hold copies of id and label and not the
        // reference s, which points into the production's list.
        const QString id = s.id;
        const QString label = s.label;
        connect(farbe, &QPushButton::clicked, this, [this, id, label] { _showTagColorEditor(id, label); });
        if (custom) {
            ende->setToolTip(l.waehle(QStringLiteral("Reiter löschen"), QStringLiteral("Delete tab")));
            connect(ende, &QPushButton::clicked, this, [this, id, label] { _confirmDeleteSection(id, label); });
        } else {
            const QString tip = s.hidden ? l.waehle(QStringLiteral("Einblenden"), QStringLiteral("Show"))
                                         : l.waehle(QStringLiteral("Ausblenden"), QStringLiteral("Hide"));
            name->setToolTip(tip);
            ende->setToolTip(tip);
            connect(name, &QPushButton::clicked, this, [this, id] { state_.toggleSection(id); });
            connect(ende, &QPushButton::clicked, this, [this, id] { state_.toggleSection(id); });
        }
        c->setProperty("verborgen", s.hidden);
        c->setFrameShape(QFrame::StyledPanel);
        // A hidden built-in tab is drawn faded.
        const QColor t = AppTheme::aktuell().text;
        // Set on the frame because the child buttons inherit its palette; ButtonText is the role
        // their labels use.
        QPalette pal = c->palette();
        pal.setColor(QPalette::ButtonText, s.hidden ? mitDeckkraft(t, 0.4) : t);
        pal.setColor(QPalette::WindowText, s.hidden ? mitDeckkraft(t, 0.4) : t);
        c->setPalette(pal);
        z->addWidget(name);
        z->addWidget(farbe);
        z->addWidget(ende);
        chipZeile_->addWidget(c);
    };
    // Built-in sections come first, then custom ones, each in list order. Without a production the
    // row stays empty, but the texts below are still set.
    if (p) {
        for (const Section& s : p->sections)
            if (s.gewerk == g) chip(s, false);
        for (const Section& s : p->customSections)
            if (s.gewerk == g) chip(s, true);
    }
    add_->setText(l.waehle(QStringLiteral("Reiter"), QStringLiteral("Tab")));
    name_->setPlaceholderText(l.waehle(QStringLiteral("Name des Reiters"), QStringLiteral("Tab name")));
    ok_->setToolTip(l.waehle(QStringLiteral("Speichern"), QStringLiteral("Save")));
    weg_->setToolTip(l.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    add_->setVisible(!adding_);
    namensZeile_->setVisible(adding_);
}

void ReiterManager::_startAdding() {
    adding_ = true;
    zeigen();
    // Focus is set on the next pass of the event loop, once the click on the add button is
    // finished and the field is visible.
    QTimer::singleShot(0, name_, [this] { name_->setFocus(); });
}

// Closes the field first and adds the section last, so that a zeigen() triggered by the new
// section already finds adding_ false. The name is trimmed: " Licht " is added as "Licht", while a
// name of blanks just closes the field.
void ReiterManager::_commitAdding(const QString& text) {
    const QString t = text.trimmed();
    name_->clear();
    adding_ = false;
    zeigen();
    if (!t.isEmpty()) state_.addCustomSection(t);
}

void ReiterManager::_abbrechen() {
    name_->clear();
    adding_ = false;
    zeigen();
}

bool ReiterManager::eventFilter(QObject* o, QEvent* e) {
    if ((o == name_ || o == namensZeile_) && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        _abbrechen();
        // Consumes the key, so that Escape ends the naming and does not travel on to a surrounding
        // window.
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// Nothing is deleted here; the deletion sits in the callback handed to the dialog. It works with
// the id, and the label serves the question text alone.
void ReiterManager::_confirmDeleteSection(const QString& sectionId, const QString& label) {
    const AppLocalizations& l = AppLocalizations::of(this);
    QDialog* d = showConfirmDeleteDialog(
        this, ic::delete_outline,
        l.waehle(QStringLiteral("„%1“ und alle zugehörigen Tags löschen?"),
                 QStringLiteral("Delete “%1” and all associated tags?"))
            .arg(label),
        [this, sectionId] { state_.deleteCustomSection(sectionId); },
        l.waehle(QStringLiteral("Reiter löschen?"), QStringLiteral("Delete tab?")));
    if (d) d->setObjectName(QStringLiteral("reiter-loeschen-dialog"));
}

QDialog* ReiterManager::_showTagColorEditor(const QString& sectionId, const QString& label) {
    const AppLocalizations& l = AppLocalizations::of(this);
    auto* inhalt = new QWidget;
    inhalt->setFixedWidth(300);
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    AppState* st = &state_;
    for (const TagDef& t : state_.visibleTags(sectionId)) {
        // Colours are stored as 64-bit integers; the cast takes the lower 32 bits as alpha, red,
        // green and blue.
        const QColor farbe = QColor::fromRgba(QRgb(t.color));
        const QString anzeige = tagAnzeige(t.label);
        auto* zeile = new QPushButton(anzeige, inhalt);
        zeile->setObjectName(QStringLiteral("tag-farbe-") + t.label);
        QPixmap swatch(14, 14);
        swatch.fill(farbe);
        zeile->setIcon(QIcon(swatch));
        // The hover background is written with HexArgb because the plain name() drops the alpha,
        // which would paint it in the full tag colour.
        zeile->setStyleSheet(QStringLiteral("QPushButton{color:%1;text-align:left;border:none;padding:6px}"
                                            "QPushButton:hover{background:%2;font-weight:bold}")
                                 .arg(farbe.name(), mitDeckkraft(farbe, 0.1).name(QColor::HexArgb)));
        const QString tagLabel = t.label;
        // The handler captures copies and the AppState pointer, not this or the loop variable. The
        // window is looked up on the click, because inhalt is placed in its dialog only further
        // down.
        connect(zeile, &QPushButton::clicked, inhalt, [inhalt, st, sectionId, tagLabel, anzeige, farbe] {
            const AppLocalizations& l = AppLocalizations::of(inhalt);
            auto* picker = new QDialog(inhalt->window());
            picker->setObjectName(QStringLiteral("farbe-dialog"));
            picker->setAttribute(Qt::WA_DeleteOnClose);
            picker->setWindowTitle(l.waehle(QStringLiteral("Farbe für „%1“"), QStringLiteral("Colour for “%1”")).arg(anzeige));
            auto* pl = new QVBoxLayout(picker);
            pl->addWidget(new QLabel(picker->windowTitle(), picker));
            // The picker deletes itself on closing, and updateTagColor() runs before accept(), so
            // the guarded pointer is checked in case the dialog went away in between.
            QPointer<QDialog> pp(picker);
            pl->addWidget(new ColorPickerWidget(farbe, [st, sectionId, tagLabel, pp](const QColor& c) {
                // rgba() is unsigned, so the widened value stays positive: 0xFFA32D2D is stored as
                // 4288884013.
                st->updateTagColor(sectionId, tagLabel, int64_t(c.rgba()));
                if (pp) pp->accept();
            }, picker));
            picker->open();
        });
        spalte->addWidget(zeile);
    }
    auto* schliessen = new QPushButton(l.waehle(QStringLiteral("Schließen"), QStringLiteral("Close")));
    schliessen->setObjectName(QStringLiteral("tag-farben-schliessen"));
    auto* d = new AppDialog(this, l.waehle(QStringLiteral("Tag-Farben: "), QStringLiteral("Tag colours: ")) + label, {},
                            ic::palette, std::nullopt, inhalt, {schliessen}, 360);
    d->setObjectName(QStringLiteral("tag-farben-dialog"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    connect(schliessen, &QPushButton::clicked, d, &QDialog::accept);
    // open() returns at once and the dialog deletes itself when closed, so the returned pointer is
    // valid only while the dialog is open.
    d->open();
    return d;
}

}  // namespace kulisso
