// The performance screen's clocks, media segments, background runs, the signal stop,
// live notes and the shortcut overview.

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/checkliste/app_state_checklist_ops.h"
#include "screens/vorstellung/vorstellung_pdf.h"
#include "screens/vorstellung/vorstellung_pdf_stil.h"
#include "screens/vorstellung/vorstellung_screen.h"
#include "screens/vorstellung/vorstellung_sections.h"
#include "services/sitzung/sync_service.h"
#include "utils/vorstellung/nebenher_laeufe.h"
#include "utils/vorstellung/uhr_texte.h"
#include "views/dialoge/app_dialog.h"
#include "views/dialoge/hinweise.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"

#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace kulisso {

namespace {

// Enter in the live note's field saves; Shift+Enter is a new line.
class VsEnterFilter : public QObject {
public:
    // Runs the callback on Return or keypad Enter. The parent owns the filter, so it lives as long
    // as the field it watches.
    VsEnterFilter(std::function<void()> speichern, QObject* parent) : QObject(parent), speichern_(std::move(speichern)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & Qt::ShiftModifier)) {
                speichern_();
                // Returning true swallows the key. Otherwise the text field would also insert a
                // line break after the note was saved.
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> speichern_;
};

}  // namespace

// ---------------------------------------------------------------- Stopwatch 1

void VorstellungScreen::uhrenZeigen() {
    // Refreshes just the views on screen, because this runs on each clock tick. It updates
    // readings in place, whereas spaeterAufbauen() is asked for when the structure of the screen
    // changes.
    if (zeit_->isVisible()) zeit_->uhr();
    if (pdf_->isVisible()) {
        pdf_->musikNeu();
        static_cast<VsZuspiele*>(zuspiele_)->zeigen();
        if (pdfDock_->isVisible()) pdfDock_->zeigen();
    }
    if (liste_->dock()->isVisible()) liste_->dock()->zeigen();
    if (zeit_->dock()->isVisible()) zeit_->dock()->zeigen();
}

// Moves stopwatch 1 to a given position. The auto-pilot gets the span from old to new only with
// natuerlich set; a jump without it fires none of the cues it passes over.
void VorstellungScreen::setElapsed1(qint64 ms, bool natuerlich) {
    const qint64 alt = sw1_.ms();
    sw1_.setze(ms);
    uhrenZeigen();
    if (natuerlich) maybeAutoPilot(alt, ms);
}

// Starts or stops stopwatch 1. Both paths end with uhrVerteilen(), so the state and the session
// are told after the change.
void VorstellungScreen::swToggle() {
    if (sw1_.laeuft()) {
        // The time since the last tick counts: a last tick with its checks, then stop.
        taktSw1();
        // The last tick may already have reached an end and halted the clock in sw1EndeGeprueft(),
        // hence the second look.
        if (sw1_.laeuft()) sw1Anhalten();
        uhrVerteilen();
        return;
    }
    const qint64 total = totalTimelineMs();
    // At the end of the timeline a start begins again from zero. With a plan of 600000 ms and the
    // clock at 600000, it restarts at 0; without a plan the total is 0 and the reading is kept.
    if (total > 0 && sw1_.ms() >= total) setElapsed1(0);
    sw1_.starte(mikro_());
    sw1Timer_->start();
    spaeterAufbauen();
    uhrVerteilen();
}

// Halts without touching _runningSegmentId, so a later start goes on inside the same segment.
void VorstellungScreen::sw1Anhalten() {
    sw1Timer_->stop();
    sw1_.haltAn();
    spaeterAufbauen();
}

// A tick that arrives after the clock was halted is ignored, so it can neither move the reading
// nor fire a cue.
void VorstellungScreen::taktSw1() {
    if (!sw1_.laeuft()) return;
    sw1Schritt(sw1_.takt(mikro_()));
}

// The order matters: the auto-pilot sees the whole step before the end check halts the clock. With
// an end at 60000 and a step from 59950 to 60030, cues up to the end are still offered before the
// clock is set back to 60000.
void VorstellungScreen::sw1Schritt(UhrSchritt s) {
    uhrenZeigen();
    maybeAutoPilot(s.vonMs, s.bisMs);
    sw1EndeGeprueft();
}

