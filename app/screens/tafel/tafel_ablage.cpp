// The whiteboard's clipboard and files: copying and pasting cards, text and pictures,
// files dropped or pasted and laid down as cards, opening a card's file, the pictures of
// picture and PDF cards and whether a file card's file is there, and the board's export
// as a PDF.

#include "screens/tafel/gewerk_tafel.h"

#include "screens/tafel/tafel_flaeche.h"
#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/module/app_state_module_ops.h"
#include "models/scene.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "screens/tafel/tafel_karten.h"
#include "utils/tafel/tafel_kopien.h"
#include "utils/tafel/tafel_links.h"
#include "utils/tafel/tafel_pdf.h"
#include "views/dialoge/hinweise.h"
#include "views/module/modul_vokabular.h"
#include "utils/dateien/bild_lesen.h"
#include "views/module/datei_vorschau.h"
#include "utils/tafel/tafel_zeichnen.h"
#include "utils/dateien/extern_oeffnen.h"
#include "utils/host/zustellen.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QPainter>
#include <QVariantAnimation>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace kulisso {

// ---- Clipboard and files ---------------------------------------------------------------------

namespace {

// The board clipboard: one for every board of the run, overwritten by each copy.
struct TafelAblage {
    // Held by value: the board's elements can change or go after the copy, and a paste still gets
    // them as they were copied.
    QList<TafelElement> elemente;
    // The very text handed to the system clipboard with the copy; a paste compares the two to tell
    // whether the clipboard still holds the board's own copy.
    QString text;
    // Tells "nothing copied yet" from a copy: without it the empty initial text would equal that
    // of a clipboard without text, and a paste would take the wrong branch.
    bool gefuellt = false;
};

TafelAblage& tafelAblage() {
    static TafelAblage a;
    return a;
}

// Compared as they stand: lower case and without the dot.
const QStringList& bildEndungen() {
    static const QStringList e = {"png", "jpg", "jpeg", "gif", "webp", "bmp"};
    return e;
}

// A card for one file: its kind and size read from the file, off the UI thread.
TafelElement dateiKarte(const QString& gewerk, const QString& pfad, const QString& name) {
    const QString endung = DateiVorschauText::_endung(pfad);
    const bool lokal = DateiVorschauText::_istDatei(pfad);
    TafelElement e(gewerk, QStringLiteral("datei"));
    // The size of a plain file card; it stays for anything that is neither a local PDF nor a local
    // picture.
    e.b = 300, e.h = 68;
    if (lokal && endung == u"pdf") {
        e.art = QStringLiteral("pdf");
        // Blocks until the first page is rendered, which is why this function must not run on the
        // UI thread.
        const std::optional<PdfSeitenBild> seite = pdfSeiteAlsBild(pfad, 1).result();
        // The ratio is width to height and 34 units are added below the page's height: a ratio of
        // 0.8 gives 320 / 0.8 + 34 = 434. A page that can't be rendered or has no usable ratio
        // gets a fixed height.
        if (seite && seite->verhaeltnis > 0) e.b = 320, e.h = 320 / seite->verhaeltnis + 34;
        else e.b = 320, e.h = 482;
    } else if (lokal && bildEndungen().contains(endung)) {
        e.art = QStringLiteral("bild");
        // Only the head of a regular file within the picture bound: a FIFO never waits.
        QSize g;
        if (const std::unique_ptr<QFile> f = oeffneDateiBegrenzt(pfad, kBildHoechstBytes)) {
            // The format comes from the content, not the ending. Peeking leaves the read position
            // at the start, where the image reader has to begin.
            if (const std::optional<QByteArray> format = bildFormat(f->peek(64))) {
                QImageReader leser(f.get(), *format);
                // Keeps the reader to the format just found instead of letting it try others.
                leser.setAutoDetectImageFormat(false);
                g = leser.size();
            }
        }
        if (g.width() > 0 && g.height() > 0) {
            const double gross = std::max(g.width(), g.height());
            // Brings the longer side into 120 to 380 and keeps the proportions: 1900 x 1000 is
            // scaled by 0.2 to 380 x 200, 60 x 30 by 2 to 120 x 60, and 200 x 100 stays.
            const double s = gross > 380 ? 380 / gross : gross < 120 ? 120 / gross : 1;
            e.b = g.width() * s, e.h = g.height() * s;
        } else {
            // Reached when the file could not be opened, its format was not recognised or its head
            // gave no size.
            e.b = 320, e.h = 220;
        }
    }
    e.datei = pfad;
    // The caller's name, not one derived from the path, since the path may be that of a copy in
    // the module folder.
    e.text = name;
    return e;
}

}  // namespace

