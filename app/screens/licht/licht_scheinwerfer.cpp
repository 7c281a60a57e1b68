/*
 * Draws and edits the list of fixtures and imports device tables into it. Rows hold no fixture
 * data: the list makes a _FixtureRow, binds it to an id through zeigen, and each edit goes from a
 * cell's callback to the state's operations under the id bound at that moment. A production change
 * leads back to aufbauen, which refreshes the frame when language or width class changed and hands
 * the list new entries. Heading and rows share one set of column widths and stretch shares that
 * must stay in step. The import runs from the file choice through a worker thread to eingelesen,
 * which alone touches the state.
 */
#include "screens/licht/licht_scheinwerfer.h"

#include "l10n/app_localizations.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "utils/austausch/lese_fehler.h"
#include "utils/dateien/eingabe_lesen.h"
#include "utils/dateien/speichern.h"
#include "utils/technik/zuege.h"
#include "utils/ton_video/utf8_datei.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/gewerk/haus_vorlagen.h"
#include "views/gewerk/listen_teile.h"
#include "views/gewerk/wahl.h"
#include "views/gewerk/zelle.h"
#include "views/dialoge/hinweise.h"
#include "views/dialoge/lese_fortschritt.h"
#include "views/stil/icons.h"
#include "views/knoepfe/knoepfe.h"
#include "views/anordnung/scrollende_leiste.h"
#include "views/listen/sicht_liste.h"
#include "views/stil/theme.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPromise>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace kulisso {

namespace ops = AppStateFixtureOps;

namespace {

// Rows, heading and button bar use the same side margin, and rows and heading the same column gap;
// without that the headings would not stand over their columns.
constexpr int kRand = 18;
constexpr int kSpaltenLuecke = 8;
constexpr int kZeilenHoehe = 48;
// The kind given to each list entry; zeile() must look rows up under the same kind.
constexpr int kArtZeile = 1;

// The dot before a place that names a bar: the bar's colour, or for a wing the grey of
// the theme (chosen when painted, so a theme switch needs no rebuild).
class BalkenPunkt : public QWidget {
public:
    explicit BalkenPunkt(QWidget* parent) : QWidget(parent) { setFixedSize(8, 8); }
    // Without a colour the dot is hidden, so gasse only matters when farbe is set.
    void setzen(std::optional<QColor> farbe, bool gasse) {
        farbe_ = farbe;
        gasse_ = gasse;
        setVisible(farbe.has_value());
        update();
    }
    // The colour to paint now. A wing's own colour is ignored in favour of the theme's grey, but
    // it must still be set, since an empty farbe_ means no dot at all.
    std::optional<QColor> farbe() const {
        if (!farbe_) return std::nullopt;
        return gasse_ ? gewerkFarbe(0xFF8E8D88, 0xFF5F5E5A) : *farbe_;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!farbe()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(*farbe());
        p.drawEllipse(QRectF(rect()));
    }

private:
    // Empty when the place names no bar.
    std::optional<QColor> farbe_;
    bool gasse_ = false;
};

// A cell's flexible column: its share follows the stretch factor alone.
void flexibel(QWidget* w) { w->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); }

}  // namespace

// ---- Row ---------------------------------------------------------------------------------

