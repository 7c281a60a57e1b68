/*
 * Shows the active department: a header with title, mode switch and PDF button, the contacts
 * strip, and a stack holding the pages. `aufbauen` takes the department from the application
 * state, then refreshes the switch, the visible page and the header in turn. A mode change goes
 * through the same rebuild, while a view change inside a page refreshes only title and PDF button.
 * Pages and module boards are cached by mode and department; the single whiteboard is replaced
 * when the department changes. Placeholders stand in until a factory is registered and are
 * exchanged the next time their page is shown.
 */
#include "screens/gewerk/gewerk_screen.h"

#include "l10n/app_localizations.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "providers/module/app_state_module_ops.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "screens/gewerk/gewerk_arten.h"
#include "screens/gewerk/gewerk_kontakte.h"
#include "screens/gewerk/gewerk_pdf_export.h"
#include "screens/gewerk/gewerk_segment.h"
#include "views/stil/gewerk_farbe.h"
#include "views/stil/icon_kachel.h"
#include "views/knoepfe/knoepfe.h"
#include "views/dialoge/leer_zustand.h"
#include "views/anordnung/scrollende_leiste.h"
#include "views/stil/theme.h"
#include "views/programm/tour_anker.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// Shared by the placeholder page and by the tooltip of the disabled PDF button.
const QString kGsPlaner = QStringLiteral("Kommt mit einer späteren Fassung von Kulisso.");
const QString kGsPlanerEn = QStringLiteral("Comes with a later version of Kulisso.");

// The title of the header: one line, cut with an ellipsis.
}  // namespace

// Has to stay outside the unnamed namespace: the header's member declaration introduces this class
// in `kulisso`, and a class inside the unnamed namespace would be a different type.
class GewerkKopfTitel : public QWidget {
public:
    explicit GewerkKopfTitel(QWidget* parent) : QWidget(parent) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // `sizeHint()` is computed from the text, so a new text needs `updateGeometry()` besides the
    // repaint. An unchanged text returns early and causes no layout pass.
    void setText(const QString& t) {
        if (t == text_) return;
        text_ = t;
        updateGeometry();
        update();
    }
    QString text() const { return text_; }
    QSize sizeHint() const override {
        const QFontMetrics fm(schrift(16, QFont::Bold));
        return {fm.horizontalAdvance(text_) + 2, fm.height() + 2};
    }
    // A fixed 40 pixels instead of the text width lets the layout squeeze a long title, which
    // `paintEvent` then cuts to the width that is left.
    QSize minimumSizeHint() const override { return {40, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setFont(schrift(16, QFont::Bold));
        p.setPen(AppTheme::aktuell().text);
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(p.font()).elidedText(text_, Qt::ElideRight, width()));
    }

private:
    QString text_;
};

namespace {

// The page of a department whose page has not registered: its icon and default title.
QWidget* gsPlatzhalter(const AppLocalizations& l, const GewerkArt& art, const QString& titel, QWidget* parent) {
    auto* e = new EmptyState(art.icon, titel, l.waehle(kGsPlaner, kGsPlanerEn), nullptr, parent);
    e->setObjectName(QStringLiteral("gewerk-platzhalter"));
    return e;
}

}  // namespace

QWidget* fachplanFuer(AppState& state, const QString& key, QWidget* parent) {
    if (!gewerkEingebaut(key)) return nullptr;
    // The factory is looked up on every call, so a page registered later is used from the next
    // call on. The null argument takes the place of the view value that the screen passes for its
    // own pages.
    if (const SeitenFabrik f = gewerkSeite(key)) return f(state, nullptr, parent);
    const AppLocalizations& l = AppLocalizations::of(parent);
    return gsPlatzhalter(l, gewerkArt(key), fachplanName(l, key), parent);
}

