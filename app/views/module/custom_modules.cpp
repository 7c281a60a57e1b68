/*
 * Shows a department's custom modules as a board of tiles and opens each one in its own window for
 * editing. The board asks the state for the department's modules, keeps one tile per module id and
 * builds tiles only down to a little below the visible part, leaving measured gaps for the others.
 * A tile draws a read-only preview of its module and, when a change arrives, either sets the texts
 * that differ or rebuilds the preview. Edits and deletions go to the shared AppState through the
 * module operations, and its changed signal brings tiles, windows and module views up to date, so
 * these keep ids and look the module up again rather than holding pointers to it. Files dropped on
 * the board are sorted by kind and worked through one after another, partly on a worker pool, by a
 * shared record that can outlive the board.
 */
#include "views/module/custom_modules.h"

#include "l10n/app_localizations.h"
#include "models/custom_module.h"
#include "providers/app_state.h"
#include "providers/module/app_state_module_ops.h"
#include "providers/tafel/app_state_tafel_ops.h"
#include "utils/dateien/extern_oeffnen.h"
#include "utils/host/zustellen.h"
#include "views/anordnung/eigene_reihe.h"
#include "views/anordnung/fliess_layout.h"
#include "views/dialoge/hinweise.h"
#include "views/knoepfe/knoepfe.h"
#include "views/module/datei_vorschau.h"
#include "views/module/modul_bilder.h"
#include "views/module/modul_felder.h"
#include "views/module/modul_koerper.h"
#include "views/module/modul_stil.h"
#include "views/module/modul_vokabular.h"
#include "views/programm/tour_anker.h"
#include "views/text/zweisprachig.h"

#include <QPointer>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QThreadPool>
#include <QtConcurrent>
#include "utils/dateien/bild_lesen.h"
#include <QProgressBar>
#include <QScrollArea>
#include <QScopeGuard>
#include <QScrollBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>

namespace kulisso {

namespace mOps = AppStateModuleOps;

// ---- Tile helpers --------------------------------------------------------------------------

namespace {

// A note on its tile: as many of its words as the tile's room takes, ended with an
// ellipsis when the note goes on.
class NotizVorschau : public QLabel {
public:
    // The full note stays in voll_; the label's own text is only the part that fits at the moment,
    // so text() must not be read as the note.
    explicit NotizVorschau(const QString& voll) : voll_(voll) {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setText(voll_);
    }

protected:
    // The room is known only once the tile has been laid out, and it changes with the width, so
    // the cut is made anew at every resize.
    void resizeEvent(QResizeEvent* e) override {
        QLabel::resizeEvent(e);
        kuerzen();
    }

private:
    // A binary search over the number of words, measured with the label's own heightForWidth. With
    // ten words of which six fit, it tries 5 (fits), 8 (too high), 6 (fits) and 7 (too high), and
    // ends at 6.
    void kuerzen() {
        // Starts from the whole note again and not from the last cut, so a tile that has grown
        // gets its words back.
        setText(voll_);
        if (heightForWidth(width()) <= height()) return;
        // The longest run of words that fits, with the ellipsis behind it.
        const QStringList woerter = voll_.split(QLatin1Char(' '));
        qsizetype unten = 0, oben = woerter.size();
        while (unten < oben) {
            // Rounded up on purpose: with unten 3 and oben 4, rounding down would give 3 again,
            // and a fitting try would leave unten at 3 for ever.
            const qsizetype mitte = (unten + oben + 1) / 2;
            setText(QStringList(woerter.mid(0, mitte)).join(QLatin1Char(' ')) + QChar(0x2026));
            if (heightForWidth(width()) <= height()) unten = mitte;
            else oben = mitte - 1;
        }
        // The last try may have been one that was too high, so the text is set once more for the
        // count found. If not even one word fits, the ellipsis stands alone.
        setText(QStringList(woerter.mid(0, unten)).join(QLatin1Char(' ')) + QChar(0x2026));
    }
    QString voll_;
};

constexpr Icon kBookmarks{0xe98b};
constexpr Icon kDashboard{0xe871};
constexpr Icon kBookmarkAdd{0xe598};

// Without a HinweisHost for the widget the message is dropped silently, so nothing that must reach
// the user may depend on it alone.
void hinweisZeigen(QWidget* kontext, const QString& text, int ms = 3000) {
    if (HinweisHost* h = HinweisHost::von(kontext)) h->zeigen(Hinweis{.text = text, .dauerMs = ms});
}

}  // namespace


// ---- The module view --------------------------------------------------------------------

CustomModuleView::CustomModuleView(AppState& s, QString moduleId, QColor akzent, bool showRowDone, QWidget* parent)
    : StandAnsicht(parent), s_(s), id_(std::move(moduleId)), akzent_(akzent), showRowDone_(showRowDone) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    folgen(&s_, &AppState::changed, Aenderung::Produktion | Aenderung::Einstellungen);
    sofortAufbauen();
}

// Only notices that name this module, or that concern the settings, rebuild the view; edits to
// other modules leave it alone.
bool CustomModuleView::betrifftMich(const Aenderung& a) const {
    return a.betrifft(Aenderung::Produktion, id_) || a.betrifft(Aenderung::Einstellungen);
}

// The body widget is tied to the module's type. While the type stays the same the body is kept and
// only shown the new data, so its fields survive a change of content; a new type, or a module that
// has gone, replaces or removes it.
void CustomModuleView::aufbauen() {
    const CustomModule* m = mOps::_module(s_, id_);
    if (!m || m->type != typ_ || !koerper_) {
        // deleteLater waits for the event loop, because the change may have come out of one of
        // this body's own handlers. Hiding it at once keeps the old body from showing beside the
        // new one until then.
        if (koerper_) koerper_->deleteLater(), koerper_->hide();
        koerper_ = m ? koerperFuer(s_, *m, akzent_, showRowDone_) : nullptr;
        // An emptied typ_ goes with a missing module, so a module that comes back under this id
        // gets a new body.
        typ_ = m ? m->type : QString();
        if (koerper_) layout_->addWidget(koerper_);
    }
    // A body just made passes through here as well, so there is one path for the first filling and
    // for later updates.
    if (koerper_ && m) koerper_->zeigen(*m);
}

// ---- Tiles ---------------------------------------------------------------------------------

namespace {

QLabel* leer() {
    auto* l = label(tr2s("noch leer", "still empty"), 12, false, modulGrau());
    QFont f = l->font();
    f.setItalic(true);
    l->setFont(f);
    l->setObjectName(QStringLiteral("kachel-leer"));
    // The same margins as the layout in vorschau(), since this label takes the place of the whole
    // preview and not of a line in it.
    l->setContentsMargins(11, 10, 11, 11);
    return l;
}

QLabel* mehr(qsizetype n) {
    auto* l = label(QStringLiteral("+ ") + QString::number(n), 11, true, modulGrau());
    l->setObjectName(QStringLiteral("kachel-mehr"));
    return l;
}

// One line of user text that may not widen its tile: the Ignored width policy takes the text's
// length out of the layout, so a long line is cut off at the space it gets. Plain text keeps typed
// angle brackets from being read as markup.
QLabel* eineZeile(const QString& t, qreal pt, const QColor& farbe = {}, bool fett = false) {
    auto* l = label(t, pt, fett, farbe);
    l->setTextFormat(Qt::PlainText);
    l->setMinimumWidth(10);
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return l;
}

// A row counts as empty when each cell is blank after trimming. A row without cells is empty too,
// since all_of is true for an empty range.
bool leereZeile(const QStringList& z) {
    return std::all_of(z.cbegin(), z.cend(), [](const QString& c) { return c.trimmed().isEmpty(); });
}

// The caption takes the spare width and gives way when space is short, while the amount keeps its
// full width, so a figure is not cut by a long caption.
QWidget* betrag(const QString& l, double wert, const QColor& farbe = {}, bool fett = false) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(eineZeile(l, 12, modulGrau()), 1);
    auto* b = label(euro(wert), 13, fett, farbe);
    b->setObjectName(QStringLiteral("betrag"));
    h->addWidget(b);
    return w;
}

// A links row's miniature: the picture itself for an existing local picture, else the
// badge. The badge stands until the picture is decoded on the picture pool, never on
// this thread; a FIFO, a file past the picture bound or no picture keeps the badge.
QWidget* vorschaubild(const QString& text) {
    const Plakette p = _plakette(text);
    auto* l = label(p.label, 9, true, p.farbe);
    l->setObjectName(QStringLiteral("plakette"));
    l->setAlignment(Qt::AlignCenter);
    l->setFixedWidth(34);
    l->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 4px; padding: 3px 0; }")
                         .arg(mitAlpha(p.farbe, 0.18).name(QColor::HexArgb)));
    // The lower-cased copy serves only the checks on ending and scheme; the file is opened under
    // the text as it was entered, because file systems can tell upper from lower case.
    const QString t = text.trimmed().toLower();
    static const QStringList bilder = {".png", ".jpg", ".jpeg", ".heic", ".gif", ".webp", ".bmp"};
    const bool bild = std::any_of(bilder.cbegin(), bilder.cend(), [&](const QString& e) { return t.endsWith(e); });
    if (bild && !t.startsWith(QStringLiteral("http")) && QFileInfo::exists(text)) {
        // The worker gets its own copy of the path and hands back a QImage. The QPixmap is made
        // later in the callback, since pixmaps belong to the GUI thread.
        zustellen(QtConcurrent::run(bildReihe(), [text] {
            const std::optional<QByteArray> bytes = leseDateiBegrenzt(text, kBildHoechstBytes);
            // Asks for 68 x 52, twice the 34 x 26 shown, which leaves the smooth scaling below
            // something to work with.
            return bytes ? bildDekodieren(*bytes, QSize(68, 52)) : QImage();
        }), l, [l](const QImage& b) {
            if (b.isNull()) return;
            l->setObjectName(QStringLiteral("miniatur"));
            l->setText(QString());
            // Clears the badge's background and padding, which would otherwise remain around the
            // picture.
            l->setStyleSheet(QString());
            l->setFixedSize(34, 26);
            // Scaled until it covers the box, then cut to it. An image of 68 x 34 becomes 52 x 26,
            // and the copy keeps the left 34 columns.
            l->setPixmap(QPixmap::fromImage(b.scaled(QSize(34, 26), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                                                .copy(0, 0, 34, 26)));
        });
    }
    return l;
}

// What a table's or data sheet's preview shows, label by label in the order the preview
// makes them, and its shape (how many labels per line, how many rows more), so a
// keystroke leaves the preview be or only sets the one text it changed.
// Nothing for the other types: their previews are small or read more than the module.
struct VorschauTexte {
    // Holds what cannot be changed in place. If it differs between two states, the preview has to
    // be rebuilt; if it is equal, the entries of texte map one to one onto the labels already
    // there.
    QString form;
    // In the exact order in which vorschau() hands out its labels; the index is the only link
    // between a text and its label.
    QStringList texte;
    bool operator==(const VorschauTexte&) const = default;
};

