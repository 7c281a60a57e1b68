// Putting things on the whiteboard: areas, shapes of the theatre library, templates,
// chosen files, cost and module cards, references to cues, scenes, dates and checklists
// with their picker, a stage layout as underlay; the scale of measuring lines and a
// measure taken into a cost sheet; the search over the board.

#include "screens/tafel/gewerk_tafel.h"

#include "screens/tafel/tafel_intern.h"
#include "screens/tafel/tafel_flaeche.h"
#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "models/custom_module.h"
#include "models/grundbuehne.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/module/app_state_module_ops.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "models/checkliste.h"
#include "models/termine.h"
#include "models/scene.h"
#include "utils/grundbuehne/theater_shapes.h"
#include "utils/termine/termine.h"
#include "views/anordnung/fliess_layout.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/icons.h"
#include "utils/dateien/speichern.h"
#include "utils/tafel/tafel_zeichnen.h"
#include "views/module/kosten_ansichten.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace kulisso {

// ---- Inserting -------------------------------------------------------------------------------

void GewerkTafel::bereichNeu() {
    // The new area is sized and placed from what the canvas shows right now, so it appears in view
    // wherever the board has been panned or zoomed to.
    const AppLocalizations& l = AppLocalizations::of(this);
    // Dividing by zoom_ turns screen pixels into board units, so the area covers 60 % of the
    // visible canvas at any zoom. A canvas 1000 px wide at zoom 2 gives 1000 / 2 * 0.6 = 300
    // units, which are painted 600 px wide.
    const double b = flaeche_->width() / zoom_ * 0.6;
    const double h = flaeche_->height() / zoom_ * 0.6;
    // The middle of the canvas is a screen point, and welt() takes it to board units through
    // (point - versatz_) / zoom_. With 1000 by 800 px, an offset of (96, 90) and zoom 1 this is
    // (404, 310). The other single inserts below find their place the same way.
    const QPointF mitte = welt(QPointF(flaeche_->width(), flaeche_->height()) / 2);
    TafelElement e(gewerk_, QStringLiteral("bereich"));
    e.x = mitte.x() - b / 2, e.y = mitte.y() - h / 2, e.b = b, e.h = h;
    e.text = l.waehle(QStringLiteral("Neuer Bereich"), QStringLiteral("New area"));
    // rgba() is an unsigned 32-bit value, so widening it to int64_t keeps a colour such as
    // 0xFFF2D46B positive.
    e.farbe = int64_t(farbe_.rgba());
    // The second argument is the `bearbeiten` flag of neu(), which the other inserts in this file
    // leave at false. Here the text is only a placeholder name.
    neu(e, true);
}

namespace {

// A tile of the theatre library: the shape at its proportions over its name.
class FormKachel : public QToolButton {
public:
    FormKachel(const TheaterShape& form, QString name, QColor akzent) : form_(form), name_(std::move(name)), akzent_(akzent) {
        setObjectName(QStringLiteral("tafel-form-") + form.key);
        // paintEvent() relies on this size: the shape takes the height from 4 to 50 and the name
        // the strip from 54 to 74.
        setFixedSize(96, 76);
        // Reads the member, because the parameter `name` has already been moved from. The tooltip
        // carries the full name where the painted one is cut with an ellipsis.
        setToolTip(name_);
        setCursor(Qt::PointingHandCursor);
    }
    // The scale the tile is drawn at: 94 % while pressed.
    double skala() const { return isDown() ? 0.94 : 1.0; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double k = skala();
        // Shifting by half of the lost size before scaling shrinks the tile towards its centre and
        // not its top left corner. At 0.94 a width of 96 px leaves 2.88 px free on either side.
        p.translate(QPointF(width(), height()) * (1 - k) / 2);
        p.scale(k, k);
        if (underMouse()) {
            QColor hauch = akzent_;
            hauch.setAlphaF(0.12);
            p.setPen(QPen(akzent_, 1));
            p.setBrush(hauch);
            // The half-pixel inset keeps the one-pixel outline inside the widget, where an outline
            // on the bare rectangle would be cut at the edge.
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        }
        // The ratio is passed only for a positive height, which avoids a division by zero.
        // Otherwise the drawing function gets no ratio.
        theaterFormZeichnen(p, QRectF(4, 4, width() - 8, 46), form_.key, QColor(140, 140, 140), 1.2,
                            form_.height > 0 ? std::optional<double>(form_.width / form_.height) : std::nullopt);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRectF(2, 54, width() - 4, 20), Qt::AlignCenter,
                   fontMetrics().elidedText(name_, Qt::ElideRight, width() - 4));
    }

private:
    TheaterShape form_;
    QString name_;
    QColor akzent_;
};

