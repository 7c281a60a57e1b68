/*
 * Lets the user give a role to a voice or a single line, and create, rename and recolour roles.
 * Each menu entry carries a string, either a plain name or a marked value, which _rollenName turns
 * into a name, creating the role where needed, and passes to a callback that writes the title. The
 * sidebar section merges the production's roles with names found only in titles; _rolleSicher
 * creates such a role before it is changed. Callbacks may run much later, so they check a guarded
 * pointer to the editor's view before using the controller.
 */
#include "screens/uebertitel/uebertitel_rollen.h"

#include "l10n/app_localizations.h"
#include "models/textbook.h"
#include "providers/app_state.h"
#include "providers/uebertitel/app_state_uebertitel.h"
#include "screens/uebertitel/uebertitel_felder.h"
#include "screens/uebertitel/uebertitel_grenzen.h"
#include "utils/uebertitel/text.h"
#include "views/stil/theme.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVarLengthArray>
#include <QVBoxLayout>

#include <algorithm>

namespace kulisso {

namespace ut = AppStateUebertitelOps;

namespace {

// U+0001 heads every value that is not a plain role name, so a role that is really called "neu"
// stays distinct from the command to create one.
const QString& roMarke() {
    static const QString m(QChar(0x0001));
    return m;
}
// The suggested name follows the prefix unchanged and is cut off again by length, so a colon
// inside the name does no harm.
const QString& roVorschlagVorn() {
    static const QString v = roMarke() + QStringLiteral("vorschlag:");
    return v;
}

// The inset of 1.5 leaves room for the ring: its pen is 2 wide and reaches 1 beyond the outline.
// At size 28 the circle measures 25 across.
QIcon roPunkt(const QColor& farbe, int groesse, std::optional<QColor> ring = std::nullopt) {
    QPixmap bild(groesse, groesse);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(farbe);
    if (ring) p.setPen(QPen(*ring, 2));
    else p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(1.5, 1.5, groesse - 3, groesse - 3));
    return QIcon(bild);
}

// A list returned by value, made const so a range-for does not detach it from the
// production's own list.
template <typename T>
const QList<T> roFest(QList<T> l) {
    return l;
}

QLabel* roLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Labels paint with WindowText and input fields with Text; setting both lets one helper serve
// either.
void roFarbe(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    w->setPalette(pal);
}

}  // namespace

QString _wahlVorschlag(const QString& name) { return roVorschlagVorn() + name; }
QString _wahlNeu() { return roMarke() + QStringLiteral("neu"); }
// Headers carry marked values too, so that _rollenName can tell them from a role name and answer
// with nothing.
QString _wahlKopfBesetzung() { return roMarke() + QStringLiteral("kopf-besetzung"); }
QString _wahlKopfEnsemble() { return roMarke() + QStringLiteral("kopf-ensemble"); }

// Builds the menu from top to bottom: no role, the known names, the cast, the house ensemble, and
// last the entry for a new role.
QList<_RollenEintrag> _rollenEintraege(const AppState& s, const QString& stimmenRolle) {
    QStringList namen;
    for (const UebertitelRolle& r : roFest(ut::uebertitelRollen(s))) namen << r.name();
    const QString eigene = utTrim(stimmenRolle);
    // A role that stands only at this voice is added, so the menu also offers the name the voice
    // has now. This comparison respects case.
    if (!eigene.isEmpty() && !namen.contains(eigene)) namen << eigene;
    QStringList klein;
    for (const QString& n : namen) klein << n.toLower();

    using A = _RollenEintrag::Art;
    // The entry for no role has an empty value. It runs through _rollenName like any plain name
    // and ends as an empty role at the voice.
    QList<_RollenEintrag> r{{A::ohne, tr2(QStringLiteral("Ohne Rolle"), QStringLiteral("No role")), QString()}};
    for (const QString& n : namen) r.append({A::name, n, n});
    QList<_RollenEintrag> besetzung;
    QList<_RollenEintrag> ensemble;
    for (const ut::RollenVorschlag& v : ut::uebertitelRollenVorschlaege(s)) {
        // Suggestions are compared without regard to case, unlike the names above: with a role
        // Tosca in the list, the suggestion TOSCA is left out.
        if (klein.contains(v.name.toLower())) continue;
        (v.ensemble ? ensemble : besetzung).append({A::vorschlag, v.name, _wahlVorschlag(v.name)});
    }
    // A header appears only when at least one entry follows it.
    if (!besetzung.isEmpty()) {
        r.append({A::kopf, tr2(QStringLiteral("Aus der Besetzung"), QStringLiteral("From the cast")),
                  _wahlKopfBesetzung()});
        r += besetzung;
    }
    if (!ensemble.isEmpty()) {
        r.append({A::kopf, tr2(QStringLiteral("Festes Ensemble"), QStringLiteral("House ensemble")),
                  _wahlKopfEnsemble()});
        r += ensemble;
    }
    r.append({A::neu, tr2(QStringLiteral("Neue Rolle …"), QStringLiteral("New role …")), _wahlNeu()});
    return r;
}

