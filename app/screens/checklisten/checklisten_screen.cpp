/*
 * Builds the checklist screen: a sidebar of checklists, active circuits and modules beside a pane
 * for the chosen entry. The screen owns the shared view state, namely the chosen id, the selection
 * mode with its keys, the folded blocks and a per-build cache of equipment rows, while the child
 * widgets hold a reference to it. Clicks and keys either call a method of the screen that changes
 * this state and asks for a rebuild, or run an operation on the app state. The method aufbauen
 * drops a stale choice first, then refreshes the sidebar and last the right pane. Ticks also go to
 * the running session.
 */
#include "screens/checklisten/checklisten_screen.h"

#include "l10n/app_localizations.h"
#include "models/custom_module.h"
#include "models/production.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "providers/checkliste/app_state_checklist_ops.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "providers/module/app_state_module_ops.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/checklisten/checklisten_teile.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "services/sitzung/sync_service.h"
#include "utils/checkliste/aktive_kreise.h"
#include "utils/checkliste/checklist_pdf.h"
#include "utils/checkliste/csv_liste.h"
#include "utils/dateien/speichern.h"
#include "views/dialoge/app_dialog.h"
#include "views/licht/filter_picker_dialog.h"
#include "views/anordnung/fliess_layout.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/icon_kachel.h"
#include "views/knoepfe/knoepfe.h"
#include "views/dialoge/leer_zustand.h"
#include "views/module/custom_modules.h"
#include "views/module/modul_vokabular.h"
#include "views/stil/punkte.h"
#include "views/listen/sicht_liste.h"
#include "views/stil/theme.h"
#include "views/programm/tour_anker.h"

#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace kulisso {

using namespace checklisten;
namespace ops = AppStateChecklistOps;

namespace checklisten {

namespace {

QColor leise() { return AppTheme::aktuell().textLeise; }

QPushButton* vorlagenKnopf(Icon icon, const QString& label, const QColor& farbe, QWidget* parent) {
    auto* b = new QPushButton(alsQIcon(icon, farbe, 14), label, parent);
    b->setCursor(Qt::PointingHandCursor);
    // Alpha in a Qt style sheet runs from 0 to 255, so 22 is a faint fill of about 9 percent, 50
    // the hover fill and 90 the border. QString::arg replaces each occurrence of a placeholder,
    // which lets %2, %3 and %4 serve three rgba values.
    b->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:rgba(%2,%3,%4,22);border:1px solid rgba(%2,%3,%4,90);"
                                    "border-radius:6px;padding:3px 8px;font-size:11px}"
                                    "QPushButton:hover{background:rgba(%2,%3,%4,50);border-color:%1}")
                         .arg(farbe.name())
                         .arg(farbe.red())
                         .arg(farbe.green())
                         .arg(farbe.blue()));
    return b;
}

QToolButton* entfernenKnopf(const QString& tip, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setAutoRaise(true);
    b->setIcon(alsQIcon(ic::close, leise(), 14));
    b->setToolTip(tip);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QToolButton:hover{background:rgba(211,47,47,40);border-radius:4px}"));
    return b;
}

// A row of the sidebar: a checklist, the active circuits, a module, or the modules' heading.
class SeitenZeile : public QWidget {
public:
    // Creates the parts of every kind of row once. One of liste, kreise, modul or ueberschrift
    // must follow, since these set texts and colours, decide which parts show and set tippen_, on
    // which painting and clicking depend.
    SeitenZeile(ChecklistenScreen& screen, QWidget* parent) : QWidget(parent), screen_(screen) {
        setCursor(Qt::PointingHandCursor);
        auto* spalte = new QVBoxLayout(this);
        spalte->setContentsMargins(10, 7, 6, 7);
        spalte->setSpacing(5);
        auto* oben = new QHBoxLayout;
        oben->setSpacing(8);
        symbol_ = new QLabel(this);
        symbol_->setFixedSize(24, 24);
        symbol_->setAlignment(Qt::AlignCenter);
        name_ = new QLabel(this);
        // The Ignored policy lets the name shrink below the width of its text; otherwise a long
        // name would push the dot, the pill and the remove button out of the sidebar's fixed
        // width.
        name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        punkt_ = new CueDot(gruen(), this);
        pille_ = new QLabel(this);
        weg_ = entfernenKnopf({}, this);
        oben->addWidget(symbol_);
        oben->addWidget(name_, 1);
        oben->addWidget(punkt_);
        oben->addWidget(pille_);
        oben->addWidget(weg_);
        spalte->addLayout(oben);
        unten_ = new QWidget(this);
        auto* ul = new QHBoxLayout(unten_);
        ul->setContentsMargins(32, 0, 4, 0);
        balken_ = new QWidget(unten_);
        balken_->setFixedHeight(5);
        // The bar is a plain widget without a class of its own, so the row draws it from
        // eventFilter.
        balken_->installEventFilter(this);
        zahl_ = new QLabel(unten_);
        zahl_->setObjectName(QStringLiteral("zahl"));
        ul->addWidget(balken_, 1);
        ul->addWidget(zahl_);
        spalte->addWidget(unten_);
        // Connected once for the life of the row. A reused row swaps entfernen_ instead of
        // connecting again, so one click can't run the removals of entries it showed before.
        connect(weg_, &QToolButton::clicked, this, [this] {
            if (entfernen_) entfernen_();
        });
    }

    // The pair holds ticked and total entries. The bar and the count turn green once the list is
    // complete, while the symbol keeps the colour of the list's type and changes to a solid tile.
    void liste(const Checklist& l, std::pair<int, int> stand, bool gewaehlt) {
        const AppLocalizations& t = AppLocalizations::of(&screen_);
        setObjectName(QStringLiteral("liste-") + l.id);
        const auto [erledigt, gesamt] = stand;
        // An empty list has a total of 0 and counts as 0 progress, which avoids the division and
        // keeps it from showing as finished. With 3 of 4 ticked the value is 0.75.
        fortschritt_ = gesamt > 0 ? double(erledigt) / gesamt : 0;
        const bool fertig = fortschritt_ >= 1;
        farbe_ = fertig ? gruen() : typFarbe(l.type);
        rahmen_ = akzent();
        gewaehlt_ = gewaehlt;
        symbolSetzen(typSymbol(l.type), typFarbe(l.type), fertig);
        nameSetzen(l.name, gewaehlt);
        punkt_->setVisible(fertig);
        pille_->hide();
        weg_->show();
        weg_->setToolTip(t.waehle(QStringLiteral("Liste entfernen"), QStringLiteral("Remove list")));
        unten_->show();
        zahl_->setText(QStringLiteral("%1/%2").arg(erledigt).arg(gesamt));
        zahl_->setStyleSheet(QStringLiteral("QLabel{font-size:11px;color:%1}").arg(fertig ? gruen().name() : leise().name()));
        // The callbacks outlive this call, and the checklist reference may not, so they keep a
        // copy of the id.
        const QString id = l.id;
        tippen_ = [this, id] { screen_.listeWaehlen(id); };
        entfernen_ = [this, id] { ops::deleteChecklist(screen_.state(), id); };
        update();
    }

    void kreise(int anzahl, bool gewaehlt) {
        const AppLocalizations& t = AppLocalizations::of(&screen_);
        setObjectName(QStringLiteral("aktive-kreise"));
        rahmen_ = akzent();
        gewaehlt_ = gewaehlt;
        // No other method clears this flag. That works because a row is reused for its own kind
        // alone, so a row for the circuits doesn't turn into one for a checklist.
        immerRahmen_ = true;
        symbolSetzen(ic::lightbulb_outline, akzent(), false);
        nameSetzen(t.waehle(QStringLiteral("Aktive Kreise"), QStringLiteral("Active circuits")), gewaehlt);
        punkt_->hide();
        pille_->show();
        pille_->setText(QString::number(anzahl));
        pille_->setStyleSheet(QStringLiteral("QLabel{background:#185FA5;color:white;border-radius:8px;padding:0 6px;font-size:11px}"));
        weg_->hide();
        unten_->hide();
        tippen_ = [this] { screen_.anderesWaehlen(ChecklistenScreen::kAktiveKreise); };
        update();
    }

