#pragma once
// The guided tours: the steps of the basic tour (one per area of the window) and of
// the role tours (the basic steps of a working role's own pages, then a closing step).
// The lists are built anew in the language asked for, so a language switch mid-tour
// shows the same step in the new language.

#include "views/icons.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace kulisso {

class AppLocalizations;

enum class TourAnchor { tab, sidebar, center };

struct TourRun {
    QString text;
    std::optional<QColor> farbe;
    bool fett = false;
};

struct TourStep {
    int tab = 0;
    TourAnchor anchor = TourAnchor::tab;
    Icon icon;
    QString title;
    QString body;
    std::optional<QList<TourRun>> bodyRuns;
    bool intro = false;
    std::optional<QString> practice;
    std::optional<QString> deepLink;
    std::optional<QString> anchorKey;
};

QList<TourStep> _basisTour(const AppLocalizations& l);
QList<TourStep> _rollenTour(const AppLocalizations& l, const QString& rolle);
// The detailed tour: 46 steps over the example production, most with a task to try.
QList<TourStep> _detailTour(const AppLocalizations& l);

}  // namespace kulisso
