/*
 * Turns a libretto PDF, a text file or pasted text into surtitles and shows what was recognised
 * before anything is created. All three sources end as plain text in one shared field, whose
 * change signal starts a 250 ms timer; its timeout computes the result and asks for a rebuild.
 * Handlers change the state first and then call neuAufbauen or _spaeterRechnen, and aufbauen
 * writes that state into widgets built once by the constructor. File reading, preview drawing and
 * PDF text arrive later on the event loop, and the counter _vorschauStand tells which preview
 * answers still belong to the current PDF. _anlegen computes afresh and hands the result to the
 * production, asking through _ErsetzenFrage when titles already exist.
 */
#include "screens/uebertitel/uebertitel_einlesen.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/uebertitel/app_state_uebertitel.h"
#include "screens/uebertitel/uebertitel_einlesen_vorschau.h"
#include "screens/uebertitel/uebertitel_grenzen.h"
#include "utils/uebertitel/bloecke.h"
#include "services/uebertitel/dokument_lesen.h"
#include "utils/uebertitel/einlesen.h"
#include "utils/absturz/crash_log.h"
#include "utils/dateien/speichern.h"
#include "views/anordnung/fliess_layout.h"
#include "views/stil/theme.h"
#include "views/knoepfe/knoepfe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFutureWatcher>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace kulisso {

namespace ut = AppStateUebertitelOps;

// ---- Small pieces --------------------------------------------------------------------

namespace {

// A chosen PDF above the reader's bound: not read into memory.
struct PdfZuGross {};

// Amber of the error lines and of the tags on findings that want checking. The alpha byte is part
// of the value, so it is turned into a colour with QColor::fromRgba.
constexpr QRgb kEvBernstein = 0xFFE0A03A;
constexpr QRgb kEvBlau = 0xFF185FA5;

// Buttons of the view: 32 high, rounded, 13.5 pt semi-bold; the primary one filled blue.
// Without an action a button is disabled: drawn in the muted colour, arrow pointer.
QPushButton* evKnopf(QWidget* parent, bool primaer) {
    auto* k = new QPushButton(parent);
    k->setFixedHeight(32);
    k->setCursor(Qt::PointingHandCursor);
    QFont f = k->font();
    f.setPointSizeF(13.5);
    f.setWeight(QFont::DemiBold);
    k->setFont(f);
    // The muted colour goes into the style sheet, because a styled button no longer takes its text
    // colour from the palette alone. HexArgb writes it as #AARRGGBB, so a translucent tone keeps
    // its alpha.
    const QString mittel = UebertitelTon::mittel(parent).name(QColor::HexArgb);
    if (primaer) {
        k->setStyleSheet(gefuelltStil(QColor(0x18, 0x5F, 0xA5), QStringLiteral("border-radius: 8px; padding: 0 16px;")));
    } else {
        k->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid palette(mid); border-radius: 8px; padding: 0 14px; }"
                                        "QPushButton:disabled { color: %1; }")
                             .arg(mittel));
    }
    return k;
}

// Keeps the enabled state and the pointer shape together. evKnopf hands out an enabled button with
// the hand pointer, so aufbauen calls this on each rebuild for cancel, read again, other PDF and
// create, whose availability depends on the state.
void evAktiv(QPushButton* k, bool aktiv) {
    k->setEnabled(aktiv);
    k->setCursor(aktiv ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QLabel* evLabel(QWidget* parent, double punkte, const QColor& farbe = {}) {
    auto* l = new QLabel(parent);
    // Labels here show file names and lines of the user's document. With QLabel's automatic format
    // a line such as <b>MAY</b> would be taken as markup and lose its brackets; as plain text it
    // appears as written.
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setPointSizeF(punkte);
    l->setFont(f);
    // The default argument is an invalid colour, which leaves the label in the theme's own text
    // colour.
    if (farbe.isValid()) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, farbe);
        l->setPalette(pal);
    }
    return l;
}

// Recolours a label that already exists. The language warning needs this because its shade differs
// between the dark and the light theme and is chosen when the warning is shown, not when the label
// is made.
void evFarbe(QWidget* w, const QColor& farbe) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, farbe);
    w->setPalette(pal);
}

// The capital label over a panel: 11 pt bold, spaced letters.
QLabel* evKopf(QWidget* parent) {
    // The label stays empty here; aufbauen sets the words and turns them into capitals with
    // toUpper, so the font itself needs no capital setting.
    auto* l = evLabel(parent, 11, UebertitelTon::leise(parent));
    QFont f = l->font();
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.9);
    l->setFont(f);
    return l;
}

// The same choice between German and English as UebertitelEinlesen::ue, but with the context
// passed in, so that _ErsetzenFrage can use it with its parent.
QString evText(const QObject* kontext, const QString& de, const QString& en) {
    return AppLocalizations::of(kontext).waehle(de, en);
}

// "‹ Seite 12 ›", whatever the word.
const QRegularExpression& evSeitenMarke() {
    // Matches a whole trimmed line and captures the page number. Any single word is accepted, so
    // text written under the German interface still splits after a switch to English: "‹ Seite 12
    // ›" and "‹ Page 12 ›" both give 12. The pattern is compiled once and shared by later calls.
    static const QRegularExpression muster(QStringLiteral("^‹ \\S+ (\\d+) ›$"));
    return muster;
}

// Runs `fertig` with the finished future on the event loop, unless `kontext` is gone.
template <typename T, typename F>
void evNachher(QObject* kontext, QFuture<T> f, F fertig) {
    // The watcher is a child of the context object, and the context is also the receiver of the
    // connection. When the context is destroyed both go with it, and a result that arrives later
    // reaches nobody.
    auto* w = new QFutureWatcher<T>(kontext);
    // Connected before setFuture, so that a future which has already finished is still reported.
    QObject::connect(w, &QFutureWatcherBase::finished, kontext, [w, fertig = std::move(fertig)]() mutable {
        w->deleteLater();
        // The callback gets the future and not its value, because result() throws again whatever
        // the worker threw. The callbacks therefore call it inside their own try block.
        fertig(w->future());
    });
    w->setFuture(f);
}

// Names are kept as char pointers so that the table can be constexpr. They hold UTF-8, as in
// "Französisch", and have to be read with QString::fromUtf8.
struct EvSprachName {
    EinleseSprache sprache;
    const char* de;
    const char* en;
};
// The order is also the row order of the first language list: row 1 there means entry 1 here,
// English. aufbauen fills that list by walking this table, and its activated handler indexes
// straight back into it.
constexpr std::array<EvSprachName, 4> kEvSprachen = {{
    {EinleseSprache::de, "Deutsch", "German"},
    {EinleseSprache::en, "Englisch", "English"},
    {EinleseSprache::it, "Italienisch", "Italian"},
    {EinleseSprache::fr, "Französisch", "French"},
}};

// A language without an entry falls back to the first one, German, so the returned reference is
// valid for any argument.
const EvSprachName& evSprache(EinleseSprache s) {
    for (const auto& n : kEvSprachen)
        if (n.sprache == s) return n;
    return kEvSprachen[0];
}

// The kinds of findings in the order they are listed.
constexpr std::array<FundArt, 12> kEvFundOrdnung = {FundArt::sprachgrenze, FundArt::zweiteSprache, FundArt::personen,
                                                    FundArt::stelle,       FundArt::leer,          FundArt::rolle,
                                                    FundArt::regie,        FundArt::pruefen,       FundArt::nummer,
                                                    FundArt::kopfzeile,    FundArt::rauschen,      FundArt::sprache};

}  // namespace

// ---- Source card ---------------------------------------------------------------------

_QuellenKarte::_QuellenKarte(EinleseQuelle quelle, std::function<void()> tap, QWidget* parent)
    : QFrame(parent), m_quelle(quelle), m_tap(std::move(tap)) {
    setCursor(Qt::PointingHandCursor);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(12, 10, 12, 10);
    l->setSpacing(2);
    // Both labels start without text. setze fills them during a rebuild, so that a change of
    // language reaches the card without building it again.
    m_titel = new QLabel(this);
    QFont f = m_titel->font();
    f.setPointSizeF(14);
    f.setWeight(QFont::DemiBold);
    m_titel->setFont(f);
    m_unter = new QLabel(this);
    QFont u = m_unter->font();
    u.setPointSizeF(12);
    m_unter->setFont(u);
    l->addWidget(m_titel);
    l->addWidget(m_unter);
}

void _QuellenKarte::setze(const QString& titel, const QString& unter, bool gewaehlt) {
    m_titel->setText(titel);
    m_unter->setText(unter);
    m_gewaehlt = gewaehlt;
    // The subtitle colour is read from the theme on each call, so a rebuild after a theme change
    // recolours it. Setting it once in the constructor would keep the old tone.
    QPalette pal = m_unter->palette();
    pal.setColor(QPalette::WindowText, UebertitelTon::leise(this));
    m_unter->setPalette(pal);
    // The selection is drawn by paintEvent from m_gewaehlt, and changing a plain member causes no
    // repaint by itself.
    update();
}

QString _QuellenKarte::titel() const { return m_titel->text(); }

// The action of a click, callable without a mouse event. A card built with an empty function does
// nothing.
void _QuellenKarte::tippen() {
    if (m_tap) m_tap();
}

void _QuellenKarte::mouseReleaseEvent(QMouseEvent* e) {
    // The click counts on release and inside the card, so pressing, dragging off the card and
    // letting go leaves the source as it was.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) tippen();
}

void _QuellenKarte::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen of width 1 is centred on its path. Moving the path in by half a pixel puts the line on
    // whole pixels: on a card 200 wide it runs from 0.5 to 199.5 and fills columns 0 and 199,
    // instead of being blurred or cut at the edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(m_gewaehlt ? UebertitelTon::auswahl(this) : Qt::transparent);
    p.setPen(QPen(m_gewaehlt ? UebertitelTon::auswahlText(this) : palette().color(QPalette::Mid), 1));
    p.drawRoundedRect(r, 8, 8);
}

// ---- Number field of a limit ---------------------------------------------------------

_RegelZahlFeld::_RegelZahlFeld(int wert, std::function<void(int)> neu, QWidget* parent)
    : QLineEdit(QString::number(wert), parent), m_wert(wert), m_neu(std::move(neu)) {
    // A field of a set height takes the narrow inner spacing, or its digits are cut.
    setFixedSize(64, std::max(32, kompaktesFeld(this)));
    // Digits or nothing. The empty text has to be acceptable, so the field can be cleared before a
    // new number is typed; _uebernehmen then ignores it, because toInt fails.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this));
    connect(this, &QLineEdit::returnPressed, this, &_RegelZahlFeld::_uebernehmen);
}

