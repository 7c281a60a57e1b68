// The editor's picture decoding and its two imports: a picture file as an element, a
// PDF page as the base of the plan. Files are read, pages rendered and pictures
// decoded and shrunk on worker threads; each answer comes back through a watcher that
// is a child of the editor, so it is dropped when the editor is gone.

#include "screens/grundbuehnen/gb_editor.h"

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "providers/app_state.h"
#include "providers/grundbuehne/app_state_grundbuehne_ops.h"
#include "utils/dateien/bild_lesen.h"
#include "utils/dateien/speichern.h"
#include "utils/grundbuehne/gb_masse.h"
#include "utils/grundbuehne/grundbuehne_bilder.h"
#include "utils/host/abschluss.h"
#include "views/dialoge/hinweise.h"

#include <QBuffer>
#include <QDebug>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPdfDocument>
#include <QPushButton>
#include <QRegularExpression>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace kulisso {

namespace {

// The language comes from the widget k, so texts built for the editor follow its localisation.
// Both literals may hold umlauts in UTF-8, hence fromUtf8 and not a Latin-1 conversion.
QString imW(const QWidget* k, const char* de, const char* en) {
    return AppLocalizations::of(k).waehle(QString::fromUtf8(de), QString::fromUtf8(en));
}

// One function shared by all editors of the process, empty at first. While it is empty, _importPdf
// asks through imPdfSeiteDialog. Once it is set, it is called with the page count instead, and its
// answer is used as it comes, without passing through pdfSeiteLesen.
GBEditor::PdfSeiteWahl& imSeiteWahl() {
    static GBEditor::PdfSeiteWahl wahl;
    return wahl;
}

// One thread that stays, so every PDF document lives and ends on the thread that made
// it; quitting waits for what it still does.
QThreadPool& imPdfArbeiter() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool();
        // With a single thread the opening job and the rendering job run one after the other. The
        // expiry of -1 keeps that thread alive while it idles; with Qt's default timeout it would
        // end and a later job would start on a new one.
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(-1);
        beimAbschluss(AbschlussStufe::leser, nullptr, [p] { p->waitForDone(); });
        return p;
    }();
    return *pool;
}

// The texts are English whatever language the editor shows. An error without a case of its own,
// and also None for a document that loaded but did not become ready, gets the general text. The
// result is therefore never empty, and callers can take a non-empty fehler as the mark of failure.
QString imPdfFehlerText(QPdfDocument::Error e) {
    switch (e) {
    case QPdfDocument::Error::FileNotFound: return QStringLiteral("file not found");
    case QPdfDocument::Error::InvalidFileFormat: return QStringLiteral("invalid file format");
    case QPdfDocument::Error::IncorrectPassword: return QStringLiteral("the document is protected by a password");
    case QPdfDocument::Error::UnsupportedSecurityScheme: return QStringLiteral("unsupported security scheme");
    default: return QStringLiteral("cannot open the document");
    }
}

// Answer of the first PDF job. With an empty fehler the document opened and seiten is at least 1;
// otherwise seiten says nothing.
struct ImPdfOffen {
    int seiten = 0;
    QString fehler;
};

// Answer of the second PDF job, with three outcomes: a fehler to show, an empty png without fehler
// when rendering or encoding gave nothing, or a png together with the page size. w and h are the
// page in points, not the pixels of the picture.
struct ImPdfSeite {
    QByteArray png;  // shrunk
    double w = 0, h = 0;
    QString fehler;
};

// groesse is measured on the shrunk bytes, not on the file. The import takes only the ratio of the
// sides from it, so shrinking does not change how large the element becomes.
struct ImBildGelesen {
    QByteArray bytes;  // shrunk
    QSize groesse;
    QString fehler;
};

}  // namespace

void GBEditor::setPdfSeiteWahl(PdfSeiteWahl wahl) { imSeiteWahl() = std::move(wahl); }

