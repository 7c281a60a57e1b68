/*
 * Builds the rows of an equipment check from a production and arranges them in titled blocks,
 * together with the ticks and notes kept in a checklist. checkZeilen picks the builder for a kind;
 * each builder returns rows keyed by the id of the thing shown, with cells in the column order of
 * checkSpalten and an ordered list of groups the row could join. checkBloecke and checkStand take
 * finished rows and match them to checklist entries through fixtureId, so the rows have to exist
 * first. The production and the checklist are only read, and nothing but constant tables and
 * patterns outlives a call.
 */
#include "utils/checkliste/geraete_check.h"

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "models/scene.h"
#include "utils/gewerk/namen.h"
#include "utils/licht/zugplan.h"
#include "utils/requisite/requisitentische.h"
#include "utils/requisite/schnellumzuege.h"
#include "utils/technik/buehnenbild.h"
#include "utils/technik/umbau_zeit.h"
#include "utils/technik/umbauplan.h"
#include "utils/technik/zuege.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

// Prefix in the groupId of a group head; what follows it is the id that the members carry as their
// own groupId. checkBloecke cuts it off to match the two.
const QString kKopf = QStringLiteral("__header__");
// Stands in for a missing socket number or bar rank. It sorts such rows last as long as real
// numbers stay below it.
constexpr int kOhneNummer = 1048576;

// An unknown id gives an empty string, the same as a role without a name; hatRolle tells the two
// apart.
QString rollenName(const Production& p, const QString& id) {
    for (const Role& r : p.roles)
        if (r.id == id) return r.name;
    return {};
}

bool hatRolle(const Production& p, const QString& id) {
    return std::any_of(p.roles.cbegin(), p.roles.cend(), [&](const Role& r) { return r.id == id; });
}

// Fills the fields a group needs to be formed: mindestens is the number of free rows that must
// share the key before checkBloecke makes a block, and ort marks groups that remain when the list
// groups by place only. hinweis and warnung are left to the caller.
CheckGruppe gruppe(QString schluessel, QString titel, int mindestens, bool ort) {
    CheckGruppe g;
    g.schluessel = std::move(schluessel);
    g.titel = std::move(titel);
    g.mindestens = mindestens;
    g.ort = ort;
    return g;
}

// ---- Rows per kind --------------------------------------------------------------------

QList<CheckZeile> fixtureZeilen(const Production& p, const AppLocalizations& l) {
    QList<CheckZeile> zeilen;
    zeilen.reserve(p.fixtures.size());
    for (const Fixture& f : p.fixtures) {
        CheckZeile z;
        z.schluessel = f.id;
        const bool mitName = !f.name.trimmed().isEmpty();
        QString seite;
        bool mitSeite = false;
        // A measured offset takes precedence over the side typed in; that text is used only when
        // meterAbM finds no number.
        if (const std::optional<double> o = meterAbM(f)) {
            mitSeite = true;
            // For such a position, or an offset of exactly 0, the side is given as a word without
            // a distance. Any seite other than "L" or "R" reads as the centre here.
            if (istGassenOrt(f.position) || *o == 0)
                seite = f.seite == u"L"   ? l.waehle(QStringLiteral("links"), QStringLiteral("left"))
                        : f.seite == u"R" ? l.waehle(QStringLiteral("rechts"), QStringLiteral("right"))
                                          : l.waehle(QStringLiteral("Mitte"), QStringLiteral("Centre"));
            else if (*o > 0)
                seite = zugplan::meterText(*o, l) + l.waehle(QStringLiteral(" m rechts"), QStringLiteral(" m right"));
            else
                seite = zugplan::meterText(-*o, l) + l.waehle(QStringLiteral(" m links"), QStringLiteral(" m left"));
        } else if (!f.seite.trimmed().isEmpty()) {
            seite = f.seite;
            mitSeite = true;
        }
        const QString ort = mitSeite ? _zusammen({f.position, seite}) : _zusammen({f.position});
        const QString seil = f.seil ? l.waehle(QStringLiteral("Seil "), QStringLiteral("Cable ")) + zugplan::meterText(*f.seil, l) + QStringLiteral(" m")
                                    : QString();
        // Without a name the type moves up to the first line, and the second stays empty so that
        // the type is not shown twice.
        z.zellen = {{f.adresse, {}},
                    {f.channel, {}},
                    {mitName ? f.name : f.type, mitName ? f.type : QString()},
                    {ort, seil},
                    {f.orientation, {}}};
        z.name = mitName ? f.name.trimmed() : _zusammen({f.channel, f.type}, QStringLiteral(" "));
        // The order of the groups is their priority, because checkBloecke tries index 0 first.
        // "PAR 1" and "PAR 2" share the family "PAR"; a family with one member falls through to
        // its place. A fixture without a name has its place at index 0 already. The prefixes keep
        // a family and a place of the same wording apart.
        const QString familie = ohneZaehler(f.name);
        if (!familie.isEmpty()) z.gruppen << gruppe(QStringLiteral("name:") + _sl(familie), familie, 2, false);
        const QString pos = f.position.trimmed();
        if (!pos.isEmpty()) z.gruppen << gruppe(QStringLiteral("ort:") + _sl(pos), pos, 2, true);
        // Not display text for the row but what checkNotiz compares an entry's note with, so that
        // a note repeating the position or the orientation is left out.
        z.angezeigt = {pos, f.orientation.trimmed()};
        z.notiz = f.zusatz;
        zeilen << std::move(z);
    }
    return zeilen;
}

