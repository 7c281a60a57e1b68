#include "screens/grundbuehnen/gb_editor_teile.h"

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "providers/app_state.h"
#include "utils/grundbuehne/gb_painter.h"
#include "views/stil/theme.h"
#include "views/programm/tour_anker.h"

#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kulisso {

std::optional<double> GbSteuerung::opazitaetLesen(const QString& text) {
    static const QRegularExpression ganz(QStringLiteral("^[+-]?[0-9]+$"));
    if (!ganz.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const double n = text.toDouble(&ok);
    if (!ok) return std::nullopt;
    return std::clamp(n / 100.0, 0.0, 1.0);
}

namespace {

const QColor tlAkzent = QColor::fromRgba(0xFF185FA5);

QString tlW(const QWidget* k, const char* de, const char* en) {
    return AppLocalizations::of(k).waehle(QString::fromUtf8(de), QString::fromUtf8(en));
}

namespace tlSym {
inline constexpr Icon navigation{0xe55d};
inline constexpr Icon crop_square{0xe3c6};
inline constexpr Icon radio_unchecked{0xe836};
inline constexpr Icon show_chart{0xe6e1};
inline constexpr Icon change_history{0xe86b};
inline constexpr Icon arrow_right_alt{0xe941};
inline constexpr Icon text_fields{0xe262};
inline constexpr Icon event_seat{0xe903};
inline constexpr Icon star_border{0xe83a};
inline constexpr Icon arrow_upward{0xe5d8};
inline constexpr Icon crop_landscape{0xe3c3};
inline constexpr Icon gesture{0xe155};
inline constexpr Icon category{0xe574};
inline constexpr Icon format_color_fill{0xe23a};
inline constexpr Icon format_color_reset{0xe23b};
inline constexpr Icon visibility_off{0xe8f5};
inline constexpr Icon tune{0xe429};
inline constexpr Icon flip{0xe3e8};
inline constexpr Icon rotate_left{0xe419};
inline constexpr Icon rotate_right{0xe41a};
inline constexpr Icon vertical_top{0xe25a};
inline constexpr Icon vertical_bottom{0xe258};
inline constexpr Icon arrow_downward{0xe5db};
inline constexpr Icon fit_screen{0xe56b};
inline constexpr Icon crop_free{0xe3c2};
inline constexpr Icon hexagon_like{0xe3c5};  // crop_portrait
inline constexpr Icon diamond_like{0xe8b5};  // schedule-less: a rotated square stands in
}  // namespace tlSym

QToolButton* tlKnopf(QWidget* eltern, Icon icon, const QString& tooltip, const QString& name) {
    auto* b = new QToolButton(eltern);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    b->setIcon(alsQIcon(icon, AppTheme::aktuell().textLeise, 16));
    b->setIconSize(QSize(16, 16));
    b->setToolTip(tooltip);
    b->setFixedSize(28, 26);
    return b;
}

QIcon tlFarbIcon(const QColor& c) {
    QPixmap pm(22, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(c);
    p.setPen(QPen(QColor(128, 128, 128), 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, 21, 15), 3, 3);
    return QIcon(pm);
}

}  // namespace

Icon werkzeugIcon(GBTool t) {
    switch (t) {
    case GBTool::pointer: return tlSym::navigation;
    case GBTool::rect: return tlSym::crop_square;
    case GBTool::circle: return tlSym::radio_unchecked;
    case GBTool::line: return tlSym::show_chart;
    case GBTool::poly: return tlSym::change_history;
    case GBTool::text: return tlSym::text_fields;
    case GBTool::connector: return tlSym::arrow_right_alt;
    case GBTool::audience: return tlSym::event_seat;
    case GBTool::triangle: return tlSym::change_history;
    case GBTool::star: return tlSym::star_border;
    case GBTool::arrow: return tlSym::arrow_upward;
    case GBTool::diamond: return tlSym::crop_free;
    case GBTool::pentagon: return tlSym::change_history;
    case GBTool::hexagon: return tlSym::hexagon_like;
    case GBTool::octagon: return tlSym::radio_unchecked;
    case GBTool::trapezoid: return tlSym::crop_landscape;
    case GBTool::cross: return ic::add;
    case GBTool::curve: return tlSym::gesture;
    }
    return tlSym::navigation;
}

const QList<GbSchrift>& kFonts() {
    static const QList<GbSchrift> fonts = [] {
        // Where the named families are not installed, fontconfig's metric aliases
        // stand in; naming them here keeps the same faces when fontconfig has none.
        QFont::insertSubstitutions(QStringLiteral("Helvetica"), {QStringLiteral("Liberation Sans")});
        QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans")});
        QFont::insertSubstitutions(QStringLiteral("Times New Roman"), {QStringLiteral("Liberation Serif")});
        QFont::insertSubstitutions(QStringLiteral("Courier New"), {QStringLiteral("Liberation Mono")});
        return QList<GbSchrift>{{QStringLiteral("Standard"), QStringLiteral("Default"), std::nullopt},
                                {QStringLiteral("Helvetica"), QStringLiteral("Helvetica"), QStringLiteral("Helvetica")},
                                {QStringLiteral("Arial"), QStringLiteral("Arial"), QStringLiteral("Arial")},
                                {QStringLiteral("Times"), QStringLiteral("Times"), QStringLiteral("Times New Roman")},
                                {QStringLiteral("Georgia"), QStringLiteral("Georgia"), QStringLiteral("Georgia")},
                                {QStringLiteral("Courier"), QStringLiteral("Courier"), QStringLiteral("Courier New")},
                                {QStringLiteral("Menlo"), QStringLiteral("Menlo"), QStringLiteral("Menlo")}};
    }();
    return fonts;
}

// ---- Tool sidebar ------------------------------------------------------------------

namespace {

struct TlToolZeile {
    GBTool tool;
    const char* de;
    const char* en;
};

const TlToolZeile tlHaupt[] = {{GBTool::pointer, "Auswahl (V)", "Select (V)"},
                            {GBTool::rect, "Rechteck (R)", "Rectangle (R)"},
                            {GBTool::circle, "Kreis (C)", "Circle (C)"},
                            {GBTool::line, "Linie (L)", "Line (L)"},
                            {GBTool::poly, "Polygon (P)", "Polygon (P)"},
                            {GBTool::connector, "Verbinder (K)", "Connector (K)"},
                            {GBTool::text, "Text (T)", "Text (T)"},
                            {GBTool::audience, "Zuschauerraum (Z)", "Auditorium (Z)"}};

const TlToolZeile tlFormen[] = {{GBTool::triangle, "Dreieck", "Triangle"},   {GBTool::diamond, "Raute", "Rhombus"},
                             {GBTool::pentagon, "Fünfeck", "Pentagon"},   {GBTool::hexagon, "Sechseck", "Hexagon"},
                             {GBTool::octagon, "Achteck", "Octagon"},     {GBTool::trapezoid, "Trapez", "Trapezoid"},
                             {GBTool::star, "Stern", "Star"},             {GBTool::arrow, "Pfeil", "Arrow"},
                             {GBTool::cross, "Kreuz", "Cross"},           {GBTool::curve, "Bogen (3 Punkte)", "Arc (3 points)"}};

QFrame* tlTrenner(QWidget* eltern) {
    auto* f = new QFrame(eltern);
    f->setFrameShape(QFrame::HLine);
    f->setFixedSize(30, 13);
    f->setStyleSheet(QStringLiteral("color:rgba(128,128,128,90);"));
    return f;
}

void tlKachelStil(QToolButton* b, bool an, Icon icon) {
    b->setIcon(alsQIcon(icon, an ? QColor(Qt::white) : AppTheme::aktuell().textLeise, 20));
    b->setStyleSheet(an ? QStringLiteral("QToolButton{background:#29578A;border:none;border-radius:8px;}")
                        : QStringLiteral("QToolButton{background:transparent;border:none;border-radius:8px;}"
                                         "QToolButton:hover{background:rgba(41,87,138,77);}"));
}

}  // namespace

GbWerkzeuge::GbWerkzeuge(GbSteuerung& editor, QWidget* parent) : QWidget(parent), ed_(editor) {
    setObjectName(QStringLiteral("gb-werkzeuge"));
    setFixedWidth(52);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(6, 8, 6, 10);
    l->setSpacing(2);
    l->setAlignment(Qt::AlignHCenter);
    // Every tile of the sidebar shrinks to 0.9 while pressed.
    const auto kachel = [&](QToolButton* b) { l->addWidget(Hoverable::umhuellen(b, 0.9), 0, Qt::AlignHCenter); };
    const auto dazu = [&](GBTool t) { kachel(toolKnopf(t, QStringLiteral("gb-tool-") + gbToolText(t).mid(7))); };
    dazu(GBTool::pointer);
    l->addWidget(tlTrenner(this), 0, Qt::AlignHCenter);
    for (GBTool t : {GBTool::rect, GBTool::circle, GBTool::line, GBTool::poly, GBTool::connector}) dazu(t);
    l->addWidget(tlTrenner(this), 0, Qt::AlignHCenter);
    dazu(GBTool::text);
    schrift_ = new QToolButton(this);
    schrift_->setObjectName(QStringLiteral("gb-schriftgroesse-knopf"));
    schrift_->setFocusPolicy(Qt::NoFocus);
    schrift_->setFixedSize(40, 24);
    schrift_->setStyleSheet(QStringLiteral("QToolButton{border:1px solid rgba(128,128,128,120);border-radius:5px;}"));
    connect(schrift_, &QToolButton::clicked, this, [this] { ed_._showFontSizePicker(); });
    l->addWidget(schrift_, 0, Qt::AlignHCenter);
    dazu(GBTool::audience);
    l->addWidget(tlTrenner(this), 0, Qt::AlignHCenter);

    formen_ = new QToolButton(this);
    formen_->setObjectName(QStringLiteral("gb-formen"));
    formen_->setFocusPolicy(Qt::NoFocus);
    formen_->setFixedSize(40, 36);
    formen_->setIconSize(QSize(20, 20));
    formen_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(formen_);
    menu->setObjectName(QStringLiteral("gb-formen-menue"));
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        for (const TlToolZeile& z : tlFormen) {
            const bool an = ed_.zustand()._tool == z.tool;
            QAction* a = menu->addAction(alsQIcon(werkzeugIcon(z.tool), an ? tlAkzent : AppTheme::aktuell().textLeise, 18),
                                         tlW(this, z.de, z.en));
            a->setObjectName(gbToolText(z.tool).mid(7));
            if (an) {
                QFont f = a->font();
                f.setBold(true);
                a->setFont(f);
            }
            const GBTool t = z.tool;
            connect(a, &QAction::triggered, this, [this, t] {
                ed_.zustand()._waehleTool(t);
                ed_.ansicht()->setFocus();
                ed_.auffrischen();
            });
        }
    });
    formen_->setMenu(menu);
    kachel(formen_);

    bibliothek_ = new QToolButton(this);
    bibliothek_->setObjectName(QStringLiteral("gb-bibliothek-knopf"));
    bibliothek_->setFocusPolicy(Qt::NoFocus);
    bibliothek_->setFixedSize(40, 36);
    bibliothek_->setIconSize(QSize(20, 20));
    tlKachelStil(bibliothek_, false, ic::chair);
    connect(bibliothek_, &QToolButton::clicked, this, [this] { ed_._showTheaterLibrary(); });
    tourAnchor(QStringLiteral("theaterLib"))->anheften(bibliothek_);
    kachel(bibliothek_);
    l->addStretch(1);

    const auto swatch = [&](const QString& name, const char* buchstabe, bool fuellFarbe) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setText(QString::fromUtf8(buchstabe));
        // Chip and letter in the height the tool column has at the smallest window.
        b->setIconSize(QSize(28, 14));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, fuellFarbe] {
            GBEditorState& z = ed_.zustand();
            const QString titel = fuellFarbe ? tlW(this, "Füllfarbe", "Fill colour") : tlW(this, "Randfarbe", "Stroke colour");
            ed_._pickColor(titel, fuellFarbe ? z._fillColor : z._strokeColor, [this, fuellFarbe](const QColor& c) {
                (fuellFarbe ? ed_.zustand()._fillColor : ed_.zustand()._strokeColor) = c;
                ed_.auffrischen();
            });
        });
        l->addWidget(b, 0, Qt::AlignHCenter);
        return b;
    };
    fuellung_ = swatch(QStringLiteral("gb-fuellfarbe"), "F", true);
    l->addSpacing(4);
    rand_ = swatch(QStringLiteral("gb-randfarbe"), "R", false);
    l->addSpacing(4);
    nurRand_ = new QToolButton(this);
    nurRand_->setObjectName(QStringLiteral("gb-nur-rand"));
    nurRand_->setFocusPolicy(Qt::NoFocus);
    nurRand_->setFixedSize(36, 24);
    connect(nurRand_, &QToolButton::clicked, this, [this] {
        ed_.zustand()._noFill = !ed_.zustand()._noFill;
        ed_.auffrischen();
    });
    l->addWidget(nurRand_, 0, Qt::AlignHCenter);
}

