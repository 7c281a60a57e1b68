#include "screens/planer/planer_cue_card.h"

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "providers/produktion_suche.h"
#include "screens/planer/planer_cue_koerper.h"
#include "screens/sidebar/loeschen_rueckweg.h"
#include "utils/cues/filters.h"
#include "utils/dateien/laenge.h"
#include "utils/zeichnen/gehalten.h"
#include "views/dialoge/app_dialog.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/icons.h"
#include "views/felder/stand_feld.h"
#include "views/stil/theme.h"
#include "views/dialoge/tipp_setzen.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <utility>

namespace kulisso {

namespace {

KartenKoerperBauer& koerperBauer() {
    static KartenKoerperBauer bauer = [](AppState& state, const QString& sceneId, const QString& cueId,
                                         QWidget* parent) -> QWidget* {
        return new PlanerCueKoerper(state, sceneId, cueId, parent);
    };
    return bauer;
}

// A filter chip of the header: a dot in the filter's colour and its code.
class KopfFilterChip : public QWidget {
public:
    KopfFilterChip(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    void setzen(const QColor& farbe, const QString& code) {
        farbe_ = farbe;
        code_ = code;
        setFixedSize(QFontMetrics(schrift(11, QFont::DemiBold)).horizontalAdvance(code) + 28, 20);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(mitDeckkraft(farbe_, 0.4), 1));
        p.setBrush(mitDeckkraft(farbe_, 0.15));
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        p.setPen(Qt::NoPen);
        p.setBrush(farbe_);
        p.drawEllipse(QRectF(7, r.center().y() - 4, 8, 8));
        p.setPen(AppTheme::aktuell().text);
        p.setFont(schrift(11, QFont::DemiBold));
        p.drawText(QRectF(19, 0, width() - 22, height()), Qt::AlignVCenter | Qt::AlignLeft, code_);
    }

private:
    QColor farbe_;
    QString code_;
};

// The position chip of the header: a location icon and the cue's place in the piece,
// on one line, cut at 96 points.
class KopfPositionsChip : public QWidget {
public:
    static constexpr int kTextBreite = 96;
    explicit KopfPositionsChip(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("cue-position")); }
    void setzen(const QString& text) {
        if (text == text_) return;
        text_ = text;
        const QFontMetrics fm(schrift(11, QFont::DemiBold));
        setFixedSize(std::min(fm.horizontalAdvance(text), kTextBreite) + 30, 20);
        update();
    }
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Theme& th = AppTheme::aktuell();
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(mitDeckkraft(th.text, 0.25), 1));
        p.setBrush(mitDeckkraft(th.text, 0.06));
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        zeichneIcon(p, QRectF(5, 0, 14, height()), ic::place, mitDeckkraft(th.text, 0.7), 13);
        p.setPen(th.text);
        p.setFont(schrift(11, QFont::DemiBold));
        p.drawText(QRectF(21, 0, width() - 25, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(p.font()).elidedText(text_, Qt::ElideRight, kTextBreite));
    }

private:
    QString text_;
};

const QStringList& kartenStatusWerte() {
    static const QStringList w{QStringLiteral("idee"), QStringLiteral("draft"), QStringLiteral("fix"),
                               QStringLiteral("final")};
    return w;
}

// Fill and text colour of a status; an unknown value is drawn like "idee".
std::pair<QColor, QColor> statusFarbenKarte(const QString& status) {
    if (status == QLatin1String("draft")) return {QColor(0xB5, 0xD4, 0xF4), QColor(0x0C, 0x44, 0x7C)};
    if (status == QLatin1String("fix")) return {QColor(0xC0, 0xDD, 0x97), QColor(0x27, 0x50, 0x0A)};
    if (status == QLatin1String("final")) return {QColor(0x9F, 0xE1, 0xCB), QColor(0x08, 0x50, 0x41)};
    return {QColor(0xFA, 0xC7, 0x75), QColor(0x63, 0x38, 0x06)};
}

QString fadeTeile(const Cue& c, const AppLocalizations& l) {
    QStringList t;
    if (c.fadeIn && *c.fadeIn > 0) t << fadeZahl(*c.fadeIn, l) + QStringLiteral("s↑");
    if (c.fadeOut && *c.fadeOut > 0) t << fadeZahl(*c.fadeOut, l) + QStringLiteral("s↓");
    if (c.fadeDelay && *c.fadeDelay > 0) t << fadeZahl(*c.fadeDelay, l) + QStringLiteral("s⏱");
    return t.join(QLatin1Char(' '));
}

