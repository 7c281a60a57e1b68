#pragma once
// The verses of the example production: the surtitles of its three scenes in German
// and English, and the spoken lines its prompt-book PDF prints from them.

#include <QList>
#include <QString>
#include <QStringList>

namespace kulisso {

struct DemoStimme {
    QString rolle;  // German role name as the cast and the surtitle roles have it
    QStringList de;
    QStringList en;
};

struct DemoTitel {
    int szene = 1;    // 1 to 3
    QString hinweis;  // German; titles with a hint have no voice
    QList<DemoStimme> stimmen;
};

// The fourteen titles in order.
const QList<DemoTitel>& demoTitel();

struct DemoVers {
    QString sprecher;
    QString text;
};

// The spoken lines of the prompt book, in order: every voice of titles 2 to 13, its
// German lines joined by a blank, without colour mark-up.
const QList<DemoVers>& demoVerse();

}  // namespace kulisso
