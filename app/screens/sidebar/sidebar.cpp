#include "screens/sidebar/sidebar.h"
#include "screens/sidebar/szenen_ops.h"

#include "l10n/app_localizations.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "screens/sidebar/sidebar_zeilen.h"
#include "utils/cues/reihenfolge.h"
#include "views/geteilt/sync_punkt.h"
#include "views/listen/sicht_liste.h"
#include "views/text/gesetzter_text.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"
#include "views/programm/tour_anker.h"

#include <QEvent>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// The width handle on the right edge: 5 wide, a short grip line, the resize cursor.
class BreitenGriff : public QWidget {
public:
    explicit BreitenGriff(Sidebar* sidebar) : QWidget(sidebar), sidebar_(sidebar) {
        setObjectName(QStringLiteral("breiten-griff"));
        setFixedWidth(5);
        setCursor(Qt::SplitHCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const Theme& t = AppTheme::aktuell();
        p.fillRect(QRect(0, 0, 1, height()), t.linie);
        p.fillRect(QRect(2, height() / 2 - 12, 1, 24), t.textLeise);
    }
    void mousePressEvent(QMouseEvent* e) override {
        startX_ = e->globalPosition().x();
        startBreite_ = sidebar_->breite();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (e->buttons() & Qt::LeftButton) sidebar_->setBreite(startBreite_ + e->globalPosition().x() - startX_);
    }

private:
    Sidebar* sidebar_;
    qreal startX_ = 0;
    double startBreite_ = 0;
};

// A view tab: bold with an accent line below while selected.
class AnsichtTab : public QToolButton {
public:
    AnsichtTab(QWidget* parent) : QToolButton(parent) {
        setAutoRaise(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(30);
    }
    bool gewaehlt = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const Theme& t = AppTheme::aktuell();
        p.setFont(schrift(12, gewaehlt ? QFont::Bold : QFont::Normal));
        p.setPen(gewaehlt ? t.text : t.textLeise);
        p.drawText(rect(), Qt::AlignCenter, text());
        if (gewaehlt) p.fillRect(QRect(8, height() - 2, width() - 16, 2), t.akzent);
    }
};

// The kinds of rows of the two lists, their heights and the space below them.
enum ZeilenArt { kArtKopf = 0, kArtCue = 1, kArtNeu = 2, kArtAlle = 3 };
constexpr int kKopfHoehe = 30;
constexpr int kCueHoehe = 26;
constexpr int kNeuHoehe = 24;
constexpr int kCueEinzug = 16;

// Whether two texts are equal, cheaply when they are one text: copies share their
// characters, and so do texts from the same literal (which count as shared by no one).
inline bool gleicherText(const QString& a, const QString& b) {
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}


}  // namespace

