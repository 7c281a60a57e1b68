#include "views/gewerk/listen_teile.h"

#include "l10n/app_localizations.h"
#include "models/grundbuehne.h"
#include "utils/grundbuehne/gb_masse.h"
#include "utils/requisite/schnellumzuege.h"
#include "utils/ton_video/stageplot.h"
#include "views/dialoge/app_dialog.h"
#include "views/anordnung/eigene_reihe.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stand_ansicht.h"
#include "views/stil/theme.h"
#include "views/text/zweisprachig.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QtMath>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace kulisso {

// ---------------------------------------------------------------- _emptyState

namespace {

// The note's scroll area makes its content only when it is shown: a page that has rows
// keeps its note hidden, and making and measuring the wrapped texts is most of the
// note's cost. The area stretches in its page either way, so its place does not change.
class LeerBereich : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    void vorhalten(std::function<QWidget*()> inhalt) { inhalt_ = std::move(inhalt); }

protected:
    // Shown on its own (even in a window not yet shown) or with its page. A page shows
    // its children before it builds, and its build may hide the note again: the note
    // then waits for that build and takes its content only if it is still shown.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ShowToParent || e->type() == QEvent::Show) {
            if (StandAnsicht* seite = bauendeSeite()) {
                if (!wartet_) {
                    wartet_ = true;
                    connect(seite, &StandAnsicht::aufgebaut, this, [this] {
                        wartet_ = false;
                        if (isVisible()) einsetzen();
                    }, Qt::SingleShotConnection);
                }
            } else {
                einsetzen();
            }
        }
        return QScrollArea::event(e);
    }

private:
    // The nearest page above that builds once its children are shown.
    StandAnsicht* bauendeSeite() const {
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* s = qobject_cast<StandAnsicht*>(w); s && s->veraltet()) return s;
        return nullptr;
    }

    void einsetzen() {
        if (const auto machen = std::exchange(inhalt_, nullptr)) {
            QWidget* w = machen();
            setWidget(w);
            w->setAutoFillBackground(false);  // setWidget turned it on
            w->show();
            updateGeometry();
        }
    }
    std::function<QWidget*()> inhalt_;
    bool wartet_ = false;
};

}  // namespace

QWidget* _emptyState(Icon icon, const QString& titel, const QString& text, QWidget* parent) {
    return _emptyState(icon, {titel, titel}, {text, text}, parent);
}

QWidget* _emptyState(Icon icon, const std::pair<QString, QString>& titelPaar, const std::pair<QString, QString>& textPaar,
                     QWidget* parent) {
    auto* bereich = new LeerBereich(parent);
    bereich->setObjectName(QStringLiteral("leer-hinweis"));
    bereich->setFrameShape(QFrame::NoFrame);
    bereich->setWidgetResizable(true);
    bereich->viewport()->setAutoFillBackground(false);

    bereich->vorhalten([icon, titelPaar, textPaar]() -> QWidget* {
        auto* flaeche = new QWidget;
        auto* aussen = new QVBoxLayout(flaeche);
        aussen->setContentsMargins(40, 40, 40, 40);
        aussen->setSpacing(0);
        aussen->addStretch(1);

        auto* spalte = new QVBoxLayout;
        spalte->setSpacing(0);
        auto* bild = new ThemaLabel(iconText(icon), 0xFF8E8D88, 0xFF5F5E5A, flaeche);
        bild->setObjectName(QStringLiteral("leer-icon"));
        bild->setFont(iconSchrift(44));
        bild->setAlignment(Qt::AlignCenter);
        spalte->addWidget(bild, 0, Qt::AlignHCenter);
        spalte->addSpacing(12);
        auto* kopf = new QLabel(flaeche);
        zweisprachigText(kopf, titelPaar.first, titelPaar.second);
        kopf->setObjectName(QStringLiteral("leer-titel"));
        kopf->setFont(schrift(15, QFont::Bold));
        kopf->setAlignment(Qt::AlignHCenter);
        kopf->setWordWrap(true);
        kopf->setFixedWidth(420);
        inEigeneReihe(spalte, kopf);
        spalte->addSpacing(6);
        // The explanation's box is exactly 420 wide and at least one line high, also when
        // it is empty, so notes of different lists stand alike.
        auto* erklaerung = new ThemaLabel(QString(), 0xFF5C5B56, 0xFF888780, flaeche);
        erklaerung->setObjectName(QStringLiteral("leer-text"));
        erklaerung->setFont(schrift(12));
        erklaerung->setTextFormat(Qt::RichText);
        zweisprachig(erklaerung, textPaar.first, textPaar.second, [erklaerung](const QString& text) {
            erklaerung->setText(QStringLiteral("<div style=\"line-height:140%\">%1</div>").arg(text.toHtmlEscaped()));
        });
        erklaerung->setAlignment(Qt::AlignHCenter);
        erklaerung->setWordWrap(true);
        erklaerung->setFixedWidth(420);
        erklaerung->setMinimumHeight(qCeil(QFontMetricsF(erklaerung->font()).height() * 1.4));
        inEigeneReihe(spalte, erklaerung);

        aussen->addLayout(spalte);
        aussen->addStretch(1);
        return flaeche;
    });
    return bereich;
}

