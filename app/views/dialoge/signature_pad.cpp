/*
 * Mouse input in the white field goes through `_start` and `_extend` into `striche_`, one list of
 * points per stroke, and the field repaints from that list after each change. Apply draws the same
 * list with the same `_strichMalen` into an image, so the picture matches the screen, and keeps it
 * in `ergebnis_` as a data URL. Both `accept` and `reject` end in `done`, which lets only the
 * first close through. `showSignaturePad` reads the result when `finished` is emitted, so the
 * result has to be stored before the dialog is accepted.
 */
#include "views/dialoge/signature_pad.h"

#include "l10n/app_localizations.h"
#include "views/stil/icons.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"

#include <QBuffer>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace kulisso {

namespace {

const QColor kTinte(0x11, 0x11, 0x11);
constexpr qreal kTintenBreite = 1.6;

// The white signing field; a press begins a stroke, every movement of the drag extends it.
class Unterschriftsfeld : public QWidget {
public:
    // The field has the size of the finished picture, so a mouse position is also a picture
    // coordinate and nothing is scaled between the two.
    explicit Unterschriftsfeld(SignaturePadDialog* dialog) : QWidget(dialog), dialog_(dialog) {
        setObjectName(QStringLiteral("signatur-feld"));
        setFixedSize(SignaturePadDialog::kBreite, SignaturePadDialog::kHoehe);
        setCursor(Qt::CrossCursor);
    }

protected:
    // The rounded corners exist only here on the screen; the exported picture is a full white
    // rectangle.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath rand;
        rand.addRoundedRect(QRectF(rect()), 10, 10);
        p.setClipPath(rand);
        p.fillRect(rect(), Qt::white);
        SignaturePadDialog::_strichMalen(p, dialog_->striche());
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) {
            ziehen_ = true;
            dialog_->_start(e->position());
        }
    }
    // While the button is held, moves arrive from outside the field as well, so points may lie
    // beyond 0 to 380 or 0 to 140; they are kept, and drawing cuts them off at the edge.
    void mouseMoveEvent(QMouseEvent* e) override {
        if (ziehen_) dialog_->_extend(e->position());
    }
    // The release adds no point. A click without movement leaves a stroke of one point, which is
    // neither drawn nor counted as a signature.
    void mouseReleaseEvent(QMouseEvent*) override { ziehen_ = false; }

private:
    SignaturePadDialog* dialog_;
    bool ziehen_ = false;
};

}  // namespace

