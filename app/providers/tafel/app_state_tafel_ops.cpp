/*
 * Reads and changes one list, `tafel`, in the current production: it holds the elements of all
 * departments together, and its order is the drawing order. Nothing is cached between calls, so
 * each function fetches the production from the state again. Writers change the production in
 * place and only then mark it as changed, save and notify, because the save has to see the
 * finished list. Element pointers lead straight into that list and are for use at once, not for
 * keeping. Pasted pictures take a separate path: their bytes are written to a file on a worker
 * thread and do not touch the board.
 */
#include "providers/tafel/app_state_tafel_ops.h"

#include "models/custom_module.h"
#include "models/grundbuehne.h"
#include "providers/app_state.h"
#include "utils/dateien/datei_sicher.h"

#include <QDir>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <stdexcept>

namespace kulisso {

void TafelSteuerung::anhaengen(const void* tafel, std::function<void()> alsPdf) {
    tafel_ = tafel;
    alsPdf_ = std::move(alsPdf);
}

void TafelSteuerung::loesen(const void* tafel) {
    // The address is only compared, never followed, so a board may pass it while it is being
    // destroyed.
    if (tafel_ != tafel) return;
    tafel_ = nullptr;
    alsPdf_ = nullptr;
}

void TafelSteuerung::alsPdf() const {
    // A copy: the export may detach its board while it runs.
    if (const std::function<void()> f = alsPdf_) f();
}

}  // namespace kulisso

