// The output view: the settings panel, the preview with the region editor and the trial
// run, laid out side by side on a wide screen and with the trial run under the preview
// on a narrow one. It builds on every notification of the output service and every
// change of the application state (key bindings, language).

#include "screens/uebertitel/uebertitel_ausgabe.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "screens/uebertitel/uebertitel_ausgabe_teile.h"
#include "services/uebertitel/ausgabe_dienst.h"
#include "screens/uebertitel/farb_feld.h"
#include "models/uebertitel_farbe.h"
#include "screens/uebertitel/uebertitel_bild.h"
#include "utils/keymap/keymap.h"
#include "views/text/abschnitt_titel.h"
#include "views/listen/gemalte_liste.h"
#include "views/stil/theme.h"

#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QVBoxLayout>

namespace kulisso {

namespace {

constexpr Icon kUpZurueck{0xe045};   // skip_previous
constexpr Icon kUpLeer{0xe8f5};      // visibility_off
constexpr Icon kUpSenden{0xe163};    // send
constexpr Icon kUpFarbeWeg{0xe23c};  // format_color_reset

QString upW(const QObject* o, const char* de, const char* en) {
    return AppLocalizations::of(o).waehle(QString::fromUtf8(de), QString::fromUtf8(en));
}

// The shared section label, made again when its text changes (the language).
void upKopfLabel(QWidget*& label, QHBoxLayout* zeile, const QString& text) {
    // The plain cast holds because label is filled only by this function. An unchanged text ends
    // here, so calling it on each rebuild costs no new widget.
    if (label && static_cast<SectionLabel*>(label)->text() == text) return;
    auto* neu = new SectionLabel(text);
    if (label) {
        // Swapped in the row before the old label is deleted, so the new one takes over its place.
        zeile->replaceWidget(label, neu);
        delete label;
    } else {
        // The first call puts the label ahead of what the row already holds and gives it the
        // stretch, which pushes the rest to the right.
        zeile->insertWidget(0, neu, 1);
    }
    label = neu;
}

}  // namespace

// ---------------------------------------------------------------- the trial run's parts

class _UaFahrKnopf : public Hoverable {
public:
    _UaFahrKnopf(Icon icon, std::function<void()> tap, QWidget* parent) : Hoverable(parent), icon_(icon) {
        setFixedSize(42, 38);
        setTreffer(Treffer::Flaeche);
        setTap(std::move(tap));
    }
    // A bare field that triggers no repaint; whoever changes it must call update() as well.
    bool aktiv = false;

protected:
    void malen(QPainter& p) override {
        p.setRenderHint(QPainter::Antialiasing);
        const QColor orange = ua::warnung();
        const QColor farbe = aktiv ? orange : ua::mittel();
        QColor fuellung = Qt::transparent;
        // The active look wins over hovering, so an active button does not change under the
        // pointer.
        if (aktiv)
            fuellung = mitDeckkraft(orange, 0.2);
        else if (istHovered())
            fuellung = AppTheme::aktuell().neutralFuellung;
        p.setPen(QPen(aktiv ? orange : mitDeckkraft(ua::mittel(), 0.5), 1));
        p.setBrush(fuellung);
        // Half a pixel inwards on each side keeps the one-pixel outline inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
        zeichneIcon(p, QRectF(rect()), icon_, farbe, 19);
    }

private:
    Icon icon_;
};

// The wide button that moves the trial run on. Only its height is fixed; the width comes from the
// stretch in its row.
class _UaGoKnopf : public Hoverable {
public:
    _UaGoKnopf(std::function<void()> tap, QWidget* parent) : Hoverable(parent) {
        setFixedHeight(38);
        setTreffer(Treffer::Flaeche);
        setDruckSkala(0.97);
        setTap(std::move(tap));
        setObjectName(QStringLiteral("go"));
    }

protected:
    void malen(QPainter& p) override {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(mitDeckkraft(ua::gruen(), istHovered() ? 0.9 : 0.78));
        p.drawRoundedRect(QRectF(rect()), 9, 9);
        QFont f = schrift(15, QFont::ExtraBold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("GO"));
    }
};

// A round colour button. Without a colour it stands for removing one and is drawn as an empty ring
// with an icon.
class _UaFarbPunkt : public Hoverable {
public:
    _UaFarbPunkt(std::optional<uint32_t> farbe, std::function<void()> tap, QWidget* parent)
        : Hoverable(parent), farbe_(farbe) {
        setFixedSize(18, 18);
        setTreffer(Treffer::Flaeche);
        setTap(std::move(tap));
    }
    std::optional<uint32_t> farbe() const { return farbe_; }

protected:
    void malen(QPainter& p) override {
        p.setRenderHint(QPainter::Antialiasing);
        const double rand = istHovered() ? 1.8 : 1;
        p.setPen(QPen(istHovered() ? ua::akzent() : ua::mittel(), rand));
        p.setBrush(farbe_ ? QBrush(QColor::fromRgba(*farbe_)) : QBrush(Qt::NoBrush));
        // The pen is centred on the ellipse, so the shape shrinks by half the pen width: 0.9 at
        // the hover width of 1.8. Otherwise the outline would be cut off at the widget's edge.
        p.drawEllipse(QRectF(rect()).adjusted(rand / 2, rand / 2, -rand / 2, -rand / 2));
        if (!farbe_) zeichneIcon(p, QRectF(rect()), kUpFarbeWeg, ua::mittel(), 11);
    }

private:
    std::optional<uint32_t> farbe_;
};

// The own-text field: Enter starts a new line (the text shows line by line); one to
// three lines high.
class _UaFarbTextFeld : public FarbFeld {
public:
    explicit _UaFarbTextFeld(QWidget* parent) : FarbFeld(QString(), parent) {
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // The size hint depends on the number of lines, so the layout has to ask for it again
        // after each text change.
        connect(this, &QPlainTextEdit::textChanged, this, [this] { updateGeometry(); });
    }
    QSize sizeHint() const override {
        // An empty field still gets one line and a long text at most three; with a line spacing of
        // 18, three lines make 18 * 3 + 16 = 70 pixels.
        const int zeilen = std::clamp(int(document()->lineCount()), 1, 3);
        return {120, fontMetrics().lineSpacing() * zeilen + 16};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            // The base class would emit enter and insert nothing. Inserting through the cursor
            // sends textChanged, so the coloured runs follow as they do for typing.
            textCursor().insertText(QStringLiteral("\n"));
            return;
        }
        FarbFeld::keyPressEvent(e);
    }
};

