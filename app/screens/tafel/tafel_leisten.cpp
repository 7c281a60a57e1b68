// The whiteboard's floating bars: tools, colours and widths, zoom, areas, budget and
// search, the bar of actions on the selection, and where they lie; and the settings the
// selection bar opens (the department in charge, a connector's style).

#include "screens/tafel/gewerk_tafel.h"

#include "screens/tafel/tafel_intern.h"
#include "screens/tafel/tafel_flaeche.h"
#include "l10n/app_localizations.h"
#include "models/scene.h"
#include "screens/gewerk/gewerk_screen.h"
#include "views/knoepfe/hoverable.h"
#include "views/stil/icons.h"
#include "views/module/kosten_ansichten.h"
#include "views/stil/theme.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QLabel>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

// Each value is 0xAARRGGBB with FF in the top byte. It needs int64_t because 0xFFF2D46B is
// 4294104171, beyond a signed 32-bit int. The static list is built on the first call, so the
// returned reference stays valid.
const QList<int64_t>& tafelPalette() {
    static const QList<int64_t> p = {0xFFF2D46B, 0xFFF5A3B5, 0xFF9FD6A8, 0xFF9CC4F2,
                                     0xFFE8EAF0, 0xFFEF6464, 0xFF2B2F3A};
    return p;
}

}  // namespace

