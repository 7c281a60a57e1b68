/*
 * Builds the widgets of a checklist view: tick box, editable title, the table of plan rows and
 * free points, and the panel of active circuits. PlanTabelle::zeigen turns a checklist and the
 * production into one shared PlanDaten and then into a flat list of entries; the callbacks given
 * to SichtListe create a widget by entry kind and fill it from that same PlanDaten, so the data
 * has to be complete before the entries are set. Row widgets remember the keys they show at the
 * moment, and clicks pass those keys to Steuerung or AppStateChecklistOps instead of altering the
 * row. KreisePanel stands apart: it derives its rows from the production's cues and shares one cue
 * list among them.
 */
#include "screens/checklisten/checklisten_teile.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "providers/checkliste/app_state_checklist_ops.h"
#include "utils/checkliste/aktive_kreise.h"
#include "utils/cues/filters.h"
#include "views/listen/sicht_liste.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSet>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace kulisso::checklisten {

namespace {

// Reads the current theme at the time of the call and returns a copy. Icons and style sheets made
// from it keep that colour until they are made again.
QColor gedaempft() { return AppTheme::aktuell().textLeise; }

QToolButton* symbolKnopf(Icon icon, const QString& tip, QWidget* parent, int px = 16) {
    auto* b = new QToolButton(parent);
    b->setIcon(alsQIcon(icon, gedaempft(), px));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Mixes one colour into a tinted label style: the background takes the colour at alpha 40 of 255,
// the text takes it in full. For (24, 95, 165) this gives rgba(24,95,165,40) behind #185fa5.
QString pillenStil(const QColor& farbe) {
    return QStringLiteral("QLabel{background:rgba(%1,%2,%3,40);color:%4;border-radius:8px;padding:1px 7px;font-size:11px;font-weight:600}")
        .arg(farbe.red())
        .arg(farbe.green())
        .arg(farbe.blue())
        .arg(farbe.name());
}

}  // namespace

// Asks gewerkFarbe for a colour if the name is on the fixed list here, and gives any other name,
// an empty one included, the accent colour. A new trade needs an entry in this list as well, or it
// stays in the accent colour.
QColor gewerkFarbeOderAkzent(const QString& gewerk) {
    static const QStringList bekannt = {QStringLiteral("licht"), QStringLiteral("audio"), QStringLiteral("video"),
                                        QStringLiteral("technik"), QStringLiteral("requisiten"), QStringLiteral("sonstige")};
    return bekannt.contains(gewerk) ? QColor::fromRgba(QRgb(gewerkFarbe(gewerk))) : akzent();
}

// Kinds without a line of their own, "fixture" among them, fall through to gps_fixed, so the
// function has a result for any string.
Icon checkSymbol(const QString& kind) {
    if (kind == u"mic") return ic::mic_none;
    if (kind == u"input") return ic::cable;
    if (kind == u"video") return ic::videocam;
    if (kind == u"rig") return ic::view_agenda;
    if (kind == u"umbau") return ic::swap_horiz;
    if (kind == u"prop") return ic::chair;
    if (kind == u"umzug") return ic::checkroom;
    return ic::gps_fixed;
}

// Picks the German or English name through t. The last line is the fallback: an unknown kind is
// called a fixture list, in step with the fallback symbol in checkSymbol.
QString planName(const AppLocalizations& t, const QString& kind) {
    if (kind == u"input") return t.waehle(QStringLiteral("Inputliste"), QStringLiteral("Input list"));
    if (kind == u"video") return t.waehle(QStringLiteral("Ausgabe- / Flächenplan"), QStringLiteral("Output / surface plan"));
    if (kind == u"rig") return t.waehle(QStringLiteral("Bühnenbild"), QStringLiteral("Scenery"));
    if (kind == u"umbau") return t.waehle(QStringLiteral("Umbauplan"), QStringLiteral("Scene change plan"));
    if (kind == u"prop") return t.waehle(QStringLiteral("Requisitenliste"), QStringLiteral("Props list"));
    if (kind == u"umzug") return t.waehle(QStringLiteral("Umzugsliste"), QStringLiteral("Change list"));
    if (kind == u"mic") return t.waehle(QStringLiteral("Mikrofonplan"), QStringLiteral("Microphone plan"));
    return t.waehle(QStringLiteral("Scheinwerferliste"), QStringLiteral("Fixture list"));
}

// Works on the type of a whole checklist: the two lighting steps first, then the device checks,
// which share their symbols with checkSymbol, then incidents. Other types are plain lists and get
// the checklist symbol.
Icon typSymbol(const QString& type) {
    if (type == u"einleuchten") return ic::lightbulb_outline;
    if (type == u"fokus") return ic::fit_screen;
    if (istGeraeteCheck(type)) return checkSymbol(type);
    if (type == u"vorfaelle") return ic::warning;
    return ic::checklist;
}

QColor typFarbe(const QString& type) {
    if (type == u"einleuchten") return QColor::fromRgba(0xFFEF9F27);
    if (type == u"fokus") return QColor::fromRgba(0xFF378ADD);
    // Tested ahead of the general device branch, so this type has its own green and does not take
    // the colour of its trade.
    if (type == u"fixture") return QColor::fromRgba(0xFF8BC34A);
    if (istGeraeteCheck(type)) return gewerkFarbeOderAkzent(gewerkDesGeraeteChecks(type));
    if (type == u"vorfaelle") return QColor::fromRgba(0xFFFFB300);
    return akzent();
}

// ---- HakenBox ----------------------------------------------------------------------------

HakenBox::HakenBox(int kante, QWidget* parent) : QWidget(parent), wechsel_(new QVariantAnimation(this)) {
    setFixedSize(kante, kante);
    // The cursor and the fixed size are set once; the colours below are starting values that
    // setZustand replaces.
    setCursor(Qt::PointingHandCursor);
    farbe_ = gruen();
    rand_ = gedaempft();
    wechsel_->setDuration(200);
    // The animation writes the fill level on each step and asks for a repaint. anteil_ runs from 0
    // for empty to 1 for ticked, and paintEvent takes border, fill and tick from it.
    connect(wechsel_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        anteil_ = v.toReal();
        update();
    });
}

// Brings the box to a state. A call that changes nothing returns at once and leaves a running
// animation alone, so repeated refreshes of the list don't cut it short. A change of colour
// without a change of state ends the animation and jumps to the final fill.
void HakenBox::setZustand(bool an, QColor farbe, QColor rand, bool sofort) {
    if (an == an_ && farbe == farbe_ && rand == rand_) return;
    const bool wechsel = an != an_;
    an_ = an;
    farbe_ = farbe;
    rand_ = rand;
    // Stopped before anteil_ is written below; a running animation would otherwise overwrite the
    // value on its next step.
    wechsel_->stop();
    // A box seen changing fills or empties over 200 ms; one refreshed for a row that
    // scrolled in shows its state at once.
    if (wechsel && !sofort && isVisible()) {
        // Starts from the level on screen, not from 0 or 1, so a box clicked twice in quick
        // succession turns round without a jump: unticked at 0.6, it runs from 0.6 down to 0.
        wechsel_->setStartValue(anteil_);
        wechsel_->setEndValue(an ? 1.0 : 0.0);
        wechsel_->start();
    } else {
        anteil_ = an ? 1 : 0;
    }
    update();
}

void HakenBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The 2 px pen is centred on the outline, so one pixel of inset keeps the whole border inside
    // the widget.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(zwischen(rand_, farbe_, anteil_), 2));
    p.setBrush(mitDeckkraft(farbe_, anteil_));
    p.drawRoundedRect(r, 5, 5);
    if (anteil_ > 0) zeichneIcon(p, r, ic::check, mitDeckkraft(Qt::white, anteil_), width() * 0.7);
}

// Taking the press keeps the release here, away from the row around the box.
void HakenBox::mousePressEvent(QMouseEvent* e) { e->accept(); }

void HakenBox::mouseReleaseEvent(QMouseEvent* e) {
    // Counts as a click if the left button is let go over the box; dragging off it before the
    // release cancels. The callback is tested last because calling an empty std::function throws.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && tippen) tippen();
}

// ---- EditierbarerTitel ------------------------------------------------------------------

EditierbarerTitel::EditierbarerTitel(QWidget* parent) : QWidget(parent) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("check-titel"));
    QFont f = label_->font();
    f.setPointSizeF(18 * 0.75);
    f.setPixelSize(18);
    f.setBold(true);
    label_->setFont(f);
    // With the Ignored policy the length of the title has no say in the layout: the label takes
    // the space left over and can shrink to the 40 px set next, so a long title doesn't widen the
    // window.
    label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label_->setMinimumWidth(40);
    stift_ = symbolKnopf(ic::edit, {}, this, 14);
    feld_ = new QLineEdit(this);
    feld_->setObjectName(QStringLiteral("check-titel-feld"));
    feld_->setFont(f);
    feld_->setFrame(false);
    // Label and field share the same place in the row with equal stretch; one of them is hidden at
    // a time, and bearbeiten and festlegen swap them.
    feld_->hide();
    l->addWidget(label_, 1);
    l->addWidget(feld_, 1);
    l->addWidget(stift_);
    connect(stift_, &QToolButton::clicked, this, &EditierbarerTitel::bearbeiten);
    connect(feld_, &QLineEdit::returnPressed, this, &EditierbarerTitel::festlegen);
}

// Can arrive in the middle of editing, when the state changes elsewhere. The stored title and the
// hidden label then follow, while the field keeps what the user has typed.
void EditierbarerTitel::setTitel(const QString& titel) {
    if (titel == titel_) return;
    titel_ = titel;
    label_->setText(titel);
    if (!bearbeitet_) feld_->setText(titel);
}

// Starts editing from the pencil or a double click. The flag makes a second start harmless, so the
// application filter and lauf_ are begun once for each edit, and festlegen undoes both.
void EditierbarerTitel::bearbeiten() {
    if (bearbeitet_) return;
    bearbeitet_ = true;
    lauf_.beginnen();
    feld_->setText(titel_);
    label_->hide();
    stift_->hide();
    feld_->show();
    feld_->setFocus(Qt::OtherFocusReason);
    feld_->selectAll();
    // A press anywhere outside the field commits.
    qApp->installEventFilter(this);
}

// Ends editing and hands the text to bestaetigt. It is reached by Return and by a press outside,
// and the first line lets one of them through. The text is passed on as typed, even if it is empty
// or unchanged; the label shows the old title until setTitel is called.
void EditierbarerTitel::festlegen() {
    if (!bearbeitet_) return;
    // Cleared before the field is hidden and the callback runs, so that events raised by either
    // find editing already over and don't commit a second time.
    bearbeitet_ = false;
    qApp->removeEventFilter(this);
    feld_->hide();
    label_->show();
    stift_->show();
    // The callback may lead to this widget being deleted. The guarded pointer turns null in that
    // case, and lauf_, a member, is then left untouched.
    QPointer<EditierbarerTitel> selbst(this);
    if (bestaetigt) {
        // A scope object that lives until the callback has returned; keep it in the same block as
        // the call and ahead of it.
        const EingabeUebernahme bearbeitung;
        bestaetigt(feld_->text());
    }
    if (selbst) lauf_.beenden();
}

void EditierbarerTitel::mouseDoubleClickEvent(QMouseEvent*) { bearbeiten(); }

bool EditierbarerTitel::eventFilter(QObject* o, QEvent* e) {
    // A press on any widget outside the field commits, before that widget acts on it: a
    // press on another control, or on another checklist, must not leave the typed title
    // behind (the press reaches the widget under the pointer, not its window).
    if (bearbeitet_ && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick ||
                        e->type() == QEvent::TabletPress) &&
        o->isWidgetType()) {
        const auto* w = static_cast<QWidget*>(o);
        // The cast relies on the type test above: mouse and tablet presses are both
        // QSinglePointEvent, other events reaching this filter may not be. The global position is
        // needed because o can be any widget, with its own local coordinates.
        const QPoint global = static_cast<QSinglePointEvent*>(e)->globalPosition().toPoint();
        // Three ways to belong to the field: being it, being a child of it, or lying under its
        // rectangle on screen. A press that meets none of them commits.
        if (w != feld_ && !feld_->isAncestorOf(w) && !feld_->rect().contains(feld_->mapFromGlobal(global))) festlegen();
    }
    return QWidget::eventFilter(o, e);
}

// ---- ZellenText -----------------------------------------------------------------------------

ZellenText::ZellenText(QWidget* parent) : QWidget(parent) {
    // The cell lets mouse events through to the row beneath, so a click on the text ticks or
    // selects the row just as a click beside it does.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setMinimumWidth(10);
}

void ZellenText::setInhalt(const QString& text, const QString& unter, bool fett, bool erledigt) {
    // Refreshing a list calls this for each cell of a row; equal content ends here and costs no
    // repaint.
    if (text == text_ && unter == unter_ && fett == fett_ && erledigt == erledigt_) return;
    text_ = text;
    unter_ = unter;
    fett_ = fett;
    erledigt_ = erledigt;
    setToolTip(unter.trimmed().isEmpty() ? text : text + u'\n' + unter);
    update();
}

// Draws one of two layouts. A bold column shows its text as a tinted pill in the middle of the
// cell and ignores the second line; other columns show one or two lines from the left. Finished
// rows are struck through in both, the second line excepted.
void ZellenText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const Theme& t = AppTheme::aktuell();
    if (fett_) {
        if (text_.trimmed().isEmpty()) return;
        QFont f = font();
        f.setPixelSize(12);
        f.setBold(true);
        f.setStrikeOut(erledigt_);
        p.setFont(f);
        const QFontMetrics fm(f);
        // The pill is as wide as its text plus 6 px on either side, but no wider than the cell. In
        // a 60 px cell, text 30 px wide gives a pill of 42 px starting at x = 9.
        const int w = std::min(width(), fm.horizontalAdvance(text_) + 12);
        const QRect r((width() - w) / 2, (height() - 22) / 2, w, 22);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        QColor tint = akzent();
        tint.setAlpha(30);
        p.setBrush(tint);
        p.drawRoundedRect(r, 5, 5);
        p.setPen(akzent());
        p.drawText(r, Qt::AlignCenter, fm.elidedText(text_, Qt::ElideRight, r.width() - 4));
        return;
    }
    QFont f = font();
    f.setPixelSize(13);
    f.setStrikeOut(erledigt_);
    const bool zweite = !unter_.trimmed().isEmpty();
    // Centres one line of 18 px, or moves it up to make room for a second of 14 px. In a cell 40
    // px high a single line starts at 11; with a second line the first starts at 5 and the second
    // at 23, ending at 37.
    const int oben = zweite ? height() / 2 - 15 : (height() - 18) / 2;
    p.setFont(f);
    p.setPen(erledigt_ ? t.textLeise : t.text);
    p.drawText(QRect(0, oben, width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(f).elidedText(text_, Qt::ElideRight, width()));
    if (!zweite) return;
    QFont k = font();
    k.setPixelSize(11);
    p.setFont(k);
    p.setPen(t.textLeise);
    p.drawText(QRect(0, oben + 18, width(), 14), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(k).elidedText(unter_, Qt::ElideRight, width()));
}

