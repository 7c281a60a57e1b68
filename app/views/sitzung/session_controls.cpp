/*
 * Builds the widgets and dialogs with which a user starts, joins, watches and leaves a shared
 * session. The views derive from StandAnsicht: their constructors create the widgets once and tie
 * them with folgen() to the signals of the service or the state, and aufbauen() writes the current
 * values into them. The host and join dialogs run the other way: they gather name, role and code,
 * close, and then hand copies to the service. A role travels as a plain key, from which the
 * helpers here derive label, icon and colour. Service and state are held by reference and have to
 * outlive the views.
 */
#include "views/sitzung/session_controls.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "services/sitzung/sync_service.h"
#include "views/dialoge/app_dialog.h"
#include "views/anordnung/fliess_layout.h"
#include "views/dialoge/hinweise.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// German comes first, English second. The literals are read as UTF-8, so umlauts and quotation
// marks reach the label intact. The language is looked up through the widget on every call, so a
// text that is to follow a change of language has to be set again.
QString sitzungWaehle(const QWidget* w, const char* de, const char* en) {
    return AppLocalizations::of(w).waehle(QString::fromUtf8(de), QString::fromUtf8(en));
}

QColor sitzungTint(const QColor& c, qreal a = 0.14) {
    QColor t = c;
    t.setAlphaF(a);
    return t;
}

QLabel* sitzungMonoLabel(QWidget* parent, qreal groesse = 0) {
    auto* l = new QLabel(parent);
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (groesse > 0) f.setPointSizeF(groesse);
    l->setFont(f);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// The clipboard gets the bare text, the notice the text with its prefix. Copying comes first and
// does not depend on the notice: without a HinweisHost the text is still copied, just without a
// message.
void sitzungKopieren(QWidget* kontext, const QString& text, const QString& vorsatz) {
    QApplication::clipboard()->setText(text);
    if (HinweisHost* h = HinweisHost::von(kontext)) {
        Hinweis hinweis;
        hinweis.text = vorsatz + text;
        hinweis.dauerMs = 2000;
        h->zeigen(hinweis);
    }
}

// The role chips of both dialogs; a tap selects.
QWidget* _rolePicker(QString* gewaehlt, std::function<void()> danach) {
    // The buttons write through the raw pointer, so the string has to outlive them; both dialogs
    // hold it in a local that lasts until exec() has returned. The start value has to be in the
    // string before this call, because the chip to check is chosen from it here.
    auto* flaeche = new QWidget;
    // The six roles wrap onto a second line in a narrow dialog: in one row they made the
    // dialog's content wider than the dialog, which cut every line on the right.
    auto* reihe = new FliessLayout(flaeche, 6, 6);
    reihe->setContentsMargins(0, 0, 0, 0);
    QList<QToolButton*> knoepfe;
    for (const QString& rolle : sessionRollen()) {
        auto* k = new QToolButton(flaeche);
        k->setObjectName(QStringLiteral("rolle-") + rolle);
        k->setCheckable(true);
        k->setChecked(rolle == *gewaehlt);
        k->setText(sessionRolleLabel(rolle, AppLocalizations::of(flaeche)));
        k->setIcon(alsQIcon(sessionRolleIcon(rolle), sessionRolleFarbe(rolle), 18));
        k->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        k->setAutoRaise(true);
        reihe->addWidget(k);
        knoepfe.append(k);
        QObject::connect(k, &QToolButton::clicked, flaeche, [gewaehlt, rolle, knoepfe, k, danach] {
            *gewaehlt = rolle;
            for (QToolButton* b : knoepfe) b->setChecked(b == k);
            // Comes after the new role is stored, so danach can read it. The join dialog passes an
            // empty function, and calling that would throw.
            if (danach) danach();
        });
    }
    return flaeche;
}

QLineEdit* sitzungFeld(QVBoxLayout* spalte, const QString& label, const QString& hinweis, const QString& name,
                       bool mono = false) {
    auto* l = new QLabel(label);
    spalte->addWidget(l);
    auto* f = new QLineEdit;
    f->setObjectName(name);
    f->setPlaceholderText(hinweis);
    if (mono) f->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    spalte->addWidget(f);
    return f;
}

}  // namespace

// ---- Roles ----------------------------------------------------------------------------

const QStringList& sessionRollen() {
    // The order here is the order of the chips in the picker. The keys are compared literally in
    // the functions below, so a new role needs its icon, colour and label there too; without them
    // it gets the person icon, the grey and its own key as label.
    static const QStringList r{QStringLiteral("licht"),  QStringLiteral("regie"),      QStringLiteral("ton"),
                               QStringLiteral("buehne"), QStringLiteral("inspizient"), QStringLiteral("allgemein")};
    return r;
}

