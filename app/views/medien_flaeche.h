#pragma once
// The face of a media player: the file's name in a framed box while it plays sound, the
// place of its picture while it plays a video, one of the two shown at a time. The
// rehearsal player and the Audio Mark show the same face.

#include <QString>

class QLabel;
class QStackedLayout;
class QWidget;

namespace kulisso {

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

}  // namespace kulisso