// One row per title of the service's list; painted, so thousands of titles cost nothing.
class _UaTitelModell : public QAbstractListModel {
public:
    enum Rolle { kAktuell = Qt::UserRole + 1 };
    using QAbstractListModel::QAbstractListModel;
    // A flat list: a valid parent is a row, and rows have no children.
    int rowCount(const QModelIndex& eltern) const override { return eltern.isValid() ? 0 : int(titel_.size()); }
    QVariant data(const QModelIndex& i, int rolle) const override {
        if (!i.isValid() || i.row() >= titel_.size()) return {};
        if (rolle == kAktuell) return aktuell(i.row());
        if (rolle == Qt::DisplayRole) return zeilenText(i.row()).first;
        return {};
    }
    void setzen(const QList<UebertitelTitel>& titel, int index, bool leer, bool eigen, bool englisch) {
        if (titel != titel_ || englisch != englisch_) {
            beginResetModel();
            titel_ = titel;
            englisch_ = englisch;
            index_ = index;
            leer_ = leer;
            eigen_ = eigen;
            endResetModel();
            return;
        }
        const int alt = index_;
        const bool anders = leer != leer_ || eigen != eigen_;
        // Set before the signals go out, because the painter reads the position and flags back
        // from the model.
        index_ = index;
        leer_ = leer;
        eigen_ = eigen;
        // A step from row 4 to row 5 repaints both, the one losing the mark and the one gaining
        // it. With an unchanged index the row is repainted only if leer or eigen changed, and an
        // index of -1 is skipped.
        for (int r : {alt, index})
            if (r >= 0 && r < titel_.size() && (r != index || alt != index || anders))
                emit dataChanged(this->index(r), this->index(r));
    }
    // While an own text is on show, no row counts as current, although index_ keeps the position
    // in the list.
    bool aktuell(int p) const { return p == index_ && !eigen_; }
    bool leer() const { return leer_; }
    const UebertitelTitel& titel(int p) const { return titel_[p]; }
    // The row text and whether it is a blank title's note.
    std::pair<QString, bool> zeilenText(int p) const {
        const UebertitelTitel& t = titel_[p];
        // A blank title shows its note, or a fixed word in the current language if the note is
        // empty. The flag tells the painter to set it in italics.
        if (t.leer()) {
            const QString h = t.hinweis().trimmed();
            return {h.isEmpty() ? (englisch_ ? QStringLiteral("Blank title") : QStringLiteral("Leertitel")) : h, true};
        }
        // The lines of a voice are joined by a blank, and the voices by a slash: "Ja," and "komm"
        // in one voice and "Nein" in the next give "Ja, komm  /  Nein". Second-language lines are
        // not part of the row.
        QStringList teile;
        for (const UebertitelStimme& s : t.stimmen())
            if (!s.leer()) teile << ohneFarbe(s.zeilen().join(QLatin1Char(' ')));
        return {teile.join(QStringLiteral("  /  ")), false};
    }

private:
    QList<UebertitelTitel> titel_;
    int index_ = -1;
    bool leer_ = false;
    bool eigen_ = false;
    bool englisch_ = false;
};

