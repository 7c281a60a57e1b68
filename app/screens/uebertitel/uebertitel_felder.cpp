/*
 * Carries typed text from the surtitle editor's one-line inputs to their owners, through signals
 * from the two line edits and through a callback from the dialogs. A line edit begins a run in
 * m_lauf when it gains the focus and ends it when another widget takes over, and it keeps an
 * EingabeUebernahme alive while its signal is emitted. Both dialogs share one class for layout and
 * result. They hand their outcome over on finishing, as an empty optional when the user cancelled.
 */
#include "screens/uebertitel/uebertitel_felder.h"

#include "utils/uebertitel/text.h"
#include "views/stil/theme.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace kulisso {

namespace {

QColor feTextFarbe() { return QColor::fromRgba(AppTheme::dunkel ? 0xFFE8E6E1 : 0xFF1C1B18); }

// Changes one role in a copy of the widget's own palette, so its other colours stay as they were.
void feTextFarbeSetzen(QWidget* w) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Text, feTextFarbe());
    w->setPalette(pal);
}

}  // namespace

// ---- Input field with suggestions --------------------------------------------------

_EingabeFeld::_EingabeFeld(const QString& wert, const QStringList& vorschlaege, QWidget* parent)
    : QLineEdit(wert, parent) {
    // A row of a set height takes the narrow inner spacing, or its letters are cut.
    setFixedHeight(std::max(32, kompaktesFeld(this)));
    setTextMargins(9, 0, 9, 0);
    setFont(schrift(13.5));
    feTextFarbeSetzen(this);
    // textEdited fires for typing but not for setText, so a value put in by setWert is not
    // reported back as a user's change.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        angebotAuffrischen();
        melden(t);
    });
    // A field created without suggestions gets no completer, since the empty list equals the
    // initial m_vorschlaege.
    setVorschlaege(vorschlaege);
}

QStringList _EingabeFeld::_angebotFuer(const QStringList& vorschlaege, const QString& text) {
    const QString frage = utTrim(text).toLower();
    QStringList r;
    for (const QString& v : vorschlaege) {
        const QString klein = v.toLower();
        // For the text " an" and the entries Anna, Hans and AN this keeps Anna and Hans: AN
        // contains the text too, but choosing it would add nothing. An empty text is contained in
        // every entry, so all entries but empty ones are offered.
        if (klein.contains(frage) && klein != frage) r << v;
    }
    return r;
}

void _EingabeFeld::setVorschlaege(const QStringList& vorschlaege) {
    // An equal list ends here, so setting the same suggestions repeatedly does not open the popup
    // again.
    if (vorschlaege == m_vorschlaege && (m_completer != nullptr) == !vorschlaege.isEmpty()) return;
    m_vorschlaege = vorschlaege;
    if (vorschlaege.isEmpty()) {
        setCompleter(nullptr);
        m_completer = nullptr;
        m_modell = nullptr;
        return;
    }
    if (!m_completer) {
        m_modell = new QStringListModel(this);
        m_completer = new QCompleter(m_modell, this);
        // The list is filtered here, by containment; the completer only shows it.
        m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        m_completer->setMaxVisibleItems(240 / 24);
        // Attached by setWidget and not by QLineEdit::setCompleter, so the line edit does not
        // drive the popup itself; angebotAuffrischen decides when it opens.
        m_completer->setWidget(this);
        // setText emits no textEdited, so a chosen suggestion has to refresh the list and report
        // itself, in the same order as typing does.
        connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& t) {
            setText(t);
            angebotAuffrischen();
            melden(t);
        });
    }
    angebotAuffrischen();
}

QStringList _EingabeFeld::angeboten() const { return m_modell ? m_modell->stringList() : QStringList(); }

void _EingabeFeld::angebotAuffrischen() {
    if (!m_completer) return;
    const QStringList angebot = _angebotFuer(m_vorschlaege, text());
    // Setting a list resets the model, and with it the popup's current row, so an equal list is
    // left alone.
    if (m_modell->stringList() != angebot) m_modell->setStringList(angebot);
    // Without the focus only the model is brought up to date; a value set from outside must not
    // open a popup.
    if (!hasFocus()) return;
    if (angebot.isEmpty()) {
        m_completer->popup()->hide();
        return;
    }
    QRect r(0, height() + 4, std::min(320, std::max(width(), 160)), 0);
    m_completer->complete(r);
}

// The object has to live until the emit returns, so that directly connected slots run within its
// lifetime.
void _EingabeFeld::melden(const QString& t) {
    const EingabeUebernahme bearbeitung;
    emit geaendert(t);
}

// Focus alone opens the list: on an empty field it shows every non-empty suggestion before
// anything is typed.
void _EingabeFeld::focusInEvent(QFocusEvent* e) {
    m_lauf.beginnen();
    QLineEdit::focusInEvent(e);
    angebotAuffrischen();
}

// Tells a lasting loss of focus from a passing one by the window's focusWidget(), which still
// names this field in the passing case.
void _EingabeFeld::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // A window in the background or the suggestions' list open: the typing goes on.
    if (window() && window()->focusWidget() == this) return;
    m_lauf.beenden();
}

// A value that arrives during editing is dropped, not kept for later; the owner has to set it
// again once the focus has left.
void _EingabeFeld::setWert(const QString& wert) {
    if (hasFocus() || text() == wert) return;
    setText(wert);
    angebotAuffrischen();
}

