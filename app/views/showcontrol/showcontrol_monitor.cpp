/*
 * Shows the log of sent and received show control messages in a dialog, with counts of problem
 * lines, a banner on the receiving state, address hints and a filtered list. The state owns the
 * log and the settings; the content widget keeps only the chosen filter and a copy of the lines it
 * shows. Each signal of the state and each tap on a filter runs the same rebuild, which updates
 * the fixed controls and replaces the banner, hints and rows. Buttons that change settings or
 * clear the log only call the state, so the display relies on its signals to follow. The filter
 * and copy text functions work on plain lists without any widget.
 */
#include "views/showcontrol/showcontrol_monitor.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "views/dialoge/app_dialog.h"
#include "views/text/einzeilig_label.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/icons.h"
#include "views/dialoge/leer_zustand.h"
#include "views/stil/theme.h"

#include <QClipboard>
#include <algorithm>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace kulisso {

using namespace Qt::Literals::StringLiterals;

// Icons of the monitor (glyphs of the icon font).
namespace {
constexpr Icon kMonSenden{0xe1e2};     // broadcast
constexpr Icon kMonAusgehend{0xe0b2};  // arrow up and right
constexpr Icon kMonEingehend{0xe0b5};  // arrow down and left
constexpr Icon kMonKopieren{0xe14d};
constexpr Icon kMonLeeren{0xe16c};
constexpr Icon kMonWarnung{0xe002};

const QColor kMonBernstein{0xE0, 0xA0, 0x3A};
const QColor kMonBlau{0x37, 0x8A, 0xDD};
const QColor kMonGruen{0x4C, 0xAF, 0x50};

// Read at each call, because the red depends on the theme in use at that moment.
QColor monRot() { return AppTheme::dunkel ? farben::gefahrDunkel : farben::gefahrHell; }

// This test and the next need opposite directions, so no line is counted in both counters.
bool monFehlgeschlagen(const ScLogEintrag& e) { return e.ausgehend && e.fehler.has_value(); }
bool monUnzugeordnet(const ScLogEintrag& e) { return !e.ausgehend && !e.verstanden; }
// A receiver or the MIDI remote that could not start: an incoming line with its error.
bool monEmpfangsFehler(const ScLogEintrag& e) { return !e.ausgehend && e.fehler.has_value(); }

QFont monFest(qreal px) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Pixel sizes are whole numbers, so the fraction is cut: 12.5 gives 12.
    f.setPixelSize(int(px));
    return f;
}

QLabel* monIcon(Icon icon, const QColor& farbe, int px, QWidget* parent) {
    auto* l = new QLabel(iconText(icon), parent);
    l->setFont(iconSchrift(px));
    l->setStyleSheet(u"color: %1;"_s.arg(farbe.name()));
    return l;
}

