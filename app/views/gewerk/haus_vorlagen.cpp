/*
 * Shows how many templates a department list has and lets the user save, insert and delete them in
 * a dialog. The templates stay in the shared app state; the button and the dialog's content hold a
 * reference to it, the kind of list and the noun for its items. A change signal from the state
 * makes the button recount and the open content rebuild its rows. Overwriting and deleting first
 * ask, and the work is done in the callback that brings the answer. An insertion is judged by the
 * list's length before and after.
 */
#include "views/gewerk/haus_vorlagen.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "views/dialoge/app_dialog.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/icons.h"
#include "views/knoepfe/knoepfe.h"
#include "views/knoepfe/primary_button.h"
#include "views/stil/theme.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QtMath>

namespace kulisso {

namespace {

constexpr quint32 kVorlagenAkzent = 0xFF185FA5;
// Icon and text size of the button. `sizeHint` measures with them and `malen` draws with them, so
// both have to use the same values or the text no longer fits.
constexpr int kVorlagenIcon = 15;
constexpr qreal kVorlagenText = 12;

// Looked up at each call, so the button and a newly opened dialog carry the same words in the
// language set at that moment.
QString vorlagenTitel(const QObject* kontext) {
    return AppLocalizations::of(kontext).waehle(QStringLiteral("Haus-Vorlagen"), QStringLiteral("House templates"));
}

// The dialog's content: the name field with the save button, then one row per template
// (or the hint that there are none). It reads the names afresh on every rebuild.
class VorlagenInhalt : public QWidget {
public:
    VorlagenInhalt(AppState& state, const QString& art, const QString& label)
        : state_(state), art_(art), label_(label) {
        const AppLocalizations& l = AppLocalizations::of(this);
        auto* spalte = new QVBoxLayout(this);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(0);
        auto* oben = new QHBoxLayout;
        oben->setSpacing(8);
        name_ = new QLineEdit(this);
        name_->setObjectName(QStringLiteral("vorlage-name"));
        name_->setPlaceholderText(
            l.waehle(QStringLiteral("Name (z. B. Großes Haus)"), QStringLiteral("Name (e.g. Main house)")));
        name_->setFont(schrift(13));
        name_->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: 8px;"
                                            " padding: 6px 8px; }")
                                 .arg(gewerkFarbe(0xFFEFEDE8, 0xFF2C2C2A).name(),
                                      gewerkFarbe(0xFFD8D5CF, 0xFF3A3A38).name()));
        oben->addWidget(name_, 1);
        auto* speichern = new PrimaryButton(
            ic::save, l.waehle(QStringLiteral("Aktuelle Liste speichern"), QStringLiteral("Save current list")),
            [this] { this->speichern(); }, this);
        speichern->setObjectName(QStringLiteral("vorlage-speichern"));
        oben->addWidget(speichern);
        // Enter in the field saves just as the button does, including the question before an
        // overwrite.
        connect(name_, &QLineEdit::returnPressed, this, [this] { this->speichern(); });
        spalte->addLayout(oben);
        spalte->addSpacing(12);
        // Has to exist before `neuAufbauen` at the end of the constructor, which fills it.
        zeilen_ = new QVBoxLayout;
        zeilen_->setSpacing(0);
        spalte->addLayout(zeilen_);
        neuAufbauen();
    }

    // Empties the row layout and fills it again from the store. It runs at construction, after a
    // save or a delete and on each change signal while the dialog is open, so one action may cause
    // more than one rebuild; every run starts from nothing and the result is the same.
    void neuAufbauen() {
        while (QLayoutItem* it = zeilen_->takeAt(0)) {
            if (QWidget* w = it->widget()) {
                // Later: the click that asked for this rebuild may still be running in it.
                w->hide();
                // Detached at once, so the old row is no longer a child of this content while its
                // deletion waits for the event loop.
                w->setParent(nullptr);
                w->deleteLater();
            }
            // `takeAt` hands the layout item to the caller, and the item does not own its widget:
            // the two are freed separately.
            delete it;
        }
        const AppLocalizations& l = AppLocalizations::of(this);
        const QStringList namen = state_.templateNames(art_);
        if (namen.isEmpty()) {
            auto* leer = new ThemaLabel(
                l.waehle(QStringLiteral("Noch keine Vorlagen. Speichere die aktuelle Liste oben unter einem Namen."),
                         QStringLiteral("No templates yet. Save the current list above under a name.")),
                0xFF8E8D88, 0xFF5F5E5A, this);
            leer->setObjectName(QStringLiteral("vorlagen-leer"));
            leer->setFont(schrift(12));
            leer->setWordWrap(true);
            leer->setContentsMargins(0, 8, 0, 8);
            // The hint sits in the row layout too, so the next rebuild clears it away like any
            // row.
            zeilen_->addWidget(leer);
        }
        for (int i = 0; i < namen.size(); ++i) zeilen_->addWidget(zeile(namen[i], i));
        // Shown now, not on the layout's next turn: the dialog measures them at once.
        for (int i = 0; i < zeilen_->count(); ++i)
            if (QWidget* w = zeilen_->itemAt(i)->widget(); w && isVisible()) w->show();
        // During construction the content is still its own window, so the cast gives null and no
        // dialog is told. Later rebuilds reach the dialog around it.
        if (auto* d = qobject_cast<AppDialog*>(window())) d->inhaltGeaendert();
    }

