/*
 * Builds the editing screen for surtitles: a sidebar of numbers and roles, a header with search
 * and limits, a scrolling list of title cards, and an inspector for the selected title. The titles
 * live in AppState; the fields write to it through the ut functions, its changed signal queues one
 * build, and build refreshes list, sidebar and inspector from what is stored. The list creates
 * cards just for the rows near the view, from heights worked out beforehand, so the computed
 * height and a card's real layout must agree. The selection, the second-language switch and a
 * pending focus wish belong to the editor and are read by list and cards.
 */
#include "screens/uebertitel/uebertitel_bearbeiten.h"

#include "views/programm/tour_anker.h"

#include "l10n/app_localizations.h"
#include "models/textbook.h"
#include "providers/app_state.h"
#include "providers/uebertitel/app_state_uebertitel.h"
#include "screens/uebertitel/uebertitel_felder.h"
#include "screens/uebertitel/uebertitel_grenzen.h"
#include "screens/uebertitel/uebertitel_rollen.h"
#include "screens/uebertitel/farb_feld.h"
#include "models/uebertitel_farbe.h"
#include "utils/uebertitel/text.h"
#include "views/anordnung/eigene_reihe.h"
#include "views/stil/icons.h"
#include "views/knoepfe/primary_button.h"
#include "views/stil/theme.h"
#include "views/programm/tour_anker.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QTextOption>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace kulisso {

namespace ut = AppStateUebertitelOps;

namespace {

// The card heights below are used twice: _TitelKarte::hoehe adds them up without building
// anything, and setze gives the same values to the widgets as fixed heights. A row that is given
// another height in one place only would make cards overlap or leave gaps.
constexpr int kKopfHoehe = 30;
constexpr int kKartenKopf = 28;
constexpr int kRollenHoehe = 18;
constexpr int kFeldHoehe = 28;  // as designed; more when the font needs it (ubFeldHoehe)
constexpr int kRand = 8;
constexpr int kAbstand = 8;
constexpr int kVorrat = 300;  // built beyond the visible area, above and below
// The colours for words: yellow, red, blue, green.
constexpr std::array<int64_t, 4> kWortFarben = {0xFFFFE27A, 0xFFFF8A7A, 0xFF8CC3F0, 0xFF9BD67F};

// Gathers everything the search looks through into one lower-case string. The parts are joined
// with a space, so a search can also match across two neighbouring parts: number "Nr. 1" and place
// "T. 5" give "nr. 1 t. 5". build lowers the query in the same way, otherwise capitals typed by
// the user would find nothing.
QString ubSuchText(const UebertitelTitel& t) {
    QStringList teile{t.nummer(), t.stelle(), t.hinweis()};
    for (const UebertitelStimme& st : t.stimmen()) {
        teile << st.rolle();
        for (const QString& z : st.zeilen()) teile << ohneFarbe(z);
        for (const QString& z : st.zeilen2()) teile << ohneFarbe(z);
    }
    return teile.join(u' ').toLower();
}

// A list returned by value, made const so a range-for does not detach it from the
// production's own list (a deep copy of every title).
template <typename T>
const QList<T> ubFest(QList<T> l) {
    return l;
}

// The height of a line field: its font's line with the narrow field spacing, at least
// the designed height.
int ubFeldHoehe() { return std::max(kFeldHoehe, kompakteHoehe(QApplication::font(), 2 * FarbFeld::kDokumentRand)); }

// The count beside a line. Its column is fixed and its row as high as the line field,
// so the size it asks for needs no layout of its text (a card has one per line).
class _ZeichenZahl : public QLabel {
public:
    _ZeichenZahl(const QString& text, QWidget* parent) : QLabel(text, parent) { setTextFormat(Qt::PlainText); }
    QSize sizeHint() const override { return {30, fontMetrics().height()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// Plain text is set explicitly because QLabel otherwise guesses the format, and a number or role
// containing something like markup would be rendered instead of shown as typed. A height of 0
// leaves the label its natural height.
QLabel* ubLabel(const QString& text, QWidget* parent, int hoehe = 0) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    if (hoehe > 0) l->setFixedHeight(hoehe);
    return l;
}

QLabel* ubUmbruch(const QString& text, QWidget* parent) { return new UmbruchLabel(text, parent); }

void ubTextFarbe(QWidget* w, const QColor& farbe) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, farbe);
    pal.setColor(QPalette::ButtonText, farbe);  // tool buttons draw their text in this role
    w->setPalette(pal);
}

// A filled dot for a palette button.
QIcon ubPunkt(const QColor& farbe) {
    QPixmap bild(16, 16);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(farbe);
    p.drawEllipse(1, 1, 14, 14);
    return QIcon(bild);
}

// A hollow ring for the role dot of a line without a role.
QIcon ubRing(const QColor& farbe) {
    QPixmap bild(16, 16);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(farbe, 1.5));
    p.setBrush(Qt::NoBrush);
    // The 1.5 pixel pen is centred on the outline, so it reaches 0.75 pixels outwards: the ring
    // covers 0.75 to 15.25 and is not clipped by the 16 pixel pixmap.
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return QIcon(bild);
}

}  // namespace

// Lets an address be the key of a card's field table. Title, voice, line and language all take
// part, because the first and second language of one line are two separate fields with otherwise
// equal addresses.
size_t qHash(const _Adresse& a, size_t seed) {
    return qHashMulti(seed, a.titel, a.stimme, a.zeile, a.zweite);
}

// ---- Title card ------------------------------------------------------------------

_TitelKarte::_TitelKarte(UebertitelBearbeiten& editor, QWidget* parent) : QFrame(parent), m_editor(editor) {
    // The vertical margins and the zero spacing are part of the sum in hoehe, which counts kRand
    // twice and nothing between the rows.
    setFrameShape(QFrame::StyledPanel);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(10, kRand, 10, kRand);
    l->setSpacing(0);
}

// Convenience form that asks the application font for the field height on each call. The list uses
// the other overload with one value for a whole pass.
int _TitelKarte::hoehe(const UebertitelTitel& titel, bool kopf, bool zweite) {
    return hoehe(titel, kopf, zweite, ubFeldHoehe());
}

// Works out the height of a card without building it, so that the list can place hundreds of
// titles. Example with a field height of 28, a number heading, a second language and two voices of
// 2 and 0 lines: 16 + 28 + 30 = 74, then 18 + 2 * 28 * 2 = 130, then 18 + 1 * 28 * 2 = 74,
// together 278. A voice without lines counts as one because setze shows an empty field for it.
int _TitelKarte::hoehe(const UebertitelTitel& titel, bool kopf, bool zweite, int feld) {
    int h = 2 * kRand + kKartenKopf + (kopf ? kKopfHoehe : 0);
    if (titel.stimmen().isEmpty()) return h + 2 * feld;  // "screen dark", then the note
    const bool mehrere = titel.stimmen().size() > 1;
    for (const UebertitelStimme& st : titel.stimmen()) {
        if (mehrere) h += kRollenHoehe;
        const int n = int(std::max<qsizetype>(1, st.zeilen().size()));
        h += n * feld * (zweite ? 2 : 1);
    }
    return h;
}

// The list asks this before it drops a card that has left the view, since deleting the card would
// take the field from under the user's typing.
bool _TitelKarte::hatFokus() const {
    for (FarbFeld* f : m_felder)
        if (f->hasFocus()) return true;
    return false;
}

// Paints the black screen behind the line fields, which have a transparent base. The vertical
// range comes from setze; while it is empty there is no screen to draw.
void _TitelKarte::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    if (m_schirmUnten <= m_schirmOben) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The one-pixel border is the outer shape filled in its colour with the screen
    // filled over it: stroking an outline this long costs more than both fills. The
    // warning amber (0x99E0A03A) was stroked over the screen's edge, which covers the
    // border pixels by half; this is that amber over half the screen's black, so the
    // border looks as it did.
    const QRectF aussen(6, m_schirmOben, width() - 12, m_schirmUnten - m_schirmOben);
    p.setPen(Qt::NoPen);
    p.setBrush(m_zuLang ? QColor::fromRgba(0xCCAB7B2F) : QColor::fromRgba(0xFF2A2A2A));
    p.drawRoundedRect(aussen, 8.5, 8.5);
    p.setBrush(QColor::fromRgba(0xFF0C0C0C));
    p.drawRoundedRect(aussen.adjusted(1, 1, -1, -1), 7.5, 7.5);
}

void _TitelKarte::mousePressEvent(QMouseEvent* e) {
    // This may rebuild the list while the event is still being handled. Cards that fall out are
    // removed with deleteLater, so this object still exists when the base class gets the event on
    // the next line.
    m_editor.waehle(m_id);
    QFrame::mousePressEvent(e);
}

