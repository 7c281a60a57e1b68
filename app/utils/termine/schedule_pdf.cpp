/*
 * Builds the printed schedule as a list of blocks: the title band, a gap, then either one line of
 * text for an empty schedule or a heading row followed by one row per entry in the order given.
 * The finished document is turned into bytes at the end. Every row works out its own column
 * widths, and the columns line up only because all rows share one collection of type words. That
 * collection has to be complete before the first row is measured, as its width is worked out once
 * and then kept.
 */
#include "utils/termine/schedule_pdf.h"

#include "utils/pdf/pdf_seiten.h"
#include "utils/pdf/pdf_stil.h"
#include "utils/termine/termine.h"

#include <QPainter>
#include <QRegularExpression>
#include <QtConcurrent>

#include <set>

namespace kulisso {

namespace {

const QColor kAkzent(0xEF, 0x6C, 0x00);
const QColor kGitter(0xE0, 0xE0, 0xE0);
const QColor kBand(0xF5, 0xF5, 0xF5);
const QColor kGrauName(0x61, 0x61, 0x61);
const QColor kGrauDatum(0x75, 0x75, 0x75);
const QColor kGrauSeite(0x9E, 0x9E, 0x9E);

// This document's colours on the shared style: the head row orange with white text,
// the band light grey.
PdfStil stil() {
    PdfStil s;
    s.kopfFarbe = kAkzent;
    s.kopfText = Qt::white;
    s.akzent = kAkzent;
    s.band = kBand;
    return s;
}

// Shares of the width for date, time, type, event, place and note. They add up to 16.2, so a width
// of 486 gives 60, 36, 60, 120, 90 and 120. Cells and widths are paired by index, so a row needs
// its cells in this order and no more of them than there are weights.
constexpr qreal kGewichte[] = {2, 1.2, 2, 4, 3, 4};
constexpr qreal kInnen = 4;
constexpr int kTypSpalte = 2;
// The type column never takes more of the width than this, whatever a type is called.
constexpr qreal kTypHoechstens = 0.3;

// The words of the type labels of all rows: the type column is as wide as the widest of
// them, so a long type name ("Beleuchtungsprobe") keeps the table's type size instead of
// being set smaller to fit a column cut by weight.
class TypWoerter {
public:
    // Each word is measured on its own because a label may wrap between words, so "Technische
    // Einrichtung" needs only the width of its longer word. A word is kept once, in the style it
    // first came with.
    void dazu(const QString& label, const pdf::TextStil& s) {
        static const QRegularExpression weiss(QStringLiteral("\\s+"));
        for (const QString& wort : label.split(weiss, Qt::SkipEmptyParts))
            if (gesehen_.insert(wort).second) woerter_.append(pdf::text(pdfSafe(wort), s));
    }
    // Measures on the first call and returns that value from then on, so words added later or
    // another device no longer change it. A negative value marks "not measured yet"; with no words
    // the result is 0.
    qreal breite(QPaintDevice* geraet) const {
        if (breite_ < 0) {
            breite_ = 0;
            for (const pdf::BlockPtr& w : woerter_) breite_ = std::max(breite_, w->natuerlicheBreite(geraet));
        }
        return breite_;
    }

private:
    QList<pdf::BlockPtr> woerter_;
    std::set<QString> gesehen_;
    mutable qreal breite_ = -1;
};

// One table row: six cells at the weighted widths (the type column widened to its
// longest word), the fill of the row and a light line around every cell. A row is never
// split; rows flow onto the pages one by one.
class GitterZeile : public pdf::Block {
public:
    // Without a fill colour the row leaves the page as it is. The word collection is shared, not
    // copied, so all rows arrive at the same widths.
    GitterZeile(QList<pdf::BlockPtr> zellen, std::optional<QColor> fuellung, std::shared_ptr<const TypWoerter> typen)
        : zellen_(std::move(zellen)), fuellung_(fuellung), typen_(std::move(typen)) {}