// ---------------------------------------------------------------- buttons

PillButton* _addButton(const QString& label, std::function<void()> aktion, QWidget* parent) {
    return new PillButton(ic::add, label, std::move(aktion), true, parent);
}

namespace {

QFont colLabelSchrift() {
    QFont f = schrift(11, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    return f;
}

}  // namespace

int _colLabelWortBreite(const QStringList& koepfe) {
    const QFontMetrics fm(colLabelSchrift());
    int breite = 0;
    for (const QString& kopf : koepfe)
        for (const QString& wort : kopf.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            breite = std::max(breite, fm.horizontalAdvance(wort));
    // The label's own rounding of the letter spacing.
    return breite + 2;
}

QLabel* _colLabel(const QString& text, int flex, QBoxLayout* zeile) {
    // A heading takes its column's width, never more, so that it stands over the cells
    // below it; where its text is wider it breaks between words onto a second line, so
    // it is never cut. A single word wider than its column is cut and is a fault of the
    // column's width.
    auto* l = new ThemaLabel(text, 0xFF5C5B56, 0xFF888780);
    l->setFont(colLabelSchrift());
    l->setWordWrap(true);
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    l->setMinimumWidth(0);
    if (zeile) zeile->addWidget(l, flex);
    return l;
}

DeleteButton* _deleteBtn(const QString& tooltip, std::function<void()> aktion, QWidget* parent) {
    return new DeleteButton(std::move(aktion), tooltip, 16, parent);
}

// ---------------------------------------------------------------- _askAppendReplace

namespace {

class AnhaengenFrage : public RahmenDialog {
public:
    AnhaengenFrage(QWidget* fenster, const QString& intro, const QString& frage, const QString& ueberschrift,
                   std::function<void(std::optional<QString>)> fertig)
        : RahmenDialog(fenster, 14), fertig_(std::move(fertig)) {
        setObjectName(QStringLiteral("csv-frage"));
        setModal(true);
        const AppLocalizations& l = AppLocalizations::of(fenster ? static_cast<QObject*>(fenster) : this);
        auto* spalte = new QVBoxLayout(this);
        spalte->setContentsMargins(24, 20, 24, 16);
        spalte->setSpacing(12);
        auto* titel = new QLabel(
            !ueberschrift.isEmpty() ? ueberschrift : l.waehle(QStringLiteral("CSV importieren"), QStringLiteral("Import CSV")),
            this);
        titel->setObjectName(QStringLiteral("csv-titel"));
        titel->setFont(schrift(16, QFont::DemiBold));
        spalte->addWidget(titel);
        auto* text = new QLabel(intro + QLatin1Char(' ') +
                                    (!frage.isEmpty()
                                         ? frage
                                         : l.waehle(QStringLiteral("Sollen die importierten Zeilen angehängt oder die "
                                                                   "Liste ersetzt werden?"),
                                                    QStringLiteral("Append the imported rows or replace the list?"))),
                                this);
        text->setObjectName(QStringLiteral("csv-text"));
        text->setFont(schrift(13));
        text->setWordWrap(true);
        text->setMinimumWidth(320);
        spalte->addWidget(text);
        auto* knoepfe = new QHBoxLayout;
        knoepfe->addStretch(1);
        const auto knopf = [&](const QString& name, const QString& label, const QString& antwort, QColor farbe) {
            auto* b = new QPushButton(label, this);
            b->setObjectName(name);
            b->setFlat(true);
            b->setCursor(Qt::PointingHandCursor);
            b->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: %1;"
                                            " font-weight: 600; padding: 6px 12px; }")
                                 .arg(farbe.name()));
            connect(b, &QPushButton::clicked, this, [this, antwort] { schliessen(antwort); });
            knoepfe->addWidget(b);
            return b;
        };
        const QColor akzent = AppTheme::aktuell().akzent;
        knopf(QStringLiteral("csv-abbrechen"), l.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")),
              QStringLiteral("cancel"), akzent);
        knopf(QStringLiteral("csv-anhaengen"), l.waehle(QStringLiteral("Anhängen"), QStringLiteral("Append")),
              QStringLiteral("append"), akzent)
            ->setDefault(true);
        knopf(QStringLiteral("csv-ersetzen"), l.waehle(QStringLiteral("Ersetzen"), QStringLiteral("Replace")),
              QStringLiteral("replace"), gewerkFarbe(0xFFC62828, 0xFFA32D2D));
        spalte->addLayout(knoepfe);
        // Escape, the window's close or the dialog going away: nothing.
        connect(this, &QDialog::finished, this, [this] { melden(std::nullopt); });
    }
    ~AnhaengenFrage() override { melden(std::nullopt); }

private:
    void schliessen(const QString& antwort) {
        melden(antwort);
        accept();
    }
    void melden(std::optional<QString> antwort) {
        if (!fertig_) return;
        auto f = std::exchange(fertig_, {});
        f(std::move(antwort));
    }
    std::function<void(std::optional<QString>)> fertig_;
};

}  // namespace

