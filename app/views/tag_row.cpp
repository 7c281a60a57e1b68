/*
 * Shows the tags of one section as chips on a cue, lets the user switch, add and remove them, and
 * opens a dialog for a tag's colour and effects. Clicks do not edit the production here: they call
 * AppState, and TagRow::aufbauen and _EtikettFenster::aufbauen read the result back when it
 * reports a change. The row reuses its chips between refreshes and finds them by their "etikett"
 * property. The dialog belongs to the window and has its own connection to the state, so it
 * refreshes independently of the row.
 */
#include "views/tag_row.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "utils/cues/etikett_wirkung.h"
#include "utils/cues/wirkende_etiketten.h"
#include "views/fliess_layout.h"
#include "views/icons.h"
#include "views/karten_chip.h"
#include "views/kleine_ansichten.h"
#include "views/theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kulisso {

namespace {

// Relative luminance of a colour (sRGB).
double tagLuminanz(const QColor& c) {
    // Undoes the sRGB curve per channel before weighting, since the weights apply to linear light.
    // Components run 0..1: white gives 1, black 0, 0xFF185FA5 about 0.11 and 0xFFEF9F27 about
    // 0.43.
    auto kanal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * kanal(c.redF()) + 0.7152 * kanal(c.greenF()) + 0.0722 * kanal(c.blueF());
}

// Lays `oben` over `unten` by the alpha of `oben` and returns an opaque colour; the alpha of
// `unten` is not read. White at 0.26 over a channel of 0.10 gives 0.26 + 0.10 * 0.74 = 0.334.
QColor ueber(const QColor& oben, const QColor& unten) {
    const double a = oben.alphaF();
    return QColor::fromRgbF(float(oben.redF() * a + unten.redF() * (1 - a)),
                            float(oben.greenF() * a + unten.greenF() * (1 - a)),
                            float(oben.blueF() * a + unten.blueF() * (1 - a)), 1.0f);
}

KartenChip::Aussehen tagAussehen(const QColor& farbe, bool gewaehlt) {
    KartenChip::Aussehen a;
    const QColor weiss(255, 255, 255);
    if (gewaehlt) {
        // The label of a selected chip is white, so the fill depends on the brightness of the tag
        // colour. 0xFFEF9F27 (about 0.43) is thinned to 70 % and lets the background through;
        // 0xFF185FA5 (about 0.11) takes the other branch and is lightened instead.
        if (tagLuminanz(farbe) >= 0.18) {
            a.fuellung = mitDeckkraft(farbe, 0.7);
            a.fuellungHover = mitDeckkraft(farbe, 0.85);
        } else {
            // Dark colours get a white veil so that the label stays readable.
            a.fuellung = ueber(mitDeckkraft(weiss, 0.26), farbe);
            a.fuellungHover = ueber(mitDeckkraft(weiss, 0.34), farbe);
        }
        // Mixed into an opaque tone, so the ring looks the same whatever lies behind the chip.
        a.rand = a.randHover = ueber(mitDeckkraft(weiss, 0.55), farbe);
        a.randBreite = 2;
        a.text = a.textHover = weiss;
    } else {
        a.fuellung = mitDeckkraft(farbe, 0.2);
        a.fuellungHover = mitDeckkraft(farbe, 0.4);
        a.rand = mitDeckkraft(farbe, 0.3);
        a.randHover = mitDeckkraft(farbe, 0.7);
        a.randBreite = 1.5;
        a.text = mitDeckkraft(weiss, 0.6);
        a.textHover = weiss;
    }
    return a;
}

// One circle of the colour grid.
class TagFarbKreis : public QWidget {
public:
    TagFarbKreis(uint32_t farbe, std::function<void()> klick, QWidget* parent)
        : QWidget(parent), farbe_(farbe), klick_(std::move(klick)) {
        // The widget is larger than its disc: 28 less 4 on either side leaves 20 pixels, and the
        // rim around it has room for the hover halo.
        setFixedSize(28, 28);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the circle when the pointer enters or leaves. paintEvent asks
        // underMouse() and would otherwise leave an outdated halo.
        setAttribute(Qt::WA_Hover);
    }
    // A plain field triggers no repaint, so whoever sets it calls update() afterwards, as
    // _TagColorGrid::setAktuell does.
    bool aktuell = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor c = QColor::fromRgba(farbe_);
        const bool hover = underMouse();
        if (hover) {
            p.setPen(Qt::NoPen);
            p.setBrush(mitDeckkraft(c, 0.35));
            p.drawEllipse(QRectF(rect()));
        }
        const QRectF r = QRectF(rect()).adjusted(4, 4, -4, -4);
        p.setBrush(c);
        p.setPen(aktuell ? QPen(Qt::white, 2.5) : hover ? QPen(QColor(255, 255, 255, 140), 1.5) : Qt::NoPen);
        p.drawEllipse(r);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Acts on release inside the widget, so a press can be cancelled by dragging away. The
        // test uses the whole square, corners included.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && klick_) klick_();
    }

private:
    uint32_t farbe_;
    std::function<void()> klick_;
};

