/*
 * Shows the stored productions as clickable rows with buttons for creating, importing, exporting,
 * restoring and opening shared files, and carries out what lies behind them. The list follows the
 * app state's change signal and matches its rows to the production ids, and a row looks its
 * production up by id. Clicks lead to static methods that ask through further dialogs and hand
 * slow file work to a worker thread; the worker returns a function that updates state and window.
 * Since dialogs can close in between, these steps hold weak pointers, copied texts and a message
 * object made at the start.
 */
#include "screens/produktionen/prod_dialog.h"

#include "l10n/app_localizations.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "providers/pakete/app_state_papierkorb.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/produktionen/export_wahl.h"
#include "screens/produktionen/fortschritt.h"
#include "screens/produktionen/import_aus_show.h"
#include "utils/absturz/crash_log.h"
#include "utils/dateien/dateiname.h"
#include "utils/dateien/groesse_lesbar.h"
#include "utils/dateien/show_paket.h"
#include "utils/dateien/speichern.h"
#include "views/text/einzeilig_label.h"
#include "views/listen/id_liste.h"
#include "views/knoepfe/knoepfe.h"
#include "views/produktionen/papierkorb_dialog.h"
#include "views/produktionen/show_stand_ansicht.h"
#include "views/produktionen/sicherung_dialog.h"
#include "views/stil/theme.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// Gives the file name for either kind of separator; a text without one comes back unchanged,
// because the larger of two -1 results is still negative.
QString letzterTeil(const QString& pfad) {
    const qsizetype i = std::max(pfad.lastIndexOf(QLatin1Char('/')), pfad.lastIndexOf(QLatin1Char('\\')));
    return i < 0 ? pfad : pfad.mid(i + 1);
}

// Made without a parent; the layout that takes it in becomes responsible for giving it one.
QFrame* prodTrenner() {
    auto* f = new QFrame;
    f->setFrameShape(QFrame::HLine);
    f->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::aktuell().linie.name()));
    return f;
}

// A dialog with one text field and two buttons; `ok` gets the text as typed.
QDialog* textFrage(QWidget* kontext, Icon icon, const QString& titel, const QString& hinweis, const QString& start,
                   const QString& okText, const QString& schluessel, std::function<void(const QString&)> ok) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    auto* inhalt = new QWidget;
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    auto* feld = new QLineEdit(start, inhalt);
    feld->setObjectName(schluessel + QStringLiteral("-feld"));
    feld->setPlaceholderText(hinweis);
    spalte->addWidget(feld);
    // The button's callback is needed before the dialog exists, since the dialog is built with the
    // buttons. Both share this holder, which is filled once the dialog is there; the weak pointer
    // inside turns null if the dialog goes.
    auto halter = std::make_shared<QPointer<QDialog>>();
    auto* abbrechen = new QPushButton(l.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    abbrechen->setObjectName(schluessel + QStringLiteral("-abbrechen"));
    const auto bestaetigen = [halter, feld, ok] {
        // The text is copied before the dialog closes, so `ok` gets it without touching the field
        // and may open or close other windows itself.
        const QString text = feld->text();
        if (*halter) (*halter)->accept();
        ok(text);
    };
    auto* knopf = new AppDialogPrimaryButton(okText, ic::check, bestaetigen);
    knopf->setObjectName(schluessel + QStringLiteral("-ok"));
    auto* d = new AppDialog(kontext, titel, QString(), icon, std::nullopt, inhalt,
                            {abbrechen, knopf}, 380);
    *halter = d;
    d->setObjectName(schluessel);
    QObject::connect(abbrechen, &QPushButton::clicked, d, &QDialog::reject);
    // Return in the field takes the same way as the button, so both close first and then report
    // the text.
    QObject::connect(feld, &QLineEdit::returnPressed, d, bestaetigen);
    d->setModal(true);
    d->show();
    feld->setFocus();
    return d;
}

}  // namespace

// ---------------------------------------------------------------- a row

class ProdZeile : public QFrame {
public:
    // Shared with ProdListe::aufbauen(), which works out the height of the scroll area from it.
    static constexpr int kHoehe = 52;
    // Keeps the id and not a pointer to the production, because the state's list may change while
    // the row exists. The row has no content until zeigen() is called.
    ProdZeile(ProdListe* liste, AppState& state, const QString& id) : QFrame(liste), state_(state), id_(id) {
        setObjectName(QStringLiteral("prod-") + id);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(kHoehe);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(0, 4, 6, 4);
        l->setSpacing(8);
    }

