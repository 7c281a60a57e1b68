/*
 * Draws the two read-only plans of microphone use, one as a grid of channels against scenes and
 * one as a table of sound cues against channels, both computed elsewhere and handed in through
 * zeigen. Each view builds its header and scrolling frame once and then swaps only the content
 * below it. zeigen first joins everything that decides the layout into one string; if that equals
 * the stored string, existing widgets are kept and updated, otherwise the content is torn down and
 * rebuilt. Widgets are found again by object names made from ids, so those names are part of how
 * updates and text queries work. Taps in the scene grid only change the app state, and the new
 * look arrives with the next zeigen.
 */
#include "screens/ton_video/mikro_plaene.h"

#include "l10n/app_localizations.h"
#include "screens/ton_video/ton_video_offen.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_media_list_ops.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "views/gewerk/ansicht_kopf.h"
#include "views/gewerk/angaben.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/gewerk/listen_teile.h"
#include "views/stil/gewerk_farbe.h"
#include "views/stil/theme.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// State colours shared by cells, legend and swap lines, so a change here keeps them in step. Green
// stands for on or open, amber for a swap, red for two at once, handGrau for the mark of a manual
// setting and zuGrau for a cue that closes a channel.
QColor gruen() { return QColor(0x1D, 0x9E, 0x75); }
QColor amber() { return gewerkFarbe(0xFFEF6C00, 0xFFBA7517); }
QColor rot() { return gewerkFarbe(0xFFC62828, 0xFFA32D2D); }
QColor handGrau() { return gewerkFarbe(0xFF5C5B56, 0xFF888780); }
QColor zuGrau() { return gewerkFarbe(0xFF8E8D88, 0xFF5F5E5A); }

// A label of a fixed width, one line, cut with an ellipsis; the whole text as tooltip.
QLabel* zelleText(const QString& text, const QFont& f, int breite, const QColor& farbe, Qt::Alignment a,
                  QWidget* parent) {
    // The label's font and the metrics used for cutting must be the same f, otherwise the cut text
    // could still overflow the fixed width.
    auto* l = new QLabel(parent);
    l->setFont(f);
    l->setFixedWidth(breite);
    l->setAlignment(a | Qt::AlignVCenter);
    // Cuts 4 pixels short of the label's width as slack, so a 170 wide name cell holds at most 166
    // pixels of text.
    l->setText(QFontMetrics(f).elidedText(text, Qt::ElideRight, breite - 4));
    // The tooltip is set only when something was really cut; a text that fits would merely be
    // repeated by it.
    if (l->text() != text) l->setToolTip(text);
    // The colour is baked into the palette here, so a label does not follow a later theme change
    // by itself. The callers handle this by making the theme part of their layout string.
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, farbe);
    l->setPalette(pal);
    return l;
}

QFont kopfSchrift() { return schrift(11, QFont::Bold); }

// The scene's name in swap lines and headings: its trimmed title, else its number.
QString szenenName(const QList<const Scene*>& szenen, int i) {
    // An index outside the list gives an empty name instead of a crash. Inside it, a title of
    // blanks counts as missing: index 2 with title "  " gives "3", because scenes are counted from
    // 1 for the reader.
    if (i < 0 || i >= szenen.size()) return {};
    const QString t = szenen[i]->title.trimmed();
    return t.isEmpty() ? QString::number(i + 1) : t;
}

// The vertical scrolling frame the plans share, with the header on top.
QVBoxLayout* rahmenBauen(QWidget* selbst, AnsichtKopf* kopf) {
    // Returns the inner layout that zeigen fills and empties. The header sits outside it and
    // therefore survives every rebuild of the content.
    auto* aussen = new QVBoxLayout(selbst);
    aussen->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(selbst);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // No sideways scrolling here, since wide tables bring their own area from seitwaerts; header
    // and hints then stay put while a table is moved.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget below hands ownership to the scroll area.
    auto* inhalt = new QWidget;
    auto* l = new QVBoxLayout(inhalt);
    l->setContentsMargins(18, 10, 18, 18);
    l->setSpacing(10);
    l->addWidget(kopf);
    auto* koerper = new QVBoxLayout;
    koerper->setContentsMargins(0, 0, 0, 0);
    l->addLayout(koerper);
    // Takes up spare height at the bottom, so short content stays directly under the header
    // instead of being spread over the page.
    l->addStretch(1);
    scroll->setWidget(inhalt);
    aussen->addWidget(scroll);
    return koerper;
}

// A sideways-scrolling area holding `tabelle` at its minimum width, or filling the
// width when there is more room.
QScrollArea* seitwaerts(QWidget* tabelle, QWidget* parent) {
    auto* s = new QScrollArea(parent);
    s->setFrameShape(QFrame::NoFrame);
    // Resizable lets the table grow with the area, but not below its minimum size; from that point
    // on the horizontal bar appears.
    s->setWidgetResizable(true);
    s->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    s->setWidget(tabelle);
    s->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Adds the bar's own height to the table's, so that the bar finds room below the last row
    // instead of covering it. Vertical scrolling is left to the outer frame.
    s->setFixedHeight(tabelle->sizeHint().height() + s->horizontalScrollBar()->sizeHint().height());
    return s;
}

}  // namespace

// ---- A field of the scene grid ---------------------------------------------------------------

_MikroZelle::_MikroZelle(const MikroFeld& feld, std::function<void()> tippen, QWidget* parent)
    : Hoverable(parent) {
    // The size is tied to the grid: 64 is the width of a scene's header and 32 the height of a
    // name row, so changing it here alone shifts cells against their labels.
    setFixedSize(64, 32);
    setDruckSkala(0.97);
    setTap(std::move(tippen));
    setZeiger(Qt::PointingHandCursor);
    setFeld(feld);
}

