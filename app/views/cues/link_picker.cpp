/*
 * Collects the cues and linkable markers of the current production as link targets and lets the
 * user pick one in a modal dialog. The dialog keeps the full list; each change of the search text
 * or the chosen chip filters and sorts it anew into the model, which the delegate paints row by
 * row. A pick closes the dialog and hands the target's id to the callback given at the start,
 * while cancelling calls nothing. As the id alone does not say what was picked,
 * `isMarkerLinkTarget` tells markers from other targets.
 */
#include "views/cues/link_picker.h"
#include "views/listen/gemalte_liste.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "models/scene.h"
#include "models/textbook.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "views/anordnung/fliess_layout.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"

#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace kulisso {

namespace {

// An unknown code gives an empty name. `linkPickerChips` skips empty names, so such a cue gets no
// chip and is listed under "alle" alone.
QString gewerkName(const QString& g) {
    static const QHash<QString, QString> namen = {
        {QStringLiteral("licht"), QStringLiteral("Licht")},       {QStringLiteral("audio"), QStringLiteral("Audio")},
        {QStringLiteral("video"), QStringLiteral("Video")},       {QStringLiteral("technik"), QStringLiteral("Technik")},
        {QStringLiteral("requisiten"), QStringLiteral("Requisiten")}, {QStringLiteral("sonstige"), QStringLiteral("Sonstige")}};
    return namen.value(g);
}

Icon gewerkIconVon(const QString& g) {
    if (g == u"audio") return ic::music_note;
    if (g == u"video") return ic::videocam;
    if (g == u"technik") return ic::build;
    if (g == u"requisiten") return ic::chair;
    if (g == u"sonstige") return ic::more_horiz;
    // Stands for "licht" and for any code not named above.
    return ic::lightbulb_outline;
}

// The one place that decides which markers can be linked; building the list and checking an id
// both ask it. A further type here also needs its own branch in `markerLinkTargets`, whose last
// `else` takes what is neither warning nor standby for an entrance.
bool istLinkMarke(const QString& typ) {
    return typ == u"warning" || typ == u"standby" || typ == u"auftritt";
}

}  // namespace

// ---------------------------------------------------------------- targets

LinkTarget LinkTarget::fromCue(const Cue& cue, const QString& sceneTitle, int64_t page) {
    LinkTarget t;
    t.id = cue.id;
    t.label = cue.displayNum();
    t.title = cue.title;
    t.context = sceneTitle;
    t.gewerk = gewerkName(cue.gewerk);
    t.color = QColor::fromRgba(quint32(gewerkFarbe(cue.gewerk)));
    t.icon = gewerkIconVon(cue.gewerk);
    // Counted from 0; a negative page means none, which the sorting and the page pill both rely
    // on.
    t.page = page;
    return t;
}

// Lists cues in the order of the scenes and of the cues within them. A cue is left out if its id
// is in `exclude` or equals `excludeCueId`; without a current production the list is empty.
QList<LinkTarget> allCueTargets(AppState& state, const QSet<QString>& exclude, const std::optional<QString>& excludeCueId) {
    QList<LinkTarget> r;
    const Production* p = state.currentProduction();
    if (!p) return r;
    for (const Scene& sz : p->scenes)
        for (const Cue& c : sz.cues) {
            if ((excludeCueId && c.id == *excludeCueId) || exclude.contains(c.id)) continue;
            r.append(LinkTarget::fromCue(c, sz.title));
        }
    return r;
}