    void zeigen() {
        // Null once the production has been deleted; the row then stays as it is until the list
        // takes it away.
        const Production* p = state_.productionById(id_);
        if (!p) return;
        const AppLocalizations& l = AppLocalizations::of(this);
        const Theme& th = AppTheme::aktuell();
        // There may be no current production, hence the test before its id is read.
        const bool aktuell = state_.currentProduction() && state_.currentProduction()->id == id_;
        auto* lay = static_cast<QHBoxLayout*>(layout());
        while (QLayoutItem* it = lay->takeAt(0)) {
            if (QWidget* alt = it->widget()) {
            alt->hide();
            alt->deleteLater();
        }
            delete it;
        }
        const QColor akzent = QColor::fromRgba(0xFF185FA5);
        // A QLabel is a QFrame too. The object name in the selector keeps the row's border and
        // background off the labels inside it.
        setStyleSheet(aktuell ? QStringLiteral("ProdZeile, QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 8px; }")
                                    .arg(objectName(), mitDeckkraft(akzent, 0.10).name(QColor::HexArgb),
                                         mitDeckkraft(akzent, 0.45).name(QColor::HexArgb))
                              : QStringLiteral("QFrame#%1 { background: transparent; border: 1px solid transparent; border-radius: 8px; }")
                                    .arg(objectName()));
        // Present in all rows and transparent where it marks nothing, so the names line up whether
        // or not a row is the current one.
        auto* balken = new QWidget(this);
        balken->setFixedWidth(3);
        balken->setStyleSheet(aktuell ? QStringLiteral("background: %1; border-radius: 1px;").arg(akzent.name())
                                      : QStringLiteral("background: transparent;"));
        lay->addWidget(balken);

        const QString name = p->name.trimmed();
        // The first letter of the trimmed name in upper case, "  hamlet" giving "H"; a blank name
        // gets a dot so that the square is not empty.
        auto* initial = new QLabel(name.isEmpty() ? QStringLiteral("•") : name.left(1).toUpper(), this);
        initial->setObjectName(QStringLiteral("prod-initial"));
        initial->setFixedSize(36, 36);
        initial->setAlignment(Qt::AlignCenter);
        initial->setStyleSheet(aktuell ? QStringLiteral("background: %1; color: white; border-radius: 8px; font-weight: 600;").arg(akzent.name())
                                       : QStringLiteral("background: %1; color: %2; border-radius: 8px; font-weight: 600;")
                                             .arg(th.neutralFuellung.name(QColor::HexArgb), th.text.name()));
        lay->addWidget(initial);

        auto* spalte = new QVBoxLayout;
        spalte->setSpacing(2);
        QFont nf = font();
        nf.setPixelSize(14);
        if (aktuell) nf.setWeight(QFont::DemiBold);
        auto* nameL = new EinzeiligLabel(p->name, nf, aktuell ? akzent : th.text, this);
        nameL->setObjectName(QStringLiteral("prod-name"));
        spalte->addWidget(nameL);
        auto* zweite = new QHBoxLayout;
        zweite->setSpacing(0);
        const int n = int(p->scenes.size());
        QString zeile = l.anzahl(n, QStringLiteral("%1 Szene"), QStringLiteral("%1 Szenen"), QStringLiteral("%1 Scene"),
                                 QStringLiteral("%1 Scenes"));
        const std::optional<SharedLink> link = state_.sharedLinkFor(id_);
        // A linked production adds the file name without its folder, for example "4 Szenen ·
        // faust.kulisso", as a full server path would not fit the row.
        if (link) zeile += QStringLiteral(" · ") + letzterTeil(link->path);
        QFont kf = font();
        kf.setPixelSize(11);
        auto* zahl = new EinzeiligLabel(zeile, kf, th.textLeise, this);
        zahl->setObjectName(QStringLiteral("prod-zweite"));
        // The stretch gives this label the spare width, which keeps the save state and the role
        // badge at the right edge.
        zweite->addWidget(zahl, 1);
        auto* stand = new ShowStand(*p, 11, std::nullopt, QStringLiteral(" · "), this);
        stand->setObjectName(QStringLiteral("show-stand-") + id_);
        zweite->addWidget(stand);
        if (link) {
            const QColor f = _ProdDialog::_rollenFarbe(link->role);
            auto* badge = new QLabel(iconText(ic::hub) + QLatin1Char(' ') + _ProdDialog::_rollenLabel(l, link->role), this);
            badge->setObjectName(QStringLiteral("prod-rolle"));
            badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border: 1px solid %3; border-radius: 6px; padding: 0 4px;")
                                     .arg(f.name(), mitDeckkraft(f, 0.16).name(QColor::HexArgb), mitDeckkraft(f, 0.45).name(QColor::HexArgb)));
            zweite->addSpacing(6);
            zweite->addWidget(badge);
        }
        spalte->addLayout(zweite);
        lay->addLayout(spalte, 1);