Sidebar::Sidebar(AppState& state, QWidget* parent) : StandAnsicht(parent), state_(state) {
    setObjectName(QStringLiteral("sidebar"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    rahmenBauen();
    setBreite(kBreiteStart);
    // Surtitles and rehearsal notes are not shown here.
    folgen(&state_, &AppState::changed, ~quint32(Aenderung::Titel | Aenderung::Notizen | Aenderung::Reiter));
    sofortAufbauen();
}

Sidebar::~Sidebar() = default;

void Sidebar::setBreite(double breite) {
    breite_ = std::clamp(breite, kBreiteMin, kBreiteMax);
    streifen_->setFixedWidth(int(breite_));
}

void Sidebar::setViewTab(int tab) {
    _viewTab = tab == 1 ? 1 : 0;
    neuAufbauen();
}

void Sidebar::setProduktionsDialog(std::function<void()> oeffnen) {
    produktionsDialog_ = std::move(oeffnen);
    neuAufbauen();
}

void Sidebar::setNeueProduktion(std::function<void()> fragen) {
    neueProduktion_ = std::move(fragen);
    neuAufbauen();
}

void Sidebar::setCueImport(std::function<void()> oeffnen) {
    cueImport_ = std::move(oeffnen);
    neuAufbauen();
}

QWidget* Sidebar::importKnopf() const { return importKnopf_; }
QWidget* Sidebar::exportKnopf() const { return exportKnopf_; }

GewerkKnopf* Sidebar::gewerkKnopf(const QString& gewerk) const {
    for (GewerkKnopf* k : gewerkKnoepfe_)
        if (k->gewerk() == gewerk) return k;
    return nullptr;
}

SzenenKopf* Sidebar::szenenKopf(const QString& sceneId) const {
    return static_cast<SzenenKopf*>(_sceneScroll->zeile(kArtKopf, sceneId));
}

CueZeile* Sidebar::cueZeile(const QString& cueId) const {
    return static_cast<CueZeile*>(_sceneScroll->zeile(kArtCue, cueId));
}

NeuerCueZeile* Sidebar::neuerCueZeile(const QString& sceneId) const {
    return static_cast<NeuerCueZeile*>(_sceneScroll->zeile(kArtNeu, sceneId));
}

AlleCueZeile* Sidebar::alleCueZeile(const QString& cueId) const {
    return static_cast<AlleCueZeile*>(_allCuesScroll->zeile(kArtAlle, cueId));
}

QString Sidebar::szeneVonEintrag(const SichtListe::Eintrag& e) const {
    if (!e.a.isEmpty()) return e.a;
    const Production* p = state_.currentProduction();
    return p && e.hilfe1 >= 0 && e.hilfe1 < p->scenes.size() ? p->scenes[e.hilfe1].id : QString();
}

QStringList Sidebar::_allCueIds() const {
    QStringList ids;
    ids.reserve(_allCuesScroll->eintraege().size());
    for (const SichtListe::Eintrag& e : _allCuesScroll->eintraege()) ids.append(_allCuesScroll->schluessel(e));
    return ids;
}

QStringList Sidebar::szenenCueIds(const QString& sceneId) const {
    QStringList ids;
    for (const SichtListe::Eintrag& e : _sceneScroll->eintraege())
        if (e.art == kArtCue && _sceneScroll->schluessel(e) != QString() && szeneVonEintrag(e) == sceneId)
            ids.append(_sceneScroll->schluessel(e));
    return ids;
}

std::pair<Scene*, Cue*> Sidebar::objekte(const QString& sceneId, const QString& cueId, int szenenIndex,
                                         int cueIndex) const {
    Production* p = state_.currentProduction();
    if (!p) return {nullptr, nullptr};
    Scene* sz = nullptr;
    if (szenenIndex >= 0 && szenenIndex < p->scenes.size() && p->scenes[szenenIndex].id == sceneId)
        sz = &p->scenes[szenenIndex];
    else
        sz = szenenOps::szene(state_, sceneId);
    if (!sz || cueId.isEmpty()) return {sz, nullptr};
    if (cueIndex >= 0 && cueIndex < sz->cues.size() && sz->cues[cueIndex].id == cueId) return {sz, &sz->cues[cueIndex]};
    for (Cue& c : sz->cues)
        if (c.id == cueId) return {sz, &c};
    // The cue moved to another scene since the build.
    const auto ort = szenenOps::findCue(state_, cueId);
    return ort ? std::pair<Scene*, Cue*>{ort->scene, ort->cue} : std::pair<Scene*, Cue*>{sz, nullptr};
}

QWidget* Sidebar::zeileErzeugen(int art, const QString& a, const QString& b) {
    // Made in the list's view at once: a row made without a parent is set up as a
    // window first, and every part of it is styled again when the list adopts it.
    QWidget* sicht = art == kArtAlle ? _allCuesScroll->viewport() : _sceneScroll->viewport();
    switch (art) {
    case kArtKopf: return new SzenenKopf(this, a, sicht);
    case kArtCue: return new CueZeile(this, b, sicht);
    case kArtNeu: return new NeuerCueZeile(this, a, sicht);
    default: return new AlleCueZeile(this, b, sicht);
    }
}

void Sidebar::zeileAuffrischen(QWidget* zeile, int art, const QString& a, const QString& b, int zahl, int h1, int h2) {
    if (art == kArtNeu) {
        static_cast<NeuerCueZeile*>(zeile)->binden(a);
        return;
    }
    const auto [sz, cue] = objekte(a, art == kArtKopf ? QString() : b, h1, h2);
    if (!sz) return;
    switch (art) {
    case kArtKopf: {
        int index = h1;
        const Production* p = state_.currentProduction();
        if (index < 0 || index >= p->scenes.size() || p->scenes[index].id != a)
            for (int i = 0; i < p->scenes.size(); ++i)
                if (p->scenes[i].id == a) index = i;
        static_cast<SzenenKopf*>(zeile)->auffrischen(*sz, index, _expandedScenes.contains(a), zahl);
        break;
    }
    case kArtCue:
        if (cue) static_cast<CueZeile*>(zeile)->auffrischen(*sz, *cue);
        break;
    case kArtAlle:
        if (cue) static_cast<AlleCueZeile*>(zeile)->auffrischen(*sz, *cue);
        break;
    default: break;
    }
}

// ---- Frame

void Sidebar::rahmenBauen() {
    auto* aussen = new QHBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->setSpacing(0);
    streifen_ = new QWidget(this);
    streifen_->setObjectName(QStringLiteral("sidebar-streifen"));
    streifen_->setAutoFillBackground(true);
    aussen->addWidget(streifen_);
    aussen->addWidget(new BreitenGriff(this));

    auto* l = new QVBoxLayout(streifen_);
    l->setContentsMargins(0, 8, 0, 8);
    l->setSpacing(6);

    // 1. Header: production button, sync dot, plus.
    auto* kopf = new QHBoxLayout;
    kopf->setContentsMargins(8, 0, 8, 0);
    auto* prod = new Hoverable(streifen_);
    prod->setObjectName(QStringLiteral("produktion-knopf"));
    prod->setTreffer(Hoverable::Treffer::Flaeche);
    auto* prodL = new QHBoxLayout(prod);
    prodL->setContentsMargins(8, 4, 8, 4);
    produktionsName_ = new QLabel(prod);
    produktionsName_->setObjectName(QStringLiteral("produktion-name"));
    produktionsName_->setFont(schrift(15, QFont::Bold));
    produktionsName_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    prodL->addWidget(produktionsName_);
    prod->setInhalt(nullptr);
    prod->setTap([this] {
        if (produktionsDialog_) produktionsDialog_();
    });
    produktionsKnopf_ = prod;
    kopf->addWidget(prod, 1);
    syncPunkt_ = new SyncPunkt(streifen_);
    kopf->addWidget(syncPunkt_);
    auto* plus = new QToolButton(streifen_);
    plus->setObjectName(QStringLiteral("neue-produktion"));
    plus->setAutoRaise(true);
    plus->setIcon(alsQIcon(ic::add, AppTheme::aktuell().textLeise, 16));
    connect(plus, &QToolButton::clicked, this, [this] {
        if (neueProduktion_) neueProduktion_();
    });
    plusKnopf_ = plus;
    kopf->addWidget(plus);
    l->addLayout(kopf);

    // 2. Department switcher.
    auto* gewerke = new QHBoxLayout;
    gewerke->setContentsMargins(8, 0, 8, 0);
    gewerke->setSpacing(4);
    for (const QString& g : gewerkCodes()) {
        auto* k = new GewerkKnopf(g, [this, g] { szenenOps::setActiveGewerk(state_, g); }, streifen_);
        gewerkKnoepfe_.append(k);
        gewerke->addWidget(k);
    }
    l->addLayout(gewerke);

    // 3. View tabs.
    auto* tabs = new QHBoxLayout;
    tabs->setContentsMargins(8, 0, 8, 0);
    tabs->setSpacing(0);
    for (int i = 0; i < 2; ++i) {
        auto* t = new AnsichtTab(streifen_);
        t->setObjectName(i == 0 ? QStringLiteral("ansicht-szenen") : QStringLiteral("ansicht-alle-cues"));
        connect(t, &QToolButton::clicked, this, [this, i] { setViewTab(i); });
        ansichtTabs_.append(t);
        tabs->addWidget(t);
    }
    l->addLayout(tabs);

    // 4. The lists.
    listen_ = new QStackedWidget(streifen_);
    // Cue rows carry no ids in their entries, only the places of scene and cue at the
    // build; their ids are read from there when a row is made or refreshed (a build
    // follows every change before anything else can run).
    const auto cueId = [this](const SichtListe::Eintrag& e) -> QString {
        const Production* p = state_.currentProduction();
        if (!p || e.hilfe1 < 0 || e.hilfe1 >= p->scenes.size()) return QString();
        const Scene& sz = p->scenes[e.hilfe1];
        return e.hilfe2 >= 0 && e.hilfe2 < sz.cues.size() ? sz.cues[e.hilfe2].id : QString();
    };
    const auto erzeugen = [this, cueId](const SichtListe::Eintrag& e) {
        return zeileErzeugen(e.art, szeneVonEintrag(e), e.schluessel.isEmpty() ? cueId(e) : e.schluessel);
    };
    const auto auffrischen = [this, cueId](QWidget* w, const SichtListe::Eintrag& e) {
        zeileAuffrischen(w, e.art, szeneVonEintrag(e), e.schluessel.isEmpty() ? cueId(e) : e.schluessel, e.zahl,
                         e.hilfe1, e.hilfe2);
    };
    _sceneScroll = new SichtListe(erzeugen, auffrischen, listen_);
    _sceneScroll->setSchluesselVon(cueId);
    _sceneScroll->setObjectName(QStringLiteral("szenen-liste"));
    _sceneScroll->setRaender(6, 4, 6, 4);
    listen_->addWidget(_sceneScroll);

    auto* alle = new QWidget(listen_);
    auto* alleL = new QVBoxLayout(alle);
    alleL->setContentsMargins(0, 0, 0, 0);
    alleL->setSpacing(4);
    suchZeile_ = new QWidget(alle);
    auto* such = new QHBoxLayout(suchZeile_);
    such->setContentsMargins(8, 0, 8, 0);
    auto* lupe = new QLabel(iconText(ic::search), suchZeile_);
    lupe->setFont(iconSchrift(16));
    such->addWidget(lupe);
    _searchCtrl = new QLineEdit(suchZeile_);
    _searchCtrl->setObjectName(QStringLiteral("cue-suche"));
    such->addWidget(_searchCtrl, 1);
    suchZaehler_ = new QLabel(suchZeile_);
    suchZaehler_->setObjectName(QStringLiteral("cue-suche-zaehler"));
    suchZaehler_->setCursor(Qt::PointingHandCursor);
    suchZaehler_->installEventFilter(this);
    such->addWidget(suchZaehler_);
    connect(_searchCtrl, &QLineEdit::textEdited, this, [this](const QString& t) {
        _cueQuery = t;
        neuAufbauen();
    });
    alleL->addWidget(suchZeile_);
    leerText_ = new QLabel(alle);
    leerText_->setObjectName(QStringLiteral("alle-cues-leer"));
    leerText_->setAlignment(Qt::AlignCenter);
    leerText_->setWordWrap(true);
    alleL->addWidget(leerText_, 1);
    _allCuesScroll = new SichtListe(erzeugen, auffrischen, alle);
    _allCuesScroll->setSchluesselVon(cueId);
    _allCuesScroll->setObjectName(QStringLiteral("alle-cues-liste"));
    _allCuesScroll->setRaender(6, 4, 6, 4);
    alleL->addWidget(_allCuesScroll, 1);
    listen_->addWidget(alle);
    l->addWidget(listen_, 1);

    // 5. Multi-select bar.
    auswahlLeiste_ = new QWidget(streifen_);
    auswahlLeiste_->setObjectName(QStringLiteral("auswahl-leiste"));
    auto* al = new QHBoxLayout(auswahlLeiste_);
    al->setContentsMargins(8, 2, 8, 2);
    auswahlText_ = new QLabel(auswahlLeiste_);
    auswahlText_->setFont(schrift(12, QFont::DemiBold));
    al->addWidget(auswahlText_, 1);
    auto* abwaehlen = new QToolButton(auswahlLeiste_);
    abwaehlen->setObjectName(QStringLiteral("abwaehlen"));
    abwaehlen->setAutoRaise(true);
    connect(abwaehlen, &QToolButton::clicked, this, [this] {
        _selectedCues.clear();
        neuAufbauen();
    });
    al->addWidget(abwaehlen);
    auto* loeschen = new QToolButton(auswahlLeiste_);
    loeschen->setObjectName(QStringLiteral("auswahl-loeschen"));
    loeschen->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    loeschen->setAutoRaise(true);
    connect(loeschen, &QToolButton::clicked, this, [this] { _confirmBulkDelete(); });
    al->addWidget(loeschen);
    l->addWidget(auswahlLeiste_);

    // 6. Footer.
    auto* fuss = new QVBoxLayout;
    fuss->setContentsMargins(8, 0, 8, 0);
    fuss->setSpacing(6);
    szeneKnopf_ = new PillButton(ic::add, QString(), [this] {
        if (state_.currentProduction()) szenenOps::addScene(state_);
    }, true, streifen_);
    szeneKnopf_->setObjectName(QStringLiteral("szene-neu"));
    szeneKnopf_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tourAnchor(QStringLiteral("addScene"))->anheften(szeneKnopf_);
    fuss->addWidget(szeneKnopf_);
    importKnopf_ = new FussKnopf(ic::file_download, AppTheme::aktuell().textLeise, farben::akzent, streifen_);
    importKnopf_->setObjectName(QStringLiteral("cue-import"));
    importKnopf_->setTap([this] {
        if (cueImport_) cueImport_();
    });
    fuss->addWidget(importKnopf_);
    exportKnopf_ = new FussKnopf(ic::share, AppTheme::aktuell().textLeise, farben::export_, streifen_);
    exportKnopf_->setObjectName(QStringLiteral("export"));
    exportKnopf_->setTap([this] { exportMenueZeigen(); });
    fuss->addWidget(exportKnopf_);
    l->addLayout(fuss);
}

// ---- Building

const AppLocalizations& Sidebar::sprache() const { return sprache_ ? *sprache_ : AppLocalizations::of(this); }

void Sidebar::aufbauen() {
    sprache_ = &AppLocalizations::of(this);
    _folgen();
    const Aenderung& a = aenderung();
    const QString auswahl = state_.currentProd + u'|' + state_.currentSceneId.value_or(QString()) + u'|' +
                            state_.currentCueId.value_or(QString()) + u'|' + state_.activeGewerk;
    // Another tab (or a request to the shell): nothing the sidebar shows moved, unless
    // a scene was opened or closed meanwhile (opening a scene makes its first cue current,
    // which it may have been already: the notice is then of the same selection).
    if (a.nur(Aenderung::Auswahl | Aenderung::Zustand) && auswahl == auswahlGebaut_ && (_viewTab != 0 || offenWieGebaut())) {
        // A status only (a save or folder write ended, the sync's state): of what the
        // sidebar shows, the sync point in its head follows it.
        if (a.betrifft(Aenderung::Zustand)) kopfAufbauen();
        return;
    }
    auswahlGebaut_ = auswahl;
    const Theme& t = AppTheme::aktuell();
    QPalette pal = streifen_->palette();
    pal.setColor(QPalette::Window, t.karte);
    streifen_->setPalette(pal);
    szenenIdsAuffrischen();
    // A build of the sidebar's own (a scene opened, a tab, a query) or after a change
    // of only the selection finds the data as before: the marks and memos gathered at
    // the last change still hold.
    // Marks and memos follow data the sidebar shows; not a selection or a setting.
    const bool datenNeu = a.betrifft(Aenderung::Szenen | Aenderung::CueListe | Aenderung::Cues |
                                     Aenderung::Verknuepfungen | Aenderung::Marken | Aenderung::Produktion);
    if (!datenStandGesehen_ || !szenenWieZuvor_ || (datenNeu && *datenStandGesehen_ != state_.datenStand())) {
        // After changes that cue operations made and counted per scene, only the
        // scenes they named are looked at; after any other change, every scene.
        const bool nurGezaehlte =
            datenStandGesehen_ && szenenWieZuvor_ && state_.ungenauerStand() <= *datenStandGesehen_;
        markenSammeln();
        szenenMemosAuffrischen(nurGezaehlte);
        datenStandGesehen_ = state_.datenStand();
    }
    kopfAufbauen();
    gewerkeAufbauen();
    tabsAufbauen();
    listen_->setCurrentIndex(_viewTab);
    if (_viewTab == 0)
        szenenAufbauen();
    else
        alleCuesAufbauen();
    auswahlAufbauen();

    const AppLocalizations& l = AppLocalizations::of(this);
    szeneKnopf_->setLabel(l.waehle(QStringLiteral("Szene"), QStringLiteral("Scene")));
    importKnopf_->setLabel(l.waehle(QStringLiteral("Cues aus Pult/Tabelle"), QStringLiteral("Import cues")));
    importKnopf_->setToolTip(l.waehle(
        QStringLiteral("Cue-Liste aus dem Lichtpult (ETC EOS / .asc, grandMA3 / .xml), aus einer Tabelle (Excel .xlsx, "
                       ".csv, .tsv; „Q5“ oder nur „5“ je Zeile genügt), aus einem Ableton-Projekt (.als) oder aus einem "
                       "QLab-Workspace (.qlab5) einlesen.\nEine ganze Kulisso-Show übernimmst du dagegen über „Aus "
                       "anderer Show importieren“."),
        QStringLiteral("Import a cue list from the lighting console (ETC Eos / .asc, grandMA3 / .xml), from a spreadsheet "
                       "(Excel .xlsx, .csv, .tsv; “Q5” or just “5” per row is enough), from an Ableton project (.als) "
                       "or from a QLab workspace (.qlab5).\nTo take over a whole Kulisso show, use “Import from another "
                       "show” instead.")));
    importKnopf_->setEnabled(bool(cueImport_));
    exportKnopf_->setLabel(l.waehle(QStringLiteral("Exportieren"), QStringLiteral("Export")));
    exportKnopf_->setToolTip(l.waehle(QStringLiteral("Exportieren"), QStringLiteral("Export")));
}

void Sidebar::kopfAufbauen() {
    const Production* p = state_.currentProduction();
    const QString name = p ? p->name : QStringLiteral("Produktion");  // the same word in both languages
    produktionsName_->setProperty("volltext", name);
    produktionsName_->setText(zeileGekuerzt(produktionsName_->font(), name, std::max(40, produktionsName_->width())));
    produktionsName_->setToolTip(name);
    const AppLocalizations& l = AppLocalizations::of(this);
    const std::optional<QString> konflikt =
        state_.sharedRoleConflict ? std::optional<QString>(rollenKonfliktText(l, *state_.sharedRoleConflict)) : std::nullopt;
    syncPunkt_->zeigen(state_.isCurrentShared()
                           ? syncPunktAnzeige(l, state_.sharedSyncStatus(), state_.sharedSyncError(), state_.sharedLastSync(), konflikt)
                           : std::nullopt);
    plusKnopf_->setToolTip(AppLocalizations::of(this).waehle(QStringLiteral("Neue Produktion"), QStringLiteral("New production")));
}

void Sidebar::szenenIdsAuffrischen() {
    // Scene ids are copies of the scenes' own texts, so an unchanged id is recognised
    // by its address.
    const Production* p = state_.currentProduction();
    const qsizetype n = p ? p->scenes.size() : 0;
    // Another production may hold scenes of the same ids (a copy of this one).
    const QString produktion = p ? p->id : QString();
    bool gleich = n == szenenIds_.size() && gleicherText(produktion, produktionsId_);
    for (qsizetype i = 0; gleich && i < n; ++i) {
        const QString& id = p->scenes.at(i).id;
        gleich = gleicherText(id, szenenIds_.at(i));
    }
    szenenWieZuvor_ = gleich;
    if (gleich) return;
    produktionsId_ = produktion;
    szenenIds_.clear();
    szenenIds_.reserve(n);
    for (qsizetype i = 0; i < n; ++i) szenenIds_.append(p->scenes.at(i).id);
    // What was kept for the old scenes says nothing about the new ones (a build of
    // the other tab may have come between).
    szenenBau_.gueltig = false;
    andereGewerke_.clear();
    summenStand_ = ~quint64(0);
    alleEintraegeStehen_ = false;
}

void Sidebar::gewerkeAufbauen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    const Production* p = state_.currentProduction();
    // The counts of every scene's memo, summed; again only when a memo changed.
    if (summenStand_ != memoStand_ || gewerkSummen_.size() != gewerkKnoepfe_.size()) {
        gewerkSummen_.fill(0, gewerkKnoepfe_.size());
        if (p)
            for (const Scene& s : p->scenes) {
                const SzenenMemo& memo = memos_[s.id];
                for (qsizetype i = 0; i < gewerkKnoepfe_.size(); ++i)
                    gewerkSummen_[i] += memo.jeGewerk.value(gewerkKnoepfe_[i]->gewerk());
            }
        summenStand_ = memoStand_;
    }
    for (qsizetype i = 0; i < gewerkKnoepfe_.size(); ++i) {
        GewerkKnopf* k = gewerkKnoepfe_[i];
        const int n = gewerkSummen_[i];
        k->setAktiv(k->gewerk() == state_.activeGewerk);
        k->setToolTip(gewerkLabel(l, k->gewerk()) + QStringLiteral(" (") +
                      l.anzahl(n, QStringLiteral("%1 Cue"), QStringLiteral("%1 Cues"), QStringLiteral("%1 cue"), QStringLiteral("%1 cues")) +
                      u')');
    }
}

void Sidebar::markenSammeln() {
    tbCues_.clear();
    tbSzenen_.clear();
    zeitCues_.clear();
    const Production* p = state_.currentProduction();
    if (!p) return;
    for (const TextbookMarker& m : p->textbookMarkers) {
        if (!m.cueId.isEmpty()) tbCues_.insert(m.cueId);
        // Only a scene's own mark in the prompt book gives its row the jump there.
        if (m.type == u"scene" && !m.sceneId.isEmpty()) tbSzenen_.insert(m.sceneId);
    }
    for (const TimeMarker& m : p->timeMarkers)
        if (m.cueId && !m.cueId->isEmpty()) zeitCues_.insert(*m.cueId);
}

void Sidebar::tabsAufbauen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    for (int i = 0; i < ansichtTabs_.size(); ++i) {
        auto* t = static_cast<AnsichtTab*>(ansichtTabs_[i]);
        t->setText(i == 0 ? l.waehle(QStringLiteral("Szenen"), QStringLiteral("Scenes"))
                          : l.waehle(QStringLiteral("Alle Cues"), QStringLiteral("All cues")));
        // A new text repaints the tab by itself; every build comes here.
        if (t->gewaehlt == (i == _viewTab)) continue;
        t->gewaehlt = i == _viewTab;
        t->update();
    }
}

