/*
 * Shows one evening's report as an editable form and writes what is entered into the report held
 * by `AppState`, found again by key at each use. Input takes one of two paths: `_struct` changes
 * the report, builds the form anew and then notifies, while `_quiet` stores typed text and
 * rebuilds only on request. `_aufbauen` replaces the whole content, so the section builders hand
 * over fresh widgets whose closures find their row by index or contact id. `zu_` keeps the closing
 * step from running twice, and the PDF export finishes after its click and answers through
 * notices.
 */
#include "screens/berichte/show_report_screen.h"

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "models/production.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "providers/geteilt/eingabe_lauf.h"
#include "utils/berichte/abendbericht.h"
#include "utils/berichte/show_report_pdf.h"
#include "utils/austausch/lese_fehler.h"
#include "utils/dateien/dateiname.h"
#include "utils/dateien/speichern.h"
#include "utils/host/zustellen.h"
#include "views/anordnung/fliess_layout.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/icons.h"
#include "views/knoepfe/knoepfe.h"
#include "views/dialoge/signature_pad.h"
#include "views/felder/eingabe_wache.h"
#include "views/stil/theme.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// Marks the good state on this screen: a signed signature field and the chip of a guest in the
// cast.
const QColor kGruen(0x1D, 0x9E, 0x75);

// Turns the three parts of a stored date round for display, so "a-b-c" reads "c.b.a". The parts
// are not checked for being numbers. Text with any other count of parts, such as a date typed
// halfway, comes back as it is.
QString datumAnzeige(const QString& datum) {
    const QStringList t = datum.split(QLatin1Char('-'));
    return t.size() == 3 ? t[2] + QLatin1Char('.') + t[1] + QLatin1Char('.') + t[0] : datum;
}

// Size and weight go through the font and the colour through a style sheet. Without a colour no
// style sheet is set, and the label follows the palette.
QLabel* label(const QString& text, QWidget* parent, int px = 13, bool fett = false, std::optional<QColor> farbe = {}) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPixelSize(px);
    f.setBold(fett);
    l->setFont(f);
    if (farbe) l->setStyleSheet(QStringLiteral("color: %1;").arg(farbe->name()));
    return l;
}

// The menu opens on the first press, since the button has no action of its own. The caller
// attaches the menu and should make it a child of the button, so that both go together at the next
// rebuild.
QToolButton* menueKnopf(const QString& text, const QString& tooltip, QWidget* parent) {
    auto* k = new QToolButton(parent);
    k->setText(text);
    k->setToolTip(tooltip);
    k->setPopupMode(QToolButton::InstantPopup);
    k->setAutoRaise(true);
    return k;
}


}  // namespace

// The first half of each pair is the code stored in the report, the second its label in the
// current language. Codes must therefore stay the same across languages, and the order here is the
// order of the menu and of the add buttons. A new code also needs a branch in `incidentFarbe`, or
// it shows in the fallback grey.
QList<std::pair<QString, QString>> incidentCategories(const AppLocalizations& l) {
    return {{QStringLiteral("technik"), l.waehle(QStringLiteral("Technische Störung"), QStringLiteral("Technical fault"))},
            {QStringLiteral("kunst"), l.waehle(QStringLiteral("Künstlerischer Vorfall"), QStringLiteral("Artistic incident"))},
            {QStringLiteral("medizin"), l.waehle(QStringLiteral("Medizinischer Vorfall"), QStringLiteral("Medical incident"))},
            {QStringLiteral("publikum"), l.waehle(QStringLiteral("Publikumsreaktion"), QStringLiteral("Audience reaction"))},
            {QStringLiteral("sonst"), l.waehle(QStringLiteral("Sonstiges"), QStringLiteral("Other"))}};
}

// Works on the stored code, not on the translated label. "sonst" has no branch of its own and
// shares the last colour with codes this list does not know, so a report holding an unfamiliar
// category still draws.
QColor incidentFarbe(const QString& k) {
    if (k == u"technik") return QColor(0xE0, 0x85, 0x7A);
    if (k == u"kunst") return QColor(0x6A, 0xA0, 0xFF);
    if (k == u"medizin") return QColor(0xE0, 0x52, 0x52);
    if (k == u"publikum") return QColor(0xF0, 0xA0, 0x20);
    return QColor(0x9A, 0xA0, 0xAA);
}

// The date is free text, so each run of characters other than digits becomes one hyphen: "7. 5."
// turns into "7-5-". The copy is needed because `replace` works in place and the parameter is
// const. Production and date are joined by an underscore, and the finished name passes through
// `erlaubterDateiname` with its ending already on.
QString abendberichtDateiname(const QString& produktion, const QString& datum, const QString& praefix) {
    static const QRegularExpression keineZiffer(QStringLiteral("[^0-9]+"));
    return erlaubterDateiname(praefix + dateinamenTeil(produktion) + QLatin1Char('_') +
                              QString(datum).replace(keineZiffer, QStringLiteral("-")) + QStringLiteral(".pdf"));
}

// `state` is kept by reference and must outlive the screen, since the destructor still writes
// through it. `spalte_` has to exist before the first build, which adds the content to it. If the
// key finds no report, `_aufbauen` returns early and the screen stays empty.
ShowReportScreen::ShowReportScreen(AppState& state, BerichtSchluessel schluessel, QWidget* parent)
    : QWidget(parent), state_(state), schluessel_(std::move(schluessel)) {
    setObjectName(QStringLiteral("abendbericht"));
    setAutoFillBackground(true);
    spalte_ = new QVBoxLayout(this);
    spalte_->setContentsMargins(0, 0, 0, 0);
    spalte_->setSpacing(0);
    _aufbauen();
}

ShowReportScreen::~ShowReportScreen() {
    // Gone without its back button (the window or the program closing): stamped and
    // saved, but no notice, which would reach screens torn down beside this one.
    if (!zu_) AppStateReportOps::reportEdited(state_, schluessel_);
}

// Accepting the event stops it here. Qt would otherwise pass a key that no field used on to the
// parent widget, where it could set off something behind the report.
void ShowReportScreen::keyPressEvent(QKeyEvent* e) { e->accept(); }

void ShowReportScreen::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // The labels are fixed when they are built, so another language needs a new build. Without
    // `inhalt_` there is nothing to translate yet, and a screen already closing is left alone.
    if (e->type() == QEvent::LanguageChange && inhalt_ && !zu_) _aufbauen();
}

// Callers fetch the pointer anew for each change and do not store it, because the report can be
// moved or removed while the screen is open. Null means that the key no longer finds one.
ShowReport* ShowReportScreen::bericht() { return AppStateReportOps::bericht(state_, schluessel_); }