// One line of the log.
QWidget* monZeile(const ScLogEintrag& e, const AppLocalizations& tr) {
    const Theme& t = AppTheme::aktuell();
    // The order of the tests decides. An incoming line with an error that was also not understood
    // meets two of them and turns red, not amber; blue and green remain for lines without a
    // problem.
    const QColor status = monFehlgeschlagen(e) || monEmpfangsFehler(e) ? monRot()
                          : monUnzugeordnet(e) ? kMonBernstein
                          : e.ausgehend        ? kMonBlau
                                               : kMonGruen;
    // Made without a parent; the layout of the list takes the row over when it is added.
    auto* w = new QWidget;
    w->setObjectName(u"sc-zeile"_s);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(8);
    auto* zeit = new QLabel(e.zeit.time().toString(u"HH:mm:ss"_s), w);
    zeit->setFont(monFest(12));
    zeit->setStyleSheet(u"color: %1;"_s.arg(t.textLeise.name()));
    l->addWidget(zeit, 0, Qt::AlignTop);
    l->addWidget(monIcon(e.ausgehend ? kMonAusgehend : kMonEingehend, status, 16, w), 0, Qt::AlignTop);

    auto* spalte = new QVBoxLayout;
    spalte->setSpacing(1);
    QString erste = e.adresse;
    if (!e.args.isEmpty()) erste += u"  "_s + e.args;
    auto* kopf = new EinzeiligLabel(erste, monFest(12.5), status, w);
    kopf->setObjectName(u"sc-zeile-adresse"_s);
    spalte->addWidget(kopf);
    spalte->addWidget(new EinzeiligLabel(e.gegenstelle, schrift(11.5), t.textLeise, w));
    // Same order as for the colour, so text and colour agree. Both tests require an error to be
    // present, which is why it can be read here without another check. A line without a problem
    // gets no third row.
    if (monFehlgeschlagen(e) || monEmpfangsFehler(e)) {
        auto* f = new QLabel(*e.fehler, w);
        f->setObjectName(u"sc-zeile-fehler"_s);
        f->setWordWrap(true);
        f->setFont(schrift(11.5));
        f->setStyleSheet(u"color: %1;"_s.arg(monRot().name()));
        spalte->addWidget(f);
    } else if (monUnzugeordnet(e)) {
        auto* f = new QLabel(tr.waehle(u"von Kulisso nicht zugeordnet"_s, u"not matched by Kulisso"_s), w);
        f->setFont(schrift(11.5));
        f->setStyleSheet(u"color: %1;"_s.arg(kMonBernstein.name()));
        spalte->addWidget(f);
    }
    l->addLayout(spalte, 1);
    return w;
}

// The content of the dialog; built again whenever the state notifies.
class MonitorInhalt : public QWidget {
public:
    // Builds the parts that live as long as the widget. All of them must exist before the first
    // aufbauen() at the end, since that uses every pointer without a check.
    MonitorInhalt(AppState& s, QWidget* kontext) : s_(s), kontext_(kontext) {
        setObjectName(u"sc-monitor"_s);
        setMinimumHeight(420);
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(10);

        auto* zaehler = new QHBoxLayout;
        zaehler->addStretch(1);
        nichtGesendet_ = new QLabel(this);
        nichtGesendet_->setObjectName(u"sc-nicht-gesendet"_s);
        nichtZugeordnet_ = new QLabel(this);
        nichtZugeordnet_->setObjectName(u"sc-nicht-zugeordnet"_s);
        for (QLabel* z : {nichtGesendet_, nichtZugeordnet_}) {
            z->setFont(schrift(12, QFont::DemiBold));
            zaehler->addWidget(z);
        }
        l->addLayout(zaehler);

        // Holds the banner and the hints, the only widgets above the list that are replaced at
        // each rebuild.
        oben_ = new QVBoxLayout;
        oben_->setSpacing(6);
        l->addLayout(oben_);

        auto* werkzeug = new QHBoxLayout;
        werkzeug->setSpacing(6);
        for (const QString& f : scMonitorFilter()) {
            auto* chip = new QPushButton(f, this);
            // The filter name serves as chip text, as part of the object name and as the key
            // compared in scMonitorSichtbar. Translating the chip text alone would break the
            // marking of the active chip.
            chip->setObjectName(u"sc-filter-"_s + f);
            chip->setCursor(Qt::PointingHandCursor);
            chip->setFlat(true);
            // The filter is no part of the state, so no signal announces its change and the
            // rebuild is called directly. The name is captured by copy because the list it comes
            // from ends with the loop.
            connect(chip, &QPushButton::clicked, this, [this, f] {
                filter_ = f;
                aufbauen();
            });
            chips_.append(chip);
            werkzeug->addWidget(chip);
        }
        werkzeug->addStretch(1);
        kopieren_ = new QToolButton(this);
        kopieren_->setObjectName(u"sc-kopieren"_s);
        kopieren_->setAutoRaise(true);
        connect(kopieren_, &QToolButton::clicked, this, [this] { kopieren(); });
        leeren_ = new QToolButton(this);
        leeren_->setObjectName(u"sc-leeren"_s);
        leeren_->setAutoRaise(true);
        // No rebuild here: the emptied list appears through the signals connected below.
        connect(leeren_, &QToolButton::clicked, this, [this] { s_.scLogLeeren(); });
        werkzeug->addWidget(kopieren_);
        werkzeug->addWidget(leeren_);
        l->addLayout(werkzeug);

        liste_ = new QScrollArea(this);
        liste_->setObjectName(u"sc-liste"_s);
        liste_->setFrameShape(QFrame::NoFrame);
        // Lets the content follow the size of the view, so the rows use its full width.
        liste_->setWidgetResizable(true);
        liste_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->addWidget(liste_, 1);

        // With `this` as context both connections end with the widget, so the state cannot call
        // into a closed monitor.
        connect(&s_, &AppState::changed, this, [this] { aufbauen(); });
        connect(&s_, &AppState::scLogGeaendert, this, [this] { aufbauen(); });
        aufbauen();
    }

