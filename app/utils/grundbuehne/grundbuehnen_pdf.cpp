/*
 * Builds the library PDF by appending blocks to a pdf::Dokument: the title box, then rows of two
 * cards, and a footer callback that is given the page numbers. The local block classes report a
 * height and a natural width for the layout and paint into the rectangle they are handed. The
 * asynchronous entry point copies its arguments and runs the synchronous one on the thread pool.
 */
#include "utils/grundbuehne/grundbuehnen_pdf.h"

#include "l10n/app_localizations.h"
#include "utils/grundbuehne/grundbuehne_bilder.h"
#include "utils/pdf/pdf_seiten.h"
#include "utils/pdf/pdf_stil.h"

#include <QDate>
#include <QFontMetricsF>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

namespace kulisso {

namespace {

const QColor kMarke = QColor::fromRgba(0xFF185FA5);
const QColor kGrauMittel = QColor::fromRgba(0xFF757575);
const QColor kGrauHell = QColor::fromRgba(0xFF9E9E9E);

// Wrapping is off and the line limit is 1, so a long plan or production name does not add lines to
// a card bar or the footer.
pdf::TextStil stilPdf(qreal groesse, bool fett = false, QColor farbe = Qt::black) {
    pdf::TextStil s;
    s.groesse = groesse;
    s.fett = fett;
    s.farbe = farbe;
    s.umbrechen = false;
    s.maxZeilen = 1;
    return s;
}

// A child with a line of the brand colour, 4 points wide, along its left edge.
class LinksLinie : public pdf::Block {
public:
    // The child is used without a check, so it must not be null.
    explicit LinksLinie(pdf::BlockPtr kind) : kind_(std::move(kind)) {}
    // The line takes no space of its own: height and width are the child's. Its content must
    // therefore keep clear of the left 4 points, which the title box does with a padding of 14.
    qreal hoehe(qreal breite, QPaintDevice* g) const override { return kind_->hoehe(breite, g); }
    qreal natuerlicheBreite(QPaintDevice* g) const override { return kind_->natuerlicheBreite(g); }
    void malen(QPainter& p, const QRectF& r, QPaintDevice* g) const override {
        // The child goes first; painted afterwards, its background would cover the line.
        kind_->malen(p, r, g);
        p.fillRect(QRectF(r.left(), r.top(), 4, r.height()), kMarke);
    }

private:
    pdf::BlockPtr kind_;
};

// The picture area of a card: the whole width, 200 high, the PNG fitted and centred,
// or "(keine Vorschau)" / "(no preview)" without one. The plan is drawn in its light
// variant, so behind it the paper stays white: a printed plan is dark lines on white.
class BildFlaeche : public pdf::Block {
public:
    BildFlaeche(QImage bild, QString ohne) : bild_(std::move(bild)), ohne_(std::move(ohne)) {}
    qreal hoehe(qreal, QPaintDevice*) const override { return 200; }
    // No width is asked for, so the picture adapts to whatever width the card gets.
    qreal natuerlicheBreite(QPaintDevice*) const override { return 0; }
    void malen(QPainter& p, const QRectF& r, QPaintDevice*) const override {
        // The area is 200 high even if the given rectangle is not, matching what hoehe reports.
        const QRectF f(r.topLeft(), QSizeF(r.width(), 200));
        if (bild_.isNull()) {
            p.fillRect(f, QColor::fromRgba(0xFFEEEEEE));
            p.save();
            p.setFont(pdf::schrift(9));
            p.setPen(kGrauHell);
            p.drawText(f, Qt::AlignCenter, ohne_);
            p.restore();
            return;
        }
        // Fits the picture without distortion. A 1400 × 800 picture in an area of 250 × 200 is
        // limited by the width: it becomes 250 × 143 and leaves about 29 free above and below.
        const QSizeF z = QSizeF(bild_.size()).scaled(f.size(), Qt::KeepAspectRatio);
        p.fillRect(f, Qt::white);
        p.drawImage(QRectF(f.center() - QPointF(z.width() / 2, z.height() / 2), z), bild_);
    }

private:
    QImage bild_;
    QString ohne_;
};

// One line of italic text.
class KursivZeile : public pdf::Block {
public:
    KursivZeile(QString text, qreal groesse, QColor farbe) : text_(std::move(text)), groesse_(groesse), farbe_(farbe) {}
    QFont font() const {
        QFont f = pdf::schrift(groesse_);
        f.setItalic(true);
        return f;
    }
    // Measured against the target device, since the same font has different metrics at another
    // resolution.
    qreal hoehe(qreal, QPaintDevice* g) const override { return QFontMetricsF(font(), g).height(); }
    qreal natuerlicheBreite(QPaintDevice* g) const override { return QFontMetricsF(font(), g).horizontalAdvance(text_); }
    void malen(QPainter& p, const QRectF& r, QPaintDevice*) const override {
        p.save();
        p.setFont(font());
        p.setPen(farbe_);
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop, text_);
        p.restore();
    }

private:
    QString text_;
    qreal groesse_;
    QColor farbe_;
};

pdf::BlockPtr karte(const GbPdfItem& item, const AppLocalizations& l) {
    QImage bild;
    // Missing bytes and bytes that cannot be decoded both leave `bild` null, and BildFlaeche then
    // paints its placeholder text.
    if (item.png) bild = bildAusBytes(*item.png);
    const QString name = item.name.isEmpty() ? l.waehle(QStringLiteral("(ohne Namen)"), QStringLiteral("(no name)")) : item.name;
    // The name passes through pdfSafe because it is user text; the count and its fixed suffix do
    // not need it.
    pdf::BlockPtr leiste = pdf::box(pdf::zeile({pdf::text(pdfSafe(name), stilPdf(11, true)), pdf::luecke(0, 0, 1),
                                 pdf::text(QString::number(item.elementCount) + l.waehle(QStringLiteral(" Obj."), QStringLiteral(" obj.")), stilPdf(9, false, kGrauMittel))},
                                8, pdf::Senkrecht::Mitte),
                          pdf::BoxStil{.fuellung = QColor::fromRgba(0xFFF5F5F5), .innen = QMarginsF(8, 5, 8, 5)});
    return pdf::box(pdf::spalte({std::make_shared<BildFlaeche>(std::move(bild), l.waehle(QStringLiteral("(keine Vorschau)"), QStringLiteral("(no preview)"))), leiste}),
               pdf::BoxStil{.rand = pdf::Rand{QColor::fromRgba(0xFFBDBDBD), 0.5}});
}

}  // namespace