void GewerkTafel::kopieren() {
    const QList<const TafelElement*> gew = gewaehlte();
    if (gew.isEmpty()) return;
    QList<TafelElement> kopie;
    for (const TafelElement* x : gew) kopie << *x;
    const QString text = tafelKopieText(kopie, AppLocalizations::of(this).istEnglisch());
    // The same text goes into the store and onto the system clipboard. Once another program copies
    // a different text the two differ, and pasting follows the system clipboard instead.
    tafelAblage() = {kopie, text, true};
    if (QClipboard* c = QGuiApplication::clipboard()) c->setText(text);
}

// Takes the first source that fits, in this order: the board's own copy, existing local files,
// text, a picture. Each branch returns, so one paste inserts from one source only.
void GewerkTafel::einfuegen() {
    std::optional<QPointF> ort;
    // Stays empty when no pointer position is known; the board's own copies are then placed by
    // their own rule, while other content goes to the middle of the view.
    if (mausPunkt_) ort = welt(*mausPunkt_);
    const QClipboard* c = QGuiApplication::clipboard();
    const QMimeData* daten = c ? c->mimeData() : nullptr;
    const QString text = daten && daten->hasText() ? daten->text() : QString();
    const TafelAblage& ablage = tafelAblage();
    if (ablage.gefuellt && ablage.text == text) return elementeEinfuegen(ablage.elemente, ort);
    const QPointF hier = ort.value_or(welt(QPointF(flaeche_->width(), flaeche_->height()) / 2));
    if (!daten) return;
    QStringList pfade;
    // Web addresses and files that no longer exist are left out; if none remain, the paste goes on
    // with text or picture.
    for (const QUrl& u : daten->urls())
        if (u.isLocalFile() && QFileInfo::exists(u.toLocalFile())) pfade << u.toLocalFile();
    if (!pfade.isEmpty()) return dateienAblegen(pfade, hier);
    // One picture: PNG or BMP bytes as they are, any other format decoded and kept as PNG.
    QByteArray bild;
    if (daten->hasFormat(QStringLiteral("image/png"))) bild = daten->data(QStringLiteral("image/png"));
    else if (daten->hasFormat(QStringLiteral("image/bmp"))) bild = daten->data(QStringLiteral("image/bmp"));
    else if (daten->hasImage()) {
        // Reached only when neither PNG nor BMP bytes are offered. A picture that can't be decoded
        // leaves the buffer empty, and nothing is pasted below.
        const QImage i = qvariant_cast<QImage>(daten->imageData());
        QBuffer puffer(&bild);
        puffer.open(QIODevice::WriteOnly);
        if (!i.isNull()) i.save(&puffer, "PNG");
    }
    const QString einfuegeText = text.trimmed();
    static const QRegularExpression adresse(QStringLiteral("^\\S+://\\S+$"));
    // Text wins over a picture unless it is a single address, which often accompanies a copied
    // picture. Address and picture give the picture, an address alone gives a text card, and a
    // sentence with a picture gives the text.
    if (!einfuegeText.isEmpty() && (bild.isEmpty() || !adresse.match(einfuegeText).hasMatch()))
        return textEinfuegen(einfuegeText, hier);
    if (bild.isEmpty()) return;
    QPointer<GewerkTafel> selbst(this);
    zustellen(AppStateTafelOps::tafelBildAblegen(s_, bild), this, [selbst, hier](const ModulDateiImport& datei) {
        if (!selbst || !datei.ok()) return;
        // The picture already lies in its stored file, so the flag skips both the question about
        // size and a second copy.
        selbst->dateienAblegen({datei.pfad}, hier, true);
    });
}

void GewerkTafel::elementeEinfuegen(const QList<TafelElement>& elemente, std::optional<QPointF> ort) {
    QList<TafelElement> kopien = tafelKopien(elemente, gewerk_);
    if (kopien.isEmpty()) return;
    const QRectF sichtbar(welt(QPointF()), welt(QPointF(flaeche_->width(), flaeche_->height())));
    // One shift for the whole group, so the copies keep their places relative to each other.
    const QPointF d = tafelEinfuegeVersatz(kopien, ort, sichtbar, sichtbar.center());
    QSet<QString> ids;
    for (TafelElement& k : kopien) {
        k.x += d.x();
        k.y += d.y();
        ids.insert(k.id);
    }
    // Added in a single call, so that the paste is one save and one undo step. Selecting follows,
    // when the ids belong to elements on the board.
    AppStateTafelOps::tafelHinzufuegenAlle(s_, kopien);
    werkzeug_ = TafelWerkzeug::auswahl;
    werkzeugleisteAuffrischen();
    waehle(ids);
}

