#include "screens/textbook/textbook_screen.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/textbook/marken_stil.h"
#include "screens/textbook/regiebuch_liste_ansicht.h"
#include "screens/textbook/seiten_chips.h"
#include "screens/textbook/seiten_spalte.h"
#include "screens/textbook/textbook_dialogs.h"
#include "providers/regiebuch/regiebuch_pdf_daten.h"
#include "services/regiebuch/regiebuch_pdf.h"
#include "services/seitenbilder/seitenbilder.h"
#include "utils/dateien/speichern.h"
#include "views/dialoge/app_dialog.h"
#include "utils/ansicht/notiz_spalte.h"
#include "utils/regiebuch/maler.h"
#include "utils/regiebuch/regiebuch_liste.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/icons.h"
#include "views/knoepfe/knoepfe.h"
#include "views/dialoge/leer_zustand.h"
#include "views/anordnung/scrollende_leiste.h"
#include "views/stil/theme.h"
#include "views/programm/tour_anker.h"
#include "views/text/zweisprachig.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QFontDatabase>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

enum TbInhalt { kLaden, kFehler, kPdf, kText, kListe, kLeer };

TextbookScreen::BesetzungsDialog& tbBesetzungsDialog() {
    static TextbookScreen::BesetzungsDialog d;
    return d;
}

QToolButton* tbKnopf(QWidget* eltern, const QString& name, bool umschalter) {
    auto* k = new QToolButton(eltern);
    k->setObjectName(name);
    k->setCheckable(umschalter);
    k->setToolButtonStyle(Qt::ToolButtonTextOnly);
    k->setFocusPolicy(Qt::NoFocus);
    return k;
}

QString tbSchluessel(const Production* p) { return p ? p->id + QLatin1Char('\n') + p->textbookPdfFile : QString(); }

}  // namespace

void TextbookScreen::setBesetzungsDialog(BesetzungsDialog d) { tbBesetzungsDialog() = std::move(d); }

TextbookScreen::TextbookScreen(AppState& state, QWidget* parent) : TextbookSteuerung(parent), state_(state) {
    setObjectName(QStringLiteral("textbook-screen"));
    setFocusPolicy(Qt::StrongFocus);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);

    toolbar_ = new QWidget(this);
    toolbar_->setObjectName(QStringLiteral("tb-toolbar"));
    toolbarBauen(toolbar_);
    // Every button keeps its whole label: a row wider than the window scrolls sideways
    // (squeezed, the labels were cut on both sides and the pen's colours lay on them).
    l->addWidget(new ScrollendeLeiste(toolbar_, this));

    band_ = new QWidget(this);
    band_->setObjectName(QStringLiteral("verknuepfen-band"));
    band_->setAttribute(Qt::WA_StyledBackground);
    band_->setStyleSheet(QStringLiteral("#verknuepfen-band { background: rgba(61, 127, 193, 41); border-bottom: 1px solid rgba(61, 127, 193, 128); }"));
    {
        auto* bl = new QHBoxLayout(band_);
        bl->setContentsMargins(12, 4, 12, 4);
        auto* icon = new QLabel(band_);
        icon->setPixmap(alsQIcon(ic::link, QColor(0x3D, 0x7F, 0xC1), 16).pixmap(16, 16));
        bl->addWidget(icon);
        bandPunkt_ = new QLabel(band_);
        bandPunkt_->setFixedSize(10, 10);
        bl->addWidget(bandPunkt_);
        bandText_ = new QLabel(band_);
        bandText_->setStyleSheet(QStringLiteral("font-weight: bold;"));
        bl->addWidget(bandText_, 1);
        auto* liste = new QPushButton(band_);
        liste->setObjectName(QStringLiteral("tb-verknuepfen-liste-knopf"));
        liste->setStyleSheet(QStringLiteral("background: #3D7FC1; color: white; font-weight: bold; padding: 3px 10px; border-radius: 6px;"));
        connect(liste, &QPushButton::clicked, this, [this] {
            const std::optional<QString> quelle = verknuepfQuelle_;
            verknuepfenAbbrechen();
            if (const Production* p = state_.currentProduction(); p && quelle)
                for (const TextbookMarker& m : p->textbookMarkers)
                    if (m.id == *quelle) return TextbookSections::verknuepfListe(*this, m);
        });
        bl->addWidget(liste);
        auto* abbrechen = new QPushButton(band_);
        abbrechen->setObjectName(QStringLiteral("tb-verknuepfen-abbrechen"));
        connect(abbrechen, &QPushButton::clicked, this, &TextbookScreen::verknuepfenAbbrechen);
        bl->addWidget(abbrechen);
    }
    band_->hide();
    l->addWidget(band_);

    meldung_ = new QLabel(this);
    meldung_->setObjectName(QStringLiteral("tb-meldung"));
    meldung_->setStyleSheet(QStringLiteral("color: #E53935; padding: 4px 12px;"));
    meldung_->setWordWrap(true);
    meldung_->hide();
    l->addWidget(meldung_);

    stapel_ = new QStackedWidget(this);
    l->addWidget(stapel_, 1);

    // Loading.
    {
        auto* w = new QWidget(stapel_);
        auto* vl = new QVBoxLayout(w);
        vl->addStretch();
        auto* spinner = new QProgressBar(w);
        spinner->setRange(0, 0);
        spinner->setMaximumWidth(160);
        vl->addWidget(spinner, 0, Qt::AlignHCenter);
        ladeText_ = new QLabel(w);
        ladeText_->setObjectName(QStringLiteral("tb-laden"));
        vl->addWidget(ladeText_, 0, Qt::AlignHCenter);
        vl->addStretch();
        stapel_->addWidget(w);
    }
    fehlerLabel_ = new QLabel(stapel_);
    fehlerLabel_->setObjectName(QStringLiteral("tb-fehler"));
    fehlerLabel_->setAlignment(Qt::AlignCenter);
    fehlerLabel_->setWordWrap(true);
    fehlerLabel_->setStyleSheet(QStringLiteral("color: #E53935;"));
    stapel_->addWidget(fehlerLabel_);

    // The PDF viewer: band of marks without a page, page bar, the scrolling column.
    pdfSeite_ = new QWidget(stapel_);
    {
        auto* vl = new QVBoxLayout(pdfSeite_);
        vl->setContentsMargins(0, 0, 0, 0);
        vl->setSpacing(0);
        ohneSeite_ = new QWidget(pdfSeite_);
        ohneSeite_->setObjectName(QStringLiteral("tb-liste-ohne-seite"));
        ohneSeite_->setAttribute(Qt::WA_StyledBackground);
        ohneSeite_->setStyleSheet(QStringLiteral("#tb-liste-ohne-seite { background: rgba(24, 95, 165, 26); }"));
        auto* ol = new QHBoxLayout(ohneSeite_);
        ol->setContentsMargins(12, 4, 12, 4);
        ohneSeiteText_ = new QLabel(ohneSeite_);
        ol->addWidget(ohneSeiteText_, 1);
        vl->addWidget(ohneSeite_);
        auto* leiste = new QWidget(pdfSeite_);
        leiste->setObjectName(QStringLiteral("tb-seitenleiste"));
        leiste->setFixedHeight(34);
        seitenLeisteBauen(leiste);
        vl->addWidget(leiste);
        scroll_ = new QScrollArea(pdfSeite_);
        scroll_->setObjectName(QStringLiteral("tb-ansicht"));
        scroll_->setWidgetResizable(false);
        scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        scroll_->setBackgroundRole(QPalette::Mid);
        spalte_ = new SeitenSpalte(*this);
        scroll_->setWidget(spalte_);
        scroll_->viewport()->installEventFilter(this);
        connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, &TextbookScreen::_onScroll);
        vl->addWidget(scroll_, 1);
    }
    stapel_->addWidget(pdfSeite_);

    text_ = new QPlainTextEdit(stapel_);
    text_->setObjectName(QStringLiteral("tb-text"));
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    stapel_->addWidget(text_);

    liste_ = new RegiebuchListeAnsicht(state_, stapel_);
    stapel_->addWidget(liste_);

    leer_ = new EmptyState(ic::picture_as_pdf, tbText(this, QStringLiteral("Noch kein Regiebuch"), QStringLiteral("No prompt book yet")),
                           tbText(this, QStringLiteral("Oben links auf „PDF laden“ klicken."), QStringLiteral("Click “Load PDF” at the top left.")),
                           nullptr, stapel_);
    leer_->setObjectName(QStringLiteral("tb-leer"));
    stapel_->addWidget(leer_);

    connect(&Seitenbilder::instanz(), &Seitenbilder::fertig, this, &TextbookScreen::_seiteFertig);
    // A page answered uncompressed is kept here as well: swapped for the compressed
    // bytes of the same picture, or every page waited for stays ten times its size.
    connect(&Seitenbilder::instanz(), &Seitenbilder::verkleinert, this, [this](const SeiteFertig& f) {
        if (pfad_ && f.pfad == *pfad_ && f.seite >= 0 && f.seite < bilder_.size() && !bilder_[f.seite].isEmpty())
            bilder_[f.seite] = f.bytes;
    });
    // A long script is shown after measuring the pages around the one read; the others
    // follow and may change the column.
    connect(&Seitenbilder::instanz(), &Seitenbilder::masseGemessen, this, [this](const QString& pfad, const QList<double>& masse) {
        if (!pfad_ || *pfad_ != pfad || masse.size() != masse_.size()) return;
        masse_ = masse;
        layoutNeu();
    });
    // A press anywhere gives the screen the keyboard (Escape, undo) unless a field has it.
    qApp->installEventFilter(this);

    pdfWahl_ = [](QWidget* eltern, std::function<void(std::optional<QString>)> fertig) {
        auto* d = new QFileDialog(eltern, tbText(eltern, QStringLiteral("PDF laden"), QStringLiteral("Load PDF")));
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->setNameFilter(QStringLiteral("PDF (*.pdf *.PDF)"));
        d->setFileMode(QFileDialog::ExistingFile);
        QObject::connect(d, &QFileDialog::fileSelected, d, [fertig](const QString& f) { fertig(f); });
        QObject::connect(d, &QFileDialog::rejected, d, [fertig] { fertig(std::nullopt); });
        d->open();
    };
    // Surtitles, rehearsal notes and another tab do not show here.
    folgen(&state_, &AppState::changed, ~quint32(Aenderung::Titel | Aenderung::Notizen | Aenderung::Reiter));
    texteSetzen();
}

