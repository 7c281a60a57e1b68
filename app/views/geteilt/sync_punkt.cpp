/*
 * Turns a sync status into a colour, a tooltip and two flags, and paints them as a small dot.
 * syncPunktAnzeige does the choosing without touching a widget; SyncPunkt::zeigen takes its
 * result, and paintEvent draws the last one taken.
 */
#include "views/geteilt/sync_punkt.h"

#include "l10n/app_localizations.h"

#include <QPainter>
#include <QRadialGradient>

namespace kulisso {

std::optional<SyncPunktAnzeige> syncPunktAnzeige(const AppLocalizations& l, const QString& status,
                                                 const std::optional<QString>& fehler,
                                                 const std::optional<QDateTime>& zuletzt,
                                                 const std::optional<QString>& konflikt) {
    static const QColor rot(0xE5, 0x39, 0x35), amber(0xF0, 0xA0, 0x20), gruen(0x43, 0xA0, 0x47);
    SyncPunktAnzeige a;
    if (status == u"error") {
        a.farbe = rot;
        // An error without a text of its own gets the general one.
        a.tooltip = fehler.value_or(l.waehle(QStringLiteral("Sync-Fehler"), QStringLiteral("Sync error")));
    } else if (status == u"pending") {
        a.farbe = amber;
        a.stark = true;
        a.tooltip = QStringLiteral("Synchronisiere…");
    } else if (status == u"manual") {
        a.farbe = amber;
        a.tooltip = l.waehle(QStringLiteral("Auto-Sync aus, manuell speichern oder laden"),
                             QStringLiteral("Auto sync off, save or load by hand"));
    } else if (status == u"paused") {
        a.farbe = amber;
        a.tooltip = l.waehle(QStringLiteral("Sync pausiert (Vorstellung läuft), wird danach automatisch fortgesetzt"),
                             QStringLiteral("Sync paused (show running), it resumes automatically afterwards"));
    } else if (status == u"ok") {
        a.farbe = gruen;
        // Converted to local time; the last sync is left out when none is known.
        a.tooltip = zuletzt ? QStringLiteral("Synchron · zuletzt ") + zuletzt->toLocalTime().toString(QStringLiteral("HH:mm"))
                            : QStringLiteral("Synchron");
    } else {
        return std::nullopt;
    }
    // Comes after the status, so a conflict adds its line and the ring to whatever colour was
    // chosen. A status without a dot has already returned, conflict or not.
    if (konflikt) {
        a.tooltip += QLatin1Char('\n') + *konflikt;
        a.ring = true;
    }
    return a;
}

// Hidden until zeigen receives a value.
SyncPunkt::SyncPunkt(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sync-punkt"));
    setFixedSize(18, 18);
    hide();
}

void SyncPunkt::zeigen(const std::optional<SyncPunktAnzeige>& a) {
    // The fields are compared only when both sides have a value, so anzeige_ is not read while
    // empty. An equal display ends here without a repaint.
    const bool anders = a.has_value() != anzeige_.has_value() ||
                        (a && (a->farbe != anzeige_->farbe || a->tooltip != anzeige_->tooltip || a->stark != anzeige_->stark ||
                               a->ring != anzeige_->ring));
    if (!anders) return;
    anzeige_ = a;
    setVisible(a.has_value());
    setToolTip(a ? a->tooltip : QString());
    update();
}

void SyncPunkt::paintEvent(QPaintEvent*) {
    if (!anzeige_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF mitte = QRectF(rect()).center();
    // A radius of 9 just fills the fixed 18 by 18 square.
    const qreal glanz = anzeige_->stark ? 9.0 : 7.0;
    QRadialGradient g(mitte, glanz);
    QColor innen = anzeige_->farbe;
    innen.setAlphaF(anzeige_->stark ? 0.55 : 0.35);
    QColor aussen = anzeige_->farbe;
    aussen.setAlphaF(0);
    // The fade starts at 0.4 of the radius, at 2.8 or 3.6, hidden under the core of radius 4.
    g.setColorAt(0.4, innen);
    g.setColorAt(1.0, aussen);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(mitte, glanz, glanz);
    p.setBrush(anzeige_->farbe);
    p.drawEllipse(mitte, 4.0, 4.0);
    if (anzeige_->ring) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0xE5, 0x39, 0x35), 1.6));
        // With a pen of 1.6 the ring covers 5.7 to 7.3 and leaves a gap around the core.
        p.drawEllipse(mitte, 6.5, 6.5);
    }
}

}  // namespace kulisso