// Builds the bars as children of the board and fills the fixed ones. The selection and area bars
// get an empty layout here, and nothing is positioned yet; legeLeisten() does that from the
// finished sizes. `flaeche_` must exist before this runs, since the refresh at the end sets its
// cursor.
void GewerkTafel::leistenBauen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    // A framed bar over the board, and a row of small buttons in it.
    const auto leiste = [this](const QString& name) {
        // The bar lies in no layout. The board is its parent and deletes it, and its place comes
        // from explicit move() calls.
        auto* w = new QWidget(this);
        w->setObjectName(name);
        w->setAutoFillBackground(true);
        // The `#name` selector ties the border to the bar itself. With a plain QWidget rule the
        // children in the bar would be framed as well.
        w->setStyleSheet(QStringLiteral("QWidget#%1 { border: 1px solid rgba(128,128,128,90); border-radius: 8px; }").arg(name));
        return w;
    };
    const auto reihe = [](QWidget* w) {
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(4, 4, 4, 4);
        h->setSpacing(2);
        return h;
    };
    const auto knopf = [](QWidget* eltern, const QString& name, const QString& text, const QString& tipp) {
        auto* k = new QToolButton(eltern);
        k->setObjectName(name);
        k->setText(text);
        k->setToolTip(tipp);
        k->setAccessibleName(tipp);
        k->setAutoRaise(true);
        k->setFixedSize(32, 32);
        // A click leaves the keyboard focus where it was, so pressing a button does not take key
        // presses away from the board.
        k->setFocusPolicy(Qt::NoFocus);
        return k;
    };
    // A button showing an icon of the icon font; `ersatz` stands in where the font lacks it.
    const auto iconKnopf = [&knopf](QWidget* eltern, const QString& name, Icon icon, const QString& ersatz,
                                    const QString& tipp) {
        // The text starts out empty; iconAufKnopf() decides between icon and `ersatz`.
        QToolButton* k = knopf(eltern, name, {}, tipp);
        iconAufKnopf(k, icon, ersatz);
        return k;
    };

    // Tools, colours and widths.
    werkzeugLeiste_ = leiste(QStringLiteral("tafel-werkzeuge"));
    QHBoxLayout* wl = reihe(werkzeugLeiste_);
    // The letter a tool stands in with is its key.
    struct W {
        TafelWerkzeug w;
        Icon icon;
        const char* taste;
        const char* de;
        const char* en;
    };
    // The letters are plain ASCII and are read as Latin-1. The German texts hold umlauts and must
    // go through fromUtf8(), or "Auswählen" would come out garbled.
    const W werkzeuge[] = {
        {TafelWerkzeug::auswahl, ic::near_me, "V", "Auswählen und verschieben (V)", "Select and move (V)"},
        {TafelWerkzeug::notiz, ic::sticky_note_2, "N", "Notiz (N)", "Note (N)"},
        {TafelWerkzeug::text, ic::title, "T", "Text (T)", "Text (T)"},
        {TafelWerkzeug::stift, ic::edit, "P", "Stift (P)", "Pen (P)"},
        {TafelWerkzeug::rechteck, ic::crop_square, "R", "Rechteck (R)", "Rectangle (R)"},
        {TafelWerkzeug::ellipse, ic::radio_button_unchecked, "E", "Kreis (E)", "Circle (E)"},
        {TafelWerkzeug::linie, ic::horizontal_rule, "L", "Linie (L)", "Line (L)"},
        {TafelWerkzeug::pfeil, ic::north_east, "A", "Pfeil (A)", "Arrow (A)"},
        {TafelWerkzeug::messen, ic::straighten, "M", "Messen", "Measure"},
    };
    for (const W& w : werkzeuge) {
        QToolButton* k = iconKnopf(werkzeugLeiste_, QStringLiteral("tafel-werkzeug-") + tafelWerkzeugName(w.w), w.icon,
                                   QString::fromLatin1(w.taste), l.waehle(QString::fromUtf8(w.de), QString::fromUtf8(w.en)));
        k->setCheckable(true);
        // The click handler outlives this loop and the local table, so it takes a copy of the enum
        // value, not the reference `w`.
        const TafelWerkzeug werkzeug = w.w;
        connect(k, &QToolButton::clicked, this, [this, werkzeug] {
            // The button refuses focus, so a text field such as the search may still hold it.
            // Giving it to the board first sends the next key presses there.
            setFocus(Qt::OtherFocusReason);
            setWerkzeug(werkzeug);
        });
        // Filed under the enum's integer value, which werkzeugleisteAuffrischen() compares with
        // the current tool.
        werkzeugKnoepfe_.insert(int(w.w), k);
        wl->addWidget(k);
    }
    const auto trenner = [this, wl] {
        auto* t = new QFrame(werkzeugLeiste_);
        t->setFrameShape(QFrame::VLine);
        wl->addWidget(t);
    };
    trenner();
    QToolButton* datei = iconKnopf(werkzeugLeiste_, QStringLiteral("tafel-bild-pdf"), ic::note_add, QStringLiteral("+"),
                               l.waehle(QStringLiteral("Datei hinzufügen: Bild, PDF, Word, Excel, Ton oder Video"),
                                        QStringLiteral("Add a file: image, PDF, Word, Excel, audio or video")));
    connect(datei, &QToolButton::clicked, this, &GewerkTafel::dateienWaehlen);
    wl->addWidget(datei);
    QToolButton* unterlage = iconKnopf(werkzeugLeiste_, QStringLiteral("tafel-grundbuehne"), ic::layers, QStringLiteral("G"),
                                   l.waehle(QStringLiteral("Grundbühne als Unterlage"), QStringLiteral("Stage layout as underlay")));
    connect(unterlage, &QToolButton::clicked, this, &GewerkTafel::grundbuehneAnlegen);
    wl->addWidget(unterlage);
    // A button with a menu: one entry per (value, German, English), named `praefix` and
    // the value, handing the value to `aktion`.
    struct Eintrag {
        const char* wert;
        const char* de;
        const char* en;
    };
    // The builder captures by reference because it is used only while this function runs. The
    // handlers it connects stay alive longer and therefore copy `aktion` and `wert`.
    const auto menueKnopf = [&](const QString& name, Icon icon, const QString& ersatz, const QString& tipp,
                                std::initializer_list<Eintrag> eintraege, const QString& praefix,
                                void (GewerkTafel::*aktion)(const QString&)) {
        QToolButton* k = iconKnopf(werkzeugLeiste_, name, icon, ersatz, tipp);
        // A press opens the menu at once; the button has no action of its own.
        k->setPopupMode(QToolButton::InstantPopup);
        // setMenu() does not take ownership, so the button is made the parent and the menu is
        // deleted with it.
        auto* menue = new QMenu(k);
        for (const Eintrag& e : eintraege) {
            const QString wert = QString::fromLatin1(e.wert);
            // Only a built-in department has a list page to lay on the board.
            if (wert == u"fachplan" && !gewerkEingebaut(gewerk_)) continue;
            // A menu reads "&" as the mark of a shortcut letter; these texts mean the sign.
            QAction* a = menue->addAction(l.waehle(QString::fromUtf8(e.de), QString::fromUtf8(e.en)).replace(u'&', QStringLiteral("&&")));
            // Prefix and value give the entry a name that doesn't depend on the language:
            // "tafel-modul-" and "table" become "tafel-modul-table".
            a->setObjectName(praefix + wert);
            // `aktion` is a pointer to a member function, hence the call through `this->*`. It
            // lets one builder serve the three menus with different methods.
            connect(a, &QAction::triggered, this, [this, aktion, wert] { (this->*aktion)(wert); });
        }
        k->setMenu(menue);
        wl->addWidget(k);
    };
    menueKnopf(QStringLiteral("tafel-verweis"), ic::link, QStringLiteral("&"),
               l.waehle(QStringLiteral("Aus Kulisso verknüpfen"), QStringLiteral("Link from Kulisso")),
               {{"cue", "Cue", "Cue"}, {"szene", "Szene", "Scene"}, {"termin", "Termin", "Date"}, {"checkliste", "Checkliste", "Checklist"}},
               QStringLiteral("tafel-verweis-"), &GewerkTafel::verweisWaehlen);
    menueKnopf(QStringLiteral("tafel-modul"), ic::table_chart, QStringLiteral("#"), l.waehle(QStringLiteral("Modul"), QStringLiteral("Module")),
               {{"table", "Neue Tabelle", "New table"},
                {"checklist", "Neue Checkliste", "New checklist"},
                {"note", "Neue Notiz", "New note"},
                {"photos", "Neue Fotos", "New photos"},
                {"datasheet", "Neues Datenblatt", "New data sheet"},
                {"links", "Neue Links & Dateien", "New links & files"},
                {"budget", "Neuer Budgetrechner", "New budget calculator"},
                {"leihe", "Neue Leihliste", "New rental list"},
                {"vorhanden", "Vorhandenes Modul holen", "Fetch an existing module"},
                {"fachplan", "Liste dieses Gewerks", "This department's list"}},
               QStringLiteral("tafel-modul-"), &GewerkTafel::modulMenue);
    menueKnopf(QStringLiteral("tafel-vorlagen"), ic::dashboard_customize, QStringLiteral("V+"),
               l.waehle(QStringLiteral("Vorlage einfügen"), QStringLiteral("Insert template")),
               {{"bauprobe", "Bauprobe", "Build rehearsal"},
                {"material", "Materialliste", "Material list"},
                {"signalweg", "Signalweg Ton", "Audio signal path"},
                {"transport", "Transport", "Transport"}},
               QStringLiteral("tafel-vorlage-"), &GewerkTafel::vorlage);
    QToolButton* formen = iconKnopf(werkzeugLeiste_, QStringLiteral("tafel-theaterformen"), ic::chair, QStringLiteral("B"),
                                l.waehle(QStringLiteral("Theater-Bibliothek"), QStringLiteral("Theatre library")));
    connect(formen, &QToolButton::clicked, this, &GewerkTafel::theaterformWaehlen);
    wl->addWidget(formen);
    QToolButton* bereich = iconKnopf(werkzeugLeiste_, QStringLiteral("tafel-bereich"), ic::crop_free, QStringLiteral("[ ]"),
                                 l.waehle(QStringLiteral("Bereich anlegen"), QStringLiteral("Add area")));
    connect(bereich, &QToolButton::clicked, this, &GewerkTafel::bereichNeu);
    wl->addWidget(bereich);
    QToolButton* kosten = iconKnopf(werkzeugLeiste_, QStringLiteral("tafel-kosten"), ic::calculate, QStringLiteral("K"),
                                l.waehle(QStringLiteral("Kostenrechnung (K)"), QStringLiteral("Cost calculation (K)")));
    connect(kosten, &QToolButton::clicked, this, &GewerkTafel::kostenNeu);
    wl->addWidget(kosten);
    trenner();
    QToolButton* pdf = iconKnopf(werkzeugLeiste_, QStringLiteral("tafel-pdf"), ic::picture_as_pdf, QStringLiteral("PDF"),
                             l.waehle(QStringLiteral("Als PDF ausgeben"), QStringLiteral("Export as PDF")));
    pdf->setFixedWidth(40);
    connect(pdf, &QToolButton::clicked, this, &GewerkTafel::alsPdf);
    wl->addWidget(pdf);
    trenner();
    // The object name carries the colour in decimal, for example "tafel-farbe-4294104171" for
    // 0xFFF2D46B.
    for (const int64_t f : tafelPalette()) {
        QToolButton* k = knopf(werkzeugLeiste_, QStringLiteral("tafel-farbe-") + QString::number(f), {}, {});
        // Replaces the 32-pixel size set by `knopf`. At 24 pixels the radius of 12 in the style
        // below is half the side, which makes the button a circle.
        k->setFixedSize(24, 24);
        k->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: 12px; border: 1px solid grey; }")
                             .arg(tafelArgb(f).name()));
        connect(k, &QToolButton::clicked, this, [this, f] { setFarbeNeu(f); });
        wl->addWidget(k);
    }
    // Name and label format the same number differently: 2.0 gives the name "tafel-staerke-2.0"
    // and the label "2".
    for (const double st : {2.0, 4.0, 8.0}) {
        QToolButton* k = knopf(werkzeugLeiste_, QStringLiteral("tafel-staerke-") + QString::number(st, 'f', 1),
                               QString::number(st, 'f', 0),
                               l.waehle(QStringLiteral("Strichstärke"), QStringLiteral("Stroke width")));
        connect(k, &QToolButton::clicked, this, [this, st] { setStaerkeNeu(st); });
        wl->addWidget(k);
    }

    // The actions on the selection.
    auswahlLeiste_ = leiste(QStringLiteral("tafel-auswahl-leiste"));
    // Left empty here; auswahlLeisteBauen() fills this layout anew on each build.
    auswahlLayout_ = reihe(auswahlLeiste_);

    // Zoom.
    zoomLeiste_ = leiste(QStringLiteral("tafel-zoom-leiste"));
    QHBoxLayout* zl = reihe(zoomLeiste_);
    // Icon buttons with an 18-point icon, tinted while the pointer is over them.
    const auto zoomKnopf = [&](const QString& name, Icon icon, const QString& tipp) {
        QToolButton* k = knopf(zoomLeiste_, name, {}, tipp);
        // The icon colour is read from the palette once, while the bar is built.
        k->setIcon(alsQIcon(icon, palette().color(QPalette::WindowText), 18));
        k->setIconSize(QSize(18, 18));
        return k;
    };
    // Wraps the button in a Hoverable and returns the wrapper. The wrapper is what must go into
    // the layout, not the button.
    const auto schwebend = [](QToolButton* k) {
        Hoverable* h = Hoverable::umhuellen(k, 0.97);
        // The second argument is ignored; only the pointer being over the button matters. The
        // empty style sheet on leaving removes the tint again.
        h->setGestalter([k](bool ueber, bool) {
            k->setStyleSheet(ueber ? QStringLiteral("QToolButton { background: rgba(128,128,128,46); border-radius: 6px; }")
                                   : QString());
        });
        return h;
    };
    QToolButton* raus = zoomKnopf(QStringLiteral("tafel-zoom-raus"), ic::remove,
                                  l.waehle(QStringLiteral("Verkleinern"), QStringLiteral("Zoom out")));
    // Size and zoom are read at the click, so the centre fits the board as it is then. Zooming out
    // divides by the factor that zooming in multiplies by: 1.0 goes to 1.25 and back to 1.0.
    connect(raus, &QToolButton::clicked, this, [this] { zoomAuf(QPointF(flaeche_->width(), flaeche_->height()) / 2, zoom_ / 1.25); });
    // Also a button: a click asks for zoom 1.0 around the centre of the surface.
    zoomProzent_ = knopf(zoomLeiste_, QStringLiteral("tafel-zoom-prozent"), {}, {});
    // With a fixed width the buttons beside it stay in place while its text changes length, say
    // from "80%" to "125%".
    zoomProzent_->setFixedWidth(48);
    connect(zoomProzent_, &QToolButton::clicked, this,
            [this] { zoomAuf(QPointF(flaeche_->width(), flaeche_->height()) / 2, 1.0); });
    QToolButton* rein = zoomKnopf(QStringLiteral("tafel-zoom-rein"), ic::add,
                                  l.waehle(QStringLiteral("Vergrößern"), QStringLiteral("Zoom in")));
    connect(rein, &QToolButton::clicked, this, [this] { zoomAuf(QPointF(flaeche_->width(), flaeche_->height()) / 2, zoom_ * 1.25); });
    QToolButton* alles = zoomKnopf(QStringLiteral("tafel-alles"), ic::fit_screen,
                                   l.waehle(QStringLiteral("Alles zeigen"), QStringLiteral("Show all")));
    connect(alles, &QToolButton::clicked, this, &GewerkTafel::allesZeigen);
    auto* zoomTrenner = new QFrame(zoomLeiste_);
    zoomTrenner->setObjectName(QStringLiteral("tafel-zoom-trenner"));
    zoomTrenner->setFixedSize(1, 22);
    zoomTrenner->setStyleSheet(QStringLiteral("background: rgba(128,128,128,90);"));
    zl->addWidget(schwebend(raus));
    zl->addWidget(schwebend(zoomProzent_));
    zl->addWidget(schwebend(rein));
    zl->addWidget(zoomTrenner, 0, Qt::AlignVCenter);
    zl->addWidget(schwebend(alles));

    // Areas.
    bereichLeiste_ = leiste(QStringLiteral("tafel-bereiche"));
    // Not built with `reihe`, so it keeps the style's default spacing between its items.
    bereichLayout_ = new QHBoxLayout(bereichLeiste_);
    bereichLayout_->setContentsMargins(4, 4, 4, 4);
    bereichLeiste_->hide();

    // Budget.
    budgetLeiste_ = leiste(QStringLiteral("tafel-budget-leiste"));
    budgetLeiste_->setMinimumWidth(250);  // wider when the amount or its prompt needs it
    auto* bl = new QVBoxLayout(budgetLeiste_);
    bl->setContentsMargins(8, 8, 8, 8);
    budget_ = new BudgetUebersicht(QStringLiteral("tafel-budget"), farbe_, budgetLeiste_);
    budget_->setHilfe(l.waehle(
        QStringLiteral("Summe aller Kostenrechnungen auf dem Whiteboard und aller Budgetrechner unter „Eigene Module“ "
                       "dieses Gewerks, mit Mehrwertsteuer, wo sie angehakt ist."),
        QStringLiteral("Sum of all cost lists on the whiteboard and all budget calculators under “Custom modules” of "
                       "this department, including VAT where ticked.")));
    // The entered budget goes straight to the state under this board's department. An empty
    // optional is passed on unchanged.
    connect(budget_, &BudgetUebersicht::budgetGeaendert, this,
            [this](std::optional<double> b) { AppStateTafelOps::tafelBudgetSetzen(s_, gewerk_, b); });
    bl->addWidget(budget_);
    budgetLeiste_->hide();

    // Search.
    suchLeiste_ = leiste(QStringLiteral("tafel-suche"));
    auto* sl = new QHBoxLayout(suchLeiste_);
    sl->setContentsMargins(6, 4, 4, 4);
    suchFeld_ = new QLineEdit(suchLeiste_);
    suchFeld_->setObjectName(QStringLiteral("tafel-suche-feld"));
    suchFeld_->setFixedWidth(200);
    suchFeld_->setPlaceholderText(l.waehle(QStringLiteral("Auf der Fläche suchen"), QStringLiteral("Search the board")));
    // The board's eventFilter() sees the field's events before the field does and can take keys
    // for itself.
    suchFeld_->installEventFilter(this);
    // textEdited fires on typing but not on setText(), so filling the field from code does not
    // restart the search.
    connect(suchFeld_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Deleting the whole text leaves `suche_` set to an empty string, which keeps the bar
        // open. The bar closes when the optional is reset, as the close button does.
        suche_ = text;
        // A changed text has other hits, so the count starts over. Zero means none has been
        // stepped to yet; the label shows it as the first.
        trefferNr_ = 0;
        auswahlLeisteBauen();
    });
    connect(suchFeld_, &QLineEdit::returnPressed, this, &GewerkTafel::naechsterTreffer);
    suchZahl_ = new QLabel(suchLeiste_);
    suchZahl_->setObjectName(QStringLiteral("tafel-suche-zahl"));
    QToolButton* weiter = iconKnopf(suchLeiste_, QStringLiteral("tafel-suche-weiter"), ic::arrow_downward, QStringLiteral("v"),
                                l.waehle(QStringLiteral("Auf der Fläche suchen"), QStringLiteral("Search the board")));
    connect(weiter, &QToolButton::clicked, this, &GewerkTafel::naechsterTreffer);
    QToolButton* zu = iconKnopf(suchLeiste_, QStringLiteral("tafel-suche-zu"), ic::close, QStringLiteral("x"),
                            l.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    // Resetting `suche_` before the rebuild is what hides the bar, since auswahlLeisteBauen()
    // shows it exactly while the optional has a value. The field may have had the focus, so it
    // goes back to the board.
    connect(zu, &QToolButton::clicked, this, [this] {
        suche_.reset();
        trefferNr_ = 0;
        auswahlLeisteBauen();
        setFocus(Qt::OtherFocusReason);
    });
    sl->addWidget(suchFeld_);
    sl->addWidget(suchZahl_);
    sl->addWidget(weiter);
    sl->addWidget(zu);
    suchLeiste_->hide();

    // Comes last because it needs the complete map of tool buttons.
    werkzeugleisteAuffrischen();
    zoomAnzeigen();
}

