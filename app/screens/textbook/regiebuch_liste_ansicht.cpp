#include "screens/textbook/regiebuch_liste_ansicht.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/app_state_textbook_ops.h"
#include "screens/sidebar/ziehdaten.h"
#include "screens/textbook/marken_stil.h"
#include "views/stand_feld.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QVBoxLayout>

namespace kulisso {

namespace {
constexpr char kListenZeileTyp[] = "application/x-kulisso-listenzeile";
}

void RegiebuchListenModell::setZeilen(QList<ListenZeile> zeilen) {
    beginResetModel();
    zeilen_ = std::move(zeilen);
    endResetModel();
}

QVariant RegiebuchListenModell::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= zeilen_.size()) return {};
    const ListenZeile& z = zeilen_[index.row()];
    switch (role) {
    case Qt::DisplayRole: {
        QStringList nummern;
        for (const Cue& c : z.cues) nummern << c.schildText();
        QString text = nummern.join(QStringLiteral(" + ")) + QStringLiteral("   ") + z.cue().title;
        const QString n = z.notiz();
        if (!n.isEmpty()) text += QStringLiteral("   — ") + n;
        return text;
    }
    case Qt::DecorationRole: return tbGewerkFarbe(z.cue().gewerk);
    case Qt::UserRole: return z.markers.first().id;
    case Qt::ToolTipRole: return z.szene.title;
    default: return {};
    }
}

Qt::ItemFlags RegiebuchListenModell::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractListModel::flags(index) | Qt::ItemIsDropEnabled;
    if (index.isValid()) f |= Qt::ItemIsDragEnabled;
    return f;
}

QStringList RegiebuchListenModell::mimeTypes() const { return {QString::fromLatin1(kListenZeileTyp), QString::fromLatin1(kZiehTyp)}; }

QMimeData* RegiebuchListenModell::mimeData(const QModelIndexList& indexes) const {
    if (indexes.isEmpty()) return nullptr;
    auto* m = new QMimeData;
    m->setData(QString::fromLatin1(kListenZeileTyp), QByteArray::number(indexes.first().row()));
    return m;
}

RegiebuchListenSicht::RegiebuchListenSicht(AppState& state, QWidget* parent) : QListView(parent), state_(state) {
    setObjectName(QStringLiteral("tb-liste"));
    setUniformItemSizes(true);  // thousands of rows: only those in view are laid out
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

int RegiebuchListenSicht::zielZeile(QPoint pos) const {
    const QModelIndex i = indexAt(pos);
    if (!i.isValid()) return model() ? model()->rowCount() : 0;
    const QRect r = visualRect(i);
    return pos.y() > r.center().y() ? i.row() + 1 : i.row();
}

void RegiebuchListenSicht::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasFormat(QString::fromLatin1(kListenZeileTyp)) || !ziehDatenLesen(e->mimeData()).isEmpty())
        e->acceptProposedAction();
}

void RegiebuchListenSicht::dragMoveEvent(QDragMoveEvent* e) {
    QListView::dragMoveEvent(e);
    e->acceptProposedAction();
}

void RegiebuchListenSicht::dropEvent(QDropEvent* e) {
    const int ziel = zielZeile(e->position().toPoint());
    if (e->mimeData()->hasFormat(QString::fromLatin1(kListenZeileTyp))) {
        const int von = e->mimeData()->data(QString::fromLatin1(kListenZeileTyp)).toInt();
        // The target counts among the rows without the moved one.
        AppStateTextbookOps::listenZeileVerschieben(state_, von, ziel > von ? ziel - 1 : ziel);
    } else {
        const QMap<QString, QString> d = ziehDatenLesen(e->mimeData());
        if (d.value(QStringLiteral("type")) == QLatin1String("cue"))
            AppStateTextbookOps::cueInDieListe(state_, d.value(QStringLiteral("cueId")), ziel);
        else if (d.value(QStringLiteral("type")) == QLatin1String("scene"))
            if (const Production* p = state_.currentProduction())
                for (const Scene& s : p->scenes)
                    if (s.id == d.value(QStringLiteral("sceneId")))
                        for (const Cue& c : s.cues) AppStateTextbookOps::cueInDieListe(state_, c.id);
    }
    e->setDropAction(Qt::CopyAction);  // the model is rebuilt from the state, not moved by the view
    e->accept();
}