FarbFeld* _TitelKarte::feldFuer(const _Adresse& a, const QString& text, QHash<_Adresse, FarbFeld*>& alt) {
    if (FarbFeld* f = alt.take(a)) {
        f->setGespeichertVonAussen(text);
        m_felder.insert(a, f);
        return f;
    }
    // The text comes last, once alignment and font are set: each of those lays out
    // the document again.
    auto* f = new FarbFeld(QString(), this);
    kompaktesFeld(f);
    f->setFixedHeight(m_feld);
    // A voice index of -1 marks the note field of a blank title. It keeps the normal look of an
    // input field, as it does not stand on the black screen.
    if (a.stimme >= 0) {
        // Lines stand on the card's black screen as the audience will see them.
        f->setFrameShape(QFrame::NoFrame);
        QPalette pal = f->palette();
        pal.setColor(QPalette::Base, Qt::transparent);
        pal.setColor(QPalette::Text, QColor::fromRgba(a.zweite ? 0x9EF4F2EC : 0xFFF4F2EC));
        pal.setColor(QPalette::PlaceholderText, QColor::fromRgba(0x52F4F2EC));
        f->setPalette(pal);
        QTextOption mitte = f->document()->defaultTextOption();
        mitte.setAlignment(Qt::AlignHCenter);
        f->document()->setDefaultTextOption(mitte);
        if (a.zweite) {
            QFont kursiv = f->font();
            kursiv.setItalic(true);
            f->setFont(kursiv);
        }
    }
    f->setPlaceholderText(a.stimme < 0 ? tr2(QStringLiteral("Hinweis, etwa eine Regieanweisung"),
                                             QStringLiteral("Note, such as a stage direction"))
                          : a.zweite ? tr2(QStringLiteral("Übersetzung"), QStringLiteral("Translation"))
                                     : QStringLiteral("Text"));
    f->setGespeichertVonAussen(text);
    m_felder.insert(a, f);
    // The handlers copy the address, so a field stays tied to one title, voice and line for its
    // whole life. This is why setze discards the fields when the card changes to another title.
    UebertitelBearbeiten* ed = &m_editor;
    connect(f, &FarbFeld::fokusBekommen, this, [ed, a, f] { ed->_fokus(a, f); });
    connect(f, &FarbFeld::bearbeitet, this, [ed, a](const QString& neu) {
        if (a.stimme < 0) {
            // The note field of a blank title.
            if (auto t = ut::uebertitelMit(ed->state(), a.titel)) {
                UebertitelTitel::Aenderung aend;
                aend.hinweis = neu;
                ut::uebertitelSetzen(ed->state(), a.titel, t->mit(aend));
            }
            return;
        }
        // Stores the text directly, without a build here. The rebuild follows from the change
        // signal, after the field has finished with the key.
        ut::uebertitelZeileSetzen(ed->state(), a.titel, a.stimme, a.zeile, neu, a.zweite);
    });
    // Enter works in first-language lines only: plain Enter adds a line or a title, with Ctrl or
    // Meta it cuts the title at this line. Lines and their translations share an index, so the
    // structure is changed from the first language alone.
    connect(f, &FarbFeld::enter, this, [ed, a](Qt::KeyboardModifiers mods) {
        if (a.zweite || a.stimme < 0) return;
        if (mods & (Qt::ControlModifier | Qt::MetaModifier)) ed->_teilen(a.titel, a.stimme, a.zeile);
        else ed->_enter(a.titel, a.stimme, a.zeile);
    });
    // Backspace in an empty field removes its line. _zeileWeg refuses when the voice has just this
    // one line, so a voice cannot lose its last field this way.
    connect(f, &FarbFeld::leerZurueck, this, [ed, a] {
        if (!a.zweite && a.stimme >= 0) ed->_zeileWeg(a.titel, a.stimme, a.zeile);
    });
    return f;
}

// Brings the card to the given title: compares with what it last showed, clears the layout, then
// fills it from the top with heading, head row and lines, reusing the text fields. It runs for
// each card in range on every scroll step and build, so the early return for an unchanged state
// carries the speed of the list.
void _TitelKarte::setze(const UebertitelTitel& titel, bool kopf, bool gewaehlt, bool zweite, bool schmal) {
    // Scrolling and rebuilds after an edit elsewhere leave most cards as they are.
    const _Stand stand{titel,
                       kopf,
                       gewaehlt,
                       zweite,
                       schmal,
                       ut::uebertitelIndex(m_editor.state(), titel.id()),
                       ut::uebertitelMaxZeichen(m_editor.state()),
                       ut::uebertitelMaxZeilen(m_editor.state()),
                       m_editor.rollenStand(),
                       texte().istEnglisch()};
    if (m_stand && *m_stand == stand) {
        // Even an unchanged card may be the target of a focus wish, for instance when the wanted
        // line already existed.
        fokusWunschBedienen();
        return;
    }
    m_stand = stand;
    m_feld = ubFeldHoehe();
    auto* l = static_cast<QVBoxLayout*>(layout());
    while (QLayoutItem* it = l->takeAt(0)) delete it;
    // Deletion is deferred because the rebuild can start inside the click of one of these buttons:
    // "+ Line" calls _zeileDazu, which builds at once while that button is still delivering its
    // signal.
    for (QWidget* w : std::as_const(m_rest)) w->deleteLater();
    m_rest.clear();
    if (m_id != titel.id()) {
        for (FarbFeld* f : std::as_const(m_felder)) f->deleteLater();
        m_felder.clear();
    }
    m_id = titel.id();
    QHash<_Adresse, FarbFeld*> alt;
    // From here on `alt` holds the fields not yet placed again. Each call of feldFuer moves one
    // back to m_felder.
    alt.swap(m_felder);

    const auto rest = [&](QWidget* w) {
        m_rest << w;
        l->addWidget(w);
    };
    if (kopf) {
        const auto [kurz, label] = _nummerTeile(titel.nummer());
        // A number without a short form is shown by its label alone; otherwise the short form
        // follows "NR. " and the label comes after a gap.
        QString text = kurz.isEmpty() ? label : QStringLiteral("NR. ") + kurz + QStringLiteral("   ") + label;
        auto* k = ubLabel(text, this, kKopfHoehe);
        QFont f = k->font();
        f.setBold(true);
        k->setFont(f);
        rest(k);
    }
    AppState& state = m_editor.state();
    const int maxZeichen = ut::uebertitelMaxZeichen(state);
    const bool mehrere = titel.stimmen().size() > 1;
    const QString id = titel.id();
    UebertitelBearbeiten* ed = &m_editor;

    // Head row: running number, role button, position button, actions of the selected card.
    auto* kopfZeile = new QWidget(this);
    kopfZeile->setFixedHeight(kKartenKopf);
    auto* kz = new QHBoxLayout(kopfZeile);
    kz->setContentsMargins(0, 0, 0, 0);
    kz->setSpacing(8);
    // The stored index counts from 0, the number shown from 1.
    auto* lfd = ubLabel(tr2(QStringLiteral("Ü "), QStringLiteral("S ")) +
                            QString::number(ut::uebertitelIndex(state, id) + 1),
                        kopfZeile);
    QFont lf = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lf.setBold(true);
    lfd->setFont(lf);
    ubTextFarbe(lfd, gewaehlt ? UebertitelTon::auswahl(this) : UebertitelTon::mittel(this));
    kz->addWidget(lfd);
    if (titel.stimmen().isEmpty()) {
        auto* l = ubLabel(tr2(QStringLiteral("Leertitel"), QStringLiteral("Blank title")), kopfZeile);
        ubTextFarbe(l, UebertitelTon::mittel(this));
        kz->addWidget(l);
    } else if (mehrere) {
        auto* l = ubLabel(AppLocalizations::of(this).anzahl(titel.stimmen().size(), QStringLiteral("%1 Stimme"),
                                                            QStringLiteral("%1 Stimmen"), QStringLiteral("%1 voice"),
                                                            QStringLiteral("%1 voices")),
                          kopfZeile);
        ubTextFarbe(l, UebertitelTon::mittel(this));
        kz->addWidget(l);
    } else {
        const UebertitelStimme& st = titel.stimmen().first();
        const QString rolle = utTrim(st.rolle());
        auto* k = new QToolButton(kopfZeile);
        k->setObjectName(QStringLiteral("rollenKnopf"));
        k->setAutoRaise(true);
        k->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        k->setText(rolle.isEmpty() ? tr2(QStringLiteral("Rolle wählen"), QStringLiteral("Choose role")) : rolle);
        k->setIcon(ubPunkt(rolle.isEmpty() ? UebertitelTon::leise(this)
                                           : QColor::fromRgba(QRgb(_farbeVon(state, st, this)))));
        if (!rolle.isEmpty()) ubTextFarbe(k, QColor::fromRgba(QRgb(_farbeVon(state, st, this))));
        connect(k, &QToolButton::clicked, this, [ed, id, k] { _rollenMenue(*ed, k, id, 0); });
        kz->addWidget(k);
    }
    auto* stelle = new QToolButton(kopfZeile);
    stelle->setObjectName(QStringLiteral("stellenKnopf"));
    stelle->setAutoRaise(true);
    stelle->setText(QStringLiteral("\u266A ") + (utTrim(titel.stelle()).isEmpty()
                                                      ? tr2(QStringLiteral("Stelle"), QStringLiteral("Position"))
                                                      : utTrim(titel.stelle())));
    connect(stelle, &QToolButton::clicked, this, [ed, id] { ed->_stelleAendern(id); });
    kz->addWidget(stelle);
    // The number appears in the head row only on cards without a heading, for example the second
    // and third title of the same number.
    if (!titel.nummer().isEmpty() && !kopf) {
        auto* n = ubLabel(titel.nummer(), kopfZeile);
        ubTextFarbe(n, UebertitelTon::leise(this));
        kz->addWidget(n);
    }
    kz->addStretch();
    if (gewaehlt) {
        if (!titel.stimmen().isEmpty()) {
            auto* dazu = new QToolButton(kopfZeile);
            dazu->setObjectName(QStringLiteral("zeileDazu"));
            dazu->setAutoRaise(true);
            dazu->setText(schmal ? QStringLiteral("+") : QStringLiteral("+ ") + tr2(QStringLiteral("Zeile"), QStringLiteral("Line")));
            dazu->setToolTip(tr2(QStringLiteral("Zeile im gewählten Titel dazu. Enter am Ende einer Zeile tut dasselbe."),
                                 QStringLiteral("Add a line to the selected title. Enter at the end of a line does the same.")));
            connect(dazu, &QToolButton::clicked, this, [ed, id] { ed->_zeileDazu(id); });
            kz->addWidget(dazu);
            kz->addSpacing(4);
        }
        auto* weg = new QToolButton(kopfZeile);
        weg->setObjectName(QStringLiteral("titelEntfernen"));
        weg->setAutoRaise(true);
        weg->setText(QStringLiteral("\u2715"));
        weg->setToolTip(tr2(QStringLiteral("Den gewählten Titel entfernen"), QStringLiteral("Remove the selected title")));
        connect(weg, &QToolButton::clicked, this, [ed, id] { ed->_entfernen(id); });
        kz->addWidget(weg);
    }
    const bool zuLang = uebertitelZuLang(titel, maxZeichen, ut::uebertitelMaxZeilen(state));
    rest(kopfZeile);
    m_zuLang = zuLang;
    // Vertical range of the black screen: below the head row down to the lower margin. A blank
    // title of height 100 (field height 28, no heading) has it from 36 to 64, which is the row
    // "screen dark"; the note field below stays outside, hence the extra m_feld.
    m_schirmOben = kRand + (kopf ? kKopfHoehe : 0) + kKartenKopf;
    m_schirmUnten = hoehe(titel, kopf, zweite, m_feld) - kRand - (titel.stimmen().isEmpty() ? m_feld : 0);
    // A change of the warning colour or of the range does not always change the card's size, so a
    // repaint has to be asked for.
    update();

    if (titel.stimmen().isEmpty()) {
        auto* dunkel = ubLabel(tr2(QStringLiteral("Leinwand dunkel"), QStringLiteral("Screen dark")).toUpper(), this,
                               m_feld);
        dunkel->setAlignment(Qt::AlignCenter);
        ubTextFarbe(dunkel, QColor::fromRgba(0x61F4F2EC));
        rest(dunkel);
        l->addWidget(feldFuer(_Adresse{id, -1, 0, false}, titel.hinweis(), alt));
    }
    int zeilenSumme = 0;
    for (const UebertitelStimme& st : titel.stimmen()) zeilenSumme += int(std::max<qsizetype>(1, st.zeilen().size()));
    // Dots for a role per line are offered only on the selected card and only if there is more
    // than one line to tell apart. The sum runs over all voices, so two voices of one line each
    // have them as well.
    const bool punkte = gewaehlt && zeilenSumme > 1;
    for (int v = 0; v < titel.stimmen().size(); ++v) {
        const UebertitelStimme& st = titel.stimmen()[v];
        const QColor farbe = QColor::fromRgba(QRgb(_farbeVon(state, st, this)));
        const QString rolle = utTrim(st.rolle());
        if (mehrere) {
            auto* kopfV = new QToolButton(this);
            kopfV->setObjectName(QStringLiteral("stimmenKopf"));
            kopfV->setAutoRaise(true);
            kopfV->setFixedHeight(kRollenHoehe);
            kopfV->setText((rolle.isEmpty() ? tr2(QStringLiteral("Ohne Rolle"), QStringLiteral("No role")) : rolle).toUpper());
            ubTextFarbe(kopfV, farbe);
            connect(kopfV, &QToolButton::clicked, this, [ed, id, v, kopfV] { _rollenMenue(*ed, kopfV, id, v); });
            m_rest << kopfV;
            l->addWidget(kopfV, 0, Qt::AlignHCenter);
        }
        // At least one row per voice, as in hoehe. An index past the end gives an empty string
        // through value(), so a voice without lines gets an empty field to type into.
        const int n = int(std::max<qsizetype>(1, st.zeilen().size()));
        for (int z = 0; z < n; ++z) {
            auto* reihe = new QHBoxLayout();
            reihe->setSpacing(0);
            if (punkte) {
                auto* punkt = new QToolButton(this);
                punkt->setObjectName(QStringLiteral("zeilenRolle"));
                punkt->setAutoRaise(true);
                punkt->setFixedSize(30, m_feld);
                punkt->setIcon(rolle.isEmpty() ? ubRing(QColor::fromRgba(0x80F4F2EC)) : ubPunkt(farbe));
                punkt->setIconSize(QSize(9, 9));
                punkt->setToolTip((rolle.isEmpty() ? QString() : rolle + QStringLiteral(" · ")) +
                                  tr2(QStringLiteral("Rolle dieser Zeile wählen"), QStringLiteral("Choose the role for this line")));
                connect(punkt, &QToolButton::clicked, this, [ed, id, v, z, punkt] { _rollenMenue(*ed, punkt, id, v, z); });
                m_rest << punkt;
                reihe->addWidget(punkt);
            } else {
                // The empty space is as wide as the dot, and as wide as the count at the right.
                // The centred text therefore stays in the middle of the screen and does not jump
                // when the card is selected.
                reihe->addSpacing(30);
            }
            reihe->addWidget(feldFuer(_Adresse{id, v, z, false}, st.zeilen().value(z), alt), 1);
            int zahl = int(utLaenge(st.zeilen().value(z)));
            // With several voices the role name is counted with the first line, plus 3 for what
            // separates them. A line of length 30 sung by "Papageno" counts 30 + 8 + 3 = 41 and is
            // marked at a limit of 40, while its second line counts only itself.
            if (mehrere && z == 0 && !rolle.isEmpty()) zahl += int(rolle.size()) + 3;
            auto* zaehler = new _ZeichenZahl(QString::number(zahl), this);
            zaehler->setObjectName(QStringLiteral("zeichenZahl"));
            zaehler->setFixedWidth(30);
            zaehler->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The limit itself is still allowed: 40 of 40 stays grey, 41 turns amber and bold.
            if (zahl > maxZeichen) {
                ubTextFarbe(zaehler, QColor::fromRgba(0xFFE0A03A));
                QFont f = zaehler->font();
                f.setBold(true);
                zaehler->setFont(f);
            } else {
                ubTextFarbe(zaehler, QColor::fromRgba(0xFF6E6D68));
            }
            m_rest << zaehler;
            reihe->addWidget(zaehler);
            l->addLayout(reihe);
            if (zweite) {
                auto* reihe2 = new QHBoxLayout();
                reihe2->setSpacing(0);
                // The translation row has no dot and no count, but the same 30 pixels at each
                // side, so that both languages are centred on one axis.
                reihe2->addSpacing(30);
                reihe2->addWidget(feldFuer(_Adresse{id, v, z, true}, st.zeilen2().value(z), alt), 1);
                reihe2->addSpacing(30);
                l->addLayout(reihe2);
            }
        }
    }
    // Fields whose line no longer exists. They are deleted later because the removal may have been
    // started from the signal of one of them, such as Backspace in an empty line.
    for (FarbFeld* f : std::as_const(alt)) f->deleteLater();
    setFixedHeight(hoehe(titel, kopf, zweite, m_feld));
    // Palette rather than a style sheet: a sheet on the card would restyle every field in it.
    setAutoFillBackground(gewaehlt);
    if (gewaehlt) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, UebertitelTon::auswahl(parentWidget()));
        setPalette(pal);
    } else {
        // An empty palette drops the tint and lets the card inherit its parent's colours again.
        setPalette(QPalette());
    }

    fokusWunschBedienen();
}