Icon sessionRolleIcon(const QString& rolle) {
    if (rolle == u"licht") return ic::lightbulb_outline;
    if (rolle == u"regie") return ic::theater_comedy;
    if (rolle == u"ton") return ic::music_note;
    if (rolle == u"buehne") return ic::chair;
    if (rolle == u"inspizient") return ic::headset_mic;
    if (rolle == u"allgemein") return ic::groups;
    return ic::person;
}

QColor sessionRolleFarbe(const QString& rolle) {
    if (rolle == u"licht") return QColor(0xEF9F27);
    if (rolle == u"regie") return QColor(0x7F77DD);
    if (rolle == u"ton") return QColor(0x378ADD);
    if (rolle == u"buehne") return QColor(0x8BC34A);
    if (rolle == u"inspizient") return QColor(0xE24B4A);
    return QColor(0xB0BEC5);
}

QString sessionRolleLabel(const QString& rolle, const AppLocalizations& t) {
    // The key is written without its umlaut; the label is not. "Regie" is the same in both
    // languages, as the shared file's role of that name.
    if (rolle == u"licht") return t.waehle(QStringLiteral("Licht"), QStringLiteral("Lighting"));
    if (rolle == u"ton") return t.waehle(QStringLiteral("Ton"), QStringLiteral("Sound"));
    if (rolle == u"buehne") return t.waehle(QStringLiteral("Bühne"), QStringLiteral("Stage"));
    if (rolle == u"inspizient") return t.waehle(QStringLiteral("Inspizient"), QStringLiteral("Stage manager"));
    if (rolle == u"allgemein") return t.waehle(QStringLiteral("Allgemein"), QStringLiteral("General"));
    // Takes in regie as well as unknown keys: regie is split into r and egie and becomes Regie. An
    // empty key stays empty.
    return rolle.isEmpty() ? rolle : rolle.left(1).toUpper() + rolle.mid(1);
}

// The text pult:9000 gives pult and 9000, pult alone gives the standard port. A port that is not a
// number, as in pult:abc, falls back to the standard port as well. Blanks around either part are
// dropped, and what follows a second colon is ignored.
std::pair<QString, int> sessionAdresseLesen(const QString& text) {
    const QStringList teile = text.split(u':');
    const QString adresse = teile.value(0).trimmed();
    int port = SyncService::kStandardPort;
    if (teile.size() > 1) {
        bool ok = false;
        const int p = teile[1].trimmed().toInt(&ok);
        if (ok) port = p;
    }
    return {adresse, port};
}

// ---- Chip ---------------------------------------------------------------------------------

TeilnehmerChip::TeilnehmerChip(const SyncUser& u, QWidget* parent)
    : QWidget(parent), name_(u.name), icon_(sessionRolleIcon(u.role)), farbe_(sessionRolleFarbe(u.role)), stern_(u.isHost) {
    // Name, icon, colour and star are taken over once, and no method here updates them. A changed
    // participant is shown by replacing the chip, as the aufbauen() methods with chips do.
    setObjectName(QStringLiteral("teilnehmer-") + u.id);
    setToolTip(u.name);
}

QSize TeilnehmerChip::sizeHint() const {
    const int text = fontMetrics().horizontalAdvance(name_);
    // These numbers mirror paintEvent(): 10 margin, 18 icon and 6 gap put the text at 34; the star
    // takes a gap of 4 plus its 16. A name 50 wide gives 94, for the host 114, where the star runs
    // from 88 to 104 and leaves the margin of 10. A change in one method has to be made in the
    // other too.
    return QSize(10 + 18 + 6 + text + (stern_ ? 20 : 0) + 10, 28);
}

void TeilnehmerChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath pfad;
    // Half a pixel of inset keeps the smoothed edge within the widget. A radius of 14 is half the
    // height of 28, which makes the ends round.
    pfad.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    p.fillPath(pfad, sitzungTint(farbe_));
    zeichneIcon(p, QRectF(10, 5, 18, 18), icon_, farbe_, 16);
    p.setPen(farbe_);
    const int textBreite = fontMetrics().horizontalAdvance(name_);
    p.drawText(QRectF(34, 0, textBreite + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, name_);
    if (stern_) zeichneIcon(p, QRectF(34 + textBreite + 4, 6, 16, 16), ic::star, QColor(0xF5C518), 14);
}

// ---- SessionAnschrift -------------------------------------------------------------------------

