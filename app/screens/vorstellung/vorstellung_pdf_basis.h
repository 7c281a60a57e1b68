#pragma once
// What the performance screen hands the prompt-book view (`VorstellungPdfAnbindung`,
// with the page state when the screen keeps it), and what the view's parts (the page,
// the running card, the preview and its strip) ask of the view: the shown page and its
// marks, the selection, the zoom, the page pictures. The view implements it; the parts
// know only this, so the view's header stays above them.

#include "models/probe.h"
#include "models/textbook.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTransform>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace kulisso {

struct ConsoleStatus;
class VsDekodierer;

// Where the page state lives when the screen keeps it itself (document, shown page,
// selection, page PNGs) and turns the pages: the view then reads everything through
// these and calls them for its page buttons, taps and preview rows; it loads nothing
// itself. Left empty, the view keeps and loads the document on its own.
struct VorstellungPdfQuelle {
    std::function<int()> seite;
    std::function<int()> seitenAnzahl;
    std::function<int()> ausgewaehlt;
    std::function<QString()> dokPfad;
    std::function<QByteArray(int seite)> seitenBild;            // empty while not at hand
    std::function<double(int seite)> seitenVerhaeltnis;         // width / height
    std::function<QList<TextbookMarker>(int seite)> markenDerSeite;  // called marks in call order
    std::function<QList<TextbookMarker>(const QList<TextbookMarker>& marken, const TextbookMarker& marke)> linkGruppe;
    std::function<void(int delta)> turnPage;
    std::function<void(int seite)> goToPage;
    std::function<void(int index)> markeWaehlen;
    bool aktiv() const { return bool(seite); }
};

// What the screen hands the prompt-book view. Every member may be left empty.
struct VorstellungPdfAnbindung {
    // GO of the prompt-book view (the screen's `_goNext`; it may use `goSchritt`).
    std::function<void()> go;
    // One cue back (the screen's caller action "prev"; it may use `zurueckSchritt`).
    std::function<void()> zurueck;
    // A tap on the page or on a group's card selected a mark (the auto-switch to the
    // time view runs here).
    std::function<void()> nachAuswahl;
    // The key focus goes back to the screen's key handler (after the page-jump field).
    std::function<void()> fokusZurueck;

    // The timer dock shows ("_showStopwatches", clock 1 or stopwatch 2 running).
    std::function<bool()> dockZeigen;
    // Clock 1 or stopwatch 2 runs (the timer sign of the collapsed strip).
    std::function<bool()> uhrLaeuft;
    // The header's console-status switch.
    std::function<bool()> konsolenZeigen;
    // The GO is locked: this computer follows the live caller as its backup.
    std::function<bool()> goGesperrt;
    // The cue fired last, which runs until the next GO; empty before the first.
    std::function<QString()> laufenderCue;

    // Widgets of the screen placed in the side column; the view reparents them into
    // the arrangement shown (side column or portrait panel). `zuspiele`: the running
    // segment's banner and the background-run rows; it hides itself when nothing runs.
    QPointer<QWidget> timerDock;
    QPointer<QWidget> zuspiele;
    // One console card of a status (the screen's `_consoleCard`).
    std::function<QWidget*(const ConsoleStatus& status, QWidget* eltern)> konsolenKarte;

    // "ON THE MUSIC": the time cues of the running segment, the timeline clock, the
    // auto-pilot switch, the guard's "fired by hand" test and a time cue's colour.
    std::function<QList<TimeMarker>()> zeitCuesImSegment;
    std::function<int64_t()> uhrMs;
    std::function<bool()> autoPilot;
    std::function<bool(const QString& cueId)> schonVonHand;
    std::function<QColor(const TimeMarker&)> zeitCueFarbe;

    // The screen's page state (see above); empty: the view keeps its own.
    VorstellungPdfQuelle quelle;
};

class VorstellungPdfSteuerung {
public:
    virtual const VorstellungPdfAnbindung& anbindung() const = 0;

    // The shown page, the page count, a page's PNG (empty while not at hand) and its
    // width / height.
    virtual int seite() const = 0;
    virtual int seitenAnzahl() const = 0;
    virtual QByteArray seitenPng(int seite) const = 0;
    virtual double seitenVerhaeltnis(int seite) const = 0;
    // Shows `page` (clamped), always clearing the selection.
    virtual void goToPage(int page) = 0;

    // The called marks of the shown page / of a page, in call order, and the link group
    // of `mark` among `marks`, head first.
    virtual QList<TextbookMarker> pageMarkers() = 0;
    virtual QList<TextbookMarker> markersOfPage(int page) = 0;
    // The first page after the shown one that has marks to call; -1 when none has.
    virtual int naechsteSeiteMitMarken() = 0;
    virtual QList<TextbookMarker> linkGroupOf(const QList<TextbookMarker>& marks, const TextbookMarker& mark) = 0;
    // Index into `pageMarkers()`; -1 before the first mark. Setting it rebuilds.
    virtual int ausgewaehlt() const = 0;
    virtual void setzeAusgewaehlt(int index) = 0;

    virtual const QTransform& zoom() const = 0;
    virtual void setzeZoom(const QTransform& t) = 0;

    // The decoded page pictures, and the page laid out at `breite` logical pixels.
    virtual VsDekodierer& dekodierer() const = 0;
    virtual void seiteAusgelegt(double breite, double pixelRatio) = 0;

    // Folds the column of the running and the next cue to a strip, or opens it.
    virtual void setzeCueListeEingeklappt(bool zu) = 0;

protected:
    ~VorstellungPdfSteuerung() = default;
};

}  // namespace kulisso
