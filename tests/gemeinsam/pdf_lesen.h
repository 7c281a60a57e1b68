#pragma once
// A PDF written to a temporary file and read back with the real tools: poppler-utils
// for text, metadata, pictures and page renders, qpdf for the file's structure.

#include "l10n/app_localizations.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace kulisso::test {

// What a tool printed (standard output and errors) and its exit code.
struct Gelesen {
    QString ausgabe;
    int code = -1;
};

inline Gelesen ausfuehren(const QString& programm, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programm, args);
    p.waitForFinished(120000);
    return {QString::fromUtf8(p.readAll()), p.exitCode()};
}

class PdfGelesen {
public:
    explicit PdfGelesen(const QByteArray& bytes) {
        pfad_ = ordner_.filePath("dok.pdf");
        QFile f(pfad_);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    const QString& pfad() const { return pfad_; }
    QString text(int seite = 0) const {
        QStringList args;
        if (seite > 0) args << "-f" << QString::number(seite) << "-l" << QString::number(seite);
        return ausfuehren("pdftotext", args << pfad_ << "-").ausgabe;
    }
    QString info() const { return ausfuehren("pdfinfo", {"-f", "1", "-l", "999", pfad_}).ausgabe; }
    QString feld(const QString& name) const {
        const auto m = QRegularExpression("(?m)^" + name + ":\\s+(.*)$").match(info());
        return m.hasMatch() ? m.captured(1).trimmed() : QString();
    }
    int seiten() const { return feld("Pages").toInt(); }
    // "quer" or "hoch" for page k.
    QString lage(int k) const {
        const auto m = QRegularExpression(QStringLiteral("Page\\s+%1 size:\\s+([0-9.]+) x ([0-9.]+)").arg(k)).match(info());
        if (!m.hasMatch()) return {};
        return m.captured(1).toDouble() > m.captured(2).toDouble() ? "quer" : "hoch";
    }
    Gelesen qpdf() const { return ausfuehren("qpdf", {"--check", pfad_}); }
    QString bilderListe() const { return ausfuehren("pdfimages", {"-list", pfad_}).ausgabe; }
    // Page k rendered at `dpi`.
    QImage bild(int k, int dpi = 50) const {
        const QString ziel = ordner_.filePath(QStringLiteral("s%1").arg(k));
        ausfuehren("pdftoppm", {"-png", "-r", QString::number(dpi), "-f", QString::number(k), "-l", QString::number(k),
                                "-singlefile", pfad_, ziel});
        return QImage(ziel + ".png");
    }

    // The text a reader sees on the pages, for a document made of pictures (no text of
    // its own): each page rendered and read by Tesseract, German and English.
    QString erkannt(int dpi = 300) const {
        QString r;
        for (int k = 1; k <= seiten(); ++k) {
            const QString ziel = ordner_.filePath(QStringLiteral("e%1").arg(k));
            ausfuehren("pdftoppm", {"-png", "-r", QString::number(dpi), "-f", QString::number(k), "-l", QString::number(k),
                                    "-singlefile", pfad_, ziel});
            // Only what it read: its notes go to the error channel. One thread, as the
            // suite runs many programs at once.
            QProcess leser;
            auto umgebung = QProcessEnvironment::systemEnvironment();
            umgebung.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
            leser.setProcessEnvironment(umgebung);
            leser.start(QStringLiteral("tesseract"), {ziel + ".png", "-", "-l", "deu+eng"});
            leser.waitForFinished(120000);
            // A picture's edge read as a sign ("©", "{|") is no text.
            static const QRegularExpression rand(QStringLiteral(R"(^[^\p{L}\p{N}]+|[^\p{L}\p{N}.)…]+$)"));
            for (const QString& zeile : QString::fromUtf8(leser.readAllStandardOutput()).split(u'\n'))
                if (const QString z = QString(zeile).remove(rand); !z.isEmpty()) r += z + u'\n';
        }
        return r;
    }

private:
    QTemporaryDir ordner_;
    QString pfad_;
};

// Pixels of exactly this colour on an image.
inline int pixelMit(const QImage& b, QRgb farbe) {
    int n = 0;
    const QImage i = b.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x)
            if ((i.pixel(x, y) & 0xFFFFFF) == (farbe & 0xFFFFFF)) ++n;
    return n;
}

// The documents' pair texts follow the process language; fixed here, restored after.
class Sprache {
public:
    explicit Sprache(const QString& s) : vorher_(prozessSprache()) { setzeSprache(s); }
    ~Sprache() { setzeSprache(vorher_); }

private:
    QString vorher_;
};

}  // namespace kulisso::test