// Turns the two texts into usable values without ever refusing them. For a document of 5 pages "7"
// gives page 5, "0" gives 1, and "abc" or an empty text gives 1. A scale that is unreadable, zero
// or negative becomes 0, which stands for no known scale.
std::pair<int, double> GBEditor::pdfSeiteLesen(const QString& seite, const QString& massstab, int seiten,
                                               const AppLocalizations& l) {
    bool ok = false;
    int s = seite.trimmed().toInt(&ok);
    if (!ok) s = 1;
    s = std::clamp(s, 1, std::max(1, seiten));
    double z = zahlLesen(massstab, l).value_or(0);
    // Written as a negated comparison so that a value that is not a number ends up as 0 too.
    if (!(z > 0)) z = 0;
    return {s, z};
}

// An empty size means the page is refused; the render job tests for it and reports an error before
// it calls the renderer. The call happens on the PDF thread, so nothing here may touch the editor
// or its widgets.
QSize GBEditor::pdfRenderGroesse(double pw, double ph) {
    // Twice the page in points, within the bounds every rendered page keeps (pages up to
    // A0 keep the 2×); nothing for a page too narrow or too long to be a picture.
    return pdfSeitenPixel(QSizeF(pw, ph)).value_or(QSize());
}

// ---- Decoding ----------------------------------------------------------------------

void GBEditor::_decodeImages() {
    Grundbuehne* p = plan();
    if (!p) return;
    // The state hands out just the pictures that still need decoding and marks them as in
    // progress. Calling this again while workers are busy therefore starts no second decoding of
    // the same picture.
    for (const auto& [id, hash] : z_._bilderAbgleichen(*p)) {
        QString url;
        // The data URL is taken out of the plan here, on the GUI thread, because the plan may
        // change or disappear while the worker runs.
        for (const StageElem& e : p->elems)
            if (e.id == id && e.imageDataUrl) url = *e.imageDataUrl;
        auto* beobachter = new QFutureWatcher<QImage>(this);
        // Connected before setFuture is called, so that even a job that ends at once cannot finish
        // unnoticed.
        connect(beobachter, &QFutureWatcher<QImage>::finished, this, [this, beobachter, id = id, hash = hash] {
            const QImage bild = beobachter->result();
            beobachter->deleteLater();
            // The plan is looked up again, since the pointer from the start of the decoding may no
            // longer be valid.
            Grundbuehne* p = plan();
            if (!p) return;
            // A failed decoding is logged but still handed to _bildFertig, which has to take the
            // picture off the list of those in progress.
            if (bild.isNull()) qDebug().noquote() << "Image decode error for " + id + ": not a picture";
            // Repaints only when the picture was accepted; an answer for an element that is gone
            // or has another picture by now changes nothing on the canvas.
            if (z_._bildFertig(*p, id, hash, bild)) canvas_->update();
        });
        // Runs on the global pool, so several pictures can be decoded side by side. A data URL
        // that yields no bytes and bytes that are no picture both come back as a null image.
        beobachter->setFuture(QtConcurrent::run([url] {
            const auto bytes = dataUrlBytes(url);
            return bytes ? bildAusBytes(*bytes) : QImage();
        }));
    }
}

// ---- Picture import ----------------------------------------------------------------

