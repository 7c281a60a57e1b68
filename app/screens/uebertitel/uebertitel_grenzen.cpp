/*
 * Measures titles against two limits, characters per line and lines per title, and shows the
 * outcome as counter chips. UebertitelZaehler reads titles and limits from the shared AppState and
 * replaces its chips when a relevant change is reported. uebertitelZuLang does the measuring for
 * it, and UebertitelTon supplies colours that follow the background of the widget they are meant
 * for. The limits dialog only collects two numbers for its owner to fetch and writes nothing to
 * the state.
 */
#include "screens/uebertitel/uebertitel_grenzen.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/uebertitel/app_state_uebertitel.h"
#include "utils/uebertitel/text.h"
#include "views/stil/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kulisso {

bool uebertitelZuLang(const UebertitelTitel& titel, int zeichen, int zeilen) {
    QList<const UebertitelStimme*> voll;
    for (const UebertitelStimme& st : titel.stimmen())
        if (!st.leer()) voll << &st;
    // Voices without text were left out above, so they neither make a title too long nor count as
    // a second voice for the role prefix.
    if (voll.isEmpty()) return false;
    int anzahl = 0;
    for (const UebertitelStimme* st : voll) {
        bool erste = true;
        const QString rolle = utTrim(st->rolle());
        for (const QString& z : st->zeilen()) {
            qsizetype l = utLaenge(z);
            // A blank line takes no height and leaves erste set, so the role name is charged to
            // the first line that has text.
            if (l == 0) continue;
            ++anzahl;
            if (erste && voll.size() >= 2 && !rolle.isEmpty()) l += rolle.size() + 3;
            erste = false;
            if (l > zeichen) return true;
        }
    }
    // Lines are summed over all voices: two voices with two lines each make 4. A title exactly at
    // the limit still fits, as does a line of exactly `zeichen` characters.
    return anzahl > zeilen;
}

std::pair<QString, QString> _nummerTeile(const QString& nummer) {
    // ECMAScript meaning: \s also covers NBSP and U+FEFF, \d stays ASCII.
    static const QRegularExpression muster(
        QStringLiteral("^Nr\\.?[\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}"
                       "\\x{205F}\\x{3000}\\x{FEFF}]*(\\d+[a-z]?)[\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-"
                       "\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]*(.*)\\z"),
        QRegularExpression::CaseInsensitiveOption);
    const QString t = utTrim(nummer);
    const auto m = muster.match(t);
    // A text that does not start with "Nr" and a number, such as "Finale", comes back trimmed as
    // the label, with an empty number.
    if (!m.hasMatch()) return {QString(), t};
    const QString label = utTrim(m.captured(2));
    // The label is never lost: "Nr. 5" has nothing after the number, so the result is ("5", "Nr.
    // 5"). Case is ignored but kept, so "NR 12A Arie" gives ("12A", "Arie").
    return {m.captured(1), label.isEmpty() ? t : label};
}

// ---- Colours ---------------------------------------------------------------------

bool UebertitelTon::_dunkel(const QWidget* w) {
    // Without a widget the application's theme decides. With one, its own window colour does, so a
    // light panel inside the dark theme counts as light. Lightness runs from 0 to 255, and 128 is
    // the first light value.
    if (!w) return AppTheme::dunkel;
    return w->palette().color(QPalette::Window).lightness() < 128;
}

QColor UebertitelTon::mittel(const QWidget* w) {
    if (_dunkel(w)) return QColor::fromRgba(0xFFA09F98);
    // A light widget still has two greys to choose from, because it may stand inside the dark
    // theme.
    return QColor::fromRgba(AppTheme::dunkel ? 0xFF888780 : 0xFF5C5B56);
}

QColor UebertitelTon::leise(const QWidget* w) {
    if (_dunkel(w)) return QColor::fromRgba(0xFF6E6D68);
    return QColor::fromRgba(AppTheme::dunkel ? 0xFF5F5E5A : 0xFF8E8D88);
}