void RegiebuchListenSicht::keyPressEvent(QKeyEvent* e) {
    const QModelIndex i = currentIndex();
    if (i.isValid() && e->modifiers().testFlag(Qt::AltModifier) && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) {
        const int nach = e->key() == Qt::Key_Up ? i.row() - 1 : i.row() + 1;
        if (nach >= 0 && nach < model()->rowCount()) AppStateTextbookOps::listenZeileVerschieben(state_, i.row(), nach);
        return;
    }
    if (i.isValid() && (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace)) {
        AppStateTextbookOps::listenZeileEntfernen(state_, i.data(Qt::UserRole).toString());
        return;
    }
    QListView::keyPressEvent(e);
}

RegiebuchListeAnsicht::RegiebuchListeAnsicht(AppState& state, QWidget* parent)
    : QWidget(parent), state_(state), sicht_(new RegiebuchListenSicht(state, this)), modell_(new RegiebuchListenModell(this)),
      notiz_(new StandFeld(this)) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(12, 12, 12, 12);
    auto* leer = new QLabel(this);
    leer->setObjectName(QStringLiteral("tb-liste-leer"));
    leer->setWordWrap(true);
    leer_ = leer;
    l->addWidget(leer_);
    sicht_->setModel(modell_);
    l->addWidget(sicht_, 1);
    notiz_->setObjectName(QStringLiteral("tb-liste-notiz"));
    l->addWidget(notiz_);
    connect(sicht_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        const QString neu = i.isValid() ? i.data(Qt::UserRole).toString() : QString();
        if (neu == gewaehlt_) return;
        notizSpeichern();
        gewaehlt_ = neu;
        aufbauen();
    });
    connect(notiz_, &QLineEdit::editingFinished, this, &RegiebuchListeAnsicht::notizSpeichern);
}

void RegiebuchListeAnsicht::notizSpeichern() {
    if (gewaehlt_.isEmpty()) return;
    const QString text = notiz_->text().trimmed();
    for (const ListenZeile& z : modell_->zeilen())
        if (z.markers.first().id == gewaehlt_) {
            if (z.notiz() != text) AppStateTextbookOps::listenNotizSetzen(state_, gewaehlt_, text);
            return;
        }
}

void RegiebuchListeAnsicht::waehle(const QString& markeId) {
    for (int r = 0; r < modell_->rowCount(); ++r)
        if (modell_->zeilen()[r].markers.first().id == markeId) {
            sicht_->setCurrentIndex(modell_->index(r));
            return;
        }
}

void RegiebuchListeAnsicht::aufbauen() {
    const Production* p = state_.currentProduction();
    QList<ListenZeile> zeilen = p ? regiebuchListe(*p) : QList<ListenZeile>{};
    // Same rows (by first mark id and content): nothing to lay out again.
    bool gleich = zeilen.size() == modell_->zeilen().size();
    for (qsizetype i = 0; gleich && i < zeilen.size(); ++i)
        gleich = zeilen[i].markers == modell_->zeilen()[i].markers && zeilen[i].cues == modell_->zeilen()[i].cues;
    if (!gleich) {
        const QString halten = gewaehlt_;
        const QSignalBlocker sperre(sicht_->selectionModel());
        modell_->setZeilen(std::move(zeilen));
        gewaehlt_.clear();
        for (int r = 0; r < modell_->rowCount(); ++r)
            if (modell_->zeilen()[r].markers.first().id == halten) {
                sicht_->setCurrentIndex(modell_->index(r));
                gewaehlt_ = halten;
            }
    }
    static_cast<QLabel*>(leer_)->setText(modell_->rowCount() == 0
        ? tbText(this, QStringLiteral("Noch keine Cues im Regiebuch. Cues aus der Seitenleiste hierher ziehen."),
              QStringLiteral("No cues in the prompt book yet. Drag cues here from the sidebar."))
        : QString());
    leer_->setVisible(modell_->rowCount() == 0);
    QString notiz;
    for (const ListenZeile& z : modell_->zeilen())
        if (z.markers.first().id == gewaehlt_) notiz = z.notiz();
    notiz_->setEnabled(!gewaehlt_.isEmpty());
    notiz_->setPlaceholderText(tbText(this, QStringLiteral("Notiz schreiben…"), QStringLiteral("Write note…")));
    notiz_->setStand(notiz);
}

}  // namespace kulisso
