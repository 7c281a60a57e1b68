#pragma once
// Does every visible text fit its control? Labels (with and without word wrap), buttons,
// check boxes and radio buttons with their indicator and icon, fields that show a value
// as long as no one types in them, and the program's painted controls judged by their own
// size hint. A text the program shortened with "…" must fit as well, and counts as cut
// where its row had room for the whole text (a painted chip, a label whose tooltip holds
// the whole); a list's cell not being edited must show its text from the start. A list's
// column heading is a label like any other: one that cuts its text is too narrow (a
// heading breaks between words instead). Controls that cut their text while they paint
// it to the room they have (combo boxes, one-line painted labels) are not measured.

#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

namespace kulisso::test {

struct ZuEng {
    QString halt;
    QString objekt;  // object name and class
    QString text;
    QSize platz;     // the room the text has
    QSize noetig;    // what the text needs
};

// Every visible control under `fenster` whose text does not fit, a pixel of rounding
// allowed.
QList<ZuEng> zuEng(const QString& halt, QWidget* fenster);

QString beschreiben(const ZuEng& z);

}  // namespace kulisso::test