// Brings the production's limit into the field. m_wert follows at once, but the text is left alone
// while the field has focus, since a rebuild in the middle of typing would overwrite the digits.
// The comparison spares an equal text, whose resetting would move the cursor.
void _RegelZahlFeld::setWert(int wert) {
    m_wert = wert;
    if (!hasFocus() && text() != QString::number(wert)) setText(QString::number(wert));
}

// Shared by Return and by leaving the field. An empty text or a number beyond the range of int
// leaves ok false and changes nothing. m_wert is not touched here: it takes the new value when a
// rebuild calls setWert with the limit that the production then holds.
void _RegelZahlFeld::_uebernehmen() {
    bool ok = false;
    const int n = text().toInt(&ok);
    if (ok && n != m_wert && m_neu) m_neu(n);
}

// Leaving the field commits just as Return does. If Return has already applied the number and
// setWert has stored it, the comparison with m_wert keeps it from being sent a second time.
void _RegelZahlFeld::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    _uebernehmen();
}

// ---- The view ------------------------------------------------------------------------

UebertitelEinlesen::UebertitelEinlesen(AppState& state, QWidget* parent) : StandAnsicht(parent), m_state(state) {
    m_rechnenTimer = new QTimer(this);
    // Single shot, and each start() begins the wait again: ten keystrokes less than 250 ms apart
    // lead to one computation after the last of them, not to ten.
    m_rechnenTimer->setSingleShot(true);
    m_rechnenTimer->setInterval(250);
    connect(m_rechnenTimer, &QTimer::timeout, this, [this] {
        // The order matters: the result, the block check and the counter are all set before the
        // rebuild, because aufbauen reads them together. Raising m_ergebnisStand is what makes
        // fundeBauen throw away its old rows; without it a new result would leave the earlier
        // findings on screen.
        _ergebnis = _berechnen();
        m_bloecke = _siehtAusWieBloecke();
        ++m_rechnungen;
        ++m_ergebnisStand;
        neuAufbauen();
    });

    // The one text field for all sources. It exists before the source pages and is put into one of
    // their layouts later by textPlatzieren, so a change of source moves it and does not create
    // another.
    m_text = new QPlainTextEdit(this);
    m_text->setFrameShape(QFrame::NoFrame);
    QFont tf = m_text->font();
    tf.setPointSizeF(13);
    m_text->setFont(tf);
    // Typing, pasting and textSetzen all pass through this signal, so a caller that changes the
    // text need not ask for the computation itself.
    connect(m_text, &QPlainTextEdit::textChanged, this, &UebertitelEinlesen::_spaeterRechnen);

    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(16, 12, 16, 12);
    zeile->setSpacing(14);
    auto* links = new QWidget(this);
    auto* linksSpalte = new QVBoxLayout(links);
    linksSpalte->setContentsMargins(0, 0, 0, 0);
    linksSpalte->setSpacing(10);
    quellenBauen(links, linksSpalte);
    // Set before the event filter is installed, because eventFilter compares the sender with it.
    // The filter also uses m_kartenReihe, which quellenBauen has just created.
    m_quellenPanel = links;
    links->installEventFilter(this);
    auto* rechts = new QWidget(this);
    auto* rechtsSpalte = new QVBoxLayout(rechts);
    rechtsSpalte->setContentsMargins(0, 0, 0, 0);
    rechtsSpalte->setSpacing(10);
    ergebnisBauen(rechts, rechtsSpalte);
    // Stretch factors, so the source side is slightly wider: of 1025 free pixels 525 go to the
    // left and 500 to the right, as long as no minimum size interferes.
    zeile->addWidget(links, 105);
    zeile->addWidget(rechts, 100);

    // aufbauen reads the limits and whether titles exist from the application state, so the view
    // has to follow those kinds of change as well as its own.
    folgen(&m_state, &AppState::changed, Aenderung::Titel | Aenderung::Produktion | Aenderung::Einstellungen);
}

// Ends what may still be running. The reading can be cancelled as soon as its id has been
// reported, and raising the counter marks outstanding preview answers as stale before the preview
// document is closed.
UebertitelEinlesen::~UebertitelEinlesen() {
    m_rechnenTimer->stop();
    if (_liest && _lesungId) leser().abbrechen(*_lesungId);
    ++_vorschauStand;
    _vorschauDokumentSchliessen(m_vorschauDok);
}

QString UebertitelEinlesen::ue(const QString& de, const QString& en) const { return AppLocalizations::of(this).waehle(de, en); }

// An explicitly set reader takes precedence over the shared instance. Starting and cancelling both
// ask here, so the id in _lesungId goes to a reader picked by the same rule.
PdfTextLeser& UebertitelEinlesen::leser() const { return m_leser ? *m_leser : PdfTextLeser::instanz(); }

// The state holds an error code, and the words are made here on each rebuild. An error that is
// already on display therefore changes language together with the rest of the view.
QString UebertitelEinlesen::_fehlerText(_Fehler f) const {
    switch (f) {
    case _Fehler::keinText:
        return ue(QStringLiteral("In dieser PDF steht kein lesbarer Text."), QStringLiteral("This PDF contains no readable text."));
    case _Fehler::ohneDienst:
        // The host's reader (the PDF's text layer, Tesseract for scanned pages) is missing.
        return ue(QStringLiteral("Text aus einer PDF lesen geht hier nicht: der Dienst dafür fehlt. Bitte den Text einfügen."),
                  QStringLiteral("Reading text from a PDF is not available here: its service is missing. Please paste the text."));
    case _Fehler::lesen:
        return ue(QStringLiteral("Die PDF ließ sich nicht lesen."), QStringLiteral("The PDF could not be read."));
    case _Fehler::pdfZuGross:
        // The numbers come from the same constants that bound the import, so the message follows
        // when a bound changes. Bytes and characters are both divided by 1024 × 1024 as integers:
        // "million" here means 1,048,576, and a remainder is dropped.
        return ue(QStringLiteral("Die PDF ist zu groß für den Import (höchstens %1 MB, %2 Seiten, %3 Zeilen und %4 Millionen "
                                 "Zeichen). Bitte einen kleineren Seitenbereich einlesen.")
                      .arg(kPdfDateiGrenze / (1024 * 1024))
                      .arg(kPdfSeitenHoechstens)
                      .arg(kDokumentZeilenHoechstens)
                      .arg(kDokumentZeichenHoechstens / (1024 * 1024)),
                  QStringLiteral("The PDF is too large to import (at most %1 MB, %2 pages, %3 lines and %4 million "
                                 "characters). Please read a smaller range of pages.")
                      .arg(kPdfDateiGrenze / (1024 * 1024))
                      .arg(kPdfSeitenHoechstens)
                      .arg(kDokumentZeilenHoechstens)
                      .arg(kDokumentZeichenHoechstens / (1024 * 1024)));
    case _Fehler::dokumentKaputt:
        return ue(QStringLiteral("Die Datei ließ sich nicht lesen oder enthält keinen Text."),
                   QStringLiteral("The file could not be read or contains no text."));
    case _Fehler::dokumentZuGross:
        return ue(QStringLiteral("Das Dokument ist zu groß für den Import (höchstens %1 Zeilen und %2 Millionen Zeichen). "
                                 "Bitte in kleineren Teilen einlesen.")
                      .arg(kDokumentZeilenHoechstens)
                      .arg(kDokumentZeichenHoechstens / (1024 * 1024)),
                  QStringLiteral("The document is too large to import (at most %1 lines and %2 million characters). "
                                 "Please import it in smaller parts.")
                      .arg(kDokumentZeilenHoechstens)
                      .arg(kDokumentZeichenHoechstens / (1024 * 1024)));
    case _Fehler::dokumentUnbekannt:
        return ue(QStringLiteral("Dieses Format liest Kulisso nicht. Es gehen Word, RTF, OpenDocument und Text."),
                   QStringLiteral("Kulisso cannot read this format. Word, RTF, OpenDocument and text work."));
    }
    // Reached for a value outside the listed codes. The switch has no default, so a compiler that
    // checks enum switches can point out a newly added code without a message.
    return {};
}

// ---- Building the widgets ------------------------------------------------------------

