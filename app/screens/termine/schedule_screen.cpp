/*
 * Shows the current production's schedule as a list or a calendar, with a premiere banner, a count
 * of double bookings, and ways to add, import and export entries. Edits go through
 * AppStateScheduleOps; the widgets catch up in aufbauen, which follows the changes subscribed to
 * in the constructor. It first tries nurZeilenZeigen, which refreshes just the touched rows, and
 * otherwise works out the clashes, the called roles and a snapshot of the entries for the next
 * quick pass. The clashes point into the schedule's own storage, so konfliktStand_ and
 * konfliktBasis_ have to be kept in step with them.
 */
#include "screens/termine/schedule_screen.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/termine/app_state_schedule_ops.h"
#include "screens/termine/kalender_import.h"
#include "screens/termine/termin_dialoge.h"
#include "screens/termine/termin_kalender.h"
#include "screens/termine/termin_zeile.h"
#include "utils/dateien/dateiname.h"
#include "utils/dateien/speichern.h"
#include "utils/termine/schedule_pdf.h"
#include "views/anordnung/eigene_reihe.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/icon_kachel.h"
#include "views/knoepfe/knoepfe.h"
#include "views/anordnung/scrollende_leiste.h"
#include "views/listen/sicht_liste.h"
#include "views/stil/theme.h"
#include "views/programm/tour_anker.h"
#include "views/text/zweisprachig.h"

#include <QFile>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSet>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace kulisso {

namespace T = AppStateScheduleOps;
using namespace termine_ui;

namespace {

const QColor kPremiere = QColor::fromRgba(0xFFC62828);

// Without a notice host for `kontext` the text is dropped silently. The key is the same one the
// calendar import uses for its notices.
void hinweisGeben(QWidget* kontext, const QString& text) {
    if (HinweisHost* host = HinweisHost::von(kontext)) {
        Hinweis h;
        h.text = text;
        h.schluessel = QStringLiteral("termine-hinweis");
        host->zeigen(h);
    }
}

// Sets the WindowText role, the one a QLabel draws its plain text with. The label has no parent
// yet; the layout it is put into gives it one.
QLabel* grauerText(const QString& text) {
    auto* l = new QLabel(text);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, AppTheme::aktuell().textLeise);
    l->setPalette(pal);
    return l;
}

}  // namespace

// `tage` counts from today to the premiere: 5 gives "Premiere in 5 days", -3 gives "Premiere 3
// days ago". Zero is answered first, so the count below is at least 1. The German plural is
// "Tagen" because both "in" and "vor" take the dative.
QString ScheduleScreen::premiereText(int tage, bool englisch) {
    if (tage == 0) return englisch ? QStringLiteral("Premiere TODAY") : QStringLiteral("Premiere HEUTE");
    const int m = std::abs(tage);
    const QString anzahl = englisch ? AppLocalizations::anzahlIn(m, QStringLiteral("%1 day"), QStringLiteral("%1 days"))
                                    : AppLocalizations::anzahlIn(m, QStringLiteral("%1 Tag"), QStringLiteral("%1 Tagen"));
    if (tage > 0) return QStringLiteral("Premiere in ") + anzahl;
    return englisch ? QStringLiteral("Premiere ") + anzahl + QStringLiteral(" ago") : QStringLiteral("Premiere vor ") + anzahl;
}

// The name goes through dateinamenTeil alone, before the ending is added; the joined result then
// goes through erlaubterDateiname. `endung` is more than the extension, for example
// "_Schedule.ics".
QString ScheduleScreen::dateiName(const QString& name, const QString& endung) {
    return erlaubterDateiname(dateinamenTeil(name) + endung);
}