// Tests in the same order as `_pdfZiel`, so title and PDF target agree on which mode wins. "licht"
// with "zugplan" gives "Aufbauplan" or "Setup plan"; an empty or unlisted view falls back to the
// department's plan name.
QString _titelDerAnsicht(const AppLocalizations& l, const QString& modus, const QString& key, const QString& ansicht) {
    if (modus == u"tafel") return QStringLiteral("Whiteboard");
    if (!gewerkEingebaut(key)) return gewerkLabel(l, key) + QStringLiteral(" · Module");
    if (modus == u"module") return l.waehle(QStringLiteral("Eigene Module"), QStringLiteral("Custom modules"));
    struct Zeile {
        const char16_t *key, *ansicht, *de, *en;
    };
    static const Zeile tabelle[] = {
        {u"licht", u"verfolger", u"Verfolgerplan", u"Follow spot plan"},
        {u"licht", u"zugplan", u"Aufbauplan", u"Setup plan"},
        {u"audio", u"szenen", u"Mikrofon-Szenenplan", u"Microphone scene plan"},
        {u"audio", u"inputliste", u"Inputliste", u"Input list"},
        {u"audio", u"stageplot", u"Stageplot", u"Stage plot"},
        {u"technik", u"umbauplan", u"Umbauplan", u"Scene change plan"},
        {u"technik", u"zuege", u"Züge", u"Bars"},
        {u"technik", u"zugbuch", u"Zugbuch", u"Fly plot"},
        {u"video", u"flaechen", u"Ablauf je Cue", u"Running order"},
        {u"requisiten", u"tische", u"Requisitentische", u"Prop tables"},
        {u"sonstige", u"kostuemplan", u"Kostümplan", u"Costume plot"},
    };
    for (const Zeile& z : tabelle)
        if (key == z.key && ansicht == z.ansicht) return l.waehle(QString::fromUtf16(z.de), QString::fromUtf16(z.en));
    return fachplanName(l, key);
}

// ---- The screen --------------------------------------------------------------------------

GewerkScreen::GewerkScreen(AppState& state, QWidget* parent) : StandAnsicht(parent), s_(state) {
    gewerkEingebautAnmelden();
    setObjectName(QStringLiteral("gewerk-screen"));
    // One view value per department kind, starting at its first view and owned by the screen.
    // Other keys have no entry, so a lookup in `ansichten_` can return null and has to be tested.
    for (const GewerkArt& a : gewerkArten()) {
        auto* w = new AnsichtWert(a.ersteAnsicht, true, this);
        ansichten_.insert(a.key, w);
        // A view switch changes the title and the PDF button only, never the screen.
        connect(w, &AnsichtWert::geaendert, this, [this] { kopfAuffrischen(); });
    }

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);

    // Header.
    auto* kopf = new QWidget;
    kopf->setObjectName(QStringLiteral("gewerk-kopf"));
    auto* kz = new QHBoxLayout(kopf);
    kz->setContentsMargins(18, 10, 18, 10);
    kz->setSpacing(10);
    kachel_ = new IconKachel(ic::wb_incandescent, 34, 8, 18, kopf);
    kz->addWidget(kachel_);
    titel_ = new GewerkKopfTitel(kopf);
    titel_->setObjectName(QStringLiteral("gewerk-titel"));
    // The stretch of 1 gives the title the spare width, which keeps pill, switch and PDF button
    // together at the right end.
    kz->addWidget(titel_, 1);
    pille_ = new GewerkPille(kopf);
    pille_->setObjectName(QStringLiteral("gewerk-pille"));
    kz->addWidget(pille_);
    kz->addSpacing(6);

    schalter_ = new GewerkRahmenLinie(kopf);
    schalter_->setObjectName(QStringLiteral("gewerk-modus"));
    auto* sl = new QHBoxLayout(schalter_);
    // The margin of 3 keeps the segments clear of the frame line that `schalter_` paints along its
    // edge.
    sl->setContentsMargins(3, 3, 3, 3);
    sl->setSpacing(2);
    const auto segment = [&](const QString& modus, const QString& name) {
        auto* s = new GewerkSegment(false, schalter_);
        s->setObjectName(name);
        // `modus` is captured by value because the tap comes long after the constructor's locals
        // are gone; the outer lambda may capture by reference since it is called only within the
        // constructor.
        s->setTap([this, modus] { setModus(modus); });
        sl->addWidget(s);
        return s;
    };
    segStandard_ = segment(QStringLiteral("standard"), QStringLiteral("ansicht-standard"));
    segModule_ = segment(QStringLiteral("module"), QStringLiteral("ansicht-module"));
    segTafel_ = segment(QStringLiteral("tafel"), QStringLiteral("ansicht-whiteboard"));
    tourAnchor(QStringLiteral("customModules"))->anheften(segModule_);
    tourAnchor(QStringLiteral("whiteboard"))->anheften(segTafel_);
    kz->addWidget(schalter_);

    // The target is worked out at the click, not here, so the button follows whatever mode,
    // department and view are current then.
    pdf_ = new IoButton(ic::picture_as_pdf, QString(), QString(), true, [this] { pdfExportieren(); }, kopf);
    pdf_->setObjectName(QStringLiteral("gewerk-pdf"));
    kz->addWidget(pdf_);
    auto* leiste = new ScrollendeLeiste(kopf, this);
    leiste->setObjectName(QStringLiteral("gewerk-kopfleiste"));
    spalte->addWidget(leiste);
    haarlinie_ = new QWidget(this);
    haarlinie_->setFixedHeight(1);
    haarlinie_->setAutoFillBackground(true);
    spalte->addWidget(haarlinie_);

    kontakte_ = new _ContactsStrip(s_, s_.activeGewerk, gewerkQFarbe(s_.activeGewerk), this);
    spalte->addWidget(kontakte_);

    stapel_ = new QStackedWidget(this);
    stapel_->setObjectName(QStringLiteral("gewerk-seiten"));
    spalte->addWidget(stapel_, 1);

    // The department, the counts and the contacts; the pages follow their own kinds.
    folgen(&s_, &AppState::changed, Aenderung::Auswahl | Aenderung::Produktion | Aenderung::Einstellungen);
}