SignaturePadDialog::SignaturePadDialog(QWidget* parent, const std::optional<QString>& titel) : QDialog(parent) {
    setObjectName(QStringLiteral("signatur-dialog"));
    setModal(true);
    // Without a parent the dialog itself serves as the object for finding the language.
    const AppLocalizations& l = AppLocalizations::of(parent ? static_cast<QObject*>(parent) : this);
    const Theme& t = AppTheme::aktuell();
    setWindowTitle(QStringLiteral("Unterschrift"));
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(18, 16, 18, 14);
    spalte->setSpacing(8);
    auto* kopf = new QLabel(titel ? QStringLiteral("Unterschrift · ") + *titel : QStringLiteral("Unterschrift"), this);
    kopf->setObjectName(QStringLiteral("signatur-titel"));
    QFont f = kopf->font();
    f.setBold(true);
    kopf->setFont(f);
    spalte->addWidget(kopf);
    auto* hinweis = new QLabel(l.waehle(QStringLiteral("Mit Maus oder Finger im Feld unterschreiben."),
                                        QStringLiteral("Sign in the box with the mouse or your finger.")),
                               this);
    hinweis->setStyleSheet(QStringLiteral("color: %1; font-size: 11px;").arg(t.textLeise.name()));
    spalte->addWidget(hinweis);
    feld_ = new Unterschriftsfeld(this);
    spalte->addWidget(feld_);
    auto* linie = new QFrame(this);
    linie->setFixedSize(kBreite, 1);
    linie->setStyleSheet(QStringLiteral("background: %1;").arg(t.linie.name()));
    spalte->addWidget(linie);
    auto* knoepfe = new QHBoxLayout;
    auto* loeschen = new PillButton(ic::refresh, l.waehle(QStringLiteral("Löschen"), QStringLiteral("Delete")), [this] { _loeschen(); }, true, this);
    loeschen->setObjectName(QStringLiteral("signatur-loeschen"));
    auto* abbrechen = new PillButton(ic::close, l.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")), [this] { reject(); }, true, this);
    abbrechen->setObjectName(QStringLiteral("signatur-abbrechen"));
    auto* uebernehmen = new AppDialogPrimaryButton(l.waehle(QStringLiteral("Übernehmen"), QStringLiteral("Apply")), ic::check, [this] { _accept(); }, this);
    uebernehmen->setObjectName(QStringLiteral("signatur-uebernehmen"));
    knoepfe->addWidget(loeschen);
    knoepfe->addStretch(1);
    knoepfe->addWidget(abbrechen);
    knoepfe->addWidget(uebernehmen);
    spalte->addLayout(knoepfe);
}

void SignaturePadDialog::_start(QPointF punkt) {
    striche_.append(QList<QPointF>{punkt});
    feld_->update();
}

void SignaturePadDialog::_extend(QPointF punkt) {
    // `last()` needs a list that is not empty; a move that comes after `_loeschen` without a new
    // press finds none and is dropped.
    if (striche_.isEmpty()) return;
    striche_.last().append(punkt);
    feld_->update();
}

void SignaturePadDialog::_loeschen() {
    striche_.clear();
    feld_->update();
}

// Shared by the field and the picture. `save` and `restore` give the caller its pen, brush and
// hints back.
void SignaturePadDialog::_strichMalen(QPainter& p, const QList<QList<QPointF>>& striche) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kTinte, kTintenBreite, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    for (const QList<QPointF>& s : striche) {
        if (s.size() < 2) continue;
        // One path for the whole stroke lets the round joins cover its corners; separate lines
        // would each end in caps of their own.
        QPainterPath pfad(s.first());
        for (qsizetype i = 1; i < s.size(); ++i) pfad.lineTo(s[i]);
        p.drawPath(pfad);
    }
    p.restore();
}

QByteArray SignaturePadDialog::bildPng(const QList<QList<QPointF>>& striche) {
    // One pixel per unit: the picture is the same on every screen.
    QImage bild(kBreite, kHoehe, QImage::Format_RGB32);
    bild.setDevicePixelRatio(1.0);
    // A new QImage has undefined contents, so the white has to be filled in before drawing.
    bild.fill(Qt::white);
    {
        // The block ends the painter before the image is saved.
        QPainter p(&bild);
        _strichMalen(p, striche);
    }
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    // Empty bytes mean that encoding failed; `_accept` then closes without a result.
    if (!bild.save(&puffer, "PNG")) return {};
    return png;
}

void SignaturePadDialog::_accept() {
    if (beendet_) return;
    // One stroke with two points is enough: with strokes of 1 and 5 points the pad is accepted,
    // and the picture shows only the second.
    const bool brauchbar = std::any_of(striche_.begin(), striche_.end(), [](const QList<QPointF>& s) { return s.size() >= 2; });
    if (!brauchbar) {
        reject();
        return;
    }
    const QByteArray png = bildPng(striche_);
    if (png.isEmpty()) {
        reject();
        return;
    }
    // Set before `accept()`, because that call leads through `done` to `finished`, whose handler
    // already reads `ergebnis()`.
    ergebnis_ = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    accept();
}

void SignaturePadDialog::done(int r) {
    if (beendet_) return;
    // Set before the base class runs, since `QDialog::done` emits `finished` and a handler could
    // close again. The flag is not reset, so a dialog object serves for one showing.
    beendet_ = true;
    QDialog::done(r);
}

SignaturePadDialog* showSignaturePad(QWidget* kontext, const std::optional<QString>& titel,
                                     std::function<void(std::optional<QString>)> fertig) {
    auto* d = new SignaturePadDialog(kontext, titel);
    // The dialog deletes itself after closing, so the returned pointer must not be used beyond
    // that.
    d->setAttribute(Qt::WA_DeleteOnClose);
    // The deletion is deferred, so `d` is still there when the callback reads the result. After a
    // cancel the optional is empty.
    QObject::connect(d, &QDialog::finished, d, [d, fertig = std::move(fertig)](int) {
        if (fertig) fertig(d->ergebnis());
    });
    // `open()` returns at once; the callback comes later from the event loop.
    d->open();
    return d;
}

}  // namespace kulisso