_FixtureRow::_FixtureRow(AppState& state, const QColor& farbe, QWidget* parent) : QWidget(parent), state_(state) {
    // The cells start empty and get their texts in zeigen. Their callbacks capture the row and
    // read id_ when they run, so a row bound to another fixture writes to that one without new
    // connections.
    zeile_ = new QHBoxLayout(this);
    zeile_->setContentsMargins(kRand, 4, kRand, 4);
    zeile_->setSpacing(kSpaltenLuecke);

    adresse_ = new _Cell({}, [this](const QString& t) { ops::updateFixture(state_, id_, {.adresse = t}); },
                         {.mittig = true});
    adresse_->setFixedWidth(76);
    QFont nummerStil = schrift(14, QFont::ExtraBold);
    nummer_ = new _Cell({}, [this](const QString& t) { ops::updateFixture(state_, id_, {.channel = t}); },
                        {.mittig = true, .textStil = nummerStil});
    nummer_->setFixedWidth(76);
    // Only the text colour of the palette is replaced, with the department's colour handed in by
    // the view.
    QPalette pal = nummer_->zeile()->palette();
    pal.setColor(QPalette::Text, farbe);
    nummer_->zeile()->setPalette(pal);
    // Name and type are one text here: what the cell holds becomes the name.
    name_ = new _Cell({}, [this](const QString& t) {
        ops::updateFixture(state_, id_, {.name = t, .type = QString()});
    });
    // The header knows punkt_ only as a QWidget because BalkenPunkt is local to this source.
    // zeigen and punktFarbe cast it back, so it must be created as a BalkenPunkt here.
    punkt_ = new BalkenPunkt(nullptr);
    ort_ = new _Cell({}, [this](const QString& t) { ops::updateFixture(state_, id_, {.position = t}); },
                     {.praefix = punkt_});
    // The three fields are made with an empty id and receive the real one in zeigen. Their widths
    // of 78, 56 and 56 are repeated in the list of kopfBauen.
    seite_ = new _SeitenWahl(state_, {}, true, false);
    seite_->setFixedWidth(78);
    abstand_ = new _MeterFeld(state_, {}, false);
    abstand_->setFixedWidth(56);
    seil_ = new _MeterFeld(state_, {}, true);
    seil_->setFixedWidth(56);
    zusatz_ = new _Cell({}, [this](const QString& t) { ops::fixturePlatzSetzen(state_, id_, {.zusatz = t}); });
    ausrichtung_ = new _Cell({}, [this](const QString& t) { ops::updateFixture(state_, id_, {.orientation = t}); });
    for (QWidget* w : {static_cast<QWidget*>(name_), static_cast<QWidget*>(ort_), static_cast<QWidget*>(zusatz_),
                       static_cast<QWidget*>(ausrichtung_)})
        flexibel(w);

    // The button sits centred in a box of fixed width; the heading keeps 36 px free at its end for
    // this box.
    loeschen_ = new QWidget;
    loeschen_->setFixedWidth(36);
    auto* ll = new QHBoxLayout(loeschen_);
    ll->setContentsMargins(0, 0, 0, 0);
    auto* knopf = _deleteBtn(AppLocalizations::of(this).waehle(QStringLiteral("Scheinwerfer löschen"),
                                                               QStringLiteral("Delete fixture")),
                             [this] { state_.deleteFixture(id_); });
    ll->addWidget(knopf, 0, Qt::AlignCenter);

    // This order is the column order. The heading's labels and texts are indexed by it, so a
    // column moved here has to move in kopfBauen as well.
    for (QWidget* w : {static_cast<QWidget*>(adresse_), static_cast<QWidget*>(nummer_), static_cast<QWidget*>(name_),
                       static_cast<QWidget*>(ort_), static_cast<QWidget*>(seite_), static_cast<QWidget*>(abstand_),
                       static_cast<QWidget*>(seil_), static_cast<QWidget*>(zusatz_),
                       static_cast<QWidget*>(ausrichtung_), loeschen_})
        zeile_->addWidget(w);
    // Must come after the cells were added: a stretch factor can only be set for a widget the
    // layout already holds, and showing a widget that has no parent yet would open it as a window.
    spaltenSetzen();
}

// Hidden widgets take no room in the layout, so only the visible shares count. Wide, name, place,
// note and orientation divide the free width 3:2:2:2, the name getting 3 of 9 parts; narrow, name,
// place and orientation divide it 4:3:3.
void _FixtureRow::spaltenSetzen() {
    seite_->setVisible(breit_);
    abstand_->setVisible(breit_);
    seil_->setVisible(breit_);
    zusatz_->setVisible(breit_);
    zeile_->setStretchFactor(name_, breit_ ? 3 : 4);
    zeile_->setStretchFactor(ort_, breit_ ? 2 : 3);
    zeile_->setStretchFactor(zusatz_, 2);
    zeile_->setStretchFactor(ausrichtung_, breit_ ? 2 : 3);
}