// Ends the run when the clock has reached the end of the whole timeline or, failing that, of the
// running segment. Returns true if it did.
bool VorstellungScreen::sw1EndeGeprueft() {
    const qint64 total = totalTimelineMs();
    std::optional<qint64> ende;
    if (total > 0 && sw1_.ms() >= total) ende = total;
    else if (_runningSegmentId && sw1_.ms() >= _runningSegmentEndMs) ende = _runningSegmentEndMs;
    if (!ende) return false;
    sw1Timer_->stop();
    // The clock is put exactly on the end, so the overshoot of the last tick is dropped and the
    // display shows the planned length.
    setElapsed1(*ende);
    _runningSegmentId.reset();
    sw1_.haltAn();
    // The time view is left with the run that brought it up; another view stays as it is.
    if (_view == u"zeit") _view = QStringLiteral("textbuch");
    spaeterAufbauen();
    return true;
}

// Sets stopwatch 1 to zero and forgets the running segment. Unlike stopRunningSegment() it sends
// no stop to the segment's cue and leaves the view alone.
void VorstellungScreen::swReset() {
    sw1Timer_->stop();
    setElapsed1(0);
    sw1_.haltAn();
    _runningSegmentId.reset();
    spaeterAufbauen();
    uhrVerteilen();
}

// ---------------------------------------------------------------- Clock 1 and stopwatch 2

void VorstellungScreen::taktHdr1() {
    if (!hdr1_.laeuft()) return;
    hdr1_.takt(mikro_());
    uhrenZeigen();
}

// Starts or stops clock 1. It does not call uhrVerteilen(), so uhrVomFahrer() can use it without
// sending the received state straight back.
void VorstellungScreen::hdr1Toggle() {
    if (hdr1_.laeuft()) {
        hdr1_.stoppe(mikro_());
        hdr1Timer_->stop();
    } else {
        hdr1_.starte(mikro_());
        hdr1Timer_->start();
    }
    uhrenZeigen();
    spaeterAufbauen();
}

// Clears the laps together with the reading they were taken from. The target in _ziel1Ms stays.
void VorstellungScreen::hdr1Reset() {
    hdr1Timer_->stop();
    hdr1_.haltAn();
    hdr1_.setze(0);
    _hdr1Laps.clear();
    uhrenZeigen();
    spaeterAufbauen();
}

// A lap is the full reading at that moment, not the gap since the last one: laps at 60000 and
// 95000 are stored as just these two values.
void VorstellungScreen::hdr1Runde() {
    _hdr1Laps.append(hdr1_.ms());
    spaeterAufbauen();
}

// A positive target restarts the reading from zero, while zero or less changes the target and
// keeps the reading. The running state is not touched, and the session is told because it carries
// this target.
void VorstellungScreen::setzeZiel1(qint64 ms) {
    _ziel1Ms = ms;
    if (ms > 0) hdr1_.setze(0);
    uhrenZeigen();
    spaeterAufbauen();
    uhrVerteilen();
}

void VorstellungScreen::taktSw2() {
    if (!sw2_.laeuft()) return;
    sw2_.takt(mikro_());
    uhrenZeigen();
}

// Stopwatch 2 works like clock 1 but stays local: none of its methods calls uhrVerteilen().
void VorstellungScreen::sw2Toggle() {
    if (sw2_.laeuft()) {
        sw2_.stoppe(mikro_());
        sw2Timer_->stop();
    } else {
        sw2_.starte(mikro_());
        sw2Timer_->start();
    }
    uhrenZeigen();
    spaeterAufbauen();
}

void VorstellungScreen::sw2Reset() {
    sw2Timer_->stop();
    sw2_.haltAn();
    sw2_.setze(0);
    _sw2Laps.clear();
    uhrenZeigen();
    spaeterAufbauen();
}

void VorstellungScreen::sw2Runde() {
    _sw2Laps.append(sw2_.ms());
    spaeterAufbauen();
}