void GewerkTafel::textEinfuegen(const QString& text, QPointF ort) {
    TafelElement e(gewerk_, QStringLiteral("text"));
    e.x = ort.x(), e.y = ort.y(), e.b = 320, e.h = tafelTextHoehe(text);
    // A single colour value is replaced for text cards; any other chosen colour is used unchanged.
    e.farbe = farbeNeu_ == 0xFFF2D46B ? 0xFFE8EAF0 : farbeNeu_;
    e.text = text;
    neu(e);
}

// Sorts the paths and asks about large files on the UI thread, copies and measures them on a
// worker, then adds all cards together back on the UI thread.
void GewerkTafel::dateienAblegen(const QStringList& pfade, QPointF ort, bool schonKopiert) {
    int ordner = 0;
    QStringList dateien;
    for (const QString& p : pfade) {
        // Only folders are counted for the notice; paths that are neither folder nor regular file
        // drop out silently.
        const QFileInfo f(p);
        if (f.isDir()) ++ordner;
        else if (f.isFile()) dateien << p;
    }
    // Strictly above the limit: a file of exactly that many bytes is copied without a question.
    QSet<QString> gross;
    if (!schonKopiert)
        for (const QString& p : dateien)
            if (QFileInfo(p).size() > tafelGrosseDatei) gross.insert(p);
    QSet<QString> verknuepft;
    if (!gross.isEmpty()) {
        QString erste;
        // Walks the list rather than the set, because a set has no order and the question should
        // name the first large file as given.
        for (const QString& p : dateien)
            if (gross.contains(p)) {
                erste = QFileInfo(p).fileName();
                break;
            }
        QPointer<GewerkTafel> selbst(this);
        // The last argument is the number of further large files: with three of them it is 2. The
        // board may be destroyed while the question is open, hence the check after it.
        const std::optional<QString> antwort = frageVerknuepfenOderKopieren(this, farbe_, erste, int(gross.size()) - 1);
        if (!selbst) return;
        // Without an answer only the large files are dropped; the smaller ones are still placed.
        // Any answer other than "link" leaves the set of linked files empty, so they are copied.
        if (!antwort) dateien.removeIf([&gross](const QString& p) { return gross.contains(p); });
        else if (*antwort == u"link") verknuepft = gross;
    }
    // Taken as values, because the worker must not touch the board's members.
    const QString gewerk = gewerk_;
    const QString support = s_.supportDir;
    QPointer<GewerkTafel> selbst(this);
    zustellen(QtConcurrent::run([dateien, verknuepft, schonKopiert, gewerk, support, ort] {
        QList<TafelElement> karten;
        QPointF hier = ort;
        for (const QString& p : dateien) {
            QString pfad = p;
            if (!schonKopiert && !verknuepft.contains(p)) pfad = AppStateModuleOps::kopiereInModulOrdner(support, p).pfad;
            // The name is what follows the last slash or backslash of the source path, also when
            // the card points to a copy.
            TafelElement e = dateiKarte(gewerk, pfad, p.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1));
            e.x = hier.x(), e.y = hier.y();
            karten << e;
            // Staggers the cards so they don't cover each other fully: from (100, 100) the next
            // lie at (128, 128) and (156, 156).
            hier += QPointF(28, 28);
        }
        return karten;
    }), this, [selbst, ordner](const QList<TafelElement>& karten) {
        if (!selbst) return;
        if (!karten.isEmpty()) {
            AppStateTafelOps::tafelHinzufuegenAlle(selbst->s_, karten);
            QSet<QString> ids;
            for (const TafelElement& k : karten) ids.insert(k.id);
            selbst->werkzeug_ = TafelWerkzeug::auswahl;
            selbst->werkzeugleisteAuffrischen();
            selbst->waehle(ids);
        }
        // Also reached when only folders were dropped and no card was made.
        if (ordner > 0)
            if (HinweisHost* host = HinweisHost::von(selbst)) {
                const AppLocalizations& l = AppLocalizations::of(selbst);
                host->zeigen(Hinweis{
                    .text = l.anzahl(ordner, QStringLiteral("Ein Ordner übersprungen, Ordner lassen sich nicht ablegen."),
                                     QStringLiteral("%1 Ordner übersprungen, Ordner lassen sich nicht ablegen."),
                                     QStringLiteral("One folder skipped, folders can't be placed."),
                                     QStringLiteral("%1 folders skipped, folders can't be placed."))});
            }
    });
}