void ShowReportScreen::schliessen() {
    if (zu_) return;
    // Set before the save and the signal, because both can lead back into this screen. A second
    // call then returns at once, and the destructor sees that the report has already been stamped.
    zu_ = true;
    AppStateReportOps::touchShowReport(state_, schluessel_);
    emit geschlossen();
}

// For changes that alter which widgets are shown: rows added or removed, ticks, and values picked
// from a menu. `aenderung` runs before this returns, so the closures passed in may capture the
// caller's locals by reference. If the report is gone, the change is dropped and the screen
// closes.
void ShowReportScreen::_struct(const std::function<void(ShowReport&)>& aenderung) {
    ShowReport* b = bericht();
    if (!b) {
        schliessen();
        return;
    }
    aenderung(*b);
    // The rebuild comes before the notice, so whoever is notified meets a screen that already
    // shows the new state. `b` is not used after this point.
    _aufbauen();
    AppStateReportOps::touchShowReport(state_, schluessel_);
}

// For text being typed: the report is stamped and saved, but the rest of the program is not
// notified under each key. Leaving the widgets in place also keeps the cursor and the undo history
// of the field. `neuBauen` is for values that other parts of the screen display, such as the date
// in both headings.
void ShowReportScreen::_quiet(const std::function<void(ShowReport&)>& aenderung, bool neuBauen) {
    ShowReport* b = bericht();
    if (!b) {
        schliessen();
        return;
    }
    aenderung(*b);
    AppStateReportOps::reportEdited(state_, schluessel_);
    if (neuBauen) _aufbauen();
}

// Throws the old content away and builds all sections from the report as it is now. Focus and
// scroll position have to be read before the old widgets are hidden, and are put back once the new
// ones stand. Without a report the old content stays up, and the next edit closes the screen.
void ShowReportScreen::_aufbauen() {
    const ShowReport* b = bericht();
    if (!b) return;
    // Counts the builds that really take place; a call without a report has returned above.
    ++aufbauten_;
    // The field being typed in keeps its place: a rebuild restores the focus by name.
    QString fokusName;
    // `focusWidget()` also returns a field while the window itself is inactive, so the place
    // survives a rebuild made in the background. The cast leaves out buttons, check boxes and the
    // remarks field, and for those no name is remembered.
    int fokusStelle = -1;
    if (auto* f = qobject_cast<QLineEdit*>(focusWidget()); f && isAncestorOf(f)) {
        fokusName = f->objectName();
        fokusStelle = f->cursorPosition();
    }
    int scroll = 0;
    if (inhalt_) {
        // The remarks box is a `QPlainTextEdit`, which is no `QScrollArea`, so this search finds
        // the page's own scroll area.
        if (auto* s = inhalt_->findChild<QScrollArea*>()) scroll = s->verticalScrollBar() ? s->verticalScrollBar()->value() : 0;
        inhalt_->hide();
        // The rebuild is often started by a click on a widget inside the old content, whose signal
        // is still running. Deleting at once would destroy the sender and the closure being
        // executed, so the old tree is hidden now and deleted when control is back in the event
        // loop.
        inhalt_->deleteLater();
    }
    const ShowReport bericht = *b;  // what this build shows
    // The builders below create their widgets with the screen as parent. Adding them to a layout
    // under `inhalt_` moves them there, so the next rebuild removes them by deleting this one
    // widget.
    inhalt_ = new QWidget(this);
    auto* aussen = new QVBoxLayout(inhalt_);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->setSpacing(0);
    aussen->addWidget(_topBar(bericht));
    auto* scrollen = new QScrollArea(inhalt_);
    scrollen->setWidgetResizable(true);
    scrollen->setFrameShape(QFrame::NoFrame);
    auto* seite = new QWidget(scrollen);
    auto* seiteZeile = new QHBoxLayout(seite);
    auto* column = new QWidget(seite);
    // The column takes nearly all the width through its factor of 100 until it reaches this limit,
    // and the two stretches then share the rest and centre it. On a page 1000 pixels wide 240 are
    // left over, about 120 on each side.
    column->setMaximumWidth(760);
    auto* c = new QVBoxLayout(column);
    c->setContentsMargins(20, 16, 20, 32);
    c->setSpacing(14);
    seiteZeile->addStretch(1);
    seiteZeile->addWidget(column, 100);
    seiteZeile->addStretch(1);

    const AppLocalizations& l = AppLocalizations::of(this);
    const Production* p = state_.currentProduction();
    // Taken from the state and not from the report alone, because a report without a number of its
    // own still needs one for the subtitle.
    const int64_t nr = AppStateReportOps::vorstellungNummer(state_, bericht);
    auto* titel = label(p ? p->name : QString(), column, 24, true);
    titel->setObjectName(QStringLiteral("abendbericht-titel"));
    QString unter = l.waehle(QStringLiteral("%1. Vorstellung").arg(nr), QStringLiteral("Performance %1").arg(nr)) +
                    QStringLiteral(" · ") + datumAnzeige(bericht.date);
    if (!bericht.venue.isEmpty()) unter += QStringLiteral(" · ") + bericht.venue;
    auto* unterLabel = label(unter, column, 13, false, AppTheme::aktuell().textLeise);
    unterLabel->setObjectName(QStringLiteral("abendbericht-untertitel"));
    c->addWidget(titel);
    c->addWidget(unterLabel);
    c->addWidget(_kopfdaten(bericht));
    c->addWidget(_meisterSection(bericht));
    c->addWidget(_besonderesSection(bericht));
    c->addWidget(_auslastung(bericht));
    c->addWidget(_incidentsSection(bericht));
    c->addWidget(_bemerkungen(bericht));
    c->addWidget(_unterschriften(bericht));
    c->addStretch(1);
    scrollen->setWidget(seite);
    aussen->addWidget(scrollen, 1);
    spalte_->addWidget(inhalt_);
    // A child added to a parent that is already visible stays hidden until it is shown. This comes
    // before the scroll position and the focus are put back.
    inhalt_->show();
    if (scrollen->verticalScrollBar()) scrollen->verticalScrollBar()->setValue(scroll);
    // The name is searched in the new content only. A field whose name has changed, or whose row
    // is gone, is not found, and the focus is then left alone.
    if (!fokusName.isEmpty())
        if (auto* f = inhalt_->findChild<QLineEdit*>(fokusName)) {
            f->setFocus();
            // The text can be shorter than before, for instance after a merge. With the cursor at
            // 5 and three characters left, it goes to 3, the end of the text.
            f->setCursorPosition(std::min<int>(fokusStelle, int(f->text().size())));
        }
}

