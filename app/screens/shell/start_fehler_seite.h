#pragma once
// What the window shows when the application state could not start: the cause in
// the view's language and a way out. A box locked by another running Kulisso says
// so; stored data that cannot be read offers the backups of the box file; every case
// can quit. Without this page the window would stay empty.

#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>

class QLabel;
class QVBoxLayout;

namespace kulisso {

class FileSystem;

enum class StartFehlerArt {
    Gesperrt,     // the box is locked: another Kulisso holds it
    Beschaedigt,  // the stored data cannot be read
    Sonstiges,
};

// Which kind of failure an error of the state's start is.
StartFehlerArt startFehlerArt(const std::exception_ptr& fehler);

// Puts `sicherung` in place of the box file "kulisso.quelm" in `supportOrdner`. The
// damaged file (and a compaction file beside it) is kept under the name
// "kulisso.quelm.beschaedigt-" + time. The copy is written beside the target and synced
// before a journal of renames names the steps: a start after a crash on the way does
// the steps still missing. Throws on failure, with everything as it was. The renames go
// through `dateisystem` (the platform's when none).
void sicherungEinspielen(const QString& supportOrdner, const QString& sicherung,
                         std::shared_ptr<FileSystem> dateisystem = {});

class StartFehlerSeite : public QWidget {
    Q_OBJECT
public:
    // `supportOrdner` may be empty (the failure came before the folder was known).
    // `neuStarten` runs after a backup was put in place.
    StartFehlerSeite(const std::exception_ptr& fehler, const QString& supportOrdner,
                     std::function<void()> neuStarten, QWidget* parent = nullptr);

    StartFehlerArt art() const { return art_; }
    QString titel() const;
    QString erklaerung() const;
    // The backups offered (newest first); empty unless the data is damaged.
    QStringList sicherungen() const { return sicherungen_; }
    // Puts the backup in place and starts again; on failure shows why.
    void wiederherstellen(const QString& sicherung);

protected:
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void aufbauen();
    StartFehlerArt art_;
    QString fehlerText_;
    QString supportOrdner_;
    QStringList sicherungen_;
    std::function<void()> neuStarten_;
    QVBoxLayout* spalte_ = nullptr;
    QLabel* meldung_ = nullptr;
    QString letzteMeldung_;
};

}  // namespace kulisso