void Sidebar::szenenMemosAuffrischen(bool nurGezaehlte) {
    // Reading and sorting cue numbers is the costly part of a build of a long show,
    // and most builds change no number: what a scene's lists depend on is kept and
    // worked out again only when it changed.
    const Production* p = state_.currentProduction();
    if (!p) return;
    if (memos_.size() > 2 * p->scenes.size() + 64) {  // scenes of other productions
        memos_.clear();
        memoReihe_.clear();
    }
    // The memos by place while the scenes are those of the last build; looked up by id
    // (and perhaps added) otherwise.
    const bool reiheGilt = szenenWieZuvor_ && memoReihe_.size() == p->scenes.size();
    if (!reiheGilt) memoReihe_.clear();
    for (qsizetype si = 0; si < p->scenes.size(); ++si) {
        const Scene& sz = p->scenes.at(si);
        SzenenMemo& memo = reiheGilt ? *memoReihe_[si] : memos_[sz.id];
        const quint64 cueStand = state_.szenenCueStand(sz.id);
        if (nurGezaehlte && memo.gueltig && memo.cueStand == cueStand) continue;
        memo.cueStand = cueStand;
        const qsizetype n = sz.cues.size();
        bool gleich = memo.gueltig && memo.nummern.size() == n;
        // Read only: a write access would make the lists check for sharing on every step.
        const Cue* cues = sz.cues.constData();
        const QString* nummern = std::as_const(memo.nummern).constData();
        const QString* gewerke = std::as_const(memo.gewerke).constData();
        for (qsizetype i = 0; gleich && i < n; ++i) {
            const Cue& c = cues[i];
            gleich = gleicherText(c.num, nummern[i]) && gleicherText(c.gewerk, gewerke[i]);
        }
        if (gleich) continue;
        ++memoStand_;
        memo.gueltig = true;
        memo.nummern.clear();
        memo.gewerke.clear();
        memo.plaetze.clear();
        memo.jeGewerk.clear();
        for (const Cue& c : sz.cues) {
            memo.nummern.append(c.num);
            memo.gewerke.append(c.gewerk);
            ++memo.jeGewerk[c.gewerk];
        }
    }
    if (!reiheGilt) {
        // Only now: adding memos above may have moved those found before.
        memoReihe_.reserve(p->scenes.size());
        for (const Scene& sz : p->scenes) memoReihe_.append(&memos_[sz.id]);
    }
}