// ---- PunktZeile, NeuerPunkt ------------------------------------------------------------------

PunktZeile::PunktZeile(Steuerung& screen, QWidget* parent) : QWidget(parent), screen_(screen) {
    setMinimumHeight(40);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(10, 6, 8, 6);
    l->setSpacing(10);
    haken_ = new HakenBox(24, this);
    text_ = new QLabel(this);
    text_->setWordWrap(true);
    weg_ = symbolKnopf(ic::close, {}, this);
    l->addWidget(haken_);
    l->addWidget(text_, 1);
    l->addWidget(weg_);
    // Both actions read listeId_ and itemId_ at the time of the click. The row can be given
    // another point through zeigen, and the same connections then act on that one.
    haken_->tippen = [this] { screen_.punktUmschalten(listeId_, itemId_); };
    connect(weg_, &QToolButton::clicked, this, [this] {
        AppStateChecklistOps::removeChecklistItem(screen_.state(), listeId_, itemId_);
    });
}

// Fills the row for one point, whether the widget is new or showed another point before. Each
// property is therefore set in both directions, done and not done.
void PunktZeile::zeigen(const QString& listeId, const ChecklistItem& item) {
    listeId_ = listeId;
    itemId_ = item.id;
    setObjectName(QStringLiteral("check-punkt-") + item.id);
    haken_->setObjectName(QStringLiteral("check-punkt-haken-") + item.id);
    done_ = item.done;
    haken_->setZustand(item.done, gruen(), gedaempft());
    QFont f = text_->font();
    f.setPixelSize(13);
    f.setStrikeOut(item.done);
    text_->setFont(f);
    text_->setText(item.text);
    // The empty style sheet takes the muted colour away again when the row is used for an open
    // point.
    text_->setStyleSheet(item.done ? QStringLiteral("color:%1").arg(gedaempft().name()) : QString());
    update();
}

void PunktZeile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // A finished point has a faint green ground, alpha 25 of 255, under a full green border. The
    // alpha goes to fuellung alone; the pen below asks for the colour afresh.
    QColor fuellung = done_ ? gruen() : AppTheme::aktuell().karte;
    if (done_) fuellung.setAlpha(25);
    p.setBrush(fuellung);
    p.setPen(QPen(done_ ? gruen() : AppTheme::aktuell().linie, 1));
    // Half a pixel of inset puts the 1 px border on whole pixels and keeps it within the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

