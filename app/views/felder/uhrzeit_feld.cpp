#include "views/felder/uhrzeit_feld.h"

#include "views/stil/theme.h"

#include <QPalette>

namespace kulisso {

std::optional<QTime> uhrzeitLesen(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype n = t.size();
    if ((n != 4 && n != 5) || t[n - 3] != u':') return std::nullopt;
    int ziffern[4] = {0, 0, 0, 0};
    const qsizetype stellen[4] = {0, n == 5 ? 1 : -1, n - 2, n - 1};
    for (int i = 0; i < 4; ++i) {
        if (stellen[i] < 0) continue;
        const QChar c = t[stellen[i]];
        if (c < u'0' || c > u'9') return std::nullopt;
        ziffern[i] = c.unicode() - u'0';
    }
    const int stunde = n == 5 ? ziffern[0] * 10 + ziffern[1] : ziffern[0];
    const int minute = ziffern[2] * 10 + ziffern[3];
    if (stunde > 23 || minute > 59) return std::nullopt;
    return QTime(stunde, minute);
}

UhrzeitFeld::UhrzeitFeld(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("uhrzeit-feld"));
    setPlaceholderText(QStringLiteral("HH:MM"));
    // Room for a typo to be seen and mended, not for a text of any length.
    setMaxLength(16);
    connect(this, &QLineEdit::textChanged, this, [this] { zeigen(); });
}

void UhrzeitFeld::setZeit(const QTime& zeit) {
    setText(zeit.toString(QStringLiteral("HH:mm")));
    selectAll();
}

void UhrzeitFeld::zeigen() {
    const bool jetzt = lesbar();
    if (jetzt == lesbar_) return;
    lesbar_ = jetzt;
    // An unreadable text is shown in red until it reads as a time again.
    QPalette pal = palette();
    if (jetzt) pal = QPalette();
    else pal.setColor(QPalette::Text, AppTheme::aktuell().gefahr);
    setPalette(pal);
    emit lesbarGeaendert(jetzt);
}

}  // namespace kulisso
