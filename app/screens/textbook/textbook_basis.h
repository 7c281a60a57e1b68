#pragma once
// What the parts of the prompt-book tab (the page column and the dialogs for a mark) ask
// of the screen: its view state (pages, current page, layout widths, filters), the tool,
// pen and highlighter in use, the pen stroke being drawn, and the link mode. The screen
// implements it; the parts know only this, so the screen's header stays above them.
// It is the screen's widget as well: the parts open their dialogs over it and guard
// their callbacks by it.

#include "utils/regiebuch/stift.h"
#include "views/stand_ansicht.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <optional>

class QScrollArea;

namespace kulisso {

class AppState;

class TextbookSteuerung : public StandAnsicht {
public:
    using StandAnsicht::StandAnsicht;

    virtual AppState& state() = 0;

    // ---- View state
    virtual int aktuelleSeite() const = 0;
    virtual int seitenZahl() const = 0;
    virtual const QList<double>& verhaeltnisse() const = 0;
    virtual const QList<QByteArray>& bilder() const = 0;
    // How many pages either side of the current one are painted rather than left blank.
    virtual int _seitenFenster() const = 0;
    // The margin-column and cue-column widths at the current settings, and whether the
    // cue column stands outside the page.
    virtual double notizBreite() const = 0;
    virtual double cueSpalteBreite() const = 0;
    virtual bool aussen() const = 0;
    virtual const QSet<QString>& verborgeneTypen() const = 0;
    virtual const QSet<QString>& verborgeneGewerke() const = 0;
    // The scroll area the page column lies in.
    virtual QScrollArea* ansicht() const = 0;

    // ---- Tool, pen and highlighter
    virtual QString werkzeug() const = 0;
    virtual void setWerkzeug(const QString& w) = 0;
    virtual bool textmarker() const = 0;
    virtual bool radierer() const = 0;
    virtual int64_t hlFarbe() const = 0;
    virtual double hlGroesse() const = 0;
    virtual int64_t stiftFarbe() const = 0;
    virtual double stiftStaerke() const = 0;
    virtual StiftEntwurf& entwurf() = 0;

    // ---- Link mode and the cast
    virtual std::optional<QString> verknuepfQuelle() const = 0;
    virtual void setVerknuepfQuelle(const std::optional<QString>& markeId) = 0;
    virtual void verknuepfenAbbrechen() = 0;
    virtual void _besetzungZeigen() = 0;
};

}  // namespace kulisso