TextbookScreen::~TextbookScreen() { qApp->removeEventFilter(this); }

// ---- Toolbar and page bar -----------------------------------------------------------

void TextbookScreen::toolbarBauen(QWidget* leiste) {
    auto* hl = new QHBoxLayout(leiste);
    hl->setContentsMargins(8, 4, 8, 4);
    ladenKnopf_ = tbKnopf(leiste, QStringLiteral("tb-pdf-laden"), false);
    connect(ladenKnopf_, &QToolButton::clicked, this, &TextbookScreen::_pickPdf);
    hl->addWidget(ladenKnopf_);
    entfernenKnopf_ = tbKnopf(leiste, QStringLiteral("tb-pdf-entfernen"), false);
    connect(entfernenKnopf_, &QToolButton::clicked, this, &TextbookScreen::_confirmClearPdf);
    hl->addWidget(entfernenKnopf_);
    hl->addSpacing(12);
    for (const QString& w : {QStringLiteral("none"), QStringLiteral("auftritt"), QStringLiteral("abgang"), QStringLiteral("strike"), QStringLiteral("stift")}) {
        auto* k = tbKnopf(leiste, QStringLiteral("tb-werkzeug-") + w, true);
        // The active tool clicked again ends it.
        connect(k, &QToolButton::clicked, this, [this, w] {
            setWerkzeug(w != QLatin1String("none") && werkzeug_ == w ? QStringLiteral("none") : w);
        });
        werkzeugKnoepfe_.insert(w, k);
        hl->addWidget(k);
    }
    // The onboarding tours point at these.
    tourAnchor(QStringLiteral("strikeTool"))->anheften(werkzeugKnoepfe_.value(QStringLiteral("strike")));
    tourAnchor(QStringLiteral("stiftTool"))->anheften(werkzeugKnoepfe_.value(QStringLiteral("stift")));
    radiererKnopf_ = tbKnopf(leiste, QStringLiteral("stift-radierer"), true);
    {
        QPixmap bild(16, 16);
        bild.fill(Qt::transparent);
        QPainter p(&bild);
        RadiererBild{QColor(0x55, 0x55, 0x55)}.male(p, QSizeF(16, 16));
        radiererKnopf_->setIcon(QIcon(bild));
        radiererKnopf_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    connect(radiererKnopf_, &QToolButton::clicked, this, [this](bool an) { setRadierer(an); });
    hl->addWidget(radiererKnopf_);
    markerKnopf_ = tbKnopf(leiste, QStringLiteral("tb-textmarker"), true);
    connect(markerKnopf_, &QToolButton::clicked, this, [this](bool an) { setTextmarker(an); });
    hl->addWidget(markerKnopf_);
    // Pen options: colours, fine and bold.
    stiftOptionen_ = new QWidget(leiste);
    stiftOptionen_->setObjectName(QStringLiteral("tb-stift-optionen"));
    {
        auto* ol = new QHBoxLayout(stiftOptionen_);
        ol->setContentsMargins(0, 0, 0, 0);
        const QList<std::pair<int64_t, std::pair<const char*, const char*>>> farben = {
            {0xFF1A1A18, {"Schwarz", "Black"}}, {0xFFE53935, {"Rot", "Red"}}, {0xFF1E88E5, {"Blau", "Blue"}}, {0xFF43A047, {"Grün", "Green"}}};
        for (qsizetype i = 0; i < farben.size(); ++i) {
            auto* k = tbKnopf(stiftOptionen_, QStringLiteral("stift-farbe-") + QString::number(i), true);
            const int64_t argb = farben[i].first;
            k->setToolTip(tbText(this, QString::fromUtf8(farben[i].second.first), QString::fromUtf8(farben[i].second.second)));
            k->setFixedSize(20, 20);
            k->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: 10px; border: 1px solid #999; }"
                                            "QToolButton:checked { border: 3px solid white; }")
                                 .arg(QColor::fromRgba(uint32_t(argb)).name()));
            connect(k, &QToolButton::clicked, this, [this, argb] { setStiftFarbe(argb); });
            stiftFarbKnoepfe_.append(k);
            ol->addWidget(k);
        }
        feinKnopf_ = tbKnopf(stiftOptionen_, QStringLiteral("stift-fein"), true);
        connect(feinKnopf_, &QToolButton::clicked, this, [this] { setStiftStaerke(0.0035); });
        ol->addWidget(feinKnopf_);
        kraeftigKnopf_ = tbKnopf(stiftOptionen_, QStringLiteral("stift-kraeftig"), true);
        connect(kraeftigKnopf_, &QToolButton::clicked, this, [this] { setStiftStaerke(0.008); });
        ol->addWidget(kraeftigKnopf_);
    }
    hl->addWidget(stiftOptionen_);
    // Highlighter options: colours and the band's height.
    hlOptionen_ = new QWidget(leiste);
    hlOptionen_->setObjectName(QStringLiteral("tb-hl-optionen"));
    {
        auto* ol = new QHBoxLayout(hlOptionen_);
        ol->setContentsMargins(0, 0, 0, 0);
        const QList<std::pair<int64_t, std::pair<const char*, const char*>>> farben = {
            {0x55FFEB3B, {"Gelb", "Yellow"}}, {0x5500E676, {"Grün", "Green"}}, {0x5540C4FF, {"Blau", "Blue"}},
            {0x55FF5252, {"Rot", "Red"}},   {0x55FF9800, {"Orange", "Orange"}}, {0x55CE93D8, {"Lila", "Purple"}}};
        for (qsizetype i = 0; i < farben.size(); ++i) {
            auto* k = tbKnopf(hlOptionen_, QStringLiteral("hl-farbe-") + QString::number(i), true);
            const int64_t argb = farben[i].first;
            k->setToolTip(tbText(this, QString::fromUtf8(farben[i].second.first), QString::fromUtf8(farben[i].second.second)));
            k->setFixedSize(20, 20);
            QColor c = QColor::fromRgba(uint32_t(argb));
            c.setAlpha(255);
            k->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: 10px; border: 1px solid #999; }"
                                            "QToolButton:checked { border: 3px solid white; }")
                                 .arg(c.name()));
            connect(k, &QToolButton::clicked, this, [this, argb] { setHlFarbe(argb); });
            hlFarbKnoepfe_.append(k);
            ol->addWidget(k);
        }
        auto* groesse = new QLabel(hlOptionen_);
        groesse->setObjectName(QStringLiteral("hl-groesse-text"));
        ol->addWidget(groesse);
        hlRegler_ = new QSlider(Qt::Horizontal, hlOptionen_);
        hlRegler_->setObjectName(QStringLiteral("hl-groesse"));
        hlRegler_->setRange(5, 100);  // thousandths of the page height
        hlRegler_->setFixedWidth(90);
        connect(hlRegler_, &QSlider::valueChanged, this, [this](int v) { setHlGroesse(v / 1000.0); });
        ol->addWidget(hlRegler_);
    }
    hl->addWidget(hlOptionen_);
    hl->addSpacing(12);
    layoutKnopf_ = tbKnopf(leiste, QStringLiteral("tb-layout"), false);
    connect(layoutKnopf_, &QToolButton::clicked, this,
            [this] { state_.setTextbookCueLayout(aussen() ? QStringLiteral("frei") : QStringLiteral("aussen")); });
    hl->addWidget(layoutKnopf_);
    auto* filter = tbKnopf(leiste, QStringLiteral("tb-filter"), false);
    filter->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(filter);
    menu->setObjectName(QStringLiteral("tb-filter-menue"));
    connect(menu, &QMenu::aboutToShow, this, [this, menu, filter] {
        menu->clear();
        const auto eintrag = [this, menu, filter](const QString& text, QSet<QString>* menge, const QString& wert) {
            QAction* a = menu->addAction(text);
            a->setObjectName(QStringLiteral("tb-filter-") + wert);
            a->setCheckable(true);
            a->setChecked(!menge->contains(wert));
            connect(a, &QAction::toggled, this, [this, menge, wert, filter](bool sichtbar) {
                if (sichtbar) menge->remove(wert);
                else menge->insert(wert);
                // The button shows in the accent while anything is hidden.
                const bool etwas = !verborgeneTypen_.isEmpty() || !verborgeneGewerke_.isEmpty();
                filter->setStyleSheet(etwas ? QStringLiteral("color: #185FA5; font-weight: bold;") : QString());
                spalte_->vergessen();
            });
        };
        const auto kopf = [menu](const QString& text) {
            QAction* a = menu->addSection(text);
            a->setEnabled(false);
        };
        kopf(tbText(this, QStringLiteral("TYP"), QStringLiteral("TYPE")));
        eintrag(QStringLiteral("Cues"), &verborgeneTypen_, QStringLiteral("cue"));
        eintrag(tbText(this, QStringLiteral("Achtung"), QStringLiteral("Heads-up")), &verborgeneTypen_, QStringLiteral("warning"));
        eintrag(tbText(this, QStringLiteral("Auftritte"), QStringLiteral("Entrances")), &verborgeneTypen_, QStringLiteral("auftritt"));
        eintrag(tbText(this, QStringLiteral("Abgänge"), QStringLiteral("Exits")), &verborgeneTypen_, QStringLiteral("abgang"));
        eintrag(QStringLiteral("Stand-by"), &verborgeneTypen_, QStringLiteral("standby"));
        eintrag(tbText(this, QStringLiteral("Szenen"), QStringLiteral("Scenes")), &verborgeneTypen_, QStringLiteral("scene"));
        kopf(tbText(this, QStringLiteral("GEWERK"), QStringLiteral("DEPARTMENT")));
        const AppLocalizations& l10n = AppLocalizations::of(this);
        for (const QString& g : gewerkCodes()) eintrag(gewerkLabel(l10n, g), &verborgeneGewerke_, g);
    });
    filter->setMenu(menu);
    zweisprachigText(filter, QStringLiteral("Anzeigen"), QStringLiteral("Show"));
    zweisprachigTipp(filter, QStringLiteral("Marker ein-/ausblenden"), QStringLiteral("Show/hide markers"));
    hl->addWidget(filter);
    alleKnopf_ = tbKnopf(leiste, QStringLiteral("tb-alle-cues"), false);
    alleKnopf_->setIcon(alsQIcon(ic::playlist_add, QColor(0x18, 0x5F, 0xA5), 18));
    alleKnopf_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(alleKnopf_, &QToolButton::clicked, this, &TextbookScreen::_alleCuesLegen);
    hl->addWidget(alleKnopf_);
    besetzungKnopf_ = tbKnopf(leiste, QStringLiteral("tb-besetzung"), false);
    besetzungKnopf_->setIcon(alsQIcon(ic::groups, QColor(0x55, 0x55, 0x55), 18));
    besetzungKnopf_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tourAnchor(QStringLiteral("castBtn"))->anheften(besetzungKnopf_);
    connect(besetzungKnopf_, &QToolButton::clicked, this, &TextbookScreen::_besetzungZeigen);
    hl->addWidget(besetzungKnopf_);
    // The size of the marks: 10 % to 200 %, stored in the state at every change.
    skalaRegler_ = new QSlider(Qt::Horizontal, leiste);
    skalaRegler_->setObjectName(QStringLiteral("tb-marker-groesse"));
    skalaRegler_->setRange(10, 200);
    skalaRegler_->setFixedWidth(90);
    connect(skalaRegler_, &QSlider::valueChanged, this, [this](int v) {
        if (std::abs(state_.tbMarkerScale * 100 - v) >= 0.5) state_.setTbMarkerScale(v / 100.0);
    });
    hl->addWidget(skalaRegler_);
    skalaText_ = new QLabel(leiste);
    skalaText_->setObjectName(QStringLiteral("tb-marker-groesse-text"));
    skalaText_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    hl->addWidget(skalaText_);
    exportKnopf_ = tbKnopf(leiste, QStringLiteral("tb-export"), false);
    exportKnopf_->setIcon(alsQIcon(ic::picture_as_pdf, QColor(0xC6, 0x28, 0x28), 18));
    exportKnopf_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(exportKnopf_, &QToolButton::clicked, this, &TextbookScreen::_exportAnnotatedPdf);
    hl->addWidget(exportKnopf_);
    hl->addSpacing(16);
    status_ = new QLabel(leiste);
    status_->setObjectName(QStringLiteral("tb-ausgabe-stand"));
    hl->addWidget(status_);
    hl->addStretch();
}