void GewerkTafel::dragEnterEvent(QDragEnterEvent* e) {
    if (!isVisible() || !e->mimeData()->hasUrls()) return;
    // Without accepting here Qt would not deliver the drop to this widget.
    e->acceptProposedAction();
    dateienUeber_ = true;
    flaeche_->update();
}

void GewerkTafel::dragLeaveEvent(QDragLeaveEvent*) {
    dateienUeber_ = false;
    flaeche_->update();
}

void GewerkTafel::dropEvent(QDropEvent* e) {
    // A drop is not followed by a leave event, so the mark has to be cleared here as well.
    dateienUeber_ = false;
    flaeche_->update();
    if (!isVisible()) return;
    QStringList pfade;
    for (const QUrl& u : e->mimeData()->urls())
        if (u.isLocalFile()) pfade << u.toLocalFile();
    if (pfade.isEmpty()) return;
    e->acceptProposedAction();
    // The event's position is relative to this widget; it is mapped to the canvas first, because
    // the camera's conversion expects canvas points.
    dateienAblegen(pfade, welt(flaeche_->mapFrom(this, e->position())));
}

void GewerkTafel::oeffnen(const QString& pfad) {
    // The words are taken now, in the language of the moment; the outcome comes later.
    const AppLocalizations& l = AppLocalizations::of(this);
    const QString text = l.waehle(QStringLiteral("Die Datei ließ sich nicht öffnen: "), QStringLiteral("The file could not be opened: ")) +
                         QFileInfo(pfad).fileName();
    // Where the file lies, so it can be opened by hand.
    const QString ort = l.waehle(QStringLiteral(" · Sie liegt im Ordner "), QStringLiteral(" · It is in the folder ")) +
                        QDir::toNativeSeparators(QFileInfo(pfad).absolutePath());
    QPointer<GewerkTafel> selbst(this);
    const auto melden = [selbst, text](const QString& zusatz) {
        if (!selbst) return;
        if (HinweisHost* host = HinweisHost::von(selbst))
            host->zeigen(Hinweis{.text = text + zusatz, .schluessel = QStringLiteral("tafel-oeffnen")});
    };
    // A card without a file has nothing the system could open.
    if (pfad.trimmed().isEmpty()) return melden(QString());
    // A replacement opener, when set, is used instead of the system's; its failures are reported
    // without the folder.
    if (tafelOeffnen()) {
        tafelOeffnen()(pfad, [melden](std::optional<QString> fehler) {
            if (fehler) melden(QString());
        });
        return;
    }
    openExternal(pfad, [melden, ort](std::optional<OeffnenFehler> fehler) {
        // The folder is added only when the failure carries a path and the file is not reported as
        // absent; otherwise the hint would lead nowhere.
        if (fehler) melden(fehler->pfad.isEmpty() || fehler->fehlt ? QString() : ort);
    });
}

// ---- Pictures --------------------------------------------------------------------------------

void GewerkTafel::bildLaden(const QString& pfad) {
    // Keyed by path, so several cards showing one picture share a single decoding.
    if (pfad.isEmpty() || bilderLaden_.contains(pfad)) return;
    bilderLaden_.insert(pfad);
    QPointer<GewerkTafel> selbst(this);
    // On the picture pool, in the offered formats only, within the picture bounds.
    zustellen(QtConcurrent::run(bildReihe(), [pfad] {
        const std::optional<QByteArray> bytes = leseDateiBegrenzt(pfad, kBildHoechstBytes);
        return bytes ? bildDekodieren(*bytes) : QImage();
    }), this, [selbst, pfad](const QImage& bild) {
        if (!selbst) return;
        selbst->bilderLaden_.remove(pfad);
        // A failed read or decode is stored too, as a null image, so the path has an entry either
        // way.
        selbst->bilder_.insert(pfad, bild);
        selbst->flaeche_->update();
    });
}