const QVector<int>& Sidebar::gewerkReihenfolge(const Scene& sz) {
    // The cues of the active department in number order, as places in the scene's
    // list; from the memo while the scene's numbers stay as they were.
    SzenenMemo& memo = memos_[sz.id];
    const QString& gewerk = state_.activeGewerk;
    if (const auto it = memo.plaetze.constFind(gewerk); it != memo.plaetze.constEnd()) return it.value();
    QList<int> plaetze;
    for (int i = 0; i < sz.cues.size(); ++i)
        if (sz.cues[i].gewerk == gewerk) plaetze.append(i);
    plaetze = nachNummer(plaetze, [&sz](int i) { return sz.cues[i].num; });
    return memo.plaetze[gewerk] = QVector<int>(plaetze.begin(), plaetze.end());
}

namespace {

// Rewrites the entry list of a rebuild in place: an id that is the same string as
// before is not assigned again, so a long list that barely changed costs little.
class EintragSchreiber {
public:
    explicit EintragSchreiber(QVector<SichtListe::Eintrag> alt) : e_(std::move(alt)) {}
    void add(int art, const QString& schluessel, const QString& a, int hoehe, int luecke, int einzug, int zahl, int h1,
             int h2) {
        if (k_ == e_.size()) e_.append(SichtListe::Eintrag{});
        SichtListe::Eintrag& z = e_[k_++];
        if (!z.schluessel.isSharedWith(schluessel)) z.schluessel = schluessel;
        if (!z.a.isSharedWith(a)) z.a = a;
        z.art = art;
        z.hoehe = hoehe;
        z.luecke = luecke;
        z.einzug = einzug;
        z.zahl = zahl;
        z.hilfe1 = h1;
        z.hilfe2 = h2;
    }
    qsizetype anzahl() const { return k_; }
    QVector<SichtListe::Eintrag> fertig() {
        e_.resize(k_);
        return std::move(e_);
    }

private:
    QVector<SichtListe::Eintrag> e_;
    qsizetype k_ = 0;
};

}  // namespace