// Shows the library as a modal dialog and returns the key of the clicked shape, or nothing when
// the dialog is cancelled or closed. exec() runs its own event loop, so callers must expect the
// board to have changed, or gone, by the time it returns.
std::optional<QString> theaterBibliothek(QWidget* kontext, QColor akzent) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    QDialog d(kontext->window());
    d.setObjectName(QStringLiteral("tafel-theater-bibliothek"));
    d.setWindowTitle(l.waehle(QStringLiteral("Theater-Bibliothek"), QStringLiteral("Theatre library")));
    d.resize(560, 560);
    auto* v = new QVBoxLayout(&d);
    std::optional<QString> antwort;
    QString gruppe;
    QHBoxLayout* reihe = nullptr;
    int inReihe = 0;
    for (const TheaterShape& form : theaterShapes()) {
        // A row begins with the first shape, at each change of group and after five tiles, so
        // seven shapes of one group make rows of five and two under one heading. Headings follow
        // the order of theaterShapes(): a group that is not contiguous there would be headed
        // twice.
        if (form.group != gruppe || !reihe || inReihe == 5) {
            if (form.group != gruppe) {
                gruppe = form.group;
                auto* kopf = new QLabel(formGruppe(l, gruppe).toUpper());
                QFont f = kopf->font();
                f.setBold(true);
                kopf->setFont(f);
                v->addWidget(kopf);
            }
            reihe = new QHBoxLayout;
            reihe->setSpacing(10);
            reihe->addStretch(1);
            v->addLayout(reihe);
            inReihe = 0;
        }
        auto* kachel = new FormKachel(form, formBeschriftung(l, form.key), akzent);
        const QString key = form.key;
        // `antwort` and `d` are locals held by reference, which is valid because exec() below
        // keeps this function alive while tiles can be clicked. The key is copied, since the
        // lambda outlives the loop pass.
        QObject::connect(kachel, &QToolButton::clicked, &d, [&antwort, &d, key] {
            antwort = key;
            d.accept();
        });
        // The stretch has to stay the last item so that a short row keeps to the left. With two
        // tiles the layout counts three items, and the next tile goes in at index 2, just before
        // the stretch.
        reihe->insertWidget(reihe->count() - 1, kachel);
        ++inReihe;
    }
    auto* abbrechen = new QPushButton(l.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    QObject::connect(abbrechen, &QPushButton::clicked, &d, &QDialog::reject);
    v->addWidget(abbrechen, 0, Qt::AlignRight);
    // The result of exec() is not needed: only a click on a tile fills `antwort`, so every other
    // way out leaves it empty.
    d.exec();
    return antwort;
}

}  // namespace

void GewerkTafel::theaterformWaehlen() {
    // The board can be destroyed while the dialog's event loop runs. The guarded pointer then
    // turns null, and no member may be touched after the question until it has been checked.
    QPointer<GewerkTafel> selbst(this);
    // When theaterformFragen is set it answers in place of the dialog. The same pattern serves the
    // other pickers in this file.
    const std::optional<QString> key = theaterformFragen ? theaterformFragen(this) : theaterBibliothek(this, farbe_);
    if (!selbst || !key) return;
    // Only the key comes back from the picker, so the shape is looked up again for its size. A key
    // that matches no shape inserts nothing.
    for (const TheaterShape& form : theaterShapes()) {
        if (form.key != *key) continue;
        const QPointF mitte = welt(QPointF(flaeche_->width(), flaeche_->height()) / 2);
        TafelElement e(gewerk_, QStringLiteral("theaterform"));
        e.form = form.key;
        // The shape enters at twice its library measures, so 60 by 40 becomes 120 by 80 and keeps
        // its proportions.
        e.b = 2 * form.width, e.h = 2 * form.height;
        e.x = mitte.x() - e.b / 2, e.y = mitte.y() - e.h / 2;
        e.farbe = 0xFFE8EAF0;
        e.staerke = staerke_;
        neu(e);
        return;
    }
}