        // The callbacks below run at some later click. They hold copies of id and name because `p`
        // may point to nothing by then, and a weak pointer because the row itself may be gone.
        QPointer<ProdZeile> selbst(this);
        const QString id = id_;
        const QString pname = p->name;
        AppState* s = &state_;
        auto* exp = _ProdDialog::_miniAction(ic::share, QStringLiteral("Als .kulisso exportieren / teilen"), [selbst, s, id, pname] {
            if (selbst) _ProdDialog::_exportKulisso(selbst, *s, id, pname);
        }, this);
        exp->setObjectName(QStringLiteral("prod-export"));
        lay->addWidget(exp);
        auto* um = _ProdDialog::_miniAction(ic::edit, l.waehle(QStringLiteral("Umbenennen"), QStringLiteral("Rename")), [selbst, s, id, pname] {
            if (!selbst) return;
            // Fetched before the productions dialog closes: the rename question must belong to the
            // window behind it, since a child of the closing dialog would go with it.
            QWidget* fenster = selbst->window()->parentWidget();
            prodDialogSchliessen(selbst);
            _ProdDialog::_showRenameDialog(fenster, *s, id, pname);
        }, this);
        um->setObjectName(QStringLiteral("prod-umbenennen"));
        lay->addWidget(um);
        // With a single production left the button is missing, so the last one cannot be deleted
        // from here.
        if (state_.productions.size() >= 2) {
            auto* weg = _ProdDialog::_miniAction(ic::delete_outline, l.waehle(QStringLiteral("Produktion löschen"), QStringLiteral("Delete production")),
                                                 [selbst, s, id, pname] {
                                                     // The productions dialog stays open under the
                                                     // question, unlike with renaming.
                                                     if (selbst) _ProdDialog::_confirmDeleteProduction(selbst, *s, id, pname);
                                                 }, this);
            weg->setObjectName(QStringLiteral("prod-loeschen"));
            lay->addWidget(weg);
        }
        if (aktuell) {
            auto* haken = new QLabel(iconText(ic::check_circle), this);
            haken->setFont(iconSchrift(18));
            haken->setStyleSheet(QStringLiteral("color: %1;").arg(akzent.name()));
            lay->addWidget(haken);
        }
    }

protected:
    // Accepting the press makes this row the receiver of the release. The default handler would
    // pass the press on to the parent, and mouseReleaseEvent() would not be reached.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Letting go outside the row cancels the click, as with an ordinary button.
        if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
        // Switching comes before closing, while the row and its `id_` are certain to exist.
        state_.switchProduction(id_);
        prodDialogSchliessen(this);
    }

private:
    AppState& state_;
    QString id_;
};

// ---------------------------------------------------------------- the list

