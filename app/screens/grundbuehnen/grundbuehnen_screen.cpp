/*
 * Shows the current production's stage plans as a grid of preview cards and swaps in the editor
 * for the plan that is open. A tap on a card passes the plan's id through a callback to the
 * screen, which records it and rebuilds; closing clears the id and takes the same way back. The
 * views hold ids and look the plan up again for each use, while edits go through the functions in
 * LsOps and the views follow AppState::changed. PDF rendering and picture decoding run on worker
 * threads with copied data, and their results come back through future watchers owned by the
 * widgets.
 */
#include "screens/grundbuehnen/grundbuehnen_screen.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/grundbuehne/app_state_grundbuehne_ops.h"
#include "screens/grundbuehnen/gb_editor.h"
#include "utils/dateien/speichern.h"
#include "utils/grundbuehne/gb_painter.h"
#include "utils/grundbuehne/grundbuehne_bilder.h"
#include "utils/grundbuehne/grundbuehnen_pdf.h"
#include "views/dialoge/app_dialog.h"
#include "views/text/einzeilig_label.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/icons.h"
#include "views/knoepfe/knoepfe.h"
#include "views/dialoge/leer_zustand.h"
#include "views/anordnung/scrollende_leiste.h"
#include "views/stil/theme.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollArea>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace kulisso {

namespace LsOps = AppStateGrundbuehneOps;

namespace {

// The literals are read as UTF-8 because they hold umlauts and typographic quotes. The language is
// looked up at each call, so a text set during a rebuild gets the language of that moment.
QString lsW(const QWidget* k, const char* de, const char* en) {
    return AppLocalizations::of(k).waehle(QString::fromUtf8(de), QString::fromUtf8(en));
}

// The pointer leads into the production's own list, so it holds only until that list changes.
// Callers fetch it anew and never keep it; null means no current production or no plan with this
// id in it.
const Grundbuehne* lsFindePlan(const AppState& s, const QString& id) {
    const Production* p = s.currentProduction();
    if (!p) return nullptr;
    for (const Grundbuehne& g : p->grundbuehnen)
        if (g.id == id) return &g;
    return nullptr;
}

// Whether two plans paint alike (name aside).
bool lsGleichGemalt(const Grundbuehne& a, const Grundbuehne& b) {
    // This runs at every paint of a card and decides whether the kept preview still stands. A
    // further plan field that affects the drawing has to be compared here too, or the card would
    // go on showing the old picture.
    return a.elems == b.elems && a.layers == b.layers && a.stageRotation == b.stageRotation &&
           a.aspectPreset == b.aspectPreset && a.seitenVerhaeltnis == b.seitenVerhaeltnis;
}

// Carries the outcome from the worker to the user-interface thread. An empty `fehler` means
// success; otherwise `pdf` is not used.
struct LsExportErgebnis {
    QByteArray pdf;
    QString fehler;
};

}  // namespace

// ---- Library ---------------------------------------------------------------------------