void GBEditor::_importImage() {
    QStringList endungen;
    for (const QByteArray& f : QImageReader::supportedImageFormats()) endungen << QString::fromLatin1(f);
    const auto pfad = dateiZumOeffnenWaehlen(this, QStringLiteral("Bild importieren"), endungen);
    if (!pfad) return;
    auto* beobachter = new QFutureWatcher<ImBildGelesen>(this);
    connect(beobachter, &QFutureWatcher<ImBildGelesen>::finished, this, [this, beobachter] {
        const ImBildGelesen g = beobachter->result();
        beobachter->deleteLater();
        if (!g.fehler.isEmpty()) {
            // Without a host for notices the message is dropped, but the end of the import is
            // still signalled.
            if (HinweisHost* h = HinweisHost::von(this))
                h->zeigen(Hinweis{imW(this, "Bild konnte nicht geladen werden: ", "The picture could not be loaded: ") + g.fehler});
            emit importFertig();
            return;
        }
        // When the plan has gone in the meantime, this block is skipped and the steps after it
        // still run.
        mitPlan([&](GbEditorKontext& k) {
            const double r = g.groesse.height() == 0 ? 1.0 : double(g.groesse.width()) / g.groesse.height();
            const QRectF F = stageFrame(k.plan);
            // The picture gets 48 % of the frame's width unless that makes it higher than 90 % of
            // the frame. In a frame of 700 × 400, a 4:3 picture becomes 336 × 252. A 1:2 picture
            // would become 336 × 672, so it is cut down to 180 × 360 and then centred, 260 from
            // the left and 20 from the top.
            double breite = 0.48 * F.width(), hoehe = breite / r;
            if (hoehe > 0.9 * F.height()) hoehe = 0.9 * F.height(), breite = r * hoehe;
            StageElem e;
            e.type = StageElemType::image;
            e.layerId = z_._activeLayerId;
            e.x = F.left() + (F.width() - breite) / 2;
            e.y = F.top() + (F.height() - hoehe) / 2;
            e.w = breite;
            e.h = hoehe;
            e.opacity = 1.0;
            e.imageDataUrl = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(g.bytes.toBase64());
            // The snapshot comes before the element is added, so that undo leads back to the plan
            // without the picture.
            z_._pushUndo(k.plan);
            AppStateGrundbuehneOps::addStageElem(state_, planId_, e);
        });
        // The pixels the worker read were used for their size alone. The new element is not among
        // the decoded pictures yet, so this call starts the decoding that makes it visible.
        _decodeImages();
        z_._tool = GBTool::pointer;
        auffrischen();
        emit importFertig();
    });
    beobachter->setFuture(QtConcurrent::run([pfad = *pfad]() -> ImBildGelesen {
        ImBildGelesen g;
        // A regular file within the picture bound, an SVG within its own smaller one:
        // never read whole to find out it is too large.
        const std::optional<QByteArray> roh = leseDateiBegrenzt(pfad, kBildHoechstBytes);
        const auto mb = [](qint64 bytes) { return QString::number(bytes / (1024 * 1024)); };
        // The reason is worked out after the read has failed: a regular file above the bound is
        // reported as too large, everything else as unreadable.
        if (!roh) {
            const QFileInfo info(pfad);
            g.fehler = info.isFile() && info.size() > kBildHoechstBytes
                           ? tr2(QStringLiteral("Die Datei ist größer als ") + mb(kBildHoechstBytes) + QStringLiteral(" MB."),
                                 QStringLiteral("The file is larger than ") + mb(kBildHoechstBytes) + QStringLiteral(" MB."))
                           : tr2(QStringLiteral("Die Datei ließ sich nicht lesen."), QStringLiteral("The file could not be read."));
            return g;
        }
        // The cheap size test comes first, so the content is examined for SVG only when the file
        // exceeds the SVG bound at all.
        if (roh->size() > kSvgHoechstBytes && istSvg(*roh)) {
            g.fehler = tr2(QStringLiteral("Ein SVG wird bis ") + mb(kSvgHoechstBytes) + QStringLiteral(" MB gelesen."),
                           QStringLiteral("An SVG is read up to ") + mb(kSvgHoechstBytes) + QStringLiteral(" MB."));
            return g;
        }
        // The reader below works on the shrunk bytes, the same ones that go into the element, so a
        // result that cannot be decoded is caught before anything reaches the plan.
        g.bytes = shrinkImageBytesJetzt(*roh);
        QBuffer puffer(&g.bytes);
        puffer.open(QIODevice::ReadOnly);
        QImageReader leser(&puffer);
        const QImage bild = leser.read();
        if (bild.isNull()) {
            g.fehler = leser.errorString();
            g.bytes.clear();
            return g;
        }
        g.groesse = bild.size();
        return g;
    }));
}

// ---- PDF import --------------------------------------------------------------------

