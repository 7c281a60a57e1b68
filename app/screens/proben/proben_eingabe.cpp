/*
 * Builds the note input and keeps the field's height, the roles found and the stored draft in step
 * with its text. The field's textChanged signal drives all three, while zeigen() refreshes what
 * depends on the state: the production's draft, category chips, context badge, templates and role
 * colours. programm_ marks changes made by the code, so that they do not reach the tippen action;
 * the draft timer runs for them as well. The constructor leaves the category chips without a look
 * and the template row empty until zeigen() runs.
 */
#include "screens/proben/proben_eingabe.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "models/production.h"
#include "providers/proben/notiz_entwurf.h"
#include "screens/proben/proben_chip.h"
#include "screens/proben/proben_icons.h"
#include "screens/proben/proben_kategorien.h"
#include "utils/host/abschluss.h"
#include "utils/rollen/darsteller_notizen.h"
#include "views/anordnung/fliess_layout.h"
#include "views/rollen/rollen_text_controller.h"
#include "views/anordnung/scrollende_leiste.h"
#include "views/stil/theme.h"
#include "views/programm/tour_anker.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace kulisso {

ProbenEingabe::ProbenEingabe(AppState& state, Aktionen aktionen, QWidget* parent)
    : QWidget(parent), state_(state), aktionen_(std::move(aktionen)) {
    setObjectName(QStringLiteral("probe-eingabe"));
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(10, 8, 10, 6);
    spalte->setSpacing(6);

    auto* katZeile = new QWidget;
    auto* kz = new QHBoxLayout(katZeile);
    kz->setContentsMargins(0, 0, 0, 0);
    kz->setSpacing(6);
    for (const QString& key : probenKategorien()) {
        // The chip starts with an empty look; zeigen() gives it icon, colour and size. It stays
        // for the life of the row and is only restyled, so its tap may run zeigen() through
        // setzeKategorie().
        auto* k = new ProbenChip({}, [this, key] { setzeKategorie(key); }, katZeile);
        k->setObjectName(QStringLiteral("kategorie-") + key);
        knoepfe_.insert(key, k);
        kz->addWidget(k);
    }
    kontext_ = new QLabel(katZeile);
    kontext_->setObjectName(QStringLiteral("probe-kontext"));
    kontext_->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 6px; padding: 3px 8px; }")
                                .arg(farben::akzent.name(), mitDeckkraft(farben::akzent, 0.12).name(QColor::HexArgb)));
    kz->addSpacing(6);
    kz->addWidget(kontext_);
    kz->addStretch(1);
    spalte->addWidget(new ScrollendeLeiste(katZeile, this));

    vorlagen_ = new QWidget;
    vorlagenZeile_ = new QHBoxLayout(vorlagen_);
    vorlagenZeile_->setContentsMargins(0, 0, 0, 0);
    vorlagenZeile_->setSpacing(6);
    spalte->addWidget(new ScrollendeLeiste(vorlagen_, this));

    auto* feldZeile = new QHBoxLayout;
    feldZeile->setSpacing(8);
    feld_ = new QPlainTextEdit(this);
    feld_->setObjectName(QStringLiteral("probe-notiz"));
    feld_->setTabChangesFocus(true);
    feld_->installEventFilter(this);
    // The roles are fetched at each call, not stored, so a switch of production needs no new
    // controller. Without a production the list is empty.
    faerber_ = new RollenTextController(feld_->document(), feld_, [s = &state_]() -> QList<Role> {
        const Production* p = s->currentProduction();
        return p ? p->roles : QList<Role>{};
    });
    tourAnchor(QStringLiteral("probeNote"))->anheften(feld_);
    // The draft is kept a second after the last change, not at every key: each keeping
    // is a write of the box.
    entwurfUhr_ = new QTimer(this);
    entwurfUhr_->setSingleShot(true);
    entwurfUhr_->setInterval(1000);
    connect(entwurfUhr_, &QTimer::timeout, this, &ProbenEingabe::entwurfSichern);
    // The handler uses the timer created above and, through rollenZeigen(), the row of roles
    // created further down. No text may be set in the field before all of these exist.
    connect(feld_, &QPlainTextEdit::textChanged, this, [this] {
        feldHoehe();
        rollenZeigen();
        if (!programm_ && aktionen_.tippen) aktionen_.tippen(!feld_->toPlainText().isEmpty());
        // start() on a running timer begins the second anew, so steady typing writes nothing until
        // a pause.
        entwurfUhr_->start();
    });
    feldZeile->addWidget(feld_, 1);
    ProbenChip::Aussehen plus;
    plus.icon = ic::add;
    plus.farbe = farben::akzent;
    // Active with a fill of 1.0 paints the chip solid in its colour. Its text would take that same
    // colour, so `vorne` sets white for it.
    plus.aktiv = true;
    plus.fuellung = 1.0;
    plus.hoehe = 34;
    plus.schrift = 13;
    plus.fett = true;
    plus.vorne = Qt::white;
    plus_ = new ProbenChip(plus, [this] {
        if (aktionen_.hinzufuegen) aktionen_.hinzufuegen();
    }, this);
    plus_->setObjectName(QStringLiteral("probe-hinzufuegen"));
    feldZeile->addWidget(plus_, 0, Qt::AlignTop);
    spalte->addLayout(feldZeile);

    erkannt_ = new QWidget(this);
    erkannt_->setObjectName(QStringLiteral("probe-erkannt"));
    auto* ez = new QHBoxLayout(erkannt_);
    ez->setContentsMargins(0, 0, 0, 0);
    ez->setSpacing(6);
    erkanntText_ = new QLabel(erkannt_);
    erkanntText_->setFont(schrift(11));
    ez->addWidget(erkanntText_, 0, Qt::AlignTop);
    auto* chips = new QWidget(erkannt_);
    erkanntChips_ = new FliessLayout(chips, 6, 4);
    ez->addWidget(chips, 1);
    erkannt_->hide();
    spalte->addWidget(erkannt_);
    feldHoehe();
    // A null event sets the texts only, without the zeigen() that a real language change brings.
    changeEvent(nullptr);

    // The text left in the field when the program last ended, as the program's own
    // change: the live session is told nothing.
    entwurfDerProduktion();
    // At the quit the state's last write comes after this stage's stops registered
    // before it; the draft goes with it.
    beimAbschluss(AbschlussStufe::speichern, this, [this] { entwurfSichern(); });
}

