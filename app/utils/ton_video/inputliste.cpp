/*
 * Works out what is plugged into which stage box, turns spreadsheet rows into inputs and proposes
 * the next row. The occupancy from stageboxBelegung points into the Production it was given, so
 * that object must outlive it and stay unchanged meanwhile; doppeltGesteckt reads collisions from
 * it and hands back ids. An import runs from inputKopfzeile, which finds the header, through
 * inputSpalten, which maps fields to columns, to eingaengeAusTabelle, which builds the rows.
 * Reading the file is a separate step, inputTabelleLesen, that delivers raw rows.
 */
#include "utils/ton_video/inputliste.h"

#include "utils/austausch/lese_fehler.h"
#include "utils/austausch/tabelle_lesen.h"
#include "utils/dateien/eingabe_lesen.h"
#include "utils/gewerk/namen.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QHash>
#include <QPromise>
#include <QRegularExpression>
#include <QSet>

namespace kulisso {

bool gleicheBox(const QString& a, const QString& b) { return _gleicherPlatz(a, b); }

// Zero and negative numbers pass here, so stageboxBelegung checks the range itself. "05" and "+5"
// both give 5 and so meet on one socket, while "A5" gives none.
std::optional<int64_t> buchseNr(const QString& text) {
    static const QRegularExpression zahl(QStringLiteral("^[+-]?[0-9]+$"));
    const QString t = text.trimmed();
    if (!zahl.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok) return std::nullopt;  // beyond 64 bits: no socket
    return v;
}

namespace {

// Rounds up to a multiple of eight, with a floor: for a minimum of 16, 0 and 9 give 16, and 17
// gives 24.
int64_t aufAchtel(int64_t h, int64_t mindestens) {
    const int64_t r = h <= 0 ? 0 : ((h + 7) / 8) * 8;
    return std::max(r, mindestens);
}

// Unlike buchseNr this takes the number at the end of the text: "A12" and "Out 12" give 12, "12
// left" gives none.
std::optional<int64_t> ausgangNr(const QString& text) {
    static const QRegularExpression ende(QStringLiteral("([0-9]+)\\s*$"));
    const QRegularExpressionMatch m = ende.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    bool ok = false;
    const qlonglong v = m.captured(1).toLongLong(&ok);
    return ok ? std::optional<int64_t>(v) : std::nullopt;
}

}  // namespace

QList<BoxBelegung> stageboxBelegung(const Production& p) {
    // Each name's key is made once and the rows are grouped by it, so a list of
    // hundreds of rows costs one pass, not one per box.
    QStringList namen;
    QSet<QString> schluessel;
    QHash<QString, const Stagebox*> boxen;
    for (const Stagebox& b : p.stageboxen) {
        const QString k = _boxSchluessel(b.name);
        namen << b.name;
        schluessel.insert(k);
        // When a name is repeated the first box stands; the pointer refers to the element inside
        // p, not to a copy.
        if (!boxen.contains(k)) boxen.insert(k, &b);
    }
    QHash<QString, QList<const TonEingang*>> eingaenge;
    QHash<QString, QList<const TonAusgang*>> ausgaenge;
    // Returns the key a row is filed under and adds a box name not seen before. A blank name is
    // not added.
    const auto sammeln = [&](const QString& name) {
        const QString n = name.trimmed();
        const QString k = n.toLower();
        if (!n.isEmpty() && !schluessel.contains(k)) {
            schluessel.insert(k);
            namen << n;
        }
        return k;
    };
    for (const TonEingang& e : p.inputliste) eingaenge[sammeln(e.stagebox)].append(&e);
    for (const TonAusgang& a : p.ausgaenge) ausgaenge[sammeln(a.stagebox)].append(&a);

    QList<BoxBelegung> r;
    for (const QString& n : namen) {
        const QString k = _boxSchluessel(n);
        BoxBelegung b;
        b.name = n;
        b.box = boxen.value(k);
        int64_t h = 0;
        for (const TonEingang* e : eingaenge.value(k)) {
            const std::optional<int64_t> nr = buchseNr(e->buchse);
            if (nr && *nr >= 1 && *nr <= kBoxBuchsenMax) {
                b.eingaengeAnBuchse[*nr].append(e);
                h = std::max(h, *nr);
            } else {
                b.ohneBuchse.append(e);
            }
        }
        // A listed box keeps its own count unless a row sits higher: 16 sockets and a row on 20
        // give 20. A name known from rows alone is rounded: 20 gives 24, and no numbered row gives
        // 16.
        b.buchsen = std::min(b.box ? std::max(b.box->buchsen, h) : aufAchtel(h, 16), kBoxBuchsenMax);
        int64_t z = 0;
        const QList<const TonAusgang*> aus = ausgaenge.value(k);
        for (const TonAusgang* a : aus) {
            const std::optional<int64_t> nr = ausgangNr(a->buchse);
            if (nr && *nr >= 1 && *nr <= kBoxAusgaengeMax) {
                b.ausgaengeAnNummer[*nr].append(a);
                z = std::max(z, *nr);
            } else {
                b.ausgaengeOhneNummer.append(a);
            }
        }
        // A listed box without outputs is treated like an unlisted name: output rows give it at
        // least eight cells, even if none has a number, and without such rows it gets none.
        if (b.box && b.box->ausgaenge >= 1) b.ausgaenge = std::max(b.box->ausgaenge, z);
        else b.ausgaenge = !aus.isEmpty() ? aufAchtel(z, 8) : 0;
        b.ausgaenge = std::min(b.ausgaenge, kBoxAusgaengeMax);
        r << b;
    }
    return r;
}

// Collects the whole group, not just the later inputs. Rows in ohneBuchse take no part.
QSet<QString> doppeltGesteckt(const QList<BoxBelegung>& belegung) {
    QSet<QString> r;
    for (const BoxBelegung& b : belegung)
        for (const QList<const TonEingang*>& gruppe : b.eingaengeAnBuchse)
            if (gruppe.size() >= 2)
                for (const TonEingang* e : gruppe) r.insert(e->id);
    return r;
}

QSet<QString> doppeltGesteckt(const Production& p) {
    return doppeltGesteckt(stageboxBelegung(p));
}

// Two passes, because the first holder of a channel turns out to be a duplicate once later rows
// are counted. A blank channel is not counted, so its lookup gives 0.
QSet<QString> doppelterKanal(const Production& p) {
    QHash<QString, int> zahl;
    for (const TonEingang& e : p.inputliste)
        if (const QString k = e.kanal.trimmed(); !k.isEmpty()) ++zahl[k];
    QSet<QString> r;
    for (const TonEingang& e : p.inputliste)
        if (zahl.value(e.kanal.trimmed()) > 1) r.insert(e.id);
    return r;
}

namespace {

// Umlauts are spelled out before the filter, which would otherwise drop them: "Gerät" becomes
// "geraet". The words in synonyme must be written in this form to match.
QString kopfNormal(const QString& t) {
    QString x = t.toLower();
    x.replace(QStringLiteral("ä"), QStringLiteral("ae"))
        .replace(QStringLiteral("ö"), QStringLiteral("oe"))
        .replace(QStringLiteral("ü"), QStringLiteral("ue"));
    QString r;
    for (const QChar c : x)
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) r.append(c);
    return r;
}

// The order decides which field claims a column first: buchse stands before stagebox and kanal, so
// "Stagebox Input" is taken as the socket, not as the box or the channel.
const QList<std::pair<QString, QStringList>>& synonyme() {
    static const QList<std::pair<QString, QStringList>> t{
        {"buchse", {"buchse", "socket", "port", "anschluss", "stageboxinput", "stageboxin", "boxinput", "sbin"}},
        {"stagebox", {"stagebox", "box", "multicore", "sb"}},
        {"phantom", {"48v", "phantom", "48"}},
        {"mikrofon", {"mikrofon", "mikro", "mic", "microphone", "mikrophon"}},
        {"stativ", {"stativ", "stand", "klammer"}},
        {"notiz", {"notiz", "note", "notes", "bemerkung", "kommentar", "info", "insert"}},
        {"platz", {"platz", "position", "player"}},
        {"quelle", {"quelle", "source", "instrument", "name", "bezeichnung", "signal"}},
        {"kanal", {"kanal", "channel", "ch", "input", "in", "nr", "no"}},
    };
    return t;
}

}  // namespace

