// The settings panel of the output view: one scrolling list of six collapsible sections
// that edits every setting of the selected output. The rows are made once; each build
// reads the output's settings from the service and brings the rows up to date, and
// every row hands one change to `AusgabeDienst::aendern`.

#include "screens/uebertitel/uebertitel_ausgabe_teile.h"

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "services/uebertitel/ausgabe_dienst.h"
#include "models/uebertitel_farbe.h"
#include "views/anordnung/fliess_layout.h"
#include "views/knoepfe/knoepfe.h"
#include "views/knoepfe/primary_button.h"
#include "views/stil/theme.h"

#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kulisso {

namespace {

// Builds the panel and keeps it in step with one output. The constructor runs `bauen`, which lays
// out the widgets and files the named rows in maps by field name. `zeigen` then stores the
// output's id, picture size and area in `id_`, `groesse_` and `bereich_`, and calls the part
// methods, which read those members and give the rows text, value, range and callback. Input
// travels back through a row's callback to the service under `id_`. That id is empty until the
// first `zeigen`, so `zeigen` has to run before the rows mean anything. Rows are found again by
// field string or list position, so `bauen` and the filling methods must agree on both.
constexpr Icon kUeCast{0xe307};
constexpr Icon kUeCrop{0xe3be};
constexpr Icon kUeTextFelder{0xe262};
constexpr Icon kUeUebersetzen{0xe8e2};
constexpr Icon kUeAnimation{0xe71c};
constexpr Icon kUeVollbild{0xe5d0};
constexpr Icon kUeFenster{0xf088};
constexpr Icon kUeNeuesFenster{0xe89e};  // open_in_new
constexpr Icon kUeBandOben{0xe25a};      // vertical_align_top
constexpr Icon kUeBandUnten{0xe258};     // vertical_align_bottom
constexpr Icon kUeMitte{0xe3b4};         // filter_center_focus
constexpr Icon kUeGanz{0xe3c2};          // crop_free

// Works on a copy of the widget's palette, so the other colour roles stay as they are and just the
// text colour changes.
void ueFarbe(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

// The filling methods run over their labels at each build; the comparison leaves a label alone
// when its text has not changed.
void ueText(QLabel* l, const QString& t) {
    if (l->text() != t) l->setText(t);
}

// In the panel's language: "1,20" / "1.20".
QString ueZahl(double v, int stellen, const AppLocalizations& l) { return zahlFestSchreiben(v, l, stellen); }

// The values of a slider as they are stored.
double ueGanz(double v) { return std::round(v); }
// Rounds to steps of 0.05: 1.23 becomes 24.6, then 25, and is stored as 1.25.
double ueFuenfHundertstel(double v) { return std::round(v * 20) / 20; }
// Rounds to steps of 0.5: 0.7 becomes 1.4, then 1, and is stored as 0.5. Halves go away from zero,
// so -1.25 becomes -1.5.
double ueHalbe(double v) { return std::round(v * 2) / 2; }
// Turns a slider's percent into the stored fraction: 62.4 becomes 62 and then 0.62. It undoes the
// `* 100` with which the filling methods pass such values to the sliders.
double ueProzent(double v) { return std::round(v) / 100; }

// Whether any title has a second-language line with text.
bool ueHatZweiteSprache(const QList<UebertitelTitel>& titel) {
    // Stops at the first line that still has text after `ohneFarbe` and trimming. A line of blanks
    // does not count, and an empty list of titles gives false.
    for (const UebertitelTitel& t : titel)
        for (const UebertitelStimme& s : t.stimmen())
            for (const QString& z : s.zeilen2())
                if (!ohneFarbe(z).trimmed().isEmpty()) return true;
    return false;
}

// Puts the parts side by side with equal stretch. Parts may be created without a parent, because
// the new row adopts them here and then owns them. A caller that wants one part to keep its
// natural width sets that part's stretch back to 0 by its index.
QWidget* ueZeile(QWidget* eltern, std::initializer_list<QWidget*> teile, int abstand = 8) {
    auto* w = new QWidget(eltern);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(abstand);
    for (QWidget* t : teile) {
        t->setParent(w);
        l->addWidget(t, 1);
    }
    return w;
}

}  // namespace

// Keeps a reference to `ansicht_`, which therefore has to outlive the panel. The widgets are laid
// out here, but their values wait for the first `zeigen`.
_AusgabeEinstellungen::_AusgabeEinstellungen(UebertitelAusgabeSteuerung& ansicht, QWidget* parent)
    : QWidget(parent), ansicht_(ansicht) {
    bauen();
}

// The id is read when the change happens, not when the row's callback was made. The callbacks
// capture `this` and no id, so a change goes to the output that `zeigen` stored last.
void _AusgabeEinstellungen::aendern(const std::function<void(AusgabeKonfig&)>& aenderung) {
    ansicht_.dienst().aendern(id_, aenderung);
}

// Compares the keys given to the sections in `bauen`, such as "bereich" or "farben". An unknown
// key gives a null pointer, which the caller has to expect.
_Abschnitt* _AusgabeEinstellungen::abschnitt(const QString& schluessel) const {
    for (_Abschnitt* a : abschnitte_)
        if (a->schluessel() == schluessel) return a;
    return nullptr;
}

QWidget* _AusgabeEinstellungen::oeffnenKnopf() const { return oeffnen_; }
QWidget* _AusgabeEinstellungen::schliessenKnopf() const { return schliessen_; }

// Files the slider under its field name. The filling methods fetch it with `regler_[...]`, where a
// name that was never filed would yield a null pointer, so a renamed field must be changed in both
// places. The same holds for the switches and colour rows below.
_Regler* _AusgabeEinstellungen::neuerRegler(QVBoxLayout* l, const QString& feld) {
    auto* r = new _Regler(this);
    r->setObjectName(feld);
    l->addWidget(r);
    regler_.insert(feld, r);
    return r;
}

_SchalterZeile* _AusgabeEinstellungen::neuerSchalter(QVBoxLayout* l, const QString& feld) {
    auto* s = new _SchalterZeile(this);
    s->setObjectName(feld);
    l->addWidget(s);
    schalter_.insert(feld, s);
    return s;
}

_FarbZeile* _AusgabeEinstellungen::neueFarbe(QVBoxLayout* l, const QString& feld) {
    auto* f = new _FarbZeile(this);
    f->setObjectName(feld);
    l->addWidget(f);
    farben_.insert(feld, f);
    return f;
}

// Makes an empty label in one of two fonts, for a hint or for a heading. Text and colour follow in
// the filling methods, since they depend on language and theme.
QLabel* _AusgabeEinstellungen::neuesLabel(QVBoxLayout* l, bool hinweis) {
    auto* label = new QLabel(this);
    label->setFont(hinweis ? ua::hinweisStil() : ua::labelStil());
    label->setWordWrap(true);
    l->addWidget(label);
    return label;
}

// Runs once, from the constructor. It decides the order and nesting of the widgets and leaves the
// translated texts to the filling methods, so a change of language needs another `zeigen` and not
// a second layout.
void _AusgabeEinstellungen::bauen() {
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    liste_ = new QScrollArea(this);
    liste_->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, so the wrapping labels break their lines
    // there. That matters because the horizontal scroll bar is switched off below and text that
    // ran wider could not be reached.
    liste_->setWidgetResizable(true);
    liste_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    aussen->addWidget(liste_);
    auto* inhalt = new QWidget(liste_);
    inhalt->setAutoFillBackground(false);
    liste_->setWidget(inhalt);
    liste_->viewport()->setAutoFillBackground(false);
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(16, 14, 14, 24);
    spalte->setSpacing(0);

    titel_ = new QLabel(inhalt);
    titel_->setFont(schrift(14, QFont::Bold));
    titel_->setWordWrap(true);
    spalte->addWidget(titel_);
    zustand_ = new QLabel(inhalt);
    zustand_->setWordWrap(true);
    spalte->addSpacing(3);
    spalte->addWidget(zustand_);
    spalte->addSpacing(12);

    // Captures by reference and is used only while `bauen` runs. The `umschalten` callback inside
    // it lives longer, so that one takes its own copy of the key.
    auto abschnittNeu = [&](const QString& schluessel, Icon icon) {
        auto* a = new _Abschnitt(schluessel, icon, inhalt);
        // The collapsed state is kept in `ansicht_` by section key, without the output's id. A
        // section closed while one output is shown therefore stays closed when the panel moves to
        // another.
        a->umschalten = [this, schluessel] {
            if (ansicht_.zugeklappt().contains(schluessel))
                ansicht_.zugeklappt().remove(schluessel);
            else
                ansicht_.zugeklappt().insert(schluessel);
            // Folding changes no setting and does not go through `aendern`, so the panel refreshes
            // itself. If the service no longer knows the output, the refresh is skipped.
            if (const AusgabeKonfig* k = ansicht_.dienst().konfig(id_)) zeigen(*k);
        };
        spalte->addWidget(a);
        // The position in this list matters: `zeigen` pairs it by index with its list of titles. A
        // new or moved section needs the same change there.
        abschnitte_ << a;
        return a->zeilen();
    };

    // Output
    QVBoxLayout* l = abschnittNeu(QStringLiteral("ausgang"), kUeCast);
    name_ = new _TextFeld(this);
    l->addWidget(name_);
    bildschirm_ = new QComboBox(this);
    bildschirm_->setObjectName(QStringLiteral("bildschirmWahl"));
    // With this policy the width follows the minimum length of 8 characters and not the longest
    // entry, so a long screen name cannot push the column wider.
    bildschirm_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    bildschirm_->setMinimumContentsLength(8);
    auto* neu = new QToolButton(this);
    neu->setAutoRaise(true);
    neu->setIcon(alsQIcon(ic::refresh, ua::mittel(), 18));
    // Kept as a member because its tooltip is translated and is set in `ausgangZeigen`.
    bildschirmeNeu_ = neu;
    {
        auto* zeile = new QWidget(this);
        auto* h = new QHBoxLayout(zeile);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(4);
        bildschirm_->setParent(zeile);
        neu->setParent(zeile);
        h->addWidget(bildschirm_, 1);
        h->addWidget(neu);
        l->addWidget(zeile);
    }
    connect(neu, &QToolButton::clicked, this, [this] { ansicht_.dienst().bildschirmeAktualisieren(); });
    // `activated` is sent for a choice by the user and not for `setCurrentIndex`, so filling the
    // list in `ausgangZeigen` does not come back here as a change.
    connect(bildschirm_, &QComboBox::activated, this, [this](int i) {
        const QString wert = bildschirm_->itemData(i).toString();
        const AusgabeKonfig* k = ansicht_.dienst().konfig(id_);
        // An output without a screen and the "No screen selected" entry both compare as an empty
        // string, so choosing what is already set ends here. The same goes for a stored screen
        // that is not connected: its entry carries the stored id.
        if (!k || wert == k->bildschirmId.value_or(QString())) return;
        // Stays without a value when the entry for no screen was picked. Otherwise the loop looks
        // up the full screen record, because the list entry holds just its id.
        std::optional<AusgabeBildschirm> gewaehlt;
        for (const AusgabeBildschirm& s : ansicht_.dienst().bildschirme())
            if (!wert.isEmpty() && s.id == wert) gewaehlt = s;
        ansicht_.dienst().bildschirmWaehlen(id_, gewaehlt);
    });
    modus_ = new _Wahl(this);
    l->addWidget(modus_);
    // Holds the label, both number fields and the preset sizes, so that one `setVisible` hides
    // them together in full screen mode.
    fensterGroesse_ = new QWidget(this);
    {
        auto* v = new QVBoxLayout(fensterGroesse_);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(6);
        fensterLabel_ = new QLabel(fensterGroesse_);
        fensterLabel_->setFont(ua::labelStil());
        v->addWidget(fensterLabel_);
        // These two fields and the "×" are made without a parent; `ueZeile` takes them over.
        bildBreite_ = new _ZahlFeld;
        bildHoehe_ = new _ZahlFeld;
        auto* mal = new QLabel(QStringLiteral("×"));
        mal->setFont(ua::labelStil());
        auto* zeile = ueZeile(fensterGroesse_, {bildBreite_, mal, bildHoehe_});
        // The "×" at index 1 gives up its stretch, so the two number fields share the remaining
        // width equally.
        static_cast<QHBoxLayout*>(zeile->layout())->setStretch(1, 0);
        v->addWidget(zeile);
        groessen_ = new _Wahl(fensterGroesse_);
        v->addWidget(groessen_);
    }
    l->addWidget(fensterGroesse_);
    {
        auto* status = new QWidget(this);
        auto* h = new QHBoxLayout(status);
        h->setContentsMargins(0, 4, 0, 0);
        h->setSpacing(6);
        statusIcon_ = new QLabel(status);
        statusIcon_->setFixedSize(15, 17);
        // The status text may wrap over several lines; aligned to the top, the icon stays beside
        // the first of them.
        h->addWidget(statusIcon_, 0, Qt::AlignTop);
        statusText_ = new QLabel(status);
        statusText_->setFont(schrift(12));
        statusText_->setWordWrap(true);
        h->addWidget(statusText_, 1);
        l->addWidget(status);
    }
    // Shown and hidden by `statusZeigen`, depending on whether the service reports an error.
    fehler_ = new _HinweisKasten(this);
    l->addWidget(fehler_);
    {
        auto* knoepfe = new QWidget(this);
        auto* h = new QHBoxLayout(knoepfe);
        h->setContentsMargins(0, 4, 0, 0);
        // Both buttons stay in the layout and `statusZeigen` shows at most one of them. Their
        // callbacks read `id_` at the click, so they act on the output shown at that moment.
        oeffnen_ = new PrimaryButton(kUeNeuesFenster, QString(), [this] { ansicht_.dienst().oeffnen(id_); }, knoepfe);
        schliessen_ = new PillButton(ic::close, QString(), [this] { ansicht_.dienst().schliessen(id_); }, true, knoepfe);
        h->addWidget(oeffnen_);
        h->addWidget(schliessen_);
        h->addStretch(1);
        l->addWidget(knoepfe);
    }
    // Sits in the output section and is filled by `ausgangZeigen`, although it speaks of the area
    // that the next section edits.
    bereichHinweis_ = new _HinweisKasten(this);
    l->addWidget(bereichHinweis_);

    // Output area
    l = abschnittNeu(QStringLiteral("bereich"), kUeCrop);
    ganzesBild_ = new _SchalterZeile(this);
    l->addWidget(ganzesBild_);
    // The order is X, Y, width, height. `bereichZeigen` addresses the fields by these indexes.
    for (int i = 0; i < 4; ++i) bereichFelder_ << new _ZahlFeld;
    l->addWidget(ueZeile(this, {bereichFelder_[0], bereichFelder_[1]}));
    l->addWidget(ueZeile(this, {bereichFelder_[2], bereichFelder_[3]}));
    // The order is whole image, top band, bottom band, and `bereichZeigen` gives out texts and
    // actions by the same indexes.
    for (Icon icon : {kUeGanz, kUeBandOben, kUeBandUnten}) vorlagen_ << new _KleinKnopf(icon);
    {
        // The three presets wrap when the column is narrow.
        auto* zeile = new QWidget(this);
        auto* fluss = new FliessLayout(zeile, 6, 6);
        for (_KleinKnopf* k : vorlagen_) {
            k->setParent(zeile);
            fluss->addWidget(k);
        }
        l->addWidget(zeile);
    }
    neuerSchalter(l, QStringLiteral("spiegelnWaagerecht"));
    neuerSchalter(l, QStringLiteral("spiegelnSenkrecht"));
    ledText_ = neuesLabel(l, true);

    // Text
    l = abschnittNeu(QStringLiteral("text"), kUeTextFelder);
    // A fixed place for the font choice. `schriftZeigen` puts either the text field or a combo box
    // in it; since the combo box is created later, it would otherwise land at the end of the
    // section's layout.
    schriftPlatz_ = new QWidget(this);
    auto* platz = new QVBoxLayout(schriftPlatz_);
    platz->setContentsMargins(0, 0, 0, 0);
    schriftFeld_ = new _TextFeld(schriftPlatz_);
    platz->addWidget(schriftFeld_);
    l->addWidget(schriftPlatz_);
    neuerRegler(l, QStringLiteral("groesse"));
    neuerSchalter(l, QStringLiteral("fett"));
    neuerRegler(l, QStringLiteral("zeilenabstand"));
    neuerRegler(l, QStringLiteral("zeichenabstand"));
    punktLabel_ = neuesLabel(l, false);
    for (int i = 0; i < 2; ++i) punkt_ << new _ZahlFeld;
    mittig_ = new _KleinKnopf(kUeMitte);
    {
        auto* zeile = ueZeile(this, {punkt_[0], punkt_[1], mittig_});
        // The button at index 2 keeps its natural width and the two coordinate fields share the
        // rest.
        static_cast<QHBoxLayout*>(zeile->layout())->setStretch(2, 0);
        static_cast<QHBoxLayout*>(zeile->layout())->setAlignment(mittig_, Qt::AlignBottom);
        l->addWidget(zeile);
    }
    neuerSchalter(l, QStringLiteral("verkleinern"));

    // Colours and legibility
    l = abschnittNeu(QStringLiteral("farben"), ic::palette);
    neueFarbe(l, QStringLiteral("textfarbe"));
    neueFarbe(l, QStringLiteral("hintergrund"));
    neuerRegler(l, QStringLiteral("helligkeit"));
    helligkeitText_ = neuesLabel(l, true);
    neuerRegler(l, QStringLiteral("schatten"));
    neuerRegler(l, QStringLiteral("kontur"));
    // The three rows after this switch depend on it: `farbenZeigen` hides them while the box is
    // off.
    neuerSchalter(l, QStringLiteral("balken"));
    neueFarbe(l, QStringLiteral("balkenfarbe"));
    neuerRegler(l, QStringLiteral("balkenDeckkraft"));
    neuerRegler(l, QStringLiteral("balkenRand"));

    // Languages and roles
    l = abschnittNeu(QStringLiteral("sprachen"), kUeUebersetzen);
    spracheLabel_ = neuesLabel(l, false);
    sprache_ = new _Wahl(this);
    l->addWidget(sprache_);
    sprachHinweis_ = new _HinweisKasten(this);
    l->addWidget(sprachHinweis_);
    neuerRegler(l, QStringLiteral("zweiteGroesse"));
    neueFarbe(l, QStringLiteral("zweiteFarbe"));
    neuerSchalter(l, QStringLiteral("zweiteKursiv"));
    rollenLabel_ = neuesLabel(l, false);
    rollen_ = new _Wahl(this);
    l->addWidget(rollen_);
    neuerSchalter(l, QStringLiteral("rolleAllein"));
    neuerSchalter(l, QStringLiteral("rollenFarbig"));

    // Transition
    l = abschnittNeu(QStringLiteral("uebergang"), kUeAnimation);
    neuerRegler(l, QStringLiteral("ueberblendenMs"));

    // Takes up the spare height when the sections are shorter than the viewport, so they stay at
    // the top and are not spread out.
    spalte->addStretch(1);
}

// ---------------------------------------------------------------- build

void _AusgabeEinstellungen::zeigen(const AusgabeKonfig& k) {
    // Brings the whole panel to the state of `k`, whether that is another output or the same one
    // after a change. The members set first are read by the part methods further down, so their
    // order has to stay.
    AusgabeDienst& d = ansicht_.dienst();
    const AppLocalizations& tr = AppLocalizations::of(this);
    // Picks one of two texts for the panel's language. The literals arrive as plain bytes and are
    // decoded as UTF-8, which the umlauts need.
    auto w = [&tr](const char* de, const char* en) { return tr.waehle(QString::fromUtf8(de), QString::fromUtf8(en)); };

    // Each output's list comes back where it was left.
    QScrollBar* leiste = liste_->verticalScrollBar();
    // Has to be worked out before `id_` is overwritten, because the old id is the key for the
    // saved scroll position. The position is also read before any row is filled, since new rows
    // can change the list's height and with it the bar's value. On the first call `id_` is empty
    // and nothing is saved.
    const bool anderer = k.id != id_;
    if (anderer && !id_.isEmpty()) rollStand_.insert(id_, leiste->value());
    id_ = k.id;
    // Picture size and area are set before the part methods run: `bereichZeigen` and `textZeigen`
    // take their limits and pixel values from them, and `ausgangZeigen` compares the area's
    // reference size with the picture size.
    groesse_ = d.bildGroesse(k);
    bereich_ = k.bereichIn(groesse_);

    // Header
    ueText(titel_, w("Einstellungen für ", "Settings for ") + ausgangName(d, k, tr));
    ueFarbe(titel_, ua::stark());
    // Collects the other outputs that are open. If this one is closed while others are open, the
    // line names them in the warning colour, so that nobody edits a closed output and waits for
    // the picture to change. If none is open, a plain note is enough.
    QStringList andere;
    for (const AusgabeKonfig& o : d.ausgaenge())
        if (o.id != k.id && d.istOffen(o.id)) andere << ausgangName(d, o, tr);
    if (d.istOffen(k.id)) {
        ueText(zustand_, w("Dieser Ausgang ist geöffnet. Änderungen erscheinen sofort.",
                           "This output is open. Changes appear immediately."));
        zustand_->setFont(schrift(12));
        ueFarbe(zustand_, ua::leise());
    } else if (!andere.isEmpty()) {
        ueText(zustand_, w("Geöffnet ist ", "Open: ") + andere.join(QStringLiteral(", ")) +
                             w(". Diese Einstellungen gelten für den oben gewählten Ausgang.",
                               ". These settings apply to the output selected above."));
        zustand_->setFont(schrift(12, QFont::DemiBold));
        ueFarbe(zustand_, ua::warnung());
    } else {
        ueText(zustand_, w("Dieser Ausgang ist nicht geöffnet.", "This output is not open."));
        zustand_->setFont(schrift(12));
        ueFarbe(zustand_, ua::leise());
    }

    // Paired by index with `abschnitte_`, so there must be a title for each section, in the order
    // in which `bauen` made them.
    const QStringList titel = {w("Ausgang", "Output"),     w("Ausgabebereich", "Output area"),
                               QStringLiteral("Text"),      w("Farben und Lesbarkeit", "Colors and legibility"),
                               w("Sprachen und Rollen", "Languages and roles"), w("Übergang", "Transition")};
    for (int i = 0; i < abschnitte_.size(); ++i)
        abschnitte_[i]->setzen(titel[i], !ansicht_.zugeklappt().contains(abschnitte_[i]->schluessel()));

    ausgangZeigen(k);
    statusZeigen(k);
    bereichZeigen(k);
    textZeigen(k);
    farbenZeigen(k);
    sprachenZeigen(k);
    regler_[QStringLiteral("ueberblendenMs")]->setzen(
        w("Überblenden", "Crossfade"), QString::number(k.ueberblendenMs) + QStringLiteral(" ms"),
        double(k.ueberblendenMs), 0, 3000, [this](double v) {
            // Rounds to steps of 50 ms: 1234 gives 24.68, then 25, and 1250 is stored.
            const int64_t ms = int64_t(std::llround(v / 50)) * 50;
            aendern([ms](AusgabeKonfig& x) { x.ueberblendenMs = ms; });
        });

    if (anderer) {
        // An output shown for the first time starts at the top. A scroll bar cuts a value to its
        // present range: with a target of 900 and a maximum of 600 this first attempt stops at
        // 600, and the delayed one can reach 900 once the range has grown.
        const int ziel = rollStand_.value(k.id, 0);
        leiste->setValue(ziel);
        // The new output's rows may change the list's height: once more after the layout.
        QTimer::singleShot(0, this, [this, ziel, id = k.id] {
            if (id_ == id) liste_->verticalScrollBar()->setValue(ziel);
        });
    }
}

void _AusgabeEinstellungen::ausgangZeigen(const AusgabeKonfig& k) {
    AusgabeDienst& d = ansicht_.dienst();
    const AppLocalizations& tr = AppLocalizations::of(this);
    auto w = [&tr](const char* de, const char* en) { return tr.waehle(QString::fromUtf8(de), QString::fromUtf8(en)); };
    // The position counted from 1 in the service's list, for the substitute name: the third output
    // gives "Output 3". It stays 0 if the output is not in the list.
    int pos = 0;
    for (int i = 0; i < d.ausgaenge().size(); ++i)
        if (d.ausgaenge()[i].id == k.id) pos = i + 1;
    name_->setzen(QStringLiteral("name-") + k.id, k.name,
                  [this](const QString& t) { aendern([t](AusgabeKonfig& x) { x.name = t; }); },
                  w("Ausgang ", "Output ") + QString::number(pos));

    // Screen choice: the stored screen stays listed while it is not connected.
    const bool fehlt = k.bildschirmId && !d.bildschirmVon(k);
    // Pairs of stored value and visible text. The first has an empty value and stands for no
    // screen, so index 0 is a usable fallback below.
    QList<std::pair<QString, QString>> eintraege;
    eintraege.append({QString(), w("Kein Bildschirm gewählt", "No screen selected")});
    for (const AusgabeBildschirm& s : d.bildschirme()) {
        QString text = s.name + QStringLiteral(" · ") + QString::number(s.pixelBreite) + QStringLiteral(" × ") +
                       QString::number(s.pixelHoehe);
        if (s.mitKulisso) text += QStringLiteral(" · ") + w("hier liegt Kulisso", "Kulisso is here");
        eintraege.append({s.id, text});
    }
    // Goes in last, because the colouring further down finds it at `count() - 1`. Without a stored
    // name the id itself is shown.
    if (fehlt)
        eintraege.append({*k.bildschirmId, k.bildschirmName.value_or(*k.bildschirmId) +
                                               w(", nicht angeschlossen", ", not connected")});
    // Rebuilds the list only if the number, a value or a text differs. A build may come while the
    // user has the list open, and `clear()` would empty it in front of them.
    bool gleich = bildschirm_->count() == eintraege.size();
    for (int i = 0; gleich && i < eintraege.size(); ++i)
        gleich = bildschirm_->itemData(i).toString() == eintraege[i].first && bildschirm_->itemText(i) == eintraege[i].second;
    {
        // Keeps the index signals of the combo box quiet while the list is filled and the stored
        // choice is set.
        const QSignalBlocker still(bildschirm_);
        if (!gleich) {
            bildschirm_->clear();
            for (const auto& [wert, text] : eintraege) bildschirm_->addItem(text, wert);
            bildschirm_->setItemData(0, ua::leise(), Qt::ForegroundRole);
            if (fehlt) bildschirm_->setItemData(bildschirm_->count() - 1, ua::warnung(), Qt::ForegroundRole);
        }
        // No stored id means the first entry. `findData` returns -1 if the id is not in the list,
        // and `std::max` turns that into 0 as well.
        const int i = k.bildschirmId ? bildschirm_->findData(*k.bildschirmId) : 0;
        bildschirm_->setCurrentIndex(std::max(0, i));
    }
    const QString rahmen = QStringLiteral("QComboBox { border: 1px solid %1; border-radius: 8px; padding: 4px 8px; }")
                               .arg((fehlt ? ua::warnung() : ua::mittel()).name());
    // Setting a style sheet makes Qt work out the widget's style again, so it is done only when
    // the frame colour has changed.
    if (bildschirm_->styleSheet() != rahmen) bildschirm_->setStyleSheet(rahmen);
    bildschirmeNeu_->setToolTip(w("Bildschirme neu suchen", "Search for screens again"));

    // The choice row carries its values as `QVariant`, so the enum goes in as an int and the
    // callback converts it back.
    modus_->setzen({{int(AusgabeModus::vollbild), w("Vollbild", "Full screen"), kUeVollbild},
                    {int(AusgabeModus::fenster), w("Fenster", "Window"), kUeFenster}},
                   int(k.modus), [this](const QVariant& v) {
                       const auto m = AusgabeModus(v.toInt());
                       aendern([m](AusgabeKonfig& x) { x.modus = m; });
                   });
    fensterGroesse_->setVisible(k.modus == AusgabeModus::fenster);
    // In full screen mode the hidden fields are not brought up to date. They get their values in
    // the first build that finds the mode set to window.
    if (k.modus == AusgabeModus::fenster) {
        ueText(fensterLabel_, w("Bildgröße im Fenster", "Image size in the window"));
        ueFarbe(fensterLabel_, ua::mittel());
        // The field limits each side to 16 to 16384 pixels; the conversion to a whole number drops
        // any fraction.
        bildBreite_->setzen(double(k.bildBreite), 16, 16384, [this](double v) {
            aendern([v](AusgabeKonfig& x) { x.bildBreite = int64_t(v); });
        });
        bildHoehe_->setzen(double(k.bildHoehe), 16, 16384, [this](double v) {
            aendern([v](AusgabeKonfig& x) { x.bildHoehe = int64_t(v); });
        });
        QList<_WahlOption> paare;
        for (QSize s : {QSize(1920, 1080), QSize(1280, 720), QSize(3840, 2160), QSize(1920, 1200)})
            paare.append({s, QStringLiteral("%1 × %2").arg(s.width()).arg(s.height()), std::nullopt});
        groessen_->setzen(paare, QSize(int(k.bildBreite), int(k.bildHoehe)), [this](const QVariant& v) {
            const QSize s = v.toSize();
            // Writes both sides in one change, so no state in between is handed over, such as 3840
            // × 1080 on the way from 1920 × 1080 to 3840 × 2160.
            aendern([s](AusgabeKonfig& x) {
                x.bildBreite = s.width();
                x.bildHoehe = s.height();
            });
        });
    }

    // Region hint: the region was set up for another picture size.
    const bool passtNicht = !k.ganzesBild && k.bereichPasstNichtZu(groesse_);
    bereichHinweis_->setVisible(passtNicht);
    if (passtNicht)
        bereichHinweis_->setzen(
            w("Der Bereich wurde für ", "The area was set up for ") + QString::number(k.bereichBezugBreite) +
                QStringLiteral(" × ") + QString::number(k.bereichBezugHoehe) +
                w(" eingerichtet, der Ausgang meldet ", ", the output reports ") +
                QString::number(std::llround(groesse_.width())) + QStringLiteral(" × ") +
                QString::number(std::llround(groesse_.height())) + QStringLiteral("."),
            ua::warnung(), w("Umrechnen", "Convert"), [this] { ansicht_.dienst().bereichUmrechnen(id_); });
}

void _AusgabeEinstellungen::statusZeigen(const AusgabeKonfig& k) {
    AusgabeDienst& d = ansicht_.dienst();
    const AppLocalizations& tr = AppLocalizations::of(this);
    // Text, colour and icon come from one result, so the three always describe the same state.
    const AusgangStatusAnzeige s = ausgangStatus(d, k, tr);
    ueText(statusText_, s.text);
    ueFarbe(statusText_, s.farbe);
    statusIcon_->setPixmap(alsQIcon(s.icon, s.farbe, 15).pixmap(15, 15));
    // The error belongs to the service and not to `k`: the same one appears whichever output is
    // selected.
    fehler_->setVisible(d.letzterFehler().has_value());
    if (const auto& f = d.letzterFehler()) {
        // These two codes get a readable, translated explanation with advice. Any other error is
        // shown exactly as the service reports it.
        const bool bildFehlt = *f == QLatin1String("bild-meldet-sich-nicht") || *f == QLatin1String("engine-startet-nicht");
        fehler_->setzen(bildFehlt ? tr.waehle(QStringLiteral("Das Fenster ist offen, aber das Bild hat sich nicht gemeldet. "
                                                             "Ausgang schließen und wieder öffnen. Bleibt es dabei, hilft "
                                                             "ein Neustart von Kulisso."),
                                              QStringLiteral("The window is open, but the picture did not report in. Close "
                                                             "the output and open it again. If that does not help, restart "
                                                             "Kulisso."))
                                  : *f,
                        ua::fehler());
    }
    const bool offen = d.istOffen(k.id);
    // Without an available channel both buttons are hidden; otherwise exactly one shows, depending
    // on whether the output is open.
    oeffnen_->setVisible(d.kanalVerfuegbar() && !offen);
    schliessen_->setVisible(d.kanalVerfuegbar() && offen);
    const QString auf = tr.waehle(QStringLiteral("Ausgang öffnen"), QStringLiteral("Open output"));
    if (oeffnen_->label() != auf) oeffnen_->setLabel(auf);
    const QString zu = tr.waehle(QStringLiteral("Ausgang schließen"), QStringLiteral("Close output"));
    if (schliessen_->label() != zu) schliessen_->setLabel(zu);
}

void _AusgabeEinstellungen::bereichZeigen(const AusgabeKonfig& k) {
    const AppLocalizations& tr = AppLocalizations::of(this);
    auto w = [&tr](const char* de, const char* en) { return tr.waehle(QString::fromUtf8(de), QString::fromUtf8(en)); };
    // Local copies for the callbacks below. Each field changes one value and takes the other three
    // from the rectangle of this build.
    const QRectF r = bereich_;
    const QSizeF g = groesse_;
    ganzesBild_->setzen(w("Ganzes Bild", "Whole image"), k.ganzesBild, [this](bool an) {
        if (an) {
            aendern([](AusgabeKonfig& x) { x.ganzesBild = true; });
        } else {
            // Turning the switch off starts from the area that `bereichIn` yields for the current
            // picture size, so the user edits from there and not from an empty rectangle.
            const QSizeF g = groesse_;
            aendern([g](AusgabeKonfig& x) { x.bereichSetzen(x.bereichIn(g), g); });
        }
    });
    // Hands over each rectangle together with the picture size it was entered for. The fields and
    // the two band presets share this path.
    auto setzeRechteck = [this, g](QRectF neu) { aendern([neu, g](AusgabeKonfig& x) { x.bereichSetzen(neu, g); }); };
    // Moves the area without resizing it: with left 100 and width 800, entering 300 gives an area
    // from 300 to 1100. The limit of width minus 1 keeps the left edge inside the picture. Y works
    // the same way with the top edge.
    bereichFelder_[0]->setzen(r.left(), 0, g.width() - 1, [r, setzeRechteck](double v) {
        setzeRechteck(QRectF(QPointF(v, r.top()), QPointF(v + r.width(), r.bottom())));
    }, QStringLiteral("X"));
    bereichFelder_[1]->setzen(r.top(), 0, g.height() - 1, [r, setzeRechteck](double v) {
        setzeRechteck(QRectF(QPointF(r.left(), v), QPointF(r.right(), v + r.height())));
    }, QStringLiteral("Y"));
    // Here the left edge stays and the right one moves: with left 100, entering 500 puts the right
    // edge at 600. The lower limit of 1 keeps the area from becoming empty. Height does the same
    // with the bottom edge.
    bereichFelder_[2]->setzen(r.width(), 1, g.width(), [r, setzeRechteck](double v) {
        setzeRechteck(QRectF(r.topLeft(), QPointF(r.left() + v, r.bottom())));
    }, w("Breite", "Width"));
    bereichFelder_[3]->setzen(r.height(), 1, g.height(), [r, setzeRechteck](double v) {
        setzeRechteck(QRectF(r.topLeft(), QPointF(r.right(), r.top() + v)));
    }, w("Höhe", "Height"));
    // Sets just the switch and leaves the stored rectangle alone, while the two bands below write
    // a new rectangle.
    vorlagen_[0]->setzen(w("Ganzes Bild", "Whole image"), [this] { aendern([](AusgabeKonfig& x) { x.ganzesBild = true; }); });
    vorlagen_[1]->setzen(w("Band oben", "Band at the top"), [setzeRechteck, g] { setzeRechteck(BereichVorlage::bandOben(g)); });
    vorlagen_[2]->setzen(w("Band unten", "Band at the bottom"),
                         [setzeRechteck, g] { setzeRechteck(BereichVorlage::bandUnten(g)); });
    schalter_[QStringLiteral("spiegelnWaagerecht")]->setzen(
        w("Spiegeln für Rückprojektion", "Mirror for rear projection"), k.spiegelnWaagerecht,
        [this](bool an) { aendern([an](AusgabeKonfig& x) { x.spiegelnWaagerecht = an; }); });
    schalter_[QStringLiteral("spiegelnSenkrecht")]->setzen(
        w("Auf den Kopf stellen", "Turn upside down"), k.spiegelnSenkrecht,
        [this](bool an) { aendern([an](AusgabeKonfig& x) { x.spiegelnSenkrecht = an; }); });
    ueText(ledText_, w("Für LED-Wände den Bereich so eintragen, wie der Prozessor ihn aus dem Bild schneidet. Außerhalb "
                       "bleibt alles schwarz.",
                       "For LED walls, enter the area the way the processor cuts it out of the image. Everything outside "
                       "stays black."));
    ueFarbe(ledText_, ua::leise());
}

void _AusgabeEinstellungen::schriftZeigen(const AusgabeKonfig& k) {
    // Chooses between two controls for the same setting. Without a list of families the user types
    // a name; with one, a searchable combo box takes the place of the field. The list can appear
    // or vanish between two builds, so both directions are handled.
    AusgabeDienst& d = ansicht_.dienst();
    const AppLocalizations& tr = AppLocalizations::of(this);
    const QString label = tr.waehle(QStringLiteral("Schrift"), QStringLiteral("Font"));
    const QString system = tr.waehle(QStringLiteral("Systemschrift"), QStringLiteral("System font"));
    if (d.schriftarten().isEmpty()) {
        if (schriftMenue_) {
            delete schriftMenue_;
            schriftMenue_ = nullptr;
            // With the key cleared, the combo box is made anew as soon as families are available
            // again.
            schriftMenueSchluessel_.clear();
        }
        schriftFeld_->show();
        schriftFeld_->setzen(QStringLiteral("schrift-") + k.id, k.schrift, [this](const QString& t) {
            const QString s = t.trimmed();
            aendern([s](AusgabeKonfig& x) { x.schrift = s; });
        }, system, label);
        return;
    }
    schriftFeld_->hide();
    // A new menu for another output or another list of families.
    const QString schluessel = QStringLiteral("schrift-%1-%2-%3").arg(k.id).arg(d.schriftarten().size()).arg(system);
    if (schluessel != schriftMenueSchluessel_) {
        delete schriftMenue_;
        schriftMenueSchluessel_ = schluessel;
        schriftMenue_ = new QComboBox(schriftPlatz_);
        schriftMenue_->setObjectName(QStringLiteral("schriftMenue"));
        schriftMenue_->setToolTip(label);
        schriftMenue_->setFont(schrift(13));
        schriftMenue_->setEditable(true);
        // Typed text serves for searching; pressing Enter must not add it to the list as a new
        // family.
        schriftMenue_->setInsertPolicy(QComboBox::NoInsert);
        schriftMenue_->setMaxVisibleItems(12);
        schriftMenue_->addItem(system, QString());
        for (const QString& name : d.schriftarten()) schriftMenue_->addItem(name, name);
        // Typing filters the families by any part of their name.
        schriftMenue_->completer()->setFilterMode(Qt::MatchContains);
        // The completer exists only after `setEditable(true)`, so these lines cannot move above
        // it. The matches appear in a popup, since a hit in the middle of a name cannot be
        // completed behind the typed letters.
        schriftMenue_->completer()->setCompletionMode(QCompleter::PopupCompletion);
        // A stored font that is not among the families gives -1 and the menu shows the first
        // entry. The stored name itself is not changed by that.
        const int i = schriftMenue_->findData(k.schrift);
        schriftMenue_->setCurrentIndex(std::max(0, i));
        connect(schriftMenue_, &QComboBox::activated, this, [this](int i) {
            if (!schriftMenue_) return;
            const QString wert = schriftMenue_->itemData(i).toString();
            aendern([wert](AusgabeKonfig& x) { x.schrift = wert; });
        });
        schriftPlatz_->layout()->addWidget(schriftMenue_);
    } else if (!schriftMenue_->lineEdit()->hasFocus()) {
        const QSignalBlocker still(schriftMenue_);
        schriftMenue_->setCurrentIndex(std::max(0, schriftMenue_->findData(k.schrift)));
    }
}

void _AusgabeEinstellungen::textZeigen(const AusgabeKonfig& k) {
    const AppLocalizations& tr = AppLocalizations::of(this);
    auto w = [&tr](const char* de, const char* en) { return tr.waehle(QString::fromUtf8(de), QString::fromUtf8(en)); };
    schriftZeigen(k);
    // The callback rounds to whole pixels before storing, so the stored size matches the whole
    // number shown beside the slider.
    regler_[QStringLiteral("groesse")]->setzen(
        w("Größe", "Size"), QString::number(std::llround(k.groesse)) + QStringLiteral(" px"), k.groesse, 12, 400,
        [this](double v) { aendern([g = ueGanz(v)](AusgabeKonfig& x) { x.groesse = g; }); });
    schalter_[QStringLiteral("fett")]->setzen(w("Fett", "Bold"), k.fett,
                                              [this](bool an) { aendern([an](AusgabeKonfig& x) { x.fett = an; }); });
    regler_[QStringLiteral("zeilenabstand")]->setzen(
        w("Zeilenabstand", "Line spacing"), ueZahl(k.zeilenabstand, 2, tr), k.zeilenabstand, 0.8, 2.5,
        [this](double v) { aendern([z = ueFuenfHundertstel(v)](AusgabeKonfig& x) { x.zeilenabstand = z; }); });
    // Negative values draw the letters closer together. The steps of half a pixel fit the one
    // decimal that is shown.
    regler_[QStringLiteral("zeichenabstand")]->setzen(
        w("Zeichenabstand", "Letter spacing"), ueZahl(k.zeichenabstand, 1, tr) + QStringLiteral(" px"), k.zeichenabstand,
        -4, 20, [this](double v) { aendern([z = ueHalbe(v)](AusgabeKonfig& x) { x.zeichenabstand = z; }); });
    ueText(punktLabel_, w("Punkt im Bereich", "Point in the area"));
    ueFarbe(punktLabel_, ua::mittel());
    // The point is stored as a fraction of the area and shown in pixels. In an area 800 wide, 0.25
    // shows as 200, and entering 600 stores 0.75. The point thus keeps its relative place when the
    // area is resized.
    const double bw = bereich_.width(), bh = bereich_.height();
    punkt_[0]->setzen(k.textX * bw, 0, bw, [this, bw](double v) {
        // `std::max` prevents a division by zero for an area without width, and the clamp keeps
        // the stored fraction between 0 and 1. The Y field does the same with the height.
        aendern([x = std::clamp(v / std::max(1.0, bw), 0.0, 1.0)](AusgabeKonfig& k) { k.textX = x; });
    }, QStringLiteral("X"));
    punkt_[1]->setzen(k.textY * bh, 0, bh, [this, bh](double v) {
        aendern([y = std::clamp(v / std::max(1.0, bh), 0.0, 1.0)](AusgabeKonfig& k) { k.textY = y; });
    }, QStringLiteral("Y"));
    mittig_->setzen(w("Mittig", "Center"), [this] {
        // Sets both coordinates in one change, so the text does not pass through a position that
        // is centred in one direction only.
        aendern([](AusgabeKonfig& x) {
            x.textX = 0.5;
            x.textY = 0.5;
        });
    });
    schalter_[QStringLiteral("verkleinern")]->setzen(
        w("Zu lange Titel verkleinern", "Shrink titles that are too long"), k.verkleinern,
        [this](bool an) { aendern([an](AusgabeKonfig& x) { x.verkleinern = an; }); });
}

void _AusgabeEinstellungen::farbenZeigen(const AusgabeKonfig& k) {
    const AppLocalizations& tr = AppLocalizations::of(this);
    auto w = [&tr](const char* de, const char* en) { return tr.waehle(QString::fromUtf8(de), QString::fromUtf8(en)); };
    // Rounds instead of cutting off: 0.29 * 100 is slightly less than 29 in floating point and
    // would otherwise read "28 %".
    auto prozentText = [](double anteil) { return QString::number(std::llround(anteil * 100)) + QStringLiteral(" %"); };
    farben_[QStringLiteral("textfarbe")]->setzen(w("Textfarbe", "Text color"), k.textfarbe, [this](uint32_t c) {
        aendern([c](AusgabeKonfig& x) { x.textfarbe = c; });
    });
    farben_[QStringLiteral("hintergrund")]->setzen(w("Hintergrund des Bereichs", "Area background"), k.hintergrund,
                                                   [this](uint32_t c) { aendern([c](AusgabeKonfig& x) { x.hintergrund = c; }); });
    // The slider ends at 5 %, so the text cannot be dimmed to nothing from here.
    regler_[QStringLiteral("helligkeit")]->setzen(
        w("Helligkeit des Textes", "Text brightness"), prozentText(k.helligkeit), k.helligkeit * 100, 5, 100,
        [this](double v) { aendern([h = ueProzent(v)](AusgabeKonfig& x) { x.helligkeit = h; }); });
    ueText(helligkeitText_, w("Die Grundhelligkeit gehört an Beamer oder LED-Prozessor. Hier nur fein nachregeln, sonst "
                              "gehen Graustufen verloren.",
                              "Base brightness belongs on the projector or LED processor. Only fine-tune here, otherwise "
                              "gray levels get lost."));
    ueFarbe(helligkeitText_, ua::leise());
    regler_[QStringLiteral("schatten")]->setzen(
        w("Schatten", "Shadow"), prozentText(k.schatten), k.schatten * 100, 0, 100,
        [this](double v) { aendern([s = ueProzent(v)](AusgabeKonfig& x) { x.schatten = s; }); });
    regler_[QStringLiteral("kontur")]->setzen(
        w("Kontur", "Outline"), ueZahl(k.kontur, 1, tr) + QStringLiteral(" px"), k.kontur, 0, 12,
        [this](double v) { aendern([h = ueHalbe(v)](AusgabeKonfig& x) { x.kontur = h; }); });
    schalter_[QStringLiteral("balken")]->setzen(w("Balken hinter dem Text", "Box behind the text"), k.balken,
                                                [this](bool an) { aendern([an](AusgabeKonfig& x) { x.balken = an; }); });
    // Visibility has to be set before the early return below, or the three rows would stay visible
    // after the box is turned off.
    farben_[QStringLiteral("balkenfarbe")]->setVisible(k.balken);
    regler_[QStringLiteral("balkenDeckkraft")]->setVisible(k.balken);
    regler_[QStringLiteral("balkenRand")]->setVisible(k.balken);
    // The hidden rows need no values. The next build with the box turned on fills them from the
    // settings.
    if (!k.balken) return;
    farben_[QStringLiteral("balkenfarbe")]->setzen(w("Farbe des Balkens", "Box color"), k.balkenfarbe, [this](uint32_t c) {
        aendern([c](AusgabeKonfig& x) { x.balkenfarbe = c; });
    });
    regler_[QStringLiteral("balkenDeckkraft")]->setzen(
        w("Deckkraft", "Opacity"), prozentText(k.balkenDeckkraft), k.balkenDeckkraft * 100, 0, 100,
        [this](double v) { aendern([d = ueProzent(v)](AusgabeKonfig& x) { x.balkenDeckkraft = d; }); });
    regler_[QStringLiteral("balkenRand")]->setzen(
        w("Rand", "Padding"), QString::number(std::llround(k.balkenRand)) + QStringLiteral(" px"), k.balkenRand, 0, 200,
        [this](double v) { aendern([r = ueGanz(v)](AusgabeKonfig& x) { x.balkenRand = r; }); });
}

void _AusgabeEinstellungen::sprachenZeigen(const AusgabeKonfig& k) {
    const AppLocalizations& tr = AppLocalizations::of(this);
    auto w = [&tr](const char* de, const char* en) { return tr.waehle(QString::fromUtf8(de), QString::fromUtf8(en)); };
    ueText(spracheLabel_, w("Sprache auf diesem Ausgang", "Language on this output"));
    ueFarbe(spracheLabel_, ua::mittel());
    // The values are the enum's numbers, converted back in the callback as in the mode choice.
    sprache_->setzen({{int(TitelSprache::erste), w("Erste", "First"), std::nullopt},
                      {int(TitelSprache::zweite), w("Zweite", "Second"), std::nullopt},
                      {int(TitelSprache::beide), w("Beide", "Both"), std::nullopt}},
                     int(k.sprache), [this](const QVariant& v) {
                         const auto s = TitelSprache(v.toInt());
                         aendern([s](AusgabeKonfig& x) { x.sprache = s; });
                     });
    // Appears when the second language is asked for, alone or together with the first, and no
    // title has a line of it. With the first language selected the check ends at the first
    // condition and the titles are not searched.
    const bool hinweis = k.sprache != TitelSprache::erste && !ueHatZweiteSprache(ansicht_.dienst().titel());
    sprachHinweis_->setVisible(hinweis);
    if (hinweis)
        sprachHinweis_->setzen(
            w("Die Titel haben noch keine zweite Sprache, deshalb erscheint davon nichts. Unter Bearbeiten „Zweite "
              "Sprache“ einschalten und die Übersetzung unter jede Zeile schreiben.",
              "The titles have no second language yet, so nothing of it appears. In Edit, turn on “Second language” "
              "and write the translation under each line."),
            ua::warnung(), w("Zu Bearbeiten", "Go to Edit"), [this] { ansicht_.zuBearbeitenMelden(); });
    // A share stored as a fraction and shown in percent: 0.7 reads 70 %. The slider goes up to
    // 120, so the second language may be larger than the first.
    regler_[QStringLiteral("zweiteGroesse")]->setzen(
        w("Größe der zweiten Sprache", "Size of the second language"),
        QString::number(std::llround(k.zweiteGroesse * 100)) + QStringLiteral(" %"), k.zweiteGroesse * 100, 40, 120,
        [this](double v) { aendern([g = ueProzent(v)](AusgabeKonfig& x) { x.zweiteGroesse = g; }); });
    farben_[QStringLiteral("zweiteFarbe")]->setzen(w("Farbe der zweiten Sprache", "Color of the second language"),
                                                   k.zweiteFarbe,
                                                   [this](uint32_t c) { aendern([c](AusgabeKonfig& x) { x.zweiteFarbe = c; }); });
    schalter_[QStringLiteral("zweiteKursiv")]->setzen(
        w("Zweite Sprache kursiv", "Second language in italics"), k.zweiteKursiv,
        [this](bool an) { aendern([an](AusgabeKonfig& x) { x.zweiteKursiv = an; }); });
    ueText(rollenLabel_, w("Wenn mehrere gleichzeitig singen", "When several sing at once"));
    ueFarbe(rollenLabel_, ua::mittel());
    // The two switches below stay visible for each of these four choices, unlike the rows of the
    // box in the colour section.
    rollen_->setzen({{int(RollenAnzeige::vorne), w("Name vorne", "Name in front"), std::nullopt},
                     {int(RollenAnzeige::nebeneinander), w("Nebeneinander", "Side by side"), std::nullopt},
                     {int(RollenAnzeige::farbe), w("Nur Farbe", "Color only"), std::nullopt},
                     {int(RollenAnzeige::aus), w("Ohne Namen", "No names"), std::nullopt}},
                    int(k.rollen), [this](const QVariant& v) {
                        const auto r = RollenAnzeige(v.toInt());
                        aendern([r](AusgabeKonfig& x) { x.rollen = r; });
                    });
    schalter_[QStringLiteral("rolleAllein")]->setzen(
        w("Auch wenn nur eine Stimme singt", "Also when only one voice sings"), k.rolleAllein,
        [this](bool an) { aendern([an](AusgabeKonfig& x) { x.rolleAllein = an; }); });
    schalter_[QStringLiteral("rollenFarbig")]->setzen(
        w("Rollenfarben verwenden", "Use role colors"), k.rollenFarbig,
        [this](bool an) { aendern([an](AusgabeKonfig& x) { x.rollenFarbig = an; }); });
}

}  // namespace kulisso
