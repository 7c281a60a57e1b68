/*
 * Builds a greeting dialog that asks for the user's role and hands back one result. The role
 * tiles, the button for later and the one for the example all end in _close, which stores the
 * choice together with the state of the tick and then accepts the dialog. The dialog's own texts
 * and colours are fixed when it is built, whereas a tile looks up its label, icon and colours each
 * time it paints. rollenAnzeige serves both the painted label and the tooltip of a tile, so the
 * two share their wording.
 */
#include "views/programm/welcome_dialog.h"

#include "l10n/app_localizations.h"
#include "models/scene.h"
#include "utils/rollen/arbeitsrollen.h"
#include "views/stil/icon_kachel.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"

#include <QEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>
#include <QVBoxLayout>

namespace kulisso {

std::pair<QString, Icon> rollenAnzeige(const AppLocalizations& l, const QString& rolle) {
    if (rolle == u"inspizienz") return {l.waehle(QStringLiteral("Inspizienz"), QStringLiteral("Stage management")), ic::record_voice_over};
    if (rolle == u"regie")
        return {l.waehle(QStringLiteral("Regie und Regieassistenz"), QStringLiteral("Direction and assistant direction")),
                ic::movie_creation};
    if (rolle == u"licht") return {l.waehle(QStringLiteral("Licht"), QStringLiteral("Lighting")), ic::lightbulb_outline};
    if (rolle == u"ton") return {QStringLiteral("Audio"), ic::equalizer};
    if (rolle == u"video") return {QStringLiteral("Video"), ic::videocam};
    if (rolle == u"technik") return {l.waehle(QStringLiteral("Technik"), QStringLiteral("Stage")), ic::handyman};
    if (rolle == u"requisite") return {l.waehle(QStringLiteral("Requisite"), QStringLiteral("Props")), ic::inventory_2};
    if (rolle == u"kostuem") return {l.waehle(QStringLiteral("Kostüm"), QStringLiteral("Costume")), ic::checkroom};
    // Also the answer for any id not listed above, so an unknown role still gets a label and an
    // icon.
    return {l.waehle(QStringLiteral("Von allem etwas"), QStringLiteral("A bit of everything")), ic::apps};
}

// ---------------------------------------------------------------- tile

_RollenKachel::_RollenKachel(const QString& rolle, std::function<void()> tap, QWidget* parent)
    : QWidget(parent), rolle_(rolle), tap_(std::move(tap)) {
    setObjectName(QStringLiteral("rolle-") + rolle);
    setFixedHeight(54);
    setCursor(Qt::PointingHandCursor);
    // Ignoring the width hint keeps long labels from widening their column; with the equal
    // stretches in the dialog the three columns come out equally wide.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Carries the full label, because the painted one may be cut. It is set once, in the language
    // at the time the tile is made.
    setToolTip(rollenAnzeige(AppLocalizations::of(parent ? static_cast<QObject*>(parent) : this), rolle).first);
}

void _RollenKachel::paintEvent(QPaintEvent*) {
    const Theme& th = AppTheme::aktuell();
    const auto [label, icon] = rollenAnzeige(AppLocalizations::of(this), rolle_);
    const std::optional<QString> g = gewerkDerRolle(rolle_);
    // A role without a department of its own takes the accent colour. The same colour is used for
    // the icon and, under the mouse, for the border and the tint.
    const QColor farbe = g ? QColor::fromRgba(quint32(gewerkFarbe(*g))) : farben::akzent;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel puts the one pixel wide border on pixel centres, where it is drawn sharp and
    // inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(hover_ ? farbe : th.linie, 1));
    p.setBrush(hover_ ? mitDeckkraft(farbe, 0.08) : th.karte);
    p.drawRoundedRect(r, 10, 10);
    zeichneIcon(p, QRectF(10, height() / 2.0 - 9, 18, 18), icon, farbe, 18);
    QFont f = font();
    f.setPixelSize(12);  // 12.5 rounds here; pixel sizes are whole
    f.setWeight(QFont::DemiBold);
    p.setFont(f);
    p.setPen(th.text);
    // The text starts after the icon: 10 + 18 + 8 = 36, and 8 more stay free on the right, which
    // makes 44. The lower limit of 10 keeps the width positive on a very narrow tile.
    const QRectF text(36, 4, std::max(width() - 44, 10), height() - 8);
    // At most two lines, the second cut with an ellipsis.
    const QFontMetricsF fm(f);
    QTextLayout layout(label, f);
    layout.beginLayout();
    QStringList zeilen;
    int start = 0;
    while (zeilen.size() < 2) {
        QTextLine z = layout.createLine();
        // A label that fits on one line ends here in the second round, so only one line is drawn
        // and centred.
        if (!z.isValid()) break;
        z.setLineWidth(text.width());
        if (zeilen.size() == 1) {
            // The second line takes all the remaining text, not just what the layout would place
            // there; otherwise a third line would be lost without an ellipsis.
            zeilen << fm.elidedText(label.mid(start), Qt::ElideRight, text.width());
        } else {
            // The layout counts the space at the break as part of the first line. Trimming removes
            // it from the drawn text, while start still moves past it. If "Regie und
            // Regieassistenz" breaks after "und", start is 10 and the rest begins with
            // "Regieassistenz".
            zeilen << label.mid(z.textStart(), z.textLength()).trimmed();
            start = z.textStart() + z.textLength();
        }
    }
    layout.endLayout();
    const qreal hoehe = zeilen.size() * fm.height();
    qreal y = text.center().y() - hoehe / 2;
    for (const QString& z : zeilen) {
        p.drawText(QRectF(text.left(), y, text.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter, z);
        y += fm.height();
    }
}

void _RollenKachel::mouseReleaseEvent(QMouseEvent* e) {
    // Acts on release and only inside the tile, so a press can be called off by dragging away.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && tap_) tap_();
}
void _RollenKachel::enterEvent(QEnterEvent*) {
    hover_ = true;
    update();
}
void _RollenKachel::leaveEvent(QEvent*) {
    hover_ = false;
    update();
}

// ---------------------------------------------------------------- dialog

namespace {

// A row that flips the tick on a click anywhere on it.
class HakenZeile : public QWidget {
public:
    HakenZeile(std::function<void()> klick, QWidget* parent) : QWidget(parent), klick_(std::move(klick)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Plain labels leave mouse events unhandled, so clicks on the box or its text arrive here
        // as well.
        if (e->button() == Qt::LeftButton && klick_) klick_();
    }

private:
    std::function<void()> klick_;
};

}  // namespace

WelcomeDialog::WelcomeDialog(QWidget* parent) : RahmenDialog(parent, 16) {
    setObjectName(QStringLiteral("willkommen"));
    const AppLocalizations& l = AppLocalizations::of(parent ? static_cast<QObject*>(parent) : this);
    const Theme& th = AppTheme::aktuell();
    int breite = kBreite;
    // Leaves 16 pixels on each side of the window, but does not go below 300: a window of 500
    // allows 468, one of 310 still gets 300. kBreite caps the result, and without a parent it
    // applies unchanged.
    if (QWidget* w = parent ? parent->window() : nullptr) breite = std::min(breite, std::max(w->width() - 32, 300));
    setFixedWidth(breite);

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(24, 22, 24, 18);
    spalte->setSpacing(12);

    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(12);
    auto* kachel = new IconKachel(ic::waving_hand, 40, 10, 22, this);
    kachel->setFarbe(farben::akzent, 0.15);
    kopf->addWidget(kachel);
    auto* titel = new QLabel(l.waehle(QStringLiteral("Willkommen bei Kulisso"), QStringLiteral("Welcome to Kulisso")), this);
    titel->setObjectName(QStringLiteral("willkommen-titel"));
    titel->setFont(schrift(19, QFont::Black));
    kopf->addWidget(titel, 1);
    spalte->addLayout(kopf);

    auto* intro = new QLabel(this);
    intro->setWordWrap(true);
    intro->setFont(schrift(13.5));
    intro->setTextFormat(Qt::RichText);
    // Both texts go into a single arg call, which fills the two places in one pass. Rich text is
    // needed for the line height.
    intro->setText(QStringLiteral("<div style=\"line-height:150%;\">%1<br><br>%2</div>")
                       .arg(l.waehle(QStringLiteral("Mit Kulisso planen alle Gewerke eine Inszenierung gemeinsam, von der Bauprobe "
                                                    "bis zur Vorstellung: Licht, Audio, Video, Technik, Requisite und Kostüm."),
                                     QStringLiteral("With Kulisso every department plans a production together, from the set "
                                                    "model to the show: lighting, audio, video, stage, props and costume.")),
                            l.waehle(QStringLiteral("In der Beispielproduktion kannst du alles gleich ausprobieren."),
                                     QStringLiteral("In the example production you can try it all straight away."))));
    spalte->addWidget(intro);

    auto* frage = new QLabel(l.waehle(QStringLiteral("Was machst du am Theater?"), QStringLiteral("What do you do at the theatre?")),
                             this);
    frage->setFont(schrift(14.5, QFont::Bold));
    spalte->addWidget(frage);

    auto* raster = new QGridLayout;
    raster->setHorizontalSpacing(8);
    raster->setVerticalSpacing(8);
    const QStringList& ids = arbeitsRollenIds();
    for (int i = 0; i < ids.size(); ++i) {
        // Copied for the lambda, which runs long after this round of the loop is over.
        const QString id = ids[i];
        // Filled row by row, three to a row: i = 4 lands in row 1, column 1.
        raster->addWidget(new _RollenKachel(id, [this, id] { _close(WelcomeChoice::rolle, id); }, this), i / 3, i % 3);
    }
    for (int c = 0; c < 3; ++c) raster->setColumnStretch(c, 1);
    spalte->addLayout(raster);

    auto* hinweis = new QLabel(
        l.waehle(QStringLiteral("Kulisso öffnet deine Seite und zeigt sie dir kurz. Alle anderen Seiten bleiben, wie sie sind. "
                                "Ändern kannst du das unter „Hilfe & Einführung“ in den Einstellungen."),
                 QStringLiteral("Kulisso opens your page and gives you a short tour. All other pages stay as they are. You "
                                "can change this under “Help & Intro” in the settings.")),
        this);
    hinweis->setWordWrap(true);
    hinweis->setFont(schrift(12));
    hinweis->setStyleSheet(QStringLiteral("color: %1;").arg(th.textLeise.name()));
    spalte->addWidget(hinweis);

    auto* zeile = new HakenZeile([this] { hakenUmschalten(); }, this);
    zeile->setObjectName(QStringLiteral("willkommen-nicht-mehr"));
    auto* zl = new QHBoxLayout(zeile);
    zl->setContentsMargins(0, 0, 0, 0);
    zl->setSpacing(8);
    haken_ = new QLabel(zeile);
    // The box is a character of the icon font, so the label needs that font before hakenUmschalten
    // gives it its text.
    haken_->setFont(iconSchrift(20));
    zl->addWidget(haken_);
    zl->addWidget(new QLabel(l.waehle(QStringLiteral("Nicht mehr anzeigen"), QStringLiteral("Don't show again")), zeile));
    zl->addStretch(1);
    spalte->addWidget(zeile);

    auto* knoepfe = new QHBoxLayout;
    auto* spaeter = new QPushButton(l.waehle(QStringLiteral("Später"), QStringLiteral("Later")), this);
    spaeter->setObjectName(QStringLiteral("willkommen-spaeter"));
    spaeter->setFlat(true);
    connect(spaeter, &QPushButton::clicked, this, [this] { _close(WelcomeChoice::dismiss); });
    knoepfe->addWidget(spaeter);
    knoepfe->addStretch(1);
    // The welcome's main action, drawn as one.
    auto* beispiel = new AppDialogPrimaryButton(l.waehle(QStringLiteral("Beispiel laden"), QStringLiteral("Load example")),
                                                ic::auto_awesome, [this] { _close(WelcomeChoice::loadExample); }, this);
    beispiel->setObjectName(QStringLiteral("willkommen-beispiel"));
    knoepfe->addWidget(beispiel);
    spalte->addLayout(knoepfe);
    // Two flips leave _nichtMehrZeigen as it was and set the text and colour along the way. They
    // have to come after haken_ has been created, since each one writes to it.
    hakenUmschalten();
    hakenUmschalten();  // draws the box in its starting state
}

void WelcomeDialog::hakenUmschalten() {
    _nichtMehrZeigen = !_nichtMehrZeigen;
    haken_->setText(iconText(_nichtMehrZeigen ? ic::check_box : ic::check_box_outline_blank));
    haken_->setStyleSheet(
        QStringLiteral("color: %1;").arg((_nichtMehrZeigen ? farben::akzent : AppTheme::aktuell().textLeise).name()));
}

void WelcomeDialog::_close(WelcomeChoice wahl, const std::optional<QString>& rolle) {
    // The result is stored before accept, because accept ends the dialog and the caller may read
    // it at once. The tick goes along with every choice, also with the one for later. A role is
    // kept only when the choice is a role; otherwise the field stays empty, whatever was passed
    // in.
    ergebnis_ = WelcomeErgebnis{wahl, _nichtMehrZeigen, wahl == WelcomeChoice::rolle ? rolle : std::nullopt};
    accept();
}

}  // namespace kulisso
