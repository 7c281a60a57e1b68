#pragma once

#include <QFont>
#include <QLabel>
#include <QList>
#include <QString>

#include <utility>

namespace kulisso {

// A wrapping plain-text label that remembers its height for the last few widths. Layouts
// ask a wrapping label for its height again and again while a view is first laid out,
// and QLabel lays its text out anew for each question; the answers are kept while text
// and font stay.
class UmbruchLabel : public QLabel {
public:
    explicit UmbruchLabel(const QString& text = {}, QWidget* parent = nullptr) : QLabel(text, parent) {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
    }
    explicit UmbruchLabel(QWidget* parent) : UmbruchLabel(QString(), parent) {}

    int heightForWidth(int breite) const override {
        if (text() != m_text || font() != m_schrift) {
            m_text = text();
            m_schrift = font();
            m_hoehen.clear();
        }
        for (const auto& [b, h] : std::as_const(m_hoehen))
            if (b == breite) return h;
        const int h = QLabel::heightForWidth(breite);
        if (m_hoehen.size() >= 8) m_hoehen.removeFirst();
        m_hoehen.append({breite, h});
        return h;
    }

private:
    mutable QString m_text;
    mutable QFont m_schrift;
    mutable QList<std::pair<int, int>> m_hoehen;  // (width, height)
};

}  // namespace kulisso