// Collects the whole template in a local list and hands it over in one call at the end. An unknown
// name leaves the list empty, and the board and the selection stay as they were.
void GewerkTafel::vorlage(const QString& name) {
    const AppLocalizations& l = AppLocalizations::of(this);
    const QPointF c = welt(QPointF(flaeche_->width(), flaeche_->height()) / 2);
    const int64_t gewerkFarbe = int64_t(farbe_.rgba());
    // Inside this function the list hides the method neu(), so elements are appended here and not
    // inserted one by one.
    QList<TafelElement> neu;
    // `p` is the offset of the top left corner from the middle of the view. With (-380, -220) and
    // 760 by 420 the area reaches from -380 to 380 across and from -220 to 200 down.
    const auto bereich = [&](const char* de, const char* en, QPointF p, QSizeF g) {
        TafelElement e(gewerk_, QStringLiteral("bereich"));
        e.text = l.waehle(QString::fromUtf8(de), QString::fromUtf8(en));
        e.x = c.x() + p.x(), e.y = c.y() + p.y(), e.b = g.width(), e.h = g.height();
        e.farbe = gewerkFarbe;
        neu << e;
    };
    // Returns the id the note already carries before it is added to the board, which lets the
    // signal path below tie connectors to notes that are still only in the list. Without a colour
    // of its own the note takes the one set for new elements.
    const auto notiz = [&](const char* de, const char* en, QPointF p, QSizeF g = {220, 130},
                           std::optional<int64_t> farbe = std::nullopt) {
        TafelElement e(gewerk_, QStringLiteral("notiz"));
        e.text = l.waehle(QString::fromUtf8(de), QString::fromUtf8(en));
        e.x = c.x() + p.x(), e.y = c.y() + p.y(), e.b = g.width(), e.h = g.height();
        e.farbe = farbe.value_or(farbeNeu_);
        neu << e;
        return e.id;
    };
    if (name == u"bauprobe") {
        bereich("Bauprobe", "Build rehearsal", {-380, -220}, {760, 420});
        // The three notes are 220 wide and start 250 apart, at -340, -90 and 160, which leaves
        // gaps of 30 units between them.
        notiz("Maße auf der Bühne prüfen", "Check measurements on stage", {-340, -120});
        notiz("Podeste und Treppen", "Platforms and stairs", {-90, -120});
        notiz("Auf- und Abgänge, Sichtlinien", "Entrances, exits, sight lines", {160, -120});
    } else if (name == u"transport") {
        bereich("Transport", "Transport", {-380, -220}, {760, 420});
        notiz("Was fährt mit", "What travels", {-340, -120});
        notiz("Wer lädt, wann", "Who loads, and when", {-90, -120});
        notiz("Maße und Gewicht", "Size and weight", {160, -120});
    } else if (name == u"material") {
        bereich("Materialliste", "Material list", {-380, -240}, {760, 480});
        // The module has to exist before its card, because the card holds nothing but the module's
        // id. If none could be added, the card is left out and the area and the note are still
        // laid down.
        const QString id = AppStateModuleOps::addCustomModule(s_, gewerk_, QStringLiteral("budget"));
        if (!id.isEmpty()) {
            AppStateModuleOps::setCustomModuleTitle(s_, id, l.waehle(QStringLiteral("Kostenrechnung"), QStringLiteral("Cost calculation")));
            // Replaces the module's cost lines with two blank ones, so the sheet starts with rows
            // to fill in.
            AppStateModuleOps::modulAendern(s_, id, [](CustomModule& m) { m.posten = {KostenPosten{}, KostenPosten{}}; });
            TafelElement k(gewerk_, QStringLiteral("modul"));
            const KartenMass mass = modulKartenMass(QStringLiteral("budget"));
            k.bezug = id;
            k.x = c.x() - 340, k.y = c.y() - 200, k.b = mass.breite, k.h = mass.hoehe;
            k.farbe = gewerkFarbe;
            neu << k;
        }
        notiz("Händler, Lieferzeit, Restmenge im Haus", "Supplier, delivery time, stock in house", {-340, 60}, {300, 110});
    } else if (name == u"signalweg") {
        const char* de[] = {"Pult", "Splitter", "Endstufe", "Lautsprecher"};
        const char* en[] = {"Console", "Splitter", "Amplifier", "Speaker"};
        QStringList ids;
        // The four notes start at -420, -190, 40 and 270. At a width of 170 this leaves 60 units
        // between neighbours for the connectors. Their ids are kept in chain order.
        for (int i = 0; i < 4; ++i) ids << notiz(de[i], en[i], {230.0 * i - 420, -40}, {170, 80}, 0xFF9CC4F2);
        // Four notes need three connectors, each from the right side of note i to the left side of
        // note i + 1. They get no position of their own, only the two ids, so `ids` must hold all
        // four notes before this loop.
        for (int i = 0; i < 3; ++i) {
            TafelElement v(gewerk_, QStringLiteral("verbinder"));
            v.von = ids[i], v.nach = ids[i + 1];
            v.farbe = farbeNeu_, v.staerke = staerke_;
            v.winkel = true;
            v.vonSeite = QStringLiteral("rechts"), v.nachSeite = QStringLiteral("links");
            neu << v;
        }
    }
    if (neu.isEmpty()) return;
    const QList<TafelElement> hinzu = AppStateTafelOps::tafelHinzufuegenAlle(s_, neu);
    QSet<QString> ids;
    // The selection is taken from the elements the call returned. Areas are left out, so the
    // notes, cards and connectors of the template end up selected without the frame behind them.
    for (const TafelElement& e : hinzu)
        if (e.art != u"bereich") ids.insert(e.id);
    werkzeug_ = TafelWerkzeug::auswahl;
    werkzeugleisteAuffrischen();
    waehle(ids);
}

void GewerkTafel::kostenNeu() {
    const QString id = AppStateModuleOps::addCustomModule(s_, gewerk_, QStringLiteral("budget"));
    // An empty id means that no module was added, so there is nothing to title and no card is
    // made.
    if (id.isEmpty()) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    AppStateModuleOps::setCustomModuleTitle(s_, id, l.waehle(QStringLiteral("Kostenrechnung"), QStringLiteral("Cost calculation")));
    modulKarte(id);
}

void GewerkTafel::dateienWaehlen() {
    // The cards land a little up and left of the middle, so a single one sits centred.
    const QPointF ort = welt(QPointF(flaeche_->width(), flaeche_->height()) / 2) - QPointF(160, 120);
    QPointer<GewerkTafel> selbst(this);
    try {
        const auto pfade = dateienZumOeffnenWaehlen(this, QStringLiteral("Whiteboard"), {});
        // An empty optional and an empty list both count as no choice. dateienAblegen() is called
        // inside the try block as well, so an exception thrown while the files are laid down also
        // ends here quietly.
        if (selbst && pfade && !pfade->isEmpty()) dateienAblegen(*pfade, ort);
    } catch (const std::exception&) {
        // Nothing was chosen that can be laid down; the board stays as it was.
    }
}

