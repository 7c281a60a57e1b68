/*
 * Finds the cues of the current production that are not final or have no title and shows them in a
 * dialog as one flat list with a header row per department. The constructor reads the state once
 * through `_gapsByGewerk`, flattens the groups into rows plus a parallel list of counts, and hands
 * both to the model, from which the delegate paints. A click goes through `zeileWaehlen`, which
 * closes the dialog and lets `_jump` write the target into the state. The rows are a snapshot:
 * nothing here rebuilds them while the dialog is open.
 */
#include "views/cues/whats_missing.h"
#include "views/listen/gemalte_liste.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "views/stil/gewerk_farbe.h"
#include "views/stil/icon_kachel.h"
#include "views/dialoge/leer_zustand.h"
#include "views/programm/tab_tabelle.h"
#include "views/stil/icons.h"
#include "views/stil/theme.h"

#include <QAbstractListModel>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// A key outside the four known ones comes back unchanged, so an unfamiliar status still appears in
// the row's reason.
QString statusNameDeutsch(const QString& s) {
    if (s == u"idee") return QStringLiteral("Idee");
    if (s == u"draft") return QStringLiteral("Entwurf");
    if (s == u"fix") return QStringLiteral("Fix");
    if (s == u"final") return QStringLiteral("Final");
    return s;
}

}  // namespace

// Works in two phases: the groups are first collected in the order in which scenes and cues
// mention them, then copied into the result in display order.
QList<std::pair<QString, QList<_Gap>>> _gapsByGewerk(const AppState& state) {
    QList<std::pair<QString, QList<_Gap>>> r;
    const Production* p = state.currentProduction();
    if (!p) return r;
    QList<std::pair<QString, QList<_Gap>>> gefunden;
    // Finds or creates the group of a department. The reference points into `gefunden` and holds
    // only until the next group is appended, so it is used at once and not kept.
    auto listeVon = [&gefunden](const QString& g) -> QList<_Gap>& {
        for (auto& e : gefunden)
            if (e.first == g) return e.second;
        gefunden.append({g, {}});
        return gefunden.last().second;
    };
    for (const Scene& sz : p->scenes)
        for (const Cue& c : sz.cues) {
            QStringList gruende;
            // Both reasons can apply: a cue with status "draft" and a title of blanks gets
            // "Status: Entwurf · ohne Titel".
            if (c.status != u"final") gruende << QStringLiteral("Status: ") + statusNameDeutsch(c.status);
            if (c.title.trimmed().isEmpty()) gruende << QStringLiteral("ohne Titel");
            // A finished cue creates no group, so each group holds at least one gap and a total of
            // zero means there are no groups.
            if (gruende.isEmpty()) continue;
            listeVon(c.gewerk).append(
                {sz.id, sz.title, c.id, c.gewerk, c.displayNum(), c.title, gruende.join(QStringLiteral(" · "))});
        }
    // With the codes A, B and cues found in the order X, B, A, this pass yields A, B and the next
    // one appends X. A code without gaps gets no entry.
    for (const QString& g : gewerkCodes())
        for (const auto& e : gefunden)
            if (e.first == g) r.append(e);
    for (const auto& e : gefunden)
        if (!gewerkCodes().contains(e.first)) r.append(e);
    return r;
}

// The fields are all set before the one notification, so whoever reacts to it sees department,
// scene, cue and tab together and not a half-finished jump.
void _jump(AppState& state, const _Gap& gap) {
    state.activeGewerk = gap.gewerk;
    state.currentSceneId = gap.sceneId;
    state.currentCueId = gap.cueId;
    state.requestedTab = tabIndex(QStringLiteral("planer"));
    state.persistAndNotify();
}

// Header rows (empty cue id) and gap rows in one flat list, so only rows in view are built.
class LueckenModell : public QAbstractListModel {
public:
    // Both lists must have the same length and order: `anzahlen[n]` belongs to `zeilen[n]`.
    LueckenModell(QList<_Gap> zeilen, QList<int> anzahlen, QObject* parent)
        : QAbstractListModel(parent), zeilen_(std::move(zeilen)), anzahlen_(std::move(anzahlen)) {}
    const QList<_Gap>& zeilen() const { return zeilen_; }
    int anzahl(int zeile) const { return anzahlen_.value(zeile); }
    // A valid parent has no children, which keeps the model a flat list.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(zeilen_.size()); }
    // The delegate does not use this text; it reads the rows through `zeilen()`.
    QVariant data(const QModelIndex& i, int rolle) const override {
        if (!i.isValid() || i.row() >= zeilen_.size() || rolle != Qt::DisplayRole) return {};
        const _Gap& g = zeilen_[i.row()];
        return g.cueId.isEmpty() ? g.gewerk : g.displayNum + QStringLiteral(" · ") + g.cueTitle;
    }

private:
    QList<_Gap> zeilen_;
    QList<int> anzahlen_;  // per header row: the department's count
};