// Shows date and venue a second time above the scrolling page, so they stay in sight further down.
// The line is built once per rebuild and does not follow typing by itself.
QWidget* ShowReportScreen::_topBar(const ShowReport& b) {
    const AppLocalizations& l = AppLocalizations::of(this);
    auto* leiste = new QWidget(this);
    leiste->setObjectName(QStringLiteral("abendbericht-leiste"));
    auto* z = new QHBoxLayout(leiste);
    z->setContentsMargins(10, 8, 14, 8);
    auto* zurueck = new QToolButton(leiste);
    zurueck->setObjectName(QStringLiteral("abendbericht-zurueck"));
    zurueck->setText(QStringLiteral("←"));
    zurueck->setAutoRaise(true);
    zurueck->setToolTip(l.waehle(QStringLiteral("Schließen (wird gespeichert)"), QStringLiteral("Close (it saves)")));
    // The back button only closes. The fields have stored their text on the way, and `schliessen`
    // adds the stamp and the notice.
    connect(zurueck, &QToolButton::clicked, this, &ShowReportScreen::schliessen);
    z->addWidget(zurueck);
    auto* text = new QVBoxLayout;
    text->setSpacing(0);
    text->addWidget(label(l.waehle(QStringLiteral("Abendbericht"), QStringLiteral("Show report")), leiste, 15, true));
    QString zeile = datumAnzeige(b.date);
    if (!b.venue.isEmpty()) zeile += QStringLiteral(" · ") + b.venue;
    zeile += QStringLiteral(" · ") + l.waehle(QStringLiteral("wird automatisch gespeichert"), QStringLiteral("saves automatically"));
    auto* unter = label(zeile, leiste, 11, false, AppTheme::aktuell().textLeise);
    unter->setObjectName(QStringLiteral("abendbericht-leiste-text"));
    text->addWidget(unter);
    z->addLayout(text);
    z->addStretch(1);
    auto* pdf = new PillButton(ic::picture_as_pdf, l.waehle(QStringLiteral("PDF exportieren"), QStringLiteral("Export PDF")),
                               [this] { _exportPdf(); }, true, leiste);
    pdf->setObjectName(QStringLiteral("abendbericht-pdf"));
    z->addWidget(pdf);
    return leiste;
}

// Takes over `inhalt`: adding it to the layout makes the card its parent, whatever parent it was
// created with.
QWidget* ShowReportScreen::_karte(const QString& titel, QWidget* inhalt) {
    auto* karte = new QFrame(this);
    karte->setFrameShape(QFrame::StyledPanel);
    auto* s = new QVBoxLayout(karte);
    s->setContentsMargins(14, 12, 14, 14);
    s->setSpacing(8);
    QLabel* kopf = label(titel.toUpper(), karte, 11, true, QColor(kAkzentFarbe));
    s->addWidget(kopf);
    s->addWidget(inhalt);
    return karte;
}

// `name` must be unique within one build and stay the same across builds, as it is the key by
// which `_aufbauen` finds the focused field again. `setzen` gets the report looked up at the
// moment of storing, not the one this field was filled from. It must therefore check for itself
// that its row still exists.
QLineEdit* ShowReportScreen::_feld(const QString& name, const QString& text, const QString& hinweis,
                                   std::function<void(ShowReport&, const QString&)> setzen, bool neuBauen) {
    auto* f = new QLineEdit(text, this);
    f->setObjectName(name);
    f->setPlaceholderText(hinweis);
    // Typed here, stored either key by key or when the edit ends; what a merge changed
    // under the typing meets the commit.
    eingabeVerfolgen(f);
    if (neuBauen) {
        // What the rest of the screen follows (the day, the number) is stored when the
        // edit ends (Enter, Tab, leaving the field): "2" on the way to "12" is not the
        // twelfth performance, and the screen is not built again under every key.
        connect(f, &QLineEdit::editingFinished, this, [this, f, text, setzen = std::move(setzen)] {
            const QString t = f->text();
            // The signal also comes when the field is merely left. `text` is the value from the
            // build, so a visit without a change neither stamps the report nor rebuilds the
            // screen.
            if (t == text) return;
            // Lives until the end of the closure and so spans the whole store; created after
            // `_quiet` it would cover nothing.
            const EingabeUebernahme bearbeitung;
            _quiet([&](ShowReport& b) { setzen(b, t); }, true);
        });
    } else {
        // `textEdited` fires for input by the user and not for `setText`, so a text set by the
        // program is not stored back as if it had been typed.
        connect(f, &QLineEdit::textEdited, this, [this, setzen = std::move(setzen)](const QString& t) {
            const EingabeUebernahme bearbeitung;
            _quiet([&](ShowReport& b) { setzen(b, t); }, false);
        });
    }
    return f;
}

// Works like `_karte`: the field passes to the returned widget, and the caller only has to place
// that.
QWidget* ShowReportScreen::_beschriftet(const QString& text, QWidget* feld) {
    auto* w = new QWidget(this);
    auto* s = new QVBoxLayout(w);
    s->setContentsMargins(0, 0, 0, 0);
    s->setSpacing(3);
    s->addWidget(label(text, w, 11, false, AppTheme::aktuell().textLeise));
    s->addWidget(feld);
    return w;
}