ScheduleScreen::ScheduleScreen(AppState& state, QWidget* parent) : StandAnsicht(parent), state_(state) {
    setObjectName(QStringLiteral("schedule-screen"));
    auto* sp = new QVBoxLayout(this);
    sp->setContentsMargins(16, 12, 16, 8);
    sp->setSpacing(8);

    // Header: sign, title, import and the two exports.
    auto* kopf = new QHBoxLayout;
    auto* zeichen = new IconKachel(ic::event_note, 32, 8, 20);
    zeichen->setFarbe(farben::akzent, 0.12);
    kopf->addWidget(zeichen);
    auto* titel = new QLabel;
    zweisprachigText(titel, QStringLiteral("Terminplan"), QStringLiteral("Schedule"));
    QFont tf = titel->font();
    tf.setBold(true);
    tf = schriftMal(tf, 1.4);
    titel->setFont(tf);
    kopf->addWidget(titel);
    kopf->addStretch(1);
    auto* imp = new IoButton(ic::file_upload, {}, {}, false, [this] { _importIcs(); });
    zweisprachigTipp(imp, QStringLiteral("Kalender importieren (.ics)"), QStringLiteral("Import calendar (.ics)"));
    imp->setObjectName(QStringLiteral("termine-import"));
    auto* ics = new IoButton(ic::file_download, {}, {}, true, [this] { _exportIcs(); });
    zweisprachigTipp(ics, QStringLiteral("Als .ics exportieren"), QStringLiteral("Export as .ics"));
    ics->setObjectName(QStringLiteral("termine-export-ics"));
    auto* pdf = new IoButton(ic::picture_as_pdf, {}, {}, true, [this] { _exportPdf(); });
    zweisprachigTipp(pdf, QStringLiteral("Als PDF exportieren"), QStringLiteral("Export as PDF"));
    pdf->setObjectName(QStringLiteral("termine-export-pdf"));
    kopf->addWidget(imp);
    kopf->addWidget(ics);
    kopf->addWidget(pdf);
    sp->addLayout(kopf);

    // The premiere banner, always in the built-in premiere colour.
    banner_ = new QLabel;
    banner_->setObjectName(QStringLiteral("termine-premiere"));
    banner_->setTextFormat(Qt::RichText);
    banner_->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 8px; padding: 8px; color: %3; }")
                               .arg(mitDeckkraft(kPremiere, 0.08).name(QColor::HexArgb), mitDeckkraft(kPremiere, 0.5).name(QColor::HexArgb),
                                    kPremiere.name()));
    banner_->hide();
    sp->addWidget(banner_);

    // The view switch and the double-booking strip.
    auto* oben = new QHBoxLayout;
    listeKnopf_ = new QPushButton;
    zweisprachigText(listeKnopf_, QStringLiteral("Liste"), QStringLiteral("List"));
    listeKnopf_->setObjectName(QStringLiteral("termine-liste-knopf"));
    kalenderKnopf_ = new QPushButton;
    zweisprachigText(kalenderKnopf_, QStringLiteral("Kalender"), QStringLiteral("Calendar"));
    kalenderKnopf_->setObjectName(QStringLiteral("termine-kalender-knopf"));
    // The two buttons are not in an exclusive group, so a click toggles just the one that was hit.
    // The pair is brought back into line at the end of a full build, where aufbauen checks one and
    // unchecks the other from kalender_.
    for (QPushButton* k : {listeKnopf_, kalenderKnopf_}) {
        k->setCheckable(true);
        oben->addWidget(k);
    }
    connect(listeKnopf_, &QPushButton::clicked, this, [this] { setKalender(false); });
    connect(kalenderKnopf_, &QPushButton::clicked, this, [this] { setKalender(true); });
    konfliktStreifen_ = new QLabel;
    konfliktStreifen_->setObjectName(QStringLiteral("termine-konflikte"));
    konfliktStreifen_->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 6px; padding: 4px 8px; }")
                                  .arg(mitDeckkraft(kTerminAmber, 0.15).name(QColor::HexArgb), kTerminAmber.darker(140).name()));
    // With the Ignored policy the long clash text does not force a minimum width on the screen;
    // the label takes what room is left. Text that is cut off can still be read in the tooltip
    // aufbauen sets.
    konfliktStreifen_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    konfliktStreifen_->hide();
    oben->addWidget(konfliktStreifen_, 1);
    oben->addStretch(0);
    sp->addLayout(oben);

    stapel_ = new QStackedWidget;
    // The first function makes an empty row, the second fills it for an entry of the list. Filling
    // reads the production as it is at that moment, not a copy from the build, so the position in
    // `zahl` may be out of date by then. If the entry is gone, the row is left as it is.
    liste_ = new SichtListe(
        [this](const SichtListe::Eintrag&) -> QWidget* { return new SchedRow(state_); },
        [this](QWidget* w, const SichtListe::Eintrag& e) {
            const Production* p = state_.currentProduction();
            if (!p || e.zahl < 0 || e.zahl >= p->schedule.size()) return;
            // `zahl` is where the entry stood at the build; checked by id.
            const ScheduleEntry* x = &p->schedule[e.zahl];
            if (x->id != e.schluessel) {
                x = nullptr;
                for (const ScheduleEntry& y : p->schedule)
                    if (y.id == e.schluessel) x = &y;
            }
            if (x) static_cast<SchedRow*>(w)->zeigen(*x, konfliktTexte(x->id), werKommt_.value(x->id));
        });
    liste_->setObjectName(QStringLiteral("termine-liste"));
    stapel_->addWidget(liste_);

    // The empty view.
    leer_ = new QWidget;
    leer_->setObjectName(QStringLiteral("termine-leer"));
    auto* lz = new QVBoxLayout(leer_);
    lz->addStretch(1);
    auto* gross = new IconKachel(ic::event_note, 64, 16, 40);
    gross->setFarbe(AppTheme::aktuell().textLeise, 0.1);
    lz->addWidget(gross, 0, Qt::AlignHCenter);
    auto* leerTitel = new QLabel;
    zweisprachigText(leerTitel, QStringLiteral("Noch keine Termine"), QStringLiteral("No entries yet"));
    leerTitel->setStyleSheet(QStringLiteral("font-weight: bold"));
    lz->addWidget(leerTitel, 0, Qt::AlignHCenter);
    auto* leerText = grauerText({});
    zweisprachigText(leerText,
                     QStringLiteral("Lege Modellberatung, Bauprobe, Werkstattabgabe, Haupt- & Generalprobe, Premiere … an. "
                                    "Du kannst mit „Standard-Probenplan“ das übliche Gerüst einfügen oder einen bestehenden Kalender (.ics) importieren."),
                     QStringLiteral("Add model meeting, build rehearsal, workshop handover, main & dress rehearsal, premiere … "
                                    "Use “Default rehearsal plan” to insert the usual scaffold, or import an existing calendar (.ics)."));
    leerText->setWordWrap(true);
    leerText->setAlignment(Qt::AlignCenter);
    leerText->setMaximumWidth(460);
    inEigeneReihe(lz, leerText);
    auto* leerKnoepfe = new QHBoxLayout;
    leerKnoepfe->addStretch(1);
    auto* leerPlan = new PillButton(ic::playlist_add, {}, [this] { standardPlan(); });
    zweisprachigLabel(leerPlan, QStringLiteral("Standard-Probenplan einfügen"), QStringLiteral("Insert default rehearsal plan"));
    leerPlan->setObjectName(QStringLiteral("termine-leer-standard"));
    auto* leerImport = new PillButton(ic::file_upload, {}, [this] { _importIcs(); });
    zweisprachigLabel(leerImport, QStringLiteral("Kalender (.ics) importieren"), QStringLiteral("Import calendar (.ics)"));
    leerKnoepfe->addWidget(leerPlan);
    leerKnoepfe->addWidget(leerImport);
    leerKnoepfe->addStretch(1);
    lz->addLayout(leerKnoepfe);
    lz->addStretch(2);
    stapel_->addWidget(leer_);
    kalenderPlatz_ = new QWidget;
    auto* kp = new QVBoxLayout(kalenderPlatz_);
    kp->setContentsMargins(0, 0, 0, 0);
    stapel_->addWidget(kalenderPlatz_);
    sp->addWidget(stapel_, 1);

    // The bottom bar.
    auto* leiste = new QWidget;
    auto* bz = new QHBoxLayout(leiste);
    bz->setContentsMargins(0, 0, 0, 0);
    hinzu_ = new PillButton(ic::add, {}, [this] { _addWithPrompt(); });
    zweisprachigLabel(hinzu_, QStringLiteral("Termin hinzufügen"), QStringLiteral("Add entry"));
    hinzu_->setObjectName(QStringLiteral("termine-hinzufuegen"));
    tourAnchor(QStringLiteral("addSchedule"))->anheften(hinzu_);
    bz->addWidget(hinzu_);
    typKnopf_ = new QPushButton;
    typKnopf_->setObjectName(QStringLiteral("termine-typ-wahl"));
    zweisprachigTipp(typKnopf_, QStringLiteral("Termin-Typ wählen"), QStringLiteral("Choose entry type"));
    connect(typKnopf_, &QPushButton::clicked, this, [this] { _quickAddMenu(); });
    bz->addWidget(typKnopf_);
    bz->addStretch(1);
    standard_ = new PillButton(ic::playlist_add, {}, [this] { standardPlan(); });
    zweisprachigLabel(standard_, QStringLiteral("Standard-Probenplan"), QStringLiteral("Default rehearsal plan"));
    standard_->setObjectName(QStringLiteral("termine-standard"));
    bz->addWidget(standard_);
    sp->addWidget(new ScrollendeLeiste(leiste));

    typKnopfZeigen();
    // Schedule entries and roles are production data, types also live in the house
    // (settings), scene titles and numbers come with the scenes.
    folgen(&state_, &AppState::changed, Aenderung::Produktion | Aenderung::Einstellungen | Aenderung::Szenen | Aenderung::Marken);
}

