// The safety card with its details dialog and the safety-list PDF, and the cue sheet of
// one tag from the tag card.

#include "screens/uebersicht/overview_sicherheit.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/geteilt/eingabe_lauf.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "screens/uebersicht/overview_screen.h"
#include "screens/uebersicht/uebersicht_teile.h"
#include "utils/austausch/lese_fehler.h"
#include "utils/berichte/cue_sheet_pdf.h"
#include "utils/dateien/speichern.h"
#include "utils/host/zustellen.h"
#include "utils/gewerk/sicherheit.h"
#include "utils/gewerk/sicherheit_pdf.h"
#include "utils/grundbuehne/grundbuehne_bilder.h"
#include "views/anordnung/fliess_layout.h"
#include "views/dialoge/hinweise.h"
#include "views/felder/eingabe_wache.h"
#include "views/cues/karten_chip.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QToolTip>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// Cuts after the last separator of either kind, so paths in Windows and Unix style both work. In
// "C:\a/b.pdf" the slash is at 4 and the backslash at 2, the larger wins and mid(5) gives "b.pdf".
// Without a separator both searches return -1 and the whole string comes back.
QString dateiTeil(const QString& pfad) {
    const qsizetype schnitt = std::max(pfad.lastIndexOf(u'/'), pfad.lastIndexOf(u'\\'));
    return pfad.mid(schnitt + 1);
}

// The one way both PDF exports report a failure. `text` is appended to the prefix as it is, so
// callers pass something already readable.
void pdfFehler(QWidget* kontext, const QString& text) {
    hinweisSofort(kontext, texte().waehle(QStringLiteral("PDF-Export fehlgeschlagen: "), QStringLiteral("PDF export failed: ")) + text,
                  QStringLiteral("uebersicht-pdf-fehler"), true);
}

// A small pencil that opens a kind's details.
class UeStift : public Hoverable {
public:
    using Hoverable::Hoverable;
    QSize sizeHint() const override { return {24, 24}; }

protected:
    void malen(QPainter& p) override {
        // The theme is read at each paint and not stored, so a repaint after a theme change takes
        // the new colours.
        const Theme& t = AppTheme::aktuell();
        zeichneIcon(p, QRectF(rect()), ic::edit, istHovered() ? t.akzent : t.textLeise, 16);
    }
};

// A cue of a safety kind; its tooltip (scene, cue title, the values) is read from the
// state when asked, so a title edited later shows without building the card again.
class UeSicherheitsChip : public KartenChip {
public:
    // Keeps the cue's id instead of a pointer, because the chip can outlive the cue it was built
    // for; the id is looked up again on each request.
    UeSicherheitsChip(AppState& state, QString cueId, QStringList werte)
        : state_(state), cueId_(std::move(cueId)), werte_(std::move(werte)) {}
    // Up to three lines: scene title, cue title, values joined by commas. Blank ones are skipped,
    // so a cue without a title in the scene "Act 1" with two values gives two lines, not three
    // with a gap.
    QString tip() const {
        // A cue deleted since the card was built is not found; the empty text then makes event()
        // show no tooltip.
        const std::optional<CueOrt> ort = state_.findCue(cueId_);
        if (!ort || !ort->cue || !ort->scene) return {};
        QStringList werte;
        for (const QString& w : werte_) werte << tagAnzeige(w);
        QStringList zeilen;
        for (const QString& z : {ort->scene->title, ort->cue->title, werte.join(QStringLiteral(", "))})
            if (!z.trimmed().isEmpty()) zeilen << z;
        return zeilen.join(u'\n');
    }

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ToolTip) {
            // Qt delivers events of type ToolTip as QHelpEvent, which is what makes the static
            // cast valid.
            auto* h = static_cast<QHelpEvent*>(e);
            const QString t = tip();
            // An empty text hides a tooltip that may still be showing. The event counts as handled
            // either way, so the base class does not put up a tooltip of its own.
            if (t.isEmpty()) QToolTip::hideText();
            else QToolTip::showText(h->globalPos(), t, this);
            return true;
        }
        return KartenChip::event(e);
    }

private:
    // Held by reference, so the state has to outlive the chip.
    AppState& state_;
    QString cueId_;
    QStringList werte_;
};

QLabel* feldLabel(const QString& text) {
    QLabel* l = ueLabel(text, 11, AppTheme::aktuell().textLeise, true);
    return l;
}

}  // namespace