QList<CheckZeile> micZeilen(const Production& p, const AppLocalizations& l) {
    QList<CheckZeile> zeilen;
    for (const MicChannel& m : p.micPlan) {
        CheckZeile z;
        z.schluessel = m.id;
        const QString r = rollenName(p, m.roleId);
        const bool mitDarsteller = !m.actor.trimmed().isEmpty();
        // The performer is the main line and the role stands below. With no performer the role
        // moves up, and the second line stays empty, as it does when both texts are equal.
        const QString person = mitDarsteller ? m.actor.trimmed() : r;
        const QString sender = m.pack.trimmed();
        const QString akku = m.battery.trimmed();
        z.zellen = {{m.number, {}},
                    {person, mitDarsteller && r != person ? r : QString()},
                    {m.pack, {}},
                    {m.freq, akku.isEmpty() ? QString() : l.waehle(QStringLiteral("Akku "), QStringLiteral("Battery ")) + akku}};
        z.name = !person.isEmpty() ? person : _zusammen({l.waehle(QStringLiteral("Nr."), QStringLiteral("No.")), m.number}, QStringLiteral(" "));
        // Channels sharing one transmitter are put together from two upwards. The group is no
        // place, so it drops out when the list groups by place only.
        if (!sender.isEmpty())
            z.gruppen << gruppe(QStringLiteral("sender:") + _sl(sender),
                                l.waehle(QStringLiteral("Sender"), QStringLiteral("Transmitter")) + u' ' + sender, 2, false);
        // The word stays German in both languages, unlike in the cell above; this text is there
        // for the comparison in checkNotiz.
        z.angezeigt = {_zusammen({m.freq, m.battery.isEmpty() ? QString() : QStringLiteral("Akku ") + m.battery, m.note})};
        z.notiz = m.note;
        zeilen << std::move(z);
    }
    return zeilen;
}

// Sort key of a row in the input list, compared from top to bottom: rank of the stage box, inputs
// (0) before outputs (1), socket number, then the index in the source list.
struct InputSortierung {
    int rang;
    int art;
    int nummer;
    int position;
};

// Puts inputs and outputs into one list ordered by stage box. The boxes must be collected from
// both lists before any rank is taken, since the rank of rows without a box is the number of boxes
// found.
QList<CheckZeile> inputZeilen(const Production& p) {
    QStringList boxen;
    // Keeps the first spelling of each box in order of appearance, inputs before outputs; later
    // spellings that _gleicherPlatz treats as equal add nothing.
    auto boxMerken = [&](const QString& name) {
        const QString t = name.trimmed();
        if (t.isEmpty()) return;
        for (const QString& b : std::as_const(boxen))
            if (_gleicherPlatz(b, t)) return;
        boxen << t;
    };
    for (const TonEingang& e : p.inputliste) boxMerken(e.stagebox);
    for (const TonAusgang& a : p.ausgaenge) boxMerken(a.stagebox);
    // Rank by first mention. A blank name gets boxen.size(), one past the last box, so these rows
    // end up behind all boxes.
    auto rangVon = [&](const QString& box) {
        const QString t = box.trimmed();
        if (!t.isEmpty())
            for (int i = 0; i < boxen.size(); ++i)
                if (_gleicherPlatz(boxen[i], t)) return i;
        return int(boxen.size());
    };
    // A row gets one group at most: its box, or its place if no box is given. One row is enough
    // for a box, while a place needs two. Both count as places.
    auto gruppenVon = [&](const QString& box, const QString& platz) {
        QList<CheckGruppe> g;
        const QString b = box.trimmed();
        if (!b.isEmpty()) {
            const Stagebox* satz = nullptr;
            for (const Stagebox& sb : p.stageboxen)
                if (_gleicherPlatz(sb.name, b)) {
                    satz = &sb;
                    break;
                }
            // The title comes from the stage box record with its location if there is one,
            // otherwise from the first spelling collected above.
            const QString titel = satz ? _zusammen({satz->name, satz->ort}) : _zusammen({boxen.value(rangVon(b))});
            g << gruppe(QStringLiteral("box:") + _sl(b), titel, 1, true);
        } else if (!platz.trimmed().isEmpty()) {
            g << gruppe(QStringLiteral("platz:") + _sl(platz), platz.trimmed(), 2, true);
        }
        return g;
    };

    QList<std::pair<InputSortierung, CheckZeile>> alle;
    for (int i = 0; i < p.inputliste.size(); ++i) {
        const TonEingang& e = p.inputliste[i];
        CheckZeile z;
        z.schluessel = e.id;
        z.zellen = {{e.kanal, {}}, {e.quelle, {}}, {e.mikrofon, e.stativ}, {e.buchse, {}}, {e.phantom ? QStringLiteral("48 V") : QString(), {}}};
        z.name = _zusammen({e.kanal, e.quelle}, QStringLiteral(" "));
        z.gruppen = gruppenVon(e.stagebox, e.platz);
        z.notiz = e.notiz;
        bool ok = false;
        // An input socket counts as numbered only if the whole text is a number: "12" gives 12,
        // while "A12", a blank or an overflowing number gives kOhneNummer.
        const int n = e.buchse.trimmed().toInt(&ok);
        alle.append({{rangVon(e.stagebox), 0, ok ? n : kOhneNummer, i}, std::move(z)});
    }
    static const QRegularExpression endZiffern(QStringLiteral("(\\d+)\\s*$"));
    for (int i = 0; i < p.ausgaenge.size(); ++i) {
        const TonAusgang& a = p.ausgaenge[i];
        CheckZeile z;
        z.schluessel = a.id;
        // Outputs have no phantom power; the empty fifth cell keeps the row in step with the five
        // columns of checkSpalten.
        z.zellen = {{a.weg, {}}, {a.fuer, {}}, {a.geraet, _zusammen({a.art, a.platz})}, {a.buchse, {}}, {{}, {}}};
        z.name = _zusammen({a.weg, a.fuer}, QStringLiteral(" "));
        z.gruppen = gruppenVon(a.stagebox, a.platz);
        z.notiz = a.notiz;
        // For outputs the digits at the end are enough, so "Out 3" sorts as 3. A text without
        // final digits, or digits too large for an int, goes behind the numbered sockets of the
        // box.
        const QRegularExpressionMatch m = endZiffern.match(a.buchse.trimmed());
        bool ok = false;
        const int n = m.hasMatch() ? m.captured(1).toInt(&ok) : 0;
        alle.append({{rangVon(a.stagebox), 1, ok ? n : kOhneNummer, i}, std::move(z)});
    }
    const int ohneBox = int(boxen.size());
    std::stable_sort(alle.begin(), alle.end(), [ohneBox](const auto& x, const auto& y) {
        const InputSortierung& a = x.first;
        const InputSortierung& b = y.first;
        if (a.rang != b.rang) return a.rang < b.rang;
        if (a.art != b.art) return a.art < b.art;
        // Socket numbers are compared only inside a box. Rows without a box share the last rank
        // but no common numbering, so they keep their list order within inputs and outputs.
        if (a.rang < ohneBox && a.nummer != b.nummer) return a.nummer < b.nummer;
        return a.position < b.position;
    });
    QList<CheckZeile> zeilen;
    zeilen.reserve(alle.size());
    for (auto& [_, z] : alle) zeilen << std::move(z);
    return zeilen;
}

