/*
 * Builds the editable body of a custom module: koerperFuer picks a widget class from the module's
 * type, and zeigen() then brings that widget in line with a CustomModule. The bodies with rows or
 * tiles remember the structure they last showed and call neu() to lay out fresh widgets only when
 * it changed; otherwise zeigen() just sets values, so a field being typed in keeps its focus.
 * Edits go through callbacks into AppState by module id, not into the CustomModule that was passed
 * in. The checklist, budget and rental bodies also listen to AppState::changed and show themselves
 * again; the others rely on their owner calling zeigen().
 */
#include "views/module/modul_koerper.h"

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "models/custom_module.h"
#include "providers/app_state.h"
#include "providers/module/app_state_module_ops.h"
#include "providers/tafel/app_state_tafel_ops.h"
#include "utils/dateien/bild_lesen.h"
#include "utils/dateien/extern_oeffnen.h"
#include "utils/dateien/speichern.h"
#include "utils/host/zustellen.h"
#include "views/programm/desktop_oeffnen.h"
#include "views/anordnung/fliess_layout.h"
#include "views/dialoge/hinweise.h"
#include "views/knoepfe/knoepfe.h"
#include "views/module/modul_vokabular.h"
#include "views/module/datei_vorschau.h"
#include "views/module/kosten_ansichten.h"
#include "views/module/modul_bilder.h"
#include "views/module/modul_felder.h"
#include "views/module/modul_stil.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace kulisso {

namespace mOps = AppStateModuleOps;

namespace {



// Makes a label without a parent; the layout it is added to gives it one. An invalid colour, the
// default, leaves the palette alone, so the text follows the theme.
QLabel* ktext(const QString& t, qreal pt, const QColor& farbe = {}, bool fett = false) {
    auto* l = new QLabel(t);
    QFont f = l->font();
    f.setPointSizeF(pt);
    f.setBold(fett);
    l->setFont(f);
    if (farbe.isValid()) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, farbe);
        l->setPalette(p);
    }
    return l;
}

// Takes every item out of a layout and deletes its widgets. A field that has the focus
// loses it first, so the focus does not move on into a field of another row.
void leeren(QLayout* l) {
    // Looks only at widgets that sit directly in this layout, or hold the focus inside them. Focus
    // in a nested layout is caught when the recursion below reaches that layout.
    if (QWidget* fokus = QApplication::focusWidget())
        for (int k = 0; k < l->count(); ++k)
            if (QWidget* w = l->itemAt(k)->widget(); w && (w == fokus || w->isAncestorOf(fokus))) fokus->clearFocus();
    while (QLayoutItem* i = l->takeAt(0)) {
        // deleteLater, not delete: a rebuild can start from a click on one of these very widgets,
        // such as a row's delete button, whose handler is then still running. Hiding at once keeps
        // the old widget from showing next to the new ones until the event loop deletes it.
        if (QWidget* w = i->widget()) w->deleteLater(), w->hide();
        // A nested layout has to be emptied before it goes, because deleting a QLayout leaves the
        // widgets it managed alive as children of the body.
        if (QLayout* k = i->layout()) leeren(k);  // the item is that layout: deleted below
        delete i;
    }
}

// Shorthand for the usual one-line field: 13 pt, not bold, reporting at each keystroke. Fields
// that need another size or report only on leaving build their ModulFeld directly.
ModulFeld* feld(const QString& wert, const QString& hint, std::function<void(const QString&)> aenderung,
                bool boxed = true) {
    return new ModulFeld(wert, ModulFeld::Art{.hint = hint, .boxed = boxed}, std::move(aenderung));
}

// Rows of texts bound to their positions. A field's writes go into its row as the body
// saw it; `veraltet` tells when the stored rows no longer are what the fields stand
// for, so the body lays out anew and a field being typed in never writes into a row
// that moved up into its place.
struct ZeilenBild {
    // The cell texts as last shown, plus whatever the fields have written since then.
    QList<QStringList> zeilen;
    // No real column count is -1, so the first veraltet() is true and the first zeigen() lays the
    // body out, even for a module without rows.
    int spalten = -1;
    // The focused field's row and column; -1 when no field of the body has the focus.
    int fokusZeile = -1, fokusSpalte = -1;

    // Compares only as much as matters for the layout. A changed row or column count always
    // counts; beyond that only the focused row is checked, since setWert can refresh the others in
    // place. Example: the focus is in row 1, column 0, and the stored rows 1 and 2 swap places.
    // The counts match, but column 1 of row 1 now differs, so the result is true and the body is
    // rebuilt.
    bool veraltet(const QList<QStringList>& neu, int neueSpalten) const {
        if (neu.size() != zeilen.size() || neueSpalten != spalten) return true;
        // Without focus nobody is typing, so equal counts are enough to keep the widgets. The
        // check also guards the two index accesses below; both lists have the same size by now.
        if (fokusZeile < 0 || fokusZeile >= neu.size()) return false;
        const QStringList& a = zeilen[fokusZeile];
        const QStringList& b = neu[fokusZeile];
        // Runs to the longer of the two rows. value() yields an empty string past the end, so
        // {"a"} and {"a", ""} count as equal. The focused column is left out, as its text may
        // differ while the user types.
        for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
            if (i != fokusSpalte && a.value(i) != b.value(i)) return true;
        return false;
    }
    // Records a field's own write in the snapshot, so that the text does not look like a foreign
    // change once the focus has moved to another column of the same row. An unknown row is
    // ignored; a short row is padded, so writing "x" to column 2 of {"a"} gives {"a", "", "x"}.
    void geschrieben(int zeile, int spalte, const QString& t) {
        if (zeile < 0 || zeile >= zeilen.size()) return;
        QStringList& z = zeilen[zeile];
        while (z.size() <= spalte) z.append(QString());
        z[spalte] = t;
    }
};

// Which field of a raster has the focus: its row and column.
std::pair<int, int> fokusIn(const QList<QList<ModulFeld*>>& felder) {
    // Null entries are skipped and the first field being edited wins. The pair {-1, -1} is what
    // ZeilenBild takes as "no focus".
    for (int r = 0; r < felder.size(); ++r)
        for (int c = 0; c < felder[r].size(); ++c)
            if (felder[r][c] && felder[r][c]->wirdBearbeitet()) return {r, c};
    return {-1, -1};
}

// ---- Table and data sheet ------------------------------------------------------------

class TabellenKoerper : public ModulKoerper {
public:
    // One class serves both types. A data sheet has two fixed columns, no header and no row
    // checkboxes, whatever showRowDone says; a table takes its columns from the module. Nothing is
    // laid out until the first zeigen().
    TabellenKoerper(AppState& s, QString id, QColor akzent, bool showRowDone, bool datenblatt)
        : s_(s), id_(std::move(id)), akzent_(akzent), showRowDone_(showRowDone), datenblatt_(datenblatt) {
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setSpacing(6);
    }

