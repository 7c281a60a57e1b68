/*
 * Asks for a height in a dialog that does not block, and reports the result through a callback.
 * The buttons and Enter lead to one closing step that stores the answer and accepts the dialog;
 * the finished signal then delivers it. Closing the dialog in any other way stores nothing, so the
 * callback hears of every ending, exactly once.
 */
#include "screens/technik/hoehe_fenster.h"

#include "l10n/app_localizations.h"
#include "utils/licht/zugplan.h"
#include "utils/technik/zugbuch.h"
#include "views/dialoge/app_dialog.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/stil/gewerk_farbe.h"
#include "views/stil/icons.h"
#include "views/stil/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace kulisso {

QDialog* _hoeheFragen(QWidget* kontext, const QString& titel, std::optional<double> hoehe, const HoeheFrage& frage,
                      std::function<void(std::optional<HoeheAntwort>)> fertig) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    const QColor farbe = gewerkQFarbe(QStringLiteral("technik"));

    auto* inhalt = new QWidget;
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(6);
    auto* beschriftung = new QLabel(l.waehle(QStringLiteral("Höhe in Metern"), QStringLiteral("Height in metres")));
    beschriftung->setFont(schrift(12, QFont::DemiBold));
    spalte->addWidget(beschriftung);
    auto* zeile = new QHBoxLayout;
    zeile->setSpacing(6);
    auto* feld = new QLineEdit(zugplan::meterText(hoehe, l));
    feld->setObjectName(QStringLiteral("zugbuch-hoehe-feld"));
    feld->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    zeile->addWidget(feld, 1);
    zeile->addWidget(new QLabel(QStringLiteral("m")));
    spalte->addLayout(zeile);
    // Made even without a hint to show, because `uebernehmen` uses the same label for its error
    // message.
    auto* hinweis = new ThemaLabel(frage.hinweis, 0xFF5C5B56, 0xFF888780);
    hinweis->setObjectName(QStringLiteral("zugbuch-hoehe-hinweis"));
    hinweis->setWordWrap(true);
    hinweis->setFont(schrift(12));
    hinweis->setVisible(!frage.hinweis.isEmpty());
    spalte->addWidget(hinweis);

    QList<QWidget*> aktionen;
    QPushButton* weg = nullptr;
    if (frage.wegMoeglich) {
        weg = new QPushButton(l.waehle(QStringLiteral("Kein Stand hier"), QStringLiteral("No position here")));
        weg->setObjectName(QStringLiteral("zugbuch-hoehe-weg"));
        // Otherwise Enter in the field could press this button and answer with no height.
        weg->setAutoDefault(false);
        aktionen << weg;
    }
    auto* ok = new QPushButton(l.waehle(QStringLiteral("Fertig"), QStringLiteral("Done")));
    ok->setObjectName(QStringLiteral("zugbuch-hoehe-fertig"));
    // Enter in the field answers through `uebernehmen` only, not once more as a
    // default button.
    ok->setAutoDefault(false);
    aktionen << ok;

    auto* d = new AppDialog(kontext, titel, {}, ic::keyboard_arrow_up, farbe, inhalt, aktionen, 440);
    d->setObjectName(QStringLiteral("zugbuch-hoehe"));
    d->setAttribute(Qt::WA_DeleteOnClose);

    // The answer is given once: by a button, else (closed any other way) as nothing.
    auto antwort = std::make_shared<std::optional<HoeheAntwort>>();
    // The dialog deletes itself on closing, so a late call to `schliessen` finds a null pointer
    // and does nothing.
    QPointer<QDialog> dialog(d);
    // Two levels of empty differ here: an answer without metres means no height, while no answer
    // at all means cancelled. The answer is stored before accept(), which emits finished and so
    // reads it.
    auto schliessen = [dialog, antwort](std::optional<double> meter) {
        if (!dialog) return;
        *antwort = HoeheAntwort{meter};
        dialog->accept();
    };
    // An empty field closes with no height, a readable one with its figure. "oben" gives no
    // figure, so the message appears and the dialog stays open with the text untouched.
    auto uebernehmen = [=, &l] {
        const QString text = feld->text().trimmed();
        if (text.isEmpty()) {
            schliessen(std::nullopt);
            return;
        }
        const std::optional<double> m = meterAusText(text);
        if (!m) {
            hinweis->setText(l.waehle(QStringLiteral("Keine Zahl erkannt"), QStringLiteral("No number found")));
            hinweis->setFarben(0xFFC62828, 0xFFA32D2D);
            hinweis->setVisible(true);
            d->inhaltGeaendert();
            return;
        }
        schliessen(m);
    };
    QObject::connect(ok, &QPushButton::clicked, d, uebernehmen);
    QObject::connect(feld, &QLineEdit::returnPressed, d, uebernehmen);
    // Answers with no height whatever the field holds, even a text that could not be read.
    if (weg) QObject::connect(weg, &QPushButton::clicked, d, [schliessen] { schliessen(std::nullopt); });
    QObject::connect(d, &QDialog::finished, d, [antwort, fertig = std::move(fertig)] {
        if (fertig) fertig(std::exchange(*antwort, std::nullopt));
    });
    d->open();
    // Focus and selection let the first key typed replace the old height.
    feld->setFocus();
    feld->selectAll();
    return d;
}

}  // namespace kulisso
