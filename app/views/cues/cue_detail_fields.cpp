/*
 * Shows the fields of one cue that fit its department, and writes edits back to the AppState. A
 * change of the state leads to aufbauen, which compares the cue with the snapshot in gezeigt_,
 * lets bauen replace the widgets when the department needs another section, and then fills in the
 * values. Edits travel the other way: a field's handler packs what it changes into a CueAenderung
 * and sends it to the state, whose change brings the new value back to the fields. The photo thumb
 * works the same way for the cue's picture, with file reading and encoding done on a thread pool.
 */
#include "views/cues/cue_detail_fields.h"

#include "l10n/app_localizations.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "utils/cues/filters.h"
#include "utils/dateien/bild_lesen.h"
#include "utils/dateien/laenge.h"
#include "utils/requisite/requisitentische.h"
#include "utils/zeichnen/baender.h"
#include "views/dialoge/app_dialog.h"
#include "views/licht/filter_picker_dialog.h"
#include "views/anordnung/fliess_layout.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/icons.h"
#include "views/cues/karten_chip.h"
#include "views/felder/stand_feld.h"
#include "views/felder/zahlen_feld.h"
#include "views/stil/theme.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <cmath>

namespace kulisso {

namespace {

// A framed box of the detail fields: icon and upper-case title, an element at the
// right end of the title line, the content below.
class DetailKasten : public QWidget {
public:
    DetailKasten(Icon icon, QWidget* parent) : QWidget(parent) {
        auto* spalte = new QVBoxLayout(this);
        spalte->setContentsMargins(10, 8, 10, 10);
        spalte->setSpacing(6);
        kopf = new QHBoxLayout;
        kopf->setSpacing(6);
        auto* i = new QLabel(this);
        i->setPixmap(alsQIcon(icon, AppTheme::aktuell().textLeise, 14).pixmap(14, 14));
        kopf->addWidget(i);
        titel = new QLabel(this);
        titel->setFont(schrift(10.5, QFont::DemiBold));
        // The title takes the free width of the line, so a widget that bauen appends to kopf
        // later, such as the fade link or the anchor label, ends up at the right edge.
        kopf->addWidget(titel, 1);
        spalte->addLayout(kopf);
        inhalt = new QVBoxLayout;
        inhalt->setSpacing(6);
        spalte->addLayout(inhalt);
    }
    // Open to bauen, which appends to kopf and inhalt and registers titel for its text. The box
    // owns all three through Qt's parent relation, so the pointers hold only as long as the box
    // does.
    QHBoxLayout* kopf;
    QLabel* titel;
    QVBoxLayout* inhalt;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Theme& t = AppTheme::aktuell();
        // A pen one pixel wide is centred on its path. With the inset of half a pixel the outline
        // fills whole pixels and stays inside the widget: at a width of 100 the path runs from 0.5
        // to 99.5 and the line covers 0 to 100.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // The tint in bands (see `inBaendern`), the outline after it as one rounded
        // rectangle with both would have drawn it.
        p.setPen(Qt::NoPen);
        p.setBrush(mitDeckkraft(t.text, 0.03));
        rundInBaendern(p, r, 8);
        p.setPen(QPen(t.linie, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, 8, 8);
    }
};

}  // namespace

// Audio and video share a section. A code that is not named here falls to the light section along
// with "licht", so a cue gets some fields whatever its code; cueParamFields, by contrast, returns
// null for an unknown code.
CueDetailFields::Abschnitt CueDetailFields::abschnittFuer(const QString& gewerk) {
    if (gewerk == QLatin1String("audio") || gewerk == QLatin1String("video")) return Abschnitt::wiedergabe;
    if (gewerk == QLatin1String("technik")) return Abschnitt::bewegung;
    if (gewerk == QLatin1String("requisiten")) return Abschnitt::requisite;
    if (gewerk == QLatin1String("sonstige")) return Abschnitt::notiz;
    return Abschnitt::licht;
}

// What the fields showed after the last full run of aufbauen, kept as values so that it can be
// compared after the state's own cue has changed. The length and the anchor are filled in only for
// the playback section and the prop names only for the prop section; elsewhere they keep their
// defaults and so compare equal.
struct CueDetailFields::Gezeigt {
    Cue cue;
    bool verankert = false;
    int64_t laengeMs = 0;
    QStringList requisiten;
};

// gezeigt_ is a unique_ptr to Gezeigt, and deleting it needs the complete type. The destructor
// therefore has to be defined below the struct and cannot move into the header.
CueDetailFields::~CueDetailFields() = default;

CueDetailFields::CueDetailFields(AppState& state, const QString& sceneId, const QString& cueId, QWidget* parent)
    : StandAnsicht(parent), state_(state), sceneId_(sceneId), cueId_(cueId) {
    // bauen adds its content through layout(), so the layout has to be in place before the first
    // build.
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    folgen(&state_, &AppState::changed);
    sofortAufbauen();
}

// Looks the cue up again at each call and gives null when it is gone. The handlers call this when
// they fire instead of capturing a pointer, since the cue can be deleted or moved after the
// widgets were built.
const Cue* CueDetailFields::cue() {
    const auto ort = state_.findCue(cueId_);
    return ort ? ort->cue : nullptr;
}

// The path by which the fields made in bauen write. Filters go through addCueFilter and
// removeCueFilter instead, and the photo thumb calls updateCue itself.
void CueDetailFields::_update(const CueAenderung& a) { state_.updateCue(sceneId_, cueId_, a); }

// The cue's own length wins over the timeline: with 60000 stored and an anchored entry of 90000
// the result is 60000, with 0 stored it is 90000. 0 means that no length is known, also when the
// cue is gone.
int64_t CueDetailFields::_effectiveLengthMs() {
    const Cue* c = cue();
    if (!c) return 0;
    if (c->lengthMs > 0) return c->lengthMs;
    const TimelineEntry* e = state_.anchoredEntryForCue(cueId_);
    return e && e->durationMs > 0 ? e->durationMs : 0;
}

template <class Feld>
Feld* CueDetailFields::feld(QWidget* box, const QString& name, bool zentriert) {
    // The field is a child of the box and dies with its section, which is why bauen clears the
    // member pointers before it makes new fields.
    auto* f = new Feld(box);
    f->setObjectName(name);
    if (zentriert) f->setAlignment(Qt::AlignCenter);
    return f;
}

void CueDetailFields::propsFeld(StandFeld* f, const QString& key, bool zahl) {
    const auto setzen = [this, key](const QString& t) {
        // The change names this field's key alone, so it carries no old value of a neighbouring
        // field. An emptied field is sent as an empty string, not left out.
        CueAenderung a;
        OrdMap<QString> m;
        m.insert(key, t.trimmed());
        a.props = m;
        _update(a);
    };
    // A number (a duration the set-change plan counts with, a speed) is stored when its
    // edit ends, as a fade is: "4" on the way to "40" is no duration. A text is stored as
    // it is typed.
    if (zahl) f->setBeimBeenden(setzen);
    else connect(f, &QLineEdit::textEdited, this, setzen);
}

// Replaces the section: drops the old content, clears the pointers into it and makes the boxes for
// `ab`. The cue's values and the label texts are not set here, so a call has to be followed by the
// filling part of aufbauen.
void CueDetailFields::bauen(Abschnitt ab) {
    if (inhalt_) {
        // The old content vanishes at once but is deleted only back in the event loop. If a signal
        // handler of one of its widgets is still on the stack, its object stays alive until the
        // handler has returned.
        layout()->removeWidget(inhalt_);
        inhalt_->hide();
        inhalt_->deleteLater();
    }
    // A null pointer tells the filling code that the section lacks that field, so each pointer
    // into the old content has to be cleared here. One left over would pass the null test and
    // dangle once the content is deleted.
    titel_.clear();
    labels_.clear();
    filterChips_.clear();
    _fiCtrl = _foCtrl = _fdCtrl = nullptr;
    _lenCtrl = _durCtrl = _speedCtrl = _zielCtrl = _bereitCtrl = _abgangCtrl = nullptr;
    _notesCtrl = nullptr;
    link_ = nullptr;
    filterBox_ = nullptr;
    filterNeu_ = nullptr;
    anker_ = nullptr;
    requisiten_ = nullptr;
    foto_ = nullptr;
    abschnitt_ = ab;
    inhalt_ = new QWidget(this);
    auto* spalte = new QVBoxLayout(inhalt_);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(8);
    layout()->addWidget(inhalt_);

    // A labelled field in a row: the label above the field.
    auto beschriftet = [this](QWidget* box, QHBoxLayout* zeile, StandFeld* f, const QString& de, const QString& en,
                              int anteil) {
        auto* teil = new QVBoxLayout;
        teil->setSpacing(2);
        auto* lab = new QLabel(box);
        lab->setFont(schrift(11));
        // Both texts are kept with the label, and aufbauen picks one of them at each full run, so
        // a label can change its language without being built again.
        labels_.append({lab, {de, en}});
        teil->addWidget(lab);
        teil->addWidget(f);
        zeile->addLayout(teil, anteil);
    };
    auto kasten = [this, spalte](Icon icon, const QString& de, const QString& en) {
        auto* k = new DetailKasten(icon, inhalt_);
        labels_.append({k->titel, {de, en}});
        titel_.append(k->titel);
        spalte->addWidget(k);
        return k;
    };
    auto zahlFeld = [](ZahlenFeld* f) { f->setPlaceholderText(QStringLiteral("0")); };
    // In: with the link on, Out follows In.
    auto fadeInFeld = [this](ZahlenFeld* f) {
        f->setUebernehmen([this](const QString&, std::optional<double> v) {
            const Cue* c = cue();
            // An edit that gives no number leaves the stored fade as it is.
            if (!v || !c) return;
            CueAenderung a;
            a.fadeIn = v;
            // The link is read from the cue at the time of the edit. With it on, entering 3 in the
            // light section writes 3 to both fades in one change; in the playback section, which
            // has no link button, it writes fade-in alone.
            if (c->fadeLinked && abschnitt_ == Abschnitt::licht) a.fadeOut = v;
            _update(a);
        });
    };

    if (ab == Abschnitt::licht) {
        auto* fade = kasten(ic::history, QStringLiteral("FADEZEITEN"), QStringLiteral("FADE TIMES"));
        link_ = new QPushButton(fade);
        link_->setObjectName(QStringLiteral("fade-link"));
        link_->setFlat(true);
        link_->setCursor(Qt::PointingHandCursor);
        // The button takes no focus, so clicking it leaves the cursor in the field being edited.
        link_->setFocusPolicy(Qt::NoFocus);
        fade->kopf->addWidget(link_);
        connect(link_, &QPushButton::clicked, this, [this] {
            const Cue* c = cue();
            if (!c) return;
            CueAenderung a;
            // Only the flag is sent. Switching the link on does not copy In to Out; that happens
            // with the next edit of In.
            a.fadeLinked = !c->fadeLinked;
            _update(a);
        });
        auto* zeile = new QHBoxLayout;
        zeile->setSpacing(8);
        _fiCtrl = feld<ZahlenFeld>(fade, QStringLiteral("fade-in"), true);
        _foCtrl = feld<ZahlenFeld>(fade, QStringLiteral("fade-out"), true);
        _fdCtrl = feld<ZahlenFeld>(fade, QStringLiteral("fade-delay"), true);
        for (ZahlenFeld* f : {_fiCtrl, _foCtrl, _fdCtrl}) zahlFeld(f);
        beschriftet(fade, zeile, _fiCtrl, QStringLiteral("In (s)"), QStringLiteral("In (s)"), 1);
        beschriftet(fade, zeile, _foCtrl, QStringLiteral("Out (s)"), QStringLiteral("Out (s)"), 1);
        beschriftet(fade, zeile, _fdCtrl, QStringLiteral("Delay (s)"), QStringLiteral("Delay (s)"), 1);
        fade->inhalt->addLayout(zeile);

        auto* filter = kasten(ic::palette, QStringLiteral("FARBFILTER"), QStringLiteral("COLOUR FILTERS"));
        filterBox_ = new QWidget(filter);
        filterBox_->setObjectName(QStringLiteral("filter-box"));
        // Created with a parent, the layout installs itself on filterBox_, which then owns it.
        // From here on it is reached through layout().
        new FliessLayout(filterBox_, 6, 6);
        filterBox_->layout()->setContentsMargins(0, 0, 0, 0);
        filter->inhalt->addWidget(filterBox_);
        filterNeu_ = new QPushButton(alsQIcon(ic::add, farben::akzent, 14), QStringLiteral("Filter"), filterBox_);
        filterNeu_->setObjectName(QStringLiteral("filter-neu"));
        filterNeu_->setCursor(Qt::PointingHandCursor);
        filterNeu_->setFlat(true);
        connect(filterNeu_, &QPushButton::clicked, this, [this] { _filterWaehlen(); });
        filterBox_->layout()->addWidget(filterNeu_);

        fadeInFeld(_fiCtrl);
    } else if (ab == Abschnitt::wiedergabe) {
        auto* box = kasten(ic::audiotrack, QStringLiteral("WIEDERGABE"), QStringLiteral("PLAYBACK"));
        anker_ = new QLabel(box);
        anker_->setObjectName(QStringLiteral("cue-verankert"));
        anker_->setFont(schrift(11));
        box->kopf->addWidget(anker_);
        auto* zeile = new QHBoxLayout;
        zeile->setSpacing(8);
        _fiCtrl = feld<ZahlenFeld>(box, QStringLiteral("fade-in"), true);
        _foCtrl = feld<ZahlenFeld>(box, QStringLiteral("fade-out"), true);
        _lenCtrl = feld(box, QStringLiteral("laenge"), true);
        zahlFeld(_fiCtrl);
        zahlFeld(_foCtrl);
        beschriftet(box, zeile, _fiCtrl, QStringLiteral("Fade-In (s)"), QStringLiteral("Fade-In (s)"), 1);
        beschriftet(box, zeile, _foCtrl, QStringLiteral("Fade-Out (s)"), QStringLiteral("Fade-Out (s)"), 1);
        beschriftet(box, zeile, _lenCtrl, QStringLiteral("Länge (mm:ss)"), QStringLiteral("Length (mm:ss)"), 1);
        box->inhalt->addLayout(zeile);
        fadeInFeld(_fiCtrl);
        // A length is stored when its edit ends, as a fade is: "1:" on the way to "1:30"
        // would store one minute.
        connect(_lenCtrl, &QLineEdit::editingFinished, this, [this] {
            // Leaving the field without typing ends an edit too. The text is compared with the one
            // aufbauen put there, so that merely passing through the field of an anchored cue does
            // not store the timeline's duration as the cue's own length.
            if (_lenCtrl->text() == _lenCtrl->stand()) return;
            CueAenderung a;
            a.lengthMs = parseLength(_lenCtrl->text(), AppLocalizations::of(this));
            _update(a);
        });
    } else if (ab == Abschnitt::bewegung) {
        auto* box = kasten(ic::build, QStringLiteral("BEWEGUNG"), QStringLiteral("MOVEMENT"));
        auto* zeile = new QHBoxLayout;
        zeile->setSpacing(8);
        _durCtrl = feld(box, QStringLiteral("bewegung-dauer"), true);
        _speedCtrl = feld(box, QStringLiteral("bewegung-speed"), true);
        _zielCtrl = feld(box, QStringLiteral("bewegung-ziel"), false);
        _durCtrl->setPlaceholderText(QStringLiteral("0"));
        _speedCtrl->setPlaceholderText(QStringLiteral("100"));
        _zielCtrl->setPlaceholderText(QStringLiteral("z.B. 4,5 m / 90°"));
        beschriftet(box, zeile, _durCtrl, QStringLiteral("Dauer (s)"), QStringLiteral("Dauer (s)"), 1);
        beschriftet(box, zeile, _speedCtrl, QStringLiteral("Geschw. (%)"), QStringLiteral("Geschw. (%)"), 1);
        beschriftet(box, zeile, _zielCtrl, QStringLiteral("Zielposition"), QStringLiteral("Zielposition"), 2);
        box->inhalt->addLayout(zeile);
        // The keys have to match those that aufbauen reads back and applyCueParams writes; the
        // same goes for "bereitstellung" and "abgang" in the prop section. A key renamed in one
        // place alone would part the field from its stored value.
        propsFeld(_durCtrl, QStringLiteral("dauer"), true);
        propsFeld(_speedCtrl, QStringLiteral("speed"), true);
        propsFeld(_zielCtrl, QStringLiteral("ziel"));
    } else if (ab == Abschnitt::requisite) {
        auto* box = kasten(ic::chair, QStringLiteral("REQUISITE"), QStringLiteral("PROPS"));
        auto* zeile = new QHBoxLayout;
        zeile->setSpacing(8);
        // The thumb finds the cue and writes its photo by itself; this class only calls its zeigen
        // at a refresh.
        foto_ = new _CuePhotoThumb(state_, sceneId_, cueId_, box);
        foto_->setObjectName(QStringLiteral("cue-foto"));
        zeile->addWidget(foto_, 0, Qt::AlignBottom);
        _bereitCtrl = feld(box, QStringLiteral("requisite-bereit"), false);
        _abgangCtrl = feld(box, QStringLiteral("requisite-abgang"), false);
        _bereitCtrl->setPlaceholderText(QStringLiteral("z. B. Requitisch SR"));
        beschriftet(box, zeile, _bereitCtrl, QStringLiteral("Bereitstellung"), QStringLiteral("Bereitstellung"), 1);
        beschriftet(box, zeile, _abgangCtrl, QStringLiteral("Abgang"), QStringLiteral("Exit"), 1);
        box->inhalt->addLayout(zeile);
        requisiten_ = new QLabel(box);
        requisiten_->setObjectName(QStringLiteral("cue-requisiten"));
        requisiten_->setWordWrap(true);
        requisiten_->setFont(schrift(11.5));
        box->inhalt->addWidget(requisiten_);
        propsFeld(_bereitCtrl, QStringLiteral("bereitstellung"));
        propsFeld(_abgangCtrl, QStringLiteral("abgang"));
    } else {
        auto* box = kasten(ic::note, QStringLiteral("NOTIZ"), QStringLiteral("NOTE"));
        _notesCtrl = new StandTextFeld(box);
        _notesCtrl->setObjectName(QStringLiteral("cue-notiz-detail"));
        const int zeile = _notesCtrl->fontMetrics().lineSpacing();
        // The field is between four and six text lines tall, plus 14 pixels. With a line spacing
        // of 15 that is 74 to 104 pixels.
        _notesCtrl->setMinimumHeight(zeile * 4 + 14);
        _notesCtrl->setMaximumHeight(zeile * 6 + 14);
        box->inhalt->addWidget(_notesCtrl);
        connect(_notesCtrl, &QPlainTextEdit::textChanged, this, [this] {
            // Filling the field in aufbauen changes its text as well and can fire this signal.
            // Without the flag, showing a note would write it straight back to the state.
            if (setzt_) return;
            CueAenderung a;
            a.notes = _notesCtrl->toPlainText();
            a.beginn.notes = _notesCtrl->beginn();
            _update(a);
        });
    }
    // Any edit of Out ends the link, also one that gives no number.
    if (_foCtrl)
        _foCtrl->setUebernehmen([this](const QString&, std::optional<double> v) {
            // A missing number is passed on here instead of being turned away as for In and Delay,
            // because the change still has the end of the link to record.
            CueAenderung a;
            a.fadeOut = v;
            a.fadeLinked = false;
            _update(a);
        });
    if (_fdCtrl)
        _fdCtrl->setUebernehmen([this](const QString&, std::optional<double> v) {
            // Delay takes no part in the link, so an edit without a number has nothing to write.
            if (!v) return;
            CueAenderung a;
            a.fadeDelay = v;
            _update(a);
        });
    // Before the first build abschnitt_ may already equal the section wanted, so it cannot tell
    // aufbauen that the widgets are missing. This flag does.
    gebaut_ = true;
}

// In and Out exist in the light and the playback section, Delay in the light section only; in the
// others nothing is set.
void CueDetailFields::fadesZeigen(const Cue& c) {
    if (_fiCtrl) _fiCtrl->zeigen(c.fadeIn);
    if (_foCtrl) _foCtrl->zeigen(c.fadeOut);
    if (_fdCtrl) _fdCtrl->zeigen(c.fadeDelay);
}

// Matches the number of chips to the number of filters, then fills each chip by its position.
// Chips are reused: when the first of three filters goes, the last chip is dropped and the two
// that remain take over the contents of the filters left.
void CueDetailFields::filterZeigen(const Cue& c) {
    if (!filterBox_) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    auto* fl = filterBox_->layout();
    while (filterChips_.size() > c.filters.size()) {
        KartenChip* k = filterChips_.takeLast();
        fl->removeWidget(k);
        k->hide();
        // Removing a filter starts in a chip's own callback and may lead back here while that
        // callback is running, so the chip must outlive this call.
        k->deleteLater();
    }
    while (filterChips_.size() < c.filters.size()) {
        auto* k = new KartenChip(filterBox_);
        // Chips stand before the add button.
        fl->removeWidget(filterNeu_);
        fl->addWidget(k);
        fl->addWidget(filterNeu_);
        filterChips_.append(k);
    }
    for (int i = 0; i < c.filters.size(); ++i) {
        KartenChip* k = filterChips_.at(i);
        const QString brand = c.filters.at(i).value(QStringLiteral("brand"));
        const QString code = c.filters.at(i).value(QStringLiteral("code"));
        const GelFilter* g = FilterCatalog::find(brand, code);
        // A brand and code that the catalogue does not know still get a chip with both texts, with
        // a grey dot and no filter name.
        const QColor punkt = g ? QColor::fromRgba(g->colour) : QColor(0x9E, 0x9E, 0x9E);
        k->setObjectName(QStringLiteral("filter-") + QString::number(i));
        k->setPunkt(punkt);
        k->setText(brand);
        k->setFett(code, /*nachText=*/true);
        k->setKlein(g ? g->name : QString());
        k->setWeg(true, l.waehle(QStringLiteral("Filter entfernen"), QStringLiteral("Remove filter")));
        KartenChip::Aussehen a;
        a.fuellung = mitDeckkraft(punkt, 0.15);
        a.fuellungHover = mitDeckkraft(punkt, 0.25);
        a.rand = mitDeckkraft(punkt, 0.45);
        a.randHover = mitDeckkraft(punkt, 0.7);
        a.text = AppTheme::aktuell().text;
        a.textHover = a.text;
        a.radius = 8;
        k->setAussehen(a);
        // Chip i shows filter i, so the index held here names the filter on view. It would stop
        // doing so if chips were reordered without being filled again.
        k->onWeg = [this, i] { state_.removeCueFilter(sceneId_, cueId_, i); };
    }
}

void CueDetailFields::_filterWaehlen() {
    // The callback gets the state and copies of the ids instead of `this`: the dialog belongs to
    // the window and may outlast these fields, and the choice is recorded all the same. The state
    // has to outlive the dialog.
    AppState* state = &state_;
    const QString sceneId = sceneId_;
    const QString cueId = cueId_;
    // The callback is handed to the dialog's constructor, before there is a pointer to the dialog.
    // The shared QPointer is filled in right after construction and turns null when the dialog is
    // deleted.
    auto zeiger = std::make_shared<QPointer<FilterPickerDialog>>();
    auto* d = new FilterPickerDialog(window(), [state, sceneId, cueId, zeiger](const QString& brand, const QString& code) {
        // The dialog closes first, then the choice is recorded.
        if (*zeiger) (*zeiger)->accept();
        // With WA_DeleteOnClose, accept leaves the deletion to the event loop, so the callback and
        // what it captured still exist for this call.
        state->addCueFilter(sceneId, cueId, brand, code);
    });
    *zeiger = d;
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->open();
}

// Brings the fields in line with the cue: collects what they should show, returns early if that is
// already on view, changes the section if needed and then sets the values. When the cue is gone,
// the last contents stay as they are.
void CueDetailFields::aufbauen() {
    const Cue* c = cue();
    if (!c) return;
    const Abschnitt ab = abschnittFuer(c->gewerk);
    // What the fields show: the cue (its note only where the section shows it), the
    // length of an anchored cue and the props at the cue. A change of cue fields alone
    // that leaves all of it as last built (a keystroke in the card's note) builds
    // nothing.
    // Where the note is not shown, the copy kept takes the cue's note over before it is
    // compared: the note is left out without copying the cue at every keystroke.
    Gezeigt gezeigt;
    if (ab == Abschnitt::wiedergabe) {
        gezeigt.verankert = state_.isCueAnchored(cueId_);
        gezeigt.laengeMs = _effectiveLengthMs();
    }
    // Names are trimmed and blank ones dropped, so a cue whose props all lack a name gets the same
    // hint as a cue without props.
    if (ab == Abschnitt::requisite)
        if (const Production* p = state_.currentProduction())
            for (const PropItem* r : requisitenAmCue(*p, cueId_))
                if (!r->name.trimmed().isEmpty()) gezeigt.requisiten << r->name.trimmed();
    if (gezeigt_ && ab != Abschnitt::notiz) gezeigt_->cue.notes = c->notes;
    // An equal snapshot is not enough to stop here: the texts and colours set below also depend on
    // the language and the theme, which the snapshot does not hold. Hence the test that nothing
    // but cues has changed.
    if (gebaut_ && ab == abschnitt_ && gezeigt_ && aenderung().nur(Aenderung::Cues) && gezeigt_->cue == *c &&
        gezeigt_->verankert == gezeigt.verankert && gezeigt_->laengeMs == gezeigt.laengeMs &&
        gezeigt_->requisiten == gezeigt.requisiten)
        return;
    // The cue is copied only now, past the early return; the comparison above works on the state's
    // own cue.
    gezeigt.cue = *c;
    gezeigt_ = std::make_unique<Gezeigt>(std::move(gezeigt));
    // A cue that changes from audio to video stays in the same section and keeps its widgets, and
    // with them the focus.
    if (!gebaut_ || ab != abschnitt_) bauen(ab);
    const AppLocalizations& l = AppLocalizations::of(this);
    for (const auto& [lab, texte] : std::as_const(labels_)) lab->setText(l.waehle(texte.first, texte.second));
    fadesZeigen(*c);
    if (link_) {
        const bool an = c->fadeLinked;
        link_->setText(QStringLiteral("● ") + (an ? QStringLiteral("In/Out sync") : QStringLiteral("getrennt")));
        const QColor farbe = an ? farben::akzent : AppTheme::aktuell().textLeise;
        // The button's colour doubles as the record of what was last applied, for the In and Out
        // fields as well. While it matches, none of the three palettes is touched.
        if (link_->palette().color(QPalette::ButtonText) != farbe) {
            QPalette pal = link_->palette();
            pal.setColor(QPalette::ButtonText, farbe);
            link_->setPalette(pal);
            for (ZahlenFeld* f : {_fiCtrl, _foCtrl}) {
                QPalette fp = f->palette();
                fp.setColor(QPalette::Text, an ? farben::akzent : AppTheme::aktuell().text);
                f->setPalette(fp);
            }
        }
    }
    filterZeigen(*c);
    // One field stands for its whole section: anker_ is made together with _lenCtrl, and in the
    // blocks below _durCtrl and _bereitCtrl vouch for the widgets made beside them in the same
    // way.
    if (_lenCtrl) {
        const bool verankert = gezeigt_->verankert;
        const int64_t ms = gezeigt_->laengeMs;
        // A length of 0 shows as an empty field, where the placeholder appears: "auto" for an
        // anchored cue, "mm:ss" for any other.
        _lenCtrl->setStand(ms > 0 ? formatLength(ms) : QString());
        _lenCtrl->setPlaceholderText(verankert ? QStringLiteral("auto") : QStringLiteral("mm:ss"));
        anker_->setVisible(verankert);
        anker_->setText(QStringLiteral("⚓ ") + l.waehle(QStringLiteral("verankert"), QStringLiteral("anchored")));
    }
    const auto prop = [c](const char* k) { return c->props.value(QString::fromLatin1(k)); };
    if (_durCtrl) {
        _durCtrl->setStand(prop("dauer"));
        _speedCtrl->setStand(prop("speed"));
        _zielCtrl->setStand(prop("ziel"));
    }
    if (_bereitCtrl) {
        _bereitCtrl->setStand(prop("bereitstellung"));
        _abgangCtrl->setStand(prop("abgang"));
        _abgangCtrl->setPlaceholderText(
            l.waehle(QStringLiteral("z. B. mit ab, Tisch DSL"), QStringLiteral("e.g. goes off with, table DSL")));
        const QStringList& namen = gezeigt_->requisiten;
        QPalette pal = requisiten_->palette();
        const QColor vorher = pal.color(QPalette::WindowText);
        if (namen.isEmpty()) {
            requisiten_->setText(l.waehle(
                QStringLiteral("Noch kein Requisit an diesem Cue. Wähl den Cue am Requisit unter Requisite, "
                               "Requisitentische."),
                QStringLiteral("No prop at this cue yet. Choose the cue at the prop under Props, prop tables.")));
            pal.setColor(QPalette::WindowText, AppTheme::aktuell().textLeise);
        } else {
            requisiten_->setText(l.waehle(QStringLiteral("Requisiten an diesem Cue: "), QStringLiteral("Props at this cue: ")) +
                                 namen.join(QStringLiteral(", ")));
            pal.setColor(QPalette::WindowText, AppTheme::aktuell().text);
        }
        if (pal.color(QPalette::WindowText) != vorher) requisiten_->setPalette(pal);
        foto_->zeigen();
    }
    if (_notesCtrl) {
        setzt_ = true;
        _notesCtrl->setStand(c->notes);
        setzt_ = false;
        _notesCtrl->setPlaceholderText(l.waehle(QStringLiteral("Notizen, Ablauf, Zuständigkeiten …"),
                                                QStringLiteral("Notes, sequence, responsibilities …")));
    }
}

// ---- Photo ------------------------------------------------------------------------

_CuePhotoThumb::_CuePhotoThumb(AppState& state, const QString& sceneId, const QString& cueId, QWidget* parent)
    : QWidget(parent), state_(state), sceneId_(sceneId), cueId_(cueId) {
    setFixedSize(kSeite, kSeite);
    setCursor(Qt::PointingHandCursor);
}

QImage _CuePhotoThumb::_decode(const QString& datenUrl) {
    // Base64 has no comma, so the payload starts after the last one. Without a comma the index is
    // -1 and the whole text, from position 0, is taken as payload. An invalid character ends the
    // decoding and gives a null image.
    const int komma = int(datenUrl.lastIndexOf(QLatin1Char(',')));
    const QByteArray b64 = datenUrl.mid(komma + 1).toLatin1();
    const auto dekodiert = QByteArray::fromBase64Encoding(b64, QByteArray::AbortOnBase64DecodingErrors);
    if (!dekodiert) return {};
    // Only the offered formats (an SVG from a show file would pull in other files), at
    // most at the size of the enlarged view.
    return bildDekodieren(*dekodiert, QSize(1040, 960));
}

// The type comes from the file name alone: "a.b.PNG" gives png, a name without a dot gives jpeg.
// _decode skips this header, so it has no effect on the thumb. fotoLesen calls this on a pool
// thread, so it must not touch widgets.
QString _CuePhotoThumb::datenUrl(const QString& pfad, const QByteArray& bytes) {
    const int punkt = int(pfad.lastIndexOf(QLatin1Char('.')));
    const QString endung = punkt < 0 ? QString() : pfad.mid(punkt + 1).toLower();
    const QString art = endung == QLatin1String("png")   ? QStringLiteral("png")
                        : endung == QLatin1String("gif") ? QStringLiteral("gif")
                                                         : QStringLiteral("jpeg");
    return QStringLiteral("data:image/") + art + QStringLiteral(";base64,") + QString::fromLatin1(bytes.toBase64());
}

void _CuePhotoThumb::zeigen() {
    const auto ort = state_.findCue(cueId_);
    const QString wert = ort ? ort->cue->props.value(QStringLiteral("photo")) : QString();
    const AppLocalizations& l = AppLocalizations::of(this);
    // gelesen_ holds the text last decoded, so a refresh that leaves the photo alone decodes
    // nothing. It is set before decoding and whatever the outcome, so a photo that cannot be
    // decoded is not tried again each time.
    if (wert != gelesen_) {
        gelesen_ = wert;
        bild_ = wert.isEmpty() ? QImage() : _decode(wert);
        update();
    }
    // Set outside the test above, because the text depends on the language as well as on the
    // photo.
    setToolTip(hatBild() ? l.waehle(QStringLiteral("Foto ansehen"), QStringLiteral("View photo"))
                         : l.waehle(QStringLiteral("Foto laden"), QStringLiteral("Load photo")));
}

void _CuePhotoThumb::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath pfad;
    pfad.addRoundedRect(r, 8, 8);
    if (hatBild()) {
        p.setClipPath(pfad);
        // Cropped to fill the square.
        const QSizeF s = QSizeF(bild_.size()).scaled(r.size(), Qt::KeepAspectRatioByExpanding);
        // The scaled picture covers the square and sticks out on one axis. In a square of 50, a
        // picture of 400 by 200 becomes 100 by 50 and starts 25 left of the square; the clip path
        // cuts 25 off each side and rounds the corners.
        p.drawImage(QRectF(r.center().x() - s.width() / 2, r.center().y() - s.height() / 2, s.width(), s.height()), bild_);
        return;
    }
    const Theme& t = AppTheme::aktuell();
    p.setPen(QPen(t.linie, 1, Qt::DashLine));
    p.setBrush(mitDeckkraft(t.text, 0.04));
    p.drawPath(pfad);
    zeichneIcon(p, r, ic::add, t.textLeise, 20);
}