// Called by the constructor and again by zeigen when the grid's layout is unchanged, which lets a
// cell switch its state without being rebuilt.
void _MikroZelle::setFeld(const MikroFeld& feld) {
    feld_ = feld;
    update();
    const AppLocalizations& l = AppLocalizations::of(this);
    QStringList tipp;
    // Both reasons can hold at once and then stand on two lines. With neither, the joined text is
    // empty, which also clears a tooltip left from the previous field.
    if (feld_.vonHand)
        tipp << l.waehle(QStringLiteral("Von Hand gesetzt, abweichend vom Regiebuch"),
                         QStringLiteral("Set by hand, differs from the prompt book"));
    if (feld_.direkt)
        tipp << l.waehle(QStringLiteral("Wird direkt vor dieser Szene umgehängt"),
                         QStringLiteral("Swapped right before this scene"));
    setToolTip(tipp.join(QLatin1Char('\n')));
}

// The order is a ranking: a conflict outranks a swap, and a swap outranks plain on, so a field
// with both beide and wechsel set reads "both". malen picks its colour in the same order, and the
// two must be changed together.
QString _MikroZelle::text() const {
    const AppLocalizations& l = AppLocalizations::of(this);
    if (feld_.beide) return l.waehle(QStringLiteral("beide"), QStringLiteral("both"));
    if (feld_.wechsel) return l.waehle(QStringLiteral("Wechsel"), QStringLiteral("swap"));
    if (feld_.an) return l.waehle(QStringLiteral("an"), QStringLiteral("on"));
    return {};
}

void _MikroZelle::malen(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
    // An invalid colour means the field is off. This happens exactly when text() is empty, which
    // is why the word can be drawn further down without checking the colour again.
    const QColor farbe = feld_.beide ? rot() : feld_.wechsel ? amber() : feld_.an ? gruen() : QColor();
    const Theme& t = AppTheme::aktuell();
    if (farbe.isValid()) {
        p.setBrush(mitDeckkraft(farbe, 0.20));
        p.setPen(QPen(mitDeckkraft(farbe, 0.55), 1));
    } else {
        // Only an empty field reacts to the pointer with a tint; a coloured one keeps its fill so
        // that its state stays readable.
        p.setBrush(istHovered() ? mitDeckkraft(t.text, 0.05) : QColor(Qt::transparent));
        p.setPen(QPen(mitDeckkraft(t.textLeise, 0.35), 1));
    }
    p.drawRoundedRect(box, 5, 5);
    const QString wort = text();
    QFont f = schrift(11, QFont::Bold);
    // The swap icon takes 14 pixels, with a gap of 2 only if a word follows. A word 20 wide gives
    // 14 + 2 + 20 = 36, while an icon alone gives 14 and stays centred.
    const int iconBreite = feld_.direkt ? 14 : 0;
    const int textBreite = QFontMetrics(f).horizontalAdvance(wort);
    const int ganz = iconBreite + (iconBreite && textBreite ? 2 : 0) + textBreite;
    // Scaled down to fit the box.
    const qreal skala = ganz > box.width() - 6 ? (box.width() - 6) / ganz : 1.0;
    // Icon and word are laid out around the origin, so scaling shrinks them towards the middle of
    // the box. The box is 59 wide and leaves 53 for content: a total of 66 is scaled to about 0.8,
    // anything up to 53 stays at full size.
    p.save();
    p.translate(box.center());
    p.scale(skala, skala);
    // Starts half the total width left of the centre. For a total of 36 the icon begins at -18,
    // and the word at -18 + 14 + 2 = -2.
    qreal x = -ganz / 2.0;
    if (feld_.direkt) {
        QFont icf = iconSchrift(13);
        p.setFont(icf);
        p.setPen(amber());
        p.drawText(QRectF(x, -8, 14, 16), Qt::AlignCenter, iconText(ic::swap_horiz));
        x += iconBreite + 2;
    }
    if (!wort.isEmpty()) {
        p.setFont(f);
        p.setPen(farbe);
        p.drawText(QRectF(x, -10, textBreite + 1, 20), Qt::AlignCenter, wort);
    }
    // Back to widget coordinates before the dot, which is placed from the corner of the box and
    // must neither move nor shrink with the text.
    p.restore();
    // The manual mark is drawn independently of the state, so a field that was switched off by
    // hand still shows its dot.
    if (feld_.vonHand) {
        p.setPen(Qt::NoPen);
        p.setBrush(handGrau());
        p.drawEllipse(QPointF(box.right() - 6, box.top() + 6), 2.5, 2.5);
    }
}

// ---- Per scene --------------------------------------------------------------------------------