namespace {

// Measures and paints the rows of the title list. sizeHint and paint have to use the same font,
// text width and line factor, or a row would be too low or too high for its text.
class UpTitelMaler : public QStyledItemDelegate {
public:
    UpTitelMaler(_UaTitelModell* modell, QListView* liste) : QStyledItemDelegate(liste), modell_(modell), liste_(liste) {}

    static QFont textStil() { return schrift(12.5); }
    static int textZeilen(const QString& text, int breite) {
        const QFontMetrics fm(textStil());
        // A text wider than one line is given two, however long it is, since paint draws no more
        // than that.
        return fm.horizontalAdvance(text) > breite ? 2 : 1;
    }
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        Q_UNUSED(o);
        const UebertitelTitel& t = modell_->titel(i.row());
        // Rows are as wide as the list; the height follows from the width.
        const int zeilenBreite = liste_->viewport()->width();
        // Not the viewport's width, which changes when the scroll bar appears and would let the
        // row heights change with it.
        const int breite = textBreite();
        const auto [text, _] = modell_->zeilenText(i.row());
        const int zeile = int(std::ceil(QFontMetricsF(textStil()).height() * 1.3));
        // Padding of 7 above and below, 15 for a title number if there is one, the text lines, and
        // 3 for the gap to the next row. With a line of 20, two text lines and a number make 7 +
        // 15 + 40 + 7 + 3 = 72.
        return {zeilenBreite, 7 + (t.nummer().isEmpty() ? 0 : 15) + zeile * textZeilen(text, breite) + 7 + 3};
    }
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // The 1.5 pixels taken off at the top and bottom are the 3 that sizeHint adds, so
        // neighbouring backgrounds do not touch.
        const QRectF r = QRectF(o.rect).adjusted(0.5, 1.5, -0.5, -1.5);
        const bool aktuell = modell_->aktuell(i.row());
        if (aktuell) {
            p->setPen(QPen(mitDeckkraft(ua::gruen(), 0.55), 1));
            // The current row stays marked while the output is blanked, but with a fainter fill.
            p->setBrush(mitDeckkraft(ua::gruen(), modell_->leer() ? 0.06 : 0.14));
            p->drawRoundedRect(r, 7, 7);
        } else if (o.state & QStyle::State_MouseOver) {
            p->setPen(Qt::NoPen);
            p->setBrush(AppTheme::aktuell().neutralFuellung);
            p->drawRoundedRect(r, 7, 7);
        }
        QFont nr = schrift(11.5, QFont::Bold);
        p->setFont(nr);
        p->setPen(aktuell ? ua::gruen() : ua::mittel());
        const double oben = r.top() + 7;
        p->drawText(QRectF(r.left() + 6, oben, 22, 18), Qt::AlignLeft | Qt::AlignTop, QString::number(i.row() + 1));
        double y = oben;
        // The text starts after a column of 22 pixels for the row number; textBreite subtracts the
        // same 6 and 22.
        const double x = r.left() + 6 + 22;
        const double breite = textBreite();
        const UebertitelTitel& t = modell_->titel(i.row());
        if (!t.nummer().isEmpty()) {
            p->setFont(schrift(10.5));
            p->setPen(ua::mittel());
            p->drawText(QRectF(x, y, breite, 15), Qt::AlignLeft | Qt::AlignTop,
                        QFontMetrics(schrift(10.5)).elidedText(t.nummer(), Qt::ElideRight, int(breite)));
            y += 15;
        }
        const auto [text, leer] = modell_->zeilenText(i.row());
        QFont f = textStil();
        f.setItalic(leer);
        p->setFont(f);
        p->setPen(leer ? ua::mittel() : ua::stark());
        // At most two lines, the second cut off with an ellipsis.
        const QFontMetricsF fm(f);
        const double zeile = std::ceil(fm.height() * 1.3);
        // Used only to find the line breaks; the pieces are drawn with drawText, so each line can
        // have its own height and ellipsis.
        QTextLayout satz(text, f);
        satz.beginLayout();
        double zy = y;
        for (int n = 0; n < 2; ++n) {
            QTextLine l = satz.createLine();
            // An invalid line means the text is used up, so a short text ends after one pass.
            if (!l.isValid()) break;
            l.setLineWidth(breite);
            // If text remains after the second line, everything from that line's start is cut to
            // the width, so the ellipsis replaces the remainder. A text that ends within two lines
            // is drawn as it was broken.
            const bool letzte = n == 1 && l.textStart() + l.textLength() < text.size();
            const QString stueck = letzte ? fm.elidedText(text.mid(l.textStart()), Qt::ElideRight, breite)
                                          : text.mid(l.textStart(), l.textLength());
            p->drawText(QRectF(x, zy, breite, zeile), Qt::AlignLeft | Qt::AlignVCenter, stueck);
            zy += zeile;
        }
        satz.endLayout();
        p->restore();
    }