    // The order matters: find the focus in the old fields, decide on a rebuild, and only then
    // fill. After the check felder_ has as many rows as m.rows, which is what makes the m.rows[r]
    // access below valid.
    void zeigen(const CustomModule& m) override {
        std::tie(bild_.fokusZeile, bild_.fokusSpalte) = fokusIn(felder_);
        const int spalten = datenblatt_ ? 2 : int(m.columns.size());
        if (bild_.veraltet(m.rows, spalten)) neu(m);
        for (int r = 0; r < felder_.size(); ++r)
            for (int c = 0; c < felder_[r].size(); ++c) felder_[r][c]->setWert(m.rows[r].value(c));
        // Renaming a column is no structural change, so the header text is set in place. For a
        // data sheet kopf_ is empty and the loop does nothing.
        for (int c = 0; c < kopf_.size(); ++c) kopf_[c]->setWert(m.columns.value(c));
        // haken_ is filled only for a table with row checkboxes. rowDone may be shorter than the
        // rows; a missing entry counts as open.
        for (int r = 0; r < haken_.size(); ++r) {
            const bool erledigt = m.rowDone.value(r, false);
            haken_[r]->setIcon(alsQIcon(erledigt ? ic::check_box : ic::check_box_outline_blank,
                                        erledigt ? akzent_ : modulGrau(), 20));
            haken_[r]->setToolTip(erledigt ? QStringLiteral("Als offen markieren") : QStringLiteral("Als erledigt abhaken"));
        }
        // Taken over last, because veraltet() above needs the previous state to compare with.
        bild_.zeilen = m.rows;
        bild_.spalten = spalten;
    }

    const QList<QList<ModulFeld*>>& felder() const { return felder_; }

private:
    // The snapshot is updated before the state, so a zeigen() that the state change sets off
    // already finds the new text in it.
    void schreibe(int r, int c, const QString& t) {
        bild_.geschrieben(r, c, t);
        mOps::setModuleCell(s_, id_, r, c, t);
    }

    // Lays out all rows anew. The callbacks made here capture plain row and column numbers, which
    // hold only as long as the structure does; that is why zeigen() has to come here whenever a
    // row or column is added or removed.
    void neu(const CustomModule& m) {
        ++neuAufbauten_;
        leeren(layout_);
        felder_.clear();
        kopf_.clear();
        haken_.clear();
        const int spalten = datenblatt_ ? 2 : int(m.columns.size());
        if (!datenblatt_) {
            auto* kopf = new QHBoxLayout;
            kopf->setSpacing(8);
            // Leaves room for the 30 px checkbox at the start of each row, so that the headings
            // stand above their columns.
            if (showRowDone_) kopf->addSpacing(30);
            for (int c = 0; c < spalten; ++c) {
                auto* zelle = new QHBoxLayout;
                auto* f = new ModulFeld(m.columns[c], ModulFeld::Art{.hint = tr2s("SPALTE", "COLUMN"), .boxed = false,
                                                                      .pt = 11, .fett = true},
                                        [this, c](const QString& t) { mOps::setModuleColumnName(s_, id_, c, t); });
                kopf_ << f;
                zelle->addWidget(f, 1);
                // A column can be removed only while there are at least two, so the interface
                // never takes away the last one.
                if (spalten >= 2)
                    zelle->addWidget(iconKnopf(ic::close, modulGrau(), 12, QString(),
                                               [this, c] { mOps::removeModuleColumn(s_, id_, c); }));
                kopf->addLayout(zelle, 1);
            }
            auto* plus = iconKnopf(ic::add, akzent_, 16, tr2s("Spalte hinzufügen", "Add column"),
                                   [this] { mOps::addModuleColumn(s_, id_); });
            plus->setObjectName(QStringLiteral("spalte-plus"));
            // The same 34 px as the delete button at the end of a table row; otherwise the
            // stretched columns of header and rows would have different widths.
            plus->setFixedWidth(34);
            kopf->addWidget(plus);
            layout_->addLayout(kopf);
            auto* linie = new QFrame;
            linie->setFrameShape(QFrame::HLine);
            layout_->addWidget(linie);
        }
        for (int r = 0; r < m.rows.size(); ++r) {
            auto* zeile = new QHBoxLayout;
            zeile->setSpacing(8);
            if (showRowDone_ && !datenblatt_) {
                // Starts out unticked in every case; zeigen() sets the true icon and tooltip right
                // after the rebuild. The click only toggles the state and does not touch the icon
                // itself.
                auto* h = iconKnopf(ic::check_box_outline_blank, modulGrau(), 20, QString(),
                                    [this, r] { mOps::toggleModuleRowDone(s_, id_, r); });
                h->setObjectName(QStringLiteral("zeile-erledigt"));
                h->setFixedWidth(30);
                haken_ << h;
                zeile->addWidget(h);
            }
            QList<ModulFeld*> reihe;
            for (int c = 0; c < spalten; ++c) {
                const QString hint = !datenblatt_ ? QString() : c == 0 ? tr2s("Feld …", "Field …") : tr2s("Wert …", "Value …");
                // value(c) copes with rows that have fewer cells than the module has columns: the
                // field is empty, and typing in it goes through schreibe() with its column number.
                auto* f = feld(m.rows[r].value(c), hint, [this, r, c](const QString& t) { schreibe(r, c, t); });
                // In a data sheet the first column holds the name of the field at a fixed 170 px
                // and no stretch, so the value column gets the remaining width. Table columns
                // share the width equally.
                if (datenblatt_ && c == 0) f->setFixedWidth(170);
                zeile->addWidget(f, datenblatt_ && c == 0 ? 0 : 1);
                reihe << f;
            }
            felder_ << reihe;
            // The two kinds of button are different classes, so one branch is cast to QWidget* to
            // give the conditional expression a common type.
            QWidget* weg = datenblatt_
                               ? static_cast<QWidget*>(new DeleteButton([this, r] { mOps::removeModuleRow(s_, id_, r); },
                                                                        tr2s("Zeile löschen", "Delete row"), 16))
                               : iconKnopf(Icon{0xe15d}, modulGrau(), 16, tr2s("Zeile löschen", "Delete row"),
                                           [this, r] { mOps::removeModuleRow(s_, id_, r); });
            weg->setObjectName(QStringLiteral("zeile-loeschen"));
            if (!datenblatt_) weg->setFixedWidth(34);
            zeile->addWidget(weg);
            layout_->addLayout(zeile);
        }
        layout_->addSpacing(2);
        auto* plus = new ModulPlusKnopf(ic::add, datenblatt_ ? tr2s("Feld", "Field") : tr2s("Zeile", "Row"), akzent_,
                                        [this] { mOps::addModuleRow(s_, id_); });
        plus->setObjectName(QStringLiteral("zeile-plus"));
        layout_->addWidget(plus, 0, Qt::AlignLeft);
    }