SessionAnschrift::SessionAnschrift(SyncService& dienst, QWidget* parent) : StandAnsicht(parent), dienst_(dienst) {
    setObjectName(QStringLiteral("session-anschrift"));
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    // The content sits in a widget of its own, so aufbauen() can hide it in one step while the
    // visibility of the view itself is left to its parent.
    inhalt_ = new QWidget(this);
    aussen->addWidget(inhalt_);
    auto* spalte = new QVBoxLayout(inhalt_);
    spalte->setContentsMargins(0, 0, 0, 0);
    titel_ = new QLabel(inhalt_);
    spalte->addWidget(titel_);
    auto* zeile = new QHBoxLayout;
    anschrift_ = sitzungMonoLabel(inhalt_, 18);
    anschrift_->setObjectName(QStringLiteral("session-anschrift-text"));
    zeile->addWidget(anschrift_);
    auto* kopieren = new QToolButton(inhalt_);
    kopieren->setObjectName(QStringLiteral("session-anschrift-kopieren"));
    kopieren->setIcon(alsQIcon(ic::content_copy, AppTheme::aktuell().text, 18));
    kopieren->setAutoRaise(true);
    connect(kopieren, &QToolButton::clicked, this, [this] {
        sitzungKopieren(this, anschrift_->text(), sitzungWaehle(this, "Kopiert: ", "Copied: "));
    });
    zeile->addWidget(kopieren);
    zeile->addStretch(1);
    spalte->addLayout(zeile);
    hinweis_ = new QLabel(inhalt_);
    hinweis_->setWordWrap(true);
    spalte->addWidget(hinweis_);
    weitereTitel_ = new QLabel(inhalt_);
    spalte->addWidget(weitereTitel_);
    weitere_ = sitzungMonoLabel(inhalt_);
    spalte->addWidget(weitere_);
    folgen(&dienst_, &SyncService::geaendert);
    // The own addresses once per time it is shown; only while it still exists.
    QList<std::pair<QString, QString>> liste;
    for (const SyncService::Adresse& a : SyncService::eigeneAdressen()) liste.append({a.adresse, a.name});
    eigene_ = liste;
    sofortAufbauen();
}

// Replaces the addresses found by the constructor; in each pair the address comes first, then the
// name, as aufbauen() unpacks them. The rebuild is needed because the lines on screen were written
// from the old list.
void SessionAnschrift::setEigeneAdressen(const QList<std::pair<QString, QString>>& adressen) {
    eigene_ = adressen;
    sofortAufbauen();
}

// isHidden() tells what aufbauen() last set on the content, so the getters work before the view is
// on screen. isVisible() would be false there, because it depends on the parents as well.
QString SessionAnschrift::titel() const { return inhalt_->isHidden() ? QString() : titel_->text(); }
QString SessionAnschrift::anschrift() const { return inhalt_->isHidden() ? QString() : anschrift_->text(); }
QStringList SessionAnschrift::weitere() const {
    // Splitting an empty text gives a list with one empty entry, hence the test beforehand.
    return inhalt_->isHidden() || weitere_->text().isEmpty() ? QStringList() : weitere_->text().split(u'\n');
}

// There are three cases. A connected host shows its own address and port. A guest with a target
// shows that target, whether or not the connection stands, with the standard port if none is
// known. Otherwise the address stays empty and the content is hidden.
void SessionAnschrift::aufbauen() {
    QString adresse;
    int p = 0;
    const bool host = dienst_.isHost && dienst_.isConnected;
    if (host) {
        adresse = dienst_.localIp;
        p = dienst_.port;
    } else if (!dienst_.isHost && dienst_.zielAdresse) {
        adresse = *dienst_.zielAdresse;
        p = dienst_.zielPort.value_or(SyncService::kStandardPort);
    }
    // Also catches a host whose localIp is empty. The show() below undoes the hide() of an earlier
    // build.
    if (adresse.isEmpty()) {
        inhalt_->hide();
        return;
    }
    inhalt_->show();
    titel_->setText(host ? sitzungWaehle(this, "So treten andere bei", "How others join")
                         : sitzungWaehle(this, "Host: ", "Host: ") + dienst_.gastgeberName().value_or(QString()));
    anschrift_->setText(adresse + u':' + QString::number(p));
    QString h = sitzungWaehle(this, "Unter „Beitreten“ diese Adresse eingeben.", "Enter this address under “Join”.");
    if (dienst_.mitCode()) h += u' ' + sitzungWaehle(this, "Dazu den Code der Session.", "Plus the session code.");
    hinweis_->setText(h);
    // Further lines exist for a host alone, since others join at the host and not at a guest. The
    // address already shown above is left out: with A shown and the own addresses A and B, one
    // line for B remains, with the same port.
    QStringList zeilen;
    if (host)
        for (const auto& [a, name] : eigene_)
            if (a != adresse) zeilen << a + u':' + QString::number(p) + QStringLiteral("   ") + name;
    weitereTitel_->setVisible(!zeilen.isEmpty());
    weitere_->setVisible(!zeilen.isEmpty());
    weitereTitel_->setText(sitzungWaehle(this, "Dieser Rechner ist auch erreichbar unter",
                                         "This computer can also be reached at"));
    weitere_->setText(zeilen.join(u'\n'));
}