_MikroSzenenView::_MikroSzenenView(AppState& state, QWidget* schalter, QWidget* parent)
    : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("mikro-szenen"));
    const AppLocalizations& l = AppLocalizations::of(parent ? parent : this);
    const QColor farbe = gewerkQFarbe(QStringLiteral("audio"));
    // Created once and kept for the view's lifetime; zeigen only shows or hides it, depending on
    // whether the plan has entrances.
    auftritte_ = new ErsterSchrittKnopf(
        QStringLiteral("mikro-auftritte"),
        l.waehle(QStringLiteral("Auftritte im Regiebuch setzen"), QStringLiteral("Set entrances in the prompt book")),
        ic::menu_book, farbe, [this] { AppStateTextbookOps::zumReiter(state_, QStringLiteral("textbuch")); });
    kopf_ = new AnsichtKopf(
        l.waehle(QStringLiteral("Welches Mikrofon in welcher Szene offen ist. Ein Tipp auf ein Feld schaltet es um."),
                 QStringLiteral("Which microphone is open in which scene. A tap on a field switches it.")),
        {l.waehle(QStringLiteral("Vorgefüllt aus Auftritten und Abgängen im Regiebuch, den Stimmen der Übertitel und dem, "
                                 "was du in den Schnellumzügen mit „Auftritte malen“ einträgst."),
                  QStringLiteral("Prefilled from entrances and exits in the prompt book, the voices of the surtitles and "
                                 "what you enter in quick changes with “Paint entrances”.")),
         l.waehle(QStringLiteral("Ein Tipp auf ein Feld stellt es von Hand um, ein zweiter folgt wieder Regiebuch und "
                                 "Übertiteln."),
                  QStringLiteral("A tap on a field switches it by hand, a second tap follows the prompt book and "
                                 "surtitles again.")),
         l.waehle(QStringLiteral("Gelb ist ein Wechsel des Senders zwischen zwei Trägern, rot heißt: beide zugleich an. "
                                 "Unter UMHÄNGEN steht, was wann umgehängt wird."),
                  QStringLiteral("Yellow is a transmitter change between two wearers, red means both are on at once. "
                                 "SWAPS lists what is moved when."))},
        farbe, {schalter, auftritte_});
    koerper_ = rahmenBauen(this, kopf_);
}

// Finds the wearer's name for swap lines: the trimmed role name, then the trimmed actor, then the
// channel number. An unknown role id and a role with a blank name both fall through to the actor.
QString _MikroSzenenView::_rolle(const MicChannel& kanal, const Production& p) {
    for (const Role& r : p.roles)
        if (r.id == kanal.roleId) {
            if (!r.name.trimmed().isEmpty()) return r.name.trimmed();
            // The matching role has no usable name, and looking further would not help, so the
            // search ends and the fallbacks take over.
            break;
        }
    if (!kanal.actor.trimmed().isEmpty()) return kanal.actor.trimmed();
    return kanal.number;
}

// The legend has its own small drawing of each state instead of using real cells, so new colours
// or states in malen need a matching entry here.
QWidget* _MikroSzenenView::_legende(QWidget* parent) {
    const AppLocalizations& l = AppLocalizations::of(parent);
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("mikro-legende"));
    auto* z = new QHBoxLayout(w);
    z->setContentsMargins(0, 0, 0, 0);
    z->setSpacing(14);
    const auto eintrag = [&](const QColor& farbe, const QString& label, bool punkt) {
        auto* quadrat = new QLabel(w);
        // The pixmap is sized in device pixels and then told its ratio, so painting works in a 14
        // by 14 square and stays sharp. At a ratio of 2 it holds 28 by 28 pixels.
        QPixmap bild(14 * w->devicePixelRatio(), 14 * w->devicePixelRatio());
        bild.setDevicePixelRatio(w->devicePixelRatio());
        bild.fill(Qt::transparent);
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        // The manual entry stays unfilled and gets a dot, as in the grid, because it is a mark on
        // top of a state and not a state of its own.
        p.setBrush(punkt ? QColor(Qt::transparent) : mitDeckkraft(farbe, 0.22));
        p.setPen(QPen(mitDeckkraft(farbe, 0.60), 1));
        p.drawRoundedRect(QRectF(0.5, 0.5, 13, 13), 3, 3);
        if (punkt) {
            p.setPen(Qt::NoPen);
            p.setBrush(farbe);
            p.drawEllipse(QPointF(7, 7), 2.5, 2.5);
        }
        // Painting must be finished before the pixmap is passed on, as the painter is still
        // working on it until then.
        p.end();
        quadrat->setPixmap(bild);
        auto* text = new QLabel(label, w);
        text->setFont(schrift(12));
        auto* paar = new QHBoxLayout;
        paar->setSpacing(5);
        paar->addWidget(quadrat);
        paar->addWidget(text);
        z->addLayout(paar);
    };
    eintrag(gruen(), l.waehle(QStringLiteral("an"), QStringLiteral("on")), false);
    eintrag(amber(), l.waehle(QStringLiteral("Wechsel"), QStringLiteral("swap")), false);
    eintrag(rot(), l.waehle(QStringLiteral("beide zugleich"), QStringLiteral("both at once")), false);
    eintrag(handGrau(), l.waehle(QStringLiteral("von Hand"), QStringLiteral("by hand")), true);
    z->addStretch(1);
    return w;
}

