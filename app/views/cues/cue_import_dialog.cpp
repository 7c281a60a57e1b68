/*
 * Turns a cue list file into cues of the current production. The entry function asks for a path,
 * reads and parses it on a worker and hands the result to `cueErgebnisZeigen`, which opens the
 * dialog or shows a notice with the reason. The dialog holds the choices (department, new or
 * existing scene, cue list) as members; a tap or a combo choice changes one of them and then runs
 * `aktualisieren`, which sets the controls and rebuilds the preview. Preview and import plan the
 * numbers with the same function on the production of their moment. Inserting the cues is left to
 * the callback `einfuegen_`, which reports how many it took.
 */
#include "views/cues/cue_import_dialog.h"

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "models/production.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "utils/cues/import_nummern.h"
#include "utils/austausch/lese_fehler.h"
#include "utils/dateien/eingabe_lesen.h"
#include "utils/dateien/entpacken.h"
#include "views/text/abschnitt_titel.h"
#include "views/anordnung/fliess_layout.h"
#include "views/stil/gewerk_farbe.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/icon_kachel.h"
#include "views/dialoge/lese_fortschritt.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace kulisso {

// ---- Small views of the dialog ----------------------------------------------------

// A department to choose: a dot in its colour and its name. The chosen chip is tinted
// with the colour, the others neutral.
class GewerkChip : public QWidget {
public:
    // The chip does not select itself on a tap: it calls `tap_`, the dialog stores the department,
    // and `aktualisieren` comes back through `setGewaehlt`. So the marked chip cannot drift from
    // the dialog's `_gewerk`.
    GewerkChip(const QString& gewerk, const QString& name, std::function<void()> tap, QWidget* parent)
        : QWidget(parent), gewerk_(gewerk), name_(name), tap_(std::move(tap)) {
        setObjectName(QStringLiteral("cue-import-gewerk-") + gewerk);
        setCursor(Qt::PointingHandCursor);
        setFont(schrift(13, QFont::Medium));
    }
    // The early return spares a repaint for chips whose state stays the same, since the dialog
    // calls this for the whole row at each refresh. It also means that a chip not chosen so far
    // has no "gewaehlt" property at all; reading it gives an invalid QVariant, which converts to
    // false.
    void setGewaehlt(bool gewaehlt) {
        if (gewaehlt_ == gewaehlt) return;
        gewaehlt_ = gewaehlt;
        setProperty("gewaehlt", gewaehlt);  // for tests and tours, which see only QWidget
        update();
    }
    bool gewaehlt() const { return gewaehlt_; }
    QString gewerk() const { return gewerk_; }
    QString name() const { return name_; }
    // Left margin 12, dot 8, gap 6, the text, right margin 12: a name 60 wide asks for 98 by 30.
    // `paintEvent` uses the same figures (dot centre at 16, text from 26), so a change here has to
    // be made there too.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(name_) + 12 + 8 + 6 + 12, 30}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme& t = AppTheme::aktuell();
        const QColor farbe = gewerkQFarbe(gewerk_);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel inwards, so that the one-pixel outline lies on whole pixels and is not cut
        // at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(gewaehlt_ ? QPen(mitDeckkraft(farbe, 0.6), 1) : QPen(t.linie, 1));
        p.setBrush(gewaehlt_ ? mitDeckkraft(farbe, 0.16) : t.neutralFuellung);
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        p.setPen(Qt::NoPen);
        p.setBrush(farbe);
        p.drawEllipse(QPointF(12 + 4, height() / 2.0), 4, 4);
        p.setPen(gewaehlt_ ? farbe : t.textLeise);
        p.setFont(font());
        // The text may run to the right edge, over the right margin of 12, so a small rounding
        // difference in the text width does not cut the last letter.
        p.drawText(QRect(12 + 8 + 6, 0, width() - 26, height()), Qt::AlignVCenter | Qt::AlignLeft, name_);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Acts on release and only while the pointer is still over the chip, so a press can be
        // called off by dragging away. An empty `tap_` is allowed.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && tap_) tap_();
    }

private:
    QString gewerk_;
    QString name_;
    std::function<void()> tap_;
    bool gewaehlt_ = false;
};

// A choice of two: a radio symbol (filled in the accent when chosen, an empty grey
// ring otherwise) and the text. A tap chooses it.
class RadioZeile : public QWidget {
public:
    RadioZeile(const QString& text, std::function<void()> tap, QWidget* parent)
        : QWidget(parent), text_(text), tap_(std::move(tap)) {
        setCursor(Qt::PointingHandCursor);
        setFont(schrift(13.5));
    }
    // Called for both rows from `_newScene` and its opposite, so that one row is filled and the
    // other empty. The rows know nothing of each other, and a tap alone does not change the
    // symbol.
    void setGewaehlt(bool gewaehlt) {
        if (gewaehlt_ == gewaehlt) return;
        gewaehlt_ = gewaehlt;
        update();
    }
    bool gewaehlt() const { return gewaehlt_; }
    QString text() const { return text_; }
    // The text starts at 28, after the radio symbol; the remaining 2 are slack on the right.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text_) + 30, 30}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme& t = AppTheme::aktuell();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF mitte(10, height() / 2.0);
        const QColor ring = gewaehlt_ ? farben::akzent : t.textLeise;
        p.setPen(QPen(ring, 2));
        p.setBrush(Qt::NoBrush);
        // Radius 8 with a pen of 2 reaches 9 from the centre at x = 10, so the ring covers 1 to 19
        // and stays clear of the text at 28.
        p.drawEllipse(mitte, 8, 8);
        if (gewaehlt_) {
            p.setPen(Qt::NoPen);
            p.setBrush(farben::akzent);
            p.drawEllipse(mitte, 4.5, 4.5);
        }
        p.setPen(t.text);
        p.setFont(font());
        p.drawText(QRect(28, 0, width() - 28, height()), Qt::AlignVCenter | Qt::AlignLeft, text_);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && tap_) tap_();
    }