// ---- SessionControls ---------------------------------------------------------------------------

QWidget* SessionControls::_btn(Icon icon, const QString& label, const QColor& farbe, std::function<void()> aktion,
                               QWidget* parent) {
    // The label may be empty: SessionControls creates its buttons that way and sets the text in
    // aufbauen(). The return type is QWidget, so code that sets the text later has to cast back to
    // QToolButton.
    auto* k = new QToolButton(parent);
    k->setText(label);
    k->setIcon(alsQIcon(icon, farbe, 18));
    k->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    k->setCursor(Qt::PointingHandCursor);
    const QColor t = sitzungTint(farbe);
    k->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: rgba(%2,%3,%4,%5); border: none; "
                                    "border-radius: 8px; padding: 8px 14px; }")
                         .arg(farbe.name())
                         .arg(t.red())
                         .arg(t.green())
                         .arg(t.blue())
                         .arg(t.alphaF()));
    QObject::connect(k, &QToolButton::clicked, k, [aktion] {
        if (aktion) aktion();
    });
    return k;
}

SessionControls::SessionControls(SyncService& dienst, AppState& state, QWidget* parent)
    : StandAnsicht(parent), dienst_(dienst), state_(state) {
    setObjectName(QStringLiteral("session-controls"));
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(10);
    auto* einleitung = new QLabel(this);
    einleitung->setObjectName(QStringLiteral("session-einleitung"));
    einleitung->setWordWrap(true);
    spalte->addWidget(einleitung);

    // Connected
    verbunden_ = new QWidget(this);
    // Both halves, connected and not connected, are built here once, and aufbauen() switches
    // between them. The member pointers therefore stay valid through every change of the
    // connection.
    auto* v = new QVBoxLayout(verbunden_);
    v->setContentsMargins(0, 0, 0, 0);
    auto* statusZeile = new QHBoxLayout;
    auto* punkt = new QLabel(verbunden_);
    punkt->setFixedSize(10, 10);
    punkt->setStyleSheet(QStringLiteral("background: #4CAF50; border-radius: 5px;"));
    statusZeile->addWidget(punkt);
    statusTitel_ = new QLabel(verbunden_);
    statusZeile->addWidget(statusTitel_);
    statusText_ = new QLabel(verbunden_);
    statusText_->setObjectName(QStringLiteral("session-status"));
    statusText_->setMinimumWidth(40);
    // Ignored takes the text out of the width calculation, so a long status cannot widen the row;
    // the stretch gives the label what is left. aufbauen() cuts the text to that width.
    statusText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusZeile->addWidget(statusText_, 1);
    QWidget* trennen = _btn(ic::wifi_off, QString(), QColor(0xE24B4A), [this] { dienst_.verlassen(); }, verbunden_);
    trennen->setObjectName(QStringLiteral("session-trennen"));
    statusZeile->addWidget(trennen);
    v->addLayout(statusZeile);
    v->addWidget(new SessionAnschrift(dienst_, verbunden_));
    chipsFlaeche_ = new QWidget(verbunden_);
    chipsReihe_ = new QHBoxLayout(chipsFlaeche_);
    chipsReihe_->setContentsMargins(0, 0, 0, 0);
    chipsReihe_->addStretch(1);
    v->addWidget(chipsFlaeche_);
    spalte->addWidget(verbunden_);

    // Not connected
    getrennt_ = new QWidget(this);
    auto* g = new QVBoxLayout(getrennt_);
    g->setContentsMargins(0, 0, 0, 0);
    fehler_ = new QWidget(getrennt_);
    fehler_->setObjectName(QStringLiteral("session-fehler"));
    fehler_->setStyleSheet(QStringLiteral("#session-fehler { background: rgba(226,75,74,0.12); border-radius: 8px; }"));
    auto* f = new QHBoxLayout(fehler_);
    auto* fehlerIcon = new QLabel(fehler_);
    fehlerIcon->setPixmap(alsQIcon(ic::error_outline, QColor(0xE24B4A), 18).pixmap(18, 18));
    f->addWidget(fehlerIcon);
    fehlerText_ = new QLabel(fehler_);
    fehlerText_->setWordWrap(true);
    fehlerText_->setStyleSheet(QStringLiteral("color: #E24B4A;"));
    f->addWidget(fehlerText_, 1);
    auto* abbrechen = new QToolButton(fehler_);
    abbrechen->setObjectName(QStringLiteral("session-abbrechen"));
    abbrechen->setAutoRaise(true);
    connect(abbrechen, &QToolButton::clicked, this, [this] { dienst_.stop(); });
    f->addWidget(abbrechen);
    g->addWidget(fehler_);
    auto* knoepfe = new QHBoxLayout;
    QWidget* hosten = _btn(ic::wifi_tethering, QString(), QColor(0x4CAF50),
                           [this] { showSessionHostDialog(this, dienst_, state_); }, getrennt_);
    hosten->setObjectName(QStringLiteral("session-hosten"));
    QWidget* beitreten = _btn(ic::wifi, QString(), QColor(0x378ADD), [this] { showSessionJoinDialog(this, dienst_); },
                              getrennt_);
    beitreten->setObjectName(QStringLiteral("session-beitreten"));
    knoepfe->addWidget(hosten);
    knoepfe->addWidget(beitreten);
    knoepfe->addStretch(1);
    g->addLayout(knoepfe);
    spalte->addWidget(getrennt_);

    auto* linie = new QFrame(this);
    linie->setFrameShape(QFrame::HLine);
    spalte->addWidget(linie);

    // Follow row, in every state
    folgenZeile_ = new QWidget(this);
    folgenZeile_->setObjectName(QStringLiteral("session-folgen-zeile"));
    auto* z = new QHBoxLayout(folgenZeile_);
    z->setContentsMargins(0, 0, 0, 0);
    folgenIcon_ = new QLabel(folgenZeile_);
    z->addWidget(folgenIcon_);
    auto* texte = new QVBoxLayout;
    auto* folgenTitel = new QLabel(folgenZeile_);
    folgenTitel->setObjectName(QStringLiteral("session-folgen-titel"));
    auto* folgenText = new QLabel(folgenZeile_);
    folgenText->setObjectName(QStringLiteral("session-folgen-text"));
    folgenText->setWordWrap(true);
    texte->addWidget(folgenTitel);
    texte->addWidget(folgenText);
    z->addLayout(texte, 1);
    folgen_ = new QCheckBox(folgenZeile_);
    folgen_->setObjectName(QStringLiteral("session-folgen"));
    // Uses clicked and not toggled: setChecked() in aufbauen() emits toggled when the value
    // changes, which would write it back to the state. clicked comes from the user's own action.
    connect(folgen_, &QCheckBox::clicked, this, [this](bool an) { state_.setFollowRemoteCue(an); });
    z->addWidget(folgen_);
    spalte->addWidget(folgenZeile_);
    spalte->addStretch(1);

    folgen(&dienst_, &SyncService::geaendert);
    folgen(&state_, &AppState::changed);
    sofortAufbauen();
}