// The production's role comes first, so recolouring it shows at every voice with that name. The
// voice's own colour is the next choice, and a grey that suits the background of `bezug` the last.
int64_t _farbeVon(const AppState& s, const UebertitelStimme& st, const QWidget* bezug) {
    const QString name = utTrim(st.rolle());
    for (const UebertitelRolle& r : roFest(ut::uebertitelRollen(s)))
        if (r.name() == name) return r.farbe();
    if (st.farbe()) return *st.farbe();
    // rgba() is an unsigned 32-bit value, so it stays positive in the wider type, in the same ARGB
    // layout as the other colours.
    return int64_t(UebertitelTon::mittel(bezug).rgba());
}

// Rows come in the production's order, followed by names found only in titles, in order of first
// appearance. index holds positions and not pointers, because appending may move the rows in
// memory.
QList<_RollenZeile> _rollenListe(const AppState& s) {
    QList<_RollenZeile> r;
    QHash<QString, int> index;
    for (const UebertitelRolle& ro : roFest(ut::uebertitelRollen(s))) {
        // Of several roles with the same name the first one gives the row and its colour.
        if (index.contains(ro.name())) continue;
        index.insert(ro.name(), int(r.size()));
        r.append({ro.name(), ro.farbe(), 0});
    }
    for (const UebertitelTitel& t : roFest(ut::uebertitel(s))) {
        // Each title counts once for a role, however many of its voices speak it.
        QVarLengthArray<QString, 4> gesehen;
        for (const UebertitelStimme& st : t.stimmen()) {
            if (st.rolle().isEmpty()) continue;
            const QString name = utTrim(st.rolle());
            if (name.isEmpty() || std::find(gesehen.begin(), gesehen.end(), name) != gesehen.end()) continue;
            gesehen.append(name);
            const auto it = index.constFind(name);
            if (it != index.cend()) {
                ++r[*it].titel;
                continue;
            }
            index.insert(name, int(r.size()));
            // A name without a production role takes the colour of the voice that mentions it
            // first, or a grey. The count starts at 1 because the present title already belongs to
            // it.
            r.append({name, st.farbe().value_or(0xFF9E9E9E), 1});
        }
    }
    return r;
}

// Gives the id that renaming and recolouring need, creating the role when its name so far stands
// only in titles. `farbe` is used just for that creation; an existing role keeps its colour. Names
// must match exactly, so callers pass them trimmed.
std::optional<QString> _rolleSicher(AppState& s, const QString& name, int64_t farbe) {
    for (const UebertitelRolle& r : roFest(ut::uebertitelRollen(s)))
        if (r.name() == name) return r.id();
    return ut::uebertitelRolleAnlegen(s, name, farbe);
}