QWidget* ShowReportScreen::_kopfdaten(const ShowReport& b) {
    const AppLocalizations& l = AppLocalizations::of(this);
    auto* w = new QWidget(this);
    auto* s = new QVBoxLayout(w);
    s->setContentsMargins(0, 0, 0, 0);
    auto* eins = new QHBoxLayout;
    eins->addWidget(_beschriftet(l.waehle(QStringLiteral("Datum"), QStringLiteral("Date")),
                                 _feld(QStringLiteral("bericht-datum"), b.date,
                                       l.waehle(QStringLiteral("JJJJ-MM-TT"), QStringLiteral("YYYY-MM-DD")),
                                       [](ShowReport& r, const QString& t) { r.date = t; }, true)));
    // Shown as the hint in the empty number field, so the user sees which number applies when none
    // is entered.
    const int64_t gezaehlt = AppStateReportOps::vorstellungNummer(state_, b);
    eins->addWidget(_beschriftet(
        l.waehle(QStringLiteral("Vorstellung Nr."), QStringLiteral("Performance no.")),
        _feld(QStringLiteral("bericht-nummer"), b.vorstellungNr ? QString::number(*b.vorstellungNr) : QString(),
              l.waehle(QStringLiteral("gezählt: "), QStringLiteral("counted: ")) + QString::number(gezaehlt),
              [sprache = &l](ShowReport& r, const QString& t) {
                  // The captured pointer is to the localization in use at build time, so numbers
                  // are read by the rules of the language the field is shown in. A language change
                  // rebuilds the field and with it the capture.
                  const std::optional<qint64> n = ganzeZahlLesen(t, *sprache);
                  // Text that yields no whole number clears the entry. An emptied field therefore
                  // goes back to the counted number, and no zero is stored in its place.
                  r.vorstellungNr = n ? std::optional<int64_t>(*n) : std::nullopt;
              },
              true)));
    // The name carries `refresh_` because a choice from the stage menu overwrites this field.
    eins->addWidget(_beschriftet(l.waehle(QStringLiteral("Ort / Spielstätte"), QStringLiteral("Venue")),
                                 _feld(QStringLiteral("bericht-ort-r%1").arg(refresh_), b.venue,
                                       l.waehle(QStringLiteral("Hauptbühne, Studiobühne …"), QStringLiteral("Main house, studio …")),
                                       [](ShowReport& r, const QString& t) { r.venue = t; })),
                  2);
    QList<HouseStage> buehnen;
    // Stages without a name could not be told apart in the menu and would blank the venue when
    // picked. With none left, the button is not shown at all.
    for (const HouseStage& st : state_.houseProfile.stages)
        if (!st.name.trimmed().isEmpty()) buehnen << st;
    if (!buehnen.isEmpty()) {
        auto* wahl = menueKnopf(QStringLiteral("🎭"), l.waehle(QStringLiteral("Bühne aus dem Haus-Profil wählen"),
                                                             QStringLiteral("Pick a stage from the house profile")),
                                w);
        wahl->setObjectName(QStringLiteral("bericht-buehne"));
        auto* m = new QMenu(wahl);
        for (const HouseStage& st : buehnen) {
            // Trimmed copies, captured by value below: the menu entry is used long after this list
            // and its loop variable are gone.
            const QString name = st.name.trimmed(), plaetze = st.seats.trimmed();
            QAction* a = m->addAction(plaetze.isEmpty() ? name
                                                        : name + QStringLiteral(" · ") + plaetze +
                                                              l.waehle(QStringLiteral(" Plätze"), QStringLiteral(" seats")));
            connect(a, &QAction::triggered, this, [this, name, plaetze] {
                // Raised before `_struct`, which already builds with the new number. A focused
                // "bericht-ort-r0" is then called "bericht-ort-r1", `_aufbauen` finds no field of
                // the old name, and the focus does not return to a field the choice has just
                // overwritten.
                ++refresh_;
                _struct([&](ShowReport& r) {
                    r.venue = name;
                    // A stage without a seat count leaves the total as it is, so a number typed by
                    // hand is not lost by picking the venue.
                    if (!plaetze.isEmpty()) r.seatsTotal = plaetze;
                });
            });
        }
        wahl->setMenu(m);
        eins->addWidget(wahl, 0, Qt::AlignBottom);
    }
    s->addLayout(eins);
    auto* zwei = new QHBoxLayout;
    zwei->addWidget(_beschriftet(l.waehle(QStringLiteral("Beginn"), QStringLiteral("Start")),
                                 _feld(QStringLiteral("bericht-beginn"), b.begin, QStringLiteral("19:30"),
                                       [](ShowReport& r, const QString& t) { r.begin = t; })));
    zwei->addWidget(_beschriftet(l.waehle(QStringLiteral("Ende"), QStringLiteral("End")),
                                 _feld(QStringLiteral("bericht-ende"), b.end, QStringLiteral("21:55"),
                                       [](ShowReport& r, const QString& t) { r.end = t; })));
    zwei->addWidget(_beschriftet(l.waehle(QStringLiteral("Applausdauer"), QStringLiteral("Applause length")),
                                 _feld(QStringLiteral("bericht-applaus"), b.applaus,
                                       l.waehle(QStringLiteral("z. B. 4 min"), QStringLiteral("e.g. 4 min")),
                                       [](ShowReport& r, const QString& t) { r.applaus = t; })));
    s->addLayout(zwei);
    auto* so = new QCheckBox(l.waehle(QStringLiteral("Standing Ovations"), QStringLiteral("Standing ovation")), w);
    so->setObjectName(QStringLiteral("bericht-standing"));
    so->setChecked(b.standingOvations);
    // `clicked` answers the user alone; setting the box while building does not raise it.
    connect(so, &QCheckBox::clicked, this, [this](bool an) { _struct([an](ShowReport& r) { r.standingOvations = an; }); });
    s->addWidget(so);
    return _karte(l.waehle(QStringLiteral("Kopfdaten"), QStringLiteral("Details")), w);
}