GBList::GBList(AppState& state, std::function<void(const QString&)> onOpen, QWidget* parent)
    : StandAnsicht(parent), state_(state), onOpen_(std::move(onOpen)) {
    setObjectName(QStringLiteral("gb-liste"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(16, 12, 16, 12);
    l->setSpacing(12);
    auto* zeile = new QWidget;
    auto* kl = new QHBoxLayout(zeile);
    kl->setContentsMargins(0, 0, 0, 0);
    auto* symbol = new QLabel(zeile);
    symbol->setPixmap(alsQIcon(ic::layers, QColor::fromRgba(0xFF185FA5), 20).pixmap(20, 20));
    kl->addWidget(symbol);
    titel_ = new QLabel(zeile);
    titel_->setObjectName(QStringLiteral("gb-liste-titel"));
    QFont f = titel_->font();
    f.setPointSizeF(15);
    f.setWeight(QFont::DemiBold);
    titel_->setFont(f);
    kl->addWidget(titel_);
    anzahl_ = new QLabel(zeile);
    anzahl_->setObjectName(QStringLiteral("gb-liste-anzahl"));
    anzahl_->setStyleSheet(QStringLiteral("background:rgba(24,95,165,40);border-radius:8px;padding:1px 8px;"));
    kl->addWidget(anzahl_);
    kl->addStretch(1);
    pdfKnopf_ = new IoButton(ic::picture_as_pdf, {}, {}, true, [this] { _exportPdf(); }, zeile);
    pdfKnopf_->setObjectName(QStringLiteral("gb-liste-pdf"));
    kl->addWidget(pdfKnopf_);
    neuKnopf_ = new PillButton(ic::add, {}, [this] {
        // An empty id means no plan was added, so nothing is opened.
        const QString id = LsOps::addGrundbuhne(state_);
        if (!id.isEmpty() && onOpen_) onOpen_(id);
    }, true, zeile);
    neuKnopf_->setObjectName(QStringLiteral("gb-liste-neu"));
    kl->addWidget(neuKnopf_);
    kopf_ = new ScrollendeLeiste(zeile, this);
    l->addWidget(kopf_);
    gitterFlaeche_ = new QWidget(this);
    gitter_ = new QGridLayout(gitterFlaeche_);
    gitter_->setContentsMargins(0, 0, 0, 0);
    gitter_->setSpacing(12);
    auto* rollen = new QScrollArea(this);
    rollen->setObjectName(QStringLiteral("gb-liste-flaeche"));
    rollen->setWidgetResizable(true);
    rollen->setFrameShape(QFrame::NoFrame);
    rollen->setWidget(gitterFlaeche_);
    l->addWidget(rollen, 1);
    leer_ = EmptyState::zweisprachig(ic::layers, QStringLiteral("Noch keine Grundbühnen"), QStringLiteral("No stage layouts yet"),
                                     QStringLiteral("Oben rechts auf „Neue Grundbühne“ klicken."),
                                     QStringLiteral("Click “New stage layout” at the top right."), nullptr, this);
    leer_->setObjectName(QStringLiteral("gb-liste-leer"));
    l->addWidget(leer_, 1);
    folgen(&state_, &AppState::changed, quint32(Aenderung::Produktion | Aenderung::Auswahl));
}

// Breakpoints in pixels of grid width: 419 gives one column, 420 gives two, 639 still two and 640
// three. The result is never 0, which `aufbauen` relies on to force a new arrangement.
int GBList::spalten(int breite) { return breite < 420 ? 1 : breite < 640 ? 2 : 3; }

void GBList::aufbauen() {
    const Production* p = state_.currentProduction();
    setVisible(true);
    // The scroll area is reached from its content: the content's parent is the viewport, and the
    // viewport's parent is the scroll area itself. Without a production the header, the empty
    // notice and the grid are all hidden.
    for (QWidget* c : {kopf_, static_cast<QWidget*>(leer_), gitterFlaeche_->parentWidget()->parentWidget()})
        c->setVisible(p != nullptr);
    if (!p) return;
    titel_->setText(lsW(this, "Grundbühnen-Bibliothek", "Stage-layout library"));
    pdfKnopf_->setToolTip(lsW(this, "Grundbühnen als PDF exportieren", "Export stage layouts as PDF"));
    neuKnopf_->setLabel(lsW(this, "Neue Grundbühne", "New stage layout"));
    anzahl_->setText(QString::number(p->grundbuehnen.size()));
    QStringList ids;
    for (const Grundbuehne& g : p->grundbuehnen) ids << g.id;
    // Cards of plans that are gone go; new ones come; every card refreshes.
    for (auto it = karten_.begin(); it != karten_.end();) {
        if (ids.contains(it.key())) {
            ++it;
        } else {
            // The card is deleted later rather than at once, since the change that removed its
            // plan may have started in the card's own delete button.
            it.value()->deleteLater();
            it = karten_.erase(it);
        }
    }
    // Existing cards are kept and only refreshed, so their decoded pictures and painted previews
    // survive a rebuild.
    for (const QString& id : ids) {
        if (!karten_.contains(id)) karten_.insert(id, new GBCard(state_, id, onOpen_, gitterFlaeche_));
        static_cast<GBCard*>(karten_.value(id))->zeigen();
    }
    const bool leer = ids.isEmpty();
    leer_->setVisible(leer);
    gitterFlaeche_->parentWidget()->parentWidget()->setVisible(!leer);
    // The grid is filled again only when plans were added, removed or reordered. A column count of
    // 0 never matches a real one, so `anordnen` cannot return early.
    if (ids != reihenfolge_) {
        reihenfolge_ = ids;
        spaltenJetzt_ = 0;
    }
    anordnen();
}

void GBList::anordnen() {
    // Before the grid area has a width, the list's own width less the two 16-pixel side margins
    // stands in for it.
    const int s = spalten(gitterFlaeche_->width() > 0 ? gitterFlaeche_->width() : width() - 32);
    // A resize that leaves the column count alone ends here, as the layout stretches the cards by
    // itself.
    if (s == spaltenJetzt_) return;
    spaltenJetzt_ = s;
    while (gitter_->count()) delete gitter_->takeAt(0);
    // QGridLayout keeps the stretch of columns no longer used. Going from three columns to two
    // without this reset would leave a third of the width empty.
    for (int i = 0; i < gitter_->columnCount(); ++i) gitter_->setColumnStretch(i, 0);
    // Cards fill row by row: with three columns, the card at index 4 lands in row 1, column 1,
    // both counted from 0.
    for (int i = 0; i < reihenfolge_.size(); ++i) gitter_->addWidget(karten_.value(reihenfolge_[i]), i / s, i % s);
    for (int i = 0; i < s; ++i) gitter_->setColumnStretch(i, 1);
    gitter_->setRowStretch(gitter_->rowCount(), 1);
}

void GBList::resizeEvent(QResizeEvent* e) {
    StandAnsicht::resizeEvent(e);
    anordnen();
}

void GBList::_exportPdf() {
    const Production* p = state_.currentProduction();
    // Only one rendering runs at a time; a second click while it runs is ignored. The flag falls
    // again when the watcher reports the end.
    if (!p || exportLaeuft_) return;
    exportLaeuft_ = true;
    // Copies: the production may change while the plans render.
    const QList<Grundbuehne> plaene = p->grundbuehnen;
    const QString name = p->name;
    auto* beobachter = new QFutureWatcher<LsExportErgebnis>(this);
    // Connected before `setFuture`, so a very short run cannot finish unnoticed. With the list as
    // context object, the handler is not called once the list is gone.
    connect(beobachter, &QFutureWatcher<LsExportErgebnis>::finished, this, [this, beobachter] {
        const LsExportErgebnis e = beobachter->result();
        beobachter->deleteLater();
        exportLaeuft_ = false;
        QString fehler = e.fehler;
        if (fehler.isEmpty()) {
            // An exception from saving lands in the same `fehler` text as one from rendering, so
            // both reach the user through the one message below. Without a returned path neither
            // message appears.
            try {
                const auto pfad = dateiSpeichern(this, lsW(this, "Grundbühnen.pdf", "Stage_layouts.pdf"), e.pdf,
                                                 lsW(this, "Grundbühnen als PDF speichern", "Save stage layouts as PDF"),
                                                 QStringLiteral(".pdf"), QStringLiteral("PDF"), {QStringLiteral("pdf")});
                if (pfad) {
                    // Splits at both kinds of slash, so "C:\plans\a.pdf" and "/plans/a.pdf" both
                    // show as "a.pdf".
                    const QString datei = pfad->split(QRegularExpression(QStringLiteral("[/\\\\]"))).last();
                    if (HinweisHost* h = HinweisHost::von(this)) h->zeigen(Hinweis{lsW(this, "PDF gespeichert: ", "PDF saved: ") + datei});
                }
            } catch (const std::exception& x) {
                fehler = QString::fromUtf8(x.what());
            }
        }
        if (!fehler.isEmpty())
            if (HinweisHost* h = HinweisHost::von(this))
                h->zeigen(Hinweis{lsW(this, "PDF-Export fehlgeschlagen: ", "PDF export failed: ") + fehler});
        // Sent after success, failure and a save without a path alike, so a listener learns that
        // the export is over but not how it went.
        emit exportFertig();
    });
    // The worker sees only its captured copies, never the widget or the application state.
    // Exceptions are turned into text here, because one that left the function would be thrown
    // again by `result()` on the user-interface thread.
    beobachter->setFuture(QtConcurrent::run([plaene, name]() -> LsExportErgebnis {
        LsExportErgebnis e;
        try {
            QList<GbPdfItem> items;
            for (const Grundbuehne& g : plaene) items << GbPdfItem{g.name, int(g.elems.size()), grundbuehnePngJetzt(g, true)};
            e.pdf = GrundbuehnenPdf::erzeugen(name, items);
            // An empty document counts as a failure, so no empty file is offered for saving.
            if (e.pdf.isEmpty()) e.fehler = QStringLiteral("no document");
        } catch (const std::exception& x) {
            e.fehler = QString::fromUtf8(x.what());
        }
        return e;
    }));
}

// ---- Card ------------------------------------------------------------------------------

GBCard::GBCard(AppState& state, const QString& planId, std::function<void(const QString&)> onOpen, QWidget* parent)
    : Hoverable(parent), state_(state), planId_(planId), onOpen_(std::move(onOpen)) {
    setObjectName(QStringLiteral("gb-karte-") + planId);
    setTreffer(Treffer::Flaeche);
    setDruckSkala(0.97);
    setHoverUebergang(150);
    setKinderSkalieren();
    // A click on the name renames; anywhere else outside the buttons opens the plan.
    setTap([this] {
        if (aufName_) _rename();
        else if (onOpen_) onOpen_(planId_);
    });
    // The minimum width matches the least height in `resizeEvent`: 160 / 1.6 = 100. The fixed
    // height of 180 holds only until the first resize works out the real one.
    setMinimumWidth(160);
    setFixedHeight(180);
    QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(1, 1, 1, 1);
    l->addStretch(1);
    auto* fuss = new QWidget(this);
    fuss->setObjectName(QStringLiteral("fuss"));
    auto* fl = new QHBoxLayout(fuss);
    fl->setContentsMargins(10, 4, 6, 6);
    auto* symbol = new QLabel(fuss);
    symbol->setPixmap(alsQIcon(ic::layers, AppTheme::aktuell().textLeise, 14).pixmap(14, 14));
    fl->addWidget(symbol);
    name_ = new KurzLabel(fuss);
    name_->setObjectName(QStringLiteral("gb-karte-name"));
    fl->addWidget(name_, 1);
    auto* stift = new QToolButton(fuss);
    stift->setObjectName(QStringLiteral("gb-karte-umbenennen"));
    stift->setAutoRaise(true);
    stift->setIcon(alsQIcon(ic::edit, AppTheme::aktuell().textLeise, 14));
    connect(stift, &QToolButton::clicked, this, &GBCard::_rename);
    fl->addWidget(Hoverable::umhuellen(stift, 0.9));
    zahl_ = new QLabel(fuss);
    zahl_->setObjectName(QStringLiteral("gb-karte-zahl"));
    zahl_->setStyleSheet(QStringLiteral("color:grey;font-size:11px;"));
    fl->addWidget(zahl_);
    auto* weg = new DeleteButton([this] { _confirmDelete(); }, {}, 15, fuss);
    weg->setObjectName(QStringLiteral("gb-karte-loeschen"));
    fl->addWidget(weg);
    l->addWidget(fuss);
}

const Grundbuehne* GBCard::plan() const { return lsFindePlan(state_, planId_); }

// Brings the texts and pictures up to date with the plan. If the plan is gone the card stays as it
// was, since the list removes it on its own rebuild.
void GBCard::zeigen() {
    const Grundbuehne* p = plan();
    if (!p) return;
    static_cast<KurzLabel*>(name_)->setVoll(p->name.isEmpty() ? QStringLiteral("Unbenannt") : p->name);
    name_->setToolTip(lsW(this, "Umbenennen", "Rename"));
    findChild<QToolButton*>(QStringLiteral("gb-karte-umbenennen"))->setToolTip(lsW(this, "Umbenennen", "Rename"));
    findChild<DeleteButton*>(QStringLiteral("gb-karte-loeschen"))->setToolTip(lsW(this, "Grundbühne löschen", "Delete stage layout"));
    zahl_->setText(QString::number(p->elems.size()) + tr2(QStringLiteral(" Obj."), QStringLiteral(" obj.")));
    bilderDekodieren(*p);
    update();
}

// Keeps `images_` in step with the plan's picture elements. Each data URL is hashed: an unchanged
// one keeps its decoded picture, a new or changed one is decoded on a worker thread, and pictures
// whose element is gone are dropped. `bilderStand_` rises with each change to the pictures, which
// tells `malen` to paint the preview again.
void GBCard::bilderDekodieren(const Grundbuehne& g) {
    QSet<QString> gezeigt;
    for (const StageElem& e : g.elems) {
        if (e.type != StageElemType::image || !e.imageDataUrl || e.imageDataUrl->isEmpty()) continue;
        const size_t h = bildHash(*e.imageDataUrl);
        gezeigt.insert(e.id);
        if (images_.contains(e.id) && imageHashes_.value(e.id) == h) continue;
        // The element now has another data URL, so the old picture goes at once instead of showing
        // until the new one is ready.
        if (images_.remove(e.id)) ++bilderStand_;
        const QString schluessel = bildSchluessel(e.id, h);
        // The key joins element id and hash, so repeated refreshes start no second decoding of the
        // same data, while a picture replaced meanwhile still gets its own.
        if (decoding_.contains(schluessel)) continue;
        decoding_.insert(schluessel);
        auto* beobachter = new QFutureWatcher<QImage>(this);
        connect(beobachter, &QFutureWatcher<QImage>::finished, this, [this, beobachter, id = e.id, h, schluessel] {
            const QImage bild = beobachter->result();
            beobachter->deleteLater();
            // Cleared before the result is looked at, so a picture that failed to decode is tried
            // again at the next refresh.
            decoding_.remove(schluessel);
            const Grundbuehne* p = plan();
            if (!p || bild.isNull()) return;
            // The plan may have changed during decoding. The picture is stored only if the element
            // still exists with the same data; a late result for a replaced picture is thrown
            // away.
            for (const StageElem& e : p->elems)
                if (e.id == id && e.imageDataUrl && bildHash(*e.imageDataUrl) == h) {
                    images_.insert(id, bild);
                    imageHashes_.insert(id, h);
                    ++bilderStand_;
                    update();
                }
        });
        // The data URL is copied into the task, as the element it came from may be gone before the
        // worker reads it.
        beobachter->setFuture(QtConcurrent::run([url = *e.imageDataUrl] {
            const auto bytes = dataUrlBytes(url);
            return bytes ? bildAusBytes(*bytes) : QImage();
        }));
    }
    // Elements that were deleted or lost their picture are not in `gezeigt`; their pictures and
    // hashes leave together.
    for (auto it = images_.begin(); it != images_.end();) {
        if (gezeigt.contains(it.key())) {
            ++it;
        } else {
            imageHashes_.remove(it.key());
            it = images_.erase(it);
            ++bilderStand_;
        }
    }
}

QRect GBCard::vorschauRechteck() const {
    const QWidget* fuss = findChild<QWidget*>(QStringLiteral("fuss"));
    // The area above the footer, inside a one-pixel border. A card of 320 by 200 with a footer 30
    // high leaves 318 by 168; a card too low for its footer gives height 0, and `malen` then skips
    // the preview.
    return QRect(1, 1, width() - 2, std::max(0, height() - 2 - (fuss ? fuss->height() : 0)));
}

void GBCard::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Cards are 1.6 times as wide as high; the grid decides the width.
    const int h = std::max(100, int(width() / 1.6));
    // The height is set only when it differs, because setting it causes another resize. A width of
    // 320 gives 200, and the second pass finds nothing to do.
    if (h != height()) setFixedHeight(h);
}

void GBCard::malen(QPainter& p) {
    const Theme& t = AppTheme::aktuell();
    const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    p.setBrush(t.karte);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(r, 10, 10);
    if (const Grundbuehne* g = plan(); g && !vorschauRechteck().isEmpty()) {
        const QRect v = vorschauRechteck();
        const qreal dpr = devicePixelRatioF();
        // The size is in device pixels: 318 by 168 at a ratio of 2 makes an image of 636 by 336,
        // which stays sharp. A move to a screen with another ratio changes this size and so renews
        // the preview.
        const QSize groesse = (QSizeF(v.size()) * dpr).toSize();
        // The preview is painted once and kept until the plan, its pictures or the size change.
        if (!vorschauPlan_ || !lsGleichGemalt(*vorschauPlan_, *g) || vorschauGroesse_ != groesse ||
            vorschauBilderStand_ != bilderStand_) {
            vorschau_ = QImage(groesse, QImage::Format_ARGB32_Premultiplied);
            vorschau_.setDevicePixelRatio(dpr);
            vorschau_.fill(Qt::transparent);
            QPainter vp(&vorschau_);
            vp.setRenderHint(QPainter::Antialiasing);
            GBPreviewPainter(*g, images_, false).paint(vp, QSizeF(v.size()));
            // What the image was painted from is kept as a value, so later edits of the
            // production's plan show up as a difference in the next comparison.
            vorschauPlan_ = *g;
            vorschauGroesse_ = groesse;
            vorschauBilderStand_ = bilderStand_;
            ++vorschauGemalt_;
        }
        QPainterPath clip;
        clip.addRoundedRect(QRectF(v), 9, 9);
        p.save();
        p.setClipPath(clip);
        p.drawImage(v.topLeft(), vorschau_);
        p.restore();
    }
    // Under the pointer the border turns to the accent and an accent glow lines it; both
    // follow the hover share, which fades over 150 ms.
    const qreal h = hoverAnteil();
    p.setBrush(Qt::NoBrush);
    if (h > 0)
        for (int i = 1; i <= 4; ++i) {
            // Four rings, each 1.5 pixels further in, overlap with their 3-pixel pens and fade
            // inwards: at full hover their opacities are 0.10, 0.075, 0.05 and 0.025.
            p.setPen(QPen(QColor::fromRgbF(24 / 255.0, 95 / 255.0, 165 / 255.0, 0.10 * h * (5 - i) / 4.0), 3));
            p.drawRoundedRect(r.adjusted(i * 1.5, i * 1.5, -i * 1.5, -i * 1.5), 10, 10);
        }
    const QColor akzent(24, 95, 165, 128);
    // Blends linearly by the hover share: 0 gives the theme's line colour, 1 the accent. The pen
    // grows along with it from 1 to 1.5 pixels.
    const auto mische = [h](qreal a, qreal b) { return a + (b - a) * h; };
    const QColor rand = QColor::fromRgbF(mische(t.linie.redF(), akzent.redF()), mische(t.linie.greenF(), akzent.greenF()),
                                         mische(t.linie.blueF(), akzent.blueF()), mische(t.linie.alphaF(), akzent.alphaF()));
    p.setPen(QPen(rand, 1 + 0.5 * h));
    p.drawRoundedRect(r, 10, 10);
}

void GBCard::mouseReleaseEvent(QMouseEvent* e) {
    // The label's geometry is relative to the footer, so the footer's position is added to get
    // card coordinates: a label at (30, 4) in a footer at (1, 169) starts at (31, 173). This is
    // set before the base class handles the release, so that the tap handler finds the answer for
    // this click.
    aufName_ = name_->geometry().translated(name_->parentWidget()->pos()).contains(e->position().toPoint());
    Hoverable::mouseReleaseEvent(e);
}

void GBCard::_rename() {
    const Grundbuehne* g = plan();
    if (!g) return;
    auto* d = new QDialog(this);
    d->setObjectName(QStringLiteral("gb-umbenennen"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(lsW(this, "Grundbühne umbenennen", "Rename stage layout"));
    auto* l = new QVBoxLayout(d);
    l->addWidget(new QLabel(lsW(this, "Grundbühne umbenennen", "Rename stage layout"), d));
    l->addWidget(new QLabel(QStringLiteral("Name"), d));
    auto* feld = new QLineEdit(g->name, d);
    feld->setObjectName(QStringLiteral("gb-umbenennen-feld"));
    feld->setFixedWidth(320);
    l->addWidget(feld);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    auto* abbrechen = new QPushButton(lsW(this, "Abbrechen", "Cancel"), d);
    abbrechen->setObjectName(QStringLiteral("abbrechen"));
    auto* speichern = new QPushButton(lsW(this, "Speichern", "Save"), d);
    speichern->setObjectName(QStringLiteral("speichern"));
    knoepfe->addWidget(abbrechen);
    knoepfe->addWidget(speichern);
    l->addLayout(knoepfe);
    connect(abbrechen, &QPushButton::clicked, d, &QDialog::close);
    // Shared by the button and the Enter key. The plan is named by id, not by the pointer fetched
    // above, which may be out of date by the time the user saves. An empty name is passed on as it
    // is, and the card then shows "Unbenannt".
    const auto sichern = [this, d, feld] {
        LsOps::renameGrundbuhne(state_, planId_, feld->text().trimmed());
        d->close();
    };
    connect(speichern, &QPushButton::clicked, d, sichern);
    connect(feld, &QLineEdit::returnPressed, d, sichern);
    d->open();
    feld->setFocus();
    feld->selectAll();
}

void GBCard::_confirmDelete() {
    const Grundbuehne* g = plan();
    if (!g) return;
    showConfirmDeleteDialog(
        this, ic::delete_outline, lsW(this, "„%1“ und alle Elemente löschen?", "Delete “%1” and all elements?").arg(g->name),
        [s = &state_, id = planId_] { LsOps::deleteGrundbuhne(*s, id); }, lsW(this, "Grundbühne löschen?", "Delete stage layout?"));
}

// ---- Tab -------------------------------------------------------------------------------

GrundbuehnenScreen::GrundbuehnenScreen(AppState& state, QWidget* parent) : StandAnsicht(parent), state_(state) {
    setObjectName(QStringLiteral("grundbuehnen-screen"));
    stapel_ = new QStackedLayout(this);
    liste_ = new GBList(state_, [this](const QString& id) { oeffnen(id); }, this);
    stapel_->addWidget(liste_);
    folgen(&state_, &AppState::changed, quint32(Aenderung::Produktion | Aenderung::Auswahl));
    // A second connection beside the filtered one above: a tour request is noticed with every
    // change notice, whatever kind of change it reports.
    connect(&state_, &AppState::changed, this, &GrundbuehnenScreen::tourWunschPruefen);
}

GBEditor* GrundbuehnenScreen::editor() const { return editor_.data(); }

// The id is not checked here. If the current production has no such plan, `aufbauen` shows the
// list.
void GrundbuehnenScreen::oeffnen(const QString& id) {
    _openId = id;
    neuAufbauen();
}

void GrundbuehnenScreen::schliessen() {
    _openId.reset();
    neuAufbauen();
}

void GrundbuehnenScreen::tourWunschPruefen() {
    // `tourGeplant_` lets only one check wait at a time, however many change notices arrive before
    // it runs.
    if (!state_.tourGbEditor || tourGeplant_) return;
    tourGeplant_ = true;
    // After the frame, never during a build; the request waits while the tab is hidden.
    QTimer::singleShot(0, this, [this] {
        tourGeplant_ = false;
        const std::optional<QString> wunsch = state_.tourGbEditor;
        if (!wunsch) return;
        if (!isVisible()) {
            // While the tab is hidden the request stays set and is looked at again every 50 ms
            // until the tab shows or the request is withdrawn.
            QTimer::singleShot(50, this, &GrundbuehnenScreen::tourWunschPruefen);
            return;
        }
        // Cleared before acting, since opening or closing rebuilds the screen and `aufbauen`
        // checks for a request again. "open" takes the first plan if none is open; any other text
        // closes the open one.
        state_.tourGbEditor.reset();
        const Production* p = state_.currentProduction();
        if (*wunsch == QLatin1String("open")) {
            if (!_openId && p && !p->grundbuehnen.isEmpty()) oeffnen(p->grundbuehnen.first().id);
        } else if (_openId) {
            schliessen();
        }
    });
}

void GrundbuehnenScreen::aufbauen() {
    tourWunschPruefen();
    const Grundbuehne* g = _openId ? lsFindePlan(state_, *_openId) : nullptr;
    if (!g) {
        // The editor goes; `_openId` stays for when that production is current again.
        if (editor_) {
            stapel_->removeWidget(editor_);
            // Deleted later because closing starts from a callback the editor itself calls, so its
            // code may still be running.
            editor_->deleteLater();
            editor_ = nullptr;
        }
        stapel_->setCurrentWidget(liste_);
        return;
    }
    // An editor belongs to one plan for its whole life; another id means a new editor, not a
    // reused one.
    if (editor_ && editor_->planId() != g->id) {
        stapel_->removeWidget(editor_);
        editor_->deleteLater();
        editor_ = nullptr;
    }
    const bool neu = !editor_;
    if (neu) {
        editor_ = new GBEditor(state_, g->id, [this] { schliessen(); }, this);
        stapel_->addWidget(editor_);
    }
    // Has to be read before the switch in the next step, after which the editor is always the
    // current widget.
    const bool gewechselt = stapel_->currentWidget() != editor_;
    stapel_->setCurrentWidget(editor_);
    // The editor takes the keys when it opens. A build for a notice leaves the focus
    // where the user put it: every key typed into the plan's name renames the plan, and
    // the focus taken back after it would hand the next key to the drawing's tools.
    if (neu || gewechselt) editor_->setFocus();
}

}  // namespace kulisso