    QLineEdit* name_;

private:
    // `index` serves only the object name. The buttons carry the template's name, so they do not
    // depend on the row's position when the list has changed.
    QWidget* zeile(const QString& name, int index) {
        const AppLocalizations& l = AppLocalizations::of(this);
        auto* z = new QWidget(this);
        z->setObjectName(QStringLiteral("vorlage-zeile-%1").arg(index));
        auto* reihe = new QHBoxLayout(z);
        reihe->setContentsMargins(6, 4, 6, 4);
        reihe->setSpacing(10);
        auto* zeichen = new QLabel(iconText(ic::bookmark_border), z);
        zeichen->setFont(iconSchrift(18));
        zeichen->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(kVorlagenAkzent).name()));
        reihe->addWidget(zeichen);
        auto* texte = new QVBoxLayout;
        texte->setSpacing(1);
        auto* titel = new QLabel(name, z);
        titel->setObjectName(QStringLiteral("vorlage-titel"));
        titel->setFont(schrift(13, QFont::DemiBold));
        texte->addWidget(titel);
        const int n = state_.templateItemCount(art_, name);
        auto* anzahl = new ThemaLabel(l.anzahl(n, QStringLiteral("%1 Eintrag"), QStringLiteral("%1 Einträge"), QStringLiteral("%1 entry"),
                                               QStringLiteral("%1 entries")),
                                      0xFF8E8D88, 0xFF5F5E5A, z);
        anzahl->setObjectName(QStringLiteral("vorlage-anzahl"));
        anzahl->setFont(schrift(11));
        texte->addWidget(anzahl);
        reihe->addLayout(texte, 1);
        auto* einfuegen = new QToolButton(z);
        einfuegen->setObjectName(QStringLiteral("vorlage-einfuegen"));
        einfuegen->setAutoRaise(true);
        einfuegen->setCursor(Qt::PointingHandCursor);
        einfuegen->setFont(iconSchrift(18));
        einfuegen->setText(iconText(ic::add_circle_outline));
        einfuegen->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; background: transparent; }")
                                     .arg(QColor::fromRgba(kVorlagenAkzent).name()));
        einfuegen->setToolTip(l.waehle(QStringLiteral("In aktuelle Produktion einfügen"),
                                       QStringLiteral("Insert into current production")));
        // The name is captured by value: the insertion may notify and rebuild the rows, and the
        // copy stays valid because the clicked button is deleted later, not during the click.
        connect(einfuegen, &QToolButton::clicked, this, [this, name] { this->einfuegen(name); });
        reihe->addWidget(einfuegen);
        auto* loeschen = new DeleteButton([this, name] { this->loeschen(name); },
                                          l.waehle(QStringLiteral("Vorlage löschen"), QStringLiteral("Delete template")),
                                          17, z);
        loeschen->setObjectName(QStringLiteral("vorlage-loeschen"));
        reihe->addWidget(loeschen);
        return z;
    }

    void speichern() {
        const QString name = name_->text().trimmed();
        // Spaces around the name are already dropped, so a name of nothing but spaces ends here as
        // well.
        if (name.isEmpty()) return;
        // Case is ignored: typing "main house" asks first when "Main house" is stored.
        const bool gibtEs = state_.templateNames(art_).contains(name, Qt::CaseInsensitive);
        if (!gibtEs) {
            sichern(name);
            return;
        }
        const AppLocalizations& l = AppLocalizations::of(this);
        showConfirmDeleteDialog(
            this, ic::bookmark_border,
            l.waehle(QStringLiteral("Eine Vorlage „") + name + QStringLiteral("“ existiert bereits und wird ersetzt."),
                     QStringLiteral("A template “") + name + QStringLiteral("” already exists and will be replaced.")),
            [self = QPointer<VorlagenInhalt>(this), name] {
                // The answer may come after the content is gone; the pointer is then null and
                // nothing is saved.
                if (self) self->sichern(name);
            },
            l.waehle(QStringLiteral("Überschreiben?"), QStringLiteral("Overwrite?")),
            l.waehle(QStringLiteral("Überschreiben"), QStringLiteral("Overwrite")));
    }

    // Both ways of saving, with and without the question, end here. The field is cleared only now,
    // so the typed name still stands in it while the question is open.
    void sichern(const QString& name) {
        state_.saveTemplate(art_, name);
        name_->clear();
        neuAufbauen();
    }

    void einfuegen(const QString& name) {
        // What the list gained, not what the template holds: without a production, or in
        // a view-only one whose save takes the insertion back, nothing arrived.
        const int vorher = vorlagenListeLaenge(state_, art_);
        state_.insertTemplate(art_, name);
        // A list of 12 items that holds 15 afterwards gives 3, and the message names 3. For a kind
        // `vorlagenListeLaenge` does not know, both readings are 0 and no message appears.
        const int dazu = vorlagenListeLaenge(state_, art_) - vorher;
        if (dazu <= 0) return;
        const AppLocalizations& l = AppLocalizations::of(this);
        Hinweis h;
        h.text = l.waehle(QString::number(dazu) + QLatin1Char(' ') + label_ + QStringLiteral(" aus „") + name +
                              QStringLiteral("“ eingefügt"),
                          QString::number(dazu) + QLatin1Char(' ') + label_ + QStringLiteral(" inserted from “") +
                              name + QStringLiteral("”"));
        h.dauerMs = 2000;
        h.schluessel = QStringLiteral("vorlage-eingefuegt");
        // Without a message host the insertion still stands, only unannounced.
        if (HinweisHost* host = HinweisHost::von(this)) host->zeigen(h);
    }

    void loeschen(const QString& name) {
        // Templates live outside the production: undo cannot bring one back.
        const AppLocalizations& l = AppLocalizations::of(this);
        showConfirmDeleteDialog(
            this, ic::bookmark_border,
            l.waehle(QStringLiteral("Die Vorlage „") + name +
                         QStringLiteral("“ wird gelöscht. Das lässt sich nicht rückgängig machen."),
                     QStringLiteral("The template “") + name + QStringLiteral("” will be deleted. This cannot be undone.")),
            [self = QPointer<VorlagenInhalt>(this), name] {
                if (!self) return;
                // The row that was clicked may have been replaced by now; the captured name is
                // what identifies the template.
                self->state_.deleteTemplate(self->art_, name);
                self->neuAufbauen();
            },
            l.waehle(QStringLiteral("Vorlage löschen?"), QStringLiteral("Delete template?")));
    }

    // Only referenced: the state has to outlive this content.
    AppState& state_;
    QString art_;
    // Follows the number in the insertion message, as in "3 Requisiten aus …".
    QString label_;
    // Holds nothing but the rows or the hint, so a rebuild can empty it without touching the name
    // field.
    QVBoxLayout* zeilen_;
};

}  // namespace