QToolButton* GbWerkzeuge::toolKnopf(GBTool t, const QString& name) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(40, 36);
    b->setIconSize(QSize(20, 20));
    connect(b, &QToolButton::clicked, this, [this, t] {
        ed_.zustand()._waehleTool(t);
        ed_.ansicht()->setFocus();
        ed_.auffrischen();
    });
    knoepfe_.append({t, b});
    return b;
}

void GbWerkzeuge::auffrischen() {
    const GBEditorState& z = ed_.zustand();
    for (const auto& [t, b] : knoepfe_) {
        tlKachelStil(b, z._tool == t, werkzeugIcon(t));
        for (const TlToolZeile& zeile : tlHaupt)
            if (zeile.tool == t) b->setToolTip(tlW(this, zeile.de, zeile.en));
    }
    schrift_->setVisible(z._tool == GBTool::text);
    const QString groesse = QString::number(std::lround(z._fontSize));
    schrift_->setText(groesse);
    schrift_->setToolTip(tlW(this, "Schriftgröße: ", "Font size: ") + groesse + QStringLiteral("px"));
    bool formTool = false;
    for (const TlToolZeile& zeile : tlFormen) formTool = formTool || zeile.tool == z._tool;
    tlKachelStil(formen_, formTool, formTool ? werkzeugIcon(z._tool) : tlSym::category);
    formen_->setToolTip(tlW(this, "Weitere Formen", "More shapes"));
    bibliothek_->setToolTip(tlW(this, "Theater-Bibliothek", "Theatre library"));
    fuellung_->setIcon(tlFarbIcon(z._fillColor));
    fuellung_->setToolTip(tlW(this, "Füllfarbe", "Fill colour"));
    rand_->setIcon(tlFarbIcon(z._strokeColor));
    rand_->setToolTip(tlW(this, "Randfarbe", "Stroke colour"));
    nurRand_->setIcon(alsQIcon(z._noFill ? tlSym::format_color_reset : tlSym::format_color_fill,
                               z._noFill ? tlAkzent : AppTheme::aktuell().textLeise, 16));
    nurRand_->setStyleSheet(z._noFill ? QStringLiteral("QToolButton{border:1px solid #185FA5;border-radius:6px;"
                                                       "background:rgba(24,95,165,26);}")
                                      : QStringLiteral("QToolButton{border:1px solid rgba(128,128,128,90);border-radius:6px;}"));
    nurRand_->setToolTip(z._noFill ? tlW(this, "Füllung an", "Fill on") : QStringLiteral("Nur Rand"));
}