// Binds the row to a fixture, whether it is new or showed another one before. The columns are laid
// out only when the width class differs, while names and texts are set each time.
void _FixtureRow::zeigen(const QString& id, bool breit) {
    if (breit != breit_) {
        breit_ = breit;
        spaltenSetzen();
    }
    // From here on the cells' callbacks and the delete button act on the new fixture.
    id_ = id;
    // The object names carry the id, so they have to follow each rebinding.
    setObjectName(QStringLiteral("fixture-") + id);
    adresse_->setObjectName(QStringLiteral("fixture-adresse-") + id);
    nummer_->setObjectName(QStringLiteral("fixture-nr-") + id);
    name_->setObjectName(QStringLiteral("fixture-name-") + id);
    ort_->setObjectName(QStringLiteral("fixture-ort-") + id);
    zusatz_->setObjectName(QStringLiteral("fixture-zusatz-") + id);
    ausrichtung_->setObjectName(QStringLiteral("fixture-ausrichtung-") + id);
    loeschen_->setObjectName(QStringLiteral("fixture-loeschen-") + id);
    seite_->zeigen(id);
    abstand_->zeigen(id);
    seil_->zeigen(id);

    // With no fixture of that id the row keeps the texts it had; only the id and the object names
    // have changed.
    const Fixture* f = fixtureMitId(state_, id);
    if (!f) return;
    adresse_->setZellText(f->adresse);
    nummer_->setZellText(f->channel);
    // The cell shows the combined designation, yet an edit stores it as the name and empties the
    // type.
    name_->setZellText(f->bezeichnung());
    ort_->setZellText(f->position);
    zusatz_->setZellText(f->zusatz);
    ausrichtung_->setZellText(f->orientation);
    const Production* p = state_.currentProduction();
    // The place is free text; zug stays null when there is no production or the text leads to no
    // bar, and the dot then disappears.
    const Zug* zug = p ? zugZumOrt(*p, f->position) : nullptr;
    // The bar's colour is a number with the alpha in its top byte, which fromRgba keeps.
    static_cast<BalkenPunkt*>(punkt_)->setzen(zug ? std::optional(QColor::fromRgba(quint32(zug->farbe))) : std::nullopt,
                                              zug && zug->gasse);
}

std::optional<QColor> _FixtureRow::punktFarbe() const { return static_cast<BalkenPunkt*>(punkt_)->farbe(); }

// ---- List --------------------------------------------------------------------------------