// Same rule as for target 1, without passing the target on.
void VorstellungScreen::setzeZiel2(qint64 ms) {
    _ziel2Ms = ms;
    if (ms > 0) sw2_.setze(0);
    uhrenZeigen();
    spaeterAufbauen();
}

void VorstellungScreen::uhrVerteilen() {
    // Neither the state nor the session may stop the show: a failure waits for the
    // next second.
    try {
        state_.setVorstellungUhr(hdr1_.ms(), hdr1_.laeuft());
    } catch (...) {
    }
    // The session also gets the target, which the state is not given. Without a session there is
    // nothing to send.
    if (sitzung_) sitzung_->sendClock(hdr1_.ms(), hdr1_.laeuft(), _ziel1Ms);
}

// Takes over clock 1 as received: reading, running flag and target. Nothing is sent from here,
// which keeps two devices from answering each other in a loop.
void VorstellungScreen::uhrVomFahrer(qint64 ms, bool running, qint64 ziel) {
    try {
        state_.setVorstellungUhr(ms, running);
    } catch (...) {
    }
    // A rebuild is asked for only when the target really changed, because this can be called often
    // with the same one.
    if (ziel != _ziel1Ms) {
        _ziel1Ms = ziel;
        spaeterAufbauen();
    }
    hdr1_.setze(ms);
    if (running != hdr1_.laeuft()) {
        hdr1Toggle();
        // Starting or stopping in the toggle works with the local time, so the received reading is
        // set once more and stands exactly.
        hdr1_.setze(ms);
    }
    uhrenZeigen();
}

// ---------------------------------------------------------------- Segments

qint64 VorstellungScreen::totalTimelineMs() const {
    const Production* p = state_.currentProduction();
    // Zero stands for no production as well as for an empty plan. Callers test for total > 0 and
    // so treat both as having no end.
    if (!p) return 0;
    qint64 summe = 0;
    for (const TimelineEntry& e : p->timePlan) summe += e.durationMs;
    return summe;
}

QList<TimeMarker> VorstellungScreen::zeitCuesImSegment() const {
    const Production* p = state_.currentProduction();
    if (!p || !_runningSegmentId) return {};
    const qint64 dauer = laufendesSegmentDauer();
    // A negative duration means the running entry is no longer in the plan, so its start cannot be
    // worked out.
    if (dauer < 0) return {};
    // Only the end is stored, so the start is derived: an end of 180000 and a duration of 60000
    // give 120000. Markers at exactly 120000 and 180000 both belong to the segment.
    const qint64 start = _runningSegmentEndMs - dauer;
    QList<TimeMarker> r;
    for (const TimeMarker& m : p->timeMarkers)
        if (markerFeuert(m.type) && m.cueId && !m.cueId->isEmpty() && m.timestampMs >= start &&
            m.timestampMs <= _runningSegmentEndMs)
            r.append(m);
    // The stable sort keeps markers with the same time in their stored order.
    std::stable_sort(r.begin(), r.end(), [](const TimeMarker& a, const TimeMarker& b) { return a.timestampMs < b.timestampMs; });
    return r;
}

std::optional<qint64> VorstellungScreen::laufendesSegmentEnde() const {
    // The id decides whether a segment runs. _runningSegmentEndMs keeps its old value after a run,
    // so it must not be read without this check.
    if (!_runningSegmentId) return std::nullopt;
    return _runningSegmentEndMs;
}

qint64 VorstellungScreen::laufendesSegmentDauer() const {
    const Production* p = state_.currentProduction();
    // The result is -1 when nothing is found, because 0 would be a possible duration of an entry.
    if (!p || !_runningSegmentId) return -1;
    for (const TimelineEntry& e : p->timePlan)
        if (e.id == *_runningSegmentId) return e.durationMs;
    return -1;
}

// Finds the first audio or video entry for the cue and its place on the timeline. Entries follow
// each other without gaps: after one of 30000 ms, an entry of 45000 ms runs from 30000 to 75000.
std::optional<VorstellungScreen::Segment> VorstellungScreen::segmentForCue(const QString& cueId) const {
    const Production* p = state_.currentProduction();
    if (!p || cueId.isEmpty()) return std::nullopt;
    qint64 summe = 0;
    for (const TimelineEntry& e : p->timePlan) {
        if ((e.type == u"audio" || e.type == u"video") && e.cueId == cueId)
            return Segment{summe, summe + e.durationMs, e.id, e.durationMs};
        // Entries of other types and other cues count too, since they push the later ones back.
        summe += e.durationMs;
    }
    return std::nullopt;
}