// What the dialog's frame is given, made before it.
struct SicherheitBau {
    QWidget* inhalt = nullptr;
    QLineEdit* wer = nullptr;
    QPlainTextEdit* massnahmen = nullptr;
    // Stays null when no contact has a name to offer.
    QToolButton* wahl = nullptr;
    QWidget* fertig = nullptr;
    // Shared between the button and the window. The button is made first, when there is no window
    // to call yet; the window's constructor puts the real action in afterwards.
    std::shared_ptr<std::function<void()>> fertigAktion;
};

namespace {

// Makes the content and the button before the window exists, since the base class wants both in
// its constructor. The fields are filled here, before the constructor connects their change
// signals, so opening the dialog does not count as an edit and stores nothing.
SicherheitBau sicherheitBauen(AppState& state, SicherheitsArt art, const QString& hinweis) {
    const AppLocalizations& l = texte();
    SicherheitBau b;
    b.fertigAktion = std::make_shared<std::function<void()>>();
    b.inhalt = new QWidget;
    auto* sp = new QVBoxLayout(b.inhalt);
    sp->setContentsMargins(0, 0, 0, 0);
    sp->setSpacing(6);
    QLabel* rat = ueLabel(hinweis, 12, AppTheme::aktuell().textLeise);
    rat->setWordWrap(true);
    sp->addWidget(rat);
    sp->addSpacing(6);
    // `feld`: a labelled text field with an optional control beside it.
    const auto feld = [&](const QString& id, const QString& label, QWidget* text, QWidget* dahinter) {
        // The id becomes the object name under which the field can be found. With a control beside
        // it, the text field has stretch 1 and takes the remaining width.
        sp->addWidget(feldLabel(label));
        text->setObjectName(id);
        if (!dahinter) {
            sp->addWidget(text);
        } else {
            auto* zeile = new QHBoxLayout;
            zeile->setSpacing(6);
            zeile->addWidget(text, 1);
            zeile->addWidget(dahinter);
            sp->addLayout(zeile);
        }
        sp->addSpacing(6);
    };
    b.wer = new QLineEdit;
    const Production* p = state.currentProduction();
    // Empty without a production or when nothing is recorded for this kind; both fields then start
    // blank.
    const std::optional<SicherheitsGruppe> vorher = p ? sicherheitsGruppe(*p, art) : std::nullopt;
    b.wer->setText(vorher ? vorher->wer : QString());
    QStringList namen;
    // Contacts with a blank name are left out and the others trimmed. Names are not merged, so two
    // contacts of the same name give two entries.
    if (p)
        for (const Contact& c : p->contacts)
            if (!c.name.trimmed().isEmpty()) namen << c.name.trimmed();
    if (!namen.isEmpty()) {
        b.wahl = new QToolButton;
        b.wahl->setObjectName(QStringLiteral("sicherheit-wer-wahl"));
        b.wahl->setIcon(alsQIcon(ic::expand_more, AppTheme::aktuell().textLeise, 18));
        b.wahl->setToolTip(l.waehle(QStringLiteral("Verantwortlich"), QStringLiteral("Responsible")));
        b.wahl->setPopupMode(QToolButton::InstantPopup);
        auto* menue = new QMenu(b.wahl);
        menue->setObjectName(QStringLiteral("sicherheit-wer-menue"));
        // The lambdas need a plain pointer copy, because `b` is a local of this function and they
        // run long after it returned. With the field as context, the connections end when it is
        // destroyed. Picking a name sets the text, which fires textChanged and so is stored like
        // typing.
        QLineEdit* wer = b.wer;
        for (const QString& n : namen)
            QObject::connect(menue->addAction(n), &QAction::triggered, wer, [wer, n] { wer->setText(n); });
        b.wahl->setMenu(menue);
    }
    feld(QStringLiteral("sicherheit-wer"), l.waehle(QStringLiteral("Verantwortlich"), QStringLiteral("Responsible")), b.wer, b.wahl);
    b.massnahmen = new QPlainTextEdit;
    b.massnahmen->setPlainText(vorher ? vorher->massnahmen : QString());
    // Room for three to six lines plus 16 pixels. With a line spacing of 18 the field is between
    // 70 and 124 pixels high; longer text scrolls.
    const int zeile = b.massnahmen->fontMetrics().lineSpacing();
    b.massnahmen->setMinimumHeight(zeile * 3 + 16);
    b.massnahmen->setMaximumHeight(zeile * 6 + 16);
    feld(QStringLiteral("sicherheit-massnahmen"), l.waehle(QStringLiteral("Maßnahmen"), QStringLiteral("Measures")),
         b.massnahmen, nullptr);
    // Copied so that the button's lambda owns a share of the function object and does not refer to
    // the local `b`.
    auto aktion = b.fertigAktion;
    b.fertig = new AppDialogPrimaryButton(l.waehle(QStringLiteral("Fertig"), QStringLiteral("Done")), ic::check, [aktion] {
        // Empty until the window's constructor has filled it, and calling an empty std::function
        // would throw.
        if (*aktion) (*aktion)();
    });
    b.fertig->setObjectName(QStringLiteral("sicherheit-fertig"));
    return b;
}

}  // namespace