    // May run while a click on one of its own buttons is still being handled. Chips and tool
    // buttons are therefore changed in place, and the widgets above the list are removed with a
    // delay.
    void aufbauen() {
        // The context widget may be gone while the monitor is still open; the language is then
        // looked up from the monitor itself.
        const AppLocalizations& tr = AppLocalizations::of(kontext_ ? static_cast<QObject*>(kontext_.data()) : static_cast<QObject*>(this));
        const Theme& t = AppTheme::aktuell();
        const QList<ScLogEintrag>& log = s_.scLogZeilen();

        // Counts over the whole log, not the filtered view.
        const auto nichtGesendet = std::count_if(log.begin(), log.end(), monFehlgeschlagen);
        const auto nichtZugeordnet = std::count_if(log.begin(), log.end(), monUnzugeordnet);
        // A count of zero hides its label, so a log without problems shows neither.
        nichtGesendet_->setVisible(nichtGesendet > 0);
        nichtGesendet_->setText(QString::number(nichtGesendet) + tr.waehle(u" nicht gesendet"_s, u" not sent"_s));
        nichtGesendet_->setStyleSheet(u"color: %1;"_s.arg(monRot().name()));
        nichtZugeordnet_->setVisible(nichtZugeordnet > 0);
        nichtZugeordnet_->setText(QString::number(nichtZugeordnet) +
                                  tr.waehle(u" nicht zugeordnet"_s, u" not assigned"_s));
        nichtZugeordnet_->setStyleSheet(u"color: %1;"_s.arg(kMonBernstein.name()));

        // Emptied first, otherwise each rebuild would add another banner below the old one.
        leeren(oben_);
        oben_->addWidget(empfangsBanner(tr));
        // The fixed order of the groups is also the order of the hints; a group without a hint
        // adds no row.
        for (const QString& g : {u"licht"_s, u"audio"_s, u"video"_s, u"technik"_s})
            if (const std::optional<ScAdressHinweis> h = s_.scAdressHinweis(g)) oben_->addWidget(hinweisZeile(g, *h, tr));

        for (QPushButton* chip : chips_) {
            const bool an = chip->text() == filter_;
            chip->setFont(schrift(12, an ? QFont::Bold : QFont::Normal));
            chip->setStyleSheet(
                an ? u"color: %1; background: %2; border-radius: 12px; padding: 3px 10px;"_s.arg(
                         farben::akzent.name(), mitDeckkraft(farben::akzent, 0.15).name(QColor::HexArgb))
                   : u"color: %1; padding: 3px 10px;"_s.arg(t.textLeise.name()));
        }

        // Kept as a member so that copying takes exactly the lines on display.
        sichtbar_ = scMonitorSichtbar(log, filter_);
        kopieren_->setToolTip(tr.waehle(u"Alles kopieren"_s, u"Copy everything"_s));
        kopieren_->setIcon(alsQIcon(kMonKopieren, t.textLeise, 18));
        // Copying depends on the filtered lines, clearing on the whole log. With three sent lines
        // and the filter "Empfangen", copying is off but clearing stays on.
        kopieren_->setEnabled(!sichtbar_.isEmpty());
        leeren_->setToolTip(tr.waehle(u"Mitschnitt leeren"_s, u"Clear the capture"_s));
        leeren_->setIcon(alsQIcon(kMonLeeren, t.textLeise, 18));
        leeren_->setEnabled(!log.isEmpty());

        if (sichtbar_.isEmpty()) {
            auto* leer = new EmptyState(kMonSenden, tr.waehle(u"Noch nichts mitgeschnitten"_s, u"Nothing captured yet"_s),
                                        tr.waehle(u"Feuere einen Cue oder lass das Pult etwas senden."_s,
                                                  u"Fire a cue, or have the console send something."_s));
            leer->setObjectName(u"sc-leer"_s);
            // The scroll area owns its content and deletes the previous one when a new widget is
            // set, so the list needs no clean-up of its own.
            liste_->setWidget(leer);
            return;
        }
        auto* zeilen = new QWidget;
        auto* zl = new QVBoxLayout(zeilen);
        zl->setContentsMargins(0, 0, 0, 0);
        zl->setSpacing(2);
        for (const ScLogEintrag& e : sichtbar_) zl->addWidget(monZeile(e, tr));
        // Takes up the spare height, so that a few rows stay at the top instead of spreading over
        // the view.
        zl->addStretch(1);
        liste_->setWidget(zeilen);
    }

private:
    // Handles direct widgets only, which is all that oben_ holds. A nested layout would lose its
    // item here but leave its widgets behind.
    static void leeren(QLayout* l) {
        while (QLayoutItem* i = l->takeAt(0)) {
            // Deleted later, not at once: the button whose click led to this rebuild may sit in
            // this very widget and still be sending its signal. Taking the item out of the layout
            // does not delete the widget, so both need their own delete.
            if (QWidget* w = i->widget()) w->deleteLater();
            delete i;
        }
    }