void GewerkTafel::modulNeu(const QString& typ) {
    // Unlike kostenNeu(), this gives the module no title.
    const QString id = AppStateModuleOps::addCustomModule(s_, gewerk_, typ);
    if (!id.isEmpty()) modulKarte(id);
}

void GewerkTafel::modulKarte(const QString& modulId) {
    const QPointF mitte = welt(QPointF(flaeche_->width(), flaeche_->height()) / 2);
    const CustomModule* m = AppStateModuleOps::_module(s_, modulId);
    // The card's size depends on the module's type. If the id leads to no module, the size is
    // asked for with an empty type and the card is still placed.
    const KartenMass mass = modulKartenMass(m ? m->type : QString());
    TafelElement e(gewerk_, QStringLiteral("modul"));
    e.bezug = modulId;
    e.b = mass.breite, e.h = mass.hoehe;
    e.x = mitte.x() - e.b / 2, e.y = mitte.y() - e.h / 2;
    e.farbe = int64_t(farbe_.rgba());
    neu(e);
}

namespace {

// The picker of `grundbuehneAnlegen`: a tile per plan with its picture and name.
std::optional<QString> grundbuehneWahlDialog(QWidget* kontext, const QList<const Grundbuehne*>& plaene, QColor akzent) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    QDialog d(kontext->window());
    d.setObjectName(QStringLiteral("tafel-grundbuehne-wahl"));
    d.setWindowTitle(l.waehle(QStringLiteral("Welche Grundbühne soll unter das Whiteboard?"),
                              QStringLiteral("Which stage layout should go underneath?")));
    d.setMaximumSize(560, 540);
    auto* v = new QVBoxLayout(&d);
    v->addWidget(new QLabel(d.windowTitle()));
    // The tiles in rows that wrap at the dialog's width, scrolling when there are many.
    auto* rollen = new QScrollArea;
    rollen->setObjectName(QStringLiteral("tafel-grundbuehne-kacheln"));
    rollen->setWidgetResizable(true);
    rollen->setFrameShape(QFrame::NoFrame);
    // Without a horizontal bar the content is held to the visible width, which is what makes the
    // flow layout wrap its tiles into rows.
    rollen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* kacheln = new QWidget;
    auto* reihe = new FliessLayout(kacheln, 10, 10);
    reihe->setContentsMargins(0, 0, 0, 0);
    std::optional<QString> antwort;
    for (const Grundbuehne* gb : plaene) {
        auto* kachel = new QToolButton;
        kachel->setObjectName(QStringLiteral("grundbuehne-") + gb->id);
        // Three tiles of 160 with two gaps of 10 need 500 px and so fit the dialog's width of 560.
        // The height estimate below counts on three to a row.
        kachel->setFixedWidth(160);
        kachel->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid grey; } QToolButton:hover { border: 2px solid %1; }")
                                  .arg(akzent.name()));
        auto* kl = new QVBoxLayout(kachel);
        auto* bild = new GrundbuehneBild(*gb);
        bild->setFixedHeight(96);
        kl->addWidget(bild);
        kl->addWidget(new QLabel(gb->name));
        kachel->setMinimumHeight(130);
        const QString id = gb->id;
        QObject::connect(kachel, &QToolButton::clicked, &d, [&antwort, &d, id] {
            antwort = id;
            d.accept();
        });
        reihe->addWidget(kachel);
    }
    rollen->setWidget(kacheln);
    v->addWidget(rollen, 1);
    // Three tiles to a row; as high as the rows need, within the dialog's bound.
    const qsizetype reihen = (plaene.size() + 2) / 3;
    // Adding 2 before the division rounds up: four plans make two rows and a height of 100 + 300 =
    // 400, while seven make three rows, whose 550 is cut to the bound of 540.
    d.resize(560, int(std::min<qsizetype>(540, 100 + reihen * 150)));
    auto* abbrechen = new QPushButton(l.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    QObject::connect(abbrechen, &QPushButton::clicked, &d, &QDialog::reject);
    v->addWidget(abbrechen, 0, Qt::AlignRight);
    d.exec();
    return antwort;
}

}  // namespace

