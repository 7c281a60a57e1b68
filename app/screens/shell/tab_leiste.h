#pragma once
// The tab bar of the main window: the twelve tab buttons in equal widths with the
// phase separators, and at its right end the live-session pill. Narrow bars show
// icons only.

#include "views/knoepfe/hoverable.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace kulisso {

// One tab button (`_navTab`).
class NavTab : public Hoverable {
    Q_OBJECT
public:
    static constexpr int kUebergangMs = 150;
    NavTab(int index, std::function<void()> tap, QWidget* parent = nullptr);

    int index() const { return index_; }
    void setAusgewaehlt(bool ausgewaehlt);
    bool ausgewaehlt() const { return ausgewaehlt_; }
    void setKompakt(bool kompakt);
    bool kompakt() const { return kompakt_; }
    // The label in the view's language.
    QString label() const;
    QString zugangsName() const override { return label(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void malen(QPainter& p) override;
    void changeEvent(QEvent* e) override;

private:
    void tooltipSetzen();
    int index_;
    bool ausgewaehlt_ = false;
    bool kompakt_ = false;
};

// What the live-session service reports for the pill; nothing while no session runs.
struct SitzungsAnzeige {
    bool host = false;     // this computer hosts the session
    int nutzer = 0;        // users in the session
    QString status;        // the service's status text (the tooltip)
};

// The live-session pill (`_sessionPill`).
class SitzungsPille : public Hoverable {
    Q_OBJECT
public:
    explicit SitzungsPille(QWidget* parent = nullptr);
    void setAnzeige(const SitzungsAnzeige& anzeige);
    QString text() const;
    QString zugangsName() const override { return text(); }
    QSize sizeHint() const override;

protected:
    void malen(QPainter& p) override;

private:
    SitzungsAnzeige anzeige_;
};

class TabLeiste : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTrennerBreite = 13;    // 1 wide, 6 on each side
    static constexpr int kKompaktUnter = 108;    // per-tab width below which only icons show
    static constexpr int kLabelMinPx = 8;        // a label is not drawn smaller
    static constexpr int kPillenRand = 8;        // right of the session pill

    explicit TabLeiste(std::function<void(int)> wechseln, QWidget* parent = nullptr);

    void setAusgewaehlt(int index);
    // Nothing hides the pill.
    void setSitzung(const std::optional<SitzungsAnzeige>& sitzung);
    void setSitzungsKlick(std::function<void()> klick);

    NavTab* tab(int index) const { return tabs_.value(index); }
    SitzungsPille* pille() const { return pille_; }
    // The bar shows icons only (a single tab may too, when its label does not fit).
    bool kompakt() const { return kompakt_; }
    // Whether tabs show only icons for a tab area this wide.
    static bool kompaktBei(int tabBereichBreite);
    // Whether a label fits a tab this wide at its smallest size.
    static bool labelPasst(const QString& label, int tabBreite);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void kompaktPruefen();
    QList<NavTab*> tabs_;
    QList<QWidget*> trenner_;
    QWidget* pillenTrenner_;
    SitzungsPille* pille_;
    QWidget* pillenRand_;
    bool kompakt_ = false;
};

}  // namespace kulisso