// Delegates so that the content is built exactly once: the result is a parameter of the second
// constructor, where the base class and then the members can both use it.
_SicherheitsAngabenFenster::_SicherheitsAngabenFenster(QWidget* parent, AppState& state, SicherheitsArt art,
                                                       const QString& titel, const QString& untertitel,
                                                       const QString& hinweis)
    : _SicherheitsAngabenFenster(parent, state, art, titel, untertitel, sicherheitBauen(state, art, hinweis)) {}

// `bau` is a temporary of the delegating constructor and gone when construction ends. Only its
// pointers are copied here, and the finish action is reached through the shared pointer.
_SicherheitsAngabenFenster::_SicherheitsAngabenFenster(QWidget* parent, AppState& state, SicherheitsArt art,
                                                       const QString& titel, const QString& untertitel,
                                                       const SicherheitBau& bau)
    : AppDialog(parent, titel, untertitel, ic::shield, std::nullopt, bau.inhalt, {bau.fertig}, 420),
      state_(state),
      art_(art),
      wer_(bau.wer),
      massnahmen_(bau.massnahmen),
      wahl_(bau.wahl) {
    setObjectName(QStringLiteral("sicherheit-angaben"));
    // Every change is kept at once; there is nothing to cancel.
    eingabeVerfolgen(wer_);
    eingabeVerfolgen(massnahmen_);
    connect(wer_, &QLineEdit::textChanged, this, [this] {
        // A scope object: it has to be named to live until the end of the lambda, so that it spans
        // the storing below.
        const EingabeUebernahme bearbeitung;
        _speichern();
    });
    connect(massnahmen_, &QPlainTextEdit::textChanged, this, [this] {
        const EingabeUebernahme bearbeitung;
        _speichern();
    });
    *bau.fertigAktion = [self = QPointer<_SicherheitsAngabenFenster>(this)] {
        // The function is held by the button and refers to the window only weakly, so a call after
        // the window has gone does nothing.
        if (!self) return;
        // Runs even when nothing was typed; the prefilled values are then handed over again.
        self->_speichern();
        self->accept();
    };
}

// Passes both fields together, whichever changed, so the other one keeps its current text. Only
// the stored values are trimmed: the field keeps a trailing space, and typing a second word is not
// disturbed. A text of spaces alone is stored as empty.
void _SicherheitsAngabenFenster::_speichern() {
    AppStateFixtureOps::sicherheitsGruppeSetzen(state_, art_, massnahmen_->toPlainText().trimmed(), wer_->text().trimmed());
}

// ---- The card ---------------------------------------------------------------------------