    // Fills the row for a custom module. The remove button here takes the module out of the
    // checklists by clearing its flag; the module itself isn't deleted by this call.
    void modul(const CustomModule& m, bool gewaehlt) {
        const AppLocalizations& t = AppLocalizations::of(&screen_);
        setObjectName(QStringLiteral("modul-") + m.id);
        const QColor farbe = gewerkFarbeOderAkzent(m.gewerk);
        rahmen_ = farbe;
        gewaehlt_ = gewaehlt;
        symbol_->setPixmap(alsQIcon(_iconFor(m.type), farbe, 16).pixmap(16, 16));
        nameSetzen(m.title.isEmpty() ? QStringLiteral("(Modul)") : m.title, gewaehlt);
        name_->setToolTip(gewerkLabel(t, m.gewerk));
        punkt_->hide();
        pille_->show();
        pille_->setText(gewerkLabel(t, m.gewerk));
        pille_->setStyleSheet(QStringLiteral("QLabel{font-size:11px;color:%1}").arg(leise().name()));
        weg_->show();
        weg_->setToolTip(t.waehle(QStringLiteral("Aus Checklisten entfernen"), QStringLiteral("Remove from checklists")));
        unten_->hide();
        const QString id = m.id;
        // The prefix tells a module from a checklist within the one string that holds the choice.
        // The screen compares against the same prefix, so both places must change together.
        tippen_ = [this, id] { screen_.anderesWaehlen(QStringLiteral("module:") + id); };
        entfernen_ = [this, id] { AppStateModuleOps::setModuleInChecklists(screen_.state(), id, false); };
        update();
    }

    void ueberschrift() {
        const AppLocalizations& t = AppLocalizations::of(&screen_);
        setObjectName(QStringLiteral("module-kopf"));
        setCursor(Qt::ArrowCursor);
        symbol_->setPixmap(alsQIcon(ic::dashboard_customize, leise(), 12).pixmap(12, 12));
        name_->setText(t.waehle(QStringLiteral("EIGENE MODULE"), QStringLiteral("CUSTOM MODULES")));
        name_->setStyleSheet(QStringLiteral("QLabel{font-size:10px;font-weight:700;letter-spacing:1px;color:%1}").arg(leise().name()));
        punkt_->hide();
        pille_->hide();
        weg_->hide();
        unten_->hide();
        // Without a click action the row paints no background or frame and ignores clicks, which
        // makes it a plain heading.
        tippen_ = nullptr;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!tippen_) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        const bool hell = gewaehlt_ || underMouse();
        QColor f = rahmen_;
        // A chosen row gets alpha 30, one merely under the pointer 16 and the others 0. The frame
        // below doesn't react to hovering: it shows for a chosen row and for the active circuits.
        f.setAlpha(gewaehlt_ ? 30 : hell ? 16 : 0);
        p.setBrush(f);
        QColor r = rahmen_;
        r.setAlpha(gewaehlt_ || immerRahmen_ ? 200 : 0);
        // A pen of width 1 is centred on its path, hence the half pixel inset in the next call:
        // the line then falls on whole pixels and isn't cut off at the edge.
        p.setPen(QPen(r, 1));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    // The hover tint depends on underMouse, so entering and leaving both have to ask for a
    // repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
    // Accepting the press keeps it from being passed on to the parent widget.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The action runs on release, and just if the pointer is still inside the row. Pressing
        // and dragging away therefore cancels the click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && tippen_) tippen_();
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        // Draws the track and the filled part in place of the bar's own painting. Returning true
        // ends the event here, so the plain widget doesn't handle the paint as well.
        if (o == balken_ && e->type() == QEvent::Paint) {
            QPainter p(balken_);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(Qt::NoPen);
            p.setBrush(AppTheme::aktuell().linie);
            p.drawRoundedRect(QRectF(balken_->rect()), 2.5, 2.5);
            p.setBrush(farbe_);
            // The fill is the share of the full width: a bar 200 wide at 0.75 is filled to 150.
            // The clamp keeps the fill inside the track.
            p.drawRoundedRect(QRectF(0, 0, balken_->width() * std::clamp(fortschritt_, 0.0, 1.0), balken_->height()), 2.5, 2.5);
            return true;
        }
        return QWidget::eventFilter(o, e);
    }

private:
    void symbolSetzen(Icon icon, const QColor& farbe, bool aktiv) {
        // 48 by 48 real pixels at a ratio of 2 give a picture of 24 by 24 logical units, the size
        // of the label, so it stays sharp on dense displays. All drawing below uses the logical
        // units.
        QPixmap bild(48, 48);
        bild.setDevicePixelRatio(2);
        bild.fill(Qt::transparent);
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing, true);
        QColor grund = farbe;
        grund.setAlpha(aktiv ? 255 : 40);
        p.setPen(Qt::NoPen);
        p.setBrush(grund);
        p.drawRoundedRect(QRectF(0, 0, 24, 24), 6, 6);
        zeichneIcon(p, QRectF(0, 0, 24, 24), icon, aktiv ? QColor(Qt::white) : farbe, 15);
        // Painting has to end before the pixmap is handed on, because a pixmap must not be copied
        // or used while a painter is still active on it.
        p.end();
        symbol_->setPixmap(bild);
    }
    void nameSetzen(const QString& text, bool fett) {
        name_->setText(text);
        name_->setStyleSheet(fett ? QStringLiteral("QLabel{font-weight:700}") : QString());
    }

    ChecklistenScreen& screen_;
    QLabel *symbol_, *name_, *pille_, *zahl_;
    CueDot* punkt_;
    QToolButton* weg_;
    QWidget *unten_, *balken_;
    QColor farbe_, rahmen_;
    double fortschritt_ = 0;
    bool gewaehlt_ = false, immerRahmen_ = false;
    // What a click on the row and on its remove button does. An empty tippen_ also marks the row
    // as a heading.
    std::function<void()> tippen_, entfernen_;
};

}  // namespace

// ---- Sidebar -----------------------------------------------------------------------------

class Seitenleiste : public QWidget {
public:
    Seitenleiste(ChecklistenScreen& screen, QWidget* parent) : QWidget(parent), screen_(screen) {
        setObjectName(QStringLiteral("checklisten-seitenleiste"));
        auto* spalte = new QVBoxLayout(this);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(0);
        kopf_ = new QWidget(this);
        kopfLayout_ = new QVBoxLayout(kopf_);
        kopfLayout_->setContentsMargins(12, 12, 12, 10);
        kopfLayout_->setSpacing(8);
        spalte->addWidget(kopf_);
        auto* linie = new QFrame(this);
        linie->setFrameShape(QFrame::HLine);
        spalte->addWidget(linie);
        leer_ = new QWidget(this);
        spalte->addWidget(leer_, 1);
        // Rows only for what is in view; each kind of row is reused only for its kind.
        liste_ = new SichtListe([this](const SichtListe::Eintrag&) -> QWidget* { return new SeitenZeile(screen_, nullptr); },
                                [this](QWidget* w, const SichtListe::Eintrag& e) { zeileZeigen(static_cast<SeitenZeile*>(w), e); }, this);
        liste_->setObjectName(QStringLiteral("checklisten-liste"));
        liste_->setRaender(8, 8, 8, 8);
        spalte->addWidget(liste_, 1);
    }

    // Brings the header and the rows up to date; called by the screen on each build with a
    // production.
    void zeigen(const Production& p) {
        kopfZeigen(p);
        listeZeigen(p);
    }

private:
    void kopfZeigen(const Production& p) {
        AppState& s = screen_.state();
        const AppLocalizations& t = AppLocalizations::of(&screen_);
        // The header's buttons and texts depend on the department and the language, so it is
        // rebuilt when this key changes, for instance from "licht|d" to "licht|e". Other builds
        // refresh just the equipment line, and the buttons stay in place under the pointer.
        const QString fuer = s.activeGewerk + u'|' + (t.istEnglisch() ? u'e' : u'd');
        if (fuer != kopfFuer_) {
            kopfFuer_ = fuer;
            kopfBauen();
        }
        const int n = geraeteAnzahl(p, s.activeGewerk);
        const QStringList arten = geraeteCheckArtenVon(s.activeGewerk);
        // A department without equipment checks gives an empty list; the fallback then still
        // supplies a kind for the symbol and the name.
        const QString erste = arten.value(0, QStringLiteral("fixture"));
        planSymbol_->setPixmap(alsQIcon(checkSymbol(erste), n >= 1 ? QColor::fromRgba(0xFF8BC34A) : leise(), 16).pixmap(16, 16));
        // With no equipment the line names the plan and calls it empty in a muted colour; from one
        // piece on it shows the counted text.
        planText_->setText(n < 1 ? planName(t, erste) + t.waehle(QStringLiteral(": noch leer"), QStringLiteral(": still empty")) : anzahlText(n));
        planText_->setStyleSheet(n < 1 ? QStringLiteral("QLabel{color:%1}").arg(leise().name()) : QString());
    }