NeuerPunkt::NeuerPunkt(Steuerung& screen, QWidget* parent) : QWidget(parent), screen_(screen) {
    setObjectName(QStringLiteral("check-neu"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(10, 4, 8, 4);
    auto* plus = new QLabel(this);
    plus->setPixmap(alsQIcon(ic::add, gedaempft(), 16).pixmap(16, 16));
    feld_ = new QLineEdit(this);
    feld_->setObjectName(QStringLiteral("check-neu-feld"));
    feld_->setFrame(false);
    feld_->setPlaceholderText(AppLocalizations::of(screen.ansicht()).waehle(QStringLiteral("Neuen Punkt hinzufügen…"), QStringLiteral("Add new item…")));
    auto* knopf = new QToolButton(this);
    knopf->setObjectName(QStringLiteral("check-neu-knopf"));
    knopf->setIcon(alsQIcon(ic::add, akzent(), 18));
    knopf->setAutoRaise(true);
    l->addWidget(plus);
    l->addWidget(feld_, 1);
    l->addWidget(knopf);
    // Return and the button lead to the same slot, so both trim the text and refuse an empty one
    // alike.
    connect(feld_, &QLineEdit::returnPressed, this, &NeuerPunkt::hinzufuegen);
    connect(knopf, &QToolButton::clicked, this, &NeuerPunkt::hinzufuegen);
}

// Takes the text out of the field, clears the field and then adds the point, in that order: t is
// its own string, and nothing of this widget is used after the state has been changed. Input of
// blanks alone is left standing and adds nothing.
void NeuerPunkt::hinzufuegen() {
    const QString t = feld_->text().trimmed();
    if (t.isEmpty()) return;
    feld_->clear();
    AppStateChecklistOps::addChecklistItem(screen_.state(), listeId_, t);
}

// ---- The table's rows ----------------------------------------------------------------------

void spaltenLegen(QHBoxLayout* l, const QList<CheckSpalte>& spalten, bool folie, QWidget* haken,
                  const QList<QWidget*>& zellen, QWidget* filter, QWidget* notiz) {
    // Shared by the header and the plan rows, which is what keeps their columns in line: both must
    // pass the same columns and the same answer on the gel column. Gaps are explicit items of 8
    // px, so the layout's own spacing is set to zero.
    l->setSpacing(0);
    l->addWidget(haken);
    l->addSpacing(8);
    // Stops at the shorter of the two lists, so a missing cell leaves a column out instead of
    // reading past the end.
    for (int i = 0; i < spalten.size() && i < zellen.size(); ++i) {
        if (spalten[i].breite) {
            zellen[i]->setFixedWidth(int(*spalten[i].breite));
            l->addWidget(zellen[i]);
        } else {
            // Flexible columns share what the fixed ones leave, in proportion to flex, and the
            // note joins in with 3. With flex 2 and 1 and 600 px left over, they get 200 and 100
            // and the note 300. The low minimum keeps long header text from upsetting that split.
            zellen[i]->setMinimumWidth(10);
            l->addWidget(zellen[i], spalten[i].flex);
        }
        l->addSpacing(8);
    }
    if (folie && filter) {
        filter->setFixedWidth(84);
        l->addWidget(filter);
        l->addSpacing(8);
    }
    l->addWidget(notiz, 3);
}

namespace {

// The filter pill of a fixture row: its code as "L201" with the filter's colour, or the
// free filter text; a cross clears it.
class FilterKnopf : public QWidget {
public:
    explicit FilterKnopf(QWidget* parent) : QWidget(parent) {
        setFixedHeight(30);
        setCursor(Qt::PointingHandCursor);
    }
    // Works out text and colour for one entry; a null pointer means that the row has no entry yet
    // and gives an empty pill. Brand and code count as a pair: if either is missing, the free text
    // is used.
    void setFilter(const ChecklistItem* e) {
        const QString brand = e ? e->filterBrand.value_or(QString()) : QString();
        const QString code = e ? e->filterCode.value_or(QString()) : QString();
        const bool mitCode = !brand.isEmpty() && !code.isEmpty();
        label_ = mitCode ? brand.left(1) + code : (e ? e->filterInfo.value_or(QString()) : QString());
        // Reset first, because the pill may have shown another filter before. A code that the
        // catalogue doesn't list leaves it empty, and paintEvent then falls back to the accent
        // tint and the palette symbol.
        farbe_.reset();
        if (mitCode)
            for (const GelFilter* g : FilterCatalog::byBrand(brand))
                if (g->code == code) {
                    farbe_ = QColor::fromRgba(g->colour);
                    break;
                }
        setToolTip(label_);
        update();
    }
    QString label() const { return label_; }
    std::function<void()> tippen, leeren;

protected:
    // The strip of 20 px at the right edge, used for drawing the cross and for testing clicks on
    // it. In a pill 84 px wide it begins at x = 64.
    QRect kreuz() const { return QRect(width() - 20, 0, 20, height()); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        QColor tint = farbe_.value_or(akzent());
        tint.setAlpha(35);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawRoundedRect(QRectF(rect()).adjusted(0, 3, 0, -3), 12, 12);
        if (farbe_) {
            p.setBrush(*farbe_);
            p.drawEllipse(QRectF(6, height() / 2.0 - 7, 14, 14));
        } else {
            zeichneIcon(p, QRectF(4, 0, 18, height()), ic::palette, label_.isEmpty() ? gedaempft() : akzent(), 14);
        }
        QFont f = font();
        f.setPixelSize(11);
        p.setFont(f);
        p.setPen(AppTheme::aktuell().text);
        // The text starts at 24, behind the dot or symbol, and ends before the cross if there is
        // one. At 84 px this leaves 40 px for a label; longer ones are elided.
        const int rechts = label_.isEmpty() ? width() - 4 : width() - 20;
        p.drawText(QRect(24, 0, rechts - 24, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(f).elidedText(label_, Qt::ElideRight, rechts - 24));
        if (!label_.isEmpty()) zeichneIcon(p, kreuz(), ic::close, gedaempft(), 12);
    }
    // Accepting the press makes this widget the receiver of the release; passed on, it would reach
    // the row, which would tick itself.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
        // The cross works while there is a label. Without one it isn't drawn, and the same strip
        // opens the choice of filter like the rest of the pill.
        if (!label_.isEmpty() && kreuz().contains(e->position().toPoint())) {
            if (leeren) leeren();
        } else if (tippen) {
            tippen();
        }
    }

private:
    QString label_;
    // Holds a value if the catalogue knows the colour of the filter; its presence also decides
    // between dot and symbol.
    std::optional<QColor> farbe_;
};

// One row of the plan. Its cells and the gel pill are created for the columns of one checklist
// type and stay as they are; zeigen then fills them for whichever row is due.
class PlanZeileW : public QWidget {
public:
    PlanZeileW(Steuerung& screen, const PlanDaten& d, QWidget* parent) : QWidget(parent), screen_(screen) {
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(9, 2, 8, 2);
        haken_ = new HakenBox(24, this);
        QList<QWidget*> zellen;
        // Puts each new cell into two lists at once: zellen_ keeps the typed pointer for zeigen,
        // zellen the plain widget pointer that spaltenLegen takes.
        for (int i = 0; i < d.spalten.size(); ++i) zellen << (zellen_ << new ZellenText(this)).last();
        if (checkMitFolie(d.type)) filter_ = new FilterKnopf(this);
        notiz_ = new StandFeld(this);
        notiz_->setFixedHeight(30);
        notiz_->setStyleSheet(QStringLiteral("QLineEdit{background:rgba(24,95,165,10);border:1px solid rgba(24,95,165,50);"
                                             "border-radius:6px;padding:0 8px;font-size:12px}"
                                             "QLineEdit:focus{border:1px solid #185FA5}"));
        spaltenLegen(l, d.spalten, filter_ != nullptr, haken_, zellen, filter_, notiz_);
        // The mode is asked for at the click, not when the row is built, so switching selection
        // mode on or off needs no new connections. The row itself follows the same rule in
        // mouseReleaseEvent.
        haken_->tippen = [this] {
            if (screen_.selectionMode()) screen_.auswaehlenUmschalten(schluessel_);
            else screen_.planUmschalten(listeId_, schluessel_);
        };
        if (filter_) {
            filter_->tippen = [this] { screen_.filterWaehlen(listeId_, {schluessel_}); };
            filter_->leeren = [this] {
                AppStateChecklistOps::planCheckSetzen(screen_.state(), listeId_, {schluessel_},
                                                      {.filterBrand = QString(), .filterCode = QString(), .filterInfo = QString()});
            };
        }
        // textEdited comes from typing and not from setText, so filling the field from the state
        // doesn't write back to it. A row whose note belongs to the plan stores it by type and
        // key, without a list id; the others store it in the entry of this checklist.
        connect(notiz_, &QLineEdit::textEdited, this, [this](const QString& t) {
            if (mitListenNotiz_) AppStateChecklistOps::planNotizSetzen(screen_.state(), type_, schluessel_, t);
            else AppStateChecklistOps::planCheckSetzen(screen_.state(), listeId_, {schluessel_}, {.notiz = t});
        });
    }

    // Fills the row from d. index points into d.zeilen, laufend is the running number for the
    // stripes, and inGruppe asks for the group's mark at the left edge.
    void zeigen(const PlanDaten& d, int index, int laufend, bool inGruppe) {
        const CheckZeile& z = d.zeilen[index];
        // Tells a widget taken over for another row from one refreshed in place. Object names
        // change in the first case alone, and the box then gets its state without an animation,
        // since nothing about that row has just changed.
        const bool neu = schluessel_ != z.schluessel;
        if (neu) {
            schluessel_ = z.schluessel;
            setObjectName(QStringLiteral("check-zeile-") + z.schluessel);
            haken_->setObjectName(QStringLiteral("check-haken-") + z.schluessel);
            notiz_->setObjectName(QStringLiteral("check-notiz-") + z.schluessel);
            if (filter_) filter_->setObjectName(QStringLiteral("check-folie-") + z.schluessel);
        }
        listeId_ = d.listeId;
        type_ = d.type;
        const auto e = d.eintraege.constFind(z.schluessel);
        // Null if the checklist holds nothing on this row, which then counts as not done and
        // without filter. The pointer leads into d.eintraege and is used within this call; zeigen
        // of the table clears that container on each refresh.
        const ChecklistItem* eintrag = e == d.eintraege.cend() ? nullptr : &e.value();
        done_ = eintrag && eintrag->done;
        gewaehlt_ = screen_.selectionMode() && screen_.selectedKeys().contains(z.schluessel);
        laufend_ = laufend;
        inGruppe_ = inGruppe;
        // One box serves two purposes: in selection mode it shows whether the row is selected, in
        // the accent colour, otherwise whether it is done, in green.
        if (screen_.selectionMode()) haken_->setZustand(gewaehlt_, akzent(), gedaempft(), neu);
        else haken_->setZustand(done_, gruen(), gedaempft(), neu);
        // The number of cells was fixed in the constructor, so d.spalten must still be that of the
        // same type. value(i) yields an empty cell if the row brings fewer cells than there are
        // columns.
        for (int i = 0; i < zellen_.size(); ++i) {
            const CheckZelle c = z.zellen.value(i);
            zellen_[i]->setInhalt(c.text, c.unter, d.spalten[i].fett, done_);
        }
        if (filter_) filter_->setFilter(eintrag);
        mitListenNotiz_ = z.notiz.has_value();
        notiz_->setStand(checkNotizText(eintrag, z));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const Theme& t = AppTheme::aktuell();
        QColor grund = t.karte;
        // The order decides which state wins: selected hides done, and done hides the stripes. The
        // left edge below has its own order, with the selection ahead of the group mark.
        if (gewaehlt_) grund = QColor(24, 95, 165, 40);
        else if (done_) grund = QColor(76, 175, 80, 28);
        else if (laufend_ % 2) grund = t.karte.lighter(AppTheme::dunkel ? 112 : 101);
        p.fillRect(rect(), grund);
        p.fillRect(QRect(0, height() - 1, width(), 1), t.linie);
        if (gewaehlt_) p.fillRect(QRect(0, 0, 3, height()), akzent());
        else if (inGruppe_) p.fillRect(QRect(0, 0, 3, height()), QColor(24, 95, 165, 70));
    }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
        const bool strg = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        // Ctrl or Meta sends the click to the selection even while selection mode is off; a plain
        // click does so in that mode and otherwise ticks the row.
        if (strg || screen_.selectionMode()) screen_.auswaehlenUmschalten(schluessel_);
        else screen_.planUmschalten(listeId_, schluessel_);
    }

private:
    Steuerung& screen_;
    QString listeId_, type_, schluessel_;
    // mitListenNotiz_ is set in zeigen and read when the user types, where it decides which of the
    // two stores gets the note.
    bool done_ = false, gewaehlt_ = false, inGruppe_ = false, mitListenNotiz_ = false;
    int laufend_ = 0;
    HakenBox* haken_;
    QList<ZellenText*> zellen_;
    FilterKnopf* filter_ = nullptr;
    StandFeld* notiz_;
};

// The head above a group: fold arrow, box for the whole group, count and hint. Groups made by
// hand, those whose block has a kopf, also show buttons for adding to them and dissolving them.
class GruppenKopfW : public QWidget {
public:
    GruppenKopfW(Steuerung& screen, const PlanDaten& d, QWidget* parent) : QWidget(parent), screen_(screen) {
        const AppLocalizations& t = AppLocalizations::of(screen.ansicht());
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(6, 2, 8, 2);
        l->setSpacing(8);
        pfeil_ = new QToolButton(this);
        pfeil_->setAutoRaise(true);
        haken_ = new HakenBox(22, this);
        titel_ = new QLabel(this);
        titel_->setStyleSheet(QStringLiteral("QLabel{color:#185FA5;font-weight:700}"));
        zahl_ = new QLabel(this);
        zahl_->setStyleSheet(pillenStil(akzent()));
        eigene_ = new QLabel(t.waehle(QStringLiteral("eigene"), QStringLiteral("own")), this);
        eigene_->setStyleSheet(QStringLiteral("QLabel{color:%1;font-size:11px;font-style:italic}").arg(gedaempft().name()));
        hinweis_ = new QLabel(this);
        for (QLabel* q : {titel_, zahl_, eigene_}) q->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        // The hint gives way first when space is short: its length is ignored by the layout, while
        // title, count and mark keep to their own size.
        hinweis_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        l->addWidget(pfeil_);
        l->addWidget(haken_);
        l->addWidget(titel_);
        l->addWidget(zahl_);
        l->addWidget(eigene_);
        l->addWidget(hinweis_, 1);
        l->addStretch(0);
        if (checkMitFolie(d.type)) {
            filter_ = new QPushButton(this);
            filter_->setMaximumWidth(120);
            filter_->setIcon(alsQIcon(ic::palette, akzent(), 14));
            filter_->setCursor(Qt::PointingHandCursor);
            l->addWidget(filter_);
            connect(filter_, &QPushButton::clicked, this, [this] { screen_.filterWaehlen(listeId_, schluessel_); });
        }
        plus_ = new QToolButton(this);
        plus_->setAutoRaise(true);
        plus_->setIcon(alsQIcon(ic::add, akzent(), 16));
        plus_->setToolTip(t.waehle(QStringLiteral("Zur Gruppe hinzufügen"), QStringLiteral("Add to group")));
        loesen_ = new QToolButton(this);
        loesen_->setAutoRaise(true);
        loesen_->setIcon(alsQIcon(ic::link_off, QColor(0xD3, 0x2F, 0x2F), 16));
        loesen_->setToolTip(t.waehle(QStringLiteral("Gruppe auflösen"), QStringLiteral("Dissolve group")));
        l->addWidget(plus_);
        l->addWidget(loesen_);
        connect(pfeil_, &QToolButton::clicked, this, [this] { screen_.zuklappen(blockSchluessel_); });
        // Sets the whole group one way. With 2 of 5 rows done it passes true and ticks the rest;
        // with 5 of 5 it passes false and clears them all.
        haken_->tippen = [this] { screen_.planAlleSetzen(listeId_, schluessel_, !alleFertig_); };
        connect(plus_, &QToolButton::clicked, this, [this] { screen_.zurGruppeDialog(listeId_, gruppenId_); });
        connect(loesen_, &QToolButton::clicked, this, [this] {
            AppStateChecklistOps::ungroupChecklistItems(screen_.state(), listeId_, kopfId_);
        });
    }

    void zeigen(const PlanDaten& d, int blockIndex) {
        const CheckBlock& b = d.bloecke[blockIndex];
        listeId_ = d.listeId;
        blockSchluessel_ = b.schluessel();
        setObjectName(QStringLiteral("check-gruppe-") + blockSchluessel_);
        haken_->setObjectName(QStringLiteral("check-gruppe-haken-") + blockSchluessel_);
        hinweis_->setObjectName(QStringLiteral("check-gruppe-hinweis-") + blockSchluessel_);
        // Emptied first, since the head may have shown another group. The list collected here is
        // what the box and the gel button later act on.
        schluessel_.clear();
        int erledigt = 0;
        QSet<QString> filter;
        bool alleMitFilter = true;
        // One pass collects the keys, counts finished rows and gathers the different filters. A
        // row without an entry is open and has no filter.
        for (const CheckZeile& z : b.zeilen) {
            schluessel_ << z.schluessel;
            const auto e = d.eintraege.constFind(z.schluessel);
            if (e != d.eintraege.cend() && e->done) ++erledigt;
            const QString f = e != d.eintraege.cend() ? e->filterDisplay() : QString();
            if (f.isEmpty()) alleMitFilter = false;
            else filter.insert(f);
        }
        alleFertig_ = erledigt == schluessel_.size();
        const bool zu = screen_.zugeklappt(blockSchluessel_);
        pfeil_->setIcon(alsQIcon(zu ? ic::chevron_right : ic::expand_more, gedaempft(), 18));
        haken_->setZustand(alleFertig_, gruen(), akzent());
        titel_->setText(b.gruppe ? b.gruppe->titel : QString());
        zahl_->setText(QStringLiteral("%1/%2").arg(erledigt).arg(schluessel_.size()));
        eigene_->setVisible(b.kopf.has_value());
        const QString h = b.gruppe ? b.gruppe->hinweis : QString();
        hinweis_->setText(h);
        hinweis_->setVisible(!h.isEmpty());
        hinweis_->setStyleSheet(b.gruppe && b.gruppe->warnung ? QStringLiteral("QLabel{color:#D32F2F;font-weight:700}")
                                                              : QStringLiteral("QLabel{color:%1}").arg(gedaempft().name()));
        if (filter_) {
            // The button names a filter if all rows carry the same one. Two rows with "L201" and a
            // third without give the neutral caption, just as two different filters do.
            const QString gemeinsam = alleMitFilter && filter.size() == 1 ? *filter.cbegin() : QString();
            filter_->setText(gemeinsam.isEmpty() ? AppLocalizations::of(screen_.ansicht()).waehle(QStringLiteral("Folie"), QStringLiteral("Gel")) : gemeinsam);
            filter_->setStyleSheet(gemeinsam.isEmpty() ? QStringLiteral("QPushButton{border:none;border-radius:12px;padding:3px 8px;font-size:10px;color:%1}").arg(gedaempft().name())
                                                       : QStringLiteral("QPushButton{border:none;border-radius:12px;padding:3px 8px;font-size:10px;font-weight:700;"
                                                                        "color:#185FA5;background:rgba(24,95,165,35)}"));
        }
        plus_->setVisible(b.kopf.has_value());
        loesen_->setVisible(b.kopf.has_value());
        kopfId_ = b.kopf ? b.kopf->id : QString();
        // Leaves off the first ten characters of groupId and keeps the rest; PlanTabelle::zeigen
        // cuts the ids in handGruppen at the same place, so the two can be compared.
        gruppenId_ = b.kopf && b.kopf->groupId ? b.kopf->groupId->mid(10) : QString();
        if (plus_->isVisible()) plus_->setObjectName(QStringLiteral("check-gruppe-plus-") + blockSchluessel_);
        if (loesen_->isVisible()) loesen_->setObjectName(QStringLiteral("check-gruppe-loesen-") + blockSchluessel_);
    }
    // Null for checklist types without a gel column, where the button isn't created.
    QPushButton* filterPille() const { return filter_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(24, 95, 165, 22));
        p.fillRect(QRect(0, 0, width(), 1), AppTheme::aktuell().linie);
        p.fillRect(QRect(0, height() - 1, width(), 1), AppTheme::aktuell().linie);
    }

private:
    Steuerung& screen_;
    QString listeId_, blockSchluessel_, kopfId_, gruppenId_;
    QStringList schluessel_;
    // State at the last zeigen; a click on the box asks for its opposite.
    bool alleFertig_ = false;
    QToolButton* pfeil_;
    HakenBox* haken_;
    QLabel *titel_, *zahl_, *eigene_, *hinweis_;
    QPushButton* filter_ = nullptr;
    QToolButton *plus_, *loesen_;
};

}  // namespace