void TextbookScreen::seitenLeisteBauen(QWidget* leiste) {
    auto* hl = new QHBoxLayout(leiste);
    hl->setContentsMargins(8, 0, 8, 0);
    zurueck_ = new QToolButton(leiste);
    zurueck_->setObjectName(QStringLiteral("tb-seite-zurueck"));
    zurueck_->setArrowType(Qt::LeftArrow);
    connect(zurueck_, &QToolButton::clicked, this, [this] { _goToPage(seite_ - 1); });
    hl->addWidget(zurueck_);
    seitenKnopf_ = new QPushButton(leiste);
    seitenKnopf_->setObjectName(QStringLiteral("tb-seite"));
    seitenKnopf_->setFlat(true);
    connect(seitenKnopf_, &QPushButton::clicked, this, [this] { _showPageJumpDialog(); });
    hl->addWidget(seitenKnopf_);
    vor_ = new QToolButton(leiste);
    vor_->setObjectName(QStringLiteral("tb-seite-vor"));
    vor_->setArrowType(Qt::RightArrow);
    connect(vor_, &QToolButton::clicked, this, [this] { _goToPage(seite_ + 1); });
    hl->addWidget(vor_);
    hl->addSpacing(10);
    // The pages that hold a mark: a bookmark and one chip per page.
    chipsIcon_ = new QLabel(leiste);
    chipsIcon_->setObjectName(QStringLiteral("tb-seiten-chips-icon"));
    hl->addWidget(chipsIcon_);
    chips_ = new SeitenChips(leiste);
    connect(chips_, &SeitenChips::gewaehlt, this, &TextbookScreen::_goToPage);
    hl->addWidget(chips_, 1);
    chipsLuecke_ = new QWidget(leiste);
    chipsLuecke_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    hl->addWidget(chipsLuecke_, 1);
    hl->addSpacing(10);
    zoomMinus_ = new QToolButton(leiste);
    zoomMinus_->setObjectName(QStringLiteral("tb-zoom-minus"));
    zoomMinus_->setAutoRaise(true);
    connect(zoomMinus_, &QToolButton::clicked, this, [this] { setZoom(zoom_ - kZoomSchritt); });
    hl->addWidget(zoomMinus_);
    zoomText_ = new QToolButton(leiste);
    zoomText_->setObjectName(QStringLiteral("tb-zoom"));
    zoomText_->setAutoRaise(true);
    zoomText_->setCursor(Qt::PointingHandCursor);
    connect(zoomText_, &QToolButton::clicked, this, [this] { setZoom(1.0); });
    hl->addWidget(zoomText_);
    zoomPlus_ = new QToolButton(leiste);
    zoomPlus_->setObjectName(QStringLiteral("tb-zoom-plus"));
    zoomPlus_->setAutoRaise(true);
    connect(zoomPlus_, &QToolButton::clicked, this, [this] { setZoom(zoom_ + kZoomSchritt); });
    hl->addWidget(zoomPlus_);
}