// Builds a target for each linkable marker, in the order of the production. The widget serves to
// find the language for the words that are translated.
QList<LinkTarget> markerLinkTargets(const QWidget* kontext, AppState& state) {
    QList<LinkTarget> r;
    const Production* p = state.currentProduction();
    if (!p) return r;
    const AppLocalizations& l = AppLocalizations::of(kontext);
    const auto rollenName = [&](const QString& roleId) {
        const Role* rolle = AppStateTextbookOps::roleById(state, roleId);
        // A role that cannot be found and a role without a name both get the general word, so the
        // label does not stay empty.
        return rolle && !rolle->name.isEmpty() ? rolle->name : l.waehle(QStringLiteral("Rolle"), QStringLiteral("Role"));
    };
    const auto rollenFarbe = [&](const QString& roleId) {
        const Role* rolle = AppStateTextbookOps::roleById(state, roleId);
        // The fallback colour keeps markers without a known role visible.
        return QColor::fromRgba(quint32(rolle ? rolle->color : 0xFF5C6BC0));
    };
    for (const TextbookMarker& m : p->textbookMarkers) {
        if (!istLinkMarke(m.type)) continue;
        LinkTarget t;
        t.id = m.id;
        t.page = m.page;
        if (m.type == u"warning") {
            // If the cue is found, the label is made from its department and number: with the
            // letter L and the number 12 it reads "Achtung L12". Otherwise the marker's own label
            // is used, and if that is empty, the bare word.
            if (const Cue* gefunden = state.cueZumLesen(m.cueId)) {
                const Cue& c = *gefunden;
                t.label = QStringLiteral("Achtung ") + gewerkBuchstabe(c.gewerk) + c.num;
                // An unknown department gets a fixed colour here instead of whatever `gewerkFarbe`
                // would give for it.
                t.color = gewerkCodes().contains(c.gewerk) ? QColor::fromRgba(quint32(gewerkFarbe(c.gewerk)))
                                                           : QColor::fromRgba(0xFFFFB300);
            } else {
                t.label = m.label.isEmpty() ? QStringLiteral("Achtung") : m.label;
                t.color = QColor::fromRgba(quint32(gewerkFarbe(QStringLiteral("licht"))));
            }
            // The kind of marker takes the place of a department, so markers get their own filter
            // chips beside those of the cues.
            t.gewerk = QStringLiteral("Achtung");
            t.icon = ic::notifications_active;
        } else if (m.type == u"standby") {
            t.label = QStringLiteral("Bereit: ") + rollenName(m.roleId);
            t.gewerk = QStringLiteral("Stand-by");
            t.color = rollenFarbe(m.roleId);
            t.icon = ic::pan_tool;
        } else {
            t.label = rollenName(m.roleId);
            t.gewerk = l.waehle(QStringLiteral("Auftritt"), QStringLiteral("Entrance"));
            t.color = rollenFarbe(m.roleId);
            t.icon = ic::directions_walk;
        }
        // Title and context stay empty for markers, so the painted row shows a single grey line
        // beside the badge.
        r.append(t);
    }
    return r;
}

// False also for an id that belongs to a marker of another type. Searches all markers on each
// call, which matters if it is asked in a loop.
bool isMarkerLinkTarget(const AppState& state, const QString& id) {
    const Production* p = state.currentProduction();
    if (!p) return false;
    return std::any_of(p->textbookMarkers.begin(), p->textbookMarkers.end(),
                       [&](const TextbookMarker& m) { return m.id == id && istLinkMarke(m.type); });
}

// ---------------------------------------------------------------- link groups

std::shared_ptr<const LinkGruppen> groupLinkedMarkers(AppState& state, const QList<TextbookMarker>& marks) {
    // Passes straight through. The result is shared and const, so a holder can keep it but not
    // change it for the others.
    return AppStateTextbookOps::linkGruppen(state, marks);
}

// ---------------------------------------------------------------- picker rows

QList<std::pair<QString, QColor>> linkPickerChips(const QList<LinkTarget>& targets) {
    // One entry for each department name, in order of first appearance, with the colour seen last.
    // Targets A red, B blue, A green give A green, then B blue.
    QList<std::pair<QString, QColor>> r;
    for (const LinkTarget& t : targets) {
        if (t.gewerk.isEmpty()) continue;
        auto it = std::find_if(r.begin(), r.end(), [&](const auto& c) { return c.first == t.gewerk; });
        if (it == r.end())
            r.append({t.gewerk, t.color});
        else
            it->second = t.color;
    }
    return r;
}