QList<CheckZeile> videoZeilen(const Production& p) {
    QList<CheckZeile> zeilen;
    for (int i = 0; i < p.videoOutputs.size(); ++i) {
        const VideoOutput& v = p.videoOutputs[i];
        // The number is the position in the list counted from 1, not a stored value, so it changes
        // when outputs are reordered. It is also the row's name when device and surface are both
        // blank.
        const QString n = QString::number(i + 1);
        CheckZeile z;
        z.schluessel = v.id;
        z.zellen = {{n, {}}, {v.device, v.resolution}, {v.surface, {}}, {v.signal, {}}};
        z.name = !v.device.trimmed().isEmpty() ? v.device.trimmed() : !v.surface.trimmed().isEmpty() ? v.surface.trimmed() : n;
        if (!v.surface.trimmed().isEmpty())
            z.gruppen << gruppe(QStringLiteral("flaeche:") + _sl(v.surface), v.surface.trimmed(), 2, true);
        z.angezeigt = {_zusammen({v.surface, v.signal, v.note})};
        z.notiz = v.note;
        zeilen << std::move(z);
    }
    return zeilen;
}

// Works in two passes: the first adds up the load of each bar, the second writes the rows. The
// hint on a bar shows the total of everything hanging there, which is not known until the whole
// plan has been read.
QList<CheckZeile> rigZeilen(const Production& p, const AppLocalizations& l) {
    // Items that technikZug resolves to a bar take that bar's name, so different ways of writing
    // it lead to one sum and one group. Otherwise the trimmed text itself serves as the name.
    auto zugName = [&](const RigItem& r) {
        const Zug* z = technikZug(p, r.bar);
        return z ? z->name : r.bar.trimmed();
    };
    QHash<QString, double> last;
    QSet<QString> unbekannt;  // places with a load that cannot be read
    QStringList namen;
    for (const RigItem& r : p.rigPlan) {
        const QString n = zugName(r);
        const std::optional<double> kg = lastKg(r);
        // An unreadable load adds 0 and, if the text is not blank, marks the bar as uncertain. A
        // blank load adds 0 without the mark.
        last[_sl(n)] += kg.value_or(0);
        if (!kg && !r.load.trimmed().isEmpty()) unbekannt.insert(_sl(n));
        if (!n.isEmpty() && std::none_of(namen.cbegin(), namen.cend(), [&](const QString& x) { return _gleicherPlatz(x, n); }))
            namen << n;
    }
    const QList<const Zug*> technik = technikZuege(p);
    // Bars of the production come first in their own order, then names found only in the plan by
    // first appearance, then items without a bar. With three known bars the second such name
    // (index 1) gets rank 4.
    auto rangVon = [&](const QString& n) {
        if (n.isEmpty()) return kOhneNummer;
        for (int i = 0; i < technik.size(); ++i)
            if (_gleicherPlatz(technik[i]->name, n)) return i;
        for (int i = 0; i < namen.size(); ++i)
            if (_gleicherPlatz(namen[i], n)) return int(technik.size()) + i;
        return kOhneNummer;
    };
    static const QRegularExpression zugWort(QStringLiteral("^zug\\s*"), QRegularExpression::CaseInsensitiveOption);

    QList<std::pair<int, CheckZeile>> alle;
    for (const RigItem& r : p.rigPlan) {
        const QString n = zugName(r);
        CheckZeile z;
        z.schluessel = r.id;
        // Only this cell loses the leading word: "Zug 12" is shown as "12", while the group title
        // keeps the full name.
        z.zellen = {{r.bar.trimmed().remove(zugWort), {}}, {r.content, {}}, {r.height, {}}, {r.load, {}}};
        z.name = !r.content.trimmed().isEmpty() ? r.content.trimmed() : n;
        if (!n.isEmpty()) {
            CheckGruppe g = gruppe(QStringLiteral("zug:") + _sl(n), n, 1, true);
            const double L = last.value(_sl(n));
            const Zug* zug = technikZug(p, r.bar);
            // Zero means that no capacity is known, either because the bar was not found or
            // because it has none entered; lastZustand is then given an empty optional instead of
            // 0.
            const double C = zug && zug->traglast ? *zug->traglast : 0;
            const bool offen = unbekannt.contains(_sl(n));
            // Loads of 120 and 80 on a bar that carries 250 give "200 of 250 kg" on both rows.
            // Without a capacity only the sum is written, and a bar with no load and nothing
            // unreadable gets no hint.
            if (C > 0)
                g.hinweis = _kg(L, l) + l.waehle(QStringLiteral(" von "), QStringLiteral(" of ")) + _kg(C, l) + QStringLiteral(" kg");
            else if (L > 0 || offen)
                g.hinweis = _kg(L, l) + QStringLiteral(" kg");
            // A load that cannot be read leaves the bar unchecked: never shown as fine.
            const LastZustand zustand = lastZustand(L, C > 0 ? std::optional(C) : std::nullopt, offen);
            if (zustand == LastZustand::unbekannt) g.hinweis += QStringLiteral(" \u00B7 ") + lastZustandWort(l, zustand);
            g.warnung = zustand == LastZustand::zuViel || zustand == LastZustand::unbekannt;
            z.gruppen << g;
        }
        z.angezeigt = {_zusammen({r.load, r.note})};
        z.notiz = r.note;
        alle.append({rangVon(n), std::move(z)});
    }
    // Stable, so items on the same bar keep the order of the plan.
    std::stable_sort(alle.begin(), alle.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<CheckZeile> zeilen;
    for (auto& [_, z] : alle) zeilen << std::move(z);
    return zeilen;
}

// Each task becomes a row, and the tasks of one changeover share a copy of the same group. A
// changeover without tasks leaves no row and therefore no block.
QList<CheckZeile> umbauZeilen(const Production& p, const AppLocalizations& l) {
    QList<CheckZeile> zeilen;
    for (const Umbau& u : umbautenInReihe(p)) {
        const std::optional<int64_t> geplant = umbauGeplant(p, u);
        const int64_t noetig = umbauNoetig(u);
        // Tight only if a planned time exists and is shorter than the time needed; equal times are
        // fine. Planned 45 and needed 60 give "Time 45 s" and "needs 1:00" with the warning set.
        const bool knapp = noetig > 0 && geplant && *geplant < noetig;
        CheckGruppe g = gruppe(QStringLiteral("umbau:") + u.id, umbauTitel(p, u, l.waehle(QStringLiteral("nach"), QStringLiteral("after"))), 1, true);
        g.hinweis = _zusammen({geplant ? l.waehle(QStringLiteral("Zeit "), QStringLiteral("Time ")) + _sekunden(geplant) : QString(),
                               knapp ? l.waehle(QStringLiteral("braucht "), QStringLiteral("needs ")) + _sekunden(noetig) : QString()});
        g.warnung = knapp;
        // Sorted on a copy because the production is const. Tasks with the same start keep their
        // entered order.
        QList<UmbauAufgabe> aufgaben = u.aufgaben;
        std::stable_sort(aufgaben.begin(), aufgaben.end(), [](const UmbauAufgabe& a, const UmbauAufgabe& b) { return a.start < b.start; });
        for (const UmbauAufgabe& a : std::as_const(aufgaben)) {
            CheckZeile z;
            z.schluessel = a.id;
            z.zellen = {{a.wer, {}},
                        {a.was, _zusammen({a.aktion, _zusammen({a.von, a.nach}, QStringLiteral(" → "))})},
                        {a.start < 1 ? QString() : QStringLiteral("+") + _sekunden(a.start), {}},
                        {_sekunden(a.dauer), {}},
                        {a.cue, {}}};
            z.name = _zusammen({a.wer, a.was}, QStringLiteral(": "));
            z.gruppen << g;
            zeilen << std::move(z);
        }
    }
    return zeilen;
}

// Rows follow the tables in the order of requisitenTische, and the props in the order within each
// table.
QList<CheckZeile> propZeilen(const Production& p, const AppLocalizations& l) {
    QList<CheckZeile> zeilen;
    for (const RequisitenTisch& t : requisitenTische(p)) {
        for (const PropItem* r : t.requisiten) {
            CheckZeile z;
            z.schluessel = r->id;
            QStringList rollen;
            // Ids that no longer match a role are passed over.
            for (const QString& id : r->rollen)
                if (hatRolle(p, id)) rollen << rollenName(p, id);
            const std::optional<RequisitCueOrt> cue = requisitCue(p, *r);
            z.zellen = {{r->name, _zusammen(rollen)},
                        {requisitSzeneKurz(p, requisitSzene(p, *r)), {}},
                        {cue ? cue->cue->displayNum() : QString(), {}},
                        {r->verantwortlich, {}},
                        {r->abgang, {}}};
            z.name = r->name.trimmed().isEmpty() ? QStringLiteral("?") : r->name.trimmed();
            // Props at a place are grouped by that place. Those on the performer share one fixed
            // key and form a single block; the "#" keeps it apart from a place called
            // "Darsteller". Props of any other kind of table get no group and stand alone.
            if (t.art == TischArt::ort)
                z.gruppen << gruppe(QStringLiteral("tisch:") + _sl(t.ort), t.ort, 1, true);
            else if (t.art == TischArt::darsteller)
                z.gruppen << gruppe(QStringLiteral("tisch:#darsteller"), l.waehle(QStringLiteral("am Darsteller"), QStringLiteral("on the performer")), 1, true);
            // These rows set no notiz, so checkNotizText falls back to checkNotiz, which compares
            // the entry's note with this text.
            z.angezeigt = {_zusammen({r->bereitstellung, r->abgang}, QStringLiteral(" / "))};
            zeilen << std::move(z);
        }
    }
    return zeilen;
}

// Orders the quick changes by place in order of first mention, those without a place last. Within
// a place the order of umzugsListenZeilen remains, thanks to the stable sort.
QList<CheckZeile> umzugZeilen(const Production& p, const AppLocalizations& l) {
    const QList<UmzugEintrag> eintraege = umzugsListenZeilen(p);
    QStringList orte;
    for (const UmzugEintrag& e : std::as_const(eintraege)) {
        const QString o = e.umzug->ort.trimmed();
        if (!o.isEmpty() && std::none_of(orte.cbegin(), orte.cend(), [&](const QString& x) { return _gleicherPlatz(x, o); }))
            orte << o;
    }
    auto rangVon = [&](const QString& ort) {
        const QString o = ort.trimmed();
        if (!o.isEmpty())
            for (int i = 0; i < orte.size(); ++i)
                if (_gleicherPlatz(orte[i], o)) return i;
        return int(orte.size());
    };
    QList<std::pair<int, CheckZeile>> alle;
    for (const UmzugEintrag& e : std::as_const(eintraege)) {
        const Umzug& u = *e.umzug;
        // A value that matches no role id is shown as it stands, so a role typed in as free text
        // still appears.
        const QString rolle = hatRolle(p, u.rolle) ? rollenName(p, u.rolle) : u.rolle;
        const QString von = e.von();
        // The index is checked at both ends, since an entry need not belong to an existing scene;
        // the scene part is then left blank.
        const QString szene = e.szeneIndex >= 0 && e.szeneIndex < p.scenes.size() ? requisitSzeneKurz(p, p.scenes[e.szeneIndex].id) : QString();
        std::optional<int64_t> zeit = u.zeit;
        // A time entered by hand wins; the automatic one fills in only when there is none.
        if (!zeit && e.platz) zeit = e.platz->autoZeit;
        CheckZeile z;
        z.schluessel = u.id;
        z.zellen = {{rolle, {}},
                    {u.kostuem, von.isEmpty() ? QString() : l.waehle(QStringLiteral("statt "), QStringLiteral("instead of ")) + von},
                    {_zusammen({szene, e.cue ? e.cue->displayNum() : QString()}), {}},
                    {u.helfer, {}},
                    {_sekunden(zeit), {}}};
        z.name = _zusammen({rolle, u.kostuem}, QStringLiteral(": "));
        if (!u.ort.trimmed().isEmpty()) z.gruppen << gruppe(QStringLiteral("ort:") + _sl(u.ort), u.ort.trimmed(), 1, true);
        z.notiz = u.notiz;
        alle.append({rangVon(u.ort), std::move(z)});
    }
    std::stable_sort(alle.begin(), alle.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<CheckZeile> zeilen;
    for (auto& [_, z] : alle) zeilen << std::move(z);
    return zeilen;
}

}  // namespace

// ---- Kinds and names -------------------------------------------------------------------

QString CheckBlock::schluessel() const {
    // The head has to be asked first, because checkBloecke fills gruppe for manual groups too. A
    // row standing alone lends its own key, and a block without any rows has an empty one.
    if (kopf) return kopf->groupId.value_or(kopf->id);
    if (gruppe) return gruppe->schluessel;
    return zeilen.isEmpty() ? QString() : zeilen.first().schluessel;
}

// The one table that links departments to their kinds; the lookups below all read it. A new kind
// also needs its branch in checkName, checkSpalten and checkZeilen: without them it would be
// called a fixture check and have neither columns nor rows. The reference stays valid until the
// program ends.
const QList<std::pair<QString, QStringList>>& geraeteCheckArten() {
    static const QList<std::pair<QString, QStringList>> arten = {
        {QStringLiteral("licht"), {QStringLiteral("fixture")}},
        {QStringLiteral("audio"), {QStringLiteral("mic"), QStringLiteral("input")}},
        {QStringLiteral("video"), {QStringLiteral("video")}},
        {QStringLiteral("technik"), {QStringLiteral("rig"), QStringLiteral("umbau")}},
        {QStringLiteral("requisiten"), {QStringLiteral("prop")}},
        {QStringLiteral("sonstige"), {QStringLiteral("umzug")}},
    };
    return arten;
}

QStringList geraeteCheckArtenVon(const QString& gewerk) {
    for (const auto& [g, arten] : geraeteCheckArten())
        if (g == gewerk) return arten;
    return {};
}

bool istGeraeteCheck(const QString& type) { return !gewerkDesGeraeteChecks(type).isEmpty(); }

// An empty result means that the type is no equipment check, which is what istGeraeteCheck tests
// and what makes checkStand count plain entries instead of rows.
QString gewerkDesGeraeteChecks(const QString& kind) {
    for (const auto& [g, arten] : geraeteCheckArten())
        if (arten.contains(kind)) return g;
    return {};
}

QString checkName(const AppLocalizations& l, const QString& kind) {
    if (kind == u"mic") return l.waehle(QStringLiteral("Mikrofon-Check"), QStringLiteral("Mic check"));
    if (kind == u"input") return l.waehle(QStringLiteral("Inputliste-Check"), QStringLiteral("Input list check"));
    if (kind == u"video") return l.waehle(QStringLiteral("Video-Geräte-Check"), QStringLiteral("Video device check"));
    if (kind == u"rig") return l.waehle(QStringLiteral("Bühnenbild-Check"), QStringLiteral("Scenery check"));
    if (kind == u"umbau") return l.waehle(QStringLiteral("Umbau-Check"), QStringLiteral("Changeover check"));
    if (kind == u"prop") return l.waehle(QStringLiteral("Requisitenliste-Check"), QStringLiteral("Props list check"));
    if (kind == u"umzug") return l.waehle(QStringLiteral("Umzugs-Check"), QStringLiteral("Quick change check"));
    // Every kind not named above ends here, "fixture" as well as an unknown one.
    return l.waehle(QStringLiteral("Scheinwerfer-Check"), QStringLiteral("Fixture check"));
}

bool checkMitFolie(const QString& kind) { return kind == u"fixture"; }

// The columns must match the cells of the kind's row builder in number and order, as nothing but
// the position ties them together. An unknown kind gives no columns.
QList<CheckSpalte> checkSpalten(const QString& kind, const AppLocalizations& l) {
    auto s = [&](const char* de, const char* en, int flex, std::optional<double> breite = std::nullopt, bool fett = false) {
        return CheckSpalte{l.waehle(QString::fromUtf8(de), QString::fromUtf8(en)), flex, breite, fett};
    };
    if (kind == u"fixture")
        return {s("Adr.", "Addr.", 2, 58), s("Fix.", "Fix.", 2, 50, true), s("Bezeichnung", "Name", 3), s("Ort", "Position", 3),
                s("Fokus", "Focus", 3)};
    if (kind == u"mic")
        return {s("Nr.", "No.", 2, 50, true), s("Darsteller", "Performer", 3), s("Sender", "Transmitter", 2), s("Frequenz", "Frequency", 2)};
    if (kind == u"input")
        return {s("Kanal", "Channel", 2, 56, true), s("Quelle / Für", "Source / For", 3), s("Mikrofon / Gerät", "Mic / Device", 3),
                s("Buchse", "Socket", 2, 60), s("48 V", "48 V", 2, 44)};
    if (kind == u"video")
        return {s("Nr.", "No.", 2, 50, true), s("Gerät", "Device", 3), s("Fläche", "Surface", 2), s("Signal", "Signal", 2)};
    if (kind == u"rig")
        return {s("Zug", "Bar", 2, 70, true), s("Inhalt", "Content", 3), s("Höhe", "Height", 2), s("Last", "Load", 2)};
    if (kind == u"umbau")
        return {s("Wer", "Who", 2), s("Aufgabe", "Task", 4), s("Ab", "From", 2, 56), s("Dauer", "Duration", 2, 56), s("Cue", "Cue", 2, 60)};
    if (kind == u"prop")
        return {s("Requisit", "Prop", 3), s("Szene", "Scene", 2), s("Cue", "Cue", 2, 60), s("Zuständig", "In charge", 2),
                s("Danach", "Afterwards", 2)};
    if (kind == u"umzug")
        return {s("Rolle", "Role", 2), s("Kostüm", "Costume", 3), s("Wann", "When", 2), s("Helfer", "Dresser", 2), s("Zeit", "Time", 2, 56)};
    return {};
}

QList<CheckZeile> checkZeilen(const Production& p, const QString& kind, const AppLocalizations& l) {
    if (kind == u"fixture") return fixtureZeilen(p, l);
    if (kind == u"mic") return micZeilen(p, l);
    if (kind == u"input") return inputZeilen(p);
    if (kind == u"video") return videoZeilen(p);
    if (kind == u"rig") return rigZeilen(p, l);
    if (kind == u"umbau") return umbauZeilen(p, l);
    if (kind == u"prop") return propZeilen(p, l);
    if (kind == u"umzug") return umzugZeilen(p, l);
    return {};
}

QString checkNotizTitel(const QString& kind, const AppLocalizations& l) {
    // Only the German title differs by kind; the English one is the same for all.
    return l.waehle(kind == u"fixture" ? QStringLiteral("Zusatz") : QStringLiteral("Notiz"), QStringLiteral("Note"));
}

// Counts the production's own lists without building rows: for "audio" the mic plan alone, for
// "technik" the rig plan alone. An unknown department gives 0.
int geraeteAnzahl(const Production& p, const QString& gewerk) {
    if (gewerk == u"licht") return int(p.fixtures.size());
    if (gewerk == u"audio") return int(p.micPlan.size());
    if (gewerk == u"video") return int(p.videoOutputs.size());
    if (gewerk == u"technik") return int(p.rigPlan.size());
    if (gewerk == u"requisiten") return int(p.propPlan.size());
    // What the change list shows, first costumes left to their own section.
    if (gewerk == u"sonstige") return int(umzugsListenZeilen(p).size());
    return 0;
}

// ---- Entries, status and blocks ----------------------------------------------------------

QHash<QString, const ChecklistItem*> checkEintraege(const Checklist& liste) {
    QHash<QString, const ChecklistItem*> m;
    m.reserve(liste.items.size());
    for (const ChecklistItem& i : liste.items)
        if (i.fixtureId && !istGruppenKopf(i)) m.insert(*i.fixtureId, &i);
    return m;
}

// Entries tied to no device, without the group heads. As above, the pointers are valid only while
// the checklist stays unchanged.
QList<const ChecklistItem*> checkFreieEintraege(const Checklist& liste) {
    QList<const ChecklistItem*> r;
    for (const ChecklistItem& i : liste.items)
        if (!i.fixtureId && !istGruppenKopf(i)) r << &i;
    return r;
}

// Counts done and total by rows, not by entries: a row without an entry is open, and an entry
// whose device has gone from the production is not counted. Three rows with one ticked plus two
// free entries with one ticked give {2, 5}.
std::pair<int, int> checkStand(const QList<CheckZeile>& zeilen, const Checklist& liste) {
    int erledigt = 0;
    const QHash<QString, const ChecklistItem*> eintraege = checkEintraege(liste);
    for (const CheckZeile& z : zeilen) {
        const ChecklistItem* e = eintraege.value(z.schluessel);
        if (e && e->done) ++erledigt;
    }
    int gesamt = int(zeilen.size());
    for (const ChecklistItem* f : checkFreieEintraege(liste)) {
        ++gesamt;
        if (f->done) ++erledigt;
    }
    return {erledigt, gesamt};
}

std::pair<int, int> checkStand(const Production* p, const Checklist& liste) {
    // Without a production there are no rows to count, so an equipment check is then counted by
    // its stored entries like any ordinary list.
    if (p && istGeraeteCheck(liste.type)) return checkStand(checkZeilen(*p, liste.type), liste);
    int erledigt = 0, gesamt = 0;
    for (const ChecklistItem& i : liste.items) {
        if (istGruppenKopf(i)) continue;
        ++gesamt;
        if (i.done) ++erledigt;
    }
    return {erledigt, gesamt};
}

// Returns the entry's note only if it tells something new. It is dropped when it equals, apart
// from case and outer blanks, one of the row's angezeigt texts or the first line of a cell; second
// lines are not compared.
QString checkNotiz(const ChecklistItem* eintrag, const CheckZeile& zeile) {
    const QString n = eintrag && eintrag->focusTarget ? eintrag->focusTarget->trimmed() : QString();
    if (n.isEmpty()) return {};
    const QString sl = _sl(n);
    for (const QString& t : zeile.angezeigt)
        if (_sl(t) == sl) return {};
    for (const CheckZelle& c : zeile.zellen)
        if (_sl(c.text) == sl) return {};
    return n;
}

QString checkNotizText(const ChecklistItem* eintrag, const CheckZeile& zeile) {
    // A note carried by the row itself wins even when it is blank; the entry's note counts only
    // for rows that have none set.
    return zeile.notiz ? *zeile.notiz : checkNotiz(eintrag, zeile);
}

// Assigns every row to one group at most, first by hand and then automatically, and collects the
// blocks in a last pass. A row left without a group becomes a block of its own, so no row is lost.
QList<CheckBlock> checkBloecke(const Checklist& liste, const QList<CheckZeile>& zeilen) {
    const QHash<QString, const ChecklistItem*> eintraege = checkEintraege(liste);
    QHash<QString, const ChecklistItem*> koepfe;
    for (const ChecklistItem& i : liste.items)
        if (istGruppenKopf(i)) koepfe.insert(i.groupId->mid(kKopf.size()), &i);

    const int n = int(zeilen.size());
    QVector<QString> zugeordnet(n);                 // the key a row belongs to; "" none
    QHash<QString, CheckGruppe> gruppen;            // key → its group
    QHash<QString, const ChecklistItem*> kopfVon;   // key → head of a manual group

    // Manual groups come first and apply under every grouping mode, so rows placed by hand are no
    // longer free below.
    for (int i = 0; i < n; ++i) {
        const ChecklistItem* e = eintraege.value(zeilen[i].schluessel);
        const QString g = e && e->groupId ? *e->groupId : QString();
        if (g.isEmpty()) continue;
        const auto k = koepfe.constFind(g);
        // A member whose head is missing stays unassigned and can still join an automatic group.
        if (k == koepfe.cend()) continue;
        // The prefix keeps ids of manual groups from meeting automatic keys such as "ort:".
        const QString key = QStringLiteral("hand:") + g;
        zugeordnet[i] = key;
        if (!gruppen.contains(key)) {
            gruppen.insert(key, gruppe(key, k.value()->text, 1, false));
            kopfVon.insert(key, k.value());
        }
    }

    if (liste.gruppierung != u"aus") {
        // "aus" skips automatic grouping, "ort" admits place groups only, and any other value
        // admits all.
        const bool nurOrte = liste.gruppierung == u"ort";
        int ebenen = 0;
        for (const CheckZeile& z : zeilen) ebenen = std::max(ebenen, int(z.gruppen.size()));
        QVector<const CheckGruppe*> kandidat(n);
        // One level after the other, counting only rows that are still free. "PAR 1", "PAR 2",
        // "Spot 1" and "Profile 1" on one bridge: at level 0 the family "PAR" reaches its two, the
        // other families have one each; at level 1 the two left over share the bridge and form its
        // block.
        for (int ebene = 0; ebene < ebenen; ++ebene) {
            QHash<QString, int> anzahl;
            for (int i = 0; i < n; ++i) {
                // Cleared at each level, or a candidate from the level before could assign the row
                // again.
                kandidat[i] = nullptr;
                if (!zugeordnet[i].isEmpty() || ebene >= zeilen[i].gruppen.size()) continue;
                const CheckGruppe& g = zeilen[i].gruppen[ebene];
                if (nurOrte && !g.ort) continue;
                kandidat[i] = &g;
                ++anzahl[g.schluessel];
            }
            // A separate loop, because the counts must be complete before the first row is tested
            // against mindestens.
            for (int i = 0; i < n; ++i) {
                const CheckGruppe* g = kandidat[i];
                if (!g || anzahl.value(g->schluessel) < g->mindestens) continue;
                zugeordnet[i] = g->schluessel;
                // Title, hint and warning of the block come from the first row that brings the
                // key.
                if (!gruppen.contains(g->schluessel)) gruppen.insert(g->schluessel, *g);
            }
        }
    }

    QList<CheckBlock> bloecke;
    // Holds indexes, not pointers, because bloecke may move its elements as it grows.
    QHash<QString, int> blockVon;
    for (int i = 0; i < n; ++i) {
        const QString& key = zugeordnet[i];
        if (key.isEmpty()) {
            CheckBlock b;
            b.zeilen << zeilen[i];
            bloecke << std::move(b);
            continue;
        }
        // A block stands where its first row stands; later rows of the same group are drawn up to
        // it even if others lie between them in the list.
        const auto da = blockVon.constFind(key);
        if (da != blockVon.cend()) {
            bloecke[da.value()].zeilen << zeilen[i];
            continue;
        }
        CheckBlock b;
        b.gruppe = gruppen.value(key);
        // Automatic groups have no entry in kopfVon, so the lookup gives a null pointer and kopf
        // stays unset.
        if (const ChecklistItem* k = kopfVon.value(key)) b.kopf = *k;
        b.zeilen << zeilen[i];
        blockVon.insert(key, int(bloecke.size()));
        bloecke << std::move(b);
    }
    return bloecke;
}

// ---- Text helpers ------------------------------------------------------------------------

QString ohneZaehler(const QString& t) {
    static const QRegularExpression zaehler(QStringLiteral("[\\s\\-_.]+(\\d+[a-z]?|l|r|m|li|re|links|rechts|mitte|sl|sr)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString r = t.trimmed();
    for (;;) {
        const QRegularExpressionMatch m = zaehler.match(r);
        // A match at the very start would leave nothing, so "-3" is returned as it is.
        if (!m.hasMatch() || m.capturedStart() == 0) return r;
        r.truncate(m.capturedStart());
        while (!r.isEmpty() && r.back().isSpace()) r.chop(1);
    }
}

// The common form for group keys and text comparisons; " Portal" and "portal" meet in it.
QString _sl(const QString& t) { return t.trimmed().toLower(); }

// Joins the trimmed parts and leaves out blank ones, so no separator is left dangling: "Anna", " "
// and "Hat" with ": " give "Anna: Hat".
QString _zusammen(const QStringList& teile, const QString& trenner) {
    QStringList r;
    for (const QString& t : teile) {
        const QString s = t.trimmed();
        if (!s.isEmpty()) r << s;
    }
    return r.join(trenner);
}

// Below a minute in seconds, from there on as minutes and two-digit seconds: 45 gives "45 s", 95
// gives "1:35". Hours are not split off, so 3700 gives "61:40". No value gives an empty text.
QString _sekunden(std::optional<int64_t> s) {
    if (!s) return {};
    if (*s < 60) return QString::number(*s) + QStringLiteral(" s");
    return QString::number(*s / 60) + u':' + QStringLiteral("%1").arg(*s % 60, 2, 10, QLatin1Char('0'));
}

QString _kg(double x, const AppLocalizations& l) {
    // Whole numbers are written without decimals. The bound keeps the value within int64_t, where
    // the conversion is defined; larger, fractional and non-finite values go to zahlSchreiben.
    if (std::isfinite(x) && x == std::floor(x) && std::abs(x) < 1e15) return QString::number(int64_t(x));
    return zahlSchreiben(x, l, 1);
}

}  // namespace kulisso