// Lists two groups from one list in the report. First come the heads from the house profile, each
// with a tick that puts the contact on or off duty, then the persons in `personal` that the first
// group has not covered.
QWidget* ShowReportScreen::_meisterSection(const ShowReport& b) {
    const AppLocalizations& l = AppLocalizations::of(this);
    auto* w = new QWidget(this);
    auto* s = new QVBoxLayout(w);
    s->setContentsMargins(0, 0, 0, 0);
    const QList<Contact> haus = meisterAmHaus(state_.houseProfile.contacts);
    if (haus.isEmpty())
        s->addWidget(label(l.waehle(QStringLiteral("Trag die Meister unter Einstellungen → Eigenes Haus → Kontakte ein, dann stehen sie "
                                                   "hier zum Abhaken."),
                                    QStringLiteral("Enter the heads under Settings → My venue → Contacts, then they appear here to tick.")),
                           w, 12, false, AppTheme::aktuell().textLeise));
    QSet<QString> hausIds;
    for (const Contact& k : haus) {
        hausIds.insert(k.id);
        // Gives the place of this contact in `personal`, or nothing when they are not on duty. The
        // one value decides the tick, the grey of the name and whether the field for a cover
        // appears.
        const std::optional<qsizetype> i = meisterImDienst(b, k);
        auto* zeile = new QHBoxLayout;
        auto* haken = new QCheckBox(w);
        haken->setObjectName(QStringLiteral("meister-haus-") + k.id);
        haken->setChecked(i.has_value());
        // The new state of the box is not used: `meisterUmschalten` works from what the report
        // holds, and the rebuild then draws the box to match. The contact is copied, as `haus`
        // ends with this method.
        connect(haken, &QCheckBox::clicked, this, [this, k] { _struct([&](ShowReport& r) { meisterUmschalten(r, k); }); });
        zeile->addWidget(haken);
        zeile->addWidget(label(k.gewerk.isEmpty() ? l.waehle(QStringLiteral("Sonstige"), QStringLiteral("Other")) : gewerkLabel(l, k.gewerk), w, 12));
        // Role and name are escaped because the label reads its text as HTML. A "<" in a name
        // would otherwise start a tag and swallow what follows it.
        QString text = k.role.trimmed().isEmpty() ? QString() : k.role.trimmed().toHtmlEscaped() + QStringLiteral("&nbsp;&nbsp;");
        text += QStringLiteral("<b>") + k.name.trimmed().toHtmlEscaped() + QStringLiteral("</b>");
        auto* name = label(text, w, 13, false, i ? std::nullopt : std::optional(AppTheme::aktuell().textLeise));
        name->setTextFormat(Qt::RichText);
        zeile->addWidget(name, 1);
        if (i) {
            const QString kid = k.id;
            zeile->addWidget(_feld(QStringLiteral("meister-vertretung-%1-r%2").arg(k.id).arg(refresh_), b.personal[*i].vertretung,
                                   l.waehle(QStringLiteral("vertreten durch"), QStringLiteral("covered by")),
                                   [kid](ShowReport& r, const QString& t) {
                                       // Searched by contact id and not by the index `i` from the
                                       // build, since other persons may have been added or removed
                                       // before the typing. If the contact is no longer in the
                                       // list, the text goes nowhere.
                                       for (ReportPerson& p : r.personal)
                                           if (p.kontaktId == kid) {
                                               p.vertretung = t;
                                               break;
                                           }
                                   }),
                             1);
        }
        s->addLayout(zeile);
    }
    // The other persons, keyed by their place in the list (they carry no id).
    for (qsizetype i = 0; i < b.personal.size(); ++i) {
        const ReportPerson& p = b.personal[i];
        // Skips persons already shown above. Someone whose contact has been deleted from the house
        // profile keeps an id that is no longer in `hausIds`, so they appear here and can still be
        // edited or removed.
        if (!p.kontaktId.isEmpty() && hausIds.contains(p.kontaktId)) continue;
        auto* zeile = new QHBoxLayout;
        auto* haken = new QCheckBox(w);
        haken->setObjectName(QStringLiteral("meister-dienst-%1").arg(i));
        haken->setChecked(p.dienst);
        connect(haken, &QCheckBox::clicked, this, [this, i](bool an) {
            _struct([&](ShowReport& r) {
                // The list can have become shorter since this row was built, for instance through
                // a merge, so the index is tested before use. The closures of the rows below do
                // the same. `_struct` rebuilds in either case, which removes a row that no longer
                // exists.
                if (i < r.personal.size()) r.personal[i].dienst = an;
            });
        });
        zeile->addWidget(haken);
        const QString g = meisterGewerk(p);
        auto* gewerk = menueKnopf(g.isEmpty() ? l.waehle(QStringLiteral("Gewerk"), QStringLiteral("Department")) : gewerkLabel(l, g),
                                  l.waehle(QStringLiteral("Gewerk"), QStringLiteral("Department")), w);
        gewerk->setObjectName(QStringLiteral("meister-gewerk-%1").arg(i));
        auto* m = new QMenu(gewerk);
        for (const QString& code : gewerkCodes()) {
            QAction* a = m->addAction(gewerkLabel(l, code));
            // Keeps the code on the action next to the translated text, so an entry can be told by
            // it whatever the language.
            a->setData(code);
            connect(a, &QAction::triggered, this, [this, i, code] {
                _struct([&](ShowReport& r) {
                    if (i < r.personal.size()) r.personal[i].gewerk = code;
                });
            });
        }
        gewerk->setMenu(m);
        zeile->addWidget(gewerk);
        zeile->addWidget(_feld(QStringLiteral("meister-rolle-%1").arg(i), p.role,
                               l.waehle(QStringLiteral("Funktion / Gewerk"), QStringLiteral("Function / department")),
                               [i](ShowReport& r, const QString& t) {
                                   if (i < r.personal.size()) r.personal[i].role = t;
                               }),
                         1);
        zeile->addWidget(_feld(QStringLiteral("meister-name-%1").arg(i), p.name, QStringLiteral("Name"),
                               [i](ShowReport& r, const QString& t) {
                                   if (i < r.personal.size()) r.personal[i].name = t;
                               }),
                         1);
        auto* weg = new DeleteButton([this, i] {
            _struct([&](ShowReport& r) {
                if (i < r.personal.size()) r.personal.removeAt(i);
            });
        });
        weg->setObjectName(QStringLiteral("meister-loeschen-%1").arg(i));
        zeile->addWidget(weg);
        s->addLayout(zeile);
    }
    auto* dazu = new QPushButton(l.waehle(QStringLiteral("Weitere Person"), QStringLiteral("Another person")), w);
    dazu->setObjectName(QStringLiteral("meister-dazu"));
    // Appends an empty person. It has no contact id, so the rebuild lists it among the other
    // persons with empty fields to fill in.
    connect(dazu, &QPushButton::clicked, this, [this] { _struct([](ShowReport& r) { r.personal.append(ReportPerson{}); }); });
    s->addWidget(dazu, 0, Qt::AlignLeft);
    return _karte(l.waehle(QStringLiteral("Meister im Dienst"), QStringLiteral("Heads on duty")), w);
}

