/*
 * Shows the props list of the current production as editable rows, with a photo per prop, a dialog
 * for the stock of saved props, and the base widget for pages that switch between views. Data
 * flows one way: a cell, choice, photo or drop writes a change to AppState, and the views fill
 * themselves again from the state they follow. Rows are reused for different props, so each
 * handler looks up its prop by the id the row holds at that moment. Dragging starts in the row's
 * handle, carries the prop's id, and ends in the list, which turns the drop height into a new
 * place in the plan.
 */
#include "screens/requisite/requisiten.h"

#include "l10n/app_localizations.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_media_list_ops.h"
#include "utils/requisite/requisitentische.h"
#include "views/dialoge/app_dialog.h"
#include "views/cues/cue_detail_fields.h"
#include "views/gewerk/haus_vorlagen.h"
#include "views/gewerk/listen_teile.h"
#include "views/gewerk/wahl.h"
#include "views/gewerk/zelle.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/icons.h"
#include "views/knoepfe/knoepfe.h"
#include "views/listen/sicht_liste.h"
#include "views/stil/theme.h"
#include "views/text/zweisprachig.h"

#include <QApplication>
#include <QCache>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// The kind under which aufbauen enters the rows and zeile looks them up again; both must use the
// same value.
constexpr int kReqArtZeile = 1;

QColor reqFarbe() { return QColor::fromRgba(QRgb(gewerkFarbe(QStringLiteral("requisiten")))); }