// ---- Properties --------------------------------------------------------------------

GbEigenschaften::GbEigenschaften(GbSteuerung& editor, QWidget* parent) : QWidget(parent), ed_(editor) {
    setObjectName(QStringLiteral("gb-eigenschaften"));
    l_ = new QVBoxLayout(this);
    l_->setContentsMargins(8, 6, 8, 6);
    hide();
}

void GbEigenschaften::aendern(const std::function<void(StageElem&)>& f) {
    Grundbuehne* p = ed_.plan();
    if (!p) return;
    StageElem* e = ed_.zustand()._selectedElem(*p);
    if (!e) return;
    f(*e);
    GBEditorState::_saveElems(ed_.state());
    ed_.auffrischen();
}

void GbEigenschaften::auffrischen() {
    const Grundbuehne* p = ed_.plan();
    const StageElem* e = p ? ed_.zustand()._selectedElem(*p) : nullptr;
    if (!e) {
        hide();
        return;
    }
    if (e->id != gebautId_ || e->type != gebautTyp_) bauen(*e);
    werteZeigen(*e);
    show();
}

void GbEigenschaften::bauen(const StageElem& e) {
    if (inhalt_) inhalt_->deleteLater();
    inhalt_ = new QWidget(this);
    l_->addWidget(inhalt_);
    gebautId_ = e.id;
    gebautTyp_ = e.type;
    prozentWert_ = -1;
    auto* l = new QVBoxLayout(inhalt_);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    const auto klein = [&](const QString& text) {
        auto* t = new QLabel(text, inhalt_);
        t->setStyleSheet(QStringLiteral("font-size:11px;color:grey;"));
        return t;
    };
    // Head.
    auto* kopf = new QHBoxLayout;
    auto* symbol = new QLabel(inhalt_);
    symbol->setPixmap(alsQIcon(tlSym::tune, AppTheme::aktuell().textLeise, 14).pixmap(14, 14));
    kopf->addWidget(symbol);
    auto* titel = new QLabel(tlW(this, "EIGENSCHAFTEN", "PROPERTIES"), inhalt_);
    titel->setStyleSheet(QStringLiteral("font-size:10px;font-weight:bold;"));
    kopf->addWidget(titel, 1);
    auto* zu = tlKnopf(inhalt_, ic::close, {}, QStringLiteral("gb-eigenschaften-zu"));
    connect(zu, &QToolButton::clicked, this, [this] {
        ed_.zustand()._selectedId.reset();
        ed_.auffrischen();
    });
    kopf->addWidget(zu);
    l->addLayout(kopf);
    typ_ = new QLabel(inhalt_);
    typ_->setObjectName(QStringLiteral("gb-typ"));
    l->addWidget(typ_);

    // Opacity.
    l->addWidget(klein(tlW(this, "Deckkraft", "Opacity")));
    auto* dz = new QHBoxLayout;
    deckkraft_ = new QSlider(Qt::Horizontal, inhalt_);
    deckkraft_->setObjectName(QStringLiteral("gb-deckkraft"));
    deckkraft_->setRange(0, 1000);
    connect(deckkraft_, &QSlider::valueChanged, this, [this](int v) { aendern([v](StageElem& e) { e.opacity = v / 1000.0; }); });
    dz->addWidget(deckkraft_, 1);
    prozent_ = new StandFeld(inhalt_);
    prozent_->setObjectName(QStringLiteral("gb-deckkraft-prozent"));
    // The narrow inner spacing: with the wide one "100" does not fit the field.
    prozent_->setFixedSize(40, std::max(24, kompaktesFeld(prozent_)));
    prozent_->setAlignment(Qt::AlignCenter);
    // Taken when the edit ends (Enter, Tab, leaving the field); a text that is no
    // percentage changes nothing and gives way when the field is left.
    prozent_->setBeimBeenden([this](const QString& t) {
        if (const auto o = GbSteuerung::opazitaetLesen(t)) {
            prozentWert_ = -1;
            aendern([o](StageElem& e) { e.opacity = *o; });
        }
    });
    dz->addWidget(prozent_);
    dz->addWidget(new QLabel(QStringLiteral("%"), inhalt_));
    l->addLayout(dz);

    // Stroke width.
    l->addWidget(klein(tlW(this, "Strichstärke", "Stroke width")));
    auto* sz = new QHBoxLayout;
    strich_ = new QSlider(Qt::Horizontal, inhalt_);
    strich_->setObjectName(QStringLiteral("gb-strich"));
    strich_->setRange(50, 800);
    connect(strich_, &QSlider::valueChanged, this, [this](int v) { aendern([v](StageElem& e) { e.strokeWidth = v / 100.0; }); });
    sz->addWidget(strich_, 1);
    strichWert_ = new QLabel(inhalt_);
    strichWert_->setObjectName(QStringLiteral("gb-strich-wert"));
    sz->addWidget(strichWert_);
    l->addLayout(sz);

    // Fill toggle.
    fuell_ = new QToolButton(inhalt_);
    fuell_->setObjectName(QStringLiteral("gb-fuellung"));
    fuell_->setFocusPolicy(Qt::NoFocus);
    fuell_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(fuell_, &QToolButton::clicked, this, [this] { aendern([](StageElem& e) { e.noFill = !e.noFill; }); });
    l->addWidget(fuell_);

    // Picture size.
    if (e.type == StageElemType::image) {
        l->addWidget(klein(tlW(this, "Größe", "Size")));
        auto* bz = new QHBoxLayout;
        const QString id = e.id;
        for (const auto& [fill, name, de, en] :
             {std::tuple{true, "gb-bild-fuellen", "Fläche füllen", "Fill area"}, std::tuple{false, "gb-bild-einpassen", "Einpassen", "Einpassen"}}) {
            auto* b = new QToolButton(inhalt_);
            b->setObjectName(QString::fromLatin1(name));
            b->setText(tlW(this, de, en));
            const bool f = fill;
            connect(b, &QToolButton::clicked, this, [this, id, f] {
                ed_.mitPlan([&](GbEditorKontext& k) { ed_.zustand()._fitImage(k, id, f); });
                ed_.auffrischen();
            });
            bz->addWidget(b);
        }
        l->addLayout(bz);
    }

    // Colours.
    const auto farbZeile = [&](const QString& label, const QString& name, bool fuell) {
        auto* z = new QHBoxLayout;
        z->addWidget(new QLabel(label, inhalt_), 1);
        auto* b = new QToolButton(inhalt_);
        b->setObjectName(name);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        b->setIconSize(QSize(22, 16));
        connect(b, &QToolButton::clicked, this, [this, label, fuell] {
            const Grundbuehne* p = ed_.plan();
            const StageElem* e = p ? ed_.zustand()._selectedElem(*p) : nullptr;
            if (!e) return;
            ed_._pickColor(label, QColor::fromRgba(QRgb(fuell ? e->fillColor : e->strokeColor)), [this, fuell](const QColor& c) {
                aendern([&](StageElem& e) { (fuell ? e.fillColor : e.strokeColor) = c.rgba(); });
            });
        });
        z->addWidget(b);
        l->addLayout(z);
        return b;
    };
    fuellFarbe_ = e.type != StageElemType::line ? farbZeile(tlW(this, "Füllfarbe", "Fill colour"), QStringLiteral("gb-prop-fuellfarbe"), true)
                                                 : nullptr;
    randFarbe_ = farbZeile(e.type == StageElemType::text ? QStringLiteral("Textfarbe") : tlW(this, "Randfarbe", "Stroke colour"),
                           QStringLiteral("gb-prop-randfarbe"), false);

    // Text.
    schrift_ = nullptr;
    schriftWert_ = nullptr;
    familie_ = nullptr;
    if (e.type == StageElemType::text) {
        l->addWidget(klein(tlW(this, "Schriftgröße", "Font size")));
        auto* fz = new QHBoxLayout;
        schrift_ = new QSlider(Qt::Horizontal, inhalt_);
        schrift_->setObjectName(QStringLiteral("gb-schrift"));
        schrift_->setRange(6, 72);
        connect(schrift_, &QSlider::valueChanged, this, [this](int v) { aendern([v](StageElem& e) { e.fontSize = double(v); }); });
        fz->addWidget(schrift_, 1);
        schriftWert_ = new QLabel(inhalt_);
        schriftWert_->setObjectName(QStringLiteral("gb-schrift-wert"));
        fz->addWidget(schriftWert_);
        l->addLayout(fz);
        l->addWidget(klein(tlW(this, "Schriftart", "Font")));
        familie_ = new QComboBox(inhalt_);
        familie_->setObjectName(QStringLiteral("gb-schriftart"));
        for (const GbSchrift& s : kFonts()) {
            familie_->addItem(tlW(this, s.labelDe.toUtf8().constData(), s.labelEn.toUtf8().constData()));
            QFont f = s.familie ? QFont(*s.familie) : font();
            f.setPixelSize(13);
            familie_->setItemData(familie_->count() - 1, f, Qt::FontRole);
        }
        connect(familie_, &QComboBox::activated, this, [this](int i) {
            if (i < 0 || i >= kFonts().size()) return;
            const std::optional<QString> fam = kFonts()[i].familie;
            ed_.mitPlan([&](GbEditorKontext& k) {
                StageElem* e = ed_.zustand()._selectedElem(k.plan);
                if (!e) return;
                ed_.zustand()._pushUndo(k.plan);
                e->fontFamily = fam;
                ed_.zustand()._fontFamily = fam;
                GBEditorState::_saveElems(ed_.state());
            });
            ed_.auffrischen();
        });
        l->addWidget(familie_);
        auto* bearbeiten = new QToolButton(inhalt_);
        bearbeiten->setObjectName(QStringLiteral("gb-text-bearbeiten"));
        bearbeiten->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bearbeiten->setIcon(alsQIcon(ic::edit, AppTheme::aktuell().textLeise, 14));
        bearbeiten->setText(tlW(this, "Text bearbeiten", "Edit the text"));
        connect(bearbeiten, &QToolButton::clicked, this, [this] {
            const Grundbuehne* p = ed_.plan();
            const StageElem* e = p ? ed_.zustand()._selectedElem(*p) : nullptr;
            if (!e) return;
            ed_._openInlineText(QPointF(e->x.value_or(0), e->y.value_or(0)), e->id, e->text.value_or(QString()));
        });
        l->addWidget(bearbeiten);
    }

    // Order.
    l->addWidget(klein(tlW(this, "Reihenfolge", "Order")));
    auto* rz = new QHBoxLayout;
    struct Knopf {
        Icon icon;
        const char* de;
        const char* en;
        const char* wert;
    };
    for (const Knopf& k : {Knopf{tlSym::vertical_top, "Ganz nach vorn", "Bring to front", "front"},
                           Knopf{ic::expand_less, "Eine Ebene nach vorn", "Bring forward", "forward"},
                           Knopf{ic::expand_more, "Eine Ebene nach hinten", "Send backward", "backward"},
                           Knopf{tlSym::vertical_bottom, "Ganz nach hinten", "Send to back", "back"}}) {
        auto* b = tlKnopf(inhalt_, k.icon, tlW(this, k.de, k.en), QStringLiteral("gb-z-") + QLatin1String(k.wert));
        const QString wert = QLatin1String(k.wert);
        connect(b, &QToolButton::clicked, this, [this, wert] {
            ed_.mitPlan([&](GbEditorKontext& kk) { ed_.zustand()._reorderZ(kk, wert); });
            ed_.auffrischen();
        });
        rz->addWidget(Hoverable::umhuellen(b, 0.9));
    }
    l->addLayout(rz);
    auto* mz = new QHBoxLayout;
    auto* hor = tlKnopf(inhalt_, tlSym::flip, QStringLiteral("Horizontal spiegeln"), QStringLiteral("gb-spiegeln-h"));
    auto* ver = tlKnopf(inhalt_, tlSym::flip, QStringLiteral("Vertikal spiegeln"), QStringLiteral("gb-spiegeln-v"));
    {
        QPixmap pm = alsQIcon(tlSym::flip, AppTheme::aktuell().textLeise, 16).pixmap(16, 16);
        ver->setIcon(QIcon(pm.transformed(QTransform().rotate(90))));
    }
    auto* links = tlKnopf(inhalt_, tlSym::rotate_left, tlW(this, "Um 90 Grad nach links drehen", "Rotate 90 degrees left"),
                               QStringLiteral("gb-drehen-links"));
    auto* rechts = tlKnopf(inhalt_, tlSym::rotate_right, tlW(this, "Um 90 Grad nach rechts drehen", "Rotate 90 degrees right"),
                                QStringLiteral("gb-drehen-rechts"));
    connect(hor, &QToolButton::clicked, this, [this] {
        ed_.mitPlan([&](GbEditorKontext& k) { ed_.zustand()._mirrorSelected(k, true); });
        ed_.auffrischen();
    });
    connect(ver, &QToolButton::clicked, this, [this] {
        ed_.mitPlan([&](GbEditorKontext& k) { ed_.zustand()._mirrorSelected(k, false); });
        ed_.auffrischen();
    });
    connect(links, &QToolButton::clicked, this, [this] {
        ed_.mitPlan([&](GbEditorKontext& k) { ed_.zustand()._dreheUm90(k, -1); });
        ed_.auffrischen();
    });
    connect(rechts, &QToolButton::clicked, this, [this] {
        ed_.mitPlan([&](GbEditorKontext& k) { ed_.zustand()._dreheUm90(k, +1); });
        ed_.auffrischen();
    });
    for (QToolButton* b : {hor, ver, links, rechts}) mz->addWidget(Hoverable::umhuellen(b, 0.9));
    l->addLayout(mz);
}