    // One of three banners: red for a port error, green while receiving, amber with a button when
    // receiving is off.
    QWidget* empfangsBanner(const AppLocalizations& tr) {
        auto* w = new QWidget;
        w->setObjectName(u"sc-empfang"_s);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(10, 6, 10, 6);
        auto* text = new QLabel(w);
        text->setWordWrap(true);
        text->setFont(schrift(12));
        l->addWidget(text, 1);
        // Tested before the plain receiving case, since receiving can be switched on while a port
        // failed. With receiving off, a stored error is not shown and the amber banner appears.
        if (s_.scReceive && (s_.scEmpfangsFehler || s_.scAbletonEmpfangsFehler)) {
            // A port that could not be opened: said until a later bind succeeds.
            QStringList teile;
            auto fehlerText = [&](qint64 port, const QString& grund) {
                // The reason is filled in last, so a percent sign in its text is not taken for a
                // placeholder.
                teile << tr.waehle(u"UDP-Port %1 konnte nicht geöffnet werden: %2"_s,
                                   u"UDP port %1 could not be opened: %2"_s)
                             .arg(port)
                             .arg(grund);
            };
            // Both errors can be present at once; each gets its own line in the banner.
            if (s_.scEmpfangsFehler) fehlerText(s_.scReceivePort, *s_.scEmpfangsFehler);
            if (s_.scAbletonEmpfangsFehler) fehlerText(11001, *s_.scAbletonEmpfangsFehler);
            w->setStyleSheet(u"background: %1; border-radius: 8px;"_s.arg(mitDeckkraft(monRot(), 0.15).name(QColor::HexArgb)));
            text->setText(teile.join(u'\n'));
            // The style of the banner has no selector and so reaches its children too. Without the
            // transparent background the label would paint the tint a second time.
            text->setStyleSheet(u"color: %1; background: transparent;"_s.arg(monRot().name()));
            return w;
        }
        if (s_.scReceive) {
            text->setText(tr.waehle(u"Empfang läuft auf UDP-Port "_s, u"Listening on UDP port "_s) +
                          QString::number(s_.scReceivePort));
            text->setStyleSheet(u"color: %1;"_s.arg(kMonGruen.name()));
            return w;
        }
        w->setStyleSheet(u"background: %1; border-radius: 8px;"_s.arg(mitDeckkraft(kMonBernstein, 0.15).name(QColor::HexArgb)));
        text->setText(tr.waehle(
            u"„Pult-Status empfangen“ ist aus, eingehende Nachrichten werden nicht mitgeschnitten."_s,
            u"“Receive console status” is off, incoming messages are not recorded."_s));
        text->setStyleSheet(u"color: %1; background: transparent;"_s.arg(kMonBernstein.name()));
        auto* ein = new QPushButton(tr.waehle(u"Einschalten"_s, u"Turn on"_s), w);
        ein->setObjectName(u"sc-empfang-ein"_s);
        ein->setCursor(Qt::PointingHandCursor);
        // Captures only the state, because the banner with this button is replaced as soon as the
        // change is announced.
        connect(ein, &QPushButton::clicked, &s_, [s = &s_] { s->setScReceive(true, std::nullopt); });
        l->addWidget(ein);
        return w;
    }

