#pragma once
// "Stand 05.03." beside a show wherever productions are listed: the date of the last
// change of its content, with the full date and time as tooltip.

#include "models/production.h"

#include <QColor>
#include <QWidget>

#include <optional>

namespace kulisso {

class EinzeiligLabel;

class ShowStand : public QWidget {
    Q_OBJECT
public:
    // Without a colour the muted grey of secondary texts of the present theme. The
    // language is the one of the widget tree the view is made for (`parent`).
    ShowStand(const Production& production, qreal schriftGroesse, std::optional<QColor> farbe = std::nullopt,
              const QString& praefix = {}, QWidget* parent = nullptr);

    // The line as given (before any ellipsis); empty for a show without a stamp.
    QString text() const;

private:
    EinzeiligLabel* zeile_ = nullptr;
};

}  // namespace kulisso