    AppState& s_;
    QString id_;
    QColor akzent_;
    bool showRowDone_;
    bool datenblatt_;
    QVBoxLayout* layout_;
    ZeilenBild bild_;
    QList<QList<ModulFeld*>> felder_;
    QList<ModulFeld*> kopf_;
    QList<QToolButton*> haken_;
};

// ---- Note ----------------------------------------------------------------------------

class NotizKoerper : public ModulKoerper {
public:
    // The callback holds the AppState by reference and the id by copy, so the state has to outlive
    // this widget. The field stays the same for the body's whole life; with a single value there
    // is no structure to compare and no rebuild.
    NotizKoerper(AppState& s, const QString& id) {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        feld_ = new ModulFeld(QString(), ModulFeld::Art{.hint = tr2s("Notiz …", "Note …"), .mehrzeilig = true, .minZeilen = 3},
                              [&s, id](const QString& t) { mOps::setModuleNote(s, id, t); });
        l->addWidget(feld_);
    }
    // Can run after each keystroke without harm, as setWert does not replace the text while the
    // user is typing in the field.
    void zeigen(const CustomModule& m) override { feld_->setWert(m.text); }

private:
    ModulFeld* feld_;
};

// ---- Links and files -------------------------------------------------------------------

class LinksKoerper : public ModulKoerper {
public:
    // Rows live in a layout of their own, zeilen_. neu() empties only that one, so the add buttons
    // and the hint created here survive each rebuild.
    LinksKoerper(AppState& s, QString id, QColor akzent) : s_(s), id_(std::move(id)), akzent_(akzent) {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(6);
        zeilen_ = new QVBoxLayout;
        zeilen_->setSpacing(6);
        l->addLayout(zeilen_);
        auto* knoepfe = new QHBoxLayout;
        auto* plus = new ModulPlusKnopf(ic::add, tr2s("Link / Pfad", "Link / path"), akzent_,
                                        [this] { mOps::addModuleRow(s_, id_); });
        plus->setObjectName(QStringLiteral("link-plus"));
        auto* datei = new ModulPlusKnopf(Icon{0xe9fc}, tr2s("Datei wählen…", "Choose a file…"), akzent_, [this] { _pickFile(); });
        datei->setObjectName(QStringLiteral("datei-waehlen"));
        knoepfe->addWidget(plus);
        knoepfe->addWidget(datei);
        knoepfe->addStretch();
        l->addLayout(knoepfe);
        auto* hinweis = ktext(tr2s("Beim Wählen einer Datei fragt Kulisso: verknüpfen (Original bleibt am Ort) oder in die "
                                "Produktion kopieren.",
                                "When you pick a file Kulisso asks: link it (the original stays put) or copy it into the "
                                "production."),
                             10, modulGrau());
        hinweis->setWordWrap(true);
        l->addWidget(hinweis);
    }

    // A row is {title, path}, hence the fixed column count of 2. After the check zeilen, felder_
    // and m.rows have the same length, so zeileZeigen() can index all three by r.
    void zeigen(const CustomModule& m) override {
        std::tie(bild_.fokusZeile, bild_.fokusSpalte) = fokusIn(felder_);
        if (bild_.veraltet(m.rows, 2)) neu(m);
        for (int r = 0; r < zeilen.size(); ++r) zeileZeigen(r, m.rows[r]);
        bild_.zeilen = m.rows;
        bild_.spalten = 2;
    }

    // Hands one entry to the system; a failure shows while the body is still there.
    void _open(const QString& eintrag) {
        // Spaces are cut off only for opening; the stored text keeps them. An entry that is blank
        // after that does nothing.
        const QString t = eintrag.trimmed();
        if (t.isEmpty()) return;
        desktopOeffnen(this, t);
    }

    void _pickFile() {
        // Both dialogs below run their own event loop, in which this body can be deleted. The
        // QPointer turns null then, and it has to be tested before any member is used again.
        QPointer<LinksKoerper> selbst(this);
        const QString pfad = QFileDialog::getOpenFileName(window(), tr2s("Datei wählen", "Choose a file"));
        // Stops on cancel, when the body is gone, or when it is no longer visible. The test of
        // selbst comes before isVisible(), which would otherwise be called on a deleted object.
        if (pfad.isEmpty() || !selbst || !isVisible()) return;
        const auto antwort = _askLinkOrCopy(this, akzent_, mOps::basisName(pfad));
        if (!antwort || !selbst) return;
        // Only "link" stores the path as it is; any other answer leads to the copy below, and an
        // empty one (no choice) has already returned.
        if (*antwort == u"link") {
            mOps::addModuleFileLink(s_, id_, pfad);
            return;
        }
        // The callback owns copies of the pointer and the path, since it may run after this
        // function has returned and the body has gone. It reports failures only.
        mOps::addModuleFile(s_, id_, pfad, [selbst, pfad](const ModulDateiImport& e) {
            if (selbst && !e.ok())
                if (HinweisHost* h = HinweisHost::von(selbst))
                    h->zeigen(Hinweis{.text = tr2s("Datei konnte nicht kopiert werden: ", "Could not copy the file: ") +
                                              mOps::basisName(pfad) + QStringLiteral(" (") + e.fehler + QLatin1Char(')')});
        });
    }

private:
    // The widgets of one row that change after the rebuild. The pointers do not own anything:
    // leeren() deletes the widgets, and neu() then clears the list.
    struct Zeile {
        QHBoxLayout* layout = nullptr;
        QWidget* vorn = nullptr;
        QString vornFuer;  // the path the leading element was made for
        bool vornVorschau = false;
        QWidget* oeffnen = nullptr;
    };
    // Runs parallel to felder_: index r means the same row in both.
    QList<Zeile> zeilen;