QDialog* TextbookScreen::_showPageJumpDialog() {
    const int n = seitenZahl();
    auto* inhalt = new QWidget;
    auto* v = new QVBoxLayout(inhalt);
    v->setContentsMargins(0, 0, 0, 0);
    auto* feld = new QLineEdit(QString::number(std::min(seite_ + 1, std::max(n, 1))), inhalt);
    feld->setObjectName(QStringLiteral("tb-seite-feld"));
    feld->setPlaceholderText(QStringLiteral("1 - ") + QString::number(n));
    feld->setInputMethodHints(Qt::ImhDigitsOnly);
    v->addWidget(feld);
    // The buttons are made before the frame that holds them; they reach it through this.
    auto dialog = std::make_shared<QPointer<AppDialog>>();
    QPointer<TextbookScreen> self(this);
    // A text that is no page of the document leaves the dialog open and changes nothing.
    const auto gehen = [self, dialog, feld, n] {
        bool ok = false;
        const int nr = feld->text().trimmed().toInt(&ok);
        if (!ok || nr < 1 || nr > n || !*dialog) return;
        (*dialog)->accept();
        if (self) self->_goToPage(nr - 1);
    };
    auto* abbrechen = new PillButton(ic::close, tbText(this, QStringLiteral("Abbrechen"), QStringLiteral("Cancel")), [dialog] {
        if (*dialog) (*dialog)->reject();
    });
    abbrechen->setObjectName(QStringLiteral("tb-seite-abbrechen"));
    auto* gehe = new AppDialogPrimaryButton(tbText(this, QStringLiteral("Gehe zu"), QStringLiteral("Go to")), ic::check, gehen);
    gehe->setObjectName(QStringLiteral("tb-seite-gehe-zu"));
    connect(feld, &QLineEdit::returnPressed, feld, gehen);
    auto* d = new AppDialog(this, tbText(this, QStringLiteral("Gehe zu Seite"), QStringLiteral("Go to page")), {}, ic::bookmark,
                            std::nullopt, inhalt, {abbrechen, gehe}, 320);
    *dialog = d;
    d->setObjectName(QStringLiteral("tb-seite-dialog"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->open();
    feld->setFocus();
    feld->selectAll();
    return d;
}

void TextbookScreen::texteSetzen() {
    // The page bar's icons in the colours of the theme now shown.
    const Theme& thema = AppTheme::aktuell();
    chipsIcon_->setPixmap(alsQIcon(ic::bookmark, thema.textLeise, 16).pixmap(16, 16));
    zoomMinus_->setIcon(alsQIcon(ic::remove_circle_outline, thema.text, 18));
    zoomPlus_->setIcon(alsQIcon(ic::add_circle_outline, thema.text, 18));
    ladenKnopf_->setText(tbText(this, QStringLiteral("PDF laden"), QStringLiteral("Load PDF")));
    entfernenKnopf_->setText(tbText(this, QStringLiteral("PDF entfernen"), QStringLiteral("Remove PDF")));
    werkzeugKnoepfe_.value(QStringLiteral("none"))->setText(tbText(this, QStringLiteral("Auswahl"), QStringLiteral("Select")));
    werkzeugKnoepfe_.value(QStringLiteral("strike"))->setText(tbText(this, QStringLiteral("Strich"), QStringLiteral("Strike")));
    werkzeugKnoepfe_.value(QStringLiteral("strike"))
        ->setToolTip(tbText(this, QStringLiteral("Strich platzieren (auf PDF klicken & ziehen)"), QStringLiteral("Place Strike (click and drag on the PDF)")));
    werkzeugKnoepfe_.value(QStringLiteral("stift"))->setText(tbText(this, QStringLiteral("Stift"), QStringLiteral("Pen")));
    werkzeugKnoepfe_.value(QStringLiteral("stift"))
        ->setToolTip(tbText(this, QStringLiteral("Stift: auf der Seite zeichnen, mit Maus, Trackpad oder Finger"),
                            QStringLiteral("Pen: draw on the page with mouse, trackpad or finger")));
    radiererKnopf_->setText(tbText(this, QStringLiteral("Radierer"), QStringLiteral("Eraser")));
    radiererKnopf_->setToolTip(tbText(this, QStringLiteral("Radierer: über einen Strich wischen nimmt ihn weg"),
                                      QStringLiteral("Eraser: swipe over a stroke to remove it")));
    markerKnopf_->setText(tbText(this, QStringLiteral("Textmarker"), QStringLiteral("Highlighter")));
    markerKnopf_->setToolTip(tbText(this, QStringLiteral("Marker / Highlighter"), QStringLiteral("Marker / highlighter")));
    feinKnopf_->setText(tbText(this, QStringLiteral("Fein"), QStringLiteral("Fine")));
    kraeftigKnopf_->setText(tbText(this, QStringLiteral("Kräftig"), QStringLiteral("Bold")));
    if (auto* g = hlOptionen_->findChild<QLabel*>(QStringLiteral("hl-groesse-text"))) g->setText(tbText(this, QStringLiteral("Größe:"), QStringLiteral("Size:")));
    alleKnopf_->setToolTip(tbText(this, QStringLiteral("Alle Cues dieser Szene aufs Regiebuch"), QStringLiteral("Place every cue of this scene in the prompt book")));
    // The cast button shows nothing of the casts: a group icon and its tooltip.
    besetzungKnopf_->setToolTip(tbText(this, QStringLiteral("Besetzung / Rollen"), QStringLiteral("Cast / roles")));
    werkzeugKnoepfe_.value(QStringLiteral("auftritt"))->setText(tbText(this, QStringLiteral("Auftritt"), QStringLiteral("Entrance")));
    werkzeugKnoepfe_.value(QStringLiteral("abgang"))->setText(tbText(this, QStringLiteral("Abgang"), QStringLiteral("Exit")));
    werkzeugKnoepfe_.value(QStringLiteral("auftritt"))->setToolTip(tbText(this, QStringLiteral("Auftritt platzieren (auf PDF klicken)"), QStringLiteral("Place Entrance (click on the PDF)")));
    werkzeugKnoepfe_.value(QStringLiteral("abgang"))->setToolTip(tbText(this, QStringLiteral("Abgang platzieren (auf PDF klicken)"), QStringLiteral("Place Exit (click on the PDF)")));
    exportKnopf_->setToolTip(tbText(this, QStringLiteral("Regiebuch als PDF, mit allen Marken"), QStringLiteral("Prompt book as PDF, with all marks")));
    ladeText_->setText(tbText(this, QStringLiteral("PDF wird geladen…"), QStringLiteral("Loading PDF…")));
    if (auto* k = band_->findChild<QPushButton*>(QStringLiteral("tb-verknuepfen-abbrechen")))
        k->setText(tbText(this, QStringLiteral("Abbrechen (Esc)"), QStringLiteral("Cancel (Esc)")));
    if (auto* k = band_->findChild<QPushButton*>(QStringLiteral("tb-verknuepfen-liste-knopf")))
        k->setText(tbText(this, QStringLiteral("Aus Liste wählen"), QStringLiteral("Choose from list")));
    if (auto* e = qobject_cast<EmptyState*>(leer_)) {
        e->titelLabel()->setText(tbText(this, QStringLiteral("Noch kein Regiebuch"), QStringLiteral("No prompt book yet")));
        e->textLabel()->setText(tbText(this, QStringLiteral("Oben links auf „PDF laden“ klicken."), QStringLiteral("Click “Load PDF” at the top left.")));
    }
}

void TextbookScreen::leistenAuffrischen() {
    const int n = seitenZahl();
    zurueck_->setEnabled(seite_ >= 1);
    vor_->setEnabled(seite_ + 1 < n);
    seitenKnopf_->setText(tbText(this, QStringLiteral("Seite "), QStringLiteral("Page ")) + QString::number(std::min(seite_ + 1, std::max(n, 1))) +
                          QStringLiteral(" / ") + QString::number(n));
    zoomText_->setText(QString::number(qRound(zoom_ * 100)) + QStringLiteral("%"));
    zoomMinus_->setEnabled(zoom_ > kZoomMin + 0.001);
    zoomPlus_->setEnabled(zoom_ < kZoomMax - 0.001);
    chipsAuffrischen();
    for (auto it = werkzeugKnoepfe_.begin(); it != werkzeugKnoepfe_.end(); ++it) it.value()->setChecked(it.key() == werkzeug_);
    markerKnopf_->setChecked(textmarker_);
    radiererKnopf_->setChecked(radierer_);
    radiererKnopf_->setEnabled(werkzeug_ == QLatin1String("stift"));
    exportKnopf_->setVisible(geladen_ && n > 0);
    stiftOptionen_->setVisible(werkzeug_ == QLatin1String("stift"));
    hlOptionen_->setVisible(textmarker_);
    static const int64_t stiftFarben[] = {0xFF1A1A18, 0xFFE53935, 0xFF1E88E5, 0xFF43A047};
    static const int64_t hlFarben[] = {0x55FFEB3B, 0x5500E676, 0x5540C4FF, 0x55FF5252, 0x55FF9800, 0x55CE93D8};
    for (qsizetype i = 0; i < stiftFarbKnoepfe_.size(); ++i) stiftFarbKnoepfe_[i]->setChecked(!radierer_ && stiftFarben[i] == stiftFarbe_);
    for (qsizetype i = 0; i < hlFarbKnoepfe_.size(); ++i) hlFarbKnoepfe_[i]->setChecked(hlFarben[i] == hlFarbe_);
    feinKnopf_->setChecked(!radierer_ && stiftStaerke_ == 0.0035);
    kraeftigKnopf_->setChecked(!radierer_ && stiftStaerke_ == 0.008);
    {
        const QSignalBlocker sperre(hlRegler_);
        hlRegler_->setValue(int(std::round(std::clamp(hlGroesse_, 0.005, 0.1) * 1000)));
        const QSignalBlocker sperre2(skalaRegler_);
        skalaRegler_->setValue(int(std::round(state_.tbMarkerScale * 100)));
    }
    skalaText_->setText(QString::number(qRound(state_.tbMarkerScale * 100)) + QStringLiteral("%"));
    skalaRegler_->setToolTip(tbText(this, QStringLiteral("Cue-Marker-Größe"), QStringLiteral("Cue marker size")));
    if (ausgabeStand_) {
        status_->setText(tbText(this, QStringLiteral("PDF wird erstellt · Seite "), QStringLiteral("Creating PDF · page ")) + QString::number(*ausgabeStand_) +
                         tbText(this, QStringLiteral(" von "), QStringLiteral(" of ")) + QString::number(n));
    } else if (geladen_ && n > 0) {
        const Production* p = state_.currentProduction();
        const qsizetype marken = p ? p->textbookMarkers.size() : 0;
        const AppLocalizations& l = AppLocalizations::of(this);
        status_->setText(l.anzahl(n, QStringLiteral("%1 Seite"), QStringLiteral("%1 Seiten"), QStringLiteral("%1 page"),
                                  QStringLiteral("%1 pages")) +
                         QStringLiteral(" · ") +
                         l.anzahl(marken, QStringLiteral("%1 Marker"), QStringLiteral("%1 Marker"), QStringLiteral("%1 marker"),
                                  QStringLiteral("%1 markers")));
    } else {
        status_->setText(tbText(this, QStringLiteral("Auf das PDF tippen, um einen Cue oder eine Szene zu setzen"), QStringLiteral("Tap the PDF to mark a cue/scene")));
    }
    layoutKnopf_->setText(aussen() ? tbText(this, QStringLiteral("Cues außen"), QStringLiteral("Cues outside"))
                                   : tbText(this, QStringLiteral("Cues frei"), QStringLiteral("Cues free")));
    layoutKnopf_->setToolTip(aussen() ? tbText(this, QStringLiteral("Marker links neben der Seite"), QStringLiteral("Marker to the left of the page"))
                                      : tbText(this, QStringLiteral("Marker frei auf der Seite"), QStringLiteral("Marker free on the page")));
}

// The chips of the pages that hold a mark: pages of the document only, a page with
// several marks once, a mark that stands only in the list none.
void TextbookScreen::chipsAuffrischen() {
    const int n = seitenZahl();
    QList<int> seiten;
    if (const Production* p = state_.currentProduction(); p && geladen_) {
        std::vector<bool> belegt(size_t(std::max(n, 0)), false);
        for (const TextbookMarker& m : p->textbookMarkers)
            if (m.page >= 0 && m.page < n) belegt[size_t(m.page)] = true;
        for (int i = 0; i < n; ++i)
            if (belegt[size_t(i)]) seiten << i;
    }
    chips_->setSeiten(seiten, seite_);
    chips_->setVisible(!seiten.isEmpty());
    chipsIcon_->setVisible(!seiten.isEmpty());
    chipsLuecke_->setVisible(seiten.isEmpty());
}

// ---- Settings -------------------------------------------------------------------------

bool TextbookScreen::aussen() const { return state_.tbCueLayout != QLatin1String("frei"); }
double TextbookScreen::notizBreite() const { return notizSpalteBreite(state_.tbNoteFontSize); }
double TextbookScreen::cueSpalteBreite() const { return std::clamp(state_.tbMarkerScale, 0.6, 1.3) * 80 + 210; }

void TextbookScreen::setWerkzeug(const QString& w) {
    werkzeug_ = w;
    if (w != QLatin1String("stift")) radierer_ = false;
    if (w != QLatin1String("none")) textmarker_ = false;
    spalte_->zugAbbrechen();
    leistenAuffrischen();
}

void TextbookScreen::setHlFarbe(int64_t argb) {
    hlFarbe_ = argb;
    leistenAuffrischen();
}

void TextbookScreen::setHlGroesse(double groesse) {
    hlGroesse_ = groesse;
    leistenAuffrischen();
}

void TextbookScreen::setStiftFarbe(int64_t argb) {
    stiftFarbe_ = argb;
    radierer_ = false;
    leistenAuffrischen();
}

void TextbookScreen::setStiftStaerke(double staerke) {
    stiftStaerke_ = staerke;
    radierer_ = false;
    leistenAuffrischen();
}

void TextbookScreen::setTextmarker(bool an) {
    // Switching the highlighter on keeps the tool; choosing a tool switches it off.
    textmarker_ = an;
    leistenAuffrischen();
}

void TextbookScreen::setRadierer(bool an) {
    radierer_ = an && werkzeug_ == QLatin1String("stift");
    leistenAuffrischen();
}

void TextbookScreen::setZoom(double z) {
    // Whole hundredths: the buttons' steps of 0.15 and the wheel's of 0.1 meet exactly at
    // the limits.
    z = std::clamp(std::round(z * 100) / 100, kZoomMin, kZoomMax);
    if (z == zoom_) return;
    zoom_ = z;
    layoutNeu();
    leistenAuffrischen();
}

// ---- Row width, window ---------------------------------------------------------------

double TextbookScreen::_regiebuchZeilenBreite(double AW, double AH) {
    const double N = notizBreite();
    const double F = N + 6 + (aussen() ? cueSpalteBreite() + 6 : 0);
    const double r = masse_.isEmpty() ? 0.707 : masse_[std::clamp<qsizetype>(seite_, 0, masse_.size() - 1)];
    const double H = std::max(120.0, AH - 44 - 26 - 4);
    const double R = std::min(std::max(50 + F, AW - 24), H * r * zoom_ + F);
    hoeheSchaetzung_ = (R - F) / r;
    return R;
}

int TextbookScreen::_seitenFenster() const {
    const double h = scroll_ ? scroll_->viewport()->height() : 600;
    const int k = int(std::ceil(h / std::max(hoeheSchaetzung_, 80.0)));
    return std::max(k + 2, 3);
}

void TextbookScreen::layoutNeu() {
    const QSize v = scroll_->viewport()->size();
    spalte_->auslegen(_regiebuchZeilenBreite(v.width(), v.height()));
}

void TextbookScreen::resizeEvent(QResizeEvent* e) {
    StandAnsicht::resizeEvent(e);
    QTimer::singleShot(0, this, [this] { layoutNeu(); });
}

// ---- Build ------------------------------------------------------------------------------

QString TextbookScreen::inhalt() const {
    static const char* namen[] = {"laden", "fehler", "pdf", "text", "liste", "leer"};
    return QString::fromLatin1(namen[stapel_->currentIndex()]);
}

void TextbookScreen::aufbauen() {
    const Production* p = state_.currentProduction();
    const QString prodId = p ? p->id : QString();
    const QString pdfName = p ? p->textbookPdfFile : QString();
    const QString schluessel = tbSchluessel(p);
    // A load error stands for its production and PDF name; a change of either clears it.
    if (fehlerSchluessel_ && *fehlerSchluessel_ != schluessel) fehlerSchluessel_.reset();
    QPointer<TextbookScreen> self(this);
    if (gemerkteProduktion_ != prodId || gemerktesPdf_ != pdfName) {
        gemerkteProduktion_ = prodId;
        gemerktesPdf_ = pdfName;
        QTimer::singleShot(0, this, [this] { _initContent(); });
    } else if (!pdfName.isEmpty() && !geladen_ && !laedt_ && !pruefungLaeuft_ && fehlerSchluessel_ != schluessel) {
        // A PDF named whose file was missing may have arrived since.
        pruefungLaeuft_ = true;
        QTimer::singleShot(0, this, [this, prodId] {
            pruefungLaeuft_ = false;
            const Production* jetzt = state_.currentProduction();
            if (!jetzt || jetzt->id != prodId || geladen_ || laedt_) return;
            if (const auto pfad = AppStateTextbookOps::getTextbookPdfPath(state_)) _renderPdf(*pfad);
        });
    }

    // Pending jumps, once a PDF with pages stands.
    if (geladen_ && seitenZahl() > 0) {
        if (state_.pendingTbMarker) {
            const QString ziel = *state_.pendingTbMarker;
            state_.pendingTbMarker.reset();
            if (!ziel.isEmpty()) QTimer::singleShot(0, this, [this, ziel] { _scrollToMarker(ziel); });
        }
        if (state_.pendingTbPage) {
            const int64_t s = *state_.pendingTbPage;
            state_.pendingTbPage.reset();
            if (s >= 0 && s < seitenZahl()) QTimer::singleShot(0, this, [this, s] { _goToPage(int(s)); });
        }
    }

    // The plain text follows the production while no PDF is shown.
    if (!geladen_ && !laedt_) {
        const QString text = p ? p->textbook : QString();
        if (text_->toPlainText() != text) text_->setPlainText(text);
    }

    // Which content.
    int inhalt = kLeer;
    if (laedt_) inhalt = kLaden;
    else if (fehler_) inhalt = kFehler;
    else if (geladen_) inhalt = kPdf;
    else if (!text_->toPlainText().isEmpty()) inhalt = kText;
    else if (pdfName.isEmpty()) inhalt = kListe;
    stapel_->setCurrentIndex(inhalt);
    fehlerLabel_->setText(fehler_.value_or(QString()));

    // Marks only in the list while a PDF shows.
    int ohne = 0;
    if (p)
        for (const TextbookMarker& m : p->textbookMarkers)
            if (inDerListe(m)) ++ohne;
    ohneSeite_->setVisible(inhalt == kPdf && ohne > 0);
    ohneSeiteText_->setText(AppLocalizations::of(this).anzahl(
        ohne, QStringLiteral("%1 Cue aus der Liste hat noch keine Seite. Zieh ihn aus der Seitenleiste auf seine Seite."),
        QStringLiteral("%1 Cues aus der Liste haben noch keine Seite. Zieh sie aus der Seitenleiste auf ihre Seite."),
        QStringLiteral("%1 cue from the list has no page yet. Drag it from the sidebar onto its page."),
        QStringLiteral("%1 cues from the list have no page yet. Drag them from the sidebar onto their page.")));

    // Link band.
    band_->setVisible(verknuepfQuelle_.has_value());
    if (verknuepfQuelle_) {
        QString label;
        QColor punkt(0x3D, 0x7F, 0xC1);
        if (p)
            for (const TextbookMarker& m : p->textbookMarkers)
                if (m.id == *verknuepfQuelle_) {
                    const MarkenStil st = tbMarkerStyle(state_, m, this);
                    label = st.label;
                    punkt = st.punktOderFarbe();
                }
        bandPunkt_->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;").arg(punkt.name()));
        bandText_->setText(tbText(this, QStringLiteral("„") + label + QStringLiteral("“ verknüpfen: Klick auf ein anderes Schild"),
                               QStringLiteral("Link “") + label + QStringLiteral("”: click another label")));
    }
    texteSetzen();
    leistenAuffrischen();
    if (inhalt == kListe) liste_->aufbauen();
    if (inhalt == kPdf) {
        layoutNeu();
        spalte_->update();
    }
}

// ---- Content ------------------------------------------------------------------------------

void TextbookScreen::_initContent() {
    const Production* p = state_.currentProduction();
    const QString prodId = p ? p->id : QString();
    gemerkteProduktion_ = prodId;
    gemerktesPdf_ = p ? p->textbookPdfFile : QString();
    const auto pfad = AppStateTextbookOps::getTextbookPdfPath(state_);
    if (!pfad) {
        text_->setPlainText(p ? p->textbook : QString());
        pfad_.reset();
        bilder_.clear();
        spalte_->bilderNeu();
        masse_.clear();
        fehler_.reset();
        geladen_ = laedt_ = false;
        ++generation_;  // a load still running for the old content drops its result
        neuAufbauen();
        return;
    }
    _renderPdf(*pfad);
}

void TextbookScreen::_renderPdf(const QString& pfad) {
    const int gen = ++generation_;
    ++ladungen_;
    laedt_ = true;
    fehler_.reset();
    const QString schluessel = tbSchluessel(state_.currentProduction());
    QPointer<TextbookScreen> self(this);
    const auto fehlschlag = [self, schluessel](const QString& fehler) {
        self->fehler_ = tbText(self, QStringLiteral("PDF-Fehler: "), QStringLiteral("PDF error: ")) + fehler;
        self->laedt_ = self->geladen_ = false;
        self->fehlerSchluessel_ = schluessel;  // not tried again until the name or production changes
        self->neuAufbauen();
    };
    Seitenbilder::instanz().masse(pfad, [self, gen, pfad, fehlschlag](const QList<double>& masse, const QString& fehler) {
        if (!self || gen != self->generation_) return;
        if (!fehler.isEmpty() || masse.isEmpty()) {
            fehlschlag(fehler.isEmpty() ? tbText(self, QStringLiteral("keine Seiten"), QStringLiteral("no pages")) : fehler);
            return;
        }
        Seitenbilder::instanz().vorhandene(pfad, int(masse.size()), [self, gen, pfad, masse](const QList<QByteArray>& bilder) {
            if (!self || gen != self->generation_) return;
            TextbookScreen& s = *self;
            s.pfad_ = pfad;
            // Sizes measured meanwhile (see masseGemessen) replace the first ones.
            s.masse_ = Seitenbilder::instanz().masseJetzt(pfad);
            if (s.masse_.size() != masse.size()) s.masse_ = masse;
            s.bilder_ = bilder;
            s.bilder_.resize(masse.size());
            s.spalte_->bilderNeu();
            s.geladen_ = true;
            s.laedt_ = false;
            s.seite_ = std::clamp(s.seite_, 0, int(masse.size()) - 1);
            Seitenbilder::instanz().nachzeichnen(pfad, s.seite_, int(masse.size()));
            s.neuAufbauen();
        }, self->seite_);
    }, seite_);
    neuAufbauen();
}

void TextbookScreen::_seiteFertig(const SeiteFertig& f) {
    if (!pfad_ || f.pfad != *pfad_ || f.seite < 0 || f.seite >= bilder_.size()) return;
    if (bilder_[f.seite] == f.bytes) return;
    bilder_[f.seite] = f.bytes;
    spalte_->bildErsetzt(f.seite);
}

void TextbookScreen::_aufgeschlagen(int seite) {
    if (pfad_) Seitenbilder::instanz().aufgeschlagen(*pfad_, seite);
    spalte_->aufgeschlagen();
}

void TextbookScreen::_onScroll() {
    if (springt_ || !geladen_ || seitenZahl() == 0) return;
    // The column widget moves up as the view scrolls down.
    const double mitte = scroll_->viewport()->height() / 2.0 - spalte_->y();
    std::optional<int> neu;
    double naechste = 1e18;
    for (int i = 0; i < seitenZahl(); ++i) {
        const QRectF r = spalte_->seitenRechteck(i);
        if (r.top() <= mitte && mitte <= r.bottom() + 26) {
            neu = i;
            break;
        }
        const double d = std::abs(r.center().y() - mitte);
        if (d < naechste) {
            naechste = d;
            neu = i;
        }
    }
    if (neu && *neu != seite_) {
        seite_ = *neu;
        spalte_->update();
        _aufgeschlagen(seite_);
        leistenAuffrischen();
        emit seiteGewechselt(seite_);
    }
}

void TextbookScreen::_goToPage(int seite) {
    if (seite < 0 || seite >= seitenZahl()) return;
    seite_ = seite;
    // The page's top slides to the top of the view over 300 ms. The scroll bar's signal
    // moves the column (blocking it would leave the view on the old page); only the pages
    // it passes on the way are not taken as the current one.
    QScrollBar* bar = scroll_->verticalScrollBar();
    if (!blaettern_) {
        blaettern_ = new QVariantAnimation(this);
        blaettern_->setDuration(300);
        blaettern_->setEasingCurve(QEasingCurve::InOutQuad);
        connect(blaettern_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            springt_ = true;
            scroll_->verticalScrollBar()->setValue(v.toInt());
            springt_ = false;
        });
    }
    blaettern_->stop();
    blaettern_->setStartValue(bar->value());
    blaettern_->setEndValue(std::clamp(int(spalte_->seitenRechteck(seite).top() - 22), bar->minimum(), bar->maximum()));
    blaettern_->start();
    spalte_->update();
    _aufgeschlagen(seite);
    leistenAuffrischen();
    emit seiteGewechselt(seite_);
}

void TextbookScreen::_scrollToMarker(const QString& ziel) {
    const Production* p = state_.currentProduction();
    if (!p) return;
    const bool szene = ziel.startsWith(QLatin1String("__scene_"));
    const QString id = szene ? ziel.mid(8) : ziel;
    for (const TextbookMarker& m : p->textbookMarkers) {
        if ((szene ? m.sceneId : m.cueId) != id) continue;
        if (m.page < 0 || m.page >= seitenZahl()) return;
        const double y = spalte_->punktAuf(int(m.page), QPointF(m.x, m.y)).y() - 0.4 * scroll_->viewport()->height();
        QScrollBar* bar = scroll_->verticalScrollBar();
        auto* anim = new QVariantAnimation(this);
        anim->setDuration(500);
        anim->setEasingCurve(QEasingCurve::InOutCubic);
        anim->setStartValue(bar->value());
        anim->setEndValue(std::clamp(int(y), bar->minimum(), bar->maximum()));
        connect(anim, &QVariantAnimation::valueChanged, bar, [bar](const QVariant& v) { bar->setValue(v.toInt()); });
        anim->start(QAbstractAnimation::DeleteWhenStopped);
        return;
    }
}

// ---- Link mode, actions --------------------------------------------------------------------

void TextbookScreen::setVerknuepfQuelle(const std::optional<QString>& markeId) {
    verknuepfQuelle_ = markeId;
    neuAufbauen();
}

void TextbookScreen::verknuepfenAbbrechen() { setVerknuepfQuelle(std::nullopt); }

void TextbookScreen::_alleCuesLegen() {
    HinweisHost* host = HinweisHost::von(this);
    if (!state_.currentSceneId) {
        if (host) host->zeigen(Hinweis{tbText(this, QStringLiteral("Erst eine Szene wählen"), QStringLiteral("Choose a scene first")), 4000,
                                       QStringLiteral("tb-alle-cues-hinweis")});
        return;
    }
    const QString sceneId = *state_.currentSceneId;
    int k = 0;
    if (const Production* p = state_.currentProduction())
        for (const Scene& s : p->scenes)
            if (s.id == sceneId)
                for (const Cue& c : s.cues)
                    if (state_.nurAufDerMusik(c.id)) ++k;
    const std::optional<int64_t> letzte = geladen_ && seitenZahl() > 0 ? std::optional<int64_t>(seitenZahl() - 1) : std::nullopt;
    const int n = AppStateTextbookOps::alleCuesAufsRegiebuch(state_, sceneId, letzte, seite_);
    QString text = n == 0 ? tbText(this, QStringLiteral("Alle Cues dieser Szene liegen schon"), QStringLiteral("Every cue of this scene is already placed"))
                            : AppLocalizations::of(this).anzahl(n, QStringLiteral("%1 Cue gelegt"), QStringLiteral("%1 Cues gelegt"),
                                                                QStringLiteral("%1 cue placed"), QStringLiteral("%1 cues placed"));
    if (k > 0)
        text += QStringLiteral(". ") + AppLocalizations::of(this).anzahl(k, QStringLiteral("%1 Cue liegt auf der Musik und bleibt dort."),
                                                                         QStringLiteral("%1 Cues liegen auf der Musik und bleiben dort."),
                                                                         QStringLiteral("%1 cue is on the music and stays there."),
                                                                         QStringLiteral("%1 cues are on the music and stay there."));
    if (host) host->zeigen(Hinweis{text, 4000, QStringLiteral("tb-alle-cues-hinweis")});
}

void TextbookScreen::_besetzungZeigen() {
    if (!tbBesetzungsDialog()) return;
    QPointer<TextbookScreen> self(this);
    tbBesetzungsDialog()(this, state_, [self](const QString& roleId) {
        if (self) AppStateTextbookOps::jumpToTextbookRoleMarker(self->state_, roleId);
    });
}

void TextbookScreen::_pickPdf() {
    if (ausgabeStand_ || laedt_) return;
    QPointer<TextbookScreen> self(this);
    pdfWahl_(this, [self](std::optional<QString> pfad) {
        if (!self || !pfad) return;
        self->meldung_->hide();
        AppStateTextbookOps::loadTextbookPdf(self->state_, *pfad, [self](std::optional<QString> fehler) {
            if (!self) return;
            if (fehler) {
                // The copy failed: say so and keep the pages that show.
                self->meldung_->setText(*fehler);
                self->meldung_->show();
                return;
            }
            self->fehlerSchluessel_.reset();  // a new pick is tried even under the same name
            self->neuAufbauen();
        });
    });
}

void TextbookScreen::_confirmClearPdf() {
    QPointer<TextbookScreen> self(this);
    auto* d = showConfirmDeleteDialog(
        this, ic::picture_as_pdf,
        tbText(this, QStringLiteral("Das PDF und alle Marker werden unwiderruflich gelöscht."), QStringLiteral("The PDF and all markers will be permanently deleted.")),
        [self] {
            if (self) self->_pdfEntfernen();
        },
        tbText(this, QStringLiteral("PDF entfernen"), QStringLiteral("Remove PDF")), tbText(this, QStringLiteral("Entfernen"), QStringLiteral("Remove")));
    d->setObjectName(QStringLiteral("tb-pdf-entfernen-dialog"));
}

Hinweis tbExportHinweis(const QObject* kontext, const RegiebuchPdfErgebnis& erg, const QString& ziel, bool* erfolg) {
    Hinweis h;
    h.schluessel = QStringLiteral("tb-export-hinweis");
    h.dauerMs = 6000;
    if (erfolg) *erfolg = false;
    if (erg.fehler) {
        h.text = tbText(kontext, QStringLiteral("Export-Fehler: "), QStringLiteral("Export error: ")) + *erg.fehler;
        h.farbe = QColor(0xF4, 0x43, 0x36);
        return h;
    }
    h.text = AppLocalizations::of(kontext).anzahl(erg.seiten, QStringLiteral("PDF mit %1 Seite gespeichert: "),
                                                  QStringLiteral("PDF mit %1 Seiten gespeichert: "),
                                                  QStringLiteral("PDF with %1 page saved: "), QStringLiteral("PDF with %1 pages saved: ")) +
             ziel;
    if (erg.ausgelassen.isEmpty()) {
        h.farbe = QColor(0x4C, 0xAF, 0x50);
        if (erfolg) *erfolg = true;
        return h;
    }
    // Pages left out are named, and the notice is no success: the book is not whole.
    QStringList nummern;
    for (int i : erg.ausgelassen) nummern << QString::number(i + 1);
    h.text += (erg.ausgelassen.size() == 1
                   ? tbText(kontext, QStringLiteral(". Ohne Seitenbild ausgelassen: Seite "), QStringLiteral(". Left out without a page picture: page "))
                   : tbText(kontext, QStringLiteral(". Ohne Seitenbild ausgelassen: Seiten "), QStringLiteral(". Left out without a page picture: pages "))) +
              nummern.join(QStringLiteral(", "));
    return h;
}

void TextbookScreen::_exportAnnotatedPdf() {
    if (!state_.currentProduction() || !geladen_ || seitenZahl() == 0 || ausgabeStand_ || !pfad_) return;
    const std::optional<QString> ziel =
        speicherOrtWaehlen(this, tbText(this, QStringLiteral("Regiebuch als PDF speichern"), QStringLiteral("Save prompt book as PDF")),
                           QStringLiteral(".pdf"),
                           tbText(this, QStringLiteral("textbuch_annotiert.pdf"), QStringLiteral("prompt_book_annotated.pdf")),
                           QStringLiteral("PDF"), {QStringLiteral("pdf")});
    if (!ziel || !isVisible()) return;
    ausgabeStand_ = 0;
    leistenAuffrischen();
    // What the export reads is taken now; the pages' pictures are gathered one after the
    // other (those not rendered yet are asked of the page-image service), then composed
    // and written on a worker thread.
    auto daten = std::make_shared<RegiebuchPdfDaten>(regiebuchPdfDaten(state_));
    // The document speaks the language the screen shows.
    daten->texte = regiebuchPdfTexte(AppLocalizations::of(this));
    auto bilder = std::make_shared<QList<QByteArray>>(bilder_);
    const QString pfad = *pfad_;
    const QString zielPfad = *ziel;
    QPointer<TextbookScreen> self(this);
    auto fertig = [self](const RegiebuchPdfErgebnis& erg, const QString& zielPfad) {
        if (!self) return;
        self->ausgabeStand_.reset();
        self->leistenAuffrischen();
        bool erfolg = false;
        const Hinweis h = tbExportHinweis(self, erg, zielPfad, &erfolg);
        self->exportMeldung_ = h.text;
        if (HinweisHost* host = HinweisHost::von(self)) host->zeigen(h);
        emit self->exportFertig(erfolg);
    };
    auto naechste = std::make_shared<std::function<void(int)>>();
    *naechste = [self, daten, bilder, pfad, zielPfad, fertig, naechste](int i) {
        if (i < bilder->size()) {
            if (!(*bilder)[i].isEmpty()) return (*naechste)(i + 1);
            Seitenbilder::instanz().seite(pfad, i, [self, bilder, i, naechste](const QByteArray& png) {
                (*bilder)[i] = png;
                if (self && self->ausgabeStand_) {
                    self->ausgabeStand_ = i + 1;
                    self->leistenAuffrischen();
                }
                (*naechste)(i + 1);
            });
            return;
        }
        const int n = int(bilder->size());
        QPointer<TextbookScreen> ziel = self;
        auto lauf = QtConcurrent::run([daten, bilder, zielPfad, n, ziel]() {
            return regiebuchPdfSchreiben(*daten, n, [bilder](int k) { return bilder->value(k); }, zielPfad, [ziel](int seite, int) {
                QMetaObject::invokeMethod(qApp, [ziel, seite] {
                    if (ziel && ziel->ausgabeStand_) {
                        ziel->ausgabeStand_ = seite;
                        ziel->leistenAuffrischen();
                    }
                });
            });
        });
        lauf.then(qApp, [fertig, zielPfad, naechste](const RegiebuchPdfErgebnis& erg) {
            fertig(erg, zielPfad);
            *naechste = nullptr;  // ends the chain's hold on itself
        });
    };
    (*naechste)(0);
}

void TextbookScreen::_pdfEntfernen() {
    meldung_->hide();
    if (const auto fehler = AppStateTextbookOps::clearTextbookPdf(state_)) {
        meldung_->setText(*fehler);
        meldung_->show();
    }
}

// ---- Input -------------------------------------------------------------------------------

bool TextbookScreen::eventFilter(QObject* o, QEvent* e) {
    if (o == scroll_->viewport() && e->type() == QEvent::Wheel) {
        auto* w = static_cast<QWheelEvent*>(e);
        if (w->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
            // Scrolling down (away from the user) makes the pages smaller.
            setZoom(zoom_ + (w->angleDelta().y() < 0 ? -0.1 : 0.1));
            return true;
        }
        // The reader scrolls on: the slide to a page gives way.
        if (blaettern_) blaettern_->stop();
    }
    if (o == scroll_->viewport() && e->type() == QEvent::Resize) QTimer::singleShot(0, this, [this] { layoutNeu(); });
    if (e->type() == QEvent::MouseButtonPress && o->isWidgetType()) {
        auto* w = static_cast<QWidget*>(o);
        // A press into a multi-line field lands on its viewport (no focus of its own, the
        // field as its focus proxy): that is a press into the field, which keeps the focus.
        const auto imFeld = [](const QWidget* x) {
            for (; x; x = x->parentWidget())
                if (qobject_cast<const QLineEdit*>(x) || qobject_cast<const QPlainTextEdit*>(x)) return true;
            return false;
        };
        if (isAncestorOf(w) && !imFeld(w) && !w->focusProxy() && !hasFocus() && w->focusPolicy() == Qt::NoFocus)
            setFocus(Qt::MouseFocusReason);
    }
    return StandAnsicht::eventFilter(o, e);
}

void TextbookScreen::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        spalte_->zugAbbrechen();
        if (verknuepfQuelle_) verknuepfenAbbrechen();
        return;
    }
    if (e->key() == Qt::Key_Z && (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        if (e->modifiers() & Qt::ShiftModifier) {
            if (state_.canRedo()) state_.redo();
        } else if (state_.canUndo()) {
            state_.undo();
        }
        return;
    }
    StandAnsicht::keyPressEvent(e);
}

}  // namespace kulisso