// Filters by chip, then by search text, then sorts. The search ignores case and accepts a target
// if label, title, context or department name contains the text; spaces alone do not filter.
QList<LinkTarget> linkPickerZeilen(const QList<LinkTarget>& targets, const QString& chip, const QString& suche) {
    const QString q = suche.trimmed().toLower();
    QList<LinkTarget> r;
    for (const LinkTarget& t : targets) {
        // "alle" is an internal value that lets everything through, not the caption of the button.
        if (chip != u"alle" && t.gewerk != chip) continue;
        if (!q.isEmpty() && !t.label.toLower().contains(q) && !t.title.toLower().contains(q) &&
            !t.context.toLower().contains(q) && !t.gewerk.toLower().contains(q))
            continue;
        r.append(t);
    }
    // Larger than any real page number, so targets without a page go to the end: pages -1, 4, 0
    // come out as 0, 4, -1.
    constexpr int64_t kOhneSeite = int64_t(1) << 30;
    std::stable_sort(r.begin(), r.end(), [](const LinkTarget& a, const LinkTarget& b) {
        const int64_t pa = a.page < 0 ? kOhneSeite : a.page, pb = b.page < 0 ? kOhneSeite : b.page;
        if (pa != pb) return pa < pb;
        // Labels compare as text, so on one page "L10" stands before "L2". Rows equal in page and
        // label keep their incoming order.
        return a.label < b.label;
    });
    return r;
}

// ---------------------------------------------------------------- the dialog

class LinkPickerModell : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    void setzen(QList<LinkTarget> zeilen) {
        // The rows are replaced between begin and end of the reset, so the view drops its old
        // indexes before it asks for new rows.
        beginResetModel();
        zeilen_ = std::move(zeilen);
        endResetModel();
    }
    // Does not check the range; callers stay below `rowCount`.
    const LinkTarget& at(int i) const { return zeilen_[i]; }
    // A flat list: an entry has no children, so a valid parent counts 0.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(zeilen_.size()); }
    QVariant data(const QModelIndex& i, int rolle) const override {
        if (!i.isValid() || i.row() >= zeilen_.size()) return {};
        const LinkTarget& t = zeilen_[i.row()];
        // The delegate does not paint this text; it gives the view's keyboard search something to
        // match.
        if (rolle == Qt::DisplayRole) return t.label + QLatin1Char(' ') + t.title;
        if (rolle == Qt::UserRole) return t.id;
        return {};
    }

private:
    QList<LinkTarget> zeilen_;
};