// ---- PlanTabelle ------------------------------------------------------------------------

int Steuerung::planMindestBreite(const QString& type) {
    const QList<CheckSpalte> spalten = checkSpalten(type);
    double summe = 66 + 8 * spalten.size();
    for (const CheckSpalte& s : spalten) summe += s.breite ? *s.breite : 40.0 * s.flex;
    if (checkMitFolie(type)) summe += 92;
    return int(summe + 150);
}

PlanTabelle::PlanTabelle(Steuerung& screen, QWidget* parent)
    : QWidget(parent), screen_(screen), daten_(std::make_shared<PlanDaten>()) {
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    seitwaerts_ = new QScrollArea(this);
    seitwaerts_->setObjectName(QStringLiteral("check-seitwaerts"));
    seitwaerts_->setFrameShape(QFrame::NoFrame);
    // The inner widget fills the viewport but isn't made narrower than its minimum width. zeigen
    // sets that minimum, and the horizontal scroll bar appears once the viewport falls below it.
    seitwaerts_->setWidgetResizable(true);
    seitwaerts_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Holds the column heads and the list together, so both move sideways as one. It has no parent
    // here because setWidget below hands it to the scroll area.
    innen_ = new QWidget;
    auto* spalte = new QVBoxLayout(innen_);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    // Both callbacks hold this pointer and read the object when they run. zeigen must therefore
    // refill the same PlanDaten; putting a new one into daten_ would leave the rows on the old
    // data.
    std::shared_ptr<PlanDaten> d = daten_;
    liste_ = new SichtListe(
        [this, d](const SichtListe::Eintrag& e) -> QWidget* {
            // Widgets are made without a parent and returned to the list. The gap has no case of
            // its own and gets an empty widget from the default branch.
            switch (e.art) {
            case Kopf: return new GruppenKopfW(screen_, *d, nullptr);
            case Zeile: return new PlanZeileW(screen_, *d, nullptr);
            case Frei: return new PunktZeile(screen_, nullptr);
            case Neu: return new NeuerPunkt(screen_, nullptr);
            default: return new QWidget;
            }
        },
        [d](QWidget* w, const SichtListe::Eintrag& e) {
            // The casts aren't checked, so they rely on w having been built for the same kind by
            // the callback above. A new kind needs a case in both.
            switch (e.art) {
            case Kopf: static_cast<GruppenKopfW*>(w)->zeigen(*d, e.zahl); break;
            case Zeile: static_cast<PlanZeileW*>(w)->zeigen(*d, e.zahl, e.hilfe1, e.hilfe2 != 0); break;
            // Free points are looked up by id; an id that is no longer there yields an empty
            // point.
            case Frei: static_cast<PunktZeile*>(w)->zeigen(d->listeId, d->freie.value(e.schluessel, ChecklistItem(QString()))); break;
            case Neu: static_cast<NeuerPunkt*>(w)->setListe(d->listeId); break;
            default: break;
            }
        },
        innen_);
    liste_->setObjectName(QStringLiteral("check-liste"));
    spalte->addWidget(liste_, 1);
    seitwaerts_->setWidget(innen_);
    aussen->addWidget(seitwaerts_);
}