ScheduleScreen::~ScheduleScreen() = default;

// The clashes hold pointers into the schedule's storage, which a change of the data can move or
// shrink. They are therefore followed only while the data still has the stamp taken when they were
// computed or last rebased; otherwise the row gets no clash lines until the next build.
QStringList ScheduleScreen::konfliktTexte(const QString& entryId) const {
    QStringList texte;
    if (state_.datenStand() != konfliktStand_) return texte;  // a build follows
    const AppLocalizations& l = AppLocalizations::of(this);
    for (const TerminKonflikt& k : konflikte_.value(entryId)) texte << _konfliktText(l, state_, k);
    return texte;
}

// The cast holds because the list's factory in the constructor makes nothing but SchedRow. The
// result can be null, which nurZeilenZeigen checks before it uses the row.
SchedRow* ScheduleScreen::zeile(const QString& entryId) const {
    return static_cast<SchedRow*>(liste_->zeile(0, entryId));
}

// Sets the type that the next added entry starts with; no entry is created or changed here. An
// empty optional goes back to "Choose type", and such entries get neither type nor title from this
// screen.
void ScheduleScreen::setSchnellTyp(const std::optional<QString>& typ) {
    schnellTyp_ = typ;
    typKnopfZeigen();
}

// The calendar widget is deleted later rather than at once, and the pointer is cleared straight
// away, so that the build below cannot touch the old widget and aufbauen makes a new one when the
// calendar is next wanted.
void ScheduleScreen::setKalender(bool an) {
    kalender_ = an;
    if (!an && kalenderAnsicht_) {
        // The calendar starts anew (with its opening month) the next time it shows.
        kalenderAnsicht_->deleteLater();
        kalenderAnsicht_ = nullptr;
    }
    sofortAufbauen();
}