// Brings buttons and cursor in line with `werkzeug_`. The tool buttons share no button group and a
// checkable button toggles itself on a click, so this loop is what leaves exactly the current tool
// checked.
void GewerkTafel::werkzeugleisteAuffrischen() {
    for (auto it = werkzeugKnoepfe_.cbegin(); it != werkzeugKnoepfe_.cend(); ++it)
        it.value()->setChecked(it.key() == int(werkzeug_));
    // The selection tool keeps the arrow; every other tool gets the cross.
    flaeche_->setCursor(werkzeug_ == TafelWerkzeug::auswahl ? Qt::ArrowCursor : Qt::CrossCursor);
}

// Rebuilds the selection bar from nothing and, on the way, brings the PDF button's tip and the
// search bar up to date. Those two come before the early return because they must also be right
// while nothing is selected. That is why the search handlers call this method too.
void GewerkTafel::auswahlLeisteBauen() {
    auswahlStand_.clear();  // built from now on; the next build compares afresh
    const AppLocalizations& l = AppLocalizations::of(this);
    // The PDF button says what it exports: the selection while there is one.
    if (auto* pdf = werkzeugLeiste_->findChild<QToolButton*>(QStringLiteral("tafel-pdf"))) {
        pdf->setToolTip(auswahlIds_.isEmpty() ? l.waehle(QStringLiteral("Als PDF ausgeben"), QStringLiteral("Export as PDF"))
                                              : l.waehle(QStringLiteral("Auswahl als PDF ausgeben"), QStringLiteral("Export selection as PDF")));
        pdf->setAccessibleName(pdf->toolTip());
    }
    // takeAt() takes the item out of the layout and hands it over, so item and widget must both be
    // deleted here. Deleting a button also deletes the menu parented to it.
    while (QLayoutItem* i = auswahlLayout_->takeAt(0)) {
        delete i->widget();
        delete i;
    }
    // Depends on whether a search is open, not on its text: an empty search still shows the bar.
    suchLeiste_->setVisible(suche_.has_value());
    if (suche_) {
        const QList<const TafelElement*> treffer = gefunden();
        const qsizetype n = treffer.size();
        // Text of blanks alone shows no count. The test for zero hits must come before the clamp,
        // whose bounds would otherwise be 1 and 0, which std::clamp does not allow. With 5 hits, a
        // counter of 0 reads "1/5", and one left at 7 from a longer list reads "5/5".
        suchZahl_->setText(suche_->trimmed().isEmpty() ? QString()
                           : n == 0 ? l.waehle(QStringLiteral("Nichts gefunden"), QStringLiteral("Nothing found"))
                                    : QString::number(std::clamp<qsizetype>(trefferNr_, 1, n)) + u'/' + QString::number(n));
        // The new count changes the bar's width, so the size is settled before centring. A
        // 300-pixel bar on a board 1200 wide lands at x = 450.
        suchLeiste_->adjustSize();
        suchLeiste_->move((width() - suchLeiste_->width()) / 2, 64);
        // The search bar may overlap other children of the board and has to lie on top of them.
        suchLeiste_->raise();
    }
    const QList<const TafelElement*> gew = gewaehlte();
    // From here on the selection is not empty; the calls to first() and the "everything is" flags
    // below rely on that.
    auswahlLeiste_->setVisible(!gew.isEmpty());
    if (gew.isEmpty()) return;
    // `ersatz` stands in where the icon font lacks the icon.
    const auto knopf = [this, &l](const char* name, Icon icon, const QString& ersatz, const char* de, const char* en,
                                  std::function<void()> aktion) {
        // Parented to the selection bar and added to its layout below, so the next build finds and
        // deletes it. The returned pointer is good until then.
        auto* k = new QToolButton(auswahlLeiste_);
        k->setObjectName(QString::fromLatin1(name));
        iconAufKnopf(k, icon, ersatz);
        k->setToolTip(l.waehle(QString::fromUtf8(de), QString::fromUtf8(en)));
        k->setAccessibleName(k->toolTip());
        k->setAutoRaise(true);
        k->setMinimumSize(32, 32);
        k->setFocusPolicy(Qt::NoFocus);
        connect(k, &QToolButton::clicked, this, std::move(aktion));
        auswahlLayout_->addWidget(k);
        return k;
    };
    // `mitText` and `inGruppe` mean at least one element, `alleGesperrt` means every one, and
    // `offen` counts those not locked. With three selected and one of them locked, `alleGesperrt`
    // is false and `offen` is 2.
    bool mitText = false, inGruppe = false, alleGesperrt = true;
    int offen = 0;
    for (const TafelElement* e : gew) {
        mitText = mitText || hatText(e->art);
        inGruppe = inGruppe || !e->gruppe.isEmpty();
        alleGesperrt = alleGesperrt && e->gesperrt;
        offen += e->gesperrt ? 0 : 1;
    }
    // Scale and quantity refer to one particular measurement, so these buttons need it to be the
    // sole selection.
    if (gew.size() == 1 && gew.first()->art == u"mass") {
        // The handlers keep a copy of the id, not the element pointer, which is used only during
        // this build.
        const QString id = gew.first()->id;
        knopf("tafel-massstab", ic::square_foot, QStringLiteral("m"), "Maßstab", "Scale", [this, id] { massstabFragen(id); });
        // Offered once the department's board has a scale and there is a budget calculator on it
        // to receive the quantity.
        if (AppStateTafelOps::tafelMassstab(s_, gewerk_) && !budgetRechnerAufDerTafel().isEmpty())
            knopf("tafel-mass-kosten", ic::euro, QStringLiteral("€"), "Als Menge in die Kostenrechnung",
                  "Add as quantity to the cost sheet", [this, id] { massInKosten(id); });
    }
    if (mitText) {
        knopf("tafel-schrift-kleiner", ic::text_decrease, QStringLiteral("A-"), "Schrift kleiner", "Smaller text", [this] { schriftAendern(-1); });
        // With several text elements the label shows the size of the first one, rounded to a whole
        // number: 15.6 reads "16". The others may differ.
        for (const TafelElement* e : gew)
            if (hatText(e->art)) {
                auto* wert = new QLabel(QString::number(std::lround(tafelSchriftGroesse(*e))), auswahlLeiste_);
                wert->setObjectName(QStringLiteral("tafel-schrift-wert"));
                auswahlLayout_->addWidget(wert);
                break;
            }
        knopf("tafel-schrift-groesser", ic::text_increase, QStringLiteral("A+"), "Schrift größer", "Larger text", [this] { schriftAendern(1); });
    }
    if (gew.size() == 1) {
        const QString art = gew.first()->art;
        // These kinds get a button that opens bearbeiten() for their label. Other kinds, such as a
        // measurement, have none.
        if (art == u"rechteck" || art == u"ellipse" || art == u"theaterform" || art == u"verbinder" || art == u"bereich") {
            const QString id = gew.first()->id;
            knopf("tafel-beschriften", ic::text_fields, QStringLiteral("Aa"), "Beschriften", "Label", [this, id] { bearbeiten(id); });
        }
    }
    if (gew.size() == 1 && gew.first()->art == u"verbinder") {
        const QString id = gew.first()->id;
        knopf("tafel-verbinder-stil", ic::route, QStringLiteral("~"), "Verbinder einstellen", "Connector settings",
              [this, id] { verbinderStil(id); });
    }
    {
        auto* k = new QToolButton(auswahlLeiste_);
        k->setObjectName(QStringLiteral("tafel-zustaendig"));
        // The single element's department in its colour; otherwise a neutral group in grey.
        const QString zustaendig = gew.size() == 1 ? gew.first()->zustaendig : QString();
        // Empty when the department is unset, when several elements are selected, or when there is
        // no badge for the key. All three end in the grey group icon.
        const std::optional<Icon> gewerkIcon = zustaendig.isEmpty() ? std::nullopt : gewerkBadgeIcon(zustaendig);
        k->setIcon(gewerkIcon ? alsQIcon(*gewerkIcon, gewerkBadgeFarbe(zustaendig), 18)
                              : alsQIcon(ic::groups, QColor(0x8E, 0x8D, 0x88), 18));
        k->setIconSize(QSize(18, 18));
        k->setAccessibleName(l.waehle(QStringLiteral("Zuständiges Gewerk"), QStringLiteral("Department in charge")));
        k->setToolTip(l.waehle(QStringLiteral("Zuständiges Gewerk"), QStringLiteral("Department in charge")));
        k->setAutoRaise(true);
        k->setMinimumSize(32, 32);
        k->setFocusPolicy(Qt::NoFocus);
        k->setPopupMode(QToolButton::InstantPopup);
        auto* menue = new QMenu(k);
        // These keys are what gets stored in the elements; the menu shows their translated labels.
        // Each needs a badge icon, because the optional is dereferenced below without a test.
        for (const char* g : {"licht", "audio", "video", "technik", "requisiten", "sonstige"}) {
            const QString key = QString::fromLatin1(g);
            QAction* a = menue->addAction(alsQIcon(*gewerkBadgeIcon(key), gewerkBadgeFarbe(key), 18), gewerkLabel(l, key));
            a->setObjectName(QStringLiteral("tafel-zustaendig-") + key);
            bool alle = true;
            // An entry is bold when the whole selection already has this department. Choosing a
            // bold entry takes the department away again, see zustaendigSetzen().
            for (const TafelElement* e : gew) alle = alle && e->zustaendig == key;
            QFont f = a->font();
            f.setBold(alle);
            a->setFont(f);
            connect(a, &QAction::triggered, this, [this, key] { zustaendigSetzen(key); });
        }
        k->setMenu(menue);
        auswahlLayout_->addWidget(k);
    }
    // Counts unlocked elements, not selected ones: with three selected and two of them locked,
    // `offen` is 1 and the menu is left out.
    if (offen > 1) {
        // One menu of the eight ways, in the order of `Ausrichtung`.
        struct Art {
            const char* name;
            Icon icon;
            const char* de;
            const char* en;
        };
        // The row number is cast to `Ausrichtung` on a click, so a row's place here is its
        // meaning. Adding or moving a row means changing the enum in the same way, and the loop
        // bound of 8 with it.
        const Art arten[] = {
            {"links", ic::align_horizontal_left, "Links ausrichten", "Align left"},
            {"mitte-w", ic::align_horizontal_center, "Waagerecht mittig", "Center horizontally"},
            {"rechts", ic::align_horizontal_right, "Rechts ausrichten", "Align right"},
            {"oben", ic::align_vertical_top, "Oben ausrichten", "Align top"},
            {"mitte-s", ic::align_vertical_center, "Senkrecht mittig", "Center vertically"},
            {"unten", ic::align_vertical_bottom, "Unten ausrichten", "Align bottom"},
            {"verteile-w", ic::horizontal_distribute, "Waagerecht gleiche Abstände", "Distribute horizontally"},
            {"verteile-s", ic::vertical_distribute, "Senkrecht gleiche Abstände", "Distribute vertically"},
        };
        const QColor schrift = palette().color(QPalette::WindowText);
        auto* k = new QToolButton(auswahlLeiste_);
        k->setObjectName(QStringLiteral("tafel-ausrichten"));
        k->setIcon(alsQIcon(ic::align_horizontal_left, schrift, 18));
        k->setIconSize(QSize(18, 18));
        k->setToolTip(l.waehle(QStringLiteral("Ausrichten und verteilen"), QStringLiteral("Align and distribute")));
        k->setAutoRaise(true);
        k->setMinimumSize(32, 32);
        k->setFocusPolicy(Qt::NoFocus);
        k->setPopupMode(QToolButton::InstantPopup);
        auto* menue = new QMenu(k);
        for (int i = 0; i < 8; ++i) {
            const Art& a = arten[i];
            QAction* eintrag = menue->addAction(alsQIcon(a.icon, schrift, 18),
                                                l.waehle(QString::fromUtf8(a.de), QString::fromUtf8(a.en)));
            eintrag->setObjectName(QStringLiteral("tafel-ausrichten-") + QLatin1String(a.name));
            // `i` is copied, so each entry keeps its own number after the loop has moved on.
            connect(eintrag, &QAction::triggered, this, [this, i] { ausrichten(Ausrichtung(i)); });
        }
        k->setMenu(menue);
        auswahlLayout_->addWidget(k);
    }
    // Grouping needs at least two elements, none of them in a group. As soon as one belongs to a
    // group, ungrouping is offered instead, so an element is not moved from one group into another
    // by this button.
    if (gew.size() >= 2 && !inGruppe)
        knopf("tafel-gruppieren", ic::group_work, QStringLiteral("[+]"), "Gruppieren", "Group", [this] {
            // Made once, outside the change function, so that every selected element gets the same
            // key. Made per element, the clock could move on in between and split the group.
            const QString gruppe = QString::number(QDateTime::currentMSecsSinceEpoch() * 1000);
            // `auswahlIds_` is read at the click, so the change applies to the selection of that
            // moment.
            AppStateTafelOps::tafelAendernAlle(s_, auswahlIds_, [gruppe](TafelElement& e) { e.gruppe = gruppe; });
        });
    if (inGruppe)
        knopf("tafel-gruppe-loesen", ic::layers_clear, QStringLiteral("[-]"), "Gruppe auflösen", "Ungroup", [this] {
            // An empty key is what the `inGruppe` test above reads as "in no group".
            AppStateTafelOps::tafelAendernAlle(s_, auswahlIds_, [](TafelElement& e) { e.gruppe.clear(); });
        });
    knopf("tafel-nach-hinten", ic::flip_to_back, QStringLiteral("v"), "Nach hinten", "Send to back",
          [this] { AppStateTafelOps::tafelNachHintenAlle(s_, auswahlIds_); });
    knopf("tafel-nach-vorne", ic::flip_to_front, QStringLiteral("^"), "Nach vorn", "Bring to front",
          [this] { AppStateTafelOps::tafelNachVorneAlle(s_, auswahlIds_); });
    // One button for both directions, fixed when the bar is built. A mixed selection counts as not
    // locked: with one of three locked, the click locks all three, and after a rebuild the next
    // click frees them.
    QToolButton* schloss = knopf(
        "tafel-festhalten", alleGesperrt ? ic::lock_open : ic::lock, alleGesperrt ? QStringLiteral("o") : QStringLiteral("#"),
        alleGesperrt ? "Lösen, wieder verschiebbar machen" : "Festhalten, damit es beim Zeichnen nicht verrutscht",
        alleGesperrt ? "Unlock, make it movable again" : "Lock, so it stays put while drawing", [this, alleGesperrt] {
            AppStateTafelOps::tafelAendernAlle(s_, auswahlIds_,
                                               [alleGesperrt](TafelElement& e) { e.gesperrt = !alleGesperrt; });
        });
    // Shown "on" while everything selected is held.
    schloss->setCheckable(true);
    schloss->setChecked(alleGesperrt);
    knopf("tafel-entfernen", ic::delete_outline, QStringLiteral("x"), "Entfernen (Entf)", "Remove (Del)", [this] { entfernen(); });
    auswahlLeiste_->adjustSize();
    legeLeisten();
}

