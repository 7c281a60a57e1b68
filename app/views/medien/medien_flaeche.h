#pragma once
// The face of a media player: the file's name in a framed box while it plays sound, the
// place of its picture while it plays a video, one of the two shown at a time. The
// rehearsal player and the Audio Mark show the same face.

#include "services/medien/media_player.h"

#include <QString>

class QLabel;
class QStackedLayout;
class QWidget;

namespace kulisso {

class VideoAnsicht;

struct MedienFlaeche {
    QWidget* halter = nullptr;  // holds both faces
    QStackedLayout* stapel = nullptr;
    QWidget* audio = nullptr;
    QLabel* audioIcon = nullptr;
    QLabel* audioText = nullptr;
    QWidget* videoPlatz = nullptr;  // a video's picture goes into its (vertical) layout
};

// Built as a child of `eltern`; the sound box carries the object name `boxName` and is
// at most `boxBreite` wide.
MedienFlaeche medienFlaecheBauen(QWidget* eltern, const QString& boxName, int boxBreite);

// The line under a player's face that says its sound reaches no device (hidden until
// `ohneTonZeigen` shows it; object name "medienOhneTon").
QLabel* ohneTonHinweisBauen(QWidget* eltern);
void ohneTonZeigen(QLabel* hinweis, bool ohneTon);

// Opens `pfad` in `player`, whose picture goes to `video` (null for sound only).
// libmpv makes the picture output only for a medium opened after the view's render
// context exists, which needs the view shown: until the view is ready (or knows it
// can show no picture) the open waits, and the returned completion stands in for the
// real one. `wartend` holds that waiting completion until it goes to libmpv; an owner
// that drops the player first ends it (`abschliessen`), so the player's guard may
// dispose of it. With `sofort` the open goes to libmpv at once (a hidden screen that
// may never show the view).
PlayerAuftragPtr oeffnenMitBild(const MediaPlayerPtr& player, VideoAnsicht* video, const QString& pfad,
                                bool abspielen, PlayerAuftragPtr& wartend, bool sofort = false);

}  // namespace kulisso