void UebertitelEinlesen::quellenBauen(QWidget* panel, QVBoxLayout* spalte) {
    // Headers are appended in the order Source, Recognised, Rules, and aufbauen gives them their
    // words by position. quellenBauen must therefore run before ergebnisBauen, or the titles would
    // land over the wrong panels.
    m_kopfLabels << evKopf(panel);
    spalte->addWidget(m_kopfLabels.last());

    auto* karten = new QWidget(panel);
    // The row of cards must not hold the panel wide: below 420 they go one under the other.
    karten->setMinimumWidth(1);
    // The starting direction; eventFilter changes it when the width of the panel crosses the
    // bound.
    m_kartenReihe = new QBoxLayout(QBoxLayout::LeftToRight, karten);
    m_kartenReihe->setContentsMargins(0, 0, 0, 0);
    m_kartenReihe->setSpacing(8);
    for (EinleseQuelle q : {EinleseQuelle::textbuch, EinleseQuelle::dokument, EinleseQuelle::text}) {
        // The source is captured by value, because the loop variable is gone by the time the card
        // is clicked. Clicking the card that is already chosen ends at the first check in
        // _quelleWaehlen.
        auto* k = new _QuellenKarte(q, [this, q] { _quelleWaehlen(q); }, karten);
        m_kartenReihe->addWidget(k, 1);
        m_karten << k;
    }
    spalte->addWidget(karten);

    // Holds five pages: pasted text, no file yet, file read, no PDF yet, PDF. aufbauen selects
    // them by pointer, so the order of adding them is free.
    m_bereich = new QStackedWidget(panel);
    spalte->addWidget(m_bereich, 1);

    // Pasted text: only the field.
    m_textSeite = new QWidget(m_bereich);
    // One of three layouts that can receive the shared text field; the others are m_dokPlatz and
    // m_pdfTextPlatz. It stays empty until textPlatzieren puts the field in.
    m_textPlatz = new QVBoxLayout(m_textSeite);
    m_textPlatz->setContentsMargins(0, 0, 0, 0);
    m_bereich->addWidget(m_textSeite);

    // Text file, none read yet.
    m_dokLeer = new QWidget(m_bereich);
    {
        auto* s = new QVBoxLayout(m_dokLeer);
        s->addStretch(1);
        m_dateiKnopf = evKnopf(m_dokLeer, true);
        connect(m_dateiKnopf, &QPushButton::clicked, this, &UebertitelEinlesen::_dokumentWaehlen);
        s->addWidget(m_dateiKnopf, 0, Qt::AlignHCenter);
        m_dokHilfe = evLabel(m_dokLeer, 12.5, UebertitelTon::mittel(this));
        m_dokHilfe->setWordWrap(true);
        m_dokHilfe->setMaximumWidth(440);
        m_dokHilfe->setAlignment(Qt::AlignHCenter);
        // Centred by stretches, so the label's height follows the width it gets.
        auto* mitte = new QHBoxLayout();
        mitte->addStretch(1);
        // With 100 against 1 on either side the label gets nearly the whole width until it reaches
        // its maximum of 440. Beyond that the two stretches share the rest, which keeps it in the
        // middle.
        mitte->addWidget(m_dokHilfe, 100);
        mitte->addStretch(1);
        s->addLayout(mitte);
        m_dokLeerFehler = evLabel(m_dokLeer, 12.5, QColor::fromRgba(kEvBernstein));
        m_dokLeerFehler->setWordWrap(true);
        m_dokLeerFehler->setAlignment(Qt::AlignHCenter);
        s->addWidget(m_dokLeerFehler);
        s->addStretch(1);
    }
    m_bereich->addWidget(m_dokLeer);

    // Text file read: the field, its error, what was read and another file.
    m_dokSeite = new QWidget(m_bereich);
    {
        auto* s = new QVBoxLayout(m_dokSeite);
        s->setContentsMargins(0, 0, 0, 0);
        m_dokPlatz = new QVBoxLayout();
        s->addLayout(m_dokPlatz, 1);
        m_dokFehler = evLabel(m_dokSeite, 12.5, QColor::fromRgba(kEvBernstein));
        m_dokFehler->setWordWrap(true);
        s->addWidget(m_dokFehler);
        auto* unten = new QHBoxLayout();
        m_gelesen = evLabel(m_dokSeite, 12, UebertitelTon::leise(this));
        unten->addWidget(m_gelesen, 1);
        m_andereDatei = evKnopf(m_dokSeite, false);
        connect(m_andereDatei, &QPushButton::clicked, this, &UebertitelEinlesen::_dokumentWaehlen);
        unten->addWidget(m_andereDatei);
        s->addLayout(unten);
    }
    m_bereich->addWidget(m_dokSeite);

    // Libretto, no PDF yet.
    m_pdfLeer = new QWidget(m_bereich);
    {
        auto* s = new QVBoxLayout(m_pdfLeer);
        s->addStretch(1);
        m_pdfKnopf = evKnopf(m_pdfLeer, true);
        connect(m_pdfKnopf, &QPushButton::clicked, this, &UebertitelEinlesen::_pdfWaehlen);
        s->addWidget(m_pdfKnopf, 0, Qt::AlignHCenter);
        m_pdfHilfe = evLabel(m_pdfLeer, 12, UebertitelTon::leise(this));
        m_pdfHilfe->setWordWrap(true);
        m_pdfHilfe->setAlignment(Qt::AlignHCenter);
        s->addWidget(m_pdfHilfe);
        m_pdfLeerFehler = evLabel(m_pdfLeer, 12.5, QColor::fromRgba(kEvBernstein));
        m_pdfLeerFehler->setWordWrap(true);
        m_pdfLeerFehler->setAlignment(Qt::AlignHCenter);
        s->addWidget(m_pdfLeerFehler);
        s->addStretch(1);
    }
    m_bereich->addWidget(m_pdfLeer);

    m_pdfSeite = new QWidget(m_bereich);
    m_bereich->addWidget(m_pdfSeite);
    pdfPanelBauen();
}

void UebertitelEinlesen::pdfPanelBauen() {
    auto* s = new QVBoxLayout(m_pdfSeite);
    s->setContentsMargins(0, 0, 0, 0);
    s->setSpacing(8);

    m_pdfHaupt = new QStackedWidget(m_pdfSeite);
    m_vorschau = new _EinleseVorschau([this](int n) { _vorschauZeichnen(n); }, m_pdfHaupt);
    // Added first, so the preview is index 0 and the text holder below is index 1. aufbauen
    // switches between them by these numbers, so the two calls must keep their order.
    m_pdfHaupt->addWidget(m_vorschau);
    auto* textHalter = new QWidget(m_pdfHaupt);
    m_pdfTextPlatz = new QVBoxLayout(textHalter);
    m_pdfTextPlatz->setContentsMargins(0, 0, 0, 0);
    m_pdfHaupt->addWidget(textHalter);
    s->addWidget(m_pdfHaupt, 1);

    m_pdfStatus = evLabel(m_pdfSeite, 12, UebertitelTon::leise(this));
    m_pdfStatus->setWordWrap(true);
    // Room for two lines and a small margin. aufbauen shortens the text to fit and puts the full
    // wording into the tooltip, so a long file name cannot push the preview out of the panel.
    m_pdfStatus->setMaximumHeight(2 * QFontMetrics(m_pdfStatus->font()).lineSpacing() + 2);
    s->addWidget(m_pdfStatus);

    m_fortschrittZeile = new QWidget(m_pdfSeite);
    {
        auto* z = new QHBoxLayout(m_fortschrittZeile);
        z->setContentsMargins(0, 0, 0, 0);
        z->setSpacing(10);
        m_balken = new QProgressBar(m_fortschrittZeile);
        // The bar shows no percentage of its own, because the label beside it names the pages.
        m_balken->setTextVisible(false);
        m_balken->setFixedHeight(3);
        z->addWidget(m_balken, 1);
        m_fortschrittText = evLabel(m_fortschrittZeile, 12, UebertitelTon::mittel(this));
        z->addWidget(m_fortschrittText);
        m_abbrechen = evKnopf(m_fortschrittZeile, false);
        connect(m_abbrechen, &QPushButton::clicked, this, &UebertitelEinlesen::_abbrechen);
        z->addWidget(m_abbrechen);
    }
    s->addWidget(m_fortschrittZeile);

    m_pdfFehler = evLabel(m_pdfSeite, 12.5, QColor::fromRgba(kEvBernstein));
    m_pdfFehler->setWordWrap(true);
    s->addWidget(m_pdfFehler);

    auto* reihe = new QWidget(m_pdfSeite);
    auto* fliess = new FliessLayout(reihe, 8, 6);
    fliess->setContentsMargins(0, 0, 0, 0);
    m_vonLabel = evLabel(reihe, 13);
    fliess->addWidget(m_vonLabel);
    // Builds both page fields alike. Empty input passes the validator here too, since _lesen gives
    // it a meaning: an empty start is page 1 and an empty end means no upper page was set.
    const auto zahlFeld = [reihe](const QString& text) {
        auto* f = new QLineEdit(text, reihe);
        f->setFixedSize(64, 32);
        f->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), f));
        return f;
    };
    m_von = zahlFeld(QStringLiteral("1"));
    m_von->setPlaceholderText(QStringLiteral("1"));
    fliess->addWidget(m_von);
    m_bisLabel = evLabel(reihe, 13);
    fliess->addWidget(m_bisLabel);
    m_bis = zahlFeld(QString());
    fliess->addWidget(m_bis);
    m_neuLesen = evKnopf(reihe, false);
    // The same method that runs after a PDF has been chosen. It reads again from the bytes held in
    // _pdf with the range now in the fields, so the file on disk is not opened a second time.
    connect(m_neuLesen, &QPushButton::clicked, this, &UebertitelEinlesen::_lesen);
    fliess->addWidget(m_neuLesen);
    m_anderePdf = evKnopf(reihe, false);
    connect(m_anderePdf, &QPushButton::clicked, this, &UebertitelEinlesen::_pdfWaehlen);
    fliess->addWidget(m_anderePdf);
    m_textZeigenSchalter = new QCheckBox(reihe);
    // Switching between preview and text changes what is visible but not the text, so a rebuild is
    // enough and no computation is scheduled.
    connect(m_textZeigenSchalter, &QCheckBox::toggled, this, [this](bool an) {
        if (_textZeigen == an) return;
        _textZeigen = an;
        neuAufbauen();
    });
    fliess->addWidget(m_textZeigenSchalter);
    s->addWidget(reihe);
}

