/*
 * Lists the states of one production found in the backups and puts the tapped one back.
 * zeigeSicherungDerShow opens the dialog and calls lesen, which prepares on the GUI thread, reads
 * on a worker and stores the result in staende_. zeigen rebuilds the column from the flags
 * gelesen_ and liest_ and from that list. A tap travels by row index to zeileWaehlen, which
 * restores the state, closes the dialog and reports through a notice on the host.
 */
#include "views/produktionen/sicherung_dialog.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "utils/absturz/crash_log.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/theme.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace kulisso {

namespace {

// One state: history icon, time, counts, "wie jetzt"; a tap restores it.
class SicherungsZeile : public QWidget {
public:
    // A non-empty wieJetzt turns the row off: it is disabled, keeps the arrow cursor and shows
    // that text at its right end.
    SicherungsZeile(SicherungDialog* d, int index, const QString& titel, const QString& untertitel, const QString& wieJetzt)
        : QWidget(d), d_(d), index_(index) {
        setEnabled(wieJetzt.isEmpty());
        setCursor(wieJetzt.isEmpty() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        const Theme& th = AppTheme::aktuell();
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(6, 6, 6, 6);
        auto* icon = new QLabel(iconText(ic::history), this);
        icon->setFont(iconSchrift(20));
        icon->setStyleSheet(QStringLiteral("color: %1;").arg(th.textLeise.name()));
        l->addWidget(icon);
        auto* s = new QVBoxLayout;
        s->setSpacing(1);
        auto* t = new QLabel(titel, this);
        t->setObjectName(QStringLiteral("sicherung-zeit"));
        s->addWidget(t);
        auto* u = new QLabel(untertitel, this);
        u->setObjectName(QStringLiteral("sicherung-inhalt"));
        QFont kf = u->font();
        kf.setPixelSize(11);
        u->setFont(kf);
        u->setStyleSheet(QStringLiteral("color: %1;").arg(th.textLeise.name()));
        s->addWidget(u);
        l->addLayout(s, 1);
        if (!wieJetzt.isEmpty()) {
            auto* w = new QLabel(wieJetzt, this);
            w->setObjectName(QStringLiteral("sicherung-wie-jetzt"));
            w->setStyleSheet(QStringLiteral("color: %1;").arg(th.textLeise.name()));
            l->addWidget(w);
        }
    }

protected:
    // Accepting the press keeps the mouse with this row, so the release arrives here; an ignored
    // press would pass on to the parent.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Only a left button let go inside the row counts, so dragging off the row cancels the
        // tap.
        if (isEnabled() && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) d_->zeileWaehlen(index_);
    }

private:
    SicherungDialog* d_;
    // Position in the dialog's staende_; it stays valid because zeigen makes new rows after that
    // list is replaced.
    int index_;
};

}  // namespace

SicherungDialog::SicherungDialog(AppState& state, const QString& produktionId, QWidget* parent)
    : QWidget(parent), state_(state), id_(produktionId) {
    setObjectName(QStringLiteral("sicherung-inhalt"));
    setFixedWidth(kBreite);
    spalte_ = new QVBoxLayout(this);
    spalte_->setContentsMargins(0, 0, 0, 0);
    spalte_->setSpacing(8);
    // Both flags are still false here, so the column starts with the spinner even before lesen is
    // called.
    zeigen();
}