QString hexArgb(uint32_t v) { return QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

// ---- Colour grid --------------------------------------------------------------------

const QList<uint32_t>& _TagColorGrid::farben() {
    // The position in this list is also the index of the circle: the constructor fills kreise_ in
    // this order, and setAktuell relies on it. Being static, the list can be returned by
    // reference.
    static const QList<uint32_t> f{0xFFA32D2D, 0xFFE24B4A, 0xFFD85A30, 0xFFBA7517, 0xFFEF9F27, 0xFF854F0B, 0xFF3B6D11,
                                   0xFF639922, 0xFF0F6E56, 0xFF5DCAA5, 0xFF185FA5, 0xFF378ADD, 0xFF533AB7, 0xFF7F77DD,
                                   0xFF993556, 0xFFD4537E, 0xFF5F5E5A, 0xFF888780, 0xFFB4B2A9, 0xFFD3D1C7};
    return f;
}

_TagColorGrid::_TagColorGrid(uint32_t aktuell, std::function<void(uint32_t)> onPick, QWidget* parent)
    : QWidget(parent), aktuell_(aktuell), onPick_(std::move(onPick)) {
    setObjectName(QStringLiteral("etikett-farben"));
    auto* l = new FliessLayout(this, 4, 4);
    l->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < farben().size(); ++i) {
        const uint32_t f = farben().at(i);
        // `f` is captured by value, so a circle still reports its own colour after the loop. A
        // pick does not move the ring; that takes a call of setAktuell.
        auto* k = new TagFarbKreis(f, [this, f] {
            if (onPick_) onPick_(f);
        }, this);
        k->setObjectName(QStringLiteral("etikett-farbe-") + hexArgb(f));
        l->addWidget(k);
        kreise_.append(k);
    }
    setAktuell(aktuell);
}

void _TagColorGrid::setAktuell(uint32_t farbe) {
    aktuell_ = farbe;
    for (int i = 0; i < kreise_.size(); ++i) {
        auto* k = static_cast<TagFarbKreis*>(kreise_.at(i));
        // A colour that is not in the grid leaves no circle marked.
        k->aktuell = farben().at(i) == farbe;
        k->update();
    }
}

QWidget* _TagColorGrid::kreis(int index) const {
    return index >= 0 && index < kreise_.size() ? kreise_.at(index) : nullptr;
}

// ---- Tag dialog -------------------------------------------------------------------