    void kopfBauen() {
        const AppLocalizations& t = AppLocalizations::of(&screen_);
        AppState& s = screen_.state();
        // Empties the header before it is filled again. The layout owns its items but not the
        // widgets in them, so both are deleted, the widget first because the item is needed to
        // reach it. This also destroys the labels behind planSymbol_ and planText_, which are
        // created anew further down.
        while (QLayoutItem* it = kopfLayout_->takeAt(0)) {
            delete it->widget();
            delete it;
        }
        auto* titel = new QWidget(kopf_);
        auto* tl = new QHBoxLayout(titel);
        tl->setContentsMargins(0, 0, 0, 0);
        auto* kachel = new IconKachel(ic::checklist, 28, 7, 16, titel);
        kachel->setFarbe(akzent(), 0.15);
        auto* tt = new QLabel(t.waehle(QStringLiteral("Checklisten"), QStringLiteral("Checklists")), titel);
        tt->setObjectName(QStringLiteral("checklisten-titel"));
        tt->setStyleSheet(QStringLiteral("QLabel{font-weight:700;font-size:15px}"));
        tl->addWidget(kachel);
        tl->addWidget(tt, 1);
        kopfLayout_->addWidget(titel);

        auto* block = new QWidget(kopf_);
        block->setObjectName(QStringLiteral("checklisten-vorlagen"));
        auto* bl = new QVBoxLayout(block);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->setSpacing(6);
        // These buttons start the equipment checks of the active department. Without any such
        // check the row is left out, and the general templates come first.
        const QStringList arten = geraeteCheckArtenVon(s.activeGewerk);
        if (!arten.isEmpty()) {
            auto* reihe = new QWidget(block);
            auto* fl = new FliessLayout(reihe, 6, 6);
            fl->setContentsMargins(0, 0, 0, 0);
            const QColor farbe = s.activeGewerk == u"licht" ? QColor::fromRgba(0xFF8BC34A) : gewerkFarbeOderAkzent(s.activeGewerk);
            for (int i = 0; i < arten.size(); ++i) {
                const QString kind = arten[i];
                QPushButton* b = vorlagenKnopf(checkSymbol(kind), checkName(t, kind), farbe, reihe);
                // The first button has a fixed object name whatever the department, while the
                // further ones carry their kind as a suffix.
                b->setObjectName(i == 0 ? QStringLiteral("geraeteCheckKnopf") : QStringLiteral("geraeteCheckKnopf-") + kind);
                QObject::connect(b, &QPushButton::clicked, b, [this, kind] { screen_.geraeteCheck(kind); });
                fl->addWidget(b);
            }
            bl->addWidget(reihe);
        }
        auto* reihe = new QWidget(block);
        auto* fl = new FliessLayout(reihe, 6, 6);
        fl->setContentsMargins(0, 0, 0, 0);
        // Ties together what one template button needs. The key goes into the object name and
        // stays the same in both languages, unlike the label.
        struct Vorlage {
            Icon icon;
            QString label, schluessel;
            QColor farbe;
            std::function<void()> aktion;
        };
        // Makes the click action for a built-in template. The name is fixed when the header is
        // built, which is sound because a change of language rebuilds the header; the items are
        // fetched at the moment of the click.
        auto eingebaut = [this](const QString& name, const QString& type, QList<ChecklistItem> (*punkte)(const AppLocalizations&)) {
            return [this, name, type, punkte] {
                Checklist l(name);
                l.type = type;
                // The template for an own list passes a null function pointer and so starts
                // without items.
                if (punkte) l.items = punkte(AppLocalizations::of(&screen_));
                ops::addChecklist(screen_.state(), l);
            };
        };
        const QList<Vorlage> vorlagen = {
            {ic::lightbulb_outline, QStringLiteral("Einleuchten"), QStringLiteral("einleuchten"), gewerkFarbeOderAkzent(QStringLiteral("licht")),
             eingebaut(QStringLiteral("Einleuchten"), QStringLiteral("einleuchten"), &defaultEinleuchtenItems)},
            {ic::audiotrack, t.waehle(QStringLiteral("Audio-Check"), QStringLiteral("Audio check")), QStringLiteral("audio"),
             gewerkFarbeOderAkzent(QStringLiteral("audio")),
             eingebaut(t.waehle(QStringLiteral("Audio-Check"), QStringLiteral("Audio check")), QStringLiteral("custom"), &defaultAudioCheckItems)},
            {ic::videocam, t.waehle(QStringLiteral("Video-Check"), QStringLiteral("Video check")), QStringLiteral("video"),
             gewerkFarbeOderAkzent(QStringLiteral("video")),
             eingebaut(t.waehle(QStringLiteral("Video-Check"), QStringLiteral("Video check")), QStringLiteral("custom"), &defaultVideoCheckItems)},
            {ic::build, t.waehle(QStringLiteral("Technik-Check"), QStringLiteral("Tech check")), QStringLiteral("technik"),
             gewerkFarbeOderAkzent(QStringLiteral("technik")),
             eingebaut(t.waehle(QStringLiteral("Technik-Check"), QStringLiteral("Tech check")), QStringLiteral("custom"), &defaultTechnikCheckItems)},
            {ic::chair, t.waehle(QStringLiteral("Requisiten-Check"), QStringLiteral("Props check")), QStringLiteral("requisiten"),
             gewerkFarbeOderAkzent(QStringLiteral("requisiten")),
             eingebaut(t.waehle(QStringLiteral("Requisiten-Check"), QStringLiteral("Props check")), QStringLiteral("custom"),
                       &defaultRequisitenCheckItems)},
            {ic::more_horiz, QStringLiteral("Sonstiges"), QStringLiteral("sonstige"), gewerkFarbeOderAkzent(QStringLiteral("sonstige")),
             eingebaut(QStringLiteral("Sonstiges"), QStringLiteral("custom"), &defaultSonstigeCheckItems)},
            {ic::file_upload, t.waehle(QStringLiteral("CSV-Liste"), QStringLiteral("CSV list")), QStringLiteral("csv"), QColor::fromRgba(0xFF26A69A),
             [this] { screen_.csvImport(); }},
            {ic::inventory_2, t.waehle(QStringLiteral("Aus Haus-Vorlage"), QStringLiteral("From house template")), QStringLiteral("haus"),
             QColor::fromRgba(0xFF7E57C2), [this] { screen_.hausVorlage(); }},
            {ic::dashboard_customize, QStringLiteral("Eigenes Modul"), QStringLiteral("modul"), QColor::fromRgba(0xFF42A5F5),
             [this] { screen_.modulLaden(); }},
            {ic::add, QStringLiteral("Eigene"), QStringLiteral("eigene"), akzent(),
             eingebaut(t.waehle(QStringLiteral("Neue Checkliste"), QStringLiteral("New checklist")), QStringLiteral("custom"), nullptr)},
        };
        for (const Vorlage& v : vorlagen) {
            QPushButton* b = vorlagenKnopf(v.icon, v.label, v.farbe, reihe);
            b->setObjectName(QStringLiteral("vorlage-") + v.schluessel);
            QObject::connect(b, &QPushButton::clicked, b, v.aktion);
            fl->addWidget(b);
        }
        bl->addWidget(reihe);
        // The tour anchor has to be fastened on each rebuild, since the block it was attached to
        // before has been deleted with the old header.
        tourAnchor(QStringLiteral("checklistTpl"))->anheften(block);
        kopfLayout_->addWidget(block);

        auto* box = new QFrame(kopf_);
        box->setObjectName(QStringLiteral("geraeteVerwaltung"));
        box->setStyleSheet(QStringLiteral("QFrame#geraeteVerwaltung{border:1px solid %1;border-radius:8px}").arg(AppTheme::aktuell().linie.name()));
        auto* vl = new QVBoxLayout(box);
        vl->setContentsMargins(8, 6, 8, 6);
        auto* zeile = new QHBoxLayout;
        // kopfZeigen fills these two labels right after the rebuild; they have no content until
        // then.
        planSymbol_ = new QLabel(box);
        planText_ = new QLabel(box);
        planText_->setObjectName(QStringLiteral("geraeteAnzahl"));
        planText_->setWordWrap(true);
        zeile->addWidget(planSymbol_);
        zeile->addWidget(planText_, 1);
        vl->addLayout(zeile);
        auto* imGewerk = new QPushButton(alsQIcon(ic::exit_to_app, akzent(), 14),
                                         t.waehle(QStringLiteral("Im Gewerk bearbeiten"), QStringLiteral("Edit in department")), box);
        imGewerk->setObjectName(QStringLiteral("geraeteImGewerk"));
        imGewerk->setStyleSheet(QStringLiteral("QPushButton{color:#185FA5;border:none;padding:4px}"));
        QObject::connect(imGewerk, &QPushButton::clicked, imGewerk, [this] { screen_.zumGewerk(); });
        vl->addWidget(imGewerk);
        kopfLayout_->addWidget(box);
    }