// Places five of the bars from the board's present size, so it has to run again when the board or
// a bar's content changes size. The search bar is missing here because auswahlLeisteBauen()
// centres it.
void GewerkTafel::legeLeisten() {
    // adjustSize() comes before each move(), since the positions below are worked out from the
    // bars' real width and height.
    werkzeugLeiste_->adjustSize();
    werkzeugLeiste_->move(12, 12);
    auswahlLeiste_->adjustSize();
    // Hangs 8 pixels below the tool bar, so that one must be sized first. A tool bar 40 high puts
    // this one at y = 12 + 40 + 8 = 60.
    auswahlLeiste_->move(12, 12 + werkzeugLeiste_->height() + 8);
    zoomLeiste_->adjustSize();
    // Keeps 12 pixels to the right and bottom edges: on a board of 1000 by 700, a bar of 200 by 40
    // goes to (788, 648).
    zoomLeiste_->move(width() - zoomLeiste_->width() - 12, height() - zoomLeiste_->height() - 12);
    bereichLeiste_->adjustSize();
    bereichLeiste_->move(width() - bereichLeiste_->width() - 12, 64);
    budgetLeiste_->adjustSize();
    // Anchored at the bottom left, so the bar grows upwards: on a board 700 high, a bar 90 high
    // starts at y = 598.
    budgetLeiste_->move(12, height() - budgetLeiste_->height() - 12);
}