void UebertitelEinlesen::ergebnisBauen(QWidget* panel, QVBoxLayout* spalte) {
    m_kopfLabels << evKopf(panel);
    spalte->addWidget(m_kopfLabels.last());

    auto* scroll = new QScrollArea(panel);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_fundListe = new QWidget(scroll);
    m_fundLayout = new QVBoxLayout(m_fundListe);
    m_fundLayout->setContentsMargins(0, 0, 0, 0);
    m_fundLayout->setSpacing(0);
    m_fundHinweis = evLabel(m_fundListe, 13, UebertitelTon::leise(this));
    m_fundHinweis->setWordWrap(true);
    // fundeBauen inserts its rows from index 0 upwards, so this hint and the stretch after it stay
    // at the end, and the rows gather at the top of the list.
    m_fundLayout->addWidget(m_fundHinweis);
    m_fundLayout->addStretch(1);
    scroll->setWidget(m_fundListe);
    spalte->addWidget(scroll, 1);

    m_kopfLabels << evKopf(panel);
    spalte->addWidget(m_kopfLabels.last());

    // Languages of a block document.
    m_sprachZeile = new QWidget(panel);
    {
        auto* z = new FliessLayout(m_sprachZeile, 8, 6);
        z->setContentsMargins(0, 0, 0, 0);
        m_sprachenLabel = evLabel(m_sprachZeile, 13);
        z->addWidget(m_sprachenLabel);
        m_erste = new QComboBox(m_sprachZeile);
        // activated reports a choice by the user and not a change made by code, so filling the
        // list in aufbauen does not come back here as a new choice.
        connect(m_erste, &QComboBox::activated, this, [this](int i) {
            if (i >= 0 && i < int(kEvSprachen.size())) _ersteSpracheWaehlen(kEvSprachen[size_t(i)].sprache);
        });
        z->addWidget(m_erste);
        m_darunterLabel = evLabel(m_sprachZeile, 13);
        z->addWidget(m_darunterLabel);
        m_zweite = new QComboBox(m_sprachZeile);
        connect(m_zweite, &QComboBox::activated, this, [this](int i) {
            // The language is taken from the item's data and not from its row, because this list
            // leaves out the first language. With English first, row 1 is German, while entry 1 of
            // the table is English. The value -1 belongs to "none" and becomes an empty optional.
            const QVariant v = m_zweite->itemData(i);
            _zweiteSpracheWaehlen(v.isValid() && v.toInt() >= 0 ? std::optional(EinleseSprache(v.toInt())) : std::nullopt);
        });
        z->addWidget(m_zweite);
    }
    spalte->addWidget(m_sprachZeile);
    m_sprachWarnung = evLabel(panel, 12);
    m_sprachWarnung->setWordWrap(true);
    spalte->addWidget(m_sprachWarnung);

    // The production's limits.
    auto* grenzen = new QWidget(panel);
    {
        auto* z = new FliessLayout(grenzen, 8, 6);
        z->setContentsMargins(0, 0, 0, 0);
        m_zeichenLabel = evLabel(grenzen, 13);
        z->addWidget(m_zeichenLabel);
        // Each field stores both limits at once, passing the other one on as it stands. The limits
        // belong to the production and decide how running text is split, so the result has to be
        // computed again afterwards.
        m_zeichen = new _RegelZahlFeld(ut::uebertitelMaxZeichen(m_state), [this](int n) {
            ut::uebertitelGrenzenSetzen(m_state, n, ut::uebertitelMaxZeilen(m_state));
            _spaeterRechnen();
        }, grenzen);
        z->addWidget(m_zeichen);
        m_zeilenLabel = evLabel(grenzen, 13);
        z->addWidget(m_zeilenLabel);
        m_zeilen = new _RegelZahlFeld(ut::uebertitelMaxZeilen(m_state), [this](int n) {
            ut::uebertitelGrenzenSetzen(m_state, ut::uebertitelMaxZeichen(m_state), n);
            _spaeterRechnen();
        }, grenzen);
        z->addWidget(m_zeilen);
    }
    spalte->addWidget(grenzen);

    // The reader's switches for running text.
    m_schalterZeile = new QWidget(panel);
    {
        auto* z = new FliessLayout(m_schalterZeile, 14, 6);
        z->setContentsMargins(0, 0, 0, 0);
        m_rollenwechselSchalter = new QCheckBox(m_schalterZeile);
        // Set before the signal is connected, so the starting value does not schedule a
        // computation.
        m_rollenwechselSchalter->setChecked(_rollenwechsel);
        connect(m_rollenwechselSchalter, &QCheckBox::toggled, this, [this](bool an) {
            if (_rollenwechsel == an) return;
            _rollenwechsel = an;
            _spaeterRechnen();
        });
        z->addWidget(m_rollenwechselSchalter);
        m_leerSchalter = new QCheckBox(m_schalterZeile);
        m_leerSchalter->setChecked(_leerZwischenNummern);
        connect(m_leerSchalter, &QCheckBox::toggled, this, [this](bool an) {
            // Stops when nothing has changed; otherwise the new rule is stored first, because
            // _einlesen reads it when the timer runs out.
            if (_leerZwischenNummern == an) return;
            _leerZwischenNummern = an;
            _spaeterRechnen();
        });
        z->addWidget(m_leerSchalter);
    }
    spalte->addWidget(m_schalterZeile);

    m_anlegen = evKnopf(panel, true);
    connect(m_anlegen, &QPushButton::clicked, this, &UebertitelEinlesen::_anlegen);
    // The filled style has no look of its own for a disabled state here, so aufbauen dims the
    // button through this effect, to 0.5 while there is nothing to create.
    m_anlegenDeckkraft = new QGraphicsOpacityEffect(m_anlegen);
    m_anlegen->setGraphicsEffect(m_anlegenDeckkraft);
    spalte->addWidget(m_anlegen, 0, Qt::AlignLeft);
    m_summe = evLabel(panel, 12, UebertitelTon::leise(this));
    m_summe->setWordWrap(true);
    spalte->addWidget(m_summe);
}

bool UebertitelEinlesen::kartenNebeneinander() const { return m_kartenReihe->direction() == QBoxLayout::LeftToRight; }

bool UebertitelEinlesen::eventFilter(QObject* o, QEvent* e) {
    // The cards side by side while the source panel is at least 420 wide, else one
    // under the other.
    if (o == m_quellenPanel && e->type() == QEvent::Resize) {
        const auto richtung = m_quellenPanel->width() >= 420 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        // Changing the direction lays the cards out again, so it is left alone while the width
        // stays on one side of the bound: going from 430 to 425 does nothing, going from 420 to
        // 419 stacks the cards.
        if (m_kartenReihe->direction() != richtung) m_kartenReihe->setDirection(richtung);
    }
    return StandAnsicht::eventFilter(o, e);
}

// ---- Build ---------------------------------------------------------------------------

void UebertitelEinlesen::textPlatzieren() {
    // Moves the shared field to the page of the chosen source. The widget stays the same, so its
    // text and its connection to the timer survive the move.
    QVBoxLayout* ziel = m_textPlatz;
    if (_quelle == EinleseQuelle::dokument) ziel = m_dokPlatz;
    else if (_quelle == EinleseQuelle::textbuch) ziel = m_pdfTextPlatz;
    // Most rebuilds happen without a change of source. The field is then already in its layout and
    // is not moved, which would disturb someone typing in it.
    if (ziel->indexOf(m_text) < 0) {
        // Read before the move, because giving the widget a new parent takes the focus away.
        const bool fokus = m_text->hasFocus();
        ziel->addWidget(m_text);
        if (fokus) m_text->setFocus();
    }
    // A widget that gets a new parent is hidden by Qt, so without this call the field would vanish
    // after a change of source.
    m_text->show();
    // Only pasted text starts from an empty field that needs an explanation; for the other two
    // sources the placeholder is cleared, as the same widget may still carry it.
    m_text->setPlaceholderText(_quelle == EinleseQuelle::text ? ue(
        QStringLiteral("Am sichersten: fertige Titel in Blöcken, über jedem die Stelle als Zahl, dazwischen eine Leerzeile. "
                       "Jeder Block wird ein Titel, so wie er dasteht.\n\n*1. Akt\n\n10\nWir fliegen heute Nacht,\nund alle "
                       "singen mit!\n\n20\nMAY: Ich fliege mit\nPUC: Ich auch\n\n30\nLEER\n\nText aus einem Buch geht auch: "
                       "Rollennamen in Großbuchstaben mit Punkt oder Doppelpunkt am Zeilenanfang, Regieanweisungen in Klammern. "
                       "Dann teilt Kulisso nach den Grenzen der Produktion und bei jedem Rollenwechsel."),
        QStringLiteral("Most reliable: finished titles in blocks, each with its position as a number above, a blank line in "
                       "between. Every block becomes one title, just as it is.\n\n*Act 1\n\n10\nWe fly tonight,\nand everyone "
                       "sings along!\n\n20\nMAY: I fly with you\nPUC: Me too\n\n30\nBLANK\n\nText from a book works too: role "
                       "names in capitals with a full stop or colon at the start of the line, stage directions in brackets. "
                       "Kulisso then splits by the production limits and at every change of role."))
                                                          : QString());
}

