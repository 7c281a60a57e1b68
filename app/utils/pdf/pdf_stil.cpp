/*
 * Turns a department key into a set of colours and builds the repeated parts of a plan PDF from
 * them. `fuer` picks the fixed colours and derives the band from the head colour; the block
 * methods then only read these fields, so a style can be copied freely and used later.
 * `querDokument` ties it together: it stores callbacks for head and foot that each carry their own
 * copy of the style and build their block for the page they are given. Texts go through `pdfSafe`
 * before they become blocks.
 */
#include "utils/pdf/pdf_stil.h"

#include "l10n/app_localizations.h"

#include <QHash>

namespace kulisso {

namespace {

// Reads the top byte as alpha, which `QColor::fromRgb` would ignore; so every constant needs its
// leading FF, and 0x00F5B800 would be fully transparent.
QColor argb(quint32 v) { return QColor::fromRgba(v); }

}  // namespace

PdfStil PdfStil::fuer(const QString& gewerk) {
    PdfStil s;
    // Share of the head colour's distance from white that the band keeps. The light department
    // raises it to 0.12.
    double faktor = 0.07;
    if (gewerk == u"licht") {
        s.kopfFarbe = argb(0xFFF5B800);
        s.kopfText = argb(0xFF3B2C00);
        s.akzent = argb(0xFF8A6500);
        faktor = 0.12;
    } else if (gewerk == u"audio") {
        s.kopfFarbe = s.akzent = argb(0xFF2E7D32);
        s.kopfText = Qt::white;
    } else if (gewerk == u"video") {
        s.kopfFarbe = s.akzent = argb(0xFF1565C0);
        s.kopfText = Qt::white;
    } else if (gewerk == u"technik") {
        s.kopfFarbe = s.akzent = argb(0xFF5E35B1);
        s.kopfText = Qt::white;
    } else if (gewerk == u"requisiten") {
        s.kopfFarbe = s.akzent = argb(0xFFBF360C);
        s.kopfText = Qt::white;
    } else {
        s.kopfFarbe = argb(0xFF546E7A);
        s.kopfText = Qt::white;
        s.akzent = argb(0xFF455A64);
    }
    // Has to come after the branches, since it needs the chosen head colour and factor.
    s.band = aufhellen(s.kopfFarbe, faktor);
    return s;
}

// With a factor from 0 to 1 the result lies between white (0) and the colour itself (1). Blue 0 of
// the light head colour at 0.12 becomes 1 − 1 × 0.12 = 0.88. The alpha of the input is dropped;
// the result is opaque.
QColor PdfStil::aufhellen(const QColor& farbe, double faktor) {
    const auto kanal = [faktor](float c) { return float(1.0 - (1.0 - double(c)) * faktor); };
    return QColor::fromRgbF(kanal(farbe.redF()), kanal(farbe.greenF()), kanal(farbe.blueF()), 1.0f);
}

pdf::BoxStil PdfStil::kopfFlaeche() const {
    pdf::BoxStil b;
    b.fuellung = kopfFarbe;
    return b;
}

std::optional<QColor> PdfStil::zeile(int index) const {
    // Rows count from 0, so the second row is the first with a band. A negative odd index gives −1
    // here and gets none.
    if (index % 2 == 1) return band;
    return std::nullopt;
}

pdf::BlockPtr PdfStil::kopf(const QString& titel, const QString& untertitel, const QString& notiz) const {
    QList<pdf::BlockPtr> links{pdf::text(pdfSafe(titel), pdf::TextStil{.groesse = 13, .fett = true, .farbe = kopfText})};
    if (!untertitel.isEmpty()) links.append(pdf::text(pdfSafe(untertitel), pdf::TextStil{.groesse = 8.5, .farbe = kopfText}));
    // The spacer goes in with or without a note, so the row's left part is built the same way in
    // both cases.
    QList<pdf::BlockPtr> reihe{pdf::spalte(links), pdf::luecke(0, 0, 1)};
    if (!notiz.isEmpty())
        reihe.append(pdf::text(pdfSafe(notiz), pdf::TextStil{.groesse = 7.5, .farbe = kopfText, .umbrechen = false}));
    pdf::BoxStil b = kopfFlaeche();
    b.radius = 4;
    b.innen = QMarginsF(12, 5, 12, 5);
    b.aussen = QMarginsF(0, 0, 0, 6);
    return pdf::box(pdf::zeile(reihe, 0, pdf::Senkrecht::Unten), b);
}

pdf::BlockPtr PdfStil::abschnitt(const QString& titel, const QString& neben, qreal oben) const {
    QList<pdf::BlockPtr> reihe{pdf::text(pdfSafe(titel), pdf::TextStil{.groesse = 11, .fett = true, .farbe = akzent, .umbrechen = false})};
    if (!neben.isEmpty()) {
        reihe.append(pdf::luecke(0, 8));
        reihe.append(pdf::mitFlex(pdf::text(pdfSafe(neben), pdf::TextStil{.groesse = 7.5, .farbe = kGrau}), 1));
    }
    pdf::BoxStil b;
    // Margins run left, top, right, bottom: `oben` is the space above the heading, 4 the space
    // below.
    b.innen = QMarginsF(0, oben, 0, 4);
    return pdf::box(pdf::zeile(reihe, 0, pdf::Senkrecht::Unten), b);
}

pdf::TabellenZeile PdfStil::kopfZeile(const QStringList& zellen) const {
    pdf::TabellenZeile z;
    z.kopf = true;
    z.fuellung = kopfFarbe;
    z.innen = QMarginsF(4, 4, 4, 4);
    for (const QString& t : zellen)
        z.zellen.append(pdf::text(pdfSafe(t), pdf::TextStil{.groesse = 7, .fett = true, .farbe = kopfText, .sperrung = 0.4,
                                                            .maxZeilen = 3}));
    return z;
}

pdf::BlockPtr PdfStil::fuss(const pdf::SeitenKontext& k, const QString& erstes, const QString& zweites,
                            const QString& links, const AppLocalizations* sprache) const {
    QString l = links;
    // A given `links` wins and the two parts are then ignored. Joining only the filled parts keeps
    // the separator from standing alone: "A" and "" give "A", not "A · ".
    if (l.isEmpty()) {
        QStringList teile;
        if (!erstes.isEmpty()) teile << erstes;
        if (!zweites.isEmpty()) teile << zweites;
        l = teile.join(QStringLiteral(" · "));
    }
    const AppLocalizations& t = sprache ? *sprache : texte();
    // Page 3 of 12 gives "Seite 3 von 12 · Kulisso" in German.
    const QString rechts = t.waehle(QStringLiteral("Seite "), QStringLiteral("Page ")) + QString::number(k.seite) +
                           t.waehle(QStringLiteral(" von "), QStringLiteral(" of ")) + QString::number(k.seitenZahl) +
                           QStringLiteral(" · Kulisso");
    const pdf::TextStil grau{.groesse = 6.5, .farbe = kGrau, .umbrechen = false};
    pdf::BoxStil b;
    b.innen = QMarginsF(0, 6, 0, 0);
    return pdf::box(pdf::zeile({pdf::mitFlex(pdf::text(pdfSafe(l), grau), 1), pdf::text(pdfSafe(rechts), grau)}, 8,
                               pdf::Senkrecht::Mitte),
                    b);
}

pdf::Dokument PdfStil::querDokument(const QString& titel, const QString& name, const QString& notiz) const {
    pdf::Dokument doc;
    // Landscape lies in the size itself, the longer side being the width.
    doc.seitenGroesse = QPageSize(QSizeF(841.89, 595.28), QPageSize::Point);
    doc.raender = QMarginsF(30, 26, 30, 22);
    doc.titel = pdfSafe(titel + QStringLiteral(" \u00B7 ") + name);
    doc.autor = QStringLiteral("Kulisso");
    // The callbacks run when pages are made, perhaps after this style is gone, so they hold copies
    // and not `this`.
    doc.kopf = [stil = *this, titel, name, notiz](const pdf::SeitenKontext&) {
        return stil.kopf(pdfSafe(titel), pdfSafe(name), pdfSafe(notiz));
    };
    doc.fuss = [stil = *this, titel, name](const pdf::SeitenKontext& k) { return stil.fuss(k, pdfSafe(titel), pdfSafe(name)); };
    return doc;
}

}  // namespace kulisso