// Builds the column heads, and builds them again if the type or the language has changed. The two
// form the key, "rig|e" for scenery in English; with the same key the existing heads stay.
void PlanTabelle::kopfzeileBauen() {
    const PlanDaten& d = *daten_;
    const AppLocalizations& t = AppLocalizations::of(screen_.ansicht());
    const QString fuer = d.type + u'|' + (t.istEnglisch() ? u'e' : u'd');
    if (kopf_ && kopfFuer_ == fuer) return;
    kopfFuer_ = fuer;
    // Deleting the widget takes it out of the layout too, and on the first call the pointer is
    // null, which delete permits.
    delete kopf_;
    kopf_ = new QWidget(innen_);
    kopf_->setObjectName(QStringLiteral("check-kopf"));
    kopf_->setAutoFillBackground(true);
    auto* l = new QHBoxLayout(kopf_);
    // Left and right margins equal those of PlanZeileW, and the blank widget of 24 px below takes
    // the place of the tick box, so the titles stand above their columns.
    l->setContentsMargins(9, 6, 8, 6);
    auto label = [&](const QString& text, bool blau) {
        auto* q = new QLabel(text.toUpper(), kopf_);
        q->setStyleSheet(QStringLiteral("QLabel{font-size:10px;font-weight:700;letter-spacing:1px;color:%1}")
                             .arg(blau ? akzent().name() : gedaempft().name()));
        return q;
    };
    auto* leer = new QWidget(kopf_);
    leer->setFixedWidth(24);
    QList<QWidget*> zellen;
    for (const CheckSpalte& s : d.spalten) zellen << label(s.titel, false);
    QWidget* folie = checkMitFolie(d.type) ? label(t.waehle(QStringLiteral("Folie"), QStringLiteral("Gel")), true) : nullptr;
    spaltenLegen(l, d.spalten, folie != nullptr, leer, zellen, folie, label(checkNotizTitel(d.type, t), true));
    // Goes in at position 0, since the list is already in the layout and the heads belong above
    // it.
    static_cast<QVBoxLayout*>(innen_->layout())->insertWidget(0, kopf_);
}