private:
    // The same with and without the scroll bar, so a row is as high as its text.
    int textBreite() const {
        const int leiste = liste_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, liste_);
        // With a list 312 wide and a bar of 16, 312 - 16 - 6 - 22 - 8 leaves 260 pixels. The lower
        // limit of 40 keeps the width positive while the list is still very narrow.
        return std::max(40, liste_->width() - leiste - 6 - 22 - 8);
    }
    _UaTitelModell* modell_;
    QListView* liste_;
};

}  // namespace

// ---------------------------------------------------------------- _Vorschau

_Vorschau::_Vorschau(UebertitelAusgabeSteuerung& ansicht, QWidget* parent) : QWidget(parent), ansicht_(ansicht) {
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(18, 14, 18, 12);
    spalte->setSpacing(0);
    auto* kopf = new QHBoxLayout;
    // Null makes the first upKopfLabel call insert a label rather than replace one.
    kopfLabel_ = nullptr;
    groesse_ = new QLabel(this);
    QFont f = ua::wertStil();
    f.setWeight(QFont::Medium);
    groesse_->setFont(f);
    // Added before the heading, which upKopfLabel then puts in front of it.
    kopf->addWidget(groesse_);
    upKopfLabel(kopfLabel_, kopf, QStringLiteral("Vorschau"));
    spalte->addLayout(kopf);
    spalte->addSpacing(10);
    flaeche_ = new QWidget(this);
    // The editor and the chip carrier lie on top of each other in flaeche_, which has no layout;
    // chipsLegen gives both their geometry.
    editor_ = new _VorschauEditor(flaeche_);
    chipTraeger_ = new QWidget(flaeche_);
    // The carrier covers the whole editor, so without this it would catch the clicks and drags
    // meant for the region handles.
    chipTraeger_->setAttribute(Qt::WA_TransparentForMouseEvents);
    spalte->addWidget(flaeche_, 1);
    spalte->addSpacing(8);
    hinweis_ = new QLabel(this);
    hinweis_->setFont(ua::hinweisStil());
    hinweis_->setWordWrap(true);
    spalte->addWidget(hinweis_);
}