// Shows the cast entries that are a guest or a sick note. Ordinary entries stay in the report
// untouched, and this section neither shows nor counts them.
QWidget* ShowReportScreen::_besonderesSection(const ShowReport& b) {
    const AppLocalizations& l = AppLocalizations::of(this);
    auto* w = new QWidget(this);
    auto* s = new QVBoxLayout(w);
    s->setContentsMargins(0, 0, 0, 0);
    for (qsizetype i = 0; i < b.cast.size(); ++i) {
        const ReportCastEntry& e = b.cast[i];
        const QString art = e.artWirksam();
        // A skipped entry still uses up its index. With three entries of which the middle one is
        // ordinary, the rows are 0 and 2, and their closures reach the right places in `cast`.
        if (art.isEmpty()) continue;
        const bool krank = art == u"krank";
        auto* zeile = new QHBoxLayout;
        auto* chip = new QPushButton(krank ? l.waehle(QStringLiteral("krank"), QStringLiteral("sick")) : l.waehle(QStringLiteral("Gast"), QStringLiteral("Guest")), w);
        chip->setObjectName(QStringLiteral("besetzung-art-%1").arg(i));
        chip->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(krank ? QStringLiteral("#C0392B") : kGruen.name()));
        // The chip is also the switch between the two kinds. The texts of the entry are left
        // alone, so the name of the sick person is merely hidden while it counts as a guest and is
        // back after a second click.
        connect(chip, &QPushButton::clicked, this, [this, i] {
            _struct([&](ShowReport& r) {
                if (i >= r.cast.size()) return;
                // The kind is read through `artWirksam` and not from `art`, so the switch starts
                // from what the chip shows. The result is always written to `art` itself.
                r.cast[i].art = r.cast[i].artWirksam() == u"krank" ? QStringLiteral("gast") : QStringLiteral("krank");
                // Cleared along with the switch, so that from here on the kind written to `art` is
                // not accompanied by this older flag.
                r.cast[i].einspringer = false;
            });
        });
        zeile->addWidget(chip);
        zeile->addWidget(_feld(QStringLiteral("besetzung-rolle-%1").arg(i), e.role, l.waehle(QStringLiteral("Rolle"), QStringLiteral("Role")),
                               [i](ShowReport& r, const QString& t) {
                                   if (i < r.cast.size()) r.cast[i].role = t;
                               }),
                         1);
        // A sick note needs two names, the one who is off and the one who covers; a guest needs
        // one. Both forms store the performing person in `actor` under the same object name, so
        // that text carries over when the kind changes.
        if (krank) {
            zeile->addWidget(_feld(QStringLiteral("besetzung-krank-%1").arg(i), e.krank,
                                   l.waehle(QStringLiteral("wer fällt aus"), QStringLiteral("who is off sick")),
                                   [i](ShowReport& r, const QString& t) {
                                       if (i < r.cast.size()) r.cast[i].krank = t;
                                   }),
                             1);
            zeile->addWidget(_feld(QStringLiteral("besetzung-darsteller-%1").arg(i), e.actor,
                                   l.waehle(QStringLiteral("wer springt ein"), QStringLiteral("who covers")),
                                   [i](ShowReport& r, const QString& t) {
                                       if (i < r.cast.size()) r.cast[i].actor = t;
                                   }),
                             1);
        } else {
            zeile->addWidget(_feld(QStringLiteral("besetzung-darsteller-%1").arg(i), e.actor,
                                   l.waehle(QStringLiteral("wer singt oder spielt"), QStringLiteral("who performs")),
                                   [i](ShowReport& r, const QString& t) {
                                       if (i < r.cast.size()) r.cast[i].actor = t;
                                   }),
                             2);
        }
        auto* weg = new DeleteButton([this, i] {
            _struct([&](ShowReport& r) {
                if (i < r.cast.size()) r.cast.removeAt(i);
            });
        });
        weg->setObjectName(QStringLiteral("besetzung-loeschen-%1").arg(i));
        zeile->addWidget(weg);
        s->addLayout(zeile);
    }
    auto* knoepfe = new QHBoxLayout;
    for (const auto& [art, text] : {std::pair{QStringLiteral("gast"), l.waehle(QStringLiteral("Gast"), QStringLiteral("Guest"))},
                                    std::pair{QStringLiteral("krank"), l.waehle(QStringLiteral("Krankmeldung"), QStringLiteral("Sick note"))}}) {
        auto* k = new QPushButton(text, w);
        k->setObjectName(QStringLiteral("besetzung-dazu-") + art);
        connect(k, &QPushButton::clicked, this, [this, art] {
            _struct([&](ShowReport& r) {
                // `art` is set before the entry is appended, since an entry without an effective
                // kind would be left out of this section and the button would seem to do nothing.
                ReportCastEntry e;
                e.art = art;
                r.cast.append(e);
            });
        });
        knoepfe->addWidget(k);
    }
    knoepfe->addStretch(1);
    s->addLayout(knoepfe);
    return _karte(l.waehle(QStringLiteral("Besetzung · nur Besonderes"), QStringLiteral("Cast · only exceptions")), w);
}

// The three values are stored as typed, without being read as numbers, so entries such as "approx.
// 400" are kept. The seat total has `refresh_` in its name because choosing a stage can overwrite
// it.
QWidget* ShowReportScreen::_auslastung(const ShowReport& b) {
    const AppLocalizations& l = AppLocalizations::of(this);
    auto* w = new QWidget(this);
    auto* z = new QHBoxLayout(w);
    z->setContentsMargins(0, 0, 0, 0);
    z->addWidget(_beschriftet(l.waehle(QStringLiteral("Verkauft / besetzt"), QStringLiteral("Sold / occupied")),
                              _feld(QStringLiteral("bericht-verkauft"), b.seatsSold, l.waehle(QStringLiteral("z. B. 412"), QStringLiteral("e.g. 412")),
                                    [](ShowReport& r, const QString& t) { r.seatsSold = t; })));
    z->addWidget(_beschriftet(l.waehle(QStringLiteral("Plätze gesamt"), QStringLiteral("Seats in total")),
                              _feld(QStringLiteral("bericht-plaetze-r%1").arg(refresh_), b.seatsTotal, QStringLiteral("z. B. 480"),
                                    [](ShowReport& r, const QString& t) { r.seatsTotal = t; })));
    z->addWidget(_beschriftet(l.waehle(QStringLiteral("Einnahmen"), QStringLiteral("Takings")),
                              _feld(QStringLiteral("bericht-einnahmen"), b.revenue, QStringLiteral("optional"),
                                    [](ShowReport& r, const QString& t) { r.revenue = t; })));
    return _karte(l.waehle(QStringLiteral("Auslastung & Einnahmen"), QStringLiteral("Attendance & takings")), w);
}

QWidget* ShowReportScreen::_incidentsSection(const ShowReport& b) {
    const AppLocalizations& l = AppLocalizations::of(this);
    const auto kategorien = incidentCategories(l);
    auto* w = new QWidget(this);
    auto* s = new QVBoxLayout(w);
    s->setContentsMargins(0, 0, 0, 0);
    if (b.incidents.isEmpty())
        s->addWidget(label(l.waehle(QStringLiteral("Keine Vorfälle erfasst."), QStringLiteral("No incidents recorded.")), w, 12, false,
                           AppTheme::aktuell().textLeise));
    for (qsizetype i = 0; i < b.incidents.size(); ++i) {
        const ReportIncident& v = b.incidents[i];
        auto* zeile = new QHBoxLayout;
        // Starts from the stored code, so a category missing from the list is shown by its code
        // and not as a blank button. It stays that way until another one is picked.
        QString name = v.category;
        for (const auto& [k, t] : kategorien)
            if (k == v.category) name = t;
        auto* kat = menueKnopf(name, QString(), w);
        kat->setObjectName(QStringLiteral("vorfall-kategorie-%1").arg(i));
        kat->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(incidentFarbe(v.category).name()));
        auto* m = new QMenu(kat);
        for (const auto& [k, t] : kategorien) {
            QAction* a = m->addAction(t);
            a->setData(k);
            // `k = k` copies the code into the closure; the loop variable is a binding that ends
            // with each pass.
            connect(a, &QAction::triggered, this, [this, i, k = k] {
                _struct([&](ShowReport& r) {
                    if (i < r.incidents.size()) r.incidents[i].category = k;
                });
            });
        }
        kat->setMenu(m);
        zeile->addWidget(kat);
        auto* zeit = _feld(QStringLiteral("vorfall-zeit-%1").arg(i), v.time, l.waehle(QStringLiteral("Zeit"), QStringLiteral("Time")),
                           [i](ShowReport& r, const QString& t) {
                               if (i < r.incidents.size()) r.incidents[i].time = t;
                           });
        // Fixed so that the times line up under each other and the description takes up the
        // remaining width.
        zeit->setFixedWidth(70);
        zeile->addWidget(zeit);
        zeile->addWidget(_feld(QStringLiteral("vorfall-text-%1").arg(i), v.text,
                               l.waehle(QStringLiteral("Beschreibung"), QStringLiteral("Description")),
                               [i](ShowReport& r, const QString& t) {
                                   if (i < r.incidents.size()) r.incidents[i].text = t;
                               }),
                         1);
        auto* weg = new DeleteButton([this, i] {
            _struct([&](ShowReport& r) {
                if (i < r.incidents.size()) r.incidents.removeAt(i);
            });
        });
        weg->setObjectName(QStringLiteral("vorfall-loeschen-%1").arg(i));
        zeile->addWidget(weg);
        s->addLayout(zeile);
    }
    // The buttons wrap to a second line where the card is too narrow for all five.
    auto* knopfZeile = new QWidget(w);
    knopfZeile->setObjectName(QStringLiteral("vorfall-knoepfe"));
    auto* knoepfe = new FliessLayout(knopfZeile, 6, 6);
    knoepfe->setContentsMargins(0, 0, 0, 0);
    for (const auto& [k, t] : kategorien) {
        auto* dazu = new QPushButton(QStringLiteral("+ ") + t, knopfZeile);
        dazu->setObjectName(QStringLiteral("vorfall-dazu-") + k);
        dazu->setStyleSheet(QStringLiteral("color: %1;").arg(incidentFarbe(k).name()));
        connect(dazu, &QPushButton::clicked, this, [this, k = k] {
            // The new incident starts with its category, and time and text are filled in
            // afterwards in its row.
            _struct([&](ShowReport& r) { r.incidents.append(ReportIncident(k)); });
        });
        knoepfe->addWidget(dazu);
    }
    s->addWidget(knopfZeile);
    return _karte(l.waehle(QStringLiteral("Vorfälle & Vorkommnisse"), QStringLiteral("Incidents & occurrences")), w);
}