ProbenEingabe::~ProbenEingabe() {
    // A screen that goes before the quit keeps what was typed; after the quit's stops the
    // box takes no more writes (the stop above has kept it).
    if (!abschlussBegonnen()) entwurfSichern();
}

// Compares with the draft last kept, so a call without a change writes nothing. An emptied field
// differs from a kept text and is stored as an empty draft, which is how a note already added does
// not come back.
void ProbenEingabe::entwurfSichern() {
    entwurfUhr_->stop();
    const QString text = feld_->toPlainText();
    if (text == entwurf_) return;
    entwurf_ = text;
    notizEntwurfSetzen(state_, entwurfFuer_.value_or(QString()), text);
}

// entwurfFuer_ has three states: no value before the first call, an empty id while no production
// is open, otherwise the production's id. The first call therefore gets past the comparison even
// when no production is open.
void ProbenEingabe::entwurfDerProduktion() {
    const Production* p = state_.currentProduction();
    const QString jetzt = p ? p->id : QString();
    if (entwurfFuer_ == jetzt) return;
    // What was typed for the production before stays its own.
    if (entwurfFuer_) entwurfSichern();
    // Typed while no production was open: it stays, for the production that comes, when
    // that has none of its own.
    const bool ohneProduktion = entwurfFuer_ && entwurfFuer_->isEmpty();
    // Changed only after entwurfSichern(), which files the text under the id held here; the other
    // way round the old text would land in the new production's draft.
    entwurfFuer_ = jetzt;
    entwurf_ = notizEntwurf(state_, jetzt);
    // Example: "Tür klemmt" is typed with no production open, then one without a draft opens.
    // entwurf_ is now empty and the field is not, so the timer's entwurfSichern() sees a
    // difference and stores the text under the new id.
    if (ohneProduktion && entwurf_.isEmpty() && !feld_->toPlainText().isEmpty()) {
        entwurfUhr_->start();
        return;
    }
    if (entwurf_ == feld_->toPlainText()) return;
    setzeText(entwurf_);
    feld_->moveCursor(QTextCursor::End);
    // setzeText() has started the timer through textChanged, but the field now equals entwurf_, so
    // there is nothing to keep.
    entwurfUhr_->stop();
}

