#pragma once
// The small shared look of the module views: the muted grey, the warning red and the
// "left" green, tints, bilingual texts, labels and flat icon buttons.

#include "l10n/app_localizations.h"
#include "views/stil/icons.h"

#include <QColor>
#include <QLabel>
#include <QToolButton>

#include <functional>

namespace kulisso {

inline QColor modulGrau() { return QColor(0x8E, 0x8D, 0x88); }
inline QColor modulRot() { return QColor(0xC6, 0x28, 0x28); }
inline QColor modulGruen() { return QColor(0x5D, 0xBB, 0x76); }

inline QColor mitAlpha(QColor c, qreal a) {
    c.setAlphaF(a);
    return c;
}

// The German or the English text (UTF-8 literals).
inline QString tr2s(const char* de, const char* en) { return tr2(QString::fromUtf8(de), QString::fromUtf8(en)); }

inline QLabel* label(const QString& text, qreal pt, bool fett = false, const QColor& farbe = {}) {
    auto* l = new QLabel(text);
    QFont f = l->font();
    f.setPointSizeF(pt);
    f.setBold(fett);
    l->setFont(f);
    if (farbe.isValid()) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, farbe);
        l->setPalette(p);
    }
    return l;
}

inline QToolButton* iconKnopf(Icon icon, const QColor& farbe, int px, const QString& tooltip, std::function<void()> aktion) {
    auto* b = new QToolButton;
    b->setAutoRaise(true);
    b->setIcon(alsQIcon(icon, farbe, px));
    b->setIconSize(QSize(px, px));
    b->setToolTip(tooltip);
    b->setCursor(Qt::PointingHandCursor);
    QObject::connect(b, &QToolButton::clicked, b, [aktion] { aktion(); });
    return b;
}

}  // namespace kulisso