// Hands the keyboard to a field that an action asked for before the field existed. The wish stays
// in the editor until a card with that address is built, which may be after the list has scrolled
// to it, and is cleared before use so that it is served once.
void _TitelKarte::fokusWunschBedienen() {
    // A pending focus wish for a field of this card is served once it is built.
    if (m_editor._fokusWunsch && m_felder.contains(*m_editor._fokusWunsch)) {
        QPointer<FarbFeld> f = m_felder.value(*m_editor._fokusWunsch);
        m_editor._fokusWunsch.reset();
        // The focus is set in the next pass of the event loop, when the running rebuild and the
        // click or key that caused it are done. The field may be deleted by then, hence the
        // QPointer.
        QTimer::singleShot(0, f, [f] {
            if (!f) return;
            f->setFocus(Qt::OtherFocusReason);
            f->moveCursor(QTextCursor::End);
        });
    }
}

// ---- Lazy list -------------------------------------------------------------------

_TitelListe::_TitelListe(UebertitelBearbeiten& editor, QWidget* parent)
    : QAbstractScrollArea(parent), m_editor(editor) {
    setFrameShape(QFrame::NoFrame);
    // Cards are given the width of the viewport, so there is nothing to scroll sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(24);
    m_naechster = new QPushButton(QStringLiteral("+ ") + tr2(QStringLiteral("Nächster Titel"), QStringLiteral("Next title")),
                                  viewport());
    m_naechster->setFixedHeight(54);
    m_naechster->setToolTip(tr2(
        QStringLiteral("Legt dahinter einen neuen Titel an. Enter in der letzten Zeile eines vollen Titels macht dasselbe."),
        QStringLiteral("Adds a new title after this one. Enter in the last line of a full title does the same.")));
    connect(m_naechster, &QPushButton::clicked, &m_editor, &UebertitelBearbeiten::_naechsterTitel);
    m_nichts = ubLabel(tr2(QStringLiteral("Nichts gefunden"), QStringLiteral("Nothing found")), viewport());
    m_nichts->setAlignment(Qt::AlignCenter);
    m_nichts->hide();
}