private:
    QString text_;
    std::function<void()> tap_;
    bool gewaehlt_ = false;
};

namespace {

// A one-line label that cuts its text with an ellipsis to the space it has;
// `text()` keeps the whole text.
class EinzeilerLabel : public QLabel {
public:
    using QLabel::QLabel;
    // A width of 0 lets the layout squeeze the label below its text. The minimum of a plain QLabel
    // is its whole text, so one long cue title would force the row, and with it the dialog, to
    // grow.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    // QLabel itself does not shorten text, hence the own drawing. The text is cut anew at each
    // paint from the current width, so it follows a resize without anyone setting it again.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(foregroundRole()));
        p.setFont(font());
        p.drawText(contentsRect(), int(alignment()) | Qt::AlignVCenter,
                   fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width()));
    }
};

// The order of the chips. The ids are also what `_gewerk` holds and what the callback receives, so
// they must stay the ids the rest of the program uses; the visible names come from `gewerkLabel`.
const QStringList& gewerkReihe() {
    static const QStringList k = {QStringLiteral("licht"),   QStringLiteral("audio"),      QStringLiteral("video"),
                                  QStringLiteral("technik"), QStringLiteral("requisiten"), QStringLiteral("sonstige")};
    return k;
}

// Whole numbers without decimals, others in their shortest form, in the language of `l`.
QString zahlKurz(double v, const AppLocalizations& l) {
    // 3.0 becomes "3", while 2.5 goes on to `zahlGenauSchreiben`. The bound lies just below 2^53,
    // up to which a double holds whole numbers exactly, and it keeps the cast within the range of
    // qint64. NaN fails the first test and infinity the second, so neither reaches the cast, which
    // would be undefined for them.
    if (v == std::trunc(v) && std::fabs(v) < 9.0e15) return QString::number(qint64(v));
    return zahlGenauSchreiben(v, l);
}

// With a width the cell is a fixed column; without one it is the label that shortens its text and
// takes the space left over. In the preview the title is the flexible cell, so the number, fade
// and time columns line up from row to row.
QLabel* zelle(const QString& text, QWidget* parent, int breite = 0) {
    auto* l = breite > 0 ? new QLabel(text, parent) : new EinzeilerLabel(text, parent);
    l->setFont(schrift(12.5));
    if (breite > 0) l->setFixedWidth(breite);
    return l;
}

// Added to the notice when a file gave no cues, so that the user learns at once which formats and
// exports would work.
QString hilfeText(const AppLocalizations& l) {
    return l.waehle(QStringLiteral(
                   "Lesbar sind: Cue-Listen aus dem Lichtpult (ETC EOS / USITT-ASCII, .asc), grandMA3-Sequences (.xml, "
                   "auf dem Pult „Export Sequence“), Tabellen aus Excel und Co. (.xlsx, .csv oder .tsv mit Komma, "
                   "Semikolon oder Tabulator; „Q5“, „Cue 5“ und „5“ gelten als Nummer; ältere .xls und Numbers bitte "
                   "als .xlsx oder .csv speichern), Ableton-Live-Projekte (.als: Locators aus dem Arrangement, sonst "
                   "die Szenen der Session-Ansicht) und QLab-5-Workspaces (.qlab5, die Datei selbst, kein Export "
                   "nötig)."),
               QStringLiteral(
                   "Readable are: cue lists from the lighting console (ETC EOS / USITT ASCII, .asc), grandMA3 "
                   "sequences (.xml, “Export Sequence” on the console), tables from Excel and others (.xlsx, .csv or "
                   ".tsv with comma, semicolon or tab; “Q5”, “Cue 5” and “5” count as a number; please save older .xls "
                   "and Numbers files as .xlsx or .csv), Ableton Live projects (.als: locators from the arrangement, "
                   "otherwise the scenes of the session view) and QLab 5 workspaces (.qlab5, the file itself, no "
                   "export needed)."));
}

// The two actions of the footer. They exist before the dialog's own members, so they
// reach the dialog through the pointer it will have; they run only once it is shown.
QString importKnopfText(const AppLocalizations& l, qsizetype anzahl) {
    // Used for the button's first text and again by `setListe`, because choosing another cue list
    // changes how many cues would be imported.
    const QString n = QString::number(anzahl);
    return l.waehle(n + QStringLiteral(" Cues importieren"), QStringLiteral("Import ") + n + QStringLiteral(" cues"));
}

// Runs while the arguments for the base class are being put together, when `dialog` is not
// constructed yet. The pointer may therefore only be stored in the lambdas here, and the language
// has to come from `parent`; calling a member of `dialog` at this point would be undefined
// behaviour.
QList<QWidget*> aktionen(CueImportDialog* dialog, const QWidget* parent, qsizetype anzahl) {
    const AppLocalizations& l = AppLocalizations::of(parent);
    auto* abbrechen = new PillButton(ic::close, l.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")),
                                     [dialog] { dialog->reject(); });
    abbrechen->setObjectName(QStringLiteral("cue-import-abbrechen"));
    auto* importieren = new AppDialogPrimaryButton(importKnopfText(l, anzahl), ic::check, [dialog] { dialog->_import(); });
    // The constructor finds the button again by this name, in order to change its text later.
    importieren->setObjectName(QStringLiteral("cue-import-importieren"));
    return {abbrechen, importieren};
}

// The cue list of a cue; a console that names no list keeps its cues in list 1.
QString cueListeVon(const ImportedCue& c) { return c.liste.isEmpty() ? QStringLiteral("1") : c.liste; }