void GbEigenschaften::werteZeigen(const StageElem& e) {
    const AppLocalizations& t = AppLocalizations::of(this);
    typ_->setText(tlW(this, "Typ: ", "Type: ") + stageElemTypeLabel(t, e.type));
    {
        const QSignalBlocker b(deckkraft_);
        if (!deckkraft_->isSliderDown()) deckkraft_->setValue(int(std::lround(e.opacity * 1000)));
    }
    {
        const double pz = e.opacity * 100;
        const QString text = QString::number(pz < 0 ? -std::floor(-pz + 0.5) : std::floor(pz + 0.5));
        prozent_->setStand(text);
        // A new opacity (the slider, undo) is shown also while the field has the focus.
        if (e.opacity != prozentWert_ && prozent_->text() != text) prozent_->setText(text);
        prozentWert_ = e.opacity;
    }
    {
        const QSignalBlocker b(strich_);
        if (!strich_->isSliderDown()) strich_->setValue(int(std::lround(e.strokeWidth * 100)));
    }
    strichWert_->setText(zahlFestSchreiben(e.strokeWidth, AppLocalizations::of(this), 1));
    fuell_->setText(e.noFill ? QStringLiteral("Nur Rand") : tlW(this, "Gefüllt", "Filled"));
    fuell_->setIcon(alsQIcon(e.noFill ? tlSym::format_color_reset : tlSym::format_color_fill,
                             e.noFill ? tlAkzent : AppTheme::aktuell().textLeise, 14));
    fuell_->setStyleSheet(e.noFill ? QStringLiteral("QToolButton{color:#185FA5;border:1px solid #185FA5;border-radius:5px;}")
                                   : QString());
    if (fuellFarbe_) fuellFarbe_->setIcon(tlFarbIcon(QColor::fromRgba(QRgb(e.fillColor))));
    randFarbe_->setIcon(tlFarbIcon(QColor::fromRgba(QRgb(e.strokeColor))));
    if (schrift_) {
        const double fs = e.fontSize.value_or(14);
        {
            const QSignalBlocker b(schrift_);
            if (!schrift_->isSliderDown()) schrift_->setValue(int(std::lround(std::clamp(fs, 6.0, 72.0))));
        }
        schriftWert_->setText(QString::number(std::lround(fs)) + QStringLiteral("px"));
        int index = 0;
        for (int i = 1; i < kFonts().size(); ++i)
            if (e.fontFamily && kFonts()[i].familie == e.fontFamily) index = i;
        const QSignalBlocker b(familie_);
        familie_->setCurrentIndex(index);
    }
}