// Runs often, for example on each progress message of the PDF reader, so it must not disturb the
// user. Switches are set with their signals blocked, and the language lists and findings are
// refilled only when a key built from their inputs has changed.
void UebertitelEinlesen::aufbauen() {
    // Asks the localisation to choose between two marker words, so the language is decided by the
    // same rule as in ue. The short helper below then reuses that answer for the many texts of
    // this method.
    const bool de = AppLocalizations::of(this).waehle(QStringLiteral("de"), QStringLiteral("en")) == QLatin1String("de");
    const auto w = [de](const QString& d, const QString& e) { return de ? d : e; };
    const bool dunkel = UebertitelTon::_dunkel(this);

    // Headers and cards.
    const std::array<QString, 3> koepfe = {w(QStringLiteral("Quelle"), QStringLiteral("Source")),
                                           w(QStringLiteral("Erkannt"), QStringLiteral("Recognised")),
                                           w(QStringLiteral("Regeln"), QStringLiteral("Rules"))};
    // Both bounds are checked, since the labels and the words are separate lists that are joined
    // by position alone.
    for (int i = 0; i < m_kopfLabels.size() && i < 3; ++i) m_kopfLabels[i]->setText(koepfe[size_t(i)].toUpper());
    for (_QuellenKarte* k : std::as_const(m_karten)) {
        switch (k->quelle()) {
        case EinleseQuelle::textbuch:
            k->setze(w(QStringLiteral("Textbuch"), QStringLiteral("Libretto")),
                     w(QStringLiteral("PDF, Schauspiel"), QStringLiteral("PDF, play script")), _quelle == k->quelle());
            break;
        case EinleseQuelle::dokument:
            k->setze(w(QStringLiteral("Textdatei"), QStringLiteral("Text file")),
                     w(QStringLiteral("Fertige Übertitel"), QStringLiteral("Finished surtitles")), _quelle == k->quelle());
            break;
        case EinleseQuelle::text:
            k->setze(w(QStringLiteral("Text einfügen"), QStringLiteral("Paste text")),
                     w(QStringLiteral("aus der Zwischenablage"), QStringLiteral("from the clipboard")), _quelle == k->quelle());
            break;
        }
    }

    // The area of the source.
    QWidget* seite = m_textSeite;
    // A file counts as read once it has a name, and that includes a file that was refused or
    // empty. The page with the field then shows the error and the button for another file; the
    // start page is for the time before.
    if (_quelle == EinleseQuelle::dokument) seite = _dokumentName.isEmpty() ? m_dokLeer : m_dokSeite;
    else if (_quelle == EinleseQuelle::textbuch) seite = _pdf ? m_pdfSeite : m_pdfLeer;
    m_bereich->setCurrentWidget(seite);
    textPlatzieren();

    // Text file.
    m_dateiKnopf->setText(w(QStringLiteral("Datei wählen"), QStringLiteral("Choose file")));
    m_dokHilfe->setText(w(
        QStringLiteral("Word, LibreOffice, RTF oder reiner Text. Je Titel ein Block, dazwischen eine Leerzeile. Eine Zahl über "
                       "dem Text wird die Stelle, BLACK oder LEER ein Leertitel, eine Zeile mit Stern wie „*1. Akt“ eine "
                       "Überschrift. Farbige Wörter bleiben farbig."),
        QStringLiteral("Word, LibreOffice, RTF or plain text. One block per title with a blank line in between. A number above "
                       "the text becomes the position, BLACK or BLANK a blank title, a line with an asterisk like “*Act 1” a "
                       "heading. Coloured words stay coloured.")));
    // The two sources share one error value. These three codes belong to a text file; with any
    // other code the labels on the file pages stay hidden.
    const bool dokFehler = _fehler && (*_fehler == _Fehler::dokumentKaputt || *_fehler == _Fehler::dokumentUnbekannt ||
                                       *_fehler == _Fehler::dokumentZuGross);
    // Both labels get the same content, as only one of the two pages is on screen and this way it
    // does not matter which.
    for (QLabel* l : {m_dokFehler, m_dokLeerFehler}) {
        l->setVisible(dokFehler);
        l->setText(dokFehler ? _fehlerText(*_fehler) : QString());
    }
    m_gelesen->setText(w(QStringLiteral("Gelesen: "), QStringLiteral("Read: ")) + _dokumentName);
    m_andereDatei->setText(w(QStringLiteral("Andere Datei"), QStringLiteral("Other file")));

    // Libretto.
    m_pdfKnopf->setText(w(QStringLiteral("PDF wählen"), QStringLiteral("Choose PDF")));
    m_pdfHilfe->setText(w(QStringLiteral("Gelesen wird auf diesem Rechner, nichts geht ins Internet."),
                          QStringLiteral("Reading happens on this computer, nothing goes to the internet.")));
    // The PDF panel shows its own three errors; a document's error as "could not be read".
    const std::optional<QString> pdfFehler =
        !_fehler ? std::nullopt
                 : std::optional(_fehlerText(dokFehler ? _Fehler::lesen : *_fehler));
    // Set on the start page and on the page of a loaded PDF alike. A file that is too large never
    // gets as far as _pdfNehmen, so with no earlier PDF its error has to appear on the start page.
    for (QLabel* l : {m_pdfFehler, m_pdfLeerFehler}) {
        l->setVisible(pdfFehler.has_value());
        l->setText(pdfFehler.value_or(QString()));
    }
    m_pdfHaupt->setCurrentIndex(_textZeigen ? 1 : 0);
    m_vorschau->setze(_vorschauBild, _vorschauFormat, _vorschauSeite, _seitenzahl);
    {
        QStringList teile;
        teile << (de ? _pdfName + QStringLiteral(" · ") +
                           AppLocalizations::anzahlIn(_seitenzahl, QStringLiteral("%1 Seite"), QStringLiteral("%1 Seiten"))
                     : _pdfName + QStringLiteral(" · pages: ") + QString::number(_seitenzahl));
        // Scanned pages are read by Tesseract on this computer (host/pdf_text_leser).
        if (_lesung && _lesung->erkannte() > 0) {
            const int erkannte = _lesung->erkannte();
            const QString n = QString::number(erkannte);
            teile << (de ? AppLocalizations::anzahlIn(erkannte, QStringLiteral("%1 Seite"), QStringLiteral("%1 Seiten")) +
                               QStringLiteral(" ohne Textebene, mit der Texterkennung Tesseract gelesen")
                         : QStringLiteral("Pages without a text layer, read with Tesseract text recognition: ") + n);
        }
        // Two counts are shown as one sum, so 2 and 3 read as 5. At 0 the part is left out of the
        // status line.
        if (_lage && _lage->unsichere + _lage->uebergrosse > 0) {
            teile << AppLocalizations::of(this).anzahl(
                _lage->unsichere + _lage->uebergrosse, QStringLiteral("%1 Notenrest oder Zeile der zweiten Sprache weggelassen"),
                QStringLiteral("%1 Notenreste und Zeilen der zweiten Sprache weggelassen"),
                QStringLiteral("%1 music fragment or second-language line left out"),
                QStringLiteral("%1 music fragments and second-language lines left out"));
        }
        const QString status = teile.join(QStringLiteral(" · "));
        m_pdfStatusVoll = status;
        // At most two lines, cut with an ellipsis.
        const int breite = std::max(80, m_pdfStatus->width());
        m_pdfStatus->setText(QFontMetrics(m_pdfStatus->font()).elidedText(status, Qt::ElideRight, 2 * breite - 20));
        m_pdfStatus->setToolTip(status);
    }
    m_fortschrittZeile->setVisible(_liest);
    if (_fortschrittBis >= 1) {
        m_balken->setRange(0, 1000);
        // Progress in thousandths: page 3 of 12 sets 250. The clamp keeps a start page of 0, which
        // puts the progress at -1, or a page beyond the end inside the range of the bar.
        m_balken->setValue(int(std::clamp(double(_fortschrittSeite) / _fortschrittBis, 0.0, 1.0) * 1000));
    } else {
        // With no last page known the range is 0 to 0, which Qt draws as a busy bar without a
        // position.
        m_balken->setRange(0, 0);
    }
    // Setting a style sheet makes Qt work out the widget's style anew, so it is done when the
    // theme differs from the one last applied and not on each progress step.
    if (m_balkenDunkel != int(dunkel)) {
        m_balkenDunkel = int(dunkel);
        m_balken->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: %1; } QProgressBar::chunk { background: #185FA5; }")
                                    .arg(QColor::fromRgba(dunkel ? 0xFF3A3A38 : 0xFFD8D5CF).name()));
    }
    m_fortschrittText->setText(de ? QStringLiteral("Liest Seite %1 von %2").arg(_fortschrittSeite).arg(_fortschrittBis)
                                  : QStringLiteral("Reading page %1 of %2").arg(_fortschrittSeite).arg(_fortschrittBis));
    m_abbrechen->setText(w(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    // Cancelling needs the id of the reading, which arrives some time after the start. Until then
    // the button is visible but disabled.
    evAktiv(m_abbrechen, _lesungId.has_value());
    m_vonLabel->setText(w(QStringLiteral("Seiten von"), QStringLiteral("Pages from")));
    m_bisLabel->setText(w(QStringLiteral("bis"), QStringLiteral("to")));
    // The page count appears as a hint in the empty end field, which shows how far a reading
    // without an end page goes.
    m_bis->setPlaceholderText(_seitenzahl >= 1 ? QString::number(_seitenzahl) : QString());
    m_neuLesen->setText(w(QStringLiteral("Neu lesen"), QStringLiteral("Read again")));
    m_anderePdf->setText(w(QStringLiteral("Andere PDF"), QStringLiteral("Other PDF")));
    evAktiv(m_neuLesen, !_liest);
    evAktiv(m_anderePdf, !_liest);
    m_textZeigenSchalter->setText(w(QStringLiteral("Gelesenen Text ansehen und ändern"), QStringLiteral("View and edit the text that was read")));
    {
        // This only shows the state. With the signal blocked, the handler for a choice by the user
        // does not run from within a rebuild.
        const QSignalBlocker b(m_textZeigenSchalter);
        m_textZeigenSchalter->setChecked(_textZeigen);
    }

    // Result panel.
    fundeBauen();
    // A text file is read as finished blocks in any case. For pasted text the last computation
    // decides, so the rows below may switch up to 250 ms after the paste.
    const bool bloecke = _quelle == EinleseQuelle::dokument || (_quelle == EinleseQuelle::text && m_bloecke);
    m_sprachZeile->setVisible(bloecke);
    m_sprachZeile->setToolTip(w(QStringLiteral("Stehen zwei Sprachen in der Datei, die zweite jeweils unter der ersten, wird sie "
                                               "gleich als zweite Sprache eingesetzt."),
                                QStringLiteral("If the file holds two languages, the second one below the first each time, it is "
                                               "used right away as the second language.")));
    m_sprachenLabel->setText(w(QStringLiteral("Sprachen in der Datei"), QStringLiteral("Languages in the file")));
    m_darunterLabel->setText(w(QStringLiteral("darunter"), QStringLiteral("below")));
    // The lists are filled anew only when what they offer changes, so a rebuild does not
    // close one that is open.
    const QString sprachStand = QString::number(int(_ersteSprache)) + (de ? u'd' : u'e');
    if (sprachStand != m_sprachStand) {
        m_sprachStand = sprachStand;
        const QSignalBlocker b1(m_erste);
        const QSignalBlocker b2(m_zweite);
        m_erste->clear();
        for (const auto& s : kEvSprachen) m_erste->addItem(de ? QString::fromUtf8(s.de) : QString::fromUtf8(s.en));
        m_erste->setCurrentIndex(int(std::find_if(kEvSprachen.begin(), kEvSprachen.end(),
                                                  [this](const EvSprachName& s) { return s.sprache == _ersteSprache; }) -
                                     kEvSprachen.begin()));
        m_zweite->clear();
        // The first row carries -1 as its data, which the activated handler turns back into "no
        // second language".
        m_zweite->addItem(w(QStringLiteral("keine"), QStringLiteral("none")), -1);
        for (const auto& s : kEvSprachen)
            if (s.sprache != _ersteSprache)
                m_zweite->addItem(de ? QString::fromUtf8(s.de) : QString::fromUtf8(s.en), int(s.sprache));
    }
    {
        const QSignalBlocker b2(m_zweite);
        // The row is looked up by its data, as its position depends on the language left out. The
        // two setters keep the second language different from the first, so a chosen one is found
        // in the list.
        m_zweite->setCurrentIndex(_zweiteSprache ? m_zweite->findData(int(*_zweiteSprache)) : 0);
    }
    // All four conditions are needed. The result can be up to 250 ms older than the choice, so it
    // may still report a missing second language after "none" has been picked.
    const bool warnen = bloecke && _ergebnis && _ergebnis->zweiteSpracheFehlt && _zweiteSprache;
    m_sprachWarnung->setVisible(warnen);
    if (warnen) {
        const EvSprachName& n = evSprache(*_zweiteSprache);
        m_sprachWarnung->setText(de ? QStringLiteral("In der Datei steht kein ") + QString::fromUtf8(n.de) +
                                          QStringLiteral(" unter dem Text. Die Titel bleiben einsprachig.")
                                    : QStringLiteral("The file has no ") + QString::fromUtf8(n.en) +
                                          QStringLiteral(" below the text. The titles stay in one language."));
        evFarbe(m_sprachWarnung, QColor::fromRgba(dunkel ? 0xFFBA7517 : 0xFFEF6C00));
    }
    m_zeichenLabel->setText(w(QStringLiteral("Zeichen je Zeile"), QStringLiteral("Characters per line")));
    m_zeilenLabel->setText(w(QStringLiteral("Zeilen je Titel"), QStringLiteral("Lines per title")));
    m_zeichen->setWert(ut::uebertitelMaxZeichen(m_state));
    m_zeilen->setWert(ut::uebertitelMaxZeilen(m_state));
    // The counterpart of the language row: for each of the three sources exactly one of the two
    // rows is visible. Finished blocks are kept as they stand, so the switches for splitting
    // running text are left out there.
    m_schalterZeile->setVisible(_quelle == EinleseQuelle::textbuch || (_quelle == EinleseQuelle::text && !m_bloecke));
    m_rollenwechselSchalter->setText(w(QStringLiteral("Neuer Titel bei Rollenwechsel"), QStringLiteral("New title on role change")));
    m_leerSchalter->setText(w(QStringLiteral("Leertitel zwischen Nummern"), QStringLiteral("Blank title between numbers")));
    {
        // Showing the stored rules must not look like a click, so both switches are silent while
        // they are set.
        const QSignalBlocker b1(m_rollenwechselSchalter);
        const QSignalBlocker b2(m_leerSchalter);
        m_rollenwechselSchalter->setChecked(_rollenwechsel);
        m_leerSchalter->setChecked(_leerZwischenNummern);
    }
    m_anlegen->setText(w(QStringLiteral("Übertitel anlegen"), QStringLiteral("Create surtitles")));
    // Having a result is not enough: text that yields no titles gives a result with an empty list,
    // and the button stays disabled for that too.
    const bool kann = _ergebnis && !_ergebnis->titel.isEmpty();
    evAktiv(m_anlegen, kann);
    m_anlegenDeckkraft->setOpacity(kann ? 1.0 : 0.5);
    m_summe->setVisible(_ergebnis.has_value());
    // The first number includes the blank titles, so a result of 12 titles with 3 blanks reads 12,
    // of which 3.
    if (_ergebnis) {
        const QString n = QString::number(_ergebnis->titel.size());
        const QString leer = QString::number(_ergebnis->leertitel());
        QString s = de ? QStringLiteral("ergibt ") + n + QStringLiteral(" Titel, davon ") + leer + QStringLiteral(" Leertitel.")
                       : QStringLiteral("Titles: ") + n + QStringLiteral(", blank: ") + leer + QStringLiteral(".");
        if (!ut::uebertitel(m_state).isEmpty())
            s += QLatin1Char(' ') + w(QStringLiteral("Ersetzt die Titel unter Bearbeiten."), QStringLiteral("Replaces the titles under Edit."));
        m_summe->setText(s);
    }
}

// Builds the rows of findings, and returns early while the result counter, the language and the
// theme are unchanged. In German, result 7 has the key "7ded" in the dark theme and "7deh" in the
// light one. Without the check each progress message would replace all rows under the reader's
// eyes.
void UebertitelEinlesen::fundeBauen() {
    const QString sprache = ue(QStringLiteral("de"), QStringLiteral("en"));
    const QString stand = QString::number(m_ergebnisStand) + sprache + (UebertitelTon::_dunkel(this) ? u'd' : u'h');
    if (stand == m_fundeStand) return;
    m_fundeStand = stand;
    // The old rows are deleted once control is back in the event loop and stay in the layout until
    // then. The new ones are inserted from index 0, so they come before them.
    for (QWidget* alt : std::as_const(m_fundWidgets)) alt->deleteLater();
    m_fundWidgets.clear();
    m_fundTexte.clear();

    // Groups the findings by kind in the order of kEvFundOrdnung and keeps the order of the result
    // within a kind. A kind that is absent from that table is not listed at all, so a new one
    // needs an entry there as well as a case in the switch below.
    QList<EinleseFund> funde;
    if (_ergebnis)
        for (FundArt art : kEvFundOrdnung)
            for (const EinleseFund& f : _ergebnis->funde)
                if (f.art == art) funde << f;
    m_fundHinweis->setText(ue(QStringLiteral("Nach dem Einlesen steht hier, was Kulisso erkannt hat."),
                               QStringLiteral("After reading, this shows what Kulisso recognised.")));
    m_fundHinweis->setVisible(funde.isEmpty());

    const bool dunkel = UebertitelTon::_dunkel(this);
    const QColor linie = QColor::fromRgba(dunkel ? 0xFF3A3A38 : 0xFFD8D5CF);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(12);
    // Counts rows and dividing lines together, as both take a place in the layout: three findings
    // fill index 0, 2 and 4, with lines at 1 and 3.
    int position = 0;
    for (const EinleseFund& f : funde) {
        QString label, detail;
        switch (f.art) {
        case FundArt::nummer:
            label = ue(QStringLiteral("Nummer erkannt"), QStringLiteral("Number found"));
            detail = f.wert;
            break;
        case FundArt::rolle:
            label = ue(QStringLiteral("Rolle erkannt"), QStringLiteral("Role found"));
            detail = ue(QStringLiteral("Rolle "), QStringLiteral("Role ")) + f.wert;
            break;
        case FundArt::regie:
            label = ue(QStringLiteral("Regieanweisung"), QStringLiteral("Stage direction"));
            // A stage direction either disappears or leaves a blank title behind, and the finding
            // carries which of the two happened.
            detail = f.gestrichen ? ue(QStringLiteral("gestrichen"), QStringLiteral("removed"))
                                  : ue(QStringLiteral("Leertitel"), QStringLiteral("Blank title"));
            break;
        case FundArt::pruefen:
            label = ue(QStringLiteral("bitte prüfen"), QStringLiteral("please check"));
            detail = ue(QStringLiteral("gemeinsam: "), QStringLiteral("together: ")) + f.wert;
            break;
        case FundArt::kopfzeile:
            label = ue(QStringLiteral("Kopf- oder Fußzeile"), QStringLiteral("Header or footer"));
            detail = ue(QStringLiteral("übersprungen"), QStringLiteral("skipped"));
            break;
        case FundArt::rauschen:
            label = ue(QStringLiteral("Notenreste"), QStringLiteral("Music symbols"));
            detail = ue(QStringLiteral("übersprungen"), QStringLiteral("skipped"));
            break;
        case FundArt::sprache:
            label = ue(QStringLiteral("andere Sprache"), QStringLiteral("Other language"));
            detail = ue(QStringLiteral("übersprungen"), QStringLiteral("skipped"));
            break;
        case FundArt::leer:
            label = ue(QStringLiteral("Leertitel"), QStringLiteral("Blank title"));
            detail = label;
            break;
        case FundArt::stelle:
            label = ue(QStringLiteral("Stelle"), QStringLiteral("Position"));
            detail = ue(QStringLiteral("Stelle "), QStringLiteral("Position ")) + f.wert;
            break;
        case FundArt::personen:
            label = ue(QStringLiteral("Personenverzeichnis"), QStringLiteral("Cast list"));
            detail = f.wert;
            break;
        case FundArt::zweiteSprache:
            label = ue(QStringLiteral("zweite Sprache"), QStringLiteral("second language"));
            detail = f.wert;
            break;
        case FundArt::sprachgrenze:
            label = ue(QStringLiteral("Grenze unsicher"), QStringLiteral("boundary unsure"));
            detail = ue(QStringLiteral("in Bearbeiten prüfen"), QStringLiteral("check in Edit"));
            break;
        }
        const bool warn = f.art == FundArt::pruefen || f.art == FundArt::sprachgrenze;

        // The first finding has nothing above it, so the line is drawn from the second one on.
        if (!m_fundWidgets.isEmpty()) {
            auto* strich = new QFrame(m_fundListe);
            strich->setFixedHeight(1);
            strich->setStyleSheet(QStringLiteral("background: %1;").arg(linie.name()));
            m_fundLayout->insertWidget(position++, strich);
            m_fundWidgets << strich;
        }
        auto* zeile = new QWidget(m_fundListe);
        auto* z = new QHBoxLayout(zeile);
        z->setContentsMargins(0, 8, 0, 8);
        z->setSpacing(8);
        auto* text = evLabel(zeile, 12, UebertitelTon::mittel(this));
        text->setFont(mono);
        text->setWordWrap(true);
        // Long passages are limited to three lines here, and the detail text to two, so that one
        // finding cannot fill the list. The full text is kept in m_fundTexte.
        text->setMaximumHeight(3 * QFontMetrics(mono).lineSpacing() + 2);
        text->setText(f.text);
        z->addWidget(text, 3);
        auto* pfeil = evLabel(zeile, 12, UebertitelTon::leise(this));
        pfeil->setText(QStringLiteral("→"));
        z->addWidget(pfeil);
        auto* det = evLabel(zeile, 14);
        QFont df = det->font();
        df.setWeight(QFont::Medium);
        det->setFont(df);
        det->setWordWrap(true);
        det->setMaximumHeight(2 * QFontMetrics(df).lineSpacing() + 2);
        det->setText(detail);
        z->addWidget(det, 2);
        auto* tag = evLabel(zeile, 12);
        QFont tf = tag->font();
        tf.setWeight(QFont::DemiBold);
        tag->setFont(tf);
        tag->setText(label);
        // The two kinds that ask the user to check something are drawn in amber, the others in
        // green. Both colours go into the style sheet with their alpha.
        const QColor grund = warn ? UebertitelTon::warnGrund(this) : QColor::fromRgba(0xFF26331B);
        const QColor schrift = QColor::fromRgba(warn ? kEvBernstein : 0xFF8BC34A);
        tag->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 9px; padding: 2px 8px; }")
                               .arg(grund.name(QColor::HexArgb), schrift.name(QColor::HexArgb)));
        z->addWidget(tag, 0, Qt::AlignTop);
        m_fundLayout->insertWidget(position++, zeile);
        m_fundWidgets << zeile;
        // Mirrors the visible row as source text, detail and tag. Dividing lines are not recorded,
        // so there is one entry per finding.
        m_fundTexte << QStringList{f.text, detail, label};
    }
}