QString reqRgba(const QColor& c, qreal deckkraft) {
    return QStringLiteral("reqRgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(qRound(deckkraft * 255));
}

// Fixed widths of number, photo, cue and state; the four text columns share the rest
// 3 : 3 : 3 : 2.
constexpr int kReqGriff = 22, kReqNr = 52, kReqFoto = 44, kReqCue = 104, kReqStatus = 120, kReqKnoepfe = 64;

// The header's font, and the photo column wide enough for the thumbnail and for its
// heading in either language ("PHOTO" is wider than the thumbnail), header and rows
// alike whichever language they were made in.
QFont reqKopfSchrift(QFont f) {
    f.setPointSizeF(11);
    f.setBold(true);
    return f;
}
int reqFotoBreite(const QFont& basis) {
    // Measured in the bold header font, not in the widget's own, since that is what the heading is
    // drawn in. If FOTO took 30 pixels and PHOTO 46, the result would be max(44, 32, 48) = 48.
    const QFontMetrics fm(reqKopfSchrift(basis));
    return std::max({kReqFoto, fm.horizontalAdvance(QStringLiteral("FOTO")) + 2, fm.horizontalAdvance(QStringLiteral("PHOTO")) + 2});
}

// The thumbnail of a stored photo, decoded once per content: rows are made for the
// props in view and rebound while scrolling, and a photo can be megabytes of text.
QImage reqVorschau(const QString& datenUrl) {
    // Holds at most 64 thumbnails, since each entry is inserted at the default cost of 1.
    static QCache<QByteArray, QImage> cache(64);
    // The hash stands in for the text as the key, so the cache doesn't keep megabytes of photo
    // text alive. It is taken over the raw UTF-16 data, hence the size times two bytes per QChar.
    const QByteArray schluessel = QCryptographicHash::hash(QByteArrayView(reinterpret_cast<const char*>(datenUrl.constData()),
                                                                          datenUrl.size() * qsizetype(sizeof(QChar))),
                                                           QCryptographicHash::Sha1);
    // Returned as a copy, which shares its pixels with the cached image: the cache owns its
    // objects and may delete them on a later insert.
    if (const QImage* da = cache.object(schluessel)) return *da;
    const QImage voll = _CuePhotoThumb::_decode(datenUrl);
    // Kept at twice the thumbnail's size, enough for a sharp picture on a dense screen.
    const QImage klein = voll.isNull() ? voll
                                       : voll.scaled(QSize(_PropPhoto::kSeite, _PropPhoto::kSeite) * 2,
                                                     Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // A photo that can't be decoded is entered too, as a null image, so that scrolling past it
    // doesn't decode it again while the entry lasts.
    cache.insert(schluessel, new QImage(klein));
    return klein;
}

}  // namespace

// ---- Helpers -------------------------------------------------------------------------------

QStringList requisitStatusKeys() {
    // The order matters: zeigen in the row uses a key's position here as the index in the combo
    // box, and position 0, "offen", is what an unknown status falls back to.
    return {QStringLiteral("offen"), QStringLiteral("bereit"), QStringLiteral("fehlt"), QStringLiteral("kaputt")};
}

namespace {

std::pair<QString, QString> reqStatusPaar(const QString& status) {
    // Anything but the three named keys, an empty status included, reads as open, in line with the
    // grey of requisitStatusFarbe and with index 0 in the row.
    if (status == u"bereit") return {QStringLiteral("Bereit"), QStringLiteral("Ready")};
    if (status == u"fehlt") return {QStringLiteral("Fehlt"), QStringLiteral("Missing")};
    if (status == u"kaputt") return {QStringLiteral("Kaputt"), QStringLiteral("Broken")};
    return {QStringLiteral("Offen"), QStringLiteral("Open")};
}

}  // namespace

// Adds one item per status key, with the key as item data, which is what gets stored, and the
// label as mere display. Expects an empty box: the row selects by position in requisitStatusKeys,
// so earlier items would shift the selection.
void requisitStatusFuellen(QComboBox* wahl) {
    for (const QString& k : requisitStatusKeys()) {
        wahl->addItem(QString(), k);
        // Captured by value for the label's callback below, which writes to this position.
        // Inserting or removing items before it later would send the label to the wrong item.
        const int i = wahl->count() - 1;
        wahl->setItemData(i, requisitStatusFarbe(k), Qt::ForegroundRole);
        const auto [de, en] = reqStatusPaar(k);
        zweisprachig(wahl, de, en, [wahl, i](const QString& t) { wahl->setItemText(i, t); });
    }
}

// The colour for a status key, used for the combo box items and for the row's own status field.
// Keys it doesn't know get the grey of "offen".
QColor requisitStatusFarbe(const QString& status) {
    if (status == u"bereit") return QColor(0x4C, 0xAF, 0x50);
    if (status == u"fehlt") return QColor(0xE5, 0x39, 0x35);
    if (status == u"kaputt") return QColor(0xFF, 0x98, 0x00);
    return QColor(0x9E, 0x9E, 0x9E);
}

// Searches the plan of the current production from the start; the first match wins, and no
// production or no match gives null. The pointer goes into the plan itself, so it is good only
// until the plan changes. Hold the id, not the pointer, across anything that may edit the state.
const PropItem* requisitMitId(const AppState& state, const QString& id) {
    const Production* p = state.currentProduction();
    if (!p) return nullptr;
    for (const PropItem& r : p->propPlan)
        if (r.id == id) return &r;
    return nullptr;
}

void requisitHinweis(QWidget* kontext, const QString& text, const QString& schluessel, bool fehler, int dauerMs) {
    // A widget without a host gets no message at all; callers can't tell, so nothing may depend on
    // the hint having been seen.
    HinweisHost* host = HinweisHost::von(kontext);
    if (!host) return;
    Hinweis h;
    h.text = text;
    h.dauerMs = dauerMs;
    h.schluessel = schluessel;
    if (fehler) h.farbe = hinweisRot();
    host->sofortZeigen(h);
}

// ---- Photo ---------------------------------------------------------------------------------

_PropPhoto::_PropPhoto(AppState& state, const QString& propId, QWidget* parent) : QWidget(parent), state_(state) {
    // The widget may be made with an empty id, as the row does; it then shows the empty frame
    // until zeigen names a prop.
    setFixedSize(kSeite, kSeite);
    setCursor(Qt::PointingHandCursor);
    zeigen(propId);
}

// Binds the widget to a prop, and is called again both when a row is reused and when the same prop
// is refreshed. An id that isn't in the plan counts as a prop without a photo.
void _PropPhoto::zeigen(const QString& propId) {
    propId_ = propId;
    setObjectName(QStringLiteral("req-foto-") + propId);
    const PropItem* r = requisitMitId(state_, propId);
    const QString wert = r ? r->photo : QString();
    // Compared with the text last read, so a refresh that left the photo alone costs neither
    // hashing nor a repaint.
    if (wert != gelesen_) {
        gelesen_ = wert;
        bild_ = wert.isEmpty() ? QImage() : reqVorschau(wert);
        update();
    }
    // Outside the comparison above, because the language can change while the photo stays the
    // same.
    const AppLocalizations& l = AppLocalizations::of(this);
    setToolTip(hatBild() ? l.waehle(QStringLiteral("Foto ansehen"), QStringLiteral("View photo"))
                         : l.waehle(QStringLiteral("Foto laden"), QStringLiteral("Load photo")));
}

void _PropPhoto::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moved in by half a pixel so that a one pixel outline falls on whole pixels and isn't cut off
    // at the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath pfad;
    pfad.addRoundedRect(r, 6, 6);
    const Theme& t = AppTheme::aktuell();
    if (hatBild()) {
        p.save();
        p.setClipPath(pfad);
        // Scaled to cover the square, not to fit in it, then centred: a picture twice as wide as
        // high loses a quarter of its width on either side, cut off by the clip path.
        const QSizeF s = QSizeF(bild_.size()).scaled(r.size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(r.center().x() - s.width() / 2, r.center().y() - s.height() / 2, s.width(), s.height()), bild_);
        // Lifts the clip before the hover outline is drawn; with it, the outer half of the pen's
        // width would be cut away.
        p.restore();
        if (hover_) {
            p.setPen(QPen(reqFarbe(), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawPath(pfad);
        }
        return;
    }
    p.setPen(QPen(hover_ ? reqFarbe() : t.linie, 1, Qt::DashLine));
    p.setBrush(mitDeckkraft(t.text, hover_ ? 0.08 : 0.04));
    p.drawPath(pfad);
    zeichneIcon(p, r, ic::add, hover_ ? reqFarbe() : t.textLeise, 18);
}

void _PropPhoto::enterEvent(QEnterEvent*) {
    hover_ = true;
    update();
}

void _PropPhoto::leaveEvent(QEvent*) {
    hover_ = false;
    update();
}

void _PropPhoto::mouseReleaseEvent(QMouseEvent* e) {
    // The widget that got the press also gets the release, wherever the pointer is by then, so
    // dragging off the photo before letting go cancels the click.
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
    if (hatBild()) _view();
    else _pick();
}

void _PropPhoto::_pick() {
    // Guarded, because the row and its photo can be destroyed before a file is chosen; the choice
    // is then dropped.
    QPointer<_PropPhoto> selbst(this);
    _CuePhotoThumb::bildWaehlen(this, QStringLiteral("prop-foto-datei"), [selbst](const QString& pfad) {
        if (selbst) selbst->dateiLaden(pfad);
    });
}

void _PropPhoto::dateiLaden(const QString& pfad) {
    // By id: the row may show another prop by the time the file is read, and the prop
    // may have moved; the state finds it wherever it is.
    const QString id = propId_;
    // Copied out of the widget for the callback, which may run after the widget is gone. The state
    // itself has to outlive the reading.
    AppState* state = &state_;
    QPointer<_PropPhoto> selbst(this);
    // The two outcomes treat a vanished widget differently: an error needs it to show the hint and
    // is dropped without it, while a photo that was read is stored all the same. If the row showed
    // prop A at the start and shows B now, the photo still goes to A.
    _CuePhotoThumb::fotoLesen(this, pfad, [selbst, state, id](const _CuePhotoThumb::FotoGelesen& e) {
        if (e.url.isEmpty()) {
            if (selbst) requisitHinweis(selbst, _CuePhotoThumb::fotoFehler(selbst, e), QStringLiteral("req-foto-fehler"), true,
                                        HinweisHost::kStandardDauerMs);
            return;
        }
        AppStateMediaListOps::updatePropItem(*state, id, {.photo = e.url});
    });
}

// Opens the photo in a dialog with replace, remove and close. The prop is looked up afresh, since
// it may have been deleted since the widget was last filled; then nothing opens.
void _PropPhoto::_view() {
    const PropItem* r = requisitMitId(state_, propId_);
    if (!r || !hatBild()) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    const QString titel = r->name.trimmed().isEmpty() ? l.waehle(QStringLiteral("Requisite"), QStringLiteral("Prop")) : r->name;
    auto* bildLabel = new QLabel;
    bildLabel->setAlignment(Qt::AlignCenter);
    // The whole picture, not the thumbnail.
    const QImage voll = _CuePhotoThumb::_decode(r->photo);
    // Fitted inside 520 by 480 with its proportions kept: 4000 by 3000 becomes 520 by 390. Small
    // pictures are enlarged to the same bounds.
    bildLabel->setPixmap(QPixmap::fromImage(voll.scaled(QSize(520, 480), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    auto* ersetzen = new QPushButton(l.waehle(QStringLiteral("Ersetzen"), QStringLiteral("Replace")));
    ersetzen->setObjectName(QStringLiteral("foto-ersetzen"));
    auto* entfernen = new QPushButton(l.waehle(QStringLiteral("Entfernen"), QStringLiteral("Remove")));
    entfernen->setObjectName(QStringLiteral("foto-entfernen"));
    entfernen->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::aktuell().gefahr.name()));
    auto* schliessen = new QPushButton(l.waehle(QStringLiteral("Schließen"), QStringLiteral("Close")));
    schliessen->setObjectName(QStringLiteral("foto-schliessen"));
    auto* d = new AppDialog(window(), titel, {}, ic::inventory_2, reqFarbe(), bildLabel,
                            {ersetzen, entfernen, schliessen}, 560);
    d->setObjectName(QStringLiteral("prop-foto-dialog"));
    // The dialog deletes itself on closing. The button connections use it as their context and so
    // end with it.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setMaximumSize(560, 620);
    QPointer<_PropPhoto> selbst(this);
    // The id of the prop being viewed, kept by value so that Remove acts on that prop even if this
    // widget has been bound to another one meanwhile.
    const QString id = propId_;
    AppState* state = &state_;
    // Closes the dialog first, so that the file choice doesn't open on top of it.
    connect(ersetzen, &QPushButton::clicked, d, [d, selbst] {
        d->accept();
        if (selbst) selbst->_pick();
    });
    connect(entfernen, &QPushButton::clicked, d, [d, state, id] {
        // Removal is an update that sets the photo to an empty string, which zeigen reads as no
        // picture.
        AppStateMediaListOps::updatePropItem(*state, id, {.photo = QString()});
        d->accept();
    });
    connect(schliessen, &QPushButton::clicked, d, [d] { d->accept(); });
    // Returns at once, unlike exec; whatever follows from the dialog has to happen in the
    // connections above.
    d->open();
}

// ---- Row -----------------------------------------------------------------------------------

_PropRow::_PropRow(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    // Builds the row without a prop: texts, names and colours come with zeigen, which has to be
    // called before the row means anything. Margins, spacing, fixed widths and stretch factors
    // repeat those of the header in _RequisitenView, and a change to one side alone puts the
    // columns out of line.
    auto* z = new QHBoxLayout(this);
    z->setContentsMargins(18, 4, 18, 4);
    z->setSpacing(8);
    griff_ = new QLabel(iconText(ic::drag_indicator), this);
    griff_->setFont(iconSchrift(18));
    griff_->setFixedWidth(kReqGriff);
    griff_->setCursor(Qt::OpenHandCursor);
    // The drag is handled in eventFilter for the handle alone, so pressing in a cell still places
    // the cursor or selects text.
    griff_->installEventFilter(this);
    z->addWidget(griff_);
    nummer_ = new QLabel(this);
    nummer_->setFixedWidth(kReqNr);
    nummer_->setAlignment(Qt::AlignCenter);
    z->addWidget(nummer_);
    auto* fotoHalter = new QWidget(this);
    fotoHalter->setFixedWidth(reqFotoBreite(font()));
    auto* fl = new QHBoxLayout(fotoHalter);
    fl->setContentsMargins(0, 0, 0, 0);
    foto_ = new _PropPhoto(state_, {}, fotoHalter);
    fl->addWidget(foto_);
    z->addWidget(fotoHalter);

    // Makes the change handler for one text column from a pointer to the field it sets. The
    // handler reads propId_ when it runs, not when it is made, so a reused row writes to the prop
    // it shows now. With trimming, " Tisch 1 " is stored as "Tisch 1"; the name keeps its spaces,
    // which is why other places trim it before testing for empty.
    const auto aendern = [this](auto feld, bool trimmen) {
        return [this, feld, trimmen](const QString& t) {
            AppStateMediaListOps::PropAenderung a;
            a.*feld = trimmen ? t.trimmed() : t;
            AppStateMediaListOps::updatePropItem(state_, propId_, a);
        };
    };
    using A = AppStateMediaListOps::PropAenderung;
    name_ = new _Cell({}, aendern(&A::name, false), {}, this);
    z->addWidget(name_, 3);
    cue_ = new _UlWahl(
        {}, {}, true,
        [this] {
            const AppLocalizations& l = AppLocalizations::of(this);
            // The first choice carries an empty id, which the handler below stores as the prop's
            // cueId to detach it from its cue. Without a production it is the only choice.
            QList<_UlWahl::Eintrag> e{{l.waehle(QStringLiteral("kein Cue"), QStringLiteral("no cue")), QString()}};
            const Production* p = state_.currentProduction();
            if (!p) return e;
            // Goes through the cues scene by scene, in the production's order, and offers only
            // those of the props department. The scene's short name follows the title, to tell
            // apart cues that are named alike.
            for (const Scene& s : p->scenes)
                for (const Cue& c : s.cues)
                    if (c.gewerk == u"requisiten")
                        e.append({c.displayNum() + QLatin1Char(' ') + c.title.trimmed() + QStringLiteral(" · ") +
                                      requisitSzeneKurz(*p, s.id),
                                  c.id});
            return e;
        },
        [this](const QVariant& v) { AppStateMediaListOps::updatePropItem(state_, propId_, {.cueId = v.toString()}); }, {},
        this);
    cue_->setFixedWidth(kReqCue);
    z->addWidget(cue_);
    bereit_ = new _Cell({}, aendern(&A::bereitstellung, true), {}, this);
    abgang_ = new _Cell({}, aendern(&A::abgang, true), {}, this);
    wer_ = new _Cell({}, aendern(&A::verantwortlich, true), {}, this);
    z->addWidget(bereit_, 3);
    z->addWidget(abgang_, 3);
    z->addWidget(wer_, 2);
    status_ = new QComboBox(this);
    status_->setFixedWidth(kReqStatus);
    requisitStatusFuellen(status_);
    // The activated signal comes only from a choice by the user. With currentIndexChanged, the
    // setCurrentIndex in zeigen would write back to the state while a row is merely being filled.
    connect(status_, &QComboBox::activated, this, [this](int i) {
        AppStateMediaListOps::updatePropItem(state_, propId_, {.status = status_->itemData(i).toString()});
    });
    z->addWidget(status_);
    fundus_ = new QToolButton(this);
    fundus_->setAutoRaise(true);
    fundus_->setCursor(Qt::PointingHandCursor);
    connect(fundus_, &QToolButton::clicked, this, [this] {
        const PropItem* r = requisitMitId(state_, propId_);
        if (!r) return;
        // A copy, because the pointer leads into the plan and need not survive the call that
        // changes the state; the name is needed again for the hint afterwards.
        const PropItem kopie = *r;
        state_.saveGlobalPropItem(kopie);
        const AppLocalizations& l = AppLocalizations::of(this);
        const QString name = kopie.name.trimmed().isEmpty() ? l.waehle(QStringLiteral("Requisite"), QStringLiteral("Prop"))
                                                            : kopie.name;
        requisitHinweis(this, l.waehle(QStringLiteral("„") + name + QStringLiteral("“ im Fundus gespeichert"),
                                       QStringLiteral("“") + name + QStringLiteral("” saved in the stock")),
                        QStringLiteral("req-fundus-gespeichert"));
    });
    z->addWidget(fundus_);
    auto* loeschen = new DeleteButton([this] { AppStateMediaListOps::deletePropItem(state_, propId_); }, {}, 16, this);
    loeschen->setObjectName(QStringLiteral("req-loeschen"));
    z->addWidget(loeschen);
}

// Binds the row to a prop, on reuse as well as on refresh, so everything that depends on the prop,
// the language or the theme has to be set here. The object names carry the id and must move along
// with it. The index counts from 0 and is shown from 1.
void _PropRow::zeigen(const QString& propId, int index) {
    propId_ = propId;
    const PropItem* r = requisitMitId(state_, propId);
    // A prop that has left the plan ends the binding here, before any text is touched.
    if (!r) return;
    const Production* p = state_.currentProduction();
    const AppLocalizations& l = AppLocalizations::of(this);
    setObjectName(QStringLiteral("req-teil-") + propId);
    griff_->setObjectName(QStringLiteral("req-griff-") + propId);
    name_->setObjectName(QStringLiteral("req-name-") + propId);
    bereit_->setObjectName(QStringLiteral("req-bereitstellung-") + propId);
    abgang_->setObjectName(QStringLiteral("req-abgang-") + propId);
    wer_->setObjectName(QStringLiteral("req-verantwortlich-") + propId);
    cue_->setObjectName(QStringLiteral("prop-cue-") + propId);
    status_->setObjectName(QStringLiteral("req-status-") + propId);
    fundus_->setObjectName(QStringLiteral("req-fundus-") + propId);
    foto_->zeigen(propId);

    const Theme& t = AppTheme::aktuell();
    const QColor farbe = reqFarbe();
    griff_->setStyleSheet(QStringLiteral("color: %1;").arg(t.textLeise.name()));
    nummer_->setText(QString::number(index + 1));
    nummer_->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 6px; font-weight: 700; "
                                          "padding: 3px 0; }")
                               .arg(farbe.name(), reqRgba(farbe, 0.18)));
    name_->setPlatzhalter(l.waehle(QStringLiteral("Requisite"), QStringLiteral("Prop")));
    bereit_->setPlatzhalter(l.waehle(QStringLiteral("Bereitstellung"), QStringLiteral("Preset")));
    abgang_->setPlatzhalter(l.waehle(QStringLiteral("Abgang"), QStringLiteral("Exit")));
    wer_->setPlatzhalter(l.waehle(QStringLiteral("Verantwortlich"), QStringLiteral("Responsible")));
    name_->setZellText(r->name);
    bereit_->setZellText(r->bereitstellung);
    abgang_->setZellText(r->abgang);
    wer_->setZellText(r->verantwortlich);

    // The production is checked here only to be dereferenced; a prop was found above, so there is
    // one. A result is used at once, as its cue and scene are pointers.
    const auto ort = p ? requisitCue(*p, *r) : std::nullopt;
    if (ort) {
        cue_->setText(ort->cue->displayNum(), false);
        cue_->setToolTip(ort->cue->title.trimmed() + QStringLiteral(" · ") + requisitSzeneKurz(*p, ort->szene->id));
    } else {
        cue_->setText(l.waehle(QStringLiteral("kein Cue"), QStringLiteral("no cue")), true);
        cue_->setToolTip(l.waehle(QStringLiteral("Der Requisiten-Cue aus dem Cue Planer, er setzt die Szene"),
                                  QStringLiteral("The props cue from the Cue Planner, it sets the scene")));
    }

    // A status that isn't in the list gives -1 from indexOf, raised to 0, so it is shown as
    // "offen" in grey. The stored value stays as it is until the user picks one.
    const int i = std::max(0, int(requisitStatusKeys().indexOf(r->status)));
    const QColor sf = requisitStatusFarbe(requisitStatusKeys().at(i));
    status_->setCurrentIndex(i);
    status_->setStyleSheet(QStringLiteral("QComboBox { color: %1; background: %2; border: 1px solid %3; border-radius: 6px; "
                                          "font-size: 12pt; font-weight: 700; padding: 2px 8px; }")
                               .arg(sf.name(), reqRgba(sf, 0.14), reqRgba(sf, 0.5)));
    fundus_->setIcon(alsQIcon(ic::bookmark_border, t.textLeise, 18));
    fundus_->setToolTip(l.waehle(QStringLiteral("Im Fundus speichern"), QStringLiteral("Save to stock")));
    if (auto* d = findChild<DeleteButton*>(QStringLiteral("req-loeschen")))
        d->setToolTip(l.waehle(QStringLiteral("Requisite löschen"), QStringLiteral("Delete prop")));
}

bool _PropRow::eventFilter(QObject* o, QEvent* e) {
    // Watches the handle only. A press notes the spot, a move far enough from it starts the drag,
    // and a release before that forgets the press.
    if (o != griff_) return QWidget::eventFilter(o, e);
    if (e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton) {
            druck_ = m->position().toPoint();
            gedrueckt_ = true;
        }
    } else if (e->type() == QEvent::MouseMove && gedrueckt_) {
        auto* m = static_cast<QMouseEvent*>(e);
        // Horizontal and vertical travel are added up: with a start distance of 10, moving 6 right
        // and 4 down is enough. A shorter move remains a click with an unsteady hand.
        if ((m->position().toPoint() - druck_).manhattanLength() >= QApplication::startDragDistance()) {
            // Cleared before the drag, which runs its own event loop and takes the mouse: the
            // release that would clear it need not reach the handle.
            gedrueckt_ = false;
            ziehen();
            return true;
        }
    } else if (e->type() == QEvent::MouseButtonRelease) {
        gedrueckt_ = false;
    }
    return QWidget::eventFilter(o, e);
}