// Lists what a reference of this kind can point to. The order matters, because zielWahlDialog()
// writes a heading wherever the group changes, so entries of one group have to follow each other.
// No open production or an unknown kind gives an empty list.
QList<GewerkTafel::Ziel> GewerkTafel::ziele(const QString& art) const {
    QList<Ziel> r;
    const Production* prod = s_.currentProduction();
    if (!prod) return r;
    if (art == u"cue") {
        // Cues come scene by scene, with the scene's title as their group. The line joins
        // department letter, number and title, so the picker's search finds a cue by its number
        // too.
        for (const Scene& sc : prod->scenes)
            for (const Cue& c : sc.cues)
                r << Ziel{c.id, gewerkBuchstabe(c.gewerk) + c.num + QStringLiteral("  ") + c.title, c.gewerk, sc.title};
    } else if (art == u"szene") {
        for (const Scene& sc : prod->scenes) r << Ziel{sc.id, sc.title, {}, {}};
    } else if (art == u"termin") {
        QList<const ScheduleEntry*> termine;
        for (const ScheduleEntry& t : prod->schedule) termine << &t;
        // Sorts pointers, which leaves the production's own schedule in its order. Being stable,
        // it keeps entries that terminVor() does not tell apart in the order of the schedule.
        std::stable_sort(termine.begin(), termine.end(), [](const ScheduleEntry* a, const ScheduleEntry* b) { return terminVor(*a, *b); });
        // The group is the first seven characters of the date: for one written 2031-04-17 that is
        // 2031-04, so the sorted entries fall under one heading per month.
        for (const ScheduleEntry* t : termine) r << Ziel{t->id, t->date + QStringLiteral("  ") + t->title, {}, t->date.left(7)};
    } else if (art == u"checkliste") {
        for (const Checklist& c : prod->checklists) r << Ziel{c.id, c.name, {}, {}};
    }
    return r;
}

// Shows the targets as a list narrowed by a search text and, if `nachGewerk` is set, by
// department. Both filters only change their own state and then have `bauen` make the list anew.
// Returns the id of the clicked line, or nothing.
std::optional<QString> zielWahlDialog(QWidget* kontext, const QList<GewerkTafel::Ziel>& ziele, bool nachGewerk,
                                      QColor akzent) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    QDialog d(kontext->window());
    d.setObjectName(QStringLiteral("tafel-ziel-wahl"));
    d.setWindowTitle(l.waehle(QStringLiteral("Aus Kulisso verknüpfen"), QStringLiteral("Link from Kulisso")));
    d.resize(520, 560);
    d.setMaximumSize(520, 560);
    auto* v = new QVBoxLayout(&d);
    auto* kopf = new QHBoxLayout;
    auto* titel = new QLabel(d.windowTitle());
    QFont fett = titel->font();
    fett.setBold(true);
    titel->setFont(fett);
    kopf->addWidget(titel, 1);
    auto* zahl = new QLabel;
    zahl->setObjectName(QStringLiteral("tafel-ziel-zahl"));
    kopf->addWidget(zahl);
    v->addLayout(kopf);
    auto* suche = new QLineEdit;
    suche->setObjectName(QStringLiteral("tafel-ziel-suche"));
    suche->setPlaceholderText(l.waehle(QStringLiteral("Auf der Fläche suchen"), QStringLiteral("Search the board")));
    v->addWidget(suche);
    QString filter;
    QStringList gewerke;
    // Collects the departments that occur among the targets, in this fixed order. A target with
    // another department gets no chip of its own but still shows while no department is chosen.
    for (const char* g : {"licht", "audio", "video", "technik", "requisiten", "sonstige"}) {
        const QString key = QString::fromLatin1(g);
        for (const GewerkTafel::Ziel& z : ziele)
            if (z.gewerk == key) {
                gewerke << key;
                break;
            }
    }
    QList<QToolButton*> chips;
    // With fewer than two departments a chip would narrow nothing, so the row is left out and
    // `filter` stays empty.
    if (nachGewerk && gewerke.size() >= 2) {
        auto* reihe = new QHBoxLayout;
        const auto chip = [&](const QString& key, const QString& text, QColor farbe, std::optional<Icon> icon) {
            auto* c = new QToolButton;
            c->setObjectName(QStringLiteral("tafel-ziel-gewerk-") + key);
            c->setText(text);
            // The key travels with the button as a property; `bauen` and the click handler read it
            // back from there.
            c->setProperty("gewerk", key);
            c->setCheckable(true);
            c->setAutoRaise(true);
            if (icon) {
                c->setIcon(alsQIcon(*icon, farbe, 16));
                c->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            }
            chips << c;
            reihe->addWidget(c);
        };
        chip(QStringLiteral("alle"), l.waehle(QStringLiteral("Alle Gewerke"), QStringLiteral("All departments")), QColor(),
             std::nullopt);
        for (const QString& key : gewerke) chip(key, gewerkLabel(l, key), gewerkBadgeFarbe(key), gewerkBadgeIcon(key));
        reihe->addStretch(1);
        v->addLayout(reihe);
    }
    auto* rollen = new QScrollArea;
    rollen->setWidgetResizable(true);
    rollen->setFrameShape(QFrame::NoFrame);
    auto* innen = new QWidget;
    auto* liste = new QVBoxLayout(innen);
    liste->setContentsMargins(0, 0, 0, 0);
    rollen->setWidget(innen);
    v->addWidget(rollen, 1);
    std::optional<QString> antwort;
    // Captures the dialog's locals by reference, so it must not run after this function has
    // returned. It is called from the chips, the search field and once directly, never from a line
    // of the list, so it does not delete the button whose click is being handled.
    const auto bauen = [&] {
        // takeAt() hands over the layout item but does not delete its widget, so both are deleted
        // here. For the closing stretch widget() is null, and deleting null does nothing.
        while (QLayoutItem* i = liste->takeAt(0)) {
            delete i->widget();
            delete i;
        }
        for (QToolButton* c : chips) {
            const QString key = c->property("gewerk").toString();
            const bool an = filter.isEmpty() ? key == u"alle" : key == filter;
            // A checkable button toggles itself when clicked, so the state is set again from
            // `filter` for all chips. This keeps exactly the active one checked.
            c->setChecked(an);
            c->setStyleSheet(an ? QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 6px; background: %2; }")
                                      .arg(akzent.name(), QColor(akzent.red(), akzent.green(), akzent.blue(), 40).name(QColor::HexArgb))
                                : QString());
        }
        const QString frage = suche->text().trimmed().toLower();
        QString gruppe;
        int n = 0;
        for (const GewerkTafel::Ziel& z : ziele) {
            if (!filter.isEmpty() && z.gewerk != filter) continue;
            if (!frage.isEmpty() && !z.titel.toLower().contains(frage)) continue;
            ++n;
            if (n > 200) continue;  // counted, but only the first 200 lines are made
            // The heading is made only once a line has passed the filters, so a group without
            // matches shows none. Targets without a group leave the current heading as it is.
            if (!z.gruppe.isEmpty() && z.gruppe != gruppe) {
                gruppe = z.gruppe;
                auto* kopfZeile = new QLabel(gruppe);
                kopfZeile->setObjectName(QStringLiteral("tafel-ziel-gruppe"));
                kopfZeile->setFont(fett);
                liste->addWidget(kopfZeile);
            }
            auto* zeile = new QPushButton(z.titel);
            zeile->setObjectName(QStringLiteral("tafel-ziel-") + z.id);
            zeile->setFlat(true);
            zeile->setStyleSheet(QStringLiteral("text-align: left;"));
            const QString id = z.id;
            QObject::connect(zeile, &QPushButton::clicked, &d, [&antwort, &d, id] {
                antwort = id;
                d.accept();
            });
            liste->addWidget(zeile);
        }
        if (n == 0) liste->addWidget(new QLabel(l.waehle(QStringLiteral("Nichts gefunden"), QStringLiteral("Nothing found"))));
        liste->addStretch(1);
        // Shows all matches and not just the lines made: 250 matches read 250 above 200 lines.
        zahl->setText(QString::number(n));
    };
    for (QToolButton* c : chips)
        QObject::connect(c, &QToolButton::clicked, &d, [&, c] {
            const QString key = c->property("gewerk").toString();
            const QString neu = key == u"alle" ? QString() : key;
            // A click on the active chip clears the filter again. The chip for all departments
            // gives an empty key and so ends with no filter in either case.
            filter = filter == neu ? QString() : neu;
            bauen();
        });
    QObject::connect(suche, &QLineEdit::textChanged, &d, bauen);
    // Fills the list once before the dialog appears, since the handlers above run only on a
    // change.
    bauen();
    auto* abbrechen = new QPushButton(l.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    QObject::connect(abbrechen, &QPushButton::clicked, &d, &QDialog::reject);
    v->addWidget(abbrechen, 0, Qt::AlignRight);
    suche->setFocus();
    // Whatever is set here takes the place of exec(). `antwort` is read straight afterwards and
    // the handlers refer to locals, so it has to be finished with the dialog when it returns.
    if (GewerkTafel::zielDialogZeigen) GewerkTafel::zielDialogZeigen(d);
    else d.exec();
    return antwort;
}