    void neu(const CustomModule& m) {
        ++neuAufbauten_;
        leeren(zeilen_);
        zeilen.clear();
        felder_.clear();
        for (int r = 0; r < m.rows.size(); ++r) {
            Zeile z;
            z.layout = new QHBoxLayout;
            z.layout->setSpacing(8);
            // A placeholder without an object name. The missing name tells zeileZeigen() that the
            // real element is still to be made, even for an empty path, which would otherwise
            // equal the initial vornFuer.
            z.vorn = new QWidget;
            z.layout->addWidget(z.vorn, 0, Qt::AlignTop);
            auto* titel = feld(m.rows[r].value(0), tr2s("Titel …", "Title …"), [this, r](const QString& t) { schreibe(r, 0, t); });
            titel->setFixedWidth(172);
            auto* pfad = feld(m.rows[r].value(1), tr2s("Pfad / URL …", "Path / URL …"),
                              [this, r](const QString& t) { schreibe(r, 1, t); });
            z.layout->addWidget(titel, 0, Qt::AlignTop);
            z.layout->addWidget(pfad, 1, Qt::AlignTop);
            auto* oeffnen = new QPushButton(alsQIcon(Icon{0xe89e}, akzent_, 14), tr2s("Öffnen", "Open"));
            oeffnen->setObjectName(QStringLiteral("link-oeffnen"));
            oeffnen->setCursor(Qt::PointingHandCursor);
            // The path is looked up at the click rather than captured, so a path typed since the
            // rebuild is the one that opens. Should the row not exist, the chained value() calls
            // yield an empty string and _open returns.
            connect(oeffnen, &QPushButton::clicked, this, [this, r] { _open(bild_.zeilen.value(r).value(1)); });
            z.oeffnen = oeffnen;
            z.layout->addWidget(oeffnen, 0, Qt::AlignTop);
            auto* weg = new DeleteButton([this, r] { mOps::removeModuleRow(s_, id_, r); },
                                         tr2s("Eintrag löschen", "Delete entry"), 16);
            weg->setObjectName(QStringLiteral("eintrag-loeschen"));
            z.layout->addWidget(weg, 0, Qt::AlignTop);
            zeilen_->addLayout(z.layout);
            zeilen << z;
            felder_ << QList<ModulFeld*>{titel, pfad};
        }
    }

    // Brings one row up to date without rebuilding it. The leading element depends on the path and
    // is exchanged alone, so the path field next to it keeps its focus while the user types a
    // path.
    void zeileZeigen(int r, const QStringList& zeile) {
        felder_[r][0]->setWert(zeile.value(0));
        felder_[r][1]->setWert(zeile.value(1));
        Zeile& z = zeilen[r];
        const QString pfad = zeile.value(1);
        const bool leer = pfad.trimmed().isEmpty();
        // There is nothing to open without a path, so the button disappears; it returns with the
        // first character that is not a space.
        z.oeffnen->setVisible(!leer);
        const bool vorschau = DateiVorschauText::moeglich(pfad);
        // The element already fits this path. Without this test each zeigen() would create a new
        // preview, also when only the title changed.
        if (z.vornFuer == pfad && z.vorn->objectName() != QString()) return;
        QWidget* neu;
        if (vorschau) {
            neu = new DateiVorschau(pfad, QSizeF(54, 70), [this, r] { _open(bild_.zeilen.value(r).value(1)); });
            neu->setToolTip(tr2s("Öffnen", "Open"));
            neu->setObjectName(QStringLiteral("link-vorschau"));
        } else {
            // For an empty path the grey has an alpha of 102 out of 255, or 40 %, and the button
            // is disabled; its tooltip then asks for a path.
            const QColor farbe = leer ? QColor(128, 128, 128, 102) : modulGrau();
            auto* b = iconKnopf(_fileIcon(pfad), farbe, 17, leer ? QStringLiteral("Pfad / URL eingeben") : tr2s("Öffnen", "Open"),
                                [this, r] { _open(bild_.zeilen.value(r).value(1)); });
            b->setEnabled(!leer);
            b->setObjectName(QStringLiteral("link-icon"));
            neu = b;
        }
        z.layout->replaceWidget(z.vorn, neu);
        // Deleted later because this can happen while a click on the old element is still being
        // handled.
        z.vorn->deleteLater();
        z.vorn = neu;
        z.vornFuer = pfad;
    }

    void schreibe(int r, int c, const QString& t) {
        bild_.geschrieben(r, c, t);
        mOps::setModuleCell(s_, id_, r, c, t);
    }

    AppState& s_;
    QString id_;
    QColor akzent_;
    QVBoxLayout* zeilen_;
    ZeilenBild bild_;
    QList<QList<ModulFeld*>> felder_;
};

// ---- Checklist -----------------------------------------------------------------------

class CheckKoerper : public ModulKoerper {
public:
    // Unlike the table, this body subscribes to the state itself, filtered by its own module id.
    // Ticking an item or choosing a date therefore needs no direct update of the widgets: the
    // change comes back through zeigen().
    CheckKoerper(AppState& s, QString id, QColor akzent) : s_(s), id_(std::move(id)), akzent_(akzent) {
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setSpacing(4);
        // The body follows the state itself, also inside a dialog.
        connect(&s_, &AppState::changed, this, [this](const Aenderung& a) {
            if (a.betrifft(Aenderung::Produktion, id_))
                if (const CustomModule* m = mOps::_module(s_, id_)) zeigen(*m);
        });
    }

    // Reduces the items to rows of {text, person} for ZeilenBild. Tick and due date are left out
    // of the comparison because they are simply set again below and never call for new widgets.
    void zeigen(const CustomModule& m) override {
        const QDateTime jetzt = modulJetzt();
        QList<QStringList> bild;
        for (const CustomCheckItem& i : m.items) bild << QStringList{i.text, i.wer};
        std::tie(bild_.fokusZeile, bild_.fokusSpalte) = fokusIn(felder_);
        const bool breit = width() >= 520;
        // A new layout is due when the items no longer fit the fields or the width has crossed 520
        // px. breit_ has to be set before neu(), which reads it to choose between the one-line and
        // the two-line form.
        if (bild_.veraltet(bild, 2) || breit != breit_) {
            breit_ = breit;
            neu(m);
        }
        int erledigt = 0;
        for (int i = 0; i < m.items.size(); ++i) {
            const CustomCheckItem& it = m.items[i];
            // Adds 1 for a ticked item and 0 for an open one; three items with two ticked show "2
            // / 3" in the counter.
            erledigt += it.done;
            const bool ueber = it.ueberfaellig(jetzt);
            felder_[i][0]->setWert(it.text);
            felder_[i][0]->setGestrichen(it.done);
            felder_[i][1]->setWert(it.wer);
            // Done takes precedence over overdue: a ticked item shows the accent colour, an open
            // one that is overdue shows red, any other grey.
            haken_[i]->setIcon(alsQIcon(it.done ? ic::check_box : ic::check_box_outline_blank,
                                        it.done ? akzent_ : ueber ? modulRot() : modulGrau(), 20));
            tage_[i]->setzen(it.bis, ueber);
        }
        // The counter is hidden for an empty list, where it would read "0 / 0".
        zaehler_->setVisible(!m.items.isEmpty());
        zaehler_->setText(QString::number(erledigt) + QStringLiteral(" / ") + QString::number(m.items.size()) +
                          tr2s(" erledigt", " done"));
        bild_.zeilen = bild;
        bild_.spalten = 2;
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        ModulKoerper::resizeEvent(e);
        // Only crossing the limit matters: going from 600 to 530 px does nothing, from 530 to 510
        // px rebuilds into two lines. The module is fetched again from the state because the body
        // keeps no copy of it.
        if ((width() >= 520) != breit_)
            if (const CustomModule* m = mOps::_module(s_, id_)) zeigen(*m);
    }

private:
    // The contact names offered for the item's department, in contact order.
    QStringList kontaktNamen() const {
        QStringList r;
        const Production* p = s_.currentProduction();
        const CustomModule* m = mOps::_module(s_, id_);
        if (!p || !m) return r;
        // A contact without a department is offered in every department; names that are blank
        // after trimming are dropped. If the production or the module is gone, the list is empty.
        for (const Contact& c : p->contacts)
            if ((c.gewerk == m->gewerk || c.gewerk.isEmpty()) && !c.name.trimmed().isEmpty()) r << c.name.trimmed();
        return r;
    }