_EtikettFenster::_EtikettFenster(QWidget* parent, AppState& state, const QString& sectionId, const QString& label,
                                 const QString& gewerk, QWidget* inhalt, QPushButton* vorschlag, QPushButton* fertig)
    : AppDialog(parent, tagAnzeige(label), {}, ic::local_offer, std::nullopt, inhalt, {vorschlag, fertig}, 320 + 36),
      state_(state), sectionId_(sectionId), label_(label), gewerk_(gewerk), vorschlag_(vorschlag), fertig_(fertig) {
    // The controls are built once, and `gewerk_` fixes here which effects are offered. Texts,
    // ticks and the marked colour are left to aufbauen, which runs at the end and again when the
    // state changes.
    setObjectName(QStringLiteral("etikett-fenster"));
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(6);
    auto ueberschrift = [&](int art) {
        auto* l = new QLabel(inhalt);
        l->setFont(schrift(10.5, QFont::DemiBold));
        spalte->addWidget(l);
        // The heading starts without text. `art` is kept with it so that aufbauen can choose the
        // words in the current language: 0 colour, 1 plans, 2 safety list.
        ueberschriften_.append({l, art});
    };
    ueberschrift(0);
    gitter_ = new _TagColorGrid(TagRow::kNeutral, [this](uint32_t f) {
        state_.updateTagColor(sectionId_, label_, int64_t(f));
    }, inhalt);
    spalte->addWidget(gitter_);
    QStringList plan;
    QStringList sicher;
    for (const QString& k : wirkungenWaehlbar(gewerk_)) (Wirkung::sicherheit(k) ? sicher : plan) << k;
    auto haken = [&](const QString& key) {
        auto* h = new QCheckBox(inhalt);
        h->setObjectName(QStringLiteral("etikett-wirkung-") + key);
        connect(h, &QCheckBox::toggled, this, [this, key](bool an) {
            // Starts from the effects in force at the moment of the click, not from a stored copy,
            // and hands back the whole list. Removing the key first keeps it from appearing twice:
            // with a and b in force, ticking c stores a, b, c; unticking b then stores a, c.
            QStringList e = wirkungenVon(state_.currentProduction(), sectionId_, label_, gewerk_);
            e.removeAll(key);
            if (an) e.append(key);
            state_.etikettWirkungSetzen(sectionId_, label_, e);
        });
        spalte->addWidget(h);
        haken_.append({key, h});
    };
    if (!plan.isEmpty()) {
        ueberschrift(1);
        for (const QString& k : plan) haken(k);
    }
    ueberschrift(2);
    for (const QString& k : sicher) haken(k);
    connect(&state_, &AppState::changed, this, &_EtikettFenster::aufbauen);
    aufbauen();
}

// Gives nullptr for an effect that is not offered to this department.
QCheckBox* _EtikettFenster::haken(const QString& key) const {
    for (const auto& [k, h] : haken_)
        if (k == key) return h;
    return nullptr;
}

void _EtikettFenster::aufbauen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    const Production* p = state_.currentProduction();
    const QStringList e = wirkungenVon(p, sectionId_, label_, gewerk_);
    const auto h = wirkungenVonHand(p, sectionId_, label_);
    // Stays neutral when no visible tag bears the label, for example after the tag was removed
    // while the dialog is open. Otherwise the first exact match counts.
    uint32_t farbe = TagRow::kNeutral;
    for (const TagDef& t : state_.visibleTags(sectionId_))
        if (t.label == label_) {
            farbe = uint32_t(t.color);
            break;
        }
    gitter_->setAktuell(farbe);
    const QString wirkung = l.waehle(QStringLiteral("Wirkung"), QStringLiteral("Effect"));
    for (const auto& [lab, art] : std::as_const(ueberschriften_)) {
        QString t = art == 0 ? l.waehle(QStringLiteral("Farbe"), QStringLiteral("Colour"))
                    : art == 1
                        ? wirkung + QStringLiteral(" · ") + l.waehle(QStringLiteral("Pläne"), QStringLiteral("Plans"))
                        : wirkung + QStringLiteral(" · ") +
                              l.waehle(QStringLiteral("Sicherheitsliste"), QStringLiteral("Safety list"));
        lab->setText(t.toUpper());
    }
    for (const auto& [k, box] : std::as_const(haken_)) {
        // setChecked emits toggled when the value changes, and the handler from the constructor
        // would then write to the state in the middle of a refresh. The blocker ends with the loop
        // pass, so later clicks get through.
        const QSignalBlocker sperre(box);
        box->setChecked(e.contains(k));
        box->setText(wirkungName(l, k));
    }
    vorschlag_->setText(l.waehle(QStringLiteral("Vorschlag von Kulisso"), QStringLiteral("Suggested by Kulisso")));
    // Offered only while wirkungenVonHand has a value for this tag. The click, connected in
    // TagRow::_etikettFenster, passes std::nullopt in its place.
    vorschlag_->setVisible(h.has_value());
    fertig_->setText(l.waehle(QStringLiteral("Fertig"), QStringLiteral("Done")));
}