// Gives the findings as they were last built, in display order, so a new result shows up here
// after the rebuild that follows it.
QList<QStringList> UebertitelEinlesen::fundZeilen() const { return m_fundTexte; }

// ---- Operations ----------------------------------------------------------------------

void UebertitelEinlesen::textSetzen(const QString& text) {
    // Setting the text schedules the computation through the field's change signal.
    m_text->setPlainText(text);
    QTextCursor c(m_text->document());
    c.select(QTextCursor::Document);
    QTextBlockFormat f;
    f.setLineHeight(145, QTextBlockFormat::ProportionalHeight);
    c.mergeBlockFormat(f);
}

void UebertitelEinlesen::_quelleWaehlen(EinleseQuelle quelle) {
    if (quelle == _quelle) return;
    const EinleseQuelle alt = _quelle;
    // Stored before any text is set, since the rebuild and the next computation both go by the new
    // source.
    _quelle = quelle;
    if (quelle == EinleseQuelle::textbuch && alt != EinleseQuelle::textbuch) {
        // Going back to the libretto restores its text from the reading that is kept, without
        // reading the PDF again. The version sorted by layout comes first, then the raw pages, and
        // an empty text if nothing has been read. Changes typed into the field before leaving are
        // not part of it.
        if (_lage) textSetzen(_textAusSeiten(_lage->seiten));
        else if (_lesung) textSetzen(_textAusSeiten(_lesung->seiten));
        else textSetzen(QString());
    }
    if (quelle != EinleseQuelle::textbuch) {
        // The other two sources start empty. Clearing the name as well brings the file source back
        // to its start page instead of showing a file whose text is gone.
        textSetzen(QString());
        _dokumentName.clear();
    }
    neuAufbauen();
    // The result depends on the source and not only on the text: _seiten splits by it and
    // _einlesen passes it on. The computation is therefore requested here in its own right.
    _spaeterRechnen();
}

