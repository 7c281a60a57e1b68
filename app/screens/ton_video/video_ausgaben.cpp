/*
 * Shows the video outputs of the current production as editable rows under a fixed column head,
 * with buttons to add and import below. The data lives in AppState alone: cells and buttons write
 * through the media list operations, and the view follows the state's change signal. On a rebuild
 * aufbauen collects the output ids, and the id list matches the rows to them and fills each
 * through zeigen. A row therefore keeps just an id and looks its output up again whenever it is
 * filled.
 */
#include "screens/ton_video/video_ausgaben.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "providers/gewerk/app_state_media_list_ops.h"
#include "screens/ton_video/ton_video_import.h"
#include "screens/ton_video/ton_video_offen.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/gewerk/haus_vorlagen.h"
#include "views/gewerk/listen_teile.h"
#include "views/gewerk/zelle.h"
#include "views/stil/gewerk_farbe.h"
#include "views/stil/icons.h"
#include "views/listen/id_liste.h"
#include "views/knoepfe/knoepfe.h"
#include "views/anordnung/scrollende_leiste.h"
#include "views/stil/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// Width of the device column, used by the column head and by each row. Both must take it from
// here, or the headings no longer stand above their cells.
constexpr int kGeraetBreite = 130;
// Space the column head leaves free on the right, where the rows have their delete button.
constexpr int kLoeschenRaum = 36;

// Finds an output of the current production by id, or gives null when there is no production or
// the id is gone. The pointer leads into the production's own list, so use it at once and don't
// keep it across a change.
const VideoOutput* ausgabeMitId(const AppState& s, const QString& id) {
    const Production* p = s.currentProduction();
    if (!p) return nullptr;
    for (const VideoOutput& a : p->videoOutputs)
        if (a.id == id) return &a;
    return nullptr;
}

}  // namespace

QLabel* _inlineHint(const QString& text, QWidget* parent) {
    auto* l = new ThemaLabel(text, 0xFF8E8D88, 0xFF5F5E5A, parent);
    l->setFont(schrift(12));
    l->setWordWrap(true);
    l->setContentsMargins(0, 10, 0, 10);
    return l;
}