namespace {

// Paints a row: badge with icon and label, title and grey line, page pill, add-link.
class LinkZeilenMaler : public QStyledItemDelegate {
public:
    // Reads the targets straight from this model rather than through `data`, so it fits only a
    // list that shows the same model directly, without a proxy that reorders rows.
    LinkZeilenMaler(LinkPickerModell* m, QObject* parent) : QStyledItemDelegate(parent), m_(m) {}
    // The height has to be the one that `groesseAnpassen` multiplies by the number of rows, or the
    // list would be sized wrongly.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {100, LinkPickerDialog::kZeilenHoehe};
    }
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        const LinkTarget& t = m_->at(i.row());
        const Theme& th = AppTheme::aktuell();
        // The view uses one painter for all rows; saving and restoring keeps fonts, pens and
        // brushes from leaking into the next one.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(o.rect).adjusted(4, 3, -4, -3);
        if (o.state & QStyle::State_MouseOver) {
            p->setPen(Qt::NoPen);
            p->setBrush(mitDeckkraft(th.akzent, 0.08));
            p->drawRoundedRect(r, 8, 8);
        }
        // Badge
        QFont fett = o.font;
        fett.setBold(true);
        fett.setPixelSize(12);
        const QFontMetricsF fm(fett);
        // Icon, gap, label and padding, at most 180. A label 60 wide gives 18 + 6 + 60 + 16 = 100,
        // of which 66 remain for the text; at the limit 146 remain, and longer labels are cut.
        const qreal badgeB = std::min<qreal>(18 + 6 + fm.horizontalAdvance(t.label) + 16, 180);
        const QRectF badge(r.left() + 6, r.center().y() - 13, badgeB, 26);
        p->setPen(Qt::NoPen);
        p->setBrush(t.color);
        p->drawRoundedRect(badge, 7, 7);
        zeichneIcon(*p, QRectF(badge.left() + 6, badge.top() + 4, 18, 18), t.icon, Qt::white, 16);
        p->setFont(fett);
        p->setPen(Qt::white);
        p->drawText(badge.adjusted(28, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
                    fm.elidedText(t.label, Qt::ElideRight, badge.width() - 34));
        // Page pill and add-link at the right
        qreal rechts = r.right() - 8;
        zeichneIcon(*p, QRectF(rechts - 20, r.center().y() - 10, 20, 20), ic::add_link, th.textLeise, 18);
        rechts -= 28;
        // Page 0 is shown as 1. Without a page the pill is missing and the title gains its space.
        if (t.page >= 0) {
            QFont klein = o.font;
            klein.setPixelSize(11);
            const QString seite = texte().waehle(QStringLiteral("Seite "), QStringLiteral("Page ")) + QString::number(t.page + 1);
            const qreal pb = QFontMetricsF(klein).horizontalAdvance(seite) + 14;
            const QRectF pill(rechts - pb, r.center().y() - 10, pb, 20);
            p->setBrush(mitDeckkraft(farben::akzent, 0.15));
            p->drawRoundedRect(pill, 10, 10);
            p->setFont(klein);
            p->setPen(farben::akzent);
            p->drawText(pill, Qt::AlignCenter, seite);
            rechts = pill.left() - 8;
        }
        // Title and grey line
        const QRectF text(badge.right() + 10, r.top(), std::max<qreal>(rechts - badge.right() - 10, 10), r.height());
        QFont normal = o.font;
        normal.setPixelSize(13);
        QFont leise = o.font;
        leise.setPixelSize(11);
        QString zweite = t.gewerk;
        if (!t.context.isEmpty()) zweite += QStringLiteral(" · ") + t.context;
        // With a title the grey line goes below it in the lower half; without one it is centred
        // over the whole height.
        if (!t.title.isEmpty()) {
            p->setFont(normal);
            p->setPen(th.text);
            p->drawText(QRectF(text.left(), text.top() + 4, text.width(), text.height() / 2 - 2), Qt::AlignLeft | Qt::AlignBottom,
                        QFontMetricsF(normal).elidedText(t.title, Qt::ElideRight, text.width()));
            p->setFont(leise);
            p->setPen(th.textLeise);
            p->drawText(QRectF(text.left(), text.center().y() + 1, text.width(), text.height() / 2 - 4), Qt::AlignLeft | Qt::AlignTop,
                        QFontMetricsF(leise).elidedText(zweite, Qt::ElideRight, text.width()));
        } else {
            p->setFont(leise);
            p->setPen(th.textLeise);
            p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QFontMetricsF(leise).elidedText(zweite, Qt::ElideRight, text.width()));
        }
        p->restore();
    }

private:
    LinkPickerModell* m_;
};

}  // namespace