// Does nothing when there is no notice host for the widget, so callers need not check for one.
void hinweisZeigen(QWidget* kontext, const QString& text, int dauerMs, const QString& schluessel) {
    if (HinweisHost* host = HinweisHost::von(kontext))
        host->zeigen(Hinweis{.text = text, .dauerMs = dauerMs, .schluessel = schluessel});
}

}  // namespace

// ---- Texts ------------------------------------------------------------------------

QString quellenLabel(ImportSource source, const QString& dateiName, const AppLocalizations& l) {
    // Lower case, so that "LISTE.XLSX" is recognised as well. The name matters for tables alone;
    // for the other sources the label follows from `source`.
    const QString n = dateiName.toLower();
    switch (source) {
    case ImportSource::csv:
        // The kind of table the user picked, not every kind the reader knows.
        if (n.endsWith(QLatin1String(".xlsx"))) return l.waehle(QStringLiteral("Excel-Tabelle (.xlsx)"), QStringLiteral("Excel workbook (.xlsx)"));
        if (n.endsWith(QLatin1String(".tsv"))) return l.waehle(QStringLiteral("TSV-Tabelle"), QStringLiteral("TSV table"));
        if (n.endsWith(QLatin1String(".txt"))) return l.waehle(QStringLiteral("Text-Tabelle"), QStringLiteral("Text table"));
        return l.waehle(QStringLiteral("CSV-Tabelle"), QStringLiteral("CSV table"));
    case ImportSource::ableton:
        return l.waehle(QStringLiteral("Ableton Live (Locators / Session-Szenen)"),
                        QStringLiteral("Ableton Live (locators / session scenes)"));
    case ImportSource::unknown: return l.waehle(QStringLiteral("Unbekannt"), QStringLiteral("Unknown"));
    default: return label(source);
    }
}

// The last part of the dialog's subtitle. It says before the import what is taken from such a
// file, above all that audio files are not.
QString _wasUebernommenWird(ImportSource source, const QObject* kontext) {
    const AppLocalizations& l = AppLocalizations::of(kontext);
    switch (source) {
    case ImportSource::qlab:
        return l.waehle(QStringLiteral("übernommen werden Nummer, Cue-Name (bei unbenannten Cues der Dateiname), "
                                       "Gruppen und Vorlaufzeit, keine Audiodateien"),
                        QStringLiteral("takes over number, cue name (the file name for unnamed cues), groups and "
                                       "pre-wait, no audio files"));
    case ImportSource::ableton:
        return l.waehle(QStringLiteral("übernommen werden Nummer, Name und Position, keine Audiodateien"),
                        QStringLiteral("takes over number, name and position, no audio files"));
    case ImportSource::grandma3:
        return l.waehle(QStringLiteral("übernommen werden Cue-Nummer, Name und Zeiten, ohne die automatischen Cues "
                                       "OffCue und CueZero"),
                        QStringLiteral("takes over cue number, name and times, without the automatic cues OffCue "
                                       "and CueZero"));
    default:
        return l.waehle(QStringLiteral("übernommen werden Nummer, Titel und Fadezeiten"),
                        QStringLiteral("takes over number, title and fade times"));
    }
}

QString _fade(const ImportedCue& cue, const AppLocalizations& l) {
    // Empty when the cue has neither time, so its cell stays blank. With one of them the other
    // shows a dash: up 3 without down gives "↑3 ↓–", which keeps "not given" apart from a fade of
    // 0.
    if (!cue.up && !cue.down) return QString();
    const auto wert = [&l](const std::optional<double>& v) { return v ? zahlKurz(*v, l) : QStringLiteral("–"); };
    return QStringLiteral("↑") + wert(cue.up) + QStringLiteral(" ↓") + wert(cue.down);
}

// Suggests the title for a new scene: "show.v2.csv" gives "Import: show.v2", since just the last
// extension is dropped. A name that ends in a point keeps it, as there is nothing after the point
// to count as an extension.
QString vorgeschlagenerSzenenTitel(const QString& dateiName) {
    QString basis = dateiName;
    const qsizetype punkt = basis.lastIndexOf(QLatin1Char('.'));
    // A name that only begins with a point ("‌.cues") has no extension to drop.
    if (punkt > 0 && punkt + 1 < basis.size()) basis.truncate(punkt);
    return QStringLiteral("Import: ") + basis;
}

// ---- The dialog -------------------------------------------------------------------

