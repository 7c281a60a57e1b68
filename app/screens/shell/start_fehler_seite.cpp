/*
 * Sorts the error that stopped the start into one of three kinds and shows a page that fits it,
 * with the cause, a way to quit and, for damaged data, backups to restore. The constructor settles
 * the kind and gathers the backups once; the texts and the column are built from these stored
 * values, so a change of language rebuilds the page without the exception. A click on a backup
 * goes through `wiederherstellen` to `sicherungEinspielen`, which swaps the box file by recorded
 * renames. Success calls the restart callback, failure leaves the page up with a message.
 */
#include "screens/shell/start_fehler_seite.h"

#include "l10n/app_localizations.h"
#include "models/json_lesen.h"
#include "quelm/quelm.h"
#include "utils/absturz/crash_log.h"
#include "utils/dateien/datei_sicher.h"
#include "utils/dateien/umbenennungen.h"
#include "views/stil/icon_kachel.h"
#include "views/stil/icons.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

namespace kulisso {

// Rethrows the error so that the handlers sort it by type. They are tried from top to bottom, so a
// file error is settled by its operation and does not reach the handlers that answer Beschaedigt.
// A null pointer throws nothing and ends, like an unknown type, at Sonstiges.
StartFehlerArt startFehlerArt(const std::exception_ptr& fehler) {
    try {
        if (fehler) std::rethrow_exception(fehler);
    } catch (const QuelmFileError& e) {
        // The store takes a non-waiting exclusive lock; only another process holds it.
        return e.operation() == u"lock" ? StartFehlerArt::Gesperrt : StartFehlerArt::Sonstiges;
    } catch (const QuelmError&) {
        return StartFehlerArt::Beschaedigt;
    } catch (const QuelmRangeError&) {
        return StartFehlerArt::Beschaedigt;
    } catch (const JsonTypFehler&) {
        return StartFehlerArt::Beschaedigt;
    } catch (const Json::exception&) {
        return StartFehlerArt::Beschaedigt;
    } catch (...) {
    }
    return StartFehlerArt::Sonstiges;
}

void sicherungEinspielen(const QString& supportOrdner, const QString& sicherung, std::shared_ptr<FileSystem> dateisystem) {
    const QString box = supportOrdner + QStringLiteral("/kulisso.quelm");
    // Taken once, so that the box and a compaction file set aside together carry the same time.
    // Hyphens in place of colons keep the name valid on Windows too.
    const QString stempel = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH-mm-ss"));
    // The copy goes in beside the box first, whole and synced: until the renames the
    // damaged box stays, and from the record on a start that finds it cut short does the
    // renames still missing.
    const QString neu = box + QStringLiteral(".wiederhergestellt");
    // When the copy throws, no rename has been named yet and the box is still the old one.
    kopiereRegulaereDatei(sicherung, neu);
    // Declared before `u`, so the file system is still there while `u` works with it and when `u`
    // is destroyed.
    const std::shared_ptr<FileSystem> fs = dateisystem ? std::move(dateisystem) : FileSystem::platform();
    Umbenennungen u(umbenennungsProtokolle(supportOrdner), QStringLiteral("sicherung"), supportOrdner,
                    Umbenennungen::Richtung::vorwaerts, *fs);
    // The damaged file stays beside for support.
    u.alteBehalten(true);
    // A compaction file would be taken in place of the box at the next open.
    const QString kompakt = supportOrdner + QStringLiteral("/kulisso.quelmc");
    if (QFileInfo::exists(kompakt)) u.ersetzen(kompakt, kompakt + QStringLiteral(".beschaedigt-") + stempel);
    // Two names in one step: the copy takes the box's name, and the old box goes to the name with
    // the time.
    u.ersetzen(neu, box, box + QStringLiteral(".beschaedigt-") + stempel);
    // Every step has to be named before this call, since the record is what a later start goes by;
    // names in the folder change only after it.
    u.anmelden();
    try {
        u.ausfuehren();
    } catch (...) {
        // Told as a restore that failed: everything as it was.
        if (u.zuruecknehmen().isEmpty()) entferneDateiStill(neu);
        throw;
    }
    u.abschliessen();
}

// A path has no blanks: without a break opportunity after each "/" a label cuts it off
// at its edge (the cause and the log's path are paths).
QString startFehlerUmbrechbar(QString text) {
    // For display only: "/a/b" gets an invisible character after both slashes and no longer names
    // the same file. The text is taken by value, so the caller's path stays usable.
    text.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    return text;
}

StartFehlerSeite::StartFehlerSeite(const std::exception_ptr& fehler, const QString& supportOrdner,
                                   std::function<void()> neuStarten, QWidget* parent)
    : QWidget(parent),
      art_(startFehlerArt(fehler)),
      fehlerText_(CrashLog::fehlerText(fehler)),
      supportOrdner_(supportOrdner),
      neuStarten_(std::move(neuStarten)) {
    setObjectName(QStringLiteral("start-fehler"));
    // With an empty folder the two paths below would start at the root of the file system, so
    // nothing is searched then.
    if (art_ == StartFehlerArt::Beschaedigt && !supportOrdner_.isEmpty()) {
        const QString box = supportOrdner_ + QStringLiteral("/kulisso.quelm");
        QDir ordner(supportOrdner_ + QStringLiteral("/backups"));
        // Reversed name order puts the newest first as long as the names sort by time. The time
        // shown in a row comes from the file's modification date instead, so the order does not
        // follow from what is displayed.
        QStringList namen = ordner.entryList({QStringLiteral("*.quelm")}, QDir::Files, QDir::Name | QDir::Reversed);
        for (const QString& name : namen) {
            const QString pfad = ordner.filePath(name);
            // The start copies the box before it opens it: that newest copy is the
            // damaged data itself and no way back.
            if (QFileInfo::exists(box) && gleicherInhalt(pfad, box)) continue;
            sicherungen_.append(pfad);
        }
    }
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(48, 48, 48, 48);
    // One part of the free height goes above the card and two parts below: of 300 spare pixels
    // about 100 and 200, which sets the card above the middle.
    aussen->addStretch(1);
    auto* karte = new QWidget(this);
    karte->setObjectName(QStringLiteral("start-fehler-karte"));
    karte->setMaximumWidth(560);
    spalte_ = new QVBoxLayout(karte);
    spalte_->setSpacing(12);
    // Centred by stretches, not by alignment: an aligned item gets its size hint's width
    // while the column reserves the height for the full width, which cut off wrapped text.
    auto* mitte = new QHBoxLayout;
    mitte->addStretch(1);
    // The weight of 100 against 1 and 1 lets the card take nearly all the width until its maximum
    // of 560 stops it; the stretches share the rest. In a row 1104 wide that leaves about 272 on
    // each side, in one 510 wide the card gets about 500.
    mitte->addWidget(karte, 100);
    mitte->addStretch(1);
    aussen->addLayout(mitte);
    aussen->addStretch(2);
    // Comes last, because it reads the kind, the cause, the backups and the column set up above.
    aufbauen();
}

QString StartFehlerSeite::titel() const {
    const AppLocalizations& l = AppLocalizations::of(this);
    switch (art_) {
    case StartFehlerArt::Gesperrt:
        return l.waehle(QStringLiteral("Kulisso läuft bereits"), QStringLiteral("Kulisso is already running"));
    case StartFehlerArt::Beschaedigt:
        return l.waehle(QStringLiteral("Die gespeicherten Daten lassen sich nicht lesen"),
                        QStringLiteral("The stored data cannot be read"));
    case StartFehlerArt::Sonstiges:
        break;
    }
    return l.waehle(QStringLiteral("Kulisso konnte nicht starten"), QStringLiteral("Kulisso could not start"));
}

// Chooses by kind, and for damaged data also by whether backups are offered and whether a log has
// a path. Where no log can be named, the text points to the cause, which `aufbauen` puts below it
// in every case.
QString StartFehlerSeite::erklaerung() const {
    const AppLocalizations& l = AppLocalizations::of(this);
    const std::optional<QString> log = CrashLog::pfad();
    switch (art_) {
    case StartFehlerArt::Gesperrt:
        return l.waehle(
            QStringLiteral("Ein anderes Kulisso hat deine Daten geöffnet, vielleicht in einem anderen Fenster oder "
                           "einer anderen Sitzung dieses Rechners. Arbeite dort weiter, oder beende es und starte "
                           "Kulisso dann neu."),
            QStringLiteral("Another Kulisso has your data open, perhaps in another window or another session of "
                           "this computer. Carry on there, or quit it and then start Kulisso again."));
    case StartFehlerArt::Beschaedigt:
        return sicherungen_.isEmpty()
                   ? (log ? l.waehle(QStringLiteral("Es gibt keine Sicherung, die sich einspielen ließe. Bitte schick das "
                                                    "Diagnose-Protokoll an den Support: %1"),
                                     QStringLiteral("There is no backup that could be restored. Please send the "
                                                    "diagnostic log to support: %1"))
                                .arg(*log)
                          : l.waehle(QStringLiteral("Es gibt keine Sicherung, die sich einspielen ließe. Bitte schick "
                                                    "die Ursache unten an den Support."),
                                     QStringLiteral("There is no backup that could be restored. Please send the cause "
                                                    "below to support.")))
                   : l.waehle(QStringLiteral("Du kannst eine Sicherung einspielen. Die beschädigte Datei bleibt "
                                             "daneben erhalten."),
                              QStringLiteral("You can restore a backup. The damaged file is kept beside it."));
    case StartFehlerArt::Sonstiges:
        break;
    }
    // Only a log that was written is named; in a folder that refuses writes there may be none.
    if (log)
        return l.waehle(QStringLiteral("Die Einzelheiten stehen im Diagnose-Protokoll: %1"),
                        QStringLiteral("The details are in the diagnostic log: %1"))
            .arg(*log);
    return l.waehle(QStringLiteral("Ein Diagnose-Protokoll ließ sich nicht schreiben; die Einzelheiten stehen unten."),
                    QStringLiteral("No diagnostic log could be written; the details are below."));
}

void StartFehlerSeite::aufbauen() {
    // Empties the column before it is filled again; on the first call there is nothing to take.
    // `takeAt` gives up the item, which therefore has to be deleted here, while its widget is a
    // child of the card and needs its own deletion. `deleteLater` puts that off until control is
    // back in the event loop.
    while (QLayoutItem* it = spalte_->takeAt(0)) {
        if (QWidget* w = it->widget()) w->deleteLater();
        delete it;
    }
    const AppLocalizations& l = AppLocalizations::of(this);
    const Theme& t = AppTheme::aktuell();
    QWidget* karte = spalte_->parentWidget();

    auto* kopf = new QHBoxLayout;
    auto* kachel = new IconKachel(art_ == StartFehlerArt::Gesperrt ? ic::lock_outline : ic::warning, 44, 12, 24, karte);
    kachel->setFarbe(art_ == StartFehlerArt::Gesperrt ? t.akzent : t.fehler, 0.15);
    kopf->addWidget(kachel, 0, Qt::AlignTop);
    auto* titelLabel = new QLabel(startFehlerUmbrechbar(titel()), karte);
    titelLabel->setObjectName(QStringLiteral("start-fehler-titel"));
    titelLabel->setFont(schrift(18, QFont::Bold));
    titelLabel->setWordWrap(true);
    kopf->addWidget(titelLabel, 1);
    // The header is wrapped in a widget because the loop above removes only widgets: a bare layout
    // in the column would leave its icon and title standing on the card after a rebuild.
    // `setLayout` makes both children of the wrapper, so they go with it. The row of buttons below
    // is wrapped for the same reason.
    auto* kopfWidget = new QWidget(karte);
    kopfWidget->setLayout(kopf);
    spalte_->addWidget(kopfWidget);

    auto* text = new QLabel(startFehlerUmbrechbar(erklaerung()), karte);
    text->setObjectName(QStringLiteral("start-fehler-text"));
    text->setWordWrap(true);
    text->setFont(schrift(14));
    spalte_->addWidget(text);

    auto* ursache = new QLabel(startFehlerUmbrechbar(l.waehle(QStringLiteral("Ursache: "), QStringLiteral("Cause: ")) + fehlerText_), karte);
    ursache->setObjectName(QStringLiteral("start-fehler-ursache"));
    ursache->setWordWrap(true);
    // Lets the user select the cause and copy it into a message to support.
    ursache->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ursache->setFont(schrift(12));
    ursache->setStyleSheet(QStringLiteral("color: %1;").arg(t.textLeise.name()));
    spalte_->addWidget(ursache);

    // One row for each backup found by the constructor. The list is empty for the other kinds of
    // failure, so they show no rows without a check here.
    for (const QString& pfad : sicherungen_) {
        auto* zeile = new QWidget(karte);
        zeile->setObjectName(QStringLiteral("sicherung"));
        auto* z = new QHBoxLayout(zeile);
        z->setContentsMargins(0, 0, 0, 0);
        const QDateTime zeit = QFileInfo(pfad).lastModified();
        // The 24-hour form every time of the program takes, whatever the system's locale.
        auto* name = new QLabel(zeit.toString(QStringLiteral("dd.MM.yyyy, HH:mm")) + QStringLiteral("  ·  ") +
                                    QFileInfo(pfad).fileName(),
                                zeile);
        name->setFont(schrift(13));
        z->addWidget(name, 1);
        z->addWidget(new PillButton(ic::restore, l.waehle(QStringLiteral("Einspielen"), QStringLiteral("Restore")),
                                    [this, pfad] { wiederherstellen(pfad); }, true, zeile));
        spalte_->addWidget(zeile);
    }

    // Made anew on each build, so the pointer must be set again: the former label is already
    // marked for deletion. The text lives in `letzteMeldung_` and so outlasts the rebuild; while
    // it is empty the label is hidden and takes no room.
    meldung_ = new QLabel(letzteMeldung_, karte);
    meldung_->setObjectName(QStringLiteral("start-fehler-meldung"));
    meldung_->setWordWrap(true);
    meldung_->setStyleSheet(QStringLiteral("color: %1;").arg(t.fehler.name()));
    meldung_->setVisible(!letzteMeldung_.isEmpty());
    spalte_->addWidget(meldung_);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    auto* beenden = new PillButton(ic::power_settings_new, l.waehle(QStringLiteral("Beenden"), QStringLiteral("Quit")),
                                   [] { QApplication::quit(); }, true, karte);
    beenden->setObjectName(QStringLiteral("start-fehler-beenden"));
    knoepfe->addWidget(beenden);
    auto* knoepfeWidget = new QWidget(karte);
    knoepfeWidget->setLayout(knoepfe);
    spalte_->addWidget(knoepfeWidget);
}

// Runs on a click in a backup's row. After a failure the rows stay, so the same backup or another
// one can be tried.
void StartFehlerSeite::wiederherstellen(const QString& sicherung) {
    try {
        sicherungEinspielen(supportOrdner_, sicherung);
    } catch (const std::exception& e) {
        CrashLog::record(e, std::nullopt, QStringLiteral("backup"));
        // Stored as well as shown, because a rebuild after a change of language reads the message
        // from here.
        letzteMeldung_ = AppLocalizations::of(this).waehle(QStringLiteral("Einspielen fehlgeschlagen: "),
                                                           QStringLiteral("Restore failed: ")) +
                         QString::fromStdString(e.what());
        meldung_->setText(letzteMeldung_);
        meldung_->show();
        return;
    }
    CrashLog::spur(QStringLiteral("Sicherung eingespielt: ") + QFileInfo(sicherung).fileName());
    // An empty callback would throw when called, hence the check. This is the last step, with
    // nothing of the page used after it.
    if (neuStarten_) neuStarten_();
}

void StartFehlerSeite::changeEvent(QEvent* e) {
    // A change event can come before the constructor has made the column; `spalte_` is null until
    // then and there is nothing to rebuild.
    if (e->type() == QEvent::LanguageChange && spalte_) aufbauen();
    QWidget::changeEvent(e);
}

void StartFehlerSeite::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::aktuell().hintergrund);
}

}  // namespace kulisso