void _PropRow::ziehen() {
    auto* daten = new QMimeData;
    // Carries the id, not the place, so that ablegen finds the prop even if the plan was reordered
    // during the drag. It reads the bytes back as UTF-8.
    daten->setData(QString::fromLatin1(kRequisitMime), propId_.toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(daten);
    drag->setPixmap(grab().scaledToHeight(36, Qt::SmoothTransformation));
    // Blocks until the drop is done, and the list reorders the plan within this call. The row may
    // be bound to another prop by then, so nothing after it should rely on propId_.
    drag->exec(Qt::MoveAction);
}

// ---- The list ------------------------------------------------------------------------------

_RequisitenView::_RequisitenView(AppState& state, QWidget* parent) : StandAnsicht(parent), state_(state) {
    // Lays out header, list, empty notice and toolbar. The texts of the header and the stock
    // button are left to aufbauen, which runs again on changes.
    setObjectName(QStringLiteral("requisiten-liste"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 8, 0, 0);
    l->setSpacing(0);

    kopf_ = new QWidget(this);
    auto* k = new QHBoxLayout(kopf_);
    k->setContentsMargins(18, 4, 18, 4);
    k->setSpacing(8);
    // Both helpers append to spalten_ as they go, so the order of the calls below is the order of
    // the columns. It has to match the headings in aufbauen and the widgets in _PropRow.
    const auto fest = [&](int breite) {
        auto* c = new QLabel(kopf_);
        c->setFixedWidth(breite);
        k->addWidget(c);
        spalten_ << c;
    };
    const auto flex = [&](int f) { spalten_ << _colLabel({}, f, k); };
    fest(kReqGriff);
    fest(kReqNr);
    fest(reqFotoBreite(font()));
    flex(3);
    fest(kReqCue);
    flex(3);
    flex(3);
    flex(2);
    fest(kReqStatus);
    // Room for the save and delete buttons at the end of a row, which have no heading.
    k->addSpacing(kReqKnoepfe);
    l->addWidget(kopf_);
    auto* trenner = new QFrame(this);
    trenner->setFrameShape(QFrame::HLine);
    trenner->setObjectName(QStringLiteral("requisiten-trenner"));
    l->addWidget(trenner);

    // The first function makes a bare row, the second fills it for an entry, whose key is the
    // prop's id and whose number is its place in the plan. Rows are reused, so the second must set
    // everything that differs between props.
    liste_ = new SichtListe(
        [this](const SichtListe::Eintrag&) -> QWidget* { return new _PropRow(state_); },
        [](QWidget* w, const SichtListe::Eintrag& e) { static_cast<_PropRow*>(w)->zeigen(e.schluessel, e.zahl); }, this);
    liste_->setObjectName(QStringLiteral("requisiten-zeilen"));
    // Drag events of a scroll area arrive at its viewport, so that is what accepts them and is
    // filtered. The heights in those events are therefore relative to the visible part.
    liste_->viewport()->setAcceptDrops(true);
    liste_->viewport()->installEventFilter(this);
    l->addWidget(liste_, 1);

    const AppLocalizations& sp = AppLocalizations::of(this);
    leer_ = _emptyState(ic::inventory_2, {QStringLiteral("Noch keine Requisiten"), QStringLiteral("No props yet")},
                        {QStringLiteral("Unten mit „Requisite hinzufügen“ die erste anlegen."),
                         QStringLiteral("Add the first one below with “Add prop”.")},
                        this);
    l->addWidget(leer_, 1);

    // In a scroll area so that a narrow window scrolls the tools sideways instead of being held
    // wide by them.
    auto* leiste = new QScrollArea(this);
    leiste->setObjectName(QStringLiteral("requisiten-werkzeuge"));
    leiste->setFrameShape(QFrame::NoFrame);
    leiste->setWidgetResizable(true);
    leiste->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* innen = new QWidget;
    auto* w = new QHBoxLayout(innen);
    w->setContentsMargins(18, 8, 18, 8);
    auto* neu = _addButton({}, [this] { AppStateMediaListOps::addPropItem(state_); });
    zweisprachigLabel(neu, QStringLiteral("Requisite hinzufügen"), QStringLiteral("Add prop"));
    neu->setObjectName(QStringLiteral("req-neu"));
    w->addWidget(neu);
    fundusKnopf_ = new PillButton(ic::bookmarks, {}, [this] {
        if (!state_.globalProps.isEmpty()) _showFundusDialog(this, state_);
    });
    fundusKnopf_->setObjectName(QStringLiteral("req-fundus-einfuegen"));
    w->addWidget(fundusKnopf_);
    w->addStretch(1);
    w->addWidget(new _HouseBar(state_, QStringLiteral("requisiten"), sp.waehle(QStringLiteral("Requisiten"), QStringLiteral("Props"))));
    leiste->setWidget(innen);
    // Taken once the tools are in place, as the size hint depends on them.
    leiste->setFixedHeight(innen->sizeHint().height() + 4);
    l->addWidget(leiste);

    // Scenes and cues are included because each row shows its cue's number, title and scene. A row
    // that comes to show anything else needs that kind of change listed here too.
    folgen(&state_, &AppState::changed,
           Aenderung::Produktion | Aenderung::Einstellungen | Aenderung::Szenen | Aenderung::CueListe | Aenderung::Cues);
}

_PropRow* _RequisitenView::zeile(const QString& propId) const {
    // The cast holds because the list's only factory makes _PropRow widgets.
    return static_cast<_PropRow*>(liste_->zeile(kReqArtZeile, propId));
}

void _RequisitenView::aufbauen() {
    // Refills headings, rows and stock button from the state. The rows are handed over as entries,
    // one per prop in plan order, so an entry's index is also the prop's index in propPlan;
    // zielIndex and ablegen rely on that.
    const AppLocalizations& l = AppLocalizations::of(this);
    const QStringList koepfe{{},
                             QStringLiteral("NR"),
                             l.waehle(QStringLiteral("FOTO"), QStringLiteral("PHOTO")),
                             l.waehle(QStringLiteral("REQUISITE"), QStringLiteral("PROP")),
                             QStringLiteral("CUE"),
                             QStringLiteral("BEREITSTELLUNG"),
                             QStringLiteral("ABGANG"),
                             QStringLiteral("VERANTW."),
                             QStringLiteral("STATUS")};
    const QFont kf = reqKopfSchrift(font());
    for (int i = 0; i < spalten_.size(); ++i) {
        spalten_[i]->setText(koepfe.value(i));
        spalten_[i]->setFont(kf);
    }

    const Production* p = state_.currentProduction();
    QVector<SichtListe::Eintrag> zeilen;
    if (p) {
        zeilen.reserve(p->propPlan.size());
        int i = 0;
        for (const PropItem& r : p->propPlan)
            zeilen.append({.schluessel = r.id, .art = kReqArtZeile, .hoehe = _PropRow::kHoehe, .zahl = i++});
    }
    // Noted before the entries are moved into the list below, after which the vector can't be
    // asked any more.
    const bool leer = zeilen.isEmpty();
    kopf_->setVisible(!leer);
    // Found by the object name given in the constructor and used without a check, so the two names
    // must stay the same.
    findChild<QFrame*>(QStringLiteral("requisiten-trenner"))->setVisible(!leer);
    liste_->setVisible(!leer);
    leer_->setVisible(leer);
    // Handed over even when empty, so that a list that is hidden now doesn't keep entries of
    // deleted props.
    liste_->setEintraege(std::move(zeilen));

    const qsizetype n = state_.globalProps.size();
    fundusKnopf_->setLabel(l.waehle(QStringLiteral("Aus Fundus einfügen"), QStringLiteral("Insert from the store")) +
                           (n > 0 ? QStringLiteral(" (%1)").arg(n) : QString()));
    // The click handler tests for an empty stock as well, so the dialog doesn't open on one.
    fundusKnopf_->setAktiviert(n > 0);
    fundusKnopf_->setToolTip(n > 0 ? QString()
                                   : l.waehle(QStringLiteral("Fundus ist leer, speichere zuerst Requisiten im Fundus"),
                                              QStringLiteral("Stock is empty, save props to the stock first")));
}

// Turns a drop height in the viewport into the index the prop will have after the move. The upper
// half of a row means before it, the lower half after it.
int _RequisitenView::zielIndex(int von, int y) const {
    const auto& e = liste_->eintraege();
    // Adds what is scrolled away. With rows 50 high, scrolled by 100, a drop at 30 lies at 130:
    // past the middle of row 2 at 125, before that of row 3 at 175, so the gap is 3. A prop from
    // index 0 ends at 2, one from index 4 at 3.
    const int inListe = y + liste_->verticalScrollBar()->value();
    // Stays at the number of rows if the drop is below the last middle, which puts the prop at the
    // end.
    int vor = int(e.size());
    for (int i = 0; i < e.size(); ++i)
        if (inListe < liste_->oben(i) + e[i].hoehe / 2) {
            vor = i;
            break;
        }
    // The prop leaves its own place first: a place below it is one less.
    return vor > von ? vor - 1 : vor;
}

// Looks only at the format, which is all a hovering drag needs; whether the id belongs to a prop
// in this plan is settled by ablegen on the drop.
bool _RequisitenView::nimmt(const QMimeData& daten) const { return daten.hasFormat(QString::fromLatin1(kRequisitMime)); }

bool _RequisitenView::ablegen(const QMimeData& daten, int y) {
    if (!nimmt(daten)) return false;
    const QString id = QString::fromUtf8(daten.data(QString::fromLatin1(kRequisitMime)));
    const Production* p = state_.currentProduction();
    // Stays -1 without a production or if the id isn't in its plan, for instance because the prop
    // was deleted during the drag; the drop is then refused.
    int von = -1;
    if (p)
        for (int i = 0; i < p->propPlan.size(); ++i)
            if (p->propPlan[i].id == id) {
                von = i;
                break;
            }
    if (von < 0) return false;
    const int nach = zielIndex(von, y);
    // Dropping a prop on either half of its own row gives its old index: the state is left alone,
    // but the drop still counts as taken.
    if (nach != von) AppStateMediaListOps::reorderPropItem(state_, von, nach);
    return true;
}

bool _RequisitenView::eventFilter(QObject* o, QEvent* e) {
    if (o == liste_->viewport()) {
        // Entering and moving share one branch, since QDragEnterEvent derives from QDragMoveEvent.
        // The entry has to be accepted, or no moves and no drop would follow.
        if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
            auto* d = static_cast<QDragMoveEvent*>(e);
            if (nimmt(*d->mimeData())) {
                // Set explicitly, so that a modifier key held during the drag doesn't turn the
                // move into a copy.
                d->setDropAction(Qt::MoveAction);
                d->accept();
            } else {
                d->ignore();
            }
            // Handled here either way; the viewport must not judge the drag again and undo the
            // answer.
            return true;
        }
        if (e->type() == QEvent::Drop) {
            auto* d = static_cast<QDropEvent*>(e);
            if (ablegen(*d->mimeData(), d->position().toPoint().y())) {
                d->setDropAction(Qt::MoveAction);
                d->accept();
            } else {
                d->ignore();
            }
            return true;
        }
    }
    return StandAnsicht::eventFilter(o, e);
}

// ---- The stock dialog ----------------------------------------------------------------------

namespace {

// The entries of the stock, built again from the state after every change.
class FundusListe : public StandAnsicht {
public:
    // Prepares only the frame and the scroll area; the entries come from aufbauen, and again
    // whenever the stock or the production changes.
    FundusListe(AppState& state, QWidget* parent) : StandAnsicht(parent), state_(state) {
        setObjectName(QStringLiteral("fundus-liste"));
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        flaeche_ = new QScrollArea(this);
        flaeche_->setFrameShape(QFrame::NoFrame);
        flaeche_->setWidgetResizable(true);
        flaeche_->setMinimumHeight(240);
        l->addWidget(flaeche_);
        folgen(&state_, &AppState::changed, Aenderung::Einstellungen | Aenderung::Produktion);
    }

protected:
    // Builds a fresh content widget for the whole stock and swaps it in at the end, so no entry
    // has to be updated in place.
    void aufbauen() override {
        const AppLocalizations& l = AppLocalizations::of(this);
        auto* innen = new QWidget;
        auto* v = new QVBoxLayout(innen);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(4);
        const Theme& t = AppTheme::aktuell();
        if (state_.globalProps.isEmpty()) {
            auto* leer = new QLabel(l.waehle(QStringLiteral("Fundus ist leer."), QStringLiteral("The store is empty.")));
            leer->setObjectName(QStringLiteral("fundus-leer"));
            leer->setStyleSheet(QStringLiteral("color: %1;").arg(t.textLeise.name()));
            v->addWidget(leer);
        }
        for (int i = 0; i < state_.globalProps.size(); ++i) {
            // A copy, which the insert button's handler keeps, so that it inserts the entry the
            // user saw, whatever has happened to the stock since.
            const OrdMap<QString> eintrag = state_.globalProps[i];
            auto* zeile = new QWidget;
            zeile->setObjectName(QStringLiteral("fundus-eintrag-%1").arg(i));
            auto* h = new QHBoxLayout(zeile);
            h->setContentsMargins(4, 4, 4, 4);
            auto* texte = new QVBoxLayout;
            const QString name = eintrag.value(QStringLiteral("name"));
            auto* titel = new QLabel(name.isEmpty() ? l.waehle(QStringLiteral("(ohne Name)"), QStringLiteral("(no name)")) : name);
            titel->setObjectName(QStringLiteral("fundus-titel"));
            QFont tf = titel->font();
            tf.setBold(true);
            titel->setFont(tf);
            texte->addWidget(titel);
            QStringList teile;
            // Empty fields are left out rather than leaving a gap: "Tisch 1", no exit and
            // "Inspizienz" give "Tisch 1 · Inspizienz". With all three empty there is no second
            // line.
            for (const char* k : {"bereitstellung", "abgang", "verantwortlich"})
                if (const QString w = eintrag.value(QString::fromLatin1(k)); !w.isEmpty()) teile << w;
            if (!teile.isEmpty()) {
                auto* unter = new QLabel(teile.join(QStringLiteral(" · ")));
                unter->setObjectName(QStringLiteral("fundus-unterzeile"));
                unter->setStyleSheet(QStringLiteral("color: %1;").arg(t.textLeise.name()));
                texte->addWidget(unter);
            }
            h->addLayout(texte, 1);
            auto* einfuegen = new QToolButton;
            einfuegen->setObjectName(QStringLiteral("fundus-einfuegen"));
            einfuegen->setAutoRaise(true);
            einfuegen->setIcon(alsQIcon(ic::add, t.textLeise, 18));
            einfuegen->setToolTip(l.waehle(QStringLiteral("Einfügen"), QStringLiteral("Insert")));
            QObject::connect(einfuegen, &QToolButton::clicked, this, [this, eintrag, name] {
                state_.insertGlobalProp(eintrag);
                const AppLocalizations& sp = AppLocalizations::of(this);
                requisitHinweis(this, sp.waehle(QStringLiteral("„") + name + QStringLiteral("“ eingefügt"),
                                                QStringLiteral("“") + name + QStringLiteral("” inserted")),
                                QStringLiteral("fundus-eingefuegt"));
            });
            h->addWidget(einfuegen);
            // Stock entries are deleted by position, so two with the same content remain distinct.
            // The index is right only for the stock this list was built from, which is why each
            // change has to rebuild it.
            auto* weg = new DeleteButton([this, i] { state_.deleteGlobalProp(i); },
                                         l.waehle(QStringLiteral("Aus Fundus entfernen"), QStringLiteral("Remove from stock")));
            weg->setObjectName(QStringLiteral("fundus-entfernen"));
            h->addWidget(weg);
            v->addWidget(zeile);
        }
        v->addStretch(1);
        flaeche_->setWidget(innen);  // the one before goes with it
    }

private:
    AppState& state_;
    QScrollArea* flaeche_;
};

}  // namespace

// Opens the dialog over the window of the given widget and returns it while it is still open. It
// deletes itself on closing, so a caller that keeps the pointer needs a QPointer.
QWidget* _RequisitenView::_showFundusDialog(QWidget* kontext, AppState& state) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    auto* schliessen = new QPushButton(l.waehle(QStringLiteral("Schließen"), QStringLiteral("Close")));
    schliessen->setObjectName(QStringLiteral("fundus-schliessen"));
    auto* d = new AppDialog(kontext->window(), l.waehle(QStringLiteral("Requisiten-Fundus"), QStringLiteral("Prop stock")), {},
                            ic::bookmarks, reqFarbe(), new FundusListe(state, nullptr), {schliessen}, 440);
    d->setObjectName(QStringLiteral("fundus-dialog"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(schliessen, &QPushButton::clicked, d, [d] { d->accept(); });
    d->open();
    return d;
}

// ---- The page ------------------------------------------------------------------------------

_AnsichtenSeite::_AnsichtenSeite(const QString& gewerk, AnsichtWert* ansicht, QList<AnsichtKnopf> knoepfe, Bauen bauen,
                                 QWidget* parent)
    : QWidget(parent), bauen_(std::move(bauen)) {
    // The first button's view serves as the default. This and the next line read the buttons
    // before they are moved into the button bar below, and the layout must exist before zeigen,
    // which casts it to QVBoxLayout.
    wert_ = AnsichtWert::oderEigener(ansicht, knoepfe.value(0).ansicht, this);
    for (const AnsichtKnopf& k : knoepfe) ansichten_ << k.ansicht;
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(_ansichtKnoepfe(gewerk, *wert_, std::move(knoepfe), this));
    connect(wert_, &AnsichtWert::geaendert, this, [this] { zeigen(); });
    // The connection reports only later changes, so the first view is shown by hand.
    zeigen();
}

void _AnsichtenSeite::zeigen() {
    // A value that names none of this page's views shows the first one; the value itself isn't
    // corrected.
    const QString ansicht = ansichten_.contains(wert_->wert()) ? wert_->wert() : ansichten_.value(0);
    // Keeps the present widget, with its scroll position and half typed text, if the view to show
    // is the same as before.
    if (inhalt_ && ansicht == gezeigt_) return;
    gezeigt_ = ansicht;
    if (inhalt_) {
        // Hidden at once, since deleteLater leaves it in the layout until the event loop runs,
        // where it would share the space with the new view. It isn't deleted directly, because the
        // change may have come from a signal of one of its own children.
        inhalt_->hide();
        inhalt_->deleteLater();
    }
    // Views are built on demand and not kept, so switching away and back starts with a new widget;
    // what should last belongs in the state.
    inhalt_ = bauen_(ansicht, this);
    static_cast<QVBoxLayout*>(layout())->addWidget(inhalt_, 1);
}

}  // namespace kulisso