// Creates all widgets first and fills them at the end, because `neuAufbauen` needs the search
// field, model, list and the label for no matches. The targets stay complete in `targets_`;
// filtering works on copies.
LinkPickerDialog::LinkPickerDialog(QWidget* parent, const QString& title, QList<LinkTarget> targets,
                                   std::function<void(const QString&)> onPick)
    : RahmenDialog(parent, AppTheme::aktuell().dialogRadius), targets_(std::move(targets)), onPick_(std::move(onPick)) {
    setObjectName(QStringLiteral("link-picker"));
    // The language comes from the parent if there is one, otherwise from the dialog itself.
    const AppLocalizations& l = AppLocalizations::of(parent ? static_cast<QObject*>(parent) : this);
    const Theme& th = AppTheme::aktuell();
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(18, 16, 18, 12);
    spalte->setSpacing(10);

    auto* kopf = new QHBoxLayout;
    auto* icon = new QLabel(iconText(ic::link), this);
    icon->setFont(iconSchrift(20));
    icon->setStyleSheet(QStringLiteral("color: %1;").arg(farben::akzent.name()));
    kopf->addWidget(icon);
    auto* titel = new QLabel(this);
    titel->setObjectName(QStringLiteral("link-picker-titel"));
    QFont tf = titel->font();
    tf.setBold(true);
    tf.setPixelSize(15);
    titel->setFont(tf);
    // Cut by hand, since a label does not shorten its text: a long title would widen the layout's
    // demand. The tip shows it in full.
    titel->setText(QFontMetrics(tf).elidedText(title, Qt::ElideRight, kBreite - 90));
    titel->setToolTip(title);
    kopf->addWidget(titel, 1);
    spalte->addLayout(kopf);

    suche_ = new QLineEdit(this);
    suche_->setObjectName(QStringLiteral("link-picker-suche"));
    suche_->setPlaceholderText(l.waehle(QStringLiteral("Cue suchen… (Nummer, Titel, Gewerk)"),
                                        QStringLiteral("Search cue… (number, title, department)")));
    suche_->addAction(alsQIcon(ic::search, th.textLeise, 18), QLineEdit::LeadingPosition);
    connect(suche_, &QLineEdit::textChanged, this, [this] { neuAufbauen(); });
    spalte->addWidget(suche_);

    chips_ = new QWidget(this);
    chips_->setObjectName(QStringLiteral("link-picker-chips"));
    new FliessLayout(chips_, 6, 6);
    spalte->addWidget(chips_);

    modell_ = new LinkPickerModell(this);
    liste_ = gemalteListe(QStringLiteral("link-picker-liste"), modell_, this);
    liste_->setItemDelegate(new LinkZeilenMaler(modell_, liste_));
    // Lets the view measure one row for all; valid because the delegate gives each row the same
    // size.
    liste_->setUniformItemSizes(true);
    connect(liste_, &QListView::clicked, this, [this](const QModelIndex& i) { zeileWaehlen(i.row()); });
    connect(liste_, &QListView::activated, this, [this](const QModelIndex& i) { zeileWaehlen(i.row()); });
    spalte->addWidget(liste_, 1);

    leer_ = new QLabel(l.waehle(QStringLiteral("Keine Treffer"), QStringLiteral("No matches")), this);
    leer_->setObjectName(QStringLiteral("link-picker-leer"));
    leer_->setAlignment(Qt::AlignCenter);
    leer_->setStyleSheet(QStringLiteral("color: %1; padding: 24px;").arg(th.textLeise.name()));
    spalte->addWidget(leer_);

    auto* fuss = new QHBoxLayout;
    fuss->addStretch(1);
    auto* abbrechen = new QPushButton(l.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")), this);
    abbrechen->setObjectName(QStringLiteral("link-picker-abbrechen"));
    abbrechen->setFlat(true);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    fuss->addWidget(abbrechen);
    spalte->addLayout(fuss);

    chipsBauen();
    neuAufbauen();
    suche_->setFocus();
}

// Returns as soon as the dialog is shown, without waiting for a choice; the answer arrives later
// through `onPick`.
LinkPickerDialog* LinkPickerDialog::zeigen(QWidget* kontext, const QString& title, QList<LinkTarget> targets,
                                           std::function<void(const QString&)> onPick) {
    auto* d = new LinkPickerDialog(kontext, title, std::move(targets), std::move(onPick));
    d->setModal(true);
    d->show();
    d->suche_->setFocus();
    return d;
}

void LinkPickerDialog::chipWaehlen(const QString& chip) {
    chip_ = chip;
    // The chosen look is written into each button's style sheet, so a new choice rebuilds the
    // buttons.
    chipsBauen();
    neuAufbauen();
}

void LinkPickerDialog::chipsBauen() {
    // Taken from all targets, not from the filtered rows, so the other chips stay available while
    // one is chosen.
    const QList<std::pair<QString, QColor>> chips = linkPickerChips(targets_);
    QLayout* l = chips_->layout();
    while (QLayoutItem* it = l->takeAt(0)) {
        if (QWidget* alt = it->widget()) {
            alt->hide();
            // This can run inside the click of one of these very buttons, so it must not be
            // deleted before control is back in the event loop. Hiding it keeps the old button
            // from showing until then.
            alt->deleteLater();
        }
        // `takeAt` hands over the layout item, which is separate from its widget and has to be
        // deleted here.
        delete it;
    }
    // Counted before "alle" is added: two departments give three buttons, one gives none and hides
    // the row.
    chips_->setVisible(chips.size() >= 2);
    if (chips.size() < 2) return;
    const Theme& th = AppTheme::aktuell();
    // The value stays "alle" in each language because `linkPickerZeilen` compares with it; just
    // the caption is translated.
    QList<std::pair<QString, QColor>> alle{{QStringLiteral("alle"), th.textLeise}};
    alle.append(chips);
    for (const auto& [wert, farbe] : alle) {
        const bool gewaehlt = wert == chip_;
        auto* k = new QPushButton(wert == u"alle" ? texte().waehle(QStringLiteral("Alle"), QStringLiteral("All")) : wert, chips_);
        k->setObjectName(QStringLiteral("chip-") + wert);
        k->setCursor(Qt::PointingHandCursor);
        k->setProperty("gewaehlt", gewaehlt);
        k->setStyleSheet(gewaehlt ? QStringLiteral("QPushButton { background: %1; border: 1.5px solid %2; border-radius: 12px;"
                                                   " padding: 3px 10px; color: %3; font-weight: bold; }")
                                        .arg(mitDeckkraft(farbe, 0.18).name(QColor::HexArgb), farbe.name(), th.text.name())
                                  : QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 12px;"
                                                   " padding: 3px 10px; color: %3; }")
                                        .arg(th.neutralFuellung.name(QColor::HexArgb), th.linie.name(), th.text.name()));
        // The value is captured by copy, since the list it comes from ends with this method.
        connect(k, &QPushButton::clicked, this, [this, wert] { chipWaehlen(wert); });
        l->addWidget(k);
    }
}