_ScheinwerferView::_ScheinwerferView(AppState& state, QWidget* parent)
    : StandAnsicht(parent), state_(state), farbe_(QColor::fromRgba(quint32(gewerkFarbe(QStringLiteral("licht"))))) {
    // Four areas stand one above the other. The empty note and the list both have stretch 1, and
    // aufbauen shows just one of them, which then fills the space between heading and buttons.
    setObjectName(QStringLiteral("scheinwerfer-liste"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);

    kopf_ = new QWidget(this);
    kopf_->setObjectName(QStringLiteral("scheinwerfer-kopf"));
    kopfZeile_ = new QHBoxLayout(kopf_);
    kopfZeile_->setContentsMargins(kRand, 10, kRand, 4);
    kopfZeile_->setSpacing(kSpaltenLuecke);
    l->addWidget(kopf_);

    // A lasting holder for the empty note, which rahmenBauen deletes and makes again; the note's
    // position in the column stays fixed that way. leistePlatz_ does the same for the button bar.
    leerPlatz_ = new QWidget(this);
    auto* lp = new QVBoxLayout(leerPlatz_);
    lp->setContentsMargins(0, 0, 0, 0);
    l->addWidget(leerPlatz_, 1);

    // The first function makes a blank row, the second binds it to an entry. breit_ is read at
    // binding time, so a row bound after a width change gets the present class.
    liste_ = new SichtListe([this](const SichtListe::Eintrag&) -> QWidget* { return new _FixtureRow(state_, farbe_); },
                            [this](QWidget* w, const SichtListe::Eintrag& e) {
                                static_cast<_FixtureRow*>(w)->zeigen(e.schluessel, breit_);
                            },
                            this);
    liste_->setObjectName(QStringLiteral("scheinwerfer-zeilen"));
    l->addWidget(liste_, 1);

    leistePlatz_ = new QWidget(this);
    auto* lb = new QVBoxLayout(leistePlatz_);
    lb->setContentsMargins(0, 6, 0, 10);
    l->addWidget(leistePlatz_);

    folgen(&state_, &AppState::changed, Aenderung::Produktion);
}

// The cast holds because the list's factory makes nothing but _FixtureRow.
_FixtureRow* _ScheinwerferView::zeile(const QString& id) const {
    return static_cast<_FixtureRow*>(liste_->zeile(kArtZeile, id));
}

void _ScheinwerferView::kopfBauen() {
    // The heading's labels are made once, in the order of a row's cells; a width or
    // language change sets their texts, shows or hides the wide ones and sets the shares.
    if (kopfLabels_.isEmpty()) {
        // One entry per cell of a row, the delete box excepted: a number is a fixed width, 0 a
        // flexible column. The numbers must equal the fixed widths set in the row's constructor.
        const QList<int> fest{76, 76, 0, 0, 78, 56, 56, 0, 0};
        for (int breite : fest) {
            QLabel* k = _colLabel({}, breite ? 0 : 1, kopfZeile_);
            if (breite) {
                k->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
                k->setFixedWidth(breite);
                k->setAlignment(Qt::AlignCenter);
            }
            kopfLabels_ << k;
        }
        // Stands for the row's delete box, which has no heading.
        kopfZeile_->addSpacing(36);
    }
    const AppLocalizations& l = AppLocalizations::of(this);
    // Paired with the labels by index, so it needs as many texts as fest has entries, in the same
    // order.
    const QStringList texte{l.waehle(QStringLiteral("ADRESSE"), QStringLiteral("ADDRESS")),
                            QStringLiteral("FIXTURE"),
                            l.waehle(QStringLiteral("BEZEICHNUNG"), QStringLiteral("NAME")),
                            l.waehle(QStringLiteral("ORT / ZUG"), QStringLiteral("POSITION / BAR")),
                            l.waehle(QStringLiteral("SEITE"), QStringLiteral("SIDE")),
                            l.waehle(QStringLiteral("AB M"), QStringLiteral("FROM C")),
                            l.waehle(QStringLiteral("SEIL"), QStringLiteral("CABLE")),
                            l.waehle(QStringLiteral("ZUSATZ"), QStringLiteral("NOTE")),
                            l.waehle(QStringLiteral("AUSRICHTUNG / FOKUS"), QStringLiteral("ORIENTATION / FOCUS"))};
    for (int i = 0; i < kopfLabels_.size(); ++i) {
        kopfLabels_[i]->setText(texte[i]);
        // Side, distance, cable and note, at 4 to 7, are shown only in the wide list; the rest
        // stays in both.
        kopfLabels_[i]->setVisible(breit_ || i < 4 || i == 8);
    }
    // The same shares as in _FixtureRow::spaltenSetzen. Changing one place alone would shift the
    // headings against the columns below.
    kopfZeile_->setStretchFactor(kopfLabels_[2], breit_ ? 3 : 4);
    kopfZeile_->setStretchFactor(kopfLabels_[3], breit_ ? 2 : 3);
    kopfZeile_->setStretchFactor(kopfLabels_[7], 2);
    kopfZeile_->setStretchFactor(kopfLabels_[8], breit_ ? 2 : 3);
}

// Makes the parts whose texts depend on the language. It records that language and sets gerahmt_,
// by which aufbauen tells whether it has to run again. breit_ must be set before the call, since
// kopfBauen reads it.
void _ScheinwerferView::rahmenBauen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    englisch_ = l.istEnglisch();
    gerahmt_ = true;
    kopfBauen();

    // Null on the first run, which delete accepts. A deleted widget leaves its layout by itself,
    // so the new one takes the empty place.
    delete leer_;
    leer_ = _emptyState(ic::lightbulb_outline, l.waehle(QStringLiteral("Noch keine Scheinwerfer"), QStringLiteral("No fixtures yet")),
                        l.waehle(QStringLiteral("Unten Scheinwerfer hinzufügen oder über „CSV importieren“ eine Geräteliste laden."),
                                 QStringLiteral("Add fixtures below or load a device list via “Import CSV”.")));
    leerPlatz_->layout()->addWidget(leer_);

    delete leiste_;
    auto* zeile = new QWidget;
    auto* z = new QHBoxLayout(zeile);
    z->setContentsMargins(kRand, 0, kRand, 0);
    z->setSpacing(10);
    PillButton* neu = _addButton(l.waehle(QStringLiteral("Scheinwerfer hinzufügen"), QStringLiteral("Add fixture")),
                                 [this] { state_.addFixture(); });
    neu->setObjectName(QStringLiteral("scheinwerfer-neu"));
    z->addWidget(neu);
    const QString importText = l.waehle(QStringLiteral("CSV importieren"), QStringLiteral("Import CSV"));
    auto* import = new IoButton(ic::file_upload, importText, importText, false, [this] { _importFixtureCsv(); });
    import->setObjectName(QStringLiteral("scheinwerfer-import"));
    z->addWidget(import);
    z->addStretch(1);
    z->addWidget(new _HouseBar(state_, QStringLiteral("licht"), l.waehle(QStringLiteral("Scheinwerfer"), QStringLiteral("Fixtures"))));
    leiste_ = new ScrollendeLeiste(zeile);
    leistePlatz_->layout()->addWidget(leiste_);
}

