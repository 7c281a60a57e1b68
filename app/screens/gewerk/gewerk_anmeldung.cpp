/*
 * Connects department pages with the screen that shows them. AnsichtWert holds the chosen view and
 * signals changes; AnsichtKnoepfe writes to it on a click and redraws its selection from that
 * signal, so a change made elsewhere shows up in the row too. Separately, three process-wide
 * tables map keys to page factories, PDF savers and board factories, which have to be registered
 * before they are looked up.
 */
#include "screens/gewerk/gewerk_anmeldung.h"

#include "l10n/app_localizations.h"
#include "screens/gewerk/gewerk_segment.h"
#include "views/stil/gewerk_farbe.h"
#include "views/anordnung/scrollende_leiste.h"
#include "views/programm/tour_anker.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QPointer>

namespace kulisso {

// ---- View value --------------------------------------------------------------------------

AnsichtWert::AnsichtWert(QString start, bool vomRahmen, QObject* parent)
    : QObject(parent), wert_(start), start_(std::move(start)), vomRahmen_(vomRahmen) {}

// The equality test stops a listener that sets the same value again from causing a loop. The value
// is stored before the signal, so slots already read the new one.
void AnsichtWert::setWert(const QString& wert) {
    if (wert == wert_) return;
    wert_ = wert;
    emit geaendert(wert_);
}

// A value created here is marked as not coming from the frame, which keeps the page's buttons from
// claiming tour anchors.
AnsichtWert* AnsichtWert::oderEigener(AnsichtWert* vomRahmen, const QString& start, QObject* besitzer) {
    return vomRahmen ? vomRahmen : new AnsichtWert(start, false, besitzer);
}

// ---- View buttons ------------------------------------------------------------------------

class AnsichtKnoepfe::Umsetzung {
public:
    QString gewerk;
    // The value is not owned and may go before the buttons; clicks then do nothing.
    QPointer<AnsichtWert> wert;
    QList<AnsichtKnopf> knoepfe;
    // Parallel to knoepfe: the same index means the same button. The widgets belong to the row,
    // not to this list.
    QList<GewerkSegment*> segmente;
};

AnsichtKnoepfe::AnsichtKnoepfe(const QString& gewerk, AnsichtWert& wert, QList<AnsichtKnopf> knoepfe, QWidget* parent)
    : QWidget(parent), u_(new Umsetzung) {
    u_->gewerk = gewerk;
    u_->wert = &wert;
    u_->knoepfe = std::move(knoepfe);
    auto* zeile = new QWidget;
    auto* zl = new QHBoxLayout(zeile);
    zl->setContentsMargins(0, 0, 0, 0);
    zl->setSpacing(6);
    const QColor farbe = gewerkQFarbe(gewerk);
    for (const AnsichtKnopf& k : u_->knoepfe) {
        auto* s = new GewerkSegment(true, zeile);
        s->setObjectName(k.schluessel);
        s->setFarbe(farbe);
        // The view key is copied into the handler, so it does not depend on the record it came
        // from.
        s->setTap([this, ansicht = k.ansicht] {
            if (u_->wert) u_->wert->setWert(ansicht);
        });
        // Only the screen's own view value points the tour at the buttons; a page shown
        // elsewhere (a whiteboard card) must not take the anchor away from it.
        if (!k.anker.isEmpty() && wert.vomRahmen()) tourAnchor(k.anker)->anheften(s);
        zl->addWidget(s);
        u_->segmente.append(s);
    }
    zl->addStretch(1);
    auto* leiste = new ScrollendeLeiste(zeile, this);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(18, 10, 18, 0);
    l->addWidget(leiste);
    connect(&wert, &AnsichtWert::geaendert, this, [this] { auffrischen(); });
    auffrischen();
}

// Sets label and selection of each button together, which makes it fit for a changed value, a new
// label and a language change alike.
void AnsichtKnoepfe::auffrischen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    const QString aktuell = u_->wert ? u_->wert->wert() : QString();
    for (int i = 0; i < u_->knoepfe.size(); ++i) {
        u_->segmente[i]->setLabel(l.waehle(u_->knoepfe[i].de, u_->knoepfe[i].en));
        u_->segmente[i]->setGewaehlt(u_->knoepfe[i].ansicht == aktuell);
    }
}

void AnsichtKnoepfe::beschriften(const QString& ansicht, const QString& de, const QString& en) {
    for (AnsichtKnopf& k : u_->knoepfe)
        if (k.ansicht == ansicht) {
            k.de = de;
            k.en = en;
        }
    auffrischen();
}

QWidget* AnsichtKnoepfe::knopf(const QString& ansicht) const {
    for (int i = 0; i < u_->knoepfe.size(); ++i)
        if (u_->knoepfe[i].ansicht == ansicht) return u_->segmente[i];
    return nullptr;
}

void AnsichtKnoepfe::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::LanguageChange) auffrischen();
}

AnsichtKnoepfe::~AnsichtKnoepfe() { delete u_; }

AnsichtKnoepfe* _ansichtKnoepfe(const QString& gewerk, AnsichtWert& wert, QList<AnsichtKnopf> knoepfe, QWidget* parent) {
    return new AnsichtKnoepfe(gewerk, wert, std::move(knoepfe), parent);
}

// ---- Registration ------------------------------------------------------------------------

namespace {

struct Anmeldungen {
    QHash<QString, SeitenFabrik> seiten;
    QHash<QString, PdfSpeicherer> pdf;
    QHash<QString, BrettFabrik> bretter;
};

// Created at the first call, so a registration works no matter how early it is made. There is no
// lock; access relies on staying on one thread.
Anmeldungen& anmeldungen() {
    static Anmeldungen a;
    return a;
}

}  // namespace

void gewerkSeiteAnmelden(const QString& gewerk, SeitenFabrik fabrik) { anmeldungen().seiten.insert(gewerk, std::move(fabrik)); }
void gewerkPdfAnmelden(const QString& ziel, PdfSpeicherer speicherer) { anmeldungen().pdf.insert(ziel, std::move(speicherer)); }
void gewerkBrettAnmelden(const QString& modus, BrettFabrik fabrik) { anmeldungen().bretter.insert(modus, std::move(fabrik)); }

// The lookups return a copy, and an empty function for an unknown key. Callers have to test it
// first, since calling an empty std::function throws.
SeitenFabrik gewerkSeite(const QString& gewerk) { return anmeldungen().seiten.value(gewerk); }
PdfSpeicherer gewerkPdf(const QString& ziel) { return anmeldungen().pdf.value(ziel); }
BrettFabrik gewerkBrett(const QString& modus) { return anmeldungen().bretter.value(modus); }


}  // namespace kulisso