void _CuePhotoThumb::mouseReleaseEvent(QMouseEvent* e) {
    // A pressed widget keeps receiving the mouse, so the release can lie outside it. Dragging off
    // the thumb before letting go cancels the click.
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
    if (hatBild()) _view();
    else _pick();
}

// Returns as soon as the dialog is open; `gewaehlt` gets the path later, and is not called when
// the user cancels.
void _CuePhotoThumb::bildWaehlen(QWidget* kontext, const QString& name, std::function<void(const QString&)> gewaehlt) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    auto* d = new QFileDialog(kontext->window(), l.waehle(QStringLiteral("Foto laden"), QStringLiteral("Load photo")));
    d->setObjectName(name);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setFileMode(QFileDialog::ExistingFile);
    d->setNameFilters({l.waehle(QStringLiteral("Bilder"), QStringLiteral("Images")) +
                           QStringLiteral(" (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.heic *.PNG *.JPG *.JPEG *.GIF *.BMP)"),
                       l.waehle(QStringLiteral("Alle Dateien (*)"), QStringLiteral("All files (*)"))});
    // `kontext` can be deleted while the dialog is open, since the dialog belongs to its window.
    // As the context of both the connection and the timer it drops the pending call, and the
    // captured callback does not run without it.
    QPointer<QWidget> ziel(kontext);
    QObject::connect(d, &QFileDialog::fileSelected, kontext, [ziel, gewaehlt = std::move(gewaehlt)](const QString& pfad) {
        // Read once the dialog is gone, so its window never waits for the disk.
        QTimer::singleShot(0, ziel, [ziel, gewaehlt, pfad] {
            if (ziel && !pfad.isEmpty()) gewaehlt(pfad);
        });
    });
    d->open();
}

