/*
 * Turns merge conflicts into readable text and into rehearsal notes that keep the value that gave
 * way. konfliktNotizenAnhaengen drives it: for each conflict konfliktNotiz derives an id from the
 * conflict's content and has konfliktText write the sentence, and notes whose id is already there
 * are dropped. The JSON helpers at the top answer missing or wrongly typed data with null or an
 * empty string, so odd input shortens the text instead of throwing. To report what a merge added,
 * take konfliktNotizIds before it and pass them to neueKonfliktNotizen afterwards.
 */
#include "utils/zusammenarbeit/abgleich_konflikt.h"

#include "l10n/app_localizations.h"

#include <QSet>

namespace kulisso {

namespace {

// Null stands for a map that is no object, a missing key and a value that is no array alike. The
// pointer refers into map and holds until map changes.
const Json* konfliktListe(const Json& map, const char* key) {
    if (!map.is_object()) return nullptr;
    const auto it = map.find(key);
    return it != map.end() && it->is_array() ? &*it : nullptr;
}

std::string konfliktTextFeld(const Json& rec, const char* key) {
    if (!rec.is_object()) return {};
    const auto it = rec.find(key);
    return it != rec.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Accepts the null that konfliktListe may return, so the two can be chained without a check
// between them.
const Json* konfliktDatensatz(const Json* liste, const std::string& id) {
    if (!liste) return nullptr;
    for (const Json& e : *liste)
        if (e.is_object() && konfliktTextFeld(e, "id") == id) return &e;
    return nullptr;
}

QString konfliktWert(const Json& v, bool kurz) {
    QString t = v.is_null() ? tr2(QStringLiteral("(leer)"), QStringLiteral("(empty)"))
                : v.is_string() ? QString::fromStdString(v.get<std::string>())
                                : QString::fromStdString(v.dump());
    // The ellipsis counts towards the limit: a text of 81 characters becomes 79 plus the ellipsis,
    // 80 in all, while one of exactly 80 stays whole.
    if (kurz && t.size() > 80) t = t.left(79) + QChar(0x2026);
    return tr2(QStringLiteral("„"), QStringLiteral("“")) + t + tr2(QStringLiteral("“"), QStringLiteral("”"));
}

QString konfliktFeldName(const std::string& feld) {
    static const std::pair<const char*, std::pair<const char*, const char*>> namen[] = {
        {"title", {"Titel", "title"}}, {"num", {"Nummer", "number"}}, {"notes", {"Notizen", "notes"}},
        {"text", {"Text", "text"}},    {"name", {"Name", "name"}},    {"status", {"Status", "status"}}};
    for (const auto& [k, n] : namen)
        if (feld == k) return tr2(QString::fromUtf8(n.first), QString::fromUtf8(n.second));
    // Names outside the table pass through unchanged, and so do dotted paths into nested values,
    // such as notes.0.
    return QString::fromStdString(feld);
}

// "Cue 12 „Auftritt“", "Szene „Eins“", or the list and what names the record. A record
// the merge deleted is no longer in `ergebnis`: it names itself from the value kept.
QString konfliktWas(const MergeKonflikt& k, const Json& ergebnis) {
    const Json* szenen = konfliktListe(ergebnis, "scenes");
    // With an empty feld the conflict is about a whole record and verliert is that record;
    // otherwise verliert is a single field's value and cannot name anything.
    const Json* verloren = k.verliert.is_object() && k.feld.empty() ? &k.verliert : nullptr;
    const QString auf = tr2(QStringLiteral("„"), QStringLiteral("“")), zu = tr2(QStringLiteral("“"), QStringLiteral("”"));
    const auto inZeichen = [&](const std::string& t) { return auf + QString::fromStdString(t) + zu; };
    if (k.liste == "cues") {
        const Json* szene = konfliktDatensatz(szenen, k.eltern);
        const Json* cue = szene ? konfliktDatensatz(konfliktListe(*szene, "cues"), k.id) : nullptr;
        if (!cue) cue = verloren;
        QString r = QStringLiteral("Cue");
        if (cue) {
            const std::string num = konfliktTextFeld(*cue, "num"), titel = konfliktTextFeld(*cue, "title");
            if (!num.empty()) r += QLatin1Char(' ') + QString::fromStdString(num);
            // When the title itself is in conflict, it is left out here because konfliktText
            // quotes both titles anyway.
            if (!titel.empty() && k.feld != "title") r += QLatin1Char(' ') + inZeichen(titel);
        }
        if (szene && !konfliktTextFeld(*szene, "title").empty())
            r += tr2(QStringLiteral(" (Szene "), QStringLiteral(" (scene ")) + inZeichen(konfliktTextFeld(*szene, "title")) +
                 QLatin1Char(')');
        return r;
    }
    if (k.liste == "scenes") {
        const Json* szene = konfliktDatensatz(szenen, k.id);
        if (!szene) szene = verloren;
        const std::string titel = szene ? konfliktTextFeld(*szene, "title") : std::string();
        return tr2(QStringLiteral("Szene"), QStringLiteral("Scene")) +
               (titel.empty() || k.feld == "title" ? QString() : QLatin1Char(' ') + inZeichen(titel));
    }
    if (k.liste == "name") return tr2(QStringLiteral("Name der Produktion"), QStringLiteral("Production name"));
    if (k.liste == "cueNummern")
        return tr2(QStringLiteral("Cue-Nummerierung "), QStringLiteral("Cue numbering ")) + inZeichen(k.id);
    if (k.liste == "tafelBudget") return tr2(QStringLiteral("Budget der Tafel "), QStringLiteral("Whiteboard budget ")) + inZeichen(k.id);
    if (k.liste == "tafelMassstab") return tr2(QStringLiteral("Maßstab der Tafel "), QStringLiteral("Whiteboard scale ")) + inZeichen(k.id);
    // Without an id the conflict concerns no record in a list but a value directly in the
    // production, so the key itself is its name.
    if (k.id.empty()) return tr2(QStringLiteral("Einstellung "), QStringLiteral("setting ")) + QString::fromStdString(k.liste);
    const Json* rec = konfliktDatensatz(konfliktListe(ergebnis, k.liste.c_str()), k.id);
    if (!rec) rec = verloren;
    std::string name;
    // The first non-empty of these fields names the record. The field in conflict is passed over,
    // since its two values follow in the text.
    for (const char* f : {"title", "name", "text", "label"})
        if (rec && name.empty() && f != k.feld) name = konfliktTextFeld(*rec, f);
    return tr2(QStringLiteral("Eintrag in "), QStringLiteral("entry in ")) + QString::fromStdString(k.liste) +
           (name.empty() ? QString() : QLatin1Char(' ') + auf + QString::fromStdString(name).left(60) + zu);
}

// The fields of a record that one side changed since the base (all of a record the
// base lacks), as "Titel „x“, notes „y“".
QString konfliktAenderungen(const Json& rec, const Json& basis, bool kurz) {
    QStringList teile;
    if (rec.is_object())
        for (auto it = rec.begin(); it != rec.end(); ++it) {
            if (it.key() == "id") continue;
            const auto alt = basis.is_object() ? basis.find(it.key()) : basis.end();
            // Compares the written form, so 1 and 1.0 count as different although == on the values
            // would call them equal.
            if (basis.is_object() && alt != basis.end() && alt->dump() == it->dump()) continue;
            // Without a base every field would count as changed; null and empty strings are left
            // out because they carry nothing worth restoring.
            if (!basis.is_object() && (it->is_null() || (it->is_string() && it->get_ref<const std::string&>().empty())))
                continue;
            teile << konfliktFeldName(it.key()) + QLatin1Char(' ') + konfliktWert(*it, kurz);
        }
    return teile.join(QStringLiteral(", "));
}

// A 64-bit FNV-1a of the text, as 16 hex digits.
QString konfliktAbdruck(const std::string& text) {
    quint64 h = 0xcbf29ce484222325ull;
    // Read as unsigned char: where char is signed, bytes from 0x80 up would be sign-extended and
    // give another hash than on other platforms.
    for (unsigned char c : text) {
        h ^= c;
        // The product wraps modulo 2^64, which is defined for unsigned types and part of the hash.
        h *= 0x100000001b3ull;
    }
    // Padding keeps leading zeros, so the length is constant. For an empty text the loop does
    // nothing and the result is the start value, cbf29ce484222325.
    return QString::number(h, 16).rightJustified(16, QLatin1Char('0'));
}

QString konfliktNotizId(const MergeKonflikt& k) {
    const char trenner = '\x1f';
    // The separator keeps neighbouring parts apart: without it, "ab" then "c" and "a" then "bc"
    // would give the same key. The host names are not part of it, so two computers get the same id
    // even where their wording differs. The kind of conflict enters as its enum number, so
    // renumbering Art would change the ids.
    std::string schluessel = k.liste + trenner + k.eltern + trenner + k.id + trenner + k.feld + trenner +
                             std::to_string(int(k.art)) + trenner + k.gewinnt.dump() + trenner + k.verliert.dump();
    return QLatin1String(kKonfliktNotizVorsilbe) + konfliktAbdruck(schluessel);
}

}  // namespace

bool istKonfliktNotiz(const QString& id) { return id.startsWith(QLatin1String(kKonfliktNotizVorsilbe)); }

QStringList konfliktNotizIds(const Json& produktion) {
    QStringList r;
    if (const Json* notizen = konfliktListe(produktion, "rehearsalNotes"))
        for (const Json& n : *notizen) {
            const QString id = QString::fromStdString(konfliktTextFeld(n, "id"));
            if (istKonfliktNotiz(id)) r << id;
        }
    return r;
}

QStringList neueKonfliktNotizen(const Json& produktion, const QStringList& vorher) {
    // Looked up in a set: a production keeps its conflict notes until someone deletes
    // them (a merge without a shared state adds one per value that gave way), and this
    // runs after every merge, on the live session's side on the GUI thread.
    const QSet<QString> alt(vorher.cbegin(), vorher.cend());
    QStringList r;
    if (const Json* notizen = konfliktListe(produktion, "rehearsalNotes"))
        for (const Json& n : *notizen) {
            const QString id = QString::fromStdString(konfliktTextFeld(n, "id"));
            if (istKonfliktNotiz(id) && !alt.contains(id)) r << QString::fromStdString(konfliktTextFeld(n, "text"));
        }
    return r;
}

QString letzterAndererSchreiber(const Json& datei, const QString& eigeneMid) {
    if (!datei.is_object()) return {};
    const auto rollen = datei.find("_collabRoles");
    if (rollen == datei.end() || !rollen->is_object()) return {};
    // Starts below 0 so that a claim without an integer ts, which counts as 0, can still be chosen
    // when there is no newer one. Of equal times the first one met stays.
    qint64 neuester = -1;
    QString host;
    for (const Json& a : *rollen) {
        if (!a.is_object() || QString::fromStdString(konfliktTextFeld(a, "mid")) == eigeneMid) continue;
        const auto ts = a.find("ts");
        const qint64 wann = ts != a.end() && ts->is_number_integer() ? ts->get<qint64>() : 0;
        if (wann > neuester) {
            neuester = wann;
            host = QString::fromStdString(konfliktTextFeld(a, "host"));
        }
    }
    return host;
}

QString konfliktText(const MergeKonflikt& k, const Json& ergebnis, const QString& hier, const QString& dort, bool kurz,
                     bool mineIstHier) {
    const QString dieser = tr2(QStringLiteral("dieser Rechner"), QStringLiteral("this computer"));
    const QString anderer = tr2(QStringLiteral("anderer Rechner"), QStringLiteral("another computer"));
    const auto von = [](const QString& host, const QString& sonst) {
        return QStringLiteral(" (") + (host.isEmpty() ? sonst : host) + QLatin1Char(')');
    };
    // The two sides as the text names them: mine's and theirs'.
    const QString meins = von(hier, mineIstHier ? dieser : anderer), ihres = von(dort, mineIstHier ? anderer : dieser);
    QString r = tr2(QStringLiteral("Abgleich-Konflikt: "), QStringLiteral("Sync conflict: ")) + konfliktWas(k, ergebnis);
    if (k.art == MergeKonflikt::Art::dortGeloescht || k.art == MergeKonflikt::Art::hierGeloescht) {
        const bool dortGeloescht = k.art == MergeKonflikt::Art::dortGeloescht;
        // For a deletion, verliert is the record as the other side had edited it; set against
        // basis, it yields just that side's changes.
        const QString aenderung = konfliktAenderungen(k.verliert, k.basis, kurz);
        r += tr2(QStringLiteral(" wurde gelöscht"), QStringLiteral(" was deleted")) + (dortGeloescht ? ihres : meins) +
             QLatin1Char('.');
        // If the other side changed nothing that can be listed, the text ends with who deleted the
        // record.
        if (!aenderung.isEmpty())
            r += tr2(QStringLiteral(" Die Änderung"), QStringLiteral(" The change")) + (dortGeloescht ? meins : ihres) +
                 tr2(QStringLiteral(" steht nur in dieser Notiz: "), QStringLiteral(" is kept only in this note: ")) +
                 aenderung + QLatin1Char('.');
        return r;
    }
    // Decides which side's name goes with which value. If mine gave way on the title of cue 12 in
    // an untitled scene, with no host names known, the English text reads: Sync conflict: Cue 12,
    // title. Now in force: “B” (another computer). Overwritten: “A” (this computer).
    const bool meinesGilt = !k.meinesGabNach();
    if (!k.feld.empty()) r += QStringLiteral(", ") + konfliktFeldName(k.feld);
    r += tr2(QStringLiteral(". Gilt jetzt: "), QStringLiteral(". Now in force: ")) + konfliktWert(k.gewinnt, kurz) +
         (meinesGilt ? meins : ihres);
    r += tr2(QStringLiteral(". Überschrieben: "), QStringLiteral(". Overwritten: ")) + konfliktWert(k.verliert, kurz) +
         (meinesGilt ? ihres : meins) + QLatin1Char('.');
    return r;
}

RehearsalNote konfliktNotiz(const MergeKonflikt& k, const Json& ergebnis, const KonfliktSeiten& seiten) {
    RehearsalNote n;
    n.id = konfliktNotizId(k);
    // Uncut (kurz is false), because the note is there to give the lost value back in full.
    n.text = konfliktText(k, ergebnis, seiten.hier, seiten.dort, false, seiten.mineIstHier);
    n.category = QStringLiteral("allgemein");
    // Ties the note to its cue and scene. For a cue, eltern holds the scene's id; conflicts in
    // other lists stay without a link.
    if (k.liste == "cues") {
        n.cueId = QString::fromStdString(k.id);
        n.sceneId = QString::fromStdString(k.eltern);
    } else if (k.liste == "scenes") {
        n.sceneId = QString::fromStdString(k.id);
    }
    return n;
}

void konfliktNotizenAnhaengen(Json& ergebnis, const MergeKonflikte& konflikte, const QString& hier, const QString& dort,
                              bool mineIstHier) {
    if (konflikte.empty() || !ergebnis.is_object()) return;
    const QStringList vorhanden = konfliktNotizIds(ergebnis);
    QSet<QString> da(vorhanden.cbegin(), vorhanden.cend());
    // Collected apart from ergebnis, which konfliktNotiz still reads for names, and so that
    // ergebnis stays untouched when no note is new.
    Json neu = Json::array();
    for (const MergeKonflikt& k : konflikte) {
        const RehearsalNote n = konfliktNotiz(k, ergebnis, {hier, dort, mineIstHier});
        if (da.contains(n.id)) continue;
        // Also catches two conflicts of the same batch that lead to the same id.
        da.insert(n.id);
        neu.push_back(n.toJson());
    }
    if (neu.empty()) return;
    // The [] creates a missing key as null; the next line turns that, or any other value that is
    // no array, into an empty list.
    Json& notizen = ergebnis["rehearsalNotes"];
    if (!notizen.is_array()) notizen = Json::array();
    for (Json& n : neu) notizen.push_back(std::move(n));
}

}  // namespace kulisso