QWidget* ShowReportScreen::_bemerkungen(const ShowReport& b) {
    const AppLocalizations& l = AppLocalizations::of(this);
    auto* feld = new QPlainTextEdit(this);
    feld->setObjectName(QStringLiteral("bericht-bemerkungen"));
    feld->setPlainText(b.remarks);
    feld->setPlaceholderText(l.waehle(QStringLiteral("Sonstige Anmerkungen zum Abend …"), QStringLiteral("Other remarks about the evening …")));
    // The box grows between three and eight lines of its own font. At a line spacing of 16 pixels
    // that is 60 to 140.
    const int zeile = feld->fontMetrics().lineSpacing();
    feld->setMinimumHeight(zeile * 3 + 12);
    feld->setMaximumHeight(zeile * 8 + 12);
    eingabeVerfolgen(feld);
    // Connected after the text has been set, because `textChanged` fires for that as well: filling
    // the field would otherwise count as an edit at each rebuild. There is no signal for typed
    // changes alone on this widget, so the order has to do it.
    connect(feld, &QPlainTextEdit::textChanged, this, [this, feld] {
        const QString t = feld->toPlainText();
        const EingabeUebernahme bearbeitung;
        _quiet([&](ShowReport& r) { r.remarks = t; });
    });
    return _karte(l.waehle(QStringLiteral("Bemerkungen"), QStringLiteral("Remarks")), feld);
}

QWidget* ShowReportScreen::_unterschriften(const ShowReport& b) {
    const AppLocalizations& l = AppLocalizations::of(this);
    auto* w = new QWidget(this);
    auto* s = new QVBoxLayout(w);
    s->setContentsMargins(0, 0, 0, 0);
    QList<Contact> haus;
    // A contact is offered when it has at least a name or a role; blank ones would make empty menu
    // entries. An entry with the role alone, say "Ton", reads just that, without the separating
    // dot.
    for (const Contact& k : state_.houseProfile.contacts)
        if (!k.name.trimmed().isEmpty() || !k.role.trimmed().isEmpty()) haus << k;
    for (qsizetype i = 0; i < b.signatures.size(); ++i) {
        const ReportSignature& u = b.signatures[i];
        auto* zeile = new QHBoxLayout;
        auto* felder = new QVBoxLayout;
        auto* oben = new QHBoxLayout;
        oben->addWidget(_feld(QStringLiteral("unterschrift-rolle-%1-r%2").arg(i).arg(refresh_), u.role,
                              l.waehle(QStringLiteral("Funktion / Gewerk"), QStringLiteral("Function / department")),
                              [i](ShowReport& r, const QString& t) {
                                  if (i < r.signatures.size()) r.signatures[i].role = t;
                              }));
        oben->addWidget(_feld(QStringLiteral("unterschrift-name-%1-r%2").arg(i).arg(refresh_), u.name, QStringLiteral("Name"),
                              [i](ShowReport& r, const QString& t) {
                                  if (i < r.signatures.size()) r.signatures[i].name = t;
                              }));
        if (!haus.isEmpty()) {
            auto* wahl = menueKnopf(QStringLiteral("⌂"), l.waehle(QStringLiteral("Aus Haus-Kontakten übernehmen"), QStringLiteral("Take from house contacts")), w);
            wahl->setObjectName(QStringLiteral("unterschrift-haus-%1").arg(i));
            auto* m = new QMenu(wahl);
            for (const Contact& k : haus) {
                QStringList teile;
                if (!k.role.trimmed().isEmpty()) teile << k.role.trimmed();
                if (!k.name.trimmed().isEmpty()) teile << k.name.trimmed();
                QAction* a = m->addAction(teile.join(QStringLiteral(" · ")));
                connect(a, &QAction::triggered, this, [this, i, rolle = k.role.trimmed(), name = k.name.trimmed()] {
                    // As with the stage menu, the number changes the names of the fields about to
                    // be overwritten, so the focus is not put back into them.
                    ++refresh_;
                    _struct([&](ShowReport& r) {
                        if (i >= r.signatures.size()) return;
                        // Both fields are replaced, also by an empty text when the contact has
                        // only one of them, so no old name is left beside a new role. A signature
                        // already drawn stays with the row.
                        r.signatures[i].role = rolle;
                        r.signatures[i].name = name;
                    });
                });
            }
            wahl->setMenu(m);
            oben->addWidget(wahl);
        }
        felder->addLayout(oben);
        if (!u.image.isEmpty()) {
            QString signiert = l.waehle(QStringLiteral("Signiert "), QStringLiteral("Signed "));
            // Zero stands for an unknown time, and the label then reads just "Signed". Otherwise
            // the stored milliseconds are turned into the local time of this computer.
            if (u.signedAtMs != 0)
                signiert += QDateTime::fromMSecsSinceEpoch(u.signedAtMs).toLocalTime().toString(QStringLiteral("dd.MM. HH:mm"));
            auto* sig = label(signiert, w, 11, false, kGruen);
            sig->setObjectName(QStringLiteral("unterschrift-signiert-%1").arg(i));
            felder->addWidget(sig);
        }
        zeile->addLayout(felder, 1);
        auto* feld = new QPushButton(w);
        feld->setObjectName(QStringLiteral("unterschrift-feld-%1").arg(i));
        feld->setFixedSize(190, 70);
        // An empty text is not passed on for decoding. When no picture comes out, the button
        // offers signing, so the row can be signed anew.
        if (const std::optional<QImage> bild = u.image.isEmpty() ? std::nullopt : ShowReportPdf::_sigImage(u.image)) {
            feld->setIcon(QIcon(QPixmap::fromImage(*bild)));
            feld->setIconSize(QSize(180, 64));
            feld->setStyleSheet(QStringLiteral("border: 2px solid %1; border-radius: 6px; background: white;").arg(kGruen.name()));
        } else {
            feld->setText(QStringLiteral("✎ ") + l.waehle(QStringLiteral("Signieren"), QStringLiteral("Sign")));
        }
        const std::optional<QString> titel = u.role.isEmpty() ? std::nullopt : std::optional(u.role);
        connect(feld, &QPushButton::clicked, this, [this, i, titel] {
            // The answer comes through a callback, and the screen may have been closed by then.
            // The guarded pointer becomes null in that case, where a captured `this` would dangle.
            QPointer<ShowReportScreen> selbst(this);
            showSignaturePad(this, titel, [selbst, i](std::optional<QString> bild) {
                // No picture means that none was delivered, and a signature already stored is then
                // kept.
                if (!selbst || !bild) return;
                selbst->_struct([&](ShowReport& r) {
                    if (i >= r.signatures.size()) return;
                    // Picture and time are set in the same change, so the label never gives the
                    // time of an earlier signature.
                    r.signatures[i].image = *bild;
                    r.signatures[i].signedAtMs = QDateTime::currentMSecsSinceEpoch();
                });
            });
        });
        zeile->addWidget(feld);
        auto* weg = new DeleteButton([this, i] {
            _struct([&](ShowReport& r) {
                if (i < r.signatures.size()) r.signatures.removeAt(i);
            });
        });
        weg->setObjectName(QStringLiteral("unterschrift-loeschen-%1").arg(i));
        zeile->addWidget(weg);
        s->addLayout(zeile);
    }
    auto* dazu = new QPushButton(l.waehle(QStringLiteral("Unterschrift hinzufügen"), QStringLiteral("Add a signature")), w);
    dazu->setObjectName(QStringLiteral("unterschrift-dazu"));
    connect(dazu, &QPushButton::clicked, this, [this] { _struct([](ShowReport& r) { r.signatures.append(ReportSignature{}); }); });
    s->addWidget(dazu, 0, Qt::AlignLeft);
    return _karte(l.waehle(QStringLiteral("Unterschriften"), QStringLiteral("Signatures")), w);
}