bool Sidebar::offenWieGebaut() const {
    // Two sets hold the same data exactly when their first elements are one object.
    const QSet<QString>& kopie = szenenBau_.offenKopie;
    return _expandedScenes.isEmpty() ? kopie.isEmpty()
                                     : !kopie.isEmpty() && &*_expandedScenes.constBegin() == &*kopie.constBegin();
}

void Sidebar::szenenAufbauen() {
    // The entries follow from the scenes, their memos, the department and which scenes
    // are open; with all of these as at the last build they would come out the same.
    const bool setGleich = offenWieGebaut();
    QVector<bool> offen;
    if (setGleich && szenenWieZuvor_ && szenenBau_.gueltig) {
        offen = szenenBau_.offen;
    } else {
        offen.reserve(szenenIds_.size());
        for (const QString& id : std::as_const(szenenIds_)) offen.append(_expandedScenes.contains(id));
    }
    const bool sonstGleich = szenenBau_.gueltig && szenenWieZuvor_ && szenenBau_.memoStand == memoStand_ &&
                             szenenBau_.gewerk == state_.activeGewerk && szenenBau_.offen.size() == offen.size() &&
                             szenenBau_.blockAnfang.size() == offen.size() + 1 &&
                             szenenBau_.blockAnfang.last() == _sceneScroll->eintraege().size();
    if (sonstGleich && szenenBau_.offen == offen) {
        szenenBau_.offenKopie = _expandedScenes;
        _sceneScroll->zeilenAuffrischen();
        return;
    }
    Production* p = state_.currentProduction();
    const QList<Scene> leer;
    const QList<Scene>& szenen = p ? std::as_const(p->scenes) : leer;
    // The rows of one scene: its header, and while open its cues and the "+ Cue" row.
    const auto block = [&](EintragSchreiber& eintraege, int i, bool auf) {
        const Scene& sz = szenen[i];
        const QVector<int>& plaetze = gewerkReihenfolge(sz);
        eintraege.add(kArtKopf, sz.id, sz.id, kKopfHoehe, auf ? 1 : 3, 0, int(plaetze.size()), i, -1);
        if (!auf) return;
        for (int platz : plaetze) eintraege.add(kArtCue, QString(), QString(), kCueHoehe, 1, kCueEinzug, 0, i, platz);
        eintraege.add(kArtNeu, sz.id, sz.id, kNeuHoehe, 4, kCueEinzug, 0, i, -1);
    };
    // Scenes opened or closed, each moving the entries behind it once.
    qsizetype umgeschaltet = 0;
    if (sonstGleich)
        for (qsizetype i = 0; i < offen.size(); ++i) umgeschaltet += offen[i] != szenenBau_.offen[i];
    if (sonstGleich && umgeschaltet <= 4) {
        // Only a few scenes were opened or closed: their blocks are replaced, the rest
        // of the entries stay as they are.
        QVector<int>& anfang = szenenBau_.blockAnfang;
        for (qsizetype i = 0; i < offen.size(); ++i) {
            if (offen[i] == szenenBau_.offen[i]) continue;
            EintragSchreiber neu({});
            block(neu, int(i), offen[i]);
            QVector<SichtListe::Eintrag> zeilen = neu.fertig();
            const int alt = anfang[i + 1] - anfang[i];
            const int verschiebung = int(zeilen.size()) - alt;
            _sceneScroll->ersetzen(anfang[i], alt, std::move(zeilen));
            for (qsizetype k = i + 1; k < anfang.size(); ++k) anfang[k] += verschiebung;
        }
        szenenBau_.offen = std::move(offen);
        szenenBau_.offenKopie = _expandedScenes;
        return;
    }
    // Another department: the entries of the one shown until now are kept for a switch
    // back, and those kept of this one are taken again when they were made from what
    // stands now (the scenes are those of the last build: a change of them drops every
    // kept list).
    QVector<SichtListe::Eintrag> vorrat;
    if (szenenBau_.gueltig && szenenWieZuvor_ && szenenBau_.gewerk != state_.activeGewerk &&
        szenenBau_.blockAnfang.size() == offen.size() + 1 &&
        szenenBau_.blockAnfang.last() == _sceneScroll->eintraege().size()) {
        GewerkEintraege& bisher = andereGewerke_[szenenBau_.gewerk];
        bisher.stand = std::move(szenenBau_);
        bisher.stand.offenKopie.clear();
        bisher.eintraege = _sceneScroll->eintraegeNehmen();
        szenenBau_ = SzenenBauStand{};
        if (const auto it = andereGewerke_.find(state_.activeGewerk); it != andereGewerke_.end()) {
            GewerkEintraege gehalten = std::move(it.value());
            andereGewerke_.erase(it);
            const SzenenBauStand& st = gehalten.stand;
            if (st.gueltig && st.memoStand == memoStand_ && st.offen == offen &&
                st.blockAnfang.size() == offen.size() + 1 && st.blockAnfang.last() == gehalten.eintraege.size()) {
                _sceneScroll->setEintraege(std::move(gehalten.eintraege));
                szenenBau_ = std::move(gehalten.stand);
                szenenBau_.offenKopie = _expandedScenes;
                return;
            }
            // Made from other numbers or open scenes: rewritten in place below.
            vorrat = std::move(gehalten.eintraege);
        }
    }
    // One light entry per row; widgets are made only for the rows in view.
    EintragSchreiber eintraege(vorrat.isEmpty() ? _sceneScroll->eintraegeNehmen() : std::move(vorrat));
    QVector<int> anfang;
    anfang.reserve(szenen.size() + 1);
    for (int i = 0; i < szenen.size(); ++i) {
        anfang.append(int(eintraege.anzahl()));
        block(eintraege, i, offen.value(i));
    }
    anfang.append(int(eintraege.anzahl()));
    _sceneScroll->setEintraege(eintraege.fertig());
    szenenBau_ = SzenenBauStand{true, memoStand_, state_.activeGewerk, std::move(offen), _expandedScenes, std::move(anfang)};
}