void LinkPickerDialog::neuAufbauen() {
    const QList<LinkTarget> zeilen = linkPickerZeilen(targets_, chip_, suche_->text());
    modell_->setzen(zeilen);
    // Either the list or the label for no matches is visible. This has to be settled before the
    // size is adjusted, as hidden widgets do not count in the layout's size hint.
    liste_->setVisible(!zeilen.isEmpty());
    leer_->setVisible(zeilen.isEmpty());
    groesseAnpassen();
}

void LinkPickerDialog::groesseAnpassen() {
    // As tall as the content, at most 600; the list scrolls beyond.
    const int n = modell_->rowCount();
    // If a row were 50 high, 3 rows would give 154, and 10 rows would stop at 420 instead of 504.
    const int listenHoehe = std::min(n * kZeilenHoehe + 4, 420);
    liste_->setFixedHeight(std::max(listenHoehe, 0));
    // Makes the layout take in the new list height and visibility now; otherwise the size hint
    // below could still be the old one.
    layout()->activate();
    const int hoehe = std::min(layout()->sizeHint().height(), kHoehe);
    int breite = kBreite;
    // Leaves 48 pixels of the parent's window free but does not shrink below 320 for its sake: a
    // window 500 wide allows 452, one 300 wide allows 320. `kBreite` stays the upper limit.
    if (QWidget* w = parentWidget() ? parentWidget()->window() : nullptr) breite = std::min(breite, std::max(w->width() - 48, 320));
    setFixedSize(breite, hoehe);
}

// Read from the model, so the ids come filtered and in the order of the rows on display.
QStringList LinkPickerDialog::gezeigteIds() const {
    QStringList r;
    for (int i = 0; i < modell_->rowCount(); ++i) r.append(modell_->at(i).id);
    return r;
}

void LinkPickerDialog::zeileWaehlen(int index) {
    if (index < 0 || index >= modell_->rowCount()) return;
    // Id and callback are copied before the dialog closes, because closing may end the dialog's
    // life; after `accept` no member is used. The callback thus runs with the dialog already
    // closed.
    const QString id = modell_->at(index).id;
    auto pick = onPick_;
    accept();
    if (pick) pick(id);
}

}  // namespace kulisso