// Members are destroyed before the QWidget base class deletes the children, so without the
// explicit delete `tafelSteuerung_` would be gone while the whiteboard still existed. Deleting the
// stack takes along the pages it parents.
GewerkScreen::~GewerkScreen() {
    // The pages and boards go while the controller a whiteboard detaches from still stands.
    delete stapel_;
}

QString GewerkScreen::titel() const { return titel_->text(); }

AnsichtWert* GewerkScreen::ansicht(const QString& key) const { return ansichten_.value(key); }

QWidget* GewerkScreen::seite() const { return stapel_->currentWidget(); }

// The mode is neither checked nor compared with the current one, so a tap on the selected segment
// builds again too.
void GewerkScreen::setModus(const QString& modus) {
    modus_ = modus;
    neuAufbauen();
}

QString GewerkScreen::pdfZiel() const {
    // A department without a view value yields an empty string, which `_pdfZiel` treats like a
    // view without a document of its own.
    const auto v = [this](const char16_t* k) {
        const AnsichtWert* w = ansichten_.value(QString::fromUtf16(k));
        return w ? w->wert() : QString();
    };
    return _pdfZiel(modus_, key_, gewerkEingebaut(key_), v(u"licht"), v(u"audio"), v(u"technik"), v(u"video"),
                    v(u"requisiten"));
}

// The whiteboard is exported by its controller; every other target goes to the saver registered
// for its routing key. With no saver the call does nothing.
void GewerkScreen::pdfExportieren() {
    const QString ziel = pdfZiel();
    if (ziel == u"tafel") {
        tafelSteuerung_.alsPdf();
        return;
    }
    if (const PdfSpeicherer f = gewerkPdf(ziel)) f(this, s_);
}