// Brings the grid in line with p in one of two ways: updating fields and counts in place when the
// layout string is unchanged, or rebuilding everything. Updating keeps the widgets, and with them
// the sideways scroll position.
void _MikroSzenenView::zeigen(const Production& p) {
    const AppLocalizations& l = AppLocalizations::of(this);
    const bool leerPlan = p.micPlan.isEmpty() || p.scenes.isEmpty();
    // Filled only when there are both microphones and scenes. The code further down dereferences
    // it freely because the empty case has returned by then.
    std::optional<MikroSzenenPlan> fertig;
    QString form;
    if (!leerPlan) {
        // The grid's shape by ids and texts; the fields and counts are not part of it.
        fertig = mikroSzenenPlan(p);
        // Language and theme belong to the string because texts and label colours are fixed when
        // the widgets are built. ohneAuftritte belongs to it because the hint about missing
        // entrances is created only in a rebuild.
        QStringList teile{l.waehle(QStringLiteral("de"), QStringLiteral("en")), QString::number(AppTheme::dunkel),
                          QString::number(fertig->ohneAuftritte)};
        // Ids alone would not do: a renamed microphone keeps its id, but its label is written only
        // during a rebuild, so the shown name has to be compared too. The same goes for the
        // scenes.
        for (const MicChannel* k : fertig->kanaele) teile << k->id << mikroName(*k, p);
        for (int s = 0; s < fertig->szenen.size(); ++s) teile << fertig->szenen[s]->id << szenenName(fertig->szenen, s);
        // The swap lines are never updated in place, so whatever their text depends on has to
        // appear here, or a changed swap would leave an outdated line standing.
        for (const MikroWechsel& w : fertig->wechsel)
            teile << w.sender << _rolle(*w.von, p) << _rolle(*w.nach, p) << QString::number(w.vonSzene)
                  << QString::number(w.nachSzene);
        form = teile.join(QChar(0x1f));
    }
    // An empty string means the empty page, which is therefore built anew on each call and never
    // taken for an existing grid.
    if (inhalt_ && !form.isEmpty() && form == form_) {
        const MikroSzenenPlan& plan = *fertig;
        for (int s = 0; s < plan.szenen.size(); ++s) {
            // felder is indexed by channel first and scene second. Equal strings guarantee the
            // same ids as at build time, so the lookup by name reaches the cells that belong to
            // these indices.
            for (int k = 0; k < plan.kanaele.size(); ++k)
                if (_MikroZelle* z = zelle(plan.kanaele[k]->id, plan.szenen[s]->id)) z->setFeld(plan.felder[k][s]);
            // The number of open microphones can change with any single field, so each column's
            // footer is rewritten along with its cells.
            if (auto* offen = inhalt_->findChild<QLabel*>(QStringLiteral("mikro-offen-") + plan.szenen[s]->id))
                offen->setText(QString::number(plan.offen(s)));
        }
        return;
    }
    // Stored for the empty page as well, where it is empty; the first plan with content then
    // differs from it and leads to a rebuild.
    form_ = form;
    ansichtWegraeumen(inhalt_);
    auto* inhalt = new QWidget;
    inhalt_ = inhalt;
    koerper_->addWidget(inhalt);
    // A child added to a parent that is already visible stays hidden until it is shown.
    inhalt->show();
    auto* v = new QVBoxLayout(inhalt);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);

    const bool leer = leerPlan;
    kopf_->setVisible(!leer);
    if (leer) {
        // The empty page fills the tab; the switch goes with the header.
        v->addWidget(p.micPlan.isEmpty()
                         ? _emptyState(ic::mic_none,
                                       l.waehle(QStringLiteral("Noch keine Mikrofone. Lege sie unter Mikrofone an."),
                                                QStringLiteral("No microphones yet. Add them under Microphones.")),
                                       {}, inhalt)
                         : _emptyState(ic::table_view,
                                       l.waehle(QStringLiteral("Noch keine Szenen. Lege sie im Cue Planer an."),
                                                QStringLiteral("No scenes yet. Add them in the Cue Planner.")),
                                       {}, inhalt));
        return;
    }

    const MikroSzenenPlan& plan = *fertig;
    // Button and hint below follow the same flag: as long as no entrances exist, the header offers
    // the way to set them and the page explains how to manage until then.
    auftritte_->setVisible(plan.ohneAuftritte);
    const Theme& t = AppTheme::aktuell();
    if (plan.ohneAuftritte) {
        auto* hinweis = new ThemaLabel(
            l.waehle(QStringLiteral("Noch keine Auftritte im Regiebuch. Bis dahin trägst du die Felder von Hand ein."),
                     QStringLiteral("No entrances in the prompt book yet. Until then, fill in the fields by hand.")),
            0xFFEF6C00, 0xFFBA7517, inhalt);
        hinweis->setObjectName(QStringLiteral("mikro-ohne-auftritte"));
        hinweis->setWordWrap(true);
        v->addWidget(hinweis);
    }
    v->addWidget(_legende(inhalt));

    // The grid: a fixed column of names, the scenes scrolling sideways beside it.
    constexpr int kKopfHoehe = 38, kZeile = 32, kFuss = 26;
    auto* raster = new QHBoxLayout;
    raster->setSpacing(0);
    // Names and scenes lie in two separate layouts so that the names stay visible while scrolling.
    // They line up only because both use the same heights: with 4 channels, 38 + 4 × 32 + 26 = 192
    // on either side.
    auto* namen = new QWidget(inhalt);
    namen->setFixedWidth(170);
    auto* nl = new QVBoxLayout(namen);
    nl->setContentsMargins(0, 0, 0, 0);
    nl->setSpacing(0);
    auto* kopfName = zelleText(l.waehle(QStringLiteral("MIKROFON"), QStringLiteral("MICROPHONE")), kopfSchrift(), 170,
                               t.textLeise, Qt::AlignLeft, namen);
    kopfName->setFixedHeight(kKopfHoehe);
    nl->addWidget(kopfName);
    for (const MicChannel* k : plan.kanaele) {
        auto* n = zelleText(mikroName(*k, p), schrift(12.5), 170, t.text, Qt::AlignLeft, namen);
        n->setFixedHeight(kZeile);
        nl->addWidget(n);
    }
    auto* offenName = zelleText(l.waehle(QStringLiteral("OFFEN"), QStringLiteral("OPEN")), kopfSchrift(), 170,
                                t.textLeise, Qt::AlignLeft, namen);
    offenName->setFixedHeight(kFuss);
    nl->addWidget(offenName);
    raster->addWidget(namen, 0, Qt::AlignTop);

    // Has no parent yet; seitwaerts puts it into the scroll area, which then owns it.
    auto* spalten = new QWidget;
    auto* g = new QGridLayout(spalten);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(0);
    for (int s = 0; s < plan.szenen.size(); ++s) {
        const Scene* sz = plan.szenen[s];
        auto* kopf = new QWidget(spalten);
        kopf->setFixedSize(64, kKopfHoehe);
        auto* kl = new QVBoxLayout(kopf);
        // The side margins of 2 leave 60 of the 64 pixels, which is the width given to the two
        // labels below.
        kl->setContentsMargins(2, 0, 2, 2);
        kl->setSpacing(0);
        kl->addStretch(1);
        auto* nummer = zelleText(QString::number(s + 1), schrift(12, QFont::Bold), 60, t.text, Qt::AlignHCenter, kopf);
        kl->addWidget(nummer);
        auto* titel = zelleText(szenenName(plan.szenen, s), schrift(10), 60, t.textLeise, Qt::AlignHCenter, kopf);
        kl->addWidget(titel);
        // Set on the whole header, so the full scene name can be read when pointing anywhere on
        // it, not just at a label that was cut.
        kopf->setToolTip(szenenName(plan.szenen, s));
        g->addWidget(kopf, 0, s);
        for (int k = 0; k < plan.kanaele.size(); ++k) {
            // The tap handler outlives plan, which is local to this call, so it keeps copies of
            // the ids and no pointers or indices.
            const QString kanalId = plan.kanaele[k]->id;
            const QString szeneId = sz->id;
            // The tap only reports the switch to the app state. The cell does not change itself
            // and keeps its look until zeigen gives it a new field.
            auto* z = new _MikroZelle(plan.felder[k][s], [this, kanalId, szeneId] {
                AppStateMediaListOps::mikroSzeneUmschalten(state_, kanalId, szeneId);
            }, spalten);
            // This name is how zelle finds the field again; both places must build it from the
            // same pattern and in the same order, channel before scene.
            z->setObjectName(QStringLiteral("mikro-feld-%1-%2").arg(kanalId, szeneId));
            g->addWidget(z, k + 1, s);
        }
        auto* offen = zelleText(QString::number(plan.offen(s)), schrift(12, QFont::Bold), 64, t.text, Qt::AlignHCenter,
                                spalten);
        offen->setObjectName(QStringLiteral("mikro-offen-") + sz->id);
        offen->setFixedHeight(kFuss);
        // Row 0 holds the headers and rows 1 to n the channels, so the count goes into row n + 1,
        // level with the footer of the name column.
        g->addWidget(offen, plan.kanaele.size() + 1, s);
    }
    // Stretches the empty column behind the last scene. Spare width collects there and the 64 wide
    // columns stay packed to the left.
    g->setColumnStretch(plan.szenen.size(), 1);
    raster->addWidget(seitwaerts(spalten, inhalt), 1, Qt::AlignTop);
    v->addLayout(raster);

    // The heading appears only if there is something to swap. A line reads, for instance, "Channel
    // 4: from Tamino to Papageno, between Garten and Saal", with the scene number in place of a
    // missing title.
    if (!plan.wechsel.isEmpty()) {
        auto* titel = new QLabel(l.waehle(QStringLiteral("UMHÄNGEN"), QStringLiteral("SWAPS")), inhalt);
        titel->setFont(kopfSchrift());
        v->addWidget(titel);
        for (const MikroWechsel& w : plan.wechsel) {
            auto* zeile = new QWidget(inhalt);
            zeile->setObjectName(QStringLiteral("mikro-wechsel"));
            auto* zl = new QHBoxLayout(zeile);
            zl->setContentsMargins(0, 0, 0, 0);
            zl->setSpacing(6);
            auto* icon = new QLabel(iconText(ic::swap_horiz), zeile);
            icon->setFont(iconSchrift(16));
            QPalette pal = icon->palette();
            pal.setColor(QPalette::WindowText, amber());
            icon->setPalette(pal);
            zl->addWidget(icon);
            const QString text =
                l.waehle(QStringLiteral("Kanal "), QStringLiteral("Channel ")) + w.sender +
                l.waehle(QStringLiteral(": von "), QStringLiteral(": from ")) + _rolle(*w.von, p) +
                l.waehle(QStringLiteral(" an "), QStringLiteral(" to ")) + _rolle(*w.nach, p) +
                l.waehle(QStringLiteral(", zwischen "), QStringLiteral(", between ")) +
                szenenName(plan.szenen, w.vonSzene) + l.waehle(QStringLiteral(" und "), QStringLiteral(" and ")) +
                szenenName(plan.szenen, w.nachSzene);
            auto* text_ = new QLabel(text, zeile);
            // wechselZeilen collects the lines by this name, so it has to stay the same in both
            // places.
            text_->setObjectName(QStringLiteral("mikro-wechsel-text"));
            text_->setWordWrap(true);
            zl->addWidget(text_, 1);
            v->addWidget(zeile);
        }
    }
}