// `einfuegen` reads this on both sides of an insertion. A new kind needs its line here, or its
// insertions are never announced.
int vorlagenListeLaenge(const AppState& state, const QString& art) {
    const Production* p = state.currentProduction();
    if (!p) return 0;
    if (art == u"licht") return int(p->fixtures.size());
    if (art == u"audio") return int(p->micPlan.size());
    if (art == u"video") return int(p->videoOutputs.size());
    if (art == u"technik") return int(p->rigPlan.size());
    if (art == u"requisiten") return int(p->propPlan.size());
    return 0;
}

_HouseBar::_HouseBar(AppState& state, const QString& art, const QString& label, QWidget* parent)
    : Hoverable(parent), state_(state), art_(art), label_(label) {
    setObjectName(QStringLiteral("haus-vorlagen-") + art);
    setDruckSkala(0.96);
    setZeiger(Qt::PointingHandCursor);
    setTap([this] { _showTemplatesDialog(); });
    // Fixed both ways, so the layout keeps the button at its size hint and a longer text has to be
    // announced with `updateGeometry`.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The count follows the template store; its operations notify without naming a kind.
    connect(&state_, &AppState::changed, this, [this] { zaehlen(); });
    // The signal brings only later changes, so the first count is fetched here. With no templates
    // it equals the initial 0 and nothing more happens.
    zaehlen();
}