void OverviewScreen::_sicherheitCard(const Production& p) {
    // The card must already be in `karten_`; value() gives null for an unknown key and the pointer
    // is used directly.
    UeKarte* k = karten_.value(QStringLiteral("sicherheit"));
    const AppLocalizations& l = AppLocalizations::of(this);
    const Theme& t = AppTheme::aktuell();
    k->setTitel(l.waehle(QStringLiteral("Sicherheit"), QStringLiteral("Safety")));
    const SicherheitsListe liste = sicherheitsListe(p);

    // Everything the card shows, gathered before any widget is made. The signature and the widgets
    // are both built from it, so they cannot disagree about the data.
    struct Block {
        QString name, titel, rat, details;
        QList<std::tuple<QString, QColor, QString, QStringList>> chips;  // number, colour, cue id, values
    };
    QList<Block> bloecke;
    for (const auto& [art, eintraege] : liste) {
        // Kinds without cues get no block; when none is left, the card shows its explanatory text.
        if (eintraege.isEmpty()) continue;
        Block b;
        b.name = sicherheitsArtName(art);
        std::tie(b.titel, b.rat) = sicherheitsText(l, art);
        if (const std::optional<SicherheitsGruppe> g = sicherheitsGruppe(p, art)) {
            // Joining a list puts the separator only between parts that exist: "Responsible: Stage
            // manager · Measures: Fire watch", or just one of the two. With both blank, `details`
            // stays empty and its label is left out below.
            QStringList teile;
            if (!g->wer.trimmed().isEmpty())
                teile << l.waehle(QStringLiteral("Verantwortlich"), QStringLiteral("Responsible")) + QStringLiteral(": ") + g->wer.trimmed();
            if (!g->massnahmen.trimmed().isEmpty())
                teile << l.waehle(QStringLiteral("Maßnahmen"), QStringLiteral("Measures")) + QStringLiteral(": ") +
                             g->massnahmen.trimmed();
            b.details = teile.join(QStringLiteral(" · "));
        }
        for (const SicherheitsEintrag& e : eintraege) {
            // A department outside gewerkCodes() gets a fixed opaque grey; the leading FF is the
            // alpha byte that fromRgba reads.
            const int64_t farbe = gewerkCodes().contains(e.cue->gewerk) ? gewerkFarbe(e.cue->gewerk) : 0xFF888780;
            b.chips.append({e.cue->displayNum(), QColor::fromRgba(QRgb(farbe)), e.cue->id, e.werte});
        }
        bloecke << b;
    }
    // A text print of the card. Control characters mark the bounds: 1F ends a block, 1E precedes
    // the details and each chip, 1D stands between values, so the values "a", "b" differ from the
    // single value "ab". Cue and scene titles are left out on purpose of the chips' tooltips,
    // which read them live. Whatever a chip or block newly shows from the production belongs in
    // here too, or its change will not rebuild the card.
    QString sig;
    for (const Block& b : bloecke) {
        sig += b.name + u'\x1e' + b.details;
        for (const auto& [n, f, id, werte] : b.chips) sig += u'\x1e' + n + f.name() + id + werte.join(u'\x1d');
        sig += u'\x1f';
    }
    // Stops before any widget is created, so the present content stays in place when nothing
    // changed.
    if (!neuNoetig(QStringLiteral("sicherheit"), sig)) return;

    auto* inhalt = new QWidget;
    auto* sp = new QVBoxLayout(inhalt);
    sp->setContentsMargins(0, 0, 0, 0);
    sp->setSpacing(4);
    // This branch returns before the PDF button is made, so the card offers the safety list only
    // when it has at least one cue.
    if (bloecke.isEmpty()) {
        QLabel* text = ueLabel(
            l.waehle(QStringLiteral("Keine Cues mit Nebel, Trockeneis, Pyrotechnik, Laser, Stroboskop, Bühnenmaschinerie, Absturz, "
                                    "Wasser, Konfetti oder Sicherheitshinweis. Welche Etiketten hierher führen, stellt ein "
                                    "Rechtsklick auf das Etikett im Cue Planer ein."),
                     QStringLiteral("No cues with haze, dry ice, pyrotechnics, laser, strobe, stage machinery, falls, water, "
                                    "confetti or safety note. Right-click a tag in the cue planner to choose which tags lead "
                                    "here.")),
            11, t.textLeise);
        text->setObjectName(QStringLiteral("sicherheit-leer"));
        text->setWordWrap(true);
        sp->addWidget(text);
        k->setInhalt(inhalt);
        return;
    }
    for (const Block& b : bloecke) {
        auto* kopf = new QWidget;
        kopf->setObjectName(QStringLiteral("sicherheit-") + b.name);
        auto* kl = new QHBoxLayout(kopf);
        kl->setContentsMargins(0, 4, 0, 0);
        kl->setSpacing(6);
        // The number counts the cues of this kind, as in "Laser · 3". A cue that belongs to two
        // kinds is counted in both.
        QLabel* titel = ueLabel(b.titel + QStringLiteral(" · ") + QString::number(b.chips.size()), 13, t.text, true);
        titel->setObjectName(QStringLiteral("titel"));
        kl->addWidget(titel, 1);
        auto* stift = new UeStift;
        stift->setObjectName(QStringLiteral("sicherheit-gruppe-") + b.name);
        stift->setToolTip(l.waehle(QStringLiteral("Antippen: Verantwortlich und Maßnahmen"), QStringLiteral("Tap: responsible and measures")));
        // The name is copied because `b` ends with this function. The tap looks the kind up again
        // in the production of that moment.
        stift->setTap([this, name = b.name] { _sicherheitAngaben(name); });
        kl->addWidget(stift);
        sp->addWidget(kopf);
        QLabel* rat = ueLabel(b.rat, 11, t.textLeise);
        rat->setWordWrap(true);
        sp->addWidget(rat);
        if (!b.details.isEmpty()) {
            QLabel* details = ueLabel(b.details, 12, t.text);
            details->setObjectName(QStringLiteral("sicherheit-gruppe-") + b.name + QStringLiteral("-wer"));
            details->setWordWrap(true);
            // At most two lines.
            details->setMaximumHeight(details->fontMetrics().lineSpacing() * 2 + 2);
            // The height limit above can cut the text off; the tooltip carries it in full.
            details->setToolTip(b.details);
            sp->addWidget(details);
        }
        auto* chips = new QWidget;
        auto* fl = new FliessLayout(chips, 4, 4);
        for (const auto& [nummer, farbe, id, werte] : b.chips) {
            // Gets the id and values only; the visible number is set below, and the titles are
            // fetched when the tooltip is asked for.
            auto* chip = new UeSicherheitsChip(state_, id, werte);
            chip->setObjectName(QStringLiteral("sicherheit-cue"));
            chip->setFett(nummer);
            chip->setSchrift(11, true);
            KartenChip::Aussehen a;
            // Normal and hover colours are set alike because the chip has no tap here and should
            // not look as if it had one.
            a.fuellung = a.fuellungHover = t.neutralFuellung;
            a.rand = a.randHover = t.linie;
            a.text = a.textHover = farbe;
            chip->setAussehen(a);
            fl->addWidget(chip);
        }
        sp->addWidget(chips);
    }
    sp->addSpacing(6);
    auto* pdf = new PillButton(ic::picture_as_pdf, l.waehle(QStringLiteral("Sicherheitsliste als PDF"), QStringLiteral("Safety list as PDF")),
                               [this] { _sicherheitPdf(); });
    pdf->setObjectName(QStringLiteral("sicherheit-pdf"));
    auto* pz = new QHBoxLayout;
    pz->addWidget(pdf);
    // The stretch takes up the rest of the row, so the button keeps its natural width.
    pz->addStretch(1);
    sp->addLayout(pz);
    k->setInhalt(inhalt);
}