QList<TeilnehmerChip*> SessionControls::chips() const {
    // Direct children are enough, as the chips are created with chipsFlaeche_ as parent. The list
    // is a copy, so aufbauen() can delete the chips while walking it.
    return chipsFlaeche_->findChildren<TeilnehmerChip*>(QString(), Qt::FindDirectChildrenOnly);
}

void SessionControls::mousePressEvent(QMouseEvent* e) {
    // A tap anywhere on the follow row flips the value.
    if (folgenZeile_->geometry().contains(e->pos())) {
        // A press on the check box is handled by the box itself and does not get here, so the
        // value is not flipped twice; the labels let a press through to this widget. The new value
        // is derived from the state and not from the box, which follows with the next build.
        state_.setFollowRemoteCue(!state_.followRemoteCue);
        return;
    }
    StandAnsicht::mousePressEvent(e);
}

void SessionControls::aufbauen() {
    // findChild() goes by the object names set in the constructor, and the result is used at once,
    // so a name has to be changed in both places.
    findChild<QLabel*>(QStringLiteral("session-einleitung"))
        ->setText(sitzungWaehle(this,
                                "Mehrere Rechner im selben Netz arbeiten gemeinsam an der Show. In der Vorstellung "
                                "folgt ein Backup dem Rechner, der fährt.",
                                "Several computers on the same network work on the show together. During the show a "
                                "backup follows the computer that runs it."));
    // Just the half that is shown gets new texts below. The hidden one may keep its old ones,
    // since they are written again in the same build that makes it visible.
    const bool verbunden = dienst_.isConnected;
    verbunden_->setVisible(verbunden);
    getrennt_->setVisible(!verbunden);
    if (verbunden) {
        statusTitel_->setText(dienst_.isHost ? sitzungWaehle(this, "Host aktiv", "Host active")
                                             : QStringLiteral("Verbunden"));
        // Someone guessing the code is more urgent than the usual status.
        const QString status = dienst_.codeHinweis.isEmpty() ? dienst_.statusText : dienst_.codeHinweis;
        // Cut to the width the label has at this moment, but at least to its minimum of 40; the
        // full text stays readable in the tooltip.
        statusText_->setText(statusText_->fontMetrics().elidedText(status, Qt::ElideRight, std::max(40, statusText_->width())));
        statusText_->setToolTip(status);
        static_cast<QToolButton*>(findChild<QWidget*>(QStringLiteral("session-trennen")))->setText(QStringLiteral("Trennen"));
        // Chips in the order of the participants.
        for (TeilnehmerChip* c : chips()) delete c;
        // delete takes effect at once, also in the layout, so counting from 0 puts the new chips
        // in order in front of the stretch, which stays last. With deleteLater() the old ones
        // would still be in the row and in the result of chips().
        int i = 0;
        for (const SyncUser& u : dienst_.users()) chipsReihe_->insertWidget(i++, new TeilnehmerChip(u, chipsFlaeche_));
    } else {
        fehler_->setVisible(dienst_.hasError && !dienst_.statusText.isEmpty());
        fehlerText_->setText(dienst_.statusText);
        findChild<QToolButton*>(QStringLiteral("session-abbrechen"))->setText(sitzungWaehle(this, "Abbrechen", "Cancel"));
        static_cast<QToolButton*>(findChild<QWidget*>(QStringLiteral("session-hosten")))
            ->setText(sitzungWaehle(this, "Session hosten", "Host session"));
        static_cast<QToolButton*>(findChild<QWidget*>(QStringLiteral("session-beitreten")))
            ->setText(sitzungWaehle(this, "Beitreten", "Join"));
    }
    const bool folgt = state_.followRemoteCue;
    folgenIcon_->setPixmap(alsQIcon(folgt ? ic::gps_fixed : ic::gps_not_fixed, folgt ? QColor(0x4CAF50) : QColor(0x9E9E9E), 22)
                               .pixmap(22, 22));
    findChild<QLabel*>(QStringLiteral("session-folgen-titel"))
        ->setText(sitzungWaehle(this, "Aktiven Q automatisch folgen", "Automatically follow the active cue"));
    findChild<QLabel*>(QStringLiteral("session-folgen-text"))
        ->setText(sitzungWaehle(this,
                                "Fährt ein anderes Gerät die Show (Vorstellung · GO), folgt die Cue-Auswahl hier "
                                "automatisch mit, z. B. in der Probe-Ansicht.",
                                "If another device runs the show (show · GO), the cue selection follows here "
                                "automatically, e.g. in the rehearsal view."));
    folgen_->setChecked(folgt);
}