// The first build and a language switch make the whole frame, a crossing of the width limit only
// the heading; the entries are made anew in each case.
void _ScheinwerferView::aufbauen() {
    const bool breit = width() >= kBreitAb;
    if (!gerahmt_ || englisch_ != AppLocalizations::of(this).istEnglisch()) {
        // Set before the frame is built, because the heading takes its columns from it.
        breit_ = breit;
        rahmenBauen();
    } else if (breit != breit_) {
        breit_ = breit;
        kopfBauen();
    }
    const Production* p = state_.currentProduction();
    QVector<SichtListe::Eintrag> zeilen;
    if (p) {
        zeilen.reserve(p->fixtures.size());
        for (const Fixture& f : p->fixtures)
            zeilen.append({.schluessel = f.id, .art = kArtZeile, .hoehe = kZeilenHoehe});
    }
    // Asked before the entries are moved into the list below.
    const bool leer = zeilen.isEmpty();
    leerPlatz_->setVisible(leer);
    liste_->setVisible(!leer);
    liste_->setEintraege(std::move(zeilen));
}

// Acts only when the width crosses kBreitAb: from 880 to 920 px the columns change, from 880 to
// 899 px nothing happens. Before the first build it leaves all to aufbauen, which measures the
// width itself.
void _ScheinwerferView::resizeEvent(QResizeEvent* e) {
    StandAnsicht::resizeEvent(e);
    const bool breit = width() >= kBreitAb;
    if (breit == breit_ || !gerahmt_) return;
    breit_ = breit;
    kopfBauen();
    // The entries stay the same, but a row learns its width class only through zeigen, so the
    // built rows must be bound again.
    liste_->zeilenAuffrischen();
}

// ---- Import ------------------------------------------------------------------------------

void _ScheinwerferView::hinweis(const QString& text, int dauerMs) {
    // Without a notice host above this view the text is dropped.
    if (HinweisHost* host = HinweisHost::von(this)) host->zeigen({.text = text, .dauerMs = dauerMs});
}