    // The tallest cell sets the height. Widths and padding must be worked out as in malen, or the
    // text would wrap differently from what was measured. The lower bound of 1 keeps a very narrow
    // column from passing on a zero or negative width.
    qreal hoehe(qreal breite, QPaintDevice* geraet) const override {
        const QList<qreal> w = breiten(breite, geraet);
        qreal h = 0;
        for (qsizetype i = 0; i < zellen_.size(); ++i)
            h = std::max(h, zellen_[i]->hoehe(std::max<qreal>(w[i] - 2 * kInnen, 1), geraet));
        return h + 2 * kInnen;
    }
    qreal natuerlicheBreite(QPaintDevice*) const override { return 0; }
    void malen(QPainter& p, const QRectF& r, QPaintDevice* geraet) const override {
        // The fill comes first so that text and grid lines lie on top of it.
        if (fuellung_) p.fillRect(r, *fuellung_);
        const QList<qreal> w = breiten(r.width(), geraet);
        qreal x = r.left();
        p.save();
        p.setPen(QPen(kGitter, 0.5));
        for (qsizetype i = 0; i < zellen_.size(); ++i) {
            const qreal zb = std::max<qreal>(w[i] - 2 * kInnen, 1);
            // A cell's text keeps its own height and sits at the top, while the frame below takes
            // the full row height so that the boxes of a row end on one line.
            zellen_[i]->malen(p, QRectF(x + kInnen, r.top() + kInnen, zb, zellen_[i]->hoehe(zb, geraet)), geraet);
            p.drawRect(QRectF(x, r.top(), w[i], r.height()));
            x += w[i];
        }
        p.restore();
    }

private:
    // Example: at width 486 the type column starts with 60. A longest word of 80 needs 80 + 8 + 1
    // = 89, below the cap of 145.8, so the column becomes 89. The remaining 397 is shared over the
    // other weights, 14.2 in all: the date gets about 55.9, the event about 111.8, and the sum
    // stays 486. A shorter word never narrows the column.
    QList<qreal> breiten(qreal breite, QPaintDevice* geraet) const {
        qreal summe = 0;
        for (qreal g : kGewichte) summe += g;
        QList<qreal> w;
        for (qreal g : kGewichte) w.append(breite * g / summe);
        const qreal typ = std::min(typen_->breite(geraet) + 2 * kInnen + 1, breite * kTypHoechstens);
        if (typ > w[kTypSpalte]) {
            // The others give up the difference in the shares of their weights.
            const qreal rest = summe - kGewichte[kTypSpalte];
            for (int i = 0; i < int(w.size()); ++i)
                w[i] = i == kTypSpalte ? typ : (breite - typ) * kGewichte[i] / rest;
        }
        return w;
    }

