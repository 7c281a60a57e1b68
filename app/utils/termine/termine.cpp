#include "utils/termine/termine.h"

#include <QSet>

namespace kulisso {

namespace {
std::function<QDateTime()>& uhr() {
    static std::function<QDateTime()> u;
    return u;
}
}  // namespace

QDateTime termineJetzt() { return uhr() ? uhr()() : QDateTime::currentDateTime(); }
void setzeTermineUhr(std::function<QDateTime()> u) { uhr() = std::move(u); }

const QList<EingebauterTermintyp>& eingebauteTermintypen() {
    static const QList<EingebauterTermintyp> typen{
        {"modellberatung", "Modellberatung", 0xFF7E57C2},
        {"bauprobe", "Bauprobe", 0xFF8D6E63},
        {"werkstattabgabe", "Werkstattabgabe", 0xFF6D4C41},
        {"konzeptionsprobe", "Konzeptionsprobe", 0xFF5C6BC0},
        {"leseprobe", "Leseprobe", 0xFF26A69A},
        {"stellprobe", "Stellprobe", 0xFF26A69A},
        {"technische_einrichtung", "Technische Einrichtung", 0xFF42A5F5},
        {"beleuchtungsprobe", "Beleuchtungsprobe", 0xFFFFB300},
        {"hauptprobe", "Hauptprobe", 0xFFEF6C00},
        {"generalprobe", "Generalprobe", 0xFFD84315},
        {"premiere", "Premiere", 0xFFC62828},
        {"vorstellung", "Vorstellung", 0xFF2E7D32},
        {"sonstiges", "Sonstiges", kTerminFarbeSonstiges},
    };
    return typen;
}

const EingebauterTermintyp* eingebauterTermintyp(const QString& key) {
    for (const EingebauterTermintyp& t : eingebauteTermintypen())
        if (key == QLatin1String(t.key)) return &t;
    return nullptr;
}

QString termintypRaten(const QString& titel) {
    const QString klein = titel.toLower();
    for (const EingebauterTermintyp& t : eingebauteTermintypen()) {
        if (QLatin1String(t.key) == u"sonstiges") continue;
        if (klein.contains(QString::fromUtf8(t.label).toLower())) return QString::fromLatin1(t.key);
    }
    return QStringLiteral("sonstiges");
}

std::optional<QDate> terminTagLesen(const QString& text) {
    // One pass without allocating: a schedule is sorted with this.
    qint64 teile[3] = {0, 0, 0};
    int n = 0, ziffern = 0;
    for (const QChar c : text) {
        if (c == u'-') {
            if (ziffern == 0) return std::nullopt;
            ++n;
            ziffern = 0;
            continue;
        }
        if (c < u'0' || c > u'9' || ++ziffern > 9) return std::nullopt;
        if (n < 3) teile[n] = teile[n] * 10 + (c.unicode() - u'0');
    }
    if (n < 2 || ziffern == 0) return std::nullopt;
    if (teile[1] >= 1 && teile[1] <= 12 && teile[2] >= 1 && teile[2] <= 28 && teile[0] >= 1)
        return QDate(int(teile[0]), int(teile[1]), int(teile[2]));  // a day of every month
    // Month and day carry over: month 13 is January of the next year, day 32 the first
    // of the next month.
    const QDate basis(int(teile[0]), 1, 1);
    if (!basis.isValid()) return std::nullopt;
    const QDate tag = basis.addMonths(int(teile[1]) - 1).addDays(teile[2] - 1);
    if (!tag.isValid()) return std::nullopt;
    return tag;
}

namespace {

// "YYYY-MM-DD" with a month of 01 to 12 and a day of 01 to 28: a day of every month,
// so two such texts order like their days. Most stored dates are; the others are read.
bool terminTagSchlicht(const QString& t) {
    if (t.size() != 10 || t[4] != u'-' || t[7] != u'-') return false;
    for (const qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (t[i] < u'0' || t[i] > u'9') return false;
    const int monat = (t[5].unicode() - u'0') * 10 + (t[6].unicode() - u'0');
    const int tag = (t[8].unicode() - u'0') * 10 + (t[9].unicode() - u'0');
    return monat >= 1 && monat <= 12 && tag >= 1 && tag <= 28 && !(t[0] == u'0' && t[1] == u'0' && t[2] == u'0' && t[3] == u'0');
}

}  // namespace

bool terminVor(const ScheduleEntry& a, const ScheduleEntry& b) {
    // Undated entries last; a date that names no day after the readable ones, by text.
    if (a.date.isEmpty() || b.date.isEmpty()) return !a.date.isEmpty() && b.date.isEmpty();
    if (a.date != b.date && terminTagSchlicht(a.date) && terminTagSchlicht(b.date)) return a.date < b.date;
    if (a.date != b.date) {
        const std::optional<QDate> ta = terminTagLesen(a.date), tb = terminTagLesen(b.date);
        if (ta.has_value() != tb.has_value()) return ta.has_value();
        if (ta && *ta != *tb) return *ta < *tb;
        if (!ta) return a.date < b.date;
    }
    // A day's whole-day entries (no time, or none that reads as one) first, by text;
    // then the timed ones by their time of day, so 9:00 comes before 10:00.
    const std::optional<int> za = terminMinuten(a.time), zb = terminMinuten(b.time);
    if (za.has_value() != zb.has_value()) return zb.has_value();
    if (!za) return a.time < b.time;
    return *za < *zb;
}

std::optional<int> terminMinuten(const QString& text) {
    // One or two ASCII digits, a colon, two ASCII digits (read on every double-booking
    // check, so without a pattern engine).
    const QString t = text.trimmed();
    const auto ziffer = [&](qsizetype i) { return t[i] >= u'0' && t[i] <= u'9' ? t[i].unicode() - u'0' : -1; };
    const qsizetype n = t.size();
    if ((n != 4 && n != 5) || t[n - 3] != u':') return std::nullopt;
    const int h1 = ziffer(0), h2 = n == 5 ? ziffer(1) : 0, m1 = ziffer(n - 2), m2 = ziffer(n - 1);
    if (h1 < 0 || h2 < 0 || m1 < 0 || m2 < 0) return std::nullopt;
    const int h = n == 5 ? h1 * 10 + h2 : h1;
    const int min = m1 * 10 + m2;
    if (h > 24 || min > 59) return std::nullopt;
    return h * 60 + min;
}

QString terminZeit(const ScheduleEntry& e, const QString& wort) {
    if (e.time.isEmpty()) return {};
    if (e.endTime.isEmpty()) return e.time;
    return e.time + u' ' + wort + u' ' + e.endTime;
}

TerminSpanne terminSpanne(const ScheduleEntry& e) {
    const auto start = terminMinuten(e.time);
    if (!start) return {0, 24 * 60};
    const auto ende = terminMinuten(e.endTime);
    if (ende && *ende > *start) return {*start, *ende};
    return {*start, *start};
}

namespace {

// Two points meet at the same minute, a point lies in a stretch from its start up to
// (not including) its end, two stretches share more than a touching end.
bool spannenUeberschneiden(const TerminSpanne& x, const TerminSpanne& y) {
    if (x.punkt() && y.punkt()) return x.start == y.start;
    if (x.punkt()) return y.start <= x.start && x.start < y.ende;
    if (y.punkt()) return x.start <= y.start && y.start < x.ende;
    return x.start < y.ende && y.start < x.ende;
}

}  // namespace

bool termineUeberschneiden(const ScheduleEntry& a, const ScheduleEntry& b) {
    if (a.date.isEmpty() || a.date != b.date) return false;
    return spannenUeberschneiden(terminSpanne(a), terminSpanne(b));
}

QStringList gerufeneRollen(const ScheduleEntry& e, const RollenJeSzene& rollenJeSzene) {
    QStringList ids;
    QSet<QString> gesehen;
    const auto dazu = [&](const QString& id) {
        if (!gesehen.contains(id)) {
            gesehen.insert(id);
            ids.append(id);
        }
    };
    for (const QString& szene : e.szenen)
        if (auto it = rollenJeSzene.constFind(szene); it != rollenJeSzene.constEnd())
            for (const QString& r : *it) dazu(r);
    for (const QString& r : e.rollen) dazu(r);
    return ids;
}

QList<const Role*> terminGerufen(const Production& p, const ScheduleEntry& e, const RollenJeSzene& rollenJeSzene) {
    const QStringList ids = gerufeneRollen(e, rollenJeSzene);
    const QSet<QString> gerufen(ids.begin(), ids.end());
    QList<const Role*> rollen;
    for (const Role& r : p.roles)
        if (gerufen.contains(r.id)) rollen.append(&r);
    return rollen;
}

QString terminWerKommt(const Production& p, const ScheduleEntry& e, const RollenJeSzene& rollenJeSzene,
                       bool englisch) {
    QStringList teile;
    QStringList nummern;
    for (qsizetype i = 0; i < p.scenes.size(); ++i)
        if (e.szenen.contains(p.scenes[i].id)) nummern.append(QString::number(i + 1));
    if (!nummern.isEmpty())
        teile.append((englisch ? QStringLiteral("Scenes ") : QStringLiteral("Szenen ")) + nummern.join(u", "));
    QStringList namen;
    for (const Role* r : terminGerufen(p, e, rollenJeSzene)) {
        const QString wer = r->darsteller().trimmed();
        namen.append(wer.isEmpty() ? r->name : r->name + QStringLiteral(" (") + wer + u')');
    }
    if (!namen.isEmpty())
        teile.append((englisch ? QStringLiteral("Called: ") : QStringLiteral("Gerufen: ")) + namen.join(u", "));
    return teile.join(QStringLiteral(" \u00B7 "));
}

TerminKonflikte terminKonflikte(const Production& p) { return terminKonflikte(p, rollenJeSzene(p)); }

TerminKonflikte terminKonflikte(const Production& p, const RollenJeSzene& rollenJeSzene) {
    QHash<QString, const Role*> rollen;
    for (const Role& r : p.roles) rollen.insert(r.id, &r);

    // A person: its key (the performer in lower case, else "rolle:" and the role id)
    // and the name to show, in the order the roles are called.
    struct Person {
        QString key, name;
    };
    const auto personen = [&](const ScheduleEntry& e) {
        QList<Person> l;
        QHash<QString, qsizetype> stelle;
        for (const QString& id : gerufeneRollen(e, rollenJeSzene)) {
            const Role* r = rollen.value(id);
            if (!r) continue;
            const QString wer = r->darsteller().trimmed();
            Person person = wer.isEmpty() ? Person{QStringLiteral("rolle:") + r->id, r->name} : Person{wer.toLower(), wer};
            if (auto it = stelle.constFind(person.key); it != stelle.constEnd()) {
                l[*it].name = person.name;
            } else {
                stelle.insert(person.key, l.size());
                l.append(person);
            }
        }
        return l;
    };

    struct Kandidat {
        const ScheduleEntry* e;
        QString ort;
        QList<Person> personen;
        QSet<QString> schluessel;  // the persons' keys, to meet another entry's
    };
    // Entries of different days never clash: the pairs are compared within each day,
    // in the schedule's order, which reports them in the same order as comparing all.
    QList<QString> tage;
    QHash<QString, QList<Kandidat>> proTag;
    for (const ScheduleEntry& e : p.schedule) {
        if (e.done || e.date.isEmpty()) continue;
        auto it = proTag.find(e.date);
        if (it == proTag.end()) {
            tage.append(e.date);
            it = proTag.insert(e.date, {});
        }
        Kandidat k{&e, e.location.trimmed().toLower(), personen(e), {}};
        for (const Person& x : k.personen) k.schluessel.insert(x.key);
        it->append(std::move(k));
    }

    TerminKonflikte ergebnis;
    const auto melde = [&](const ScheduleEntry* a, const ScheduleEntry* b, bool ort, const QString& name) {
        ergebnis[a->id].append({b, ort, name});
        ergebnis[b->id].append({a, ort, name});
    };
    // An entry's records come in the order of its pairs (i, j), all of them on its day.
    for (const QString& tag : tage) {
        const QList<Kandidat>& l = proTag[tag];
        QList<TerminSpanne> spannen;
        for (const Kandidat& k : l) spannen.append(terminSpanne(*k.e));
        for (qsizetype i = 0; i < l.size(); ++i)
            for (qsizetype j = i + 1; j < l.size(); ++j) {
                if (!spannenUeberschneiden(spannen[i], spannen[j])) continue;
                const Kandidat& a = l[i];
                const Kandidat& b = l[j];
                if (!a.ort.isEmpty() && a.ort == b.ort) melde(a.e, b.e, true, a.e->location.trimmed());
                for (const Person& x : a.personen)
                    if (b.schluessel.contains(x.key)) melde(a.e, b.e, false, x.name);
            }
    }
    return ergebnis;
}

}  // namespace kulisso