// Takes the titles to show and computes where each card goes. `koepfe` must have one entry per
// title. Heights of 100 and 72 give tops 0 and 108 and an end at 188; the button adds 54, the
// lower margin 24, so m_gesamt is 266. Tops rise strictly, which the binary search in aufbauen
// relies on.
void _TitelListe::setze(const QList<UebertitelTitel>& titel, const QList<bool>& koepfe, bool naechster) {
    m_titel = titel;
    m_koepfe = koepfe;
    m_mitNaechstem = naechster;
    m_oben.clear();
    m_hoehe.clear();
    m_oben.reserve(titel.size());
    m_hoehe.reserve(titel.size());
    // The field height asks the font once, not once for each line of every title.
    const int feld = ubFeldHoehe();
    int y = 0;
    for (int i = 0; i < titel.size(); ++i) {
        m_oben << y;
        m_hoehe << _TitelKarte::hoehe(titel[i], koepfe[i], m_editor._zweite, feld);
        y += m_hoehe.last() + kAbstand;
    }
    if (naechster) y += 54;
    m_gesamt = y + 24;
    // Changing the range can move the scroll value, which calls aufbauen at once through
    // scrollContentsBy. The tops, heights and total must therefore be complete before this line.
    verticalScrollBar()->setRange(0, std::max(0, m_gesamt - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    aufbauen();
}

// Scrolls just far enough to bring a card fully into view and makes sure it is built, which also
// serves a focus wish for it. A title that the filter or search has removed from the list is not
// found, and nothing happens. Callers that have just created a title must build first, so that the
// list knows it.
void _TitelListe::zeige(const QString& titelId) {
    for (int i = 0; i < m_titel.size(); ++i) {
        if (std::as_const(m_titel)[i].id() != titelId) continue;
        const int oben = m_oben[i];
        const int unten = oben + m_hoehe[i];
        const int y = verticalScrollBar()->value();
        if (oben < y) verticalScrollBar()->setValue(oben);
        else if (unten > y + viewport()->height()) verticalScrollBar()->setValue(unten - viewport()->height());
        // If the value did not change, no scroll event has built anything, so it is done here in
        // any case.
        aufbauen();
        return;
    }
}

QList<_TitelKarte*> _TitelListe::karten() const { return m_karten.values(); }

void _TitelListe::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    verticalScrollBar()->setRange(0, std::max(0, m_gesamt - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    aufbauen();
}

// The viewport is not shifted by pixels: aufbauen sets each card's position from the scroll value.
void _TitelListe::scrollContentsBy(int, int) { aufbauen(); }

void _TitelListe::showEvent(QShowEvent* e) {
    QAbstractScrollArea::showEvent(e);
    aufbauen();
}

// Makes the set of cards match the scroll position: cards in range are created or updated, those
// that left are deleted, apart from one that holds the focus. Its cost depends on the number of
// rows in range, not on the length of the production.
void _TitelListe::aufbauen() {
    // Cards are built once the list is shown at its real size, not for the sizes it
    // passes through while the editor is made.
    if (!isVisible()) return;
    const int y0 = verticalScrollBar()->value();
    const int von = y0 - kVorrat;
    const int bis = y0 + viewport()->height() + kVorrat;
    const int breite = viewport()->width();
    // The old cards move to `alt`; each one used again is taken out by `bauen`. What remains at
    // the end is no longer needed.
    QHash<QString, _TitelKarte*> alt;
    alt.swap(m_karten);
    const QString gewaehlt = m_editor._gewaehlterTitel.value_or(QString());
    const auto bauen = [&](int i, _TitelKarte* k) {
        const UebertitelTitel& t = std::as_const(m_titel)[i];
        alt.remove(t.id());
        if (!k) k = new _TitelKarte(m_editor, viewport());
        k->setze(t, m_koepfe[i], t.id() == gewaehlt, m_editor._zweite, breite < 520);
        // Tops are measured from the start of the whole list, so the scroll value is subtracted to
        // get viewport coordinates. Cards above the view get negative positions.
        k->setGeometry(0, m_oben[i] - y0, breite, m_hoehe[i]);
        k->show();
        // The guided tour points at the card of the first title.
        if (i == 0) tourAnchor(QStringLiteral("uebertitelKarte"))->anheften(k);
        m_karten.insert(t.id(), k);
    };
    // Only the rows in view (and the margin) are looked at: the first one by halving.
    const int erste = int(std::upper_bound(m_oben.begin(), m_oben.end(), von) - m_oben.begin()) - 1;
    for (int i = std::max(0, erste); i < m_titel.size() && m_oben[i] <= bis; ++i)
        if (m_oben[i] + m_hoehe[i] >= von) bauen(i, alt.value(std::as_const(m_titel)[i].id()));
    // A card whose field holds the focus stays, wherever it is.
    const QHash<QString, _TitelKarte*> rest = alt;
    for (auto it = rest.cbegin(); it != rest.cend(); ++it) {
        if (!it.value()->hatFokus()) continue;
        for (int i = 0; i < m_titel.size(); ++i) {
            if (std::as_const(m_titel)[i].id() != it.key()) continue;
            // The card is placed at its true position outside the view, so scrolling back finds it
            // there. If its title is no longer in the list, this line is not reached and the card
            // is deleted like the others.
            bauen(i, it.value());
            break;
        }
    }
    for (_TitelKarte* k : std::as_const(alt)) k->deleteLater();
    // Undoes the last two additions of setze to get the place right under the last card: 266 - 24
    // - 54 = 188. The 54 is the button's height and has to be the same in both methods.
    const int letzte = m_titel.isEmpty() ? 0 : m_gesamt - 24 - 54;
    m_naechster->setVisible(m_mitNaechstem);
    m_naechster->setGeometry(0, letzte - y0, breite, 54);
    // build passes titles on only if the production has some, so an empty list here means that
    // filter and search left nothing.
    m_nichts->setVisible(m_titel.isEmpty());
    m_nichts->setGeometry(0, 0, breite, 60);
}

// ---- Editor ----------------------------------------------------------------------

UebertitelBearbeiten::UebertitelBearbeiten(AppState& state, bool zweiteSprache, QWidget* parent)
    : QWidget(parent), m_state(state) {
    // Set before the widgets are made, as the switch takes its first state from it.
    _zweite = zweiteSprache;

    // Header.
    m_kopf = new QFrame(this);
    static_cast<QFrame*>(m_kopf)->setFrameShape(QFrame::StyledPanel);
    m_kopfRaster = new QGridLayout(m_kopf);
    m_suchFeld = new QLineEdit(m_kopf);
    m_suchFeld->setPlaceholderText(tr2(QStringLiteral("Suchen"), QStringLiteral("Search")));
    m_suchFeld->setFixedHeight(34);
    m_suchFeld->setClearButtonEnabled(true);
    connect(m_suchFeld, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Every keystroke builds directly. The lists, sidebar and inspector compare states or
        // reuse widgets, which keeps that affordable.
        _suche = t;
        build();
    });
    auto* zweite = new QPushButton(tr2(QStringLiteral("Zweite Sprache"), QStringLiteral("Second language")), m_kopf);
    zweite->setCheckable(true);
    zweite->setChecked(_zweite);
    // Connected after setChecked on purpose: a toggle signal at that point would run build while
    // list, sidebar and inspector do not exist yet.
    connect(zweite, &QPushButton::toggled, this, [this](bool an) {
        _zweite = an;
        build();
    });
    m_zweiteKnopf = zweite;
    m_grenzen = ubLabel(QString(), m_kopf);
    auto* aendern = new QPushButton(tr2(QStringLiteral("Ändern"), QStringLiteral("Change")), m_kopf);
    aendern->setFlat(true);
    connect(aendern, &QPushButton::clicked, this, &UebertitelBearbeiten::_grenzenAendern);
    m_aendern = aendern;
    auto* leer = new QPushButton(QStringLiteral("+ ") + tr2(QStringLiteral("Leertitel"), QStringLiteral("Blank title")), m_kopf);
    leer->setToolTip(tr2(QStringLiteral("Leertitel nach dem gewählten. Er schaltet die Leinwand dunkel."),
                         QStringLiteral("Blank title after the selected one. It turns the screen dark.")));
    connect(leer, &QPushButton::clicked, this, [this] { _neu(true); });
    m_leerKnopf = leer;
    auto* neu = new PrimaryButton(ic::add, tr2(QStringLiteral("Titel"), QStringLiteral("Title")), [this] { _neu(false); },
                                  m_kopf);
    neu->setObjectName(QStringLiteral("neuerTitel"));
    neu->setToolTip(tr2(QStringLiteral("Neuer Titel nach dem gewählten"), QStringLiteral("New title after the selected one")));
    m_neuKnopf = neu;
    kopfOrdnen(true);

    // Sidebar.
    auto* seitenScroll = new QScrollArea(this);
    seitenScroll->setWidgetResizable(true);
    seitenScroll->setFrameShape(QFrame::NoFrame);
    auto* seitenInhalt = new QWidget(seitenScroll);
    m_seitenLayout = new QVBoxLayout(seitenInhalt);
    m_seitenLayout->setContentsMargins(0, 0, 0, 0);
    seitenScroll->setWidget(seitenInhalt);
    m_seite = seitenScroll;
    m_seitenLayout->addWidget(ubLabel(tr2(QStringLiteral("NUMMERN"), QStringLiteral("NUMBERS")), seitenInhalt));
    m_nummernListe = new QListWidget(seitenInhalt);
    m_nummernListe->setFrameShape(QFrame::NoFrame);
    connect(m_nummernListe, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        // The value is copied out first, because build may clear the list widget and delete this
        // item. An invalid value means the row "All"; an empty but valid string is the filter for
        // titles without a number, so the two must not be merged.
        const QVariant v = it->data(Qt::UserRole);
        _nummerFilter = v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
        build();
    });
    m_seitenLayout->addWidget(m_nummernListe, 1);
    m_nummernHinweis = ubUmbruch(
        tr2(QStringLiteral("Nummern trägst du rechts bei Nummer ein, etwa „Nr. 1 Introduktion“. Dann lassen sie sich hier "
                           "einzeln zeigen."),
            QStringLiteral("Enter numbers on the right under Number, e.g. “No. 1 Introduction”. Then they can be shown "
                           "here one by one.")),
        seitenInhalt);
    ubTextFarbe(m_nummernHinweis, UebertitelTon::leise(this));
    m_nummernHinweis->hide();
    m_seitenLayout->addWidget(m_nummernHinweis);
    // The pencil of the row under the pointer: one button moved from row to row.
    m_stift = new QToolButton(m_nummernListe->viewport());
    m_stift->setObjectName(QStringLiteral("nummerUmbenennen"));
    m_stift->setAutoRaise(true);
    m_stift->setText(QStringLiteral("\u270E"));
    m_stift->setToolTip(tr2(QStringLiteral("Nummer umbenennen"), QStringLiteral("Rename number")));
    m_stift->hide();
    // Without mouse tracking Qt reports itemEntered only while a button is held down, and the
    // pencil would not follow the pointer.
    m_nummernListe->setMouseTracking(true);
    connect(m_nummernListe, &QListWidget::itemEntered, this, [this](QListWidgetItem* it) {
        const QVariant v = it->data(Qt::UserRole);
        if (!v.isValid()) {
            m_stift->hide();
            return;
        }
        // The pencil is shared by the rows, so the number it stands for has to be remembered for
        // the click. "All" has no number and hides it.
        m_stiftNummer = v.toString();
        const QRect r = m_nummernListe->visualItemRect(it);
        m_stift->setGeometry(r.right() - 28, r.top() + (r.height() - 24) / 2, 24, 24);
        m_stift->show();
        m_stift->raise();
    });
    connect(m_stift, &QToolButton::clicked, this, [this] { _nummerUmbenennen(m_stiftNummer); });
    m_rollen = new _RollenBereich(*this, seitenInhalt);
    m_seitenLayout->addWidget(m_rollen);

    // List column.
    m_mitte = new QWidget(this);
    auto* mitte = new QVBoxLayout(m_mitte);
    mitte->setContentsMargins(0, 0, 0, 0);
    mitte->setSpacing(10);
    mitte->addWidget(m_kopf);
    m_liste = new _TitelListe(*this, m_mitte);
    mitte->addWidget(m_liste, 1);

    // Inspector: a scrolling column.
    auto* inspRahmen = new QFrame(this);
    inspRahmen->setFrameShape(QFrame::StyledPanel);
    m_inspektor = inspRahmen;
    auto* inspAussen = new QVBoxLayout(inspRahmen);
    inspAussen->setContentsMargins(0, 0, 0, 0);
    m_keinTitel = ubLabel(tr2(QStringLiteral("Einen Titel in der Liste wählen."), QStringLiteral("Select a title in the list.")),
                          inspRahmen);
    m_keinTitel->setAlignment(Qt::AlignCenter);
    ubTextFarbe(m_keinTitel, UebertitelTon::leise(this));
    inspAussen->addWidget(m_keinTitel);
    m_inspektorScroll = new QScrollArea(inspRahmen);
    m_inspektorScroll->setWidgetResizable(true);
    m_inspektorScroll->setFrameShape(QFrame::NoFrame);
    m_inspektorScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A click on a palette button would otherwise give the focus to the scroll area and
    // take it, with its selection, from the line field.
    m_inspektorScroll->setFocusPolicy(Qt::NoFocus);
    inspAussen->addWidget(m_inspektorScroll);
    auto* inhalt = new QWidget(m_inspektorScroll);
    m_inspektorScroll->setWidget(inhalt);
    m_inspektorLayout = new QVBoxLayout(inhalt);
    m_inspektorLayout->setContentsMargins(14, 16, 14, 16);
    m_inspektorLayout->setSpacing(6);
    const auto abschnitt = [this, inhalt](const QString& text, bool trenner) {
        if (trenner) {
            auto* linie = new QFrame(inhalt);
            linie->setFrameShape(QFrame::HLine);
            linie->setFrameShadow(QFrame::Plain);
            ubTextFarbe(linie, UebertitelTon::leise(this));
            m_inspektorLayout->addSpacing(8);
            m_inspektorLayout->addWidget(linie);
            m_inspektorLayout->addSpacing(8);
        }
        auto* l = ubLabel(text.toUpper(), inhalt);
        ubTextFarbe(l, UebertitelTon::mittel(this));
        m_inspektorLayout->addWidget(l);
        return l;
    };
    // Makes the save handler of an inspector field. The handler reads the selected title from the
    // store when the signal arrives and changes a single member, so edits made elsewhere to its
    // other members are kept.
    const auto speichern = [this](auto setzer) {
        return [this, setzer](const QString& text) {
            if (!_gewaehlterTitel) return;
            auto t = ut::uebertitelMit(m_state, *_gewaehlterTitel);
            if (!t) return;
            UebertitelTitel::Aenderung a;
            setzer(a, text);
            ut::uebertitelSetzen(m_state, t->id(), t->mit(a));
        };
    };
    abschnitt(tr2(QStringLiteral("So steht es auf dem Beamer"), QStringLiteral("This is what the projector shows")), false);
    m_vorschauPlatz = new QVBoxLayout();
    m_vorschauPlatz->setContentsMargins(0, 0, 0, 0);
    m_inspektorLayout->addLayout(m_vorschauPlatz);
    m_meta = ubUmbruch(QString(), inhalt);
    ubTextFarbe(m_meta, UebertitelTon::mittel(this));
    m_inspektorLayout->addWidget(m_meta);
    abschnitt(tr2(QStringLiteral("Nummer und Stelle"), QStringLiteral("Number and place")), true);
    m_inspektorLayout->addWidget(ubLabel(tr2(QStringLiteral("Nummer"), QStringLiteral("Number")), inhalt));
    m_nummer = new _EingabeFeld(QString(), {}, inhalt);
    connect(m_nummer, &_EingabeFeld::geaendert, this,
            speichern([](UebertitelTitel::Aenderung& a, const QString& t) { a.nummer = t; }));
    m_inspektorLayout->addWidget(m_nummer);
    m_inspektorLayout->addWidget(ubLabel(tr2(QStringLiteral("Takt oder Ziffer"), QStringLiteral("Bar or rehearsal mark")), inhalt));
    m_stelle = new _EingabeFeld(QString(), {}, inhalt);
    connect(m_stelle, &_EingabeFeld::geaendert, this,
            speichern([](UebertitelTitel::Aenderung& a, const QString& t) { a.stelle = t; }));
    m_inspektorLayout->addWidget(m_stelle);
    abschnitt(tr2(QStringLiteral("Stimmen"), QStringLiteral("Voices")), true);
    m_leertitelHinweis = ubUmbruch(tr2(QStringLiteral("Ein Leertitel hat keine Stimmen, er schaltet die Leinwand dunkel."),
                                       QStringLiteral("A blank title has no voices, it turns the screen dark.")),
                                   inhalt);
    ubTextFarbe(m_leertitelHinweis, UebertitelTon::leise(this));
    m_inspektorLayout->addWidget(m_leertitelHinweis);
    m_stimmenBox = new QWidget(inhalt);
    m_stimmenLayout = new QVBoxLayout(m_stimmenBox);
    m_stimmenLayout->setContentsMargins(0, 0, 0, 0);
    m_stimmenLayout->setSpacing(6);
    m_inspektorLayout->addWidget(m_stimmenBox);
    m_stimmeDazu = new QPushButton(QStringLiteral("+ ") + tr2(QStringLiteral("Stimme"), QStringLiteral("Voice")), inhalt);
    m_stimmeDazu->setToolTip(tr2(QStringLiteral("Eine Stimme dazu, die gleichzeitig singt"),
                                 QStringLiteral("Add a voice singing at the same time")));
    connect(m_stimmeDazu, &QPushButton::clicked, this, [this] {
        if (!_gewaehlterTitel) return;
        const auto t = ut::uebertitelMit(m_state, *_gewaehlterTitel);
        if (!t) return;
        // The present count is the index the new voice will have: with two voices the wish goes to
        // voice 2, on a blank title to voice 0. It is set before the change, so that the rebuild
        // caused by the change finds it.
        _fokusWunsch = _Adresse{t->id(), int(t->stimmen().size()), 0, false};
        ut::uebertitelStimmeAnlegen(m_state, t->id());
    });
    m_inspektorLayout->addWidget(m_stimmeDazu, 0, Qt::AlignLeft);

    m_farbBereich = new QWidget(inhalt);
    auto* farbSpalte = new QVBoxLayout(m_farbBereich);
    farbSpalte->setContentsMargins(0, 0, 0, 0);
    {
        auto* linie = new QFrame(m_farbBereich);
        linie->setFrameShape(QFrame::HLine);
        linie->setFrameShadow(QFrame::Plain);
        ubTextFarbe(linie, UebertitelTon::leise(this));
        farbSpalte->addSpacing(8);
        farbSpalte->addWidget(linie);
        farbSpalte->addSpacing(8);
        auto* l = ubLabel(tr2(QStringLiteral("Wörter einfärben"), QStringLiteral("Color words")).toUpper(), m_farbBereich);
        ubTextFarbe(l, UebertitelTon::mittel(this));
        farbSpalte->addWidget(l);
    }
    auto* palette = new QHBoxLayout();
    palette->setSpacing(10);
    for (int64_t farbe : kWortFarben) {
        auto* k = new QPushButton(m_farbBereich);
        // No focus: the line field keeps its selection while a colour is chosen.
        k->setFocusPolicy(Qt::NoFocus);
        k->setFixedSize(24, 24);
        k->setIconSize(QSize(22, 22));
        k->setFlat(true);
        // Colours are kept as ARGB in a 64-bit integer, since 0xFFFFE27A does not fit a signed
        // 32-bit one. The cast to QRgb keeps the low 32 bits, which is the whole colour.
        k->setIcon(ubPunkt(QColor::fromRgba(QRgb(farbe))));
        k->setToolTip(tr2(QStringLiteral("Markierte Wörter in dieser Farbe"), QStringLiteral("Selected words in this color")));
        connect(k, &QPushButton::clicked, this, [this, farbe] { _faerben(farbe); });
        palette->addWidget(k);
        m_farbKnoepfe << k;
    }
    auto* ohne = new QPushButton(tr2(QStringLiteral("ohne Farbe"), QStringLiteral("no color")), m_farbBereich);
    ohne->setFocusPolicy(Qt::NoFocus);
    ohne->setFlat(true);
    connect(ohne, &QPushButton::clicked, this, [this] { _faerben(std::nullopt); });
    palette->addWidget(ohne);
    m_farbKnoepfe << ohne;
    palette->addStretch();
    farbSpalte->addLayout(palette);
    auto* farbHinweis = ubUmbruch(tr2(QStringLiteral("Wörter im Text markieren, dann eine Farbe wählen."),
                                      QStringLiteral("Select words in the text, then pick a color.")),
                                  m_farbBereich);
    ubTextFarbe(farbHinweis, UebertitelTon::leise(this));
    farbSpalte->addWidget(farbHinweis);
    m_inspektorLayout->addWidget(m_farbBereich);

    abschnitt(tr2(QStringLiteral("Hinweis für die Fahrenden"), QStringLiteral("Note for the operator")), true);
    m_hinweis = new _EingabeFeld(QString(), {}, inhalt);
    connect(m_hinweis, &_EingabeFeld::geaendert, this,
            speichern([](UebertitelTitel::Aenderung& a, const QString& t) { a.hinweis = t; }));
    m_inspektorLayout->addWidget(m_hinweis);
    m_inspektorLayout->addStretch();

    // Empty state.
    m_leer = new QWidget(this);
    auto* leerSpalte = new QVBoxLayout(m_leer);
    leerSpalte->addStretch();
    m_leerTitel = ubLabel(QString(), m_leer);
    m_leerTitel->setAlignment(Qt::AlignCenter);
    leerSpalte->addWidget(m_leerTitel);
    auto* leerText = ubUmbruch(
        tr2(QStringLiteral("Titel von Hand anlegen, unter Einlesen aus Textbuch, Textdatei oder Text übernehmen, oder mit "
                           "dem Beispiel aus der Zauberflöte anfangen."),
            QStringLiteral("Create titles by hand, bring them in under Import from a textbook, a text file or text, or "
                           "start with the example from The Magic Flute.")),
        m_leer);
    leerText->setAlignment(Qt::AlignCenter);
    leerText->setMaximumWidth(460);
    ubTextFarbe(leerText, UebertitelTon::mittel(this));
    inEigeneReihe(leerSpalte, leerText);
    auto* leerKnoepfe = new QHBoxLayout();
    leerKnoepfe->setSpacing(8);
    leerKnoepfe->addStretch();
    auto* erster = new PrimaryButton(ic::add,
                                     tr2(QStringLiteral("Ersten Titel anlegen"), QStringLiteral("Create the first title")),
                                     [this] { _neu(false); }, m_leer);
    erster->setObjectName(QStringLiteral("ersterTitel"));
    leerKnoepfe->addWidget(erster);
    m_beispiel = new QPushButton(tr2(QStringLiteral("Beispiel übernehmen"), QStringLiteral("Use the example")), m_leer);
    connect(m_beispiel, &QPushButton::clicked, this, [this] {
        // The example comes from a function supplied from outside. If none is set, build disables
        // the button, and this test covers the time before.
        if (beispielTitel) ut::uebertitelBeispielUebernehmen(m_state, beispielTitel());
    });
    leerKnoepfe->addWidget(m_beispiel);
    leerKnoepfe->addStretch();
    leerSpalte->addLayout(leerKnoepfe);
    leerSpalte->addStretch();

    // Only titles, their roles and limits and the keys show here; while the editor is
    // hidden it builds once when it is shown again.
    connect(&m_state, &AppState::changed, this, [this](const Aenderung& a) {
        if (!a.betrifft(Aenderung::Titel | Aenderung::Produktion | Aenderung::Einstellungen)) return;
        if (isVisible()) spaeterBauen();
        else m_veraltet = true;
    });
    build();
}

// Queues a single build for the next pass of the event loop. Further calls before it runs are
// absorbed, so an action that changes the store several times costs one rebuild.
void UebertitelBearbeiten::spaeterBauen() {
    // An edit in a line field notifies from inside the field's own signal; the rebuild
    // runs after it so no field is touched while it is still handling the key.
    if (m_bauGeplant) return;
    m_bauGeplant = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the build, so that a change made during it can queue another one.
        m_bauGeplant = false;
        build();
    });
}