namespace kulisso::AppStateTafelOps {

// The pointers hold only until the list next grows, shrinks, is reordered or detaches from a copy.
QList<const TafelElement*> tafelFuer(const AppState& s, const QString& gewerk) {
    QList<const TafelElement*> r;
    if (const Production* p = s.currentProduction())
        for (const TafelElement& e : p->tafel)
            if (e.gewerk == gewerk) r.append(&e);
    return r;
}

// The mutable loop detaches the list from any copy that shares its data, so a change through the
// pointer stays out of copies made earlier. Look the element up again after a save instead of
// keeping the pointer.
TafelElement* _tafelElement(AppState& s, const QString& id) {
    if (Production* p = s.currentProduction())
        for (TafelElement& e : p->tafel)
            if (e.id == id) return &e;
    return nullptr;
}

const TafelElement* _tafelElement(const AppState& s, const QString& id) {
    // This runs the mutable lookup, so it too can detach a shared list; take pointers from
    // `tafelFuer` again afterwards.
    return _tafelElement(const_cast<AppState&>(s), id);
}

std::optional<double> _massstabAusGrundbuehne(const AppState& s, const QString& gewerk) {
    const Production* p = s.currentProduction();
    if (!p) return std::nullopt;
    std::optional<double> erster;
    for (const TafelElement& e : p->tafel) {
        if (e.gewerk != gewerk || e.art != u"grundbuehne") continue;
        const auto gb = std::find_if(p->grundbuehnen.begin(), p->grundbuehnen.end(),
                                     [&e](const Grundbuehne& g) { return g.id == e.bezug; });
        // A card whose plan is gone, has no scale or has no area is passed over and does not spoil
        // the result of the others. The form `!(x > 0)` also turns NaN away.
        if (gb == p->grundbuehnen.end() || !(gb->meterProPunkt > 0) || !(e.b > 0) || !(e.h > 0)) continue;
        const double planB = gb->isPortrait() ? gb->_baseShort() : Grundbuehne::langeSeite;
        const double planH = gb->isPortrait() ? Grundbuehne::langeSeite : gb->_baseShort();
        if (!(planB > 0) || !(planH > 0)) continue;
        // The plan is drawn into the card keeping its ratio.
        const double passend = e.h * planB / planH;
        const double gezeichnet = e.b >= passend ? passend : e.b;
        const double kandidat = gb->meterProPunkt * planB / gezeichnet;
        // Later cards are compared with the first, not with each other: after 0.1, a card giving
        // 0.10005 passes and one giving 0.1002 ends the search without a scale.
        if (!erster) erster = kandidat;
        else if (std::abs(kandidat - *erster) > *erster * 0.001) return std::nullopt;
    }
    return erster;
}

std::optional<double> tafelMassstab(const AppState& s, const QString& gewerk) {
    const Production* p = s.currentProduction();
    if (p && p->tafelMassstab.contains(gewerk)) return p->tafelMassstab.value(gewerk);
    return _massstabAusGrundbuehne(s, gewerk);
}

KostenStand gewerkKosten(const AppState& s, const QString& gewerk) {
    const Production* p = s.currentProduction();
    if (!p) return {};
    KostenStand r;
    for (const TafelElement& e : p->tafel) {
        if (e.gewerk != gewerk || e.art != u"kosten") continue;
        // Each sheet is summed with its own tax setting before it joins the department's total.
        const KostenStand k = kostenStand(e.posten, e.mitSteuer);
        r.gebunden += k.gebunden;
        r.gesamt += k.gesamt;
    }
    for (const CustomModule& m : p->customModules) {
        if (m.gewerk != gewerk) continue;
        if (m.type == u"budget") {
            const KostenStand k = kostenStand(m.posten, m.mitSteuer);
            r.gebunden += k.gebunden;
            r.gesamt += k.gesamt;
        } else if (m.type == u"leihe") {
            for (const LeihEintrag& l : m.leihe) r.gesamt += l.kosten;
        }
    }
    return r;
}

std::optional<double> tafelBudget(const AppState& s, const QString& gewerk) {
    const Production* p = s.currentProduction();
    // The key is tested, not the value, so a stored budget of 0 stays distinct from no budget.
    if (!p || !p->tafelBudget.contains(gewerk)) return std::nullopt;
    return p->tafelBudget.value(gewerk);
}

void tafelBudgetSetzen(AppState& s, const QString& gewerk, std::optional<double> betrag) {
    Production* p = s.currentProduction();
    if (!p) return;
    if (betrag) p->tafelBudget.insert(gewerk, betragBegrenzt(*betrag));
    else p->tafelBudget.remove(gewerk);
    s.aendern(Aenderung::Produktion);
    s.persistAndNotify();
}

namespace {

// Callers name the element when exactly one is concerned and leave the id empty for changes to
// several or to the scale.
void tafelGesichert(AppState& s, const QString& id = {}) {
    s.aendern(Aenderung::Produktion, id);
    s.persistAndNotify();
}

// Takes the elements whose id is in the set out of the list, in list order.
QList<TafelElement> tafelHerausnehmen(QList<TafelElement>& liste, const QSet<QString>& ids) {
    QList<TafelElement> raus;
    QList<TafelElement> bleibt;
    // Every element is moved into one of the two lists, so `liste` is unusable until it is
    // assigned again. With no match it gets all its elements back in their old order, and callers
    // can simply return.
    for (TafelElement& e : liste) (ids.contains(e.id) ? raus : bleibt).append(std::move(e));
    liste = std::move(bleibt);
    return raus;
}

}  // namespace

TafelElement tafelHinzufuegen(AppState& s, TafelElement e) {
    if (Production* p = s.currentProduction()) {
        p->tafel.append(e);
        p->kostenrechnungenUmziehen();
    }
    tafelGesichert(s, e.id);
    return e;
}

QList<TafelElement> tafelHinzufuegenAlle(AppState& s, const QList<TafelElement>& elemente) {
    Production* p = s.currentProduction();
    if (!p || elemente.isEmpty()) return {};
    p->tafel.append(elemente);
    // Runs before the save, so the new elements and the converted cost cards are stored together.
    p->kostenrechnungenUmziehen();
    tafelGesichert(s);
    return elemente;
}

TafelElement tafelUnterlage(AppState& s, TafelElement e) {
    if (Production* p = s.currentProduction()) p->tafel.prepend(e);
    tafelGesichert(s, e.id);
    return e;
}

void tafelAendern(AppState& s, const QString& id, const std::function<void(TafelElement&)>& aenderung) {
    TafelElement* e = _tafelElement(s, id);
    if (!e) return;
    // The change works on the stored element itself and must not add or remove elements, which
    // could leave the reference dangling.
    aenderung(*e);
    tafelGesichert(s, id);
}

// The set is a copy, so the change may alter the caller's own set, such as a selection, without
// disturbing the loop.
void tafelAendernAlle(AppState& s, QSet<QString> ids, const std::function<void(TafelElement&)>& aenderung) {
    Production* p = s.currentProduction();
    if (!p) return;
    const qsizetype laenge = p->tafel.size();
    bool geaendert = false;
    for (qsizetype i = 0; i < p->tafel.size(); ++i) {
        if (!ids.contains(p->tafel[i].id)) continue;
        aenderung(p->tafel[i]);
        geaendert = true;
        // Checked after each change, before the next element is touched. The exception skips the
        // save, while changes already made remain in memory.
        if (p->tafel.size() != laenge)
            throw std::logic_error("tafelAendernAlle: the change added or removed elements");
    }
    if (geaendert) tafelGesichert(s);
}

bool _tafelOhne(Production& p, const QSet<QString>& ids) {
    const qsizetype vorher = p.tafel.size();
    // Removing A from A, B and a connector from A to B leaves only B. The set does not grow during
    // the pass, so a connector goes only when it or one of its ends was named.
    p.tafel.removeIf([&ids](const TafelElement& e) {
        return ids.contains(e.id) || (e.art == u"verbinder" && (ids.contains(e.von) || ids.contains(e.nach)));
    });
    return p.tafel.size() < vorher;
}

void tafelEntfernenAlle(AppState& s, QSet<QString> ids) {
    Production* p = s.currentProduction();
    if (!p) return;
    if (_tafelOhne(*p, ids)) tafelGesichert(s);
}

void tafelNachVorneAlle(AppState& s, QSet<QString> ids) {
    Production* p = s.currentProduction();
    if (!p) return;
    // Taking B and D out of A, B, C, D leaves A, C in the list; appending them gives A, C, B, D.
    QList<TafelElement> raus = tafelHerausnehmen(p->tafel, ids);
    if (raus.isEmpty()) return;
    p->tafel.append(std::move(raus));
    tafelGesichert(s);
}

void tafelNachHintenAlle(AppState& s, QSet<QString> ids) {
    Production* p = s.currentProduction();
    if (!p) return;
    QList<TafelElement> raus = tafelHerausnehmen(p->tafel, ids);
    if (raus.isEmpty()) return;
    // The rest goes behind the chosen elements before the list is replaced: B, D and then A, C.
    raus.append(std::move(p->tafel));
    p->tafel = std::move(raus);
    tafelGesichert(s);
}

void tafelMassstabSetzen(AppState& s, const QString& gewerk, double meterProEinheit) {
    Production* p = s.currentProduction();
    if (!p) return;
    // NaN fails this comparison too and removes the stored scale.
    if (meterProEinheit > 0) p->tafelMassstab.insert(gewerk, meterProEinheit);
    else p->tafelMassstab.remove(gewerk);
    tafelGesichert(s);
}

QString tafelBildName(const QByteArray& bytes, const QDateTime& zeit) {
    const auto beginnt = [&bytes](std::initializer_list<unsigned char> kopf) {
        // Bytes shorter than the signature cannot match, so empty input ends up as "png", like any
        // unknown format.
        if (bytes.size() < qsizetype(kopf.size())) return false;
        qsizetype i = 0;
        for (unsigned char c : kopf)
            if (static_cast<unsigned char>(bytes[i++]) != c) return false;
        return true;
    };
    const QString art = beginnt({137, 80, 78, 71}) ? QStringLiteral("png")
                        : beginnt({66, 77})        ? QStringLiteral("bmp")
                                                   : QStringLiteral("png");
    const QDate d = zeit.date();
    const QTime t = zeit.time();
    const auto zwei = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // Year and milliseconds as they are, the rest with two digits.
    return QStringLiteral("Eingefügt %1-%2-%3 %4.%5.%6.%7.%8")
        .arg(QString::number(d.year()), zwei(d.month()), zwei(d.day()), zwei(t.hour()), zwei(t.minute()),
             zwei(t.second()), QString::number(t.msec()), art);
}

QFuture<ModulDateiImport> tafelBildAblegen(const AppState& s, const QByteArray& bytes) {
    // Folder, name and bytes are copied here, so the worker never touches the state and the name
    // carries the time of the call.
    const QString support = s.supportDir;
    const QString name = tafelBildName(bytes, QDateTime::currentDateTime());
    return QtConcurrent::run([support, name, bytes]() -> ModulDateiImport {
        QString ordner;
        try {
            ordner = AppStateModuleOps::_moduleFileDir(support);
        } catch (const std::exception&) {
            ordner = QDir::tempPath();
        }
        const QString pfad = QDir(ordner).filePath(name);
        try {
            schreibeAtomar(pfad, bytes);
        } catch (const std::exception& e) {
            // The path is filled in on failure as well, so callers must look at the error text to
            // tell the outcomes apart.
            return {pfad, QString::fromUtf8(e.what())};
        }
        return {pfad, {}};
    });
}

}  // namespace kulisso::AppStateTafelOps