// Searches a freshly computed list by kind name. Returns null without a production or when the
// name is not in the list, which can happen if the production changed since the card was built.
QWidget* OverviewScreen::_sicherheitAngaben(const QString& name) {
    const Production* p = state_.currentProduction();
    if (!p) return nullptr;
    const AppLocalizations& l = AppLocalizations::of(this);
    for (const auto& [art, eintraege] : sicherheitsListe(*p)) {
        if (sicherheitsArtName(art) != name) continue;
        QStringList nummern;
        for (const SicherheitsEintrag& e : eintraege) nummern << e.cue->displayNum();
        const auto [titel, rat] = sicherheitsText(l, art);
        auto* d = new _SicherheitsAngabenFenster(window(), state_, art, titel, nummern.join(QStringLiteral(", ")), rat);
        // The window deletes itself on closing, so the returned pointer is good only until then.
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->setModal(true);
        // Shown with show() and not exec(): the dialog blocks input to the other windows, but this
        // call returns at once and no nested event loop runs.
        d->show();
        return d;
    }
    return nullptr;
}

void OverviewScreen::_sicherheitPdf() {
    const Production* p = state_.currentProduction();
    if (!p) return;
    // Worked out now and captured by value, so the later callback does not need `p`, which may no
    // longer be valid by then.
    const QString name = sicherheitDateiname(p->name);
    QPointer<OverviewScreen> selbst(this);
    QFuture<QByteArray> bytes;
    // Covers only what is thrown while the job is being started. A failure during the work arrives
    // in the error callback of `zustellen`.
    try {
        bytes = sicherheitPdf(*p, AppLocalizations::of(this));
    } catch (const std::exception& e) {
        pdfFehler(this, QString::fromUtf8(e.what()));
        return;
    }
    // Taken by `zustellen`: an overview rebuilt while the document is made never hears of it.
    zustellen(bytes, this,
               [selbst, name](const QByteArray& pdf) {
                   if (!selbst) return;
                   const AppLocalizations& l = AppLocalizations::of(selbst);
                   try {
                       // The user can take any time in the save dialog, and the screen may be gone
                       // when it returns; `selbst` is therefore tested again afterwards, in the
                       // error path too.
                       const auto pfad = dateiSpeichern(selbst, name, pdf,
                                                        l.waehle(QStringLiteral("Sicherheitsliste als PDF"), QStringLiteral("Safety list as PDF")),
                                                        QStringLiteral(".pdf"), QStringLiteral("PDF"), {QStringLiteral("pdf")});
                       // No path means nothing was saved, so there is no notice to give.
                       if (!pfad || !selbst) return;
                       hinweisSofort(selbst,
                                     l.waehle(QStringLiteral("Sicherheitsliste gespeichert: "), QStringLiteral("Safety list saved: ")) +
                                         dateiTeil(*pfad),
                                     QStringLiteral("uebersicht-pdf"), false);
                   } catch (const std::exception& e) {
                       if (selbst) pdfFehler(selbst, QString::fromUtf8(e.what()));
                   }
               },
               [selbst](const std::exception& fehler) {
                   if (selbst) pdfFehler(selbst, fehlerText(fehler, texte().istEnglisch()));
               });
}

