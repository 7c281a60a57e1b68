#include "views/medien/medien_flaeche.h"

#include "l10n/app_localizations.h"
#include "views/medien/video_ansicht.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace kulisso {

MedienFlaeche medienFlaecheBauen(QWidget* eltern, const QString& boxName, int boxBreite) {
    MedienFlaeche f;
    f.halter = new QWidget(eltern);
    f.stapel = new QStackedLayout(f.halter);
    f.audio = new QWidget(f.halter);
    auto* audioZeile = new QHBoxLayout(f.audio);
    audioZeile->setAlignment(Qt::AlignCenter);
    auto* box = new QFrame(f.audio);
    box->setObjectName(boxName);
    // The id selector keeps the frame on this box; a bare rule would also draw it round the labels
    // inside, as they inherit the style sheet.
    box->setStyleSheet(QStringLiteral("#%1 { background: #1A1A18; border: 1px solid #4CAF50; border-radius: 8px; }").arg(boxName));
    box->setMaximumWidth(boxBreite);
    auto* boxZeile = new QHBoxLayout(box);
    boxZeile->setContentsMargins(12, 6, 12, 6);
    f.audioIcon = new QLabel(box);
    f.audioText = new QLabel(box);
    f.audioText->setStyleSheet(QStringLiteral("color: white;"));
    boxZeile->addWidget(f.audioIcon);
    boxZeile->addWidget(f.audioText, 1);
    audioZeile->addWidget(box);
    f.videoPlatz = new QWidget(f.halter);
    auto* videoZeile = new QVBoxLayout(f.videoPlatz);
    videoZeile->setContentsMargins(0, 0, 0, 0);
    // The first page added becomes the current one, so the face starts on audio (index 0) with
    // video at index 1.
    f.stapel->addWidget(f.audio);
    f.stapel->addWidget(f.videoPlatz);
    return f;
}

QLabel* ohneTonHinweisBauen(QWidget* eltern) {
    auto* l = new QLabel(eltern);
    l->setObjectName(QStringLiteral("medienOhneTon"));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("color: #FFB74D; font-weight: bold;"));
    l->hide();
    return l;
}

void ohneTonZeigen(QLabel* hinweis, bool ohneTon) {
    if (!hinweis) return;
    // The text is looked up at each showing, so it follows the language in use then.
    if (ohneTon)
        hinweis->setText(AppLocalizations::of(hinweis).waehle(
            QStringLiteral("Keine Tonausgabe: kein Audiogerät erreichbar – die Wiedergabe läuft stumm."),
            QStringLiteral("No sound output: no audio device could be reached – playback is silent.")));
    hinweis->setVisible(ohneTon);
}

PlayerAuftragPtr oeffnenMitBild(const MediaPlayerPtr& player, VideoAnsicht* video, const QString& pfad,
                                bool abspielen, PlayerAuftragPtr& wartend, bool sofort) {
    if (sofort || !video || video->istBereit() || video->ohneBild()) return player->oeffnen(pfad, abspielen);
    auto aussen = std::make_shared<PlayerAuftrag>();
    wartend = aussen;
    // The view lives inside its owner, which holds `wartend`: the connection ends with
    // the view, and a player dropped meanwhile has taken `wartend` away.
    std::weak_ptr<MediaPlayer> schwach = player;
    auto los = [&wartend, aussen, schwach, pfad, abspielen] {
        const MediaPlayerPtr p = schwach.lock();
        // Both signals run this same step. If `bereit` comes first, it empties `wartend`, so a
        // later `keinBild` no longer matches `aussen` and opens nothing. A newer waiting open
        // replaces `wartend` and stops this one likewise.
        if (wartend != aussen || !p) return;
        wartend.reset();
        // The lambda's copy keeps `aussen` alive after `wartend` is emptied.
        p->oeffnen(pfad, abspielen)->wennFertig(
            [aussen](const std::optional<QString>& fehler) { aussen->abschliessen(fehler); });
    };
    QObject::connect(video, &VideoAnsicht::bereit, video, los, Qt::SingleShotConnection);
    QObject::connect(video, &VideoAnsicht::keinBild, video, los, Qt::SingleShotConnection);
    return aussen;
}

}  // namespace kulisso