// ---- Dialogs -------------------------------------------------------------------------------------

void showSessionJoinDialog(QWidget* kontext, SyncService& dienst) {
    auto* inhalt = new QWidget;
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->addWidget(new QLabel(sitzungWaehle(kontext, "IP-Adresse des Host-Geräts eingeben.",
                                               "Enter the host device's IP address.")));
    QLineEdit* adresse = sitzungFeld(spalte, sitzungWaehle(kontext, "Host IP-Adresse", "Host IP address"),
                                     QStringLiteral("192.168.1.100"), QStringLiteral("beitreten-adresse"), true);
    QLineEdit* name = sitzungFeld(spalte, sitzungWaehle(kontext, "Dein Name", "Your name"),
                                  sitzungWaehle(kontext, "Name eingeben…", "Enter name…"), QStringLiteral("beitreten-name"));
    QLineEdit* code = sitzungFeld(spalte, sitzungWaehle(kontext, "Code (falls gesetzt)", "Code (if set)"),
                                  sitzungWaehle(kontext, "leer lassen, wenn keiner", "leave empty if none"),
                                  QStringLiteral("beitreten-code"));
    auto rolle = std::make_shared<QString>(QStringLiteral("regie"));
    // What was kept of a session not taken up after a crash: all but its code.
    if (const std::optional<BeitrittVorlage>& v = dienst.beitrittVorlage) {
        // The port is added only when it differs from the standard one, in the form that
        // sessionAdresseLesen() takes apart again: pult with 9000 becomes pult:9000.
        if (!v->adresse.isEmpty())
            adresse->setText(v->port == SyncService::kStandardPort ? v->adresse
                                                                   : v->adresse + u':' + QString::number(v->port));
        name->setText(v->name);
        *rolle = v->rolle;
    }
    // Comes after the kept values are taken over, so that the chip of the kept role is the one
    // checked.
    spalte->addWidget(_rolePicker(rolle.get(), {}));
    auto* fehler = new QLabel;
    fehler->setObjectName(QStringLiteral("beitreten-fehler"));
    fehler->setStyleSheet(QStringLiteral("color: #E24B4A;"));
    fehler->hide();
    spalte->addWidget(fehler);

    // The buttons have to exist before the dialog that takes them, so their handlers refer to this
    // pointer, which is filled further down. QPointer turns null when the dialog is deleted.
    QPointer<AppDialog> dialog;
    auto* abbrechen = new PillButton(ic::close, sitzungWaehle(kontext, "Abbrechen", "Cancel"), [&dialog] {
        if (dialog) dialog->reject();
    });
    auto* verbinden = new AppDialogPrimaryButton(sitzungWaehle(kontext, "Verbinden", "Connect"), ic::wifi, [&] {
        const QString a = adresse->text().trimmed();
        const QString n = name->text().trimmed();
        // Address and name are both required; if one is empty or blank, the dialog stays open and
        // says so. The code may be empty.
        if (a.isEmpty() || n.isEmpty()) {
            fehler->setText(sitzungWaehle(kontext, "Bitte die Host-IP-Adresse und deinen Namen eingeben.",
                                          "Please enter the host IP address and your name."));
            fehler->show();
            return;
        }
        const auto [ip, port] = sessionAdresseLesen(adresse->text());
        // The code is taken as typed, blanks included, unlike address and name.
        const QString c = code->text();
        const QString r = *rolle;
        // What the service needs has been copied into locals by now, because the fields belong to
        // the content of the dialog that is closing. The connection is started after accept(), and
        // no field is read after that.
        dialog->accept();
        dienst._gastStarten(ip, c, port, n, r);
    });
    verbinden->setObjectName(QStringLiteral("beitreten-verbinden"));
    dialog = new AppDialog(kontext, sitzungWaehle(kontext, "Session beitreten", "Join session"), QString(), ic::wifi,
                           QColor(0x378ADD), inhalt, {abbrechen, verbinden});
    dialog->setObjectName(QStringLiteral("session-beitreten-dialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // With the rest filled in, only the code is missing.
    (adresse->text().isEmpty() ? adresse : code)->setFocus();
    // exec() blocks until the dialog is closed. The handlers rely on that: they hold references to
    // locals of this function, which would be gone if the dialog were shown with open().
    dialog->exec();
}

void showSessionHostDialog(QWidget* kontext, SyncService& dienst, AppState& state) {
    auto* inhalt = new QWidget;
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->addWidget(new QLabel(sitzungWaehle(kontext, "Andere Geräte im WLAN können sich verbinden.",
                                               "Other devices on the Wi-Fi can connect.")));
    QLineEdit* name = sitzungFeld(spalte, sitzungWaehle(kontext, "Dein Name", "Your name"),
                                  sitzungWaehle(kontext, "Name eingeben…", "Enter name…"), QStringLiteral("hosten-name"));
    auto rolle = std::make_shared<QString>(QStringLiteral("licht"));
    if (const std::optional<BeitrittVorlage>& v = dienst.beitrittVorlage) {
        name->setText(v->name);
        *rolle = v->rolle;
    }
    // Created before the role chips although it stands at the foot of the column, because
    // adresseZeigen, which the chips call, needs it.
    auto* adresse = new QToolButton;
    adresse->setObjectName(QStringLiteral("hosten-adresse"));
    adresse->setAutoRaise(true);
    adresse->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto adresseZeigen = [adresse, kontext] {
        adresse->setText(QStringLiteral("IP: ... · Port: 8765"));
        const QString ip = SyncService::getLocalIpStatic();
        adresse->setText(QStringLiteral("IP: ") + ip + QStringLiteral(" · Port: 8765"));
        // The bare address is kept as a property, since the text has labels around it; the tap
        // handler copies from here. If it is empty, the copy icon is not set and a tap does
        // nothing.
        adresse->setProperty("ip", ip);
        if (!ip.isEmpty()) {
            adresse->setIcon(alsQIcon(ic::content_copy, AppTheme::aktuell().text, 16));
            adresse->setToolTip(sitzungWaehle(kontext, "Tippen zum Kopieren und Weitergeben", "Tap to copy and pass on"));
        }
    };
    // A tap on a role also looks the address up again, so a network that came up after the dialog
    // was opened can show then.
    spalte->addWidget(_rolePicker(rolle.get(), adresseZeigen));
    QLineEdit* code = sitzungFeld(spalte, QStringLiteral("Code (optional)"),
                                  sitzungWaehle(kontext, "leer = kein Code", "empty = no code"), QStringLiteral("hosten-code"));
    spalte->addWidget(new QLabel(sitzungWaehle(kontext, "Beitretende müssen denselben Code eingeben",
                                               "Joiners must enter the same code")));
    auto* hinweis = new QLabel(sitzungWaehle(kontext,
                                             "Eine Firewall muss eingehende Verbindungen auf Port 8765 erlauben.",
                                             "A firewall must allow incoming connections on port 8765."));
    hinweis->setObjectName(QStringLiteral("hosten-firewall"));
    hinweis->setWordWrap(true);
    auto* hinweisZeile = new QHBoxLayout;
    auto* schild = new QLabel;
    schild->setPixmap(alsQIcon(ic::shield, QColor(0x378ADD), 18).pixmap(18, 18));
    hinweisZeile->addWidget(schild);
    hinweisZeile->addWidget(hinweis, 1);
    spalte->addLayout(hinweisZeile);
    spalte->addWidget(adresse);
    adresseZeigen();
    QObject::connect(adresse, &QToolButton::clicked, adresse, [adresse, kontext] {
        const QString ip = adresse->property("ip").toString();
        if (ip.isEmpty()) return;
        sitzungKopieren(kontext, ip + QStringLiteral(":8765"), sitzungWaehle(kontext, "Adresse kopiert: ", "Address copied: "));
    });

    QPointer<AppDialog> dialog;
    auto* abbrechen = new PillButton(ic::close, sitzungWaehle(kontext, "Abbrechen", "Cancel"), [&dialog] {
        if (dialog) dialog->reject();
    });
    auto* starten = new AppDialogPrimaryButton(sitzungWaehle(kontext, "Starten", "Start"), ic::wifi_tethering, [&] {
        const QString n = name->text().trimmed();
        if (n.isEmpty()) return;
        const QString c = code->text();
        const QString r = *rolle;
        const Production* p = state.currentProduction();
        // nullopt says that there is no production, an empty list that the production has no
        // notes. The notes are copied, so the list handed over does not change with the
        // production.
        const std::optional<QList<RehearsalNote>> notizen =
            p ? std::optional<QList<RehearsalNote>>(p->rehearsalNotes) : std::nullopt;
        dialog->accept();
        dienst.startHost(c, n, r, notizen);
    });
    starten->setObjectName(QStringLiteral("hosten-starten"));
    dialog = new AppDialog(kontext, sitzungWaehle(kontext, "Session hosten", "Host session"), QString(),
                           ic::wifi_tethering, QColor(0x4CAF50), inhalt, {abbrechen, starten});
    dialog->setObjectName(QStringLiteral("session-hosten-dialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    name->setFocus();
    dialog->exec();
}

namespace {

// The content of the session overview: the address on top, the participants below, both kept up to
// date through the service's signal. It changes nothing in the session; the way to the settings is
// a button of the dialog around it.
class SitzungsUebersichtInhalt : public StandAnsicht {
public:
    explicit SitzungsUebersichtInhalt(SyncService& d) : dienst_(d) {
        auto* spalte = new QVBoxLayout(this);
        spalte->addWidget(new SessionAnschrift(dienst_, this));
        dabei_ = new QLabel(this);
        spalte->addWidget(dabei_);
        chips_ = new QWidget(this);
        reihe_ = new QHBoxLayout(chips_);
        reihe_->setContentsMargins(0, 0, 0, 0);
        reihe_->addStretch(1);
        spalte->addWidget(chips_);
        folgen(&dienst_, &SyncService::geaendert);
        sofortAufbauen();
    }

protected:
    void aufbauen() override {
        dabei_->setText(sitzungWaehle(this, "Dabei", "Connected"));
        // Chips are replaced as a whole, as in SessionControls: deleted at once, then inserted
        // from 0 in front of the stretch, so their order is that of users().
        for (TeilnehmerChip* c : chips_->findChildren<TeilnehmerChip*>(QString(), Qt::FindDirectChildrenOnly)) delete c;
        int i = 0;
        for (const SyncUser& u : dienst_.users()) reihe_->insertWidget(i++, new TeilnehmerChip(u, chips_));
    }

private:
    SyncService& dienst_;
    QLabel* dabei_;
    QWidget* chips_;
    QHBoxLayout* reihe_;
};

}  // namespace

void showSessionUebersicht(QWidget* kontext, SyncService& dienst, std::function<void()> zuEinstellungen) {
    auto* inhalt = new SitzungsUebersichtInhalt(dienst);
    QPointer<AppDialog> dialog;
    // Tells the settings button from the other ways of closing the dialog, since the result of
    // exec() is not read.
    bool weiter = false;
    auto* einstellungen = new AppDialogPrimaryButton(sitzungWaehle(kontext, "Einstellungen", "Settings"), ic::settings,
                                                     [&] {
                                                         weiter = true;
                                                         if (dialog) dialog->accept();
                                                     });
    dialog = new AppDialog(kontext, sitzungWaehle(kontext, "Live-Session", "Live session"), QString(), ic::wifi_tethering,
                           QColor(0x4CAF50), inhalt, {einstellungen}, 420);
    dialog->setObjectName(QStringLiteral("session-uebersicht"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->exec();
    // Called after exec() has returned, so the dialog is already closed when the settings open. An
    // empty function is allowed; the button then just closes the dialog.
    if (weiter && zuEinstellungen) zuEinstellungen();
}

}  // namespace kulisso