CueImportDialog::CueImportDialog(QWidget* parent, AppState& appState, const QString& dateiName,
                                 const CueImportResult& result, CuesEinfuegen einfuegen)
    : AppDialog(parent,
                AppLocalizations::of(parent).waehle(QStringLiteral("Cues aus Pult/Tabelle"),
                                                    QStringLiteral("Import cues")),
                quellenLabel(result.source, dateiName, AppLocalizations::of(parent)) + QStringLiteral("  ·  ") +
                    AppLocalizations::of(parent).anzahl(result.cues.size(), QStringLiteral("%1 Cue erkannt"),
                                                        QStringLiteral("%1 Cues erkannt"), QStringLiteral("%1 cue found"),
                                                        QStringLiteral("%1 cues found")) +
                    QStringLiteral("  ·  ") + _wasUebernommenWird(result.source, parent),
                ic::file_download,
                gewerkQFarbe((result.source == ImportSource::ableton || result.source == ImportSource::qlab)
                                 ? QStringLiteral("audio")
                                 : QStringLiteral("licht")),
                new QWidget, aktionen(this, parent, result.cues.size()), kBreite),
      appState_(appState),
      result_(result),
      einfuegen_(std::move(einfuegen)),
      kontext_(parent) {
    setObjectName(QStringLiteral("cue-import-dialog"));
    // The dialog deletes itself once it is accepted or rejected. Whoever keeps a pointer to it
    // must expect that, and `_import` takes what it still needs into locals before it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    const AppLocalizations& l = AppLocalizations::of(parent);
    // Short form for the literals below. It holds a reference to `l` and serves the constructor
    // only, so it must not be captured by a lambda that runs later.
    const auto w = [&l](const char* de, const char* en) { return l.waehle(QString::fromUtf8(de), QString::fromUtf8(en)); };

    // The same rule that picked the header's colour in the base class call; both have to change
    // together, or the tile would be built in one department's colour and at once recoloured for
    // another.
    _gewerk = (result.source == ImportSource::ableton || result.source == ImportSource::qlab) ? QStringLiteral("audio")
                                                                                               : QStringLiteral("licht");
    const Production* prod = appState_.currentProduction();
    if (prod) {
        // The selected scene counts only if the production really holds it, for the id could
        // belong to a scene that is gone. Otherwise the first scene is preselected; without scenes
        // `_sceneId` stays unset.
        const auto hat = [prod](const QString& id) {
            return std::any_of(prod->scenes.begin(), prod->scenes.end(), [&](const Scene& s) { return s.id == id; });
        };
        if (appState_.currentSceneId && hat(*appState_.currentSceneId)) _sceneId = appState_.currentSceneId;
        else if (!prod->scenes.isEmpty()) _sceneId = prod->scenes.first().id;
    }

    QWidget* body = inhalt();
    auto* spalte = new QVBoxLayout(body);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(8);

    // Department
    spalte->addWidget(new SectionLabel(w("Als Gewerk", "As a department"), std::nullopt, std::nullopt, nullptr,
                                       QMargins(), body));
    // One cue with a department of its own is enough for the note, because the chips then decide
    // just for the cues without one. It is asked of the whole file, before a cue list is chosen,
    // so the note does not come and go with that choice.
    const bool eigeneGewerke =
        std::any_of(result_.cues.begin(), result_.cues.end(), [](const ImportedCue& c) { return c.gewerk.has_value(); });
    if (eigeneGewerke) {
        auto* hinweis = new QLabel(
            w("Jeder Cue kommt in das Gewerk seines Kürzels (A Audio, V Video, T Technik, R Requisite, S Sonstige, "
              "bei gemischten Listen Q Licht), alle übrigen in dieses:",
              "Each cue goes to the department of its prefix (A Audio, V Video, T Stage, R Props, S Other, in mixed "
              "lists Q Lighting), all others go here:"),
            body);
        hinweis->setObjectName(QStringLiteral("cue-import-gewerk-hinweis"));
        hinweis->setWordWrap(true);
        hinweis->setFont(schrift(12));
        spalte->addWidget(hinweis);
    }
    auto* chipFlaeche = new QWidget(body);
    auto* chipLayout = new FliessLayout(chipFlaeche, 8, 8);
    for (const QString& g : gewerkReihe()) {
        // `g` is captured by value because the tap comes long after the loop variable is gone. The
        // chips are also kept in `chips_`, over which `aktualisieren` moves the mark.
        auto* chip = new GewerkChip(g, gewerkLabel(l, g), [this, g] { setGewerk(g); }, chipFlaeche);
        chipLayout->addWidget(chip);
        chips_.append(chip);
    }
    spalte->addWidget(chipFlaeche);

    // Target
    spalte->addSpacing(6);
    spalte->addWidget(new SectionLabel(w("Ziel", "Target"), std::nullopt, std::nullopt, nullptr, QMargins(), body));
    radioNeu_ = new RadioZeile(w("Neue Szene anlegen", "Create new scene"), [this] { setNeueSzene(true); }, body);
    radioNeu_->setObjectName(QStringLiteral("cue-import-neue-szene"));
    spalte->addWidget(radioNeu_);
    // Merely a suggestion the user may overwrite. The field is hidden, not cleared, when an
    // existing scene is the target, so a typed title is still there after switching back.
    _sceneName = new QLineEdit(vorgeschlagenerSzenenTitel(dateiName), body);
    _sceneName->setObjectName(QStringLiteral("cue-import-szenentitel"));
    _sceneName->setPlaceholderText(w("Szenentitel", "Scene title"));
    spalte->addWidget(_sceneName);
    radioBestehend_ =
        new RadioZeile(w("In bestehende Szene", "Into existing scene"), [this] { setNeueSzene(false); }, body);
    radioBestehend_->setObjectName(QStringLiteral("cue-import-bestehende-szene"));
    spalte->addWidget(radioBestehend_);
    szenen_ = new QComboBox(body);
    szenen_->setObjectName(QStringLiteral("cue-import-szenen"));
    if (prod)
        for (const Scene& s : prod->scenes)
            szenen_->addItem(s.title.isEmpty() ? w("(Szene)", "(Scene)") : s.title, s.id);
    // `activated` fires for a choice by the user but not for `setCurrentIndex`. That matters
    // because `aktualisieren` sets the index itself; with `currentIndexChanged` the refresh would
    // call itself again. The choice is kept as an id, since titles may repeat or be empty.
    connect(szenen_, &QComboBox::activated, this, [this](int i) {
        _sceneId = szenen_->itemData(i).toString();
        aktualisieren();
    });
    spalte->addWidget(szenen_);

    // Preview
    spalte->addSpacing(6);
    spalte->addWidget(new SectionLabel(w("Vorschau", "Preview"), std::nullopt, std::nullopt, nullptr, QMargins(), body));
    auto* rahmen = new QFrame(body);
    rahmen->setObjectName(QStringLiteral("cue-import-vorschau"));
    rahmen->setFrameShape(QFrame::StyledPanel);
    vorschau_ = rahmen;
    vorschauLayout_ = new QVBoxLayout(rahmen);
    vorschauLayout_->setContentsMargins(0, 0, 0, 0);
    vorschauLayout_->setSpacing(0);
    spalte->addWidget(rahmen);
    // Stands outside the preview's frame, so rebuilding the rows leaves it alone and only its text
    // changes.
    nummernHinweis_ = new QLabel(body);
    nummernHinweis_->setObjectName(QStringLiteral("cue-import-nummern-hinweis"));
    nummernHinweis_->setWordWrap(true);
    nummernHinweis_->setFont(schrift(12));
    spalte->addWidget(nummernHinweis_);

    // Must be found before the choice of lists below, as `setListe` writes the new count on this
    // button.
    importKnopf_ = fuss()->findChild<AppDialogPrimaryButton*>(QStringLiteral("cue-import-importieren"));

    // A console file with several cue lists: one list is imported, the one the light
    // target fires when the file holds it, else the first; a GO then sends numbers the
    // console has in that list. Cues of the other lists would clash and be renumbered.
    alle_ = result_.cues;
    // Collects the lists in the order in which they first appear, each once: cues of lists 2, 1, 2
    // give "2", "1". A cue that names no list joins list 1. `alle_` keeps the whole file because
    // `setListe` cuts `result_` down to one list.
    for (const ImportedCue& c : alle_)
        if (!listen_.contains(cueListeVon(c))) listen_ << cueListeVon(c);
    // The choice appears for two or more lists. With a single one these widgets are not built and
    // `result_` stays whole, so `setListe`, which uses them, belongs to this branch.
    if (listen_.size() > 1) {
        auto* titel = new QLabel(l.waehle(QStringLiteral("Die Datei enthält die Cuelisten "), QStringLiteral("The file holds the cue lists ")) +
                                     listen_.join(QStringLiteral(", ")) + l.waehle(QStringLiteral(". Eingelesen wird:"), QStringLiteral(". Imported:")),
                                 body);
        titel->setObjectName(QStringLiteral("cue-import-listen"));
        titel->setWordWrap(true);
        listenWahl_ = new QComboBox(body);
        listenWahl_->setObjectName(QStringLiteral("cue-import-liste"));
        for (const QString& liste : listen_) {
            // Counted over the whole file, so each entry shows its own number of cues whichever
            // list is chosen.
            const auto n = std::count_if(alle_.begin(), alle_.end(), [&](const ImportedCue& c) { return cueListeVon(c) == liste; });
            listenWahl_->addItem(l.waehle(QStringLiteral("Cueliste %1 · "), QStringLiteral("Cue list %1 · ")).arg(liste) +
                                     l.anzahl(n, QStringLiteral("%1 Cue"), QStringLiteral("%1 Cues"), QStringLiteral("%1 cue"),
                                              QStringLiteral("%1 cues")),
                                 liste);
        }
        connect(listenWahl_, &QComboBox::activated, this, [this](int i) { setListe(listenWahl_->itemData(i).toString()); });
        listenHinweis_ = new QLabel(body);
        listenHinweis_->setObjectName(QStringLiteral("cue-import-listen-hinweis"));
        listenHinweis_->setWordWrap(true);
        listenHinweis_->setFont(schrift(12));
        // Above the preview, under the choice of the scene.
        const int vor = spalte->indexOf(vorschau_) - 1;
        // `vor` is the place of the "Preview" heading, directly before the frame. Each insertion
        // pushes the heading down by one, hence the rising index. Without the note on prefixes the
        // frame is item 10 and the heading 9: title, combo and note go to 9, 10 and 11, and the
        // heading ends up at 12.
        spalte->insertWidget(vor, titel);
        spalte->insertWidget(vor + 1, listenWahl_);
        spalte->insertWidget(vor + 2, listenHinweis_);
        const ScTarget* licht = std::as_const(appState_.scTargets).find(QStringLiteral("licht"));
        // A missing light target or a blank list name leaves `ziel` empty. `listen_` holds no
        // empty name, because `cueListeVon` turns it into "1", so the next line then falls back to
        // the file's first list.
        const QString ziel = licht ? licht->eosList.trimmed() : QString();
        setListe(listen_.contains(ziel) ? ziel : listen_.first());
        // `setListe` has already run `aktualisieren`; going on would build the preview a second
        // time.
        return;
    }
    // Comes last because it touches the chips, both radio rows, the title field, the combo and the
    // preview, which must all exist by then.
    aktualisieren();
}