// ---- Row --------------------------------------------------------------------------

TagRow::TagRow(const QString& sectionId, const QString& sectionLabel, AppState& state, const QString& sceneId,
               const QString& cueId, QWidget* parent)
    : StandAnsicht(parent), sectionId_(sectionId), sectionLabel_(sectionLabel), state_(state), sceneId_(sceneId),
      cueId_(cueId) {
    setObjectName(QStringLiteral("tag-zeile-") + sectionId);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(4);
    kopf_ = new QLabel(this);
    kopf_->setFont(schrift(10.5, QFont::DemiBold));
    spalte->addWidget(kopf_);
    flaeche_ = new QWidget(this);
    auto* fl = new FliessLayout(flaeche_, 5, 5);
    fl->setContentsMargins(0, 0, 0, 0);
    spalte->addWidget(flaeche_);

    // The button and the later name field share one box, so the flow layout wraps them as a single
    // item.
    addBox_ = new QWidget(flaeche_);
    auto* al = new QHBoxLayout(addBox_);
    al->setContentsMargins(0, 0, 0, 0);
    al->setSpacing(2);
    add_ = new QPushButton(alsQIcon(ic::add, AppTheme::aktuell().textLeise, 14), QStringLiteral("Tag"), addBox_);
    add_->setObjectName(QStringLiteral("etikett-neu"));
    add_->setFlat(true);
    add_->setCursor(Qt::PointingHandCursor);
    connect(add_, &QPushButton::clicked, this, [this] { addingSetzen(true); });
    al->addWidget(add_);
    // The name field and its "×" are made when first asked for: every open card has
    // a row per tab, and few rows are ever added to.
    fl->addWidget(addBox_);

    // aufbauen uses kopf_, the layout of flaeche_ and addBox_, so the row follows the state only
    // once they exist.
    folgen(&state_, &AppState::changed);
    sofortAufbauen();
}

// Writes the heading directly, because aufbauen does not count a new label as a change and may
// return before it reaches the heading.
void TagRow::setSectionLabel(const QString& label) {
    if (label == sectionLabel_) return;
    sectionLabel_ = label;
    kopf_->setText(label.toUpper());
}

void TagRow::addingSetzen(bool an) {
    adding_ = an;
    // Closing a field that was never made needs no work. Once made, the field and its button are
    // kept and merely shown or hidden.
    if (!an && !feld_) return;
    if (!feld_) {
        feld_ = new QLineEdit(addBox_);
        feld_->setObjectName(QStringLiteral("etikett-neu-feld"));
        feld_->setFixedWidth(130);
        feld_->setPlaceholderText(
            AppLocalizations::of(this).waehle(QStringLiteral("Tag-Name…"), QStringLiteral("Tag name…")));
        connect(feld_, &QLineEdit::returnPressed, this, [this] { neuerTag(); });
        addBox_->layout()->addWidget(feld_);
        feldWeg_ = new QToolButton(addBox_);
        feldWeg_->setObjectName(QStringLiteral("etikett-neu-weg"));
        feldWeg_->setAutoRaise(true);
        feldWeg_->setIcon(alsQIcon(ic::close, AppTheme::aktuell().textLeise, 14));
        connect(feldWeg_, &QToolButton::clicked, this, [this] { addingSetzen(false); });
        addBox_->layout()->addWidget(feldWeg_);
    }
    if (!an) feld_->clear();
    add_->setVisible(!an);
    feld_->setVisible(an);
    feldWeg_->setVisible(an);
    if (an) feld_->setFocus();
}

void TagRow::neuerTag() {
    // Has to be read before addingSetzen(false), which clears the field. "  Solo " becomes "Solo";
    // blank input just closes the field.
    const QString name = feld_->text().trimmed();
    addingSetzen(false);
    if (name.isEmpty()) return;
    // The tag goes into the section first: aufbauen draws its chips from the section's tags, and
    // outside vi_geraet a value without a tag has no chip.
    state_.addCustomTag(sectionId_, name);
    // Toggles: a label already set on the cue is cleared from it.
    state_.toggleTag(sceneId_, cueId_, sectionId_, name);
}