// Refills the shared data and then lists what is to be seen from top to bottom: blocks with their
// rows, free points, and the line for a new one. Called again after a change, it starts from
// scratch on the data, while the entries tell the list by their keys which rows are meant.
void PlanTabelle::zeigen(const Checklist& liste, const Production& p) {
    const AppLocalizations& t = AppLocalizations::of(screen_.ansicht());
    PlanDaten& d = *daten_;
    // Compared before d.type is overwritten a few lines down.
    const bool andereArt = d.type != liste.type;
    d.listeId = liste.id;
    d.type = liste.type;
    d.spalten = checkSpalten(liste.type, t);
    d.zeilen = screen_.zeilenFuer(p, liste.type);
    d.zeileVon.clear();
    for (int i = 0; i < d.zeilen.size(); ++i) d.zeileVon.insert(d.zeilen[i].schluessel, i);
    d.bloecke = checkBloecke(liste, d.zeilen);
    d.eintraege.clear();
    d.freie.clear();
    d.handGruppen.clear();
    // Sorts the items into three kinds. A group head is tested first; of the rest, those with a
    // fixtureId hold the state of a plan row and are found by its key, whatever the type of the
    // list, and those without are free points.
    for (const ChecklistItem& i : liste.items) {
        if (istGruppenKopf(i)) d.handGruppen << i.groupId->mid(10);
        else if (i.fixtureId) d.eintraege.insert(*i.fixtureId, i);
        else d.freie.insert(i.id, i);
    }
    if (andereArt) {
        // Rows are laid out for the columns of one kind.
        liste_->setEintraege({});
    }
    // Needs the type and columns set above, as it reads them from daten_.
    kopfzeileBauen();
    innen_->setMinimumWidth(Steuerung::planMindestBreite(liste.type));

    QVector<SichtListe::Eintrag> eintraege;
    eintraege.reserve(d.zeilen.size() + d.bloecke.size() + 8);
    int laufend = 0;
    for (int b = 0; b < d.bloecke.size(); ++b) {
        const CheckBlock& block = d.bloecke[b];
        const bool gruppe = block.gruppe.has_value();
        if (gruppe) {
            SichtListe::Eintrag k;
            // The prefix keeps the key of a head apart from the keys of rows, which share the same
            // list of entries.
            k.schluessel = QStringLiteral("gruppe:") + block.schluessel();
            k.art = Kopf;
            k.hoehe = 40;
            // For a head, zahl is the index of the block; for a row further down it is the index
            // in d.zeilen. The fill callback reads it according to the kind.
            k.zahl = b;
            eintraege << k;
            // A folded group keeps its head and skips its rows. They aren't counted in laufend
            // either, so the stripes still alternate across the rows that remain visible.
            if (screen_.zugeklappt(block.schluessel())) continue;
        }
        for (const CheckZeile& z : block.zeilen) {
            SichtListe::Eintrag e;
            e.schluessel = z.schluessel;
            e.art = Zeile;
            e.hoehe = 44;
            e.zahl = d.zeileVon.value(z.schluessel);
            e.hilfe1 = laufend++;
            e.hilfe2 = gruppe ? 1 : 0;
            eintraege << e;
        }
    }
    if (!d.freie.isEmpty()) {
        SichtListe::Eintrag l;
        l.schluessel = QStringLiteral("luecke");
        l.art = Luecke;
        l.hoehe = 8;
        eintraege << l;
        // Goes through the checklist again, and not through d.freie, to keep the points in the
        // order in which the list holds them. The test has to match the sorting above.
        for (const ChecklistItem& i : liste.items) {
            if (istGruppenKopf(i) || i.fixtureId) continue;
            SichtListe::Eintrag f;
            f.schluessel = i.id;
            f.art = Frei;
            f.hoehe = 44;
            f.luecke = 4;
            eintraege << f;
        }
    }
    // Comes last and is added even if the list is empty, so there is a place to enter the first
    // point.
    SichtListe::Eintrag neu;
    neu.schluessel = QStringLiteral("neu");
    neu.art = Neu;
    neu.hoehe = 48;
    eintraege << neu;
    liste_->setEintraege(std::move(eintraege));
}

// ---- KreisePanel -------------------------------------------------------------------------

namespace {

// Draws the spread of one channel over the cues through cueStreifenMalen and keeps the list it
// needs alive by sharing it.
class CueStreifen : public QWidget {
public:
    CueStreifen(QWidget* parent) : QWidget(parent) { setFixedHeight(14); }
    void setzen(const QString& kanal, std::shared_ptr<QList<EosCue>> cues) {
        // Compares the pointer, not the cues, which is cheap for many rows. It works because
        // KreisePanel keeps the same list object as long as the cues are equal.
        if (kanal == kanal_ && cues == cues_) return;
        kanal_ = kanal;
        cues_ = std::move(cues);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!cues_) return;
        QPainter p(this);
        cueStreifenMalen(p, size(), kanal_, *cues_);
    }

private:
    QString kanal_;
    std::shared_ptr<QList<EosCue>> cues_;
};