// Refreshes the preview from one output's settings: it chooses a title, feeds the editor, then
// renews the heading, size, chips and hint. It can run again at any time, because widgets are
// reused and texts or colours replaced in place.
void _Vorschau::zeigen(const AusgabeKonfig& k) {
    AusgabeDienst& d = ansicht_.dienst();
    const QSizeF groesse = d.bildGroesse(k);
    const QRectF bereich = k.bereichIn(groesse);

    // What the preview shows: the title on the outputs, else an example.
    std::optional<UebertitelTitel> titel = d.aktuellerTitel();
    if (!titel) {
        titel = d.naechsterTitel();
        // The next title serves as an example unless it is missing or blank; then the first title
        // with text is taken. If the list has none, titel keeps what naechsterTitel gave.
        if (!titel || titel->leer()) {
            for (const UebertitelTitel& t : d.titel())
                if (!t.leer()) {
                    titel = t;
                    break;
                }
        }
    }
    const bool testbild = d.testbild(k.id);
    const QString id = k.id;
    AusgabeDienst* dienst = &d;
    // The callback keeps the id and the service pointer by value, because k belongs to the caller
    // and may be gone when the user drags. A change goes to the service by id and not into this
    // copy.
    editor_->setzen(k, groesse, bereich, titel, testbild,
                    [dienst, id](_VorschauEditor::Aenderung e) { dienst->aendern(id, e); });

    // Relies on the heading row being the first item of the column, as the constructor lays it
    // out.
    upKopfLabel(kopfLabel_, static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(0)->layout()),
                upW(this, "Vorschau", "Preview"));
    const QString g = QStringLiteral("%1 × %2 px").arg(std::llround(groesse.width())).arg(std::llround(groesse.height()));
    if (groesse_->text() != g) groesse_->setText(g);
    // Set on each refresh so that the label follows a changed theme even when its text stays the
    // same.
    QPalette pal = groesse_->palette();
    pal.setColor(QPalette::WindowText, ua::leise());
    groesse_->setPalette(pal);

    QList<std::pair<QString, QColor>> chips;
    if (testbild) chips.append({upW(this, "Testbild", "Test pattern"), QColor::fromRgba(0xFF26C6DA)});
    if (!d.an()) chips.append({upW(this, "Ausgabe aus", "Output off"), ua::fehler()});
    if (!d.aktuellerTitel() && !testbild)
        chips.append({upW(this, "Beispiel, auf dem Ausgang steht gerade nichts",
                          "Example, nothing is on the output right now"),
                      ua::mittel()});
    if (k.spiegelnWaagerecht || k.spiegelnSenkrecht)
        chips.append({upW(this, "im Saal gespiegelt", "mirrored in the venue"), ua::warnung()});
    // Labels are kept between refreshes; only the difference in number is created or deleted, so
    // going from two chips to three makes one new label.
    while (chips_.size() < chips.size()) {
        auto* c = new QLabel(chipTraeger_);
        QFont f = schrift(11, QFont::DemiBold);
        c->setFont(f);
        chips_ << c;
    }
    while (chips_.size() > chips.size()) delete chips_.takeLast();
    for (int i = 0; i < chips.size(); ++i) {
        const auto& [text, farbe] = chips[i];
        chips_[i]->setText(text);
        chips_[i]->setStyleSheet(
            QStringLiteral("QLabel { color: %1; background: rgba(0,0,0,184); border: 1px solid rgba(%2,%3,%4,179);"
                           " border-radius: 5px; padding: 3px 7px; }")
                .arg(farbe.name())
                .arg(farbe.red())
                .arg(farbe.green())
                .arg(farbe.blue()));
        chips_[i]->adjustSize();
        // Labels made after the window is on screen start hidden and need an explicit show.
        chips_[i]->show();
    }
    const QString h = upW(this,
                          "Im Bereich ziehen verschiebt den Text. Die weißen Griffe ändern den Bereich, das blaue Schild "
                          "verschiebt ihn. Nach einem Klick in die Vorschau schieben die Pfeiltasten den Text um ein "
                          "Pixel, mit Shift um zehn, mit Wahltaste den Bereich.",
                          "Dragging inside the area moves the text. The white handles change the area, the blue tag "
                          "moves it. After clicking into the preview, the arrow keys move the text by one pixel, with "
                          "Shift by ten, with Option the area.");
    if (hinweis_->text() != h) hinweis_->setText(h);
    pal = hinweis_->palette();
    pal.setColor(QPalette::WindowText, ua::leise());
    hinweis_->setPalette(pal);
    // The chips may have new texts and widths, so their rows are worked out again even though the
    // preview kept its size.
    chipsLegen();
}

// Gives the chip texts as displayed, in the order in which zeigen collected them.
QStringList _Vorschau::chips() const {
    QStringList t;
    for (QLabel* c : chips_) t << c->text();
    return t;
}

void _Vorschau::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    chipsLegen();
}

void _Vorschau::chipsLegen() {
    editor_->setGeometry(flaeche_->rect());
    chipTraeger_->setGeometry(flaeche_->rect());
    // Keeps the chips above the editor, whatever the stacking order was before.
    chipTraeger_->raise();
    // Rows fill from the left in order; each row sits at the right, the last at the bottom.
    const int breite = std::max(0, flaeche_->width() - 12);
    // Starts with one empty row, so last() is valid even without chips.
    QList<QList<QLabel*>> reihen(1);
    int x = 0;
    for (QLabel* c : chips_) {
        const int w = c->sizeHint().width();
        // A chip moves to a new row only if the present one holds something, so one wider than the
        // space gets a row to itself. With 200 pixels, widths of 90 and 100 fit at 90 + 5 + 100 =
        // 195, and a third of 60 wraps.
        if (!reihen.last().isEmpty() && x + 5 + w > breite) {
            reihen.append(QList<QLabel*>());
            x = 0;
        }
        x += (reihen.last().isEmpty() ? 0 : 5) + w;
        reihen.last() << c;
    }
    // Built from the bottom up: the last row ends 6 pixels above the edge, and each row before it
    // sits above the tallest chip of the one below.
    int unten = flaeche_->height() - 6;
    for (int i = int(reihen.size()) - 1; i >= 0; --i) {
        int rechts = flaeche_->width() - 6;
        int hoehe = 0;
        // Placing from the right edge backwards aligns the row to the right and still leaves the
        // chips in reading order.
        for (int j = int(reihen[i].size()) - 1; j >= 0; --j) {
            QLabel* c = reihen[i][j];
            const QSize s = c->sizeHint();
            c->setGeometry(rechts - s.width(), unten - s.height(), s.width(), s.height());
            rechts -= s.width() + 5;
            hoehe = std::max(hoehe, s.height());
        }
        unten -= hoehe + 5;
    }
}

// ---------------------------------------------------------------- _Probelauf

