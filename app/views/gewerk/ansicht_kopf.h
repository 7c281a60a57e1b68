#pragma once
// The header of a department view: a wrapping row of the view's action buttons and,
// when there are steps, a "So geht es" / "How it works" toggle that unfolds a short
// explanation and numbered steps. Whether it is unfolded lives as long as the view
// and is not stored.

#include "views/knoepfe/hoverable.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;
class QVariantAnimation;

namespace kulisso {

// The toggle of `AnsichtKopf` (object name "so-geht-es").
class SoGehtEsKnopf : public Hoverable {
    Q_OBJECT
public:
    SoGehtEsKnopf(const QColor& farbe, QWidget* parent = nullptr);
    void setOffen(bool offen);
    bool offen() const { return offen_; }
    QString text() const;
    QString zugangsName() const override { return text(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void malen(QPainter& p) override;
    void changeEvent(QEvent* e) override;

private:
    QColor farbe_;
    bool offen_ = false;
};

class AnsichtKopf : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAufklappMs = 180;

    AnsichtKopf(const QString& erklaerung, const QStringList& schritte, const QColor& farbe,
                const QList<QWidget*>& aktionen, QWidget* parent = nullptr);

    bool offen() const { return offen_; }
    // Flips `offen` as a click on the toggle does.
    void umschalten();
    // Null when there are no steps.
    SoGehtEsKnopf* knopf() const { return knopf_; }
    // The unfolding panel; its height is 0 while closed.
    QWidget* panel() const { return panel_; }
    // The texts shown in the open panel, top to bottom: the explanation (when not
    // empty), then per step its number and its text.
    QStringList panelTexte() const;

private:
    void panelFuellen();
    void animieren(bool auf);

    QString erklaerung_;
    QStringList schritte_;
    QColor farbe_;
    bool offen_ = false;
    SoGehtEsKnopf* knopf_ = nullptr;
    QWidget* panel_ = nullptr;
    QWidget* panelInhalt_ = nullptr;
    QVariantAnimation* animation_ = nullptr;
};

}  // namespace kulisso