QDialog* _askAppendReplace(QWidget* kontext, const QString& intro,
                           std::function<void(std::optional<QString>)> fertig, const QString& frage,
                           const QString& titel) {
    auto* dialog = new AnhaengenFrage(kontext ? kontext->window() : nullptr, intro, frage, titel, std::move(fertig));
    dialog->open();
    return dialog;
}

// ---------------------------------------------------------------- _zeitFeld

QString _zeitFeld(std::optional<qint64> sekunden) {
    if (!sekunden) return {};
    if (*sekunden < 60) return QString::number(*sekunden);
    return umzugZeit(*sekunden);
}

// ---------------------------------------------------------------- _grundbuehneUnterPlan

namespace {
GrundbuehneBildBauer& bildBauer() {
    static GrundbuehneBildBauer bauer;
    return bauer;
}
}  // namespace

void setzeGrundbuehneBild(GrundbuehneBildBauer bauer) { bildBauer() = std::move(bauer); }

QWidget* grundbuehneBild(const Grundbuehne& gb, QWidget* parent) {
    return bildBauer() ? bildBauer()(gb, parent) : nullptr;
}

QRectF grundbuehneUnterPlanPlatz(const Grundbuehne& gb, const PlotMass& mass) {
    return grundbuehnePlatz(gb, mass.breite, mass.hoehe - 120 * mass.massstab);
}

QWidget* _grundbuehneUnterPlan(const Grundbuehne& gb, const PlotMass& mass, QWidget* stapel) {
    auto* ebene = new QWidget(stapel);
    ebene->setObjectName(QStringLiteral("plot-gb-ebene-") + gb.id);
    // Clicks go through to the plan drawn on top; a child widget is clipped to its
    // parent, so the picture stays inside the place.
    ebene->setAttribute(Qt::WA_TransparentForMouseEvents);
    ebene->setGeometry(grundbuehneUnterPlanPlatz(gb, mass).toAlignedRect());
    auto* deckkraft = new QGraphicsOpacityEffect(ebene);
    deckkraft->setOpacity(0.8);
    ebene->setGraphicsEffect(deckkraft);
    if (bildBauer()) {
        auto* l = new QVBoxLayout(ebene);
        l->setContentsMargins(0, 0, 0, 0);
        if (QWidget* bild = bildBauer()(gb, ebene)) {
            bild->setObjectName(QStringLiteral("plot-gb-bild-") + gb.id);
            bild->setAttribute(Qt::WA_TransparentForMouseEvents);
            l->addWidget(bild);
        }
    }
    ebene->lower();
    // Made while its stage is already shown (a plan chosen, a new width), a child stays
    // hidden until it is shown itself.
    ebene->show();
    return ebene;
}

}  // namespace kulisso