QColor UebertitelTon::auswahl(const QWidget* w) {
    if (_dunkel(w)) return QColor::fromRgba(0xFF1D3247);
    QColor c = QColor::fromRgba(0xFF185FA5);
    // On light surfaces the selection is a 12 % tint that lets the background show through; the
    // dark variant above is opaque.
    c.setAlphaF(0.12f);
    return c;
}

QColor UebertitelTon::auswahlText(const QWidget* w) {
    return QColor::fromRgba(_dunkel(w) ? 0xFFB5D4F4 : 0xFF185FA5);
}

QColor UebertitelTon::warnGrund(const QWidget* w) {
    if (_dunkel(w)) return QColor::fromRgba(0xFF3A2D19);
    QColor c = QColor::fromRgba(0xFFE0A03A);
    c.setAlphaF(0.18f);
    return c;
}

// ---- Counter chips ---------------------------------------------------------------

UebertitelZaehler::UebertitelZaehler(AppState& state, QWidget* parent) : QWidget(parent), m_state(state) {
    m_reihe = new QHBoxLayout(this);
    m_reihe->setContentsMargins(0, 0, 0, 0);
    m_reihe->setSpacing(6);
    // Other kinds of change pass without a rebuild. A new input to the chips needs its flag added
    // here, or they go stale.
    connect(&m_state, &AppState::changed, this, [this](const Aenderung& a) {
        if (a.betrifft(Aenderung::Titel | Aenderung::Produktion | Aenderung::Einstellungen)) neuBauen();
    });
    // The signal reports only later changes, so the chips for the present state are built here.
    neuBauen();
}

// Reads the labels themselves and keeps no second list. This relies on neuBauen putting nothing
// but chips directly under this widget.
QStringList UebertitelZaehler::texte() const {
    QStringList r;
    for (const QLabel* l : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) r << l->text();
    return r;
}

void UebertitelZaehler::neuBauen() {
    // takeAt hands the item over to the caller, and an item does not own its widget, so both are
    // deleted. Deleting at once, not with deleteLater, keeps old chips out of texte().
    while (QLayoutItem* it = m_reihe->takeAt(0)) {
        delete it->widget();
        delete it;
    }
    namespace ut = AppStateUebertitelOps;
    const QList<UebertitelTitel> titel = ut::uebertitel(m_state);
    if (titel.isEmpty()) {
        // Without titles the widget takes up no room at all.
        setFixedSize(0, 0);
        return;
    }
    // setFixedSize set both the minimum and the maximum, so both have to be released or the widget
    // would stay at 0 × 0 once titles appear.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const int zeichen = ut::uebertitelMaxZeichen(m_state);
    const int zeilen = ut::uebertitelMaxZeilen(m_state);
    int leer = 0;
    int mehrere = 0;
    int zuLang = 0;
    for (const UebertitelTitel& t : titel) {
        // Blank here means without any voice; a title whose voices are all empty is not counted.
        // The three counters are independent, so one title can raise more than one.
        if (t.stimmen().isEmpty()) ++leer;
        if (std::count_if(t.stimmen().begin(), t.stimmen().end(), [](const UebertitelStimme& s) { return !s.leer(); }) > 1)
            ++mehrere;
        if (uebertitelZuLang(t, zeichen, zeilen)) ++zuLang;
    }
    const auto chip = [&](const QString& text, bool warn) {
        auto* l = new QLabel(text, this);
        l->setWordWrap(false);
        QFont f = l->font();
        f.setPointSize(13);
        f.setWeight(warn ? QFont::DemiBold : QFont::Medium);
        l->setFont(f);
        const QColor grund = warn ? UebertitelTon::warnGrund(this)
                                  : QColor::fromRgba(AppTheme::dunkel ? 0xFF2C2C2A : 0xFFEFEDE8);
        const QColor schrift = warn ? QColor::fromRgba(0xFFE0A03A) : UebertitelTon::mittel(this);
        // HexArgb keeps the alpha value; the default form of name() would drop it and turn the
        // translucent warning ground solid.
        l->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 11px; padding: 4px 9px; }")
                             .arg(grund.name(QColor::HexArgb), schrift.name(QColor::HexArgb)));
        m_reihe->addWidget(l);
    };
    const AppLocalizations& sprache = AppLocalizations::of(this);
    chip(sprache.anzahl(titel.size(), QStringLiteral("%1 Titel"), QStringLiteral("%1 Titel"), QStringLiteral("%1 title"),
                        QStringLiteral("%1 titles")),
         false);
    // A count of zero gets no chip. The total above needs no such test, since an empty list has
    // already returned.
    if (leer > 0)
        chip(sprache.anzahl(leer, QStringLiteral("%1 Leertitel"), QStringLiteral("%1 Leertitel"), QStringLiteral("%1 blank title"),
                            QStringLiteral("%1 blank titles")),
             false);
    if (mehrere > 0)
        chip(sprache.anzahl(mehrere, QStringLiteral("%1 mit mehreren Stimmen"), QStringLiteral("%1 mit mehreren Stimmen"),
                            QStringLiteral("%1 with several voices"), QStringLiteral("%1 with several voices")),
             false);
    if (zuLang > 0)
        chip(QString::number(zuLang) +
                 tr2(QStringLiteral(" mit zu langer Zeile"), QStringLiteral(" with a line too long")),
             true);
}