namespace {

// Paints both kinds of row and tells them apart by the empty cue id. It looks rows up by index in
// the model it was given, so it must serve a view on that same model.
class LueckenMaler : public QStyledItemDelegate {
public:
    LueckenMaler(LueckenModell* m, QObject* parent) : QStyledItemDelegate(parent), m_(m) {}
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& i) const override {
        const _Gap& g = m_->zeilen()[i.row()];
        if (!g.cueId.isEmpty()) return {100, 44};
        return {100, i.row() == 0 ? 34 : 46};  // room after the previous department's rows
    }
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        const _Gap& g = m_->zeilen()[i.row()];
        const Theme& th = AppTheme::aktuell();
        const QColor farbe = gewerkQFarbe(g.gewerk);
        // The painter is shared with the other rows of the view, so pen, brush and font are put
        // back at the end.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        QRectF r = QRectF(o.rect).adjusted(4, 0, -4, 0);
        QFont klein = o.font;
        klein.setPixelSize(11);
        if (g.cueId.isEmpty()) {
            // The header occupies the lowest 32 pixels of its row. With the heights from
            // `sizeHint` that leaves 2 pixels above the first header and 14 above the later ones.
            r.setTop(r.bottom() - 32);
            const QRectF token(r.left() + 4, r.center().y() - 11, 22, 22);
            p->setPen(Qt::NoPen);
            p->setBrush(mitDeckkraft(farbe, 0.18));
            p->drawRoundedRect(token, 6, 6);
            QFont tf = o.font;
            tf.setPixelSize(12);
            tf.setBold(true);
            p->setFont(tf);
            p->setPen(farbe);
            // A department outside the known codes has no letter of its own to show and gets a
            // question mark.
            p->drawText(token, Qt::AlignCenter, gewerkCodes().contains(g.gewerk) ? gewerkBuchstabe(g.gewerk) : QStringLiteral("?"));
            QFont fett = o.font;
            fett.setPixelSize(13);
            fett.setBold(true);
            const QString name = gewerkLabel(AppLocalizations::of(o.widget), g.gewerk);
            p->setFont(fett);
            // The name's measured width places the count behind it: the name starts 8 pixels after
            // the token and the count 14 plus the width, a gap of 6.
            const qreal nb = QFontMetricsF(fett).horizontalAdvance(name);
            p->drawText(QRectF(token.right() + 8, r.top(), nb + 2, r.height()), Qt::AlignLeft | Qt::AlignVCenter, name);
            p->setFont(klein);
            p->setPen(th.textLeise);
            p->drawText(QRectF(token.right() + 14 + nb, r.top(), r.width(), r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                        QStringLiteral("· ") + QString::number(m_->anzahl(i.row())) +
                            texte().waehle(QStringLiteral(" offen"), QStringLiteral(" open")));
        } else {
            // Only gap rows light up under the mouse, matching `zeileWaehlen`, which ignores
            // headers.
            if (o.state & QStyle::State_MouseOver) {
                p->setPen(Qt::NoPen);
                p->setBrush(mitDeckkraft(th.akzent, 0.08));
                p->drawRoundedRect(r.adjusted(0, 1, 0, -1), 8, 8);
            }
            p->setPen(Qt::NoPen);
            p->setBrush(farbe);
            p->drawEllipse(QRectF(r.left() + 10, r.center().y() - 4.5, 9, 9));
            const QRectF text(r.left() + 30, r.top(), r.width() - 40, r.height());
            QFont titel = o.font;
            titel.setPixelSize(13);
            titel.setWeight(QFont::DemiBold);
            p->setFont(titel);
            p->setPen(th.text);
            const QString t = g.displayNum + QStringLiteral(" · ") +
                              (g.cueTitle.trimmed().isEmpty() ? QStringLiteral("(ohne Titel)") : g.cueTitle);
            // The row is split in two lines: at 44 pixels the title sits at the bottom of the
            // first 23, and the reason starts at 24. Both are elided to the same width, so long
            // titles never run out of the row.
            p->drawText(QRectF(text.left(), text.top(), text.width(), text.height() / 2 + 1), Qt::AlignLeft | Qt::AlignBottom,
                        QFontMetricsF(titel).elidedText(t, Qt::ElideRight, text.width()));
            p->setFont(klein);
            p->setPen(th.textLeise);
            p->drawText(QRectF(text.left(), text.center().y() + 2, text.width(), text.height() / 2 - 2),
                        Qt::AlignLeft | Qt::AlignTop,
                        QFontMetricsF(klein).elidedText(g.sceneTitle + QStringLiteral(" · ") + g.grund, Qt::ElideRight,
                                                        text.width()));
        }
        p->restore();
    }

private:
    LueckenModell* m_;
};

}  // namespace