void SicherungDialog::lesen(std::function<void()> fertig) {
    if (gelesen_) {
        if (fertig) fertig();
        return;
    }
    // Set at the start of the reading, not at its end, so that a second call never starts a second
    // worker.
    gelesen_ = true;
    liest_ = true;
    zeigen();
    // The state's part now; the copying and opening of every backup off the GUI thread.
    const SicherungsLesung lesung = AppStateSicherung::sicherungenVorbereiten(state_, id_);
    // The watcher is a child of this widget and the connection has the widget as its context: if
    // the widget is destroyed during the reading, the handler does not run and the result is
    // dropped.
    auto* wache = new QFutureWatcher<std::pair<QList<SicherungsStand>, QStringList>>(this);
    connect(wache, &QFutureWatcherBase::finished, this, [this, wache, fertig] {
        const auto [staende, fehler] = wache->result();
        // Deleted later because its own signal is still being delivered.
        wache->deleteLater();
        // Reading errors go to the crash log and do not stop the list: the states that came back
        // are shown all the same.
        for (const QString& f : fehler) CrashLog::record(f, std::nullopt, QStringLiteral("sicherung-lesen"));
        staende_ = staende;
        liest_ = false;
        zeigen();
        if (auto* d = qobject_cast<AppDialog*>(window())) d->inhaltGeaendert();
        if (fertig) fertig();
    });
    // The future is set after the connection is made, so a reading that finishes at once is not
    // missed. The worker captures only its copy of lesung, neither this widget nor state_, and
    // hands its results back by value.
    wache->setFuture(QtConcurrent::run([lesung] {
        QStringList fehler;
        QList<SicherungsStand> r = AppStateSicherung::sicherungenLesen(lesung, &fehler);
        return std::make_pair(r, fehler);
    }));
}

// Empties the column and fills it anew for one of three cases: still reading, no states, or the
// list.
void SicherungDialog::zeigen() {
    while (QLayoutItem* it = spalte_->takeAt(0)) {
        if (QWidget* alt = it->widget()) {
            // Hidden at once, since deleteLater acts only when control is back in the event loop
            // and the old widget would stay visible until then.
            alt->hide();
            alt->deleteLater();
        }
        // takeAt hands the layout item to the caller; deleting it leaves the widget alone, which
        // is why that is dealt with separately above.
        delete it;
    }
    // The old rows are about to be deleted, so zeile() must not find their pointers any more.
    zeilen_.clear();
    const Theme& th = AppTheme::aktuell();
    if (liest_ || !gelesen_) {
        auto* reihe = new QWidget(this);
        auto* rl = new QHBoxLayout(reihe);
        rl->setContentsMargins(0, 8, 0, 8);
        auto* kreisel = new QProgressBar(reihe);
        kreisel->setObjectName(QStringLiteral("sicherung-kreisel"));
        // A range from 0 to 0 makes the bar a busy indicator without a percentage.
        kreisel->setRange(0, 0);
        kreisel->setFixedSize(60, 6);
        kreisel->setTextVisible(false);
        rl->addWidget(kreisel);
        auto* t = new QLabel(AppStateSicherung::liestText(state_), reihe);
        t->setObjectName(QStringLiteral("sicherung-liest"));
        rl->addWidget(t, 1);
        spalte_->addWidget(reihe);
        return;
    }
    if (staende_.isEmpty()) {
        auto* t = new QLabel(AppStateSicherung::keineText(state_), this);
        t->setObjectName(QStringLiteral("sicherung-keine"));
        t->setWordWrap(true);
        spalte_->addWidget(t);
        return;
    }
    auto* hinweis = new QLabel(AppStateSicherung::hinweisText(state_), this);
    hinweis->setObjectName(QStringLiteral("sicherung-hinweis"));
    hinweis->setWordWrap(true);
    spalte_->addWidget(hinweis);
    if (state_.sharedLinkFor(id_)) {
        auto* amber = new QLabel(AppStateSicherung::serverOrdnerText(state_), this);
        amber->setWordWrap(true);
        amber->setStyleSheet(QStringLiteral("color: #FFB300;"));
        spalte_->addWidget(amber);
    }
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* innen = new QWidget;
    auto* liste = new QVBoxLayout(innen);
    liste->setContentsMargins(0, 0, 0, 0);
    liste->setSpacing(2);
    const Production* p = state_.productionById(id_);
    const QString jetzt = p ? p->name : QString();
    for (int i = 0; i < staende_.size(); ++i) {
        const SicherungsStand& st = staende_[i];
        auto* z = new SicherungsZeile(this, i, AppStateSicherung::zeitText(st.zeit), AppStateSicherung::untertitel(state_, st, jetzt),
                                      st.wieJetzt ? AppStateSicherung::wieJetztText(state_) : QString());
        z->setParent(innen);
        z->setObjectName(QStringLiteral("sicherung-") + st.pfad);
        liste->addWidget(z);
        zeilen_.append(z);
    }
    // Takes up spare height, so that a few rows stay together at the top instead of spreading out.
    liste->addStretch(1);
    scroll->setWidget(innen);
    // Allows 56 pixels for each row plus 4, up to 360: three rows give 172, six give 340, and
    // seven would give 396 but are held to 360.
    scroll->setFixedHeight(std::min(int(staende_.size()) * 56 + 4, 360));
    spalte_->addWidget(scroll);
    Q_UNUSED(th);
}

