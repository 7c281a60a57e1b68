/*
 * Computes the figures, lists and short texts of a production's overview. Nearly everything is
 * derived from the data passed in and changes nothing; medienFehlt asks the file system, and some
 * texts follow the process-wide language. gewerkCueListe collects a department's cues and
 * dashboardZahlen tallies such a list, while timelineAbschnitte splits prepared rows into sections
 * and timelineHinweis puts the outcome into words. Several results hold pointers into the
 * production, so it must outlive them unchanged.
 */
#include "utils/uebersicht/uebersicht.h"

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "models/ausserhalb.h"
#include "utils/cues/reihenfolge.h"
#include "utils/dateien/dateiname.h"
#include "utils/termine/termine.h"
#include "l10n/app_localizations.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include <sys/stat.h>

namespace kulisso {

namespace {

// Adds one under `key`, remembering the order keys were first met.
void zaehlen(Zaehlung& z, QHash<QString, qsizetype>& index, const QString& key) {
    // `index` holds each key's position in `z`, so lookups need no search. It is right only as
    // long as nothing but this function adds to `z` or moves its entries.
    auto it = index.constFind(key);
    if (it == index.constEnd()) {
        index.insert(key, z.size());
        z.append({key, 1});
    } else {
        ++z[*it].second;
    }
}

// Largest count first; the stable sort leaves keys with equal counts in the order they were first
// met. It makes the positions in the matching index wrong, so it may run only after the last
// `zaehlen`.
void nachAnzahl(Zaehlung& z) {
    std::stable_sort(z.begin(), z.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
}

}  // namespace

// ---- Department cue list and tallies -----------------------------------------------

QList<UeCue> gewerkCueListe(const Production& p, const QString& gewerk) {
    // The entries point to the cues and scenes inside `p`; adding or removing scenes or cues can
    // leave them dangling.
    QList<UeCue> liste;
    for (const Scene& s : p.scenes)
        for (const Cue& c : s.cues)
            if (c.gewerk == gewerk) liste.append({&c, &s});
    // The check and the sort must share this comparison. Cues with equal numbers keep their
    // running order, since the sort is stable.
    const auto vor = [](const UeCue& a, const UeCue& b) { return vergleicheNatuerlich(a.cue->num, b.cue->num) < 0; };
    // Numbers mostly run in order already; one pass tells.
    if (!std::is_sorted(liste.begin(), liste.end(), vor)) std::stable_sort(liste.begin(), liste.end(), vor);
    return liste;
}

// A status that was not counted gives 0, the same as a known one without cues.
int DashboardZahlen::status4(const QString& s) const {
    for (const auto& [k, n] : status)
        if (k == s) return n;
    return 0;
}

DashboardZahlen dashboardZahlen(const QList<UeCue>& liste, const QStringList& sektionen) {
    DashboardZahlen z;
    z.gesamt = int(liste.size());
    QHash<QString, qsizetype> statusIndex, filterIndex, tagIndex;
    // The known statuses are entered first with 0, so they appear in a fixed order even without
    // cues. A status outside this list is appended behind them when a cue has it, and this tally
    // is not sorted by count.
    for (const QString& s : cueStatusWerte()) {
        statusIndex.insert(s, z.status.size());
        z.status.append({s, 0});
    }
    for (const UeCue& u : liste) {
        const Cue& c = *u.cue;
        zaehlen(z.status, statusIndex, c.status);
        // Brand and code form one key, joined by "|", so the same code under two brands is counted
        // apart. A missing part leaves its side of the key empty.
        for (const OrdMap<QString>& f : c.filters)
            zaehlen(z.filter, filterIndex, f.value(QStringLiteral("brand")) + u'|' + f.value(QStringLiteral("code")));
        if (!c.filterBrand.isEmpty() && !c.filterCode.isEmpty())
            zaehlen(z.filter, filterIndex, c.filterBrand + u'|' + c.filterCode);
        // Tags are counted by value alone: the same word in two of the sections adds up in one
        // entry. Sections not listed in `sektionen` are left out.
        if (!c.tagValues.isEmpty())
            for (const QString& sek : sektionen)
                if (const QStringList* werte = c.tagValues.find(sek))
                    for (const QString& w : *werte) zaehlen(z.tags, tagIndex, w);
        // A cue with both a fade-in and a fade-out counts once.
        if ((c.fadeIn && *c.fadeIn > 0) || (c.fadeOut && *c.fadeOut > 0)) ++z.fades;
    }
    nachAnzahl(z.filter);
    nachAnzahl(z.tags);
    return z;
}

int anteilProzent(int anzahl, int gesamt) {
    // Guards the division below; a share of nothing is 0 percent.
    if (gesamt < 1) return 0;
    // Whole numbers: halves go up, which is away from zero for shares that are never negative.
    return int((200LL * anzahl + gesamt) / (2LL * gesamt));
}

// Takes the digits of the first word only: "12a: Wald" gives "12", while "Akt 3" gives an empty
// text because its first word has none.
QString szenenNummer(const QString& titel) {
    const qsizetype blank = titel.indexOf(u' ');
    const QString wort = blank < 0 ? titel : titel.left(blank);
    QString ziffern;
    for (const QChar c : wort)
        if (c >= u'0' && c <= u'9') ziffern.append(c);
    return ziffern;
}

// The higher bound has to be tested first: 80 and above gets the first colour, 50 to 79 the
// second, and anything lower none.
std::optional<uint32_t> fertigFarbe(int prozent) {
    if (prozent >= 80) return 0xFF4CAF50u;
    if (prozent >= 50) return 0xFFFF9800u;
    return std::nullopt;
}

QList<GewerkFortschritt> gewerkFortschritt(const Production& p) {
    QList<GewerkFortschritt> aus;
    // Every department gets an entry in the order of `gewerkCodes()`, so a position in that list
    // is also the position in `aus`.
    for (const QString& g : gewerkCodes()) aus.append({g, 0, 0});
    for (const Scene& s : p.scenes)
        for (const Cue& c : s.cues) {
            const qsizetype i = gewerkCodes().indexOf(c.gewerk);
            // A cue whose department is not in the list counts nowhere.
            if (i < 0) continue;
            ++aus[i].alle;
            // Both "fix" and "final" count as done here, whereas `nichtFinal` accepts only
            // "final".
            if (c.status == u"fix" || c.status == u"final") ++aus[i].fertig;
        }
    // Departments without cues go last of all, because removing them earlier would shift the
    // positions used above.
    aus.removeIf([](const GewerkFortschritt& g) { return g.alle == 0; });
    return aus;
}

// ---- Quick stats --------------------------------------------------------------------

QList<SchnellZeile> schnellZeilen(const Production& p, int gesamt, int fades) {
    // A set, so a cue with several audio or video entries in the timeline counts once. Entries of
    // other types and entries without a cue do not anchor anything.
    QSet<QString> verankert;
    for (const TimelineEntry& e : p.timePlan)
        if ((e.type == u"audio" || e.type == u"video") && e.cueId && !e.cueId->isEmpty()) verankert.insert(*e.cueId);
    // Incidents come from two places: the items of every checklist of this type, and the rehearsal
    // notes taken during a show. The sum goes into one line.
    int vorfaelle = 0;
    for (const Checklist& c : p.checklists)
        if (c.type == u"vorfaelle") vorfaelle += int(c.items.size());
    for (const RehearsalNote& n : p.rehearsalNotes)
        if (n.fromShow) ++vorfaelle;
    struct Z {
        const char* key;
        const char* de;
        const char* en;
        int wert;
        // True keeps the line even at 0; the others appear only when there is something to count.
        bool immer;
    };
    // The order here is the order of the lines. `gesamt` and `fades` come from the caller and are
    // shown as given, so they must belong to the same set of cues.
    const Z alle[] = {
        {"szenen", "Szenen", "Scenes", int(p.scenes.size()), true},
        {"cues", "Cues gesamt", "Cues total", gesamt, true},
        {"verankert", "Verankerte Cues", "Anchored cues", int(verankert.size()), false},
        {"fades", "Mit Fade-Zeiten", "With fade times", fades, true},
        {"regiebuch", "Regiebuch-Marker", "Prompt book markers", int(p.textbookMarkers.size()), true},
        {"zeitmarker", "Zeit-Marker", "Time markers", int(p.timeMarkers.size()), true},
        {"vorfaelle", "Vorfälle (Vorstellung)", "Incidents (show)", vorfaelle, false},
        {"grundbuehnen", "Grundbühnen", "Stage layouts", int(p.grundbuehnen.size()), true},
        {"checklisten", "Checklisten", "Checklists", int(p.checklists.size()), true},
        {"rollen", "Rollen (Besetzung)", "Roles (cast)", int(p.roles.size()), false},
        {"mikrofone", "Mikrofone", "Microphones", int(p.micPlan.size()), false},
        {"kontakte", "Kontakte", "Contacts", int(p.contacts.size()), false},
        {"notizen", "Offene Proben-Notizen", "Open rehearsal notes", offeneNotizen(p), true},
    };
    QList<SchnellZeile> aus;
    for (const Z& z : alle)
        if (z.immer || z.wert != 0)
            aus.append({QString::fromLatin1(z.key), QString::fromUtf8(z.de), QString::fromUtf8(z.en), z.wert});
    return aus;
}

// ---- Open issues --------------------------------------------------------------------

QStringList medienPfade(const Production& p) {
    QStringList aus;
    // The set only tells repeats apart; the list keeps the paths in the order they first appear in
    // the timeline.
    QSet<QString> gesehen;
    for (const TimelineEntry& e : p.timePlan) {
        // A file on an entry without a cue is not collected.
        if (!e.cueId || e.cueId->isEmpty() || e.filePath.isEmpty()) continue;
        if (!gesehen.contains(e.filePath)) {
            gesehen.insert(e.filePath);
            aus << e.filePath;
        }
    }
    return aus;
}

// True when there is no regular file at the path: a folder counts as missing, and so does a link
// whose target is gone, since `stat` follows links. Other errors, such as a folder that may not be
// searched, give false, because they do not show that the file is absent. `errno` has to be read
// right after the failed call.
bool medienFehlt(const QString& pfad) {
    const QByteArray name = QFile::encodeName(pfad);
    struct stat st {};
    if (::stat(name.constData(), &st) == 0) return !S_ISREG(st.st_mode);
    return errno == ENOENT || errno == ENOTDIR;
}

int offeneNotizen(const Production& p) {
    return int(std::count_if(p.rehearsalNotes.begin(), p.rehearsalNotes.end(), [](const RehearsalNote& n) { return !n.done; }));
}

// A final cue with a blank title still counts as open.
int nichtFinal(const Production& p) {
    int n = 0;
    for (const Scene& s : p.scenes)
        for (const Cue& c : s.cues)
            if (c.status != u"final" || c.title.trimmed().isEmpty()) ++n;
    return n;
}

// Notes that are done are left out, so a category with none open does not appear at all.
Zaehlung notizenJeKategorie(const Production& p) {
    Zaehlung z;
    QHash<QString, qsizetype> index;
    for (const RehearsalNote& n : p.rehearsalNotes)
        if (!n.done) zaehlen(z, index, n.category);
    nachAnzahl(z);
    return z;
}

Kategorie notizKategorie(const QString& key) {
    static const QHash<QString, Kategorie> tabelle{
        {QStringLiteral("licht"), {QStringLiteral("Licht"), QStringLiteral("Lighting"), 0xFFFFD54F}},
        {QStringLiteral("regie"), {QStringLiteral("Regie"), QStringLiteral("Direction"), 0xFF90CAF9}},
        {QStringLiteral("ton"), {QStringLiteral("Ton"), QStringLiteral("Sound"), 0xFFA5D6A7}},
        {QStringLiteral("buehne"), {QStringLiteral("Bühne"), QStringLiteral("Stage"), 0xFFCE93D8}},
        {QStringLiteral("inspizient"), {QStringLiteral("Inspizient"), QStringLiteral("Stage manager"), 0xFFFFAB91}},
        {QStringLiteral("allgemein"), {QStringLiteral("Allgemein"), QStringLiteral("General"), 0xFFB0BEC5}},
    };
    // An unknown key becomes its own name in both languages and gets the colour of "allgemein".
    return tabelle.value(key, Kategorie{key, key, 0xFFB0BEC5});
}

// ---- Schedule -------------------------------------------------------------------------

std::optional<QDate> terminDatum(const QString& text) { return terminTagLesen(text); }

// Entries whose date cannot be read are dropped. The rest are sorted by date, and the result
// points into `p.schedule`.
TerminVorschau terminVorschau(const Production& p, const QDate& heute) {
    QList<std::pair<const ScheduleEntry*, QDate>> datiert;
    for (const ScheduleEntry& e : p.schedule)
        if (const std::optional<QDate> d = terminDatum(e.date)) datiert.append({&e, *d});
    std::stable_sort(datiert.begin(), datiert.end(), [](const auto& a, const auto& b) { return terminVor(*a.first, *b.first); });
    TerminVorschau v;
    for (const auto& [e, d] : datiert) {
        // The earliest premiere wins, even when it lies in the past; premiereText has a wording
        // for that case.
        if (!v.premiere && e->type == u"premiere") {
            v.premiere = e;
            v.premiereTag = d;
        }
        // Today still counts as upcoming. The loop goes on after four hits because the premiere
        // may come later than those.
        if (d >= heute && v.naechste.size() < 4) v.naechste << e;
    }
    return v;
}

// `tage` counts from today to the premiere: -1 is over, 0 is today, and anything above goes
// through the singular and plural forms.
QString premiereText(qint64 tage, bool englisch) {
    if (tage < 0) return englisch ? QStringLiteral("Premiere over") : QStringLiteral("Premiere vorbei");
    if (tage == 0) return englisch ? QStringLiteral("Premiere TODAY") : QStringLiteral("Premiere HEUTE");
    return englisch ? AppLocalizations::anzahlIn(tage, QStringLiteral("Premiere in %1 day"), QStringLiteral("Premiere in %1 days"))
                    : AppLocalizations::anzahlIn(tage, QStringLiteral("Premiere in %1 Tag"), QStringLiteral("Premiere in %1 Tagen"));
}

// Other days are written without year or leading zeros, so 5 March is "5.3.".
QString terminTag(const QDate& tag, const QDate& heute) {
    if (tag == heute) return QStringLiteral("heute");
    if (tag == heute.addDays(1)) return QStringLiteral("morgen");
    return QStringLiteral("%1.%2.").arg(tag.day()).arg(tag.month());
}

// A type that is not built in gets the common fallback colour, just as `terminLabel` falls back to
// "Termin".
uint32_t terminFarbe(const QString& typ) {
    const EingebauterTermintyp* t = eingebauterTermintyp(typ);
    return uint32_t(t ? t->farbe : kTerminFarbeSonstiges);
}

QString terminLabel(const QString& typ) {
    const EingebauterTermintyp* t = eingebauterTermintyp(typ);
    return t ? QString::fromUtf8(t->label) : QStringLiteral("Termin");
}

// ---- Tags, show control, file names -----------------------------------------------

QString protokollLabel(const QString& protokoll) {
    // A protocol that is not in the table is shown as it is written.
    for (const ScProtokoll& p : scProtokolle)
        if (p.protocol == protokoll) return p.label;
    return protokoll;
}

QString tagDateiname(const QString& tagAnzeigeText, const QString& produktion) {
    static const QString erlaubt = QStringLiteral("äöüÄÖÜß-");
    QString tag;
    // Turns a run of characters that are not allowed into a single "_": "Ton / Licht" becomes
    // "Ton_Licht". For the production "Der Sturm" the proposal is then "Ton_Licht_Der_Sturm.pdf".
    bool imLauf = false;
    for (const QChar c : tagAnzeigeText) {
        const bool gut = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || erlaubt.contains(c);
        if (gut) tag.append(c);
        else if (!imLauf) tag.append(u'_');
        imLauf = !gut;
    }
    // The production's name may hold "/" or "\": the proposal must stay one file name.
    return erlaubterDateiname(tag + u'_' + QString(produktion).replace(u' ', u'_') + QStringLiteral(".pdf"));
}

QString sicherheitDateiname(const QString& produktion) {
    return erlaubterDateiname(QStringLiteral("Sicherheit_") + QString(produktion).replace(u' ', u'_') +
                              QStringLiteral(".pdf"));
}

// ---- Timeline -------------------------------------------------------------------------

TimelineAbschnitte timelineAbschnitte(const QList<TlEintrag>& zeilen, const QString& gewerk) {
    // Works in two passes: first the rows are narrowed to the wanted department, then cues without
    // a place in the prompt book are taken out into lists of their own. Scene rows serve as
    // headings throughout and have no cue, so `szene` must be tested before `cue` is used.
    QList<TlEintrag> l;
    if (gewerk == u"alle") {
        l = zeilen;
    } else {
        for (qsizetype i = 0; i < zeilen.size(); ++i) {
            const TlEintrag& e = zeilen[i];
            if (!e.szene) {
                if (e.cue->gewerk == gewerk) l << e;
                continue;
            }
            // Looks ahead from a heading to the next one and keeps it if a cue of the department
            // lies between; the break prevents adding it twice.
            for (qsizetype k = i + 1; k < zeilen.size() && !zeilen[k].szene; ++k)
                if (zeilen[k].cue->gewerk == gewerk) {
                    l << e;
                    break;
                }
        }
    }
    TimelineAbschnitte t;
    // Taken before the split, so it speaks of all rows that passed the filter, wherever they end
    // up.
    t.leer = l.isEmpty();
    QList<TlEintrag> d;
    for (const TlEintrag& e : l) {
        if (e.page >= 0) t.irgendeineSeite = true;
        // An unplaced cue with a time goes to `a`, one without to `u`; headings and placed cues
        // stay in `d`.
        if (!e.szene && !e.placed) {
            if (e.timeMs) t.a << e;
            else t.u << e;
        } else {
            d << e;
        }
    }
    // Taking cues out can leave headings with nothing under them. A heading is kept only if a cue
    // follows directly: heading 1, heading 2, cue leaves heading 2 and the cue.
    for (qsizetype i = 0; i < d.size(); ++i)
        if (!d[i].szene || (i + 1 < d.size() && !d[i + 1].szene)) t.p << d[i];
    // Reading the time without a check is sound because only entries that have one were put into
    // `a`.
    std::stable_sort(t.a.begin(), t.a.end(), [](const TlEintrag& x, const TlEintrag& y) { return *x.timeMs < *y.timeMs; });
    std::stable_sort(t.u.begin(), t.u.end(),
                     [](const TlEintrag& x, const TlEintrag& y) { return vergleicheNatuerlich(x.cue->num, y.cue->num) < 0; });
    return t;
}

std::pair<QString, bool> timelineHinweis(const TimelineAbschnitte& t, bool en) {
    // Without any page there is no order to judge, so the advice replaces the counts and the flag
    // is true. Otherwise the flag is false and the text has up to two sentences, or is empty when
    // every cue is placed.
    if (!t.irgendeineSeite)
        return {en ? QStringLiteral("Place markers in the prompt book to determine the order automatically.")
                   : QStringLiteral("Marker im Regiebuch setzen, um die Reihenfolge zu bestimmen."),
                true};
    QStringList saetze;
    const int a = int(t.a.size()), u = int(t.u.size());
    if (a > 0)
        saetze << (en ? anzahlText(a, QStringLiteral("1 cue is"), QStringLiteral(" cues are")) +
                            QStringLiteral(" in the Audio Mark (placed on the music, not in the prompt book).")
                      : anzahlText(a, QStringLiteral("1 Cue liegt"), QStringLiteral(" Cues liegen")) +
                            QStringLiteral(" im Audio Mark (auf der Musik verortet, nicht im Regiebuch)."));
    if (u > 0)
        saetze << (en ? anzahlText(u, QStringLiteral("1 cue"), QStringLiteral(" cues")) +
                            QStringLiteral(" not placed anywhere yet, the order is not fixed.")
                      : anzahlText(u, QStringLiteral("1 Cue"), QStringLiteral(" Cues")) +
                            QStringLiteral(" noch nirgends verortet, die Reihenfolge ist nicht festgelegt."));
    return {saetze.join(u' '), false};
}

QString _fmtTime(int64_t ms) {
    // Negative times are shown as 00:00.
    const int64_t t = std::max<int64_t>(ms, 0);
    const int64_t h = t / 3600000, m = (t / 60000) % 60, s = (t / 1000) % 60;
    QString aus;
    // Hours appear only from one hour on: 3725000 ms gives 1, 62 % 60 = 2 and 3725 % 60 = 5, so
    // 01:02:05, while 65000 ms gives 01:05.
    if (h >= 1) aus = QStringLiteral("%1:").arg(h, 2, 10, QLatin1Char('0'));
    return aus + QStringLiteral("%1:%2").arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
}

namespace {
// In the process-wide language, as the overview's other texts.
QString sekunden(double s) {
    // Whole seconds are written without decimals. The finite and size tests keep the cast within
    // the range of the integer type, outside of which it would be undefined.
    if (std::isfinite(s) && s == std::floor(s) && std::abs(s) < 1e15) return QString::number(static_cast<long long>(s));
    return zahlFestSchreiben(s, texte(), 1);
}
}  // namespace

QString fadeText(const Cue& c) {
    // A missing or zero time adds nothing, so a cue without fades gives an empty text.
    QStringList teile;
    if (c.fadeIn && *c.fadeIn > 0) teile << sekunden(*c.fadeIn) + QStringLiteral("s↑");
    if (c.fadeOut && *c.fadeOut > 0) teile << sekunden(*c.fadeOut) + QStringLiteral("s↓");
    return teile.join(u' ');
}

std::pair<QList<FilterChipDaten>, int> filterChips(const Cue& c) {
    QList<FilterChipDaten> chips;
    // The cue's single brand and code are used only when its filter list is empty, and only if
    // both are set.
    if (c.filters.isEmpty()) {
        if (!c.filterBrand.isEmpty() && !c.filterCode.isEmpty()) chips.append({c.filterBrand, c.filterCode});
        return {chips, 0};
    }
    for (qsizetype i = 0; i < c.filters.size() && i < 3; ++i)
        chips.append({c.filters[i].value(QStringLiteral("brand")), c.filters[i].value(QStringLiteral("code"))});
    // The second value is how many filters found no room: five filters give three chips and 2,
    // three or fewer give 0.
    return {chips, int(std::max<qsizetype>(0, c.filters.size() - 3))};
}

QString anzahlText(int n, const QString& eins, const QString& viele) {
    // `eins` contains its own number, while `viele` starts with a blank because the number is put
    // directly in front: 3 and " cues" give "3 cues".
    return AppLocalizations::anzahlIn(n, eins, QStringLiteral("%1") + viele);
}

}  // namespace kulisso