// Stops the cue of the running segment and then the clock. The cue is looked up first, because the
// entry can no longer be found once the id is reset.
void VorstellungScreen::stopRunningSegment() {
    if (const Production* p = state_.currentProduction(); p && _runningSegmentId) {
        for (const TimelineEntry& e : p->timePlan) {
            if (e.id != *_runningSegmentId || !e.cueId) continue;
            if (const std::optional<CueOrt> ort = state_.findCue(*e.cueId)) state_.stopCueExternal(*ort->cue);
            break;
        }
    }
    sw1Timer_->stop();
    sw1_.haltAn();
    _runningSegmentId.reset();
    if (_view == u"zeit") _view = QStringLiteral("textbuch");
    spaeterAufbauen();
}

void VorstellungScreen::maybeAutoSwitchToZeit() {
    if (!_autoSwitchToZeit) return;
    const QList<TextbookMarker> marken = seitenMarken();
    const int sel = ausgewaehlt();
    if (sel < 0 || sel >= marken.size() || marken[sel].cueId.isEmpty()) return;
    const QString cueId = marken[sel].cueId;
    const std::optional<Segment> seg = segmentForCue(cueId);
    // Selecting the cue of the segment already running must not throw it back to its start.
    if (!seg || _runningSegmentId == seg->entryId) return;
    // This must come before the three fields are overwritten and the clock jumps, because it reads
    // the old segment and its position from them.
    alsNebenherMerken(seg->entryId);
    _runningSegmentId = seg->entryId;
    _runningSegmentEndMs = seg->ende;
    _runningSegmentCueId = cueId;
    setElapsed1(seg->start);
    setAnsicht(QStringLiteral("zeit"));
    // swToggle() would stop a running clock, so it is called only for a halted one. The position
    // is set beforehand, so the start counts from the segment's beginning.
    if (!sw1_.laeuft()) swToggle();
}

// ---------------------------------------------------------------- Background runs

void VorstellungScreen::alsNebenherMerken(const QString& neuesSegment) {
    // A segment coming to the front must not run in the background as well, so an earlier
    // background run of it goes first.
    _nebenher->entferne(neuesSegment);
    const Production* p = state_.currentProduction();
    // The old segment is carried on only if it is a different one, its clock is running and its
    // end lies ahead. A halted or finished one is simply replaced.
    if (p && _runningSegmentId && *_runningSegmentId != neuesSegment && _runningSegmentCueId && sw1_.laeuft() &&
        sw1_.ms() < _runningSegmentEndMs) {
        for (const TimelineEntry& e : p->timePlan) {
            if (e.id != *_runningSegmentId) continue;
            // The run gets its end, current position and derived start: with an end of 180000, a
            // clock at 150000 and a duration of 60000, the start is 120000.
            _nebenher->uebernehmen(*_runningSegmentCueId, _runningSegmentEndMs, sw1_.ms(), *_runningSegmentId,
                                   _runningSegmentEndMs - e.durationMs);
            nebenherTaktStarten();
            break;
        }
    }
    spaeterAufbauen();
}

void VorstellungScreen::nebenherTaktStarten() {
    // An active timer is left alone. Setting its reference anew would lose the time since the last
    // tick for the runs already going.
    if (nebenherTimer_->isActive() || _nebenher->leer()) return;
    // The reference is set to now, so the idle time before this run does not count in its first
    // tick.
    nebenherTakt_.start(mikro_());
    nebenherTimer_->start();
}