_Probelauf::_Probelauf(UebertitelAusgabeSteuerung& ansicht, QWidget* parent) : QWidget(parent), ansicht_(ansicht) {
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(14, 12, 14, 12);
    spalte->setSpacing(0);
    auto* kopf = new QHBoxLayout;
    kopfLabel_ = nullptr;
    auto* beispiel = new QLabel(this);
    beispiel->setFixedSize(15, 15);
    beispiel_ = beispiel;
    kopf->addWidget(beispiel_);
    upKopfLabel(kopfLabel_, kopf, QStringLiteral("Probelauf"));
    spalte->addLayout(kopf);
    spalte->addSpacing(8);

    // A pointer that the button and list callbacks copy. They may run for as long as this widget
    // exists, so the service has to outlive it.
    AusgabeDienst* d = &ansicht_.dienst();
    auto* fahren = new QHBoxLayout;
    fahren->setSpacing(6);
    zurueck_ = new _UaFahrKnopf(kUpZurueck, [d] { d->zurueck(); }, this);
    go_ = new _UaGoKnopf([d] { d->go(); }, this);
    leer_ = new _UaFahrKnopf(kUpLeer, [d] { d->leerUmschalten(); }, this);
    fahren->addWidget(zurueck_);
    fahren->addWidget(go_, 1);
    fahren->addWidget(leer_);
    spalte->addLayout(fahren);
    spalte->addSpacing(6);
    tasten_ = new QLabel(this);
    tasten_->setFont(schrift(11.5));
    tasten_->setWordWrap(true);
    // Room for two lines at 1.35 times the font height, so long key names cannot push the title
    // list down any further.
    tasten_->setMaximumHeight(2 * int(std::ceil(QFontMetricsF(schrift(11.5)).height() * 1.35)));
    spalte->addWidget(tasten_);
    spalte->addSpacing(8);
    modell_ = new _UaTitelModell(this);
    liste_ = gemalteListe(QStringLiteral("probelaufTitel"), modell_, this);
    // The painter reads from the model and measures against the list, so it needs both; the list
    // is also its parent and deletes it.
    liste_->setItemDelegate(new UpTitelMaler(modell_, liste_));
    // Lays out long lists in portions, so the first display need not measure all rows at once.
    liste_->setLayoutMode(QListView::Batched);
    // Row heights depend on the list's width, so a resize has to lay the rows out again.
    liste_->setResizeMode(QListView::Adjust);
    liste_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The marked row comes from the model's current index, not from a selection. A click only asks
    // the service to jump, and the mark follows when its state returns through zeigen.
    liste_->setSelectionMode(QAbstractItemView::NoSelection);
    liste_->setFocusPolicy(Qt::NoFocus);
    // The row number can be passed on as the title's position because the model holds the
    // service's list in the same order.
    connect(liste_, &QListView::clicked, this, [d](const QModelIndex& i) { d->springe(i.row()); });
    spalte->addWidget(liste_, 1);
    spalte->addSpacing(8);

    auto* eigen = new QHBoxLayout;
    eigen->setSpacing(6);
    text_ = new _UaFarbTextFeld(this);
    text_->setObjectName(QStringLiteral("eigenerText"));
    text_->setFont(schrift(13));
    eigen->addWidget(text_, 1);
    auto* senden = new Hoverable(this);
    senden->setFixedSize(34, 34);
    senden->setTreffer(Hoverable::Treffer::Flaeche);
    // Sends the stored form, so the colours chosen in the field travel along as mark-up.
    senden->setTap([this, d] { d->eigenenTextZeigen(text_->gespeichert()); });
    auto* sendenBild = new QLabel(senden);
    sendenBild->setGeometry(0, 0, 34, 34);
    // The picture covers the button completely and has to let clicks through to it.
    sendenBild->setAttribute(Qt::WA_TransparentForMouseEvents);
    senden->setGestalter([sendenBild](bool hover, bool) {
        QPixmap bild(34, 34);
        bild.fill(Qt::transparent);
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(mitDeckkraft(ua::akzent(), hover ? 0.9 : 1));
        p.drawRoundedRect(QRectF(0, 0, 34, 34), 8, 8);
        zeichneIcon(p, QRectF(9, 9, 16, 16), kUpSenden, Qt::white, 16);
        // The painter has to be finished before the pixmap it draws on is handed to the label.
        p.end();
        sendenBild->setPixmap(bild);
    });
    senden_ = senden;
    eigen->addWidget(senden_, 0, Qt::AlignTop);
    spalte->addLayout(eigen);
    spalte->addSpacing(6);

    auto* farben = new QHBoxLayout;
    farben->setSpacing(6);
    farbHinweis_ = new QLabel(this);
    farbHinweis_->setFont(ua::hinweisStil());
    farbHinweis_->setWordWrap(true);
    farben->addWidget(farbHinweis_, 1);
    // Four colours as opaque ARGB values, and an empty entry last that removes the colour of the
    // selection.
    for (std::optional<uint32_t> c : {std::optional<uint32_t>(0xFFFFE27A), std::optional<uint32_t>(0xFFFF8A7A),
                                      std::optional<uint32_t>(0xFF8CC3F0), std::optional<uint32_t>(0xFF9BD67F),
                                      std::optional<uint32_t>()}) {
        auto* punkt = new _UaFarbPunkt(c, {}, this);
        // Each button captures its own c by value, since the loop variable is gone by the time of
        // a tap.
        punkt->setTap([this, c] {
            // Widened from an unsigned value, so the colour stays positive: 0xFFFFE27A becomes
            // 4294959738. That is the form _zerlege produces, so equal colours from the buttons
            // and from stored text can merge into one run.
            text_->faerbeAuswahl(c ? std::optional<int64_t>(int64_t(*c)) : std::nullopt);
        });
        punkte_ << punkt;
        farben->addWidget(punkt);
    }
    spalte->addLayout(farben);
}

