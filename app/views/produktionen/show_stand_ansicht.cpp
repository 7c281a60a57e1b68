/*
 * Builds a one-line date label with a tooltip from a production's change stamp. Everything is
 * settled in the constructor, so a later change of the production, theme or language does not
 * reach an existing widget.
 */
#include "views/produktionen/show_stand_ansicht.h"

#include "l10n/app_localizations.h"
#include "utils/zusammenarbeit/show_stand.h"
#include "views/text/einzeilig_label.h"
#include "views/stil/theme.h"

#include <QHBoxLayout>

namespace kulisso {

ShowStand::ShowStand(const Production& production, qreal schriftGroesse, std::optional<QColor> farbe,
                     const QString& praefix, QWidget* parent)
    : QWidget(parent) {
    const int64_t ms = production.geaendertMs;
    // Zero and negative stamps count as no stamp: the widget shrinks to nothing, zeile_ stays null
    // and text() answers with an empty string.
    if (ms < 1) {
        setFixedSize(0, 0);
        return;
    }
    // Without a parent the widget itself serves as the context for the language.
    const AppLocalizations& l = AppLocalizations::of(parent ? static_cast<const QObject*>(parent) : this);
    const QString sprache = l.istEnglisch() ? QStringLiteral("en") : QStringLiteral("de");
    QFont schrift = font();
    schrift.setPointSizeF(schriftGroesse);
    const QString text = praefix + l.waehle(QStringLiteral("Stand "), QStringLiteral("Updated ")) + standDatum(ms, sprache);
    zeile_ = new EinzeiligLabel(text, schrift, farbe.value_or(AppTheme::aktuell().textLeise), this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(zeile_);
    setToolTip(l.waehle(QStringLiteral("Zuletzt geändert am ") + standDatumLang(ms, sprache) + QStringLiteral(" um ") +
                            standUhrzeit(ms) + QStringLiteral(" Uhr"),
                        QStringLiteral("Last changed on ") + standDatumLang(ms, sprache) + QStringLiteral(" at ") +
                            standUhrzeit(ms)));
}

QString ShowStand::text() const { return zeile_ ? zeile_->text() : QString(); }

}  // namespace kulisso