    QWidget* hinweisZeile(const QString& g, const ScAdressHinweis& h, const AppLocalizations& tr) {
        // Only read here: the target is made when the suggestion is taken over.
        const ScTarget ziel = s_.scTargets.value(g, AppState::_defaultScTarget(g));
        // Only two names exist here: every protocol other than "eos" gets the second one.
        const QString pult = ziel.protocol == u"eos" ? u"EOS"_s : u"grandMA"_s;
        auto* w = new QWidget;
        w->setObjectName(u"sc-hinweis-"_s + g);
        w->setStyleSheet(u"background: %1; border-radius: 8px;"_s.arg(mitDeckkraft(kMonBernstein, 0.15).name(QColor::HexArgb)));
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(10, 6, 10, 6);
        l->addWidget(monIcon(kMonWarnung, kMonBernstein, 16, w));
        auto* text = new QLabel(
            tr.waehle(pult + u" meldet sich von "_s + h.absender + u", Kulisso sendet aber an "_s + ziel.host +
                          u". Ein GO kommt dort nicht an."_s,
                      pult + u" reports from "_s + h.absender + u", but Kulisso sends to "_s + ziel.host +
                          u". A GO will not arrive there."_s),
            w);
        text->setWordWrap(true);
        text->setFont(schrift(12));
        text->setStyleSheet(u"color: %1; background: transparent;"_s.arg(kMonBernstein.name()));
        l->addWidget(text, 1);
        auto* nehmen = new QPushButton(tr.waehle(h.vorschlag + u" übernehmen"_s, u"Use "_s + h.vorschlag), w);
        nehmen->setObjectName(u"sc-uebernehmen-"_s + g);
        // Group and host are copied, since the hint they come from lives only during the rebuild
        // while the click comes later.
        connect(nehmen, &QPushButton::clicked, &s_, [s = &s_, g, host = h.vorschlag] {
            ScTargetWerte w;
            // Only the host is filled in; the other fields keep their default values.
            w.host = host;
            s->setScTarget(g, w);
        });
        l->addWidget(nehmen);
        return w;
    }

    void kopieren() {
        // Keeps an empty list from overwriting the clipboard.
        if (sichtbar_.isEmpty()) return;
        QGuiApplication::clipboard()->setText(scMonitorKopie(sichtbar_));
        const AppLocalizations& tr = AppLocalizations::of(kontext_ ? static_cast<QObject*>(kontext_.data()) : static_cast<QObject*>(this));
        const QString text = tr.anzahl(sichtbar_.size(), u"%1 Zeile kopiert."_s, u"%1 Zeilen kopiert."_s,
                                       u"%1 line copied."_s, u"%1 lines copied."_s);
        setProperty("letzteMeldung", text);  // read by tests run without a notice host
        // Without a notice host the text is still copied, just without a visible message.
        if (HinweisHost* host = HinweisHost::von(kontext_ ? kontext_.data() : this)) host->zeigen({.text = text});
    }