    // Shared by the text field and the contact menu. Column 1 is the person, matching the order in
    // which zeigen() builds its rows; the snapshot is written first, as with the item's text.
    void setzeWer(int i, const QString& wer) {
        bild_.geschrieben(i, 1, wer);
        mOps::modulAendern(s_, id_, [i, wer](CustomModule& m) {
            // The index was captured when the row was built, so it is checked against the list as
            // it stands at the time of the write.
            if (i < m.items.size()) m.items[i].wer = wer;
        });
    }

    // Creates the fields empty and the boxes unticked; zeigen() fills them right afterwards. The
    // counter is made anew as well, because it sits in layout_ and leeren() deletes it.
    void neu(const CustomModule& m) {
        ++neuAufbauten_;
        leeren(layout_);
        felder_.clear();
        haken_.clear();
        tage_.clear();
        zaehler_ = ktext(QString(), 10, modulGrau());
        layout_->addWidget(zaehler_);
        const QString vor = QStringLiteral("check-") + m.id + QLatin1Char('-');
        for (int i = 0; i < m.items.size(); ++i) {
            auto* haken = iconKnopf(ic::check_box_outline_blank, modulGrau(), 20, QString(),
                                    [this, i] { mOps::toggleModuleCheck(s_, id_, i); });
            haken->setObjectName(vor + QString::number(i) + QStringLiteral("-haken"));
            auto* t = feld(QString(), tr2s("Punkt …", "Item …"), [this, i](const QString& x) {
                bild_.geschrieben(i, 0, x);
                mOps::setModuleCheckText(s_, id_, i, x);
            });
            t->setObjectName(vor + QString::number(i) + QStringLiteral("-text"));
            auto* wer = feld(QString(), tr2s("Wer", "Who"), [this, i](const QString& x) { setzeWer(i, x); });
            wer->setObjectName(vor + QString::number(i) + QStringLiteral("-wer"));
            wer->setMaximumWidth(130);
            // The click action passed here is empty on purpose: the real handler needs the
            // finished button as the parent and anchor of its menu, so it is connected below.
            auto* kontakt = iconKnopf(Icon{0xf106}, modulGrau(), 16, tr2s("Aus den Kontakten", "From contacts"), [] {});
            kontakt->setObjectName(vor + QString::number(i) + QStringLiteral("-kontakt"));
            kontakt->setFixedSize(26, 26);
            connect(kontakt, &QToolButton::clicked, this, [this, i, kontakt] {
                QMenu menue(kontakt);
                const QStringList namen = kontaktNamen();
                // A disabled entry serves as a notice, so the click opens a menu with an
                // explanation instead of an empty one.
                if (namen.isEmpty())
                    menue.addAction(tr2s("In diesem Gewerk gibt es noch keine Kontakte.", "This department has no contacts yet."))
                        ->setEnabled(false);
                for (const QString& n : namen)
                    connect(menue.addAction(n), &QAction::triggered, this, [this, i, n] { setzeWer(i, n); });
                // Opens at the lower left corner of the button. exec() blocks until the menu
                // closes, which lets the menu live on the stack.
                menue.exec(kontakt->mapToGlobal(QPoint(0, kontakt->height())));
            });
            auto* tag = new TagFeld(std::nullopt,
                                    [this, i](std::optional<QDate> d) {
                                        // Dates bypass bild_, since the snapshot holds only the
                                        // two texts.
                                        mOps::modulAendern(s_, id_, [i, d](CustomModule& m) {
                                            if (i < m.items.size()) m.items[i].bis = d;
                                        });
                                    },
                                    false, akzent_);
            tag->setObjectName(vor + QString::number(i) + QStringLiteral("-bis"));
            auto* weg = new DeleteButton([this, i] { mOps::removeModuleCheckItem(s_, id_, i); }, QString(), 16);
            // From 520 px an item takes one line with fixed widths for person and date. Below that
            // the person, contact button and date move to a second line, indented by 28 px, so
            // that the text keeps enough room.
            if (breit_) {
                auto* z = new QHBoxLayout;
                z->setSpacing(0);
                z->addWidget(haken);
                z->addSpacing(8);
                z->addWidget(t, 1);
                z->addSpacing(6);
                wer->setFixedWidth(130);
                z->addWidget(wer);
                z->addWidget(kontakt);
                z->addSpacing(4);
                tag->setFixedWidth(96);
                z->addWidget(tag);
                z->addWidget(weg);
                layout_->addLayout(z);
            } else {
                auto* z1 = new QHBoxLayout;
                z1->addWidget(haken);
                z1->addSpacing(8);
                z1->addWidget(t, 1);
                z1->addWidget(weg);
                auto* z2 = new QHBoxLayout;
                z2->addSpacing(28);
                z2->addWidget(wer, 1);
                z2->addWidget(kontakt);
                z2->addSpacing(4);
                z2->addWidget(tag);
                layout_->addLayout(z1);
                layout_->addLayout(z2);
                layout_->addSpacing(6);
            }
            // The order must stay {text, person}: the position in this list is the column number
            // that fokusIn() reports and that geschrieben() is called with.
            felder_ << QList<ModulFeld*>{t, wer};
            haken_ << haken;
            tage_ << tag;
        }
        auto* plus = new QPushButton(alsQIcon(ic::add, akzent_, 14), tr2s("Punkt", "Item"));
        plus->setObjectName(QStringLiteral("check-plus"));
        plus->setFlat(true);
        connect(plus, &QPushButton::clicked, this, [this] { mOps::addModuleCheckItem(s_, id_); });
        layout_->addSpacing(4);
        layout_->addWidget(plus, 0, Qt::AlignLeft);
    }

    AppState& s_;
    QString id_;
    QColor akzent_;
    QVBoxLayout* layout_;
    bool breit_ = false;
    ZeilenBild bild_;
    QList<QList<ModulFeld*>> felder_;
    QList<QToolButton*> haken_;
    QList<TagFeld*> tage_;
    QLabel* zaehler_ = nullptr;
};

// ---- Photos --------------------------------------------------------------------------

class FotoKoerper : public ModulKoerper {
public:
    FotoKoerper(AppState& s, QString id, QColor akzent) : s_(s), id_(std::move(id)), akzent_(akzent) {
        flow_ = new FliessLayout(this, 10, 10);
    }

