#pragma once
// The guided tours: the steps of the basic tour (one per area of the window) and of
// the role tours (the basic steps of a working role's own pages, then a closing step).
// The lists are built anew in the language asked for, so a language switch mid-tour
// shows the same step in the new language.

#include "views/stil/icons.h"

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

// The keys the performance screen has bound (key tokens, empty when unbound): the
// tour names these, not the keys of a fresh installation.
struct TourTasten {
    QString go;        // the action "next": GO
    QString seiteVor;  // the action "pageNext": the next page of the script
};

QList<TourStep> _basisTour(const AppLocalizations& l, const TourTasten& tasten);
QList<TourStep> _rollenTour(const AppLocalizations& l, const QString& rolle, const TourTasten& tasten);
// The detailed tour: 46 steps over the example production, most with a task to try.
QList<TourStep> _detailTour(const AppLocalizations& l, const TourTasten& tasten);

}  // namespace kulisso
