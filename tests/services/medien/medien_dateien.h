#pragma once
// Media files for the player tests, made once per binary by ffmpeg in a temporary folder.

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>

namespace kulisso::test {

struct MedienDateien {
    QTemporaryDir ordner;
    QString audio;     // 3 s sine, WAV
    QString video;     // 3 s test pattern, MP4
    QString kaputt;    // random bytes named .mp4
    QString fehler;    // what went wrong while making them

    MedienDateien() {
        audio = ordner.filePath("ton_3s.wav");
        video = ordner.filePath("bild_3s.mp4");
        kaputt = ordner.filePath("kaputt.mp4");
        if (!ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=3", audio})) return;
        if (!ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=3", "-pix_fmt",
                     "yuv420p", video}))
            return;
        QFile f(kaputt);
        if (!f.open(QIODevice::WriteOnly)) {
            fehler = "kaputt.mp4 nicht schreibbar";
            return;
        }
        QByteArray bytes(64 * 1024, '\0');
        QRandomGenerator zufall(25);
        for (auto& b : bytes) b = static_cast<char>(zufall.bounded(256));
        f.write(bytes);
    }

    static MedienDateien& alle() {
        static MedienDateien dateien;
        return dateien;
    }

private:
    bool ffmpeg(QStringList argumente) {
        argumente.prepend("-y");
        argumente.prepend("error");
        argumente.prepend("-loglevel");
        QProcess p;
        p.start("ffmpeg", argumente);
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            fehler = "ffmpeg: " + QString::fromUtf8(p.readAllStandardError());
            return false;
        }
        return true;
    }
};

}  // namespace kulisso::test