    void listeZeigen(const Production& p) {
        // Here -1 means that there are no cues at all, so no row appears. A count of 0 is a
        // different case: cues exist, and the row is shown with a 0 in its pill.
        const int kreise = p.eosCues.isEmpty() ? -1 : aktiveKreiseAnzahl(p.eosCues);
        QList<const CustomModule*> module;
        for (const CustomModule& m : p.customModules)
            if (m.inChecklists) module << &m;
        const bool leer = p.checklists.isEmpty() && p.eosCues.isEmpty() && module.isEmpty();
        // The hint is created on demand and removed again below when the first entry arrives. The
        // pointer itself records whether it exists, so repeated builds with nothing to list don't
        // stack up hints.
        if (leer && !leerText_) {
            leerText_ = EmptyState::zweisprachig(ic::checklist, QStringLiteral("Noch keine Checklisten"), QStringLiteral("No checklists yet"),
                                                 QStringLiteral("Erstelle eine aus den Vorlagen oben."),
                                                 QStringLiteral("Create one from the templates above."), nullptr, leer_);
            leerText_->setObjectName(QStringLiteral("checklisten-leer"));
            // The layout outlives the hint. On a second empty phase it is reused, because a widget
            // can have just one layout.
            auto* l = leer_->layout() ? leer_->layout() : new QVBoxLayout(leer_);
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(leerText_);
        } else if (!leer && leerText_) {
            // No reset is needed after this: a QPointer becomes null when its object is destroyed,
            // and the check above then works again.
            delete leerText_;
        }
        leer_->setVisible(leer);
        liste_->setVisible(!leer);
        // The hidden list keeps its former entries; they are replaced by the next build that has
        // something to show.
        if (leer) return;
        QVector<SichtListe::Eintrag> eintraege;
        // Adds one entry with its kind, key and fixed height. The heights are given up front, 44
        // for the circuits, 58 for checklists and modules, 28 for the heading, since widgets exist
        // just for rows in view.
        auto dazu = [&](int art, const QString& schluessel, int hoehe, int zahl = 0) {
            SichtListe::Eintrag e;
            e.art = art;
            e.schluessel = schluessel;
            e.hoehe = hoehe;
            e.luecke = 4;
            e.zahl = zahl;
            eintraege << e;
        };
        // The order of these four lines is the order on screen: circuits, checklists, heading,
        // modules. The heading appears only if at least one module follows it.
        if (kreise >= 0) dazu(kKreise, ChecklistenScreen::kAktiveKreise, 44, kreise);
        for (const Checklist& l : p.checklists) dazu(kListe, l.id, 58);
        if (!module.isEmpty()) dazu(kKopf, QStringLiteral("__module__"), 28);
        for (const CustomModule* m : std::as_const(module)) dazu(kModul, m->id, 58);
        liste_->setEintraege(std::move(eintraege));
    }

    // A row brought up to date from the production as it is now.
    void zeileZeigen(SeitenZeile* z, const SichtListe::Eintrag& e) {
        const Production* p = screen_.state().currentProduction();
        if (!p) return;
        const QString gewaehlt = screen_.selectedId();
        switch (e.art) {
        case kKreise: z->kreise(e.zahl, gewaehlt == ChecklistenScreen::kAktiveKreise); break;
        case kListe:
            for (const Checklist& l : p->checklists)
                if (l.id == e.schluessel) {
                    z->liste(l, screen_.stand(*p, l), gewaehlt == l.id);
                    break;
                }
            break;
        case kKopf: z->ueberschrift(); break;
        case kModul:
            for (const CustomModule& m : p->customModules)
                if (m.id == e.schluessel) {
                    z->modul(m, gewaehlt == QStringLiteral("module:") + m.id);
                    break;
                }
            break;
        default: break;
        }
    }

private:
    // Expects n to be at least 1, as the caller handles the empty case. The singular has a full
    // sentence of its own; from 2 on the number is put in front, so 3 in "video" gives "3 video
    // devices in the output plan".
    QString anzahlText(int n) const {
        const AppLocalizations& t = AppLocalizations::of(&screen_);
        const QString& g = screen_.state().activeGewerk;
        const bool eins = n == 1;
        const QString z = QString::number(n);
        if (g == u"video")
            return eins ? t.waehle(QStringLiteral("1 Video-Gerät im Ausgabeplan"), QStringLiteral("1 video device in the output plan"))
                        : z + t.waehle(QStringLiteral(" Video-Geräte im Ausgabeplan"), QStringLiteral(" video devices in the output plan"));
        if (g == u"technik")
            return eins ? t.waehle(QStringLiteral("1 Teil im Bühnenbild"), QStringLiteral("1 piece in the scenery list"))
                        : z + t.waehle(QStringLiteral(" Teile im Bühnenbild"), QStringLiteral(" pieces in the scenery list"));
        if (g == u"requisiten")
            return eins ? t.waehle(QStringLiteral("1 Requisit in der Requisitenliste"), QStringLiteral("1 prop in the props list"))
                        : z + t.waehle(QStringLiteral(" Requisiten in der Requisitenliste"), QStringLiteral(" props in the props list"));
        if (g == u"sonstige")
            return eins ? t.waehle(QStringLiteral("1 Umzug in der Umzugsliste"), QStringLiteral("1 quick change in the list"))
                        : z + t.waehle(QStringLiteral(" Umzüge in der Umzugsliste"), QStringLiteral(" quick changes in the list"));
        if (g == u"audio")
            return eins ? t.waehle(QStringLiteral("1 Funkstrecke im Mikrofonplan"), QStringLiteral("1 wireless channel in the mic plan"))
                        : z + t.waehle(QStringLiteral(" Funkstrecken im Mikrofonplan"), QStringLiteral(" wireless channels in the mic plan"));
        // Departments not named above end up with the lighting wording.
        return eins ? t.waehle(QStringLiteral("1 Scheinwerfer in der Scheinwerferliste"), QStringLiteral("1 fixture in the fixture list"))
                    : z + t.waehle(QStringLiteral(" Scheinwerfer in der Scheinwerferliste"), QStringLiteral(" fixtures in the fixture list"));
    }

    ChecklistenScreen& screen_;
    QWidget* kopf_;
    QVBoxLayout* kopfLayout_;
    // Department and language the header was built for. It starts empty, and a real key contains
    // at least the separator, so the first call builds the header and the label pointers below are
    // set before they are used.
    QString kopfFuer_;
    QLabel* planSymbol_ = nullptr;
    QLabel* planText_ = nullptr;
    QWidget* leer_;
    QPointer<EmptyState> leerText_;
    // Values for the kind of an entry. They select the branch in zeileZeigen and keep rows of
    // different kinds apart when rows are reused.
    enum { kKreise, kListe, kKopf, kModul };
    SichtListe* liste_;
};

// ---- Detail --------------------------------------------------------------------------------