void _CuePhotoThumb::_pick() {
    QPointer<_CuePhotoThumb> selbst(this);
    bildWaehlen(this, QStringLiteral("cue-foto-datei"), [selbst](const QString& pfad) {
        if (selbst) selbst->dateiLaden(pfad);
    });
}

// Reads and encodes the file on the pool given by bildReihe, then runs `fertig` in the thread of
// `kontext`. The watcher is a child of `kontext`: if that is deleted first, `fertig` is not
// called, while the read runs to its end on its own copy of the path.
void _CuePhotoThumb::fotoLesen(QObject* kontext, const QString& pfad, std::function<void(const FotoGelesen&)> fertig) {
    auto* waechter = new QFutureWatcher<FotoGelesen>(kontext);
    QObject::connect(waechter, &QFutureWatcher<FotoGelesen>::finished, kontext, [waechter, fertig = std::move(fertig)] {
        // The watcher is deleted only back in the event loop, so its result can still be read in
        // the next line.
        waechter->deleteLater();
        fertig(waechter->result());
    });
    // The future is set after the connection is made, so that a read which finishes at once does
    // not go unnoticed.
    waechter->setFuture(QtConcurrent::run(bildReihe(), [pfad] {
        FotoGelesen e;
        if (const auto bytes = leseBildDatei(pfad)) {
            e.url = datenUrl(pfad, *bytes);
            return e;
        }
        // Reached only on failure, with the url left empty. A regular, readable file within the
        // size limit could have been read, so its content is to blame; a missing, locked or larger
        // file counts as unreadable.
        const QFileInfo info(pfad);
        e.lesbar = info.isFile() && info.isReadable() && info.size() <= kBildHoechstBytes;
        return e;
    }));
}

