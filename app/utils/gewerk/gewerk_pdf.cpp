/*
 * Builds the printed lists of a production (props, microphones, fixtures, video outputs, scenery)
 * as PDF bytes, one list per `key`. `generate` copies the fields the lists need on the calling
 * thread and hands the copy to a worker, where `erzeugen` settles the language, title and style by
 * the key and sets head and body on an A4 landscape page. The same key strings are compared
 * separately for the title, the language and the body, so a new list has to be entered in each.
 * Flat lists go through `_table`; scenery has its own grouped builder, and both share the header
 * and row helpers so that the pages look alike.
 */
#include "utils/gewerk/gewerk_pdf.h"

#include "l10n/app_localizations.h"
#include "utils/licht/zugplan.h"
#include "utils/pdf/pdf_stil.h"
#include "utils/technik/buehnenbild.h"
#include "utils/technik/zuege.h"

#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace kulisso::GewerkPdf {

namespace {

const QColor kGpText(0x1F, 0x1F, 0x1D);
const QColor kGpLeer(0x9E, 0x9E, 0x9E);
const QColor kGpLinie(0xE2, 0xE0, 0xDC);
// Header, group and entry rows all take this same padding, which keeps their texts in line within
// a column.
const QMarginsF kGpInnen(5, 4, 5, 4);

// `pdfSafe` is applied here, so callers pass their raw text.
pdf::BlockPtr gpZelle(const QString& t) {
    return pdf::text(pdfSafe(t), pdf::TextStil{.groesse = 8.5, .farbe = kGpText, .maxZeilen = 3});
}

pdf::BlockPtr gpLeer(const QString& notiz) {
    return pdf::box(pdf::text(pdfSafe(notiz), pdf::TextStil{.groesse = 10, .kursiv = true, .farbe = kGpLeer}),
                    pdf::BoxStil{.innen = QMarginsF(10, 14, 10, 14)});
}

// The header is simply the table's first row, repeated by `kopfWiederholen`. Heads are upper-cased
// here, so "Ort / Zug" and "TEIL" come out alike. `koepfe` and `flex` need the same length, one
// entry per column; nothing checks it.
pdf::Tabelle gpTabelle(const QStringList& koepfe, const QList<qreal>& flex, const PdfStil& stil) {
    pdf::Tabelle t;
    for (const qreal f : flex) t.spalten.append(pdf::TabellenSpalte{0, f});
    QStringList gross;
    for (const QString& k : koepfe) gross << k.toUpper();
    pdf::TabellenZeile kopf = stil.kopfZeile(gross);
    kopf.innen = kGpInnen;
    t.zeilen.append(kopf);
    t.kopfWiederholen = true;
    t.linienZwischen = pdf::Rand{kGpLinie, 0.5};
    return t;
}

// `zellen` needs one entry per column, blanks included, because a cell's place in the list decides
// its column. Without a `fuellung` the row stays unfilled.
void gpZeile(pdf::Tabelle& t, const QStringList& zellen, std::optional<QColor> fuellung) {
    pdf::TabellenZeile z;
    for (const QString& c : zellen) z.zellen.append(gpZelle(c));
    z.fuellung = fuellung;
    z.innen = kGpInnen;
    t.zeilen.append(z);
}

// A flat list: one row per entry, banded, or the empty note.
pdf::BlockPtr _table(const QStringList& koepfe, const QList<qreal>& flex, const QList<QStringList>& zeilen,
                     const PdfStil& stil, const QString& leer) {
    if (zeilen.isEmpty()) return gpLeer(leer);
    pdf::Tabelle t = gpTabelle(koepfe, flex, stil);
    // Banding counts entries from 0 and leaves out the header row that `gpTabelle` has already put
    // in.
    for (int i = 0; i < zeilen.size(); ++i) gpZeile(t, zeilen[i], stil.zeile(i));
    return pdf::tabelle(std::move(t));
}

// Raises only the first letter and keeps the rest as it is: "fehlt noch" becomes "Fehlt noch".
QString gpGross(const QString& s) { return s.isEmpty() ? s : s.left(1).toUpper() + s.mid(1); }

QString gpLastText(const Production& p, const Zug& zug, const AppLocalizations& l) {
    const double summe = zugLast(p, zug);
    QString t = zugLastText(l, zug.traglast, summe);
    // The state is put into words only when the bar carries too much or its state is unknown;
    // otherwise the load text stands alone.
    const LastZustand zustand = zugLastZustand(p, zug);
    if (zustand == LastZustand::zuViel || zustand == LastZustand::unbekannt)
        t += QStringLiteral(" · ") + lastZustandWort(l, zustand);
    return t;
}

pdf::BlockPtr _buehnenbild(const Production& p, const PdfStil& stil, const AppLocalizations& l) {
    QList<BuehnenbildGruppe> gruppen;
    // Groups without pieces are dropped before the emptiness test, so a production that has bars
    // but nothing hung on them gets the note and not a table of bare group rows.
    for (const BuehnenbildGruppe& g : buehnenbildGruppen(p))
        if (!g.teile.isEmpty()) gruppen.append(g);
    if (gruppen.isEmpty()) return gpLeer(l.waehle(QStringLiteral("Nichts im Bühnenbild erfasst."), QStringLiteral("No scenery recorded.")));
    pdf::Tabelle t = gpTabelle({l.waehle(QStringLiteral("Ort / Zug"), QStringLiteral("Place / bar")),
                                l.waehle(QStringLiteral("TEIL"), QStringLiteral("PIECE")),
                                l.waehle(QStringLiteral("WO"), QStringLiteral("WHERE")),
                                l.waehle(QStringLiteral("ABHÄNGUNG"), QStringLiteral("RIGGING")),
                                l.waehle(QStringLiteral("HÖHE / TRIMM"), QStringLiteral("HEIGHT / TRIM")),
                                l.waehle(QStringLiteral("LAST"), QStringLiteral("WEIGHT")),
                                l.waehle(QStringLiteral("NOTIZ"), QStringLiteral("NOTE"))},
                               {2, 4, 3, 2, 2, 2, 3}, stil);
    const QColor gruppenFuellung = PdfStil::aufhellen(stil.kopfFarbe, 0.18);
    const pdf::TextStil gruppenText{.groesse = 9, .fett = true, .farbe = stil.akzent, .maxZeilen = 3};
    // Runs on across the groups and skips their heading rows: after a first group of three pieces,
    // the second group's first piece takes band 3, not 0.
    int teilZeile = 0;
    for (const BuehnenbildGruppe& g : gruppen) {
        QString name = g.zug ? g.zug->name : g.name;
        if (name.isEmpty()) name = l.waehle(QStringLiteral("Ohne Ort"), QStringLiteral("No place"));
        pdf::TabellenZeile kopf;
        kopf.fuellung = gruppenFuellung;
        kopf.innen = kGpInnen;
        // Seven cells for the seven columns above. The empty ones are needed too: without them the
        // load at index 5 would slide out of the weight column. A change to the columns has to be
        // followed here.
        for (int i = 0; i < 7; ++i) {
            if (i == 0) kopf.zellen.append(pdf::text(pdfSafe(name), gruppenText));
            else if (i == 5 && g.zug) kopf.zellen.append(pdf::text(pdfSafe(gpLastText(p, *g.zug, l)), gruppenText));
            else kopf.zellen.append(gpZelle({}));
        }
        t.zeilen.append(kopf);
        for (const RigItem* r : g.teile) {
            QString wo, abhaengung;
            // Position and rigging are filled in only when the piece's `bar` leads to a bar of
            // this production; otherwise both cells stay blank, even if the piece has an
            // `abhaengung`. On a bar, an empty position text means the full width.
            if (technikZug(p, r->bar)) {
                wo = rigWoText(*r, p.zugplanBreite);
                if (wo.isEmpty()) wo = l.waehle(QStringLiteral("ganze Breite"), QStringLiteral("full width"));
                abhaengung = r->abhaengung;
            }
            // The first cell stays empty because the group's heading row already names the place.
            gpZeile(t, {QString(), r->content, wo, abhaengung, r->height, r->load, r->note}, stil.zeile(teilZeile++));
        }
    }
    return pdf::tabelle(std::move(t));
}

pdf::BlockPtr _bodyFor(const std::optional<Production>& p, const QString& key, const PdfStil& stil,
                       const AppLocalizations& l) {
    const Production leer;
    // Without a production the lists read an empty one, so each known key ends in its "nothing
    // recorded" note. Both sides are const objects, so the reference binds without a copy.
    const Production& q = p ? *p : leer;
    QList<QStringList> zeilen;
    if (key == u"requisiten") {
        for (int i = 0; i < q.propPlan.size(); ++i) {
            const PropItem& r = q.propPlan[i];
            // The number is the entry's place in the plan, counted from 1, so it shifts when props
            // are reordered.
            zeilen.append({QString::number(i + 1), r.name, r.bereitstellung, r.abgang, r.verantwortlich, gpGross(r.status)});
        }
        return _table({QStringLiteral("Nr"), QStringLiteral("Requisit"), QStringLiteral("Bereitstellung"),
                       QStringLiteral("Abgang"), QStringLiteral("Verantw."), QStringLiteral("Status")},
                      {1, 3, 3, 3, 2, 2}, zeilen, stil, QStringLiteral("Keine Requisiten erfasst."));
    }
    if (key == u"audio") {
        for (const MicChannel& m : q.micPlan) {
            QString rolle;
            for (const Role& r : q.roles)
                if (!m.roleId.isEmpty() && r.id == m.roleId) {
                    rolle = r.name;
                    break;
                }
            zeilen.append({m.number, rolle, m.actor, m.pack, m.freq, m.battery, m.note});
        }
        return _table({QStringLiteral("Kanal"), QStringLiteral("Rolle"), QStringLiteral("Person"), QStringLiteral("Sender/Pack"),
                       QStringLiteral("Frequenz"), QStringLiteral("Akku"), QStringLiteral("Notiz")},
                      {1, 3, 3, 2, 2, 2, 3}, zeilen, stil, QStringLiteral("Keine Mikrofone erfasst."));
    }
    if (key == u"licht") {
        for (const Fixture& f : q.fixtures) zeilen.append({f.channel, f.name, f.type, f.position, f.orientation});
        return _table({QStringLiteral("Kanal"), QStringLiteral("Bezeichnung"), QStringLiteral("Typ"),
                       l.waehle(QStringLiteral("Position / Hängeort"), QStringLiteral("Position / hanging point")),
                       QStringLiteral("Ausrichtung / Fokus")},
                      {1, 3, 3, 3, 3}, zeilen, stil, QStringLiteral("Keine Scheinwerfer erfasst."));
    }
    if (key == u"video") {
        for (const VideoOutput& v : q.videoOutputs) zeilen.append({v.device, v.surface, v.resolution, v.signal, v.note});
        return _table({l.waehle(QStringLiteral("Gerät"), QStringLiteral("Device")),
                       l.waehle(QStringLiteral("Fläche / Ort"), QStringLiteral("Surface / place")),
                       l.waehle(QStringLiteral("Auflösung"), QStringLiteral("Resolution")),
                       l.waehle(QStringLiteral("Signal / Quelle"), QStringLiteral("Signal / source")),
                       l.waehle(QStringLiteral("Notiz"), QStringLiteral("Note"))},
                      {2, 3, 2, 3, 2}, zeilen, stil,
                      l.waehle(QStringLiteral("Keine Ausgaben erfasst."), QStringLiteral("No outputs recorded.")));
    }
    if (key == u"technik") return _buehnenbild(q, stil, l);
    // An unknown key gives a page with head and foot but no body.
    return pdf::luecke(0);
}

// The props, microphone and fixture lists keep their German titles and column heads in
// both languages; so that each page speaks one language, the rest of theirs (a head given
// in both languages, the page foot) is German too. The scenery and video plans speak the
// program's language throughout.
const AppLocalizations& gpSprache(const QString& key, const AppLocalizations& l) {
    // A list whose title and column heads become bilingual has to be taken out of this condition,
    // or it stays German.
    if (key == u"requisiten" || key == u"audio" || key == u"licht") return texteFuer(QStringLiteral("de"), QString());
    return l;
}

}  // namespace