// Runs at the end of each build and on every view change. It reads `modus_` and `key_`, so both
// must be up to date before the call.
void GewerkScreen::kopfAuffrischen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    const AnsichtWert* w = ansichten_.value(key_);
    titel_->setText(_titelDerAnsicht(l, modus_, key_, w ? w->wert() : QString()));
    const QString ziel = pdfZiel();
    // For the whiteboard a registered board factory decides, because its export runs through the
    // controller and needs no saver.
    const bool moeglich = ziel == u"tafel" ? bool(gewerkBrett(ziel)) : bool(gewerkPdf(ziel));
    // Disabled, the button shows itself faded.
    pdf_->setEnabled(moeglich);
    if (moeglich) {
        pdf_->setToolTip(l.waehle(QStringLiteral("Als PDF exportieren"), QStringLiteral("Export as a PDF")) +
                         QStringLiteral(": ") + pdfZielLabel(l, ziel, key_));
    } else {
        pdf_->setToolTip(l.waehle(kGsPlaner, kGsPlanerEn));
    }
}

// Returns the kept page for the mode and department, making it on first use. A page once built is
// handed back as the same widget, which is what preserves its state across department switches.
QWidget* GewerkScreen::seiteFuer(const QString& modus, const QString& key) {
    const QString schluessel = modus + u':' + key;
    // The cache holds guarded pointers, so a page deleted elsewhere reads as null here and is made
    // anew.
    QWidget* w = seiten_.value(schluessel);
    const bool eingebaut = gewerkEingebaut(key);
    // Only "standard" in a built-in department has a page of its own; every other combination
    // arriving here uses the modules board.
    const bool seite = modus == u"standard" && eingebaut;
    // A placeholder gives way as soon as its page or board has registered.
    const bool jetztDa = seite ? bool(gewerkSeite(key)) : bool(gewerkBrett(QStringLiteral("module")));
    if (w && platzhalter_.value(schluessel) && jetztDa) {
        // `removeWidget()` only takes the widget out of the stack, so it has to be deleted
        // separately; `deleteLater()` leaves that to the event loop.
        stapel_->removeWidget(w);
        w->deleteLater();
        w = nullptr;
    }
    if (w) return w;
    const QColor farbe = gewerkQFarbe(key);
    if (seite) {
        if (const SeitenFabrik f = gewerkSeite(key)) w = f(s_, ansichten_.value(key), stapel_);
    } else if (const BrettFabrik f = gewerkBrett(QStringLiteral("module"))) {
        w = f(s_, key, farbe, tafelSteuerung_, stapel_);
    }
    // Recorded before the placeholder is created, as `w` is no longer null afterwards. The flag
    // allows the exchange once a factory has registered.
    platzhalter_.insert(schluessel, !w);
    if (!w) {
        const AppLocalizations& l = AppLocalizations::of(this);
        w = gsPlatzhalter(l, gewerkArt(key), _titelDerAnsicht(l, seite ? QStringLiteral("standard") : modus, key, {}), stapel_);
    }
    stapel_->addWidget(w);
    seiten_.insert(schluessel, w);
    return w;
}

void GewerkScreen::seiteZeigen() {
    QWidget* ziel = nullptr;
    if (modus_ == u"tafel") {
        // One whiteboard at a time: it holds the controller the PDF button asks.
        const BrettFabrik tafelFabrik = gewerkBrett(QStringLiteral("tafel"));
        // A new whiteboard is needed when none exists, when the department has changed, or when a
        // placeholder is showing and a factory has since registered.
        if (!tafel_ || tafelKey_ != key_ || (tafelPlatzhalter_ && tafelFabrik)) {
            if (tafel_) {
                stapel_->removeWidget(tafel_);
                // Deleted at once rather than with `deleteLater()`: the old board must be gone
                // before its successor receives the same controller.
                delete tafel_;
            }
            tafelKey_ = key_;
            tafelPlatzhalter_ = !tafelFabrik;
            if (tafelFabrik)
                tafel_ = tafelFabrik(s_, key_, gewerkQFarbe(key_), tafelSteuerung_, stapel_);
            else
                tafel_ = gsPlatzhalter(AppLocalizations::of(this), gewerkArt(key_), QStringLiteral("Whiteboard"), stapel_);
            stapel_->addWidget(tafel_);
        }
        ziel = tafel_;
    } else {
        // A custom department shows its modules board in both modes.
        const bool eingebaut = gewerkEingebaut(key_);
        // For a custom department "standard" and "module" therefore share one cache entry, such as
        // "module:" plus the key, and one board.
        ziel = seiteFuer(eingebaut ? modus_ : QStringLiteral("module"), key_);
    }
    if (stapel_->currentWidget() != ziel) stapel_->setCurrentWidget(ziel);
}