// Calls `fertig` at once for an existing name, a suggestion or a header, but only after the dialog
// has closed for a new role. Callers must therefore put all further work into the callback. An
// empty optional means that nothing was chosen.
void _rollenName(UebertitelBearbeitenSteuerung& ed, const QString& wahl, std::function<void(std::optional<QString>)> fertig) {
    if (wahl == _wahlNeu()) {
        QPointer<QWidget> p(ed.ansicht());
        // The plain pointer is used only after p has shown that the view still exists. This takes
        // a living view as proof of a living controller, so the controller must not be destroyed
        // before its view.
        UebertitelBearbeitenSteuerung* e = &ed;
        _TextDialog::frage(ed.ansicht(), tr2(QStringLiteral("Neue Rolle …"), QStringLiteral("New role …")), QString(),
                           tr2(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")),
                           tr2(QStringLiteral("Fertig"), QStringLiteral("Done")),
                           [p, e, fertig](std::optional<QString> text) {
                               // Cancelling and confirming a blank name have the same outcome.
                               if (!p || !text || utTrim(*text).isEmpty()) return fertig(std::nullopt);
                               const QString name = utTrim(*text);
                               // The number of roles before the new one picks its colour: with
                               // three roles present, rollenFarbe(3) is asked for. If the name
                               // already exists, that role is kept and the colour goes unused.
                               _rolleSicher(e->state(), name, rollenFarbe(ut::uebertitelRollen(e->state()).size()));
                               fertig(name);
                           });
        return;
    }
    // Has to come before the general test for the marker below, which suggestions would satisfy as
    // well.
    if (wahl.startsWith(roVorschlagVorn())) {
        const QString name = wahl.mid(roVorschlagVorn().size());
        ut::uebertitelRolleAusBesetzung(ed.state(), name);
        fertig(name);
        return;
    }
    if (wahl.startsWith(roMarke())) return fertig(std::nullopt);  // a header
    fertig(wahl);
}

// Replaces the role of one voice and keeps its text. Since _rollenName may answer late, everything
// about the title is looked up inside the callback and not before.
void _rolleZuweisen(UebertitelBearbeitenSteuerung& ed, const QString& titelId, int stimme, const std::optional<QString>& wahl) {
    if (!wahl) return;
    QPointer<QWidget> p(ed.ansicht());
    UebertitelBearbeitenSteuerung* e = &ed;
    _rollenName(ed, *wahl, [p, e, titelId, stimme](std::optional<QString> name) {
        if (!p || !name) return;
        AppState& s = e->state();
        const auto t = ut::uebertitelMit(s, titelId);
        // The title may have been removed or may have lost voices while the dialog was open, so
        // the index is checked against its present state.
        if (!t || stimme < 0 || stimme >= t->stimmen().size()) return;
        // Stays empty when no production role has this name, as for the choice of no role;
        // _farbeVon then falls back to its grey.
        std::optional<int64_t> farbe;
        for (const UebertitelRolle& r : roFest(ut::uebertitelRollen(s)))
            if (r.name() == *name) farbe = r.farbe();
        const UebertitelStimme& alt = t->stimmen()[stimme];
        QList<UebertitelStimme> stimmen = t->stimmen();
        // Both lists of lines go into the new voice; leaving one out would erase that text when
        // only the role changes.
        stimmen[stimme] = UebertitelStimme(*name, farbe, alt.zeilen(), alt.zeilen2());
        UebertitelTitel::Aenderung a;
        a.stimmen = stimmen;
        ut::uebertitelSetzen(s, titelId, t->mit(a));
    });
}

// `zeile` decides what a choice affects: without it the whole voice gets the role, with it only
// that line is reassigned. The menu opens without blocking and deletes itself on closing.
void _rollenMenue(UebertitelBearbeitenSteuerung& ed, QWidget* unter, const QString& titelId, int stimme,
                  std::optional<int> zeile) {
    const auto t = ut::uebertitelMit(ed.state(), titelId);
    if (!t || stimme < 0 || stimme >= t->stimmen().size()) return;
    auto* menue = new QMenu(ed.ansicht());
    menue->setObjectName(QStringLiteral("rollenMenue"));
    menue->setAttribute(Qt::WA_DeleteOnClose);
    if (unter) menue->setMinimumWidth(unter->width());
    using A = _RollenEintrag::Art;
    for (const _RollenEintrag& e : _rollenEintraege(ed.state(), t->stimmen()[stimme].rolle())) {
        QAction* a = menue->addAction(e.art == A::kopf ? e.text.toUpper() : e.text);
        // The choice travels as data, because the visible text is translated and, for headers, in
        // capitals.
        a->setData(e.wert);
        if (e.art == A::kopf) {
            // A disabled action cannot be triggered, so a header only separates the groups.
            a->setEnabled(false);
            QFont f = a->font();
            f.setBold(true);
            a->setFont(f);
        }
    }
    QPointer<QWidget> p(ed.ansicht());
    UebertitelBearbeitenSteuerung* e = &ed;
    // The view is the context object, so the connection ends with it. p is checked again in the
    // inner callback, because a dialog may lie between the two.
    QObject::connect(menue, &QMenu::triggered, ed.ansicht(), [p, e, titelId, stimme, zeile](QAction* a) {
        if (!p) return;
        const QString wahl = a->data().toString();
        if (!zeile) return _rolleZuweisen(*e, titelId, stimme, wahl);
        _rollenName(*e, wahl, [p, e, titelId, stimme, zeile](std::optional<QString> name) {
            if (p && name) ut::uebertitelZeileZuordnen(e->state(), titelId, stimme, *zeile, *name);
        });
    });
    // Opens directly under the given widget, or at the mouse pointer when there is none.
    const QPoint wo = unter ? unter->mapToGlobal(QPoint(0, unter->height())) : QCursor::pos();
    menue->popup(wo);
}

// ---- Colour dialog -----------------------------------------------------------------

_RollenFarbeDialog::_RollenFarbeDialog(int64_t aktuell, bool englisch, QWidget* parent) : QDialog(parent) {
    const QString titel = englisch ? QStringLiteral("Role color") : QStringLiteral("Farbe der Rolle");
    setWindowTitle(titel);
    auto* spalte = new QVBoxLayout(this);
    auto* kopf = roLabel(titel, this);
    QFont f = kopf->font();
    f.setBold(true);
    f.setPixelSize(16);
    kopf->setFont(f);
    spalte->addWidget(kopf);
    auto* raster = new QGridLayout();
    raster->setSpacing(8);
    // The ring takes the text colour of the dialog, so it stands out from the background in a
    // light and in a dark theme.
    const QColor ring = palette().color(QPalette::WindowText);
    for (int i = 0; i < int(kRollenPalette.size()); ++i) {
        const int64_t farbe = kRollenPalette[size_t(i)];
        auto* k = new QToolButton(this);
        k->setAutoRaise(true);
        k->setFixedSize(32, 32);
        k->setIconSize(QSize(28, 28));
        // If the present colour is not in the palette, no button is marked.
        const bool gewaehlt = farbe == aktuell;
        k->setIcon(roPunkt(QColor::fromRgba(QRgb(farbe)), 28, gewaehlt ? std::optional<QColor>(ring) : std::nullopt));
        k->setCheckable(true);
        k->setChecked(gewaehlt);
        // A click on a colour is the whole answer: it stores the value first and then closes the
        // dialog. Closing it in any other way leaves the result empty.
        connect(k, &QToolButton::clicked, this, [this, farbe] {
            m_ergebnis = farbe;
            accept();
        });
        // Six buttons to a row: index 8 lands in row 1, column 2, both counted from 0.
        raster->addWidget(k, i / 6, i % 6);
        m_knoepfe << k;
    }
    spalte->addLayout(raster);
}

// ---- Roles section of the sidebar --------------------------------------------------

_RollenBereich::_RollenBereich(UebertitelBearbeitenSteuerung& ed, QWidget* parent) : QWidget(parent), m_ed(ed) {
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 22, 0, 0);
    spalte->setSpacing(4);
    spalte->addWidget(roLabel(tr2(QStringLiteral("ROLLEN"), QStringLiteral("ROLES")), this));
    // The rows have a layout of their own, so build() can add and reorder them without touching
    // the heading above or the input below. It stays empty until build() runs.
    m_zeilenLayout = new QVBoxLayout();
    m_zeilenLayout->setSpacing(0);
    spalte->addLayout(m_zeilenLayout);

    auto* rahmen = new QFrame(this);
    rahmen->setFrameShape(QFrame::StyledPanel);
    rahmen->setFrameShadow(QFrame::Plain);
    auto* zeile = new QHBoxLayout(rahmen);
    zeile->setContentsMargins(6, 0, 6, 0);
    auto* plus = roLabel(QStringLiteral("+"), rahmen);
    roFarbe(plus, UebertitelTon::leise(this));
    zeile->addWidget(plus);
    m_anlegen = new QLineEdit(rahmen);
    m_anlegen->setFrame(false);
    m_anlegen->setFixedHeight(std::max(26, kompaktesFeld(m_anlegen)));
    m_anlegen->setPlaceholderText(tr2(QStringLiteral("Rolle anlegen"), QStringLiteral("Add role")));
    // The text is taken out before the field is cleared. Blank input clears the field too but
    // creates nothing.
    connect(m_anlegen, &QLineEdit::returnPressed, this, [this] {
        const QString text = m_anlegen->text();
        m_anlegen->clear();
        if (utTrim(text).isEmpty()) return;
        ut::uebertitelRolleAnlegen(m_ed.state(), text, rollenFarbe(ut::uebertitelRollen(m_ed.state()).size()));
    });
    zeile->addWidget(m_anlegen, 1);
    spalte->addWidget(rahmen);

    // Has no caption yet; build() writes it with the current number and hides the button when that
    // is zero.
    m_uebernehmen = new QPushButton(this);
    m_uebernehmen->setFlat(true);
    m_uebernehmen->setToolTip(tr2(
        QStringLiteral("Legt die Rollen aus der Besetzung des Regiebuchs als Übertitel-Rollen an, mit ihren Farben."),
        QStringLiteral("Creates the roles from the script's cast as surtitle roles, with their colours.")));
    m_uebernehmen->setStyleSheet(QStringLiteral("text-align: left;"));
    connect(m_uebernehmen, &QPushButton::clicked, this, [this] { ut::uebertitelBesetzungUebernehmen(m_ed.state()); });
    spalte->addWidget(m_uebernehmen);

    m_hinweis = new UmbruchLabel(QString(), this);
    roFarbe(m_hinweis, UebertitelTon::leise(this));
    QFont hf = m_hinweis->font();
    hf.setPixelSize(12);
    m_hinweis->setFont(hf);
    spalte->addWidget(m_hinweis);
}