    QList<pdf::BlockPtr> zellen_;
    std::optional<QColor> fuellung_;
    std::shared_ptr<const TypWoerter> typen_;
};

// The title band: the accent at 10 % behind the content and a 4-point accent rule
// along its left edge.
class TitelBand : public pdf::Block {
public:
    explicit TitelBand(pdf::BlockPtr kind) : kind_(std::move(kind)) {}
    qreal hoehe(qreal breite, QPaintDevice* geraet) const override {
        return kind_->hoehe(breite - kLinks - kRechts, geraet) + 2 * kSenkrecht;
    }
    qreal natuerlicheBreite(QPaintDevice*) const override { return 0; }
    void malen(QPainter& p, const QRectF& r, QPaintDevice* geraet) const override {
        QColor hell = kAkzent;
        hell.setAlphaF(0.1f);
        p.fillRect(r, hell);
        p.fillRect(QRectF(r.left(), r.top(), 4, r.height()), kAkzent);
        // The same inner width as in hoehe, so the content is drawn with the line breaks it was
        // measured with.
        const qreal b = r.width() - kLinks - kRechts;
        kind_->malen(p, QRectF(r.left() + kLinks, r.top() + kSenkrecht, b, kind_->hoehe(b, geraet)), geraet);
    }

private:
    // The left inset includes the 4 points of the accent rule, which leaves 12 between rule and
    // content.
    static constexpr qreal kLinks = 16, kRechts = 12, kSenkrecht = 12;
    pdf::BlockPtr kind_;
};

pdf::BlockPtr zelle(const QString& text, const pdf::TextStil& s) { return pdf::text(pdfSafe(text), s); }

}  // namespace

// Only the number of pieces is checked, and nothing is padded: "2026-3-9" becomes "9.3.2026".
QString SchedulePdf::fmtDate(const QString& datum) {
    if (datum.isEmpty()) return QStringLiteral("-");
    QStringList teile = datum.split(u'-');
    if (teile.size() != 3) return datum;
    std::reverse(teile.begin(), teile.end());
    return teile.join(u'.');
}

// Searching from the back lets a later definition win. Custom types come before the built-in ones,
// so one with a built-in key replaces that label.
QString SchedulePdf::typeLabel(const QList<ScheduleTypeDef>& typen, const QString& key) {
    for (auto it = typen.crbegin(); it != typen.crend(); ++it)
        if (it->id == key) return it->label;
    if (const EingebauterTermintyp* t = eingebauterTermintyp(key)) return QString::fromUtf8(t->label);
    return key;
}

QFuture<QByteArray> SchedulePdf::generate(SchedulePdfEingabe eingabe) {
    // The lambda owns the input, so the caller's data may change or go away while the worker runs.
    return QtConcurrent::run([e = std::move(eingabe)] { return erzeugen(e); });
}

QByteArray SchedulePdf::erzeugen(const SchedulePdfEingabe& in) {
    const auto w = [&](const char* de, const char* en) { return QString::fromUtf8(in.englisch ? en : de); };
    const QString name = in.name.value_or(QString());
    const QString titel = w("Terminplan", "Schedule");
    const PdfStil farben = stil();

    pdf::Dokument d;
    d.seitenGroesse = QPageSize(QPageSize::A4);
    d.raender = QMarginsF(28, 28, 28, 24);
    d.titel = name.isEmpty() ? titel : titel + QStringLiteral(" \u00B7 ") + name;
    d.autor = QStringLiteral("Kulisso");
    const QString seite = w("Seite ", "Page ");
    d.fuss = [seite](const pdf::SeitenKontext& k) {
        return pdf::box(pdf::text(seite + QString::number(k.seite) + QStringLiteral(" / ") + QString::number(k.seitenZahl),
                                  {.groesse = 8, .farbe = kGrauSeite, .ausrichtung = pdf::Ausrichtung::Rechts}),
                        {.innen = QMarginsF(0, 6, 0, 0)});
    };

    QList<pdf::BlockPtr> links{pdf::text(titel, {.groesse = 20, .fett = true})};
    if (!name.isEmpty()) links.append(pdf::text(pdfSafe(name), {.groesse = 11, .farbe = kGrauName}));
    const QString stand = w("Stand: ", "As of: ") +
                          QStringLiteral("%1.%2.%3")
                              .arg(in.heute.day(), 2, 10, QChar(u'0'))
                              .arg(in.heute.month(), 2, 10, QChar(u'0'))
                              .arg(in.heute.year());
    d.inhalt.append(std::make_shared<TitelBand>(pdf::zeile(
        {pdf::mitFlex(pdf::spalte(links, 2), 1), pdf::text(stand, {.groesse = 9, .farbe = kGrauDatum, .umbrechen = false})},
        8, pdf::Senkrecht::Mitte)));
    d.inhalt.append(pdf::luecke(14));

    if (in.eintraege.isEmpty()) {
        d.inhalt.append(
            pdf::text(w("Keine Termine erfasst.", "No dates entered."), {.groesse = 10, .kursiv = true, .farbe = kGrauSeite}));
        return d.alsPdf();
    }

    const pdf::TextStil kopf{.groesse = 9, .fett = true, .farbe = farben.kopfText, .maxZeilen = 5};
    QList<pdf::BlockPtr> kopfZellen;
    for (const QString& h : {w("Datum", "Date"), w("Zeit", "Time"), w("Typ", "Type"), w("Termin", "Event"),
                             w("Ort", "Place"), w("Notiz", "Note")})
        kopfZellen.append(zelle(h, kopf));
    // Rows are never split, so the limit of five lines per cell also bounds how tall a long note
    // can make one.
    const pdf::TextStil normal{.groesse = 9, .maxZeilen = 5};
    auto typen = std::make_shared<TypWoerter>();
    // The heading counts too, in its bold style, so the column fits it even when all labels are
    // shorter.
    typen->dazu(w("Typ", "Type"), kopf);
    for (const ScheduleEntry& e : in.eintraege) typen->dazu(typeLabel(in.typen, e.type), normal);
    d.inhalt.append(std::make_shared<GitterZeile>(kopfZellen, farben.kopfFarbe, typen));

    const QString bis = w("bis", "to");
    // Counted from 0, the odd rows get the band, so the first entry below the coloured heading
    // stays unfilled.
    for (qsizetype i = 0; i < in.eintraege.size(); ++i) {
        const ScheduleEntry& e = in.eintraege[i];
        QString termin = e.title.isEmpty() ? QStringLiteral("-") : e.title;
        const QString gerufen = in.gerufen.value(e.id);
        // The called roles start on a line of their own under the title and count towards the
        // cell's five lines. An entry id without a text yields an empty string and adds nothing.
        if (!gerufen.isEmpty()) termin += u'\n' + gerufen;
        d.inhalt.append(std::make_shared<GitterZeile>(
            QList<pdf::BlockPtr>{zelle(fmtDate(e.date), normal), zelle(terminZeit(e, bis), normal),
                                 zelle(typeLabel(in.typen, e.type), normal), zelle(termin, normal),
                                 zelle(e.location, normal), zelle(e.note, normal)},
            i % 2 == 1 ? std::optional<QColor>(farben.band) : std::nullopt, typen));
    }
    return d.alsPdf();
}

}  // namespace kulisso