QToolButton* kartenKnopf(Icon icon, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setAutoRaise(true);
    b->setIcon(alsQIcon(icon, AppTheme::aktuell().textLeise, 18));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A status pill painted by itself: many cards are made while a long scene scrolls,
// and style sheets per pill cost more than the whole rest of a card.
class StatusPille : public QAbstractButton {
public:
    StatusPille(const QString& status, QWidget* parent) : QAbstractButton(parent) {
        setText(status);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }
    // Filled in the status colours (the current one) or outlined.
    void setGefuellt(bool gefuellt, const QString& status) {
        if (gefuellt == gefuellt_ && status == fuellStatus_) return;
        gefuellt_ = gefuellt;
        fuellStatus_ = status;
        update();
    }
    QSize sizeHint() const override {
        return {fontMetrics().horizontalAdvance(text()) + 18, 22};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto [fill, textFarbe] = statusFarbenKarte(gefuellt_ ? fuellStatus_ : text());
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool hover = underMouse();
        if (gefuellt_) {
            p.setPen(QPen(fill, 1));
            p.setBrush(fill);
        } else if (hover) {
            p.setPen(QPen(fill, 1));
            p.setBrush(mitDeckkraft(fill, 0.3));
        } else {
            p.setPen(QPen(mitDeckkraft(fill, 0.5), 1));
            p.setBrush(Qt::NoBrush);
        }
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        QFont f = font();
        f.setWeight(gefuellt_ ? QFont::DemiBold : QFont::Normal);
        p.setFont(f);
        p.setPen(gefuellt_ ? textFarbe : hover ? QColor(0x33, 0x33, 0x33) : AppTheme::aktuell().textLeise);
        p.drawText(rect(), Qt::AlignCenter, gefuellt_ ? fuellStatus_ : text());
    }

private:
    bool gefuellt_ = false;
    QString fuellStatus_;
};

}  // namespace

QString fadeZahl(double wert, const AppLocalizations& l) {
    if (std::abs(wert - std::round(wert)) < 1e-9) return QString::number(qint64(std::llround(wert)));
    return zahlFestSchreiben(wert, l, 1);
}

std::optional<std::pair<Icon, QString>> cueZusammenfassung(AppState& state, const Cue& c,
                                                            const AppLocalizations& l10n) {
    const QString g = c.gewerk;
    Icon icon = ic::history;
    QString text;
    if (g == QLatin1String("audio") || g == QLatin1String("video")) {
        int64_t ms = c.lengthMs;
        if (ms < 1) {
            const TimelineEntry* e = state.anchoredEntryForCue(c.id);
            ms = e ? e->durationMs : 0;
        }
        QStringList t;
        if (ms > 0) t << formatLength(ms);
        const QString f = fadeTeile(c, l10n);
        if (!f.isEmpty()) t << f;
        text = t.join(QStringLiteral("  "));
        icon = ic::audiotrack;
    } else if (g == QLatin1String("technik")) {
        QStringList t;
        const QString dauer = c.props.value(QStringLiteral("dauer")).trimmed();
        const QString speed = c.props.value(QStringLiteral("speed")).trimmed();
        const QString ziel = c.props.value(QStringLiteral("ziel")).trimmed();
        if (!dauer.isEmpty()) t << dauer + QStringLiteral("s");
        if (!speed.isEmpty()) t << speed + QStringLiteral("%");
        if (!ziel.isEmpty()) t << ziel;
        text = t.join(QStringLiteral(" · "));
        icon = ic::build;
    } else if (g == QLatin1String("requisiten")) {
        QStringList t;
        const QString hin = c.props.value(QStringLiteral("bereitstellung")).trimmed();
        const QString ab = c.props.value(QStringLiteral("abgang")).trimmed();
        if (!hin.isEmpty()) t << hin;
        if (!ab.isEmpty()) t << QStringLiteral("→ ") + ab;
        text = t.join(QStringLiteral("  "));
        icon = ic::inbox;
    } else if (g == QLatin1String("sonstige")) {
        if (!c.notes.trimmed().isEmpty()) text = l10n.waehle(QStringLiteral("Notiz"), QStringLiteral("Note"));
        icon = ic::note;
    } else {
        text = fadeTeile(c, l10n);
    }
    if (text.isEmpty()) return std::nullopt;
    return std::make_pair(icon, text);
}

void setKartenKoerperBauer(KartenKoerperBauer bauer) { koerperBauer() = std::move(bauer); }