ProdListe::ProdListe(AppState& state, QWidget* parent) : StandAnsicht(parent), state_(state) {
    setObjectName(QStringLiteral("prod-liste"));
    // Without a parent the language is looked up through the list itself.
    const AppLocalizations& l = AppLocalizations::of(parent ? static_cast<QObject*>(parent) : this);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(8);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("prod-scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The rows are made to fit the width of the view, so scrolling is needed downwards alone.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* innen = new QWidget;
    liste_ = new QVBoxLayout(innen);
    liste_->setContentsMargins(0, 0, 0, 0);
    liste_->setSpacing(4);
    // Takes up the spare height, so that a few rows stay at the top and do not spread out.
    liste_->addStretch(1);
    scroll->setWidget(innen);
    spalte->addWidget(scroll);
    // The first function makes an empty row for an id, the second fills it from the state. Keeping
    // them apart lets an existing row be filled again without being made anew.
    zeilen_ = std::make_unique<IdListe<ProdZeile>>(
        liste_, [this](const QString& id) { return new ProdZeile(this, state_, id); },
        [](ProdZeile* z, const QString&) { z->zeigen(); });

    // The button callbacks use the state directly and the list through a weak pointer. The list is
    // passed on as the context, from which prodDialogSchliessen() finds its way up to the dialog.
    AppState* s = &state_;
    QPointer<ProdListe> selbst(this);
    auto* neu = new PillButton(ic::add, l.waehle(QStringLiteral("Neue Produktion"), QStringLiteral("New production")), [selbst, s] {
        if (selbst) _ProdDialog::_promptNewProduction(selbst, *s);
    });
    neu->setObjectName(QStringLiteral("prod-neu"));
    neu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    spalte->addWidget(neu);
    spalte->addWidget(prodTrenner());
    auto* andere = new PillButton(ic::file_download, l.waehle(QStringLiteral("Aus anderer Show importieren"), QStringLiteral("Import from another show")),
                                  [selbst, s] {
                                      if (selbst) _ProdDialog::_showImportFromShowDialog(selbst, *s);
                                  });
    andere->setObjectName(QStringLiteral("prod-andere-show"));
    spalte->addWidget(andere);
    server_ = new PillButton(ic::dns, l.waehle(QStringLiteral("Aus Server-/NAS-Ordner öffnen"), QStringLiteral("Open from a server/NAS folder")),
                             [selbst, s] {
                                 if (selbst) _ProdDialog::_openFromServer(selbst, *s);
                             });
    server_->setObjectName(QStringLiteral("prod-server"));
    spalte->addWidget(server_);
    // The label stays empty here because it carries a count; aufbauen() sets it at the first build
    // and after changes.
    papierkorb_ = new PillButton(ic::delete_outline, QString(), [selbst, s] {
        if (selbst) zeigePapierkorb(selbst, *s);
    });
    papierkorb_->setObjectName(QStringLiteral("papierkorb-knopf"));
    spalte->addWidget(papierkorb_);
    auto* imp = new PillButton(ic::file_upload, l.waehle(QStringLiteral("Neue Show importieren"), QStringLiteral("Import new show")), [selbst, s] {
        if (selbst) _ProdDialog::_importKulisso(selbst, *s);
    });
    imp->setObjectName(QStringLiteral("prod-importieren"));
    auto* backup = new PillButton(ic::history, l.waehle(QStringLiteral("Backup wiederherstellen"), QStringLiteral("Restore backup")), [selbst, s] {
        // Checked at the click and not when the button is made, because the current production can
        // change while the list is open.
        if (selbst && s->currentProduction()) zeigeSicherungDerShow(selbst, *s);
    });
    backup->setObjectName(QStringLiteral("prod-backup"));
    // One under the other: side by side in the list's width their labels are cut.
    spalte->addWidget(imp);
    spalte->addWidget(backup);
    // These two calls come last: aufbauen() uses `zeilen_`, `liste_` and `papierkorb_`, which must
    // exist before the first build or change signal.
    folgen(&state_, &AppState::changed);
    sofortAufbauen();
}

// Defined here because `zeilen_` is a unique_ptr whose deletion needs the full ProdZeile, and that
// class is known in this source file alone.
ProdListe::~ProdListe() = default;

QWidget* ProdListe::zeile(const QString& id) const { return zeilen_->zeile(id); }

void ProdListe::aufbauen() {
    QStringList ids;
    // The rows appear in the order of the state's list; nothing is sorted here.
    for (const Production& p : state_.productions) ids.append(p.id);
    zeilen_->abgleichen(ids);
    const AppLocalizations& l = AppLocalizations::of(this);
    papierkorb_->setLabel(l.waehle(QStringLiteral("Papierkorb ("), QStringLiteral("Trash (")) +
                          QString::number(state_.papierkorb.size()) + QLatin1Char(')'));
    // As tall as the rows, up to 380; the rest scrolls.
    if (auto* scroll = findChild<QScrollArea*>(QStringLiteral("prod-scroll"))) {
        // With a spacing of 4, three productions give 3 * 56 = 168 pixels and seven give 392,
        // which is cut to 380. An empty list gives 0 and is raised to the height of one row.
        const int h = int(ids.size()) * (ProdZeile::kHoehe + liste_->spacing());
        scroll->setFixedHeight(std::clamp(h, ProdZeile::kHoehe, 380));
    }
    // The list may also stand in a window that is no AppDialog; the cast is then null and there is
    // nobody to tell.
    if (auto* d = qobject_cast<AppDialog*>(window())) d->inhaltGeaendert();
}

// ---------------------------------------------------------------- the dialog

_ProdDialog::_ProdDialog(QWidget* parent, AppState& state)
    : AppDialog(parent, AppLocalizations::of(parent).waehle(QStringLiteral("Produktionen"), QStringLiteral("Productions")), QString(),
                ic::theater_comedy, std::nullopt, new QWidget, {}, 400) {
    setObjectName(QStringLiteral("prod-dialog"));
    auto* l = new QVBoxLayout(inhalt());
    l->setContentsMargins(0, 0, 0, 0);
    liste_ = new ProdListe(state, inhalt());
    // The fixed width keeps a long production name from widening the dialog.
    liste_->setFixedWidth(360);
    l->addWidget(liste_);
}

_ProdDialog* _ProdDialog::zeigen(QWidget* kontext, AppState& state) {
    auto* d = new _ProdDialog(kontext, state);
    d->setModal(true);
    d->show();
    return d;
}

// Starts with `kontext` itself and climbs through the parents, also across window borders, since a
// dialog's parent is the widget it was opened from. It closes the nearest productions dialog and
// does nothing if there is none, so callers need not know where they were started.
void prodDialogSchliessen(QWidget* kontext) {
    for (QWidget* w = kontext; w; w = w->parentWidget())
        if (auto* d = qobject_cast<_ProdDialog*>(w)) {
            d->accept();
            return;
        }
}

// Half of the 28 pixel side is the radius of 14, which makes the hover mark a circle.
QWidget* _ProdDialog::_miniAction(Icon icon, const QString& tooltip, std::function<void()> tap, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setIcon(alsQIcon(icon, AppTheme::aktuell().textLeise, 15));
    b->setIconSize(QSize(15, 15));
    b->setFixedSize(28, 28);
    b->setToolTip(tooltip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QToolButton { border-radius: 14px; } QToolButton:hover { background: %1; }")
                         .arg(mitDeckkraft(AppTheme::aktuell().akzent, 0.12).name(QColor::HexArgb)));
    // `tap` is moved into the connection, and the button as context ends that connection when the
    // button is destroyed.
    QObject::connect(b, &QToolButton::clicked, b, [tap = std::move(tap)] {
        if (tap) tap();
    });
    return b;
}

void _ProdDialog::_promptNewProduction(QWidget* kontext, AppState& state) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    QPointer<QWidget> k(kontext);
    AppState* s = &state;
    textFrage(kontext, ic::add, l.waehle(QStringLiteral("Neue Produktion"), QStringLiteral("New production")),
              l.waehle(QStringLiteral("Name der Produktion…"), QStringLiteral("Name of the production…")), QString(),
              l.waehle(QStringLiteral("Erstellen"), QStringLiteral("Create")), QStringLiteral("neue-produktion"),
              [k, s](const QString& name) {
                  // The name goes on exactly as typed, even if empty, whereas renaming trims it
                  // and drops a blank one.
                  s->newProduction(name);
                  // The productions dialog below, when the question came from there.
                  if (k) prodDialogSchliessen(k);
              });
}