namespace {

// The list of an ordinary checklist; keys go to the screen.
class PunktListe : public QWidget {
public:
    PunktListe(ChecklistenScreen& screen, QWidget* parent) : QWidget(parent), screen_(screen) {
        setObjectName(QStringLiteral("check-punkte"));
        // StrongFocus accepts focus by click as well as by Tab; without it the arrow keys would
        // not reach this widget.
        setFocusPolicy(Qt::StrongFocus);
    }
    QString listeId;

protected:
    // The list is found by its id on each key press, so no reference to a checklist is held
    // between builds. The loop ends as soon as the screen has handled the key, because the screen
    // may have changed state by then.
    void keyPressEvent(QKeyEvent* e) override {
        const Production* p = screen_.state().currentProduction();
        if (p)
            for (const Checklist& l : p->checklists)
                if (l.id == listeId && screen_.listenTaste(e, l)) return;
        // Keys the screen doesn't use go to the base class, which lets them travel on to the
        // parent.
        QWidget::keyPressEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override {
        setFocus(Qt::MouseFocusReason);
        QWidget::mousePressEvent(e);
    }

private:
    ChecklistenScreen& screen_;
};

}  // namespace

class Detail : public QWidget {
public:
    // Takes the list's id and whether it is an equipment check, and lays out the matching body: a
    // table with a selection bar, or a scrolled column of items. Progress, title and button texts
    // stay blank until zeigen is called, which the screen does right after creating the pane.
    Detail(ChecklistenScreen& screen, const Checklist& liste, QWidget* parent)
        : QWidget(parent), screen_(screen), listeId_(liste.id), geraete_(istGeraeteCheck(liste.type)) {
        setObjectName(QStringLiteral("check-detail"));
        const AppLocalizations& t = AppLocalizations::of(&screen);
        auto* spalte = new QVBoxLayout(this);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(0);
        kopf_ = new QWidget(this);
        kopf_->setObjectName(QStringLiteral("check-detail-kopf"));
        auto* kv = new QVBoxLayout(kopf_);
        kv->setContentsMargins(16, 10, 16, 10);
        kv->setSpacing(6);
        titelZeile_ = new QHBoxLayout;
        titelZeile_->setSpacing(8);
        titel_ = new EditierbarerTitel(kopf_);
        // The new title goes to the app state under the list's id; the widget doesn't change the
        // checklist itself.
        titel_->bestaetigt = [this](const QString& text) { ops::renameChecklist(screen_.state(), listeId_, text); };
        titelZeile_->addWidget(titel_, 1);
        kv->addLayout(titelZeile_);
        teile_ = new QWidget(kopf_);
        auto* fl = new FliessLayout(teile_, 8, 6);
        fl->setContentsMargins(0, 0, 0, 0);
        kv->addWidget(teile_);
        pille_ = new QLabel(teile_);
        pille_->setObjectName(QStringLiteral("check-fortschritt"));
        fl->addWidget(pille_);
        if (geraete_) {
            gruppieren_ = new QPushButton(teile_);
            gruppieren_->setObjectName(QStringLiteral("check-gruppieren"));
            // One button serves both ways: it starts the selection and, once that is on, cancels
            // it. Its look is switched in zeigen.
            QObject::connect(gruppieren_, &QPushButton::clicked, gruppieren_, [this] { screen_.auswahlModus(!screen_.selectionMode()); });
            fl->addWidget(gruppieren_);
        }
        auto* pdf = new IoButton(ic::picture_as_pdf, QStringLiteral("PDF"), {}, true, [this] { screen_.pdfExport(listeId_); }, teile_);
        pdf->setObjectName(QStringLiteral("check-pdf"));
        fl->addWidget(pdf);
        if (geraete_) {
            gruppenMenue_ = new QToolButton(teile_);
            gruppenMenue_->setObjectName(QStringLiteral("check-gruppen"));
            gruppenMenue_->setToolTip(t.waehle(QStringLiteral("Gruppen"), QStringLiteral("Groups")));
            gruppenMenue_->setPopupMode(QToolButton::InstantPopup);
            gruppenMenue_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            gruppenMenue_->setIcon(alsQIcon(ic::groups, akzent(), 14));
            auto* menue = new QMenu(gruppenMenue_);
            // Grouping by position is offered for fixtures alone. Other equipment lists get the
            // automatic choice and none.
            const bool fixture = liste.type == u"fixture";
            struct Wahl {
                QString wert, schluessel, label, erklaerung;
            };
            // The first field is the value stored in the checklist, the second the suffix of the
            // object name. They differ for the automatic choice, which is stored as an empty
            // string.
            QList<Wahl> wahlen = {{QString(), QStringLiteral("auto"), t.waehle(QStringLiteral("Automatisch"), QStringLiteral("Automatic")),
                                   fixture ? t.waehle(QStringLiteral("Gleiche Bezeichnung zusammen, den Rest nach Ort"),
                                                      QStringLiteral("Same name together, the rest by position"))
                                           : QString()}};
            if (fixture)
                wahlen << Wahl{QStringLiteral("ort"), QStringLiteral("ort"), t.waehle(QStringLiteral("Nach Ort"), QStringLiteral("By position")),
                               t.waehle(QStringLiteral("Für den Rundgang: was an einem Ort steht"), QStringLiteral("For the walk-round: what is in one place"))};
            wahlen << Wahl{QStringLiteral("aus"), QStringLiteral("aus"), t.waehle(QStringLiteral("Keine"), QStringLiteral("None")),
                           t.waehle(QStringLiteral("Nur deine eigenen Gruppen"), QStringLiteral("Only your own groups"))};
            for (const Wahl& w : wahlen) {
                QAction* a = menue->addAction(w.erklaerung.isEmpty() ? w.label : w.label + u'\n' + w.erklaerung);
                a->setObjectName(QStringLiteral("check-gruppen-") + w.schluessel);
                a->setCheckable(true);
                a->setData(w.wert);
                const QString wert = w.wert;
                // The handler only stores the value. The text of the menu button and the tick
                // follow from the checklist when zeigen runs again.
                QObject::connect(a, &QAction::triggered, menue, [this, wert] { ops::checklisteGruppierung(screen_.state(), listeId_, wert); });
                // The list pairs each stored value with its action for setting the ticks; the hash
                // below finds the label for a value and also tells which values are valid in this
                // menu.
                wahlAktionen_ << std::make_pair(w.wert, a);
                wahlLabels_.insert(w.wert, w.label);
            }
            gruppenMenue_->setMenu(menue);
            fl->addWidget(gruppenMenue_);
        }
        auto* zurueck = new QPushButton(alsQIcon(ic::restart_alt, leise(), 14), t.waehle(QStringLiteral("Alle zurücksetzen"), QStringLiteral("Reset all")), teile_);
        zurueck->setObjectName(QStringLiteral("check-zuruecksetzen"));
        // Every tick of the list goes at once, and the button stands elsewhere in each
        // language: with ticks to lose, it asks first.
        QObject::connect(zurueck, &QPushButton::clicked, zurueck, [this, zurueck] {
            // The checklist is searched at the time of the click, as it may have been changed or
            // deleted since the pane was built. If it is gone, nothing happens.
            AppState& s = screen_.state();
            const Production* p = s.currentProduction();
            const Checklist* l = nullptr;
            if (p)
                for (const Checklist& c : p->checklists)
                    if (c.id == listeId_) l = &c;
            if (!l) return;
            const int erledigt = int(std::count_if(l->items.begin(), l->items.end(), [](const ChecklistItem& i) { return i.done; }));
            // With no ticks there is nothing to lose, so no question is asked.
            if (erledigt == 0) return;
            const AppLocalizations& t = AppLocalizations::of(zurueck);
            const QString nachricht = t.anzahl(erledigt, QStringLiteral("Der Haken in „%2“ wird entfernt. Die Einträge bleiben."),
                                               QStringLiteral("Alle %1 Haken in „%2“ werden entfernt. Die Einträge bleiben."),
                                               QStringLiteral("The tick in “%2” is cleared. The items stay."),
                                               QStringLiteral("All %1 ticks in “%2” are cleared. The items stay."))
                                          .arg(l->name);
            // The callback gets its own copy of the id and refers to the app state directly. It
            // doesn't need this pane, which a rebuild might have replaced while the question was
            // open.
            showConfirmDeleteDialog(zurueck, ic::restart_alt, nachricht, [&s, id = listeId_] { ops::resetChecklist(s, id); },
                                    t.waehle(QStringLiteral("Alle zurücksetzen?"), QStringLiteral("Reset all?")),
                                    t.waehle(QStringLiteral("Zurücksetzen"), QStringLiteral("Reset")));
        });
        fl->addWidget(zurueck);
        spalte->addWidget(kopf_);
        auto* linie = new QFrame(this);
        linie->setFrameShape(QFrame::HLine);
        spalte->addWidget(linie);

        if (geraete_) {
            auto* koerper = new QWidget(this);
            auto* kl = new QVBoxLayout(koerper);
            kl->setContentsMargins(0, 0, 0, 0);
            tabelle_ = new PlanTabelle(screen, koerper);
            kl->addWidget(tabelle_);
            spalte->addWidget(koerper, 1);
            // The bar is a child of the body but not part of its layout, so it floats above the
            // table and takes no room from it. Its place therefore has to be computed by
            // leisteLegen.
            leiste_ = new QFrame(koerper);
            leiste_->setObjectName(QStringLiteral("check-auswahl-leiste"));
            leiste_->setStyleSheet(QStringLiteral("QFrame#check-auswahl-leiste{background:#185FA5;border-radius:10px}QLabel{color:white}"));
            auto* ll = new QHBoxLayout(leiste_);
            ll->setContentsMargins(14, 8, 8, 8);
            auto* sym = new QLabel(leiste_);
            sym->setPixmap(alsQIcon(ic::groups, Qt::white, 16).pixmap(16, 16));
            leisteText_ = new QLabel(leiste_);
            leisteText_->setObjectName(QStringLiteral("check-auswahl-text"));
            erstellen_ = new QPushButton(alsQIcon(ic::folder, akzent(), 14), t.waehle(QStringLiteral("Gruppe erstellen"), QStringLiteral("Create a group")), leiste_);
            erstellen_->setObjectName(QStringLiteral("check-gruppe-erstellen"));
            erstellen_->setStyleSheet(QStringLiteral("QPushButton{background:white;color:#185FA5;border-radius:8px;padding:4px 10px}"));
            QObject::connect(erstellen_, &QPushButton::clicked, erstellen_, [this] { screen_.gruppenNameDialog(listeId_); });
            ll->addWidget(sym);
            ll->addWidget(leisteText_, 1);
            ll->addWidget(erstellen_);
            leiste_->hide();
            // The body can change its height while the pane keeps its size, for example when the
            // header wraps onto more lines. The filter catches that and moves the bar along.
            koerper->installEventFilter(this);
            koerper_ = koerper;
        } else {
            auto* scroll = new QScrollArea(this);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidgetResizable(true);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // Created without a parent because QScrollArea::setWidget takes ownership below.
            punkte_ = new PunktListe(screen, nullptr);
            punkte_->listeId = liste.id;
            auto* pl = new QVBoxLayout(punkte_);
            pl->setContentsMargins(16, 12, 16, 12);
            pl->setSpacing(6);
            neu_ = new NeuerPunkt(screen, punkte_);
            neu_->setListe(liste.id);
            pl->addWidget(neu_);
            // The stretch takes up the spare height, so a short list stays at the top instead of
            // spreading out.
            pl->addStretch(1);
            // Rows are kept by item id. When the items change, zeigen hands over the new ids and
            // then fills each row, and the widgets of items that remain don't have to be looked up
            // by position.
            zeilen_ = std::make_unique<IdListe<PunktZeile>>(
                pl, [this](const QString&) { return new PunktZeile(screen_, punkte_); }, [](PunktZeile*, const QString&) {});
            scroll->setWidget(punkte_);
            spalte->addWidget(scroll, 1);
        }
    }