void VorstellungScreen::taktNebenher() {
    // With no runs left but the timer still active, the method goes on so that the timer is
    // stopped below.
    if (_nebenher->leer() && !nebenherTimer_->isActive()) return;
    // The reference moves on by exactly the milliseconds added: no drift over an hour.
    const qint64 delta = nebenherTakt_.takt(mikro_());
    const Production* p = state_.currentProduction();
    const QList<TimeMarker> faellig = _nebenher->weiter(delta, p ? p->timeMarkers : QList<TimeMarker>());
    // The runs move on with the auto-pilot off as well; cues falling due meanwhile are dropped,
    // not kept for later.
    if (_autoPilot)
        for (const TimeMarker& m : faellig)
            if (m.cueId && !m.cueId->isEmpty()) automatischFeuern(*m.cueId);
    // Checked after the step, because runs may have ended in it.
    if (_nebenher->leer()) nebenherTimer_->stop();
    static_cast<VsZuspiele*>(zuspiele_)->zeigen();
    pdf_->zuspieleNeu();
}

// Stops the cue of one background run and removes the run. The cue id is read from the list entry,
// so the stop comes before the removal.
void VorstellungScreen::nebenherStoppen(const QString& segmentId) {
    for (const Lauf& l : _nebenher->laeufe()) {
        if (l.segmentId != segmentId) continue;
        if (const std::optional<CueOrt> ort = state_.findCue(l.cueId)) state_.stopCueExternal(*ort->cue);
        // The loop is left before the list is changed below; only the first run with this id gets
        // a stop.
        break;
    }
    _nebenher->entferne(segmentId);
    if (_nebenher->leer()) nebenherTimer_->stop();
    spaeterAufbauen();
}

// ---------------------------------------------------------------- Signal stop

void VorstellungScreen::signaleStopp() {
    const bool autoPilotWar = _autoPilot;
    // The auto-pilot goes off before the stop is sent, so it cannot start something new behind it.
    // Its former state is kept for the notice.
    _autoPilot = false;
    _nieDoppelt.vergessen();
    _nebenher->alleStoppen();
    nebenherTimer_->stop();
    spaeterAufbauen();
    // The answer may come after the screen is gone. The captured copy of lebt_ is therefore
    // checked before anything is reached through this.
    state_.stopAllExternal([this, lebt = lebt_, autoPilotWar](const QList<ScStoppAusgang>& ausgaenge) {
        if (*lebt) signaleGestoppt(autoPilotWar, ausgaenge);
    });
}

void VorstellungScreen::signaleGestoppt(bool autoPilotWar, const QList<ScStoppAusgang>& ausgaenge) {
    if (!isVisible()) return;
    const AppLocalizations& t = AppLocalizations::of(this);
    // all_of is true for an empty list, so the emptiness test is needed: without it, having no
    // target at all would be reported as sent to all.
    const bool alleGesendet = !ausgaenge.isEmpty() && std::all_of(ausgaenge.cbegin(), ausgaenge.cend(), [](const auto& a) {
        return a.art == ScStoppAusgang::Art::gesendet;
    });
    QString text;
    if (alleGesendet) {
        text = t.waehle(QStringLiteral("Stopp an alle Ziele gesendet"), QStringLiteral("Stop sent to all targets"));
    } else if (ausgaenge.isEmpty()) {
        text = t.waehle(QStringLiteral("Kein Showcontrol-Ziel eingeschaltet, kein Stopp gesendet"),
                        QStringLiteral("No show-control target switched on, no stop sent"));
    } else {
        // A stop that did not leave is never reported as sent: each target with what
        // became of its stop, and why when it did not go.
        QStringList zeilen;
        for (const ScStoppAusgang& a : ausgaenge) {
            // A target without a readable name is listed under its key.
            QString zeile = (a.gegenstelle.isEmpty() ? a.key : a.gegenstelle) + QStringLiteral(": ");
            switch (a.art) {
            case ScStoppAusgang::Art::gesendet: zeile += t.waehle(QStringLiteral("gesendet"), QStringLiteral("sent")); break;
            case ScStoppAusgang::Art::verweigert:
                zeile += t.waehle(QStringLiteral("nicht gesendet – "), QStringLiteral("not sent – ")) + a.grund;
                break;
            case ScStoppAusgang::Art::fehlgeschlagen:
                zeile += t.waehle(QStringLiteral("fehlgeschlagen – "), QStringLiteral("failed – ")) + a.grund;
                break;
            }
            zeilen.append(zeile);
        }
        text = t.waehle(QStringLiteral("Stopp:\n"), QStringLiteral("Stop:\n")) + zeilen.join(QLatin1Char('\n'));
    }
    // The addition follows the form of the text: a comma after the one-line messages, a new line
    // after the list of targets.
    if (autoPilotWar)
        text += ausgaenge.isEmpty() || alleGesendet
                    ? t.waehle(QStringLiteral(", Auto-Pilot aus"), QStringLiteral(", auto-pilot off"))
                    : t.waehle(QStringLiteral("\nAuto-Pilot aus"), QStringLiteral("\nAuto-pilot off"));
    letzteStoppMeldung_ = text;
    meldung(text, QColor(0xC6, 0x28, 0x28), alleGesendet ? 2000 : 6000);
}