void ScheduleScreen::typKnopfZeigen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    if (schnellTyp_) {
        const QColor c = QColor::fromRgba(QRgb(T::schedTypeColor(state_, *schnellTyp_)));
        QPixmap punkt(10, 10);
        punkt.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is made into an icon. The circle
            // is set in by half a pixel on each side, so that its smoothed edge stays inside the
            // 10 by 10 pixmap.
            QPainter p(&punkt);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(QRectF(0.5, 0.5, 9, 9));
        }
        typKnopf_->setIcon(QIcon(punkt));
        typKnopf_->setText(T::schedTypeLabel(state_, *schnellTyp_) + QStringLiteral(" ▾"));
        typKnopf_->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 12px; padding: 4px 10px; }")
                                     .arg(c.name(), mitDeckkraft(c, 0.15).name(QColor::HexArgb), mitDeckkraft(c, 0.6).name(QColor::HexArgb)));
    } else {
        typKnopf_->setIcon(alsQIcon(ic::format_list_numbered, AppTheme::aktuell().textLeise, 16));
        typKnopf_->setText(l.waehle(QStringLiteral("Typ wählen"), QStringLiteral("Choose type")) + QStringLiteral(" ▾"));
        typKnopf_->setStyleSheet(QStringLiteral("QPushButton { border-radius: 12px; padding: 4px 10px; }"));
    }
}

// The screen may be gone by the time the menu or the dialog answers, hence the guarded pointer in
// both callbacks. The key "__new_type__" is not a type: it opens the dialog for a new one, and the
// type made there becomes the quick type.
void ScheduleScreen::_quickAddMenu() {
    QPointer<ScheduleScreen> self(this);
    typMenue(typKnopf_, state_, false, [self](const QString& key) {
        if (!self) return;
        if (key == u"__new_type__") {
            _showNewTypeDialog(self, self->state_, {}, [self](const QString& neu) {
                if (self) self->setSchnellTyp(neu);
            });
            return;
        }
        self->setSchnellTyp(key);
    });
}