// ---- Layers ------------------------------------------------------------------------

namespace {

// A layer row: the active one tinted with a bar on its left edge, a hovered one half
// as strong, fading over 150 ms; a tap outside its two buttons makes it active.
class TlEbenenZeile : public Hoverable {
public:
    TlEbenenZeile(bool aktiv, QWidget* parent) : Hoverable(parent), aktiv_(aktiv) {
        setTreffer(Treffer::Flaeche);
        setDruckSkala(0.97);
        setHoverUebergang(150);
        setKinderSkalieren();
    }

protected:
    void malen(QPainter& p) override {
        const qreal h = hoverAnteil();
        const qreal grund = aktiv_ ? 0.08 : 0.04 * h;
        const qreal balken = aktiv_ ? 1.0 : 0.4 * h;
        if (grund > 0) p.fillRect(rect(), QColor::fromRgbF(24 / 255.0, 95 / 255.0, 165 / 255.0, grund));
        if (balken > 0) p.fillRect(QRect(0, 0, 3, height()), QColor::fromRgbF(24 / 255.0, 95 / 255.0, 165 / 255.0, balken));
        p.fillRect(QRect(0, height() - 1, width(), 1), QColor(128, 128, 128, 40));
    }

private:
    bool aktiv_;
};

}  // namespace