    QString listeId() const { return listeId_; }
    // A title being typed is stored before the detail gives way to another entry.
    void titelFestlegen() { titel_->festlegen(); }

    // Writes the current state of the list into the existing widgets. It runs on each build while
    // this list is chosen, so it must be able to run repeatedly without creating anything twice.
    void zeigen(const Checklist& l, const Production& p) {
        const AppLocalizations& t = AppLocalizations::of(&screen_);
        titel_->setTitel(l.name);
        const auto [erledigt, gesamt] = screen_.stand(p, l);
        const double anteil = gesamt > 0 ? double(erledigt) / gesamt : 0;
        const bool fertig = anteil >= 1;
        const QString zahl = QStringLiteral("%1 / %2").arg(erledigt).arg(gesamt) + t.waehle(QStringLiteral(" erledigt"), QStringLiteral(" done"));
        // The percentage is cut, not rounded: 2 of 3 gives 66, and 199 of 200 gives 99 rather than
        // 100. A complete list shows a check mark in place of the percentage.
        pille_->setText(fertig ? QStringLiteral("✓  ") + zahl : QString::number(int(100 * anteil)) + QStringLiteral("%  ") + zahl);
        const QColor f = fertig ? gruen() : akzent();
        pille_->setStyleSheet(QStringLiteral("QLabel{background:rgba(%1,%2,%3,35);color:%4;border-radius:10px;padding:3px 10px;font-size:12px;font-weight:600}")
                                  .arg(f.red())
                                  .arg(f.green())
                                  .arg(f.blue())
                                  .arg(fertig ? gruen().name() : AppTheme::aktuell().text.name()));
        if (gruppieren_) {
            const bool an = screen_.selectionMode();
            gruppieren_->setIcon(alsQIcon(an ? ic::close : ic::groups, an ? QColor(Qt::white) : akzent(), 14));
            gruppieren_->setText(an ? t.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")) : t.waehle(QStringLiteral("Gruppieren"), QStringLiteral("Group")));
            gruppieren_->setStyleSheet(an ? QStringLiteral("QPushButton{background:#185FA5;color:white;border-radius:6px;padding:3px 10px}") : QString());
        }
        if (gruppenMenue_) {
            QString wert = l.gruppierung;
            // A stored value this menu doesn't offer is shown as automatic, such as "ort" in a
            // list that isn't for fixtures. Just the local copy is cleared; the checklist keeps
            // its value.
            if (!wahlLabels_.contains(wert)) wert.clear();
            // The actions aren't in an exclusive group, so each one is set here, which leaves a
            // single tick on the matching value.
            for (const auto& [w, a] : std::as_const(wahlAktionen_)) a->setChecked(w == wert);
            gruppenMenue_->setText(t.waehle(QStringLiteral("Gruppen"), QStringLiteral("Groups")) + QStringLiteral(": ") + wahlLabels_.value(wert));
        }
        if (tabelle_) {
            // The bar is refreshed after the table so that it is raised above whatever the table
            // has just shown.
            tabelle_->zeigen(l, p);
            leisteZeigen();
        } else {
            // The ids have to be matched first: that call makes sure of a row for each item, and
            // the loop after it uses the returned row without a check.
            QStringList ids;
            for (const ChecklistItem& i : l.items) ids << i.id;
            zeilen_->abgleichen(ids);
            for (const ChecklistItem& i : l.items) zeilen_->zeile(i.id)->zeigen(l.id, i);
        }
    }

    PlanTabelle* tabelle() const { return tabelle_; }

protected:
    // A new width can move the header parts between the two layouts, and the floating bar has to
    // follow the body. Both helpers are cheap enough to run on each step of a resize.
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        kopfLegen();
        leisteLegen();
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        // koerper_ stays null for an ordinary list, so the comparison fails there and the event
        // just passes through.
        if (o == koerper_ && e->type() == QEvent::Resize) leisteLegen();
        return QWidget::eventFilter(o, e);
    }

private:
    // At or above 780 (equipment check) or 600 the parts follow the title in its row;
    // below, they wrap under it.
    void kopfLegen() {
        const bool breit = width() >= (geraete_ ? 780 : 600);
        // Moving widgets between layouts triggers new layout work, so it is done only when the
        // threshold is crossed. breit_ is empty before the first resize and equals neither true
        // nor false, so the first call goes through in both cases.
        if (breit == breit_) return;
        breit_ = breit;
        auto* kv = static_cast<QVBoxLayout*>(kopf_->layout());
        if (breit) {
            // The parts leave one layout before they enter the other, since a widget may belong to
            // just one at a time.
            kv->removeWidget(teile_);
            titelZeile_->addWidget(teile_, 0);
        } else {
            titelZeile_->removeWidget(teile_);
            kv->addWidget(teile_);
        }
    }
    // Used for equipment checks alone, where the bar and its children exist. It shows the bar
    // during selection and adapts its text to the number of chosen entries.
    void leisteZeigen() {
        const AppLocalizations& t = AppLocalizations::of(&screen_);
        const int n = int(screen_.selectedKeys().size());
        leiste_->setVisible(screen_.selectionMode());
        leisteText_->setText(n == 0 ? t.waehle(QStringLiteral("Einträge antippen zum Auswählen"), QStringLiteral("Tap entries to select"))
                                    : QString::number(n) + t.waehle(QStringLiteral(" ausgewählt"), QStringLiteral(" selected")));
        // A group needs at least two entries, so the button stays away for none or one.
        erstellen_->setVisible(n >= 2);
        // The new text or the button can change the height the bar asks for, so its place is
        // computed again.
        leisteLegen();
    }
    void leisteLegen() {
        // Returns early for ordinary lists, and also during construction, when a resize could
        // arrive before both widgets exist.
        if (!leiste_ || !koerper_) return;
        const int h = leiste_->sizeHint().height();
        // Keeps a margin of 16 at the left, right and bottom. In a body of 500 by 600 with a bar
        // 40 high this gives x 16, y 544 and width 468. The lower bound of 0 prevents a negative
        // width in a body narrower than 32.
        leiste_->setGeometry(16, koerper_->height() - 16 - h, std::max(0, koerper_->width() - 32), h);
        leiste_->raise();
    }