// Saves first, then has the PDF made, and asks for a place to store it only when the document is
// ready. The later steps run in callbacks, after this method has returned.
void ShowReportScreen::_exportPdf() {
    // Comes before the pointer is fetched, because the notice lets other code run that may change
    // the list of reports. If there is no report left to stamp, there is nothing to export either
    // and the screen closes.
    if (!AppStateReportOps::touchShowReport(state_, schluessel_)) {
        schliessen();
        return;
    }
    const ShowReport* b = bericht();
    if (!b) return;
    const Production* p = state_.currentProduction();
    const std::optional<QString> name = p ? std::optional(p->name) : std::nullopt;
    const AppLocalizations& sprache = AppLocalizations::of(this);
    // Worked out now, so the suggested name belongs to the report as it was exported, even if its
    // date is changed while the document is being made.
    const QString vorschlag =
        abendberichtDateiname(p ? p->name : sprache.waehle(QStringLiteral("Produktion"), QStringLiteral("Production")), b->date,
                              sprache.waehle(QStringLiteral("Abendbericht_"), QStringLiteral("Show-report_")));
    QPointer<ShowReportScreen> selbst(this);
    // Shared by both ways of failing, the making of the document and the saving of the file. It
    // holds the guarded pointer, since either can end after the screen is gone, and shows nothing
    // when there is no host for notices.
    const auto fehler = [selbst](const QString& text) {
        if (!selbst) return;
        const AppLocalizations& l = AppLocalizations::of(selbst);
        if (HinweisHost* host = HinweisHost::von(selbst)) {
            Hinweis h;
            h.text = l.waehle(QStringLiteral("Export fehlgeschlagen: "), QStringLiteral("Export failed: ")) + text;
            h.schluessel = QStringLiteral("abendbericht-fehler");
            h.farbe = hinweisRot();
            host->sofortZeigen(h);
        }
    };
    // Taken by `zustellen`: a report closed while its document is made never hears of it.
    zustellen(ShowReportPdf::generate(*b, name, AppStateReportOps::vorstellungNummer(state_, *b)), this,
              [selbst, vorschlag, fehler](const QByteArray& pdf) {
                  if (!selbst) return;
                  const AppLocalizations& l = AppLocalizations::of(selbst);
                  // Saving runs inside a callback with no caller that could handle an exception,
                  // so a write error is caught here and shown as a notice.
                  try {
                      const auto pfad = dateiSpeichern(selbst, vorschlag, pdf,
                                                       l.waehle(QStringLiteral("Abendbericht speichern"), QStringLiteral("Save show report")),
                                                       QStringLiteral(".pdf"), QStringLiteral("PDF"), {QStringLiteral("pdf")});
                      // Without a path the user has cancelled, which needs no message. The screen
                      // is tested once more, since it can be closed while the save dialog is open.
                      if (!pfad || !selbst) return;
                      // Takes the later of the two separators, so paths of either style work. In
                      // "/shows/a.pdf" the last slash is at 6 and the name starts at 7, giving
                      // "a.pdf". With no separator the result is -1, and the whole text is used.
                      const qsizetype schnitt = std::max(pfad->lastIndexOf(QLatin1Char('/')), pfad->lastIndexOf(QLatin1Char('\\')));
                      if (HinweisHost* host = HinweisHost::von(selbst)) {
                          Hinweis h;
                          h.text = l.waehle(QStringLiteral("Abendbericht gespeichert: "), QStringLiteral("Show report saved: ")) +
                                   pfad->mid(schnitt + 1);
                          h.schluessel = QStringLiteral("abendbericht-gespeichert");
                          h.farbe = hinweisGruen();
                          host->sofortZeigen(h);
                      }
                  } catch (const std::exception& e) {
                      fehler(QString::fromUtf8(e.what()));
                  }
              },
              [fehler](const std::exception& e) { fehler(fehlerText(e, texte().istEnglisch())); });
}

}  // namespace kulisso