// Fills `result_` afresh from `alle_`, so the user can go back and forth between lists without
// losing cues. Preview and import both read `result_`, which is how the other lists stay out. With
// 10 cues in the file and 6 in the chosen list, the note speaks of 4 left out and the button
// offers 6. An unknown list changes nothing.
void CueImportDialog::setListe(const QString& liste) {
    if (!listen_.contains(liste)) return;
    liste_ = liste;
    result_.cues.clear();
    for (const ImportedCue& c : alle_)
        if (cueListeVon(c) == liste) result_.cues << c;
    const AppLocalizations& l = AppLocalizations::of(this);
    // Needed for the call from the constructor, where no user has moved the combo. It does not
    // emit `activated`, so it does not lead back here.
    listenWahl_->setCurrentIndex(listenWahl_->findData(liste));
    const QString weg = QString::number(alle_.size() - result_.cues.size());
    listenHinweis_->setText(l.waehle(weg + QStringLiteral(" Cues aus anderen Cuelisten werden nicht eingelesen."),
                                     weg + QStringLiteral(" cues of other cue lists are left out.")));
    if (importKnopf_) importKnopf_->setLabel(importKnopfText(l, result_.cues.size()));
    aktualisieren();
}

// Needs the full refresh and not just another chip: the department also goes into the planning of
// the numbers, so numbers, letters and arrows in the preview may change with it.
void CueImportDialog::setGewerk(const QString& gewerk) {
    _gewerk = gewerk;
    aktualisieren();
}

// Leaves `_sceneId` alone, so returning to "existing scene" shows the scene chosen before.
void CueImportDialog::setNeueSzene(bool neu) {
    _newScene = neu;
    aktualisieren();
}