    // The list of picture data is the structure here. When a picture is added, removed or moved,
    // the tiles are built anew; a changed caption is only set into its field.
    void zeigen(const CustomModule& m) override {
        QStringList daten;
        for (const CustomPhoto& p : m.photos) daten << p.data;
        if (daten != daten_) {
            daten_ = daten;
            neu(m);
        }
        // daten_ now equals the data of m.photos, so there are as many caption fields as photos
        // and index i fits both.
        for (int i = 0; i < beschriftungen_.size(); ++i) beschriftungen_[i]->setWert(m.photos[i].caption);
    }

private:
    // The callbacks of a tile hold its index. Removing photo 0 of 3 shifts the others down, and
    // since the data list differs then, zeigen() replaces the tiles together with their old
    // indices.
    void neu(const CustomModule& m) {
        ++neuAufbauten_;
        leeren(flow_);
        beschriftungen_.clear();
        for (int i = 0; i < m.photos.size(); ++i) {
            auto* kachel = new QWidget;
            kachel->setFixedWidth(130);
            auto* v = new QVBoxLayout(kachel);
            v->setContentsMargins(0, 0, 0, 0);
            v->setSpacing(4);
            auto* bild = new ModulFoto(m.photos[i].data, QSize(130, 130));
            bild->setObjectName(QStringLiteral("foto-") + QString::number(i));
            const QString data = m.photos[i].data;
            const QString caption = m.photos[i].caption;
            bild->setTap([this, data, caption] { grossZeigen(data, caption); });
            // A child of the picture, not part of a layout, so it lies on top of it and is deleted
            // with it.
            auto* weg = new QToolButton(bild);
            weg->setObjectName(QStringLiteral("foto-weg"));
            weg->setIcon(alsQIcon(ic::close, Qt::white, 14));
            weg->setStyleSheet(QStringLiteral("QToolButton { background: rgba(0,0,0,140); border-radius: 11px; }"));
            weg->setFixedSize(22, 22);
            // 130 - 26 = 104 puts the 22 px button's right edge at 126, which leaves the same 4 px
            // margin as at the top.
            weg->move(130 - 26, 4);
            connect(weg, &QToolButton::clicked, this, [this, i] { mOps::removeModulePhoto(s_, id_, i); });
            v->addWidget(bild);
            auto* f = new ModulFeld(caption, ModulFeld::Art{.hint = tr2s("Beschriftung", "Caption"), .pt = 11},
                                    [this, i](const QString& t) { mOps::setModulePhotoCaption(s_, id_, i, t); });
            beschriftungen_ << f;
            v->addWidget(f);
            flow_->addWidget(kachel);
        }
        auto* plus = new ModulPlusKnopf(Icon{0xe439}, tr2s("Foto", "Photo"), akzent_, [this] { waehlen(); });
        plus->setObjectName(QStringLiteral("foto-plus"));
        plus->setFixedSize(130, 130);
        // The add tile belongs to the same flow and is therefore rebuilt with the photos; with no
        // photos it is the only tile.
        flow_->addWidget(plus);
    }