// Expects the result of a failed read: `lesbar` tells the two causes apart, while success shows in
// a url that is not empty.
QString _CuePhotoThumb::fotoFehler(const QWidget* kontext, const FotoGelesen& ergebnis) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    return l.waehle(QStringLiteral("Foto laden fehlgeschlagen: "), QStringLiteral("Loading the photo failed: ")) +
           (ergebnis.lesbar ? l.waehle(QStringLiteral("Die Datei ist kein lesbares Bild"),
                                       QStringLiteral("The file is not a readable picture"))
                            : l.waehle(QStringLiteral("Die Datei lässt sich nicht lesen"),
                                       QStringLiteral("The file cannot be read")));
}

void _CuePhotoThumb::dateiLaden(const QString& pfad) {
    QPointer<_CuePhotoThumb> selbst(this);
    fotoLesen(this, pfad, [selbst](const FotoGelesen& e) {
        if (!selbst) return;
        if (e.url.isEmpty()) {
            // Without a host above the thumb the failure passes silently; the cue keeps its old
            // photo either way.
            if (HinweisHost* host = HinweisHost::von(selbst)) {
                Hinweis h;
                h.text = fotoFehler(selbst, e);
                h.farbe = hinweisRot();
                h.schluessel = QStringLiteral("cue-foto-fehler");
                host->sofortZeigen(h);
            }
            return;
        }
        // The new picture is not put into bild_ here. It goes to the state, and zeigen decodes it
        // when the change comes back, as it does for a photo set elsewhere.
        CueAenderung a;
        OrdMap<QString> m;
        m.insert(QStringLiteral("photo"), e.url);
        a.props = m;
        selbst->state_.updateCue(selbst->sceneId_, selbst->cueId_, a);
    });
}