// Resolves the remembered id against the production as it is now. If that scene is gone, the first
// one takes its place: with "b" remembered and the scenes "a" and "c" present the answer is "a".
// Empty without a production or without scenes; `_import` passes the same empty value for a new
// scene.
std::optional<QString> CueImportDialog::gezeigteSzene() const {
    const Production* prod = appState_.currentProduction();
    if (!prod || prod->scenes.isEmpty()) return std::nullopt;
    if (_sceneId)
        for (const Scene& s : prod->scenes)
            if (s.id == *_sceneId) return s.id;
    return prod->scenes.first().id;
}

// The one place that brings the view in line with the members. The setters change their member
// first and then call this, so no control has to know which others depend on it.
void CueImportDialog::aktualisieren() {
    const QColor farbe = gewerkQFarbe(_gewerk);
    // The header tile takes the accent of the chosen department.
    if (auto* kachel = findChild<IconKachel*>()) kachel->setFarbe(farbe, 0.15);
    for (GewerkChip* c : chips_) c->setGewaehlt(c->gewerk() == _gewerk);
    radioNeu_->setGewaehlt(_newScene);
    radioBestehend_->setGewaehlt(!_newScene);
    _sceneName->setVisible(_newScene);
    szenen_->setVisible(!_newScene);
    // Sets the combo from the resolved scene, so that the scene shown is also the one `_import`
    // would pass. A scene the combo does not list gives index -1, which leaves the combo without a
    // selection.
    if (const auto id = gezeigteSzene()) szenen_->setCurrentIndex(szenen_->findData(*id));
    vorschauBauen();
}

// Builds the rows anew instead of changing them, because the number of columns and the width of
// the first one depend on the cues and on the planned numbers.
void CueImportDialog::vorschauBauen() {
    // `takeAt` hands over the layout item but not its widget, so both are deleted. Deleting the
    // widget at once, not with `deleteLater`, keeps old rows from standing beside the new ones
    // until the event loop runs again.
    while (QLayoutItem* item = vorschauLayout_->takeAt(0)) {
        delete item->widget();  // the rows hold no focus and send no events
        delete item;
    }
    const AppLocalizations& l = AppLocalizations::of(this);
    const Theme& t = AppTheme::aktuell();
    const QColor farbe = gewerkQFarbe(_gewerk);
    const auto& cues = result_.cues;
    // Asked of all cues of the chosen list, not just of the rows shown, so a column can appear
    // although its values come further down. If no cue has such a value, the title gets the space.
    const bool fadeSpalte = std::any_of(cues.begin(), cues.end(), [](const ImportedCue& c) { return c.up || c.down; });
    const bool zeitSpalte = std::any_of(cues.begin(), cues.end(), [](const ImportedCue& c) { return c.timeMs.has_value(); });

    // The numbers the cues will really get: the import's own rule on the production
    // as it is now (a number already in use is replaced by a free one).
    const Production* prod = appState_.currentProduction();
    // Runs parallel to `cues`: entry i is the number for cue i, and the rows below rely on that.
    // Without a production the plan is empty and the numbers of the file are shown.
    plan_ = prod ? importNummernPlanen(*prod, cues, _gewerk) : QList<ImportNummer>{};
    // One new number widens the first column in all rows from 64 to 124, to make room for "old →
    // new" while the columns stay in line.
    const bool mitPfeil = std::any_of(plan_.begin(), plan_.end(), [](const ImportNummer& n) { return n.neu; });

    // Builds the heading and the cue rows alike, so their columns match. `texte` must hold number
    // and title, then fade and time as far as these columns exist; a text that is not there
    // becomes an empty cell.
    const auto zeile = [&](const QStringList& texte, const QString& name) {
        auto* z = new QWidget(vorschau_);
        z->setObjectName(name);
        auto* hl = new QHBoxLayout(z);
        hl->setContentsMargins(10, 6, 10, 6);
        hl->setSpacing(10);
        hl->addWidget(zelle(texte.value(0), z, mitPfeil ? 124 : 64));
        hl->addWidget(zelle(texte.value(1), z), 1);
        // The optional columns move up: with both, fade is text 2 and time is text 3; without
        // fades, time is text 2.
        int i = 2;
        if (fadeSpalte) hl->addWidget(zelle(texte.value(i++), z, 90));
        if (zeitSpalte) hl->addWidget(zelle(texte.value(i++), z, 70));
        return z;
    };

    QStringList kopfTexte{l.waehle(QStringLiteral("Nr."), QStringLiteral("No.")),
                          l.waehle(QStringLiteral("Titel"), QStringLiteral("Title"))};
    if (fadeSpalte) kopfTexte << QStringLiteral("Fade");
    if (zeitSpalte) kopfTexte << l.waehle(QStringLiteral("Zeit"), QStringLiteral("Time"));
    QWidget* kopf = zeile(kopfTexte, QStringLiteral("cue-import-vorschau-kopf"));
    // A plain child widget does not paint its background by itself; without this the palette
    // colour set below would have no effect.
    kopf->setAutoFillBackground(true);
    QPalette pal = kopf->palette();
    pal.setColor(QPalette::Window, zwischen(t.dialog, farbe, 0.10));
    kopf->setPalette(pal);
    // Also reaches the title cell, whose class derives from QLabel, and replaces the normal font
    // that `zelle` gave it.
    for (QLabel* c : kopf->findChildren<QLabel*>()) c->setFont(schrift(12, QFont::DemiBold));
    vorschauLayout_->addWidget(kopf);

    for (qsizetype i = 0; i < std::min<qsizetype>(cues.size(), kVorschauZeilen); ++i) {
        const ImportedCue& c = cues[i];
        // The line goes above its row, so it also divides the heading from the first cue, and none
        // is left under the last row.
        auto* linie = new QFrame(vorschau_);
        linie->setFixedHeight(1);
        linie->setAutoFillBackground(true);
        QPalette lp = linie->palette();
        lp.setColor(QPalette::Window, t.linie);
        linie->setPalette(lp);
        vorschauLayout_->addWidget(linie);
        // The cue's own department comes before the chosen one, as the note above the chips
        // promises.
        const QString buchstabe = gewerkBuchstabe(c.gewerk.value_or(_gewerk));
        QString nummer = buchstabe + c.number;
        // A replaced number shows both: with the letter Q, number 5 in the file and 12 in the
        // plan, the cell reads "Q5 → Q12"; a cue without a number reads "– → Q12". The right-hand
        // letter comes from the plan's own department. The index check covers the empty plan.
        if (i < plan_.size() && plan_[i].neu) {
            const QString ausDatei = c.number.trimmed();
            nummer = (ausDatei.isEmpty() ? QStringLiteral("–") : buchstabe + ausDatei) + QStringLiteral(" → ") +
                     gewerkBuchstabe(plan_[i].gewerk) + plan_[i].nummer;
        }
        QStringList texte{nummer, c.label.isEmpty() ? QStringLiteral("—") : c.label};
        // Must be added under the same conditions and in the same order as the texts of the
        // heading, otherwise values land under the wrong title.
        if (fadeSpalte) texte << _fade(c, AppLocalizations::of(this));
        if (zeitSpalte) texte << c.timecode();
        vorschauLayout_->addWidget(zeile(texte, QStringLiteral("cue-import-vorschau-zeile")));
    }
    // Three cues more than `kVorschauZeilen` give "… and 3 more". The rest is imported all the
    // same; only the preview is limited.
    if (cues.size() > kVorschauZeilen) {
        const QString rest = QString::number(cues.size() - kVorschauZeilen);
        auto* mehr = new QLabel(l.waehle(QStringLiteral("… und ") + rest + QStringLiteral(" weitere"),
                                         QStringLiteral("… and ") + rest + QStringLiteral(" more")),
                                vorschau_);
        mehr->setObjectName(QStringLiteral("cue-import-vorschau-mehr"));
        mehr->setFont(schrift(12));
        mehr->setContentsMargins(10, 6, 10, 6);
        mehr->setStyleSheet(QStringLiteral("color: %1;").arg(t.textLeise.name()));
        vorschauLayout_->addWidget(mehr);
    }
    const QString hinweis = nummernHinweisText(l, plan_, false);
    nummernHinweis_->setText(hinweis);
    // Hidden when there is nothing to say, so that it leaves no gap below the preview.
    nummernHinweis_->setVisible(!hinweis.isEmpty());
}