    ChecklistenScreen& screen_;
    QString listeId_;
    // Fixed when the pane is created; it decides which of the pointers below are set and which
    // stay null.
    bool geraete_;
    // Whether the parts sit beside the title; empty until the first resize.
    std::optional<bool> breit_;
    QWidget* kopf_;
    QHBoxLayout* titelZeile_;
    EditierbarerTitel* titel_;
    QWidget* teile_;
    QLabel* pille_;
    // This button, the group menu, the table, the body and the bar with its children exist for
    // equipment checks and are null otherwise. For punkte_, neu_ and zeilen_ it is the other way
    // round.
    QPushButton* gruppieren_ = nullptr;
    QToolButton* gruppenMenue_ = nullptr;
    QList<std::pair<QString, QAction*>> wahlAktionen_;
    QHash<QString, QString> wahlLabels_;
    PlanTabelle* tabelle_ = nullptr;
    QWidget* koerper_ = nullptr;
    QFrame* leiste_ = nullptr;
    QLabel* leisteText_ = nullptr;
    QPushButton* erstellen_ = nullptr;
    PunktListe* punkte_ = nullptr;
    NeuerPunkt* neu_ = nullptr;
    std::unique_ptr<IdListe<PunktZeile>> zeilen_;
};

}  // namespace checklisten

// ---- The screen ------------------------------------------------------------------------------

ChecklistenScreen::ChecklistenScreen(AppState& state, QWidget* parent) : StandAnsicht(parent), state_(state) {
    setObjectName(QStringLiteral("checklisten-screen"));
    // The order of the two pages matters: index 0 is the notice for a missing production and index
    // 1 the real screen, and aufbauen switches by these numbers.
    stapel_ = new QStackedLayout(this);
    keineProduktion_ = new QLabel(this);
    keineProduktion_->setAlignment(Qt::AlignCenter);
    stapel_->addWidget(keineProduktion_);
    auto* haupt = new QWidget(this);
    auto* zeile = new QHBoxLayout(haupt);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(0);
    seitenleiste_ = new Seitenleiste(*this, haupt);
    zeile->addWidget(seitenleiste_);
    auto* regel = new QFrame(haupt);
    regel->setFrameShape(QFrame::VLine);
    zeile->addWidget(regel);
    rechts_ = new QWidget(haupt);
    rechtsLayout_ = new QVBoxLayout(rechts_);
    rechtsLayout_->setContentsMargins(0, 0, 0, 0);
    zeile->addWidget(rechts_, 1);
    stapel_->addWidget(haupt);
    // Gives the sidebar a width before the first resize event arrives.
    seitenleiste_->setFixedWidth(seitenleisteBreite(width()));
    // The screen follows these three kinds of change. Content that depends on another kind would
    // need that kind added here to stay current.
    folgen(&state_, &AppState::changed, Aenderung::Produktion | Aenderung::Auswahl | Aenderung::Einstellungen);
}

ChecklistenScreen::~ChecklistenScreen() = default;

// A null pointer stands for no session. inSitzung checks for it before the pointer is used.
void ChecklistenScreen::setSitzung(SyncService* sitzung) { sitzung_ = sitzung; }

// From a width of 760 the sidebar has a fixed 280. Below that it takes 38 percent, cut to a whole
// number, but at least 190: a width of 610 gives 231, and 400 would give 152 and is raised to 190.
int ChecklistenScreen::seitenleisteBreite(int breite) { return breite >= 760 ? 280 : std::max(190, int(breite * 0.38)); }

void ChecklistenScreen::resizeEvent(QResizeEvent* e) {
    StandAnsicht::resizeEvent(e);
    seitenleiste_->setFixedWidth(seitenleisteBreite(width()));
}

// Brings the whole screen in line with the app state and may run any number of times. Without a
// production it shows the notice and leaves the rest untouched.
void ChecklistenScreen::aufbauen() {
    const AppLocalizations& t = AppLocalizations::of(this);
    const Production* p = state_.currentProduction();
    if (!p) {
        keineProduktion_->setText(t.waehle(QStringLiteral("Keine Produktion"), QStringLiteral("No production")));
        stapel_->setCurrentIndex(0);
        return;
    }
    stapel_->setCurrentIndex(1);
    // The cached rows come from the production as it was at the last build, so they are dropped
    // before anything asks for progress again.
    zeilenImBau_.clear();
    // A choice whose target is gone is dropped.
    if (selectedId_.startsWith(QStringLiteral("module:"))) {
        // A module has to exist and still be marked for the checklists. Removing it in the sidebar
        // clears the mark, and its panel then closes through this check.
        const bool da = std::any_of(p->customModules.cbegin(), p->customModules.cend(), [&](const CustomModule& m) {
            return QStringLiteral("module:") + m.id == selectedId_ && m.inChecklists;
        });
        if (!da) selectedId_.clear();
    } else if (!selectedId_.isEmpty() && selectedId_ != kAktiveKreise &&
               std::none_of(p->checklists.cbegin(), p->checklists.cend(), [&](const Checklist& l) { return l.id == selectedId_; })) {
        selectedId_.clear();
    }
    // The sidebar reads the chosen id for its highlight, so it comes after the cleanup above. Rows
    // and pane share the cached equipment rows during the build.
    seitenleiste_->zeigen(*p);
    rechtsAufbauen(*p);
}

// Finds what the chosen id refers to, replaces the pane's widget if it is of another sort, and
// then passes the current data to it. Keeping the widget where possible preserves the scroll
// position, the focus and text being typed.
void ChecklistenScreen::rechtsAufbauen(const Production& p) {
    const Checklist* liste = nullptr;
    const CustomModule* modul = nullptr;
    QString art = QStringLiteral("leer");
    if (selectedId_ == kAktiveKreise) {
        art = QStringLiteral("kreise");
    } else if (selectedId_.startsWith(QStringLiteral("module:"))) {
        for (const CustomModule& m : p.customModules)
            if (QStringLiteral("module:") + m.id == selectedId_) modul = &m;
        // The module's header is written once at creation and has no refresh of its own. Title and
        // department are therefore part of the key, and changing either builds the panel anew.
        if (modul) art = selectedId_ + u'|' + modul->title + u'|' + modul->gewerk;
    } else if (!selectedId_.isEmpty()) {
        for (const Checklist& l : p.checklists)
            if (l.id == selectedId_) {
                liste = &l;
                break;
            }
        // The id is enough here, because Detail::zeigen refreshes the name and progress of an
        // existing pane. Renaming a list doesn't rebuild it.
        if (liste) art = QStringLiteral("liste:") + liste->id;
    }
    const AppLocalizations& t = AppLocalizations::of(this);
    const QString sprache = t.istEnglisch() ? QStringLiteral("|en") : QStringLiteral("|de");
    // The language is part of the key since many texts are set in constructors. The second
    // condition covers the first build and a widget that has been destroyed in the meantime.
    if (art + sprache != rechtsArt_ || !rechtsInhalt_) {
        rechtsArt_ = art + sprache;
        // Deleting a widget also takes it out of its layout, and deleting null is harmless on the
        // first build.
        delete rechtsInhalt_;
        QWidget* neu = nullptr;
        if (art == u"kreise") {
            neu = new KreisePanel(rechts_);
        } else if (modul) {
            const QColor farbe = gewerkFarbeOderAkzent(modul->gewerk);
            neu = new QWidget(rechts_);
            neu->setObjectName(QStringLiteral("modul-panel"));
            auto* sp = new QVBoxLayout(neu);
            sp->setContentsMargins(0, 0, 0, 0);
            auto* kopf = new QWidget(neu);
            auto* kl = new QHBoxLayout(kopf);
            kl->setContentsMargins(16, 12, 16, 12);
            auto* kachel = new IconKachel(_iconFor(modul->type), 32, 8, 18, kopf);
            kachel->setFarbe(farbe, 0.18);
            auto* titel = new QLabel(modul->title.isEmpty() ? QStringLiteral("(Modul)") : modul->title, kopf);
            titel->setObjectName(QStringLiteral("modul-panel-titel"));
            titel->setStyleSheet(QStringLiteral("QLabel{font-weight:700;font-size:15px}"));
            auto* pille = new QLabel(gewerkLabel(t, modul->gewerk) + t.waehle(QStringLiteral(" · Modul"), QStringLiteral(" · module")), kopf);
            pille->setStyleSheet(QStringLiteral("QLabel{background:%1;color:white;border-radius:9px;padding:2px 8px;font-size:11px}").arg(farbe.name()));
            kl->addWidget(kachel);
            kl->addWidget(titel, 1);
            kl->addWidget(pille);
            sp->addWidget(kopf);
            auto* scroll = new QScrollArea(neu);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidgetResizable(true);
            // The scroll area takes ownership of the view, so no parent is passed.
            scroll->setWidget(new CustomModuleView(state_, modul->id, farbe, true));
            sp->addWidget(scroll, 1);
        } else if (liste) {
            neu = new Detail(*this, *liste, rechts_);
        } else {
            neu = EmptyState::zweisprachig(ic::checklist, QStringLiteral("Checkliste auswählen"), QStringLiteral("Select checklist"),
                                           QStringLiteral("Oder erstelle eine neue aus den Vorlagen"),
                                           QStringLiteral("Or create a new one from the templates"), nullptr, rechts_);
            neu->setObjectName(QStringLiteral("checklisten-auswahl-leer"));
        }
        rechtsInhalt_ = neu;
        rechtsLayout_->addWidget(neu);
    }
    if (auto* k = qobject_cast<KreisePanel*>(rechtsInhalt_.data())) k->zeigen(p);
    // Detail has no Q_OBJECT macro, so qobject_cast can't identify it; dynamic_cast does. The
    // refresh runs for a new pane as well as for a kept one.
    if (liste)
        if (auto* d = dynamic_cast<Detail*>(rechtsInhalt_.data())) d->zeigen(*liste, p);
}

