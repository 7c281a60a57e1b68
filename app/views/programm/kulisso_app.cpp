#include "views/programm/kulisso_app.h"

#include "l10n/app_localizations.h"
#include "views/dialoge/hinweise.h"
#include "views/felder/feld_zurueck.h"
#include "views/felder/rad_wache.h"
#include "views/felder/vorschlag_wache.h"
#include "views/stil/theme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLocale>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace kulisso {

KulissoApp::KulissoApp(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("kulisso-app"));
    radWacheEinrichten();
    feldZurueckEinrichten();
    vorschlagWacheEinrichten();
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    hinweise_ = new HinweisHost(this);
}

void KulissoApp::setStartseite(QWidget* startseite) {
    if (startseite_ == startseite) return;
    if (startseite_) startseite_->deleteLater();
    startseite_ = startseite;
    if (startseite_) layout()->addWidget(startseite_);
}

void KulissoApp::aufbauen() {
    const Darstellung d = quelle_ ? quelle_() : Darstellung{};

    // Theme
    if (!gebaut_ || d.dunkel != dunkel_) {
        if (gebaut_) themeBlende();
        AppTheme::anwenden(d.dunkel ? AppTheme::dark() : AppTheme::light());
        dunkel_ = d.dunkel;
    }

    // Language: the view tree's table (from the window down, so dialogs hung on the
    // window find it too), number formats and the toolkit's own control texts.
    const QString sprache = kulisso::ansichtsSprache(d.sprache);
    setzeAnsichtsSprache(this, d.sprache);
    if (window() != this) setzeAnsichtsSprache(window(), d.sprache);
    if (!gebaut_ || sprache != sprache_) {
        sprache_ = sprache;
        QLocale::setDefault(QLocale(sprache));
        setzeWerkzeugTexte(sprache);
        // Every view below re-reads its texts on this event (it reaches all children).
        QEvent wechsel(QEvent::LanguageChange);
        QCoreApplication::sendEvent(window(), &wechsel);
    }

    window()->setWindowTitle(QStringLiteral("Kulisso"));
    gebaut_ = true;
}

void KulissoApp::themeBlende() {
    if (!isVisible() || size().isEmpty()) return;
    // The old look lies over the new one and fades out.
    auto* blende = new QLabel(this);
    blende->setObjectName(QStringLiteral("theme-blende"));
    blende->setPixmap(grab());
    blende->setGeometry(rect());
    blende->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* deckkraft = new QGraphicsOpacityEffect(blende);
    deckkraft->setOpacity(1.0);
    blende->setGraphicsEffect(deckkraft);
    blende->show();
    blende->raise();
    auto* animation = new QPropertyAnimation(deckkraft, "opacity", blende);
    animation->setDuration(kThemeWechselMs);
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation, &QPropertyAnimation::finished, blende, &QObject::deleteLater);
    animation->start();
}

}  // namespace kulisso
