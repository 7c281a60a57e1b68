/*
 * Finds role and performer names in each text block with rollenFundstellen and colours the hits
 * from a role list fetched for that block. An event filter on the text field tracks whether
 * composition text is present, and a change of that flag reruns the highlighting, which removes or
 * restores the colours.
 */
#include "views/rollen/rollen_text_controller.h"

#include "utils/rollen/darsteller_notizen.h"

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QInputMethodEvent>
#include <QTextCharFormat>
#include <QWidget>

namespace kulisso {

RollenTextController::RollenTextController(QTextDocument* dokument, QWidget* feld, RollenQuelle rollen)
    : QSyntaxHighlighter(dokument), rollen_(std::move(rollen)) {
    // Without a field no composition is noticed and komponiert_ stays false.
    if (feld) feld->installEventFilter(this);
}

bool RollenTextController::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (ereignis->type() == QEvent::InputMethod) {
        const bool jetzt = !static_cast<QInputMethodEvent*>(ereignis)->preeditString().isEmpty();
        // Compared first so that further keys within one composition do not rehighlight the whole
        // document.
        if (jetzt != komponiert_) {
            komponiert_ = jetzt;
            rehighlight();
        }
    }
    return QSyntaxHighlighter::eventFilter(objekt, ereignis);
}

void RollenTextController::highlightBlock(const QString& text) {
    if (komponiert_ || text.isEmpty() || !rollen_) return;
    const QList<Role> roles = rollen_();
    if (roles.isEmpty()) return;
    for (const auto& fund : rollenFundstellen(text, roles)) {
        const auto it = std::find_if(roles.begin(), roles.end(), [&](const Role& r) { return r.id == fund.rolleId; });
        if (it == roles.end()) continue;
        const QColor farbe = QColor::fromRgba(static_cast<QRgb>(it->color));
        QColor grund = farbe;
        grund.setAlphaF(0.16f);
        QTextCharFormat format;
        format.setForeground(farbe);
        format.setBackground(grund);
        format.setFontWeight(QFont::ExtraBold);
        // `ende` is exclusive: start 4 and ende 9 colour 5 characters.
        setFormat(static_cast<int>(fund.start), static_cast<int>(fund.ende - fund.start), format);
    }
}

}  // namespace kulisso