QByteArray GrundbuehnenPdf::erzeugen(const QString& produktionsName, const QList<GbPdfItem>& items) {
    // Read while the document is being built. For generate that is inside the pool task, so a
    // language change between the call and the task's start shows in the result, and the date
    // below behaves alike.
    const AppLocalizations& l = texte();
    pdf::Dokument dok;
    dok.seitenGroesse = QPageSize(QPageSize::A4);
    dok.raender = QMarginsF(28, 28, 28, 24);
    dok.titel = pdfSafe(l.waehle(QStringLiteral("Grundbühnen · "), QStringLiteral("Stage layouts · ")) + produktionsName);
    dok.autor = QStringLiteral("Kulisso");

    const QString datum = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    pdf::BlockPtr titelZeile =
        pdf::zeile({pdf::text(pdfSafe(l.waehle(QStringLiteral("Grundbühnen-Bibliothek"), QStringLiteral("Stage layout library"))),
                    stilPdf(20, true)),
               pdf::luecke(0, 0, 1), pdf::text(l.waehle(QStringLiteral("Stand: "), QStringLiteral("As of: ")) + datum, stilPdf(9, false, kGrauMittel))},
              8, pdf::Senkrecht::Mitte);
    // An alpha of 26 out of 255 gives a tint of about 10 % of the brand colour. LinksLinie wraps
    // the box from outside so that its line lies over this tint at full strength.
    dok.inhalt << std::make_shared<LinksLinie>(
        pdf::box(titelZeile, pdf::BoxStil{.fuellung = QColor(kMarke.red(), kMarke.green(), kMarke.blue(), 26),
                                .innen = QMarginsF(14, 14, 14, 14)}));
    dok.inhalt << pdf::luecke(12);
    if (items.isEmpty()) {
        dok.inhalt << std::make_shared<KursivZeile>(
            pdfSafe(l.waehle(QStringLiteral("Keine Grundbühnen angelegt."), QStringLiteral("No stage layouts yet."))), 11,
            kGrauHell);
    }
    // Steps through the plans in pairs. With five plans the rows start at 0, 2 and 4.
    for (qsizetype i = 0; i < items.size(); i += 2) {
        // After an odd count the last row has no second card. A gap with the same weight of 1
        // takes its place, so the single card keeps half the width instead of filling the row: for
        // five plans this happens at i = 4.
        pdf::BlockPtr rechts = i + 1 < items.size() ? pdf::mitFlex(karte(items[i + 1], l), 1) : pdf::luecke(0, 0, 1);
        dok.inhalt << pdf::zeile({pdf::mitFlex(karte(items[i], l), 1), pdf::luecke(0, 12), rechts}, 0, pdf::Senkrecht::Oben);
        dok.inhalt << pdf::luecke(12);
    }

    QString links = l.waehle(QStringLiteral("Grundbühnen"), QStringLiteral("Stage layouts"));
    if (!produktionsName.isEmpty()) links += QStringLiteral(" · ") + produktionsName;
    // Applied after joining, so that the production's name is covered as well.
    links = pdfSafe(links);
    // The callback owns copies of both strings, and the page numbers are filled in per call: page
    // 2 of 5 reads "Seite 2 / 5" in German.
    dok.fuss = [links, seite = l.waehle(QStringLiteral("Seite %1 / %2"), QStringLiteral("Page %1 / %2"))](const pdf::SeitenKontext& k) -> pdf::BlockPtr {
        return pdf::zeile({pdf::text(links, stilPdf(8, false, kGrauHell)), pdf::luecke(0, 0, 1),
                      pdf::text(seite.arg(k.seite).arg(k.seitenZahl), stilPdf(8, false, kGrauHell))});
    };
    return dok.alsPdf();
}

QFuture<QByteArray> GrundbuehnenPdf::generate(const QString& produktionsName, const QList<GbPdfItem>& items) {
    return QtConcurrent::run([produktionsName, items] { return erzeugen(produktionsName, items); });
}

}  // namespace kulisso