// A dry run of vorschau() without widgets. The limits on columns and rows, the skipping of blank
// rows and the order of the texts must stay the same in both, or a text would land in the wrong
// label.
std::optional<VorschauTexte> vorschauTexte(const AppState& s, const CustomModule& m) {
    const QString& t = m.type;
    VorschauTexte v;
    // For a budget everything goes into the form and texte stays empty: any figure that moved
    // means a rebuild, and an equal form means there is nothing to set.
    if (t == u"budget") {
        // A budget tile shows the department's totals, so every cost edit of the
        // department reaches it; its preview is rebuilt only when a figure it shows moved.
        v.form = t + tr2s("Summe", "Total") + euro(kostenStand(m.posten, m.mitSteuer).gesamt);
        // The department's costs are counted only where there is a budget to compare them with, as
        // in the preview. A budget that appears or goes away lengthens or shortens the form and so
        // forces a rebuild.
        if (const auto budget = AppStateTafelOps::tafelBudget(s, m.gewerk))
            v.form += QStringLiteral("|") + euro(*budget) + QStringLiteral("|") +
                      euro(AppStateTafelOps::gewerkKosten(s, m.gewerk).gesamt);
        // Only the first three filled items add their text and amount, because only these are
        // shown; later ones count through n. With five items the form has three entries and ends
        // in "|5", so a change to the fifth item's text alone rebuilds nothing here. The 0x1F
        // character keeps the end of a text apart from the start of its amount.
        int n = 0;
        for (const KostenPosten& k : m.posten)
            if (!k.text.trimmed().isEmpty() || k.preis != 0)
                v.form += ++n <= 3 ? QStringLiteral("|") + k.text + QChar(0x1F) + euro(k.menge * k.preis) : QString();
        v.form += QStringLiteral("|%1").arg(n);
        return v;
    }
    // For the remaining types no comparison is possible, and ModulKachel::aktualisieren rebuilds
    // their preview at every call.
    if (t != u"table" && t != u"datasheet") return std::nullopt;
    // The translated wording is part of the form, so a change of language counts as a change of
    // shape and the preview is made again.
    v.form = t + tr2s("noch leer", "still empty");
    if (t == u"table") {
        // The number of header cells goes into the form and their wording into texte: renaming a
        // column only sets a label, adding one rebuilds, as long as no more than four are shown.
        const QStringList koepfe = m.columns.mid(0, 4);
        v.form += QStringLiteral(" k%1").arg(koepfe.size());
        for (const QString& c : koepfe) v.texte << c.toUpper();
    }
    int gezeigt = 0;
    qsizetype weitere = 0;
    for (const QStringList& z : m.rows) {
        if (leereZeile(z)) continue;
        // gezeigt counts filled rows only. With seven of them the first four are listed and
        // weitere ends at 3, which matches the "+ 3" line of the preview.
        if (gezeigt++ >= 4) {
            ++weitere;
            continue;
        }
        if (t == u"table") {
            // The cell count is noted row by row, since rows may differ in length and each cell
            // shown has a label of its own.
            const QStringList zellen = z.mid(0, 4);
            v.form += QStringLiteral(" z%1").arg(zellen.size());
            v.texte << zellen;
        } else {
            v.form += QStringLiteral(" z2");
            // value() gives an empty string for a missing cell, so each data sheet row adds
            // exactly two texts, as the preview makes two labels for it.
            v.texte << z.value(0) << z.value(1);
        }
    }
    v.form += QStringLiteral(" +%1").arg(weitere);
    return v;
}