void _HouseBar::zaehlen() {
    const int n = int(state_.templateNames(art_).size());
    // The signal also comes for changes that leave this count alone; returning here spares a new
    // layout and repaint each time.
    if (n == anzahl_) return;
    anzahl_ = n;
    // Going from 9 to 10 templates adds a digit, so the width is asked for anew and not just the
    // paint.
    updateGeometry();
    update();
}

QString _HouseBar::text() const {
    QString t = vorlagenTitel(this);
    if (anzahl_ >= 1) t += QStringLiteral(" (") + QString::number(anzahl_) + QLatin1Char(')');
    return t;
}

QSize _HouseBar::sizeHint() const {
    const QFontMetricsF fm(schrift(kVorlagenText, QFont::DemiBold));
    // Across: margin 12, icon 15, gap 6, text, margin 12. A text 100.3 wide gives 145.3, rounded
    // up to 146, plus 1 makes 147. Down: a font 14.2 high is lower than the icon, so 15 counts and
    // the height is 33.
    return {qCeil(12 + kVorlagenIcon + 6 + fm.horizontalAdvance(text()) + 12) + 1,
            qCeil(qMax<qreal>(kVorlagenIcon, fm.height()) + 18)};
}

void _HouseBar::malen(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    const QColor akzent = QColor::fromRgba(kVorlagenAkzent);
    const bool hover = istHovered();
    // Hovering puts the accent, the same in light and dark, in place of the themed colours. Those
    // are chosen at each paint, so a repaint is enough to pick up a theme switch.
    p.setPen(QPen(hover ? mitDeckkraft(akzent, 0.5) : gewerkFarbe(0xFFD8D5CF, 0xFF3A3A38), 1));
    p.setBrush(hover ? mitDeckkraft(akzent, 0.14) : gewerkFarbe(0xFFEFEDE8, 0xFF2C2C2A));
    // Half a pixel inwards, so the outline, 1 wide, lies wholly inside the widget and on whole
    // pixels.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const QColor vorn = hover ? akzent : gewerkFarbe(0xFF5C5B56, 0xFF888780);
    // The 12 at each side here and the icon plus 6 before the text repeat the sum in `sizeHint`;
    // change them together.
    const QRectF innen = QRectF(rect()).adjusted(12, 0, -12, 0);
    zeichneIcon(p, QRectF(innen.left(), innen.center().y() - kVorlagenIcon / 2.0, kVorlagenIcon, kVorlagenIcon),
                ic::bookmarks, vorn, kVorlagenIcon);
    p.setFont(schrift(kVorlagenText, QFont::DemiBold));
    p.setPen(vorn);
    p.drawText(innen.adjusted(kVorlagenIcon + 6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

void _HouseBar::changeEvent(QEvent* e) {
    // `text()` looks its words up on every call, so no stored string needs replacing; only the
    // width and the picture are out of date.
    if (e->type() == QEvent::LanguageChange) {
        updateGeometry();
        update();
    }
    Hoverable::changeEvent(e);
}

QDialog* _HouseBar::_showTemplatesDialog() {
    // One dialog per button: asking again while it exists returns the same one. The pointer turns
    // null when the dialog is destroyed, and the next call builds a new one with fresh content.
    if (dialog_) return dialog_;
    const AppLocalizations& l = AppLocalizations::of(this);
    auto* inhalt = new VorlagenInhalt(state_, art_, label_);
    auto* schliessen = new QPushButton(l.waehle(QStringLiteral("Schließen"), QStringLiteral("Close")));
    schliessen->setObjectName(QStringLiteral("vorlagen-schliessen"));
    schliessen->setFlat(true);
    schliessen->setCursor(Qt::PointingHandCursor);
    auto* d = new AppDialog(window(), vorlagenTitel(this), QString(), ic::bookmarks, QColor::fromRgba(kVorlagenAkzent),
                            inhalt, {schliessen}, 420);
    d->setObjectName(QStringLiteral("haus-vorlagen-dialog"));
    connect(schliessen, &QPushButton::clicked, d, &QDialog::accept);
    // Another view may change the store while the dialog is open.
    connect(&state_, &AppState::changed, inhalt, [inhalt] { inhalt->neuAufbauen(); });
    dialog_ = d;
    // `open` does not wait for the dialog to close, so the caller gets it while it is showing.
    d->open();
    return d;
}

}  // namespace kulisso
