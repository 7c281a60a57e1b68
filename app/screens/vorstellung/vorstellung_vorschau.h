#pragma once
// What comes next while the show runs from the prompt book: the "NEXT" preview of the
// coming marks (the group the next GO fires first), the "ON THE MUSIC" countdown of
// the time cues in the running media segment, and the strip that stands in for the
// collapsed cue list on a tall screen. Painted widgets: a build reads the state once,
// lays the rows out and paints; taps are hit-tested on the laid-out rows.

#include "models/probe.h"
#include "models/textbook.h"
#include "screens/vorstellung/vorstellung_pdf_gemalt.h"
#include "screens/vorstellung/vorstellung_pdf_stil.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

namespace kulisso {

class AppState;
class VorstellungPdfSteuerung;

// A coming mark and its 0-based page.
struct KommendeMarke {
    TextbookMarker m;
    int page = 0;
};

// The coming marks, at most `hoechstens`: the shown page's called marks after
// `selected` (all with -1), then every later page's in call order.
QList<KommendeMarke> vsUpcoming(int page, int pageCount, int selected,
                                const std::function<QList<TextbookMarker>(int)>& markersOfPage, int hoechstens = 12);

// One row of "ON THE MUSIC".
struct MusikZeile {
    QString cueId;   // empty when the marker names no cue
    QString label;   // the cue's display number, or "Cue"
    QString in;      // "in 0:05"
    const TimeMarker* marker = nullptr;
};
// The time cues still ahead of the clock `p` (strictly after), leaving out cues fired
// by hand within the guard window; at most 4, in the given order.
QList<MusikZeile> vsMusikZeilen(AppState& s, const QList<TimeMarker>& zeitCues, int64_t p,
                                const std::function<bool(const QString&)>& schonVonHand);

// The "NEXT" block with the "ON THE MUSIC" block under its heading. Empty (height 0)
// when nothing comes and no time cue lies ahead.
class VorstellungVorschau : public QWidget {
    Q_OBJECT
public:
    struct Zeile {
        KommendeMarke k;
        bool inGruppe = false;  // a member of the group the next GO fires
        QRectF rect;
        bool operator==(const Zeile& o) const;
    };

    VorstellungVorschau(AppState& s, VorstellungPdfSteuerung& pdf, QWidget* parent = nullptr);

    // Reads the coming marks and the music cues anew and repaints.
    void aufbauen();
    // Only the music countdown moved (the clock ticked).
    void musikNeu();

    const QList<Zeile>& zeilen() const { return zeilen_; }
    const QList<MusikZeile>& musik() const { return musik_; }
    // Size of the next group (the group count shows from 2).
    int gruppenGroesse() const { return gruppe_; }
    // The heading texts as painted ("NEXT" / "NÄCHSTE", "3 together" / "3 zusammen").
    QString kopfText() const;
    QString gruppenText() const;
    // The page label a row shows ("p.2" / "S.2"), empty when it shows none.
    QString seitenText(const Zeile& z) const;

    QSize sizeHint() const override;
    // How often the block was painted anew (a repaint of the same look copies it).
    int gemalt() const { return bild_.gemalt(); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void auslegen();
    QString malSchluessel() const;
    void malen(QPainter& p) const;

    AppState& state_;
    VorstellungPdfSteuerung& pdf_;
    QList<Zeile> zeilen_;
    QList<MusikZeile> musik_;
    QList<TimeMarker> zeitCues_;
    QList<VsMarkenStil> stile_;
    QStringList stellen_;
    QList<bool> anker_;
    int gruppe_ = 0;
    int aktSeite_ = 0;
    double scroll_ = 0;
    double inhaltHoehe_ = 0;
    double musikHoehe_ = 0;
    VpGemalt bild_;
};

// The strip of the collapsed cue list (84 high): expand, the timer sign while a clock
// runs, one cue back and a GO of 220 × 64.
class VorstellungStreifen : public QWidget {
    Q_OBJECT
public:
    VorstellungStreifen(AppState& s, VorstellungPdfSteuerung& pdf, QWidget* parent = nullptr);
    void aufbauen();
    // Whether GO shows green (show control on and the output armed).
    bool goGruen() const;
    QWidget* goKnopf() const { return go_; }
    QWidget* aufKnopf() const { return auf_; }
    QWidget* zurueckKnopf() const { return zurueck_; }
    QWidget* uhrZeichen() const { return uhr_; }

private:
    AppState& state_;
    VorstellungPdfSteuerung& pdf_;
    QWidget* auf_ = nullptr;
    QWidget* uhr_ = nullptr;
    QWidget* zurueck_ = nullptr;
    QWidget* go_ = nullptr;
};

}  // namespace kulisso