// Builds a preview as a new widget without a parent, which the caller has to put into a layout. If
// texte is given, it receives the labels of a table or data sheet in the order of vorschauTexte();
// the other types add nothing to it.
QWidget* vorschau(AppState& s, const CustomModule& m, const QColor& farbe, QList<QPointer<QLabel>>* texte = nullptr) {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(11, 10, 11, 11);
    v->setSpacing(4);
    const QString& t = m.type;
    // Used by the branches before they have added any content. The plain delete is possible
    // because the widget has not been shown and no one else has it; its layout goes with it.
    auto ersetzeDurchLeer = [&]() -> QWidget* {
        delete w;
        return leer();
    };
    if (t == u"table" || t == u"datasheet" || t == u"links") {
        QList<QStringList> zeilen;
        for (const QStringList& z : m.rows)
            if (!leereZeile(z)) zeilen << z;
        if (zeilen.isEmpty()) return ersetzeDurchLeer();
        // Each label whose text may later be replaced in place must pass through here, in step
        // with vorschauTexte(). A label added without it would shift the later ones or make the
        // counts differ.
        const auto merken = [&](QLabel* l) {
            if (texte) texte->append(l);
            return l;
        };
        // The header is left out when there are no columns; vorschauTexte() then adds no header
        // texts either.
        if (t == u"table" && !m.columns.isEmpty()) {
            auto* kopf = new QHBoxLayout;
            for (const QString& c : m.columns.mid(0, 4)) kopf->addWidget(merken(eineZeile(c.toUpper(), 10, farbe, true)), 1);
            v->addLayout(kopf);
            auto* linie = new QFrame;
            linie->setFrameShape(QFrame::HLine);
            v->addWidget(linie);
        }
        if (t == u"links") {
            auto* daumen = new QHBoxLayout;
            daumen->setSpacing(8);
            // n counts thumbnails made, not rows looked at: rows with a web address, a missing
            // file or another kind of ending are passed over, and the search goes on down the list
            // until three are found.
            int n = 0;
            static const QStringList erlaubt = {"png", "jpg", "jpeg", "gif", "webp", "bmp", "pdf"};
            for (const QStringList& z : zeilen) {
                if (n >= 3) break;
                if (z.size() < 2 || !DateiVorschauText::_istDatei(z[1]) ||
                    !erlaubt.contains(DateiVorschauText::_endung(z[1])) || !QFileInfo::exists(z[1]))
                    continue;
                auto* d = new DateiVorschau(z[1], QSizeF(64, 84));
                d->setObjectName(QStringLiteral("kachel-daumen"));
                daumen->addWidget(d);
                ++n;
            }
            // The thumbnail row joins the layout only when it has something in it, so a list of
            // plain links shows no gap above its lines.
            if (n) {
                daumen->addStretch();
                v->addLayout(daumen);
                v->addSpacing(10);
            }
        }
        // Four rows, the same limit as in vorschauTexte(); the rows beyond it appear only as a
        // number below.
        for (const QStringList& z : zeilen.mid(0, 4)) {
            auto* h = new QHBoxLayout;
            if (t == u"table") {
                for (const QString& c : z.mid(0, 4)) h->addWidget(merken(eineZeile(c, 12.5)), 1);
            } else if (t == u"datasheet") {
                h->addWidget(merken(eineZeile(z.value(0), 12.5, modulGrau())), 1);
                h->addSpacing(12);
                h->addWidget(merken(label(z.value(1), 12.5, true)));
            } else {
                h->addWidget(vorschaubild(z.value(1)));
                h->addSpacing(8);
                QString l = z.value(0);
                // Without a caption the last part of the path or address is shown, for either kind
                // of slash: "C:\Plan\licht.pdf" gives "licht.pdf". Splitting an empty string still
                // yields one empty part, so last() has something to return.
                if (l.trimmed().isEmpty()) l = z.value(1).split(QRegularExpression(QStringLiteral("[/\\\\]"))).last();
                h->addWidget(eineZeile(l, 12.5), 1);
            }
            v->addLayout(h);
        }
        if (zeilen.size() > 4) v->addWidget(mehr(zeilen.size() - 4));
    } else if (t == u"checklist") {
        if (m.items.isEmpty()) return ersetzeDurchLeer();
        // One moment for the whole preview, so the overdue count and the red marks on the rows
        // agree even if an item falls due in between.
        const QDateTime jetzt = modulJetzt();
        int erledigt = 0, ueber = 0;
        // The bools add up as 0 or 1: with three items, one done and one overdue, erledigt is 1
        // and ueber is 1.
        for (const CustomCheckItem& i : m.items) erledigt += i.done, ueber += i.ueberfaellig(jetzt);
        auto* balken = new QProgressBar;
        balken->setObjectName(QStringLiteral("kachel-fortschritt"));
        // The list has at least one item here. That matters because a progress bar with the range
        // 0 to 0 shows a running busy state in place of a value.
        balken->setRange(0, int(m.items.size()));
        balken->setValue(erledigt);
        balken->setTextVisible(false);
        balken->setFixedHeight(5);
        balken->setStyleSheet(QStringLiteral("QProgressBar { background: #E0E0E0; border: none; border-radius: 3px; }"
                                             " QProgressBar::chunk { background: %1; border-radius: 3px; }").arg(farbe.name()));
        v->addWidget(balken);
        if (ueber) {
            auto* l = label(QString::number(ueber) + tr2s(" überfällig", " overdue"), 12, true, modulRot());
            l->setObjectName(QStringLiteral("kachel-ueberfaellig"));
            v->addWidget(l);
        }
        v->addSpacing(9);
        // The first three in stored order, done ones included; the overdue count above covers the
        // whole list, so it can be larger than the number of red rows.
        for (const CustomCheckItem& i : m.items.mid(0, 3)) {
            const bool u = i.ueberfaellig(jetzt);
            auto* h = new QHBoxLayout;
            auto* icon = new QLabel;
            icon->setPixmap(alsQIcon(i.done ? ic::check_circle : Icon{0xe836}, i.done ? farbe : u ? modulRot() : modulGrau(), 13)
                                .pixmap(13, 13));
            h->addWidget(icon);
            auto* text = eineZeile(i.text, 12.5, i.done ? modulGrau() : QColor());
            if (i.done) {
                QFont f = text->font();
                f.setStrikeOut(true);
                text->setFont(f);
            }
            h->addWidget(text, 1);
            // Who and when are shown for open items only. Either may be missing, and joining the
            // list avoids a stray dot when just one of them is set.
            if (!i.done && (!i.wer.isEmpty() || i.bis)) {
                QStringList n;
                if (!i.wer.isEmpty()) n << i.wer;
                if (i.bis) n << _tag(*i.bis);
                h->addWidget(label(n.join(QStringLiteral(" · ")), 11, false, u ? modulRot() : modulGrau()));
            }
            v->addLayout(h);
        }
        if (m.items.size() > 3) v->addWidget(mehr(m.items.size() - 3));
    } else if (t == u"note") {
        const QString text = m.text.trimmed();
        if (text.isEmpty()) return ersetzeDurchLeer();
        auto* l = new NotizVorschau(text);
        QFont nf = l->font();
        // The size is set before the maximum height is worked out below, since that height is
        // measured with the label's own font.
        nf.setPointSizeF(13);
        l->setFont(nf);
        l->setObjectName(QStringLiteral("kachel-notiz"));
        // Room for about six lines. This bound is what makes a long note too high for its label,
        // so that NotizVorschau starts to shorten it.
        l->setMaximumHeight(QFontMetrics(l->font()).lineSpacing() * 6 + 4);
        l->setStyleSheet(QStringLiteral("QLabel { border-left: 3px solid %1; padding-left: 10px; }")
                             .arg(mitAlpha(farbe, 0.5).name(QColor::HexArgb)));
        v->addWidget(l);
    } else if (t == u"photos") {
        // Pointers into m.photos, good only for the length of this call. Entries without data are
        // left out, so the "+" count covers pictures that can be shown.
        QList<const CustomPhoto*> fotos;
        for (const CustomPhoto& p : m.photos)
            if (!p.data.isEmpty()) fotos << &p;
        if (fotos.isEmpty()) return ersetzeDurchLeer();
        // The photo runs to the edges of the preview, unlike the padded content of the other
        // types.
        v->setContentsMargins(0, 0, 0, 0);
        auto* bild = new ModulFoto(fotos[0]->data, QSize(268, 132));
        bild->setObjectName(QStringLiteral("kachel-foto"));
        bild->setAttribute(Qt::WA_TransparentForMouseEvents);
        bild->setMinimumWidth(100);
        bild->setMaximumWidth(QWIDGETSIZE_MAX);
        v->addWidget(bild);
        if (fotos.size() > 1) {
            auto* badge = label(QStringLiteral("+") + QString::number(fotos.size() - 1), 11, true, Qt::white);
            badge->setObjectName(QStringLiteral("kachel-fotos-mehr"));
            badge->setStyleSheet(QStringLiteral("QLabel { background: rgba(0,0,0,158); border-radius: 10px; padding: 2px 8px; }"));
            // The badge is a child of the picture and lies over it, outside any layout, so its
            // size and place are set by hand.
            badge->setParent(bild);
            // Must come before the move, which reckons with the real size: a badge of 30 x 18 goes
            // to 231, 107, that is 7 from the right and lower edge of a 268 x 132 picture.
            badge->adjustSize();
            badge->move(268 - badge->width() - 7, 132 - badge->height() - 7);
        }
    } else if (t == u"budget") {
        w->setObjectName(QStringLiteral("budget-kachel-") + m.id);
        // The same filter as in vorschauTexte(): an item counts when it has a text or a price, so
        // a line with a price and no name still shows.
        QList<const KostenPosten*> posten;
        for (const KostenPosten& k : m.posten)
            if (!k.text.trimmed().isEmpty() || k.preis != 0) posten << &k;
        const auto budget = AppStateTafelOps::tafelBudget(s, m.gewerk);
        // A budget set for the department is worth showing without any items; only when both are
        // missing is the tile empty.
        if (posten.isEmpty() && !budget) return ersetzeDurchLeer();
        v->addWidget(betrag(tr2s("Summe", "Total"), kostenStand(m.posten, m.mitSteuer).gesamt));
        if (budget) {
            // The costs of the whole department, not only of this module, are set against the
            // budget. The total in the line above is this module's own.
            const double kosten = AppStateTafelOps::gewerkKosten(s, m.gewerk).gesamt;
            const double rest = *budget - kosten;
            // Keeps the division below from meeting a zero budget. The bar is then left out, but
            // the line with what is left or overspent still appears.
            if (*budget > 0) {
                auto* balken = new QProgressBar;
                balken->setRange(0, 1000);
                // The share is held between 0 and 1 and shown in thousandths: 500 spent of 2000
                // gives 250, and 3000 of 2000 stays at 1000, where the red colour tells that the
                // budget is exceeded.
                balken->setValue(int(std::clamp(kosten / *budget, 0.0, 1.0) * 1000));
                balken->setTextVisible(false);
                balken->setFixedHeight(5);
                balken->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: %1; }")
                                          .arg((rest < 0 ? modulRot() : farbe).name()));
                v->addWidget(balken);
            }
            // A rest of exactly zero counts as left over. An overspend is shown as a positive
            // amount, its caption carrying the meaning: a rest of -80 reads as 80 over budget.
            v->addWidget(rest >= 0 ? betrag(tr2s("Frei", "Left"), rest, QColor(0x5D, 0xBB, 0x76), true)
                                   : betrag(tr2s("Überzogen", "Over budget"), -rest, modulRot(), true));
        }
        if (!posten.isEmpty()) {
            auto* linie = new QFrame;
            linie->setFrameShape(QFrame::HLine);
            v->addWidget(linie);
            // Each line shows quantity times price, 3 at 12.50 as 37.50; the module's tax switch
            // goes only into the total above.
            for (const KostenPosten* k : posten.mid(0, 3)) {
                auto* h = new QHBoxLayout;
                h->addWidget(eineZeile(k->text, 12.5), 1);
                h->addSpacing(8);
                h->addWidget(label(euro(k->menge * k->preis), 12, false, modulGrau()));
                v->addLayout(h);
            }
            if (posten.size() > 3) v->addWidget(mehr(posten.size() - 3));
        }
    } else if (t == u"leihe") {
        w->setObjectName(QStringLiteral("leihe-kachel-") + m.id);
        // betrachtet has each loan with a name, offen those of them not yet given back. The cost
        // total runs over the first, the list and the due count over the second.
        QList<const LeihEintrag*> betrachtet, offen;
        for (const LeihEintrag& l : m.leihe)
            if (!l.was.trimmed().isEmpty()) betrachtet << &l;
        if (betrachtet.isEmpty()) return ersetzeDurchLeer();
        double summe = 0;
        for (const LeihEintrag* l : betrachtet) {
            summe += l->kosten;
            if (!l->zurueckgegeben) offen << l;
        }
        // Loans with a return date come first, the earliest on top, and those without one at the
        // end: 12 May, none, 3 May becomes 3 May, 12 May, none. Two without a date compare as
        // equal, which the sort needs for a valid order, and being stable it leaves them as
        // entered.
        std::stable_sort(offen.begin(), offen.end(), [](const LeihEintrag* a, const LeihEintrag* b) {
            if (!a->zurueck || !b->zurueck) return a->zurueck.has_value() && !b->zurueck.has_value();
            return *a->zurueck < *b->zurueck;
        });
        const QDateTime jetzt = modulJetzt();
        v->addWidget(betrag(tr2s("Summe der Kosten", "Total cost"), summe, {}, true));
        // Counts over all open loans, not only the three listed, so a loan hidden behind the "+"
        // line is still reported as due.
        const auto faellig = std::count_if(offen.cbegin(), offen.cend(), [&](const LeihEintrag* l) { return l->rueckgabeFaellig(jetzt); });
        if (faellig) {
            auto* l = label(QString::number(faellig) + tr2s(" zurück fällig", " due for return"), 12, true, modulRot());
            l->setObjectName(QStringLiteral("kachel-faellig"));
            v->addWidget(l);
        }
        v->addSpacing(7);
        for (const LeihEintrag* l : offen.mid(0, 3)) {
            auto* h = new QHBoxLayout;
            h->addWidget(eineZeile(l->was, 12.5), 1);
            if (l->zurueck) h->addWidget(label(_tag(*l->zurueck), 11, false, l->rueckgabeFaellig(jetzt) ? modulRot() : modulGrau()));
            v->addLayout(h);
        }
        if (offen.size() > 3) v->addWidget(mehr(offen.size() - 3));
    } else {
        // A type with no branch above shows the empty label, so a module of an unfamiliar type
        // still gets a tile.
        return ersetzeDurchLeer();
    }
    return w;
}

}  // namespace

namespace {

// A tile's rounded frame, filled, with a 1-unit border. Stroking an antialiased rounded
// outline costs the raster engine more than the rest of a tile, and the tiles of a
// board differ only in size: the corners come from one picture per colour pair, the
// straight parts are stretched from its middle row and column.
void rahmenMalen(QPainter& p, const QRect& r, const QColor& grund, const QColor& linie) {
    // Two corners of 12 and one unit between them give a picture of 25 x 25. Row and column 12 are
    // the ones stretched, and the right and lower corners begin at R + 1 = 13.
    constexpr int R = 12, S = 2 * R + 1;
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    if (r.width() < S || r.height() < S || !p.transform().isIdentity()) {
        // Scaled while pressed, or too small for the corners: the outline itself.
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath pfad;
        pfad.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), R, R);
        p.fillPath(pfad, grund);
        p.setPen(QPen(linie, 1));
        p.drawPath(pfad);
        return;
    }
    // Lives for the whole run and is shared by all tiles. It holds pixmaps and has no lock, so
    // this function may be called on the GUI thread only.
    static QHash<std::pair<quint64, int>, QPixmap> ecken;
    // The key joins both colours with their alpha, 32 bits each, and the pixel ratio in
    // hundredths, so 1.5 becomes 150. Hovered and resting frames thus get separate pictures, and
    // so do screens of different scale.
    const std::pair<quint64, int> key{(quint64(grund.rgba()) << 32) | linie.rgba(), int(dpr * 100)};
    auto it = ecken.find(key);
    if (it == ecken.end()) {
        // A plain limit against growth: past 64 pictures the whole cache is emptied and fills
        // again as frames are drawn. The iterator from the search above is not used after this;
        // insert gives a new one.
        if (ecken.size() > 64) ecken.clear();
        QPixmap bild(QSize(S, S) * dpr);
        bild.setDevicePixelRatio(dpr);
        bild.fill(Qt::transparent);
        QPainter bp(&bild);
        bp.setRenderHint(QPainter::Antialiasing);
        QPainterPath pfad;
        // Moved in by half a unit so that the 1-unit pen falls on whole pixels and is not cut off
        // at the edge of the picture.
        pfad.addRoundedRect(QRectF(0.5, 0.5, S - 1, S - 1), R, R);
        bp.fillPath(pfad, grund);
        bp.setPen(QPen(linie, 1));
        bp.drawPath(pfad);
        bp.end();
        it = ecken.insert(key, bild);
    }
    const QPixmap& e = *it;
    // The target is in the widget's units, the source in the pixmap's real pixels, hence the
    // factor dpr on the source alone.
    const auto teil = [&](QRectF ziel, QRectF quelle) {
        p.drawPixmap(ziel, e, QRectF(quelle.topLeft() * dpr, quelle.size() * dpr));
    };
    const qreal w = r.width(), h = r.height(), x = r.x(), y = r.y();
    // The nine parts meet without overlapping, which matters for translucent colours: a strip
    // painted twice would come out darker. For a tile 268 wide the top strip is one unit stretched
    // to 244.
    teil({x, y, R, R}, {0, 0, R, R});
    teil({x + w - R, y, R, R}, {R + 1, 0, R, R});
    teil({x, y + h - R, R, R}, {0, R + 1, R, R});
    teil({x + w - R, y + h - R, R, R}, {R + 1, R + 1, R, R});
    teil({x + R, y, w - 2 * R, R}, {R, 0, 1, R});
    teil({x + R, y + h - R, w - 2 * R, R}, {R, R + 1, 1, R});
    teil({x, y + R, R, h - 2 * R}, {0, R, R, 1});
    teil({x + w - R, y + R, R, h - 2 * R}, {R + 1, R, R, 1});
    p.fillRect(QRectF(x + R, y + R, w - 2 * R, h - 2 * R), grund);
}

}  // namespace