void _CuePhotoThumb::_view() {
    const auto ort = state_.findCue(cueId_);
    // The cue may have gone since the thumb was last refreshed, and the title below needs it.
    if (!ort || !hatBild()) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    const QString titel = ort->cue->title.isEmpty() ? ort->cue->displayNum() : ort->cue->title;
    auto* bildLabel = new QLabel;
    bildLabel->setAlignment(Qt::AlignCenter);
    // Fits the picture into 520 by 480 with its proportions kept: 1040 by 960 halves exactly, and
    // a small one of 300 by 100 grows to 520 by 173.
    bildLabel->setPixmap(QPixmap::fromImage(bild_.scaled(QSize(520, 480), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    auto* ersetzen = new QPushButton(l.waehle(QStringLiteral("Ersetzen"), QStringLiteral("Replace")));
    ersetzen->setObjectName(QStringLiteral("foto-ersetzen"));
    auto* entfernen = new QPushButton(l.waehle(QStringLiteral("Entfernen"), QStringLiteral("Remove")));
    entfernen->setObjectName(QStringLiteral("foto-entfernen"));
    auto* schliessen = new QPushButton(l.waehle(QStringLiteral("Schließen"), QStringLiteral("Close")));
    schliessen->setObjectName(QStringLiteral("foto-schliessen"));
    auto* d = new AppDialog(window(), titel, {}, ic::inventory_2, std::nullopt, bildLabel,
                            {ersetzen, entfernen, schliessen}, 560);
    d->setObjectName(QStringLiteral("cue-foto-dialog"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setMaximumSize(560, 620);
    // The dialog belongs to the window, and bauen can replace the thumb while it is open. The
    // handlers then still close the dialog but leave the cue alone.
    QPointer<_CuePhotoThumb> selbst(this);
    connect(ersetzen, &QPushButton::clicked, d, [d, selbst] {
        d->accept();
        if (selbst) selbst->_pick();
    });
    connect(entfernen, &QPushButton::clicked, d, [d, selbst] {
        if (selbst) {
            CueAenderung a;
            OrdMap<QString> m;
            // Removal is sent as an empty text under the key, not as a missing key; zeigen takes
            // an empty value as no photo.
            m.insert(QStringLiteral("photo"), QString());
            a.props = m;
            selbst->state_.updateCue(selbst->sceneId_, selbst->cueId_, a);
        }
        d->accept();
    });
    connect(schliessen, &QPushButton::clicked, d, &QDialog::accept);
    d->open();
}

}  // namespace kulisso