// ---- The cue sheet of one tag ---------------------------------------------------------

void OverviewScreen::_exportTagPdf(const QString& tag) {
    const Production* p = state_.currentProduction();
    if (!p) return;
    // The sheet is made from the production of this moment; edits and merges while the
    // plans render and the document is laid out do not reach it.
    auto kopie = std::make_shared<const Production>(*p);
    // The display form is for people, in the file name and dialog title. The filter of the cue
    // sheet below gets the raw tag.
    const QString anzeige = tagAnzeige(tag);
    const QString name = tagDateiname(anzeige, kopie->name);
    QPointer<OverviewScreen> selbst(this);
    // The last step, named here because it is handed on from inside the first step's callback. It
    // captures no reference to a local, since this function has returned long before it runs.
    const auto speichern = [selbst, name, anzeige](const QByteArray& pdf) {
        if (!selbst) return;
        const AppLocalizations& l = AppLocalizations::of(selbst);
        try {
            const auto pfad = dateiSpeichern(selbst, name, pdf,
                                             l.waehle(QStringLiteral("Cues mit „"), QStringLiteral("Save cues with “")) + anzeige +
                                                 l.waehle(QStringLiteral("“ als PDF sichern"), QStringLiteral("” as PDF")),
                                             QStringLiteral(".pdf"), QStringLiteral("PDF"), {QStringLiteral("pdf")});
            if (!pfad || !selbst) return;
            hinweisSofort(selbst, l.waehle(QStringLiteral("PDF gesichert: "), QStringLiteral("PDF saved: ")) + dateiTeil(*pfad),
                          QStringLiteral("uebersicht-pdf"), false);
        } catch (const std::exception& e) {
            if (selbst) pdfFehler(selbst, QString::fromUtf8(e.what()));
        }
    };
    // Used for both steps, so a failed plan and a failed layout are reported the same way, once,
    // and a failure in the first means the second is not started.
    const auto fehler = [selbst](const std::exception& f) {
        if (selbst) pdfFehler(selbst, fehlerText(f, texte().istEnglisch()));
    };
    // The plans are rendered, then the document is laid out, both off this thread.
    // Both taken by `zustellen`: an overview rebuilt meanwhile never hears of them.
    zustellen(
        grundbuehnenBilder(*kopie), this,
        [selbst, kopie, tag, speichern, fehler](const QMap<QString, QByteArray>& bilder) {
            // If the screen went away while the plans rendered, the layout is not started at all.
            if (!selbst) return;
            // The department is left open with nullopt, so the tag alone narrows the sheet.
            zustellen(CueSheetPdf::generate(*kopie, bilder, CueSheetOptionen{std::nullopt, tag}), selbst.data(), speichern,
                      fehler);
        },
        fehler);
}

}  // namespace kulisso