// One module on the board: a header band in the type's colour and a preview of the
// content; under the mouse two buttons, to the whiteboard and delete.
class ModulKachel : public Hoverable {
public:
    // fallback is the colour for types that have none of their own; it is kept because the colour
    // is worked out again at every update. The tap handler comes from the board and opens the
    // window.
    ModulKachel(AppState& s, const CustomModule& m, const QColor& fallback, std::function<void()> oeffnen)
        : s_(s), id_(m.id), fallback_(fallback) {
        setObjectName(QStringLiteral("kachel-") + m.id);
        setTap(std::move(oeffnen));
        setDruckSkala(0.995);
        setTreffer(Treffer::Flaeche);
        // 549 is two narrow tiles of 268 and the gap of 13 between them, so a wide tile lines up
        // with the pairs above and below. kachelnLegen() uses the same two widths for tiles not
        // built yet.
        setFixedWidth(m.type == u"table" || m.type == u"datasheet" ? 549 : 268);
        auto* v = new QVBoxLayout(this);
        // Leaves one unit free all round, where malen() draws the border; without it the header
        // band would cover the line.
        v->setContentsMargins(1, 1, 1, 1);
        v->setSpacing(0);
        kopf_ = new QWidget;
        kopf_->setAutoFillBackground(true);
        auto* h = new QHBoxLayout(kopf_);
        h->setContentsMargins(11, 8, 8, 8);
        icon_ = new QLabel;
        h->addWidget(icon_);
        titel_ = eineZeile(QString(), 13, {}, true);
        titel_->setObjectName(QStringLiteral("kachel-titel"));
        h->addWidget(titel_, 1);
        v->addWidget(kopf_);
        // The two header buttons show only under the pointer: made on the first hover.
        setGestalter([this](bool hover, bool) {
            // Called with each change of hover; only the first one with the pointer inside makes
            // the buttons, later ones just show and hide them. Most of a large board's tiles may
            // never need them.
            if (hover && !tafel_) knoepfeMachen();
            if (tafel_) tafel_->setVisible(hover), weg_->setVisible(hover);
            update();
        });
        // Comes last, because it writes into the header, the icon and the title and adds the
        // preview to the layout made above.
        aktualisieren(m);
    }

    // Brings header and preview to the module's present state. Tables, data sheets and budgets
    // take a short path when their shape is the same, so a keystroke in the open window does not
    // rebuild the tile behind it; everything else gets a new preview.
    void aktualisieren(const CustomModule& m) {
        ++aktualisiert_;
        farbe_ = modulTypFarbe(m.type, fallback_);
        QPalette p = kopf_->palette();
        p.setColor(QPalette::Window, mitAlpha(farbe_, 0.13));
        kopf_->setPalette(p);
        icon_->setPixmap(alsQIcon(_iconFor(m.type), farbe_, 14).pixmap(14, 14));
        titel_->setText(m.title.trimmed().isEmpty() ? tr2s("Ohne Titel", "Untitled") : m.title);
        // The tooltip belongs to a button that exists only after the first hover, and tafelTip()
        // does not check for that itself.
        if (tafel_) tafelTip();
        std::optional<VorschauTexte> neu = vorschauTexte(s_, m);
        // All of this must hold to reuse the labels: same form, same colour, as many labels as
        // texts and each label still alive. A table with column names but no filled row has header
        // texts and yet shows only the empty label, so the counts differ and it is rebuilt.
        if (vorschau_ && neu && vorschauTexte_ && neu->form == vorschauTexte_->form && farbe_ == vorschauFarbe_ &&
            vorschauLabels_.size() == neu->texte.size() &&
            std::all_of(vorschauLabels_.cbegin(), vorschauLabels_.cend(), [](const QPointer<QLabel>& l) { return !l.isNull(); })) {
            // The same lines: only the texts that changed.
            for (qsizetype i = 0; i < neu->texte.size(); ++i)
                if (neu->texte[i] != vorschauTexte_->texte[i]) vorschauLabels_[i]->setText(neu->texte[i]);
            // The stored texts must follow the labels, or the next comparison would be made
            // against an outdated state.
            vorschauTexte_ = std::move(neu);
            return;
        }
        vorschauTexte_ = std::move(neu);
        vorschauFarbe_ = farbe_;
        // Emptied before vorschau() appends to it; old entries left in front would shift each
        // index.
        vorschauLabels_.clear();
        // The old preview is deleted only when the event loop gets to it, so it is hidden first
        // and takes no room in the layout beside its successor.
        if (vorschau_) vorschau_->hide(), vorschau_->deleteLater();
        vorschau_ = vorschau(s_, m, farbe_, &vorschauLabels_);
        // Clicks and hover pass through the preview to the tile, so a press anywhere on it opens
        // the module.
        vorschau_->setAttribute(Qt::WA_TransparentForMouseEvents);
        static_cast<QVBoxLayout*>(layout())->addWidget(vorschau_);
    }
    int aktualisiert() const { return aktualisiert_; }

private:
    // Called once, on the first hover. It has to set both tafel_ and weg_, because the hover
    // handler tests only tafel_ before it uses the two.
    void knoepfeMachen() {
        auto* h = static_cast<QHBoxLayout*>(kopf_->layout());
        tafel_ = iconKnopf(kDashboard, modulGrau(), 16, QString(), [this] {
            // The message appears only if the operation reports success; otherwise the click has
            // no visible answer here.
            if (mOps::modulAufsWhiteboard(s_, id_))
                hinweisZeigen(this, tr2s("Liegt jetzt auf dem Whiteboard dieses Gewerks.", "Now on this department's whiteboard."));
        });
        tafel_->setObjectName(QStringLiteral("kachel-aufs-whiteboard-") + id_);
        h->addWidget(tafel_);
        weg_ = new DeleteButton([this] { mOps::deleteCustomModule(s_, id_); }, tr2s("Modul löschen", "Delete module"), 16);
        weg_->setObjectName(QStringLiteral("kachel-loeschen"));
        h->addWidget(weg_);
        tafelTip();
    }
    // Needs tafel_ to be set. The state is asked anew each time, since the module can be put on or
    // taken off the whiteboard from elsewhere.
    void tafelTip() {
        const bool drauf = mOps::modulAufDemWhiteboard(s_, id_);
        tafel_->setToolTip(drauf ? tr2s("Auf dem Whiteboard", "On the whiteboard") : tr2s("Aufs Whiteboard", "To the whiteboard"));
    }

protected:
    void malen(QPainter& p) override {
        // Only colours change under the pointer, not sizes, so hovering asks for a repaint but no
        // new layout.
        rahmenMalen(p, rect(), palette().color(QPalette::Base), istHovered() ? mitAlpha(farbe_, 0.55) : QColor(128, 128, 128, 70));
    }

private:
    AppState& s_;
    // The id rather than a pointer, as the state's modules can move or vanish between two notices.
    QString id_;
    QColor fallback_;
    QColor farbe_;
    QWidget* kopf_;
    QLabel* icon_;
    QLabel* titel_;
    // Null until the pointer has been over the tile once, like weg_ below.
    QToolButton* tafel_ = nullptr;
    DeleteButton* weg_ = nullptr;
    QWidget* vorschau_ = nullptr;
    // Describes the preview now on screen, together with the labels and the colour below. The
    // three are renewed together whenever the preview is rebuilt; out of step, texts would be
    // written into the wrong labels.
    std::optional<VorschauTexte> vorschauTexte_;
    // Guarded pointers, so a label destroyed with its preview reads as null and the update falls
    // back to a rebuild.
    QList<QPointer<QLabel>> vorschauLabels_;
    QColor vorschauFarbe_;
    // Counts the calls of aktualisieren, the one from the constructor included, so a fresh tile
    // stands at 1.
    int aktualisiert_ = 0;
};

// ---- The tile window ----------------------------------------------------------------------