void _ProdDialog::_showRenameDialog(QWidget* kontext, AppState& state, const QString& id, const QString& name) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    // The callback runs after this method has returned, so it holds a pointer to the state, which
    // has to outlive the question.
    AppState* s = &state;
    textFrage(kontext, ic::edit, l.waehle(QStringLiteral("Umbenennen"), QStringLiteral("Rename")),
              l.waehle(QStringLiteral("Neuer Name…"), QStringLiteral("New name…")), name,
              l.waehle(QStringLiteral("Umbenennen"), QStringLiteral("Rename")), QStringLiteral("umbenennen"), [s, id](const QString& text) {
                  // " Faust " is stored as "Faust"; a text of blanks alone closes the question and
                  // leaves the old name.
                  if (!text.trimmed().isEmpty()) s->renameProduction(id, text.trimmed());
              });
}

void _ProdDialog::_confirmDeleteProduction(QWidget* kontext, AppState& state, const QString& id, const QString& name) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    AppState* s = &state;
    showConfirmDeleteDialog(
        kontext, ic::delete_outline,
        l.waehle(QStringLiteral("„") + name + QStringLiteral("“ kommt in den Papierkorb. Von dort holst du sie jederzeit zurück."),
                 QStringLiteral("“") + name + QStringLiteral("” goes to the trash. You can restore it from there at any time.")),
        [s, id] { s->deleteProduction(id); }, l.waehle(QStringLiteral("Produktion löschen?"), QStringLiteral("Delete production?")),
        l.waehle(QStringLiteral("In den Papierkorb"), QStringLiteral("Move to trash")));
}

// ---------------------------------------------------------------- export

void _ProdDialog::_exportKulisso(QWidget* kontext, AppState& state, const QString& id, const QString& name,
                                 std::function<void()> fertig) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    // Made first, because the dialogs below run while `kontext` may disappear, and the message
    // still has to be shown then.
    const Meldung meldung(kontext);
    QPointer<QWidget> k(kontext);
    // The ways out below go through `ende`, so a caller waiting on `fertig` is told about
    // cancelling and failure as well as success.
    const auto ende = [fertig] {
        if (fertig) fertig();
    };
    const QString fehlgeschlagen = l.waehle(QStringLiteral("Export fehlgeschlagen: "), QStringLiteral("Export failed: "));
    try {
        const std::optional<_ExportWahl> wahl = _ExportWahlDialog::fragen(kontext, state, id);
        // The question blocks in its own event loop, in which the widget behind it can be
        // destroyed. `k` is therefore tested before `kontext` is used again, here and after the
        // file dialog.
        if (!wahl || !k) return ende();
        QString text;
        if (wahl->ganz) {
            const std::optional<QString> j = state.exportProductionJson(id);
            // The production may have been deleted while the question was open. The exception ends
            // in the catch below and appears after "Export failed: ".
            if (!j) throw std::runtime_error(l.waehle(QStringLiteral("Die Produktion gibt es nicht mehr."),
                                                      QStringLiteral("The production no longer exists."))
                                                 .toStdString());
            text = *j;
        } else {
            // Puts the chosen departments into the order of gewerkCodes(), so the same choice
            // gives the same list.
            QStringList gewerke;
            for (const QString& g : gewerkCodes())
                if (wahl->gewerke.contains(g)) gewerke << g;
            text = state.exportProductionGefiltert(id, wahl->kontakte, gewerke, wahl->gewerkeSeite, wahl->grundbuehnen,
                                                   wahl->besetzung, wahl->termine);
        }
        // "Faust" is suggested as "Faust.kulissozip" and a blank name as "Show.kulissozip". The
        // name passes through erlaubterDateiname() before the ending is added.
        const QString vorschlag = erlaubterDateiname(name.trimmed().isEmpty() ? QStringLiteral("Show") : name.trimmed()) +
                                  QStringLiteral(".kulissozip");
        const std::optional<QString> pfad =
            speicherOrtWaehlen(kontext, l.waehle(QStringLiteral("Show-Paket speichern (mit Medien)"), QStringLiteral("Save show package (with media)")),
                               QStringLiteral(".kulissozip"), vorschlag, QStringLiteral("Kulisso"), {QStringLiteral("kulissozip")});
        if (!pfad || !k) return ende();
        // Open changes are written before the worker starts. The show's text was taken further up
        // and is not altered by this.
        state.flushPendingSave();
        const QString textbooks = AppStateTextbookOps::_textbookDir(state);
        const QString ziel = *pfad;
        // The packing gets paths and finished text by value and does not reach into the state,
        // which may change meanwhile. Widgets and messages are left to the function it returns.
        _mitFortschritt(kontext, l.waehle(QStringLiteral("Show wird gepackt …"), QStringLiteral("Packing the show …")),
                        [ziel, text, textbooks, meldung, k, fehlgeschlagen, ende,
                         exportiert = l.waehle(QStringLiteral("Exportiert: "), QStringLiteral("Exported: "))](const Fortschritt& melden) {
                            const PaketSchreibErgebnis r = schreibeShowPaket(ziel, text, textbooks, melden);
                            return std::function<void()>([r, ziel, meldung, k, exportiert, ende] {
                                // The technical cause goes to the log whatever is shown; the user
                                // gets `fehler` or the list of missing media.
                                if (!r.ursache.isEmpty()) CrashLog::record(r.ursache, std::nullopt, QStringLiteral("show-paket-export"));
                                if (r.fehler) {
                                    meldung.zeigen(*r.fehler);
                                } else if (r.fehlend.isEmpty()) {
                                    meldung.zeigen(exportiert + letzterTeil(ziel));
                                } else if (k) {
                                    // The list of missing files is a window and needs a living
                                    // parent; without one it is left out and `ende` still runs.
                                    _zeigeFehlliste(k, r.fehlend);
                                }
                                ende();
                            });
                        });
    } catch (const std::exception& e) {
        // Catches what fails while choosing and gathering the content, before the result function
        // of the packing has its turn.
        meldung.zeigen(fehlgeschlagen + QString::fromUtf8(e.what()));
        ende();
    }
}