// Gives null before the first zeigen, on the empty page and for unknown ids, so callers have to
// check the result.
_MikroZelle* _MikroSzenenView::zelle(const QString& kanalId, const QString& szeneId) const {
    return inhalt_ ? inhalt_->findChild<_MikroZelle*>(QStringLiteral("mikro-feld-%1-%2").arg(kanalId, szeneId)) : nullptr;
}

// Reads the lines back from the labels on display rather than from a plan; the list is empty when
// no content or no swap is shown.
QStringList _MikroSzenenView::wechselZeilen() const {
    QStringList r;
    if (!inhalt_) return r;
    for (QLabel* l : inhalt_->findChildren<QLabel*>(QStringLiteral("mikro-wechsel-text"))) r << l->text();
    return r;
}

// ---- Per cue ----------------------------------------------------------------------------------

namespace {

// One field of the cue table (92 wide, an 88 × 30 box inside).
class MikroCueFeldAnsicht : public QWidget {
public:
    // The field is fixed at construction: a changed state leads to a new row with new widgets, so
    // there is no setter.
    MikroCueFeldAnsicht(const MikroCueFeld& f, QWidget* parent) : QWidget(parent), f_(f) {
        setFixedSize(92, 34);
        const AppLocalizations& l = AppLocalizations::of(parent);
        // Ranked like the scene grid, with a conflict first. In English, opening and staying open
        // both read "open"; bold type on a filled box marks the first, an arrow the second.
        if (f_.beide) text_ = l.waehle(QStringLiteral("beide"), QStringLiteral("both"));
        else if (f_.schaltet && f_.offen) text_ = l.waehle(QStringLiteral("auf"), QStringLiteral("open"));
        else if (f_.schaltet) text_ = l.waehle(QStringLiteral("zu"), QStringLiteral("closed"));
        else if (f_.offen) text_ = l.waehle(QStringLiteral("offen"), QStringLiteral("open"));
    }
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
        // Only a conflict or a switch at this very cue gets a filled box: green when the channel
        // opens, grey when it closes. For a channel that merely keeps its state the colour stays
        // invalid.
        const QColor farbe = f_.beide ? rot() : f_.schaltet ? (f_.offen ? gruen() : zuGrau()) : QColor();
        const QColor grau = AppTheme::aktuell().textLeise;
        if (farbe.isValid()) {
            p.setBrush(mitDeckkraft(farbe, 0.22));
            p.setPen(QPen(mitDeckkraft(farbe, 0.60), 1));
        } else {
            p.setBrush(Qt::NoBrush);
            // Without a switch only the outline is drawn, stronger for a channel that stays open
            // than for one that stays closed.
            p.setPen(QPen(mitDeckkraft(grau, f_.offen ? 0.45 : 0.18), 1));
        }
        p.drawRoundedRect(box, 5, 5);
        if (text_.isEmpty()) return;
        const bool fett = f_.schaltet || f_.beide;
        QFont f = schrift(11.5, fett ? QFont::Bold : QFont::Medium);
        const QColor tf = farbe.isValid() ? farbe : gruen();
        const int tb = QFontMetrics(f).horizontalAdvance(text_);
        // True only for a channel that was opened earlier and stays open through this cue.
        const bool pfeil = !farbe.isValid() && f_.offen;
        // The arrow counts as 14: 12 for the icon and 2 as gap. With a word 30 wide the total is
        // 44, so around the centre at 46 the arrow starts at 24 and the word at 38.
        const int ganz = tb + (pfeil ? 14 : 0);
        qreal x = box.center().x() - ganz / 2.0;
        if (pfeil) {
            p.setFont(iconSchrift(12));
            p.setPen(mitDeckkraft(gruen(), 0.8));
            p.drawText(QRectF(x, box.top(), 12, box.height()), Qt::AlignCenter,
                       iconText(ic::arrow_downward));
            x += 14;
        }
        p.setFont(f);
        p.setPen(tf);
        p.drawText(QRectF(x, box.top(), tb + 1, box.height()), Qt::AlignVCenter | Qt::AlignLeft, text_);
    }

private:
    MikroCueFeld f_;
    QString text_;
};

}  // namespace