void UebertitelEinlesen::_dokumentWaehlen() {
    const std::optional<QString> pfad =
        dateiZumOeffnenWaehlen(this, ue(QStringLiteral("Textdatei wählen"), QStringLiteral("Choose a text file")),
                               {QStringLiteral("docx"), QStringLiteral("doc"), QStringLiteral("rtf"), QStringLiteral("odt"),
                                QStringLiteral("txt")});
    // A closed dialog gives no path, and the current text stays as it is.
    if (!pfad) return;
    _dokumentLesen(*pfad);
}

void UebertitelEinlesen::_dokumentLesen(const QString& pfad) {
    const QString name = QFileInfo(pfad).fileName();
    // The file is read elsewhere, and the callback runs on the event loop, where widgets may be
    // touched. The name is worked out beforehand and copied in, as it is needed for both success
    // and refusal.
    evNachher(this, dokumentZeilen(pfad), [this, name](QFuture<QStringList> f) {
        try {
            const QStringList zeilen = f.result();
            // An empty list passes this test too, so a file without lines and a file of blank
            // lines are both reported as holding no text.
            const bool leer = std::all_of(zeilen.begin(), zeilen.end(), [](const QString& z) { return z.trimmed().isEmpty(); });
            _dokumentName = name;
            _fehler = leer ? std::optional(_Fehler::dokumentKaputt) : std::nullopt;
            textSetzen(zeilen.join(QLatin1Char('\n')));
        } catch (const DokumentNichtLesbar& e) {
            // A refused file also gets its name and an empty field, so the page shows which file
            // failed and does not keep the text of the one before it.
            _dokumentName = name;
            textSetzen(QString());
            _fehler = e.grund == DokumentFehler::unbekannt ? _Fehler::dokumentUnbekannt
                      : e.grund == DokumentFehler::zuGross ? _Fehler::dokumentZuGross
                                                           : _Fehler::dokumentKaputt;
        } catch (...) {
            // Other failures go to the crash log with their cause. The name and the text stay
            // those of the last file, and the error line tells that the new one was not read.
            CrashLog::record(std::current_exception(), std::nullopt, QStringLiteral("Übertitel: Dokument lesen"));
            _fehler = _Fehler::dokumentKaputt;
        }
        neuAufbauen();
    });
}

void UebertitelEinlesen::_pdfWaehlen() {
    // Choosing another PDF has to wait until the running reading has answered.
    if (_liest) return;
    const std::optional<QString> pfad =
        dateiZumOeffnenWaehlen(this, ue(QStringLiteral("PDF wählen"), QStringLiteral("Choose PDF")), {QStringLiteral("pdf")});
    if (!pfad) return;
    const QString name = QFileInfo(*pfad).fileName();
    const QString datei = *pfad;
    // The worker gets a copy of the path and nothing of the view, which may be destroyed while the
    // file is being read.
    evNachher(this, QtConcurrent::run([datei] {
                  QFile f(datei);
                  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(f.errorString().toStdString());
                  // Not held at all past the bound the reader refuses anyway.
                  if (f.size() > kPdfDateiGrenze) throw PdfZuGross();
                  QByteArray b = f.readAll();
                  // readAll returns what it got so far even when the disk fails halfway. Without
                  // this check a truncated PDF would be passed on as if it were complete.
                  if (f.error() != QFileDevice::NoError) throw std::runtime_error(f.errorString().toStdString());
                  return b;
              }),
              [this, name](QFuture<QByteArray> f) {
                  try {
                      // result() throws again what the worker threw, so a file beyond the bound
                      // arrives in the first handler below. That gets its own message and no log
                      // entry; the rest is logged as a failed reading.
                      _pdfNehmen(f.result(), name);
                  } catch (const PdfZuGross&) {
                      _fehler = _Fehler::pdfZuGross;
                      neuAufbauen();
                  } catch (...) {
                      CrashLog::record(std::current_exception(), std::nullopt, QStringLiteral("Übertitel: PDF lesen"));
                      _fehler = _Fehler::lesen;
                      neuAufbauen();
                  }
              });
}

void UebertitelEinlesen::_pdfNehmen(const QByteArray& bytes, const QString& name) {
    // Checked again, because the file was loaded in the background and a reading may have started
    // in the meantime.
    if (_liest) return;
    _pdf = bytes;
    _pdfName = name;
    // Everything that belongs to the previous PDF is cleared before the first rebuild, so its
    // pages, errors and preview do not appear under the new name.
    _lesung.reset();
    _lage.reset();
    _fehler.reset();
    _vorschauBild.reset();
    _seitenzahl = 0;
    textSetzen(QString());
    m_von->setText(QStringLiteral("1"));
    m_bis->clear();
    _vorschauSeite = 1;
    neuAufbauen();
    // The preview is opened first because it supplies the page count, which _lesen takes as the
    // end of the progress bar when no end page is given. The reading starts from the callback.
    _vorschauOeffnen(bytes, [this] { _lesen(); });
}

void UebertitelEinlesen::_vorschauOeffnen(const QByteArray& bytes, std::function<void()> danach) {
    // Each opening takes a new number, which its callback compares on arrival. If PDF A was opened
    // as 1 and PDF B as 2, the answer for A finds 1 against 2, closes its own document and returns
    // without starting a reading.
    const int stand = ++_vorschauStand;
    _vorschauDokumentSchliessen(m_vorschauDok);
    evNachher(this, _vorschauDokumentOeffnen(bytes), [this, stand, danach = std::move(danach)](QFuture<_VorschauOffen> f) {
        try {
            _VorschauOffen offen = f.result();
            if (stand != _vorschauStand) {
                _vorschauDokumentSchliessen(offen.dokument);
                return;
            }
            m_vorschauDok = std::move(offen.dokument);
            _seitenzahl = offen.seiten;
            neuAufbauen();
            _vorschauZeichnen(1);
        } catch (...) {
            CrashLog::record(std::current_exception(), std::nullopt, QStringLiteral("Übertitel: Vorschau der PDF"));
        }
        // Also reached after an exception: a PDF that cannot be previewed is still read for its
        // text. The number is compared again, so an outdated failure starts nothing.
        if (stand == _vorschauStand && danach) danach();
    });
}

void UebertitelEinlesen::_vorschauZeichnen(int seite) {
    // Refuses a page outside 1 to the page count, and any request before a document is open, so
    // the preview widget can ask for the next or previous page without knowing the limits.
    if (!m_vorschauDok || seite < 1 || seite > _seitenzahl) return;
    // The number is copied and not raised, because a page belongs to the document now open. A
    // picture that arrives after another PDF was chosen is then dropped.
    const int stand = _vorschauStand;
    evNachher(this, _vorschauSeiteZeichnen(m_vorschauDok, seite), [this, stand, seite](QFuture<_VorschauSeite> f) {
        try {
            const _VorschauSeite s = f.result();
            // A picture that is null leaves the page now on display in place.
            if (stand != _vorschauStand || s.bild.isNull()) return;
            _vorschauBild = s.bild;
            _vorschauFormat = s.format;
            // The page number changes together with the picture and not at the click, so the two
            // match while the next page is still being drawn.
            _vorschauSeite = seite;
            neuAufbauen();
        } catch (...) {
            if (stand == _vorschauStand)
                CrashLog::record(std::current_exception(), std::nullopt, QStringLiteral("Übertitel: Seite der Vorschau"));
        }
    });
}

// Starts one reading of the PDF held in memory and returns at once; pages, id and answer come
// through the callbacks. While _liest is set, further calls are ignored.
void UebertitelEinlesen::_lesen() {
    if (!_pdf || _liest) return;
    bool ok = false;
    int von = m_von->text().toInt(&ok);
    // An empty field and a number too large for int both fail to convert, and reading then starts
    // at page 1.
    if (!ok) von = 1;
    const int bisWert = m_bis->text().toInt(&ok);
    const std::optional<int> bis = ok ? std::optional(bisWert) : std::nullopt;
    _liest = true;
    _fehler.reset();
    // One before the first page, as nothing has been read yet: a range from 3 starts its progress
    // at 2.
    _fortschrittSeite = von - 1;
    _fortschrittBis = bis.value_or(_seitenzahl);
    // The id of an earlier reading must not remain, or the cancel button and the destructor would
    // refer to a reading that is already over.
    _lesungId.reset();
    neuAufbauen();

    // Progress and id callbacks go through this guarded pointer, so a call that comes after the
    // view was destroyed does nothing.
    QPointer<UebertitelEinlesen> selbst(this);
    leser().lesen(
        *_pdf, von, bis,
        [selbst](int seite, int letzte) {
            if (!selbst) return;
            selbst->_fortschrittSeite = seite;
            selbst->_fortschrittBis = letzte;
            selbst->neuAufbauen();
        },
        [selbst](const QString& id) {
            if (!selbst) return;
            selbst->_lesungId = id;
            selbst->neuAufbauen();
        },
        _quelle == EinleseQuelle::textbuch, this,
        [this](const PdfLesungAntwort& a) {
            // Cleared first and for each outcome, since the buttons for another reading and for
            // another PDF stay disabled while it is set.
            _liest = false;
            if (a.lesung) {
                // The pages sorted by layout feed the text field, while the raw reading is kept
                // beside them for its record of which pages came from text recognition.
                _lage = seitenNachLage(a.lesung->seiten);
                _lesung = *a.lesung;
                // The reader's own page count replaces that of the preview. It is the only one
                // there is when the preview could not be opened.
                if (a.lesung->anzahl > 0) _seitenzahl = a.lesung->anzahl;
                _fehler = a.lesung->ohneText() ? std::optional(_Fehler::keinText) : std::nullopt;
                // Text pasted or read from a file meanwhile stays; the libretto source
                // shows this reading when chosen again.
                if (_quelle == EinleseQuelle::textbuch) textSetzen(_textAusSeiten(_lage->seiten));
            } else if (a.fehler && a.fehler->nichtVerfuegbar) {
                _fehler = _Fehler::ohneDienst;
            } else if (a.fehler && a.fehler->code == QLatin1String(kPdfZuGross)) {
                _fehler = _Fehler::pdfZuGross;
            } else {
                // A missing service and a PDF beyond the bounds have messages of their own above
                // and are not logged. What is left is recorded with the reader's code and message,
                // or with an empty text if it gave no error.
                const QString text = a.fehler ? a.fehler->code + QStringLiteral(": ") + a.fehler->nachricht : QString();
                CrashLog::record(text, std::nullopt, QStringLiteral("Übertitel: PDF lesen"));
                _fehler = _Fehler::lesen;
            }
            neuAufbauen();
        });
}