// ---------------------------------------------------------------- import

void _ProdDialog::_importKulisso(QWidget* kontext, AppState& state, std::function<void()> fertig) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    QPointer<QWidget> k(kontext);
    const std::optional<QString> pfad =
        dateiZumOeffnenWaehlen(kontext, l.waehle(QStringLiteral("Show importieren"), QStringLiteral("Import show")),
                               {QStringLiteral("kulissozip"), QStringLiteral("kulisso"), QStringLiteral("json")});
    // Cancelling, or a context that vanished under the file dialog, still reports back through
    // `fertig`.
    if (!pfad || !k) {
        if (fertig) fertig();
        return;
    }
    // Closes only the productions dialog this was started from, if any.
    _dateiImportieren(kontext, state, *pfad, [k] {
        if (k) prodDialogSchliessen(k);
    }, std::move(fertig));
}

void _ProdDialog::_dateiImportieren(QWidget* kontext, AppState& state, const QString& pfad, std::function<void()> schliessen,
                                    std::function<void()> fertig) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    const Meldung meldung(kontext);
    // The state may be gone when the worker is done, so the result functions test this pointer
    // first; they then show no message but still call `ende`.
    QPointer<AppState> s(&state);
    const QString fehlgeschlagen = l.waehle(QStringLiteral("Import fehlgeschlagen: "), QStringLiteral("Import failed: "));
    const auto ende = [fertig] {
        if (fertig) fertig();
    };
    const QString nichtGespeichert = nichtGespeichertText(l);
    // Decides by the ending alone, in any letter case. Both ways read the show on the worker and
    // let the window's thread take it in; a package also brings its media along.
    if (pfad.toLower().endsWith(QStringLiteral(".kulissozip"))) {
        // The folders are asked of the state here, so the worker gets plain paths and needs no
        // access to it.
        const QString medien = state._paketMedienDir();
        const QString textbooks = AppStateTextbookOps::_textbookDir(state);
        const QString eingespielt = l.waehle(QStringLiteral("Show-Paket eingespielt: Medien liegen jetzt auf diesem Rechner."),
                                             QStringLiteral("Show package restored, the media are now on this computer."));
        _mitFortschritt(kontext, l.waehle(QStringLiteral("Show-Paket wird eingespielt …"), QStringLiteral("Restoring the show package …")),
                        [pfad, medien, textbooks, s, schliessen, meldung, eingespielt, nichtGespeichert, ende](const Fortschritt& melden) {
                            bool unlesbar = false;
                            // Held by shared_ptr because a std::function copies what it holds;
                            // copying the pointer is cheap, copying a whole show is not.
                            auto r = std::make_shared<PaketLeseErgebnis>(AppState::_paketLesen(pfad, medien, textbooks, melden, &unlesbar));
                            // The production too is read here, so the window only takes it in.
                            auto p = std::make_shared<std::optional<Production>>();
                            // Stays empty when the package was unreadable or reported an error;
                            // the takeover below receives those two facts along with it.
                            if (!unlesbar && !r->fehler) *p = AppState::_showDateiLesen(r->json, {medien});
                            return std::function<void()>([r, p, unlesbar, s, schliessen, meldung, eingespielt, nichtGespeichert, ende] {
                                if (!s) return ende();
                                // Moves the production out of the shared holder, so this function
                                // is good for a single run.
                                const std::optional<QString> fehler = s->_paketUebernehmen(*r, unlesbar, std::move(*p));
                                // Closes the productions dialog on failure too; the message does
                                // not depend on it.
                                if (schliessen) schliessen();
                                if (fehler) {
                                    meldung.zeigen(*fehler);
                                    return ende();
                                }
                                // Success only once the production is in the store.
                                s->nachDemSpeichern([meldung, eingespielt, nichtGespeichert, ende](bool gespeichert) {
                                    if (gespeichert)
                                        meldung.zeigen(eingespielt);
                                    else
                                        meldung.zeigen(nichtGespeichert, HinweisHost::kStandardDauerMs * 2, hinweisRot());
                                    ende();
                                });
                            });
                        });
        return;
    }
    const QString importiert = l.waehle(QStringLiteral("Produktion importiert"), QStringLiteral("Production imported"));
    const QString ungueltig = l.waehle(QStringLiteral("Import fehlgeschlagen, ungültige Datei"), QStringLiteral("Import failed, invalid file"));
    const QString zuGross = l.waehle(QStringLiteral("Import fehlgeschlagen: Die Datei ist zu groß (%1, höchstens %2)."),
                                     QStringLiteral("Import failed: the file is too large (%1, at most %2)."));
    // Kept as text for the worker, which needs the language to write the file sizes.
    const QString sprache = l.localeName();
    const QString paketMedien = state._paketMedienDir();
    imHintergrund(kontext, [pfad, s, schliessen, meldung, importiert, ungueltig, fehlgeschlagen, zuGross, sprache,
                            nichtGespeichert, ende, paketMedien]() -> std::function<void()> {
        QFile f(pfad);
        if (!f.open(QIODevice::ReadOnly)) {
            // Copied because `f` is gone by the time the returned function shows the reason. The
            // dialog stays open in this case, since `schliessen` is not called.
            const QString grund = f.errorString();
            return [meldung, fehlgeschlagen, grund, ende] {
                meldung.zeigen(fehlgeschlagen + grund);
                ende();
            };
        }
        // The same bound as for the production inside a package: the text is parsed in memory.
        if (f.size() > PaketGrenzen{}.json) {
            // The size is compared before anything is read, so an oversized file does not reach
            // memory; one of exactly the permitted size is still read.
            const QString text = zuGross.arg(groesseLesbar(f.size(), sprache), groesseLesbar(PaketGrenzen{}.json, sprache));
            return [meldung, text, ende] {
                meldung.zeigen(text);
                ende();
            };
        }
        const QString text = QString::fromUtf8(f.readAll());
        // Media may lie beside the file in its own media folder (a production folder
        // handed on); a link there is not followed.
        QStringList orte;
        // The folder's name is the full file name plus the ending: for "faust.kulisso" it is
        // "faust.kulisso.medien".
        const QString medien = pfad + QStringLiteral(".medien");
        if (QFileInfo(medien).isDir() && !QFileInfo(medien).isSymLink()) orte << medien;
        // Parsed and read here: a large show file would hold up the window for as long.
        auto gelesen = std::make_shared<std::optional<Production>>(AppState::_showDateiLesen(text, orte << paketMedien));
        // Everything that touches the state is in this returned function; the worker has just read
        // and parsed. The result is moved on, so it is used once.
        return [gelesen, s, schliessen, meldung, importiert, ungueltig, nichtGespeichert, ende] {
            if (!s) return ende();
            const bool ok = s->_produktionAufnehmen(std::move(*gelesen));
            if (schliessen) schliessen();
            // A refused result is reported as an invalid file at once, without waiting for a save.
            if (!ok) {
                meldung.zeigen(ungueltig);
                return ende();
            }
            // Success only once the production is in the store.
            s->nachDemSpeichern([meldung, importiert, nichtGespeichert, ende](bool gespeichert) {
                if (gespeichert)
                    meldung.zeigen(importiert);
                else
                    meldung.zeigen(nichtGespeichert, HinweisHost::kStandardDauerMs * 2, hinweisRot());
                // Called when the outcome of saving is known, good or bad, so `fertig` marks the
                // true end of the import.
                ende();
            });
        };
    });
}