// The mode switch: a built-in department has "Standard" (the tour's step on custom modules
// points at its modules segment); a custom one only its modules and the whiteboard.
void GewerkScreen::_segToggle(const QColor& farbe, bool eingebaut, int modulZahl, int tafelZahl) {
    const AppLocalizations& l = AppLocalizations::of(this);
    // The frame reads its line colour from the theme while painting, so a repaint is enough to
    // pick up a new theme.
    schalter_->update();
    segStandard_->setVisible(eingebaut);
    segStandard_->setLabel(l.waehle(QStringLiteral("Standard"), QStringLiteral("Default")));
    segStandard_->setGewaehlt(modus_ == u"standard");
    segModule_->setLabel(eingebaut ? l.waehle(QStringLiteral("Eigene Module"), QStringLiteral("Custom modules"))
                                   : l.waehle(QStringLiteral("Module"), QStringLiteral("Modules")));
    // In a custom department the modules segment also counts as selected in "standard" mode,
    // because `seiteZeigen` shows the modules board there and the "Standard" segment is hidden.
    segModule_->setGewaehlt(eingebaut ? modus_ == u"module" : modus_ != u"tafel");
    segModule_->setZahl(modulZahl);
    segTafel_->setLabel(QStringLiteral("Whiteboard"));
    segTafel_->setGewaehlt(modus_ == u"tafel");
    segTafel_->setZahl(tafelZahl);
    for (GewerkSegment* seg : {segStandard_, segModule_, segTafel_}) seg->setFarbe(farbe);
    if (eingebaut) tourAnchor(QStringLiteral("customModules"))->anheften(segModule_);
    else tourAnchor(QStringLiteral("customModules"))->loesen(segModule_);
}

void GewerkScreen::aufbauen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    const QString key = s_.activeGewerk;
    // Compared before `key_` is overwritten in the next step; the page and header updates further
    // down already rely on the new key.
    const bool neuesGewerk = key != key_;
    key_ = key;
    const GewerkArt art = gewerkArt(key);
    const QColor farbe = gewerkQFarbe(key);
    const bool eingebaut = gewerkEingebaut(key);
    // Icon, tile colour and contacts strip depend on the department, so a build for a partial
    // change, such as new counts, leaves them alone.
    if (neuesGewerk || aenderung().alles()) {
        kachel_->setIcon(art.icon);
        kachel_->setFarbe(farbe, 0.15);
        kontakte_->setGewerk(key, farbe);
    }
    // Set on every build because the department's label can change while its key stays the same;
    // the pill itself ignores equal values.
    pille_->zeigen(gewerkLabel(l, key), farbe);

    // The palette is set only when the theme's line colour differs, as each new palette sends the
    // widget a change event and a repaint.
    if (haarlinie_->palette().color(QPalette::Window) != AppTheme::aktuell().linie) {
        QPalette pal = haarlinie_->palette();
        pal.setColor(QPalette::Window, AppTheme::aktuell().linie);
        haarlinie_->setPalette(pal);
    }
    _segToggle(farbe, eingebaut, int(AppStateModuleOps::modulesForGewerk(s_, key).size()),
               int(AppStateTafelOps::tafelFuer(s_, key).size()));
    seiteZeigen();
    kopfAuffrischen();
}


}  // namespace kulisso