// Returns the row of a name and creates it on first use. The pointer leads into m_zeilen, so it
// must not be kept beyond the next insertion or removal there.
_RollenBereich::Zeile* _RollenBereich::zeileFuer(const QString& name) {
    auto it = m_zeilen.find(name);
    if (it != m_zeilen.end()) return &*it;
    Zeile z;
    z.w = new QWidget(this);
    z.w->setFixedHeight(32);
    auto* l = new QHBoxLayout(z.w);
    l->setContentsMargins(10, 0, 10, 0);
    l->setSpacing(10);
    z.punkt = new QToolButton(z.w);
    z.punkt->setAutoRaise(true);
    z.punkt->setFixedSize(16, 16);
    z.punkt->setIconSize(QSize(12, 12));
    z.punkt->setToolTip(tr2(QStringLiteral("Farbe der Rolle"), QStringLiteral("Role color")));
    // The row's handlers hold the name by value, so a row belongs to one name for its whole life.
    // After a rename the new name gets a new row and build() drops the old one.
    connect(z.punkt, &QToolButton::clicked, this, [this, name] { farbeWaehlen(name); });
    l->addWidget(z.punkt);
    z.name = new _InlineName(name, z.w);
    connect(z.name, &_InlineName::umbenennen, this, [this, name](const QString& t) { umbenennen(name, t); });
    l->addWidget(z.name, 1);
    z.anzahl = roLabel(QString(), z.w);
    roFarbe(z.anzahl, UebertitelTon::leise(this));
    l->addWidget(z.anzahl);
    return &*m_zeilen.insert(name, z);
}