GbEbenen::GbEbenen(GbSteuerung& editor, QWidget* parent) : QWidget(parent), ed_(editor) {
    setObjectName(QStringLiteral("gb-ebenen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(8, 6, 8, 6);
    auto* kopf = new QHBoxLayout;
    auto* symbol = new QLabel(this);
    symbol->setPixmap(alsQIcon(ic::layers, AppTheme::aktuell().textLeise, 14).pixmap(14, 14));
    kopf->addWidget(symbol);
    titel_ = new QLabel(this);
    titel_->setStyleSheet(QStringLiteral("font-size:10px;font-weight:bold;"));
    kopf->addWidget(titel_, 1);
    auto* neu = tlKnopf(this, ic::add, {}, QStringLiteral("gb-ebene-neu"));
    neu->setToolTip(QString());
    connect(neu, &QToolButton::clicked, this, [this] { ed_._promptNewLayer(); });
    kopf->addWidget(Hoverable::umhuellen(neu, 0.85));
    l->addLayout(kopf);
    auto* flaeche = new QScrollArea(this);
    flaeche->setWidgetResizable(true);
    flaeche->setFrameShape(QFrame::NoFrame);
    liste_ = new QWidget;
    zeilen_ = new QVBoxLayout(liste_);
    zeilen_->setContentsMargins(0, 0, 0, 0);
    zeilen_->setSpacing(0);
    zeilen_->addStretch(1);
    flaeche->setWidget(liste_);
    l->addWidget(flaeche, 1);
}

void GbEbenen::auffrischen() {
    titel_->setText(tlW(this, "EBENEN", "LAYERS"));
    const Grundbuehne* p = ed_.plan();
    if (!p) return;
    const QString aktiv = ed_.zustand()._activeLayerId;
    // What the rows show; unchanged, they stay.
    QString stand = aktiv + AppLocalizations::of(this).waehle(QStringLiteral("de"), QStringLiteral("en"));
    QHash<QString, int> zahl;
    for (const StageElem& e : p->elems) ++zahl[e.layerId];
    for (const StageLayer& l : p->layers)
        stand += QLatin1Char('|') + l.id + QLatin1Char(',') + l.name + QLatin1Char(',') + QString::number(l.visible) +
                 QLatin1Char(',') + QString::number(zahl.value(l.id));
    if (stand == stand_) return;
    stand_ = stand;
    while (zeilen_->count() > 1) {
        QLayoutItem* it = zeilen_->takeAt(0);
        if (it->widget()) it->widget()->deleteLater();
        delete it;
    }
    int i = 0;
    for (const StageLayer& lay : p->layers) {
        const bool an = lay.id == aktiv;
        auto* z = new TlEbenenZeile(an, liste_);
        z->setObjectName(QStringLiteral("gb-ebene-") + lay.id);
        auto* zl = new QHBoxLayout(z);
        zl->setContentsMargins(6, 4, 2, 4);
        zl->setSpacing(8);
        auto* auge = tlKnopf(z, lay.visible ? ic::visibility : tlSym::visibility_off, {}, QStringLiteral("auge"));
        const QString id = lay.id;
        connect(auge, &QToolButton::clicked, this, [this, id] {
            ed_.state().toggleLayer(ed_.planId(), id);
            ed_.auffrischen();
        });
        zl->addWidget(Hoverable::umhuellen(auge, 0.85));
        auto* texte = new QVBoxLayout;
        texte->setSpacing(0);
        auto* name = new QLabel(lay.name, z);
        name->setObjectName(QStringLiteral("name"));
        if (an) name->setStyleSheet(QStringLiteral("font-weight:600;"));
        const int n = zahl.value(lay.id);
        auto* anzahl = new QLabel(AppLocalizations::of(this).anzahl(n, QStringLiteral("%1 Objekt"), QStringLiteral("%1 Objekte"),
                                                                    QStringLiteral("%1 object"), QStringLiteral("%1 objects")),
                                  z);
        anzahl->setObjectName(QStringLiteral("anzahl"));
        anzahl->setStyleSheet(QStringLiteral("font-size:10px;color:grey;"));
        texte->addWidget(name);
        texte->addWidget(anzahl);
        zl->addLayout(texte, 1);
        if (lay.id != QLatin1String("l1")) {
            auto* weg = tlKnopf(z, ic::close, {}, QStringLiteral("loeschen"));
            connect(weg, &QToolButton::clicked, this, [this, id] { ed_._confirmDeleteLayer(id); });
            zl->addWidget(Hoverable::umhuellen(weg, 0.85));
        }
        z->setTap([this, id] {
            ed_.zustand()._activeLayerId = id;
            ed_.auffrischen();
        });
        zeilen_->insertWidget(i++, z);
    }
}

// ---- Library tile ------------------------------------------------------------------

GbFormKachel::GbFormKachel(TheaterShape form, QColor fill, QColor stroke, QString label, QWidget* parent)
    : Hoverable(parent), form_(std::move(form)), fill_(fill), stroke_(stroke), label_(std::move(label)) {
    setObjectName(QStringLiteral("gb-form-") + form_.key);
    setFixedSize(94, 90);
    setTreffer(Treffer::Flaeche);
    setDruckSkala(0.94);
    setTap([this] { emit gewaehlt(); });
}

void GbFormKachel::malen(QPainter& p) {
    if (istHovered()) {
        p.setBrush(QColor(24, 95, 165, 31));
        p.setPen(QPen(QColor(24, 95, 165, 153), 1));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    p.save();
    p.translate(9, 8);
    TheaterShapePreview(form_, fill_, stroke_).paint(p, QSizeF(76, 52));
    p.restore();
    p.setPen(AppTheme::aktuell().text);
    QFont f = font();
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(QRectF(4, 66, 86, 20), Qt::AlignCenter, label_);
}

// ---- Colour grid -------------------------------------------------------------------

const QList<QRgb>& SimpleColorGrid::farben() {
    static const QList<QRgb> f = {0xFFB5D4F4, 0xFF185FA5, 0xFFE24B4A, 0xFFA32D2D, 0xFFEF9F27, 0xFFBA7517, 0xFF9FE1CB,
                                  0xFF0F6E56, 0xFFD4537E, 0xFF993556, 0xFF7F77DD, 0xFF533AB7, 0xFFD3D1C7, 0xFF888780,
                                  0xFF5F5E5A, 0xFF2C2C2A, 0xFFFFFFFF, 0xFF000000, 0xFFD85A30, 0xFF3B6D11};
    return f;
}

SimpleColorGrid::SimpleColorGrid(QColor aktuell, std::function<void(const QColor&)> onPick, QWidget* parent)
    : QWidget(parent), aktuell_(aktuell), onPick_(std::move(onPick)) {
    setCursor(Qt::PointingHandCursor);
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

int SimpleColorGrid::markiert() const { return int(farben().indexOf(aktuell_.rgba())); }

int SimpleColorGrid::spalten() const { return std::max(1, (width() + 6) / 34); }

QPoint SimpleColorGrid::mitte(int i) const {
    const int s = spalten();
    return {(i % s) * 34 + 14, (i / s) * 34 + 14};
}

QSize SimpleColorGrid::sizeHint() const { return {10 * 34 - 6, 2 * 34 - 6}; }

int SimpleColorGrid::heightForWidth(int breite) const {
    const int s = std::max(1, (breite + 6) / 34);
    const int reihen = (int(farben().size()) + s - 1) / s;
    return reihen * 34 - 6;
}

void SimpleColorGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int m = markiert();
    for (int i = 0; i < farben().size(); ++i) {
        const QPointF c = mitte(i);
        p.setBrush(QColor::fromRgba(farben()[i]));
        p.setPen(i == m ? QPen(Qt::white, 2.5) : QPen(QColor(128, 128, 128, 80), 0.5));
        p.drawEllipse(c, 13, 13);
    }
}

void SimpleColorGrid::mouseReleaseEvent(QMouseEvent* e) {
    for (int i = 0; i < farben().size(); ++i)
        if (QLineF(e->position(), mitte(i)).length() <= 14) {
            if (onPick_) onPick_(QColor::fromRgba(farben()[i]));
            return;
        }
}

}  // namespace kulisso