// Computes the rows of one kind of equipment once per build. Three lists of the same kind in the
// sidebar and the open pane thus share a single result. The reference points into the cache, which
// the next build empties, so callers should use it at once and not store it.
const QList<CheckZeile>& ChecklistenScreen::zeilenFuer(const Production& p, const QString& kind) {
    auto it = zeilenImBau_.find(kind);
    if (it == zeilenImBau_.end()) it = zeilenImBau_.insert(kind, checkZeilen(p, kind, AppLocalizations::of(this)));
    return it.value();
}

// Gives ticked and total entries. Equipment checks are counted against the rows derived from the
// production, ordinary lists have no such rows and pass null. Sidebar and pane both call this, so
// their figures agree.
std::pair<int, int> ChecklistenScreen::stand(const Production& p, const Checklist& liste) {
    return istGeraeteCheck(liste.type) ? checkStand(zeilenFuer(p, liste.type), liste) : checkStand(nullptr, liste);
}

// ---- Choice and selection ---------------------------------------------------------------

void ChecklistenScreen::titelFestlegen() {
    // Does nothing when the pane shows something other than a checklist.
    if (auto* d = dynamic_cast<Detail*>(rechtsInhalt_.data())) d->titelFestlegen();
}

void ChecklistenScreen::listeWaehlen(const QString& id) {
    // Must come before the new choice is set: the rebuild that follows deletes the pane and with
    // it the text field holding the unsaved title.
    titelFestlegen();
    selectedId_ = id;
    // The selected keys belong to the list that was open, so they must not carry over to the next
    // one.
    selectionMode_ = false;
    selectedKeys_.clear();
    neuAufbauen();
}

// Chooses the circuits or a module. The selection is left as it is, since going back to a
// checklist by its sidebar row runs through listeWaehlen, which clears it.
void ChecklistenScreen::anderesWaehlen(const QString& id) {
    titelFestlegen();
    selectedId_ = id;
    neuAufbauen();
}

void ChecklistenScreen::auswahlModus(bool an) {
    selectionMode_ = an;
    // Leaving the mode forgets the keys; entering it keeps what is already selected.
    if (!an) selectedKeys_.clear();
    neuAufbauen();
}

void ChecklistenScreen::auswaehlenUmschalten(const QString& schluessel) {
    selectionMode_ = true;
    // removeOne reports whether it found the key, so one call both removes and tests. With a and b
    // selected, switching b leaves a, and switching c then gives a and c. The mode stays on even
    // when the last key goes.
    if (!selectedKeys_.removeOne(schluessel)) selectedKeys_ << schluessel;
    neuAufbauen();
}

void ChecklistenScreen::zuklappen(const QString& blockSchluessel) {
    // An unknown block counts as open, because value returns false for it, so the first call folds
    // it.
    collapsed_[blockSchluessel] = !collapsed_.value(blockSchluessel);
    neuAufbauen();
}

// Handles Escape and the up and down arrows for an ordinary list. The return value tells the
// caller whether the key was used; if not, it is passed on.
bool ChecklistenScreen::listenTaste(QKeyEvent* e, const Checklist& liste) {
    if (e->type() != QEvent::KeyPress) return false;
    // Group headings can't be selected, so the cursor counts positions in this reduced list and
    // not in the checklist's items. With nothing selectable no key is handled, Escape included.
    QStringList waehlbar;
    for (const ChecklistItem& i : liste.items)
        if (!istGruppenKopf(i)) waehlbar << i.id;
    if (waehlbar.isEmpty()) return false;
    if (e->key() == Qt::Key_Escape) {
        auswahlModus(false);
        return true;
    }
    if (e->key() != Qt::Key_Down && e->key() != Qt::Key_Up) return false;
    // The kept cursor may lie beyond a shorter list chosen since.
    const int alt = std::clamp(cursorIndex_, 0, int(waehlbar.size()) - 1);
    // The cursor stops at both ends instead of wrapping. With 5 entries and a kept cursor of 7,
    // the old position becomes 4; Up then leads to 3, while Down stays at 4.
    const int neu = std::clamp(alt + (e->key() == Qt::Key_Down ? 1 : -1), 0, int(waehlbar.size()) - 1);
    selectionMode_ = true;
    if (e->modifiers() & Qt::ShiftModifier) {
        // Shift extends the selection. If it is empty, the entry the cursor stood on is taken in
        // as the start, so Shift+Down from position 1 selects 1 and 2. Moving back with Shift adds
        // entries but doesn't drop any.
        if (selectedKeys_.isEmpty()) selectedKeys_ << waehlbar[alt];
        if (!selectedKeys_.contains(waehlbar[neu])) selectedKeys_ << waehlbar[neu];
    } else {
        // Without Shift the new entry replaces the whole selection.
        selectedKeys_ = {waehlbar[neu]};
    }
    cursorIndex_ = neu;
    neuAufbauen();
    return true;
}

// ---- Ticks and the session ---------------------------------------------------------------

bool ChecklistenScreen::inSitzung() const { return sitzung_ && (sitzung_->isHost || sitzung_->zielAdresse); }

void ChecklistenScreen::sendeHaken(const QString& listeId, const QString& itemId, bool done) {
    // Outside a session the tick stays local. The callers don't have to test for a session
    // themselves.
    if (inSitzung()) sitzung_->sendChecklistToggle(listeId, itemId, done);
}

void ChecklistenScreen::punktUmschalten(const QString& listeId, const QString& itemId) {
    // The local change comes first, then the result is read back and sent. What goes out is the
    // new state and not a request to flip, so the other side doesn't need the same starting state.
    ops::toggleChecklistItem(state_, listeId, itemId);
    // Saves the lookup of the new state when there is no one to send it to.
    if (!inSitzung()) return;
    if (const std::optional<bool> done = ops::checklistItemDone(state_, listeId, itemId)) sendeHaken(listeId, itemId, *done);
}

void ChecklistenScreen::planUmschalten(const QString& listeId, const QString& zeilenSchluessel) {
    // The table knows a row by its key, but a tick travels under the id of the checklist item. The
    // operation returns that item, and if it returns none, nothing is sent.
    if (const std::optional<ChecklistItem> e = ops::planCheckUmschalten(state_, listeId, zeilenSchluessel)) sendeHaken(listeId, e->id, e->done);
}

void ChecklistenScreen::planAlleSetzen(const QString& listeId, const QStringList& schluessel, bool done) {
    // Each item returned by the operation is sent as a message of its own, with the state it has
    // now.
    for (const ChecklistItem& e : ops::planCheckAlleSetzen(state_, listeId, schluessel, done)) sendeHaken(listeId, e.id, e.done);
}

}  // namespace kulisso