void CueImportDialog::_import() {
    // Empty stands for a new scene. For an existing one the scene is looked up again here, as the
    // production may have changed since the last refresh.
    const std::optional<QString> ziel = _newScene ? std::nullopt : gezeigteSzene();
    // The numbers as the import will give them, read from the state of this moment.
    const Production* prod = appState_.currentProduction();
    // Has to be planned before the callback runs: afterwards the production may already hold the
    // new cues, and their own numbers would count as taken. It is not the preview's `plan_`, which
    // dates from the last refresh.
    const QList<ImportNummer> plan = prod ? importNummernPlanen(*prod, result_.cues, _gewerk) : QList<ImportNummer>{};
    // Without a callback nothing is inserted, and the count of 0 leads to "Nothing imported." The
    // title is passed for an existing scene too; `ziel` tells the two cases apart.
    const int anzahl = einfuegen_ ? einfuegen_(result_.cues, _gewerk, _sceneName->text().trimmed(), ziel) : 0;
    // A copy on the stack, because closing the dialog may end the life of its members. The
    // QPointer turns null if the window itself goes.
    const QPointer<QWidget> kontext = kontext_;
    // The language of the window the notice appears in, read before the dialog goes.
    const AppLocalizations& l = AppLocalizations::of(kontext ? static_cast<QObject*>(kontext.data()) : this);
    QString text;
    bool mitNummern = false;  // a longer notice stays longer
    if (anzahl < 1) {
        text = l.waehle(QStringLiteral("Nichts eingelesen."), QStringLiteral("Nothing imported."));
    } else {
        text = l.anzahl(anzahl, QStringLiteral("%1 Cue eingelesen."), QStringLiteral("%1 Cues eingelesen."),
                        QStringLiteral("%1 cue imported."), QStringLiteral("%1 cues imported."));
        // The figures of the plan fit only if as many cues were inserted as planned. With 10
        // planned, 3 of them renumbered, and 7 inserted, "3 of them" might be wrong, so the
        // addition is left out.
        if (anzahl == plan.size()) {
            const QString mehr = nummernHinweisText(l, plan, true);
            if (!mehr.isEmpty()) text += QLatin1Char(' ') + mehr;
            mitNummern = !mehr.isEmpty();
        }
    }
    // Comes after everything that reads members; from here on the function uses locals alone.
    accept();
    if (!kontext) return;
    hinweisZeigen(kontext, text, mitNummern ? 8000 : HinweisHost::kStandardDauerMs,
                  QStringLiteral("cue-import-ergebnis"));
}