void Sidebar::alleCuesAufbauen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    Production* p = state_.currentProduction();
    // The order by number of all the department's cues, as (scene place, cue place);
    // kept while no scene's numbers, the scenes and the department are unchanged.
    const QStringList& szenenIds = szenenIds_;
    bool gleich = alleOrdnung_.stand == memoStand_ && alleOrdnung_.gewerk == state_.activeGewerk &&
                  alleOrdnung_.szenen.size() == szenenIds.size();
    for (qsizetype i = 0; gleich && i < szenenIds.size(); ++i)
        gleich = gleicherText(szenenIds[i], alleOrdnung_.szenen[i]);
    if (!gleich) {
        QList<std::pair<int, int>> plaetze;
        if (p)
            for (int si = 0; si < p->scenes.size(); ++si)
                for (int ci = 0; ci < p->scenes[si].cues.size(); ++ci)
                    if (p->scenes[si].cues[ci].gewerk == state_.activeGewerk) plaetze.append({si, ci});
        if (p) {
            const QList<Scene>& szenen = std::as_const(p->scenes);
            plaetze = nachNummer(plaetze, [&szenen](const std::pair<int, int>& x) { return szenen[x.first].cues[x.second].num; });
        }
        alleOrdnung_.plaetze = QVector<std::pair<int, int>>(plaetze.begin(), plaetze.end());
        alleOrdnung_.stand = memoStand_;
        alleOrdnung_.gewerk = state_.activeGewerk;
        alleOrdnung_.szenen = szenenIds;
    }
    QVector<std::pair<int, int>> paare = alleOrdnung_.plaetze;
    const int gesamt = int(paare.size());
    const QString frage = _cueQuery.trimmed().toLower();
    if (!frage.isEmpty() && p) {
        QVector<std::pair<int, int>> treffer;
        for (const auto& [si, ci] : paare) {
            const Scene& sz = p->scenes[si];
            const Cue& c = sz.cues[ci];
            if (c.displayNum().toLower().contains(frage) || c.title.toLower().contains(frage) ||
                sz.title.toLower().contains(frage) || c.notes.toLower().contains(frage))
                treffer.append({si, ci});
        }
        paare = treffer;
    }

    suchZeile_->setVisible(p && gesamt > 0);
    if (!_searchCtrl->hasFocus() && _searchCtrl->text() != _cueQuery) _searchCtrl->setText(_cueQuery);
    _searchCtrl->setPlaceholderText(l.waehle(QStringLiteral("Cue suchen ("), QStringLiteral("Search cues (")) +
                                    QString::number(gesamt) + QStringLiteral(")…"));
    suchZaehler_->setVisible(!_cueQuery.isEmpty());
    suchZaehler_->setText(QString::number(paare.size()) + QLatin1Char('/') + QString::number(gesamt) +
                          QStringLiteral("  ✕"));

    QString leer;
    if (p && gesamt == 0)
        leer = l.waehle(QStringLiteral("Noch keine Cues"), QStringLiteral("No cues yet"));
    else if (p && paare.isEmpty())
        leer = l.waehle(QStringLiteral("Kein Cue passt zu „"), QStringLiteral("No cue matches “")) + _cueQuery +
               l.waehle(QStringLiteral("“."), QStringLiteral("”."));
    leerText_->setText(leer);
    leerText_->setVisible(!leer.isEmpty());
    _allCuesScroll->setVisible(leer.isEmpty());

    if (gleich && frage.isEmpty() && alleEintraegeStehen_ && _allCuesScroll->eintraege().size() == paare.size()) {
        // The same order and no query: the entries stay (they hold places, not ids);
        // only the rows in view read their cues again.
        _allCuesScroll->zeilenAuffrischen();
        return;
    }
    EintragSchreiber eintraege(_allCuesScroll->eintraegeNehmen());
    for (const auto& [si, ci] : paare) eintraege.add(kArtAlle, QString(), QString(), kCueHoehe, 1, 0, 0, si, ci);
    _allCuesScroll->setEintraege(eintraege.fertig());
    alleEintraegeStehen_ = frage.isEmpty();
}