// ---- Inline name editor ------------------------------------------------------------

_InlineName::_InlineName(const QString& name, QWidget* parent) : QLineEdit(name, parent), m_name(name) {
    setFrame(false);
    setFont(schrift(14));
    // In a row of fixed height: the narrow spacing, so the name is not cut.
    kompaktesFeld(this);
    feTextFarbeSetzen(this);
    // Enter only gives up the focus. focusOutEvent then commits, so Enter and a click elsewhere
    // take the same path.
    connect(this, &QLineEdit::returnPressed, this, [this] { clearFocus(); });
}

// m_name changes even during an edit, so Escape and the comparison in focusOutEvent use the newest
// name while the typed text stays.
void _InlineName::setName(const QString& name) {
    m_name = name;
    if (!hasFocus() && text() != name) setText(name);
}

void _InlineName::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // The old name must be back before clearFocus, because focusOutEvent runs inside that call
        // and would send the typed text as a rename.
        setText(m_name);
        clearFocus();
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void _InlineName::focusInEvent(QFocusEvent* e) {
    m_lauf.beginnen();
    QLineEdit::focusInEvent(e);
}

void _InlineName::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // The rename may build the list anew without this field.
    QPointer<_InlineName> selbst(this);
    // Only the comparison trims: "Anna " for Anna sends nothing, while " Eva" is sent with its
    // blank. A cleared field is sent as well, so the receiver has to handle blank text.
    if (utTrim(text()) != m_name) {
        const EingabeUebernahme bearbeitung;
        emit umbenennen(text());
    }
    // selbst is tested first, because window() and m_lauf belong to an object that may be gone
    // after the emit.
    if (!selbst || (window() && window()->focusWidget() == this)) return;
    m_lauf.beenden();
}

// ---- Dialogs -----------------------------------------------------------------------

_TextDialog::_TextDialog(const QString& titel, const QString& text, const QString& abbrechen, const QString& fertig,
                         QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(titel);
    auto* spalte = new QVBoxLayout(this);
    auto* kopf = new QLabel(titel, this);
    kopf->setTextFormat(Qt::PlainText);
    kopf->setFont(schrift(16, QFont::Bold));
    spalte->addWidget(kopf);
    m_feld = new QLineEdit(text, this);
    spalte->addWidget(m_feld);
    auto* knoepfe = new QHBoxLayout();
    knoepfe->addStretch();
    auto* nein = new QPushButton(abbrechen, this);
    // Buttons in a QDialog are auto-default, so Enter would also click one of them. With both
    // switched off, Enter in the field goes through nehmen alone.
    nein->setAutoDefault(false);
    auto* ja = new QPushButton(fertig, this);
    ja->setAutoDefault(false);
    knoepfe->addWidget(nein);
    knoepfe->addWidget(ja);
    spalte->addLayout(knoepfe);
    // The result is stored before accept(), because finished is emitted from there and its handler
    // reads it. Rejecting leaves m_ergebnis empty. m_trimmen is read only now, so a derived
    // constructor can still set it.
    const auto nehmen = [this] {
        m_ergebnis = m_trimmen ? utTrim(m_feld->text()) : m_feld->text();
        accept();
    };
    connect(m_feld, &QLineEdit::returnPressed, this, nehmen);
    connect(ja, &QPushButton::clicked, this, nehmen);
    connect(nein, &QPushButton::clicked, this, &QDialog::reject);
    m_feld->setFocus(Qt::OtherFocusReason);
}

void _TextDialog::frage(QWidget* parent, const QString& titel, const QString& text, const QString& abbrechen,
                        const QString& fertigText, std::function<void(std::optional<QString>)> fertig) {
    auto* d = new _TextDialog(titel, text, abbrechen, fertigText, parent);
    d->setAttribute(Qt::WA_DeleteOnClose);
    // The callback runs while the dialog still exists, so the result can be read from it before
    // WA_DeleteOnClose takes effect.
    QObject::connect(d, &QDialog::finished, d, [d, fertig] { fertig(d->ergebnis()); });
    d->open();
}

_StelleDialog::_StelleDialog(const QString& stelle, bool englisch, QWidget* parent)
    : _TextDialog(englisch ? QStringLiteral("Position of the title") : QStringLiteral("Stelle des Titels"), stelle,
                  englisch ? QStringLiteral("Cancel") : QStringLiteral("Abbrechen"),
                  englisch ? QStringLiteral("Done") : QStringLiteral("Fertig"), parent) {
    m_trimmen = true;
    m_feld->setFixedWidth(280);
    m_feld->setPlaceholderText(englisch ? QStringLiteral("Bar or rehearsal mark") : QStringLiteral("Takt oder Ziffer"));
    // The placeholder vanishes as soon as the field holds text; the tooltip keeps the hint within
    // reach.
    m_feld->setToolTip(m_feld->placeholderText());
}

// Has its own opener because the base one would create a plain _TextDialog, which does not trim.
void _StelleDialog::frage(QWidget* parent, const QString& stelle, bool englisch,
                          std::function<void(std::optional<QString>)> fertig) {
    auto* d = new _StelleDialog(stelle, englisch, parent);
    d->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(d, &QDialog::finished, d, [d, fertig] { fertig(d->ergebnis()); });
    d->open();
}

}  // namespace kulisso
