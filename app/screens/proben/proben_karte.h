#pragma once
// The card of one rehearsal note, painted in one widget so that a list of thousands of
// notes stays light: done toggle, time stamp, category icon, the text (or, while it is
// edited, an edit field) with a line of chips (show, cue link, assignee, roles, photo,
// done), and the edit and delete buttons.
//
// A card belongs to one note id for its whole life; the list makes one per id, so an
// edit in progress stays with its note however the list changes around it. The card
// shows what `zeigen` last gave it and reads the note from the state only when it acts.
// Every change goes through an `AppState` operation; deleting and saving a text edit
// go through the callbacks the list gives (they also tell the live session).

#include "providers/geteilt/eingabe_lauf.h"
#include "views/stil/icons.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QTextEdit;

namespace kulisso {

class AppState;

class ProbenNotizKarte : public QWidget {
    Q_OBJECT
public:
    struct RolleChip {
        QString id;
        QString name;
        QColor farbe;
        bool operator==(const RolleChip&) const = default;
    };
    // Everything the card shows, taken from the note and the production at a build.
    struct Daten {
        QString text;
        QString timestamp;
        QString category;
        QString kontext;  // scene / cue label, empty for none
        bool done = false;
        bool fromShow = false;
        std::optional<QString> doneAt;
        std::optional<QString> doneBy;
        std::optional<QString> assignee;
        std::optional<QString> photoPath;
        QList<RolleChip> rollen;
        bool englisch = false;
        bool operator==(const Daten&) const = default;
    };
    enum class Teil { keiner, erledigt, zeit, text, show, cue, zuweisung, rolle, foto, bearbeiten, loeschen };

    // Deletes the note; saves an edit (text, time stamp text, elapsed milliseconds).
    using Loeschen = std::function<void(const QString& id)>;
    using Speichern = std::function<void(const QString& id, const QString& text, const QString& zeit, int64_t ms)>;

    ProbenNotizKarte(AppState& state, const QString& id, Loeschen loeschen, Speichern speichern,
                     QWidget* parent = nullptr);
    ~ProbenNotizKarte() override;

    const QString& id() const { return id_; }
    // Brings the card up to date; nothing happens when nothing it shows changed.
    void zeigen(const Daten& daten);
    const Daten& daten() const { return d_; }
    int neuGemalt() const { return neuGelegt_; }

    bool bearbeitet() const { return bearbeitet_; }
    QTextEdit* editor() const { return editor_; }
    void startEdit();
    void save();
    void cancelEdit();

    // Where a part is drawn (index: which role chip); empty when it is not shown.
    QRect bereich(Teil teil, int index = 0) const;
    QString tooltipVon(Teil teil) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {200, 40}; }

    // The file picker of "Foto"; a test may put its own in place.
    static std::function<QString(QWidget* eltern)> fotoWaehlen;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Flaeche {
        Teil teil;
        int index;
        QRect rahmen;
        QString text;
        QColor farbe;
        std::optional<Icon> icon;
    };
    struct Lage {
        int breite = -1;
        int hoehe = 0;
        QRect textRahmen;
        QList<Flaeche> flaechen;
    };
    Lage legen(int breite) const;
    const Lage& lage() const;
    void neuLegen();
    std::pair<Teil, int> treffer(const QPoint& p) const;
    void handeln(Teil teil, int index);
    void editorHoehe();
    void pickCue();
    void pickPhoto();
    void viewPhoto();
    void pickAssignee();

    AppState& state_;
    QString id_;
    Loeschen loeschen_;
    Speichern speichern_;
    Daten d_;
    bool hatDaten_ = false;
    mutable Lage lage_;
    mutable QList<std::pair<int, int>> hoehen_;  // width -> height, for the layouts
    bool bearbeitet_ = false;
    QTextEdit* editor_ = nullptr;
    // The edit's typing, from the editor shown to the note saved or the edit given up:
    // what a merge changes in the note meanwhile meets the save.
    EingabeLauf lauf_;
    QString zeitBeimStart_;
    int64_t msBeimStart_ = 0;
    std::pair<Teil, int> hover_{Teil::keiner, 0};
    std::pair<Teil, int> gedrueckt_{Teil::keiner, 0};
    int neuGelegt_ = 0;
};

// Copies a picked picture into the note-photo folder and stores the copy's path on the
// note (the picked path when the copy fails). `fehler` gets the text of any other
// failure, as long as `kontext` lives.
void probenFotoAnhaengen(AppState& state, const QString& noteId, const QString& pfad, QObject* kontext,
                         std::function<void(const QString& fehler)> fehler);

}  // namespace kulisso