void GewerkTafel::verweisWaehlen(const QString& art) {
    if (!s_.currentProduction()) return;
    const QList<Ziel> liste = ziele(art);
    QPointer<GewerkTafel> selbst(this);
    // Only cues are offered with department chips; the other kinds are listed by ziele() without a
    // department.
    const std::optional<QString> id = zielWaehlen ? zielWaehlen(this, liste, art == u"cue") : zielWahlDialog(this, liste, art == u"cue", farbe_);
    if (!selbst || !id) return;
    const QPointF mitte = welt(QPointF(flaeche_->width(), flaeche_->height()) / 2);
    TafelElement e(gewerk_, QStringLiteral("verweis"));
    // The card keeps the kind and the id of its target and no copy of the title. verweisOeffnen()
    // tells the targets apart by these same words.
    e.ziel = art;
    e.bezug = *id;
    e.b = 260, e.h = 90;
    // 130 and 45 are half of the size set above and have to change along with it.
    e.x = mitte.x() - 130, e.y = mitte.y() - 45;
    e.farbe = int64_t(farbe_.rgba());
    neu(e);
}

void GewerkTafel::verweisOeffnen(const QString& id) {
    const TafelElement* e = elementMit(id);
    if (!e) return;
    if (e->ziel == u"cue") {
        // The cue is searched for at the moment of opening, which also yields the scene it is in
        // now. If it no longer exists, nothing happens.
        if (const auto ort = s_.findCue(e->bezug); ort && ort->cue && ort->scene)
            AppStateTextbookOps::jumpToPlanerCue(s_, ort->scene->id, ort->cue->id);
    } else if (e->ziel == u"szene") {
        // For a scene the stored id is the scene's own, and the empty cue id means that no single
        // cue is aimed at.
        AppStateTextbookOps::jumpToPlanerCue(s_, e->bezug, QString());
    } else if (e->ziel == u"termin") {
        // Dates and checklists only bring up their tab; the id kept on the card is not used for
        // them.
        AppStateTextbookOps::zumReiter(s_, QStringLiteral("termine"));
    } else if (e->ziel == u"checkliste") {
        AppStateTextbookOps::zumReiter(s_, QStringLiteral("checklisten"));
    }
}

