#pragma once
// The running block of the side column: the card of the running mark, or the block of
// its whole link group ("GRUPPE · n", "FEUERT ZUSAMMEN") with one card per member on
// the page, or a hint while the page has no marks or nothing was fired on it yet.
// Painted; a tap on a group member's card selects it.

#include "models/textbook.h"
#include "screens/vorstellung/vorstellung_pdf_blende.h"
#include "screens/vorstellung/vorstellung_pdf_gemalt.h"
#include "screens/vorstellung/vorstellung_pdf_stil.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

namespace kulisso {

class AppState;
class VorstellungPdfSteuerung;

class VorstellungLaufend : public QWidget {
    Q_OBJECT
public:
    enum class Art { KeineMarken, NochNichts, Karte, Gruppe };
    struct Karte {
        int index = -1;  // position in the page's marks
        TextbookMarker m;
        VsMarkenStil stil;
        QString stelle;
        bool anker = false;
        QRectF rect;
    };

    VorstellungLaufend(AppState& s, VorstellungPdfSteuerung& pdf, QWidget* parent = nullptr);
    void aufbauen();

    Art art() const { return art_; }
    const QList<Karte>& karten() const { return karten_; }
    // The hint or the group head as painted.
    QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;

private:
    void auslegen();
    void malen(QPainter& p) const;
    void karteMalen(QPainter& p, const Karte& k) const;

    AppState& state_;
    VorstellungPdfSteuerung& pdf_;
    Art art_ = Art::NochNichts;
    QList<Karte> karten_;
    QRectF gruppe_;
    double hoehe_ = 40;
    VpBlende blende_;
    VpGemalt bild_;
    QString gezeigt_;  // what the block showed last (kind and marks)
};

}  // namespace kulisso