WhatsMissingDialog::WhatsMissingDialog(QWidget* parent, AppState& state)
    : RahmenDialog(parent, 12), state_(state) {
    setObjectName(QStringLiteral("was-fehlt"));
    const AppLocalizations& l = AppLocalizations::of(parent ? static_cast<QObject*>(parent) : this);
    const Theme& th = AppTheme::aktuell();
    const auto gruppen = _gapsByGewerk(state_);
    QList<_Gap> zeilen;
    QList<int> anzahlen;
    int gesamt = 0;
    for (const auto& [g, luecken] : gruppen) {
        // Only the department is filled in; the cue id left empty is what marks this row as a
        // header for the model, the delegate and the click.
        _Gap kopf;
        kopf.gewerk = g;
        zeilen.append(kopf);
        anzahlen.append(int(luecken.size()));
        for (const _Gap& x : luecken) {
            zeilen.append(x);
            // A placeholder that keeps the counts aligned with the rows. Two groups of 2 and 1
            // gaps give the counts 2, 0, 0, 1, 0.
            anzahlen.append(0);
        }
        gesamt += int(luecken.size());
    }

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    auto* kopf = new QWidget(this);
    auto* kz = new QHBoxLayout(kopf);
    kz->setContentsMargins(18, 14, 18, 12);
    kz->setSpacing(10);
    auto* kachel = new IconKachel(ic::fact_check, 30, 8, 18, kopf);
    kachel->setFarbe(farben::akzent, 0.15);
    kz->addWidget(kachel);
    auto* titel = new QLabel(l.waehle(QStringLiteral("Was fehlt noch?"), QStringLiteral("What is missing?")), kopf);
    titel->setObjectName(QStringLiteral("was-fehlt-titel"));
    titel->setFont(schrift(15, QFont::Bold));
    kz->addWidget(titel, 1);
    anzahl_ = new QLabel(gesamt ? QString::number(gesamt) + QStringLiteral(" offen") : QStringLiteral("alles final"), kopf);
    anzahl_->setObjectName(QStringLiteral("was-fehlt-anzahl"));
    anzahl_->setFont(schrift(11));
    anzahl_->setStyleSheet(QStringLiteral("color: %1;").arg(th.textLeise.name()));
    kz->addWidget(anzahl_);
    spalte->addWidget(kopf);
    auto* linie = new QWidget(this);
    linie->setFixedHeight(1);
    linie->setStyleSheet(QStringLiteral("background: %1;").arg(th.linie.name()));
    spalte->addWidget(linie);

    // Exactly one of the two views is created, so `leer_` or `modell_` and `liste_` stay null, and
    // other methods have to check for that.
    if (gesamt == 0) {
        leer_ = new EmptyState(ic::celebration, l.waehle(QStringLiteral("Alles fertig."), QStringLiteral("All done.")),
                               l.waehle(QStringLiteral("Jeder Cue steht auf „Final“ und hat einen Titel."),
                                        QStringLiteral("Every cue is “final” and has a title.")),
                               nullptr, this);
        leer_->setObjectName(QStringLiteral("was-fehlt-leer"));
        spalte->addWidget(leer_, 1);
    } else {
        // The lists are moved into the model and must not be read here afterwards.
        modell_ = new LueckenModell(std::move(zeilen), std::move(anzahlen), this);
        liste_ = gemalteListe(QStringLiteral("was-fehlt-liste"), modell_, this);
        // The view does not take ownership of a delegate, so the list is made its parent.
        liste_->setItemDelegate(new LueckenMaler(modell_, liste_));
        liste_->setContentsMargins(10, 4, 10, 10);
        connect(liste_, &QListView::clicked, this, [this](const QModelIndex& i) { zeileWaehlen(i.row()); });
        spalte->addWidget(liste_, 1);
    }
    int breite = kBreite;
    int hoehe = kHoehe;
    // Leaves 16 pixels on each side of the parent's window but does not shrink below 320 by 240. A
    // window 400 wide gives a width of 368; one 300 wide gives 320, wider than the window itself.
    if (QWidget* w = parent ? parent->window() : nullptr) {
        breite = std::min(breite, std::max(w->width() - 32, 320));
        hoehe = std::min(hoehe, std::max(w->height() - 32, 240));
    }
    setFixedSize(breite, hoehe);
}

QList<_Gap> WhatsMissingDialog::zeilen() const { return modell_ ? modell_->zeilen() : QList<_Gap>{}; }

// Out-of-range indexes, headers and a dialog without a list are ignored, so the dialog stays open
// in those cases.
void WhatsMissingDialog::zeileWaehlen(int index) {
    if (!modell_ || index < 0 || index >= modell_->rowCount()) return;
    // A copy, so the jump does not depend on the model once the dialog starts to close.
    const _Gap g = modell_->zeilen()[index];
    if (g.cueId.isEmpty()) return;
    // Closes before the jump, so the state's notification does not run while this modal dialog
    // still covers the planner.
    accept();
    _jump(state_, g);
}

// Returns at once instead of waiting for the dialog. The dialog deletes itself on closing, so a
// caller must not keep the plain pointer beyond that.
WhatsMissingDialog* showWhatsMissing(QWidget* kontext, AppState& state) {
    auto* d = new WhatsMissingDialog(kontext, state);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setModal(true);
    d->show();
    return d;
}

}  // namespace kulisso