// The entry is stored first and then completed by the dialogs, one update for each answer.
// Cancelling does not take it back: without a date the time is still asked for, and without a time
// the entry stays as it is and no end is asked for. The id is kept from the local entry, since the
// updates find the stored one by it.
void ScheduleScreen::_addWithPrompt() {
    const AppLocalizations& l = AppLocalizations::of(this);
    if (!state_.currentProduction()) return;
    ScheduleEntry e;
    if (schnellTyp_) {
        e.type = *schnellTyp_;
        e.title = T::schedTypeLabel(state_, *schnellTyp_);
    }
    const QString id = e.id;
    // Held apart from the screen, because the first update after the date dialog goes to the state
    // without asking whether the screen still exists.
    AppState* s = &state_;
    T::addScheduleEntry(*s, e);
    const QDate heute = termineJetzt().date();
    const QString titel = schnellTyp_ ? T::schedTypeLabel(state_, *schnellTyp_) +
                                            l.waehle(QStringLiteral(": Datum wählen"), QStringLiteral(", choose a date"))
                                      : l.waehle(QStringLiteral("Datum wählen"), QStringLiteral("Choose a date"));
    QPointer<ScheduleScreen> self(this);
    if (const auto tag = datumWaehlen(this, heute, QDate(heute.year() - 2, 1, 1), QDate(heute.year() + 5, 1, 1), titel))
        T::updateScheduleEntry(*s, id, {.date = _iso(*tag)});
    // The dialog runs its own event loop, in which this screen can be closed or hidden. Nothing of
    // `this` may be used before this check, and the time is not asked for over a screen that is no
    // longer seen.
    if (!self || !self->isVisible()) return;
    const QTime jetzt = termineJetzt().time();
    const auto zeit = zeitWaehlen(this, QTime(jetzt.hour(), jetzt.minute()), l.waehle(QStringLiteral("Uhrzeit wählen"), QStringLiteral("Choose time")));
    if (!zeit) return;
    T::updateScheduleEntry(*s, id, {.time = _hhmm(*zeit)});
    if (self && self->isVisible()) _endeFragen(self, *s, id, *zeit);
}

void ScheduleScreen::standardPlan() { T::insertStandardSchedule(state_); }

void ScheduleScreen::_importIcs() {
    const auto pfad = dateiZumOeffnenWaehlen(this, {}, {QStringLiteral("ics"), QStringLiteral("txt")});
    if (!pfad) return;
    kalenderImportieren(this, state_, *pfad);
}

// The calendar text is made before the file dialog opens, so it holds the schedule as it stood at
// the click. No path back from the dialog means nothing was saved, and that ends without a notice;
// an exception is told as a failure.
void ScheduleScreen::_exportIcs() {
    const AppLocalizations& l = AppLocalizations::of(this);
    const Production* p = state_.currentProduction();
    const QByteArray bytes = T::exportScheduleIcs(state_).toUtf8();
    try {
        const auto pfad = dateiSpeichern(this, dateiName(p ? p->name : l.waehle(QStringLiteral("produktion"), QStringLiteral("production")),
                                                                  l.waehle(QStringLiteral("_Terminplan.ics"), QStringLiteral("_Schedule.ics"))), bytes,
                                         l.waehle(QStringLiteral("Terminplan als .ics speichern"), QStringLiteral("Save schedule as .ics")),
                                         QStringLiteral(".ics"));
        if (!pfad) return;
        // Splits at either kind of slash and keeps the last part, so both "a/b/Plan.ics" and
        // "a\b\Plan.ics" are told as "Plan.ics".
        hinweisGeben(this, l.waehle(QStringLiteral("Exportiert: "), QStringLiteral("Exported: ")) + pfad->section(QRegularExpression(QStringLiteral("[/\\\\]")), -1));
    } catch (const std::exception& e) {
        hinweisGeben(this, l.waehle(QStringLiteral("Export fehlgeschlagen: "), QStringLiteral("Export failed: ")) + QString::fromUtf8(e.what()));
    }
}