// ---- Settings of the selection -------------------------------------------------------------------

void GewerkTafel::zustaendigSetzen(const QString& gewerk) {
    const QList<const TafelElement*> gew = gewaehlte();
    // Without this return, `alle` would stay true for an empty selection and count as "everyone
    // has it".
    if (gew.isEmpty()) return;
    bool alle = true;
    for (const TafelElement* e : gew) alle = alle && e->zustaendig == gewerk;
    // Works as a switch. If two elements have "audio" and one has "licht", choosing "audio" gives
    // it to all three; choosing it once more clears it on all three.
    const QString wert = alle ? QString() : gewerk;
    AppStateTafelOps::tafelAendernAlle(s_, auswahlIds_, [wert](TafelElement& e) { e.zustaendig = wert; });
}

// Shows the connector's settings as rows of chips, each chip a button that writes its change at
// once. There is nothing to confirm or take back on closing: "Done" merely closes the dialog.
void GewerkTafel::verbinderStil(const QString& id) {
    const AppLocalizations& l = AppLocalizations::of(this);
    QDialog d(window());
    d.setObjectName(QStringLiteral("tafel-verbinder-dialog"));
    d.setWindowTitle(l.waehle(QStringLiteral("Verbinder einstellen"), QStringLiteral("Connector settings")));
    d.setMinimumWidth(380);
    auto* v = new QVBoxLayout(&d);
    // One choice in a row: `an` tells whether an element has this setting, `setzen` gives it the
    // setting. The two must agree, or the chip would not light up after its own click.
    struct Chip {
        QString schluessel;
        const char* de;
        const char* en;
        std::function<bool(const TafelElement&)> an;
        std::function<void(TafelElement&)> setzen;
    };
    struct Reihe {
        const char* de;
        const char* en;
        QList<Chip> chips;
    };
    // Builds the five side chips for either end; the pointer to member says which field they read
    // and write. The first chip's name takes "auto" in place of its value, giving "von-auto"
    // beside "von-oben".
    const auto seiten = [](const char* praefix, QString TafelElement::*feld) {
        QList<Chip> r;
        const char* werte[] = {"", "oben", "unten", "links", "rechts"};
        // The arrays are local, but the literals they point to live as long as the program, so the
        // chips may keep these pointers after the return.
        const char* de[] = {"Nach Lage", "Oben", "Unten", "Links", "Rechts"};
        const char* en[] = {"By position", "Top", "Bottom", "Left", "Right"};
        for (int i = 0; i < 5; ++i) {
            const QString wert = QString::fromLatin1(werte[i]);
            const QString name = QString::fromLatin1(praefix) + u'-' + (i == 0 ? QStringLiteral("auto") : wert);
            r << Chip{name, de[i], en[i], [feld, wert](const TafelElement& e) { return e.*feld == wert; },
                      [feld, wert](TafelElement& e) { e.*feld = wert; }};
        }
        return r;
    };
    // Within a row the tests exclude each other, so at most one chip is lit. A `spitzen` value
    // other than the three listed would leave its row with none.
    const QList<Reihe> reihen = {
        {"Führung", "Routing",
         {{"gerade", "Gerade", "Straight", [](const TafelElement& e) { return !e.winkel; }, [](TafelElement& e) { e.winkel = false; }},
          {"winkel", "Rechtwinklig", "Right angles", [](const TafelElement& e) { return e.winkel; }, [](TafelElement& e) { e.winkel = true; }}}},
        {"Linie", "Line",
         {{"voll", "Durchgezogen", "Solid", [](const TafelElement& e) { return !e.gestrichelt; },
           [](TafelElement& e) { e.gestrichelt = false; }},
          {"gestrichelt", "Gestrichelt", "Dashed", [](const TafelElement& e) { return e.gestrichelt; },
           [](TafelElement& e) { e.gestrichelt = true; }}}},
        {"Pfeilspitze", "Arrowhead",
         {{"spitze-ende", "Am Ende", "At the end", [](const TafelElement& e) { return e.spitzen == u"ende"; },
           [](TafelElement& e) { e.spitzen = QStringLiteral("ende"); }},
          {"spitze-beide", "An beiden Enden", "At both ends", [](const TafelElement& e) { return e.spitzen == u"beide"; },
           [](TafelElement& e) { e.spitzen = QStringLiteral("beide"); }},
          {"spitze-keine", "Keine", "None", [](const TafelElement& e) { return e.spitzen == u"keine"; },
           [](TafelElement& e) { e.spitzen = QStringLiteral("keine"); }}}},
        {"Anschluss am Anfang", "Start side", seiten("von", &TafelElement::vonSeite)},
        {"Anschluss am Ende", "End side", seiten("nach", &TafelElement::nachSeite)},
    };
    // Collects the buttons of every row with their tests, so one pass can refresh the whole
    // dialog.
    QList<std::pair<QToolButton*, std::function<bool(const TafelElement&)>>> alle;
    const auto markieren = [this, id, &alle] {
        // Looked up afresh by id each time, because a change or removal may have happened since
        // the last call. If the element is gone, the chips stay as they are.
        const TafelElement* e = elementMit(id);
        if (!e) return;
        for (const auto& [k, an] : alle) k->setChecked(an(*e));
    };
    for (const Reihe& r : reihen) {
        auto* kopf = new QLabel(l.waehle(QString::fromUtf8(r.de), QString::fromUtf8(r.en)));
        QFont f = kopf->font();
        f.setBold(true);
        kopf->setFont(f);
        v->addWidget(kopf);
        // Neither the row nor its buttons have a parent yet; adding the row to the dialog's layout
        // below makes them children of `d`.
        auto* zeile = new QHBoxLayout;
        for (const Chip& c : r.chips) {
            auto* k = new QToolButton;
            k->setObjectName(QStringLiteral("tafel-vb-") + c.schluessel);
            k->setText(l.waehle(QString::fromUtf8(c.de), QString::fromUtf8(c.en)));
            k->setCheckable(true);
            const auto setzen = c.setzen;
            // `markieren` is captured by reference. That holds because the dialog is shown and
            // closed while this function is still running.
            connect(k, &QToolButton::clicked, &d, [this, id, setzen, &markieren] {
                AppStateTafelOps::tafelAendern(s_, id, setzen);
                // A checkable button flips itself on a click, so pressing the chip already in
                // force would switch it off. Reading the state again after the write lights it
                // once more and clears the others in its row.
                markieren();
            });
            alle.append({k, c.an});
            zeile->addWidget(k);
        }
        zeile->addStretch(1);
        v->addLayout(zeile);
    }
    auto* fertig = new QPushButton(l.waehle(QStringLiteral("Fertig"), QStringLiteral("Done")));
    fertig->setObjectName(QStringLiteral("tafel-vb-fertig"));
    connect(fertig, &QPushButton::clicked, &d, &QDialog::accept);
    v->addWidget(fertig, 0, Qt::AlignRight);
    // The first marking has to wait until the loops have put every chip into `alle`.
    markieren();
    // If set, this function shows the dialog in place of exec(). It must be done with `d` when it
    // returns, since the dialog lives on this stack frame.
    if (verbinderDialogZeigen) verbinderDialogZeigen(d);
    else d.exec();
}

}  // namespace kulisso