void UebertitelEinlesen::_abbrechen() {
    // Sends the request and changes nothing else. The view stays in its reading state until the
    // reader answers, and that answer resets _liest.
    if (_lesungId) leser().abbrechen(*_lesungId);
}

// Joins the pages into one editable text with a marker line before each, such as "‹ Seite 12 ›".
// _seiten takes the same markers apart again, so the wording here and the pattern in evSeitenMarke
// have to agree.
QString UebertitelEinlesen::_textAusSeiten(const QList<EinleseSeite>& seiten) const {
    const QString wort = AppLocalizations::of(this).waehle(QStringLiteral("Seite"), QStringLiteral("Page"));
    QStringList stuecke;
    for (const EinleseSeite& s : seiten)
        stuecke << QStringLiteral("‹ %1 %2 ›\n").arg(wort).arg(s.seite) + s.text.trimmed();
    return stuecke.join(QStringLiteral("\n\n"));
}

// Rebuilds the pages from the edited text, so corrections by the user count and page numbers are
// kept. With "‹ Seite 4 ›", "A", "‹ Seite 5 ›", "B" on four lines it gives page 4 with A and page
// 5 with B. The other sources have no markers and become a single page.
QList<EinleseSeite> UebertitelEinlesen::_seiten() const {
    const QString text = m_text->toPlainText();
    if (_quelle != EinleseQuelle::textbuch) {
        EinleseSeite s;
        s.text = text;
        return {s};
    }
    // The text carries no sign of whether a page came from text recognition, so that is looked up
    // by page number in the kept reading.
    QSet<int> erkannt;
    if (_lesung)
        for (const EinleseSeite& s : _lesung->seiten)
            if (s.erkannt) erkannt.insert(s.seite);
    QList<EinleseSeite> seiten;
    QString puffer;
    int nummer = 0;
    const auto abschliessen = [&] {
        // Text above the first marker becomes page 0. With no text and no marker yet there is
        // nothing to close, while a page that has a marker but no lines is kept.
        if (!puffer.isEmpty() || nummer > 0) {
            EinleseSeite s;
            s.seite = nummer;
            s.text = puffer;
            s.erkannt = erkannt.contains(nummer);
            seiten << s;
        }
        puffer.clear();
    };
    for (const QString& zeile : text.split(QLatin1Char('\n'))) {
        const auto m = evSeitenMarke().match(zeile.trimmed());
        if (m.hasMatch()) {
            // The page collected so far is closed before the number changes; the other way round
            // it would get the number of the page after it.
            abschliessen();
            nummer = m.captured(1).toInt();
        } else {
            puffer += zeile + QLatin1Char('\n');
        }
    }
    // No marker follows the last page, so it is closed here.
    abschliessen();
    return seiten;
}

// Starting a timer that is already running begins its 250 ms anew, so repeated calls are merged
// into one computation.
void UebertitelEinlesen::_spaeterRechnen() { m_rechnenTimer->start(); }

bool UebertitelEinlesen::rechnenAusstehend() const { return m_rechnenTimer->isActive(); }

bool UebertitelEinlesen::_siehtAusWieBloecke() const { return sehenAusWieBloecke(m_text->toPlainText().split(QLatin1Char('\n'))); }

std::optional<EinleseErgebnis> UebertitelEinlesen::_berechnen() const {
    // Blank text gives no result, which differs from a result without titles: the summary line is
    // hidden instead of showing 0.
    if (m_text->toPlainText().trimmed().isEmpty()) return std::nullopt;
    // The ids count from 1 in each computation, so they are distinct within one result and repeat
    // in the next.
    int zaehler = 0;
    return _einlesen([&zaehler] { return QStringLiteral("vorschau-%1").arg(++zaehler); });
}

EinleseErgebnis UebertitelEinlesen::_einlesen(const std::function<QString()>& neueId) const {
    // Roles already set up and names merely suggested both go in as known names. Nothing is
    // filtered here, so a name found in both lists is passed twice.
    QStringList rollen;
    for (const UebertitelRolle& r : ut::uebertitelRollen(m_state)) rollen << r.name();
    for (const ut::RollenVorschlag& v : ut::uebertitelRollenVorschlaege(m_state)) rollen << v.name;
    EinleseRegeln regeln;
    regeln.zeichenJeZeile = ut::uebertitelMaxZeichen(m_state);
    regeln.zeilenJeTitel = ut::uebertitelMaxZeilen(m_state);
    regeln.titelBeiRollenwechsel = _rollenwechsel;
    regeln.leertitelZwischenNummern = _leerZwischenNummern;
    return uebertitelEinlesen(_seiten(), rollen, _ersteSprache, neueId, _quelle, regeln, _zweiteSprache);
}

void UebertitelEinlesen::_ersteSpracheWaehlen(EinleseSprache sprache) {
    _ersteSprache = sprache;
    // The same language cannot stand in both lists. If the second one was English and the first
    // becomes English, the second falls back to none; an empty second choice compares unequal and
    // stays empty.
    if (_zweiteSprache == sprache) _zweiteSprache.reset();
    neuAufbauen();
    _spaeterRechnen();
}

void UebertitelEinlesen::_zweiteSpracheWaehlen(std::optional<EinleseSprache> sprache) {
    // Enforces the same rule from the other side. The rebuild shows the choice at once, and the
    // titles follow when the timer has run out.
    _zweiteSprache = sprache == _ersteSprache ? std::nullopt : sprache;
    neuAufbauen();
    _spaeterRechnen();
}

void UebertitelEinlesen::_anlegen() {
    // A fresh result: the one on display may be up to 250 ms old.
    const std::optional<EinleseErgebnis> ergebnis = _berechnen();
    if (!ergebnis || ergebnis->titel.isEmpty()) return;
    // The result is captured by value, because the answer to the question may come much later.
    // What gets created is the text as it was at the click on the button.
    const auto uebernehmen = [this, ergebnis](bool ersetzen) {
        ut::uebertitelEinlesenUebernehmen(m_state, *ergebnis, ersetzen);
        // Found by looking for at least one voice with lines in the second language. The signal is
        // emitted after the titles have been handed over, so its receivers find them in place.
        bool zweite = false;
        for (const UebertitelTitel& t : ergebnis->titel)
            for (const UebertitelStimme& st : t.stimmen())
                if (!st.zeilen2().isEmpty()) zweite = true;
        emit angelegt(zweite);
    };
    const int vorhanden = int(ut::uebertitel(m_state).size());
    // With no titles there is nothing to lose, so the question is left out and replacing equals
    // creating.
    if (vorhanden == 0) {
        uebernehmen(true);
        return;
    }
    auto* frage = new _ErsetzenFrage(vorhanden, this);
    QPointer<UebertitelEinlesen> selbst(this);
    // Cancelling emits no answer, so in that case nothing is handed over and the existing titles
    // stay.
    connect(frage, &_ErsetzenFrage::beantwortet, this, [selbst, uebernehmen](bool ersetzen) {
        if (selbst) uebernehmen(ersetzen);
    });
    // open() returns at once and leaves the event loop running, which is why the answer comes as a
    // signal and not as a return value.
    frage->open();
}

// ---- The replace-or-append question --------------------------------------------------

_ErsetzenFrage::_ErsetzenFrage(int anzahl, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ersetzenFrage"));
    // The dialog is created on the heap and no member keeps it, so it deletes itself when it
    // closes, whichever button ended it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(evText(parent, QStringLiteral("Übertitel anlegen"), QStringLiteral("Create surtitles")));
    auto* s = new QVBoxLayout(this);
    s->setContentsMargins(20, 18, 20, 16);
    s->setSpacing(16);
    m_text = new QLabel(evText(parent, QStringLiteral("Die Produktion hat schon %1 Übertitel."),
                            QStringLiteral("The production already has surtitles: %1."))
                            .arg(anzahl),
                        this);
    m_text->setWordWrap(true);
    s->addWidget(m_text);
    auto* z = new QHBoxLayout();
    z->addStretch(1);
    m_abbrechen = evKnopf(this, false);
    m_abbrechen->setText(evText(parent, QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    // Closes without emitting beantwortet, and that silence is what tells the view to do nothing.
    connect(m_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    m_anfuegen = evKnopf(this, false);
    m_anfuegen->setText(evText(parent, QStringLiteral("Hinten anfügen"), QStringLiteral("Append")));
    connect(m_anfuegen, &QPushButton::clicked, this, [this] {
        // The answer goes out before the dialog closes, so the titles are handed over while it
        // still exists. Here false stands for appending, and true in the handler below for
        // replacing.
        emit beantwortet(false);
        accept();
    });
    m_ersetzen = evKnopf(this, true);
    m_ersetzen->setText(evText(parent, QStringLiteral("Ersetzen"), QStringLiteral("Replace")));
    connect(m_ersetzen, &QPushButton::clicked, this, [this] {
        emit beantwortet(true);
        accept();
    });
    z->addWidget(m_abbrechen);
    z->addWidget(m_anfuegen);
    z->addWidget(m_ersetzen);
    s->addLayout(z);
}

}  // namespace kulisso