// ---------------------------------------------------------------- Live notes

QStringList VorstellungScreen::gefeuerterBlock() const {
    // Returns the last fired cue and those linked to it. Both an unknown id and a missing
    // production give an empty list.
    const QString id = _lastFiredCueId.value_or(QString());
    if (id.isEmpty()) return {};
    const Production* p = state_.currentProduction();
    if (!p) return {};
    QStringList ids;
    const Cue* gefeuert = nullptr;
    for (const Scene& s : p->scenes)
        for (const Cue& c : s.cues)
            if (!gefeuert && c.id == id) gefeuert = &c;
    if (!gefeuert) return {};
    const QStringList block = QStringList{id} + gefeuert->linkedCueIds;
    // The second pass puts the ids in show order and drops linked ones that no longer exist. If c2
    // is fired with links to c9 and c1, c1 stands before it in the show and c9 is gone, the result
    // is c1, c2.
    for (const Scene& s : p->scenes)
        for (const Cue& c : s.cues)
            if (block.contains(c.id) && !ids.contains(c.id)) ids.append(c.id);
    return ids;
}

// The marker selected on the page has priority; without pages or a valid selection, the first cue
// of the current entry gives the number.
std::optional<QString> VorstellungScreen::currentNoteLabel() const {
    if (seitenAnzahl() > 0) {
        const QList<TextbookMarker> marken = seitenMarken();
        const int sel = ausgewaehlt();
        if (sel >= 0 && sel < marken.size()) return vsMarkerStyle(state_, marken[sel]).text;
    }
    const std::optional<AnsageEintrag> e = currentEntry();
    if (!e) return std::nullopt;
    if (const std::optional<CueOrt> ort = state_.findCue(e->cueIds.first())) return ort->cue->displayNum();
    return std::nullopt;
}

