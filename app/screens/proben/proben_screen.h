#pragma once
// The rehearsal screen (the tab "probe"): notes taken against a stopwatch, a running
// show clock or a media recording, filed by category, scene and cue, filtered, printed
// and shared live with the other computers of a session.
//
// Top to bottom: the clock bar (media chip, clock with Start/Pause and Reset, the load
// buttons, the department menu of the cue navigation, the active cue, the production
// line, the exports, the leave button of a session); the live-session bar while a
// session runs; the note input; the filter bar; the media panel; the notes list.
//
// The screen lives for the whole run (the shell keeps every tab), so filters, the clock
// and a loaded medium survive switching tabs. It keeps no model objects: notes, roles,
// scenes and cues are read from `AppState` at every build and changed only through its
// operations. A clock tick refreshes the clock alone, never the list.
//
// The live session: notes added here go out as "note_add", typing as "typing", a note
// changed here (done, assignee, roles, cue, photo, text) as "note_edit", a deletion as
// "note_delete". Received notes are applied through operations that do not report back,
// so nothing received is echoed.

#include "screens/proben/proben_kategorien.h"
#include "screens/proben/proben_notizen.h"
#include "views/stand_ansicht.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <optional>

class QLabel;
class QToolButton;
class QHBoxLayout;

namespace kulisso {

class AppState;
class SyncService;
class ProbenPlayer;
class ProbenEingabe;
class ProbenFilterLeiste;
class ProbenNotizListe;
class ProbenChip;
class ProbenUhrAnzeige;

// The rehearsal stopwatch: start resumes and accumulates, stop keeps, reset zeroes.
class ProbenStoppuhr {
public:
    void start();
    void stop();
    void reset();
    bool laeuft() const { return laeuft_; }
    int64_t ms() const;

private:
    bool laeuft_ = false;
    int64_t basis_ = 0;
    QElapsedTimer seit_;
};

class ProbenScreen : public StandAnsicht {
    Q_OBJECT
public:
    static constexpr int kTickMs = 200;

    explicit ProbenScreen(AppState& state, QWidget* parent = nullptr);
    ~ProbenScreen() override;

    // The live session; once, at start (none in a run without one).
    void setSitzung(SyncService* sitzung);
    SyncService* sitzung() const;

    // ---- the clock
    void startTimer();
    void pauseTimer();
    void resetTimer();
    // The Start/Pause button's tap.
    void startPause();
    bool folgtVorstellung() const;
    int64_t vorstellungMs() const;
    // What a note added now takes: text and milliseconds of one reading.
    ProbenZeit notizZeit() const;
    QString uhrText() const;
    bool stoppuhrLaeuft() const { return stoppuhr_.laeuft(); }
    bool tickerLaeuft() const { return ticker_.isActive(); }
    bool folgeTickerLaeuft() const { return folgeTicker_.isActive(); }

    // ---- notes and cues
    void addNote();
    void deleteNote(const QString& id);
    void switchCue(int richtung);
    void setAlleGewerke(bool alle);
    bool alleGewerke() const { return alleGewerke_; }

    ProbenFilter& filter() { return filter_; }
    ProbenEingabe* eingabe() const { return eingabe_; }
    ProbenFilterLeiste* filterLeiste() const { return filterLeiste_; }
    ProbenNotizListe* liste() const { return liste_; }
    ProbenPlayer* player() const { return player_; }
    QWidget* sitzungsLeiste() const { return sitzungsLeiste_; }
    QLabel* tippLabel() const { return tippen_; }
    ProbenUhrAnzeige* uhr() const { return uhr_; }
    QLabel* produktionsZeile() const { return prodZaehl_; }
    QWidget* exportKnoepfe() const { return exporte_; }
    QToolButton* gewerkKnopf() const { return gewerk_; }
    // How often the notes list was brought up to date (a tick never does).
    int listenAufbauten() const { return listenAufbauten_; }

protected:
    void aufbauen() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void uhrZeigen();
    void tick();
    void folgeTick();
    void folgeTickerPruefen();
    void sitzungsHaken();
    void sitzungsLeisteZeigen();
    void gewerkMenue();
    void fokusHolen();
    bool verbunden() const;
    ProbenSitzung probenSitzung() const;
    void leisteZeigen(const Production* p);
    void meldung(const QString& text, const QString& schluessel);

    AppState& state_;
    QPointer<SyncService> sync_;
    ProbenStoppuhr stoppuhr_;
    QTimer ticker_;
    QTimer folgeTicker_;
    QString timeText_ = QStringLiteral("00:00:00");
    bool followOff_ = false;
    std::optional<QString> lastProductionId_;
    bool ersterAufbau_ = true;
    bool alleGewerke_ = false;
    ProbenFilter filter_;
    int listenAufbauten_ = 0;

    ProbenPlayer* player_ = nullptr;
    ProbenUhrAnzeige* uhr_ = nullptr;
    ProbenChip* startKnopf_ = nullptr;
    ProbenChip* resetKnopf_ = nullptr;
    QToolButton* gewerk_ = nullptr;
    QLabel* aktiverCue_ = nullptr;
    QLabel* prodName_ = nullptr;
    QLabel* prodZaehl_ = nullptr;
    QWidget* standPlatz_ = nullptr;
    QWidget* exporte_ = nullptr;
    QToolButton* trennen_ = nullptr;
    QWidget* sitzungsLeiste_ = nullptr;
    QLabel* sitzungsRolle_ = nullptr;
    QLabel* sitzungsStatus_ = nullptr;
    QWidget* teilnehmer_ = nullptr;
    QLabel* tippen_ = nullptr;
    QWidget* dreher_ = nullptr;
    ProbenChip* folgen_ = nullptr;
    QLabel* verbundenZahl_ = nullptr;
    ProbenEingabe* eingabe_ = nullptr;
    ProbenFilterLeiste* filterLeiste_ = nullptr;
    ProbenNotizListe* liste_ = nullptr;
    QString standFuer_;
};

}  // namespace kulisso
