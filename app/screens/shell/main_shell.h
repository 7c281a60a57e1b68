#pragma once
// The content of the main window: the sidebar on the left; on the right the tab bar,
// the view-only banner while editing is impossible, and the page area with the twelve
// tab pages, each built once and kept alive for the whole run (only the visible one is
// shown). Over it all lies the overlay layer (notices come from the root view; the
// production-folder progress card, and later the tour and the splash screen).
//
// The shell reads `AppState` and builds again on its change signal: it takes up the
// one-shot requests the state leaves for it (tab requests, refused edits), shows the
// banner, and switches the slim performance view. It owns the window's shortcuts
// (undo, redo, the tabs, search), the 180 ms fade between tabs, and the reactions to
// the application leaving the foreground and quitting.
//
// Screens never call the shell: they set a target in the state and notify.

#include "screens/shell/tab_leiste.h"
#include "screens/shell/tour.h"
#include "utils/host/kanal.h"
#include "views/stand_ansicht.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QStackedWidget;
class QVariantAnimation;
class QGraphicsOpacityEffect;
class QLabel;

namespace kulisso {

class AppState;
struct UnlesbareShow;
class Sidebar;
class FokusImProgramm;
class TourOverlay;
class WelcomeDialog;
class SplashScreen;
class ServerBlende;

// The page area: the stack of tab pages, drawn faded and shifted during a switch.
class SeitenBereich : public QWidget {
    Q_OBJECT
public:
    explicit SeitenBereich(QWidget* parent = nullptr);
    ~SeitenBereich() override;
    QStackedWidget* stapel() const { return stapel_; }
    // t from 0 to 1: opacity 1 − t, shifted by t × 2 % of the width in `richtung`
    // (−1 left, 1 right).
    void setBlende(qreal t, int richtung);
    qreal blende() const { return t_; }
    // Shows the tab page at `index` of the stack.
    void zeigen(int index);
    // The page shown has changed during a fade: its picture is taken again.
    void seiteGewechselt();
    // Whether `w` lies inside a tab page.
    bool umfasst(const QWidget* w) const;
    // Nanoseconds since a frame of the fade last reached the window; -1 before the first.
    qint64 nsSeitLetztemBild() const { return bildUhr_.isValid() ? bildUhr_.nsecsElapsed() : -1; }
    // Whether the window shows a frame the X server composed (see ServerBlende).
    bool bildVomServer() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool seiteVerdeckt() const;
    QImage seitenBild();
    bool fensterNurRaster() const;
    QImage fensterPixel();
    ServerBlende* server();
    void abbildGemalt(const QRegion& region);
    bool direktMalen();
    bool serverMalen(const QRect& ort);
    void stillVerbergen();

    QStackedWidget* stapel_;
    // During a fade a picture of the page, taken once, is faded and shifted above it:
    // the page itself is not painted again for each frame.
    class Abbild;
    Abbild* abbild_;
    qreal t_ = 0;
    int richtung_ = 0;
    bool abbildAlt_ = true;
    bool fensterZeigtSeite_ = false;  // the window's pixels hold the page as it stands
    bool fangen_ = false;       // the picture's next paint takes the page beneath it
    bool bildSauber_ = false;   // the picture is the page as it stands (see setBlende)
    QElapsedTimer bildUhr_;     // since the last frame reached the window
    // The frames between the ends of a fade, composed by the X server where it can.
    std::unique_ptr<ServerBlende> server_;
    bool serverVersucht_ = false;   // for the window it was last tried for
    quint64 serverBild_ = 0;        // the number of the picture the server holds
};

class MainShell : public StandAnsicht {
    Q_OBJECT
public:
    static constexpr int kBlendeMs = 180;
    static constexpr int kNurAnsehenAbstandMs = 4000;

    explicit MainShell(AppState& state, QWidget* parent = nullptr);
    ~MainShell() override;

    // ---- Tabs
    void _switchTab(int index);
    int sichtbarerTab() const { return sichtbar_; }
    int angefragterTab() const { return angefragt_; }
    int vorherigerTab() const { return vorher_; }
    // The page of a tab. Later screens take the place of the title page with
    // `setSeite`; the shell owns the page from then on. A tab with a builder gets its
    // page the first time it is shown or asked for here: at the start only the tab
    // shown is built, the others cost nothing before the first frame.
    QWidget* seite(int index) const;
    void setSeite(int index, QWidget* seite);
    void setSeitenBauer(int index, std::function<QWidget*()> bauer);
    bool seiteGebaut(int index) const;
    // `was` runs on the tab's page once it is built, at once when it already is.
    void beiSeite(int index, std::function<void(QWidget*)> was);

    bool _schlank() const;
    bool _gesperrt() const;

    // ---- Parts, for the tours and the tests
    Sidebar* sidebar() const { return sidebar_; }
    TabLeiste* tabLeiste() const { return tabLeiste_; }
    SeitenBereich* seitenBereich() const { return seiten_; }
    QWidget* sperrBanner() const { return banner_; }
    FokusImProgramm* fokus() const { return fokus_; }