void GewerkTafel::grundbuehneAnlegen() {
    const Production* prod = s_.currentProduction();
    QList<const Grundbuehne*> plaene;
    if (prod)
        for (const Grundbuehne& g : prod->grundbuehnen) plaene << &g;
    const AppLocalizations& l = AppLocalizations::of(this);
    if (plaene.isEmpty()) {
        if (HinweisHost* host = HinweisHost::von(this))
            host->zeigen(Hinweis{.text = l.waehle(QStringLiteral("Noch keine Grundbühne. Unter Grundbühnen oben rechts auf „Neue Grundbühne“ klicken."),
                                                  QStringLiteral("No stage layout yet. Under Stage Layouts, click “New stage layout” at the top right."))});
        return;
    }
    // A single plan is taken without asking. The picker opens only when there is a choice.
    QString id = plaene.first()->id;
    if (plaene.size() > 1) {
        QPointer<GewerkTafel> selbst(this);
        const std::optional<QString> wahl =
            grundbuehneWaehlen ? grundbuehneWaehlen(this, plaene) : grundbuehneWahlDialog(this, plaene, farbe_);
        if (!selbst || !wahl) return;
        id = *wahl;
    }
    const Grundbuehne* gb = nullptr;
    // Looked up afresh by id, because the pointers in `plaene` were taken before the dialog ran.
    // If no plan has the id any more, nothing is inserted.
    for (const Grundbuehne& g : s_.currentProduction()->grundbuehnen)
        if (g.id == id) gb = &g;
    if (!gb) return;
    const double kurz = gb->_baseShort();
    // The long side is fixed and the short one comes from the plan, so only the orientation
    // decides which of them is the width.
    const QSizeF groesse = gb->isPortrait() ? QSizeF(kurz, Grundbuehne::langeSeite) : QSizeF(Grundbuehne::langeSeite, kurz);
    const QPointF mitte = welt(QPointF(flaeche_->width(), flaeche_->height()) / 2);
    TafelElement e(gewerk_, QStringLiteral("grundbuehne"));
    e.bezug = gb->id;
    e.text = gb->name;
    e.gesperrt = true;
    e.b = groesse.width(), e.h = groesse.height();
    e.x = mitte.x() - e.b / 2, e.y = mitte.y() - e.h / 2;
    // The underlay does not go through neu(), so switching to the selection tool, refreshing the
    // toolbar and selecting the card are done here.
    AppStateTafelOps::tafelUnterlage(s_, e);
    werkzeug_ = TafelWerkzeug::auswahl;
    werkzeugleisteAuffrischen();
    waehle({e.id});
}

// ---- Scale -----------------------------------------------------------------------------------

void GewerkTafel::massstabFragen(const QString& id) {
    const TafelElement* e = elementMit(id);
    if (!e) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    QString feld = massText(*e, AppStateTafelOps::tafelMassstab(s_, gewerk_)).value_or(QString());
    // The field is to hold the bare number, as the dialog is given the unit separately: "3.50 m"
    // becomes "3.50". Without a measure to show it starts empty.
    feld.remove(QStringLiteral(" m"));
    QPointer<GewerkTafel> selbst(this);
    const std::optional<QString> antwort =
        eingabeDialog(this, l.waehle(QStringLiteral("Wie lang ist diese Strecke in Wirklichkeit, in Metern?"),
                                     QStringLiteral("How long is this line in reality, in metres?")),
                      feld, {}, QStringLiteral("m"), {}, l.waehle(QStringLiteral("Maßstab"), QStringLiteral("Scale")),
                      QStringLiteral("tafel-massstab-feld"));
    if (selbst && antwort) massstabAus(id, *antwort);
}

void GewerkTafel::massstabAus(const QString& id, const QString& antwort) {
    // The line is looked up again by id, because it may have been deleted while the question was
    // open.
    const TafelElement* e = elementMit(id);
    const std::optional<double> meter = zahlLesen(antwort, AppLocalizations::of(this));
    // Written as a negated comparison so that a NaN is turned away along with zero and negative
    // lengths.
    if (!e || !meter || !(*meter > 0)) return;
    const double laenge = massLaenge(*e);
    // A line without length would make the scale a division by zero.
    if (!(laenge > 0)) return;
    // The scale is in metres per board unit: 5 m for a line of 250 units gives 0.02. It is set for
    // the department and not for this line, so its other measuring lines follow it.
    AppStateTafelOps::tafelMassstabSetzen(s_, gewerk_, *meter / laenge);
}

QList<const CustomModule*> GewerkTafel::budgetRechnerAufDerTafel() const {
    QList<const CustomModule*> r;
    for (const TafelElement* e : elemente())
        if (e->art == u"modul")
            if (const CustomModule* m = AppStateModuleOps::_module(s_, e->bezug); m && m->type == u"budget") r << m;
    return r;
}

