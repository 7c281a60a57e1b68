/*
 * Draws the small error box and ties it to the screens. installiereFehlerbild registers two
 * callbacks with StandAnsicht: one logs the exception of a failed build and puts a box on the
 * view, the other removes it after a build that worked. The box is found again as a direct child
 * of the view, so no separate record is kept.
 */
#include "views/programm/fehlerbild.h"

#include "utils/absturz/crash_log.h"
#include "utils/absturz/fehler_haken.h"
#include "views/stil/icons.h"
#include "views/stand_ansicht.h"
#include "views/stil/theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace kulisso {

namespace {

// German only: the message is for the support report as much as for the user.
const QString kZeile1 = QStringLiteral("Dieser Teil konnte nicht angezeigt werden.");
const QString kZeile2 = QStringLiteral("Alles andere läuft weiter. Einstellungen → Diagnose-Protokoll.");
const QColor kDunkelrot{0x5A, 0x16, 0x16};
const QColor kRandFarbe{0xA3, 0x2D, 0x2D};

}  // namespace

Fehlerbild::Fehlerbild(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("kulisso-fehlerbild"));
    setFixedSize(kBreite, kHoehe);
    setToolTip(text());
}

QString Fehlerbild::text() const { return kZeile1 + QLatin1Char('\n') + kZeile2; }

void Fehlerbild::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // The inset of half a pixel centres the one-pixel border on whole pixels and keeps it inside
    // the widget.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.fillPath(box, kDunkelrot);
    p.setPen(QPen(kRandFarbe, 1));
    p.drawPath(box);
    zeichneIcon(p, QRectF(8, 8, 24, 24), ic::warning, QColor(0xFF, 0xB4, 0xA9), 20);

    // At most three lines, the last one cut with an ellipsis.
    const QFont f = schrift(11);
    p.setFont(f);
    p.setPen(QColor(0xF5, 0xDE, 0xDC));
    const QFontMetrics fm(f);
    // With a width of 280 this leaves 234 pixels for the text.
    const int links = 38, breite = width() - links - 8;
    QStringList zeilen;
    QTextLayout layout(text(), f);
    layout.beginLayout();
    // The layout serves only to find the line breaks; the pieces are drawn below, where the third
    // can be shortened.
    for (;;) {
        QTextLine zeile = layout.createLine();
        if (!zeile.isValid()) break;
        zeile.setLineWidth(breite);
        zeilen.append(text().mid(zeile.textStart(), zeile.textLength()).trimmed());
    }
    layout.endLayout();
    const int hoechstens = 3;
    int y = 8 + fm.ascent();
    for (int i = 0; i < std::min<int>(hoechstens, zeilen.size()); ++i) {
        QString z = zeilen[i];
        // The added ellipsis shows that text is missing even when the third line itself would fit.
        if (i == hoechstens - 1 && zeilen.size() > hoechstens) z = fm.elidedText(z + QStringLiteral(" …"), Qt::ElideRight, breite);
        p.drawText(links, y, z);
        y += fm.lineSpacing();
    }
}

void installiereFehlerbild() {
    StandAnsicht::setzeFehlerbildBauer([](StandAnsicht* ansicht, std::exception_ptr fehler) {
        // An exception from the logging must not leave this handler, or the box would not appear.
        try {
            CrashLog::record(fehler, stapelJetzt(), QStringLiteral("Widget-Aufbau"));
        } catch (...) {
        }
        // A view that fails again reuses its box; boxes of nested views are not direct children
        // and are left alone.
        auto* bild = ansicht->findChild<Fehlerbild*>(QString(), Qt::FindDirectChildrenOnly);
        if (!bild) bild = new Fehlerbild(ansicht);
        bild->move(12, 12);
        bild->show();
        bild->raise();
    });
    StandAnsicht::setzeAufbauGelungen([](StandAnsicht* ansicht) {
        if (auto* bild = ansicht->findChild<Fehlerbild*>(QString(), Qt::FindDirectChildrenOnly)) bild->deleteLater();
    });
}

}  // namespace kulisso