QLabel* _hdr(const QString& text, QWidget* parent) {
    auto* l = new ThemaLabel(text, 0xFF5C5B56, 0xFF888780, parent);
    QFont f = schrift(11, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    l->setFont(f);
    return l;
}

QWidget* _sectionTitle(const QString& text, const QColor& farbe, QWidget* parent) {
    auto* w = new QWidget(parent);
    auto* z = new QHBoxLayout(w);
    z->setContentsMargins(0, 0, 0, 0);
    z->setSpacing(6);
    auto* icon = new QLabel(iconText(ic::cast), w);
    icon->setFont(iconSchrift(15));
    QPalette pal = icon->palette();
    pal.setColor(QPalette::WindowText, farbe);
    icon->setPalette(pal);
    z->addWidget(icon);
    auto* titel = new QLabel(text, w);
    titel->setObjectName(QStringLiteral("abschnitt-titel"));
    titel->setFont(schrift(13, QFont::ExtraBold));
    z->addWidget(titel);
    z->addStretch(1);
    return w;
}

// ---- A row ------------------------------------------------------------------------------------

_OutputRow::_OutputRow(AppState& state, const QColor& farbe, QWidget* parent) : QWidget(parent), state_(state) {
    auto* z = new QHBoxLayout(this);
    z->setContentsMargins(8, 4, 4, 4);
    z->setSpacing(8);
    // Makes a cell that stores one field. Each edit starts a fresh change object and `setzen`
    // fills its one field, so a cell never passes on the text of its neighbours. id_ is read when
    // the edit comes, not when the cell is built, because it is still empty during construction.
    const auto zelle = [this](std::function<void(AppStateMediaListOps::VideoAenderung&, const QString&)> setzen, _Cell::Optionen o = {}) {
        return new _Cell({}, [this, setzen](const QString& t) {
            AppStateMediaListOps::VideoAenderung a;
            setzen(a, t);
            AppStateMediaListOps::updateVideoOutput(state_, id_, a);
        }, o, this);
    };
    geraet_ = zelle([](AppStateMediaListOps::VideoAenderung& a, const QString& t) { a.device = t; }, {.textStil = schrift(13, QFont::Bold)});
    geraet_->setFixedWidth(kGeraetBreite);
    QPalette gp = geraet_->palette();
    gp.setColor(QPalette::Text, farbe);
    // The department colour goes to the line edit inside the cell, since that is what draws the
    // device name.
    geraet_->zeile()->setPalette(gp);
    flaeche_ = zelle([](AppStateMediaListOps::VideoAenderung& a, const QString& t) { a.surface = t; });
    aufloesung_ = zelle([](AppStateMediaListOps::VideoAenderung& a, const QString& t) { a.resolution = t; });
    signal_ = zelle([](AppStateMediaListOps::VideoAenderung& a, const QString& t) { a.signal = t; });
    notiz_ = zelle([](AppStateMediaListOps::VideoAenderung& a, const QString& t) { a.note = t; });
    z->addWidget(geraet_);
    // The stretch factors 3, 2, 3, 2 repeat those of the column head in _VideoView. Change them in
    // both places together.
    z->addWidget(flaeche_, 3);
    z->addWidget(aufloesung_, 2);
    z->addWidget(signal_, 3);
    z->addWidget(notiz_, 2);
    const AppLocalizations& l = AppLocalizations::of(parent ? parent : this);
    // Like the cells, the button reads id_ at the click, so it deletes the output the row shows at
    // that moment.
    auto* weg = _deleteBtn(l.waehle(QStringLiteral("Ausgabe löschen"), QStringLiteral("Delete output")),
                           [this] { AppStateMediaListOps::deleteVideoOutput(state_, id_); }, this);
    weg->setObjectName(QStringLiteral("ausgabe-loeschen"));
    z->addWidget(weg);
}

// Binds the row to an output and fills the cells from the state. The id is set before the lookup,
// so edits and the delete button already refer to the new output. If the id isn't found, the cells
// keep the text they had.
void _OutputRow::zeigen(const QString& id) {
    id_ = id;
    setObjectName(QStringLiteral("ausgabe-") + id);
    const VideoOutput* a = ausgabeMitId(state_, id);
    if (!a) return;
    geraet_->setZellText(a->device);
    flaeche_->setZellText(a->surface);
    aufloesung_->setZellText(a->resolution);
    signal_->setZellText(a->signal);
    notiz_->setZellText(a->note);
}

// Gives the cell for a field name, or null for a name that isn't one of the five. The names are
// those of the VideoOutput fields.
_Cell* _OutputRow::zelle(const QString& feld) const {
    if (feld == u"device") return geraet_;
    if (feld == u"surface") return flaeche_;
    if (feld == u"resolution") return aufloesung_;
    if (feld == u"signal") return signal_;
    if (feld == u"note") return notiz_;
    return nullptr;
}

void _OutputRow::paintEvent(QPaintEvent*) { listenZeileMalen(this); }

// ---- The list ---------------------------------------------------------------------------------

_VideoView::_VideoView(AppState& state, QWidget* parent) : StandAnsicht(parent), state_(state) {
    setObjectName(QStringLiteral("video-ausgaben"));
    const AppLocalizations& l = AppLocalizations::of(parent ? parent : this);
    const QColor farbe = gewerkQFarbe(QStringLiteral("video"));
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* inhalt = new QWidget;
    auto* v = new QVBoxLayout(inhalt);
    v->setContentsMargins(18, 14, 18, 18);
    v->setSpacing(6);
    v->addWidget(_sectionTitle(l.waehle(QStringLiteral("Ausgabe- / Flächenplan"), QStringLiteral("Output / surface plan")),
                               farbe, inhalt));
    auto* kopf = new QHBoxLayout;
    // The right margin is 4 + 36 = 40: the 4 that a row has as its own right margin, plus the room
    // for the delete button.
    kopf->setContentsMargins(9, 6, 4 + kLoeschenRaum, 0);
    kopf->setSpacing(8);
    QLabel* geraet = _hdr(l.waehle(QStringLiteral("GERÄT"), QStringLiteral("DEVICE")), inhalt);
    geraet->setFixedWidth(kGeraetBreite);
    kopf->addWidget(geraet);
    _colLabel(l.waehle(QStringLiteral("FLÄCHE / ORT"), QStringLiteral("SURFACE / LOCATION")), 3, kopf);
    _colLabel(l.waehle(QStringLiteral("AUFLÖSUNG"), QStringLiteral("RESOLUTION")), 2, kopf);
    _colLabel(l.waehle(QStringLiteral("SIGNAL / QUELLE"), QStringLiteral("SIGNAL / SOURCE")), 3, kopf);
    _colLabel(l.waehle(QStringLiteral("NOTIZ"), QStringLiteral("NOTE")), 2, kopf);
    v->addLayout(kopf);
    auto* zeilen = new QVBoxLayout;
    zeilen->setSpacing(6);
    v->addLayout(zeilen);
    leer_ = _inlineHint(l.waehle(QStringLiteral("Noch keine Ausgaben, füge Beamer, LED-Wände, Monitore … hinzu."),
                                 QStringLiteral("No outputs yet, add projectors, LED walls, monitors …")),
                        inhalt);
    leer_->setObjectName(QStringLiteral("ausgaben-leer"));
    v->addWidget(leer_);

    auto* leiste = new QWidget;
    auto* ll = new QHBoxLayout(leiste);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(10);
    auto* neu = _addButton(l.waehle(QStringLiteral("Ausgabe hinzufügen"), QStringLiteral("Add output")),
                           [this] { AppStateMediaListOps::addVideoOutput(state_); });
    neu->setObjectName(QStringLiteral("ausgabe-neu"));
    ll->addWidget(neu);
    auto* import = new IoButton(ic::file_upload, l.waehle(QStringLiteral("CSV importieren"), QStringLiteral("Import CSV")),
                                {}, false, [this] { _importVideoCsv(this, state_); });
    import->setObjectName(QStringLiteral("ausgaben-import"));
    ll->addWidget(import);
    ll->addStretch(1);
    ll->addWidget(new _HouseBar(state_, QStringLiteral("video"),
                                l.waehle(QStringLiteral("Ausgabegeräte"), QStringLiteral("Output devices"))));
    v->addWidget(new ScrollendeLeiste(leiste, inhalt));
    v->addStretch(1);
    scroll->setWidget(inhalt);
    aussen->addWidget(scroll);

    // The first function makes a blank row, the second puts an id into it. The rows are created
    // with the view as parent, and the list places them in the `zeilen` layout between head and
    // hint.
    zeilen_ = new IdListe<_OutputRow>(
        zeilen, [this, farbe](const QString&) { return new _OutputRow(state_, farbe, this); },
        [](_OutputRow* z, const QString& id) { z->zeigen(id); });
    // A change of selection counts as well as one of the production, because the rows depend on
    // which production is current.
    folgen(&state_, &AppState::changed, Aenderung::Produktion | Aenderung::Auswahl);
}

// The id list is created with new and without a parent, so the view owns it and frees it here,
// before the base class destructor deletes the child widgets.
_VideoView::~_VideoView() { delete zeilen_; }

_OutputRow* _VideoView::zeile(const QString& id) const { return zeilen_->zeile(id); }

// Reads the ids in the order of the production's list. Without a production the list stays empty,
// which shows the hint and leaves the id list with nothing to display.
void _VideoView::aufbauen() {
    QStringList ids;
    if (const Production* p = state_.currentProduction())
        for (const VideoOutput& a : p->videoOutputs) ids << a.id;
    leer_->setVisible(ids.isEmpty());
    zeilen_->abgleichen(ids);
}

void _importVideoCsv(QWidget* kontext, AppState& state) {
    // Supplies what is special to video outputs to the shared import: the question for a list that
    // already has rows, the test for such rows, the import function and the messages. The cast
    // picks one overload of importVideoOutputsFromCsv by its signature. The plural texts begin
    // with a space because a number goes in front, as in "3 output devices imported".
    listeImportieren(kontext, state,
                     {.frageDe = QStringLiteral("Es sind bereits Ausgabegeräte vorhanden."),
                      .frageEn = QStringLiteral("Output devices already exist."),
                      .hatZeilen = [](const Production& p) { return !p.videoOutputs.isEmpty(); },
                      .importieren = static_cast<int (*)(AppState&, const QList<QStringList>&, bool)>(AppStateFixtureOps::importVideoOutputsFromCsv),
                      .keineDe = QStringLiteral("Keine Zeilen erkannt: Spaltenüberschriften prüfen"),
                      .keineEn = QStringLiteral("No rows detected, check column headers"),
                      .einsDe = QStringLiteral("1 Ausgabegerät importiert"),
                      .einsEn = QStringLiteral("1 output device imported"),
                      .mehrDe = QStringLiteral(" Ausgabegeräte importiert"),
                      .mehrEn = QStringLiteral(" output devices imported")});
}

}  // namespace kulisso