void GewerkTafel::massInKosten(const QString& id) {
    const TafelElement* e = elementMit(id);
    const auto massstab = AppStateTafelOps::tafelMassstab(s_, gewerk_);
    // Without a scale a length in board units says nothing about metres, so no cost line is made.
    if (!e || !massstab) return;
    const QList<const CustomModule*> rechner = budgetRechnerAufDerTafel();
    if (rechner.isEmpty()) return;
    QString modulId = rechner.first()->id;
    if (rechner.size() > 1) {
        const AppLocalizations& l = AppLocalizations::of(this);
        QMenu wahl(this);
        wahl.setTitle(l.waehle(QStringLiteral("In welche Kostenrechnung?"), QStringLiteral("Which cost sheet?")));
        for (const CustomModule* m : rechner) {
            QAction* a = wahl.addAction(m->title.isEmpty() ? l.waehle(QStringLiteral("Kostenrechnung"), QStringLiteral("Cost calculation"))
                                                           : m->title);
            a->setObjectName(QStringLiteral("tafel-rechnung-") + m->id);
            a->setData(m->id);
        }
        QPointer<GewerkTafel> selbst(this);
        const QAction* gewaehlt = KostenRechnung::menueWahl ? KostenRechnung::menueWahl(wahl) : wahl.exec(QCursor::pos());
        if (!selbst || !gewaehlt) return;
        // The action belongs to the menu, which ends with this block, so its id is copied out
        // here.
        modulId = gewaehlt->data().toString();
        // The menu ran its own event loop, in which the board's elements may have changed. The old
        // pointer must not be used again, and a line deleted meanwhile ends the transfer.
        e = elementMit(id);
        if (!e) return;
    }
    // Board units times metres per unit, rounded to whole centimetres: 137.3 units at 0.02 are
    // 2.746 m and become 2.75.
    const double menge = std::round(massLaenge(*e) * *massstab * 100) / 100;
    const QString text = e->text;
    // The lambda holds copies of the quantity and the text, so it does not depend on the element
    // while the model changes. The new line is appended and existing ones stay as they are.
    AppStateModuleOps::modulAendern(s_, modulId, [menge, text](CustomModule& m) {
        KostenPosten k;
        k.text = text;
        k.menge = menge;
        k.einheit = QStringLiteral("m");
        m.posten.append(k);
    });
}

// ---- Search ----------------------------------------------------------------------------------

void GewerkTafel::sucheOeffnen() {
    // Set to an empty text and not to no value. gefunden() treats the two alike, so there are no
    // hits until something is typed.
    suche_ = QString();
    trefferNr_ = 0;
    suchFeld_->clear();
    auswahlLeisteBauen();
    suchFeld_->setFocus(Qt::ShortcutFocusReason);
}

QList<const TafelElement*> GewerkTafel::gefunden() const {
    QList<const TafelElement*> r;
    const QString frage = suche_.value_or(QString()).trimmed().toLower();
    if (frage.isEmpty()) return r;
    for (const TafelElement* e : elemente()) {
        bool treffer = e->text.toLower().contains(frage);
        // A cost card is also found by the text of its lines. The flag is kept across them, so a
        // card with several matching lines still enters the result once.
        for (const KostenPosten& k : e->posten) treffer = treffer || k.text.toLower().contains(frage);
        if (treffer) r << e;
    }
    return r;
}

void GewerkTafel::naechsterTreffer() {
    const QList<const TafelElement*> treffer = gefunden();
    if (treffer.isEmpty()) return;
    const int n = int(treffer.size());
    // Wraps round at both ends. In C++ the remainder keeps the sign, so -1 with three hits gives
    // -1 and only the added n brings it to 2. A number left over from a longer list also lands in
    // range: 4 with two hits gives 0.
    const int i = ((trefferNr_ % n) + n) % n;
    // Stores the hit to show next. After the last one this equals n, and the wrap above turns it
    // into 0 on the next call.
    trefferNr_ = i + 1;
    const TafelElement* e = treffer[i];
    // The box, with 120 units of room on each side, is worked out before the editor is closed.
    // From there on `e` is not read again, so it does not matter if closing changes the elements.
    const QRectF kasten = tafelKasten(*e).adjusted(-120, -120, 120, 120);
    auswahlIds_ = {e->id};
    editorSchliessen();
    auswahlLeisteBauen();
    zeigeKasten(kasten);
}

void GewerkTafel::keyReleaseEvent(QKeyEvent* e) {
    if (QWidget* ziel = lebendFokus()) {
        // The event is rebuilt with the same key, modifiers, text and repeat state for the focused
        // widget inside a card. sendEvent() delivers it before returning, so it can live on the
        // stack.
        QKeyEvent weiter(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(), ushort(e->count()));
        QCoreApplication::sendEvent(ziel, &weiter);
        return;
    }
    // A held key also sends repeated releases. Those are skipped, so the space bar counts as let
    // go only when it really is.
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
        leertaste_ = false;
        werkzeugleisteAuffrischen();
        return;
    }
    StandAnsicht::keyReleaseEvent(e);
}

}  // namespace kulisso