QMap<QString, int> inputSpalten(const QStringList& zellen) {
    QStringList normal;
    for (const QString& z : zellen) normal << kopfNormal(z);
    QMap<QString, int> r;
    QSet<int> belegt;
    for (const auto& [schluessel, woerter] : synonyme()) {
        int treffer = -1;
        // An exact match anywhere in the row beats a partial one further left.
        for (int i = 0; i < normal.size() && treffer < 0; ++i)
            if (!belegt.contains(i) && woerter.contains(normal[i])) treffer = i;
        for (int i = 0; i < normal.size() && treffer < 0; ++i) {
            if (belegt.contains(i) || normal[i].isEmpty()) continue;
            // Words of one or two letters count as exact matches alone; otherwise "in" would claim
            // a header such as "Line".
            for (const QString& w : woerter)
                if (w.size() >= 3 && normal[i].contains(w)) {
                    treffer = i;
                    break;
                }
        }
        if (treffer >= 0) {
            r.insert(schluessel, treffer);
            belegt.insert(treffer);
        }
    }
    return r;
}

// Two columns are required because a title can hit one by chance: "Input list" contains "input"
// and yields kanal.
std::optional<int> inputKopfzeile(const QList<QStringList>& zeilen) {
    for (int i = 0; i < std::min<qsizetype>(5, zeilen.size()); ++i)
        if (inputSpalten(zeilen[i]).size() >= 2) return i;
    return std::nullopt;
}