namespace {

// Asks for a template name; nothing when cancelled.
std::optional<QString> vorlagenName(QWidget* kontext, const QString& titel) {
    // Lives on the stack and runs its own event loop in exec(), so the state may change while it
    // is open; callers must look up their module again afterwards or use only the id.
    QDialog d(kontext->window());
    d.setObjectName(QStringLiteral("als-vorlage"));
    d.setWindowTitle(tr2s("Als Vorlage speichern", "Save as template"));
    auto* v = new QVBoxLayout(&d);
    v->addWidget(label(tr2s("Als Vorlage speichern", "Save as template"), 16, true));
    auto* feld = new QLineEdit(titel);
    feld->setObjectName(QStringLiteral("vorlage-name"));
    feld->setPlaceholderText(tr2s("Ohne Titel", "Untitled"));
    v->addWidget(feld);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    auto* abbrechen = new QPushButton(tr2s("Abbrechen", "Cancel"));
    abbrechen->setObjectName(QStringLiteral("vorlage-abbrechen"));
    auto* fertig = new QPushButton(tr2s("Fertig", "Done"));
    fertig->setObjectName(QStringLiteral("vorlage-fertig"));
    fertig->setStyleSheet(gefuelltStil(QColor(0x18, 0x5F, 0xA5), QStringLiteral("border-radius: 6px; padding: 4px 12px;")));
    QObject::connect(abbrechen, &QPushButton::clicked, &d, &QDialog::reject);
    QObject::connect(fertig, &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(feld, &QLineEdit::returnPressed, &d, &QDialog::accept);
    knoepfe->addWidget(abbrechen);
    knoepfe->addWidget(fertig);
    v->addLayout(knoepfe);
    feld->setFocus();
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    // The text as typed, possibly empty. An empty name is therefore different from a cancelled
    // dialog, which gives no value.
    return feld->text();
}

class KachelFenster : public QDialog {
public:
    KachelFenster(AppState& s, const CustomModule& m, const QColor& fallback, QWidget* hauptfenster)
        : QDialog(hauptfenster), s_(s), id_(m.id), haupt_(hauptfenster) {
        setObjectName(QStringLiteral("kachel-fenster"));
        // The window deletes itself on closing, so a pointer to it is good only while it is open;
        // kachelOeffnen() hands one out on these terms.
        setAttribute(Qt::WA_DeleteOnClose);
        const QColor farbe = modulTypFarbe(m.type, fallback);
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        auto* kopf = new QWidget;
        kopf_ = kopf;
        kopf->setAutoFillBackground(true);
        QPalette p = kopf->palette();
        p.setColor(QPalette::Window, mitAlpha(farbe, 0.13));
        kopf->setPalette(p);
        auto* h = new QHBoxLayout(kopf);
        auto* icon = new QLabel;
        icon->setPixmap(alsQIcon(_iconFor(m.type), farbe, 18).pixmap(18, 18));
        h->addWidget(icon);
        h->addSpacing(11);
        // The title field writes straight into the state; there is nothing to save when the window
        // closes, and "Done" only closes it.
        titel_ = new ModulFeld(m.title, ModulFeld::Art{.hint = tr2s("Ohne Titel", "Untitled"), .boxed = false, .pt = 16, .fett = true},
                               [this](const QString& t) { mOps::setCustomModuleTitle(s_, id_, t); });
        titel_->setObjectName(QStringLiteral("fenster-titel"));
        h->addWidget(titel_, 1);
        gross_ = iconKnopf(ic::fullscreen, modulGrau(), 18, tr2s("Größer anzeigen", "Show larger"), [this] { groesseWechseln(); });
        gross_->setObjectName(QStringLiteral("modul-gross"));
        h->addWidget(gross_);
        h->addWidget(iconKnopf(ic::close, modulGrau(), 19, tr2s("Fertig", "Done"), [this] { close(); }));
        v->addWidget(kopf);
        auto* rollen = new QScrollArea;
        rollen->setWidgetResizable(true);
        rollen->setFrameShape(QFrame::NoFrame);
        auto* innen = new QWidget;
        auto* iv = new QVBoxLayout(innen);
        iv->setContentsMargins(18, 16, 18, 8);
        // The view finds the module by its id and follows the state by itself; this window never
        // passes it new data.
        ansicht_ = new CustomModuleView(s_, id_, farbe, false);
        iv->addWidget(ansicht_);
        iv->addStretch();
        rollen->setWidget(innen);
        innen_ = innen;
        v->addWidget(rollen, 1);
        auto* linie = new QFrame;
        linie->setFrameShape(QFrame::HLine);
        linie_ = linie;
        v->addWidget(linie);
        auto* fuss = new QHBoxLayout;
        fuss_ = fuss;
        fuss->setContentsMargins(12, 8, 12, 8);
        auto* weg = new DeleteButton([this] {
            mOps::deleteCustomModule(s_, id_);
            close();
        }, tr2s("Modul löschen", "Delete module"), 16);
        weg->setObjectName(QStringLiteral("fenster-loeschen"));
        fuss->addWidget(weg);
        auto* vorlage = new PillButton(kBookmarkAdd, tr2s("Als Vorlage speichern", "Save as template"), [this] { _alsVorlage(); });
        vorlage->setObjectName(QStringLiteral("modul-als-vorlage"));
        fuss->addWidget(vorlage);
        tafel_ = new PillButton(kDashboard, QString(), [this] {
            // Relabels the button only when the module has really been put on the whiteboard, so
            // the label does not run ahead of the state.
            if (mOps::modulAufsWhiteboard(s_, id_)) {
                tafelKnopf();
                hinweisZeigen(this, tr2s("Liegt jetzt auf dem Whiteboard dieses Gewerks.", "Now on this department's whiteboard."));
            }
        });
        tafel_->setObjectName(QStringLiteral("modul-aufs-whiteboard"));
        fuss->addWidget(tafel_);
        fuss->addStretch();
        fuss->addSpacing(8);
        fuss->addWidget(new PillButton(ic::check, tr2s("Fertig", "Done"), [this] { close(); }));
        v->addLayout(fuss);
        // The button was made without a label; it gets one before the size is worked out, since
        // the footer is part of the height.
        tafelKnopf();
        // Reads the size hints of head, body, rule and footer, so all of them must be in place by
        // now.
        groesseSetzen();
        // A module deleted elsewhere closes its window; one that grew or shrank gives the
        // small window the height of its content again, once the body has built.
        connect(&s_, &AppState::changed, this, [this] {
            if (!mOps::_module(s_, id_)) return void(close());
            // The body follows the same signal, and the order of the receivers is not to be relied
            // on here, so the measuring waits for the next turn of the event loop. With this as
            // its context the timer is dropped if the window is destroyed before that.
            if (!gross_an_) QTimer::singleShot(0, this, [this] { hoeheAnpassen(); });
        });
    }

    // The height the small window's content asks for: head, body, rule and footer.
    int inhaltsHoehe() const {
        // Takes the hint of the widget inside the scroll area and not of the area, which would
        // give its own limited size instead of the height of the content.
        return kopf_->sizeHint().height() + innen_->sizeHint().height() + linie_->sizeHint().height() +
               fuss_->sizeHint().height();
    }

    void _alsVorlage() {
        const CustomModule* m = mOps::_module(s_, id_);
        if (!m) return;
        // The title is read only to fill the dialog's field. After the dialog, in whose event loop
        // the module may have changed or gone, only the id and the entered name are used.
        if (const auto name = vorlagenName(this, m->title)) mOps::saveModuleAsTemplate(s_, id_, *name);
    }

    bool gross() const { return gross_an_; }

private:
    void tafelKnopf() {
        const bool drauf = mOps::modulAufDemWhiteboard(s_, id_);
        tafel_->setLabel(drauf ? tr2s("Auf dem Whiteboard", "On the whiteboard") : tr2s("Aufs Whiteboard", "To the whiteboard"));
    }
    // The flag is turned first, because the icon, the tooltip and groesseSetzen() all read it.
    // Returning to small measures the content afresh rather than restoring the earlier size.
    void groesseWechseln() {
        gross_an_ = !gross_an_;
        gross_->setIcon(alsQIcon(gross_an_ ? ic::fullscreen_exit : ic::fullscreen, modulGrau(), 18));
        gross_->setToolTip(gross_an_ ? tr2s("Wieder kleiner", "Back to smaller") : tr2s("Größer anzeigen", "Show larger"));
        groesseSetzen();
    }
    // Large: the main window less 24 on every side. Small: at most 760 wide and 640 high,
    // and no higher than its content.
    int kleineHoehe(const QRect& h) const { return std::min({640, h.height() - 48, inhaltsHoehe()}); }
    void groesseSetzen() {
        // If the main window has gone, a fixed area of 1280 x 800 is used in its place, so there
        // is still a geometry to reckon with.
        const QRect h = haupt_ ? haupt_->window()->geometry() : QRect(0, 0, 1280, 800);
        if (gross_an_) {
            setGeometry(h.adjusted(24, 24, -24, -24));
        } else {
            // For a main window of 1000 x 700 the width is min(760, 920) = 760 and the height at
            // most min(640, 652) = 640, or less if the content needs less.
            const int b = std::min(760, h.width() - 80), hoehe = kleineHoehe(h);
            resize(b, hoehe);
            move(h.center() - QPoint(b / 2, hoehe / 2));
        }
    }
    // Changes only the height, so a width and a position chosen by the user stay as they are. The
    // large state is tested again here because the user may have switched to it while the timer
    // was waiting.
    void hoeheAnpassen() {
        if (gross_an_) return;
        const QRect h = haupt_ ? haupt_->window()->geometry() : QRect(0, 0, 1280, 800);
        const int hoehe = kleineHoehe(h);
        // Skips the resize when the height already fits, as it will after many of the edits that
        // lead here.
        if (hoehe != height()) resize(width(), hoehe);
    }

    AppState& s_;
    QString id_;
    // A guarded pointer that turns null when the main window is destroyed; groesseSetzen() and
    // hoeheAnpassen() test it.
    QPointer<QWidget> haupt_;
    ModulFeld* titel_;
    QToolButton* gross_;
    PillButton* tafel_;
    CustomModuleView* ansicht_;
    QWidget* kopf_ = nullptr;
    QWidget* innen_ = nullptr;
    QWidget* linie_ = nullptr;
    QLayout* fuss_ = nullptr;
    bool gross_an_ = false;
};

}  // namespace

// ---- The board ------------------------------------------------------------------------------

namespace {

// The drop area of the empty state and the drop tile: under the mouse in the colour.
class AblageFlaeche : public Hoverable {
public:
    // Used in two places, in the empty state and as the last tile of the board, both times with
    // dateienWaehlen() behind the tap, so the same area takes a click as well as a drop on the
    // board.
    AblageFlaeche(const QColor& farbe, std::function<void()> tap) : farbe_(farbe) {
        setTap(std::move(tap));
        setTreffer(Treffer::Flaeche);
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(16, 16, 16, 16);
        icon_ = new QLabel;
        icon_->setAlignment(Qt::AlignCenter);
        v->addWidget(icon_);
        titel_ = label(QString(), 12, true);
        zweisprachigText(titel_, QStringLiteral("Oder zieh Dateien hierher"), QStringLiteral("Or drag files here"));
        titel_->setAlignment(Qt::AlignCenter);
        v->addWidget(titel_);
        auto* text = label(QString(), 10, false, modulGrau());
        zweisprachigText(text, QStringLiteral("Tabellen, Textdokumente, PDF, Bilder, Ton und Video, auch mehrere auf einmal."),
                         QStringLiteral("Spreadsheets, documents, PDFs, images, audio and video, several at once, too."));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        v->addWidget(text);
        setGestalter([this](bool hover, bool) {
            icon_->setPixmap(alsQIcon(ic::file_download, hover ? farbe_ : modulGrau(), 24).pixmap(24, 24));
            QPalette p = titel_->palette();
            // Takes the colour from the current palette at each change, so after a switch between
            // light and dark the title is right again with the next hover.
            p.setColor(QPalette::WindowText, hover ? farbe_ : palette().color(QPalette::Text));
            titel_->setPalette(p);
            update();
        });
        icon_->setPixmap(alsQIcon(ic::file_download, modulGrau(), 24).pixmap(24, 24));
    }

protected:
    void malen(QPainter& p) override {
        p.setRenderHint(QPainter::Antialiasing);
        // One unit inwards, so that the 1.2 wide pen, which reaches 0.6 to either side of its
        // line, is not cut off at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setBrush(istHovered() ? mitAlpha(farbe_, 0.05) : QColor(Qt::transparent));
        QPen pen(istHovered() ? mitAlpha(farbe_, 0.6) : QColor(128, 128, 128, 90), 1.2, Qt::DashLine);
        p.setPen(pen);
        p.drawRoundedRect(r, 12, 12);
    }

private:
    QColor farbe_;
    QLabel* icon_;
    QLabel* titel_;
};

// The veil over the board while files are dragged over it.
class Schleier : public QWidget {
public:
    Schleier(const QColor& farbe, QWidget* parent) : QWidget(parent), farbe_(farbe) {
        setObjectName(QStringLiteral("modul-schleier"));
        // The veil lies over the whole board but takes no mouse events, so those go to what is
        // below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(10, 10, -10, -10);
        p.setBrush(mitAlpha(farbe_, 0.06));
        p.setPen(QPen(farbe_, 2));
        p.drawRoundedRect(r, 16, 16);
        // Icon, heading and explanation are placed from the centre: the icon from 60 to 20 above
        // it, the heading from 16 above to 10 below, the text from 14 below. On a small board they
        // stay together and do not spread.
        const QPointF m = r.center();
        zeichneIcon(p, QRectF(m.x() - 20, m.y() - 60, 40, 40), ic::file_download, farbe_, 36);
        QFont f = font();
        f.setPointSizeF(15);
        f.setBold(true);
        p.setFont(f);
        p.setPen(farbe_);
        p.drawText(QRectF(r.left(), m.y() - 16, r.width(), 26), Qt::AlignCenter, tr2s("Loslassen zum Ablegen", "Drop to add"));
        f.setPointSizeF(11);
        f.setBold(false);
        p.setFont(f);
        p.setPen(modulGrau());
        p.drawText(QRectF(r.left() + 20, m.y() + 14, r.width() - 40, 40), Qt::AlignCenter | Qt::TextWordWrap,
                   tr2s("Tabellen, Textdokumente, PDF, Bilder: Kulisso legt die passende Kachel an.",
                        "Spreadsheets, documents, PDFs, images: Kulisso creates the matching tile."));
    }

private:
    QColor farbe_;
};

// One kind of dropped file: the endings it takes in, the module type that receives it and the
// title of its tile in both languages. Several kinds may share a module type, so it is the title
// that keeps their tiles apart.
struct Sorte {
    const char* key;
    QStringList endungen;
    const char* typ;
    const char* de;
    const char* en;
};

// Built once and never changed, so the address of an entry stays good and serves as its identity
// in Ablage. The entry without endings has to remain last, because sorteVon() falls back on the
// last one.
const QList<Sorte>& sorten() {
    static const QList<Sorte> s = {
        {"bilder", {"png", "jpg", "jpeg", "heic", "gif", "webp", "bmp", "tiff"}, "photos", "Bilder", "Images"},
        {"pdf", {"pdf"}, "links", "PDFs", "PDFs"},
        {"tabellen", {"xlsx", "xls", "csv", "numbers", "ods"}, "links", "Tabellen", "Spreadsheets"},
        {"dokumente", {"docx", "doc", "pages", "odt", "rtf", "txt"}, "links", "Dokumente", "Documents"},
        {"medien", {"mp3", "wav", "aiff", "m4a", "flac", "mov", "mp4", "avi", "mkv"}, "links", "Ton & Video", "Audio & video"},
        {"sonstige", {}, "links", "Dateien", "Files"},
    };
    return s;
}

const Sorte& sorteVon(const QString& pfad) {
    const QString t = pfad.trimmed().toLower();
    // "Plan.v2.PDF" gives "pdf". Without a dot lastIndexOf returns -1, the whole text is taken as
    // the ending, and a name such as "readme" ends in the last kind.
    const QString e = t.mid(t.lastIndexOf(QLatin1Char('.')) + 1);
    for (const Sorte& s : sorten())
        if (s.endungen.contains(e)) return s;
    return sorten().last();
}

// Reuses a tile of this type with exactly this title, so a second drop of spreadsheets goes to the
// tile of the first. A tile the user has renamed is not found again, and a new one is made.
QString findeOderLege(AppState& s, const QString& gewerk, const QString& typ, const QString& titel) {
    for (const CustomModule* m : mOps::modulesForGewerk(s, gewerk))
        if (m->type == typ && m->title == titel) return m->id;
    const QString id = mOps::addCustomModule(s, gewerk, typ);
    mOps::setCustomModuleTitle(s, id, titel);
    mOps::entferneLeereModulZeilen(s, id);
    return id;
}

// The place of a tile not built yet: it takes room in the flow (a spacer would not).
class Platzhalter : public QSpacerItem {
public:
    // Fixed in both directions, so its hint stays exactly the size given; kachelnLegen() compares
    // these hints to see whether the gaps have changed.
    explicit Platzhalter(QSize g) : QSpacerItem(g.width(), g.height(), QSizePolicy::Fixed, QSizePolicy::Fixed) {}
    bool isEmpty() const override { return false; }
};

// One drop being handled: the kinds in first-seen order and where the work stands.
struct Ablage {
    // A plain pointer that is not checked: the state must outlive the whole drop, including the
    // reading on the worker pool.
    AppState* s;
    QString gewerk;
    QString antwort;
    QList<std::pair<const Sorte*, QStringList>> gruppen;
    // The place reached: the index of the group and of the next file in it. Both are moved on
    // before a file's work starts, so a step that is resumed later takes the following file.
    int gruppe = 0, datei = 0;
    // The id of the tile for the current group, found when its first file comes up and then used
    // for the whole group.
    QString ziel;
    int hinzugefuegt = 0;
    QStringList fehler;
    // The step that carries on the work. It holds a shared pointer to this very record, which
    // keeps the record alive between steps and has to be cut at the end.
    std::function<void()> weiter;
};

}  // namespace

CustomModulesBoard::CustomModulesBoard(AppState& s, QString gewerk, QColor farbe, QWidget* parent)
    : StandAnsicht(parent), s_(s), gewerk_(std::move(gewerk)), farbe_(farbe) {
    setObjectName(QStringLiteral("modul-brett"));
    setAcceptDrops(true);
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    auto* rollen = new QScrollArea;
    rollen_ = rollen;
    rollen->setWidgetResizable(true);
    rollen->setFrameShape(QFrame::NoFrame);
    inhalt_ = new QWidget;
    spalte_ = new QVBoxLayout(inhalt_);
    spalte_->setContentsMargins(16, 16, 16, 16);
    spalte_->setSpacing(16);
    rollen->setWidget(inhalt_);
    aussen->addWidget(rollen);
    // Scrolling only asks whether more tiles are needed; once all are built, nachBedarfBauen()
    // returns at once.
    connect(rollen->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { nachBedarfBauen(); });

    // The palette.
    auto* palette = new QFrame;
    palette->setObjectName(QStringLiteral("modul-palette"));
    palette->setFrameShape(QFrame::StyledPanel);
    auto* pv = new QVBoxLayout(palette);
    auto* kopf = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(alsQIcon(kDashboardCustomize, farbe_, 18).pixmap(18, 18));
    kopf->addWidget(icon);
    auto* hinzu = label(QString(), 13, true);
    zweisprachigText(hinzu, QStringLiteral("Modul hinzufügen"), QStringLiteral("Add module"));
    kopf->addWidget(hinzu, 1);
    auto* vorlagen = new QPushButton(alsQIcon(kBookmarks, modulGrau(), 16), QString());
    vorlagen->setObjectName(QStringLiteral("modul-vorlagen"));
    zweisprachigText(vorlagen, QStringLiteral("Vorlagen"), QStringLiteral("Templates"));
    zweisprachigTipp(vorlagen, QStringLiteral("Vorlagen"), QStringLiteral("Templates"));
    vorlagen->setFlat(true);
    connect(vorlagen, &QPushButton::clicked, this, [this, vorlagen] { vorlagenMenue(vorlagen); });
    kopf->addWidget(vorlagen);
    pv->addLayout(kopf);
    auto* knoepfe = new QWidget;
    knoepfe->setObjectName(QStringLiteral("modul-typen"));
    auto* fluss = new FliessLayout(knoepfe, 8, 8);
    // One button per module type the operations know, so a new type appears here without a change
    // to the board. Each handler has its own copy of the type.
    for (const QString& typ : mOps::modulTypen()) {
        auto* b = new ModulPlusKnopf(_iconFor(typ), QString(), farbe_, [this, typ] { mOps::addCustomModule(s_, gewerk_, typ); });
        zweisprachigLabel(b, customModuleArt(texteFuer(QStringLiteral("de"), QString()), typ),
                          customModuleArt(texteFuer(QStringLiteral("en"), QString()), typ));
        b->setObjectName(QStringLiteral("modul-neu-") + typ);
        fluss->addWidget(b);
    }
    tourAnchor(QStringLiteral("addModule"))->anheften(knoepfe);
    pv->addWidget(knoepfe);
    // The palette has to be the first item of the column: kachelnLegen() takes item 0 as its
    // height while the tiles have no position yet.
    spalte_->addWidget(palette);

    // The empty state.
    auto* leer = new QWidget;
    // kachelnLegen() finds this widget and the tile area below by their object names and uses them
    // unchecked, so the names must not change on one side alone.
    leer->setObjectName(QStringLiteral("modul-leer"));
    auto* lv = new QVBoxLayout(leer);
    auto* li = new QLabel;
    li->setPixmap(alsQIcon(kDashboardCustomize, modulGrau(), 36).pixmap(36, 36));
    li->setAlignment(Qt::AlignCenter);
    lv->addWidget(li);
    auto* lt = label(QString(), 15, true);
    zweisprachigText(lt, QStringLiteral("Noch keine eigenen Module"), QStringLiteral("No custom modules yet"));
    lt->setAlignment(Qt::AlignCenter);
    lv->addWidget(lt);
    auto* lz = label(QString(), 11, false, modulGrau());
    zweisprachigText(lz, QStringLiteral("Bau dir oben deine eigenen Tabellen, Listen, Notizen und Foto-Bereiche zusammen."),
                     QStringLiteral("Build your own tables, lists, notes and photo areas above."));
    lz->setAlignment(Qt::AlignCenter);
    lz->setWordWrap(true);
    lv->addWidget(lz);
    auto* flaeche = new AblageFlaeche(farbe_, [this] { dateienWaehlen(); });
    flaeche->setObjectName(QStringLiteral("modul-ablage-leer"));
    flaeche->setMaximumWidth(460);
    inEigeneReihe(lv, flaeche);
    spalte_->addWidget(leer);

    // The tiles.
    auto* kacheln = new QWidget;
    kacheln->setObjectName(QStringLiteral("modul-kacheln"));
    // Registers itself as the layout of kacheln. Its gap of 13 is written again in kachelnLegen(),
    // which works out the rows in advance; the two must be changed together.
    new FliessLayout(kacheln, 13, 13);
    spalte_->addWidget(kacheln);
    spalte_->addStretch();

    // Not part of a layout, so its geometry is set by hand in setzeZiehen() and in resizeEvent().
    schleier_ = new Schleier(farbe_, this);
    schleier_->hide();

    folgen(&s_, &AppState::changed, Aenderung::Produktion | Aenderung::Einstellungen | Aenderung::Auswahl);
}

// Takes any production change, whichever id it names, since modules may have been added, moved or
// removed. Which tiles are really refreshed is decided one by one in kachelnLegen().
bool CustomModulesBoard::betrifftMich(const Aenderung& a) const {
    return a.betrifft(Aenderung::Produktion | Aenderung::Einstellungen) || a.alles();
}

void CustomModulesBoard::aufbauen() { kachelnLegen(aenderung()); }

void CustomModulesBoard::nachBedarfBauen() {
    // legt_ stops a second run from inside the first: showing tiles and changing the layout can
    // resize the board or move the scroll bar, and both lead here. A hidden board waits until it
    // is shown and sized.
    if (alleGebaut_ || legt_ || !isVisible()) return;
    kachelnLegen(Aenderung());
}

// Matches the tiles to the department's modules. It reuses tiles by id, refreshes those the notice
// concerns, builds missing ones down to a limit, removes those left over, reserves room for the
// unbuilt ones, and changes the layout only if the resulting order or the gaps differ from what it
// has.
void CustomModulesBoard::kachelnLegen(const Aenderung& a) {
    legt_ = true;
    // Resets the flag on every way out, so an early return added later cannot leave the board
    // blocked for good.
    const auto fertig = qScopeGuard([this] { legt_ = false; });
    const QList<const CustomModule*> module = mOps::modulesForGewerk(s_, gewerk_);
    auto* leer = inhalt_->findChild<QWidget*>(QStringLiteral("modul-leer"));
    auto* kacheln = inhalt_->findChild<QWidget*>(QStringLiteral("modul-kacheln"));
    // The empty state and the tile area take turns, since each brings its own drop area.
    leer->setVisible(module.isEmpty());
    kacheln->setVisible(!module.isEmpty());
    auto* fluss = static_cast<FliessLayout*>(kacheln->layout());

    // How far down tiles are needed: to a quarter screen below the visible part. Before
    // the first layout the window's height stands for the visible part.
    const int sicht = std::max(rollen_->viewport()->height(), window()->height());
    // The top of the tile area within the scrolled content. Before the first layout it is put
    // together from the top margin, the palette's hint and one spacing.
    const int oben = kacheln->y() > 0 ? kacheln->y()
                                      : spalte_->contentsMargins().top() + spalte_->itemAt(0)->sizeHint().height() +
                                            spalte_->spacing();
    // The limit in the tile area's own coordinates. With the scroll at 0, a view of 800 and an
    // area starting at 150, it is 800 + 200 - 150 = 850.
    const int bis = rollen_->verticalScrollBar()->value() + sicht + sicht / 4 - oben;
    // The 32 is the column's left and right margin of 16 each. A tile area no wider than 100 is
    // taken as not laid out yet. The larger of the widths is used: more tiles to a row puts them
    // higher up, so an inexact width leads to tiles built too early rather than missing ones.
    const int breite = std::max(kacheln->width() > 100 ? kacheln->width() : 0,
                                std::max(rollen_->viewport()->width(), window()->width()) - 32);
    // The rows of the flow as the layout will lay them out, to know where a tile lands.
    int x = 0, zeileOben = 0, zeileHoehe = 0;
    const auto legen = [&](QWidget* w) {
        // As the layout sizes an item: the hint within the widget's fixed bounds.
        const QSize g = w->sizeHint().expandedTo(w->minimumSize()).boundedTo(w->maximumSize());
        // x is the width already used in the row, and the gap counts only between tiles. At a
        // width of 820, two narrow tiles reach 549 and a third would need 830, so it starts a new
        // row.
        const int neu = x ? x + 13 + g.width() : g.width();
        if (x && neu > breite) {
            // A row is as high as its highest tile, so the next one begins that much lower, and 13
            // more for the gap.
            zeileOben += zeileHoehe + 13;
            x = g.width();
            zeileHoehe = g.height();
        } else {
            x = neu;
            zeileHoehe = std::max(zeileHoehe, g.height());
        }
    };

    // Tiles are kept by module id; a notice rebuilds only the tiles it names.
    QHash<QString, ModulKachel*> alt;
    // Takes over only tiles that still exist; the stored pointers read as null for those already
    // destroyed.
    for (auto it = kacheln_.cbegin(); it != kacheln_.cend(); ++it)
        if (it.value()) alt.insert(it.key(), static_cast<ModulKachel*>(it.value().data()));
    kacheln_.clear();
    QList<QWidget*> folge;
    // Assumed until the loop below has to stop early. nachBedarfBauen() relies on it to end its
    // work.
    alleGebaut_ = true;
    qsizetype naechstes = 0;
    for (; naechstes < module.size(); ++naechstes) {
        const CustomModule* m = module[naechstes];
        // take() removes the tile from alt, so what remains there after the loop are the tiles
        // with no place on the board now.
        ModulKachel* k = alt.take(m->id);
        if (!k) {
            // A tile further down than that is built when the scroll comes near it.
            if (zeileOben > bis) {
                // The loop ends at the first tile not built, which keeps the built ones an
                // unbroken run from the top. A tile from before that comes later in the order is
                // therefore dropped below and built again when the scroll gets there.
                alleGebaut_ = false;
                break;
            }
            // The handler gets a copy of the id, as m points into the state and may not be valid
            // by the time of the click.
            const QString id = m->id;
            k = new ModulKachel(s_, *m, farbe_, [this, id] { kachelOeffnen(id); });
            k->setParent(kacheln);
        } else if (a.betrifft(Aenderung::Produktion, m->id) || a.betrifft(Aenderung::Einstellungen) ||
                   (m->type == u"budget" && a.betrifft(Aenderung::Produktion))) {
            // Apart from tiles named in the notice and changes of settings, this covers budget
            // tiles at any production change, because their figures come from the costs of the
            // whole department. The form comparison keeps that cheap.
            k->aktualisieren(*m);
        }
        // After the refresh, since new content can alter the height that the place of the
        // following rows depends on.
        legen(k);
        folge << k;
        kacheln_.insert(m->id, k);
    }
    // Deferred, because the deletion may have been started by a button on this very tile, whose
    // handler must be able to return first.
    for (ModulKachel* k : std::as_const(alt)) k->hide(), k->deleteLater();
    // Room for the tiles not built yet, each as high as the built tiles of its type are on
    // average, so the scroll bar shows the whole board from the first frame on and the
    // drop tile stands at its end.
    QList<QSize> platz;
    if (!alleGebaut_) {
        QHash<QString, std::pair<int, int>> hoehen;  // by type: sum and count of built tiles
        std::pair<int, int> alle{0, 0};
        for (qsizetype i = 0; i < naechstes; ++i) {
            // A tile laid out already has its height; a new one its hint.
            const QWidget* k = folge[i];
            // The real height if the tile is on screen; otherwise the height for its fixed width
            // if it depends on the width, or else its hint within the maximum size.
            const int h = k->testAttribute(Qt::WA_WState_Visible) && k->height() > 0 ? k->height()
                          : k->hasHeightForWidth() ? k->heightForWidth(k->minimumWidth())
                                                   : k->sizeHint().boundedTo(k->maximumSize()).height();
            auto& t = hoehen[module[i]->type];
            t.first += h, ++t.second, alle.first += h, ++alle.second;
        }
        for (qsizetype i = naechstes; i < module.size(); ++i) {
            // A type with no built tile yet takes the average over all types, and 200 if nothing
            // is built. With table tiles of 160 and 200 built, each unbuilt table reserves 549 x
            // 180.
            const auto t = hoehen.value(module[i]->type, alle);
            const bool breit = module[i]->type == u"table" || module[i]->type == u"datasheet";
            platz << QSize(breit ? 549 : 268, t.second ? t.first / t.second : 200);
        }
    }
    // There is one drop tile, made on the first run and then moved along to the end; it is not in
    // kacheln_, so the clean-up above never meets it.
    QWidget* ablage = kacheln->findChild<QWidget*>(QStringLiteral("modul-ablage"), Qt::FindDirectChildrenOnly);
    if (!ablage) {
        ablage = new AblageFlaeche(farbe_, [this] { dateienWaehlen(); });
        ablage->setObjectName(QStringLiteral("modul-ablage"));
        ablage->setParent(kacheln);
        ablage->setFixedWidth(268);
        // The grid gives a row the height its tiles ask for, not what the wrapped text
        // needs at this width.
        ablage->setMinimumHeight(std::max(112, ablage->heightForWidth(268)));
    }
    // The layout follows the module order, the places kept for unbuilt tiles before the
    // drop tile.
    QList<QWidget*> bisher;
    QList<QSize> bisherPlatz;
    // Reads back what the layout now holds: items with a widget are tiles or the drop tile, those
    // without are gaps, and a gap's hint is the size it was made with.
    for (int i = 0; i < fluss->count(); ++i) {
        if (QWidget* w = fluss->itemAt(i)->widget()) bisher << w;
        else bisherPlatz << fluss->itemAt(i)->sizeHint();
    }
    folge << ablage;
    // With the same order and the same gaps the layout is left untouched, so an edit inside one
    // module moves nothing. Otherwise it is emptied and filled again; deleting a layout item does
    // not delete its widget.
    if (bisher != folge || bisherPlatz != platz) {
        while (QLayoutItem* i = fluss->takeAt(0)) delete i;
        for (QWidget* w : std::as_const(folge)) {
            if (w == ablage)
                for (const QSize& g : std::as_const(platz)) fluss->addItem(new Platzhalter(g));
            fluss->addWidget(w);
            w->show();
        }
    }
}

// Also sets the veil's geometry, so it covers the board whatever its size has become, and raises
// it above the scroll area.
void CustomModulesBoard::setzeZiehen(bool an) {
    ziehen_ = an;
    schleier_->setGeometry(rect());
    schleier_->setVisible(an);
    schleier_->raise();
}

// Keeps only the addresses that are local files; a link dragged from a browser gives an empty
// list, and so do missing data. The three drag handlers take an empty list as a reason to refuse.
static QStringList dateiPfade(const QMimeData* d) {
    QStringList r;
    if (!d || !d->hasUrls()) return r;
    for (const QUrl& u : d->urls())
        if (u.isLocalFile()) r << u.toLocalFile();
    return r;
}

void CustomModulesBoard::dragEnterEvent(QDragEnterEvent* e) {
    // A drag without a local file is refused at the start, so the veil does not promise a drop
    // that would do nothing.
    if (!isVisible() || dateiPfade(e->mimeData()).isEmpty()) return e->ignore();
    e->acceptProposedAction();
    setzeZiehen(true);
}

void CustomModulesBoard::dragMoveEvent(QDragMoveEvent* e) {
    if (dateiPfade(e->mimeData()).isEmpty()) return e->ignore();
    e->acceptProposedAction();
}

void CustomModulesBoard::dragLeaveEvent(QDragLeaveEvent*) { setzeZiehen(false); }

void CustomModulesBoard::dropEvent(QDropEvent* e) {
    // Comes first, so the veil goes away even when the drop is then refused.
    setzeZiehen(false);
    // The paths are copied out here, because the drop's data belong to the event and cannot be
    // read later in the timer.
    const QStringList pfade = dateiPfade(e->mimeData());
    if (pfade.isEmpty()) return e->ignore();
    e->acceptProposedAction();
    // The question is a dialog of its own: ask it after the drop has returned.
    QTimer::singleShot(0, this, [this, pfade] { dateienAblegen(pfade); });
}

void CustomModulesBoard::resizeEvent(QResizeEvent* e) {
    StandAnsicht::resizeEvent(e);
    schleier_->setGeometry(rect());
    // A taller or wider board may show places whose tiles are not built yet, without any
    // scrolling.
    nachBedarfBauen();
}

void CustomModulesBoard::dateienWaehlen() {
    // The file dialog runs its own event loop, in which the board can be destroyed; the guarded
    // pointer is tested before any member is used again. A board hidden in the meantime takes no
    // files either.
    QPointer<CustomModulesBoard> selbst(this);
    const QStringList pfade = QFileDialog::getOpenFileNames(window(), tr2s("Dateien wählen", "Choose files"));
    if (!selbst || pfade.isEmpty() || !isVisible()) return;
    dateienAblegen(pfade);
}

// Sorts the files into groups, asks once for the whole drop whether to link or copy, then works
// through them in steps. fertig, if given, is called on each way out: with nothing to do, after a
// cancel and at the end, which can be after this function has returned.
void CustomModulesBoard::dateienAblegen(const QStringList& alle, std::function<void()> fertig) {
    QStringList pfade;
    for (const QString& p : alle)
        if (!p.trimmed().isEmpty()) pfade << p;
    if (pfade.isEmpty()) {
        if (fertig) fertig();
        return;
    }
    // The question names the first file and gives the number of the others: for three files it
    // passes 2.
    const auto antwort = frageVerknuepfenOderKopieren(this, farbe_, mOps::basisName(pfade[0]), int(pfade.size()) - 1);
    if (!antwort) {
        if (fertig) fertig();
        return;
    }
    auto a = std::make_shared<Ablage>();
    a->s = &s_;
    a->gewerk = gewerk_;
    a->antwort = *antwort;
    for (const QString& p : pfade) {
        const Sorte* s = &sorteVon(p);
        // Kinds are compared by address, which works because sorteVon() returns references into
        // one lasting list. Dropping a.png, b.pdf and c.jpg gives the pictures a and c first, then
        // the PDF b.
        auto it = std::find_if(a->gruppen.begin(), a->gruppen.end(), [&](const auto& g) { return g.first == s; });
        if (it == a->gruppen.end()) a->gruppen.append({s, {p}});
        else it->second << p;
    }
    QPointer<CustomModulesBoard> selbst(this);
    const int gesamt = int(pfade.size());
    // The state outlives every board; the work goes on when the board has gone.
    a->weiter = [a, selbst, gesamt, fertig]() {
        AppState& s = *a->s;
        // Steps that finish at once go round the loop; one that has to wait returns, and its
        // callback calls weiter again. Only one file is in work at a time, so they arrive in a
        // tile in the order of the drop.
        while (a->gruppe < a->gruppen.size()) {
            const auto& [sorte, dateien] = a->gruppen[a->gruppe];
            // True only for a group's first file, so the tile is looked up or made once per group
            // and not before its turn.
            if (a->datei == 0)
                a->ziel = findeOderLege(s, a->gewerk, QString::fromLatin1(sorte->typ),
                                        tr2(QString::fromUtf8(sorte->de), QString::fromUtf8(sorte->en)));
            if (a->datei >= dateien.size()) {
                ++a->gruppe;
                a->datei = 0;
                continue;
            }
            // Taken as a copy with the index already moved on, because the callbacks run after
            // this step has returned.
            const QString pfad = dateien[a->datei++];
            // Stands before the test of the answer: pictures are read and stored in the module
            // whether linking or copying was chosen, since a photo tile holds image data and no
            // paths.
            if (QString::fromLatin1(sorte->key) == u"bilder") {
                // The reading runs on the picture pool, while the continuation is bound to the
                // state and runs in its thread. It does not depend on the board, which may be
                // closed by then.
                QtConcurrent::run(bildReihe(), [pfad] { return leseBildDatei(pfad); }).then(&s, [a, pfad](const std::optional<QByteArray>& b) {
                    AppState& st = *a->s;
                    if (b) {
                        mOps::addModulePhoto(st, a->ziel, fotoDatenUrl(pfad, *b, true));
                    } else {
                        // A picture that cannot be read goes to the files list as a link.
                        mOps::addModuleFileLink(st, findeOderLege(st, a->gewerk, QStringLiteral("links"),
                                                                  tr2s("Dateien", "Files")),
                                                pfad);
                    }
                    // Counts the picture in either case, as it has reached the board as a photo or
                    // as a link.
                    ++a->hinzugefuegt;
                    a->weiter();
                });
                return;
            }
            if (a->antwort == u"link") {
                mOps::addModuleFileLink(s, a->ziel, pfad);
                ++a->hinzugefuegt;
                continue;
            }
            // Copying reports back through the callback. A failure is noted with the file's name
            // and the reason, and the next file follows all the same, so one bad file does not end
            // the drop.
            mOps::addModuleFile(s, a->ziel, pfad, [a, pfad](const ModulDateiImport& e) {
                if (e.ok()) ++a->hinzugefuegt;
                else a->fehler << mOps::basisName(pfad) + QStringLiteral(" (") + e.fehler + QLatin1Char(')');
                a->weiter();
            });
            return;
        }
        // Only the messages need the board. The files have been taken in by now even if it has
        // gone, and fertig below is called either way.
        if (selbst) {
            for (const QString& f : std::as_const(a->fehler))
                hinweisZeigen(selbst, tr2s("Datei konnte nicht kopiert werden: ", "Could not copy the file: ") + f, 4000);
            // Keeps "0 files added" from appearing after the errors when nothing could be copied.
            // With two of three files copied, the one error and the count of 2 both appear.
            if (a->hinzugefuegt > 0 || a->fehler.isEmpty())
                hinweisZeigen(selbst,
                       AppLocalizations::of(selbst).anzahl(a->hinzugefuegt, QStringLiteral("%1 Datei abgelegt"),
                                                           QStringLiteral("%1 Dateien abgelegt"), QStringLiteral("%1 file added"),
                                                           QStringLiteral("%1 files added")),
                       2000);
        }
        Q_UNUSED(gesamt);
        if (fertig) fertig();
        // Has to stay the last statement: it destroys the function now running together with its
        // captures, so neither a, selbst nor fertig may be used after it. Without it the record
        // would hold itself for ever.
        a->weiter = nullptr;  // breaks the cycle of the shared state and its step
    };
    // The first step runs here at once. If the drop holds only links, all of it is done before
    // this call returns.
    a->weiter();
}

void CustomModulesBoard::vorlagenMenue(QWidget* knopf) {
    auto* menue = new QMenu(this);
    menue->setObjectName(QStringLiteral("vorlagen-menue"));
    // Each opening makes a new menu, which deletes itself on closing, so the list always shows the
    // templates of the moment.
    menue->setAttribute(Qt::WA_DeleteOnClose);
    const QList<ModulVorlage> vorlagen = mOps::moduleTemplates(s_);
    if (vorlagen.isEmpty()) {
        menue->addAction(tr2s("Noch keine Vorlagen", "No templates yet"))->setEnabled(false);
    } else {
        menue->addAction(tr2s("VORLAGE EINFÜGEN", "INSERT TEMPLATE"))->setEnabled(false);
        for (const ModulVorlage& v : vorlagen) {
            auto* zeile = new QWidget;
            zeile->setObjectName(QStringLiteral("vorlage-") + v.id);
            auto* h = new QHBoxLayout(zeile);
            h->setContentsMargins(10, 4, 6, 4);
            auto* icon = new QLabel;
            icon->setPixmap(alsQIcon(_iconFor(v.type), farbe_, 16).pixmap(16, 16));
            h->addWidget(icon);
            auto* name = new QPushButton(v.name);
            name->setObjectName(QStringLiteral("vorlage-einfuegen"));
            name->setFlat(true);
            name->setStyleSheet(QStringLiteral("text-align: left;"));
            h->addWidget(name, 1);
            // The button gets an empty action, because its real one below also needs the menu in
            // order to close it.
            auto* weg = iconKnopf(ic::close, modulGrau(), 12, QString(), [] {});
            weg->setObjectName(QStringLiteral("vorlage-weg"));
            h->addWidget(weg);
            // Copied for the handlers, since the list of templates is local and the menu stays
            // open after this function has returned.
            const QString id = v.id;
            connect(name, &QPushButton::clicked, this, [this, menue, id] {
                // A widget inside a menu does not close it when clicked, as a plain entry would.
                // The deletion that follows the closing is deferred, so the button survives its
                // own handler.
                menue->close();
                mOps::insertModuleFromTemplate(s_, id, gewerk_);
            });
            connect(weg, &QToolButton::clicked, this, [this, menue, id] {
                menue->close();
                mOps::deleteModuleTemplate(s_, id);
            });
            auto* aktion = new QWidgetAction(menue);
            // The action takes over the row, so it is deleted along with the menu.
            aktion->setDefaultWidget(zeile);
            menue->addAction(aktion);
        }
    }
    // popup() returns at once and does not wait for a choice, which is why the menu lives on the
    // heap and the handlers carry copies.
    menue->popup(knopf->mapToGlobal(QPoint(0, knopf->height())));
}

// Looks the module up at the moment of the click and returns null if it has gone. Otherwise it
// returns the open window, a pointer that is good only until the window closes.
QWidget* CustomModulesBoard::kachelOeffnen(const QString& moduleId) {
    const CustomModule* m = mOps::_module(s_, moduleId);
    if (!m) return nullptr;
    auto* d = new KachelFenster(s_, *m, farbe_, window());
    // A rebuild after the window closes, so the board shows the module's final state; it is tied
    // to the board and falls away if the board goes first.
    connect(d, &QDialog::finished, this, [this] { neuAufbauen(); });
    // open() makes the window modal to the main window without blocking here, so the tile's click
    // handler returns before any editing starts.
    d->open();
    return d;
}

}  // namespace kulisso