// Width of the sidebar in steps of the editor's width. 0 means there is no room for it below 760;
// spaltenSetzen then hides it and gives its space to the list.
int UebertitelBearbeiten::seitenBreite() const {
    const int w = width();
    if (w >= 1150) return 228;
    if (w >= 930) return 196;
    if (w >= 760) return 164;
    return 0;
}

// Uses the same steps as seitenBreite, but keeps 250 at the narrowest, as the inspector has no
// hidden state for lack of room. The height of the blank preview is derived from it too.
int UebertitelBearbeiten::inspektorBreite() const {
    const int w = width();
    if (w >= 1150) return 330;
    if (w >= 930) return 296;
    if (w >= 760) return 262;
    return 250;
}

void UebertitelBearbeiten::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Changes that came in while the editor was hidden were only noted; they are caught up here
    // with one build, however many there were.
    if (!m_veraltet) return;
    m_veraltet = false;
    build();
}

void UebertitelBearbeiten::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    spaltenSetzen();
}

// Arranges the header's widgets in one row or two. Calls come with every resize, so an unchanged
// arrangement returns at once; the count test lets the very first call through, when the grid is
// still empty.
void UebertitelBearbeiten::kopfOrdnen(bool breit) {
    if (m_kopfBreit == breit && m_kopfRaster->count() > 0) return;
    m_kopfBreit = breit;
    for (QWidget* w : {static_cast<QWidget*>(m_suchFeld), m_zweiteKnopf, static_cast<QWidget*>(m_grenzen), m_aendern,
                       m_leerKnopf, m_neuKnopf})
        m_kopfRaster->removeWidget(w);
    // Stretch belongs to the column and survives the removal of widgets. Without the reset the
    // free column of the other arrangement would go on taking space.
    for (int i = 0; i < 6; ++i) m_kopfRaster->setColumnStretch(i, 0);
    if (breit) {
        // One row: search 240 wide, the switch, the limits taking the free space, the buttons.
        m_suchFeld->setFixedWidth(240);
        m_kopfRaster->addWidget(m_suchFeld, 0, 0);
        m_kopfRaster->addWidget(m_zweiteKnopf, 0, 1);
        m_kopfRaster->addWidget(m_grenzen, 0, 2);
        m_kopfRaster->addWidget(m_aendern, 0, 3);
        m_kopfRaster->addWidget(m_leerKnopf, 0, 4);
        m_kopfRaster->addWidget(m_neuKnopf, 0, 5);
        m_kopfRaster->setColumnStretch(2, 1);
        m_grenzen->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        // Two rows: search and buttons; below, the switch and the limits at the right.
        m_suchFeld->setMinimumWidth(0);
        m_suchFeld->setMaximumWidth(QWIDGETSIZE_MAX);
        m_kopfRaster->addWidget(m_suchFeld, 0, 0, 1, 4);
        m_kopfRaster->addWidget(m_leerKnopf, 0, 4);
        m_kopfRaster->addWidget(m_neuKnopf, 0, 5);
        m_kopfRaster->addWidget(m_zweiteKnopf, 1, 0);
        m_kopfRaster->addWidget(m_grenzen, 1, 1, 1, 4);
        m_kopfRaster->addWidget(m_aendern, 1, 5);
        m_kopfRaster->setColumnStretch(1, 1);
        m_grenzen->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

// Places the three columns by hand, with 20 pixels free at both sides. At a width of 1200 the
// sidebar has 228 and the list starts at 266; the list gets 20 + 1160 - 330 - 20 - 266 = 564, and
// the inspector runs from 850 to 1180.
void UebertitelBearbeiten::spaltenSetzen() {
    const int w = width() - 40;
    const int h = height() - 20;
    const int seite = seitenBreite();
    const int gap = width() >= 1150 ? 18 : 12;
    const int gap2 = width() >= 1150 ? 20 : 12;
    const int insp = inspektorBreite();
    int x = 20;
    m_seite->setVisible(seite > 0 && !m_leer->isVisible());
    if (seite > 0) {
        m_seite->setGeometry(x, 4, seite, h);
        x += seite + gap;
    }
    const int liste = std::max(0, 20 + w - insp - gap2 - x);
    // The header follows the width of the list column, not of the window: at 1200 the list has 564
    // and the header two rows; one row needs a window of 1396 or more.
    kopfOrdnen(liste >= 760);
    m_mitte->setGeometry(x, 4, liste, h);
    m_inspektor->setGeometry(x + liste + gap2, 4, insp, h);
    m_leer->setGeometry(0, 0, width(), height());
}

// Brings the whole editor up to date with the store. It first repairs the editor's own state, then
// works out the titles to show, and finally refreshes list, sidebar, roles and inspector. It may
// be called at any time, also twice in a row: parts whose state is unchanged keep their widgets.
void UebertitelBearbeiten::build() {
    m_veraltet = false;
    const Production* p = m_state.currentProduction();
    const QList<UebertitelTitel> alle = ut::uebertitel(m_state);
    const bool leer = !p || alle.isEmpty();
    m_leer->setVisible(leer);
    m_mitte->setVisible(!leer);
    m_inspektor->setVisible(!leer);
    if (leer) {
        m_leerTitel->setText(!p ? tr2(QStringLiteral("Keine Produktion geöffnet"), QStringLiteral("No production open"))
                                : tr2(QStringLiteral("Noch keine Übertitel"), QStringLiteral("No surtitles yet")));
        m_beispiel->setEnabled(bool(beispielTitel));
        // The columns are set in this branch too, because the sidebar's visibility depends on the
        // empty page that was just shown.
        spaltenSetzen();
        return;
    }
    // The selected title may have been deleted or belong to another production. The first title
    // takes its place, so there is a selection whenever there are titles.
    if (!_gewaehlterTitel || ut::uebertitelIndex(m_state, *_gewaehlterTitel) < 0) _gewaehlterTitel = alle.first().id();
    // A filter on a number that no title has any more would leave the list empty for no visible
    // reason, so it is dropped.
    if (_nummerFilter && std::none_of(alle.begin(), alle.end(),
                                      [&](const UebertitelTitel& t) { return t.nummer() == *_nummerFilter; }))
        _nummerFilter.reset();

    const QString frage = utTrim(_suche).toLower();
    // Without filter and search the list is the production's own (shared, not copied).
    const bool alleGezeigt = !_nummerFilter && frage.isEmpty();
    QList<UebertitelTitel> gezeigt;
    if (alleGezeigt) gezeigt = alle;
    QList<bool> koepfe;
    koepfe.reserve(alle.size());
    const UebertitelTitel* vorher = nullptr;
    for (const UebertitelTitel& t : alle) {
        if (!alleGezeigt) {
            if (_nummerFilter && t.nummer() != *_nummerFilter) continue;
            if (!frage.isEmpty() && !ubSuchText(t).contains(frage)) continue;
        }
        // A heading stands where the number differs from that of the title shown before: numbers
        // 1, 1, 2 give yes, no, yes. Titles skipped by filter or search do not count as
        // predecessor, so the first hit of a number has its heading. A number of spaces has none.
        koepfe << (!t.nummer().isEmpty() && (!vorher || vorher->nummer() != t.nummer()) && !utTrim(t.nummer()).isEmpty());
        // Points into `alle`, which is const and outlives the loop, so the address stays valid.
        vorher = &t;
        if (!alleGezeigt) gezeigt << t;
    }
    const AppLocalizations& sprache = AppLocalizations::of(this);
    m_grenzen->setText(sprache.anzahl(ut::uebertitelMaxZeichen(m_state), QStringLiteral("%1 Zeichen"), QStringLiteral("%1 Zeichen"),
                                      QStringLiteral("%1 character"), QStringLiteral("%1 characters")) +
                       QStringLiteral(" · ") +
                       sprache.anzahl(ut::uebertitelMaxZeilen(m_state), QStringLiteral("%1 Zeile"), QStringLiteral("%1 Zeilen"),
                                      QStringLiteral("%1 line"), QStringLiteral("%1 lines")));
    m_grenzen->setToolTip(
        sprache.anzahl(ut::uebertitelMaxZeichen(m_state), QStringLiteral("Höchstens %1 Zeichen je Zeile"),
                       QStringLiteral("Höchstens %1 Zeichen je Zeile"), QStringLiteral("At most %1 character per line"),
                       QStringLiteral("At most %1 characters per line")) +
        sprache.anzahl(ut::uebertitelMaxZeilen(m_state), QStringLiteral(" und %1 Zeile je Titel."),
                       QStringLiteral(" und %1 Zeilen je Titel."), QStringLiteral(" and %1 line per title."),
                       QStringLiteral(" and %1 lines per title.")) +
        tr2(QStringLiteral(" Rollennamen vor der Zeile zählen mit."), QStringLiteral(" Role names before a line count too.")));
    // During a search the button for the next title is left out; the new, empty title would not
    // match the query and would not appear.
    m_liste->setze(gezeigt, koepfe, frage.isEmpty());
    m_rollenStand.clear();
    for (const UebertitelRolle& r : ubFest(ut::uebertitelRollen(m_state)))
        m_rollenStand += r.name() + QChar(0x1F) + QString::number(r.farbe()) + QChar(0x1E);
    seitenleisteBauen(alle);
    m_rollen->build();
    inspektorBauen();
    spaltenSetzen();
}

// Rebuilds the number list if its fingerprint changed. The number of each title goes in, repeats
// included, so the counts are covered as well: without a filter, numbers 1, 1, 2 in German give
// "0d" followed by 1, 1 and 2 behind separators. The leading 0 or 1 tells no filter from a filter
// on the empty number.
void UebertitelBearbeiten::seitenleisteBauen(const QList<UebertitelTitel>& alle) {
    // A keystroke in a line changes no number: keep the rows then.
    QString stand = _nummerFilter ? QStringLiteral("1") + *_nummerFilter : QStringLiteral("0");
    stand += texte().istEnglisch() ? u'e' : u'd';
    for (const UebertitelTitel& t : alle) {
        stand += QChar(0x1F);
        stand += t.nummer();
    }
    if (stand == m_seitenStand) return;
    m_seitenStand = stand;
    // The rows are about to be replaced, and the pencil would stay over a row it does not belong
    // to.
    m_stift->hide();
    m_nummernHinweis->setVisible(!alle.isEmpty() && std::all_of(alle.begin(), alle.end(), [](const UebertitelTitel& t) {
        return utTrim(t.nummer()).isEmpty();
    }));
    // One list widget rather than a button per number: a production may hold hundreds.
    m_nummernListe->clear();
    // Holds the numbers in the order of their first appearance. The hash gives the counts but has
    // no order of its own.
    QStringList nummern;
    QHash<QString, int> zahl;
    for (const UebertitelTitel& t : alle) {
        if (!zahl.contains(t.nummer())) nummern << t.nummer();
        ++zahl[t.nummer()];
    }
    const auto zeile = [this](const QString& text, int anzahl, const std::optional<QString>& filter) {
        auto* it = new QListWidgetItem(text + QStringLiteral("  ") + QString::number(anzahl), m_nummernListe);
        it->setData(Qt::UserRole, filter ? QVariant(*filter) : QVariant());
        it->setSizeHint(QSize(0, 32));
        // Compares optionals: "no filter" selects the row "All", and a filter on the empty string
        // selects "No number".
        if (_nummerFilter == filter) m_nummernListe->setCurrentItem(it);
    };
    zeile(tr2(QStringLiteral("Alle"), QStringLiteral("All")), int(alle.size()), std::nullopt);
    for (const QString& n : nummern) {
        const auto [kurz, label] = _nummerTeile(n);
        zeile(n.isEmpty() ? tr2(QStringLiteral("Ohne Nummer"), QStringLiteral("No number"))
                          : (kurz.isEmpty() ? label : kurz + QStringLiteral("  ") + label),
              zahl.value(n), n);
    }
}

// Fills the inspector for the selected title. The preview is made anew each time, whereas the text
// fields stay and receive their stored values, and the voice rows are left to stimmenBauen.
void UebertitelBearbeiten::inspektorBauen() {
    const auto t = _gewaehlterTitel ? ut::uebertitelMit(m_state, *_gewaehlterTitel) : std::nullopt;
    m_keinTitel->setVisible(!t);
    m_inspektorScroll->setVisible(bool(t));
    if (m_vorschau) {
        m_vorschau->deleteLater();
        m_vorschau = nullptr;
    }
    if (!t) return;
    // A field's editing state belongs to one title: another title starts it afresh.
    if (m_inspektorTitel != t->id()) {
        m_inspektorTitel = t->id();
        for (_EingabeFeld* f : {m_nummer, m_stelle, m_hinweis})
            if (f->hasFocus()) f->clearFocus();
    }
    m_nummer->setWert(t->nummer());
    m_stelle->setWert(t->stelle());
    m_hinweis->setWert(t->hinweis());
    // Suggestions for the number field: each number in use once, trimmed, in the order of the
    // titles.
    QStringList nummern;
    QSet<QString> gesehen;
    for (const UebertitelTitel& x : ubFest(ut::uebertitel(m_state))) {
        const QString n = utTrim(x.nummer());
        if (n.isEmpty() || gesehen.contains(n)) continue;
        gesehen.insert(n);
        nummern << n;
    }
    m_nummer->setVorschlaege(nummern);
    m_meta->setText(_meta(*t));
    if (t->leer()) {
        // A blank screen needs no picture of the outputs: black with "Leer".
        auto* schwarz = new QLabel(tr2(QStringLiteral("Leer"), QStringLiteral("Blank")).toUpper(), m_inspektorScroll->widget());
        schwarz->setObjectName(QStringLiteral("vorschauLeer"));
        schwarz->setAlignment(Qt::AlignCenter);
        schwarz->setAutoFillBackground(true);
        QPalette pal = schwarz->palette();
        pal.setColor(QPalette::Window, Qt::black);
        pal.setColor(QPalette::WindowText, UebertitelTon::leise(this));
        schwarz->setPalette(pal);
        QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
        schwarz->setFont(f);
        const int breite = inspektorBreite() - 28;
        // Gives the black box the shape of a 1920 by 1080 picture. The 28 are the side margins of
        // the column: 330 - 28 = 302 wide makes 302 * 1080 / 1920 = 169 high, in whole pixels.
        schwarz->setFixedHeight(std::max(40, breite * 1080 / 1920));
        m_vorschau = schwarz;
        m_vorschauPlatz->addWidget(m_vorschau);
    } else if (vorschauFabrik) {
        m_vorschau = vorschauFabrik(*t, m_inspektorScroll->widget());
        if (m_vorschau) m_vorschauPlatz->addWidget(m_vorschau);
    }
    m_leertitelHinweis->setVisible(t->stimmen().isEmpty());
    m_farbBereich->setVisible(!t->leer());
    stimmenBauen(*t);
}

// Builds the line under the preview, such as "Ü 3 · Papageno, Pamina · Nr. 1 · ohne Takt". A role
// sung by two voices is named once; roles and number are left out when blank, whereas a missing
// place is said explicitly.
QString UebertitelBearbeiten::_meta(const UebertitelTitel& t) const {
    QStringList teile;
    teile << tr2(QStringLiteral("Ü "), QStringLiteral("S ")) + QString::number(ut::uebertitelIndex(m_state, t.id()) + 1);
    QStringList rollen;
    for (const UebertitelStimme& st : t.stimmen()) {
        const QString r = utTrim(st.rolle());
        if (!r.isEmpty() && !rollen.contains(r)) rollen << r;
    }
    if (!rollen.isEmpty()) teile << rollen.join(QStringLiteral(", "));
    if (!utTrim(t.nummer()).isEmpty()) teile << utTrim(t.nummer());
    teile << (utTrim(t.stelle()).isEmpty() ? tr2(QStringLiteral("ohne Takt"), QStringLiteral("no bar")) : utTrim(t.stelle()));
    return teile.join(QStringLiteral(" · "));
}

// Replaces the voice rows only if their fingerprint differs from the last one, so the combo boxes
// are not torn down while the user types in a line.
void UebertitelBearbeiten::stimmenBauen(const UebertitelTitel& t) {
    // The rows change only with the voices' roles, the roles and the suggestions, not
    // with each keystroke in a line.
    QString stand = t.id() + QChar(0x1F) + (texte().istEnglisch() ? u'e' : u'd');
    for (const UebertitelStimme& st : t.stimmen())
        stand += QChar(0x1E) + st.rolle() + QChar(0x1F) + QString::number(st.farbe().value_or(-1));
    for (const UebertitelRolle& r : ubFest(ut::uebertitelRollen(m_state)))
        stand += QChar(0x1D) + r.name() + QChar(0x1F) + QString::number(r.farbe());
    for (const ut::RollenVorschlag& v : ut::uebertitelRollenVorschlaege(m_state))
        stand += QChar(0x1C) + v.name + (v.ensemble ? u'e' : u'b');
    if (stand == m_stimmenStand) return;
    m_stimmenStand = stand;
    for (QWidget* w : std::as_const(m_stimmenZeilen)) w->deleteLater();
    m_stimmenZeilen.clear();
    m_rollenWahl.clear();
    for (int i = 0; i < t.stimmen().size(); ++i) {
        auto* zeile = _stimmenZeile(t, i);
        m_stimmenLayout->addWidget(zeile);
        m_stimmenZeilen << zeile;
    }
}

// One row for a voice: colour dot, role choice and, if allowed, a button to remove it. The
// handlers keep the voice's index; adding or removing a voice changes the fingerprint in
// stimmenBauen, which makes new rows with new indexes.
QWidget* UebertitelBearbeiten::_stimmenZeile(const UebertitelTitel& t, int i) {
    const UebertitelStimme& st = t.stimmen()[i];
    auto* zeile = new QWidget(m_stimmenBox);
    auto* l = new QHBoxLayout(zeile);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    auto* punkt = new QLabel(zeile);
    punkt->setPixmap(ubPunkt(QColor::fromRgba(QRgb(_farbeVon(m_state, st, this)))).pixmap(10, 10));
    l->addWidget(punkt);
    auto* wahl = new QComboBox(zeile);
    wahl->setFixedHeight(32);
    wahl->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    wahl->setMinimumContentsLength(6);
    auto* modell = new QStandardItemModel(wahl);
    const QString eigene = utTrim(st.rolle());
    int aktuell = 0;
    for (const _RollenEintrag& e : _rollenEintraege(m_state, st.rolle())) {
        auto* it = new QStandardItem(e.art == _RollenEintrag::Art::kopf ? e.text.toUpper() : e.text);
        it->setData(e.wert, Qt::UserRole);
        if (e.art == _RollenEintrag::Art::kopf) {
            it->setFlags(Qt::NoItemFlags);
            QFont f = it->font();
            f.setBold(true);
            it->setFont(f);
        }
        if (e.art == _RollenEintrag::Art::ohne || e.art == _RollenEintrag::Art::kopf)
            it->setForeground(UebertitelTon::leise(this));
        if (e.art == _RollenEintrag::Art::neu) it->setForeground(QColor::fromRgba(0xFFB5D4F4));
        // rowCount is read before the entry is appended and is therefore the index it will get. If
        // nothing matches, the first entry stays selected.
        if ((e.art == _RollenEintrag::Art::name && e.wert == eigene) ||
            (e.art == _RollenEintrag::Art::ohne && eigene.isEmpty()))
            aktuell = modell->rowCount();
        modell->appendRow(it);
    }
    wahl->setModel(modell);
    wahl->setCurrentIndex(aktuell);
    const QString titelId = t.id();
    // `activated` fires on a choice by the user, not on setCurrentIndex, so filling the box does
    // not write a role back to the store.
    connect(wahl, qOverload<int>(&QComboBox::activated), this, [this, wahl, titelId, i](int index) {
        const QString wert = wahl->itemData(index, Qt::UserRole).toString();
        _rolleZuweisen(*this, titelId, i, wert);
    });
    l->addWidget(wahl, 1);
    m_rollenWahl << wahl;
    // Offered from two voices on: removing the only one would leave the title without any.
    if (t.stimmen().size() >= 2) {
        auto* weg = new QToolButton(zeile);
        weg->setAutoRaise(true);
        weg->setText(QStringLiteral("×"));
        weg->setFixedSize(16, 16);
        weg->setToolTip(tr2(QStringLiteral("Stimme entfernen, der Text bleibt"), QStringLiteral("Remove voice, the text stays")));
        connect(weg, &QToolButton::clicked, this, [this, titelId, i] { ut::uebertitelStimmeEntfernen(m_state, titelId, i); });
        l->addWidget(weg);
    }
    return zeile;
}

// Selects a title from a click on its card. Clicking the selected card again costs nothing.
void UebertitelBearbeiten::waehle(const QString& titelId) {
    if (_gewaehlterTitel == titelId) return;
    _gewaehlterTitel = titelId;
    build();
}

// Remembers the field and its address for the colour buttons and for "+ Line", then selects its
// title. The build is queued, not run, because this is called from inside the field's focus
// signal.
void UebertitelBearbeiten::_fokus(const _Adresse& a, FarbFeld* feld) {
    _fokusText = feld;
    _fokusZeile = a;
    if (_gewaehlterTitel != a.titel) {
        _gewaehlterTitel = a.titel;
        spaeterBauen();
    }
}

// Creates a title after the selected one and passes the active number filter along. The focus goes
// to the first line, or to the note of a blank title, whose address has voice -1.
void UebertitelBearbeiten::_neu(bool leer) {
    const auto id = ut::uebertitelAnlegen(m_state, _gewaehlterTitel, _nummerFilter, leer);
    if (!id) return;
    _gewaehlterTitel = *id;
    _fokusWunsch = _Adresse{*id, leer ? -1 : 0, 0, false};
    // Builds now instead of waiting for the queued build: the list has to contain the new title
    // before it can scroll to it.
    build();
    m_liste->zeige(*id);
}

void UebertitelBearbeiten::_enter(const QString& titelId, int stimme, int zeile) {
    const auto t = ut::uebertitelMit(m_state, titelId);
    if (!t || stimme < 0 || stimme >= t->stimmen().size()) return;
    int anzahl = 0;
    for (const UebertitelStimme& st : t->stimmen()) anzahl += int(st.zeilen().size());
    const bool letzte = stimme == t->stimmen().size() - 1 && zeile == t->stimmen()[stimme].zeilen().size() - 1;
    if (anzahl < ut::uebertitelMaxZeilen(m_state) || !letzte) {
        _zeileDazu(titelId, stimme, zeile);
        return;
    }
    const auto id = ut::uebertitelAnlegen(m_state, titelId, t->nummer(), false, t->stimmen()[stimme].rolle());
    if (!id) return;
    _gewaehlterTitel = *id;
    _fokusWunsch = _Adresse{*id, 0, 0, false};
    build();
    m_liste->zeige(*id);
}

// Inserts an empty line after `nach`, or at the end of the voice if it is not given. Without
// `stimme` it takes the voice whose field was last focused, provided that was in this title,
// otherwise the first. A blank title has no voice and is left alone.
void UebertitelBearbeiten::_zeileDazu(const QString& titelId, std::optional<int> stimme, std::optional<int> nach) {
    const auto t = ut::uebertitelMit(m_state, titelId);
    if (!t) return;
    int v = 0;
    if (stimme) v = *stimme;
    else if (_fokusZeile && _fokusZeile->titel == titelId && _fokusZeile->stimme >= 0) v = _fokusZeile->stimme;
    if (v < 0 || v >= t->stimmen().size()) return;
    const UebertitelStimme& st = t->stimmen()[v];
    const int p = nach ? *nach + 1 : int(st.zeilen().size());
    QStringList zeilen = st.zeilen();
    zeilen.insert(std::clamp<qsizetype>(p, 0, zeilen.size()), QString());
    QStringList zeilen2 = st.zeilen2();
    // The translation gets the same gap so that both languages stay aligned: A, B with a, b
    // becomes A, empty, B with a, empty, b. If the translation is shorter than the insert
    // position, nothing behind it has to move.
    if (zeilen2.size() >= p) zeilen2.insert(std::clamp<qsizetype>(p, 0, zeilen2.size()), QString());
    UebertitelStimme::Aenderung sa;
    sa.zeilen = zeilen;
    sa.zeilen2 = zeilen2;
    QList<UebertitelStimme> stimmen = t->stimmen();
    stimmen[v] = st.mit(sa);
    UebertitelTitel::Aenderung ta;
    ta.stimmen = stimmen;
    _fokusWunsch = _Adresse{titelId, v, p, false};
    ut::uebertitelSetzen(m_state, titelId, t->mit(ta));
    build();
}

void UebertitelBearbeiten::_teilen(const QString& titelId, int stimme, int zeile) {
    Q_UNUSED(stimme);
    // Every voice is cut at the same line index.
    if (zeile <= 0) return;
    const int vorher = int(ut::uebertitel(m_state).size());
    ut::uebertitelTeilen(m_state, titelId, zeile);
    const auto l = ut::uebertitel(m_state);
    // An unchanged number of titles means no cut was made, so there is no new title to select.
    if (l.size() == vorher) return;
    const int i = ut::uebertitelIndex(m_state, titelId);
    // The part behind the cut stands directly after the old title, which is looked up again in the
    // new list.
    const QString neu = l[i + 1].id();
    _gewaehlterTitel = neu;
    _fokusWunsch = _Adresse{neu, 0, 0, false};
    build();
    m_liste->zeige(neu);
}

// Removes a line and moves the focus to the one above. For the first line the index stays 0, which
// is then the line that moved up. A voice's only line is kept.
void UebertitelBearbeiten::_zeileWeg(const QString& titelId, int stimme, int zeile) {
    const auto t = ut::uebertitelMit(m_state, titelId);
    if (!t || stimme >= t->stimmen().size() || t->stimmen()[stimme].zeilen().size() < 2) return;
    _fokusWunsch = _Adresse{titelId, stimme, std::max(0, zeile - 1), false};
    ut::uebertitelZeileEntfernen(m_state, titelId, stimme, zeile);
    build();
}

void UebertitelBearbeiten::_entfernen(const QString& titelId) {
    // The index is taken before the removal, as the title cannot be found afterwards. The
    // neighbour that moves up is selected: removing index 0 of three selects the new 0, removing
    // index 2 selects 1, and removing the last remaining title clears the selection.
    const int i = ut::uebertitelIndex(m_state, titelId);
    if (i < 0) return;
    ut::uebertitelEntfernen(m_state, titelId);
    const auto l = ut::uebertitel(m_state);
    if (l.isEmpty()) _gewaehlterTitel.reset();
    else _gewaehlterTitel = l[std::min<qsizetype>(i, l.size() - 1)].id();
    build();
}

void UebertitelBearbeiten::_stelleAendern(const QString& titelId) {
    const auto t = ut::uebertitelMit(m_state, titelId);
    if (!t) return;
    // The answer arrives through a callback, possibly after the editor is gone, so the callback
    // holds a guarded pointer. An empty optional means that no text was given, and nothing is
    // stored.
    QPointer<UebertitelBearbeiten> p(this);
    _StelleDialog::frage(this, t->stelle(), texte().istEnglisch(), [p, titelId](std::optional<QString> text) {
        if (!p || !text) return;
        // The title as stored now: other edits may have happened while the dialog was open.
        const auto jetzt = ut::uebertitelMit(p->state(), titelId);
        if (!jetzt) return;
        UebertitelTitel::Aenderung a;
        a.stelle = *text;
        ut::uebertitelSetzen(p->state(), titelId, jetzt->mit(a));
    });
}

void UebertitelBearbeiten::_textDialog(const QString& titel, const QString& text,
                                       std::function<void(std::optional<QString>)> fertig) {
    _TextDialog::frage(this, titel, text, tr2(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")),
                       tr2(QStringLiteral("Fertig"), QStringLiteral("Done")), std::move(fertig));
}

// Asks for a new name and applies it to the whole number, not to a single title. A cancelled
// dialog, a blank name and an unchanged name are ignored.
void UebertitelBearbeiten::_nummerUmbenennen(const QString& alt) {
    QPointer<UebertitelBearbeiten> p(this);
    _textDialog(tr2(QStringLiteral("Nummer umbenennen"), QStringLiteral("Rename number")), alt,
                [p, alt](std::optional<QString> neu) {
                    if (!p || !neu || utTrim(*neu).isEmpty() || utTrim(*neu) == alt) return;
                    const bool gefiltert = p->_nummerFilter == alt;
                    // The filter moves along with the name. Otherwise build would find no title
                    // with the old number and drop the filter, and the user would suddenly see the
                    // whole list.
                    if (gefiltert) p->_nummerFilter = utTrim(*neu);
                    ut::uebertitelNummerUmbenennen(p->state(), alt, *neu);
                });
}

// Adds a title at the very end of the production, whatever is selected, and continues with the
// number and the role of the last voice there. After a blank title the role is empty.
void UebertitelBearbeiten::_naechsterTitel() {
    const auto l = ut::uebertitel(m_state);
    if (l.isEmpty()) return _neu(false);
    const UebertitelTitel& letzter = l.last();
    const QString rolle = letzter.stimmen().isEmpty() ? QString() : letzter.stimmen().last().rolle();
    const auto id = ut::uebertitelAnlegen(m_state, letzter.id(), letzter.nummer(), false, rolle);
    if (!id) return;
    _gewaehlterTitel = *id;
    _fokusWunsch = _Adresse{*id, 0, 0, false};
    build();
    m_liste->zeige(*id);
}

void UebertitelBearbeiten::_grenzenAendern() {
    // The dialog is modal and lives on the stack, so its result is read right after exec. Without
    // a result the limits stay as they are.
    _GrenzenDialog d(ut::uebertitelMaxZeichen(m_state), ut::uebertitelMaxZeilen(m_state), texte().istEnglisch(), this);
    d.exec();
    if (const auto r = d.ergebnis()) ut::uebertitelGrenzenSetzen(m_state, r->first, r->second);
}

// Colours the selected words of the line field that had the focus last; no value takes the colour
// away. Note fields, with voice -1, are excluded.
void UebertitelBearbeiten::_faerben(std::optional<int64_t> farbe) {
    if (!_fokusText || !_fokusZeile || _fokusZeile->stimme < 0) return;
    // The field reports the coloured line through its edit signal, which stores it at
    // the field's own address (first or second language).
    _fokusText->faerbeAuswahl(farbe);
}

}  // namespace kulisso
