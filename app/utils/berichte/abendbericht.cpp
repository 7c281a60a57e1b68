/*
 * Picks and reshapes the people, cast entries and incident items of an evening report by fixed
 * rules. The functions work on the production, report or contact passed in and keep nothing of
 * their own. One of them edits the report in place; the others return copies, an index or text. A
 * report person is tied to a house contact by the contact's id, which is how ticking finds the
 * entry again.
 */
#include "utils/berichte/abendbericht.h"

#include <algorithm>

namespace kulisso {

namespace {

bool leer(const QString& t) { return t.trimmed().isEmpty(); }

// A letter of a word as the department words are written: a to z, ä, ö, ü and ß.
bool wortZeichen(QChar c) {
    // Capitals are left out because the role is lower-cased before it is searched.
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || u == u'ä' || u == u'ö' || u == u'ü' || u == u'ß';
}

bool ganzesWort(const QString& text, const QString& wort) {
    for (qsizetype i = text.indexOf(wort); i >= 0; i = text.indexOf(wort, i + 1)) {
        const qsizetype ende = i + wort.size();
        // Both neighbours must be non-letters or the edge of the text: "ton" is found in
        // "ton/video" but not in "tontechnik", where a "t" follows.
        if ((i == 0 || !wortZeichen(text[i - 1])) && (ende == text.size() || !wortZeichen(text[ende]))) return true;
    }
    return false;
}

}  // namespace

QList<ReportPerson> meisterVorlage(const Production& production, const QString& heute) {
    const ShowReport* vorlage = nullptr;
    for (const ShowReport& r : production.showReports) {
        // Days are compared as text, so their text order has to be their calendar order. A report
        // of the day `heute` itself does not count as earlier.
        if (!(r.date < heute) || r.personal.isEmpty()) continue;
        // The latest day wins; of equal days the first in the list.
        if (!vorlage || vorlage->date < r.date) vorlage = &r;
    }
    if (!vorlage) return {};
    QList<ReportPerson> aus;
    // The loop variable is a copy, so emptying the substitute leaves the earlier report as it was.
    for (ReportPerson p : vorlage->personal) {
        p.vertretung.clear();
        aus.append(p);
    }
    return aus;
}

QString meisterGewerk(const ReportPerson& person) {
    if (!leer(person.gewerk)) return person.gewerk;
    static const std::pair<const char16_t*, const char*> woerter[] = {
        {u"beleuchtung", "licht"},  {u"licht", "licht"},       {u"lichttechnik", "licht"},    {u"ton", "audio"},
        {u"tontechnik", "audio"},   {u"audio", "audio"},       {u"sound", "audio"},           {u"video", "video"},
        {u"technik", "technik"},    {u"bühnentechnik", "technik"}, {u"bühne", "technik"},     {u"bühnenmeister", "technik"},
        {u"maschinerie", "technik"}, {u"requisite", "requisiten"}, {u"requisiten", "requisiten"},
    };
    const QString rolle = person.role.toLower();
    // The order of the table decides, not the order in the role: "Ton und Licht" gives "licht", as
    // that word is tried before "ton".
    for (const auto& [wort, gewerk] : woerter)
        if (ganzesWort(rolle, QString::fromUtf16(wort))) return QString::fromLatin1(gewerk);
    return {};
}

QList<Contact> meisterAmHaus(const QList<Contact>& kontakte) {
    QList<Contact> aus;
    for (const Contact& k : kontakte)
        if (!leer(k.name) || !leer(k.role)) aus.append(k);
    return aus;
}

std::optional<qsizetype> meisterImDienst(const ShowReport& bericht, const Contact& kontakt) {
    for (qsizetype i = 0; i < bericht.personal.size(); ++i)
        if (bericht.personal[i].kontaktId == kontakt.id) return i;
    return std::nullopt;
}

void meisterUmschalten(ShowReport& bericht, const Contact& kontakt) {
    if (const auto i = meisterImDienst(bericht, kontakt)) {
        bericht.personal.removeAt(*i);
        return;
    }
    ReportPerson p;
    p.role = kontakt.role.trimmed();
    p.name = kontakt.name.trimmed();
    p.gewerk = kontakt.gewerk;
    p.kontaktId = kontakt.id;
    // Without this flag the new entry would be missing from `meisterImBericht`.
    p.dienst = true;
    bericht.personal.append(p);
}

QList<ReportCastEntry> besetzungBesonderes(const ShowReport& bericht) {
    QList<ReportCastEntry> aus;
    for (const ReportCastEntry& e : bericht.cast)
        if (!e.artWirksam().isEmpty()) aus.append(e);
    return aus;
}

QList<ReportPerson> meisterImBericht(const ShowReport& bericht) {
    QList<ReportPerson> aus;
    for (const ReportPerson& p : bericht.personal)
        if (p.dienst && (!leer(p.name) || !leer(p.role))) aus.append(p);
    return aus;
}

VorfallTeile vorfallZerlegen(const QString& eintrag) {
    static const QString trenner = QStringLiteral(" — ");
    const qsizetype i = eintrag.indexOf(trenner);
    // Covers both a missing separator (-1) and one at the very start (0).
    if (i <= 0) return {QString(), eintrag};
    QString zeit = eintrag.left(i);
    // From "20:14 · 2 · Szene / Q2" the cut at the first middle dot leaves "20:14 ", trimmed on
    // return. Any later " — " stays in the text, since only the first one splits.
    const qsizetype punkt = zeit.indexOf(QChar(0x00B7));
    if (punkt >= 0) zeit.truncate(punkt);
    return {zeit.trimmed(), eintrag.mid(i + trenner.size()).trimmed()};
}

}  // namespace kulisso