class KreisZeile : public QWidget {
public:
    explicit KreisZeile(QWidget* parent) : QWidget(parent) {
        setFixedHeight(40);
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(12, 4, 12, 4);
        l->setSpacing(8);
        kanal_ = new QLabel(this);
        kanal_->setFixedWidth(60);
        kanal_->setAlignment(Qt::AlignCenter);
        kanal_->setStyleSheet(QStringLiteral("QLabel{color:#185FA5;font-weight:700;font-size:14px;background:rgba(24,95,165,30);border-radius:6px}"));
        prozent_ = new QLabel(this);
        prozent_->setFixedWidth(42);
        balken_ = new QWidget(this);
        auto* maxBox = new QWidget(this);
        auto* ml = new QHBoxLayout(maxBox);
        ml->setContentsMargins(0, 0, 0, 0);
        ml->addWidget(prozent_);
        ml->addWidget(balken_, 1);
        anzahl_ = new QLabel(this);
        streifen_ = new CueStreifen(this);
        l->addWidget(kanal_);
        l->addWidget(maxBox, 2);
        l->addWidget(anzahl_, 2);
        l->addWidget(streifen_, 4);
        // The bar has no class of its own; the row watches it and paints it in eventFilter.
        balken_->installEventFilter(this);
    }
    void zeigen(const QString& kanal, double maximum, int anzahl, int gesamt, int index, std::shared_ptr<QList<EosCue>> cues) {
        setObjectName(QStringLiteral("kreis-") + kanal);
        kanal_->setText(kanal);
        prozent_->setText(kreisProzent(maximum));
        anzahl_->setText(QStringLiteral("%1 / %2").arg(anzahl).arg(gesamt));
        maximum_ = maximum;
        index_ = index;
        streifen_->setzen(kanal, std::move(cues));
        balken_->update();
        update();
    }
    static QColor balkenFarbe(double m) {
        // Both limits belong to the lower step: 80 still has the accent colour and 40 is still
        // grey.
        return m > 80 ? gruen() : m > 40 ? akzent() : QColor(0x9E, 0x9E, 0x9E);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Paints the bar during its own paint event, as Qt requires, and returns true so that the
        // widget doesn't paint itself as well.
        if (o == balken_ && e->type() == QEvent::Paint) {
            QPainter p(balken_);
            p.setRenderHint(QPainter::Antialiasing, true);
            const QRectF r(0, balken_->height() / 2.0 - 3, balken_->width(), 6);
            p.setPen(Qt::NoPen);
            p.setBrush(AppTheme::aktuell().linie);
            p.drawRoundedRect(r, 3, 3);
            p.setBrush(balkenFarbe(maximum_));
            // The level is limited to 0 to 100 percent, so the filled part can't leave its track.
            // A maximum of 75 on a bar 200 px wide fills 150 px.
            p.drawRoundedRect(QRectF(r.topLeft(), QSizeF(r.width() * std::clamp(maximum_ / 100.0, 0.0, 1.0), 6)), 3, 3);
            return true;
        }
        return QWidget::eventFilter(o, e);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const Theme& t = AppTheme::aktuell();
        if (index_ % 2) p.fillRect(rect(), t.karte.lighter(AppTheme::dunkel ? 112 : 101));
        p.fillRect(QRect(0, height() - 1, width(), 1), t.linie);
    }

private:
    QLabel *kanal_, *prozent_, *anzahl_;
    QWidget* balken_;
    CueStreifen* streifen_;
    double maximum_ = 0;
    int index_ = 0;
};

}  // namespace

KreisePanel::KreisePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("aktive-kreise-panel"));
    const AppLocalizations& t = AppLocalizations::of(parent ? parent : this);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    auto* kopf = new QWidget(this);
    auto* kl = new QHBoxLayout(kopf);
    kl->setContentsMargins(16, 12, 16, 12);
    auto* symbol = new QLabel(kopf);
    symbol->setPixmap(alsQIcon(ic::lightbulb_outline, akzent(), 20).pixmap(20, 20));
    auto* titel = new QLabel(t.waehle(QStringLiteral("Aktive Kreise"), QStringLiteral("Active circuits")), kopf);
    titel->setStyleSheet(QStringLiteral("QLabel{font-size:18px;font-weight:700}"));
    pille_ = new QLabel(kopf);
    pille_->setObjectName(QStringLiteral("aktive-kreise-pille"));
    pille_->setStyleSheet(pillenStil(akzent()));
    kl->addWidget(symbol);
    kl->addWidget(titel);
    kl->addWidget(pille_);
    kl->addStretch(1);
    spalte->addWidget(kopf);
    auto* koepfe = new QWidget(this);
    auto* hl = new QHBoxLayout(koepfe);
    // Margins, spacing, the 60 px of the first column and the stretches 2, 2 and 4 repeat those of
    // KreisZeile. Change them in both places, or the titles drift away from their columns.
    hl->setContentsMargins(12, 6, 12, 6);
    hl->setSpacing(8);
    auto kopfLabel = [&](const QString& text) {
        auto* q = new QLabel(text, koepfe);
        q->setStyleSheet(QStringLiteral("QLabel{font-size:10px;font-weight:700;letter-spacing:1px;color:%1}").arg(gedaempft().name()));
        return q;
    };
    QLabel* k = kopfLabel(t.waehle(QStringLiteral("KANAL"), QStringLiteral("CHANNEL")));
    k->setFixedWidth(60);
    hl->addWidget(k);
    hl->addWidget(kopfLabel(QStringLiteral("MAX INTENS")), 2);
    hl->addWidget(kopfLabel(t.waehle(QStringLiteral("AKTIV IN CUES"), QStringLiteral("ACTIVE IN CUES"))), 2);
    hl->addWidget(kopfLabel(t.waehle(QStringLiteral("CUE-VERTEILUNG"), QStringLiteral("CUE SPREAD"))), 4);
    spalte->addWidget(koepfe);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* innen = new QWidget;
    zeilen_ = new QVBoxLayout(innen);
    zeilen_->setContentsMargins(0, 0, 0, 0);
    zeilen_->setSpacing(0);
    // The stretch at the end takes up spare height, so a few rows stay together at the top.
    zeilen_->addStretch(1);
    scroll->setWidget(innen);
    spalte->addWidget(scroll, 1);
    // Rows are kept by channel. The update callback is empty because a row needs more than its id;
    // zeigen passes the values itself.
    liste_ = std::make_unique<IdListe<QWidget>>(
        zeilen_, [innen](const QString&) -> QWidget* { return new KreisZeile(innen); }, [](QWidget*, const QString&) {});
}

void KreisePanel::zeigen(const Production& p) {
    const AppLocalizations& t = AppLocalizations::of(this);
    const AktiveKreise k = aktiveKreise(p.eosCues);
    // Copies the cues when their content has changed and otherwise keeps the old object. The rows
    // take an unchanged pointer as a sign that their strips needn't be repainted.
    if (!cues_ || *cues_ != p.eosCues) cues_ = std::make_shared<QList<EosCue>>(p.eosCues);
    pille_->setText(t.anzahl(k.kanaele.size(), QStringLiteral("%1 Kanal"), QStringLiteral("%1 Kanäle"), QStringLiteral("%1 channel"),
                             QStringLiteral("%1 channels")) +
                    QStringLiteral("  ·  ") +
                    t.anzahl(k.cueGesamt, QStringLiteral("%1 Cue"), QStringLiteral("%1 Cues"), QStringLiteral("%1 cue"),
                             QStringLiteral("%1 cues")));
    // Must run before the loop: it brings the rows in line with the channels, and the loop then
    // fetches a row for each of them.
    liste_->abgleichen(k.kanaele);
    for (int i = 0; i < k.kanaele.size(); ++i) {
        const QString& c = k.kanaele[i];
        // The cast fits because the factory in the constructor creates nothing but KreisZeile. The
        // cue total is the same for all rows and stands behind the slash, as in "12 / 80".
        static_cast<KreisZeile*>(liste_->zeile(c))->zeigen(c, k.maximum.value(c), k.cueAnzahl.value(c), k.cueGesamt, i, cues_);
    }
}

}  // namespace kulisso::checklisten
