#pragma once
// The look shared by the department views: colours given as a light and a dark value
// and chosen by the process-wide dark flag, a label that keeps its text in such a
// colour across theme switches, and a text of a few lines cut with an ellipsis.

#include <QColor>
#include <QLabel>
#include <QStringList>

namespace kulisso {

// The light or dark ARGB value, as the dark flag says now.
QColor gewerkFarbe(quint32 hell, quint32 dunkel);

class ThemaLabel : public QLabel {
    Q_OBJECT
public:
    ThemaLabel(const QString& text, quint32 hell, quint32 dunkel, QWidget* parent = nullptr);
    void setFarben(quint32 hell, quint32 dunkel);
    QColor farbe() const;

protected:
    void changeEvent(QEvent* e) override;

private:
    void farbeSetzen();
    quint32 hell_, dunkel_;
    bool gesetztDunkel_ = false;
};

// A text wrapped to at most `maxZeilen` lines at the width it gets, the last line cut
// with an ellipsis when the text goes on; `zeilenFaktor` scales the line height.
class GekuerzterText : public QWidget {
    Q_OBJECT
public:
    GekuerzterText(const QString& text, const QFont& schrift, int maxZeilen, qreal zeilenFaktor = 1.0,
                   QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return text_; }
    void setFarbe(const QColor& farbe);
    QColor farbe() const { return farbe_; }
    // The lines as drawn at `breite` (the present width when 0).
    QStringList zeilen(int breite = 0) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    int zeilenHoehe() const;
    // The text's width on one line, rounded up, and a pixel for the last glyph's edge.
    int natuerlicheBreite() const;
    QStringList umbrechen(int breite) const;
    void vergessen();
    QString text_;
    int maxZeilen_;
    qreal faktor_;
    QColor farbe_;
    // What the text measured last: a layout pass asks for the size hint and the height
    // at the same width many times over, and the paint asks for the lines once more.
    // Forgotten when the text or the font changes.
    mutable int gemesseneBreite_ = -1;
    mutable QStringList gemesseneZeilen_;
    mutable int zeilenHoehe_ = -1;
    mutable int textBreite_ = -1;
};

}  // namespace kulisso