// ---------------------------------------------------------------- server folder

const QStringList& _ProdDialog::rollenCodes() {
    // The order is that of the entries in the role choice, and _rollenDialog() uses positions in
    // this list as combo box indexes. The codes are what is stored; the visible names come from
    // _rollenLabel().
    static const QStringList codes = {QStringLiteral("master"), QStringLiteral("regie"),  QStringLiteral("inspizienz"),
                                      QStringLiteral("licht"),  QStringLiteral("audio"),  QStringLiteral("video"),
                                      QStringLiteral("technik"), QStringLiteral("requisiten"), QStringLiteral("sonstige"),
                                      QStringLiteral("readonly")};
    return codes;
}

QString _ProdDialog::_rollenLabel(const AppLocalizations& l, const QString& rolle) {
    // Departments come first and share their names with the rest of the app. A code that matches
    // nothing is returned as it stands, so a badge is not left without text.
    if (gewerkCodes().contains(rolle)) return gewerkLabel(l, rolle) + l.waehle(QStringLiteral(" (Abteilung)"), QStringLiteral(" (department)"));
    if (rolle == u"master") return QStringLiteral("Master (alles)");
    if (rolle == u"regie") return QStringLiteral("Regie");
    if (rolle == u"inspizienz") return QStringLiteral("Inspizienz");
    if (rolle == u"readonly") return QStringLiteral("Nur lesen");
    return rolle;
}

QColor _ProdDialog::_rollenFarbe(const QString& rolle) {
    // The base department of a role such as "audio+".
    QString basis = rolle;
    while (basis.endsWith(QLatin1Char('+'))) basis.chop(1);
    static const QHash<QString, quint32> farben = {{QStringLiteral("licht"), 0xFFFFC107}, {QStringLiteral("audio"), 0xFF4CAF50},
                                                   {QStringLiteral("video"), 0xFF2196F3}, {QStringLiteral("technik"), 0xFF7C4DFF},
                                                   {QStringLiteral("requisiten"), 0xFFFF7043}, {QStringLiteral("sonstige"), 0xFF90A4AE}};
    // The table has the same colours as the import chips. Roles outside it, such as "master" or
    // "regie", get the common fallback colour.
    return QColor::fromRgba(farben.value(basis, 0xFF3B82F6));
}