    AppState& s_;
    // A guarded pointer: it turns null when the context widget is destroyed, which the uses above
    // check.
    QPointer<QWidget> kontext_;
    QString filter_ = u"Alles"_s;
    QList<ScLogEintrag> sichtbar_;
    // The pointers from here on have no initial value; the constructor sets them before the first
    // rebuild.
    QLabel* nichtGesendet_;
    QLabel* nichtZugeordnet_;
    QVBoxLayout* oben_;
    QList<QPushButton*> chips_;
    QToolButton* kopieren_;
    QToolButton* leeren_;
    QScrollArea* liste_;
};

}  // namespace

// The order here is the order of the chips. The first entry must equal the starting value of
// filter_, or no chip is marked when the monitor opens.
QStringList scMonitorFilter() {
    return {u"Alles"_s, u"Gesendet"_s, u"Empfangen"_s, u"Nicht zugeordnet"_s};
}

QList<ScLogEintrag> scMonitorSichtbar(const QList<ScLogEintrag>& log, const QString& filter) {
    QList<ScLogEintrag> r;
    for (const ScLogEintrag& e : log) {
        // For one sent, one understood and one not understood incoming line, "Gesendet" gives 1,
        // "Empfangen" 2 and "Nicht zugeordnet" 1. "Alles" has no test of its own: it and any
        // unknown name let all 3 through.
        const bool passt = filter == u"Gesendet"    ? e.ausgehend
                           : filter == u"Empfangen" ? !e.ausgehend
                           : filter == u"Nicht zugeordnet" ? monUnzugeordnet(e)
                                                           : true;
        if (passt) r.append(e);
    }
    return r;
}

// Runs from the last line to the first: rows shown as A, B, C are copied as C, B, A, one per line.
// An empty list gives an empty text.
QString scMonitorKopie(const QList<ScLogEintrag>& sichtbar) {
    QStringList zeilen;
    for (auto it = sichtbar.crbegin(); it != sichtbar.crend(); ++it) zeilen << it->zeile();
    return zeilen.join(u'\n');
}

QDialog* showShowControlMonitor(QWidget* kontext, AppState& state) {
    const AppLocalizations& tr = AppLocalizations::of(kontext);
    auto* inhalt = new MonitorInhalt(state, kontext);
    // The number is fixed text; nothing in this dialog limits the log.
    auto* fussText = new QLabel(tr.waehle(u"Die letzten 300 Nachrichten. Der Mitschnitt wird nicht gespeichert."_s,
                                          u"The last 300 messages. The recording is not saved."_s));
    fussText->setFont(schrift(11.5));
    fussText->setStyleSheet(u"color: %1;"_s.arg(AppTheme::aktuell().textLeise.name()));
    auto* schliessen = new QPushButton(tr.waehle(u"Schließen"_s, u"Close"_s));
    schliessen->setObjectName(u"sc-schliessen"_s);
    // The dialog is attached to the whole window of the context, not to the small widget that
    // opened it.
    QWidget* fenster = kontext ? kontext->window() : nullptr;
    auto* d = new AppDialog(fenster, tr.waehle(u"Showcontrol-Mitschnitt"_s, u"Showcontrol capture"_s), {}, kMonSenden,
                            std::nullopt, inhalt, {fussText, schliessen}, 720);
    QObject::connect(schliessen, &QPushButton::clicked, d, &QDialog::accept);
    // Returns at once instead of waiting for the dialog to close, so the caller gets the pointer
    // while it is open.
    d->open();
    return d;
}

}  // namespace kulisso