// These accessors hand out the controls as plain widgets, without their concrete types.
QWidget* _Probelauf::zurueckKnopf() const { return zurueck_; }
QWidget* _Probelauf::leerKnopf() const { return leer_; }
QWidget* _Probelauf::eigenerText() const { return text_; }
QList<QWidget*> _Probelauf::farbPunkte() const {
    QList<QWidget*> l;
    for (auto* p : punkte_) l << p;
    return l;
}

// Brings the panel in line with the service, the key bindings, the language and the theme. It
// writes nothing into the own-text field, so a text being typed there survives a refresh.
void _Probelauf::zeigen() {
    AusgabeDienst& d = ansicht_.dienst();
    const AppLocalizations& tr = AppLocalizations::of(this);
    auto w = [&tr](const char* de, const char* en) { return tr.waehle(QString::fromUtf8(de), QString::fromUtf8(en)); };
    upKopfLabel(kopfLabel_, static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(0)->layout()),
                w("Probelauf", "Test run"));
    // The info icon shows only while the service reports its sample titles as loaded.
    beispiel_->setVisible(d.beispielTitel());
    static_cast<QLabel*>(beispiel_)->setPixmap(alsQIcon(ic::info_outline, ua::leise(), 15).pixmap(15, 15));
    beispiel_->setToolTip(w("Titel aus der Zauberflöte zum Einrichten, bis eigene Übertitel eingelesen sind. Libretto von "
                            "Varnholt, gemeinfrei.",
                            "Titles from The Magic Flute for setting up, until your own surtitles are imported. Libretto "
                            "by Varnholt, public domain."));
    zurueck_->setToolTip(w("Zurück", "Back"));
    leer_->setToolTip(w("Leer", "Blank"));
    // aktiv does not repaint by itself, so update() is called here, and only when the state really
    // changed.
    if (leer_->aktiv != d.leer()) {
        leer_->aktiv = d.leer();
        leer_->update();
    }

    // The keys as bound now.
    const AppState& s = ansicht_.state();
    // Looks up the key bound to an action on each refresh, so the line below names the present key
    // after a rebinding.
    auto taste = [&](const char* aktion) { return keyTokenLabel(s.uebertitelTasteFuer(QString::fromLatin1(aktion)), &tr); };
    const QString tasten = taste("go") + w(" GO · ", " GO · ") + taste("zurueck") + w(" zurück · ", " back · ") +
                           taste("leer") + w(" leer · ", " blank · ") + taste("aus") + w(" Ausgabe · ", " output · ") +
                           taste("testbild") + w(" Testbild", " test pattern");
    if (tasten_->text() != tasten) tasten_->setText(tasten);
    QPalette pal = tasten_->palette();
    pal.setColor(QPalette::WindowText, ua::leise());
    tasten_->setPalette(pal);

    // For the list, an own text is passed only as a flag that takes the mark off the current row.
    modell_->setzen(d.titel(), d.index(), d.leer(), d.eigenerText().has_value(), tr.istEnglisch());

    text_->setPlaceholderText(w("Eigener Text zum Ausprobieren", "Your own text to try out"));
    pal = text_->palette();
    pal.setColor(QPalette::Text, ua::stark());
    text_->setPalette(pal);
    senden_->setToolTip(w("Zeigen", "Show"));
    const QString fh = w("Wörter markieren, dann Farbe wählen", "Select words, then pick a color");
    if (farbHinweis_->text() != fh) farbHinweis_->setText(fh);
    pal = farbHinweis_->palette();
    pal.setColor(QPalette::WindowText, ua::leise());
    farbHinweis_->setPalette(pal);
    // The button without a colour gets the text for removing one.
    for (_UaFarbPunkt* p : punkte_)
        p->setToolTip(p->farbe() ? w("Markierte Wörter einfärben", "Color the selected words")
                                 : w("Farbe wieder entfernen", "Remove the color again"));
}