namespace {

TafelPdfSeiteZeichner standardPdfSeite() {
    return [](const QString& pfad, int seite, int breitePx) { return pdfSeiteAlsBild(pfad, seite, breitePx); };
}

TafelPdfSeiteZeichner& pdfSeiteZeichner() {
    // Holds a callable function from first use on, and the setter puts the default in place of an
    // empty one; callers therefore need no test.
    static TafelPdfSeiteZeichner z = standardPdfSeite();
    return z;
}

}  // namespace

const TafelPdfSeiteZeichner& tafelPdfSeiteZeichnen() { return pdfSeiteZeichner(); }

void setTafelPdfSeiteZeichnen(TafelPdfSeiteZeichner zeichner) {
    pdfSeiteZeichner() = zeichner ? std::move(zeichner) : standardPdfSeite();
}

void GewerkTafel::pdfLaden(const TafelElement& e, int stufe) {
    PdfKarte& k = pdfKarten_[e.id];
    // File and page together identify the picture, as in "plan.pdf|3".
    const QString schluessel = e.datei + u'|' + QString::number(e.seite);
    // A change of file or page discards the old picture and both steps, so the new page is asked
    // for from scratch.
    if (k.schluessel != schluessel) k = PdfKarte{schluessel};
    // With 800 loaded and 1600 asked for, a request for 800 or 1600 does nothing, while 2400 goes
    // out.
    if (std::max(k.geladen, k.verlangt) >= stufe) return;
    // Noted before the request is sent, so that repaintings during the rendering don't ask again.
    k.verlangt = stufe;
    if (e.datei.isEmpty()) {
        k.fehlt = k.bild.isNull();
        return;
    }
    QPointer<GewerkTafel> selbst(this);
    const QString id = e.id;
    zustellen(tafelPdfSeiteZeichnen()(e.datei, pdfSeiteIn(e.seite, 0), stufe), this,
        [selbst, id, schluessel, stufe](const std::optional<PdfSeitenBild>& b) {
            if (!selbst) return;
            // Looked up anew by id: the reference from above may no longer be valid, since the
            // hash can have grown or lost the card meanwhile.
            const auto it = selbst->pdfKarten_.find(id);
            // Another file or page since the request: its page is no longer wanted.
            if (it == selbst->pdfKarten_.end() || it->schluessel != schluessel) return;
            QImage bild;
            if (b) bild.loadFromData(b->bild);
            if (!bild.isNull()) {
                // A lower step arriving after a higher one is dropped.
                if (stufe <= it->geladen) return;
                it->bild = std::move(bild);
                it->seiten = b->seiten;
                it->geladen = stufe;
            } else if (it->bild.isNull()) {
                // A failed higher step leaves a lower picture in place; only a card with no
                // picture at all is marked as missing.
                it->fehlt = true;
            }
            selbst->flaeche_->update();
        });
}

// Returns the last known answer at once, or nothing before the first test has finished, and starts
// a new test for the next painting.
std::optional<bool> GewerkTafel::dateiVorhanden(const QString& pfad) {
    const auto bekannt = dateiDa_.constFind(pfad);
    const std::optional<bool> antwort = bekannt == dateiDa_.constEnd() ? std::nullopt : std::optional<bool>(*bekannt);
    if (pfad.isEmpty()) return false;
    // At most one test per path runs at a time.
    if (dateiPruefung_.contains(pfad)) return antwort;
    dateiPruefung_.insert(pfad);
    QPointer<GewerkTafel> selbst(this);
    zustellen(QtConcurrent::run([pfad] { return QFileInfo(pfad).isFile(); }), this, [selbst, pfad](bool da) {
        if (!selbst) return;
        selbst->dateiPruefung_.remove(pfad);
        const auto alt = selbst->dateiDa_.constFind(pfad);
        // The first answer counts as a change. Repainting on every answer would never end, because
        // each painting starts another test.
        const bool anders = alt == selbst->dateiDa_.constEnd() || *alt != da;
        selbst->dateiDa_.insert(pfad, da);
        if (anders) selbst->flaeche_->update();
    });
    return antwort;
}

// ---- Export --------------------------------------------------------------------------------

namespace {

// Saves through the departments' save step; the notice names the export as the
// board's button does.
void tafelPdfAblegen(QWidget* kontext, QFuture<QByteArray> pdf, const QString& name) {
    gewerkPdfAblegen(kontext, std::move(pdf), name, QStringLiteral("Whiteboard"), QStringLiteral("Als PDF ausgeben: "),
                     QStringLiteral("Export as PDF: "));
}

TafelPdfSichern& pdfSichern() {
    static TafelPdfSichern f = tafelPdfAblegen;
    return f;
}

}  // namespace