_MikroCueView::_MikroCueView(AppState& state, QWidget* schalter, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("mikro-cues"));
    const AppLocalizations& l = AppLocalizations::of(parent ? parent : this);
    kopf_ = new AnsichtKopf(
        l.waehle(QStringLiteral("Wann jedes Mikrofon auf und zu geht, Cue für Cue, aus den Ton-Cues mit „Mikro auf“ und "
                                "„Mikro zu“."),
                 QStringLiteral("When each microphone opens and closes, cue by cue, from the sound cues tagged “Mikro "
                                "auf” and “Mikro zu”.")),
        {l.waehle(QStringLiteral("Gib einem Ton-Cue das Etikett „Mikro auf“ oder „Mikro zu“ und schreib die Rollen in den "
                                 "Titel, etwa „Mikro auf: Tamino, Pamina“."),
                  QStringLiteral("Give a sound cue the tag “Mikro auf” or “Mikro zu” and write the roles in its title, for "
                                 "example “Mikro auf: Tamino, Pamina”.")),
         l.waehle(QStringLiteral("Jede Rolle mit einem Mikrofon im Mikrofonplan geht dort auf oder zu. Grün ist offen, "
                                 "mit Pfeil bleibt es offen."),
                  QStringLiteral("Every role with a microphone in the mic plan opens or closes there. Green is open, "
                                 "with an arrow it stays open.")),
         l.waehle(QStringLiteral("Rot heißt: Zwei Mikrofone am selben Sender sind zugleich offen."),
                  QStringLiteral("Red means two microphones on the same transmitter are open at once."))},
        gewerkQFarbe(QStringLiteral("audio")), {schalter});
    // zeigen leaves this header alone, so its explanation of the tags stays visible above the hint
    // when the table is empty.
    koerper_ = rahmenBauen(this, kopf_);
}