// Matches the existing rows with the current list instead of building them all anew, so an editor
// in use keeps its focus and its typed text.
void _RollenBereich::build() {
    const QList<_RollenZeile> liste = _rollenListe(m_ed.state());
    QStringList reihe;
    // Starts with all present rows and loses each one that is still needed; what remains is
    // obsolete. As a separate copy it also lets the loop below remove entries from m_zeilen
    // without disturbing its own iteration.
    QHash<QString, Zeile> alt = m_zeilen;
    for (const _RollenZeile& r : liste) {
        Zeile* z = zeileFuer(r.name);
        alt.remove(r.name);
        // The dot is redrawn only for a new colour. The test for a missing icon covers a fresh row
        // whose initial colour happens to equal the role's.
        if (z->farbe != r.farbe || z->punkt->icon().isNull()) {
            z->farbe = r.farbe;
            z->punkt->setIcon(roPunkt(QColor::fromRgba(QRgb(r.farbe)), 12));
        }
        z->name->setName(r.name);
        z->anzahl->setText(QString::number(r.titel));
        reihe << r.name;
    }
    for (auto it = alt.cbegin(); it != alt.cend(); ++it) {
        // A row whose editor has the focus stays until the edit ends.
        if (it->name->hasFocus()) {
            // Such a row moves to the end, behind all listed roles. A later build() removes it
            // once its editor has lost the focus.
            reihe << it.key();
            continue;
        }
        // Deletion is deferred because this may run inside a signal sent by the row's own editor,
        // which must survive until that call returns.
        it->w->deleteLater();
        m_zeilen.remove(it.key());
    }
    // The layout is touched only when names or their order changed. Each row is taken out and
    // appended again, so after the loop the layout follows `reihe`.
    if (reihe != m_reihe) {
        m_reihe = reihe;
        for (const QString& n : reihe) {
            m_zeilenLayout->removeWidget(m_zeilen[n].w);
            m_zeilenLayout->addWidget(m_zeilen[n].w);
        }
    }
    int besetzung = 0;
    // House ensemble suggestions do not count, since the button offers to adopt the cast alone.
    for (const ut::RollenVorschlag& v : ut::uebertitelRollenVorschlaege(m_ed.state()))
        if (!v.ensemble) ++besetzung;
    m_uebernehmen->setVisible(besetzung > 0);
    m_uebernehmen->setText(QStringLiteral("+ ") + tr2(QStringLiteral("Besetzung übernehmen ("),
                                                      QStringLiteral("Adopt cast (")) +
                           QString::number(besetzung) + u')');
    // Until the first role exists the hint tells how to create one; after that it explains what a
    // click on a row does.
    m_hinweis->setText(
        liste.isEmpty()
            ? tr2(QStringLiteral("Rollen legst du hier an. Bei jeder Stimme stehen auch die Rollen aus der Besetzung "
                                 "im Regiebuch zur Wahl."),
                  QStringLiteral("Create roles here. Every voice also offers the roles from the script's cast."))
            : tr2(QStringLiteral("Name oder Farbpunkt anklicken ändert die Rolle in allen Titeln."),
                  QStringLiteral("Clicking a name or color dot changes the role in every title.")));
}