void Sidebar::auswahlAufbauen() {
    auswahlLeiste_->setVisible(!_selectedCues.isEmpty());
    if (_selectedCues.isEmpty()) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    auswahlText_->setText(QString::number(_selectedCues.size()) +
                          l.waehle(QStringLiteral(" ausgewählt"), QStringLiteral(" selected")));
    auto* abwaehlen = auswahlLeiste_->findChild<QToolButton*>(QStringLiteral("abwaehlen"));
    abwaehlen->setText(l.waehle(QStringLiteral("Abwählen"), QStringLiteral("Deselect")));
    auto* loeschen = auswahlLeiste_->findChild<QToolButton*>(QStringLiteral("auswahl-loeschen"));
    loeschen->setText(l.waehle(QStringLiteral("Löschen"), QStringLiteral("Delete")));
    loeschen->setIcon(alsQIcon(ic::delete_outline, AppTheme::aktuell().gefahr, 14));
    loeschen->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(AppTheme::aktuell().gefahr.name()));
}

// ---- Following the current cue

void Sidebar::_folgen() {
    const std::optional<QString> cueId = state_.currentCueId;
    if (cueId == _lastFollowedCueId) return;
    _lastFollowedCueId = cueId;
    if (!cueId || cueId->isEmpty()) return;
    const auto ort = szenenOps::findCue(state_, *cueId);
    if (!ort || ort->cue->gewerk != state_.activeGewerk) return;
    const QString sceneId = ort->scene->id;
    _expandedScenes.insert(sceneId);
    const QString gesucht = *cueId;
    // After the frame: the list knows every row's place, so it scrolls there at once.
    QTimer::singleShot(0, this, [this, gesucht] {
        if (!isVisible() || state_.currentCueId != gesucht) return;
        if (_viewTab == 1)
            _allCuesScroll->inSichtBringen(kArtAlle, gesucht);
        else
            _sceneScroll->inSichtBringen(kArtCue, gesucht);
    });
}

bool Sidebar::eventFilter(QObject* o, QEvent* e) {
    // An entry of the status menu was clicked (its chip row is a widget, not an action).
    if (e->type() == QEvent::MouseButtonRelease) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w->property("status").isValid()) {
            const QString status = w->property("status").toString();
            const QString szene = w->property("szene").toString();
            for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
                if (auto* menu = qobject_cast<QMenu*>(p)) {
                    menu->close();
                    break;
                }
            statusFuerSzene(szene, status);
            return true;
        }
    }
    if (o == suchZaehler_ && e->type() == QEvent::MouseButtonRelease) {
        _cueQuery.clear();
        _searchCtrl->clear();
        neuAufbauen();
        return true;
    }
    return StandAnsicht::eventFilter(o, e);
}

}  // namespace kulisso