KartenChip* TagRow::chip(const QString& label) const {
    for (KartenChip* k : chips_)
        if (k->property("etikett").toString() == label) return k;
    return nullptr;
}

void TagRow::aufbauen() {
    const auto ort = state_.findCue(cueId_);
    // Without its cue the row keeps what it last showed.
    if (!ort) return;
    const Cue& c = *ort->cue;
    const QStringList gewaehlt = c.tagValues.value(sectionId_);
    // The row shows the section's tags (production data), the cue's department and its
    // values in this section. A change of other fields of cues, of links or of marks
    // (a keystroke in the cue's note) leaves it as it is.
    const quint32 ohneFolgen = Aenderung::Cues | Aenderung::Verknuepfungen | Aenderung::Marken | Aenderung::Auswahl |
                               Aenderung::Zustand | Aenderung::Reiter;
    // Department and values are compared because they are cue data too. A keystroke in the note
    // changes neither and returns here; switching a tag changes `gewaehlt` and goes on. gezeigt_
    // lets the first pass through in any case.
    if (gezeigt_ && aenderung().nur(ohneFolgen) && c.gewerk == gezeigtGewerk_ && gewaehlt == gezeigtWerte_) return;
    gezeigt_ = true;
    gezeigtGewerk_ = c.gewerk;
    gezeigtWerte_ = gewaehlt;
    const AppLocalizations& l = AppLocalizations::of(this);
    const Production* p = state_.currentProduction();
    kopf_->setText(sectionLabel_.toUpper());
    if (feld_) feld_->setPlaceholderText(l.waehle(QStringLiteral("Tag-Name…"), QStringLiteral("Tag name…")));
    const QList<TagDef> tags = state_.visibleTags(sectionId_);
    const bool geraet = sectionId_ == QLatin1String("vi_geraet");
    QStringList fremd;
    if (geraet)
        for (const QString& w : gewaehlt) {
            // Collects the cue's values that match no tag of the section. With tags A and B and
            // values B and C, `fremd` holds C and `n` becomes 3.
            bool da = false;
            for (const TagDef& t : tags) da = da || t.label == w;
            if (!da) fremd << w;
        }
    const int n = int(tags.size() + fremd.size());
    auto* fl = static_cast<FliessLayout*>(flaeche_->layout());
    // Surplus chips can go from the end, as labels are assigned anew below. deleteLater is used
    // because the refresh may stem from a click on the very chip being dropped; hide() takes it
    // off the screen at once.
    while (chips_.size() > n) {
        KartenChip* k = chips_.takeLast();
        fl->removeWidget(k);
        k->hide();
        k->deleteLater();
    }
    while (chips_.size() < n) {
        auto* k = new KartenChip(flaeche_);
        // Taken out and added again so that the add box stays last.
        fl->removeWidget(addBox_);
        fl->addWidget(k);
        fl->addWidget(addBox_);
        chips_.append(k);
    }
    // Copies for the click handler, which captures these and not the row, so it reads no member of
    // the row while the state changes.
    const QString sceneId = sceneId_;
    const QString cueId = cueId_;
    const QString sectionId = sectionId_;
    AppState* state = &state_;
    for (int i = 0; i < n; ++i) {
        KartenChip* k = chips_.at(i);
        // The tags come first, then the foreign values: with two tags, i = 2 is fremd.at(0). The
        // chip's texts, look and handlers are set in full below, since a reused chip may have
        // stood for another label.
        const bool istFremd = i >= tags.size();
        const QString label = istFremd ? fremd.at(i - tags.size()) : tags.at(i).label;
        const QColor farbe = istFremd ? AppTheme::aktuell().textLeise : QColor::fromRgba(uint32_t(tags.at(i).color));
        const bool an = istFremd || gewaehlt.contains(label);
        if (k->property("etikett").toString() != label) k->setProperty("etikett", label);
        k->setObjectName((istFremd ? QStringLiteral("etikett-fremd-") : QStringLiteral("etikett-")) + label);
        k->setText(tagAnzeige(label));
        k->setSchrift(12, an);
        k->setAussehen(tagAussehen(farbe, an));
        const auto wirkung = etikettWirkung(l, p, c, sectionId_, label);
        k->setMarke(wirkung && !istFremd ? QStringLiteral("⚡") : QString(), QStringLiteral("etikett-wirkt-") + label);
        QString tip = wirkung.value_or(QString());
        if (istFremd)
            tip = l.waehle(QStringLiteral("Heißt zu keiner Ausgabe im Ausgabenplan. Antippen nimmt es vom Cue."),
                           QStringLiteral("Matches no output in the output plan. Tap to remove it from the cue.")) +
                  (tip.isEmpty() ? QString() : QStringLiteral("\n") + tip);
        tippSetzen(k, tip);
        k->onKlick = [state, sceneId, cueId, sectionId, label] { state->toggleTag(sceneId, cueId, sectionId, label); };
        // The "×" removes a tag from the section for every cue, so foreign values, which are no
        // tags, go without it, as do the tags of vi_geraet. The handler is emptied too, because a
        // reused chip may still hold one.
        const bool mitWeg = !istFremd && !geraet;
        k->setWeg(mitWeg);
        k->onWeg = mitWeg ? std::function<void()>([this, label] { _confirmDeleteTag(label); }) : nullptr;
        // A foreign value has no tag whose colour or effects the dialog could edit.
        k->onMenue = istFremd ? std::function<void()>() : std::function<void()>([this, label] { _etikettFenster(label); });
    }
}