// Null for an index outside the rows, and so for every index while the spinner or the "none" text
// is shown.
QWidget* SicherungDialog::zeile(int index) const { return index >= 0 && index < zeilen_.size() ? zeilen_[index] : nullptr; }

void SicherungDialog::zeileWaehlen(int index) {
    if (index < 0 || index >= staende_.size()) return;
    const SicherungsStand st = staende_[index];
    AppState& s = state_;
    // Looked up while the dialog is still open, and guarded because the notices come after it has
    // closed, the last one only after the save.
    QPointer<HinweisHost> host(HinweisHost::von(this));
    const bool ok = AppStateSicherung::showAusSicherungHolen(s, id_, st.json);
    // Read after the restore, so the notice uses the name the production has by then; the name
    // kept with the state serves when the production is not found.
    const Production* p = s.productionById(id_);
    const QString name = p ? p->name : st.name;
    if (auto* d = qobject_cast<QDialog*>(window())) d->accept();
    if (!host) return;
    if (!ok) {
        Hinweis h;
        h.text = AppStateSicherung::fehlschlagText(s);
        h.dauerMs = 5000;
        host->zeigen(h);
        return;
    }
    // Success only once the restored show is in the store.
    const QString erfolg = AppStateSicherung::erfolgText(s, name, AppStateSicherung::zeitText(st.zeit));
    // Both texts are made now and captured by value, because the callback may run when this widget
    // no longer exists.
    const QString nichtGespeichert = AppLocalizations::of(this).waehle(
        QStringLiteral("Zurückgeholt, aber nicht gespeichert: Der Datenträger ist voll oder nicht beschreibbar. Kulisso "
                       "versucht es beim nächsten Speichern erneut."),
        QStringLiteral("Restored but not saved: the disk is full or cannot be written. Kulisso will try again with the "
                       "next save."));
    s.nachDemSpeichern([host, erfolg, nichtGespeichert](bool gespeichert) {
        if (!host) return;
        Hinweis h;
        h.text = gespeichert ? erfolg : nichtGespeichert;
        h.dauerMs = gespeichert ? 5000 : 8000;
        if (!gespeichert) h.farbe = hinweisRot();
        host->zeigen(h);
    });
}

AppDialog* zeigeSicherungDerShow(QWidget* kontext, AppState& state) {
    const Production* p = state.currentProduction();
    if (!p) return nullptr;
    auto* inhalt = new SicherungDialog(state, p->id);
    auto* schliessen = new QPushButton(AppStateSicherung::schliessenText(state));
    schliessen->setObjectName(QStringLiteral("sicherung-schliessen"));
    auto* d = new AppDialog(kontext, AppStateSicherung::titel(state, p->name), QString(), ic::restore,
                            std::nullopt, inhalt, {schliessen}, SicherungDialog::kBreite + 48);
    d->setObjectName(QStringLiteral("sicherung-dialog"));
    QObject::connect(schliessen, &QPushButton::clicked, d, &QDialog::reject);
    d->setModal(true);
    d->show();
    // Called after show, so the dialog already stands with its spinner when the worker starts; the
    // preparing part still runs within this call.
    inhalt->lesen();
    return d;
}

}  // namespace kulisso
