/*
 * Builds the dialog that gives a clock a target, and works out what a clock with a target
 * displays. The public constructor lets teileBauen make the widgets and passes them to the private
 * one, because the dialog base takes its content and action buttons as constructor arguments. A
 * quick button, the typed input and the way back to the stopwatch all end in uebergeben, which
 * closes the dialog and then calls the callback with milliseconds, 0 meaning no target.
 * pausenAnzeige stands apart from the dialog and computes texts and colours from target, clock
 * value and wall time.
 */
#include "screens/vorstellung/vorstellung_pause.h"

#include "l10n/app_localizations.h"
#include "screens/vorstellung/vorstellung_pdf_stil.h"
#include "utils/vorstellung/uhr_texte.h"
#include "views/stil/theme.h"
#include "views/knoepfe/knoepfe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kulisso {

namespace {

const QColor kPauseBlau(0x18, 0x5F, 0xA5);

QPushButton* ppKnopf(const QString& text, QWidget* eltern = nullptr) {
    auto* b = new QPushButton(text, eltern);
    // Enter belongs to the text field; no button takes it as the default.
    b->setAutoDefault(false);
    b->setDefault(false);
    // A click on a button leaves the keyboard in the text field, so typing can go on.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

QColor pausenFarbe(PausenStufe stufe, const QColor& ueblich, bool dunkel) {
    switch (stufe) {
    case PausenStufe::ruhig: return ueblich;
    case PausenStufe::zehn: return QColor(0xE0, 0xA0, 0x3A);
    case PausenStufe::fuenf: return QColor(0xD8, 0x5A, 0x30);
    case PausenStufe::drei:
    case PausenStufe::ueberzogen: return dunkel ? QColor(0xA3, 0x2D, 0x2D) : QColor(0xC6, 0x28, 0x28);
    }
    // Reached only by a value outside the enum; each named level returns inside the switch.
    return ueblich;
}

PausenAnzeige pausenAnzeige(int64_t zielMs, int64_t uhrMs, const QDateTime& jetzt, const QColor& textFarbe,
                            bool dunkel, const QObject* kontext) {
    const AppLocalizations& l = kontext ? AppLocalizations::of(kontext) : texte();
    PausenAnzeige a;
    // With a target of 1,200,000 ms and the clock at 300,000, 900,000 ms remain: 15 minutes, and
    // at 20:23 the status names 20:38. Past the target the rest is negative. While the clock
    // stands still the rest stays the same, so the resume time moves on with the wall time.
    const int64_t rest = zielMs - uhrMs;
    a.stufe = pausenStufe(rest);
    a.zeit = _fmtClock(rest);
    a.zeitFarbe = pausenFarbe(a.stufe, textFarbe, dunkel);
    // The status has its own quiet grey as the usual colour, so it stays grey while calm and takes
    // the warning colour together with the time.
    const QColor grau = dunkel ? QColor(0x5F, 0x5E, 0x5A) : QColor(0x8E, 0x8D, 0x88);
    a.statusFarbe = pausenFarbe(a.stufe, grau, dunkel);
    if (a.stufe == PausenStufe::ueberzogen)
        a.status = l.waehle(QStringLiteral("überzogen"), QStringLiteral("over"));
    else
        a.status = l.waehle(QStringLiteral("Wiederbeginn "), QStringLiteral("Back at ")) + uhrzeitKurz(jetzt.addMSecs(rest));
    return a;
}

// The parts made before the dialog frame that holds them.
struct PausenFenster::Teile {
    QWidget* inhalt = nullptr;
    QLineEdit* feld = nullptr;
    QLabel* fehler = nullptr;
    QList<QPushButton*> schnell;
    // Stays null when the dialog opens for a clock without a target.
    QPushButton* zurueck = nullptr;
    QPushButton* abbrechen = nullptr;
    QPushButton* start = nullptr;
    QList<QWidget*> aktionen;
};

PausenFenster::PausenFenster(QWidget* parent, int64_t zielMs, std::function<void(int64_t)> anwenden, WandUhr uhr)
    : PausenFenster(parent, teileBauen(parent, zielMs), zielMs, std::move(anwenden), std::move(uhr)) {}

// Runs before the dialog exists, so it is static, takes its language from `kontext` and connects
// nothing. The private constructor takes over the returned struct and frees it.
PausenFenster::Teile* PausenFenster::teileBauen(QWidget* kontext, int64_t zielMs) {
    const AppLocalizations& l = kontext ? AppLocalizations::of(kontext) : texte();
    auto* t = new Teile;
    t->inhalt = new QWidget;
    auto* spalte = new QVBoxLayout(t->inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(10);
    auto* reihe = new QHBoxLayout;
    reihe->setSpacing(6);
    for (int minuten : {10, 15, 20, 25, 30}) {
        auto* b = ppKnopf(QString::number(minuten) + QStringLiteral(" min"), t->inhalt);
        // The name carries the minutes: the constructor reads them back from it and schnellKnopf
        // searches by it, so the form "pause-N" must stay the same in all three places.
        b->setObjectName(QStringLiteral("pause-%1").arg(minuten));
        reihe->addWidget(b);
        t->schnell.append(b);
    }
    spalte->addLayout(reihe);
    t->feld = new QLineEdit(t->inhalt);
    t->feld->setObjectName(QStringLiteral("pause-eingabe"));
    t->feld->setPlaceholderText(
        l.waehle(QStringLiteral("Minuten oder Uhrzeit, z. B. 25 oder 20:38"), QStringLiteral("Minutes or a time, e.g. 25 or 20:38")));
    spalte->addWidget(t->feld);
    t->fehler = new QLabel(t->inhalt);
    t->fehler->setObjectName(QStringLiteral("pause-fehler"));
    t->fehler->setWordWrap(true);
    t->fehler->setStyleSheet(QStringLiteral("color:#C62828"));
    t->fehler->hide();
    spalte->addWidget(t->fehler);

    if (zielMs > 0) {
        t->zurueck = ppKnopf(l.waehle(QStringLiteral("Zurück auf Stoppuhr"), QStringLiteral("Back to stopwatch")));
        t->zurueck->setObjectName(QStringLiteral("pause-stoppuhr"));
        t->aktionen.append(t->zurueck);
    }
    t->abbrechen = ppKnopf(l.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    t->abbrechen->setObjectName(QStringLiteral("pause-abbrechen"));
    t->aktionen.append(t->abbrechen);
    t->start = ppKnopf(l.waehle(QStringLiteral("Pause starten"), QStringLiteral("Start interval")));
    t->start->setObjectName(QStringLiteral("pause-starten"));
    t->start->setIcon(alsQIcon(vsic::play, Qt::white, 18));
    t->start->setStyleSheet(gefuelltStil(QColor(0x18, 0x5F, 0xA5), QStringLiteral("border-radius:8px;padding:6px 14px;font-weight:600;"),
                                         QStringLiteral("QPushButton:hover{background:#1F6DB8}")));
    t->aktionen.append(t->start);
    return t;
}

PausenFenster::PausenFenster(QWidget* parent, Teile* teile, int64_t, std::function<void(int64_t)> anwenden, WandUhr uhr)
    : AppDialog(parent,
                parent ? AppLocalizations::of(parent).waehle(QStringLiteral("Pause stellen"), QStringLiteral("Set interval"))
                       : tr2(QStringLiteral("Pause stellen"), QStringLiteral("Set interval")),
                {}, vsic::hourglass, kPauseBlau, teile->inhalt, teile->aktionen, 400),
      anwenden_(std::move(anwenden)),
      uhr_(uhr ? std::move(uhr) : WandUhr(wandJetzt)) {
    // Frees the struct at the end of the constructor. The widgets themselves live on in the
    // dialog, so their pointers are copied into members first.
    std::unique_ptr<Teile> t(teile);
    setObjectName(QStringLiteral("pausen-fenster"));
    feld_ = t->feld;
    fehler_ = t->fehler;
    zurueck_ = t->zurueck;
    start_ = t->start;
    schnell_ = t->schnell;
    for (QPushButton* b : schnell_) {
        // "pause-" has six characters, so "pause-25" leaves 25, and a click hands over 25 * 60,000
        // = 1,500,000 ms.
        const int minuten = b->objectName().mid(6).toInt();
        connect(b, &QPushButton::clicked, this, [this, minuten] { uebergeben(int64_t(minuten) * 60'000); });
    }
    if (zurueck_) connect(zurueck_, &QPushButton::clicked, this, [this] { uebergeben(0); });
    connect(t->abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(start_, &QPushButton::clicked, this, &PausenFenster::eingabeAnwenden);
    connect(feld_, &QLineEdit::returnPressed, this, &PausenFenster::eingabeAnwenden);
    // The message belongs to the text that caused it, so an edit takes it away.
    connect(feld_, &QLineEdit::textChanged, this, [this] {
        fehler_->clear();
        fehler_->hide();
    });
    feld_->setFocus();
}

QPushButton* PausenFenster::schnellKnopf(int minuten) const {
    for (QPushButton* b : schnell_)
        if (b->objectName() == QStringLiteral("pause-%1").arg(minuten)) return b;
    return nullptr;
}

void PausenFenster::eingabeAnwenden() {
    // The wall time is read when the input is applied, not when the dialog opened, as a typed time
    // of day is judged against now.
    const std::optional<int64_t> ms = zielAusEingabe(feld_->text(), uhr_());
    if (!ms) {
        fehler_->setText(AppLocalizations::of(this).waehle(
            QStringLiteral("Das ist weder eine Dauer noch eine Uhrzeit in den nächsten zwölf Stunden."),
            QStringLiteral("That is neither a duration nor a time within the next twelve hours.")));
        fehler_->show();
        inhaltGeaendert();
        return;
    }
    uebergeben(*ms);
}

void PausenFenster::uebergeben(int64_t ms) {
    // Closed first: the apply step may rebuild the screen that opened the dialog.
    auto anwenden = anwenden_;
    // The callback was copied to a local before this, so the call below does not depend on a
    // member of the closing dialog.
    accept();
    if (anwenden) anwenden(ms);
}

PausenFenster* pausenFenster(QWidget* kontext, int64_t zielMs, std::function<void(int64_t)> anwenden, WandUhr uhr) {
    auto* d = new PausenFenster(kontext, zielMs, std::move(anwenden), std::move(uhr));
    // The dialog deletes itself on closing, so a caller that keeps the returned pointer must not
    // use it after that.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->open();
    // Set again after opening, as the constructor's call came before the window was shown.
    d->feld()->setFocus();
    return d;
}

}  // namespace kulisso