bool phantomAn(const QString& zelle) {
    static const QSet<QString> ja{"x", "ja", "j", "yes", "y", "1", "48v", "48", "on", "an", "true", "✓", "✔"};
    // The check marks need the first lookup, since kopfNormal strips them.
    return ja.contains(zelle.trimmed().toLower()) || ja.contains(kopfNormal(zelle));
}

QList<TonEingang> eingaengeAusTabelle(const QList<QStringList>& zeilen) {
    QList<TonEingang> r;
    const std::optional<int> kopf = inputKopfzeile(zeilen);
    if (!kopf) return r;
    const QMap<QString, int> spalten = inputSpalten(zeilen[*kopf]);
    static const QRegularExpression boxMitBuchse(QStringLiteral("^(.*?\\S)\\s*[-/:·.\\s]\\s*([0-9]+)$"));
    for (qsizetype i = *kopf + 1; i < zeilen.size(); ++i) {
        const QStringList& z = zeilen[i];
        // An unrecognised column, or a row too short to reach it, gives an empty text.
        auto text = [&](const char* k) {
            const int c = spalten.value(QLatin1String(k), -1);
            return c >= 0 && c < z.size() ? z[c].trimmed() : QString();
        };
        TonEingang e;
        e.kanal = text("kanal");
        e.quelle = text("quelle");
        e.mikrofon = text("mikrofon");
        e.stativ = text("stativ");
        e.stagebox = text("stagebox");
        e.buchse = text("buchse");
        e.notiz = text("notiz");
        e.platz = text("platz");
        e.phantom = phantomAn(text("phantom"));
        if (e.buchse.isEmpty()) {
            const QRegularExpressionMatch m = boxMitBuchse.match(e.stagebox);
            // The box part must itself contain a digit: "SB1-12" becomes box SB1 and socket 12,
            // while "Stagebox 1" stays whole, since "Stagebox" has none.
            if (m.hasMatch() && m.captured(1).contains(QRegularExpression(QStringLiteral("[0-9]")))) {
                e.stagebox = m.captured(1).trimmed();
                e.buchse = m.captured(2);
            }
        }
        // Phantom is not part of the test, so a row with nothing but that mark is dropped.
        const bool leer = e.kanal.isEmpty() && e.quelle.isEmpty() && e.mikrofon.isEmpty() && e.stativ.isEmpty() &&
                          e.stagebox.isEmpty() && e.buchse.isEmpty() && e.notiz.isEmpty() && e.platz.isEmpty();
        if (!leer) r << e;
    }
    return r;
}

QFuture<TabellenLesung> inputTabelleLesen(const QString& pfad) {
    return tabelleImHintergrund([pfad](const TabellenFortschritt& fortschritt) {
        TabellenLesung r;
        r.zeilen = tabelleDateiLesen(pfad, {}, fortschritt);
        return r;
    });
}

TonEingang naechsterEingang(const Production& p) {
    TonEingang e;
    int64_t hoechster = 0;
    for (const TonEingang& x : p.inputliste) {
        bool ok = false;
        const qlonglong v = x.kanal.trimmed().toLongLong(&ok);
        if (ok && v > hoechster) hoechster = v;
    }
    // With no positive numeric channel the count begins at 1. The largest 64-bit value is kept as
    // it is, because adding one would overflow.
    e.kanal = QString::number(hoechster < std::numeric_limits<int64_t>::max() ? hoechster + 1 : hoechster);
    e.stagebox = p.inputliste.isEmpty() ? QString() : p.inputliste.last().stagebox.trimmed();
    if (!e.stagebox.isEmpty()) {
        QSet<int64_t> belegt;
        for (const TonEingang& x : p.inputliste)
            if (gleicheBox(x.stagebox, e.stagebox))
                if (const std::optional<int64_t> n = buchseNr(x.buchse)) belegt.insert(*n);
        // With sockets 1, 2 and 4 taken this gives 3.
        int64_t b = 1;
        while (belegt.contains(b)) ++b;
        e.buchse = QString::number(b);
    }
    return e;
}

}  // namespace kulisso
