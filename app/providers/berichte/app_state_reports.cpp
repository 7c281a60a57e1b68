/*
 * Finds or makes the show report of the current day, fills it with incidents from the checklist
 * and the show notes, and numbers and stamps reports. Callers get a key from ensureTodayReport and
 * turn it into a report through bericht at each use, as the stamping functions here do themselves.
 * Dates are compared as text throughout, so they must all have the form _isoDate gives.
 */
#include "providers/berichte/app_state_reports.h"

#include "models/checkliste.h"
#include "models/probe.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "utils/berichte/abendbericht.h"

#include <QHash>

#include <algorithm>

namespace kulisso::AppStateReportOps {

namespace {

bool leer(const QString& t) { return t.trimmed().isEmpty(); }

// True for an empty list as well, so a report without any signatures is seeded too. One filled
// role, name or image is enough to keep the list.
bool unterschriftenLeer(const QList<ReportSignature>& liste) {
    return std::all_of(liste.begin(), liste.end(),
                       [](const ReportSignature& u) { return leer(u.role) && leer(u.name) && u.image.isEmpty(); });
}

void merken(AppState& s, const QString& berichtId) {
    s._save();
    s.aendern(Aenderung::Produktion, berichtId);
}

}  // namespace

// The padding with zeros makes text order equal to day order, which the sorting in
// vorstellungNummer relies on: month 9 becomes "09" and sorts before "10".
QString _isoDate(const QDateTime& zeit) {
    const QDate d = zeit.toLocalTime().date();
    return QStringLiteral("%1-%2-%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

// Names and images stay empty, but the roles are filled, so unterschriftenLeer is false for this
// list and it is not seeded again.
QList<ReportSignature> _defaultSignatures() {
    QList<ReportSignature> aus;
    for (const char* rolle : {"Inspizienz", "Abendspielleitung", "Technischer Leiter"}) {
        ReportSignature u;
        u.role = QString::fromUtf8(rolle);
        aus.append(u);
    }
    return aus;
}

int _vorstellungsNotizenHolen(const Production& production, ShowReport& b) {
    // Both sources count as known: a note whose incident was deleted from the report is still
    // listed in geholt and does not come back.
    QSet<QString> bekannt(b.geholt.begin(), b.geholt.end());
    for (const ReportIncident& v : b.incidents) bekannt.insert(v.id);
    // The pointers lead into the production's scenes, which must not change while this function
    // runs.
    QHash<QString, const Cue*> cues;
    for (const Scene& sz : production.scenes)
        for (const Cue& c : sz.cues) cues.insert(c.id, &c);
    int neu = 0;
    for (const RehearsalNote& n : production.rehearsalNotes) {
        if (!n.fromShow || n.vorstellung.value_or(QString()) != b.date) continue;
        const QString schluessel = QStringLiteral("notiz-") + n.id;
        if (bekannt.contains(schluessel)) continue;
        QString vorsatz;
        // A note on a cue numbered 12 with a linked cue 13 starts with "12 · 13: ". Ids without a
        // cue are left out, and an unknown main cue gives no prefix at all.
        if (const Cue* c = n.cueId ? cues.value(*n.cueId) : nullptr) {
            QStringList nummern{c->displayNum()};
            for (const QString& id : c->linkedCueIds)
                if (const Cue* l = cues.value(id)) nummern << l->displayNum();
            vorsatz = nummern.join(QStringLiteral(" · ")) + QStringLiteral(": ");
        }
        ReportIncident v(QStringLiteral("sonst"));
        v.id = schluessel;
        v.time = n.timestamp;
        v.text = vorsatz + n.text;
        b.incidents.append(v);
        b.geholt.append(schluessel);
        bekannt.insert(schluessel);
        ++neu;
    }
    return neu;
}

BerichtSchluessel ensureTodayReport(AppState& s) {
    Production* p = s.currentProduction();
    if (!p) return {};
    const QString heute = _isoDate(QDateTime::currentDateTime());
    for (ShowReport& b : p->showReports) {
        if (b.date != heute) continue;
        bool geaendert = false;
        if (unterschriftenLeer(b.signatures)) {
            b.signatures = _defaultSignatures();
            geaendert = true;
        }
        if (_vorstellungsNotizenHolen(*p, b) > 0) {
            b.updatedAtMs = QDateTime::currentMSecsSinceEpoch();
            geaendert = true;
        }
        // The key is a copy of both ids and does not depend on the report's place in the list.
        const BerichtSchluessel k{p->id, b.id};
        if (geaendert) s._save();
        return k;
    }
    ShowReport b(heute, meisterVorlage(*p, heute), _defaultSignatures());
    for (const Checklist& liste : p->checklists) {
        if (liste.type != QLatin1String("vorfaelle")) continue;
        for (const ChecklistItem& punkt : liste.items) {
            const VorfallTeile t = vorfallZerlegen(punkt.text);
            ReportIncident v(QStringLiteral("sonst"));
            v.time = t.zeit;
            v.text = t.text;
            b.incidents.append(v);
        }
        // Only the first checklist of this type feeds the report.
        break;
    }
    _vorstellungsNotizenHolen(*p, b);
    b.updatedAtMs = QDateTime::currentMSecsSinceEpoch();
    const BerichtSchluessel k{p->id, b.id};
    p->showReports.append(b);
    merken(s, b.id);
    s.notifyListeners();
    return k;
}

ShowReport* bericht(AppState& s, const BerichtSchluessel& k) {
    Production* p = k.gueltig() ? s.productionById(k.produktion) : nullptr;
    if (!p) return nullptr;
    for (ShowReport& b : p->showReports)
        if (b.id == k.bericht) return &b;
    return nullptr;
}

const ShowReport* bericht(const AppState& s, const BerichtSchluessel& k) {
    return bericht(const_cast<AppState&>(s), k);
}

// An unnumbered report takes its predecessor's number plus one. Three reports with no number, 10
// and no number count as 1, 10 and 11.
int64_t vorstellungNummer(const AppState& s, const ShowReport& gefragt) {
    const Production* p = s.currentProduction();
    QList<const ShowReport*> reihe;
    if (p)
        for (const ShowReport& b : p->showReports) reihe.append(&b);
    std::stable_sort(reihe.begin(), reihe.end(), [](const ShowReport* a, const ShowReport* b) { return a->date < b->date; });
    int64_t nr = 0;
    for (const ShowReport* b : reihe) {
        nr = b->vorstellungNr ? *b->vorstellungNr : nr + 1;
        if (b->id == gefragt.id) return nr;
    }
    // A report that is not in the list takes its own number or the one after the last; without a
    // current production that is 1.
    return gefragt.vorstellungNr ? *gefragt.vorstellungNr : nr + 1;
}

bool touchShowReport(AppState& s, const BerichtSchluessel& k) {
    ShowReport* b = bericht(s, k);
    if (!b) return false;
    b->updatedAtMs = QDateTime::currentMSecsSinceEpoch();
    merken(s, b->id);
    s.notifyListeners();
    return true;
}

bool reportEdited(AppState& s, const BerichtSchluessel& k) {
    ShowReport* b = bericht(s, k);
    if (!b) return false;
    b->updatedAtMs = QDateTime::currentMSecsSinceEpoch();
    s._save();
    return true;
}

}  // namespace kulisso::AppStateReportOps