void _ScheinwerferView::_importFixtureCsv() {
    const AppLocalizations& l = AppLocalizations::of(this);
    const std::optional<QString> pfad = dateiZumOeffnenWaehlen(
        this, l.waehle(QStringLiteral("CSV importieren"), QStringLiteral("Import CSV")),
        {QStringLiteral("csv"), QStringLiteral("txt"), QStringLiteral("tsv")});
    // The file dialog was cancelled.
    if (!pfad || pfad->isEmpty()) return;
    // Read and split off the GUI thread, within the table bounds; a view gone by then
    // takes its watcher and the answer along.
    auto* w = new QFutureWatcher<Lesung>(this);
    // Connected before setFuture, so even a very quick read cannot finish unheard. The watcher is
    // sending this signal and may only be deleted later; its result can still be read here.
    connect(w, &QFutureWatcher<Lesung>::finished, this, [this, w] {
        w->deleteLater();
        eingelesen(w->result());
    });
    // The worker gets its own copy of the path and touches neither widgets nor state. All it
    // learns travels back in the Lesung.
    w->setFuture(QtConcurrent::run([pfad = *pfad](QPromise<Lesung>& versprechen) {
        versprechen.setProgressRange(0, 100);
        Lesung r;
        // Reading and splitting take the first 90 %, making the fixtures the rest.
        r.tabelle = utf8TabelleLesen(pfad, true, {}, [&versprechen](int anteil) {
            eingabeAbbruchPruefen();
            // Scales the reader's share to the first part of the bar: 50 becomes 45, 100 becomes
            // 90.
            versprechen.setProgressValue(anteil * 9 / 10);
        });
        // A console export skips this step, since eingelesen hands its raw rows to the state.
        if (r.tabelle.zeilen && !r.tabelle.eos) {
            try {
                r.scheinwerfer = scheinwerferAusTabelle(*r.tabelle.zeilen, [&versprechen](int anteil) {
                    eingabeAbbruchPruefen();
                    // Continues from 90: a share of 50 gives 95, 100 gives 100.
                    versprechen.setProgressValue(90 + anteil / 10);
                });
            } catch (const std::exception& e) {
                // Missing rows are the sign of failure that eingelesen checks first. The message
                // is stored in both languages because the choice between them is made later, on
                // the GUI thread.
                r.tabelle.zeilen.reset();
                r.tabelle.fehlerDe = fehlerText(e, false);
                r.tabelle.fehlerEn = fehlerText(e, true);
            }
        }
        versprechen.addResult(std::move(r));
    }));
    leseFortschrittZeigen(this, *pfad, w);
}

// Runs on the GUI thread and sorts the outcome: no rows means an error notice, a console export
// goes to its own loader, and a plain table is imported, after a question if fixtures already
// exist.
void _ScheinwerferView::eingelesen(const Lesung& lesung) {
    const AppLocalizations& l = AppLocalizations::of(this);
    const TabellenLesung& t = lesung.tabelle;
    if (!t.zeilen) {
        hinweis(l.waehle(QStringLiteral("Datei konnte nicht gelesen werden: ") + t.fehlerDe,
                         QStringLiteral("The file could not be read: ") + t.fehlerEn),
                HinweisHost::kStandardDauerMs);
        return;
    }
    if (t.eos) {
        ops::loadEosCsv(state_, *t.zeilen);
        hinweis(l.waehle(QStringLiteral("Eos-Export geladen, zu sehen unter Checklisten bei „Aktive Kreise“. In der "
                                        "Scheinwerferliste kamen nur fehlende Kanäle dazu."),
                         QStringLiteral("Eos export loaded, see “Active circuits” under Checklists. Only missing "
                                        "channels were added to the fixture list.")),
                3000);
        return;
    }
    // Shared by the direct import and the one after the question. The count returned by
    // importFixtures decides the notice, so a table without a usable row is reported instead of
    // passing silently.
    auto einlesen = [this](const ScheinwerferTabelle& tabelle, bool ersetzen) {
        const AppLocalizations& l = AppLocalizations::of(this);
        const int n = ops::importFixtures(state_, tabelle, ersetzen);
        if (n < 1)
            hinweis(l.waehle(QStringLiteral("Keine Zeilen erkannt: Spaltenüberschriften prüfen"),
                             QStringLiteral("No rows detected, check column headers")),
                    3000);
        else
            hinweis(l.anzahl(n, QStringLiteral("%1 Scheinwerfer importiert"), QStringLiteral("%1 Scheinwerfer importiert"),
                             QStringLiteral("%1 fixture imported"), QStringLiteral("%1 fixtures imported")),
                    3000);
    };
    const Production* p = state_.currentProduction();
    // With no fixtures there is nothing to append to or replace, so the question is left out.
    if (!p || p->fixtures.isEmpty()) {
        einlesen(lesung.scheinwerfer, true);
        return;
    }
    // The question is this view's child: a view gone before the answer asks nothing more.
    _askAppendReplace(this, l.waehle(QStringLiteral("Es sind bereits Scheinwerfer vorhanden."), QStringLiteral("Fixtures already exist.")),
                      [einlesen, z = lesung.scheinwerfer](std::optional<QString> antwort) {
                          // Closing the question or cancelling imports nothing; of the other
                          // answers only "replace" replaces and the rest append. The table was
                          // copied into z because lesung does not outlive this method.
                          if (!antwort || *antwort == u"cancel") return;
                          einlesen(z, *antwort == u"replace");
                      });
}

}  // namespace kulisso