// Collects all the document needs into `in`, so that the worker has no need of AppState. The
// house's types come first, the production's own follow. Without a production the name, its types
// and the called roles stay empty, and the suggested file name falls back to a general word.
void ScheduleScreen::_exportPdf() {
    const Production* p = state_.currentProduction();
    SchedulePdfEingabe in;
    in.eintraege = T::scheduleSorted(state_);
    in.typen = state_.houseProfile.terminTypen;
    if (p) {
        in.typen += p->scheduleTypes;
        in.name = p->name;
        // Worked out once and used for all the entries, instead of running through the scenes
        // again for each of them.
        const RollenJeSzene rollen = rollenJeSzene(*p);
        const bool englisch = state_.tr().istEnglisch();
        for (const ScheduleEntry& e : in.eintraege) in.gerufen.insert(e.id, terminWerKommt(*p, e, rollen, englisch));
    }
    in.heute = termineJetzt().date();
    in.englisch = texte().istEnglisch();
    const AppLocalizations& l = AppLocalizations::of(this);
    const QString vorschlag = dateiName(p ? p->name : l.waehle(QStringLiteral("produktion"), QStringLiteral("production")),
                                        l.waehle(QStringLiteral("_Terminplan.pdf"), QStringLiteral("_Schedule.pdf")));
    // Built off the GUI thread from the copies above; saved once it is done.
    auto* waechter = new QFutureWatcher<QByteArray>(this);
    QPointer<ScheduleScreen> self(this);
    // Connected before the future is set below, so that the end of a quick run is not missed. The
    // suggested name is captured by value, because the production may be another one by the time
    // the document is done.
    connect(waechter, &QFutureWatcher<QByteArray>::finished, this, [self, waechter, vorschlag] {
        waechter->deleteLater();
        if (!self) return;
        const AppLocalizations& l = AppLocalizations::of(self);
        try {
            // An exception stored in the future is thrown again by result(), so it has to stay
            // inside the try: a failed build and a failed save end in the same notice.
            const QByteArray bytes = waechter->result();
            const auto pfad = dateiSpeichern(self, vorschlag, bytes,
                                             l.waehle(QStringLiteral("Terminplan als PDF speichern"), QStringLiteral("Save schedule as PDF")),
                                             QStringLiteral(".pdf"));
            if (!pfad) return;
            hinweisGeben(self, l.waehle(QStringLiteral("PDF gespeichert: "), QStringLiteral("PDF saved: ")) +
                             pfad->section(QRegularExpression(QStringLiteral("[/\\\\]")), -1));
        } catch (const std::exception& e) {
            hinweisGeben(self, l.waehle(QStringLiteral("PDF-Export fehlgeschlagen: "), QStringLiteral("PDF export failed: ")) + QString::fromUtf8(e.what()));
        }
    });
    waechter->setFuture(SchedulePdf::generate(std::move(in)));
}

// Tells whether the roles per scene kept in rollen_ may be used again. They may when the present
// change names only entries of this schedule; a change of settings, of other data or of the
// production as a whole makes them void, as does having none yet.
bool ScheduleScreen::rollenGelten(const Production& p) const {
    if (!rollen_) return false;
    // Only a notice that names nothing but schedule entries leaves the stage run as it was.
    const Aenderung& a = aenderung();
    if (a.alles() || a.betrifft(Aenderung::kDaten & ~quint32(Aenderung::Produktion)) || a.ganz(Aenderung::Produktion) ||
        a.betrifft(Aenderung::Einstellungen))
        return false;
    // An id that is not found in the schedule can belong to some other part of the production, or
    // to an entry that was just removed; both lead to a new computation.
    for (const QString& id : a.ids(Aenderung::Produktion))
        if (std::none_of(p.schedule.begin(), p.schedule.end(), [&](const ScheduleEntry& e) { return e.id == id; }))
            return false;
    return true;
}

// The values that decide whether a row refresh is enough: if one of them changes, nurZeilenZeigen
// gives way to a full build. The title is not among them, so a new title alone takes the quick
// path. A new entry field that affects order, clashes or called roles has to be added here as
// well.
ScheduleScreen::TerminGestalt ScheduleScreen::gestaltVon(const ScheduleEntry& e) {
    return {e.id, e.type, e.date, e.time, e.endTime, e.location, e.done, e.szenen, e.rollen};
}