namespace {

// The page and scale question; none when cancelled.
std::optional<std::pair<int, double>> imPdfSeiteDialog(QWidget* eltern, int seiten) {
    // The dialog lives on the stack and blocks in exec, which runs an event loop of its own. The
    // caller continues only after the answer.
    QDialog d(eltern);
    d.setObjectName(QStringLiteral("gb-pdf-fenster"));
    d.setWindowTitle(imW(eltern, "PDF als Grundbühne", "PDF as base stage"));
    d.setFixedWidth(380);
    auto* l = new QVBoxLayout(&d);
    auto* titel = new QLabel(imW(eltern, "PDF als Grundbühne", "PDF as base stage"), &d);
    QFont f = titel->font();
    f.setPointSizeF(14);
    f.setWeight(QFont::DemiBold);
    titel->setFont(f);
    l->addWidget(titel);
    auto* text = new QLabel(imW(eltern,
                              "Die Grundbühne übernimmt das Format der Seite, die PDF füllt sie ganz und liegt fest "
                              "unten. Was du schon gezeichnet hast, bleibt. Mit Maßstab stimmen Meter und Maße von selbst.",
                              "The base stage takes the format of the page, the PDF fills it completely and stays fixed "
                              "at the bottom. What you have drawn stays. With a scale, metres and measurements are right "
                              "automatically."),
                            &d);
    text->setWordWrap(true);
    l->addWidget(text);
    // Stays null for a document of one page, where no page is asked for; the end of the function
    // then passes "1".
    QLineEdit* seite = nullptr;
    if (seiten > 1) {
        l->addWidget(new QLabel(imW(eltern, "Seite (1 bis ", "Page (1 to ") + QString::number(seiten) + QLatin1Char(')'), &d));
        seite = new QLineEdit(QStringLiteral("1"), &d);
        seite->setObjectName(QStringLiteral("gb-pdf-seite"));
        l->addWidget(seite);
    }
    l->addWidget(new QLabel(imW(eltern, "Maßstab, wenn bekannt", "Scale, if known"), &d));
    auto* mz = new QHBoxLayout;
    mz->addWidget(new QLabel(QStringLiteral("1 : "), &d));
    auto* mass = new QLineEdit(&d);
    mass->setObjectName(QStringLiteral("gb-pdf-massstab"));
    mass->setPlaceholderText(QStringLiteral("50"));
    mz->addWidget(mass, 1);
    l->addLayout(mz);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    auto* abbrechen = new QPushButton(imW(eltern, "Abbrechen", "Cancel"), &d);
    abbrechen->setObjectName(QStringLiteral("abbrechen"));
    auto* einfuegen = new QPushButton(imW(eltern, "Einfügen", "Insert"), &d);
    einfuegen->setObjectName(QStringLiteral("gb-pdf-einfuegen"));
    einfuegen->setDefault(true);
    knoepfe->addWidget(abbrechen);
    knoepfe->addWidget(einfuegen);
    l->addLayout(knoepfe);
    QObject::connect(abbrechen, &QPushButton::clicked, &d, &QDialog::reject);
    QObject::connect(einfuegen, &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(mass, &QLineEdit::returnPressed, &d, &QDialog::accept);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    // The raw texts are cleaned up by pdfSeiteLesen, so a wrong entry leads to page 1, the nearest
    // page or no scale, and never to a second question.
    return GBEditor::pdfSeiteLesen(seite ? seite->text() : QStringLiteral("1"), mass->text(), seiten,
                                   AppLocalizations::of(eltern));
}

}  // namespace

// The box is opened without blocking and deletes itself when closed. importFertig is emitted at
// once, while the box is still on screen, so callers return after this call and do not emit it
// themselves.
void GBEditor::_pdfFehler(const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, imW(this, "PDF-Fehler", "PDF error"), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("gb-pdf-fehler"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    emit importFertig();
}

// Two jobs on the PDF thread with a question between them: the first counts the pages, the GUI
// thread then asks for page and scale, the second renders. Each job loads the document anew,
// because a document must not outlive its job or be shared with the GUI thread.
void GBEditor::_importPdf() {
    const auto pfad = dateiZumOeffnenWaehlen(this, imW(this, "PDF als Grundbühne", "PDF as base stage"), {QStringLiteral("pdf")});
    if (!pfad) return;
    auto* offen = new QFutureWatcher<ImPdfOffen>(this);
    connect(offen, &QFutureWatcher<ImPdfOffen>::finished, this, [this, offen, pfad = *pfad] {
        const ImPdfOffen o = offen->result();
        offen->deleteLater();
        if (!o.fehler.isEmpty()) {
            qDebug().noquote() << "PDF import error: " + o.fehler;
            _pdfFehler(o.fehler);
            return;
        }
        const auto wahl = imSeiteWahl() ? imSeiteWahl()(o.seiten) : imPdfSeiteDialog(this, o.seiten);
        if (!wahl) {
            emit importFertig();
            return;
        }
        const auto [seite, massstab] = *wahl;
        auto* render = new QFutureWatcher<ImPdfSeite>(this);
        connect(render, &QFutureWatcher<ImPdfSeite>::finished, this, [this, render, massstab = massstab] {
            const ImPdfSeite s = render->result();
            render->deleteLater();
            if (!s.fehler.isEmpty()) {
                qDebug().noquote() << "PDF import error: " + s.fehler;
                _pdfFehler(s.fehler);
                return;
            }
            // Covers a rendering or encoding that failed without a text. The tests on w and h also
            // protect _pdfEinsetzen, which divides by the height.
            if (s.png.isEmpty() || !(s.w > 0) || !(s.h > 0)) {
                _pdfFehler(imW(this, "Seite konnte nicht gerendert werden.", "Page could not be rendered."));
                return;
            }
            _pdfEinsetzen(s.png, massstab, s.w, s.h);
        });
        render->setFuture(QtConcurrent::run(&imPdfArbeiter(), [pfad, seite = seite]() -> ImPdfSeite {
            ImPdfSeite s;
            QPdfDocument doc;
            const QPdfDocument::Error e = doc.load(pfad);
            if (e != QPdfDocument::Error::None || doc.status() != QPdfDocument::Status::Ready) {
                s.fehler = imPdfFehlerText(e);
                return s;
            }
            // Clamped once more against the document just loaded, since the file may have changed
            // after the pages were counted and the answer of a set function is not checked
            // elsewhere. Page 3 becomes index 2.
            const int index = std::clamp(seite, 1, std::max(1, doc.pageCount())) - 1;
            const QSizeF punkte = doc.pagePointSize(index);
            s.w = punkte.width();
            s.h = punkte.height();
            const QSize groesse = pdfRenderGroesse(s.w, s.h);
            if (groesse.isEmpty()) {
                s.fehler = pdfSeiteOhneBildText(punkte);
                return s;
            }
            const QImage roh = doc.render(index, groesse);
            doc.close();
            // Returns with neither png nor fehler, which the GUI side reports with its general
            // text.
            if (roh.isNull()) return s;
            // The rasteriser leaves the paper transparent: lay it on white.
            QImage bild(roh.size(), QImage::Format_RGB32);
            bild.fill(Qt::white);
            {
                // The inner block ends the painter before the picture is saved; a painter must not
                // stay active on an image that is being read out.
                QPainter p(&bild);
                p.drawImage(0, 0, roh);
            }
            QByteArray png;
            QBuffer puffer(&png);
            puffer.open(QIODevice::WriteOnly);
            if (!bild.save(&puffer, "PNG")) return s;
            s.png = shrinkImageBytesJetzt(png);
            return s;
        }));
    });
    offen->setFuture(QtConcurrent::run(&imPdfArbeiter(), [pfad = *pfad]() -> ImPdfOffen {
        ImPdfOffen o;
        QPdfDocument doc;
        const QPdfDocument::Error e = doc.load(pfad);
        if (e != QPdfDocument::Error::None || doc.status() != QPdfDocument::Status::Ready) {
            o.fehler = imPdfFehlerText(e);
            return o;
        }
        o.seiten = doc.pageCount();
        // A document can load without error and still be empty. Treated as a failure here, it
        // never reaches the page question.
        if (o.seiten < 1) o.fehler = QStringLiteral("the document has no pages");
        return o;
    }));
}

// massstab is 0 when no scale is known. The format of the page is passed as width by height, so a
// page of 842 × 595 points gives about 1.415. The undo snapshot holds the old side ratio of the
// plan as well as its elements, so undo brings back the former format too.
void GBEditor::_pdfEinsetzen(const QByteArray& png, double massstab, double pw, double ph) {
    mitPlan([&](GbEditorKontext& k) {
        z_._pushUndo(k.plan);
        AppStateGrundbuehneOps::grundbuehneAusPdfSetzen(
            state_, planId_, QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()), massstab, pw,
            pw / ph);
    });
    _decodeImages();
    // The page may have changed the format of the plan, so zoom and pan go back to the full view.
    z_._ganzZeigen();
    z_._tool = GBTool::pointer;
    auffrischen();
    emit importFertig();
}

}  // namespace kulisso