void ProbenEingabe::changeEvent(QEvent* e) {
    if (e) QWidget::changeEvent(e);
    if (e && e->type() != QEvent::LanguageChange) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    feld_->setPlaceholderText(l.waehle(
        QStringLiteral("Notiz eingeben… (Enter = Speichern, Shift+Enter = neue Zeile, ein Rollenname im Text = Notiz für die Rolle)"),
        QStringLiteral("Enter note… (Enter = save, Shift+Enter = new line, a role name in the text = note for that role)")));
    // Starts from the present look because setAussehen() replaces the whole of it; a fresh one
    // would lose the icon, the solid fill and the height.
    ProbenChip::Aussehen a = plus_->aussehen();
    a.text = l.waehle(QStringLiteral("Notiz"), QStringLiteral("Note"));
    a.farbe = farben::akzent;
    plus_->setAussehen(a);
    erkanntText_->setText(l.waehle(QStringLiteral("Geht an"), QStringLiteral("Goes to")));
    if (e) zeigen();
}

QString ProbenEingabe::text() const { return feld_->toPlainText(); }

// textChanged is delivered within setPlainText(), so the flag covers exactly this change. The
// caret is back at the start afterwards; callers that want it at the end move it themselves.
void ProbenEingabe::setzeText(const QString& text) {
    programm_ = true;
    feld_->setPlainText(text);
    programm_ = false;
}

void ProbenEingabe::setzeKategorie(const QString& key) {
    kategorie_ = key;
    zeigen();
}

void ProbenEingabe::vorlageEinfuegen(const QString& phrase) {
    setzeText(mitVorlage(feld_->toPlainText(), phrase));
    feld_->moveCursor(QTextCursor::End);
    feld_->setFocus(Qt::OtherFocusReason);
}

QList<ProbenChip*> ProbenEingabe::vorlagenChips() const { return vorlagen_->findChildren<ProbenChip*>(); }

// Counts paragraphs, not wrapped lines, and keeps the result between 3 and 8: an empty field has
// one block and gets 3 lines, 12 blocks get 8 and the rest scrolls. With a line spacing of 16,
// five blocks give 5 * 16 + 14 = 94 pixels.
void ProbenEingabe::feldHoehe() {
    const QFontMetrics fm(feld_->font());
    const int zeilen = qBound(3, int(feld_->document()->blockCount()), 8);
    feld_->setFixedHeight(fm.lineSpacing() * zeilen + 14);
}

void ProbenEingabe::zeigen() {
    // Comes first because it may replace the text that the colouring and rollenZeigen() below work
    // on.
    entwurfDerProduktion();
    const AppLocalizations& l = AppLocalizations::of(this);
    for (auto it = knoepfe_.begin(); it != knoepfe_.end(); ++it) {
        ProbenChip::Aussehen a;
        a.icon = probenKategorieIcon(it.key());
        a.farbe = probenKategorieFarbe(it.key());
        a.aktiv = it.key() == kategorie_;
        a.text = a.aktiv ? probenKategorieLabel(l, it.key()) : QString();
        a.nurIcon = !a.aktiv;
        a.fuellung = 0.2;
        a.fuellungHover = 0.1;
        a.rand = 1.0;
        a.randBreite = a.aktiv ? 1.5 : 1;
        // Both kinds end up equally high: ProbenChip::sizeHint() adds 6 to an icon-only chip, so
        // 24 becomes 30, the height of the active one.
        a.hoehe = a.aktiv ? 30 : 24;
        a.iconFarbig = false;
        it.value()->setAussehen(a);
        it.value()->setToolTip(probenKategorieLabel(l, it.key()));
    }
    const QString kontext = probenEingabeKontext(state_);
    kontext_->setVisible(state_.currentScene() != nullptr);
    // The label gets markup for the icon's font, so the context is escaped; a "<" in it would
    // otherwise be read as a tag.
    kontext_->setText(QStringLiteral("<span style=\"font-family:'%1'\">%2</span> %3")
                          .arg(iconFamilie(), iconText(ic::flag), kontext.toHtmlEscaped()));
    if (vorlagenFuer_ != kategorie_ || vorlagenEnglisch_ != l.istEnglisch()) vorlagenBauen();
    // Roles renamed or recast colour the typed text anew (the program's own change, no
    // typing sent).
    if (state_.datenStand() != rollenStand_ || state_.currentProduction() != rollenProduktion_) {
        rollenStand_ = state_.datenStand();
        // Kept only to compare addresses and never dereferenced, so it may outlive the production
        // it points to.
        rollenProduktion_ = state_.currentProduction();
        if (!feld_->document()->isEmpty()) {
            programm_ = true;
            faerber_->rehighlight();
            programm_ = false;
        }
    }
    rollenZeigen();
}