// Updates the table row by row as long as the columns are unchanged, and rebuilds it otherwise.
// Cue ids must be unique within ablauf, because zeilen_ keeps a single row for each id.
void _MikroCueView::zeigen(const Production& p, const MikroCueAblauf& ablauf) {
    const AppLocalizations& l = AppLocalizations::of(this);
    const Theme& t = AppTheme::aktuell();
    const bool leer = ablauf.kanaele.isEmpty() || ablauf.zeilen.isEmpty();
    // The columns: channels, their names, language and theme.
    QStringList spalten{l.waehle(QStringLiteral("de"), QStringLiteral("en")), QString::number(AppTheme::dunkel)};
    for (const MicChannel* k : ablauf.kanaele) spalten << k->id << mikroName(*k, p);
    // Empty when there is nothing to show, which rules out the row-by-row path for an empty table.
    // Language and theme are included, so a change of either renews all rows at once.
    const QString spaltenForm = leer ? QString() : spalten.join(QChar(0x1f));
    // A row's content: what it shows.
    const auto zeilenForm = [](const MikroCueZeile& z) {
        // Must contain what a row displays, since a row with an equal string is kept as it is. The
        // scene title counts only on the first row of a scene, the only one to show it. The inner
        // list uses another separator than the fields, so the two levels cannot be confused.
        QStringList f{z.cue->displayNum(), z.ersteDerSzene ? z.szene->title : QString(), z.cue->title,
                      QString::number(z.ohneRollen), z.ohneMikrofon.join(QChar(0x1e))};
        for (const MikroCueFeld& feld : z.felder)
            f << QStringLiteral("%1%2%3").arg(int(feld.offen)).arg(int(feld.schaltet)).arg(int(feld.beide));
        return f.join(QChar(0x1f));
    };
    // Creates a row and the line above it as children of the table but does not put them into its
    // layout; both callers do that in the order of the cues. The string is stored with them for
    // the next comparison.
    const auto zeileBauen = [&](const MikroCueZeile& z, QWidget* tabelle) {
        Zeile r;
        r.form = zeilenForm(z);
        auto* linie = new QFrame(tabelle);
        linie->setFixedHeight(1);
        linie->setAutoFillBackground(true);
        QPalette lp = linie->palette();
        // A stronger line marks where a new scene begins.
        lp.setColor(QPalette::Window, mitDeckkraft(t.textLeise, z.ersteDerSzene ? 0.5 : 0.2));
        linie->setPalette(lp);
        r.linie = linie;
        auto* zeile = new QWidget(tabelle);
        zeile->setObjectName(QStringLiteral("mikro-cue-zeile-") + z.cue->id);
        auto* zl = new QHBoxLayout(zeile);
        zl->setContentsMargins(0, 2, 0, 2);
        zl->setSpacing(0);
        zl->addWidget(zelleText(z.cue->displayNum(), schrift(12.5, QFont::Bold), 56, t.text, Qt::AlignLeft, zeile),
                      0, Qt::AlignTop);
        // Keeps only the part before the first colon, so "Akt 1: Garten" becomes "Akt 1"; a title
        // without a colon is shown whole. Later rows of the scene leave the cell empty but keep
        // its width, so the columns stay aligned.
        auto* szene = new GekuerzterText(z.ersteDerSzene ? z.szene->title.section(QLatin1Char(':'), 0, 0).trimmed()
                                                         : QString(),
                                         schrift(12), 2, 1.0, zeile);
        szene->setFixedWidth(120);
        zl->addWidget(szene, 0, Qt::AlignTop);
        auto* titel = new QWidget(zeile);
        titel->setFixedWidth(190);
        auto* til = new QVBoxLayout(titel);
        til->setContentsMargins(0, 0, 6, 0);
        til->setSpacing(1);
        // The title column is 190 wide with a right margin of 6, which leaves 184 for the text.
        til->addWidget(zelleText(z.cue->title, schrift(12.5), 184, t.text, Qt::AlignLeft, titel));
        const auto warnung = [&](const QString& text) {
            auto* w = new ThemaLabel(text, 0xFFEF6C00, 0xFFBA7517, titel);
            w->setFont(schrift(10.5));
            w->setWordWrap(true);
            til->addWidget(w);
        };
        // The two notes are independent: one says that the title names no role, the other lists
        // named roles that have no microphone. They wrap under the title and make the row taller,
        // which is why the cells are aligned to the top.
        if (z.ohneRollen) warnung(l.waehle(QStringLiteral("keine Rolle im Titel"), QStringLiteral("no role in the title")));
        if (!z.ohneMikrofon.isEmpty())
            warnung(l.waehle(QStringLiteral("ohne Mikrofon: "), QStringLiteral("no microphone: ")) +
                    z.ohneMikrofon.join(QStringLiteral(", ")));
        zl->addWidget(titel, 0, Qt::AlignTop);
        // The fields have no id of their own and are matched to channels by position, so felder
        // must follow the order of ablauf.kanaele and not be longer.
        for (int k = 0; k < z.felder.size(); ++k) {
            auto* f = new MikroCueFeldAnsicht(z.felder[k], zeile);
            f->setObjectName(QStringLiteral("mikro-cue-feld-%1-%2").arg(z.cue->id, ablauf.kanaele[k]->id));
            // Besides serving assistive tools, this is where feldText reads the word from, without
            // needing to know the widget's class.
            f->setAccessibleName(f->text());
            zl->addWidget(f, 0, Qt::AlignTop);
        }
        zl->addStretch(1);
        r.zeile = zeile;
        return r;
    };

    if (inhalt_ && tabelle_ && !spaltenForm.isEmpty() && spaltenForm == spaltenForm_) {
        // Same columns: keep the rows whose content stayed, build the others, and put
        // them in the new order.
        auto* tl = static_cast<QVBoxLayout*>(tabelle_->layout());
        QHash<QString, Zeile> neu;
        for (const MikroCueZeile& z : ablauf.zeilen) {
            // take removes the entry, so after the loop zeilen_ holds just the rows whose cues are
            // gone. For a new cue it returns a default entry, and the test below then builds the
            // row.
            Zeile r = zeilen_.take(z.cue->id);
            if (!r.zeile || r.form != zeilenForm(z)) {
                ansichtWegraeumen(r.linie);
                ansichtWegraeumen(r.zeile);
                r = zeileBauen(z, tabelle_);
            }
            neu.insert(z.cue->id, r);
        }
        // These rows found no cue in the new list and are cleared away before the hash is
        // replaced, as it holds the pointers to them.
        for (const Zeile& r : std::as_const(zeilen_)) {
            ansichtWegraeumen(r.linie);
            ansichtWegraeumen(r.zeile);
        }
        zeilen_ = neu;
        // Takes all rows out and appends them again below, which covers any reordering without
        // working out moves. The column headings were added as a nested layout and stay in first
        // place. removeWidget neither deletes a widget nor minds one that was not in the layout
        // yet.
        for (const Zeile& r : std::as_const(zeilen_)) {
            tl->removeWidget(r.linie);
            tl->removeWidget(r.zeile);
        }
        for (const MikroCueZeile& z : ablauf.zeilen) {
            const Zeile& r = zeilen_[z.cue->id];
            tl->addWidget(r.linie);
            tl->addWidget(r.zeile);
            // Rows built during this update are still hidden, as their parent is already visible;
            // for kept rows the call changes nothing.
            r.linie->show();
            r.zeile->show();
        }
        return;
    }

    spaltenForm_ = spaltenForm;
    // The entries point to rows inside the content that is cleared next, so they are dropped
    // first; otherwise a later update could reuse a row that no longer exists.
    zeilen_.clear();
    ansichtWegraeumen(inhalt_);
    breite_ = 0;
    auto* inhalt = new QWidget;
    inhalt_ = inhalt;
    koerper_->addWidget(inhalt);
    inhalt->show();
    auto* v = new QVBoxLayout(inhalt);
    v->setContentsMargins(0, 0, 0, 0);
    // Missing microphones are reported before missing cues, because without channels the table
    // would have no columns even if cues existed.
    if (leer) {
        auto* hinweis = new QLabel(
            ablauf.kanaele.isEmpty()
                ? l.waehle(QStringLiteral("Noch keine Mikrofone. Lege sie unter Mikrofone an."),
                           QStringLiteral("No microphones yet. Add them under Microphones."))
                : l.waehle(QStringLiteral("Noch keine Ton-Cues mit „Mikro auf“ oder „Mikro zu“. Gib einem Ton-Cue das "
                                          "Etikett und schreib die Rolle in den Titel."),
                           QStringLiteral("No sound cues with “Mikro auf” or “Mikro zu” yet. Give a sound cue the tag "
                                          "and write the role in its title.")),
            inhalt);
        hinweis->setObjectName(QStringLiteral("mikro-cues-leer"));
        hinweis->setWordWrap(true);
        hinweis->setFont(schrift(12));
        QPalette pal = hinweis->palette();
        pal.setColor(QPalette::WindowText, t.textLeise);
        hinweis->setPalette(pal);
        v->addWidget(hinweis);
        return;
    }

    // 92 for each channel plus the fixed part: 56 + 120 + 190 for cue, scene and title and 2 × 10
    // for the side margins make 386. Three channels give 276 + 386 = 662; in a narrower view the
    // table scrolls sideways.
    breite_ = 92 * int(ablauf.kanaele.size()) + 386;
    auto* tabelle = new QWidget;
    tabelle_ = tabelle;
    tabelle->setObjectName(QStringLiteral("mikro-cue-tabelle"));
    tabelle->setMinimumWidth(breite_);
    auto* tl = new QVBoxLayout(tabelle);
    tl->setContentsMargins(10, 0, 10, 0);
    tl->setSpacing(0);
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(0);
    // The headings sit in a layout of their own, so they match the rows only through equal widths:
    // 56, 120 and 190 here and in zeileBauen, then 92 for each channel.
    kopf->addWidget(zelleText(QStringLiteral("CUE"), kopfSchrift(), 56, t.textLeise, Qt::AlignLeft, tabelle));
    kopf->addWidget(zelleText(l.waehle(QStringLiteral("SZENE"), QStringLiteral("SCENE")), kopfSchrift(), 120, t.textLeise,
                              Qt::AlignLeft, tabelle));
    kopf->addWidget(zelleText(l.waehle(QStringLiteral("TITEL"), QStringLiteral("TITLE")), kopfSchrift(), 190, t.textLeise,
                              Qt::AlignLeft, tabelle));
    for (const MicChannel* k : ablauf.kanaele) {
        auto* n = new GekuerzterText(mikroName(*k, p), kopfSchrift(), 2, 1.0, tabelle);
        n->setFarbe(t.textLeise);
        n->setFixedWidth(92);
        // Names may take two lines; aligned to the bottom, shorter ones still stand right above
        // their column.
        kopf->addWidget(n, 0, Qt::AlignBottom);
    }
    kopf->addStretch(1);
    tl->addLayout(kopf);

    for (const MikroCueZeile& z : ablauf.zeilen) {
        const Zeile r = zeileBauen(z, tabelle);
        tl->addWidget(r.linie);
        tl->addWidget(r.zeile);
        zeilen_.insert(z.cue->id, r);
    }
    v->addWidget(seitwaerts(tabelle, inhalt));
}

// Returns the word shown for a cue and channel. An empty result can mean that there is no content
// yet, that the pair is not in the table, or that the channel is simply closed and its field
// blank.
QString _MikroCueView::feldText(const QString& cueId, const QString& kanalId) const {
    if (!inhalt_) return {};
    auto* f = inhalt_->findChild<QWidget*>(QStringLiteral("mikro-cue-feld-%1-%2").arg(cueId, kanalId));
    return f ? f->accessibleName() : QString();
}

}  // namespace kulisso