void VorstellungScreen::addLiveNote() {
    // One dialog at a time: the flag is set here and cleared when the dialog finishes, whether by
    // saving or cancelling.
    if (_liveNoteOpen) return;
    _liveNoteOpen = true;
    const AppLocalizations& t = AppLocalizations::of(this);
    const std::optional<AnsageEintrag> eintrag = currentEntry();
    const QStringList block = gefeuerterBlock();
    std::optional<QString> label;
    if (!block.isEmpty()) {
        QStringList nummern;
        for (const QString& id : block)
            if (const std::optional<CueOrt> ort = state_.findCue(id)) nummern.append(ort->cue->displayNum());
        label = nummern.join(QStringLiteral(" · "));
    } else {
        label = currentNoteLabel();
    }
    // The clock is read at opening, so the note carries the time of the incident and not that of
    // the end of typing.
    const qint64 uhrMs = hdr1_.ms();
    // A clock still at zero says nothing about the show, so the wall time is shown instead.
    const QString zeitLabel = uhrMs < 1 ? wand_().time().toString(QStringLiteral("HH:mm:ss")) : _fmtClock(uhrMs);

    auto* inhalt = new QWidget;
    auto* l = new QVBoxLayout(inhalt);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    if (eintrag) {
        const AnsageTexte texte = ansageTexte(*eintrag);
        QString zeile = gewerkLabel(t, texte.gewerk) + QStringLiteral(" · ") + texte.szeneTitel;
        if (!texte.ersterTitel.isEmpty()) zeile += QStringLiteral(" · ") + texte.ersterTitel;
        auto* kontext = new QLabel(zeile);
        kontext->setObjectName(QStringLiteral("vs-notiz-kontext"));
        kontext->setStyleSheet(QStringLiteral("color: #8E8D88;"));
        l->addWidget(kontext);
    }
    auto* feld = new QPlainTextEdit;
    feld->setObjectName(QStringLiteral("vs-notiz-feld"));
    feld->setFixedWidth(360);
    feld->setFixedHeight(QFontMetrics(feld->font()).lineSpacing() * 3 + 16);
    feld->setPlaceholderText(t.waehle(QStringLiteral("Was ist aufgefallen? (Enter speichert)"),
                                      QStringLiteral("What happened? (Enter saves)")));
    l->addWidget(feld);
    auto* fehler = new QLabel;
    fehler->setObjectName(QStringLiteral("vs-notiz-fehler"));
    fehler->setStyleSheet(QStringLiteral("color: #C62828;"));
    fehler->setWordWrap(true);
    fehler->hide();
    l->addWidget(fehler);

    auto* abbrechen = new PillButton(ic::close, t.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")), {});
    auto* sichern = new AppDialogPrimaryButton(t.waehle(QStringLiteral("Speichern"), QStringLiteral("Save")), ic::save, {});
    auto* dialog = new AppDialog(this,
                                 label ? QStringLiteral("Vorfall zu ") + *label
                                       : t.waehle(QStringLiteral("Vorfall notieren"), QStringLiteral("Log incident")),
                                 zeitLabel, ic::edit_note, QColor(0xFF, 0xB3, 0x00), inhalt, {abbrechen, sichern}, 400);
    dialog->setObjectName(QStringLiteral("vs-live-notiz"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    liveNotiz_ = dialog;
    // Label, times, block and entry are captured as copies. Cues fired while the dialog is open do
    // not change what the note refers to.
    auto sichernAktion = [this, dialog, label, uhrMs, zeitLabel, block, eintrag, feld, fehler] {
        saveLiveNote(dialog, label, feld->toPlainText(), uhrMs, zeitLabel, block, eintrag, fehler);
    };
    // The buttons were made before the dialog: their taps are set now.
    abbrechen->setTap([dialog] { dialog->reject(); });
    sichern->setTap(sichernAktion);
    feld->installEventFilter(new VsEnterFilter(sichernAktion, feld));
    // The error goes away as soon as the text is edited.
    connect(feld, &QPlainTextEdit::textChanged, fehler, [fehler] { fehler->hide(); });
    connect(dialog, &QDialog::finished, this, [this] {
        _liveNoteOpen = false;
        // The focus is taken back on the next pass of the event loop, after the closing has been
        // handled, and only if the screen may have it then.
        QTimer::singleShot(0, this, [this] {
            if (darfFokusHolen()) setFocus(Qt::OtherFocusReason);
        });
    });
    // open() returns at once, which is why the follow-up hangs on the finished signal and the
    // field can be given the focus here.
    dialog->open();
    feld->setFocus(Qt::OtherFocusReason);
}

void VorstellungScreen::saveLiveNote(QDialog* dialog, const std::optional<QString>& label, const QString& text,
                                     qint64 uhrMs, const QString& zeitLabel, const QStringList& block,
                                     const std::optional<AnsageEintrag>& eintrag, QLabel* fehler) {
    const QString getrimmt = text.trimmed();
    // Blank text counts as a cancel: the dialog closes, with nothing filed and no notice.
    if (getrimmt.isEmpty()) {
        dialog->accept();
        return;
    }
    QStringList cueIds = block;
    // Without a fired block, the note is tied to the first cue of the entry that was current at
    // opening.
    if (cueIds.isEmpty() && eintrag) cueIds.append(eintrag->cueIds.first());
    const std::optional<QString> szene = eintrag ? std::optional<QString>(eintrag->szeneId) : std::nullopt;
    const std::optional<RehearsalNote> notiz =
        AppStateChecklistOps::addShowIncident(state_, cueIds, uhrMs, szene, getrimmt, zeitLabel);
    const AppLocalizations& t = AppLocalizations::of(this);
    if (!notiz) {
        // Nothing was filed: no success notice, and the text stays for another try.
        fehler->setText(t.waehle(QStringLiteral("Keine Produktion geöffnet – Notiz nicht gespeichert"),
                                 QStringLiteral("No production open – note not saved")));
        fehler->show();
        return;
    }
    // Only a note that was filed is passed on, and only as host or with a target address to send
    // to.
    if (sitzung_ && (sitzung_->isHost || sitzung_->zielAdresse)) sitzung_->sendNote(*notiz);
    dialog->accept();
    QString meldungText = t.waehle(QStringLiteral("In den Probennotizen gespeichert"), QStringLiteral("Saved to rehearsal notes"));
    if (label) meldungText += QStringLiteral(" · ") + *label;
    meldung(meldungText, QColor(0x4C, 0xAF, 0x50));
}

// ---------------------------------------------------------------- Shortcut overview

void VorstellungScreen::showShortcutHelp() {
    const AppLocalizations& t = AppLocalizations::of(this);
    auto* inhalt = new QWidget;
    auto* g = new QGridLayout(inhalt);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(12);
    // These rows are display text only. Changing a key's function means changing this table as
    // well, or the overview no longer matches.
    const QList<std::pair<QString, QString>> zeilen = {
        {QStringLiteral("↓"), t.waehle(QStringLiteral("Nächster Cue / verankerten Cue abspielen"),
                                       QStringLiteral("Next cue / play anchored cue"))},
        {QStringLiteral("↑"), t.waehle(QStringLiteral("Vorheriger Cue"), QStringLiteral("Previous cue"))},
        {QStringLiteral("→  /  ") + t.waehle(QStringLiteral("Leertaste"), QStringLiteral("Space")),
         t.waehle(QStringLiteral("Nächste Seite"), QStringLiteral("Next page"))},
        {QStringLiteral("←  /  Shift"), t.waehle(QStringLiteral("Vorherige Seite"), QStringLiteral("Previous page"))},
        {t.waehle(QStringLiteral("Leertaste (Zeit-Ansicht)"), QStringLiteral("Space (time view)")),
         t.waehle(QStringLiteral("Stoppuhr 1 Start / Stopp"), QStringLiteral("Stopwatch 1 start / stop"))},
        {t.waehle(QStringLiteral("Klick auf Seite"), QStringLiteral("Click on page")),
         t.waehle(QStringLiteral("Fokus zurückholen (Live-sicher)"), QStringLiteral("Recover focus (live-safe)"))},
        {QStringLiteral("F"), t.waehle(QStringLiteral("Schlanke Ansicht: Seitenleiste und Reiter aus und ein"),
                                       QStringLiteral("Lean view: sidebar and tabs off and on"))},
        {QStringLiteral("?"), t.waehle(QStringLiteral("Diese Übersicht öffnen"), QStringLiteral("Open this overview"))},
    };
    for (int i = 0; i < zeilen.size(); ++i) {
        auto* taste = new QLabel(zeilen[i].first);
        taste->setStyleSheet(QStringLiteral("font-family: monospace; border: 1px solid #888; border-radius: 4px; padding: 2px 6px;"));
        g->addWidget(taste, i, 0);
        auto* text = new QLabel(zeilen[i].second);
        text->setWordWrap(true);
        g->addWidget(text, i, 1);
    }
    auto* schliessen = new AppDialogPrimaryButton(t.waehle(QStringLiteral("Schließen"), QStringLiteral("Close")), ic::check, {});
    auto* dialog = new AppDialog(this, t.waehle(QStringLiteral("Tastenkürzel"), QStringLiteral("Keyboard shortcuts")),
                                 t.waehle(QStringLiteral("Vorstellungsbetrieb"), QStringLiteral("Show mode")),
                                 ic::help_outline, std::nullopt, inhalt, {schliessen}, 460);
    dialog->setObjectName(QStringLiteral("vs-tastenkuerzel"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    schliessen->setTap([dialog] { dialog->accept(); });
    dialog->open();
}

}  // namespace kulisso