// ---------------------------------------------------------------- UebertitelAusgabe

UebertitelAusgabe::UebertitelAusgabe(AppState& state, AusgabeDienst& dienst, QWidget* parent)
    : StandAnsicht(parent), state_(state), dienst_(dienst) {
    // The parts are made in the body, after state_ and dienst_ are set, because _Probelauf asks
    // for the service in its own constructor.
    einstellungen_ = new _AusgabeEinstellungen(*this, this);
    vorschau_ = new _Vorschau(*this, this);
    probelauf_ = new _Probelauf(*this, this);
    // Points into the own-text field, which belongs to probelauf_, so it is valid only as long as
    // that part exists. The cast holds because eigenerText() returns a field derived from
    // FarbFeld.
    farbText_ = &static_cast<FarbFeld*>(probelauf_->eigenerText())->controller();
    auto trenner = [this] {
        auto* t = new QWidget(this);
        t->setAutoFillBackground(true);
        QPalette p = t->palette();
        p.setColor(QPalette::Window, AppTheme::aktuell().linie);
        t->setPalette(p);
        return t;
    };
    trenner1_ = trenner();
    trenner2_ = trenner();
    // The service's signal is followed as a whole, while the application state is limited to the
    // three kinds of change that the parts read.
    folgen(&dienst_, &AusgabeDienst::geaendert);
    // Titles, their roles and limits (in the production) and the keys.
    folgen(&state_, &AppState::changed, Aenderung::Titel | Aenderung::Produktion | Aenderung::Einstellungen);
}

UebertitelAusgabe::~UebertitelAusgabe() = default;

void UebertitelAusgabe::aufbauen() {
    // Null when no output is selected; all parts and dividers are then hidden and nothing is
    // refreshed. Otherwise the settings are copied before the first part runs, so the parts do not
    // depend on this pointer staying valid.
    const AusgabeKonfig* k = dienst_.gewaehlt();
    for (QWidget* w : {static_cast<QWidget*>(einstellungen_), static_cast<QWidget*>(vorschau_),
                       static_cast<QWidget*>(probelauf_), trenner1_, trenner2_})
        w->setVisible(k != nullptr);
    if (!k) return;
    // The service may change while a part builds (a field committing on focus loss):
    // each part reads the output afresh.
    const AusgabeKonfig konfig = *k;
    einstellungen_->zeigen(konfig);
    vorschau_->zeigen(konfig);
    probelauf_->zeigen();
    // The dividers take the theme's line colour again, as it may have changed since they were
    // made.
    for (QWidget* t : {trenner1_, trenner2_}) {
        QPalette p = t->palette();
        p.setColor(QPalette::Window, AppTheme::aktuell().linie);
        t->setPalette(p);
    }
}

void UebertitelAusgabe::resizeEvent(QResizeEvent* e) {
    StandAnsicht::resizeEvent(e);
    anordnen();
}

// Places the parts by hand, because the trial run moves between a column of its own and the space
// under the preview. It relies only on the current size, so each resize can simply repeat it.
void UebertitelAusgabe::anordnen() {
    const int b = width(), h = height();
    breit_ = b >= 1180;
    if (breit_) {
        einstellungen_->setGeometry(0, 0, 336, h);
        trenner1_->setGeometry(336, 0, 1, h);
        // What remains after the settings, two dividers and the trial run: at the threshold of
        // 1180 that is 1180 - 336 - 1 - 1 - 312 = 530. The second divider then stands at 867, and
        // the trial run fills 868 to 1180.
        const int vorschau = std::max(0, b - 336 - 1 - 1 - 312);
        vorschau_->setGeometry(337, 0, vorschau, h);
        trenner2_->setGeometry(337 + vorschau, 0, 1, h);
        probelauf_->setGeometry(338 + vorschau, 0, 312, h);
    } else {
        einstellungen_->setGeometry(0, 0, 304, h);
        trenner1_->setGeometry(304, 0, 1, h);
        const int rest = std::max(0, b - 305);
        // Three fifths of the height without the divider go to the preview. A height of 601 gives
        // 360 for the preview, 1 for the divider and 601 - 360 - 1 = 240 for the trial run.
        const int oben = (h - 1) * 3 / 5;
        vorschau_->setGeometry(305, 0, rest, oben);
        trenner2_->setGeometry(305, oben, rest, 1);
        probelauf_->setGeometry(305, oben + 1, rest, std::max(0, h - oben - 1));
    }
}

}  // namespace kulisso