    void grossZeigen(const QString& data, const QString& caption) {
        // Asks for more pixels on a dense screen: a ratio of 2 gives a decoding size of 1200 ×
        // 1240. A ratio of zero or less falls back to 1.
        const QImage bild = fotoDekodieren(data, QSize(600, 620) * (devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0));
        // If the data cannot be decoded, no dialog opens.
        if (bild.isNull()) return;
        QDialog d(window());
        d.setObjectName(QStringLiteral("foto-gross"));
        auto* v = new QVBoxLayout(&d);
        auto* l = new QLabel;
        l->setPixmap(QPixmap::fromImage(bild.scaled(QSize(600, 620), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        v->addWidget(l);
        if (!caption.isEmpty()) v->addWidget(ktext(caption, 13, modulGrau()));
        d.exec();
    }

    void waehlen() {
        const auto pfad = dateiZumOeffnenWaehlen(window(), tr2s("Foto wählen", "Choose a photo"),
                                                 {"png", "jpg", "jpeg", "gif", "webp", "bmp", "heic", "tiff"});
        if (!pfad) return;
        // Read on the picture pool, bounded and only as a picture of an offered format:
        // the interface never waits for the disk, and what is kept always decodes.
        const QString datei = *pfad;
        // The job on the pool captures only a copy of the path and touches no widget. The second
        // function takes the result: bytes on success, nothing when the file could not be read as
        // a picture.
        zustellen(QtConcurrent::run(bildReihe(), [datei] { return leseBildDatei(datei); }), this,
            [this, datei](const std::optional<QByteArray>& bytes) {
                if (bytes) {
                    mOps::addModulePhoto(s_, id_, fotoDatenUrl(datei, *bytes, false));
                    return;
                }
                // Looks at the file again only to choose the message. A regular, readable file
                // within the size limit must have failed because of its contents; in the other
                // cases the file itself is named as the cause.
                const QFileInfo info(datei);
                const bool lesbar = info.isFile() && info.isReadable() && info.size() <= kBildHoechstBytes;
                if (HinweisHost* h = HinweisHost::von(this))
                    h->zeigen(Hinweis{.text = tr2s("Foto laden fehlgeschlagen: ", "Loading the photo failed: ") +
                                              (lesbar ? tr2s("Die Datei ist kein lesbares Bild", "The file is not a readable picture")
                                                      : tr2s("Die Datei lässt sich nicht lesen", "The file cannot be read"))});
            });
    }

    AppState& s_;
    QString id_;
    QColor akzent_;
    FliessLayout* flow_;
    // A start value with one entry, so that an empty photo list differs from it too and the first
    // zeigen() builds at least the add tile.
    QStringList daten_{QStringLiteral("\x01")};
    QList<ModulFeld*> beschriftungen_;
};

// ---- Budget ----------------------------------------------------------------------------

class BudgetKoerper : public ModulKoerper {
public:
    // Puts two views together: the overview of the whole department's costs on top and this
    // module's own cost list below. Both stay for the life of the body; zeigen() only hands them
    // new figures.
    BudgetKoerper(AppState& s, QString id, QColor akzent) : s_(s), id_(std::move(id)), akzent_(akzent) {
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(0, 0, 0, 0);
        uebersicht_ = new BudgetUebersicht(QStringLiteral("budget-") + id_, akzent_, this);
        uebersicht_->setMaximumWidth(320);
        uebersicht_->setHilfe(tr2s("Summe aller Kostenrechnungen auf dem Whiteboard und aller Budgetrechner unter „Eigene "
                                 "Module“ dieses Gewerks, mit Mehrwertsteuer, wo sie angehakt ist.",
                                 "Sum of all cost lists on the whiteboard and all budget calculators under “Custom "
                                 "modules” of this department, including VAT where ticked."));
        // The budget belongs to the department, not to this module, so it is written through the
        // module's gewerk. That is looked up at the moment of the change, as it may have changed
        // since construction.
        connect(uebersicht_, &BudgetUebersicht::budgetGeaendert, this, [this](std::optional<double> b) {
            if (const CustomModule* m = mOps::_module(s_, id_)) AppStateTafelOps::tafelBudgetSetzen(s_, m->gewerk, b);
        });
        v->addWidget(uebersicht_, 0, Qt::AlignLeft);
        v->addSpacing(14);
        // The module may be missing from the state at this point; the cost list then starts with
        // an empty department.
        const CustomModule* modul = mOps::_module(s_, id_);
        rechnung_ = new KostenRechnung(id_, akzent_, modul ? modul->gewerk : QString(), this);
        rechnung_->beiPosten = [this](const QString& postenId, std::function<void(KostenPosten&)> aenderung) {
            // The inner function refers to postenId and aenderung by reference, so it is valid
            // only while this call of modulAendern runs. The item is found by id, which keeps the
            // edit right if the order has changed; with an unknown id nothing happens.
            mOps::modulAendern(s_, id_, [&](CustomModule& m) {
                for (KostenPosten& k : m.posten)
                    if (k.id == postenId) aenderung(k);
            });
        };
        // For changes to the list as a whole, such as its length or order, which cannot be
        // expressed through a single item.
        rechnung_->beiListe = [this](std::function<void(QList<KostenPosten>&)> aenderung) {
            mOps::modulAendern(s_, id_, [&](CustomModule& m) { aenderung(m.posten); });
        };
        rechnung_->beiSteuer = [this](bool an) {
            mOps::modulAendern(s_, id_, [an](CustomModule& m) { m.mitSteuer = an; });
        };
        auto* rollen = new QScrollArea;
        rollen->setWidgetResizable(true);
        rollen->setFrameShape(QFrame::NoFrame);
        rollen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        rollen->setWidget(rechnung_);
        // Below 600 px the list is not squeezed; the scroll area moves it sideways instead. The
        // vertical bar is switched off above.
        rechnung_->setMinimumWidth(600);
        v->addWidget(rollen);
        connect(&s_, &AppState::changed, this, [this](const Aenderung& a) {
            // Without a module id, unlike in the checklist: the overview adds up other modules and
            // the whiteboard, so a change elsewhere in the production can alter its figures.
            if (a.betrifft(Aenderung::Produktion))
                if (const CustomModule* m = mOps::_module(s_, id_)) zeigen(*m);
        });
    }

    // The upper figures come from the state for the whole department, the lower ones from the
    // module passed in.
    void zeigen(const CustomModule& m) override {
        const KostenStand k = AppStateTafelOps::gewerkKosten(s_, m.gewerk);
        uebersicht_->zeigen(k.gesamt, k.gebunden, AppStateTafelOps::tafelBudget(s_, m.gewerk));
        rechnung_->zeigen(m.posten, m.mitSteuer);
    }

private:
    AppState& s_;
    QString id_;
    QColor akzent_;
    BudgetUebersicht* uebersicht_;
    KostenRechnung* rechnung_;
};

// ---- Rental list -----------------------------------------------------------------------

class LeihKoerper : public ModulKoerper {
public:
    LeihKoerper(AppState& s, QString id, QColor akzent) : s_(s), id_(std::move(id)), akzent_(akzent) {
        auto* aussen = new QVBoxLayout(this);
        aussen->setContentsMargins(0, 0, 0, 0);
        auto* rollen = new QScrollArea;
        rollen->setWidgetResizable(true);
        rollen->setFrameShape(QFrame::NoFrame);
        rollen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* innen = new QWidget;
        // Keeps the columns readable: a body narrower than 680 px scrolls sideways.
        innen->setMinimumWidth(680);
        layout_ = new QVBoxLayout(innen);
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setSpacing(4);
        rollen->setWidget(innen);
        aussen->addWidget(rollen);
        connect(&s_, &AppState::changed, this, [this](const Aenderung& a) {
            if (a.betrifft(Aenderung::Produktion, id_))
                if (const CustomModule* m = mOps::_module(s_, id_)) zeigen(*m);
        });
    }

    // Rows are tied to entry ids. If the ids or their order differ from the last time, the rows
    // are rebuilt; otherwise zeilen_[i] stands for m.leihe[i] and only the values are set.
    void zeigen(const CustomModule& m) override {
        QStringList ids;
        for (const LeihEintrag& l : m.leihe) ids << l.id;
        if (ids != ids_) {
            ids_ = ids;
            neu(m);
        }
        const QDateTime jetzt = modulJetzt();
        double summe = 0;
        for (int i = 0; i < m.leihe.size(); ++i) {
            const LeihEintrag& l = m.leihe[i];
            // The total covers all entries, also those already returned.
            summe += l.kosten;
            Zeile& z = zeilen_[i];
            z.was->setWert(l.was);
            z.was->setGestrichen(l.zurueckgegeben);
            z.von->setWert(l.von);
            z.abholen->setzen(l.abholen, false);
            // Only the return date can turn red, and the entry itself decides that for the current
            // time; the pick-up date is never marked overdue.
            z.zurueck->setzen(l.zurueck, l.rueckgabeFaellig(jetzt));
            // A cost of 0 is shown as an empty field, so the hint appears in place of a number.
            // For other amounts the currency sign is cut off, as it does not belong in the text
            // being edited.
            z.kosten->setWert(l.kosten == 0 ? QString() : euro(l.kosten).remove(QStringLiteral(" €")));
            z.zurueckgegeben->setIcon(alsQIcon(Icon{0xe860}, l.zurueckgegeben ? akzent_ : modulGrau(), 19));
        }
        summe_->setText(euro(summe));
    }

private:
    // The members have no default values; neu() sets each of them before it stores the row.
    struct Zeile {
        ModulFeld* was;
        ModulFeld* von;
        TagFeld* abholen;
        TagFeld* zurueck;
        ModulFeld* kosten;
        QToolButton* zurueckgegeben;
    };

    // Changes one entry found by its id, so a callback made for a row still reaches the right
    // entry when others have been added or removed. If the entry no longer exists, nothing is
    // changed. The function f has to run before modulAendern returns, since it is held by
    // reference.
    void aendere(const QString& eintrag, std::function<void(LeihEintrag&)> f) {
        mOps::modulAendern(s_, id_, [&](CustomModule& m) {
            for (LeihEintrag& l : m.leihe)
                if (l.id == eintrag) f(l);
        });
    }

    void neu(const CustomModule& m) {
        ++neuAufbauten_;
        leeren(layout_);
        zeilen_.clear();
        auto* kopf = new QHBoxLayout;
        kopf->addWidget(ktext(tr2s("Was", "Item"), 10, modulGrau(), true), 1);
        // The widths follow the fields below: dates 92, cost 84, and 156 for the 150 px field plus
        // the 6 px gap after it.
        for (auto [de, en, breite] : {std::tuple("Von", "From", 156), std::tuple("Abholen", "Pick up", 92),
                                      std::tuple("Zurück bis", "Return by", 92), std::tuple("Kosten", "Cost", 84)}) {
            auto* l = ktext(tr2s(de, en), 10, modulGrau(), true);
            l->setFixedWidth(breite);
            kopf->addWidget(l);
        }
        // 66 = 36 + 30, the widths of the returned button and the delete button, which have no
        // heading.
        kopf->addSpacing(66);
        layout_->addLayout(kopf);
        for (const LeihEintrag& l : m.leihe) {
            const QString eid = l.id;
            const QString vor = QStringLiteral("leihe-") + eid;
            auto* z = new QHBoxLayout;
            z->setSpacing(6);
            Zeile zeile;
            zeile.was = feld(l.was, tr2s("Was", "Item"), [this, eid](const QString& t) { aendere(eid, [&](LeihEintrag& e) { e.was = t; }); });
            zeile.was->setObjectName(vor + QStringLiteral("-was"));
            zeile.von = feld(l.von, tr2s("Von", "From"), [this, eid](const QString& t) { aendere(eid, [&](LeihEintrag& e) { e.von = t; }); });
            zeile.von->setObjectName(vor + QStringLiteral("-von"));
            zeile.von->setFixedWidth(150);
            zeile.abholen = new TagFeld(l.abholen, [this, eid](std::optional<QDate> d) { aendere(eid, [&](LeihEintrag& e) { e.abholen = d; }); },
                                        false, akzent_);
            zeile.abholen->setObjectName(vor + QStringLiteral("-abholen"));
            zeile.abholen->setFixedWidth(92);
            zeile.zurueck = new TagFeld(l.zurueck, [this, eid](std::optional<QDate> d) { aendere(eid, [&](LeihEintrag& e) { e.zurueck = d; }); },
                                        false, akzent_);
            zeile.zurueck->setObjectName(vor + QStringLiteral("-zurueck"));
            zeile.zurueck->setFixedWidth(92);
            // Reports only when the edit ends, because each report is parsed into a number: a
            // half-typed amount such as "1," would otherwise be stored and written back.
            zeile.kosten = new ModulFeld(QString(), ModulFeld::Art{.hint = zahlFestSchreiben(0, texte(), 2), .beimVerlassen = true},
                                         [this, eid](const QString& t) {
                                             // Text that cannot be read as an amount becomes 0,
                                             // which zeigen() then shows as an empty field.
                                             aendere(eid, [&](LeihEintrag& e) { e.kosten = geldLesen(t, texte()).value_or(0); });
                                         });
            zeile.kosten->setObjectName(vor + QStringLiteral("-kosten"));
            zeile.kosten->setFixedWidth(84);
            zeile.zurueckgegeben = iconKnopf(Icon{0xe860}, modulGrau(), 19, tr2s("Zurückgegeben", "Returned"), [this, eid] {
                // Reads the flag from the stored entry when clicked and flips it there; the icon
                // follows through zeigen().
                aendere(eid, [](LeihEintrag& e) { e.zurueckgegeben = !e.zurueckgegeben; });
            });
            zeile.zurueckgegeben->setObjectName(vor + QStringLiteral("-zurueckgegeben"));
            zeile.zurueckgegeben->setFixedWidth(36);
            auto* weg = new DeleteButton([this, eid] {
                mOps::modulAendern(s_, id_, [eid](CustomModule& m) { m.leihe.removeIf([&](const LeihEintrag& e) { return e.id == eid; }); });
            }, QString(), 16);
            weg->setFixedWidth(30);
            z->addWidget(zeile.was, 1);
            z->addWidget(zeile.von);
            z->addWidget(zeile.abholen);
            z->addWidget(zeile.zurueck);
            z->addWidget(zeile.kosten);
            z->addWidget(zeile.zurueckgegeben);
            z->addWidget(weg);
            layout_->addLayout(z);
            zeilen_ << zeile;
        }
        auto* fuss = new QHBoxLayout;
        auto* plus = new QPushButton(alsQIcon(ic::add, akzent_, 14), tr2s("Eintrag", "Item"));
        plus->setFlat(true);
        plus->setObjectName(QStringLiteral("leihe-") + id_ + QStringLiteral("-plus"));
        // The list of ids grows by one with the new entry, so the next zeigen() builds a row for
        // it.
        connect(plus, &QPushButton::clicked, this, [this] { mOps::modulAendern(s_, id_, [](CustomModule& m) { m.leihe.append(LeihEintrag{}); }); });
        fuss->addWidget(plus);
        fuss->addStretch();
        fuss->addWidget(ktext(tr2s("Summe der Kosten", "Total cost"), 11, modulGrau()));
        fuss->addSpacing(10);
        // Made anew in each rebuild, because it lies in the layout that leeren() clears. It is
        // empty until zeigen() sets the total.
        summe_ = ktext(QString(), 13.5, {}, true);
        summe_->setObjectName(QStringLiteral("leihe-") + id_ + QStringLiteral("-summe"));
        fuss->addWidget(summe_);
        // The same 66 px as in the header, so the total ends where the cost column does.
        fuss->addSpacing(66);
        layout_->addLayout(fuss);
    }

    AppState& s_;
    QString id_;
    QColor akzent_;
    QVBoxLayout* layout_;
    // Holds one entry, so that even a module without rental entries counts as changed the first
    // time and gets its header and footer.
    QStringList ids_{QStringLiteral("\x01")};
    QList<Zeile> zeilen_;
    QLabel* summe_ = nullptr;
};

}  // namespace

// Returns a widget without a parent, which the caller has to place or delete. It shows no module
// values before the first zeigen(). Each body keeps a reference to the state and a copy of the id,
// not the module, so m need not outlive the call. An unknown type yields nullptr, which the caller
// has to check for.
ModulKoerper* koerperFuer(AppState& s, const CustomModule& m, const QColor& akzent, bool showRowDone) {
    const QString& t = m.type;
    if (t == u"table") return new TabellenKoerper(s, m.id, akzent, showRowDone, false);
    // A data sheet never gets row checkboxes, so showRowDone is not passed on; it matters for
    // tables alone.
    if (t == u"datasheet") return new TabellenKoerper(s, m.id, akzent, false, true);
    if (t == u"checklist") return new CheckKoerper(s, m.id, akzent);
    if (t == u"note") return new NotizKoerper(s, m.id);
    if (t == u"photos") return new FotoKoerper(s, m.id, akzent);
    if (t == u"links") return new LinksKoerper(s, m.id, akzent);
    if (t == u"budget") return new BudgetKoerper(s, m.id, akzent);
    if (t == u"leihe") return new LeihKoerper(s, m.id, akzent);
    return nullptr;
}

}  // namespace kulisso