    // ---- Overlay layer: widgets over the whole window that stay above the content.
    enum class Ort { Ganz, UntenRechts };
    void ueberlagern(QWidget* w, Ort ort);
    QList<QWidget*> ueberlagerungen() const;

    // ---- Seams of later subsystems
    // The live session's state for the pill; nothing while no session runs. The shell
    // reads it on every build and on `sitzungGeaendert`.
    void setSitzungsQuelle(std::function<std::optional<SitzungsAnzeige>()> quelle);
    void sitzungGeaendert();
    // The session overview opened from the pill; given the action that switches to the
    // settings tab.
    void setSitzungsUebersicht(std::function<void(std::function<void()> zuEinstellungen)> zeigen);
    // The global search over the current state (Ctrl+F).
    void setSuche(std::function<void()> suche) { suche_ = std::move(suche); }

    // The steps after the first frame: unreadable shows, the update notice, then the
    // show files handed over by the host. Queued by the shell when it is first shown.
    void nachDemErstenBild();
    // The channel "kulisso/dateien" to the host; without one (tests) the show files
    // of the host are not fetched.
    void setDateiKanal(const Kanal& kanal) { dateiKanal_ = kanal; }
    bool ersterBildGelaufen() const { return erstesBildGelaufen_; }

    // ---- Guided tours
    // Starts a tour at its first step: the role tour of `rolle` (the basic tour for a
    // role without pages of its own).
    void _startTour(bool detailed = false, const QString& rolle = {});
    // Loads the example production, then starts the detailed tour.
    void _startDetailedTour();
    void _tourNext();
    void _tourPrev();
    void _finishTour();
    // The element a step points at: an anchor's element, a tab button, the sidebar; none
    // for a centred step or an anchor no screen carries.
    QWidget* _resolveTourKey(const TourStep& step) const;
    void _applyTourDeepLink();
    // The running tour's steps, built anew in the current language.
    QList<TourStep> _activeTour() const;
    bool tourLaeuft() const { return tourLaeuft_; }
    int tourIndex() const { return tourIndex_; }
    QString tourRolle() const { return tourRolle_; }
    TourOverlay* tourOverlay() const;

    // ---- Greeting: offered after the first frame while "onboarding_seen_v1" is not set.
    void _maybeShowWelcome();
    WelcomeDialog* willkommen() const;

    // ---- The title card over every start, until clicked; null once it has gone.
    SplashScreen* splash() const;
    // Removes it at once (what its fade-out ends with).
    void splashWeg();

signals:
    void tabGewechselt(int index);

protected:
    void aufbauen() override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void seiteBauen(int index);
    void seiteEinsetzen(int index, QWidget* seite);
    void tastenkuerzel();
    void blendeSchritt(qreal t);
    void blendeFertig();
    void anfragenAufnehmen();
    void ueberlagerungenLegen();
    void fokusGeaendert(QWidget* jetzt);
    void lebenszyklus(Qt::ApplicationState zustand);
    void updateHinweisZeigen();
    void unlesbareShowsMelden(const QList<UnlesbareShow>& shows);

    AppState& state_;
    Sidebar* sidebar_ = nullptr;
    TabLeiste* tabLeiste_ = nullptr;
    QWidget* banner_ = nullptr;
    QLabel* bannerTitel_ = nullptr;
    QLabel* bannerText_ = nullptr;
    SeitenBereich* seiten_ = nullptr;
    FokusImProgramm* fokus_ = nullptr;
    QVariantAnimation* blende_ = nullptr;
    bool blendeAus_ = true;  // the fade runs towards the new tab (old one fading out)
    QList<std::pair<QPointer<QWidget>, Ort>> ueberlagerungen_;

    int sichtbar_ = 0;
    int vorher_ = 0;
    int angefragt_ = 0;
    bool tourLaeuft_ = false;  // a guided tour shows
    int tourIndex_ = 0;
    bool tourDetailed_ = false;
    QString tourRolle_;
    QPointer<TourOverlay> tourOverlay_;
    QPointer<WelcomeDialog> willkommen_;
    QPointer<SplashScreen> splash_;
    std::optional<QDateTime> letzterNurAnsehenHinweis_;
    // The last conflict with the shared file told (its number).
    int gezeigterKonflikt_ = 0;
    bool erstesBildGeplant_ = false;
    bool erstesBildGelaufen_ = false;

    // Per tab: the builder of a page not yet built, and what waits for the page.
    QList<std::function<QWidget*()>> bauer_;
    QList<QList<std::function<void(QWidget*)>>> beiSeite_;

    std::function<std::optional<SitzungsAnzeige>()> sitzungsQuelle_;
    std::function<void(std::function<void()>)> sitzungsUebersicht_;
    std::function<void()> suche_;
    Kanal dateiKanal_;
};

}  // namespace kulisso