// ---- Limits dialog ---------------------------------------------------------------

_GrenzenDialog::_GrenzenDialog(int zeichen, int zeilen, bool englisch, QWidget* parent)
    : QDialog(parent), m_zeichenVorher(zeichen), m_zeilenVorher(zeilen) {
    const auto w = [englisch](const char* de, const char* en) { return QString::fromUtf8(englisch ? en : de); };
    setWindowTitle(w("Grenzen je Titel", "Limits per title"));
    auto* spalte = new QVBoxLayout(this);
    auto* titel = new QLabel(w("Grenzen je Titel", "Limits per title"), this);
    QFont f = titel->font();
    f.setPointSize(16);
    f.setBold(true);
    titel->setFont(f);
    spalte->addWidget(titel);
    auto* reihe = new QHBoxLayout();
    reihe->setSpacing(12);
    const auto feld = [&](const QString& name, int wert) {
        auto* box = new QVBoxLayout();
        box->addWidget(new QLabel(name, this));
        auto* e = new QLineEdit(QString::number(wert), this);
        // The validator admits digits and also an empty field, which fertig() has to deal with.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        e->setInputMethodHints(Qt::ImhDigitsOnly);
        box->addWidget(e);
        reihe->addLayout(box);
        return e;
    };
    m_zeichen = feld(w("Zeichen je Zeile", "Characters per line"), zeichen);
    m_zeilen = feld(w("Zeilen je Titel", "Lines per title"), zeilen);
    spalte->addLayout(reihe);
    auto* knoepfe = new QHBoxLayout();
    knoepfe->addStretch();
    auto* abbrechen = new QPushButton(w("Abbrechen", "Cancel"), this);
    auto* ok = new QPushButton(w("Fertig", "Done"), this);
    // Enter in a field does not close the dialog.
    abbrechen->setAutoDefault(false);
    ok->setAutoDefault(false);
    knoepfe->addWidget(abbrechen);
    knoepfe->addWidget(ok);
    spalte->addLayout(knoepfe);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &_GrenzenDialog::fertig);
    m_zeichen->setFocus();
}

// toInt fails for an empty field and for a number beyond the range of int; that field alone then
// falls back. Opened with 40 and 2, a cleared first field and a 3 in the second give (40, 3). The
// pair is stored before accept(), so it is ready when the dialog reports its end; cancelling
// leaves it empty.
void _GrenzenDialog::fertig() {
    bool ok1 = false;
    bool ok2 = false;
    const int z = m_zeichen->text().toInt(&ok1);
    const int l = m_zeilen->text().toInt(&ok2);
    m_ergebnis = std::make_pair(ok1 ? z : m_zeichenVorher, ok2 ? l : m_zeilenVorher);
    accept();
}

}  // namespace kulisso