// The quick path of aufbauen: true means the touched rows are up to date and no build is needed.
// It applies to the list only, and only if the number of entries is unchanged and each named entry
// stands where the snapshot has it, with equal values. All entries are checked before anything is
// altered, so a false leaves the screen's state as it was for the full build.
bool ScheduleScreen::nurZeilenZeigen(const Production& p) {
    if (kalender_ || gestalt_.size() != p.schedule.size() || !rollenGelten(p)) return false;
    const QSet<QString>& ids = aenderung().ids(Aenderung::Produktion);
    // No named entries means that there is nothing to narrow the work down to, as on a first
    // build, so the full build has to run.
    if (ids.isEmpty()) return false;
    QList<int> stellen;
    for (const QString& id : ids) {
        const int i = gestaltStelle_.value(id, -1);
        // The position comes from the last full build and the sizes were compared above, so it is
        // within both lists. The id is compared too, since entries may have changed places without
        // changing their number.
        if (i < 0 || p.schedule[i].id != id || !(gestalt_[i] == gestaltVon(p.schedule[i]))) return false;
        stellen << i;
    }
    // The entries stand where they stood; the schedule's storage may have moved (a copy
    // kept for undo detaches it), so the double bookings point into it anew.
    const auto basis = quintptr(p.schedule.constData());
    // The old address is used only as a number to get the position back, never read through. A
    // pointer three entries past the old base gives 3 after the division by the entry size, and so
    // becomes the fourth entry of the new storage. This relies on the order being unchanged.
    if (basis != konfliktBasis_) {
        for (QList<TerminKonflikt>& liste : konflikte_)
            for (TerminKonflikt& k : liste)
                k.anderer = p.schedule.constData() + (quintptr(k.anderer) - konfliktBasis_) / sizeof(ScheduleEntry);
        konfliktBasis_ = basis;
    }
    // Has to come before the rows are shown: konfliktTexte returns nothing while the stamps
    // differ, and the rows would lose their clash lines.
    konfliktStand_ = state_.datenStand();
    // Their rows, and the rows whose clash lines name them (by title and time).
    QSet<QString> zeigen;
    for (int i : stellen) {
        zeigen.insert(p.schedule[i].id);
        // If entry A is renamed and clashes with B, the line in B's row still has A's old title,
        // so B is shown again too. The set keeps a row from being shown twice when both were
        // changed.
        for (const TerminKonflikt& k : konflikte_.value(p.schedule[i].id)) zeigen.insert(k.anderer->id);
    }
    for (const QString& id : zeigen) {
        const int i = gestaltStelle_.value(id, -1);
        if (i < 0) continue;
        // A null row is passed over: the list has no widget to refresh for that entry, and the
        // filling function reads the current data once it makes one.
        if (SchedRow* z = zeile(id)) z->zeigen(p.schedule[i], konfliktTexte(id), werKommt_.value(id));
    }
    return true;
}