void ProbenEingabe::vorlagenBauen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    vorlagenFuer_ = kategorie_;
    vorlagenEnglisch_ = l.istEnglisch();
    // takeAt() hands over the layout item but not its widget, so both are disposed of separately;
    // the stretch at the end has no widget. The old chips are hidden at once because deleteLater()
    // leaves them in place until control returns to the event loop.
    while (QLayoutItem* it = vorlagenZeile_->takeAt(0)) {
        if (QWidget* w = it->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete it;
    }
    const QColor farbe = probenVorlagenFarbe(kategorie_);
    auto* blitz = new QLabel(iconText(pic::bolt), vorlagen_);
    blitz->setFont(iconSchrift(16));
    blitz->setStyleSheet(QStringLiteral("color: %1;").arg(farbe.name()));
    vorlagenZeile_->addWidget(blitz);
    for (const QString& phrase : probenVorlagen(l).value(kategorie_)) {
        ProbenChip::Aussehen a;
        // The "+ " belongs to the label alone; the tap inserts the bare phrase.
        a.text = QStringLiteral("+ ") + phrase;
        a.farbe = farbe;
        a.farbigInRuhe = true;
        // Pointing at the chip blends the fill from 0.1 to 0.22: halfway through the transition it
        // is 0.1 + 0.12 * 0.5 = 0.16.
        a.fuellungRuhe = 0.1;
        a.fuellung = 0.22;
        a.rand = 0.35;
        a.hoehe = 24;
        a.schrift = 11;
        auto* chip = new ProbenChip(a, [this, phrase] { vorlageEinfuegen(phrase); }, vorlagen_);
        vorlagenZeile_->addWidget(chip);
    }
    vorlagenZeile_->addStretch(1);
}

// Runs at every change of the text, so the chips are rebuilt only when what they show has changed.
void ProbenEingabe::rollenZeigen() {
    const Production* p = state_.currentProduction();
    const QStringList ids = p ? rollenImText(feld_->toPlainText(), p->roles) : QStringList();
    QList<const Role*> rollen;
    for (const QString& id : ids)
        if (const Role* r = AppStateTextbookOps::roleById(state_, id)) rollen << r;
    erkannt_->setVisible(!ids.isEmpty());
    QStringList zeichen;
    // Name and colour are part of the mark, so a renamed or recoloured role rebuilds the chips
    // although its id is the same: "r1", "Hamlet" and 255 give "r1Hamlet255". erkanntIds_ holds
    // these marks, not plain ids.
    for (const Role* r : rollen) zeichen << r->id + r->name + QString::number(r->color);
    if (zeichen == erkanntIds_) return;
    erkanntIds_ = zeichen;
    while (QLayoutItem* it = erkanntChips_->takeAt(0)) {
        if (QWidget* w = it->widget()) w->deleteLater();
        delete it;
    }
    for (const Role* r : rollen) {
        ProbenChip::Aussehen a;
        a.icon = ic::theater_comedy;
        a.text = r->name;
        a.farbe = QColor::fromRgba(QRgb(r->color));
        a.farbigInRuhe = true;
        // Equal values keep the fill steady under the pointer; only the border still strengthens,
        // from 0.55 to 0.75. The chip is given no tap, it just shows the role.
        a.fuellungRuhe = 0.16;
        a.fuellung = 0.16;
        a.rand = 0.55;
        a.fett = true;
        a.hoehe = 22;
        auto* chip = new ProbenChip(a, {}, erkannt_);
        chip->setObjectName(QStringLiteral("erkannt-") + r->id);
        erkanntChips_->addWidget(chip);
    }
}

bool ProbenEingabe::eventFilter(QObject* o, QEvent* e) {
    if (o == feld_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Repeats go on to the field: holding Up steps one cue, then moves the caret.
        if (k->isAutoRepeat()) return false;
        const bool keypad = k->modifiers() & Qt::KeypadModifier;
        // Return with Shift or from the keypad falls through to the field, which handles it
        // itself.
        if (k->key() == Qt::Key_Return && !keypad && !(k->modifiers() & Qt::ShiftModifier)) {
            // Added right after this frame, not inside the key handler.
            QTimer::singleShot(0, this, [this] {
                // The timer has this widget as its context, so the call is dropped if the widget
                // is destroyed first.
                if (aktionen_.hinzufuegen) aktionen_.hinzufuegen();
            });
            // Swallows the key, so that no line break gets into the note about to be added.
            return true;
        }
        // Modifiers are not looked at here, so Shift+Up steps the cue too instead of extending the
        // selection. The key is taken even when no cue action is set.
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
            if (aktionen_.cue) aktionen_.cue(k->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace kulisso