// The title field: empty while not edited, the stored title as its hint. A click
// fills it with the stored title; typing after a keyboard focus starts empty.
class CueTitelFeld : public QLineEdit {
public:
    explicit CueTitelFeld(QWidget* parent) : QLineEdit(parent) {
        setFrame(false);
        setObjectName(QStringLiteral("cue-titel"));
        connect(this, &QLineEdit::textEdited, this, [this] { beginnen(); });
    }
    bool bearbeitet = false;
    QString gespeichert;
    // The stored title when the typing began: a title that arrives while the user types
    // (another computer's) is then told apart from the one the typing started from.
    QString beginn;
    void beginnen() {
        if (bearbeitet) return;
        bearbeitet = true;
        beginn = gespeichert;
    }
    QString stand;  // title and language the hint, font and palette were set for
    std::function<void()> verlassen;
    // The saved title stands as the hint: then in the text colour, an empty title's
    // hint muted.
    bool mitTitel = false;
    void hinweisFarbeSetzen() {
        const Theme& th = AppTheme::aktuell();
        const QColor soll = mitTitel ? th.text : th.textLeise;
        QPalette pal = palette();
        if (pal.color(QPalette::PlaceholderText) == soll) return;
        pal.setColor(QPalette::PlaceholderText, soll);
        setPalette(pal);
    }

protected:
    bool event(QEvent* e) override {
        const bool r = QLineEdit::event(e);
        // The style sheet's polish (before the first show, and on every change of the
        // sheet) gives the field a palette of its own, the hint at half the text
        // colour, whoever wrote the title: the hint's colour goes back on after it.
        if (e->type() == QEvent::Polish || e->type() == QEvent::StyleChange) hinweisFarbeSetzen();
        return r;
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (!bearbeitet) {
            beginnen();
            setText(gespeichert);
        }
        QLineEdit::mousePressEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override {
        // Escape gives the stored title back (the text it held is already back): the
        // field is as before the edit, the title as its hint, and leaving stores nothing.
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            bearbeitet = false;
            setText(QString());
        }
        QLineEdit::keyPressEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override {
        QLineEdit::focusOutEvent(e);
        // The window lost the activation or a popup opened: the typing goes on here
        // when it comes back. What is typed so far is stored, and the field keeps it.
        const QWidget* fenster = window();
        weiterTippen = fenster && fenster->focusWidget() == this;
        if (verlassen) verlassen();
        weiterTippen = false;
    }

public:
    // Set while a commit happens with the typing still going on.
    bool weiterTippen = false;
};

struct PlanerCueCard::Kopf {
    Cue cue;
    bool selected = false;
    bool selectMode = false;
    const AppLocalizations* sprache = nullptr;
    QString zusammenfassung;
    bool dunkel = false;
    QColor text, textLeise;
};

PlanerCueCard::PlanerCueCard(AppState& state, const QString& sceneId, const QString& cueId, QWidget* parent)
    : QFrame(parent), state_(state), sceneId_(sceneId), cueId_(cueId) {
    setObjectName(QStringLiteral("cue-karte-") + cueId);
    spalte_ = new QVBoxLayout(this);
    spalte_->setContentsMargins(0, 0, 0, 0);
    spalte_->setSpacing(0);
    kopf_ = new QWidget(this);
    kopf_->setObjectName(QStringLiteral("cue-kopf"));
    kopf_->setFixedHeight(kKopfHoehe);
    kopf_->installEventFilter(this);
    auto* zeile = new QHBoxLayout(kopf_);
    zeile->setContentsMargins(10, 4, 6, 4);
    zeile->setSpacing(6);

    auswahl_ = new QCheckBox(kopf_);
    auswahl_->setObjectName(QStringLiteral("cue-auswahl"));
    auswahl_->setFocusPolicy(Qt::NoFocus);
    auswahl_->setAttribute(Qt::WA_TransparentForMouseEvents);
    zeile->addWidget(auswahl_);

    nummer_ = new StandFeld(kopf_);
    nummer_->setObjectName(QStringLiteral("cue-nummer"));
    nummer_->setFixedWidth(64);
    QFont mono = nummer_->font();
    mono.setBold(true);
    nummer_->setFont(mono);
    connect(nummer_, &QLineEdit::returnPressed, this, [this] { _commitCueNum(); });
    connect(nummer_, &QLineEdit::editingFinished, this, [this] { _commitCueNum(); });
    zeile->addWidget(nummer_);

    position_ = new KopfPositionsChip(kopf_);
    zeile->addWidget(position_);
    zusammenfassung_ = new QLabel(kopf_);
    zusammenfassung_->setObjectName(QStringLiteral("cue-zusammenfassung"));
    zeile->addWidget(zusammenfassung_);
    filterChips_ = new QWidget(kopf_);
    filterChips_->setObjectName(QStringLiteral("cue-filter-chips"));
    filterChips_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* fz = new QHBoxLayout(filterChips_);
    fz->setContentsMargins(0, 0, 0, 0);
    fz->setSpacing(4);
    zeile->addWidget(filterChips_);
    link_ = new QLabel(kopf_);
    link_->setObjectName(QStringLiteral("cue-links"));
    link_->setPixmap(alsQIcon(ic::link, farben::akzent, 16).pixmap(16, 16));
    zeile->addWidget(link_);

    titel_ = new CueTitelFeld(kopf_);
    titel_->verlassen = [this] { _titelSpeichern(); };
    connect(titel_, &QLineEdit::returnPressed, this, [this] { _titelSpeichern(); });
    zeile->addWidget(titel_, 1);

    pillen_ = new QWidget(kopf_);
    pillen_->setObjectName(QStringLiteral("cue-status-pillen"));
    auto* pl = new QHBoxLayout(pillen_);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(4);
    for (const QString& st : kartenStatusWerte()) {
        auto* b = new StatusPille(st, pillen_);
        b->setObjectName(QStringLiteral("cue-status-") + st);
        connect(b, &QAbstractButton::clicked, this, [this, st] { statusSetzen(st); });
        pl->addWidget(b);
        pillKnoepfe_.append(b);
    }
    zeile->addWidget(pillen_);
    statusWahl_ = new StatusPille(QString(), kopf_);
    statusWahl_->setObjectName(QStringLiteral("cue-status-wahl"));
    connect(statusWahl_, &QAbstractButton::clicked, this, [this] {
        const auto ort = state_.findCue(cueId_);
        if (!ort) return;
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->setObjectName(QStringLiteral("cue-status-menue"));
        for (const QString& st : kartenStatusWerte()) {
            QAction* a = menu->addAction(st, this, [this, st] { statusSetzen(st); });
            QFont f = a->font();
            f.setBold(st == ort->cue->status);
            a->setFont(f);
        }
        menu->popup(statusWahl_->mapToGlobal(QPoint(0, statusWahl_->height())));
    });
    zeile->addWidget(statusWahl_);

    kopieren_ = kartenKnopf(ic::content_copy, kopf_);
    kopieren_->setObjectName(QStringLiteral("cue-kopieren"));
    connect(kopieren_, &QToolButton::clicked, this, [this] { _showCopyToSceneDialog(); });
    zeile->addWidget(kopieren_);
    loeschen_ = kartenKnopf(ic::delete_outline, kopf_);
    loeschen_->setObjectName(QStringLiteral("cue-loeschen"));
    connect(loeschen_, &QToolButton::clicked, this, [this] { _confirmDelete(); });
    zeile->addWidget(loeschen_);
    spalte_->addWidget(kopf_);

    langDruck_ = new QTimer(this);
    langDruck_->setSingleShot(true);
    langDruck_->setInterval(500);
    connect(langDruck_, &QTimer::timeout, this, [this] {
        langGedrueckt_ = true;
        if (onLongPress) onLongPress();
    });
    // A long press anywhere on the card, the fields included.
    for (QWidget* w : {static_cast<QWidget*>(nummer_), static_cast<QWidget*>(titel_)}) w->installEventFilter(this);
}

PlanerCueCard::~PlanerCueCard() {
    // A title being typed is stored before the card goes.
    _titelSpeichern();
}

QLineEdit* PlanerCueCard::titelFeld() const { return titel_; }

bool PlanerCueCard::offen() const { return !selectMode_ && state_.currentCueId && *state_.currentCueId == cueId_; }

int PlanerCueCard::hoehe() const {
    int koerper = 0;
    if (koerper_) {
        const int breite = width() > 0 ? width() : (parentWidget() ? parentWidget()->width() : 800);
        koerper = koerper_->hasHeightForWidth() ? koerper_->heightForWidth(breite) : koerper_->sizeHint().height();
    }
    return kKopfHoehe + koerper + 2;
}

void PlanerCueCard::filterChipsZeigen(const Cue& c) {
    // The chips follow the cue's filters only.
    QString stand;
    for (const auto& f : c.filters)
        stand += f.value(QStringLiteral("brand")) + QChar(0x1f) + f.value(QStringLiteral("code")) + QChar(0x1e);
    if (gezeigteFilter_ && *gezeigteFilter_ == stand) return;
    gezeigteFilter_ = stand;
    // Only filters the catalogue knows show a chip.
    QList<const GelFilter*> bekannt;
    for (const auto& f : c.filters)
        if (const GelFilter* g = FilterCatalog::find(f.value(QStringLiteral("brand")), f.value(QStringLiteral("code"))))
            bekannt << g;
    auto* l = filterChips_->layout();
    while (l->count() > bekannt.size()) {
        QLayoutItem* it = l->takeAt(l->count() - 1);
        if (QWidget* w = it->widget()) w->deleteLater();
        delete it;
    }
    while (l->count() < bekannt.size()) l->addWidget(new KopfFilterChip(filterChips_));
    for (int i = 0; i < bekannt.size(); ++i) {
        auto* k = static_cast<KopfFilterChip*>(l->itemAt(i)->widget());
        k->setObjectName(QStringLiteral("kopf-filter-") + QString::number(i));
        k->setzen(QColor::fromRgba(bekannt.at(i)->colour), bekannt.at(i)->code);
        tippSetzen(k, bekannt.at(i)->brand + QLatin1Char(' ') + bekannt.at(i)->code + QStringLiteral(" · ") +
                          bekannt.at(i)->name);
    }
    filterChips_->setVisible(!bekannt.isEmpty());
}

void PlanerCueCard::hoeheNachziehen() {
    if (!koerper_ || hoehe() == height()) return;
    setFixedHeight(hoehe());
    emit hoeheGeaendert();
}

void PlanerCueCard::zeigen(bool selected, bool selectMode) {
    selected_ = selected;
    selectMode_ = selectMode;
    const AppLocalizations& l = AppLocalizations::of(this);
    const auto ort = state_.findCue(cueId_);
    if (!ort) return;
    const Cue& c = *ort->cue;
    // The header shows the cue's fields but its note (of which only the summary of a
    // "sonstige" cue tells), selection and language in the theme's colours: when all of
    // it is as last shown (a keystroke in the open card's note), only the body follows.
    // The copy kept takes the cue's note over before it is compared: the note is left
    // out without copying the cue at every keystroke.
    const Theme& th = AppTheme::aktuell();
    bool wieZuvor = false;
    if (kopfStand_) {
        Kopf& k = *kopfStand_;
        k.cue.notes = c.notes;
        wieZuvor = k.cue == c && k.selected == selected && k.selectMode == selectMode && k.sprache == &l &&
                   k.dunkel == th.dunkel && k.text == th.text && k.textLeise == th.textLeise &&
                   auswahl_->isChecked() == selected && (titel_->bearbeitet || titel_->text().isEmpty());
    }
    // The summary follows the cue's fields, but for the length a sound or video cue takes
    // from the timeline and the note of a "sonstige" cue.
    const bool ausFeldern = c.gewerk != u"audio" && c.gewerk != u"video" && c.gewerk != u"sonstige";
    if (!wieZuvor || !ausFeldern) {
        const auto zusammenfassung = cueZusammenfassung(state_, c, l);
        const QString text = zusammenfassung.value_or(std::pair<Icon, QString>{}).second;
        if (!wieZuvor || kopfStand_->zusammenfassung != text) {
            kopfStand_ = std::make_unique<Kopf>(
                Kopf{c, selected, selectMode, &l, text, th.dunkel, th.text, th.textLeise});
            kopfZeigen(c, zusammenfassung);
        }
    }
    koerperFolgen();
}

void PlanerCueCard::kopfZeigen(const Cue& c, const std::optional<std::pair<Icon, QString>>& zusammenfassung) {
    const bool selected = selected_;
    const bool selectMode = selectMode_;
    const AppLocalizations& l = AppLocalizations::of(this);
    auswahl_->setVisible(selectMode);
    auswahl_->setChecked(selected);
    nummer_->setStand(c.num);
    {
        auto* chip = static_cast<KopfPositionsChip*>(position_);
        chip->setzen(c.position);
        chip->setVisible(!c.position.isEmpty());
        tippSetzen(chip, l.waehle(QStringLiteral("Stelle im Stück: Takt, Ziffer, Vers oder Seite"),
                                  QStringLiteral("Position in the piece: bar, rehearsal mark, verse or page")));
    }
    if (const auto& z = zusammenfassung) {
        zusammenfassung_->setText(z->second);
        zusammenfassung_->setVisible(true);
    } else {
        zusammenfassung_->clear();
        zusammenfassung_->setVisible(false);
    }
    filterChipsZeigen(c);
    const int n = int(c.linkedCueIds.size());
    link_->setVisible(n > 0);
    tippSetzen(link_, l.anzahl(n, QStringLiteral("Mit %1 Cue verknüpft"), QStringLiteral("Mit %1 Cues verknüpft"),
                               QStringLiteral("Linked with %1 cue"), QStringLiteral("Linked with %1 cues")));
    titel_->gespeichert = c.title;
    // Hint, font and palette are set only when title or language changed: a rebuild of
    // a long scene must cost little per card.
    const QString titelStand = c.title + QChar(0x1f) + l.waehle(QStringLiteral("de"), QStringLiteral("en"));
    if (!titel_->bearbeitet && (!titel_->text().isEmpty() || titel_->stand != titelStand)) {
        titel_->stand = titelStand;
        titel_->clear();
        titel_->setPlaceholderText(c.title.isEmpty() ? l.waehle(QStringLiteral("Beschreibung…"),
                                                               QStringLiteral("Description…"))
                                                     : c.title);
        QFont f = titel_->font();
        f.setItalic(c.title.isEmpty());
        titel_->setFont(f);
        titel_->mitTitel = !c.title.isEmpty();
        titel_->hinweisFarbeSetzen();
    }
    statusZeigen(c.status);
    tippSetzen(kopieren_, l.waehle(QStringLiteral("Kopieren"), QStringLiteral("Copy")));
    tippSetzen(loeschen_, l.waehle(QStringLiteral("Cue löschen"), QStringLiteral("Delete cue")));
}

void PlanerCueCard::koerperFolgen() {
    // The body stands below the header only while this card is the open one.
    const bool sollOffen = offen() && koerperBauer();
    const int vorher = hoehe();
    if (sollOffen && !koerper_ && ruhend_) {
        // The body of the last opening, kept hidden: it builds again on showing only
        // when something it shows changed meanwhile.
        koerper_ = std::exchange(ruhend_, nullptr);
        if (width() > 0) koerper_->setGeometry(0, kKopfHoehe, width(), hoehe() - kKopfHoehe);
        koerperZeigen();
    } else if (sollOffen && !koerper_) {
        koerper_ = koerperBauer()(state_, sceneId_, cueId_, this);
        if (koerper_) {
            koerper_->setObjectName(QStringLiteral("cue-koerper"));
            spalte_->addWidget(koerper_);
            // Placed where the card's layout puts it, then shown now, not by the
            // layout's later show: showing lays the body out once, at its width, and
            // the frame that paints the taller card paints the body in it at its
            // final height.
            if (width() > 0) koerper_->setGeometry(0, kKopfHoehe, width(), hoehe() - kKopfHoehe);
            koerperZeigen();
            // The body grows and shrinks by itself (a tag typed, a chip added): the
            // card follows its height.
            koerper_->installEventFilter(this);
        }
    } else if (!sollOffen && koerper_) {
        // Kept for the next opening of this card (a card is opened again and again
        // while a cue is worked on); it goes with the card.
        koerper_->hide();
        ruhend_ = std::exchange(koerper_, nullptr);
    }
    const int neu = hoehe();
    setFixedHeight(neu);
    breiteAnwenden();
    // The frame and fill follow selection and opening; the header's widgets repaint
    // themselves when what they show changes. Repainting the whole card here would
    // paint every widget of an open card on each keystroke in it.
    const int rahmen = (selected_ ? 1 : 0) | (offen() ? 2 : 0);
    if (rahmen != rahmen_) {
        rahmen_ = rahmen;
        update();
    }
    if (neu != vorher) emit hoeheGeaendert();
}

void PlanerCueCard::koerperVorwaermen() {
    if (!koerperBauer() || width() <= 0) return;
    // A child of the card, so it takes the card's fonts and palette, but never shown nor
    // in the card's layout: a painting into a picture lays it out at the card's width.
    std::unique_ptr<QWidget> probe(koerperBauer()(state_, sceneId_, cueId_, this));
    if (!probe) return;
    const int breite = width();
    probe->resize(breite, std::max(1, probe->heightForWidth(breite)));
    const qreal dpr = devicePixelRatioF();
    QImage bild((QSizeF(probe->size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    bild.setDevicePixelRatio(dpr);
    bild.fill(Qt::transparent);
    probe->render(&bild);
}

void PlanerCueCard::koerperZeigen() {
    koerper_->show();
    // Qt asks for each widget it shows to be painted by an event it posts. Such an
    // event can land behind a frame already asked for (the opening repaints other
    // widgets, the sidebar's row among them, before the body is shown): after a flush
    // of one kind of posted events in the same turn (of layout requests or deferred
    // deletions), Qt appends new events to the end of its queue instead of sorting
    // them before that frame. The frame paints the body, and the late requests then
    // paint each of its widgets a second time. The body is marked for that frame here
    // instead, and the late requests are dropped: the frame paints each widget once.
    if (!koerper_->isVisible()) return;
    QCoreApplication::removePostedEvents(koerper_, QEvent::UpdateLater);
    for (QWidget* w : koerper_->findChildren<QWidget*>()) QCoreApplication::removePostedEvents(w, QEvent::UpdateLater);
    koerper_->update();
}

void PlanerCueCard::statusZeigen(const QString& status) {
    for (QAbstractButton* b : pillKnoepfe_) static_cast<StatusPille*>(b)->setGefuellt(b->text() == status, status);
    if (statusWahl_->text() != status) {
        statusWahl_->setText(status);
        statusWahl_->setToolTip(status);
        static_cast<StatusPille*>(statusWahl_)->setGefuellt(true, status);
        statusWahl_->updateGeometry();
    }
}

void PlanerCueCard::breiteAnwenden() {
    const bool breit = kopf_->width() >= kPillenAb;
    pillen_->setVisible(breit);
    statusWahl_->setVisible(!breit);
}

void PlanerCueCard::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    breiteAnwenden();
    if (koerper_ && e->size().width() != e->oldSize().width())
        QMetaObject::invokeMethod(this, [this] { hoeheNachziehen(); }, Qt::QueuedConnection);
}

void PlanerCueCard::paintEvent(QPaintEvent*) {
    const Theme& t = AppTheme::aktuell();
    const bool hervor = selected_ || offen();
    const QPen rand(hervor ? farben::akzent : t.linie, hervor ? 1.5 : 1);
    const QColor fuellung = selected_ ? zwischen(t.karte, farben::akzent, 0.08) : t.karte;
    const auto malen = [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(rand);
        p.setBrush(fuellung);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
    };
    QPainter p(this);
    if (offen()) {
        malen(p);
        return;
    }
    // A closed card looks like every other closed card of its width in its state: its
    // face is kept as a picture and laid down from it. The antialiased rounded outline is
    // the costliest part of painting a page of cards, each time it shows.
    p.setRenderHint(QPainter::Antialiasing);
    Schluessel k;
    k << QByteArrayLiteral("planer-karte") << double(width()) << double(height()) << quint64(rand.color().rgba())
      << rand.widthF() << quint64(fuellung.rgba());
    gehaltenMalen(p, k.bytes, QRectF(rect()), malen);
}

void PlanerCueCard::statusSetzen(const QString& status) {
    CueAenderung a;
    a.status = status;
    state_.updateCue(sceneId_, cueId_, a);
}

void PlanerCueCard::kopfKlick() {
    if (selectMode_) {
        if (onToggle) onToggle();
    } else {
        state_.toggleCue(cueId_);
    }
}

bool PlanerCueCard::eventFilter(QObject* o, QEvent* e) {
    if (o == koerper_ && e->type() == QEvent::LayoutRequest) {
        QMetaObject::invokeMethod(this, [this] { hoeheNachziehen(); }, Qt::QueuedConnection);
        return QFrame::eventFilter(o, e);
    }
    if (e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton) {
            langGedrueckt_ = false;
            langDruck_->start();
        }
    } else if (e->type() == QEvent::MouseButtonRelease) {
        const bool lang = langGedrueckt_ || !langDruck_->isActive();
        const bool warAktiv = langDruck_->isActive();
        langDruck_->stop();
        // A click into the number or title field neither opens nor closes the card.
        if (o == kopf_ && warAktiv && !lang) kopfKlick();
        else if (o == kopf_ && warAktiv) kopfKlick();
        langGedrueckt_ = false;
    }
    return QFrame::eventFilter(o, e);
}

void PlanerCueCard::_commitCueNum() {
    const auto ort = state_.findCue(cueId_);
    if (!ort) return;
    const QString text = nummer_->text().trimmed();
    if (text == ort->cue->num.trimmed()) return;
    const QString gewerk = ort->cue->gewerk;
    if (text.isEmpty() || !state_.isCueNumTaken(gewerk, text, cueId_)) {
        CueAenderung a;
        a.cueNum = text;
        a.beginn.cueNum = nummer_->beginn().trimmed();
        state_.updateCue(sceneId_, cueId_, a);
        return;
    }
    const AppLocalizations& l = AppLocalizations::of(this);
    const QString buchstabe = gewerkCodes().contains(gewerk) ? gewerkBuchstabe(gewerk) : QString();
    if (HinweisHost* host = HinweisHost::von(this)) {
        Hinweis h;
        h.text = l.waehle(QStringLiteral("Cue-Nummer %1%2 existiert bereits, nicht gespeichert."),
                          QStringLiteral("Cue number %1%2 already exists, not saved."))
                     .arg(buchstabe, text);
        h.farbe = hinweisRot();
        h.schluessel = QStringLiteral("cue-nummer-vergeben");
        host->sofortZeigen(h);
    }
    nummer_->setText(ort->cue->num);
    nummer_->setCursorPosition(int(nummer_->text().size()));
}

void PlanerCueCard::_titelSpeichern() {
    if (!titel_ || !titel_->bearbeitet) return;
    const QString text = titel_->text().trimmed();
    const QString beginn = titel_->beginn;
    if (titel_->weiterTippen) {
        // Stored, and the typing goes on from it.
        titel_->beginn = text;
    } else {
        titel_->bearbeitet = false;
        // Emptied with its typing history: Ctrl+Z right after reaches the program's undo
        // and takes the title back, instead of bringing the typed text back into the field.
        titel_->setText(QString());
    }
    const auto ort = state_.findCue(cueId_);
    if (!ort || text == ort->cue->title) return;
    CueAenderung a;
    a.title = text;
    a.beginn.title = beginn;
    state_.updateCue(sceneId_, cueId_, a);
}

void PlanerCueCard::_showCopyToSceneDialog() {
    Production* p = state_.currentProduction();
    const auto ort = state_.findCue(cueId_);
    if (!p || p->scenes.isEmpty() || !ort) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    const QString gewerk = ort->cue->gewerk;
    auto* inhalt = new QWidget;
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(4);
    QList<QPushButton*> zeilen;
    for (const Scene& s : p->scenes) {
        int n = 0;
        for (const Cue& c : s.cues)
            if (c.gewerk == gewerk) ++n;
        const bool eigene = s.id == sceneId_;
        const QString titel = eigene ? s.title + QStringLiteral(" (gleiche Szene)") : s.title;
        const QString anzahl =
            l.anzahl(n, QStringLiteral("%1 Cue"), QStringLiteral("%1 Cues"), QStringLiteral("%1 cue"), QStringLiteral("%1 cues"));
        auto* b = new QPushButton(titel + QLatin1Char('\n') + anzahl, inhalt);
        b->setObjectName(QStringLiteral("kopie-szene-") + s.id);
        b->setIcon(alsQIcon(eigene ? ic::restore : ic::theater_comedy,
                            eigene ? farben::akzent : AppTheme::aktuell().textLeise, 20));
        b->setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding:6px;border:1px solid transparent;"
                                        "border-radius:8px;%1}QPushButton:hover{background:%2;border-color:%3}")
                             .arg(eigene ? QStringLiteral("font-weight:600;") : QString(),
                                  mitDeckkraft(farben::akzent, 0.08).name(QColor::HexArgb),
                                  mitDeckkraft(farben::akzent, 0.3).name(QColor::HexArgb)));
        spalte->addWidget(b);
        zeilen.append(b);
    }
    auto* d = new AppDialog(this,
                            l.waehle(QStringLiteral("%1 kopieren nach…"), QStringLiteral("Copy %1 to…"))
                                .arg(ort->cue->displayNum()),
                            {}, ic::content_copy, std::nullopt, inhalt, {}, 300);
    d->setObjectName(QStringLiteral("cue-kopieren-dialog"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<PlanerCueCard> selbst(this);
    for (int i = 0; i < zeilen.size(); ++i) {
        const QString ziel = p->scenes.at(i).id;
        connect(zeilen.at(i), &QPushButton::clicked, d, [d, selbst, ziel] {
            d->accept();
            if (selbst) selbst->_showCueNumberDialog(ziel);
        });
    }
    d->open();
}

void PlanerCueCard::_showCueNumberDialog(const QString& targetSceneId) {
    Production* p = state_.currentProduction();
    const auto ort = state_.findCue(cueId_);
    Scene* ziel = p ? szeneMitId(p, targetSceneId) : nullptr;
    if (!ort || !ziel) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    const QString gewerk = ort->cue->gewerk;
    const QString quelleNum = ort->cue->displayNum();
    const QString zielTitel = ziel->title;
    auto* inhalt = new QWidget;
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    auto* zeile = new QLabel(l.waehle(QStringLiteral("Neue Cue-Nummer für die Kopie in „%1“:"),
                                      QStringLiteral("New cue number for the copy in “%1”:"))
                                 .arg(zielTitel),
                             inhalt);
    zeile->setWordWrap(true);
    spalte->addWidget(zeile);
    auto* feldZeile = new QHBoxLayout;
    // The prefix is the letter of the cue's own department.
    auto* praefix = new QLabel(gewerkBuchstabe(gewerk), inhalt);
    praefix->setObjectName(QStringLiteral("kopie-praefix"));
    auto* feld = new QLineEdit(ort->cue->num + QStringLiteral(".1"), inhalt);
    feld->setObjectName(QStringLiteral("kopie-nummer"));
    QFont f(QStringLiteral("monospace"));
    f.setBold(true);
    feld->setFont(f);
    praefix->setFont(f);
    feldZeile->addWidget(praefix);
    feldZeile->addWidget(feld, 1);
    spalte->addLayout(feldZeile);
    auto* abbrechen = new QPushButton(l.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    abbrechen->setObjectName(QStringLiteral("kopie-abbrechen"));
    auto* kopieren = new QPushButton(l.waehle(QStringLiteral("Kopieren"), QStringLiteral("Copy")));
    kopieren->setObjectName(QStringLiteral("kopie-kopieren"));
    kopieren->setDefault(true);
    auto* d = new AppDialog(this, l.waehle(QStringLiteral("Cue-Nummer"), QStringLiteral("Cue number")), {}, ic::edit,
                            std::nullopt, inhalt, {abbrechen, kopieren}, 280);
    d->setObjectName(QStringLiteral("cue-nummer-dialog"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    connect(abbrechen, &QPushButton::clicked, d, &QDialog::reject);
    QPointer<PlanerCueCard> selbst(this);
    AppState* state = &state_;
    const QString quelleSzene = sceneId_;
    const QString cueId = cueId_;
    QPointer<QWidget> kontext(parentWidget() ? parentWidget() : this);
    auto los = [=, &l] {
        const QString text = feld->text().trimmed();
        if (text.isEmpty()) return;
        d->accept();
        const QString neu = state->copyCueToScene(quelleSzene, cueId, targetSceneId, text);
        if (neu.isEmpty()) return;
        // The state moves a number already in use: name the number the copy really got.
        const auto kopie = state->findCue(neu);
        if (!kopie) return;
        QWidget* k = selbst ? static_cast<QWidget*>(selbst) : kontext.data();
        if (!k) return;
        if (HinweisHost* host = HinweisHost::von(k)) {
            Hinweis h;
            h.text = l.waehle(QStringLiteral("%1 als %2 nach „%3“ kopiert"), QStringLiteral("%1 copied as %2 to “%3”"))
                         .arg(quelleNum, kopie->cue->displayNum(), zielTitel);
            h.schluessel = QStringLiteral("cue-kopiert");
            host->sofortZeigen(h);
        }
    };
    connect(kopieren, &QPushButton::clicked, d, los);
    connect(feld, &QLineEdit::returnPressed, d, los);
    d->open();
    feld->setFocus();
}

void PlanerCueCard::_confirmDelete() {
    const auto ort = state_.findCue(cueId_);
    if (!ort) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    const QString n = ort->cue->displayNum();
    const QString t = ort->cue->title.isEmpty() ? QString() : QStringLiteral(" · ") + ort->cue->title;
    AppState* state = &state_;
    const QString sceneId = sceneId_;
    const QString cueId = cueId_;
    QPointer<QWidget> kontext(parentWidget() ? parentWidget() : this);
    QDialog* d = showConfirmDeleteDialog(
        this, ic::delete_outline,
        l.waehle(QStringLiteral("%1 wird gelöscht."), QStringLiteral("%1 will be deleted.")).arg(n + t) + rueckgaengigSatz(l),
        [=] {
            // A refused deletion leaves the undo history as it was and offers no undo.
            if (!state->_darfSchreiben()) {
                state->deleteCue(sceneId, cueId);
                return;
            }
            const auto ziel = loeschenMitRueckweg(*state, [&] { state->deleteCue(sceneId, cueId); });
            if (!ziel || state->findCue(cueId)) return;
            if (kontext) showUndoSnack(kontext, QStringLiteral("Cue ") + n, *ziel);
        },
        l.waehle(QStringLiteral("Cue löschen"), QStringLiteral("Delete cue")));
    if (d) d->setObjectName(QStringLiteral("cue-loeschen-dialog"));
}

}  // namespace kulisso