// Brings the whole screen in line with the state. The order matters: clashes, called roles and
// their stamp must be in place before the list gets its entries, because the rows read them while
// being filled.
void ScheduleScreen::aufbauen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    const Production* p = state_.currentProduction();
    if (p && nurZeilenZeigen(*p)) return;
    // Emptied before the rebuild, so that without a production no snapshot of the former one is
    // left for the quick path to compare with.
    gestalt_.clear();
    gestaltStelle_.clear();
    const QList<ScheduleEntry> sortiert = T::scheduleSorted(state_);
    typKnopfZeigen();

    // Premiere: the first in display order with a readable date.
    banner_->hide();
    for (const ScheduleEntry& e : sortiert) {
        if (e.type != u"premiere") continue;
        const auto tag = _parse(e.date);
        if (!tag) continue;
        // Positive for a premiere still to come, 0 for today, negative for one that is past, which
        // is the sign premiereText expects.
        const int d = int(termineJetzt().date().daysTo(*tag));
        banner_->setText(QStringLiteral("<span style=\"font-family:'%1'; font-size:18px\">%2</span> <b>").arg(iconFamilie(), iconText(ic::celebration)) +
                         premiereText(d, l.istEnglisch()).toHtmlEscaped() +
                         QStringLiteral("</b> <span style='color:#757575'>· ") + _fmtFull(*tag).toHtmlEscaped() + QStringLiteral("</span>"));
        banner_->show();
        break;
    }

    // Double bookings, called roles: the stage run once for every row. A pair of
    // entries counts once, whatever the number of reasons.
    konflikte_.clear();
    werKommt_.clear();
    QSet<qint64> paare;
    QSet<QString> mitKonflikt;
    if (p) {
        // The roles per scene are kept from one build to the next while they hold. After this line
        // rollen_ is set in any case, so it can be dereferenced.
        if (!rollenGelten(*p)) rollen_ = rollenJeSzene(*p);
        const RollenJeSzene& rollen = *rollen_;
        konflikte_ = terminKonflikte(*p, rollen);
        // Marks the clashes as matching the present data; konfliktTexte compares with this stamp
        // before it follows their pointers.
        konfliktStand_ = state_.datenStand();
        const ScheduleEntry* erster = p->schedule.constData();
        const qint64 n = p->schedule.size();
        for (qint64 a = 0; a < n; ++a) {
            const auto it = konflikte_.constFind(p->schedule[a].id);
            if (it == konflikte_.cend()) continue;
            mitKonflikt.insert(it.key());
            for (const TerminKonflikt& k : *it) {
                const qint64 b = k.anderer - erster;
                // Makes one number out of an unordered pair. With 5 entries, the clash of 1 and 3
                // gives 1 * 5 + 3 = 8 from either side, and no other pair can give 8 because the
                // larger position is below 5. The set thus counts the pair once, though both
                // entries list it.
                paare.insert(std::min(a, b) * n + std::max(a, b));
            }
        }
        const bool englisch = state_.tr().istEnglisch();
        for (const ScheduleEntry& e : p->schedule) {
            const QString w = terminWerKommt(*p, e, rollen, englisch);
            if (!w.isEmpty()) werKommt_.insert(e.id, w);
        }
        // The address the clash pointers were made against; nurZeilenZeigen needs it to move them
        // when the storage has changed. Snapshot and positions below are taken in storage order,
        // not in display order.
        konfliktBasis_ = quintptr(p->schedule.constData());
        gestalt_.reserve(p->schedule.size());
        for (qsizetype i = 0; i < p->schedule.size(); ++i) {
            gestalt_.append(gestaltVon(p->schedule[i]));
            gestaltStelle_.insert(p->schedule[i].id, int(i));
        }
    }
    if (paare.isEmpty()) {
        konfliktStreifen_->hide();
    } else {
        const QString text =
            l.anzahl(paare.size(), QStringLiteral("Eine Doppelbelegung: gleicher Ort oder dieselbe Person zur selben Zeit"),
                     QStringLiteral("%1 Doppelbelegungen: gleicher Ort oder dieselbe Person zur selben Zeit"),
                     QStringLiteral("One double booking: same place or same person at the same time"),
                     QStringLiteral("%1 double bookings: same place or same person at the same time"));
        konfliktStreifen_->setText(QStringLiteral("⚠ ") + text);
        konfliktStreifen_->setToolTip(text);
        konfliktStreifen_->show();
    }
    listeKnopf_->setChecked(!kalender_);
    kalenderKnopf_->setChecked(kalender_);
    // Offered only while the production has no entries; with no production at all the button is
    // hidden too.
    standard_->setVisible(p && p->schedule.isEmpty());

    if (kalender_) {
        // Made on first use and kept through later builds, which only give it new entries;
        // setKalender drops it when the list is chosen.
        if (!kalenderAnsicht_) {
            kalenderAnsicht_ = new CalendarView(state_);
            kalenderPlatz_->layout()->addWidget(kalenderAnsicht_);
        }
        kalenderAnsicht_->setzen(sortiert, mitKonflikt);
        stapel_->setCurrentWidget(kalenderPlatz_);
        return;
    }
    // The list is emptied as well as hidden, so that it keeps no entries that no longer exist. The
    // calendar has returned above and is shown even without entries.
    if (sortiert.isEmpty()) {
        stapel_->setCurrentWidget(leer_);
        liste_->setEintraege({});
        return;
    }
    QHash<QString, int> stelle;
    // Entries go into the list in display order, while `zahl` is the position in storage. An entry
    // stored third but earliest by date comes first with `zahl` 2, which lets the filling function
    // find it without a search.
    for (qsizetype i = 0; i < p->schedule.size(); ++i) stelle.insert(p->schedule[i].id, int(i));
    QVector<SichtListe::Eintrag> eintraege;
    eintraege.reserve(sortiert.size());
    for (const ScheduleEntry& e : sortiert) {
        SichtListe::Eintrag x;
        x.schluessel = e.id;
        x.hoehe = SchedRow::kHoehe;
        x.zahl = stelle.value(e.id, -1);
        eintraege.append(x);
    }
    liste_->setEintraege(std::move(eintraege));
    stapel_->setCurrentWidget(liste_);
}

}  // namespace kulisso