// Words the plan for two moments: `danach` false for the preview, true for the notice after the
// import. Three new numbers and one cue already present give two sentences joined by a space, the
// one on new numbers first. If neither occurs the result is empty, which both callers take as
// "nothing to show".
QString nummernHinweisText(const AppLocalizations& l, const QList<ImportNummer>& plan, bool danach) {
    const qsizetype neu = std::count_if(plan.begin(), plan.end(), [](const ImportNummer& n) { return n.neu; });
    const qsizetype schonDa = std::count_if(plan.begin(), plan.end(), [](const ImportNummer& n) { return n.schonDa; });
    QStringList saetze;
    if (neu > 0) {
        const QString n = QString::number(neu);
        saetze << (danach ? l.waehle(n + QStringLiteral(" davon mit neuer Nummer, weil ihre vergeben war oder fehlte."),
                                     n + QStringLiteral(" of them got a new number because theirs was taken or missing."))
                          : l.waehle(n + QStringLiteral(" Cues bekommen eine neue Nummer, weil ihre vergeben ist oder fehlt."),
                                     n + QStringLiteral(" cues get a new number because theirs is taken or missing.")));
    }
    if (schonDa > 0) {
        const QString n = QString::number(schonDa);
        saetze << (danach ? l.waehle(n + QStringLiteral(" gab es schon mit gleicher Nummer und gleichem Titel."),
                                     n + QStringLiteral(" already existed with the same number and title."))
                          : l.waehle(n + QStringLiteral(" gibt es schon mit gleicher Nummer und gleichem Titel."),
                                     n + QStringLiteral(" already exist with the same number and title.")));
    }
    return saetze.join(QLatin1Char(' '));
}

// ---- The entry --------------------------------------------------------------------

CueImportDialog* cueDateiZeigen(QWidget* kontext, AppState& appState, const QString& dateiName,
                                const QByteArray& bytes, CuesEinfuegen einfuegen) {
    // Tested here as well as in `cueErgebnisZeigen`, to spare parsing a file whose result could
    // not be shown. This way in parses on the calling thread, unlike `showCueImportDialog`.
    if (!appState.currentProduction() || !kontext) return nullptr;
    return cueErgebnisZeigen(kontext, appState, dateiName, parseCueFile(dateiName, bytes), std::move(einfuegen));
}

CueImportDialog* cueErgebnisZeigen(QWidget* kontext, AppState& appState, const QString& dateiName,
                                   const CueImportResult& r, CuesEinfuegen einfuegen) {
    // The production may have been closed while the worker was reading, so an earlier check is not
    // enough. Callers get null in this case and also when the file gave no usable result.
    if (!appState.currentProduction() || !kontext) return nullptr;
    if (r.ok()) {
        auto* d = new CueImportDialog(kontext, appState, dateiName, r, std::move(einfuegen));
        // `open` returns at once and the dialog lives on by itself. The returned pointer is good
        // only until the dialog closes, as it then deletes itself.
        d->open();
        return d;
    }
    const AppLocalizations& l = AppLocalizations::of(kontext);
    // The parser's own reason comes first; if it has no English text, the other text serves both
    // languages. Without a reason the notice just names the file.
    const QString grund =
        r.message ? l.waehle(*r.message, r.messageEn.value_or(*r.message))
                  : l.waehle(QStringLiteral("In „") + dateiName + QStringLiteral("“ wurden keine Cues gefunden."),
                             QStringLiteral("No cues were found in “") + dateiName + QStringLiteral("”."));
    hinweisZeigen(kontext, grund + QStringLiteral("\n\n") + hilfeText(l), 8000, QStringLiteral("cue-import-fehler"));
    return nullptr;
}

void showCueImportDialog(QWidget* kontext, AppState& appState, CuesEinfuegen einfuegen) {
    if (!appState.currentProduction() || !kontext) return;
    // `getOpenFileName` runs an event loop of its own, in which the calling widget can be deleted;
    // the guard notices that.
    const QPointer<QWidget> wache(kontext);
    const AppLocalizations& l = AppLocalizations::of(kontext);
    const QString pfad = QFileDialog::getOpenFileName(
        kontext, l.waehle(QStringLiteral("Cues aus Pult/Tabelle"), QStringLiteral("Import cues")), QString(),
        QStringLiteral("Cues (*.asc *.csv *.tsv *.txt *.xlsx *.als *.qlab5 *.xml)"));
    // An empty path means that the user cancelled; that needs no notice.
    if (pfad.isEmpty()) return;
    // The calling view may have gone while the file dialog was open.
    if (!wache) return;
    // Read (no cue list comes near the bound; only a regular file, so a fifo never
    // blocks) and parsed on a worker; the dialog follows on the GUI thread.
    const QString name = QFileInfo(pfad).fileName();
    // A child of the calling widget: if that goes, the watcher goes with it and the result is
    // dropped. `appState` is held by reference and must still exist when the worker is done.
    auto* waechter = new QFutureWatcher<CueImportResult>(kontext);
    // `kontext` as the receiver makes the lambda run on its thread, where widgets may be created,
    // and ends the connection with it. The lambda is mutable because it moves the callback on,
    // which is fine as the signal comes once for this one run.
    QObject::connect(waechter, &QFutureWatcher<CueImportResult>::finished, kontext,
                     [wache, waechter, &appState, name, einfuegen = std::move(einfuegen)]() mutable {
                         // Not a plain `delete`, since this runs inside the watcher's own signal;
                         // the result can still be read below.
                         waechter->deleteLater();
                         if (wache) cueErgebnisZeigen(wache, appState, name, waechter->result(), std::move(einfuegen));
                     });
    // Set after `connect`, so that a very quick run cannot finish before anyone listens. The
    // worker gets copies of path and name and touches no widget.
    waechter->setFuture(QtConcurrent::run([pfad, name] {
        // An exception must not leave the worker: it would be thrown again by `result()` on the
        // GUI thread, in the middle of a signal. It becomes a result with a reason instead, in
        // both languages, as the choice between them is made later, when the notice is shown.
        try {
            return parseCueFile(name, eingabeDateiLesen(pfad, kMaxEntpackt));
        } catch (const std::exception& e) {
            return CueImportResult{ImportSource::unknown, {}, QStringLiteral("Fehler beim Lesen: ") + fehlerText(e, false),
                                   QStringLiteral("Error while reading: ") + fehlerText(e, true)};
        }
    }));
    leseFortschrittZeigen(kontext, pfad, waechter);
}

}  // namespace kulisso
