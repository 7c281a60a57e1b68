#pragma once
// The department details of one cue: fades and colour filters for lighting, fades and
// the length for sound and video, duration, speed and target of a movement, the props
// crew's placement, exit and photo, and a free note for "sonstige". Texts are written
// into the cue at once through the state; fades and the length when their edit ends
// (Enter, Tab, leaving the field), read as the interface's language reads numbers, so
// that a half-typed "2," never becomes a fade. Fields show the stored value again when
// the user leaves them, so an entry the state refused or did not take does not linger.

#include "views/stand_ansicht.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace kulisso {

class AppState;
class KartenChip;
class StandFeld;
class StandTextFeld;
class ZahlenFeld;
struct CueAenderung;
struct Cue;

class _CuePhotoThumb;

class CueDetailFields : public StandAnsicht {
    Q_OBJECT
public:
    // The section a department gets.
    enum class Abschnitt { licht, wiedergabe, bewegung, requisite, notiz };
    static Abschnitt abschnittFuer(const QString& gewerk);

    CueDetailFields(AppState& state, const QString& sceneId, const QString& cueId, QWidget* parent = nullptr);
    ~CueDetailFields() override;

    // Calls `AppState.updateCue` with exactly the values given.
    void _update(const CueAenderung& aenderung);
    int64_t _effectiveLengthMs();
    void _filterWaehlen();

    Abschnitt abschnitt() const { return abschnitt_; }
    ZahlenFeld* _fiCtrl = nullptr;
    ZahlenFeld* _foCtrl = nullptr;
    ZahlenFeld* _fdCtrl = nullptr;
    StandFeld* _lenCtrl = nullptr;
    StandFeld* _durCtrl = nullptr;
    StandFeld* _speedCtrl = nullptr;
    StandFeld* _zielCtrl = nullptr;
    StandFeld* _bereitCtrl = nullptr;
    StandFeld* _abgangCtrl = nullptr;
    StandTextFeld* _notesCtrl = nullptr;
    QPushButton* linkSchalter() const { return link_; }
    QWidget* filterBox() const { return filterBox_; }
    QLabel* requisitenZeile() const { return requisiten_; }
    QLabel* ankerMarke() const { return anker_; }
    _CuePhotoThumb* foto() const { return foto_; }

protected:
    void aufbauen() override;
    // Only what the view of its cue shows (not a selection, a tab or another cue).
    bool betrifftMich(const Aenderung& a) const override { return a.betrifftCueAnsicht(sceneId_, cueId_); }

private:
    const Cue* cue();
    void bauen(Abschnitt a);
    void fadesZeigen(const Cue& c);
    void filterZeigen(const Cue& c);
    template <class Feld = StandFeld>
    Feld* feld(QWidget* box, const QString& name, bool zentriert);
    void propsFeld(StandFeld* f, const QString& key, bool zahl = false);

    AppState& state_;
    QString sceneId_;
    QString cueId_;
    Abschnitt abschnitt_ = Abschnitt::licht;
    bool gebaut_ = false;
    bool setzt_ = false;
    QWidget* inhalt_ = nullptr;
    QList<QLabel*> titel_;
    QList<std::pair<QLabel*, std::pair<QString, QString>>> labels_;  // label, (de, en)
    QPushButton* link_ = nullptr;
    QWidget* filterBox_ = nullptr;
    QList<KartenChip*> filterChips_;
    QPushButton* filterNeu_ = nullptr;
    QLabel* anker_ = nullptr;
    QLabel* requisiten_ = nullptr;
    _CuePhotoThumb* foto_ = nullptr;
    struct Gezeigt;
    std::unique_ptr<Gezeigt> gezeigt_;  // what the last build showed
};

// The photo of a props cue: a 46-point square with the picture, or an add icon.
class _CuePhotoThumb : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSeite = 46;
    _CuePhotoThumb(AppState& state, const QString& sceneId, const QString& cueId, QWidget* parent = nullptr);

    // Reads props "photo" anew.
    void zeigen();
    bool hatBild() const { return !bild_.isNull(); }
    // The picture a stored data URL holds; null when it does not decode.
    static QImage _decode(const QString& datenUrl);
    // The data URL of an image file's bytes, its kind by the path's extension.
    static QString datenUrl(const QString& pfad, const QByteArray& bytes);
    void _pick();
    void _view();
    // Reads the chosen file off the GUI thread and stores it when it is a picture;
    // any other file leaves the old photo and says why.
    void dateiLaden(const QString& pfad);

    // What reading a picked photo file gave: the data URL, or why there is none.
    struct FotoGelesen {
        QString url;          // empty on failure
        bool lesbar = true;   // false: no readable regular file of a bounded size
    };
    // Reads `pfad` on a worker (`leseBildDatei`: a regular file of at most 32 MB whose
    // bytes decode as a picture) and hands the outcome to `fertig` on the GUI thread;
    // nothing once `kontext` is gone.
    static void fotoLesen(QObject* kontext, const QString& pfad, std::function<void(const FotoGelesen&)> fertig);
    // The file dialog for one picture over `kontext`'s window (object name `name`); the
    // chosen path goes to `gewaehlt` once the dialog is gone.
    static void bildWaehlen(QWidget* kontext, const QString& name, std::function<void(const QString& pfad)> gewaehlt);
    // The failure notice's text for a result without a URL, in the language of `kontext`.
    static QString fotoFehler(const QWidget* kontext, const FotoGelesen& ergebnis);

    QSize sizeHint() const override { return {kSeite, kSeite}; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    AppState& state_;
    QString sceneId_;
    QString cueId_;
    QString gelesen_;
    QImage bild_;
};

}  // namespace kulisso