void TagRow::_confirmDeleteTag(const QString& label) {
    const AppLocalizations& l = AppLocalizations::of(this);
    AppState* state = &state_;
    // The callback holds the state's address and copies of section and label, so confirming reads
    // nothing from the row.
    const QString sectionId = sectionId_;
    QDialog* d = showConfirmDeleteDialog(
        this, ic::local_offer,
        l.waehle(QStringLiteral("„%1“ aus dem Reiter für alle Cues entfernen?"),
                 QStringLiteral("Remove “%1” from the tab for every cue?"))
            .arg(tagAnzeige(label)),
        [state, sectionId, label] { state->removeTag(sectionId, label); },
        l.waehle(QStringLiteral("Tag löschen?"), QStringLiteral("Delete the tag?")),
        l.waehle(QStringLiteral("Entfernen"), QStringLiteral("Remove")));
    if (d) d->setObjectName(QStringLiteral("etikett-loeschen-dialog"));
}

void TagRow::_etikettFenster(const QString& label) {
    const auto ort = state_.findCue(cueId_);
    if (!ort) return;
    const Section* s = etikettBereich(state_.currentProduction(), sectionId_);
    // The section's department takes precedence; without a section the cue's own decides which
    // effects are offered.
    const QString gewerk = s ? s->gewerk : ort->cue->gewerk;
    auto* vorschlag = new QPushButton;
    vorschlag->setObjectName(QStringLiteral("etikett-vorschlag"));
    auto* fertig = new QPushButton;
    fertig->setObjectName(QStringLiteral("etikett-fertig"));
    fertig->setDefault(true);
    auto* inhalt = new QWidget;
    // The window is the parent, so the dialog is not destroyed together with the row. It frees
    // itself on closing.
    auto* d = new _EtikettFenster(window(), state_, sectionId_, label, gewerk, inhalt, vorschlag, fertig);
    d->setAttribute(Qt::WA_DeleteOnClose);
    AppState* state = &state_;
    const QString sectionId = sectionId_;
    connect(vorschlag, &QPushButton::clicked, d, [state, sectionId, label] {
        state->etikettWirkungSetzen(sectionId, label, std::nullopt);
    });
    connect(fertig, &QPushButton::clicked, d, &QDialog::accept);
    fenster_ = d;
    // open() returns at once, so the dialog has to live on the heap, and the next line runs while
    // it is on screen. Focus on "Fertig" lets the keyboard close it straight away.
    d->open();
    fertig->setFocus();
}

}  // namespace kulisso