// Blocks until the question is answered and returns the role's code, or nothing when it is
// cancelled or its window disappears.
std::optional<QString> _ProdDialog::_rollenDialog(QWidget* kontext, AppState& state) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    auto* inhalt = new QWidget;
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(l.waehle(
        QStringLiteral("Womit arbeitest du an dieser Produktion? Die anderen sehen daran, wer am Rechner sitzt. Mit „Nur lesen“ speicherst du nichts. Du kannst die Rolle jederzeit wechseln."),
        QStringLiteral("What do you work on in this production? It tells the others who is at this computer. With “Read only” nothing gets saved. You can switch it at any time.")));
    text->setWordWrap(true);
    spalte->addWidget(text);
    auto* auswahl = new QComboBox;
    auswahl->setObjectName(QStringLiteral("rollen-auswahl"));
    // The label is shown and the code is kept as item data, so the answer does not depend on the
    // language.
    for (const QString& r : rollenCodes()) auswahl->addItem(_rollenLabel(l, r), r);
    // The role chosen last for a shared file (the card's or this dialog's), else the
    // active department.
    const QString gewaehlt = state.sharedRolleGewaehlt.value_or(QString());
    // Both candidates are checked against the list and "master" is in it, so indexOf() finds a
    // valid position. With no earlier choice and "licht" as the active department, the start is
    // index 3.
    const QString start = rollenCodes().contains(gewaehlt)              ? gewaehlt
                          : rollenCodes().contains(state.activeGewerk) ? state.activeGewerk
                                                                       : QStringLiteral("master");
    auswahl->setCurrentIndex(int(rollenCodes().indexOf(start)));
    spalte->addWidget(auswahl);
    auto halter = std::make_shared<QPointer<QDialog>>();
    auto* abbrechen = new QPushButton(l.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    abbrechen->setObjectName(QStringLiteral("rolle-abbrechen"));
    auto* oeffnen = new AppDialogPrimaryButton(l.waehle(QStringLiteral("Öffnen & verknüpfen"), QStringLiteral("Open & link")), ic::link, [halter] {
        if (*halter) (*halter)->accept();
    });
    oeffnen->setObjectName(QStringLiteral("rolle-oeffnen"));
    QPointer<AppDialog> d = new AppDialog(kontext, l.waehle(QStringLiteral("Meine Rolle"), QStringLiteral("My role")),
                                          QString(), ic::hub, std::nullopt, inhalt, {abbrechen, oeffnen}, 420);
    *halter = d.data();
    d->setObjectName(QStringLiteral("rollen-dialog"));
    // Closing must not delete this dialog, because the choice is read from its combo box after
    // exec() has returned. In exchange it is deleted by hand below.
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    QObject::connect(abbrechen, &QPushButton::clicked, d, &QDialog::reject);
    const int antwort = d->exec();
    // The parent can be destroyed during exec() and take the dialog and its combo box with it;
    // `auswahl` must not be touched then.
    if (!d) return std::nullopt;
    // Read before the deletion, which also destroys the combo box.
    const QString rolle = auswahl->currentData().toString();
    delete d.data();
    if (antwort != QDialog::Accepted) return std::nullopt;
    // Reached after confirming alone, so cancelling keeps the role remembered from before.
    state.sharedRolleGewaehlt = rolle;
    return rolle;
}

void _ProdDialog::_openFromServer(QWidget* kontext, AppState& state) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    const Meldung meldung(kontext);
    QPointer<QWidget> k(kontext);
    const std::optional<QString> pfad =
        dateiZumOeffnenWaehlen(kontext, l.waehle(QStringLiteral("Aus Server-/NAS-Ordner öffnen"), QStringLiteral("Open from a server/NAS folder")),
                               {QStringLiteral("kulisso")});
    // The role question needs a living parent, and the file dialog may have outlasted it.
    if (!pfad || !k) return;
    const std::optional<QString> rolle = _rollenDialog(kontext, state);
    if (!rolle) return;
    // The file is read off the window's thread; the notice comes when it is in.
    const QString gut = l.waehle(QStringLiteral("Geöffnet und verknüpft als „"), QStringLiteral("Opened and linked as “")) +
                        _rollenLabel(l, *rolle) + l.waehle(QStringLiteral("“."), QStringLiteral("”."));
    // Gets the finished notice by value, since the answer can arrive after this method has ended.
    // An empty `fehler` means success; otherwise its text is shown as it is.
    state.openSharedFile(*pfad, *rolle, [meldung, gut](std::optional<QString> fehler) {
        if (!fehler)
            meldung.zeigen(gut, HinweisHost::kStandardDauerMs, hinweisGruen());
        else
            meldung.zeigen(*fehler, HinweisHost::kStandardDauerMs, hinweisRot());
    });
}

// Opens on top of the productions dialog and returns at once; the import dialog does the rest from
// its own state.
void _ProdDialog::_showImportFromShowDialog(QWidget* kontext, AppState& state) { _ImportFromShowDialog::zeigen(kontext, state); }

}  // namespace kulisso