void setTafelPdfSichern(TafelPdfSichern sichern) {
    pdfSichern() = sichern ? std::move(sichern) : TafelPdfSichern(tafelPdfAblegen);
}

QImage GewerkTafel::exportBild(bool* auswahl) {
    // A travel under way is not resumed: the camera saved and restored below is the one of this
    // moment.
    if (fahrt_) fahrt_->stop();
    const QList<const TafelElement*> gew = gewaehlte();
    const QList<const TafelElement*> umfasst = gew.isEmpty() ? elemente() : gew;
    if (auswahl) *auswahl = !gew.isEmpty();
    const QPointF altVersatz = versatz_;
    const double altZoom = zoom_;
    // Saved before the editor is closed and the selection emptied, so the user's selection can be
    // put back afterwards.
    const QSet<QString> altAuswahl = auswahlIds_;
    editorSchliessen();
    auswahlIds_.clear();
    // Stays the canvas size when there is nothing to frame; the canvas is then painted with the
    // current camera.
    QSizeF groesse = flaeche_->size();
    if (!umfasst.isEmpty() && groesse.width() > 0 && groesse.height() > 0) {
        QRectF rahmen = tafelKasten(*umfasst.first());
        for (const TafelElement* e : umfasst) rahmen = rahmen.united(tafelKasten(*e));
        rahmen.adjust(-24, -24, 24, 24);
        // The tighter side decides, with 16 points spare. On a canvas of 1016 x 616 a frame of
        // 1000 x 300 gives min(1, 2) = 1 and so a picture of 1000 x 300.
        const double s = std::clamp(std::min((groesse.width() - 16) / rahmen.width(), (groesse.height() - 16) / rahmen.height()),
                                    0.05, 4.0);
        // The framed rectangle is painted whole off-screen, also where it is larger than
        // the canvas, instead of capturing only the part the canvas shows.
        versatz_ = -rahmen.topLeft() * s;
        // Together with the offset this puts the frame's top-left corner at the picture's origin.
        // The members are set directly and only for the painting below.
        zoom_ = s;
        groesse = rahmen.size() * s;
    }
    const double verhaeltnis = tafelBildVerhaeltnis(groesse.width(), groesse.height());
    // Rounded up so that no partial pixel is cut off, and at least 1 so that the picture is never
    // of size zero.
    QImage bild(std::max(1, int(std::ceil(groesse.width() * verhaeltnis))),
                std::max(1, int(std::ceil(groesse.height() * verhaeltnis))), QImage::Format_ARGB32_Premultiplied);
    // Set before the painter starts, so that painting works in canvas units and the higher
    // resolution is applied by Qt.
    bild.setDevicePixelRatio(verhaeltnis);
    {
        QPainter p(&bild);
        flaeche_->malen(p, groesse);
    }
    // Camera and selection must both be back before the selection bar is rebuilt and the canvas
    // repainted.
    versatz_ = altVersatz;
    zoom_ = altZoom;
    auswahlIds_ = altAuswahl;
    auswahlLeisteBauen();
    flaeche_->update();
    return bild;
}

void GewerkTafel::alsPdf() {
    bool auswahl = false;
    // Painted here on the UI thread, since it uses the canvas and the board's members; only
    // encoding and building the PDF go to the worker.
    const QImage bild = exportBild(&auswahl);
    const Production* p = s_.currentProduction();
    const QString produktion = p ? p->name : QString();
    const QString gewerkName = gewerkLabel(AppLocalizations::of(this), gewerk_);
    const QDateTime zeit = QDateTime::currentDateTime();
    QFuture<QByteArray> pdf = QtConcurrent::run([bild, zeit, gewerkName, produktion] {
        QByteArray png;
        QBuffer puffer(&png);
        puffer.open(QIODevice::WriteOnly);
        // QtConcurrent carries the exception in the future and throws it again where the result is
        // fetched, so the saving step learns of the failure.
        if (!bild.save(&puffer, "PNG")) throw std::runtime_error("the board's picture cannot be encoded");
        return tafelPdf(png, zeit, gewerkName, produktion);
    });
    // Called at once, while the PDF may still be in the making. The name depends on whether only
    // the selection was exported.
    pdfSichern()(this, std::move(pdf), tafelPdfName(produktion, gewerk_, auswahl, AppLocalizations::of(this).istEnglisch()));
}

}  // namespace kulisso