// Blank text is turned away here, because the inline editor also sends a cleared field. The colour
// is copied from the row first and matters only if the role has to be created before it can be
// renamed.
void _RollenBereich::umbenennen(const QString& name, const QString& text) {
    if (utTrim(text).isEmpty() || utTrim(text) == name) return;
    const auto it = m_zeilen.constFind(name);
    const int64_t farbe = it != m_zeilen.cend() ? it->farbe : 0xFF9E9E9E;
    if (const auto id = _rolleSicher(m_ed.state(), name, farbe)) ut::uebertitelRolleUmbenennen(m_ed.state(), *id, text);
}

void _RollenBereich::farbeWaehlen(const QString& name) {
    const auto it = m_zeilen.constFind(name);
    if (it == m_zeilen.cend()) return;
    auto* d = new _RollenFarbeDialog(it->farbe, texte().istEnglisch(), this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> p(m_ed.ansicht());
    UebertitelBearbeitenSteuerung* e = &m_ed;
    // Copied now, since the row and its iterator may no longer exist when the dialog finishes.
    const int64_t alt = it->farbe;
    connect(d, &QDialog::finished, this, [d, p, e, name, alt] {
        const auto farbe = d->ergebnis();
        if (!p || !farbe) return;
        // For a name known only from titles this creates the role with its old colour and then
        // recolours it, so the change goes through a real role.
        if (const auto id = _rolleSicher(e->state(), name, alt)) ut::uebertitelRolleFaerben(e->state(), *id, *farbe);
    });
    d->open();
}

// Null when no row has this name. The widget belongs to its row and goes with it, so callers
// should ask again after a build().
_InlineName* _RollenBereich::nameFeld(const QString& name) const {
    const auto it = m_zeilen.constFind(name);
    return it == m_zeilen.cend() ? nullptr : it->name;
}

QToolButton* _RollenBereich::farbPunkt(const QString& name) const {
    const auto it = m_zeilen.constFind(name);
    return it == m_zeilen.cend() ? nullptr : it->punkt;
}

QLabel* _RollenBereich::anzahl(const QString& name) const {
    const auto it = m_zeilen.constFind(name);
    return it == m_zeilen.cend() ? nullptr : it->anzahl;
}

// The names in displayed order as of the last build(), including a row that is kept only because
// it is being edited.
QStringList _RollenBereich::namen() const { return m_reihe; }

}  // namespace kulisso