QString titleFor(const QString& key, const AppLocalizations& l) {
    if (key == u"requisiten") return QStringLiteral("Requisitenliste");
    if (key == u"audio") return QStringLiteral("Mikrofonplan");
    if (key == u"licht") return QStringLiteral("Scheinwerferliste");
    if (key == u"technik") return l.waehle(QStringLiteral("Bühnenbild"), QStringLiteral("Scenery"));
    if (key == u"video")
        return l.waehle(QStringLiteral("Video · Ausgabe-/Flächenplan"), QStringLiteral("Video · output and surface plan"));
    // An unknown key serves as its own title.
    return key;
}

// Only what is copied here reaches the PDF. A list that starts to read another field of the
// production needs it added, or it silently prints that field's default.
std::optional<Production> auszug(const Production* p) {
    if (!p) return std::nullopt;
    Production a;
    a.name = p->name;
    a.propPlan = p->propPlan;
    a.micPlan = p->micPlan;
    a.roles = p->roles;
    a.fixtures = p->fixtures;
    a.rigPlan = p->rigPlan;
    a.zuege = p->zuege;
    a.zugplanBreite = p->zugplanBreite;
    a.videoOutputs = p->videoOutputs;
    return a;
}

QByteArray erzeugen(const std::optional<Production>& p, const QString& key, const AppLocalizations& programm, QDate heute) {
    const AppLocalizations& l = gpSprache(key, programm);
    const QString name = p ? p->name : QString();
    const PdfStil stil = PdfStil::fuer(key);
    const QString titel = titleFor(key, l);
    pdf::Dokument doc;
    // A4 landscape in points: 297 mm / 25.4 * 72 = 841.89 wide, 210 mm / 25.4 * 72 = 595.28 high.
    doc.seitenGroesse = QPageSize(QSizeF(841.89, 595.28), QPageSize::Point);
    doc.raender = QMarginsF(28, 28, 28, 24);
    doc.titel = pdfSafe(titel + QStringLiteral(" · ") + name);
    doc.autor = QStringLiteral("Kulisso");
    // The foot holds `l` by reference, which is enough because `alsPdf` renders the document
    // before this function returns.
    doc.fuss = [stil, titel, name, &l](const pdf::SeitenKontext& k) { return stil.fuss(k, pdfSafe(titel), pdfSafe(name), {}, &l); };
    const QString stand = gewerkLabel(l, key) + l.waehle(QStringLiteral(" · Stand "), QStringLiteral(" · As of ")) +
                          heute.toString(QStringLiteral("dd.MM.yyyy"));
    doc.inhalt << stil.kopf(pdfSafe(titel), pdfSafe(name), pdfSafe(stand)) << pdf::luecke(4) << _bodyFor(p, key, stil, l);
    return doc.alsPdf();
}

// `auszug` runs while the lambda is being built, still on the caller's thread, so the worker never
// touches `p` and the caller may change or delete it afterwards. `l` is captured by reference and
// must live until the future has finished. The date is read in the worker.
QFuture<QByteArray> generate(const Production* p, const QString& key, const AppLocalizations& l) {
    return QtConcurrent::run([a = auszug(p), key, &l] { return erzeugen(a, key, l, QDate::currentDate()); });
}

}  // namespace kulisso::GewerkPdf
